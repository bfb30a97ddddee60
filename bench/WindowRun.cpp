// LandexView doing one command as its user does it, ending when the command has ended (on the display of
// QT_QPA_PLATFORM and DISPLAY, offscreen when none is named):
//   landex_bench_window_run PROGRAM_FOLDER import ARCHIVE_FOLDER [N] the load page's folder import, N times in
//                                                                   one window (each one's seconds on stderr)
//   landex_bench_window_run PROGRAM_FOLDER search MASK             the search page filled with what MASK finds
// Exit status 1 when the import failed an archive or the search list stayed empty.
#include "frontend/Dialogs.h"
#include "frontend/KPT.h"
#include "frontend/LandexApplication.h"
#include "platform/Text.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Answers the folder dialog with the folder given; remembers whether an error was shown.
class TAnsweringDialogs final : public IDialogs
{
public:
    explicit TAnsweringDialogs(QString answer) : FAnswer(std::move(answer)) {}
    void ShowMessage(TMessageKind kind, const QString&) override { Failed = Failed || kind == TMessageKind::Error; }
    bool Ask(const QString&) override { return true; }
    QStringList RunFileDialog(QFileDialog&) override { return {FAnswer}; }
    bool RunPrintDialog(QPrintDialog&) override { return false; }
    void OpenAddress(const QUrl&) override {}

    bool Failed = false;

private:
    QString FAnswer;
};

} // namespace

int main(int argc, char** argv)
{
    const bool import = argc >= 4 && std::strcmp(argv[2], "import") == 0;
    if (argc < 4 || (!import && std::strcmp(argv[2], "search") != 0)) {
        std::fputs("usage: landex_bench_window_run PROGRAM_FOLDER import FOLDER | search MASK\n", stderr);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int times = import && argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    TAnsweringDialogs dialogs(QString::fromUtf8(argv[3]));
    TLandexApplication application(argc, argv, dialogs);
    TForm1 Form1(dialogs, platform::FromUtf8(argv[1]));
    Form1.show();
    int status = 0;
    QTimer::singleShot(0, &Form1, [&] {
        if (import) {
            for (int i = 0; i < times; ++i) {
                const auto start = std::chrono::steady_clock::now();
                Form1.btnLoadFolder->click();
                Form1.WaitForWork();
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                if (times > 1)
                    std::fprintf(stderr, "import %d: %.3f s\n", i + 1, took.count());
            }
            status = dialogs.Failed || Form1.lstLoad->count() == 0 ? 1 : 0;
        } else {
            Form1.PageControl1->setCurrentWidget(Form1.TbMask);
            Form1.MemoMask->setPlainText(QString::fromUtf8(argv[3]));
            Form1.spbtnSearch->click();
            status = Form1.CheckSearchMask->model()->rowCount() > 0 ? 0 : 1;
        }
        application.quit();
    });
    application.exec();
    return status;
}
