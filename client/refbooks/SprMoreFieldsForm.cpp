/*
 * Edits the extra columns that belong to a system query, with a modal dialog for the
 * value-to-colour pairs of one column. Moving in the query list calls QueryNameChanged, which
 * filters the shared columns dataset to that query. The editors write into that dataset through
 * FFieldsDS, whose change handler sets dependent values and calls CanEdit to bring the buttons
 * into line. Both windows work directly on datasets taken from the services, so changes gather
 * there until SaveBtnClick applies them or CancelBtnClick drops them. Init has to run after the
 * constructor, because the constructor binds the editors to a data source that has no dataset yet.
 */
#include "client/refbooks/SprMoreFieldsForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/EtalonSQLForm.h"
#include "client/refbooks/Guarded.h"
#include "client/refbooks/SpDataModule.h"
#include "client/services/checks/EditorHelpers.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSprMoreFieldsFrm, &TSprMoreFieldsFrm::Init);

namespace {

using namespace forms;

// Register and Unregister have to use the same key, so both take it from here.
const QString kWindow = QStringLiteral("TSprMoreFieldsFrm");
constexpr int kWarning = 2;

// Puts the row into edit state for a value written by code. A row already in edit is left alone,
// so what the user has typed so far stays part of the same edit.
void EditRow(db::TDataSet& ADataSet)
{
    if (!InEdit(&ADataSet))
        ADataSet.Edit();
}

// A lookup editor's choice goes into the field at once, so what follows from it (the sizes of a
// data type) shows while the user is still in the editor.
void WriteOnChoice(ui::TOrmelDBLookupComboBox* AEditor)
{
    // QComboBox emits activated when the user picks an entry, not when code changes the index, so
    // moving to another row does not write a value back. If the inner widget is not a QComboBox
    // nothing is connected and the value goes into the field in the editor's ordinary way. AEditor
    // is the context object, so the connection ends with the editor.
    if (auto* combo = qobject_cast<QComboBox*>(AEditor->InnerWidget()))
        QObject::connect(combo, &QComboBox::activated, AEditor, [AEditor] { Guarded([&] { AEditor->FinishEditing(); }); });
}

} // namespace

// Both data sources are created in the initializer list because Build needs FFieldsDS to bind the
// editors. No data is touched here; the datasets are attached in Init.
TSprMoreFieldsFrm::TSprMoreFieldsFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FFieldsDS(std::make_unique<db::TDataSource>())
    , FQueryDS(std::make_unique<db::TDataSource>())
{
    using Self = TSprMoreFieldsFrm;
    setObjectName(QStringLiteral("SprMoreFieldsFrm"));
    setWindowTitle(QStringLiteral("Классификатор дополнительных колонок основных реестров"));
    const TNode layout = Panel(TLayout::Horizontal,
        {
            Group(QStringLiteral("Виды объектов учета (запросы)"), TLayout::Vertical,
                {Custom(ORMEL_MEMBER(QueryNameGrid)).WithStretch(1),
                    Button(ORMEL_MEMBER(EtalonSQLBtn), QStringLiteral("Оригинальный SQL-запрос"))})
                .WithStretch(1),
            Panel(TLayout::Vertical,
                {
                    Custom(ORMEL_MEMBER(FieldsGrid)).WithStretch(2),
                    Panel(TLayout::Horizontal,
                        {
                            Panel(TLayout::Form,
                                {
                                    Field(ORMEL_MEMBER(CaptionEdit), "Caption", QStringLiteral("Заголовок")),
                                    Field(ORMEL_MEMBER(DataTypeEdit), "coreSpDataType_ID", QStringLiteral("Тип данных")),
                                    Field(ORMEL_MEMBER(ColumnKindEdit), "coreSpColumnKind_ID", QStringLiteral("Вид")),
                                    Field(ORMEL_MEMBER(PrecisionEdit), "Precision", QStringLiteral("Точность")),
                                    Field(ORMEL_MEMBER(SizeEdit), "Size", QStringLiteral("Размер")),
                                    Custom(ORMEL_MEMBER(CastFormatLabel)),
                                    Field(ORMEL_MEMBER(VisibleEdit), "Visible",
                                        QStringLiteral("Включить видимость колонки при первом обращении к реестру")),
                                })
                                .WithStretch(1),
                            Panel(TLayout::Form,
                                {
                                    Field(ORMEL_MEMBER(FieldTextEdit), "FieldText", QStringLiteral("Значение секции \"Fields\"")),
                                    Field(ORMEL_MEMBER(JoinTextEdit), "JoinText", QStringLiteral("Значение секции \"Joins\"")),
                                    Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")),
                                })
                                .WithStretch(2),
                        })
                        .WithStretch(1),
                    Panel(TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                            Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")),
                            Button(ORMEL_MEMBER(ItemsBtn), QStringLiteral("Параметры")), Stretch(),
                            Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")),
                            Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                            Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
                })
                .WithStretch(3),
        });
    // Until this call the widget members are null. The grid set-up, the memo hooks and the button
    // connections below dereference them, so the tree has to be built first.
    Build(*this, layout, this, FFieldsDS.get());
    for (ui::TOrmelGrid* g : {QueryNameGrid, FieldsGrid}) {
        services::SetupGridView(*g->ActiveView());
        // The grids serve for choosing a row. Values are changed in the bound editors beside them,
        // so typing in a cell must not start an edit.
        g->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    for (ui::TOrmelDBMemo* m : {FieldTextEdit, JoinTextEdit})
        ui::EditDBMemoOnDoubleClick(*m, m == FieldTextEdit ? QStringLiteral("Fields") : QStringLiteral("Joins"), true);
    ui::EditDBMemoOnDoubleClick(*PrimEdit, QStringLiteral("Примечание"));
    connect(AddBtn, &QPushButton::clicked, this, [this] { Guarded([this] { AddBtnClick(); }); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { Guarded([this] { DelBtnClick(); }); });
    connect(ItemsBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ItemsBtnClick(); }); });
    connect(EtalonSQLBtn, &QPushButton::clicked, this, [this] { Guarded([this] { EtalonSQLBtnClick(); }); });
    connect(QueryNameGrid->ActiveView(), &QAbstractItemView::doubleClicked, this,
        [this] { Guarded([this] { EtalonSQLBtnClick(); }); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { Guarded([this] { SaveBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { Guarded([this] { CancelBtnClick(); }); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    resize(1200, 720);
    // Registration lets the posting rules of the datasets reach this window through IOwningWindow.
    // It comes last, when the editors they may ask to focus already exist.
    services::Services().Windows().Register(kWindow, this);
}

TSprMoreFieldsFrm::~TSprMoreFieldsFrm()
{
    // The window leaves the register before anything is taken apart, so the posting rules can no
    // longer find it. The data sources are detached next, so that resetting the filter below does
    // not call the change handlers of a window being destroyed. The columns dataset belongs to the
    // services and outlives the window, hence it must not keep this window's filter.
    services::Services().Windows().Unregister(kWindow, this);
    FFieldsDS->SetDataSet(nullptr);
    FQueryDS->SetDataSet(nullptr);
    if (FieldsCDS) {
        FieldsCDS->SetFiltered(false);
        FieldsCDS->SetFilter(QString());
    }
}

// Takes the shared datasets, opens those that are closed, fills the two grids and then connects
// the change handlers. The handlers are assigned after the datasets are attached, so attaching
// does not run them, and QueryNameChanged is called by hand at the end for the first row.
bool TSprMoreFieldsFrm::Init()
{
    services::TClientServices& s = services::Services();
    FieldsCDS = &s.DataSets().ClientDataSet(QStringLiteral("SpMoreFieldsCDS"));
    ItemsCDS = &s.DataSets().ClientDataSet(QStringLiteral("SpMoreFieldsItemsCDS"));
    db::TDataSet& types = s.DataSets().DataSet(QStringLiteral("SpDataTypeCDS"));
    db::TDataSet& kinds = s.DataSets().DataSet(QStringLiteral("SpColumnKindCDS"));
    db::TDataSet& queries = s.DataSets().DataSet(QStringLiteral("SpQueryNameCDS"));
    for (db::TDataSet* ds : {&types, &kinds, &queries})
        services::OpenDataSetIfClosed(ds);
    services::OpenDataSetIfClosed(FieldsCDS, false, true);
    services::OpenDataSetIfClosed(ItemsCDS);
    // The query list is a copy in memory, so walking through it does not move the current row of
    // the shared SpQueryNameCDS.
    QueryNameCDS = std::make_unique<db::TMemDataSet>();
    QueryNameCDS->LoadFromDataSet(queries);
    QueryNameCDS->First();
    FQueryDS->SetDataSet(QueryNameCDS.get());
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Виды объектов учета (запросы)"),
                      .Columns = {{"Name", QStringLiteral("Наименование"), 40}}},
        *QueryNameGrid->ActiveView(), *QueryNameCDS);
    ApplyListDecl(
        TListDecl {.StorageName = QStringLiteral("Классификатор дополнительных колонок"),
            .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Caption", QStringLiteral("Заголовок"), 30},
                {"DataType", QStringLiteral("Тип данных"), 14}, {"Visible", QStringLiteral("По умолчанию видима"), 8},
                {"FieldText", QStringLiteral("Значение секции \"Fields\""), 30},
                {"JoinText", QStringLiteral("Значение секции \"Joins\""), 30}, {"Prim", QStringLiteral("Примечание"), 20}}},
        *FieldsGrid->ActiveView(), *FieldsCDS);
    DataTypeEdit->SetListSource(&types, QStringLiteral("ID"), QStringLiteral("Name"));
    ColumnKindEdit->SetListSource(&kinds, QStringLiteral("ID"), QStringLiteral("Name"));
    FFieldsDS->SetDataSet(FieldsCDS);
    // A data type chosen here reaches the field at once, which fires the handler below and fills
    // in the precision and size before the user leaves the editor.
    WriteOnChoice(DataTypeEdit);
    WriteOnChoice(ColumnKindEdit);
    // A null field means that the row or the whole dataset changed, so the state of all commands
    // is worked out again. A named field means that one value changed: a new data type resets
    // precision and size, a new kind may switch the items button, and a new precision or size
    // alters the format text shown in the label. FChangingType stops the type branch from starting
    // again while DataTypeEditChange is still writing.
    FFieldsDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField) {
            CanEdit();
            return;
        }
        if (AField->FieldName().compare(QLatin1String("coreSpDataType_ID"), Qt::CaseInsensitive) == 0 && !FChangingType)
            DataTypeEditChange();
        else if (AField->FieldName().compare(QLatin1String("coreSpColumnKind_ID"), Qt::CaseInsensitive) == 0)
            CanEdit();
        else if (AField->FieldName() == QLatin1String("Precision") || AField->FieldName() == QLatin1String("Size"))
            CastFormatLabel->setText(FieldsCDS->FieldByName(QStringLiteral("SQLFormatStr")).AsString());
    };
    // Row moves matter here, changes of single fields do not. The call is guarded because
    // QueryNameChanged may post a pending column, and that post can be refused.
    FQueryDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            Guarded([this] { QueryNameChanged(); });
    };
    // FQueryFilter is still empty at this point, so it cannot equal the new filter text and the
    // first filter is certain to be applied.
    QueryNameChanged();
    return true;
}

// Gives 0 when the query list is empty. Callers treat 0 as "no query": adding is refused and the
// SQL window is not opened.
int TSprMoreFieldsFrm::CurrentQueryID() const
{
    return HasRow(QueryNameCDS.get()) ? QueryNameCDS->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
}

// Gives 0 both for an empty list and for a column whose type is not chosen yet. DataTypeEditChange
// and CanEdit then take their default path, with no precision and no size.
int TSprMoreFieldsFrm::DataType() const
{
    const db::TField* f = HasRow(FieldsCDS) ? FieldsCDS->FindField(QStringLiteral("coreSpDataType_ID")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Shows the columns of the current query by filtering the shared dataset, for example with
// "cfgSpQueryName_ID = 7". With no query the condition becomes "= 0".
void TSprMoreFieldsFrm::QueryNameChanged()
{
    if (!FieldsCDS)
        return;
    const QString filter = QStringLiteral("cfgSpQueryName_ID = ") + QString::number(CurrentQueryID());
    // The query data source also reports changes that leave the same query current. Without this
    // test each of them would post the row being edited and jump back to the first column.
    if (filter == FQueryFilter)
        return;
    // A column being edited is posted while the old filter still holds. FQueryFilter is written
    // after that, so when the post is refused the old filter stays in force and the next
    // notification tries again.
    if (InEdit(FieldsCDS))
        FieldsCDS->Post();
    FQueryFilter = filter;
    FieldsCDS->SetFiltered(false);
    FieldsCDS->SetFilter(filter);
    FieldsCDS->SetFiltered(true);
    FieldsCDS->First();
    CanEdit();
}

// Appends a column for the current query with a fresh code. A pending row is posted first, so a
// refused post stops the addition before a code is taken.
void TSprMoreFieldsFrm::AddBtnClick()
{
    if (!FieldsCDS || CurrentQueryID() == 0)
        return;
    if (InEdit(FieldsCDS))
        FieldsCDS->Post();
    const int32_t id = services::GetGenValue(QStringLiteral("SpMoreFields"), true);
    // A zero code means the generator gave none. Leaving here, before Append, keeps a row without
    // a key out of the list.
    if (id == 0)
        return;
    FieldsCDS->Append();
    FieldsCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // The new row has to carry the current query's code, otherwise the filter set by
    // QueryNameChanged would hide it once posted.
    FieldsCDS->FieldByName(QStringLiteral("cfgSpQueryName_ID")).SetAsInteger(CurrentQueryID());
    // Kind 1 is the starting value. CanEdit opens the items button for kind 2, so a new column has
    // that button disabled until its kind is changed.
    FieldsCDS->FieldByName(QStringLiteral("coreSpColumnKind_ID")).SetAsInteger(1);
    FieldsCDS->FieldByName(QStringLiteral("Visible")).SetAsBoolean(false);
    CanEdit();
    ui::FocusEditSelectAll(CaptionEdit);
}

void TSprMoreFieldsFrm::DelBtnClick()
{
    if (!HasRow(FieldsCDS))
        return;
    // A row that was never posted has nothing to delete, so cancelling the insert removes it.
    if (FieldsCDS->State() == db::dsInsert)
        FieldsCDS->Cancel();
    else {
        if (FieldsCDS->State() == db::dsEdit)
            FieldsCDS->Cancel();
        // the column's colour pairs go with it, in the same save
        while (HasRow(ItemsCDS))
            ItemsCDS->Delete();
        // The column goes after its pairs. The loop above runs until ItemsCDS is empty and relies
        // on that dataset showing the pairs of the current column; deleting the column first would
        // move to another row, and the loop would then see that row's pairs.
        FieldsCDS->Delete();
    }
    CanEdit();
}

// Overwrites precision and size with the defaults of the chosen type, so values typed for the
// previous type do not survive a change of type. The flag is cleared on the exception path too;
// left set, it would make the window ignore later type changes.
void TSprMoreFieldsFrm::DataTypeEditChange()
{
    if (!HasRow(FieldsCDS))
        return;
    FChangingType = true;
    try {
        EditRow(*FieldsCDS);
        int precision = 0, size = 0;
        // Type 2 gets precision 18 and size 4, type 3 gets precision 256 and size 0, and other
        // types get 0 for both. CanEdit follows the same split: both editors are open for type 2,
        // precision alone for type 3, neither for the rest.
        switch (DataType()) {
        case 2: precision = 18, size = 4; break;
        case 3: precision = 256; break;
        default: break;
        }
        FieldsCDS->FieldByName(QStringLiteral("Precision")).SetAsInteger(precision);
        FieldsCDS->FieldByName(QStringLiteral("Size")).SetAsInteger(size);
    } catch (...) {
        FChangingType = false;
        throw;
    }
    FChangingType = false;
    CanEdit();
}

void TSprMoreFieldsFrm::ItemsBtnClick()
{
    if (!HasRow(FieldsCDS) || !ItemsBtn->isEnabled())
        return;
    // the items need their column saved as a row first: they are its detail
    if (InEdit(FieldsCDS))
        FieldsCDS->Post();
    // The mark is taken before the dialog opens. Going back to it undoes what this dialog did,
    // while pairs changed in an earlier, accepted dialog and not yet saved are kept.
    const int savePoint = ItemsCDS->SavePoint();
    TSprMoreFieldsItemsFrm items(*ItemsCDS, *FieldsCDS, this);
    // The dialog lives on the stack. The pointer is set for the time of the modal loop so that
    // FocusEditor and RefreshCommands can reach it, and is cleared as soon as the loop ends.
    ItemsFrm = &items;
    const bool ok = items.ShowModal() == QDialog::Accepted;
    ItemsFrm = nullptr;
    if (!ok) {
        // A pair still being edited is cancelled first, so that the return to the mark starts from
        // posted rows.
        if (InEdit(ItemsCDS))
            ItemsCDS->Cancel();
        ItemsCDS->SetSavePoint(savePoint);
    }
    CanEdit();
}

void TSprMoreFieldsFrm::EtalonSQLBtnClick()
{
    const int id = CurrentQueryID();
    if (id == 0)
        return;
    TEtalonSQLFrm frm(this);
    frm.ShowSysQuery(id, QStringLiteral("SQL-запрос"));
}

// An open edit counts as a change even before it is posted, and so do posted rows that have not
// been sent to the server. The result drives the two buttons in CanEdit and the question in
// closeEvent. Datasets that are unset or closed are passed over.
bool TSprMoreFieldsFrm::Modified() const
{
    for (const db::TClientDataSet* ds : {FieldsCDS, ItemsCDS})
        if (ds && ds->Active() && (InEdit(ds) || ds->ChangeCount() > 0))
            return true;
    return false;
}

// Posts the pending row and then applies the changes. The result is false when the window was not
// initialised, when a check refused the post or when applying failed; in the case of a refused
// post the row stays open for correction.
bool TSprMoreFieldsFrm::SaveBtnClick()
{
    if (!FieldsCDS)
        return false;
    try {
        if (InEdit(FieldsCDS))
            FieldsCDS->Post();
    } catch (const EAbort&) {
        return false; // the check has shown why
    }
    const bool saved = services::ApplyCDSArray({FieldsCDS}, 0, 0, 0, 0);
    CanEdit();
    return saved;
}

// Drops both the open edit and the posted but unsaved changes. The pairs come first because they
// are the detail of the columns: undoing the columns first could move or remove the row they hang
// on.
void TSprMoreFieldsFrm::CancelBtnClick()
{
    for (db::TClientDataSet* ds : {ItemsCDS, FieldsCDS})
        if (ds && ds->Active()) {
            if (InEdit(ds))
                ds->Cancel();
            ds->CancelUpdates();
        }
    CanEdit();
}

// Works out the state of every editor and button from the current row, so callers need not know
// what depends on what. It is called after each action and from the change handler, and it writes
// no data.
void TSprMoreFieldsFrm::CanEdit()
{
    const bool rows = HasRow(FieldsCDS);
    const int type = DataType();
    for (QWidget* w : std::initializer_list<QWidget*> {
             CaptionEdit, DataTypeEdit, ColumnKindEdit, VisibleEdit, FieldTextEdit, JoinTextEdit, PrimEdit})
        services::SetComponentEditMode(w, rows);
    services::SetComponentEditMode(PrecisionEdit, rows && (type == 2 || type == 3));
    services::SetComponentEditMode(SizeEdit, rows && type == 2);
    DelBtn->setEnabled(rows);
    const db::TField* kind = rows ? FieldsCDS->FindField(QStringLiteral("coreSpColumnKind_ID")) : nullptr;
    // Value-to-colour pairs belong to column kind 2; for another kind, an empty kind or no row the
    // button is disabled. ItemsBtnClick tests the button's state as its own precondition, so this
    // line decides there too.
    ItemsBtn->setEnabled(kind && !kind->IsNull() && kind->AsInteger() == 2);
    AddBtn->setEnabled(CurrentQueryID() != 0);
    EtalonSQLBtn->setEnabled(CurrentQueryID() != 0);
    const bool modified = Modified();
    SaveBtn->setEnabled(modified);
    CancelBtn->setEnabled(modified);
    CastFormatLabel->setText(rows ? FieldsCDS->FieldByName(QStringLiteral("SQLFormatStr")).AsString() : QString());
}

bool TSprMoreFieldsFrm::Visible() const
{
    return isVisible();
}

// Finds the editor by its object name, in this window first and then in the items dialog if it is
// open. An unknown name is ignored.
void TSprMoreFieldsFrm::FocusEditor(const QString& AName)
{
    QWidget* w = findChild<QWidget*>(AName);
    if (!w && ItemsFrm)
        w = ItemsFrm->findChild<QWidget*>(AName);
    if (w)
        ui::FocusEditSelectAll(w);
}

// Called with the name of the state to refresh: "CanEdit" is for this window, "CanItemsEdit" for
// the dialog while it is open. Other names do nothing.
void TSprMoreFieldsFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("CanEdit"))
        CanEdit();
    else if (AName == QLatin1String("CanItemsEdit") && ItemsFrm)
        ItemsFrm->CanItemsEdit();
}

// Closing with unsaved changes asks first. Answer 1, "Да", drops the changes and goes on; another
// answer keeps the window open with everything as it was.
void TSprMoreFieldsFrm::closeEvent(QCloseEvent* AEvent)
{
    if (Modified()) {
        if (services::AskButtons(QStringLiteral("Имеются изменения!\r\n\r\nОтменить произведенные изменения?"), kWarning,
                {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1) {
            AEvent->ignore();
            return;
        }
        CancelBtnClick();
    }
    TOrmelForm::closeEvent(AEvent);
    // the register lists read the definitions of their query from the same dataset
    if (AEvent->isAccepted() && FieldsCDS) {
        // FQueryFilter is cleared together with the dataset's filter. If it kept the old text,
        // QueryNameChanged would take the filter for already applied and leave the columns of all
        // queries in the list.
        FieldsCDS->SetFiltered(false);
        FieldsCDS->SetFilter(QString());
        FQueryFilter.clear();
    }
}

// Works on the caller's datasets by reference and owns neither, so both must outlive the dialog.
// The column whose pairs are edited is the current row of AFields.
TSprMoreFieldsItemsFrm::TSprMoreFieldsItemsFrm(db::TClientDataSet& AItems, db::TClientDataSet& AFields, QWidget* AParent)
    : TOrmelForm(AParent)
    , FItems(AItems)
    , FFields(AFields)
    , FDS(std::make_unique<db::TDataSource>())
{
    using Self = TSprMoreFieldsItemsFrm;
    setObjectName(QStringLiteral("ItemsFrm"));
    setWindowTitle(QStringLiteral("Параметры"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(ItemsGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {Field(ORMEL_MEMBER(DataValueIntEdit), "DataValueInt", QStringLiteral("Значение поля")),
                    Row(QStringLiteral("Цвет ячейки"),
                        {Field(ORMEL_MEMBER(ItemValueIntEdit), "ItemValueInt"),
                            Button(ORMEL_MEMBER(ColorBtn), QStringLiteral("..."))})}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddItemBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelItemBtn), QStringLiteral("Удалить")), Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Отменить"))}),
        });
    Build(*this, layout, this, FDS.get());
    services::SetupGridView(*ItemsGrid->ActiveView());
    ItemsGrid->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Параметры дополнительной колонки"),
                      .Columns = {{"DataValueInt", QStringLiteral("Значение поля"), 14},
                          {"ItemValueInt", QStringLiteral("Цвет ячейки"), 14}},
                      .HiddenFields = {QStringLiteral("ID"), QStringLiteral("SpMoreFields_ID")}},
        *ItemsGrid->ActiveView(), FItems);
    FDS->SetDataSet(&FItems);
    // Attaching the dataset above did not run this handler, hence the direct call of CanItemsEdit
    // at the end of the constructor.
    FDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            CanItemsEdit();
    };
    connect(AddItemBtn, &QPushButton::clicked, this, [this] { Guarded([this] { AddItemBtnClick(); }); });
    connect(DelItemBtn, &QPushButton::clicked, this, [this] { Guarded([this] { DelItemBtnClick(); }); });
    connect(ColorBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ColorBtnClick(); }); });
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The pending pair is posted before the dialog is accepted. If the post is refused,
            // accept is not reached and the dialog stays open on that row.
            if (InEdit(&FItems))
                FItems.Post();
            accept();
        });
    });
    // Nothing is undone here; ItemsBtnClick sees that the dialog was not accepted and takes the
    // changes back.
    connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
    resize(480, 420);
    CanItemsEdit();
}

TSprMoreFieldsItemsFrm::~TSprMoreFieldsItemsFrm()
{
    // The dataset lives on after the dialog, so the link is cut before the handler's target
    // disappears.
    FDS->SetDataSet(nullptr);
}

// Adds a pair to the current column. The previous pair is posted first, and no row is appended
// when the generator gives no code.
void TSprMoreFieldsItemsFrm::AddItemBtnClick()
{
    if (InEdit(&FItems))
        FItems.Post();
    const int32_t id = services::GetGenValue(QStringLiteral("SpMoreFieldsItems"), true);
    if (id == 0)
        return;
    FItems.Append();
    FItems.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // The link to the column is written by hand from its current row, which ItemsBtnClick has
    // posted before opening the dialog.
    FItems.FieldByName(QStringLiteral("SpMoreFields_ID")).SetAsInteger(FFields.FieldByName(QStringLiteral("ID")).AsInteger());
    CanItemsEdit();
    ui::FocusEditSelectAll(DataValueIntEdit);
}

void TSprMoreFieldsItemsFrm::DelItemBtnClick()
{
    if (!HasRow(&FItems))
        return;
    if (FItems.State() == db::dsInsert)
        FItems.Cancel();
    else
        FItems.Delete();
    CanItemsEdit();
}

// The colour is kept as the system's colour value: red in the low byte, blue in the high one.
void TSprMoreFieldsItemsFrm::ColorBtnClick()
{
    if (!HasRow(&FItems))
        return;
    const db::TField& f = FItems.FieldByName(QStringLiteral("ItemValueInt"));
    // A pair without a colour starts the colour dialog at white. A stored 255 reads back as pure
    // red, and 0xFF0000 as pure blue.
    const int now = f.IsNull() ? 0xFFFFFF : f.AsInteger();
    const QColor chosen = QColorDialog::getColor(QColor(now & 0xFF, (now >> 8) & 0xFF, (now >> 16) & 0xFF), this);
    // A cancelled colour dialog returns an invalid colour. Leaving before EditRow means that the
    // row is not put into edit for nothing.
    if (!chosen.isValid())
        return;
    EditRow(FItems);
    // Packs the three parts in the order in which they were read above: red 255, green 128, blue 0
    // gives 255 + 128 * 256 = 33023.
    FItems.FieldByName(QStringLiteral("ItemValueInt")).SetAsInteger(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

// With no pairs there is nothing to edit, colour or delete. Adding stays enabled, since it is the
// way out of an empty list.
void TSprMoreFieldsItemsFrm::CanItemsEdit()
{
    const bool rows = HasRow(&FItems);
    for (QWidget* w : std::initializer_list<QWidget*> {DataValueIntEdit, ItemValueIntEdit})
        services::SetComponentEditMode(w, rows);
    ColorBtn->setEnabled(rows);
    DelItemBtn->setEnabled(rows);
}

} // namespace ormel::client::refbooks
