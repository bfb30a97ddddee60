#pragma once
// How an outcome reads to a person: one sentence per document, one summary per run.

#include "app/signature/SignatureResult.h"

#include <cstddef>
#include <string>

namespace landex::signature {

// The outcome alone: "подпись верна, сертификат подтверждён", "ПОДПИСЬ НЕ ВЕРНА: …", ...
std::u16string OutcomeText(const SignatureResult& result);
// The outcome, then the signer, the certificate and the signing time where there is a signer.
std::u16string Describe(const SignatureResult& result);
// "dd.mm.yyyy hh:mm:ss UTC".
std::u16string DateTimeText(Timestamp time);
// ISO 8601 in UTC: "yyyy-mm-ddThh:mm:ssZ".
std::string IsoTime(Timestamp time);
// The signer as one text: organisation, person.
std::u16string SignerText(const Signer& signer);

struct Tally
{
    std::size_t checked = 0;
    std::size_t valid = 0;
    std::size_t verified = 0;
    std::size_t invalid = 0;
    std::size_t none = 0;
    std::size_t unreadable = 0;

    void Add(const SignatureResult& result);
    bool AllValid() const { return valid == checked; }
};

std::u16string Summary(const Tally& tally);

} // namespace landex::signature
