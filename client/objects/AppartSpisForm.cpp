/*
 * Lists property objects, as a window, as a chooser or as a page inside another record's card. For
 * a page, Init with a card and an alias takes the SQL condition, caption and register item from
 * EmbeddingOf, binds the list to the card's record and calls the long Init, which the window
 * entries reach directly. The long Init settles whether the list belongs to a land plot, a
 * building or a main object; for such an owner the add and remove buttons link and unlink objects
 * on the server and refresh the counts in the owner's card. The balance holder's page adds
 * register tabs, and choosing one runs the card's Init again.
 */
#include "client/objects/AppartSpisForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelTabControl.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QStringList>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(TAppartSpisFrm, &TAppartSpisFrm::InitByContract);
ORMEL_REGISTER_WINDOW_ENTRY(TAppartSpisFrm, "OnPage", &TAppartSpisFrm::InitOnPage);
ORMEL_REGISTER_DETAIL_FORM(TAppartSpisFrm);

namespace {

// A null, closed or empty data set counts as having no rows. The long Init uses this to refuse an
// owner without a record.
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

// Built once, at the first call, and handed to the base class by reference, so it has to outlive
// every list form. NReestr and BalName carry no caption here; AdjustColumns gives BalName the one
// from the system constants when that is not empty.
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
    connect(NewAndAddBtn, &QPushButton::clicked, this, [this] { NewAndAddBtnClick(); });
    // Filling the tab bar also emits currentChanged. OblBalTabIsInit keeps those signals from
    // loading the list while BuildObjBalTabs is still adding tabs.
    connect(ObjBalTabControl, &ui::TOrmelTabControl::currentChanged, this, [this](int) {
        if (!OblBalTabIsInit && CardForm && FDetailAlias == QLatin1String("UrFizObjBal"))
            try {
                Init(*CardForm, FDetailAlias);
            } catch (const std::exception& e) {
                // The error is shown here because an exception must not leave a slot and run
                // through Qt's event loop.
                services::ShowError(QString::fromUtf8(e.what()));
            }
    });
}

namespace {

// The stored value is the tab's position, not a register's ID. The destructor writes it and
// BuildObjBalTabs reads it, so both use this one key.
const char* const kObjBalSection = "UrFizCardForm/ObjBalTabControlTabIndex";
const QString kAllTab = QStringLiteral("ВСЕ");

// The settings file, when the run has one.
std::unique_ptr<QSettings> OrmelIni()
{
    const QString path = GlobalInfo().Files.OrmelIni;
    // Null stands for a run without a settings file; both callers then go without the stored tab.
    return path.isEmpty() ? nullptr : std::make_unique<QSettings>(path, QSettings::IniFormat);
}

bool MayView(int AReestr)
{
    // Both texts are outputs of the rights call that this yes-or-no question does not need.
    QString filter, mark;
    return services::GetReestrViewRights(AReestr, false, filter, mark);
}

} // namespace

TAppartSpisFrm::~TAppartSpisFrm()
{
    // the balance holder's last tab is the one it opens on next time
    if (FDetailAlias != QLatin1String("UrFizObjBal") || ObjBalTabControl->currentIndex() < 0)
        return;
    // An exception leaving a destructor would end the program, so a failed write only loses the
    // remembered tab.
    try {
        if (auto ini = OrmelIni())
            ini->setValue(QString::fromLatin1(kObjBalSection), ObjBalTabControl->currentIndex());
    } catch (...) {
    }
}

// Stores the alias and, for the balance holder, rebuilds the layout so that the tabs stand beside
// the list. The tabs' visibility depends on the alias, so Init calls this before BuildObjBalTabs.
void TAppartSpisFrm::SetDetailAlias(const QString& AAlias)
{
    FDetailAlias = AAlias;
    const bool bal = AAlias == QLatin1String("UrFizObjBal");
    // The shape also marks that the layout was rebuilt. Without this test a later switch back to
    // the alias would wrap the list in a second row.
    if (bal && ObjBalTabControl->shape() != QTabBar::RoundedWest) {
        // the tabs stand on the left of everything else, in as many columns as the list's height needs
        ObjBalTabControl->setShape(QTabBar::RoundedWest);
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("ObjBalTabRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto* outer = qobject_cast<QBoxLayout*>(ObjContainer->parentWidget()->layout());
        // The position is taken before the widgets are removed; afterwards indexOf would return -1
        // and the row would lose its place.
        const int at = outer ? outer->indexOf(ObjBalTabControl) : -1;
        if (outer) {
            outer->removeWidget(ObjBalTabControl);
            outer->removeWidget(ObjContainer);
        }
        // The tabs keep their own height at the top, while the list gets the stretch and fills the
        // rest of the row.
        h->addWidget(ObjBalTabControl, 0, Qt::AlignTop);
        h->addWidget(ObjContainer, 1);
        if (outer)
            outer->insertWidget(std::max(at, 0), row, 1);
    }
    // An empty tab bar stays hidden, also when the alias is the balance holder's.
    ObjBalTabControl->setVisible(bal && ObjBalTabControl->count() > 0);
}

// Fills the bar with the registers the user may view, in the fixed order of the list below, with
// "ВСЕ" at the end. The guard flag is up during the work and must be down again on each way out,
// or later clicks on a tab would do nothing.
void TAppartSpisFrm::BuildObjBalTabs()
{
    OblBalTabIsInit = true;
    ObjBalTabControl->clear();
    // With the setting off the bar stays empty and hidden; ObjBalTabReestrItem then finds no
    // current tab and returns the item with all its registers.
    if (!GlobalInfo().ClientConfig.ObjBalOnTab) {
        OblBalTabIsInit = false;
        ObjBalTabControl->hide();
        return;
    }
    try {
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
        if (!book.Active())
            book.Open();
        // the book's own row and filter stay as they were
        for (const int r : {1, 2, 6, 3, 4, 10, 7, 8, 78, 5, 9}) {
            // A register gets a tab only if the book has its row, the row is not marked deleted
            // and the user may view it.
            bool found = false;
            const QString name = services::BookRowText(&book, r, "Name", &found);
            if (!found || services::BookRowText(&book, r, "IsDel") == QLatin1String("Y") || !MayView(r))
                continue;
            // The register's ID goes into the tab's data because skipped registers shift the
            // positions: if 2 is left out, the second tab holds register 6.
            ObjBalTabControl->setTabData(ObjBalTabControl->addTab(name), r);
        }
        // Data 0 marks the tab that does not narrow the list.
        ObjBalTabControl->setTabData(ObjBalTabControl->addTab(kAllTab), 0);
        // -1 means nothing stored. With four tabs a stored 2 selects the third; -1 or 7 falls
        // outside and selects position 3, the last tab.
        int index = -1;
        if (auto ini = OrmelIni())
            index = ini->value(QString::fromLatin1(kObjBalSection), -1).toInt();
        // a tab bar always has a current tab: with none stored, "ВСЕ", which lists what no tab would
        ObjBalTabControl->setCurrentIndex(
            index >= 0 && index < ObjBalTabControl->count() ? index : ObjBalTabControl->count() - 1);
    } catch (const std::exception&) {
        // no tabs: the list shows every register
    }
    // Reached after a failure as well, so tabs added before it stay visible.
    ObjBalTabControl->setVisible(FDetailAlias == QLatin1String("UrFizObjBal") && ObjBalTabControl->count() > 0);
    OblBalTabIsInit = false;
}

services::TReestrMenuItem TAppartSpisFrm::ObjBalTabReestrItem() const
{
    const services::TReestrMenuItem* all = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    // Works on a copy: narrowing it to one register must not change the item in the shared
    // register menu.
    services::TReestrMenuItem item = *all;
    const int i = ObjBalTabControl->currentIndex();
    // 0 comes from the "ВСЕ" tab and from a bar without tabs; both leave the item whole.
    const int r = i >= 0 ? ObjBalTabControl->tabData(i).toInt() : 0;
    // a register of the item that the user may view, else all of them
    if (r != 0 && std::find(all->ReestrIDList.begin(), all->ReestrIDList.end(), r) != all->ReestrIDList.end() && MayView(r))
        services::GetReestrItemByReestrID(r, QString(), item);
    return item;
}

// Gives the alias its condition, caption, register item and owner slot, and returns false for an
// alias it does not know. The conditions contain placeholders such as :ParentCDSID and
// :OwnerTypeID, so they work only once those parameters are bound. Slot 1 makes the card's record
// the land plot, slot 2 the main object, 0 neither.
bool TAppartSpisFrm::EmbeddingOf(const QString& AAlias, bool AShowArh, TEmbedding& AOut)
{
    // Without the archive, only ownership valid today and objects not in state 3 remain. A missing
    // date counts as open: a null EndDat becomes 20790101 and the period has no end. AShowArh has
    // no effect on the Obj, ADoljaSpis, GRoom, UrFizObjAr and UrFizObjAkcii conditions.
    const QString ownerPeriod = AShowArh ? QString()
                                         : QStringLiteral(" And dbo.GetTekDate() Between IsNull(Owners.BegDat,'19000101') And "
                                                          "IsNull(Owners.EndDat, '20790101') And m.SpState_ID <>3 ");
    // An unfinished piece of SQL: the user of it appends the owner type, the owner and the closing
    // bracket. Matching by Main_ID finds an object also through an owner row on another record of
    // the same main object.
    const QString owners = QStringLiteral("Exists (Select Owners.id from Owners, Appart Where Owners.Key_ID=Appart.ID And "
                                          "Appart.Main_ID=M.Main_ID And SpOwnerType_ID ");
    // This condition has its own date test, so objects that stood on the plot in the past are left
    // out whatever AShowArh says.
    if (AAlias == QLatin1String("Obj"))
        AOut = {QStringLiteral("M.ID in (select Key_ID from ObjLand where Land_ID = :ParentCDSID and dbo.GetTekDate() between "
                               "IsNull(BegDat,'19000101') and IsNull(EndDat,'20790101'))"),
            QStringLiteral("Объект расположен на данном участке"), QStringLiteral("sAppartTable"), 1};
    else if (AAlias == QLatin1String("ADoljaSpis"))
        AOut = {QStringLiteral("M.Obj_ID=:ParentCDSID and M.SpReestr_ID = 14"), QStringLiteral("Доли данного объекта"),
            QStringLiteral("rAppartDolja"), 0};
    else if (AAlias == QLatin1String("GRoom"))
        AOut = {
            QStringLiteral("M.Obj_ID = :ParentCDSID"), QStringLiteral("Включенные объекты"), QStringLiteral("sAppartTable"), 2};
    else if (AAlias == QLatin1String("UrFizObjAr"))
        AOut = {
            QStringLiteral("Exists(Select AllM.ID From Appart AllM Where AllM.Main_ID= M.Main_ID And AllM.ID in (Select "
                           "ArObj.Obj_ID From Arenda M, ArObj Where M.ID=ArObj.Key_ID And Exists (Select ArSubj.id from ArSubj "
                           "Where SpSubjType_ID in (1,10) And dbo.GetTekDate() Between IsNull(M.BegDat,'19000101') And "
                           "IsNull(M.EndDat, '20790101') And ArSubj.Key_ID=M.ID And Subj_ID = :ParentCDSID )  ))"),
            QStringLiteral("Среди субъектов договора присутствует данное лицо"), QStringLiteral("sAppartTable"), 0};
    else if (AAlias == QLatin1String("UrFizObjOwner"))
        AOut = {owners + QStringLiteral("= :OwnerTypeID And SpOwner_ID = :ParentCDSID") + ownerPeriod + QStringLiteral(" )"),
            QStringLiteral("Среди СОБСТВЕННИКОВ присутствует данное лицо"), QStringLiteral("sAppart"), 0};
    else if (AAlias == QLatin1String("UrFizObjNanimatel"))
        AOut = {owners + QStringLiteral("in (:OwnerTypeID, :OwnerTypeID2) And SpOwner_ID = :ParentCDSID") + ownerPeriod
                + QStringLiteral(" )"),
            QStringLiteral("Среди НАНИМАТЕЛЕЙ присутствует данное лицо"), QStringLiteral("sAppart"), 0};
    else if (AAlias == QLatin1String("UrFizObjUK"))
        AOut = {owners + QStringLiteral("= :OwnerTypeID And SpOwner_ID = :ParentCDSID") + ownerPeriod + QStringLiteral(" )"),
            QStringLiteral("Управляющей компанией является данное юридическое лицо"), QStringLiteral("rGBuild"), 0};
    else if (AAlias == QLatin1String("UrFizObjAkcii"))
        AOut = {
            QStringLiteral("((Exists(Select Owners.id from Owners, SpOwnerType, Appart Where dbo.GetTekDate() Between "
                           "IsNull(Owners.BegDat,'19000101') And IsNull(Owners.EndDat, '20790101') And Owners.Key_ID=Appart.ID "
                           "And Appart.Main_ID=M.Main_ID And SpOwnerType.ID=SpOwnerType_ID And (SpOwnerType.WorkName Like "
                           "'Derjatel_accii' Or SpOwnerType.WorkName Like 'Emitent' Or SpOwnerType.WorkName Like "
                           "'Nom_derjatel') And SpOwner_ID = :ParentCDSID)) or (exists(select ID from AppartADP where ID = "
                           "M.ID and Emitent_ID = :ParentCDSID)))"),
            QStringLiteral("Среди субъектов права типа ДЕРЖАТЕЛЬ или ЭМИТЕНТ присутствует данное лицо"),
            QStringLiteral("sAppartTable"), 0};
    else if (AAlias == QLatin1String("UrFizObjBal"))
        AOut = {
            QStringLiteral("Exists (Select Ow.id from Owners Ow, Appart Where Ow.Key_ID=Appart.ID And Appart.Main_ID=M.Main_ID "
                           "And SpOwnerType_ID=1 And SpOwner_ID = :ParentCDSID")
                + (AShowArh ? QString()
                            : QStringLiteral(" And dbo.GetTekDate() Between IsNull(Ow.BegDat,'19000101') And IsNull(Ow.EndDat, "
                                             "'20790101') And dbo.GetTekDate() Between IsNull(Appart.BegDat,'19000101') And "
                                             "IsNull(Appart.EndDat, '20790101') And m.SpState_ID <>3 "))
                + QStringLiteral(" )"),
            QStringLiteral("Среди БАЛАНСОДЕРЖАТЕЛЕЙ объекта или подобъектов присутствует данное лицо"), QString(), 0};
    else
        return false;
    return true;
}

// Pairs the card's register with the one its included objects come from: 1 with 21, 61 with 1, 9
// with 2. Another card register has no such page. NewAndAddBtnClick uses the first two pairs for
// new objects, so a change here concerns it too.
bool TAppartSpisFrm::IncludedObjectsAvailable(int ACardReestr)
{
    return (ACardReestr == 1 && MayView(21)) || (ACardReestr == 61 && MayView(1)) || (ACardReestr == 9 && MayView(2));
}

bool TAppartSpisFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    // The base form's refusal is final; the rules below can only narrow it further. An alias
    // without a rule here stays available.
    if (!TReestrListForm::CheckFormAvailable(ACard, AAlias))
        return false;
    const int card = ACard.OrmelProperties().Reestr();
    if (AAlias == QLatin1String("Obj") || AAlias == QLatin1String("UrFizObjAr") || AAlias == QLatin1String("UrFizObjOwner"))
        return MayView(81);
    // A record that is itself a share gets no list of shares.
    if (AAlias == QLatin1String("ADoljaSpis"))
        return !services::IsReestrInItem(services::GetDataSetReestrID(ACard.CDS), QStringLiteral("sDolja")) && MayView(14);
    if (AAlias == QLatin1String("GRoom"))
        return IncludedObjectsAvailable(card);
    if (AAlias == QLatin1String("UrFizObjNanimatel"))
        return MayView(81) && (card == 17 || card == 18);
    if (AAlias == QLatin1String("UrFizObjUK"))
        return MayView(81) && services::IsReestrEnabled(61) && MayView(61);
    if (AAlias == QLatin1String("UrFizObjAkcii"))
        return MayView(81) && MayView(12);
    if (AAlias == QLatin1String("UrFizObjBal"))
        return MayView(81) && card != 17 && card != 18;
    return true;
}

// Binds the list to the card's current record under the given alias. It runs again for another
// record and for another tab, so the steps here have to bear repeating; an unknown alias is the
// one case that throws before anything is changed.
void TAppartSpisFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    TEmbedding e;
    const bool showArh
        = services::ReadConstValue(QStringLiteral("ShowArhObjInSubTab"), QStringLiteral("Y"), true) == QLatin1String("Y");
    if (!EmbeddingOf(AAlias, showArh, e))
        throw EOrmelError(QStringLiteral("Неподдерживаемый псевдоним формы \"") + AAlias + QStringLiteral("\"!"));
    CardForm = &ACard;
    if (AAlias != FDetailAlias)
        SetDetailAlias(AAlias);
    const bool bal = AAlias == QLatin1String("UrFizObjBal");
    // Tabs are built only while the list has no data set yet. Building them again at a tab click
    // would clear the bar and lose the tab just chosen.
    if (bal && !CDS)
        BuildObjBalTabs();
    // The balance holder's item comes from the current tab, which is why its embedding leaves the
    // item name empty.
    const services::TReestrMenuItem item = bal ? ObjBalTabReestrItem() : *services::GetReestrItemByWorkName(e.ItemWorkName);
    // the balance holder's list is read again for another subject or another register
    const bool otherReestr = bal && item.ID != TekObjBalReestr.ID;
    int id = 0;
    // The fourth-from-last idea here is a comparison with the record bound before: another
    // register passes -1 instead of that ID, so that the same subject is not taken for an already
    // loaded one. A false result ends the call, and id receives the record's key.
    if (!forms::BindListToCardRecord(
            *this, ACard, AAlias, QStringLiteral("AppartCDS"), true, bal ? (otherReestr ? -1 : TekObjBalID) : ParentCDSID, id))
        return;
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS)) {
        // the owner types travel bound, never in the text
        static const QHash<QString, std::pair<QStringList, const char*>> kOwnerTypes = {
            {QStringLiteral("UrFizObjOwner"),
                {{QStringLiteral("OWNER")},
                    "Тип субъекта \"Собственник\" (OWNER) не определен!\r\nОбратитесь к администратору системы."}},
            {QStringLiteral("UrFizObjNanimatel"),
                {{QStringLiteral("Nanimatel"), QStringLiteral("NanimatelTemp")},
                    "Тип субъекта \"Наниматель\" (Nanimatel/NanimatelTemp) не определен!\r\nОбратитесь к администратору "
                    "системы."}},
            {QStringLiteral("UrFizObjUK"),
                {{QStringLiteral("ManagementCompany")},
                    "Тип субъекта \"Управляющаи компания\" (ManagementCompany) не "
                    "определен!\r\nОбратитесь к администратору системы."}},
        };
        // Aliases outside the table have no owner type to look up and skip the whole block.
        if (const auto types = kOwnerTypes.constFind(AAlias); types != kOwnerTypes.constEnd()) {
            std::vector<Variant> found;
            for (const QString& w : types->first) {
                const Variant v = services::GetSprIDByField(
                    &services::RefBookDataSet(QStringLiteral("SpOwnerTypeCDS")), w, QStringLiteral("WorkName"));
                if (!v.IsEmptyOrNull())
                    found.push_back(v);
            }
            // Stops before the list is loaded, as its condition would have no type to compare
            // with. One of two names found is enough to go on.
            if (found.empty()) {
                services::ShowError(QString::fromUtf8(types->second));
                return;
            }
            const char* names[] = {"OwnerTypeID", "OwnerTypeID2"};
            // Both parameters get a value even if one type was found: with a single entry min(1,
            // 0) is 0, so OwnerTypeID2 repeats the first and "in (5, 5)" still means type 5.
            for (int i = 0; i < 2; ++i) {
                const QString n = QString::fromLatin1(names[i]);
                // A parameter is created at the first pass only; a repeated Init just sets its
                // value.
                if (!c->Params().FindParam(n))
                    c->Params().CreateParam(TFieldType::ftInteger, n);
                c->Params().ParamByName(n).SetValue(found[std::min<size_t>(i, found.size() - 1)]);
            }
        }
    }
    // the included objects are sub-objects by nature: the register's rule of main objects only would hide
    // every one that names its parent
    if (AAlias == QLatin1String("GRoom"))
        if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS); c && c->Params().FindParam(QStringLiteral("Parent")))
            c->Params().ParamByName(QStringLiteral("Parent")).SetValue(Variant(int32_t(2)));
    db::TDataSet* owner = ACard.CDS;
    // The slot turns into one of the owner flags, and the card's data set is passed along with
    // that flag alone. For slot 0 both stay off and the list keeps the base form's buttons.
    if (!Init(CDS, &item, 0, false, true, e.WhereSQL, e.FilterStr, e.OwnerSlot == 1, e.OwnerSlot == 1 ? owner : nullptr, false,
            nullptr, e.OwnerSlot == 2, e.OwnerSlot == 2 ? owner : nullptr, false))
        return;
    if (bal) {
        // The bound record is noted only after a successful load, so a failed one is tried again
        // at the next call. The balance holder keeps its own pair, because there the register
        // counts as well as the subject.
        TekObjBalID = id;
        TekObjBalReestr = item;
    } else
        ParentCDSID = id;
    OrmelCustomFormEmbed(); // embedded, every button says what it does
}

// Brings the owner's card up to date after linking, unlinking or adding. AppartCDS is set only
// when the list belongs to a main object, so for a land plot or a building nothing happens here.
void TAppartSpisFrm::RefreshCntInParentForm()
{
    if (!AppartCDS)
        return;
    // the owner's card counts its included objects anew
    auto* card = dynamic_cast<TAppartCardFrm*>(CardForm.data());
    // The caption is renewed only if the card really shows this owner's data set.
    if (card && card->CDS == AppartCDS)
        card->SetGRoomTabCaption();
    // and its count of municipal objects, which the server keeps: not a change of the card's
    db::TField* count = AppartCDS->Active() ? AppartCDS->FindField(QStringLiteral("CountActualObj")) : nullptr;
    const int id = forms::IntOf(AppartCDS, "ID");
    if (!count || id == 0)
        return;
    const int now
        = services::GetSQLInt(QStringLiteral("select GetMunObjCount(:ID)"), {{QStringLiteral("ID"), Variant(int32_t(id))}});
    // An equal count writes nothing, which spares the owner's record an edit.
    if (!count->IsNull() && count->AsInteger() == now)
        return;
    auto* cds = dynamic_cast<db::TClientDataSet*>(AppartCDS);
    const bool log = cds && cds->LogChanges(), readOnly = count->ReadOnly();
    // A record already in edit stays so: the count is set but not posted, since a Post here would
    // end the user's own edit. Only a record at rest is opened and posted.
    const bool browsing = AppartCDS->State() == db::dsBrowse;
    // Puts back both settings, the field's read-only flag and the change log. It has to run after
    // a failure too; a log left off would keep the user's later edits out of the changes.
    auto restore = [&] {
        count->SetReadOnly(readOnly);
        if (cds)
            cds->SetLogChanges(log);
    };
    try {
        // With the log off the new count does not appear among the card's changes, so it alone
        // does not make the card ask to be saved.
        if (cds)
            cds->SetLogChanges(false);
        count->SetReadOnly(false);
        if (browsing)
            AppartCDS->Edit();
        count->SetAsInteger(now);
        if (browsing)
            AppartCDS->Post();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

namespace {

// What linking differs in by the owner: land plot, building, main object (the main object's texts by its
// register below).
struct TOwnerKind {
    // Reestr goes together with the two operation numbers: if it is 0, AddBtnClick and
    // AddAsBtnClick skip the rights check and the operations are not looked at.
    int Reestr; // the rights' register (0: no right asked)
    int LinkOper, UnlinkOper;
    const char* Item;
    const char* Where;
    const char* Text;
    const char* Same; // the chosen object is already linked to this owner
    const char* Other; // ... to another: the text before its code
    const char* OtherQuestion;
    const char* UnlinkQuestion;
};

// Where starts the chooser with objects not on any plot; AddBtnClick still tests the link of the
// object chosen.
const TOwnerKind kLand {20, 71, 72, "sAppartTable", "m.Land_ID is null", "Объекты без ЗУ",
    "Данный объект уже размещен на этом земельном участке!",
    "Данный объект уже размещен на некотором земельном участке.\r\nКод участка: ", "Изменить участок для данного объекта?",
    "Вы действительно хотите разорвать связь между данным объектом и земельным участком?"};
const TOwnerKind kBuild {110, 75, 76, "sAppartTable", "m.Build_ID is null", "Помещения без адресного объекта/здания",
    "Данное помещение уже находится в этом адресном объекте/здании!",
    "Данное помещение уже находится в некотором адресном объекте/здании!\r\nКод адресного объекта/здания: ",
    "Изменить адресный объект/здание для данного помещения?",
    "Вы действительно хотите разорвать связь между данным адресным объектом/зданием и помещением?"};

// The main object's item and texts by its register.
TOwnerKind MainObjectKind(int AReestr)
{
    // Register, link and unlink operation are 0 in every case, so linking to a main object asks no
    // right here. The cases differ in the chooser's item and in the texts; the unlink question is
    // the same in all four.
    switch (AReestr) {
    case 1:
        return {0, 0, 0, "rGRoom", "m.Obj_ID is null", "Комнаты не включенные в помещения",
            "Данная комната уже включена в это помещение!",
            "Данная комната включена в другое помещение!\r\nКод объекта: ", "Включить комнату в это помещение?",
            "Вы действительно хотите исключить объект?"};
    case 9:
        return {0, 0, 0, "sAppartTable", "m.Obj_ID is null", "Объекты не включенные в имущественные комплексы",
            "Данный объект уже включен в этот имущественный комплекс!",
            "Данный объект включен в другой имущественный комплекс!\r\nКод объекта: ",
            "Включить объект в этот имущественный комплекс?", "Вы действительно хотите исключить объект?"};
    case 61:
        return {0, 0, 0, "rGNGAppart", "m.Obj_ID is null", "Помещения не включенные в здания",
            "Данное помещение уже включено в это здание!",
            "Данное помещение включено в другое здание!\r\nКод объекта: ", "Включить помещение в это здание?",
            "Вы действительно хотите исключить объект?"};
    default:
        return {0, 0, 0, "sAppartTable", "m.Obj_ID is null", "Объекты не включенные в основные объекты",
            "Данный объект уже включен в этот объект!",
            "Данный объект включен в другой объект!\r\nКод объекта: ", "Включить объект в этот объект?",
            "Вы действительно хотите исключить объект?"};
    }
}

// A null data set, a missing field and a null value all give 0, which the callers read as "no
// link" or "no value".
int IntField(db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

int IntValue(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
}

const QString kFailed = QStringLiteral("Не удалось выполнить операцию!\r\n\r\n");

} // namespace

// Builds the chooser's condition for objects at the owner's address and adds its two parameters to
// AParams. Without a street or a house number it returns an empty string and adds nothing, so text
// and parameters stay in step.
QString TAppartSpisFrm::OwnerAddressCondition(int AStreetID, const QString& ADom, services::TSQLParams& AParams)
{
    if (AStreetID == 0 || ADom.trimmed().isEmpty())
        return QString();
    // the house begins with the owner's house number, as typed
    AParams.emplace_back(QStringLiteral("OwnerStreetID"), Variant(int32_t(AStreetID)));
    // The pattern matches by beginning: house "12" becomes "12%" and finds 12, 12А and also 120.
    AParams.emplace_back(QStringLiteral("OwnerDom"), Variant(ADom + QLatin1Char('%')));
    return QStringLiteral(
        "Exists(Select AdrM.ID From Adr AdrM Where AdrM.Key_ID = m.ID And AdrM.SpAdrType_ID = 0"
        " And IsNull(AdrM.IsDel, 'N') <> 'Y' And AdrM.SpStreet_ID = :OwnerStreetID And AdrM.Dom Like :OwnerDom)");
}

// Null means a plain list without an owner; the add and remove buttons then do what the base form
// does.
db::TDataSet* TAppartSpisFrm::OwnerCDS() const
{
    return ForLand ? LandCDS : ForBuild ? BuildCDS : ForAppart ? AppartCDS : nullptr;
}

// Links an existing object to the owner: check the right, let the user choose, compare with the
// object's present link, then change it on the server. In a list without an owner the base form's
// action runs instead.
void TAppartSpisFrm::AddBtnClick()
{
    db::TDataSet* owner = OwnerCDS();
    if (!SubForm || !owner) {
        TReestrListForm::AddBtnClick();
        return;
    }
    if (AddBtn->isHidden() || !AddBtn->isEnabled())
        return;
    // Only a main object's texts depend on its register, so it is not read for a plot or a
    // building.
    const int ownerReestr = ForAppart ? services::GetDataSetReestrID(owner) : 0;
    const TOwnerKind kind = ForLand ? kLand : ForBuild ? kBuild : MainObjectKind(ownerReestr);
    if (kind.Reestr != 0 && !services::CheckReestrOperRight(owner, kind.Reestr, 2, kind.LinkOper, true, false))
        return;
    const int ownerID = IntField(owner, "ID");
    QString where = QString::fromUtf8(kind.Where), text = QString::fromUtf8(kind.Text);
    services::TSQLParams bound;
    // The call fills bound as it builds the text. The condition and its parameters must reach
    // ShowAppartSpis together, and the caption names the added filter.
    if (const QString adr = OwnerAddressCondition(IntField(owner, "SpStreet_ID"), forms::TextOf(owner, "Dom"), bound);
        !adr.isEmpty()) {
        where += QStringLiteral(" and \r\n") + adr;
        text += QStringLiteral(", Улица, Дом");
    }
    // The choice is shared between windows. Clearing the flag first keeps an earlier choice from
    // passing for this one when the chooser is closed without choosing.
    services::SprChoice().Choose = false;
    if (!services::ShowAppartSpis(services::GetReestrItemByWorkName(QString::fromLatin1(kind.Item)), 0, true, where, text, bound)
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    const int chosen = services::SprChoice().ID;
    // Takes the link that matches the owner's kind: an object may stand on a plot and still be
    // free to join a main object.
    const int linked = IntValue(ForLand ? services::SprChoice().Land_ID
            : ForBuild                  ? services::SprChoice().Build_ID
                                        : services::SprChoice().Obj_ID);
    // Already linked here: a warning and no server call.
    if (linked == ownerID) {
        services::ShowWarning(QString::fromUtf8(kind.Same));
        return;
    }
    // Moving an object away from another owner needs a clear "Да"; "Нет" and "Отмена" both leave
    // the link as it is.
    if (linked != 0
        && services::AskButtons(QString::fromUtf8(kind.Other) + QString::number(linked) + QStringLiteral("\r\n\r\n")
                   + QString::fromUtf8(kind.OtherQuestion),
               -6, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3)
            != 1)
        return;
    try {
        if (ForLand)
            services::ServerChangeLand(chosen, ownerID, false);
        else if (ForBuild)
            services::ServerChangeBuild(chosen, ownerID);
        else
            services::ServerChangeAppartObj(chosen, ownerID);
        // The rows are read again before the search, because the object linked just now is not in
        // the old rows. Locate then makes it the current one.
        services::RefreshDataSet(CDS, false);
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(chosen)));
    } catch (const std::exception& e) {
        services::ShowWarning(kFailed + QString::fromUtf8(e.what()));
        return;
    }
    RecordCount();
    // Runs only after success; a failed link has returned above and leaves the counts alone.
    RefreshCntInParentForm();
}

// Takes the current object out of its owner and leaves the object itself in place. It follows the
// same pattern as AddBtnClick, with a question instead of a chooser.
void TAppartSpisFrm::AddAsBtnClick()
{
    db::TDataSet* owner = OwnerCDS();
    if (!SubForm || !owner) {
        TReestrListForm::AddAsBtnClick();
        return;
    }
    if (AddAsBtn->isHidden() || !AddAsBtn->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // Register 0 selects the default texts. That suffices, as the unlink question does not depend
    // on the register.
    const TOwnerKind kind = ForLand ? kLand : ForBuild ? kBuild : MainObjectKind(0);
    if (kind.Reestr != 0 && !services::CheckReestrOperRight(owner, kind.Reestr, 2, kind.UnlinkOper, true, false))
        return;
    if (services::AskButtons(QString::fromUtf8(kind.UnlinkQuestion), -6,
            {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3)
        != 1)
        return;
    const int current = IntField(CDS, "ID");
    try {
        // For a plot the call names the plot being left and passes true, where linking passes
        // false. For a building or a main object an owner of 0 takes the link away.
        if (ForLand)
            services::ServerChangeLand(current, IntField(CDS, "Land_ID"), true);
        else if (ForBuild)
            services::ServerChangeBuild(current, 0);
        else
            services::ServerChangeAppartObj(current, 0);
        services::RefreshDataSet(CDS, false);
    } catch (const std::exception& e) {
        services::ShowWarning(kFailed + QString::fromUtf8(e.what()));
        return;
    }
    RecordCount();
    RefreshCntInParentForm();
}

void TAppartSpisFrm::NewAndAddBtnClick()
{
    // A new object can be created from here for a building or a main object only; a plot's list
    // offers linking alone.
    if (NewAndAddBtn->isHidden() || !NewAndAddBtn->isEnabled() || !(ForBuild || ForAppart))
        return;
    try {
        if (ForBuild && !services::CheckReestrOperRight(BuildCDS, kBuild.Reestr, 2, kBuild.LinkOper, true, false))
            return;
        // no key, no card: the generator's message said why
        const int id = services::GetGenValue(QStringLiteral("Appart"), true);
        // The key is drawn before the card opens and goes to it as NewID.
        if (id <= 0)
            return;
        services::TReestrMenuItem item = ReestrMenuItem;
        int mode = 3;
        if (ForAppart) {
            // The new object's register follows the main object's: under register 1 it is 21,
            // under 61 it is 1. Under another register, or for a building, the list's own item is
            // used.
            const int r = services::GetDataSetReestrID(AppartCDS);
            if (r == 1 || r == 61)
                services::GetReestrItemByReestrID(r == 1 ? 21 : 1, QString(), item);
            // Modes 3 and 4 are both adding modes; the constant, "N" when not set, chooses the
            // second for a main object.
            if (services::ReadConstValue(QStringLiteral("AddAsAppartFromBuild"), QStringLiteral("N"), true) == QLatin1String("Y"))
                mode = 4;
        }
        // Creating and initialising the window both need these names, so they are kept in one
        // place to stay equal.
        const QString cls = QStringLiteral("TCardFrm"), entry = QStringLiteral("FirstInit");
        std::unique_ptr<services::IServiceWindow> card = services::CreateServiceWindow(cls, entry);
        if (services::InitServiceWindow(*card, cls, entry,
                {{"OutCDS", CDS}, {"RM", item.ID}, {"FormMode", mode}, {"CanEditCard", true}, {"NewID", id},
                    {"BuildCDS", ForBuild ? BuildCDS : nullptr}, {"AppartCDS", ForAppart ? AppartCDS : nullptr},
                    {"DATUMAddObjID", 0}}))
            card->ShowModal();
    } catch (const std::exception& e) {
        services::ShowWarning(kFailed + QString::fromUtf8(e.what()));
    }
    // Also reached after an error or a cancelled card, since the list may have changed before
    // that.
    if (CDS && CDS->Active() && !CDS->IsEmpty())
        RecordCount();
    // Drops a choice made inside the card, so that it is not taken for one made in this list.
    services::SprChoice().Choose = false;
    RefreshCntInParentForm();
}

bool TAppartSpisFrm::InitByContract(
    int RM, int AInitID, bool AForChoose, bool ASubForm, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS)
{
    // A list opened by its plain window entry never has an owner: the three owner flags are off
    // and the buttons act as in the base form.
    return Init(MainCDS, forms::ReestrItemOfArg(RM), AInitID, AForChoose, ASubForm, WhereSQL, NewFilterStr, false, nullptr, false,
        nullptr, false, nullptr, false);
}

bool TAppartSpisFrm::InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int, db::TDataSet* MainCDS)
{
    // Makes the form a child widget of the page instead of a window of its own. It precedes Init
    // because changing the flags hides a widget.
    setWindowFlags(Qt::Widget);
    return Init(MainCDS, forms::ReestrItemOfArg(RM), 0, false, true, WhereSQL, NewFilterStr, false, nullptr, false, nullptr,
        false, nullptr, false);
}

// The common end of all entries: settles the owner, labels the buttons, loads the list through
// InitList and then adjusts the buttons' state. False means that the list was not opened.
bool TAppartSpisFrm::Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, int AInitID, bool AForChoose, bool ASubForm,
    const QString& WhereSQL, const QString& NewFilterStr, bool AForLand, db::TDataSet* ALandCDS, bool AForBuild,
    db::TDataSet* ABuildCDS, bool AForAppart, db::TDataSet* AAppartCDS, bool)
{
    // a sub-list only of a given, non-empty owner
    ForLand = AForLand && HasRows(ALandCDS);
    ForBuild = AForBuild && HasRows(ABuildCDS);
    ForAppart = AForAppart && HasRows(AAppartCDS);
    // Each data set pointer is null unless its flag is on. OwnerCDS and RefreshCntInParentForm
    // rely on that, and a repeated Init thereby drops the former owner.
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
        // The tooltips follow the new captions, so this stands after the texts are set.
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
    // A record is looked up through its main object only when a plain list is opened on it. InitID
    // 57 without a condition qualifies; the same ID with a WhereSQL, or in a sub-list, does not.
    init.InitByMainID = AInitID != 0 && WhereSQL.isEmpty() && !ASubForm;
    if (!InitList(init))
        return false;
    // Comes after InitList and before the lines that copy this button's state to the remove button
    // and the two actions, so all four end up enabled for a plot.
    if (ForLand)
        AddBtn->setEnabled(true);
    ActionAdd->setEnabled(AddBtn->isEnabled());
    AddAsBtn->setEnabled(AddBtn->isEnabled());
    ActionAddAs->setEnabled(AddAsBtn->isEnabled());
    // a sub-object shown through its main object: its tree at once
    if (init.InitByMainID && MainID != InitID) {
        // While the flag is up, a choice in the tree does not close the form through accept(), as
        // the form is still being opened. It is lowered after the catch, so a failed tree does not
        // leave it on.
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
    // The column is hidden here but not shown again, so a layout that already hides it stays as it
    // is.
    if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Room")); c >= 0 && !rooms)
        View->header()->setSectionHidden(c, true);
    // The area shows a decimal only where there is one, 12 or 12.5, while the costs below keep two
    // places, 12.00.
    for (const char* f : {"S"})
        if (db::TField* field = CDS->FindField(QString::fromLatin1(f)))
            field->SetDisplayFormat(QStringLiteral(",0.#;-,0.#;"));
    for (const char* f : {"BalCost", "OstCost"})
        if (db::TField* field = CDS->FindField(QString::fromLatin1(f)))
            field->SetDisplayFormat(QStringLiteral(",0.00;-,0.00;"));
}

void TAppartSpisFrm::OrmelFormAfterInitView()
{
    // The included objects are listed flat, and a grouping from the stored view is removed. The
    // return keeps the setting below from grouping them again.
    if (ForBuild || ForAppart) {
        View->GroupByBoxVisible = false;
        View->DataController().SetGroupColumns({});
        return;
    }
    static const QStringList kGrouped = {QStringLiteral("UrFizObjAr"), QStringLiteral("UrFizObjOwner"),
        QStringLiteral("UrFizObjNanimatel"), QStringLiteral("UrFizObjUK"), QStringLiteral("UrFizObjBal")};
    // Groups by register on the listed subject pages if the client setting asks for it. Other
    // pages, the plot's among them, keep the grouping they came with.
    if (GlobalInfo().ClientConfig.AppartSubFormGroup && kGrouped.contains(FDetailAlias))
        if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Reestr")); c >= 0) {
            View->GroupByBoxVisible = true;
            View->DataController().SetGroupColumns({c});
        }
}

void TAppartSpisFrm::UpdateButtonsBySelection()
{
    // The base form sets the buttons first; the lines below then override it, and in the opposite
    // order their effect would be lost.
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
    // The tree starts from the record the list was opened on, or from the current row if there was
    // none.
    services::ShowSubObjTree(CDS, &ReestrMenuItem, current, InitID != 0 ? InitID : current, ForChoose);
    // In choosing mode a choice made in the tree is the list's answer too and closes it, except
    // during Init.
    if (ForChoose && services::SprChoice().Choose && !FInitTree)
        accept();
}

} // namespace ormel::client::objects
