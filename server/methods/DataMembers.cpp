// The provider calls of the remote interface and the data services of the module: the session's
// provider copies, a provider's text and row count, the row count of a client's list text, constants,
// generators given back, a client's statement, and the registration members that do nothing.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ClientSqlGuard.h"
#include "server/components/DMComponents.h"
#include "server/components/ServerTempQuery.h"
#include "server/methods/LoginMembers.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/DataServices.h"
#include "server/services/UserRights.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/ShareKlientServerFunc.h"
#include "shared/SqlSkeleton.h"

#include <QRegularExpression>

#include <algorithm>

namespace ormel::server {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The generators whose numbers a new record abandoned before its save gives back: the commission meeting's
// number. Record keys never come back.
constexpr const char* kNumbersGivenBack[] = {"IskMeeting_MNum"};

bool GivesNumbersBack(const QString& AName)
{
    for (const char* name : kNumbersGivenBack)
        if (AName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The module's providers on its connection; a client's text only for a logged-in session.
db::IAppServer& Providers(TDM& ADM)
{
    TDMComponents& c = ADM.Components();
    c.CommandTextAllowed = [&ADM] { return ADM.IsLoggedIn(); };
    return c.AppServer();
}

shared::TOrmelQuery& QueryOfProvider(TDM& ADM, const QString& AName)
{
    const TDMProvider* p = ADM.Components().FindProvider(AName);
    if (!p || !p->Query)
        throw EOrmelError(db::ProviderNotExportedText(AName));
    return *p->Query;
}

// A provider's record count. A read in packets counts there, as its rows are read (AWait false: started on the
// read's backend, kCounting while it runs); a main list keeps the count of its last opening.
int32_t CountOfProvider(TDM& ADM, const QString& AName, bool AWait)
{
    shared::TOrmelQuery& q = QueryOfProvider(ADM, AName);
    if (q.PSActive())
        return AWait ? q.PSCountRows() : q.PSCountRowsNoWait();
    if (q.Active())
        return q.RecordCount();
    return q.Tag > 0 ? q.Tag : -1;
}

// Latin letters in capitals, every other character as it is.
QString LatinUpper(const QString& AText)
{
    QString r = AText;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(static_cast<char16_t>(c.unicode() - 32));
    return r;
}

// A client's statement: only one the client itself sends, with its values bound, under the user's
// right on the table it writes; anything else is refused and the refusal logged with the user.
void ExecuteClientStatement(TDM& ADM, const QString& AMember, const QString& AText)
{
    const TQDMItem& session = ADM.RequireSession();
    const TClientStatement st = FindClientStatement(ClientStatementRows(), ServerQueryTexts(), AText);
    auto refuse = [&](const QString& AWhy) {
        ADM.Log(QStringLiteral("DB.%1 команда клиента отклонена (%2), пользователь \"%3\" (ID %4): %5")
                    .arg(AMember, AWhy, WorkLogText(session.UserName, 64), QString::number(session.UserID), WorkLogText(AText)));
    };
    if (!st.Row) {
        refuse(QStringLiteral("не входит в число команд системы"));
        throw EOrmelError(ClientStatementRefusedText());
    }
    if (!ADM.OrmelDB().Connected())
        ADM.OrmelDB().Open();
    if (!UserMayChangeTable(ADM.OrmelDB().SqlConnection(), session.UserID, QString::fromLatin1(st.Row->Table), st.Row->Kind)) {
        refuse(QStringLiteral("нет прав"));
        throw EOrmelError(NoRightsText());
    }
    auto q = CreateServerTempQuery(ADM, st.SQL);
    for (size_t i = 0; i < st.Values.size(); ++i)
        q->ParamByName(QStringLiteral("p%1").arg(i + 1)).SetValue(st.Values[i]);
    q->CmdExecTimeout = ADM.Components().ClientStatementTimeoutMs();
    q->ExecSQL();
}

} // namespace

int32_t GetCountSQL(TDM& ADM, const QString& ASQLStr)
{
    using shared::ReplaceSQLSections;
    QString s = LatinUpper(ASQLStr.trimmed());
    const bool hasFields = shared::HasSQLSection(QStringLiteral("Fields"), s);
    s = ReplaceSQLSections(s, QStringLiteral("Top"), QString());
    s = ReplaceSQLSections(s, QStringLiteral("Fields"), QStringLiteral("count(*)"));
    s = ReplaceSQLSections(s, QStringLiteral("Joins"), QString());
    s = ReplaceSQLSections(s, QStringLiteral("Top"), QString());
    s = ReplaceSQLSections(s, QStringLiteral("Limit"), QString());
    s = ReplaceSQLSections(s, QStringLiteral("Order By"), QString());
    s.replace(QStringLiteral(":ForObj_ID"), QStringLiteral("null"), Qt::CaseInsensitive);
    for (const char* p : {"@Arenda_ID", "@Obj_ID", "@Subj_ID", ":Arenda_ID", ":Obj_ID", ":Subj_ID", ":zkMain_ID"})
        s.replace(QLatin1String(p), QStringLiteral("-1"), Qt::CaseInsensitive);
    s.replace(QStringLiteral("IsNull(M.IsDopSogl,0)<>0"), QStringLiteral("1=0"), Qt::CaseInsensitive);
    // the whole name only: :ParentCDSID and the like are names of their own
    static const QRegularExpression parent(QStringLiteral(":PARENT\\b"), QRegularExpression::CaseInsensitiveOption);
    s.replace(parent, QStringLiteral("0"));
    // a text without the fields' markers is counted whole
    if (!hasFields)
        s = QStringLiteral("select count(*) from (\n") + shared::SqlWithoutTrailing(s) + QStringLiteral("\n) as CountedRows");
    // the client's text is counted as a reader reads
    int32_t count = -1;
    if (!ADM.OrmelDB().Connected())
        ADM.OrmelDB().Open();
    auto q = CreateServerTempQuery(ADM, s);
    RunClientRead(*q->PSConnection(), q->SQL(), ADM.Components().ClientStatementTimeoutMs(), [&] {
        q->Open();
        if (!q->IsEmpty() && q->Fields().Count() > 0)
            count = q->Fields()[0]->Value().AsInteger();
    });
    return count;
}

int32_t GetMaxID(TDM& ADM, const QString& ATableName)
{
    // the name goes into the text, so it must be a plain (schema-qualified) name
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)?$"));
    if (!plain.match(ATableName).hasMatch())
        throw EOrmelError(QStringLiteral("Недопустимое имя таблицы: %1").arg(ATableName));
    const Variant v = ServerGetSQLValue(ADM, QStringLiteral("Select Max(ID) as MaxID From ") + ATableName);
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

QString GetConst(TDM& ADM, const QString& AWorkName, const QString& ADefVal)
{
    // the user's base as the property finds it (the session's, the user's own, the default one), kept
    TQDMItem& s = ADM.RequireSession();
    s.UserBaseID = UserBaseID(ADM);
    auto q = CreateServerTempQuery(ADM, ServerStatement("GetConst_GetConstForBase"));
    q->ParamByName(QStringLiteral("WorkName")).SetAsString(AWorkName);
    q->ParamByName(QStringLiteral("DefVal")).SetAsString(ADefVal);
    q->ParamByName(QStringLiteral("Base")).SetAsInteger(s.UserBaseID);
    q->Open();
    return q->IsEmpty() ? ADefVal : q->Fields()[0]->Value().AsString();
}

int32_t updUnRegCDS(TDM& ADM, const QString& ACDSName)
{
    // the member never fails the call: a failure of the procedure answers 1
    try {
        auto q = CreateServerTempQuery(ADM, QStringLiteral("select updUnRegCDS(:CDSName)"));
        q->ParamByName(QStringLiteral("CDSName")).SetAsString(ACDSName.left(64));
        q->Open();
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

namespace {

void FreeProv(TDM& ADM, const QString& AProvName, const QString& ACDSName)
{
    ADM.Components().FreeProvider(AProvName);
    if (ACDSName.startsWith(QLatin1String("SPDM")) && updUnRegCDS(ADM, ACDSName) != 0)
        throw EOrmelError(QStringLiteral("Ошибка снятия регистрации набора данных %1").arg(ACDSName));
}

} // namespace

void BindDataMembers(rpc::TDispatcher& d)
{
    d.Bind("AS_ApplyUpdates",
        [](TDM& dm, const QString& AProvider, const Variant& ADelta, int32_t AMaxErrors, int32_t& AErrorCount, Variant& AOwner) {
            return Providers(dm).AS_ApplyUpdates(AProvider, ADelta, AMaxErrors, AErrorCount, AOwner);
        });
    d.Bind("AS_GetRecords",
        [](TDM& dm, const QString& AProvider, int32_t ACount, int32_t& ARecsOut, int32_t AOptions, const QString& AText,
            Variant& AParams, Variant& AOwner) {
            return Providers(dm).AS_GetRecords(AProvider, ACount, ARecsOut, AOptions, AText, AParams, AOwner);
        });
    d.Bind("AS_DataRequest",
        [](TDM& dm, const QString& AProvider, const Variant& AData) { return Providers(dm).AS_DataRequest(AProvider, AData); });
    d.Bind("AS_GetProviderNames", [](TDM& dm) { return Providers(dm).AS_GetProviderNames(); });
    d.Bind("AS_GetParams",
        [](TDM& dm, const QString& AProvider, Variant& AOwner) { return Providers(dm).AS_GetParams(AProvider, AOwner); });
    d.Bind("AS_RowRequest", [](TDM& dm, const QString& AProvider, const Variant& ARow, int32_t AType, Variant& AOwner) {
        return Providers(dm).AS_RowRequest(AProvider, ARow, AType, AOwner);
    });
    d.Bind("AS_Execute", [](TDM& dm, const QString& AProvider, const QString& AText, Variant& AParams, Variant& AOwner) {
        db::IAppServer& providers = Providers(dm);
        // a provider runs its own statement; a client's text is a client's statement
        if (!AText.trimmed().isEmpty()) {
            dm.Components().ProviderByName(AProvider);
            ExecuteClientStatement(dm, QStringLiteral("AS_Execute"), AText);
            return;
        }
        providers.AS_Execute(AProvider, AText, AParams, AOwner);
    });

    d.Bind("GetSQL", [](TDM& dm, const QString& AProvName) -> QString {
        const shared::TOrmelQuery& q = QueryOfProvider(dm, AProvName);
        return q.EliteSQLText().isEmpty() ? q.SQL() : q.EliteSQLText();
    });
    d.Bind("GetCountCDS", [](TDM& dm, const QString& AProvName) { return CountOfProvider(dm, AProvName, true); });
    // -2 while the read's count runs on its backend: asked again, it answers the count once it is in
    d.Bind("GetCountCDSNoWait", [](TDM& dm, const QString& AProvName) { return CountOfProvider(dm, AProvName, false); });
    d.Bind("GetCountSQL", GetCountSQL);
    d.Bind("GetMaxID", GetMaxID);
    d.Bind("GetConst", GetConst);
    d.Bind("GetGenValue", [](TDM& dm, const QString& AName) -> int32_t {
        auto q = CreateServerTempQuery(dm, QStringLiteral("select gen.GetGenValue(:Name)"));
        q->ParamByName(QStringLiteral("Name")).SetAsString(AName);
        q->Open();
        const int32_t value = q->IsEmpty() || q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsInteger();
        if (GivesNumbersBack(AName))
            dm.RequireSession().DrawnGenValues[AName.toLower()].push_back(value);
        return value;
    });
    d.Bind("DecrementGenValue", [](TDM& dm, const QString& AName, int32_t AValue) -> int32_t {
        // only a number this session drew from a generator whose new records give theirs back
        TQDMItem& session = dm.RequireSession();
        std::vector<int32_t>* drawn = nullptr;
        if (const auto it = session.DrawnGenValues.find(AName.toLower()); it != session.DrawnGenValues.end())
            drawn = &it->second;
        const auto at = drawn ? std::find(drawn->begin(), drawn->end(), AValue) : std::vector<int32_t>::iterator {};
        if (!GivesNumbersBack(AName) || !drawn || at == drawn->end()) {
            dm.Log(QStringLiteral("DB.DecrementGenValue отклонен: генератор \"%1\", номер %2 не выдан этому сеансу, "
                                  "пользователь \"%3\" (ID %4)")
                       .arg(WorkLogText(AName, 64), QString::number(AValue), WorkLogText(session.UserName, 64),
                           QString::number(session.UserID)));
            return -1;
        }
        try {
            auto q = CreateServerTempQuery(dm, ServerStatement("DecrementGenValue_DecrementGenValue"));
            q->ParamByName(QStringLiteral("Name")).SetAsString(AName);
            q->ParamByName(QStringLiteral("Value")).SetAsInteger(AValue);
            q->Open();
            drawn->erase(at);
            return 0;
        } catch (const std::exception&) {
            return -1;
        }
    });
    d.Bind("ExecuteSQLRaiseMethod", [](TDM& dm, const QString& ASQL) -> QString {
        try {
            ExecuteClientStatement(dm, QStringLiteral("ExecuteSQLRaiseMethod"), ASQL);
            return {};
        } catch (const EOrmelError& e) {
            return e.Message() + kCRLF;
        }
    });

    d.Bind("CopyProv", [](TDM& dm, const QString& ASource, const QString& AResult, int32_t AFoundNest) -> int32_t {
        Providers(dm);
        if (!dm.Components().CopyProvider(ASource, AResult, AFoundNest != 0))
            Abort(); // an unknown source fails the call silently
        return 0;
    });
    // a working copy made and read at once: the two calls a card's detail dataset otherwise makes
    d.Bind("CopyProvGetRecords",
        [](TDM& dm, const QString& ASource, const QString& AResult, int32_t AFoundNest, int32_t ACount, int32_t& ARecsOut,
            int32_t AOptions, const QString& AText, Variant& AParams, Variant& AOwner) {
            db::IAppServer& providers = Providers(dm);
            if (!dm.Components().CopyProvider(ASource, AResult, AFoundNest != 0))
                throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
            return providers.AS_GetRecords(AResult, ACount, ARecsOut, AOptions, AText, AParams, AOwner);
        });
    d.Bind("FreeProv", [](TDM& dm, const QString& AProvName, const QString& ACDSName) -> int32_t {
        FreeProv(dm, AProvName, ACDSName);
        return 0;
    });
    // a closing window's copies in one call; each is freed even when another fails
    d.Bind("FreeProvs", [](TDM& dm, const Variant& AProvNames, const Variant& ACDSNames) -> int32_t {
        if (AProvNames.Type() != VarType::Array || ACDSNames.Type() != VarType::Array
            || AProvNames.AsArray().size() != ACDSNames.AsArray().size())
            throw EOrmelError(QStringLiteral("Неверные параметры освобождения провайдеров"));
        const VariantArray& provs = AProvNames.AsArray();
        const VariantArray& names = ACDSNames.AsArray();
        int32_t failed = 0;
        for (size_t i = 0; i < provs.size(); ++i)
            try {
                FreeProv(dm, provs[i].AsString(), names[i].AsString());
            } catch (const std::exception&) {
                ++failed;
            }
        return failed;
    });
    d.Bind("updUnRegCDS", updUnRegCDS);
    d.Bind("updRegCDSProv", [](const QString&, const QString&) -> int32_t { return 1; });
    d.Bind("updGetNeedUpdates", [](const QString&) -> int32_t { return 1; });
    d.Bind("updSetNeedUpdates", [](const QString&, int32_t) {});
    d.Bind("updSendNeedUpdates", [](const QString&) -> int32_t { return 0; });
    d.Bind("updRegCDSQRY", [](const QString&, const QString&) -> int32_t { return 1; });
}

} // namespace ormel::server
