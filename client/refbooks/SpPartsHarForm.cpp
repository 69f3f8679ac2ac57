/*
 * Edits three linked lists side by side: characteristic types, the characteristics of the current
 * type, and the dated coefficients of the current characteristic. The constructor builds the
 * widgets and empty data sources; Init then borrows the three datasets from the shared reference
 * module, filters the types and connects everything. Adding and deleting work on those datasets,
 * and Save hands the result over through the types dataset. After such changes the CanEdit group
 * recomputes what may be touched. CloseQuery settles unsaved changes, then Leave gives the shared
 * datasets back without this window's filter.
 */
#include "client/refbooks/SpPartsHarForm.h"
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
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>
#include <limits>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSpPartsHarFrm, &TSpPartsHarFrm::Init);

namespace {

using namespace forms;

// AskButtons numbers its answers from 1 in the order of the captions, so 1 is "Да" and any other
// result counts as a refusal.
bool AskDelete()
{
    return services::AskButtons(QStringLiteral("Вы действительно хотите удалить текущую запись?"), 2,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        == 1;
}

} // namespace

TSpPartsHarFrm::TSpPartsHarFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TSpPartsHarFrm;
    setObjectName(QStringLiteral("SpPartsHarFrm"));
    setWindowTitle(QStringLiteral("Справочник характеристик помещений (частей помещений)"));
    // One helper gives all three columns the same pair of add and delete buttons; the member
    // references are taken by value so they can be moved into the nodes.
    auto buttons = [](TMemberRef AAdd, TMemberRef ADel) {
        return Panel(TLayout::Horizontal,
            {Button(std::move(AAdd), QStringLiteral("Добавить")), Button(std::move(ADel), QStringLiteral("Удалить"))});
    };
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Group(QStringLiteral("Тип характеристики"), TLayout::Vertical,
                        {Custom(ORMEL_MEMBER(SpPartsTypeHarGrid)).WithStretch(1),
                            Panel(
                                TLayout::Form, {Label(QStringLiteral("Наименование")), Custom(ORMEL_MEMBER(TypeHarNameDBEdit))}),
                            buttons(ORMEL_MEMBER(AddTypeHarBtn), ORMEL_MEMBER(DelTypeHarBtn))}),
                    Group(QStringLiteral("Характеристики"), TLayout::Vertical,
                        {Custom(ORMEL_MEMBER(SpPartsharGrid)).WithStretch(1),
                            Panel(TLayout::Form,
                                {Label(QStringLiteral("Код")), Custom(ORMEL_MEMBER(KodDBEdit)),
                                    Label(QStringLiteral("Наименование")), Custom(ORMEL_MEMBER(HarNameDBEdit))}),
                            buttons(ORMEL_MEMBER(AddHarBtn), ORMEL_MEMBER(DelharBtn))}),
                    Group(QStringLiteral("Коэфициенты"), TLayout::Vertical,
                        {Custom(ORMEL_MEMBER(SpPartsHarKGrid)).WithStretch(1),
                            Panel(TLayout::Form,
                                {Label(QStringLiteral("Начало")), Custom(ORMEL_MEMBER(BegDatDBEdit)),
                                    Label(QStringLiteral("Окончание")), Custom(ORMEL_MEMBER(EndDatDBEdit)),
                                    Label(QStringLiteral("Значение")), Custom(ORMEL_MEMBER(ValDBEdit))}),
                            buttons(ORMEL_MEMBER(AddKBtn), ORMEL_MEMBER(DelKBtn))}),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QString()).WithStretch(1), Button(ORMEL_MEMBER(SaveExitBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Отменить"))}),
        });
    // Build creates the widgets and fills the members named in the layout, so grids, editors and
    // buttons can be used only after this call.
    Build(*this, layout, this);
    for (ui::TOrmelGrid* g : {SpPartsTypeHarGrid, SpPartsharGrid, SpPartsHarKGrid}) {
        services::SetupGridView(*g->ActiveView());
        // Cells are not edited in place: values change through the editors under each grid, which
        // are what the CanEdit methods lock. In-cell editing would bypass those locks.
        g->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // The sources start without a dataset, so the form can be constructed before the reference
    // module is consulted; Init attaches the datasets.
    FTypes = std::make_unique<db::TDataSource>();
    FHars = std::make_unique<db::TDataSource>();
    FValues = std::make_unique<db::TDataSource>();
    TypeHarNameDBEdit->SetDataSource(FTypes.get());
    TypeHarNameDBEdit->SetDataField(QStringLiteral("Name"));
    KodDBEdit->SetDataSource(FHars.get());
    KodDBEdit->SetDataField(QStringLiteral("ID"));
    HarNameDBEdit->SetDataSource(FHars.get());
    HarNameDBEdit->SetDataField(QStringLiteral("Name"));
    // A braced list needs one element type, hence the cast of ValDBEdit to the common editor base.
    for (auto [e, f] : {std::pair {BegDatDBEdit, "BegDat"}, std::pair {EndDatDBEdit, "EndDat"},
             std::pair {static_cast<ui::TOrmelDataEditor*>(ValDBEdit), "Val"}}) {
        e->SetDataSource(FValues.get());
        e->SetDataField(QString::fromLatin1(f));
    }
    resize(1000, 520);
    connect(AddTypeHarBtn, &QPushButton::clicked, this, [this] { AddTypeHarBtnClick(); });
    connect(DelTypeHarBtn, &QPushButton::clicked, this, [this] { DelTypeHarBtnClick(); });
    connect(AddHarBtn, &QPushButton::clicked, this, [this] { AddHarBtnClick(); });
    connect(DelharBtn, &QPushButton::clicked, this, [this] { DelharBtnClick(); });
    connect(AddKBtn, &QPushButton::clicked, this, [this] { AddKBtnClick(); });
    connect(DelKBtn, &QPushButton::clicked, this, [this] { DelKBtnClick(); });
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    // The cancel button discards nothing itself. It only asks the window to close and leaves the
    // question about unsaved changes to CloseQuery.
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
}

TSpPartsHarFrm::~TSpPartsHarFrm()
{
    // The data sources are members and are destroyed before the base class deletes the child
    // widgets. The editors are therefore detached first, or they would be left pointing at freed
    // sources. Leave comes last and does nothing if CloseQuery has already run it.
    FRegistration.reset();
    for (ui::TOrmelDataEditor* e :
        {TypeHarNameDBEdit, KodDBEdit, HarNameDBEdit, BegDatDBEdit, EndDatDBEdit, static_cast<ui::TOrmelDataEditor*>(ValDBEdit)})
        e->SetDataSource(nullptr);
    Leave();
}

// Throws when the reference module does not exist; a missing edit right is no error and only makes
// the window read-only. An empty Caption keeps the title set by the constructor.
bool TSpPartsHarFrm::Init(int AUr, QString Caption)
{
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    CDS = &module->DataSet(QStringLiteral("SpPartsTypeHarCDS"));
    _CDS = &module->DataSet(QStringLiteral("_SpPartsHarCDS"));
    __CDS = &module->DataSet(QStringLiteral("__SpPartsHarKCDS"));
    Ur = AUr;
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    // A failed rights check counts as having no right: the window still opens, for viewing.
    try {
        CanEditMode = services::CheckSprEditRight(QStringLiteral("SpPartsHar"), false);
    } catch (const std::exception&) {
        CanEditMode = false;
    }
    // Limits the types to one Ur, for example "Ur=3". The filter sits on a shared dataset, so it
    // has to be removed again in Leave.
    CDS->SetFilter(QStringLiteral("Ur=") + QString::number(Ur));
    CDS->SetFiltered(true);
    for (db::TDataSet* d : {CDS, _CDS, __CDS})
        services::OpenDataSetIfClosed(d);
    if (auto* hars = dynamic_cast<db::TClientDataSet*>(_CDS)) {
        // The previous setting must be read before logging is switched on, because Leave puts this
        // saved value back.
        Save_LogChanges = hars->LogChanges();
        hars->SetLogChanges(true);
    }
    if (auto* types = dynamic_cast<db::TClientDataSet*>(CDS))
        types->SetLogChanges(true);
    FTypes->SetDataSet(CDS);
    FHars->SetDataSet(_CDS);
    FValues->SetDataSet(__CDS);
    // The storage names are built from the window title, so the title has to be final by now. A
    // caption "X" gives "X (типы)", and windows opened under different captions use different
    // names.
    ApplyListDecl(TListDecl {.StorageName = windowTitle() + QStringLiteral(" (типы)"),
                      .Columns = {{"Name", QStringLiteral("Наименование"), 30},
                          {"CanMultiSelect", QStringLiteral("Допускает множественный выбор"), 10}}},
        *SpPartsTypeHarGrid->ActiveView(), *CDS);
    ApplyListDecl(TListDecl {.StorageName = windowTitle() + QStringLiteral(" (характеристики)"),
                      .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование"), 30},
                          {"K", QStringLiteral("Тек. К-т"), 8}}},
        *SpPartsharGrid->ActiveView(), *_CDS);
    ApplyListDecl(TListDecl {.StorageName = windowTitle() + QStringLiteral(" (коэфициенты)"),
                      .Columns = {{"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
                          {"Val", QStringLiteral("Значение"), 8}}},
        *SpPartsHarKGrid->ActiveView(), *__CDS);
    // Arms Leave again, so that what was set up above is undone once at closing.
    FLeft = false;
    // CloseQuery drops the registration, so a window that is initialised again after closing gets
    // a new one.
    if (!FRegistration)
        FRegistration = std::make_unique<TSpWindowRegistration>(QStringLiteral("TSpPartsHarFrm"), this);
    CanEdit();
    IsEvent = true;
    // Forgets the highest code remembered from an earlier run; AddHarBtnClick raises it again on
    // the first addition.
    MaxHarID = -2;
    return true;
}

// Refreshes all three levels. Needed when the current type changes or disappears, since the lower
// levels depend on the rows above them.
void TSpPartsHarFrm::CanEdit()
{
    CanEditTypeHar();
    CanEditHar();
    CanEditK();
}

// Adding a type needs only the edit right, so an empty list can be started. Renaming, deleting and
// adding a characteristic also need a type row to act on.
void TSpPartsHarFrm::CanEditTypeHar()
{
    const bool on = CanEditMode && HasRows(CDS);
    TypeHarNameDBEdit->SetReadOnly(!on);
    DelTypeHarBtn->setEnabled(on);
    AddHarBtn->setEnabled(on);
    AddTypeHarBtn->setEnabled(CanEditMode);
}

void TSpPartsHarFrm::CanEditHar()
{
    const bool on = CanEditMode && HasRows(CDS) && HasRows(_CDS);
    HarNameDBEdit->SetReadOnly(!on);
    DelharBtn->setEnabled(on);
    AddKBtn->setEnabled(on);
    // The code can be typed only while the row is newly inserted and not yet posted. After that it
    // is locked, because coefficient rows copy it into Sp_ID.
    KodDBEdit->SetReadOnly(!(on && _CDS->State() == db::dsInsert));
}

// The coefficient editors need a row on this level and on the one above it. Adding a coefficient
// is governed by CanEditHar, since it needs only a characteristic.
void TSpPartsHarFrm::CanEditK()
{
    const bool on = CanEditMode && HasRows(_CDS) && HasRows(__CDS);
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(ValDBEdit), BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!on);
    DelKBtn->setEnabled(on);
}

bool TSpPartsHarFrm::AddTypeHarBtnClick()
{
    if (!CanEditMode)
        return false;
    // A result below 1 means no key was obtained; the row then takes the local counter
    // NewTypeHarID instead.
    GenTypeHarID = services::GetGenValue(QStringLiteral("SpKoef"), true);
    try {
        PostDataSetWithDetails(CDS);
        CDS->Append();
        CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(GenTypeHarID >= 1 ? GenTypeHarID : NewTypeHarID);
        // Without this value the new row would not match the Ur filter set in Init.
        if (db::TField* u = Fld(CDS, "Ur"))
            u->SetAsInteger(Ur);
    } catch (const EAbort&) {
        return false;
    }
    // The counter moves only after a row has really used it: if it stood at -1, the next fallback
    // key is -2. A refused append leaves it as it was.
    if (GenTypeHarID < 1)
        --NewTypeHarID;
    CanEdit();
    TypeHarNameDBEdit->setFocus();
    return true;
}

bool TSpPartsHarFrm::DelTypeHarBtnClick()
{
    if (!HasRows(CDS) || !AskDelete())
        return false;
    try {
        CDS->Delete();
    } catch (const EAbort&) {
        // A refused deletion is reported as false, but the controls are still refreshed to match
        // the state the datasets were left in.
        CanEdit();
        return false;
    }
    CanEdit();
    return true;
}

bool TSpPartsHarFrm::AddHarBtnClick()
{
    if (!CanEditMode || !HasRows(CDS))
        return false;
    GenHarID = services::GetGenValue(QStringLiteral("SpPartsHar"), true);
    // The remembered maximum also covers codes given out earlier in this window. The generator's
    // value is used only if it is greater: with a maximum of 40, a generator value of 50 gives 50,
    // while 37 or a failed 0 gives 41.
    MaxHarID = std::max(MaxHarID, services::GetMaxID(QStringLiteral("SpPartsHar")));
    // the keys are 32-bit: a code past them is refused, never wrapped
    const qint64 id = GenHarID > 0 && GenHarID > MaxHarID ? qint64(GenHarID) : qint64(MaxHarID) + 1;
    // The sum was made in 64 bits, so a maximum of 2147483647 yields 2147483648 and is caught
    // here, before any row is appended.
    if (id > std::numeric_limits<int32_t>::max()) {
        services::ShowError(QStringLiteral("Ошибка получения нового идентификатора!"));
        return false;
    }
    try {
        // The type is posted first, because the new characteristic takes its link from the type's
        // ID.
        PostDataSetWithDetails(CDS);
        _CDS->Append();
        _CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(int32_t(id));
        _CDS->FieldByName(QStringLiteral("SpPartsTypeHar_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    } catch (const EAbort&) {
        return false;
    }
    // Remembers the code at once, so a second addition before saving goes past it.
    MaxHarID = int32_t(std::max<qint64>(MaxHarID, id));
    CanEditHar();
    CanEditK();
    HarNameDBEdit->setFocus();
    return true;
}

bool TSpPartsHarFrm::DelharBtnClick()
{
    if (!HasRows(_CDS) || !AskDelete())
        return false;
    try {
        _CDS->Delete();
    } catch (const EAbort&) {
        CanEdit();
        return false;
    }
    CanEditHar();
    CanEditK();
    return true;
}

bool TSpPartsHarFrm::AddKBtnClick()
{
    if (!CanEditMode || !HasRows(_CDS))
        return false;
    GenKID = services::GetGenValue(QStringLiteral("SpPartsHarK"), true);
    try {
        // The characteristic must be posted before its ID is copied into Sp_ID; posting also ends
        // the insert state in which its code could still change.
        PostDataSetWithDetails(_CDS);
        __CDS->Append();
        __CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(GenKID >= 1 ? GenKID : NewKID);
        __CDS->FieldByName(QStringLiteral("Sp_ID")).SetValue(_CDS->FieldByName(QStringLiteral("ID")).Value());
    } catch (const EAbort&) {
        return false;
    }
    if (GenKID < 1)
        --NewKID;
    CanEditK();
    BegDatDBEdit->setFocus();
    return true;
}

bool TSpPartsHarFrm::DelKBtnClick()
{
    if (!HasRows(__CDS))
        return false;
    __CDS->Delete();
    CanEditK();
    return true;
}

// Asks the same dataset that Save passes to ApplyCDS, so both agree on what counts as unsaved.
bool TSpPartsHarFrm::IsChanged() const
{
    return IsDataSetModified(CDS);
}

bool TSpPartsHarFrm::Save()
{
    auto* types = dynamic_cast<db::TClientDataSet*>(CDS);
    if (!types)
        return false;
    try {
        // Rows still being edited are posted from the innermost level outwards, so details are
        // complete before the types are applied. An EAbort from any Post ends the save before
        // anything is sent.
        for (db::TDataSet* d : {__CDS, _CDS, CDS})
            if (d && (d->State() == db::dsEdit || d->State() == db::dsInsert))
                d->Post();
        return services::ApplyCDS(types);
    } catch (const EAbort&) {
        return false;
    }
}

// A failed save keeps the window open with its data. True reports the save, not that the window
// has closed.
bool TSpPartsHarFrm::SaveExitBtnClick()
{
    if (!Save())
        return false;
    SaveExitBtn->setEnabled(false);
    close();
    return true;
}

// Undoes Init's settings on the shared datasets. Both CloseQuery and the destructor call it, so
// the flag makes the second call harmless, and a null CDS means there is nothing to restore.
void TSpPartsHarFrm::Leave()
{
    if (FLeft || !CDS)
        return;
    FLeft = true;
    IsEvent = false;
    CDS->SetFilter(QString());
    CDS->SetFiltered(false);
    CDS->SetIndexName(QString());
    if (auto* hars = dynamic_cast<db::TClientDataSet*>(_CDS))
        hars->SetLogChanges(Save_LogChanges);
}

bool TSpPartsHarFrm::CloseQuery()
{
    if (IsChanged()) {
        const int answer = services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), 3,
            {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
        if (answer == 1) {
            if (Save())
                SaveExitBtn->setEnabled(false);
            // Checked again rather than relying on Save's result: while changes remain, the window
            // stays open and nothing is lost.
            if (IsChanged())
                return false;
        } else if (answer == 2) {
            // "Нет" drops the changes on all levels, details before their parents. Any answer
            // other than the first two cancels the closing.
            for (db::TDataSet* d : {__CDS, _CDS, CDS})
                CancelDataSetUpdates(d);
        } else {
            return false;
        }
    }
    // the close step: what is still pending goes only when the user says so
    for (db::TDataSet* d : {__CDS, _CDS, CDS})
        if (d && (d->State() == db::dsEdit || d->State() == db::dsInsert))
            d->Cancel();
    // Reached with changes only if something survived the steps above. Here anything but "Да"
    // keeps the window open.
    if (IsChanged()) {
        if (services::AskButtons(QStringLiteral("Вы действительно хотите выйти с потерей сделанных изменений?"), 3,
                {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
            return false;
        for (db::TDataSet* d : {__CDS, _CDS, CDS})
            CancelDataSetUpdates(d);
    }
    // Runs only after every question has been passed; a refused closing must leave the filter and
    // change logging in place for further editing.
    Leave();
    FRegistration.reset();
    return TOrmelForm::CloseQuery();
}

// Lets other code refresh the controls by method name, without knowing this class. Names are
// compared exactly, and an unknown one is ignored.
void TSpPartsHarFrm::SpRun(const QString& AMember)
{
    if (AMember == QLatin1String("CanEditHar"))
        CanEditHar();
    else if (AMember == QLatin1String("CanEditK"))
        CanEditK();
    else if (AMember == QLatin1String("CanEdit"))
        CanEdit();
}

// Finds the editor by its Qt object name; if no child has that name, the focus stays where it is.
void TSpPartsHarFrm::SpFocus(const QString& AEditor)
{
    if (QWidget* w = findChild<QWidget*>(AEditor))
        w->setFocus();
}

// Gives out the borrowed datasets under their member names. An unknown name yields null, so the
// caller has to check the result.
db::TDataSet* TSpPartsHarFrm::SpDataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS"))
        return CDS;
    if (AName == QLatin1String("_CDS"))
        return _CDS;
    if (AName == QLatin1String("__CDS"))
        return __CDS;
    return nullptr;
}

} // namespace ormel::client::refbooks
