/*
 * Keeps the wording of the signature check in Russian and English and lets a program switch
 * between them. The table pairs the address of each public variable with its two wordings, and
 * each variable takes its first value from its own row while compiling. UseLanguage later passes
 * the same table on, so the variables are reached through the stored addresses. They are plain
 * globals without a lock, which is why the switch has to be over before other threads read them. A
 * new text needs its extern declaration in the header, a row in the table and a definition below
 * it.
 */
#include "app/signature/SignatureTexts.h"

#include "platform/TextForms.h"

namespace landex::signature {

namespace {

// Each row is the variable's address, its Russian and its English. A wording that ends in a blank
// leads into a value put straight after it, so both languages must keep the same ending, or the
// value would run into the words. The table has to stand before the definitions because their
// initializers read it at compile time; the addresses can be taken here already, since the header
// declares the variables.
constexpr platform::TextForms<std::u16string_view> Texts[] = {
    {&ValidVerifiedText, u"подпись верна, сертификат подтверждён", u"signature valid, certificate verified"},
    {&ValidUnverifiedText, u"подпись верна, но сертификат не подтверждён: нет доверенного корневого сертификата ",
     u"signature valid, but the certificate is not verified: no trusted root certificate "},
    {&ValidFailedText, u"подпись верна, но сертификат не действителен: ",
     u"signature valid, but the certificate is not valid: "},
    {&InvalidText, u"ПОДПИСЬ НЕ ВЕРНА: ", u"SIGNATURE INVALID: "},
    {&NoneText, u"подписи нет", u"no signature"},
    {&UnreadableText, u"подпись не прочитана: ", u"signature not read: "},
    {&CardSignatureText, u"Электронная подпись: ", u"Electronic signature: "},
    {&SignedByText, u"подписал: ", u"signed by: "},
    {&SerialText, u"сертификат ", u"certificate "},
    {&NotAfterText, u"действует до ", u"valid until "},
    {&SignedAtText, u"подписано ", u"signed "},
    {&SigningTimeUnknownText, u"время подписания неизвестно, сертификат проверен на текущий момент",
     u"signing time unknown, the certificate was checked at the current time"},
    {&ContentChangedText, u"документ изменён после подписания", u"the document was changed after it was signed"},
    {&AttributesChangedText, u"подпись не соответствует ключу сертификата подписанта",
     u"the signature does not match the key of the signer's certificate"},
    {&ExpiredAtSigningText, u"срок действия сертификата истёк к моменту подписания",
     u"the certificate had expired by the time of signing"},
    {&NotYetValidAtSigningText, u"сертификат ещё не действовал в момент подписания",
     u"the certificate was not yet valid at the time of signing"},
    {&ExpiredNowText, u"срок действия сертификата истёк", u"the certificate has expired"},
    {&NotYetValidNowText, u"сертификат ещё не действует", u"the certificate is not yet valid"},
    {&NoArchiveText, u"нет архива документа ", u"no archive of the document "},
    {&NoDocumentItemText, u"в архиве документа нет XML-документа", u"the document's archive holds no XML document"},
    {&AmbiguousDocumentText, u"документ не совпадает ни с одним из XML-документов архива",
     u"the document matches none of the XML documents of the archive"},
    {&TooLargeText, u"файл подписи больше допустимого размера", u"the signature file is larger than allowed"},
    {&NotEncodedText, u"файл подписи не в DER, PEM или base64", u"the signature file is not DER, PEM or base64"},
    {&NotCmsText, u"файл подписи не является подписью CMS", u"the signature file is not a CMS signature"},
    {&NotSignedDataText, u"подпись CMS не содержит SignedData", u"the CMS signature holds no SignedData"},
    {&TrailingDataText, u"после подписи в файле есть лишние данные", u"the file holds more data after the signature"},
    {&NoSignerText, u"в подписи нет подписавших", u"the signature has no signer"},
    {&TooManySignersText, u"в подписи слишком много подписавших", u"the signature has too many signers"},
    {&TooManyCertificatesText, u"в подписи слишком много сертификатов", u"the signature has too many certificates"},
    {&NoSignerCertificateText, u"в подписи нет сертификата подписанта",
     u"the signature holds no certificate of its signer"},
    {&NoMessageDigestText, u"в подписи нет хэша документа", u"the signature holds no digest of the document"},
    {&UnknownDigestText, u"неизвестный алгоритм хэширования ", u"unknown digest algorithm "},
    {&CheckFailedText, u"подпись не удалось проверить", u"the signature could not be checked"},
    {&GostMissingText, u"алгоритмы ГОСТ недоступны: ", u"the GOST algorithms are not available: "},
    {&CaUnreadableText, u"не удалось прочитать сертификаты из ", u"cannot read certificates from "},
    {&CaMissingText, u"нет файла или папки сертификатов ", u"no certificate file or folder "},
    {&CaSkippedText, u"пропущен файл сертификатов ", u"skipped certificate file "},
    {&CaTooLargeText, u"файл больше допустимого размера", u"the file is larger than allowed"},
    {&SummaryText, u"Проверено документов: ", u"Documents checked: "},
    {&SummaryValidText, u", подпись верна: ", u", signature valid: "},
    {&SummaryVerifiedText, u" (сертификат подтверждён: ", u" (certificate verified: "},
    {&SummaryInvalidText, u"), не верна: ", u"), invalid: "},
    {&SummaryNoneText, u", без подписи: ", u", unsigned: "},
    {&SummaryUnreadableText, u", не прочитана: ", u", not read: "},

};

} // namespace

// constinit makes the compiler refuse an initializer that is not constant, so these variables hold
// their Russian before any dynamic initialization in the program, whatever the order of the source
// files. It does not make them const: the language switch still assigns to them. The views point
// at string literals, which live as long as the program, but a copy of a view taken before the
// switch keeps the old wording.
constinit std::u16string_view ValidVerifiedText = platform::RussianOf(Texts, &ValidVerifiedText);
// Ends in a blank for the subject of the missing root, which SignatureResult carries as its
// reason.
constinit std::u16string_view ValidUnverifiedText = platform::RussianOf(Texts, &ValidUnverifiedText);
constinit std::u16string_view ValidFailedText = platform::RussianOf(Texts, &ValidFailedText);
constinit std::u16string_view InvalidText = platform::RussianOf(Texts, &InvalidText);
constinit std::u16string_view NoneText = platform::RussianOf(Texts, &NoneText);
constinit std::u16string_view UnreadableText = platform::RussianOf(Texts, &UnreadableText);
constinit std::u16string_view CardSignatureText = platform::RussianOf(Texts, &CardSignatureText);
constinit std::u16string_view SignedByText = platform::RussianOf(Texts, &SignedByText);
constinit std::u16string_view SerialText = platform::RussianOf(Texts, &SerialText);
constinit std::u16string_view NotAfterText = platform::RussianOf(Texts, &NotAfterText);
constinit std::u16string_view SignedAtText = platform::RussianOf(Texts, &SignedAtText);
constinit std::u16string_view SigningTimeUnknownText = platform::RussianOf(Texts, &SigningTimeUnknownText);
constinit std::u16string_view ContentChangedText = platform::RussianOf(Texts, &ContentChangedText);
constinit std::u16string_view AttributesChangedText = platform::RussianOf(Texts, &AttributesChangedText);
// The two AtSigning texts judge the certificate at the signing time; the two Now texts below are
// their counterparts for a signature that names no time.
constinit std::u16string_view ExpiredAtSigningText = platform::RussianOf(Texts, &ExpiredAtSigningText);
constinit std::u16string_view NotYetValidAtSigningText = platform::RussianOf(Texts, &NotYetValidAtSigningText);
constinit std::u16string_view ExpiredNowText = platform::RussianOf(Texts, &ExpiredNowText);
constinit std::u16string_view NotYetValidNowText = platform::RussianOf(Texts, &NotYetValidNowText);
// CheckStoredDocument appends the path of the archive it looked for, hence the blank at the end.
constinit std::u16string_view NoArchiveText = platform::RussianOf(Texts, &NoArchiveText);
// Raised by ReadStoredSignature when no item of the archive has the .xml extension.
constinit std::u16string_view NoDocumentItemText = platform::RussianOf(Texts, &NoDocumentItemText);
// Raised by StoredItem only for an archive with several XML items. With a.xml and b.xml, a
// document equal to neither is taken for a.xml if that alone is signed; if both or none are
// signed, this text is the reason.
constinit std::u16string_view AmbiguousDocumentText = platform::RussianOf(Texts, &AmbiguousDocumentText);
constinit std::u16string_view TooLargeText = platform::RussianOf(Texts, &TooLargeText);
constinit std::u16string_view NotEncodedText = platform::RussianOf(Texts, &NotEncodedText);
constinit std::u16string_view NotCmsText = platform::RussianOf(Texts, &NotCmsText);
constinit std::u16string_view NotSignedDataText = platform::RussianOf(Texts, &NotSignedDataText);
constinit std::u16string_view TrailingDataText = platform::RussianOf(Texts, &TrailingDataText);
constinit std::u16string_view NoSignerText = platform::RussianOf(Texts, &NoSignerText);
constinit std::u16string_view TooManySignersText = platform::RussianOf(Texts, &TooManySignersText);
constinit std::u16string_view TooManyCertificatesText = platform::RussianOf(Texts, &TooManyCertificatesText);
constinit std::u16string_view NoSignerCertificateText = platform::RussianOf(Texts, &NoSignerCertificateText);
constinit std::u16string_view NoMessageDigestText = platform::RussianOf(Texts, &NoMessageDigestText);
constinit std::u16string_view UnknownDigestText = platform::RussianOf(Texts, &UnknownDigestText);
constinit std::u16string_view CheckFailedText = platform::RussianOf(Texts, &CheckFailedText);
constinit std::u16string_view GostMissingText = platform::RussianOf(Texts, &GostMissingText);
// TrustStore::Add puts the path after it, then a colon and the cause if reading raised one; a file
// that was read but gave no certificate has the path alone.
constinit std::u16string_view CaUnreadableText = platform::RussianOf(Texts, &CaUnreadableText);
constinit std::u16string_view CaMissingText = platform::RussianOf(Texts, &CaMissingText);
// Used for a file inside a folder, where the failure becomes a note and the other files are still
// read; a file named directly raises CaUnreadableText instead.
constinit std::u16string_view CaSkippedText = platform::RussianOf(Texts, &CaSkippedText);
// Stands as the cause behind CaUnreadableText or CaSkippedText, after the path, so it names no
// file itself.
constinit std::u16string_view CaTooLargeText = platform::RussianOf(Texts, &CaTooLargeText);
// The six summary texts are pieces of one sentence, each followed by its number: "Documents
// checked: 5, signature valid: 3 (certificate verified: 2), invalid: 1, unsigned: 1, not read: 0".
// Their punctuation fits only in this order.
constinit std::u16string_view SummaryText = platform::RussianOf(Texts, &SummaryText);
constinit std::u16string_view SummaryValidText = platform::RussianOf(Texts, &SummaryValidText);
constinit std::u16string_view SummaryVerifiedText = platform::RussianOf(Texts, &SummaryVerifiedText);
// Starts with the bracket that closes the one opened by SummaryVerifiedText, so neither can be
// shown without the other.
constinit std::u16string_view SummaryInvalidText = platform::RussianOf(Texts, &SummaryInvalidText);
constinit std::u16string_view SummaryNoneText = platform::RussianOf(Texts, &SummaryNoneText);
constinit std::u16string_view SummaryUnreadableText = platform::RussianOf(Texts, &SummaryUnreadableText);

// Callers need only this function, as the table is private to this source file.
void UseLanguage(platform::Language language)
{
    platform::UseLanguage(Texts, language);
}

} // namespace landex::signature
