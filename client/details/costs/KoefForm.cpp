/*
 * Edits the dated coefficients or rates belonging to an object, a part of one, a movable, a
 * contract or an owner, using one window whose look depends on Uroven and sysSpGroup_ID. An entry
 * point sets these two and IsArenda, BeforeOpen picks the rights table and binds the optional
 * fields, and AfterOpen settles a level still at 0 and adapts captions and visibility. Choosing a
 * kind, typed or from the reference book, ends in KoefChosen, which fills the value and period and
 * then has the editable state worked out again. Handlers that depend on a value already being in
 * the row are queued, because the editors report a change before writing it.
 */
#include "client/details/costs/KoefForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_KFrm);

namespace {

using Self = T_KFrm;
using namespace forms;

const TNode& RowLayout()
{
    // Built on the first call and shared by later instances of the form, so nothing belonging to a
    // single window may be put in here. What differs between uses is shown, hidden or renamed in
    // AfterOpen.
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Коэф-т"),
                {
                    Field(ORMEL_MEMBER(KoefDBLEdit), "SpKoef_ID").List("SpKoefCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(actSpKoef), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                })
                .CaptionAs(ORMEL_MEMBER(KoefLabel)),
            Row(QStringLiteral("Величина"),
                {
                    Field(ORMEL_MEMBER(ValDBEdit), "Val").WithStretch(1),
                    Field(ORMEL_MEMBER(RoundedToEdit), "RoundedTo", QStringLiteral("Округлять до"))
                        .OfKind(ui::TValueKind::vkInteger)
                        .CaptionAs(ORMEL_MEMBER(RoundedToLabel)),
                    Field(ORMEL_MEMBER(SDBEdit), "S", QStringLiteral("На пл.")).CaptionAs(ORMEL_MEMBER(SLabel)),
                })
                .CaptionAs(ORMEL_MEMBER(ValLabel)),
            // the flags' texts are their checkboxes' (set once the editors are bound)
            Panel(ORMEL_MEMBER(RatePanel), TLayout::Vertical,
                {
                    Field(ORMEL_MEMBER(FixStavkaOnRDatEdit), "FixStavkaOnRDat").OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(BasedOfDaysYearEdit), "BasedOfDaysYear").OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(EqualPartsEdit), "Equal_Parts").OfKind(ui::TValueKind::vkFlag),
                }),
            Panel(ORMEL_MEMBER(UVvicePEPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(UVvicePEEdit), "UVvicePE").OfKind(ui::TValueKind::vkFlag),
                    Stretch(),
                }),
            Custom(ORMEL_MEMBER(DocEdit)),
            Row(QStringLiteral("Период: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("с")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("по")).OfKind(ui::TValueKind::vkDate),
                }),
            Field(ORMEL_MEMBER(OnDatDBEdit), "OnDat", QStringLiteral("На дату")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
        });
    return n;
}

// A register-tree item the database may not have holds no register.
bool InItem(int AReestr, const char* AWorkName)
{
    try {
        return services::IsReestrInItem(AReestr, QString::fromLatin1(AWorkName));
    } catch (const std::exception&) {
        return false;
    }
}

// The registers whose first coefficient is not the total area.
bool NoAreaRegister(int AReestr)
{
    // The listed registers answer at once; the register tree is asked only for the others.
    // FillNewRow uses the answer to decide whether an object's first row is proposed as kind 1.
    for (int r : {12, 23, 24, 28, 33, 34})
        if (r == AReestr)
            return true;
    return InItem(AReestr, "sUrFiz") || InItem(AReestr, "sDvig");
}

// A field the rows lack and a null field both read as an empty string, so a comparison with "Y"
// treats either as a flag that is off. This lets the same checks run over row sets with different
// fields.
QString Text(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A missing or null field counts as 0, which the callers take as "no value yet".
double Num(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Tells whether the row's period covers the day, with both ends included and a missing or null
// bound open. The time of day is dropped from the bounds: with BegDat 45000.6 and EndDat 45010.2,
// days 45000 to 45010 are inside and 45011 is not. ADay must itself be a whole day number.
bool DayInRow(const db::TDataSet* ADataSet, double ADay)
{
    const db::TField* b = ADataSet->FindField(QStringLiteral("BegDat"));
    const db::TField* e = ADataSet->FindField(QStringLiteral("EndDat"));
    return (!b || b->IsNull() || std::floor(b->AsDateTime().Value()) <= ADay)
        && (!e || e->IsNull() || std::floor(e->AsDateTime().Value()) >= ADay);
}

} // namespace

const TTimeSlicedDecl& T_KFrm::Decl()
{
    // The base constructor receives this before the form's own members exist, hence a static
    // function with a static object. The two further aliases are the ones Init turns into rate
    // groups 1 and 2; the grid columns are the widest set, and AfterOpen hides those a given use
    // has no need of.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Koef"),
        .CurrentName = "Tek_KFrm",
        .DataSetName = "KoefCDS_",
        .LandDataSetName = "LKoefCDS_",
        .Generator = QStringLiteral("Koef"),
        .Table = QStringLiteral("Koef"),
        .KindField = QStringLiteral("SpKoef_ID"),
        .Caption = QStringLiteral("Коэффициенты объекта"),
        .AddCaption = QStringLiteral("Добавить коэф-т"),
        .DelCaption = QStringLiteral("Удалить коэф-т"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы коэффициентов для данного объекта!\r\n"),
        .CopyOnlyIntoEmpty = false,
        .Grid = {.StorageName = QStringLiteral("Коэффициенты"),
            .Columns = {{"Koef", QStringLiteral("Коэффициент"), 30}, {"RealVal", QStringLiteral("Вел-на"), 12},
                {"S", QStringLiteral("На S"), 10}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}, {"UVvicePE", QStringLiteral("УВ вместо пени"), 8},
                {"RoundedTo", QStringLiteral("Округлять до"), 8}, {"ID", QStringLiteral("Код"), 6},
                {"Prim", QStringLiteral("Примечание"), 30}}},
        .FurtherAliases = {QStringLiteral("PenjaK"), QStringLiteral("UVK")}};
    return d;
}

T_KFrm::T_KFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_KFrm"));
    // The rows come first: the lines below already use the editors that the layout names.
    BuildRows(RowLayout());
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    // a typed kind the user may not edit is refused; a chosen one brings its current value
    KoefDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // The check runs before the new kind is in the row, while KoefChosen reads SpKoef_ID from
        // the row, so the call waits for the event loop. With the form as context object, Qt drops
        // the queued call if the form is destroyed first.
        AValid = KoefDBLEditPropertiesValidate(AValue, AError);
        if (AValid)
            QMetaObject::invokeMethod(
                this, [this] { KoefChosen(); }, Qt::QueuedConnection);
    };
    QObject::connect(actSpKoef, &QPushButton::clicked, this, [this] { actSpKoefExecute(); });
    // the rate flags as the user ticks them (a value written by the program is no tick)
    auto onTick = [this](ui::TOrmelDataEditor* AEditor, void (T_KFrm::*AHandler)(bool)) {
        // The tick may arrive as a boolean or as the text "Y"; an empty or null value counts as
        // off. The error and validity arguments are left untouched, so these handlers react to a
        // tick but never refuse it.
        AEditor->OnValidate = [this, AHandler](QObject*, Variant& AValue, QString&, bool&) {
            const bool on = !AValue.IsEmptyOrNull()
                && (AValue.Type() == VarType::Boolean ? AValue.AsBoolean() : AValue.AsString() == QLatin1String("Y"));
            (this->*AHandler)(on);
        };
    };
    onTick(EqualPartsEdit, &T_KFrm::EqualPartsEditPropertiesChange);
    onTick(FixStavkaOnRDatEdit, &T_KFrm::FixStavkaOnRDatEditPropertiesChange);
    onTick(BasedOfDaysYearEdit, &T_KFrm::BasedOfDaysYearEditPropertiesChange);
    UVvicePEEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) { UVvicePEEditPropertiesChange(); };
    // The list of kinds is narrowed only while its editor has the focus. Leaving lifts the filter
    // again, so that kinds outside it can still be found by whatever else reads the list.
    KoefDBLEdit->SetEnterLeave([this] { KoefDBLEditEnter(); }, [this] { KoefDBLEditExit(); });
}

T_KFrm::~T_KFrm()
{
    // the focus moving while the form goes is no leaving of its editor
    KoefDBLEdit->SetEnterLeave(nullptr, nullptr);
}

// The filter comes from a hook that may not be installed, in which case the list stays whole.
// AdmMainCDS takes precedence over CDS as the record the filter is based on.
void T_KFrm::KoefDBLEditEnter()
{
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(KoefDBLEdit, AdmMainCDS ? AdmMainCDS : CDS, FReestr, Uroven, QString());
}

void T_KFrm::KoefDBLEditExit()
{
    ClearKoefFilter();
}

// Clearing the kind needs no right, so an empty value passes. AError is written only on refusal.
bool T_KFrm::KoefDBLEditPropertiesValidate(const Variant& AValue, QString& AError)
{
    if (AValue.IsEmptyOrNull() || KindAllowed(AValue.AsInteger(), true))
        return true;
    AError = QStringLiteral("У Вас нет прав на выполненение операции.");
    return false;
}

// Opens the reference book either for choosing or just for looking. In view mode, with no rows or
// with a read-only kind the window still opens, but whatever is picked there is ignored.
void T_KFrm::actSpKoefExecute()
{
    if (!CDS_ || !CDS_->Active())
        return;
    const int level = Uroven;
    QString caption;
    switch (level) {
    case 2: caption = QStringLiteral("Классификатор коэффициентов уровня объекта"); break;
    case 3: caption = QStringLiteral("Классификатор коэффициентов уровня части помещения"); break;
    case 8: caption = QStringLiteral("Классификатор коэффициентов движимого имущества"); break;
    case 10: caption = QStringLiteral("Ставки рефинансирования, индивидуальные ставки расчета пени, штрафов"); break;
    default: break;
    }
    const bool choose = !ViewMode() && !CDS_->IsEmpty() && !KoefDBLEdit->ReadOnly();
    const services::TSprColumn3 c3 {
        QStringLiteral("Litera"), QStringLiteral("S"), QStringLiteral("Литера"), QStringLiteral("Литера")};
    // The choice record is shared between windows; without this reset an earlier choice could be
    // taken for one made now.
    services::SprChoice().Choose = false;
    const bool shown = services::ShowSprKC3Lookup(&services::RefBookDataSet(QStringLiteral("SpKoefCDS")),
        &services::RefBookDataSet(QStringLiteral("SpKoefKCDS")), QStringLiteral("SpKoef"), caption, c3, level, choose,
        KoefDBLEdit);
    if (!shown || !choose || !services::SprChoice().Choose)
        return;
    const int kind = services::SprChoice().ID;
    // The kind is written straight to the field here, past the editor's OnValidate, so the right
    // has to be checked again.
    if (!KindAllowed(kind, true))
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(kind);
    // Called directly rather than queued as after typing, because the kind is already in the row.
    KoefChosen();
}

// Reads a property of the kind from one of two places: the row's own field, or the reference book
// looked up by what the editor holds now, for a kind that has not reached the row yet. An
// unreadable entry, an empty kind or a closed book gives an empty string, which the callers read
// as "not Y".
QString T_KFrm::KindText(bool AFromEditValue, const char* AField) const
{
    if (!AFromEditValue)
        return Text(CDS_, AField);
    Variant kind;
    try {
        kind = KoefDBLEdit->EditValue();
    } catch (const std::exception&) {
        return {}; // text that is no kind
    }
    if (kind.IsEmptyOrNull())
        return {};
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpKoefCDS"));
    const Variant v = book.Active() ? book.Lookup(QStringLiteral("ID"), kind, QString::fromLatin1(AField)) : Variant();
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

// Decides whether the share editor and the on-date editor are shown, and whether the share may be
// changed. It relies on KoefDBLEdit's read-only state, so that has to be up to date beforehand.
void T_KFrm::CanEditLgotS(bool AFromEditValue)
{
    if (!CDS_ || !CDS_->Active())
        return;
    const bool pledge = InItem(FReestr, "sZalogForm");
    // the area a coefficient applies to is asked only of the kinds that apply to an area; a rate's share always,
    // unless it is worked out from the days of the year
    const bool lgotS = !pledge && (Uroven == 10 || KindText(AFromEditValue, "CanLgotS") == QLatin1String("Y"));
    SDBEdit->setVisible(lgotS);
    SLabel->setVisible(lgotS);
    // BasedOfDaysYear is read from the row even when the kind comes from the editor, which is why
    // the flag handlers queue their call to this method. With the flag at "Y" the share stays
    // visible but locked.
    SDBEdit->SetReadOnly(KoefDBLEdit->ReadOnly() || !lgotS || Text(CDS_, "BasedOfDaysYear") == QLatin1String("Y"));
    // Both conditions count: the rows must have the field and the kind must use it. AfterOpen
    // checks the field alone, so this call narrows what was set there.
    OnDatDBEdit->setVisible(
        CDS_->FindField(QStringLiteral("OnDat")) && KindText(AFromEditValue, "UseOnDat") == QLatin1String("Y"));
}

void T_KFrm::SetValField(bool AFromEditValue)
{
    if (!CDS_ || !CDS_->Active())
        return;
    // a value the reference book keeps is the book's
    const bool fromBook = KindText(AFromEditValue, "ValFromSpr") == QLatin1String("Y");
    ValDBEdit->SetReadOnly(KoefDBLEdit->ReadOnly() || fromBook);
}

// Works out again what the row's kind allows, for the share, the on-date and the value; the lookup
// list itself is not touched.
void T_KFrm::SetKoefFilter()
{
    CanEditLgotS(false);
    SetValField(false);
}

void T_KFrm::ClearKoefFilter()
{
    SetKoefFilter();
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(KoefDBLEdit);
}

// Equal periods exclude the other two rate flags, so ticking this one turns them off. Only a flag
// that is "Y" is rewritten; a null one stays null. Unticking changes nothing, since no flag has to
// take its place.
void T_KFrm::EqualPartsEditPropertiesChange(bool AOn)
{
    if (!AOn || ViewMode() || !InEdit(CDS_))
        return;
    for (const char* name : {"FixStavkaOnRDat", "BasedOfDaysYear"})
        if (Text(CDS_, name) == QLatin1String("Y"))
            CDS_->FieldByName(QString::fromLatin1(name)).SetAsString(QStringLiteral("N"));
    // BasedOfDaysYear may just have been turned off, which unlocks the share, so its state is
    // worked out again.
    QMetaObject::invokeMethod(
        this, [this] { CanEditLgotS(false); }, Qt::QueuedConnection);
}

// The reverse of the rule above: ticking this flag clears Equal_Parts. It leaves BasedOfDaysYear
// alone, so those two may be on together.
void T_KFrm::FixStavkaOnRDatEditPropertiesChange(bool AOn)
{
    if (!AOn || ViewMode() || !InEdit(CDS_))
        return;
    if (db::TField* f = CDS_->FindField(QStringLiteral("Equal_Parts")); f && !f->IsNull() && f->AsBoolean())
        f->SetAsBoolean(false);
}

// Shares the exclusion of Equal_Parts with the fixed-rate flag. The refresh below is queued for a
// tick and an untick alike, because taking the flag off has to unlock the share.
void T_KFrm::BasedOfDaysYearEditPropertiesChange(bool AOn)
{
    FixStavkaOnRDatEditPropertiesChange(AOn);
    // the share is worked out from the days of the year once the flag is in the row
    QMetaObject::invokeMethod(
        this, [this] { CanEditLgotS(false); }, Qt::QueuedConnection);
}

void T_KFrm::UVvicePEEditPropertiesChange()
{
    // a %УВ rate charged instead of the penalty keeps the penalty's value
    QMetaObject::invokeMethod(
        this, [this] { CanEdit(false); }, Qt::QueuedConnection);
}

// Only group 2 locks its value. A group 1 row with UVvicePE at "Y" is not locked, nor is a
// coefficient, whose group is 0.
bool T_KFrm::ValueLocked() const
{
    return sysSpGroup_ID == 2 && Text(CDS_, "UVvicePE") == QLatin1String("Y");
}

// For the two rate aliases the mode is set before the base opens the rows, and FKoefInit tells
// BeforeOpen to keep it. Another alias leaves the flag alone, and BeforeOpen then falls back to
// plain coefficients. For example, "UVK" gives group 2 at level 10.
void T_KFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    const bool penalty = AAlias == QLatin1String("PenjaK"), uv = AAlias == QLatin1String("UVK");
    if (penalty || uv) {
        IsArenda = false;
        sysSpGroup_ID = penalty ? 1 : 2;
        Uroven = 10;
        FKoefInit = true;
    }
    TTimeSlicedForm::Init(ACard, AAlias);
}

ORMEL_REGISTER_WINDOW_ENTRY(T_KFrm, "RegisteredArea", &T_KFrm::AddRegisteredAreaRow);

// Opens the window over the caller's rows and prepares a new row with the given kind, value and
// document. Nothing is posted here after the fields are filled, so the row stays in edit. Group
// and level are passed as 0, which leaves the level to AfterOpen.
bool T_KFrm::AddRegisteredAreaRow(db::TDataSet* ACDS, db::TDataSet* AKoef, db::TDataSet* ADocs, int AMode, int AReestr,
    int AKoefKind, Variant AVal, int ADocID, QString ANDoc, Variant ADDoc)
{
    TTimeSlicedInit init;
    init.CDS = ACDS;
    init.Rows = AKoef;
    init.InFormDisplay = false;
    init.Docs = ADocs;
    init.Mode = AMode;
    init.Reestr = AReestr;
    InitKoef(init, false, 0, 0);
    AddBtnClick();
    if (!InEdit(CDS_))
        return true; // no new key: the window shows the rows as they are
    CDS_->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(AKoefKind);
    CDS_->FieldByName(QStringLiteral("Val")).SetValue(AVal);
    // A document ID of 0 means no document. Its number and date are copied only if the rows have
    // those fields and the caller supplied them, so missing details do not blank what is there.
    if (ADocID != 0) {
        CDS_->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(ADocID);
        if (db::TField* f = CDS_->FindField(QStringLiteral("NDoc")); f && !ANDoc.isEmpty())
            f->SetAsString(ANDoc);
        if (db::TField* f = CDS_->FindField(QStringLiteral("DDoc")); f && !ADDoc.IsEmptyOrNull())
            f->SetValue(ADDoc);
    }
    return true;
}

// The mode must be in place before InitDetail, because choosing the rights table and the owner key
// depends on it.
void T_KFrm::InitKoef(const TTimeSlicedInit& AInit, bool AIsArenda, int AsysSpGroup_ID, int AUroven)
{
    IsArenda = AIsArenda;
    sysSpGroup_ID = AsysSpGroup_ID;
    Uroven = AUroven;
    FKoefInit = true;
    InitDetail(AInit);
}

void T_KFrm::BeforeOpen()
{
    if (!FKoefInit) {
        // the alias entry: a card's own coefficients
        IsArenda = false;
        sysSpGroup_ID = 0;
        Uroven = 0;
    }
    // The flag holds for one opening only. Left set, it would make a later opening through a plain
    // alias inherit the level and group of this one.
    FKoefInit = false;
    const bool part = MasterCDS && MasterCDS->FindField(QStringLiteral("SpPartsName_ID"));
    // The order matters, as the first match wins: a part within a lease register gets PartsKoef,
    // not a lease table. In the lease registers a master record means the object's Koef, and its
    // absence the contract's ArKoef.
    if (Uroven == 10 && sysSpGroup_ID == 1)
        AdmTable = QStringLiteral("PenjaK");
    else if (Uroven == 10 && sysSpGroup_ID == 2)
        AdmTable = QStringLiteral("UVK");
    else if (part)
        AdmTable = QStringLiteral("PartsKoef");
    else if (InItem(FReestr, "sArendaTable") || InItem(FReestr, "sLArendaTable"))
        AdmTable = MasterCDS ? QStringLiteral("Koef") : QStringLiteral("ArKoef");
    else if (MasterCDS && MasterCDS->FindField(QStringLiteral("SpOwnerType_ID")))
        AdmTable = QStringLiteral("NlgKoef");
    else
        AdmTable = QStringLiteral("Koef");
    DocEdit->setVisible(Uroven != 10);
    // a part's coefficients keep no note nor a rate's flags: an editor bound to a field the rows lack would raise
    auto bind = [this](ui::TOrmelDataEditor* AEditor, const char* AField) {
        const QString name = QString::fromLatin1(AField);
        // An empty field name leaves the editor unbound. AfterOpen tests for exactly that when it
        // decides whether to show the rate flags and the rounding.
        AEditor->SetDataField(CDS_ && CDS_->FindField(name) ? name : QString());
    };
    bind(PrimDBEdit, "Prim");
    bind(RoundedToEdit, "RoundedTo");
    bind(UVvicePEEdit, "UVvicePE");
    bind(FixStavkaOnRDatEdit, "FixStavkaOnRDat");
    bind(BasedOfDaysYearEdit, "BasedOfDaysYear");
    bind(EqualPartsEdit, "Equal_Parts");
}

void T_KFrm::AfterOpen()
{
    // Level 0 means the opener left it open, so the records decide: a part gives 3, movable
    // property 8, anything else 2. This waits until the rows are open and must come before the
    // captions and visibility below, which depend on the level.
    if (Uroven == 0) {
        if (MasterCDS && MasterCDS->FindField(QStringLiteral("SpPartsName_ID")))
            Uroven = 3;
        else if (InItem(IntOf(CDS, QStringLiteral("SpReestr_ID")), "sDvig") || InItem(FReestr, "sDvig"))
            Uroven = 8;
        else
            Uroven = 2;
    }
    const bool hasPrim = CDS_->FindField(QStringLiteral("Prim")) != nullptr;
    PrimDBEdit->setVisible(hasPrim);
    OnDatDBEdit->setVisible(CDS_->FindField(QStringLiteral("OnDat")) != nullptr);
    QString caption = Uroven == 10 ? QStringLiteral("Индивидуальные ставки расчета пени") : Decl().Caption;
    const bool rate = Uroven == 10, pledge = InItem(FReestr, "sZalogForm");
    // Skips a field the rows lack, so the same captions can be applied to differing row sets.
    auto label = [this](const char* AField, const QString& ACaption) {
        if (db::TField* f = CDS_->FindField(QString::fromLatin1(AField)))
            f->SetDisplayLabel(ACaption);
    };
    auto flag = [](ui::TOrmelDataEditor* AEditor, const QString& AText) {
        if (auto* box = qobject_cast<QCheckBox*>(AEditor->InnerWidget()))
            box->setText(AText);
    };
    // a %УВ rate may be charged instead of the penalty, a penalty instead of the %УВ
    const QString uv = sysSpGroup_ID == 2 ? QStringLiteral("Пеня вместо УВ") : QStringLiteral("УВ вместо пени");
    flag(UVvicePEEdit, uv);
    flag(FixStavkaOnRDatEdit, QStringLiteral("Фиксированная ставка на день исполнения денежных обязательств или их части"));
    flag(BasedOfDaysYearEdit, QStringLiteral("Исходя из количества дней в году"));
    flag(EqualPartsEdit, QStringLiteral("Равными периодами (30 дн. в месяце, 360 дн. в году)"));
    // The three rate flags belong to group 2 alone, and only where the rows have Equal_Parts; that
    // one field stands for the whole panel.
    RatePanel->setVisible(rate && sysSpGroup_ID == 2 && !EqualPartsEdit->DataField().isEmpty());
    UVvicePEPanel->setVisible(rate && !UVvicePEEdit->DataField().isEmpty());
    const bool rounded = rate && services::SystemConsts().Flag(QStringLiteral("EnablePenjaKRoundedToEdits"))
        && !RoundedToEdit->DataField().isEmpty();
    RoundedToEdit->setVisible(rounded);
    RoundedToLabel->setVisible(rounded);
    label("UVvicePE", uv);
    label("RoundedTo", QStringLiteral("Округлять до"));
    // The grid columns follow their editors. isHidden is used because isVisible would still be
    // false while the form is not on screen.
    for (const auto& [field, shown] : {std::pair {"UVvicePE", !UVvicePEPanel->isHidden()}, std::pair {"RoundedTo", rounded}})
        if (db::TField* f = CDS_->FindField(QString::fromLatin1(field)))
            f->SetVisible(shown);
    if (rate) {
        ValLabel->setText(QStringLiteral("Ставка"));
        SLabel->setText(QStringLiteral("Доля"));
        label("RealVal", QStringLiteral("Ставка"));
        label("S", QStringLiteral("Доля"));
        AddBtn->setText(QStringLiteral("Добавить ставку"));
        DelBtn->setText(QStringLiteral("Удалить ставку"));
    } else if (pledge) {
        // a pledge's coefficients are its parameters, with no area
        KoefLabel->setText(QStringLiteral("Параметр"));
        label("Koef", QStringLiteral("Параметр"));
        if (db::TField* f = CDS_->FindField(QStringLiteral("S")))
            f->SetVisible(false);
        AddBtn->setText(QStringLiteral("Добавить параметр"));
        DelBtn->setText(QStringLiteral("Удалить параметр"));
    }
    // A window restricted to one kind carries that kind's name in its title. ApplyEditable locks
    // the kind as well, and FillNewRow writes it into new rows.
    if (ForSp_ID != 0) {
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpKoefCDS"));
        const Variant name = book.Active()
            ? book.Lookup(QStringLiteral("ID"), Variant(int32_t(ForSp_ID)), QStringLiteral("FullName"))
            : Variant();
        caption += QStringLiteral(" (") + (name.IsEmptyOrNull() ? QString() : name.AsString()) + QStringLiteral(")");
    }
    setWindowTitle(caption);
}

// FillNewRow writes the same Main_ID into Key_ID for these modes. The two must agree, or a new row
// would be stored under a different owner from the one the window works with.
Variant T_KFrm::OwnerKey() const
{
    // a contract's rates, like its coefficients, are its main contract's
    if ((IsArenda || Uroven == 10) && CDS && CDS->FindField(QStringLiteral("Main_ID")))
        return CDS->FieldByName(QStringLiteral("Main_ID")).Value();
    return TTimeSlicedForm::OwnerKey();
}

// Links a new row to its owner, with different key fields for a contract, an owner record, a
// leased object and a plain object or part. Contract and owner rows return early and get no
// proposed kind.
void T_KFrm::FillNewRow(bool AWasEmpty)
{
    if (sysSpGroup_ID != 0)
        CDS_->FieldByName(QStringLiteral("sysSpGroup_ID")).SetAsInteger(sysSpGroup_ID);
    const Variant ownerID = CDS->FieldByName(QStringLiteral("ID")).Value();
    if (Uroven == 10 || IsArenda) {
        if (CDS->FindField(QStringLiteral("Main_ID")))
            CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("Main_ID")).Value());
        CDS_->FieldByName(QStringLiteral("Arenda_ID")).SetValue(ownerID);
        if (Uroven == 10) {
            CDS_->FieldByName(QStringLiteral("S")).SetAsFloat(1);
            bool ok = false;
            // The constant sets the rounding of new rates: "4" gives 4, while text that is no
            // whole number falls back to 3, the same as the default.
            const int round = services::ReadConstValue(QStringLiteral("Round_St_Pen"), QStringLiteral("3")).toInt(&ok);
            CDS_->FieldByName(QStringLiteral("RoundedTo")).SetAsInteger(ok ? round : 3);
        }
        return;
    }
    if (MasterCDS && MasterCDS->FindField(QStringLiteral("SpOwnerType_ID"))) {
        CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(ownerID);
        CDS_->FieldByName(QStringLiteral("Owners_ID")).SetValue(MasterCDS->FieldByName(QStringLiteral("ID")).Value());
        return;
    }
    const bool part = MasterCDS && MasterCDS->FindField(QStringLiteral("SpPartsName_ID"));
    // The master is a leased object here: Key_ID points to the object itself through Obj_ID, while
    // Arenda_ID and ArObj_ID record the contract and its line. Without Obj_ID the owner's ID is
    // used.
    if (MasterCDS && !part) {
        const db::TField* obj = MasterCDS->FindField(QStringLiteral("Obj_ID"));
        CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(obj ? obj->Value() : ownerID);
        if (MasterCDS->FindField(QStringLiteral("Key_ID"))) {
            CDS_->FieldByName(QStringLiteral("Arenda_ID")).SetValue(MasterCDS->FieldByName(QStringLiteral("Key_ID")).Value());
            CDS_->FieldByName(QStringLiteral("ArObj_ID")).SetValue(MasterCDS->FieldByName(QStringLiteral("ID")).Value());
        }
    }
    // Catches the cases not keyed above: a part, a card without a master record, or a master whose
    // Obj_ID is null.
    if (CDS_->FieldByName(QStringLiteral("Key_ID")).IsNull())
        CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(ownerID);
    // A fixed kind wins. Otherwise a kind is proposed only for the first row: 3 for a part, 1 for
    // an object whose register starts with the total area. Later rows start without a kind.
    int kind = ForSp_ID;
    if (kind == 0 && AWasEmpty) {
        if (part)
            kind = 3;
        else if (!MasterCDS && CDS->FindField(QStringLiteral("SpReestr_ID"))
            && !NoAreaRegister(IntOf(CDS, QStringLiteral("SpReestr_ID"))))
            kind = 1;
    }
    if (kind != 0)
        CDS_->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(kind);
}

// With the kind already filled in, the user's next entry is the value, so the focus goes there.
QString T_KFrm::FirstEditor() const
{
    return CDS_->FieldByName(QStringLiteral("SpKoef_ID")).IsNull() ? QStringLiteral("KoefDBLEdit") : QStringLiteral("ValDBEdit");
}

// Two rights are applied separately: the value right covers the kind, on-date, rounding and rate
// flags, the row right the period and the note. UVvicePE goes with the row, so it can still be
// changed where only the value is locked.
void T_KFrm::ApplyEditable(bool ARowEditable, bool AValueEditable)
{
    KoefDBLEdit->SetReadOnly(!AValueEditable || ForSp_ID != 0);
    actSpKoef->setEnabled(AValueEditable && ForSp_ID == 0);
    OnDatDBEdit->SetReadOnly(!AValueEditable);
    RoundedToEdit->SetReadOnly(!AValueEditable);
    for (ui::TOrmelDataEditor* flag : {FixStavkaOnRDatEdit, BasedOfDaysYearEdit, EqualPartsEdit})
        flag->SetReadOnly(!AValueEditable);
    UVvicePEEdit->SetReadOnly(!ARowEditable);
    BegDatDBEdit->SetReadOnly(!ARowEditable);
    EndDatDBEdit->SetReadOnly(!ARowEditable);
    PrimDBEdit->SetReadOnly(!ARowEditable);
    // Has to come last: the value and share editors take their state from KoefDBLEdit's read-only
    // flag set above.
    SetKoefFilter();
}

void T_KFrm::KoefChosen()
{
    // A queued call may arrive after the row has left edit or its kind has been cleared. FIsEvent
    // is off while the program itself is working on the rows.
    if (!InEdit(CDS_) || !FIsEvent || CDS_->FieldByName(QStringLiteral("SpKoef_ID")).IsNull())
        return;
    Variant val;
    TDateTime beg, end;
    bool found = false;
    try {
        db::TDataSet& history = services::RefBookDataSet(QStringLiteral("SpKoefKCDS"));
        found = services::GetCurrentKoefVal(CDS_, &history, IntOf(CDS_, QStringLiteral("SpKoef_ID")), val, beg, end);
    } catch (const std::exception&) {
        found = false; // no value history to read: the value stays the user's
    }
    if (found) {
        // For a kind whose value the book keeps, the book's value replaces the row's and the dates
        // stay. Otherwise the book only fills an untouched row: a value of 0 or null with no dates
        // takes value and period, whereas a typed 2.5 or a single date prevents it.
        if (Text(CDS_, "ValFromSpr") == QLatin1String("Y"))
            CDS_->FieldByName(QStringLiteral("Val")).SetValue(val);
        else if (std::abs(Num(CDS_, "Val")) < 0.00001 && CDS_->FieldByName(QStringLiteral("BegDat")).IsNull()
            && CDS_->FieldByName(QStringLiteral("EndDat")).IsNull()) {
            CDS_->FieldByName(QStringLiteral("Val")).SetValue(val);
            // A date of 0 means the period is open at that end, so the field stays null.
            if (beg.Value() != 0)
                CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
            if (end.Value() != 0)
                CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
        }
    }
    const QString work = Text(CDS_, "WorkName");
    // Tried only after the history, and only while the value is still null. The two kinds are
    // derived from one another by way of the area.
    if (CDS_->FieldByName(QStringLiteral("Val")).IsNull()) {
        if (work.compare(QLatin1String("UPKS_2"), Qt::CaseInsensitive) == 0)
            CalcKoefValFromArea(1);
        else if (work.compare(QLatin1String("CADASTRCOST"), Qt::CaseInsensitive) == 0)
            CalcKoefValFromArea(2);
    }
    CanEdit(true);
}

// Computes one of two linked values from the other and the area. With an area of 50 and a
// CADASTRCOST of 1000000, kind 1 gives 1000000 / 50 = 20000; kind 2 goes back, 20000 * 50 =
// 1000000.
void T_KFrm::CalcKoefValFromArea(int AKind)
{
    if (!CDS_->FindField(QStringLiteral("WorkName")))
        return;
    // the row is posted unchecked for the scan and goes back into edit after it: its checks run when the
    // user posts it
    const bool wasEvent = FIsEvent;
    FIsEvent = false;
    if (InEdit(CDS_))
        CDS_->Post();
    const int rowID = IntOf(CDS_, QStringLiteral("ID"));
    const db::TField* begField = CDS_->FindField(QStringLiteral("BegDat"));
    // Source rows must be valid on the day the new row begins, or today if it has no start date.
    const double day = std::floor(begField && !begField->IsNull() ? begField->AsDateTime().Value() : TDateTime::Today().Value());
    const QLatin1String sourceWork = AKind == 1 ? QLatin1String("CADASTRCOST") : QLatin1String("UPKS_2");
    double area = 0, source = 0;
    Variant sourceBeg, sourceEnd;
    // Keeps the bound controls from following the cursor through the scan; EnableControls at the
    // end is its counterpart.
    CDS_->DisableControls();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
        // The row being calculated is skipped, so it cannot serve as its own source. There is no
        // early exit: if several rows match, the last one read counts.
        if (IntOf(CDS_, QStringLiteral("ID")) == rowID || !DayInRow(CDS_, day))
            continue;
        if (IntOf(CDS_, QStringLiteral("SpKoef_ID")) == 1)
            area = Num(CDS_, "Val");
        else if (Text(CDS_, "WorkName").compare(sourceWork, Qt::CaseInsensitive) == 0) {
            source = Num(CDS_, "Val");
            sourceBeg = CDS_->FieldByName(QStringLiteral("BegDat")).Value();
            sourceEnd = CDS_->FieldByName(QStringLiteral("EndDat")).Value();
        }
    }
    // The scan leaves the cursor at the end, so the row must be found again before Edit, or the
    // result would go into another record.
    CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(rowID)));
    CDS_->Edit();
    // Both figures must be positive, which also rules out dividing by zero. If either is missing,
    // value and dates stay as they were and the user enters them.
    if (area > 0 && source > 0) {
        CDS_->FieldByName(QStringLiteral("Val")).SetAsFloat(AKind == 1 ? source / area : source * area);
        // The result holds only as long as the figure it came from, so it takes over that row's
        // period, open ends included.
        CDS_->FieldByName(QStringLiteral("BegDat")).SetValue(sourceBeg);
        CDS_->FieldByName(QStringLiteral("EndDat")).SetValue(sourceEnd);
    }
    if (db::TField* f = CDS_->FindField(QStringLiteral("LastAccess")))
        f->SetAsDateTime(TDateTime::Now());
    // Puts back the state found on entry rather than simply switching events on, in case the
    // caller had them off.
    FIsEvent = wasEvent;
    CDS_->EnableControls();
}

// Answers named queries about the window's state and passes unknown names to the base. Group 0 is
// returned as an empty value, not as the number 0. The on-date answer reflects the editor's own
// hidden flag, so it holds even before the window is shown.
Variant T_KFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("Uroven"))
        return Variant(int32_t(Uroven));
    if (AName == QLatin1String("sysSpGroup_ID"))
        return sysSpGroup_ID == 0 ? Variant() : Variant(int32_t(sysSpGroup_ID));
    if (AName == QLatin1String("OnDatPanelVisible"))
        return Variant(OnDatDBEdit && !OnDatDBEdit->isHidden());
    return TTimeSlicedForm::Value(AName);
}

} // namespace ormel::client::details
