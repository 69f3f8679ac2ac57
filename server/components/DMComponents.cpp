#include "server/components/DMComponents.h"

#include "core/OrmelError.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ClientSqlGuard.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerDBUtils.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/ShareKlientServerFunc.h"
#include "shared/SqlSkeleton.h"

#include <algorithm>
#include <array>

namespace ormel::server {

using shared::TOrmelConnection;
using shared::TOrmelQuery;
using shared::TOrmelStoredProc;

namespace {

std::unique_ptr<TOrmelConnection> MakeConnection(const QString& AName, int32_t ADBType)
{
    auto c = std::make_unique<TOrmelConnection>();
    c->SetName(AName);
    c->SetDBType(DBTypeOfSettings(ADBType));
    c->OnConvertDefaultSQLToPostgreSQL = [](TOrmelQuery&, QString& ASQL) { ASQL = shared::ConvertDefaultSQLToPostgreSQL(ASQL); };
    c->SetCommandTimeout(0); // a statement of the server runs as long as it needs
    c->SetRequireParams(true); // never the database library's defaults: a call before Connect is refused
    return c;
}

// The main list queries, whose texts hold a FetchOptimize section.
constexpr std::array kFetchOptimized {"AppartQry", "LandQry", "AppartLandQry", "UrFizQry", "BuildQry", "TreeQry_", "ArendaQry",
    "LArendaQry", "NalogQry", "LNalogQry", "ZalogQry", "zkMainQry", "IskQry_", "IskMeetingQry", "UppJournalQry", "UPlatOperQry",
    "UNachPlatQry_", "krppJournalQry", "krPlatOperQry", "krFixOperQry", "krNachPlatQry_", "CitizensManyChildrenQry",
    "RegRosreestrQry", "TransferGNGQry", "UINQry", "UIPQry", "DocsAccountingPropertyQry", "DocQry_"};

// On PostgreSQL the select lines of a list name their field in square brackets, as the client's grid
// optimisation looks them up (the Microsoft SQL Server texts carry them in their aliases).
void MarkFieldLines(TOrmelQuery& AQuery)
{
    if (!shared::UsePostgreSQL() || AQuery.DBType() != shared::sqlPostgreSQL)
        return;
    QString text = AQuery.SQLPostgres();
    if (!text.contains(QLatin1String("/*Begin_Fields*/"), Qt::CaseInsensitive))
        return; // a list without marked sections has no field lines to mark
    const QString fields = shared::GetSQLSection(QStringLiteral("Fields"), text);
    if (fields.isEmpty())
        return;
    shared::SetSQLSection(QStringLiteral("Fields"), MarkFieldLinesText(fields), text);
    AQuery.BeginLoad();
    AQuery.SetSQLPostgres(text);
    AQuery.Loaded();
}

// The section goes from both texts, so that a change of dialect keeps it out.
void RemoveFetchOptimizeOf(TOrmelQuery& AQuery)
{
    const QString section = QStringLiteral("FetchOptimize");
    AQuery.BeginLoad();
    AQuery.SetSQLDefault(shared::ReplaceSQLSections(AQuery.SQLDefault(), section, QString()));
    if (!AQuery.SQLPostgres().isEmpty())
        AQuery.SetSQLPostgres(shared::ReplaceSQLSections(AQuery.SQLPostgres(), section, QString()));
    AQuery.Loaded();
    MarkFieldLines(AQuery);
}

} // namespace

shared::TOrmelDBType DBTypeOfSettings(int32_t ADBType)
{
    return ADBType == 1 ? shared::sqlPostgreSQL : shared::sqlDefault;
}

TDMComponents::TDMComponents(const TServerSettings& ASettings, const IProviderBehaviour& ABehaviour)
    : FOrmelDB(MakeConnection(QStringLiteral("OrmelDB"), ASettings.DBType))
    , FFIASDB(MakeConnection(QStringLiteral("FIASDB"), ASettings.FIASDB.DBType))
    , FDeloDB(MakeConnection(QStringLiteral("DeloDB"), ASettings.DeloDB.DBType))
    , FDeloSettings(ASettings.DeloDB)
    , FUniversal(std::make_unique<TUniversalStoredProc>(*FOrmelDB))
    , FClientTimeoutMs(ASettings.ClientStatementTimeoutMs)
    , FClientRoutines(ASettings.ClientRoutines)
    , FBehaviour(ABehaviour)
{
    FUniversal->SetActingUser([this](const Variant& ASent) {
        TDM* m = Module();
        if (!m)
            throw EOrmelError(FBehaviour.NoRightsText());
        return m->ActingUser(QStringLiteral("SetUniversalStoredProcName"), ASent);
    });
}

TDMComponents::~TDMComponents()
{
    for (auto& [name, p] : FProviders)
        FAppServer.Unregister(name);
    FProviders.clear();
    FStoredProcs.clear();
    FQueries.clear();
    FUniversal.reset();
    CloseAll();
}

TOrmelConnection& TDMComponents::ConnectionByName(const QString& AName)
{
    if (AName.compare(QLatin1String("OrmelDB"), Qt::CaseInsensitive) == 0)
        return *FOrmelDB;
    if (AName.compare(QLatin1String("FIASDB"), Qt::CaseInsensitive) == 0)
        return *FFIASDB;
    if (AName.compare(QLatin1String("DeloDB"), Qt::CaseInsensitive) == 0)
        return *FDeloDB;
    throw EOrmelError(QStringLiteral("Модуль данных не имеет подключения \"%1\"").arg(AName));
}

void TDMComponents::ConnectDeloDB()
{
    if (FDeloDB->Connected())
        return;
    const QString failed
        = QStringLiteral("Не удалось подключиться к БД системы \"Дело\".\r\nОбратитесь к администратору системы.\r\n");
    if (!FDeloSettings.Use)
        throw EOrmelError(failed + QStringLiteral("Подключение к БД системы \"Дело\" не настроено на сервере приложений."));
    try {
        const QString params = GetDeloConnectionParamsText(FDeloSettings);
        if (params.isEmpty())
            throw EOrmelError(QStringLiteral("Неверные параметры подключения"));
        SetConnectionParamsText(*FDeloDB, params);
        FDeloDB->Open();
    } catch (const std::exception& e) {
        try {
            FDeloDB->Close();
        } catch (...) {
        }
        throw EOrmelError(failed + QString::fromUtf8(e.what()));
    }
}

TOrmelQuery* TDMComponents::FindQuery(const QString& AName) const
{
    const auto it = FQueries.find(AName);
    return it == FQueries.end() ? nullptr : it->second.get();
}

TOrmelStoredProc* TDMComponents::FindStoredProc(const QString& AName) const
{
    const auto it = FStoredProcs.find(AName);
    return it == FStoredProcs.end() ? nullptr : it->second.get();
}

const TDMProvider* TDMComponents::FindProvider(const QString& AName) const
{
    const auto it = FProviders.find(AName);
    return it == FProviders.end() ? nullptr : &it->second;
}

const TDMProvider& TDMComponents::ProviderByName(const QString& AName) const
{
    if (const TDMProvider* p = FindProvider(AName))
        return *p;
    throw EOrmelError(db::ProviderNotExportedText(AName));
}

TOrmelQuery& TDMComponents::AddQuery(const QString& AName, const QString& AConnection)
{
    if (FQueries.count(AName))
        throw EOrmelError(QStringLiteral("Запрос \"%1\" уже есть в модуле данных").arg(AName));
    auto q = std::make_unique<TOrmelQuery>();
    q->SetName(AName);
    q->SetConnection(&ConnectionByName(AConnection));
    TOrmelQuery& ref = *q;
    FQueries.emplace(AName, std::move(q));
    return ref;
}

TOrmelStoredProc& TDMComponents::AddStoredProc(const QString& AName, const QString& AProcName)
{
    if (FStoredProcs.count(AName))
        throw EOrmelError(QStringLiteral("Хранимая процедура \"%1\" уже есть в модуле данных").arg(AName));
    auto p = std::make_unique<TOrmelStoredProc>();
    p->SetName(AName);
    p->SetStoredProcName(AProcName);
    p->SetConnection(FOrmelDB.get());
    TOrmelStoredProc& ref = *p;
    FStoredProcs.emplace(AName, std::move(p));
    return ref;
}

const TDMProvider& TDMComponents::AddProvider(const TProviderRow& ARow)
{
    TOrmelQuery* query = nullptr;
    if (ARow.Query) {
        query = FindQuery(QString::fromLatin1(ARow.Query));
        if (!query)
            throw EOrmelError(QStringLiteral("Провайдер \"%1\": в модуле данных нет запроса \"%2\"")
                                  .arg(QLatin1String(ARow.Provider), QLatin1String(ARow.Query)));
    }
    return AddProvider(ARow, QString::fromLatin1(ARow.Provider), query);
}

const TDMProvider& TDMComponents::AddProvider(const TProviderRow& ARow, const QString& AName, TOrmelQuery* AQuery)
{
    const QString name = AName;
    if (FProviders.count(name))
        throw EOrmelError(QStringLiteral("Провайдер \"%1\" уже есть в модуле данных").arg(name));
    TDMProvider p;
    p.Row = &ARow;
    p.Query = AQuery;
    // the one provider over a stored procedure rather than a query
    const bool universal = !AQuery && name.compare(QLatin1String(kUniversalProvider), Qt::CaseInsensitive) == 0;
    p.Provider
        = universal ? std::make_unique<db::TDataSetProvider>(FUniversal.get()) : std::make_unique<db::TDataSetProvider>(p.Query);
    p.Provider->SetName(name);
    p.Provider->Options = ARow.Options;
    p.Provider->UpdateMode = ARow.UpdateMode;
    if (ARow.UpdateTable)
        p.Provider->Events.OnGetTableName = [table = QString::fromLatin1(ARow.UpdateTable)](
                                                db::TDataSetProvider&, db::IProviderDataSet&, QString& AName) { AName = table; };
    p.Provider->CommandTextAllowed = [this] { return !CommandTextAllowed || CommandTextAllowed(); };
    const bool ownDatabase = QLatin1String(ARow.Connection) == QLatin1String("OrmelDB");
    // the outside document system's database is connected when it is first read
    if (QLatin1String(ARow.Connection) == QLatin1String("DeloDB"))
        p.Provider->Events.BeforeGetRecords = [this](db::TDataSetProvider&, Variant&) { ConnectDeloDB(); };
    // a register list answers with the rows its user may view, whatever condition the client's text
    // carries or the list's own text lacks
    const bool viewRights = ownDatabase && AQuery && (ARow.ViewRightsField || ARow.ViewQueryKind > 0);
    p.Provider->ClientTextRead = [this, ownDatabase, AQuery, viewRights, &ARow](
                                     db::IProviderDataSet& ADataSet, const std::function<void()>& ARead) {
        sql::ISqlConnection* c = ADataSet.PSConnection(); // the text of the dialect in force from here on
        if (!c)
            throw EOrmelError(ClientReadRefusedText());
        // a register list's text of the client's own making needs the right to one; so does a condition
        // that reads a register its user may not view in full (texts the same as the list's own are not
        // asked: an ordinary opening pays nothing)
        const QString ownText = AQuery ? AQuery->EliteSQLText() : QString();
        if (ownDatabase && AQuery && ownText.contains(QLatin1String("/*Begin_Where*/"), Qt::CaseInsensitive)
            && shared::SqlSkeleton(ownText) != shared::SqlSkeleton(ADataSet.PSGetCommandText()))
            if (TDM* m = Module()) {
                const TQDMItem& session = m->RequireSession();
                if (!FreeRegisterTextAllowed || !FreeRegisterTextAllowed(*c, session.UserID)) {
                    if (IsFreeRegisterText(ownText, ADataSet.PSGetCommandText())) {
                        m->Log(
                            QStringLiteral("Текст списка клиента отклонен (нет права на SQL-фильтр), пользователь \"%1\" (ID %2)")
                                .arg(WorkLogText(session.UserName, 64), QString::number(session.UserID)));
                        throw EOrmelError(FreeRegisterTextRefusedText());
                    }
                    CheckTextRelations(*c, ownText, ADataSet.PSGetCommandText());
                }
            }
        if (!ownDatabase)
            ADataSet.PSSetPacketRecords(-1); // read whole: that database's own role could keep what a commit keeps
        auto read = [&] {
            RunClientRead(*c, ADataSet.PSGetCommandText(), FClientTimeoutMs, ARead, ownDatabase, [&ADataSet, ownDatabase] {
                if (!ownDatabase || !ADataSet.PSHoldsRead())
                    return TClientReadLeft::Nothing;
                auto* q = dynamic_cast<TOrmelQuery*>(&ADataSet);
                return q && q->PSKeepsReadOpen() ? TClientReadLeft::OpenTransaction : TClientReadLeft::HeldCursor;
            });
        };
        if (viewRights) {
            // the narrowing wraps the text: what is no read is refused before it is wrapped
            if (!IsClientReadText(ADataSet.PSGetCommandText()))
                throw EOrmelError(ClientReadRefusedText());
            ReadViewableRows(*c, *AQuery, ARow, read);
        } else
            read();
    };
    if (viewRights)
        p.Provider->OwnTextRead = [this, AQuery, &ARow](db::IProviderDataSet& ADataSet, const std::function<void()>& ARead) {
            sql::ISqlConnection* c = ADataSet.PSConnection();
            if (!c)
                throw EOrmelError(ClientReadRefusedText());
            ReadViewableRows(*c, *AQuery, ARow, ARead);
        };
    // a provider whose own handler writes the session user's rows whatever the change names is the
    // only one not asked the rights map; a list of the user's rows is still a table others share
    if (!ARow.SessionUserParam || !ARow.Handler)
        p.Provider->Events.BeforeApplyDelta = [this, &ARow](db::TDataSetProvider& AProvider, const db::TDelta& ADelta) {
            CheckDeltaRights(ARow, AProvider, ADelta);
        };
    // the fields the catalogue declares otherwise than by default
    std::vector<TPacketFieldFlags> fields = PacketFieldFlags(name, ARow.Query ? QString::fromLatin1(ARow.Query) : QString());
    if (!fields.empty())
        p.Provider->Events.OnGetFieldDefs = [fields = std::move(fields)](db::TDataSetProvider&, db::TPacketFieldDefs& ADefs) {
            for (db::TPacketFieldDef& d : ADefs)
                for (const TPacketFieldFlags& f : fields)
                    if (d.Name.compare(f.Field, Qt::CaseInsensitive) == 0) {
                        d.ProviderFlags = f.Flags;
                        if (f.SetsOrigin)
                            d.Origin = f.Origin;
                    }
        };
    if (ARow.SprCardsFields)
        p.Provider->Events.OnGetFieldDefs
            = [declared = p.Provider->Events.OnGetFieldDefs](db::TDataSetProvider& AProvider, db::TPacketFieldDefs& ADefs) {
                  if (declared)
                      declared(AProvider, ADefs);
                  shared::PrepareSprCardsFields(ADefs);
              };
    if (ARow.SessionUserParam) {
        const QString param = QString::fromLatin1(ARow.SessionUserParam);
        p.Provider->Events.OnClientParams = [this, param](db::TDataSetProvider&, db::TParams& AParams) {
            TDM* m = Module();
            const int32_t user = m ? m->RequireSession().UserID : 0;
            db::TParam* p = AParams.FindParam(param);
            (p ? *p : AParams.CreateParam(TFieldType::ftInteger, param)).SetValue(Variant(user));
        };
    }
    FBehaviour.AttachSaves(*this, ARow, *p.Provider);
    TDMProvider& added = FProviders.emplace(name, std::move(p)).first->second;
    FAppServer.Register(*added.Provider);
    return added;
}

void TDMComponents::CheckTextRelations(sql::ISqlConnection& ADB, const QString& AOwnText, const QString& AText)
{
    TDM* m = Module();
    if (!m)
        return; // the server's own read
    const TQDMItem& session = m->RequireSession();
    auto refuse = [&](const QString& AWhy) {
        m->Log(QStringLiteral("Текст списка клиента отклонен (%1), пользователь \"%2\" (ID %3)")
                   .arg(AWhy, WorkLogText(session.UserName, 64), QString::number(session.UserID)));
        throw EOrmelError(QStringLiteral("Условие фильтрации обращается к данным, просмотр которых Вам не разрешен.\r\n"
                                         "Операция заблокирована\r\n\r\nОбратитесь к администратору"));
    };
    auto own = FOwnListRelations.find(AOwnText);
    if (own == FOwnListRelations.end()) {
        std::vector<qint64> relations;
        try {
            relations = TextRelations(ADB, AOwnText, FClientTimeoutMs);
        } catch (const std::exception&) {
            // a design text the database cannot read names nothing of its own: every relation counts
        }
        std::sort(relations.begin(), relations.end());
        own = FOwnListRelations.emplace(AOwnText, std::move(relations)).first;
    }
    // a literal names no relation: what a text reads is told by the rest of it, kept as it stands (a quoted
    // name's case too). A card's record read and a filter's values would build the text's view each time:
    // about 20 ms for the premises list's text.
    const QString within = AOwnText + QChar(0) + shared::SqlLiteralsAsParams(AText);
    if (FTextsWithinOwnRelations.contains(within))
        return;
    std::vector<qint64> added;
    try {
        for (const qint64 r : TextRelations(ADB, AText, FClientTimeoutMs))
            if (!std::binary_search(own->second.begin(), own->second.end(), r))
                added.push_back(r);
    } catch (const EOrmelError&) {
        throw;
    } catch (const std::exception& e) {
        // what cannot be told is not run for a user without the right to free SQL
        refuse(QStringLiteral("состав таблиц условия не определен: %1").arg(WorkLogText(QString::fromLocal8Bit(e.what()), 200)));
    }
    if (added.empty()) {
        // only this verdict is kept: it is the user's rights that pass a text naming more, and they may change
        if (FTextsWithinOwnRelations.size() >= 4096)
            FTextsWithinOwnRelations.clear();
        FTextsWithinOwnRelations.insert(within);
        return;
    }
    const QStringList tables
        = UnviewableTables ? UnviewableTables(ADB, session.UserID, added, own->second) : QStringList {QStringLiteral("?")};
    if (!tables.isEmpty())
        refuse(QStringLiteral("условие читает реестры без права просмотра: %1")
                   .arg(WorkLogText(tables.join(QStringLiteral(", ")), 200)));
}

std::vector<sql::TSqlColumn> TDMComponents::TextColumns(sql::ISqlConnection& ADB, const QString& AText)
{
    // a list's own text and a card's record read (one text for every record): described once, not at every read
    auto it = FTextColumns.find(AText);
    if (it != FTextColumns.end())
        return it->second;
    std::vector<sql::TSqlColumn> columns = ADB.Describe(AText);
    if (FTextColumns.size() >= 256)
        FTextColumns.clear();
    FTextColumns.emplace(AText, columns);
    return columns;
}

void TDMComponents::ReadViewableRows(
    sql::ISqlConnection& ADB, TOrmelQuery& AQuery, const TProviderRow& ARow, const std::function<void()>& ARead)
{
    TDM* m = Module();
    if (!m) {
        ARead(); // the server's own read
        return;
    }
    const int32_t user = m->RequireSession().UserID;
    if (!ViewableRowsCondition)
        throw EOrmelError(QStringLiteral("Права просмотра списка не проверены: список не читается."));
    const QString text = AQuery.SQL(); // in the dialect it runs in
    // the list's design text, before any client's text replaced it
    const QString design = AQuery.EliteSQLText().isEmpty() ? text : AQuery.EliteSQLText();
    auto ownColumns = [&] {
        try {
            return TextColumns(ADB, design);
        } catch (const std::exception&) {
            return std::vector<sql::TSqlColumn> {}; // a design text the database cannot describe pins no table
        }
    };
    const QString condition = ViewableRowsCondition(
        ADB, user, QString::fromLatin1(ARow.ViewRightsField), ARow.ViewQueryKind, [&] { return TextColumns(ADB, text); },
        ownColumns, QLatin1String(shared::kNarrowedRows))
                                  .trimmed();
    if (condition.isEmpty()) {
        ARead();
        return;
    }
    // the open read keeps its rows when the text is given back afterwards
    const QString own = AQuery.SQLPostgres();
    AQuery.SetSQLPostgres(shared::NarrowedRead(text, condition));
    try {
        ARead();
    } catch (...) {
        AQuery.SetSQLPostgres(own);
        throw;
    }
    AQuery.SetSQLPostgres(own);
}

namespace {

// The table a dataset's changes go to as the resolver finds it: the origin of the key, else of the
// first field written.
QString OriginTableOf(const db::TPacketFieldDefs& ADefs)
{
    auto tableOf = [](const db::TPacketFieldDef& d) { return d.Origin.left(d.Origin.lastIndexOf(QLatin1Char('.'))); };
    for (const db::TPacketFieldDef& d : ADefs)
        if ((d.ProviderFlags & pfInKey) && d.Origin.contains(QLatin1Char('.')))
            return tableOf(d);
    for (const db::TPacketFieldDef& d : ADefs)
        if ((d.ProviderFlags & pfInUpdate) && d.Origin.contains(QLatin1Char('.')))
            return tableOf(d);
    return {};
}

// Transactions and accruals of a budget code on or before its latest closing are not written any
// more: the old row of a change or deletion and the new row of an insert or change are asked.
void CheckOpenPeriod(sql::ISqlConnection& ADB, const QString& ATable, const db::TDelta& ADelta, const db::TDeltaRecord& ARec)
{
    const QString table = ATable.mid(ATable.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (table != QLatin1String("unachplat") && table != QLatin1String("buhtrans"))
        return;
    int dat = -1, kbk = -1;
    for (size_t f = 0; f < ADelta.FieldDefs.size(); ++f) {
        if (ADelta.FieldDefs[f].Name.compare(QLatin1String("Dat"), Qt::CaseInsensitive) == 0)
            dat = static_cast<int>(f);
        else if (ADelta.FieldDefs[f].Name.compare(QLatin1String("SpKBK_ID"), Qt::CaseInsensitive) == 0)
            kbk = static_cast<int>(f);
    }
    if (dat < 0 || kbk < 0)
        return;
    auto at = [](const db::TPacketRow& ARow, int AIndex) {
        return AIndex < static_cast<int>(ARow.size()) ? ARow[static_cast<size_t>(AIndex)] : Variant();
    };
    auto ask = [&](const Variant& AKBK, const Variant& ADat) {
        if (AKBK.IsEmptyOrNull() || ADat.IsEmptyOrNull())
            return;
        ADB.Execute(QStringLiteral("select core.CheckOpenPeriod(:KBK, :Dat)"),
            {{QStringLiteral("KBK"), AKBK, TFieldType::ftInteger}, {QStringLiteral("Dat"), ADat, TFieldType::ftDateTime}});
    };
    const Variant oldKBK = at(ARec.OldValues, kbk), oldDat = at(ARec.OldValues, dat);
    if (ARec.UpdateKind != db::ukInsert)
        ask(oldKBK, oldDat);
    if (ARec.UpdateKind != db::ukDelete) {
        const Variant newKBK = at(ARec.NewValues, kbk), newDat = at(ARec.NewValues, dat);
        ask(newKBK.IsEmpty() ? oldKBK : newKBK, newDat.IsEmpty() ? oldDat : newDat);
    }
}

} // namespace

QString TDMComponents::MasterTable(const TProviderRow& ARow, db::TDataSetProvider& AProvider) const
{
    QString table = FBehaviour.HandlerTable(ARow);
    if (table.isEmpty())
        table = AProvider.UpdateTableName();
    if (table.isEmpty())
        table = OriginTableOf(AProvider.FieldDefs());
    return table;
}

std::vector<QString> TDMComponents::WrittenTables(const TProviderRow& ARow)
{
    const TDMProvider* p = FindProvider(QString::fromLatin1(ARow.Provider));
    if (!p || !p->Provider)
        return {FBehaviour.HandlerTable(ARow)};
    std::vector<QString> r {MasterTable(ARow, *p->Provider)};
    for (const auto& d : p->Provider->Details())
        r.push_back(OriginTableOf(d.DataSet->PSDescribe()));
    return r;
}

void TDMComponents::CheckDeltaRights(const TProviderRow& ARow, db::TDataSetProvider& AProvider, const db::TDelta& ADelta)
{
    TDM* m = Module();
    if (!m)
        throw EOrmelError(FBehaviour.NoRightsText());
    const TQDMItem& session = m->RequireSession();
    const int32_t user = session.UserID;
    // a refusal is the work log's, with the user who was refused
    auto refuse = [&](const QString& ATable, db::TUpdateKind AKind) {
        m->Log(QStringLiteral("Изменение таблицы \"%1\" (%2) через провайдер %3 отклонено: нет прав, пользователь \"%4\" (ID %5)")
                   .arg(ATable.isEmpty() ? QStringLiteral("?") : ATable,
                       QLatin1String(AKind == db::ukInsert ? "добавление"
                               : AKind == db::ukDelete     ? "удаление"
                                                           : "изменение"),
                       QLatin1String(ARow.Provider), WorkLogText(session.UserName, 64), QString::number(user)));
        throw EOrmelError(FBehaviour.NoRightsText());
    };
    std::map<std::pair<QString, int>, bool, std::less<>> asked; // one question per table and kind
    auto check = [&](const QString& ATable, db::TUpdateKind AKind) {
        const auto key = std::make_pair(ATable.toLower(), static_cast<int>(AKind));
        auto it = asked.find(key);
        if (it == asked.end())
            it = asked
                     .emplace(
                         key, !ATable.isEmpty() && FBehaviour.UserMayChangeTable(FOrmelDB->SqlConnection(), user, ATable, AKind))
                     .first;
        if (!it->second)
            refuse(ATable, AKind);
    };
    // a table whose right depends on the record (a lock's card): the record's old and new values
    auto checkLock = [&](const db::TDelta& ADelta, const QString& ATable, const db::TDeltaRecord& ARec) {
        auto value = [&](const QString& AField, bool AOld) {
            for (size_t f = 0; f < ADelta.FieldDefs.size(); ++f) {
                if (ADelta.FieldDefs[f].Name.compare(AField, Qt::CaseInsensitive) != 0)
                    continue;
                const db::TPacketRow& values = AOld || ARec.UpdateKind == db::ukDelete ? ARec.OldValues : ARec.NewValues;
                if (f < values.size() && !values[f].IsEmpty())
                    return values[f];
                // a change sends only what it changes: the rest is as it was
                if (!AOld && ARec.UpdateKind == db::ukModify && f < ARec.OldValues.size())
                    return ARec.OldValues[f];
                return Variant();
            }
            return Variant();
        };
        if (!FBehaviour.UserMayChangeRecord(FOrmelDB->SqlConnection(), user, ATable, ARec.UpdateKind, value))
            refuse(ATable, ARec.UpdateKind);
    };
    // a table whose rights are given per entry of a reference book: the row's entry, old and new
    auto checkEntry = [&](const db::TDelta& ADelta, const QString& ATable, const db::TDeltaRecord& ARec) {
        const char* field = FBehaviour.EntryRightField(ATable);
        if (!field)
            return;
        size_t f = 0;
        while (f < ADelta.FieldDefs.size() && ADelta.FieldDefs[f].Name.compare(QLatin1String(field), Qt::CaseInsensitive) != 0)
            ++f;
        if (f == ADelta.FieldDefs.size())
            return;
        auto ask = [&](const db::TPacketRow& AValues) {
            if (f >= AValues.size() || AValues[f].IsEmptyOrNull())
                return;
            const int32_t entry = AValues[f].AsInteger();
            if (entry != 0 && !FBehaviour.UserMayChangeEntry(FOrmelDB->SqlConnection(), user, ATable, ARec.UpdateKind, entry))
                refuse(ATable, ARec.UpdateKind);
        };
        if (ARec.UpdateKind != db::ukInsert)
            ask(ARec.OldValues);
        if (ARec.UpdateKind != db::ukDelete)
            ask(ARec.NewValues);
    };
    // a register's record: its register's and state's operation rights, the refusal in the work log
    auto checkRegister = [&](const db::TDelta& ADelta, const QString& ATable, const db::TDeltaRecord& ARec) {
        const QString why = FBehaviour.RecordOperRefusal(FOrmelDB->SqlConnection(), user, ATable, ADelta, ARec);
        if (why.isEmpty())
            return;
        const TQDMItem& session = m->RequireSession();
        static constexpr const char* kKinds[] = {"изменение", "добавление", "удаление"};
        m->Log(QStringLiteral("Сохранение отклонено по правам реестра: %1 записи таблицы %2, пользователь \"%3\" (ID %4)")
                   .arg(QLatin1String(kKinds[ARec.UpdateKind <= db::ukDelete ? ARec.UpdateKind : 0]), WorkLogText(ATable, 64),
                       WorkLogText(session.UserName, 64), QString::number(session.UserID)));
        throw EOrmelError(why);
    };
    const QString table = MasterTable(ARow, AProvider);
    const std::vector<db::TDataSetProvider::TDetailInfo> details = AProvider.Details();
    std::function<void(const db::TDelta&, const QString&, bool)> walk
        = [&](const db::TDelta& ADelta, const QString& ATable, bool AMaster) {
              for (size_t r = 0; r < ADelta.Records.size(); ++r) {
                  const db::TDeltaRecord& rec = ADelta.Records[r];
                  // a master changed only through its details is no change of its own
                  bool own = rec.UpdateKind != db::ukModify;
                  for (size_t f = 0; !own && f < rec.NewValues.size() && f < ADelta.FieldDefs.size(); ++f)
                      own = !rec.NewValues[f].IsEmpty() && ADelta.FieldDefs[f].DataType != TFieldType::ftDataSet;
                  if (own) {
                      check(ATable, rec.UpdateKind);
                      checkLock(ADelta, ATable, rec);
                      checkEntry(ADelta, ATable, rec);
                      checkRegister(ADelta, ATable, rec);
                      CheckOpenPeriod(FOrmelDB->SqlConnection(), ATable, ADelta, rec);
                  }
                  if (!AMaster)
                      continue;
                  for (size_t f = 0; f < ADelta.FieldDefs.size() && f < rec.NewValues.size(); ++f) {
                      if (ADelta.FieldDefs[f].DataType != TFieldType::ftDataSet || rec.NewValues[f].IsEmptyOrNull())
                          continue;
                      for (const auto& d : details)
                          if (d.FieldName.compare(ADelta.FieldDefs[f].Name, Qt::CaseInsensitive) == 0)
                              walk(ADelta.Nested(r, f), OriginTableOf(d.DataSet->PSDescribe()), false);
                  }
              }
          };
    walk(ADelta, table, true);
}

namespace {

// The main lists: their row count is kept after every opening, for the client's count of a closed list.
constexpr const char* kMainLists[]
    = {"BuildQry", "UrFizQry", "AppartQry", "TreeQry_", "ArendaQry", "ApPartsQry", "LandQry", "LArendaQry", "ObjInfoQry_",
        "ZalogQry", "AppartLandQry", "LNalogQry", "NalogQry", "IncomeForecastQry", "LZalogQry", "DocQry_"};

} // namespace

std::vector<shared::TFetcherComponent> TDMComponents::FetcherComponents() const
{
    std::vector<shared::TFetcherComponent> r;
    for (const auto& [name, q] : FQueries)
        if (q->Connection() != FDeloDB.get()) // the outside document system's texts run on its database, not ours
            r.push_back({q->Name(), q.get(), nullptr});
    for (const auto& [name, p] : FStoredProcs)
        r.push_back({p->Name(), nullptr, p.get()});
    return r;
}

void TDMComponents::AddCatalogue(const TQueryTexts& ATexts)
{
    for (const TProviderRow& row : ProviderRows()) {
        if (row.Query && !FindQuery(QString::fromLatin1(row.Query))) {
            TOrmelQuery& q = AddQuery(QString::fromLatin1(row.Query), QString::fromLatin1(row.Connection));
            q.SetParamsByOccurrence(row.ParamsByOccurrence);
            if (const TQueryText* t = ATexts.Find(q.Name())) {
                q.BeginLoad();
                q.SetSQLDefault(t->SQLDefault);
                q.SetSQLPostgres(t->SQLPostgres);
                q.Loaded();
            }
            for (const TParamTypeRow& p : ParamTypeRows())
                if (q.Name().compare(QLatin1String(p.Query), Qt::CaseInsensitive) == 0)
                    if (db::TParam* param = q.Params().FindParam(QString::fromLatin1(p.Param)))
                        param->SetDataType(p.Type);
            for (const char* list : kMainLists)
                if (q.Name().compare(QLatin1String(list), Qt::CaseInsensitive) == 0)
                    q.RecordCountInTag = true;
        }
        AddProvider(row);
    }
    // detail queries nest in their master's rows, as their master's provider sends them
    for (const TProviderRow& row : ProviderRows()) {
        if (!row.Master || !row.Query)
            continue;
        const TProviderRow* masterRow = FindProviderRowByQuery(QString::fromLatin1(row.Master));
        TOrmelQuery* detail = FindQuery(QString::fromLatin1(row.Query));
        const TDMProvider* master = masterRow ? FindProvider(QString::fromLatin1(masterRow->Provider)) : nullptr;
        if (!master || !detail)
            throw EOrmelError(QStringLiteral("Запрос \"%1\": в модуле данных нет главного запроса \"%2\"")
                                  .arg(QLatin1String(row.Query), QLatin1String(row.Master)));
        const QString links = row.MasterFields ? QString::fromLatin1(row.MasterFields) : QString();
        master->Provider->AddDetail(detail->Name(), detail, links);
        FDetails[master->Query->Name()].push_back({detail, links});
    }
}

namespace {
// The user list before log-in: what the login window shows, nothing to write.
const TProviderRow kLoginUsersRow {"rUsersProv", "rUsersLoginQry", db::poReadOnly};
} // namespace

void TDMComponents::AddLoginCatalogue(const TQueryTexts& ATexts)
{
    if (FHasCatalogue || FindProvider(QString::fromLatin1(kLoginUsersRow.Provider)))
        return;
    TOrmelQuery& q = AddQuery(QString::fromLatin1(kLoginUsersRow.Query));
    if (const TQueryText* t = ATexts.Find(q.Name())) {
        q.BeginLoad();
        q.SetSQLDefault(t->SQLDefault);
        q.SetSQLPostgres(t->SQLPostgres);
        q.Loaded();
    }
    AddProvider(kLoginUsersRow);
}

void TDMComponents::EnsureCatalogue(const TQueryTexts& ATexts)
{
    if (FHasCatalogue)
        return;
    const QString provider = QString::fromLatin1(kLoginUsersRow.Provider);
    if (const TDMProvider* p = FindProvider(provider); p && p->Row == &kLoginUsersRow) {
        FAppServer.Unregister(provider);
        FProviders.erase(provider);
        RemoveQuery(QString::fromLatin1(kLoginUsersRow.Query));
    }
    AddCatalogue(ATexts);
    FHasCatalogue = true;
    if (FBackends)
        FBackends->SetForSession(true);
}

void TDMComponents::SetBackendBudget(TDBBackendBudget* ABudget)
{
    FBackends = ABudget ? std::make_unique<TDBBackendLease>(*ABudget) : nullptr;
    FOrmelDB->SetBackendCounter(FBackends.get());
    if (FBackends)
        FBackends->SetForSession(FHasCatalogue);
}

void TDMComponents::SuspendConnections() noexcept
{
    // the reads left open for a next packet end with the client's leaving: their next packet says so
    try {
        FAppServer.CloseIdleReads(std::chrono::steady_clock::time_point::max());
    } catch (...) {
    }
    for (TOrmelConnection* c : {FOrmelDB.get(), FFIASDB.get(), FDeloDB.get()}) {
        try {
            if (c && !c->Suspended() && c->Connected()) {
                if (c->SqlConnection().InTransaction())
                    c->SqlConnection().Rollback(); // no one is left to end it
                c->Suspend();
            }
        } catch (...) {
        }
    }
}

void TDMComponents::CloseIdleReads(std::chrono::steady_clock::time_point ANow)
{
    FAppServer.CloseIdleReads(ANow);
    for (TOrmelConnection* c : {FOrmelDB.get(), FFIASDB.get(), FDeloDB.get()})
        if (c)
            c->GiveBackIdleReadBackend(ANow - FAppServer.OpenReadIdle);
}

std::vector<TOrmelQuery*> TDMComponents::DetailQueries(const QString& AMasterQuery) const
{
    std::vector<TOrmelQuery*> r;
    if (const auto it = FDetails.find(AMasterQuery); it != FDetails.end())
        for (const TNestedDetail& d : it->second)
            r.push_back(d.Query);
    return r;
}

TOrmelQuery& TDMComponents::CloneQuery(const TOrmelQuery& ASource, const QString& AName, const QString& APrefix, bool ANested)
{
    RemoveQuery(AName);
    TOrmelQuery& q = AddQuery(AName, ASource.Connection() ? ASource.Connection()->Name() : QStringLiteral("OrmelDB"));
    q.CmdExecTimeout = ASource.CmdExecTimeout;
    q.Tag = ASource.Tag;
    q.RecordCountInTag = ASource.RecordCountInTag;
    q.BeginLoad();
    q.SetSQLDefault(ASource.SQLDefault());
    q.SetSQLPostgres(ASource.SQLPostgres());
    q.Loaded();
    // the design text, also while a client's text is in force on the source
    q.SetEliteSQLText(ASource.EliteSQLText().isEmpty() ? ASource.SQL() : ASource.EliteSQLText());
    q.Params().Clear();
    for (int i = 0; i < ASource.Params().Count(); ++i) {
        const db::TParam& p = ASource.Params()[i];
        db::TParam& n = q.Params().CreateParam(p.DataType(), p.Name(), p.ParamType());
        n.Size = p.Size;
        n.Precision = p.Precision;
        n.NumericScale = p.NumericScale;
        n.SetValue(p.Value());
    }
    // fields the source declares itself; those an opening made go with its result
    if (!ASource.DefaultFields())
        for (int i = 0; i < ASource.Fields().Count(); ++i)
            q.AddFieldCopy(*ASource.Fields()[i]);
    if (ANested) {
        const QString base = APrefix.isEmpty() ? AName : APrefix;
        if (const auto it = FDetails.find(ASource.Name()); it != FDetails.end()) {
            const std::vector<TNestedDetail> details = it->second; // the map grows below
            for (const TNestedDetail& d : details) {
                const QString name = (base + d.Query->Name()).right(31);
                TOrmelQuery& copy = CloneQuery(*d.Query, name, base, true);
                FDetails[AName].push_back({&copy, d.ParamFields});
            }
        }
    }
    return q;
}

void TDMComponents::RemoveQuery(const QString& AName)
{
    if (const auto it = FDetails.find(AName); it != FDetails.end()) {
        const std::vector<TNestedDetail> details = std::move(it->second);
        FDetails.erase(it);
        for (const TNestedDetail& d : details)
            RemoveQuery(d.Query->Name());
    }
    FQueries.erase(AName);
}

bool TDMComponents::CopyProvider(const QString& ASource, const QString& AResult, bool ANested)
{
    const TDMProvider* src = FindProvider(ASource);
    if (!src || !src->Query)
        return false;
    if (FindProvider(AResult))
        FreeProvider(AResult);
    const QString queryName = AResult + QLatin1Char('Q');
    TOrmelQuery& q = CloneQuery(*src->Query, queryName, QString(), ANested);
    db::TDataSetProvider& dst = *AddProvider(*src->Row, AResult, &q).Provider;
    dst.Events = src->Provider->Events;
    dst.Options = src->Provider->Options;
    dst.UpdateMode = src->Provider->UpdateMode;
    dst.Exported = src->Provider->Exported;
    dst.Constraints = src->Provider->Constraints;
    dst.Tag = src->Provider->Tag;
    if (const auto it = FDetails.find(queryName); it != FDetails.end())
        for (const TNestedDetail& d : it->second)
            dst.AddDetail(d.Query->Name(), d.Query, d.ParamFields);
    return true;
}

void TDMComponents::FreeProvider(const QString& AName)
{
    const auto it = FProviders.find(AName);
    if (it == FProviders.end())
        throw EOrmelError(QStringLiteral("Provider not exported: %1").arg(AName));
    FAppServer.Unregister(AName);
    const QString query = it->second.Query ? it->second.Query->Name() : QString();
    const bool ownQuery = it->second.Row && it->second.Row->Query
        && query.compare(QLatin1String(it->second.Row->Query), Qt::CaseInsensitive) != 0;
    FProviders.erase(it);
    if (ownQuery)
        RemoveQuery(query); // a copy's own query goes with it, and the copies nested in it
}

void TDMComponents::RemoveFetchOptimize()
{
    for (const char* name : kFetchOptimized)
        if (TOrmelQuery* q = FindQuery(QLatin1String(name)))
            RemoveFetchOptimizeOf(*q);
}

void TDMComponents::CloseAll() noexcept
{
    for (TOrmelConnection* c : {FOrmelDB.get(), FFIASDB.get(), FDeloDB.get()}) {
        try {
            if (c)
                c->Close();
        } catch (...) {
        }
    }
}

} // namespace ormel::server
