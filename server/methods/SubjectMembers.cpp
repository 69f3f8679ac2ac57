// The members about subjects and documents: a subject's names, the searches for another subject
// with the same taxpayer number, registration number or name, the check before the archive, a
// document's number and date, the document source of the outside document system, and the
// registration of a lease in the outside document exchange.
#include "server/methods/SubjectMembers.h"
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerTempQuery.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/DataServices.h"
#include "server/utils/ServerCommonUtils.h"

namespace ormel::server {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString Text(const db::TField& AField)
{
    QString r;
    ServerVarToStrNvl(AField.Value(), r);
    return r;
}

// Opens a query and hands it to the caller, who owns it. ASet runs before Open, since the
// statement needs its parameters by then. An EOrmelError from Open is raised again with the
// statement text added for the administrator; an error raised by ASet passes unchanged.
std::unique_ptr<shared::TOrmelQuery> OpenWith(TDM& ADM, const QString& ASQL, const std::function<void(db::TParams&)>& ASet)
{
    auto q = CreateServerTempQuery(ADM, ASQL);
    ASet(q->Params());
    try {
        q->Open();
    } catch (const EOrmelError& e) {
        throw EOrmelError(QStringLiteral("Ошибка открытия временного набора данных") + kCRLF + e.Message() + kCRLF + kCRLF
            + QStringLiteral("Информация для администратора:") + kCRLF + ASQL);
    }
    return q;
}

// One other subject found by a duplicate search: its id and full name (and more for CheckINN).
struct TFound {
    // Keeps the query open after Search returns, so the caller can still read the fields of the
    // row found.
    std::unique_ptr<shared::TOrmelQuery> Query;
    bool Found() const { return Query && !Query->IsEmpty(); }
};

// Runs one duplicate search. The condition, fields and tables are spliced into the statement, so
// they must be fixed texts of this file, while the client's text goes in as the parameter :Text. A
// condition has to use :ObjID, :SpBase_ID and :Text under exactly these names, because all three
// are set for every search. No order is asked for, so with several matches the one reported is
// whichever row comes first.
TFound Search(TDM& ADM, const QString& ACondition, int32_t AObjID, int32_t ASpBase_ID, const QString& AText,
    const QString& AFields = QStringLiteral("ID, FullName"), const QString& AFrom = QStringLiteral("UrFiz"))
{
    const QString sql = QStringLiteral("Select %1 From %2 Where %3").arg(AFields, AFrom, ACondition);
    return {OpenWith(ADM, sql, [&](db::TParams& p) {
        p.ParamByName(QStringLiteral("ObjID")).SetAsInteger(AObjID);
        p.ParamByName(QStringLiteral("SpBase_ID")).SetAsInteger(ASpBase_ID);
        p.ParamByName(QStringLiteral("Text")).SetAsString(AText);
    })};
}

// Returns 1 and fills the id and full name when another subject is found; on 0 both outputs keep
// what they held.
int32_t SearchIdName(TDM& ADM, const QString& ACondition, int32_t AObjID, int32_t ASpBase_ID, const QString& AText, int32_t& AID,
    QString& AFullName)
{
    TFound f = Search(ADM, ACondition, AObjID, ASpBase_ID, AText);
    if (!f.Found())
        return 0;
    AID = ServerVarToIntNvl(f.Query->FieldByName(QStringLiteral("ID")).Value());
    AFullName = Text(f.Query->FieldByName(QStringLiteral("FullName")));
    return 1;
}

// Leaves out the subject being checked and those of other bases. With ObjID 5 and SpBase_ID 2,
// subject 5 is skipped, subject 8 counts if its base is 2 or null, and not if it is 3. The
// brackets around the "or" let callers append further conditions with And.
const QString kOtherSubject = QStringLiteral("ID <> :ObjID And (SpBase_ID is null or SpBase_ID = :SpBase_ID)");

} // namespace

// Returns 0 when the subject is found and 1 when it is not, the reverse of the duplicate checks
// below. On 1 the outputs are left untouched.
int32_t GetUrFizNames(TDM& ADM, int32_t AUrFizID, QString& AFullName, QString& AName_kr, QString& AINN, QString& AIsSMBusiness,
    int32_t& ASpVidSob_ID)
{
    auto q = OpenWith(ADM, ServerStatement("GetUrFizNames_UrFiz"),
        [&](db::TParams& p) { p.ParamByName(QStringLiteral("ID")).SetAsInteger(AUrFizID); });
    if (q->IsEmpty())
        return 1;
    AFullName = Text(q->FieldByName(QStringLiteral("FullName")));
    AName_kr = Text(q->FieldByName(QStringLiteral("Name_Kr")));
    AINN = Text(q->FieldByName(QStringLiteral("INN")));
    AIsSMBusiness = Text(q->FieldByName(QStringLiteral("IsSMBusiness")));
    ASpVidSob_ID = ServerVarToIntNvl(q->FieldByName(QStringLiteral("SpVidSob_ID")).Value());
    return 0;
}

// Id 0 means no subject and gives an empty name without a query. An id that has no row gives a
// message in place of the name, so the answer is meant for display and not for telling whether the
// subject exists.
QString GetUrFizName(TDM& ADM, int32_t AUrFizID)
{
    if (AUrFizID == 0)
        return QString();
    auto q = OpenWith(ADM, ServerStatement("GetUrFizName_UrFiz"),
        [&](db::TParams& p) { p.ParamByName(QStringLiteral("ID")).SetAsInteger(AUrFizID); });
    if (q->IsEmpty())
        return QStringLiteral("В системе не найдено!");
    const Variant name = q->FieldByName(QStringLiteral("Name_Kr")).Value();
    // The short name is preferred; the full name stands in when the short one is empty or null.
    return name.IsEmptyOrNull() ? Text(q->FieldByName(QStringLiteral("FullName"))) : name.AsString();
}

// Returns 0 when the document is found and 1 when it is not. Number and date are passed on as
// Variants, so a null in the database stays distinct from an empty value.
int32_t GetDocInfo(TDM& ADM, int32_t ADocID, Variant& ANDoc, Variant& ADDoc)
{
    auto q = OpenWith(ADM, ServerStatement("GetDocInfo_Docs"),
        [&](db::TParams& p) { p.ParamByName(QStringLiteral("ID")).SetAsInteger(ADocID); });
    if (q->IsEmpty())
        return 1;
    ANDoc = q->FieldByName(QStringLiteral("NDoc")).Value();
    ADDoc = q->FieldByName(QStringLiteral("DDoc")).Value();
    return 0;
}

// Spells out its own condition instead of using kOtherSubject, because the join with SpReestr
// brings in a second ID column and the names need the alias m. The left join keeps a match that
// has no register. Subjects in state 3, the one SendObjToArh sets, are not reported.
int32_t CheckINN(TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AINN, int32_t& AID, QString& AFullName,
    int32_t& ASpReestr_ID, QString& AReestrName)
{
    TFound f = Search(ADM,
        QStringLiteral("m.SpState_ID <> 3 and m.ID <> :ObjID and (m.SpBase_ID is null or m.SpBase_ID = :SpBase_ID)"
                       " and m.INN Like :Text"),
        AObjID, ASpBase_ID, AINN, QStringLiteral("m.ID, m.FullName, m.SpReestr_ID, r.Name As ReestrName"),
        QStringLiteral("UrFiz m left outer join SpReestr r on r.ID = m.SpReestr_ID"));
    if (!f.Found())
        return 0;
    AID = ServerVarToIntNvl(f.Query->FieldByName(QStringLiteral("ID")).Value());
    AFullName = Text(f.Query->FieldByName(QStringLiteral("FullName")));
    ASpReestr_ID = ServerVarToIntNvl(f.Query->FieldByName(QStringLiteral("SpReestr_ID")).Value());
    AReestrName = Text(f.Query->FieldByName(QStringLiteral("ReestrName")));
    return 1;
}

int32_t CheckUrFizFullName(TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AFName, int32_t& AID, QString& AFullName)
{
    return SearchIdName(ADM, QStringLiteral("SpState_ID <> 3 And ") + kOtherSubject + QStringLiteral(" And FullName Like :Text"),
        AObjID, ASpBase_ID, AFName, AID, AFullName);
}

// Compares the Name column but reports FullName. Unlike CheckUrFizFullName it has no condition on
// the state, so a subject in state 3 is found too.
int32_t CheckUrFizName(TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AFName, int32_t& AID, QString& AFullName)
{
    return SearchIdName(ADM, kOtherSubject + QStringLiteral(" And Name Like :Text"), AObjID, ASpBase_ID, AFName, AID, AFullName);
}

// The registration number is not a column of UrFiz: it is a row of Code whose Key_ID is the
// subject's id, under a code type named OGRN or OGRNIP. The state is not checked here either.
int32_t CheckOGRN(TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AOGRN, int32_t& AID, QString& AFullName)
{
    return SearchIdName(ADM,
        kOtherSubject
            + QStringLiteral(" And ID in (select Key_ID from Code where Val Like :Text and SpCode_ID in"
                             " (select ID from SpCode where WorkName in ('OGRN','OGRNIP')))"),
        AObjID, ASpBase_ID, AOGRN, AID, AFullName);
}

// Asks the stored procedure CheckUrFizArh and returns its @Res, with its text in AResStr. A
// database error is raised to the caller and not turned into a result code.
int32_t CheckUrFizArh(TDM& ADM, int32_t AUrFiz_ID, TDateTime ADat, QString& AResStr)
{
    using sql::TSqlParamType;
    AResStr.clear();
    // An empty date means the check is made as of today.
    const TDateTime dat = ServerIsEmptyDate(ADat) ? TDateTime::Today() : ADat;
    // The results are read back by position below, @Res at index 2 and @ResStr at index 3, so a
    // parameter added before them shifts both.
    sql::TSqlProcParams params {{QStringLiteral("@UrFiz_ID"), Variant(AUrFiz_ID), TSqlParamType::ptInput, TFieldType::ftInteger},
        {QStringLiteral("@Dat"), Variant(dat), TSqlParamType::ptInput, TFieldType::ftDateTime},
        {QStringLiteral("@Res"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftInteger},
        {QStringLiteral("@ResStr"), Variant(QString()), TSqlParamType::ptInputOutput, TFieldType::ftString}};
    try {
        ExecServerTempProc(ADM, QStringLiteral("CheckUrFizArh"), params);
    } catch (const EOrmelError& e) {
        AResStr = QStringLiteral("Ошибка выполнения проверки на сдачу лица в архив.") + kCRLF + e.Message()
            + QStringLiteral("Если ошибка будет повторяться, обратитесь к администратору") + kCRLF + AResStr;
        throw;
    }
    ServerVarToStrNvl(params[3].Value, AResStr);
    return ServerVarToIntNvl(params[2].Value);
}

int32_t GetRecodeDeloDocSource(TDM& ADM, int32_t ADeloCorrTypeISN)
{
    auto q = OpenWith(ADM, ServerStatement("GetRecodeDeloDocSource_RecodeDeloDocSource"),
        [&](db::TParams& p) { p.ParamByName(QStringLiteral("ID")).SetAsInteger(ADeloCorrTypeISN); });
    // -1 tells a missing row from a stored value. The field is read by position, so the
    // statement's first column must be the source's id.
    return q->IsEmpty() ? -1 : ServerVarToIntNvl(q->Fields()[0]->Value());
}

// Registers a lease through the procedure kprAddOLVDog. Failures derived from std::exception do
// not leave this method: they come back as -1 with the reason in AResultMsg, so a caller must look
// at the result.
int32_t kprAddOlvDog(TDM& ADM, const QString& AkprSpDocType_ID, int32_t AArenda_ID, const QString& ADogNum, TDateTime ADogDat,
    int32_t AUrFiz_ID, const QString& AUrFiz_Name, QString& AResultMsg)
{
    using sql::TSqlParamType;
    int32_t result = -1;
    try {
        auto q = OpenWith(ADM, ServerStatement("kprAddOlvDog_ArObj"),
            [&](db::TParams& p) { p.ParamByName(QStringLiteral("ID")).SetAsInteger(AArenda_ID); });
        // A lease without an object row is still sent, with object 0 and an empty description.
        const int32_t obj = q->IsEmpty() ? 0 : ServerVarToIntNvl(q->FieldByName(QStringLiteral("Obj_ID")).Value());
        QString info;
        if (!q->IsEmpty())
            ServerVarToStrNvl(q->FieldByName(QStringLiteral("ObjINFO")).Value(), info);

        // Taken by reference, so a value read again below is stored in the session for its later
        // calls.
        TQDMItem& s = ADM.RequireSession();
        // A text of 1 to 15 characters is replaced by the constant from the database; an empty one
        // is left alone. Only an empty value gets past the next check, and its refusal is caught
        // below and returned as -1.
        if (!s.QADECString.isEmpty() && s.QADECString.size() < 16)
            s.QADECString = GetConst(ADM, QStringLiteral("QADECString"), QString());
        // only the main connection can be reached from here; another connection text is refused
        if (!s.QADECString.isEmpty())
            throw EOrmelError(QStringLiteral("Необходимо задать подключение!"));

        auto in = [](const char* AName, const Variant& AValue, TFieldType AType) {
            return sql::TSqlProcParam {QLatin1String(AName), AValue, TSqlParamType::ptInput, AType};
        };
        // The order matters for reading back: @Result is index 6 and @ResultMsg index 7. @Result
        // starts at -1, so it reads as a failure unless the procedure sets it.
        sql::TSqlProcParams params {
            in("@kprSpDocType_ID", AkprSpDocType_ID.isEmpty() ? Variant::Null() : Variant(AkprSpDocType_ID),
                TFieldType::ftString),
            in("@Arenda_ID", Variant(AArenda_ID), TFieldType::ftInteger),
            in("@UrFiz_ID", Variant(AUrFiz_ID), TFieldType::ftInteger),
            in("@UrFiz_Name", Variant(AUrFiz_Name), TFieldType::ftString), in("@Obj_ID", Variant(obj), TFieldType::ftInteger),
            in("@ObjINFO", Variant(info), TFieldType::ftString),
            {QStringLiteral("@Result"), Variant(-1), TSqlParamType::ptInputOutput, TFieldType::ftInteger},
            {QStringLiteral("@ResultMsg"), Variant(AResultMsg), TSqlParamType::ptInputOutput, TFieldType::ftString},
            in("@DogNum", Variant(ADogNum), TFieldType::ftString),
            in("@DogDat", ServerIsEmptyDate(ADogDat) ? Variant::Null() : Variant(ADogDat), TFieldType::ftDateTime)};
        // a failed registration must leave nothing behind it in the session's transaction state
        ExecServerTempProc(ADM, QStringLiteral("kprAddOLVDog"), params);
        result = ServerVarToIntNvl(params[6].Value);
        ServerVarToStrNvl(params[7].Value, AResultMsg);
    } catch (const std::exception& e) {
        AResultMsg
            = QStringLiteral("Ошибка вызова процедуры регистрации договора в системе ЭДО") + kCRLF + QString::fromUtf8(e.what());
        // Set again because reading the message can fail after result has already taken the
        // procedure's value.
        result = -1;
    }
    return result;
}

void BindSubjectMembers(rpc::TDispatcher& d)
{
    d.Bind("GetUrFizNames", GetUrFizNames);
    d.Bind("GetUrFizName", GetUrFizName);
    d.Bind("GetDocInfo", GetDocInfo);
    d.Bind("CheckINN", CheckINN);
    d.Bind("CheckUrFizFullName", CheckUrFizFullName);
    d.Bind("CheckUrFizName", CheckUrFizName);
    d.Bind("CheckOGRN", CheckOGRN);
    d.Bind("CheckUrFizArh", CheckUrFizArh);
    d.Bind("GetRecodeDeloDocSource", GetRecodeDeloDocSource);
    d.Bind("kprAddOlvDog", kprAddOlvDog);
}

} // namespace ormel::server
