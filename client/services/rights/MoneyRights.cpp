/*
 * Answers the money services' questions in two layers. Each function except the contract kind's
 * first looks for a handler in MoneyWindows() and returns its answer unchanged; without one it
 * turns to the register tree or to the rights functions of Adm.h. The two functions on the tree
 * turn EOrmelError into a plain "none", so a caller needs no catch for a register without a table.
 * The payment register lookup builds on the table kind and then on the books.
 */
#include "client/services/rights/MoneyRights.h"

#include "client/services/data/RefBookRows.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"

namespace ormel::client::services {

int ReestrTableKindOf(int AReestr)
{
    if (MoneyWindows().ReestrTableKind)
        return MoneyWindows().ReestrTableKind(AReestr);
    try {
        return GetReestrTableNameID(AReestr);
    } catch (const EOrmelError&) {
        return 0; // a register without a table: journals, runs, reports
    }
}

bool IsReestrInItemOf(int AReestr, const QString& AItemWorkName)
{
    if (MoneyWindows().IsReestrInItem)
        return MoneyWindows().IsReestrInItem(AReestr, AItemWorkName);
    // a department whose tree lacks the item has no register in it
    try {
        return IsReestrInItem(AReestr, AItemWorkName);
    } catch (const EOrmelError&) {
        return false;
    }
}

bool CheckUNPReestrRight(int AReestr, int AOper, bool AShowMessage)
{
    if (MoneyWindows().CheckUNPReestrRight)
        return MoneyWindows().CheckUNPReestrRight(AReestr, -1, AOper, AShowMessage);
    // 240 stands for every register, the others for their contract kind's register
    return CheckUNPReestrRight(nullptr, AReestr, AOper, AShowMessage, QString(), -1);
}

bool CheckKrReestrRight(int AKrReestr, int AOper, bool AShowMessage)
{
    if (MoneyWindows().CheckKrReestrRight)
        return MoneyWindows().CheckKrReestrRight(AKrReestr, AOper, AShowMessage);
    // AShowMessage stands in the place of AFromDataSet, the flag that has a refusal shown. Six
    // arguments pick the overload of Adm.h and not this function again.
    return CheckKrReestrRight(nullptr, AKrReestr, AOper, AShowMessage, QString(), -1);
}

bool CheckReestrListRight(int AReestr)
{
    if (MoneyWindows().CheckReestrListRight)
        return MoneyWindows().CheckReestrListRight(AReestr);
    TReestrMenuItem item;
    GetReestrItemByReestrID(AReestr, QString(), item);
    return CheckReestrItemRight(&item, true);
}

bool CheckReportRight(int AReestr, int AOper)
{
    if (MoneyWindows().CheckReportRight)
        return MoneyWindows().CheckReportRight(AReestr, AOper);
    return CheckReportRight(AReestr, nullptr, -1, AOper, false, false);
}

bool CheckTableRight(const QString& ATable, int AMainOper, int AOper)
{
    if (MoneyWindows().CheckTableRight)
        return MoneyWindows().CheckTableRight(ATable, AMainOper, AOper);
    // Register, base and state keep their -1, so the question names the table and the operations
    // alone. The default TRightAsk has a refusal shown.
    TRightQuestion q;
    q.TableName = ATable;
    q.AdmSpMainOper_ID = AMainOper;
    q.AdmSpOper_ID = AOper;
    return AdmUserCan(q, TRightAsk());
}

int GetUNPReestrForArDogType(int AArDogType)
{
    // The first answer wins: a register of table kind 6 is itself, then the kinds' book, then the
    // payment-register book, then the fixed pairs, so 115 gives 200 only when the books are
    // silent.
    if (ReestrTableKindOf(AArDogType) == 6)
        return AArDogType;
    db::TDataSet* kinds = MoneyRefDataSet(QStringLiteral("SpAllArDogTypeCDS"));
    bool found = false;
    const int r = BookRowInt(kinds, AArDogType, "SpUNPReestr_ID", &found);
    if (found)
        return r;
    // a payment register configured without its table kind is still its own payment register
    try {
        if (AArDogType != 0
            && LocateUnfiltered(MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS")), QStringLiteral("ID"), AArDogType))
            return AArDogType;
    } catch (const EOrmelError&) {
        // no payment-register book: the defaults below
    }
    if (AArDogType == 115)
        return 200;
    if (AArDogType == 170)
        return 210;
    return 0;
}

} // namespace ormel::client::services
