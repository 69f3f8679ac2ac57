/*
 * Shows a filterable list of payments over a dataset the caller supplies, and can serve as a
 * picker of one row. The constructor builds the widgets and wires the buttons; Init then binds the
 * dataset, stores the caller's condition and the choose mode, and opens the list. Later filters
 * arrive through ApplyFilter, which passes the stored condition along with the new one. Selection
 * changes lead to CanEdit, which refreshes the row count and the state of the choose button.
 */
#include "client/payments/UIPJournalForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelGrid.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TUIPJournalFrm, &TUIPJournalFrm::Init);

namespace {

using namespace forms;

// The properties, the export and the filter window all receive this number, so they work on the
// same register.
constexpr int kReestr = 242;
constexpr int kQueryKind = 21;

const TListDecl& GridDecl()
{
    // Built on the first call and shared afterwards: the constructor takes the storage name from
    // it and SetupColumns the columns.
    static const TListDecl d {.StorageName = QStringLiteral("Журнал поступлений ГИС ГМП"),
        .Columns = {{"ID", QStringLiteral("Код")}, {"UIP", QStringLiteral("УИП"), 32}, {"UIN", QStringLiteral("УИН"), 27},
            {"Amount", QStringLiteral("Сумма платежа")}, {"OAmount", QStringLiteral("Сумма к квитированию")},
            {"AccDocNo", QStringLiteral("Номер платежного документа")},
            {"AccDocDate", QStringLiteral("Дата платежного документа")},
            {"PayerIdentifier", QStringLiteral("Идентификатор плательщика")},
            {"PayerName", QStringLiteral("Наименование плательщика")}, {"Narrative", QStringLiteral("Назначение платежа")},
            {"KBK", QStringLiteral("КБК")}, {"OKTMO", QStringLiteral("ОКТМО")}, {"Bank", QStringLiteral("Банк")},
            {"BIK", QStringLiteral("БИК")}}};
    return d;
}

// Qt does not support exceptions that leave a slot, so button handlers run inside this wrapper.
// EAbort is a silent stop and its clause has to stay ahead of the general one, which shows the
// message to the user.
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

TUIPJournalFrm::TUIPJournalFrm(QWidget* AParent)
    : TPayJournalBase(kQueryKind, AParent)
{
    using Self = TUIPJournalFrm;
    setObjectName(QStringLiteral("UIPJournalFrm"));
    setWindowTitle(QStringLiteral("Журнал поступлений ГИС ГМП"));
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
                }),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral("ВЫБРАТЬ")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Закрыть"))}),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // Build comes before the wiring because the button pointers start as null and are used by the
    // export menu, the connections and the shortcut keys below.
    Build(*this, layout, this);
    SetupJournalView(QStringLiteral("UIPJournalView"), GridDecl().StorageName);
    View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetupExportMenu(ExportBtn);
    // Handlers connected through this helper get the exception handling of Guarded; the close
    // button and the double click are connected directly.
    auto on = [this](QPushButton* AButton, auto AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] { Guarded(AHandler); });
    };
    on(FilterBtn, [this] { FilterBtnClick(); });
    on(ClearFilterBtn, [this] { ClearFilterBtnClick(); });
    on(RefreshBtn, [this] {
        View->clearSelection();
        Refresh();
    });
    on(SelectAllBtn, [this] {
        View->selectAll();
        CanEdit();
    });
    // The dataset is tested again at the click, so the dialog cannot be accepted with no row to
    // take.
    on(ChooseBtn, [this] {
        if (CDS && CDS->Active() && !CDS->IsEmpty())
            accept();
    });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
    SetupJournalKeys(FilterBtn, ClearFilterBtn, RefreshBtn, ExportBtn);
    // A double click goes through the button and not straight to accept: Qt ignores click() on a
    // disabled button, so the rule in CanEdit covers this path too.
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        if (ForChoose)
            ChooseBtn->click();
    });
    resize(1000, 600);
}

TUIPJournalFrm::~TUIPJournalFrm() = default;

bool TUIPJournalFrm::Init(QString AWhereSQL, QString AFilterStr, bool AForChoose, db::TDataSet* ADataSet)
{
    // A missing dataset is a caller's mistake and throws, unlike a list that fails to open, which
    // is reported by the return value.
    if (!ADataSet)
        throw EOrmelError(QStringLiteral("Не передан набор данных журнала поступлений ГИС ГМП"));
    OrmelProperties().SetReestr(kReestr);
    CDS = ADataSet;
    FDS->SetDataSet(CDS);
    ForChoose = AForChoose;
    ChooseBtn->setVisible(ForChoose);
    // ApplyFilter reads this condition and CanEdit reads ForChoose, so both are set before the
    // list is opened at the end.
    FWhereSQL = AWhereSQL;
    if (!AFilterStr.isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(". ") + AFilterStr);
    return OpenByFilterOrID(0, QString(), AFilterStr, false);
}

bool TUIPJournalFrm::ApplyFilter(const QString& AWhereSQL, const QString& AFilterText)
{
    // The caller's condition goes in beside the new one, so a changed or empty user filter does
    // not drop it.
    return ReadJournal({FWhereSQL, AWhereSQL}, AFilterText);
}

void TUIPJournalFrm::SetupColumns()
{
    ApplyJournalColumns(GridDecl(), {}, {"Amount", "OAmount"}, nullptr);
    // The connection holds for the selection model the view has at this moment. Qt gives a view a
    // new selection model when its model is replaced, so it belongs after the columns are set up.
    connect(View->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { CanEdit(); });
}

void TUIPJournalFrm::CanEdit()
{
    ShowCountWithSelection();
    // Outside choose mode the button stays disabled as well as hidden, and in choose mode an empty
    // list disables it.
    ChooseBtn->setEnabled(ForChoose && CDS && CDS->Active() && !CDS->IsEmpty());
}

void TUIPJournalFrm::ExportBtnClick(int AFormat)
{
    services::ExportGridOfForm(cxGrid, kReestr, AFormat);
}

void TUIPJournalFrm::FilterBtnClick()
{
    ReestrFilterClick(kReestr, FWhereSQL);
}

} // namespace ormel::client::payments
