/*
 * Decides whether the current user may view, change or run something. The public checks turn a
 * card, a menu item, a theme or a combined register into a TRightQuestion, in which -1 or an empty
 * text leaves a coordinate open, and pass it to AdmUserCan. That asks the cache, then the server
 * or the user's rights dataset, as RightsSettings says. Combined registers are answered through
 * tables of member registers. The view functions also build an SQL condition and keep it with its
 * level in AdmReestrMDS or AdmMenuMDS. Answers of AdmUserCan stay in use until InitRightsCache
 * empties their cache.
 */
#include "client/services/rights/Adm.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"

#include <algorithm>
#include <vector>

namespace ormel::client::services {

namespace {

int QueryKindOf(int AReestr)
{
    try {
        // A register whose kind cannot be read gives 0, which matches none of the kinds tested in
        // the checks, so they go on without an exception.
        return GetReestrQueryNameID(AReestr);
    } catch (const std::exception&) {
        return 0;
    }
}

// Answers are kept for databases and registers up to 1024, main operations up to 8, states up to 128.
bool Cacheable(const TRightQuestion& Q)
{
    // The open value -1 is let in beside 0 up to the limit: register 1024 is kept, register 1025
    // is asked anew each time, and -2 is outside.
    auto in = [](int v, int hi) { return v >= -1 && v <= hi; };
    return in(Q.SpBase_ID, 1024) && in(Q.SpReestr_ID, 1024) && in(Q.AdmSpMainOper_ID, 8) && in(Q.SpState_ID, 128);
}

QString CacheKey(const TRightQuestion& Q)
{
    // The separators keep 1 and 12 apart from 11 and 2, and upper case lets names differing only
    // in case share an answer. View of register 41 in any database gives "-1;41;1;-1;-1;;;-1".
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8")
        .arg(Q.SpBase_ID)
        .arg(Q.SpReestr_ID)
        .arg(Q.AdmSpMainOper_ID)
        .arg(Q.SpState_ID)
        .arg(Q.AdmSpOper_ID)
        .arg(Q.TableName.toUpper(), Q.SpTableName.toUpper())
        .arg(Q.Sp_ID);
}

// A register whose type names a main type has that type's rights.
int MainTypeOf(int AReestr)
{
    // One step only: the main type's own main type is not followed. A missing row, an empty value
    // or a failed lookup leaves the register as it is.
    try {
        const Variant t = RefBookDataSet(QStringLiteral("AdmSpTypeCDS"))
                              .Lookup(QStringLiteral("ID"), Variant(int32_t(AReestr)), QStringLiteral("AdmMainType_ID"));
        if (!t.IsEmptyOrNull())
            return t.AsInteger();
    } catch (const std::exception&) {
    }
    return AReestr;
}

// The user's rights as the data module reads them, opened for the user; read again only for another user.
db::TDataSet& OwnRightsDataSet(const char* AName)
{
    TClientServices& svc = Services();
    db::TClientDataSet& ds = svc.DataSets().ClientDataSet(QString::fromLatin1(AName));
    auto param = [&ds](const char* AParam) { return ds.Params().FindParam(QString::fromLatin1(AParam)); };
    const Variant user(int32_t(svc.UserID));
    // The dataset is shared through the data module and may stand open with other parameters, so
    // its rows are used again only when each parameter tested below still fits.
    bool same = ds.Active();
    // A missing User_ID never counts as fitting, while the parameters below are optional and
    // tested only where the dataset has them.
    if (db::TParam* p = param("User_ID"); !p || !(p->Value() == user))
        same = false;
    // the effective rights only, of every database
    if (db::TParam* p = param("WithDeny"); p && p->Value().AsString() != QLatin1String("N"))
        same = false;
    for (const char* zero : {"Main_ID", "SpBase_ID"})
        if (db::TParam* p = param(zero); p && (p->Value().IsEmptyOrNull() || p->Value().AsInteger() != 0))
            same = false;
    if (!same) {
        // Closed before the parameters change, because an open dataset would keep the rows fetched
        // with the old ones.
        ds.Close();
        ds.Params().ParamByName(QStringLiteral("User_ID")).SetValue(user);
        if (db::TParam* p = param("WithDeny"))
            p->SetValue(Variant(QStringLiteral("N")));
        for (const char* zero : {"Main_ID", "SpBase_ID"})
            if (db::TParam* p = param(zero))
                p->SetValue(Variant(int32_t(0)));
        ds.Open();
    }
    return ds;
}

// Whether a row of the dataset has the given coordinates (the others any value).
bool HasRightRow(db::TDataSet& ARights, const std::vector<std::pair<const char*, Variant>>& AKey)
{
    // All coordinates go into one Locate, since they must meet in the same row: database 3 and
    // register 41 become "SpBase_ID;SpReestr_ID" with the array 3, 41.
    QStringList fields;
    VariantArray values;
    for (const auto& [field, value] : AKey) {
        fields << QString::fromLatin1(field);
        values.push_back(value);
    }
    // With no coordinate there is nothing to refuse, so the answer is True without a look at the
    // rows.
    if (fields.isEmpty())
        return true;
    return ARights.Locate(
        fields.join(QLatin1Char(';')), values.size() == 1 ? values.front() : Variant(values), db::loCaseInsensitive);
}

// The answer of the user's rights dataset: a row with every coordinate given.
bool RightFromDataSet(const TRightQuestion& Q)
{
    // Open coordinates are left out of the key and so match any row. A theme of -2 is not open: it
    // goes in as a value and needs a row holding -2.
    std::vector<std::pair<const char*, Variant>> key;
    auto integer = [&key](const char* AField, int AValue) {
        if (AValue != -1)
            key.emplace_back(AField, Variant(int32_t(AValue)));
    };
    auto text = [&key](const char* AField, const QString& AValue) {
        if (!AValue.isEmpty())
            key.emplace_back(AField, Variant(AValue));
    };
    integer("SpBase_ID", Q.SpBase_ID);
    integer("SpReestr_ID", Q.SpReestr_ID);
    integer("AdmSpMainOper_ID", Q.AdmSpMainOper_ID);
    integer("SpState_ID", Q.SpState_ID);
    integer("AdmSpOper_ID", Q.AdmSpOper_ID);
    text("TableName", Q.TableName);
    text("SpTableName", Q.SpTableName);
    integer("Sp_ID", Q.Sp_ID);
    return HasRightRow(OwnRightsDataSet("rUserRightsCDS"), key);
}

} // namespace

bool IsBaseBoundReestr(int AReestr, int AQueryKind)
{
    // 0 means the caller does not know the kind. If the lookup fails too, the kind stays 0 and the
    // register counts as not bound to a database.
    const int kind = AQueryKind == 0 ? QueryKindOf(AReestr) : AQueryKind;
    return (kind >= 1 && kind <= 9) || kind == 14 || kind == 26 || kind == 30;
}

void ShowNoRightsMessage(bool AShow, const QString& AText)
{
    ShowNoRightsMsg(AShow, AText);
}

void InitRightsCache()
{
    RightsSettings().Cache.clear();
    // the registers' view answers are rights too: asked again after the rights are read anew
    if (HasServices())
        if (db::TDataSet* views = Services().DataSets().Find(QStringLiteral("AdmReestrMDS")); views && views->Active())
            while (!views->IsEmpty()) {
                // Delete leaves the cursor on another row, so the loop returns to the first one
                // each time and ends on IsEmpty, not on Eof.
                views->First();
                views->Delete();
            }
}

bool HasBaseReestrRight(int ASpBase_ID, int ASpReestr_ID)
{
    // Without AdmSimple a separate dataset of databases and registers answers; with it the same
    // pair becomes an ordinary question to AdmUserCan.
    if (!RightsSettings().AdmSimple) {
        std::vector<std::pair<const char*, Variant>> key;
        if (ASpBase_ID != -1)
            key.emplace_back("SpBase_ID", Variant(int32_t(ASpBase_ID)));
        if (ASpReestr_ID != -1)
            key.emplace_back("SpReestr_ID", Variant(int32_t(ASpReestr_ID)));
        if (key.empty())
            return true;
        try {
            return HasRightRow(OwnRightsDataSet("rUserRightsBaseReestrCDS"), key);
        } catch (const std::exception& e) {
            // A failed read is shown to the user and then counts as a refusal, so the caller sees
            // no exception.
            ShowError(QStringLiteral("Ошибка проверки прав пользователя.\r\nОбратитесь к администратору\r\n\r\n")
                + QString::fromUtf8(e.what()));
            return false;
        }
    }
    TRightQuestion q;
    q.SpBase_ID = ASpBase_ID;
    q.SpReestr_ID = ASpReestr_ID;
    // BaseReestrCheck must not be switched on here: AdmUserCan would call this function again with
    // the same pair, without end.
    TRightAsk ask;
    ask.ShowMessage = false;
    return AdmUserCan(q, ask);
}

bool AdmUserCan(TRightQuestion Q, const TRightAsk& AAsk)
{
    TClientServices& svc = Services();
    // Taken from the register as it was asked, before the replacements below; the test for a
    // database-bound register uses this kind too.
    const int kind = AAsk.QueryKind == 0 ? QueryKindOf(Q.SpReestr_ID) : AAsk.QueryKind;
    // Kinds 12 and 13 have one register each that holds their rights: whichever register of kind
    // 12 is given, 41 is asked.
    if (kind == 12 && Q.SpReestr_ID != 41)
        Q.SpReestr_ID = 41;
    else if (kind == 13 && Q.SpReestr_ID != 93)
        Q.SpReestr_ID = 93;
    // These three registers are open to everyone and are answered before the administrator test
    // and the lookup of a main type.
    if (Q.SpReestr_ID == 241 || Q.SpReestr_ID == 91 || Q.SpReestr_ID == 92)
        return true;
    // Only 0 is replaced by the user's database. A base of -1 stays open and matches rights in any
    // database.
    if (Q.SpBase_ID == 0 && IsBaseBoundReestr(Q.SpReestr_ID, kind))
        Q.SpBase_ID = svc.UserBaseID;
    if (IsUserGrandAdmin(svc.UserID, true, svc.UserGrandAdmin))
        return true;
    // Replaced only now, so the tests above see the register asked about, while the pre-check, the
    // cache and the rights rows see its main type.
    Q.SpReestr_ID = MainTypeOf(Q.SpReestr_ID);
    // With the mark "Y" a given state, say 4, is asked as 100. An open state stays open.
    if (Q.SpState_ID != -1 && AAsk.Kazna == QLatin1String("Y"))
        Q.SpState_ID = 100;
    // The special operation takes the place of the main one; with both given, a rights row would
    // have to match both.
    if (Q.AdmSpOper_ID != -1)
        Q.AdmSpMainOper_ID = -1;
    bool allowed = false;
    bool decided = false;
    // A refusal for the database and register settles the question at once, and that refusal is
    // not put into the cache here.
    if (AAsk.BaseReestrCheck) {
        if (!HasBaseReestrRight(Q.SpBase_ID, Q.SpReestr_ID)) {
            decided = true;
        } else if ((Q.AdmSpMainOper_ID == -1 || Q.AdmSpMainOper_ID == 1) && Q.SpState_ID == -1 && Q.AdmSpOper_ID == -1
            && Q.TableName.isEmpty() && Q.SpTableName.isEmpty() && Q.Sp_ID == -1) {
            // Nothing finer was asked than the database and register, at most with main operation
            // 1, so the yes above is already the full answer.
            return true;
        }
    }
    if (!decided) {
        const bool cacheable = RightsSettings().WithAdmArr && Cacheable(Q);
        const QString key = cacheable ? CacheKey(Q) : QString();
        // A question that cannot be cached has an empty key, and cacheable is tested as well, so
        // it can neither find nor leave an entry.
        if (auto it = RightsSettings().Cache.constFind(key); cacheable && it != RightsSettings().Cache.constEnd()) {
            allowed = *it;
        } else {
            try {
                // The server answers 1 for allowed; without AdmSQL a matching row in the user's
                // rights dataset is the yes.
                if (RightsSettings().AdmSQL)
                    allowed = svc.AppServer()
                                  .Call(QStringLiteral("AdmUserCanMain"), int32_t(Q.SpBase_ID), int32_t(Q.SpReestr_ID),
                                      int32_t(Q.AdmSpMainOper_ID), int32_t(Q.SpState_ID), int32_t(Q.AdmSpOper_ID), Q.TableName,
                                      Q.SpTableName, int32_t(Q.Sp_ID))
                                  .AsInteger()
                        == 1;
                else
                    allowed = RightFromDataSet(Q);
            } catch (const std::exception& e) {
                // The error is shown even when ShowMessage is off, and nothing is cached, so the
                // next question tries again. ReRaise decides whether the caller gets the exception
                // or a plain False.
                ShowError(QStringLiteral("Ошибка проверки прав пользователя.\r\nОбратитесь к администратору\r\n\r\n")
                    + QString::fromUtf8(e.what()));
                if (AAsk.ReRaise)
                    throw;
                return false;
            }
            if (cacheable)
                RightsSettings().Cache.insert(key, allowed);
        }
    }
    // Reached by cached answers and pre-check refusals too, so both show the message when it is
    // wanted.
    if (!allowed)
        ShowNoRightsMessage(AAsk.ShowMessage);
    return allowed;
}

namespace {

// A combined register for card operations: its members in the order they are tried.
struct TCombinedReestr {
    int Reestr;
    // The first member that allows ends the search, so the order decides how many questions are
    // asked, not the answer.
    std::vector<int> Members;
    // When set, members that are switched off are passed over; otherwise they are asked like the
    // others.
    bool OnlyEnabled;
    // When False the record's InKazna mark is held back, so the state is asked as it stands and
    // not as 100.
    bool PassKazna;
};

const std::vector<int>& ArendaMembers()
{
    static const std::vector<int> v {164, 113, 185, 187, 180, 122, 183, 186, 133, 163, 139, 136, 161, 159, 160, 165, 162, 188,
        131, 132, 182, 153, 137, 138, 130, 166};
    return v;
}
const std::vector<int>& LArendaMembers()
{
    static const std::vector<int> v {
        168, 169, 184, 114, 173, 174, 179, 178, 189, 135, 143, 167, 157, 158, 148, 128, 134, 125, 129, 175};
    return v;
}
// A is taken by value, so adding 154 for register 176 leaves the shared static list of register
// 115 unchanged.
std::vector<int> Plus(std::vector<int> A, std::initializer_list<int> B)
{
    A.insert(A.end(), B);
    return A;
}

const std::vector<TCombinedReestr>& CombinedOperReestrs()
{
    // One allowing member is enough here. CombinedTableReestrs, ResolveAddReestr and ViewMembers
    // keep lists of their own, with other contents or order, so a change to a combined register
    // has to be weighed in each.
    static const std::vector<TCombinedReestr> rows {
        {29, {16, 17, 18}, true, true},
        {35, {1, 2}, true, true},
        {36, {3, 10, 7, 9, 4, 6}, true, true},
        {71, {1, 21, 61}, true, true},
        {88, {8, 78, 38, 48}, true, true},
        {90, {93, 94, 96, 98, 97}, true, true},
        {95, {93, 94}, true, true},
        {103, {20, 23, 28, 3, 6, 10, 7, 9, 4, 1, 2}, true, true},
        {104, {12, 24, 8, 39, 40, 37, 42, 33, 34, 48, 38}, true, true},
        {106, {11, 16, 17, 18, 26, 27}, true, true},
        {80, {1, 2, 6, 3, 4, 10, 7}, true, true},
        {81, {1, 2, 6, 3, 4, 10, 7, 8, 9, 5, 12, 14, 24, 37, 33, 34, 48, 28, 23, 78}, true, true},
        {83, {1, 2, 6, 3, 4, 10, 7, 20, 15}, true, true},
        {85, {11, 16, 17, 18, 26, 27}, true, true},
        {82, {20, 15}, true, true},
        {115, ArendaMembers(), true, false},
        {176, Plus(ArendaMembers(), {154}), true, false},
        {170, LArendaMembers(), false, false},
        {177, Plus(LArendaMembers(), {155}), false, false},
        {145, {140, 141, 142, 156, 121, 120, 146, 144, 147}, false, false},
    };
    return rows;
}

// A combined register for detail tables: every one of All must allow, and one of AnyOf when given.
struct TCombinedTableReestr {
    int Reestr;
    std::vector<int> All;
    // Empty where All decides alone. Register 81 uses it: its seven members in All must allow, and
    // then at least one of the six here.
    std::vector<int> AnyOf;
    bool PassKazna;
};

const std::vector<TCombinedTableReestr>& CombinedTableReestrs()
{
    static const std::vector<int> arenda {164, 113, 185, 187, 180, 122, 183, 186, 133, 163, 139, 153, 136, 162, 188, 131, 132,
        182, 137, 138, 130, 161, 159, 160, 165, 166};
    static const std::vector<TCombinedTableReestr> rows {
        {80, {1, 2, 6, 3, 4, 10, 7}, {}, true},
        {81, {1, 2, 6, 3, 4, 10, 7}, {8, 78, 5, 9, 14, 12}, true},
        {82, {20, 15}, {}, true},
        {85, {11, 16, 18, 17}, {}, true},
        {90, {93, 94, 96, 98, 97}, {}, false},
        {95, {93, 94}, {}, false},
        {115, arenda, {}, false},
        {176, Plus(arenda, {154}), {}, false},
        {170, {168, 114, 134, 125, 129, 167, 157, 158, 148, 128, 152, 143, 135, 169, 184, 179, 178, 189, 175, 173, 174}, {},
            false},
        {177, {168, 114, 167, 157, 158, 148, 128, 152, 143, 135, 169, 184, 179, 178, 189, 175, 173, 174, 155}, {}, false},
        {145, {140, 141, 142, 156, 120, 121, 146, 147, 149, 151, 144}, {}, false},
    };
    return rows;
}

bool InReestrConfiguration(int AReestrID)
{
    db::TDataSet& cfg = Services().DataSets().DataSet(QStringLiteral("cfgSpTypeCDS"));
    if (!cfg.Active())
        cfg.Open();
    // The ID is looked up by itself, so an empty result means the register has no row. That is how
    // callers tell a configured register from a combined one.
    return !cfg.Lookup(QStringLiteral("ID"), Variant(int32_t(AReestrID)), QStringLiteral("ID")).IsEmptyOrNull();
}

// The user's own database as the main window keeps it, else the server's.
int OwnBase()
{
    // 0 counts as not kept; only then is GetCurrentUserBaseID called.
    const int kept = Services().UserBaseID;
    return kept != 0 ? kept : GetCurrentUserBaseID();
}

int RowInt(db::TDataSet* ADataSet, const char* AField, int ADefault)
{
    // No rows, no such field and a null value all give the default, so callers need no tests of
    // their own.
    if (IsDataSetEmpty(ADataSet))
        return ADefault;
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsInteger() : ADefault;
}

QString RowKazna(db::TDataSet* ADataSet, int AState)
{
    // The mark serves only to turn a given state into 100 in AdmUserCan, so without a state it is
    // not read.
    if (AState == -1 || IsDataSetEmpty(ADataSet))
        return {};
    const db::TField* f = ADataSet->FindField(QStringLiteral("InKazna"));
    return f && !f->IsNull() && f->AsString() == QLatin1String("Y") ? QStringLiteral("Y") : QString();
}

bool Ask(const TRightQuestion& Q, bool AShowMessage, bool AReRaise, const QString& AKazna = {}, bool APreCheck = true)
{
    TRightAsk a;
    a.ShowMessage = AShowMessage;
    a.ReRaise = AReRaise;
    a.Kazna = AKazna;
    // On by default, so questions asked through here pass the database and register test first.
    // That also makes a plain view question end there on a yes.
    a.BaseReestrCheck = APreCheck;
    return AdmUserCan(Q, a);
}

TRightQuestion Question(int ABase, int AReestr, int AMainOper, int AState, int AOper, const QString& ATable = {}, int ASp = -1)
{
    // SpTableName is not among the arguments; a caller asking about a reference table sets it on
    // the result.
    TRightQuestion q;
    q.SpBase_ID = ABase;
    q.SpReestr_ID = AReestr;
    q.AdmSpMainOper_ID = AMainOper;
    q.SpState_ID = AState;
    q.AdmSpOper_ID = AOper;
    q.TableName = ATable;
    q.Sp_ID = ASp;
    return q;
}

// Whether the question is allowed in one of the registers, tried in order (enabled ones only when asked).
template <typename TAsk> bool AnyReestrAllows(const std::vector<int>& AReestrs, bool AOnlyEnabled, TAsk AAsk)
{
    // The enabled test comes first, so a register that is switched off costs no rights question.
    // An empty list gives False.
    for (int r : AReestrs)
        if ((!AOnlyEnabled || IsReestrEnabled(r)) && AAsk(r))
            return true;
    return false;
}

// The special operation of a subordinate record, the mode and the state of a card operation.
void OperCoordinates(db::TDataSet* ADataSet, int AKind, int& AMode, int& AOper, bool ASubRecord, int& AState, QString& AKazna)
{
    // Only mode 3 without a given operation is turned into a special one: 31 for kinds 2 to 4, 32
    // for kinds 5, 6, 8 and 9. For other kinds the mode stays.
    if (AOper == -1 && AMode == 3) {
        const bool sub = ASubRecord
            || (!IsDataSetEmpty(ADataSet) && ADataSet->FindField(QStringLiteral("Parent_ID"))
                && !ADataSet->FieldByName(QStringLiteral("Parent_ID")).IsNull());
        if (sub) {
            if (AKind >= 2 && AKind <= 4)
                AOper = 31;
            else if (AKind == 5 || AKind == 6 || AKind == 8 || AKind == 9)
                AOper = 32;
        }
    }
    // Remembered before it is cleared, since the state below depends on it: mode 3 with operation
    // 31 leaves as mode -1, operation 31 and state -1.
    const int mode = AMode;
    if (AOper != -1)
        AMode = -1;
    // Modes 3, 4 and 6 are asked without a state; the others take it from the row, or leave it
    // open when the row has none.
    AState = (mode == 3 || mode == 4 || mode == 6) ? -1 : RowInt(ADataSet, "SpState_ID", -1);
    AKazna = RowKazna(ADataSet, AState);
}

} // namespace

bool InCombinedOper(int AReestrID);

bool CheckReestrOperRight(db::TDataSet* ADataSet, int AReestrID, int AMode, int AAdmSpOper_ID, bool AShowMessage, bool ASubRecord)
{
    bool allowed = false;
    int reestr = AReestrID;
    int mode = AMode;
    const int firstKind = QueryKindOf(reestr);
    // For these kinds mode 3 is asked as mode 2, so the rule for subordinate records in
    // OperCoordinates does not apply to them.
    if (mode == 3 && (firstKind == 11 || firstKind == 12 || firstKind == 15))
        mode = 2;
    // A combined register may be switched off itself and still be asked, because its members are
    // what is tested.
    if (!IsReestrEnabled(reestr) && !InCombinedOper(reestr))
        return false;
    // Mode 4 needs a row. Without one it becomes mode 3 here already, and the register is then not
    // taken from the dataset below.
    if (mode == 4 && IsDataSetEmpty(ADataSet))
        mode = 3;
    // Mode 3 is left out: it keeps the register it was given, whatever row the cursor stands on.
    if (mode == 1 || mode == 2 || (mode >= 4 && mode <= 7))
        reestr = GetDataSetReestrID(ADataSet, reestr);
    // Looked up again, because the row may have named another register.
    const int kind = QueryKindOf(reestr);
    // A register not bound to databases is asked with 0. Modes 3 and 4 take the user's own
    // database, except with a special operation or kind 13, which go by the row like the other
    // modes.
    int base = 0;
    if (!IsBaseBoundReestr(reestr, kind))
        base = 0;
    else if ((mode == 3 || mode == 4) && AAdmSpOper_ID == -1 && kind != 13)
        base = OwnBase();
    else
        base = GetCDSBaseID(ADataSet, OwnBase());
    // Mode 4 becomes 3 only now: earlier, the register would no longer have been taken from the
    // row.
    if (mode == 4)
        mode = 3;
    int oper = AAdmSpOper_ID, state = -1;
    QString kazna;
    OperCoordinates(ADataSet, kind, mode, oper, ASubRecord, state, kazna);
    try {
        // A configured register is asked itself and a combined one through its members; a register
        // found in neither place is refused.
        if (InReestrConfiguration(reestr)) {
            allowed = Ask(Question(base, reestr, mode, state, oper), false, true);
        } else {
            for (const TCombinedReestr& c : CombinedOperReestrs()) {
                if (c.Reestr != reestr)
                    continue;
                allowed = AnyReestrAllows(c.Members, c.OnlyEnabled, [&](int m) {
                    return Ask(Question(base, m, mode, state, oper), false, true, c.PassKazna ? kazna : QString());
                });
            }
        }
    } catch (const std::exception&) {
    }
    // The questions above are asked silently and raise on failure, so an error ends the search as
    // a refusal and this message comes once, not for each member.
    if (!allowed)
        ShowNoRightsMessage(AShowMessage);
    return allowed;
}

bool InCombinedOper(int AReestrID)
{
    for (const TCombinedReestr& c : CombinedOperReestrs())
        if (c.Reestr == AReestrID)
            return true;
    return false;
}

bool CheckReestrItemOperRight(
    db::TDataSet* ADataSet, const TReestrMenuItem* AItem, int AMode, int AAdmSpOper_ID, bool AShowMessage, bool ASubRecord)
{
    if (!AItem)
        return false;
    const int kind = AItem->SpQueryName_ID;
    int mode = AMode;
    if (mode == 3 && (kind == 11 || kind == 12 || kind == 15))
        mode = 2;
    if (mode == 4 && IsDataSetEmpty(ADataSet))
        mode = 3;
    // The register comes from the item, so the row gives only the database, state and mark. A base
    // of 0 becomes the user's own in AdmUserCan for a database-bound register.
    const int base = (mode == 3 || mode == 4) ? OwnBase() : GetCDSBaseID(ADataSet, 0);
    if (mode == 4)
        mode = 3;
    int oper = AAdmSpOper_ID, state = -1;
    QString kazna;
    OperCoordinates(ADataSet, kind, mode, oper, ASubRecord, state, kazna);
    bool allowed = false;
    try {
        // With several registers one enabled member that allows is enough; an item without
        // registers is refused.
        if (AItem->ReestrIDList.size() == 1) {
            allowed = Ask(Question(base, GetFirstReestrID(AItem), mode, state, oper), false, true);
        } else {
            allowed = AnyReestrAllows(
                AItem->ReestrIDList, true, [&](int r) { return Ask(Question(base, r, mode, state, oper), false, true, kazna); });
        }
    } catch (const std::exception&) {
    }
    if (!allowed)
        ShowNoRightsMessage(AShowMessage);
    return allowed;
}

bool CheckAnyReestrOperRight(db::TDataSet* ARegisters, int AMode)
{
    if (!ARegisters)
        return false;
    if (!ARegisters->Active())
        ARegisters->Open();
    // Controls are detached while the cursor runs and attached again on both ways out. The cursor
    // is not put back: Next runs once more after a yes, so it ends behind the register that
    // allowed.
    ARegisters->DisableControls();
    bool allowed = false;
    try {
        // The field follows the cursor, so this one reference gives the ID of each row in turn.
        const db::TField& id = ARegisters->FieldByName(QStringLiteral("ID"));
        for (ARegisters->First(); !ARegisters->Eof() && !allowed; ARegisters->Next())
            allowed = CheckReestrOperRight(nullptr, id.AsInteger(), AMode, -1, false, false);
    } catch (...) {
        ARegisters->EnableControls();
        throw;
    }
    ARegisters->EnableControls();
    return allowed;
}

int ResolveAddReestr(int AReestrID, int AMode)
{
    if (AMode != 3)
        return AReestrID;
    // The order is the preference: the first member that allows mode 3 is returned. For 80 that
    // means 2 is tried before 1, unlike in CombinedOperReestrs.
    static const std::vector<std::pair<int, std::vector<int>>> rows {
        {80, {2, 1, 6, 3, 7, 4, 10}},
        {81, {2, 1, 6, 3, 7, 4, 10, 9, 8, 5, 12, 14, 78}},
        {71, {1, 21, 61}},
        {88, {8, 38}},
        {85, {16, 17, 18, 11}},
        {82, {20, 15}},
        {115,
            {133, 186, 164, 113, 185, 187, 163, 139, 136, 165, 166, 160, 162, 188, 131, 132, 182, 137, 138, 130, 161, 159, 153,
                122, 180, 183}},
        {145, {140, 141, 142, 156, 120, 121, 146, 144, 147, 149, 151}},
        {170, {168, 143, 169, 179, 178, 189, 135, 167, 157, 148, 128, 152, 175, 134, 125, 129, 114, 173, 174, 158, 184}},
    };
    for (const auto& [reestr, members] : rows) {
        if (reestr != AReestrID)
            continue;
        for (int m : members)
            if (CheckReestrOperRight(nullptr, m, 3, -1, false, false))
                return m;
        // No member allows, so the combined number comes back. The result is therefore no proof of
        // a right.
        return AReestrID;
    }
    return AReestrID;
}

bool CheckStateChangeRight(db::TDataSet* ADataSet, int AReestrID, int ANewState, bool AShowMessage)
{
    const int reestr = GetDataSetReestrID(ADataSet, AReestrID);
    const int kind = QueryKindOf(reestr);
    const int current = RowInt(ADataSet, "SpState_ID", -1);
    // Keeping the state needs no right. This stands before the kind test, so it is True even for a
    // register that test would turn away.
    if (ANewState == current)
        return true;
    if (!((kind >= 2 && kind <= 9) || kind == 14 || kind == 30)) {
        if (AShowMessage)
            ShowWarning(QStringLiteral("Невозможно определить реестр для проверки прав пользователя\r\nОпределите реестр!"));
        return false;
    }
    const int base = GetCDSBaseID(ADataSet, 0);
    // The new state is asked as the special operation and the current one as the state: going from
    // 4 to 1 asks for state 4, operation 1. A negative ANewState asks whether any other state can
    // be reached.
    if (ANewState >= 0)
        return Ask(Question(base, reestr, -1, current, ANewState), AShowMessage, false);
    // the states are a reference book, not a dataset of the data module
    db::TDataSet& states = Services().RefBook(QStringLiteral("SpStateCDS"));
    if (!states.Active())
        states.Open();
    // The IDs are gathered first, so no rights question runs while the cursor is moving through
    // the shared book.
    std::vector<int> ids;
    const db::TField& id = states.FieldByName(QStringLiteral("ID"));
    for (states.First(); !states.Eof(); states.Next())
        ids.push_back(id.AsInteger());
    for (int s : ids)
        if (s != current && Ask(Question(base, reestr, -1, current, s), false, false))
            return true;
    return false;
}

bool CheckDogTypeRight(db::TDataSet* ADataSet, int AReestrID, bool AShowMessage)
{
    // Both main operations 1 and 2 must be allowed. A refusal of the first ends the check, so at
    // most one message is shown.
    const int base = OwnBase();
    const int state = RowInt(ADataSet, "SpState_ID", -1);
    return Ask(Question(base, AReestrID, 1, state, -1), AShowMessage, false)
        && Ask(Question(base, AReestrID, 2, state, -1), AShowMessage, false);
}

bool CheckUserRights(db::TDataSet* ADataSet, int AReestrID, int AMode, const QString& ATableName, int ASp_ID, bool AInit,
    bool& APerRecord, bool AShowMessage, int AUNPReestrID, db::TDataSet* AThemes, const QString& ASpTableName)
{
    TClientServices& svc = Services();
    // APerRecord is left untouched on this way out, so the caller has to give it a starting value.
    if (IsUserGrandAdmin(svc.UserID, true, svc.UserGrandAdmin) || ATableName.isEmpty())
        return true;
    // The first call comes with AInit and may set APerRecord, which the caller keeps and passes
    // back. Later calls ask only if it is set, and never for modes 1 and 7.
    if (!AInit && (AMode == 1 || AMode == 7 || !APerRecord))
        return true;
    const QString upper = ATableName.toUpper();
    const int firstKind = QueryKindOf(AReestrID);
    // For these tables main operation 1 on the register, in any database, is enough. A refusal
    // does not end the check but falls through to the ordinary one.
    if (((AReestrID == 30 || firstKind == 12 || firstKind == 13) && upper == QLatin1String("FILES"))
        || (AReestrID == 181 && upper == QLatin1String("DOCS"))) {
        if (Ask(Question(-1, AReestrID, 1, -1, -1), false, false))
            return true;
    }
    bool allowed = false;
    const int reestr = GetDataSetReestrID(ADataSet, AReestrID);
    const int base = GetCDSBaseID(ADataSet, 0);
    // Modes 3, 4 and 5 on a table of the card are all asked as mode 2.
    int mode = (AMode == 3 || AMode == 4 || AMode == 5) ? 2 : AMode;
    QString table = ATableName;
    // Here the payment register is part of the table name: "UNachPlat" with 12 is asked as
    // "UNachPlat12". The test ignores case but the name keeps its own.
    if (QueryKindOf(reestr) == 4 && upper == QLatin1String("UNACHPLAT") && AUNPReestrID != 0)
        table += QString::number(AUNPReestrID);
    const int state = RowInt(ADataSet, "SpState_ID", -1);
    const QString kazna = RowKazna(ADataSet, state);
    int sp = ASp_ID;
    // The entry counts only in a later per-record call, in a mode other than 1 and 7, and when it
    // is not 0. "Attributes" keeps its entry in every case.
    if (ATableName != QLatin1String("Attributes") && (AInit || !APerRecord || AMode == 1 || AMode == 7 || sp == 0))
        sp = -1;
    try {
        if (sp != -1 && AThemes) {
            if (!AThemes->Active())
                AThemes->Open();
            // A theme found in the book without "Y" in WithAdm is asked as -2. The second lookup
            // tells it from an unknown theme, which keeps its own ID.
            if (!AThemes->IsEmpty() && AThemes->FindField(QStringLiteral("WithAdm"))
                && AThemes->Lookup(QStringLiteral("ID"), Variant(int32_t(sp)), QStringLiteral("WithAdm")).AsString()
                    != QLatin1String("Y")
                && !AThemes->Lookup(QStringLiteral("ID"), Variant(int32_t(sp)), QStringLiteral("ID")).IsEmptyOrNull())
                sp = -2;
        }
        // an entry is asked of the rights bound to its own reference table
        const auto question = [&](int AReestr, int ASp) {
            TRightQuestion q = Question(base, AReestr, mode, state, -1, table, ASp);
            // -1 and -2 are not entries, so the reference table is named only from 0 up.
            if (ASp >= 0)
                q.SpTableName = ASpTableName;
            return q;
        };
        if (InReestrConfiguration(reestr)) {
            allowed = Ask(question(reestr, sp), false, true, kazna);
        } else if (!AInit) {
            // Without a row in the configuration only the first call can go on, through the
            // combined registers; a later one ends here with its own message.
            allowed = false;
            if (AShowMessage)
                ShowNoRightsMessage(true, QStringLiteral("Не определен реестр!"));
            return false;
        } else {
            for (const TCombinedTableReestr& c : CombinedTableReestrs()) {
                if (c.Reestr != reestr)
                    continue;
                const QString k = c.PassKazna ? kazna : QString();
                // Stops at the first member that refuses. The members are asked silently, so the
                // user sees only the message at the end.
                allowed = std::all_of(c.All.begin(), c.All.end(), [&](int m) { return Ask(question(m, sp), false, true, k); });
                if (allowed && !c.AnyOf.empty())
                    allowed = std::any_of(
                        c.AnyOf.begin(), c.AnyOf.end(), [&](int m) { return Ask(question(m, sp), false, true, k); });
            }
        }
        if (allowed && AInit) {
            // Only with AdmSQL is APerRecord worked out; otherwise it keeps the value the caller
            // passed in. The three table names below are compared with case.
            if (RightsSettings().AdmSQL) {
                APerRecord = ATableName == QLatin1String("Docs") || ATableName == QLatin1String("SpReports")
                    || ATableName == QLatin1String("qlMain");
                // the user's right on the table given for entries of its reference table
                if (!APerRecord && !ASpTableName.isEmpty() && InReestrConfiguration(reestr)) {
                    TRightQuestion q = Question(base, reestr, mode, state, -1, table, -1);
                    q.SpTableName = ASpTableName;
                    APerRecord = Ask(q, false, false, kazna);
                }
                if (!APerRecord && AThemes && !AThemes->IsEmpty() && AThemes->FindField(QStringLiteral("WithAdm"))) {
                    APerRecord = AThemes->FieldByName(QStringLiteral("WithAdm")).AsString() == QLatin1String("Y");
                    // The current row is tried first, and only without "Y" is the whole book
                    // searched. The filter is off for that search, so a theme hidden by it counts
                    // too.
                    if (!APerRecord) {
                        const bool filtered = AThemes->Filtered();
                        AThemes->SetFiltered(false);
                        APerRecord
                            = !AThemes->Lookup(QStringLiteral("WithAdm"), Variant(QStringLiteral("Y")), QStringLiteral("WithAdm"))
                                   .IsEmptyOrNull();
                        AThemes->SetFiltered(filtered);
                    }
                }
            }
        }
    } catch (const std::exception&) {
    }
    if (!allowed)
        ShowNoRightsMessage(AShowMessage);
    return allowed;
}

bool CheckCardTableEditRight(db::TDataSet* ADataSet, int AReestrID, const QString& ATableName, int ARecordID)
{
    bool perRecord = false;
    // Asked as a first call, so CheckUserRights keeps the record ID for "Attributes" only; for
    // other tables the question is about the table as a whole.
    return CheckUserRights(ADataSet, AReestrID, 2, ATableName, ARecordID == 0 ? -1 : ARecordID, true, perRecord, false);
}

namespace {

db::TDataSet& ViewCache(const char* AName)
{
    db::TDataSet& ds = Services().DataSets().DataSet(QString::fromLatin1(AName));
    if (!ds.Active())
        ds.Open();
    return ds;
}

bool CachedView(const char* ACache, int AID, int& ALevel, QString& ACondition)
{
    db::TDataSet& c = ViewCache(ACache);
    // On a miss both outputs stay as they were, so callers can rely on the values they set before.
    if (!c.Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
        return false;
    ALevel = c.FieldByName(QStringLiteral("UserCan")).AsInteger();
    ACondition = c.FieldByName(QStringLiteral("AdmFilterSQL")).AsString();
    return true;
}

void CacheView(const char* ACache, int AID, int ALevel, const QString& ACondition)
{
    db::TDataSet& c = ViewCache(ACache);
    // Appends without looking for an older row, so it belongs only after CachedView has found
    // nothing for this ID.
    c.Append();
    c.FieldByName(QStringLiteral("ID")).SetAsInteger(AID);
    c.FieldByName(QStringLiteral("UserCan")).SetAsInteger(ALevel);
    c.FieldByName(QStringLiteral("AdmFilterSQL")).SetAsString(ACondition);
    c.Post();
}

// Levels of the parts of one answer: 2 when every part is 2, 0 when every part is 0, else 1.
class TLevels {
public:
    void Add(int ALevel)
    {
        // Both flags start True and can only fall: 2 and 2 give 2, 0 and 0 give 0, 2 and 0 give 1.
        // A part of 1 clears both and keeps the whole at 1.
        FAll2 = FAll2 && ALevel == 2;
        FAll0 = FAll0 && ALevel == 0;
        FAny = true;
    }
    // With no parts added the level is 0, so a question put to nobody never reads as full view.
    int Level() const { return !FAny || FAll0 ? 0 : FAll2 ? 2 : 1; }

private:
    bool FAll2 = true, FAll0 = true, FAny = false;
};

std::vector<int> ViewMembers(int AReestrID)
{
    static const std::vector<int> objects {61, 1, 21, 2, 6, 3, 4, 7, 10, 28, 23};
    static const std::vector<int> moreObjects {8, 78, 38, 9, 5, 12, 14, 24, 37, 33, 34, 48};
    static const std::vector<int> land {20, 15};
    static const std::vector<int> arenda {183, 186, 133, 163, 139, 136, 164, 113, 185, 187, 180, 166, 122, 153, 160, 161, 159,
        162, 188, 131, 132, 182, 137, 138, 130, 165};
    static const std::vector<int> larenda {
        168, 114, 173, 174, 169, 184, 179, 178, 189, 135, 175, 143, 167, 157, 158, 134, 125, 129, 148, 128, 152};
    // The first list is taken by value, so the static lists stay as they are.
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    switch (AReestrID) {
    case 29: return {16, 17, 18};
    case 36: return {3, 6, 10, 9, 4, 7};
    case 71: return {1, 21, 61};
    case 35: return {1, 2};
    case 88: return {8, 78, 38, 48};
    case 103: return {20, 23, 28, 3, 6, 10, 7, 9, 4, 1, 2};
    case 104: return {12, 24, 39, 40, 42, 8, 78, 37, 33, 34, 48, 38};
    case 106:
    case 85: return {11, 16, 17, 18, 26, 27};
    case 80: return objects;
    case 81: return join(objects, moreObjects);
    case 83: return join(join(objects, moreObjects), land);
    case 82: return land;
    case 107: return {37, 42, 33, 34, 48};
    case 115: return arenda;
    case 176: return join(arenda, {154});
    case 170: return larenda;
    case 177: return join(larenda, {155});
    case 145: return {140, 141, 142, 156, 120, 121, 147, 149, 151, 146, 144};
    case 90: return {93, 94, 96, 97, 98};
    case 95: return {93, 94};
    case 299: {
        // Register 299 gathers the members of the other combined registers here by calling this
        // function for each. A member found in several lists repeats, but its later answers come
        // from the view cache.
        std::vector<int> all;
        for (int r : {29, 36, 71, 35, 88, 103, 104, 106, 80, 81, 85, 82, 83, 107, 115, 176, 170, 177, 145, 90, 95})
            all = join(all, ViewMembers(r));
        return all;
    }
    // An unknown register has no members, which GetReestrViewRights turns into level 0.
    default: return {};
    }
}

int AskView(int ABase, int AReestrID, int AQueryKind)
{
    TRightQuestion q;
    q.SpBase_ID = ABase;
    q.SpReestr_ID = AReestrID;
    q.AdmSpMainOper_ID = 1;
    TRightAsk a;
    a.ShowMessage = false;
    a.ReRaise = true;
    a.BaseReestrCheck = true;
    a.QueryKind = AQueryKind;
    // A single question knows only 2 or 0; level 1 comes up only when TLevels joins differing
    // answers.
    return AdmUserCan(q, a) ? 2 : 0;
}

void ViewOutcome(int ALevel, QString& AFilter, QString& AMark)
{
    // Levels 0 and 1 leave the filter alone. Level 2 drops it, because a full view needs no
    // condition.
    if (ALevel == 0)
        AMark = QStringLiteral("ПРОСМОТР ЗАПРЕЩЕН!!!");
    else if (ALevel == 1)
        AMark = QStringLiteral("ОГРАНИЧЕНИЯ ПРОСМОТРА!!!");
    else {
        AFilter.clear();
        AMark.clear();
    }
}

void AppendOr(QString& AFilter, const QString& ACondition)
{
    if (ACondition.isEmpty())
        return;
    if (!AFilter.isEmpty())
        AFilter += QStringLiteral(" Or ");
    // Each condition gets its own brackets, so an And inside it cannot mix with the Or outside:
    // "(A)" and B give "(A) Or (B)".
    AFilter += QLatin1Char('(') + ACondition + QLatin1Char(')');
}

} // namespace

int GetReestrBaseViewRights(int AReestrID, QString& AFilter, int AQueryKind)
{
    int level = 0;
    QString condition;
    if (!CachedView("AdmReestrMDS", AReestrID, level, condition)) {
        const int kind = AQueryKind == 0 ? QueryKindOf(AReestrID) : AQueryKind;
        QString bases;
        if (!IsReestrEnabled(AReestrID)) {
            level = 0;
        } else if (IsBaseBoundReestr(AReestrID, kind)) {
            db::TDataSet& spBase = RefBookDataSet(QStringLiteral("SpBaseCDS"));
            TLevels levels;
            QStringList allowed;
            const db::TField& id = spBase.FieldByName(QStringLiteral("ID"));
            const db::TField* use = spBase.FindField(QStringLiteral("UseBase"));
            for (spBase.First(); !spBase.Eof(); spBase.Next()) {
                // A database not in use is left out altogether, so it cannot pull the level down
                // to 1. Without the field UseBase all databases are asked.
                if (use && use->AsString() != QLatin1String("Y"))
                    continue;
                const int l = AskView(id.AsInteger(), AReestrID, kind);
                levels.Add(l);
                if (l == 2)
                    allowed << id.AsString();
            }
            level = levels.Level();
            bases = allowed.join(QLatin1Char(','));
        } else {
            // A register not bound to databases takes one question, so its level is 2 or 0 and no
            // list of databases arises.
            level = AskView(0, AReestrID, kind);
        }
        if (level > 0) {
            const QString field = GetSysQuerySpReestrFieldName(kind).trimmed();
            if (!field.isEmpty())
                condition = field + QStringLiteral("=") + QString::number(AReestrID);
            // Level 1 means some database allowed, so the list is never empty. With 1 and 3
            // allowed of 1, 2 and 3, register 41 gives its field "=41 And M.SpBase_ID in (1,3)".
            if (level == 1) {
                if (!condition.isEmpty())
                    condition += QStringLiteral(" And ");
                condition += QStringLiteral("M.SpBase_ID in (") + bases + QLatin1Char(')');
            }
        }
        CacheView("AdmReestrMDS", AReestrID, level, condition);
    }
    // The cache got only this register's condition; the caller's filter grows here, so one cached
    // row serves single and combined views alike.
    AppendOr(AFilter, condition);
    return level;
}

namespace {

// A payment journal: each payment register (all that are not deleted, or the given ones) the user may
// view adds its condition; allowed counts as 2, refused as 0.
int PaymentJournalView(QString& AFilter, const TReestrIDList* AOnly)
{
    TLevels levels;
    auto ask = [&](int AUNPReestr) {
        const bool allowed = CheckUNPReestrRight(nullptr, AUNPReestr, -1, false, QStringLiteral("ppJournal"), 1);
        levels.Add(allowed ? 2 : 0);
        if (allowed)
            AppendOr(AFilter, QStringLiteral("M.SpUNPReestr_ID = %1").arg(AUNPReestr));
    };
    // Given registers are asked only when enabled, and the reference book is not touched at all.
    if (AOnly) {
        for (int r : *AOnly)
            if (IsReestrEnabled(r))
                ask(r);
        return levels.Level();
    }
    db::TDataSet& unp = RefBookDataSet(QStringLiteral("SpUNPReestrCDS"));
    // The book is shared, so its filter, current row and events are remembered here and put back
    // by restore on both ways out.
    const QString filter = unp.Filter();
    const bool filtered = unp.Filtered();
    const db::TField* idField = unp.IsEmpty() ? nullptr : unp.FindField(QStringLiteral("ID"));
    // Null when the book shows no rows; restore then leaves the cursor where it is.
    const Variant at = idField ? idField->Value() : Variant::Null();
    SwitchOffEvents(&unp);
    auto restore = [&] {
        if (unp.Filtered() != filtered || unp.Filter() != filter) {
            unp.SetFilter(filter);
            unp.SetFiltered(filtered);
        }
        if (!at.IsNull())
            unp.Locate(QStringLiteral("ID"), at);
        SwitchOnEvents(&unp);
    };
    try {
        // Unfiltered, so registers hidden by the current filter are counted; only the rows marked
        // as deleted are skipped.
        unp.SetFiltered(false);
        const db::TField* del = unp.FindField(QStringLiteral("IsDel"));
        std::vector<int> ids;
        for (unp.First(); !unp.Eof(); unp.Next())
            if (!del || del->AsString() != QLatin1String("Y"))
                ids.push_back(unp.FieldByName(QStringLiteral("ID")).AsInteger());
        // The IDs are in hand, so the book goes back to its former state before the rights
        // questions run.
        restore();
        for (int id : ids)
            ask(id);
    } catch (...) {
        restore();
        throw;
    }
    return levels.Level();
}

} // namespace

bool GetReestrViewRights(int AReestrID, bool AShowMessage, QString& AFilter, QString& AMark)
{
    AFilter.clear();
    AMark.clear();
    const int kind = QueryKindOf(AReestrID);
    // Kinds 22 to 25 are open to view without a condition or mark, and nothing is cached for them.
    if (kind >= 22 && kind <= 25)
        return true;
    int level = 0;
    bool cached = CachedView("AdmReestrMDS", AReestrID, level, AFilter);
    if (!cached) {
        try {
            if (InReestrConfiguration(AReestrID) && kind != 10) {
                level = GetReestrBaseViewRights(AReestrID, AFilter, 0);
                cached = true; // GetReestrBaseViewRights kept it
            } else if (kind == 10) {
                level = PaymentJournalView(AFilter, nullptr);
            } else {
                TLevels levels;
                // Each member adds its condition to the same filter with Or, and the levels are
                // joined: one refused member among allowed ones gives 1.
                for (int m : ViewMembers(AReestrID))
                    if (IsReestrEnabled(m))
                        levels.Add(GetReestrBaseViewRights(m, AFilter, 0));
                level = levels.Level();
            }
        } catch (const std::exception&) {
        }
    }
    // Runs for cached answers too, since the cache keeps the level and condition but not the mark.
    ViewOutcome(level, AFilter, AMark);
    if (!cached)
        CacheView("AdmReestrMDS", AReestrID, level, AFilter);
    // The outer brackets hold the Or parts together when the filter is joined to other conditions.
    // They are added after caching, so the kept text stays bare and is not bracketed twice.
    if (!AFilter.isEmpty())
        AFilter = QLatin1Char('(') + AFilter + QLatin1Char(')');
    if (level == 0)
        ShowNoRightsMessage(AShowMessage);
    return level > 0;
}

bool GetReestrItemViewRights(const TReestrMenuItem* AItem, bool AShowMessage, QString& AFilter, QString& AMark)
{
    AFilter.clear();
    AMark.clear();
    if (!AItem)
        return false;
    if (AItem->SpTableName_ID >= 18 && AItem->SpTableName_ID <= 21)
        return true;
    int level = 0;
    // An item with ID 0 cannot be told from another such item, so it is asked anew each time and
    // never cached.
    if (AItem->ID == 0 || !CachedView("AdmMenuMDS", AItem->ID, level, AFilter)) {
        if (AItem->SpQueryName_ID == 10) {
            // the journal of all payment registers stands for its own item's registers
            const TReestrMenuItem* item = AItem;
            if (AItem->ReestrIDList == TReestrIDList {240})
                try {
                    // If the item cannot be found, the given item's own list is used.
                    item = GetReestrItemByWorkName(QStringLiteral("sAllppJournal"));
                } catch (const std::exception&) {
                }
            level = PaymentJournalView(AFilter, &item->ReestrIDList);
        } else {
            TLevels levels;
            // The item's kind is passed on, so the registers' own kinds are not looked up. The
            // result is kept under the item's ID, apart from the answers of single registers.
            for (int r : AItem->ReestrIDList)
                if (IsReestrEnabled(r))
                    levels.Add(GetReestrBaseViewRights(r, AFilter, AItem->SpQueryName_ID));
            level = levels.Level();
        }
        ViewOutcome(level, AFilter, AMark);
        if (AItem->ID != 0)
            CacheView("AdmMenuMDS", AItem->ID, level, AFilter);
    }
    // Needed for a cached answer, whose mark is not kept; after a fresh one it changes nothing.
    ViewOutcome(level, AFilter, AMark);
    if (!AFilter.isEmpty())
        AFilter = QLatin1Char('(') + AFilter + QLatin1Char(')');
    if (level == 0)
        ShowNoRightsMessage(AShowMessage);
    return level > 0;
}

} // namespace ormel::client::services

namespace ormel::client::services {

bool CheckObjectOperRight(int AObjectID, int AMode, int AAdmSpOper_ID, bool AShowMessage, bool ASubRecord)
{
    // The object's row is loaded so that the check can read its register, database and state; it
    // is freed on both ways out.
    std::unique_ptr<TOrmelClientDataSet> row = CreateObjectRowDataSet(AObjectID, nullptr, 0);
    bool allowed = false;
    try {
        allowed
            = CheckReestrOperRight(row.get(), GetDataSetReestrID(row.get(), 0), AMode, AAdmSpOper_ID, AShowMessage, ASubRecord);
    } catch (...) {
        FreeCDS(row);
        throw;
    }
    FreeCDS(row);
    return allowed;
}

int GetDefaultObjectState(int AReestrID)
{
    db::TDataSet& reestrs = RefBookDataSet(QStringLiteral("SpReestrCDS"));
    if (!reestrs.Locate(QStringLiteral("ID"), Variant(int32_t(AReestrID))))
        return 1;
    // A register below another one gets state 1 without any question of rights, as does one not
    // found in the book.
    if (const db::TField* parent = reestrs.FindField(QStringLiteral("Parent_ID")); parent && !parent->IsNull())
        return 1;
    auto on = [](const char* AName) {
        return ReadConstValue(QString::fromLatin1(AName), QStringLiteral("Y"), true).trimmed() == QLatin1String("Y");
    };
    const int base = OwnBase();
    // The order is the preference: with 1 refused and 4 allowed the result is 4. States 0, 5 and
    // 21 are tried only while their constants are "Y", which is also the default.
    for (int state : {1, 4, 0, 5, 2, 21, 3}) {
        if ((state == 0 && !on("UseState0ForObj")) || (state == 5 && !on("UseState5ForObj"))
            || (state == 21 && !on("UseState21ForObj")))
            continue;
        if (Ask(Question(base, AReestrID, 2, state, -1, QStringLiteral("Main")), false, false))
            return state;
    }
    // Returned also when every state was refused, so the result does not show that the user may
    // use it.
    return 1;
}

bool CheckAdmOperRight(int AOperation, bool AShowMessage, int ARecordID)
{
    if (AOperation == 100 && Services().UserGrandAdmin)
        return true;
    // Operation 100 is asked of register 254, every other one of 253. The record goes in as Sp_ID,
    // where -1 leaves it open.
    TRightQuestion q = Question(-1, AOperation == 100 ? 254 : 253, -1, -1, AOperation, {}, ARecordID);
    const bool allowed = Ask(q, false, true);
    if (!allowed)
        ShowNoRightsMessage(AShowMessage);
    return allowed;
}

bool CheckSprEditRight(const QString& ASpTableName, bool AShowMessage)
{
    TRightQuestion q = Question(-1, 251, -1, -1, -1);
    q.SpTableName = ASpTableName;
    // Asked silently with re-raise: a failed check reaches the caller as an exception, and the
    // message below is only for a real refusal.
    const bool allowed = Ask(q, false, true);
    if (!allowed)
        ShowNoRightsMessage(AShowMessage);
    return allowed;
}

namespace {

bool AskOpenList(int AReestrID, int AQueryKind)
{
    TRightAsk a;
    a.ShowMessage = false;
    a.ReRaise = true;
    a.BaseReestrCheck = true;
    a.QueryKind = AQueryKind;
    // Operation 51 is the right to open the register's list, asked for any database and without a
    // main operation or state.
    return AdmUserCan(Question(-1, AReestrID, -1, -1, 51), a);
}

// A theme asked theme by theme only when its row says so ("WithAdm" "Y"); any other known theme is
// asked as -2.
int ThemeToAsk(db::TDataSet* AThemes, int ATheme)
{
    // -1 already means no single theme. Without the book the theme is asked under its own ID.
    if (ATheme == -1 || !AThemes)
        return ATheme;
    if (!AThemes->Active())
        AThemes->Open();
    if (AThemes->IsEmpty() || !AThemes->FindField(QStringLiteral("WithAdm")))
        return ATheme;
    const Variant id = AThemes->Lookup(QStringLiteral("ID"), Variant(int32_t(ATheme)), QStringLiteral("ID"));
    if (id.IsEmptyOrNull())
        return ATheme;
    const Variant withAdm = AThemes->Lookup(QStringLiteral("ID"), Variant(int32_t(ATheme)), QStringLiteral("WithAdm"));
    // An empty WithAdm counts like "N": theme 7 is asked as 7 with "Y" and as -2 otherwise.
    return withAdm.IsEmptyOrNull() || withAdm.AsString() != QLatin1String("Y") ? -2 : ATheme;
}

db::TDataSet* ThemeBook(const char* AName)
{
    try {
        return &RefBookDataSet(QString::fromLatin1(AName));
    } catch (const std::exception&) {
        // Null makes ThemeToAsk return the theme unchanged, so a book that cannot be had does not
        // stop the check.
        return nullptr;
    }
}

bool AskZeroKind(const TRightQuestion& Q)
{
    TRightAsk a;
    a.ShowMessage = false;
    a.ReRaise = true;
    a.BaseReestrCheck = true;
    // 0 leaves it to AdmUserCan to look up the kind from the register.
    a.QueryKind = 0;
    return AdmUserCan(Q, a);
}

bool Refused(bool AShowMessage)
{
    // Always gives False, so that "allowed || Refused(...)" shows the message on a refusal only
    // and still returns the refusal.
    ShowNoRightsMessage(AShowMessage);
    return false;
}

} // namespace

bool IsReestrListAllowed(int AReestrID, int AQueryKind)
{
    // A register that is switched off is no obstacle and gives True, just like one whose list may
    // be opened.
    if (!IsReestrEnabled(AReestrID) || AskOpenList(AReestrID, AQueryKind))
        return true;
    TRightAsk a;
    a.ShowMessage = false;
    a.BaseReestrCheck = true;
    a.QueryKind = AQueryKind;
    // A register the user may not even view does not stand in the way either. False is left for
    // one that may be viewed but whose list may not be opened.
    return !AdmUserCan(Question(-1, AReestrID, 1, -1, -1), a);
}

bool CheckReestrItemRight(const TReestrMenuItem* AItem, bool AShowMessage)
{
    if (!AItem || (AItem->SpTableName_ID >= 18 && AItem->SpTableName_ID <= 20))
        return true;
    bool allowed = false;
    if (AItem->ReestrIDList.size() == 1) {
        allowed = AskOpenList(GetFirstReestrID(AItem), AItem->SpQueryName_ID);
    } else {
        // With several registers none may object. The test for an empty list is needed, because
        // all_of is True on one and would open an item without registers.
        allowed = !AItem->ReestrIDList.empty() && std::all_of(AItem->ReestrIDList.begin(), AItem->ReestrIDList.end(), [&](int r) {
            return IsReestrListAllowed(r, AItem->SpQueryName_ID);
        });
    }
    return allowed || Refused(AShowMessage);
}

bool CheckUNPReestrRight(
    db::TDataSet* ADataSet, int AUNPReestrID, int AAdmSpOper_ID, bool AFromDataSet, const QString& ATableName, int AMainOper)
{
    int reestr = AUNPReestrID;
    // The row's payment register goes before the one given, but only when the caller asks for it
    // and the row has the field.
    if (AFromDataSet && !IsDataSetEmpty(ADataSet) && ADataSet->FindField(QStringLiteral("SpUNPReestr_ID")))
        reestr = ADataSet->FieldByName(QStringLiteral("SpUNPReestr_ID")).AsInteger();
    // 240 stands for all payment registers and is asked as an open register; any other number
    // first passes through GetUNPReestrForArDogType.
    reestr = reestr == 240 ? -1 : GetUNPReestrForArDogType(reestr);
    TRightQuestion q = Question(-1, reestr, AMainOper, -1, AAdmSpOper_ID, ATableName);
    TRightAsk a;
    a.ShowMessage = false;
    a.ReRaise = true;
    a.BaseReestrCheck = true;
    a.QueryKind = 0;
    // AFromDataSet also switches the message: PaymentJournalView passes False and can ask register
    // after register in silence.
    return AdmUserCan(q, a) || Refused(AFromDataSet);
}

bool CheckKrReestrRight(
    db::TDataSet* ADataSet, int AKrReestrID, int AAdmSpOper_ID, bool AFromDataSet, const QString& ATableName, int AMainOper)
{
    int reestr = AKrReestrID;
    // A null in the row keeps the register given by the caller. As in CheckUNPReestrRight,
    // AFromDataSet also decides about the message.
    if (AFromDataSet && !IsDataSetEmpty(ADataSet))
        if (const db::TField* f = ADataSet->FindField(QStringLiteral("krSpReestr_ID")); f && !f->IsNull())
            reestr = f->AsInteger();
    return AskZeroKind(Question(-1, reestr, AMainOper, -1, AAdmSpOper_ID, ATableName)) || Refused(AFromDataSet);
}

bool CheckReportRight(int AReestrID, db::TDataSet* ADataSet, int AThemeID, int AAdmSpOper_ID, bool AUseTheme, bool AShowMessage)
{
    TClientServices& svc = Services();
    if (IsUserGrandAdmin(svc.UserID, true, svc.UserGrandAdmin))
        return true;
    // 0 means a report outside any register and is asked as 250.
    int reestr = AReestrID == 0 ? 250 : GetDataSetReestrID(ADataSet, AReestrID);
    int theme = AUseTheme ? AThemeID : -1;
    // Payment registers, and those from 191 to 198 not bound to a database, share the rights of
    // 250. For them the database stays open below.
    if (reestr != 250
        && (IsReestrInItem(reestr, QStringLiteral("sAllppJournal"))
            || (reestr >= 191 && reestr <= 198 && !IsBaseBoundReestr(reestr, 0))))
        reestr = 250;
    const int base = reestr != 250 && IsBaseBoundReestr(reestr, 0) ? GetCDSBaseID(ADataSet, 0) : -1;
    if (theme != -1)
        theme = ThemeToAsk(ThemeBook("SpReportThemeCDS"), theme);
    // Reports are main operation 6. Register 0 with theme 7 not marked "Y" ends as base -1,
    // register 250, operation 6, entry -2.
    return AskZeroKind(Question(base, reestr, 6, -1, AAdmSpOper_ID, {}, theme)) || Refused(AShowMessage);
}

bool CheckQueryLibRight(int AThemeID, int AAdmSpOper_ID, bool AUseTheme, bool AShowMessage)
{
    TClientServices& svc = Services();
    if (IsUserGrandAdmin(svc.UserID, true, svc.UserGrandAdmin))
        return true;
    int theme = AUseTheme ? AThemeID : -1;
    bool allowed = false;
    try {
        // A failure while reading the themes leaves the theme as given, and the question is still
        // asked.
        if (theme != -1)
            theme = ThemeToAsk(ThemeBook("qlSpThemeCDS"), theme);
    } catch (const std::exception&) {
    }
    try {
        // A failure here is a refusal, so unlike CheckReportRight this check does not pass the
        // exception on.
        allowed = AskZeroKind(Question(-1, 252, -1, -1, AAdmSpOper_ID, {}, theme));
    } catch (const std::exception&) {
        allowed = false;
    }
    return allowed || Refused(AShowMessage);
}

TRightsSettings& RightsSettings()
{
    return Services().State<TRightsSettings>();
}

} // namespace ormel::client::services
