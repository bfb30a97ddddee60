#pragma once
// Keeps the importing user's content index in step with an import: each archive's stored documents go into
// the base's journal, for every other user's index, and into this user's index (when there is one) as the
// archive is done. The index is opened with the first archive that stored something.

#include "app/ImportBatch.h"
#include "app/index/ContentIndex.h"

#include <functional>
#include <memory>
#include <string>

namespace landex::app::index {

class ImportIndexing
{
public:
    // warn is told, once, why the index could not be kept up to date; the import itself never fails for it.
    ImportIndexing(const std::u16string& programFolder, const std::u16string& base,
                   std::function<void(const std::u16string&)> warn);
    ~ImportIndexing();
    ImportIndexing(const ImportIndexing&) = delete;
    ImportIndexing& operator=(const ImportIndexing&) = delete;

    void ArchiveDone(const ArchiveResult& archive);

private:
    void OpenIndex();
    void Warn(const std::exception& error);

    std::u16string programFolder_;
    std::u16string base_;
    std::function<void(const std::u16string&)> warn_;
    std::unique_ptr<ContentIndex> index_;
    bool opened_ = false;
    bool warned_ = false;
};

} // namespace landex::app::index
