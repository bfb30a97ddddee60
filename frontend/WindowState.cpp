#include "frontend/WindowState.h"

#include <QEvent>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>

#include <memory>

namespace {

QString SplitterKey(const QSplitter& splitter)
{
    return QStringLiteral("window/") + splitter.objectName();
}

const QString GeometryKey = QStringLiteral("window/geometry");
const QString PageKey = QStringLiteral("window/page");

// The program's own settings, not the engine's Landex.ini: an ini file in the user's config folder.
std::unique_ptr<QSettings> WindowSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("landex"),
                                       QStringLiteral("LandexView"));
}

// A splitter takes back its sizes when first shown: only then does it have its final size, and sizes
// restored earlier would be stretched with it.
class TSplitterRestorer final : public QObject
{
public:
    TSplitterRestorer(QSplitter& splitter, QByteArray state) : QObject(&splitter), FState(std::move(state))
    {
        splitter.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            static_cast<QSplitter*>(watched)->restoreState(FState);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QByteArray FState;
};

} // namespace

void RestoreWindowState(QWidget& window, QTabWidget& pages, const QList<QSplitter*>& splitters)
{
    const auto settings = WindowSettings();
    window.restoreGeometry(settings->value(GeometryKey).toByteArray());
    for (auto* splitter : splitters)
        if (const auto state = settings->value(SplitterKey(*splitter)).toByteArray(); !state.isEmpty())
            new TSplitterRestorer(*splitter, state);
    const int page = settings->value(PageKey, 0).toInt();
    if (page >= 0 && page < pages.count())
        pages.setCurrentIndex(page);
}

void SaveWindowState(const QWidget& window, const QTabWidget& pages, const QList<QSplitter*>& splitters)
{
    const auto settings = WindowSettings();
    settings->setValue(GeometryKey, window.saveGeometry());
    for (const auto* splitter : splitters)
        settings->setValue(SplitterKey(*splitter), splitter->saveState());
    settings->setValue(PageKey, pages.currentIndex());
    settings->sync();
}
