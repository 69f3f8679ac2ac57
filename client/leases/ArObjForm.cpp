// The contract objects form of the lease card (T_ArObjFrm): its rows and their formulas, shares and
// coefficients, the rows a copied contract takes along, the main object and what the contract row mirrors of it.
#include "client/leases/ArDetailForms.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailFormHelpers.h"
#include "client/leases/CalcAPForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/LArCardForm.h"
#include "client/leases/_ArObjDoljaForm.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace ardetail;

// Modes 1 and 7 both count as viewing. BeforeOpenRows then keeps the form's mode for the formulas
// as it is and does not ask for the right to change them.
bool IsViewMode(int AMode)
{
    return AMode == 1 || AMode == 7;
}

// A null, a closed and an empty dataset all give false, so callers may pass a member that has not
// been made yet, such as _FCDS before the first OpenFormulas.
bool HasRowsIn(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Null and empty count as the same value, so replacing one with the other is no change. Empty
// against a filled value is a difference, and two filled values are compared by the Variant
// itself.
bool SameValue(const Variant& A, const Variant& B)
{
    if (A.IsEmptyOrNull() || B.IsEmptyOrNull())
        return A.IsEmptyOrNull() == B.IsEmptyOrNull();
    return A == B;
}

// Writes the field only when its value differs: a mirror that changes nothing leaves the card unchanged.
void PutChanged(db::TDataSet* ADataSet, const QString& AField, const Variant& AValue)
{
    // A field the dataset does not have is skipped without an error, which lets the mirrored name
    // lists go beyond what a given contract table holds.
    db::TField* f = ADataSet->FindField(AField);
    if (!f || SameValue(f->Value(), AValue))
        return;
    // The row is put into edit only once a difference is known, and it is left there: posting is
    // up to the caller or to TMirror.
    EditRow(ADataSet);
    f->SetValue(AValue);
}

// Both ends of the period are inclusive and the time of day is dropped: a row from 1 March 15:00
// is valid on 1 March at 09:00. A missing field or a null date leaves that end open.
bool ValidOn(const db::TDataSet* ADataSet, const TDateTime& ADay)
{
    const db::TField* b = ADataSet->FindField(QStringLiteral("BegDat"));
    const db::TField* e = ADataSet->FindField(QStringLiteral("EndDat"));
    const bool begOk = !b || b->IsNull() || b->AsDateTime().DateOf() <= ADay.DateOf();
    const bool endOk = !e || e->IsNull() || e->AsDateTime().DateOf() >= ADay.DateOf();
    return begOk && endOk;
}

// The form's own walks over the rows leave the rows' rules alone.
class TQuiet {
public:
    // Remembers the flag as it was found, so nested walks work: the inner one restores false and
    // only the outermost brings back true. The destructor does this on an exception too. The flag
    // is held by reference and must outlive this object.
    explicit TQuiet(bool& AIsEvent)
        : FIsEvent(AIsEvent)
        , FWas(AIsEvent)
    {
        AIsEvent = false;
    }
    ~TQuiet() { FIsEvent = FWas; }
    TQuiet(const TQuiet&) = delete;
    TQuiet& operator=(const TQuiet&) = delete;

private:
    bool& FIsEvent;
    bool FWas;
};

// What the contract row takes from its objects: a row with no unsaved change of its own takes it unlogged,
// so a card only opened for editing stays unchanged.
class TMirror {
public:
    // When the contract is not a client dataset the cast gives null, both ends of the scope do
    // nothing, and the writes made inside it go through as ordinary edits.
    explicit TMirror(db::TDataSet* AContract)
        : FContract(dynamic_cast<db::TClientDataSet*>(AContract))
    {
        if (!FContract)
            return;
        // the contract's own rules stay out of it
        services::SwitchOffEvents(FContract);
        // All four conditions are needed. A contract already being edited or already changed keeps
        // the mirrored values with its other changes. The LogChanges test covers nesting:
        // SetCDSInfo calls SetCDSFormulaInfo under its own mirror, and the inner one finds logging
        // off and leaves the posting and switching back to the outer.
        FUnlogged = FContract->Active() && FContract->State() == db::dsBrowse && FContract->ChangeCount() == 0
            && FContract->LogChanges();
        if (FUnlogged)
            FContract->SetLogChanges(false);
    }
    ~TMirror()
    {
        if (!FContract)
            return;
        // The row has to be posted while logging is still off, otherwise the mirrored values would
        // count as a change of the card. Without FUnlogged a row put into edit stays in edit for
        // its owner to post.
        if (FUnlogged) {
            try {
                if (Posting(FContract))
                    FContract->Post();
            } catch (...) {
                // An exception must not leave a destructor, so a refused post drops the mirrored
                // values and the clean-up goes on to turn logging and events back on.
                FContract->Cancel();
            }
            FContract->SetLogChanges(true);
        }
        services::SwitchOnEvents(FContract);
    }
    TMirror(const TMirror&) = delete;
    TMirror& operator=(const TMirror&) = delete;

private:
    db::TClientDataSet* FContract;
    bool FUnlogged = false;
};

// The fields of the contract row that follow its main object.
const char* const kMirroredFields[]
    = {"S", "BalName", "BalINN", "BalID", "Dolja_Up", "Dolja_Down", "SpKvartal_ID", "Area", "Kvartal", "KNum"};
// The names too: the contract row keeps them as text, which its address panel shows.
const char* const kAddressFields[] = {"SpGorod_ID", "SpStreet_ID", "SpAdrType_ID", "SpArea_ID", "SpNp_ID", "SpRai_ID",
    "PostIndex", "Dom", "Litera", "Korpus", "Kv", "AdrOther", "Gorod", "Street", "Rai", "Room", "DopField1", "DopField2"};

} // namespace

T_ArObjFrm::T_ArObjFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_ArObjFrm", QStringLiteral("Объекты"), "ArObj")
{
    using Self = T_ArObjFrm;
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(ObjIDDBEdit), "Obj_ID", QStringLiteral("Код объекта")),
            Field(ORMEL_MEMBER(IsOsnDBEdit), "IsOsn", QStringLiteral("Основной")),
            DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Период: с")),
            DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("по")),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    AdrGDFormDisplay = new ui::TOrmelEmbeddedFormPanel(EditPanel);
    AdrGDFormDisplay->setObjectName(QStringLiteral("AdrGDFormDisplay"));
    l->addWidget(AdrGDFormDisplay);
    AddBtn->setText(QStringLiteral("Добавить объект"));
    DelBtn->setText(QStringLiteral("Удалить объект"));
    // Drops what the button was connected to on this form, so that a click runs AddObjBtnClick
    // alone and does not add a second row.
    AddBtn->disconnect(this);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddObjBtnClick(); });
    ObjBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "ObjBtn", QStringLiteral("Объект"));
    // Positions 1, 2 and 3 place the object, share and coefficients buttons right behind the first
    // item of the button row. The later insertions rely on the earlier ones having been made.
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(1, ObjBtn);
    QObject::connect(ObjBtn, &QPushButton::clicked, this, [this] { ObjBtnClick(); });
    DoljaBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "DoljaBtn", QStringLiteral("Доля"));
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(2, DoljaBtn);
    QObject::connect(DoljaBtn, &QPushButton::clicked, this, [this] { DoljaBtnClick(); });
    KoefBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "KoefBtn", QStringLiteral("Коэффициенты"));
    static_cast<QHBoxLayout*>(BtnPanel->layout())->insertWidget(3, KoefBtn);
    QObject::connect(KoefBtn, &QPushButton::clicked, this, [this] { KoefBtnClick(); });

    // the formulas of the current object under its editors
    auto* group = new QGroupBox(QStringLiteral("Формулы расчета планируемой платы для текущего объекта"), this);
    group->setObjectName(QStringLiteral("FormulaGroupBox"));
    FormulaGroupBox = group;
    auto* gl = new QVBoxLayout(group);
    FcxGrid = new ui::TOrmelGrid(group);
    FcxGrid->setObjectName(QStringLiteral("FcxGrid"));
    FGrid = FcxGrid->ActiveView();
    FGrid->setObjectName(QStringLiteral("FGrid"));
    gl->addWidget(FcxGrid, 1);
    auto* formulaPanel = new QWidget(group);
    formulaPanel->setObjectName(QStringLiteral("FormulaPanel"));
    new QVBoxLayout(formulaPanel);
    formulaPanel->layout()->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(formulaPanel);
    static const TNode formula = Panel(TLayout::Form,
        {
            FieldWithButton(QStringLiteral("Формула"), Field(ORMEL_MEMBER(FormulaDBLEdit), "Formula_ID").List("FormulaCDS"),
                Button(ORMEL_MEMBER(FormulaSprBtn), QStringLiteral("Выбрать из справочника"))),
            Panel(ORMEL_MEMBER(SeasonPanel), TLayout::Horizontal,
                {
                    Label(QStringLiteral("Сезонность               с")),
                    Field(ORMEL_MEMBER(BegDayDBEdit), "BegDay")
                        .WithHint(QStringLiteral("День месяца (если значение превышает количество дней в месяце, то будет "
                                                 "учитываться последний день месяца)")),
                    Field(ORMEL_MEMBER(BegMonthDBLEdit), "BegMonth").List("SpMonthCDS").WithHint(QStringLiteral("Месяц")),
                    Label(QStringLiteral("по")),
                    Field(ORMEL_MEMBER(EndDayDBEdit), "EndDay")
                        .WithHint(QStringLiteral("День месяца (если значение превышает количество дней в месяце, то будет "
                                                 "учитываться последний день месяца)")),
                    Field(ORMEL_MEMBER(EndMonthDBLEdit), "EndMonth").List("SpMonthCDS").WithHint(QStringLiteral("Месяц")),
                    Stretch(),
                }),
            Row(QStringLiteral("Период действия формулы: "),
                {
                    DateField(ORMEL_MEMBER(FBegDatDBEdit), "BegDat", QStringLiteral("начало")),
                    DateField(ORMEL_MEMBER(FEndDatDBEdit), "EndDat", QStringLiteral("окончание")),
                }),
        });
    // The formula editors are bound to this source when they are built, so it is made first. It
    // has no parent, and the destructor deletes it. Its dataset comes later, from OpenFormulas.
    FFormulaDS = new db::TDataSource;
    Build(*this, formula, formulaPanel, FFormulaDS);
    auto* fb = new QHBoxLayout;
    AddFormulaBtn = AddButton(fb, group, "AddFormulaBtn", QStringLiteral("Добавить формулу для объекта"));
    DelFormulaBtn = AddButton(fb, group, "DelFormulaBtn", QStringLiteral("Удалить формулу для объекта"));
    fb->addStretch(1);
    gl->addLayout(fb);
    static_cast<QVBoxLayout*>(QWidget::layout())->addWidget(group, 1);
    // True marks a press of the button: a row is then added even when the contract's kind has no
    // default formula.
    QObject::connect(AddFormulaBtn, &QPushButton::clicked, this, [this] { AddFormula(true); });
    QObject::connect(DelFormulaBtn, &QPushButton::clicked, this, [this] { DelFormula(); });
    QObject::connect(FormulaSprBtn, &QPushButton::clicked, this, [this] { FormulaSprBtnClick(); });
    // The shares dialog is run through this replaceable callable. Whatever stands here must return
    // a QDialog result, as DoljaBtnClick takes anything other than Accepted for a cancel.
    RunDoljaDialog = [](T_ArObjDoljaFrm& ADialog) { return ADialog.exec(); };
    CaptionStrip = new QLabel(this);
    CaptionStrip->setObjectName(QStringLiteral("CaptionStrip"));
    CaptionStrip->setAlignment(Qt::AlignCenter);
    QFont bold = CaptionStrip->font();
    bold.setBold(true);
    CaptionStrip->setFont(bold);
    CaptionStrip->hide();
    static_cast<QVBoxLayout*>(QWidget::layout())->insertWidget(0, CaptionStrip);
    ChooseBtn = AddButton(static_cast<QHBoxLayout*>(BtnPanel->layout()), BtnPanel, "ChooseBtn", QStringLiteral("Выбрать"));
    // Stays hidden in the card's own objects form; InitChoice shows it when a row is to be chosen.
    ChooseBtn->hide();
    QObject::connect(ChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
    // The same double click either takes the row or opens the object, depending on ForChoose. In a
    // form that cannot be edited and is not choosing it does nothing.
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (ForChoose)
            ChooseBtnClick();
        else if (Editable())
            ObjBtnClick();
    });
    services::SetCustomDrawCell(
        *Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { GridCustomDrawCell(AIndex, AOption); });
    services::SetCustomDrawCell(
        *FGrid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { FGridCustomDrawCell(AIndex, AOption); });
    Loaded();
}

// True for a lease contract's row whose register is not of kind 3, the kind IsLandObject takes for
// a plot. A row without a register, or with one that cannot be looked up, gives false, so painting
// goes on instead of failing.
bool T_ArObjFrm::IsPremisesReestr(const Variant& ASpReestrID) const
{
    if (!IsLeaseContract() || ASpReestrID.IsEmptyOrNull())
        return false;
    try {
        return services::GetReestrQueryNameID(ASpReestrID.AsInteger()) != 3;
    } catch (const EOrmelError&) {
        return false;
    }
}

void T_ArObjFrm::GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    // The index comes from the view, which may be sorted or filtered, so it is turned into a row
    // of the model first. A negative result means no record stands behind the cell.
    const int row = Grid->DataController().SourceRow(AIndex);
    if (row < 0)
        return;
    const ui::TDataSetModel& m = Grid->Model();
    // the row's own record: the keys and the leased area are not among the shown columns
    db::TDataSet* rows = m.DataSet();
    const db::TRecordId id = m.RecordId(row);
    // Reads the painted record by its id and not through the current row: painting must not move
    // the dataset's cursor, as that would set off the scroll rules. A missing field or record
    // gives an empty value.
    auto value = [&](const char* AField) {
        db::TField* f = rows && id != db::kNoRecord ? rows->FindField(QString::fromLatin1(AField)) : nullptr;
        return f ? rows->RecordValue(id, *f) : Variant();
    };
    const bool premises = IsPremisesReestr(value("SpReestr_ID"));
    services::TReestrPaintColumns columns;
    columns.State = m.ColumnOfField(QStringLiteral("SpState_ID"));
    columns.BegDat = m.ColumnOfField(QStringLiteral("BegDat"));
    columns.EndDat = m.ColumnOfField(QStringLiteral("EndDat"));
    services::PaintReestrGridCell(*Grid, AIndex, AOption, premises ? 81 : 20, columns);
    const Variant own = value("Arenda_ID");
    // Bold marks the rows whose Arenda_ID is this very contract, which sets them apart from rows
    // that belong to another contract but are shown here.
    if (CDS && CDS->Active() && !CDS->IsEmpty() && !own.IsEmptyOrNull() && own.AsInteger() == IntOf(CDS, "ID"))
        AOption.font.setBold(true);
    // Outside the premises a row with no leased area is struck out: DogS of null or 0 is, 12.5 is
    // not.
    if (!premises) {
        const Variant s = value("DogS");
        if (s.IsEmptyOrNull() || s.AsFloat() <= 0)
            AOption.font.setStrikeOut(true);
    }
}

void T_ArObjFrm::FGridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    const ui::TDataSetModel& m = FGrid->Model();
    services::TReestrPaintColumns columns;
    columns.BegDat = m.ColumnOfField(QStringLiteral("BegDat"));
    columns.EndDat = m.ColumnOfField(QStringLiteral("EndDat"));
    services::PaintReestrGridCell(*FGrid, AIndex, AOption, 20, columns);
}

T_ArObjFrm::~T_ArObjFrm()
{
    _AdrTextFrm.reset(); // the panel's window owns it, not its host
    // The rows must stop pointing at this form before it is gone, or a lookup of the form by its
    // dataset would return a destroyed object.
    RegisterRows(false);
    delete FFormulaDS;
}

// Ties the objects and formula datasets to this form so that it can be found from them. When
// untying, a dataset that meanwhile belongs to another form is left alone. Without the services,
// for instance when they are already gone, nothing is done.
void T_ArObjFrm::RegisterRows(bool AOn)
{
    if (!services::HasServices())
        return;
    auto& windows = services::Services().Windows();
    for (db::TDataSet* d : {CDS_, _FCDS})
        if (d && (AOn || windows.FormOf(*d) == this))
            windows.RegisterForm(*d, AOn ? this : nullptr);
}

// The name of the kind field in the card's table tells lease contracts from land ones. Without a
// card the answer is false, so callers that would treat that as land test CardFrm first.
bool T_ArObjFrm::IsLeaseContract() const
{
    return CardFrm && QLatin1String(CardFrm->Table().KindField) == QLatin1String("SpArDogType_ID");
}

// A PledgeQuery of 0 means the table has no pledges. Without the second test a card whose query is
// also 0 would pass for one.
bool T_ArObjFrm::IsPledge() const
{
    return CardFrm && CardFrm->SysQueryID() == CardFrm->Table().PledgeQuery && CardFrm->Table().PledgeQuery != 0;
}

bool T_ArObjFrm::IsMainRow() const
{
    return HasRowsIn(CDS_) && CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y");
}

// Lets other code read the form's state by name. An unknown name gives an empty Variant and no
// error. The register and the mode can be read here but not set through SetValue, which ignores
// them.
Variant T_ArObjFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("Reestr"))
        return Variant(int32_t(CardFrm ? CardFrm->Reestr() : 0));
    if (AName == QLatin1String("Mode"))
        return Variant(int32_t(FMode));
    if (AName == QLatin1String("IsEvent"))
        return Variant(FIsEvent);
    if (AName == QLatin1String("MustCorrectLNazn"))
        return Variant(MustCorrectLNazn);
    return {};
}

void T_ArObjFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("IsEvent"))
        FIsEvent = AValue.AsBoolean();
    else if (AName == QLatin1String("MustCorrectLNazn"))
        MustCorrectLNazn = AValue.AsBoolean();
}

// The result may be null even for a known name: both members are empty until their rows have been
// opened, the land-use ones by the coefficients window or a copy, the formulas by OpenFormulas.
db::TDataSet* T_ArObjFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("_LNaznCDS"))
        return FLandUse;
    if (AName == QLatin1String("_FCDS"))
        return _FCDS;
    return nullptr;
}

// Runs one of the form's refreshes by name. A name not listed falls through to RefreshControls.
// For a scroll, the formulas are read again only when another object is current and its row is not
// being edited.
void T_ArObjFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("RefreshIsOsn"))
        RefreshIsOsn();
    else if (AName == QLatin1String("RecalcArObjCount"))
        RecalcArObjCount();
    else if (AName == QLatin1String("SetCDSFormulaInfo"))
        SetCDSFormulaInfo();
    else if (AName == QLatin1String("CheckSeasonalVisible"))
        CheckSeasonalVisible();
    else if (AName == QLatin1String("_CanEdit")) {
        // a scroll of the objects reads the new object's formulas
        if (HasRowsIn(CDS_) && FFormulaObject != IntOf(CDS_, "ID") && !Posting(CDS_))
            OpenFormulas();
        _CanEdit(false);
    } else
        RefreshControls();
}

// Detail rows of one kind for the current object, keyed by that row's ID. A negative AMode stands
// for the form's own mode; the formulas pass Formula_Mode, which can be stricter. Callers must be
// ready for null.
db::TClientDataSet* T_ArObjFrm::ObjectRows(
    db::TDataSet*& ASet, const char* ASource, const char* AAlias, const char* AParam, int AMode)
{
    return KeyedRows(ASet, ASource, AAlias, AParam, IntOf(CDS_, "ID"), AMode < 0 ? FMode : AMode);
}

void T_ArObjFrm::OpenFormulas()
{
    // A hidden formula box means this contract keeps no formulas here or the user may not see
    // them. isHidden is asked, not isVisible, because the rows are also opened before the form
    // itself is on the screen.
    if (!CardFrm || !CDS_ || !CDS_->Active() || FormulaGroupBox->isHidden())
        return;
    TQuiet quiet(FIsEvent);
    // A formula still being edited belongs to the previous object and has to be posted before the
    // set is keyed to the new one.
    PostIfEditing(_FCDS);
    // Notes whose formulas are loaded. RefreshCommands and showEvent compare it with the current
    // row, so scrolling back onto the same object reads nothing again.
    FFormulaObject = IntOf(CDS_, "ID");
    // the formulas' names and seasons come from their book, open before the rows are read
    auto openBooks = [](db::TDataSet& ARows) {
        for (db::TField* f : ARows.Fields())
            if (db::TDataSet* book = f->FieldKind() == db::TFieldKind::fkLookup ? f->LookupDataSet() : nullptr;
                book && !book->Active())
                book->Open();
    };
    // On the first call _FCDS does not exist yet, so the lookups of the data module's dataset are
    // opened in its place.
    openBooks(_FCDS ? *_FCDS : services::Services().DataSets().DataSet(QStringLiteral("_ArObjFCDS")));
    if (!ObjectRows(_FCDS, "_ArObjFCDS", "ArObjFormula", "Key_ID", Formula_Mode))
        return;
    if (FFormulaDS->DataSet() != _FCDS)
        FFormulaDS->SetDataSet(_FCDS);
    // Repeated here because _FCDS may have been made only a moment ago and was not known at the
    // earlier registration.
    RegisterRows(true);
    static const TListDecl d {.StorageName = QStringLiteral("Формулы объекта"),
        .Columns = {{"Formula", QStringLiteral("Формула"), 40}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}}};
    // The rows now in use may be another dataset than the one prepared above, with lookups of its
    // own. Books already open are skipped.
    openBooks(*_FCDS);
    FGrid->SetDataSet(_FCDS);
    ApplyListDecl(d, *FGrid, *_FCDS);
    HookFormulaFields();
    CheckSeasonalVisible();
}

void T_ArObjFrm::HookFormulaFields()
{
    // Null is let through, so a formula can be cleared without any right being asked.
    if (db::TField* f = _FCDS->FindField(QStringLiteral("Formula_ID")))
        f->OnValidate = [this](db::TField& AField) {
            // a formula the user may not use is refused without a word
            if (!AField.IsNull() && !CanSelectFormulaID(AField.AsInteger()))
                throw EAbort();
        };
    if (db::TField* f = _FCDS->FindField(QStringLiteral("Formula_ID")))
        f->OnChange = [this](db::TField&) { CheckSeasonalVisible(); };
    // a month chosen with no day takes the month's first or last day
    if (db::TField* f = _FCDS->FindField(QStringLiteral("BegMonth")))
        f->OnChange = [this](db::TField& AField) {
            // A day already entered is kept; only null or 0 is filled. A read-only day editor
            // means the row is not open to the user, and then nothing is written.
            db::TField* day = _FCDS->FindField(QStringLiteral("BegDay"));
            if (day && !AField.IsNull() && (day->IsNull() || day->AsInteger() == 0) && !BegDayDBEdit->ReadOnly())
                day->SetAsInteger(1);
        };
    if (db::TField* f = _FCDS->FindField(QStringLiteral("EndMonth")))
        f->OnChange = [this](db::TField& AField) {
            db::TField* day = _FCDS->FindField(QStringLiteral("EndDay"));
            if (!day || AField.IsNull() || !(day->IsNull() || day->AsInteger() == 0) || EndDayDBEdit->ReadOnly())
                return;
            // The month is checked before it reaches QDate, since an invalid date has 0 days and
            // that would be stored as the day.
            const int month = AField.AsInteger();
            if (month < 1 || month > 12)
                return;
            // April gives 30 and May 31. February is fixed at 29 because the season is stored
            // without a year; in a shorter February a day past the end counts as the month's last
            // day, as the field's hint says. No other month depends on the year used here.
            day->SetAsInteger(month == 2 ? 29 : QDate(TDateTime::Today().ToQDate().year(), month, 1).daysInMonth());
        };
}

// Opens the shares of the current object and, once confirmed, carries the result on: shares to the
// object row by RefreshDoljaInfo, then the object row to the contract by SetCDSInfo. The second
// reads what the first wrote, so the order matters.
void T_ArObjFrm::DoljaBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return;
    PostIfEditing(CDS_);
    auto* c = ObjectRows(FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID");
    if (!c)
        return;
    // Taken before the area and the contract's number and date are written below, so that a
    // cancelled dialog undoes those too.
    const int savePoint = c->SavePoint();
    if (!c->IsEmpty()) {
        EditRow(c);
        Put(c, "S", CDS_->FieldByName(QStringLiteral("S")).Value());
        if (CDS->FindField(QStringLiteral("DogNum")) && CDS->FindField(QStringLiteral("DogDat")))
            services::PropagateArDogNumDat(
                CDS, c, CDS->FieldByName(QStringLiteral("DogNum")).Value(), CDS->FieldByName(QStringLiteral("DogDat")).Value());
    }
    T_ArObjDoljaFrm dialog(this);
    dialog.Init(CDS, CDS_, c, FMode);
    if (RunDoljaDialog(dialog) != QDialog::Accepted) {
        // A save point covers posted changes only, so a row still in edit is cancelled before the
        // rollback.
        if (Posting(c))
            c->Cancel();
        c->SetSavePoint(savePoint);
        return;
    }
    if (Editable()) {
        RefreshDoljaInfo();
        SetCDSInfo();
    }
}

// Under a land contract each object is a plot. Under a lease the row's register decides, and one
// that cannot be looked up counts as premises, which selects the premises' coefficients window and
// a default share of the whole.
bool T_ArObjFrm::IsLandObject() const
{
    if (!CardFrm || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    if (!IsLeaseContract())
        return true;
    try {
        return services::GetReestrQueryNameID(IntOf(CDS_, "SpReestr_ID")) == 3;
    } catch (const EOrmelError&) {
        return false;
    }
}

void T_ArObjFrm::KoefBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return;
    // The row's own edits are posted first: they then lie before the save point and survive when
    // the coefficients window is cancelled.
    PostIfEditing(CDS_);
    if (IsLandObject())
        ShowLArKoef();
    else
        ShowArKoef();
}

namespace {

// What a coefficients window changes goes back unless it is confirmed.
class TSavePoints {
public:
    // Null entries are skipped, as the objects set is added through a cast that may fail. In a
    // form that cannot be edited Take is not called, and Restore then has nothing to roll back.
    void Take(const std::vector<db::TClientDataSet*>& ASets)
    {
        for (db::TClientDataSet* c : ASets)
            if (c)
                FPoints.emplace_back(c, c->SavePoint());
    }
    void Restore()
    {
        for (auto& [c, point] : FPoints) {
            if (Posting(c))
                c->Cancel();
            c->SetSavePoint(point);
        }
    }

private:
    std::vector<std::pair<db::TClientDataSet*, int>> FPoints;
};

} // namespace

void T_ArObjFrm::ShowArKoef()
{
    // the data module makes a dataset when first asked: the parts' own rows before the parts are copied
    for (const char* detail : {"__PartsKoefCDS", "__PartsNaznCDS", "__PartsDescCDS"})
        services::Services().DataSets().DataSet(QString::fromLatin1(detail));
    // The order of this list is fixed: the window's parameters below pick the datasets by
    // position, 0 for coefficients, 1 zones, 2 parts, 3 characteristics and 4 purposes.
    std::vector<db::TClientDataSet*> rows = {ObjectRows(_AKCDS, "_KoefCDS", "ArObjKoef", "ArObj_ID"),
        ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID"), ObjectRows(FParts, "_PartsCDS", "ArObjParts", "ArObj_ID"),
        ObjectRows(FDesc, "_DescCDS", "ArObjDesc", "ArObj_ID"), ObjectRows(FNazn, "_ANaznCDS", "ArObjNazn", "ArObj_ID")};
    // Checked before the window opens and before the objects set joins the list, so only a missing
    // detail set stops the command.
    if (std::find(rows.begin(), rows.end(), nullptr) != rows.end()) {
        ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
        return;
    }
    // the object's own areas, only shown
    if (!ASCDS_)
        ASCDS_ = CardFrm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("KoefCDS_")),
            QStringLiteral("ArObjPremisesS"), CardFrm, false, true, true, 1, false);
    if (ASCDS_) {
        // Kind 1 is the area, the same kind AfterCopyRow leaves out when it copies coefficients.
        ASCDS_->SetFilter(QStringLiteral("SpKoef_ID = 1"));
        ASCDS_->SetFiltered(true);
    }
    TSavePoints points;
    // The objects set is covered as well, because the window receives it and may change the
    // object's row along with the details.
    if (Editable()) {
        rows.push_back(dynamic_cast<db::TClientDataSet*>(CDS_));
        points.Take(rows);
    }
    db::TDataSet* docs = CardFrm->DetailDataSet(QStringLiteral("Docs"));
    // Starting from Rejected makes a window that never opened count as not confirmed, so the test
    // below rolls back in that case too.
    int result = QDialog::Rejected;
    const bool opened = services::OpenServiceWindow(QStringLiteral("T_ArKoefFrm"),
        {{"AdmMainCDS", CDS}, {"CDS_", CDS_}, {"_PartsCDS", rows[2]}, {"_KCDS", rows[0]}, {"_DescCDS", rows[3]},
            {"_ANaznCDS", rows[4]}, {"_ZonaCDS", rows[1]}, {"_LNaznCDS", nullptr}, {"SCDS_", ASCDS_}, {"Mode", FMode},
            {"DocsCDS", docs}, {"InitDocID", 0}},
        &result);
    if (!(opened && result == QDialog::Accepted))
        points.Restore();
    // the lease card compares the parts' area with the object's
    if (IsLeaseContract())
        CardFrm->SetTekPartsS();
}

void T_ArObjFrm::ShowLArKoef()
{
    // Here too the positions matter: 0 coefficients, 1 zones, 2 shares, 3 land-use kinds.
    std::vector<db::TClientDataSet*> rows = {ObjectRows(_LKCDS, "_LKoefCDS", "ArObjLKoef", "ArObj_ID"),
        ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID"), ObjectRows(FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID"),
        ObjectRows(FLandUse, "_NaznCDS", "ArObjLNazn", "ArObj_ID")};
    if (std::find(rows.begin(), rows.end(), nullptr) != rows.end()) {
        ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
        return;
    }
    if (!LSCDS_)
        LSCDS_ = CardFrm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("LKoefCDS_")),
            QStringLiteral("ArObjS"), CardFrm, false, true, true, 1, false);
    if (LSCDS_) {
        LSCDS_->SetFilter(QStringLiteral("SpKoef_ID = 1"));
        LSCDS_->SetFiltered(true);
    }
    TSavePoints points;
    if (Editable()) {
        rows.push_back(dynamic_cast<db::TClientDataSet*>(CDS_));
        points.Take(rows);
    }
    db::TDataSet* docs = CardFrm->DetailDataSet(QStringLiteral("Docs"));
    int result = QDialog::Rejected;
    bool opened = false;
    // A window that fails must not leave the objects without their rules, so both flags go back to
    // their normal state before the exception travels on.
    try {
        opened = services::OpenServiceWindow(QStringLiteral("T_LArKoefFrm"),
            {{"AdmMainCDS", CDS}, {"CDS_", CDS_}, {"_LNaznCDS", rows[3]}, {"_KCDS", rows[0]}, {"_ZonaCDS", rows[1]},
                {"SCDS_", LSCDS_}, {"_DoljaCDS", rows[2]}, {"Mode", FMode}, {"DocsCDS", docs}, {"InitDocID", 0}},
            &result);
    } catch (...) {
        MustCorrectLNazn = false;
        FIsEvent = true;
        throw;
    }
    if (!(opened && result == QDialog::Accepted))
        points.Restore();
    // a purpose the objects' check asked for was to be set there: the row is checked again on its next post
    if (MustCorrectLNazn) {
        // The rules are switched on before the row is touched; with them still off the next post
        // would skip the very check this is for.
        MustCorrectLNazn = false;
        FIsEvent = true;
        if (Editable() && HasRowsIn(CDS_)) {
            EditRow(CDS_);
            // The write gives the row a real change to post, even when the window changed nothing
            // in the object row itself.
            Put(CDS_, "LastAccess", Variant(TDateTime::Now()));
        }
    }
}

// Adds up the kind 3 values valid today over the parts of the main object. Returns -1 when the sum
// cannot be known, that is without a parts set or its coefficients, and 0 when the parts set is
// there but closed or the contract has no objects. Callers have to tell the two apart.
double T_ArObjFrm::GetTekPartsS()
{
    auto* parts = dynamic_cast<db::TClientDataSet*>(FParts);
    if (!HasRowsIn(CDS_) || !parts || !parts->Active())
        return parts ? 0 : -1;
    // The marked rows are gathered first because the parts are then walked on their own and
    // matched by ArObj_ID, with no need to move the objects row again.
    QSet<int> mainRows;
    {
        TQuiet quiet(FIsEvent);
        const db::TBookmark here = CDS_->GetBookmark();
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            if (CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y"))
                mainRows.insert(IntOf(CDS_, "ID"));
        CDS_->GotoBookmark(here);
    }
    // The coefficients are told from the parts' other detail sets by their SpKoef_ID field, not by
    // name or position.
    db::TDataSet* koef = nullptr;
    for (db::TDataSet* d : parts->GetDetailDataSets())
        if (d->FindField(QStringLiteral("SpKoef_ID")))
            koef = d;
    if (!koef)
        return -1;
    const TDateTime today = TDateTime::Today();
    double sum = 0;
    const db::TBookmark partHere = parts->GetBookmark();
    for (parts->First(); !parts->Eof(); parts->Next()) {
        if (!mainRows.contains(IntOf(parts, "ArObj_ID")))
            continue;
        const db::TBookmark koefHere = koef->GetBookmark();
        // With values of 20.5 and 10 valid today and 5 already expired, the sum is 30.5. The walk
        // is repeated for each part, as the detail set follows the current part.
        for (koef->First(); !koef->Eof(); koef->Next())
            if (IntOf(koef, "SpKoef_ID") == 3 && ValidOn(koef, today))
                sum += koef->FieldByName(QStringLiteral("Val")).AsFloat();
        koef->GotoBookmark(koefHere);
    }
    parts->GotoBookmark(partHere);
    return sum;
}

void T_ArObjFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Список объектов"),
        .Columns = {{"IsOsn", QStringLiteral("Основной"), 4}, {"ObjType", QStringLiteral("Тип"), 10},
            {"Reestr", QStringLiteral("Реестр"), 16}, {"Obj_ID", QStringLiteral("Код объекта"), 8},
            {"ObjName", QStringLiteral("Наименование"), 40}, {"S", QStringLiteral("Площадь"), 10},
            {"Gorod", QStringLiteral("Н. пункт"), 14}, {"Street", QStringLiteral("Улица"), 16}, {"Dom", QStringLiteral("Дом"), 6},
            {"BalName", QStringLiteral("Балансодержатель"), 24}, {"DoljaProc", QStringLiteral("Доля"), 8},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}};
    ApplyListDecl(d, *Grid, *CDS_);
    HookIsOsn();
}

void T_ArObjFrm::HookIsOsn()
{
    db::TField* f = CDS_->FindField(QStringLiteral("IsOsn"));
    if (!f)
        return;
    // FSettingMain lets the form's own code move the mark. FMainRowID of 0 means no main row is
    // known yet, and then no value is refused. The refusal is silent, through EAbort.
    f->OnValidate = [this](db::TField& AField) {
        // the contract always has one main object: taking the mark away keeps it
        if (!FSettingMain && AField.AsString() != QLatin1String("Y") && FMainRowID != 0 && IntOf(CDS_, "ID") == FMainRowID)
            throw EAbort();
    };
}

// The alias tells which side of an exchange the form shows. With IsWithFrom, "ArObjFrom" gives
// IsFrom and the other alias gives IsTo; without it both are false and the caption strip is
// hidden. The giving side never has a main object.
void T_ArObjFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    FromTo = AAlias == QLatin1String("ArObjFrom");
    auto* card = dynamic_cast<TArCardFrm*>(&ACard);
    IsWithFrom = card && card->IsWithFrom;
    IsFrom = FromTo && IsWithFrom;
    IsTo = IsWithFrom && !FromTo;
    DisableIsOsn = FromTo;
    CaptionStrip->setText(FromTo ? QStringLiteral("Откуда") : QStringLiteral("Куда"));
    CaptionStrip->setVisible(IsFrom || IsTo);
    // The base initialisation goes last, because BeforeOpenRows and FillNewRow rely on the flags
    // set above.
    TArDetailForm::Init(ACard, AAlias);
}

// Sets the form up as a plain list for choosing or viewing, without the usual Init. AObjects is
// used as it is and not copied, so moving in this list moves the current row for whoever else
// shows that dataset.
void T_ArObjFrm::InitChoice(TArCardFrm& ACard, db::TDataSet* AObjects, bool AForChoose, int AInitID)
{
    CardFrm = &ACard;
    CDS = ACard.CDS;
    CDS_ = AObjects;
    FMode = 1;
    Formula_Mode = 1;
    ForChoose = AForChoose;
    OrmelProperties().Mode = 1;
    OrmelProperties().SetReestr(ACard.Reestr());
    // the card's own objects form keeps the rows' rules, formulas, shares and coefficients: this one only shows
    FormulaGroupBox->hide();
    KoefBtn->hide();
    DoljaBtn->hide();
    for (QPushButton* b : {AddBtn, DelBtn, ObjBtn})
        b->hide();
    ChooseBtn->setVisible(ForChoose);
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    static const TListDecl d {.StorageName = QStringLiteral("Список объектов"),
        .Columns = {{"IsOsn", QStringLiteral("Основной"), 4}, {"Obj_ID", QStringLiteral("Код объекта"), 8},
            {"FullKNum", QStringLiteral("Кадастровый номер"), 20}, {"ObjName", QStringLiteral("Наименование"), 40},
            {"S", QStringLiteral("Площадь"), 10}, {"DogS", QStringLiteral("Площадь по договору"), 10},
            {"Street", QStringLiteral("Улица"), 16}, {"Dom", QStringLiteral("Дом"), 6}, {"DoljaProc", QStringLiteral("Доля"), 8},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}};
    if (CDS_ && CDS_->Active()) {
        // An edit still pending is posted first, since the Locate below would leave the row
        // anyway.
        PostIfEditing(CDS_);
        ApplyListDecl(d, *Grid, *CDS_);
        // An AInitID of 0 keeps the row that is current now.
        if (AInitID != 0)
            CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(AInitID)));
    }
    ChooseBtn->setEnabled(HasRowsIn(CDS_));
    for (ui::TOrmelDataEditor* e : {ObjIDDBEdit, IsOsnDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(true);
}

// Hands the choice over through the shared SprChoice record, which the caller has to read after
// the dialog is accepted and before another choice overwrites it.
void T_ArObjFrm::ChooseBtnClick()
{
    if (!ForChoose || !HasRowsIn(CDS_))
        return;
    services::tSprCommonRecord& choice = services::SprChoice();
    services::FillSprCommonRecord(CDS_, choice);
    // Written after the general fill so these values are the ones that stay. Other carries the
    // object's code, since the row's ID is a different key.
    choice.Other = CDS_->FieldByName(QStringLiteral("Obj_ID")).Value();
    choice.Dolja_Up = CDS_->FieldByName(QStringLiteral("Dolja_Up")).Value();
    choice.Dolja_Down = CDS_->FieldByName(QStringLiteral("Dolja_Down")).Value();
    accept();
}

void T_ArObjFrm::BeforeOpenRows()
{
    // The datasets may be replaced when the rows are opened, so the old ones are untied first;
    // AfterOpen ties the new ones.
    RegisterRows(false);
    // No loaded object is recorded any more, so the next comparison with a real row ID fails and
    // the formulas are read afresh.
    FFormulaObject = -1;
    AdmWithSp = false;
    // the formulas' own right; the objects' was asked by the rows' initialisation
    Formula_Mode = FMode;
    // Copying, mode 4, asks for right 3, the same number AfterCopyRow asks for when it adds copied
    // rows. A refusal puts only the formulas into view mode; the objects keep the form's mode.
    if (!IsViewMode(Formula_Mode)
        && !services::CheckUserRights(CDS, CardFrm->Reestr(), Formula_Mode == 4 ? 3 : Formula_Mode,
            QStringLiteral("ArObj_Formula"), -1, true, Formula_AdmWithSp, false))
        Formula_Mode = 1;
    // pledges, register 186 and exchanges keep no formulas per object; elsewhere the view right decides
    bool perRecord = false;
    const int reestr = CardFrm->Reestr();
    // The contract's kind is tested first, so the user's rights are not asked for where formulas
    // are not kept at all.
    const bool formulas = reestr != 186 && !IsPledge() && !IsWithFrom
        && services::CheckUserRights(CDS, reestr, 1, QStringLiteral("ArObj_Formula"), -1, true, perRecord, false);
    FormulaGroupBox->setVisible(formulas);
    // an exchange contract keeps what it gives and what it takes apart; any other shows all its objects
    auto* c = dynamic_cast<db::TClientDataSet*>(CDS_);
    db::TParam* p = c ? c->Params().FindParam(QStringLiteral("FromTo")) : nullptr;
    if (p)
        p->SetValue(IsWithFrom ? Variant(FromTo) : Variant::Null());
}

// Looks the rows over while none is being added: walking them after the append would leave the new
// row. FillNewRow uses FHasMain, and the object's code and register are noted before the walk
// moves off it.
void T_ArObjFrm::BeforeAppend()
{
    TQuiet quiet(FIsEvent);
    FHasMain = false;
    // the object before the addition, for the chooser's ready filters
    ObjBeforeAdd = HasRowsIn(CDS_) ? TObjBeforeAdd {IntOf(CDS_, "Obj_ID"), IntOf(CDS_, "SpReestr_ID")} : TObjBeforeAdd {};
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        FHasMain = FHasMain || CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y");
}

// Finds the main row and brings the rest of the form up to date. The formulas are opened before
// RefreshIsOsn, because that ends in SetCDSFormulaInfo, which reads them for the contract row.
void T_ArObjFrm::AfterOpen()
{
    {
        TQuiet quiet(FIsEvent);
        FMainRowID = 0;
        // Null for an empty set, in which case there is no row to go back to after the walk.
        const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            if (CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y"))
                FMainRowID = IntOf(CDS_, "ID");
        if (!here.IsEmptyOrNull())
            CDS_->Locate(QStringLiteral("ID"), here);
    }
    // every contract object has its coefficients window: the plots' or the premises'; pledges have none
    KoefBtn->setVisible(CardFrm != nullptr && !FromTo && !IsPledge());
    RegisterRows(true);
    OpenFormulas();
    RefreshIsOsn();
    // The address window is embedded once and kept when the rows are opened again.
    if (!_AdrTextFrm)
        services::EmbedServiceWindow(AdrGDFormDisplay, _AdrTextFrm, QStringLiteral("T_AdrTextFrm"), {{"CDS", CDS_}});
}

namespace {

// What a contract copy takes along of each object: its coefficients (not the area, kind 1), characteristics,
// purposes, land-use kinds, zones, shares and parts. A kind whose table the user may not add to stays
// behind; outside the land contracts so does a row of a value the user may not use.
struct TObjDetailCopy {
    // Points at the form's member that holds the rows of the kind, so one static table serves each
    // form with its own datasets.
    db::TDataSet* T_ArObjFrm::*Set;
    const char *Source, *Alias, *Param, *Generator;
    const char* Right; // the rights table of the kind
    const char* ValueField; // checked per value; nullptr: the whole table only
    const char* ObjectField; // takes the object; nullptr for the shares, which hang on the object row
};

} // namespace

// Copies the formulas and then each kind of detail from the old object row to the current new one.
// A refused right or missing old rows skip just that kind, while a key that is not given ends the
// copying.
void T_ArObjFrm::AfterCopyRow(int AOldRowID)
{
    if (AOldRowID == 0 || !CardFrm)
        return;
    CopyFormulasOf(AOldRowID);
    static const TObjDetailCopy kinds[] = {
        {&T_ArObjFrm::_AKCDS, "_KoefCDS", "ArObjKoef", "ArObj_ID", "Koef", "Koef", "SpKoef_ID", "Key_ID"},
        {&T_ArObjFrm::_LKCDS, "_LKoefCDS", "ArObjLKoef", "ArObj_ID", "LKoef", "Koef", "SpKoef_ID", "Key_ID"},
        {&T_ArObjFrm::FDesc, "_DescCDS", "ArObjDesc", "ArObj_ID", "PartsDesc", "Blago", "PartsType", "Parts_ID"},
        {&T_ArObjFrm::FNazn, "_ANaznCDS", "ArObjNazn", "ArObj_ID", "PartsNazn", "PartsNazn", "SpNazn_ID", "Parts_ID"},
        {&T_ArObjFrm::FLandUse, "_NaznCDS", "ArObjLNazn", "ArObj_ID", "LNazn", "LNazn", nullptr, "Key_ID"},
        {&T_ArObjFrm::FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID", "Zona", "Zona", nullptr, "Key_ID"},
        {&T_ArObjFrm::FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID", "ArObj_Dolja", nullptr, nullptr, nullptr},
        {&T_ArObjFrm::FParts, "_PartsCDS", "ArObjParts", "ArObj_ID", "Parts", "Parts", "SpPartsName_ID", "Key_ID"},
    };
    // a part's own characteristics, purposes and coefficients, keyed by the part alone
    static const TObjDetailCopy partKinds[] = {
        {&T_ArObjFrm::FPartDesc, "__PartsDescCDS", "ArObjPartsDesc", "Parts_ID", "PartsDesc", "Blago", "PartsType", "Parts_ID"},
        {&T_ArObjFrm::FPartNazn, "__PartsNaznCDS", "ArObjPartsNazn", "Parts_ID", "PartsNazn", "PartsNazn", "SpNazn_ID",
            "Parts_ID"},
        {&T_ArObjFrm::FPartKoef, "__PartsKoefCDS", "ArObjPartsKoef", "Key_ID", "Koef", "PartsKoef", "SpKoef_ID", "Key_ID"},
    };
    const bool land = !IsLeaseContract();
    const int reestr = CardFrm->Reestr();
    // The keys of the new row are read once, before any detail is walked. Note the two contract
    // keys: Key_ID of the object row and ID of the contract row, used for different kinds below.
    const Variant row = CDS_->FieldByName(QStringLiteral("ID")).Value();
    const Variant object = CDS_->FieldByName(QStringLiteral("Obj_ID")).Value();
    const Variant contractKey = CDS_->FieldByName(QStringLiteral("Key_ID")).Value();
    const Variant contract = CDS->FieldByName(QStringLiteral("ID")).Value();
    TQuiet quiet(FIsEvent);
    // The old rows of a kind under AOldKey as new rows: AOnRow links each; false when a key was not given.
    std::function<bool(const TObjDetailCopy&, int, const std::function<void(db::TDataSet&, int, int)>&)> copy
        = [&](const TObjDetailCopy& k, int AOldKey, const std::function<void(db::TDataSet&, int, int)>& AOnRow) {
              bool perValue = false;
              if (k.Right && !land
                  && !services::CheckUserRights(CDS, reestr, 3, QString::fromLatin1(k.Right), -1, true, perValue, false))
                  return true;
              TOldRows old(k.Source, k.Param, AOldKey);
              if (!old.Ok())
                  return true;
              for (old->First(); !old->Eof(); old->Next()) {
                  // Kind 1 is left out for the object's coefficients, but a part keeps its own,
                  // since a part's area is not held on the object row.
                  const bool koef = QLatin1String(k.ValueField ? k.ValueField : "") == QLatin1String("SpKoef_ID");
                  if (koef && IntOf(old.get(), "SpKoef_ID") == 1 && k.Set != &T_ArObjFrm::FPartKoef)
                      continue; // the area is the object's own
                  // Land contracts ask for no right per value. Elsewhere a row whose value is 0
                  // has nothing to check and is copied.
                  if (k.ValueField && !land) {
                      const int value = IntOf(old.get(), k.ValueField);
                      bool per = perValue;
                      if (value != 0
                          && !services::CheckUserRights(CDS, reestr, 3, QString::fromLatin1(k.Right), value, false, per, false))
                          continue;
                  }
                  // A key of 0 means none was given. The false that follows is the lambda's only
                  // one, so its callers can tell this from a kind that was merely skipped.
                  const int id = services::GetGenValue(QString::fromLatin1(k.Generator), true);
                  if (id == 0)
                      return false;
                  AOnRow(*old.get(), IntOf(old.get(), "ID"), id);
              }
              return true;
          };
    for (const TObjDetailCopy& k : kinds) {
        db::TClientDataSet* rows = nullptr; // the card's rows of the kind, made for the first old row
        const bool done = copy(k, AOldRowID, [&](db::TDataSet& AOld, int AOldID, int AID) {
            // Opened at the first old row only, so a kind with nothing to copy does not touch the
            // card's datasets.
            if (!rows)
                rows = ObjectRows(this->*k.Set, k.Source, k.Alias, k.Param);
            if (!rows)
                return;
            rows->Append();
            // The plain field copy also brings the old row's keys, which is why the ID and the
            // owner fields are written after it. In the other order the copy would point back at
            // the old contract.
            CopyDataFields(AOld, *rows);
            Put(rows, "ID", Variant(int32_t(AID)));
            // Most kinds name the object by its code and the new row by ArObj_ID. Shares have no
            // object field: their Key_ID is the object row itself and Arenda_ID the contract's ID.
            if (k.ObjectField) {
                Put(rows, k.ObjectField, object);
                Put(rows, "Arenda_ID", contractKey);
                Put(rows, "ArObj_ID", row);
            } else {
                Put(rows, "Key_ID", row);
                Put(rows, "Arenda_ID", contract);
            }
            rows->Post();
            if (k.Set != &T_ArObjFrm::FParts)
                return;
            // the copied part takes its own details along
            for (const TObjDetailCopy& p : partKinds)
                copy(p, AOldID, [&](db::TDataSet& AOldDetail, int, int ADetailID) {
                    // The old details are looked up by the old part's key and the new ones opened
                    // under the new part's key. A part 15 copied as 40 has its details read under
                    // 15 and written with owner 40.
                    db::TClientDataSet* details = KeyedRows(this->*p.Set, p.Source, p.Alias, p.Param, AID, FMode);
                    if (!details)
                        return;
                    details->Append();
                    CopyDataFields(AOldDetail, *details);
                    Put(details, "ID", Variant(int32_t(ADetailID)));
                    Put(details, p.ObjectField, Variant(int32_t(AID)));
                    details->Post();
                });
        });
        if (!done) {
            // CancelUpdates drops the pending rows of this kind, including the ones copied a
            // moment ago. The kinds finished before it stay, and those after it are not tried.
            if (rows)
                rows->CancelUpdates(); // a key not given: the kind's pending rows go
            return;
        }
    }
}

void T_ArObjFrm::CopyFormulasOf(int AOldRowID)
{
    // Only a copy with the formulas' right granted gets past this: BeforeOpenRows turns
    // Formula_Mode into 1 when that right is refused.
    if (Formula_Mode != 4 || FormulaGroupBox->isHidden())
        return;
    TOldRows old("_ArObjFCDS", "Key_ID", AOldRowID);
    if (!old.Ok())
        return;
    auto* formulas = ObjectRows(_FCDS, "_ArObjFCDS", "ArObjFormula", "Key_ID", Formula_Mode);
    if (!formulas)
        return;
    TQuiet quiet(FIsEvent);
    for (old->First(); !old->Eof(); old->Next()) {
        // a formula the user may not use stays behind
        const int formula = IntOf(old.get(), "Formula_ID");
        // The single formula is checked for lease contracts only, and a row with no formula is
        // copied as it is.
        if (IsLeaseContract() && formula != 0 && !CanChangeFormula(formula))
            continue;
        const int id = services::GetGenValue(QStringLiteral("ArObj_Formula"), true);
        if (id == 0)
            return;
        formulas->Append();
        Put(formulas, "ID", Variant(int32_t(id)));
        Put(formulas, "Key_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
        // Only the named fields are carried over, so the old ID and owner cannot slip in. Null
        // dates stay unset, which leaves the period open.
        for (const char* name : {"Formula_ID", "BegDat", "EndDat", "BegDay", "BegMonth", "EndDay", "EndMonth"})
            if (const db::TField* from = old->FindField(QString::fromLatin1(name)); from && !from->IsNull())
                Put(formulas, name, from->Value());
        formulas->Post();
    }
    // The new row's formulas are already loaded, so the next scroll or show does not read them
    // again.
    FFormulaObject = IntOf(CDS_, "ID");
}

void T_ArObjFrm::showEvent(QShowEvent* AEvent)
{
    TArDetailForm::showEvent(AEvent);
    // The current object may have changed while the form was out of sight, so its formulas are
    // compared and, if need be, read now.
    if (HasRowsIn(CDS_) && FFormulaObject != IntOf(CDS_, "ID") && !Posting(CDS_))
        OpenFormulas();
    CanEdit();
}

// Fills a freshly appended row. The first object of a contract is marked "Y", each further one
// "N", and on the giving side of an exchange it is "N" throughout. FSettingMain keeps the IsOsn
// check from objecting to the "N".
void T_ArObjFrm::FillNewRow()
{
    FSettingMain = true;
    Put(CDS_, "IsOsn", Variant(FHasMain || DisableIsOsn ? QStringLiteral("N") : QStringLiteral("Y")));
    FSettingMain = false;
    Put(CDS_, "FromTo", Variant(FromTo));
    Put(CDS_, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
    // a plot's share starts empty, a premises' whole
    Put(CDS_, "Dolja_Up", Variant(int32_t(IsLeaseContract() ? 1 : 0)));
    Put(CDS_, "Dolja_Down", Variant(int32_t(1)));
}

bool T_ArObjFrm::AddObjBtnClick()
{
    if (!Editable())
        return false;
    const bool added = AddRow();
    if (added) {
        CanEdit();
        // Focus is given only to an enabled editor, as a disabled widget cannot take it.
        if (ObjIDDBEdit->isEnabled())
            ObjIDDBEdit->setFocus();
    }
    return added;
}

// Adds an object whole, without the user. The row is posted before the two refreshes because
// RefreshIsOsn does nothing while a row is in edit. False means no row was added.
bool T_ArObjFrm::AddObject(int AObjID)
{
    if (!AddRow())
        return false;
    SetObj(AObjID, Variant::Null(), Variant::Null());
    AddDefDolja();
    CDS_->Post();
    RefreshIsOsn();
    RecalcArObjCount();
    return true;
}

// Leaves the row in edit so that the caller can go on filling it; AddObject posts it after the
// share is added. Null for Main_ID or Parent_ID clears that link.
void T_ArObjFrm::SetObj(int Obj_ID, const Variant& Main_ID, const Variant& Parent_ID)
{
    if (!HasRowsIn(CDS_))
        return;
    EditRow(CDS_);
    Put(CDS_, "Obj_ID", Variant(int32_t(Obj_ID)));
    Put(CDS_, "Main_ID", Main_ID);
    Put(CDS_, "Parent_ID", Parent_ID);
}

// Gives an object without share rows one share of 1/1. Existing shares are left as they are, and a
// key that is not given simply ends the work.
void T_ArObjFrm::AddDefDolja()
{
    if (!HasRowsIn(CDS_) || !CardFrm)
        return;
    try {
        auto* shares = ObjectRows(FShares, "_ArObjDoljaCDS", "ArObjDolja", "Key_ID");
        if (!shares || !shares->IsEmpty())
            return;
        // The key is asked for after the checks, so none is used up for an object that already has
        // shares.
        const int id = services::GetGenValue(QStringLiteral("ArObj_Dolja"), true);
        if (id == 0)
            return;
        TQuiet quiet(FIsEvent);
        shares->Append();
        Put(shares, "ID", Variant(int32_t(id)));
        Put(shares, "Key_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
        Put(shares, "S", CDS_->FieldByName(QStringLiteral("S")).Value());
        Put(shares, "Arenda_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
        if (CDS->FindField(QStringLiteral("DogNum")))
            Put(shares, "DogNum", CDS->FieldByName(QStringLiteral("DogNum")).Value());
        if (CDS->FindField(QStringLiteral("DogDat")))
            Put(shares, "DogDat", CDS->FieldByName(QStringLiteral("DogDat")).Value());
        Put(shares, "Dolja_Up", Variant(int32_t(1)));
        Put(shares, "Dolja_Down", Variant(int32_t(1)));
        // an agreement's object belongs to it for the agreement's term
        if (IntOf(CDS, "IsDopSogl") == 1) {
            Put(shares, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
            Put(shares, "EndDat", CDS->FieldByName(QStringLiteral("EndDat")).Value());
        }
        shares->Post();
    } catch (const std::exception&) {
        // the row stays without a share
    }
    RefreshDoljaInfo();
}

// Copies the share valid today to the object row. When several are valid the last one in row order
// wins: 1/2 followed by 1/3 gives 1/3. With none, a plot gets 0/1 and premises 1/1.
void T_ArObjFrm::RefreshDoljaInfo()
{
    if (!HasRowsIn(CDS_) || !FShares || !FShares->Active())
        return;
    Variant up, down;
    const TDateTime today = TDateTime::Today();
    {
        const db::TBookmark here = FShares->GetBookmark();
        // Compared by Key_ID as well, since the set may still hold the shares of an object opened
        // earlier.
        for (FShares->First(); !FShares->Eof(); FShares->Next())
            if (IntOf(FShares, "Key_ID") == IntOf(CDS_, "ID") && ValidOn(FShares, today)) {
                up = FShares->FieldByName(QStringLiteral("Dolja_Up")).Value();
                down = FShares->FieldByName(QStringLiteral("Dolja_Down")).Value();
            }
        FShares->GotoBookmark(here);
    }
    // an empty numerator is the whole premises but nothing of a plot; a denominator of 0 is 1
    if (up.IsEmptyOrNull())
        up = Variant(int32_t(IsLandObject() ? 0 : 1));
    if (down.IsEmptyOrNull() || down.AsFloat() <= 0)
        down = Variant(int32_t(1));
    // Written through PutChanged, so an object whose share is unchanged is not put into edit.
    PutChanged(CDS_, QStringLiteral("Dolja_Up"), up);
    PutChanged(CDS_, QStringLiteral("Dolja_Down"), down);
}

// The starting details of a newly added plot: a whole share, then the zone found from its address.
// Nothing is added for premises, and a pledge gets no zone.
void T_ArObjFrm::AddDefInfo()
{
    if (!IsLandObject())
        return;
    AddDefDolja();
    if (!CardFrm || IsPledge() || !HasRowsIn(CDS_))
        return;
    try {
        Variant zone;
        services::GetAdrDefZonaID(CDS_, zone);
        bool perRecord = false;
        if (zone.IsEmptyOrNull()
            || !services::CheckUserRights(CDS, CardFrm->Reestr(), 2, QStringLiteral("Zona"), -1, false, perRecord, false))
            return;
        auto* zones = ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID");
        // Zones already entered win over the one derived from the address.
        if (!zones || !zones->IsEmpty())
            return;
        const int id = services::GetGenValue(QStringLiteral("Zona"), true);
        if (id == 0)
            return;
        zones->Append();
        Put(zones, "ID", Variant(int32_t(id)));
        // ArObj_ID takes the object row's ID and Key_ID the object's code, the same split the
        // copied details use.
        Put(zones, "ArObj_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
        Put(zones, "Key_ID", CDS_->FieldByName(QStringLiteral("Obj_ID")).Value());
        Put(zones, "Arenda_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
        Put(zones, "SpZona_ID", zone);
        zones->Post();
        EditRow(CDS_);
        Put(CDS_, "SpZona_ID", zone);
    } catch (const std::exception&) {
        // the row stays without a zone
    }
}

// Marks the current row and lets RefreshIsOsn clear the others. With row 11 marked and the cursor
// on 12, both are "Y" for a moment; the refresh then prefers the current marked row, keeps 12 and
// sets 11 to "N".
void T_ArObjFrm::SetMainObject()
{
    if (!CDS_ || CDS_->IsEmpty())
        return;
    PostIfEditing(CDS_);
    // Kept because the post may move the cursor, and RefreshIsOsn must start from the newly marked
    // row.
    const Variant id = CDS_->FieldByName(QStringLiteral("ID")).Value();
    {
        TQuiet quiet(FIsEvent);
        FSettingMain = true;
        try {
            EditRow(CDS_);
            Put(CDS_, "IsOsn", Variant(QStringLiteral("Y")));
            CDS_->Post();
        } catch (...) {
            // A flag left on would let the user take the mark off the main object, so it is
            // cleared on failure too.
            FSettingMain = false;
            throw;
        }
        FSettingMain = false;
    }
    CDS_->Locate(QStringLiteral("ID"), id);
    RefreshIsOsn();
}

// Sees to it that one row bears the mark and that the contract row mirrors it. With rows 5 "N", 7
// "Y" and 9 "Y" and the cursor on 5, 7 becomes the main one and 9 loses its mark. The user's row
// is current again at the end.
void T_ArObjFrm::RefreshIsOsn()
{
    if (DisableIsOsn || DisableRefreshIsOsn || !CDS_ || !CDS_->Active())
        return;
    // With the last object gone, the contract's fields of its main object are cleared by
    // SetCDSInfo.
    if (CDS_->IsEmpty()) {
        FMainRowID = 0;
        SetCDSInfo();
        return;
    }
    if (Posting(CDS_))
        return; // the row's post calls again
    const Variant here = CDS_->FieldByName(QStringLiteral("ID")).Value();
    int main = 0;
    {
        TQuiet quiet(FIsEvent);
        auto isMain = [this] { return CDS_->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y"); };
        // the current row when it is marked, else the first marked one, else the first row
        if (isMain())
            main = IntOf(CDS_, "ID");
        // The walk stops at the first marked row and is skipped altogether when the current row
        // has already been taken.
        for (CDS_->First(); main == 0 && !CDS_->Eof(); CDS_->Next())
            if (isMain())
                main = IntOf(CDS_, "ID");
        if (main == 0) {
            CDS_->First();
            main = IntOf(CDS_, "ID");
        }
        FSettingMain = true;
        try {
            for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
                const bool should = IntOf(CDS_, "ID") == main;
                // Only rows with a wrong mark are written, so a contract in order stays unchanged.
                // When the form cannot be edited the main row is worked out but no mark is moved.
                if (isMain() != should && Editable()) {
                    EditRow(CDS_);
                    Put(CDS_, "IsOsn", Variant(should ? QStringLiteral("Y") : QStringLiteral("N")));
                    CDS_->Post();
                }
            }
        } catch (...) {
            FSettingMain = false;
            throw;
        }
        FSettingMain = false;
        FMainRowID = main;
        // SetCDSInfo copies from the current row and returns early unless that row is the main
        // one, so the cursor has to stand on it for the call below.
        CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(main)));
    }
    SetCDSInfo();
    TQuiet quiet(FIsEvent);
    CDS_->Locate(QStringLiteral("ID"), here);
}

// Counts distinct objects, so one leased in two rows counts once. The result is written only when
// it differs from the contract's, and the card is told after the mirror has ended and the
// contract's events are back on.
void T_ArObjFrm::RecalcArObjCount()
{
    if (!CDS || !CDS_ || !CDS_->Active() || FromTo)
        return;
    // the objects leased today: a share of none counts only for a premises without share rows (leased whole)
    int count = 0;
    {
        TQuiet quiet(FIsEvent);
        const bool premises = IsLeaseContract();
        const TDateTime today = TDateTime::Today();
        QSet<int> objects;
        const db::TBookmark here = CDS_->IsEmpty() ? db::TBookmark() : CDS_->GetBookmark();
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
            const db::TField& up = CDS_->FieldByName(QStringLiteral("Dolja_Up"));
            const double share = up.IsNull() ? (premises ? 1 : 0) : up.AsFloat();
            // Only the whole part of the numerator counts: 1 is counted, 0.5 becomes 0 and is not.
            // A row without an object code or outside its period is left out as well.
            if (const int obj = IntOf(CDS_, "Obj_ID"); obj != 0 && static_cast<int>(share) > 0 && ValidOn(CDS_, today))
                objects.insert(obj);
        }
        if (here.Assigned())
            CDS_->GotoBookmark(here);
        count = static_cast<int>(objects.size());
    }
    // A contract that has no count yet goes on to the write even when the new count is 0.
    if (IntOf(CDS, "ObjCount") == count && !CDS->FieldByName(QStringLiteral("ObjCount")).IsNull())
        return;
    {
        TMirror mirror(CDS);
        PutChanged(CDS, QStringLiteral("ObjCount"), Variant(int32_t(count)));
    }
    if (CardFrm)
        CardFrm->ObjCountChanged();
}

// Copies the main object to the contract row. The count is refreshed whichever row is current, but
// the rest needs the main row. Without any objects the fields are set to null, so nothing of a
// deleted object lingers.
void T_ArObjFrm::SetCDSInfo()
{
    if (FromTo || !Editable() || !CDS || !CDS_ || !CDS_->Active())
        return;
    RecalcArObjCount();
    const bool none = CDS_->IsEmpty();
    if (!none && !IsMainRow())
        return;
    TMirror mirror(CDS);
    auto from = [&](const QString& AName) {
        const db::TField* f = none ? nullptr : CDS_->FindField(AName);
        return f ? f->Value() : Variant::Null();
    };
    PutChanged(CDS, QStringLiteral("ArObj_ID"), from(QStringLiteral("ID")));
    // Compared before the write, since afterwards both sides are equal and the card would not
    // learn that the main object has changed.
    const bool changed = !SameValue(CDS->FieldByName(QStringLiteral("Obj_ID")).Value(), from(QStringLiteral("Obj_ID")));
    if (changed) {
        PutChanged(CDS, QStringLiteral("Obj_ID"), from(QStringLiteral("Obj_ID")));
        if (CardFrm)
            CardFrm->OsnObjChanged();
    }
    for (const char* name : kMirroredFields) {
        const QString n = QString::fromLatin1(name);
        // A field missing from the objects set would read as null and wipe the contract's value,
        // so it is skipped, except when there are no objects and clearing is what is wanted.
        if (none || CDS_->FindField(n))
            PutChanged(CDS, n, from(n));
    }
    PutChanged(CDS, QStringLiteral("ObjIsSMBusiness"), from(QStringLiteral("IsSMBusiness")));
    // Opens a mirror of its own inside this one; it leaves logging and posting to the outer
    // mirror.
    SetCDSFormulaInfo();
    try {
        for (const char* name : kAddressFields) {
            const QString n = QString::fromLatin1(name);
            if (none || CDS_->FindField(n))
                PutChanged(CDS, n, from(n));
        }
    } catch (const std::exception&) {
        // the address is only shown on the card
    }
}

// Takes the formula valid today for the main object, the last one in row order when there are
// several. With no valid formula or no objects both contract fields become null.
void T_ArObjFrm::SetCDSFormulaInfo()
{
    if (FromTo || !Editable() || !CDS || !CDS_ || !CDS_->Active())
        return;
    if (!CDS_->IsEmpty() && !IsMainRow())
        return;
    Variant id, formula;
    if (HasRowsIn(_FCDS) && !CDS_->IsEmpty()) {
        // Posted first so that a formula or date just typed is already counted.
        PostIfEditing(_FCDS);
        const TDateTime today = TDateTime::Today();
        const db::TBookmark here = _FCDS->GetBookmark();
        {
            TQuiet quiet(FIsEvent);
            for (_FCDS->First(); !_FCDS->Eof(); _FCDS->Next())
                if (IntOf(_FCDS, "Key_ID") == IntOf(CDS_, "ID") && ValidOn(_FCDS, today)) {
                    id = _FCDS->FieldByName(QStringLiteral("ID")).Value();
                    formula = _FCDS->FieldByName(QStringLiteral("Formula_ID")).Value();
                }
            _FCDS->GotoBookmark(here);
        }
    }
    TMirror mirror(CDS);
    PutChanged(CDS, QStringLiteral("ArObjFormula_ID"), id);
    PutChanged(CDS, QStringLiteral("ArObjFormula_SpID"), formula);
}

void T_ArObjFrm::MirrorToCard()
{
    RefreshIsOsn();
    // Asked for again on its own, because RefreshIsOsn may return before it gets to the count, for
    // example while a row is in edit.
    RecalcArObjCount();
}

void T_ArObjFrm::RefreshControls()
{
    CanEdit();
}

void T_ArObjFrm::CanEdit()
{
    const bool edit = Editable();
    const bool rows = HasRowsIn(CDS_);
    AddBtn->setEnabled(edit);
    // Besides being editable, the row must pass OwnRow; a row that does not can be seen here but
    // not deleted.
    DelBtn->setEnabled(edit && rows && OwnRow());
    for (ui::TOrmelDataEditor* e : {ObjIDDBEdit, IsOsnDBEdit, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!(edit && rows));
    bool perRecord = false;
    const bool hasObject = rows && IntOf(CDS_, "Obj_ID") != 0;
    // Not tied to editing: in view mode the coefficients can still be opened, as can the shares
    // with the right to see them.
    KoefBtn->setEnabled(hasObject);
    DoljaBtn->setEnabled(hasObject && CardFrm
        && services::CheckUserRights(CDS, CardFrm->Reestr(), 1, QStringLiteral("ArObj_Dolja"), -1, false, perRecord, false));
    _CanEdit(false);
}

// Works out which formula controls are open. AfterAdd keeps a new row editable before a formula is
// chosen, when the right to its formula cannot yet be asked. The same holds for a row already in
// edit, which would otherwise lock itself halfway through a change.
void T_ArObjFrm::_CanEdit(bool AfterAdd)
{
    if (FormulaGroupBox->isHidden())
        return;
    const bool objects = HasRowsIn(CDS_);
    const bool formulas = objects && HasRowsIn(_FCDS);
    const bool editable
        = FormulaEditable() && formulas && (AfterAdd || Posting(_FCDS) || CanChangeFormula(IntOf(_FCDS, "Formula_ID")));
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(FormulaDBLEdit), FBegDatDBEdit, FEndDatDBEdit, BegDayDBEdit, EndDayDBEdit,
            static_cast<ui::TOrmelDataEditor*>(BegMonthDBLEdit), static_cast<ui::TOrmelDataEditor*>(EndMonthDBLEdit)})
        if (e)
            e->SetReadOnly(!editable);
    DelFormulaBtn->setEnabled(editable);
    AddFormulaBtn->setEnabled(FormulaEditable() && objects);
    // Unlike the editors and the delete button, this one does not depend on the right to the
    // current formula.
    FormulaSprBtn->setEnabled(formulas && FormulaEditable());
}

// The row's own IsSeasonal is used when it has a value; when it is empty the formula book is asked
// by the formula's ID. Without a row or a formula the season panel is hidden.
void T_ArObjFrm::CheckSeasonalVisible()
{
    bool seasonal = false;
    if (HasRowsIn(_FCDS)) {
        const QString mark = TextOf(_FCDS, "IsSeasonal");
        if (!mark.isEmpty())
            seasonal = mark == QLatin1String("Y");
        else if (const int formula = IntOf(_FCDS, "Formula_ID"); formula != 0)
            seasonal = services::GetSprFieldValue(&services::RefBookDataSet(QStringLiteral("FormulaCDS")),
                           Variant(int32_t(formula)), QStringLiteral("IsSeasonal"))
                           .AsString()
                == QLatin1String("Y");
    }
    SeasonPanel->setVisible(seasonal);
}

// Land contracts may use any formula. A lease asks about this one with the form's mode and keeps
// its own rights flag, apart from the one CanChangeFormula uses with the formulas' mode.
bool T_ArObjFrm::CanSelectFormulaID(int SpID)
{
    if (!IsLeaseContract())
        return true;
    return services::CheckUserRights(
        CDS, CardFrm->Reestr(), FMode, QStringLiteral("ArObj_Formula"), SpID, false, AdmWithSp, false);
}

bool T_ArObjFrm::CanChangeFormula(int Formula_ID)
{
    if (!CardFrm)
        return false;
    return services::CheckUserRights(
        CDS, CardFrm->Reestr(), Formula_Mode, QStringLiteral("ArObj_Formula"), Formula_ID, false, Formula_AdmWithSp, false);
}

// Adds a formula to the current object with the default of the contract's kind. Without a default,
// a call not made by the button adds nothing, while the button gives an empty row to fill. The row
// is left unposted for the user to finish.
bool T_ArObjFrm::AddFormula(bool AFromButton)
{
    if (!HasRowsIn(CDS_) || !FormulaEditable())
        return false;
    PostIfEditing(CDS_);
    // Formulas loaded for another object are replaced first, so the new row joins those of its own
    // object.
    if (!_FCDS || FFormulaObject != IntOf(CDS_, "ID"))
        OpenFormulas();
    if (!_FCDS)
        return false;
    PostIfEditing(_FCDS);
    const int id = services::GetGenValue(QStringLiteral("arObj_Formula"), true);
    if (id == 0)
        return false;
    const int kind = IntOf(CDS, CardFrm->Table().KindField);
    const int def = kind != 0 ? services::GetArDogTypeFormulaID(kind) : 0;
    if (!AFromButton && def == 0)
        return false;
    _FCDS->Append();
    Put(_FCDS, "ID", Variant(int32_t(id)));
    Put(_FCDS, "Key_ID", CDS_->FieldByName(QStringLiteral("ID")).Value());
    // A default the user may not use is left out in advance; the field's own check could otherwise
    // break off with the row half filled.
    if (def != 0 && CanChangeFormula(def))
        Put(_FCDS, "Formula_ID", Variant(int32_t(def)));
    CheckSeasonalVisible();
    _CanEdit(true);
    return true;
}

void T_ArObjFrm::DelFormula()
{
    if (!HasRowsIn(_FCDS) || !FormulaEditable())
        return;
    _FCDS->Delete();
    // The deleted formula may have been the one the contract row shows, so that is worked out
    // again from the rows left.
    SetCDSFormulaInfo();
    _CanEdit(false);
}

void T_ArObjFrm::FormulaSprBtnClick()
{
    if (!Editable() || !HasRowsIn(_FCDS))
        return;
    if (!services::ShowFormulaConstructor(QString(), true, this, FormulaDBLEdit))
        return;
    // A chosen ID of 0 means nothing was picked. The right is tested here so that a formula not
    // allowed is dropped before it reaches the editor.
    if (const int chosen = services::SprChoice().ID; chosen != 0 && CanSelectFormulaID(chosen))
        services::SetLookupComboSprChoice(this, FormulaDBLEdit);
}

} // namespace ormel::client::leases
