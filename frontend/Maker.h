#pragma once
// Who makes the program and where to find them: shown on the About page.

inline constexpr char16_t MakerName[] = u"Landex";
inline constexpr char16_t DeveloperName[] = u"проект Landex";
inline constexpr char16_t MakerAddress[] = u"https://landex.example.org";
inline constexpr char16_t MakerContact[] = u"landex@example.org";
