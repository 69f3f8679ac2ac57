/*
 * Shows two read-only journals of capital-repair operations, both built on TPayJournalBase. Each
 * Init picks the data set, ties FDS to it, builds an SQL condition with a readable description and
 * hands both to ApplyFilterAndShow; CanEdit then sets the buttons by the current rows. The journal
 * of fixings can also start a fixing, show its result tables and roll back the last one, while the
 * other lists the objects an operation has processed. When opened for choosing, a journal returns
 * its row through the shared SprChoice record and closes.
 */
#include "client/payments/krOperJournalForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TkrFixOperFrm, &TkrFixOperFrm::Init);
ORMEL_REGISTER_WINDOW(TkrPlatOperFrm, &TkrPlatOperFrm::Init);

namespace {

using namespace forms;

// These kinds go to the base constructor and are not the register numbers: TkrFixOperFrm works
// with 92 and TkrPlatOperFrm with 91, the same in Init, export and filter.
constexpr int kPlatOperKind = 23, kFixOperKind = 24;
const QString kStorage = QStringLiteral("Журнал автоматических операций КАПИТАЛЬНЫЙ РЕМОНТ");

// the journals' look-up columns read these books
void OpenBooks()
{
    // Each book has its own try, so one that cannot be opened does not keep the other closed. A
    // failure is passed over without a message.
    for (const char* b : {"krSpSubjCDS", "krSpReestrCDS"})
        try {
            services::OpenDataSetIfClosed(&services::Services().RefBook(QString::fromLatin1(b)));
        } catch (const std::exception&) {
        }
}

// Also opens the books, so an Init that gets its data set here has the look-up names ready. A data
// set given by the caller wins over the shared one called AName.
db::TDataSet* DataSetOr(db::TDataSet* AGiven, const char* AName)
{
    OpenBooks();
    return AGiven ? AGiven : &services::Services().DataSets().ClientDataSet(QString::fromLatin1(AName));
}

QString OperatorName(int AOperator)
{
    try {
        db::TDataSet* book = &services::Services().RefBook(QStringLiteral("krSpSubjCDS"));
        services::OpenDataSetIfClosed(book);
        // The book is shared, and a filter left on it from elsewhere could hide the operator from
        // Locate.
        book->SetFiltered(false);
        if (book->Locate(QStringLiteral("ID"), Variant(int32_t(AOperator)), {}))
            return TextOf(book, "Name");
    } catch (const std::exception&) {
    }
    return {};
}

// Null, closed and empty all count as no rows; the order matters, since IsEmpty is asked only of
// an open set.
bool HasRows(db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// The current row chosen for the caller, the journal closed.
void ChooseCurrent(TPayJournalBase& AJournal, QPushButton* AChooseBtn)
{
    // A double click comes here without going through the button, so the button's state is tested
    // as well: CanEdit turns it off when there is no row or the journal was not opened for
    // choosing.
    if (!AChooseBtn->isEnabled())
        return;
    services::FillSprCommonRecord(AJournal.CDS, services::SprChoice());
    services::SprChoice().Choose = true;
    AJournal.close();
}

// "Выбрать", a double click on a row (not on its user) and "Закрыть".
void ConnectChoose(TPayJournalBase& AJournal, QPushButton* AChooseBtn, QPushButton* ACloseBtn)
{
    // The journal is the context object of these connections, so they end with it and the captured
    // reference does not outlive it.
    QObject::connect(AChooseBtn, &QPushButton::clicked, &AJournal,
        [&AJournal, AChooseBtn] { TPayJournalBase::Guarded([&] { ChooseCurrent(AJournal, AChooseBtn); }); });
    QObject::connect(ACloseBtn, &QPushButton::clicked, &AJournal, [&AJournal] { AJournal.close(); });
    QObject::connect(
        AJournal.View, &QAbstractItemView::doubleClicked, &AJournal, [&AJournal, AChooseBtn](const QModelIndex& AIndex) {
            const QString f = ui::GetColumnFieldName(*AJournal.View, AIndex.column());
            if (f != QLatin1String("UserName") && AChooseBtn->isVisible())
                TPayJournalBase::Guarded([&] { ChooseCurrent(AJournal, AChooseBtn); });
        });
}

} // namespace

// Drives the menu, the query and its title from one list. The vector is static because the menu
// actions keep references to its entries. The entry with First set must stay at the front, where
// StartClick takes it from, and its action name FirstFixN is also known to CanEdit.
const std::vector<TkrFixTable>& krFixTables()
{
    static const std::vector<TkrFixTable> t = {
        {"krFixTableFunc", "FirstFixN", QStringLiteral("Первоначальная выгрузка"), QStringLiteral("Включение новых объектов"),
            true},
        {"krChangeInTableFunc", "ChangeInN", QStringLiteral("Включение (или изменение даты включения)"),
            QStringLiteral("Включение новых объектов"), false},
        {"krChangeOutTableFunc", "ChangeOutN", QStringLiteral("Исключение (или изменение даты исключения)"),
            QStringLiteral("Исключение объектов"), false},
        {"krChangeSTableFunc", "ChangeSN", QStringLiteral("Изменение площади"), QStringLiteral("Изменение площади"), false},
        {"krChangeAdrTableFunc", "ChangeAdrN", QStringLiteral("Изменение адреса"), QStringLiteral("Изменение адреса"), false},
    };
    return t;
}

// For krChangeSTableFunc and 17 this gives "SELECT * From krChangeSTableFunc(17)". The name goes
// into the text as it stands, so it has to be one from krFixTables().
QString krFixTableSQL(const char* AFunction, int AFixOperID)
{
    // the functions live in the default schema of the database
    return QStringLiteral("SELECT * From %1(%2)").arg(QString::fromLatin1(AFunction)).arg(AFixOperID);
}

// -- the journal of fixings ---------------------------------------------------------------------------

TkrFixOperFrm::TkrFixOperFrm(QWidget* AParent)
    : TPayJournalBase(kFixOperKind, AParent)
{
    using Self = TkrFixOperFrm;
    setObjectName(QStringLiteral("krFixOperFrm"));
    setWindowTitle(QStringLiteral("Журнал (протоколы) операций выгрузки (капитальный ремонт)"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Журнал_выгрузок_капремонт");
    const TNode layout = Panel(TLayout::Vertical,
        {
            ListToolPanel({
                Button(ORMEL_MEMBER(StartBtn), QStringLiteral("ФОРМИРОВАНИЕ ДАННЫХ\r\nдля выгрузки за период")),
                Button(ORMEL_MEMBER(ViewBtn), QStringLiteral("Просмотр/Выгрузка\r\nизменений")),
                Button(ORMEL_MEMBER(OtkatBtn), QStringLiteral("Откатить операцию")),
            }),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral("Выбрать")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    Build(*this, layout, this);
    SetupJournalView(QStringLiteral("krFixOperView"), kStorage);
    ConnectListTools();
    TablesMenu = new QMenu(this);
    TablesMenu->setObjectName(QStringLiteral("TablesMenu"));
    for (const TkrFixTable& t : krFixTables()) {
        QAction* a = TablesMenu->addAction(t.Caption);
        a->setObjectName(QString::fromLatin1(t.Action));
        connect(a, &QAction::triggered, this, [this, &t] { Guarded([&] { ShowTable(t); }); });
    }
    ViewBtn->setMenu(TablesMenu);
    // the grid's menu carries the same tables
    auto* popup = new QMenu(this);
    // The popup holds the very same TablesMenu as the button, so the enabling done in CanEdit
    // applies in both places.
    popup->addMenu(TablesMenu)->setText(QStringLiteral("Просмотр/выгрузка изменений..."));
    // Qt emits customContextMenuRequested only under this policy, and for a scroll area the
    // position is relative to the viewport.
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(View, &QWidget::customContextMenuRequested, this,
        [this, popup](const QPoint& APos) { popup->popup(View->viewport()->mapToGlobal(APos)); });
    OnClick(StartBtn, [this] { StartClick(); });
    OnClick(OtkatBtn, [this] { OtkatClick(); });
    ConnectChoose(*this, ChooseBtn, CloseBtn);
    PlaceAfter(nullptr, QSize(980, 600));
}

// Returns the SQL condition and adds its description to AText; without an operator the result is
// empty and AText unchanged. For krSpSubj_ID 12 the condition is "M.krSpSubj_ID=12"; the
// description gives the operator's name, or the code 12 when no name is found. A comma separates
// it from text already there.
QString TkrFixOperFrm::OperatorCondition(QString& AText) const
{
    if (krSpSubj_ID == 0)
        return {};
    const QString name = OperatorName(krSpSubj_ID);
    AText += (AText.isEmpty() ? QString() : QStringLiteral(","))
        + (name.isEmpty() ? QStringLiteral("Код оператора=") + QString::number(krSpSubj_ID)
                          : QStringLiteral("Оператора=") + name);
    return QStringLiteral("M.krSpSubj_ID=") + QString::number(krSpSubj_ID);
}

bool TkrFixOperFrm::Init(QString ACaption, int AReestr, int AInitID, int AOperator, QString AWhereSQL, QString ANewFilterStr,
    bool AForChoose, db::TDataSet* ADataSet)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    OrmelProperties().SetReestr(92);
    krReestr = AReestr;
    krSpSubj_ID = AOperator;
    ForChoose = AForChoose;
    CDS = DataSetOr(ADataSet, "krFixOperCDS");
    FDS->SetDataSet(CDS);
    ChooseBtn->setVisible(ForChoose);
    QString where = AWhereSQL, text = ANewFilterStr;
    // A caller's condition "M.ID>5" and operator 12 become "M.ID>5 And M.krSpSubj_ID=12"; without
    // a caller's condition the And is left out.
    if (const QString own = OperatorCondition(text); !own.isEmpty())
        where += (where.trimmed().isEmpty() ? QString() : QStringLiteral(" And ")) + own;
    // AInitID counts only when neither the caller nor the operator has given a condition. So 40
    // alone shows the one operation with ID 40, while 40 with operator 12 shows that operator's
    // operations.
    if (AInitID != 0 && where.trimmed().isEmpty()) {
        where = QStringLiteral("M.ID=") + QString::number(AInitID);
        text = QStringLiteral("Код операции=") + QString::number(AInitID);
    }
    return ApplyFilterAndShow(where, text);
}

bool TkrFixOperFrm::ApplyFilter(const QString& AWhereSQL, const QString& AFilterText)
{
    return ReadJournal({AWhereSQL}, AFilterText);
}

void TkrFixOperFrm::SetupColumns()
{
    static const TListDecl d {.StorageName = kStorage,
        .Columns
        = {{"ID", QStringLiteral("Код")}, {"krSpReestr", QStringLiteral("Реестр")}, {"krSpSubj", QStringLiteral("Оператор")},
            {"BegDat", QStringLiteral("Период с")}, {"EndDat", QStringLiteral("Период по")},
            {"DatOper", QStringLiteral("Дата операции")}, {"UserName", QStringLiteral("Пользователь")},
            {"Prim", QStringLiteral("Примечание")}, {"User_ID", QStringLiteral("Код пользователя")}}};
    ApplyJournalColumns(d, {"User_ID"}, {}, nullptr);
}

// Start needs only a register, so a fixing can be made from an empty journal; the rest needs a
// row. In the menu the comparison makes two exclusive groups: on a first fixing just FirstFixN is
// enabled, on a later one just the other four.
void TkrFixOperFrm::CanEdit()
{
    const bool rows = HasRows(CDS);
    ChooseBtn->setEnabled(ForChoose && rows);
    ViewBtn->setEnabled(rows);
    OtkatBtn->setEnabled(rows);
    StartBtn->setEnabled(krReestr != 0);
    for (QAction* a : TablesMenu->actions()) {
        const bool first = a->objectName() == QLatin1String("FirstFixN");
        a->setEnabled(rows && first == IsFirstFixing());
    }
}

// A first fixing is recognised by a period that begins and ends at the same value: day numbers
// 45000 and 45000 make one, 45000 and 45090 do not. A missing date, or no row, gives false.
bool TkrFixOperFrm::IsFirstFixing() const
{
    if (!HasRows(CDS))
        return false;
    const db::TField& b = CDS->FieldByName(QStringLiteral("BegDat"));
    const db::TField& e = CDS->FieldByName(QStringLiteral("EndDat"));
    return !b.IsNull() && !e.IsNull() && b.AsDateTime().Value() == e.AsDateTime().Value();
}

void TkrFixOperFrm::ExportBtnClick(int AFormat)
{
    services::ExportGridOfForm(cxGrid, 92, AFormat);
}

void TkrFixOperFrm::FilterBtnClick()
{
    RunRegisterFilter(92, krReestr);
}

void TkrFixOperFrm::ChooseBtnClick()
{
    ChooseCurrent(*this, ChooseBtn);
}

void TkrFixOperFrm::StartClick()
{
    const int id = services::RunKrAutoFix(krReestr, krSpSubj_ID);
    if (id == 0)
        return;
    // Set before the journal is read again, so the caller learns of the new fixing even if that
    // reading fails.
    Changed = true;
    // the operator's fixings when the journal has one, else the new fixing alone
    QString text;
    QString where = OperatorCondition(text);
    if (where.isEmpty()) {
        where = QStringLiteral("M.ID=") + QString::number(id);
        text = QStringLiteral("Код операции=") + QString::number(id);
    }
    // The cursor must stand on the new row, because CanEdit, IsFirstFixing and ShowTable all read
    // the current one.
    if (!ApplyFilterAndShow(where, text) || !CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)), {}))
        return;
    CanEdit();
    // A first fixing has one table to show, so it opens directly. For a later one the user picks
    // from the menu, which opens at the right edge of ViewBtn and only if the window is visible.
    if (IsFirstFixing())
        ShowTable(krFixTables().front());
    else if (isVisible())
        TablesMenu->popup(ViewBtn->mapToGlobal(QPoint(ViewBtn->width(), 0)));
}

void TkrFixOperFrm::ShowTable(const TkrFixTable& ATable)
{
    if (!HasRows(CDS))
        return;
    if (ATable.First && !IsFirstFixing()) {
        services::ShowWarning(QStringLiteral("Операция не является первоначальной выгрузкой (фиксацией)"));
        return;
    }
    // The right is checked for the register of the row, which need not be the krReestr the journal
    // was opened with.
    const int reestr = IntOf(CDS, "krSpReestr_ID");
    if (!services::CheckKrReestrRight(nullptr, reestr, -1, true, QStringLiteral("krFixOper"), 1))
        return;
    services::ShowQueryResultBySQL(krFixTableSQL(ATable.Function, IntOf(CDS, "ID")), QString(), ATable.Title);
}

void TkrFixOperFrm::OtkatClick()
{
    if (!HasRows(CDS))
        return;
    const int reestr = IntOf(CDS, "krSpReestr_ID"), oper = IntOf(CDS, "krSpSubj_ID");
    if (reestr == 0 || oper == 0)
        return;
    TDateTime last;
    // The last fixing is looked up for the row's own register and operator, and only a row whose
    // EndDat equals that date may be rolled back. If the last one ends on day 45090, a row ending
    // on 45000 brings the warning, as does one without an EndDat.
    services::GetKrLastFixDat(reestr, oper, last);
    const db::TField& end = CDS->FieldByName(QStringLiteral("EndDat"));
    if (end.IsNull() || end.AsDateTime().Value() != last.Value()) {
        services::ShowWarning(QStringLiteral("Возможен откат только последней операции выгрузки (фиксации)"));
        return;
    }
    if (services::AskButtons(
            QStringLiteral(
                "Информация операции выгрузки (фиксации) уже могла быть передана оператору, \r\nа также на ее основе уже "
                "могли быть сделаны начисления взносов.\r\nОткат операции может привести к потере важной информации, "
                "нарушить стабильность функционирования подсистемы\r\n\r\nВы действительно хотите откатить операцию "
                "выгрузки (фиксации)?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    if (services::ExecKrOtkatFix(IntOf(CDS, "ID"))) {
        Changed = true;
        Refresh();
    }
}

// Changed is raised by StartClick and OtkatClick, so the caller can tell whether to reread its own
// data.
Variant TkrFixOperFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("Changed"))
        return Variant(Changed);
    return {};
}

// -- the journal of automatic operations --------------------------------------------------------------

TkrPlatOperFrm::TkrPlatOperFrm(QWidget* AParent)
    : TPayJournalBase(kPlatOperKind, AParent)
{
    using Self = TkrPlatOperFrm;
    setObjectName(QStringLiteral("krPlatOperFrm"));
    setWindowTitle(QStringLiteral("Журнал (протоколы) автоматических операций (капитальный ремонт)"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Журнал_операций_капремонт");
    const TNode layout = Panel(TLayout::Vertical,
        {
            ListToolPanel({Button(ORMEL_MEMBER(ObjectsBtn), QStringLiteral("Показать объекты"))}),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Пользователь"),
                        {Field(ORMEL_MEMBER(UserEdit), "UserName").ReadOnly(), Label(QStringLiteral("Дата операции")),
                            Field(ORMEL_MEMBER(DatOperEdit), "DatOper").OfKind(ui::TValueKind::vkDateTime).ReadOnly()}),
                    Row(QStringLiteral("Тип операции"),
                        {Field(ORMEL_MEMBER(TypeEdit), "PlatOperType").ReadOnly(), Label(QStringLiteral("Дата")),
                            Field(ORMEL_MEMBER(DatEdit), "Dat").ReadOnly()}),
                    Row(QStringLiteral("Оператор"), {Field(ORMEL_MEMBER(OperEdit), "krSpSubj").ReadOnly()}),
                    Row(QStringLiteral("Период с"),
                        {Field(ORMEL_MEMBER(PeriodEdit), "Period").ReadOnly(), Label(QStringLiteral("год")),
                            Field(ORMEL_MEMBER(GodEdit), "God").ReadOnly(), Label(QStringLiteral("по")),
                            Field(ORMEL_MEMBER(EndPeriodEdit), "EndPeriod").ReadOnly(), Label(QStringLiteral("год")),
                            Field(ORMEL_MEMBER(EndGodEdit), "EndGod").ReadOnly()}),
                    Row(QStringLiteral("Примечание"), {Field(ORMEL_MEMBER(PrimEdit), "Prim").ReadOnly()}),
                }),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral("Выбрать")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // The fields under the grid are bound to FDS and follow the current row, so unlike the journal
    // of fixings this one passes the data source to Build.
    Build(*this, layout, this, FDS.get());
    for (ui::TOrmelDataEditor* e :
        {UserEdit, DatOperEdit, TypeEdit, DatEdit, PrimEdit, OperEdit, PeriodEdit, GodEdit, EndPeriodEdit, EndGodEdit})
        e->SetReadOnly(true);
    SetupJournalView(QStringLiteral("krPlatOperView"), kStorage);
    ConnectListTools();
    OnClick(ObjectsBtn, [this] { ObjectsClick(); });
    ConnectChoose(*this, ChooseBtn, CloseBtn);
    PlaceAfter(nullptr, QSize(1000, 640));
}

// Takes the same parameters as TkrFixOperFrm::Init, so the operator has a place but is not used.
// As there, AInitID counts only when no other condition is given.
bool TkrPlatOperFrm::Init(QString ACaption, int AReestr, int AInitID, int, QString AWhereSQL, QString ANewFilterStr,
    bool AForChoose, db::TDataSet* ADataSet)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    OrmelProperties().SetReestr(91);
    krReestr = AReestr;
    ForChoose = AForChoose;
    CDS = DataSetOr(ADataSet, "krPlatOperCDS");
    FDS->SetDataSet(CDS);
    ChooseBtn->setVisible(ForChoose);
    if (AInitID != 0 && AWhereSQL.trimmed().isEmpty())
        return ApplyFilterAndShow(
            QStringLiteral("M.ID=") + QString::number(AInitID), QStringLiteral("Код операции=") + QString::number(AInitID));
    return ApplyFilterAndShow(AWhereSQL, ANewFilterStr);
}

bool TkrPlatOperFrm::ApplyFilter(const QString& AWhereSQL, const QString& AFilterText)
{
    return ReadJournal({AWhereSQL}, AFilterText);
}

void TkrPlatOperFrm::SetupColumns()
{
    static const TListDecl d {.StorageName = kStorage,
        .Columns = {{"ID", QStringLiteral("Код")}, {"krSpReestr", QStringLiteral("Реестр")},
            {"krSpSubj", QStringLiteral("Оператор")}, {"PlatOperType", QStringLiteral("Тип операции")},
            {"DatOper", QStringLiteral("Дата операции")}, {"Dat", QStringLiteral("Дата")}, {"Period", QStringLiteral("Период")},
            {"God", QStringLiteral("Год")}, {"EndPeriod", QStringLiteral("Период по")}, {"EndGod", QStringLiteral("Год по")},
            {"UserName", QStringLiteral("Пользователь")}, {"RepObj", QStringLiteral("Тип протокола")},
            {"Prim", QStringLiteral("Примечание")}, {"User_ID", QStringLiteral("Код пользователя")}}};
    ApplyJournalColumns(d, {"EndPeriod", "EndGod", "User_ID"}, {}, nullptr);
}

void TkrPlatOperFrm::CanEdit()
{
    const bool rows = HasRows(CDS);
    ChooseBtn->setEnabled(ForChoose && rows);
    ObjectsBtn->setEnabled(rows);
}

void TkrPlatOperFrm::ExportBtnClick(int AFormat)
{
    services::ExportGridOfForm(cxGrid, 91, AFormat);
}

void TkrPlatOperFrm::FilterBtnClick()
{
    RunRegisterFilter(91, krReestr);
}

void TkrPlatOperFrm::ChooseBtnClick()
{
    ChooseCurrent(*this, ChooseBtn);
}

// Does nothing when no ShowList handler is installed. For operation 17 the list is limited to the
// objects M for which krProtocol has a row with krPlatOper_ID=17; Exists keeps an object with
// three such rows from appearing three times.
void TkrPlatOperFrm::ObjectsClick()
{
    if (!HasRows(CDS) || !services::MoneyWindows().ShowList)
        return;
    services::MoneyWindows().ShowList(QStringLiteral("sAppart"),
        QStringLiteral("Объекты, обработанные в ходе автоматической операции"),
        QStringLiteral("Exists(Select ID From krProtocol Where krPlatOper_ID=%1 And Obj_ID=M.ID)").arg(IntOf(CDS, "ID")));
}

// This journal does not change data itself, so it has nothing to report under whatever name.
Variant TkrPlatOperFrm::WindowValue(const QString&) const
{
    return {};
}

} // namespace ormel::client::payments
