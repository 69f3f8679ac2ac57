#include "server/methods/MemberRights.h"

#include "core/OrmelError.h"
#include "server/module/RDM.h"
#include "server/services/RecordRights.h"
#include "server/services/UserRights.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/interface/IDMInterface.h"

#include "db/Delta.h"
#include "rpc/Dispatcher.h"

#include <algorithm>

namespace ormel::server {

namespace {

using R = TMemberRight;
using A = TMemberArgs;

// A run over one contract, one subject or the whole register: the three codes of its right in that order.
constexpr int32_t Three(const A& AArgs, int32_t ABase, const char* AArenda, const char* ASubj)
{
    return AArgs.Int(AArenda) != 0 ? ABase : AArgs.Int(ASubj) != 0 ? ABase + 1 : ABase + 2;
}

const char* const kPaymentOfJournal = "select SpUNPReestr_ID from UppJournal where ID = :ID";

QString Refused(bool AMay)
{
    return AMay ? QString() : NoRightsText();
}

// the budget postings of future periods: the administration's operation 113, as the menu enables them
QString BudgetOperationRefusal(sql::ISqlConnection& ADB, int32_t AUser, const TMemberArgs&, QString& AWhat)
{
    TRightQuery q;
    q.SpReestr_ID = 253;
    q.SpOper_ID = 113;
    AWhat = QStringLiteral("операция администрирования 113");
    return Refused(AdmUserCanMain(ADB, AUser, q) == 1);
}

// a mass operation's run: the operation's right in some register, as its window asks before the journal
// row is made (each step then asks for its object's own register and whether the operation is meant for it)
QString MassOperRunRefusal(sql::ISqlConnection& ADB, int32_t AUser, const TMemberArgs& AArgs, QString& AWhat)
{
    const int32_t oper = AArgs.Int("SpMassOper_ID");
    AWhat = QStringLiteral("массовая операция %1").arg(oper);
    const auto r = ADB.Execute(QStringLiteral("select case when core.AdmIsGrandAdmin(:User) or exists ("
                                              " select 1 from SpMassOper m, cfg.SpType t"
                                              " where m.ID = :Oper and core.AdmUserHasGrant(:User, -1,"
                                              "  t.ID, -1, -1, -1, '', 'SpMassOper', m.ID, false, true)) then 1 else 0 end"),
        {{QStringLiteral("User"), Variant(AUser), TFieldType::ftInteger},
            {QStringLiteral("Oper"), Variant(oper), TFieldType::ftInteger}});
    return Refused(r->RowCount() > 0 && r->Value(0, 0).AsInteger() == 1);
}

// a queue's renumbering: a card's number by the card's change right; the whole queue by the right its
// window asks in the queue's register
QString QueueRenumberRefusal(sql::ISqlConnection& ADB, int32_t AUser, const TMemberArgs& AArgs, QString& AWhat)
{
    if (const int32_t card = AArgs.Int("KeyID"); card != 0) {
        AWhat = QStringLiteral("изменение записи %1").arg(card);
        return StoredRecordRefusal(ADB, AUser, card);
    }
    TRightQuery q;
    q.SpReestr_ID = AArgs.Int("SpCMCKindID");
    q.SpMainOper_ID = 1;
    AWhat = QStringLiteral("очередь %1").arg(q.SpReestr_ID);
    return Refused(q.SpReestr_ID > 0 && AdmUserCanMain(ADB, AUser, q) == 1);
}

// A record's figures a card or a payment window reads past the lists (a subject's names, a contract's
// sums and debts, a payment's totals): for one who may view the record's register, or a payment
// register (the payment windows show every subject's and contract's figures; 0: any of them).
QString FiguresRefusal(sql::ISqlConnection& ADB, int32_t AUser, int32_t ARecord, int32_t APaymentReestr)
{
    if (ARecord != 0 && StoredRecordViewRefusal(ADB, AUser, ARecord).isEmpty())
        return {};
    const auto r = ADB.Execute(QStringLiteral("select core.AdmSeesAllReestrs(:User) or exists (select 1 from "
                                              "core.AdmViewableReestrs(:User) v join SpUNPReestr u on u.ID = v.SpReestr_ID "
                                              "where :Reestr <= 0 or u.ID = :Reestr)"),
        {{QStringLiteral("User"), Variant(AUser), TFieldType::ftInteger},
            {QStringLiteral("Reestr"), Variant(APaymentReestr), TFieldType::ftInteger}});
    return Refused(r->RowCount() > 0 && r->Value(0, 0).AsBoolean());
}

int32_t StoredInt(sql::ISqlConnection& ADB, const char* AStatement, int32_t AID)
{
    const auto r = ADB.Execute(QLatin1String(AStatement), {{QStringLiteral("ID"), Variant(AID), TFieldType::ftInteger}});
    return r->RowCount() > 0 && !r->Value(0, 0).IsEmptyOrNull() ? r->Value(0, 0).AsInteger() : 0;
}

template <const char* ARecord>
QString RecordFiguresRefusal(sql::ISqlConnection& ADB, int32_t AUser, const TMemberArgs& AArgs, QString& AWhat)
{
    AWhat = QStringLiteral("просмотр записи %1").arg(AArgs.Int(ARecord));
    return FiguresRefusal(ADB, AUser, AArgs.Int(ARecord), 0);
}

// a contract's or a subject's balance in a payment register
template <const char* AReestr, const char* AContract, const char* ASubject>
QString BalanceRefusal(sql::ISqlConnection& ADB, int32_t AUser, const TMemberArgs& AArgs, QString& AWhat)
{
    const int32_t record = AArgs.Int(AContract) != 0 ? AArgs.Int(AContract) : AArgs.Int(ASubject);
    AWhat = QStringLiteral("сальдо записи %1 в реестре %2").arg(record).arg(AArgs.Int(AReestr));
    return FiguresRefusal(ADB, AUser, record, std::max(AArgs.Int(AReestr), 0));
}

constexpr char kUrFizID[] = "UrFizID", kObjID[] = "ObjID", kDogMainID[] = "DogMain_ID", kArendaID[] = "Arenda_ID",
               kUNPReestr[] = "UNPReestr", kArendaIDShort[] = "ArendaID", kSubjID[] = "SubjID",
               kSpUNPReestrID[] = "SpUNPReestr_ID", kSubjIDLong[] = "Subj_ID";

// a payment's or an operation's figures: the view of its own payment register
QString PaymentFiguresRefusal(sql::ISqlConnection& ADB, int32_t AUser, const TMemberArgs& AArgs, QString& AWhat)
{
    const int32_t reestr = AArgs.Int("ppID") != 0
        ? StoredInt(ADB, kPaymentOfJournal, AArgs.Int("ppID"))
        : StoredInt(ADB, "select SpUNPReestr_ID from UPlatOper where ID = :ID", AArgs.Int("PlatOperID"));
    AWhat = QStringLiteral("просмотр платежного реестра %1").arg(reestr);
    return reestr == 0 ? QString() : FiguresRefusal(ADB, AUser, 0, reestr);
}

// a document's number and date: as the record it belongs to
QString DocumentFiguresRefusal(sql::ISqlConnection& ADB, int32_t AUser, const TMemberArgs& AArgs, QString& AWhat)
{
    const int32_t card = StoredInt(ADB, "select Key_ID from Docs where ID = :ID", AArgs.Int("DocID"));
    AWhat = QStringLiteral("документ %1 записи %2").arg(AArgs.Int("DocID")).arg(card);
    return card == 0 ? QString() : FiguresRefusal(ADB, AUser, card, 0);
}

// an income forecast's calculation: the change right of the forecasts' register for the kind of income
QString IncomeForecastRefusal(sql::ISqlConnection& ADB, int32_t AUser, const TMemberArgs& AArgs, QString& AWhat)
{
    TRightQuery q;
    q.SpReestr_ID = 301;
    q.SpMainOper_ID = 2;
    q.TableName = QStringLiteral("IncomeForecast");
    const int32_t kind = AArgs.Int("SpIncomeForecast_ID");
    q.Sp_ID = kind > 0 ? kind : -1;
    AWhat = QStringLiteral("прогноз доходов по виду %1").arg(kind);
    return Refused(AdmUserCanMain(ADB, AUser, q) == 1);
}

constexpr TMemberRightRow kRows[] = {
    // the automatic runs of accruals and payments, as the runs' window asks them
    {"UAutoNachAP", R::PaymentOperation, "Reestr",
        [](const A& a) { return Three(a, a.Int("Regim") == 0 ? 15300 : 15310, "Arenda_ID", "Subj_ID"); }},
    {"UAutoNachPenja", R::PaymentOperation, "Reestr",
        [](const A& a) { return Three(a, a.Int("Regim") == 1 ? 15710 : 15700, "ForArendaID", "ForSubjID"); }},
    {"UAutoNachSaldo", R::PaymentOperation, "Reestr",
        [](const A& a) { return Three(a, a.Int("Regim") == 0 ? 19600 : 19610, "ForArendaID", "ForSubjID"); }},
    {"UAutoCalcAP", R::PaymentOperation, "UNPReestr", [](const A& a) { return Three(a, 19800, "ArendaID", "SubjID"); }},
    {"UAutoNachCP", R::PaymentOperation, "Reestr", [](const A&) { return int32_t(15312); }},
    {"UAutoPlatSubj", R::PaymentOperation, "Reestr",
        [](const A& a) { return a.Int("ForPlatOperID") != 0 ? int32_t(15500) : int32_t(15501); }},
    {"UAutoPlatDog", R::PaymentOperation, "Reestr",
        [](const A& a) { return a.Int("ForPlatOperID") != 0 || a.Int("ForppJournalID") != 0 ? int32_t(15500) : int32_t(15501); }},
    {"UAutoReturnPlat", R::PaymentOperation, "Reestr",
        [](const A& a) {
            return a.Int("ForppJournalID") != 0 ? int32_t(19100)
                : a.Int("ForPlatOperID") != 0   ? int32_t(19101)
                : a.Int("ForSubjID") != 0       ? int32_t(19102)
                : a.Int("ForArendaID") != 0     ? int32_t(19103)
                                                : int32_t(19104);
        }},
    // the payment journal's operations: the register of the stored payment or run, not the client's
    {"OtkatPlat", R::PaymentOperation, "Reestr", [](const A&) { return int32_t(15401); },
        "select SpUNPReestr_ID from UPlatOper where ID = :ID", "PlatOperID"},
    {"UppSetSum", R::PaymentOperation, "UNPReestr", [](const A&) { return int32_t(15510); }, kPaymentOfJournal, "ppID"},
    {"SetppSum", R::PaymentOperation, nullptr, [](const A&) { return int32_t(15510); }, kPaymentOfJournal, "ppID"},
    {"ppCorrect", R::PaymentOperation, "SpUNPReestr_ID", [](const A&) { return int32_t(19200); }, kPaymentOfJournal, "ID"},
    {"ppCancel", R::PaymentOperation, nullptr, [](const A&) { return int32_t(19220); }, kPaymentOfJournal, "ID"},
    {"URePlat", R::PaymentOperation, "UNPReestr", [](const A&) { return int32_t(19700); },
        "select j.SpUNPReestr_ID from UNachPlat u join UppJournal j on j.ID = u.UppJournal_ID where u.ID = :ID", "OldID"},
    {"InsertPlatInJournal", R::PaymentAdd, "Reestr"},
    // the capital-repair runs
    {"krAutoNach", R::KrOperation, "krReestr", [](const A& a) { return a.Int("Regim") == 0 ? int32_t(16400) : int32_t(16401); }},
    {"krAutoNachPenja", R::KrOperation, "krReestr",
        [](const A& a) { return a.Int("Regim") == 0 ? int32_t(16400) : int32_t(16401); }},
    {"krAutoPlatObj", R::KrOperation, "krReestr", [](const A&) { return int32_t(16500); }},
    {"krAutoReturnPlat", R::KrOperation, "krReestr", [](const A&) { return int32_t(16600); }},
    {"krAutoIncObj", R::KrOperation, "krSpReestr_ID", [](const A&) { return int32_t(16900); }},
    {"krAutoFix", R::KrOperation, "krSpReestr_ID", [](const A&) { return int32_t(16100); }},
    {"krOtkatFix", R::KrOperation, nullptr, [](const A&) { return int32_t(16200); },
        "select krSpReestr_ID from krFixOper where ID = :ID", "krFixOper_ID"},
    // the links and the archive of an object, the subject of a contract's accruals: its card's change
    {"ChangeBuild", R::RecordEdit, "Appart_ID"},
    {"ChangeAppartObj", R::RecordEdit, "Appart_ID"},
    {"ChangeLand", R::RecordEdit, "Appart_ID"},
    {"SendObjToArh", R::RecordEdit, "ObjID", nullptr, nullptr, nullptr, nullptr, true},
    {"SendSubObjToArh", R::RecordEdit, "ObjID", nullptr, nullptr, nullptr, nullptr, true},
    {"SyncAdrSubObj", R::RecordEdit, "ObjID"},
    {"SendIncludedObjToArh", R::RecordEdit, "ObjID", nullptr, nullptr, nullptr, nullptr, true},
    {"CreateNP", R::RecordEdit, "DogID"},
    {"ChangeSubjInUNachPlat", R::RecordEdit, "ArID"},
    {"ImportRosReestrLandDataIntoObj", R::RecordEdit, "ObjID"},
    {"ImportRosReestrLandDataIntoDog", R::RecordEdit, "KeyID"},
    // the payments of a budget classification code follow its register: a change of that book
    {"SetUPPJournalUNPReestrForKBK", R::TableChange, nullptr, nullptr, nullptr, nullptr, "SpKBK"},
    // the summaries of one object or contract, which a find by its code reads, and a card's main address:
    // its register's view right
    {"GetAdr", R::RecordView, "Key_ID"},
    {"ReadMainAdr", R::RecordView, "Key_ID"},
    {"GetObjInfo", R::RecordView, "Key_ID"},
    {"GetBuildInfo", R::RecordView, "Key_ID"},
    {"GetAppartInfo", R::RecordView, "AppartID"},
    {"GetLandInfo", R::RecordView, "Key_ID"},
    {"GetArCommonInfo", R::RecordView, "ArDogID"},
    {"GetLArCommonInfo", R::RecordView, "ArDogID"},
    // the service window's runs over the whole database
    {"IndexingQuickFilter", R::Administrator},
    {"AdmReFillSpTables", R::Administrator},
    // a contract's registration in the document system and an object's exchange: their card's change
    {"kprAddOlvDog", R::RecordEdit, "Arenda_ID"},
    {"ioFullSync", R::RecordEdit, "Obj_ID"},
    {"BuhFutureSum", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, BudgetOperationRefusal},
    {"MassOperInsert", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, MassOperRunRefusal},
    {"ReNumCMC", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, QueueRenumberRefusal},
    {"CalcIncomeForecast", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, IncomeForecastRefusal},
    // the figures of a record that the cards and the payment windows read
    {"GetUrFizNames", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, RecordFiguresRefusal<kUrFizID>},
    {"GetUrFizName", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, RecordFiguresRefusal<kUrFizID>},
    {"IsDolg", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, RecordFiguresRefusal<kObjID>},
    {"GetPlanArSum", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, RecordFiguresRefusal<kDogMainID>},
    {"LGetPlanArSum", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, RecordFiguresRefusal<kDogMainID>},
    {"GetPredDogInfo", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, RecordFiguresRefusal<kArendaID>},
    {"GetUNPItog", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false,
        BalanceRefusal<kUNPReestr, kArendaIDShort, kSubjID>},
    {"UGetDolgOnDat", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false,
        BalanceRefusal<kSpUNPReestrID, kArendaID, kSubjIDLong>},
    {"GetPlatOperInfo", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, PaymentFiguresRefusal},
    {"GetppJournalPSumma", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, PaymentFiguresRefusal},
    {"GetDocInfo", R::Own, nullptr, nullptr, nullptr, nullptr, nullptr, false, DocumentFiguresRefusal},
};

class TCallArgs : public TMemberArgs {
public:
    TCallArgs(const rpc::TMemberDesc& AMember, const VariantArray& AArgs)
        : FMember(AMember)
        , FArgs(AArgs)
    {
    }
    int32_t Int(const char* AName) const override
    {
        for (std::size_t i = 0; i < FMember.Args.size() && i < FArgs.size(); ++i)
            if (FMember.Args[i].Name == AName) {
                int32_t v = 0;
                return FArgs[i].IsEmptyOrNull() || !rpc::detail::ConvertArg(FArgs[i], v) ? 0 : v;
            }
        return 0;
    }

private:
    const rpc::TMemberDesc& FMember;
    const VariantArray& FArgs;
};

// The register a run or an operation is asked in: the stored record's where the row names one and it
// is found, else the client's; a register for all (240 of the payments, none) asks any register but
// for a new record.
int32_t RegisterOf(sql::ISqlConnection& ADB, const TMemberRightRow& ARow, const TMemberArgs& AArgs)
{
    if (ARow.StoredRegister) {
        const auto r = ADB.Execute(QLatin1String(ARow.StoredRegister),
            {{QStringLiteral("ID"), Variant(AArgs.Int(ARow.RecordArgument)), TFieldType::ftInteger}});
        if (r->RowCount() > 0 && !r->Value(0, 0).IsEmptyOrNull())
            return r->Value(0, 0).AsInteger();
    }
    const int32_t reestr = ARow.Argument ? AArgs.Int(ARow.Argument) : 0;
    // a new record goes into one register: none stands for all there
    if (ARow.Right == R::PaymentAdd)
        return std::max(reestr, 0);
    if (reestr <= 0 || (ARow.Right == R::PaymentOperation && reestr == 240))
        return -1;
    return reestr;
}

} // namespace

std::span<const TMemberRightRow> MemberRightRows()
{
    return kRows;
}

void CheckMemberRight(TDM& ADM, const rpc::TRpcRequest& ARequest)
{
    if (ARequest.Kind != rpc::TRequestKind::Call)
        return;
    const auto row = std::find_if(std::begin(kRows), std::end(kRows),
        [&](const TMemberRightRow& r) { return ARequest.Member.compare(QLatin1String(r.Member), Qt::CaseInsensitive) == 0; });
    if (row == std::end(kRows))
        return;
    const rpc::TMemberDesc* member = rpc::IDMInterface().Find(ARequest.Member, rpc::TMemberKind::Method);
    if (!member)
        return;
    const TQDMItem& session = ADM.RequireSession();
    if (!ADM.OrmelDB().Connected())
        ADM.OrmelDB().Open();
    sql::ISqlConnection& db = ADM.OrmelDB().SqlConnection();
    const TCallArgs args(*member, ARequest.Args);
    QString refusal, what;
    switch (row->Right) {
    case R::PaymentOperation:
    case R::KrOperation: {
        TRightQuery q;
        q.SpReestr_ID = RegisterOf(db, *row, args);
        q.SpOper_ID = row->Operation(args);
        what = QStringLiteral("операция %1 реестра %2").arg(q.SpOper_ID).arg(q.SpReestr_ID);
        if (AdmUserCanMain(db, session.UserID, q) != 1)
            refusal = NoRightsText();
        break;
    }
    case R::RecordEdit: {
        const int32_t id = args.Int(row->Argument);
        what = QStringLiteral("изменение записи %1").arg(id);
        refusal = StoredRecordRefusal(db, session.UserID, id, row->Archive);
        break;
    }
    case R::RecordView: {
        const int32_t id = args.Int(row->Argument);
        what = QStringLiteral("просмотр записи %1").arg(id);
        refusal = StoredRecordViewRefusal(db, session.UserID, id);
        break;
    }
    case R::Administrator:
        what = QStringLiteral("администрирование");
        if (!UserIsAdministrator(db, session.UserID))
            refusal = NoRightsText();
        break;
    case R::TableChange:
        what = QStringLiteral("изменение таблицы %1").arg(QLatin1String(row->Table));
        if (!UserMayChangeTable(db, session.UserID, QLatin1String(row->Table), db::ukModify))
            refusal = NoRightsText();
        break;
    case R::Own: refusal = row->Refusal(db, session.UserID, args, what); break;
    case R::PaymentAdd: {
        TRightQuery q;
        q.SpReestr_ID = RegisterOf(db, *row, args);
        q.SpMainOper_ID = 3; // add
        what = QStringLiteral("добавление в реестр %1").arg(q.SpReestr_ID);
        if (AdmUserCanMain(db, session.UserID, q) != 1)
            refusal = NoRightsText();
        break;
    }
    }
    if (refusal.isEmpty())
        return;
    ADM.Log(QStringLiteral("DB.%1 отклонен: нет прав (%2), пользователь \"%3\" (ID %4)")
                .arg(QLatin1String(row->Member), what, WorkLogText(session.UserName, 64), QString::number(session.UserID)));
    throw EOrmelError(refusal);
}

} // namespace ormel::server
