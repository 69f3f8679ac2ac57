// A tenant's or a contract's financial position: whether the tenant is closed as a debtor, the balance
// summary over a contract or payer (each figure from its database function, the current penalty from a
// dry penalty run), single figures used before an accrual or a payment is saved, and the move of a
// contract's accruals and payments to a new tenant.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/methods/PaymentRuns.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/PaymentCommon.h"
#include "server/services/UpdateInfo.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerMoney.h"

#include <QDate>

namespace ormel::server {

namespace {

// Reads one field by column name as trimmed text, so a padded "Y " still equals "Y" in Closed. The
// row must exist: callers test RowCount or Closed first.
QString T(const std::unique_ptr<sql::ISqlResult>& AR, int ARow, const char* AColumn)
{
    return TextOf(AR->Value(ARow, AR->ColumnIndex(QLatin1String(AColumn)))).trimmed();
}

QString D(const std::unique_ptr<sql::ISqlResult>& AR, int ARow, const char* AColumn)
{
    return DateText(AR->Value(ARow, AR->ColumnIndex(QLatin1String(AColumn))));
}

// The closing marks of a subject ("L" land leases, "N" the others), with the names of the user and the
// reason.
std::unique_ptr<sql::ISqlResult> Marks(TDM& ADM, const QString& AFrom, const QString& AWhere, int32_t AID, QChar AKind)
{
    // The kind letter becomes part of the column names: "L" reads u.LIsDolg and u.LDolg_Dat, "N"
    // reads u.NIsDolg and u.NDolg_Dat. The prefix, the from clause and the condition go into the
    // statement as text, so they must be constants of this code; only the ID is bound. One arg
    // call with three values fills the places in a single pass, so a percent sign inside a
    // fragment is not filled again.
    const QString k(AKind);
    return PaymentExec(ADM,
        QStringLiteral("select u.Name as SubjName, u.%1IsDolg as IsDolg, u.%1Dolg_Prim as Prim, u.%1Dolg_Dat as Dat, "
                       "au.Name as UserName, r.Name as Reason %2 "
                       "left join AdmUsers au on au.ID = u.%1Dolg_User_ID "
                       "left join SpDolgReason r on r.ID = u.%1SpDolgReason_ID where %3 limit 1")
            .arg(k, AFrom, AWhere),
        {IntParam("ID", AID)}, QStringLiteral("IsDolg"));
}

// Formats row 0 without testing that it exists, so it may be called only after Closed has returned
// true for the same result.
QString MarkText(const std::unique_ptr<sql::ISqlResult>& AR)
{
    return QStringLiteral("ДАТА ЗАКРЫТИЯ: ") + D(AR, 0, "Dat") + kCRLF + QStringLiteral("Причина закрытия: ") + T(AR, 0, "Reason")
        + kCRLF + QStringLiteral("Примечание: ") + T(AR, 0, "Prim") + kCRLF + QStringLiteral("Пользователь: ")
        + T(AR, 0, "UserName");
}

// No row at all counts as not closed, the same as a mark other than "Y".
bool Closed(const std::unique_ptr<sql::ISqlResult>& AR)
{
    return AR->RowCount() > 0 && T(AR, 0, "IsDolg") == QLatin1String("Y");
}

// The subject's own marks, then its current founder's.
int32_t SubjectOrFounderClosed(TDM& ADM, int32_t AObjID, QChar AKind, QString& AResStr, int32_t& AValue)
{
    const auto own = Marks(ADM, QStringLiteral("from UrFiz u"), QStringLiteral("u.ID = :ID"), AObjID, AKind);
    // Kept apart from the check because the founder's message below also names the tenant, whose
    // own marks are then not set.
    const QString subj = own->RowCount() ? T(own, 0, "SubjName") : QString();
    if (Closed(own)) {
        AResStr = QStringLiteral("Арендатор ") + subj + QStringLiteral(" \"закрыт\"!") + kCRLF + MarkText(own);
        return AValue = 1;
    }
    // From here the answer is "not closed" unless the founder's marks say otherwise.
    AValue = 0;
    // Looks through Owners for an owner of type 10 whose period covers the current date. A missing
    // start or end is replaced by 1900 or 2079, so an open period still matches: BegDat 2020-01-01
    // with a null EndDat is current today.
    const auto founder = Marks(ADM, QStringLiteral("from Owners o join UrFiz u on u.ID = o.SpOwner_ID"),
        QStringLiteral("o.Key_ID = :ID and o.SpOwnerType_ID = 10 and GetTekDate() between coalesce(o.BegDat, timestamp "
                       "'1900-01-01') and coalesce(o.EndDat, timestamp '2079-01-01')"),
        AObjID, AKind);
    if (Closed(founder)) {
        AResStr = QStringLiteral("Арендатор ") + subj + QStringLiteral(" \"закрыт\" в связи с \"закрытием\" его УЧРЕДИТЕЛЯ!")
            + kCRLF + QStringLiteral("УЧРЕДИТЕЛЬ: ") + T(founder, 0, "SubjName") + kCRLF + MarkText(founder);
        AValue = 1;
    }
    return AValue;
}

// Answers 1 for closed and 0 for not closed, with the explanation for the user in AResStr. With
// AForLand 1 only the "L" marks are read; with 0 the tenant's contracts come first and the "N"
// marks only if no contract was returned. An AForLand outside 0 and 1 gives -1 before any query
// runs.
int32_t IsDolg(TDM& ADM, int32_t AObjID, int32_t AForLand, QString& AResStr)
{
    // Stays -1 until SubjectOrFounderClosed, which gets it by reference, has read the subject's
    // own marks. A failure before that point is therefore told apart from a real answer.
    int32_t value = -1;
    if (AForLand != 0 && AForLand != 1)
        return value;
    try {
        if (AForLand == 1)
            return SubjectOrFounderClosed(ADM, AObjID, QLatin1Char('L'), AResStr, value);
        const auto c = PaymentExec(ADM, ServerStatement("IsDolg_ArSubj"), {IntParam("ID", AObjID)}, QStringLiteral("IsDolg"));
        // Any returned row means closed; the subject's and founder's marks are then not consulted.
        if (c->RowCount() > 0) {
            // A contract can appear in several rows, so its ID is listed once: rows 5, 5, 7 give
            // "5, 7". The details that follow describe the first row only.
            QStringList ids;
            for (int i = 0; i < c->RowCount(); ++i)
                if (const QString id = T(c, i, "ID"); !ids.contains(id))
                    ids << id;
            AResStr = QStringLiteral("Арендатор ") + T(c, 0, "SubjName") + QStringLiteral(" \"закрыт\" по причине наличия долга!")
                + kCRLF + QStringLiteral(" Договор(ы) аренды: ") + ids.join(QStringLiteral(", ")) + kCRLF
                + QStringLiteral("Информация по договору с кодом ") + T(c, 0, "ID") + QStringLiteral(":") + kCRLF
                + QStringLiteral("Номер: ") + T(c, 0, "DogNum") + QStringLiteral(" от ") + D(c, 0, "DogDat") + kCRLF
                + QStringLiteral("Начало срока действия: ") + D(c, 0, "BegDat") + kCRLF
                + QStringLiteral("Планируемое окончание срока действия: ") + D(c, 0, "PlanEndDat") + kCRLF
                + QStringLiteral("Фактическое окончание срока действия: ") + D(c, 0, "EndDat") + kCRLF + kCRLF
                + QStringLiteral("Объект аренды: ") + kCRLF + QStringLiteral("Код: ") + T(c, 0, "Ap_ID") + kCRLF
                + QStringLiteral("Адрес: ") + T(c, 0, "Gorod") + QStringLiteral(", ") + T(c, 0, "Rai") + QStringLiteral(", ")
                + T(c, 0, "Street") + QStringLiteral(", ") + T(c, 0, "Dom") + QStringLiteral(", ") + T(c, 0, "Kv")
                + QStringLiteral(", ") + T(c, 0, "Litera") + QStringLiteral(", ") + T(c, 0, "AdrOther") + kCRLF
                + QStringLiteral("ДАТА ЗАКРЫТИЯ: ") + D(c, 0, "Dolg_Dat") + kCRLF + QStringLiteral("Причина закрытия: ")
                + T(c, 0, "Dolg_Prim") + kCRLF + QStringLiteral("Пользователь: ") + T(c, 0, "UserName");
            return 1;
        }
        return SubjectOrFounderClosed(ADM, AObjID, QLatin1Char('N'), AResStr, value);
    } catch (const std::exception& e) {
        // Exceptions do not reach the client as errors: their text takes the place of the
        // explanation.
        AResStr = QString::fromUtf8(e.what());
        return value;
    }
}

// One figure of the summary: its failure is noted and the figure stays 0. Inside a transaction the
// failed statement is undone alone.
void Figure(TDM& ADM, const QString& ASQL, const sql::TSqlParams& AParams, double& AResult, const QString& AWhat,
    QString& AWarnMsg, int32_t& AValue, bool ANegate = false)
{
    sql::ISqlConnection& db = PaymentDB(ADM);
    // Read once, so that the savepoint, its release and its rollback all follow the same answer.
    // PostgreSQL accepts a savepoint only inside a transaction, and after an error there it
    // refuses further statements until a rollback; without the savepoint one failed figure would
    // make the later ones fail too.
    const bool tran = db.InTransaction();
    if (tran)
        db.Execute(QStringLiteral("savepoint ormel_figure"));
    try {
        const auto r = db.Execute(ASQL, AParams);
        // Only the first field of the first row is used, and an empty result is treated as a null
        // value. The sign is turned while the amount is still Currency, before it becomes a double
        // for the wire.
        const Currency v = MoneyOf(r->RowCount() ? r->Value(0, 0) : Variant::Null());
        AResult = MoneyToWire(ANegate ? -v : v);
        if (tran)
            db.Execute(QStringLiteral("release savepoint ormel_figure"));
    } catch (const std::exception& e) {
        if (tran)
            db.Execute(QStringLiteral("rollback to savepoint ormel_figure"));
        AResult = 0;
        // Warnings of several failed figures collect in one text, separated by line breaks. AValue
        // is only ever set to 1 here, so a later success does not hide an earlier failure.
        if (!AWarnMsg.isEmpty())
            AWarnMsg += kCRLF;
        AWarnMsg += AWhat + kCRLF + QString::fromUtf8(e.what());
        AValue = 1;
    }
}

// Fills eight figures and returns 0 when every Figure call succeeded, 1 when at least one failed;
// the others remain usable and AWarnMsg names the failed ones. The penalty step does not go
// through Figure, so an exception from it leaves the method instead of becoming a warning.
int32_t GetUNPItog(TDM& ADM, int32_t AUNPReestr, int32_t AArendaID, int32_t ASubjID, double& ASaldoAp, double& ASaldoPenja,
    double& ASaldoFI, double& ASaldoUV, double& ASaldo, double& ATekPenja, double& AAp, double& ANachAp, QString& AWarnMsg,
    int32_t AiIsCredit)
{
    int32_t value = 0;
    // The outputs must start clean: Figure appends to AWarnMsg, and ATekPenja is assigned only if
    // the penalty run takes place.
    ASaldoAp = ASaldoPenja = ASaldoFI = ASaldoUV = ASaldo = ATekPenja = AAp = ANachAp = 0;
    AWarnMsg.clear();
    const TQDMItem& session = ADM.RequireSession();
    // With a contract given and the session's setting on, the payer is sent as 0: contract 15 and
    // subject 7 give 0. Without a contract, or with the setting off, it stays 7. The penalty run
    // below takes ASubjID itself, not this value.
    const int32_t payer = AArendaID != 0 && session.InDogItogForAllSubj ? 0 : ASubjID;
    const QDate today = QDate::currentDate();
    // Lower bound for the accruals in ANachAp only. Normally it is 1 January of the current year,
    // so on 10 May 2024 it is 2024-01-01; the constant "Y" moves it back to 1900.
    const QDate start = GetConst(ADM, QStringLiteral("ItogShowAllNachAP"), QStringLiteral("N")) == QLatin1String("Y")
        ? QDate(1900, 1, 1)
        : QDate(today.year(), 1, 1);
    const bool credit = AiIsCredit != 0;
    // Ties each output to its kind code and error text, for the ordinary and the credit case. Out
    // points at the caller's variables, so the loop below writes the results directly.
    const struct {
        double* Out;
        int32_t Kind, CreditKind;
        const char* Error;
        const char* CreditError;
    } saldos[] = {
        {&ASaldoAp, 11, 241, "Ошибка вычисления сальдо по АП", "Ошибка вычисления сальдо по основному долгу (рассрочка)"},
        {&ASaldoPenja, 12, 242, "Ошибка вычисления сальдо по ПЕНЕ", "Ошибка вычисления сальдо по процентам (рассрочка)"},
        {&ASaldoFI, 10, 243, "Ошибка вычисления сальдо ФИ", "Ошибка вычисления сальдо по пени на основной долг (рассрочка)"},
        {&ASaldoUV, 13, 244, "Ошибка вычисления сальдо по УВ", "Ошибка вычисления сальдо по пени на проценты (рассрочка)"},
    };
    // One statement serves all five balances; only the Kind parameter changes between the runs.
    const QString dolg = ServerStatement("GetUNPItog_UGetDolgOnDat");
    auto params = [&](int32_t AKind) {
        return sql::TSqlParams {
            IntParam("Reestr", AUNPReestr), IntParam("Subj", payer), IntParam("Arenda", AArendaID), IntParam("Kind", AKind)};
    };
    // The last argument turns the sign: 150 from the database goes out as -150. The member
    // UGetDolgOnDat below returns its figure unturned.
    for (const auto& s : saldos)
        Figure(ADM, dolg, params(credit ? s.CreditKind : s.Kind), *s.Out, QString::fromUtf8(credit ? s.CreditError : s.Error),
            AWarnMsg, value, true);
    // The total is asked for separately with kind 0, in the credit case too, and is not added up
    // from the four balances. If one of them fails, the total is still computed.
    Figure(ADM, dolg, params(0), ASaldo, QStringLiteral("Ошибка вычисления ОБЩЕГО сальдо"), AWarnMsg, value, true);

    // Decides whether a penalty is computed for this register entry; with no row returned
    // ATekPenja stays 0.
    const auto penja
        = PaymentExec(ADM, ServerStatement("GetUNPItog_SpUNPReestr"), {IntParam("ID", AUNPReestr)}, QStringLiteral("GetUNPItog"));
    if (penja->RowCount() > 0) {
        // a dry run: nothing is written and no operation is recorded
        std::map<QString, Variant> v {{QStringLiteral("Reestr"), Variant(AUNPReestr)}, {QStringLiteral("Regim"), Variant(0)},
            {QStringLiteral("ForSubjID"), Variant(ASubjID)}, {QStringLiteral("ForArendaID"), Variant(AArendaID)},
            {QStringLiteral("RDat"), Variant(TDateTime::Now())}, {QStringLiteral("PlatOper_ID"), Variant(0)},
            {QStringLiteral("User_ID"), Variant(session.UserID)}, {QStringLiteral("RealNach"), Variant(0)}};
        // The map carries the inputs in and the results out. The penalty is read back under the
        // lower case key "rdatsum", which is not among the inputs set above.
        CallWithEveryParameter(ADM, QStringLiteral("UAutoNachPenja"), v);
        ATekPenja = MoneyToWire(MoneyOf(v[QStringLiteral("rdatsum")]));
    }
    // The yearly plan comes from the contract when one is given, otherwise from the payer within
    // the register entry. Like the accruals after it, it keeps the database's sign.
    if (AArendaID != 0)
        Figure(ADM, ServerStatement("GetUNPItog_UGetPlanArSum"), {IntParam("Arenda", AArendaID)}, AAp,
            QStringLiteral("Ошибка вычисления суммы планируемой годовой АП "), AWarnMsg, value);
    else
        Figure(ADM, ServerStatement("GetUNPItog_UGetPlanArSumForSubj"), {IntParam("Reestr", AUNPReestr), IntParam("Subj", payer)},
            AAp, QStringLiteral("Ошибка вычисления суммы планируемой годовой АП "), AWarnMsg, value);
    Figure(ADM, ServerStatement("GetUNPItog_UGetNachForPeriod"),
        {IntParam("Reestr", AUNPReestr), IntParam("Subj", payer), IntParam("Arenda", AArendaID),
            DateParam("Start", TDateTime::FromQDate(start))},
        ANachAp, QStringLiteral("Ошибка вычисления суммы начислений"), AWarnMsg, value);
    return value;
}

// Returns 0 on success and 1 on failure, with the reason in AErrMsg; a database exception is not
// passed on. The names serve only the text of the operation record, while the IDs choose what is
// moved.
int32_t ChangeSubjInUNachPlat(TDM& ADM, int32_t AArID, int32_t ASpState_ID, int32_t ATekArendatorID, int32_t ANewArendatorID,
    const QString& ATekArName, const QString& ANewArName, QString& AErrMsg)
{
    AErrMsg.clear();
    try {
        PaymentExec(ADM, ServerStatement("ChangeSubjInUNachPlat_UpdateUNachPlat"),
            {IntParam("New", ANewArendatorID), IntParam("Ar", AArID), IntParam("Old", ATekArendatorID)},
            QStringLiteral("ChangeSubjInUNachPlat"));
        // Comes after the update, so a move that threw leaves no record of having been done.
        WriteUserOper(PaymentDB(ADM), ADM.RequireSession(), AArID, Variant(0), Variant(ASpState_ID), Variant(0),
            QStringLiteral("Перенос финансовой информации с ") + ATekArName + QStringLiteral(" на ") + ANewArName, Variant(0),
            Variant(0), Variant(0));
        return 0;
    } catch (const std::exception& e) {
        AErrMsg = QStringLiteral("Ошибка переноса финансовой информации!") + kCRLF + QString::fromUtf8(e.what());
        return 1;
    }
}

// Gives Null when the query returns no row or no column; a failed query still throws to the
// caller.
Variant FirstValue(TDM& ADM, const QString& ASQL, const sql::TSqlParams& AParams, const QString& ACaller)
{
    const auto r = PaymentExec(ADM, ASQL, AParams, ACaller);
    return r->RowCount() && r->ColumnCount() ? r->Value(0, 0) : Variant::Null();
}

} // namespace

void BindDebtMembers(rpc::TDispatcher& d)
{
    d.Bind("IsDolg", IsDolg);
    d.Bind("GetUNPItog", GetUNPItog);
    // The client's AForNach is bound as Kind, the same parameter name GetUNPItog uses for its
    // balance codes.
    d.Bind("UGetDolgOnDat",
        [](TDM& dm, int32_t AReestr, int32_t ASubj, int32_t AArenda, TDateTime ADat, int32_t AKBK, int32_t AForNach) -> double {
            return MoneyToWire(MoneyOf(FirstValue(dm, ServerStatement("UGetDolgOnDat_UGetDolgOnDat"),
                {IntParam("Reestr", AReestr), IntParam("Subj", ASubj), IntParam("Arenda", AArenda), DateParam("Dat", ADat),
                    IntParam("KBK", AKBK), IntParam("Kind", AForNach)},
                QStringLiteral("UGetDolgOnDat"))));
        });
    d.Bind("UIsNachAfterDat", [](TDM& dm, int32_t AReestr, int32_t AArenda, TDateTime ADat) -> int32_t {
        return IntOf(FirstValue(dm, ServerStatement("UIsNachAfterDat_UIsNachAfterDat"),
            {IntParam("Reestr", AReestr), IntParam("Arenda", AArenda), DateParam("Dat", ADat)},
            QStringLiteral("UIsNachAfterDat")));
    });
    // Returns a Variant rather than a date so that Null can reach the client when the contract is
    // not found.
    d.Bind("GetNachBegdat", [](TDM& dm, int32_t AArDogID) -> Variant {
        return FirstValue(
            dm, ServerStatement("GetNachBegdat_AllArendaTableView"), {IntParam("ID", AArDogID)}, QStringLiteral("GetNachBegdat"));
    });
    // The unnamed first argument has no effect, but it holds its place in the call: the contract's
    // ID must remain the second.
    d.Bind("GetUNPThremeForDog", [](TDM& dm, int32_t, int32_t AArenda_ID) -> int32_t {
        return IntOf(FirstValue(dm, ServerStatement("GetUNPThremeForDog_AllArendaTableView"), {IntParam("ID", AArenda_ID)},
            QStringLiteral("GetUNPThremeForDog")));
    });
    // The verdict is the message itself: an empty one means allowed and gives 1, any text gives 0.
    // The text is read back as p[1], so the order of the parameters in the list matters.
    d.Bind("CanUNPAr", [](TDM& dm, int32_t AUrFizID, QString& AMsg) -> int32_t {
        sql::TSqlProcParams p {
            {QStringLiteral("@UrFizID"), Variant(AUrFizID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
            {QStringLiteral("@Msg"), Variant(AMsg), sql::TSqlParamType::ptInputOutput, TFieldType::ftString}};
        PaymentDB(dm).ExecProc(QStringLiteral("CanUNPAr"), p);
        AMsg = TextOf(p[1].Value);
        return AMsg.isEmpty() ? 1 : 0;
    });
    // Only the presence of a row counts; its contents are not read.
    d.Bind("UrFizUNPAr", [](TDM& dm, int32_t AUrFizID) -> int32_t {
        return PaymentExec(dm, ServerStatement("UrFizUNPAr_UrFiz"), {IntParam("ID", AUrFizID)}, QStringLiteral("UrFizUNPAr"))
                   ->RowCount()
            ? 1
            : 0;
    });
    // Results are read back by position: p[1] is the answer, p[2] the warning, p[3] the error.
    // Both texts are cleared first so that nothing the client sent in them comes back.
    d.Bind("CheckBuhEnabled", [](TDM& dm, int32_t AUNPReestr, QString& AWarnStr, QString& AErrStr) -> int32_t {
        AWarnStr.clear();
        AErrStr.clear();
        try {
            sql::TSqlProcParams p {
                {QStringLiteral("@UNPReestr"), Variant(AUNPReestr), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
                {QStringLiteral("@Res"), Variant(0), sql::TSqlParamType::ptInputOutput, TFieldType::ftInteger},
                {QStringLiteral("@WarnStr"), Variant(QString()), sql::TSqlParamType::ptInputOutput, TFieldType::ftString},
                {QStringLiteral("@ErrStr"), Variant(QString()), sql::TSqlParamType::ptInputOutput, TFieldType::ftString}};
            PaymentDB(dm).ExecProc(QStringLiteral("CheckBuhEnabled"), p);
            AWarnStr = TextOf(p[2].Value);
            AErrStr = TextOf(p[3].Value);
            return IntOf(p[1].Value);
        } catch (const std::exception& e) {
            // A failed check is reported as a warning with the answer 0, and the exception stops
            // here.
            AWarnStr = QStringLiteral("Не удалось проверить активность блока бюджетного учета!") + kCRLF
                + QStringLiteral("Настоятельно рекомендуется обратиться к Администратору") + kCRLF + kCRLF
                + QStringLiteral("Текст ошибки для администратора:") + kCRLF + QString::fromUtf8(e.what());
            return 0;
        }
    });
    d.Bind("ChangeSubjInUNachPlat", ChangeSubjInUNachPlat);
}

} // namespace ormel::server
