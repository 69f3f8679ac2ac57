/*
 * Shows and edits one group of a card's attributes: a grid of rows with an editor panel under it,
 * each row holding a value of one of six kinds. Init creates the row dataset once and takes the
 * group from the alias; InitAttributes then settles the mode by the user's rights, opens the
 * attribute book and the rows for the card's ID and applies the switches. From there the current
 * row drives the form: a cursor move reads its kind, InitAttribut shows the editors of that kind
 * and CanEdit locks or frees them. Typed values wait in the row until PostRows, which runs before
 * a row is added, when the add menu opens and when the focus leaves the form. Rows changed but not
 * yet saved with the card must survive a repeated Init.
 */
#include "client/objects/AttributeForm.h"

#include "client/forms/CardDetails.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/OrmelClasses.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/FieldFormat.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/DataEditor.h"
#include "ui/DataSetProxy.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(TAttributeFrm);

namespace {

using Self = TAttributeFrm;
using namespace forms;

// The values of sysSpAttributesKind_ID. They must stay contiguous from 1 to 6: GeneratorOf uses
// them as an index and InitAttribut loops from the first to the last. 0 is kept for "no attribute
// row is current".
enum : int { akKoef = 1, akCode = 2, akCost = 3, akDate = 4, akCheck = 5, akClassification = 6 };

// The generator of new value rows by kind; null outside 1 to 6.
const char* GeneratorOf(int AKind)
{
    // Ordered as the enum, shifted by one: kind 3 (akCost) takes element 2, "Cost". A new kind
    // needs its entry at the same place and a wider range check below.
    static const char* const kGenerators[] = {"Koef", "Code", "Cost", "Dates", "Checks", "Classification"};
    return AKind >= 1 && AKind <= 6 ? kGenerators[AKind - 1] : nullptr;
}

// Reads a field of the current row as text without raising: a null, closed or empty dataset and an
// unknown field give an empty string.
QString S(const db::TDataSet* ADataSet, const char* AField)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return {};
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f ? f->AsString() : QString();
}

// The integer counterpart of S. A NULL value, a missing field and an empty dataset come back as 0,
// so a caller can't tell them from a stored 0; RowKind relies on this to report "no kind".
int I(const db::TDataSet* ADataSet, const char* AField)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return 0;
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Leaves the cursor on the row found, and the callers then read HideIfEmpty, OrderBy or FixedValue
// from it. Both numbers are needed, as Sp_ID is compared within a kind. Without a match the cursor
// ends up past the last row.
bool LocateAttribute(db::TDataSet& ADataSet, int AKindID, int ASpID)
{
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        if (I(&ADataSet, "sysSpAttributesKind_ID") == AKindID && I(&ADataSet, "Sp_ID") == ASpID)
            return true;
    return false;
}

// The control tree, built once and used by each instance through member pointers. Some editors
// share a field: CostOnDatEdit and BegDatEdit both write BegDat, DocEdit and DocInEdit both write
// Docs_ID. InitAttribut shows one of such a pair at a time, depending on the kind.
const TNode& Layout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(TopPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")),
                    Button(ORMEL_MEMBER(AddAsBtn), QStringLiteral("как ...")),
                    Stretch(),
                    Button(ORMEL_MEMBER(EditPanelBtn), QStringLiteral("Показать панель редактирования")),
                    Button(ORMEL_MEMBER(HistoryBtn), QStringLiteral("Показать историю изменений")),
                    Button(ORMEL_MEMBER(GroupBtn), QStringLiteral("Группировать по виду атрибута")),
                }),
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Panel(ORMEL_MEMBER(EmptyPanel), TLayout::Vertical, {Label(QStringLiteral("Атрибут не выбран"))}),
            Panel(ORMEL_MEMBER(EditPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(NameEdit), "Sp_Name", QStringLiteral("Наименование")).ReadOnly(),
                    Row(QStringLiteral("Значение"),
                        {
                            Field(ORMEL_MEMBER(KoefEdit), "KoefVal").OfKind(ui::TValueKind::vkFixed).WithStretch(1),
                            Field(ORMEL_MEMBER(CodeEdit), "CodeVal").WithStretch(1),
                            Field(ORMEL_MEMBER(CostEdit), "Summa").OfKind(ui::TValueKind::vkCurrency).WithStretch(1),
                            DateField(ORMEL_MEMBER(CostOnDatEdit), "BegDat", QStringLiteral("На дату"))
                                .CaptionAs(ORMEL_MEMBER(CostOnDatLabel)),
                            DateField(ORMEL_MEMBER(DateEdit), "Dat"),
                            Field(ORMEL_MEMBER(CheckEdit), "CheckVal"),
                            Field(ORMEL_MEMBER(ClassificationEdit), "SpClassification_ID")
                                .List("SpClassificationCDS")
                                .WithStretch(1),
                            Button(ORMEL_MEMBER(ClassificationBtn), QStringLiteral("...")),
                        }),
                    Panel(ORMEL_MEMBER(DocPanel), TLayout::Vertical,
                        {Custom(ORMEL_MEMBER(DocEdit)), Custom(ORMEL_MEMBER(DocInEdit)), Custom(ORMEL_MEMBER(DocOutEdit))}),
                    Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")),
                    Panel(ORMEL_MEMBER(PeriodPanel), TLayout::Form,
                        {Row(QStringLiteral("Период: начало"),
                            {
                                DateField(ORMEL_MEMBER(BegDatEdit), "BegDat"),
                                DateField(ORMEL_MEMBER(EndDatEdit), "EndDat", QStringLiteral("окончание")),
                            })}),
                }),
        });
    return n;
}

// IsCurrent is declared as a column although InitAttributes hides it, because the history filter
// and the strike-out look it up by field name in the grid's model. KindName is likewise the column
// GroupBtnClick groups by.
const TListDecl& GridDecl()
{
    static const TListDecl d {
        .Columns = {{"Sp_Name", QStringLiteral("Наименование"), 30}, {"DisplayVal", QStringLiteral("Значение"), 20},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
            {"DocStr", QStringLiteral("Документ"), 16}, {"Prim", QStringLiteral("Примечание"), 20},
            {"KindName", QStringLiteral("Вид атрибута"), 14}, {"IsCurrent", QStringLiteral("Текущее значение"), 6}},
        .HiddenFields = {QStringLiteral("CostFormat"), QStringLiteral("sysSpAttributesKind_ID")}};
    return d;
}

} // namespace

TAttributeFrm::TAttributeFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("AttributeFrm"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(this);
    root->addWidget(body);
    // Creates the controls and fills the member pointers, so whatever touches Grid, the editors or
    // the buttons has to come after it.
    Build(*this, Layout(), body, FDS.get());
    GridView = Grid->ActiveView();
    GridView->setObjectName(QStringLiteral("GridView"));
    DocEdit->setObjectName(QStringLiteral("DocEdit"));
    DocInEdit->setObjectName(QStringLiteral("DocInEdit"));
    DocOutEdit->setObjectName(QStringLiteral("DocOutEdit"));
    // The "in" document is kept in the same Docs_ID field as the plain document of the other
    // kinds; only the "out" document has a field of its own.
    const std::pair<ui::TOrmelDocEdit*, const char*> docs[]
        = {{DocEdit, "Docs_ID"}, {DocInEdit, "Docs_ID"}, {DocOutEdit, "DocsOut_ID"}};
    const QString captions[] = {QStringLiteral("Документ"), QStringLiteral("Документ вкл."), QStringLiteral("Документ искл.")};
    for (size_t i = 0; i < 3; ++i) {
        docs[i].first->SetCaption(captions[i]);
        docs[i].first->SetDataSource(FDS.get());
        docs[i].first->SetDataField(QString::fromLatin1(docs[i].second));
        docs[i].first->ButtonOptions().OnDeleteClick = [this](QObject*) { CanEdit(); };
    }
    DocEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocEditChoiceClick(); };
    DocInEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocInEditPropertiesButtonsOptionsChoiceClick(); };
    DocOutEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { OrmelDocEdit2PropertiesButtonsOptionsChoiceClick(); };
    // Applied once the choice and delete handlers of the three editors are in place.
    for (ui::TOrmelDocEdit* d : {DocEdit, DocInEdit, DocOutEdit})
        d->ApplyButtonOptions();
    DocEdit->SetReadOnly(true);

    AddPM = new QMenu(AddBtn);
    AddPM->setObjectName(QStringLiteral("AddPM"));
    AddBtn->setMenu(AddPM);
    // The menu is filled anew at each opening, since which attributes still lack a row depends on
    // the rows at that moment.
    QObject::connect(AddPM, &QMenu::aboutToShow, this, [this] { AddPMPopup(); });
    QObject::connect(AddPM, &QMenu::triggered, this, [this](QAction* AItem) {
        // The kind and the attribute travel in the menu item itself; an action of another class is
        // passed over.
        if (auto* item = dynamic_cast<TAddPMItem*>(AItem))
            AddAttribute(item->KindID, item->SpID);
    });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    QObject::connect(AddAsBtn, &QPushButton::clicked, this, [this] { AddAsBtnClick(); });
    QObject::connect(ClassificationBtn, &QPushButton::clicked, this, [this] { actClassificationExecute(); });
    // leaving the list and its editors for another place of the card keeps what was typed (a drop-down or a
    // dialog of the form's own is another window and leaves the row being edited)
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        const auto within = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        // ANew is null when the whole application loses the focus, so switching to another program
        // doesn't post the row. The window comparison excludes drop-downs and dialogs.
        if (within(AOld) && ANew && ANew->window() == window() && !within(ANew))
            ForDataSetPostOnExitPanelExit();
    });
    ClassificationEdit->SetPopupHooks(
        [this] { ClassificationEditPropertiesInitPopup(); }, [this] { services::WidenLookup(ClassificationEdit); });
    for (QPushButton* b : {EditPanelBtn, HistoryBtn, GroupBtn})
        b->setCheckable(true);
    QObject::connect(EditPanelBtn, &QPushButton::clicked, this, [this] { EditPanelBtnClick(); });
    QObject::connect(HistoryBtn, &QPushButton::clicked, this, [this] { HistoryBtnClick(); });
    QObject::connect(GroupBtn, &QPushButton::clicked, this, [this] { GroupBtnClick(); });
    services::SetCustomDrawCell(
        *GridView, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { GridViewCustomDrawCell(AIndex, AOption); });
    // The buttons take the fields' initial values before they are handed to the storage;
    // InitAttributes later restores the buttons and reads the fields back from them.
    EditPanelBtn->setChecked(FEditPanelVisible);
    HistoryBtn->setChecked(FHistoryVisible);
    GroupBtn->setChecked(FKindGrouping);
    EmptyPanel->setVisible(false);
    // the storage of the three switches, under the group's name once it is known
    auto& storage = OrmelProperties().FormStorage();
    storage.Add(*EditPanelBtn, "checked");
    storage.Add(*HistoryBtn, "checked");
    storage.Add(*GroupBtn, "checked");
    Loaded();
}

// Runs while the child widgets still exist, as QWidget deletes them only in its own destructor, so
// GridView can still be used here.
TAttributeFrm::~TAttributeFrm()
{
    // Withdraws the registration made in Init, so that the rows don't keep pointing to a destroyed
    // form. The services are tested first because the form may outlive them.
    if (FRows && services::HasServices())
        services::Services().Windows().RegisterForm(*FRows, nullptr);
    // the grid lets go of the rows while its helpers are still there
    GridView->SetDataSet(nullptr);
    FDS->SetDataSet(nullptr);
}

// Picks the right to check by the card's register menu item. For an item with query 26 the right
// is looked up under the alias itself; otherwise under "Attributes", with the dock number of the
// alias's attribute group. AMode is the mode asked for: 1 is what CheckFormAvailable asks, and
// InitAttributes passes the card's mode.
bool TAttributeFrm::GetUserRights(ui::TOrmelCustomCardForm& ACard, const QString& AAlias, int AMode)
{
    const int reestr = ACard.OrmelProperties().Reestr();
    const int menuID = ACard.OrmelProperties().ReestrMenuID;
    bool perRecord = false;
    for (const auto& item : services::ReestrMenuItems())
        if (item && menuID != 0 && item->ID == menuID && item->SpQueryName_ID == 26)
            return services::CheckUserRights(ACard.CDS, reestr, AMode, AAlias, -1, true, perRecord, false);
    return services::CheckUserRights(ACard.CDS, reestr, AMode, QStringLiteral("Attributes"),
        shared::GetAttributesDockID(shared::GetAttributeGroupByAlias(AAlias)), true, perRecord, false);
}

bool TAttributeFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return GetUserRights(ACard, AAlias, 1);
}

// May be called repeatedly for the same card. The row dataset and its registration are made on the
// first call; the reading is repeated only for a re-init, another mode, another owner ID or
// another card dataset.
void TAttributeFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    const int group = shared::GetAttributeGroupByAlias(AAlias); // raises for another alias
    int mode = ACard.OrmelProperties().Mode;
    // A card that re-initialises itself in mode 4 is treated as being in mode 2.
    if (ACard.InReInit && mode == 4)
        mode = 2;
    if (!FRows) {
        FCard = &ACard;
        FRows = forms::CardCreateDetailDataSet(ACard, &services::Services().DataSets().DataSet(QStringLiteral("AttributeCDS")),
            AAlias, &ACard, true, true, true, mode, false);
        // Emptied so that the group comparison in InitAttributes fails the first time and the real
        // group number is set there.
        if (db::TParam* p = FRows->Params().FindParam(QStringLiteral("AttrGroupID")))
            p->SetValue(Variant::Null());
        if (auto* o = dynamic_cast<forms::TOrmelCDS*>(FRows))
            o->Frm = this;
        services::Services().Windows().RegisterForm(*FRows, this);
    }
    // An empty value stands for a card without an open dataset, which keeps the comparison with
    // FOwnerID below valid in that case too.
    const Variant key = ACard.CDS && ACard.CDS->Active() ? ACard.CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
    if (ACard.InReInit || mode != FMode || key != FOwnerID || ACard.CDS != CDS) {
        FOwnerID = key;
        InitAttributes(ACard.CDS, AAlias, group, ACard.OrmelProperties().Reestr(), mode, ACard.TekEditDocID);
    }
}

// Can run many times on one form, so the one-off steps are guarded: FFirstInit for the stored
// settings, FSpCDS for the attribute book, the grid's dataset for the column setup and a property
// for the check box. The order matters: mode, book, rows, grid, end dates, then the switches and
// the editors.
void TAttributeFrm::InitAttributes(
    db::TDataSet* ACDS, const QString& AAlias, int AAttrGroupID, int AReestr, int AMode, int AInitDocID)
{
    services::THourGlass hourGlass;
    if (FFirstInit) {
        FFirstInit = false;
        // The settings are kept by attribute group: group 5 is stored under "Атрибуты (5)", so two
        // groups don't share column widths or switches. The name has to be set before RestoreForm
        // reads from it.
        const QString storage = QStringLiteral("Атрибуты (") + QString::number(AAttrGroupID) + QLatin1Char(')');
        OrmelProperties().FormStorageFileName = storage;
        Grid->OrmelProperties().RestoreCustomGrid(GridView, storage);
        OrmelProperties().RestoreForm();
        OrmelProperties().AutoStoreForm = true;
        // Restoring the checked state emits no clicked signal, so the fields are taken from the
        // buttons by hand.
        FEditPanelVisible = EditPanelBtn->isChecked();
        FHistoryVisible = HistoryBtn->isChecked();
        FKindGrouping = GroupBtn->isChecked();
    }
    CDS = ACDS;
    InitDocID = AInitDocID;
    Alias = AAlias;
    AttrGroupID = AAttrGroupID;
    FReestr = AReestr;
    OrmelProperties().SetReestr(AReestr);
    // Mode 7 is handled as viewing (1). Any other mode above viewing is checked against the user's
    // rights and falls back to 1 when refused, so a card being edited may hold a read-only
    // attribute list.
    int mode = AMode == 7 ? 1 : AMode;
    if (mode != 1 && FCard && !GetUserRights(*FCard, AAlias, mode))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    FIsEvent = false;
    // The form has its own copy of the attribute book: LocateAttribute moves its cursor and the
    // group parameter narrows it, which would disturb other users of a shared dataset.
    if (!FSpCDS)
        FSpCDS = services::CreateCDSFrom(
            dynamic_cast<db::TClientDataSet*>(&services::Services().DataSets().DataSet(QStringLiteral("SpAttributeCDS"))));
    {
        db::TParam* group = FSpCDS->Params().FindParam(QStringLiteral("AttrGroupID"));
        if (!group)
            group = &FSpCDS->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("AttrGroupID"));
        // Closed before the parameter changes and opened again after it, so that the book holds
        // the attributes of this group only.
        FSpCDS->Close();
        group->SetValue(Variant(int32_t(AAttrGroupID)));
        FSpCDS->Open();
    }
    // Closed only when the group really differs. Closing without this test would drop the rows
    // still waiting to be saved, which the next step takes care to keep.
    if (db::TParam* p = FRows->Params().FindParam(QStringLiteral("AttrGroupID"));
        p && p->Value() != Variant(int32_t(AAttrGroupID))) {
        FRows->Close();
        p->SetValue(Variant(int32_t(AAttrGroupID)));
    }
    // rows changed and not yet saved with the card stay as they are
    const bool pending = FRows->Active() && FRows->ChangeCount() > 0;
    FIsEvent = true;
    services::OpenDataSetWithParam(
        FRows, CDS ? CDS->FieldByName(QStringLiteral("ID")).Value() : Variant(), QStringLiteral("Key_ID"), !pending);
    FDS->SetDataSet(FRows);
    // Done once per dataset. Repeating it would connect modelReset again, and the handler would
    // run several times for one reset.
    if (GridView->DataSet() != FRows) {
        ApplyListDecl(GridDecl(), *GridView, *FRows);
        GridView->SetDataSet(FRows);
        // the filter of the history reads it; the strike-out shows it
        if (const int col = GridView->Model().ColumnOfField(QStringLiteral("IsCurrent")); col >= 0)
            GridView->setColumnHidden(col, true);
        if (db::TField* f = FRows->FindField(QStringLiteral("DisplayVal")))
            f->OnGetText = [this](db::TField& AField, QString& AText, bool ADisplay) {
                // Set on the field itself, which belongs to FRows.
                GridView_ValGetDisplayText(AField, AText, ADisplay);
            };
        if (db::TField* f = FRows->FindField(QStringLiteral("EndDat")))
            f->OnGetText = [this](db::TField& AField, QString& AText, bool ADisplay) {
                GridView_EndDatGetDisplayText(AField, AText, ADisplay);
            };
        QObject::connect(&GridView->Model(), &QAbstractItemModel::modelReset, this, [this] { GridViewFocusedRecordChanged(); });
        GridView->Model().OnCursorMoved = [this] { GridViewFocusedRecordChanged(); };
    }
    // the check flag is written at once, like a click on a list
    if (auto* box = CheckEdit->findChild<QCheckBox*>(); box && !box->property("PostsAtOnce").toBool()) {
        box->setProperty("PostsAtOnce", true);
        QObject::connect(box, &QCheckBox::clicked, this, [this] {
            // Posting is put off to the next turn of the event loop, so the other handlers of the
            // same click are through by then. The state is tested again there because the row may
            // have been posted or closed meanwhile.
            QTimer::singleShot(0, this, [this] {
                if (FIsEvent && FRows && FRows->Active() && FRows->State() != db::dsBrowse)
                    PostRows();
            });
        });
    }
    // The start for the temporary IDs of new rows. With 12 rows read and MaxID at 0 it becomes 12
    // and the first added row gets 13; reading a shorter list later doesn't lower it, so numbers
    // given out in this form aren't given again.
    MaxID = std::max(MaxID, FRows->RecordCount());
    // The end dates come first, then the filter and the grouping; the last call sets the editors
    // and buttons for the row that is current after that.
    CalcAllEndDatForCost();
    ApplyHistoryFilter();
    GroupBtnClick();
    EditPanelBtnClick();
    GridViewFocusedRecordChanged();
}

bool TAttributeFrm::HasRows() const
{
    return FRows && FRows->Active() && !FRows->IsEmpty();
}

// A group header can be the focused line of the grid while the dataset still stands on a record.
// SourceRow is negative for a header, so the buttons don't act on a row the user hasn't selected.
// Without a valid grid index the dataset's current record counts.
bool TAttributeFrm::FocusedIsRecord() const
{
    if (!HasRows())
        return false;
    const QModelIndex current = GridView->currentIndex();
    return !current.isValid() || GridView->DataController().SourceRow(current) >= 0;
}

// 0 means an empty list or a focused group header; InitAttribut then hides the value editors.
int TAttributeFrm::RowKind() const
{
    return FocusedIsRecord() ? I(FRows, "sysSpAttributesKind_ID") : 0;
}

// Does nothing when no edit is open, so it can be called before any step that leaves the row. A
// refused value raises an exception from Post, which passes through to the caller: AddPMPopup and
// ForDataSetPostOnExitPanelExit catch it, AddAttribute and AddAsBtnClick stop there.
void TAttributeFrm::PostRows()
{
    if (FRows && FRows->Active() && FRows->State() != db::dsBrowse)
        FRows->Post();
}

db::TDataSet* TAttributeFrm::CDS_()
{
    return FRows;
}

db::TDataSet* TAttributeFrm::SpCDS()
{
    return FSpCDS.get();
}

// The attribute windows of the same card, one for each group it shows. The form itself is added if
// the search didn't find it, so the result holds at least this window, even without a card.
std::vector<datasets::IAttributeWindow*> TAttributeFrm::AttributesFrmList()
{
    std::vector<datasets::IAttributeWindow*> list;
    if (FCard)
        for (QWidget* w : FCard->findChildren<QWidget*>()) // the class has no meta-object of its own
            if (auto* f = dynamic_cast<TAttributeFrm*>(w))
                list.push_back(f);
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
    return list;
}

// Lets code outside the form ask for its state by name. "IsSyncMode" is true while the end dates
// are being recalculated; an unknown name gives false.
bool TAttributeFrm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("IsSyncMode"))
        return FIsSyncMode;
    return false;
}

// "KoefEdit" stands for the value editor of the current row, whatever its kind: on a date row the
// focus goes to DateEdit. Other names are looked up as object names. A hidden, disabled or unknown
// editor is silently left alone.
void TAttributeFrm::FocusEditor(const QString& AName)
{
    QWidget* w = nullptr;
    if (AName == QLatin1String("KoefEdit"))
        w = ValueEditor(RowKind()); // the value editor of the row's kind
    else
        w = findChild<QWidget*>(AName);
    if (w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

bool TAttributeFrm::PeriodPanelVisible() const
{
    // isHidden tells whether the panel itself was hidden by InitAttribut; isVisible would also be
    // false whenever the form or the card's page isn't on the screen.
    return PeriodPanel && !PeriodPanel->isHidden();
}

// The one mapping from kind to value editor. InitAttribut uses the result for 1 to 6 without a
// null test, so each kind in the enum needs a case here.
QWidget* TAttributeFrm::ValueEditor(int AKind) const
{
    switch (AKind) {
    case akKoef: return KoefEdit;
    case akCode: return CodeEdit;
    case akCost: return CostEdit;
    case akDate: return DateEdit;
    case akCheck: return CheckEdit;
    case akClassification: return ClassificationEdit;
    default: return nullptr;
    }
}

// Takes the next number from the server's generator for the kind. An unknown kind, a failed call
// and a returned 0 all end in the same message, so a caller gets a nonzero ID or an exception.
int32_t TAttributeFrm::GetNewRecID(int32_t AKind)
{
    const QString failed = QStringLiteral("Ошибка получения идентификатора атрибута (код вида атрибута \"")
        + QString::number(AKind) + QStringLiteral("\")!");
    const char* generator = GeneratorOf(AKind);
    if (!generator)
        throw EOrmelError(failed);
    int32_t id = 0;
    try {
        id = services::GetGenValue(QString::fromLatin1(generator), true);
    } catch (const std::exception&) {
        throw EOrmelError(failed);
    }
    if (id == 0)
        throw EOrmelError(failed);
    return id;
}

// Appends a row for the attribute and leaves it unposted, so the caller can still set a value. The
// attribute must belong to the group loaded in FSpCDS, otherwise it raises before anything is
// appended.
void TAttributeFrm::AddNewRecord(int32_t AKindID, int32_t ASpID)
{
    ++MaxID;
    if (!FSpCDS || !LocateAttribute(*FSpCDS, AKindID, ASpID))
        throw EOrmelError(QStringLiteral("Ошибка поиска атрибута в группе (процедура AddNewRecord)!"));
    const QString hide = S(FSpCDS.get(), "HideIfEmpty");
    const int order = I(FSpCDS.get(), "OrderBy");
    FRows->Append();
    // A number local to the form, used to find the row again (CalcAllEndDatForCost does so);
    // GetNewRecID is the one that asks the server.
    FRows->FieldByName(QStringLiteral("ID")).SetAsInteger(MaxID);
    FRows->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS ? CDS->FieldByName(QStringLiteral("ID")).Value() : Variant());
    // Packs kind and attribute into one number: kind 3 with attribute 25 gives 300000025. The two
    // parts stay separable while Sp_ID is below 100000000, and kind 6 still fits into 32 bits.
    FRows->FieldByName(QStringLiteral("sysSpAttributesView_ID")).SetAsInteger(ASpID + AKindID * 100000000);
    FRows->FieldByName(QStringLiteral("sysSpAttributesKind_ID")).SetAsInteger(AKindID);
    FRows->FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(ASpID);
    // HideIfEmpty is copied to the row because DelBtnClick later reads it there to decide between
    // emptying and deleting.
    FRows->FieldByName(QStringLiteral("HideIfEmpty")).SetAsString(hide);
    FRows->FieldByName(QStringLiteral("OrderBy")).SetAsInteger(order);
}

// Called by the add menu. The open row is posted first because the search below moves the cursor.
// The edit panel is switched on even if the user had hidden it, so the value can be typed at once.
void TAttributeFrm::AddAttribute(int AKindID, int ASpID)
{
    PostRows();
    FEditPanelVisible = true;
    // setChecked doesn't emit clicked, hence the direct call of the handler on the next line.
    EditPanelBtn->setChecked(true);
    EditPanelBtnClick();
    if (!FSpCDS || !LocateAttribute(*FSpCDS, AKindID, ASpID))
        throw EOrmelError(QStringLiteral("Ошибка поиска атрибута в группе (процедура AddAttribute)!"));
    // For a fixed-value attribute one row is the limit, so an existing row is taken even when it
    // already has a Rec_ID.
    const bool fixed = S(FSpCDS.get(), "FixedValue") == QLatin1String("Y");
    // an empty row of the attribute (any of a fixed-value one) is taken instead of a new one
    for (FRows->First(); !FRows->Eof(); FRows->Next())
        if (I(FRows, "sysSpAttributesKind_ID") == AKindID && I(FRows, "Sp_ID") == ASpID
            && (fixed || FRows->FieldByName(QStringLiteral("Rec_ID")).IsNull())) {
            GridViewFocusedRecordChanged();
            return;
        }
    AddNewRecord(AKindID, ASpID);
    // Adding a flag means setting it: the new row starts ticked.
    if (AKindID == akCheck)
        FRows->FieldByName(QStringLiteral("CheckVal")).SetAsString(QStringLiteral("Y"));
    // Given the kind directly, as the row is new and not yet posted. The editor must be made
    // visible here before the focus can go to it below.
    InitAttribut(AKindID);
    CanEdit();
    if (QWidget* w = ValueEditor(AKindID); w && w->isVisible())
        w->setFocus();
}

// Sorts the group's attributes in two parts: those without a row, then those that may have a
// further one. With A lacking a row, B having one and C having one but fixed, the menu reads A,
// separator, B, and C is left out.
void TAttributeFrm::AddPMPopup()
{
    AddPM->clear();
    try {
        PostRows();
    } catch (const std::exception&) {
        return; // the refusal was shown; the menu stays empty
    }
    if (!FSpCDS || !FSpCDS->Active() || !FRows || !FRows->Active())
        return;
    std::vector<std::tuple<QString, int, int>> missing, further;
    for (FSpCDS->First(); !FSpCDS->Eof(); FSpCDS->Next()) {
        const int kind = I(FSpCDS.get(), "sysSpAttributesKind_ID"), sp = I(FSpCDS.get(), "Sp_ID");
        bool has = false;
        // The search walks the rows the user is looking at, so the position is kept and the
        // controls are switched off; otherwise the grid and the editors would follow the cursor
        // for each attribute tested.
        const db::TBookmark mark = FRows->GetBookmark();
        FRows->DisableControls();
        for (FRows->First(); !FRows->Eof() && !has; FRows->Next())
            has = I(FRows, "sysSpAttributesKind_ID") == kind && I(FRows, "Sp_ID") == sp;
        FRows->GotoBookmark(mark);
        FRows->EnableControls();
        const QString name = S(FSpCDS.get(), "Name");
        if (!has)
            missing.emplace_back(name, kind, sp);
        else if (S(FSpCDS.get(), "FixedValue") != QLatin1String("Y"))
            further.emplace_back(name, kind, sp);
    }
    for (const auto& [name, kind, sp] : missing)
        AddPM->addAction(new TAddPMItem(name, kind, sp, AddPM));
    // The separator is added only between two non-empty parts.
    if (!missing.empty() && !further.empty())
        AddPM->addSeparator();
    for (const auto& [name, kind, sp] : further)
        AddPM->addAction(new TAddPMItem(name, kind, sp, AddPM));
}

// Adds another row of the current row's attribute. Only the kind and the attribute are taken over;
// value, dates, documents and note start empty, except that a flag starts ticked.
void TAttributeFrm::AddAsBtnClick()
{
    if (!FocusedIsRecord())
        return;
    // Read before AddNewRecord appends, as the new row then becomes the current one.
    const int kind = I(FRows, "sysSpAttributesKind_ID"), sp = I(FRows, "Sp_ID");
    PostRows();
    AddNewRecord(kind, sp);
    if (kind == akCheck)
        FRows->FieldByName(QStringLiteral("CheckVal")).SetAsString(QStringLiteral("Y"));
    InitAttribut(kind);
    CanEdit();
}

// Deletes the current row, or empties it when it is the last row of an attribute that must stay
// listed. With two rows of such an attribute the first deletion removes a row and the second only
// clears the remaining one.
void TAttributeFrm::DelBtnClick()
{
    if (!FocusedIsRecord() || ViewMode())
        return;
    const int kind = I(FRows, "sysSpAttributesKind_ID"), sp = I(FRows, "Sp_ID");
    int count = 0;
    {
        // Counts in the dataset, not in the grid, so values hidden by the history filter count
        // too. The bookmark brings the cursor back to the row to be deleted.
        const db::TBookmark mark = FRows->GetBookmark();
        FRows->DisableControls();
        for (FRows->First(); !FRows->Eof(); FRows->Next())
            count += I(FRows, "sysSpAttributesKind_ID") == kind && I(FRows, "Sp_ID") == sp;
        FRows->GotoBookmark(mark);
        FRows->EnableControls();
    }
    if (S(FRows, "HideIfEmpty") != QLatin1String("Y") && count == 1) {
        // an always listed attribute keeps its row, emptied
        static const QStringList kKept = {QStringLiteral("ID"), QStringLiteral("Rec_ID"), QStringLiteral("Key_ID"),
            QStringLiteral("sysSpAttributesKind_ID"), QStringLiteral("sysSpAttributesView_ID"), QStringLiteral("Sp_ID"),
            QStringLiteral("HideIfEmpty"), QStringLiteral("OrderBy")};
        // A row already being edited or inserted must not be put into edit mode again.
        if (FRows->State() == db::dsBrowse)
            FRows->Edit();
        // Only stored fields are cleared; calculated and lookup fields follow from them. The kept
        // names are those that tie the row to its owner, its attribute and its place in the list.
        for (db::TField* f : FRows->Fields())
            if (f->FieldKind() == db::TFieldKind::fkData && !kKept.contains(f->FieldName(), Qt::CaseInsensitive))
                f->Clear();
        FRows->Post();
        CanEdit();
    } else
        FRows->Delete();
}

// Returns nothing despite its name: it sets the read-only state of the editors and the buttons
// from the mode and the current row. It has to run after anything that changes either, since
// AddAsBtnClick, for one, relies on its button being disabled in view mode.
void TAttributeFrm::CanEdit()
{
    const bool editable = !ViewMode();
    for (ui::TOrmelDataEditor* e : {KoefEdit, CodeEdit, CostEdit, CostOnDatEdit, DateEdit, PrimEdit, BegDatEdit, EndDatEdit})
        e->SetReadOnly(!editable);
    CheckEdit->SetReadOnly(!editable);
    ClassificationEdit->SetReadOnly(!editable);
    ClassificationBtn->setEnabled(editable);
    for (ui::TOrmelDocEdit* d : {DocEdit, DocInEdit, DocOutEdit}) {
        d->SetChoiceCanEnabled(editable);
        d->SetDeleteCanEnabled(editable);
    }
    AddBtn->setEnabled(editable);
    const bool record = FocusedIsRecord();
    // A fixed-value attribute holds one value, so it can't be added a second time from its own
    // row.
    AddAsBtn->setEnabled(record && editable && S(FRows, "FixedValue") != QLatin1String("Y"));
    DelBtn->setEnabled(record && editable && HasRows());
}

// Shows the controls that fit the kind and hides the rest. Kind 3 gets the sum, its date and one
// document but no period; kind 6 gets the list with its button, the two documents and the period;
// kinds 4 and 5 get neither documents nor period. It changes visibility only, so CanEdit has to
// follow where the right to edit may differ.
void TAttributeFrm::InitAttribut(int AKind)
{
    // Repainting is held back until the new set is complete; otherwise the panel would flicker
    // through the intermediate layouts.
    setUpdatesEnabled(false);
    EditPanelBtn->setEnabled(AKind != 0);
    // With the panel switched on but no attribute row current, the "not selected" note takes its
    // place. FEditPanelVisible itself stays as the user set it, so the panel returns with the next
    // row.
    FEmptyEditPanelVisible = AKind == 0 && FEditPanelVisible;
    EmptyPanel->setVisible(FEmptyEditPanelVisible);
    EditPanel->setVisible(FEditPanelVisible && AKind != 0);
    for (int k = akKoef; k <= akClassification; ++k)
        ValueEditor(k)->setVisible(k == AKind);
    ClassificationBtn->setVisible(AKind == akClassification);
    // A cost has a date instead of a period, and BegDat is edited here; for kinds 1, 2 and 6 the
    // same field is edited in the period panel.
    CostOnDatEdit->setVisible(AKind == akCost);
    CostOnDatLabel->setVisible(AKind == akCost);
    DocPanel->setVisible(AKind != akDate && AKind != akCheck);
    PeriodPanel->setVisible(AKind != akCost && AKind != akDate && AKind != akCheck);
    DocEdit->setVisible(AKind == akKoef || AKind == akCode || AKind == akCost);
    DocInEdit->setVisible(AKind == akClassification);
    DocOutEdit->setVisible(AKind == akClassification);
    setUpdatesEnabled(true);
}

// A cost is written from Summa with the row's own CostFormat. Without a format or a sum, and for
// the other kinds, the field's own text is kept.
void TAttributeFrm::GridView_ValGetDisplayText(db::TField& AField, QString& AText, bool)
{
    AText = AField.AsString();
    const QString format = S(FRows, "CostFormat");
    if (I(FRows, "sysSpAttributesKind_ID") == akCost && !format.isEmpty()
        && !FRows->FieldByName(QStringLiteral("Summa")).IsNull())
        AText = db::FormatFloat(format, FRows->FieldByName(QStringLiteral("Summa")).AsBCD());
}

// The end of a cost row is computed by CalcCostEndDates, not entered, so its cell is left blank.
// The edit text (ADisplay false) still gives the real value.
void TAttributeFrm::GridView_EndDatGetDisplayText(db::TField& AField, QString& AText, bool ADisplay)
{
    AText = ADisplay && I(FRows, "sysSpAttributesKind_ID") == akCost ? QString() : AField.AsString();
}

void TAttributeFrm::GridViewCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    const int row = GridView->DataController().SourceRow(AIndex);
    const int col = GridView->Model().ColumnOfField(QStringLiteral("IsCurrent"));
    // An empty IsCurrent isn't struck out: only an explicit false marks an outdated value. The row
    // test leaves group headers out.
    if (row >= 0 && col >= 0 && !GridView->Model().Value(row, col).IsEmptyOrNull()
        && !GridView->Model().Value(row, col).AsBoolean())
        AOption.font.setStrikeOut(true);
    if (row >= 0 && AIndex.column() == GridView->Model().ColumnOfField(QStringLiteral("DisplayVal")))
        GridTableViewDisplayValGetProperties(AIndex, AOption);
}

void TAttributeFrm::GridTableViewDisplayValGetProperties(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    const int row = GridView->DataController().SourceRow(AIndex);
    if (row < 0 || !FRows)
        return;
    // Values are read by record ID, so painting doesn't depend on the dataset's cursor and doesn't
    // move it.
    const db::TRecordId id = GridView->Model().RecordId(row);
    const db::TField* kind = FRows->FindField(QStringLiteral("sysSpAttributesKind_ID"));
    const db::TField* check = FRows->FindField(QStringLiteral("CheckVal"));
    if (!kind || !check)
        return;
    if (const Variant k = FRows->RecordValue(id, *kind); k.IsEmptyOrNull() || k.AsInteger() != akCheck)
        return;
    // a flag reads as a box, ticked for "Y", as in the checks' own list; a row not yet given one shows none
    const Variant v = FRows->RecordValue(id, *check);
    if (v.IsEmptyOrNull())
        return;
    AOption.features |= QStyleOptionViewItem::HasCheckIndicator;
    AOption.checkState = v.AsString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked;
    // Without this the stored letter would be drawn beside the box.
    AOption.text.clear();
}

// The link between the list and the editors, called on a cursor move and a model reset.
// InitAttribut goes first, then CanEdit sets the access for the same row.
void TAttributeFrm::GridViewFocusedRecordChanged()
{
    if (!FRows)
        return;
    InitAttribut(RowKind());
    CanEdit();
}

void TAttributeFrm::EditPanelBtnClick()
{
    FEditPanelVisible = EditPanelBtn->isChecked();
    InitAttribut(RowKind());
}

// An empty filter lists everything. The filter is put on the grid and not on FRows, so counting,
// searching and the end dates still work with the whole history.
void TAttributeFrm::ApplyHistoryFilter()
{
    if (FHistoryVisible) {
        GridView->DataController().SetRowFilter({});
        return;
    }
    // with the history hidden only the values valid today are listed
    GridView->DataController().SetRowFilter([this](int ARow) {
        const int col = GridView->Model().ColumnOfField(QStringLiteral("IsCurrent"));
        const Variant v = col >= 0 ? GridView->Model().Value(ARow, col) : Variant();
        // A row without IsCurrent passes, which keeps a value just added or an attribute without a
        // value in the list.
        return v.IsEmptyOrNull() || v.AsBoolean();
    });
}

void TAttributeFrm::HistoryBtnClick()
{
    FHistoryVisible = HistoryBtn->isChecked();
    ApplyHistoryFilter();
}

// An empty column list removes the grouping; the same happens when KindName isn't among the
// columns. The groups are opened because their rows would otherwise be out of sight after
// switching.
void TAttributeFrm::GroupBtnClick()
{
    FKindGrouping = GroupBtn->isChecked();
    const int col = GridView->Model().ColumnOfField(QStringLiteral("KindName"));
    GridView->DataController().SetGroupColumns(FKindGrouping && col >= 0 ? std::vector<int> {col} : std::vector<int> {});
    if (FKindGrouping)
        GridView->ExpandGroups();
}

void TAttributeFrm::RestoreGridDefault()
{
    GridView->RestoreDefaultColumnSettings();
}

// Called from a focus signal, and Qt doesn't support exceptions leaving a slot, so a refusal ends
// here: an EOrmelError is shown, an EAbort is dropped.
void TAttributeFrm::ForDataSetPostOnExitPanelExit()
{
    try {
        PostRows();
    } catch (const EOrmelError& e) {
        ui::ShowErrorMsg(e.Message());
    } catch (const EAbort&) {
        // the group's check told the user already
    }
}

// For a classification row Sp_ID is the number of the category, so it can go straight into the
// condition on the list.
void TAttributeFrm::ClassificationEditPropertiesInitPopup()
{
    // the elements of the row's category only; the record's own value stays listed
    if (HasRows())
        services::NarrowLookup(ClassificationEdit, FRows, FReestr,
            QStringLiteral("SpClassificationCategory_ID=") + QString::number(I(FRows, "Sp_ID")));
}

// Opens the classification book on the row's category. It opens in view mode as well, but then
// nothing can be chosen and the row stays as it is.
void TAttributeFrm::actClassificationExecute()
{
    if (RowKind() != akClassification)
        return;
    const bool choose = ClassificationEdit->isEnabled() && !ClassificationEdit->ReadOnly();
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpClassificationCDS"));
    // The choice result is shared between the openers, so it is reset first; otherwise an earlier
    // choice could be taken for this one when the window is closed without choosing.
    services::SprChoice().Choose = false;
    // The book is a shared dataset: its filter is saved, narrowed for the window and put back
    // before the result is looked at.
    const QString oldFilter = book.Filter();
    const bool oldFiltered = book.Filtered();
    book.SetFilter(QStringLiteral("SpClassificationCategory_ID=") + QString::number(I(FRows, "Sp_ID")));
    book.SetFiltered(true);
    const bool shown = services::ShowSpr(&book, QStringLiteral("SpClassification"),
        QStringLiteral("Справочник наименований элементов классификации"), choose, this, nullptr);
    book.SetFilter(oldFilter);
    book.SetFiltered(oldFiltered);
    if (!shown || !choose || !services::SprChoice().Choose)
        return;
    bool perRecord = false;
    // The right is checked for the category (Sp_ID) as well, since mode 2 on the card alone
    // doesn't settle it. On refusal the row isn't touched.
    if (!services::CheckUserRights(CDS, FReestr, 2, QStringLiteral("Classification"), I(FRows, "Sp_ID"), false, perRecord, true))
        return;
    if (FRows->State() == db::dsBrowse)
        FRows->Edit();
    // Set but not posted: the row stays in edit mode until PostRows, like a typed value.
    FRows->FieldByName(QStringLiteral("SpClassification_ID")).SetAsInteger(services::SprChoice().ID);
}

// Serves the three document editors, not only the classification ones. AOut selects the field set:
// DocsOut_ID, NDocOut and DDocOut for the "out" document, Docs_ID, NDoc and DDoc otherwise;
// DocType is the same for both.
void TAttributeFrm::ChooseClassificationDoc(bool AOut)
{
    if (!HasRows())
        return;
    services::TChooseDocument a;
    a.EditMode = FMode;
    a.Owner = CDS;
    a.Master = FRows;
    // The card's own document list is used if it has one; otherwise it is created under the same
    // alias "Docs".
    a.Docs = FCard ? forms::CardDetailDataSet(*FCard, QStringLiteral("Docs")) : nullptr;
    if (!a.Docs && FCard)
        a.Docs = forms::CardCreateDetailDataSet(*FCard, &services::Services().DataSets().DataSet(QStringLiteral("DocCDS_")),
            QStringLiteral("Docs"), FCard, true, true, true, FMode, false);
    a.Reestr = FReestr;
    a.Choose = !ViewMode();
    a.InitID = I(FRows, AOut ? "DocsOut_ID" : "Docs_ID");
    // A row without a document starts on the one the card is working with: with Docs_ID empty and
    // InitDocID 41 the chooser opens on 41.
    if (a.InitID == 0)
        a.InitID = InitDocID;
    a.IDField = QString::fromLatin1(AOut ? "DocsOut_ID" : "Docs_ID");
    a.NumberField = QString::fromLatin1(AOut ? "NDocOut" : "NDoc");
    a.DateField = QString::fromLatin1(AOut ? "DDocOut" : "DDoc");
    a.TypeField = QStringLiteral("DocType");
    services::ChooseDocument(a);
    CanEdit();
}

void TAttributeFrm::DocEditChoiceClick()
{
    ChooseClassificationDoc(false);
}

void TAttributeFrm::DocInEditPropertiesButtonsOptionsChoiceClick()
{
    ChooseClassificationDoc(false);
}

void TAttributeFrm::OrmelDocEdit2PropertiesButtonsOptionsChoiceClick()
{
    ChooseClassificationDoc(true);
}

// Works out the end dates of one cost attribute from its latest start. A row that starts earlier
// ends the day before that; a row starting on the latest date gets no end. With starts on 1
// January, 1 March and 1 June the first two end on 31 May and the third stays open. Rows without a
// start are skipped. It moves the cursor and posts, so the caller protects both.
void TAttributeFrm::CalcCostEndDates(db::TDataSet& ARows, int ASpID)
{
    const auto same = [&] { return I(&ARows, "sysSpAttributesKind_ID") == akCost && I(&ARows, "Sp_ID") == ASpID; };
    double latest = 0;
    for (ARows.First(); !ARows.Eof(); ARows.Next())
        if (same() && !ARows.FieldByName(QStringLiteral("BegDat")).IsNull())
            latest = std::max(latest, ARows.FieldByName(QStringLiteral("BegDat")).AsDateTime().DateOf().Value());
    // No row of the attribute has a start date, so there is nothing to count from.
    if (latest <= 0)
        return;
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        if (!same() || ARows.FieldByName(QStringLiteral("BegDat")).IsNull())
            continue;
        const double begin = ARows.FieldByName(QStringLiteral("BegDat")).AsDateTime().DateOf().Value();
        ARows.Edit();
        // TDateTime counts in days and DateOf has cut the time off, so minus 1 is the day before.
        if (begin < latest)
            ARows.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(latest - 1));
        else
            ARows.FieldByName(QStringLiteral("EndDat")).Clear();
        ARows.Post();
    }
}

// Does nothing unless the current row is a cost; then the end dates of the other cost attributes
// are recalculated along with it.
void TAttributeFrm::CalcEndDatForCost()
{
    if (!HasRows() || I(FRows, "sysSpAttributesKind_ID") != akCost)
        return;
    CalcAllEndDatForCost();
}

// Recalculates the cost attributes of the list one by one, then puts the cursor and the three
// switched states back as they were.
void TAttributeFrm::CalcAllEndDatForCost()
{
    if (!HasRows())
        return;
    // end dates for the display only: neither counted as changes nor seen by the rules
    const Variant id = FRows->FieldByName(QStringLiteral("ID")).Value();
    const bool log = FRows->LogChanges();
    // The earlier value is kept rather than assumed false, so a call made while the mode is
    // already on doesn't switch it off.
    const bool sync = FIsSyncMode;
    FIsSyncMode = true;
    // With the log on, these posts would raise ChangeCount, and InitAttributes would take the rows
    // for unsaved changes and not read them again.
    FRows->SetLogChanges(false);
    FRows->DisableControls();
    try {
        // The attribute numbers are collected in a pass of their own, because CalcCostEndDates
        // moves the same cursor and would break a loop over the rows.
        std::vector<int> sps;
        for (FRows->First(); !FRows->Eof(); FRows->Next())
            if (I(FRows, "sysSpAttributesKind_ID") == akCost && std::find(sps.begin(), sps.end(), I(FRows, "Sp_ID")) == sps.end())
                sps.push_back(I(FRows, "Sp_ID"));
        for (int sp : sps)
            CalcCostEndDates(*FRows, sp);
    } catch (...) {
        // The states are put back before the error goes on; left as they are, the grid would stay
        // frozen and later edits would go uncounted.
        FRows->SetLogChanges(log);
        FRows->EnableControls();
        FIsSyncMode = sync;
        throw;
    }
    // The cursor returns before the controls are switched on, so the grid and the editors find the
    // row the user was on.
    FRows->Locate(QStringLiteral("ID"), id);
    FRows->SetLogChanges(log);
    FRows->EnableControls();
    FIsSyncMode = sync;
}

} // namespace ormel::client::objects
