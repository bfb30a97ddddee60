/*
 * Puts stored documents into words, from an import's result in FiledDocumentsText and from a
 * described document in PersonLine. The first takes dates from stored names, the second looks up
 * the kind in the .inf file; both pass dates through DottedDate.
 */
#include "app/DocumentLine.h"

#include "app/StoredName.h"
#include "app/Texts.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <string>

namespace landex::app {

namespace {

bool IsDigits(std::u16string_view text)
{
    for (const char16_t c : text)
        if (c < u'0' || c > u'9')
            return false;
    // Empty text is no number, though the loop finds nothing against it.
    return !text.empty();
}

struct KindWord
{
    // The start of a tag without its end, so attributes may follow; "<KPdocs" does not match
    // "<KPTdocs".
    const char* element;
    const char16_t* const* word; // the text's variable: its language is chosen at the start
};

constexpr KindWord KindWords[] = {{"<KVdocs", &KindExtractText},
                                  {"<KPTdocs", &KindPlanText},
                                  {"<KPdocs", &KindPassportText},
                                  {"<EGRPdocs", &KindRightsText}};

std::u16string KindOf(const std::u16string& descriptionFile)
{
    std::string text;
    if (!platform::TryReadFile(descriptionFile, text))
        return {};
    // A plain text search without parsing: the first table entry found anywhere in the file wins,
    // even if another stands earlier in it.
    for (const auto& kind : KindWords)
        if (text.find(kind.element) != std::string::npos)
            return *kind.word;
    return {};
}

} // namespace

std::u16string DottedDate(std::u16string_view date)
{
    // Checked first, so the fixed positions below stay in range.
    if (date.size() != 10)
        return std::u16string(date);
    if (date[4] == u'-' && date[7] == u'-' && IsDigits(date.substr(0, 4)))
        return std::u16string(date.substr(8, 2)) + u"." + std::u16string(date.substr(5, 2)) + u"." +
               std::u16string(date.substr(0, 4));
    if (date[2] == u'-' && date[5] == u'-' && IsDigits(date.substr(6, 4)))
        return std::u16string(date.substr(0, 2)) + u"." + std::u16string(date.substr(3, 2)) + u"." +
               std::u16string(date.substr(6, 4));
    return std::u16string(date);
}

std::u16string FiledDocumentsText(const ArchiveResult& archive)
{
    std::u16string text;
    for (const auto& document : archive.documents) {
        if (!text.empty())
            text += u"; ";
        text += document.number;
        // Without a date in the stored name, the joining words are left out with it.
        if (const auto date = StoredDateText(document.path); !date.empty())
            text += FiledOnText + DottedDate(date);
        // A plain Stored outcome gets no note.
        if (document.outcome == StoredOutcome::Replaced)
            text += FiledReplacedText;
        else if (document.outcome == StoredOutcome::StoredBeside)
            text += FiledBesideText;
    }
    return text;
}

std::u16string PersonLine(const InformationLine& document)
{
    std::u16string line = document.number + u" — ";
    // An unreadable .inf, or one naming no listed kind, drops the kind together with its comma.
    if (const auto kind = KindOf(platform::ChangeFileExt(document.entry, u".inf")); !kind.empty())
        line += kind + u", ";
    line += DottedDate(document.date);
    if (!document.certification.empty())
        line += u", № " + document.certification;
    return line;
}

} // namespace landex::app
