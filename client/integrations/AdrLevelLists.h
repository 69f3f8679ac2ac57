#pragma once
// The nine level lists of the address editor (region down to house), each read from the address
// register through the server's register connection or from the local address books, on demand and
// once until a change above it; and the links between a register object and its local book row.
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/data/TempDataSets.h"
#include "core/Variant.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ormel::client::integrations {

enum class TDBSourceMode { dbFIAS, dbLocal };

enum TAdrLevel { alRegion, alRaion, alSelsovet, alGorod, alRai, alNP, alPlan, alStreet, alDom, alCount };

// A list's text with its values as parameters (":P1".. in the text).
struct TLevelQuery {
    QString SQL;
    services::TSQLParams Params;
};

// Where the rows of a list come from.
class IAdrListSource {
public:
    virtual ~IAdrListSource() = default;
    // The list gets every column and row of the text's result and is left open.
    virtual void Fill(TDBSourceMode AMode, const TLevelQuery& AQuery, db::TMemDataSet& AList) = 0;
};

// The program's source: the register through the client data module's FIASCustomQryCDS (the
// server's register connection), the local books through a temporary dataset of the editor.
class TServerAdrListSource : public IAdrListSource {
public:
    explicit TServerAdrListSource(int AFIASDBType)
        : FFIASDBType(AFIASDBType)
    {
    }
    ~TServerAdrListSource() override;
    void Fill(TDBSourceMode AMode, const TLevelQuery& AQuery, db::TMemDataSet& AList) override;

private:
    int FFIASDBType;
    std::unique_ptr<TOrmelClientDataSet> FInnerQuery;
};

// "IS NULL" for an empty value, else "= :Pn" with the value added to the parameters.
QString SqlEquals(const Variant& AValue, services::TSQLParams& AParams);

class TAdrLevelLists {
public:
    explicit TAdrLevelLists(IAdrListSource& ASource);

    TDBSourceMode Mode = TDBSourceMode::dbLocal;
    int FIASDBType = 1; // 0 Microsoft SQL Server, 1 PostgreSQL, 2 dBase files
    // The chosen value of a level (its key in the list): the editor's combos.
    std::function<Variant(TAdrLevel)> ValueOf;

    db::TMemDataSet& List(TAdrLevel ALevel) { return *FLists[ALevel]; }
    // The column a level's value is: the register's key, or ID for the local books.
    QString KeyField(TAdrLevel ALevel) const;
    static QString KeyField(TAdrLevel ALevel, TDBSourceMode AMode);
    // The column the combo shows.
    static QString ShowField(TAdrLevel ALevel);
    static QString TableWord(TAdrLevel ALevel);
    // The list's dataset name, which its errors carry.
    static QString ListName(TAdrLevel ALevel);
    static const std::vector<TAdrLevel>& Parents(TAdrLevel ALevel);

    // Reads the list when it is closed; false when it stays closed (no parent chosen).
    bool LoadLevelList(TAdrLevel ALevel);
    void ReloadLevelList(TAdrLevel ALevel);
    void CloseList(TAdrLevel ALevel);
    // Closes the list and drops the columns of the last source.
    void DropListFields(TAdrLevel ALevel);
    // The text for the values chosen now; none when the list is not to be read.
    std::optional<TLevelQuery> LevelQuery(TAdrLevel ALevel) const;
    // A value of the level's list row with the key.
    Variant RowValue(TAdrLevel ALevel, const Variant& AKey, const QString& AField);
    int QueryCount() const { return FQueries; }

private:
    // The list from the register through the server, or from the local books.
    bool LoadFiasLevelList(TAdrLevel ALevel);
    bool LoadLocalLevelList(TAdrLevel ALevel);
    bool FillList(TAdrLevel ALevel, const std::optional<TLevelQuery>& AQuery);
    bool ParentsChosen(TAdrLevel ALevel) const;
    std::optional<TLevelQuery> FiasQuery(TAdrLevel ALevel) const;
    std::optional<TLevelQuery> LocalQuery(TAdrLevel ALevel) const;
    Variant ParentValue(TAdrLevel ALevel) const;
    QString OkatoPrefix(TAdrLevel ALevel) const;
    Variant Value(TAdrLevel ALevel) const { return ValueOf ? ValueOf(ALevel) : Variant(); }

    IAdrListSource& FSource;
    std::array<std::unique_ptr<TOrmelMemDataSet>, alCount> FLists;
    int FQueries = 0;
};

// The stored routine of the database that links a register object: name, values by position and
// the output's name; the program's is ExecUniversalStoredProc.
using TLinkCall = std::function<Variant(const QString& AName, const VariantArray& AValues, const QString& AOutName)>;
TLinkCall ProgramLinkCall();

// The register key of a local book row (empty for an empty ID, or a row without one).
Variant GetLocalFiasKey(const Variant& ALocalID, const QString& ATable, const QString& AKeyColumn);

// The local ID of the register object with the key in the level's list, linked (made when missing)
// by the database; ALevelCode 0 areas, 1 towns, 2 town districts, 3 settlements of a town, 4 planning
// elements, 5 streets, 6 houses. An empty key is empty without a call.
Variant MapFiasToLocal(int ALevelCode, const Variant& AKey, const VariantArray& AArgs, db::TDataSet& AList,
    const QString& AKeyColumn, const TLinkCall& ACall);

} // namespace ormel::client::integrations
