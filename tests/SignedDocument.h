#pragma once
// Stored documents with a signature in their archive, as the import leaves them in a base: <stem>.xml
// beside <stem>.zip, the archive holding the document under its own name and, maybe, <name>.xml.sig.

#include "TestSupport.h"
#include "ZipFixture.h"

#include <optional>
#include <string>

namespace testsupport {

inline fs::path SignatureFixtures()
{
    return fs::path(LANDEX_TEST_DATA_DIR) / "signatures";
}

// The document the fixtures sign.
inline fs::path SignedSample()
{
    return fs::path(LANDEX_TEST_DATA_DIR) / "samples" / "kpt_v10_Niakr1s-21-02-010103.xml";
}

inline std::string SignatureFixture(const std::string& name)
{
    return ReadText(SignatureFixtures() / name);
}

struct SignedDocument
{
    std::string document = ReadText(SignedSample());
    std::optional<std::string> signature;      // no signature item when empty
    std::string itemName = "21-02-010103.xml"; // the document's name inside the archive
    std::string signatureName = "21-02-010103.xml.sig";
};

// Stores it in folder under the stem; returns the stored document's path.
inline fs::path StoreSignedDocument(const fs::path& folder, const std::string& stem, const SignedDocument& signed_)
{
    const auto xml = folder / fs::u8path(stem + ".xml");
    WriteText(xml, signed_.document);
    std::vector<ZipEntry> entries = {{signed_.itemName, ReadText(SignedSample())}};
    if (signed_.signature)
        entries.push_back({signed_.signatureName, *signed_.signature});
    WriteZip(folder / fs::u8path(stem + ".zip"), entries);
    return xml;
}

} // namespace testsupport
