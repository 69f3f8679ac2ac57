#include "client/shell/MainSysQueries.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "shared/TempQuery.h"

#include <QHash>
#include <algorithm>
#include <iterator>

namespace ormel::client {

namespace {

constexpr TMainSysQueryRow kRows[] = {
    {26, "CardsCDS", "cxCardsDBGrid", "Реестр объектов пользовательского типа ОСНОВНОЙ", ""},
    {1, "AppartLandCDS", "cxAppartLandDBGrid", "Реестр ЗУ, движимого, недвижимого имущества ОСНОВНОЙ",
        "ID;NReestr;Reestr;State;Name;FullName;KNum;S"},
    {2, "AppartCDS", "cxAppartDBGrid", "Реестр движимого, недвижимого имущества ОСНОВНОЙ",
        "ID;NReestr;DReestr;Reestr;State;Name;FullName;Gorod;Street;Dom;Kv;S;Kadastr;BalName"},
    {3, "LandCDS", "cxLandDBGrid", "Реестр ЗУ ОСНОВНОЙ", "ID;NReestr;DReestr;Reestr;State;FullKNum;S;Gorod;Street;Dom;BalName"},
    {4, "UrFizCDS", "cxUrFizDBGrid", "Реестр ЮФЛ ОСНОВНОЙ", "ID;INN;Name;FullName;Reestr;State;Gorod;Street;Dom"},
    {5, "ArendaCDS", "cxArendaDbGrid", "Реестр договоров обременения НФ ОСНОВНОЙ", ""},
    {6, "NalogCDS", "cxNalogDBGrid", "Реестр налогового потенциала НИ ОСНОВНОЙ", ""},
    {7, "ZalogCDS", "cxZalogDBGrid", "Реестр залогов ОСНОВНОЙ", ""},
    {30, "LZalogCDS", "cxLZalogDBGrid", "Реестр залогов ЗУ ОСНОВНОЙ", ""},
    {8, "LArendaCDS", "cxLArendaDBGrid", "Реестр договоров обременения ЗУ ОСНОВНОЙ", ""},
    {9, "LNalogCDS", "cxLNalogDBGrid", "Реестр налогового потенциала ЗУ ОСНОВНОЙ", ""},
    {11, "IskCDS", "cxIskDBGrid", "Реестр исков ОСНОВНОЙ", ""},
    {12, "CitizensManyChildrenCDS", "cxCMCDBGrid", "Реестр граждан, участников очереди ОСНОВНОЙ", ""},
    {13, "zkMainCDS", "cxMZKDBGrid", "Реестр МЗК ОСНОВНОЙ", ""},
    {14, "BuildCDS", "cxBuildDBGrid", "Реестр Адресных объектов - Зданий", ""},
    {15, "TransferGNGCDS", "cxTransferGNGGrid",
        "Реестр информации по переводу объектов из жилого в нежилой фонд и наоборот ОСНОВНОЙ", ""},
    {16, "IskMeetingCDS", "", "", ""},
    {17, "DocsAccountingPropertyCDS", "", "", ""},
    {18, "RegRosreestrCDS", "", "", ""},
    {20, "UINCDS", "", "", ""},
    {21, "UIPCDS", "", "", ""},
    {10, "UPPJournalCDS", "", "", ""},
    {22, "UPlatOperCDS", "", "", ""},
    {23, "krPlatOperCDS", "", "", ""},
    {24, "krFixOperCDS", "", "", ""},
    {25, "krppJournalCDS", "", "", ""},
    {27, "IncomeForecastCDS", "", "", ""},
    {28, "AllReestrCDS", "", "", ""},
    {29, "krSourceDocCDS", "", "", ""},
    {31, "krSourceDocRevisionCDS", "", "", ""},
};

// Objects with their address names, as the object lists show them.
#define ORMEL_OBJECTS_OF(table)                                                                                                  \
    "(select o.*, g.Name as Gorod, s.Name as Street, r.Name as Rai from AllObjectsView o"                                        \
    " left join SpGorod g on g.ID = o.SpGorod_ID left join SpStreet s on s.ID = o.SpStreet_ID"                                   \
    " left join SpRai r on r.ID = o.SpRai_ID where o.ID in (select ID from " table "))"

struct TSourceRow {
    int Kind;
    const char* Source;
};
constexpr TSourceRow kSources[] = {
    {1, ORMEL_OBJECTS_OF("AppartLandView")},
    {2, ORMEL_OBJECTS_OF("Appart")},
    {3, ORMEL_OBJECTS_OF("Land")},
    {4, "UrFiz"},
    {5, "Arenda"},
    {6, "Arenda"},
    {7, "Arenda"},
    {8, "LArenda"},
    {9, "LArenda"},
    {30, "LArenda"},
    {11, "Isk"},
    {12, "CitizensManyChildren"},
    {13, "zkMain"},
    {14, "Build"},
    {15, "TransferGNG"},
    {26, "Cards"},
};

enum class TKindClass { Other, Text, Number, Time, Bool };

TKindClass ClassOf(TFieldType AType)
{
    if (IsNumericFieldType(AType))
        return TKindClass::Number;
    if (IsDateTimeFieldType(AType))
        return TKindClass::Time;
    switch (VarTypeOf(AType)) {
    case VarType::String: return TKindClass::Text;
    case VarType::Boolean: return TKindClass::Bool;
    default: return TKindClass::Other;
    }
}

QString SqlTypeOf(const db::TField& AField)
{
    switch (AField.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftGuid: return QStringLiteral("varchar(%1)").arg(std::max(AField.Size(), 1));
    case TFieldType::ftSmallint:
    case TFieldType::ftWord: return QStringLiteral("smallint");
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return QStringLiteral("integer");
    case TFieldType::ftLargeint: return QStringLiteral("bigint");
    case TFieldType::ftBoolean: return QStringLiteral("boolean");
    case TFieldType::ftFloat: return QStringLiteral("double precision");
    case TFieldType::ftCurrency: return QStringLiteral("numeric(19,4)");
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: return QStringLiteral("numeric"); // an exact decimal of any scale
    case TFieldType::ftDate: return QStringLiteral("date");
    case TFieldType::ftTime: return QStringLiteral("time");
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return QStringLiteral("timestamp");
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo: return QStringLiteral("text");
    default: return QStringLiteral("bytea");
    }
}

// The columns of a source by upper-case name, read once per run from the database.
const QHash<QString, TFieldType>& SourceColumns(const QString& ASource)
{
    static QHash<QString, QHash<QString, TFieldType>> known;
    auto it = known.find(ASource);
    if (it != known.end())
        return *it;
    auto q = shared::CreateTempQuery(
        QStringLiteral("select * from ") + ASource + QStringLiteral(" M where 1=0"), &services::GetDirectConnection());
    q->Open();
    QHash<QString, TFieldType> columns;
    for (db::TField* f : q->Fields())
        columns.insert(f->FieldName().toUpper(), f->DataType());
    return *known.insert(ASource, columns);
}

} // namespace

const TMainSysQueryRow* MainSysQueryRows(int* ACount)
{
    *ACount = int(std::size(kRows));
    return kRows;
}

const TMainSysQueryRow* FindMainSysQueryRow(int AKind)
{
    for (const TMainSysQueryRow& r : kRows)
        if (r.Kind == AKind)
            return &r;
    return nullptr;
}

void RegisterMainSysQueries()
{
    auto& sets = services::Services().DataSets();
    for (const TMainSysQueryRow& r : kRows) {
        db::TClientDataSet* ds = nullptr;
        try {
            ds = &sets.ClientDataSet(QString::fromLatin1(r.DataSet));
        } catch (const std::exception&) {
            continue;
        }
        services::RegisterSysQuery(r.Kind, ds, QString::fromUtf8(r.Caption));
        services::Services().SysQueries[r.Kind].StorageName = QString::fromLatin1(r.GridView);
    }
}

QString ReestrListSource(int AKind)
{
    for (const TSourceRow& s : kSources)
        if (s.Kind == AKind)
            return QString::fromLatin1(s.Source);
    return {};
}

QString ReestrListText(int AKind, db::TDataSet& ADataSet, const QStringList& AConditions)
{
    const QString source = ReestrListSource(AKind);
    if (source.isEmpty())
        throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не зарегистрирован!").arg(AKind));
    const QHash<QString, TFieldType>& columns = SourceColumns(source);
    QStringList select;
    for (db::TField* f : ADataSet.Fields()) {
        if (f->FieldKind() != db::TFieldKind::fkData)
            continue;
        const QString name = f->FieldName();
        const QString type = SqlTypeOf(*f);
        const auto c = columns.constFind(name.toUpper());
        const TKindClass want = ClassOf(f->DataType());
        QString expr = QStringLiteral("cast(null as ") + type + QLatin1Char(')');
        if (c != columns.constEnd()) {
            const TKindClass have = ClassOf(*c);
            if (want == TKindClass::Bool && have == TKindClass::Text)
                expr = QStringLiteral("(upper(M.") + name + QStringLiteral(") = 'Y')");
            else if (want == have || (want == TKindClass::Text && have != TKindClass::Other))
                expr = QStringLiteral("cast(M.") + name + QStringLiteral(" as ") + type + QLatin1Char(')');
        }
        select << expr + QStringLiteral(" as ") + name;
    }
    QStringList where;
    for (const QString& c : AConditions)
        if (!c.trimmed().isEmpty())
            where << QLatin1Char('(') + c + QLatin1Char(')');
    QString text = QStringLiteral("select ") + select.join(QStringLiteral(",\r\n  ")) + QStringLiteral("\r\nfrom ") + source
        + QStringLiteral(" M");
    if (!where.isEmpty())
        text += QStringLiteral("\r\nwhere ") + where.join(QStringLiteral(" and "));
    return text;
}

} // namespace ormel::client
