/*
 * Puts the application's questions and messages on screen as modal Qt boxes and runs the file and
 * print dialogs that callers have set up. Each call but OpenAddress blocks until the person
 * answers, and a dismissed dialog comes back as an empty list or false.
 */
#include "frontend/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>

namespace {

QMessageBox::Icon IconOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Information:
        return QMessageBox::Information;
    case TMessageKind::Warning:
        return QMessageBox::Warning;
    case TMessageKind::Error:
        break;
    }
    // Error leaves the switch by its break, so it and a value outside the enum both get the
    // critical icon.
    return QMessageBox::Critical;
}

} // namespace

void TQtDialogs::ShowMessage(TMessageKind kind, const QString& text)
{
    QMessageBox box(IconOf(kind), QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool TQtDialogs::Ask(const QString& text)
{
    // Closing the box without choosing counts as No.
    return QMessageBox::question(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), text) ==
           QMessageBox::Yes;
}

QStringList TQtDialogs::RunFileDialog(QFileDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

bool TQtDialogs::RunPrintDialog(QPrintDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

void TQtDialogs::OpenAddress(const QUrl& address)
{
    QDesktopServices::openUrl(address);
}
