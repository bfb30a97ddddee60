#include "app/signature/StoredSignature.h"

#include "app/signature/DetachedSignature.h"
#include "app/signature/SignatureFile.h"
#include "app/signature/SignatureTexts.h"
#include "app/signature/Unreadable.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ZipReader.h"

namespace landex::signature {

namespace {

constexpr char16_t XmlExtension[] = u".xml";
constexpr char16_t SignatureExtension[] = u".sig";
constexpr char16_t ArchiveExtension[] = u".zip";

// The archive's document is its first XML item, as the import takes it.
std::optional<std::u16string> DocumentItem(const platform::ZipReader& reader)
{
    for (size_t i = 0; i < reader.ItemCount(); ++i) {
        auto path = reader.ItemPath(i);
        if (platform::AsciiLower(platform::ExtractFileExt(path)) == XmlExtension)
            return path;
    }
    return std::nullopt;
}

std::optional<size_t> ItemIndex(const platform::ZipReader& reader, const std::u16string& path)
{
    const auto wanted = platform::AsciiLower(path);
    for (size_t i = 0; i < reader.ItemCount(); ++i)
        if (platform::AsciiLower(reader.ItemPath(i)) == wanted)
            return i;
    return std::nullopt;
}

SignatureResult UnreadableResult(const std::u16string& reason)
{
    SignatureResult result;
    result.signature = SignatureState::Unreadable;
    result.reason = reason;
    return result;
}

} // namespace

std::optional<std::string> ReadStoredSignature(const std::u16string& archive)
{
    try {
        platform::ExtractBudget budget(MaxSignatureBytes);
        platform::ZipReader reader(&budget);
        reader.Open(archive);
        const auto document = DocumentItem(reader);
        if (!document)
            throw Unreadable(std::u16string(NoDocumentItemText));
        const auto index = ItemIndex(reader, *document + SignatureExtension);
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
        const auto signature = ReadStoredSignature(archive);
        if (!signature)
            return {};
        const auto der = SignatureDer(*signature);
        return CheckDetachedSignature(der, platform::ReadFile(document), trust);
    } catch (const std::exception& error) {
        return UnreadableResult(platform::FromUtf8(error.what()));
    }
}

} // namespace landex::signature
