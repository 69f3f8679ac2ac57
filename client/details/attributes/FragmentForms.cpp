/*
 * Puts small editors on an object's card, each bound to fields of the card's own record: address
 * line, zone, type and kind, capital-repair operator, payer's district, name, note and dates. A
 * derived constructor builds the layout over the shared data source DS, which stays without a data
 * set until Init ties it to a card. Init then drives the rest in a fixed order: CheckCard may
 * refuse the card, AfterInit prepares lists, windows and detail rows, and ApplyEditable locks or
 * frees the editors. Button handlers and OnValidate handlers run later and work on the card's data
 * set through CardForm, so they rely on what Init stored.
 */
#include "client/details/attributes/FragmentForms.h"

#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/LNaznForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_AdrAsLineFragmentFrm);
ORMEL_REGISTER_DETAIL_FORM(T_ZonaFragmentFrm);
ORMEL_REGISTER_DETAIL_FORM(T_PomTypeFragmentFrm);
ORMEL_REGISTER_DETAIL_FORM(T_PomKindFragmentFrm);
ORMEL_REGISTER_DETAIL_FORM(T_krSpSubjFragmentFrm);
ORMEL_REGISTER_DETAIL_FORM(T_PlatRaiFragmentFrm);
ORMEL_REGISTER_DETAIL_FORM(T_DBTextEditFragmentFrm);
ORMEL_REGISTER_DETAIL_FORM(T_DBMemoFragmentFrm);
ORMEL_REGISTER_DETAIL_FORM(T_DBDateEditFragmentFrm);

namespace {

using namespace forms;

// Modes 1 and 7 only show the record; any other value counts as editing. So EditMode(2) and
// EditMode(3) are true and EditMode(7) is false. A mode added later is taken as editing until it
// is listed here.
bool EditMode(int AMode)
{
    return AMode != 1 && AMode != 7;
}

// Asks for right 1 on the given detail table over the card's current record and register.
// perRecord is there because the call takes it by reference; its result is not used here.
bool MayView(ui::TOrmelCustomCardForm& ACard, const char* ATable)
{
    bool perRecord = false;
    return services::CheckUserRights(
        ACard.CDS, ACard.OrmelProperties().Reestr(), 1, QString::fromLatin1(ATable), -1, true, perRecord, false);
}

// The cards of property objects (query kind 2); the other kinds have cards of their own.
bool PropertyCard(forms::TCardForm& ACard)
{
    // A register whose query kind can't be read counts as not a property register. FormAvailable
    // methods then hide the fragment instead of failing, and CheckCard methods turn the same
    // answer into their own refusal text.
    try {
        return services::GetReestrQueryNameID(ACard.OrmelProperties().Reestr()) == 2;
    } catch (const std::exception&) {
        return false;
    }
}

// A null pointer, a closed data set and an open one without rows all count as empty. The tests run
// in that order, so IsEmpty is not asked of a closed set.
bool Empty(const db::TDataSet* ADataSet)
{
    return !ADataSet || !ADataSet->Active() || ADataSet->IsEmpty();
}

} // namespace

// ---- the common part ----

TCardFragment::TCardFragment(const QString& AAlias, QWidget* AParent)
    : TOrmelFragmentForm(AParent)
    , FAlias(AAlias)
{
    // Made in the base constructor because the derived constructors pass DS to Build as soon as
    // they run. It has no data set until Init.
    DS = new db::TDataSource;
}

// DS is a plain pointer owned by the fragment and is freed here. The data set it points to belongs
// to the card and is left alone.
TCardFragment::~TCardFragment()
{
    delete DS;
}

// Ties the fragment to a card and may run again for the same or another card. An alias the class
// does not accept is refused before anything changes. CheckCard comes before CardForm, Mode and DS
// are set, so a card it refuses by throwing leaves those members as they were.
void TCardFragment::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (!AcceptsAlias(AAlias))
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card)
        return; // a layout being designed has no record
    CheckCard(*card);
    // Read before CardForm is assigned, since a null CardForm is the only sign of a first call.
    // T_ZonaFragmentFrm makes its window on that call and reuses it afterwards.
    const bool first = CardForm == nullptr;
    CardForm = card;
    FInitAlias = AAlias;
    Mode = card->Mode();
    OrmelProperties().SetReestr(card->OrmelProperties().Reestr());
    DS->SetDataSet(card->CDS);
    // CardForm, FInitAlias, Mode and DS must be set by now, because the AfterInit overrides read
    // them. The rights are asked afterwards, so they are judged on the record as AfterInit left
    // it.
    AfterInit(first);
    bool perRecord = false;
    const QString table = RightTable();
    // Editing needs a table to ask the right for, an editing mode, a current record and the right
    // itself, tested in that order. A fragment whose RightTable is empty is therefore passed
    // false. ApplyEditable may replace the result, as T_krSpSubjFragmentFrm does.
    FEditable = !table.isEmpty() && EditMode(Mode) && !Empty(card->CDS)
        && services::CheckUserRights(card->CDS, card->OrmelProperties().Reestr(), Mode, table, -1, true, perRecord, false);
    ApplyEditable(FEditable);
}

// ---- main address line ----

T_AdrAsLineFragmentFrm::T_AdrAsLineFragmentFrm(QWidget* AParent)
    : TCardFragment(QStringLiteral("AdrLine"), AParent)
{
    using Self = T_AdrAsLineFragmentFrm;
    setObjectName(QStringLiteral("_AdrAsLineFragmentFrm"));
    static const TNode layout = Row(QStringLiteral("Основной адрес"),
        {
            Field(ORMEL_MEMBER(AdrStrEdit), "AdrStr").ReadOnly().WithStretch(1),
            Button(ORMEL_MEMBER(OpenBtn), QStringLiteral("Открыть в отдельном окне")),
        });
    Build(*this, Panel(TLayout::Form, {layout}), this, DS);
    AdrStrEdit->SetReadOnly(true);
    QObject::connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });
}

bool T_AdrAsLineFragmentFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    return MayView(ACard, "Adr");
}

// Picks the address form by system flags. UseFIASAdr wins over WithAdrEx, so with both set
// T_AdrFIASFrm is made, and with neither T_AdrFrm. The new form has this fragment as its parent,
// but the callers hold it in a unique_ptr; a Qt child deleted early leaves its parent's list, so
// it is not deleted twice.
ui::TOrmelCustomForm* T_AdrAsLineFragmentFrm::CreateAdrForm()
{
    const services::TSystemConsts& c = services::SystemConsts();
    const QString cls = c.Flag(QStringLiteral("UseFIASAdr")) ? QStringLiteral("T_AdrFIASFrm")
        : c.Flag(QStringLiteral("WithAdrEx"))                ? QStringLiteral("T_AdrExFrm")
                                                             : QStringLiteral("T_AdrFrm");
    return forms::CreateDetailFormOf(cls, QStringLiteral("Adr"), this);
}

void T_AdrAsLineFragmentFrm::AfterInit(bool)
{
    // a new record's addresses (a copy's too) are made now, so its main address exists unopened
    if ((Mode == 3 || Mode == 4) && CardForm) {
        // The form is never shown. It is made for the effect of its Init on the card and destroyed
        // at the end of the block. The other modes skip this and make the form when the button is
        // clicked.
        std::unique_ptr<ui::TOrmelCustomForm> adr(CreateAdrForm());
        if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(adr.get()))
            d->Init(*CardForm, QStringLiteral("Adr"));
    }
}

void T_AdrAsLineFragmentFrm::OpenBtnClick()
{
    if (!CardForm)
        return;
    std::unique_ptr<ui::TOrmelCustomForm> adr(CreateAdrForm());
    auto* d = dynamic_cast<ui::IOrmelDetailForm*>(adr.get());
    if (!d)
        return;
    // Each click makes a new form and initialises it again from the card, so it starts from the
    // card's present state and nothing is kept between openings.
    d->Init(*CardForm, QStringLiteral("Adr"));
    adr->ShowModal();
    // Only asks for a repaint of the line; it does not read or write the field.
    AdrStrEdit->update();
}

// ---- zone of urban-planning value ----

T_ZonaFragmentFrm::T_ZonaFragmentFrm(QWidget* AParent)
    : TCardFragment(QStringLiteral("ZonaFragment"), AParent)
{
    using Self = T_ZonaFragmentFrm;
    setObjectName(QStringLiteral("_ZonaFragmentFrm"));
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Button(ORMEL_MEMBER(ZonaBtn), QStringLiteral("Зона градостроительной ценности")),
            Field(ORMEL_MEMBER(ZonaEdit), "Zona").ReadOnly().WithStretch(1),
            Field(ORMEL_MEMBER(ZonaKEdit), "ZonaK").ReadOnly(),
        });
    Build(*this, layout, this, DS);
    QObject::connect(ZonaBtn, &QPushButton::clicked, this, [this] { ZonaBtnClick(); });
}

T_ZonaFragmentFrm::~T_ZonaFragmentFrm() = default;

// Runs in Init before DS gets the card's data set, so on the first Init the editors are already
// unbound from a field the record lacks when data arrives. Each field is tested separately: a
// record with Zona but no ZonaK keeps the first editor bound and clears the second.
void T_ZonaFragmentFrm::CheckCard(forms::TCardForm& ACard)
{
    // a record that keeps no zone shows none; its button says what the card lacks
    for (auto [editor, field] : {std::pair {ZonaEdit, "Zona"}, std::pair {ZonaKEdit, "ZonaK"}})
        editor->SetDataField(
            ACard.CDS && ACard.CDS->FindField(QString::fromLatin1(field)) ? QString::fromLatin1(field) : QString());
}

bool T_ZonaFragmentFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    return MayView(ACard, "Zona");
}

void T_ZonaFragmentFrm::AfterInit(bool AFirst)
{
    if (AFirst)
        _ZonaFrm = std::make_unique<T_ZonaFrm>(this);
    // The window is a child widget of the fragment, and Qt would draw it inside the parent without
    // a window flag. Qt::Dialog makes it a window of its own, which ZonaBtnClick shows modally.
    _ZonaFrm->setWindowFlags(Qt::Dialog);
    _ZonaFrm->Init(*CardForm, QStringLiteral("Zona"));
    // Fetched again on each Init, because a later Init may bring another card with another set of
    // zone rows.
    ZonaCDS_ = CardForm->DetailDataSet(QStringLiteral("Zona"));
}

// Copies area, city and settlement of the card's main address into the record before the zone
// window opens. Land and premises cards are supported; another class, or a card without a service
// card, throws. An empty data set ends the method quietly, but only after that class test.
void T_ZonaFragmentFrm::TakeMainAddress()
{
    services::ICard* card = CardForm->ServiceCard();
    const services::TCardClass cls = card ? card->CardClass() : services::TCardClass::Other;
    if (cls != services::TCardClass::LandCard && cls != services::TCardClass::AppartCard) {
        // The name in the message comes from the object name with a "T" put before it, so
        // "_AbcFrm" is shown as "T_AbcFrm". A form without an object name is shown by its Qt class
        // name.
        const QString name = CardForm->objectName().isEmpty() ? QString::fromLatin1(CardForm->metaObject()->className())
                                                              : QStringLiteral("T") + CardForm->objectName();
        throw EOrmelError(QStringLiteral("Не задана поддержка класса карточки \"%1\"").arg(name));
    }
    db::TDataSet* cds = CardForm->CDS;
    if (Empty(cds))
        return;
    const services::TAdrRec adr = card->OsnAdr();
    const std::pair<const char*, Variant> parts[] {{"SpArea_ID", adr.Area}, {"SpGorod_ID", adr.Gorod}, {"SpNP_ID", adr.NP}};
    // Decides whether one part must be written. A field the record lacks never differs, so the
    // later loop does not ask for it by name. Null and empty count as equal and are settled before
    // the integer comparison: null against 5 differs, null against empty does not, 5 against 5
    // does not.
    auto differs = [cds](const char* AField, const Variant& AValue) {
        const db::TField* f = cds->FindField(QString::fromLatin1(AField));
        if (!f)
            return false;
        if (f->IsNull() || AValue.IsEmptyOrNull())
            return f->IsNull() != AValue.IsEmptyOrNull();
        return f->AsInteger() != AValue.AsInteger();
    };
    // With nothing to write the method leaves before the record is put into edit state or its
    // events are switched off.
    if (std::none_of(std::begin(parts), std::end(parts), [&](const auto& p) { return differs(p.first, p.second); }))
        return;
    // the record's place follows the address being edited; it is not a change of the record to save
    const services::TNoChangeLog noLog(cds);
    // Events are off while the place is written and come back on both ways out: after the last
    // step, and in the catch block before the exception goes on. A new return between the two
    // calls would leave them off.
    services::SwitchOffEvents(cds);
    try {
        // Posts only an edit it opened itself. If the user is already editing the record, the
        // values join that edit and it stays open, so the user's unfinished input is not posted
        // early.
        const bool own = cds->State() != db::dsEdit && cds->State() != db::dsInsert;
        if (own)
            cds->Edit();
        for (const auto& [field, value] : parts)
            if (differs(field, value))
                cds->FieldByName(QString::fromLatin1(field)).SetValue(value.IsEmptyOrNull() ? Variant::Null() : value);
        if (own)
            cds->Post();
    } catch (...) {
        services::SwitchOnEvents(cds);
        throw;
    }
    services::SwitchOnEvents(cds);
}

// In an editing mode the record's place is brought up to date first, then the window is shown. In
// a viewing mode the window still opens, but nothing is taken from it afterwards.
void T_ZonaFragmentFrm::ZonaBtnClick()
{
    if (!CardForm || !_ZonaFrm)
        return;
    if (EditMode(Mode))
        TakeMainAddress();
    auto* zones = dynamic_cast<db::TClientDataSet*>(ZonaCDS_);
    const bool wasOpen = zones && zones->Active();
    // The save point marks the zone rows as they were before the window. The -1 is only a filler
    // for rows not yet open and is never handed to SetSavePoint, since that call is guarded by
    // wasOpen.
    const int point = wasOpen ? zones->SavePoint() : -1;
    const bool ok = _ZonaFrm->ShowModal() == QDialog::Accepted;
    if (!EditMode(Mode) || !zones)
        return;
    // Two ways back. Rows open beforehand may hold earlier unsaved changes, so they return to the
    // save point and keep those. Rows first opened while the window was up have no such changes,
    // so dropping all pending updates is enough.
    if (!ok) {
        // what was changed in the window goes
        if (wasOpen)
            zones->SetSavePoint(point);
        else if (zones->Active())
            zones->CancelUpdates();
        return;
    }
    // Runs before the uses are refreshed, because RefreshLZNaznVal is passed the SpZona_ID that
    // this call has put into the record. A card without a uses form of that class is skipped by
    // the cast.
    services::SetFieldFromActualHistory(
        CardForm->CDS, zones, QStringLiteral("SpZona_ID"), false, Variant(), QString(), QStringLiteral("SpZona_ID"));
    // the plot's base rent rates depend on its zone
    if (auto* uses = dynamic_cast<T_LNaznFrm*>(CardForm->DetailForm(QStringLiteral("LNazn"))))
        uses->RefreshLZNaznVal(forms::IntOf(CardForm->CDS, "SpZona_ID"));
}

// ---- object type and kind ----

T_PomTypeFragmentFrm::T_PomTypeFragmentFrm(QWidget* AParent)
    : T_PomTypeFragmentFrm(QStringLiteral("PomTypeFragment"), "SpPomType_ID", "SpPomTypeCDS", QStringLiteral("Тип объекта"),
        QStringLiteral("Справочник типов объектов"), QStringLiteral("SpPomType"),
        QStringLiteral("Фрагмент нельзя встроить в карточку!"), AParent)
{
    setObjectName(QStringLiteral("_PomTypeFragmentFrm"));
}

// Shared by the type and kind fragments, which differ only in the arguments they pass. The layout
// is static and built once for both, so it names the type's field and list; whatever differs must
// be set on the editor after Build, as is done below for field, list and caption.
T_PomTypeFragmentFrm::T_PomTypeFragmentFrm(const QString& AAlias, const char* AField, const char* AList, const QString& ACaption,
    const QString& ABook, const QString& ABookTable, const QString& ARefused, QWidget* AParent)
    : TCardFragment(AAlias, AParent)
    , FField(QString::fromLatin1(AField))
    , FList(QString::fromLatin1(AList))
    , FBook(ABook)
    , FBookTable(ABookTable)
    , FRefused(ARefused)
{
    using Self = T_PomTypeFragmentFrm;
    // one declaration serves both: the editor is bound to its field after the build
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("-"),
                {
                    Field(ORMEL_MEMBER(PomTypeDBLEdit), "SpPomType_ID").List("SpPomTypeCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprBtn), QStringLiteral("Выбрать из справочника")),
                }),
        });
    Build(*this, layout, this, DS);
    PomTypeDBLEdit->SetDataField(FField);
    if (db::TDataSet* list = ResolveList(FList))
        PomTypeDBLEdit->SetListSource(list, QStringLiteral("ID"), QStringLiteral("Name"));
    if (auto* caption = findChild<QLabel*>())
        caption->setText(ACaption);
    QObject::connect(SprBtn, &QPushButton::clicked, this, [this] { actSprExecute(); });
    // A value another check has already refused is not announced, and neither is clearing the
    // editor: only an accepted, non-empty ID reaches TypeChanged.
    PomTypeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (AValid && !AValue.IsEmptyOrNull())
            TypeChanged(AValue.AsInteger());
    };
}

// The alias test makes this do nothing for the kind fragment, which inherits the same handlers.
// The hook may be unset, in which case a new type has no further effect here.
void T_PomTypeFragmentFrm::TypeChanged(int AID)
{
    // the type's numbering code may be part of the object's register number
    const auto& changed = forms::CardOperationHooks().PomTypeChanged;
    if (FAlias == QLatin1String("PomTypeFragment") && changed && CardForm)
        changed(*CardForm, AID);
}

void T_PomTypeFragmentFrm::CheckCard(forms::TCardForm& ACard)
{
    if (!PropertyCard(ACard))
        throw EOrmelError(FRefused);
}

void T_PomTypeFragmentFrm::AfterInit(bool)
{
    // the type's numbering code is part of the card's register-number context
    const auto& refresh = forms::CardOperationHooks().InitCardReestrInfo;
    if (FAlias != QLatin1String("PomTypeFragment") || !refresh || !CardForm->CDS)
        return;
    db::TDataSet* cds = CardForm->CDS;
    // Controls are off while the hook works on the card, so bound editors don't redraw for each
    // step. The catch block switches them on again before passing the exception on; each
    // DisableControls needs its EnableControls or the card would stop following its data.
    cds->DisableControls();
    try {
        refresh(*CardForm);
    } catch (...) {
        cds->EnableControls();
        throw;
    }
    cds->EnableControls();
}

void T_PomTypeFragmentFrm::ApplyEditable(bool AEditable)
{
    PomTypeDBLEdit->SetReadOnly(!AEditable);
    SprBtn->setEnabled(AEditable);
}

void T_PomTypeFragmentFrm::actSprExecute()
{
    if (!Editable() || !CardForm)
        return;
    db::TDataSet* cds = CardForm->CDS;
    db::TField& field = cds->FieldByName(FField);
    // Taken before the chooser opens, because the chooser gets the editor and may change the field
    // itself. With 3 before and 7 chosen, the field may already hold 7: the write below is then
    // skipped, yet 7 still differs from 3 and TypeChanged is called. Choosing 3 again does
    // neither.
    const int before = field.IsNull() ? 0 : field.AsInteger();
    db::TDataSet& book = services::RefBookDataSet(FList);
    // The choice is kept in a shared record, so the flag is cleared first. Otherwise a choice left
    // from an earlier book could pass for this one when the user picks nothing.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, FBookTable, FBook, true, this, PomTypeDBLEdit) || !services::SprChoice().Choose)
        return;
    const int id = services::SprChoice().ID;
    if (field.IsNull() || field.AsInteger() != id) {
        if (cds->State() != db::dsEdit && cds->State() != db::dsInsert)
            cds->Edit();
        field.SetAsInteger(id);
    }
    // the chooser may have written the editor's field already
    if (id != before)
        TypeChanged(id);
}

T_PomKindFragmentFrm::T_PomKindFragmentFrm(QWidget* AParent)
    : T_PomTypeFragmentFrm(QStringLiteral("PomKindFragment"), "SpPomKind_ID", "SpPomKindCDS", QStringLiteral("Вид объекта"),
        QStringLiteral("Справочник видов объектов"), QStringLiteral("SpPomKind"),
        QStringLiteral("Встраивание фрагмента в карточку запрещено!"), AParent)
{
    setObjectName(QStringLiteral("_PomKindFragmentFrm"));
}

bool T_PomKindFragmentFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card || !PropertyCard(*card))
        return false;
    // premises show their kind only where the department keeps it
    bool premises = false;
    // If the register can't be looked up, premises stays false and the kind is offered. The
    // HideAppartPomKind flag can hide the fragment only on a register found to be premises.
    try {
        premises = services::IsReestrInItem(ACard.OrmelProperties().Reestr(), QStringLiteral("sAppart"));
    } catch (const std::exception&) {
    }
    return !premises || !services::SystemConsts().Flag(QStringLiteral("HideAppartPomKind"));
}

// ---- the capital-repair operator ----

namespace {

const QString kManageOperators = QStringLiteral("Для управления информацией об операторе нажмите на кнопку "
                                                "\"ОПЕРАТОР\"\r\nОперация не выполнена");

// A missing constant reads as "N", and only exactly "Y" switches capital repair on.
bool KrEnabled()
{
    return services::ReadConstValue(QStringLiteral("krEnabled"), QStringLiteral("N"), true) == QLatin1String("Y");
}

} // namespace

T_krSpSubjFragmentFrm::T_krSpSubjFragmentFrm(QWidget* AParent)
    : TCardFragment(QStringLiteral("krSpSubjFragment"), AParent)
{
    using Self = T_krSpSubjFragmentFrm;
    setObjectName(QStringLiteral("_krSpSubjFragmentFrm"));
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Button(ORMEL_MEMBER(krObjBtn), QStringLiteral("Оператор"))
                .WithHint(QStringLiteral("Операторы взносов на капитальный ремонт")),
            Field(ORMEL_MEMBER(krSpSubjDBLEdit), "krSpSubj_ID").List("krSpSubjCDS").WithStretch(1),
            Button(ORMEL_MEMBER(SprBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
        });
    Build(*this, layout, this, DS);
    QObject::connect(krObjBtn, &QPushButton::clicked, this, [this] { krObjBtnClick(); });
    QObject::connect(SprBtn, &QPushButton::clicked, this, [this] { actSprExecute(); });
    krSpSubjDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // While krSpSubjChanged adds a row, FChanging is set. If that makes this editor validate
        // again, the new value passes untouched; without the flag it would be met by a row that
        // now exists and refused.
        if (FChanging)
            return;
        // An empty editor is passed as 0, which krSpSubjChanged reads as a wish to clear the
        // operator.
        if (!krSpSubjChanged(AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger())) {
            AValid = false;
            AError.clear(); // the question or the message told the user
        }
    };
}

bool T_krSpSubjFragmentFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card || !PropertyCard(*card))
        return false;
    // Offered only when capital repair is on, the register has a capital-repair register of its
    // own, and the user may view the operator rows. A failure while finding this out counts as not
    // available.
    try {
        return KrEnabled() && services::GetKrReestrForReestr(ACard.OrmelProperties().Reestr(), false) != 0
            && MayView(ACard, "krObj");
    } catch (const std::exception&) {
        return false;
    }
}

void T_krSpSubjFragmentFrm::CheckCard(forms::TCardForm& ACard)
{
    if (!PropertyCard(ACard))
        throw EOrmelError(QStringLiteral("Встраивание фрагмента в карточку запрещено!"));
}

void T_krSpSubjFragmentFrm::AfterInit(bool)
{
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("krSpSubjCDS"));
    if (!book.Active())
        book.Open();
    // The hook is optional. It is first called with the card's own InReInit; if the card still has
    // no krObj rows, it is called once more with false. krObjCDS may remain null after that, and
    // the methods below test for it.
    const auto& create = forms::CardOperationHooks().CreatekrObjFrm;
    // the card's rows: made with its operators' window
    if (create)
        create(*CardForm, CardForm->InReInit);
    if (!CardForm->DetailDataSet(QStringLiteral("krObj")) && create)
        create(*CardForm, false);
    krObjCDS = CardForm->DetailDataSet(QStringLiteral("krObj"));
}

void T_krSpSubjFragmentFrm::ApplyEditable(bool)
{
    // the fragment's own rule: an edit mode, a capital-repair register, the operator not kept on the building, and
    // the right to edit the operator rows
    const int reestr = CardForm ? CardForm->OrmelProperties().Reestr() : 0;
    bool perRecord = false;
    // Replaces the value Init worked out, so that Editable and the handlers follow this rule. The
    // right asked for is 2 on krObj whatever the card's mode is, and the argument passed by Init
    // is ignored.
    FEditable = CardForm && EditMode(Mode) && !Empty(CardForm->CDS) && krObjCDS && CardForm->krReestr != 0
        && !services::CheckReestr61Enabled(reestr)
        && services::CheckUserRights(CardForm->CDS, reestr, 2, QStringLiteral("krObj"), -1, true, perRecord, false);
    krSpSubjDBLEdit->SetReadOnly(!FEditable);
    SprBtn->setEnabled(FEditable);
    // The operator window does not depend on FEditable: it can be opened for viewing as long as
    // the rows and the window exist.
    krObjBtn->setEnabled(krObjCDS != nullptr && CardForm->SubForm(QStringLiteral("krObj")) != nullptr);
    // the record shows the latest row's operator
    if (FEditable && krObjCDS->Active())
        services::SetLastKrSpSubjID(CardForm->CDS, krObjCDS);
}

// Decides by the number of operator rows and the new ID, 0 meaning empty. No rows and ID 5 adds a
// row; no rows and 0 is accepted with nothing done; one row and 0 deletes it after a question; one
// row and ID 5, or two rows and any ID, is refused with a pointer to the operator button. False
// tells the editor to reject the value.
bool T_krSpSubjFragmentFrm::krSpSubjChanged(int AkrSpSubjID)
{
    if (!CardForm || !krObjCDS)
        return false;
    // The rows may not have been read yet, and RecordCount decides the case, so they are opened
    // first.
    if (!krObjCDS->Active())
        krObjCDS->Open();
    const int rows = krObjCDS->RecordCount();
    bool valid = true;
    QString error;
    if (AkrSpSubjID == 0 && rows == 1) {
        if (ui::MessageDlgButtons(
                QStringLiteral("Вы действительно хотите очистить информацию об операторе взносов на капитальный ремонт?"),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            return false;
        krObjCDS->First();
        krObjCDS->Delete();
        return true;
    }
    // The single row being cleared has already returned above. What is left to refuse is any
    // existing row with a new ID, or several rows with an empty one. The local valid and error
    // only satisfy the call; the caller refuses by the returned false.
    if (rows > 0 && (AkrSpSubjID != 0 || rows > 1)) {
        services::RejectEditValue(krSpSubjDBLEdit, kManageOperators, valid, error);
        return false;
    }
    if (AkrSpSubjID == 0)
        return true;
    const auto& add = forms::CardOperationHooks().AddKrObjRow;
    if (!add)
        return false;
    // Set just around the hook and reset on an exception too. Left set, it would make the editor
    // accept later values without any check.
    FChanging = true;
    try {
        add(*CardForm, AkrSpSubjID);
    } catch (...) {
        FChanging = false;
        throw;
    }
    FChanging = false;
    return true;
}

void T_krSpSubjFragmentFrm::krObjBtnClick()
{
    ui::TOrmelCustomForm* form = CardForm ? CardForm->SubForm(QStringLiteral("krObj")) : nullptr;
    auto* rows = dynamic_cast<db::TClientDataSet*>(krObjCDS);
    if (!form || !rows)
        return;
    const bool wasOpen = rows->Active();
    const int point = wasOpen ? rows->SavePoint() : -1;
    const bool ok = form->ShowModal() == QDialog::Accepted;
    // Cancelling undoes the window's changes in the same two ways as in ZonaBtnClick: back to the
    // save point for rows open before, all pending updates dropped for rows first opened in the
    // window.
    if (EditMode(Mode) && !ok) {
        // what was changed in the window goes
        if (wasOpen)
            rows->SetSavePoint(point);
        else if (rows->Active())
            rows->CancelUpdates();
    }
    // Done after a cancel as well, once the rows are restored, so the record's operator agrees
    // with the rows that remain.
    if (EditMode(Mode))
        services::SetLastKrSpSubjID(CardForm->CDS, rows);
}

void T_krSpSubjFragmentFrm::actSprExecute()
{
    if (!Editable() || !CardForm)
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("krSpSubjCDS"));
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, QStringLiteral("krSpSubj"),
            QStringLiteral("Классификатор операторов взносов на капитальный ремонт"), true, this, krSpSubjDBLEdit)
        || !services::SprChoice().Choose)
        return;
    // An ID of 0 is skipped because krSpSubjChanged would take it as a request to clear the
    // operator. The result is not needed: the method has shown its own question or message.
    if (const int id = services::SprChoice().ID; id != 0)
        krSpSubjChanged(id);
}

// ---- the payer's district of a subject ----

T_PlatRaiFragmentFrm::T_PlatRaiFragmentFrm(QWidget* AParent)
    : TCardFragment(QStringLiteral("UrFizPlatRai"), AParent)
{
    using Self = T_PlatRaiFragmentFrm;
    setObjectName(QStringLiteral("_PlatRaiFragmentFrm"));
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Район плательщика"),
                {
                    Field(ORMEL_MEMBER(SpPlatRaiDBLEdit), "SpPlatRai_ID").List("SpPlatRaiCDS").WithStretch(1),
                    Field(ORMEL_MEMBER(PlatRaiCodeEdit), "PlatRaiCode").ReadOnly(),
                    Button(ORMEL_MEMBER(SprBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(UNPArEdit), "UNP_Ar", QStringLiteral("Подоговорной учет")).OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(IsRequiredAccountEdit), "IsRequiredAccount", QStringLiteral("Счет"))
                        .OfKind(ui::TValueKind::vkFlag),
                    Stretch(),
                }),
        });
    Build(*this, layout, this, DS);
    QObject::connect(SprBtn, &QPushButton::clicked, this, [this] { actSprExecute(); });
    for (ui::TOrmelDataEditor* e : {UNPArEdit, IsRequiredAccountEdit})
        e->OnValidate = [this](QObject*, Variant&, QString& AError, bool& AValid) {
            if (!UNPArChangeAllowed()) {
                AValid = false;
                AError.clear(); // the question or the server's answer told the user
            }
        };
}

// A register that can't be looked up leaves subject false, so the card is refused just as one of
// another kind is.
void T_PlatRaiFragmentFrm::CheckCard(forms::TCardForm& ACard)
{
    bool subject = false;
    try {
        subject = services::IsReestrInItem(ACard.OrmelProperties().Reestr(), QStringLiteral("sUrFiz"));
    } catch (const std::exception&) {
    }
    if (!subject)
        throw EOrmelError(QStringLiteral("Встраивание в карточку запрещено!"));
}

void T_PlatRaiFragmentFrm::AfterInit(bool)
{
    auto yes = [](const char* AName) {
        return services::ReadConstValue(QString::fromLatin1(AName), QStringLiteral("N"), true) == QLatin1String("Y");
    };
    // per-contract accruals matter only while some payments register keeps accruals without contracts
    bool withoutContracts = false;
    // The registers are read only when the constant allows the mark, and the scan ends once one
    // has UNP_Ar other than "Y". Registers "Y", "N", "Y" show the mark after the second; all "Y"
    // hide it. A failed read before such a register is found hides it too, without stopping the
    // card.
    if (yes("AllowIndUNPAr")) {
        try {
            db::TDataSet& registers = services::RefBookDataSet(QStringLiteral("SpUNPReestrCDS"));
            if (!registers.Active())
                registers.Open();
            for (registers.First(); !registers.Eof() && !withoutContracts; registers.Next())
                withoutContracts = registers.FieldByName(QStringLiteral("UNP_Ar")).AsString() != QLatin1String("Y");
        } catch (const std::exception&) {
        }
    }
    UNPArEdit->setVisible(withoutContracts);
    IsRequiredAccountEdit->setVisible(yes("AllowIsRequiredAccount"));
}

void T_PlatRaiFragmentFrm::ApplyEditable(bool AEditable)
{
    SpPlatRaiDBLEdit->SetReadOnly(!AEditable);
    SprBtn->setEnabled(AEditable);
    IsRequiredAccountEdit->SetReadOnly(!AEditable);
    // the per-contract mark needs the right on the record or, failing that, on its second part
    bool perRecord = false;
    // The second right is asked only when the first was not granted, and it still requires an
    // editing mode and a record. It frees UNPArEdit alone; the district, its button and the
    // account mark follow the first right.
    const bool second = !AEditable && CardForm && EditMode(Mode) && !Empty(CardForm->CDS)
        && services::CheckUserRights(
            CardForm->CDS, CardForm->OrmelProperties().Reestr(), Mode, QStringLiteral("Main2"), -1, true, perRecord, false);
    UNPArEdit->SetReadOnly(!(AEditable || second));
}

void T_PlatRaiFragmentFrm::actSprExecute()
{
    if (!Editable() || !CardForm)
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpPlatRaiCDS"));
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, QStringLiteral("SpPlatRai"),
            QStringLiteral("Справочник районов плательщиков (налоговых инспекций)"), true, this, SpPlatRaiDBLEdit)
        || !services::SprChoice().Choose)
        return;
    db::TDataSet* cds = CardForm->CDS;
    if (cds->State() != db::dsEdit && cds->State() != db::dsInsert)
        cds->Edit();
    cds->FieldByName(QStringLiteral("SpPlatRai_ID")).SetAsInteger(services::SprChoice().ID);
}

// A record whose UNP_Ar is already "Y", or no record at all, passes without a question. Otherwise
// the change goes on only if unsaved changes have been saved and the server agrees.
bool T_PlatRaiFragmentFrm::UNPArChangeAllowed()
{
    db::TDataSet* cds = CardForm ? CardForm->CDS : nullptr;
    if (!cds || Empty(cds) || cds->FieldByName(QStringLiteral("UNP_Ar")).AsString() == QLatin1String("Y"))
        return true;
    // Puts the record into edit state if needed, writes "N" and returns false, so each refusal
    // below can simply return its result.
    auto cancel = [cds] {
        if (cds->State() != db::dsEdit && cds->State() != db::dsInsert)
            cds->Edit();
        cds->FieldByName(QStringLiteral("UNP_Ar")).SetAsString(QStringLiteral("N"));
        return false;
    };
    // the server judges the subject as it is saved
    if (CardForm->IsChangeCard()) {
        if (ui::MessageDlgButtons(QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе "
                                                 "операции. Для корректного расчета \rрекомендуем сохранить выполненные "
                                                 "изменения. \r\rСохранить изменения?"),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
                != 1
            || !CardForm->SaveInHost())
            return cancel();
    }
    if (!services::CanUNPAr(cds->FieldByName(QStringLiteral("ID")).AsInteger()))
        return cancel();
    return true;
}

// ---- name, note and dates of a universal card ----

T_DBTextEditFragmentFrm::T_DBTextEditFragmentFrm(QWidget* AParent)
    : TCardFragment(QStringLiteral("NameEdit"), AParent)
{
    using Self = T_DBTextEditFragmentFrm;
    setObjectName(QStringLiteral("_DBTextEditFragmentFrm"));
    static const TNode layout = Panel(TLayout::Form, {Field(ORMEL_MEMBER(TextEdit), "Name", QStringLiteral("Наименование"))});
    Build(*this, layout, this, DS);
    CaptionLabel = findChild<QLabel*>();
    TextEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) {
        // Validation runs before the typed value is in the field, while TextEditChange reads the
        // field, so the call is queued to run after the current event. With this fragment as the
        // context object, Qt drops the call if the fragment is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { TextEditChange(); }, Qt::QueuedConnection);
    };
}

// One class serves both names; Init keeps the alias in FInitAlias, and AfterInit chooses field and
// caption by it. The two fragments on a card are separate instances.
bool T_DBTextEditFragmentFrm::AcceptsAlias(const QString& AAlias) const
{
    return AAlias == QLatin1String("NameEdit") || AAlias == QLatin1String("FullNameEdit");
}

void T_DBTextEditFragmentFrm::AfterInit(bool)
{
    const bool full = FInitAlias == QLatin1String("FullNameEdit");
    TextEdit->SetDataField(full ? QStringLiteral("FullName") : QStringLiteral("Name"));
    if (CaptionLabel)
        CaptionLabel->setText(full ? QStringLiteral("Полное наименование") : QStringLiteral("Наименование"));
}

void T_DBTextEditFragmentFrm::TextEditChange()
{
    db::TDataSet* cds = CardForm ? CardForm->CDS : nullptr;
    // The call arrives late, so the record may have left edit state by then; nothing is copied in
    // that case, and the record is not reopened for it.
    if (!cds || (cds->State() != db::dsEdit && cds->State() != db::dsInsert))
        return;
    const bool full = FInitAlias == QLatin1String("FullNameEdit");
    db::TField& typed = cds->FieldByName(full ? QStringLiteral("FullName") : QStringLiteral("Name"));
    db::TField& other = cds->FieldByName(full ? QStringLiteral("Name") : QStringLiteral("FullName"));
    // Fills the other name only while it is blank, so a name entered there is never overwritten.
    // Typing "Alpha" as the short name with the full name empty gives "Alpha" in both; changing
    // the short name later leaves the full one alone. Spaces alone count as blank, but the copy
    // itself is not trimmed.
    if (!typed.AsString().trimmed().isEmpty() && other.AsString().trimmed().isEmpty())
        other.SetAsString(typed.AsString());
}

void T_DBTextEditFragmentFrm::ApplyEditable(bool AEditable)
{
    TextEdit->SetReadOnly(!AEditable);
}

T_DBMemoFragmentFrm::T_DBMemoFragmentFrm(QWidget* AParent)
    : TCardFragment(QStringLiteral("PrimEdit"), AParent)
{
    using Self = T_DBMemoFragmentFrm;
    setObjectName(QStringLiteral("_DBMemoFragmentFrm"));
    static const TNode layout = Panel(
        TLayout::Form, {Field(ORMEL_MEMBER(MemoEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo)});
    Build(*this, layout, this, DS);
    EditMemoOnDoubleClick(*MemoEdit, QStringLiteral("Примечание"));
}

void T_DBMemoFragmentFrm::ApplyEditable(bool AEditable)
{
    MemoEdit->SetReadOnly(!AEditable);
}

T_DBDateEditFragmentFrm::T_DBDateEditFragmentFrm(QWidget* AParent)
    : TCardFragment(QStringLiteral("BegDatEdit"), AParent)
{
    using Self = T_DBDateEditFragmentFrm;
    setObjectName(QStringLiteral("_DBDateEditFragmentFrm"));
    static const TNode layout = Panel(
        TLayout::Form, {Field(ORMEL_MEMBER(DateEdit), "BegDat", QStringLiteral("Дата начала")).OfKind(ui::TValueKind::vkDate)});
    Build(*this, layout, this, DS);
    CaptionLabel = findChild<QLabel*>();
    DateEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        db::TDataSet* cds = CardForm ? CardForm->CDS : nullptr;
        if (!cds || AValue.IsEmptyOrNull())
            return;
        const bool begin = FInitAlias != QLatin1String("EndDatEdit");
        const db::TField& other = cds->FieldByName(begin ? QStringLiteral("EndDat") : QStringLiteral("BegDat"));
        // Both dates are cut to whole days, so the time of day can't cause a refusal: 45000.75 and
        // 45000.25 are both compared as 45000. A missing other date is passed as 0, which
        // DateRefusal takes as no limit.
        const QString refusal = DateRefusal(
            begin, std::floor(AValue.AsDateTime().Value()), other.IsNull() ? 0 : std::floor(other.AsDateTime().Value()));
        if (!refusal.isEmpty()) {
            AValid = false;
            AError = refusal;
        }
    };
}

// Returns the text of the refusal, or an empty string if the pair is acceptable. With 45000 as the
// end, a beginning of 45010 is refused and 45000 passes, so a period of one day is allowed. A 0 on
// either side means the date is not set and nothing is compared.
QString T_DBDateEditFragmentFrm::DateRefusal(bool ABegin, double ADate, double AOther)
{
    if (AOther == 0 || ADate == 0)
        return {};
    if (ABegin && ADate > AOther)
        return QStringLiteral("Дата начала не может быть больше даты окончания");
    if (!ABegin && ADate < AOther)
        return QStringLiteral("Дата окончания не может быть меньше даты начала");
    return {};
}

bool T_DBDateEditFragmentFrm::AcceptsAlias(const QString& AAlias) const
{
    return AAlias == QLatin1String("BegDatEdit") || AAlias == QLatin1String("EndDatEdit");
}

// The alias chooses the field and caption at each Init, since the layout built in the constructor
// always starts as the beginning date. The validation handler tests the same alias, so both must
// keep to the same two names.
void T_DBDateEditFragmentFrm::AfterInit(bool)
{
    const bool end = FInitAlias == QLatin1String("EndDatEdit");
    DateEdit->SetDataField(end ? QStringLiteral("EndDat") : QStringLiteral("BegDat"));
    if (CaptionLabel)
        CaptionLabel->setText(end ? QStringLiteral("Дата окончания") : QStringLiteral("Дата начала"));
}

void T_DBDateEditFragmentFrm::ApplyEditable(bool AEditable)
{
    // Also locked when there is no card or no record, whatever the argument says; Empty accepts
    // the null pointer passed for a missing card.
    DateEdit->SetReadOnly(!AEditable || Empty(CardForm ? CardForm->CDS : nullptr));
}

} // namespace ormel::client::details
