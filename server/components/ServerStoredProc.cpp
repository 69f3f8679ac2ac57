#include "server/components/ServerStoredProc.h"

#include "core/OrmelError.h"
#include "server/module/RDM.h"
#include "shared/OrmelParams.h"

#include <QLocale>

namespace ormel::server {

TServerStoredProc::TServerStoredProc(TDM& ADM, const QString& AProcName)
{
    FProc.SetConnection(&ADM.OrmelDB());
    FProc.SetStoredProcName(AProcName);
    FProc.CmdExecTimeout = -2;
}

TServerStoredProc& TServerStoredProc::In(const QString& AName, TFieldType AType, const Variant& AValue)
{
    shared::CreateParamWithValue(FProc.Params(), AName, AType, AValue, 0, db::ptInput);
    return *this;
}

TServerStoredProc& TServerStoredProc::InOut(const QString& AName, TFieldType AType, const Variant& AValue)
{
    shared::CreateParamWithValue(FProc.Params(), AName, AType, AValue, 0, db::ptInputOutput);
    return *this;
}

TServerStoredProc& TServerStoredProc::Out(const QString& AName, TFieldType AType)
{
    FProc.Params().CreateParam(AType, AName, db::ptOutput);
    return *this;
}

const Variant& TServerStoredProc::Value(const QString& AName) const
{
    const db::TParam* p = shared::FindParamAnyDialect(FProc.Params(), AName);
    if (!p)
        throw EOrmelError(QStringLiteral("Parameter '%1' not found").arg(AName));
    return p->Value();
}

Decimal DecimalOfDouble(double AValue)
{
    Decimal d;
    if (!Decimal::TryParse(QString::number(AValue, 'f', QLocale::FloatingPointShortest), d))
        throw EOrmelError(QStringLiteral("Число %1 не может быть передано в базу данных").arg(AValue));
    return d;
}

double DoubleOfValue(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return 0;
    Decimal d;
    if (AValue.TryAsDecimal(d))
        return d.ToString().toDouble();
    return AValue.AsFloat();
}

} // namespace ormel::server
