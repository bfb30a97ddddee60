#pragma once
// Whether a stored document is still the one to go by: a newer document of the same object lies beside it,
// or it is older than the age after which an extract is ordered again. Said on its card.

#include <string>

namespace landex::app::history {

inline constexpr char16_t NewerDocumentText[] = u"Есть более новый документ этого объекта от %1.";
inline constexpr char16_t PastAgeText[] = u"Документу %1 дн.: он старше %2 дн., пора заказать новый.";

// «Есть более новый документ этого объекта от 01.03.2022.» when the document's folder holds a document of the
// same number with a later date; else «Документу 45 дн.: он старше 30 дн., пора заказать новый.» when it is
// older than staleAfterDays on `today` (yyyymmdd); else empty.
std::u16string FreshnessLine(const std::u16string& document, int today, int staleAfterDays);

} // namespace landex::app::history
