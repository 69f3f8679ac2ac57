/*
 * Carries one payment from a journal row through a TPlatRec into an editable row, matching fields
 * by name so that rows of different shapes can be used. FillPlatRec clears the record and sets
 * Choose only when there is a row to read; ApplyPlatRec ignores a record without Choose, so
 * filling comes first. ApplyPlatRec leaves the document fields to FillUNachPlatFromPlatRec and
 * adds the quarter, year and amount itself. Nothing here posts the row: that stays with the
 * caller.
 */
#include "client/services/money/PlatRec.h"

#include "client/foundation/DSUnit.h"
#include "shared/CommonUnit.h"

namespace ormel::client::services {

void ClearPlatRec(TPlatRec& APlatRec)
{
    // Held aside because the assignment below resets the whole record.
    const Variant kbk = APlatRec.SpKBK_ID;
    APlatRec = TPlatRec();
    // Empty and Null are separate Variant states, so the members are set to Null explicitly.
    // SpKBK_ID is the one Variant left out; a new Variant member has to be added to this list.
    for (Variant* v : {&APlatRec.SpBase_ID, &APlatRec.SpUNPThreme_ID, &APlatRec.Docs_ID, &APlatRec.NDoc, &APlatRec.DDoc,
             &APlatRec.ppJournal_ID, &APlatRec.INN, &APlatRec.SpPlatState_ID, &APlatRec.SpPlatDocType_ID, &APlatRec.Dat,
             &APlatRec.DatePost, &APlatRec.Summa, &APlatRec.SpUNPType_ID, &APlatRec.SpPeriod_ID, &APlatRec.God, &APlatRec.Summa1,
             &APlatRec.SpUNPType_ID1, &APlatRec.SpPeriod_ID1, &APlatRec.God1, &APlatRec.SummaNach, &APlatRec.SpUNPType_IDNach,
             &APlatRec.KPP, &APlatRec.Name, &APlatRec.PlatNum, &APlatRec.Prim, &APlatRec.PlatNazn, &APlatRec.OKATO,
             &APlatRec.OKTMO, &APlatRec.OFK, &APlatRec.KBK, &APlatRec.Adr})
        *v = Variant::Null();
    APlatRec.SpKBK_ID = kbk;
}

void FillPlatRec(db::TDataSet* ADataSet, TPlatRec& APlatRec)
{
    // Cleared before the empty check, so an empty dataset leaves Choose false and no value of an
    // earlier payment survives.
    ClearPlatRec(APlatRec);
    if (IsDataSetEmpty(ADataSet))
        return;
    APlatRec.Choose = true;
    auto f = [&](const char* AName) { return ADataSet->FindField(QString::fromLatin1(AName)); };
    // The columns beside ID tell what the ID means: with ppJournal_ID it goes to ArDogID, with
    // ImportPlatTypeStr to ppJournal_ID.
    if (f("ID") && f("ppJournal_ID"))
        APlatRec.ArDogID = f("ID")->AsInteger();
    if (f("ID") && f("ImportPlatTypeStr"))
        APlatRec.ppJournal_ID = f("ID")->Value();
    if (f("SpUNPReestr_ID"))
        APlatRec.SpUNPReestr_ID = f("SpUNPReestr_ID")->AsInteger();
    const std::pair<const char*, Variant*> plain[]
        = {{"SpUNPThreme_ID", &APlatRec.SpUNPThreme_ID}, {"SpBase_ID", &APlatRec.SpBase_ID}, {"INN", &APlatRec.INN},
            {"SpPlatState_ID", &APlatRec.SpPlatState_ID}, {"SpPlatDocType_ID", &APlatRec.SpPlatDocType_ID}};
    // A column the row lacks leaves its target Null.
    for (const auto& [name, target] : plain)
        if (db::TField* field = f(name))
            *target = field->Value();
    if (db::TField* d = f("Dat"); d && !d->IsNull())
        APlatRec.Dat = d->Value();
    // Read after Dat, which replaces a null or empty posting date: Dat 05.03.2024 with no posting
    // date gives DatePost 05.03.2024. A row without the DatePost column gets no such replacement.
    if (db::TField* d = f("DatePost")) {
        APlatRec.DatePost = d->Value();
        if (d->IsNull() || IsEmptyDate(d->AsDateTime()))
            APlatRec.DatePost = APlatRec.Dat;
    }
    const std::pair<const char*, Variant*> rest[] = {{"Summa", &APlatRec.Summa}, {"KPP", &APlatRec.KPP}, {"Name", &APlatRec.Name},
        {"PlatNum", &APlatRec.PlatNum}, {"Prim", &APlatRec.Prim}, {"PlatNazn", &APlatRec.PlatNazn}, {"OKATO", &APlatRec.OKATO},
        {"OKTMO", &APlatRec.OKTMO}, {"OFK", &APlatRec.OFK}, {"KBK", &APlatRec.KBK}, {"Adr", &APlatRec.Adr}};
    for (const auto& [name, target] : rest)
        if (db::TField* field = f(name))
            *target = field->Value();
}

namespace {

// A field the row shows from elsewhere (a code's text looked up by its key) is not written.
void SetIfPresent(db::TDataSet* ADataSet, const char* AName, const Variant& AValue)
{
    if (db::TField* field = ADataSet->FindField(QString::fromLatin1(AName));
        field && !field->ReadOnly() && !field->Lookup() && !field->Calculated())
        field->SetValue(AValue);
}

} // namespace

void FillUNachPlatFromPlatRec(const TPlatRec& APlatRec, db::TDataSet* ADataSet)
{
    if (!ADataSet)
        return;
    // A row already in edit or insert goes on with its pending changes.
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
    // The journal document is offered under two names, and the row takes it under those it has.
    // Null values are written too, so they overwrite what the row held.
    auto set = [&](const char* AName, const Variant& AValue) { SetIfPresent(ADataSet, AName, AValue); };
    set("ppJournal_ID", APlatRec.ppJournal_ID);
    set("UppJournal_ID", APlatRec.ppJournal_ID);
    set("SpUNPReestr_ID", Variant(int32_t(APlatRec.SpUNPReestr_ID)));
    set("SpBase_ID", APlatRec.SpBase_ID);
    set("INN", APlatRec.INN);
    set("Docs_ID", APlatRec.Docs_ID);
    set("NDoc", APlatRec.NDoc);
    set("DDoc", APlatRec.DDoc);
    set("SpPlatState_ID", APlatRec.SpPlatState_ID);
    set("SpPlatDocType_ID", APlatRec.SpPlatDocType_ID);
    set("Dat", APlatRec.Dat);
    set("DatePost", APlatRec.DatePost);
    const std::pair<const char*, const Variant*> rest[] = {{"KPP", &APlatRec.KPP}, {"Name", &APlatRec.Name},
        {"PlatNum", &APlatRec.PlatNum}, {"Prim", &APlatRec.Prim}, {"PlatNazn", &APlatRec.PlatNazn}, {"OKATO", &APlatRec.OKATO},
        {"OKTMO", &APlatRec.OKTMO}, {"OFK", &APlatRec.OFK}, {"KBK", &APlatRec.KBK}, {"Adr", &APlatRec.Adr}};
    for (const auto& [name, value] : rest)
        set(name, *value);
}

void ApplyPlatRec(db::TDataSet* ADataSet, const TPlatRec& APlatRec)
{
    if (!APlatRec.Choose || IsDataSetEmpty(ADataSet))
        return;
    FillUNachPlatFromPlatRec(APlatRec, ADataSet);
    // a payment without a date keeps the row's quarter and year
    if (!APlatRec.Dat.IsEmptyOrNull()) {
        int y = 0, m = 0, d = 0;
        if (APlatRec.Dat.AsDateTime().DecodeDate(y, m, d)) {
            // Integer division gives the quarter: May is (5 - 1) / 3 + 1 = 2, December is 11 / 3 +
            // 1 = 4.
            SetIfPresent(ADataSet, "Kvartal", Variant(int32_t((m - 1) / 3 + 1)));
            SetIfPresent(ADataSet, "God", Variant(int32_t(y)));
        }
    }
    // Outside the date check, so a payment without a date still passes its amount.
    SetIfPresent(ADataSet, "Summa", APlatRec.Summa);
}

} // namespace ormel::client::services
