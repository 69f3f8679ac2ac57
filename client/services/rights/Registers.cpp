/*
 * Keeps the list queries by code, each with a template dataset, and builds filtered copies of
 * datasets. RegisterSysQuery fills SysQueries and GetNewReestrDataSet clones the template found
 * there, so registration has to come first. CreateDataSetForObject goes another way: the item's
 * query kind picks a dataset of the data module, and its clone is opened on one object's key.
 * AddWhereToSQL joins a condition to a query text. The last functions collect a card's own
 * register and others of its query kind that the rights admit.
 */
#include "client/services/rights/Registers.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ExtraFieldColumns.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "core/OrmelError.h"
#include "shared/OrmelQuery.h"

#include <QRegularExpression>

namespace ormel::client::services {

// Errors are shown here and not passed on, so the caller goes on with the code unregistered and a
// later GetNewReestrDataSet for it raises. ADataSet has to outlive the entry, since clones are
// made from it. A second registration of a code is refused and the first one stays.
void RegisterSysQuery(int ACode, db::TClientDataSet* ADataSet, const QString& AStorageName)
{
    TClientServices& svc = Services();
    try {
        if (!ADataSet)
            throw EOrmelError(QStringLiteral("Указанный CDS не создан."));
        if (svc.SysQueries.count(ACode)) {
            const QString name = ADataSet->Name().trimmed();
            throw EOrmelError(QStringLiteral("Запрос с данным кодом уже зарегистрирован")
                + (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QLatin1Char(')')) + QLatin1Char('.'));
        }
        db::TDataSet& kinds = svc.DataSets().DataSet(QStringLiteral("SpQueryNameCDS"));
        if (!kinds.Active())
            kinds.Open();
        // Name and SpReestrFieldName are read further down from the row found here, so nothing in
        // between may move SpQueryNameCDS.
        if (!kinds.Locate(QStringLiteral("ID"), Variant(int32_t(ACode))))
            throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не определен!").arg(ACode));
        // the columns administrators added to this kind of list
        CreateCDSMoreFields(ACode, ADataSet);
        TSysQuery q;
        q.ID = ACode;
        q.Caption = kinds.FieldByName(QStringLiteral("Name")).AsString();
        q.SpReestrFieldName = kinds.FieldByName(QStringLiteral("SpReestrFieldName")).AsString();
        q.EtalonCDS = ADataSet;
        q.EtalonSQL = GetProviderSQL(ADataSet);
        q.PrevReestrMenuID = 0;
        q.StorageName = AStorageName;
        // Stored last, so a failure above leaves no half-filled entry behind.
        svc.SysQueries[ACode] = q;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка регистрации системного запроса с кодом \"%1\"!\r\n\r\n").arg(ACode)
            + QString::fromUtf8(e.what()));
    }
}

db::TClientDataSet* GetSysQueryDataSet(int ACode)
{
    return GetSysQuery(ACode).EtalonCDS;
}

void FreeSysQueries()
{
    Services().SysQueries.clear();
}

std::unique_ptr<db::TDataSet> GetNewReestrDataSet(int ACode)
{
    try {
        const auto& list = Services().SysQueries;
        auto it = list.find(ACode);
        if (it == list.end())
            throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не определен.").arg(ACode));
        auto c = std::make_unique<TOrmelClientDataSet>();
        // the list is filtered before it is read: the server makes its copy with that read
        if (!CloneClientDataSet(0, it->second.EtalonCDS, c.get(), true, false, {}, true))
            throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
        return c;
    } catch (const std::exception& e) {
        throw EOrmelError(
            QStringLiteral("Ошибка выполнения операции (function GetNewReestrDataSet)!\r\n") + QString::fromUtf8(e.what()));
    }
}

// ACondition must not be empty, or the text would end up with empty brackets or a bare Where. A
// text with the End_Where marker takes the condition just before it; the marker stays, so a
// further call can add another. Texts without it, other than a plain select of one table, get the
// condition at their very end, so one with an ORDER BY needs the marker.
QString AddWhereToSQL(const QString& ACondition, const QString& ASQL)
{
    QString sql = ASQL;
    static const QRegularExpression fetchGuard(QStringLiteral("/\\*Begin_FetchOptimize\\*/.*?/\\*End_FetchOptimize\\*/"),
        QRegularExpression::DotMatchesEverythingOption);
    sql.remove(fetchGuard);
    const qsizetype end = sql.indexOf(QLatin1String("/*End_Where*/"), 0, Qt::CaseInsensitive);
    if (end >= 0) {
        const qsizetype begin = sql.indexOf(QLatin1String("/*Begin_Where*/"), 0, Qt::CaseInsensitive);
        // 15 is the length of the Begin_Where marker. If the section is blank and no condition
        // precedes it, A goes in as (A); a second call then finds text there and adds And (B).
        // Without a Begin_Where marker the section counts as not blank.
        const bool empty = begin >= 0 && sql.mid(begin + 15, end - begin - 15).trimmed().isEmpty();
        // an empty section after a condition of its own ("Where 1 = 1 /*Begin_Where*/") still joins with AND
        const bool first = empty && !WhereClauseOpenAt(sql, begin);
        return sql.insert(end, (first ? QStringLiteral("(") : QStringLiteral(" And (")) + ACondition + QStringLiteral(") "));
    }
    static const QRegularExpression bare(QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = bare.match(sql);
    // The text "select * from Appart" with M.ID=5 becomes Select M.* From Appart M Where M.ID=5.
    // Both values go into one arg call, so a %1 inside the condition is not replaced.
    if (m.hasMatch())
        return QStringLiteral("Select M.* From %1 M Where %2").arg(m.captured(1), ACondition);
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    return sql.trimmed() + (where.match(sql).hasMatch() ? QStringLiteral(" And (") : QStringLiteral(" Where (")) + ACondition
        + QLatin1Char(')');
}

namespace {

// The data module's dataset of a card kind and how one record of it is found.
struct TObjectKind {
    int Kind;
    const char* DataSet;
    const char* First; // + ID
    const char* Second; // + ID + ")"; none when empty
    bool Parent;
};

// Kind is compared with the item's SpQueryName_ID. For kind 2 the first test is
// M.ID=:CardObjectKey; the second, M.Main_ID = (select Main_ID from Appart where
// ID=:CardObjectKey), brings the rows sharing the object's Main_ID. Kinds 11 to 13 have no second
// test. CreateDataSetForObject refuses a kind that has no row here.
constexpr TObjectKind kObjectKinds[] = {
    {2, "AppartCDS", "M.ID=", "M.Main_ID = (select Main_ID from Appart where ID=", true},
    {3, "LandCDS", "M.ID=", "M.Main_ID = (Select Main_ID From Land Where ID=", true},
    {4, "UrFizCDS", "M.ID=", "M.Main_ID = (Select Main_ID From UrFiz Where ID=", true},
    {5, "ArendaCDS", "M.ID=", "M.Main_ID = (Select Main_ID From Arenda Where ID=", false},
    {6, "NalogCDS", "M.ID=", "M.Main_ID = (Select Main_ID From Arenda Where ID=", false},
    {8, "LArendaCDS", "M.ID=", "M.Group_ID = (Select Main_ID From LArenda Where ID=", false},
    {9, "LNalogCDS", "M.ID=", "M.Group_ID = (Select Main_ID From LArenda Where ID=", false},
    {11, "IskCDS", "M.ID = ", "", false},
    {12, "CitizensManyChildrenCDS", "M.ID = ", "", false},
    {13, "zkMainCDS", "M.ID = ", "", false},
    {26, "CardsCDS", "M.ID=", "M.Main_ID = (SELECT Main_ID FROM Cards WHERE ID=", false},
};

constexpr const char* kObjectKeyParam = "CardObjectKey";

} // namespace

// The condition is joined to ASQL, not to the dataset's present text, so repeated calls replace
// the condition instead of piling it up.
void OpenWithCondition(TOrmelClientDataSet& ADataSet, const QString& ASQL, const QString& ACondition)
{
    ADataSet.Close();
    SetDataSetSQL(&ADataSet, AddWhereToSQL(ACondition, ASQL));
    ADataSet.Open();
}

// Returns an open dataset that the caller owns, empty when neither test finds a row. Without an
// item the server names the object's register and an item is made from that register.
std::unique_ptr<TOrmelClientDataSet> CreateDataSetForObject(int AObjectID, const TReestrMenuItem* AItem, int AMode)
{
    TReestrMenuItem own;
    const TReestrMenuItem* item = AItem;
    if (!item) {
        const int reestr = Services().AppServer().Call(QStringLiteral("GetReestrByObjectID"), int32_t(AObjectID)).AsInteger();
        GetReestrItemByReestrID(reestr, QString(), own);
        item = &own;
    }
    const TObjectKind* kind = nullptr;
    for (const TObjectKind& k : kObjectKinds)
        if (k.Kind == item->SpQueryName_ID)
            kind = &k;
    if (!kind)
        throw EOrmelError(QStringLiteral("Вид карточки не поддерживается!"));
    auto ds = std::make_unique<TOrmelClientDataSet>();
    // filtered before it is read: the server makes its copy with that read
    if (!CloneClientDataSet(
            AMode, &Services().DataSets().ClientDataSet(QString::fromLatin1(kind->DataSet)), ds.get(), true, false, {}, true))
        throw EAbort();
    // the record by its key: read whole, not through a cursor whose plan is made for a list's first rows
    ds->SetPacketRecords(-1);
    try {
        if (kind->Parent)
            if (db::TParam* p = ds->Params().FindParam(QStringLiteral("Parent")))
                p->SetValue(Variant(int32_t(1)));
        // the list's own filter with the record's test; kind 26 on the copy's own text. The key goes as a
        // parameter: the text is then the same for every record, and the server's connection plans it once
        const QString ownSQL = kind->Kind == 26 ? GetDataSetSQLText(ds.get()) : QString();
        db::TParam* key = ds->Params().FindParam(QLatin1String(kObjectKeyParam));
        (key ? *key : ds->Params().CreateParam(TFieldType::ftInteger, QLatin1String(kObjectKeyParam)))
            .SetValue(Variant(int32_t(AObjectID)));
        const QString id = QLatin1Char(':') + QLatin1String(kObjectKeyParam);
        // Kind 26 is filtered on the dataset's own text, so that text is put back before each
        // attempt; otherwise the second test would be joined to the first one, which found
        // nothing.
        auto open = [&](const QString& AWhere, bool AKeepOrder) {
            if (!ownSQL.isEmpty())
                SetDataSetSQL(ds.get(), ownSQL);
            TReestrFilterOptions options;
            options.WhereSQL = AWhere;
            options.OnDataSetSQL = kind->Kind == 26;
            options.KeepOrder = AKeepOrder;
            QString text;
            if (!ApplyReestrMenuFilter(item, ds.get(), text, options))
                throw EAbort(); // shown already
        };
        // one record by its key needs no order. Kept, the list's order leads PostgreSQL to the list's
        // ordered index, which it walks whole on a department's register to find the one key
        open(QString::fromLatin1(kind->First) + id, false);
        // Tried only when the key itself brought no row. It can bring several rows, hence the kept
        // order and the search for AObjectID afterwards, whose failure is not an error.
        if (ds->IsEmpty() && *kind->Second)
            open(QString::fromLatin1(kind->Second) + id + QLatin1Char(')'), true);
        FindRecordByID(ds.get(), AObjectID, QStringLiteral("ID"), false);
    } catch (...) {
        FreeCDS(ds);
        throw;
    }
    return ds;
}

std::unique_ptr<TOrmelClientDataSet> CreateObjectRowDataSet(int AObjectID, const TReestrMenuItem* AItem, int AMode)
{
    return CreateDataSetForObject(AObjectID, AItem, AMode);
}

// Register 20 needs a row in cfgSpTypeCDS: GetSysReestrWorkName has no branch for it, so
// GetReestrItemByReestrID would raise. With that row the RM value passed on is -20.
void OpenObjectCardForGISObject(int AGISObjectID)
{
    THourGlass wait;
    TReestrMenuItem item;
    GetReestrItemByReestrID(20, QString(), item);
    std::unique_ptr<TOrmelClientDataSet> ds = CreateDataSetForObject(0, &item, 3);
    try {
        // the object card's own entry: a new plot that remembers the GIS object it is made for
        OpenServiceWindowEntry(QStringLiteral("TCardFrm"), QStringLiteral("FirstInit"),
            {{"OutCDS", ds.get()}, {"RM", item.ID}, {"FormMode", 3}, {"CanEditCard", true}, {"NewID", 0}, {"BuildCDS", nullptr},
                {"AppartCDS", nullptr}, {"DATUMAddObjID", AGISObjectID}});
    } catch (...) {
        FreeCDS(ds);
        throw;
    }
    // The window only borrowed the pointer passed as OutCDS, so it must be done with it when the
    // entry returns.
    FreeCDS(ds);
}

// The card's own register is taken whatever its kind, IsDel mark or rights, provided it passes the
// filter Reestr_ID = ID. Another one needs the same query kind, from 2 to 4, no IsDel of Y and the
// right. A card of kind 3 can thus get other kind 3 registers, a card of kind 5 just its own.
void GetCardReestrIDList(db::TDataSet* ACard, TReestrIDList& AList)
{
    AList.clear();
    const int own = FieldInt(ACard, QStringLiteral("SpReestr_ID"));
    db::TDataSet& reestrs = RefBookDataSet(QStringLiteral("SpReestrCDS"));
    // The dataset belongs to the reference books, so its filter is saved here and put back on both
    // ways out of the loop.
    const QString filter = reestrs.Filter();
    const bool filtered = reestrs.Filtered();
    reestrs.SetFilter(QStringLiteral("Reestr_ID = ID"));
    reestrs.SetFiltered(true);
    const int ownKind = GetReestrQueryNameID(own);
    try {
        TDataSetWalk walk(&reestrs);
        for (reestrs.First(); !reestrs.Eof(); reestrs.Next()) {
            const int r = FieldInt(&reestrs, QStringLiteral("ID"));
            bool take = r == own;
            if (!take && FieldStr(&reestrs, QStringLiteral("IsDel")) != QLatin1String("Y")) {
                const int kind = GetReestrQueryNameID(r);
                take = kind == ownKind && kind >= 2 && kind <= 4 && CheckDogTypeRight(ACard, r, false);
            }
            if (take)
                AList.push_back(r);
        }
    } catch (...) {
        reestrs.SetFilter(filter);
        reestrs.SetFiltered(filtered);
        throw;
    }
    reestrs.SetFilter(filter);
    reestrs.SetFiltered(filtered);
}

// Registers 20 and 21 give (ID = 20) or (ID = 21); an empty list gives an empty text.
void GetReestrIDListFilter(db::TDataSet* ACard, QString& AFilter)
{
    TReestrIDList list;
    GetCardReestrIDList(ACard, list);
    QStringList terms;
    for (int r : list)
        terms << QStringLiteral("(ID = %1)").arg(r);
    AFilter = terms.join(QStringLiteral(" or "));
}

} // namespace ormel::client::services
