#pragma once
// The developer's check of a data module's dataset definitions against what the server and the
// database return now: each dataset (a query, a stored procedure, a client dataset) is compared with
// a fresh reference copy, every difference becomes a line of the protocol, and what the fix options
// allow is corrected in place.
#include "db/ClientDataSet.h"
#include "shared/OrmelConnection.h"
#include "shared/OrmelQuery.h"
#include "shared/OrmelStoredProc.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace ormel::shared {

struct TOrmelFetcherCheckComponents {
    bool OrmelQueries = true;
    bool OrmelStoredProc = true;
    bool ClientDataSets = true;
};

// Switching the name check off switches the other parameter checks off; switching any of them on
// switches the name check on.
class TOrmelFetcherCheckOptions {
public:
    bool CheckFieldType = true;
    bool CheckFieldPrecision = true;
    bool CheckFieldReadOnly = false;
    bool CheckFieldRequired = false;
    bool CheckFieldSize = true;
    bool CheckFieldDefsDataType = true;
    bool CheckFieldDefsPrecision = true;
    bool CheckFieldDefsSize = true;
    bool IncludeTop1 = false;
    bool ProtocolOnlyWarning = false;

    bool CheckParamName() const { return FParamName; }
    bool CheckParamDataType() const { return FParamDataType; }
    bool CheckParamDefaultValue() const { return FParamDefaultValue; }
    bool CheckParamNumericScale() const { return FParamNumericScale; }
    bool CheckParamPrecision() const { return FParamPrecision; }
    bool CheckParamSize() const { return FParamSize; }
    void SetCheckParamName(bool v);
    void SetCheckParamDataType(bool v) { SetDependent(FParamDataType, v); }
    void SetCheckParamDefaultValue(bool v) { SetDependent(FParamDefaultValue, v); }
    void SetCheckParamNumericScale(bool v) { SetDependent(FParamNumericScale, v); }
    void SetCheckParamPrecision(bool v) { SetDependent(FParamPrecision, v); }
    void SetCheckParamSize(bool v) { SetDependent(FParamSize, v); }

private:
    void SetDependent(bool& AOption, bool v);
    bool FParamName = true, FParamDataType = true, FParamDefaultValue = false, FParamNumericScale = true, FParamPrecision = true,
         FParamSize = true;
};

struct TOrmelFetcherFixOptions {
    bool FixFieldPrecision = true;
    bool FixFieldReadOnly = false;
    bool FixFieldRequired = false;
    bool FixFieldSize = true;
    bool FixParamDataType = true;
    bool FixParamNumericScale = true;
    bool FixParamPrecision = true;
    bool FixParamSize = true;
    bool FixfieldDefsDataType = true;
    bool FixfieldDefsPrecision = true;
    bool FixfieldDefsSize = true;
};

// One component of the checked module: a dataset (a query or a client dataset) or a stored procedure.
struct TFetcherComponent {
    QString Name;
    db::TDataSet* DataSet = nullptr;
    TOrmelStoredProc* StoredProc = nullptr;
};

// What the run shows while it works: the progress window and the closing message; unassigned, nothing.
struct TFetcherUI {
    std::function<void(const QString& AText)> SetStatus;
    std::function<void(int AValue, bool IsMax)> SetProgress;
    std::function<void()> Close; // the progress window goes, on every path
    std::function<void(const QString& AText)> ShowMessage;
};

// The platform class a field of the type is an object of ("TIntegerField", "TStringField", ...).
QString FieldClassName(TFieldType AType);

class TOrmelFetcher {
public:
    // The owner's components, asked at every run, in their order.
    explicit TOrmelFetcher(std::function<std::vector<TFetcherComponent>()> AOwnerComponents);

    bool Active() const { return false; }
    // True runs the check once; it reads False again afterwards, also after a failure.
    void SetActive(bool Value);
    void DoCheck();

    TOrmelFetcherCheckComponents CheckComponents;
    TOrmelFetcherCheckOptions CheckOptions;
    TOrmelFetcherFixOptions FixOptions;
    TConvertDefaultSQLToPostgreSQL OnContertFromPGProc;
    TFetcherUI UI;

    const QStringList& Protocol() const { return FProtocol; }
    const QStringList& ExcludedComponents() const { return FExcluded; }
    const QStringList& IncludedComponents() const { return FIncluded; }
    // The lines are copied, then blank lines and blanks at the start and end of the whole text go.
    void SetExcludedComponents(const QStringList& ALines);
    void SetIncludedComponents(const QStringList& ALines);

private:
    void CheckQuery(const QString& AName, TOrmelQuery& AQuery);
    void CheckStoredProc(const QString& AName, TOrmelStoredProc& AProc);
    void CheckClientDataSet(const QString& AName, db::TClientDataSet& ACDS);
    enum TParamsKind : uint8_t { pkClientDataSet, pkQuery, pkStoredProc };
    // False when the component's check ends here.
    bool CheckParams(const QString& AName, db::TParams& AParams, const db::TParams& ARef, TParamsKind AKind);
    void CheckFields(const QString& AName, db::TDataSet& ADataSet, db::TDataSet& ARef);
    void Warn(const QString& ALine) { FProtocol << ALine; }
    void Info(const QString& ALine);
    bool Skipped(const QString& AName) const;

    std::function<std::vector<TFetcherComponent>()> FOwnerComponents;
    QStringList FProtocol, FExcluded, FIncluded;
};

} // namespace ormel::shared
