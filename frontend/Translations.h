#pragma once
// Qt's own Russian texts for the standard dialogs and buttons.

class QCoreApplication;

// False when the translation files are not installed: the standard dialogs then speak English.
bool LoadQtTranslations(QCoreApplication& application);
