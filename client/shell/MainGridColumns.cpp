/*
 * Keeps the main register views' columns in step with the constants of the run and the registers
 * of the open item, and remembers when a column change calls for a reload. Table rows tie a view
 * and its fields to a flag, a test or a caption; the functions match them by the view's object
 * name, find the field's column, skip it if absent, and set its availability, label or mask. The
 * change records are shared state keyed by view name: InitTableChangedRecs must fill them first,
 * OnColumnPosChanged marks them, and AskRefreshAfterColumnChange clears the mark and asks.
 */
#include "client/shell/MainGridColumns.h"

#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/Field.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <algorithm>
#include <iterator>
#include <vector>

namespace ormel::client {

namespace {

// The one list behind the record functions, built on first use and kept for the run. Access takes
// no lock, so callers must stay on one thread.
std::vector<TTableChangedRec>& Recs()
{
    static std::vector<TTableChangedRec> recs;
    return recs;
}

// A linear search with an exact, case-sensitive match. The pointer goes into the vector, so it
// must not be kept across InitTableChangedRecs, which clears it. With duplicate names the first
// record answers.
TTableChangedRec* Rec(const QString& AViewName)
{
    for (TTableChangedRec& r : Recs())
        if (r.TableName == AViewName)
            return &r;
    return nullptr;
}

struct TConstColumn {
    const char* View;
    const char* Field;
    const char* Flag;
    bool WhenOff; // available while the flag is off
};
constexpr TConstColumn kConstColumns[] = {
    {"cxAppartLandDBGrid", "Litera", "ShowAdrLitera", false},
    {"cxAppartDBGrid", "Litera", "ShowAdrLitera", false},
    {"cxUrFizDBGrid", "Litera", "ShowAdrLitera", false},
    {"cxArendaDbGrid", "Litera", "ShowAdrLitera", false},
    {"cxLandDBGrid", "Litera", "ShowLAdrLitera", false},
    {"cxLArendaDBGrid", "Litera", "ShowLAdrLitera", false},
    {"cxArendaDbGrid", "StrahDat", "IsStrahDatVisible", false},
    {"cxArendaDbGrid", "Nazn", "HideFieldsArFormNaprNazn", true},
    {"cxArendaDbGrid", "NaznK", "HideFieldsArFormNaprNazn", true},
    {"cxArendaDbGrid", "ArForm", "HideFieldsArFormNaprNazn", true},
    {"cxArendaDbGrid", "Napr", "HideFieldsArFormNaprNazn", true},
    {"cxLArendaDBGrid", "FactEndDat", "ShowFactEndDat", false},
};

} // namespace

// Starts the list over, dropping earlier marks and counts. Until a view's name is given here,
// writes for it are lost and reads give false and 0.
void InitTableChangedRecs(const QStringList& AViewNames)
{
    Recs().clear();
    for (const QString& name : AViewNames)
        Recs().push_back({name, false, 0});
}

bool TableChanged(const QString& AViewName)
{
    const TTableChangedRec* r = Rec(AViewName);
    return r && r->Changed;
}

void SetTableChanged(const QString& AViewName, bool AChanged)
{
    if (TTableChangedRec* r = Rec(AViewName))
        r->Changed = AChanged;
}

int TableVisibleColumns(const QString& AViewName)
{
    const TTableChangedRec* r = Rec(AViewName);
    return r ? r->VisibleColumns : 0;
}

void SetTableVisibleColumns(const QString& AViewName, int ACount)
{
    if (TTableChangedRec* r = Rec(AViewName))
        r->VisibleColumns = ACount;
}

// Marks by comparing the current number of shown columns with the recorded one. Recorded 13,
// hiding a column stores 12 without a mark, as the column is now hidden; showing a column outside
// the fixed fields then finds 13 against 12 and marks the view. A mere move leaves the count
// equal, so it sets no new mark.
void OnColumnPosChanged(ui::TOrmelGridDBTableView& AView, int AColumn, bool AWithGridOptimization)
{
    if (!AWithGridOptimization)
        return;
    QHeaderView* header = AView.header();
    const int visible = header->count() - header->hiddenSectionCount();
    const QString name = AView.objectName();
    const QString field = ui::GetColumnFieldName(AView, AColumn);
    // a plain search in the list's text, as the optimised query keeps those fields anyway
    if (AColumn >= 0 && !header->isSectionHidden(AColumn) && !field.isEmpty()
        && !QString::fromLatin1(services::kReestrFixedFields).contains(field))
        SetTableChanged(name, TableChanged(name) || visible != TableVisibleColumns(name));
    // Must follow the comparison above, or the two counts would always agree. It also runs for
    // hidden and fixed columns, so the next change is measured from the present layout.
    SetTableVisibleColumns(name, visible);
}

// Walks the whole table without stopping at a match, since a view may have several rows. With
// HideFieldsArFormNaprNazn on, the WhenOff rows give !on = false, so Nazn, NaznK, ArForm and Napr
// become unavailable in cxArendaDbGrid.
void ApplyConstColumns(ui::TOrmelGridDBTableView& AView)
{
    const services::TSystemConsts& c = services::SystemConsts();
    for (const TConstColumn& col : kConstColumns) {
        if (AView.objectName() != QLatin1String(col.View))
            continue;
        const int i = ui::FindColumnIndexByFieldName(AView, QString::fromLatin1(col.Field));
        if (i < 0)
            continue;
        const bool on = c.Flag(QString::fromLatin1(col.Flag));
        // "may be shown" leaves the column as the layout has it
        ui::SetColumnAvailable(AView, i, col.WhenOff ? !on : on, false);
    }
}

namespace {

// How a rule tests the open item against tree items named by work name ("a|b": either of them).
enum class TItemTest {
    Covers, // the item shares a register with one of them
    WithinNone, // the item does not lie wholly within any of them
    UsesNReestr, // a queue kind of the item numbers its register (no work name)
};

// Fields of a view (comma-separated) the user may show only when the item passes the test and,
// when named, the flag of the constants is on.
struct TReestrColumnRule {
    // View and Fields are matched as plain text: Fields is split at commas without trimming, so a
    // space after a comma would become part of the name. WorkNames may be null for UsesNReestr
    // alone, and a null Flag means no further condition.
    const char* View;
    const char* Fields;
    TItemTest Test;
    const char* WorkNames;
    const char* Flag;
};

constexpr const char* kDoljaFields = "Obj_ID,Dolja,Dolja_Up,Dolja_Down";
// what a lease of exchange or of gift has no use for
constexpr const char* kArendaPaymentFields
    = "ObjCount,NachBegDat,TekArLgotSum,KBK,FirstDayPenja,BegMoment,ForSubAr,ArDatSum,TekArSTextSum,TekArTextSum,"
      "ArLgotSum,ArSum,LDolg,IsDolg,FullBegTextSum,FullSumEndDat,FullSumBegDat,FullBegSum,Dolja_Up,Dolja_Down,Dolja";

// Each row sets its fields outright, so if a field stood in two rows of one view the later row
// would win. That is why RegS and FactEndDat have rows of their own: they need a flag besides the
// test their neighbours use.
constexpr TReestrColumnRule kReestrColumnRules[] = {
    {"cxAppartDBGrid", "ObjCount", TItemTest::Covers, "rGBuild|rGAppart", nullptr},
    {"cxAppartDBGrid", "OwnerName,OwnerDolja,LivingS,IsEmergency,MCName,Floor,Floors", TItemTest::Covers, "sGFond", nullptr},
    {"cxAppartDBGrid",
        "OwnerDatR,OwnerPasport,TotalUsableS,PArendaDogNum,PArendaDogDat,GArendaDogNum,GArendaDogDat,IsUninhabitable",
        TItemTest::Covers, "rGRoom|rGAppart", nullptr},
    {"cxAppartDBGrid", "SposobPeredachi,QuantityFlats", TItemTest::Covers, "rGBuild", nullptr},
    {"cxAppartDBGrid", "QuantityRooms", TItemTest::Covers, "rGAppart", nullptr},
    {"cxAppartDBGrid", "Akcioner,Emitent", TItemTest::Covers, "sAkcii", nullptr},
    // a share in a company has no area, plot, cadastral number or balance holder
    {"cxAppartDBGrid", "S,BalName,FullKNum,Land_ID,L,Land_FullKNum,KaznaLabel,BalID,Build_Year,Location,Build_ID",
        TItemTest::WithinNone, "sAkcii", nullptr},
    {"cxAppartDBGrid", "RegS", TItemTest::WithinNone, "sAkcii", "ShowRegS"},
    {"cxAppartDBGrid", kDoljaFields, TItemTest::Covers, "sDolja", nullptr},
    {"cxLandDBGrid", kDoljaFields, TItemTest::Covers, "sDolja", nullptr},
    {"cxUrFizDBGrid", "Pasport,SNILS", TItemTest::Covers, "rSpFiz|rSpIP", nullptr},
    {"cxUrFizDBGrid", "OGRN", TItemTest::Covers, "rSpUR", nullptr},
    {"cxArendaDbGrid", kArendaPaymentFields, TItemTest::WithinNone, "rMenaForm|rGiftForm", nullptr},
    {"cxArendaDbGrid", "FactEndDat", TItemTest::WithinNone, "rMenaForm|rGiftForm", "ShowFactEndDat"},
    {"cxCMCDBGrid", "NReestr", TItemTest::UsesNReestr, nullptr, nullptr},
};

// A caption of a view's field that follows the item: the first choice whose tree item the item
// covers, else the last (its work name null).
struct TCaptionChoice {
    const char* WorkName;
    const char* Caption; // UTF-8
};
// A rule may fill fewer than three choices; the rest are zeroed. The loop in AdaptReestrColumns
// stops at the first null work name, so the choice with the null name must come last and carry a
// caption.
struct TReestrCaptionRule {
    const char* View;
    const char* Field;
    TCaptionChoice Choices[3];
};

// The order of choices decides when several fit: an item covering both rGAppart and rGBuild gets
// the rGAppart caption for ObjCount.
constexpr TReestrCaptionRule kReestrCaptionRules[] = {
    {"cxAppartDBGrid", "ObjCount",
        {{"rGAppart", "Количество комнат в базе"}, {"rGBuild", "Количество квартир в базе"},
            {nullptr, "Количество квартир/комнат, связанных объектов в базе"}}},
    {"cxNalogDBGrid", "DogNum", {{"sNPForm", "Условный номер"}, {nullptr, "Номер договора\\Условный номер"}}},
    {"cxNalogDBGrid", "DogDat", {{"sNPForm", "Условная дата"}, {nullptr, "Дата договора\\Условная дата"}}},
    {"cxLNalogDBGrid", "DogNum", {{"sNPForm", "Условный номер"}, {nullptr, "Номер договора\\Условный номер"}}},
    {"cxLNalogDBGrid", "DogDat", {{"sNPForm", "Условная дата"}, {nullptr, "Дата договора\\Условная дата"}}},
};

// The views whose register number is captioned in the item's wording of it.
constexpr const char* kNReestrWordingViews[] = {"cxAppartLandDBGrid", "cxAppartDBGrid", "cxLandDBGrid"};

// Whether the item covers (or lies within) one tree item; a tree item the configuration lacks holds no register.
bool ItemCovers(const services::TReestrMenuItem* AItem, const QString& AWorkName)
{
    try {
        return services::IsReestrItemOverlapping(AItem, AWorkName);
    } catch (const std::exception&) {
        return false;
    }
}

// Answers false for a tree item that cannot be looked up, which in Passes speaks for a WithinNone
// rule, whereas a false from ItemCovers speaks against a Covers rule.
bool ItemWithin(const services::TReestrMenuItem* AItem, const QString& AWorkName)
{
    try {
        return services::IsReestrItemWithin(AItem, AWorkName);
    } catch (const std::exception&) {
        return false;
    }
}

// UsesNReestr is settled first because its rule has no work names to split. For "rGBuild|rGAppart"
// one covered name is enough under Covers, while under WithinNone a single containing item fails
// the rule. If no name can be looked up, Covers columns become unavailable and WithinNone columns
// available.
bool Passes(const services::TReestrMenuItem* AItem, const TReestrColumnRule& ARule)
{
    if (ARule.Test == TItemTest::UsesNReestr)
        return services::ReestrItemUsesNReestr(AItem);
    const QStringList names = QString::fromLatin1(ARule.WorkNames).split(QLatin1Char('|'));
    if (ARule.Test == TItemTest::Covers)
        return std::any_of(names.begin(), names.end(), [&](const QString& n) { return ItemCovers(AItem, n); });
    return std::none_of(names.begin(), names.end(), [&](const QString& n) { return ItemWithin(AItem, n); });
}

// Null when the view has no such column, so callers must test the result.
db::TField* ViewField(ui::TOrmelGridDBTableView& AView, const char* AField)
{
    const int i = ui::FindColumnIndexByFieldName(AView, QString::fromLatin1(AField));
    return i >= 0 ? AView.Model().Field(i) : nullptr;
}

} // namespace

// Availability, rule captions and the register number's wording are set one after another from the
// same item. It has to run again when the open item changes, since the results are stored in the
// columns and fields.
void AdaptReestrColumns(ui::TOrmelGridDBTableView& AView, const services::TReestrMenuItem* AItem)
{
    const QString view = AView.objectName();
    const services::TSystemConsts& c = services::SystemConsts();
    for (const TReestrColumnRule& rule : kReestrColumnRules) {
        if (view != QLatin1String(rule.View))
            continue;
        // The flag is read after the test passes and can only narrow the result: RegS needs both
        // an item outside sAkcii and ShowRegS on.
        const bool available = Passes(AItem, rule) && (!rule.Flag || c.Flag(QString::fromLatin1(rule.Flag)));
        for (const QString& field : QString::fromLatin1(rule.Fields).split(QLatin1Char(',')))
            if (const int i = ui::FindColumnIndexByFieldName(AView, field); i >= 0)
                ui::SetColumnAvailable(AView, i, available, false);
    }
    for (const TReestrCaptionRule& rule : kReestrCaptionRules) {
        db::TField* f = view == QLatin1String(rule.View) ? ViewField(AView, rule.Field) : nullptr;
        if (!f)
            continue;
        for (const TCaptionChoice& choice : rule.Choices)
            if (!choice.WorkName || ItemCovers(AItem, QString::fromLatin1(choice.WorkName))) {
                f->SetDisplayLabel(QString::fromUtf8(choice.Caption));
                break;
            }
    }
    if (std::any_of(std::begin(kNReestrWordingViews), std::end(kNReestrWordingViews),
            [&](const char* v) { return view == QLatin1String(v); }))
        if (db::TField* f = ViewField(AView, "NReestr")) {
            // The caption starts as the field's present label, so whatever the call leaves
            // untouched is written back unchanged.
            QString caption = f->DisplayLabel();
            services::GetNReestrCaption(AItem, 7, caption);
            f->SetDisplayLabel(caption);
        }
    // Repaints the header so that labels changed on the fields appear there.
    AView.header()->viewport()->update();
}

void ApplyNoRegColumns(ui::TOrmelGridDBTableView& AView, bool AShowNow)
{
    // Other views must leave here: NoRegColumnShown answers false for them, which would make an
    // IsNoReg column of theirs unavailable.
    if (AView.objectName() != QLatin1String("cxLandDBGrid") && AView.objectName() != QLatin1String("cxAppartDBGrid"))
        return;
    const bool on = NoRegColumnShown(AView);
    if (const int i = ui::FindColumnIndexByFieldName(AView, QStringLiteral("IsNoReg")); i >= 0)
        ui::SetColumnAvailable(AView, i, on, AShowNow);
}

bool NoRegColumnShown(const ui::TOrmelGridDBTableView& AView)
{
    const services::TSystemConsts& c = services::SystemConsts();
    return AView.objectName() == QLatin1String("cxAppartDBGrid") ? c.ShowIsNoReg
        : AView.objectName() == QLatin1String("cxLandDBGrid")    ? c.LShowIsNoReg
                                                                 : false;
}

// The land and land-lease views share one mask and the object and lease views the other; the
// remaining views return before any field is touched.
void ApplyKadastrMasks(ui::TOrmelGridDBTableView& AView)
{
    const services::TSystemConsts& c = services::SystemConsts();
    const QString view = AView.objectName();
    const bool land = view == QLatin1String("cxLandDBGrid") || view == QLatin1String("cxLArendaDBGrid");
    if (!land && view != QLatin1String("cxAppartDBGrid") && view != QLatin1String("cxArendaDbGrid"))
        return;
    if (db::TField* f = ViewField(AView, "Kadastr")) {
        f->SetEditMask(land ? c.LKadastrInputMask : c.KadastrInputMask);
        AView.viewport()->update();
    }
}

namespace {

// The register kind of a view: the registers of a tree item, or one register.
struct TDopFieldView {
    const char* View;
    const char* WorkName;
    int Reestr;
};

constexpr TDopFieldView kDopFieldViews[]
    = {{"cxAppartDBGrid", "sAppartTable", 0}, {"cxUrFizDBGrid", "sUrFiz", 0}, {"cxLandDBGrid", "sLandTable", 0},
        {"cxArendaDbGrid", "sArendaTable", 0}, {"cxLArendaDBGrid", "sLArendaTable", 0}, {"cxAppartLandDBGrid", "sAppartLand", 0},
        {"cxBuildDBGrid", "sBuild", 0}, {"cxNalogDBGrid", nullptr, 154}, {"cxLNalogDBGrid", nullptr, 155}};

// True at the first id that belongs to the view's kind. For cxNalogDBGrid a list giving the ids 12
// and 154 passes on 154, without a look at the tree; an empty list gives false.
bool ListHoldsKindOf(const QString& AList, const TDopFieldView& AView)
{
    std::vector<int> ids;
    try {
        ids = services::ParseReestrIDList(AList);
    } catch (const std::exception&) {
        return false; // a list that does not read holds no register
    }
    for (int id : ids) {
        if (!AView.WorkName) {
            if (id == AView.Reestr)
                return true;
            continue;
        }
        try {
            if (services::IsReestrInItem(id, QString::fromLatin1(AView.WorkName)))
                return true;
        } catch (const std::exception&) {
            // Giving up at once loses nothing, as the other ids would ask for the same tree item.
            return false; // a configuration without the view's tree item
        }
    }
    return false;
}

} // namespace

void InitDopFields(ui::TOrmelGridDBTableView& AView)
{
    const TDopFieldView* view = nullptr;
    for (const TDopFieldView& v : kDopFieldViews)
        if (AView.objectName() == QLatin1String(v.View))
            view = &v;
    if (!view)
        return;
    const QStringList first = services::ReadConstValue(QStringLiteral("AdrDopField1Show")).split(QLatin1Char('|'));
    const QStringList second = services::ReadConstValue(QStringLiteral("AdrDopField2Show")).split(QLatin1Char('|'));
    // Both constants are checked before either column is touched. An empty value splits into one
    // part and "a|b|c" into three, and either leaves both columns as they were.
    if (first.size() != 2 || second.size() != 2)
        return;
    // Part 1, after the bar, is the register list that decides availability.
    const std::pair<const char*, QString> columns[] = {{"DopField1", first[1]}, {"DopField2", second[1]}};
    for (const auto& [field, list] : columns) {
        const int i = ui::FindColumnIndexByFieldName(AView, QString::fromLatin1(field));
        if (i >= 0)
            ui::SetColumnAvailable(AView, i, ListHoldsKindOf(list, *view), false);
    }
}

bool AskRefreshAfterColumnChange(const QString& AViewName, const std::function<int(const QString& AText)>& AAsk)
{
    if (!TableChanged(AViewName))
        return false;
    // Cleared before asking, so the question comes once per change whatever the answer, and also
    // when AAsk is empty and the result is false.
    SetTableChanged(AViewName, false);
    return AAsk && AAsk(QStringLiteral("После изменения настроек полей рекомендуется обновить таблицу! Обновить сейчас?")) == 1;
}

} // namespace ormel::client
