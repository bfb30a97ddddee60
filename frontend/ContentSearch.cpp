// The search page's «Поиск по содержанию» and its command.
#include "frontend/ContentSearch.h"

#include "app/SearchList.h"
#include "app/index/BaseIndex.h"
#include "app/index/ContentMasks.h"
#include "frontend/CheckListView.h"
#include "frontend/KPT.h"
#include "frontend/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace landex::frontend;
namespace contentindex = landex::app::index;

TContentSearch::TContentSearch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlContentSearch"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromUtf16(ContentSearchText), this);
    EdtContent = new QLineEdit(this);
    EdtContent->setObjectName(QStringLiteral("EdtContent"));
    EdtContent->setPlaceholderText(QString::fromUtf16(ContentSearchHintText));
    EdtContent->setToolTip(QString::fromUtf16(ContentSearchHintText));
    EdtContent->setClearButtonEnabled(true);
    label->setBuddy(EdtContent);
    btnContentSearch = new QPushButton(QString::fromUtf16(ContentSearchButtonText), this);
    btnContentSearch->setObjectName(QStringLiteral("btnContentSearch"));
    layout->addWidget(label);
    layout->addWidget(EdtContent, 1);
    layout->addWidget(btnContentSearch);
    connect(EdtContent, &QLineEdit::returnPressed, this, &TContentSearch::searchRequested);
    connect(btnContentSearch, &QPushButton::clicked, this, &TContentSearch::searchRequested);
}

QString TContentSearch::Words() const
{
    return EdtContent->text();
}

void TContentSearch::SetEnabled(bool enabled)
{
    btnContentSearch->setEnabled(enabled);
}

// Above the search page's masks.
void TForm1::CreateContentSearch()
{
    FContentSearch = new TContentSearch(TbMask);
    layTbMask->insertWidget(0, FContentSearch);
    connect(FContentSearch, &TContentSearch::searchRequested, this, Command(&TForm1::ContentSearchExecute));
}

// The documents whose content holds the words, newest first, as rows of the search list: the user's index of
// the base is brought up to date on the worker (the first time by reading the whole base), then the list is
// filled through the mask search of exactly those documents, so its commands take the rows as any others.
void TForm1::ContentSearchExecute()
{
    const auto words = contentindex::WordsOf(FContentSearch->Words().toStdU16String());
    if (words.empty())
        return;
    MemoSearchMask->clear();
    ClearSearchList();
    RunJob([this, words](IDataBase& engine, const TWorker::TJob& job) {
        const auto base = engine.GetDirectory().ToU16();
        const auto contentIndex = contentindex::OpenBaseIndex(FProgramFolder, base);
        if (contentIndex->NeedsWalk())
            job.Post([this] { MemoSearchMask->setPlainText(QString::fromUtf16(ContentIndexingText)); });
        if (contentIndex->Refresh(&job.CancelFlag()).cancelled)
            return;
        const auto masks = contentindex::MasksOf(contentIndex->Search({contentindex::Field::Any, words}), base);
        auto found = masks.empty() ? landex::app::ListSource{landex::app::SearchKind::Mask, {}, {}}
                                   : landex::app::Search(engine, landex::app::SearchKind::Mask, masks);
        job.Post([this, found = std::move(found)]() mutable {
            MemoSearchMask->clear();
            if (found.Entries.empty()) {
                ClearSearchList();
                CheckSearchMask->SetEmptyText(QString::fromUtf16(NothingFoundRowsText));
                MemoSearchMask->setPlainText(QString::fromUtf16(NothingFoundText));
                return;
            }
            ShowFoundMasks(std::move(found), false);
        });
    });
}
