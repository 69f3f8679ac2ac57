/*
 * Runs the common part of the payment journals: a read-only grid over CDS with its filter, refresh
 * and export tools, a status bar and the question about unsaved changes. SetupJournalView must run
 * once the controls exist, because the later steps use View and the status labels. ReadJournal
 * puts the query together and reads it, and its first success also sets up the columns. The filter
 * commands ask about unsaved rows first, then store the new filter text in FilterSTR, show it and
 * call RecordCount, which also brings the buttons up to date through CanEdit.
 */
#include "client/payments/PayJournalBase.h"

#include "client/forms/ListDecl.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/money/PaymentJournalOps.h"
#include "client/services/money/PlatRec.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

namespace ormel::client::payments {

namespace {

const QString kUnsaved = QStringLiteral("Журнал содержит несохраненные изменения. \r\n\r\nСохранить изменения?");

// Returns 1 for yes and 2 for no. Callers treat everything else as cancel, which covers a box
// closed without an answer.
int AskUnsaved()
{
    return services::AskButtons(
        kUnsaved, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
}

} // namespace

// Qt keeps override cursors on a stack, so nested hourglasses work as long as each one is undone.
// Doing that in the destructor also covers a step left by an exception.
TPayJournalBase::THourglass::THourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TPayJournalBase::THourglass::~THourglass()
{
    QApplication::restoreOverrideCursor();
}

// The part after the semicolon formats negative amounts, and the quoted dot is literal text after
// the currency letter.
const QString TPayJournalBase::kSumFormat = QStringLiteral(",0.00 р'.';-,0.00 р'.'");
const QString TPayJournalBase::kMultiRows
    = QStringLiteral("Операция не может быть проведена по нескольким платежам.\r\n\r\nСнимите множественное "
                     "выделение (выделите один платеж) и попробуйте снова");

TPayJournalBase::TPayJournalBase(int AQueryKind, QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
    , FQueryKind(AQueryKind)
{
}

// Defined here because unique_ptr needs the complete TDataSource to delete it, and this file
// includes its header.
TPayJournalBase::~TPayJournalBase() = default;

// Runs a step started by the user so that its errors end here and not in Qt's event loop. EAbort
// ends the step without a message; other standard exceptions are shown with their text.
void TPayJournalBase::Guarded(const std::function<void()>& AStep)
{
    try {
        AStep();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

void TPayJournalBase::OnClick(QPushButton* AButton, std::function<void()> AStep)
{
    connect(AButton, &QPushButton::clicked, this, [AStep] { Guarded(AStep); });
}

// The shortcut clicks the button, so it runs the same guarded step as the mouse. The visibility
// test matters because click() ignores a disabled button but still works on a hidden one.
void TPayJournalBase::AddShortcut(const char* AKeys, QPushButton* AButton)
{
    auto* a = new QAction(this);
    a->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
    connect(a, &QAction::triggered, AButton, [AButton] {
        if (AButton->isVisible() && AButton->isEnabled())
            AButton->click();
    });
    addAction(a);
}

std::vector<forms::TNode> TPayJournalBase::ListToolButtons()
{
    using namespace forms;
    using Self = TPayJournalBase;
    return {Button(ORMEL_MEMBER(FilterBtn), QStringLiteral(" Фильтр")).WithHint(QStringLiteral("Фильтр (Ctrl+F)")),
        Button(ORMEL_MEMBER(ClearFilterBtn), QStringLiteral(" Снять")).WithHint(QStringLiteral("Снять фильтр (Ctrl+D)")),
        Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт")).WithHint(QStringLiteral("Экспорт (Ctrl+E)")),
        Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")).WithHint(QStringLiteral("Обновить (F5)"))};
}

forms::TNode TPayJournalBase::ListToolPanel(std::vector<forms::TNode> AOwn)
{
    std::vector<forms::TNode> row = ListToolButtons();
    // The stretch stands between the common tools and the form's own nodes, which pushes the
    // latter to the right edge.
    row.push_back(forms::Stretch());
    row.insert(row.end(), AOwn.begin(), AOwn.end());
    return forms::Panel(forms::TLayout::Horizontal, std::move(row));
}

// Call it after the form is built, since the button members must already point to their controls.
// ExportBtn gets a menu instead of a click step.
void TPayJournalBase::ConnectListTools()
{
    OnClick(FilterBtn, [this] { FilterBtnClick(); });
    OnClick(ClearFilterBtn, [this] { ClearFilterBtnClick(); });
    OnClick(RefreshBtn, [this] { Refresh(); });
    SetupExportMenu(ExportBtn);
    AddShortcut("Ctrl+F", FilterBtn);
    AddShortcut("Ctrl+D", ClearFilterBtn);
    AddShortcut("F5", RefreshBtn);
}

void TPayJournalBase::SetupJournalView(const QString& AViewName, const QString& AStorageName)
{
    View = cxGrid->ActiveView();
    View->setObjectName(AViewName);
    cxGrid->OrmelProperties().StorageName = AStorageName;
    cxGrid->OrmelProperties().AutoRestore = false;
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->GroupByBoxVisible = false;
    services::SetupGridView(*View);
    // This is what brings the view's key presses to eventFilter; without it typing would not start
    // the search there.
    View->installEventFilter(this);
    StatusCountPanel = new QLabel(QStringLiteral(" Записей: "), StatusBar);
    StatusCountPanel->setMinimumWidth(200);
    StatusFilterPanel = new QLabel(QStringLiteral("Фильтр: НЕТ"), StatusBar);
    StatusBar->addWidget(StatusCountPanel);
    StatusBar->addWidget(StatusFilterPanel, 1);
}

void TPayJournalBase::SetupExportMenu(QPushButton* AButton)
{
    auto* menu = new QMenu(AButton);
    // The data of each menu action holds the number handed to ExportBtnClick. The inner lambda may
    // capture by reference because Guarded runs it before returning.
    services::CopyMenuItems(
        menu, services::GlobalExportMenu(), [this](QAction* A) { Guarded([&] { ExportBtnClick(A->data().toInt()); }); });
    AButton->setMenu(menu);
}

void TPayJournalBase::SetupJournalKeys(QPushButton* AFilter, QPushButton* AClear, QPushButton* ARefresh, QPushButton* AExport)
{
    for (auto [keys, button] :
        {std::pair {"Ctrl+F", AFilter}, std::pair {"Ctrl+D", AClear}, std::pair {"F5", ARefresh}, std::pair {"Ctrl+E", AExport}})
        connect(new QShortcut(QKeySequence(QString::fromLatin1(keys)), this), &QShortcut::activated, button, &QPushButton::click);
}

void TPayJournalBase::ReestrFilterClick(int AReestr, const QString& AWhereSQL)
{
    View->clearSelection();
    services::TReestrMenuItem item;
    services::GetReestrItemByReestrID(AReestr, QString(), item);
    services::TReestrFilterOptions o;
    o.WithWindow = true;
    o.View = View;
    o.WhereSQL = AWhereSQL;
    QString text;
    // The filter text, the status and the count change only when the filter was applied. A refusal
    // leaves all three describing the rows as they were.
    if (services::ApplyReestrMenuFilter(&item, CDS, text, o)) {
        FilterSTR = text;
        services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
        RecordCount();
    }
}

// Unlike RecordCount, this updates the text only and does not call CanEdit, and it does nothing
// while there is no count panel. Three selected rows add "(выделено: 3)"; without a selection that
// part is left out.
void TPayJournalBase::ShowCountWithSelection()
{
    if (!StatusCountPanel)
        return;
    QString text = QStringLiteral(" Записей: ") + (CDS && CDS->Active() ? services::GetRecordCountStr(CDS) : QString());
    if (const int selected = SelectedRowCount(); selected > 0)
        text += QStringLiteral(" (выделено: ") + QString::number(selected) + QLatin1Char(')');
    StatusCountPanel->setText(text);
}

// Limits the window to the screen's free area and sets it 20 pixels right of and below the
// previous one. The move is skipped when less than 100 pixels would remain: on a width of 1920, a
// previous window at 1810 gives 1830, which is over 1820, so the window stays where it was.
void TPayJournalBase::PlaceAfter(QWidget* APrevious, QSize ASize)
{
    const QRect avail
        = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect(QPoint(0, 0), ASize);
    resize(std::min(ASize.width(), avail.width()), std::min(ASize.height(), avail.height()));
    if (APrevious) {
        const QPoint p = APrevious->pos() + QPoint(20, 20);
        if (p.x() <= avail.width() - 100 && p.y() <= avail.height() - 100)
            move(p);
    }
}

// Takes the stored query of this journal's kind, or the dataset's own text when that is empty, and
// adds the conditions one by one. Blank conditions are skipped, so callers can pass optional ones
// as they are. Returns false when the reading did not succeed.
bool TPayJournalBase::ReadJournal(std::initializer_list<QString> AConditions, const QString& AFilterText)
{
    QString sql = services::GetSysQuery(FQueryKind).EtalonSQL;
    if (sql.isEmpty())
        sql = services::GetDataSetSQLText(CDS, FQueryKind);
    for (const QString& c : AConditions)
        if (!c.trimmed().isEmpty())
            sql = services::AddWhereToSQL(c, sql);
    services::SetDataSetSQL(CDS, sql);
    if (!services::RefreshDataSet(CDS, false, FQueryKind, false, 0))
        return false;
    // Set only after a successful read, so that the text belongs to the rows that were read.
    FilterSTR = AFilterText;
    // The columns wait for the first successful read because they are matched against the fields
    // of CDS. The flag keeps later reads from setting them up again and from connecting CanEdit
    // twice.
    if (!FColumnsApplied) {
        FColumnsApplied = true;
        SetupColumns();
        View->Loaded();
        connect(View->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CanEdit(); });
    }
    services::SetGridModeByRecordCount(CDS, View, 0);
    return true;
}

void TPayJournalBase::ApplyJournalColumns(forms::TListDecl AGrid, std::initializer_list<const char*> AHidden,
    std::initializer_list<const char*> ASums, const char* AStateField)
{
    // The declaration is a copy, so columns whose field the query did not return can be removed
    // without touching the caller's list.
    std::erase_if(AGrid.Columns, [this](const forms::TListColumn& c) { return !CDS->FindField(QString::fromLatin1(c.Field)); });
    forms::ApplyListDecl(AGrid, *View, *CDS);
    for (const char* f : AHidden)
        if (const int c = ui::FindColumnIndexByFieldName(*View, QString::fromLatin1(f)); c >= 0)
            View->header()->setSectionHidden(c, true);
    for (const char* f : ASums)
        if (db::TField* field = CDS->FindField(QString::fromLatin1(f)))
            field->SetDisplayFormat(kSumFormat);
    // The positions are looked up after ApplyListDecl has set the columns and are then kept by the
    // drawing hook. Code that adds or removes columns later has to set the hook again. Without a
    // state field the position is -1.
    const int sum = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Summa"));
    const int dist = ui::FindColumnIndexByFieldName(*View, QStringLiteral("PSumma"));
    const int state = AStateField ? ui::FindColumnIndexByFieldName(*View, QString::fromLatin1(AStateField)) : -1;
    services::SetCustomDrawCell(*View, [this, sum, dist, state](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        services::PaintPaymentJournalCell(*View, AIndex, AOption, dist, sum, state, -1);
    });
}

bool TPayJournalBase::ApplyFilterAndShow(const QString& AWhereSQL, const QString& AFilterText)
{
    if (!ApplyFilter(AWhereSQL, AFilterText))
        return false;
    // Shows FilterSTR and not the argument, so the status follows the text the applied filter
    // stored.
    services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
    RecordCount();
    return true;
}

// Chooses how the journal starts. With ID 0 or a where text it applies the filter and then looks
// for the ID, if there is one. With only an ID, say 15, it reads "M.ID=15" and shows "Код=15" as
// the filter. AEmptyWhenRefused matters only in the first case: a refused filter is replaced by a
// condition without rows, so the journal still opens.
bool TPayJournalBase::OpenByFilterOrID(int AInitID, const QString& AWhereSQL, const QString& AFilterText, bool AEmptyWhenRefused)
{
    bool applied = false;
    {
        // The inner block gives the normal cursor back before the status and the buttons are
        // updated.
        const THourglass hourglass;
        if (AInitID == 0 || !AWhereSQL.isEmpty()) {
            applied = ApplyFilter(AWhereSQL, AFilterText);
            if (!applied && AEmptyWhenRefused)
                applied = ApplyFilter(QStringLiteral("1=0"), QString());
            if (applied && AInitID != 0)
                LocateByID(CDS, AInitID, QStringLiteral("ID"), QString(), false);
        } else {
            applied = ApplyFilter(
                QStringLiteral("M.ID=") + QString::number(AInitID), QStringLiteral("Код=") + QString::number(AInitID));
        }
    }
    if (applied) {
        services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
        RecordCount();
    }
    return applied;
}

void TPayJournalBase::RunFilterWindow(const QString& AClass, const QString& AUnavailable)
{
    if (!AskSaveBeforeRun())
        return;
    // An empty or unregistered class gives null here and ends in the AUnavailable message below,
    // as does a window of another kind or one that fails to initialise.
    std::unique_ptr<services::IServiceWindow> w
        = !AClass.isEmpty() && services::IsServiceWindowRegistered(AClass) ? services::CreateServiceWindow(AClass) : nullptr;
    // Only a view of the widget that w owns, so w has to live until the result has been read.
    auto* window = w ? dynamic_cast<services::IFilterWindow*>(w->Widget()) : nullptr;
    if (!window || !services::InitServiceWindow(*w, AClass, QString(), {{"RM", 0}})) {
        services::ShowError(AUnavailable);
        return;
    }
    window->SetListText(services::GetDataSetSQL(CDS));
    if (w->ShowModal() != QDialog::Accepted)
        return;
    const services::IFilterWindow::TResult r = window->FilterResult();
    ApplyFilterAndShow(r.FinalWhereFilterSQL, r.FilterStr);
}

void TPayJournalBase::RunRegisterFilter(int AReestrID, int ASubReestrID)
{
    if (!AskSaveBeforeRun())
        return;
    services::TReestrFilterOptions options;
    options.WithWindow = true;
    options.View = View;
    options.SubReestrID = ASubReestrID;
    QString text;
    // A refused or cancelled filter returns before FilterSTR is touched, so the status keeps the
    // previous text.
    if (!services::ApplyRegisterFilter(AReestrID, CDS, text, options))
        return;
    FilterSTR = text;
    services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
    RecordCount();
}

void TPayJournalBase::ClearFilterBtnClick()
{
    // Empty texts mean no condition and no filter caption; the rows are read again only if the
    // user did not cancel.
    if (AskSaveBeforeRun())
        ApplyFilterAndShow(QString(), QString());
}

int TPayJournalBase::SelectedRowCount() const
{
    // A view has no selection model before it gets a model, which counts as 0. selectedRows counts
    // only rows selected over their whole width.
    return View->selectionModel() ? int(View->selectionModel()->selectedRows(0).size()) : 0;
}

// Changes can wait in two places: in a row still being edited, and in the client dataset's log of
// posted but not yet applied rows. A missing or closed dataset has none.
bool TPayJournalBase::HasUnsavedChanges() const
{
    if (!CDS || !CDS->Active())
        return false;
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
        return true;
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    return cds && cds->ChangeCount() > 0;
}

bool TPayJournalBase::AskSaveBeforeRun()
{
    if (!HasUnsavedChanges())
        return true;
    switch (AskUnsaved()) {
    // A successful Save is not enough: if anything is still pending afterwards, the action that
    // would replace the rows is stopped.
    case 1: return Save() && !HasUnsavedChanges();
    // Answering no lets the action go on, but nothing is cancelled here; CloseQuery, in contrast,
    // drops the changes itself.
    case 2: return true;
    default: break;
    }
    return false;
}

void TPayJournalBase::RecordCount()
{
    StatusCountPanel->setText(
        QStringLiteral(" Записей: ") + (CDS && CDS->Active() ? services::GetRecordCountStr(CDS) : QString()));
    // The available actions depend on the rows, so each new count is followed by a new check of
    // the buttons.
    CanEdit();
}

void TPayJournalBase::Refresh()
{
    if (!CDS)
        return;
    services::RefreshDataSet(CDS, true, FQueryKind, false, 0);
    RecordCount();
    // The choice held by PlatChoice() is cleared as well, so one made before the refresh does not
    // outlive it.
    services::ClearPlatRec(services::PlatChoice());
}

bool TPayJournalBase::PostAndApply(std::initializer_list<ui::TOrmelDataEditor*> AEditors)
{
    // The editors finish first, so that a value still being typed can reach the record before the
    // row is posted and applied.
    for (ui::TOrmelDataEditor* e : AEditors)
        e->FinishEditing();
    const THourglass hourglass;
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
        CDS->Post(); // the post checks refuse with their message and keep the row in edit
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    // A dataset that is not a client dataset has no change log to apply, so the Post above was the
    // whole save. For a client dataset the result is that of ApplyCDS.
    return !cds || services::ApplyCDS(cds);
}

// The base form may refuse first, and AskOnClose decides whether there is a question at all. Only
// a complete save or a clear no lets the window close; cancel keeps it open.
bool TPayJournalBase::CloseQuery()
{
    if (!TOrmelForm::CloseQuery())
        return false;
    if (!AskOnClose())
        return true;
    switch (AskUnsaved()) {
    case 1: try { return Save() && !HasUnsavedChanges();
        } catch (const std::exception&) {
            // A save that raised counts as not saved, so the window stays open with the changes
            // still in it.
            return false;
        }
    case 2:
        // The open row is cancelled first and the log of posted changes after it, since
        // CancelUpdates is there for rows already posted.
        if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
            CDS->Cancel();
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS))
            cds->CancelUpdates();
        return true;
    default: break;
    }
    return false;
}

void TPayJournalBase::showEvent(QShowEvent* AEvent)
{
    TOrmelForm::showEvent(AEvent);
    // The buttons are checked again each time the form is shown, as the state may have changed
    // while it was hidden.
    CanEdit();
}

bool TPayJournalBase::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // a typed character starts the grid's incremental search
    if (AObject == View && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // Keys without text, such as the arrows or F5, do not start the search. The event is not
        // consumed here but passed on to the base class.
        if (!key->text().isEmpty())
            ui::EnableGridIncSearch(*View, key->key());
    }
    return TOrmelForm::eventFilter(AObject, AEvent);
}

} // namespace ormel::client::payments
