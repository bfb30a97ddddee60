#pragma once
// The texts the signature check shows, in the shell and in the window alike.

#include <string_view>

namespace landex::signature {

inline constexpr std::u16string_view ValidVerifiedText = u"подпись верна, сертификат подтверждён";
inline constexpr std::u16string_view ValidUnverifiedText =
    u"подпись верна, но сертификат не подтверждён: нет доверенного корневого сертификата ";
inline constexpr std::u16string_view ValidFailedText = u"подпись верна, но сертификат не действителен: ";
inline constexpr std::u16string_view InvalidText = u"ПОДПИСЬ НЕ ВЕРНА: ";
inline constexpr std::u16string_view NoneText = u"подписи нет";
inline constexpr std::u16string_view UnreadableText = u"подпись не прочитана: ";

inline constexpr std::u16string_view CardSignatureText = u"Электронная подпись: ";
inline constexpr std::u16string_view SignedByText = u"подписал: ";
inline constexpr std::u16string_view SerialText = u"сертификат ";
inline constexpr std::u16string_view NotAfterText = u"действует до ";
inline constexpr std::u16string_view SignedAtText = u"подписано ";
inline constexpr std::u16string_view SigningTimeUnknownText =
    u"время подписания неизвестно, сертификат проверен на текущий момент";

// Why a signature is invalid.
inline constexpr std::u16string_view ContentChangedText = u"документ изменён после подписания";
inline constexpr std::u16string_view AttributesChangedText = u"подпись не соответствует ключу сертификата подписанта";

// Why a chain failed.
inline constexpr std::u16string_view ExpiredAtSigningText = u"срок действия сертификата истёк к моменту подписания";
inline constexpr std::u16string_view NotYetValidAtSigningText = u"сертификат ещё не действовал в момент подписания";
// A signature without a signing time is checked at the current time.
inline constexpr std::u16string_view ExpiredNowText = u"срок действия сертификата истёк";
inline constexpr std::u16string_view NotYetValidNowText = u"сертификат ещё не действует";

// Why a signature is unreadable.
inline constexpr std::u16string_view NoArchiveText = u"нет архива документа ";
inline constexpr std::u16string_view NoDocumentItemText = u"в архиве документа нет XML-документа";
inline constexpr std::u16string_view AmbiguousDocumentText =
    u"документ не совпадает ни с одним из XML-документов архива";
inline constexpr std::u16string_view TooLargeText = u"файл подписи больше допустимого размера";
inline constexpr std::u16string_view NotEncodedText = u"файл подписи не в DER, PEM или base64";
inline constexpr std::u16string_view NotCmsText = u"файл подписи не является подписью CMS";
inline constexpr std::u16string_view NotSignedDataText = u"подпись CMS не содержит SignedData";
inline constexpr std::u16string_view TrailingDataText = u"после подписи в файле есть лишние данные";
inline constexpr std::u16string_view NoSignerText = u"в подписи нет подписавших";
inline constexpr std::u16string_view TooManySignersText = u"в подписи слишком много подписавших";
inline constexpr std::u16string_view TooManyCertificatesText = u"в подписи слишком много сертификатов";
inline constexpr std::u16string_view NoSignerCertificateText = u"в подписи нет сертификата подписанта";
inline constexpr std::u16string_view NoMessageDigestText = u"в подписи нет хэша документа";
inline constexpr std::u16string_view UnknownDigestText = u"неизвестный алгоритм хэширования ";
inline constexpr std::u16string_view CheckFailedText = u"подпись не удалось проверить";
inline constexpr std::u16string_view GostMissingText = u"алгоритмы ГОСТ недоступны: ";

// Problems with the trusted certificates.
inline constexpr std::u16string_view CaUnreadableText = u"не удалось прочитать сертификаты из ";
inline constexpr std::u16string_view CaMissingText = u"нет файла или папки сертификатов ";
inline constexpr std::u16string_view CaSkippedText = u"пропущен файл сертификатов ";
inline constexpr std::u16string_view CaTooLargeText = u"файл больше допустимого размера";

inline constexpr std::u16string_view SummaryText = u"Проверено документов: ";
inline constexpr std::u16string_view SummaryValidText = u", подпись верна: ";
inline constexpr std::u16string_view SummaryVerifiedText = u" (сертификат подтверждён: ";
inline constexpr std::u16string_view SummaryInvalidText = u"), не верна: ";
inline constexpr std::u16string_view SummaryNoneText = u", без подписи: ";
inline constexpr std::u16string_view SummaryUnreadableText = u", не прочитана: ";

} // namespace landex::signature
