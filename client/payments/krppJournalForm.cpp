/*
 * Shows a journal of payment documents over a dataset handed in by the caller, edits the current
 * document through data-bound editors and starts the runs that distribute a payment or take it
 * back. The constructor builds and wires the widgets; Init then attaches the dataset, settles the
 * editing right and opens the rows, so Init has to succeed before the handlers have data to work
 * on. CanEdit is the central point: data source state changes and most handlers end in it, and it
 * derives the state of editors and buttons from the dataset, CanEditMode and ReadOnlyFlag.
 * Handlers that add or remove a document check their button first, so CanEdit's decision also
 * binds calls that don't come from a click.
 */
#include "client/payments/krppJournalForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/money/PaymentJournalOps.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TkrppJournalFrm, &TkrppJournalFrm::InitSingly);

namespace {

using namespace forms;

// Used twice: the base class gets it in the constructor, and Init compares it with the register's
// own kind. A register of another kind can be viewed here but not edited.
constexpr int kQueryKind = 25;
// Register and Unregister must use the same key, otherwise the destroyed window would stay
// registered.
const QString kWindowRef = QStringLiteral("Tek_krppJournalFrm");

// The declaration is built on the first call and lives until the program ends, so the returned
// reference stays valid. Its StorageName is also passed to SetupJournalView, and the column names
// have to match the fields of the dataset.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Журнал платежных документов Капитальный ремонт"),
        .Columns = {{"ID", QStringLiteral("Код записи")}, {"krSpSubj", QStringLiteral("Оператор")},
            {"PlatNum", QStringLiteral("Номер ПП")}, {"Dat", QStringLiteral("Дата")},
            {"OnDat", QStringLiteral("Оплата задолженности на дату")}, {"Summa", QStringLiteral("Сумма")},
            {"PSumma", QStringLiteral("Распределено")}, {"OSumma", QStringLiteral("К распределению")},
            {"krSpReestr", QStringLiteral("Реестр")}, {"Prim", QStringLiteral("Примечание")}, {"krSpReestr_ID", {}},
            {"AddUser", QStringLiteral("Добавил")}, {"AddDat", QStringLiteral("Дата добавления")},
            {"ChangeUser", QStringLiteral("Изменил")}, {"ChangeDat", QStringLiteral("Дата изменения")},
            {"NPType", QStringLiteral("Операция")}}};
    return d;
}

// Gives 0 for a null or closed dataset, a missing field and a NULL value alike. Callers therefore
// read 0 as "no value" and can't tell it from a stored zero.
int FieldInt(db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = ADataSet && ADataSet->Active() ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The order of the tests matters: a null or closed dataset is ruled out before IsEmpty is asked.
bool HasRows(db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Looks the name up in a shared reference dataset, which moves that dataset's current record. An
// unknown register or a failed lookup gives an empty name, and Init then keeps the title set by
// the constructor.
QString KrReestrName(int AKrReestr)
{
    try {
        db::TDataSet* book = services::MoneyRefDataSet(QStringLiteral("krSpReestrCDS"));
        if (book && book->Locate(QStringLiteral("ID"), Variant(int32_t(AKrReestr)), {}))
            return book->FieldByName(QStringLiteral("Name")).AsString();
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace

TkrppJournalFrm::TkrppJournalFrm(QWidget* AParent)
    : TPayJournalBase(kQueryKind, AParent)
{
    using Self = TkrppJournalFrm;
    setObjectName(QStringLiteral("krppJournalFrm"));
    setWindowTitle(QStringLiteral("Журнал платежей за капитальный ремонт"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Журнал_платежей_капремонт");
    const TNode layout = Panel(TLayout::Vertical,
        {
            ListToolPanel({
                Button(ORMEL_MEMBER(ReturnBtn), QStringLiteral("Вернуть в журнал")),
                Button(ORMEL_MEMBER(AutoPlatBtn), QStringLiteral("Распределить платеж по объектам")),
            }),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Номер ПП"),
                        {Custom(ORMEL_MEMBER(PlatNumDBEdit)), Label(QStringLiteral("от")), Custom(ORMEL_MEMBER(DatDBEdit)),
                            Label(QStringLiteral("на")), Custom(ORMEL_MEMBER(OnDatDBEdit)), Stretch()}),
                    Row(QStringLiteral("Сумма"),
                        {Custom(ORMEL_MEMBER(SummaDBEdit)), Label(QStringLiteral("К распределению")),
                            Custom(ORMEL_MEMBER(OSummaDBEdit)), Stretch()}),
                    Row(QStringLiteral("Оператор"),
                        {Custom(ORMEL_MEMBER(krSpSubjDBLEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(krSpSubjSprBtn), QStringLiteral("Выбрать из справочника"))}),
                    Row(QStringLiteral("Операция"), {Custom(ORMEL_MEMBER(krSpNPTypeDBLEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Примечание"), {Custom(ORMEL_MEMBER(PrimDBEdit)).WithStretch(1)}),
                }),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")), Stretch(),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Закрыть"))}),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // The tree above only describes the window. Build turns it into widgets, so the styling,
    // binding and click wiring have to come after it.
    Build(*this, layout, this);
    AutoPlatBtn->setStyleSheet(QStringLiteral("color: maroon;"));
    OnDatDBEdit->setToolTip(QStringLiteral("Оплата задолженности на дату"));
    // multi-selection is always off here
    SetupJournalView(QStringLiteral("krppJournalView"), GridDecl().StorageName);
    BindEditors();
    ConnectListTools();
    OnClick(ReturnBtn, [this] { ReturnClick(); });
    OnClick(AutoPlatBtn, [this] { AutoPlatClick(); });
    OnClick(AddBtn, [this] { AddBtnClick(); });
    OnClick(DelBtn, [this] { DelBtnClick(); });
    OnClick(SaveBtn, [this] { Save(); });
    OnClick(krSpSubjSprBtn, [this] { ChooseOperatorClick(); });
    // The choice flag is shared through the services, so it is cleared before the window closes.
    connect(ExitBtn, &QPushButton::clicked, this, [this] {
        services::SprChoice().Choose = false;
        close();
    });
    // A double click on a user column opens that user's card, with the number taken from the
    // matching ID field: "ChangeUser" reads "ChangeUser_ID". A double click on another column
    // opens the objects paid by the document.
    connect(View, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        Guarded([&] {
            const QString field = ui::GetColumnFieldName(*View, AIndex.column());
            if (field == QLatin1String("AddUser") || field == QLatin1String("ChangeUser")) {
                const int user = FieldInt(CDS, field == QLatin1String("AddUser") ? "AddUser_ID" : "ChangeUser_ID");
                // The window callback may be unset, so it is tested before the call, as is a user
                // number of 0.
                if (user != 0 && services::MoneyWindows().ShowUserCard)
                    services::MoneyWindows().ShowUserCard(user, 2);
                // Returns even when no card was shown, so a user column never falls through to the
                // list of objects.
                return;
            }
            ShowObjectsClick();
        });
    });

    Old_Frm = services::Services().Windows().Register(kWindowRef, this);
    PlaceAfter(dynamic_cast<QWidget*>(Old_Frm), QSize(1000, 640));
}

TkrppJournalFrm::~TkrppJournalFrm()
{
    services::Services().Windows().Unregister(kWindowRef, this);
    // The handler captures this form. It is dropped first so that a state change during teardown
    // can't run CanEdit on editors already deleted.
    FDS->OnStateChange = {};
    // The editors refer to FDS, so they are deleted while it still exists. Left to Qt's parent
    // ownership they would go only in the QWidget destructor, after the members of the derived
    // classes.
    for (ui::TOrmelDataEditor* e : {PlatNumDBEdit, DatDBEdit, SummaDBEdit, OSummaDBEdit, PrimDBEdit, OnDatDBEdit,
             static_cast<ui::TOrmelDataEditor*>(krSpSubjDBLEdit), static_cast<ui::TOrmelDataEditor*>(krSpNPTypeDBLEdit)})
        delete e;
}

// Ties each editor to its field. The operator and the operation are bound to their ID fields; the
// names they display come from the list sources that Init sets.
void TkrppJournalFrm::BindEditors()
{
    const std::pair<ui::TOrmelDataEditor*, const char*> fields[]
        = {{PlatNumDBEdit, "PlatNum"}, {DatDBEdit, "Dat"}, {SummaDBEdit, "Summa"}, {OSummaDBEdit, "OSumma"}, {PrimDBEdit, "Prim"},
            {OnDatDBEdit, "OnDat"}, {krSpSubjDBLEdit, "krSpSubj_ID"}, {krSpNPTypeDBLEdit, "krSpNPType_ID"}};
    for (auto [e, f] : fields) {
        e->SetDataSource(FDS.get());
        e->SetDataField(QString::fromLatin1(f));
    }
    // The remainder is not typed in by hand. CanEdit leaves this editor out of its list, so
    // nothing there makes it writable again.
    OSummaDBEdit->SetReadOnly(true);
    FDS->OnStateChange = [this](db::TDataSource&) { CanEdit(); };
}

// The entry point given to the window registration; it only puts the arguments into the order Init
// expects.
bool TkrppJournalFrm::InitSingly(
    int AKrReestr, int AInitID, bool AForChoose, QString AWhereSQL, QString ANewFilterStr, db::TDataSet* AMainCDS)
{
    return Init(AKrReestr, AMainCDS, AInitID, AForChoose, AWhereSQL, ANewFilterStr);
}

// Throws on a null dataset before any member is changed. The editing right is settled before the
// rows are opened, because a state change of the data source calls CanEdit, which reads
// CanEditMode.
bool TkrppJournalFrm::Init(
    int AkrReestr, db::TDataSet* ACDS, int AInitID, bool AForChoose, const QString& AWhereSQL, const QString& ANewFilterStr)
{
    if (!ACDS)
        throw EOrmelError(QStringLiteral("Не передан набор данных журнала платежей за капитальный ремонт"));
    // 1
    ReadOnlyFlag = false;
    krReestr = AkrReestr;
    CDS = ACDS;
    FDS->SetDataSet(CDS);
    ForChoose = AForChoose;
    OrmelProperties().SetReestr(krReestr);
    // A failure here is swallowed: the window still opens, but the operator editor gets no list
    // from this call.
    try {
        krSpSubjDBLEdit->SetListSource(
            services::MoneyRefDataSet(QStringLiteral("krSpSubjCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    } catch (const std::exception&) {
    }
    // the operation is one of the two kinds of a payment received from an operator
    try {
        // FOperKinds keeps the lookup rows alive for as long as the editor uses them. AddBtnClick
        // presets 21, which is one of the two values offered.
        FOperKinds = services::CreateTempDataSet(
            QStringLiteral("select ID, Name from krSpNPType where (ID = 21) or (ID = 22) order by ID"));
        krSpNPTypeDBLEdit->SetListSource(FOperKinds.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    } catch (const std::exception&) {
    }
    // 2
    if (krReestr == 0)
        setWindowTitle(QStringLiteral("Журнал платежных документов оплаты взносов на капитальный ремонт. Все реестры"));
    else if (const QString name = KrReestrName(krReestr); !name.isEmpty())
        setWindowTitle(QStringLiteral("Журнал платежных документов оплаты взносов на капитальный ремонт. ") + name);
    // 3
    CanEditMode = false;
    // Editing needs a register other than 100, a register of this journal's kind and the user's
    // right to it. The tests stop at the first failure, so 100 triggers no further checks. An
    // exception counts as no right and leaves the journal read-only.
    try {
        CanEditMode = krReestr != 100 && services::ReestrQueryKind(krReestr) == kQueryKind
            && services::CheckKrReestrRight(nullptr, krReestr, -1, false, QStringLiteral("krppJournal"), 2);
    } catch (const std::exception&) {
        CanEditMode = false;
    }
    // 4, 5
    return OpenByFilterOrID(AInitID, AWhereSQL, ANewFilterStr, false);
}

bool TkrppJournalFrm::ApplyFilter(const QString& AWhereSQL, const QString& AFilterText)
{
    // 100 stands for the capital-repair registers together, as 0 does
    const QString own = krReestr != 0 && krReestr != 100 ? QStringLiteral("M.krSpReestr_ID = %1").arg(krReestr) : QString();
    // The register's own condition and the caller's are passed separately. With krReestr 7 the
    // first is "M.krSpReestr_ID = 7"; with 0 or 100 it is empty and the register does not narrow
    // the list.
    return ReadJournal({own, AWhereSQL}, AFilterText);
}

void TkrppJournalFrm::SetupColumns()
{
    ApplyJournalColumns(GridDecl(), {"Prim", "krSpReestr_ID"}, {"Summa", "OSumma", "PSumma", "_OSumma"}, nullptr);
}

// Recomputes everything from the current state, so it can be called at any time and repeatedly.
// Without a dataset it leaves the widgets as they are.
void TkrppJournalFrm::CanEdit()
{
    if (!CDS)
        return;
    const bool rows = HasRows(CDS);
    const bool inserting = CDS->Active() && CDS->State() == db::dsInsert;
    // A record being inserted counts as undistributed without reading PSumma. The tolerance below
    // absorbs floating-point residue: 0.000001 still counts as zero, while 0.01 or -5 locks the
    // document.
    const double psumma = rows && !inserting ? CDS->FieldByName(QStringLiteral("PSumma")).AsFloat() : 0.0;
    // a document any part of which is distributed is read-only until the return run takes it back
    const bool edit
        = SelectedRowCount() <= 1 && (rows || inserting) && CanEditMode && psumma > -0.00001 && psumma < 0.00001 && !ReadOnlyFlag;
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(krSpSubjDBLEdit), static_cast<ui::TOrmelDataEditor*>(krSpNPTypeDBLEdit),
            PlatNumDBEdit, DatDBEdit, OnDatDBEdit, SummaDBEdit, PrimDBEdit})
        e->SetReadOnly(!edit);
    krSpSubjSprBtn->setEnabled(edit);
    DelBtn->setEnabled(edit);
    AddBtn->setEnabled(CanEditMode && !ReadOnlyFlag);
    // The button is also enabled while the focus is inside the note editor, where typed text may
    // not have reached the dataset yet.
    SaveBtn->setEnabled(HasUnsavedChanges() || PrimDBEdit->isAncestorOf(focusWidget()));
    // The two runs deliberately don't depend on edit: a distributed document is locked, yet the
    // return run must stay reachable for it.
    AutoPlatBtn->setEnabled(rows && !ReadOnlyFlag);
    ReturnBtn->setEnabled(rows && !ReadOnlyFlag);
}

// The editors passed are the same seven that CanEdit unlocks, so an editor added there belongs
// here too. The buttons are recomputed whether or not the save succeeded.
bool TkrppJournalFrm::Save()
{
    const bool ok
        = PostAndApply({PlatNumDBEdit, DatDBEdit, SummaDBEdit, PrimDBEdit, OnDatDBEdit, krSpSubjDBLEdit, krSpNPTypeDBLEdit});
    CanEdit();
    return ok;
}

void TkrppJournalFrm::FilterBtnClick()
{
    // A window over all registers asks for the filter of 100; ApplyFilter treats 0 and 100 alike.
    RunRegisterFilter(krReestr == 0 ? 100 : krReestr, 0);
}

void TkrppJournalFrm::AddBtnClick()
{
    if (!AddBtn->isEnabled())
        return;
    // The number is obtained before Append, so when none is given the dataset is left untouched.
    const int id = services::GetGenValue(QStringLiteral("krppJournal"), true);
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("krSpReestr_ID")).SetAsInteger(krReestr);
    CDS->FieldByName(QStringLiteral("krSpNPType_ID")).SetAsInteger(21);
    // the only operator is the one the document comes from
    try {
        db::TDataSet* ops = services::MoneyRefDataSet(QStringLiteral("krSpSubjCDS"));
        // The filter is switched off so that the count covers the whole list. With one operator it
        // is filled in; with two or more the field stays blank for the user. A failure also leaves
        // it blank and the new record goes on.
        ops->SetFiltered(false);
        if (ops->RecordCount() == 1) {
            ops->First();
            CDS->FieldByName(QStringLiteral("krSpSubj_ID")).SetAsInteger(ops->FieldByName(QStringLiteral("ID")).AsInteger());
        }
    } catch (const std::exception&) {
    }
    CanEdit();
    FocusEditor(QStringLiteral("krSpSubjDBLEdit"));
}

void TkrppJournalFrm::DelBtnClick()
{
    if (!DelBtn->isEnabled() || !CDS || !CDS->Active())
        return;
    // A record still being inserted is dropped without a question. Otherwise only the first
    // button, answered as 1, goes on to the deletion.
    if (CDS->State() != db::dsInsert
        && services::AskButtons(QStringLiteral("Вы действительно хотите удалить информацию о платеже?"), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    // A new record is not in the dataset's stored rows yet, so it is cancelled rather than
    // deleted.
    if (CDS->State() == db::dsInsert)
        CDS->Cancel();
    else
        CDS->Delete();
    CanEdit();
}

void TkrppJournalFrm::AutoPlatClick()
{
    if (!HasRows(CDS))
        return;
    // The register is worked out from the dataset as well as the window's own value, since a
    // window opened with 0 or 100 can hold documents of several registers.
    const int reestr = services::GetCDSKrReestrID(CDS, krReestr);
    if (!AskSaveBeforeRun())
        return;
    // The rows are read again only when the run reports success; a declined save question has
    // already ended the handler.
    if (services::RunKrAutoPlatObj(reestr, CDS))
        Refresh();
}

// The counterpart of AutoPlatClick with the same order of steps: rows, register, save question,
// run, refresh.
void TkrppJournalFrm::ReturnClick()
{
    if (!HasRows(CDS))
        return;
    const int reestr = services::GetCDSKrReestrID(CDS, krReestr);
    if (!AskSaveBeforeRun())
        return;
    if (services::RunKrAutoReturnPlat(reestr, CDS))
        Refresh();
}

void TkrppJournalFrm::ExportBtnClick(int AFormat)
{
    // More than one selected row is refused with a warning; one row or none goes on to the export.
    if (SelectedRowCount() > 1) {
        services::ShowWarning(kMultiRows);
        return;
    }
    services::ExportGridOfForm(cxGrid, krReestr, AFormat);
}

void TkrppJournalFrm::ChooseOperatorClick()
{
    if (!krSpSubjSprBtn->isEnabled())
        return;
    db::TDataSet* ops = services::MoneyRefDataSet(QStringLiteral("krSpSubjCDS"));
    services::TSprColumn3 none;
    if (!services::ShowSprC3(ops, QStringLiteral("krSpSubj"), QStringLiteral("Справочник операторов капитального ремонта"), none,
            true, nullptr, nullptr))
        return;
    // The chosen number comes back through the shared choice record, not from the call. Zero means
    // nothing was picked, and the handler leaves before the document is put into edit state.
    const int id = services::SprChoice().ID;
    if (id == 0)
        return;
    // A field can be assigned only in edit or insert state, so a record that is merely being
    // browsed is switched to editing first.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("krSpSubj_ID")).SetAsInteger(id);
    CanEdit();
}

void TkrppJournalFrm::ShowObjectsClick()
{
    // A record still being inserted is skipped: it has not been posted, so there is no stored
    // document to show objects for.
    if (!HasRows(CDS) || CDS->State() == db::dsInsert)
        return;
    const int id = FieldInt(CDS, "ID");
    // The list is narrowed to objects having at least one payment tied to this document: for ID 15
    // the condition compares krPPJournal_ID with 15. M is the list's own alias for the object.
    if (services::MoneyWindows().ShowList)
        services::MoneyWindows().ShowList(QStringLiteral("sAppart"), QStringLiteral("Объекты с платежами по данному ПП"),
            QStringLiteral("exists(select krNachPlat.ID from krNachPlat with (NoLock) where krNachPlat.Obj_ID=M.ID and "
                           "krNachPlat.krPPJournal_ID=%1  /* Идентификатор в журнале ПП*/)")
                .arg(id));
    // Refreshed before CanEdit, because the distributed sum decides whether the document may be
    // edited.
    services::RefreshKrPlatPSumma(CDS);
    services::ClearPlatRec(services::PlatChoice());
    CanEdit();
}

// Some editors are composites, so the inner line edit is looked up to select its text, letting
// typing replace the old value. An unknown name does nothing.
void TkrppJournalFrm::FocusEditor(const QString& AName)
{
    if (auto* w = findChild<QWidget*>(AName)) {
        w->setFocus();
        if (auto* le = w->findChild<QLineEdit*>())
            le->selectAll();
    }
}

// Responds to the one name "CanEdit" and ignores others.
void TkrppJournalFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("CanEdit"))
        CanEdit();
}

} // namespace ormel::client::payments
