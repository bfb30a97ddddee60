#pragma once
// The real registry documents of tests/data/samples and what each must yield (expected.tsv), as
// archives to import and as documents already filed in a base.

#include "TestSupport.h"

#include <string>
#include <vector>

namespace clitest {

namespace fs = std::filesystem;

struct Sample
{
    std::string file;   // the document's file name among the samples
    std::string kind;   // KV, KPT, KP, or NONE for a document the base does not file
    std::string number; // cadastral number, parts joined by colons
    std::string date;   // yyyy-mm-dd
    std::string certificationDate;
    std::string certificationNumber;
};

fs::path SamplesFolder();
std::vector<Sample> AllSamples();
// The samples that the base files (kind other than NONE).
std::vector<Sample> FiledSamples();
const Sample& SampleByFile(const std::string& file);

// A ZIP archive holding the sample's document under its own name.
void WriteSampleArchive(const Sample& sample, const fs::path& archive);

// The stored document's folder below the base: one level per part of the number, cumulative.
fs::path StoredFolder(const Sample& sample);
// The stored stem: the number's parts joined by blanks, a blank, the date as dd-mm-yyyy.
std::string StoredStem(const Sample& sample);
// Files the sample into the base as the import stores it (document and archive; the document-info
// file is left for the engine to make). Returns the stored document's path.
fs::path FileSample(const Sample& sample, const fs::path& base);

} // namespace clitest
