#pragma once
// The load page's log and progress bar while a run goes: lines and progress are gathered and shown at most
// every ShowInterval, a batch of rows added at once and each row's height worked out once, so that the
// window keeps up with the run however long the log grows.

#include <QListWidget>
#include <QObject>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTimer>

#include <functional>
#include <vector>

// Word-wrapped rows keep the height worked out for them at a width: a layout of the whole list then asks
// nothing of the text again.
class TLogRowHeights final : public QStyledItemDelegate
{
public:
    explicit TLogRowHeights(QListWidget& log);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable std::vector<QSize> FSizes;
    mutable int FWidth = -1;
};

class TLogFeed final : public QObject
{
public:
    static constexpr int ShowInterval = 75; // milliseconds

    explicit TLogFeed(QListWidget& log);

    // Shown at the next tick, or at once when batched is false.
    void AddLine(const QString& line, bool batched);
    // Only the last progress given before a tick is shown.
    void SetProgress(std::function<void()> show);
    // Shows what is gathered now.
    void Flush();

private:
    QListWidget& FLog;
    QStringList FPending;
    std::function<void()> FProgress;
    QTimer FTimer;

    void Arm();
};
