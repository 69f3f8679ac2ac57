/*
 * Runs a database routine chosen by name, with the parameter list taken from its declaration.
 * Prepare builds the list, PSSetParams fills it from the client's values, and PSExecute checks the
 * call, composes the statement and writes outputs and result back into the same list, where Result
 * and PSGetParams read them. Prepare has to succeed first: an empty FCallName stops PSExecute.
 */
#include "server/components/UniversalStoredProc.h"

#include "core/OrmelError.h"
#include "server/components/ServerStoredProc.h"
#include "server/utils/ServerCommonUtils.h"
#include "shared/OrmelParams.h"
#include "sql/SqlDriver.h"

namespace ormel::server {

namespace {
const QString kResult = QStringLiteral("Result");
}

void TUniversalStoredProc::Unprepare()
{
    FParams.Clear();
    FProcName.clear();
    FCallName.clear();
}

void TUniversalStoredProc::Prepare(TDM& ADM, const QString& AProcName)
{
    // Done before the look-up, which raises for an unknown name: the previous routine must not
    // stay runnable after a failed Prepare.
    Unprepare();
    const TProcDeclaration d = DeclaredProcedure(ADM, AProcName);
    FPositional = false;
    for (const TProcArgument& a : d.Arguments) {
        if (a.Name.isEmpty()) {
            // One unnamed argument switches the whole call to positions. The name made here, "$2"
            // for a second argument, only identifies it in the list and never enters the
            // statement.
            FPositional = true;
            FParams.CreateParam(FieldTypeOfDatabaseType(a.Type), QStringLiteral("$%1").arg(FParams.Count() + 1), a.Kind);
        } else {
            FParams.CreateParam(FieldTypeOfDatabaseType(a.Type), a.Name, a.Kind);
        }
    }
    if (!d.ResultType.isEmpty())
        FParams.CreateParam(FieldTypeOfDatabaseType(d.ResultType), kResult, db::ptResult);
    FProcName = AProcName;
    FCallName = d.CallName;
    FIsProcedure = d.IsProcedure;
}

Variant TUniversalStoredProc::Result() const
{
    for (int i = 0; i < FParams.Count(); ++i)
        if (FParams[i].ParamType() == db::ptResult)
            return FParams[i].Value();
    return Variant::Null();
}

void TUniversalStoredProc::PSSetParams(const db::TParams& AParams)
{
    // Names the routine does not declare are ignored, and only values are taken over: kind and
    // type stay as declared.
    for (int i = 0; i < AParams.Count(); ++i)
        if (db::TParam* p = shared::FindParamAnyDialect(FParams, AParams[i].Name()))
            if (p->ParamType() != db::ptResult)
                p->SetValue(ValueFor(p->DataType(), AParams[i].Value()));
}

void TUniversalStoredProc::PSSetCommandText(const QString&)
{
    throw EOrmelError(QStringLiteral("Хранимая процедура не принимает текст запроса"));
}

db::TPacketFieldDefs TUniversalStoredProc::PSOpen()
{
    throw EOrmelError(QStringLiteral("Хранимая процедура \"%1\" не возвращает набор данных").arg(FProcName));
}

void TUniversalStoredProc::PSExecute()
{
    if (FCallName.isEmpty())
        throw EOrmelError(QStringLiteral("Не указано имя хранимой процедуры"));
    // a step of a mass operation: the operation's right and register for its object
    const db::TParam* operation = FParams.FindParam(QStringLiteral("v_spmassoper_id"));
    const db::TParam* object = FParams.FindParam(QStringLiteral("v_key_id"));
    if (!object)
        object = FParams.FindParam(QStringLiteral("v_objectid"));
    // A routine with just one of the two parameters is not treated as a step. The check runs
    // before the statement is sent, so a refusal leaves the routine unrun.
    if (operation && object) {
        if (!FStepCheck)
            throw EOrmelError(
                QStringLiteral("Процедура \"%1\" не выполнена: права массовой операции не проверены").arg(FProcName));
        FStepCheck(operation->Value().IsEmptyOrNull() ? Variant(int32_t {0}) : operation->Value(), object->Value());
    }
    QStringList args;
    sql::TSqlParams bound;
    for (int i = 0; i < FParams.Count(); ++i) {
        const db::TParam& p = FParams[i];
        if (p.ParamType() == db::ptResult)
            continue;
        const bool in = p.ParamType() != db::ptOutput;
        if (!in && !FIsProcedure)
            continue; // a function's outputs are its columns
        QString value = QStringLiteral("null");
        if (in) {
            // Numbered by bound values, not by parameters: a procedure with an output v_a and an
            // input v_b gets "v_a => null, v_b => :p1".
            value = QStringLiteral(":p%1").arg(bound.size() + 1);
            Variant v = p.Value();
            // The acting user's value is replaced only in what is bound; FParams keeps what the
            // client set.
            if (IsActingUserParam(p.Name())) {
                if (!FActingUser)
                    throw EOrmelError(
                        QStringLiteral("Процедура \"%1\" не выполнена: пользователь сессии не определен").arg(FProcName));
                v = ValueFor(p.DataType(), FActingUser(v));
            }
            bound.push_back({QStringLiteral("p%1").arg(bound.size() + 1), v, p.DataType()});
        }
        // the names come from the database's own declaration, never from the client
        args << (FPositional ? value : p.Name() + QStringLiteral(" => ") + value);
    }
    const QString text = (FIsProcedure ? QStringLiteral("call %1(%2)") : QStringLiteral("select * from %1(%2)"))
                             .arg(FCallName, args.join(QStringLiteral(", ")));
    const auto r = FDB.SqlConnection().Execute(text, bound);
    for (int i = 0; i < FParams.Count(); ++i) {
        db::TParam& p = FParams[i];
        if (p.ParamType() == db::ptInput)
            continue;
        // The result of a function giving one value is the first column; outputs are found by
        // name. Without a row they become null, and a column that is missing leaves the parameter
        // as it was.
        const int col = p.ParamType() == db::ptResult ? 0 : r->ColumnIndex(p.Name());
        if (col >= 0 && col < r->ColumnCount())
            p.SetValue(r->RowCount() > 0 ? r->Value(0, col) : Variant::Null());
    }
}

} // namespace ormel::server
