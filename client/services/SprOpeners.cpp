/*
 * Opens reference-book windows, carries the chosen record back to the calling editor, and looks up
 * single values in the books. A choice travels through one shared record, Services().SprChoice:
 * ShowSpr clears its flag, opens the window, then reads the flag and lets SetLookupComboSprChoice
 * write the ID into the editor's field. FillSprCommonRecord loads such a record from a dataset's
 * current row, guided by two tables that pair members with field names. The lookup helpers move
 * the current row of the book they search.
 */
#include "client/services/SprOpeners.h"

#include "client/foundation/DSUnit.h"
#include "client/services/DataSetOpen.h"
#include "client/services/Services.h"
#include "client/services/WindowOpeners.h"
#include "ui/OrmelEditors.h"

#include <QWidget>
#include <vector>

namespace ormel::client::services {

namespace {

// The plain members and the fields they are read from, the first the dataset has.
struct TMemberRow {
    // A pointer to member lets one loop clear or fill all the listed members; a new plain Variant
    // member needs only a row in the table.
    Variant tSprCommonRecord::*Member;
    std::vector<const char*> Fields; // owned: a list kept in a static table must outlive its braces
};

const std::vector<TMemberRow>& MemberRows()
{
    using R = tSprCommonRecord;
    // Order within a field list is priority. A row with an empty list, such as Other2, is cleared
    // but never filled.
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

struct TAdrRow {
    Variant TAdrRec::*Member;
    const char* Field;
};
constexpr TAdrRow kAdrRows[] = {{&TAdrRec::AdrType, "SpAdrType_ID"}, {&TAdrRec::Area, "SpArea_ID"}, {&TAdrRec::NP, "SpNp_ID"},
    {&TAdrRec::Gorod, "SpGorod_ID"}, {&TAdrRec::PostIndex, "PostIndex"}, {&TAdrRec::Rai, "SpRai_ID"},
    {&TAdrRec::Street, "SpStreet_ID"}, {&TAdrRec::Dom, "Dom"}, {&TAdrRec::Litera, "Litera"}, {&TAdrRec::Korpus, "Korpus"},
    {&TAdrRec::Kv, "Kv"}, {&TAdrRec::AdrOther, "AdrOther"}};

// A field the dataset lacks reads as null, so datasets with only part of the address columns can
// be used.
Variant FieldValue(db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f ? f->Value() : Variant::Null();
}

bool BoundToData(ui::TOrmelDBLookupComboBox* AEditor)
{
    return AEditor && AEditor->DataSource() && AEditor->DataSource()->DataSet();
}

// Goes through text, so numeric and string variants both work: " 12 " gives 12, while null, "abc"
// and "12.5" give 0. Callers that must tell an empty value from key 0 have to test for it first.
int IDOf(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return 0;
    bool ok = false;
    const int id = AValue.AsString().trimmed().toInt(&ok);
    return ok ? id : 0;
}

// The reference book of the bases loses the filter a book window set on it.
void ClearBaseFilter()
{
    TClientServices& svc = Services();
    // The installed lookup is asked first; the client's own books, keyed by upper-case name, serve
    // when it is absent or finds nothing.
    db::TDataSet* base = svc.RefBooks ? svc.RefBooks(QStringLiteral("SpBaseCDS")) : nullptr;
    if (!base) {
        auto it = svc.OwnRefBooks.find(QStringLiteral("SPBASECDS"));
        base = it != svc.OwnRefBooks.end() ? it->second.get() : nullptr;
    }
    if (base) {
        base->SetFiltered(false);
        base->SetFilter(QString());
    }
}

} // namespace

tSprCommonRecord& SprChoice()
{
    return Services().SprChoice;
}

void ClearSprCommonRecord(tSprCommonRecord& ARecord)
{
    ARecord.Choose = false;
    ARecord.ID = 0;
    for (const TMemberRow& r : MemberRows())
        ARecord.*r.Member = Variant::Null();
    // Resets the whole address first, then sets the listed members to an explicit null.
    ARecord.AdrRec = TAdrRec {};
    for (const TAdrRow& r : kAdrRows)
        ARecord.AdrRec.*r.Member = Variant::Null();
    // These four are not in the address table, so they are nulled by hand and FillSprCommonRecord
    // leaves them null.
    ARecord.AdrRec.RegionID = ARecord.AdrRec.RaionID = ARecord.AdrRec.SelsovetID = ARecord.AdrRec.PlanStructID = Variant::Null();
}

void FillSprCommonRecord(db::TDataSet* ADataSet, tSprCommonRecord& ARecord)
{
    // Clearing comes before the checks, so a missing, closed or empty dataset yields a blank
    // record with Choose false and not the previous choice.
    ClearSprCommonRecord(ARecord);
    if (!ADataSet || !ADataSet->Active() || IsDataSetEmpty(ADataSet))
        return;
    ARecord.Choose = true;
    try {
        const db::TField* id = ADataSet->FindField(QStringLiteral("ID"));
        ARecord.ID = id && !id->IsNull() ? id->AsInteger() : 0;
        for (const TMemberRow& r : MemberRows())
            for (const char* name : r.Fields)
                if (ADataSet->FindField(QString::fromLatin1(name))) {
                    ARecord.*r.Member = FieldValue(*ADataSet, name);
                    break;
                }
        auto blank = [](const Variant& v) { return v.IsEmptyOrNull() || v.AsString().isEmpty(); };
        // Each name stands in for the other when blank, so both are blank only if the row has
        // neither.
        if (blank(ARecord.FullName))
            ARecord.FullName = ARecord.Name;
        if (blank(ARecord.Name))
            ARecord.Name = ARecord.FullName;
        for (const TAdrRow& r : kAdrRows)
            ARecord.AdrRec.*r.Member = FieldValue(*ADataSet, r.Field);
    } catch (const std::exception&) {
    }
}

void ShowSprCallError(const QString& ACaption, const QString& AMessage)
{
    ShowError(QStringLiteral("Ошибка вызова справочника: ") + ACaption + QStringLiteral("\r\n") + AMessage
        + QStringLiteral("\r\n") + QStringLiteral("Обратитесь к администратору!"));
}

// Needs an editor bound to a dataset. An empty value gives 0, and -1 means unbound or unreadable.
int GetLookupComboID(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!BoundToData(AEditor))
        return -1;
    try {
        return IDOf(AEditor->EditValue());
    } catch (const std::exception&) {
        return -1;
    }
}

// Unlike GetLookupComboID, works on an unbound editor and gives -1 for an empty value, which keeps
// "nothing selected" apart from key 0.
int GetLookupComboValueID(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!AEditor)
        return -1;
    try {
        const Variant v = AEditor->EditValue();
        if (v.IsEmptyOrNull() || v.AsString().isEmpty())
            return -1;
        return IDOf(v);
    } catch (const std::exception&) {
        return -1;
    }
}

void SetLookupComboSprChoice(QWidget* AOwner, ui::TOrmelDBLookupComboBox* AEditor)
{
    const tSprCommonRecord& choice = SprChoice();
    // The owner is only tested for presence; without a choice or a bound editor the data stays
    // untouched.
    if (!choice.Choose || !AOwner || !BoundToData(AEditor))
        return;
    AEditor->setFocus();
    db::TDataSet* ds = AEditor->DataSource()->DataSet();
    // A row already being edited or inserted keeps its state, so an unsaved new record goes on as
    // an insert.
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert)
        ds->Edit();
    ds->FieldByName(AEditor->DataField()).SetAsInteger(choice.ID);
    // the next control of the form takes the focus
    if (QWidget* next = AEditor->nextInFocusChain(); next && next != AEditor)
        next->setFocus(Qt::TabFocusReason);
}

bool ShowSpr(db::TDataSet* ASpCDS, const QString& ASpTable, const QString& ACaption, bool AChoose, QWidget* AOwner,
    ui::TOrmelDBLookupComboBox* AEditor, int ALevel, int AMasterID, int ANp)
{
    tSprCommonRecord& choice = SprChoice();
    // The flag is cleared before the window opens, so closing it without choosing cannot pass off
    // an earlier choice as new.
    choice.Choose = false;
    try {
        const int initID = GetLookupComboValueID(AEditor);
        const bool bank = ASpTable.trimmed().toUpper() == QLatin1String("SPBANK");
        // The two windows take different argument lists: the bank book gets four values, while the
        // general one also gets level, master ID, ANp and a fixed -1. Order matters, as the values
        // are passed by position.
        const VariantArray args = bank
            ? VariantArray {Variant(ASpTable), Variant(ACaption), Variant(int32_t(initID)), Variant(AChoose)}
            : VariantArray {Variant(ASpTable), Variant(ACaption), Variant(int32_t(initID)), Variant(AChoose),
                Variant(int32_t(ALevel)), Variant(int32_t(AMasterID)), Variant(int32_t(ANp)), Variant(int32_t(-1))};
        try {
            OpenServiceWindow(bank ? QStringLiteral("TSprBankFrm") : QStringLiteral("TSprFrm"), args, {ASpCDS});
        } catch (...) {
            // The filter must go on failure too, or the book of bases would stay narrowed for its
            // other users; the error then goes on to the message below.
            ClearBaseFilter();
            throw;
        }
        ClearBaseFilter();
        if (AChoose)
            SetLookupComboSprChoice(AOwner, AEditor);
    } catch (const std::exception& e) {
        ShowSprCallError(ACaption, QString::fromUtf8(e.what()));
        return false;
    }
    // Read through the reference taken at the start, so it shows what was put in the shared record
    // while the window was open.
    return choice.Choose;
}

Variant GetSprFieldValue(db::TDataSet* ADataSet, const Variant& AID, const QString& AFieldName)
{
    if (!ADataSet)
        return Variant::Null();
    try {
        const int id = IDOf(AID);
        // Key 0, which is also what an empty or non-numeric key becomes, is refused except in
        // these two books.
        const bool zeroIsRow = ADataSet->Name() == QLatin1String("SpGorodCDS") || ADataSet->Name() == QLatin1String("SpStateCDS");
        if (id == 0 && !zeroIsRow)
            return Variant::Null();
        if (!ADataSet->Active())
            ADataSet->Open();
        // The field object follows the current row, so it can be fetched before the search and
        // read after it.
        const db::TField* f = ADataSet->FindField(AFieldName);
        if (!f || IsDataSetEmpty(ADataSet))
            return Variant::Null();
        // the row becomes current; key 0 is a real row of the two books only
        const bool found = id == 0 ? ADataSet->Locate(QStringLiteral("ID"), Variant(int32_t(0)))
                                   : FindRecordByID(ADataSet, id, QStringLiteral("ID"), false);
        if (!found)
            return Variant::Null();
        return f->Value();
    } catch (const std::exception&) {
        return Variant::Null();
    }
}

QString GetSprName(db::TDataSet* ADataSet, const Variant& AID)
{
    // Without this test an empty key would turn into 0 and return the name of row 0 in the two
    // books that have one.
    if (AID.IsEmptyOrNull() || AID.AsString().isEmpty())
        return {};
    const Variant v = GetSprFieldValue(ADataSet, AID, QStringLiteral("Name"));
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

// A book without a WorkName field gives an empty string, since the field is looked for before the
// row.
QString GetSprWorkName(db::TDataSet* ADataSet, const Variant& AID)
{
    const Variant v = GetSprFieldValue(ADataSet, AID, QStringLiteral("WorkName"));
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

// Finds the key by another field, ignoring case, and leaves the found row current. Unlike
// GetSprFieldValue, it lets errors reach the caller.
Variant GetSprIDByField(db::TDataSet* ADataSet, const QString& AValue, const QString& AFieldName)
{
    if (!ADataSet || AValue.isEmpty())
        return Variant::Null();
    if (!ADataSet->Active())
        ADataSet->Open();
    // Bound controls would otherwise follow the search. Each disable needs its enable, hence the
    // call on both the error path and the normal one; opening comes earlier, so its failure has
    // nothing to undo.
    ADataSet->DisableControls();
    Variant r = Variant::Null();
    try {
        if (ADataSet->Locate(AFieldName, Variant(AValue), db::loCaseInsensitive))
            r = ADataSet->FieldByName(QStringLiteral("ID")).Value();
    } catch (...) {
        ADataSet->EnableControls();
        throw;
    }
    ADataSet->EnableControls();
    return r;
}

bool ConfirmSystemRecordChange(db::TDataSet* ADataSet)
{
    // Nothing is asked while controls are disabled, so code working through the rows is not
    // stopped by a question.
    if (!ADataSet || IsDataSetEmpty(ADataSet) || ADataSet->ControlsDisabled())
        return true;
    const db::TField* f = ADataSet->FindField(QStringLiteral("CanModify"));
    if (!f || f->AsString().toUpper() != QLatin1String("N"))
        return true;
    // Only the first button lets the change go on; any other answer counts as a refusal.
    return AskButtons(QStringLiteral("Изменения записи могут привести к неверному функционированию системы!"), 2,
               {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
        == 1;
}

} // namespace ormel::client::services
