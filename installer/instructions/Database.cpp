// The database plug-in and the database instructions. The plug-in is a class of ours over libpq with
// the entry points the scripts expect; the second plug-in kind (ADO) does not exist on this system.
#include "installer/engine/Session.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <libpq-fe.h>

namespace ormel::inst {

// One connection as the plug-in holds it: the connection string's pairs, the connection, the query.
class TUniDM {
public:
    ~TUniDM() { UNIDM_Disconnect(); }
    QMap<QString, QString> Params;
    PGconn* Conn = nullptr;
    bool InTransaction = false;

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
    void UNIDM_SetupDriver()
    {
        QString D = Params.value(QStringLiteral("DRIVERID")).toUpper();
        if (D.isEmpty())
            Params[QStringLiteral("DRIVERID")] = D = QStringLiteral("PG");
        if (D == QLatin1String("MSSQL"))
            throw EInstallError(QStringLiteral("Тип сервера баз данных не поддерживается (MSSQL)"));
        if (D != QLatin1String("PG"))
            throw EInstallError(QStringLiteral("Неизвестный тип драйвера базы данных (%1)").arg(D));
    }
    void UNIDM_Connect(const QString& ADatabase = QString())
    {
        UNIDM_SetupDriver();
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
        QString Db = ADatabase.isEmpty() ? Params.value(QStringLiteral("DATABASE")) : ADatabase;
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
    // runs the text; the number of changed or returned rows
    int64_t UNIDM_Exec(const QString& ASql, bool AReturnsRows)
    {
        if (!Conn)
            throw EInstallError(QStringLiteral("Нет подключения к серверу баз данных"));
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
    bool UNIDM_DatabaseExists(const QString& AName)
    {
        if (!Conn)
            throw EInstallError(QStringLiteral("Нет подключения к серверу баз данных"));
        QByteArray Name = AName.toUtf8();
        const char* P[1] = {Name.constData()};
        PGresult* R = PQexecParams(Conn, "select 1 from pg_database where datname = $1", 1, nullptr, P, nullptr, nullptr, 0);
        bool Ok = PQresultStatus(R) == PGRES_TUPLES_OK && PQntuples(R) > 0;
        PQclear(R);
        return Ok;
    }
    QString UNIDM_ServerProperty(const QString& AName)
    {
        if (!Conn)
            throw EInstallError(QStringLiteral("Нет подключения к серверу баз данных"));
        QByteArray Name = AName.toUtf8();
        const char* V = PQparameterStatus(Conn, Name.constData());
        return V ? QString::fromUtf8(V) : QString();
    }
    // pg_dump / pg_restore with the password in their environment, never on their command line
    void UNIDM_RunTool(const QString& ATool, QStringList AArgs)
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        if (!Params.value(QStringLiteral("PASSWORD")).isEmpty())
            Env.insert(QStringLiteral("PGPASSWORD"), Params.value(QStringLiteral("PASSWORD")));
        QStringList Conn;
        if (!Params.value(QStringLiteral("SERVER")).isEmpty())
            Conn << "-h" << Params.value(QStringLiteral("SERVER"));
        if (!Params.value(QStringLiteral("PORT")).isEmpty())
            Conn << "-p" << Params.value(QStringLiteral("PORT"));
        if (!Params.value(QStringLiteral("USER_NAME")).isEmpty())
            Conn << "-U" << Params.value(QStringLiteral("USER_NAME"));
        QProcess P;
        P.setProcessEnvironment(Env);
        P.start(ATool, Conn + AArgs);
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

QString PgBin(const QString& ATool)
{
    QString Dir = qEnvironmentVariable("ORMEL_PG_BINDIR");
    if (Dir.isEmpty() && QFileInfo::exists(QStringLiteral("/usr/lib/postgresql/15/bin/") + ATool))
        Dir = QStringLiteral("/usr/lib/postgresql/15/bin");
    return Dir.isEmpty() ? ATool : WithSlash(Dir) + ATool;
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
    S.RegisterHandler(1303, [](TSession& S) { Uni(S).UNIDM_SetupDriver(); });
    S.RegisterHandler(1304, [](TSession& S) {
        S.Log(QStringLiteral("Подключение к серверу баз данных"));
        try {
            Uni(S).UNIDM_Connect();
        } catch (const EInstallError& E) {
            DbFailure(S, E);
        }
    });
    S.RegisterHandler(1305, [](TSession& S) { Uni(S).UNIDM_Disconnect(); });
    S.RegisterHandler(1306, [](TSession& S) { S.Family.UniQuery = S.Current.Param1; });
    for (int Code : {1307, 1308})
        S.RegisterHandler(Code, [Code](TSession& S) {
            QString Sql = S.Current.Param1.isEmpty() ? S.Family.UniQuery : S.Current.Param1;
            S.Log(QStringLiteral("Выполнение запроса к базе данных"));
            try {
                int64_t N = Uni(S).UNIDM_Exec(Sql, Code == 1308);
                (Code == 1307 ? S.DbChangesCnt : S.DbRecordsCnt) = QString::number(N);
            } catch (const EInstallError& E) {
                DbFailure(S, E);
            }
        });
    S.RegisterHandler(1309, [](TSession& S) {
        QFile F(NativePath(S.Current.Param1));
        if (!F.open(QIODevice::ReadOnly))
            throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(S.Current.Param1));
        S.Family.UniQuery = QString::fromUtf8(F.readAll());
    });
    S.RegisterHandler(1310, [](TSession& S) {
        S.Log(QStringLiteral("Резервное копирование базы данных %1").arg(S.Current.Param1));
        Uni(S).UNIDM_RunTool(PgBin("pg_dump"), {"-Fc", "-f", NativePath(S.Current.Param2), S.Current.Param1});
    });
    S.RegisterHandler(1311, [](TSession& S) {
        S.Log(QStringLiteral("Восстановление базы данных %1").arg(S.Current.Param1));
        Uni(S).UNIDM_RunTool(PgBin("pg_restore"), {"--no-owner", "-d", S.Current.Param1, NativePath(S.Current.Param2)});
    });
    for (int Code : {1312, 1313, 1315})
        S.RegisterHandler(Code, [](TSession& S) { S.Log(QStringLiteral("Операция не нужна для этого сервера (пропущено)")); });
    S.RegisterHandler(1314, [](TSession& S) { S.VarDb = Uni(S).UNIDM_ServerProperty(S.Current.Param1); });
    for (int Code : {1316, 1321})
        S.RegisterHandler(Code, [](TSession& S) {
            S.Log(QStringLiteral("Проверка существования базы данных \"%1\"").arg(S.Current.Param1));
            S.Branch(Uni(S).UNIDM_DatabaseExists(S.Current.Param1));
        });
    S.RegisterHandler(1317, [](TSession& S) {
        Uni(S).UNIDM_Exec(QStringLiteral("begin"), false);
        Uni(S).InTransaction = true;
    });
    for (int Code : {1318, 1319})
        S.RegisterHandler(Code, [Code](TSession& S) {
            Uni(S).UNIDM_Exec(Code == 1318 ? QStringLiteral("commit") : QStringLiteral("rollback"), false);
            Uni(S).InTransaction = false;
        });
    S.RegisterHandler(1320, [](TSession& S) { S.Branch(Uni(S).InTransaction); });
}

} // namespace ormel::inst
