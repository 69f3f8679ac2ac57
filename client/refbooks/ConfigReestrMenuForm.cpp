/*
 * Edits the tree of register menus of one menu group and the links from its nodes to register
 * types. Three datasets owned by the client services supply the nodes, the links and the types; a
 * fourth, SpMenuReestrCDSCopy, repeats the links without a filter, so that they can be searched
 * while the visible list is filtered. LoadMenuGroup opens a group, and SelectionChanged then
 * refreshes the link list and the marks for the current node. Steps that change nodes or links
 * must keep the copy and the MenuIDList values in step, since the filter rests on them. Changes
 * stay local until SaveBtnClick.
 */
#include "client/refbooks/ConfigReestrMenuForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/EtalonSQLForm.h"
#include "client/refbooks/Guarded.h"
#include "client/refbooks/SpDataModule.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridDrag.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <set>

namespace ormel::client::refbooks {

using services::AcceptRowDrop;
using services::EnableRowDrag;
using services::HideFieldColumns;
using services::SelectedKeysInOrder;

ORMEL_REGISTER_WINDOW(TConfigReestrMenuFrm, &TConfigReestrMenuFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2, kConfirm = -6;
// The group that Init loads and shows in the combo box when the window opens.
constexpr int kFirstGroup = 101;
// In hexadecimal 8AFF8A; the painter of the type list splits it into red 138, green 255 and blue
// 138.
constexpr int kSelectedColour = 9109386; // light green, as the system keeps colours: red in the low byte

// Called before steps that move the cursor or add rows, so that what was typed is settled first. A
// refused post throws, and the step that follows does not happen.
void PostIfEditing(db::TDataSet& ADataSet)
{
    if (InEdit(&ADataSet))
        ADataSet.Post();
}

void SetInt(db::TDataSet& ADataSet, const char* AField, int AValue)
{
    ADataSet.FieldByName(QLatin1String(AField)).SetAsInteger(AValue);
}

// The dataset's filter lifted for the scope (controls off), the current row kept by ID; the filter
// comes back as it was.
class TFilterLifted {
public:
    // The ID is read in the initialiser list, before the filter goes off, because turning it off
    // may move the cursor. Without a row the ID is 0 and no row is looked for later.
    explicit TFilterLifted(db::TDataSet& ADataSet)
        : FDataSet(ADataSet)
        , FFilter(ADataSet.Filter())
        , FFiltered(ADataSet.Filtered())
        , FID(HasRow(&ADataSet) ? IntOf(&ADataSet, "ID") : 0)
    {
        FDataSet.DisableControls();
        FDataSet.SetFiltered(false);
    }
    ~TFilterLifted()
    {
        // Nothing may be thrown out of a destructor, and EnableControls has to run in any case to
        // balance the constructor. The row is located after the filter is back, so a row the
        // filter hides is not made current.
        try {
            FDataSet.SetFilter(FFilter);
            FDataSet.SetFiltered(FFiltered);
            if (FID != 0)
                FDataSet.Locate(QStringLiteral("ID"), Variant(int32_t(FID)));
        } catch (const std::exception&) {
        }
        FDataSet.EnableControls();
    }
    // A copy would restore the filter and enable the controls a second time.
    TFilterLifted(const TFilterLifted&) = delete;
    TFilterLifted& operator=(const TFilterLifted&) = delete;

private:
    db::TDataSet& FDataSet;
    QString FFilter;
    bool FFiltered;
    int FID;
};

// The query kind of a set of kinds: one is itself; property with land plots is all objects, a kind of
// contracts with its tax potential is the tax potential; anything else none.
int QueryKindOf(const std::set<int>& AKinds)
{
    // The set has already merged repeated kinds, so three links of kind 5 give 5.
    if (AKinds.size() == 1)
        return *AKinds.begin();
    if (AKinds == std::set<int> {2, 3})
        return 1;
    if (AKinds == std::set<int> {5, 6})
        return 6;
    if (AKinds == std::set<int> {8, 9})
        return 9;
    // An empty set and mixtures such as {2, 5} end here; 0 tells the caller that no single query
    // fits.
    return 0;
}

} // namespace

// Only builds and wires the window. The dataset pointers are set in Init, and the handlers below
// read them when they run, not when they are connected.
TConfigReestrMenuFrm::TConfigReestrMenuFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FMenuDS(std::make_unique<db::TDataSource>())
{
    using Self = TConfigReestrMenuFrm;
    setObjectName(QStringLiteral("ConfigReestrMenuFrm"));
    setWindowTitle(QStringLiteral("Настройка дерева реестров"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Конфигурация дерева реестров")), Custom(ORMEL_MEMBER(MenuGroupEdit)).WithStretch(1)}),
            Panel(TLayout::Horizontal,
                {
                    Group(QStringLiteral("Меню (дерево реестров)"), TLayout::Vertical,
                        {
                            Custom(ORMEL_MEMBER(ReestrMenuTL)).WithStretch(2),
                            Panel(TLayout::Horizontal,
                                {Button(ORMEL_MEMBER(cxButton6), QStringLiteral("Свернуть все")),
                                    Button(ORMEL_MEMBER(cxButton7), QStringLiteral("Развернуть все")), Stretch(),
                                    Button(ORMEL_MEMBER(cxButton1), QStringLiteral("▲")),
                                    Button(ORMEL_MEMBER(cxButton2), QStringLiteral("▼"))}),
                            Panel(TLayout::Form,
                                {
                                    Field(ORMEL_MEMBER(MenuNameEdit), "MenuName", QStringLiteral("Наименование")),
                                    Field(ORMEL_MEMBER(MenuNameHintEdit), "MenuNameHint", QStringLiteral("Подсказка")),
                                    Field(ORMEL_MEMBER(DescriptionEdit), "Description", QStringLiteral("Описание")),
                                    Field(ORMEL_MEMBER(CaptionSpisFrmEdit), "CaptionSpisFrm", QStringLiteral("Заголовок списка")),
                                    Field(ORMEL_MEMBER(FilterSQLEdit), "FilterSQL", QStringLiteral("SQL-условие")),
                                    Field(ORMEL_MEMBER(FilterStrEdit), "FilterStr", QStringLiteral("Краткое описание")),
                                    Field(ORMEL_MEMBER(FilterDescriptionEdit), "FilterDescription",
                                        QStringLiteral("Описание фильтра")),
                                    Field(ORMEL_MEMBER(MenuIDEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                                    Field(ORMEL_MEMBER(WorkNameEdit), "WorkName", QStringLiteral("Рабочее наименование")),
                                }),
                            Panel(TLayout::Vertical,
                                {
                                    Field(ORMEL_MEMBER(MenuIsGroupEdit), "IsGroup", QStringLiteral("Группа"))
                                        .WithHint(QStringLiteral("Ветка дерева является реестром - совокупность вложенных "
                                                                 "реестров (выделяется символом группы)")),
                                    Field(ORMEL_MEMBER(IsFolderEdit), "IsFolder", QStringLiteral("Папка"))
                                        .WithHint(
                                            QStringLiteral("Ветка дерева не является реестром (выделяется символом группы)")),
                                    Button(ORMEL_MEMBER(IsDelMenuItemEdit), QStringLiteral("Удален логически")),
                                    Field(ORMEL_MEMBER(ImmediateOpenEdit), "ImmediateOpen",
                                        QStringLiteral("Открывать реестр без отображения формы фильтра")),
                                    Field(ORMEL_MEMBER(InitMassOperEdit), "InitMassOper",
                                        QStringLiteral("Инициировать массовые операции (в случае наличия записей в реестре)")),
                                    Button(ORMEL_MEMBER(ShowWorkNameEdit), QStringLiteral("Отображать рабочее наименование")),
                                }),
                            Panel(TLayout::Horizontal,
                                {Button(ORMEL_MEMBER(AddMenuBtn), QStringLiteral("Добавить")),
                                    Button(ORMEL_MEMBER(cxButton3), QStringLiteral("в ...")),
                                    Button(ORMEL_MEMBER(DelMenuBtn), QStringLiteral("Удалить")), Stretch(),
                                    Button(ORMEL_MEMBER(EtalonSQLBtn), QStringLiteral("SQL-запрос реестра"))}),
                        })
                        .WithStretch(3),
                    Group(QStringLiteral("Реестры пункта меню"), TLayout::Vertical,
                        {Custom(ORMEL_MEMBER(SpMenuReestrGrid)).WithStretch(1),
                            Panel(TLayout::Horizontal,
                                {Button(ORMEL_MEMBER(cxButton4), QStringLiteral("▲")),
                                    Button(ORMEL_MEMBER(cxButton5), QStringLiteral("▼")), Stretch(),
                                    Button(ORMEL_MEMBER(DelReestrBtn), QStringLiteral("Удалить")),
                                    Button(ORMEL_MEMBER(ManageMaketBtn), QStringLiteral("Настроить макет"))})})
                        .WithStretch(2),
                    Group(QStringLiteral("Справочник реестров"), TLayout::Vertical,
                        {Custom(ORMEL_MEMBER(SpTypeGrid)).WithStretch(1)})
                        .WithStretch(2),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить"))}),
        });
    // The members named in the layout are null before this call, so all the wiring has to follow
    // it.
    Build(*this, layout, this, FMenuDS.get());
    SpMenuReestrView = SpMenuReestrGrid->ActiveView();
    SpTypeView = SpTypeGrid->ActiveView();
    SpMenuReestrView->setObjectName(QStringLiteral("SpMenuReestrView"));
    SpTypeView->setObjectName(QStringLiteral("SpTypeView"));
    for (ui::TOrmelGridDBTableView* v : {SpMenuReestrView, SpTypeView}) {
        services::SetupGridView(*v);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    // Several types can be dragged at once; the drop handlers then take them in the order of the
    // selection.
    SpTypeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ReestrMenuTL->setHeaderHidden(true);
    ReestrMenuTL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShowWorkNameEdit->hide();
    FilterSQLEdit->setMaximumHeight(80);
    ui::EditDBMemoOnDoubleClick(*FilterSQLEdit, QStringLiteral("SQL-условие"), true);

    EnableRowDrag(ReestrMenuTL);
    EnableRowDrag(SpTypeView);
    EnableRowDrag(SpMenuReestrView);
    AcceptRowDrop(
        ReestrMenuTL, [this](QAbstractItemView* ASource) { return ASource == ReestrMenuTL || ASource == SpTypeView; },
        [this](QAbstractItemView* ASource, const QPoint& APos) {
            Guarded([&] {
                // A drop on the empty part of the tree has no node under it and gives 0, which
                // stands for the top level.
                const QModelIndex at = ReestrMenuTL->indexAt(APos);
                const int target = at.isValid() ? ReestrMenuTL->TreeModel()->Key(at).AsInteger() : 0;
                if (ASource == SpTypeView) {
                    // Each type dropped asks for a new number and rebuilds the lists, so a large
                    // selection takes a while.
                    services::THourGlass wait;
                    DropTypesOnTree(SelectedKeysInOrder(*SpTypeView), target);
                } else
                    MoveNodeUnder(GetSelectedMenuID(), target);
            });
        });
    // Types dropped here are linked to the current node, so the drop is refused while no node is
    // selected.
    AcceptRowDrop(
        SpMenuReestrView, [this](QAbstractItemView* ASource) { return ASource == SpTypeView && GetSelectedMenuID() != 0; },
        [this](QAbstractItemView*, const QPoint&) {
            Guarded([this] {
                for (const int type : SelectedKeysInOrder(*SpTypeView))
                    AddMenuReestr(type);
            });
        });
    AcceptRowDrop(
        SpTypeView,
        [this](QAbstractItemView* ASource) {
            // Dragging a link back to the type list removes it. The list also shows links of nodes
            // further down, and those cannot be removed this way from here.
            return ASource == SpMenuReestrView && HasRow(SpMenuReestrCDS)
                && IntOf(SpMenuReestrCDS, "cfgSpMenu_ID") == GetSelectedMenuID();
        },
        [this](QAbstractItemView*, const QPoint&) { Guarded([this] { DeleteMenuReestr(); }); });

    // Connects a button to a step run through Guarded, because an exception must not leave a slot
    // called by Qt.
    auto click = [this](QPushButton* AButton, auto AStep) {
        connect(AButton, &QPushButton::clicked, this, [this, AStep] { Guarded([&] { AStep(); }); });
    };
    click(cxButton6, [this] { ReestrMenuTL->collapseAll(); });
    click(cxButton7, [this] { ReestrMenuTL->expandAll(); });
    click(cxButton1, [this] { MoveMenuItem(-1); });
    click(cxButton2, [this] { MoveMenuItem(1); });
    click(cxButton4, [this] { MoveMenuReestr(-1); });
    click(cxButton5, [this] { MoveMenuReestr(1); });
    click(DelReestrBtn, [this] { DeleteMenuReestr(); });
    click(ManageMaketBtn, [this] { ManageMaketBtnClick(); });
    click(AddMenuBtn, [this] { AppendMenuItem(GetSelectedMenuID(), false); });
    click(cxButton3, [this] { AppendMenuItem(GetSelectedMenuID(), true); });
    click(DelMenuBtn, [this] { DeleteMenuItem(); });
    click(EtalonSQLBtn, [this] { EtalonSQLBtnClick(); });
    click(SaveBtn, [this] { SaveBtnClick(); });
    click(CancelBtn, [this] { CancelBtnClick(); });
    // The box is not bound to a field, so it writes "Y" or "N" itself. It listens to clicked, not
    // toggled: ShowIsDel sets the box for each node, and with toggled that would write to the row
    // just selected.
    connect(IsDelMenuItemEdit, &QCheckBox::clicked, this, [this](bool AChecked) {
        Guarded([&] {
            if (!HasRow(SpMenuCDS))
                return;
            if (!InEdit(SpMenuCDS))
                SpMenuCDS->Edit();
            SpMenuCDS->FieldByName(QStringLiteral("IsDel")).SetAsString(AChecked ? QStringLiteral("Y") : QStringLiteral("N"));
            SpMenuCDS->Post();
            ReestrMenuTL->viewport()->update();
        });
    });
    // the check boxes post at once
    for (ui::TOrmelDBCheckBox* c : {MenuIsGroupEdit, IsFolderEdit, ImmediateOpenEdit, InitMassOperEdit})
        if (auto* inner = qobject_cast<QAbstractButton*>(c->InnerWidget()))
            connect(inner, &QAbstractButton::clicked, this, [this, c] {
                Guarded([&] {
                    // The value has to leave the editor and enter the dataset first, or the post
                    // would miss the click.
                    c->FinishEditing();
                    PostIfEditing(*SpMenuCDS);
                    ReestrMenuTL->viewport()->update();
                });
            });
    connect(ShowWorkNameEdit, &QCheckBox::toggled, this, [this] { ReestrMenuTL->viewport()->update(); });
    // The activated signal comes from the user's choice and not from SetKey, so setting the key in
    // code does not load a group again.
    connect(MenuGroupEdit, &QComboBox::activated, this, [this] {
        Guarded([this] {
            // When the user keeps the unsaved changes, LoadMenuGroup returns false with
            // MenuGroupID unchanged, and the box goes back to the group still on screen.
            const Variant key = MenuGroupEdit->Key();
            if (!key.IsEmptyOrNull() && key.AsInteger() != MenuGroupID && !LoadMenuGroup(key.AsInteger()))
                MenuGroupEdit->SetKey(Variant(int32_t(MenuGroupID)));
        });
    });
    // the tree: folders bold and underlined, groups bold, deleted nodes struck out; the work name on demand
    services::SetCustomDrawCell(*ReestrMenuTL, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // The tree's index is translated to a row of the source model, as the two are arranged
        // differently.
        const int row = ReestrMenuTL->TreeModel()->SourceRow(AIndex);
        const ui::TDataSetModel& m = *ReestrMenuTL->TreeModel()->Source();
        // Gives an empty value for an unknown column or row, so the drawing below never reads
        // outside the model.
        auto value = [&](const char* AField) {
            const int c = m.ColumnOfField(QLatin1String(AField));
            return c >= 0 && row >= 0 ? m.Value(row, c) : Variant();
        };
        const bool folder = !value("IsFolder").IsEmptyOrNull() && value("IsFolder").AsBoolean();
        const bool group = !value("IsGroup").IsEmptyOrNull() && value("IsGroup").AsBoolean();
        AOption.font.setBold(folder || group);
        AOption.font.setUnderline(folder);
        AOption.font.setStrikeOut(value("IsDel").AsString() == QLatin1String("Y"));
        const QString work = value("WorkName").IsEmptyOrNull() ? QString() : value("WorkName").AsString();
        if (ShowWorkNameEdit->isChecked() && !work.isEmpty())
            AOption.text += QStringLiteral("   [") + work + QLatin1Char(']');
    });
    // a type is bold when the configuration uses it, green when the chosen node shows it
    services::SetCustomDrawCell(*SpTypeView, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // The view is filtered and can be sorted, so its row number is not the row number in the
        // dataset.
        const int row = SpTypeView->DataController().SourceRow(AIndex);
        const int c = SpTypeView->Model().ColumnOfField(QStringLiteral("ID"));
        if (row < 0 || c < 0)
            return;
        const int id = SpTypeView->Model().Value(row, c).AsInteger();
        AOption.font.setBold(IsUsed(id));
        if (IsSelectedMenuUsed(id))
            AOption.backgroundBrush
                = QColor(kSelectedColour & 0xFF, (kSelectedColour >> 8) & 0xFF, (kSelectedColour >> 16) & 0xFF);
        const int del = SpTypeView->Model().ColumnOfField(QStringLiteral("IsDel"));
        AOption.font.setStrikeOut(del >= 0 && SpTypeView->Model().Value(row, del).AsString() == QLatin1String("Y"));
    });
    // a node's own links bold, those shown for its descendants regular
    services::SetCustomDrawCell(*SpMenuReestrView, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // Here too the view row is translated first, so the bold face follows the link and not its
        // place on screen.
        const int row = SpMenuReestrView->DataController().SourceRow(AIndex);
        const int c = SpMenuReestrView->Model().ColumnOfField(QStringLiteral("cfgSpMenu_ID"));
        if (row >= 0 && c >= 0)
            AOption.font.setBold(SpMenuReestrView->Model().Value(row, c).AsInteger() == GetSelectedMenuID());
    });
    resize(1400, 860);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TConfigReestrMenuFrm::~TConfigReestrMenuFrm()
{
    // The datasets outlive the window. The source is detached before they are touched, so that its
    // handler is not called during destruction, and the filter is removed so that the next user of
    // the links does not see those of one node only.
    FMenuDS->SetDataSet(nullptr);
    if (SpMenuReestrCDS) {
        SpMenuReestrCDS->SetFiltered(false);
        SpMenuReestrCDS->SetFilter(QString());
    }
}

// Returns false only when the first group is not loaded, which happens when the user refuses to
// drop changes still held by the shared datasets.
bool TConfigReestrMenuFrm::Init()
{
    services::TClientServices& s = services::Services();
    DisableSpMenuReestrCDSFilter = false;
    SpMenuCDS = &s.DataSets().ClientDataSet(QStringLiteral("SpMenuCDS"));
    SpMenuReestrCDS = &s.DataSets().ClientDataSet(QStringLiteral("SpMenuReestrCDS"));
    cfgSpTypeCDS = &s.DataSets().ClientDataSet(QStringLiteral("cfgSpTypeCDS"));
    for (const char* name : {"SpQueryNameCDS", "SpTableNameCDS"})
        services::OpenDataSetIfClosed(&s.DataSets().DataSet(QLatin1String(name)));
    services::RefreshDataSet(cfgSpTypeCDS, false, 0, false);
    // Without the reference-book module the combo box has no list, but the first group can still
    // be loaded.
    db::TDataSet* groups = SPDM() ? &SPDM()->DataSet(QStringLiteral("SpMenuGroupCDS")) : nullptr;
    if (groups) {
        services::OpenDataSetIfClosed(groups);
        MenuGroupEdit->SetList(groups, QStringLiteral("ID"), QStringLiteral("Name"));
    }
    // Three fields are enough for the copy: the link's own ID to find it again, the node to know
    // which nodes have links, and the type to know which types are in use.
    SpMenuReestrCDSCopy = std::make_unique<db::TMemDataSet>();
    for (const char* name : {"ID", "cfgSpMenu_ID", "cfgSpType_ID"})
        SpMenuReestrCDSCopy->FieldDefs().Add(QLatin1String(name), TFieldType::ftInteger);
    SpMenuReestrCDSCopy->CreateDataSet();
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Справочник реестров (настройка дерева)"),
                      .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование"), 40},
                          {"QueryName", QStringLiteral("Запрос"), 20}, {"TableName", QStringLiteral("Таблица"), 12},
                          {"IsDel", QString()}, {"DisableMenu", QString()}}},
        *SpTypeView, *cfgSpTypeCDS);
    HideFieldColumns(*SpTypeView, {QStringLiteral("IsDel"), QStringLiteral("DisableMenu")});
    // the types of a query kind kept out of the menus never show
    const int disable = SpTypeView->Model().ColumnOfField(QStringLiteral("DisableMenu"));
    // A null DisableMenu shows the type, and so does a missing column, for which the index is
    // negative. The index is captured here, so the filter relies on the columns staying as they
    // were just declared.
    SpTypeView->DataController().SetRowFilter([this, disable](int ARow) {
        const Variant v = disable >= 0 ? SpTypeView->Model().Value(ARow, disable) : Variant();
        return v.IsEmptyOrNull() || !v.AsBoolean();
    });
    // The combo box takes its key only after the group has loaded.
    if (!LoadMenuGroup(kFirstGroup))
        return false;
    MenuGroupEdit->SetKey(Variant(int32_t(kFirstGroup)));
    return true;
}

// Returns false, with the old group intact, when the user chooses to keep the unsaved changes.
// Otherwise both datasets are read again for the new group.
bool TConfigReestrMenuFrm::LoadMenuGroup(int AGroupID)
{
    if (!ConfirmDropChanges())
        return false;
    MenuGroupID = AGroupID;
    // Both flags hold back SelectionChanged and the filter while the datasets are closed and half
    // filled; the catch below clears them, or the link list would stop following the tree after a
    // failed load.
    DisableSpMenuReestrCDSFilter = true;
    FLoading = true;
    try {
        // The editors and the tree let go of the dataset before it is closed.
        FMenuDS->SetDataSet(nullptr);
        ReestrMenuTL->SetDataSet(nullptr, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
        for (db::TClientDataSet* ds : {SpMenuCDS, SpMenuReestrCDS}) {
            // The datasets are closed first so that the new parameter takes effect on opening. The
            // filter left by the last node is removed as well, or links of the new group would be
            // hidden.
            ds->Close();
            ds->SetFiltered(false);
            ds->SetFilter(QString());
            ds->Params().ParamByName(QStringLiteral("MENUGROUPID")).SetValue(Variant(int32_t(AGroupID)));
            ds->Open();
        }
        // the tree shows the siblings by their order
        SpMenuCDS->SetIndexFieldNames(QStringLiteral("OrderBy"));
        SpMenuReestrCDS->SetIndexFieldNames(QStringLiteral("OrderByForAdd"));
        // the nodes' parents are read from the tree's rows
        ReestrMenuTL->SetDataSet(SpMenuCDS, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
        // The copy must be filled before the ID lists are calculated: GetMenuIDList learns from it
        // which nodes have links of their own.
        CopyMenuReestr();
        CalcAllMenuIDLists();
    } catch (...) {
        DisableSpMenuReestrCDSFilter = false;
        FLoading = false;
        throw;
    }
    DisableSpMenuReestrCDSFilter = false;
    // The tree shows MenuName only; the other fields stay in the model because ParentOf, Children
    // and the painter read them.
    for (int c = 0; c < ReestrMenuTL->model()->columnCount(); ++c)
        ReestrMenuTL->setColumnHidden(c,
            ReestrMenuTL->TreeModel()->Source()->Field(c)
                && ReestrMenuTL->TreeModel()->Source()->Field(c)->FieldName().compare(
                       QLatin1String("MenuName"), Qt::CaseInsensitive)
                    != 0);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Реестры пункта меню"),
                      .Columns = {{"cfgSpType_ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование"), 40},
                          {"OrderByForAdd", QStringLiteral("Приоритет при добавлении"), 8},
                          {"cfgSpQueryName_ID", QStringLiteral("Запрос"), 6}, {"cfgSpTableName_ID", QStringLiteral("Таблица"), 6},
                          {"cfgSpMenu_ID", QString()}}},
        *SpMenuReestrView, *SpMenuReestrCDS);
    HideFieldColumns(*SpMenuReestrView, {QStringLiteral("cfgSpMenu_ID")});
    // The editors are connected last, when rows, order and ID lists are complete.
    FMenuDS->SetDataSet(SpMenuCDS);
    FMenuDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            SelectionChanged();
    };
    FLoading = false;
    SpMenuCDS->First();
    ReestrMenuTL->expandAll();
    // Called directly as well, since First reports nothing useful when the cursor already stands
    // on the first row.
    SelectionChanged();
    return true;
}

// Brings the right-hand lists in line with the current node. The order matters: MarkUsedReestrs
// reads the links that FilterMenuReestr has just let through.
void TConfigReestrMenuFrm::SelectionChanged()
{
    if (FLoading || FInSelection)
        return;
    // The steps below touch datasets and widgets that can lead back here, so a nested call returns
    // at once. The flag is cleared on an exception too, or later selections would be ignored.
    FInSelection = true;
    try {
        FilterMenuReestr();
        MarkUsedReestrs();
        ShowIsDel();
    } catch (...) {
        FInSelection = false;
        throw;
    }
    FInSelection = false;
}

// The deletion box and the delete button need a row. Setting the check mark in code does not emit
// clicked, so nothing is written back.
void TConfigReestrMenuFrm::ShowIsDel()
{
    const bool rows = HasRow(SpMenuCDS);
    IsDelMenuItemEdit->setEnabled(rows);
    IsDelMenuItemEdit->setChecked(rows && SpMenuCDS->FieldByName(QStringLiteral("IsDel")).AsString() == QLatin1String("Y"));
    DelMenuBtn->setEnabled(rows);
}

// Returns 0 when there is no row; the other methods take 0 as "no node".
int TConfigReestrMenuFrm::GetSelectedMenuID() const
{
    return HasRow(SpMenuCDS) ? IntOf(SpMenuCDS, "ID") : 0;
}

// Returns 0 for a top-level node and also for a node that is not in the tree, so a loop up the
// ancestors ends in both cases.
int TConfigReestrMenuFrm::ParentOf(int ANode) const
{
    // read from the tree's rows (a configuration has few nodes): the dataset's cursor stays for the tree
    const ui::TDataSetModel* m = ReestrMenuTL->TreeModel() ? ReestrMenuTL->TreeModel()->Source() : nullptr;
    if (m) {
        const int id = m->ColumnOfField(QStringLiteral("ID")), parent = m->ColumnOfField(QStringLiteral("Parent_ID"));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->Value(r, id).AsInteger() == ANode) {
                const Variant p = m->Value(r, parent);
                return p.IsEmptyOrNull() ? 0 : p.AsInteger();
            }
    }
    return 0;
}

// The direct children in display order; a parent of 0 gives the top-level nodes. A null order
// counts as 0 and equal orders keep the order of the rows: (2, 10), (1, 11), (2, 12) gives 11, 10,
// 12.
std::vector<int> TConfigReestrMenuFrm::Children(int AParent) const
{
    std::vector<std::pair<int, int>> rows; // (OrderBy, ID)
    const ui::TDataSetModel* m = ReestrMenuTL->TreeModel() ? ReestrMenuTL->TreeModel()->Source() : nullptr;
    if (!m)
        return {};
    const int id = m->ColumnOfField(QStringLiteral("ID")), parent = m->ColumnOfField(QStringLiteral("Parent_ID")),
              order = m->ColumnOfField(QStringLiteral("OrderBy"));
    for (int r = 0; r < m->rowCount(); ++r) {
        const Variant p = m->Value(r, parent);
        if ((p.IsEmptyOrNull() ? 0 : p.AsInteger()) == AParent)
            rows.emplace_back(
                m->Value(r, order).IsEmptyOrNull() ? 0 : m->Value(r, order).AsInteger(), m->Value(r, id).AsInteger());
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    std::vector<int> ids;
    for (const auto& r : rows)
        ids.push_back(r.second);
    return ids;
}

void TConfigReestrMenuFrm::CopyMenuReestr()
{
    // Emptied first, so that a repeated call does not double the links.
    SpMenuReestrCDSCopy->EmptyDataSet();
    // With the filter on, only the links of the current node would be copied.
    TFilterLifted lifted(*SpMenuReestrCDS);
    for (SpMenuReestrCDS->First(); !SpMenuReestrCDS->Eof(); SpMenuReestrCDS->Next()) {
        SpMenuReestrCDSCopy->Append();
        for (const char* name : {"ID", "cfgSpMenu_ID", "cfgSpType_ID"})
            SetInt(*SpMenuReestrCDSCopy, name, IntOf(SpMenuReestrCDS, name));
        SpMenuReestrCDSCopy->Post();
    }
}

// Lists the nodes under which a link of ANode is shown: the node itself, then its ancestors up to
// the first one that has links of its own. With 7 under 4 under 2 and links on 7 only, the result
// is ",7,4,2,"; once 4 gets a link it is ",7,". Node 0 gives an empty list.
QString TConfigReestrMenuFrm::GetMenuIDList(int ANode) const
{
    if (ANode == 0)
        return {};
    std::set<int> withLinks;
    for (SpMenuReestrCDSCopy->First(); !SpMenuReestrCDSCopy->Eof(); SpMenuReestrCDSCopy->Next())
        withLinks.insert(IntOf(SpMenuReestrCDSCopy.get(), "cfgSpMenu_ID"));
    // Commas at both ends let the filter look for ",7," without also matching 17 or 71.
    QString list = QLatin1Char(',') + QString::number(ANode) + QLatin1Char(',');
    // The visited nodes are remembered so that parents pointing at each other in a circle cannot
    // keep the loop running.
    std::set<int> seen {ANode};
    for (int a = ParentOf(ANode); a != 0 && !withLinks.count(a) && seen.insert(a).second; a = ParentOf(a))
        list += QString::number(a) + QLatin1Char(',');
    return list;
}

// Works on the current link row; the caller moves the cursor.
void TConfigReestrMenuFrm::CalcMenuIDList()
{
    const bool log = SpMenuReestrCDS->LogChanges();
    // MenuIDList is derived here and is not an edit of the user. Logged, it would raise
    // ChangeCount, and HasMenuChanges would report unsaved changes right after loading. The
    // previous setting is restored on an exception too.
    SpMenuReestrCDS->SetLogChanges(false);
    try {
        const QString list = GetMenuIDList(IntOf(SpMenuReestrCDS, "cfgSpMenu_ID"));
        // Rows whose list is already right are not edited.
        if (SpMenuReestrCDS->FieldByName(QStringLiteral("MenuIDList")).AsString() != list) {
            SpMenuReestrCDS->Edit();
            SpMenuReestrCDS->FieldByName(QStringLiteral("MenuIDList")).SetAsString(list);
            SpMenuReestrCDS->Post();
        }
    } catch (...) {
        SpMenuReestrCDS->SetLogChanges(log);
        throw;
    }
    SpMenuReestrCDS->SetLogChanges(log);
}

void TConfigReestrMenuFrm::CalcAllMenuIDLists()
{
    // MenuIDList is what the filter tests, so changing it with the filter on could drop the row
    // from view in the middle of the loop. Links of other nodes would be passed over as well.
    TFilterLifted lifted(*SpMenuReestrCDS);
    for (SpMenuReestrCDS->First(); !SpMenuReestrCDS->Eof(); SpMenuReestrCDS->Next())
        CalcMenuIDList();
}

void TConfigReestrMenuFrm::FilterMenuReestr()
{
    if (DisableSpMenuReestrCDSFilter)
        return;
    // The filter is switched off, replaced and switched on again. For node 4 the pattern '%,4,%'
    // matches ",7,4,2," but not ",14,". With no node it looks for ",0,", which no list contains.
    SpMenuReestrCDS->SetFiltered(false);
    SpMenuReestrCDS->SetFilter(
        QStringLiteral("MenuIDList like '%,") + QString::number(GetSelectedMenuID()) + QStringLiteral(",%'"));
    SpMenuReestrCDS->SetFiltered(true);
    SpMenuReestrView->viewport()->update();
}

// Collects the types for the two marks of the type list: FUsed from the copy, for the whole loaded
// group, and FSelectedUsed from the filtered links, for the current node. It therefore has to run
// after the filter is set and the copy is up to date.
void TConfigReestrMenuFrm::MarkUsedReestrs()
{
    FUsed.clear();
    FSelectedUsed.clear();
    for (SpMenuReestrCDSCopy->First(); !SpMenuReestrCDSCopy->Eof(); SpMenuReestrCDSCopy->Next())
        FUsed.push_back(IntOf(SpMenuReestrCDSCopy.get(), "cfgSpType_ID"));
    if (SpMenuReestrCDS->Active()) {
        // The loop moves the cursor of the visible list, so the current link is remembered and
        // found again, with the controls off to avoid flicker.
        const int current = HasRow(SpMenuReestrCDS) ? IntOf(SpMenuReestrCDS, "ID") : 0;
        SpMenuReestrCDS->DisableControls();
        for (SpMenuReestrCDS->First(); !SpMenuReestrCDS->Eof(); SpMenuReestrCDS->Next())
            FSelectedUsed.push_back(IntOf(SpMenuReestrCDS, "cfgSpType_ID"));
        if (current)
            SpMenuReestrCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
        else
            SpMenuReestrCDS->First();
        SpMenuReestrCDS->EnableControls();
    }
    SpTypeView->viewport()->update();
}

// FUsed may hold a type several times, once per link; only its presence matters.
bool TConfigReestrMenuFrm::IsUsed(int ATypeID) const
{
    return std::find(FUsed.begin(), FUsed.end(), ATypeID) != FUsed.end();
}

bool TConfigReestrMenuFrm::IsSelectedMenuUsed(int ATypeID) const
{
    return std::find(FSelectedUsed.begin(), FSelectedUsed.end(), ATypeID) != FSelectedUsed.end();
}

// Adds a node beside ANode, or under it when AAsChild is set, and returns its ID, or 0 when
// nothing was added. Main_ID is the top-level ancestor: if 7 lies under 4, whose Main_ID is 2, a
// node beside 7 gets parent 4 and main 2, and one under 7 gets parent 7 and main 2. A top-level
// node is its own main.
int TConfigReestrMenuFrm::AppendMenuItem(int ANode, bool AAsChild, int ATypeID)
{
    if (AAsChild && ANode == 0) {
        services::ShowInfo(QStringLiteral("Выберите пункт меню, в который необходимо добавить дочерний пункт!"));
        return 0;
    }
    // Whatever is being typed in the current node is posted before the cursor leaves it.
    PostIfEditing(*SpMenuCDS);
    const int32_t id = services::GetGenValue(QStringLiteral("SpMenu"), true);
    if (id == 0)
        return 0;
    int mainID = id, parent = 0, order = 0;
    if (ANode != 0) {
        int targetMain = 0;
        {
            // The block ends before Append on purpose: the destructor moves the cursor back, which
            // must not happen with the new row in edit.
            TFilterLifted keep(*SpMenuCDS);
            if (SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ANode))))
                targetMain = IntOf(SpMenuCDS, "Main_ID");
        }
        const int targetParent = ParentOf(ANode);
        if (AAsChild) {
            mainID = targetMain;
            parent = ANode;
        } else {
            mainID = targetParent != 0 ? targetMain : id;
            parent = targetParent;
        }
    }
    // The new node goes last: with three children it gets 4. The count is taken before Append,
    // while the new row is not yet among them.
    order = int(Children(parent).size()) + 1;
    SpMenuCDS->Append();
    SetInt(*SpMenuCDS, "ID", id);
    SetInt(*SpMenuCDS, "cfgSpMenuGroup_ID", MenuGroupID);
    SetInt(*SpMenuCDS, "Main_ID", mainID);
    // A top-level node leaves Parent_ID null; ParentOf and Children read that as 0.
    if (parent != 0)
        SetInt(*SpMenuCDS, "Parent_ID", parent);
    SpMenuCDS->FieldByName(QStringLiteral("IsGroup")).SetAsBoolean(parent == 0);
    SpMenuCDS->FieldByName(QStringLiteral("IsFolder")).SetAsBoolean(false);
    SpMenuCDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("N"));
    SpMenuCDS->FieldByName(QStringLiteral("ImmediateOpen")).SetAsBoolean(false);
    SpMenuCDS->FieldByName(QStringLiteral("InitMassOper")).SetAsBoolean(false);
    SetInt(*SpMenuCDS, "OrderBy", order);
    // A type gives its name to the four captions, cut to the size of each field. If the type is
    // not found, the node is still added, under the default name.
    if (ATypeID != 0 && cfgSpTypeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ATypeID)))) {
        const QString name = cfgSpTypeCDS->FieldByName(QStringLiteral("Name")).AsString();
        for (const char* f : {"MenuName", "MenuNameHint", "Description", "CaptionSpisFrm"})
            SpMenuCDS->FieldByName(QLatin1String(f)).SetAsString(name.left(SpMenuCDS->FieldByName(QLatin1String(f)).Size()));
    } else
        SpMenuCDS->FieldByName(QStringLiteral("MenuName")).SetAsString(QStringLiteral("Новый пункт"));
    SpMenuCDS->Post();
    // AddMenuReestr links the type to the current node, so the new one has to be current before it
    // is called.
    SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)));
    // AddMenuReestr renews the filter and the marks itself; without a type SelectionChanged does
    // it.
    if (ATypeID != 0)
        AddMenuReestr(ATypeID);
    else
        SelectionChanged();
    ReestrMenuTL->expandAll();
    ui::FocusEditSelectAll(MenuNameEdit);
    return id;
}

// Links a type to the current node. Nothing happens when there is no node, when the node itself
// already has the type, when the type is unknown or when no number is given out.
void TConfigReestrMenuFrm::AddMenuReestr(int ATypeID)
{
    const int node = GetSelectedMenuID();
    if (node == 0)
        return;
    PostIfEditing(*SpMenuCDS);
    int shown = 0;
    // The filtered list also holds links of nodes below. Those do not stop the type from being
    // linked here, but they count towards the position: after three shown links the new one gets
    // 4.
    for (SpMenuReestrCDS->First(); !SpMenuReestrCDS->Eof(); SpMenuReestrCDS->Next()) {
        if (IntOf(SpMenuReestrCDS, "cfgSpType_ID") == ATypeID && IntOf(SpMenuReestrCDS, "cfgSpMenu_ID") == node)
            return; // linked to the node itself already
        ++shown;
    }
    // Besides checking the type, this makes its row current; the name, query and table are copied
    // from it below.
    if (!cfgSpTypeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ATypeID))))
        return;
    const int32_t id = services::GetGenValue(QStringLiteral("SpMenuReestr"), true);
    if (id == 0)
        return;
    SpMenuReestrCDS->Append();
    SetInt(*SpMenuReestrCDS, "ID", id);
    SetInt(*SpMenuReestrCDS, "cfgSpMenu_ID", node);
    SetInt(*SpMenuReestrCDS, "cfgSpType_ID", ATypeID);
    SpMenuReestrCDS->FieldByName(QStringLiteral("Name")).SetValue(cfgSpTypeCDS->FieldByName(QStringLiteral("Name")).Value());
    SpMenuReestrCDS->FieldByName(QStringLiteral("cfgSpQueryName_ID"))
        .SetValue(cfgSpTypeCDS->FieldByName(QStringLiteral("cfgSpQueryName_ID")).Value());
    SpMenuReestrCDS->FieldByName(QStringLiteral("cfgSpTableName_ID"))
        .SetValue(cfgSpTypeCDS->FieldByName(QStringLiteral("cfgSpTableName_ID")).Value());
    SetInt(*SpMenuReestrCDS, "OrderByForAdd", shown + 1);
    // The node's own entry is enough for the new row to pass the filter once posted; its ancestors
    // are added by CalcAllMenuIDLists.
    SpMenuReestrCDS->FieldByName(QStringLiteral("MenuIDList"))
        .SetAsString(QLatin1Char(',') + QString::number(node) + QLatin1Char(','));
    SpMenuReestrCDS->Post();
    // The copy gets the link before the lists are recalculated. If it is the first link of this
    // node, links from below must now stop here and no longer reach the nodes above.
    SpMenuReestrCDSCopy->Append();
    SetInt(*SpMenuReestrCDSCopy, "ID", id);
    SetInt(*SpMenuReestrCDSCopy, "cfgSpMenu_ID", node);
    SetInt(*SpMenuReestrCDSCopy, "cfgSpType_ID", ATypeID);
    SpMenuReestrCDSCopy->Post();
    CalcAllMenuIDLists();
    FilterMenuReestr();
    MarkUsedReestrs();
    // Renewing the lists moves the cursor, so the new link is made current at the end.
    SpMenuReestrCDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)));
}

// Removes the current link from the dataset and from the copy, then renews what depends on them.
// When a node loses its last link, links of its descendants may again show under the nodes above
// it.
void TConfigReestrMenuFrm::DeleteMenuReestr()
{
    if (!HasRow(SpMenuReestrCDS))
        return;
    // Read before Delete, after which the cursor stands on another row.
    const int id = IntOf(SpMenuReestrCDS, "ID");
    SpMenuReestrCDS->Delete();
    if (SpMenuReestrCDSCopy->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
        SpMenuReestrCDSCopy->Delete();
    CalcAllMenuIDLists();
    FilterMenuReestr();
    MarkUsedReestrs();
}

// Removes a node without children, and its links with it. Children are refused because they would
// be left with a parent that no longer exists.
void TConfigReestrMenuFrm::DeleteMenuItem()
{
    const int node = GetSelectedMenuID();
    if (node == 0)
        return;
    if (!Children(node).empty()) {
        services::ShowInfo(QStringLiteral("Запрещено удаление вершины при наличии вложенных элементов!\r\n\r\nУдаление должно "
                                          "производиться снизу вверх."));
        return;
    }
    // A node without children shows just its own links, so the question appears when links would
    // be lost with it; an empty node goes without asking.
    if (HasRow(SpMenuReestrCDS)
        && services::AskButtons(QStringLiteral("Вы действительно хотите удалить элемент меню?"), kConfirm,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
        return;
    {
        // The links are removed before their node, with the filter off so that none is missed.
        TFilterLifted lifted(*SpMenuReestrCDS);
        SpMenuReestrCDS->First();
        while (!SpMenuReestrCDS->Eof()) {
            if (IntOf(SpMenuReestrCDS, "cfgSpMenu_ID") != node) {
                SpMenuReestrCDS->Next();
                continue;
            }
            const int id = IntOf(SpMenuReestrCDS, "ID");
            // Delete already brings the next row under the cursor; calling Next here as well would
            // skip one.
            SpMenuReestrCDS->Delete();
            if (SpMenuReestrCDSCopy->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
                SpMenuReestrCDSCopy->Delete();
        }
    }
    // The node is about to go, so an edit in progress is dropped and not posted.
    if (InEdit(SpMenuCDS))
        SpMenuCDS->Cancel();
    if (SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(node))))
        SpMenuCDS->Delete();
    CalcAllMenuIDLists();
    SelectionChanged();
}

// Moves the node by one place among its siblings, -1 up and 1 down. For 11, 12, 13 and node 12
// moved up, i is 1 and j is 0, which gives 12, 11, 13. At either end nothing changes.
void TConfigReestrMenuFrm::MoveMenuItem(int ADirection)
{
    const int node = GetSelectedMenuID();
    if (node == 0)
        return;
    PostIfEditing(*SpMenuCDS);
    std::vector<int> siblings = Children(ParentOf(node));
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    const qsizetype i = at - siblings.begin(), j = i + ADirection;
    if (at == siblings.end() || j < 0 || j >= qsizetype(siblings.size()))
        return;
    std::swap(siblings[i], siblings[j]);
    // Locate runs through the siblings and would otherwise refilter the links for each of them.
    DisableSpMenuReestrCDSFilter = true;
    FLoading = true;
    SpMenuCDS->DisableControls();
    try {
        // All siblings are numbered from 1, which also closes gaps and separates equal orders. A
        // row that already has its number is not edited, so it adds nothing to the change log.
        for (qsizetype n = 0; n < qsizetype(siblings.size()); ++n)
            if (SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(siblings[n]))) && IntOf(SpMenuCDS, "OrderBy") != n + 1) {
                SpMenuCDS->Edit();
                SetInt(*SpMenuCDS, "OrderBy", int(n + 1));
                SpMenuCDS->Post();
            }
        SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(node)));
    } catch (...) {
        SpMenuCDS->EnableControls();
        DisableSpMenuReestrCDSFilter = false;
        FLoading = false;
        throw;
    }
    SpMenuCDS->EnableControls();
    DisableSpMenuReestrCDSFilter = false;
    FLoading = false;
    ReestrMenuTL->expandAll();
    SelectionChanged();
}

// Moves the current link by one place among those shown and numbers these from 1. Links the filter
// hides keep their order.
void TConfigReestrMenuFrm::MoveMenuReestr(int ADirection)
{
    if (!HasRow(SpMenuReestrCDS))
        return;
    const int current = IntOf(SpMenuReestrCDS, "ID");
    // The rows are collected before any is changed: the dataset is sorted by OrderByForAdd, so
    // posting a new value during the walk would shift the rows under the cursor.
    std::vector<std::pair<int, int>> rows; // (OrderByForAdd, ID), as shown
    SpMenuReestrCDS->DisableControls();
    for (SpMenuReestrCDS->First(); !SpMenuReestrCDS->Eof(); SpMenuReestrCDS->Next())
        rows.emplace_back(IntOf(SpMenuReestrCDS, "OrderByForAdd"), IntOf(SpMenuReestrCDS, "ID"));
    std::stable_sort(rows.begin(), rows.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == current; });
    const qsizetype i = at - rows.begin(), j = i + ADirection;
    if (at != rows.end() && j >= 0 && j < qsizetype(rows.size())) {
        std::swap(rows[i], rows[j]);
        // Rows are found by ID because each post can move them within the index.
        for (qsizetype n = 0; n < qsizetype(rows.size()); ++n)
            if (SpMenuReestrCDS->Locate(QStringLiteral("ID"), Variant(int32_t(rows[n].second)))
                && IntOf(SpMenuReestrCDS, "OrderByForAdd") != n + 1) {
                SpMenuReestrCDS->Edit();
                SetInt(*SpMenuReestrCDS, "OrderByForAdd", int(n + 1));
                SpMenuReestrCDS->Post();
            }
    }
    SpMenuReestrCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    SpMenuReestrCDS->EnableControls();
}

// Creates a node for each type, in the order given. With no target each becomes a top-level node.
// The target is passed on explicitly, since AppendMenuItem makes the node it adds the current one.
void TConfigReestrMenuFrm::DropTypesOnTree(const std::vector<int>& ATypes, int ANode)
{
    bool first = true;
    for (const int type : ATypes) {
        if (ANode == 0)
            AppendMenuItem(0, false, type);
        else if (first)
            AppendMenuItem(ANode, true, type);
        else
            AppendMenuItem(ANode, false, type);
        first = false;
    }
}

// Puts the node with its whole branch last under ATarget, or at the top level for 0. Returns false
// when there is nothing to move or the move is not allowed.
bool TConfigReestrMenuFrm::MoveNodeUnder(int ANode, int ATarget)
{
    if (ANode == 0 || ANode == ATarget)
        return false;
    // a node never goes into its own branch: the tree would lose it
    for (int a = ATarget; a != 0; a = ParentOf(a))
        if (a == ANode)
            return false;
    PostIfEditing(*SpMenuCDS);
    // At the top level the node becomes its own main; under a target it takes over the target's
    // main.
    int mainID = ANode;
    if (ATarget != 0) {
        TFilterLifted keep(*SpMenuCDS);
        if (SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ATarget))))
            mainID = IntOf(SpMenuCDS, "Main_ID");
    }
    // If the node is already one of three children of the target, they are counted with it and it
    // gets 4: still last, with a gap that the next MoveMenuItem closes.
    const int order = int(Children(ATarget).size()) + 1;
    // the branch under the node takes its new top-level ancestor too
    std::vector<int> branch {ANode};
    // The list grows while it is read, so it is walked by index: iterators would not survive
    // push_back. Parents come before their children.
    for (size_t i = 0; i < branch.size(); ++i)
        for (const int c : Children(branch[i]))
            branch.push_back(c);
    // The branch is located row by row; without the flag each step would be taken as a new
    // selection.
    FLoading = true;
    SpMenuCDS->DisableControls();
    try {
        for (const int n : branch)
            if (SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(n)))) {
                SpMenuCDS->Edit();
                SetInt(*SpMenuCDS, "Main_ID", mainID);
                if (n == ANode) {
                    // The top level is stored as null, not as 0, the same way AppendMenuItem
                    // leaves it. Nodes further down keep their parent and order and change only
                    // Main_ID.
                    if (ATarget == 0)
                        SpMenuCDS->FieldByName(QStringLiteral("Parent_ID")).Clear();
                    else
                        SetInt(*SpMenuCDS, "Parent_ID", ATarget);
                    SetInt(*SpMenuCDS, "OrderBy", order);
                }
                SpMenuCDS->Post();
            }
        SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ANode)));
    } catch (...) {
        SpMenuCDS->EnableControls();
        FLoading = false;
        throw;
    }
    SpMenuCDS->EnableControls();
    FLoading = false;
    // The ancestors of the branch are different now, so the lists of its links have to be built
    // again before the filter is applied.
    CalcAllMenuIDLists();
    ReestrMenuTL->expandAll();
    SelectionChanged();
    return true;
}

// Gathers the query kinds of the links shown for the node, those of its descendants included, and
// reduces them to one. With kinds 2 and 3 the answer is 1; with no links it is 0. The current link
// is restored afterwards.
int TConfigReestrMenuFrm::GetMenuQueryNameID() const
{
    std::set<int> kinds;
    if (!SpMenuReestrCDS->Active())
        return 0;
    const int current = HasRow(SpMenuReestrCDS) ? IntOf(SpMenuReestrCDS, "ID") : 0;
    SpMenuReestrCDS->DisableControls();
    for (SpMenuReestrCDS->First(); !SpMenuReestrCDS->Eof(); SpMenuReestrCDS->Next())
        kinds.insert(IntOf(SpMenuReestrCDS, "cfgSpQueryName_ID"));
    if (current)
        SpMenuReestrCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    SpMenuReestrCDS->EnableControls();
    return QueryKindOf(kinds);
}

void TConfigReestrMenuFrm::EtalonSQLBtnClick()
{
    const int kind = GetMenuQueryNameID();
    // No single query fits the node's links, so there is nothing to show.
    if (kind == 0)
        return;
    TEtalonSQLFrm frm(this);
    frm.ShowSysQuery(kind, QStringLiteral("SQL-запрос реестра"));
}

void TConfigReestrMenuFrm::ManageMaketBtnClick()
{
    if (!HasRow(SpMenuReestrCDS))
        return;
    const int type = IntOf(SpMenuReestrCDS, "cfgSpType_ID");
    if (type == 0)
        throw EOrmelError(QStringLiteral("Не указан идентификатор реестра! Обратитесь к разработчикам."));
    // Opens the card for the register type of the link, together with the selected node, which
    // need not be the node the link belongs to.
    services::ShowObjectCard(0, type, 7, GetSelectedMenuID());
}

// A row in edit counts too, as it is not in the change log yet. Recalculated MenuIDList values do
// not count, because CalcMenuIDList keeps them out of the log.
bool TConfigReestrMenuFrm::HasMenuChanges() const
{
    for (const db::TClientDataSet* ds : {SpMenuCDS, SpMenuReestrCDS})
        if (ds && ds->Active() && (InEdit(ds) || ds->ChangeCount() > 0))
            return true;
    return false;
}

// An edit in progress is cancelled before the log is undone. Undoing can bring back or remove
// nodes and links, so the copy, the ID lists and the selection are rebuilt afterwards, in this
// order.
void TConfigReestrMenuFrm::CancelMenuChanges()
{
    FLoading = true;
    for (db::TClientDataSet* ds : {SpMenuReestrCDS, SpMenuCDS})
        if (ds && ds->Active()) {
            if (InEdit(ds))
                ds->Cancel();
            ds->CancelUpdates();
        }
    FLoading = false;
    CopyMenuReestr();
    CalcAllMenuIDLists();
    SelectionChanged();
}

// True means that the caller may go on: either nothing was changed or the user agreed to lose the
// changes. Saving is not offered here; any answer but 1 stops the caller.
bool TConfigReestrMenuFrm::ConfirmDropChanges()
{
    if (!HasMenuChanges())
        return true;
    if (services::AskButtons(QStringLiteral("Имеются изменения!\r\n\r\nОтменить произведенные изменения?"), kWarning,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return false;
    CancelMenuChanges();
    return true;
}

bool TConfigReestrMenuFrm::SaveBtnClick()
{
    try {
        // Rows still in edit are posted so that they are sent too. EAbort is a refused post, and
        // the window stays open for a correction.
        PostIfEditing(*SpMenuCDS);
        PostIfEditing(*SpMenuReestrCDS);
    } catch (const EAbort&) {
        return false;
    }
    // Nodes and links go in one call, the nodes first because the links refer to them. Success is
    // judged by what is left: changes still in the log keep the window open.
    services::ApplyCDSArray({SpMenuCDS, SpMenuReestrCDS}, 0, 0, 0, 0);
    if (HasMenuChanges())
        return false;
    done(QDialog::Accepted);
    return true;
}

void TConfigReestrMenuFrm::CancelBtnClick()
{
    // Dropped before closing, so closeEvent finds no changes and asks nothing.
    CancelMenuChanges();
    close();
}

void TConfigReestrMenuFrm::closeEvent(QCloseEvent* AEvent)
{
    // Closing the window in any other way comes here with the changes still present, and a refusal
    // keeps it open.
    if (!ConfirmDropChanges()) {
        AEvent->ignore();
        return;
    }
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks
