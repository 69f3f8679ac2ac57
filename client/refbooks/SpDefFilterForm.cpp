/*
 * Edits the default filters ("presets") of registers and object kinds, together with the users
 * each preset applies to. The choice in the tree or the kinds' grid becomes a filter on the
 * module's shared preset dataset through SelectionChanged, and UpdateControls then sets the
 * buttons and editors to match. Init has to run before the window is of use: it finds the
 * datasets, connects the views and builds the tree. Edits stay in the datasets until
 * SaveExitBtnClick applies them; closing without a save cancels them, and the destructor takes the
 * filter off again for the dataset's other users.
 */
#include "client/refbooks/SpDefFilterForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/EtalonSQLForm.h"
#include "client/refbooks/Guarded.h"
#include "client/services/checks/EditorHelpers.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/UserReestrTree.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSpDefFilterFrm, &TSpDefFilterFrm::Init);

namespace {

using namespace forms;

const QString kWindow = QStringLiteral("TSpDefFilterFrm");
// Passed with both delete questions. Their answers count from 1 in the order of the buttons, so
// anything other than 1 leaves the data alone.
constexpr int kWarning = 2;
constexpr int kCardsTable = 22; // the registers of the cards have presets of their own
// A tree node stores under this role the index of its menu row in FItems: the third node made
// carries 2.
constexpr int kItemRole = Qt::UserRole + 1;

// A modal panel of the window: a caption, a grid and its buttons.
class TGridPanel : public QDialog {
public:
    TGridPanel(QWidget* AParent, const QString& ACaption)
        : QDialog(AParent)
    {
        setWindowTitle(ACaption);
        Layout = new QVBoxLayout(this);
        Grid = new ui::TOrmelGrid(this);
        services::SetupGridView(*Grid->ActiveView());
        // The panels are for looking and choosing; a value in them changes through code alone, as
        // the tick in the user list does.
        Grid->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Layout->addWidget(Grid, 1);
        resize(760, 520);
    }
    QVBoxLayout* Layout;
    ui::TOrmelGrid* Grid;
};

} // namespace

TSpDefFilterFrm::TSpDefFilterFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , UsersDS(std::make_unique<db::TDataSource>())
    , FDS(std::make_unique<db::TDataSource>())
{
    using Self = TSpDefFilterFrm;
    setObjectName(QStringLiteral("SpDefFilterFrm"));
    setWindowTitle(QStringLiteral("Фильтры по умолчанию"));
    // The layout is a description: the widgets do not exist until Build has gone through it and
    // filled the members named here. Code that touches them has to come after that call.
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    forms::PageControl(ORMEL_MEMBER(PageControl),
                        {Page(ORMEL_MEMBER(ReestrMenuTab), QStringLiteral("Дерево реестров"),
                             {Custom(ORMEL_MEMBER(TreeView)).WithStretch(1)}),
                            Page(ORMEL_MEMBER(QueryNameTab), QStringLiteral("Виды объектов"),
                                {Custom(ORMEL_MEMBER(QueryNameGrid)).WithStretch(1)})})
                        .WithStretch(2),
                    Panel(TLayout::Vertical,
                        {
                            Panel(TLayout::Horizontal,
                                {Custom(ORMEL_MEMBER(ReestrNameLabel)).WithStretch(1),
                                    Button(ORMEL_MEMBER(EtalonSQLBtn), QStringLiteral("SQL-запрос"))}),
                            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(2),
                            Panel(TLayout::Form,
                                {Field(ORMEL_MEMBER(NameEdit), "Name", QStringLiteral("Наименование")),
                                    Field(ORMEL_MEMBER(FilterSQLEdit), "FilterSQL",
                                        QStringLiteral("Фильтр (условие SQL-запроса)"))}),
                            Panel(TLayout::Horizontal,
                                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить фильтр")),
                                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить фильтр")), Stretch(),
                                    Button(ORMEL_MEMBER(TestBtn), QStringLiteral("Тест"))}),
                            Group(QStringLiteral("Пользователи, у которых фильтр будет использован по умолчанию"),
                                TLayout::Vertical,
                                {Custom(ORMEL_MEMBER(UsersGrid)).WithStretch(1),
                                    Panel(TLayout::Horizontal,
                                        {Button(ORMEL_MEMBER(AddUserBtn), QStringLiteral("Добавить пользователя")),
                                            Button(ORMEL_MEMBER(DelUserBtn), QStringLiteral("Удалить пользователя")),
                                            Stretch()})})
                                .WithStretch(2),
                        })
                        .WithStretch(3),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Отменить"))}),
        });
    // The name and condition editors are bound to FDS, which has no dataset yet; Init attaches the
    // presets.
    Build(*this, layout, this, FDS.get());
    QueryNameTableView = QueryNameGrid->ActiveView();
    cxGridDBTableView = cxGrid->ActiveView();
    UsersGridView = UsersGrid->ActiveView();
    QueryNameTableView->setObjectName(QStringLiteral("QueryNameTableView"));
    cxGridDBTableView->setObjectName(QStringLiteral("cxGridDBTableView"));
    UsersGridView->setObjectName(QStringLiteral("UsersGridView"));
    for (ui::TOrmelGridDBTableView* v : {QueryNameTableView, cxGridDBTableView, UsersGridView}) {
        services::SetupGridView(*v);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // Several kinds can be marked, but the window works with one, the first that SelectedKind
    // finds.
    QueryNameTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView->setHeaderHidden(true);
    FilterSQLEdit->setMaximumHeight(110);
    ui::EditDBMemoOnDoubleClick(*FilterSQLEdit, QStringLiteral("Фильтр (условие SQL-запроса)"), true);
    PageControl->setCurrentWidget(ReestrMenuTab);
    // A table in memory for the user panel, refilled by FillUsersToChoose each time the panel
    // opens. IsSelected holds the tick, 0 or 1, and never goes to the preset's own user list.
    SpUsersCDS = std::make_unique<db::TMemDataSet>();
    SpUsersCDS->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    for (const char* f : {"FullName", "Dolg", "Otdel"})
        SpUsersCDS->FieldDefs().Add(QLatin1String(f), TFieldType::ftString, 256);
    SpUsersCDS->FieldDefs().Add(QStringLiteral("IsSelected"), TFieldType::ftInteger);
    SpUsersCDS->CreateDataSet();
    SpUsersCDS->SetFilterOptions(db::foCaseInsensitive);

    // Every button step runs inside Guarded, as do the selection handlers below, so they share one
    // way of dealing with errors.
    auto click = [this](QPushButton* AButton, auto AStep) {
        connect(AButton, &QPushButton::clicked, this, [this, AStep] { Guarded([&] { AStep(); }); });
    };
    click(AddBtn, [this] { AddBtnClick(); });
    click(DelBtn, [this] { DelBtnClick(); });
    click(TestBtn, [this] { TestBtnClick(); });
    click(EtalonSQLBtn, [this] { EtalonSQLBtnClick(); });
    click(AddUserBtn, [this] { AddUserBtnClick(); });
    click(DelUserBtn, [this] { DelUserBtnClick(); });
    click(SaveExitBtn, [this] { SaveExitBtnClick(); });
    click(ExitBtn, [this] { close(); });
    // These signals can arrive before Init has run; SelectionChanged returns at once while CDS is
    // null.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { Guarded([this] { SelectionChanged(); }); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { Guarded([this] { SelectionChanged(); }); });
    resize(1200, 760);
}

TSpDefFilterFrm::~TSpDefFilterFrm()
{
    // the views' selections change as they go: nothing is to follow them any more
    FBuilding = true;
    // The module keeps a plain pointer to this window, so the entry has to go before the window
    // does. The module may be gone already.
    if (TSPDM* module = SPDM())
        module->UnregisterWindow(kWindow, this);
    // The datasets belong to the module, so the sources only let go of them.
    FDS->SetDataSet(nullptr);
    UsersDS->SetDataSet(nullptr);
    if (CDS) {
        // The preset dataset is shared for the whole run; left on, this window's filter would hide
        // presets from whoever opens the dataset next.
        CDS->SetFiltered(false);
        CDS->SetFilter(QString());
    }
}

bool TSpDefFilterFrm::Init()
{
    TSPDM* module = SPDM();
    if (!module)
        return false;
    CDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("cfgSpDefFilterCDS")));
    QueryNameCDS = &services::Services().DataSets().DataSet(QStringLiteral("SpQueryNameCDS"));
    // The rest needs a client dataset, with its cached changes, so any other type ends the start
    // here.
    if (!CDS)
        return false;
    services::OpenDataSetIfClosed(CDS);
    services::OpenDataSetIfClosed(QueryNameCDS);
    FKindNames.clear();
    QueryNameCDS->DisableControls();
    // Each kind's ID and name are copied into a map in one pass, so later look-ups in either
    // direction leave this dataset's cursor where it is.
    for (QueryNameCDS->First(); !QueryNameCDS->Eof(); QueryNameCDS->Next())
        FKindNames[IntOf(QueryNameCDS, "ID")] = TextOf(QueryNameCDS, "Name");
    QueryNameCDS->First();
    QueryNameCDS->EnableControls();
    FDS->SetDataSet(CDS);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Виды объектов (фильтры по умолчанию)"),
                      .Columns = {{"Name", QStringLiteral("Наименование"), 40}}},
        *QueryNameTableView, *QueryNameCDS);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Фильтры по умолчанию"),
                      .Columns = {{"Name", QStringLiteral("Наименование фильтра"), 60}}},
        *cxGridDBTableView, *CDS);
    // A call for a window already on screen ends here with the datasets and lists renewed. Going
    // on would connect the selection signal a second time and rebuild the tree under the user.
    if (isVisible())
        return true;
    // the users of a preset: the module's detail of the presets that carries the preset's key
    for (db::TDataSet* d : module->Details(QStringLiteral("cfgSpDefFilterCDS")))
        if (d->Name().compare(QLatin1String("_cfgDefFilterCDS"), Qt::CaseInsensitive) == 0
            || d->FindField(QStringLiteral("cfgSpDefFilter_ID")))
            UsersCDS = dynamic_cast<db::TClientDataSet*>(d);
    // If the module's details of the presets include no suitable dataset, the users' dataset is
    // asked for by name. Without it the window does not open, since presets could not be given to
    // anyone.
    if (!UsersCDS)
        if (db::TDataSet* d = module->Find(QStringLiteral("_cfgDefFilterCDS")))
            UsersCDS = dynamic_cast<db::TClientDataSet*>(d);
    if (!UsersCDS) {
        services::ShowError(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
        return false;
    }
    services::OpenDataSetIfClosed(UsersCDS);
    UsersDS->SetDataSet(UsersCDS);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Пользователи фильтра по умолчанию"),
                      .Columns = {{"FullName", QStringLiteral("ФИО"), 40}, {"Dolg", QStringLiteral("Должность"), 24},
                          {"Otdel", QStringLiteral("Отдел"), 24}}},
        *UsersGridView, *UsersCDS);
    // The selection is listened to once the datasets are in place, because the handler filters the
    // presets straight away.
    connect(QueryNameTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { Guarded([this] { SelectionChanged(); }); });
    module->RegisterWindow(kWindow, this);
    BuildTree();
    return true;
}

void TSpDefFilterFrm::SpRun(const QString& AMember)
{
    // The module's rules reach the window by method name; names other than this one are ignored.
    if (AMember == QLatin1String("CanEdit"))
        CanEdit();
}

void TSpDefFilterFrm::BuildTree()
{
    // Clearing and filling the tree changes its current item again and again. The flag keeps
    // SelectionChanged from filtering the presets for nodes that are about to go or whose siblings
    // are not there yet.
    FBuilding = true;
    TreeView->clear();
    FItems.clear();
    std::vector<services::TReestrMenuItem> rows = services::ReadUserReestrTree(services::Services().UserID);
    // Only rows reached from the root are shown, so whatever hangs below a removed row disappears
    // from the tree with it.
    std::erase_if(rows, [](const services::TReestrMenuItem& r) { return r.SpTableName_ID == kCardsTable; });
    // Adds the rows of one parent in the order they were read, and after each row its own
    // children. Menu rows with parent 0 are the top level. If row 10 has parent 0 and row 11 has
    // parent 10, node 11 ends up under node 10.
    std::function<void(QTreeWidgetItem*, int)> level = [&](QTreeWidgetItem* AParent, int AParentID) {
        for (const services::TReestrMenuItem& r : rows) {
            if (r.Parent_ID != AParentID)
                continue;
            // The window keeps its own copy of the menu row, because the list just read ends with
            // this method while the nodes go on pointing at the rows by index.
            FItems.push_back(std::make_unique<services::TReestrMenuItem>(r));
            auto* node = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(TreeView);
            node->setText(0, r.MenuName);
            node->setData(0, kItemRole, qulonglong(FItems.size() - 1));
            QFont f = node->font(0);
            f.setBold(r.ShownAsFolder());
            node->setFont(0, f);
            level(node, r.ID);
        }
    };
    level(nullptr, 0);
    TreeView->expandAll();
    FBuilding = false;
    // The first branch is made current only if it has children; otherwise nothing is chosen by
    // this method.
    if (QTreeWidgetItem* first = TreeView->topLevelItem(0); first && first->childCount() > 0)
        TreeView->setCurrentItem(first);
    // Called outright as well, since no signal comes when the current item did not change, and the
    // filter and buttons must be set in that case too.
    SelectionChanged();
}

// Null when the tree has no current item. The result points into FItems and is valid until
// BuildTree runs again.
const services::TReestrMenuItem* TSpDefFilterFrm::SelectedNode() const
{
    const QTreeWidgetItem* node = TreeView->currentItem();
    if (!node)
        return nullptr;
    const qulonglong i = node->data(0, kItemRole).toULongLong();
    return i < FItems.size() ? FItems[i].get() : nullptr;
}

// Finds the node by the menu row's ID, not by its index. Making it current sends the signal that
// filters the presets, so the caller has nothing more to do; an unknown ID leaves the choice as it
// was.
bool TSpDefFilterFrm::SelectNode(int ANodeID)
{
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
        const qulonglong i = (*it)->data(0, kItemRole).toULongLong();
        if (i < FItems.size() && FItems[i]->ID == ANodeID) {
            TreeView->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

// The kinds' grid shows their names alone; a kind is known by its name, which the book keeps unique.
// The names are read once: moving the kinds' cursor would reset the grid under its selection.
int TSpDefFilterFrm::SelectedKind() const
{
    const ui::TDataSetModel& m = QueryNameTableView->Model();
    const int c = m.ColumnOfField(QStringLiteral("Name"));
    // 0 stands for no kind throughout this window.
    if (!QueryNameTableView->selectionModel() || c < 0)
        return 0;
    // the first the user selected
    for (const QModelIndex& i : QueryNameTableView->selectionModel()->selectedIndexes())
        if (const int row = QueryNameTableView->DataController().SourceRow(i); row >= 0) {
            // The grid gives a name and the map turns it back into the ID. An index without a
            // source row, or a name the map does not know, is passed over in favour of the next
            // selected one.
            const QString name = m.Value(row, c).AsString();
            for (const auto& [id, kindName] : FKindNames)
                if (kindName == name)
                    return id;
        }
    return 0;
}

// The reverse of SelectedKind: the ID becomes a name through the map, and the name is searched
// among the rows of the grid's model. False comes back for an ID that is not in the map or whose
// name the grid does not hold.
bool TSpDefFilterFrm::SelectKind(int AKindID)
{
    const auto kind = FKindNames.find(AKindID);
    const ui::TDataSetModel& m = QueryNameTableView->Model();
    const int c = m.ColumnOfField(QStringLiteral("Name"));
    for (int r = 0; kind != FKindNames.end() && r < m.rowCount() && c >= 0; ++r)
        if (m.Value(r, c).AsString() == kind->second) {
            // The row was found in the model's order, while the view may sort or filter, so the
            // index is translated first. The old selection is cleared, or the first selected row
            // could still be the earlier one.
            QueryNameTableView->selectionModel()->select(QueryNameTableView->DataController().mapFromSource(m.index(r, 0)),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    return false;
}

void TSpDefFilterFrm::SelectionChanged()
{
    if (FBuilding || !CDS)
        return;
    // With nothing chosen this condition stays, so the list does not fall back to showing the
    // presets of all registers together. A node with ID 15 gives "cfgSpMenu_ID = 15", and a kind
    // with ID 4 gives "cfgSpQueryName_ID = 4".
    QString filter = QStringLiteral("ID = -1");
    if (PageControl->currentWidget() == ReestrMenuTab) {
        if (const services::TReestrMenuItem* n = SelectedNode())
            filter = QStringLiteral("cfgSpMenu_ID = ") + QString::number(n->ID);
    } else if (const int kind = SelectedKind(); kind != 0)
        filter = QStringLiteral("cfgSpQueryName_ID = ") + QString::number(kind);
    // The filter moves the cursor to another row, so an edit in progress is posted first, while
    // its row is still the current one.
    if (InEdit(CDS))
        CDS->Post();
    CDS->SetFiltered(false);
    CDS->SetFilter(filter);
    CDS->SetFiltered(true);
    CDS->First();
    UpdateControls();
}

// Sets everything that depends on the choice and on whether a preset is current. It is called
// after each step that can change either: a new selection, an added preset, a deleted one.
void TSpDefFilterFrm::UpdateControls()
{
    const bool onTree = PageControl->currentWidget() == ReestrMenuTab;
    const services::TReestrMenuItem* node = onTree ? SelectedNode() : nullptr;
    const int kind = onTree ? 0 : SelectedKind();
    // Nothing is chosen on the tab in front, so there is no register or kind that a preset could
    // belong to.
    if (!node && kind == 0) {
        ReestrNameLabel->clear();
        for (QPushButton* b : {EtalonSQLBtn, AddBtn, DelBtn, TestBtn})
            b->setEnabled(false);
    } else {
        if (node)
            ReestrNameLabel->setText(node->MenuName);
        else
            ReestrNameLabel->setText(FKindNames.count(kind) ? FKindNames.at(kind) : QString());
        // a preset belongs to a register: a folder, or a node that opens no query, cannot have one
        AddBtn->setEnabled(!onTree || (node && node->SpQueryName_ID != 0 && !node->IsFolder));
        EtalonSQLBtn->setEnabled(AddBtn->isEnabled());
        DelBtn->setEnabled(HasRow(CDS));
        TestBtn->setEnabled(DelBtn->isEnabled());
    }
    const bool rows = HasRow(CDS);
    // Without a current preset the two editors have no row to write to.
    services::SetComponentEditMode(NameEdit, rows);
    services::SetComponentEditMode(FilterSQLEdit, rows);
    CanEdit();
}

// Kept apart from UpdateControls because it is also run through SpRun and after changes to the
// user list, which do not touch the preset. Removing a user needs both a preset and at least one
// user in its list.
void TSpDefFilterFrm::CanEdit()
{
    AddUserBtn->setEnabled(HasRow(CDS));
    DelUserBtn->setEnabled(HasRow(CDS) && HasRow(UsersCDS));
}

void TSpDefFilterFrm::AddBtnClick()
{
    // The button's state carries the rules about folders and nodes without a query, so a call made
    // past the button is held to the same rules.
    if (!AddBtn->isEnabled())
        return;
    // The preset being edited, perhaps one just added, is posted before another is appended.
    if (InEdit(CDS))
        CDS->Post();
    const bool onTree = PageControl->currentWidget() == ReestrMenuTab;
    const services::TReestrMenuItem* node = SelectedNode();
    const int kind = SelectedKind();
    // The code is taken before the row is appended: when none is given, shown by 0, the method can
    // leave without a half-made preset behind.
    const int32_t id = services::GetGenValue(QStringLiteral("SpDefFilter"), true);
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // The new preset gets the key of the register or of the kind, depending on the tab. The list
    // is filtered by that same key, so without it the preset would drop out of view as soon as it
    // is posted.
    if (onTree && node)
        CDS->FieldByName(QStringLiteral("cfgSpMenu_ID")).SetAsInteger(node->ID);
    else if (!onTree)
        CDS->FieldByName(QStringLiteral("cfgSpQueryName_ID")).SetAsInteger(kind);
    // The row is left in insert for the user to type the name; it is posted by the next step that
    // needs it, such as adding a user, testing or saving.
    ui::FocusEditSelectAll(NameEdit);
    UpdateControls();
}

bool TSpDefFilterFrm::DelBtnClick()
{
    if (!HasRow(CDS))
        return false;
    if (services::AskButtons(
            QStringLiteral("Вы действительно хотите удалить фильтр \"") + TextOf(CDS, "Name") + QStringLiteral("\"?"), kWarning,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    // A preset still being inserted was never posted, so dropping the insert removes it. It has no
    // users to delete, because AddUserBtnClick posts the preset before it adds any.
    if (CDS->State() == db::dsInsert)
        CDS->Cancel();
    else {
        // The unsaved typing in the row is dropped before the row itself is deleted.
        if (InEdit(CDS))
            CDS->Cancel();
        // the users' assignments go with the preset, in the same save
        while (HasRow(UsersCDS))
            UsersCDS->Delete();
        CDS->Delete();
    }
    UpdateControls();
    return true;
}

void TSpDefFilterFrm::EtalonSQLBtnClick()
{
    const services::TReestrMenuItem* node = SelectedNode();
    if (!node || node->SpQueryName_ID == 0)
        return;
    TEtalonSQLFrm frm(this);
    frm.ShowSysQuery(node->SpQueryName_ID, QStringLiteral("SQL-запрос реестра"));
}

void TSpDefFilterFrm::TestBtnClick()
{
    const services::TReestrMenuItem* node = SelectedNode();
    if (!node || !HasRow(CDS))
        return;
    // Posted first, so the test runs the condition as it now stands in the editor.
    if (InEdit(CDS))
        CDS->Post();
    const services::TSysQuery& q = services::GetSysQuery(node->SpQueryName_ID);
    auto* etalon = q.EtalonCDS;
    if (!etalon)
        throw EOrmelError(QStringLiteral("Системный запрос с кодом \"") + QString::number(node->SpQueryName_ID)
            + QStringLiteral("\" не зарегистрирован!"));
    // The test fills a dataset of its own, which lives until this method ends and leaves the
    // preset list and its cursor out of it.
    auto rows = std::make_unique<TOrmelClientDataSet>();
    if (!services::CloneClientDataSet(0, etalon, rows.get(), false, false))
        return;
    QString text;
    {
        // The block ends the wait cursor before the panel opens; otherwise it would stay on while
        // the user looks at the result.
        services::THourGlass wait;
        services::TReestrFilterOptions options;
        options.WhereSQL = TextOf(CDS, "FilterSQL");
        options.NewFilterStr = TextOf(CDS, "Name");
        // No panel is opened when the filter could not be applied.
        if (!services::ApplyReestrMenuFilter(node, rows.get(), text, options))
            return;
    }
    TGridPanel panel(this, QStringLiteral("Тест фильтра") + QStringLiteral(" [") + TextOf(CDS, "Name") + QLatin1Char(']'));
    panel.setObjectName(QStringLiteral("TestFrm"));
    panel.Grid->ActiveView()->SetDataSet(rows.get());
    panel.exec();
    // The view lets go of the rows while both still exist.
    panel.Grid->ActiveView()->SetDataSet(nullptr);
}

void TSpDefFilterFrm::FillUsersToChoose()
{
    // The filter is taken off before the table is emptied, so that hidden rows do not stay behind.
    SpUsersCDS->SetFiltered(false);
    SpUsersCDS->SetFilter(QString());
    SpUsersCDS->EmptyDataSet();
    db::TDataSet& users = services::Services().DataSets().DataSet(QStringLiteral("rUsersCDS"));
    services::OpenDataSetIfClosed(&users);
    // Users who already have this preset are collected first and left out below, so the same user
    // cannot be picked for it twice.
    std::vector<int> assigned;
    if (HasRow(UsersCDS))
        for (UsersCDS->First(); !UsersCDS->Eof(); UsersCDS->Next())
            assigned.push_back(IntOf(UsersCDS, "AdmUsers_ID"));
    // The users' dataset is shared, and walking it with the controls on would make whatever shows
    // it follow every step.
    users.DisableControls();
    for (users.First(); !users.Eof(); users.Next()) {
        const int id = IntOf(&users, "ID");
        if (TextOf(&users, "IsUser") == QLatin1String("N") || std::find(assigned.begin(), assigned.end(), id) != assigned.end())
            continue;
        SpUsersCDS->Append();
        SpUsersCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        // Cut to 256 characters, the size the column was declared with in the constructor.
        SpUsersCDS->FieldByName(QStringLiteral("FullName")).SetAsString(TextOf(&users, "FullName").left(256));
        SpUsersCDS->FieldByName(QStringLiteral("Dolg")).SetAsString(TextOf(&users, "Dolg"));
        SpUsersCDS->FieldByName(QStringLiteral("Otdel")).SetAsString(TextOf(&users, "UserOtdel"));
        // Each opening of the panel starts without ticks.
        SpUsersCDS->FieldByName(QStringLiteral("IsSelected")).SetAsInteger(0);
        SpUsersCDS->Post();
    }
    users.EnableControls();
    SpUsersCDS->First();
}

void TSpDefFilterFrm::AddUserBtnClick()
{
    if (!HasRow(CDS))
        return;
    // The assignments carry the preset's ID, so the preset has to be a posted row before users are
    // hung on it.
    if (InEdit(CDS))
        CDS->Post();
    FillUsersToChoose();
    TGridPanel panel(this, QStringLiteral("Пользователи"));
    panel.setObjectName(QStringLiteral("AddUsersFrm"));
    auto* filter = new QLineEdit(&panel);
    filter->setObjectName(QStringLiteral("UserFilterEdit"));
    filter->setPlaceholderText(QStringLiteral("Фильтр"));
    panel.Layout->insertWidget(0, filter);
    ui::TOrmelGridDBTableView& view = *panel.Grid->ActiveView();
    view.setObjectName(QStringLiteral("ChooseUsersGridView"));
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Выбор пользователей фильтра"),
                      .Columns = {{"IsSelected", QStringLiteral("  !"), 3}, {"FullName", QStringLiteral("ФИО"), 40},
                          {"Dolg", QStringLiteral("Должность"), 24}, {"Otdel", QStringLiteral("Отдел"), 24}},
                      .HiddenFields = {QStringLiteral("ID")}},
        view, *SpUsersCDS);
    // The users are grouped by department, and the groups start open so that names can be seen at
    // once.
    view.DataController().SetGroupColumns({view.Model().ColumnOfField(QStringLiteral("Otdel"))});
    view.ExpandGroups();
    // A double click turns the tick of the current user over, 0 to 1 and 1 to 0. The grid itself
    // is not editable, so the value is written to the dataset. The connection belongs to the panel
    // and ends with it.
    connect(&view, &QAbstractItemView::doubleClicked, &panel, [this] {
        Guarded([this] {
            if (!HasRow(SpUsersCDS.get()))
                return;
            SpUsersCDS->Edit();
            SpUsersCDS->FieldByName(QStringLiteral("IsSelected")).SetAsInteger(IntOf(SpUsersCDS.get(), "IsSelected") ? 0 : 1);
            SpUsersCDS->Post();
        });
    });
    // Typing narrows the view and not the dataset: "iv" leaves the names containing it in any
    // letter case, and an empty text removes the filter. Ticks on rows that are hidden this way
    // are kept.
    connect(filter, &QLineEdit::textEdited, &panel, [this, &view](const QString& AText) {
        const QString t = AText.trimmed();
        const int c = view.Model().ColumnOfField(QStringLiteral("FullName"));
        if (t.isEmpty())
            view.DataController().SetRowFilter({});
        else
            view.DataController().SetRowFilter(
                [&view, t, c](int ARow) { return view.Model().Value(ARow, c).AsString().contains(t, Qt::CaseInsensitive); });
        // The groups are opened again after each change, so that the names found are not hidden in
        // closed ones.
        view.ExpandGroups();
    });
    auto* buttons = new QDialogButtonBox(&panel);
    QPushButton* choose = buttons->addButton(QStringLiteral("Выбрать"), QDialogButtonBox::AcceptRole);
    choose->setObjectName(QStringLiteral("LMDButton1"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("LMDButton2"));
    panel.Layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &panel, &QDialog::reject);
    connect(choose, &QPushButton::clicked, &panel, [this, &panel] {
        Guarded([&] {
            // The whole dataset is walked, not the rows in view, so users ticked under an earlier
            // search text are included.
            std::vector<int> ticked;
            for (SpUsersCDS->First(); !SpUsersCDS->Eof(); SpUsersCDS->Next())
                if (IntOf(SpUsersCDS.get(), "IsSelected") == 1)
                    ticked.push_back(IntOf(SpUsersCDS.get(), "ID"));
            // The panel closes only when the users were added; if none is ticked it stays open
            // after the message.
            if (AddUsers(ticked))
                panel.accept();
        });
    });
    panel.exec();
}

// Writes one assignment per user into the cached user list of the current preset; nothing is sent
// to the server before the save. The current row of the presets is where the keys come from, so it
// must not move during the call.
bool TSpDefFilterFrm::AddUsers(const std::vector<int>& AUserIDs)
{
    if (AUserIDs.empty()) {
        services::ShowError(QStringLiteral("Ни один из пользователей не помечен для выбора!"));
        return false;
    }
    const int preset = IntOf(CDS, "ID");
    // AddBtnClick fills one of these two keys, depending on the tab. Both are copied as they are,
    // so an assignment points at the same register or kind as its preset.
    const Variant menu = CDS->FieldByName(QStringLiteral("cfgSpMenu_ID")).Value(),
                  kind = CDS->FieldByName(QStringLiteral("cfgSpQueryName_ID")).Value();
    for (const int user : AUserIDs) {
        const int32_t id = services::GetGenValue(QStringLiteral("DefFilter"), true);
        if (id == 0)
            return false;
        UsersCDS->Append();
        UsersCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        UsersCDS->FieldByName(QStringLiteral("AdmUsers_ID")).SetAsInteger(user);
        UsersCDS->FieldByName(QStringLiteral("cfgSpDefFilter_ID")).SetAsInteger(preset);
        UsersCDS->FieldByName(QStringLiteral("cfgSpMenu_ID")).SetValue(menu);
        UsersCDS->FieldByName(QStringLiteral("cfgSpQueryName_ID")).SetValue(kind);
        // The name, post and department are copied for the grid, which shows them from the
        // assignment's own row. A user who is not in the choice list still gets the assignment,
        // with these columns unset.
        if (SpUsersCDS->Locate(QStringLiteral("ID"), Variant(int32_t(user))))
            for (const char* f : {"FullName", "Dolg", "Otdel"})
                UsersCDS->FieldByName(QLatin1String(f)).SetValue(SpUsersCDS->FieldByName(QLatin1String(f)).Value());
        UsersCDS->Post();
    }
    CanEdit();
    return true;
}

// Removes the assignment from the cached list, not the user. Like the other edits here it takes
// effect with the save and is undone by leaving without one.
bool TSpDefFilterFrm::DelUserBtnClick()
{
    if (!HasRow(UsersCDS))
        return false;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить из списка пользователя ")
                + TextOf(UsersCDS, "FullName") + QLatin1Char('?'),
            kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    UsersCDS->Delete();
    CanEdit();
    return true;
}

bool TSpDefFilterFrm::SaveExitBtnClick()
{
    if (InEdit(CDS))
        CDS->Post();
    // On failure the window stays open with its changes still cached, so the user can correct them
    // and save again.
    if (!services::ApplyCDS(CDS))
        return false;
    // Set before the window goes, so that closeEvent does not cancel anything after a save.
    FSaved = true;
    accept();
    return true;
}

void TSpDefFilterFrm::CancelChanges()
{
    // The datasets outlive this window, so cached edits left in them would turn up at the next
    // opening and go out with a later save. Either pointer can still be null if Init stopped
    // early.
    for (db::TClientDataSet* ds : {UsersCDS, CDS})
        if (ds && ds->Active()) {
            // The row being edited is dropped first, then the changes already posted to the cache.
            if (InEdit(ds))
                ds->Cancel();
            ds->CancelUpdates();
        }
}

void TSpDefFilterFrm::closeEvent(QCloseEvent* AEvent)
{
    // leaving any other way than "Сохранить" drops the edits without a question
    if (!FSaved)
        CancelChanges();
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks
