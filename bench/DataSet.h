#pragma once
// The data every scenario works on, made by the bench itself from a fixed seed: a base of documents in
// the cumulative-prefix layout, small document archives and one plan of a territory of about 100 MB.

#include <cstddef>
#include <string>

// Where the data of one scratch folder lies.
struct TBenchLayout
{
    explicit TBenchLayout(std::string root);

    std::string Root;
    std::string Base;            // the base of N documents
    std::string LookupFolder;    // the block folder holding LookupParcels parcel folders
    std::string Archives;        // ArchiveCount small document archives, NNNN.zip
    std::string TheirsImport;    // the shell script that files the archives with unzip, xsltproc and cp
    std::string PlanArchive;     // the zipped plan
    std::string PlanXml;         // the same plan unzipped, as a stored document lies in the base
    std::string CardStylesheet;  // the program's Card.xsl
    std::string ExportList;      // the files an export of the lookup folder copies, NUL-separated
    std::string Stylesheet;      // the program's Landex.xsl
    std::string SignedBase;      // SignedCount documents with their signatures, every tenth altered
    std::string TheirsVerify;    // the shell script that checks them with openssl cms, one call a document
    std::string RootCertificate; // the root the signatures lead to
    std::string HistoryBase;     // one block's plan of HistoryParcels parcels and two extracts of one of them
    std::string HistoryOld;      // the older of the two extracts
    std::string HistoryNew;      // the newer one: the parcel's area changed
    std::string GisBase;         // GisExtracts extracts of parcels with contours, each number and place its own
    std::string Work;            // scratch space of the scenarios
};

inline constexpr size_t LookupParcels = 10000;
inline constexpr size_t ArchiveCount = 1000;
inline constexpr size_t PlanBytes = 100u << 20;
// The rows of a plan's table the window's card view shows.
inline constexpr size_t CardViewRows = 300;
inline constexpr size_t SignedCount = 1000;
inline constexpr size_t HistoryParcels = 10000;
inline constexpr char HistoryNumber[] = "47:20:0835002:286";
inline constexpr size_t GisExtracts = 10000;
inline constexpr char LookupNumber[] = "36:20:0000001";
inline constexpr char LookupMunicipality[] = "36 20";

// Makes what is missing or was made for another document count; what is there already is kept.
void PrepareData(const TBenchLayout& layout, size_t documents);

// A program folder of its own for one base: copies of landex, the engine and the stylesheets, and a Landex.ini
// that names baseFolder as the base. The window is started on it too.
std::string ProgramFolder(const TBenchLayout& layout, const std::string& name, const std::string& baseFolder);
