/*
 * Decides whether a row of an open dataset may be saved, changed or deleted: true lets the caller
 * go on, false refuses, in many cases after a message. The dated-row checks copy the current row's
 * dates and key first, then walk the same dataset and compare the other rows with that copy. Some
 * checks also write: the period check can close an earlier row, the uniqueness check can stamp the
 * row, and the subject check can post the row and have the open contract card move accruals. The
 * delete guards either search detail rows on the client or ask the application server.
 */
#include "client/services/checks/RowRules.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"
#include "db/DataSource.h"

namespace ormel::client::services {

namespace {

// The ID of the row the last duplicate test ended on, kept with the context.
struct TLastDuplicate {
    // Stays 0 until a uniqueness test has visited a row.
    int ID = 0;
};

// The fields the dated-row rules read, looked up once per walk.
struct TDatedFields {
    // These pointers follow the dataset's cursor, so each read gives the value of the row the walk
    // stands on. A field the dataset lacks is nullptr, and the readers below treat it like an
    // empty value.
    db::TField *Beg, *End, *Linked, *Stage, *Key, *Up, *Down;
    bool SubjTypeKey;
    TDatedFields(const db::TDataSet* ADataSet, const QString& AKeyField)
        : Beg(ADataSet->FindField(QStringLiteral("BegDat")))
        , End(ADataSet->FindField(QStringLiteral("EndDat")))
        , Linked(ADataSet->FindField(QStringLiteral("Linked")))
        , Stage(ADataSet->FindField(QStringLiteral("SpIskEtap_ID")))
        , Key(AKeyField.isEmpty() ? nullptr : ADataSet->FindField(AKeyField))
        , Up(ADataSet->FindField(QStringLiteral("Dolja_Up")))
        , Down(ADataSet->FindField(QStringLiteral("Dolja_Down")))
        , SubjTypeKey(AKeyField.compare(QStringLiteral("SpSubjType_ID"), Qt::CaseInsensitive) == 0)
    {
    }
    // The caller chooses what an empty date means, since an open begin and an open end need
    // opposite defaults and the two rules use different limits.
    static int64_t Day(const db::TField* AField, int64_t AEmpty)
    {
        return !AField || AField->IsNull() ? AEmpty : AField->AsDateTime().DayNumber();
    }
    int64_t BegOr(int64_t AEmpty) const { return Day(Beg, AEmpty); }
    int64_t EndOr(int64_t AEmpty) const { return Day(End, AEmpty); }
    bool IsLinked() const { return Linked && !Linked->IsNull() && Linked->AsInteger() != 0; }
    bool IsStage3() const { return Stage && !Stage->IsNull() && Stage->AsInteger() == 3; }
    bool EndEmpty() const { return !End || End->IsNull(); }
    // The key of the row; types 1 and 11 are one key when the field is the subject type.
    Variant RowKey() const
    {
        // Subject types 11 and 1 therefore compete for the same period and the same whole: a row
        // of type 11 overlaps a row of type 1 with common days.
        if (!Key)
            return Variant();
        Variant v = Key->Value();
        if (SubjTypeKey && !v.IsEmptyOrNull() && v.AsInteger() == 11)
            v = Variant(int32_t(1));
        return v;
    }
    // An empty numerator counts as 0 and an empty denominator as 1, so 1 over empty is a full
    // share and a row with neither adds nothing.
    double Share() const
    {
        const double up = !Up || Up->IsNull() ? 0.0 : Up->AsFloat();
        return up / (!Down || Down->IsNull() ? 1.0 : Down->AsFloat());
    }
};

// Two empty keys are equal and an empty key never equals a filled one, so rows without a key form
// a group of their own.
bool SameKey(const Variant& A, const Variant& B)
{
    if (A.IsEmptyOrNull() || B.IsEmptyOrNull())
        return A.IsEmptyOrNull() == B.IsEmptyOrNull();
    return A == B;
}

// Limits that stand for empty dates in the share sum only; the overlap check uses 0 and kOpenEnd
// instead.
const int64_t kDay1900 = TDateTime::EncodeDate(1900, 1, 1).DayNumber();
const int64_t kDay2079 = TDateTime::EncodeDate(2079, 1, 1).DayNumber();

} // namespace

// Returns true when the current row overlaps no other row of its key, despite the name. It works
// in up to three steps: find an earlier open-ended row that could be closed, test all the other
// rows, and only then write the end date. A refused row thus leaves the earlier one untouched.
bool CheckPeriodsOverlap(db::TDataSet* ADataSet, const QString& AKeyFieldName)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return true;
    const TDatedFields f(ADataSet, AKeyFieldName);
    // Rows at stage 3 are exempt both ways: as the current row here, and as the compared row in
    // the walks below.
    if (f.IsStage3() || FieldStr(ADataSet, QStringLiteral("MayCross")) == QStringLiteral("Y"))
        return true;
    // The permission to cross may also stand on the master record, where it covers all its detail
    // rows.
    if (db::TDataSource* ms = ADataSet->MasterSource();
        ms && ms->DataSet() && FieldStr(ms->DataSet(), QStringLiteral("MayCross")) == QStringLiteral("Y"))
        return true;
    if (CheckSettings().ShiftDown && CheckSettings().ShiftDown())
        return true;
    // Taken before the walk, because afterwards the same accessors read whichever row the cursor
    // is on.
    const int64_t B = f.BegOr(0);
    const int64_t E = f.EndOr(kOpenEnd);
    const Variant key = f.RowKey();
    const db::TRecordId row = ADataSet->CurrentRecordId();
    // False also when a key name was given but the dataset has no such field; then every row is
    // compared with every other, whatever its key.
    const bool withKey = f.Key != nullptr;
    TDataSetWalk walk(ADataSet);
    auto takesPart
        = [&] { return ADataSet->CurrentRecordId() != row && (!withKey || SameKey(f.RowKey(), key)) && !f.IsLinked(); };
    db::TRecordId prev = db::kNoRecord;
    // A row without a begin date has no day before it on which another row could be closed, so
    // correction needs B other than 0.
    if (CheckSettings().AutoCorrectCrossPeriods && B != 0) {
        try {
            for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
                if (!takesPart() || !f.EndEmpty() || f.IsStage3())
                    continue;
                // An empty begin reads as -1 and so counts as earlier. The strict comparison keeps
                // the closed row valid: beginning on B - 1 at the latest, it still lasts one day
                // after its end is set to B - 1.
                if (f.BegOr(-1) < B) {
                    prev = ADataSet->CurrentRecordId();
                    break;
                }
            }
        } catch (const std::exception&) {
            // A failed search only gives up the correction; the overlap test below still runs in
            // full.
            prev = db::kNoRecord;
        }
    }
    bool result = true;
    db::TBookmark prevMark;
    try {
        for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
            const db::TRecordId cur = ADataSet->CurrentRecordId();
            if (!takesPart())
                continue;
            // The row to be closed is excused from the test, since its open end would always
            // collide. Just one row is excused: a second open-ended row of the same key still
            // makes the check fail.
            if (cur == prev) {
                prevMark = ADataSet->GetBookmark();
                continue;
            }
            if (f.IsStage3())
                continue;
            const int64_t b = f.BegOr(0);
            const int64_t e = f.EndOr(kOpenEnd);
            // Both ends are inclusive, so a shared day is an overlap: days 1-10 and 10-20 collide,
            // days 1-10 and 11-20 do not.
            if (b <= E && e >= B) {
                result = false;
                break;
            }
        }
    } catch (const std::exception& ex) {
        ShowError(QStringLiteral(
                      "Произошла непредвиденная ошибка при проверке перекрытий периодов!\r\nОбратитесь к администратору!\r\n")
            + QString::fromUtf8(ex.what()));
        return false;
    }
    // With a new row beginning on day 45000, the earlier open row gets day 44999 as its end.
    if (result && prev != db::kNoRecord && prevMark.Assigned()) {
        try {
            ADataSet->GotoBookmark(prevMark);
            ADataSet->Edit();
            ADataSet->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(static_cast<double>(B - 1)));
            ADataSet->Post();
        } catch (const std::exception& ex) {
            // A failed Post would leave the earlier row in edit state, so the change is dropped
            // before the message appears.
            if (ADataSet->State() == db::dsEdit)
                ADataSet->Cancel();
            ShowError(
                QStringLiteral("Произошла непредвиденная ошибка при автоматической корректировке периода действия предыдущего "
                               "значения.\r\nОбратитесь к администратору!\r\n")
                + QString::fromUtf8(ex.what()));
            return false;
        }
    }
    return result;
}

// Adds up the shares of the rows that have the current row's key and touch its period, the current
// row included. Linked rows are left out. An error in reading refuses the row.
bool CheckSubjDoljaSum(db::TDataSet* ADataSet, const QString& AKeyFieldName)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return true;
    try {
        const TDatedFields f(ADataSet, AKeyFieldName);
        const int64_t B = f.BegOr(kDay1900);
        const int64_t E = f.EndOr(kDay2079);
        const Variant key = f.RowKey();
        TDataSetWalk walk(ADataSet);
        double sum = 0;
        for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
            if ((f.Key && !SameKey(f.RowKey(), key)) || f.IsLinked())
                continue;
            // The negated form of the inclusive overlap test: a row is skipped only if it begins
            // after E or ends before B.
            if (f.BegOr(kDay1900) > E || f.EndOr(kDay2079) < B)
                continue;
            sum += f.Share();
        }
        // The tolerance absorbs rounding in sums such as 1/3 + 1/3 + 1/3. A total below one passes
        // too; 1/2 + 2/3 is refused.
        return sum - 1 < 0.00001;
    } catch (const std::exception& ex) {
        ShowError(
            QStringLiteral("Произошла непредвиденная ошибка при проверке долей субъекта!\r\nОбратитесь к администратору!\r\n")
            + QString::fromUtf8(ex.what()));
        return false;
    }
}

// True means no overlap, as in CheckPeriodsOverlap. Keys are compared as plain numbers, and there
// are no linked, stage or crossing exemptions. ARow must be a valid index.
bool PeriodsOverlapInRows(const std::vector<TDatedRow>& ARows, size_t ARow)
{
    const TDatedRow& r = ARows[ARow];
    for (size_t i = 0; i < ARows.size(); ++i)
        if (i != ARow && ARows[i].Key == r.Key && ARows[i].Beg <= r.End && ARows[i].End >= r.Beg)
            return false;
    return true;
}

bool DoljaSumInRows(const std::vector<TDatedRow>& ARows, size_t ARow)
{
    const TDatedRow& r = ARows[ARow];
    double sum = 0;
    // The row itself is not skipped, so its own share counts. Down must not be zero; its default
    // is 1.
    for (const TDatedRow& o : ARows)
        if (o.Key == r.Key && o.Beg <= r.End && o.End >= r.Beg)
            sum += o.Up / o.Down;
    return sum - 1 < 0.00001;
}

// Compares the current row's value with the other rows' and stops at the first match. Two empty
// values count as duplicates, and an exception gives false just as a duplicate does.
bool CheckFieldValueUnique(db::TDataSet* ADataSet, const QString& AFieldName)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty() || EventsSwitchedOff(ADataSet))
        return true;
    bool found = false;
    try {
        const db::TRecordId row = ADataSet->CurrentRecordId();
        const Variant value = ADataSet->FieldByName(AFieldName).Value();
        {
            // The inner block ends the walk before LastAccess is written below.
            TDataSetWalk walk(ADataSet);
            for (ADataSet->First(); !ADataSet->Eof() && !found; ADataSet->Next()) {
                if (ADataSet->CurrentRecordId() != row && SameKey(ADataSet->FieldByName(AFieldName).Value(), value))
                    found = true;
                // Written for each visited row, not just for a match. The stored ID therefore
                // names a duplicate only after the check has returned false because it found one.
                if (HasServices())
                    Services().State<TLastDuplicate>().ID = FieldInt(ADataSet, QStringLiteral("ID"));
                if (found)
                    break;
            }
        }
        // Nothing is posted here, so after a duplicate the dataset is left in edit or insert state
        // with the new time in it.
        if (found && HasField(ADataSet, QStringLiteral("LastAccess"))) {
            if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
                ADataSet->Edit();
            ADataSet->FieldByName(QStringLiteral("LastAccess")).SetAsDateTime(TDateTime::Now());
        }
    } catch (const std::exception&) {
        return false;
    }
    return !found;
}

int LastDuplicateID()
{
    return HasServices() ? Services().State<TLastDuplicate>().ID : 0;
}

// A row of type 1 may lack a begin date only while the dataset has no row of type 10. Other types
// and rows with a date pass at once.
bool CheckTenantBegDat(db::TDataSet* AArSubj)
{
    if (!AArSubj || AArSubj->IsEmpty() || FieldInt(AArSubj, QStringLiteral("SpSubjType_ID")) != 1
        || !FieldVal(AArSubj, QStringLiteral("BegDat")).IsEmptyOrNull())
        return true;
    bool has10 = false;
    {
        TDataSetWalk walk(AArSubj);
        for (AArSubj->First(); !AArSubj->Eof() && !has10; AArSubj->Next())
            has10 = FieldInt(AArSubj, QStringLiteral("SpSubjType_ID")) == 10;
    }
    if (!has10)
        return true;
    ShowError(QStringLiteral("Дата начала действия арендатора/ссудополучателя  должна быть указана!"));
    return false;
}

// Refuses only type 10, and only when the constant is set to Y; its default N leaves the change
// open.
bool CheckTenantChangeAllowed(int ASubjTypeID)
{
    if (ASubjTypeID != 10
        || ReadConstValue(QStringLiteral("AssignmentRightsOnlyWizard"), QStringLiteral("N"), true) != QStringLiteral("Y"))
        return true;
    ShowError(QStringLiteral(
        "Для смены арендатора необходимо воспользоваться мастером переуступки права (кнопка \"Смена субъекта права\")!"));
    return false;
}

// Decides what happens to the accruals when a contract's subject changes or its row is deleted.
// AArSubj must not be null. The row may be posted on the way, even if the answer is false.
bool CheckDogSubjInNachPlat(int AOldSubj, int ANewSubj, db::TDataSet* AArSubj, bool ADeleting)
{
    const bool editing = AArSubj->State() == db::dsEdit || AArSubj->State() == db::dsInsert;
    struct TReEdit {
        db::TDataSet* DS;
        bool On;
        // Declared before the walks, so it runs after they have ended, on every return path, and
        // gives the caller back the edit state that Post ended. Exceptions are swallowed because
        // one leaving a destructor would end the program.
        ~TReEdit()
        {
            try {
                if (On && DS->State() == db::dsBrowse)
                    DS->Edit();
            } catch (...) {
            }
        }
    } reEdit {AArSubj, editing};
    db::TField& subjField = AArSubj->FieldByName(QStringLiteral("Subj_ID"));
    const Variant oldV = subjField.OldValue();
    // The old subject is the argument if given, else the field's value before the edit; 0 means
    // there was none.
    const int O = AOldSubj ? AOldSubj : (oldV.IsEmptyOrNull() ? 0 : oldV.AsInteger());
    const int contract = FieldInt(AArSubj, QStringLiteral("Arenda_ID"));
    const int rowSubj = FieldInt(AArSubj, QStringLiteral("Subj_ID"));
    const TDateTime rowEnd = FieldVal(AArSubj, QStringLiteral("EndDat")).IsEmptyOrNull()
        ? TDateTime()
        : FieldVal(AArSubj, QStringLiteral("EndDat")).AsDateTime();
    const bool testator = FieldStr(AArSubj, QStringLiteral("IsTestator")) == QStringLiteral("Y");
    if (editing)
        AArSubj->Post();
    // Still a tenant in another row: the accruals stay where they are.
    int heir = 0;
    {
        const db::TRecordId row = AArSubj->CurrentRecordId();
        TDataSetWalk walk(AArSubj);
        TDateTime heirBeg;
        for (AArSubj->First(); !AArSubj->Eof(); AArSubj->Next()) {
            if (AArSubj->CurrentRecordId() == row)
                continue;
            const int type = FieldInt(AArSubj, QStringLiteral("SpSubjType_ID"));
            if ((type == 1 || type == 10) && O != 0 && FieldInt(AArSubj, QStringLiteral("Subj_ID")) == O)
                return true;
            const Variant b = FieldVal(AArSubj, QStringLiteral("BegDat"));
            // Picks the type 1 row with the earliest begin after this row's end. If the row ends
            // on 10 March and others begin on 1 May and 11 March, the one from 11 March is the
            // heir.
            if (type == 1 && !b.IsEmptyOrNull() && b.AsDateTime() > rowEnd && (heir == 0 || b.AsDateTime() < heirBeg)) {
                heir = FieldInt(AArSubj, QStringLiteral("Subj_ID"));
                heirBeg = b.AsDateTime();
            }
        }
    }
    ILeaseCard* card = nullptr;
    // The first open card that holds this contract wins, ArCard before LArCard. Without one the
    // check passes, for a deletion too.
    for (ILeaseCard* c : {OpenCards().ArCard, OpenCards().LArCard})
        if (!card && c && c->CDS() && FieldInt(c->CDS(), QStringLiteral("ID")) == contract)
            card = c;
    if (!card)
        return true;
    db::TDataSet* accruals = card->CreateUNachPlatTab();
    std::unique_ptr<TOrmelClientDataSet> temp;
    if (!accruals || !accruals->Active()) {
        // The card's table is not open, so the rows are read from the database; temp owns them and
        // must outlive accruals.
        temp = ReadRows(QStringLiteral("select ID, Subj_ID from UNachPlat where Arenda_ID = :A"),
            {{QStringLiteral("A"), Variant(int32_t(contract))}});
        accruals = temp.get();
    }
    // Captures the pointer by value, so it has to be defined after accruals has its final value.
    auto hasSubj = [accruals](int ASubj) {
        TDataSetWalk walk(accruals);
        for (accruals->First(); !accruals->Eof(); accruals->Next())
            if (FieldInt(accruals, QStringLiteral("Subj_ID")) == ASubj)
                return true;
        return false;
    };
    if (ADeleting) {
        if (rowSubj == 0)
            return true;
        if (hasSubj(rowSubj)) {
            ShowError(QStringLiteral("Нельзя удалить субъекта, т.к. он фигурирует в таблице начислений/платежей!"));
            return false;
        }
        return true;
    }
    if (O == 0)
        return true;
    // The new subject is the argument or the row's own. If that is still the old one and the row
    // is marked as testator, the accruals go to the heir found above, or nowhere if there is none.
    int N = ANewSubj ? ANewSubj : rowSubj;
    if (N == O && testator)
        N = heir;
    if (N == 0 || N == O || !hasSubj(O))
        return true;
    const QString name
        = GetSQLStr(QStringLiteral("select FullName from UrFiz where ID = :N"), {{QStringLiteral("N"), Variant(int32_t(N))}});
    return card->ChangeSubj(O, N, 1, name);
}

// ---- delete guards ----

bool CheckCanDeleteRecord(const QString& ATableName, const QString& AFieldName, int AValue)
{
    // Only the answer 1 permits deletion, and a failed call refuses it. The document checks
    // further down do the opposite and pass when reading fails.
    try {
        return Services().AppServer().Call(QStringLiteral("CanDeleteRecord"), ATableName, AFieldName, int32_t(AValue)).AsInteger()
            == 1;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка проверки возможности удаления записи!\r\nОбратитесь к администратору системы!\r\n")
            + QString::fromUtf8(e.what()));
        return false;
    }
}

bool CheckSprCanDelete(const QString& ATableName, const QString& AFieldName, db::TDataSet* ADataSet)
{
    // If the server call itself fails, its warning comes first and the one below follows, as both
    // cases return false.
    const bool r = CheckCanDeleteRecord(ATableName, AFieldName, FieldInt(ADataSet, QStringLiteral("ID")));
    if (!r)
        ShowWarning(
            QStringLiteral("Невозможно удалить запись!!!\r\nДанный классификационный код используется в таблице ") + ATableName);
    return r;
}

namespace {

// A closed detail made a working copy of its source, opened for the document's object.
void OpenDetailFromSource(
    db::TDataSet* ADocs, db::TDataSet* ADetail, db::TDataSet* ASource, const QString& AParamName, bool AForceNest)
{
    // Each early return leaves the detail as it was, perhaps closed, so callers test Active()
    // afterwards.
    if (ADetail->Active() || !ASource)
        return;
    auto* target = dynamic_cast<TOrmelClientDataSet*>(ADetail);
    auto* source = dynamic_cast<db::TClientDataSet*>(ASource);
    if (!target || !source)
        return;
    const bool nest = AForceNest || source->Name().contains(QStringLiteral("BankrotMainCDS_"))
        || source->Name().contains(QStringLiteral("OwnersCDS_")) || source->Name().contains(QStringLiteral("OwnerKaznaCDS_"));
    if (CloneClientDataSet(0, source, target, true, nest))
        OpenDataSetWithParam(target, FieldVal(ADocs, QStringLiteral("Key_ID")), AParamName);
}

// Moves the cursor and leaves it on the match, so callers wrap it in their own walk where the
// position matters.
bool RowsHold(db::TDataSet* ADataSet, const QString& AField, int ADocID)
{
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next())
        if (FieldInt(ADataSet, AField) == ADocID)
            return true;
    return false;
}

} // namespace

bool CheckDocNotReferenced(
    db::TDataSet* ADocs, db::TDataSet* ADetail, db::TDataSet* ASource, const QString& ARefFieldName, const QString& AParamName)
{
    THourGlass hg;
    if (!ADocs || ADocs->IsEmpty() || !ADetail)
        return true;
    // a detail that cannot be read holds nothing found: the server refuses a document still used when it is saved
    bool found = false;
    try {
        OpenDetailFromSource(ADocs, ADetail, ASource, AParamName, false);
        if (!ADetail->Active() || ADetail->IsEmpty() || !HasField(ADetail, ARefFieldName))
            return true;
        const int doc = FieldInt(ADocs, QStringLiteral("ID"));
        TDataSetWalk walk(ADetail, true);
        found = RowsHold(ADetail, ARefFieldName, doc);
    } catch (const std::exception&) {
    }
    return !found;
}

bool CheckOwnerDocNotReferenced(db::TDataSet* ADocs, db::TDataSet* AOwners, db::TDataSet* ASource)
{
    if (!ADocs || ADocs->IsEmpty() || !AOwners)
        return true;
    try {
        // Nesting is forced because the document references are looked for in datasets nested in
        // the owner rows, not in the owner rows themselves.
        OpenDetailFromSource(ADocs, AOwners, ASource, QStringLiteral("Key_ID"), true);
        if (!AOwners->Active() || AOwners->IsEmpty())
            return true;
        db::TDataSet* in = nullptr;
        db::TDataSet* out = nullptr;
        FindClientDataSetByField(AOwners, in, QStringLiteral("OwnerDocIn"));
        FindClientDataSetByField(AOwners, out, QStringLiteral("OwnerDocOut"));
        for (db::TDataSet* d : {in, out})
            if (d)
                OpenDataSetIfClosed(d);
        const int doc = FieldInt(ADocs, QStringLiteral("ID"));
        TDataSetWalk walk(AOwners, true);
        // Both nested datasets are searched again for each owner, since they are expected to show
        // the rows of the current owner only. One that was not found is skipped.
        for (AOwners->First(); !AOwners->Eof(); AOwners->Next())
            for (db::TDataSet* d : {in, out})
                if (d && RowsHold(d, QStringLiteral("Docs_ID"), doc))
                    return false;
        return true;
    } catch (const std::exception&) {
        return true; // as the detail walk: what cannot be read holds nothing found
    }
}

// Any nonzero answer permits deletion. Unlike CheckCanDeleteRecord, this and the two guards below
// catch nothing, so a failed server call reaches the caller as an exception.
bool CheckCanDelPartsKoefDoc(db::TDataSet* ADocs)
{
    return Services()
               .AppServer()
               .Call(QStringLiteral("CanDelPartsKoefDoc"), int32_t(FieldInt(ADocs, QStringLiteral("Key_ID"))),
                   int32_t(FieldInt(ADocs, QStringLiteral("ID"))))
               .AsInteger()
        != 0;
}

bool CheckCanDelArObj(db::TDataSet* AArObj)
{
    return Services().AppServer().Call(QStringLiteral("CanDelArObj"), int32_t(FieldInt(AArObj, QStringLiteral("ID")))).AsInteger()
        != 0;
}

bool CheckCanDelLArObj(db::TDataSet* ALArObj)
{
    return Services()
               .AppServer()
               .Call(QStringLiteral("CanDelLArObj"), int32_t(FieldInt(ALArObj, QStringLiteral("ID"))))
               .AsInteger()
        != 0;
}

} // namespace ormel::client::services
