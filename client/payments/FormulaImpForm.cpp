/*
 * Edits the schemes by which payment files are imported: a grid of schemes, the fields of the
 * current one, and its formula, built from a dictionary of elements. Init2 binds two client
 * datasets obtained by name, schemes in CDS and formula elements in KoefCDS. After that, a move to
 * another scheme row raises FDS->OnDataChange, which rereads the elements, rebuilds the list of
 * unused ones and adapts the layout to the file type. The buttons change the datasets locally;
 * Save applies both together, and CloseQuery discards what is pending once the user agrees.
 * FElementsOf remembers whose elements are loaded, and FRebuilding keeps the list rebuild from
 * re-entering itself.
 */
#include "client/payments/FormulaImpForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/openers/GridHelpers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TFormulaFrm2, &TFormulaFrm2::Init2);

namespace {

using namespace forms;

// The constructor registers the window under this key and the destructor unregisters it, so both
// must use the same text.
const QString kWindowRef = QStringLiteral("TFormulaFrm2");
// These two captions are also data: TypeCombo offers them, the Type field stores the choice, and
// ApplyKindLayout compares the field with them. After a rewording, rows holding the former text
// would no longer match and would get the layout of the remaining file types.
const QString kPositioned = QStringLiteral("Текстовый с позиционированием");
const QString kDelimited = QStringLiteral("Текстовый с разделителями");

// Init2 works on a copy of this declaration and drops the columns CDS has no field for, so a name
// listed here may be absent from the dataset.
const TListDecl& SchemeGrid()
{
    static const TListDecl d {.StorageName = QStringLiteral("Схемы импорта (конструктор схем)"),
        .Columns = {{"Id", QStringLiteral("КОД")}, {"Name", QStringLiteral("Название схемы импорта")},
            {"Type", QStringLiteral("Тип файла")}, {"pazd", QStringLiteral("Разделитель")}, {"Data", QStringLiteral("Вид даты")},
            {"Data_Format", QStringLiteral("Формат даты")}}};
    return d;
}

// Poz_el, Length_el and PozLen_el are all declared here; ApplyKindLayout later hides the ones the
// file type does not use, finding them by field name.
const TListDecl& KoefGridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Список элементов в формуле (конструктор схем)"),
        .Columns = {{"Name", QStringLiteral("Название элемента")}, {"Poz_el", QStringLiteral("Позиция")},
            {"Length_el", QStringLiteral("Длина")}, {"PozLen_el", QStringLiteral("С какого")}}};
    return d;
}

// A null or closed dataset counts as having no rows. The order of the tests matters, as each one
// protects the next.
bool HasRows(db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Returns 0 for no rows, an unknown field or a null value alike. Callers therefore read 0 as "no
// record", and a real key must not be 0.
int FieldInt(db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = HasRows(ADataSet) ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Posts only in the edit and insert states, so callers can use it before an operation without
// knowing whether a row is being edited.
void PostIfEditing(db::TDataSet* ADataSet)
{
    if (ADataSet && ADataSet->Active() && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert))
        ADataSet->Post();
}

// Runs a handler called from a Qt signal, where an exception must not travel on through the event
// loop. EAbort ends the operation silently; other standard exceptions are shown as an error
// message.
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

// Creates the widgets and connects them to the two data sources, which still have no dataset;
// Init2 supplies those, so it has to run before the form is used.
TFormulaFrm2::TFormulaFrm2(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TFormulaFrm2;
    setObjectName(QStringLiteral("FormulaFrm2"));
    setWindowTitle(QStringLiteral("Конструктор схем импорта платежных документов"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Код"),
                        {Custom(ORMEL_MEMBER(IDEdit)), Label(QStringLiteral("Наименование схемы")),
                            Custom(ORMEL_MEMBER(NameEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Тип файла плат. док-та:"),
                        {Custom(ORMEL_MEMBER(TypeCombo)).WithStretch(1), Label(QStringLiteral("Состояние для записей:")),
                            Custom(ORMEL_MEMBER(StateLookup)).WithStretch(1)}),
                    Row(QStringLiteral("Верхний отступ:"),
                        {Custom(ORMEL_MEMBER(UpEdit)), Label(QStringLiteral("Нижний отступ:")), Custom(ORMEL_MEMBER(DownEdit)),
                            Label(QStringLiteral("Деньги:")), Custom(ORMEL_MEMBER(MoneyEdit)), Custom(ORMEL_MEMBER(PazdLabel)),
                            Custom(ORMEL_MEMBER(PazdEdit))}),
                    Row(QStringLiteral("Источник даты пост-ния:"),
                        {Custom(ORMEL_MEMBER(DataCombo)), Label(QStringLiteral("Формат даты:")),
                            Custom(ORMEL_MEMBER(DataFormatEdit))}),
                    Row(QString(),
                        {Custom(ORMEL_MEMBER(WithoutStrLabel)), Custom(ORMEL_MEMBER(WithoutStrEdit)),
                            Custom(ORMEL_MEMBER(DelSubStrLabel)), Custom(ORMEL_MEMBER(DelSubStrEdit)).WithStretch(1)}),
                    Row(QString(), {Custom(ORMEL_MEMBER(FileMaskLabel)), Custom(ORMEL_MEMBER(FileMaskEdit)), Stretch()}),
                }),
            Panel(TLayout::Horizontal,
                {
                    Custom(ORMEL_MEMBER(AllKoefList)).WithStretch(1),
                    Panel(TLayout::Vertical,
                        {Stretch(), Button(ORMEL_MEMBER(AddKoefBtn), QStringLiteral("Добавить в формулу")),
                            Button(ORMEL_MEMBER(DelKoefBtn), QStringLiteral("Убрать из формулы")), Stretch()}),
                    Panel(TLayout::Vertical,
                        {Custom(ORMEL_MEMBER(KoefGrid)).WithStretch(1),
                            Panel(TLayout::Form,
                                {Row(QStringLiteral("Позиция элемента"),
                                    {Custom(ORMEL_MEMBER(PozEdit)), Label(QStringLiteral("Длина символа")),
                                        Custom(ORMEL_MEMBER(LengthEdit)), Label(QStringLiteral("С какого")),
                                        Custom(ORMEL_MEMBER(PozLenEdit))})})})
                        .WithStretch(1),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")), Stretch(),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("  Отменить"))}),
        });
    // The lines below dereference the widgets named in the layout, so building it comes first.
    Build(*this, layout, this);
    PazdLabel->setText(QStringLiteral("Разделитель:"));
    WithoutStrLabel->setText(QStringLiteral("Пропускать строки с текстом:"));
    DelSubStrLabel->setText(QStringLiteral("Удаляемые символы:"));
    FileMaskLabel->setText(QStringLiteral("Маска имени файла:"));
    AllKoefList->setHeaderLabels({QStringLiteral("Название элемента ")});
    AllKoefList->setRootIsDecorated(false);
    AllKoefList->setToolTip(QStringLiteral("Список доступных элементов "));
    TypeCombo->SetItems({QStringLiteral("Excel"), QStringLiteral("DBF"), kDelimited, kPositioned});
    DataCombo->SetItems({QStringLiteral("Вручную"), QStringLiteral("Из названия"), QStringLiteral("Из файла")});
    // Both grids only display and select a single row; values are changed through the editors
    // beneath them.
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
    cxGrid->OrmelProperties().StorageName = SchemeGrid().StorageName;
    KoefGrid->OrmelProperties().StorageName = KoefGridDecl().StorageName;
    FDS = std::make_unique<db::TDataSource>();
    FKoefDS = std::make_unique<db::TDataSource>();
    // Each editor is paired with its field of the scheme row. A new scheme field needs an entry
    // here, and its editor also belongs in the destructor's list.
    const std::pair<ui::TOrmelDataEditor*, const char*> head[]
        = {{IDEdit, "Id"}, {NameEdit, "Name"}, {TypeCombo, "Type"}, {StateLookup, "SpPlatState_ID"}, {UpEdit, "Up"},
            {DownEdit, "Down"}, {MoneyEdit, "Money"}, {PazdEdit, "pazd"}, {DataCombo, "Data"}, {DataFormatEdit, "Data_Format"},
            {WithoutStrEdit, "WithoutStr"}, {DelSubStrEdit, "DelSubStr"}, {FileMaskEdit, "FileMask"}};
    for (auto [e, f] : head) {
        e->SetDataSource(FDS.get());
        e->SetDataField(QString::fromLatin1(f));
    }
    // The key comes from the generator in AddScheme and links the elements through ID_Form, so it
    // is not typed by hand.
    IDEdit->SetReadOnly(true);
    // These three editors follow the current row of the formula grid, not the scheme row.
    for (auto [e, f] : {std::pair<ui::TOrmelDataEditor*, const char*> {PozEdit, "Poz_el"}, {LengthEdit, "Length_el"},
             {PozLenEdit, "PozLen_el"}}) {
        e->SetDataSource(FKoefDS.get());
        e->SetDataField(QString::fromLatin1(f));
    }

    // The handler is captured by value because the connection outlives this constructor.
    auto on = [this](QPushButton* AButton, auto AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] { Guarded(AHandler); });
    };
    on(AddBtn, [this] { AddScheme(); });
    on(DelBtn, [this] { DeleteScheme(); });
    on(AddKoefBtn, [this] { AddElement(); });
    on(DelKoefBtn, [this] { RemoveElement(); });
    on(SaveBtn, [this] { Save(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    // A double click picks a scheme only in choosing mode. Chosen is set before closing so that
    // WindowValue can report the choice afterwards.
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        if (ForChoose && HasRows(CDS)) {
            Chosen = true;
            close();
        }
    });
    // A call with a field reports a changed value, one without a field a changed row. A new Type
    // only alters the layout. A row change rereads the elements when the key differs: with
    // FElementsOf at 5, moving to scheme 7 reloads, while another event on scheme 5 does nothing.
    FDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (AField && AField->FieldName().compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
            ApplyKindLayout();
        if (!AField && !FRebuilding && FieldInt(CDS, "Id") != FElementsOf)
            Guarded([this] {
                ReadElements();
                ReInitAllKoefData2();
                ApplyKindLayout();
            });
    };
    services::Services().Windows().Register(kWindowRef, this);
    resize(980, 700);
}

// The event is cleared first so that it cannot reach editors already being deleted. The editors
// hold raw pointers to FDS and FKoefDS, which are destroyed as members before Qt would delete the
// child widgets; deleting the editors here keeps them from outliving their sources.
TFormulaFrm2::~TFormulaFrm2()
{
    services::Services().Windows().Unregister(kWindowRef, this);
    FDS->OnDataChange = {};
    for (ui::TOrmelDataEditor* e : {IDEdit, NameEdit, UpEdit, DownEdit, MoneyEdit, PazdEdit, DataFormatEdit, WithoutStrEdit,
             DelSubStrEdit, FileMaskEdit, PozEdit, LengthEdit, PozLenEdit, static_cast<ui::TOrmelDataEditor*>(TypeCombo),
             static_cast<ui::TOrmelDataEditor*>(DataCombo), static_cast<ui::TOrmelDataEditor*>(StateLookup)})
        delete e;
}

// Prepares the window for editing, or for choosing when AForChoose is set. AInitID names the
// scheme to stand on; 0 and -1 mean no particular one, and an unknown key gives a warning and the
// first row. The result is true in all these cases.
bool TFormulaFrm2::Init2(bool AForChoose, int AInitID)
{
    ForChoose = AForChoose;
    Chosen = false;
    SaveBtn->setText(ForChoose ? QStringLiteral("Запомнить") : QStringLiteral("Сохранить"));
    CDS = &services::Services().DataSets().ClientDataSet(QStringLiteral("FormulaImpCDS"));
    KoefCDS = &services::Services().DataSets().ClientDataSet(QStringLiteral("_FKoefImpCDS"));
    // A dataset that is already open is not reopened, so its present contents are kept.
    if (!CDS->Active())
        CDS->Open();
    if (!KoefCDS->Active())
        KoefCDS->Open();
    FDS->SetDataSet(CDS);
    FKoefDS->SetDataSet(KoefCDS);
    // Without the list of states the window still opens; a failure here costs only the choices of
    // StateLookup.
    try {
        StateLookup->SetListSource(
            services::MoneyRefDataSet(QStringLiteral("SpPlatStateCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    } catch (const std::exception&) {
    }
    {
        // A copy, since the shared declaration is constant and the next line removes columns from
        // it. The dataset must be open by now for its fields to be looked up.
        TListDecl grid = SchemeGrid();
        std::erase_if(grid.Columns, [this](const TListColumn& c) { return !CDS->FindField(QString::fromLatin1(c.Field)); });
        ApplyListDecl(grid, *View, *CDS);
        View->Loaded();
        TListDecl koef = KoefGridDecl();
        ApplyListDecl(koef, *KoefView, *KoefCDS);
        KoefView->Loaded();
    }
    if (AInitID != 0 && AInitID != -1) {
        if (!LocateByID(CDS, AInitID, QStringLiteral("Id"), QString(), false)) {
            services::ShowWarning(QStringLiteral("Схема импорта с кодом %1 не найдена!").arg(AInitID));
            CDS->First();
        }
    }
    // The row event skips a scheme whose key equals FElementsOf, so these calls are made directly,
    // whether or not the search above moved the cursor.
    ReadElements();
    ReInitAllKoefData2();
    ApplyKindLayout();
    return true;
}

// Reloads KoefCDS for the current scheme by closing it, setting the ID_Form parameter and opening
// it again. While element changes are pending it returns at once, leaving both the rows and
// FElementsOf as they were. With no scheme the parameter is 0.
void TFormulaFrm2::ReadElements()
{
    auto* koef = dynamic_cast<db::TClientDataSet*>(KoefCDS);
    if (!koef || (koef->Active() && koef->ChangeCount() > 0))
        return;
    // the provider reads the elements of one scheme
    const int id = FieldInt(CDS, "Id");
    koef->Close();
    if (db::TParam* p = koef->Params().FindParam(QStringLiteral("ID_Form")))
        p->SetValue(Variant(int32_t(id)));
    koef->Open();
    // Set only after a successful Open: if that throws, the old key stays and a later row event
    // can try again.
    FElementsOf = id;
}

// Gives the caller the outcome by name: both Chosen and StartFlag return the choice flag, and ID
// is the current scheme's key, or 0 without one. An unknown name yields an empty Variant.
Variant TFormulaFrm2::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("Chosen") || AName == QLatin1String("StartFlag"))
        return Variant(Chosen);
    if (AName == QLatin1String("ID"))
        return Variant(int32_t(FieldInt(CDS, "Id")));
    return Variant();
}

// Lets other code refresh the window by command name. The first command covers the second, because
// the rebuild ends with CanEdit2; unknown names are ignored.
void TFormulaFrm2::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("ReInitAllKoefData2"))
        ReInitAllKoefData2();
    else if (AName == QLatin1String("CanEdit2"))
        CanEdit2();
}

// Fills AllKoefList with the dictionary elements the formula does not use yet. With dictionary
// keys 1, 2, 3 and a formula row whose ID_Elem is 2, the list shows 1 and 3. Without a scheme it
// stays empty.
void TFormulaFrm2::ReInitAllKoefData2()
{
    if (FRebuilding || !CDS || !KoefCDS)
        return;
    FRebuilding = true;
    // The loop below moves the cursor of KoefCDS, so the current key is kept to return to that row
    // afterwards.
    const int current = FieldInt(KoefCDS, "ID");
    try {
        AllKoefList->clear();
        if (HasRows(CDS)) {
            std::vector<int> used;
            if (KoefCDS->Active())
                for (KoefCDS->First(); !KoefCDS->Eof(); KoefCDS->Next())
                    used.push_back(FieldInt(KoefCDS, "ID_Elem"));
            db::TDataSet* dict = services::MoneyRefDataSet(QStringLiteral("ImpKoefCDS"));
            for (dict->First(); !dict->Eof(); dict->Next()) {
                const int id = FieldInt(dict, "ID");
                if (std::find(used.begin(), used.end(), id) != used.end())
                    continue;
                auto* item = new QTreeWidgetItem(AllKoefList, {dict->FieldByName(QStringLiteral("Name")).AsString()});
                // AddElement reads the dictionary key back from this role; the visible text is
                // only the name.
                item->setData(0, Qt::UserRole, id);
            }
            if (AllKoefList->topLevelItemCount() > 0)
                AllKoefList->setCurrentItem(AllKoefList->topLevelItem(0));
            KoefCDS->First();
            if (current != 0)
                LocateByID(KoefCDS, current, QStringLiteral("ID"), QString(), false);
        }
    } catch (const std::exception&) {
        // the lists stay as they are; the editing state follows them below
    }
    FRebuilding = false;
    CanEdit2();
}

// Derives the state of the controls from whether there is a scheme, a free element and a formula
// row. It must run after either list changes, which is why the rebuild ends with it.
void TFormulaFrm2::CanEdit2()
{
    const bool scheme = HasRows(CDS);
    NameEdit->SetReadOnly(!scheme);
    DelBtn->setEnabled(scheme);
    TypeCombo->setEnabled(scheme);
    PazdEdit->setEnabled(scheme);
    AddKoefBtn->setEnabled(scheme && AllKoefList->topLevelItemCount() > 0);
    DelKoefBtn->setEnabled(scheme && HasRows(KoefCDS));
    AllKoefList->setEnabled(scheme);
    KoefGrid->setEnabled(scheme);
    // Adding stays possible with no schemes, or the first could never be made. Saving does too, so
    // that deleting the last scheme can still be applied.
    AddBtn->setEnabled(true);
    SaveBtn->setEnabled(true);
}

// Positioned text describes an element by its start and length, so Length_el and PozLen_el are
// shown and Poz_el is hidden; other types, and an empty one, get the reverse. The separator
// appears for delimited text alone, and the line filters for both text types.
void TFormulaFrm2::ApplyKindLayout()
{
    const QString type = CDS && HasRows(CDS) ? CDS->FieldByName(QStringLiteral("Type")).AsString().trimmed() : QString();
    const bool positioned = type == kPositioned;
    const bool text = positioned || type == kDelimited;
    auto show = [this](const char* AField, bool AOn) {
        // The index is negative when the grid has no such column, which is then skipped.
        if (const int c = ui::FindColumnIndexByFieldName(*KoefView, QString::fromLatin1(AField)); c >= 0)
            KoefView->header()->setSectionHidden(c, !AOn);
    };
    show("Poz_el", !positioned);
    show("Length_el", positioned);
    show("PozLen_el", positioned);
    LengthEdit->setEnabled(positioned);
    PozLenEdit->setEnabled(positioned);
    PozEdit->setEnabled(!positioned);
    PazdLabel->setVisible(type == kDelimited);
    PazdEdit->setVisible(type == kDelimited);
    for (QWidget* w : {static_cast<QWidget*>(WithoutStrLabel), static_cast<QWidget*>(WithoutStrEdit),
             static_cast<QWidget*>(DelSubStrLabel), static_cast<QWidget*>(DelSubStrEdit)})
        w->setVisible(text);
    FileMaskLabel->setText(text ? QStringLiteral("Маска имени файла (с расш.):") : QStringLiteral("Маска имени файла:"));
}

void TFormulaFrm2::AddScheme()
{
    // a key of the table's generator: another constructor cannot take it too
    const int id = services::GetGenValue(QStringLiteral("formulaImp"), true);
    // Without a key no row is appended, so a failed generator call leaves the datasets untouched.
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("Id")).SetAsInteger(id);
    // Setting Id raises a field event, which the row handler does not treat as a new scheme, so
    // the lists and layout are refreshed here. The row remains unposted until AddElement,
    // RemoveElement or Save posts it.
    ReInitAllKoefData2();
    ApplyKindLayout();
    NameEdit->setFocus();
}

// Deletes the formula rows, then the scheme, in the local datasets; the server learns of it
// through Save.
void TFormulaFrm2::DeleteScheme()
{
    if (!HasRows(CDS))
        return;
    PostIfEditing(KoefCDS);
    // The elements go while their scheme is still current, since deleting the scheme moves the
    // cursor and can raise a row event. Each pass returns to the first row until none is left.
    while (HasRows(KoefCDS)) {
        KoefCDS->First();
        KoefCDS->Delete();
    }
    CDS->Delete();
    ReInitAllKoefData2();
    ApplyKindLayout();
}

// Adds the selected dictionary element to the formula and posts it at once, which takes it off the
// list of free elements.
void TFormulaFrm2::AddElement()
{
    // Posting comes before the list item is fetched: the row event it may raise can rebuild
    // AllKoefList, and clearing the list deletes its items, leaving an earlier pointer dangling.
    PostIfEditing(CDS);
    QTreeWidgetItem* item = AllKoefList->currentItem();
    if (!HasRows(CDS) || !item)
        return;
    const int id = services::GetGenValue(QStringLiteral("Svz"), true);
    if (id == 0)
        return;
    // For scheme 12 and dictionary element 7, the row gets ID_Form 12 and 7 in both ID_Elem and
    // ID_1, while ID is its own generated key.
    try {
        KoefCDS->Append();
        KoefCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        KoefCDS->FieldByName(QStringLiteral("ID_Form")).SetAsInteger(FieldInt(CDS, "Id"));
        KoefCDS->FieldByName(QStringLiteral("ID_Elem")).SetAsInteger(item->data(0, Qt::UserRole).toInt());
        KoefCDS->FieldByName(QStringLiteral("ID_1")).SetAsInteger(item->data(0, Qt::UserRole).toInt());
        KoefCDS->FieldByName(QStringLiteral("Name")).SetAsString(item->text(0));
        KoefCDS->Post();
    } catch (...) {
        // A half-filled row is withdrawn and the lists are rebuilt before the exception goes on to
        // Guarded, which shows it.
        if (KoefCDS->State() == db::dsInsert)
            KoefCDS->Cancel();
        ReInitAllKoefData2();
        throw;
    }
    ReInitAllKoefData2();
}

void TFormulaFrm2::RemoveElement()
{
    // Posting the scheme may reload or rebuild the lists and move the cursor, so the chosen
    // element's key is taken first and located again afterwards.
    const int current = FieldInt(KoefCDS, "ID");
    PostIfEditing(CDS);
    if (current != 0)
        LocateByID(KoefCDS, current, QStringLiteral("ID"), QString(), false);
    if (!HasRows(CDS) || !HasRows(KoefCDS))
        return;
    KoefCDS->Delete();
    // With its row gone, the element is no longer among the used ones and returns to the free
    // list.
    ReInitAllKoefData2();
}

// Returns true only when both datasets were applied and no change is left in either. On a missing
// name or a failed apply the window stays open with the data still in it.
bool TFormulaFrm2::Save()
{
    // Text still being typed in an editor has to reach its field before the name is checked and
    // the rows are posted.
    for (ui::TOrmelDataEditor* e :
        {NameEdit, UpEdit, DownEdit, MoneyEdit, PazdEdit, DataFormatEdit, WithoutStrEdit, DelSubStrEdit, FileMaskEdit, PozEdit,
            LengthEdit, PozLenEdit, static_cast<ui::TOrmelDataEditor*>(TypeCombo), static_cast<ui::TOrmelDataEditor*>(DataCombo)})
        e->FinishEditing();
    // a scheme needs its name before anything of it is posted
    if (HasRows(CDS) || (CDS && CDS->State() == db::dsInsert))
        if (CDS->FieldByName(QStringLiteral("Name")).AsString().trimmed().isEmpty()) {
            services::ShowError(QStringLiteral("Укажите название формулы!"));
            NameEdit->setFocus();
            return false;
        }
    PostIfEditing(KoefCDS);
    PostIfEditing(CDS);
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    auto* koef = dynamic_cast<db::TClientDataSet*>(KoefCDS);
    if (!cds || !services::ApplyCDSArray({cds, koef}, 0, 0, 0, 0))
        return false;
    // An apply call that reports success may still leave rows in a change log, so both logs must
    // be empty before the window closes.
    if ((cds->ChangeCount() > 0) || (koef && koef->ChangeCount() > 0))
        return false;
    // In choosing mode the window stays open after saving, so a scheme can still be picked by
    // double click.
    if (!ForChoose)
        close();
    return true;
}

// Answers whether the window may close. Without changes it agrees silently; otherwise only the
// first button, "Да", returns 1 and lets the changes be dropped.
bool TFormulaFrm2::CloseQuery()
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    auto* koef = dynamic_cast<db::TClientDataSet*>(KoefCDS);
    // A scheme row still being edited is tested separately, because the change log counts posted
    // changes.
    const bool editing = CDS && CDS->Active() && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert);
    const bool changed = editing || (cds && cds->ChangeCount() > 0) || (koef && koef->ChangeCount() > 0);
    if (!changed)
        return true;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите выйти с потерей сделанных \r\nизменений?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
        != 1)
        return false;
    // The open edit is cancelled before the posted changes are undone. The datasets are obtained
    // by name and not owned by the window, so changes left in them could turn up at the next
    // opening.
    if (koef && koef->Active()) {
        if (koef->State() == db::dsEdit || koef->State() == db::dsInsert)
            koef->Cancel();
        koef->CancelUpdates();
    }
    if (cds) {
        if (editing)
            cds->Cancel();
        cds->CancelUpdates();
    }
    return true;
}

} // namespace ormel::client::payments
