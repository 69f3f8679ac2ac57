/*
 * Supplies the building list with its columns, its query kind and its card, and leaves reading and
 * display to the common register list. InitByContract turns the menu argument into a register item
 * and passes it to Init, which narrows the list to one building on request and sorts it by
 * address. OpenCard runs the card on the same dataset, so the list and the card share the current
 * row.
 */
#include "client/refbooks/BuildSpisForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TBuildSpisFrm, &TBuildSpisFrm::InitByContract);

// Static because the constructor passes it to the base class before this object exists. It is
// built once, at the first call, and the reference stays valid afterwards.
const forms::TReestrListDecl& TBuildSpisFrm::Declaration()
{
    static const forms::TReestrListDecl d {
        .FormName = QStringLiteral("BuildSpisFrm"),
        .Caption = QStringLiteral("Справочник адресных объектов/зданий"),
        .FormStorageName = QStringLiteral("Справочник_адресных_объектов_зданий"),
        .QueryKind = 14,
        .Grid = {.StorageName = QStringLiteral("Справочник адресных объектов (зданий)"),
            .Columns = {{"ID", QStringLiteral("Код")}, {"PostIndex", QStringLiteral("Почтовый индекс")},
                {"CalcArea", QStringLiteral("Район/поселение")}, {"Gorod", QStringLiteral("Н.пункт")},
                {"Street", QStringLiteral("Улица")}, {"Rai", QStringLiteral("Район")}, {"Dom", QStringLiteral("Дом")},
                {"Litera", QStringLiteral("Литера")}, {"Kv", QStringLiteral("Квартира")}, {"Korpus", QStringLiteral("Корпус")},
                {"AdrOther", QStringLiteral("Адр. ориентир")}, {"Total_S", QStringLiteral("Площадь общая")},
                {"Build_Year", QStringLiteral("Год постройки")}, {"KatBuild", QStringLiteral("Категория")},
                {"K_Terr", QStringLiteral("Коэф. территориальности")}, {"Base", QStringLiteral("База")}}},
        .PaintFields = {QStringLiteral("AdrType")},
        .CardClass = QStringLiteral("TBuildCardFrm"),
    };
    return d;
}

TBuildSpisFrm::TBuildSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
    // a building has no sub-objects and takes part in no mass operation
    for (QPushButton* b : {TreeBtn, MassOperBtn, NewAndAddBtn})
        b->hide();
    for (QAction* a : {AddObjForMassOperN, AddSelectedObjForMassOperN, AddAllObjForMassOperN})
        a->setVisible(false);
    // a new sorting reads the list again sorted by the server, not only the rows read so far
    View->OnSortingChanged = [this] { services::RefreshGridDataSet(View, Declaration().QueryKind); };
}

// Finds the columns by field name, as their positions depend on the view. The order of the names
// is the sorting priority, and a name without a column is skipped: without Street the list is
// sorted by Gorod and then Dom. It needs the view's columns, so Init calls it after InitList.
void TBuildSpisFrm::SortByAddress()
{
    std::vector<ui::TDataSetProxy::TSortColumn> sort;
    for (const char* name : {"Gorod", "Street", "Dom"})
        for (int c = 0; c < View->Model().columnCount(); ++c)
            if (const db::TField* f = View->Model().Field(c);
                f && f->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                sort.push_back({c, Qt::AscendingOrder});
                break;
            }
    View->DataController().SetSortColumns(std::move(sort));
}

// The entry registered for the window. An argument that yields no register item makes Init return
// false.
bool TBuildSpisFrm::InitByContract(int RM, int AInitID, bool AForChoose, db::TDataSet* MainCDS)
{
    return Init(MainCDS, forms::ReestrItemOfArg(RM), AForChoose, AInitID);
}

bool TBuildSpisFrm::Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, bool AForChoose, int AInitID)
{
    if (!RM)
        return false;
    // the buildings are read by their own system query, whatever kind the register's item names (the
    // register of buildings is also one of the property registers); their table has no register column
    services::TReestrMenuItem item = *RM;
    // The changes go into a local copy, so the menu's own item keeps its kind and filter.
    // init.Item points to that copy, which lives until Init returns.
    item.SpQueryName_ID = Declaration().QueryKind;
    item.FilterSQL.clear();
    forms::TReestrListInit init;
    init.CDS = MainCDS;
    init.Item = &item;
    init.InitID = AInitID;
    init.ForChoose = AForChoose;
    // For building 57 the query gets M.ID=57 and the filter text shown is "Код=57". With 0 the
    // list is not narrowed.
    if (AInitID != 0) {
        init.WhereSQL = QStringLiteral("M.ID=") + QString::number(AInitID);
        init.NewFilterStr = QStringLiteral("Код=") + QString::number(AInitID);
    }
    if (!InitList(init))
        return false;
    // by settlement, street and house unless the sorting is to be cleared at the first opening
    if (IsEmbedded()
        || services::ReadConstValue(QStringLiteral("ClearSortingOnFirstOpen"), QStringLiteral("N"), true) != QStringLiteral("Y"))
        SortByAddress();
    return true;
}

void TBuildSpisFrm::OpenCard(int AMode)
{
    if (!CDS)
        return;
    // Mode 1 works on the current row and needs one; the other modes may start from an empty list.
    if (AMode == 1 && (!CDS->Active() || CDS->IsEmpty()))
        return;
    // The ID under the cursor is kept to be compared once the card is closed; 0 stands for no row.
    const db::TField* id = CDS->Active() ? CDS->FindField(QStringLiteral("ID")) : nullptr;
    const int before = id && !CDS->IsEmpty() ? id->AsInteger() : 0;
    {
        // The inner block destroys the card before the dataset is looked at again.
        const QString cls = Decl().CardClass, entry = QStringLiteral("Init");
        std::unique_ptr<services::IServiceWindow> card = services::CreateServiceWindow(cls, entry);
        if (services::InitServiceWindow(*card, cls, entry, {{"MainCDS", CDS}, {"Mode", AMode}, {"ShowButtons", true}}))
            card->ShowModal();
    }
    // Another current row suggests that one was added or removed, so the count is renewed: going
    // from 57 to a new 80 counts again, while editing 57 does not.
    const int after = id && CDS->Active() && !CDS->IsEmpty() ? id->AsInteger() : 0;
    if (after != before)
        RecordCount();
    // The choice flag is shared by the windows, so it is cleared here even when the card refused
    // to start.
    services::SprChoice().Choose = false;
}

} // namespace ormel::client::refbooks
