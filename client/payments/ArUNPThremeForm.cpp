/*
 * Shows a contract's rows in a grid with three bound editors below it, and lets the user add,
 * delete and change them directly in the dataset handed to Init. The constructor builds the
 * widgets and ties the editors to DS, which has no dataset until Init supplies one, so Init must
 * succeed before the window is used. From then on, state changes reported by DS and the click
 * handlers lead to UpdateControls, which decides what is enabled. SavePoint is the state they
 * share: Init records it, OkClick moves it forward, and done rolls a client dataset back to it.
 */
#include "client/payments/ArUNPThremeForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TArUNPThremeFrm, &TArUNPThremeFrm::Init);

namespace {

// Runs a click handler so that its exceptions stop here instead of passing through Qt's signal
// delivery. EAbort ends the action silently; any other std::exception is shown to the user.
// Handlers can therefore rely on a throw to skip the rest of their steps.
template <typename F> void Guarded(F AHandler)
{
    try {
        AHandler();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

// True while the current row has a pending edit or insert, which must be posted or cancelled
// before moving on. A null dataset counts as not editing.
bool Editing(db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

} // namespace

TArUNPThremeFrm::TArUNPThremeFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , DS(std::make_unique<db::TDataSource>())
    , SpUNPThremeDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("ArUNPThremeFrm"));
    setWindowTitle(QStringLiteral("Схемы начислений"));
    auto* v = new QVBoxLayout(this);
    Grid = new ui::TOrmelGrid(this);
    View = Grid->ActiveView();
    View->setObjectName(QStringLiteral("UNPThremeView"));
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells can't be edited in place; changes go through the bound editors below, whose read-only
    // state UpdateControls sets.
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->CellHints = true;
    View->GroupByBoxVisible = false;
    if (services::HasServices())
        services::SetupGridView(*View);
    v->addWidget(Grid, 1);
    auto* f = new QFormLayout;
    auto* scheme = new QHBoxLayout;
    UNPThremeDBLEdit = new ui::TOrmelDBLookupComboBox(this);
    UNPThremeDBLEdit->setObjectName(QStringLiteral("UNPThremeDBLEdit"));
    SprBtn = new QPushButton(QStringLiteral("Выбрать из справочника"), this);
    SprBtn->setObjectName(QStringLiteral("SprBtn"));
    scheme->addWidget(UNPThremeDBLEdit, 1);
    scheme->addWidget(SprBtn);
    f->addRow(QStringLiteral("Схема начисления"), scheme);
    BegDatEdit = new ui::TOrmelDBDateEdit(this);
    BegDatEdit->setObjectName(QStringLiteral("BegDatEdit"));
    EndDatEdit = new ui::TOrmelDBDateEdit(this);
    EndDatEdit->setObjectName(QStringLiteral("EndDatEdit"));
    f->addRow(QStringLiteral("Начало"), BegDatEdit);
    f->addRow(QStringLiteral("Окончание"), EndDatEdit);
    v->addLayout(f);
    auto* buttons = new QHBoxLayout;
    AddBtn = new QPushButton(QStringLiteral("Добавить"), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    DelBtn = new QPushButton(QStringLiteral("Удалить"), this);
    DelBtn->setObjectName(QStringLiteral("DelBtn"));
    OkBtn = new QPushButton(QStringLiteral("Выполнить"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Отменить"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(AddBtn);
    buttons->addWidget(DelBtn);
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    v->addLayout(buttons);
    resize(620, 380);
    const std::pair<ui::TOrmelDataEditor*, const char*> fields[]
        = {{UNPThremeDBLEdit, "SpUNPThreme_ID"}, {BegDatEdit, "BegDat"}, {EndDatEdit, "EndDat"}};
    for (auto [e, name] : fields) {
        e->SetDataSource(DS.get());
        e->SetDataField(QString::fromLatin1(name));
    }
    // This may fire as soon as a dataset is attached, so UpdateControls tolerates a null CDS and
    // Init sets its fields before calling SetDataSet.
    DS->OnStateChange = [this](db::TDataSource&) { UpdateControls(); };
    connect(AddBtn, &QPushButton::clicked, this, [this] { Guarded([this] { AddClick(); }); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { Guarded([this] { DelClick(); }); });
    connect(SprBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ChooseClick(); }); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OkClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

// Members are destroyed before the QWidget base deletes its children, so the editors bound to DS
// are deleted here while DS still exists. The handler is cleared first because it captures this
// and would otherwise call UpdateControls on a half-destroyed form.
TArUNPThremeFrm::~TArUNPThremeFrm()
{
    DS->OnStateChange = {};
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(UNPThremeDBLEdit), BegDatEdit, EndDatEdit})
        delete e;
}

// Returns false for a null dataset, before anything is stored. AArDogMain_ID becomes the Key_ID of
// added rows and AArDog_ID their Arenda_ID, so swapping the two would misfile new rows.
bool TArUNPThremeFrm::Init(db::TDataSet* ACDS, int AArDog_ID, int AArDogMain_ID, bool ACanEditMode, db::TDataSet* AMainCDS,
    int AMode, int AReestr, int AUNPReestr)
{
    if (!ACDS)
        return false;
    CDS = ACDS;
    MainCDS = AMainCDS;
    Mode = AMode;
    UNPReestr = AUNPReestr;
    ArDog_ID = AArDog_ID;
    ArDogMain_ID = AArDogMain_ID;
    CanEditMode = ACanEditMode;
    Reestr = AReestr;
    OrmelProperties().SetReestr(AReestr);
    services::OpenDataSetIfClosed(CDS);
    DS->SetDataSet(CDS);
    // Taken after the dataset is open, so that a rollback returns to the loaded rows. Other kinds
    // of dataset get no savepoint, and done leaves them untouched.
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS))
        SavePoint = cds->SavePoint();
    db::TDataSet* schemes = services::MoneyRefDataSet(QStringLiteral("SpUNPThremeCDS"));
    services::OpenDataSetIfClosed(schemes);
    SpUNPThremeDS->SetDataSet(schemes);
    UNPThremeDBLEdit->SetListSource(schemes, QStringLiteral("ID"), QStringLiteral("Name"));
    // the schemes the contract may take: of its payments register, not deleted, of the user's base; the
    // book itself stays whole for every other window
    UNPThremeDBLEdit->SetPopupHooks(
        [this] {
            // The hook may be unset, in which case the list stays whole. The filter is given the
            // main dataset when there is one, otherwise the scheme rows themselves.
            if (const auto& narrow = services::LookupListHooks().SetPaymentsLookupFilter)
                Guarded([&] { narrow(UNPThremeDBLEdit, MainCDS ? MainCDS : CDS, Reestr, UNPReestr, Mode); });
        },
        [this] { services::WidenLookup(UNPThremeDBLEdit); });
    static const forms::TListDecl d {.StorageName = QStringLiteral("Схемы начислений"),
        .Columns = {{"UNPThremeName", QStringLiteral("Наименование")}, {"BegDat", QStringLiteral("Начало")},
            {"EndDat", QStringLiteral("Окончание")}, {"Key_ID", QStringLiteral("Key_ID")},
            {"Arenda_ID", QStringLiteral("Arenda_ID")}}};
    forms::ApplyListDecl(d, *View, *CDS);
    // the keys are there for the code, not for the user
    for (const char* hidden : {"Key_ID", "Arenda_ID"})
        if (const int c = ui::FindColumnIndexByFieldName(*View, QString::fromLatin1(hidden)); c >= 0) {
            View->header()->setSectionHidden(c, true);
            View->SetColumnAvailable(c, false);
        }
    // the rows this version of the contract added stand out
    services::SetCustomDrawCell(*View, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // The index is a position in the view, while Value needs the source row, so it is
        // translated first. With ArDog_ID 12, a row whose Arenda_ID is 12 is bold, and one with 10
        // or null is not.
        const int row = View->DataController().SourceRow(AIndex);
        const int c = View->Model().ColumnOfField(QStringLiteral("Arenda_ID"));
        if (row < 0 || c < 0)
            return;
        const Variant v = View->Model().Value(row, c);
        AOption.font.setBold(!v.IsEmptyOrNull() && v.AsInteger() == ArDog_ID);
    });
    View->Loaded();
    UpdateControls();
    return true;
}

void TArUNPThremeFrm::UpdateControls()
{
    if (!CDS)
        return;
    // A first row being inserted may still leave the dataset reporting empty, so the insert state
    // also counts as having a row. Adding and confirming need only CanEditMode, since both make
    // sense with no rows.
    const bool h = CDS->Active() && (!CDS->IsEmpty() || CDS->State() == db::dsInsert);
    const bool editable = CanEditMode && h;
    UNPThremeDBLEdit->setEnabled(editable);
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(UNPThremeDBLEdit), BegDatEdit, EndDatEdit})
        e->SetReadOnly(!editable);
    SprBtn->setEnabled(editable);
    AddBtn->setEnabled(CanEditMode);
    OkBtn->setEnabled(CanEditMode);
    DelBtn->setEnabled(editable);
}

void TArUNPThremeFrm::AddClick()
{
    if (!CanEditMode)
        return;
    if (Editing(CDS))
        CDS->Post(); // a row the checks refuse stays in edit, and nothing is added
    // Drawn after the pending row is posted, so a refused row doesn't use up a number.
    const int id = services::GetGenValue(QStringLiteral("UNPThreme"), true);
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(ArDogMain_ID);
    CDS->FieldByName(QStringLiteral("Arenda_ID")).SetAsInteger(ArDog_ID);
    // The new row is left unposted for the user to fill in; the next add or OkClick posts it.
    UpdateControls();
    UNPThremeDBLEdit->setFocus();
}

void TArUNPThremeFrm::DelClick()
{
    if (!CanEditMode || !CDS->Active() || (CDS->IsEmpty() && CDS->State() != db::dsInsert))
        return;
    if (ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите удалить схему начисления?"), ui::miConfirmation,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, QStringLiteral("Удаление схемы начисления"))
        != 1)
        return;
    // Cancelling an unposted insert already removes the row; a Delete after it would take a
    // neighbouring one. A row in edit drops its changes first and is then deleted.
    if (CDS->State() == db::dsInsert)
        CDS->Cancel();
    else {
        if (CDS->State() == db::dsEdit)
            CDS->Cancel();
        CDS->Delete();
    }
    UpdateControls();
}

void TArUNPThremeFrm::ChooseClick()
{
    if (!SprBtn->isEnabled())
        return;
    services::ShowSpr(services::MoneyRefDataSet(QStringLiteral("SpUNPThremeCDS")), QStringLiteral("SpUNPThreme"),
        QStringLiteral("Справочник схем начисления"), true, this, UNPThremeDBLEdit);
}

void TArUNPThremeFrm::OkClick()
{
    // Finishes the editors first so that input still in progress is part of the row being posted.
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(UNPThremeDBLEdit), BegDatEdit, EndDatEdit})
        e->FinishEditing();
    // the checks of the rows say why a row is refused and keep it in edit
    PostDataSetWithDetails(CDS);
    // Reached only if posting didn't throw. The new savepoint must be stored before accept,
    // because done compares against it and would otherwise undo the confirmed rows.
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS))
        SavePoint = cds->SavePoint();
    accept();
}

void TArUNPThremeFrm::done(int r)
{
    // whatever way the dialog is left, the rows go back to the last confirmed state
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS)) {
        // The pending row is cancelled before savepoints are compared, so the rollback works on a
        // dataset at rest. If the dialog opened at savepoint 5 and edits moved it to 8, cancelling
        // returns to 5; after OkClick both are 8 and nothing is undone.
        if (r != QDialog::Accepted && Editing(cds))
            cds->Cancel();
        if (cds->SavePoint() != SavePoint)
            cds->SetSavePoint(SavePoint);
    }
    QDialog::done(r);
}

} // namespace ormel::client::payments
