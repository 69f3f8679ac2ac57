/*
 * Turns a table of rows into bound members, each of which runs one select of a stored function.
 * BindStoredFunctionMember checks a row against the interface, builds the SQL text once and binds
 * a handler that keeps it. At a call the handler converts the arguments to the member's types,
 * runs the text on the module's connection and converts the first value to the declared result. A
 * row that disagrees with the interface raises while binding, before the member can be called.
 */
#include "server/methods/StoredFunctionMembers.h"

#include "core/OrmelError.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"

#include <QRegularExpression>
#include <QStringList>

namespace ormel::server {

namespace {

// The generators of record ids.
constexpr TStoredFunctionArg aGetGenValue[] = {{"Name", "v_name"}};
constexpr TStoredFunctionArg aSetGenerators[] = {{"TableName", "v_tablename"}};
// Cadastral numbers of land plots.
constexpr TStoredFunctionArg aGetNextKNum[] = {{"SpKvartal_ID", "v_spkvartal_id"}};
constexpr TStoredFunctionArg aGetNormalKNum[] = {{"KNum", "v_knum"}};
// One-value facts of an object.
constexpr TStoredFunctionArg aGetAdrStr[] = {{"ObjID", "v_objid"}, {"ResType", "v_restype"}, {"SpAdrTypeID", "v_spadrtypeid"}};
// Rows follow the member's argument order, which here differs from aGetAdrStr. The function's own
// order does not matter, as the call names its parameters.
constexpr TStoredFunctionArg aGetCardAdrStr[]
    = {{"CardID", "v_cardid"}, {"SpAdrTypeID", "v_spadrtypeid"}, {"ResType", "v_restype"}};
// The member's argument is ObjID but the parameter is v_id. GetReestrByObjectID calls the same
// function with an argument named ID, so it needs aObjectID instead.
constexpr TStoredFunctionArg aGetObjReestrID[] = {{"ObjID", "v_id"}};
constexpr TStoredFunctionArg aObjectID[] = {{"ID", "v_id"}};
constexpr TStoredFunctionArg aCheckNReestr[] = {{"ID", "v_id"}, {"Main_ID", "v_main_id"}, {"NReestr", "v_nreestr"}};
constexpr TStoredFunctionArg aCanDelPartsKoefDoc[] = {{"Appart_ID", "v_appart_id"}, {"Docs_ID", "v_docs_id"}};
constexpr TStoredFunctionArg aGetTekPartsS[] = {{"Arenda_ID", "v_arenda_id"}};

// Args only views the arrays above, so a row must point to an array that lives as long as the
// program.
constexpr TStoredFunctionMember kRows[] = {
    {"GetGenValue", "gen.GetGenValue", aGetGenValue},
    {"SetGenerators", "gen.SetGenerators", aSetGenerators},
    {"GetNextKNum", "public.LGetNextKNum", aGetNextKNum},
    {"GetNormalKNum", "public.GetNormalKNum", aGetNormalKNum},
    {"GetAdrStr", "core.ObjAdrStr", aGetAdrStr},
    {"GetCardAdrStr", "core.CardAdrStr", aGetCardAdrStr},
    {"GetObjReestrID", "core.ObjReestrID", aGetObjReestrID},
    {"GetReestrByObjectID", "core.ObjReestrID", aObjectID},
    {"IsObj", "core.IsObj", aObjectID},
    {"CheckNReestr", "core.CheckNReestr", aCheckNReestr},
    {"CanDelPartsKoefDoc", "core.CanDelPartsKoefDoc", aCanDelPartsKoefDoc},
    {"GetTekPartsS", "core.GetTekPartsS", aGetTekPartsS},
};

[[noreturn]] void Refuse(const TStoredFunctionMember& ARow, const QString& AWhy)
{
    throw EOrmelError(QStringLiteral("Строка метода %1 (функция %2) не соответствует интерфейсу: %3")
                          .arg(QLatin1String(ARow.Member), QLatin1String(ARow.Function), AWhy));
}

} // namespace

std::span<const TStoredFunctionMember> StoredFunctionMemberRows()
{
    return kRows;
}

void BindStoredFunctionMember(rpc::TDispatcher& d, const TStoredFunctionMember& ARow)
{
    // The names go into the SQL text and cannot be bound as values, so their form is checked: one
    // plain name with at most one schema before it. "core.IsObj" passes, "a.b.c" does not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    const std::vector<const rpc::TMemberDesc*> entries = d.Interface().FindByName(QLatin1String(ARow.Member));
    // A missing name, an overloaded one and a member that is not a method are all refused here.
    if (entries.size() != 1 || entries.front()->Kind != rpc::TMemberKind::Method)
        Refuse(ARow, QStringLiteral("в интерфейсе нет такого метода"));
    const rpc::TMemberDesc& m = *entries.front();
    if (!identifier.match(QLatin1String(ARow.Function)).hasMatch())
        Refuse(ARow, QStringLiteral("имя функции не является именем объекта базы данных"));
    // The loop below indexes the row's arguments by the member's positions, so the counts must be
    // equal first.
    if (ARow.Args.size() != m.Args.size())
        Refuse(ARow, QStringLiteral("аргументов в строке %1, а у метода %2").arg(ARow.Args.size()).arg(m.Args.size()));
    QStringList params;
    std::vector<QString> names;
    for (std::size_t i = 0; i < m.Args.size(); ++i) {
        const QString arg = QString::fromLatin1(m.Args[i].Name.data(), static_cast<qsizetype>(m.Args[i].Name.size()));
        if (arg.compare(QLatin1String(ARow.Args[i].Argument), Qt::CaseInsensitive) != 0)
            Refuse(ARow,
                QStringLiteral("аргумент %1 метода называется %2, а в строке %3")
                    .arg(i + 1)
                    .arg(arg, QLatin1String(ARow.Args[i].Argument)));
        // The handler gives back only a result and never writes to an argument, so out arguments
        // cannot be served.
        if (m.Args[i].Direction != rpc::TArgDirection::In)
            Refuse(ARow, QStringLiteral("аргумент %1 не входной").arg(arg));
        // One name serves as the function's parameter and as the placeholder, so the dot that the
        // pattern allows is refused here.
        const QString param = QString::fromLatin1(ARow.Args[i].Parameter);
        if (!identifier.match(param).hasMatch() || param.contains(QLatin1Char('.')))
            Refuse(ARow, QStringLiteral("параметр %1 не является именем параметра функции").arg(param));
        params << param + QStringLiteral(" => :") + param;
        names.push_back(param);
    }
    // For CheckNReestr this gives "select core.CheckNReestr(v_id => :v_id, v_main_id =>
    // :v_main_id, v_nreestr => :v_nreestr)".
    const QString sql = QStringLiteral("select %1(%2)").arg(QLatin1String(ARow.Function), params.join(QStringLiteral(", ")));
    // The text and names are copied because the handler outlives this call. The member description
    // is held by reference, so the interface table must live as long as the binding.
    d.BindRaw<TDM>(m, [sql, names, &m](TDM& dm, const std::vector<Variant>& args, rpc::TCallResult& res) {
        sql::TSqlParams values;
        for (std::size_t i = 0; i < args.size(); ++i) {
            Variant v;
            if (!rpc::detail::ConvertArg(args[i], m.Args[i].Type, v))
                rpc::detail::ThrowArgError(m, i, args[i]);
            values.push_back({names[i], v, TFieldType::ftUnknown});
        }
        const auto r = dm.OrmelDB().SqlConnection().Execute(sql, values);
        // A member without a result still runs the select for its effect; what the function
        // returns is dropped.
        if (!m.Result)
            return;
        // No row is treated as Null, which then has to pass the same conversion to the result type
        // as a real value.
        const Variant value = r->RowCount() > 0 && r->ColumnCount() > 0 ? r->Value(0, 0) : Variant::Null();
        if (!rpc::detail::ConvertArg(value, *m.Result, res.Result))
            throw EOrmelError(
                QStringLiteral("Метод %1 сервера приложений: функция базы данных вернула значение типа %2 вместо %3")
                    .arg(m.QName(), value.TypeName(), rpc::ArgTypeName(*m.Result)));
    });
}

void BindStoredFunctionMembers(rpc::TDispatcher& d)
{
    for (const TStoredFunctionMember& row : kRows)
        BindStoredFunctionMember(d, row);
}

} // namespace ormel::server
