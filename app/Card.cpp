/*
 * Finds the stored documents behind list entries and turns one into an XHTML card. CardDocumentOf
 * and DocumentsLatestFirst give .xml paths, MakeCard runs such a path through the stylesheet, and
 * CardIsShortened searches the finished markup. No state is kept between calls.
 */
#include "app/Card.h"

#include "app/Settings.h"
#include "app/StoredName.h"
#include "app/Texts.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/XsltTransform.h"

#include <algorithm>
#include <filesystem>

namespace landex::app {

namespace {

bool IsDocument(const std::u16string& entry)
{
    return platform::HasExtension(entry, u".xml");
}

} // namespace

std::u16string CardStylesheet(const std::u16string& programFolder)
{
    return ReadPathSetting(programFolder, CardStylesheetKey, CardStylesheetDefault);
}

std::string MakeCard(const std::u16string& document, const std::u16string& stylesheet, const CardOptions& options)
{
    platform::XsltTransform transform(stylesheet);
    // Only the document's load is inside the try, so a stylesheet error is not reported as an
    // unreadable document.
    try {
        transform.LoadSource(document);
    } catch (const platform::XmlLoadError& error) {
        throw platform::Exception(CardUnreadableText + (u"\"" + document + u"\"\r\n") + error.Reasons());
    }
    return transform.Apply({{"RowLimit", std::to_string(options.rowLimit)},
                            {"Signature", platform::ToUtf8(options.signature)},
                            {"Freshness", platform::ToUtf8(options.freshness)},
                            {"SignatureVerdict", platform::ToUtf8(options.verdict)}});
}

bool CardIsShortened(const std::string& card)
{
    // Depends on the exact markup: another class, attribute or quoting in the stylesheet's output
    // makes this false.
    return card.find("<p class=\"note rows-left\">") != std::string::npos;
}

std::u16string CardDocumentOf(const std::u16string& entry)
{
    if (IsDocument(entry))
        return entry;
    if (!platform::HasExtension(entry, u".inf") && !platform::HasExtension(entry, u".zip"))
        return {};
    // For plan.inf the stem is plan, tried with the spellings of .xml until a file is found.
    const auto stem = entry.substr(0, entry.size() - platform::ExtractFileExt(entry).size());
    for (const auto& xml : platform::ExtensionCases(u".xml")) {
        // With an error code, a failed lookup counts as no file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(platform::ToUtf8(stem + xml), ec))
            return stem + xml;
    }
    return {};
}

std::vector<std::u16string> DocumentsLatestFirst(const std::vector<std::u16string>& entries)
{
    std::vector<std::pair<int, std::u16string>> dated;
    for (const auto& entry : entries)
        if (IsDocument(entry))
            dated.emplace_back(StoredDate(entry), entry);
    // Strictly greater, so equal dates compare as equal and the stable sort keeps their order.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::u16string> documents;
    documents.reserve(dated.size());
    for (auto& [date, path] : dated)
        documents.push_back(std::move(path));
    return documents;
}

} // namespace landex::app
