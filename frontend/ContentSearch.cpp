// The search page's «Поиск по содержанию» and its command.
#include "frontend/ContentSearch.h"

#include "app/SearchList.h"
#include "app/index/BaseIndex.h"
#include "app/index/ContentMasks.h"
#include "frontend/CheckListView.h"
#include "frontend/IndexWalk.h"
#include "frontend/KPT.h"
#include "frontend/RowDetails.h"
#include "frontend/Rows.h"
#include "frontend/Texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace landex::frontend;
namespace contentindex = landex::app::index;

namespace {

struct TFieldChoice
{
    const char16_t* Text;
    contentindex::Field Field;
};

// In the order the combo box lists them; the first is the default.
constexpr TFieldChoice FieldChoices[] = {
    {ContentFieldAnyText, contentindex::Field::Any},           {ContentFieldAddressText, contentindex::Field::Address},
    {ContentFieldHolderText, contentindex::Field::Holder},     {ContentFieldUseText, contentindex::Field::Use},
    {ContentFieldCategoryText, contentindex::Field::Category}, {ContentFieldNumberText, contentindex::Field::Number}};

} // namespace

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
    cmbContentField = new QComboBox(this);
    cmbContentField->setObjectName(QStringLiteral("cmbContentField"));
    for (const auto& choice : FieldChoices)
        cmbContentField->addItem(QString::fromUtf16(choice.Text));
    btnContentSearch = new QPushButton(QString::fromUtf16(ContentSearchButtonText), this);
    btnContentSearch->setObjectName(QStringLiteral("btnContentSearch"));
    layout->addWidget(label);
    layout->addWidget(EdtContent, 1);
    layout->addWidget(cmbContentField);
    layout->addWidget(btnContentSearch);
    connect(EdtContent, &QLineEdit::returnPressed, this, &TContentSearch::searchRequested);
    connect(btnContentSearch, &QPushButton::clicked, this, &TContentSearch::searchRequested);
}

QString TContentSearch::Words() const
{
    return EdtContent->text();
}

contentindex::Field TContentSearch::SearchField() const
{
    const int chosen = cmbContentField->currentIndex();
    return chosen < 0 ? contentindex::Field::Any : FieldChoices[chosen].Field;
}

// The rows of the documents found, newest first, as entries of the masks' result: a mask of a stored name
// also lists the later copies of that name, which are left out unless found themselves.
void TForm1::ShowContentHits(landex::app::ListSource found, const std::vector<std::u16string>& documents)
{
    ClearSearchList();
    FMaskSource = std::move(found);
    FMaskRows->Append(RowsOfDocuments(FMaskSource.Entries, documents));
    if (FMaskRows->rowCount() == 0)
        CheckSearchMask->SetEmptyText(QString::fromUtf16(NothingFoundRowsText));
    RequestRowDetails(*FMaskRows, FMaskSource.Entries, FProgramFolder, Engine().GetDirectory().ToU16());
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
    StartIndexWalk();
    RunJob([this, query = contentindex::Query{FContentSearch->SearchField(), words}](IDataBase& engine,
                                                                                     const TWorker::TJob& job) {
        const auto base = engine.GetDirectory().ToU16();
        const auto contentIndex = contentindex::OpenBaseIndex(FProgramFolder, base);
        if (contentIndex->NeedsWalk())
            job.Post([this] { MemoSearchMask->setPlainText(QString::fromUtf16(ContentIndexingText)); });
        // The window's own reading of the base is waited for rather than made a second time beside it.
        if (!FIndexWalk->Wait(job.CancelFlag()) || contentIndex->Refresh(&job.CancelFlag()).cancelled)
            return;
        const auto hits = contentIndex->Search(query);
        const auto masks = contentindex::MasksOf(hits, base);
        auto found = masks.empty() ? landex::app::ListSource{landex::app::SearchKind::Mask, {}, {}}
                                   : landex::app::Search(engine, landex::app::SearchKind::Mask, masks);
        std::vector<std::u16string> documents;
        documents.reserve(hits.size());
        for (const auto& hit : hits)
            documents.push_back(hit.row.path);
        job.Post([this, found = std::move(found), documents = std::move(documents)]() mutable {
            MemoSearchMask->clear();
            if (found.Entries.empty()) {
                ClearSearchList();
                CheckSearchMask->SetEmptyText(QString::fromUtf16(NothingFoundRowsText));
                MemoSearchMask->setPlainText(QString::fromUtf16(NothingFoundText));
                return;
            }
            ShowContentHits(std::move(found), documents);
        });
    });
}
