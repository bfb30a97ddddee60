#pragma once
// The texts the signature check shows, in the shell and in the window alike. Each holds its Russian
// (SignatureTexts.cpp has both languages) until a program chooses English at its start.

#include "platform/ErrorCategory.h"

#include <string_view>

namespace landex::signature {

// Switches these texts to the language; called once, before any thread runs.
void UseLanguage(platform::Language language);

extern std::u16string_view ValidVerifiedText;
extern std::u16string_view ValidUnverifiedText;
extern std::u16string_view ValidFailedText;
extern std::u16string_view InvalidText;
extern std::u16string_view NoneText;
extern std::u16string_view UnreadableText;

extern std::u16string_view CardSignatureText;
extern std::u16string_view SignedByText;
extern std::u16string_view SerialText;
extern std::u16string_view NotAfterText;
extern std::u16string_view SignedAtText;
extern std::u16string_view SigningTimeUnknownText;

// Why a signature is invalid.
extern std::u16string_view ContentChangedText;
extern std::u16string_view AttributesChangedText;

// Why a chain failed.
extern std::u16string_view ExpiredAtSigningText;
extern std::u16string_view NotYetValidAtSigningText;
// A signature without a signing time is checked at the current time.
extern std::u16string_view ExpiredNowText;
extern std::u16string_view NotYetValidNowText;

// Why a signature is unreadable.
extern std::u16string_view NoArchiveText;
extern std::u16string_view NoDocumentItemText;
extern std::u16string_view AmbiguousDocumentText;
extern std::u16string_view TooLargeText;
extern std::u16string_view NotEncodedText;
extern std::u16string_view NotCmsText;
extern std::u16string_view NotSignedDataText;
extern std::u16string_view TrailingDataText;
extern std::u16string_view NoSignerText;
extern std::u16string_view TooManySignersText;
extern std::u16string_view TooManyCertificatesText;
extern std::u16string_view NoSignerCertificateText;
extern std::u16string_view NoMessageDigestText;
extern std::u16string_view UnknownDigestText;
extern std::u16string_view CheckFailedText;
extern std::u16string_view GostMissingText;

// Problems with the trusted certificates.
extern std::u16string_view CaUnreadableText;
extern std::u16string_view CaMissingText;
extern std::u16string_view CaSkippedText;
extern std::u16string_view CaTooLargeText;

extern std::u16string_view SummaryText;
extern std::u16string_view SummaryValidText;
extern std::u16string_view SummaryVerifiedText;
extern std::u16string_view SummaryInvalidText;
extern std::u16string_view SummaryNoneText;
extern std::u16string_view SummaryUnreadableText;

} // namespace landex::signature
