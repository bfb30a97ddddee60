/*
 * Generates the bench's test data on disk and sets up program folders to run on it. PrepareData
 * calls one maker per data set, and each maker takes its paths from TBenchLayout. A maker first
 * compares its stamp with the one in the set's marker file under Root, returns when they match,
 * and otherwise builds the data and writes the marker as its last step, so a marker stands for
 * finished data. Random choices come from generators with fixed seeds, so the same constants give
 * the same numbers and dates on each run. ProgramFolder keeps no marker and copies its files anew
 * on each call.
 */
#include "bench/DataSet.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned Seed = 20240601;
// Part of each maker's stamp: raising it makes all the data sets be built again. Raise it when the
// generated content changes, or folders made earlier are kept as they are.
constexpr int DataVersion = 1;
// With the block's own document this makes 100 documents a block; the last block may be cut short.
constexpr size_t ParcelsPerBlock = 99;
// MakeBase picks one with n % 4, so that divisor has to follow the number of entries.
constexpr const char* Districts[] = {"36", "50", "77", "78"};
constexpr int Municipalities = 25;
constexpr time_t FixedTime = 1700000000;

// The stylesheet's samples small enough for "small archives", with the number and date they carry.
struct TSample
{
    const char* file;
    // Must be spelled as in the sample's text, because MakeArchives finds it there by plain
    // search; its part count also decides whether the new number has three or four parts.
    const char* number;
    const char* date;
};
constexpr TSample SmallSamples[] = {
    {"kvzu_v07_MikePodshivalov-zu.xml", "77:01:0004044:3224", "2021-04-01"},
    {"kvzu_v07_gbezyuk-doc14347518.xml", "47:20:0835002:286", "2016-11-22"},
    {"kvoks_v03_MikePodshivalov-building.xml", "40:27:000000:171", "2021-11-29"},
    {"kpoks_v04_MikePodshivalov-room.xml", "40:27:040101:253", "2021-11-29"},
    {"kp_vidimus-v03_CodeInside-doc197264.xml", "40:11:000000:19", "2012-07-23"},
    {"kpt_v10_Niakr1s-21-02-010103.xml", "21:02:010103", "2018-02-08"},
};
constexpr char PlanSample[] = "kpt_v10_gbezyuk-doc14350111.xml";
// An extract of a parcel of that plan's block, the object whose history the bench compares.
constexpr char HistorySample[] = "kvzu_v07_gbezyuk-doc14347518.xml";
// The document the signature fixtures sign.
constexpr char SignedSample[] = "kpt_v10_Niakr1s-21-02-010103.xml";

// Appends the text of errno, so call it directly after the failing call, before another one can
// change errno.
void Fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail("cannot create " + path);
    // One write call has to take all the bytes; a shorter count is treated as a failure.
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // close stands first in the condition so that the descriptor is released even when the write
    // failed, and an error reported only at closing is still noticed.
    if (::close(fd) != 0 || !ok)
        Fail("cannot write " + path);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void MakeFolder(const std::string& path)
{
    // Makes one level only, so callers go from the top down. A folder that exists already is
    // accepted, since blocks share their district and municipality folders.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        Fail("cannot create " + path);
}

std::string Marker(const TBenchLayout& layout, const std::string& name)
{
    return layout.Root + "/" + name + ".done";
}

bool IsMade(const TBenchLayout& layout, const std::string& name, const std::string& stamp)
{
    std::ifstream in(Marker(layout, name));
    std::string text;
    std::getline(in, text);
    // A missing or empty marker fails the getline, so it counts as not made, just like a marker
    // with another stamp.
    return in && text == stamp;
}

void MarkMade(const TBenchLayout& layout, const std::string& name, const std::string& stamp)
{
    WriteBytes(Marker(layout, name), stamp + "\n");
}

std::string Digits(std::mt19937& rng, int count)
{
    std::string out;
    // Uses the generator's raw output: the standard fixes the mt19937 sequence but not how its
    // distributions draw from it, so this gives the same digits with any standard library.
    for (int i = 0; i < count; ++i)
        out += static_cast<char>('0' + rng() % 10);
    return out;
}

struct TDate
{
    int year, month, day;

    // The form used inside the documents, such as 2021-04-01.
    std::string Iso() const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        return text;
    }
    // The form used in file names, day first: 01-04-2021 for the same date.
    std::string Stored() const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d-%02d-%04d", day, month, year);
        return text;
    }
};

TDate RandomDate(std::mt19937& rng)
{
    // Years run from 2010 to 2023, and days stop at 28 so that the date exists in every month. The
    // braces guarantee evaluation from left to right, which keeps the order of the three draws
    // fixed.
    return {2010 + static_cast<int>(rng() % 14), 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28)};
}

std::vector<std::string> Parts(const std::string& number)
{
    // "47:20:0835002:286" gives four parts, a parcel; "36:20:0000001" gives three, a block. Other
    // functions here tell the two apart by that count.
    std::vector<std::string> parts;
    std::stringstream in(number);
    for (std::string part; std::getline(in, part, ':');)
        parts.push_back(part);
    return parts;
}

// The folder the engine files a number's documents in, relative to the base, ending in '/'.
std::string NumberFolder(const std::vector<std::string>& parts)
{
    // Each level repeats the ones above it: 36, 20, 0000001 gives "36/36 20/36 20 0000001/". The
    // closing slash lets callers append a file name directly.
    std::string folder, level;
    for (const auto& part : parts) {
        level += (level.empty() ? "" : " ") + part;
        folder += level + "/";
    }
    return folder;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : " ") + part;
    return out;
}

// Three stored files of one document, small like the base's own: the document, its info file, its archive.
class TBaseWriter
{
public:
    // Keeps only a reference to the stream, so the stream must outlive the writer.
    explicit TBaseWriter(std::ofstream& exportList) : FExportList(exportList) {}

    // Writes the three files under one stem, the number with spaces and the stored date, as in "36
    // 20 0000001 5 01-04-2021.xml". The folder must exist already and is passed without a closing
    // slash, unlike what NumberFolder returns. At least one part is required.
    void Document(const std::string& folder, const std::vector<std::string>& parts, const TDate& date,
                  bool listForExport)
    {
        const std::string number = Joined(parts);
        const std::string stem = folder + "/" + number + " " + date.Stored();
        std::string colons = parts[0];
        for (size_t i = 1; i < parts.size(); ++i)
            colons += ":" + parts[i];
        // Four parts mean a parcel, written as KVZU with a KV info entry; otherwise it is a block,
        // with KPT for both.
        const bool parcel = parts.size() == 4;
        const char* kind = parcel ? "KV" : "KPT";
        WriteBytes(stem + ".xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" +
                                      std::string(parcel ? "KVZU" : "KPT") + "><Object CadastralNumber=\"" + colons +
                                      "\" Date=\"" + date.Iso() + "\"/>" + FPadding + "</" + (parcel ? "KVZU" : "KPT") +
                                      ">\n");
        WriteBytes(stem + ".inf", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Landex><" + std::string(kind) +
                                      "docs><" + kind + " Name=\"" + colons + "\" Date=\"" + date.Iso() + "\"/></" +
                                      kind + "docs></Landex>\n");
        WriteBytes(stem + ".zip", FArchive);
        // Only the document and its archive go on the list, not the info file. NUL ends each path,
        // so the spaces in the names need no quoting.
        if (listForExport) {
            FExportList << stem << ".xml" << '\0';
            FExportList << stem << ".zip" << '\0';
        }
    }

private:
    std::ofstream& FExportList;
    const std::string FPadding = "<Notes>" + std::string(900, 'x') + "</Notes>";
    // Filler under a .zip name: these archives can be copied and counted, but not unpacked.
    const std::string FArchive = std::string(600, 'z');
};

// Builds the lookup block first and then fills up with random blocks until exactly the requested
// number of documents has been written.
void MakeBase(const TBenchLayout& layout, size_t documents)
{
    const std::string stamp = "documents=" + std::to_string(documents) + " version=" + std::to_string(DataVersion);
    if (IsMade(layout, "base", stamp))
        return;
    std::cerr << "Preparing a base of " << documents << " documents in " << layout.Base << " ...\n";
    // The marker goes before the data: if the rebuild is interrupted, no old stamp is left to
    // vouch for a half-made base.
    fs::remove(Marker(layout, "base"));
    fs::remove_all(layout.Base);
    MakeFolder(layout.Base);
    std::mt19937 rng(Seed);
    std::ofstream exportList(layout.ExportList, std::ios::binary | std::ios::trunc);
    TBaseWriter writer(exportList);

    // The lookup block: one block document and LookupParcels parcel folders of one document each.
    const std::vector<std::string> block = Parts(LookupNumber);
    std::string folder = layout.Base;
    // MakeFolder makes a single level, so the path grows step by step: "36", then "36 20", then
    // "36 20 0000001".
    for (const auto& level : {block[0], block[0] + " " + block[1], Joined(block)}) {
        folder += "/" + level;
        MakeFolder(folder);
    }
    writer.Document(folder, block, RandomDate(rng), true);
    size_t made = 1;
    // Parcels are numbered 1 to 10000 in order, so with the block's document made stands at 10001
    // afterwards. PrepareData asks for at least 11000, which leaves documents for the other
    // blocks.
    for (size_t parcel = 1; parcel <= LookupParcels && made < documents; ++parcel, ++made) {
        auto parts = block;
        parts.push_back(std::to_string(parcel));
        const std::string parcelFolder = folder + "/" + Joined(parts);
        MakeFolder(parcelFolder);
        writer.Document(parcelFolder, parts, RandomDate(rng), true);
    }

    // The rest: blocks of one block document and ParcelsPerBlock parcels each, spread over four districts
    // and 25 municipalities each.
    std::set<std::string> blocks;
    // n grows even when a block is skipped, so a rejected number moves on to the next district.
    for (size_t n = 0; made < documents; ++n) {
        const std::string district = Districts[n % 4];
        char municipality[8];
        // The municipality changes after each round of four districts: n = 0 to 3 give "01", n = 4
        // gives "02", and n = 100 starts again at "01".
        std::snprintf(municipality, sizeof municipality, "%02d", 1 + static_cast<int>((n / 4) % Municipalities));
        std::vector<std::string> parts{district, municipality, Digits(rng, 7)};
        // Skips a block drawn before, and also the lookup block itself, whose folder must hold
        // just the parcels made above.
        if (!blocks.insert(Joined(parts)).second || Joined(parts) == Joined(block))
            continue;
        std::string blockFolder = layout.Base;
        for (const auto& level : {parts[0], parts[0] + " " + parts[1], Joined(parts)}) {
            blockFolder += "/" + level;
            MakeFolder(blockFolder);
        }
        writer.Document(blockFolder, parts, RandomDate(rng), false);
        ++made;
        for (size_t parcel = 1; parcel <= ParcelsPerBlock && made < documents; ++parcel, ++made) {
            auto parcelParts = parts;
            parcelParts.push_back(std::to_string(1 + rng() % 9999));
            const std::string parcelFolder = blockFolder + "/" + Joined(parcelParts);
            MakeFolder(parcelFolder);
            writer.Document(parcelFolder, parcelParts, RandomDate(rng), false);
        }
    }
    exportList.close();
    // Checked after close, because buffered output may fail only when it is flushed.
    if (!exportList)
        Fail("cannot write " + layout.ExportList);
    MarkMade(layout, "base", stamp);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// One archive holding one item, with a fixed time so that the same data gives the same bytes.
void WriteArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& items)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + path);
    for (const auto& [itemName, bytes] : items) {
        void* copy = std::malloc(bytes.size());
        std::memcpy(copy, bytes.data(), bytes.size());
        // The last argument hands the buffer to libzip, which releases it with free; hence the
        // malloc copy instead of the string's own memory. The bytes are needed until zip_close,
        // which does the actual writing.
        zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
        const zip_int64_t index = source ? zip_file_add(archive, itemName.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), FixedTime, 0) != 0) {
            zip_discard(archive);
            throw std::runtime_error("cannot write " + path);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

// The single-item form of the function above, with the same buffer ownership and the same fixed
// time.
void WriteArchive(const std::string& path, const std::string& itemName, const std::string& bytes)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + path);
    void* copy = std::malloc(bytes.size());
    std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
    const zip_int64_t index = source ? zip_file_add(archive, itemName.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), FixedTime, 0) != 0 ||
        zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

std::string Quoted(const std::string& text)
{
    // Makes one shell word: inside single quotes only the quote itself is special, so each one
    // closes the word, adds an escaped quote and opens it again. it's becomes 'it'\''s'.
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Each sample's number and date replaced by new ones of the same shape, so every archive files elsewhere.
void MakeArchives(const TBenchLayout& layout)
{
    const std::string stamp =
        "archives=" + std::to_string(ArchiveCount) + " version=" + std::to_string(DataVersion) + " script=2";
    if (IsMade(layout, "archives", stamp))
        return;
    std::cerr << "Preparing " << ArchiveCount << " small archives in " << layout.Archives << " ...\n";
    fs::remove_all(layout.Archives);
    fs::create_directories(layout.Archives);
    std::vector<std::string> texts;
    for (const auto& sample : SmallSamples)
        texts.push_back(ReadBytes(std::string(LANDEX_SAMPLES_DIR) + "/" + sample.file));
    // A generator of its own, so the archives do not depend on how many values the base has drawn.
    std::mt19937 rng(Seed + 1);
    std::set<std::string> numbers;
    // As durable as ours: each stored file flushed (sync FILE...). xsltproc compiles the stylesheet per call
    // and writes one output a call, so it cannot be kept across archives.
    std::string script = "#!/bin/sh\n# Files each archive as the engine does, with the standard tools.\nset -e\n"
                         "base=$1 work=$2 xsl=$3\nmkdir -p \"$work\"\n"
                         "f() {\n    unzip -p \"$1\" > \"$work/d.xml\"\n"
                         "    xsltproc --nonet \"$xsl\" \"$work/d.xml\" > \"$work/d.inf\"\n    mkdir -p \"$base/$2\"\n"
                         "    cp \"$work/d.xml\" \"$base/$2$3.xml\"\n    cp \"$work/d.inf\" \"$base/$2$3.inf\"\n"
                         "    cp \"$1\" \"$base/$2$3.zip\"\n"
                         "    sync \"$base/$2$3.xml\" \"$base/$2$3.inf\" \"$base/$2$3.zip\"\n}\n";
    for (size_t i = 0; i < ArchiveCount; ++i) {
        const auto& sample = SmallSamples[i % std::size(SmallSamples)];
        const auto old = Parts(sample.number);
        std::vector<std::string> parts;
        // Draws again until the number is new. The third part keeps the length of the sample's,
        // seven digits for 0004044 and six for 010103, and a fourth part is added only if the
        // sample has one.
        do {
            parts = {std::to_string(10 + rng() % 90), Digits(rng, 2), Digits(rng, static_cast<int>(old[2].size()))};
            if (old.size() == 4)
                parts.push_back(std::to_string(1 + rng() % 9999));
        } while (!numbers.insert(Joined(parts)).second);
        std::string number = parts[0];
        for (size_t k = 1; k < parts.size(); ++k)
            number += ":" + parts[k];
        const TDate date = RandomDate(rng);
        std::string text = texts[i % std::size(SmallSamples)];
        // Replaces the number wherever it occurs, also as the beginning of a longer one, so parcel
        // numbers that start with a block's number move along with it.
        ReplaceAll(text, sample.number, number);
        ReplaceAll(text, sample.date, date.Iso());
        char name[16];
        std::snprintf(name, sizeof name, "%04zu.zip", i);
        const std::string archive = layout.Archives + "/" + name;
        WriteArchive(archive, sample.file, text);
        // The three arguments are the archive, the folder relative to the base and the file stem.
        // The script joins the last two without a separator and relies on the slash that
        // NumberFolder leaves at the end.
        script += "f " + Quoted(archive) + " " + Quoted(NumberFolder(parts)) + " " +
                  Quoted(Joined(parts) + " " + date.Stored()) + "\n";
    }
    // The script lies inside the archives folder, so it has to be written after that folder was
    // cleared and made again.
    WriteBytes(layout.TheirsImport, script);
    MarkMade(layout, "archives", stamp);
}

// The parcels of a real plan repeated until the document is about PlanBytes long; still well-formed.
void MakePlan(const TBenchLayout& layout)
{
    const std::string stamp =
        "plan=" + std::to_string(PlanBytes) + " version=" + std::to_string(DataVersion) + " unzipped=1";
    if (IsMade(layout, "plan", stamp))
        return;
    std::cerr << "Preparing a plan of about " << (PlanBytes >> 20) << " MB in " << layout.PlanArchive << " ...\n";
    const std::string sample = ReadBytes(std::string(LANDEX_SAMPLES_DIR) + "/" + PlanSample);
    // The space after the name matters: without it the search would stop at the enclosing Parcels
    // tag.
    const size_t first = sample.find("<Parcel ");
    const size_t end = sample.find("</Parcels>");
    if (first == std::string::npos || end == std::string::npos || end < first)
        throw std::runtime_error(std::string("no parcels in ") + PlanSample);
    // From the first parcel up to the closing tag of the list, so the piece can be repeated
    // without breaking the nesting.
    const std::string parcels = sample.substr(first, end - first);
    std::string plan = sample.substr(0, first);
    plan.reserve(PlanBytes + sample.size());
    // Adds a copy only if it and the closing part of the sample still fit, so the plan never
    // exceeds PlanBytes through a copy and falls short by less than one. The copies keep their
    // numbers, unlike those in ManyParcelPlan.
    while (plan.size() + parcels.size() + sample.size() - end <= PlanBytes)
        plan += parcels;
    plan += sample.substr(end);
    fs::create_directories(fs::path(layout.PlanArchive).parent_path());
    WriteArchive(layout.PlanArchive, "plan.xml", plan);
    // The same text as in the archive, so both files stand for one document.
    WriteBytes(layout.PlanXml, plan);
    MarkMade(layout, "plan", stamp);
}

// The signed sample filed SignedCount times in one block, its archive holding the document and its signature;
// every tenth stored document has one byte changed, so both sides must find it invalid.
void MakeSignedBase(const TBenchLayout& layout)
{
    const std::string stamp = "signed=" + std::to_string(SignedCount) + " version=" + std::to_string(DataVersion);
    if (IsMade(layout, "signed", stamp))
        return;
    std::cerr << "Preparing " << SignedCount << " signed documents in " << layout.SignedBase << " ...\n";
    fs::remove_all(layout.SignedBase);
    const std::string folder = layout.SignedBase + "/77/77 01/77 01 000001/";
    fs::create_directories(folder);
    const std::string document = ReadBytes(std::string(LANDEX_SAMPLES_DIR) + "/" + SignedSample);
    // Built once and then copied to each document. It lies next to the base, not in it, and the
    // path leads through the base folder, which therefore has to exist by now.
    const std::string archive = layout.SignedBase + "/../signed.zip";
    WriteArchive(archive, {{"doc.xml", document},
                           {"doc.xml.sig", ReadBytes(std::string(LANDEX_SIGNATURES_DIR) + "/gost256.der")}});
    // Only the base folder was removed above, so a certificate from an earlier run may still be
    // here and is overwritten.
    fs::copy_file(std::string(LANDEX_SIGNATURES_DIR) + "/gost-ca.pem", layout.RootCertificate,
                  fs::copy_options::overwrite_existing);
    for (size_t i = 0; i < SignedCount; ++i) {
        const std::string stem = folder + "77 01 000001 " + std::to_string(i + 1) + " 01-02-2020";
        std::string stored = document;
        // Hits i = 9, 19 and so on to 999, 100 of the 1000 documents. Flipping one bit keeps the
        // length, and the archive beside it still holds the unchanged document.
        if (i % 10 == 9)
            stored[stored.size() / 2] ^= 0x01;
        WriteBytes(stem + ".xml", stored);
        fs::copy_file(archive, stem + ".zip", fs::copy_options::overwrite_existing);
    }
    // Takes the signature from each archive but the content from the stored .xml, which is how a
    // changed document shows up as invalid.
    WriteBytes(layout.TheirsVerify,
               "#!/bin/sh\n# Checks each stored document's signature with openssl cms, one call a document.\n"
               "ca=$1 base=$2 work=$3\nmkdir -p \"$work\"\n"
               "find \"$base\" -name '*.xml' | while IFS= read -r xml; do\n"
               "    unzip -p \"${xml%.xml}.zip\" doc.xml.sig > \"$work/s.der\"\n"
               "    if openssl cms -verify -engine gost -binary -inform DER -in \"$work/s.der\" -content \"$xml\" "
               "-CAfile \"$ca\" -out /dev/null > /dev/null 2>&1; then\n"
               "        echo \"$xml valid\"\n    else\n        echo \"$xml invalid\"\n    fi\ndone\n");
    MarkMade(layout, "signed", stamp);
}

// The plan's parcels repeated until it lists HistoryParcels of them, the copies renumbered after the first
// (number 1000 * copy + n), so every parcel is an object of its own.
std::string ManyParcelPlan(const std::string& sample)
{
    const size_t first = sample.find("<Parcel ");
    const size_t end = sample.find("</Parcels>");
    if (first == std::string::npos || end == std::string::npos || end < first)
        throw std::runtime_error(std::string("no parcels in ") + PlanSample);
    const std::string parcels = sample.substr(first, end - first);
    // Counted by opening tags; at least one was found above, so the loop over the copies comes to
    // an end.
    size_t perCopy = 0;
    for (size_t at = parcels.find("<Parcel "); at != std::string::npos; at = parcels.find("<Parcel ", at + 1))
        ++perCopy;
    const std::string key = "<Parcel CadastralNumber=\"47:20:0835002:";
    std::string plan = sample.substr(0, first) + parcels;
    // The original counts as the first set, hence copy + 1. With 300 parcels a set the last copy
    // is 32, which makes 33 sets and 9900 parcels: the limit is not exceeded.
    for (size_t copy = 1; (copy + 1) * perCopy <= HistoryParcels; ++copy) {
        std::string renumbered = parcels;
        for (size_t at = renumbered.find(key); at != std::string::npos; at = renumbered.find(key, at + 1)) {
            const size_t digits = at + key.size();
            const size_t stop = renumbered.find('"', digits);
            const auto n = std::stoul(renumbered.substr(digits, stop - digits));
            // In copy 2 parcel 286 becomes 2286. The copies stay distinct as long as the sample's
            // own numbers are below 1000.
            renumbered.replace(digits, stop - digits, std::to_string(copy * 1000 + n));
        }
        plan += renumbered;
    }
    return plan + sample.substr(end);
}

// A base of one block: its plan (dated before the extracts) listing HistoryParcels parcels, and two extracts of
// one of them, the newer with another area, filed as the engine files them.
void MakeHistoryBase(const TBenchLayout& layout)
{
    const std::string stamp = "history=" + std::to_string(HistoryParcels) + " version=" + std::to_string(DataVersion);
    if (IsMade(layout, "history", stamp))
        return;
    std::cerr << "Preparing a plan of " << HistoryParcels << " parcels in " << layout.HistoryBase << " ...\n";
    fs::remove_all(layout.HistoryBase);
    const auto parts = Parts(HistoryNumber);
    const std::string block = layout.HistoryBase + "/" + NumberFolder({parts[0], parts[1], parts[2]});
    // The extracts' parcel folder lies inside the block's folder, so making it also makes the
    // place for the plan.
    fs::create_directories(fs::path(layout.HistoryOld).parent_path());
    std::string plan = ManyParcelPlan(ReadBytes(std::string(LANDEX_SAMPLES_DIR) + "/" + PlanSample));
    // The new date has to agree with the file name below. The surrounding brackets limit the
    // change to elements whose whole text is the date.
    ReplaceAll(plan, ">2016-11-22<", ">2015-06-01<");
    WriteBytes(block + "47 20 0835002 01-06-2015.xml", plan);
    const std::string extract = ReadBytes(std::string(LANDEX_SAMPLES_DIR) + "/" + HistorySample);
    WriteBytes(layout.HistoryOld, extract);
    std::string newer = extract;
    // This date is repeated in the name of HistoryNew, set in the TBenchLayout constructor; change
    // both together.
    ReplaceAll(newer, ">2016-11-22<", ">2024-05-01<");
    ReplaceAll(newer, "<Area><Area>90445</Area>", "<Area><Area>90500</Area>");
    // The texts are equal only if neither the date nor the area was found, and then there would be
    // no history to compare.
    if (newer == extract)
        throw std::runtime_error(std::string("nothing to change in ") + HistorySample);
    WriteBytes(layout.HistoryNew, newer);
    MarkMade(layout, "history", stamp);
}

// Each coordinate of the attributes `name="..."` moved by offset, written with the decimals it had.
std::string Shifted(const std::string& text, const std::string& name, double offset)
{
    // The leading space makes the attribute name match as a whole, so a longer name that merely
    // ends in X is left alone.
    const std::string key = " " + name + "=\"";
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, from)) {
        const size_t begin = at + key.size();
        const size_t end = text.find('"', begin);
        const std::string value = text.substr(begin, end - begin);
        const size_t point = value.find('.');
        // Counts the digits behind the point: "1250.75" has 2, so an offset of 2000 writes
        // "3250.75"; a value without a point stays whole.
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(value.size() - point - 1);
        char shifted[32];
        std::snprintf(shifted, sizeof shifted, "%.*f", decimals, std::stod(value) + offset);
        // Copies the untouched text up to and including the opening quote, then the new number.
        // The next round continues at the closing quote, so no value is shifted twice.
        out.append(text, from, begin - from).append(shifted);
        from = end;
    }
    return out.append(text, from);
}

// A base of GisExtracts extracts of one real parcel with contours, filed as the engine files them: each copy
// with a number of its own and its coordinates moved to a place of its own on a grid of 2 km cells.
void MakeGisBase(const TBenchLayout& layout)
{
    const std::string stamp = "gis=" + std::to_string(GisExtracts) + " version=" + std::to_string(DataVersion);
    if (IsMade(layout, "gis", stamp))
        return;
    std::cerr << "Preparing " << GisExtracts << " extracts with contours in " << layout.GisBase << " ...\n";
    fs::remove_all(layout.GisBase);
    const std::string extract = ReadBytes(std::string(LANDEX_SAMPLES_DIR) + "/" + HistorySample);
    const std::string number = HistoryNumber;
    // Without this number in the sample the replacement below would do nothing and all the copies
    // would carry the same one.
    if (extract.find(number) == std::string::npos)
        throw std::runtime_error(std::string("no ") + number + " in " + HistorySample);
    for (size_t i = 0; i < GisExtracts; ++i) {
        // 100 blocks of 100 parcels.
        const std::vector<std::string> parts{"47", "20", std::to_string(1000000 + i / 100),
                                             std::to_string(1 + i % 100)};
        std::string text = extract;
        ReplaceAll(text, number, parts[0] + ":" + parts[1] + ":" + parts[2] + ":" + parts[3]);
        // The block moves the parcel along X and its place in the block along Y. For i = 250 the
        // number is 47:20:1000002:51, and the shifts are 4000 and 100000.
        text = Shifted(Shifted(text, "X", 2000.0 * static_cast<double>(i / 100)), "Y",
                       2000.0 * static_cast<double>(i % 100));
        const std::string folder = layout.GisBase + "/" + NumberFolder(parts);
        fs::create_directories(folder);
        WriteBytes(folder + Joined(parts) + " 22-11-2016.xml", text);
    }
    MarkMade(layout, "gis", stamp);
}

} // namespace

// Members are initialised in the order they are declared, so Root and then each base folder are
// ready before the paths built on them; the parameter itself has been moved from. LookupFolder,
// HistoryOld and HistoryNew spell out the folders that NumberFolder gives for LookupNumber and
// HistoryNumber, so a change to those constants has to be repeated here.
TBenchLayout::TBenchLayout(std::string root)
    : Root(std::move(root)), Base(Root + "/base"), LookupFolder(Base + "/36/36 20/36 20 0000001"),
      Archives(Root + "/archives"), TheirsImport(Root + "/archives/theirs-import.sh"),
      PlanArchive(Root + "/plan/plan.zip"), PlanXml(Root + "/plan/plan.xml"),
      CardStylesheet(std::string(LANDEX_PROGRAM_DIR) + "/Card.xsl"), ExportList(Root + "/export-list"),
      Stylesheet(std::string(LANDEX_PROGRAM_DIR) + "/Landex.xsl"), SignedBase(Root + "/signed/base"),
      TheirsVerify(Root + "/signed/theirs-verify.sh"), RootCertificate(Root + "/signed/root.pem"),
      HistoryBase(Root + "/history/base"),
      HistoryOld(HistoryBase + "/47/47 20/47 20 0835002/47 20 0835002 286/47 20 0835002 286 22-11-2016.xml"),
      HistoryNew(HistoryBase + "/47/47 20/47 20 0835002/47 20 0835002 286/47 20 0835002 286 01-05-2024.xml"),
      GisBase(Root + "/gis/base"), Work(Root + "/work")
{
}

void PrepareData(const TBenchLayout& layout, size_t documents)
{
    // The lookup block alone takes 10001 documents; the margin makes sure that it is complete and
    // that other blocks surround it.
    if (documents < LookupParcels + 1000)
        throw std::runtime_error("the base needs at least " + std::to_string(LookupParcels + 1000) + " documents");
    // Comes before the makers, since the markers and the export list are written directly into
    // Root and writing a file does not create its folder.
    fs::create_directories(layout.Root);
    fs::create_directories(layout.Work);
    MakeBase(layout, documents);
    MakeArchives(layout);
    MakePlan(layout);
    MakeSignedBase(layout);
    MakeHistoryBase(layout);
    MakeGisBase(layout);
}

std::string ProgramFolder(const TBenchLayout& layout, const std::string& name, const std::string& baseFolder)
{
    const std::string folder = layout.Root + "/programs/" + name;
    fs::create_directories(folder);
    // The program files are named relative to this folder, which is why they are copied in below;
    // only Directory points elsewhere, to the base.
    WriteBytes(folder + "/Landex.ini",
               "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + baseFolder + "\n");
    for (const char* file : {"landex", "LandexStore.so", "LandexGdal.so", "LandexSqlite.so", "Landex.xsl", "Landex.xsd",
                             "Card.xsl", "CoordinateSystems.txt"})
        fs::copy_file(std::string(LANDEX_PROGRAM_DIR) + "/" + file, folder + "/" + file,
                      fs::copy_options::overwrite_existing);
    for (const char* data : {"dict", "content"})
        fs::copy(std::string(LANDEX_PROGRAM_DIR) + "/" + data, folder + "/" + data,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return folder;
}
