#include "app/signature/StoredSignature.h"

#include "app/signature/DetachedSignature.h"
#include "app/signature/SignatureFile.h"
#include "app/signature/SignatureTexts.h"
#include "app/signature/Unreadable.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ZipReader.h"

#include <vector>

namespace landex::signature {

namespace {

constexpr char16_t XmlExtension[] = u".xml";
constexpr char16_t SignatureExtension[] = u".sig";
constexpr char16_t ArchiveExtension[] = u".zip";

std::vector<size_t> DocumentItems(const platform::ZipReader& reader)
{
    std::vector<size_t> items;
    for (size_t i = 0; i < reader.ItemCount(); ++i)
        if (platform::HasExtension(reader.ItemPath(i), XmlExtension))
            items.push_back(i);
    return items;
}

std::optional<size_t> ItemIndex(const platform::ZipReader& reader, const std::u16string& path)
{
    const auto wanted = platform::AsciiLower(path);
    for (size_t i = 0; i < reader.ItemCount(); ++i)
        if (platform::AsciiLower(reader.ItemPath(i)) == wanted)
            return i;
    return std::nullopt;
}

std::optional<size_t> SignatureItem(const platform::ZipReader& reader, size_t documentItem)
{
    return ItemIndex(reader, reader.ItemPath(documentItem) + SignatureExtension);
}

// Each XML item of an archive is filed as a document of its own, beside a copy of the archive: the stored
// document is the item with its bytes. A changed one matches none; it is then the one signed item, if the
// archive has only one.
size_t StoredItem(const std::u16string& archive, const std::vector<size_t>& items, const std::string& document)
{
    if (items.size() == 1)
        return items.front();
    platform::ZipReader reader;
    reader.Open(archive);
    std::vector<size_t> signedItems;
    for (const auto item : items) {
        if (reader.ExtractItem(item) == document)
            return item;
        if (SignatureItem(reader, item))
            signedItems.push_back(item);
    }
    if (signedItems.size() == 1)
        return signedItems.front();
    throw Unreadable(std::u16string(AmbiguousDocumentText));
}

// Whether any item of the archive is a signature: when none is, the document need not be read at all (a plan
// of a territory may be hundreds of megabytes).
bool HoldsASignature(const std::u16string& archive)
{
    platform::ZipReader reader;
    reader.Open(archive);
    for (size_t i = 0; i < reader.ItemCount(); ++i)
        if (platform::HasExtension(reader.ItemPath(i), SignatureExtension))
            return true;
    return false;
}

SignatureResult UnreadableResult(const std::u16string& reason)
{
    SignatureResult result;
    result.signature = SignatureState::Unreadable;
    result.reason = reason;
    return result;
}

} // namespace

std::optional<std::string> ReadStoredSignature(const std::u16string& archive, const std::string& document)
{
    try {
        platform::ExtractBudget budget(MaxSignatureBytes);
        platform::ZipReader reader(&budget);
        reader.Open(archive);
        const auto items = DocumentItems(reader);
        if (items.empty())
            throw Unreadable(std::u16string(NoDocumentItemText));
        const auto index = SignatureItem(reader, StoredItem(archive, items, document));
        if (!index)
            return std::nullopt;
        return reader.ExtractItem(*index);
    } catch (const Unreadable&) {
        throw;
    } catch (const std::exception& error) {
        throw Unreadable(platform::FromUtf8(error.what()));
    }
}

SignatureResult CheckStoredDocument(const std::u16string& document, const TrustStore& trust)
{
    try {
        const auto archive = platform::ChangeFileExt(document, ArchiveExtension);
        if (!platform::FileExists(archive))
            return UnreadableResult(std::u16string(NoArchiveText) + archive);
        if (!HoldsASignature(archive))
            return {};
        const auto bytes = platform::ReadFile(document);
        const auto signature = ReadStoredSignature(archive, bytes);
        if (!signature)
            return {};
        return CheckDetachedSignature(SignatureDer(*signature), bytes, trust);
    } catch (const std::exception& error) {
        return UnreadableResult(platform::FromUtf8(error.what()));
    }
}

} // namespace landex::signature
