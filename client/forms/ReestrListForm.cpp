/*
 * Runs a register's list window: a grid over one dataset with buttons, shortcuts, a filter, a
 * record count and an embedded mass-operation panel. The constructor builds the widgets from the
 * declaration without any data; InitList then takes the dataset and the tree item, applies the
 * register's filter and binds the grid. Buttons, shortcuts, double click and Enter meet in the
 * same click handlers. These share CDS, ReestrMenuItem and FilterSTR, and RecordCount and
 * ShowRecordCount bring the status bar and the buttons in line after a change.
 */
#include "client/forms/ReestrListForm.h"

#include "client/forms/FormDecl.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/GridDrag.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListCount.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelTabControl.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ormel::client::forms {

namespace {

// The hourglass while a list opens, taken off on every way out.
struct THourglass {
    // Remembers whether this object pushed a cursor: Qt stacks override cursors, so each push
    // needs exactly one restore.
    bool On;
    explicit THourglass(bool AOn)
        : On(AOn)
    {
        if (On)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~THourglass()
    {
        if (On)
            QApplication::restoreOverrideCursor();
    }
};

// "Y"/"N" flags and the 1/0 of the small-integer ones
bool IsFlagOn(const Variant& AValue)
{
    // Null and empty read as off, and case and outer spaces do not matter: " y " gives true, "N"
    // and "2" give false.
    const QString t = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed().toUpper();
    return t == QLatin1String("Y") || t == QLatin1String("1");
}

} // namespace

// The one set of list hooks, made at the first call. The form tests each function before calling
// it, so a hook may stay unset.
TListHooks& ListHooks()
{
    static TListHooks h;
    return h;
}

// Turns a number into a tree item: a positive AID is the ID of a tree item, a negative one a
// register's ID with the sign turned, so -12 asks for register 12. Items made here belong to the
// shared ReestrMenuItems list; they are held by unique_ptr, so the returned pointer stays good
// when the list grows. Throws EOrmelError when the ID is not in the tree dataset.
const services::TReestrMenuItem* ReestrItemOfArg(int AID)
{
    services::TClientServices& svc = services::Services();
    std::vector<std::unique_ptr<services::TReestrMenuItem>>& items = services::ReestrMenuItems();
    for (const auto& item : items)
        if (item->ID == AID)
            return item.get();
    // an item of the user's own tree, which the system tree does not hold
    if (const services::TReestrMenuItem* own = AID > 0 ? services::FindUserTreeReestrItem(AID) : nullptr)
        return own;
    // Filled completely before it is pushed, so an exception in a lookup leaves no half-made item
    // in the shared list.
    auto item = std::make_unique<services::TReestrMenuItem>();
    if (AID < 0)
        services::GetReestrItemByReestrID(-AID, QString(), *item);
    else {
        db::TDataSet& tree = svc.DataSets().DataSet(QStringLiteral("cfgSysReestrMenuCDS"));
        if (!tree.Active())
            tree.Open();
        if (!tree.Locate(QStringLiteral("ID"), Variant(int32_t(AID)), {}))
            throw EOrmelError(QStringLiteral("Элемент дерева реестров с кодом %1 не определен!").arg(AID));
        services::FillReestrMenuItem(*item, tree);
    }
    items.push_back(std::move(item));
    return items.back().get();
}

// Builds the window without data; CDS and the rights come with InitList. MakeActions and
// BuildPopup use the buttons and the grid container, so they follow Build.
TReestrListForm::TReestrListForm(const TReestrListDecl& ADecl, QWidget* AParent)
    : TOrmelForm(AParent)
    , FDecl(ADecl)
{
    using Self = TReestrListForm;
    setObjectName(ADecl.FormName);
    setWindowTitle(ADecl.Caption);
    OrmelProperties().FormStorageFileName = ADecl.FormStorageName;
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(ObjBalTabControl)).Hidden(),
            Panel(ORMEL_MEMBER(ObjContainer), TLayout::Vertical,
                {
                    Panel(ORMEL_MEMBER(BtnPanel), TLayout::Horizontal,
                        {
                            Button(ORMEL_MEMBER(CardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку (Ctrl+O)")),
                            Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить"))
                                .WithHint(QStringLiteral("Добавить (Ctrl+N)")),
                            Button(ORMEL_MEMBER(AddAsBtn), QStringLiteral("Добавить как"))
                                .WithHint(QStringLiteral("Добавить как (Ctrl+Shift+N)")),
                            Button(ORMEL_MEMBER(NewAndAddBtn), QStringLiteral("Добавить")),
                            Button(ORMEL_MEMBER(FilterBtn), QStringLiteral("Фильтр")).WithHint(QStringLiteral("Фильтр (Ctrl+F)")),
                            Button(ORMEL_MEMBER(ClearFilterBtn), QStringLiteral("Снять"))
                                .WithHint(QStringLiteral("Очитить фильтр (Ctrl+D)")),
                            Button(ORMEL_MEMBER(TreeBtn), QStringLiteral("Показать подобъекты")),
                            Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать")).WithHint(QStringLiteral("Печать (Ctrl+P)")),
                            Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт"))
                                .WithHint(QStringLiteral("Экспорт (Ctrl+E)")),
                            Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить"))
                                .WithHint(QStringLiteral("Обновить (F5)")),
                            Button(ORMEL_MEMBER(MassOperBtn), QStringLiteral("Массовые операции")),
                            Stretch(),
                            Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выбрать")),
                        }),
                    Custom(ORMEL_MEMBER(cxDBGridContainer)).WithStretch(3),
                    Panel(ORMEL_MEMBER(ExtPanel), TLayout::Vertical, {Panel(ORMEL_MEMBER(ExtFormDisplay), TLayout::Vertical, {})})
                        .WithStretch(1),
                })
                .WithStretch(1),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // Build creates the widgets and sets the members named in the layout; no button, panel or grid
    // may be touched before it.
    Build(*this, layout, this);
    View = cxDBGridContainer->ActiveView();
    View->setObjectName(QStringLiteral("cxAppartDBGrid"));
    cxDBGridContainer->OrmelProperties().StorageName = ADecl.Grid.StorageName;
    cxDBGridContainer->OrmelProperties().AutoRestore = false;
    View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::EnableRowDrag(View);
    services::SetupGridView(*View);
    StatusCountPanel = new QLabel(QStringLiteral("Записей:"), StatusBar);
    StatusCountPanel->setMinimumWidth(250);
    StatusFilterPanel = new QLabel(QStringLiteral("Фильтр: НЕТ"), StatusBar);
    StatusBar->addWidget(StatusCountPanel);
    StatusBar->addWidget(StatusFilterPanel, 1);
    NewAndAddBtn->hide();
    OkBtn->hide();
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    MakeActions();
    BuildPopup();
    // the export button's menu: copies of the one export menu, each exporting this grid
    ExportBtnMenu = new QMenu(ExportBtn);
    ExportBtnMenu->setObjectName(QStringLiteral("ExportBtnMenu"));
    services::CopyMenuItems(
        ExportBtnMenu, services::GlobalExportMenu(), [this](QAction* AItem) { ExportBtnClick(AItem->data().toInt()); });
    // The default item's format is kept in the button's Tag property, where Ctrl+E reads it. With
    // no default nothing is stored here, and an absent property reads as 0.
    if (QAction* def = services::GetDefaultMenuItem(ExportBtnMenu))
        ExportBtn->setProperty("Tag", def->data());
    ExportBtn->setMenu(ExportBtnMenu);

    connect(CardBtn, &QPushButton::clicked, this, [this] { CardBtnClick(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(AddAsBtn, &QPushButton::clicked, this, [this] { AddAsBtnClick(); });
    connect(FilterBtn, &QPushButton::clicked, this, [this] { FilterBtnClick(); });
    connect(ClearFilterBtn, &QPushButton::clicked, this, [this] { ClearFilterBtnClick(); });
    connect(TreeBtn, &QPushButton::clicked, this, [this] { TreeBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(RefreshBtn, &QPushButton::clicked, this, [this] { RefreshBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // Making the embedded window can throw, and an exception must not leave a slot into Qt's event
    // loop, so it ends in a message.
    connect(MassOperBtn, &QPushButton::clicked, this, [this] {
        try {
            MassOperBtnClick();
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    ExtPanel->setMinimumHeight(120);
    ExtPanel->hide();
    ObjBalTabControl->hide();
    OnAfterInitView = [this](ui::TOrmelCustomForm&) { OrmelFormAfterInitView(); };
    OnEmbed = [this](ui::TOrmelCustomForm&) { OrmelCustomFormEmbed(); };
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click chooses the row when the list was opened for choosing and has rows, else
        // it opens the card. isHidden tells of the button's own hiding, not of a parent that is
        // not shown yet.
        if (OkBtn->isEnabled() && !OkBtn->isHidden())
            OkBtnClick();
        else
            CardBtnClick();
    });
    // The filter gets the view's key presses before the view does, which lets Enter open the card.
    View->installEventFilter(this);
    resize(1000, 640);
}

// FPluginsInited goes up in InitList, so a form that never got that far has no plugins to release.
TReestrListForm::~TReestrListForm()
{
    if (FPluginsInited && ListHooks().UnInitListPlugins)
        ListHooks().UnInitListPlugins(*this);
}

// Gives the button commands their shortcuts. The captions are taken from the buttons at this
// moment; a button's later caption does not reach its action.
void TReestrListForm::MakeActions()
{
    ActionList1 = new QActionGroup(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    ActionList1->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    ActionList = ActionList1;
    auto act
        = [this](QAction*& AAction, const char* AName, const char* AKeys, QPushButton* AButton, std::function<void()> AHandler) {
              AAction = new QAction(AButton->text(), this);
              AAction->setObjectName(QString::fromLatin1(AName));
              AAction->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
              // The button decides: a shortcut does nothing while its button is hidden or
              // disabled, even if the action itself is enabled. The handler is captured by value
              // because act has long returned when the key is pressed.
              connect(AAction, &QAction::triggered, this, [AButton, AHandler] {
                  if (!AButton->isHidden() && AButton->isEnabled())
                      AHandler();
              });
              // A shortcut works only for an action that belongs to a widget; these sit in no
              // menu, so the form takes them.
              addAction(AAction);
          };
    act(ActionFilter, "ActionFilter", "Ctrl+F", FilterBtn, [this] { FilterBtnClick(); });
    act(ActionClearFilter, "ActionClearFilter", "Ctrl+D", ClearFilterBtn, [this] { ClearFilterBtnClick(); });
    act(ActionCard, "ActionCard", "Ctrl+O", CardBtn, [this] { CardBtnClick(); });
    act(ActionAdd, "ActionAdd", "Ctrl+N", AddBtn, [this] { AddBtnClick(); });
    act(ActionAddAs, "ActionAddAs", "Ctrl+Shift+N", AddAsBtn, [this] { AddAsBtnClick(); });
    act(ActionPrint, "ActionPrint", "Ctrl+P", PrintBtn, [this] { PrintBtnClick(); });
    act(ActionExport, "ActionExport", "Ctrl+E", ExportBtn, [this] { ExportBtnClick(ExportBtn->property("Tag").toInt()); });
    act(ActionRefresh, "ActionRefresh", "F5", RefreshBtn, [this] { RefreshBtnClick(); });
}

// Fills the row menu with the mass-operation commands and the export items, then adds the column
// commands through GPM_cxDBGridContainer. OnPopup brings the items up to date each time before the
// menu appears.
void TReestrListForm::BuildPopup()
{
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    // the rows go into the list's own mass-operation panel, shown first when it is hidden
    auto massItem = [this](QAction*& AItem, const char* AName, const QString& ACaption, int AKind) {
        AItem = GridPopupMenu->addAction(ACaption);
        AItem->setObjectName(QString::fromLatin1(AName));
        connect(AItem, &QAction::triggered, this, [this, AKind] {
            try {
                if (!MainMassOperVisible)
                    MassOperBtnClick();
                // The cast gives null when there is no embedded window or it does not offer the
                // mass-operation interface; then nothing is added.
                auto* window = dynamic_cast<IMassOperWindow*>(MainMassOperFrm.get());
                if (!window || !CDS || !CDS->Active() || CDS->IsEmpty())
                    return;
                // AKind is fixed by the massItem calls below: 0 takes the dataset's current row, 1
                // the rows selected in the grid, 2 the whole dataset.
                if (AKind == 0)
                    window->AddObj(*CDS, QStringLiteral("ID"));
                else if (AKind == 1)
                    window->AddSelectedObj(View);
                else
                    window->AddAllObj(*CDS, QStringLiteral("ID"));
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    massItem(
        AddObjForMassOperN, "AddObjForMassOperN", QStringLiteral("Выбрать                          (для массовой операции)"), 0);
    massItem(AddSelectedObjForMassOperN, "AddSelectedObjForMassOperN",
        QStringLiteral("Выбрать выделенные  (для массовой операции)"), 1);
    massItem(AddAllObjForMassOperN, "AddAllObjForMassOperN",
        QStringLiteral("Выбрать все                   (для массовой операции)"), 2);
    services::AddExportMenuItems(GridPopupMenu, OrmelProperties().DynamicMenuItems, 0);
    GPM_cxDBGridContainer = new services::TGridPopupMenu(cxDBGridContainer, this);
    GPM_cxDBGridContainer->setObjectName(QStringLiteral("GPM_cxDBGridContainer"));
    GPM_cxDBGridContainer->RowsMenu = GridPopupMenu;
    // The states are worked out at each popup and not when the menu is built, because CDS is null
    // until InitList and the rows change later.
    GPM_cxDBGridContainer->OnPopup = [this](int AHitTest) {
        QString status;
        if (!services::PrepareGridPopup(*View, AHitTest, status))
            return false;
        // An empty status leaves the filter text standing in the panel.
        if (!status.isEmpty())
            StatusFilterPanel->setText(status);
        services::UpdateExportMenuItems(
            OrmelProperties().DynamicMenuItems, 0, View, CDS && services::CheckReestrItemRight(&ReestrMenuItem, false));
        const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
        for (QAction* a : {AddObjForMassOperN, AddSelectedObjForMassOperN, AddAllObjForMassOperN})
            a->setEnabled(rows);
        // Comes after the common states, so whatever it sets has the last word.
        PreparePopup();
        return true;
    };
    services::AddGridColumnMenuItems(
        GPM_cxDBGridContainer, 0, {}, [this] { RestoreGridDefault(); }, this);
}

// The short form of InitList: the fields of TReestrListInit not passed here keep their defaults.
bool TReestrListForm::InitList(db::TDataSet* ACDS, const services::TReestrMenuItem* AItem, const QString& ANewFilterStr,
    const QString& AWhereSQL, bool ASubForm)
{
    TReestrListInit init;
    init.CDS = ACDS;
    init.Item = AItem;
    init.SubForm = ASubForm;
    init.WhereSQL = AWhereSQL;
    init.NewFilterStr = ANewFilterStr;
    return InitList(init);
}

// Ties the form to a dataset and a tree item and brings up the first rows. Throws EOrmelError
// before any member changes when either is missing. False means that the filter was not applied,
// or that it was declined and the caller wanted nothing shown then; the grid is not bound to a new
// dataset in that case. It may run again: columns are rebuilt only for a dataset the view does not
// show yet.
bool TReestrListForm::InitList(const TReestrListInit& AInit)
{
    if (!AInit.Item)
        throw EOrmelError(QStringLiteral("Не задан элемент дерева реестров списка"));
    if (!AInit.CDS)
        throw EOrmelError(QStringLiteral("Не передан набор данных списка"));
    // A copy, so the form's item does not depend on how long the caller's lives.
    ReestrMenuItem = *AInit.Item;
    OrmelProperties().SetReestr(services::GetFirstReestrID(&ReestrMenuItem));
    OrmelProperties().ReestrMenuID = ReestrMenuItem.ID;
    // The sorting is dropped only in a window of its own and only when the constant is "Y"; an
    // embedded list keeps its sorting.
    if (services::ReadConstValue(QStringLiteral("ClearSortingOnFirstOpen"), QStringLiteral("N"), true) == QStringLiteral("Y")
        && !IsEmbedded())
        View->DataController().SetSortColumns({});
    InitID = AInit.InitID;
    SubForm = AInit.SubForm;
    ForChoose = AInit.ForChoose;
    CDS = AInit.CDS;
    if (qobject_cast<QDialog*>(parentWidget()))
        setSizeGripEnabled(true);
    // Only a list not yet on screen shows the hourglass. The object lives to the end of the
    // function, so the early returns below take the cursor off too.
    const THourglass hourglass(!isVisible());
    UpdateButtonsBySelection();
    // UpdateButtonsBySelection disables the same buttons for a subform, so a later change of
    // selection does not bring the filter back.
    if (SubForm) {
        FilterBtn->hide();
        ClearFilterBtn->hide();
        ActionFilter->setEnabled(false);
        ActionClearFilter->setEnabled(false);
    }
    OkBtn->setVisible(ForChoose);
    setWindowTitle(ReestrMenuItem.CaptionSpisFrm.isEmpty() ? FDecl.Caption : ReestrMenuItem.CaptionSpisFrm);
    // The choice record is shared between lists; the flag is cleared so that one left by an
    // earlier list is not taken for a choice made in this one.
    services::SprChoice().Choose = false;

    services::TReestrFilterOptions options;
    // The view is passed only when it already shows this dataset, as in a repeated InitList; at
    // the first call it is still unbound.
    options.View = View->DataSet() == CDS ? View : nullptr;
    options.WithWindow = AInit.WithWindow;
    options.SubjFilterKind = SubjFilterKind;
    options.RecreateSubjFilter = AInit.RecreateSubjFilter;
    // Opens the list on the main object of the given record. With InitID 57 and main object 40 the
    // condition is "M.ID=40" and the filter text "Код=40"; when GetMainID gives 0, 57 stands in
    // both. A WhereSQL from the caller takes precedence over this branch.
    if (AInit.InitByMainID && InitID != 0 && AInit.WhereSQL.isEmpty()) {
        MainID = services::GetMainID(InitID);
        // the server knows the main objects of property and land only; any other record is its own main
        if (MainID == 0)
            MainID = InitID;
        options.WhereSQL = QStringLiteral("M.ID=") + QString::number(MainID);
        options.NewFilterStr = QStringLiteral("Код=") + QString::number(MainID);
    } else {
        MainID = InitID;
        options.WhereSQL = AInit.WhereSQL;
        options.NewFilterStr = AInit.NewFilterStr;
    }
    // Sets FilterSTR, which the test for a declined filter below reads, so the two must keep this
    // order.
    if (!services::ApplyReestrMenuFilter(&ReestrMenuItem, CDS, FilterSTR, options))
        return false;
    // A declined filter alone does not stop the opening; it does so only when the caller set
    // DeclineShowsNothing.
    if (AInit.DeclineShowsNothing && FilterSTR == QString::fromUtf8(services::kDeclinedFilterText))
        return false;
    // Done once for each newly bound dataset. A repeated call with the same one keeps the columns
    // as they are and does not connect selectionChanged a second time.
    if (View->DataSet() != CDS) {
        // the declared columns the dataset delivers, in the declared order
        TListDecl grid = FDecl.Grid;
        // Works on the copy: FDecl keeps its full column list for a later dataset that delivers
        // other fields.
        std::erase_if(grid.Columns, [this](const TListColumn& c) { return !CDS->FindField(QString::fromLatin1(c.Field)); });
        for (const QString& f : FDecl.PaintFields)
            grid.HiddenFields.push_back(f);
        ApplyListDecl(grid, *View, *CDS);
        // The paint fields went in as hidden columns above; they can be marked unavailable only
        // now that ApplyListDecl has made the columns.
        for (const QString& f : FDecl.PaintFields) {
            const int c = ui::FindColumnIndexByFieldName(*View, f);
            if (c >= 0)
                ui::SetColumnAvailable(*View, c, false, false);
        }
        // Only the displayed text changes, the stored value stays: "Y" and 1 show "Да", anything
        // else, null included, shows "Нет". A flag field the dataset lacks is skipped.
        for (const QString& f : FDecl.FlagFields)
            if (db::TField* field = CDS->FindField(f))
                field->OnGetText = [](const db::TField& AField, QString& AText, bool) {
                    AText = IsFlagOn(AField.AsVariant()) ? QStringLiteral("Да") : QStringLiteral("Нет");
                };
        AdjustColumns();
        View->Loaded();
        // A Qt view gets a new selection model when its model is set, so the connection has to
        // wait until the grid has its dataset.
        connect(View->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowRecordCount(); });
    }
    services::SetGridModeByKnownCount(CDS, View, 0);
    // The row is not searched for when the filter was built from the main object above. With a
    // WhereSQL from the caller InitID is still located, even if InitByMainID is set.
    if (InitID != 0 && !(AInit.InitByMainID && AInit.WhereSQL.isEmpty()))
        LocateByID(CDS, InitID, QStringLiteral("ID"), QString(), false);
    services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
    RecordCount(true);
    // The right to add is combined with the present state, so a button already off, as in a
    // subform, stays off. "Add as" follows "Add", and each action follows its button.
    AddBtn->setEnabled(AddBtn->isEnabled() && services::CheckReestrItemOperRight(CDS, &ReestrMenuItem, 3, 0, false, false));
    ActionAdd->setEnabled(AddBtn->isEnabled());
    AddAsBtn->setEnabled(AddAsBtn->isEnabled() && AddBtn->isEnabled());
    ActionAddAs->setEnabled(AddAsBtn->isEnabled());
    // From here on UpdateButtonsBySelection asks for the export right as well.
    FInitDone = true;
    // Started once per form, with the dataset and grid in place. The flag goes up before the call,
    // so the destructor runs the release hook even if the start throws.
    if (!FPluginsInited && ListHooks().InitListPlugins) {
        FPluginsInited = true;
        ListHooks().InitListPlugins(*this);
    }
    return true;
}

// selectedRows counts rows selected over their full width, which fits the grid's row selection.
// Without a selection model the count is 0.
int TReestrListForm::SelectedRowCount() const
{
    return View->selectionModel() ? int(View->selectionModel()->selectedRows(0).size()) : 0;
}

// One request object serves the form for its whole life, so Cancel and each new question reach the
// same request.
services::TListCountRequest* TReestrListForm::CountRequest()
{
    if (!FCount)
        FCount = new services::TListCountRequest(this);
    return FCount;
}

// Asks for the number of rows and shows it. The answer comes through the lambda; when Ask reports
// it as not yet known, the pending text stands in its place. InitList and the refresh pass
// AGridMode true, so there the grid mode is set from the count too.
void TReestrListForm::RecordCount(bool AGridMode)
{
    // Without open rows the question still under way is cancelled, so a late answer does not
    // overwrite the blank count.
    if (!CDS || !CDS->Active()) {
        CountRequest()->Cancel();
        RecordCountStatusStr = QStringLiteral(" Записей: ");
        ShowRecordCount();
        return;
    }
    const bool known = CountRequest()->Ask(CDS, View->viewport(), [this, AGridMode](const QString& AText) {
        RecordCountStatusStr = QStringLiteral(" Записей: ") + AText;
        if (AGridMode)
            services::SetGridModeByRecordCount(CDS, View, 0);
        ShowRecordCount();
    });
    if (!known) {
        RecordCountStatusStr = QStringLiteral(" Записей: ") + services::TListCountRequest::PendingText();
        ShowRecordCount();
    }
}

// Puts the status text together from the kept count and the present selection without counting
// again, so it is cheap enough to run on each selection change. With the count text "120" and 3
// rows selected it shows " Записей: 120 (выделено: 3)".
void TReestrListForm::ShowRecordCount()
{
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    OkBtn->setEnabled(ForChoose && rows);
    const int selected = SelectedRowCount();
    StatusCountPanel->setText(selected > 0
            ? RecordCountStatusStr + QStringLiteral(" (выделено: ") + QString::number(selected) + QLatin1Char(')')
            : RecordCountStatusStr);
    UpdateButtonsBySelection();
}

// Sets buttons and actions from the selection and SubForm. Two or more selected rows switch off
// the commands that need a single row; 0 and 1 are treated alike, because those commands work on
// the dataset's current row and not on the selection.
void TReestrListForm::UpdateButtonsBySelection()
{
    const bool one = SelectedRowCount() <= 1;
    CardBtn->setEnabled(one);
    ActionCard->setEnabled(one);
    TreeBtn->setEnabled(one);
    PrintBtn->setEnabled(one);
    // Until InitList has finished the right is not asked and the button goes by the selection
    // alone.
    ExportBtn->setEnabled(one && (!FInitDone || services::CheckReestrItemRight(&ReestrMenuItem, false)));
    AddBtn->setEnabled(one && !SubForm);
    ActionAdd->setEnabled(AddBtn->isEnabled());
    AddAsBtn->setEnabled(AddBtn->isEnabled());
    ActionAddAs->setEnabled(AddAsBtn->isEnabled());
    FilterBtn->setEnabled(!SubForm);
    ClearFilterBtn->setEnabled(!SubForm);
    // A hidden filter button takes its shortcut with it, so both conditions are needed here.
    ActionFilter->setEnabled(!FilterBtn->isHidden() && FilterBtn->isEnabled());
    ActionClearFilter->setEnabled(!ClearFilterBtn->isHidden() && ClearFilterBtn->isEnabled());
}

// Shows the declared card class as a modal window over the list's own dataset. The arguments go by
// name, and the card appears only when its initialisation succeeds. It is destroyed when the
// lambda ends, before OpenCardOfList looks at the current row again.
void TReestrListForm::OpenCard(int AMode)
{
    OpenCardOfList(AMode, [this, AMode](int) {
        const QString cls = FDecl.CardClass, entry = QStringLiteral("FirstInit");
        std::unique_ptr<services::IServiceWindow> card = services::CreateServiceWindow(cls, entry);
        if (services::InitServiceWindow(*card, cls, entry,
                {{"OutCDS", CDS}, {"RM", ReestrMenuItem.ID}, {"FormMode", AMode}, {"CanEditCard", true}, {"NewID", 0},
                    {"BuildCDS", CardBuildCDS()}, {"AppartCDS", nullptr}, {"DATUMAddObjID", 0}}))
            card->ShowModal();
    });
}

// Calls AShow with the current ID and asks for a new count when the row is another one afterwards:
// from 31 to 45 after an addition, or from 31 to 0 when the list became empty. Modes 1 and 7 need
// a row; the others also run on an empty list and pass 0.
void TReestrListForm::OpenCardOfList(int AMode, const std::function<void(int ACurrentID)>& AShow)
{
    if (!CDS)
        return;
    if ((AMode == 1 || AMode == 7) && (!CDS->Active() || CDS->IsEmpty()))
        return;
    const db::TField* id = CDS->Active() ? CDS->FindField(QStringLiteral("ID")) : nullptr;
    const int before = id && !CDS->IsEmpty() ? id->AsInteger() : 0;
    AShow(before);
    const int after = id && CDS->Active() && !CDS->IsEmpty() ? id->AsInteger() : 0;
    if (after != before)
        RecordCount();
    // The flag is shared, so a choice made in some list while the card was open must not pass for
    // a choice from this one.
    services::SprChoice().Choose = false;
}

// An EOrmelError from the lookup or the rights check reads as not viewable; other exceptions go on
// to the caller.
bool TReestrListForm::ReestrItemViewable(const QString& AWorkName)
{
    QString filter, mark;
    try {
        return services::GetReestrItemViewRights(services::GetReestrItemByWorkName(AWorkName), false, filter, mark);
    } catch (const EOrmelError&) {
        return false;
    }
}

// Double click and Enter call this directly, without the button, so the button's state is tested
// here.
void TReestrListForm::CardBtnClick()
{
    if (CardBtn->isEnabled() && !CardBtn->isHidden())
        OpenCard(1);
}

// Mode 3 also works on an empty list, since OpenCardOfList asks for a row only in modes 1 and 7.
void TReestrListForm::AddBtnClick()
{
    if (AddBtn->isEnabled())
        OpenCard(3);
}

void TReestrListForm::AddAsBtnClick()
{
    if (AddAsBtn->isEnabled())
        OpenCard(4);
}

// The new text goes into a local first: if the filter is not applied, FilterSTR and the status bar
// stay as they were.
void TReestrListForm::FilterBtnClick()
{
    if (FilterBtn->isHidden() || !FilterBtn->isEnabled())
        return;
    services::TReestrFilterOptions options;
    options.View = View;
    options.WithWindow = true; // the register's filter window, where its kind has one
    options.SubjFilterKind = SubjFilterKind;
    QString text;
    if (services::ApplyReestrMenuFilter(&ReestrMenuItem, CDS, text, options)) {
        FilterSTR = text;
        services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
        RecordCount();
    }
}

void TReestrListForm::ClearFilterBtnClick()
{
    if (ClearFilterBtn->isHidden() || !ClearFilterBtn->isEnabled())
        return;
    // Only answer 1, the first button, goes on; any other result leaves the filter in place.
    if (services::AskButtons(
            QStringLiteral("Операция может занять некоторое время!\r\nВы действительно хотите отобразить все записи?"), -6,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    services::ClearReestrMenuFilter(CDS, &ReestrMenuItem, View, FilterSTR);
    services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
    RecordCount();
}

void TReestrListForm::RefreshBtnClick()
{
    if (RefreshBtn->isHidden() || !RefreshBtn->isEnabled())
        return;
    const THourglass hourglass(true);
    services::RefreshDataSet(CDS, true, ReestrMenuItem.SpQueryName_ID, View, true, 0);
    // The grid mode first follows the count already known; RecordCount(true) sets it again from
    // the fresh count.
    services::SetGridModeByKnownCount(CDS, View, 0);
    RecordCount(true);
}

// The reports are opened for the register of the current record, so the list must have a row.
void TReestrListForm::PrintBtnClick()
{
    if (PrintBtn->isHidden() || !PrintBtn->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    services::OpenReportsWindow(true, CurrentRecordReestrID(), CDS, QStringLiteral("ID"), false, false, false, false);
}

// AFormat is the data of the chosen export menu item, or the button's Tag when it comes from
// Ctrl+E.
void TReestrListForm::ExportBtnClick(int AFormat)
{
    if (ExportBtn->isHidden() || !ExportBtn->isEnabled())
        return;
    services::ExportGridOfForm(cxDBGridContainer, OrmelProperties().Reestr(), AFormat);
}

// Hands the choice over through shared records: the current row in SprChoice, the selected rows in
// SprChoiceRecords. Both are filled before accept, which ends the dialog and returns control to
// the code that opened it.
void TReestrListForm::OkBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    services::FillSprCommonRecord(CDS, services::SprChoice());
    services::GetSelectedSprRecords(services::SprChoiceRecords(), CDS, View);
    accept();
}

// The first press makes the embedded window and shows its panel; later presses only switch the
// panel on and off. The window is kept while hidden, so the popup commands add to the same one.
void TReestrListForm::MassOperBtnClick()
{
    if (!MainMassOperVisible && !MainMassOperFrm) {
        const THourglass hourglass(true);
        const QString cls = QStringLiteral("TMassOperFrm"), entry = QStringLiteral("Embedded");
        // Held in a local until it is ready: if making or initialising it throws, MainMassOperFrm
        // stays empty and the next press tries again.
        std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(cls, entry);
        services::InitServiceWindow(*w, cls, entry, {{"DataSet", CDS}});
        if (QWidget* widget = w->Widget()) {
            ExtFormDisplay->layout()->addWidget(widget);
            widget->show();
        }
        MainMassOperFrm = std::move(w);
        MainMassOperVisible = !MainMassOperVisible;
        ExtPanel->setVisible(MainMassOperVisible);
        MassOperPanelCreated();
        return;
    }
    MainMassOperVisible = !MainMassOperVisible;
    ExtPanel->setVisible(MainMassOperVisible);
}

// Once the list is embedded, the hints that name shortcuts give way to the plain captions.
void TReestrListForm::OrmelCustomFormEmbed()
{
    for (QPushButton* b : BtnPanel->findChildren<QPushButton*>())
        b->setToolTip(b->text());
}

void TReestrListForm::RestoreGridDefault()
{
    cxDBGridContainer->OrmelProperties().RestoreCurrentGrid(true);
}

int TReestrListForm::CurrentRecordReestrID()
{
    return services::GetCardReestrID(CDS, &ReestrMenuItem, 0);
}

// Enter opens the card and is consumed, so the view does not act on it as well. Other keys that
// carry text turn on the incremental search and then go on to the view; arrow keys carry none and
// leave the search alone.
bool TReestrListForm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == View && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CardBtnClick();
            return true;
        }
        if (!key->text().isEmpty())
            ui::EnableGridIncSearch(*View, key->key());
    }
    return TOrmelForm::eventFilter(AObject, AEvent);
}

void TReestrListForm::showEvent(QShowEvent* AEvent)
{
    TOrmelForm::showEvent(AEvent);
    // IsEmbedded is tested first, so an embedded list neither asks for the first use nor gets
    // maximised. The key is the form's name with "_Open", which gives each kind of list its own
    // first opening.
    if (!IsEmbedded() && services::CheckFirstUse(objectName() + QStringLiteral("_Open")))
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

// Fits the share, number and address columns to the register. CDS must be set and the grid's
// columns made, as they are when InitList calls AdjustColumns. Columns this list does not have are
// passed over.
void TReestrListForm::AdjustSharedColumns(bool AShares)
{
    for (const char* f : {"Obj_ID", "Dolja_Up", "Dolja_Down", "Dolja"}) {
        const int c = ui::FindColumnIndexByFieldName(*View, QString::fromLatin1(f));
        if (c >= 0)
            View->header()->setSectionHidden(c, !AShares);
    }
    if (db::TField* f = CDS->FindField(QStringLiteral("NReestr"))) {
        QString caption;
        services::GetNReestrCaption(&ReestrMenuItem, 7, caption);
        // An empty caption leaves the field's own label in place.
        if (!caption.isEmpty())
            f->SetDisplayLabel(caption);
    }
    // The default is "Y", so the column is shown unless the constant holds another value.
    if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Litera")); c >= 0)
        View->header()->setSectionHidden(
            c, services::ReadConstValue(QStringLiteral("ShowAdrLitera"), QStringLiteral("Y"), true) != QStringLiteral("Y"));
}

} // namespace ormel::client::forms
