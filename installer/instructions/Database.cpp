// The database plug-in and the database instructions. The plug-in is a class of ours over libpq with
// the entry points of the plug-in's export table, so each instruction maps onto one of them; the
// second plug-in kind (ADO) does not exist on this system.
#include "installer/engine/Session.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <libpq-fe.h>

namespace ormel::inst {

class TUniDM {
public:
    TUniDM() { UNIDM_Initialize(); }
    ~TUniDM() { UNIDM_UnInitialize(); }
    QMap<QString, QString> Params;
    PGconn* Conn = nullptr;
    bool InTransaction = false;
    QString Query;

    void UNIDM_Initialize() { UNIDM_Disconnect(); }
    void UNIDM_UnInitialize() { UNIDM_Disconnect(); }
    // "DriverID=PG;Server=host;Port=5432;User_Name=u;Password=p;Database=d"
    void UNIDM_SetConnectionString(const QString& S)
    {
        Params.clear();
        for (const QString& Pair : S.split(';', Qt::SkipEmptyParts)) {
            int Eq = Pair.indexOf('=');
            if (Eq > 0)
                Params[Pair.left(Eq).trimmed().toUpper()] = Pair.mid(Eq + 1).trimmed();
        }
    }
    void UNIDM_SetDBDriverParams()
    {
        QString D = Params.value(QStringLiteral("DRIVERID")).toUpper();
        if (D.isEmpty())
            Params[QStringLiteral("DRIVERID")] = D = QStringLiteral("PG");
        if (D == QLatin1String("MSSQL"))
            throw EInstallError(QStringLiteral("Тип сервера баз данных не поддерживается (MSSQL)"));
        if (D != QLatin1String("PG"))
            throw EInstallError(QStringLiteral("Неизвестный тип драйвера базы данных (%1)").arg(D));
    }
    void UNIDM_Connect()
    {
        UNIDM_SetDBDriverParams();
        UNIDM_Disconnect();
        QList<QByteArray> Keys, Values;
        auto Add = [&](const char* K, const QString& V) {
            if (!V.isEmpty()) {
                Keys << K;
                Values << V.toUtf8();
            }
        };
        Add("host", Params.value(QStringLiteral("SERVER")));
        Add("port", Params.value(QStringLiteral("PORT")));
        Add("user", Params.value(QStringLiteral("USER_NAME")));
        Add("password", Params.value(QStringLiteral("PASSWORD")));
        QString Db = Params.value(QStringLiteral("DATABASE"));
        Add("dbname", Db.isEmpty() ? QStringLiteral("postgres") : Db);
        Add("connect_timeout", QStringLiteral("10"));
        Add("application_name", QStringLiteral("installer"));
        std::vector<const char*> K, V;
        for (int I = 0; I < Keys.size(); ++I)
            K.push_back(Keys[I].constData()), V.push_back(Values[I].constData());
        K.push_back(nullptr);
        V.push_back(nullptr);
        Conn = PQconnectdbParams(K.data(), V.data(), 0);
        if (PQstatus(Conn) != CONNECTION_OK) {
            QString E = QString::fromUtf8(PQerrorMessage(Conn)).trimmed();
            UNIDM_Disconnect();
            throw EInstallError(QStringLiteral("Не удалось подключиться к серверу баз данных. Доп. информация: ") + E);
        }
    }
    void UNIDM_Disconnect()
    {
        if (Conn)
            PQfinish(Conn);
        Conn = nullptr;
        InTransaction = false;
    }
    void UNIDM_SetQueryString(const QString& ASql) { Query = ASql; }
    void UNIDM_QueryLoadSQLFromFile(const QString& AFile)
    {
        QFile F(AFile);
        if (!F.open(QIODevice::ReadOnly))
            throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(AFile));
        Query = QString::fromUtf8(F.readAll());
    }
    int64_t UNIDM_QueryExecute() { return Exec(Query, false); }
    int64_t UNIDM_QueryOpen() { return Exec(Query, true); }
    void UNIDM_StartTrans()
    {
        Exec(QStringLiteral("begin"), false);
        InTransaction = true;
    }
    void UNIDM_CommitTrans()
    {
        Exec(QStringLiteral("commit"), false);
        InTransaction = false;
    }
    void UNIDM_RollbackTrans()
    {
        Exec(QStringLiteral("rollback"), false);
        InTransaction = false;
    }
    bool UNIDM_InTrans() const { return InTransaction; }
    bool UNIDM_CheckDataBase(const QString& AName)
    {
        NeedConnection();
        QByteArray Name = AName.toUtf8();
        const char* P[1] = {Name.constData()};
        PGresult* R = PQexecParams(Conn, "select 1 from pg_database where datname = $1", 1, nullptr, P, nullptr, nullptr, 0);
        bool Ok = PQresultStatus(R) == PGRES_TUPLES_OK && PQntuples(R) > 0;
        PQclear(R);
        return Ok;
    }
    bool UNIDM_MSSQL_CheckDataBase(const QString& AName) { return UNIDM_CheckDataBase(AName); }
    QString UNIDM_MSSQL_GetProperty(const QString& AName)
    {
        NeedConnection();
        QByteArray Name = AName.toUtf8();
        const char* V = PQparameterStatus(Conn, Name.constData());
        return V ? QString::fromUtf8(V) : QString();
    }
    // the server's own dump tools, with the password in their environment, never on their command line
    void UNIDM_MSSQL_Backup(const QString& ADatabase, const QString& AFile)
    {
        RunTool(PgTool(QStringLiteral("pg_dump")), {"-Fc", "-f", AFile, ADatabase});
    }
    void UNIDM_MSSQL_Restore(const QString& ADatabase, const QString& AFile)
    {
        RunTool(PgTool(QStringLiteral("pg_restore")), {"--no-owner", "-d", ADatabase, AFile});
    }
    // attaching, detaching and shrinking files have no counterpart on this server
    [[noreturn]] static void UNIDM_MSSQL_(const char* AWhat)
    {
        throw EInstallError(QStringLiteral("Операция %1 доступна только для сервера MSSQL").arg(QLatin1String(AWhat)));
    }
    void UNIDM_MSSQL_Attach() { UNIDM_MSSQL_("Attach"); }
    void UNIDM_MSSQL_Detach() { UNIDM_MSSQL_("Detach"); }
    void UNIDM_MSSQL_ShinkDatabase() { UNIDM_MSSQL_("ShinkDatabase"); }

private:
    void NeedConnection() const
    {
        if (!Conn)
            throw EInstallError(QStringLiteral("Нет подключения к серверу баз данных"));
    }
    // runs the text; the number of changed or returned rows
    int64_t Exec(const QString& ASql, bool AReturnsRows)
    {
        NeedConnection();
        PGresult* R = PQexec(Conn, ASql.toUtf8().constData());
        auto St = PQresultStatus(R);
        if (St != PGRES_COMMAND_OK && St != PGRES_TUPLES_OK) {
            QString E = QString::fromUtf8(PQresultErrorMessage(R)).trimmed();
            PQclear(R);
            throw EInstallError(QStringLiteral("Ошибка при выполнении запроса. Доп. информация: ") + E);
        }
        int64_t N = AReturnsRows ? PQntuples(R) : QByteArray(PQcmdTuples(R)).toLongLong();
        PQclear(R);
        return N;
    }
    static QString PgTool(const QString& ATool)
    {
        QString Dir = qEnvironmentVariable("ORMEL_PG_BINDIR");
        if (Dir.isEmpty() && QFileInfo::exists(QStringLiteral("/usr/lib/postgresql/15/bin/") + ATool))
            Dir = QStringLiteral("/usr/lib/postgresql/15/bin");
        return Dir.isEmpty() ? ATool : WithSlash(Dir) + ATool;
    }
    void RunTool(const QString& ATool, const QStringList& AArgs)
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        if (!Params.value(QStringLiteral("PASSWORD")).isEmpty())
            Env.insert(QStringLiteral("PGPASSWORD"), Params.value(QStringLiteral("PASSWORD")));
        QStringList Args;
        if (!Params.value(QStringLiteral("SERVER")).isEmpty())
            Args << "-h" << Params.value(QStringLiteral("SERVER"));
        if (!Params.value(QStringLiteral("PORT")).isEmpty())
            Args << "-p" << Params.value(QStringLiteral("PORT"));
        if (!Params.value(QStringLiteral("USER_NAME")).isEmpty())
            Args << "-U" << Params.value(QStringLiteral("USER_NAME"));
        QProcess P;
        P.setProcessEnvironment(Env);
        P.start(ATool, Args + AArgs);
        if (!P.waitForStarted(10000))
            throw EInstallError(QStringLiteral("Не удалось запустить %1").arg(ATool));
        P.waitForFinished(-1);
        if (P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
            throw EInstallError(
                QStringLiteral("Ошибка %1: %2").arg(ATool, QString::fromUtf8(P.readAllStandardError()).trimmed()));
    }
};

namespace {
TUniDM& Uni(TSession& S)
{
    if (!S.Family.Uni)
        throw EInstallError(QStringLiteral("Библиотека работы с базами данных не загружена"));
    return *S.Family.Uni;
}

// a database failure: into [DBLASTERROR]; with OnError the script goes on at that target
void DbFailure(TSession& S, const EInstallError& E)
{
    S.DbLastError = E.Text();
    QString On = S.GetOption(QStringLiteral("OnError"));
    if (On.isEmpty())
        throw E;
    S.Log(QStringLiteral("Ошибка: ") + E.Text(), true);
    S.JumpToTarget(On);
}

template <class F> void Guarded(TSession& S, F&& AStep)
{
    try {
        AStep();
    } catch (const EInstallError& E) {
        DbFailure(S, E);
    }
}
} // namespace

void RegisterDatabaseInstructions(TSession& S)
{
    for (int Code = 1200; Code <= 1219; ++Code)
        S.RegisterHandler(
            Code, [](TSession&) { throw EInstallError(QStringLiteral("Библиотека ADO на этой системе недоступна")); });
    S.RegisterHandler(1300, [](TSession& S) {
        S.Log(QStringLiteral("Загрузка библиотеки работы с базами данных"));
        if (!S.Family.Uni)
            S.Family.Uni = std::make_shared<TUniDM>();
    });
    S.RegisterHandler(1301, [](TSession& S) { S.Family.Uni.reset(); });
    S.RegisterHandler(1302, [](TSession& S) {
        Uni(S).UNIDM_SetConnectionString(S.Current.Param1);
        S.Log(QStringLiteral("Строка подключения к базе данных задана"));
    });
    S.RegisterHandler(1303, [](TSession& S) { Uni(S).UNIDM_SetDBDriverParams(); });
    S.RegisterHandler(1304, [](TSession& S) {
        S.Log(QStringLiteral("Подключение к серверу баз данных"));
        Guarded(S, [&] { Uni(S).UNIDM_Connect(); });
    });
    S.RegisterHandler(1305, [](TSession& S) { Uni(S).UNIDM_Disconnect(); });
    S.RegisterHandler(1306, [](TSession& S) { Uni(S).UNIDM_SetQueryString(S.Current.Param1); });
    for (int Code : {1307, 1308})
        S.RegisterHandler(Code, [Code](TSession& S) {
            S.Log(QStringLiteral("Выполнение запроса к базе данных"));
            Guarded(S, [&] {
                if (!S.Current.Param1.isEmpty())
                    Uni(S).UNIDM_SetQueryString(S.Current.Param1);
                int64_t N = Code == 1308 ? Uni(S).UNIDM_QueryOpen() : Uni(S).UNIDM_QueryExecute();
                (Code == 1307 ? S.DbChangesCnt : S.DbRecordsCnt) = QString::number(N);
            });
        });
    S.RegisterHandler(1309, [](TSession& S) { Uni(S).UNIDM_QueryLoadSQLFromFile(NativePath(S.Current.Param1)); });
    S.RegisterHandler(1310, [](TSession& S) {
        S.Log(QStringLiteral("Резервное копирование базы данных %1").arg(S.Current.Param1));
        Guarded(S, [&] { Uni(S).UNIDM_MSSQL_Backup(S.Current.Param1, NativePath(S.Current.Param2)); });
    });
    S.RegisterHandler(1311, [](TSession& S) {
        S.Log(QStringLiteral("Восстановление базы данных %1").arg(S.Current.Param1));
        Guarded(S, [&] { Uni(S).UNIDM_MSSQL_Restore(S.Current.Param1, NativePath(S.Current.Param2)); });
    });
    S.RegisterHandler(1312, [](TSession& S) { Uni(S).UNIDM_MSSQL_Attach(); });
    S.RegisterHandler(1313, [](TSession& S) { Uni(S).UNIDM_MSSQL_Detach(); });
    S.RegisterHandler(1314, [](TSession& S) { S.VarDb = Uni(S).UNIDM_MSSQL_GetProperty(S.Current.Param1); });
    S.RegisterHandler(1315, [](TSession& S) { Uni(S).UNIDM_MSSQL_ShinkDatabase(); });
    S.RegisterHandler(1316, [](TSession& S) {
        S.Log(QStringLiteral("Проверка существования базы данных \"%1\"").arg(S.Current.Param1));
        S.Branch(Uni(S).UNIDM_MSSQL_CheckDataBase(S.Current.Param1));
    });
    S.RegisterHandler(1321, [](TSession& S) {
        S.Log(QStringLiteral("Проверка существования базы данных \"%1\"").arg(S.Current.Param1));
        S.Branch(Uni(S).UNIDM_CheckDataBase(S.Current.Param1));
    });
    S.RegisterHandler(1317, [](TSession& S) { Uni(S).UNIDM_StartTrans(); });
    S.RegisterHandler(1318, [](TSession& S) { Uni(S).UNIDM_CommitTrans(); });
    S.RegisterHandler(1319, [](TSession& S) { Uni(S).UNIDM_RollbackTrans(); });
    S.RegisterHandler(1320, [](TSession& S) { S.Branch(Uni(S).UNIDM_InTrans()); });
}

} // namespace ormel::inst
