#pragma once
// A stored procedure of the module's database for one call: made on the connection OrmelDB by name,
// its parameters named as the Microsoft SQL Server habit has them ("@Name"; the connection renames
// them for PostgreSQL) and typed by the caller, so that the database picks the procedure by its
// parameters. A parameter not set keeps the procedure's default.
#include "core/Variant.h"
#include "shared/OrmelStoredProc.h"

#include <map>
#include <memory>
#include <vector>

namespace ormel::server {

class TDM;

class TServerStoredProc {
public:
    TServerStoredProc(TDM& ADM, const QString& AProcName);
    ~TServerStoredProc();
    TServerStoredProc(const TServerStoredProc&) = delete;
    TServerStoredProc& operator=(const TServerStoredProc&) = delete;

    TServerStoredProc& In(const QString& AName, TFieldType AType, const Variant& AValue);
    TServerStoredProc& InOut(const QString& AName, TFieldType AType, const Variant& AValue);
    TServerStoredProc& Out(const QString& AName, TFieldType AType);
    void Execute();
    // The value of a parameter after the run, by either spelling of its name.
    const Variant& Value(const QString& AName) const;

private:
    TDM& FDM;
    shared::TOrmelStoredProc FProc;
    bool FDone = false;
};

// A function of the application's own schema as the database declares it: the overload with the
// most parameters. A "dbo." prefix is the habit of the other dialect; a name of another schema is
// treated as one the database lacks.
struct TProcArgument {
    QString Name; // as declared, lower case ("v_key_id")
    QString Type; // "integer", "numeric(18,2)" ...
    db::TParamType Kind; // input, output or input-output
};
struct TProcDeclaration {
    QString CallName; // schema and name quoted for a statement
    QString Name; // "public." and the name as declared, for a TServerStoredProc
    bool IsProcedure = false; // run by call rather than select
    QString ResultType; // of a function giving one value; empty when it gives its outputs or nothing
    std::vector<TProcArgument> Arguments;
};
TProcDeclaration DeclaredProcedure(TDM& ADM, const QString& AProc);

// The parameters by name without "v_", lower case, to their type and whether they give a value back.
struct TDeclared {
    QString Type;
    bool InOut;
};
std::map<QString, TDeclared> ParametersOf(const TProcDeclaration& AProc);
// Sets "@AName" typed and passed as the procedure declares it; a date before 1900 becomes 1.1.1900
// with ADatesFrom1900. Raises "Parameter '@AName' not found" for a name it does not declare.
void SetDeclaredParam(TServerStoredProc& AProc, const std::map<QString, TDeclared>& ADeclared, const QString& AName,
    const Variant& AValue, bool ADatesFrom1900 = false);

// The field type of a database type name, and a value as that type takes it.
TFieldType FieldTypeOfDatabaseType(const QString& AType);
Variant ValueFor(TFieldType AType, const Variant& AValue);

// A double of the remote interface as an exact decimal, through its shortest decimal text, and back.
Decimal DecimalOfDouble(double AValue);
double DoubleOfValue(const Variant& AValue);

} // namespace ormel::server
