/*
 * Gives each document kind a fixed Russian caption, returned as a pointer to static text that
 * callers must not free.
 */
#pragma once
// The index's texts that the programs show: a document's kind in words.

#include "app/content/Content.h"

namespace landex::app::index {

inline constexpr char16_t ExtractKindText[] = u"Кадастровая выписка";
inline constexpr char16_t PlanKindText[] = u"Кадастровый план территории";
inline constexpr char16_t PassportKindText[] = u"Кадастровый паспорт";
inline constexpr char16_t RightsExtractKindText[] = u"Выписка из ЕГРП";
inline constexpr char16_t OtherKindText[] = u"Документ";

inline const char16_t* KindText(content::DocumentKind kind)
{
    switch (kind) {
    case content::DocumentKind::Extract:
        return ExtractKindText;
    case content::DocumentKind::Plan:
        return PlanKindText;
    case content::DocumentKind::Passport:
        return PassportKindText;
    case content::DocumentKind::RightsExtract:
        return RightsExtractKindText;
    case content::DocumentKind::Other:
        // Leaves the switch for the general caption, which also serves a value outside the
        // enumerators; without a default label compilers can warn of an unhandled new kind.
        break;
    }
    return OtherKindText;
}

} // namespace landex::app::index
