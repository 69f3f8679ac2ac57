#include "client/objects/AppartSpisForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStringList>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(TAppartSpisFrm, &TAppartSpisFrm::InitByContract);
ORMEL_REGISTER_WINDOW_ENTRY(TAppartSpisFrm, "OnPage", &TAppartSpisFrm::InitOnPage);

namespace {

bool HasRows(db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Whether the item shares a register with the tree item of the work name (an item the tree lacks: no).
bool SharesWith(const services::TReestrMenuItem& AItem, const char* AWorkName)
{
    try {
        return services::IsReestrItemOverlapping(&AItem, QString::fromLatin1(AWorkName));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

const forms::TReestrListDecl& TAppartSpisFrm::Declaration()
{
    static const forms::TReestrListDecl d {
        .FormName = QStringLiteral("AppartSpisFrm"),
        .Caption = QStringLiteral("Список объектов имущества"),
        .FormStorageName = QStringLiteral("Список_объектов_имущества"),
        .QueryKind = 2,
        .Grid = {.StorageName = QStringLiteral("Реестр движимого, недвижимого имущества"),
            .Columns = {{"HasChild", QStringLiteral("+")}, {"ID", QStringLiteral("Код")}, {"State", QStringLiteral("Состояние")},
                {"Name", QStringLiteral("Наименование")}, {"FullKNum", QStringLiteral("Кадастровый номер")},
                {"Reestr", QStringLiteral("Реестр")}, {"AdrStr", QStringLiteral("Адрес")}, {"Room", QStringLiteral("Комната")},
                {"S", QStringLiteral("Площадь")}, {"L", QStringLiteral("Протяженность")},
                {"Build_Year", QStringLiteral("Год постройки")}, {"LivingS", QStringLiteral("Жилая площадь")},
                {"ObjCount", QStringLiteral("Количество квартир/комнат в базе")},
                {"CountActualObj", QStringLiteral("Количество муниципальных объектов в базе")}, {"NReestr", {}}, {"BalName", {}},
                {"InvNum", QStringLiteral("Инвентарный номер")}, {"HozVed", QStringLiteral("Вид права")},
                {"BalCost", QStringLiteral("Балансовая стоимость")}, {"OstCost", QStringLiteral("Остаточная стоимость")},
                {"Location", QStringLiteral("Расположение/литеры")}, {"NaznPrim", QStringLiteral("Назначение (примечание)")},
                {"ArName", QStringLiteral("Арендатор/Пользователь")}, {"DogNum", QStringLiteral("Номер договора (текущий)")},
                {"DogDat", QStringLiteral("Дата договора (текущий)")}, {"ArDogType", QStringLiteral("Вид договора (текущего)")},
                {"Dolja", QStringLiteral("Доля")}, {"OwnerName", QStringLiteral("Собственник")},
                {"OwnerDatR", QStringLiteral("Дата рождения собственника")},
                {"OwnerPasport", QStringLiteral("Паспорт собственника")}, {"OwnerDolja", QStringLiteral("Доля в собственности")},
                {"PArendaDogNum", QStringLiteral("№ договора приватизации")},
                {"PArendaDogDat", QStringLiteral("Дата договора приватизации")},
                {"GArendaDogNum", QStringLiteral("Номер договора социального найма")},
                {"GArendaDogDat", QStringLiteral("Дата договора социального найма")},
                {"MCName", QStringLiteral("Управляющая компания")},
                {"IsUninhabitable", QStringLiteral("Непригодно для проживания")},
                {"OtherInfo", QStringLiteral("Дополнительная информация")}, {"Prim", QStringLiteral("Примечание")}}},
        .OfferedFields = {QStringLiteral("KaznaLabel"), QStringLiteral("FullName"), QStringLiteral("KNumDat"),
            QStringLiteral("Kadastr"), QStringLiteral("PodReestr"), QStringLiteral("PostIndex"), QStringLiteral("CalcArea"),
            QStringLiteral("Gorod"), QStringLiteral("Rai"), QStringLiteral("NP"), QStringLiteral("Street"), QStringLiteral("Dom"),
            QStringLiteral("Litera"), QStringLiteral("Kv"), QStringLiteral("Korpus"), QStringLiteral("AdrOther"),
            QStringLiteral("MunObr"), QStringLiteral("RegS"), QStringLiteral("TotalUsableS"), QStringLiteral("QuantityRooms"),
            QStringLiteral("QuantityFlats"), QStringLiteral("Floor"), QStringLiteral("Floors"), QStringLiteral("ObjQuantity"),
            QStringLiteral("DReestr"), QStringLiteral("NKar"), QStringLiteral("BalID"), QStringLiteral("BalINN"),
            QStringLiteral("BalBegDat"), QStringLiteral("BalCostDat"), QStringLiteral("OstCostDat"), QStringLiteral("Nazn"),
            QStringLiteral("PomType"), QStringLiteral("PomKind"), QStringLiteral("Build_ID"), QStringLiteral("ArID"),
            QStringLiteral("Arenda_ID"), QStringLiteral("BegDat"), QStringLiteral("EndDat"), QStringLiteral("ArhReason"),
            QStringLiteral("NArh"), QStringLiteral("Land_ID"), QStringLiteral("Obj_ID"), QStringLiteral("Dolja_Up"),
            QStringLiteral("Dolja_Down"), QStringLiteral("SposobPeredachi"), QStringLiteral("IsNoReg"), QStringLiteral("IsSKB"),
            QStringLiteral("IsEmergency"), QStringLiteral("Memorial"), QStringLiteral("Base")},
        .PaintFields = {QStringLiteral("SpState_ID"), QStringLiteral("SpReestr_ID"), QStringLiteral("SpPodReestr_ID"),
            QStringLiteral("InKazna"), QStringLiteral("InZalog"), QStringLiteral("PhysicallyLiquidated")},
        .FlagFields
        = {QStringLiteral("IsNoReg"), QStringLiteral("IsSKB"), QStringLiteral("IsUninhabitable"), QStringLiteral("Memorial")},
    };
    return d;
}

TAppartSpisFrm::TAppartSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
}

bool TAppartSpisFrm::InitByContract(
    int RM, int AInitID, bool AForChoose, bool ASubForm, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS)
{
    return Init(MainCDS, forms::ReestrItemOfArg(RM), AInitID, AForChoose, ASubForm, WhereSQL, NewFilterStr, false, nullptr, false,
        nullptr, false, nullptr, false);
}

bool TAppartSpisFrm::InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int, db::TDataSet* MainCDS)
{
    setWindowFlags(Qt::Widget);
    return Init(MainCDS, forms::ReestrItemOfArg(RM), 0, false, true, WhereSQL, NewFilterStr, false, nullptr, false, nullptr,
        false, nullptr, false);
}

bool TAppartSpisFrm::Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, int AInitID, bool AForChoose, bool ASubForm,
    const QString& WhereSQL, const QString& NewFilterStr, bool AForLand, db::TDataSet* ALandCDS, bool AForBuild,
    db::TDataSet* ABuildCDS, bool AForAppart, db::TDataSet* AAppartCDS, bool)
{
    // a sub-list only of a given, non-empty owner
    ForLand = AForLand && HasRows(ALandCDS);
    ForBuild = AForBuild && HasRows(ABuildCDS);
    ForAppart = AForAppart && HasRows(AAppartCDS);
    LandCDS = ForLand ? ALandCDS : nullptr;
    BuildCDS = ForBuild ? ABuildCDS : nullptr;
    AppartCDS = ForAppart ? AAppartCDS : nullptr;
    if (ForLand) {
        AddBtn->setText(QStringLiteral("Добавить на ЗУ"));
        AddAsBtn->setText(QStringLiteral("Убрать с ЗУ"));
    } else if (ForBuild || ForAppart) {
        AddBtn->setText(QStringLiteral("Включить"));
        AddAsBtn->setText(QStringLiteral("Исключить"));
    }
    NewAndAddBtn->setVisible(ForBuild || ForAppart);
    if (ForLand || ForBuild || ForAppart) {
        AddBtn->setToolTip(AddBtn->text());
        AddAsBtn->setToolTip(AddAsBtn->text());
    }
    forms::TReestrListInit init;
    init.CDS = MainCDS;
    init.Item = RM;
    init.InitID = AInitID;
    init.ForChoose = AForChoose;
    init.SubForm = ASubForm;
    init.WhereSQL = WhereSQL;
    init.NewFilterStr = NewFilterStr;
    init.InitByMainID = AInitID != 0 && WhereSQL.isEmpty() && !ASubForm;
    if (!InitList(init))
        return false;
    if (ForLand)
        AddBtn->setEnabled(true);
    ActionAdd->setEnabled(AddBtn->isEnabled());
    AddAsBtn->setEnabled(AddBtn->isEnabled());
    ActionAddAs->setEnabled(AddAsBtn->isEnabled());
    // a sub-object shown through its main object: its tree at once
    if (init.InitByMainID && MainID != InitID) {
        FInitTree = true;
        try {
            TreeBtnClick();
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what())); // the list stays open on the main object
        }
        FInitTree = false;
    }
    return true;
}

void TAppartSpisFrm::AdjustColumns()
{
    AdjustSharedColumns(SharesWith(ReestrMenuItem, "sDolja"));
    // the balance holder's column is captioned as owner type 1 is named
    if (db::TField* f = CDS->FindField(QStringLiteral("BalName")); f && !services::SystemConsts().BalansHolderCaption.isEmpty())
        f->SetDisplayLabel(services::SystemConsts().BalansHolderCaption);
    // the room column only where the item shares a register with the rooms' or premises' items
    const bool rooms = SharesWith(ReestrMenuItem, "rGRoom") || SharesWith(ReestrMenuItem, "rGAppart")
        || SharesWith(ReestrMenuItem, "rNGAppart");
    if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Room")); c >= 0 && !rooms)
        View->header()->setSectionHidden(c, true);
    for (const char* f : {"S"})
        if (db::TField* field = CDS->FindField(QString::fromLatin1(f)))
            field->SetDisplayFormat(QStringLiteral(",0.#;-,0.#;"));
    for (const char* f : {"BalCost", "OstCost"})
        if (db::TField* field = CDS->FindField(QString::fromLatin1(f)))
            field->SetDisplayFormat(QStringLiteral(",0.00;-,0.00;"));
}

void TAppartSpisFrm::OrmelFormAfterInitView()
{
    if (ForBuild || ForAppart) {
        View->GroupByBoxVisible = false;
        View->DataController().SetGroupColumns({});
        return;
    }
    static const QStringList kGrouped = {QStringLiteral("UrFizObjAr"), QStringLiteral("UrFizObjOwner"),
        QStringLiteral("UrFizObjNanimatel"), QStringLiteral("UrFizObjUK"), QStringLiteral("UrFizObjBal")};
    if (GlobalInfo().ClientConfig.AppartSubFormGroup && kGrouped.contains(FDetailAlias))
        if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Reestr")); c >= 0) {
            View->GroupByBoxVisible = true;
            View->DataController().SetGroupColumns({c});
        }
}

void TAppartSpisFrm::UpdateButtonsBySelection()
{
    TReestrListForm::UpdateButtonsBySelection();
    // in a fixed selection only the land, building and main-object sub-lists add (they link)
    if (SubForm && (ForLand || ForBuild || ForAppart) && SelectedRowCount() <= 1) {
        AddBtn->setEnabled(true);
        ActionAdd->setEnabled(true);
        AddAsBtn->setEnabled(true);
        ActionAddAs->setEnabled(true);
    }
}

void TAppartSpisFrm::TreeBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int current = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    services::ShowSubObjTree(CDS, &ReestrMenuItem, current, InitID != 0 ? InitID : current, ForChoose);
    if (ForChoose && services::SprChoice().Choose && !FInitTree)
        accept();
}

} // namespace ormel::client::objects
