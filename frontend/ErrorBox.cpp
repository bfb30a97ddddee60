/*
 * Turns a caught exception into an error message shown through the dialogs.
 */
#include "frontend/ErrorBox.h"

#include "app/Messages.h"
#include "frontend/Dialogs.h"

namespace landex::frontend {

QString ErrorBoxText(const QString& message)
{
    // "Failed" becomes "Failed."; a message ending in "." stays unchanged.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorBox(IDialogs& dialogs, const std::exception& error)
{
    dialogs.ShowMessage(TMessageKind::Error, ErrorBoxText(QString::fromStdU16String(app::MessageOf(error))));
}

} // namespace landex::frontend
