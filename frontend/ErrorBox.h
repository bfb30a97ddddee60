#pragma once
// The general error box: what any command that fails shows.

#include <QString>

#include <exception>

class IDialogs;

namespace landex::frontend {

// The message with a full stop added when its last character is coded above the full stop.
QString ErrorBoxText(const QString& message);
void ShowErrorBox(IDialogs& dialogs, const std::exception& error);

} // namespace landex::frontend
