/*
 * Builds and runs the operations journal window: a grid over a dataset that the caller owns, a
 * panel of labels for the current row, and the filter, print, export, rollback and choose actions.
 * Init must come before any use of the data, since it stores the dataset and loads it through
 * ApplyFilter, which puts each condition onto the same base SQL text. Selecting a row, filtering
 * or refreshing all lead to ShowCurrent, which rereads the fields into the panel. Two results
 * leave the window: ChangeFlag, set after a successful rollback and read through WindowValue, and
 * the shared SprChoice record, filled by ChooseClick.
 */
#include "client/payments/UPlatOperForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/Exports.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/money/PaymentJournalOps.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TUPlatOperFrm, &TUPlatOperFrm::InitJournal);

namespace {

using namespace forms;

// The register number this window gives to its filter, export, report and settings calls. It is
// not UnpReestr, which holds the register the caller passed in.
constexpr int kReestr = 241;
// The same kind goes to GetDataSetSQLText and to both RefreshDataSet calls, so reading the base
// text and reloading the rows must keep using one value.
constexpr int kQueryKind = 22;

// The full column set, built once and shared. ApplyFilter works on a copy, because it drops
// columns and may change the caption of KBK.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Журнал автоматических операций ЗУ"),
        .Columns = {{"ID", QStringLiteral("Код операции")}, {"UserName", QStringLiteral("Имя пользователя")},
            {"DatOper", QStringLiteral("Дата операции")}, {"PlatOperType", QStringLiteral("Тип операции")},
            {"IsIndividual", QStringLiteral("Характер")}, {"SpUNPReestr_ID", QStringLiteral("Код реестра")},
            {"RepObj", QStringLiteral("Вид протокола")}, {"Dat", QStringLiteral("Дата")}, {"KBK", QStringLiteral("КБК")},
            {"Period", QStringLiteral("Период")}, {"God", QStringLiteral("Год")}, {"EndPeriod", QStringLiteral("Период по")},
            {"EndGod", QStringLiteral("Год по")}, {"SpUNPThreme_ID", QStringLiteral("Схема начисления")},
            {"FileName", QStringLiteral("Имя файла")}, {"ArName", QStringLiteral("Договор / субъект")},
            {"Prim", QStringLiteral("Примечание")}, {"PlatOperOtkat_ID", QStringLiteral("Код операции отката")},
            {"OtkatUserName", QStringLiteral("Пользователь, выполнивший операцию отката")},
            {"OtkatDat", QStringLiteral("Дата операции отката")}}};
    return d;
}

// Gives the display text of a field in the current row. A null or closed dataset, an empty one, an
// unknown field and a null value all give an empty string, so callers need no checks of their own.
QString Text(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f
        = ADataSet && ADataSet->Active() && !ADataSet->IsEmpty() ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->DisplayText() : QString();
}

// The integer counterpart of Text, with 0 for every case where no value can be read. The handlers
// below therefore treat an ID of 0 as "no such object" and do nothing.
int Int(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f
        = ADataSet && ADataSet->Active() && !ADataSet->IsEmpty() ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Runs a button or menu action so that no standard exception gets out of a Qt slot, through which
// it must not travel. EAbort ends the action silently; other standard exceptions are shown to the
// user.
template <typename F> void Guarded(F AHandler)
{
    try {
        AHandler();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

} // namespace

TUPlatOperFrm::TUPlatOperFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("UPlatOperFrm"));
    setWindowTitle(QStringLiteral("Журнал (протоколы) автоматических операций"));
    using Self = TUPlatOperFrm;
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(FilterBtn), QStringLiteral(" Фильтр")).WithHint(QStringLiteral("Фильтр (Ctrl+F)")),
                    Button(ORMEL_MEMBER(ClearFilterBtn), QStringLiteral(" Снять"))
                        .WithHint(QStringLiteral("Снять фильтр (Ctrl+D)")),
                    Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")).WithHint(QStringLiteral("Обновить (F5)")),
                    Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать протокола"))
                        .WithHint(QStringLiteral("Печать протокола (Ctrl+P)")),
                    Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт")).WithHint(QStringLiteral("Экспорт (Ctrl+E)")),
                    Stretch(),
                    Button(ORMEL_MEMBER(OtkatBtn), QStringLiteral("Откатить операцию")),
                }),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Имя пользователя"),
                        {Custom(ORMEL_MEMBER(UserNameLabel)), Label(QStringLiteral("Дата операции")),
                            Custom(ORMEL_MEMBER(DatOperLabel)), Stretch()}),
                    Row(QStringLiteral("Тип операции"),
                        {Custom(ORMEL_MEMBER(PlatOperTypeLabel)), Label(QStringLiteral("Дата")), Custom(ORMEL_MEMBER(DatLabel)),
                            Label(QStringLiteral("Характер операции")), Custom(ORMEL_MEMBER(IsIndividualLabel)), Stretch()}),
                    Row(QStringLiteral("Имя файла"), {Custom(ORMEL_MEMBER(FileNameLabel)).WithStretch(1)}),
                    Row(QStringLiteral("Период:   с"),
                        {Custom(ORMEL_MEMBER(PeriodLabel)), Label(QStringLiteral("Период:   по")),
                            Custom(ORMEL_MEMBER(EndPeriodLabel)), Stretch()}),
                    Row(QStringLiteral("Примечание"), {Custom(ORMEL_MEMBER(PrimLabel)).WithStretch(1)}),
                    Row(QStringLiteral("Состояние"),
                        {Custom(ORMEL_MEMBER(StateLabel)), Label(QStringLiteral("Схема")), Custom(ORMEL_MEMBER(ThemeLabel)),
                            Stretch()}),
                    Row(QStringLiteral("Договор"),
                        {Custom(ORMEL_MEMBER(ArNameLabel)).WithStretch(1),
                            Button(ORMEL_MEMBER(ArBtn), QStringLiteral("Выбрать из списка"))}),
                    Row(QStringLiteral("Субъект"),
                        {Custom(ORMEL_MEMBER(SubjLabel)).WithStretch(1),
                            Button(ORMEL_MEMBER(SubjBtn), QStringLiteral("Выбрать из списка"))}),
                }),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral("Выбрать")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Закрыть"))}),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // Build must run before anything below, because the widget members are null until then and the
    // next lines already dereference them.
    Build(*this, layout, this);
    for (QLabel* l : {UserNameLabel, DatOperLabel, PlatOperTypeLabel, DatLabel, IsIndividualLabel, FileNameLabel, PeriodLabel,
             EndPeriodLabel, PrimLabel, StateLabel, ThemeLabel, ArNameLabel, SubjLabel}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(90);
        // Lets the user select and copy the shown values, although they are plain labels.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    View = cxGrid->ActiveView();
    View->setObjectName(QStringLiteral("UPlatOperView"));
    cxGrid->OrmelProperties().StorageName = GridDecl().StorageName;
    cxGrid->OrmelProperties().AutoRestore = false;
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->GroupByBoxVisible = false;
    services::SetupGridView(*View);
    // The two status panels are not part of the declared layout, so they are made by hand once
    // StatusBar exists.
    StatusCountPanel = new QLabel(QStringLiteral("Записей: "), StatusBar);
    StatusCountPanel->setMinimumWidth(200);
    StatusFilterPanel = new QLabel(QStringLiteral("Фильтр: НЕТ"), StatusBar);
    StatusBar->addWidget(StatusCountPanel);
    StatusBar->addWidget(StatusFilterPanel, 1);
    FDS = std::make_unique<db::TDataSource>();

    auto* exportMenu = new QMenu(ExportBtn);
    exportMenu->addAction(QStringLiteral("Экспорт..."), this,
        [this] { Guarded([this] { services::ExportGridOfForm(cxGrid, kReestr, services::DefaultExportMenuIndex()); }); });
    exportMenu->addAction(QStringLiteral("Экспорт выделенного..."), this,
        [this] { Guarded([this] { services::ExportGridOfForm(cxGrid, kReestr, services::DefaultExportMenuIndex()); }); });
    ExportBtn->setMenu(exportMenu);

    // Every button connected through this helper gets the Guarded handling. ExitBtn is connected
    // separately, as it only clears the choice and closes.
    auto on = [this](QPushButton* AButton, auto AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] { Guarded(AHandler); });
    };
    on(FilterBtn, [this] {
        QString text;
        services::TReestrFilterOptions o;
        o.WithWindow = true;
        o.View = View;
        o.SubReestrID = UnpReestr;
        // The new caption is taken over only when the filter reports success; otherwise FilterStr
        // and the counters stay as they were.
        if (services::ApplyRegisterFilter(kReestr, CDS, text, o)) {
            FilterStr = text;
            RecordCount();
        }
    });
    on(ClearFilterBtn, [this] {
        // An empty condition makes ApplyFilter go back to the bare base SQL, which also removes a
        // condition that Init was given.
        if (ApplyFilter(QString(), QString()))
            RecordCount();
    });
    on(RefreshBtn, [this] { Refresh(); });
    on(PrintBtn, [this] {
        if (Int(CDS, "ID") != 0)
            services::OpenReportsWindow(false, kReestr, CDS, QStringLiteral("ID"), false, false, false, false);
    });
    on(OtkatBtn, [this] { OtkatClick(); });
    on(ChooseBtn, [this] { ChooseClick(); });
    on(ArBtn, [this] {
        // The condition limits the opened list to the one contract: with Arenda_ID 15 it is
        // "M.ID=15". A row without a contract opens nothing.
        if (const int id = Int(CDS, "Arenda_ID"); id != 0)
            services::ShowUArendaSpis(nullptr, id, false, QStringLiteral("M.ID=") + QString::number(id), QString());
    });
    on(SubjBtn, [this] {
        if (const int id = Int(CDS, "Subj_ID"); id != 0)
            services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), id, false,
                QStringLiteral("M.ID=") + QString::number(id), {});
    });
    connect(ExitBtn, &QPushButton::clicked, this, [this] {
        // Clears the choice flag first, so that a caller reading SprChoice after the window closes
        // does not take an earlier choice for a new one.
        services::SprChoice().Choose = false;
        close();
    });
    connect(View, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        Guarded([&] {
            const QString field = ui::GetColumnFieldName(*View, AIndex.column());
            // The user-name columns return before the choose branch, so a double click there never
            // picks the row, even in choose mode.
            if (field == QLatin1String("UserName") || field == QLatin1String("OtkatUserName")) {
                if (const int user = Int(CDS, "User_ID"); user != 0 && services::MoneyWindows().ShowUserCard)
                    services::MoneyWindows().ShowUserCard(user, 2);
                return;
            }
            if (ForChoose)
                ChooseClick();
        });
    });
    resize(1000, 620);
}

TUPlatOperFrm::~TUPlatOperFrm() = default;

// Adapts the opener's argument order to Init. The fourth argument is ignored, and an empty caption
// keeps the title set by the constructor.
bool TUPlatOperFrm::InitJournal(QString ACaption, int AReestr, int AInitID, int, QString AWhereSQL, QString ANewFilterStr,
    bool AForChoose, db::TDataSet* ADataSet)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    return Init(AReestr, ADataSet, AForChoose, ANewFilterStr, AWhereSQL, AInitID);
}

bool TUPlatOperFrm::Init(
    int AUnpReestr, db::TDataSet* ACDS, bool AForChoose, const QString& AFilterStr, const QString& AWhereSQL, int AInitID)
{
    // A null dataset is refused at once, since ApplyFilter would otherwise pass it on when reading
    // the SQL text.
    if (!ACDS)
        throw EOrmelError(QStringLiteral("Не передан набор данных журнала автоматических операций"));
    UnpReestr = AUnpReestr;
    OrmelProperties().SetReestr(kReestr);
    // The register's own label for the KBK column is optional. If reading it fails, the label
    // stays empty and ApplyFilter keeps the declared caption.
    try {
        KBKLabel = services::GetKBKLabel(AUnpReestr);
    } catch (const std::exception&) {
        KBKLabel.clear();
    }
    // The window only borrows this dataset and never frees it, so it has to outlive the window.
    CDS = ACDS;
    FDS->SetDataSet(CDS);
    ForChoose = AForChoose;
    ChooseBtn->setVisible(ForChoose);
    QString where = AWhereSQL, text = AFilterStr;
    // The start ID counts only when the caller gave no condition. With ID 57 and no condition the
    // list is opened by "M.ID=57", and the filter text is replaced to match; with a condition
    // present the ID is ignored.
    if (AInitID != 0 && where.isEmpty()) {
        where = QStringLiteral("M.ID=") + QString::number(AInitID);
        text = QStringLiteral("Код операции=") + QString::number(AInitID);
    }
    services::THourGlass hourglass;
    // ApplyFilter does the first load here, and its result becomes the result of Init, so false
    // tells the opener that the list could not be refreshed.
    const bool applied = ApplyFilter(where, text);
    if (applied)
        RecordCount();
    return applied;
}

// Lets a caller read the window's result by name. "Changed" is the one known name; any other gives
// an empty Variant.
Variant TUPlatOperFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("Changed"))
        return Variant(ChangeFlag);
    return Variant();
}

// Loads the list under a condition and, on the first success, sets up the grid. WhereSQL and
// FilterStr are updated only after the refresh succeeds, so a failed call returns false and leaves
// both with their earlier values.
bool TUPlatOperFrm::ApplyFilter(const QString& AWhereSQL, const QString& AFilterText)
{
    // The base text is read once, before the first condition is added. Reading it again later
    // would pick up the condition already in it, and filters would pile up instead of replacing
    // each other.
    if (FBaseSQL.isEmpty())
        FBaseSQL = services::GetDataSetSQLText(CDS, kQueryKind);
    QString sql = FBaseSQL;
    if (!AWhereSQL.trimmed().isEmpty())
        sql = services::AddWhereToSQL(AWhereSQL, sql);
    services::SetDataSetSQL(CDS, sql);
    if (!services::RefreshDataSet(CDS, false, kQueryKind, false, 0))
        return false;
    WhereSQL = AWhereSQL;
    FilterStr = AFilterText;
    // The grid is set up once, after the first successful refresh, because the column check needs
    // the dataset's fields. The flag also keeps the row-change connection below single; a second
    // one would run ShowCurrent twice for each move.
    if (!FColumnsApplied) {
        FColumnsApplied = true;
        TListDecl grid = GridDecl();
        // Removes the declared columns for which the dataset has no field, so the shared
        // declaration may list more than a given query returns.
        std::erase_if(grid.Columns, [this](const TListColumn& c) { return !CDS->FindField(QString::fromLatin1(c.Field)); });
        for (TListColumn& c : grid.Columns)
            if (qstrcmp(c.Field, "KBK") == 0 && !KBKLabel.isEmpty())
                c.Caption = KBKLabel;
        ApplyListDecl(grid, *View, *CDS);
        // a rolled-back operation is struck through
        services::SetCustomDrawCell(*View, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
            // A selected row returns early and keeps its normal font, even when its operation has
            // been rolled back.
            if (View->selectionModel() && View->selectionModel()->isRowSelected(AIndex.row(), AIndex.parent()))
                return;
            // The column is looked up at each draw, not remembered, and the result may be negative
            // because the column can have been dropped above.
            const int otkat = ui::FindColumnIndexByFieldName(*View, QStringLiteral("PlatOperOtkat_ID"));
            if (otkat >= 0 && AIndex.sibling(AIndex.row(), otkat).data().toInt() != 0)
                AOption.font.setStrikeOut(true);
        });
        View->Loaded();
        connect(View->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowCurrent(); });
    }
    // Repeated on every successful load, since a new condition changes the number of rows on which
    // the grid mode depends.
    services::SetGridModeByRecordCount(CDS, View, 0);
    return true;
}

// Brings the status bar, the choose button and the panel into line with the dataset. Call it after
// each reload; it copes with a null, closed or empty dataset.
void TUPlatOperFrm::RecordCount()
{
    StatusCountPanel->setText(
        QStringLiteral("Записей: ") + (CDS && CDS->Active() ? services::GetRecordCountStr(CDS) : QString()));
    services::ShowFilterStatus(StatusFilterPanel, FilterStr);
    ChooseBtn->setEnabled(ForChoose && CDS && CDS->Active() && !CDS->IsEmpty());
    ShowCurrent();
}

// Reloads with the SQL now set in the dataset, so the current filter stays. RecordCount then
// follows whatever state the dataset is in.
void TUPlatOperFrm::Refresh()
{
    if (!CDS)
        return;
    services::THourGlass hourglass;
    services::RefreshDataSet(CDS, true, kQueryKind, false, 0);
    RecordCount();
}

// Fills the panel from the current row. With no row, Text and Int give empty values, so the labels
// go blank and the buttons are disabled.
void TUPlatOperFrm::ShowCurrent()
{
    UserNameLabel->setText(Text(CDS, "UserName"));
    DatOperLabel->setText(Text(CDS, "DatOper"));
    PlatOperTypeLabel->setText(Text(CDS, "PlatOperType"));
    DatLabel->setText(Text(CDS, "Dat"));
    const bool any = CDS && CDS->Active() && !CDS->IsEmpty();
    // An operation tied to a subject or to a contract counts as individual; with both IDs 0 it is
    // a mass one. Without a row the label stays empty, because two zeros would otherwise read as a
    // mass operation.
    IsIndividualLabel->setText(!any                                  ? QString()
            : Int(CDS, "Subj_ID") != 0 || Int(CDS, "Arenda_ID") != 0 ? QStringLiteral("Индивидуальная")
                                                                     : QStringLiteral("Массовая"));
    FileNameLabel->setText(Text(CDS, "FileName"));
    const QString god = Text(CDS, "God"), endGod = Text(CDS, "EndGod");
    // The year is added only when present: Period "март" with God "2020" gives "март 2020 г.", and
    // without a year just "март".
    PeriodLabel->setText(Text(CDS, "Period") + (god.isEmpty() ? QString() : QLatin1Char(' ') + god + QStringLiteral(" г.")));
    EndPeriodLabel->setText(
        Text(CDS, "EndPeriod") + (endGod.isEmpty() ? QString() : QLatin1Char(' ') + endGod + QStringLiteral(" г.")));
    PrimLabel->setText(Text(CDS, "Prim"));
    StateLabel->setText(Text(CDS, "UNPState"));
    ThemeLabel->setText(Text(CDS, "UNPThreme"));
    // ArName serves both labels, and the IDs decide where it goes. With Arenda_ID 15 and Subj_ID 0
    // the name appears as the contract, the subject stays blank and only ArBtn is enabled.
    ArNameLabel->setText(Int(CDS, "Arenda_ID") != 0 ? Text(CDS, "ArName") : QString());
    SubjLabel->setText(Int(CDS, "Subj_ID") != 0 ? Text(CDS, "ArName") : QString());
    ArBtn->setEnabled(Int(CDS, "Arenda_ID") != 0);
    SubjBtn->setEnabled(Int(CDS, "Subj_ID") != 0);
    OtkatBtn->setEnabled(any);
}

void TUPlatOperFrm::OtkatClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty()) {
        services::RollbackPlatOper(CDS, UnpReestr); // its own message for an empty journal
        return;
    }
    // The register comes from the operation's own row, not from UnpReestr, so the right is checked
    // for the register in which the operation was made.
    const int reestr = Int(CDS, "SpUNPReestr_ID");
    if (!services::CheckUNPReestrRight(CDS, reestr, 15401, true, QString(), -1))
        return;
    // A result of 0 means that there is nothing to show: the list is not reloaded, no success is
    // reported and ChangeFlag keeps its value.
    const int id = services::RollbackPlatOper(CDS, reestr);
    if (id == 0)
        return;
    // The list is reloaded before the search, so that the row returned by the rollback can be
    // found in it. ShowCurrent then fills the panel from the row where the search ended.
    Refresh();
    LocateByID(CDS, id, QStringLiteral("ID"), QString(), false);
    ShowCurrent();
    services::ShowInfo(QStringLiteral("Откат выполнен успешно!"));
    ChangeFlag = true;
}

// Hands the current row to the caller through the shared SprChoice record and closes. The checks
// are repeated here because a double click arrives without passing through the button's enabled
// state.
void TUPlatOperFrm::ChooseClick()
{
    if (!ForChoose || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    services::tSprCommonRecord& r = services::SprChoice();
    // The record is shared, so it is cleared first; otherwise values from an earlier choice could
    // remain in members not set below.
    services::ClearSprCommonRecord(r);
    r.Choose = true;
    r.ID = Int(CDS, "ID");
    r.Name = Variant(Text(CDS, "UserName"));
    r.Other = Variant(Text(CDS, "DatOper"));
    r.FullName = Variant(Text(CDS, "FileName"));
    r.Other1 = Variant(Text(CDS, "Prim"));
    // The operation type goes out as a number, and 0 stands for a missing type. The other members
    // carry display text, except the ID.
    r.Other2 = Variant(int32_t(Int(CDS, "SpPlatOperType_ID")));
    close();
}

} // namespace ormel::client::payments
