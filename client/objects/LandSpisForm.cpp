/*
 * Opens the register list of land plots, either as a window or page of its own or embedded in a
 * card. The registered entries turn their different argument lists into one call of the
 * eight-argument Init, which fills the common list's opening record and may open the sub-object
 * tree at once. The embedded way starts from an alias: it picks an SQL condition for it, binds the
 * list to the card's record and passes the owner type as a parameter, then goes through the same
 * Init. FInitTree is shared by Init and TreeBtnClick, so that opening the tree at the start cannot
 * close a chooser.
 */
#include "client/objects/LandSpisForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <QPushButton>

namespace ormel::client::objects {

// The entry without a name leads to InitByContract; the three named ones below reach the same
// window class with other argument lists, so a changed signature has to be matched by its openers.
ORMEL_REGISTER_WINDOW(TLandSpisFrm, &TLandSpisFrm::InitByContract);
namespace bywhere {
ORMEL_REGISTER_WINDOW_ENTRY(TLandSpisFrm, "ByWhere", &TLandSpisFrm::InitByWhere);
}
namespace onpage {
ORMEL_REGISTER_WINDOW_ENTRY(TLandSpisFrm, "OnPage", &TLandSpisFrm::InitOnPage);
}
namespace byworkname {
ORMEL_REGISTER_WINDOW_ENTRY(TLandSpisFrm, "ByWorkName", &TLandSpisFrm::InitByWorkName);
}
ORMEL_REGISTER_DETAIL_FORM(TLandSpisFrm);

namespace {

// A failed lookup counts as "no shares". AdjustColumns then treats the list as one without shares,
// and FormAvailable lets the viewing right alone decide.
bool SharesWithin(const services::TReestrMenuItem& AItem, const char* AWorkName)
{
    try {
        return services::IsReestrItemWithin(&AItem, QString::fromLatin1(AWorkName));
    } catch (const std::exception&) {
        return false; // a tree without the item
    }
}

// Only the yes or no is used here; the filter and mark that the rights call fills in are dropped.
bool MayView(int AReestr)
{
    QString filter, mark;
    return services::GetReestrViewRights(AReestr, false, filter, mark);
}

} // namespace

const forms::TReestrListDecl& TLandSpisFrm::Declaration()
{
    // Built once and kept until the program ends, so the reference handed to the base class stays
    // valid for every list. Designated initializers have to follow the order in which the members
    // are declared, so a new entry cannot be put just anywhere.
    static const forms::TReestrListDecl d {
        .FormName = QStringLiteral("LandSpisFrm"),
        .Caption = QStringLiteral("Реестр земельных участков"),
        .FormStorageName = QStringLiteral("Список_ЗУ"),
        .QueryKind = 3,
        .Grid = {.StorageName = QStringLiteral("Реестр земельных участков"),
            .Columns = {{"ID", QStringLiteral("Код")}, {"State", QStringLiteral("Состояние")},
                {"FullKNum", QStringLiteral("Кадастровый номер")}, {"AdrStr", QStringLiteral("Адрес")},
                {"ArName", QStringLiteral("Арендатор/Пользователь")}, {"S", QStringLiteral("Площадь")},
                {"CadastrCost", QStringLiteral("Кадастровая стоимость")}, {"KatZem", QStringLiteral("Категория земель")},
                {"Descript", QStringLiteral("Разрешенное использование")}, {"NReestr", QStringLiteral("Номер в реестре")},
                {"BalZName", QStringLiteral("Землепользователь")}, {"BalZINN", QStringLiteral("ИНН землепользователя")},
                {"HozVed", QStringLiteral("Вид права")}, {"DogNum", QStringLiteral("Номер договора (текущий)")},
                {"DogDat", QStringLiteral("Дата договора (текущий)")}, {"ArDogType", QStringLiteral("Вид договора (текущего)")},
                {"Obj_ID", QStringLiteral("Код объекта доли")}, {"Dolja_Up", QStringLiteral("Доля числитель")},
                {"Dolja_Down", QStringLiteral("Доля знаменатель")}, {"Dolja", QStringLiteral("Доля")},
                {"OtherInfo", QStringLiteral("Дополнительная информация")}, {"Prim", QStringLiteral("Примечание")}}},
        .OfferedFields = {QStringLiteral("HasChild"), QStringLiteral("KaznaLabel"), QStringLiteral("Kadastr"),
            QStringLiteral("PodReestr"), QStringLiteral("PostIndex"), QStringLiteral("CalcArea"), QStringLiteral("Gorod"),
            QStringLiteral("Rai"), QStringLiteral("NP"), QStringLiteral("Street"), QStringLiteral("Dom"),
            QStringLiteral("Litera"), QStringLiteral("Korpus"), QStringLiteral("AdrOther"), QStringLiteral("MunObr"),
            QStringLiteral("DReestr"), QStringLiteral("NKar"), QStringLiteral("BalZID"), QStringLiteral("BalZBegDat"),
            QStringLiteral("BalID"), QStringLiteral("BalName"), QStringLiteral("BalINN"), QStringLiteral("BalBegDat"),
            QStringLiteral("InvNum"), QStringLiteral("ArID"), QStringLiteral("Arenda_ID"), QStringLiteral("Begdat"),
            QStringLiteral("SpCreateReason"), QStringLiteral("EndDat"), QStringLiteral("ArhReason"), QStringLiteral("NArh"),
            QStringLiteral("Zona"), QStringLiteral("ZonaK"), QStringLiteral("IsSMBusiness"), QStringLiteral("Base")},
        .PaintFields = {QStringLiteral("SpState_ID"), QStringLiteral("InKazna"), QStringLiteral("IsNoReg")},
        .FlagFields = {QStringLiteral("IsSMBusiness")},
    };
    return d;
}

TLandSpisFrm::TLandSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
}

// Of the registered entries this is the one that passes a plot to stand on; the others give 0 and
// so never open the tree at the start.
bool TLandSpisFrm::InitByContract(
    int RM, int AInitID, bool AForChoose, bool ASubForm, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS)
{
    return Init(MainCDS, forms::ReestrItemOfArg(RM), false, NewFilterStr, WhereSQL, ASubForm, AForChoose, AInitID);
}

// The filter text comes before the condition here, but after it in InitByContract. Both are
// QString, so swapped arguments would compile without a warning.
bool TLandSpisFrm::InitByWhere(
    int RM, bool AForChoose, QString NewFilterStr, QString WhereSQL, bool ASubForm, db::TDataSet* MainCDS)
{
    return Init(MainCDS, forms::ReestrItemOfArg(RM), false, NewFilterStr, WhereSQL, ASubForm, AForChoose, 0);
}

bool TLandSpisFrm::InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int, db::TDataSet* MainCDS)
{
    // Makes the form a plain child widget of the page instead of a dialog window. Qt hides a
    // widget whose window flags change, so this is done before the list is opened.
    setWindowFlags(Qt::Widget);
    return Init(MainCDS, forms::ReestrItemOfArg(RM), false, NewFilterStr, WhereSQL, true, false, 0);
}

bool TLandSpisFrm::InitByWorkName(QString WorkName, QString Caption, QString WhereSQL, db::TDataSet* MainCDS)
{
    if (!Init(MainCDS, services::GetReestrItemByWorkName(WorkName), false, QString(), WhereSQL, false, false, 0))
        return false;
    // An empty caption keeps the title the list already has, and a list that failed to open is not
    // renamed.
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    return true;
}

bool TLandSpisFrm::Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, bool, const QString& NewFilterStr,
    const QString& WhereSQL, bool ASubForm, bool AForChoose, int AInitID)
{
    forms::TReestrListInit init;
    init.CDS = MainCDS;
    init.Item = RM;
    init.InitID = AInitID;
    init.ForChoose = AForChoose;
    init.SubForm = ASubForm;
    init.WhereSQL = WhereSQL;
    init.NewFilterStr = NewFilterStr;
    // Standing on a plot through its main plot is for the free list only: plot 57 with no
    // condition and no embedding gives True, while the same plot with a WhereSQL or as a sub-form
    // gives False.
    init.InitByMainID = AInitID != 0 && WhereSQL.isEmpty() && !ASubForm;
    if (!InitList(init))
        return false;
    // a sub-plot shown through its main plot: its tree at once
    if (init.InitByMainID && MainID != InitID) {
        // Keeps TreeBtnClick from calling accept() while the list is still being opened, even if a
        // choice is marked as made. With InitID 57 and MainID 40 the tree is opened; with both 57
        // it is not.
        FInitTree = true;
        try {
            TreeBtnClick();
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
        // Reached after a failure too, since the error is shown and not passed on; a flag left set
        // would stop later tree choices from closing the chooser. The list itself stays open and
        // Init still returns True.
        FInitTree = false;
    }
    return true;
}

// The area is shown with at most one decimal, the cadastral value with two. Both fields are looked
// up with FindField, so a query without them is no error.
void TLandSpisFrm::AdjustColumns()
{
    // the share columns only where every register of the item holds shares
    AdjustSharedColumns(SharesWithin(ReestrMenuItem, "sDolja"));
    if (db::TField* f = CDS->FindField(QStringLiteral("S")))
        f->SetDisplayFormat(QStringLiteral(",0.#;-,0.#;"));
    if (db::TField* f = CDS->FindField(QStringLiteral("CadastrCost")))
        f->SetDisplayFormat(QStringLiteral(",0.00;-,0.00;"));
}

void TLandSpisFrm::TreeBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // The tree gets the current row and a plot to start from: with InitID 57 and the cursor on 60
    // these are 60 and 57, without an InitID both are 60.
    const int current = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    services::ShowSubObjTree(CDS, &ReestrMenuItem, current, InitID != 0 ? InitID : current, ForChoose);
    if (ForChoose && services::SprChoice().Choose && !FInitTree)
        accept();
}

// On False AOut is left untouched. The owner type argument does not shape the text: the condition
// names the parameter :OwnerTypeID, which the embedding Init fills.
bool TLandSpisFrm::EmbeddingOf(const QString& AAlias, bool AShowArh, const QString& AOwnerTypeID, TEmbedding& AOut)
{
    Q_UNUSED(AOwnerTypeID);
    // Starts with "And" because it is appended inside an Exists that already has a condition. An
    // open start or end counts as 1900 or 2079, so a row without dates is in force today. Only the
    // land user and owner lists use it.
    const QString period = AShowArh ? QString()
                                    : QStringLiteral(" And dbo.GetTekDate() Between IsNull(Owners.BegDat,'19000101') And "
                                                     "IsNull(Owners.EndDat, '20790101') And m.SpState_ID <>3 ");
    // The subject conditions compare Main_ID, so a right held on one plot lists every plot of the
    // same main plot: a row on a plot with Main_ID 40 brings in all those with 40. In the lease
    // condition the inner M is the contract and hides the list's own M, so BegDat and EndDat there
    // are the contract's; its dates are checked whatever AShowArh says.
    if (AAlias == QLatin1String("LDoljaSpis"))
        AOut = {QStringLiteral("M.Obj_ID=:ParentCDSID"), QStringLiteral("Доли данного участка"), QStringLiteral("rLandDolja")};
    else if (AAlias == QLatin1String("UrFizLandBal"))
        AOut
            = {QStringLiteral("Exists (Select Owners.id from Owners, Land Where Owners.Key_ID=Land.ID And Land.Main_ID=M.Main_ID "
                              "And SpOwnerType_ID in (1,4,342) And SpOwner_ID = :ParentCDSID")
                    + period + QStringLiteral(" )"),
                QStringLiteral("Среди землепользователей присутствует данное лицо"), QStringLiteral("sLand")};
    else if (AAlias == QLatin1String("UrFizLandOwner"))
        // an owner type the book lacks matches nothing (the parameter is null)
        AOut
            = {QStringLiteral("Exists (Select Owners.id from Owners, Land Where Owners.Key_ID=Land.ID And Land.Main_ID=M.Main_ID "
                              "And SpOwnerType_ID in (:OwnerTypeID,341) And SpOwner_ID = :ParentCDSID")
                    + period + QStringLiteral(" )"),
                QStringLiteral("Среди собственников присутствует данное лицо"), QStringLiteral("sLand")};
    else if (AAlias == QLatin1String("UrFizLandAr"))
        AOut = {
            QStringLiteral("Exists(Select AllM.ID From Land AllM Where AllM.Main_ID=M.Main_ID And AllM.ID in (Select "
                           "ArObj.Obj_ID From LArenda M, ArObj Where M.ID=ArObj.Key_ID And Exists (Select ArSubj.id from ArSubj "
                           "Where SpSubjType_ID in (1,10) And dbo.GetTekDate() Between IsNull(M.BegDat,'19000101') And "
                           "IsNull(M.EndDat, '20790101') And ArSubj.Key_ID=M.ID And Subj_ID = :ParentCDSID )  ))"),
            QStringLiteral("Среди субъектов договора присутствует данное лицо"), QStringLiteral("sLand")};
    else
        return false;
    return true;
}

// A card whose own register already lies within the shares gets no list of shares; other cards
// need the right to view register 15. The land user and lease lists need register 20. For any
// other alias the answer is True, and an unknown one is refused later by Init.
bool TLandSpisFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias == QLatin1String("LDoljaSpis")) {
        const services::TReestrMenuItem* item = nullptr;
        services::TReestrMenuItem own;
        services::GetReestrItemByReestrID(ACard.OrmelProperties().Reestr(), QString(), own);
        item = &own;
        return !SharesWithin(*item, "sDolja") && MayView(15);
    }
    if (AAlias == QLatin1String("UrFizLandBal") || AAlias == QLatin1String("UrFizLandAr"))
        return MayView(20);
    return true;
}

bool TLandSpisFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    // The common check goes first, and the list's own lookups run only when it agrees.
    return TReestrListForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

void TLandSpisFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    TEmbedding e;
    const bool showArh
        = services::ReadConstValue(QStringLiteral("ShowArhObjInSubTab"), QStringLiteral("Y"), true) == QLatin1String("Y");
    // Checked before anything is bound, so an unknown alias raises with DetailAlias and the
    // dataset unchanged.
    if (!EmbeddingOf(AAlias, showArh, QString(), e))
        throw EOrmelError(QStringLiteral("Неподдерживаемый псевдоним формы \"") + AAlias + QStringLiteral("\"!"));
    DetailAlias = AAlias;
    int id = 0;
    // Without a binding the method ends quietly: no list is opened and the form is not embedded.
    if (!forms::BindListToCardRecord(*this, ACard, AAlias, QStringLiteral("LandCDS"), true, ParentCDSID, id))
        return;
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS)) {
        // the owner type travels bound too, never in the text
        if (!c->Params().FindParam(QStringLiteral("OwnerTypeID")))
            c->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("OwnerTypeID"));
        // The parameter must have its value before the list is opened below. When the book has no
        // "Owner" type it is null, which equals nothing in SQL, so "in (null, 341)" still finds
        // the rows of type 341 and no others.
        const Variant owner = services::GetSprIDByField(
            &services::RefBookDataSet(QStringLiteral("SpOwnerTypeCDS")), QStringLiteral("Owner"), QStringLiteral("WorkName"));
        c->Params().ParamByName(QStringLiteral("OwnerTypeID")).SetValue(owner.IsEmptyOrNull() ? Variant::Null() : owner);
    }
    // This goes to the eight-argument Init as a sub-form, not a chooser, with no plot to stand on,
    // so the tree stays closed.
    Init(CDS, services::GetReestrItemByWorkName(e.ItemWorkName), false, e.FilterStr, e.WhereSQL, true, false, 0);
    ParentCDSID = id;
    OrmelCustomFormEmbed(); // embedded, every button says what it does
}

} // namespace ormel::client::objects
