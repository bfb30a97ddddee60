#include "frontend/ErrorBox.h"

#include "frontend/Dialogs.h"
#include "platform/Exception.h"

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const platform::Exception*>(&error))
        return QString::fromStdU16String(own->Message());
    return QString::fromUtf8(error.what());
}

void ShowErrorBox(IDialogs& dialogs, const std::exception& error)
{
    dialogs.ShowMessage(TMessageKind::Error, ErrorBoxText(MessageOf(error)));
}
