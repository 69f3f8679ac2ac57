#include "server/components/ClientSqlGuard.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "shared/SqlSkeleton.h"
#include "shared/UserSqlGuard.h"
#include "sql/PgSqlText.h"

#include <QRegularExpression>

namespace ormel::server {

namespace {

// Session-level advisory locks outlive the transaction; nothing of the server holds any.
const QString kReleaseAdvisoryLocks = QStringLiteral("select pg_advisory_unlock_all()");

void ReleaseAdvisoryLocks(sql::ISqlConnection& ADB) noexcept
{
    try {
        if (ADB.Connected())
            ADB.Execute(kReleaseAdvisoryLocks);
    } catch (...) {
    }
}

// The time-out is set first, while the server's role may still call the setter.
QString AsReaderText(int ATimeoutMs, bool AAsReader)
{
    if (AAsReader)
        return QStringLiteral("select pg_catalog.set_config('statement_timeout', '%1', true), "
                              "pg_catalog.set_config('role', '%2', true)")
            .arg(ATimeoutMs)
            .arg(QLatin1String(kReaderRole));
    return QStringLiteral("set local statement_timeout = %1").arg(ATimeoutMs);
}

sql::TSqlExecOptions OneMessage()
{
    sql::TSqlExecOptions o;
    o.OneMessage = true;
    return o;
}

} // namespace

bool IsClientReadText(const QString& AText)
{
    const QString word = shared::SqlStatementKeyword(AText);
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH") || word == QLatin1String("VALUES")
        || word == QLatin1String("TABLE");
}

bool IsFreeRegisterText(const QString& AOwnText, const QString& AClientText)
{
    if (AOwnText.isEmpty() || !AOwnText.contains(QLatin1String("/*Begin_Where*/"), Qt::CaseInsensitive))
        return false;
    return !shared::KeepsQuerySkeleton(AClientText, AOwnText, true);
}

QString FreeRegisterTextRefusedText()
{
    return QStringLiteral("Текст запроса изменен вне условий фильтрации, а права на фильтрацию SQL-выражением у Вас "
                          "нет.\r\nОперация заблокирована\r\n\r\nОбратитесь к администратору");
}

QString ClientReadRefusedText()
{
    return QStringLiteral("Текст запроса не является запросом на чтение данных.\r\nОперация заблокирована");
}

QString ClientStatementRefusedText()
{
    return QStringLiteral("Выполнение SQL-команды клиента запрещено: команда не входит в число команд системы.\r\n"
                          "Операция заблокирована\r\n\r\nОбратитесь к администратору");
}

std::vector<qint64> TextRelations(sql::ISqlConnection& ADB, const QString& AText, int ATimeoutMs)
{
    if (!IsClientReadText(AText))
        throw EOrmelError(ClientReadRefusedText());
    // the parameters as nulls: a view has none, and what the text names does not depend on their values
    static const QRegularExpression param(QStringLiteral("\\$[0-9]+"));
    const QString body = QString::fromStdString(sql::PgRewriteNamedParams(AText).Text).replace(param, QStringLiteral("null"));
    const bool own = !ADB.InTransaction();
    ADB.Execute(own ? QStringLiteral("begin") : QStringLiteral("savepoint ormel_text_relations"));
    std::vector<qint64> relations;
    try {
        ADB.Execute(QStringLiteral("set local statement_timeout = %1").arg(ATimeoutMs > 0 ? ATimeoutMs : 60000));
        // wrapped, so that columns of the same name or an order do not matter to the view
        ADB.Execute(QStringLiteral("create temporary view ormel_text_relations as select 1 as x from (\n")
            + shared::SqlWithoutTrailing(body) + QStringLiteral("\n) ormel_text"));
        const auto r = ADB.Execute(
            QStringLiteral("select distinct d.refobjid::bigint from pg_catalog.pg_rewrite w join pg_catalog.pg_depend d"
                           " on d.classid = 'pg_catalog.pg_rewrite'::regclass and d.objid = w.oid and d.refclassid = "
                           "'pg_catalog.pg_class'::regclass"
                           " where w.ev_class = 'pg_temp.ormel_text_relations'::regclass and d.refobjid <> w.ev_class"));
        for (int i = 0; i < r->RowCount(); ++i)
            relations.push_back(r->Value(i, 0).AsInt64());
    } catch (...) {
        try {
            if (own)
                ADB.Execute(QStringLiteral("rollback"));
            else
                ADB.Execute(QStringLiteral("rollback to savepoint ormel_text_relations"));
        } catch (...) {
        }
        throw;
    }
    if (own)
        ADB.Execute(QStringLiteral("rollback"));
    else {
        ADB.Execute(QStringLiteral("rollback to savepoint ormel_text_relations"));
        ADB.Execute(QStringLiteral("release savepoint ormel_text_relations"));
    }
    return relations;
}

void RunClientRead(sql::ISqlConnection& ADB, const QString& AText, int ATimeoutMs, const std::function<void()>& ARead,
    bool AAsReader, const std::function<TClientReadLeft()>& ALeft, bool AReadOnly)
{
    // only the reader's own transaction may write, and only what the reader may
    if (!AReadOnly && (!AAsReader || ALeft))
        throw EOrmelError(ClientReadRefusedText());
    if (!IsClientReadText(AText))
        throw EOrmelError(ClientReadRefusedText());
    const int timeout = ATimeoutMs > 0 ? ATimeoutMs : 60000;
    const bool own = !ADB.InTransaction();
    auto undo = [&] {
        if (own)
            ADB.Rollback();
        else {
            ADB.Execute(QStringLiteral("rollback to savepoint ormel_client_read"));
            ADB.Execute(QStringLiteral("release savepoint ormel_client_read"));
        }
    };
    // one snapshot for the whole read: a read kept open between packets counts the rows it sends. Every
    // client read pays the set-up and the end: each goes in one round trip.
    if (own)
        ADB.Execute((AReadOnly ? QStringLiteral("begin transaction isolation level repeatable read read only;\n")
                               : QStringLiteral("begin transaction isolation level repeatable read;\n"))
                + AsReaderText(timeout, AAsReader),
            {}, OneMessage());
    else {
        // inside the open transaction: a savepoint, whose roll-back also restores the mode and the role
        ADB.Execute(QStringLiteral("savepoint ormel_client_read"));
    }
    bool held = false;
    try {
        if (!own && AReadOnly)
            ADB.Execute(QStringLiteral("set transaction_read_only = on"));
        if (!own)
            ADB.Execute(AsReaderText(timeout, AAsReader));
        ARead();
        // A cursor the read left held outlives its transaction only by a commit, which runs the rest
        // of the text into it still as the reader, read-only and under the time-out. What a commit
        // keeps and a roll-back would not is nothing the reader can do: it cannot write, nor call
        // set_config or pg_notify.
        const TClientReadLeft left = own && ALeft ? ALeft() : TClientReadLeft::Nothing;
        held = left != TClientReadLeft::Nothing;
        if (left == TClientReadLeft::HeldCursor)
            ADB.Execute(QStringLiteral("commit"));
    } catch (const sql::ESqlError& e) {
        try {
            if (ADB.InTransaction())
                undo();
        } catch (...) {
        }
        ReleaseAdvisoryLocks(ADB);
        if (e.SqlState() == QLatin1String("57014"))
            throw EOrmelError(QStringLiteral("Запрос прерван: превышено время его выполнения (%1 с)").arg(timeout / 1000.0));
        throw;
    } catch (...) {
        try {
            if (ADB.InTransaction())
                undo();
        } catch (...) {
        }
        ReleaseAdvisoryLocks(ADB);
        throw;
    }
    // what the text read is in the caller's hands; what it set goes with the roll-back
    if (own && !held) {
        ADB.RollbackThen(kReleaseAdvisoryLocks);
        return;
    }
    if (!held)
        undo();
    ReleaseAdvisoryLocks(ADB);
}

TClientStatement FindClientStatement(std::span<const TClientStatementRow> ARows, const TQueryTexts& ATexts, const QString& AText)
{
    TClientStatement r;
    std::vector<Variant> values;
    const QString skeleton = shared::SqlSkeletonWithoutLiterals(AText, &values);
    for (const TClientStatementRow& row : ARows) {
        const TQueryText* t = ATexts.Find(QString::fromLatin1(row.Name));
        if (!t || shared::SqlSkeletonWithoutLiterals(t->SQLDefault) != skeleton)
            continue;
        r.Row = &row;
        r.SQL = shared::SqlLiteralsAsParams(t->SQLDefault);
        r.Values = std::move(values);
        break;
    }
    return r;
}

} // namespace ormel::server
