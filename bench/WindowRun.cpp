// LandexView doing one command as its user does it, offscreen, ending when the command has ended:
//   landex_bench_window_run PROGRAM_FOLDER import ARCHIVE_FOLDER   the load page's folder import
//   landex_bench_window_run PROGRAM_FOLDER search MASK             the search page filled with what MASK finds
// Exit status 1 when the import failed an archive or the search list stayed empty.
#include "frontend/Dialogs.h"
#include "frontend/KPT.h"
#include "frontend/LandexApplication.h"
#include "platform/Text.h"

#include <QTimer>

#include <cstdio>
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
    if (argc < 4 || (std::strcmp(argv[2], "import") != 0 && std::strcmp(argv[2], "search") != 0)) {
        std::fputs("usage: landex_bench_window_run PROGRAM_FOLDER import FOLDER | search MASK\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool import = std::strcmp(argv[2], "import") == 0;
    TAnsweringDialogs dialogs(QString::fromUtf8(argv[3]));
    TLandexApplication application(argc, argv, dialogs);
    TForm1 Form1(dialogs, platform::FromUtf8(argv[1]));
    Form1.show();
    int status = 0;
    QTimer::singleShot(0, &Form1, [&] {
        if (import) {
            Form1.btnLoadFolder->click();
            Form1.WaitForWork();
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
