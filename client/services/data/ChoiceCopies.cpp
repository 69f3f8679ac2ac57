/*
 * Moves values between the shared choice record, grid selections and dataset rows, and finds the
 * history rows that cover today. The Set…FromChoice functions each pick a table pairing field
 * names with record members and pass it to one template, which puts the target row into edit and
 * leaves posting to the caller. FillChoiceFromActualRow works the other way: it searches a history
 * and loads the row it finds into SprChoice(). The searches move the cursor of the dataset they
 * are given, so functions that must leave the user's row in place remember its ID and go back to
 * it.
 */
#include "client/services/data/ChoiceCopies.h"

#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "shared/CommonUnit.h"
#include "ui/OrmelGrid.h"

#include <QItemSelectionModel>
#include <utility>

namespace ormel::client::services {

namespace {

using TCopy = std::pair<const char*, const Variant tSprCommonRecord::*>;
using TAdrCopy = std::pair<const char*, const Variant TAdrRec::*>;

// Writes the field when the dataset has it.
void Put(db::TDataSet* ADataSet, const char* AName, const Variant& AValue)
{
    // A field the dataset lacks is skipped, which lets one table serve cards with different sets
    // of fields.
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AName)))
        f->SetValue(AValue);
}

template <typename Copies> void PutAll(db::TDataSet* ADataSet, const Copies& ACopies, const auto& ARecord)
{
    // Fields are written in table order, so when one write throws, the entries after it are not
    // written.
    for (const auto& [name, member] : ACopies)
        Put(ADataSet, name, ARecord.*member);
}

// Kept apart from the tables below because its members belong to TAdrRec, the AdrRec part of the
// choice record, and not to tSprCommonRecord itself.
const TAdrCopy kAddress[] = {{"SpArea_ID", &TAdrRec::Area}, {"SpNp_ID", &TAdrRec::NP}, {"SpGorod_ID", &TAdrRec::Gorod},
    {"SpStreet_ID", &TAdrRec::Street}, {"Dom", &TAdrRec::Dom}, {"Litera", &TAdrRec::Litera}, {"Korpus", &TAdrRec::Korpus},
    {"Kv", &TAdrRec::Kv}, {"AdrOther", &TAdrRec::AdrOther}, {"SpRai_ID", &TAdrRec::Rai}, {"SpAdrType_ID", &TAdrRec::AdrType},
    {"PostIndex", &TAdrRec::PostIndex}};

using R = tSprCommonRecord;
// One member may feed several fields: R::Name goes into both Name and ObjName. Field and member
// names often differ, as with BalINN from INN and Location from Other, so check both sides of a
// pair when changing it.
const TCopy kObject[] = {{"S", &R::TotalS}, {"Name", &R::Name}, {"FullName", &R::FullName}, {"SpReestr_ID", &R::SpReestr_ID},
    {"SpState_ID", &R::State}, {"SpPodReestr_ID", &R::SpPodreestr_ID}, {"BalName", &R::BalName}, {"BalID", &R::BalID},
    {"BalINN", &R::INN}, {"Location", &R::Other}, {"ObjName", &R::Name}, {"OtherInfo", &R::Other1}, {"SpKvartal_ID", &R::Kvartal},
    {"KNum", &R::KNum}, {"KNum2", &R::KNum2}, {"KNum3", &R::KNum3}, {"Kadastr", &R::Kadastr}, {"BalCost", &R::BalCost},
    {"OstCost", &R::OstCost}, {"IsSMBusiness", &R::IsSMBusiness}, {"NReestr", &R::NReestr}};
const TCopy kLand[] = {{"Name", &R::Name}, {"FullName", &R::FullName}, {"SpState_ID", &R::State}, {"S", &R::TotalS},
    {"SpReestr_ID", &R::SpReestr_ID}, {"SpPodReestr_ID", &R::SpPodreestr_ID}, {"BalName", &R::BalName}, {"BalID", &R::BalID},
    {"SpKvartal_ID", &R::Kvartal}, {"KNum", &R::KNum}, {"KNum2", &R::KNum2}, {"KNum3", &R::KNum3}, {"Kadastr", &R::Kadastr},
    {"SpLNazn_ID", &R::LNazn}, {"SpLKNazn_ID", &R::LKNazn}};
const TCopy kReestr[]
    = {{"SpReestr_ID", &R::SpReestr_ID}, {"Name", &R::Name}, {"FullName", &R::FullName}, {"SpPodReestr_ID", &R::SpPodreestr_ID}};

// The summary then the address, into a row put into edit; errors end the copy quietly.
template <typename Copies> void CopyChoice(db::TDataSet* ADataSet, const Copies* ACopies)
{
    if (IsDataSetEmpty(ADataSet))
        return;
    // The row is not rolled back on an error: values written before it stay in the edit buffer,
    // and the row stays in edit.
    try {
        EditDataSet(ADataSet);
        // A null table means that only the address is wanted.
        if (ACopies)
            PutAll(ADataSet, *ACopies, SprChoice());
        PutAll(ADataSet, kAddress, SprChoice().AdrRec);
    } catch (const std::exception&) {
        // a field that does not take the value ends the copy
    }
}

bool TodayIn(db::TDataSet* ADataSet)
{
    // A missing field and a null value both become Null, so a dataset without EndDat is judged
    // like a row whose EndDat is empty.
    auto bound = [&](const char* AName) {
        db::TField* f = ADataSet->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->Value() : Variant::Null();
    };
    return DateInPeriod(Variant(TDateTime::Today()), bound("BegDat"), bound("EndDat"));
}

} // namespace

void SetAdrFieldsFromChoice(db::TDataSet* ADataSet)
{
    // With nullptr there is nothing to deduce the table type from, so one has to be named. The
    // type of kObject only satisfies the template; its entries are not read.
    CopyChoice<decltype(kObject)>(ADataSet, nullptr);
}

void SetObjFieldsFromChoice(db::TDataSet* ADataSet)
{
    CopyChoice(ADataSet, &kObject);
}

void SetLandFieldsFromChoice(db::TDataSet* ADataSet)
{
    CopyChoice(ADataSet, &kLand);
}

void SetReestrFieldsFromChoice(db::TDataSet* ADataSet)
{
    CopyChoice(ADataSet, &kReestr);
}

void CopyAddressFields(db::TDataSet* ASource, db::TDataSet* ATarget)
{
    // An inactive source leaves the target untouched, while an active source without rows goes on
    // and clears the target's address below.
    if (IsDataSetEmpty(ATarget) || !ASource || !ASource->Active())
        return;
    try {
        EditDataSet(ATarget);
        for (const char* name : {"SpGorod_ID", "SpStreet_ID", "SpAdrType_ID", "SpArea_ID", "SpNp_ID", "SpRai_ID", "PostIndex",
                 "Dom", "Litera", "Korpus", "Kv", "AdrOther"}) {
            db::TField* from = ASource->FindField(QString::fromLatin1(name));
            // A field is copied only when both datasets have it. An empty source has no current
            // value to read, so Null is written in its place.
            if (from && ATarget->FindField(from->FieldName()))
                Put(ATarget, name, ASource->IsEmpty() ? Variant::Null() : from->Value());
        }
    } catch (const std::exception&) {
    }
}

int GridColumnIndexByField(ui::TOrmelGridDBTableView* AView, const QString& AFieldName)
{
    return AView ? ui::FindColumnIndexByFieldName(*AView, AFieldName) : -1;
}

TSpRecArray& SprChoiceRecords()
{
    // One list for the whole program, created on the first call. Callers get a reference, so what
    // a chooser puts in stays until the list is changed again.
    static TSpRecArray r;
    return r;
}

void GetSelectedSprRecords(TSpRecArray& ARecords, db::TDataSet* ADataSet, ui::TOrmelGridDBTableView* AView)
{
    // Cleared before the check, so an empty dataset gives an empty list and not the records of an
    // earlier call.
    ARecords.clear();
    if (IsDataSetEmpty(ADataSet))
        return;
    QModelIndexList rows;
    if (AView && AView->selectionModel())
        rows = AView->selectionModel()->selectedRows();
    // Without a view, or with nothing selected in it, the dataset's current row is the selection.
    // Past this block AView cannot be null, because the rows came from it.
    if (rows.isEmpty()) {
        ARecords.emplace_back();
        FillSprCommonRecord(ADataSet, ARecords.back());
        return;
    }
    const int idColumn = GridColumnIndexByField(AView, QStringLiteral("ID"));
    const bool paged = AView->GridMode;
    // A view in grid mode needs the paged search by ID; otherwise the ID is looked up in the
    // dataset directly.
    auto go = [&](int AID) {
        return paged ? LocateByIDPaged(ADataSet, AID, -1) : FindRecordByID(ADataSet, AID, QStringLiteral("ID"), false);
    };
    db::TField* idField = ADataSet->FindField(QStringLiteral("ID"));
    // The row to return to. It is read before the loop, because every successful lookup below
    // moves the cursor.
    const int current = idField && !idField->IsNull() ? idField->AsInteger() : 0;
    THourGlass hourGlass;
    // Keeps bound controls from following the cursor through each selected row. Both ways out of
    // the loop have to enable them again.
    ADataSet->DisableControls();
    try {
        for (const QModelIndex& index : rows) {
            // The record is added before the row is looked up, so ARecords stays in step with the
            // selection. With three rows selected and the second not found, the list still has
            // three records and the second is empty.
            ARecords.emplace_back();
            const int sourceRow = AView->DataController().SourceRow(index);
            if (idColumn < 0 || sourceRow < 0)
                continue;
            // The ID comes from the grid's model and not from the dataset, whose cursor is still
            // on some other row at this point.
            const Variant v = AView->Model().Value(sourceRow, idColumn);
            const int id = v.IsEmptyOrNull() ? 0 : v.AsInteger();
            if (id != 0 && go(id))
                FillSprCommonRecord(ADataSet, ARecords.back());
        }
    } catch (...) {
        go(current);
        ADataSet->EnableControls();
        throw;
    }
    go(current);
    ADataSet->EnableControls();
}

bool LocateActualRow(db::TDataSet* ADataSet, const QString& AKeyField, const Variant& AKeyValue)
{
    if (IsDataSetEmpty(ADataSet) || !ADataSet->FindField(QStringLiteral("BegDat"))
        || !ADataSet->FindField(QStringLiteral("EndDat")))
        return false;
    // Without a key field every row is a candidate and only the dates decide.
    db::TField* key = AKeyField.isEmpty() ? nullptr : ADataSet->FindField(AKeyField);
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
        if (key && key->Value() != AKeyValue)
            continue;
        // Returning here leaves the cursor on the row found, which FillChoiceFromActualRow relies
        // on. After a failed search the cursor is at the end.
        if (TodayIn(ADataSet))
            return true;
    }
    return false;
}

bool FillChoiceFromActualRow(db::TDataSet* ADataSet, const QString& AKeyField, const Variant& AKeyValue)
{
    tSprCommonRecord& choice = SprChoice();
    // Cleared first and set again only after the record is complete, so a search that finds
    // nothing cannot leave an earlier choice looking valid.
    choice.Choose = false;
    if (!ADataSet || !ADataSet->Active())
        return false;
    db::TField* idField = ADataSet->FindField(QStringLiteral("ID"));
    // Stays empty when there is no ID field or no row, and then the cursor is not moved back at
    // the end.
    const Variant current = idField && !ADataSet->IsEmpty() ? idField->Value() : Variant();
    const QString filter = ADataSet->Filter();
    const bool filtered = ADataSet->Filtered();
    bool found = false;
    ADataSet->DisableControls();
    try {
        if (LocateActualRow(ADataSet, AKeyField, AKeyValue)) {
            // Set before the record is filled, so an exception during the fill still returns true,
            // with Choose left false.
            found = true;
            FillSprCommonRecord(ADataSet, choice);
            // Has to follow FillSprCommonRecord, since it replaces the ID in the record with the
            // owner's. A null owner gives 0.
            if (db::TField* owner = ADataSet->FindField(QStringLiteral("SpOwner_ID")))
                choice.ID = owner->IsNull() ? 0 : owner->AsInteger();
            if (db::TField* zona = ADataSet->FindField(QStringLiteral("SpZona_ID")))
                choice.Other = zona->Value();
            choice.Choose = true;
        }
    } catch (const std::exception&) {
        // what was found stands
    }
    // Has its own try so that a failure to restore the filter or the row cannot skip
    // EnableControls below.
    try {
        ADataSet->SetFilter(filter);
        ADataSet->SetFiltered(filtered);
        if (!current.IsEmptyOrNull())
            ADataSet->Locate(QStringLiteral("ID"), current);
    } catch (const std::exception&) {
    }
    ADataSet->EnableControls();
    return found;
}

bool GetCurrentNaznVal(int ANaznID, Variant& AVal, TDateTime& ABegDat, TDateTime& AEndDat)
{
    if (ANaznID == 0)
        return false;
    if (GetCurrentKoefVal(&RefBookDataSet(QStringLiteral("SpNaznCDS")), &RefBookDataSet(QStringLiteral("_SpNaznKCDS")), ANaznID,
            AVal, ABegDat, AEndDat))
        return true;
    // the book's history holds the rows of the entry it was opened on: today's value from the server
    try {
        // Open bounds are replaced by 1900-01-01 and 2079-01-01, so a row without dates passes.
        // Should several periods cover today, the descending order puts the latest start first,
        // and only the first row is read.
        auto history = CreateTempDataSet(
            QStringLiteral(
                "select Val, BegDat, EndDat from SpNaznK where Sp_ID = :ID and coalesce(BegDat, '19000101') <= GetTekDate()"
                " and coalesce(EndDat, '20790101') >= GetTekDate() order by BegDat desc"),
            true);
        history->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ID")).SetValue(Variant(int32_t(ANaznID)));
        history->Open();
        if (history->IsEmpty())
            return false;
        AVal = history->FieldByName(QStringLiteral("Val")).Value();
        const db::TField& b = history->FieldByName(QStringLiteral("BegDat"));
        const db::TField& e = history->FieldByName(QStringLiteral("EndDat"));
        // An open bound is handed back as a default TDateTime.
        ABegDat = b.IsNull() ? TDateTime() : b.AsDateTime();
        AEndDat = e.IsNull() ? TDateTime() : e.AsDateTime();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool GetCurrentKoefVal(
    db::TDataSet* AMaster, db::TDataSet* AHistory, int AID, Variant& AVal, TDateTime& ABegDat, TDateTime& AEndDat)
{
    try {
        if (!AMaster->Active())
            AMaster->Open();
        if (!AHistory->Active())
            AHistory->Open();
        // The result is not tested: the rows are checked against AID one by one below.
        AMaster->Locate(QStringLiteral("ID"), Variant(int32_t(AID)));
        // Whole day numbers are compared, so the time of day plays no part: a row whose EndDat is
        // today is valid until the day ends.
        const int64_t today = TDateTime::Today().DayNumber();
        // a history read for another entry holds none of this one's rows: its values are not this entry's
        const db::TField* entry = AHistory->FindField(QStringLiteral("Sp_ID"));
        for (AHistory->First(); !AHistory->Eof(); AHistory->Next()) {
            // A history without Sp_ID, or a row where it is null, cannot be told apart by entry
            // and is accepted.
            if (entry && !entry->IsNull() && entry->AsInteger() != AID)
                continue;
            db::TField& beg = AHistory->FieldByName(QStringLiteral("BegDat"));
            db::TField& end = AHistory->FieldByName(QStringLiteral("EndDat"));
            // Null bounds become 0 and 2000000000. A row with no BegDat and an EndDat of today
            // gives 0 <= today <= today and matches.
            const int64_t b = beg.IsNull() ? 0 : beg.AsDateTime().DayNumber();
            const int64_t e = end.IsNull() ? 2000000000 : end.AsDateTime().DayNumber();
            if (today >= b && today <= e) {
                AVal = AHistory->FieldByName(QStringLiteral("Val")).Value();
                ABegDat = beg.IsNull() ? TDateTime() : beg.AsDateTime();
                AEndDat = end.IsNull() ? TDateTime() : end.AsDateTime();
                return true;
            }
        }
    } catch (const std::exception&) {
    }
    return false;
}

bool SetSFromKoef(db::TDataSet* ADataSet, db::TDataSet* AKoef)
{
    if (IsDataSetEmpty(ADataSet) || IsDataSetEmpty(AKoef) || !ADataSet->FindField(QStringLiteral("S")))
        return false;
    db::TField* kind = AKoef->FindField(QStringLiteral("SpKoef_ID"));
    // Only a coefficient row of kind 1 that is valid today may supply S; otherwise the target is
    // not even put into edit.
    if (!kind || kind->IsNull() || kind->AsInteger() != 1 || !TodayIn(AKoef))
        return false;
    EditDataSet(ADataSet);
    ADataSet->FieldByName(QStringLiteral("S")).SetValue(AKoef->FieldByName(QStringLiteral("Val")).Value());
    return true;
}

} // namespace ormel::client::services
