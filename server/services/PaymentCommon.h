#pragma once
// What the payment members share: statements with bound parameters on the module's connection, the
// session's own transaction around a writing member, ids from the generators.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Variant.h"
#include "sql/SqlDriver.h"

#include <QString>
#include <memory>
#include <vector>

namespace ormel::server {

class TDM;

// The module's connection, opened when it is not.
sql::ISqlConnection& PaymentDB(TDM& ADM);
// Runs a PostgreSQL text with named parameters on it; ACaller tags the log.
std::unique_ptr<sql::ISqlResult> PaymentExec(
    TDM& ADM, const QString& ASQL, const sql::TSqlParams& AParams = {}, const QString& ACaller = {});

// Parameter values.
sql::TSqlParam IntParam(const char* AName, int32_t AValue);
sql::TSqlParam IntOrNullParam(const char* AName, int32_t AValue); // 0 is Null
sql::TSqlParam TextParam(const char* AName, const QString& AValue);
sql::TSqlParam MoneyParam(const char* AName, Currency AValue);
sql::TSqlParam DateParam(const char* AName, TDateTime AValue); // an empty date is Null
sql::TSqlParam ValueParam(const char* AName, const Variant& AValue, TFieldType AType = TFieldType::ftUnknown);

// The next value of the generator; 0 when it gave none.
int32_t PaymentGenValue(TDM& ADM, const QString& AName);
// The next ACount values of the generator in one call, in the order they were taken.
std::vector<int32_t> PaymentGenValues(TDM& ADM, const QString& AName, int ACount);

// A writing member's own transaction. Whatever the session left open is committed first (what cannot be
// is dropped); the new one is rolled back unless Commit is called.
class TPaymentTransaction {
public:
    explicit TPaymentTransaction(TDM& ADM);
    ~TPaymentTransaction();
    TPaymentTransaction(const TPaymentTransaction&) = delete;
    TPaymentTransaction& operator=(const TPaymentTransaction&) = delete;
    void Commit();
    void Rollback();

private:
    sql::ISqlConnection& FDB;
};

// Value helpers of results.
int32_t IntOf(const Variant& AValue); // Null is 0
QString TextOf(const Variant& AValue); // Null is empty
QString DateText(const Variant& AValue); // dd.mm.yyyy, empty for Null

// The part of a payment document already distributed may not pass the document's sum, on either side of
// zero; raises the user's message otherwise.
void CheckDistributedPart(Currency ASumma, Currency APart);

// The constant of the session's base (DataMembers.cpp).
QString GetConst(TDM& ADM, const QString& AWorkName, const QString& ADefVal);

inline const QString kCRLF = QStringLiteral("\r\n");
// A procedure that did not give back its success code 1.
inline const QString kNoSuccess = QStringLiteral("Ошибка выполнения операции.") + kCRLF
    + QStringLiteral("Алгоритм не вернул код успешного завершения") + kCRLF + kCRLF
    + QStringLiteral("Обратитесь к администратору");

} // namespace ormel::server
