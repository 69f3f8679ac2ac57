/*
 * Decides whether the session's user may do what a question describes. AdmUserCan rewrites the
 * question into a normal form, tries the answers that need no server, then the cache in
 * Services(), and last the server's AdmUserCanMain. With BaseReestrCheck it first goes through
 * HasBaseReestrRight, which calls AdmUserCan again without that flag, so the recursion stops after
 * one level. The cache key does not name the user, so answers hold for one user until
 * InitRightsCache empties them.
 */
#include "client/services/Adm.h"

#include "client/services/ServiceUtils.h"
#include "client/services/Services.h"

namespace ormel::client::services {

namespace {

// Gives 0 when no lookup is installed or it throws; IsBaseBoundReestr then treats the register as
// not bound to a database.
int QueryKindOf(int AReestr)
{
    TClientServices& svc = Services();
    if (!svc.QueryKindOfReestr)
        return 0;
    try {
        return svc.QueryKindOfReestr(AReestr);
    } catch (const std::exception&) {
        return 0;
    }
}

// Answers are kept for databases and registers up to 1024, main operations up to 8, states up to 128.
bool Cacheable(const TRightQuestion& Q)
{
    auto in = [](int v, int hi) { return v >= -1 && v <= hi; };
    return in(Q.SpBase_ID, 1024) && in(Q.SpReestr_ID, 1024) && in(Q.AdmSpMainOper_ID, 8) && in(Q.SpState_ID, 128);
}

// Table names are upper-cased so that spellings differing in case share one entry. Database 3,
// register 21, main operation 2 and defaults elsewhere give "3;21;2;-1;-1;;;-1".
QString CacheKey(const TRightQuestion& Q)
{
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8")
        .arg(Q.SpBase_ID)
        .arg(Q.SpReestr_ID)
        .arg(Q.AdmSpMainOper_ID)
        .arg(Q.SpState_ID)
        .arg(Q.AdmSpOper_ID)
        .arg(Q.TableName.toUpper(), Q.SpTableName.toUpper())
        .arg(Q.Sp_ID);
}

} // namespace

bool IsBaseBoundReestr(int AReestr, int AQueryKind)
{
    const int kind = AQueryKind == 0 ? QueryKindOf(AReestr) : AQueryKind;
    return (kind >= 1 && kind <= 9) || kind == 14 || kind == 26 || kind == 30;
}

void ShowNoRightsMessage(bool AShow, const QString& AText)
{
    ShowNoRightsMsg(AShow, AText);
}

void InitRightsCache()
{
    Services().RightsCache.clear();
}

bool HasBaseReestrRight(int ASpBase_ID, int ASpReestr_ID)
{
    TRightQuestion q;
    q.SpBase_ID = ASpBase_ID;
    q.SpReestr_ID = ASpReestr_ID;
    TRightAsk ask;
    ask.ShowMessage = false;
    return AdmUserCan(q, ask);
}

bool AdmUserCan(TRightQuestion Q, const TRightAsk& AAsk)
{
    TClientServices& svc = Services();
    const int kind = AAsk.QueryKind == 0 ? QueryKindOf(Q.SpReestr_ID) : AAsk.QueryKind;
    // The register is replaced before the exemptions below are tested, so register 91 asked with
    // kind 13 becomes 93 and is not let through.
    if (kind == 12 && Q.SpReestr_ID != 41)
        Q.SpReestr_ID = 41;
    else if (kind == 13 && Q.SpReestr_ID != 93)
        Q.SpReestr_ID = 93;
    if (Q.SpReestr_ID == 241 || Q.SpReestr_ID == 91 || Q.SpReestr_ID == 92)
        return true;
    if (Q.SpBase_ID == 0 && IsBaseBoundReestr(Q.SpReestr_ID, kind))
        Q.SpBase_ID = svc.UserBaseID;
    if (IsUserGrandAdmin(svc.UserID, true, svc.UserGrandAdmin))
        return true;
    if (Q.SpState_ID != -1 && AAsk.Kazna == QLatin1String("Y"))
        Q.SpState_ID = 100;
    // A special operation overrides the main one; dropping the latter here also gives such
    // questions one cache key.
    if (Q.AdmSpOper_ID != -1)
        Q.AdmSpMainOper_ID = -1;
    bool allowed = false;
    bool decided = false;
    if (AAsk.BaseReestrCheck) {
        // A refusal of the plain database and register right is final and skips the server. If
        // granted, a question that adds nothing narrower is already answered.
        if (!HasBaseReestrRight(Q.SpBase_ID, Q.SpReestr_ID)) {
            decided = true;
        } else if ((Q.AdmSpMainOper_ID == -1 || Q.AdmSpMainOper_ID == 1) && Q.SpState_ID == -1 && Q.AdmSpOper_ID == -1
            && Q.TableName.isEmpty() && Q.SpTableName.isEmpty() && Q.Sp_ID == -1) {
            return true;
        }
    }
    if (!decided) {
        const bool cacheable = svc.WithAdmArr && Cacheable(Q);
        const QString key = cacheable ? CacheKey(Q) : QString();
        // An uncacheable question has an empty key, so the cacheable flag must be tested along
        // with the lookup.
        if (auto it = svc.RightsCache.constFind(key); cacheable && it != svc.RightsCache.constEnd()) {
            allowed = *it;
        } else {
            try {
                allowed = svc.AppServer()
                              .Call(QStringLiteral("AdmUserCanMain"), int32_t(Q.SpBase_ID), int32_t(Q.SpReestr_ID),
                                  int32_t(Q.AdmSpMainOper_ID), int32_t(Q.SpState_ID), int32_t(Q.AdmSpOper_ID), Q.TableName,
                                  Q.SpTableName, int32_t(Q.Sp_ID))
                              .AsInteger()
                    == 1;
            } catch (const std::exception& e) {
                // A failed call counts as a refusal but is not cached, so the next question asks
                // the server again.
                ShowError(QStringLiteral("Ошибка проверки прав пользователя.\r\nОбратитесь к администратору\r\n\r\n")
                    + QString::fromUtf8(e.what()));
                if (AAsk.ReRaise)
                    throw;
                return false;
            }
            if (cacheable)
                svc.RightsCache.insert(key, allowed);
        }
    }
    if (!allowed)
        ShowNoRightsMessage(AAsk.ShowMessage);
    return allowed;
}

} // namespace ormel::client::services
