/*
 * Takes a subject or land plot the user picks in the register's search window and writes its
 * values into an open card form, its detail rows and its addresses. The two Import functions show
 * the window, let Chosen check the picked card and pass it to the matching Fill function. Filling
 * replaces the form's old detail rows, and the documents go in before whatever refers to them,
 * because their new keys are left in the card's document records for later steps to read. The
 * register's identifier stays in the caller's ZEREV_ID string until a Link function, run once the
 * card has a key, has recorded the link and clears it.
 */
#include "client/integrations/ZerevCardImport.h"

#include "client/forms/CardDetails.h"
#include "client/forms/CardForm.h"
#include "client/integrations/ZerevSync.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/TempDataSets.h"
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QWidget>

namespace ormel::client::integrations {

using zerev::TZList;
using zerev::TZRecord;

namespace {

// The four conversions of a card's values: empty texts, zeros and missing or pre-1900 dates are Null.
Variant TextValue(const TZRecord& R, const char* AMember)
{
    const QString v = R.Text(QString::fromLatin1(AMember));
    return v.isEmpty() ? Variant::Null() : Variant(v);
}
// Zero and a missing number cannot be told apart afterwards: a reference of 0 ends up as Null in
// the row, not as key 0.
Variant IntValue(const TZRecord& R, const char* AMember)
{
    const int v = R.Int(QString::fromLatin1(AMember));
    return v == 0 ? Variant::Null() : Variant(int32_t(v));
}
// A true 0 becomes Null as well, so a cost or coefficient of 0 arrives in its row as an empty
// value.
Variant DoubleValue(const TZRecord& R, const char* AMember)
{
    const double v = R.Double(QString::fromLatin1(AMember));
    return v == 0 ? Variant::Null() : Variant(v);
}
// The pointer tells "the card has no such date" (null) from "the card has one, perhaps unusable".
// PutDateWhenPresent needs that difference, while DateValue folds both cases into Null.
const QDateTime* PresentDate(const TZRecord& R, const char* AMember)
{
    return R.DateTime(QString::fromLatin1(AMember));
}
Variant DateValue(const TZRecord& R, const char* AMember)
{
    const QDateTime* d = PresentDate(R, AMember);
    // The bound itself is accepted: 01.01.1900 is stored, 31.12.1899 gives Null.
    if (!d || !d->isValid() || d->date() < QDate(1900, 1, 1))
        return Variant::Null();
    return Variant(TDateTime::FromQDateTime(*d));
}

// A value into a field the dataset has; a dataset without the field takes nothing.
void Put(db::TDataSet& ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet.FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}
// A date written only when the card has the date-time at all.
void PutDateWhenPresent(db::TDataSet& ADataSet, const char* AField, const TZRecord& R, const char* AMember)
{
    // Three outcomes: no date leaves the field as it is, including a value the form proposed for a
    // new row; a present but invalid or pre-1900 date overwrites it with Null; a usable one is
    // stored.
    if (PresentDate(R, AMember))
        Put(ADataSet, AField, DateValue(R, AMember));
}

// Does nothing on a row already being edited or inserted, so it can be repeated before each group
// of writes without disturbing a started row.
void Edit(db::TDataSet& ADataSet)
{
    if (ADataSet.State() != db::dsEdit && ADataSet.State() != db::dsInsert)
        ADataSet.Edit();
}
// Does nothing when no edit is open, so callers need not know whether an earlier step has already
// posted the row.
void Post(db::TDataSet& ADataSet)
{
    if (ADataSet.State() == db::dsEdit || ADataSet.State() == db::dsInsert)
        ADataSet.Post();
}

// Gives nullptr both when the member is missing and when it is a record but no list; callers must
// check before using Len or Item.
TZList* ListOf(const TZRecord& R, const char* AMember)
{
    return dynamic_cast<TZList*>(R.Record(QString::fromLatin1(AMember)));
}

// The documents of the card in list order; a reference N counts from 0, and one outside the list is
// no document.
class TDocuments {
public:
    explicit TDocuments(const TZRecord& ACard)
        : FList(ListOf(ACard, "Documents"))
    {
    }
    TZRecord* At(int ARef) const
    {
        if (ARef <= 0 || !FList || ARef >= FList->Len())
            return nullptr;
        TZRecord* relation = FList->Item(ARef);
        return relation ? relation->Record(QStringLiteral("CardDocument")) : nullptr;
    }
    // The key the document got in this database, taken from the OLV_ID that ImportDocuments writes
    // into the record after posting its row. Asked before that step, it gives whatever the card
    // brought along, or Null for 0.
    Variant OwnID(int ARef) const
    {
        const TZRecord* d = At(ARef);
        return d && d->Int(QStringLiteral("OLV_ID")) != 0 ? Variant(int32_t(d->Int(QStringLiteral("OLV_ID")))) : Variant::Null();
    }
    // Docs_ID, NDoc and DDoc of the row from the referenced document; untouched without one.
    void Fill(db::TDataSet& ARow, int ARef) const
    {
        const TZRecord* d = At(ARef);
        if (!d)
            return;
        // Number and date are copied beside the key, so a row still shows which document it rests
        // on even where the key is Null. Rows lacking one of the three fields simply skip it, as
        // Put ignores unknown fields.
        Put(ARow, "Docs_ID", OwnID(ARef));
        Put(ARow, "NDoc", TextValue(*d, "Number"));
        PutDateWhenPresent(ARow, "DDoc", *d, "Date");
    }
    TZList* List() const { return FList; }

private:
    // Borrowed from the card and not freed here, so the card must outlive this object.
    TZList* FList;
};

// The detail rows of an alias (its form made when the card embeds one), or a sub-form's.
db::TDataSet* DetailRows(forms::TCardForm& Form, const QString& AAlias, bool ASubForm)
{
    // Sub-forms are requested on each call, while an embedded detail form is made just when the
    // card has none yet and allows it. The result may still be nullptr, and callers then skip that
    // part of the import.
    if (ASubForm)
        Form.CreateSubForm(AAlias, false);
    else if (!Form.DetailForm(AAlias) && Form.CanEmbedDetailForm(AAlias))
        Form.InitDetailForm(AAlias);
    db::TDataSet* rows = Form.DetailDataSet(AAlias);
    // Callers delete and append at once, so a dataset that exists is handed out open.
    if (rows && !rows->Active())
        rows->Open();
    return rows;
}

// Looks for a sub-form first, then for an embedded detail form, so callers can use one alias for
// both kinds. The result is nullptr when neither exists or the detail form is no widget.
QWidget* FormWidget(forms::TCardForm& Form, const QString& AAlias)
{
    QWidget* form = Form.SubForm(AAlias);
    return form ? form : dynamic_cast<QWidget*>(Form.DetailForm(AAlias));
}

// The form's editor of the field; none where the form shows none.
ui::TOrmelDataEditor* EditorOf(QWidget* AForm, const char* AField)
{
    // The null check lets callers pass FormWidget's result straight on: no form counts as a form
    // without the editor.
    if (!AForm)
        return nullptr;
    // the editors are no meta-objects of their own: they are told among the widgets
    for (QWidget* w : AForm->findChildren<QWidget*>())
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(w);
            e && e->DataField().compare(QLatin1String(AField), Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// A value through the form's editor of the field as the user enters the editor, types it and leaves: the
// editor's own handlers run, and so do the steps its leaving leaves for the form before the next editor.
// False when the form has no editor of the field.
bool EnterThrough(QWidget* AForm, const char* AField, const Variant& AValue)
{
    ui::TOrmelDataEditor* e = EditorOf(AForm, AField);
    if (!e)
        return false;
    // The order matters: handlers tied to entering prepare the editor, and those tied to leaving
    // act on the value just typed.
    e->Enter();
    e->EnterValue(AValue);
    e->Leave();
    // Delivers the calls queued for the form right now instead of at the next turn of the event
    // loop. Without it the next editor would be filled before the previous one's follow-up work
    // had run, and that work could then overwrite it.
    QCoreApplication::sendPostedEvents(AForm, QEvent::MetaCall);
    return true;
}

// A new row through the detail form's own add command, as a user adds one: the form gives the row its
// key from its generator, the owner's key and its proposals. Without the form's command (none, or refused)
// the row is a plain new one that the rows' own rules complete.
void AddRow(forms::TCardForm& Form, const QString& AAlias, db::TDataSet& ARows)
{
    QWidget* form = FormWidget(Form, AAlias);
    if (auto* add = form ? form->findChild<QAbstractButton*>(QStringLiteral("AddBtn")) : nullptr; add && add->isEnabled()) {
        add->click();
        // The click counts as successful when it left the rows in insert state. If the command
        // refused or did something else, the plain Append below makes the row, so callers can
        // write fields straight after this call.
        if (ARows.State() == db::dsInsert)
            return;
    }
    ARows.Append();
}

void DeleteRows(db::TDataSet& ARows)
{
    // A row still being edited or inserted is stored first, so it is dealt with as an ordinary row
    // by the loop below.
    Post(ARows);
    // The row count taken at the start bounds the loop: if a delete leaves its row in place, the
    // loop still ends after that many tries. The IsEmpty test stops it earlier when one delete
    // removes several rows.
    for (int n = ARows.RecordCount(); n > 0 && !ARows.IsEmpty(); --n) {
        ARows.First();
        ARows.Delete();
    }
}

// One detail list: the old rows go, a row per element with AFill's values.
template <class F>
void ImportList(forms::TCardForm& Form, const QString& AAlias, bool ASubForm, const TZRecord& ACard, const char* AList, F AFill)
{
    // Replaces and does not merge: once the dataset is there, its rows are deleted even if the
    // card has no such list, which leaves the detail empty. Null elements are skipped. AFill is
    // called with the row in insert state and must not post it, as the loop does that.
    db::TDataSet* rows = DetailRows(Form, AAlias, ASubForm);
    if (!rows)
        return;
    DeleteRows(*rows);
    const TZList* list = ListOf(ACard, AList);
    for (int i = 0; list && i < list->Len(); ++i) {
        TZRecord* item = list->Item(i);
        if (!item)
            continue;
        AddRow(Form, AAlias, *rows);
        AFill(*rows, *item);
        Post(*rows);
    }
}

// Must run before anything that calls OwnID or Fill on the same documents, because the keys those
// return are set here. ImportList does not fit, since each key has to be read back after its row
// is posted.
void ImportDocuments(forms::TCardForm& Form, const TDocuments& ADocs)
{
    db::TDataSet* rows = DetailRows(Form, QStringLiteral("Docs"), false);
    if (!rows)
        return;
    DeleteRows(*rows);
    TZList* list = ADocs.List();
    for (int i = 0; list && i < list->Len(); ++i) {
        TZRecord* relation = list->Item(i);
        TZRecord* d = relation ? relation->Record(QStringLiteral("CardDocument")) : nullptr;
        // A skipped element does not shift the others: references go by position in the card's
        // list, not by the number of rows written.
        if (!d)
            continue;
        AddRow(Form, QStringLiteral("Docs"), *rows);
        Put(*rows, "SpDocNapr_ID", IntValue(*d, "Ref58_ID"));
        Put(*rows, "SpDocType_ID", IntValue(*d, "Ref59_ID"));
        Put(*rows, "SpDocIst_ID", IntValue(*d, "Ref60_ID"));
        Put(*rows, "NDoc", TextValue(*d, "Number"));
        Put(*rows, "ItemNum", IntValue(*d, "ItemNumber"));
        PutDateWhenPresent(*rows, "DDoc", *d, "Date");
        Put(*rows, "OutNDoc", TextValue(*d, "OutNumber"));
        Put(*rows, "NReg", TextValue(*d, "RegNumber"));
        PutDateWhenPresent(*rows, "DReg", *d, "RegDate");
        Put(*rows, "Name", TextValue(*d, "Name_"));
        Put(*rows, "Prim", TextValue(*d, "Description"));
        PutDateWhenPresent(*rows, "EndDat", *d, "DateEnd");
        Post(*rows);
        // The key is read after Post, when the row is stored, and put into the card's own record.
        // That is how later rows of other details find it through TDocuments. If the row has no
        // ID, the record keeps its earlier OLV_ID.
        if (const db::TField* id = rows->FindField(QStringLiteral("ID")); id && !id->IsNull())
            d->SetInt(QStringLiteral("OLV_ID"), id->AsInteger());
    }
}

void ImportRegistration(db::TDataSet& ACDS, const TZRecord& ACard, const TDocuments& ADocs)
{
    // The card's row is left in edit state; posting it is up to the form. Both document keys need
    // ImportDocuments to have run.
    Edit(ACDS);
    Put(ACDS, "BegDat", DateValue(ACard, "DateOfRegistration"));
    Put(ACDS, "SpCreateReason_ID", IntValue(ACard, "Ref52_ID"));
    Put(ACDS, "DocsIn_ID", ADocs.OwnID(ACard.Int(QStringLiteral("DocumentBaseOfRegistration"))));
    Put(ACDS, "EndDat", DateValue(ACard, "DateOfUnregistration"));
    Put(ACDS, "SpArhReason_ID", IntValue(ACard, "Ref53_ID"));
    Put(ACDS, "DocsOut_ID", ADocs.OwnID(ACard.Int(QStringLiteral("DocumentBaseOfUnregistration"))));
}

// The three lists that subjects and land plots have in common. ACodes names the list behind the
// Code rows: "ClassificationCodes" for a subject, "TechnicalFactors" for a plot, whose elements
// are read through the same members.
void ImportFactors(forms::TCardForm& Form, const TZRecord& ACard, const TDocuments& ADocs, const char* ACodes)
{
    ImportList(Form, QStringLiteral("Cost"), false, ACard, "EconomicFactors", [&](db::TDataSet& R, const TZRecord& E) {
        Put(R, "SpCost_ID", IntValue(E, "Ref15_ID"));
        PutDateWhenPresent(R, "Dat_In", E, "Date");
        Put(R, "Summa", DoubleValue(E, "Value"));
        Put(R, "Prim", TextValue(E, "Notes"));
        ADocs.Fill(R, E.Int(QStringLiteral("DocumentID")));
    });
    ImportList(Form, QStringLiteral("Code"), false, ACard, ACodes, [&](db::TDataSet& R, const TZRecord& E) {
        Put(R, "SpCode_ID", IntValue(E, "Ref19_ID"));
        Put(R, "Val", TextValue(E, "Value"));
        ADocs.Fill(R, E.Int(QStringLiteral("DocumentID")));
    });
    ImportList(Form, QStringLiteral("Com"), false, ACard, "Commissions", [&](db::TDataSet& R, const TZRecord& E) {
        Put(R, "Num", TextValue(E, "Num"));
        PutDateWhenPresent(R, "Dat", E, "Date");
        Put(R, "QNum", TextValue(E, "NumQuestion"));
        Put(R, "SpQType_ID", IntValue(E, "Ref14_ID"));
        Put(R, "Content", TextValue(E, "Question"));
        Put(R, "Prim", TextValue(E, "Note"));
        Put(R, "Result", TextValue(E, "Result"));
        // "Снят с контроля" ticked for a question the register took off control
        Put(R, "IsRemovedControl",
            Variant(E.Bool(QStringLiteral("IsRemovedControl")) ? QStringLiteral("Y") : QStringLiteral("N")));
    });
}

// Either one is enough to look the part up: FindAddressRefID searches by AOGUID when there is one
// and by name otherwise. A null part counts as empty.
bool HasGuidOrName(const TZRecord* APart)
{
    return APart && (!APart->Text(QStringLiteral("AOGUID")).isEmpty() || !APart->Text(QStringLiteral("Name_")).isEmpty());
}

// "region prefix, prefix city, prefix street, prefix house"
QString AddressText(const TZRecord& A)
{
    // The region is written name first ("Тульская обл"), the other levels prefix first ("г Тула",
    // "ул Мира", "д 5"), which gives "Тульская обл, г Тула, ул Мира, д 5".
    const auto part = [&A](const char* AMember, bool APrefixFirst) {
        const TZRecord* p = A.Record(QString::fromLatin1(AMember));
        const QString name = p ? p->Text(QStringLiteral("Name_")) : QString();
        const QString prefix = p ? p->Text(QStringLiteral("Prefix")) : QString();
        return APrefixFirst ? prefix + QLatin1Char(' ') + name : name + QLatin1Char(' ') + prefix;
    };
    return QStringList {part("Region", false), part("City", true), part("Street", true), part("House", true)}.join(
        QStringLiteral(", "));
}

// One filled level, text or post index is enough for a row. The district Ref65_ID is not looked
// at, so an address holding nothing else is treated as empty.
bool AddressIsEmpty(const TZRecord& A)
{
    for (const char* level : {"Region", "City", "Street", "House"})
        if (HasGuidOrName(A.Record(QString::fromLatin1(level))))
            return false;
    for (const char* text : {"Litera", "Corps", "Flat", "Landmark"})
        if (!A.Text(QString::fromLatin1(text)).isEmpty())
            return false;
    return A.Int(QStringLiteral("PostIndex")) == 0;
}

// Resolves region, city and street from the top down, then writes one row. -1 stands for a level
// that is not known. When a lookup fails, the levels found so far are kept, the whole address goes
// as text into the landmark, and lower levels are not searched. If the region is found but the
// city is not, the row has the region and the full text, without city or street.
void ImportAddress(forms::TCardForm& Form, db::TDataSet& ARows, const TZRecord* A, int AType, bool ALand)
{
    if (!A || AddressIsEmpty(*A))
        return;
    QString landmark;
    int region = -1, city = -1, street = -1;
    const TZRecord* regionPart = A->Record(QStringLiteral("Region"));
    const TZRecord* cityPart = A->Record(QStringLiteral("City"));
    const TZRecord* streetPart = A->Record(QStringLiteral("Street"));
    if (HasGuidOrName(regionPart)) {
        region = FindAddressRefID(
            regionPart, QStringLiteral("SpArea"), QStringLiteral("PARENTGUID"), QStringLiteral("регионов"), Variant::Null());
        if (region == -1)
            landmark = AddressText(*A);
    }
    // A filled landmark means the region lookup failed, so the city is not tried. Without a region
    // the city is searched just by its AOGUID, since a bare name could match cities of several
    // regions.
    if (landmark.isEmpty() && HasGuidOrName(cityPart) && (region != -1 || !cityPart->Text(QStringLiteral("AOGUID")).isEmpty())) {
        // The parent may be -1 here, but then the city has an AOGUID, and FindAddressRefID ignores
        // the parent in that case.
        city = FindAddressRefID(cityPart, QStringLiteral("SpGorod"), QStringLiteral("SpArea_ID"), QStringLiteral("городов"),
            Variant(int32_t(region)));
        if (city == -1)
            landmark = AddressText(*A);
        else if (region == -1)
            region = GetGorodAreaID(city);
    }
    // A street is searched within its city alone, so an unknown city ends the search here. The
    // city's failure has already put the street's name into the landmark text.
    if (city != -1 && HasGuidOrName(streetPart)) {
        street = FindAddressRefID(
            streetPart, QStringLiteral("SpStreet"), QStringLiteral("SpGorod_ID"), QStringLiteral("улиц"), Variant(int32_t(city)));
        if (street == -1)
            landmark = AddressText(*A);
    }
    // The card's own landmark is kept in either case: alone if the lookups succeeded, or in
    // brackets after the address text, as in "Тульская обл, г Тула, ул Мира, д 5 (у моста)".
    if (const QString own = A->Text(QStringLiteral("Landmark")); !own.isEmpty()) {
        if (landmark.isEmpty()) {
            landmark = own;
        } else {
            ui::ShowMessageOK(
                QStringLiteral("Т.к. в адресе уже присутсвует ориентир, то ориентир из карточки будет взят в скобки."),
                ui::miInformation);
            landmark += QStringLiteral(" (") + own + QLatin1Char(')');
        }
    }
    const TZRecord* house = A->Record(QStringLiteral("House"));
    // An unknown level becomes an unset Variant, not Null. The fallback loop below turns unset
    // values into Null before writing them.
    const auto known = [](int AID) { return AID != -1 ? Variant(int32_t(AID)) : Variant(); };
    if (services::SystemConsts().Flag(QStringLiteral("UseFIASAdr"))) {
        // the address-register form edits a row in a window of its own: the row goes in as it is, keyed by
        // the form's own add
        services::TAdrRec rec;
        rec.AdrType = Variant(int32_t(AType));
        rec.Area = known(region);
        rec.Gorod = known(city);
        rec.Street = known(street);
        if (house)
            rec.Dom = TextValue(*house, "Name_");
        rec.Litera = TextValue(*A, "Litera");
        rec.Korpus = TextValue(*A, "Corps");
        rec.Kv = TextValue(*A, "Flat");
        rec.PostIndex = IntValue(*A, "PostIndex");
        rec.Rai = IntValue(*A, "Ref65_ID");
        rec.AdrOther = landmark.isEmpty() ? Variant::Null() : Variant(landmark);
        // Without a detail form of this interface the same record is written to the fields
        // directly. Both paths must carry the same values, so a member added to the record above
        // has to be added to the field list below too.
        if (auto* form = dynamic_cast<forms::IOrmelAdrForm*>(Form.DetailForm(QStringLiteral("Adr")))) {
            form->AddFromAdrRec(rec);
            Post(ARows);
            return;
        }
        ARows.Append();
        for (const auto& [field, value] :
            {std::pair {"SpAdrType_ID", rec.AdrType}, {"SpArea_ID", rec.Area}, {"SpGorod_ID", rec.Gorod},
                {"SpStreet_ID", rec.Street}, {"Dom", rec.Dom}, {"Litera", rec.Litera}, {"Korpus", rec.Korpus}, {"Kv", rec.Kv},
                {"PostIndex", rec.PostIndex}, {"SpRai_ID", rec.Rai}, {"AdrOther", rec.AdrOther}})
            Put(ARows, field, value.IsEmpty() ? Variant::Null() : value);
        Post(ARows);
        return;
    }
    // the extended and the plain form, through their editors as a user fills them: each level's step runs
    // as its editor is left (the plain form has no region)
    AddRow(Form, QStringLiteral("Adr"), ARows);
    QWidget* form = FormWidget(Form, QStringLiteral("Adr"));
    // Tries the editor first so that its handlers run, and writes the field directly where the
    // form shows no editor for it. Null values go the same way and clear what the new row may have
    // proposed.
    const auto enter = [&](const char* AField, const Variant& AValue) {
        if (!EnterThrough(form, AField, AValue))
            Put(ARows, AField, AValue);
    };
    enter("SpAdrType_ID", Variant(int32_t(AType)));
    // Region, city, street must keep this order, as leaving one editor runs the form's step for
    // the next level. Unlike the other fields, a level whose editor is absent from an existing
    // form is left out; the direct write is for the case of no form at all.
    for (const auto& [field, id] : {std::pair {"SpArea_ID", region}, {"SpGorod_ID", city}, {"SpStreet_ID", street}})
        if (id != -1 && !EnterThrough(form, field, known(id)) && !form)
            Put(ARows, field, known(id));
    if (house)
        enter("Dom", TextValue(*house, "Name_"));
    enter("Litera", TextValue(*A, "Litera"));
    enter("Korpus", TextValue(*A, "Corps"));
    enter("Kv", TextValue(*A, "Flat"));
    enter("PostIndex", IntValue(*A, "PostIndex"));
    // a district the register gives; without one the street's own stays
    if (ALand && A->Int(QStringLiteral("Ref65_ID")) != 0)
        enter("SpRai_ID", IntValue(*A, "Ref65_ID"));
    enter("AdrOther", landmark.isEmpty() ? Variant::Null() : Variant(landmark));
    Post(ARows);
}

// Clears the old addresses once, before the calls to ImportAddress, which each add at most one
// row.
db::TDataSet* AddressRows(forms::TCardForm& Form)
{
    db::TDataSet* rows = DetailRows(Form, QStringLiteral("Adr"), false);
    if (rows)
        DeleteRows(*rows);
    return rows;
}

// The card from the holder, or nothing when the user chose none.
struct THeldCard {
    IZerevCardHolder* Holder = nullptr;
    // Releases the holder on each way out, including the exceptions thrown by Chosen and by the
    // Fill functions.
    ~THeldCard()
    {
        if (Holder)
            Holder->Release();
    }
};

// Returns nullptr when nothing was picked or the picked card is of another kind, and the import
// then ends quietly. Use the card just while AHeld lives, since its destructor releases the
// holder.
template <class TCard> TCard* Chosen(THeldCard& AHeld, const QString& AExists, const QString& ANoID)
{
    if (!AHeld.Holder)
        return nullptr;
    auto* card = dynamic_cast<TCard*>(AHeld.Holder->Card());
    if (!card)
        return nullptr;
    // A non-zero OLV_ID means the register already ties this card to one here. Importing it again
    // would make a second card for the same thing, so the user gets the existing card's code
    // instead.
    if (const int own = card->Int(QStringLiteral("OLV_ID")); own != 0)
        throw EOrmelError(AExists + QString::number(own));
    // Without this identifier no link could be made later: Link does nothing for an empty
    // ZEREV_ID.
    if (card->Text(QStringLiteral("ZEREV_ID")).isEmpty())
        throw EOrmelError(ANoID);
    return card;
}

// Runs after a save and does nothing for a card that was not imported, where ZEREV_ID is empty. A
// missing or Null ID counts as 0, a card with no key yet.
void Link(forms::TCardForm& Form, QString& ZEREV_ID, const QString& ATable, bool (*ALinkInRegister)(int, const QString&))
{
    if (ZEREV_ID.isEmpty() || !Form.CDS)
        return;
    const db::TField* idField = Form.CDS->FindField(QStringLiteral("ID"));
    const int id = idField && !idField->IsNull() ? idField->AsInteger() : 0;
    if (id == 0 || !ALinkInRegister(id, ZEREV_ID))
        return; // declined: the next save tries again
    // The local link is made after the register accepted its side, and the identifier is cleared
    // last. If creating the link raises, ZEREV_ID is still set and a later call can try again.
    CreateZerevLink(ATable, id, ZEREV_ID);
    ZEREV_ID.clear();
}

} // namespace

// Gives the ID of a region, city or street in the given table, or -1 after telling the user it was
// not found. An AOGUID decides alone: if no row has it, the name is not tried. By name, the parent
// must match too; a Null parent is tested with IS NULL, because in SQL a comparison with NULL is
// not true for any row. ORDER BY ID puts the lowest ID first among duplicates.
int FindAddressRefID(const zerev::TZRecord* Part, const QString& Table, const QString& ParentField, const QString& TableWord,
    const Variant& AParentID)
{
    // the table and column names come from this file only; the values go as parameters
    const QString guid = Part ? Part->Text(QStringLiteral("AOGUID")) : QString();
    const QString name = Part ? Part->Text(QStringLiteral("Name_")) : QString();
    Variant id;
    if (!guid.isEmpty())
        id = services::GetSQLValue(QStringLiteral("SELECT ID FROM %1 WHERE AOGUID = :AOGUID ORDER BY ID").arg(Table),
            {{QStringLiteral("AOGUID"), Variant(guid)}});
    else if (AParentID.IsNull())
        id = services::GetSQLValue(
            QStringLiteral("SELECT ID FROM %1 WHERE Name = :Name AND %2 IS NULL ORDER BY ID").arg(Table, ParentField),
            {{QStringLiteral("Name"), Variant(name)}});
    else
        id = services::GetSQLValue(
            QStringLiteral("SELECT ID FROM %1 WHERE Name = :Name AND %2 = :Parent ORDER BY ID").arg(Table, ParentField),
            {{QStringLiteral("Name"), Variant(name)}, {QStringLiteral("Parent"), AParentID}});
    // The message promises that the address goes into the landmark. The caller keeps that promise
    // when it sees -1.
    if (id.IsNull()) {
        const QString prefix = Part ? Part->Text(QStringLiteral("Prefix")) : QString();
        ui::ShowMessageOK(QStringLiteral("Не удается найти запись \"") + prefix + QLatin1Char(' ') + name
                + QStringLiteral("\" в справочнике ") + TableWord
                + QStringLiteral(". Строка адреса будет помещена в адресный ориентир. "
                                 "Вы можете отредактировать адрес добавив необходимые значения в справочник."),
            ui::miWarning);
        return -1;
    }
    return id.AsInteger();
}

// -1 means either that the city does not exist or that its row names no region.
int GetGorodAreaID(int CityID)
{
    const Variant v = services::GetSQLValue(
        QStringLiteral("SELECT SpArea_ID FROM SpGorod WHERE ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(CityID))}});
    return v.IsNull() ? -1 : v.AsInteger();
}

// -1 tells FillLandFromZEREV that the kind is not in SpKoef; it then adds no row of that kind from
// the card's own area or cost.
int GetKoefIDByWorkName(const QString& WorkName)
{
    const Variant v = services::GetSQLValue(QStringLiteral("SELECT ID FROM SpKoef WHERE workName = :WorkName ORDER BY ID"),
        {{QStringLiteral("WorkName"), Variant(WorkName)}});
    return v.IsNull() ? -1 : v.AsInteger();
}

// Splits "71:30:1234:56" into Area "71:30:", Kvartal "0001234:" and Num "56". The colons stay at
// the ends because the first two are compared in that form with the columns of SpKvartal. A number
// without a fourth part is accepted and gives an empty Num; more than four parts, or an empty one
// among the first three, raises.
TZerevKNum SplitZerevKNum(const QString& ACadastralNumber)
{
    const QStringList parts = ACadastralNumber.split(QLatin1Char(':'));
    if (parts.size() > 4)
        throw EOrmelError(QStringLiteral("Некорректный кадастровый номер"));
    const auto part = [&parts](int i) { return i < parts.size() ? parts[i] : QString(); };
    QString kvartal = part(2);
    // Zeros are added on the left up to seven characters, so "1234" and "0001234" lead to the same
    // quarter. An empty part is not padded, or it would turn into "0000000" and slip past the
    // check below.
    if (!kvartal.isEmpty() && kvartal.size() < 7)
        kvartal = kvartal.rightJustified(7, QLatin1Char('0'));
    if (part(0).isEmpty() || part(1).isEmpty() || kvartal.isEmpty())
        throw EOrmelError(QStringLiteral("Не удалось обработать кадастровый номер"));
    return {part(0) + QLatin1Char(':') + part(1) + QLatin1Char(':'), kvartal + QLatin1Char(':'), part(3)};
}

// Expects Form.CDS to be set. ZEREV_ID is taken over first so that LinkSubjectToZEREV can use it
// after the card is saved. The card's row is left in edit state for the form to save.
void FillSubjectFromZEREV(forms::TCardForm& Form, zerev::CardSubject& ACard, QString& ZEREV_ID)
{
    ZEREV_ID = ACard.Text(QStringLiteral("ZEREV_ID"));
    db::TDataSet& cds = *Form.CDS;
    Edit(cds);
    Put(cds, "FullName", TextValue(ACard, "Name_"));
    // A subject without a short name gets its full name here, so Name is Null just when both are
    // empty.
    Put(cds, "Name", TextValue(ACard, ACard.Text(QStringLiteral("ShortName")).isEmpty() ? "Name_" : "ShortName"));
    Put(cds, "SurName", TextValue(ACard, "LastName"));
    Put(cds, "FirstName", TextValue(ACard, "FirstName"));
    Put(cds, "Patronymic", TextValue(ACard, "MiddleName"));
    // With the name panel shown and no surname, first name or patronymic in the card, the whole
    // name goes into SurName. This replaces the Null written above and must therefore come after
    // it.
    if (Form.EditorVisible(QStringLiteral("FIOPanel")) && ACard.Text(QStringLiteral("LastName")).isEmpty()
        && ACard.Text(QStringLiteral("FirstName")).isEmpty() && ACard.Text(QStringLiteral("MiddleName")).isEmpty())
        Put(cds, "SurName", TextValue(ACard, "Name_"));
    Put(cds, "INN", TextValue(ACard, "INN"));
    // through whichever editor of the book the card shows
    const auto book = [&](const char* AField, const char* AEditor, const char* AMember) {
        const QString editor = QString::fromLatin1(AEditor);
        // The book may be shown by the plain editor or by the one whose name ends in "Tree";
        // either will do. With neither visible the field is left alone, so no value lands in the
        // card where the user cannot see it.
        if (Form.EditorVisible(editor) || Form.EditorVisible(editor + QStringLiteral("Tree")))
            Put(cds, AField, IntValue(ACard, AMember));
    };
    book("SpOrgF_ID", "OrgFDBLEdit", "Ref16_ID");
    book("SpVidD_ID", "VidDDBLEdit", "Ref17_ID");
    book("SpVidSob_ID", "VidSobDBLEdit", "Ref18_ID");
    Put(cds, "Dir", TextValue(ACard, "Chief"));
    Put(cds, "DirPost", TextValue(ACard, "ChiefPost"));
    Put(cds, "Buh", TextValue(ACard, "MainAccountant"));
    Put(cds, "Prim", TextValue(ACard, "Comment"));

    if (db::TDataSet* adr = AddressRows(Form)) {
        ImportAddress(Form, *adr, ACard.Record(QStringLiteral("DocAddress")), 0, false);
        ImportAddress(Form, *adr, ACard.Record(QStringLiteral("Address")), 1, false);
    }

    if (db::TDataSet* pasp = DetailRows(Form, QStringLiteral("Pasp"), true)) {
        DeleteRows(*pasp);
        // A series or a number alone is enough for a passport row. With both empty the old rows
        // are still gone, but the card's own passport fields are not touched.
        if (!ACard.Text(QStringLiteral("PassportSer")).isEmpty() || !ACard.Text(QStringLiteral("PassportNumber")).isEmpty()) {
            AddRow(Form, QStringLiteral("Pasp"), *pasp);
            Put(*pasp, "SpPaspType_ID", Variant(int32_t(2)));
            Put(*pasp, "PaspSer", TextValue(ACard, "PassportSer"));
            Put(*pasp, "PaspNum", TextValue(ACard, "PassportNumber"));
            Post(*pasp);
            // The same passport is held twice, as a detail row and in the card's own fields, so
            // both must be written from the same values. The text for Pasp is built from the
            // detail row, which is why that row is filled and posted first.
            Edit(cds);
            Put(cds, "SpPaspType_ID", Variant(int32_t(2)));
            Put(cds, "PaspSer", TextValue(ACard, "PassportSer"));
            Put(cds, "PaspNum", TextValue(ACard, "PassportNumber"));
            QString text;
            services::GetPaspStr(pasp, text);
            Put(cds, "Pasp", Variant(text));
        }
    }
    ImportList(Form, QStringLiteral("Tel"), true, ACard, "Contacts", [](db::TDataSet& R, const TZRecord& E) {
        Put(R, "SpTelType_ID", IntValue(E, "Ref21_ID"));
        Put(R, "FIO", TextValue(E, "Name_"));
        Put(R, "TelNum", TextValue(E, "Value"));
    });
    ImportList(Form, QStringLiteral("Family"), true, ACard, "Subjects", [](db::TDataSet& R, const TZRecord& E) {
        Put(R, "SpFamily_ID", IntValue(E, "Ref24_ID"));
        PutDateWhenPresent(R, "DatR", E, "BirthDate");
        Put(R, "Fm", TextValue(E, "LastName"));
        Put(R, "Im", TextValue(E, "FirstName"));
        Put(R, "Ot", TextValue(E, "MiddleName"));
        // The same fallback as for the card's surname: a relative given just as one full name has
        // it put into Fm, over the Null written above.
        if (E.Text(QStringLiteral("LastName")).isEmpty() && E.Text(QStringLiteral("FirstName")).isEmpty()
            && E.Text(QStringLiteral("MiddleName")).isEmpty())
            Put(R, "Fm", TextValue(E, "Name_"));
    });

    const TDocuments docs(ACard);
    // The passport, phone and family rows above refer to no document and can come earlier; the two
    // calls below read the keys this one sets.
    ImportDocuments(Form, docs);
    ImportRegistration(cds, ACard, docs);
    ImportFactors(Form, ACard, docs, "ClassificationCodes");
}

// Expects Form.CDS to be set and keeps the identifier for LinkLandToZEREV. The cadastral number is
// handled last and can raise; by then the detail rows have already been replaced.
void FillLandFromZEREV(forms::TCardForm& Form, zerev::CardObject& ACard, QString& ZEREV_ID)
{
    ZEREV_ID = ACard.Text(QStringLiteral("ZEREV_ID"));
    db::TDataSet& cds = *Form.CDS;
    Edit(cds);
    Put(cds, "Descript", TextValue(ACard, "PermittedUse"));
    Put(cds, "Prim", TextValue(ACard, "Comment"));
    Put(cds, "Kadastr", TextValue(ACard, "ConditionalNumber"));
    Put(cds, "OtherInfo", TextValue(ACard, "AdditionalInfo"));

    if (db::TDataSet* adr = AddressRows(Form))
        if (const TZList* list = ListOf(ACard, "Addresses"))
            for (int i = 0; i < list->Len(); ++i)
                ImportAddress(Form, *adr, list->Item(i), i == 0 ? 0 : 1, true);

    const TDocuments docs(ACard);
    ImportDocuments(Form, docs);
    ImportRegistration(cds, ACard, docs);
    ImportFactors(Form, ACard, docs, "TechnicalFactors");

    // coefficients: the card's list, then its area and cadastral cost where the list has no row of theirs
    const int cadastrCostKind = GetKoefIDByWorkName(QStringLiteral("CadastrCost"));
    const int areaKind = GetKoefIDByWorkName(QStringLiteral("Square"));
    if (db::TDataSet* koef = DetailRows(Form, QStringLiteral("Koef"), false)) {
        DeleteRows(*koef);
        if (const TZList* list = ListOf(ACard, "Coefficients")) {
            bool hasArea = false, hasCost = false;
            // Shared by the list's rows and the two added after it, so that both kinds go through
            // the same editor steps. The kind comes first, as leaving its editor may run handlers
            // that touch the new row; the value is written after them.
            const auto add = [&](const Variant& AKind, const Variant& AVal, int ADocRef) {
                AddRow(Form, QStringLiteral("Koef"), *koef);
                // the kind as the user picks it: its editor entered (the kinds of the level offered) and left
                if (!EnterThrough(FormWidget(Form, QStringLiteral("Koef")), "SpKoef_ID", AKind))
                    Put(*koef, "SpKoef_ID", AKind);
                Put(*koef, "Val", AVal);
                docs.Fill(*koef, ADocRef);
                Post(*koef);
            };
            for (int i = 0; i < list->Len(); ++i) {
                const TZRecord* e = list->Item(i);
                if (!e)
                    continue;
                const int kind = e->Int(QStringLiteral("Ref2_ID"));
                add(IntValue(*e, "Ref2_ID"), DoubleValue(*e, "Value"), e->Int(QStringLiteral("DocumentID")));
                // The -1 test keeps a kind missing from SpKoef from counting as present. If the
                // list holds an area row and no cost row, the card's Area is ignored and its
                // CadastralCost, if not 0, is added.
                hasArea = hasArea || (areaKind != -1 && kind == areaKind);
                hasCost = hasCost || (cadastrCostKind != -1 && kind == cadastrCostKind);
            }
            if (!hasArea && ACard.Double(QStringLiteral("Area")) != 0 && areaKind != -1)
                add(Variant(int32_t(areaKind)), DoubleValue(ACard, "Area"), 0);
            if (!hasCost && ACard.Double(QStringLiteral("CadastralCost")) != 0 && cadastrCostKind != -1)
                add(Variant(int32_t(cadastrCostKind)), DoubleValue(ACard, "CadastralCost"), 0);
        }
    }

    // the land category
    if (db::TDataSet* kat = DetailRows(Form, QStringLiteral("KatZem"), true)) {
        DeleteRows(*kat);
        // Without a category the old rows are removed, but SpKatZem_ID in the card keeps its
        // value. With one, the key is written both to the detail row and to the card.
        if (ACard.Int(QStringLiteral("Ref43_ID")) != 0) {
            AddRow(Form, QStringLiteral("KatZem"), *kat);
            Put(*kat, "SpKatZem_ID", IntValue(ACard, "Ref43_ID"));
            PutDateWhenPresent(*kat, "BegDat", ACard, "DateRegistrationLandCategory");
            PutDateWhenPresent(*kat, "EndDat", ACard, "DateUnregistrationLandCategory");
            docs.Fill(*kat, ACard.Int(QStringLiteral("DocumentBaseOfRegistrationLandCategory")));
            Post(*kat);
            Edit(cds);
            Put(cds, "SpKatZem_ID", IntValue(ACard, "Ref43_ID"));
        }
    }

    // the cadastral number
    Edit(cds);
    const QString number = ACard.Text(QStringLiteral("CadastralNumber"));
    // A plot without a number has the three fields cleared, so an old number does not stay beside
    // the imported data. SplitZerevKNum would raise on an empty text, hence the early return.
    if (number.isEmpty()) {
        for (const char* f : {"SpKvartal_ID", "KNum", "KNumPrim"})
            Put(cds, f, Variant::Null());
        return;
    }
    const TZerevKNum knum = SplitZerevKNum(number);
    const Variant kvartal
        = services::GetSQLValue(QStringLiteral("SELECT ID FROM SpKvartal WHERE Area = :Area AND Name = :Name ORDER BY ID"),
            {{QStringLiteral("Area"), Variant(knum.Area)}, {QStringLiteral("Name"), Variant(knum.Kvartal)}});
    // An unknown quarter stops the import with an error, as KNum without its quarter would not
    // identify the plot.
    if (kvartal.IsNull())
        throw EOrmelError(QStringLiteral("Не удалось найти кадастровый квартал \"") + knum.Area
            + QStringLiteral("\" для сохранения кадастрового номера."));
    Put(cds, "SpKvartal_ID", kvartal);
    Put(cds, "KNum", knum.Num.isEmpty() ? Variant::Null() : Variant(knum.Num));
    Put(cds, "KNumPrim", TextValue(ACard, "CadastralNumberNote"));
}

// If the user picks nothing or a card of another kind, neither the form nor ZEREV_ID is changed.
void ImportSubjectFromZEREV(forms::TCardForm& Form, QString& ZEREV_ID)
{
    THeldCard held;
    void* holder = nullptr;
    DoShowFindSubjectForm(holder);
    // The pointer comes back as void*, so the search form must have stored an IZerevCardHolder* in
    // it; a pointer to another type would not survive this cast. It is handed to held before any
    // check can raise.
    held.Holder = static_cast<IZerevCardHolder*>(holder);
    if (auto* card = Chosen<zerev::CardSubject>(held, QStringLiteral("Выбранный субъект уже существует. Код карточки субъекта: "),
            QStringLiteral("Не указан идентификатор субъекта в VADAZ!")))
        FillSubjectFromZEREV(Form, *card, ZEREV_ID);
}

void ImportLandFromZEREV(forms::TCardForm& Form, QString& ZEREV_ID)
{
    services::THourGlass wait;
    THeldCard held;
    void* holder = nullptr;
    DoShowFindObjectForm(holder);
    held.Holder = static_cast<IZerevCardHolder*>(holder);
    if (auto* card = Chosen<zerev::CardObject>(held, QStringLiteral("Выбранный земельный участок уже существует. Код карточки: "),
            QStringLiteral("Не указан идентификатор земельного участка в VADAZ!")))
        FillLandFromZEREV(Form, *card, ZEREV_ID);
}

void LinkSubjectToZEREV(forms::TCardForm& Form, QString& ZEREV_ID)
{
    Link(Form, ZEREV_ID, QStringLiteral("UrFiz"), &DoCreateLinkInZEREVForSubject);
}

void LinkLandToZEREV(forms::TCardForm& Form, QString& ZEREV_ID)
{
    Link(Form, ZEREV_ID, QStringLiteral("Land"), &DoCreateLinkInZEREVForObject);
}

} // namespace ormel::client::integrations
