/*
 * Edits groups of attributes by moving entries between a catalogue grid and the grid of the
 * current group. Init opens the three datasets, and from then on drags, buttons and double clicks
 * work on the client's group and attribute datasets, which are sent to the server by
 * SaveExitBtnClick or undone in closeEvent. An attribute is identified by one number made of its
 * kind and its code; the set FUsed holds these numbers so that the catalogue can paint its used
 * entries bold, and it must be kept in step with each row added or deleted. Handlers that touch
 * data run inside Guarded, so a refusal ends them quietly.
 */
#include "client/refbooks/SpAttributesForm.h"

#include "client/forms/CardDesign.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/Guarded.h"
#include "client/services/checks/EditorHelpers.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridDrag.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace ormel::client::refbooks {

using services::AcceptRowDrop;
using services::EnableRowDrag;
using services::HideFieldColumns;
using services::SelectedKeysInOrder;

ORMEL_REGISTER_WINDOW(TSpAttributesFrm, &TSpAttributesFrm::Init);

namespace {

using namespace forms;

const QString kWindow = QStringLiteral("TSpAttributesFrm");
constexpr int kWarning = 2;
// Packs a kind and a code into one view ID: kind 2 with code 17 gives 200000017, and division and
// remainder give them back. The code must stay below this factor, and the kind at 20 or less, for
// the number to be unambiguous and fit a 32-bit int.
constexpr int kKindFactor = 100000000;

// The catalogue's books, each with the caption of its window and the level of its rows.
struct TBookRow {
    const char* Item;
    // Kind selects the branch in OpenBook. Level 0 means that the row fixes no level and OpenBook
    // settles it.
    int Kind, Level;
    const char* Caption; // null: the item's own
};
// The order here is the order of the menu under cxButton1.
constexpr TBookRow kBooks[] = {
    {"Коэффициенты уровня объекта (2 уровень)", 1, 2, nullptr},
    {"Коэффициенты уровня движимого имущества (8 уровень)", 1, 8, nullptr},
    {"Технические показатели НИ", 2, 1, nullptr},
    {"Технические показатели ДИ", 2, 2, nullptr},
    {"Классификационные коды", 2, 3, nullptr},
    {"Экономические показатели", 3, 0, "Классификатор типов экономических показателей объектов учета"},
    {"События", 4, 0, "Классификатор наименований событий"},
    {"Признаки", 5, 0, "Классификатор наименований признаков"},
    {"Категории классификации", 6, 0, "Справочник категорий классификации"},
};

} // namespace

TSpAttributesFrm::TSpAttributesFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FGroupDS(std::make_unique<db::TDataSource>())
{
    using Self = TSpAttributesFrm;
    setObjectName(QStringLiteral("SpAttributesFrm"));
    setWindowTitle(QStringLiteral("Группы атрибутов"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Panel(TLayout::Vertical,
                        {
                            Group(QStringLiteral("Группы"), TLayout::Vertical,
                                {Custom(ORMEL_MEMBER(GroupGrid)).WithStretch(1),
                                    Panel(TLayout::Form,
                                        {Field(ORMEL_MEMBER(GroupNameEdit), "Name", QStringLiteral("Наименование")),
                                            Field(ORMEL_MEMBER(GroupPrimEdit), "Prim", QStringLiteral("Примечание"))}),
                                    Panel(TLayout::Horizontal,
                                        {Button(ORMEL_MEMBER(AddBtn), QStringLiteral(" Добавить группу")),
                                            Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить группу")), Stretch()})})
                                .WithStretch(1),
                            Group(QStringLiteral("Атрибуты в группе"), TLayout::Vertical,
                                {Custom(ORMEL_MEMBER(AttributeGrid)).WithStretch(1),
                                    Panel(TLayout::Horizontal,
                                        {Button(ORMEL_MEMBER(MoveUpBtn), QStringLiteral("▲")),
                                            Button(ORMEL_MEMBER(MoveDovnBtn), QStringLiteral("▼")), Stretch()})})
                                .WithStretch(1),
                        })
                        .WithStretch(1),
                    Group(QStringLiteral("Справочник атрибутов"), TLayout::Vertical,
                        {Panel(TLayout::Horizontal,
                             {Custom(ORMEL_MEMBER(FindEdit)).WithStretch(1),
                                 Button(ORMEL_MEMBER(cxButton1), QStringLiteral("Справочник")),
                                 Button(ORMEL_MEMBER(cxButton6), QStringLiteral("Свернуть все")),
                                 Button(ORMEL_MEMBER(cxButton7), QStringLiteral("Развернуть все"))}),
                            Custom(ORMEL_MEMBER(SpGrid)).WithStretch(1)})
                        .WithStretch(1),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("  Сохранить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Отменить"))}),
        });
    // The group editors are bound to FGroupDS here, so it has to exist already; it gets its
    // dataset only in Init, once the datasets are open.
    Build(*this, layout, this, FGroupDS.get());
    SpGridView = SpGrid->ActiveView();
    GroupGridView = GroupGrid->ActiveView();
    AttributeGridView = AttributeGrid->ActiveView();
    SpGridView->setObjectName(QStringLiteral("SpGridView"));
    GroupGridView->setObjectName(QStringLiteral("GroupGridView"));
    AttributeGridView->setObjectName(QStringLiteral("AttributeGridView"));
    for (ui::TOrmelGridDBTableView* v : {SpGridView, GroupGridView, AttributeGridView}) {
        services::SetupGridView(*v);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Several catalogue rows can be selected and dragged into a group together.
    SpGridView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SpGridView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FindEdit->setPlaceholderText(QStringLiteral("Поиск ..."));
    FindEdit->setClearButtonEnabled(true);
    ui::EditDBMemoOnDoubleClick(*GroupPrimEdit, QStringLiteral("Примечание"));
    GroupPrimEdit->setMaximumHeight(60);
    MoveUpBtn->setObjectName(QStringLiteral("MoveUpBtn"));
    auto* books = new QMenu(cxButton1);
    for (const TBookRow& b : kBooks) {
        const QString item = QString::fromUtf8(b.Item);
        const QString caption = b.Caption ? QString::fromUtf8(b.Caption) : item;
        // The row and the caption are captured by value because the action runs long after this
        // loop has ended; the inner lambda may use references, since Guarded calls it at once.
        books->addAction(item, this, [this, b, caption] { Guarded([&] { OpenBook(b.Kind, b.Level, caption); }); });
    }
    cxButton1->setMenu(books);
    EnableRowDrag(SpGridView);
    EnableRowDrag(AttributeGridView);
    // The two grids accept only each other: a drop from the catalogue adds attributes, a drop back
    // onto the catalogue removes one, and a grid dropped onto itself is refused.
    AcceptRowDrop(
        AttributeGridView, [this](QAbstractItemView* ASource) { return ASource == SpGridView; },
        [this](QAbstractItemView*, const QPoint&) { Guarded([this] { AddAttributes(SelectedKeysInOrder(*SpGridView)); }); });
    AcceptRowDrop(
        SpGridView, [this](QAbstractItemView* ASource) { return ASource == AttributeGridView; },
        [this](QAbstractItemView*, const QPoint&) { Guarded([this] { RemoveAttribute(); }); });
    // "Скрыт" is the one cell the user changes: a double click switches it
    connect(AttributeGridView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        Guarded([&] {
            if (ui::GetColumnFieldName(*AttributeGridView, AIndex.column())
                        .compare(QLatin1String("HideIfEmpty"), Qt::CaseInsensitive)
                    != 0
                || !HasRow(AttributeCDS))
                return;
            // The clicked index decides only the column; the row that changes is the dataset's
            // current one. Whatever is not "Y", a null included, counts as shown and becomes "Y".
            const bool hidden = AttributeCDS->FieldByName(QStringLiteral("HideIfEmpty")).AsString() == QLatin1String("Y");
            AttributeCDS->Edit();
            AttributeCDS->FieldByName(QStringLiteral("HideIfEmpty"))
                .SetAsString(hidden ? QStringLiteral("N") : QStringLiteral("Y"));
            AttributeCDS->Post();
        });
    });
    connect(FindEdit, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
    connect(cxButton6, &QPushButton::clicked, this, [this] { SpGridView->collapseAll(); });
    connect(cxButton7, &QPushButton::clicked, this, [this] { SpGridView->ExpandGroups(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { Guarded([this] { AddBtnClick(); }); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { Guarded([this] { DelBtnClick(); }); });
    connect(MoveUpBtn, &QPushButton::clicked, this, [this] { Guarded([this] { MoveAttribute(-1); }); });
    connect(MoveDovnBtn, &QPushButton::clicked, this, [this] { Guarded([this] { MoveAttribute(1); }); });
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] { Guarded([this] { SaveExitBtnClick(); }); });
    // Goes through closeEvent, which asks about unsaved changes.
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    // the catalogue's marked entries bold, the attributes hidden by default grey
    services::SetCustomDrawCell(*SpGridView, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        const int row = SpGridView->DataController().SourceRow(AIndex);
        const int c = SpGridView->Model().ColumnOfField(QStringLiteral("ID"));
        // A group row has no source row and stays as it is. The catalogue's ID is the packed kind
        // and code, so it can be looked up among the used numbers directly.
        if (row >= 0 && c >= 0 && IsUsed(SpGridView->Model().Value(row, c).AsInteger()))
            AOption.font.setBold(true);
    });
    services::SetCustomDrawCell(*AttributeGridView, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        const int row = AttributeGridView->DataController().SourceRow(AIndex);
        const int c = AttributeGridView->Model().ColumnOfField(QStringLiteral("HideIfEmpty"));
        if (row >= 0 && c >= 0 && AttributeGridView->Model().Value(row, c).AsString() == QLatin1String("Y"))
            AOption.palette.setColor(QPalette::Text, Qt::gray);
    });
    resize(1100, 680);
    setMinimumSize(900, 560);
}

TSpAttributesFrm::~TSpAttributesFrm()
{
    // The module must not keep a pointer to a dead window. It may itself be gone by now, hence the
    // test.
    if (TSPDM* module = SPDM())
        module->UnregisterWindow(kWindow, this);
    // The data source lets go of the module's dataset before it is destroyed with this window.
    FGroupDS->SetDataSet(nullptr);
}

bool TSpAttributesFrm::Init()
{
    TSPDM* module = SPDM();
    if (!module)
        return false;
    SpCDS = &module->DataSet(QStringLiteral("sysSpAttributesCDS"));
    // These two must be client datasets, because the window counts, undoes and sends their pending
    // changes. The catalogue is only read and refreshed here, so the base type is enough for it.
    GroupCDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("cfgSpAttributeGroupsCDS")));
    AttributeCDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("cfgSpAttributesInGroupCDS")));
    if (!GroupCDS || !AttributeCDS)
        return false;
    for (db::TDataSet* ds : std::initializer_list<db::TDataSet*> {SpCDS, GroupCDS, AttributeCDS})
        services::OpenDataSetIfClosed(ds);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Справочник атрибутов"),
                      .Columns = {{"KindName", QStringLiteral("Вид атрибута"), 20}, {"Name", QStringLiteral("Наименование"), 40},
                          {"WorkName", QStringLiteral("Рабочее наименование"), 20}, {"Sp_ID", QStringLiteral("Код"), 8},
                          {"ID", QString()}}},
        *SpGridView, *SpCDS);
    // The ID column stays in the model because the painter of used entries reads it from there.
    HideFieldColumns(*SpGridView, {QStringLiteral("ID")});
    // The catalogue is shown in groups by kind, which the buttons for collapsing and expanding
    // work on.
    SpGridView->DataController().SetGroupColumns({SpGridView->Model().ColumnOfField(QStringLiteral("KindName"))});
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Группы атрибутов"),
                      .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование"), 40}}},
        *GroupGridView, *GroupCDS);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Атрибуты в группе"),
                      .Columns = {{"AttributeName", QStringLiteral("Наименование"), 40},
                          {"HideIfEmpty", QStringLiteral("Скрыт"), 6}, {"Sp_ID", QStringLiteral("Код"), 8}, {"ID", QString()}}},
        *AttributeGridView, *AttributeCDS);
    HideFieldColumns(*AttributeGridView, {QStringLiteral("ID")});
    SpGridView->ExpandGroups();
    // Only now do the group editors get a dataset, after it has been opened.
    FGroupDS->SetDataSet(GroupCDS);
    module->RegisterWindow(kWindow, this);
    // Needs the opened attribute dataset; the button states come last, since they depend on the
    // rows of both.
    FillSpUsed();
    CanEditGroup();
    return true;
}

void TSpAttributesFrm::SpRun(const QString& AMember)
{
    // Both names lead to the same refresh, as CanEditGroup also covers the attributes. Other names
    // are ignored.
    if (AMember == QLatin1String("CanEditGroup") || AMember == QLatin1String("CanEdit"))
        CanEditGroup();
}

void TSpAttributesFrm::SpFocus(const QString& AEditor)
{
    // The editor is found by its object name; an unknown name does nothing.
    if (QWidget* w = findChild<QWidget*>(AEditor))
        ui::FocusEditSelectAll(w);
}

// Without a group there is nothing to name, describe or delete, but AddBtn is left alone so that a
// first group can be added. The attribute buttons are refreshed along with it, so one call is
// enough after a change of group.
void TSpAttributesFrm::CanEditGroup()
{
    const bool rows = HasRow(GroupCDS);
    services::SetComponentEditMode(GroupNameEdit, rows);
    services::SetComponentEditMode(GroupPrimEdit, rows);
    DelBtn->setEnabled(rows);
    CanEditAttribute();
}

void TSpAttributesFrm::CanEditAttribute()
{
    const bool rows = HasRow(AttributeCDS);
    MoveUpBtn->setEnabled(rows);
    MoveDovnBtn->setEnabled(rows);
}

void TSpAttributesFrm::MarkUsed(int AViewID, bool AUsed)
{
    if (AUsed)
        FUsed.insert(AViewID);
    else
        FUsed.remove(AViewID);
    // The set is not part of the grid's model, so a change in it redraws nothing by itself.
    SpGridView->viewport()->update();
}

// Adds the numbers of the rows the attribute dataset shows at this moment and removes none.
void TSpAttributesFrm::FillSpUsed()
{
    if (!HasRow(AttributeCDS))
        return;
    const db::TBookmark mark = AttributeCDS->GetBookmark();
    // The walk moves the current row. With the controls off the grid does not follow it, and the
    // bookmark is restored before they are switched on again.
    AttributeCDS->DisableControls();
    for (AttributeCDS->First(); !AttributeCDS->Eof(); AttributeCDS->Next())
        FUsed.insert(IntOf(AttributeCDS, "sysSpAttributesKind_ID") * kKindFactor + IntOf(AttributeCDS, "Sp_ID"));
    AttributeCDS->GotoBookmark(mark);
    AttributeCDS->EnableControls();
    SpGridView->viewport()->update();
}

void TSpAttributesFrm::AddAttributes(const std::vector<int>& AViewIDs)
{
    if (!HasRow(GroupCDS) || AViewIDs.empty())
        return;
    // A group still being typed is posted first, so that the attributes refer to a row that is
    // really in the dataset.
    if (InEdit(GroupCDS))
        GroupCDS->Post();
    const int group = IntOf(GroupCDS, "ID");
    for (const int viewID : AViewIDs) {
        const int kind = viewID / kKindFactor, sp = viewID % kKindFactor;
        bool present = false;
        {
            const db::TBookmark mark = AttributeCDS->GetBookmark();
            AttributeCDS->DisableControls();
            // Looks for the same kind and code among the shown rows. After a match Next() still
            // runs once before the condition ends the loop, so the position is put back from the
            // bookmark in either case.
            for (AttributeCDS->First(); !AttributeCDS->Eof() && !present; AttributeCDS->Next())
                present = IntOf(AttributeCDS, "sysSpAttributesKind_ID") == kind && IntOf(AttributeCDS, "Sp_ID") == sp;
            // With no attributes yet there may be no position to return to.
            if (mark.Assigned())
                AttributeCDS->GotoBookmark(mark);
            AttributeCDS->EnableControls();
        }
        // An attribute already there is skipped, not doubled, and so is a number below 100000000,
        // which holds no kind.
        if (present || kind == 0)
            continue;
        // The ID is drawn before Append(), so a failed draw leaves no half-filled row. The loop
        // stops there, but the rows added earlier stay.
        const int32_t id = services::GetGenValue(QStringLiteral("cfgSpAttributesInGroup"), true);
        if (id == 0)
            break;
        // Counted before Append(), so that the new row is not in the count: with three rows the
        // new one gets 4 and goes last.
        const int order = AttributeCDS->RecordCount() + 1;
        AttributeCDS->Append();
        AttributeCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        AttributeCDS->FieldByName(QStringLiteral("cfgSpAttributeGroups_ID")).SetAsInteger(group);
        AttributeCDS->FieldByName(QStringLiteral("sysSpAttributesKind_ID")).SetAsInteger(kind);
        AttributeCDS->FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(sp);
        AttributeCDS->FieldByName(QStringLiteral("sysSpAttributesView_ID")).SetAsInteger(viewID);
        AttributeCDS->FieldByName(QStringLiteral("HideIfEmpty")).SetAsString(QStringLiteral("N"));
        AttributeCDS->FieldByName(QStringLiteral("OrderBy")).SetAsInteger(order);
        // The names are copied from the catalogue so that the grid can show them at once; if the
        // entry is not found, the row is added without them. Locate() moves the catalogue's
        // current row, which does no harm to the loop, as the IDs were collected beforehand.
        if (SpCDS->Locate(QStringLiteral("ID"), Variant(int32_t(viewID)))) {
            AttributeCDS->FieldByName(QStringLiteral("AttributeName"))
                .SetValue(SpCDS->FieldByName(QStringLiteral("Name")).Value());
            AttributeCDS->FieldByName(QStringLiteral("KindName"))
                .SetValue(SpCDS->FieldByName(QStringLiteral("KindName")).Value());
        }
        AttributeCDS->Post();
        MarkUsed(viewID, true);
    }
    CanEditAttribute();
}

void TSpAttributesFrm::RemoveAttribute()
{
    if (!HasRow(AttributeCDS))
        return;
    // Only the first selected row is removed, however many are selected; with no selection it is
    // the current one.
    const std::vector<int> selected = SelectedKeysInOrder(*AttributeGridView);
    if (!selected.empty())
        AttributeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(selected.front())));
    // Worked out before Delete(), because afterwards the current row is a different one or none.
    const int viewID = IntOf(AttributeCDS, "sysSpAttributesKind_ID") * kKindFactor + IntOf(AttributeCDS, "Sp_ID");
    AttributeCDS->Delete();
    MarkUsed(viewID, false);
    CanEditAttribute();
}

// Swaps the current row with its neighbour, -1 for up and 1 for down, and then numbers all the
// rows from 1. The order is worked out in a list of pairs first, because changing OrderBy during a
// walk could move the rows under it.
void TSpAttributesFrm::MoveAttribute(int ADirection)
{
    if (!HasRow(AttributeCDS))
        return;
    if (InEdit(AttributeCDS))
        AttributeCDS->Post();
    const int current = IntOf(AttributeCDS, "ID");
    // the rows as shown: by OrderBy
    std::vector<std::pair<int, int>> rows; // (OrderBy, ID)
    AttributeCDS->DisableControls();
    for (AttributeCDS->First(); !AttributeCDS->Eof(); AttributeCDS->Next())
        rows.emplace_back(IntOf(AttributeCDS, "OrderBy"), IntOf(AttributeCDS, "ID"));
    // The stable sort keeps rows with equal OrderBy in the order in which they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == current; });
    const qsizetype i = at - rows.begin(), j = i + ADirection;
    // The first row cannot go up nor the last one down; such a call changes nothing.
    if (at != rows.end() && j >= 0 && j < qsizetype(rows.size())) {
        std::swap(rows[i], rows[j]);
        // Only rows whose number differs are edited, which keeps the pending changes few. With IDs
        // 11, 12, 13 numbered 1, 2, 3, moving 13 up gives 11, 13, 12: row 13 gets 2, row 12 gets
        // 3, and row 11 is not touched.
        for (qsizetype n = 0; n < qsizetype(rows.size()); ++n)
            if (AttributeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(rows[n].second)))
                && IntOf(AttributeCDS, "OrderBy") != n + 1) {
                AttributeCDS->Edit();
                AttributeCDS->FieldByName(QStringLiteral("OrderBy")).SetAsInteger(int32_t(n + 1));
                AttributeCDS->Post();
            }
    }
    // The moved row becomes current again before the controls are switched on, so pressing the
    // button repeatedly carries the same attribute further.
    AttributeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    AttributeCDS->EnableControls();
}

void TSpAttributesFrm::AddBtnClick()
{
    // A group still being typed is finished before another one is started.
    if (InEdit(GroupCDS))
        GroupCDS->Post();
    const int32_t id = services::GetGenValue(QStringLiteral("cfgSpAttributeGroups"), true);
    if (id == 0)
        return;
    // The new row is left open for the name to be typed; a later step such as AddAttributes or the
    // save posts it.
    GroupCDS->Append();
    GroupCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    GroupCDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("N"));
    ui::FocusEditSelectAll(GroupNameEdit);
    CanEditGroup();
}

bool TSpAttributesFrm::DelBtnClick()
{
    if (!HasRow(GroupCDS))
        return false;
    // Only the first button, counted from 1, goes on with the deletion.
    if (services::AskButtons(
            QStringLiteral("Вы действительно хотите удалить группу?"), kWarning, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return false;
    if (InEdit(GroupCDS))
        GroupCDS->Cancel();
    // Each deletion makes another row current, so the loop ends when none is left. The mark is
    // taken off first, while the row's kind and code can still be read, and the attributes go
    // before their group.
    while (HasRow(AttributeCDS)) {
        MarkUsed(IntOf(AttributeCDS, "sysSpAttributesKind_ID") * kKindFactor + IntOf(AttributeCDS, "Sp_ID"), false);
        AttributeCDS->Delete();
    }
    if (HasRow(GroupCDS))
        GroupCDS->Delete();
    CanEditGroup();
    return true;
}

bool TSpAttributesFrm::Modified() const
{
    // Counts both an edit not yet posted and changes posted but not sent. The pointers are null
    // until Init has run.
    for (const db::TClientDataSet* ds : {GroupCDS, AttributeCDS})
        if (ds && ds->Active() && (InEdit(ds) || ds->ChangeCount() > 0))
            return true;
    return false;
}

bool TSpAttributesFrm::SaveExitBtnClick()
{
    try {
        // Open edits are posted first, because only posted rows are among the changes that can be
        // sent.
        if (InEdit(AttributeCDS))
            AttributeCDS->Post();
        if (InEdit(GroupCDS))
            GroupCDS->Post();
    } catch (const EAbort&) {
        return false; // the check has shown why
    }
    // A refused save leaves the window open and the changes pending, so the user can try again.
    if (!services::ApplyCDSArray({GroupCDS}, 0, 0, 0, 0))
        return false;
    // The hook may be unset. It runs only after the save has succeeded.
    if (const auto& again = forms::CardDesignHooks().RegisterAttributeDocks)
        again();
    // Set before accept(), so that a close event that follows does not ask about lost changes.
    FSaved = true;
    accept();
    return true;
}

void TSpAttributesFrm::OpenBook(int AKind, int ALevel, const QString& ACaption)
{
    TSPDM* module = SPDM();
    if (!module)
        return;
    int level = ALevel;
    QString caption = ACaption;
    // Only a call without a level gets here: the level is then taken from the catalogue's current
    // row and the caption is chosen by kind.
    if (level == 0 && (AKind == 1 || AKind == 2) && HasRow(SpCDS)) {
        level = IntOf(SpCDS, "Ur");
        caption = AKind == 1 ? QStringLiteral("Коэффициенты уровня объекта (2 уровень)")
                             : QStringLiteral("Справочник технических показателей недвижимого имущества");
    }
    // Still 0 means that no row gave a level: kind 1 falls back to 2 and the others to 1. Kinds 3
    // to 6 do not pass the level on.
    if (level == 0)
        level = AKind == 1 ? 2 : 1;
    switch (AKind) {
    case 1: {
        // This book takes a second dataset and one more column than the plain ones.
        const services::TSprColumn3 c3 {
            QStringLiteral("Litera"), QStringLiteral("String"), QStringLiteral("Литера"), QStringLiteral("Литера")};
        services::ShowSprKC3(&module->DataSet(QStringLiteral("SpKoefCDS")), &module->DataSet(QStringLiteral("_SpKoefKCDS")),
            QStringLiteral("SpKoef"), caption, c3, level, false, this, nullptr);
        break;
    }
    case 2:
        services::ShowSpr(
            &module->DataSet(QStringLiteral("SpCodeCDS")), QStringLiteral("SpCode"), caption, false, this, nullptr, level);
        break;
    case 3:
        services::ShowSpr(&module->DataSet(QStringLiteral("SpCostCDS")), QStringLiteral("SpCost"), caption, false, this, nullptr);
        break;
    case 4:
        services::ShowSpr(
            &module->DataSet(QStringLiteral("SpDateNameCDS")), QStringLiteral("SpDateName"), caption, false, this, nullptr);
        break;
    case 5:
        services::ShowSpr(
            &module->DataSet(QStringLiteral("SpCheckNameCDS")), QStringLiteral("SpCheckName"), caption, false, this, nullptr);
        break;
    case 6:
        services::ShowSpr(&module->DataSet(QStringLiteral("SpClassificationCategoryCDS")),
            QStringLiteral("SpClassificationCategory"), caption, false, this, nullptr);
        break;
    // An unknown kind opens nothing, so the refresh below is skipped as well.
    default: return;
    }
    // The book may have been edited while it was open, so the catalogue is read again and its
    // groups are opened.
    services::RefreshDataSet(SpCDS, true);
    SpGridView->ExpandGroups();
}

void TSpAttributesFrm::FindEditChange()
{
    const QString text = FindEdit->text().trimmed();
    const int c = SpGridView->Model().ColumnOfField(QStringLiteral("Name"));
    // An empty filter shows all the rows again, also when the text is only spaces.
    if (text.isEmpty() || c < 0)
        SpGridView->DataController().SetRowFilter({});
    else
        SpGridView->DataController().SetRowFilter([this, text, c](int ARow) {
            return SpGridView->Model().Value(ARow, c).AsString().contains(text, Qt::CaseInsensitive);
        });
    SpGridView->ExpandGroups();
}

void TSpAttributesFrm::closeEvent(QCloseEvent* AEvent)
{
    if (!FSaved && Modified()) {
        if (services::AskButtons(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны."),
                kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1) {
            // Any answer but the first keeps the window open with the changes untouched.
            AEvent->ignore();
            return;
        }
        // An open edit is cancelled first, and then the changes already posted are undone; the
        // datasets are the module's, so they would otherwise outlive this window.
        for (db::TClientDataSet* ds : {AttributeCDS, GroupCDS}) {
            if (InEdit(ds))
                ds->Cancel();
            ds->CancelUpdates();
        }
        FUsed.clear();
    }
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks
