#pragma once
// The general error box: what any command that fails shows.

#include <QString>

#include <exception>

class IDialogs;

// The message with a full stop added when its last character is coded above the full stop.
QString ErrorBoxText(const QString& message);
// The message of an exception: the engine's own text for platform::Exception, what() as UTF-8 otherwise.
QString MessageOf(const std::exception& error);
void ShowErrorBox(IDialogs& dialogs, const std::exception& error);
