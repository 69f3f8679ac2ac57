/*
 * Each function answers one question about a record by one of three routes: a row of a shared
 * reference book, SQL text built here and run on the database, or a call to the application
 * server. Results come back as plain values, and an empty answer is turned into 0, false or an
 * empty string in the contract sums, the flag checks and the address texts. The reference books
 * are shared datasets, so a lookup may change their current row. The district autofill also
 * depends on a server setting cached with the services context, which is filled on first use.
 */
#include "client/services/data/RecordLookups.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "ui/Dialogs.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace ormel::client::services {

void GetAdrDefZonaID(db::TDataSet* AAddress, Variant& AZona)
{
    // The reset must come first: zoneOf does nothing once AZona holds a value, so a leftover from
    // the caller would be returned as the answer.
    AZona = Variant::Null();
    auto zoneOf = [&](const char* ABook, const char* AField) {
        if (!AZona.IsEmptyOrNull())
            return;
        const Variant id = FieldVal(AAddress, QString::fromLatin1(AField));
        if (!id.IsEmptyOrNull())
            AZona = GetSprFieldValue(&RefBookDataSet(QString::fromLatin1(ABook)), id, QStringLiteral("SpZona_ID"));
    };
    // The order of these steps is the priority. If the settlement row has no zone and the town row
    // has zone 4, the result is 4 and neither DefZona_ID nor the area is read.
    zoneOf("SpNpCDS", "SpNP_ID");
    zoneOf("SpGorodCDS", "SpGorod_ID");
    if (AZona.IsEmptyOrNull() && HasField(AAddress, QStringLiteral("DefZona_ID")))
        AZona = FieldVal(AAddress, QStringLiteral("DefZona_ID"));
    zoneOf("SpAreaCDS", "SpArea_ID");
    // An Empty variant becomes Null here, so a caller has one "no zone" value to test for.
    if (AZona.IsEmptyOrNull())
        AZona = Variant::Null();
}

// Compares the row's WorkName without regard to case. An ID that the book lacks gives an empty
// name and so false.
bool IsOwnerTypeOwner(int AOwnerTypeID)
{
    return GetSprWorkName(&RefBookDataSet(QStringLiteral("SpOwnerTypeCDS")), Variant(int32_t(AOwnerTypeID))).toUpper()
        == QLatin1String("OWNER");
}

TDateTime GetMaxDocDateByNapr(db::TDataSet* ADocs, const QString& ANaprWorkName)
{
    // This date is returned both for a direction the book does not know and for a direction
    // without dated documents; a caller cannot tell the two apart.
    const TDateTime none = TDateTime::EncodeDate(1900, 1, 1);
    db::TDataSet& directions = RefBookDataSet(QStringLiteral("SpDocNaprCDS"));
    if (!directions.Locate(QStringLiteral("WorkName"), Variant(ANaprWorkName)))
        return none;
    const int napr = directions.FieldByName(QStringLiteral("ID")).AsInteger();
    TDateTime latest = none;
    // The flag lets the first dated document replace the starting value whatever its date: a
    // single document of 1899 gives 1899, not 1900.
    bool any = false;
    // The walk moves the current row of ADocs and ends past the last one, so a caller that needs
    // its place has to keep it.
    for (ADocs->First(); !ADocs->Eof(); ADocs->Next()) {
        if (FieldInt(ADocs, QStringLiteral("SpDocNapr_ID")) != napr)
            continue;
        const Variant d = FieldVal(ADocs, QStringLiteral("DDoc"));
        if (d.IsEmptyOrNull())
            continue;
        const TDateTime dd = d.AsDateTime();
        if (!any || dd.Value() > latest.Value()) {
            latest = dd;
            any = true;
        }
    }
    return latest;
}

void SetAuctionWinnerSum(db::TDataSet* AAuction, db::TDataSet* ABidders)
{
    Variant sum;
    bool winner = false;
    {
        // The inner block ends the walk over the bidders before the auction record is touched.
        TDataSetWalk walk(ABidders);
        // the last winner in the bidders' order, as the auction's import takes it
        for (ABidders->First(); !ABidders->Eof(); ABidders->Next())
            if (FieldStr(ABidders, QStringLiteral("IsWinner")) == QLatin1String("Y")) {
                winner = true;
                sum = FieldVal(ABidders, QStringLiteral("FinalSum"));
            }
    }
    db::TField& finalSum = AAuction->FieldByName(QStringLiteral("FinalSum"));
    // This is the case of no winner at all. A winner whose FinalSum is empty goes on to the
    // comparison below instead.
    if (!winner) {
        AAuction->Edit();
        finalSum.Clear();
        return;
    }
    const double now = finalSum.IsNull() ? 0 : finalSum.AsFloat();
    const double bid = sum.IsEmptyOrNull() ? 0 : sum.AsFloat();
    // The auction enters edit mode only for a real difference, so an equal sum does not mark the
    // record as changed. The null test is separate because null counts as 0 above: a null FinalSum
    // against a bid of 0 differs by 0, yet the 0 must still be written.
    if (std::fabs(now - bid) >= 0.00001 || finalSum.IsNull() != sum.IsEmptyOrNull()) {
        AAuction->Edit();
        finalSum.SetValue(sum);
    }
}

namespace {

// Trimmed text of one field of the queue kind's row; an unknown kind and an empty field both give
// an empty string.
QString CMCKindValue(int AKindID, const char* AField)
{
    const Variant v = GetSprFieldValue(
        &RefBookDataSet(QStringLiteral("SpCMCKindCDS")), Variant(int32_t(AKindID)), QString::fromLatin1(AField));
    return v.IsEmptyOrNull() ? QString() : v.AsString().trimmed();
}

// Runs the dbo function named AFunction for an object and a day; the answer is yes only for "Y",
// so an empty result is false.
bool ObjFlag(const char* AFunction, int AObjID, TDateTime ADate)
{
    // A zero date means that none was given. The server's clock is used instead, and floor drops
    // the time of day: 45000.75 becomes 45000.
    const TDateTime day = ADate.Value() == 0 ? TDateTime(std::floor(GetServerDate().Value())) : ADate;
    // The name goes into the text twice, as the function called and as the column's alias, so it
    // must be a plain identifier and not user input.
    const QString f = QString::fromLatin1(AFunction);
    return GetSQLStr(QStringLiteral("select dbo.%1(%2, %3) as %1").arg(f).arg(AObjID).arg(SQLDate(day))).trimmed()
        == QLatin1String("Y");
}

} // namespace

bool CMCKindUsesBarCode(int AKindID)
{
    // Three spellings count as set here, while the register number flag below accepts "Y" alone.
    const QString v = CMCKindValue(AKindID, "UseBarCode").toUpper();
    return v == QLatin1String("Y") || v == QLatin1String("TRUE") || v == QLatin1String("1");
}

bool CMCKindUsesNReestr(int AKindID)
{
    return CMCKindValue(AKindID, "UseNReestr").toUpper() == QLatin1String("Y");
}

bool IsObjEmergency(int AObjID, TDateTime ADate)
{
    return ObjFlag("IsEmergency", AObjID, ADate);
}

bool IsObjUninhabitable(int AObjID, TDateTime ADate)
{
    return ObjFlag("IsUninhabitable", AObjID, ADate);
}

bool IsObjSpecFond(int AObjID, TDateTime ADate)
{
    return ObjFlag("IsSpecFond", AObjID, ADate);
}

bool IsObjInZalog(int AObjID)
{
    // The server answers with a number, and only 1 means yes.
    return Services().AppServer().Call(QStringLiteral("IsObjInZalog"), int32_t(AObjID), int32_t(0)).AsInteger() == 1;
}

double GetArDogSum(int AArendaID)
{
    // The sum is taken for the date the database gives, not for the client's clock. An empty
    // result becomes 0, so "no sum" and "a sum of zero" look alike to the caller.
    const Variant v = GetSQLValue(QStringLiteral("select dbo.GetArDogS(%1, dbo.GetTekDate()) as DogS").arg(AArendaID));
    return v.IsEmptyOrNull() ? 0 : v.AsFloat();
}

double GetLArDogSum(int ALArendaID)
{
    // The last argument of the function is a "no" whose literal depends on the database: False for
    // PostgreSQL, 0 otherwise.
    const QString no = Services().PostgreSQL ? QStringLiteral("False") : QStringLiteral("0");
    const Variant v
        = GetSQLValue(QStringLiteral("select dbo.LGetArDogSEx(%1, dbo.GetTekDate(),%2) as DogS").arg(ALArendaID).arg(no));
    return v.IsEmptyOrNull() ? 0 : v.AsFloat();
}

bool HasSeasonKoef(int AFormulaID)
{
    // One seasonal coefficient linked to the formula is enough; the ID itself is not used, only
    // whether there is one.
    return !GetSQLValue(QStringLiteral("Select Sp.ID From Formula_Koef K, SpKoef Sp Where K.Key_ID=%1 And K.SpKoef_ID=Sp.ID "
                                       "And Sp.IsSeasonK='Y'")
                            .arg(AFormulaID))
                .IsEmptyOrNull();
}

int GetLastArendaOfLArenda(int ALArendaID)
{
    // The newest lease is the one with the highest ID, not the latest date. The two texts differ
    // only in how each database limits the result to one row, and both must keep the descending
    // order.
    const QString sql = Services().PostgreSQL
        ? QStringLiteral("select       ID from Arenda where LArenda_ID = %1 order by ID desc Limit 1")
        : QStringLiteral("select top 1 ID from Arenda where LArenda_ID = %1 order by ID desc");
    const Variant v = GetSQLValue(sql.arg(ALArendaID));
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

int GetIncludedObjCount(int AObjID)
{
    // The condition is appended as text straight after "where", so GetIncludedObjWhere has to
    // return a complete condition.
    return GetSQLInt(QStringLiteral("select Count(*) as Cnt from Appart m where ") + GetIncludedObjWhere(AObjID));
}

bool HasActiveObjOnLand(int ALandID)
{
    // A missing start or end date is replaced by a far one, so an open-ended link still counts as
    // current. Both ends are included: a link that begins today already holds.
    return SQLHasRecords(
        QStringLiteral("select o.ID from ObjLand o inner join Appart a on a.ID = o.Key_ID where o.Land_ID = :Land "
                       "and a.SpState_ID in (2,21) and GetTekDate() between coalesce(o.BegDat, '19000101') and "
                       "coalesce(o.EndDat, '20790101')"),
        {{QStringLiteral("Land"), Variant(int32_t(ALandID))}});
}

bool IsDocsTemplateUsed(int ATemplateID)
{
    return SQLHasRecords(QStringLiteral("select ID from Docs where SpDocsTemplate_ID = :T limit 1"),
        {{QStringLiteral("T"), Variant(int32_t(ATemplateID))}});
}

bool IsDogObjectsEditable(int AArendaID)
{
    // The query looks for a counterexample: an object in state 2 or 21, among premises or plots,
    // for which the rights function does not return 1. A contract without objects, or with objects
    // in other states only, therefore counts as editable.
    return !SQLHasRecords(
        QStringLiteral("select m.ID from (select ID, SpBase_ID, SpReestr_ID, SpState_ID from Appart union all "
                       "select ID, SpBase_ID, SpReestr_ID, SpState_ID from Land) m inner join ArObj o on o.Obj_ID = m.ID "
                       "where m.SpState_ID in (2,21) and o.Key_ID = :Dog and "
                       "AdmUserCanMain(:User, m.SpBase_ID, m.SpReestr_ID, -1, m.SpState_ID, 3, '', '', -1) <> 1"),
        {{QStringLiteral("Dog"), Variant(int32_t(AArendaID))}, {QStringLiteral("User"), Variant(int32_t(Services().UserID))}});
}

bool GetAutoIskPlaintiff(int AUserID, int& ASubjID, QString& ASubjName)
{
    const QString mode = ReadConstValue(QStringLiteral("AutoAddIskPlaintiff"), QString(), true).trimmed();
    QString sql;
    // The inner select takes the user's claim with the highest ID and its main plaintiff. When the
    // user has no claim, or the claim has no main plaintiff, it yields null and coalesce falls
    // back to the constant.
    if (mode == QLatin1String("PREVIOUS"))
        sql = QStringLiteral("select ID, Name from UrFiz where ID = coalesce((select Subj_ID from IskPlaintiff where "
                             "coalesce(IsMain, 'N') ilike 'Y' and Isk_ID = (select ID from Isk where AdmUsers_ID = :User "
                             "order by ID desc limit 1) limit 1), cast(GetConst('VELKO_ID', '0') as int))");
    else if (mode == QLatin1String("VELKO_ID"))
        sql = QStringLiteral("select ID, Name from UrFiz where ID = cast(GetConst('VELKO_ID', '0') as int)");
    else
        return false;
    auto rows = CreateTempDataSet(sql, true);
    bool found = false;
    try {
        // Only the "PREVIOUS" text contains this parameter, so it is added only when the text asks
        // for it.
        if (sql.contains(QLatin1String(":User")))
            rows->Params().Add(QStringLiteral("User")).SetValue(Variant(int32_t(AUserID)));
        rows->Open();
        found = !rows->IsEmpty();
        // The output arguments are written only when a subject is found; otherwise the caller's
        // values stay as they were.
        if (found) {
            rows->First();
            ASubjID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
            ASubjName = rows->FieldByName(QStringLiteral("Name")).AsString();
        }
    } catch (...) {
        // The temporary dataset is released on this path too before the error travels on.
        FreeCDS(rows);
        throw;
    }
    FreeCDS(rows);
    return found;
}

int NewMassOperJournal(int AMassOperKind)
{
    try {
        const int id = Services()
                           .AppServer()
                           .Call(QStringLiteral("MassOperInsert"), int32_t(AMassOperKind), TDateTime::Today())
                           .AsInteger();
        // An ID of 0 counts as a failure, so a caller that gets a value back can use it as a
        // journal key.
        if (id == 0)
            throw EOrmelError(QStringLiteral("Сервер не вернул идентификатор записи журнала"));
        return id;
    } catch (const std::exception& e) {
        // The cause is kept after a heading that tells the user which step failed.
        throw EOrmelError(QStringLiteral("Ошибка заведения журнала массовых операций на сервере приложения!\r\n")
            + QString::fromUtf8(e.what()));
    }
}

void GetCardAdrStr(int ACardID, int AAdrTypeID, int AResultKind, QString& AText)
{
    // One server call for each card; for long lists GetCardAdrStrs reads in bulk.
    const Variant v = Services().AppServer().Call(
        QStringLiteral("GetCardAdrStr"), int32_t(ACardID), int32_t(AAdrTypeID), int32_t(AResultKind));
    AText = v.IsEmptyOrNull() ? QString() : v.AsString();
}

std::vector<QString> GetCardAdrStrs(const std::vector<int>& AIDs, int AAdrTypeID, int AResultKind)
{
    // a chunk's read stays well inside the server's statement time-out
    constexpr size_t kChunk = 5000;
    std::vector<QString> texts;
    texts.reserve(AIDs.size());
    // With 12000 cards the ranges are 0 to 4999, 5000 to 9999 and 10000 to 11999; std::min cuts
    // the last one short. An empty list makes no read.
    for (size_t from = 0; from < AIDs.size(); from += kChunk) {
        const size_t to = std::min(AIDs.size(), from + kChunk);
        const QString ids = JoinIntArray(std::vector<int>(AIDs.begin() + from, AIDs.begin() + to), QStringLiteral(","));
        // The IDs travel as one comma-separated string parameter, which the database splits into
        // rows. The pieces are text, hence the casts to Integer.
        auto rows = ReadRows(QStringLiteral("select Cast(x.ID As Integer) as ID, core.CardAdrStr(Cast(x.ID As Integer), "
                                            ":AdrType, :ResType) as Adr from unnest(string_to_array(:IDs, ',')) x(ID)"),
            {{QStringLiteral("AdrType"), Variant(int32_t(AAdrTypeID))},
                {QStringLiteral("ResType"), Variant(int32_t(AResultKind))}, {QStringLiteral("IDs"), Variant(ids)}});
        // The query promises no row order, so the texts are first collected by ID.
        QHash<int, QString> byID;
        byID.reserve(int(to - from));
        db::TField& id = rows->FieldByName(QStringLiteral("ID"));
        db::TField& adr = rows->FieldByName(QStringLiteral("Adr"));
        for (rows->First(); !rows->Eof(); rows->Next())
            byID.insert(id.AsInteger(), adr.AsString());
        // Walking the request instead of the rows keeps the result parallel to AIDs: a repeated ID
        // gets its text each time, and an ID without a row gets an empty string rather than
        // shifting the rest.
        for (size_t i = from; i < to; ++i)
            texts.push_back(byID.value(AIDs[i]));
    }
    return texts;
}

void CheckNeedReopenOwners(db::TDataSet* AOwners)
{
    // A missing or closed list returns before the server is asked, so the request stays pending
    // for a later call.
    if (!AOwners || !AOwners->Active())
        return;
    rpc::TAppServer& server = Services().AppServer();
    if (server.Get(QStringLiteral("NeedReopenOwners")).AsInteger() == 0)
        return;
    RefreshDataSet(AOwners, true, 0, false);
    // The request is cleared only after the refresh. If the refresh throws, the flag stays set and
    // the next call tries again.
    server.Set(QStringLiteral("NeedReopenOwners"), Variant(int32_t(0)));
}

// The message is shown here, so on true the caller only has to drop the choice.
bool RefuseDeniedChoice(db::TDataSet& AList, const Variant& AID)
{
    if (AID.IsEmptyOrNull() || !AList.Active() || !AList.FindField(QStringLiteral("ChoiceDenied")))
        return false;
    const Variant denied = AList.Lookup(QStringLiteral("ID"), AID, QStringLiteral("ChoiceDenied"));
    if (denied.IsEmptyOrNull() || denied.AsString().trimmed().toUpper() != QLatin1String("Y"))
        return false;
    const Variant name = AList.Lookup(QStringLiteral("ID"), AID, QStringLiteral("Name"));
    ShowInfo(QStringLiteral("Выбор значения \"") + (name.IsEmptyOrNull() ? QString() : name.AsString())
        + QStringLiteral("\" запрещен!"));
    return true;
}

void AutoFillRaiByStreet(db::TDataSet* AAddress, int AStreetID)
{
    TClientServices& svc = Services();
    // An empty string means "not read yet". The answer is stored trimmed and in upper case, which
    // the comparison with "Y" below relies on.
    if (AutoFillRaiOnChangeStreet().isEmpty()) {
        try {
            AutoFillRaiOnChangeStreet()
                = svc.AppServer().Call(QStringLiteral("GetAutoFillRaiOnChangeStreet")).AsString().trimmed().toUpper();
        } catch (const std::exception&) {
            return; // asked again next time
        }
    }
    if (AutoFillRaiOnChangeStreet() != QLatin1String("Y"))
        return;
    const int street = AStreetID != 0 ? AStreetID : FieldInt(AAddress, QStringLiteral("SpStreet_ID"));
    db::TDataSet& streets = RefBookDataSet(QStringLiteral("SpStreetCDS"));
    db::TDataSet& districts = RefBookDataSet(QStringLiteral("SpRaiCDS"));
    QString okato, oktmo;
    {
        // The codes are copied out inside this block, so nothing after it depends on the street
        // book's current row.
        TDataSetWalk walk(&streets);
        if (!streets.Locate(QStringLiteral("ID"), Variant(int32_t(street))))
            return;
        okato = FieldStr(&streets, QStringLiteral("OKATO")).trimmed();
        oktmo = FieldStr(&streets, QStringLiteral("OKTMO")).trimmed();
    }
    if (okato.isEmpty() && oktmo.isEmpty())
        return;
    // Returns whether a district with the code exists, not whether the address was changed. A user
    // who answers no still gets true, which stops a second question by the other code.
    auto offer = [&](const char* ACodeField, const QString& ACode, int ADefault) {
        int found = 0;
        QString name;
        {
            TDataSetWalk walk(&districts);
            if (!districts.Locate(QString::fromLatin1(ACodeField), Variant(ACode)))
                return false;
            found = FieldInt(&districts, QStringLiteral("ID"));
            name = FieldStr(&districts, QStringLiteral("Name"));
        }
        const int current = FieldInt(AAddress, QStringLiteral("SpRai_ID"));
        if (current == found)
            return true;
        // An empty district is filled without asking. With district 7 set and 9 found the user is
        // asked, and only answer 1 lets the write below happen.
        if (current != 0
            && AskButtons(QStringLiteral("Указанный район \"%1\" не соответствует выбранной улице!\r\n\r\nИзменить на \"%2\"?")
                              .arg(FieldStr(AAddress, QStringLiteral("Rai")), name),
                   ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, ADefault)
                != 1)
            return true;
        WriteField(AAddress, QStringLiteral("SpRai_ID"), Variant(int32_t(found)));
        return true;
    };
    // OKATO is tried only when the street has no OKTMO or no district carries it.
    if (!oktmo.isEmpty() && offer("OKTMO", oktmo, 1))
        return;
    if (!okato.isEmpty())
        offer("OKATO", okato, 2);
}

int GetDataSetReestrID(db::TDataSet* ADataSet, int ADefault)
{
    // This field rules out any guess from the structure, so the test must stay ahead of the
    // others.
    if (!ADataSet || ADataSet->FindField(QStringLiteral("SpPlatOperType_ID")))
        return ADefault;
    auto has = [&](const char* AName) { return ADataSet->FindField(QString::fromLatin1(AName)) != nullptr; };
    // These checks look only at which fields exist, so they also work for a dataset without rows.
    // The first match wins.
    if (has("SpIskState_ID"))
        return 30;
    // The building field alone is decisive only without SpReestr_ID; with both, the register is
    // read from the row below.
    if (has("SpKatBuild_ID") && !has("SpReestr_ID"))
        return 110;
    if (has("TransferType"))
        return 181;
    // Without a row there are no values to read, so the structure has to decide here.
    if (IsDataSetEmpty(ADataSet))
        return has("NachPerBegDat") ? 170 : ADefault;
    // The order is the priority: a row with SpArDogType_ID 12 and SpReestr_ID 3 gives 12.
    static const char* const kFields[] = {"MainSpLArDogType_ID", "SpLArDogType_ID", "MainSpArDogType_ID", "SpArDogType_ID",
        "SpReestr_ID", "JointSpReestr_ID", "SpUNPReestr_ID", "SpCMCKind_ID", "zkSpReestr_ID", "SpCardsType_ID"};
    for (const char* name : kFields) {
        const db::TField* f = ADataSet->FindField(QString::fromLatin1(name));
        if (!f || f->IsNull())
            continue;
        bool ok = false;
        // Going through text lets numeric and string fields be read alike. Zero or text that is
        // not a number does not end the search; the next field is tried.
        const int v = f->AsVariant().AsString().toInt(&ok);
        if (ok && v != 0)
            return v;
    }
    return ADefault;
}

QString& AutoFillRaiOnChangeStreet()
{
    // The tag type gives this string its own slot in the context. Callers get a reference and may
    // assign to it.
    return Services().Value<struct AutoFillRaiTag, QString>();
}

} // namespace ormel::client::services
