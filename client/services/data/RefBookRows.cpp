/*
 * Finds reference book rows by ID and copies a chosen row into a common record. Two tables pair
 * record members with field names and drive both clearing and filling, so a new member is added in
 * one place. GetSprFieldValue is the base of the name lookups: it opens a closed book, leaves the
 * found row current and turns errors into Null. The BookRow functions go through LocateUnfiltered
 * instead, which also sees rows hidden by the filter and lets errors through.
 */
#include "client/services/data/RefBookRows.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"

#include <functional>
#include <vector>

namespace ormel::client::services {

namespace {

// The plain members and the fields they are read from, the first the dataset has.
struct TMemberRow {
    // A pointer to the member, so one loop can clear or fill any record passed in.
    Variant tSprCommonRecord::*Member;
    std::vector<const char*> Fields; // owned: a list kept in a static table must outlive its braces
};

const std::vector<TMemberRow>& MemberRows()
{
    using R = tSprCommonRecord;
    // A member with an empty list, such as Other2, is reset by the clearing loop but takes no
    // value from a dataset. It still needs its entry here, or an old value would survive.
    static const std::vector<TMemberRow> rows {
        {&R::Main_ID, {"Main_ID"}},
        {&R::Parent_ID, {"Parent_ID"}},
        {&R::NKar, {"NKar"}},
        {&R::State, {"SpState_ID"}},
        {&R::NReestr, {"NReestr"}},
        {&R::DReestr, {"DReestr"}},
        {&R::UrFiz_ID, {"UrFiz_ID"}},
        {&R::SpReestr_ID, {"SpReestr_ID"}},
        {&R::SpPodreestr_ID, {"SpPodReestr_ID"}},
        {&R::Land_ID, {"Land_ID"}},
        {&R::SpKBK_ID, {"SpKBK_ID"}},
        {&R::SpKatZem_ID, {"SpKatZem_ID"}},
        {&R::FullName, {"FullName"}},
        {&R::Name, {"Name"}},
        {&R::INN, {"INN", "BalINN", "ZP_INN"}},
        {&R::SpOrgF_ID, {"SpOrgF_ID"}},
        {&R::SpVidSob_ID, {"SpVidSob_ID"}},
        {&R::Obj_ID, {"Obj_ID"}},
        {&R::ArID, {"ArID"}},
        {&R::ArName, {"ArName"}},
        {&R::BalID, {"BalID"}},
        {&R::BalName, {"BalName"}},
        {&R::Build_ID, {"Build_ID"}},
        {&R::BuildYear, {"Build_Year"}},
        {&R::KTerr, {"K_Terr"}},
        {&R::TotalS, {"Total_S", "S"}},
        {&R::DogNum, {"DogNum"}},
        {&R::DogDat, {"DogDat"}},
        {&R::SpArDogType_ID, {"SpArDogType_ID", "SpLArDogType_ID"}},
        {&R::SpUNPThreme_ID, {"SpUNPThreme_ID"}},
        {&R::ArSum, {"TekArSum", "ArSum"}},
        {&R::ArLgotSum, {"TekArLgotSum", "ArLgotSum"}},
        {&R::Kvartal, {"SpKvartal_ID"}},
        {&R::KNum, {"KNum"}},
        {&R::KNum2, {"KNum2"}},
        {&R::KNum3, {"KNum3"}},
        {&R::FullKNum, {"FullKNum"}},
        {&R::Kadastr, {"Kadastr"}},
        {&R::Dolja_Up, {"Dolja_Up"}},
        {&R::Dolja_Down, {"Dolja_Down"}},
        {&R::LNazn, {"SpLNazn_ID"}},
        {&R::LKNazn, {"SpLKNazn_ID"}},
        {&R::Other, {"Location"}},
        {&R::Other1, {"OtherInfo"}},
        {&R::Other2, {}},
        {&R::Other3, {}},
        {&R::UNP_Ar, {"UNP_Ar"}},
        {&R::Val, {"Val"}},
        {&R::IsSMBusiness, {"IsSMBusiness"}},
        {&R::Descript, {"Descript"}},
        {&R::Code, {"Code"}},
        {&R::BalCost, {"BalCost"}},
        {&R::OstCost, {"OstCost"}},
    };
    return rows;
}

// The address counterpart of TMemberRow, with exactly one field name for each member.
struct TAdrRow {
    Variant TAdrRec::*Member;
    const char* Field;
};
constexpr TAdrRow kAdrRows[] = {{&TAdrRec::AdrType, "SpAdrType_ID"}, {&TAdrRec::Area, "SpArea_ID"}, {&TAdrRec::NP, "SpNp_ID"},
    {&TAdrRec::Gorod, "SpGorod_ID"}, {&TAdrRec::PostIndex, "PostIndex"}, {&TAdrRec::Rai, "SpRai_ID"},
    {&TAdrRec::Street, "SpStreet_ID"}, {&TAdrRec::Dom, "Dom"}, {&TAdrRec::Litera, "Litera"}, {&TAdrRec::Korpus, "Korpus"},
    {&TAdrRec::Kv, "Kv"}, {&TAdrRec::AdrOther, "AdrOther"}};

// A field the dataset lacks reads as Null, so callers need not check the structure first.
Variant FieldValue(db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f ? f->Value() : Variant::Null();
}

} // namespace

// Turns a key of whatever variant type into a number through its text: " 12 " gives 12, while
// "12a", Null and an empty string give 0. Callers treat 0 as "no key", apart from the books that
// have a real row 0.
int SprIDOf(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return 0;
    bool ok = false;
    const int id = AValue.AsString().trimmed().toInt(&ok);
    return ok ? id : 0;
}

// One record for the whole context, returned by reference: each new choice overwrites the last, so
// a caller that needs the values later should copy them.
tSprCommonRecord& SprChoice()
{
    return Services().Value<struct SprChoiceTag, tSprCommonRecord>();
}

void ClearSprCommonRecord(tSprCommonRecord& ARecord)
{
    ARecord.Choose = false;
    ARecord.ID = 0;
    for (const TMemberRow& r : MemberRows())
        ARecord.*r.Member = Variant::Null();
    // The fresh record resets the whole address, and the loop then sets the listed parts to Null
    // explicitly.
    ARecord.AdrRec = TAdrRec {};
    for (const TAdrRow& r : kAdrRows)
        ARecord.AdrRec.*r.Member = Variant::Null();
    // These four parts have no entry in kAdrRows, so they are cleared by hand and
    // FillSprCommonRecord leaves them Null.
    ARecord.AdrRec.RegionID = ARecord.AdrRec.RaionID = ARecord.AdrRec.SelsovetID = ARecord.AdrRec.PlanStructID = Variant::Null();
}

void FillSprCommonRecord(db::TDataSet* ADataSet, tSprCommonRecord& ARecord)
{
    // Clearing comes before the checks, so a missing, closed or empty dataset leaves a blank
    // record with Choose false, not the previous choice.
    ClearSprCommonRecord(ARecord);
    if (!ADataSet || !ADataSet->Active() || IsDataSetEmpty(ADataSet))
        return;
    // Choose says that there was a row to take. It is set before the fields are read, so it stays
    // true if a read throws, and members not reached keep Null.
    ARecord.Choose = true;
    try {
        const db::TField* id = ADataSet->FindField(QStringLiteral("ID"));
        ARecord.ID = id && !id->IsNull() ? id->AsInteger() : 0;
        for (const TMemberRow& r : MemberRows())
            for (const char* name : r.Fields)
                if (ADataSet->FindField(QString::fromLatin1(name))) {
                    // The first field that exists wins, even when its value is Null: with INN
                    // present but Null and BalINN filled, the member stays Null.
                    ARecord.*r.Member = FieldValue(*ADataSet, name);
                    break;
                }
        auto blank = [](const Variant& v) { return v.IsEmptyOrNull() || v.AsString().isEmpty(); };
        // The two names stand in for each other: with only Name filled both end up equal to it,
        // and likewise with only FullName.
        if (blank(ARecord.FullName))
            ARecord.FullName = ARecord.Name;
        if (blank(ARecord.Name))
            ARecord.Name = ARecord.FullName;
        for (const TAdrRow& r : kAdrRows)
            ARecord.AdrRec.*r.Member = FieldValue(*ADataSet, r.Field);
    } catch (const std::exception&) {
    }
}

Variant GetSprFieldValue(db::TDataSet* ADataSet, const Variant& AID, const QString& AFieldName)
{
    if (!ADataSet)
        return Variant::Null();
    try {
        const int id = SprIDOf(AID);
        // SprIDOf gives 0 both for a real key 0 and for no key. Only in these two books is 0
        // looked up; elsewhere it ends the search at once.
        const bool zeroIsRow = ADataSet->Name() == QLatin1String("SpGorodCDS") || ADataSet->Name() == QLatin1String("SpStateCDS");
        if (id == 0 && !zeroIsRow)
            return Variant::Null();
        // The book is opened before the field and row checks, which need an open dataset.
        if (!ADataSet->Active())
            ADataSet->Open();
        const db::TField* f = ADataSet->FindField(AFieldName);
        if (!f || IsDataSetEmpty(ADataSet))
            return Variant::Null();
        // the row becomes current; key 0 is a real row of the two books only
        const bool found = id == 0 ? ADataSet->Locate(QStringLiteral("ID"), Variant(int32_t(0)))
                                   : FindRecordByID(ADataSet, id, QStringLiteral("ID"), false);
        if (!found)
            return Variant::Null();
        // The field was fetched before the move, but it reads the row that is current now, so the
        // value belongs to the located row.
        return f->Value();
    } catch (const std::exception&) {
        // A failed open or search looks the same to the caller as a missing row.
        return Variant::Null();
    }
}

QString GetSprName(db::TDataSet* ADataSet, const Variant& AID)
{
    // A blank ID has to stop here: GetSprFieldValue would read it as key 0 and, in the town or
    // state book, return the name of a real row.
    if (AID.IsEmptyOrNull() || AID.AsString().isEmpty())
        return {};
    const Variant v = GetSprFieldValue(ADataSet, AID, QStringLiteral("Name"));
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

QString GetSprWorkName(db::TDataSet* ADataSet, const Variant& AID)
{
    const Variant v = GetSprFieldValue(ADataSet, AID, QStringLiteral("WorkName"));
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

int GetReestrCategoryID(int AReestrID, int APodReestrID)
{
    db::TDataSet& books = RefBookDataSet(QStringLiteral("SpReestrCDS"));
    const db::TField* id = books.FindField(QStringLiteral("ID"));
    const db::TField* category = books.FindField(QStringLiteral("SpReestrCategory_ID"));
    if (!id || !category)
        return 0;
    // Both calls share the book's current row, so the second starts from where the first one left
    // it. A missing row and an empty category both give 0.
    auto categoryOf = [&](int AID) {
        if (AID == 0)
            return 0;
        // A search is saved when the wanted row is already current. The Eof and IsEmpty tests come
        // first because there is otherwise no row to read an ID from.
        if (!books.Eof() && !books.IsEmpty() && id->AsInteger() == AID)
            return category->IsNull() ? 0 : category->AsInteger();
        if (!books.Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return 0;
        return category->IsNull() ? 0 : category->AsInteger();
    };
    TDataSetWalk walk(&books, true);
    books.First(); // the first row is tried before a search
    // The subregister's own category wins. If APodReestrID is 0, unknown or has no category, the
    // result is 0 and the register decides.
    const int r = categoryOf(APodReestrID);
    return r != 0 ? r : categoryOf(AReestrID);
}

Variant GetSprIDByField(db::TDataSet* ADataSet, const QString& AValue, const QString& AFieldName)
{
    // An empty text returns at once instead of matching a row whose field happens to be blank.
    if (!ADataSet || AValue.isEmpty())
        return Variant::Null();
    if (!ADataSet->Active())
        ADataSet->Open();
    ADataSet->DisableControls();
    Variant r = Variant::Null();
    try {
        // The match ignores case, and the row found stays current after the call.
        if (ADataSet->Locate(AFieldName, Variant(AValue), db::loCaseInsensitive))
            r = ADataSet->FieldByName(QStringLiteral("ID")).Value();
    } catch (...) {
        // Controls must be enabled again on the error path as well, or bound views would stay
        // frozen.
        ADataSet->EnableControls();
        throw;
    }
    ADataSet->EnableControls();
    return r;
}

// Reads the row of the key with the dataset's filter off meanwhile (put back on every path).
bool LocateUnfiltered(db::TDataSet* ADataSet, const QString& AKey, int AValue, const std::function<void()>& AOnRow)
{
    const QString filter = ADataSet->Filter();
    const bool filtered = ADataSet->Filtered();
    // The text is put back before the flag, so the filter is switched on only with its own
    // expression in place.
    auto restore = [&] {
        ADataSet->SetFilter(filter);
        ADataSet->SetFiltered(filtered);
    };
    bool found = false;
    try {
        if (filtered)
            ADataSet->SetFiltered(false);
        found = ADataSet->Locate(AKey, Variant(int32_t(AValue)));
        // The callback has to run before the filter returns: once it is back, a row it hides can
        // no longer be current, so values must be copied out here.
        if (found && AOnRow)
            AOnRow();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return found;
}

// The value of a field of the row with the key; false when there is no such row.
bool BookRowValue(db::TDataSet* ADataSet, int AID, const char* AField, Variant& AValue)
{
    // The reset makes a missing row give an empty value. A row that exists but lacks the field
    // also gives an empty value, though the function returns true.
    AValue = Variant();
    return LocateUnfiltered(ADataSet, QStringLiteral("ID"), AID, [&] {
        if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
            AValue = f->Value();
    });
}

// An empty text may mean no row or an empty field; AFound, which may be null, tells them apart.
QString BookRowText(db::TDataSet* ADataSet, int AID, const char* AField, bool* AFound)
{
    Variant v;
    const bool found = BookRowValue(ADataSet, AID, AField, v);
    if (AFound)
        *AFound = found;
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

// The same for numbers: 0 stands for no row, an empty field or a stored 0, and AFound singles out
// the first case.
int BookRowInt(db::TDataSet* ADataSet, int AID, const char* AField, bool* AFound)
{
    Variant v;
    const bool found = BookRowValue(ADataSet, AID, AField, v);
    if (AFound)
        *AFound = found;
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

} // namespace ormel::client::services
