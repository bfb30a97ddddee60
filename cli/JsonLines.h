#pragma once
// --json: one JSON object a line on standard output, the same fields for every command, so a script reads
// every command's output alike.

#include "app/InformationReport.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli {

struct Record
{
    std::optional<std::u16string> path; // the stored document or found entry; null when there is none
    std::optional<std::u16string> number;
    std::optional<std::u16string> date;
    std::optional<std::u16string> certification;
    std::u16string outcome; // "found", "described", "stored", "replaced", "stored beside", "not found", "failed", …
    std::vector<std::pair<std::string, std::u16string>> extra; // further fields: archive, query, reason
};

// Takes number, date and certification from a described document's information.
void TakeInformation(Record& record, const landex::app::InformationLine& document);
// Writes the record as one line: path, number, date, certification, outcome, then the further fields.
void PrintRecord(const Record& record);

} // namespace cli
