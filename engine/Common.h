#pragma once
// Naming routines of the engine: a document's base folder and stored file name from its document-info entry.

#include "engine/XmlClasses.h"

#include <array>
#include <string>
#include <string_view>

extern const std::u16string_view CadNumPattern;
extern const std::array<std::u16string_view, 9> CadNumGroupNames;
extern const std::u16string_view CadNumFourPartPattern;

// The relative folder of a number in the base, each level followed by '/'; empty when it does not parse.
std::u16string CadNumToFolder(const std::u16string& CadNum);
std::u16string ItemFolder(const IXMLTXmlItem& Item);
// The entry's Name with every colon replaced by a blank.
std::u16string ItemNumberText(const IXMLTXmlItem& Item);
// The entry's Date, read strictly as yyyy-mm-dd, written as dd-mm-yyyy; raises for an invalid date.
std::u16string ItemDateText(const IXMLTXmlItem& Item);
// ItemNumberText, a blank, ItemDateText and ".xml".
std::u16string ItemFileName(const IXMLTXmlItem& Item);
