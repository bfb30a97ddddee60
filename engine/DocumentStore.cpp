#include "engine/DocumentStore.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <optional>
#include <string_view>
#include <vector>

namespace landex::engine {

namespace {

// ".xml" in each of its letter cases, the document's own first.
std::vector<std::u16string> XmlExtensions(const std::u16string& own)
{
    std::vector<std::u16string> out{own};
    for (const char16_t x : std::u16string_view(u"xX"))
        for (const char16_t m : std::u16string_view(u"mM"))
            for (const char16_t l : std::u16string_view(u"lL"))
                if (const std::u16string extension{u'.', x, m, l}; extension != own)
                    out.push_back(extension);
    return out;
}

enum class TClaim
{
    Taken,     // a different document holds the stem
    Identical, // a byte-identical copy holds it, at Path
    Claimed    // ours now, at Path
};

struct TClaimResult
{
    TClaim Claim;
    std::u16string Path;
};

// A stored document of the stem whose ".xml" differs from ours at most in letter case.
std::optional<TClaimResult> Existing(const std::u16string& StemPath, const TDocumentFiles& Files)
{
    std::optional<TClaimResult> found;
    for (const auto& extension : XmlExtensions(platform::ExtractFileExt(Files.Xml))) {
        const auto path = StemPath + extension;
        if (!platform::FileExists(path))
            continue;
        if (platform::SameContent(path, Files.Xml))
            return TClaimResult{TClaim::Identical, path};
        found = TClaimResult{TClaim::Taken, {}};
    }
    return found;
}

// Another importer that claimed the stem in another letter case at the same moment with a different
// document: the lower name keeps the stem, so both importers agree on which one moves on.
bool LosesToAnotherCase(const std::u16string& StemPath, const std::u16string& Mine)
{
    for (const auto& extension : XmlExtensions(platform::ExtractFileExt(Mine))) {
        const auto other = StemPath + extension;
        if (other != Mine && other < Mine && platform::FileExists(other) && !platform::SameContent(other, Mine))
            return true;
    }
    return false;
}

TClaimResult Claim(const std::u16string& StemPath, const TDocumentFiles& Files)
{
    if (auto existing = Existing(StemPath, Files))
        return *existing;
    const auto mine = StemPath + platform::ExtractFileExt(Files.Xml);
    try {
        platform::CopyFile(Files.Xml, mine, false);
    } catch (const platform::Exception& error) {
        // Someone stored a document here since we looked.
        if (error.Message() != platform::FileExistsText)
            throw;
        if (platform::SameContent(mine, Files.Xml))
            return {TClaim::Identical, mine};
        return {TClaim::Taken, {}};
    }
    if (LosesToAnotherCase(StemPath, mine)) {
        platform::DeleteFile(mine);
        return {TClaim::Taken, {}};
    }
    return {TClaim::Claimed, mine};
}

void StoreCompanions(const std::u16string& StemPath, const TDocumentFiles& Files, const std::u16string& ClaimedXml)
{
    try {
        platform::StoreFiles({{Files.Info, StemPath + u".inf"}, {Files.Archive, StemPath + u".zip"}});
    } catch (...) {
        try {
            platform::DeleteFile(ClaimedXml);
        } catch (const std::exception&) {
            // The document stays without its companions; the error below tells the user.
        }
        throw;
    }
}

} // namespace

std::u16string NumberedStem(const std::u16string& Stem, int Number)
{
    if (Number <= 1)
        return Stem;
    return Stem + u" (" + platform::NumberText(Number) + u")";
}

TStoredDocument StoreDocument(const TDocumentFiles& Files, const std::u16string& Folder, const std::u16string& Stem)
{
    for (int number = 1;; ++number) {
        const auto stemPath = platform::IncludeTrailingPathDelimiter(Folder) + NumberedStem(Stem, number);
        const auto claim = Claim(stemPath, Files);
        switch (claim.Claim) {
        case TClaim::Taken:
            continue;
        case TClaim::Identical:
            platform::StoreFiles(
                {{Files.Xml, claim.Path}, {Files.Info, stemPath + u".inf"}, {Files.Archive, stemPath + u".zip"}});
            return {claim.Path, TStoreOutcome::ReplacedCopy};
        case TClaim::Claimed:
            StoreCompanions(stemPath, Files, claim.Path);
            return {claim.Path, number == 1 ? TStoreOutcome::StoredNew : TStoreOutcome::StoredBeside};
        }
    }
}

} // namespace landex::engine
