/*
 * Finds, creates and rebuilds query parameters and turns them into bind values. Nothing is kept
 * between calls: the functions work on the list they are given. Rebuilding carries old parameters
 * over through the same occurrence search that callers use for repeated names.
 */
#include "shared/OrmelParams.h"

#include "db/DBConsts.h"
#include "sql/PgSqlText.h"

namespace ormel::shared {

db::TParam* FindParamAnyDialect(const db::TParams& AParams, const QString& AName)
{
    if (db::TParam* p = AParams.FindParam(AName))
        return p;
    QString other;
    // The "@" test is exact while "v_" matches in either case, so "V_ID" is also looked up as
    // "@ID".
    if (AName.startsWith(QLatin1Char('@')))
        other = QStringLiteral("v_") + AName.mid(1);
    else if (AName.startsWith(QLatin1String("v_"), Qt::CaseInsensitive))
        other = QLatin1Char('@') + AName.mid(2);
    else
        return nullptr;
    if (db::TParam* p = AParams.FindParam(other))
        return p;
    db::DatabaseError(QLatin1String(db::msg::ParamNotFound).arg(AName));
}

db::TParam& CreateParamWithValue(
    db::TParams& AParams, const QString& AName, TFieldType ADataType, const Variant& AValue, int ASize, db::TParamType AParamType)
{
    db::TParam& p = AParams.CreateParam(ADataType, AName, AParamType);
    p.Size = ASize;
    p.SetValue(AValue);
    return p;
}

db::TParam* FindParamOccurrence(const db::TParams& AParams, const QString& AName, int ANth)
{
    // ANth counts down only on a name match: for ID, Name, ID and ANth 1, the first ID lowers it
    // to 0 and the second is returned.
    for (int i = 0; i < AParams.Count(); ++i)
        if (AParams[i].Name().compare(AName, Qt::CaseInsensitive) == 0 && ANth-- == 0)
            return const_cast<db::TParam*>(&AParams[i]);
    return nullptr;
}

void UpdateParamsFromSQL(db::TParams& AParams, const QString& ASQL, bool AByOccurrence)
{
    db::TParams params;
    // kept by text: a server gives its sessions' texts their parameters at every copy of a provider and command text
    const QStringList names = sql::PgRewriteNamedParamsKept(ASQL, AByOccurrence).Names;
    for (const QString& name : names) {
        int nth = 0;
        // Counts the name in the new list so far, which is the occurrence about to be added: 0 for
        // the first ID, 1 for the second.
        for (int i = 0; i < params.Count(); ++i)
            nth += params[i].Name().compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
        if (const db::TParam* old = FindParamOccurrence(AParams, name, nth))
            params.CreateParam(old->DataType(), name, old->ParamType()) = *old;
        else
            params.Add(name);
    }
    // Replaced only after the loop, since old points into AParams; parameters the text no longer
    // names are dropped here.
    AParams = std::move(params);
}

sql::TSqlParams SqlParamsOf(const db::TParams& AParams)
{
    sql::TSqlParams r;
    r.reserve(static_cast<size_t>(AParams.Count()));
    for (int i = 0; i < AParams.Count(); ++i) {
        const db::TParam& p = AParams[i];
        r.push_back({p.Name(), p.Value(), p.DataType()});
    }
    return r;
}

int SqlTimeoutOf(int ACmdExecTimeout)
{
    // -5 becomes 0, while -1, 0 and 30000 pass unchanged.
    return ACmdExecTimeout < -1 ? 0 : ACmdExecTimeout;
}

} // namespace ormel::shared
