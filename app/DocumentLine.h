#pragma once
// A stored document in the words a person reads: its number, kind, date and certification, and what an
// import did with it.

#include "app/ImportBatch.h"
#include "app/InformationReport.h"

#include <string>
#include <string_view>

namespace landex::app {

// "29.11.2021" from "2021-11-29" (as descriptions hold dates) or "29-11-2021" (as file names do); any other
// text is returned as it is.
std::u16string DottedDate(std::u16string_view date);

// "40:27:000000:171 от 29.11.2021, заменена прежняя копия" for each document of an added archive, joined by
// "; ": the date is the one of its stored name, the note tells a replaced copy or one kept beside another.
std::u16string FiledDocumentsText(const ArchiveResult& archive);

// "40:27:040101:253 — выписка, 29.11.2021, № 99/2021/434426172" from a described document's information and
// the kind its description file (the ".inf" beside it) names.
std::u16string PersonLine(const InformationLine& document);

} // namespace landex::app
