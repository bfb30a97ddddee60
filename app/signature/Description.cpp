/*
 * Puts signature results into words for people and counts them over a run. Describe begins with
 * OutcomeText and appends the signer, the certificate and the signing time, with SignerText and
 * DateTimeText supplying the parts. Tally::Add takes one result at a time, and Summary prints the
 * counts gathered so far. Nothing here checks a signature: the states and the reason are taken as
 * they come.
 */
#include "app/signature/Description.h"

#include "app/signature/SignatureTexts.h"
#include "platform/Text.h"

#include <cstdio>
#include <ctime>

namespace landex::signature {

namespace {

} // namespace

std::u16string OutcomeText(const SignatureResult& result)
{
    switch (result.signature) {
    case SignatureState::Valid:
        if (result.chain == ChainState::Verified)
            return std::u16string(ValidVerifiedText);
        // For an unverified chain the reason is the missing root's name; for a failed one it says
        // what went wrong.
        if (result.chain == ChainState::Unverified)
            return std::u16string(ValidUnverifiedText) + result.reason;
        // Reached by every other chain state, so a valid signature whose chain is still NotChecked
        // also reads as failed.
        return std::u16string(ValidFailedText) + result.reason;
    case SignatureState::Invalid:
        return std::u16string(InvalidText) + result.reason;
    case SignatureState::None:
        return std::u16string(NoneText);
    case SignatureState::Unreadable:
        return std::u16string(UnreadableText) + result.reason;
    }
    return {};
}

namespace {

std::tm UtcParts(Timestamp time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return parts;
}

} // namespace

std::u16string DateTimeText(Timestamp time)
{
    const auto t = UtcParts(time);
    // The usual text has 23 characters; snprintf would cut a longer one at the buffer's end.
    char text[40];
    // tm_mon counts from 0 and tm_year from 1900, so time 0 gives "01.01.1970 00:00:00 UTC".
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d UTC", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return platform::FromUtf8(text);
}

std::string IsoTime(Timestamp time)
{
    const auto t = UtcParts(time);
    char text[40];
    // 86399 gives "1970-01-01T23:59:59Z".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::u16string SignerText(const Signer& signer)
{
    auto text = signer.organisation;
    // A person equal to the organisation is named once: "A" and "A" give "A", while "A" and "B"
    // give "A, B". If one of them is empty, the other stands without a comma.
    if (!text.empty() && !signer.person.empty() && signer.person != signer.organisation)
        text += u", ";
    if (signer.person != signer.organisation)
        text += signer.person;
    return text;
}

std::u16string Describe(const SignatureResult& result)
{
    auto text = OutcomeText(result);
    // The other states carry no signer worth naming, so their text ends with the outcome.
    if (result.signature != SignatureState::Valid && result.signature != SignatureState::Invalid)
        return text;
    if (const auto signer = SignerText(result.signer); !signer.empty())
        text += u"; " + std::u16string(SignedByText) + signer;
    if (!result.signer.serial.empty())
        text += u"; " + std::u16string(SerialText) + result.signer.serial;
    // Joined by a comma, not a semicolon, since the expiry belongs to the certificate whose serial
    // precedes it.
    if (result.signer.notAfter)
        text += u", " + std::u16string(NotAfterText) + DateTimeText(*result.signer.notAfter);
    // A missing signing time is mentioned only for a valid signature, whose certificate was then
    // checked at the current time.
    if (result.signedAt)
        text += u"; " + std::u16string(SignedAtText) + DateTimeText(*result.signedAt);
    else if (result.signature == SignatureState::Valid)
        text += u"; " + std::u16string(SigningTimeUnknownText);
    return text;
}

void Tally::Add(const SignatureResult& result)
{
    ++checked;
    switch (result.signature) {
    case SignatureState::Valid:
        // Counted whatever the chain says, so AllValid can hold although a chain failed or lacks
        // its root.
        ++valid;
        // Verified is a part of valid, not a group beside it. Two valid results, one of them
        // verified, and one invalid give checked 3, valid 2, verified 1, invalid 1.
        if (result.chain == ChainState::Verified)
            ++verified;
        break;
    case SignatureState::Invalid:
        ++invalid;
        break;
    case SignatureState::None:
        ++none;
        break;
    case SignatureState::Unreadable:
        ++unreadable;
        break;
    }
}

std::u16string Summary(const Tally& tally)
{
    const auto NumberText = [](std::size_t count) { return platform::NumberText(static_cast<long long>(count)); };
    return std::u16string(SummaryText) + NumberText(tally.checked) + std::u16string(SummaryValidText) +
           NumberText(tally.valid) + std::u16string(SummaryVerifiedText) + NumberText(tally.verified) +
           std::u16string(SummaryInvalidText) + NumberText(tally.invalid) + std::u16string(SummaryNoneText) +
           NumberText(tally.none) + std::u16string(SummaryUnreadableText) + NumberText(tally.unreadable) + u".";
}

} // namespace landex::signature
