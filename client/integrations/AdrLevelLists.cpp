/*
 * Builds, reads and links the address pick lists, one in-memory list per level. A level's query is
 * assembled from the values chosen above it, for the register or for the local books depending on
 * Mode, and handed to the list source, which runs it and copies the rows. Queries also look into
 * parent lists that are already loaded, so the order in which levels are loaded and closed
 * matters. An open list is reused until it is closed. MapFiasToLocal turns a chosen register row
 * into a local book ID through a stored procedure, reading the arguments from that loaded row.
 */
#include "client/integrations/AdrLevelLists.h"

#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"
#include "db/Field.h"
#include "shared/ShareKlientServerFunc.h"

#include <QRegularExpression>

namespace ormel::client::integrations {

namespace {

// Blank text counts as empty too, so a value of spaces is treated as "not chosen" by the queries
// and the parent checks.
bool Empty(const Variant& v)
{
    return v.IsEmptyOrNull() || v.AsString().trimmed().isEmpty();
}

// Adds the value to the list and returns its placeholder. The number comes from the list's size:
// with one parameter already there, the new one is P2 and the text gets ":P2". The value itself
// does not enter the SQL text, and removing single entries from the list would break the
// numbering.
QString Param(const Variant& AValue, services::TSQLParams& AParams)
{
    const QString name = QStringLiteral("P%1").arg(AParams.size() + 1);
    AParams.emplace_back(name, AValue);
    return QLatin1Char(':') + name;
}

// Controls off while a list is refilled.
struct TQuiet {
    // The destructor turns the controls back on, also when the refill throws.
    db::TDataSet& D;
    explicit TQuiet(db::TDataSet& AD)
        : D(AD)
    {
        D.DisableControls();
    }
    ~TQuiet() { D.EnableControls(); }
};

void CopyInto(db::TDataSet& ASource, db::TMemDataSet& AList)
{
    TQuiet quiet(AList);
    // The old sort is dropped before loading because the new rows may come from the other source
    // and have other columns; LoadLevelList sets the sort again afterwards.
    AList.SetIndexFieldNames(QString());
    AList.LoadFromDataSet(ASource);
}

} // namespace

// Gives the right-hand side of a condition, to be put after a column name. An empty value becomes
// IS NULL, since "= NULL" matches no row in SQL, and adds no parameter; 7 as the first value
// becomes "= :P1".
QString SqlEquals(const Variant& AValue, services::TSQLParams& AParams)
{
    if (Empty(AValue))
        return QStringLiteral("IS NULL");
    return QStringLiteral("= ") + Param(AValue, AParams);
}

// -- the program's source ------------------------------------------------------------------------------

TServerAdrListSource::~TServerAdrListSource()
{
    // The query is made on the first local fill, so it may not exist here.
    if (FInnerQuery)
        services::FreeCDS(FInnerQuery);
}

void TServerAdrListSource::Fill(TDBSourceMode AMode, const TLevelQuery& AQuery, db::TMemDataSet& AList)
{
    if (AMode == TDBSourceMode::dbFIAS) {
        // The register is read through a dataset fetched by name from the services, not owned
        // here. It is therefore closed on each way out, and its rows are copied into the list
        // before that.
        TOrmelClientDataSet& q = services::Services().DataSets().ClientDataSet(QStringLiteral("FIASCustomQryCDS"));
        q.Close();
        try {
            // The dialect is chosen separately for each database: by the register's type here, by
            // the program's own database in the local branch below.
            q.SetCommandText(FFIASDBType == 1 ? shared::ConvertDefaultSQLToPostgreSQL(AQuery.SQL) : AQuery.SQL);
            // The dataset is reused, so the parameters of the previous query must go before the
            // new ones are added.
            q.Params().Clear();
            for (const auto& [name, value] : AQuery.Params)
                q.Params().Add(name).SetValue(value);
            q.Open();
            CopyInto(q, AList);
        } catch (...) {
            q.Close();
            throw;
        }
        q.Close();
        return;
    }
    // Made once and kept for later local fills; "SELECT 0" is just a placeholder text, replaced
    // before the query is opened.
    if (!FInnerQuery)
        FInnerQuery = services::CreateTempDataSet(QStringLiteral("SELECT 0"), true);
    FInnerQuery->Close();
    try {
        FInnerQuery->SetCommandText(
            services::Services().PostgreSQL ? shared::ConvertDefaultSQLToPostgreSQL(AQuery.SQL) : AQuery.SQL);
        FInnerQuery->Params().Clear();
        for (const auto& [name, value] : AQuery.Params)
            FInnerQuery->Params().Add(name).SetValue(value);
        FInnerQuery->Open();
        CopyInto(*FInnerQuery, AList);
    } catch (...) {
        FInnerQuery->Close();
        throw;
    }
    FInnerQuery->Close();
}

// -- the lists -----------------------------------------------------------------------------------------

TAdrLevelLists::TAdrLevelLists(IAdrListSource& ASource)
    : FSource(ASource)
{
    // No list is read here, so the source need not be ready to answer yet. It is held by reference
    // and must outlive this object.
    for (int i = 0; i < alCount; ++i) {
        FLists[i] = std::make_unique<TOrmelMemDataSet>();
        FLists[i]->SetName(ListName(TAdrLevel(i)));
    }
}

QString TAdrLevelLists::ListName(TAdrLevel ALevel)
{
    // Indexed by level, so the order must follow TAdrLevel; the same holds for the tables in
    // TableWord and Parents.
    static const char* const names[]
        = {"RegionData", "RaionData", "SelsovetData", "GorodData", "RaiData", "NPData", "PlanData", "StreetData", "DomData"};
    return QString::fromLatin1(names[ALevel]);
}

QString TAdrLevelLists::KeyField(TAdrLevel ALevel) const
{
    return KeyField(ALevel, Mode);
}

// The column whose value identifies a row, and so what Value() holds for a chosen level. In
// register mode two levels are keyed by their OKATO code, not by a GUID, and the city query relies
// on that.
QString TAdrLevelLists::KeyField(TAdrLevel ALevel, TDBSourceMode AMode)
{
    if (AMode == TDBSourceMode::dbLocal)
        return QStringLiteral("ID");
    switch (ALevel) {
    case alSelsovet:
    case alRai: return QStringLiteral("OKATO");
    case alDom: return QStringLiteral("HOUSEGUID");
    default: return QStringLiteral("AOGUID");
    }
}

QString TAdrLevelLists::ShowField(TAdrLevel ALevel)
{
    switch (ALevel) {
    case alRegion: return QStringLiteral("DisplayName");
    case alDom: return QStringLiteral("DOM");
    default: return QStringLiteral("Name");
    }
}

// Region and district share one table; the queries tell them apart by the area level.
QString TAdrLevelLists::TableWord(TAdrLevel ALevel)
{
    static const char* const words[]
        = {"SpArea", "SpArea", "SpSelsvt", "SpGorod", "SpRai", "SpNP", "SpPlan", "SpStreet", "SpDom"};
    return QString::fromLatin1(words[ALevel]);
}

// Lists the levels above in order from the highest to the deepest. ParentValue and OkatoPrefix let
// a later entry override an earlier one, so the order is part of the meaning.
const std::vector<TAdrLevel>& TAdrLevelLists::Parents(TAdrLevel ALevel)
{
    static const std::vector<TAdrLevel> parents[] = {{}, {alRegion}, {alRegion, alRaion}, {alRegion, alRaion}, {alGorod},
        {alGorod}, {alRegion, alRaion, alGorod, alNP}, {alGorod, alNP, alPlan}, {alGorod, alNP, alPlan, alStreet}};
    return parents[ALevel];
}

// Takes the deepest chosen parent. For a street under a chosen city and settlement with no
// planning element, the result is the settlement's value.
Variant TAdrLevelLists::ParentValue(TAdrLevel ALevel) const
{
    Variant v;
    for (TAdrLevel p : Parents(ALevel))
        if (!Empty(Value(p)))
            v = Value(p);
    return v;
}

// Reads a field of the row with the given key from the level's loaded list. It does not load
// anything: with a closed list, or one without the key column of the current mode, the result is
// empty.
Variant TAdrLevelLists::RowValue(TAdrLevel ALevel, const Variant& AKey, const QString& AField)
{
    db::TMemDataSet& l = List(ALevel);
    if (Empty(AKey) || !l.Active() || !l.FindField(KeyField(ALevel)) || !l.FindField(AField))
        return Variant();
    const Variant v = l.Lookup(KeyField(ALevel), AKey, AField);
    return v.IsEmpty() ? Variant() : v;
}

// The deepest chosen parent whose loaded row has an OKATO wins, and its first five characters are
// kept. With region 45000000000 and district 45286000000 the result is "45286".
QString TAdrLevelLists::OkatoPrefix(TAdrLevel ALevel) const
{
    QString okato;
    for (TAdrLevel p : Parents(ALevel)) {
        const Variant v = Value(p);
        if (Empty(v))
            continue;
        const Variant o = const_cast<TAdrLevelLists*>(this)->RowValue(p, v, QStringLiteral("OKATO"));
        if (!Empty(o))
            okato = o.AsString();
    }
    return okato.left(5);
}

bool TAdrLevelLists::ParentsChosen(TAdrLevel ALevel) const
{
    // a level under others is read only once one of them is chosen
    return Parents(ALevel).empty() || !Empty(ParentValue(ALevel));
}

// Returns the query a load would use at this moment, without running it; nullopt means the level
// cannot be listed yet.
std::optional<TLevelQuery> TAdrLevelLists::LevelQuery(TAdrLevel ALevel) const
{
    if (!ParentsChosen(ALevel))
        return std::nullopt;
    return Mode == TDBSourceMode::dbFIAS ? FiasQuery(ALevel) : LocalQuery(ALevel);
}

std::optional<TLevelQuery> TAdrLevelLists::FiasQuery(TAdrLevel ALevel) const
{
    TLevelQuery q;
    const Variant parent = ParentValue(ALevel);
    // This may already add the parent as P1, so conditions added later are numbered from P2.
    const QString cond = ALevel == alRegion ? QStringLiteral("IS NULL") : SqlEquals(parent, q.Params);
    switch (ALevel) {
    case alDom: {
        // Joining text with NULL gives NULL, so ISNULL drops a missing part together with its
        // label. A house without a BUILDNUM shows no "корпус".
        const QString house = QStringLiteral("ISNULL(DS.Name + ' ' + D.HOUSENUM, '') + ISNULL(' корпус ' + D.BUILDNUM, '') + "
                                             "ISNULL(' ' + DS2.Name + ' ' + D.STRUCNUM, '')");
        QString table = QStringLiteral("SpDom");
        if (FIASDBType == 2) {
            // a dBase register keeps the houses of each region in a table of its own
            const QString code = const_cast<TAdrLevelLists*>(this)
                                     ->RowValue(alRegion, Value(alRegion), QStringLiteral("CODE"))
                                     .AsString()
                                     .left(2);
            // The code becomes part of the table name and cannot be bound as a parameter, so
            // nothing but two digits is accepted: a CODE starting with 77 gives SpDom77. If the
            // region's list is not loaded the code is empty and the houses are not read.
            static const QRegularExpression digits(QStringLiteral("^[0-9]{2}$"));
            if (!digits.match(code).hasMatch())
                return std::nullopt;
            table += code;
        }
        q.SQL = QStringLiteral("SELECT D.*, LTRIM(RTRIM(%1)) as DOM FROM (%2 D LEFT JOIN SPEST DS ON DS.ESTSTATID = D.ESTSTATUS)"
                               " LEFT JOIN SPSTROEN DS2 ON DS2.STRSTATID = D.STRSTATUS WHERE D.AOGUID %3"
                               " ORDER BY D.HOUSENUM, D.BUILDNUM, D.STRUCNUM")
                    .arg(house, table, cond);
        return q;
    }
    case alSelsovet:
    case alRai:
        // These levels are searched by OKATO, not by parent GUID. The parameter added for the
        // parent condition is not used in the text, so it is removed and numbering restarts at P1.
        q.Params.clear();
        q.SQL = QStringLiteral("SELECT * FROM %1 WHERE OKATO LIKE %2")
                    .arg(TableWord(ALevel), Param(Variant(OkatoPrefix(ALevel) + QLatin1Char('%')), q.Params));
        return q;
    case alGorod: {
        QString extra;
        const Variant selsovet = Value(alSelsovet);
        const Variant region = Value(alRegion);
        static const QStringList ownRecord = {QStringLiteral("0C5B2444-70A0-4932-980C-B4DC0D3F02B5"),
            QStringLiteral("C2DEB16A-0330-4F05-821F-1D09C93331E6"), QStringLiteral("6FDECB78-893A-4E3F-A5BA-AA062459463B")};
        // In this mode the chosen value is itself an OKATO code, so its first eight characters
        // serve directly as the pattern.
        if (!Empty(selsovet))
            extra = QStringLiteral(" AND OKATO LIKE ") + Param(Variant(selsovet.AsString().left(8) + QLatin1Char('%')), q.Params);
        else if (!Empty(region) && Empty(Value(alRaion)) && ownRecord.contains(region.AsString().toUpper()))
            // the cities of federal significance are listed among their own cities
            extra = QStringLiteral(" OR AOGUID = ") + Param(region, q.Params);
        q.SQL = QStringLiteral("SELECT * FROM SPGOROD WHERE PARENTGUID %1 AND AOLEVEL IN (4,6)%2").arg(cond, extra);
        return q;
    }
    default: {
        // Values of AOLEVEL for each level, indexed by TAdrLevel; the blank entries belong to
        // levels handled in the cases above.
        static const char* const codes[] = {"1,2", "3", "", "", "", "6", "65", "7", ""};
        const QString table = ALevel == alPlan ? QStringLiteral("SpPlan") : TableWord(ALevel);
        q.SQL = QStringLiteral("SELECT *, Name as DisplayName FROM %1 WHERE PARENTGUID %2 AND AOLEVEL IN (%3)")
                    .arg(table, cond, QString::fromLatin1(codes[ALevel]));
        return q;
    }
    }
}

std::optional<TLevelQuery> TAdrLevelLists::LocalQuery(TAdrLevel ALevel) const
{
    TLevelQuery q;
    const Variant parent = ParentValue(ALevel);
    const QString live = QStringLiteral("IsNull(%1.IsDel,'N') = 'N'");
    // The three area levels share this query. A region is a row whose Main_ID is its own ID; a
    // district or a rural council points to the ID of its parent area.
    auto area = [&](int ALevelNo, const QString& AMain) {
        return QStringLiteral(
            "SELECT A.*, ISNULL(A.OffName, A.Name) as DisplayName, CAST(LOWER(Pfx.Name) as varchar(32)) as Prefix"
            " FROM SpArea A LEFT JOIN SpAdrPrefix Pfx ON Pfx.ID = A.SpAdrPrefix_ID"
            " WHERE %1 AND A.AREALEVEL = %2 AND A.Main_ID %3")
            .arg(live.arg(QStringLiteral("A")))
            .arg(ALevelNo)
            .arg(AMain);
    };
    switch (ALevel) {
    case alRegion: q.SQL = area(1, QStringLiteral("= A.ID")); return q;
    case alRaion: q.SQL = area(2, QStringLiteral("= ") + Param(parent, q.Params)); return q;
    case alSelsovet: q.SQL = area(3, QStringLiteral("= ") + Param(parent, q.Params)); return q;
    case alGorod: {
        const QString sel = QStringLiteral("SELECT G.*, P.Prefix as Prefix FROM SpGorod G"
                                           " LEFT JOIN SpGorodPrefix P ON P.ID = G.SpGorodPrefix_ID WHERE %1")
                                .arg(live.arg(QStringLiteral("G")));
        QString okato;
        const Variant selsovet = Value(alSelsovet);
        if (!Empty(selsovet)) {
            // Here the chosen value is a local ID, so the OKATO has to be looked up in the loaded
            // list. For 12345678000 the second half of the union takes cities matching
            // "12345678%", besides those of the chosen area; UNION removes the repeats.
            const Variant o = const_cast<TAdrLevelLists*>(this)->RowValue(alSelsovet, selsovet, QStringLiteral("OKATO"));
            if (!Empty(o))
                okato = QStringLiteral(" AND G.OKATO LIKE ") + Param(Variant(o.AsString().left(8) + QLatin1Char('%')), q.Params);
        }
        q.SQL = sel + QStringLiteral(" AND G.SpArea_ID = ") + Param(parent, q.Params) + QStringLiteral(" UNION ") + sel + okato;
        return q;
    }
    case alRai:
        q.SQL = QStringLiteral("SELECT R.* FROM SpRai R WHERE %1 AND R.SpGorod_ID = %2")
                    .arg(live.arg(QStringLiteral("R")), Param(parent, q.Params));
        return q;
    case alNP:
        q.SQL = QStringLiteral("SELECT N.*, P.Prefix as Prefix FROM SpNP N LEFT JOIN SpGorodPrefix P ON P.ID = N.SpGorodPrefix_ID"
                               " WHERE %1 AND N.SpGorod_ID = %2")
                    .arg(live.arg(QStringLiteral("N")), Param(parent, q.Params));
        return q;
    case alPlan: {
        // The deepest chosen area counts, including the rural council, which Parents does not name
        // for this level.
        Variant deepest;
        for (TAdrLevel a : {alRegion, alRaion, alSelsovet})
            if (!Empty(Value(a)))
                deepest = Value(a);
        // Each condition is strict: an unchosen level must be NULL in the row. With area 5 and
        // city 7 chosen and no settlement, the text asks for SpArea_ID = :P1, SpGorod_ID = :P2 and
        // SpNP_ID IS NULL.
        const QString a = SqlEquals(deepest, q.Params);
        const QString g = SqlEquals(Value(alGorod), q.Params);
        const QString n = SqlEquals(Value(alNP), q.Params);
        q.SQL = QStringLiteral(
            "SELECT S.*, P.Prefix as Prefix FROM SpPlanStruct S LEFT JOIN SpAdrPrefix P ON P.ID = S.SpAdrPrefix_ID"
            " WHERE %1 AND S.SpArea_ID %2 AND S.SpGorod_ID %3 AND S.SpNP_ID %4")
                    .arg(live.arg(QStringLiteral("S")), a, g, n);
        return q;
    }
    case alStreet: {
        const QString g = SqlEquals(Value(alGorod), q.Params);
        const QString n = SqlEquals(Value(alNP), q.Params);
        const QString p = SqlEquals(Value(alPlan), q.Params);
        // A street may leave its city or planning element unset and is still listed, but its
        // settlement must match exactly. The last condition shuts out streets tied to none of the
        // three, which would otherwise appear whenever no settlement is chosen.
        q.SQL = QStringLiteral(
            "SELECT S.*, P.Prefix as Prefix FROM SpStreet S LEFT JOIN SpStreetPrefix P ON P.ID = S.SpStreetPrefix_ID"
            " WHERE %1 AND (S.SpGorod_ID IS NULL OR S.SpGorod_ID %2) AND S.SpNP_ID %3"
            " AND (S.SpPlanStruct_ID IS NULL OR S.SpPlanStruct_ID %4)"
            " AND NOT (S.SpGorod_ID IS NULL AND S.SpNP_ID IS NULL AND S.SpPlanStruct_ID IS NULL)")
                    .arg(live.arg(QStringLiteral("S")), g, n, p);
        return q;
    }
    case alDom: {
        const QString g = SqlEquals(Value(alGorod), q.Params);
        const QString n = SqlEquals(Value(alNP), q.Params);
        const QString p = SqlEquals(Value(alPlan), q.Params);
        const QString s = SqlEquals(Value(alStreet), q.Params);
        // A house must match all four levels, so with no street chosen the list holds the houses
        // that have no street. LTRIM removes the space left in front when there is no number: "
        // корпус 2" becomes "корпус 2".
        q.SQL = QStringLiteral("SELECT D.*, LTRIM(CASE WHEN IsNull(D.NUM,'') = '' THEN '' ELSE 'Дом ' + D.NUM END"
                               " + CASE WHEN IsNull(D.Korpus,'') = '' THEN '' ELSE ' корпус ' + D.Korpus END"
                               " + CASE WHEN IsNull(D.Stroen,'') = '' THEN '' ELSE ' строение ' + D.Stroen END) as DOM"
                               " FROM SpDom D WHERE %1 AND D.SpGorod_ID %2 AND D.SpNP_ID %3 AND D.SpPlanStruct_ID %4"
                               " AND D.SpStreet_ID %5 ORDER BY D.NUM, D.Korpus, D.Stroen")
                    .arg(live.arg(QStringLiteral("D")), g, n, p, s);
        return q;
    }
    default: break;
    }
    throw EOrmelError(QStringLiteral(" Внутренняя ошибка программы. Работа с указанным справочником (%1) не поддерживается!")
                          .arg(TableWord(ALevel)));
}

// Reads the list if it is not open yet. An open list is kept even if a parent value or Mode has
// changed since, so it must be closed or reloaded after such a change. Returns false when the
// parents do not allow a query.
bool TAdrLevelLists::LoadLevelList(TAdrLevel ALevel)
{
    db::TMemDataSet& l = List(ALevel);
    if (l.Active())
        return true;
    if (!(Mode == TDBSourceMode::dbFIAS ? LoadFiasLevelList(ALevel) : LoadLocalLevelList(ALevel)))
        return false;
    // the combos list their rows by the shown name; houses keep the order they were read in
    if (ALevel != alDom && l.Active())
        if (const db::TField* show = l.FindField(ShowField(ALevel)))
            l.SetIndexFieldNames(show->FieldName());
    return l.Active();
}

bool TAdrLevelLists::LoadFiasLevelList(TAdrLevel ALevel)
{
    return ParentsChosen(ALevel) && FillList(ALevel, FiasQuery(ALevel));
}

bool TAdrLevelLists::LoadLocalLevelList(TAdrLevel ALevel)
{
    return ParentsChosen(ALevel) && FillList(ALevel, LocalQuery(ALevel));
}

bool TAdrLevelLists::FillList(TAdrLevel ALevel, const std::optional<TLevelQuery>& AQuery)
{
    if (!AQuery)
        return false;
    // Counted before the call, so a read that throws is counted as well.
    ++FQueries;
    FSource.Fill(Mode, *AQuery, List(ALevel));
    return true;
}

// If the parents no longer allow a query, the list simply stays closed.
void TAdrLevelLists::ReloadLevelList(TAdrLevel ALevel)
{
    CloseList(ALevel);
    LoadLevelList(ALevel);
}

void TAdrLevelLists::CloseList(TAdrLevel ALevel)
{
    List(ALevel).Close();
}

// Closing a list keeps its columns; this removes the sort, fields and definitions too, so that the
// next fill can bring other columns, such as those of the other source.
void TAdrLevelLists::DropListFields(TAdrLevel ALevel)
{
    db::TMemDataSet& l = List(ALevel);
    TQuiet quiet(l);
    l.Close();
    l.SetIndexFieldNames(QString());
    l.ClearFields();
    l.FieldDefs().Clear();
}

// -- links to the local books --------------------------------------------------------------------------

TLinkCall ProgramLinkCall()
{
    return [](const QString& AName, const VariantArray& AValues, const QString& AOutName) {
        return services::ExecUniversalStoredProc(AName, AValues, {}, {AOutName});
    };
}

Variant GetLocalFiasKey(const Variant& ALocalID, const QString& ATable, const QString& AKeyColumn)
{
    if (Empty(ALocalID))
        return Variant();
    // Table and column names cannot be bound as parameters and go into the text, so they are
    // checked first; the ID is bound.
    services::CheckSQLIdentifier(ATable);
    services::CheckSQLIdentifier(AKeyColumn);
    const Variant v = services::GetSQLValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID").arg(AKeyColumn, ATable), {{QStringLiteral("ID"), ALocalID}});
    return Empty(v) ? Variant() : v;
}

// Returns the local ID for the register row AKey, or an empty value when no key is given or the
// procedure returns none. AList must be open and contain the key; its cursor is left on that row.
// AArgs carries the local IDs of the levels above, and for level code 0 the area level as its
// second item.
Variant MapFiasToLocal(int ALevelCode, const Variant& AKey, const VariantArray& AArgs, db::TDataSet& AList,
    const QString& AKeyColumn, const TLinkCall& ACall)
{
    if (Empty(AKey))
        return Variant();
    if (!AList.Active() || !AList.Locate(AKeyColumn, AKey))
        throw EOrmelError(QStringLiteral("Внутренняя ошибка программы. Не удалось найти запись в динамическом справочнике."));
    // Reads the row found by Locate. A column the list does not have is passed as NULL, not
    // reported as an error.
    auto f = [&](const char* AName) {
        const db::TField* field = AList.FindField(QString::fromLatin1(AName));
        return field && !field->IsNull() ? field->Value() : Variant::Null();
    };
    struct TRow {
        int Args;
        const char* Wording;
    };
    // Indexed by ALevelCode, which is not TAdrLevel: code 0 covers region, district and rural
    // council together. Checking the count here keeps the AArgs[0] and AArgs[1] reads below within
    // range.
    static const TRow rows[] = {{2, "регионов/районов/поселений"}, {1, "городов"}, {1, "районов города"},
        {1, "населенных пунктов городов"}, {3, "элементов планировочной структуры"}, {3, "улиц"}, {4, "домов"}};
    if (ALevelCode < 0 || ALevelCode > 6)
        throw EOrmelError(QStringLiteral("Неверное значение \"AREALEVEL\""));
    if (int(AArgs.size()) != rows[ALevelCode].Args)
        throw EOrmelError(QStringLiteral("Неверное число параметров в массиве \"Args\" для получения записи из таблицы ")
            + QString::fromUtf8(rows[ALevelCode].Wording));
    const Variant none = Variant::Null();
    const Variant off = Variant(int32_t(0));
    // The values are passed without names, so their order has to fit the procedure. Cities and
    // settlements add one parent to these ten, eleven in all; planning elements and streets add
    // three, thirteen in all.
    auto ten = [&] {
        return VariantArray {
            AKey, none, off, f("Name"), f("FullName"), f("OKATO"), f("Code"), f("OKTMO"), f("PARENTGUID"), f("PREFIX_ID")};
    };
    QString name, out;
    VariantArray values;
    switch (ALevelCode) {
    case 0: {
        // An empty area level becomes 0 and ends in the error below. Levels 1 and 2 share a
        // procedure that is also given the level; level 3 has its own with a shorter argument
        // list.
        const int level = Empty(AArgs[1]) ? 0 : AArgs[1].AsInteger();
        if (level == 1 || level == 2) {
            name = QStringLiteral("fias.GetSpAreaID");
            values = {AKey, none, off, f("Name"), f("OKATO"), f("Code"), AArgs[0], f("OKTMO"), f("PARENTGUID"), f("PREFIX_ID"),
                f("REGIONCODE"), AArgs[1]};
        } else if (level == 3) {
            name = QStringLiteral("fias.GetSpAreaSelsovetID");
            values = {AKey, none, f("Name"), f("PREFIX_ID"), AArgs[0]};
        } else
            throw EOrmelError(QStringLiteral("Неверное значение \"AREALEVEL\""));
        out = QStringLiteral("@SpArea_ID");
        break;
    }
    case 1:
        name = QStringLiteral("fias.GetSpGorodID");
        values = ten();
        values.push_back(AArgs[0]);
        out = QStringLiteral("@SpGorod_ID");
        break;
    case 2:
        name = QStringLiteral("fias.GetSpRaiID");
        values = {AKey, none, f("Name"), f("Name"), AArgs[0]};
        out = QStringLiteral("@SpRai_ID");
        break;
    case 3:
        name = QStringLiteral("fias.GetSpNpID");
        values = ten();
        values.push_back(AArgs[0]);
        out = QStringLiteral("@SpNp_ID");
        break;
    case 4:
    case 5:
        name = ALevelCode == 4 ? QStringLiteral("fias.GetSpPlanStructID") : QStringLiteral("fias.GetSpStreetID");
        values = ten();
        values.insert(values.end(), AArgs.begin(), AArgs.end());
        out = ALevelCode == 4 ? QStringLiteral("@SpPlanStruct_ID") : QStringLiteral("@SpStreet_ID");
        break;
    case 6:
        name = QStringLiteral("fias.GetSpDomID");
        values
            = {AKey, none, off, f("HOUSENUM"), f("BUILDNUM"), f("STRUCNUM"), f("OKATO"), f("OKTMO"), f("POSTINDEX"), f("AOGUID")};
        // The four parent IDs go between the house's own fields and the two status codes, sixteen
        // values in all.
        values.insert(values.end(), AArgs.begin(), AArgs.end());
        values.push_back(f("ESTSTATUS"));
        values.push_back(f("STRSTATUS"));
        out = QStringLiteral("@SpDom_ID");
        break;
    }
    const Variant id = ACall(name, values, out);
    return Empty(id) ? Variant() : id;
}

} // namespace ormel::client::integrations
