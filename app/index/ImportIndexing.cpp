#include "app/index/ImportIndexing.h"

#include "app/index/BaseIndex.h"
#include "app/index/Journal.h"
#include "app/signature/Description.h"
#include "platform/Text.h"

#include <filesystem>

namespace landex::app::index {

ImportIndexing::ImportIndexing(const std::u16string& programFolder, const std::u16string& base,
                               std::function<void(const std::u16string&)> warn)
    : programFolder_(programFolder), base_(base), warn_(std::move(warn))
{
}

void ImportIndexing::OpenIndex()
{
    opened_ = true;
    // A user who never searched the content has no index: it is made by the first search, from the tree and
    // the journal, so an import neither makes one nor pays for loading SQLite.
    try {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(platform::ToUtf8(DefaultIndexFile(base_))), error))
            return;
        index_ = OpenBaseIndex(programFolder_, base_);
    } catch (const std::exception& failure) {
        Warn(failure);
    }
}

ImportIndexing::~ImportIndexing() = default;

void ImportIndexing::Warn(const std::exception& error)
{
    if (warned_ || !warn_)
        return;
    warned_ = true;
    warn_(platform::FromUtf8(error.what()));
}

void ImportIndexing::ArchiveDone(const ArchiveResult& archive)
{
    std::vector<std::u16string> documents;
    std::vector<std::u16string> verdicts;
    bool checked = true;
    for (const auto& document : archive.documents) {
        documents.push_back(document.path);
        if (document.signature)
            verdicts.push_back(signature::OutcomeText(*document.signature));
        else
            checked = false;
    }
    if (documents.empty())
        return;
    if (!checked)
        verdicts.clear();
    if (!opened_)
        OpenIndex();
    try {
        if (index_) {
            index_->Stored(documents, verdicts);
            return;
        }
        // Without an index of its own the importer still tells the others what it stored.
        std::vector<std::string> relative;
        std::u16string base = base_;
        if (!base.ends_with(u'/'))
            base += u'/';
        for (const auto& path : documents)
            if (path.starts_with(base))
                relative.push_back(platform::ToUtf8(std::u16string_view(path).substr(base.size())));
        AppendToJournal(base_, ImporterId(), relative);
    } catch (const std::exception& error) {
        Warn(error);
    }
}

} // namespace landex::app::index
