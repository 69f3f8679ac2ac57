/*
 * Shows and edits the capital-repair accruals and payments of the object whose card hosts the
 * form. Init settles the edit mode by the user's rights, then loads the rows, the operators and
 * the subject filter in that order, as each step uses the one before. Edits in a row pass through
 * FieldChanged, which fills dependent fields while FIsEvent is off so that it does not call
 * itself, and CanEdit sets the editors and buttons to match the current row. The two balances come
 * from a background thread, which queues its result to ShowItog on the form's thread. Server runs
 * started from the menu reread the rows when they end.
 */
#include "client/payments/krNachPlatForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/Exports.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ItogColumns.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::payments {

ORMEL_REGISTER_DETAIL_FORM(T_krNachPlatFrm);

namespace {

using namespace forms;

using namespace nachplat;

// The one alias a card may open this form under; the rights checks ask for the same name.
const QString kAlias = QStringLiteral("krNachPlat");

// Opens the book if needed and leaves its filter alone, so a caller that needs every row must
// switch the filter off, as Init does for the operation types.
db::TDataSet* Book(const char* AName)
{
    db::TDataSet* b = &services::Services().RefBook(QString::fromLatin1(AName));
    services::OpenDataSetIfClosed(b);
    return b;
}

// The operation type's main kind; 0 when the book does not know it.
int MainKindOf(int AType)
{
    // A book that cannot be read counts as kind 0, so the form still works without it. Locate
    // moves the book's current row: do not call this inside a loop over the same book.
    try {
        db::TDataSet* types = Book("krSpNPTypeCDS");
        if (AType != 0 && types->Active() && types->Locate(QStringLiteral("ID"), Variant(int32_t(AType))))
            return Int(types, "SpMainNPType_ID");
    } catch (const std::exception&) {
    }
    return 0;
}

// Russian notation with two decimals, so 0.5 shows as 0,50.
QString Money(Currency AValue)
{
    return QLocale(QLocale::Russian).toString(AValue.ToDouble(), 'f', 2);
}

} // namespace

TNachPlatRowLook krNachPlatRowLook(int AMainKind, int AType, int AState, int ARowReestr, int AFormReestr)
{
    TNachPlatRowLook l;
    l.Font = KindFont(AMainKind, AType);
    // A row of another register gets the pink background in place of its state's look, strike-out
    // included. With form register 2, a row of register 5 turns pink and a row of register 2 shows
    // its state; form register 0 switches the comparison off.
    if (AFormReestr != 0 && ARowReestr != AFormReestr)
        l.Background = QColor(255, 213, 213);
    else
        StateLook(AState, l.Background, l.StrikeOut);
    return l;
}

// The server's figure is negated: 150 from the function becomes -150 here. Subject 0 goes in as
// null. ADate is inserted as it stands, so it must be a complete SQL expression, quotes included.
QString krDolgSQL(int AKrReestr, int AObjID, int AOperator, int ASubjID, const QString& ADate)
{
    // the filter's subject goes in the subject's place, not the operator's
    return QStringLiteral("select -1 * krGetDolgOnDatEx(%1, %2, %3, %4, %5, 11, 0)")
        .arg(AKrReestr)
        .arg(AObjID)
        .arg(AOperator)
        .arg(ASubjID == 0 ? QStringLiteral("null") : QString::number(ASubjID), ADate);
}

// In the call the operator stands before the object, the other way round than in this function's
// parameters; keep that in mind when changing the arg chain. ADate is again a ready SQL
// expression.
QString krPenjaSQL(int AKrReestr, int AObjID, int AOperator, const QString& ADate, int AUserID)
{
    return QStringLiteral(
        "Select V_AllSum From krAutoNachPenjaHrono( %1,\n0,\n%2,\n%3,\n%4,\nNull,\n%5,\n0,\nNull,\nNull,\nNull,\n"
        "Null,\nNull,\nNull,\nNull,\nNull,\nNull,\nNull,\n2)")
        .arg(AKrReestr)
        .arg(AOperator)
        .arg(AObjID)
        .arg(ADate)
        .arg(AUserID);
}

// -- totals thread ------------------------------------------------------------------------------------

TkrNPRefreshItogThread::TkrNPRefreshItogThread(
    T_krNachPlatFrm* AForm, int AObjID, int AOperator, int ASubjID, int AKrReestr, int AUserID)
    : krNPFrm(AForm)
    , Obj_ID(AObjID)
    , krSpSubj_ID(AOperator)
    , Subj_ID(ASubjID)
    , krReestr(AKrReestr)
    , User_ID(AUserID)
{
}

// Runs outside the GUI thread, so it works on the IDs copied in the constructor and touches no
// widget. A failed query adds its text to ErrorText and leaves its sum at zero.
void TkrNPRefreshItogThread::run()
{
    // ShowItog takes no result while this is false, so a stopped run cannot show half-computed
    // sums.
    FinishFlag = false;
    ItogSum1 = ItogSum2 = Currency();
    // Both queries get the same day, as in '20240305'::timestamp, even if midnight passes between
    // them.
    const QString today = QStringLiteral("'%1'::timestamp").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // a server reader of the session's pool: never shared between threads at once
    const std::shared_ptr<services::TServerReaderPool> pool
        = Pool ? Pool : std::make_shared<services::TServerReaderPool>(&services::CreateServerReader);
    // Declared outside the try block because the handler below still needs the lease to remove and
    // discard it.
    services::TServerReaderPool::TLease c;
    try {
        c = pool->Acquire();
        if (services::TServerReader* pg = &*c) {
            Running.Add(c);
            // Stopped is looked at before each query, so a stop during the first one saves the
            // second.
            if (!Stopped)
                try {
                    ItogSum1 = services::ReadItogValue(*pg, krDolgSQL(krReestr, Obj_ID, krSpSubj_ID, Subj_ID, today));
                } catch (const std::exception& e) {
                    // Each query has its own handler, so a failure of the first balance does not
                    // cost the second.
                    ErrorText += QStringLiteral("Ошибка вычисления \"Сальдо взнос\"\r\n") + QString::fromUtf8(e.what());
                }
            if (!Stopped)
                try {
                    ItogSum2 = services::ReadItogValue(*pg, krPenjaSQL(krReestr, Obj_ID, krSpSubj_ID, today, User_ID));
                } catch (const std::exception& e) {
                    ErrorText += QStringLiteral("Ошибка вычисления \"Сальдо пеня\"\r\n") + QString::fromUtf8(e.what());
                }
            // Running lists the lease only while its queries run; the handler below has to take it
            // off as well.
            Running.Remove(c);
        }
    } catch (const std::exception& e) {
        Running.Remove(c);
        // After an unexpected failure the reader is discarded, so the pool does not hand it on in
        // an unknown state.
        c.Discard();
        ErrorText += QString::fromUtf8(e.what());
    }
    // A stopped thread leaves without a message to the form; FinishFlag is still false then.
    if (Stopped)
        return;
    FinishFlag = true;
    // Widgets belong to the GUI thread, so the call is queued to the form's thread. The form may
    // be gone by the time it is delivered, hence the guarded pointer.
    QPointer<QObject> form(krNPFrm);
    QMetaObject::invokeMethod(
        krNPFrm,
        [form, this] {
            if (form)
                static_cast<T_krNachPlatFrm*>(form.data())->ShowItog(this);
        },
        Qt::QueuedConnection);
}

// -- the form -----------------------------------------------------------------------------------------

T_krNachPlatFrm::T_krNachPlatFrm(QWidget* AParent)
    : TNachPlatFrame({.Name = "_krNachPlatFrm",
                         .Caption = QStringLiteral("Взносы на капитальный ремонт"),
                         .SubjCaption = QStringLiteral("Оператор"),
                         .WindowName = "Tek_krNachPlatFrm",
                         .ButtonsBelowGrid = false,
                         .GridStretch = 3,
                         .EditStretch = 1},
        AParent)
{
    using Self = T_krNachPlatFrm;
    krObjN = OperMenu->addAction(QStringLiteral("Операторы взносов"));
    krObjN->setObjectName(QStringLiteral("krObjN"));
    FixOperN = OperMenu->addAction(QStringLiteral("Выгрузка данных"));
    AutoNachN = OperMenu->addAction(QStringLiteral("Автоматическое начисление взносов"));
    AutoNachPenjaN = OperMenu->addAction(QStringLiteral("Автоматическое начисление пени"));
    ShowPlatSep = OperMenu->addSeparator();
    ShowPlatN = OperMenu->addAction(QStringLiteral("Показать платеж в журнале"));
    ExportN = OperMenu->addAction(QStringLiteral("Экспорт "));

    // Static, so the tree is built once for all instances. It names members and not widgets, and
    // Build then creates the editors and stores them in this instance.
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Row(QStringLiteral("Операция"),
                {
                    Field(ORMEL_MEMBER(krNPTypeDBLEdit), "krSpNPType_ID").List("krSpNPTypeCDS"),
                    DateField(ORMEL_MEMBER(DatDBEdit), "Dat", QStringLiteral("Дата")),
                    Field(ORMEL_MEMBER(PeriodDBLEdit), "SpPeriod_ID", QStringLiteral("за")).List("SpPeriodCDS"),
                    Field(ORMEL_MEMBER(GodDBEdit), "God", QStringLiteral("Год")),
                }),
            Row(QStringLiteral("Сумма"),
                {
                    Field(ORMEL_MEMBER(SummaDBEdit), "Summa"),
                    Field(ORMEL_MEMBER(SummaPrimDBEdit), "SummaPrim", QStringLiteral("Расшифровка")),
                }),
            Row(QStringLiteral("Перерасчет"),
                {
                    Field(ORMEL_MEMBER(AddSummaDBEdit), "AddSumma"),
                    Field(ORMEL_MEMBER(AddSummaPrimDBEdit), "AddSummaPrim", QStringLiteral("Расшифровка")),
                }),
            Row(QStringLiteral("Всего"),
                {
                    Field(ORMEL_MEMBER(FullSummaDBEdit), "FullSumma").ReadOnly(),
                    Field(ORMEL_MEMBER(IsManualDBEdit), "IsManual", QStringLiteral("Ручной ввод")),
                    Field(ORMEL_MEMBER(IsBlockedDBEdit), "IsBlocked", QStringLiteral("Блокировка")).ReadOnly(),
                }),
            Panel(ORMEL_MEMBER(PPPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(PPNumDBEdit), "PPNum", QStringLiteral("Номер ПП")).ReadOnly(),
                    Field(ORMEL_MEMBER(PPSummaDBEdit), "PPSumma", QStringLiteral("Сумма ПП")).ReadOnly(),
                    DateField(ORMEL_MEMBER(PPDatDBEdit), "PPDat", QStringLiteral("Дата ПП")).ReadOnly(),
                    DateField(ORMEL_MEMBER(PPOnDatDBEdit), "PPOnDat", QStringLiteral("на")).ReadOnly(),
                }),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
            Row(QStringLiteral("Объект"),
                {
                    Field(ORMEL_MEMBER(ObjIDDBEdit), "Obj_ID").ReadOnly(),
                    Field(ORMEL_MEMBER(AdrStrDBEdit), "AdrStr").ReadOnly(),
                }),
        });
    Build(*this, layout, EditPanel, DS);

    // Relies on the base frame having given ItogGroup a grid layout; with another layout class
    // this cast would be wrong.
    auto* gl = static_cast<QGridLayout*>(ItogGroup->layout());
    auto total = [&](QLineEdit*& AEdit, const char* AName, const QString& ACaption, int ARow) {
        gl->addWidget(new QLabel(ACaption, ItogGroup), ARow, 0);
        AEdit = new QLineEdit(ItogGroup);
        AEdit->setObjectName(QString::fromLatin1(AName));
        AEdit->setReadOnly(true);
        AEdit->setAlignment(Qt::AlignRight);
        gl->addWidget(AEdit, ARow, 1);
    };
    total(ItogSum1Edit, "ItogSum1", QStringLiteral("Сальдо взнос"), 0);
    total(ItogSum2Edit, "ItogSum2", QStringLiteral("Сальдо пеня"), 1);
    // The empty row below the totals takes the spare height and keeps both at the top.
    gl->setRowStretch(2, 1);
    Registered(this);
}

// The form is offered only when all conditions hold: a known card class, the feature constant at
// "Y", a capital-repair register for the object and the right to view. A missing constant counts
// as "N".
bool T_krNachPlatFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card || services::ReadConstValue(QStringLiteral("krEnabled"), QStringLiteral("N"), true) != QLatin1String("Y"))
        return false;
    const int reestr = card->OrmelProperties().Reestr();
    // Register 0 means that the object has no capital-repair register, and so no rows to show.
    if (services::GetCDSKrReestrID(card->CDS, services::GetKrReestrForReestr(reestr, false)) == 0)
        return false;
    bool perRecord = false;
    return services::CheckUserRights(card->CDS, reestr, 1, AAlias, -1, true, perRecord, false);
}

void T_krNachPlatFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    // An alias other than kAlias is a mistake of the caller and is reported as an error, not
    // ignored.
    if (!card || AAlias != kAlias)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    const int mode = CardMode(*card);
    // MakeCardRows stands on the left so that it runs on every call. If it returns false and the
    // form already shows this card in this mode, the rows and totals are left as they are.
    if (!MakeCardRows(*card, AAlias, QStringLiteral("krNachPlatCDS_"), mode) && ShowsCard(*card, mode))
        return;
    const int reestr = card->OrmelProperties().Reestr();
    Init(card->CDS, CDS_, Int(card->CDS, "ID"), 0, mode, services::GetCDSKrReestrID(card->CDS, 0), reestr, card);
}

// Also reached without a card, in which case ACard is null; code that uses CardFrm has to test it.
void T_krNachPlatFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AObj_ID, int ASubj_ID, int AEditMode, int AkrReestr,
    int AReestr, forms::TCardForm* ACard)
{
    CDS = ACDS;
    CDS_ = ACDS_;
    CardFrm = ACard;
    Obj_ID = AObj_ID;
    Subj_ID = ASubj_ID;
    Reestr = services::GetDataSetReestrID(CDS, AReestr);
    int mode = AEditMode;
    // a building's card shows its premises' operations and edits none
    if (Reestr == 61)
        mode = 1;
    services::THourGlass hg;
    db::TDataSet* types = Book("krSpNPTypeCDS");
    // MainKindOf looks types up in this book, and a filter left on it would turn known types into
    // kind 0.
    types->SetFiltered(false);
    for (const char* book : {"SpPeriodCDS", "krSpSubjCDS", "krSpReestrCDS"})
        try {
            Book(book);
        } catch (const std::exception&) {
            // a book the server does not give leaves its column empty
        }
    // Mode 7 is treated as viewing too, so only 1 has to be tested from here on.
    if (mode == 7)
        mode = 1;
    if (mode != 1) {
        bool perRecord = false;
        // Mode 4 is checked as 3 and stored as 3 below. Without the right the form falls back to
        // viewing: mode 4 ends as EditMode 3 or 1.
        if (!services::CheckUserRights(CDS, Reestr, mode == 4 ? 3 : mode, kAlias, -1, true, perRecord, false))
            mode = 1;
    }
    // A register passed as 0 is looked up from the card's register.
    krReestr = AkrReestr != 0 ? AkrReestr : services::GetKrReestrForReestr(Reestr, false);
    EditMode = mode == 4 ? 3 : mode;
    OrmelProperties().Mode = EditMode;
    OrmelProperties().SetReestr(Reestr);
    FIsEvent = true;
    // The Tek members hold the keys the rows were last opened with; the same keys with an open
    // data set save a new query.
    if (!CDS_->Active() || Subj_ID != TekSubjID || Obj_ID != TekObjID || krReestr != TekkrReestr)
        ReopenRows();
    // The order matters: the subject filter is built from the operators, and it sets ShowSubjID,
    // which the totals are computed for.
    LoadOperators();
    RefreshSubjFilter();
    CanEdit();
    RefreshItog();
    IsFirstInitialized = false;
}

bool T_krNachPlatFrm::ReopenRows()
{
    // When the pending changes are not given up, the old rows stay bound and the Tek keys keep
    // their values, so the next Init with other keys tries again.
    if (!AgreeToDropChanges()) {
        DS->SetDataSet(CDS_);
        Grid->SetDataSet(CDS_);
        return false;
    }
    // the query names the table "n"; the IDs are the card's own integers
    QStringList parts;
    // The subject narrows whatever follows. The register is used only when there is no object, so
    // an object's list may hold rows of other registers, which krNachPlatRowLook marks.
    if (Subj_ID != 0)
        parts << QStringLiteral("n.Subj_ID=%1").arg(Subj_ID);
    // the object's rows and its parts': their keys first, so that the rows are found by their index
    if (Obj_ID != 0)
        parts << QStringLiteral("n.Obj_ID = any(array(Select %1 Union Select x.ID From Appart x Where x.MainObj_ID=%1 "
                                "Union Select x.ID From Appart x Where x.Obj_ID=%1))")
                     .arg(Obj_ID);
    else if (krReestr != 0)
        parts << QStringLiteral("n.krSpReestr_ID=%1").arg(krReestr);
    // Subject 5 without an object in register 2 gives the conditions n.Subj_ID=5 and
    // n.krSpReestr_ID=2, joined by And.
    OpenRows(parts.join(QStringLiteral(" And \r\n")));
    // Stored only after the rows are open, so a query that throws does not pass for a finished
    // load.
    TekSubjID = Subj_ID;
    TekObjID = Obj_ID;
    TekkrReestr = krReestr;
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    ApplyColumns();
    services::SetGridModeByRecordCount(CDS_, Grid, 0);
    CDS_->Last();
    CDS_->EnableControls();
    FIsEvent = true;
    services::Services().Windows().RegisterForm(*CDS_, this);
    // The handlers are chained onto the existing ones, so they may be added only once per form; a
    // second round would run FieldChanged twice for one change.
    if (!FFieldRules) {
        FFieldRules = true;
        for (const char* f : {"SpPeriod_ID", "God", "Dat", "Summa", "AddSumma", "krSpNPType_ID"})
            if (db::TField* field = CDS_->FindField(QString::fromLatin1(f))) {
                const QString name = QString::fromLatin1(f);
                // the rows may outlive the form
                field->OnChange = [self = QPointer<T_krNachPlatFrm>(this), name, chained = field->OnChange](db::TField& AField) {
                    // The handler that was there before runs first, so the form's rules see its
                    // result.
                    if (chained)
                        chained(AField);
                    if (self)
                        self->FieldChanged(name);
                };
            }
    }
    return true;
}

// The storage name contains the register's number, and a mark for registers of the item sUrFiz, so
// the lists of different registers have different names.
void T_krNachPlatFrm::ApplyColumns()
{
    TListDecl d {
        .StorageName = QStringLiteral("Начисления и платежи капитальный ремонт %1 (%2)")
                           .arg(services::IsReestrInItem(Reestr, QStringLiteral("sUrFiz")) ? QStringLiteral("ЮФЛ") : QString())
                           .arg(krReestr),
        .Columns = {{"krSpNPType", QStringLiteral("Операция"), 24}, {"Dat", QStringLiteral("Дата"), 10},
            {"PeriodGrid", QStringLiteral("Период"), 10}, {"GodGrid", QStringLiteral("Год"), 5},
            {"FullSumma", QStringLiteral("Сумма ВСЕГО"), 12}, {"Summa", QStringLiteral("Сумма"), 12},
            {"AddSumma", QStringLiteral("Сумма перерасчета"), 12}, {"kv", QStringLiteral("Квартира"), 6},
            {"Room", QStringLiteral("Комната"), 6}, {"krSpSubj", QStringLiteral("Оператор"), 20},
            {"ChangeDat", QStringLiteral("Дата изменения"), 14}, {"ChangeUser", QStringLiteral("Пользователь изменил"), 14},
            {"AddDat", QStringLiteral("Дата добавления"), 14}, {"AddUser", QStringLiteral("Пользователь добавил"), 14},
            {"IsManual", QStringLiteral("Ручной ввод"), 5}, {"IsBlocked", QStringLiteral("Заблокировано"), 5},
            {"PPNum", QStringLiteral("Номер ПП"), 8}, {"PPDat", QStringLiteral("Дата ПП"), 10},
            {"PPSumma", QStringLiteral("Сумма ПП"), 12}, {"PPOnDat", QStringLiteral("На дату"), 10},
            {"SummaPrim", QStringLiteral("Расшифровка суммы"), 30},
            {"AddSummaPrim", QStringLiteral("Расшифровка перерасчета"), 30}, {"AdrStr", QStringLiteral("Адрес"), 30},
            {"Subj_ID", QStringLiteral("Код субъекта"), 8}, {"FullName", QStringLiteral("Субъект"), 24},
            {"Obj_ID", QStringLiteral("Код объекта"), 8}, {"krSpReestr_ID", QStringLiteral("Код реестра"), 5},
            {"Prim", QStringLiteral("Примечание"), 30}, {"ID", QStringLiteral("Код записи"), 8},
            {"krppJournal_ID", QStringLiteral("Код платежа в журнале"), 8},
            {"krPlatOper_ID", QStringLiteral("Код платежной операции"), 8}, {"krSpNPType_ID", QStringLiteral("Код типа"), 5},
            {"SpMainNPType_ID", QStringLiteral("Код основного типа"), 5}, {"SpUnpState_id", QStringLiteral("Код состояния"), 5}}};
    // The columns hidden below must stay declared: the row painter reads the kinds, the state and
    // the IDs from the grid's columns.
    ApplyListDecl(d, *Grid, *CDS_);
    // hidden at first, and the user may show them
    for (const char* f : {"SummaPrim", "AddSummaPrim", "AdrStr", "Subj_ID", "FullName", "Obj_ID", "krSpReestr_ID", "Prim", "ID",
             "krppJournal_ID", "krPlatOper_ID", "krSpNPType_ID", "SpMainNPType_ID", "SpUnpState_id"})
        if (const int c = ui::FindColumnIndexByFieldName(*Grid, QString::fromLatin1(f)); c >= 0)
            Grid->header()->setSectionHidden(c, true);
    for (const char* f : {"Summa", "AddSumma", "FullSumma", "PPSumma"})
        if (db::TField* field = CDS_->FindField(QString::fromLatin1(f)))
            field->SetDisplayFormat(QString::fromLatin1(kSumFormat));
    PaintRows([this](int row, QStyleOptionViewItem& AOption) {
        auto value = [&](const char* AField) {
            // A column that is missing and an empty value both read as 0, which the look takes as
            // no kind or no state.
            const int c = Grid->Model().ColumnOfField(QString::fromLatin1(AField));
            const Variant v = c < 0 ? Variant() : Grid->Model().Value(row, c);
            return v.IsEmptyOrNull() ? 0 : v.AsInteger();
        };
        ApplyLook(krNachPlatRowLook(
                      value("SpMainNPType_ID"), value("krSpNPType_ID"), value("SpUnpState_id"), value("krSpReestr_ID"), krReestr),
            AOption);
        // Bold marks the rows of the object itself against those of its parts, which the query
        // brings too.
        AOption.font.setBold(value("Obj_ID") == Obj_ID);
    });
}

// Operators feeds the current operator, the subject filter and the subject of a new row. The
// newest period must come first, since GetCurrentKrSpSubjID falls back to the front entry.
void T_krNachPlatFrm::LoadOperators()
{
    Operators.clear();
    // Without an object the list stays empty, and AddOperation then refuses for want of an
    // operator.
    if (Obj_ID == 0)
        return;
    try {
        std::unique_ptr<TOrmelClientDataSet> rows = services::CreateTempDataSet(
            QStringLiteral("select k.krSpSubj_ID, s.Subj_ID, coalesce(s.SubjName, s.Name) as SubjName, k.BegDat, k.EndDat"
                           " from syskrObjView k left join krSpSubj s on s.ID = k.krSpSubj_ID"
                           " where k.Obj_ID = :Obj and (:kr = 0 or k.krSpReestr_ID = :kr) order by k.BegDat desc"),
            true);
        rows->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Obj")).SetValue(Variant(int32_t(Obj_ID)));
        // Value 0 makes the query's register condition true for each row, so the operators of all
        // registers are taken.
        rows->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("kr")).SetValue(Variant(int32_t(krReestr)));
        rows->Open();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            TOperator o;
            o.krSpSubj_ID = Int(rows.get(), "krSpSubj_ID");
            o.Subj_ID = Int(rows.get(), "Subj_ID");
            o.SubjName = forms::TextOf(rows.get(), "SubjName");
            // A NULL date leaves the entry's date unset; the period checks read the value 0 as
            // open on that side.
            if (!rows->FieldByName(QStringLiteral("BegDat")).IsNull())
                o.BegDat = rows->FieldByName(QStringLiteral("BegDat")).AsDateTime();
            if (!rows->FieldByName(QStringLiteral("EndDat")).IsNull())
                o.EndDat = rows->FieldByName(QStringLiteral("EndDat")).AsDateTime();
            Operators.push_back(o);
        }
    } catch (const std::exception&) {
        // Drops the entries read before the failure too, so a partial list is not taken for the
        // whole.
        Operators.clear(); // without operators nothing can be added; the list still shows
    }
}

int T_krNachPlatFrm::GetCurrentKrSpSubjID() const
{
    // the operator whose period holds today, else the newest
    const double today = TDateTime::Today().Value();
    // With A starting next month and B running since January without an end, A is passed over and
    // B is returned. If both lay outside today, the result would be A as the front entry.
    for (const TOperator& o : Operators)
        if ((o.BegDat.Value() == 0 || o.BegDat.Value() <= today) && (o.EndDat.Value() == 0 || o.EndDat.Value() >= today))
            return o.krSpSubj_ID;
    return Operators.empty() ? 0 : Operators.front().krSpSubj_ID;
}

int T_krNachPlatFrm::RowMainKind() const
{
    // While a first row is being inserted the data set may still count as empty, so that state is
    // let through.
    if (!CDS_ || !CDS_->Active() || (CDS_->IsEmpty() && CDS_->State() != db::dsInsert))
        return 0;
    return MainKindOf(Int(CDS_, "krSpNPType_ID"));
}

// Called after each change that may alter what the user can do. A kind given as 0 is worked out
// from the row's type; AfterAdd tells EditState that the row has just been appended.
void T_krNachPlatFrm::CanEdit(int AMainNPType, bool AfterAdd, int AkrSpNPType_ID)
{
    if (!CDS_ || !CDS_->Active())
        return;
    const auto [e, added, empty, type] = EditState(AfterAdd, AkrSpNPType_ID, "krSpNPType_ID");
    const int kind = AMainNPType != 0 ? AMainNPType : MainKindOf(type);
    Grid->setSelectionMode(e ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // A blocked row is locked whatever the rights are.
    bool editable = e && !empty && forms::TextOf(CDS_, "IsBlocked") != QLatin1String("Y");
    // A saved row must also belong to this very object, not to one of its parts, and the user
    // needs the edit right for its type. A newly added row skips both tests.
    if (editable && !added) {
        bool perRecord = false;
        editable
            = Int(CDS_, "Obj_ID") == Obj_ID && services::CheckUserRights(CDS, Reestr, 2, kAlias, type, false, perRecord, false);
    }
    // The editors show one row, so selecting two or more locks them; deleting still goes by
    // editable and works for several.
    const bool fields = editable && SelectedRowCount() < 2 && Reestr != 61;
    for (ui::TOrmelDataEditor* ed : {SummaDBEdit, SummaPrimDBEdit, DatDBEdit, GodDBEdit, PrimDBEdit})
        ed->SetReadOnly(!fields);
    PeriodDBLEdit->SetReadOnly(!fields);
    // The type can be chosen only while the row is new; later it is fixed.
    krNPTypeDBLEdit->SetReadOnly(!fields || !added);
    // Kind 2 is a payment: it has no recalculation and no manual mark to enter, but shows the
    // payment order's panel and the menu item leading to the journal.
    AddSummaDBEdit->SetReadOnly(!fields || kind == 2);
    AddSummaPrimDBEdit->SetReadOnly(!fields || kind == 2);
    IsManualDBEdit->SetReadOnly(!fields || kind == 2);
    FullSummaDBEdit->SetReadOnly(true);
    IsBlockedDBEdit->SetReadOnly(true);
    PPPanel->setVisible(kind == 2);
    ShowPlatSep->setVisible(kind == 2);
    ShowPlatN->setVisible(kind == 2);
    AddBtn->setEnabled(e && !empty && Int(CDS_, "Obj_ID") == Obj_ID);
    DelBtn->setEnabled(e && !empty && editable);
    // A rights check that throws leaves the flag false, so the item stays disabled.
    bool fix = false;
    try {
        fix = services::CheckKrReestrRight(nullptr, krReestr, -1, false, QStringLiteral("krFixOper"), 1);
    } catch (const std::exception&) {
    }
    FixOperN->setEnabled(fix);
}

// Accepts any period for this form: the error is emptied and the arguments are not looked at.
bool T_krNachPlatFrm::ValidateNachPeriod(const Variant&, const Variant&, QString& AError, int, const Variant&) const
{
    AError.clear();
    return true;
}

// All checks and the new ID come before Append, so a refusal leaves no half-filled row behind.
bool T_krNachPlatFrm::AddOperation()
{
    if (!CDS_ || !CDS_->Active())
        return false;
    if (Reestr == 61) {
        ui::ShowWarningMsg(QStringLiteral("Добавление операции из-под карточки здания не предусмотрено!"));
        return false;
    }
    // An edit still open in another row is posted first, so that appending starts from a settled
    // data set.
    if (Editing(CDS_))
        CDS_->Post();
    const int oper = GetCurrentKrSpSubjID();
    if (oper == 0) {
        ui::ShowWarningMsg(
            QStringLiteral("Оператор капитального ремонта не определен!\r\n\r\nОпределите оператора и попробуйте снова"));
        return false;
    }
    int subj = 0;
    QString subjName;
    // A subject chosen in the visible filter wins over the operator's own, so the new row belongs
    // to what the user is looking at.
    if (SubjPanel->isVisible() && ShowSubjID != 0) {
        subj = ShowSubjID;
        subjName = SubjCB->currentText();
    } else
        for (const TOperator& o : Operators)
            if (o.krSpSubj_ID == oper) {
                subj = o.Subj_ID;
                subjName = o.SubjName;
                break;
            }
    if (subj == 0) {
        ui::ShowWarningMsg(QStringLiteral("Субъект не определен!\r\n\r\nОпределите субъекта и попробуйте снова."));
        return false;
    }
    const int id = services::GetGenValue(QStringLiteral("krNachPlat"), true);
    // Without an ID from the server nothing is appended.
    if (id == 0)
        return false;
    const QString adr = CDS->FindField(QStringLiteral("AdrStr")) ? forms::TextOf(CDS, "AdrStr") : QString();
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    Put(CDS_, "krSpReestr_ID", Variant(int32_t(krReestr)));
    Put(CDS_, "krSpSubj_ID", Variant(int32_t(oper)));
    // Must be put before FillAccrualDefaults, which reads the subject from the row to find its
    // period type.
    Put(CDS_, "Subj_ID", Variant(int32_t(subj)));
    Put(CDS_, "FullName", Variant(subjName));
    Put(CDS_, "Obj_ID", Variant(int32_t(Obj_ID)));
    Put(CDS_, "AdrStr", Variant(adr));
    Put(CDS_, "SpUnpState_id", Variant(int32_t(2)));
    Put(CDS_, "IsBlocked", Variant(QStringLiteral("N")));
    // the default type: the smallest above 10 of an accrual kind
    int best = 0;
    try {
        db::TDataSet* types = Book("krSpNPTypeCDS");
        for (types->First(); !types->Eof(); types->Next()) {
            const int t = Int(types, "ID"), k = Int(types, "SpMainNPType_ID");
            // From the types 5 (kind 1), 11 (kind 2), 12 (kind 5) and 14 (kind 1) this picks 12: 5
            // is not above 10, 11 is a payment, and 14 is larger.
            if (t > 10 && (k == 1 || k == 5) && (best == 0 || t < best))
                best = t;
        }
    } catch (const std::exception&) {
        // A choice made before the book failed may not be the smallest, so it is dropped and the
        // type stays empty.
        best = 0;
    }
    if (best != 0) {
        Put(CDS_, "krSpNPType_ID", Variant(int32_t(best)));
        // Only kind 1 gets a period, year and date; a default type of kind 5 leaves them to the
        // user.
        if (MainKindOf(best) == 1)
            FillAccrualDefaults();
    }
    // A row without a payment from the journal was entered by hand and is marked so.
    if (CDS_->FieldByName(QStringLiteral("krppJournal_ID")).IsNull())
        Put(CDS_, "IsManual", Variant(QStringLiteral("Y")));
    CanEdit(0, true);
    FocusNewRow();
    return true;
}

// Takes the period that holds today for the subject's period type; if none is found, the fields
// stay as they are.
void T_krNachPlatFrm::FillAccrualDefaults()
{
    const int periodType = services::GetSubjPeriodTypeID(Int(CDS_, "Subj_ID"));
    int year = QDate::currentDate().year();
    const Variant period = services::FindNachPeriodByType(periodType, year, TDateTime::Today());
    if (period.IsEmptyOrNull())
        return;
    // The old value is kept and put back, so the method also works when the rules are already off.
    const bool was = FIsEvent;
    FIsEvent = false; // the defaults are set together, not each through the field rules
    Put(CDS_, "SpPeriod_ID", period);
    Put(CDS_, "God", Variant(int32_t(year)));
    const TDateTime dat = services::GetPeriodNachDat(krReestr, period.AsInteger(), year);
    // A date up to 01.01.1700 stands for no date and empties the field. FieldChanged uses the same
    // limit but then keeps the date that is there.
    if (dat.Value() > TDateTime::EncodeDate(1700, 1, 1).Value())
        Put(CDS_, "Dat", Variant(dat));
    else
        CDS_->FieldByName(QStringLiteral("Dat")).Clear();
    FIsEvent = was;
}

// Applies only to a row being edited in an editing mode. The rules set other fields, whose
// handlers lead back here; FIsEvent is off meanwhile, so those calls return at once.
void T_krNachPlatFrm::FieldChanged(const QString& AField)
{
    if (!FIsEvent || !CDS_ || !Editing(CDS_) || EditMode == 1 || EditMode == 7)
        return;
    FIsEvent = false;
    try {
        const int kind = RowMainKind();
        const bool manualPlat
            = services::ReadConstValue(QStringLiteral("krCanManualPlat"), QStringLiteral("N"), true) == QLatin1String("Y");
        // Payments may be entered by hand only if the constant is "Y"; otherwise choosing a
        // payment type or changing a payment's date is refused by an exception.
        if (AField == QLatin1String("krSpNPType_ID") && kind == 2 && !manualPlat) {
            FIsEvent = true;
            throw EOrmelError(QStringLiteral("Ввод платежей вручную запрещен администратором системы!"));
        }
        if (AField == QLatin1String("Dat") && kind == 2 && !manualPlat) {
            FIsEvent = true;
            throw EOrmelError(QStringLiteral("Изменение параметров платежей запрещено администратором системы!"));
        }
        db::TField& period = CDS_->FieldByName(QStringLiteral("SpPeriod_ID"));
        db::TField& god = CDS_->FieldByName(QStringLiteral("God"));
        db::TField& dat = CDS_->FieldByName(QStringLiteral("Dat"));
        // For an accrual the period and year determine the date, so it is computed once both are
        // filled.
        if ((AField == QLatin1String("SpPeriod_ID") || AField == QLatin1String("God")) && kind == 1 && !period.IsNull()
            && !god.IsNull()) {
            const TDateTime d = services::GetPeriodNachDat(krReestr, period.AsInteger(), god.AsInteger());
            if (d.Value() > TDateTime::EncodeDate(1700, 1, 1).Value())
                dat.SetAsDateTime(d);
        }
        // A period chosen without a year takes the year of the row's date: with 15.03.2023 that is
        // 2023. Without a date it takes the current year.
        if (AField == QLatin1String("SpPeriod_ID") && !period.IsNull() && god.IsNull())
            god.SetAsInteger(dat.IsNull() ? QDate::currentDate().year() : dat.AsDateTime().ToQDate().year());
        // The other direction: an accrual's date finds the period and year, but only while the
        // period is empty, so a chosen period is not overwritten.
        if (AField == QLatin1String("Dat") && kind == 1 && period.IsNull() && !dat.IsNull()) {
            int year = dat.AsDateTime().ToQDate().year();
            const Variant p
                = services::FindNachPeriodByType(services::GetSubjPeriodTypeID(Int(CDS_, "Subj_ID")), year, dat.AsDateTime());
            if (!p.IsEmptyOrNull()) {
                period.SetValue(p);
                god.SetAsInteger(year);
            }
        }
        // A typed sum makes the row a manual one, unless it is tied to a payment in the journal.
        if ((AField == QLatin1String("Summa") || AField == QLatin1String("AddSumma"))
            && CDS_->FieldByName(QStringLiteral("krppJournal_ID")).IsNull())
            Put(CDS_, "IsManual", Variant(QStringLiteral("Y")));
    } catch (...) {
        // The exception goes on to the caller, but the rules must be switched on first or later
        // edits would run without them.
        FIsEvent = true;
        throw;
    }
    FIsEvent = true;
    // The type decides the kind, and with it the locked editors and the payment panel. Other
    // fields do not change these.
    if (AField == QLatin1String("krSpNPType_ID"))
        CanEdit();
}

// Asks for each row separately, and the first refusal ends the loop.
void T_krNachPlatFrm::DeleteOperations()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !DelBtn->isEnabled())
        return;
    // Collected before the selection is cleared, since the rows to delete are taken from it.
    std::vector<int> ids = RowsToDelete();
    if (QItemSelectionModel* sel = Grid->selectionModel())
        sel->clearSelection();
    // Holds what is still undeleted and is selected again at the end. With 4, 7 and 9 selected,
    // deleting 9 and refusing 7 leaves 4 and 7 selected.
    std::vector<int> left = ids;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        // Found by ID, because each deletion shifts the row positions; an ID that is no longer
        // there is skipped.
        if (!CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(*it))))
            continue;
        if (ui::MessageDlgButtons(QStringLiteral("Операция будет удалена безвозвратно.\r\nПродолжить удаление операции?"),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1, QStringLiteral("Подтверждение"))
            != 1)
            break;
        CDS_->Delete();
        std::erase(left, *it);
    }
    SelectRows(left);
    CanEdit();
}

// Offers a choice of subject only if the operators have more than one. Subjects 8, 8 and 0 make a
// single entry, as repeats and zeros are left out, and the panel stays hidden.
void T_krNachPlatFrm::RefreshSubjFilter()
{
    std::vector<std::pair<int, QString>> subjects;
    int current = 0;
    const double today = TDateTime::Today().Value();
    for (const TOperator& o : Operators) {
        if (o.Subj_ID == 0)
            continue;
        if (std::none_of(subjects.begin(), subjects.end(), [&](const auto& s) { return s.first == o.Subj_ID; }))
            subjects.emplace_back(o.Subj_ID, o.SubjName);
        // Marks the subject of an operator whose period holds today, with 0 read as open on either
        // side; FillSubjects gets it as the current one.
        if ((o.BegDat.Value() == 0 || o.BegDat.Value() <= today) && (o.EndDat.Value() == 0 || o.EndDat.Value() >= today))
            current = o.Subj_ID;
    }
    const bool show = subjects.size() > 1;
    SubjPanel->setVisible(show);
    if (!show) {
        // Clears a subject left from an earlier object, so that the totals and new rows do not go
        // on using it from a hidden panel.
        SetShowSubjID(0);
        return;
    }
    FillSubjects(subjects, current);
}

// Older threads are stopped first, as their sums belong to the former object or subject. ItogReady
// stays false until ShowItog has put in the new ones.
void T_krNachPlatFrm::RefreshItog()
{
    StopThreads();
    setProperty("ItogReady", false);
    // the user is asked here: the server connection belongs to the main thread
    auto* t = new TkrNPRefreshItogThread(this, Obj_ID, 0, ShowSubjID, krReestr, services::GetCurrentUserID());
    // Set before the start, because run reads it at once and makes a pool of its own when it is
    // null.
    t->Pool = services::ServerReaderPool();
    ThreadList.push_back(t);
    t->start(QThread::LowPriority);
}

void T_krNachPlatFrm::ShowItog(TkrNPRefreshItogThread* AThread)
{
    // A queued call may arrive after its thread was dropped from the list. The pointer is
    // therefore looked up first and used only if it is still there.
    if (std::find(ThreadList.begin(), ThreadList.end(), AThread) == ThreadList.end() || !AThread->FinishFlag)
        return;
    Itog1 = AThread->ItogSum1;
    Itog2 = AThread->ItogSum2;
    ItogSum1Edit->setText(Money(Itog1));
    ItogSum2Edit->setText(Money(Itog2));
    setProperty("ItogReady", true);
}

// Rereads the rows after a server run and returns to the row SaveID; if that is 0 or gone, the
// last row becomes current.
void T_krNachPlatFrm::RefreshCard(int SaveID)
{
    if (!CDS_)
        return;
    // The row still being edited is cancelled, as it would otherwise hold up the reopening.
    if (Editing(CDS_))
        CDS_->Cancel();
    // If ReopenRows is refused, this value stays and makes the next Init read the rows again.
    TekObjID = -1; // read again whatever changed
    ReopenRows();
    if (SaveID == 0 || !CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(SaveID))))
        CDS_->Last();
    RefreshItog();
    CanEdit();
}

bool T_krNachPlatFrm::CheckChange()
{
    // Changes already posted into the data set but not yet saved count too, not only a row being
    // edited.
    if (!CDS_ || (!Editing(CDS_) && Changes(CDS_) == 0))
        return true;
    const int r = ui::MessageDlgButtons(QStringLiteral("В журнале обнаружены несохраненные изменения. \r\nСохранить изменения?"),
        ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Продолжить без сохранения"), QStringLiteral("Отмена")}, 2,
        QStringLiteral("Подтверждение"));
    // The rows are saved together with the card, so without a card there is nothing to save them
    // through and the result is false.
    return r == 1 && CardFrm && CardFrm->SaveInHost();
}

// The server calculates from saved data, so unsaved changes of the card or of the rows would be
// missing from a run. Returns false when the user cancels or the saving fails, and the run is then
// not started.
bool T_krNachPlatFrm::ConfirmCardSaved()
{
    if (!CardFrm || (!Editing(CardFrm->CDS) && Changes(CardFrm->CDS) == 0 && !Editing(CDS_) && Changes(CDS_) == 0))
        return true;
    if (ui::MessageDlgButtons(QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе "
                                             "операции.\r\nДля корректного расчета рекомендуем сохранить выполненные изменения. "
                                             "\r\rСохранить изменения?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1, QStringLiteral("Подтверждение"))
        != 1)
        return false;
    return CardFrm->SaveInHost();
}

// The operator is worked out anew for each action, so a change made in the operators' window
// counts the next time.
void T_krNachPlatFrm::RunOperation(QAction* AAction)
{
    const int oper = GetCurrentKrSpSubjID();
    if (AAction == krObjN) {
        const QString cls = QStringLiteral("T_krObjFrm");
        std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(cls);
        if (services::InitServiceWindow(
                *w, cls, QString(), {{"Obj_ID", Obj_ID}, {"Mode", EditMode}, {"Reestr", Reestr}, {"OldDocID", 0}})
            && w->ShowModal() == 1) {
            // The window may have changed the operators, so the list behind new rows and runs is
            // loaded again; any result other than 1 changes nothing here.
            LoadOperators();
            RefreshItog();
        }
    } else if (AAction == FixOperN)
        services::ShowKrFixOperJournal(krReestr, oper, 0, false, QString(), QString());
    else if (AAction == AutoNachN || AAction == AutoNachPenjaN) {
        if (!ConfirmCardSaved())
            return;
        const bool ran = AAction == AutoNachN ? services::RunKrAutoNach(krReestr, oper, Obj_ID)
                                              : services::RunKrAutoNachPenja(krReestr, oper, Obj_ID);
        // The current row's ID is taken before the rows are reread, so the user comes back to the
        // same operation.
        if (ran)
            RefreshCard(CDS_ && !CDS_->IsEmpty() ? Int(CDS_, "ID") : 0);
    } else if (AAction == ShowPlatN && CDS_ && !CDS_->IsEmpty())
        services::ShowkrppJournal(krReestr, Int(CDS_, "krppJournal_ID"), false, QString(), QString());
    else if (AAction == ExportN)
        services::ExportGridToFile(Reestr, services::ExportGridOf(*Grid), services::efXlsx, false, false, 0, false);
}

// Reads a flag by name; a name the form does not know gives false.
bool T_krNachPlatFrm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("IsAfterAppend"))
        return IsAfterAppend;
    return false;
}

// The counterpart of Flag: sets the same flag by name and ignores other names.
void T_krNachPlatFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("IsAfterAppend"))
        IsAfterAppend = AValue.AsBoolean();
}

} // namespace ormel::client::payments
