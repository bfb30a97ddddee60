/*
 * Turns a Record into one line of JSON through JsonObject; commands fill the record, with
 * TakeInformation copying the fields a description supplies, and PrintRecord writes it out.
 */
#include "cli/JsonLines.h"

#include "cli/Json.h"

#include <cstdio>

namespace cli {

void TakeInformation(Record& record, const landex::app::InformationLine& document)
{
    record.number = document.number;
    record.date = document.date;
    record.certification = document.certification;
}

void PrintRecord(const Record& record)
{
    JsonObject object;
    object.Add("path", record.path)
        .Add("number", record.number)
        .Add("date", record.date)
        .Add("certification", record.certification)
        .Add("outcome", record.outcome);
    for (const auto& [name, value] : record.extra)
        object.Add(name, value);
    // The newline joins the text first, so that one fwrite sends the whole line.
    const auto line = object.Text() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

} // namespace cli
