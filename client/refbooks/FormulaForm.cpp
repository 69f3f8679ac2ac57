/*
 * Edits rent formulas, their coefficients and their documents in client datasets held in memory,
 * until Save applies the three datasets together. Init has to run before the window is used: it
 * finds the datasets, filters the formulas and attaches the data sources. After that a move to
 * another formula leads to ReInitAllKoefData, which lists the coefficients still available and
 * ends in CanEdit, where controls are switched on or off. FQuiet and FRebuilding mute that
 * reaction while code moves through rows itself. The documents window works on the same datasets,
 * and ShowDocs rolls the documents back when it is cancelled.
 */
#include "client/refbooks/FormulaForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>

#include <vector>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TFormulaFrm, &TFormulaFrm::Init);

namespace {

using namespace forms;

const QString kWindowRef = QStringLiteral("TFormulaFrm");
const QString kDocsWindowRef = QStringLiteral("Tek_FormulaFrm");
constexpr int kFormulaRight = 101;
constexpr int kQuestion = 3;

// No rows, an unknown field and a null all give 0, so callers can use 0 as "no such row" when they
// remember an ID to return to.
int FieldInt(const db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = HasRows(ADataSet) ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Trimmed, so a flag padded with spaces still equals "Y"; a missing or null value gives an empty
// string, which counts as not set.
QString FieldStr(const db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = HasRows(ADataSet) ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Does nothing for a null or idle dataset as far as InEdit reports it, so callers need not test
// the state before they move, add or delete rows.
void PostIfEditing(db::TDataSet* ADataSet)
{
    if (InEdit(ADataSet))
        ADataSet->Post();
}

// EAbort means the action was given up on purpose and ends without a message; other standard
// exceptions are shown to the user. Without this wrapper an exception would leave a Qt slot, which
// Qt does not support.
template <typename F> void Guarded(F AHandler)
{
    try {
        AHandler();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

// A model row's value of a field, for the cell painters.
Variant RowValue(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, const char* AField)
{
    // The view may be sorted, so its index is first turned into a model row. Either number can be
    // negative, for no such row or a field the model lacks, and the painter then gets an empty
    // value.
    const int row = AView.DataController().SourceRow(AIndex);
    const int c = AView.Model().ColumnOfField(QString::fromLatin1(AField));
    return row >= 0 && c >= 0 ? AView.Model().Value(row, c) : Variant();
}

// Null and empty count as not deleted; the trimmed text must be exactly a capital Y.
bool IsDelValue(const Variant& AValue)
{
    return !AValue.IsEmptyOrNull() && AValue.AsString().trimmed() == QLatin1String("Y");
}

void PaintLevel(QStyleOptionViewItem& AOption, int AUr, bool ADeleted)
{
    // Colour is read only when Own is set: a level without a look of its own carries an invalid
    // colour, and the text then keeps the palette it came with.
    const TKoefLevelLook look = KoefLevelLook(AUr);
    if (look.Own) {
        AOption.font.setBold(true);
        AOption.palette.setColor(QPalette::Text, look.Colour);
    }
    AOption.font.setStrikeOut(ADeleted);
}

// A whole day of today within the document's period; an empty bound is open.
bool ValidToday(const db::TDataSet& ADocs)
{
    // Both bounds are inclusive because dates are compared without their time. On 10 May a period
    // from 1 May to 10 May is valid, one that starts on 11 May is not, and one from 1 May with no
    // end is.
    const QDate today = QDate::currentDate();
    const db::TField& beg = ADocs.FieldByName(QStringLiteral("BegDat"));
    const db::TField& end = ADocs.FieldByName(QStringLiteral("EndDat"));
    return (beg.IsNull() || beg.AsDateTime().ToQDate() <= today) && (end.IsNull() || end.AsDateTime().ToQDate() >= today);
}

} // namespace

// The legend, the grid painter and the list of available coefficients take their colours from
// here, so a change of level colour shows in all three. Level 41 shares the look of level 4.
TKoefLevelLook KoefLevelLook(int AUr)
{
    switch (AUr) {
    case 1: return {QStringLiteral("Коэффициенты уровня системы (константы)"), QColor(0x80, 0, 0), true};
    case 2: return {QStringLiteral("Коэффициенты уровня объекта"), QColor(0, 0x80, 0), true};
    case 3: return {QStringLiteral("Коэффициенты уровня части помещения"), QColor(0x80, 0x80, 0), true};
    case 4:
    case 41: return {QStringLiteral("Составные коэффициенты благоустройства "), QColor(0x80, 0, 0x80), true};
    default: return {};
    }
}

// Levels not named here, including the -1 that ShowKoefBook passes when the level is unknown, get
// the general title.
QString KoefBookTitle(int AUr)
{
    switch (AUr) {
    case 1: return QStringLiteral("Классификатор коэффициентов уровня системы (константы)");
    case 2: return QStringLiteral("Классификатор коэффициентов уровня объекта");
    case 3: return QStringLiteral("Классификатор коэффициентов уровня части помещения");
    case 5: return QStringLiteral("Классификатор коэффициентов-признаков");
    case 8: return QStringLiteral("Классификатор коэффициентов движимого имущества");
    case 10: return QStringLiteral("Ставки рефинансирования, индивидуальные ставки расчета пени, шрафов");
    default: return QStringLiteral("Классификатор коэффициентов");
    }
}

TFormulaFrm::TFormulaFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
    , FKoefDS(std::make_unique<db::TDataSource>())
{
    using Self = TFormulaFrm;
    setObjectName(QStringLiteral("FormulaFrm"));
    setWindowTitle(QStringLiteral("Конструктор формул"));
    // Built from KoefLevelLook so that the legend cannot drift from the painted colours. Level 41
    // has no entry because its look is that of level 4.
    std::vector<TNode> legend {Label(QStringLiteral("ЦВЕТА:"))};
    for (int ur : {1, 2, 3, 4})
        legend.push_back(Label(KoefLevelLook(ur).Legend));
    legend.push_back(Stretch());
    // A declaration only: the member pointers named in it are still null here and become usable
    // after Build.
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Наименование формулы"),
                        {Field(ORMEL_MEMBER(NameDBEdit), "Name").WithStretch(1), Custom(ORMEL_MEMBER(IsDelLabel)),
                            Field(ORMEL_MEMBER(SeasonalDBCheckBox), "IsSeasonal", QStringLiteral("Сезонность"))
                                .OfKind(ui::TValueKind::vkFlag)}),
                    Row(QStringLiteral("Примечание"), {Field(ORMEL_MEMBER(PrimDBEdit), "Prim").OfKind(ui::TValueKind::vkMemo)}),
                    Row(QStringLiteral("Документ"),
                        {Field(ORMEL_MEMBER(DocDBEdit), "Doc").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(DocsBtn), QStringLiteral("Выюрать из списка"))}),
                }),
            Panel(TLayout::Horizontal,
                {
                    Custom(ORMEL_MEMBER(AllKoefList)).WithStretch(1),
                    Panel(TLayout::Vertical,
                        {Stretch(), Button(ORMEL_MEMBER(AddKoefBtn), QStringLiteral("Добавить в формулу")),
                            Button(ORMEL_MEMBER(DelKoefBtn), QStringLiteral("Убрать из формулы")), Stretch()}),
                    Panel(TLayout::Vertical,
                        {Custom(ORMEL_MEMBER(KoefGrid)).WithStretch(1),
                            Panel(TLayout::Horizontal,
                                {Field(ORMEL_MEMBER(IsMainDBCheckBox), "IsMain", QStringLiteral("Обязательный"))
                                        .OfKind(ui::TValueKind::vkFlag),
                                    Label(QStringLiteral("Порядок отображения")), Field(ORMEL_MEMBER(NumOrderDBEdit), "NumOrder"),
                                    Stretch()})})
                        .WithStretch(1),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal, std::move(legend)),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(AddAsBtn), QStringLiteral("как...")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")),
                    Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral(" Выбрать   ")), Stretch(),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Отменить"))}),
        });
    // Build gives the fields FDS as their source. The two editors below show columns of the
    // coefficient row, so they are moved to FKoefDS afterwards; left on FDS they would look for
    // IsMain and NumOrder in the formula.
    Build(*this, layout, this, FDS.get());
    for (ui::TOrmelDataEditor* e : {IsMainDBCheckBox, NumOrderDBEdit})
        e->SetDataSource(FKoefDS.get());
    IsDelLabel->setText(QStringLiteral("УДАЛЕНО (логически)"));
    IsDelLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    AllKoefList->setHeaderLabels({QStringLiteral("Коэффициент"), QStringLiteral("Уровень")});
    AllKoefList->setRootIsDecorated(false);
    AllKoefList->setToolTip(QStringLiteral("Список доступных коэффициентов"));
    // Cells are not edited in the grids; values change through the editors below them. AutoRestore
    // is off because the columns do not exist yet: Init declares them and then calls Loaded
    // itself.
    for (ui::TOrmelGrid* g : {cxGrid, KoefGrid}) {
        ui::TOrmelGridDBTableView* v = g->ActiveView();
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->GroupByBoxVisible = false;
        services::SetupGridView(*v);
        g->OrmelProperties().AutoRestore = false;
    }
    View = cxGrid->ActiveView();
    KoefView = KoefGrid->ActiveView();
    // Init passes these names on to the list declarations, so they have to be set before it runs.
    cxGrid->OrmelProperties().StorageName = QStringLiteral("Список формул (конструктор формул)");
    KoefGrid->OrmelProperties().StorageName = QStringLiteral("Список коэффициентов в формуле (конструктор формул)");
    services::SetCustomDrawCell(*View, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        AOption.font.setStrikeOut(IsDelValue(RowValue(*View, AIndex, "IsDel")));
    });
    services::SetCustomDrawCell(*KoefView, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        const Variant ur = RowValue(*KoefView, AIndex, "Ur");
        // the book's deletion mark, not the formula row's
        const Variant id = RowValue(*KoefView, AIndex, "SpKoef_ID");
        // The tests run left to right: painting can happen before Init has set SpKoefCDS, and a
        // row without a coefficient ID has nothing to look up.
        const bool deleted = SpKoefCDS && SpKoefCDS->Active() && !id.IsEmptyOrNull()
            && IsDelValue(SpKoefCDS->Lookup(QStringLiteral("ID"), id, QStringLiteral("IsDel")));
        // A missing level is painted as 0, which has no look of its own.
        PaintLevel(AOption, ur.IsEmptyOrNull() ? 0 : ur.AsInteger(), deleted);
    });

    // The handler is copied into the connection, so it outlives this constructor. With this window
    // as the context object, Qt drops the connection when the window goes.
    auto on = [this](QPushButton* AButton, auto AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] { Guarded(AHandler); });
    };
    on(AddBtn, [this] { AddFormula(); });
    on(AddAsBtn, [this] { AddFormulaAs(); });
    on(DelBtn, [this] { DeleteFormula(); });
    on(ChooseBtn, [this] { Choose(); });
    on(AddKoefBtn, [this] { AddKoef(); });
    on(DelKoefBtn, [this] { RemoveKoef(); });
    on(SaveBtn, [this] { Save(); });
    on(DocsBtn, [this] { ShowDocs(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    // When formulas are being kept rather than chosen, a double click does nothing.
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        if (ForChoose)
            Guarded([this] { Choose(); });
    });
    // With no coefficient row the ID is 0, and ShowKoefBook returns at once.
    connect(KoefView, &QAbstractItemView::doubleClicked, this,
        [this] { Guarded([this] { ShowKoefBook(FieldInt(_FKoefCDS, "SpKoef_ID")); }); });
    connect(AllKoefList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (AItem)
            Guarded([this, AItem] { ShowKoefBook(AItem->data(0, Qt::UserRole).toInt()); });
    });
    // A change that names a field is an edit within the row and leaves the list of available
    // coefficients as it is; a change without a field may mean another formula, so the list is
    // rebuilt. The two flags stop the rebuild from starting itself again and from running during
    // bulk changes.
    FDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField && !FRebuilding && !FQuiet)
            Guarded([this] { ReInitAllKoefData(); });
    };
    services::Services().Windows().Register(kWindowRef, this);
    resize(1100, 760);
}

TFormulaFrm::~TFormulaFrm()
{
    services::Services().Windows().Unregister(kWindowRef, this);
    // The handler captures this window. It is removed before the filter is cleared, as that may
    // report a data change to a window already being destroyed.
    FDS->OnDataChange = {};
    // the list is the data module's: its filter goes with the window
    if (FormulaCDS) {
        FormulaCDS->SetFiltered(false);
        FormulaCDS->SetFilter(QString());
    }
}

// The datasets belong to the services and are only borrowed here. The order matters: open, filter,
// attach the sources, declare the columns, then find the starting formula among the filtered rows.
bool TFormulaFrm::Init(const QString& AForNalog, bool AForChoose, int AInitID)
{
    ForNalog = AForNalog.trimmed();
    ForChoose = AForChoose;
    Chosen = false;
    services::TClientServices& s = services::Services();
    FormulaCDS = &s.DataSets().ClientDataSet(QStringLiteral("FormulaCDS"));
    _FKoefCDS = &s.DataSets().ClientDataSet(QStringLiteral("_FKoefCDS"));
    _FDocsCDS = &s.DataSets().ClientDataSet(QStringLiteral("_FDocsCDS"));
    SpKoefCDS = &s.RefBook(QStringLiteral("SpKoefCDS"));
    // If the right cannot be checked, the window still opens, but for viewing.
    try {
        CanEditMode = services::CheckAdmOperRight(kFormulaRight, false);
    } catch (const std::exception&) {
        CanEditMode = false;
    }
    // Opening, filtering and locating all move the current formula; the list is rebuilt once at
    // the end instead of at each move.
    FQuiet = true;
    services::OpenDataSetIfClosed(FormulaCDS);
    // every formula's rows at once: the link shows the current formula's, and edits of several wait together
    for (db::TClientDataSet* d : {_FKoefCDS, _FDocsCDS})
        if (!d->Active())
            services::OpenDataSetIfClosed(d);
    services::OpenDataSetIfClosed(SpKoefCDS);
    // Rent formulas may have no kind at all, an empty one or N, so an empty ForNalog accepts the
    // three. Another kind must match exactly, with quotes doubled for the filter: A'B gives
    // (ForNalog = 'A''B').
    FormulaCDS->SetFilter(ForNalog.isEmpty() ? QStringLiteral("(ForNalog is null) or (ForNalog = '') or (ForNalog = 'N')")
                                             : QStringLiteral("(ForNalog = '%1')").arg(QString(ForNalog).replace('\'', "''")));
    FormulaCDS->SetFiltered(true);
    FDS->SetDataSet(FormulaCDS);
    FKoefDS->SetDataSet(_FKoefCDS);
    ApplyListDecl(TListDecl {.StorageName = cxGrid->OrmelProperties().StorageName,
                      .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование формулы"), 50},
                          {"IsSeasonal", QStringLiteral("Сезонность"), 6}, {"Doc", QStringLiteral("Документ"), 40}}},
        *View, *FormulaCDS);
    View->Loaded();
    ApplyListDecl(TListDecl {.StorageName = KoefGrid->OrmelProperties().StorageName,
                      .Columns = {{"Koef", QStringLiteral("Коэффициент"), 40}, {"Ur", QStringLiteral("Уровень"), 4},
                          {"IsMain", QStringLiteral("Обязательный"), 4}, {"NumOrder", QStringLiteral("Порядок отображения"), 6}}},
        *KoefView, *_FKoefCDS);
    KoefView->Loaded();
    // a tax kind's formulas are kept elsewhere: here they are only looked at and saved
    const bool rent = ForNalog.isEmpty() || ForNalog == QLatin1String("N");
    for (QPushButton* b : {AddBtn, AddAsBtn, DelBtn})
        b->setVisible(rent);
    ChooseBtn->setVisible(rent && ForChoose);
    SaveBtn->setText(ForChoose ? QStringLiteral("Запомнить") : QStringLiteral("Сохранить"));
    // Both 0 and -1 stand for "no formula to start on"; the current row then stays where opening
    // and filtering left it.
    if (AInitID != 0 && AInitID != -1)
        LocateByID(FormulaCDS, AInitID, QStringLiteral("ID"), QString(), false);
    // Has to be lifted before the next call, because ReInitAllKoefData returns at once while it is
    // set.
    FQuiet = false;
    ReInitAllKoefData();
    return true;
}

// Read by name from outside. Both Chosen and StartFlag give the same flag, ID is 0 when there is
// no current formula, and an unknown name gives an empty value.
Variant TFormulaFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("Chosen") || AName == QLatin1String("StartFlag"))
        return Variant(Chosen);
    if (AName == QLatin1String("ID"))
        return Variant(int32_t(FieldInt(FormulaCDS, "ID")));
    return Variant();
}

void TFormulaFrm::FocusEditor(const QString& AName)
{
    if (AName == QLatin1String("NameDBEdit") && NameDBEdit)
        NameDBEdit->setFocus();
}

void TFormulaFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("ReInitAllKoefData"))
        ReInitAllKoefData();
    else if (AName == QLatin1String("CanEdit"))
        CanEdit();
}

// Collects the coefficient IDs the formula already has, walks the whole book for the rest, sorts
// them and fills the list, keeping the selection where it can. CanEdit follows because AddKoefBtn
// depends on whether the list came out empty.
void TFormulaFrm::ReInitAllKoefData()
{
    if (FRebuilding || FQuiet || !FormulaCDS || !SpKoefCDS)
        return;
    FRebuilding = true;
    // The ID is taken now because clear() deletes the items, and the pointer would then lead
    // nowhere.
    const QTreeWidgetItem* was = AllKoefList->currentItem();
    const int current = was ? was->data(0, Qt::UserRole).toInt() : 0;
    try {
        AllKoefList->clear();
        if (HasRows(FormulaCDS)) {
            std::vector<int> used;
            if (HasRows(_FKoefCDS)) {
                // The walk leaves the dataset past its last row, so the current coefficient is
                // remembered and located again; otherwise the grid and its two editors would lose
                // the user's row.
                const int at = FieldInt(_FKoefCDS, "ID");
                for (_FKoefCDS->First(); !_FKoefCDS->Eof(); _FKoefCDS->Next())
                    used.push_back(FieldInt(_FKoefCDS, "SpKoef_ID"));

                if (at != 0)
                    LocateByID(_FKoefCDS, at, QStringLiteral("ID"), QString(), false);
            }
            struct TAvail {
                int ID, Ur;
                QString Name;
                bool Del;
            };
            std::vector<TAvail> avail;
            services::OpenDataSetIfClosed(SpKoefCDS);
            // The book's cursor is not put back: the other code here reaches the book by ID and
            // does not rely on its current row.
            for (SpKoefCDS->First(); !SpKoefCDS->Eof(); SpKoefCDS->Next()) {
                const int id = FieldInt(SpKoefCDS, "ID");
                // Coefficients marked deleted stay in the list, struck out. The name is cut to 64
                // characters here, and AddKoef stores this cut text as the formula's Koef.
                if (std::find(used.begin(), used.end(), id) == used.end())
                    avail.push_back({id, FieldInt(SpKoefCDS, "Ur"), FieldStr(SpKoefCDS, "Name").left(64),
                        FieldStr(SpKoefCDS, "IsDel") == QLatin1String("Y")});
            }
            // Level comes first, as a number, then the name by the rules of the user's language.
            // So 2, 10, 41 follow in that order, and equal names within a level keep the order of
            // the book.
            std::stable_sort(avail.begin(), avail.end(), [](const TAvail& a, const TAvail& b) {
                return a.Ur != b.Ur ? a.Ur < b.Ur : QString::localeAwareCompare(a.Name, b.Name) < 0;
            });
            for (const TAvail& a : avail) {
                // The list owns its items. AddKoef reads the name and level back from these two
                // texts and the ID from the user data, so the column order and the plain number
                // must be kept.
                auto* item = new QTreeWidgetItem(AllKoefList, {a.Name, QString::number(a.Ur)});
                item->setData(0, Qt::UserRole, a.ID);
                QFont f = item->font(0);
                const TKoefLevelLook look = KoefLevelLook(a.Ur);
                f.setBold(look.Own);
                f.setStrikeOut(a.Del);
                item->setFont(0, f);
                if (look.Own)
                    item->setForeground(0, look.Colour);
                if (a.ID == current)
                    AllKoefList->setCurrentItem(item);
            }
            // The former selection can be gone, for example when that coefficient has just been
            // added to the formula; the first item then takes its place, so that AddKoef has
            // something to work on.
            if (!AllKoefList->currentItem() && AllKoefList->topLevelItemCount() > 0)
                AllKoefList->setCurrentItem(AllKoefList->topLevelItem(0));
        }
    } catch (const std::exception&) {
        // the list stays as far as it came; the editing state follows it
    }
    // Reached after a caught failure too; if it stayed set, the list would never be rebuilt again.
    FRebuilding = false;
    CanEdit();
}

// Derives the state of the controls from three things: whether there is a current formula, whether
// the user may edit, and whether the lists have rows. It changes no data, so it can be called
// after any step.
void TFormulaFrm::CanEdit()
{
    const bool formula = HasRows(FormulaCDS);
    const bool editable = formula && CanEditMode;
    for (ui::TOrmelDataEditor* e : {NameDBEdit, PrimDBEdit, SeasonalDBCheckBox, IsMainDBCheckBox, NumOrderDBEdit})
        e->SetReadOnly(!editable);
    // The document text is not typed here: SaveDocs copies it from the documents.
    DocDBEdit->SetReadOnly(true);
    DelBtn->setEnabled(editable);
    // The two lists and the documents button need a formula but no right to edit, so a user who
    // may only view can still open the coefficient book and the documents.
    AllKoefList->setEnabled(formula);
    KoefGrid->setEnabled(formula);
    DocsBtn->setEnabled(formula);
    AddKoefBtn->setEnabled(editable && AllKoefList->topLevelItemCount() > 0);
    DelKoefBtn->setEnabled(editable && HasRows(_FKoefCDS));
    AddBtn->setEnabled(CanEditMode);
    AddAsBtn->setEnabled(CanEditMode && formula);
    SaveBtn->setEnabled(CanEditMode);
    ChooseBtn->setEnabled(formula);
    IsDelLabel->setVisible(formula && FieldStr(FormulaCDS, "IsDel") == QLatin1String("Y"));
}

void TFormulaFrm::AddFormula()
{
    // The coefficient row is posted before its formula, while that formula is still the current
    // one.
    PostIfEditing(_FKoefCDS);
    PostIfEditing(FormulaCDS);
    // The ID is obtained before the row is appended, so that giving up at 0 leaves no empty
    // formula behind.
    const int id = services::GetGenValue(QStringLiteral("Formula"), true);
    if (id == 0)
        return;
    FormulaCDS->Append();
    FormulaCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    FormulaCDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("N"));
    FormulaCDS->FieldByName(QStringLiteral("IsSeasonal")).SetAsString(QStringLiteral("N"));
    // Keeps the new row within the filter set by Init. Without a kind the field stays null, which
    // the rent filter accepts.
    if (!ForNalog.isEmpty())
        FormulaCDS->FieldByName(QStringLiteral("ForNalog")).SetAsString(ForNalog);
    // The new formula is left in insert for the user to name; Save or the next action that needs
    // it posted will post it.
    ReInitAllKoefData();
    NameDBEdit->setFocus();
}

// Reads everything it needs from the source formula first, then appends the copy and its
// coefficients as one step that either completes or is rolled back. The copy gets the note, the
// seasonality and the coefficients, but no documents.
void TFormulaFrm::AddFormulaAs()
{
    if (!HasRows(FormulaCDS))
        return;
    PostIfEditing(_FKoefCDS);
    // Held as variants so that a null stays null in the copy; FieldInt would turn it into 0.
    struct TKoef {
        Variant SpKoef, Koef, Ur;
    };
    std::vector<TKoef> copied;
    // Collected before the append, because the coefficient rows shown follow the current formula
    // and would be those of the new, empty one afterwards.
    for (_FKoefCDS->First(); !_FKoefCDS->Eof(); _FKoefCDS->Next())
        copied.push_back({_FKoefCDS->FieldByName(QStringLiteral("SpKoef_ID")).Value(),
            _FKoefCDS->FieldByName(QStringLiteral("Koef")).Value(), _FKoefCDS->FieldByName(QStringLiteral("Ur")).Value()});
    const Variant prim = FormulaCDS->FieldByName(QStringLiteral("Prim")).Value();
    const Variant seasonal = FormulaCDS->FieldByName(QStringLiteral("IsSeasonal")).Value();
    PostIfEditing(FormulaCDS);
    // Taken after both posts, so a rollback removes the copy but keeps what the user had edited
    // before.
    const int koefMark = _FKoefCDS->SavePoint(), formulaMark = FormulaCDS->SavePoint();
    FQuiet = true;
    try {
        const int id = services::GetGenValue(QStringLiteral("Formula"), true);
        // Thrown rather than returned, so that the handler below undoes the rows appended so far;
        // Guarded then ends the action without a message.
        if (id == 0)
            throw EAbort();
        FormulaCDS->Append();
        FormulaCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        FormulaCDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("N"));
        FormulaCDS->FieldByName(QStringLiteral("Prim")).SetValue(prim);
        FormulaCDS->FieldByName(QStringLiteral("IsSeasonal")).SetValue(seasonal);
        if (!ForNalog.isEmpty())
            FormulaCDS->FieldByName(QStringLiteral("ForNalog")).SetAsString(ForNalog);
        // a copy gets its name from the user; until then it stays in insert
        for (const TKoef& k : copied) {
            // Each copied row needs an ID of its own, while Key_ID ties it to the new formula.
            const int kid = services::GetGenValue(QStringLiteral("Formula_Koef"), true);
            if (kid == 0)
                throw EAbort();
            _FKoefCDS->Append();
            _FKoefCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(kid);
            _FKoefCDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(id);
            _FKoefCDS->FieldByName(QStringLiteral("SpKoef_ID")).SetValue(k.SpKoef);
            _FKoefCDS->FieldByName(QStringLiteral("Koef")).SetValue(k.Koef);
            _FKoefCDS->FieldByName(QStringLiteral("Ur")).SetValue(k.Ur);
            _FKoefCDS->Post();
        }
        // The formula may have left insert while its coefficients were added, and a field can be
        // set only in an editing state.
        if (!InEdit(FormulaCDS))
            FormulaCDS->Edit();
        FormulaCDS->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(TDateTime::Now()));
    } catch (...) {
        // Lifted first, or the rebuild below would return at once. Unfinished rows are then
        // cancelled before the save points are restored, and the exception goes on to Guarded.
        FQuiet = false;
        if (InEdit(_FKoefCDS))
            _FKoefCDS->Cancel();
        if (InEdit(FormulaCDS))
            FormulaCDS->Cancel();
        _FKoefCDS->SetSavePoint(koefMark);
        FormulaCDS->SetSavePoint(formulaMark);
        ReInitAllKoefData();
        throw;
    }
    FQuiet = false;
    ReInitAllKoefData();
    NameDBEdit->setFocus();
}

// Works in two stages. The first call only marks the formula deleted; a call on a formula already
// marked asks whether to remove the row, restore it or leave it.
void TFormulaFrm::DeleteFormula()
{
    if (!HasRows(FormulaCDS))
        return;
    PostIfEditing(_FKoefCDS);
    if (FieldStr(FormulaCDS, "IsDel") != QLatin1String("Y")) {
        if (!InEdit(FormulaCDS))
            FormulaCDS->Edit();
        FormulaCDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("Y"));
        FormulaCDS->Post();
        // The set of available coefficients does not depend on the mark, so refreshing the
        // controls is enough to show the deletion label.
        CanEdit();
        return;
    }
    // The answer is the number of the button, counted from 1: the first deletes, the second clears
    // the mark, and anything else leaves without a change.
    switch (services::AskButtons(QStringLiteral("Удалить формулу?\r\n  ДА   - Удалить;\r\n  НЕТ - Восстановить."), kQuestion,
        {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3)) {
    case 1:
        PostIfEditing(FormulaCDS);
        // The row goes from the dataset in memory; the deletion is sent with Save and is undone if
        // the window is closed with its changes dropped.
        FormulaCDS->Delete();
        break;
    case 2:
        if (!InEdit(FormulaCDS))
            FormulaCDS->Edit();
        FormulaCDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("N"));
        FormulaCDS->Post();
        break;
    default: return;
    }
    ReInitAllKoefData();
}

// Copies the selected coefficient into the current formula as its last one, not mandatory, then
// rebuilds the list so that it disappears from the available ones.
void TFormulaFrm::AddKoef()
{
    QTreeWidgetItem* item = AllKoefList->currentItem();
    if (!HasRows(FormulaCDS) || !item)
        return;
    // posting the formula rebuilds the list: the chosen coefficient is read first
    const int koef = item->data(0, Qt::UserRole).toInt();
    const QString koefName = item->text(0);
    const int koefUr = item->text(1).toInt();
    PostIfEditing(FormulaCDS);
    const int formula = FieldInt(FormulaCDS, "ID");
    const int id = services::GetGenValue(QStringLiteral("Formula_Koef"), true);
    if (id == 0)
        return;
    // The new row goes after the highest number in use, not after the row count: 1, 2 and 5 give
    // 6, and a formula without coefficients gives 1. Empty numbers count as 0.
    int order = 0;
    const int at = FieldInt(_FKoefCDS, "ID");
    for (_FKoefCDS->First(); HasRows(_FKoefCDS) && !_FKoefCDS->Eof(); _FKoefCDS->Next())
        order = std::max(order, FieldInt(_FKoefCDS, "NumOrder"));
    if (at != 0)
        LocateByID(_FKoefCDS, at, QStringLiteral("ID"), QString(), false);
    try {
        _FKoefCDS->Append();
        _FKoefCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        _FKoefCDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(formula);
        _FKoefCDS->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(koef);
        _FKoefCDS->FieldByName(QStringLiteral("Koef")).SetAsString(koefName);
        _FKoefCDS->FieldByName(QStringLiteral("Ur")).SetAsInteger(koefUr);
        _FKoefCDS->FieldByName(QStringLiteral("NumOrder")).SetAsInteger(order + 1);
        _FKoefCDS->FieldByName(QStringLiteral("IsMain")).SetAsString(QStringLiteral("N"));
        _FKoefCDS->Post();
    } catch (...) {
        // A half-filled row must not stay in insert, where the next post would try to store it.
        // The error is passed on so that the user sees it.
        if (InEdit(_FKoefCDS))
            _FKoefCDS->Cancel();
        ReInitAllKoefData();
        throw;
    }
    ReInitAllKoefData();
}

void TFormulaFrm::RemoveKoef()
{
    if (!HasRows(FormulaCDS) || !HasRows(_FKoefCDS))
        return;
    PostIfEditing(_FKoefCDS);
    // Removed without a question; the rebuild puts the coefficient back among the available ones
    // if the book still has it.
    _FKoefCDS->Delete();
    ReInitAllKoefData();
}

// An open edit counts even when no change has been posted yet. The null test covers a window
// closed before Init has run.
bool TFormulaFrm::Modified() const
{
    for (db::TClientDataSet* d : {FormulaCDS, _FKoefCDS, _FDocsCDS})
        if (d && (InEdit(d) || d->ChangeCount() > 0))
            return true;
    return false;
}

// Returns true only when the changes were applied and nothing is left over. A keeping window then
// closes, and CloseQuery has nothing to ask; a choosing window stays open so that a formula can
// still be picked.
bool TFormulaFrm::Save()
{
    // A value still being typed must reach its field before the rows are posted, or it would be
    // missing from what is saved.
    for (ui::TOrmelDataEditor* e : {NameDBEdit, PrimDBEdit, SeasonalDBCheckBox, IsMainDBCheckBox, NumOrderDBEdit})
        e->FinishEditing();
    try {
        // Rows that depend on the formula are posted first, then the formula itself. An abort
        // while posting leaves the window open with the edits in place; other errors go to the
        // caller.
        PostIfEditing(_FKoefCDS);
        PostIfEditing(_FDocsCDS);
        PostIfEditing(FormulaCDS);
    } catch (const EAbort&) {
        return false;
    }
    // The three datasets go in one call, so that a new formula is sent along with its coefficients
    // and documents. Changes that remain afterwards count as a failed save.
    if (!services::ApplyCDSArray({FormulaCDS, _FKoefCDS, _FDocsCDS}, 0, 0, 0, 0) || Modified())
        return false;
    if (!ForChoose)
        close();
    return true;
}

// The result is left in two places: the shared choice flag and Chosen, which is read through
// WindowValue. If the record does not pass the check, neither is set and the window stays open.
void TFormulaFrm::Choose()
{
    if (!CheckSprRecordForChoice(FormulaCDS))
        return;
    services::SprChoice().Choose = true;
    Chosen = true;
    close();
}

bool TFormulaFrm::CloseQuery()
{
    if (!Modified())
        return true;
    // Anything but the first button keeps the window open with its changes.
    if (services::AskButtons(QStringLiteral("Вы действительно хотите выйти с потерей сделанных \r\nизменений?"), kQuestion,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return false;
    // Cancelling moves and restores rows in datasets this window watches; rebuilding the list for
    // each would be wasted, as the window is about to close.
    FQuiet = true;
    // Documents and coefficients are reverted before the formula they belong to. For each dataset
    // the open edit is cancelled first, then the posted changes are dropped.
    for (db::TClientDataSet* d : {_FDocsCDS, _FKoefCDS, FormulaCDS}) {
        if (InEdit(d))
            d->Cancel();
        d->CancelUpdates();
    }
    FQuiet = false;
    return true;
}

void TFormulaFrm::ShowKoefBook(int ASpKoefID)
{
    if (ASpKoefID <= 0 || !SpKoefCDS)
        return;
    // The level decides both the title and the part of the book shown. A coefficient not found, or
    // one without a level, gives -1 and the general title.
    const Variant ur = SpKoefCDS->Lookup(QStringLiteral("ID"), Variant(int32_t(ASpKoefID)), QStringLiteral("Ur"));
    const int level = ur.IsEmptyOrNull() ? -1 : ur.AsInteger();
    services::ShowSprKC3View(SpKoefCDS, &services::Services().RefBook(QStringLiteral("_SpKoefKCDS")), QStringLiteral("SpKoef"),
        KoefBookTitle(level),
        {QStringLiteral("Koef"), QStringLiteral("N"), QStringLiteral("Коэффициент"), QStringLiteral("Коэффициент")}, level,
        ASpKoefID);
    // The book was narrowed to one level for viewing. The same dataset feeds the list of available
    // coefficients, which would otherwise offer that level alone.
    services::ClearDataSetFilter(SpKoefCDS);
    ReInitAllKoefData();
}

// The save point is taken before the window opens, so cancelling restores documents added, changed
// or deleted in it. Accepting keeps them in memory, and they are sent with the formula by Save.
bool TFormulaFrm::ShowDocs()
{
    if (!HasRows(FormulaCDS))
        return false;
    const int mark = _FDocsCDS->SavePoint();
    TFormulaDocsFrm docs(*this, CanEditMode);
    const bool ok = docs.exec() == QDialog::Accepted;
    if (!ok) {
        if (InEdit(_FDocsCDS))
            _FDocsCDS->Cancel();
        _FDocsCDS->SetSavePoint(mark);
    }
    // The document window may have posted the formula or changed its Doc, so the state of the
    // controls is worked out again.
    CanEdit();
    return ok;
}

// ---- the documents ----

TFormulaDocsFrm::TFormulaDocsFrm(TFormulaFrm& AOwner, bool ACanEdit)
    : TOrmelForm(&AOwner)
    , FOwner(AOwner)
    , FDS(std::make_unique<db::TDataSource>())
{
    using Self = TFormulaDocsFrm;
    setObjectName(QStringLiteral("FormulaDocsFrm"));
    setWindowTitle(QStringLiteral("Нормативные документы"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {Row(QStringLiteral("Период: с"),
                     {Field(ORMEL_MEMBER(BegDatEdit), "BegDat").OfKind(ui::TValueKind::vkDate), Label(QStringLiteral("по")),
                         Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat").OfKind(ui::TValueKind::vkDate), Stretch()}),
                    Row(QStringLiteral("Документ"),
                        {Field(ORMEL_MEMBER(DescriptionDBEdit), "Description").OfKind(ui::TValueKind::vkMemo)})}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")), Stretch(),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить"))}),
        });
    Build(*this, layout, this, FDS.get());
    ui::TOrmelGridDBTableView* v = cxGrid->ActiveView();
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->GroupByBoxVisible = false;
    services::SetupGridView(*v);
    cxGrid->OrmelProperties().AutoRestore = false;
    // The dataset is the owner's, so Init must have run on the owner before this window is
    // created.
    FDS->SetDataSet(AOwner._FDocsCDS);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Нормативные документы (конструктор формул)"),
                      .Columns = {{"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
                          {"Description", QStringLiteral("Документ"), 60}}},
        *v, *AOwner._FDocsCDS);
    v->Loaded();
    // Without the right to edit, the window still shows the documents but can only be closed by
    // cancelling.
    for (ui::TOrmelDataEditor* e : {BegDatEdit, EndDatDBEdit, DescriptionDBEdit})
        e->SetReadOnly(!ACanEdit);
    AddBtn->setEnabled(ACanEdit);
    DelBtn->setEnabled(ACanEdit);
    SaveBtn->setEnabled(ACanEdit);
    auto on = [this](QPushButton* AButton, auto AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] { Guarded(AHandler); });
    };
    on(AddBtn, [this] { AddDoc(); });
    on(DelBtn, [this] { DeleteDoc(); });
    // The window is accepted only after SaveDocs has finished; if posting fails, Guarded shows the
    // error and the window stays open with the entry.
    on(SaveBtn, [this] {
        SaveDocs();
        accept();
    });
    // Nothing is undone here: ShowDocs sees the rejected result and restores the documents.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    services::Services().Windows().Register(kDocsWindowRef, this);
    resize(760, 460);
}

TFormulaDocsFrm::~TFormulaDocsFrm()
{
    services::Services().Windows().Unregister(kDocsWindowRef, this);
}

void TFormulaDocsFrm::FocusEditor(const QString& AName)
{
    if (AName == QLatin1String("BegDatEdit"))
        BegDatEdit->setFocus();
}

void TFormulaDocsFrm::AddDoc()
{
    db::TClientDataSet* formula = FOwner.FormulaCDS;
    // The formula is posted first, so the new document refers to a formula that is no longer in
    // insert. This post remains even if the document window is then cancelled.
    PostIfEditing(formula);
    const int id = services::GetGenValue(QStringLiteral("Formula_Docs"), true);
    if (id == 0)
        return;
    db::TClientDataSet* docs = FOwner._FDocsCDS;
    docs->Append();
    docs->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    docs->FieldByName(QStringLiteral("Formula_ID")).SetAsInteger(FieldInt(formula, "ID"));
    // The document stays in insert while its text and period are filled in; SaveDocs posts it.
    DescriptionDBEdit->setFocus();
}

// No question is asked, as cancelling the window brings the document back.
void TFormulaDocsFrm::DeleteDoc()
{
    if (HasRows(FOwner._FDocsCDS))
        FOwner._FDocsCDS->Delete();
}

void TFormulaDocsFrm::SaveDocs()
{
    for (ui::TOrmelDataEditor* e : {BegDatEdit, EndDatDBEdit, DescriptionDBEdit})
        e->FinishEditing();
    db::TClientDataSet* docs = FOwner._FDocsCDS;
    PostIfEditing(docs);
    db::TClientDataSet* formula = FOwner.FormulaCDS;
    // Read once before the walk, so every document is compared with the text the formula had on
    // entry. If the formula says A, where A ended yesterday and B starts today, Doc becomes B.
    // When no document qualifies, Doc keeps its text, even if there are no documents left.
    const QString current = formula->FieldByName(QStringLiteral("Doc")).AsString();
    for (docs->First(); HasRows(docs) && !docs->Eof(); docs->Next()) {
        const QString text = docs->FieldByName(QStringLiteral("Description")).AsString();
        if (ValidToday(*docs) && text != current) {
            if (!InEdit(formula))
                formula->Edit();
            formula->FieldByName(QStringLiteral("Doc")).SetAsString(text);
            formula->Post();
            // Stops at the first match, so a later document valid today cannot replace the text
            // just set.
            break;
        }
    }
}

} // namespace ormel::client::refbooks
