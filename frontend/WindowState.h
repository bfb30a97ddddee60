#pragma once
// What the window remembers between runs: its size and place, the splitters, the last page.

#include <QList>

class QSplitter;
class QTabWidget;
class QWidget;

void RestoreWindowState(QWidget& window, QTabWidget& pages, const QList<QSplitter*>& splitters);
void SaveWindowState(const QWidget& window, const QTabWidget& pages, const QList<QSplitter*>& splitters);
