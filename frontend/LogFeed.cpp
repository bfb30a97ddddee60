/*
 * Gathers log lines and the latest progress callback for a list widget. A single-shot timer, or an
 * unbatched line, puts both on screen together. The delegate keeps measured row sizes, and the
 * model's signals cut or empty that cache as rows change.
 */
#include "frontend/LogFeed.h"

TLogRowHeights::TLogRowHeights(QListWidget& log) : QStyledItemDelegate(&log)
{
    const auto forget = [this] {
        FSizes.clear();
        FWidth = -1;
    };
    connect(log.model(), &QAbstractItemModel::modelReset, this, forget);
    connect(log.model(), &QAbstractItemModel::rowsRemoved, this, forget);
    connect(log.model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
        // Rows are appended; one put before others shifts them, so their heights are worked out again.
        if (static_cast<size_t>(first) < FSizes.size())
            FSizes.resize(static_cast<size_t>(first));
    });
    connect(log.model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex&) {
                if (static_cast<size_t>(topLeft.row()) < FSizes.size())
                    FSizes.resize(static_cast<size_t>(topLeft.row()));
            });
}

QSize TLogRowHeights::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Sizes hold for one width only.
    if (option.rect.width() != FWidth) {
        FSizes.clear();
        FWidth = option.rect.width();
    }
    const auto row = static_cast<size_t>(index.row());
    if (row < FSizes.size() && FSizes[row].isValid())
        return FSizes[row];
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Asked for row 5 first, the empty cache grows to six entries; the invalid sizes of rows 0 to
    // 4 mark them as unmeasured.
    if (row >= FSizes.size())
        FSizes.resize(row + 1);
    FSizes[row] = size;
    return size;
}

TLogFeed::TLogFeed(QListWidget& log) : QObject(&log), FLog(log)
{
    FLog.setItemDelegate(new TLogRowHeights(FLog));
    FTimer.setSingleShot(true);
    FTimer.setInterval(ShowInterval);
    connect(&FTimer, &QTimer::timeout, this, &TLogFeed::Flush);
}

void TLogFeed::AddLine(const QString& line, bool batched)
{
    FPending << line;
    if (batched)
        Arm();
    else
        Flush();
}

void TLogFeed::SetProgress(std::function<void()> show)
{
    // Replaces a callback still waiting, which then never runs.
    FProgress = std::move(show);
    Arm();
}

void TLogFeed::Flush()
{
    FTimer.stop();
    if (!FPending.isEmpty()) {
        FLog.addItems(FPending);
        FPending.clear();
        FLog.scrollToBottom();
    }
    // Taken out before the call, so new progress set by the callback itself is kept for the next
    // flush.
    if (const auto show = std::exchange(FProgress, nullptr))
        show();
}

void TLogFeed::Arm()
{
    // Restarting a running timer would put the display off for as long as lines keep coming.
    if (!FTimer.isActive())
        FTimer.start();
}
