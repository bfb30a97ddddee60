#pragma once
// main() of a window test program: the real application object (with its general error box reporting to
// the recorded dialogs) on Qt's offscreen platform with a fixed UTF-8 locale.

#include "RecordingDialogs.h"
#include "frontend/LandexApplication.h"

#include <QTest>

#define LANDEX_WINDOW_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                       \
        qputenv("LC_ALL", "C.UTF-8");                                                                                  \
        TLandexApplication application(argc, argv, RecordedDialogs());                                                 \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
