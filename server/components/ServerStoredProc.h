#pragma once
// A stored procedure of the module's database for one call: made on the connection OrmelDB by name,
// its parameters named as the Microsoft SQL Server habit has them ("@Name"; the connection renames
// them for PostgreSQL) and typed by the caller, so that the database picks the procedure by its
// parameters. A parameter not set keeps the procedure's default.
#include "core/Variant.h"
#include "shared/OrmelStoredProc.h"

#include <memory>

namespace ormel::server {

class TDM;

class TServerStoredProc {
public:
    TServerStoredProc(TDM& ADM, const QString& AProcName);

    TServerStoredProc& In(const QString& AName, TFieldType AType, const Variant& AValue);
    TServerStoredProc& InOut(const QString& AName, TFieldType AType, const Variant& AValue);
    TServerStoredProc& Out(const QString& AName, TFieldType AType);
    void Execute() { FProc.Execute(); }
    // The value of a parameter after the run, by either spelling of its name.
    const Variant& Value(const QString& AName) const;

private:
    shared::TOrmelStoredProc FProc;
};

// A double of the remote interface as an exact decimal, through its shortest decimal text, and back.
Decimal DecimalOfDouble(double AValue);
double DoubleOfValue(const Variant& AValue);

} // namespace ormel::server
