/*
 * Gives payment code its access to the database: typed named parameters, statement execution,
 * generated numbers and a scoped transaction. All of them reach the connection through PaymentDB,
 * which opens it when needed, so statements run for the same module while a TPaymentTransaction is
 * open fall inside that transaction.
 */
#include "server/services/PaymentCommon.h"

#include "core/OrmelError.h"
#include "server/components/SettleTransaction.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerMoney.h"

namespace ormel::server {

sql::ISqlConnection& PaymentDB(TDM& ADM)
{
    if (!ADM.OrmelDB().Connected())
        ADM.OrmelDB().Open();
    return ADM.OrmelDB().SqlConnection();
}

std::unique_ptr<sql::ISqlResult> PaymentExec(
    TDM& ADM, const QString& ASQL, const sql::TSqlParams& AParams, const QString& ACaller)
{
    sql::TSqlExecOptions options;
    options.Caller = ACaller;
    return PaymentDB(ADM).Execute(ASQL, AParams, options);
}

sql::TSqlParam IntParam(const char* AName, int32_t AValue)
{
    return {QLatin1String(AName), Variant(AValue), TFieldType::ftInteger};
}

// Sends 0 as null. Where 0 is a value in its own right, IntParam sends it unchanged.
sql::TSqlParam IntOrNullParam(const char* AName, int32_t AValue)
{
    return {QLatin1String(AName), AValue == 0 ? Variant::Null() : Variant(AValue), TFieldType::ftInteger};
}

sql::TSqlParam TextParam(const char* AName, const QString& AValue)
{
    return {QLatin1String(AName), Variant(AValue), TFieldType::ftString};
}

sql::TSqlParam MoneyParam(const char* AName, Currency AValue)
{
    // No recursion: the one-argument overload is another function, which yields the value to send.
    return {QLatin1String(AName), server::MoneyParam(AValue), TFieldType::ftBCD};
}

sql::TSqlParam DateParam(const char* AName, TDateTime AValue)
{
    return {QLatin1String(AName), ServerIsEmptyDate(AValue) ? Variant::Null() : Variant(AValue), TFieldType::ftDateTime};
}

sql::TSqlParam ValueParam(const char* AName, const Variant& AValue, TFieldType AType)
{
    return {QLatin1String(AName), AValue, AType};
}

int32_t PaymentGenValue(TDM& ADM, const QString& AName)
{
    const auto r = PaymentExec(
        ADM, QStringLiteral("select gen.GetGenValue(:Name)"), {TextParam("Name", AName)}, QStringLiteral("GetGenValue"));
    // No row gives 0, so a caller must not take 0 for a generated number.
    return r->RowCount() ? IntOf(r->Value(0, 0)) : 0;
}

std::vector<int32_t> PaymentGenValues(TDM& ADM, const QString& AName, int ACount)
{
    const auto r = PaymentExec(ADM, QStringLiteral("select v from gen.GetGenValues(:Name, :Count) v"),
        {TextParam("Name", AName), IntParam("Count", ACount)}, QStringLiteral("GetGenValues"));
    // Holds as many numbers as rows came back, which sets its size rather than ACount.
    std::vector<int32_t> ids;
    ids.reserve(size_t(r->RowCount()));
    for (int i = 0; i < r->RowCount(); ++i)
        ids.push_back(IntOf(r->Value(i, 0)));
    return ids;
}

TPaymentTransaction::TPaymentTransaction(TDM& ADM)
    : FDB(PaymentDB(ADM))
{
    SettleTransaction(FDB);
    FDB.StartTransaction();
}

TPaymentTransaction::~TPaymentTransaction()
{
    // Undoes whatever was not committed; after Commit no transaction is open and Rollback does
    // nothing. An exception must not leave a destructor, as it would end the program.
    try {
        Rollback();
    } catch (...) { // a lost connection has rolled back already
    }
}

void TPaymentTransaction::Commit()
{
    if (FDB.InTransaction())
        FDB.Commit();
}

void TPaymentTransaction::Rollback()
{
    if (FDB.InTransaction())
        FDB.Rollback();
}

int32_t IntOf(const Variant& AValue)
{
    return ServerVarToIntNvl(AValue);
}

QString TextOf(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? QString() : AValue.AsString();
}

void CheckDistributedPart(Currency ASumma, Currency APart)
{
    // For a sum of 100, a distributed part of 120 throws, while 100 or 80 passes.
    if (ASumma >= Currency() && ASumma < APart)
        throw EOrmelError(QStringLiteral("Сумма по платежному документу (%1 руб.) меньше распределенной суммы (%2 руб.)")
                              .arg(MoneyText(ASumma), MoneyText(APart)));
    // Below zero the comparison turns round: for a sum of -100, a part of -120 throws and -80
    // passes.
    if (ASumma < Currency() && ASumma > APart)
        throw EOrmelError(
            QStringLiteral("ОТРИЦАТЕЛЬНАЯ Сумма по платежному документу (%1 руб.) больше распределенной суммы (%2 руб.)")
                .arg(MoneyText(ASumma), MoneyText(APart)));
}

QString DateText(const Variant& AValue)
{
    QString r;
    DateToStrFmt(AValue, 0, r);
    return r;
}

} // namespace ormel::server
