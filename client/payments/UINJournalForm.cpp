/*
 * Shows the journal rows in a grid with a detail panel below it and changes their export state by
 * hand. The constructor builds the layout and wires the buttons; Init must follow with a dataset,
 * which it binds to the fields before the first read. The state group of a row decides its colour,
 * the buttons CanEdit enables and whether SetQueued changes it. SetQueued and RefreshClick move
 * the cursor or reload the rows, so both note the current ID first, look it up again afterwards
 * and end with CanEdit.
 */
#include "client/payments/UINJournalForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TUINJournalFrm, &TUINJournalFrm::Init);

namespace {

using namespace forms;

// The same number goes to the properties in Init, to the export and to the filter window; the
// three must agree.
constexpr int kReestr = 248;
constexpr int kQueryKind = 20;

// Built once and shared: the constructor takes the storage name from it, SetupColumns the columns.
// The last two entries have no caption; they must stay in the list because the row painter reads
// the group and the state from their cells.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Журнал выгрузки в ГИС ГМП"),
        .Columns = {{"ID", QStringLiteral("Код")}, {"UIN", QStringLiteral("УИН"), 27}, {"State", QStringLiteral("Состояние")},
            {"MainState", QStringLiteral("Группа состояний")}, {"Status", QStringLiteral("Статус")},
            {"Kvitir", QStringLiteral("Квитирование")}, {"ExportSum", QStringLiteral("Сумма начисления")},
            {"OSumma", QStringLiteral("Сумма к квитированию")}, {"Dat", QStringLiteral("Дата начисления")},
            {"UnpType", QStringLiteral("Вид начисления")}, {"DogNum", QStringLiteral("Договор")},
            {"SubjName", QStringLiteral("Субъект")}, {"KBK", QStringLiteral("КБК")}, {"EIP", QStringLiteral("ЕИП")},
            {"ExportDat", QStringLiteral("Дата выгрузки")}, {"LoadDat", QStringLiteral("Дата загрузки")},
            {"PlatDat", QStringLiteral("Дата оплаты")}, {"Type_message", QStringLiteral("Тип сообщения")},
            {"Text_error", QStringLiteral("Ответ ГИС ГМП")}, {"UserName", QStringLiteral("Пользователь")},
            {"UINSpMainState_ID", {}}, {"UINSpState_ID", {}}}};
    return d;
}

// Runs a button's action so that no standard exception leaves a Qt slot, which Qt does not
// support. EAbort ends the action without a message; the text of other errors is shown. The EAbort
// branch must stay first, or the general one could catch it and show a message.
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

// A group without a case, such as 1, gives no colour. In group 2 the state counts too: (2, 100)
// gives the pink of group 9, while (2, 101) gives yellow. In the other groups the state is
// ignored.
std::optional<QColor> TUINJournalFrm::RowColour(int AGroup, int AState)
{
    switch (AGroup) {
    case 0: return QColor(204, 204, 204);
    case 2: return AState == 100 || AState == 106 ? QColor(255, 213, 213) : QColor(255, 255, 157);
    case 3: return QColor(187, 255, 255);
    case 4: return QColor(168, 255, 168);
    case 9: return QColor(255, 213, 213);
    default: return std::nullopt;
    }
}

TUINJournalFrm::TUINJournalFrm(QWidget* AParent)
    : TPayJournalBase(kQueryKind, AParent)
{
    using Self = TUINJournalFrm;
    setObjectName(QStringLiteral("UINJournalFrm"));
    setWindowTitle(QStringLiteral("Журнал выгрузки в ГИС ГМП"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(FilterBtn), QStringLiteral(" Фильтр")).WithHint(QStringLiteral("Фильтр (Ctrl+F)")),
                    Button(ORMEL_MEMBER(ClearFilterBtn), QStringLiteral(" Снять"))
                        .WithHint(QStringLiteral("Снять фильтр (Ctrl+D)")),
                    Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")).WithHint(QStringLiteral("Обновить (F5)")),
                    Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт")).WithHint(QStringLiteral("Экспорт (Ctrl+E)")),
                    Button(ORMEL_MEMBER(SelectAllBtn), QStringLiteral("Выделить все записи")),
                    Stretch(),
                    Button(ORMEL_MEMBER(StartBtn), QStringLiteral("Запуск выгрузки")),
                    Button(ORMEL_MEMBER(StopBtn), QStringLiteral(" Остановка выгрузки")),
                    Button(ORMEL_MEMBER(KvitirBtn), QStringLiteral("Квитировать вручную"))
                        .WithHint(QStringLiteral("Квитирование по инициативе АН/ГАН")),
                    Button(ORMEL_MEMBER(SettingsBtn), QStringLiteral("Мастер настройки выгрузки в ГИС ГМП")),
                }),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("УИН"),
                        {Field(ORMEL_MEMBER(UINDBEdit), "UIN").ReadOnly().WithStretch(1), Label(QStringLiteral("Состояние")),
                            Field(ORMEL_MEMBER(StateDBEdit), "State").ReadOnly().WithStretch(1)}),
                    Row(QStringLiteral("Сумма начисления"),
                        {Field(ORMEL_MEMBER(ExportSumDBEdit), "ExportSum").ReadOnly(),
                            Label(QStringLiteral("Сумма к квитированию")), Field(ORMEL_MEMBER(OSummaDBEdit), "OSumma").ReadOnly(),
                            Label(QStringLiteral("КБК")), Field(ORMEL_MEMBER(KBKDBEdit), "KBK").ReadOnly(),
                            Label(QStringLiteral("ЕИП")), Field(ORMEL_MEMBER(EIPDBEdit), "EIP").ReadOnly().WithStretch(1)}),
                    FieldWithButton(QStringLiteral("Договор"), Field(ORMEL_MEMBER(DogNumDBEdit), "Osnovanie").ReadOnly(),
                        Button(ORMEL_MEMBER(DogCardBtn), QStringLiteral("Открыть карточку"))),
                    FieldWithButton(QStringLiteral("Субъект"), Field(ORMEL_MEMBER(SubjNameDBEdit), "SubjName").ReadOnly(),
                        Button(ORMEL_MEMBER(SubjCardBtn), QStringLiteral("Открыть карточку"))),
                    Field(ORMEL_MEMBER(TextErrorDBMemo), "Text_error", QStringLiteral("Ответ ГИС ГМП"))
                        .OfKind(ui::TValueKind::vkMemo)
                        .ReadOnly(),
                }),
            Panel(TLayout::Horizontal, {Stretch(), Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Закрыть"))}),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // Build fills the button and editor pointers named in the layout; they are null until then, so
    // the lines that use them must stay below it. The fields bind to FDS, which gets its dataset
    // later, in Init.
    Build(*this, layout, this, FDS.get());
    TextErrorDBMemo->setMaximumHeight(60);
    SetupJournalView(QStringLiteral("UINJournalView"), GridDecl().StorageName);
    // Several rows may be selected at once, since SetQueued works on the whole selection.
    View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetupExportMenu(ExportBtn);
    // The button owns the menu as its parent, because setMenu does not take ownership. With a menu
    // set, a click opens it, so this button gets no click handler of its own.
    auto* kvitirMenu = new QMenu(KvitirBtn);
    kvitirMenu->addAction(
        QStringLiteral("Квитировать начисление с платежом"), this, [this] { Guarded([this] { KvitirClick(true); }); });
    kvitirMenu->addAction(
        QStringLiteral("Квитировать начисление без платежа"), this, [this] { Guarded([this] { KvitirClick(false); }); });

    // The handler is copied into the connection, since the lambda passed in is gone once the
    // constructor ends.
    auto on = [this](QPushButton* AButton, auto AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] { Guarded(AHandler); });
    };
    on(FilterBtn, [this] { FilterBtnClick(); });
    on(ClearFilterBtn, [this] { ClearFilterBtnClick(); });
    on(RefreshBtn, [this] { RefreshClick(); });
    on(SelectAllBtn, [this] { SelectAllClick(); });
    on(StartBtn, [this] { SetQueued(true); });
    on(StopBtn, [this] { SetQueued(false); });
    on(SettingsBtn, [this] { SettingsClick(); });
    on(DogCardBtn, [this] { services::ShowObjectCard(forms::IntOf(CDS, "Arenda_ID"), 0, 1, 0); });
    on(SubjCardBtn, [this] { services::ShowObjectCard(forms::IntOf(CDS, "Subj_ID"), 0, 1, 0); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    KvitirBtn->setMenu(kvitirMenu);
    SetupJournalKeys(FilterBtn, ClearFilterBtn, RefreshBtn, ExportBtn);
    // The user's card is tried first. When that returns false, a double click on the answer column
    // opens the text in a window of its own, as the memo on the form is at most 60 pixels high.
    connect(View, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        Guarded([&] {
            if (services::OpenUserCardFromColumn(*View, AIndex.column()))
                return;
            if (ui::GetColumnFieldName(*View, AIndex.column()) == QLatin1String("Text_error"))
                ui::EditDBMemoInWindow(*TextErrorDBMemo, QStringLiteral("Ответ ГИС ГМП"));
        });
    });
    resize(1100, 680);
}

TUINJournalFrm::~TUINJournalFrm() = default;

// A non-zero AKeyID wins and AArendaID is then not looked at. Init(0, 57, ds) reads with the
// condition M.Arenda_ID = 57 and passes the contract code as the filter text; with both zero the
// condition and the text stay empty. A null dataset raises before anything is changed.
bool TUINJournalFrm::Init(int AKeyID, int AArendaID, db::TDataSet* ADataSet)
{
    if (!ADataSet)
        throw EOrmelError(QStringLiteral("Не передан набор данных журнала выгрузки в ГИС ГМП"));
    OrmelProperties().SetReestr(kReestr);
    // The handlers work through CDS and the editors through FDS, so both must point to the same
    // dataset.
    CDS = ADataSet;
    FDS->SetDataSet(CDS);
    // the states' names and groups are looked up in their book: open before the rows are read
    services::MoneyRefDataSet(QStringLiteral("UINSpStateCDS"));
    QString where, text;
    if (AKeyID != 0) {
        where = QStringLiteral("M.Key_ID = ") + QString::number(AKeyID);
        text = QStringLiteral("Код начисления = ") + QString::number(AKeyID);
    } else if (AArendaID != 0) {
        where = QStringLiteral("M.Arenda_ID = ") + QString::number(AArendaID);
        text = QStringLiteral("Код договора = ") + QString::number(AArendaID);
    }
    return OpenByFilterOrID(0, where, text, false);
}

bool TUINJournalFrm::ApplyFilter(const QString& AWhereSQL, const QString& AFilterText)
{
    return ReadJournal({AWhereSQL}, AFilterText);
}

void TUINJournalFrm::SetupColumns()
{
    ApplyJournalColumns(GridDecl(), {"UINSpMainState_ID", "UINSpState_ID"}, {"ExportSum", "OSumma"}, nullptr);
    // The two column numbers are looked up once and kept by the painter, which runs for each cell
    // drawn.
    const int group = ui::FindColumnIndexByFieldName(*View, QStringLiteral("UINSpMainState_ID"));
    const int state = ui::FindColumnIndexByFieldName(*View, QStringLiteral("UINSpState_ID"));
    // the group's colour over the whole row; a selected row keeps the grid's selection colours
    services::SetCustomDrawCell(*View, [this, group, state](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        if (AOption.state & QStyle::State_Selected)
            return;
        // A cell without a number reads as 0, so a row with no group is painted as group 0, in
        // line with CanEdit.
        const auto number = [&](int AColumn) { return AIndex.sibling(AIndex.row(), AColumn).data().toString().toInt(); };
        if (const std::optional<QColor> c = RowColour(number(group), number(state)))
            AOption.backgroundBrush = *c;
    });
    // The buttons depend on the selected rows as well as the current one, so a change of the
    // selection works them out anew.
    connect(View->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { CanEdit(); });
}

int TUINJournalFrm::GroupOfRow() const
{
    return forms::IntOf(CDS, "UINSpMainState_ID");
}

// Queuing and withdrawing are offered when at least one selected row allows it, so a mixed
// selection may enable both: with groups 0 and 1 selected, the first row sets toQueue and the
// second toStop. SetQueued then passes over the rows that do not fit. The card buttons go by the
// current row.
void TUINJournalFrm::CanEdit()
{
    ShowCountWithSelection();
    if (!CDS || !CDS->Active())
        return;
    const std::vector<int> keys = services::SelectedKeys(*View);
    bool toQueue = false, toStop = false;
    for (int key : keys) {
        // The group is read by key, as a selected row need not be the current one; a missing group
        // counts as 0.
        const Variant group = CDS->Lookup(QStringLiteral("ID"), Variant(int32_t(key)), QStringLiteral("UINSpMainState_ID"));
        const int g = group.IsEmptyOrNull() ? 0 : group.AsInteger();
        toQueue = toQueue || g == 0 || g == 2;
        toStop = toStop || g == 1 || g == 2;
    }
    StartBtn->setEnabled(toQueue);
    StopBtn->setEnabled(toStop);
    // Manual matching takes a current row of group 3 with an amount left to match: 0.01 passes the
    // threshold, 0.00 does not. Exactly one row must be selected, because the matching window is
    // given the dataset and not a list of keys.
    KvitirBtn->setEnabled(
        !CDS->IsEmpty() && GroupOfRow() == 3 && services::RowMoney(CDS, "OSumma").ToDouble() > 0.00001 && keys.size() == 1);
    DogCardBtn->setEnabled(forms::IntOf(CDS, "Arenda_ID") != 0);
    SubjCardBtn->setEnabled(forms::IntOf(CDS, "Subj_ID") != 0);
}

// State 1 queues a row and state 0 withdraws it. With rows of groups 0, 1 and 3 selected, queuing
// changes just the first and withdrawing just the second.
void TUINJournalFrm::SetQueued(bool AQueue)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // The selected keys and the current ID are taken before the loop, because Locate moves the
    // cursor; they bring back the selection and the row at the end.
    const std::vector<int> keys = services::SelectedKeys(*View);
    const int here = forms::IntOf(CDS, "ID");
    {
        services::THourGlass hourglass;
        // Bound controls must not follow the cursor through the loop. Both ways out have to enable
        // them again: the catch does so and passes the error on, and for a button click Guarded
        // shows it.
        CDS->DisableControls();
        try {
            for (int key : keys) {
                if (!CDS->Locate(QStringLiteral("ID"), Variant(int32_t(key)), {}))
                    throw EOrmelError(QStringLiteral("Ошибка поиска записи в наборе данных!"));
                const int g = GroupOfRow();
                // queuing passes over the queued, exported and finished rows; withdrawing takes only queued ones
                // and those in exchange
                const bool change = AQueue ? g != 1 && g != 3 && g != 4 : g == 1 || g == 2;
                if (!change)
                    continue;
                CDS->Edit();
                CDS->FieldByName(QStringLiteral("UINSpState_ID")).SetValue(Variant(int32_t(AQueue ? 1 : 0)));
                CDS->Post();
            }
        } catch (...) {
            CDS->EnableControls();
            throw;
        }
        CDS->EnableControls();
        // The changes are sent in one call after the loop, not row by row; when none is pending,
        // nothing is sent.
        auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
        if (cds && cds->ChangeCount() > 0 && !services::ApplyCDS(cds))
            services::ShowError(QStringLiteral("Ошибка сохранения изменений"));
    }
    LocateByID(CDS, here, QStringLiteral("ID"), QString(), false);
    services::SelectKeys(*View, keys);
    CanEdit();
}

// True also when there is nothing to save; false comes from an apply that did not succeed.
bool TUINJournalFrm::Save()
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    return !cds || cds->ChangeCount() == 0 || services::ApplyCDS(cds);
}

// The rows are read again only when the window returns true, since otherwise the list on screen
// still holds.
void TUINJournalFrm::KvitirClick(bool AWithPlat)
{
    if (services::ShowUINUIPFrm(CDS, AWithPlat))
        RefreshClick();
}

void TUINJournalFrm::SettingsClick()
{
    if (services::ShowUINSettingsFrm())
        RefreshClick();
}

void TUINJournalFrm::RefreshClick()
{
    if (!CDS)
        return;
    // The ID has to be read before the reload, which replaces the rows. The selection is cleared
    // ahead of Refresh so that it does not refer to rows of the old list, and CanEdit comes last
    // because states may have changed.
    const int here = forms::IntOf(CDS, "ID");
    {
        services::THourGlass hourglass;
        View->clearSelection();
        Refresh();
    }
    LocateByID(CDS, here, QStringLiteral("ID"), QString(), false);
    CanEdit();
}

void TUINJournalFrm::SelectAllClick()
{
    View->selectAll();
    CanEdit();
}

void TUINJournalFrm::ExportBtnClick(int AFormat)
{
    services::ExportGridOfForm(cxGrid, kReestr, AFormat);
}

void TUINJournalFrm::FilterBtnClick()
{
    ReestrFilterClick(kReestr);
}

} // namespace ormel::client::payments
