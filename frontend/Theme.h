#pragma once
// The program's look: a dark blue theme of our own in place of the "Cobalt XEMedia" style.

class QApplication;

// Applied before the main window is created, so every control is made with it.
void ApplyTheme(QApplication& application);
