// The database plug-in and the database instructions. The plug-in is a class of ours, in the program,
// with the entry points of the plug-in's export table; its connection is the system's own PostgreSQL
// layer. The second plug-in kind (ADO) and the Microsoft SQL Server work do not exist on this system:
// its library is never found, and the MSSQL_ entry points need a connection that cannot be opened here.
#include "installer/engine/Session.h"

#include "sql/PgConnection.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace ormel::inst {

namespace {
// Raised by Module() when no data module exists, so before UNIDM_Initialize or after
// UNIDM_UnInitialize.
const QString kNotInitialised = QStringLiteral("UNIDM: необходимо выполнить инициализацию.");

// Shared by the driver set-up, the connect and the checks on the driver kind; an empty type, as
// before any connection string is stored, shows as "()".
QString TypeError(const QString& AType)
{
    return QStringLiteral("UNIDM: Неверно указан тип базы данных (%1).").arg(AType);
}

// [name] with "]" doubled, N'text' with "'" doubled: how names and texts enter the server's statements
QString QuotedName(const QString& A)
{
    return '[' + QString(A).replace(']', QLatin1String("]]")) + ']';
}
QString QuotedText(const QString& A)
{
    return QStringLiteral("N'") + QString(A).replace('\'', QLatin1String("''")) + '\'';
}
} // namespace

// the Microsoft SQL Server statements of the MSSQL_ entry points
QString MssqlBackupSql(const QString& ADatabase, const QString& AFile, const QString& AMediaName, const QString& AMediaDesc,
    const QString& AName, const QString& ADesc, bool ACompress)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the database name is
    // not taken for the file's place. With name a]b and file d.bak the text starts BACKUP DATABASE
    // [a]]b] TO DISK = N'd.bak' WITH FORMAT.
    QString S = QStringLiteral("BACKUP DATABASE %1 TO DISK = %2 WITH FORMAT").arg(QuotedName(ADatabase), QuotedText(AFile));
    // WITH FORMAT is already in the text, so each optional clause can simply begin with a comma;
    // an empty argument leaves its clause out.
    if (!AMediaDesc.isEmpty())
        S += QStringLiteral(", MEDIADESCRIPTION = ") + QuotedText(AMediaDesc);
    if (!AMediaName.isEmpty())
        S += QStringLiteral(", MEDIANAME = ") + QuotedText(AMediaName);
    if (!AName.isEmpty())
        S += QStringLiteral(", NAME = ") + QuotedText(AName);
    if (!ADesc.isEmpty())
        S += QStringLiteral(", DESCRIPTION = ") + QuotedText(ADesc);
    if (ACompress)
        S += QStringLiteral(", COMPRESSION");
    return S;
}

// Without AMoveDB the files go back to the places recorded in the backup and AMovePath is ignored.
// With it, both files move and are renamed after the target database.
QString MssqlRestoreSql(const QString& ADatabase, const QString& AFile, const QString& AMoveDB, const QString& AMovePath)
{
    QString S = QStringLiteral("RESTORE DATABASE %1 FROM DISK = %2").arg(QuotedName(ADatabase), QuotedText(AFile));
    if (!AMoveDB.isEmpty()) {
        // A move needs a target folder, so this refuses before any statement text is made; the
        // caller sees it as an ordinary install error.
        if (AMovePath.isEmpty())
            throw EInstallError(QStringLiteral("Необходимо указать путь для перемещения файлов базы данных"));
        // For database shop, AMoveDB old and path D:\data, Base is D:\data\shop: old_Data goes to
        // D:\data\shop.mdf and old_Log to D:\data\shop.ldf. The logical names therefore have to
        // follow the _Data and _Log pattern.
        QString Base = AMovePath + '\\' + ADatabase;
        S += QStringLiteral(" WITH MOVE %1 TO %2, MOVE %3 TO %4")
                 .arg(QuotedText(AMoveDB + "_Data"), QuotedText(Base + ".mdf"), QuotedText(AMoveDB + "_Log"),
                     QuotedText(Base + ".ldf"));
    }
    return S;
}

// ATruncType 1 adds NOTRUNCATE, 2 adds TRUNCATEONLY, and another value adds neither. For shop, 10
// and 1 the result is DBCC SHRINKDATABASE ([shop], 10, NOTRUNCATE).
QString MssqlShrinkSql(const QString& ADatabase, int APercent, int ATruncType)
{
    QString S = QStringLiteral("DBCC SHRINKDATABASE (%1, %2").arg(QuotedName(ADatabase)).arg(APercent);
    if (ATruncType == 1)
        S += QStringLiteral(", NOTRUNCATE");
    else if (ATruncType == 2)
        S += QStringLiteral(", TRUNCATEONLY");
    return S + ')';
}

// Cuts "Key=Value;Key=Value" into one line per key while letting a value hold a semicolon.
// "DriverID=PG;Password=a;b;Server=x" gives three lines, the second being "Password=a;b", because
// "b" does not look like the start of a new key.
QStringList SplitConnectionString(const QString& AText)
{
    // A key is an identifier followed by "=", with blanks allowed around it; static, so the
    // pattern is compiled once.
    static const QRegularExpression Key(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*="));
    QStringList Lines;
    for (const QString& Part : AText.split(';')) {
        // Two semicolons in a row or one at the end yield an empty part, which makes no line.
        if (Part.isEmpty())
            continue;
        // The first part is taken whatever it looks like, since there is no earlier line to append
        // to and last() must not be called on an empty list.
        if (Lines.isEmpty() || Key.match(Part).hasMatch())
            Lines << Part;
        else
            Lines.last() += ';' + Part;
    }
    return Lines;
}

// A script's lines for the server kind: for MSSQL a line holding only GO (outside comments) becomes the
// batch marker <GO>, and a marker on the last line is dropped.
QString ScriptForDriver(const QString& AText, const QString& ADriver)
{
    // Both line-end kinds are split here and rejoined with "\n", so a script with CRLF comes out
    // with plain line feeds for either server kind.
    QStringList Lines = AText.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (ADriver.compare(QLatin1String("MSSQL"), Qt::CaseInsensitive) != 0)
        return Lines.join('\n');
    // The block comment state runs on from line to line, so a GO inside a comment of several lines
    // is left as text.
    bool InBlock = false;
    for (QString& L : Lines) {
        // Taken before the scan changes InBlock, because whether the line counts as a separator
        // depends on the state it begins in.
        bool StartsInBlock = InBlock;
        for (int I = 0; I < L.size(); ++I) {
            if (InBlock) {
                if (L.mid(I, 2) == QLatin1String("*/"))
                    InBlock = false, ++I;
            } else if (L.mid(I, 2) == QLatin1String("--")) {
                break;
            } else if (L.mid(I, 2) == QLatin1String("/*")) {
                InBlock = true, ++I;
            }
        }
        // Blanks around GO and its letter case do not matter, but other text on the line does:
        // "go" and "  GO " become markers, "GO 5" stays as it is.
        if (!StartsInBlock && L.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0)
            L = QStringLiteral("<GO>");
    }
    // Trailing blank lines are removed so that the marker counts as last even when the file ends
    // with line breaks. "select 1\nGO\n" splits into three lines; the empty one goes, then the
    // marker, and "select 1" is left.
    while (!Lines.isEmpty() && (Lines.last().trimmed().isEmpty() || Lines.last() == QLatin1String("<GO>"))) {
        bool Marker = Lines.last() == QLatin1String("<GO>");
        Lines.removeLast();
        // Only one marker is dropped; whatever stands before it is kept, blank lines and earlier
        // markers included.
        if (Marker)
            break;
    }
    return Lines.join('\n');
}

// The UNI plug-in: one data module (a connection with its stored query) made by Initialize.
class TUniDM {
public:
    using TProgress = std::function<void(bool AIsMax, int64_t AValue)>;
    using TStatus = std::function<void(const QString& AText, bool AIsMain)>;

    // Each call starts from an empty module: a previous one is destroyed with its connection,
    // query and settings. The callbacks live in the module and are released with it.
    bool UNIDM_Initialize(TProgress AProgress, TStatus AStatus)
    {
        FModule = std::make_unique<TModule>();
        FModule->Progress = std::move(AProgress);
        FModule->Status = std::move(AStatus);
        return FModule != nullptr;
    }
    // Destroying the module drops the open result and the connection too; calling it again without
    // a module still returns true.
    bool UNIDM_UnInitialize()
    {
        FModule.reset();
        return !FModule;
    }
    // setters report false, never raise
    bool UNIDM_SetConnectionString(const QString& S)
    {
        if (!FModule)
            return false;
        // Everything is worked out in locals first, so a rejected string leaves the earlier
        // definition and driver in force.
        QStringList Lines = SplitConnectionString(S);
        QString Driver;
        // Everything after the first "=" is the value, and it is upper-cased so that later
        // comparisons can be exact: "driverid = pg" gives PG. If the key is repeated, the last one
        // counts.
        for (const QString& L : Lines)
            if (L.section('=', 0, 0).trimmed().compare(QLatin1String("DriverID"), Qt::CaseInsensitive) == 0)
                Driver = L.section('=', 1).trimmed().toUpper();
        if (Driver != QLatin1String("PG") && Driver != QLatin1String("MSSQL"))
            return false;
        // Only the settings are replaced; a connection that is already open stays as it is until
        // UNIDM_Connect or UNIDM_Disconnect.
        FModule->Definition = Lines;
        FModule->Driver = Driver;
        return true;
    }
    // Home and library are stored per server kind under the upper-case name, so "pg" and "PG"
    // share one entry and a later call overwrites it. An unknown type changes nothing but
    // LastError.
    bool UNIDM_SetDBDriverParams(const QString& AType, const QString& AHome, const QString& ALibrary)
    {
        if (!FModule)
            return false;
        QString T = AType.toUpper();
        if (T != QLatin1String("MSSQL") && T != QLatin1String("PG")) {
            FModule->LastError = TypeError(AType);
            return false;
        }
        FModule->DriverHome[T] = AHome;
        FModule->DriverLibrary[T] = ALibrary;
        return true;
    }
    // Needs a stored connection string with the PG driver; a refusal comes as EInstallError, so
    // false is left for a connection that is not up after Open.
    bool UNIDM_Connect()
    {
        auto& M = Module();
        // The old connection and its result go first, before the driver is checked, so a refused
        // connect also leaves the module disconnected. The module itself is not replaced, so M
        // stays valid.
        UNIDM_Disconnect();
        if (M.Driver == QLatin1String("MSSQL"))
            throw EInstallError(QStringLiteral("UNIDM: драйвер MSSQL на этой системе недоступен"));
        if (M.Driver != QLatin1String("PG"))
            throw EInstallError(TypeError(M.Driver));
        try {
            // Parsing and opening both raise the database layer's EOrmelError; it is turned into
            // EInstallError because that is the type Wrapped catches, and with it the OnError
            // label works.
            sql::TPgConnectParams P = sql::TPgConnectParams::FromDefinition(M.Definition);
            // Defaults only for what the definition leaves out: postgres is the customary
            // maintenance database, and libpq counts connect_timeout in seconds. The application
            // name below is set without such a check.
            if (!P.Has("dbname"))
                P.Set("dbname", QStringLiteral("postgres"));
            if (!P.Has("connect_timeout"))
                P.Set("connect_timeout", QStringLiteral("10"));
            P.Set("application_name", QStringLiteral("installer"));
            M.Conn.SetParams(P);
            M.Conn.Open();
        } catch (const EOrmelError& E) {
            throw EInstallError(E.Message());
        }
        return M.Conn.Connected();
    }
    bool UNIDM_Disconnect()
    {
        auto& M = Module();
        // The result is released before the connection it was read from is closed.
        M.Open.reset();
        M.Conn.Close();
        return !M.Conn.Connected();
    }
    // A stored result belongs to its query text, so a different text drops it while setting the
    // same text again keeps it. Nothing is sent to the server here.
    bool UNIDM_SetQueryString(const QString& ASql)
    {
        if (!FModule)
            return false;
        if (FModule->Query != ASql) {
            FModule->Open.reset();
            FModule->Query = ASql;
        }
        return true;
    }
    // The stored text is a script whose running is the job: for PostgreSQL it goes to the server as one
    // text in the simple protocol (several statements, no parameters), the way psql runs a file.
    int64_t UNIDM_QueryExecute()
    {
        auto& M = Connected();
        // Checked apart from the connection, because a new connection string can change the driver
        // while the old connection is still open.
        if (M.Driver != QLatin1String("PG"))
            throw EInstallError(TypeError(M.Driver));
        // An earlier UNIDM_QueryOpen result is dropped before the script runs, since the script
        // may change the data it was read from.
        M.Open.reset();
        PGconn* C = M.Conn.Handle();
        // Zero means the text could not be sent at all; errors in the statements themselves arrive
        // with the results below. PostgreSQL runs one such text as a single transaction unless it
        // has its own BEGIN or COMMIT, so an error in a later statement also undoes the earlier
        // ones.
        if (!PQsendQuery(C, M.Query.toUtf8().constData()))
            throw EInstallError(QString::fromUtf8(PQerrorMessage(C)).trimmed());
        int64_t Sum = 0;
        QString Error;
        // libpq takes no new command until PQgetResult has returned null. So the loop keeps the
        // first error and goes on reading; throwing from inside it would leave the connection busy
        // and the current result unfreed.
        while (PGresult* R = PQgetResult(C)) {
            auto St = PQresultStatus(R);
            if (St != PGRES_COMMAND_OK && St != PGRES_TUPLES_OK && Error.isEmpty())
                Error = QString::fromUtf8(PQresultErrorMessage(R)).trimmed();
            // PQcmdTuples gives the count as text, and empty text for commands without one, which
            // converts to 0. An INSERT of 3 rows, a CREATE TABLE and an UPDATE of 2 rows add up to
            // 5; rows returned by a SELECT are counted as well.
            Sum += QByteArray(PQcmdTuples(R)).toLongLong();
            PQclear(R);
        }
        if (!Error.isEmpty())
            throw EInstallError(Error);
        return Sum;
    }
    // The result stays in the module until another query text, a script run, a disconnect or a new
    // open replaces it. If Exec raises, the assignment is not reached and the earlier result
    // remains.
    int64_t UNIDM_QueryOpen()
    {
        auto& M = Connected();
        try {
            M.Open = std::make_unique<sql::TPgResult>(M.Conn.Exec(M.Query));
        } catch (const EOrmelError& E) {
            throw EInstallError(E.Message());
        }
        return M.Open->RowCount();
    }
    // The connection string has to be set before the file is loaded, since the GO handling depends
    // on the driver stored at this moment. The file is read as UTF-8 and becomes the stored query;
    // false means it could not be opened.
    bool UNIDM_QueryLoadSQLFromFile(const QString& AFile)
    {
        auto& M = Module();
        QFile F(AFile);
        if (!F.open(QIODevice::ReadOnly))
            return false;
        return UNIDM_SetQueryString(ScriptForDriver(QString::fromUtf8(F.readAll()), M.Driver));
    }
    void UNIDM_StartTrans()
    {
        // Connected() is called inside the guarded step, so a missing module, a missing connection
        // and a database error all reach the caller as EInstallError.
        Guard([&] { Connected().Conn.StartTransaction(); });
    }
    void UNIDM_CommitTrans()
    {
        Guard([&] { Connected().Conn.Commit(); });
    }
    void UNIDM_RollbackTrans()
    {
        Guard([&] { Connected().Conn.Rollback(); });
    }
    // Needs only the module: unlike the three calls above it does not insist on an open
    // connection.
    bool UNIDM_InTrans() { return Module().Conn.InTransaction(); }

    void UNIDM_MSSQL_Backup(const QString& ADatabase, const QString& AFile, const QString& AMediaName, const QString& AMediaDesc,
        const QString& AName, const QString& ADesc, bool ACompress, const QString& AStatusText)
    {
        // The driver check comes first, so with PG chosen the caller gets the type error and no
        // statement is built.
        Mssql();
        RunMssql(MssqlBackupSql(ADatabase, AFile, AMediaName, AMediaDesc, AName, ADesc, ACompress), AStatusText);
    }
    void UNIDM_MSSQL_Restore(const QString& ADatabase, const QString& AFile, const QString& AMoveDB, const QString& AMovePath,
        const QString& AStatusText)
    {
        Mssql();
        // The statement is built as an argument, so a missing move path is reported before
        // RunMssql gets to refuse.
        RunMssql(MssqlRestoreSql(ADatabase, AFile, AMoveDB, AMovePath), AStatusText);
    }
    void UNIDM_MSSQL_Attach(const QString& ADatabase, const QString& AFileMDF, const QString& AFileLDF)
    {
        Mssql();
        if (AFileMDF.isEmpty() || AFileLDF.isEmpty())
            throw EInstallError(QStringLiteral("Необходимо указать пути к файлам базы данных"));
        RunMssql(QStringLiteral("CREATE DATABASE %1 ON (FILENAME = %2), (FILENAME = %3) FOR ATTACH")
                     .arg(QuotedName(ADatabase), QuotedText(AFileMDF), QuotedText(AFileLDF)),
            QString());
    }
    void UNIDM_MSSQL_Detach(const QString& ADatabase)
    {
        Mssql();
        // The procedure takes the database name as a string parameter, hence the N'...' form and
        // not the bracketed name.
        RunMssql(QStringLiteral("EXEC sp_detach_db %1").arg(QuotedText(ADatabase)), QString());
    }
    // the property's text into the caller's buffer of 128 UTF-16 characters, always terminated
    void UNIDM_MSSQL_GetProperty(const QString& AName, char16_t** ABuffer)
    {
        Mssql();
        RunMssql(QStringLiteral("SELECT SERVERPROPERTY(%1)").arg(QuotedText(AName)), QString());
        if (ABuffer && *ABuffer)
            (*ABuffer)[0] = 0;
    }
    void UNIDM_MSSQL_ShinkDatabase(const QString& ADatabase, int16_t APercent, int16_t ATruncType, const QString& AStatusText)
    {
        Mssql();
        RunMssql(MssqlShrinkSql(ADatabase, APercent, ATruncType), AStatusText);
    }
    bool UNIDM_MSSQL_CheckDataBase(const QString&)
    {
        Mssql();
        RunMssql(QString(), QString());
        return false;
    }
    // the server's own catalogue, the name as a bound value
    bool UNIDM_CheckDataBase(const QString& AName)
    {
        // pg_database is shared by the whole server, so it does not matter which database the
        // connection is in. The comparison is exact: "Shop" does not find a database named shop.
        auto& M = Connected();
        if (M.Driver == QLatin1String("MSSQL"))
            return UNIDM_MSSQL_CheckDataBase(AName);
        try {
            return M.Conn
                       .Exec(QStringLiteral("select 1 from pg_database where datname = :Name"), {{QStringLiteral("Name"), AName}})
                       .RowCount()
                > 0;
        } catch (const EOrmelError& E) {
            throw EInstallError(E.Message());
        }
    }

    // Empty text when there is no module, so it can be called at any time; the text is set by
    // UNIDM_SetDBDriverParams when it rejects a type.
    QString LastError() const { return FModule ? FModule->LastError : QString(); }

private:
    // All state of the plug-in, kept in one object so that initialising and unloading replace or
    // drop it as a whole.
    struct TModule {
        QStringList Definition;
        QString Driver, Query, LastError;
        QMap<QString, QString> DriverHome, DriverLibrary;
        sql::TPgConnection Conn;
        // Declared after Conn on purpose of order: members are destroyed in reverse, so the result
        // goes before its connection. Keep it below Conn.
        std::unique_ptr<sql::TPgResult> Open;
        TProgress Progress;
        TStatus Status;
    };
    // The common entry check for calls that raise; the setters test FModule themselves because
    // they answer with false.
    TModule& Module()
    {
        if (!FModule)
            throw EInstallError(kNotInitialised);
        return *FModule;
    }
    TModule& Connected()
    {
        auto& M = Module();
        if (!M.Conn.Connected())
            throw EInstallError(QStringLiteral("UNIDM: нет подключения к серверу баз данных."));
        return M;
    }
    // Looks at the driver chosen in the connection string, not at a connection, so the MSSQL_
    // calls fail with the type error when PG is configured.
    void Mssql()
    {
        auto& M = Module();
        if (M.Driver != QLatin1String("MSSQL"))
            throw EInstallError(TypeError(M.Driver));
    }
    // a MSSQL connection never opens on this system (Connect refuses it), so no statement is ever sent
    void RunMssql(const QString&, const QString&)
    {
        throw EInstallError(QStringLiteral("UNIDM: нет подключения к серверу MSSQL."));
    }
    // Translates database layer errors for steps that return nothing, so that callers have one
    // exception type to handle.
    template <class F> void Guard(F&& AFn)
    {
        try {
            AFn();
        } catch (const EOrmelError& E) {
            throw EInstallError(E.Message());
        }
    }
    std::unique_ptr<TModule> FModule;
};

namespace {
// Turns a missing plug-in into a readable refusal. The handlers call it after their start line, so
// the log shows which instruction was refused, and outside Wrapped, so an OnError label does not
// catch it.
TUniDM& Uni(TSession& S)
{
    if (!S.Family.Uni)
        throw EInstallError(QStringLiteral("Необходимо выполнить инициализацию UNI DB."));
    return *S.Family.Uni;
}

// An absent option gives an empty string, which Wrapped takes as "no label".
QString OnErrorLabel(TSession& S)
{
    return S.OptionStr(QStringLiteral("OnError"), QStringLiteral("Параметры выполнения запроса указаны не верно"), QString());
}

// A failure: with an OnError label its message goes to [DBLASTERROR] and the script goes on there;
// else the base text, with the failure's own message after it unless it is the base text itself.
template <class F> void Wrapped(TSession& S, const QString& ALabel, const QString& ABase, F&& AStep)
{
    try {
        AStep();
    } catch (const EInstallError& E) {
        if (!ALabel.isEmpty()) {
            S.DbLastError = E.Text();
            // After the jump is set Wrapped returns normally, so the handler goes on with whatever
            // follows the call; code there must allow for a step that did not finish.
            S.JumpToTarget(ALabel);
            return;
        }
        // Steps that only return false are reported by throwing the base text itself; rethrowing
        // it unchanged avoids "Base Доп. информация: Base". Another message X becomes "Base Доп.
        // информация: X".
        if (E.Text() == ABase)
            throw;
        throw EInstallError(ABase + QStringLiteral(" Доп. информация: ") + E.Text());
    }
}

void RegisterAdo(TSession& S)
{
    // The ADO library is a library of the other platform: a package of this system never carries it, and
    // one found in the support folder cannot be loaded here. Without it every other instruction of the
    // family refuses after its start line.
    S.RegisterHandler(1200, [](TSession& S) {
        S.Log(QStringLiteral("Инициализация взаимодействия с ADO DB"));
        if (!QFileInfo::exists(WithSlash(S.OSInfo.Path.Inst.TempISupport) + QStringLiteral("adodm_pgn.dll")))
            throw EInstallError(QStringLiteral("Библиотека \"adodm_pgn.dll\" не найдена."));
        throw EInstallError(QStringLiteral("Не удалось загрузить \"adodm_pgn.dll\"."));
    });
    S.RegisterHandler(1201, [](TSession& S) {
        S.Log(QStringLiteral("Выгрузка ADO DB"));
        // Initialisation above ends in an exception on both paths, so there is never anything to
        // unload and only the two lines are logged.
        S.Log(QStringLiteral("Выгрузка ADO DB уже была проведена"));
    });
    const QMap<int, QString> Lines = {{1202, QStringLiteral("DB: Инициализация строки подключения")},
        {1203, QStringLiteral("DB: Подключение...")}, {1204, QStringLiteral("DB: Отключение...")},
        {1205, QStringLiteral("DB: Сохранение запроса...")}, {1206, QStringLiteral("DB: Выполнение запроса...")},
        {1207, QStringLiteral("DB: Выполнение запроса...")},
        {1208, QStringLiteral("DB: Загрузка SQL запроса из файла \"%1\"...")},
        {1209, QStringLiteral("DB: Создание резервной копии базы данных...")},
        {1210, QStringLiteral("DB: Восстановление базы данных из резервной копии...")},
        {1211, QStringLiteral("DB: Подключение базы данных...")}, {1212, QStringLiteral("DB: Отключение базы данных...")},
        {1213, QStringLiteral("DB: Получение значения свойства \"%1\" MS SQL cервера...")},
        {1214, QStringLiteral("DB: Сжатие базы данных...")}, {1215, QStringLiteral("DB: Проверка существования базы данных...")},
        {1216, QStringLiteral("DB: Запуск транзакции")}, {1217, QStringLiteral("DB: Фиксация транзакции")},
        {1218, QStringLiteral("DB: Откат транзакции")}, {1219, QStringLiteral("DB: Проверка наличия транзакции")}};
    // The code and the line are captured by value, because the map is a local that is gone by the
    // time a handler runs.
    for (auto L = Lines.begin(); L != Lines.end(); ++L)
        S.RegisterHandler(L.key(), [Code = L.key(), Line = L.value()](TSession& S) {
            // For the file instruction only the file name is logged: /opt/sql/a.sql shows as
            // a.sql. For 1213 the same place takes the property name as given.
            QString Arg = Code == 1208 ? QFileInfo(S.Current.Param1).fileName() : S.Current.Param1;
            // arg() is used only on lines with a place for it, since Qt warns when there is none
            // to fill.
            S.Log(Line.contains(QLatin1String("%1")) ? Line.arg(Arg) : Line);
            throw EInstallError(QStringLiteral("Необходимо выполнить инициализацию ADO DB."));
        });
}
} // namespace

void RegisterDatabaseInstructions(TSession& S)
{
    RegisterAdo(S);
    S.RegisterHandler(1300, [](TSession& S) {
        S.Log(QStringLiteral("Инициализация взаимодействия с UNI DB"));
        // A second initialisation keeps the present plug-in, its connection and the counters; a
        // fresh start needs 1301 first.
        if (S.Family.Uni) {
            S.Log(QStringLiteral("Инициализация уже была проведена"));
            return;
        }
        S.DbLastError.clear();
        S.DbChangesCnt = S.DbRecordsCnt = QStringLiteral("0");
        auto U = std::make_shared<TUniDM>();
        // The callbacks are stored in the plug-in and hold a plain pointer to the session, so the
        // session has to outlive them.
        TSession* Run = &S;
        auto Progress = [Run](bool AIsMax, int64_t AValue) {
            // The flag is passed inverted: the plug-in says "this is the maximum", while the
            // window is given the opposite sense.
            if (Run->AutoProgress)
                Run->Ui->UpdateProgress(!AIsMax, AValue);
        };
        auto Status = [Run](const QString& AText, bool AIsMain) { Run->Status(AText, AIsMain, false); };
        if (!U->UNIDM_Initialize(Progress, Status))
            throw EInstallError(QStringLiteral("Не удалось инициализировать UNI DB."));
        // Handed to the session only after initialising succeeded, so a failure leaves it empty
        // and the other instructions still refuse.
        S.Family.Uni = U;
    });
    S.RegisterHandler(1301, [](TSession& S) {
        S.Log(QStringLiteral("Выгрузка UNI DB"));
        if (!S.Family.Uni) {
            S.Log(QStringLiteral("Выгрузка UNI DB уже была проведена"));
            return;
        }
        if (!S.Family.Uni->UNIDM_UnInitialize())
            throw EInstallError(QStringLiteral("Не удалось деинициализировать UNI DB."));
        // With the pointer empty, Uni() refuses again and 1300 can build a new plug-in.
        S.Family.Uni.reset();
    });
    S.RegisterHandler(1302, [](TSession& S) {
        // the connection string may carry a password: it is never logged
        S.Log(QStringLiteral("UNI DB: Инициализация строки подключения"));
        if (!Uni(S).UNIDM_SetConnectionString(S.Current.Param1))
            throw EInstallError(QStringLiteral("Не удалось инициализировать строку подключения."));
    });
    S.RegisterHandler(1303, [](TSession& S) {
        S.Log(QStringLiteral("UNI DB: Настройка драйвера"));
        auto& U = Uni(S);
        // Without DBType the settings go to MSSQL, so a script for PostgreSQL has to name PG.
        QString Type = S.OptionStr(
            QStringLiteral("DBType"), QStringLiteral("Опции настройки драйвера указаны не верно"), QStringLiteral("MSSQL"));
        if (!U.UNIDM_SetDBDriverParams(Type, S.Current.Param1, S.Current.Param2))
            throw EInstallError(QStringLiteral("Не удалось произвести настройку драйвера."));
    });
    S.RegisterHandler(1304, [](TSession& S) {
        S.Log(QStringLiteral("DB: Подключение..."));
        auto& U = Uni(S);
        const QString Base = QStringLiteral("Не удалось выполнить подключение.");
        // The label is read before Wrapped is entered, so an error in the options themselves stops
        // the script and is not sent to the label.
        Wrapped(S, OnErrorLabel(S), Base, [&] {
            if (!U.UNIDM_Connect())
                throw EInstallError(Base);
        });
    });
    S.RegisterHandler(1305, [](TSession& S) {
        S.Log(QStringLiteral("DB: Отключение..."));
        auto& U = Uni(S);
        const QString Base = QStringLiteral("Не удалось выполнить отключение.");
        // The empty label means that OnError is not consulted here: a failure is always raised
        // with the base text.
        Wrapped(S, QString(), Base, [&] {
            if (!U.UNIDM_Disconnect())
                throw EInstallError(Base);
        });
    });
    S.RegisterHandler(1306, [](TSession& S) {
        S.Log(QStringLiteral("DB: Сохранение запроса..."));
        auto& U = Uni(S);
        const QString Base = QStringLiteral("Не удалось выполнить сохранение SQL запроса.");
        Wrapped(S, QString(), Base, [&] {
            if (!U.UNIDM_SetQueryString(S.Current.Param1))
                throw EInstallError(Base);
        });
    });
    S.RegisterHandler(1307, [](TSession& S) {
        S.Log(QStringLiteral("DB: Выполнение запроса..."));
        auto& U = Uni(S);
        // Count and error text are cleared before the run, so after a failure that went to the
        // label the script sees 0 and the new message, not the values of an earlier query.
        S.DbChangesCnt = QStringLiteral("0");
        S.DbLastError.clear();
        QString Label = OnErrorLabel(S);
        Wrapped(S, Label, QStringLiteral("Ошибка при выполнении запроса."), [&] {
            int64_t N = U.UNIDM_QueryExecute();
            // Reached only when the query succeeded; VarDb keeps its earlier value after a
            // failure.
            S.DbChangesCnt = S.VarDb = QString::number(N);
            S.Log(N < 0 ? QStringLiteral("DB: Запрос выполнен.")
                        : QStringLiteral("DB: Запрос выполнен. Обработано %1 записей.").arg(N));
        });
    });
    S.RegisterHandler(1308, [](TSession& S) {
        S.Log(QStringLiteral("DB: Выполнение запроса..."));
        auto& U = Uni(S);
        // The same order as for 1307, but with the record counter; the change counter is left
        // alone.
        S.DbRecordsCnt = QStringLiteral("0");
        S.DbLastError.clear();
        QString Label = OnErrorLabel(S);
        Wrapped(S, Label, QStringLiteral("Ошибка при выполнении запроса."), [&] {
            int64_t N = U.UNIDM_QueryOpen();
            S.DbRecordsCnt = S.VarDb = QString::number(N);
            S.Log(QStringLiteral("UNI DB: Запрос выполнен. Возвращено %1 записей.").arg(N));
        });
    });
    S.RegisterHandler(1309, [](TSession& S) {
        S.Log(QStringLiteral("DB: Загрузка SQL запроса из файла \"%1\"...").arg(QFileInfo(S.Current.Param1).fileName()));
        auto& U = Uni(S);
        QString File = NativePath(S.Current.Param1);
        // The converted path is tested and opened, while the message shows the path as the script
        // wrote it. A folder of that name is refused too.
        if (!QFileInfo(File).isFile())
            throw EInstallError(
                QStringLiteral("Не удалось загрузить SQL запрос из файла \"%1\". Файл не существует.").arg(S.Current.Param1));
        const QString Base = QStringLiteral("Не удалось загрузить SQL-запрос из файла.");
        Wrapped(S, QString(), Base, [&] {
            if (!U.UNIDM_QueryLoadSQLFromFile(File))
                throw EInstallError(Base);
        });
    });
    S.RegisterHandler(1310, [](TSession& S) {
        S.Log(QStringLiteral("DB: Создание резервной копии базы данных..."));
        auto& U = Uni(S);
        const QString Fail = QStringLiteral("Параметры создания резервной копии указаны не верно");
        // Options are read before the wrapped step, so a malformed one is reported with its own
        // text and does not lead to the OnError label.
        QString MediaName = S.OptionStr(QStringLiteral("MediaName"), Fail, QString());
        QString MediaDesc = S.OptionStr(QStringLiteral("MediaDesc"), Fail, QString());
        QString Name = S.OptionStr(QStringLiteral("Name"), Fail, QString());
        QString Desc = S.OptionStr(QStringLiteral("Desc"), Fail, QString());
        bool Compress = S.OptionBool(QStringLiteral("Compress"), Fail, false);
        QString Label = OnErrorLabel(S);
        QString Status = S.OptionStr(QStringLiteral("StatusText"), QString(), QString());
        Wrapped(S, Label, QStringLiteral("Не удалось создать резервную копию базы данных."), [&] {
            U.UNIDM_MSSQL_Backup(S.Current.Param1, S.Current.Param2, MediaName, MediaDesc, Name, Desc, Compress, Status);
        });
    });
    S.RegisterHandler(1311, [](TSession& S) {
        S.Log(QStringLiteral("DB: Восстановление базы данных из резервной копии..."));
        auto& U = Uni(S);
        const QString Fail = QStringLiteral("Параметры восстановления базы данных из резервной копии указаны не верно");
        QString MoveDB = S.OptionStr(QStringLiteral("MoveDB"), Fail, QString());
        QString MovePath = S.OptionStr(QStringLiteral("MovePath"), Fail, QString());
        QString Label = OnErrorLabel(S);
        QString Status = S.OptionStr(QStringLiteral("StatusText"), QString(), QString());
        Wrapped(S, Label, QStringLiteral("Не удалось восстановить базу данных из резервной копии."),
            [&] { U.UNIDM_MSSQL_Restore(S.Current.Param1, S.Current.Param2, MoveDB, MovePath, Status); });
    });
    S.RegisterHandler(1312, [](TSession& S) {
        S.Log(QStringLiteral("DB: Подключение базы данных..."));
        const QString Fail = QStringLiteral("Параметры подключения базы данных указаны не верно");
        QString Mdf = S.OptionStr(QStringLiteral("FileMDF"), Fail, QString());
        QString Ldf = S.OptionStr(QStringLiteral("FileLDF"), Fail, QString());
        // Called without Wrapped: the plug-in's message reaches the user unchanged and OnError is
        // not read. The same holds for 1313 and 1314.
        Uni(S).UNIDM_MSSQL_Attach(S.Current.Param1, Mdf, Ldf);
    });
    S.RegisterHandler(1313, [](TSession& S) {
        S.Log(QStringLiteral("DB: Отключение базы данных..."));
        Uni(S).UNIDM_MSSQL_Detach(S.Current.Param1);
    });
    S.RegisterHandler(1314, [](TSession& S) {
        S.Log(QStringLiteral("DB: Получение значения свойства \"%1\" MS SQL cервера...").arg(S.Current.Param1));
        // Zero-filled, and closed again at the last element after the call, so fromUtf16 finds an
        // end within the 128 characters whatever was written.
        char16_t Buffer[128] = {};
        char16_t* P = Buffer;
        Uni(S).UNIDM_MSSQL_GetProperty(S.Current.Param1, &P);
        Buffer[127] = 0;
        S.VarDb = QString::fromUtf16(Buffer);
    });
    S.RegisterHandler(1315, [](TSession& S) {
        S.Log(QStringLiteral("DB: Сжатие базы данных..."));
        auto& U = Uni(S);
        const QString Fail = QStringLiteral("Параметры сжатия базы данных указаны не верно");
        int Percent = S.OptionSmallInt(QStringLiteral("Procent"), Fail, 0);
        int Trunc = S.OptionSmallInt(QStringLiteral("TruncType"), Fail, 0);
        QString Label = OnErrorLabel(S);
        QString Status = S.OptionStr(QStringLiteral("StatusText"), QString(), QString());
        Wrapped(S, Label, QStringLiteral("Не удалось сжать базу данных."),
            [&] { U.UNIDM_MSSQL_ShinkDatabase(S.Current.Param1, int16_t(Percent), int16_t(Trunc), Status); });
    });
    // Both codes share one handler and differ only in the check: 1316 asks for the MSSQL driver,
    // 1321 follows the driver in use.
    for (int Code : {1316, 1321})
        S.RegisterHandler(Code, [Code](TSession& S) {
            S.Log(QStringLiteral("UNI DB: Проверка существования базы данных..."));
            auto& U = Uni(S);
            QString Label = OnErrorLabel(S);
            // Both targets are read before the check, so they are consumed from the script even if
            // the check fails.
            auto T = S.ReadBranchTargets();
            // Stays empty when the check failed and Wrapped has already jumped to the label; a
            // second jump would overwrite that one. Found leads to the first target, not found to
            // the second.
            std::optional<bool> Found;
            Wrapped(S, Label, QStringLiteral("Не удалось проверить существование базу данных."), [&] {
                Found = Code == 1316 ? U.UNIDM_MSSQL_CheckDataBase(S.Current.Param1) : U.UNIDM_CheckDataBase(S.Current.Param1);
            });
            if (Found)
                S.JumpToTarget(*Found ? T.first : T.second);
        });
    // Builds the handlers of the three transaction instructions from a log line, a base text and a
    // method. The inner lambda copies them all, as the arguments are gone once registration is
    // over.
    auto Transaction = [](const QString& ALine, const QString& ABase, void (TUniDM::*AStep)()) {
        return [=](TSession& S) {
            S.Log(ALine);
            auto& U = Uni(S);
            Wrapped(S, OnErrorLabel(S), ABase, [&] { (U.*AStep)(); });
        };
    };
    S.RegisterHandler(1317,
        Transaction(QStringLiteral("UNIDB: Запуск транзакции"), QStringLiteral("Ошибка при запуске транзакции."),
            &TUniDM::UNIDM_StartTrans));
    S.RegisterHandler(1318,
        Transaction(QStringLiteral("UNIDB: Фиксация транзакции"), QStringLiteral("Ошибка при фиксации транзакции."),
            &TUniDM::UNIDM_CommitTrans));
    S.RegisterHandler(1319,
        Transaction(QStringLiteral("UNIDB: Откат транзакции"), QStringLiteral("Ошибка при откате транзакции."),
            &TUniDM::UNIDM_RollbackTrans));
    S.RegisterHandler(1320, [](TSession& S) {
        S.Log(QStringLiteral("UNIDB: Проверка наличия транзакции"));
        auto& U = Uni(S);
        auto T = S.ReadBranchTargets();
        // Only asks for the state, so no connection is needed and no OnError label is read; an
        // open transaction leads to the first target.
        S.JumpToTarget(U.UNIDM_InTrans() ? T.first : T.second);
    });
}

} // namespace ormel::inst
