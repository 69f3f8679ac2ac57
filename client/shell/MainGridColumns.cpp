#include "client/shell/MainGridColumns.h"

#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <vector>

namespace ormel::client {

namespace {

std::vector<TTableChangedRec>& Recs()
{
    static std::vector<TTableChangedRec> recs;
    return recs;
}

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
    SetTableVisibleColumns(name, visible);
}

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
    if (first.size() != 2 || second.size() != 2)
        return;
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
    SetTableChanged(AViewName, false);
    return AAsk && AAsk(QStringLiteral("После изменения настроек полей рекомендуется обновить таблицу! Обновить сейчас?")) == 1;
}

} // namespace ormel::client
