/*
 * Keeps the import's message patterns beside the one-pass formatter that fills them, so the
 * wording can change or reorder its markers without touching the formatting code.
 */
#pragma once
// The import's log texts; %1 and %2 stand for the values put in by FormatText.

#include <initializer_list>
#include <string>
#include <string_view>

inline constexpr char16_t ImportStoredText[] = u"Архив \"%1\": документ сохранён как \"%2\"";
inline constexpr char16_t ImportReplacedText[] = u"Архив \"%1\": документ заменил прежнюю копию \"%2\"";
inline constexpr char16_t ImportStoredBesideText[] =
    u"Архив \"%1\": документ сохранён рядом с другим документом того же номера и даты как \"%2\"";
inline constexpr char16_t ImportFailedText[] = u"Архив \"%1\": %2";
inline constexpr char16_t ImportNoEntryText[] = u"в файле описания нет документа KV, KPT или KP";
inline constexpr char16_t ImportNothingFoundText[] = u"в архиве нет ни документа XML, ни вложенных архивов с ним";
inline constexpr char16_t ImportTooDeepText[] = u"вложенность архивов глубже %1 уровней";

// The archive nesting the import follows; deeper archives fail with ImportTooDeepText.
inline constexpr int MaxArchiveNesting = 16;

inline std::u16string FormatText(std::u16string_view text, std::initializer_list<std::u16string_view> values)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // For "%2" the slot is 1; "%0" gives -1, which wraps to a huge size_t and fails the bound
        // below, as does a final "%", so both stay as written.
        const size_t slot = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - u'1') : values.size();
        if (text[i] == u'%' && slot < values.size()) {
            // The value is not scanned again, so an archive named "a%2.zip" keeps its "%2".
            out += values.begin()[slot];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
