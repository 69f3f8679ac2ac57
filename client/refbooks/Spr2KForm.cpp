/*
 * Edits a matrix of coefficients: the left grid lists the cells, the right one the dated values,
 * which are changed through three editors below it. Init binds the two datasets handed in by the
 * caller, filters the matrix by the fixed keys and reads the edit right. AddK and DelK change the
 * values locally; SaveChanges posts, applies and rereads, while CancelChanges and a refusal to
 * save in CloseQuery drop the changes. CanEdit follows these steps to bring the buttons and
 * editors in line with the data. The matrix filter is the caller's and is put back when the window
 * closes.
 */
#include "client/refbooks/Spr2KForm.h"
#include "client/refbooks/SprNames.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSpr2kFrm, &TSpr2kFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;

// An empty or null key becomes 0, which Init takes as "this key is not fixed".
int KeyValue(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
}

} // namespace

TSpr2kFrm::TSpr2kFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TSpr2kFrm;
    setObjectName(QStringLiteral("Spr2kFrm"));
    setWindowTitle(QStringLiteral("Коэффициенты  матрицы"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Custom(ORMEL_MEMBER(cxdbGridConteiner)).WithStretch(3),
                    Group(QStringLiteral("Коэффициенты"), TLayout::Vertical,
                        {
                            Custom(ORMEL_MEMBER(cxGrid1)).WithStretch(1),
                            Panel(TLayout::Form,
                                {
                                    Label(QStringLiteral("Начало")),
                                    Custom(ORMEL_MEMBER(BegDatDBEdit)),
                                    Label(QStringLiteral("Окончание")),
                                    Custom(ORMEL_MEMBER(EndDatDBEdit)),
                                    Label(QStringLiteral("Величина")),
                                    Custom(ORMEL_MEMBER(ValDBEdit)),
                                }),
                            Panel(TLayout::Horizontal,
                                {Button(ORMEL_MEMBER(AddKBtn), QStringLiteral("Добавить")),
                                    Button(ORMEL_MEMBER(DelKBtn), QStringLiteral(" Удалить"))}),
                        })
                        .WithStretch(2),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QString()).WithStretch(1), Button(ORMEL_MEMBER(SaveChangeBtn), QStringLiteral("Запомнить")),
                    Button(ORMEL_MEMBER(CancelChangeBtn), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
        });
    Build(*this, layout, this);
    DBGrid = cxdbGridConteiner->ActiveView();
    _DBGrid = cxGrid1->ActiveView();
    // Neither grid edits in its cells, so a value is typed in the three editors and stays pending
    // until something posts it.
    for (ui::TOrmelGridDBTableView* v : {DBGrid, _DBGrid}) {
        services::SetupGridView(*v);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // The window owns the two data sources but not the datasets. The editors can be bound here
    // already, since Init just puts the datasets behind the sources.
    FOwnDS = std::make_unique<db::TDataSource>();
    FOwnValuesDS = std::make_unique<db::TDataSource>();
    DS = FOwnDS.get();
    _DS = FOwnValuesDS.get();
    BegDatDBEdit->SetDataField(QStringLiteral("BegDat"));
    EndDatDBEdit->SetDataField(QStringLiteral("EndDat"));
    ValDBEdit->SetDataField(QStringLiteral("Val"));
    // The cast gives the braced list one element type; without it the list of mixed pointer types
    // would not compile.
    for (ui::TOrmelDataEditor* e : {BegDatDBEdit, EndDatDBEdit, static_cast<ui::TOrmelDataEditor*>(ValDBEdit)})
        e->SetDataSource(_DS);
    resize(900, 520);
    // A null AKeys means no shortcut. Adding the action to the window is what makes its shortcut
    // work there, as no menu holds it.
    auto act = [this](QAction*& AAction, const QString& ACaption, const char* AName, const char* AKeys, auto AHandler) {
        AAction = new QAction(ACaption, this);
        AAction->setObjectName(QString::fromLatin1(AName));
        if (AKeys)
            AAction->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
        connect(AAction, &QAction::triggered, this, AHandler);
        addAction(AAction);
    };
    act(actSaveChange, QStringLiteral("Запомнить"), "actSaveChange", "Ctrl+S", [this] { SaveChanges(); });
    act(actCancelChange, QStringLiteral("Отменить"), "actCancelChange", nullptr, [this] { CancelChanges(); });
    act(actClose, QStringLiteral("Закрыть"), "actClose", "Alt+F4", [this] { close(); });
    connect(SaveChangeBtn, &QPushButton::clicked, actSaveChange, &QAction::trigger);
    connect(CancelChangeBtn, &QPushButton::clicked, actCancelChange, &QAction::trigger);
    connect(CloseBtn, &QPushButton::clicked, actClose, &QAction::trigger);
    connect(AddKBtn, &QPushButton::clicked, this, [this] { AddK(); });
    connect(DelKBtn, &QPushButton::clicked, this, [this] { DelK(); });
    // entering the matrix posts the value being edited
    connect(DBGrid, &QAbstractItemView::pressed, this, [this] {
        // EAbort is the silent end of a refused post. It is stopped here because an exception must
        // not leave a Qt slot; the value stays in the editors.
        try {
            PostDataSetWithDetails(_CDS);
        } catch (const EAbort&) {
        }
    });
}

TSpr2kFrm::~TSpr2kFrm()
{
    // The registration holds this window, so it goes first. After a normal close CloseQuery has
    // already dropped it and the reset does nothing.
    FRegistration.reset();
    // Members are destroyed before the child widgets, so the editors would otherwise outlive the
    // data source they point to.
    for (ui::TOrmelDataEditor* e : {BegDatDBEdit, EndDatDBEdit, static_cast<ui::TOrmelDataEditor*>(ValDBEdit)})
        e->SetDataSource(nullptr);
}

bool TSpr2kFrm::Init(
    QString AName, QString AField1, QString AField2, Variant AValue1, Variant AValue2, db::TDataSet* SpCDS, db::TDataSet* KoefCDS)
{
    // Checked before anything is touched, so a failed call leaves the caller's datasets as they
    // were.
    if (!SpCDS || !KoefCDS)
        throw EOrmelError(QStringLiteral("Не переданы наборы данных матрицы коэффициентов ") + AName);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out of Init, an exception included.
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    SpName = AName.trimmed();
    Field1Name = AField1.trimmed();
    Field2Name = AField2.trimmed();
    CDS = SpCDS;
    _CDS = KoefCDS;
    DS->SetDataSet(CDS);
    _DS->SetDataSet(_CDS);
    // a fixed key lists only its cells; the matrix is computed whole by the server
    FSaveFilter = CDS->Filter();
    // Saved with the filter text before both are replaced below; CloseQuery puts them back.
    FSaveFiltered = CDS->Filtered();
    // Keys 5 and 7 give both conditions joined by "and"; 5 and null give the first alone. With no
    // key fixed the list is empty and filtering is switched off, so the whole matrix shows.
    QStringList keys;
    for (const auto& [field, value] : {std::pair {Field1Name, AValue1}, std::pair {Field2Name, AValue2}})
        if (KeyValue(value) != 0 && !field.isEmpty())
            keys << field + QLatin1Char('=') + QString::number(KeyValue(value));
    // Closed first, so that the open below reads the matrix anew instead of showing rows loaded
    // earlier. The values are treated the same way.
    if (CDS->Active())
        CDS->Close();
    CDS->SetFilter(keys.join(QStringLiteral(" and ")));
    CDS->SetFiltered(!keys.isEmpty());
    services::OpenDataSetIfClosed(CDS);
    if (_CDS->Active())
        _CDS->Close();
    services::OpenDataSetIfClosed(_CDS);
    // A right that can't be determined opens the window for reading instead of failing it.
    try {
        CanEditMode = services::CheckSprEditRight(SpName, false);
    } catch (const std::exception&) {
        CanEditMode = false;
    }
    NewKID = -1;
    // Takes just the columns whose field the dataset has, so one list serves differently built
    // matrices. Val is skipped when K is present, as both carry the same caption.
    TListDecl matrix {.StorageName = windowTitle()};
    for (const auto& [field, caption] : std::initializer_list<std::pair<const char*, const char*>> {
             {"LZNazn", "Тип использования (базовая САП)"}, {"LZNaznNlg", "Тип использования (ставка земельного налога)"},
             {"LZNazn1", "Тип использования (показатель среднего уровня КС)"}, {"Zona", "Зона"}, {"KatBuild", "Категории зданий"},
             {"BuildYear", "Диапазон годов постройки"}, {"K", "Тек.К"}, {"Val", "Тек.К"}, {"ArDogType", "Вид договора"}})
        if (CDS->FindField(QString::fromLatin1(field)) && !(Same(QString::fromLatin1(field), "Val") && Fld(CDS, "K")))
            matrix.Columns.push_back({field, QString::fromUtf8(caption), 0});
    // without names of their own the cells show their keys
    const QByteArray key1 = Field1Name.toLatin1(), key2 = Field2Name.toLatin1();
    // At most one column means no descriptive field was found. Inserting the second key and then
    // the first, each at the front, leaves the first key leftmost.
    if (matrix.Columns.size() <= 1)
        for (const QByteArray* key : {&key2, &key1})
            if (!key->isEmpty() && CDS->FindField(QString::fromLatin1(*key)))
                matrix.Columns.insert(matrix.Columns.begin(), {key->constData(), QString(), 0});
    ApplyListDecl(matrix, *DBGrid, *CDS);
    // the value of today is numeric(27,17): shown without its trailing zeros
    for (const char* f : {"K", "Val"})
        if (db::TField* k = Fld(CDS, f); k && k->DisplayFormat().isEmpty())
            k->SetDisplayFormat(QStringLiteral("0.##########"));
    TListDecl values {.StorageName = windowTitle() + QStringLiteral(" (коэффициенты)"),
        .Columns = {{"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
            {"Val", QStringLiteral("Величина"), 10}}};
    ApplyListDecl(values, *_DBGrid, *_CDS);
    if (!FRegistration)
        FRegistration = std::make_unique<TSpWindowRegistration>(QStringLiteral("TSpr2kFrm"), this);
    CanEdit();
    return true;
}

// Run it after anything that changes rows, rights or pending changes, since nothing here is
// recalculated by itself. Editors and deletion need the right and a value row, adding needs the
// right and a matrix cell, and saving or cancelling needs a change.
void TSpr2kFrm::CanEdit()
{
    const bool matrix = CDS && CDS->Active() && !CDS->IsEmpty();
    const bool values = _CDS && _CDS->Active() && !_CDS->IsEmpty();
    for (ui::TOrmelDataEditor* e : {BegDatDBEdit, EndDatDBEdit, static_cast<ui::TOrmelDataEditor*>(ValDBEdit)})
        e->SetReadOnly(!(CanEditMode && values));
    DelKBtn->setEnabled(CanEditMode && values);
    AddKBtn->setEnabled(CanEditMode && matrix);
    const bool changed = IsChanged();
    actSaveChange->setEnabled(changed);
    actCancelChange->setEnabled(changed);
    SaveChangeBtn->setEnabled(changed);
    CancelChangeBtn->setEnabled(changed);
}

bool TSpr2kFrm::IsChanged() const
{
    return IsDataSetModified(CDS) || IsDataSetModified(_CDS);
}

// For SpKatBuildYearK a new value must have its final code before it is added; for the other books
// AddK may use a temporary one.
bool TSpr2kFrm::ServerGivesCodes() const
{
    return !Same(SpName, "SpKatBuildYearK");
}

bool TSpr2kFrm::AddK()
{
    if (!CanEditMode || !CDS || !_CDS || !_CDS->Active() || CDS->IsEmpty())
        return false;
    // The value being edited is posted before a new row is started; if it is refused, nothing is
    // added and the user stays on it.
    try {
        PostDataSetWithDetails(_CDS);
    } catch (const EAbort&) {
        return false;
    }
    GenKID = services::GetGenValue(SpName, !ServerGivesCodes());
    int id = GenKID;
    // A result below 1 means no code was obtained. With NewKID at -1 the first such row gets -1
    // and the next -2, so temporary codes neither repeat nor meet real ones.
    if (GenKID < 1) {
        // a temporary code only where the server replaces it by one of its sequence
        if (!ServerGivesCodes())
            return false;
        id = NewKID--;
    }
    try {
        _CDS->Append();
        _CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        // This book ties a value to its cell by the cell's ID in Sp_ID. The others repeat the
        // cell's key fields, each copied just when both datasets have it.
        if (Same(SpName, "SpKatBuildYearK")) {
            _CDS->FieldByName(QStringLiteral("Sp_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
        } else {
            for (const QString& key : {Field1Name, Field2Name})
                if (db::TField* f = _CDS->FindField(key); f && CDS->FindField(key))
                    f->SetValue(CDS->FieldByName(key).Value());
        }
    } catch (const std::exception&) {
        // Drops the half-filled row, so no value without its keys is left behind.
        _CDS->Cancel();
        return false;
    }
    // The new row is not posted yet: that happens on a press in the matrix, the next AddK, a save
    // or the closing of the window.
    CanEdit();
    BegDatDBEdit->setFocus();
    return true;
}

bool TSpr2kFrm::DelK()
{
    if (!_CDS || !_CDS->Active() || _CDS->IsEmpty())
        return false;
    // Asks nothing: until SaveChanges the deletion is a local change, which CancelChanges can take
    // back.
    _CDS->Delete();
    CanEdit();
    return true;
}

// Brings back what the server worked out on saving: the final codes in place of temporary ones and
// the recomputed matrix. It drops local changes, so it may run only after a successful save.
void TSpr2kFrm::Reread()
{
    // Read before the close, which loses the current row; the cell is then found again by this ID.
    const int id = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    CDS->Close();
    services::OpenDataSetIfClosed(CDS);
    LocateByID(CDS, id, QStringLiteral("ID"), QString(), false);
    _CDS->Close();
    services::OpenDataSetIfClosed(_CDS);
}

bool TSpr2kFrm::SaveChanges()
{
    // Changes can be applied from a client dataset alone; for another class nothing is saved and
    // the result is false.
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    if (!cds)
        return false;
    bool saved = false;
    try {
        PostDataSetWithDetails(_CDS);
        saved = services::ApplyCDS(cds);
    } catch (const EAbort&) {
        CanEdit();
        return false;
    }
    // After a failed apply the changes stay as they are, so the user can correct them and try
    // again.
    if (saved)
        Reread();
    CanEdit();
    return saved;
}

void TSpr2kFrm::CancelChanges()
{
    if (!IsChanged())
        return;
    // Only answer 1, "Да", goes on; any other result of the box keeps the changes.
    if (services::AskButtons(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны."),
            kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    CancelDataSetUpdates(CDS);
    CancelDataSetUpdates(_CDS);
    CanEdit();
}

bool TSpr2kFrm::CloseQuery()
{
    // Posted first, so that a value still in the editors is counted by IsChanged below. A refused
    // post keeps the window open.
    try {
        PostDataSetWithDetails(_CDS);
    } catch (const EAbort&) {
        return false;
    }
    if (IsChanged()) {
        const int answer = services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), 3,
            {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
        // Answer 1 closes the window only if the save succeeds, 2 drops the changes and closes,
        // and anything else stays in the window with the choice flag cleared.
        if (answer == 1 && !SaveChanges())
            return false;
        if (answer == 2) {
            CancelDataSetUpdates(CDS);
            CancelDataSetUpdates(_CDS);
        }
        if (answer != 1 && answer != 2) {
            services::SprChoice().Choose = false;
            return false;
        }
    }
    // Reached only when the closing is no longer held up by unsaved changes; put back earlier, the
    // filter would show all cells in a window that stays open.
    if (CDS) {
        CDS->SetFilter(FSaveFilter);
        CDS->SetFiltered(FSaveFiltered);
    }
    FRegistration.reset();
    return TOrmelForm::CloseQuery();
}

// Calls a member by its name, compared with case; a name other than CanEdit is ignored.
void TSpr2kFrm::SpRun(const QString& AMember)
{
    if (AMember == QLatin1String("CanEdit"))
        CanEdit();
}

// Finds the editor by its object name; if there is none, the focus stays where it is.
void TSpr2kFrm::SpFocus(const QString& AEditor)
{
    if (QWidget* w = findChild<QWidget*>(AEditor))
        w->setFocus();
}

// Gives a dataset by its member name, and null for an unknown name, so the caller has to check the
// result. The pointer is also null before Init.
db::TDataSet* TSpr2kFrm::SpDataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS"))
        return CDS;
    if (AName == QLatin1String("_CDS"))
        return _CDS;
    return nullptr;
}

} // namespace ormel::client::refbooks
