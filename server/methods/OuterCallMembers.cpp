// Members for outside callers: which card an id or a cadastral number means, and the full
// synchronisation of one record with the outside exchange.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerTempQuery.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"

#include <QRegularExpression>

namespace ormel::server {

namespace {

// Finds the one record an outside caller means and hands single records over to the exchange
// procedure. A look-up turns its two loose arguments into an id or a cadastral number, runs the
// matching statement and accepts exactly one row; failures come back as text and -1. The
// synchronisation call looks for its procedure in the database before running it and reports
// failure by throwing. BindOuterCallMembers puts both under the names that callers use.
const QString kCRLF = QStringLiteral("\r\n");

// An omitted argument arrives empty; an error value never reaches the server.
QString ArgText(const Variant& AValue)
{
    // A value that cannot be turned into text counts as omitted, so the helper can also be used
    // while an error message is being built.
    QString r;
    try {
        ServerVarToStrNvl(AValue, r);
    } catch (const std::exception&) {
        r.clear();
    }
    return r;
}

// Returns 0 with both results set, or -1 with the reason in AErrMsg. The id wins when both
// arguments are given; the cadastral number is then not looked at.
int32_t COMShowCardGetParams(
    TDM& ADM, const Variant& AID, const Variant& AKNum, int32_t& AResultID, int32_t& AResultReestrID, QString& AErrMsg)
{
    AErrMsg.clear();
    QString prefix = QStringLiteral("Ошибка при вычислении параметров карточки объекта!") + kCRLF;
    try {
        int32_t id = 0;
        try {
            // An id that does not convert is treated as 0, which leaves the cadastral number its
            // chance.
            id = ServerVarToIntNvl(AID);
        } catch (const std::exception&) {
            id = 0;
        }
        QString knum = ArgText(AKNum);
        // Numbers pasted with blanks or line breaks still match: "77:01: 0001" is searched as
        // "77:01:0001".
        knum.remove(QRegularExpression(QStringLiteral("\\s")));

        QString criterion, sql;
        if (id != 0) {
            criterion = QStringLiteral("Критерий поиска: Код = ") + QString::number(id);
            sql = ServerStatement("COMShowCardGetParams_Appart1");
        } else if (!knum.isEmpty()) {
            criterion = QStringLiteral("Критерий поиска: Кадастровый номер = \"") + knum + QLatin1Char('"');
            sql = ServerStatement("COMShowCardGetParams_Appart2");
        } else {
            throw EOrmelError(QStringLiteral("Не определены входящие параметры!") + kCRLF + kCRLF + QStringLiteral("ID - \"")
                + ArgText(AID) + QLatin1Char('"') + kCRLF + QStringLiteral("KNum - \"") + ArgText(AKNum) + QLatin1Char('"'));
        }

        // The prefix names the stage that failed, so it has to change before the query is created
        // and opened.
        prefix = QStringLiteral("Ошибка при поиске объекта!") + kCRLF;
        auto q = CreateServerTempQuery(ADM, sql);
        if (id != 0)
            q->ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        else
            q->ParamByName(QStringLiteral("KNum")).SetAsString(knum);
        q->Open();
        // From here the messages are complete sentences with the search criterion and need no
        // stage in front.
        prefix.clear();

        const int rows = q->RecordCount();
        if (rows == 0)
            throw EOrmelError(QStringLiteral("Объект не найден!") + kCRLF + criterion);
        if (rows > 1)
            throw EOrmelError(QStringLiteral("Найдено более одного объекта (%1)!").arg(rows) + kCRLF + criterion);
        AResultID = ServerVarToIntNvl(q->Fields()[0]->Value());
        AResultReestrID = ServerVarToIntNvl(q->Fields()[1]->Value());
        return 0;
    } catch (const EOrmelError& e) {
        AErrMsg = prefix + e.Message();
    } catch (const std::exception& e) {
        AErrMsg = prefix + QString::fromUtf8(e.what());
    }
    return -1;
}

// The procedure is the outside exchange's, installed with its schema; without it nothing would take
// the request, so the call says so instead of failing on the database's words.
void ioFullSync(TDM& ADM, int32_t AObj_ID, const QString& AObjName)
{
    // PostgreSQL folds unquoted names to lower case, hence the lower-case name in the test
    // although the call below writes ioFullSync.
    const Variant installed = ServerGetSQLValue(ADM,
        QStringLiteral("select case when exists(select 1 from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
                       " where n.nspname = 'public' and p.proname = 'iofullsync') then 1 else 0 end"));
    if (installed.IsEmptyOrNull() || installed.AsInteger() != 1)
        throw EOrmelError(QStringLiteral("Информационный обмен с внешней системой не подключен: в базе данных нет его "
                                         "процедуры ioFullSync. Запрос на синхронизацию не отправлен."));
    using sql::TSqlParamType;
    sql::TSqlProcParams params {{QStringLiteral("@Obj_ID"), Variant(AObj_ID), TSqlParamType::ptInput, TFieldType::ftInteger},
        {QStringLiteral("@ObjName"), Variant(AObjName), TSqlParamType::ptInput, TFieldType::ftString}};
    ExecServerTempProc(ADM, QStringLiteral("ioFullSync"), params);
}

} // namespace

void BindOuterCallMembers(rpc::TDispatcher& d)
{
    d.Bind("COMShowCardGetParams", COMShowCardGetParams);
    d.Bind("ioFullSync", ioFullSync);
}

} // namespace ormel::server
