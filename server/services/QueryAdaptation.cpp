/*
 * Rewrites the SQL texts of the module's queries in two separate passes over the components ADM
 * holds. The first walks a constant table: a row's probe or constant decides whether its changes
 * are due, and they then edit the queries it names. The second reads the configured extra fields
 * and puts a column, and where needed a join, before the end markers in the texts. Both edit the
 * default text, and the PostgreSQL text only when there is one, so a later edit starts from the
 * result of an earlier one. A failed probe is logged and skipped; a failure in the second pass is
 * raised.
 */
#include "server/services/QueryAdaptation.h"

#include "core/OrmelError.h"
#include "server/components/DMComponents.h"
#include "server/components/ServerTempQuery.h"
#include "server/module/RDM.h"
#include "server/services/DataServices.h"
#include "shared/ShareKlientServerFunc.h"

#include <QStringList>

namespace ormel::server {

namespace {

// Whether a row of ATable of the reference book's work name exists (ATable.AKey -> ARef.ID).
#define ORMEL_EXISTS(ATable, AKey, ARef, AWorkName)                                                                              \
    "Exists(Select t.ID From " ATable " t Inner Join " ARef " r On r.ID = t." AKey " Where r.WorkName = '" AWorkName "')"
// The two stores an optional value can come from, told apart by work name; the rows below combine
// these tests with Not, And and Or inside a probe.
#define ORMEL_CODE(W) ORMEL_EXISTS("Code", "SpCode_ID", "SpCode", W)
#define ORMEL_KOEF(W) ORMEL_EXISTS("Koef", "SpKoef_ID", "SpKoef", W)
// The value in force on the current date for the object M.ID, so the query text it is put into
// must have the alias M. An open start counts as 19000101 and an open end as 20790101, because
// between with a null bound is never true and the row would be lost. Rows tied to an Arenda_ID are
// left out.
#define ORMEL_CURRENT_KOEF(W, T)                                                                                                 \
    "Cast((Select Top 1 Koef.Val From Koef Inner Join SpKoef Sp On Koef.SpKoef_ID=Sp.ID Where Sp.WorkName='" W                   \
    "' And Koef.Key_ID=M.ID And Koef.Arenda_ID is null And dbo.GetTekDate() between IsNull(Koef.BegDat,'19000101') And "         \
    "IsNull(Koef.EndDat,'20790101')) As " T ")"
// Two rows that cannot both hold, for a column that can be filled from Code or Koef. With neither
// present the column becomes a typed null; with Koef alone it becomes a direct lookup of the
// current value; with any Code row neither holds and the query's own text stays. For Floor the
// section replaced is ShowFloor, since the work name is also the end of the section name.
#define ORMEL_CODE_OR_KOEF(W, T)                                                                                                 \
    {"Select 1 Where Not " ORMEL_CODE(W) " And Not " ORMEL_KOEF(W), false, nullptr, "AppartQry",                                 \
        "Show" W "=Cast(Null As " T ")"},                                                                                        \
    {                                                                                                                            \
        "Select 1 Where Not " ORMEL_CODE(W) " And " ORMEL_KOEF(W), false, nullptr, "AppartQry",                                  \
            "Show" W "=" ORMEL_CURRENT_KOEF(W, T)                                                                                \
    }

// Each row has either a probe or a constant, the other being null. The rows are applied from top
// to bottom. A replacement keeps a Cast to a definite type, so that the column has a type even
// when it holds only nulls. A section that brings its own join needs a "-" change beside the
// column changes, as ShowOwner_Join does, or the join would still be run for columns that no
// longer use it.
constexpr TQueryAdaptRow kRows[] = {
    {"Select ID From Const Where WorkName='ShowDogSubjFullName' And Val='Y'", true, nullptr, "LArendaQry;ArendaQry",
        "~Ur.FullName=Ur.Name"},
    // areas as exact decimals of 20 digits: four decimals in fewer digits read as money on PostgreSQL
    {nullptr, false, "ShowRegS", "AppartQry", "ShowRegS=Cast(Null As Numeric(20,4))"},
    {"Select 1 Where " ORMEL_EXISTS("Checks", "SpCheckName_ID", "SpCheckName", "PeredanoPokvartirno"), true, nullptr, "AppartQry",
        "ShowPeredanoPokvartirno=cast('N' as varchar(1))"},
    {"Select 1 Where " ORMEL_KOEF("LivingSquare"), true, nullptr, "AppartQry", "ShowLivingS=Cast(Null As Numeric(20,4))"},
    {"Select 1 Where " ORMEL_KOEF("TotalUsableSquare"), true, nullptr, "AppartQry",
        "ShowTotalUsableSquare=Cast(Null As Numeric(20,4))"},
    {"Select ID From SpArDogType Where ID=127 And IsDel='Y'", false, nullptr, "AppartQry;AppartLandQry",
        "ShowInZalog=cast('N' as varchar(1))"},
    {"Select 1 Where " ORMEL_EXISTS("Classification", "SpClassificationCategory_ID", "SpClassificationCategory", "Emergency"),
        true, nullptr, "AppartQry;TreeQry_", "ShowIsEmergency=cast('N' as varchar(1))"},
    {"Select 1 Where " ORMEL_EXISTS("Classification", "SpClassificationCategory_ID", "SpClassificationCategory", "Uninhabitable"),
        true, nullptr, "AppartQry;TreeQry_", "ShowIsUninhabitable=cast('N' as varchar(1))"},
    {"Select 1 Where Exists(Select ID From Appart Where SpState_ID in (2,21) And Obj_ID is not null)", true, nullptr, "AppartQry",
        "ShowCountActualObj=Cast(Null As Integer)"},
    {"Select 1 Where " ORMEL_CODE("QUANTITY") " Or " ORMEL_KOEF("QUANTITY"), true, nullptr, "AppartQry",
        "ShowObjQuantity=Cast(Null As Integer)"},
    {"Select 1 Where " ORMEL_EXISTS("Owners", "SpOwnerType_ID", "SpOwnerType", "Derjatel_accii"), true, nullptr, "AppartQry",
        "ShowAkcioner=Cast(Null As VarChar(256))"},
    ORMEL_CODE_OR_KOEF("Floor", "VarChar(4096)"),
    ORMEL_CODE_OR_KOEF("Floors", "VarChar(4096)"),
    ORMEL_CODE_OR_KOEF("QuantityRooms", "VarChar(256)"),
    ORMEL_CODE_OR_KOEF("QuantityFlats", "VarChar(256)"),
    {"Select 1 Where Exists(Select ID From AppartAdp)", true, nullptr, "AppartQry", "ShowEmitent=Cast(Null As VarChar(256))"},
    {"Select 1 Where " ORMEL_EXISTS("Owners", "SpOwnerType_ID", "SpOwnerType", "ManagementCompany"), true, nullptr, "AppartQry",
        "ShowManagementCompany_ID=Cast(Null As Integer)|ShowManagementCompany_Name=Cast(Null As VarChar(512))|"
        "-ShowManagementCompany_Join"},
    {"Select 1 Where Exists(Select ID From krSpSubj Where IsNull(IsDel,'N')<>'Y')", true, nullptr, "AppartQry",
        "ShowkrSpSubj_ID=Cast(Null As Integer)"},
    {"Select 1 Where " ORMEL_EXISTS(
         "Owners", "SpOwnerType_ID", "SpOwnerType", "Owner") " Or Exists(Select ID From Arenda Where SpArDogType_ID=154) Or "
                                                             "Exists(Select ID From LArenda Where SpLArDogType_ID=155)",
        true, nullptr, "AppartQry;LandQry",
        "ShowOwner_DatR=Cast(Null As TimeStamp)|ShowOwner_Name=Cast(Null As VarChar(512))|"
        "ShowOwner_Pasport=Cast(Null As VarChar(1024))|ShowOwner_Dolja=Cast(Null As VarChar(32))|-ShowOwner_Join"},
};

#undef ORMEL_CODE_OR_KOEF
#undef ORMEL_CURRENT_KOEF
#undef ORMEL_KOEF
#undef ORMEL_CODE
#undef ORMEL_EXISTS

// True when the row's changes are to be applied, that is, when the query must lose or simplify its
// section.
bool Holds(TDM& ADM, const TQueryAdaptRow& ARow)
{
    // The default passed is "N", and the comparison minds letter case, so only an exact "Y" keeps
    // the section as it is written.
    if (ARow.Const)
        return GetConst(ADM, QString::fromLatin1(ARow.Const), QStringLiteral("N")) != QLatin1String("Y");
    // The equality serves both kinds of row. With WhenEmpty true, an empty AppartAdp gives no row,
    // true == true, and ShowEmitent becomes a null. With WhenEmpty false, the row for type 127
    // holds only when the probe does find that type marked as deleted.
    return ServerSQLIsEmpty(ADM, QString::fromUtf8(ARow.Probe)) == ARow.WhenEmpty;
}

} // namespace

// The span looks at a constant array of static lifetime, so it may be kept by the caller.
std::span<const TQueryAdaptRow> QueryAdaptRows()
{
    return kRows;
}

// Changes run from left to right, each on the result of the one before. "|" is the separator and
// cannot be part of a replacement text.
QString ApplyQueryChanges(const QString& AText, const QString& AChanges, bool APostgreSQL)
{
    QString text = AText;
    for (const QString& change : AChanges.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (change.startsWith(QLatin1Char('-'))) {
            // Replacing by an empty string is how a section is removed; mid(1) drops the "-" and
            // leaves the section's name.
            text = shared::ReplaceSQLSections(text, change.mid(1), QString());
        } else if (change.startsWith(QLatin1Char('~'))) {
            // Old ends at the first "=". For "~Ur.FullName=Ur.Name" that is position 12, so mid(1,
            // 11) gives "Ur.FullName" and mid(13) gives "Ur.Name". This is a plain substring
            // replacement that needs no marked section, so Old must be specific enough not to hit
            // longer names.
            const qsizetype eq = change.indexOf(QLatin1Char('='));
            text.replace(change.mid(1, eq - 1), change.mid(eq + 1), Qt::CaseInsensitive);
        } else {
            // Only the first "=" separates, which lets the text hold more of them:
            // "ShowFloor=Cast((Select ... Koef.SpKoef_ID=Sp.ID ..." is cut right after ShowFloor.
            const qsizetype eq = change.indexOf(QLatin1Char('='));
            // the texts of the changes are written as the default texts are
            const QString by = APostgreSQL ? shared::ConvertDefaultSQLToPostgreSQL(change.mid(eq + 1)) : change.mid(eq + 1);
            text = shared::ReplaceSQLSections(text, change.left(eq), by);
        }
    }
    return text;
}

// The queries are looked up before the probe is run, so a row whose queries are not in the module
// costs no statement.
void AdaptQueryTexts(TDM& ADM)
{
    TDMComponents& components = ADM.Components();
    for (const TQueryAdaptRow& row : kRows) {
        std::vector<shared::TOrmelQuery*> queries;
        for (const QString& name : QString::fromLatin1(row.Queries).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (shared::TOrmelQuery* q = components.FindQuery(name))
                queries.push_back(q);
        if (queries.empty())
            continue;
        bool holds = false;
        try {
            // The probe runs once per row, and its answer serves all the queries the row names.
            holds = Holds(ADM, row);
        } catch (const std::exception& e) {
            ADM.Log(
                QStringLiteral("DB.FinalPreparingConnection проверка данных не выполнена: %1").arg(QString::fromUtf8(e.what())));
            // Only this row is given up: its queries keep their fuller text, and the following
            // rows are still tried.
            continue;
        }
        if (!holds)
            continue;
        const QString changes = QString::fromUtf8(row.Changes);
        for (shared::TOrmelQuery* q : queries) {
            q->BeginLoad();
            // The default text is in the same dialect as the change texts, so they go in without
            // conversion; the PostgreSQL text below asks for it.
            q->SetSQLDefault(ApplyQueryChanges(q->SQLDefault(), changes, false));
            if (!q->SQLPostgres().isEmpty())
                q->SetSQLPostgres(ApplyQueryChanges(q->SQLPostgres(), changes, true));
            q->Loaded();
        }
    }
}

} // namespace ormel::server

namespace ormel::server {

// Fields are handled in order of query and then ID, so the columns of one query stand in ID order.
// An unknown query name or data type ends the whole run with an error, while queries extended
// before it keep their new columns.
void CreateMoreFields(TDM& ADM)
{
    // the lists are read by a logged-in user only: before the log-in nothing needs the fields
    const TQDMItemPtr session = ADM.Session();
    if (!session || session->UserID == 0 || session->MoreFieldsCreated)
        return;
    // Set before the work, so a second call in the session returns at once even if this one fails.
    // Without the mark a repeated run would add the same MoreField columns to the texts again.
    session->MoreFieldsCreated = true;
    const QString crlf = QStringLiteral("\r\n");
    try {
        auto rows = OpenServerTempQuery(ADM,
            QStringLiteral("select f.ID, f.coreSpDataType_ID, f.Precision, f.Size, f.FieldText, f.JoinText, f.WorkName, "
                           "f.coreSpColumnKind_ID, q.QryCompName, t.DefaultSQLFormat, t.PostgreSQLFormat from cfg.SpMoreFields f "
                           "join cfg.SpQueryName q on f.cfgSpQueryName_ID = q.ID left join core.SpDataType t on t.ID = "
                           "f.coreSpDataType_ID order by q.ID, f.ID"));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            auto text = [&](const char* AField) { return rows->FieldByName(QLatin1String(AField)).AsString(); };
            auto integer = [&](const char* AField) { return rows->FieldByName(QLatin1String(AField)).AsInteger(); };
            const QString queryName = text("QryCompName");
            shared::TOrmelQuery* q = ADM.Components().FindQuery(queryName);
            if (!q)
                throw EOrmelError(QStringLiteral("Не определен набор данных (QryCompName = \"%1\").").arg(queryName));
            const int32_t id = integer("ID"), type = integer("coreSpDataType_ID");
            // The join to core.SpDataType is a left one, so a field without a known type still
            // arrives here and is reported, and not silently dropped from the list.
            if (type < 1 || type > 5)
                throw EOrmelError(QStringLiteral("Не определен тип данных (coreSpDataType_ID = \"%1\").")
                                      .arg(rows->FieldByName(QStringLiteral("coreSpDataType_ID")).AsString()));
            // The ID makes the column name unique among the extra fields: ID 7 gives MoreField7.
            const QString field = QStringLiteral("MoreField%1").arg(id);
            // both texts of the query get the column: the default one, and the PostgreSQL one when
            // it is written or already made
            auto columnOf = [&](bool APg, QString& AJoin) {
                // The format comes from the type's row for the dialect at hand, and its
                // placeholders are filled from the field's own Precision and Size.
                QString format = APg ? text("PostgreSQLFormat") : text("DefaultSQLFormat");
                format.replace(QStringLiteral("[Precision]"), QString::number(integer("Precision")));
                format.replace(QStringLiteral("[Size]"), QString::number(integer("Size")));
                QString expression
                    = QStringLiteral("cast(") + text("FieldText") + QStringLiteral(" as ") + format + QLatin1Char(')');
                // Line breaks inside the configured text become spaces. The pair goes first, so
                // that it yields one space; the other order would leave its line feed behind.
                expression.replace(crlf, QStringLiteral(" "));
                expression.replace(QLatin1Char('\r'), QLatin1Char(' '));
                AJoin = text("JoinText").trimmed();
                // For column kind 2 with data type 1 the value is looked up in
                // cfg.SpMoreFieldsItems, and the column shows the item's ItemValueInt. The alias
                // carries the field's ID, so several such fields can join the same table in one
                // query. A configured join is kept in front, as the expression in the new join's
                // condition may depend on it.
                if (integer("coreSpColumnKind_ID") == 2 && type == 1) {
                    const QString alias = QStringLiteral("SpMoreFieldsItems%1").arg(id);
                    if (!AJoin.isEmpty())
                        AJoin += crlf + QStringLiteral("  ");
                    // The three-argument arg() substitutes in one pass, so a "%1" inside the
                    // configured expression is not taken for a placeholder. The left join keeps a
                    // row whose value matches no item, with a null in the column.
                    AJoin += QStringLiteral(
                        "left join cfg.SpMoreFieldsItems %1 on %1.SpMoreFields_ID = %2 and %1.DataValueInt = %3")
                                 .arg(alias, QString::number(id), expression);
                    expression = alias + QStringLiteral(".ItemValueInt");
                }
                // For ID 7 the name is written as MoreField7 in the PostgreSQL text and as
                // [MoreField7] in the default one.
                return expression + (APg ? QStringLiteral(" as ") + field : QStringLiteral(" as [") + field + ']');
            };
            auto extended = [&](QString ASQL, bool APg) {
                QString join;
                const QString column = columnOf(APg, join);
                // The marker is written back after the new column, so the next field finds it
                // again and lands behind this one. The leading comma requires at least one column
                // before the marker. A text without the marker stays as it is.
                ASQL.replace(QStringLiteral("/*End_Fields*/"),
                    QStringLiteral("  ,") + column + crlf + QStringLiteral("/*End_Fields*/"), Qt::CaseInsensitive);
                if (!join.isEmpty())
                    ASQL.replace(QStringLiteral("/*End_Joins*/"),
                        QStringLiteral("  ") + join + crlf + QStringLiteral("/*End_Joins*/"), Qt::CaseInsensitive);
                return ASQL;
            };
            q->BeginLoad();
            q->SetSQLDefault(extended(q->SQLDefault(), false));
            if (!q->SQLPostgres().trimmed().isEmpty())
                q->SetSQLPostgres(extended(q->SQLPostgres(), true));
            q->Loaded();
        }
    } catch (const std::exception& e) {
        // The cause is kept below the heading, so a wrong query name or type in the configuration
        // can be read from the message.
        throw EOrmelError(QStringLiteral("Ошибка в процедуре RDM.CreateMoreFields!") + crlf + crlf + QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::server
