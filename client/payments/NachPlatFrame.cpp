/*
 * Builds the window shared by the operations lists and runs what does not depend on the meaning of
 * a row. The constructor lays out the controls and ties the buttons to virtual steps; a form's own
 * constructor then ends with Registered. MakeCardRows creates the working copy CDS_, OpenRows
 * reopens it for a where text, and SetShowSubjID narrows it to one subject and has the totals
 * counted again. CDS_ stays null until a card is attached, so whatever the user can trigger before
 * that has to allow for null.
 */
#include "client/payments/NachPlatFrame.h"

#include "client/forms/CardForm.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::payments {

namespace nachplat {

const QString kUnsaved = QStringLiteral("Набор данных имеет несохраненные изменения!\r\nПри продолжении операции все изменения "
                                        "будут потеряны!\r\nПродолжить выполнение операции?");
const char* const kSumFormat = ",0.00";

int Int(const db::TDataSet* ADataSet, const char* AField)
{
    return forms::IntOf(ADataSet, AField);
}

// A field the dataset does not have is skipped silently, so one rule can write to datasets with
// different columns.
void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

// Null and datasets of another class both fail the cast and count as 0 changes, so callers need no
// check of their own.
int Changes(db::TDataSet* ADataSet)
{
    auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet);
    return c ? c->ChangeCount() : 0;
}

QColor KindFont(int AMainKind, int AType)
{
    // The type is tested before the main kind and wins over it: KindFont(1, 10) is purple,
    // KindFont(1, 3) is red.
    if (AType == 10)
        return QColor(128, 0, 128);
    switch (AMainKind) {
    case 1: return QColor(Qt::red);
    case 2: return QColor(0, 0, 128);
    case 5: return QColor(128, 64, 0);
    case 20: return QColor(0, 128, 0);
    default: return QColor(Qt::gray);
    }
}

// Each state writes only one of the two outputs: state 3 leaves ABackground as it came, the others
// leave AStrikeOut as it came. The caller must therefore pass both already initialised, as a fresh
// TNachPlatRowLook has them. A state outside 1 to 4 gets the light red background.
void StateLook(int AState, QColor& ABackground, bool& AStrikeOut)
{
    switch (AState) {
    case 1: ABackground = QColor(168, 255, 168); break;
    case 2: ABackground = QColor(Qt::white); break;
    case 3: AStrikeOut = true; break;
    case 4: ABackground = QColor(255, 255, 157); break;
    default: ABackground = QColor(255, 213, 213); break;
    }
}

void ApplyLook(const TNachPlatRowLook& ALook, QStyleOptionViewItem& AOption)
{
    AOption.palette.setColor(QPalette::Text, ALook.Font);
    // A default QColor is invalid and means no background was chosen, so the brush already in the
    // option is kept. The strike-out, in contrast, is written both ways.
    if (ALook.Background.isValid())
        AOption.backgroundBrush = ALook.Background;
    AOption.font.setStrikeOut(ALook.StrikeOut);
}

} // namespace nachplat

void TNachPlatItogThread::Stop()
{
    // The flag goes up before the cancel, so a run woken by its cancelled statement already finds
    // Stopped set.
    Stopped = true;
    Running.Cancel();
}

using namespace nachplat;

// The lambdas connected here call pure virtual methods. That works because they run on a later
// click, when the derived form is complete; calling those methods directly from this constructor
// would not reach the derived form.
TNachPlatFrame::TNachPlatFrame(const TShape& AShape, QWidget* AParent)
    : TOrmelForm(AParent)
    , FShape(AShape)
{
    using Self = TNachPlatFrame;
    using namespace forms;
    setObjectName(QString::fromLatin1(FShape.Name));
    setWindowTitle(FShape.Caption);
    DS = new db::TDataSource;
    TNode subjects = Panel(ORMEL_MEMBER(SubjPanel), TLayout::Horizontal,
        {
            Label(FShape.SubjCaption),
            Custom(ORMEL_MEMBER(SubjCB)).WithStretch(1),
            Button(ORMEL_MEMBER(AllSubjBtn), QStringLiteral("ВСЕ")),
        })
                         .Tight()
                         .Hidden();
    TNode buttons = Panel(ORMEL_MEMBER(BtnPanel), TLayout::Horizontal,
        {
            Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить операцию")),
            Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить операцию")),
            Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")),
            Button(ORMEL_MEMBER(OperBtn), QStringLiteral("Операции")),
            Stretch(),
        })
                        .Tight();
    TNode rows = Splitter(false,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(FShape.GridStretch),
            Panel(ORMEL_MEMBER(EditPanel), TLayout::Vertical, {}).Tight().WithStretch(FShape.EditStretch),
        })
                     .WithStretch(1);
    std::vector<TNode> left;
    left.push_back(std::move(subjects));
    if (FShape.ButtonsBelowGrid) {
        left.push_back(std::move(rows));
        left.push_back(std::move(buttons));
    } else {
        left.push_back(std::move(buttons));
        left.push_back(std::move(rows));
    }
    FLayout = Panel(TLayout::Horizontal,
        {
            Panel(TLayout::Vertical, std::move(left)).Tight().WithStretch(1),
            Custom(ORMEL_MEMBER(ItogGroup)),
        })
                  .Tight();
    // Build creates the controls and fills the members named by ORMEL_MEMBER. They are null before
    // this call, so everything that touches cxGrid, ItogGroup or the buttons has to come after it.
    FBuilt = Build(*this, FLayout, this);
    // the totals are rows of a caption and its amount, put in by each form
    ItogGroup->setTitle(QStringLiteral("Общие итоги"));
    new QGridLayout(ItogGroup);
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setMenu does not take ownership, so the button is made the menu's parent and frees it.
    OperMenu = new QMenu(OperBtn);
    OperMenu->setObjectName(QStringLiteral("OperMenu"));
    OperBtn->setMenu(OperMenu);

    connect(AddBtn, &QPushButton::clicked, this, [this] { AddOperation(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DeleteOperations(); });
    connect(RefreshBtn, &QPushButton::clicked, this, [this] {
        // Unsaved work is either a row still in edit or changes already posted to the client copy.
        // Only the first answer goes on; the second one and a closed box both leave the rows as
        // they are.
        if (Editing(CDS_) || (CDS_ && Changes(CDS_) > 0)) {
            if (ui::MessageDlgButtons(kUnsaved, ui::miWarning, {QStringLiteral("Да"), FShape.RefreshNoCaption},
                    FShape.RefreshDefault, QStringLiteral("Предупреждение"))
                != 1)
                return;
        }
        // RefreshRows passes on what the reading raised. It is caught here so that no exception
        // leaves the Qt slot.
        try {
            RefreshRows(CurrentRowID());
        } catch (const std::exception& e) {
            ui::ShowWarningMsg(QStringLiteral("Ошибка обновления данных\r\n\r\n") + QString::fromUtf8(e.what()));
        }
    });
    connect(AllSubjBtn, &QPushButton::clicked, this, [this] {
        // Setting the index from code does not emit activated, so the filter has to be reset by
        // its own call.
        SubjCB->setCurrentIndex(0);
        SetShowSubjID(0);
    });
    // The activated signal comes only from the user's choice, so FillSubjects can refill the list
    // and move its index without changing the filter.
    connect(SubjCB, &QComboBox::activated, this, [this](int AIndex) { SetShowSubjID(SubjCB->itemData(AIndex).toInt()); });
    connect(OperMenu, &QMenu::triggered, this, [this](QAction* AAction) { RunOperation(AAction); });
}

TNachPlatFrame::~TNachPlatFrame()
{
    services::Services().Windows().Unregister(QString::fromLatin1(FShape.WindowName), FWindow);
    // the card may have freed the rows already: only their address is used
    if (CDS_)
        services::Services().Windows().RegisterForm(*CDS_, nullptr);
    delete DS;
}

void TNachPlatFrame::Registered(datasets::IOwningWindow* AWindow)
{
    FWindow = AWindow;
    // The form is registered before Loaded, so it can already be found by its name while Loaded
    // runs. The destructor unregisters with the same name and window pointer.
    services::Services().Windows().Register(QString::fromLatin1(FShape.WindowName), FWindow);
    Loaded();
}

QHBoxLayout* TNachPlatFrame::BarLayout() const
{
    // The unchecked cast relies on BtnPanel being declared with a horizontal layout in the
    // constructor; change both together.
    return static_cast<QHBoxLayout*>(BtnPanel->layout());
}

int TNachPlatFrame::CurrentRowID() const
{
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty() ? Int(CDS_, "ID") : 0;
}

int TNachPlatFrame::CardMode(const forms::TCardForm& ACard)
{
    const int mode = ACard.Mode();
    // For example, mode 4 gives 2 while the card is being initialised again, but stays 4 on a
    // first initialisation.
    return ACard.InReInit && mode == 4 ? 2 : mode;
}

bool TNachPlatFrame::MakeCardRows(forms::TCardForm& ACard, const QString& AAlias, const QString& ADataSet, int AMode)
{
    // The working copy is made once per form. Later calls return false and ignore the alias,
    // dataset and mode they were given.
    if (CDS_)
        return false;
    CDS_ = ACard.CreateDetailDataSet(
        &services::Services().DataSets().DataSet(ADataSet), AAlias, &ACard, true, true, true, AMode, false);
    return true;
}

bool TNachPlatFrame::ShowsCard(const forms::TCardForm& ACard, int AMode) const
{
    return !ACard.InReInit && AMode == EditMode && CardFrm == &ACard;
}

std::vector<int> TNachPlatFrame::RowsToDelete()
{
    // Cancelling comes first because it can drop a row being inserted and so change the current
    // row; the ID is read after that.
    if (Editing(CDS_))
        CDS_->Cancel();
    // A single selected row does not count as a selection: with only 5 selected and 7 current the
    // result is {7}, with 5 and 7 selected it is both.
    return SelectedRowCount() >= 2 ? SelectedIDs() : std::vector<int> {Int(CDS_, "ID")};
}

void TNachPlatFrame::FocusNewRow()
{
    FocusNamedEditor(
        CDS_->FieldByName(QStringLiteral("Summa")).IsNull() ? QStringLiteral("SummaDBEdit") : QStringLiteral("DatDBEdit"));
}

// Modes 1 and 7 are the ones without editing. A row being inserted into an empty list makes Added
// true and Empty false, so its type is read from the row. An empty list without an insert gives
// type 0 and no field is read, unless AType is given.
TNachPlatFrame::TEditState TNachPlatFrame::EditState(bool AfterAdd, int AType, const char* ATypeField) const
{
    TEditState s;
    s.Editing = EditMode != 1 && EditMode != 7;
    s.Added = AfterAdd || CDS_->State() == db::dsInsert;
    s.Empty = CDS_->IsEmpty() && CDS_->State() != db::dsInsert;
    s.Type = AType != 0 ? AType : (s.Empty ? 0 : Int(CDS_, ATypeField));
    return s;
}

bool TNachPlatFrame::AgreeToDropChanges() const
{
    // The question is the second operand, so a closed dataset or one without changes returns true
    // with no dialog. CDS_ must exist here.
    return !(CDS_->Active() && (Editing(CDS_) || Changes(CDS_) > 0))
        || ui::MessageDlgButtons(
               kUnsaved, ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, QStringLiteral("Предупреждение"))
        == 1;
}

void TNachPlatFrame::OpenRows(QString AWhere)
{
    // A condition that is never true still opens the dataset with its fields, so the grid has its
    // columns but no rows.
    if (AWhere.isEmpty())
        AWhere = QStringLiteral("1=0");
    CDS_->DisableControls();
    // FIsEvent stays false after a successful return, as the controls stay disabled. The caller
    // must restore both; only the failure path below does it here.
    FIsEvent = false;
    try {
        if (CDS_->Active())
            CDS_->Close();
        QString sql = services::GetDataSetSQLText(CDS_, 0);
        sql = services::AddWhereToSQL(AWhere, sql);
        services::SetDataSetSQL(CDS_, sql);
        // A refusal that raised nothing is turned into EAbort, so callers have just one kind of
        // failure to handle.
        if (!services::OpenDataSetIfClosed(CDS_) || !CDS_->Active())
            throw EAbort();
    } catch (...) {
        CDS_->EnableControls();
        FIsEvent = true;
        throw;
    }
}

void TNachPlatFrame::FillSubjects(const std::vector<std::pair<int, QString>>& ASubjects, int ACurrent)
{
    SubjCB->clear();
    SubjCB->addItem(QString(), 0);
    for (const auto& [id, name] : ASubjects)
        SubjCB->addItem(name, id);
    // The starting subject is chosen only on the first fill; later fills keep the user's choice. A
    // constant other than "N" starts on all subjects.
    if (!SubjPanelShown) {
        SubjPanelShown = true;
        const bool all
            = services::ReadConstValue(QStringLiteral("InDogItogForAllSubj"), QStringLiteral("Y"), true) != QLatin1String("N");
        SetShowSubjID(all ? 0 : ACurrent);
    }
    // findData gives -1 for a subject that is not in the list, and max turns that into 0, the
    // empty item.
    SubjCB->setCurrentIndex(std::max(0, SubjCB->findData(ShowSubjID)));
}

void TNachPlatFrame::SetShowSubjID(int NewShowSubjID)
{
    if (NewShowSubjID == ShowSubjID)
        return;
    ShowSubjID = NewShowSubjID;
    if (CDS_ && CDS_->Active()) {
        // Changing the filter can move the current row, so its ID is kept and looked up again
        // afterwards. Subject 7 gives the filter "Subj_ID=7"; 0 clears the text and switches
        // filtering off.
        const Variant here = CDS_->IsEmpty() ? Variant() : CDS_->FieldByName(QStringLiteral("ID")).Value();
        CDS_->SetFilter(ShowSubjID == 0 ? QString() : QStringLiteral("Subj_ID=%1").arg(ShowSubjID));
        CDS_->SetFiltered(ShowSubjID != 0);
        if (!here.IsEmptyOrNull())
            CDS_->Locate(QStringLiteral("ID"), here);
    }
    RefreshItog();
}

void TNachPlatFrame::PaintRows(std::function<void(int ARow, QStyleOptionViewItem& AOption)> APaint)
{
    if (FLookApplied)
        return;
    FLookApplied = true;
    // The painter is copied into the grid's drawing hook and lives as long as the hook, so APaint
    // must not hold references to the caller's locals.
    services::SetCustomDrawCell(*Grid, [this, APaint](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        if (AOption.state & QStyle::State_Selected)
            return;
        const int row = Grid->DataController().SourceRow(AIndex);
        if (row < 0)
            return;
        APaint(row, AOption);
    });
    Grid->Loaded();
    // The connection belongs to the selection model the grid has now. Giving the view another
    // model would bring a new selection model, and CanEdit would no longer follow the selection.
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { CanEdit(); });
}

int TNachPlatFrame::SelectedRowCount() const
{
    return services::SelectedRowCount(*Grid);
}

std::vector<int> TNachPlatFrame::SelectedIDs() const
{
    return services::SelectedKeys(*Grid);
}

void TNachPlatFrame::SelectRows(const std::vector<int>& AIDs)
{
    services::SelectKeys(*Grid, AIDs);
}

void TNachPlatFrame::RunNamedCommand(const QString& AName)
{
    if (AName == QLatin1String("CanEdit"))
        CanEdit();
    else if (AName == QLatin1String("RefreshCard"))
        RefreshRows(CurrentRowID());
}

void TNachPlatFrame::FocusNamedEditor(const QString& AName)
{
    if (auto* w = findChild<QWidget*>(AName)) {
        w->setFocus();
        // The search covers children only: an editor that wraps a QLineEdit gets its text
        // selected, while a named widget that is itself a QLineEdit just gets the focus. An
        // unknown name does nothing.
        if (auto* le = w->findChild<QLineEdit*>())
            le->selectAll();
    }
}

} // namespace ormel::client::payments
