#pragma once
// A register of chosen stored documents: each read into its content model, its signature checked, its rows
// written into one CSV or XLSX file, with progress and a cancel flag between documents.

#include "app/content/RegisterTable.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace landex::signature {
class TrustStore;
}

namespace landex::app::content {

enum class RegisterFormat
{
    Csv,
    Xlsx,
};

// The format a file's extension names (.csv, .xlsx in any letter case); none for another.
std::optional<RegisterFormat> RegisterFormatOf(const std::u16string& file);

struct RegisterOptions
{
    RegisterFormat format = RegisterFormat::Csv;
    TableOptions table;
};

struct RegisterCallbacks
{
    // Before each document: how many are done, of how many, and the one in hand.
    std::function<void(size_t done, size_t total, const std::u16string& document)> progress;
    // Set from any thread; the register stops before the next document and writes nothing.
    const std::atomic<bool>* cancel = nullptr;
};

struct RegisterResult
{
    size_t documents = 0;
    size_t rows = 0;
    // Documents that could not be read; each has its row with the reason.
    size_t unreadable = 0;
    // The workbook's cells ("Q12") whose texts were longer than a cell holds and were cut.
    std::vector<std::string> cutCells;
    bool cancelled = false;
};

// The register of the documents (stored .xml files), read with the content stylesheet and checked against
// trust, written to file in one step. Raises platform::Exception with RegisterNoDocumentText for no documents
// and with RegisterWriteFailedText when the file cannot be written.
RegisterResult MakeRegister(const std::vector<std::u16string>& documents, const std::u16string& file,
                            const RegisterOptions& options, const std::u16string& stylesheet,
                            const signature::TrustStore& trust, const RegisterCallbacks& callbacks = {});

// "Реестр записан: <file>, документов: N, строк: M." and the unreadable count, or RegisterCancelledText.
std::u16string RegisterSummary(const RegisterResult& result, const std::u16string& file);

// The warning that names the cells whose texts were cut (the first few of them), or nothing when none was.
std::u16string RegisterCutText(const RegisterResult& result);

} // namespace landex::app::content
