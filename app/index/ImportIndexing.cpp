#include "app/index/ImportIndexing.h"

#include "app/index/BaseIndex.h"
#include "app/index/Journal.h"
#include "app/signature/Description.h"
#include "platform/Text.h"

namespace landex::app::index {

ImportIndexing::ImportIndexing(const std::u16string& programFolder, const std::u16string& base,
                               std::function<void(const std::u16string&)> warn)
    : base_(base), warn_(std::move(warn))
{
    try {
        index_ = OpenBaseIndex(programFolder, base);
    } catch (const std::exception& error) {
        Warn(error);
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
