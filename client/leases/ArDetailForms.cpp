/*
 * Builds a form of grid, editor panel and add and delete buttons, and runs it over the rows of a
 * lease contract. Init works out the mode and gets CDS_ from the card; InitDetail then settles the
 * mode by the user's rights, binds DS and the grid, reads the rows by the contract's Main_ID and,
 * for a copied contract, fills them from the old one. CDS, the contract itself, is set in
 * InitDetail, so adding and copying rows need that call first. Subclasses supply dataset name,
 * columns and row contents through virtual hooks.
 */
#include "client/leases/ArDetailForms.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailFormHelpers.h"
#include "client/leases/CalcAPForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/LArCardForm.h"
#include "client/leases/_ArObjDoljaForm.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_ArObjFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ArSubjFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ArSumFrm);

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace ardetail;

} // namespace

// Without AGenerator the row keys come from a generator named like the table. FCurrentName keeps
// the caller's pointer, not a copy of the text, so that string has to outlive the form.
TArDetailForm::TArDetailForm(QWidget* AParent, const char* AName, const QString& ACaption, const char* ATable,
    const char* ACurrentName, const char* AGenerator)
    : TOrmelForm(AParent)
    , FTable(QString::fromLatin1(ATable))
    , FGenerator(QString::fromLatin1(AGenerator ? AGenerator : ATable))
    , FCurrentName(ACurrentName)
{
    setObjectName(QString::fromLatin1(AName));
    setWindowTitle(ACaption);
    DS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    root->addWidget(cxGrid, 1);
    EditPanel = new QWidget(this);
    EditPanel->setObjectName(QStringLiteral("EditPanel"));
    root->addWidget(EditPanel);
    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* bl = new QHBoxLayout(BtnPanel);
    bl->setContentsMargins(0, 0, 0, 0);
    AddBtn = AddButton(bl, BtnPanel, "AddBtn", QStringLiteral("Добавить"));
    DelBtn = AddButton(bl, BtnPanel, "DelBtn", QStringLiteral("Удалить"));
    bl->addStretch(1);
    root->addWidget(BtnPanel);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddRow(); });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    // the form is the current one of its kind while it lives; the one before comes back at its end
    if (FCurrentName && services::HasServices())
        services::Services().Windows().Register(QString::fromLatin1(FCurrentName), this);
}

TArDetailForm::~TArDetailForm()
{
    // the card may have made the form current under other names too (the land card's focus)
    if (services::HasServices())
        services::Services().Windows().UnregisterEverywhere(this);
    // DS was created without a parent, so the form deletes it itself. CDS_ is left alone because
    // the card created it.
    delete DS;
}

void TArDetailForm::FocusEditor(const QString& AName)
{
    if (auto* w = findChild<QWidget*>(AName); w && w->isEnabled())
        w->setFocus();
}

void TArDetailForm::RefreshCommands(const QString&)
{
    RefreshControls();
}

bool TArDetailForm::EditorReadOnly(const QString& AName) const
{
    // An unknown name, or a widget that is not a data editor, counts as read-only, so a caller
    // never takes a missing editor for an editable one.
    auto* e = dynamic_cast<ui::TOrmelDataEditor*>(findChild<QWidget*>(AName));
    return !e || e->ReadOnly();
}

void TArDetailForm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    auto* card = dynamic_cast<TArCardFrm*>(&ACard);
    if (!card)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы \"%1\"!").arg(AAlias));
    int mode = card->Mode();
    // a re-initialised copy works on the rows it copied; a locked card only shows them
    if (card->InReInit && mode == 4)
        mode = 2;
    // On a locked card the subjects and objects drop from editing to view; a form under another
    // alias keeps mode 2.
    if (mode == 2 && card->CardIsLocked()
        && (AAlias == QLatin1String("ArSubj") || AAlias == QLatin1String("ArObj") || AAlias == QLatin1String("ArObjFrom")))
        mode = 1;
    // a copy's rows are made once: the card going on as a new contract (4 becomes 3) keeps them
    const auto adding = [](int AMode) { return AMode == 3 || AMode == 4; };
    // FMode 4 with the card now in 3 gives mode 4 again, which equals FMode, so the test below
    // skips InitDetail and the copied rows are not read anew.
    if (adding(mode) && adding(FMode) && CardFrm == card && !card->InReInit)
        mode = FMode;
    // Created once per form: the alias and mode of the first call are the ones the card's dataset
    // is made with, and later calls reuse it.
    if (!CDS_)
        CDS_ = card->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(DataSetName())), AAlias,
            card, true, true, true, mode, false);
    if (card->InReInit || mode != FMode || CardFrm != card)
        InitDetail(*card, mode);
}

void TArDetailForm::InitDetail(TArCardFrm& ACard, int AMode)
{
    CardFrm = &ACard;
    CDS = ACard.CDS;
    const int reestr = ACard.OrmelProperties().Reestr();
    // Mode 7 is handled as view here. From this point the local mode may fall to 1, while AMode
    // keeps what was asked for.
    int mode = AMode == 7 ? 1 : AMode;
    bool perRecord = false;
    // Copying (4) is checked as adding (3), since it creates rows too. Without the right the form
    // still opens, in view mode.
    if (mode != 1 && !services::CheckUserRights(CDS, reestr, mode == 4 ? 3 : mode, FTable, -1, true, perRecord, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    OrmelProperties().SetReestr(reestr);
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    const Variant key = CDS->FieldByName(QStringLiteral("Main_ID")).Value();
    // Has to run before the open below, which already reads with the parameters set here.
    BeforeOpenRows();
    // a new contract has no rows yet: its own key reads none
    services::OpenDataSetWithParam(CDS_, key.IsEmptyOrNull() ? Variant(int32_t(0)) : key, QStringLiteral("Key_ID"), true);
    ApplyColumns(); // a reopened dataset has its fields anew
    // Tests the requested AMode, so the rows come along even when the rights lowered the form to
    // view. The IsEmpty test keeps a repeated call from copying them twice.
    if (AMode == 4 && ACard.OldCDSID != 0 && CopiedWithContract() && CDS_->IsEmpty())
        CopyRowsOf(ACard.OldCDSID);
    AfterOpen();
    RefreshControls();
}

void TArDetailForm::CopyRowsOf(int AOldKeyID)
{
    TOldRows old(DataSetName(), "Key_ID", AOldKeyID);
    if (!old.Ok())
        return;
    const Variant key = CDS->FieldByName(QStringLiteral("Main_ID")).Value();
    const Variant doc = CDS->FieldByName(QStringLiteral("ID")).Value();
    for (old->First(); !old->Eof(); old->Next()) {
        if (!CopyRowWanted(*old.get(), AOldKeyID))
            continue;
        // A key of 0 means none was issued: copying stops there, and the rows posted so far stay.
        const int id = services::GetGenValue(FGenerator, true);
        if (id == 0)
            break;
        CDS_->Append();
        // The old row's fields go in first and the new keys after them; in the opposite order the
        // copy could overwrite ID, Key_ID and Arenda_ID with the old contract's values.
        CopyDataFields(*old.get(), *CDS_);
        CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        Put(CDS_, "Key_ID", key);
        Put(CDS_, "Arenda_ID", doc);
        CopiedRowTaken();
        CDS_->Post();
        // Called after Post, so the new row already has its key when its dependent rows are copied
        // from the old row's ID.
        AfterCopyRow(IntOf(old.get(), "ID"));
    }
    CDS_->First();
}

bool TArDetailForm::OwnRow() const
{
    // The grid also shows rows of the main contract's other documents. With Main_ID 100 and the
    // card on agreement 105, rows with Arenda_ID 100 and 105 are both listed, but just those with
    // 105 count as own.
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty() && IntOf(CDS_, "Arenda_ID") == IntOf(CDS, "ID");
}

void TArDetailForm::RefreshControls()
{
    const bool edit = FMode == 2 || FMode == 3 || FMode == 4;
    AddBtn->setEnabled(edit);
    DelBtn->setEnabled(edit && OwnRow());
    // The search is recursive but limited to EditPanel, so editors a subclass places elsewhere
    // need their own handling.
    for (QWidget* w : EditPanel->findChildren<QWidget*>())
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(w))
            e->SetReadOnly(!edit);
}

bool TArDetailForm::AddRow()
{
    if (!CDS_ || !CDS_->Active())
        return false;
    // The key is fetched before the dataset is touched, so a failure leaves the rows and any
    // pending edit as they were.
    const int id = services::GetGenValue(FGenerator, true);
    if (id == 0)
        return false;
    // Finishes a pending edit so that BeforeAppend reads settled rows.
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    BeforeAppend();
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    Put(CDS_, "Key_ID", CDS->FieldByName(QStringLiteral("Main_ID")).Value());
    Put(CDS_, "Arenda_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
    // AddRow does not post after this, so unless FillNewRow does, the new row is still being
    // inserted when the method returns true.
    FillNewRow();
    RefreshControls();
    return true;
}

void TArDetailForm::DelBtnClick()
{
    // Checked again although DelBtn is disabled for foreign rows, because this method is public
    // and can be called without the button.
    if (!OwnRow() || !DeleteConfirmed())
        return;
    CDS_->Delete();
    // Runs after the deletion so that the card's row is derived from the rows that remain.
    MirrorToCard();
    RefreshControls();
}

forms::TCardForm* TArDetailForm::RowsCard() const
{
    return CardFrm;
}

// ASet is the caller's cached pointer, filled on the first call; AMode matters just then. Returns
// null when there is no card to create the set with, as before InitDetail, or when the set is not
// a client dataset, so callers have to test the result.
db::TClientDataSet* TArDetailForm::KeyedRows(
    db::TDataSet*& ASet, const char* ASource, const char* AAlias, const char* AParam, int AKey, int AMode)
{
    // the card's own working copy, saved with it in its one call, read per row of this form
    forms::TCardForm* card = RowsCard();
    if (!ASet && card)
        ASet = card->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(ASource)),
            QString::fromLatin1(AAlias), card, true, true, true, AMode, false);
    auto* c = dynamic_cast<db::TClientDataSet*>(ASet);
    if (!c)
        return nullptr;
    // unsaved rows stay until the card saves them: the other rows' are only hidden meanwhile
    services::ShowRowsOfKey(*c, QString::fromLatin1(AParam), AKey);
    return c;
}

} // namespace ormel::client::leases
