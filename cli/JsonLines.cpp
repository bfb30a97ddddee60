#include "cli/JsonLines.h"

#include "cli/Json.h"

#include <cstdio>

namespace cli {

void TakeInformation(Record& record, const std::u16string& informationLine)
{
    const auto first = informationLine.find(u',');
    const auto second = first == std::u16string::npos ? first : informationLine.find(u',', first + 1);
    record.number = informationLine.substr(0, first);
    if (first != std::u16string::npos)
        record.date = informationLine.substr(first + 1, second == std::u16string::npos ? second : second - first - 1);
    if (second != std::u16string::npos)
        record.certification = informationLine.substr(second + 1);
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
    const auto line = object.Text() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

} // namespace cli
