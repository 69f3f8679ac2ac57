#include "client/objects/LandCardForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"

#include <QPushButton>
#include <cmath>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(TLandCardFrm, &TLandCardFrm::Init);

namespace {

using Self = TLandCardFrm;
using namespace forms;

} // namespace

const TCardDecl& TLandCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_ЗУ");
        c.MinWidth = 770;
        c.MinHeight = 610;
        c.HelpContext = 1;
        c.MainTab = {
            Panel(ORMEL_MEMBER(Panel1), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("№ карточки")).OfKind(ui::TValueKind::vkMemo),
                    Field(ORMEL_MEMBER(SDbEdit), "S", QStringLiteral("Площадь")).ReadOnly(),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS").StateEditor(),
                    Group(QStringLiteral("Реестр"), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(NReestrDbEdit), "NReestr").ReadOnly(),
                            Field(ORMEL_MEMBER(DReestrDbEdit), "DReestr").ReadOnly(),
                            Button(ORMEL_MEMBER(NReestrBtn), QStringLiteral("№ в реестре")).ViewRight("NReestr"),
                        }),
                    Field(ORMEL_MEMBER(ReestrDBLEdit), "SpReestr_ID", QStringLiteral("Реестр/Тип")).List("SpReestrCDS"),
                    Field(ORMEL_MEMBER(PodReestrDBLEditTree), "SpPodReestr_ID", QStringLiteral("Подреестр"))
                        .List("SpReestrCDS")
                        .ReadOnly(),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(JilStroyCheck), "JilStroy", QStringLiteral("ЖС")),
                            Field(ORMEL_MEMBER(IndJilStroyCheck), "IndJilStroy", QStringLiteral("ИЖС")),
                            Field(ORMEL_MEMBER(IsNoRegCB), "IsNoReg", QStringLiteral(" Не требует регистрации")).Hidden(),
                            Field(ORMEL_MEMBER(IsSMBusinessCB), "IsSMBusiness", QStringLiteral("СМП")),
                            Button(ORMEL_MEMBER(PictBtn), QStringLiteral("Фото")).ViewRight("Pict"),
                            Button(ORMEL_MEMBER(GISBtn), QStringLiteral("Карта (ГИС)")),
                        }),
                    Group(QStringLiteral("Кадастровый и условный номера"), TLayout::Form,
                        {
                            // the number's parts on one line: the quarter's area, the quarter, the plot's number
                            Row(QString(),
                                {
                                    Button(ORMEL_MEMBER(KvartalBtn), QStringLiteral("Кадастровый номер")),
                                    Field(ORMEL_MEMBER(AreaDBEdit), "Area").ReadOnly(),
                                    Field(ORMEL_MEMBER(KvartalDBLEdit), "SpKvartal_id", QStringLiteral("Квартал"))
                                        .List("SpKvartalCDS")
                                        .WithStretch(1),
                                    Field(ORMEL_MEMBER(KNumDBEdit), "KNum", QStringLiteral("Номер")),
                                    Button(ORMEL_MEMBER(ClearKNumBtn), QStringLiteral("Очистить")),
                                    Button(ORMEL_MEMBER(KNumPrimBtn), QStringLiteral("П")),
                                }),
                            Field(ORMEL_MEMBER(KNumDatDBEdit), "KNumDat", QStringLiteral("Присвоен"))
                                .OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(KadastrDBEdit), "Kadastr", QStringLiteral("Условный номер")),
                        }),
                    Field(ORMEL_MEMBER(CadastrCostDBEdit), "CadastrCost", QStringLiteral("Кадастровая стоимость")).ReadOnly(),
                    Field(ORMEL_MEMBER(KatZemDBLEditTree), "SpKatZem_ID", QStringLiteral("Категория замель"))
                        .List("SpKatZemCDS")
                        .ReadOnly(),
                }),
            DockSite(ORMEL_MEMBER(MainTabDockSite)),
            Panel(ORMEL_MEMBER(Panel3), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(BalZNameDbEdit), "BalZName", QStringLiteral("Землепользователь")).ReadOnly(),
                    Field(ORMEL_MEMBER(BalIDDbEdit), "BalID").ReadOnly(),
                    Field(ORMEL_MEMBER(ArIDDBEdit), "ArID", QStringLiteral("Арендатор/Пользователь")).ReadOnly(),
                    Field(ORMEL_MEMBER(ArSubjNameDbEdit), "ArName").ReadOnly(),
                    Field(ORMEL_MEMBER(DogStrEdit), "DogNum").ReadOnly(),
                    Field(ORMEL_MEMBER(DescriptDBEdit), "Descript", QStringLiteral("Разрешенное использование")),
                    Field(ORMEL_MEMBER(OtherInfoDBEdit), "OtherInfo", QStringLiteral("Дополнительная информация")),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Включен")).OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(CreateReasonDbLEdit), "SpCreateReason_ID"),
                            Button(ORMEL_MEMBER(CreateBtn), QStringLiteral("Включение")),
                            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Исключен"))
                                .OfKind(ui::TValueKind::vkDate)
                                .ReadOnly(),
                            Field(ORMEL_MEMBER(ArhReasonDBEdit), "SpArhReason_ID").ReadOnly(),
                            Button(ORMEL_MEMBER(ArhBtn), QStringLiteral("В архив")),
                            Button(ORMEL_MEMBER(HistBtn), QStringLiteral("История")).ViewRight("Hist"),
                            Button(ORMEL_MEMBER(AutoBtn), QStringLiteral("Операции")),
                            Button(ORMEL_MEMBER(UserOperBtn), QStringLiteral("Протокол")).Hidden(),
                        }),
                }),
        };
        c.NotCopied = {QStringLiteral("DocsIn_ID"), QStringLiteral("DocsOut_ID"), QStringLiteral("NReestr"),
            QStringLiteral("DReestr"), QStringLiteral("OldInKazna"), QStringLiteral("InKazna"), QStringLiteral("BalID"),
            QStringLiteral("BalName"), QStringLiteral("BalINN"), QStringLiteral("BalZID"), QStringLiteral("BalZName"),
            QStringLiteral("BalZINN"), QStringLiteral("SpHozVed_ID"), QStringLiteral("EndDat")};
        c.SubForms = {{QStringLiteral("NReestr"), QStringLiteral("T_NReestrFrm"), QStringLiteral("NReestr")},
            {QStringLiteral("PodReestr"), QStringLiteral("T_PodReestrFrm"), QStringLiteral("PodReestr")},
            {QStringLiteral("KatZem"), QStringLiteral("T_KatZemFrm"), QStringLiteral("KatZem")},
            {QStringLiteral("Hist"), QStringLiteral("T_HistFrm"), QStringLiteral("Hist")},
            {QStringLiteral("Pict"), QStringLiteral("T_PictFrm"), QStringLiteral("Pict")},
            {QStringLiteral("Changes"), QStringLiteral("T_ChangesFrm"), QString()},
            {QStringLiteral("Files"), QStringLiteral("T_FilesFrm"), QString()}};
        return c;
    }();
    return d;
}

TLandCardFrm::TLandCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    BuildForm();
    setObjectName(QStringLiteral("LandCardFrm"));
    Generator = QStringLiteral("Land");
    IsOwnerForm = true;
    QObject::connect(PictBtn, &QPushButton::clicked, this, [this] { PictBtnClick(); });
    QObject::connect(NReestrBtn, &QPushButton::clicked, this, [this] { NReestrBtnClick(); });
    QObject::connect(HistBtn, &QPushButton::clicked, this, [this] { HistBtnClick(); });
    QObject::connect(ClearKNumBtn, &QPushButton::clicked, this, [this] { ClearKNumBtnClick(); });
}

QString TLandCardFrm::ObjectName(int AReestr)
{
    switch (AReestr) {
    case 15: return QStringLiteral("Долей ЗУ");
    case 20: return QStringLiteral("Земельного участка");
    case 82: return QStringLiteral("Земельного участка, доли");
    default: return QStringLiteral("объекта учета");
    }
}

bool TLandCardFrm::Init(db::TDataSet* CDS, db::TDataSet* OutCDS, int DATUMAddObjID, bool ReInit, int NewParentID, int NewMainID,
    int NewID, bool CanEditCard, bool ShowButtons, int AReestrMenuItem, int AReestr, int AMode)
{
    this->OutCDS = OutCDS;
    this->DATUMAddObjID = DATUMAddObjID;
    this->NewParentID = NewParentID;
    this->NewMainID = NewMainID;
    const bool empty = !CDS || !CDS->Active() || CDS->IsEmpty();
    int reestr = AReestr;
    if (AMode == 4 && !empty)
        if (const db::TField* r = CDS->FindField(QStringLiteral("SpReestr_ID")); r && !r->IsNull())
            reestr = r->AsInteger();
    forms::TCardInit init;
    init.CDS = CDS;
    init.Reestr = reestr;
    init.Mode = AMode;
    init.ReestrMenuID = AReestrMenuItem;
    init.CanEditCard = CanEditCard;
    init.ShowButtons = ShowButtons;
    init.ReInit = ReInit;
    init.NewID = NewID;
    return InitCard(init);
}

QString TLandCardFrm::CardCaption() const
{
    const int mode = Mode();
    QString name = ObjectName(const_cast<TLandCardFrm*>(this)->OrmelProperties().Reestr);
    if ((mode == 1 || mode == 2 || mode == 7) && CDS && CDS->Active() && !CDS->IsEmpty())
        if (const db::TField* k = CDS->FindField(QStringLiteral("InKazna")); k && k->AsString() == QLatin1String("Y"))
            name += QStringLiteral(". ВНИМАНИЕ! ОБЪЕКТ В КАЗНЕ");
    if (mode == 2)
        return QStringLiteral("Изменение атрибутов ") + name;
    if (mode == 3 || mode == 4)
        return QStringLiteral("Добавление ") + name;
    return QStringLiteral("Карточка ") + name;
}

void TLandCardFrm::InitNewRecord()
{
    db::TDataSet* ds = CDS;
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    auto set = [ds](const char* AField, const Variant& AValue) {
        if (db::TField* f = ds->FindField(QString::fromLatin1(AField)))
            f->SetValue(AValue);
    };
    set("Main_ID", Variant(int32_t(NewMainID != 0 ? NewMainID : id)));
    set("Parent_ID", NewParentID != 0 ? Variant(int32_t(NewParentID)) : Variant::Null());
    set("SpBase_ID", Variant(int32_t(services::Services().UserBaseID)));
    set("SpReestr_ID", Variant(int32_t(OrmelProperties().Reestr)));
    set("SpState_ID", Variant(int32_t(1)));
    if (services::ReadConstValue(QStringLiteral("LandSetBegDatToCurDate"), QStringLiteral("N"), true) == QLatin1String("Y"))
        set("BegDat", Variant(TDateTime::Today()));
}

void TLandCardFrm::AfterCopy(const QHash<QString, Variant>& AOld)
{
    // the copy's dates: an archived plot goes on the day after it left, unless the plots begin today
    db::TDataSet* ds = CDS;
    const bool today
        = services::ReadConstValue(QStringLiteral("LandSetBegDatToCurDate"), QStringLiteral("N"), true) == QLatin1String("Y");
    db::TField* beg = ds->FindField(QStringLiteral("BegDat"));
    db::TField* arh = ds->FindField(QStringLiteral("SpArhReason_ID"));
    const Variant oldState = AOld.value(QStringLiteral("SpState_ID"));
    const Variant oldEnd = AOld.value(QStringLiteral("EndDat"));
    OldCDSState = oldState.IsEmptyOrNull() ? 0 : oldState.AsInteger();
    if (OldCDSState == 3) {
        if (arh)
            arh->Clear();
        if (beg) {
            if (oldEnd.IsEmptyOrNull()) {
                if (today)
                    beg->SetValue(Variant(TDateTime::Today()));
            } else
                beg->SetValue(Variant(TDateTime(std::floor(oldEnd.AsDateTime().Value()) + 1)));
        }
    } else if (beg && today)
        beg->SetValue(Variant(TDateTime::Today()));
    if (services::ReadConstValue(QStringLiteral("CopyNReestrToNKar"), QStringLiteral("N"), true) == QLatin1String("Y"))
        if (db::TField* nkar = ds->FindField(QStringLiteral("NKar")))
            nkar->Clear();
}

void TLandCardFrm::AfterInit()
{
    if (FirstInit())
        IsNoRegCB->setVisible(
            services::ReadConstValue(QStringLiteral("LShowIsNoReg"), QStringLiteral("N"), true) == QLatin1String("Y"));
    const bool knum = IsEditMode() && ComponentEditable(QStringLiteral("KNumDBEdit"));
    ClearKNumBtn->setEnabled(knum);
    GISBtn->setEnabled(!services::ReadConstValue(QStringLiteral("GISName")).trimmed().isEmpty());
}

void TLandCardFrm::PictBtnClick()
{
    CreatePictFrm(false);
}

void TLandCardFrm::NReestrBtnClick()
{
    CreateNReestrFrm(false);
}

void TLandCardFrm::HistBtnClick()
{
    CreateHistFrm(false);
}

void TLandCardFrm::ClearKNumBtnClick()
{
    if (!CDS || !IsEditMode())
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    if (db::TField* f = CDS->FindField(QStringLiteral("KNum")))
        f->Clear();
}

} // namespace ormel::client::objects
