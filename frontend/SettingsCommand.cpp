// «Настройки…»: the settings dialog over the window, and what its «OK» writes to the settings file the
// programs read. A new base folder rebinds the engine as «Папка базы…» does.
#include "frontend/KPT.h"

#include "app/SettingsChange.h"
#include "app/history/Stale.h"
#include "frontend/SettingsDialog.h"
#include "frontend/Texts.h"
#include "platform/IniFile.h"
#include "platform/SettingsLocation.h"

#include <QPushButton>

using namespace landex::frontend;

void TForm1::CreateSettingsButton()
{
    btnSettings = new QPushButton(QString::fromUtf16(SettingsButtonText), pnlStatus);
    btnSettings->setObjectName(QStringLiteral("btnSettings"));
    layStatus->insertWidget(layStatus->indexOf(btnBaseFolder) + 1, btnSettings);
    connect(btnSettings, &QPushButton::clicked, this, Command(&TForm1::btnSettingsClick));
}

// Window-modal: the window waits while it is open, and nothing is written until «OK».
void TForm1::btnSettingsClick()
{
    const auto base = FDataBase ? FDataBase->GetDirectory().ToU16()
                                : platform::IniFile(platform::SettingsFile(FProgramFolder))
                                      .ReadString(platform::SettingsSection, platform::DirectorySetting);
    const TSettingsValues shown{QString::fromStdU16String(base), landex::app::RootEntries(FProgramFolder),
                                landex::app::history::StaleAfterDays(FProgramFolder)};
    auto* dialog = new TSettingsDialog(FDialogs, shown, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->OnApply = [this, before = shown.BaseFolder](const TSettingsValues& chosen) {
        // The roots first: a root that cannot be used stops the whole change.
        landex::app::WriteRootEntries(FProgramFolder, chosen.Roots);
        landex::app::WriteStaleAfterDays(FProgramFolder, chosen.StaleAfterDays);
        ForgetStaleAfterDays();
        if (!chosen.BaseFolder.isEmpty() && chosen.BaseFolder != before)
            ChangeBaseFolder(chosen.BaseFolder);
    };
    dialog->open();
}
