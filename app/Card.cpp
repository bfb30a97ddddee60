#include "app/Card.h"

#include "app/Settings.h"
#include "app/Texts.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/XsltTransform.h"

#include <algorithm>
#include <filesystem>

namespace landex::app {

namespace {

// The stored stem without the number a document kept beside another of its number and date carries
// ("... 22-11-2016 (2)").
std::u16string WithoutBesideNumber(const std::u16string& name)
{
    const size_t open = name.rfind(u" (");
    const size_t dot = name.rfind(u'.');
    if (open == std::u16string::npos || dot == std::u16string::npos || dot < open + 4 || name[dot - 1] != u')')
        return name;
    for (size_t i = open + 2; i + 1 < dot; ++i)
        if (name[i] < u'0' || name[i] > u'9')
            return name;
    return name.substr(0, open) + name.substr(dot);
}

// The date "dd-mm-yyyy" that ends a stored name ("47 20 0835002 286 22-11-2016.xml", or "... (2).xml") as
// yyyymmdd, 0 when the name carries none.
int StoredDate(const std::u16string& path)
{
    const std::u16string name = WithoutBesideNumber(platform::ExtractFileName(path));
    const size_t dot = name.rfind(u'.');
    const size_t blank = name.rfind(u' ', dot);
    if (dot == std::u16string::npos || blank == std::u16string::npos || dot - blank != 11)
        return 0;
    const std::u16string date = name.substr(blank + 1, 10);
    int day = 0, month = 0, year = 0;
    for (size_t i = 0; i < date.size(); ++i) {
        const char16_t c = date[i];
        if (i == 2 || i == 5) {
            if (c != u'-')
                return 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return 0;
        int& part = i < 2 ? day : i < 5 ? month : year;
        part = part * 10 + (c - u'0');
    }
    return year * 10000 + month * 100 + day;
}

std::u16string LowerExtension(const std::u16string& entry)
{
    std::u16string extension = platform::ExtractFileExt(entry);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
    return extension;
}

bool IsDocument(const std::u16string& entry)
{
    return LowerExtension(entry) == u".xml";
}

} // namespace

std::u16string CardStylesheet(const std::u16string& programFolder)
{
    return ReadPathSetting(programFolder, CardStylesheetKey, CardStylesheetDefault);
}

std::string MakeCard(const std::u16string& document, const std::u16string& stylesheet, const CardOptions& options)
{
    platform::XsltTransform transform(stylesheet);
    try {
        transform.LoadSource(document);
    } catch (const platform::XmlLoadError& error) {
        throw platform::Exception(CardUnreadableText + (u"\"" + document + u"\"\r\n") + error.Reasons());
    }
    return transform.Apply(
        {{"RowLimit", std::to_string(options.rowLimit)}, {"Signature", platform::ToUtf8(options.signature)}});
}

bool CardIsShortened(const std::string& card)
{
    return card.find("<p class=\"note rows-left\">") != std::string::npos;
}

std::u16string CardDocumentOf(const std::u16string& entry)
{
    const std::u16string extension = LowerExtension(entry);
    if (extension == u".xml")
        return entry;
    if (extension != u".inf" && extension != u".zip")
        return {};
    const std::u16string stem = entry.substr(0, entry.size() - extension.size());
    for (const char16_t* xml : {u".xml", u".XML"}) {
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
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::u16string> documents;
    for (auto& [date, path] : dated)
        documents.push_back(std::move(path));
    return documents;
}

} // namespace landex::app
