/*
 * Chooses how register views draw their cells, from a constant table keyed by the view's object
 * name. Installing looks the name up once and gives a listed view a delegate. When the register
 * painter is first called, the delegate turns the row's field names into the model's column
 * numbers and keeps them until the model is reset or its layout changes. The views sorted by the
 * server are a separate list, matched by the same names.
 */
#include "client/shell/MainGridPainting.h"

#include "client/services/openers/GridHelpers.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelGrid.h"

#include <QPainter>
#include <QStringList>
#include <optional>

namespace ormel::client {

namespace {

using services::TReestrPaintColumns;
using TRole = int TReestrPaintColumns::*;

struct TRoleField {
    TRole Role;
    const char* Field;
};

struct TViewPainting {
    const char* View;
    bool Painter; // the register-list painter runs
    bool Plus; // then the "+" cells are drawn as an icon
    // Slots a row leaves out get a null Role, which ends the loop in MainGridPaintColumns. Named
    // roles must therefore come first without gaps; cxAppartDBGrid already fills all ten.
    TRoleField Roles[10];
};

using C = TReestrPaintColumns;

// The roles each view passes; a role not named is absent.
constexpr TViewPainting kViews[] = {
    {"cxAppartDBGrid", true, true,
        {{&C::BegDat, "BegDat"}, {&C::EndDat, "EndDat"}, {&C::State, "SpState_ID"}, {&C::Kazna, "InKazna"},
            {&C::NoReg, "IsNoReg"}, {&C::Zalog, "InZalog"}, {&C::Category, "SpPodReestr_ID"}, {&C::Emergency, "IsEmergency"},
            {&C::Uninhabitable, "IsUninhabitable"}, {&C::Deleted, "PhysicallyLiquidated"}}},
    {"cxUrFizDBGrid", true, true,
        {{&C::BegDat, "BegDat"}, {&C::EndDat, "EndDat"}, {&C::State, "SpState_ID"}, {&C::Bankrot, "SpBankrotState_ID"},
            {&C::Dolg, "IsDolg"}, {&C::Kazna, "InKazna"}}},
    {"cxLandDBGrid", true, true,
        {{&C::BegDat, "Begdat"}, {&C::EndDat, "EndDat"}, {&C::State, "SpState_ID"}, {&C::Kazna, "InKazna"},
            {&C::NoReg, "IsNoReg"}}},
    {"cxArendaDbGrid", true, true,
        {{&C::BegDat, "DogDat"}, {&C::EndDat, "EndDat"}, {&C::State, "SpState_ID"}, {&C::Dolg, "IsDolg"}, {&C::SubAr, "ForSubAr"},
            {&C::PlanEndDat, "DogPlanEndDat"}, {&C::Closed, "IsClosed"}, {&C::NeedUNachPlat, "NeedUNachPlat"},
            {&C::Locked, "CardIsLocked"}}},
    {"cxLArendaDBGrid", true, true,
        {{&C::BegDat, "DogDat"}, {&C::EndDat, "EndDat"}, {&C::State, "SpState_ID"}, {&C::Dolg, "IsDolg"}, {&C::SubAr, "ForSubAr"},
            {&C::PlanEndDat, "DogPlanEndDat"}, {&C::Closed, "IsClosed"}, {&C::NeedUNachPlat, "NeedUNachPlat"},
            {&C::Locked, "CardIsLocked"}}},
    {"cxZalogDBGrid", true, true,
        {{&C::BegDat, "DogDat"}, {&C::EndDat, "EndDat"}, {&C::State, "SpState_ID"}, {&C::PlanEndDat, "PlanEndDat"}}},
    {"cxLZalogDBGrid", true, true,
        {{&C::BegDat, "DogDat"}, {&C::EndDat, "EndDat"}, {&C::State, "SpState_ID"}, {&C::PlanEndDat, "PlanEndDat"}}},
    {"cxAppartLandDBGrid", true, true,
        {{&C::BegDat, "BegDat"}, {&C::EndDat, "EndDat"}, {&C::State, "SpState_ID"}, {&C::Kazna, "InKazna"},
            {&C::NoReg, "IsNoReg"}}},
    {"cxMZKDBGrid", true, true, {{&C::BegDat, "BegDat"}, {&C::EndDat, "EndDat"}, {&C::State, "zkSpState_ID"}}},
    {"cxCardsDBGrid", true, true, {{&C::State, "SpState_ID"}}},
    {"cxCMCDBGrid", true, false, {{&C::State, "SpState_ID"}}},
    {"cxNalogDBGrid", true, false, {{&C::State, "SpState_ID"}}},
    {"cxLNalogDBGrid", true, false, {{&C::State, "SpState_ID"}}},
    {"cxTransferGNGGrid", false, true, {}},
};

// The whole name is compared with its letter case, so cxArendaDbGrid matches only in that
// spelling. The result points into a constant table and stays valid for the whole run.
const TViewPainting* PaintingOf(const QString& AView)
{
    for (const TViewPainting& v : kViews)
        if (AView == QLatin1String(v.View))
            return &v;
    return nullptr;
}

// The view's painting, the roles' columns found once per model content.
class TMainGridDelegate : public services::TCustomDrawDelegate {
public:
    TMainGridDelegate(
        ui::TOrmelGridDBTableView& AView, const TViewPainting& APainting, std::function<const services::TReestrMenuItem*()> AItem)
        : services::TCustomDrawDelegate(&AView)
        , FView(AView)
        , FPainting(APainting)
        , FItem(std::move(AItem))
    {
        // Column numbers hold only for the model content they were found in, so the next painted
        // cell has to search again.
        auto forget = [this] { FColumns.reset(); };
        connect(&AView.Model(), &QAbstractItemModel::modelReset, this, forget);
        connect(&AView.Model(), &QAbstractItemModel::layoutChanged, this, forget);
        if (FPainting.Painter)
            OnCustomDrawCell = [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
                // An empty optional means not searched yet. FHasColumns keeps a negative answer
                // too, so a model with none of the fields is not searched again for each cell.
                if (!FColumns) {
                    FColumns.emplace();
                    FHasColumns = MainGridPaintColumns(FView, *FColumns);
                }
                if (FHasColumns)
                    services::PaintReestrListCell(FView, AIndex, AOption, FItem ? FItem() : nullptr, *FColumns);
            };
    }
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        // The icon check gets a copy filled with the index's own data, while the base paint still
        // gets the option as it came. Once the icon is drawn the cell is finished.
        if (FPainting.Plus) {
            QStyleOptionViewItem o = AOption;
            initStyleOption(&o, AIndex);
            if (services::DrawPlusCellAsIcon(APainter, o, AIndex))
                return;
        }
        services::TCustomDrawDelegate::paint(APainter, AOption, AIndex);
    }

private:
    ui::TOrmelGridDBTableView& FView;
    const TViewPainting& FPainting;
    std::function<const services::TReestrMenuItem*()> FItem;
    mutable std::optional<TReestrPaintColumns> FColumns;
    mutable bool FHasColumns = false;
};

} // namespace

// One found column is enough for true. If the model of cxZalogDBGrid has only EndDat, in column 4,
// EndDat becomes 4, the other three named roles become -1 and the view is painted. For a view
// without the painter AColumns is left at its defaults.
bool MainGridPaintColumns(ui::TOrmelGridDBTableView& AView, TReestrPaintColumns& AColumns)
{
    AColumns = TReestrPaintColumns();
    const TViewPainting* p = PaintingOf(AView.objectName());
    if (!p || !p->Painter)
        return false;
    const ui::TDataSetModel& model = AView.Model();
    bool any = false;
    for (const TRoleField& r : p->Roles) {
        if (!r.Role)
            break;
        AColumns.*r.Role = model.ColumnOfField(QString::fromLatin1(r.Field));
        any = any || AColumns.*r.Role >= 0;
    }
    // a user-type list is painted only by its state column
    if (AView.objectName() == QLatin1String("cxCardsDBGrid"))
        return AColumns.State >= 0;
    return any;
}

// AItem is called for each painted cell, so the register item may change after the install; an
// empty function gives the painter a null item. A view not in the table keeps the delegate it has.
void InstallMainGridPainting(ui::TOrmelGridDBTableView& AView, std::function<const services::TReestrMenuItem*()> AItem)
{
    const TViewPainting* p = PaintingOf(AView.objectName());
    if (!p)
        return;
    AView.setItemDelegate(new TMainGridDelegate(AView, *p, std::move(AItem)));
}

// Holds all the views of kViews and also cxIskDBGrid and cxBuildDBGrid, which have no painting, so
// a new view has to be entered in each list by itself.
bool SortsOnServer(const QString& AViewName)
{
    static const QStringList views {QStringLiteral("cxAppartDBGrid"), QStringLiteral("cxUrFizDBGrid"),
        QStringLiteral("cxLandDBGrid"), QStringLiteral("cxArendaDbGrid"), QStringLiteral("cxLArendaDBGrid"),
        QStringLiteral("cxIskDBGrid"), QStringLiteral("cxZalogDBGrid"), QStringLiteral("cxLZalogDBGrid"),
        QStringLiteral("cxAppartLandDBGrid"), QStringLiteral("cxBuildDBGrid"), QStringLiteral("cxCMCDBGrid"),
        QStringLiteral("cxCardsDBGrid"), QStringLiteral("cxNalogDBGrid"), QStringLiteral("cxLNalogDBGrid"),
        QStringLiteral("cxMZKDBGrid"), QStringLiteral("cxTransferGNGGrid")};
    return views.contains(AViewName);
}

} // namespace ormel::client
