#include "frontend/RowDetails.h"

#include "app/index/BaseIndex.h"
#include "app/index/IndexTexts.h"
#include "frontend/ResultModel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace contentindex = landex::app::index;

namespace {

// How many of a list's documents, from its top, are read when the index does not hold them: a long list's
// other rows get their details from the background walk, not from reading a whole base at once.
constexpr size_t ReadAtMost = 1000;

bool IsDocument(const std::u16string& entry)
{
    return QString::fromStdU16String(entry).endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
}

TRowDetails DetailsOf(const contentindex::DocumentRow& row)
{
    TRowDetails details;
    if (row.read) {
        details.Kind = QString::fromUtf16(contentindex::KindText(row.kind));
        details.Date = QString::fromStdString(row.date);
        details.Place = QString::fromStdString(row.place);
        details.Area = row.area;
    }
    details.Verdict = QString::fromStdString(row.verdict);
    return details;
}

} // namespace

void RequestRowDetails(TResultModel& rows, const TStringDynArray& entries, const std::u16string& programFolder,
                       const std::u16string& base)
{
    std::vector<std::u16string> documents;
    std::unordered_map<std::u16string, size_t> positions;
    for (size_t i = 0; i < entries.size(); ++i)
        if (IsDocument(entries[i])) {
            documents.push_back(entries[i]);
            positions.emplace(entries[i], i);
        }
    if (documents.empty())
        return;
    QPointer<TResultModel> target(&rows);
    QThreadPool::globalInstance()->start([target, generation = rows.Generation(), cancel = rows.DetailsCancel(),
                                          documents = std::move(documents), positions = std::move(positions),
                                          programFolder, base] {
        std::unordered_map<size_t, TRowDetails> details;
        try {
            const auto contentIndex = contentindex::OpenBaseIndex(programFolder, base, contentindex::Defaults::Leave);
            // Brought up to date from the journal only: the first walk of a base is the window's own, in the
            // background.
            if (!contentIndex->NeedsWalk())
                contentIndex->Refresh(cancel.get());
            // The listed documents the index does not hold yet are read now, the top of the list only; given
            // up when the list is filled anew or closed.
            const auto top = documents.begin() + static_cast<std::ptrdiff_t>(std::min(documents.size(), ReadAtMost));
            contentIndex->Add({documents.begin(), top}, cancel.get());
            if (*cancel)
                return;
            for (const auto& row : contentIndex->Rows(documents))
                if (const auto it = positions.find(row.path); it != positions.end())
                    details.emplace(it->second, DetailsOf(row));
        } catch (const std::exception&) {
            // Without an index the rows keep their names alone, as before there was one.
            return;
        }
        // Delivered through the application object, which outlives every list: the list is looked at only on
        // its own thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, generation, details = std::move(details)]() mutable {
                if (target)
                    target->SetDetails(generation, std::move(details));
            },
            Qt::QueuedConnection);
    });
}
