#pragma once
// The texts of the content reading and of the registers, which both programs show.

namespace landex::app::content {

inline constexpr char16_t ContentUnreadableText[] = u"Не удалось прочитать документ ";
inline constexpr char16_t ContentUnknownKindText[] = u"Документ этого вида не читается: ";
inline constexpr char16_t ContentNoObjectText[] = u"В документе не найдено ни одного объекта.";

} // namespace landex::app::content
