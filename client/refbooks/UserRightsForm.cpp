/*
 * Shows the rights of a user or group as a tree with check boxes and as a flat table, and turns
 * clicks into rows of the data set given to Init. Init builds the tree, reads the rights into it
 * and derives the table; later switches go through ExecRightCheck, which edits the rows and
 * updates the tree's counts and the table. Nodes keep their data per column under Qt::UserRole.
 * UserRightsCDS holds the edits until SaveBtnClick applies them or closing drops them. A subclass
 * can replace BuildTree, RightKey and BranchMainID.
 */
#include "client/refbooks/UserRightsForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/UsersForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/PlusCellDelegate.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDataStream>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TUserRightsFrm, &TUserRightsFrm::Init);

namespace {

constexpr int kWarning = 2;
// Stands in SpIDColumn for the elements that a book does not list one by one. It is an Sp_ID
// value, not a node ID, so it may coincide with a number from NextElementID.
constexpr int kOtherElements = -2;
// Y and N are also the letters written to the data set fields FromGroup and IsDeny. G stays in the
// tree, where Roll gives it to a branch with some of its rights set.
const QString kYes = QStringLiteral("Y"), kNo = QStringLiteral("N"), kSome = QStringLiteral("G");

// A null or missing field gives an invalid QVariant rather than 0 or an empty text. toInt still
// reads it as 0, but PlaceNodeInColumns tells an absent key from a present one by isValid.
QVariant FieldValue(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QLatin1String(AName));
    if (!f || f->IsNull())
        return {};
    switch (f->DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint: return f->AsInteger();
    default: return f->AsString();
    }
}

QString FieldText(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

void SetParam(db::TClientDataSet& ADataSet, const char* AName, const Variant& AValue)
{
    db::TParam* p = ADataSet.Params().FindParam(QLatin1String(AName));
    (p ? *p : ADataSet.Params().Add(QLatin1String(AName))).SetValue(AValue);
}

// Walks the tree depth first.
void ForEachNode(QTreeWidgetItem* ANode, const std::function<void(QTreeWidgetItem*)>& AVisit)
{
    AVisit(ANode);
    for (int i = 0; i < ANode->childCount(); ++i)
        ForEachNode(ANode->child(i), AVisit);
}

} // namespace

TUserRightsFrm::TUserRightsFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("UserRightsFrm"));
    setWindowTitle(QStringLiteral("Администрирование прав и разрешений"));
    using namespace forms;
    using Self = TUserRightsFrm;
    // the tree of rights or, by the view menu, the same rights as a table
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(Tree)).WithStretch(1),
            Custom(ORMEL_MEMBER(GridRights)).WithStretch(1).Hidden(),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Закрыть"))})
                .Tight(),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    auto* box = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    box->setMenuBar(bar);
    QMenu* view = bar->addMenu(QStringLiteral("Вид"));
    N3 = view->addAction(QStringLiteral("Дерево"));
    N4 = view->addAction(QStringLiteral("Таблица"));
    for (QAction* a : {N3, N4})
        a->setCheckable(true);
    N3->setChecked(true);
    view->addSeparator();
    N1 = view->addAction(QStringLiteral("Свернуть дерево"));
    N1->setObjectName(QStringLiteral("N1"));
    N3->setObjectName(QStringLiteral("N3"));
    N4->setObjectName(QStringLiteral("N4"));

    // The code below uses the widgets that the layout binds to members, so Build has to come
    // first.
    Build(*this, layout, this);
    Tree->setColumnCount(TreeColumnCount);
    Tree->setHeaderLabels({QStringLiteral("Вкл."), QString(), QStringLiteral("Индивидуально"), QStringLiteral("Всего прав"),
        QStringLiteral("Установлено прав")});
    Tree->headerItem()->setToolTip(
        IndividualColumn, QStringLiteral("Если право есть, но галочки \"Индивидуально\" нет, то право унаследовано из группы"));
    // The columns from IDColumn on are storage for keys and flags. Keeping them in the tree lets
    // Value and SaveTree treat all columns alike.
    for (int c = IDColumn; c < TreeColumnCount; ++c)
        Tree->setColumnHidden(c, true);
    // Moves the section on screen only; the column numbers used by SetValue and the click handler
    // stay the same.
    Tree->header()->moveSection(NameColumn, 0);
    Tree->setTreePosition(NameColumn); // the branches open beside the names
    Tree->setColumnWidth(NameColumn, 520);
    Tree->setColumnWidth(IndividualColumn, 120);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    GridRights->setColumnCount(TableColumnCount);
    GridRights->setHorizontalHeaderLabels({QStringLiteral("Вкл."), QStringLiteral("Полное название права"), QString(),
        QStringLiteral("Реестр"), QStringLiteral("Режим"), QStringLiteral("Состояние"), QStringLiteral("Операция"),
        QStringLiteral("Реквизиты"), QStringLiteral("Элемент классификатора"), QStringLiteral("Название права")});
    GridRights->setColumnHidden(RightTableIdx, true);
    GridRights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridRights->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridRights->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridRights->verticalHeader()->setVisible(false);
    GridRights->setItemDelegate(new services::TPlusCellDelegate(GridRights, &TUserRightsFrm::GridRightsCustomDrawCell));
    GridRights->setContextMenuPolicy(Qt::CustomContextMenu);
    GridRights->installEventFilter(this);
    GridMenu = new QMenu(this);
    GridMenu->setObjectName(QStringLiteral("GridMenu"));
    N7 = GridMenu->addAction(QStringLiteral("Копировать полное наименование права"));
    N7->setObjectName(QStringLiteral("N7"));
    // the column items every grid's header menu has
    GPM_cxGrid1 = new QMenu(this);
    GPM_cxGrid1->setObjectName(QStringLiteral("GPM_cxGrid1"));
    connect(GPM_cxGrid1->addAction(QStringLiteral("Восстановить настройки полей по умолчанию")), &QAction::triggered, this,
        [this] { RestoreGridDefault(); });
    connect(GPM_cxGrid1->addAction(QStringLiteral("Отобразить все поля таблицы")), &QAction::triggered, this,
        [this] { ShowAllColumns(); });
    connect(GPM_cxGrid1->addAction(QStringLiteral("Скрыть все поля таблицы")), &QAction::triggered, this,
        [this] { HideAllColumns(); });
    GridRights->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridRights->horizontalHeader(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& APos) { GPM_cxGrid1->popup(GridRights->horizontalHeader()->mapToGlobal(APos)); });
    // Taken after the index column is hidden, so RestoreGridDefault brings back a header in which
    // it is still hidden.
    FTableDefault = GridRights->horizontalHeader()->saveState();

    StatusBar->setSizeGripEnabled(false);

    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(N4, &QAction::triggered, this, [this] { N4Click(); });
    connect(N7, &QAction::triggered, this, [this] { N7Click(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { RefreshPath(); });
    connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* AItem, int AColumn) {
        // The two handlers below act on the tree's current item, so a click on any other item is
        // ignored rather than applied to the wrong right.
        if (AItem != Tree->currentItem())
            return;
        if (AColumn == NalColumn)
            NalColumnPropertiesChange();
        else if (AColumn == IndividualColumn && FIndividualEditable)
            IndividualColumnChange();
    });
    connect(GridRights, &QTableWidget::cellClicked, this, [this](int ARow, int AColumn) { GridRightsCellClick(ARow, AColumn); });
    connect(GridRights, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& APos) { GridMenu->popup(GridRights->viewport()->mapToGlobal(APos)); });
    resize(1000, 700);
}

TUserRightsFrm::~TUserRightsFrm() = default;

QVariant TUserRightsFrm::Value(const QTreeWidgetItem* ANode, int AColumn)
{
    return ANode->data(AColumn, Qt::UserRole);
}

// A column that was never set reads as 0, and the keys rely on it: a node without an element has 0
// in SpIDColumn and matches rows whose Sp_ID is 0 or null.
int TUserRightsFrm::Int(const QTreeWidgetItem* ANode, int AColumn)
{
    return Value(ANode, AColumn).toInt();
}

QString TUserRightsFrm::Text(const QTreeWidgetItem* ANode, int AColumn)
{
    return Value(ANode, AColumn).toString();
}

// The value under Qt::UserRole is the one the code reads back; box and text are derived from it
// here. Setting a box or text directly would leave Value, the counts and SaveTree with the old
// state.
void TUserRightsFrm::SetValue(QTreeWidgetItem* ANode, int AColumn, const QVariant& AValue)
{
    // the check boxes change only through the window's switches, never by themselves
    if ((AColumn == NalColumn || AColumn == IndividualColumn) && (ANode->flags() & Qt::ItemIsUserCheckable))
        ANode->setFlags(ANode->flags() & ~Qt::ItemIsUserCheckable);
    ANode->setData(AColumn, Qt::UserRole, AValue);
    switch (AColumn) {
    case NalColumn: {
        const QString v = AValue.toString();
        ANode->setCheckState(NalColumn, v == kYes ? Qt::Checked : v == kSome ? Qt::PartiallyChecked : Qt::Unchecked);
        break;
    }
    case IndividualColumn: ANode->setCheckState(IndividualColumn, AValue.toString() == kYes ? Qt::Checked : Qt::Unchecked); break;
    case NameColumn:
    case AllChecksColumn:
    case SetChecksColumn: ANode->setText(AColumn, AValue.toString()); break;
    default: break;
    }
}

// The test for zero comes first, so an empty branch, 0 of 0, is N and not Y. Of five rights, 0 set
// gives N, 2 gives G and 5 gives Y.
QString TUserRightsFrm::Roll(int ASet, int AAll)
{
    return ASet == 0 ? kNo : ASet < AAll ? kSome : kYes;
}

// The result can be null and callers check for it: the rights window then works without a progress
// display and without the cached tree.
TUsersFrm* TUserRightsFrm::Journal() const
{
    return dynamic_cast<TUsersFrm*>(services::Services().Windows().Find(QStringLiteral("Tek_UsersFrm")));
}

// A negative AMax keeps the maximum and an empty AStatus keeps the text, so a loop can send just
// its position. Events are processed so that the journal repaints, but user input is held back so
// that no click runs code in the middle of a build.
void TUserRightsFrm::Progress(int AValue, int AMax, const QString& AStatus)
{
    TUsersFrm* j = Journal();
    if (!j)
        return;
    if (AMax >= 0)
        j->BuildTreeProgress->setMaximum(AMax);
    if (!AStatus.isEmpty())
        j->BuildTreeStatus2->setText(AStatus);
    j->BuildTreeProgress->setValue(AValue);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The order matters. The fields are set first because building and reading use SpBase_ID and
// User_ID; the tree must exist before InitUserRights fills it, and the table is derived last from
// the finished tree. The result is false when the tree could not be built or the rights could not
// be read.
bool TUserRightsFrm::Init(int AUser_ID, bool AForViewOnly, bool AIsUser, int ASpBase_ID, db::TDataSet* AUserRightsCDS)
{
    User_ID = AUser_ID;
    ForViewOnly = AForViewOnly;
    IsUser = AIsUser;
    SpBase_ID = ASpBase_ID;
    UserRightsCDS = dynamic_cast<db::TClientDataSet*>(AUserRightsCDS);
    // Checked before the journal is disabled, so this exception leaves no window locked.
    if (!UserRightsCDS)
        throw EOrmelError(QStringLiteral("Не указан набор данных прав пользователя"));

    TUsersFrm* journal = Journal();
    if (journal) {
        journal->BuildTreeProgress->setValue(0);
        journal->BuildTreeStatus2->setText(QStringLiteral("Шаг 1 из 2: Построение базового дерева прав..."));
        journal->BuildTreeStatusPanel->setVisible(true);
        journal->setEnabled(false);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    services::THourGlass hg;
    bool ok = false;
    try {
        QString name;
        if (journal && journal->CDS && journal->CDS->Active() && !journal->CDS->IsEmpty())
            name = journal->CDS->FieldByName(QStringLiteral("Name")).AsString().toUpper();
        const bool usersJournal = journal ? journal->IsUser : IsUser;
        setWindowTitle(
            (usersJournal ? QStringLiteral("Права и разрешения пользователя ") : QStringLiteral("Права и разрешения группы "))
            + name + (ForViewOnly ? QStringLiteral(" (ТОЛЬКО ПРОСМОТР)") : QString()));
        if (UserRightsCDS->Active()) {
            const db::TParam* deny = UserRightsCDS->Params().FindParam(QStringLiteral("WithDeny"));
            if (!deny || deny->Value().AsString() != kYes)
                UserRightsCDS->Close();
        }
        Tree->setUpdatesEnabled(false);
        ok = BuildTree() && InitUserRights();
        Tree->setUpdatesEnabled(true);
        if (ok) {
            Tree->collapseAll();
            BuildRightsTable();
            // A new current item fires currentItemChanged, which puts the path in the status bar
            // and sets FIndividualEditable.
            if (Tree->topLevelItemCount() > 0)
                Tree->setCurrentItem(Tree->topLevelItem(0));
        }
    } catch (...) {
        // The handler undoes the two switches made above before it passes the exception on;
        // otherwise the tree would stop repainting and the journal would stay disabled.
        Tree->setUpdatesEnabled(true);
        if (journal) {
            journal->BuildTreeStatusPanel->setVisible(false);
            journal->setEnabled(true);
        }
        throw;
    }
    if (journal) {
        journal->BuildTreeStatusPanel->setVisible(false);
        journal->setEnabled(true);
    }
    SaveBtn->setEnabled(!ForViewOnly);
    return ok;
}

bool TUserRightsFrm::BuildTree()
{
    return BuildBaseRightsTree();
}

// Gives -1, -2 and so on once a build has reset the counter to 0. The base RightKey does not use
// these IDs and takes the parent's ID for an element.
int TUserRightsFrm::NextElementID()
{
    return --NewIDForSp;
}

// The journal's cache serves one kind of tree at a time: the common one, for SpBase_ID 0, or the
// one for a base. A request for the other kind builds again and replaces it.
bool TUserRightsFrm::BuildBaseRightsTree()
{
    TUsersFrm* journal = Journal();
    const bool common = SpBase_ID == 0;
    if (journal && !journal->CacheBaseRightsTree.isEmpty() && journal->CacheSpBase == common) {
        LoadTree(journal->CacheBaseRightsTree);
        return true;
    }
    TSPDM* module = SPDM();
    if (!module)
        return false;
    auto* catalogue_ = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("SpUserRightsCDS")));
    if (!catalogue_)
        return false;
    db::TClientDataSet& catalogue = *catalogue_;
    // reopened only for the other kind
    const Variant withBase(int32_t(common ? 0 : 1));
    const db::TParam* p = catalogue.Params().FindParam(QStringLiteral("WithBase"));
    if (!catalogue.Active() || !p || !(p->Value() == withBase)) {
        catalogue.Close();
        SetParam(catalogue, "WithBase", withBase);
        catalogue.Open();
    }
    // The parent search in the loop depends on this order.
    catalogue.SetIndexFieldNames(QStringLiteral("Icon_ID"));
    Progress(0, catalogue.RecordCount());
    NewIDForSp = 0;
    Tree->clear();
    QTreeWidgetItem* last = nullptr;
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
        Progress(catalogue.RecNo());
        const int parentID = FieldValue(catalogue, "Parent_ID").toInt();
        QTreeWidgetItem* parent = nullptr;
        if (parentID != 0) {
            // the catalogue lists every node after its parent and each branch in one run
            parent = last;
            // Climbs from the previous row's node. After the chain 1, 2, 3 a row with Parent_ID 1
            // passes 3 and 2 and stops at 1. If no ancestor matches, parent ends as null and the
            // node becomes a root.
            while (parent && Int(parent, IDColumn) != parentID)
                parent = parent->parent();
        }
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
        SetValue(node, IDColumn, FieldValue(catalogue, "ID"));
        SetValue(node, ParentIDColumn, parentID);
        SetValue(node, MainIDColumn, FieldValue(catalogue, "Main_ID"));
        SetValue(node, NameColumn, FieldText(catalogue, "Name"));
        SetValue(node, TableNameColumn, FieldText(catalogue, "TableName"));
        SetValue(node, SpTableNameColumn, FieldText(catalogue, "SpTableName"));
        SetValue(node, LookColumn1, FieldValue(catalogue, "SpReestr_ID"));
        SetValue(node, LookColumn2, FieldValue(catalogue, "AdmSpMainOper_ID"));
        SetValue(node, LookColumn3, FieldValue(catalogue, "SpState_ID"));
        SetValue(node, LookColumn4, FieldValue(catalogue, "AdmSpOper_ID"));
        SetValue(node, LookColumn5, FieldValue(catalogue, "TableName"));
        SetValue(node, LookColumn7, FieldValue(catalogue, "Parent_ID"));
        const QString table = FieldText(catalogue, "TableName"), book = FieldText(catalogue, "SpTableName");
        // A right that names both a table and a book is given per element. When elements are found
        // they become the leaves that can be switched, and this node just sums them up.
        if (!table.isEmpty() && !book.isEmpty()) {
            AddElementNodes(node, table, book, FieldText(catalogue, "SpCDSName"), FieldValue(catalogue, "SpReestr_ID").toInt(),
                true, [&](QTreeWidgetItem* AElement) {
                    SetValue(AElement, ParentIDColumn, Value(node, IDColumn));
                    for (int c : {LookColumn1, LookColumn2, LookColumn3, LookColumn4, LookColumn5, LookColumn7})
                        SetValue(AElement, c, Value(node, c));
                    SetValue(AElement, LookColumn6, book);
                });
        }
        // Element nodes are not remembered here, so the climb passes through catalogue nodes only.
        last = node;
    }
    if (journal) {
        // Saved before InitUserRights writes one user's state into the columns, so the cached tree
        // can serve the next user or group.
        journal->CacheBaseRightsTree = SaveTree();
        journal->CacheSpBase = common;
    }
    return true;
}

// Adds a child for each element, read from a query of its own for two special books if
// ASpecialLists is set, or else from the data module's data set for the book. AFill runs last for
// each child, so a caller can read SpIDColumn and overwrite the common columns.
void TUserRightsFrm::AddElementNodes(QTreeWidgetItem* ANode, const QString& ATableName, const QString& ASpTableName,
    const QString& ACDSName, int ARegister, bool ASpecialLists, const std::function<void(QTreeWidgetItem*)>& AFill)
{
    const QString book = ASpTableName.toUpper();
    auto add = [&](const QVariant& AID, const QString& AName) {
        auto* e = new QTreeWidgetItem(ANode);
        SetValue(e, IDColumn, NextElementID());
        SetValue(e, MainIDColumn, Value(ANode, MainIDColumn));
        SetValue(e, SpIDColumn, AID);
        SetValue(e, NameColumn, AName);
        SetValue(e, TableNameColumn, ATableName);
        SetValue(e, SpTableNameColumn, ASpTableName);
        // Marks the node as an element, which makes the base RightKey answer with the parent's ID.
        SetValue(e, LookColumn8, 1);
        AFill(e);
    };
    try {
        std::unique_ptr<TOrmelClientDataSet> temp;
        if (ASpecialLists && book == QLatin1String("SMEVSPSERVICEUSL")) {
            // The database function may not exist there, and a query on it would then fail, so the
            // right is left without children.
            if (!services::SQLHasRecords(QStringLiteral("select 1 from pg_proc where proname = 'smev_getuslforolv'")))
                return;
            const QString table = ATableName.toUpper();
            // The service number is what follows the 13 characters of the prefix: SMEVSPSERVICE25
            // gives 25. A tail that is missing or not a number gives 0, and no elements are added.
            const int service
                = table.startsWith(QLatin1String("SMEVSPSERVICE")) && table.size() > 13 ? ATableName.mid(13).toInt() : 0;
            if (service == 0)
                return;
            temp = services::CreateTempDataSet(
                QStringLiteral("select ID, Name from dbo.smev_GetUslForOLV() where smevSpService_ID = :S"), true);
            SetParam(*temp, "S", Variant(int32_t(service)));
            temp->Open();
        } else if (ASpecialLists && book == QLatin1String("ADMSPATTRIBUTES")) {
            // the card panels users added to the register
            temp = services::CreateTempDataSet(QStringLiteral("select d.ID, d.Name from design.SpDocks d inner join "
                                                              "design.ReestrDockLinks l on l.SpDocks_ID = d.ID where l.Reestr_ID "
                                                              "= :R and d.ID > 1000000"),
                true);
            SetParam(*temp, "R", Variant(int32_t(ARegister)));
            temp->Open();
        }
        if (temp) {
            for (temp->First(); !temp->Eof(); temp->Next())
                add(FieldValue(*temp, "ID"), FieldText(*temp, "Name"));
            return;
        }
        TSPDM* module = SPDM();
        // Without an explicit data set name the book's name with CDS added is used, so SpKBK gives
        // SpKBKCDS.
        db::TDataSet* ds = module ? module->Find(ACDSName.isEmpty() ? ASpTableName + QStringLiteral("CDS") : ACDSName) : nullptr;
        if (!ds)
            return;
        if (!ds->Active())
            ds->Open();
        // The data set belongs to the module and is not private to this window, so its position
        // and filter are noted before the walk and put back after it.
        const Variant current = ds->IsEmpty() ? Variant() : ds->FieldByName(QStringLiteral("ID")).Value();
        const bool filtered = ds->Filtered();
        const QString filter = ds->Filter();
        const bool theme = book == QLatin1String("QLSPTHEME");
        ds->DisableControls();
        try {
            // The theme filter is switched on only if the field it names exists. For any other
            // book a filter that happens to be on is switched off, so that the walk sees all its
            // elements.
            if (theme) {
                ds->SetFilter(QStringLiteral("TypeGUID IS NULL"));
                ds->SetFiltered(ds->FindField(QStringLiteral("TypeGUID")) != nullptr);
            } else {
                ds->SetFiltered(false);
            }
            const db::TField* withAdm = ds->FindField(QStringLiteral("WithAdm"));
            for (ds->First(); !ds->Eof(); ds->Next()) {
                if (!IsElementAdministered(*ds, ATableName, ASpTableName, ARegister))
                    continue;
                const QString name = book == QLatin1String("SPKBK")
                    ? FieldText(*ds, "KBK") + QStringLiteral(" (") + FieldText(*ds, "Name") + QLatin1Char(')')
                    : FieldText(*ds, "Name");
                add(FieldValue(*ds, "ID"), name);
            }
            // A book with a WithAdm field lists just its marked elements, so one more node, with
            // -2 as its Sp_ID, stands for all the rest.
            if (withAdm)
                add(kOtherElements, QStringLiteral("ОСТАЛЬНЫЕ ЭЛЕМЕНТЫ КЛАССИФИКАТОРА"));
        } catch (...) {
            // The filter is put back on failure too, and EnableControls has to balance
            // DisableControls before the exception moves on to the outer handler.
            ds->SetFilter(filter);
            ds->SetFiltered(filtered);
            ds->EnableControls();
            throw;
        }
        ds->SetFilter(filter);
        ds->SetFiltered(filtered);
        if (!current.IsEmptyOrNull())
            ds->Locate(QStringLiteral("ID"), current);
        ds->EnableControls();
    } catch (const std::exception&) {
        // a book that cannot be listed leaves its right without elements; the build goes on
    }
}

bool TUserRightsFrm::IsElementAdministered(
    const db::TDataSet& AElements, const QString& ATableName, const QString& ASpTableName, int ARegister)
{
    // a mass operation only for the registers it serves
    if (ATableName.compare(QLatin1String("SPMASSOPER"), Qt::CaseInsensitive) == 0
        && ASpTableName.compare(QLatin1String("SPMASSOPER"), Qt::CaseInsensitive) == 0
        && AElements.FindField(QStringLiteral("SpReestrIDList"))) {
        QString list = FieldText(AElements, "SpReestrIDList");
        // With blanks removed and commas put around both sides, whole numbers are compared: "1,
        // 12" becomes ",1,12,", which contains ",12," but not ",2,". An empty list matches no
        // register.
        list.remove(QLatin1Char(' '));
        if (!(QLatin1Char(',') + list + QLatin1Char(',')).contains(QStringLiteral(",%1,").arg(ARegister)))
            return false;
    }
    // a book that marks its administered elements gives only those
    return !AElements.FindField(QStringLiteral("WithAdm")) || FieldText(AElements, "WithAdm") == kYes;
}

// Closed first because the parameters take effect at the next Open.
void TUserRightsFrm::OpenRights(int AMain_ID, int ASpBase_ID)
{
    UserRightsCDS->Close();
    SetParam(*UserRightsCDS, "WithDeny", Variant(kYes));
    SetParam(*UserRightsCDS, "Main_ID", Variant(int32_t(AMain_ID)));
    SetParam(*UserRightsCDS, "SpBase_ID", Variant(int32_t(ASpBase_ID)));
    SetParam(*UserRightsCDS, "User_ID", Variant(int32_t(User_ID)));
    UserRightsCDS->Open();
}

// Fetches the rows of one root branch, fills that branch and moves on, so a branch must be
// finished before the next OpenRights replaces the rows. A root has no parent to add its totals
// to, so all and set are dropped after each pass.
bool TUserRightsFrm::InitUserRights()
{
    Progress(0, Tree->topLevelItemCount(), QStringLiteral("Шаг 2 из 2: Инициализация прав пользователя..."));
    bool ok = true;
    try {
        for (int i = 0; i < Tree->topLevelItemCount() && ok; ++i) {
            Progress(i + 1);
            QTreeWidgetItem* root = Tree->topLevelItem(i);
            OpenRights(BranchMainID(root), SpBase_ID);
            int all = 0, set = 0;
            ok = InitNodeRights(root, all, set);
        }
    } catch (const std::exception& e) {
        services::ShowWarning(QStringLiteral("Ошибка синхронизации дерева прав!\r\nОбратитесь к администратору!\r\n")
            + QString::fromUtf8(e.what()));
        ok = false;
    }
    // every row of the user for every base, for the switches
    OpenRights(0, 0);
    return ok;
}

// A null AdmSpUserRight_ID reads as 0, so key 0, a node without a right, is ruled out or it could
// match such a row. A null Sp_ID also reads as 0 and fits a node without an element.
bool TUserRightsFrm::RowMatches(const QTreeWidgetItem* ANode) const
{
    const int key = RightKey(ANode);
    const db::TDataSet& d = *UserRightsCDS;
    return key != 0 && FieldValue(d, "AdmSpUserRight_ID").toInt() == key && FieldValue(d, "SpBase_ID").toInt() == SpBase_ID
        && FieldValue(d, "Sp_ID").toInt() == Int(ANode, SpIDColumn);
}

// The values follow the order of the field names. On success the cursor stands on a row of this
// right, and callers read, delete or walk on from there.
bool TUserRightsFrm::LocateRightRow(const QTreeWidgetItem* ANode)
{
    const int key = RightKey(ANode);
    if (key == 0)
        return false;
    return UserRightsCDS->Locate(QStringLiteral("SpBase_ID;AdmSpUserRight_ID;Sp_ID"),
        Variant(VariantArray {Variant(int32_t(SpBase_ID)), Variant(int32_t(key)), Variant(int32_t(Int(ANode, SpIDColumn)))}),
        db::loPartialKey);
}

int TUserRightsFrm::BranchMainID(const QTreeWidgetItem* ANode) const
{
    return Int(ANode, MainIDColumn);
}

// An element has a made-up ID, so its right is the parent's: element 7 of right 120 may have the
// ID -3, but its key is 120 and 7 goes to Sp_ID.
int TUserRightsFrm::RightKey(const QTreeWidgetItem* ANode) const
{
    return Int(ANode, LookColumn8) == 1 ? Int(ANode, ParentIDColumn) : Int(ANode, IDColumn);
}

// Adds this node's totals to the caller's, so the counts rise from the leaves. A branch with
// leaves Y, N and Y stores 3 in AllChecksColumn, 2 in SetChecksColumn and G in NalColumn. A branch
// has no rows of its own; leaves alone look at the data set.
bool TUserRightsFrm::InitNodeRights(QTreeWidgetItem* ANode, int& AAll, int& ASet)
{
    if (ANode->childCount() > 0) {
        int all = 0, set = 0;
        for (int i = 0; i < ANode->childCount(); ++i)
            if (!InitNodeRights(ANode->child(i), all, set))
                return false;
        SetValue(ANode, SetChecksColumn, set);
        SetValue(ANode, AllChecksColumn, all);
        SetValue(ANode, NalColumn, Roll(set, all));
        AAll += all;
        ASet += set;
        return true;
    }
    QString state = kNo, group = kNo, individual = kNo, deny = kNo;
    // Neither total grows here, so such a leaf does not hold its branch at G: two granted leaves
    // beside it make 2 of 2, which is Y.
    if (RightKey(ANode) == 0) {
        // a generated node that stands for no right of the catalogue: shown, never granted
        for (int c : {FromGroupColumn, IndividualColumn, IsDenyColumn, NalColumn})
            SetValue(ANode, c, kNo);
        SetValue(ANode, AllChecksColumn, 0);
        SetValue(ANode, SetChecksColumn, 0);
        ANode->setDisabled(true);
        return true;
    }
    if (LocateRightRow(ANode)) {
        // One right can have several rows, for instance one from a group and one of the user's
        // own. The loop ends at the first row of another right, so it counts on these rows
        // standing next to each other.
        for (; !UserRightsCDS->Eof() && RowMatches(ANode); UserRightsCDS->Next()) {
            state = kYes;
            (FieldText(*UserRightsCDS, "FromGroup") == kYes ? group : individual) = kYes;
            if (FieldText(*UserRightsCDS, "IsDeny") == kYes)
                deny = kYes;
        }
    }
    // A denial outweighs any grant, and it is applied after the loop because it may come before or
    // after the grant. A group's row plus the user's denial gives Y in FromGroupColumn,
    // IndividualColumn and IsDenyColumn, but N as the state.
    if (deny == kYes)
        state = kNo;
    SetValue(ANode, FromGroupColumn, group);
    SetValue(ANode, IndividualColumn, individual);
    SetValue(ANode, IsDenyColumn, deny);
    SetValue(ANode, NalColumn, state);
    SetValue(ANode, AllChecksColumn, 1);
    SetValue(ANode, SetChecksColumn, state == kYes ? 1 : 0);
    TreeCustomDrawCell(ANode);
    AAll += 1;
    ASet += state == kYes ? 1 : 0;
    return true;
}

void TUserRightsFrm::NalColumnPropertiesChange()
{
    if (ForViewOnly || !Tree->currentItem())
        return;
    ExecRightCheck(Tree->currentItem(), false);
}

// Toggles a leaf or a whole branch. A branch at G is granted in full, as anything but Y means
// grant. AAuto is true when the change comes from the table, which has already set its own cell; a
// change from the tree is carried over to the table at the end.
void TUserRightsFrm::ExecRightCheck(QTreeWidgetItem* ANode, bool AAuto)
{
    if (!ANode || ForViewOnly)
        return;
    const bool grant = Text(ANode, NalColumn) != kYes;
    services::THourGlass hg;
    Tree->setUpdatesEnabled(false);
    // The data set holds all branches and bases at this point, so the rows that this switch
    // searches are narrowed first. UnFilter stands after the catch and so runs on failure too.
    FilterBranch(ANode);
    int change = 0;
    bool ok = false;
    try {
        ok = SetNodeRight(ANode, grant, change);
    } catch (const std::exception& e) {
        services::ShowWarning(
            QStringLiteral("Ошибка установки прав!\r\nОбратитесь к администратору!\r\n") + QString::fromUtf8(e.what()));
    }
    UnFilter();
    if (ok) {
        // SetNodeRight has already updated ANode and the nodes below it. The ancestors need just
        // the difference: 2 of 5 with a change of 3 becomes 5 of 5 and turns from G to Y.
        for (QTreeWidgetItem* p = ANode->parent(); p; p = p->parent()) {
            const int set = Int(p, SetChecksColumn) + change;
            SetValue(p, SetChecksColumn, set);
            SetValue(p, NalColumn, Roll(set, Int(p, AllChecksColumn)));
        }
    }
    SetIndividualEnabled(ANode);
    Tree->setUpdatesEnabled(true);
    if (ok && !AAuto) {
        const QString state = Text(ANode, NalColumn);
        ForEachNode(ANode, [&](QTreeWidgetItem* ALeaf) {
            if (ALeaf->childCount() == 0)
                SetRightCheckInGrid(ALeaf, state);
        });
    }
}

// AChange grows by one for each leaf granted and shrinks by one for each leaf removed. A branch
// collects its children's changes in a local sum, applies it to its own count and then passes it
// up.
bool TUserRightsFrm::SetNodeRight(QTreeWidgetItem* ANode, bool AGrant, int& AChange)
{
    if (ANode->childCount() > 0) {
        int change = 0;
        bool ok = true;
        for (int i = 0; i < ANode->childCount() && ok; ++i)
            ok = SetNodeRight(ANode->child(i), AGrant, change);
        const int set = Int(ANode, SetChecksColumn) + change;
        SetValue(ANode, SetChecksColumn, set);
        SetValue(ANode, NalColumn, Roll(set, Int(ANode, AllChecksColumn)));
        AChange += change;
        return ok;
    }
    // A leaf already in the wanted state is left alone: no row is touched and it adds nothing to
    // the change.
    if ((Text(ANode, NalColumn) == kYes) == AGrant)
        return true;
    const int key = RightKey(ANode);
    if (key == 0)
        return true; // a node that stands for no right of the catalogue
    const int element = Int(ANode, SpIDColumn);
    auto append = [&](const QString& AIsDeny, const QString& AFromGroup) { AppendRightRow(ANode, AIsDeny, AFromGroup); };
    if (!AGrant) {
        if (LocateRightRow(ANode)) {
            // The right can have two rows, the group's and the user's own. Deleting one would
            // leave the other in the data set, so a second locate looks for it.
            const bool both = Text(ANode, FromGroupColumn) == kYes && Text(ANode, IndividualColumn) == kYes;
            UserRightsCDS->Delete();
            if (both && LocateRightRow(ANode))
                UserRightsCDS->Delete();
        }
        SetValue(ANode, NalColumn, kNo);
        SetValue(ANode, SetChecksColumn, 0);
        SetValue(ANode, FromGroupColumn, kNo);
        // a user keeps a group's grant only against his own denial, which the server stores when the
        // inherited row is deleted
        if (IsUser && services::HasUserSpRight(User_ID, key, SpBase_ID, element)) {
            append(kYes, kNo);
            SetValue(ANode, IndividualColumn, kYes);
            SetValue(ANode, IsDenyColumn, kYes);
        } else {
            SetValue(ANode, IndividualColumn, kNo);
            SetValue(ANode, IsDenyColumn, kNo);
        }
        AChange -= 1;
    } else {
        // An older row of the right, such as a denial, is removed before the new grant is
        // appended.
        if ((Text(ANode, IsDenyColumn) == kYes || Text(ANode, IndividualColumn) == kYes || Text(ANode, FromGroupColumn) == kYes)
            && LocateRightRow(ANode))
            UserRightsCDS->Delete();
        // If the user has the right anyway, the new row is marked as inherited and
        // IndividualColumn stays N; otherwise the grant is the user's own. For a group IsUser is
        // false, and the call is not made.
        const QString fromGroup = IsUser && services::HasUserSpRight(User_ID, key, SpBase_ID, element) ? kYes : kNo;
        append(kNo, fromGroup);
        SetValue(ANode, NalColumn, kYes);
        SetValue(ANode, FromGroupColumn, fromGroup);
        SetValue(ANode, IndividualColumn, fromGroup == kYes ? kNo : kYes);
        SetValue(ANode, IsDenyColumn, kNo);
        SetValue(ANode, SetChecksColumn, 1);
        AChange += 1;
    }
    TreeCustomDrawCell(ANode);
    return true;
}

// A branch of 0 filters by base alone. Branch 3 in base 0 gives "Main_ID=3 And SpBase_ID=0".
void TUserRightsFrm::FilterBranch(const QTreeWidgetItem* ANode)
{
    const int branch = BranchMainID(ANode);
    UserRightsCDS->SetFilter(branch != 0 ? QStringLiteral("Main_ID=%1 And SpBase_ID=%2").arg(branch).arg(SpBase_ID)
                                         : QStringLiteral("SpBase_ID=%1").arg(SpBase_ID));
    UserRightsCDS->SetFiltered(true);
}

void TUserRightsFrm::UnFilter()
{
    UserRightsCDS->SetFiltered(false);
    UserRightsCDS->SetFilter(QString());
}

// ID and AdmSpUserRight_ID both get the right's key. Rows for different elements of one right
// therefore share an ID, and it takes Sp_ID and SpBase_ID to tell them apart.
void TUserRightsFrm::AppendRightRow(const QTreeWidgetItem* ANode, const QString& AIsDeny, const QString& AFromGroup)
{
    const int key = RightKey(ANode);
    UserRightsCDS->Append();
    UserRightsCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(key);
    UserRightsCDS->FieldByName(QStringLiteral("AdmSpUserRight_ID")).SetAsInteger(key);
    UserRightsCDS->FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(Int(ANode, SpIDColumn));
    UserRightsCDS->FieldByName(QStringLiteral("AdmUser_ID")).SetAsInteger(User_ID);
    UserRightsCDS->FieldByName(QStringLiteral("SpBase_ID")).SetAsInteger(SpBase_ID);
    UserRightsCDS->FieldByName(QStringLiteral("IsDeny")).SetAsString(AIsDeny);
    UserRightsCDS->FieldByName(QStringLiteral("FromGroup")).SetAsString(AFromGroup);
    // The field is optional, but where it exists it is set before Post: a row without it would
    // fail the Main_ID filter that FilterBranch puts on, and a later locate under that filter
    // would miss it.
    if (db::TField* main = UserRightsCDS->FindField(QStringLiteral("Main_ID")))
        main->SetAsInteger(Int(ANode, MainIDColumn));
    UserRightsCDS->Post();
}

// Passes over inherited rows and denials and leaves the cursor on a grant of the user's own.
// IndividualColumnChange deletes at that position and calls again until none is left.
bool TUserRightsFrm::LocateOwnGrant(const QTreeWidgetItem* ANode)
{
    if (!LocateRightRow(ANode))
        return false;
    for (; !UserRightsCDS->Eof() && RowMatches(ANode); UserRightsCDS->Next())
        if (FieldText(*UserRightsCDS, "FromGroup") != kYes && FieldText(*UserRightsCDS, "IsDeny") != kYes)
            return true;
    return false;
}

void TUserRightsFrm::SetIndividualEnabled(QTreeWidgetItem* Node)
{
    FIndividualEditable = Node && !ForViewOnly && Text(Node, FromGroupColumn) == kYes;
}

// Adds or removes the user's own grant beside the group's. The right stays in force through the
// group either way, so NalColumn, the counts and the table are not touched.
void TUserRightsFrm::IndividualColumnChange()
{
    QTreeWidgetItem* node = Tree->currentItem();
    // only an inherited right has a group's grant to stand beside
    if (!node || ForViewOnly || node->childCount() > 0 || Text(node, FromGroupColumn) != kYes || RightKey(node) == 0)
        return;
    services::THourGlass hg;
    FilterBranch(node);
    try {
        if (Text(node, IndividualColumn) != kYes) {
            AppendRightRow(node, kNo, kNo);
            SetValue(node, IndividualColumn, kYes);
        } else {
            while (LocateOwnGrant(node))
                UserRightsCDS->Delete();
            SetValue(node, IndividualColumn, kNo);
        }
    } catch (const std::exception& e) {
        services::ShowWarning(
            QStringLiteral("Ошибка установки прав!\r\nОбратитесь к администратору!\r\n") + QString::fromUtf8(e.what()));
    }
    UnFilter();
    TreeCustomDrawCell(node);
}

// Bold marks a row of the user's own, red a denial and green an inherited right; red wins when
// both flags are set. Coloured cells get black text so that they stay legible under a dark
// palette, while the others follow the palette. The loop needs the visible columns to be numbered
// in one run from NalColumn to SetChecksColumn.
void TUserRightsFrm::TreeCustomDrawCell(QTreeWidgetItem* ANode)
{
    QFont font = Tree->font();
    font.setBold(Text(ANode, IndividualColumn) == kYes);
    QBrush back;
    if (Text(ANode, IsDenyColumn) == kYes)
        back = QColor(255, 213, 213);
    else if (Text(ANode, FromGroupColumn) == kYes)
        back = QColor(168, 255, 168);
    for (int c = NalColumn; c <= SetChecksColumn; ++c) {
        ANode->setFont(c, font);
        ANode->setBackground(c, back);
        ANode->setForeground(c, back.style() == Qt::NoBrush ? QBrush() : QBrush(Qt::black));
    }
}

// Climbs from the current item and prepends each name, so the path reads from the root down, as in
// A->B->C.
void TUserRightsFrm::RefreshPath()
{
    QStringList names;
    for (QTreeWidgetItem* n = Tree->currentItem(); n; n = n->parent()) {
        names.prepend(Text(n, NameColumn));
        if (Int(n, ParentIDColumn) == 0)
            break;
    }
    StatusBar->showMessage(names.join(QStringLiteral("->")));
    SetIndividualEnabled(Tree->currentItem());
}

// The table has rows for leaves only, so a row number is no index into FNodes; the hidden index
// column holds it. ExecRightCheck accepts a null result and does nothing.
QTreeWidgetItem* TUserRightsFrm::NodeOfRow(int ARow) const
{
    const QTableWidgetItem* idx = GridRights->item(ARow, RightTableIdx);
    const int i = idx ? idx->text().toInt() : -1;
    return i >= 0 && i < int(FNodes.size()) ? FNodes[size_t(i)] : nullptr;
}

void TUserRightsFrm::SetRightCheckInGrid(QTreeWidgetItem* ANode, const QString& ACheckState)
{
    const int idx = FIndex.value(ANode, -1);
    for (int r = 0; r < GridRights->rowCount(); ++r) {
        if (GridRights->item(r, RightTableIdx)->text().toInt() != idx)
            continue;
        QTableWidgetItem* check = GridRights->item(r, RightTableCheck);
        check->setData(Qt::UserRole, ACheckState);
        check->setText(ACheckState == kYes ? QStringLiteral("Да") : QStringLiteral("Нет"));
        return;
    }
}

// Numbers all nodes depth first, then adds a row for each leaf. FNodes and FIndex are each other's
// inverse and hold plain pointers to tree items, so they have to be rebuilt whenever the tree is.
void TUserRightsFrm::BuildRightsTable()
{
    FNodes.clear();
    FIndex.clear();
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        ForEachNode(Tree->topLevelItem(i), [&](QTreeWidgetItem* n) {
            FIndex.insert(n, int(FNodes.size()));
            FNodes.push_back(n);
        });
    GridRights->setUpdatesEnabled(false);
    GridRights->setRowCount(0);
    for (QString& s : FSlots)
        s.clear();
    FLevel = 0;
    FGrouping = FBorrowedMode = false;
    std::function<void(QTreeWidgetItem*, const QString&)> walk = [&](QTreeWidgetItem* ANode, const QString& APath) {
        // Called for branches too, in tree order: their names fill the slots that the leaves below
        // then copy into their rows.
        PlaceNodeInColumns(ANode);
        const QString name = Text(ANode, NameColumn);
        if (ANode->childCount() == 0) {
            const int r = GridRights->rowCount();
            GridRights->insertRow(r);
            const QString state = Text(ANode, NalColumn);
            const QString texts[TableColumnCount] = {state == kYes ? QStringLiteral("Да") : QStringLiteral("Нет"),
                APath.isEmpty() ? name : APath + QLatin1Char('.') + name, QString::number(FIndex.value(ANode)), FSlots[1],
                FSlots[2], FSlots[3], FSlots[4], FSlots[5], FSlots[6], name};
            for (int c = 0; c < TableColumnCount; ++c)
                GridRights->setItem(r, c, new QTableWidgetItem(texts[c]));
            GridRights->item(r, RightTableCheck)->setData(Qt::UserRole, state);
            return;
        }
        const QString path = APath.isEmpty() ? name : APath + QLatin1Char('.') + name;
        for (int i = 0; i < ANode->childCount(); ++i)
            walk(ANode->child(i), path);
    };
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        walk(Tree->topLevelItem(i), QString());
    GridRights->setUpdatesEnabled(true);
}

// FSlots[1] to FSlots[6] feed the table's columns from register to element, and LookColumn1 to
// LookColumn6 hold the matching keys. As a rule the deepest valid key picks the slot for the
// node's name, deeper slots are cleared and shallower ones keep the ancestors' names. A node with
// key 1 alone writes slot 1 and clears 2 to 6; its child with keys 1 and 2 writes slot 2, and a
// leaf below shows both names. The steps between handle the exceptions.
void TUserRightsFrm::PlaceNodeInColumns(const QTreeWidgetItem* ANode)
{
    // A name lent to the mode slot holds for one node, so it is removed before the next is placed.
    // FLevel still points at that slot.
    if (FBorrowedMode) {
        FSlots[FLevel].clear();
        FBorrowedMode = false;
    }
    auto keyed = [&](int AKey) { return Value(ANode, LookColumn1 + AKey - 1).isValid(); };
    // Gives the highest valid key up to ALast, or the previous node's level when there is none.
    auto levelUpTo = [&](int ALast) {
        int level = FLevel;
        for (int k = 1; k <= ALast; ++k)
            if (keyed(k))
                level = k;
        return level;
    };
    // Both are worked out before FLevel changes, because levelUpTo falls back on it.
    const int a = levelUpTo(2), b = levelUpTo(4);
    FLevel = levelUpTo(6);
    const QVariant mode = Value(ANode, LookColumn2);
    if (b == 4) {
        // With keys 1, 2, 4 and 5, a mode other than 6 and a name already in slot 4, the level
        // goes from 5 to 6, so the node's name lands in the element column.
        if (mode.toInt() != 6 && FLevel != 4 && !FSlots[4].isEmpty())
            FLevel = 6;
    } else {
        FSlots[4].clear();
    }
    if (FLevel == 1) {
        // Level 0 makes the method return without writing a name. FGrouping then stays on for the
        // nodes that follow, until one at level 1 without a parent key turns it off.
        if (Value(ANode, LookColumn7).isValid()) {
            // a grouping row under a register: its name goes to no column
            FLevel = 0;
            FSlots[2].clear();
            FGrouping = true;
        } else {
            FGrouping = false;
        }
    }
    if (FLevel == 0)
        return;
    for (int k = FLevel + 1; k <= 6; ++k)
        FSlots[k].clear();
    if (FGrouping) {
        // Under a grouping row, a node at level 5 or 6 that has a mode key while the mode slot is
        // empty puts its name there for this one node. A node still at level 5 after that goes to
        // the state slot.
        if (FLevel > 4 && mode.isValid() && FSlots[2].isEmpty()) {
            FLevel = 2;
            FBorrowedMode = true;
        }
        if (FLevel == 5)
            FLevel = 3;
    }
    if (FLevel == 5 && mode.toInt() == 6 && Text(ANode, LookColumn5) == QLatin1String("SpReports"))
        FLevel = 4;
    // When the first two keys do not lead to level 2, a mode name left by an earlier node must not
    // reach this row.
    if (a != 2)
        FSlots[2].clear();
    FSlots[FLevel] = Text(ANode, NameColumn);
}

void TUserRightsFrm::GridRightsCellClick(int ARow, int AColumn)
{
    if (AColumn != RightTableCheck || ForViewOnly)
        return;
    QTableWidgetItem* check = GridRights->item(ARow, RightTableCheck);
    const QString state = check->data(Qt::UserRole).toString() == kYes ? kNo : kYes;
    check->setData(Qt::UserRole, state);
    check->setText(state == kYes ? QStringLiteral("Да") : QStringLiteral("Нет"));
    ExecRightCheck(NodeOfRow(ARow), true);
}

// Brings all selected rows to one state, the opposite of the topmost row's. For Y, N, Y the target
// is N: the middle row is there already and is skipped, the other two are switched. The rows are
// sorted first because the selection may list them in another order.
void TUserRightsFrm::GridRightsKeyDown()
{
    if (ForViewOnly)
        return;
    FirstCheckState.clear();
    QList<int> rows;
    for (const QModelIndex& i : GridRights->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    GridRights->setUpdatesEnabled(false);
    Tree->setUpdatesEnabled(false);
    for (int r : rows) {
        QTableWidgetItem* check = GridRights->item(r, RightTableCheck);
        const QString value = check->data(Qt::UserRole).toString();
        if (FirstCheckState.isEmpty())
            FirstCheckState = value == kYes ? kNo : kYes;
        if (value == FirstCheckState)
            continue;
        check->setData(Qt::UserRole, FirstCheckState);
        check->setText(FirstCheckState == kYes ? QStringLiteral("Да") : QStringLiteral("Нет"));
        ExecRightCheck(NodeOfRow(r), true);
    }
    Tree->setUpdatesEnabled(true);
    GridRights->setUpdatesEnabled(true);
}

// Returning true uses up Enter, so the table does not act on it as well.
bool TUserRightsFrm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == GridRights && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GridRightsKeyDown();
            return true;
        }
    }
    return TOrmelForm::eventFilter(AWatched, AEvent);
}

void TUserRightsFrm::N1Click()
{
    Tree->collapseAll();
}

void TUserRightsFrm::N3Click()
{
    // The action is checkable, so choosing the view that is already on would untick it. Setting
    // both marks by hand keeps one ticked.
    N3->setChecked(true);
    N4->setChecked(false);
    GridRights->setVisible(false);
    Tree->setVisible(true);
    N1->setVisible(true);
    Tree->setFocus();
}

void TUserRightsFrm::N4Click()
{
    N4->setChecked(true);
    N3->setChecked(false);
    Tree->setVisible(false);
    GridRights->setVisible(true);
    N1->setVisible(false);
    GridRights->setFocus();
}

void TUserRightsFrm::N7Click()
{
    const int r = GridRights->currentRow();
    // currentRow is -1 when the table has no current cell, and the clipboard is then left as it
    // is.
    if (r >= 0)
        QApplication::clipboard()->setText(GridRights->item(r, RightTableFullName)->text());
}

void TUserRightsFrm::RestoreGridDefault()
{
    GridRights->horizontalHeader()->restoreState(FTableDefault);
}

// The index column stays hidden because its numbers serve NodeOfRow and SetRightCheckInGrid, not
// the reader.
void TUserRightsFrm::ShowAllColumns()
{
    for (int c = 0; c < TableColumnCount; ++c)
        GridRights->setColumnHidden(c, c == RightTableIdx);
}

void TUserRightsFrm::HideAllColumns()
{
    for (int c = 0; c < TableColumnCount; ++c)
        GridRights->setColumnHidden(c, true);
}

bool TUserRightsFrm::GridRightsCustomDrawCell(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex)
{
    return services::DrawPlusCellAsIcon(APainter, AOption, AIndex);
}

// A missing or closed data set counts as unchanged, so a window whose Init found no data set
// closes without a question.
bool TUserRightsFrm::Modified() const
{
    return UserRightsCDS && UserRightsCDS->Active() && UserRightsCDS->ChangeCount() > 0;
}

// The restart notice needs both a successful save and a value other than Y in the constant.
void TUserRightsFrm::SaveBtnClick()
{
    if (ForViewOnly || !Modified())
        return;
    services::THourGlass hg;
    if (services::ApplyCDS(UserRightsCDS)
        && services::ReadConstValue(QStringLiteral("AdmSQL"), QStringLiteral("Y"), true) != QLatin1String("Y"))
        services::ShowWarning(QStringLiteral("Для применения изменений в правах необходимо перезапустить систему"));
}

void TUserRightsFrm::closeEvent(QCloseEvent* AEvent)
{
    if (!ForViewOnly && Modified()) {
        switch (services::AskButtons(QStringLiteral("Журнал содержит несохраненные изменения. \r\n\r\n Сохранить изменения?"),
            kWarning, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
        case 1:
            SaveBtnClick();
            // Changes that remain after the save mean that it did not go through, so the window
            // stays open and keeps them.
            if (Modified()) {
                AEvent->ignore();
                services::SetCurrentDirToExe();
                return;
            }
            break;
        // The data set was handed in through Init, so the edits are dropped explicitly instead of
        // being left in it after the window closes.
        case 2: UserRightsCDS->CancelUpdates(); break;
        default:
            AEvent->ignore();
            services::SetCurrentDirToExe();
            return;
        }
    }
    services::SetCurrentDirToExe();
    TOrmelForm::closeEvent(AEvent);
}

// Writes the number of roots, then for each node its columns, its child count and its children.
// One root with two leaves gives 1, root, 2, leaf, 0, leaf, 0. Only the Qt::UserRole values are
// written.
QByteArray TUserRightsFrm::SaveTree() const
{
    QByteArray r;
    QDataStream out(&r, QIODevice::WriteOnly);
    std::function<void(const QTreeWidgetItem*)> save = [&](const QTreeWidgetItem* ANode) {
        for (int c = 0; c < TreeColumnCount; ++c)
            out << ANode->data(c, Qt::UserRole);
        out << qint32(ANode->childCount());
        for (int i = 0; i < ANode->childCount(); ++i)
            save(ANode->child(i));
    };
    out << qint32(Tree->topLevelItemCount());
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        save(Tree->topLevelItem(i));
    return r;
}

// Reads in the exact order of SaveTree, as the stream has no marks by which to find its place
// again; a change to one has to be made in the other. Values go through SetValue, which restores
// the boxes and texts that were not saved.
void TUserRightsFrm::LoadTree(const QByteArray& AStream)
{
    Tree->clear();
    QDataStream in(AStream);
    std::function<void(QTreeWidgetItem*)> load = [&](QTreeWidgetItem* ANode) {
        for (int c = 0; c < TreeColumnCount; ++c) {
            QVariant v;
            in >> v;
            SetValue(ANode, c, v);
        }
        qint32 children = 0;
        in >> children;
        for (qint32 i = 0; i < children; ++i)
            load(new QTreeWidgetItem(ANode));
    };
    qint32 roots = 0;
    in >> roots;
    for (qint32 i = 0; i < roots; ++i)
        load(new QTreeWidgetItem(Tree));
}

} // namespace ormel::client::refbooks
