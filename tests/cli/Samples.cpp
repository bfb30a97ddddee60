/*
 * Reads the sample table into records and lays the samples out on disk, either as a ZIP archive to
 * import or as a document with its archive already in a base. FiledSamples and SampleByFile both
 * draw on AllSamples, which reads the table anew at each call. StoredFolder and StoredStem derive
 * the place in the base from the number and the date, and FileSample joins the two.
 */
#include "Samples.h"

#include "ZipFixture.h"

#include <sstream>
#include <stdexcept>

namespace clitest {

namespace {

// Empty fields between delimiters are kept, a trailing one is dropped: "a;;" at ';' gives "a" and
// "".
std::vector<std::string> Split(const std::string& text, char delimiter)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, delimiter))
        parts.push_back(part);
    return parts;
}

} // namespace

fs::path SamplesFolder()
{
    return fs::path(LANDEX_TEST_DATA_DIR) / "samples";
}

std::vector<Sample> AllSamples()
{
    const auto lines = Split(testsupport::ReadText(SamplesFolder() / "expected.tsv"), '\n');
    std::vector<Sample> samples;
    // Starts at 1 to pass over the heading row.
    for (size_t i = 1; i < lines.size(); ++i) {
        auto columns = Split(lines[i], '\t');
        if (columns.size() < 10)
            continue;
        // file, source_repo, source_path, root_element, kind, name, date, cert_organization, cert_date,
        // cert_number, ...
        samples.push_back({columns[0], columns[4], columns[5], columns[6], columns[8], columns[9]});
    }
    if (samples.empty())
        throw std::runtime_error("no samples in expected.tsv");
    return samples;
}

std::vector<Sample> FiledSamples()
{
    std::vector<Sample> filed;
    for (const auto& sample : AllSamples())
        if (sample.kind != "NONE")
            filed.push_back(sample);
    return filed;
}

const Sample& SampleByFile(const std::string& file)
{
    // Static because the returned reference points into it.
    static const auto samples = AllSamples();
    for (const auto& sample : samples)
        if (sample.file == file)
            return sample;
    throw std::runtime_error("no sample " + file);
}

void WriteSampleArchive(const Sample& sample, const fs::path& archive)
{
    testsupport::WriteZip(archive, {{sample.file, testsupport::ReadText(SamplesFolder() / sample.file)}});
}

fs::path StoredFolder(const Sample& sample)
{
    fs::path folder;
    std::string level;
    // 40:27:000000:171 gives 40/40 27/40 27 000000/40 27 000000 171.
    for (const auto& part : Split(sample.number, ':')) {
        level += (level.empty() ? "" : " ") + part;
        folder /= level;
    }
    return folder;
}

std::string StoredStem(const Sample& sample)
{
    std::string number = sample.number;
    for (auto& c : number)
        if (c == ':')
            c = ' ';
    // 2012-07-23 becomes 23-07-2012; at() throws when a part is absent.
    const auto date = Split(sample.date, '-');
    return number + " " + date.at(2) + "-" + date.at(1) + "-" + date.at(0);
}

fs::path FileSample(const Sample& sample, const fs::path& base)
{
    const auto folder = base / StoredFolder(sample);
    fs::create_directories(folder);
    const auto document = folder / (StoredStem(sample) + ".xml");
    fs::copy_file(SamplesFolder() / sample.file, document, fs::copy_options::overwrite_existing);
    WriteSampleArchive(sample, folder / (StoredStem(sample) + ".zip"));
    return document;
}

} // namespace clitest
