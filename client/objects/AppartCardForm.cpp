/*
 * Builds and runs the card of one accounting object, from its declared layout of fields, pages and
 * sub forms to the captions, menus and editor rules around them. Declaration describes the form
 * once and the constructor builds it and wires the buttons. Init then settles the mode, the
 * register and, where a change needs one, its basis document before InitCard opens the row.
 * InitNewRecord and AfterCopy fill rows that are being added, and AfterInit brings the shown
 * controls into line with the opened row. Services and record dialogs reach the card through an
 * adapter and a set of hooks installed at program start. The current row in CDS is the state that
 * nearly all of these methods read or write.
 */
#include "client/objects/AppartCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/FieldValues.h"
#include "client/forms/PeriodPickerEntry.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/ReestrNumbers.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartCardHelpers.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/CardAddress.h"
#include "client/objects/CardDetailDialog.h"
#include "client/objects/CardForm.h"
#include "client/objects/FastAccessValidation.h"
#include "client/objects/NReestrForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/objects/ResettlementForm.h"
#include "client/objects/TransferGNGForms.h"
#include "client/services/checks/IskColor.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>
#include <utility>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(TAppartCardFrm, &TAppartCardFrm::Init);
// A second way into the same class, under the name "ObjectCard". It starts at InitObjectCard,
// which can work from an object's ID where Init expects a dataset, and which ends by calling Init
// itself.
ORMEL_REGISTER_WINDOW_ENTRY(TAppartCardFrm, "ObjectCard", &TAppartCardFrm::InitObjectCard);

namespace {

using forms::IntOf;
using forms::TextOf;

using Self = TAppartCardFrm;
using namespace forms;
using namespace appartcard;

// The card as the service layer's checks and card services see it.
class TAppartCardAdapter : public services::ICard {
public:
    // The adapter holds a plain reference, not ownership. The card owns the adapter through FCard,
    // so the reference lives exactly as long as the adapter needs it, and a caller must not keep
    // the ICard pointer beyond the life of the card.
    explicit TAppartCardAdapter(TAppartCardFrm& ACard)
        : FCard(ACard)
    {
    }
    services::TCardClass CardClass() const override { return services::TCardClass::AppartCard; }
    // The result is null both when the card has no dataset yet and when its dataset is some other
    // kind of TDataSet, so a caller has to test it.
    db::TClientDataSet* CDS() override { return dynamic_cast<db::TClientDataSet*>(FCard.CDS); }
    int Mode() const override { return FCard.Mode(); }
    // The register of the record itself goes first; RecordReestr falls back to the one the card
    // was opened for when there is no row.
    int Reestr() const override { return FCard.RecordReestr(); }
    bool HasUnsavedChanges() override { return FCard.IsChangeCard(); }
    bool Save() override { return FCard.Save(); }
    void SetCDSSavePoint(int ASavePoint) override { FCard.CDSSavePoint = ASavePoint; }
    services::TAdrRec OsnAdr() override { return FCard.OsnAdr(); }
    db::TDataSet* Detail(const QString& AName) override { return FCard.DetailDataSet(AName); }
    void PressButton(const QString& AName) override { FCard.PressButton(AName); }
    bool ReInitializing() const override { return FCard.InReInit; }
    bool CanEmbedDetailForm(const QString& AAlias) const override { return FCard.CanEmbedDetailForm(AAlias); }
    void InitDetailForm(const QString& AAlias) override { FCard.InitDetailForm(AAlias); }
    TAppartCardFrm& Form() { return FCard; }

private:
    TAppartCardFrm& FCard;
};

} // namespace

// Turns a service-level card back into the form. The cast succeeds just for the adapter declared
// above, so another kind of card, or a null pointer, gives null. The hooks below rely on that to
// tell whether a call concerns them.
TAppartCardFrm* TAppartCardFrm::FromCard(services::ICard* ACard)
{
    auto* a = dynamic_cast<TAppartCardAdapter*>(ACard);
    return a ? &a->Form() : nullptr;
}

namespace {

// the record dialogs reach the card's right holders through their hook
const bool kOwnerRowsHooked = [] {
    // each kind of card answers for its own; the one hooked before is asked otherwise
    auto& rows = forms::CardOperationHooks().OwnerRows;
    // The earlier hook is moved into the new closure before the assignment replaces it, which
    // forms a chain: this card answers for itself and passes other cards on. Assigning without the
    // capture would leave the other kinds of card without an answer. An empty earlier hook ends
    // the chain with null.
    rows = [other = std::move(rows)](services::ICard& ACard) -> db::TDataSet* {
        if (TAppartCardFrm* card = TAppartCardFrm::FromCard(&ACard))
            return card->GetOwnersCDS();
        return other ? other(ACard) : nullptr;
    };
    // From here on the hooks are set outright, with no earlier one kept. They receive the form and
    // not the adapter, hence the direct cast. For a form of another class this one answers false
    // and the next three do nothing.
    forms::CardOperationHooks().CreatekrObjFrm = [](forms::TCardForm& ACard, bool AReInit) {
        auto* card = dynamic_cast<TAppartCardFrm*>(&ACard);
        return card && card->CreatekrObjFrm(AReInit);
    };
    forms::CardOperationHooks().AddKrObjRow = [](forms::TCardForm& ACard, int AkrSpSubjID) {
        if (auto* card = dynamic_cast<TAppartCardFrm*>(&ACard))
            card->AddKrObjRow(AkrSpSubjID);
    };
    forms::CardOperationHooks().InitCardReestrInfo = [](forms::TCardForm& ACard) {
        if (auto* card = dynamic_cast<TAppartCardFrm*>(&ACard))
            card->InitCardReestrInfo();
    };
    forms::CardOperationHooks().PomTypeChanged = [](forms::TCardForm& ACard, int ASpPomTypeID) {
        if (auto* card = dynamic_cast<TAppartCardFrm*>(&ACard))
            card->CheckPomTypeNCodeChanged(ASpPomTypeID);
    };
    forms::CardOperationHooks().ClosePodReestrOsoboCennoeDI = [](services::ICard& ACard, const Variant& ADat) {
        // only the card the user sees takes part
        if (TAppartCardFrm* card = TAppartCardFrm::FromCard(&ACard); card && card->isVisible())
            card->ClosePodReestrOsoboCennoeDI(ADat);
    };
    // The value itself carries no information. The variable exists so that its initializer runs,
    // and installs the hooks, during static initialization.
    return true;
}();

} // namespace

// Ends the open period of the sub-register named by OsoboCennoeReestrID on the given date, then
// recomputes which sub-register the card shows as current. The period rows live in the PodReestr
// sub form, while the current value is a field of the card row, so both have to change together.
void TAppartCardFrm::ClosePodReestrOsoboCennoeDI(const Variant& ADat)
{
    const int ocdi = services::SystemConsts().OsoboCennoeReestrID;
    // The form is asked for through CreateSubForm because its rows are needed even if the user has
    // not opened the periods. Modes 1 and 7, a zero OsoboCennoeReestrID, an empty date or a closed
    // dataset each leave everything untouched.
    auto* f = dynamic_cast<T_PodReestrFrm*>(CreateSubForm(QStringLiteral("PodReestr"), false));
    if (!f || f->Mode() == 1 || f->Mode() == 7 || ocdi == 0 || ADat.IsEmptyOrNull() || !f->CDS_ || !f->CDS_->Active())
        return;
    db::TDataSet* rows = f->CDS_;
    // Dates are compared as whole days. A date-time holds the time of day in its fraction, so
    // 45000.75 becomes 45000, and a period that begins on the closing day still counts as begun,
    // whatever the hour.
    const double dat = std::floor(ADat.AsDateTime().Value());
    const double today = std::floor(TDateTime::Today().Value());
    // Reads a period limit as a whole day and replaces a missing one by AEmpty. The calls below
    // pass 0 for a missing start and 1e9 for a missing end, so a row without dates covers every
    // real day.
    auto day = [rows](const char* AName, double AEmpty) {
        const db::TField& v = rows->FieldByName(QString::fromLatin1(AName));
        return v.IsNull() ? AEmpty : std::floor(v.AsDateTime().Value());
    };
    Variant current;
    {
        // The walk object lives in its own block, so it is gone before the card row is put into
        // editing below.
        services::TDataSetWalk walk(rows);
        bool closed = false;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // One row at most is closed: the first in dataset order that belongs to this
            // sub-register, has no end date and began no later than the closing day. The flag
            // stops a second open row from being ended as well.
            if (!closed && IntOf(rows, "SpPodReestr_ID") == ocdi && rows->FieldByName(QStringLiteral("EndDat")).IsNull()
                && day("BegDat", 0) <= dat) {
                rows->Edit();
                rows->FieldByName(QStringLiteral("EndDat")).SetValue(ADat);
                rows->Post();
                closed = true;
            }
            // The test comes after the closing step on purpose, so a row closed in this very pass
            // is judged by its new end. With today at 45000, a row closed on 44999 no longer
            // counts as current, while one closed on 45000 still does, since the last day belongs
            // to the period. The first row that covers today wins.
            if (current.IsEmptyOrNull() && day("BegDat", 0) <= today && today <= day("EndDat", 1e9))
                current = rows->FieldByName(QStringLiteral("SpPodReestr_ID")).Value();
        }
        // When no period was closed the card keeps its sub-register as it is, even though the loop
        // may have found a current one.
        if (!closed)
            return;
    }
    // The card may already be in editing or inserting; calling Edit in just the other states keeps
    // the pending changes and the insert state as they are.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    // With no period covering today the field is emptied, so the card does not go on showing a
    // sub-register that has ended.
    CDS->FieldByName(QStringLiteral("SpPodReestr_ID")).SetValue(current.IsEmptyOrNull() ? Variant::Null() : current);
}

db::TDataSet* TAppartCardFrm::GetOwnersCDS()
{
    return CardOwnersCDS(*this);
}

// The description is a function-local static, built on the first call and shared by all later
// cards of this class. Nothing in it may depend on one card, its mode or its row. Differences
// between cards are made on the finished widgets, in the constructor and in AfterInit.
const TCardDecl& TAppartCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_объекта_имущества");
        c.MinWidth = 820;
        c.MinHeight = 640;
        c.HelpContext = 1;
        c.MainTab = {
            Panel(ORMEL_MEMBER(Panel1), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("№ карточки")).OfKind(ui::TValueKind::vkMemo),
                    Field(ORMEL_MEMBER(ReestrDBLEdit), "SpReestr_ID", QStringLiteral("Реестр/Тип")).List("SpReestrCDS"),
                    Row(QStringLiteral("Подреестр"),
                        {
                            Field(ORMEL_MEMBER(PodReestrDBEditTree), "SpPodReestr_ID")
                                .List("SpReestrCDS")
                                .ReadOnly()
                                .WithStretch(1),
                            // the periods of the sub-registers, the current one of which the editor shows
                            Button(ORMEL_MEMBER(PodReestrBtn), QStringLiteral("...")).ViewRight("PodReestr"),
                        }),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS").StateEditor(),
                    Row(QStringLiteral("Реестр"),
                        {
                            Field(ORMEL_MEMBER(NReestrDbEdit), "NReestr").ReadOnly().WithStretch(1),
                            Field(ORMEL_MEMBER(DReestrDbEdit), "DReestr").ReadOnly(),
                            Button(ORMEL_MEMBER(NReestrBtn), QStringLiteral("№ в реестре")).ViewRight("NReestr"),
                        }),
                    Panel(ORMEL_MEMBER(BuildPanel), TLayout::Form,
                        {
                            FieldWithButton(
                                QStringLiteral("Здание"), Field(ORMEL_MEMBER(BuildDbEdit), "Build_ID"), ORMEL_MEMBER(actBuild))
                                .CaptionAs(ORMEL_MEMBER(lbBuild)),
                            FieldWithButton(QStringLiteral("Объект (ИК)"), Field(ORMEL_MEMBER(ObjEdit), "Obj_ID").Hidden(),
                                Button(ORMEL_MEMBER(actObj), QStringLiteral("...")).Hidden())
                                .CaptionAs(ORMEL_MEMBER(lbObj)),
                        }),
                    Field(ORMEL_MEMBER(NameDbEdit), "Name", QStringLiteral("Наименование")),
                    Field(ORMEL_MEMBER(FullNameDBEdit), "FullName", QStringLiteral("Полное наименование"))
                        .OfKind(ui::TValueKind::vkMemo),
                    Row(QStringLiteral("Номер помещения"),
                        {
                            Field(ORMEL_MEMBER(AppartmentDbEdit), "Appartment").WithStretch(1),
                            Field(ORMEL_MEMBER(BuildYearDBEdit), "Build_Year", QStringLiteral("Год постройки"))
                                .OfKind(ui::TValueKind::vkInteger),
                        }),
                    Panel(ORMEL_MEMBER(CuratorPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(CuratorDBEdit), "AdmUsers_ID_Curator", QStringLiteral("Куратор"))
                                .List("rUsersCDS"),
                        }),
                    Group(ORMEL_MEMBER(KadastrPanel), QStringLiteral("Кадастровый и условный номера"), TLayout::Form,
                        {
                            // the number's parts on one line: the area, the quarter, the three parts of the number
                            Row(QStringLiteral("Кадастровый номер"),
                                {
                                    Field(ORMEL_MEMBER(AreaDBEdit), "Area").ReadOnly(),
                                    Field(ORMEL_MEMBER(KvartalDBLEdit), "SpKvartal_ID").List("SpKvartalCDS").WithStretch(1),
                                    Button(ORMEL_MEMBER(KvartalBtn), QStringLiteral("Кв.")),
                                    Field(ORMEL_MEMBER(KNumDBEdit), "KNum"),
                                    Field(ORMEL_MEMBER(KNum2DBEdit), "KNum2"),
                                    Field(ORMEL_MEMBER(KNum3DBEdit), "KNum3"),
                                    Button(ORMEL_MEMBER(ClearKNumBtn), QStringLiteral("Очистить")),
                                    Button(ORMEL_MEMBER(KNumPrimBtn), QStringLiteral("П")),
                                    Button(ORMEL_MEMBER(RosReestrInfoBtn), QStringLiteral("ПКК")).Hidden(),
                                }),
                            Custom(ORMEL_MEMBER(DocKNumEdit)),
                            DateField(ORMEL_MEMBER(KNumDatDBEdit), "KNumDat", QStringLiteral("Присвоен")),
                            Field(ORMEL_MEMBER(KNumPrimMemo), "KNumPrim", QStringLiteral("Примечание к номеру")),
                            Field(ORMEL_MEMBER(KadastrDBEdit), "Kadastr", QStringLiteral("Условный номер")),
                        }),
                    Panel(ORMEL_MEMBER(SInfoPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(SDbEdit), "S", QStringLiteral("Площадь")).CaptionAs(ORMEL_MEMBER(SLabel)),
                            Button(ORMEL_MEMBER(SBtn), QStringLiteral("...")),
                            Field(ORMEL_MEMBER(BuildSDBEdit), "RegS", QStringLiteral("Пл. рег."))
                                .CaptionAs(ORMEL_MEMBER(BuildSLabel)),
                            Button(ORMEL_MEMBER(BuildSBtn), QStringLiteral("...")),
                            Field(ORMEL_MEMBER(LivingSEdit), "LivingS", QStringLiteral("Жилая площадь"))
                                .CaptionAs(ORMEL_MEMBER(LivingSLabel)),
                            Button(ORMEL_MEMBER(LivingSBtn), QStringLiteral("...")),
                            Field(ORMEL_MEMBER(TotalUsableSEdit), "TotalUsableS", QStringLiteral("Общая полезная площадь"))
                                .CaptionAs(ORMEL_MEMBER(TotalUsableSLabel)),
                            Button(ORMEL_MEMBER(TotalUsableSBtn), QStringLiteral("...")),
                        }),
                    Panel(ORMEL_MEMBER(GilInfoPanel), TLayout::Form,
                        {
                            FieldWithButton(QStringLiteral("Кол-во кв."), Field(ORMEL_MEMBER(QuantityDBEdit), "QuantityFlats"),
                                ORMEL_MEMBER(QuantityBtn))
                                .CaptionAs(ORMEL_MEMBER(QuantityLabel)),
                            FieldWithButton(QStringLiteral("Этажность"), Field(ORMEL_MEMBER(FloorsDBEdit), "Floors"),
                                ORMEL_MEMBER(FloorsBtn)),
                            FieldWithButton(
                                QStringLiteral("Этаж"), Field(ORMEL_MEMBER(FloorDBEdit), "Floor"), ORMEL_MEMBER(FloorBtn)),
                        }),
                    Field(ORMEL_MEMBER(CountActualObjDBEdit), "CountActualObj", QStringLiteral("Актуальных подобъектов"))
                        .ReadOnly()
                        .CaptionAs(ORMEL_MEMBER(GRoomLabel)),
                    FieldWithButton(QStringLiteral("Кадастровая стоимость"), Field(ORMEL_MEMBER(CadCostDBEdit), "CadastrCost"),
                        ORMEL_MEMBER(CadCostBtn))
                        .CaptionAs(ORMEL_MEMBER(CadCostLabel)),
                    FieldWithButton(QStringLiteral("Балансовая стоимость"), Field(ORMEL_MEMBER(BalCostDBEdit), "BalCost"),
                        ORMEL_MEMBER(BalCostBtn)),
                    FieldWithButton(QStringLiteral("Остаточная стоимость"), Field(ORMEL_MEMBER(OstCostDBEdit), "OstCost"),
                        ORMEL_MEMBER(OstCostBtn)),
                    Panel(ORMEL_MEMBER(ApNaznPanel), TLayout::Form,
                        {
                            Row(QStringLiteral("Назначение"),
                                {
                                    Field(ORMEL_MEMBER(NaznDBLEdit), "SpNazn_ID").List("SpNaznCDS").WithStretch(1),
                                    Field(ORMEL_MEMBER(NaznDBLEditTree), "SpNazn_ID").List("SpNaznCDS").WithStretch(1).Hidden(),
                                    Button(ORMEL_MEMBER(actShowNaznSpr), QStringLiteral("Назначение")),
                                })
                                .CaptionAs(ORMEL_MEMBER(lbNazn)),
                            FieldWithButton(QStringLiteral("Примечание к назначению"),
                                Field(ORMEL_MEMBER(NaznPrimDBEdit), "NaznPrim"), ORMEL_MEMBER(actShowNaznPrimSpr)),
                        }),
                    Panel(ORMEL_MEMBER(KatBuildPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(KatBuildDBLEdit), "SpKatBuild_ID", QStringLiteral("Категория"))
                                .List("SpKatBuildCDS_")
                                .WithStretch(1),
                            Field(ORMEL_MEMBER(KatBuildKDBEdit), "KatBuildK").ReadOnly(),
                            Button(ORMEL_MEMBER(KatBuildBtn), QStringLiteral("...")),
                        }),
                    Panel(ORMEL_MEMBER(MemorialPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(MemorialCB), "Memorial", QStringLiteral("Памятник")),
                            Field(ORMEL_MEMBER(MemorialRegNumDBEdit), "MemorialRegNum").ReadOnly(),
                            Button(ORMEL_MEMBER(actMemorialRegNum), QStringLiteral("Номер")).ViewRight("Memorial"),
                            Field(ORMEL_MEMBER(SKBCB), "IsSKB", QStringLiteral("СКБ (соц.,культ.,быт)")),
                            Field(ORMEL_MEMBER(IsSMBusinessCB), "IsSMBusiness", QStringLiteral("СМП (среднее и малое пр.)")),
                            Field(ORMEL_MEMBER(IsNoRegCB), "IsNoReg", QStringLiteral("Не требует регистрации")).Hidden(),
                        }),
                    Panel(ORMEL_MEMBER(PhysicallyLiquidatedPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(PhysicallyLiquidatedReasonLabel), "ArhReason",
                                QStringLiteral("Физически ликвидировано:"))
                                .ReadOnly(),
                        }),
                }),
            DockSite(ORMEL_MEMBER(MainTabDockSite)),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Балансодержатель"),
                        {
                            Field(ORMEL_MEMBER(BalIDDBEdit), "BalID"),
                            Button(ORMEL_MEMBER(BalIDSelectBtn), QStringLiteral("...")),
                            Button(ORMEL_MEMBER(BalIDShowBtn), QStringLiteral("≡")),
                            Field(ORMEL_MEMBER(BalNameDBEdit), "BalName").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(BalIDCardBtn), QStringLiteral("Карточка")),
                        })
                        .CaptionAs(ORMEL_MEMBER(BalLabel)),
                }),
            Panel(TLayout::Horizontal,
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Включен")),
                    Field(ORMEL_MEMBER(CreateReasonDbLEdit), "SpCreateReason_ID").List("SpCreateReasonCDS"),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Исключен")).ReadOnly(),
                    Field(ORMEL_MEMBER(ArhReasonDBEdit), "ArhReason").ReadOnly(),
                    Button(ORMEL_MEMBER(CreateBtn), QStringLiteral("Включение")),
                    Button(ORMEL_MEMBER(ArhBtn), QStringLiteral("В архив")),
                    Button(ORMEL_MEMBER(HistBtn), QStringLiteral("История")).ViewRight("Hist"),
                    Button(ORMEL_MEMBER(PictBtn), QStringLiteral("Фото")).ViewRight("Pict"),
                    Button(ORMEL_MEMBER(PlanBtn), QStringLiteral("План")).Hidden(),
                    Button(ORMEL_MEMBER(AutoBtn), QStringLiteral("Операции")),
                    Button(ORMEL_MEMBER(GISBtn), QStringLiteral("Карта (ГИС)")),
                    Button(ORMEL_MEMBER(UserOperBtn), QStringLiteral("Протокол")).ViewRight("UserOper").Hidden(),
                }),
        };
        // the management company, the tenant, the contract and the notes on a page of their own, so that the main
        // tab keeps its groups whole
        c.Pages = {
            Page(ORMEL_MEMBER(OtherTab), QStringLiteral("Дополнительно"),
                {
                    Panel(ORMEL_MEMBER(Panel3), TLayout::Form,
                        {
                            Panel(ORMEL_MEMBER(MCompanyPanel), TLayout::Horizontal,
                                {
                                    Field(ORMEL_MEMBER(MCIDEdit), "MCID", QStringLiteral("Управляющая компания")),
                                    Button(ORMEL_MEMBER(MCSelectBtn), QStringLiteral("...")),
                                    Button(ORMEL_MEMBER(MCShowBtn), QStringLiteral("≡")),
                                    Field(ORMEL_MEMBER(MCNameDBEdit), "MCName").ReadOnly().WithStretch(1),
                                    Button(ORMEL_MEMBER(MCCardBtn), QStringLiteral("Карточка")),
                                }),
                            Field(ORMEL_MEMBER(ArIDDBEdit), "ArName", QStringLiteral("Арендатор/Пользователь")).ReadOnly(),
                            Field(ORMEL_MEMBER(DogStrEdit), "DogStr", QStringLiteral("Договор")).ReadOnly(),
                            FieldWithButton(QStringLiteral("Расположение/Литеры/Номера на плане"),
                                Field(ORMEL_MEMBER(LocationDBEdit), "Location"), ORMEL_MEMBER(actShowLocationSpr))
                                .CaptionAs(ORMEL_MEMBER(lbLocation)),
                            FieldWithButton(QStringLiteral("Дополнительная информация"),
                                Field(ORMEL_MEMBER(OtherInfoDBEdit), "OtherInfo"), ORMEL_MEMBER(actShowOtherInfoSpr)),
                            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                        }),
                }),
            // the capital-repair operator over the contributions, filled when the page is first shown
            Page(ORMEL_MEMBER(krTab), QStringLiteral("Кап. ремонт"),
                {
                    DockPanel(QStringLiteral("krSpSubjFragment"), QStringLiteral("Оператор (кап. ремонт)"),
                        QStringLiteral("T_krSpSubjFragmentFrm")),
                    FormPanel(ORMEL_MEMBER(krNachPlatGDFormDisplay)).WithStretch(1),
                }),
            // the object's details, each form filled when its page is first shown
            Page(ORMEL_MEMBER(KoefTab), QStringLiteral("Коэффициенты"),
                {DockPanel(QStringLiteral("Koef"), QStringLiteral("Коэффициенты"), QStringLiteral("T_KFrm"))}),
            // the address form of the department's settings (plain, extended or the address register's)
            Page(ORMEL_MEMBER(AdrTab), QStringLiteral("Адреса"),
                {DockPanel(QStringLiteral("Adr"), QStringLiteral("Адреса объекта учета"))}),
            Page(ORMEL_MEMBER(ClassificationTab), QStringLiteral("Классификация"),
                {DockPanel(
                    QStringLiteral("Classification"), QStringLiteral("Классификация"), QStringLiteral("T_ClassificationFrm"))}),
            Page(ORMEL_MEMBER(EClassificationTab), QStringLiteral("Аварийность"),
                {DockPanel(QStringLiteral("EClassification"), QStringLiteral("Стадии аварийности"),
                    QStringLiteral("T_ClassificationFrm"))}),
            Page(ORMEL_MEMBER(CodeTab), QStringLiteral("Коды"),
                {DockPanel(QStringLiteral("Code"), QStringLiteral("Классификационные коды объекта учета"),
                    QStringLiteral("T_CodeFrm"))}),
            Page(ORMEL_MEMBER(CostTab), QStringLiteral("Стоимость"),
                {DockPanel(QStringLiteral("Cost"), QStringLiteral("Экономические характеристики объекта учета"),
                    QStringLiteral("T_CostFrm"))}),
            Page(ORMEL_MEMBER(DocsTab), QStringLiteral("Документы"),
                {DockPanel(QStringLiteral("Docs"), QStringLiteral("Документы"), QStringLiteral("T_DocFrm"))}),
            // the object's own auctions, then those of the contracts letting it, only shown
            Page(ORMEL_MEMBER(AuctionTab), QStringLiteral("Аукционы/Торги"),
                {DockPanel(QStringLiteral("Auction"), QStringLiteral("Аукционы/Торги"), QStringLiteral("T_AuctionFrm"))}),
            // the property-control inspections that include the object, for the registers bound to the page
            Page(ORMEL_MEMBER(MIKTab), QStringLiteral("Имущественный контроль"),
                {DockPanel(QStringLiteral("MIK"), QStringLiteral("Имущественный контроль"), QStringLiteral("TzkMainSpisFrm"))}),
            // the right holders' form of the department's settings (with the treasury movement, or the older one)
            Page(ORMEL_MEMBER(OwnersTab), QStringLiteral("Субъекты права"),
                {DockPanel(QStringLiteral("Owners"), QStringLiteral("Субъекты права"))}),
            Page(ORMEL_MEMBER(ObjLandTab), QStringLiteral("Земельные участки"),
                {DockPanel(
                    QStringLiteral("ObjLand"), QStringLiteral("Земельные участки объекта"), QStringLiteral("TObjLandFrm"))}),
            Page(ORMEL_MEMBER(PartsTab), QStringLiteral("Части помещений"),
                {DockPanel(QStringLiteral("Parts"), QStringLiteral("Части помещений"), QStringLiteral("T_PartsFrm"))}),
            Page(ORMEL_MEMBER(NaznTab), QStringLiteral("Назначение"),
                {DockPanel(QStringLiteral("Nazn"), QStringLiteral("Назначение"), QStringLiteral("T_NaznFrm"))}),
            Page(ORMEL_MEMBER(ChecksTab), QStringLiteral("Признаки"),
                {DockPanel(QStringLiteral("Checks"), QStringLiteral("Признаки"), QStringLiteral("T_ChecksFrm"))}),
            Page(ORMEL_MEMBER(BlagoTab), QStringLiteral("Благоустройство"),
                {DockPanel(QStringLiteral("Blago"), QStringLiteral("Благоустройство"), QStringLiteral("T_BlagoFrm"))}),
            // the moves of the premises between the residential and the non-residential fund
            Page(ORMEL_MEMBER(TransferGNGTab), QStringLiteral("Переводы"),
                {DockPanel(QStringLiteral("TransferGNG"), QStringLiteral("Переводы"), QStringLiteral("TTransferGNGCardFrm"))}),
            // the objects included in this one: a house's premises, a flat's rooms, a complex's objects
            Page(ORMEL_MEMBER(GRoomTab), QStringLiteral("Комнаты"),
                {DockPanel(QStringLiteral("GRoom"), QStringLiteral("Комнаты"), QStringLiteral("TAppartSpisFrm"))}),
            // a residential house: its flats grouped by residents and the contracts that move them out
            Page(ORMEL_MEMBER(ResettlementTab), QStringLiteral("Переселение"),
                {DockPanel(QStringLiteral("Resettlement"), QStringLiteral("Переселение"), QStringLiteral("TResettlementFrm"))}),
            // the company behind a block of shares: its governing bodies and meetings
            Page(ORMEL_MEMBER(ADPTab), QStringLiteral("АДП"),
                {DockPanel(QStringLiteral("AppartADP"), QStringLiteral("АДП"), QStringLiteral("T_AppartADPFrm"))}),
        };
        // a copy is a new object: not its register number, holder, treasury marks, exclusion or inclusion document
        c.NotCopied = Names({"EndDat", "SpArhReason_ID", "DocsIn_ID", "DocsOut_ID", "NReestr", "DReestr", "NReestr_UrFizID",
            "OldInKazna", "InKazna", "InZabalans", "BalID", "BalName", "BalINN", "Main_ID", "Parent_ID", "ArhReason",
            "PhysicallyLiquidated"});
        // The first name of each triple is the alias by which the rest of the code asks for the
        // form, such as SubForm with "NReestr", CreateSubForm with "PodReestr" or
        // ShowCardDetailModal with "Hist". A changed alias has to be changed in those calls too,
        // since they are plain strings the compiler does not check.
        c.SubForms = SubFormsOf({{"NReestr", "T_NReestrFrm", "NReestr"}, {"PodReestr", "T_PodReestrFrm", "PodReestr"},
            {"Hist", "T_HistFrm", "Hist"}, {"Pict", "T_PictFrm", "Pict"}, {"Changes", "T_ChangesFrm", ""},
            {"Memorial", "T_MemorialFrm", "Memorial"}, {"NameHist", "TUrFizNameHistFrm", ""}, {"Files", "T_FilesFrm", ""},
            {"krNachPlat", "T_krNachPlatFrm", "krNachPlat"}, {"krObj", "T_krObjFrm", "krObj"}});
        // These lists are separate from NotCopied: that one names fields of the card row, these
        // name sub forms whose own rows go along with a copy.
        c.CopiedSubForms = Names({"PodReestr", "Pict", "Hist", "krObj", "NReestr", "NameHist"});
        // a sub-object is used, divided and fitted out as its parent is
        c.ParentDetailForms = Names({"LNazn", "Parts", "Blago", "Nazn"});
        return c;
    }();
    return d;
}

// The order matters throughout. The base class receives the declaration, the adapter is made next,
// and BuildForm comes before the rest because the following lines use the editors and buttons as
// members. Nothing here reads the row, which arrives later with Init; just settings and the
// surroundings of the widget are looked at.
TAppartCardFrm::TAppartCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
    , FCard(std::make_unique<TAppartCardAdapter>(*this))
{
    BuildForm();
    setObjectName(QStringLiteral("AppartCardFrm"));
    Generator = QStringLiteral("Appart");
    // the short memos of the main tab keep to a line or two, so that its groups keep their rows
    for (QWidget* m :
        {static_cast<QWidget*>(NKarDBEdit), static_cast<QWidget*>(KNumPrimMemo), static_cast<QWidget*>(NaznPrimDBEdit)})
        m->setMaximumHeight(ui::kEditorHeight + 6);
    // Two editor heights plus 6 pixels, against one height plus 6 for the memos above, since a
    // full name more often needs a second line.
    FullNameDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    IsOwnerForm = true;
    // embedded in the object-tree card: that card is the owner's owner
    for (QWidget* p = AParent; p; p = p->parentWidget())
        if (auto* tree = dynamic_cast<TCardFrm*>(p)) {
            // The search climbs from the direct parent and stops at the nearest tree card. CardFrm
            // stays unset for a card that stands alone, which is why later uses test it first.
            CardFrm = tree;
            break;
        }
    // Publishes this card as the open object card. FormDestroy releases the slot, so the published
    // adapter pointer is withdrawn while the adapter still exists.
    FOpenCardSlot.Take(services::OpenCards().AppartCard, FCard.get());
    HookFastButtons();
    QObject::connect(NReestrBtn, &QPushButton::clicked, this, [this] { EditNReestr(false, true, false); });
    QObject::connect(PodReestrBtn, &QPushButton::clicked, this, [this] { actShowPodreestrFormExecute(); });
    QObject::connect(HistBtn, &QPushButton::clicked, this, [this] { ShowCardDetailModal(*this, QStringLiteral("Hist")); });
    QObject::connect(CreateBtn, &QPushButton::clicked, this, [this] { CreateBtnClick(); });
    QObject::connect(ArhBtn, &QPushButton::clicked, this, [this] { ArhBtnClick(); });
    {
        auto* operations = new QMenu(AutoBtn);
        operations->setObjectName(QStringLiteral("OperationPopupMenu"));
        G1 = operations->addAction(QStringLiteral("Принадлежность к базе данных"));
        G1->setObjectName(QStringLiteral("G1"));
        QObject::connect(G1, &QAction::triggered, this, [this] { G1Click(); });
        // a building's new right holders for it and the premises in it
        NChangeOwnerMaster = operations->addAction(QStringLiteral("Мастер смены субъекта права"));
        NChangeOwnerMaster->setObjectName(QStringLiteral("NChangeOwnerMaster"));
        // The handler reads the ID when the item is chosen and not when the menu is built, because
        // the card has no row at this point. The fixed 61 matches the register that makes the item
        // visible in the aboutToShow handler below.
        QObject::connect(NChangeOwnerMaster, &QAction::triggered, this,
            [this] { services::ShowChangeOwnerMaster(61, IntOf(CDS, "ID"), 0, QString::number(IntOf(CDS, "ID"))); });
        // the treasury right-holders window is not on the card yet: its movements are reached from here
        struct TKaznaItem {
            // Name becomes the object name and Caption the visible text. Kind and Mode are the two
            // arguments for RunKaznaMaster in the rows of kind 1; rows of kind 0 are given
            // handlers of their own after the loop.
            const char* Name;
            const char* Caption;
            int Kind, Mode;
        };
        // The order of the first three rows is fixed, because they are picked out by position as
        // KaznaActions[0] to [2] below. A new row belongs at the end, unless those indexes are
        // changed with it. A name ending in "Edit" also has a meaning: its item stays enabled
        // outside the edit mode.
        static const TKaznaItem kKaznaItems[] = {
            {"InKaznaItem", "Включить в казну", 0, 11},
            {"OutKaznaItem", "Исключить из казны", 0, 12},
            {"ShowKaznaItem", "Сведения о нахождении в казне", 0, 2},
            {"NZabalansIn", "Поставить на забалансовый учет", 1, 11},
            {"NZabalansOut", "Снять с забалансового учета", 1, 12},
            {"NZabalansEdit", "Сведения о забалансовом учете", 1, 2},
        };
        QMenu* kazna = operations->addMenu(QStringLiteral("Движение в казне"));
        kazna->setObjectName(QStringLiteral("KaznaPopupMenu"));
        for (const TKaznaItem& k : kKaznaItems) {
            QAction* a = kazna->addAction(QString::fromUtf8(k.Caption));
            a->setObjectName(QString::fromLatin1(k.Name));
            KaznaActions.push_back(a);
            // Leaves the items of kind 0 unconnected here. Connecting them in the loop as well
            // would run two handlers for one click.
            if (k.Kind == 0)
                continue;
            // The table row is captured by value. Its strings are literals, so the copied pointers
            // stay valid for as long as the action can be triggered.
            QObject::connect(a, &QAction::triggered, this, [this, k] { RunKaznaMaster(k.Kind, k.Mode); });
        }
        InKaznaItem = KaznaActions[0];
        OutKaznaItem = KaznaActions[1];
        ShowKaznaItem = KaznaActions[2];
        QObject::connect(InKaznaItem, &QAction::triggered, this, &TAppartCardFrm::InKaznaItemClick);
        QObject::connect(OutKaznaItem, &QAction::triggered, this, &TAppartCardFrm::OutKaznaItemClick);
        QObject::connect(ShowKaznaItem, &QAction::triggered, this, &TAppartCardFrm::ShowKaznaItemClick);
        NChangeReestrMaster = operations->addAction(QStringLiteral("Смена реестра"));
        NChangeReestrMaster->setObjectName(QStringLiteral("NChangeReestrMaster"));
        QObject::connect(NChangeReestrMaster, &QAction::triggered, this, &TAppartCardFrm::NChangeReestrMasterClick);
        operations->addSeparator();
        FilesItem = operations->addAction(QStringLiteral("Прикрепленные файлы"));
        FilesItem->setObjectName(QStringLiteral("FilesItem"));
        QObject::connect(FilesItem, &QAction::triggered, this, [this] { ShowCardFiles(*this); });
        // Item states are worked out each time the menu is about to open, not once in the
        // constructor, since the mode and the row change during the life of the card. A disabled
        // item here therefore says nothing about the next opening.
        QObject::connect(operations, &QMenu::aboutToShow, this, [this] {
            NChangeOwnerMaster->setVisible(services::GetDataSetReestrID(CDS, OrmelProperties().Reestr()) == 61);
            NChangeReestrMaster->setEnabled(IsEditMode());
            FilesItem->setEnabled(DetailDialogAvailable(*this, "Files"));
            // A general rule for the whole submenu: editing enables an item, and so does a name
            // ending in "Edit". Outside the edit mode that leaves NZabalansEdit. The three lines
            // after the loop then override the first three items with their rights, so they have
            // to stay after it.
            for (QAction* a : KaznaActions)
                a->setEnabled(IsEditMode() || a->objectName().endsWith(QLatin1String("Edit")));
            // the treasury movements are operations of their own in the rights
            InKaznaItem->setEnabled(IsEditMode() && KaznaOperAllowed(91, false));
            OutKaznaItem->setEnabled(IsEditMode() && KaznaOperAllowed(92, true));
            // Viewing is possible in either case but under different operations: 94 is checked
            // when the card is being edited and 93 when it is not.
            ShowKaznaItem->setEnabled(KaznaOperAllowed(IsEditMode() ? 94 : 93, false));
        });
        AutoBtn->setMenu(operations);
    }
    QObject::connect(PictBtn, &QPushButton::clicked, this, [this] { ShowCardDetailModal(*this, QStringLiteral("Pict")); });
    QObject::connect(actMemorialRegNum, &QPushButton::clicked, this, &TAppartCardFrm::actMemorialRegNumExecute);
    QObject::connect(ClearKNumBtn, &QPushButton::clicked, this, [this] { ClearKNumBtnClick(); });
    QObject::connect(PlanBtn, &QPushButton::clicked, this, &TAppartCardFrm::PlanBtnClick);
    InstallCommands();
    // This signal comes after the page has changed, too late to prevent it. The check that can
    // refuse a change sits in eventFilter, for which the filter is installed on the tab bar next.
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int) { PageControlChange(); });
    // another tab only once the pending detail rows are posted
    PageControl->tabBar()->installEventFilter(this);

    // the balance holder's caption is the name of the owner type 1, read once at start
    const QString holder = services::HasServices() ? services::SystemConsts().BalansHolderCaption : QString();
    if (BalLabel)
        BalLabel->setText(holder.isEmpty() ? QStringLiteral("Балансодержатель") : holder);
    // Without a non-blank GISName constant there is no map to open, so the button stays disabled.
    // HasServices is tested first, because the constant can be read just when services exist.
    GISBtn->setEnabled(services::HasServices() && !services::ReadConstValue(QStringLiteral("GISName")).trimmed().isEmpty());
    // The plain list and the tree are two editors over the same field, SpNazn_ID, and exactly one
    // of them is shown. Code that handles the value has to consider both, as HookEditors does.
    const bool tree = services::HasServices() && Yes("SpNaznWithTree");
    NaznDBLEditTree->setVisible(tree);
    NaznDBLEdit->setVisible(!tree);
}

// The body of the destructor runs while the members of this class still exist, whereas the child
// widgets are deleted later by the QWidget base. What the children could still call back into has
// to be cut off here.
TAppartCardFrm::~TAppartCardFrm()
{
    FormDestroy();
}

void TAppartCardFrm::FormDestroy()
{
    // a number reserved and never saved goes back, its hole kept for the next caller
    if (auto* f = dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr"))))
        ReleaseReestrCategoryNumLock(true, f, false);
    // The validators are closures over this card. The editors outlive the derived part of the card
    // for a moment, and one that validated during its own destruction would call into an object
    // already half gone. Clearing the functions prevents that.
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(StateDBLEdit), static_cast<ui::TOrmelDataEditor*>(ReestrDBLEdit), ObjEdit})
        if (e)
            e->OnValidate = nullptr;
    FOpenCardSlot.Release();
}

// The texts are in the genitive because CaptionFor puts them behind words such as "Карточка" or
// "Добавление". A new entry has to keep that form. A register not in the table gives the general
// "объекта учета", so the caption is never left without an object.
QString TAppartCardFrm::ObjectKindText(int AReestr)
{
    static const std::pair<int, const char*> kKinds[]
        = {{61, "Жилого здания"}, {1, "Жилого помещения"}, {21, "Жилой комнаты"}, {2, "Нежилого помещения"},
            {6, "Здания, сооружения"}, {10, "Объекта внешнего благоустройства"}, {3, "Объекта незавершенного строительства"},
            {4, "Объекта других типов"}, {7, "Объекта инженерной инфраструктуры"}, {8, "Объекта движимого имущества"},
            {78, "Объекта интеллектуальной собственности"}, {9, "Объекта имущественного комплекса"},
            {5, "Объекта наружной рекламы"}, {12, "Акций, долей, паев"}, {14, "Долей имущества"}, {23, "Космического объекта"},
            {28, "Воздушного/Морского судна"}, {24, "Долей в уставных капиталах хозяйственных обществ"}, {37, "Долей З/С/ОНС"},
            {33, "Долей ВМС"}, {34, "Долей КО"}, {48, "Долей ДИ"}, {38, "Иного ДИ"}};
    for (const auto& [reestr, text] : kKinds)
        if (reestr == AReestr)
            return QString::fromUtf8(text);
    return QStringLiteral("объекта учета");
}

// Joins an action and an object kind into the window title. Mode 2 for register 61 gives
// "Изменение атрибутов Жилого здания", modes 3 and 4 give "Добавление Жилого здания", and the
// remaining modes give "Карточка Жилого здания".
QString TAppartCardFrm::CaptionFor(int AMode, int AReestr, bool AInKazna)
{
    QString kind = ObjectKindText(AReestr);
    // The warning is added in modes 1, 2 and 7. An object being added in mode 3 or 4 gets none,
    // even if the flag is passed as true.
    if (AInKazna && (AMode == 1 || AMode == 2 || AMode == 7))
        kind += QStringLiteral(". ВНИМАНИЕ! ОБЪЕКТ В КАЗНЕ");
    // The limit of 255 characters applies to the kind together with the warning. The leading words
    // are put in front afterwards and are not counted.
    kind.truncate(255);
    switch (AMode) {
    case 2: return QStringLiteral("Изменение атрибутов ") + kind;
    case 3:
    case 4: return QStringLiteral("Добавление ") + kind;
    default: return QStringLiteral("Карточка ") + kind;
    }
}

// Chooses the start date of a copied object. A source in state 3 with an end date is continued
// without a gap or an overlap: an end of 31 December at 14:30 is cut to the day and gives 1
// January. Otherwise the result is today or null, as the setting passed by the caller decides.
Variant TAppartCardFrm::CopyBegDat(int ASourceState, const Variant& ASourceEndDat, bool ABeginToday)
{
    if (ASourceState == 3 && !ASourceEndDat.IsEmptyOrNull())
        return Variant(TDateTime(std::floor(ASourceEndDat.AsDateTime().Value()) + 1));
    return ABeginToday ? Variant(TDateTime::Today()) : Variant::Null();
}

// Puts the parts of the cadastral number together for display. Area "77:01:", quarter "0001001:",
// number "0012" and second part "003" give "77:01:0001001:12:3". The zeros of the area and the
// quarter stay, since just the last three parts go through the trimming function.
QString TAppartCardFrm::FullKNumText(
    const QString& AArea, const QString& AKvartal, const QString& AKNum, const QString& AKNum2, const QString& AKNum3)
{
    // the leading zeros of each part go, the blanks go last
    auto part = [](QString APart) {
        // Zeros are overwritten with blanks instead of being cut out, because the final line
        // removes blanks anyway. The loop stops at the first character that is not a zero, so
        // "0102" becomes " 102" and its inner zero survives.
        for (int i = 0; i < APart.size() && APart[i] == QLatin1Char('0'); ++i)
            APart[i] = QLatin1Char(' ');
        return APart;
    };
    QString r = AArea + AKvartal + part(AKNum);
    // The two further parts bring their own colon, so an absent part leaves no separator behind.
    // The first number has none added, as no colon is put between the quarter and it.
    for (const QString& p : {part(AKNum2), part(AKNum3)})
        if (!p.isEmpty())
            r += QLatin1Char(':') + p;
    return r.remove(QLatin1Char(' '));
}

// Takes the values as the bound editors display them, so a change not yet saved to the server is
// included once it has reached the field. An editor without a field contributes an empty text.
QString TAppartCardFrm::FullKNum() const
{
    auto text = [](ui::TOrmelDataEditor* AEditor) {
        const db::TField* f = AEditor->Field();
        return f ? f->DisplayText() : QString();
    };
    // the quarter as its list shows it
    QString kvartal;
    // The field holds the ID of the quarter, which must not appear in the number, so its name is
    // looked up. If the field is null, the list cannot be resolved or the ID is not in it, the
    // number is put together without a quarter and no error is raised.
    if (const db::TField* k = KvartalDBLEdit->Field(); k && !k->IsNull())
        if (db::TDataSet* list = forms::ResolveList(QStringLiteral("SpKvartalCDS")))
            if (const Variant name = list->Lookup(QStringLiteral("ID"), k->Value(), QStringLiteral("Name"));
                !name.IsEmptyOrNull())
                kvartal = name.AsString();
    return FullKNumText(text(AreaDBEdit), kvartal, text(KNumDBEdit), text(KNum2DBEdit), text(KNum3DBEdit));
}

// Tells whether a typed character may enter a cadastral number part. Codes 8, 13 and 27 are
// Backspace, Enter and Escape: Qt delivers them as key text as well, and eventFilter drops what is
// refused here, so without them these keys would stop working in the editors.
bool TAppartCardFrm::KNumDBEditKeyPress(QChar AChar)
{
    const ushort c = AChar.unicode();
    return AChar.isDigit() || c == ' ' || c == '/' || c == ':' || c == 8 || c == 13 || c == 27;
}

// True just when all three means of identification are missing at once. One of them is enough, and
// a number made of blanks counts as missing.
bool TAppartCardFrm::LacksIdentification(bool AHasMainAddress, const QString& AKNum, const QString& AKadastr)
{
    return !AHasMainAddress && AKNum.trimmed().isEmpty() && AKadastr.trimmed().isEmpty();
}

QColor TAppartCardFrm::IskColorOfAnswer(int AAnswer, const QColor& ADefault)
{
    return services::IskColorOfAnswer(AAnswer, ADefault);
}

// Asks whether a register belongs to a named configuration item. An exception from the lookup
// counts as "no", so callers such as InitNewRecord carry on with their general behaviour instead
// of failing.
bool TAppartCardFrm::InReestrItem(int AReestr, const char* AWorkName) const
{
    try {
        return services::IsReestrInItem(AReestr, QString::fromLatin1(AWorkName));
    } catch (const std::exception&) {
        return false; // the configuration lacks the item
    }
}

// The row decides over the register the card was opened with, because a list may show records of
// several registers. The cast is needed as OrmelProperties is not a const method; nothing is
// changed through it.
int TAppartCardFrm::RecordReestr() const
{
    auto& p = const_cast<TAppartCardFrm*>(this)->OrmelProperties();
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return p.Reestr();
    return services::GetDataSetReestrID(CDS, p.Reestr());
}

// Prepares everything InitCard needs and then calls it. Several parameters bear the names of
// members, so inside this method a bare CDS is the dataset passed in, not the one the card shows,
// and members are written with "this->". The return value is that of InitCard, or false when there
// was nothing to show.
bool TAppartCardFrm::Init(db::TDataSet* CDS, db::TDataSet* OutCDS, int AMode, int AReestr, int AReestrMenuItem, bool ShowButtons,
    bool CanEditCard, int NewID, int NewMainID, int NewParentID, bool ReInit, db::TDataSet* BuildCDS, db::TDataSet* AppartCDS)
{
    // A menu item that cannot be found leaves the previous ReestrMenuItem in place, so it is not
    // replaced by an empty one on a repeated call.
    if (const services::TReestrMenuItem* item = services::HasServices() ? forms::ReestrItemOfArg(AReestrMenuItem) : nullptr)
        ReestrMenuItem = *item;
    // Worked out before the mode is adjusted, and from the dataset passed in. Modes 3, 4 and 7 may
    // go on with an empty dataset; in the others an empty one closes the pair of windows if the
    // card sits in the tree card.
    const bool empty = !CDS || !CDS->Active() || CDS->IsEmpty();
    // an empty dataset in the object-tree card: both windows go
    if (empty && AMode != 3 && AMode != 4 && AMode != 7 && CardFrm) {
        close();
        CardFrm->close();
        return false;
    }
    // These members have to be set before InitCard, since InitNewRecord, AfterCopy and AfterInit
    // read them as the new row is filled.
    this->OutCDS = OutCDS;
    this->AppartCDS = AppartCDS;
    this->NewMainID = NewMainID;
    this->NewParentID = NewParentID;
    // The source of a copy is the main object when one is passed, otherwise the dataset of the
    // card itself. AfterCopy uses the same pointer, so it has to stay valid through the
    // initialization.
    AddAsSourceCDS = AppartCDS ? AppartCDS : CDS;
    // The comparison keeps a repeated Init from adding the same dataset under "Build" a second
    // time.
    if (BuildCDS && DetailDataSet(QStringLiteral("Build")) != BuildCDS)
        AddDetailDataSet(BuildCDS, QStringLiteral("Build"), false, false);
    // A local copy is adjusted, not the parameter. A copy without a source row turns into a plain
    // addition, and the register choice below then follows the rules for mode 3.
    int mode = AMode;
    const bool sourceEmpty = !AddAsSourceCDS || !AddAsSourceCDS->Active() || AddAsSourceCDS->IsEmpty();
    if (mode == 4 && sourceEmpty)
        mode = 3;
    int reestr = AReestr;
    // A copy stays in the register of its source row. An addition takes the register passed in,
    // with combined ones narrowed first: 35 and 103 become 2, 36 becomes 6 and 104 becomes 8. The
    // result then goes through ResolveAddReestr, which has the last word.
    if (mode == 4)
        reestr = services::GetDataSetReestrID(CDS, AReestr);
    else if (mode == 3) {
        // the combined registers add into their first part
        if (reestr == 35 || reestr == 103)
            reestr = 2;
        else if (reestr == 36)
            reestr = 6;
        else if (reestr == 104)
            reestr = 8;
        reestr = services::ResolveAddReestr(reestr, 3);
    }
    // a change of a registered object asks for its basis document, unless its register needs none
    TekEditDocID = 0;
    // Just an edit of an existing row can ask for a document. TekEditDocID has been reset before
    // this test, so a document chosen for an earlier edit does not carry over to this one.
    if (mode == 2 && !empty) {
        const int state = IntOf(CDS, "SpState_ID");
        // The states are compared first, so the query is sent just for a record in state 2, 3 or
        // 21. A register whose flag is null counts as "N" and therefore does ask for a document.
        if ((state == 2 || state == 3 || state == 21)
            && services::GetSQLStr(QStringLiteral("select coalesce(NotNeedChangeDocsID, 'N') from SpReestr where ID = :R"),
                   {{QStringLiteral("R"), Variant(int32_t(services::GetDataSetReestrID(CDS, reestr)))}})
                != QLatin1String("Y")) {
            services::TChooseDocument args;
            args.Owner = CDS;
            args.Reestr = reestr;
            args.TypeField = QStringLiteral("DocType");
            args.DateField = QStringLiteral("DDoc");
            args.NumberField = QStringLiteral("NDoc");
            args.IDField = QStringLiteral("Docs_ID");
            // without a documents form there is nothing to choose from: only the question
            const bool docs = DetailDataSet(QStringLiteral("Docs")) || CanEmbedDetailForm(QStringLiteral("Docs"));
            // the card is still as it was shown: the chooser opens for the editing it leads into
            const int doc = docs ? services::ChooseCardDocument(*FCard, args, mode) : 0;
            // Three outcomes are possible. A chosen document is remembered; the first button,
            // "Пропустить", goes on with TekEditDocID at 0; any other answer throws EAbort before
            // InitCard is reached, so the card does not enter editing.
            if (doc != 0)
                TekEditDocID = doc;
            else if (ui::MessageDlgButtons(QStringLiteral("Необходимо указать (выбрать) документ на изменение!"),
                         ui::miInformation, {QStringLiteral("Пропустить"), QStringLiteral("Отмена")}, 2,
                         QStringLiteral("Основание для изменений"))
                != 1)
                throw EAbort();
        }
    }
    forms::TCardInit init;
    init.CDS = CDS;
    init.Reestr = reestr;
    init.Mode = mode;
    init.ReestrMenuID = AReestrMenuItem;
    init.CanEditCard = CanEditCard;
    init.ShowButtons = ShowButtons;
    init.ReInit = ReInit;
    init.NewID = NewID;
    // The document is kept in a local variable across InitCard, so that whatever the
    // initialization does to the member cannot lose it. It is put back just if the card really
    // ended in mode 2, since the mode asked for and the mode reached may differ.
    const int doc = TekEditDocID;
    const bool ok = InitCard(init);
    if (Mode() == 2)
        TekEditDocID = doc;
    return ok;
}

// Returns the menu attached to the operations button, the one the constructor fills, or null when
// the button does not exist.
QWidget* TAppartCardFrm::PluginOperationMenu() const
{
    return AutoBtn ? AutoBtn->menu() : nullptr;
}

// Opens the card from an object ID. A row passed by the caller is used as it is and stays the
// caller's; without one, a dataset is created for the object from the menu item of its register.
bool TAppartCardFrm::InitObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row)
{
    db::TDataSet* row = Row;
    if (!row) {
        services::TReestrMenuItem item;
        services::GetReestrItemByReestrID(Reestr, QString(), item);
        // The member owns the created dataset and Init gets a plain pointer to it. Holding it in a
        // local variable would destroy the row on return while the card still shows it.
        FOwnRow = services::CreateObjectRowDataSet(ObjID, &item, Mode);
        row = FOwnRow.get();
    }
    return Init(row, nullptr, Mode, Reestr, ReestrMenuID, true, true, 0, 0, 0, false, nullptr, nullptr);
}

// The register written in the row goes before the one the card was opened with; a zero or null
// SpReestr_ID, or no row at all, falls back to the latter. The treasury warning needs a row whose
// InKazna is "Y".
QString TAppartCardFrm::CardCaption() const
{
    const bool row = CDS && CDS->Active() && !CDS->IsEmpty();
    const int reestr = row && IntOf(CDS, "SpReestr_ID") != 0 ? IntOf(CDS, "SpReestr_ID")
                                                             : const_cast<TAppartCardFrm*>(this)->OrmelProperties().Reestr();
    return CaptionFor(Mode(), reestr, row && TextOf(CDS, "InKazna") == QLatin1String("Y"));
}

// Fills the starting values of an added row, in mode 3 as well as in mode 4. The steps limited to
// one mode say so; the others also overwrite what a copy brought along.
void TAppartCardFrm::InitNewRecord()
{
    db::TDataSet* ds = CDS;
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int reestr = OrmelProperties().Reestr();
    // An object added on its own is its own main object: with ID 500 and no NewMainID, Main_ID
    // becomes 500. A sub-object gets the main object passed to Init. Parent_ID has no such default
    // and stays null at the top level.
    Put(ds, "Main_ID", Variant(int32_t(NewMainID != 0 ? NewMainID : id)));
    Put(ds, "Parent_ID", NewParentID != 0 ? Variant(int32_t(NewParentID)) : Variant::Null());
    if (InReestrItem(reestr, "sAkcii"))
        Put(ds, "AdmUsers_ID_Curator", Variant(int32_t(services::Services().UserID)));
    // Limited to mode 3, because a copy gets its start date in AfterCopy, where the end of the
    // source is known.
    if (Mode() == 3 && Yes("AppartSetBegDatToCurDate"))
        Put(ds, "BegDat", Variant(TDateTime::Today()));
    Put(ds, "SpBase_ID", Variant(int32_t(services::GetCurrentUserBaseID())));
    // Outside the registers of "sAppartTable" a plain addition leaves SpReestr_ID unset here. A
    // copy has it written in any case, with the register Init took from the source row.
    if (InReestrItem(reestr, "sAppartTable") || Mode() == 4)
        Put(ds, "SpReestr_ID", Variant(int32_t(reestr)));
    // a new object starts in the first state the user may work in; a copy always starts as a project
    Put(ds, "SpState_ID", Variant(int32_t(Mode() == 3 ? services::GetDefaultObjectState(reestr) : 1)));
    if (Mode() == 3) {
        // A constant that is missing or not a number ends up as 0 and is skipped without a query.
        // A valid number is still checked against the list, so a type that has been deleted is not
        // given to new objects.
        const int pomType = services::ReadConstValue(QStringLiteral("DefSpPomTypeID"), QStringLiteral("0")).toInt();
        if (pomType >= 1
            && services::GetSQLInt(QStringLiteral("select count(*) from SpPomType where ID = :T and coalesce(IsDel, 'N') <> 'Y'"),
                   {{QStringLiteral("T"), Variant(int32_t(pomType))}})
                > 0)
            Put(ds, "SpPomType_ID", Variant(int32_t(pomType)));
    }
}

// Finishes a copied row with the rules that depend on the source. AOld holds the earlier values by
// field name; the end date has to be read from there, as EndDat is among the fields not copied.
void TAppartCardFrm::AfterCopy(const QHash<QString, Variant>& AOld)
{
    db::TDataSet* ds = CDS;
    const Variant oldState = AOld.value(QStringLiteral("SpState_ID"));
    OldCDSState = oldState.IsEmptyOrNull() ? 0 : oldState.AsInteger();
    const Variant beg = CopyBegDat(OldCDSState, AOld.value(QStringLiteral("EndDat")), Yes("AppartSetBegDatToCurDate"));
    // A null result writes nothing, so BegDat keeps the value it already has instead of being
    // cleared.
    if (!beg.IsEmptyOrNull())
        Put(ds, "BegDat", beg);
    if (Yes("CopyNReestrToNKar"))
        if (db::TField* nkar = ds->FindField(QStringLiteral("NKar")))
            nkar->Clear();
    // With AppartCDS set, the copy is being added to a main object, and it then starts without the
    // sub-register of its source. Fields are looked up with FindField here, so a dataset that
    // lacks one is simply passed over.
    if (AppartCDS)
        if (db::TField* pod = ds->FindField(QStringLiteral("SpPodReestr_ID")))
            pod->Clear();
    if (services::HasServices()) {
        services::FillSprCommonRecord(AddAsSourceCDS, services::SprChoice());
    }
}

// Runs on every initialization, not just the first, so each step has to bear repetition. What must
// happen once per card stands under FirstInit, and HookEditors guards itself. The parts after that
// copy the state of the row into controls that do not follow it by themselves.
void TAppartCardFrm::AfterInit()
{
    if (FirstInit()) {
        AddAttributePages();
        InstallMemoWindows();
        IsNoRegCB->setVisible(Yes("ShowIsNoReg"));
        // the editors exist once bound: the number group keeps all its rows
        KadastrPanel->setMinimumHeight(KadastrPanel->sizeHint().height());
        // The opening is logged just once per card and just for a real row. An exception ends here
        // and the initialization goes on.
        if (services::HasServices() && !IsDataSetEmpty(CDS)) {
            try {
                services::SendDataSetUserOper(CDS, ReestrMenuItem.ID, 0, 0, QString());
            } catch (const std::exception&) {
                // the log of openings is no reason to keep the card closed
            }
        }
    }
    HookEditors();
    // The state, the register and the name are remembered as they are when the row opens, so later
    // code can compare them with what the user has entered.
    FStateAtEdit = IntOf(CDS, "SpState_ID");
    FReestrAtEdit = IntOf(CDS, "SpReestr_ID");
    FNameAtEdit = TextOf(CDS, "Name");
    InitCardReestrInfo();
    RefreshKodColor();
    // a new sub-object belongs to the main object it is added to
    if ((Mode() == 3 || Mode() == 4) && AppartCDS && CDS && IntOf(AppartCDS, "ID") != 0) {
        Put(CDS, "Obj_ID", Variant(int32_t(IntOf(AppartCDS, "ID"))));
        // The building of the main object fills a gap but does not replace a building the new row
        // already has. Obj_ID, in contrast, is overwritten each time.
        if (IntOf(CDS, "Build_ID") == 0 && IntOf(AppartCDS, "Build_ID") != 0)
            Put(CDS, "Build_ID", Variant(int32_t(IntOf(AppartCDS, "Build_ID"))));
    }
    // Applies to a plain addition; a copy brings its data from its source. The callback reads
    // Parent_ID again from the row when it runs and chooses one of three ways: take the parent's
    // building, replace the addresses in an open address form, or create that form.
    if (Mode() == 3)
        TakeParentRows(IntOf(CDS, "Parent_ID"), [this] {
            // a parent that is a building gives its building; any other its addresses
            const int parent = IntOf(CDS, "Parent_ID");
            // Both conditions are needed: the building editor must be part of this card's layout
            // and the parent must be found as a building. The early return keeps the addresses
            // from being taken a second time in another way.
            if (!BuildDbEdit->isHidden() && services::FindBuildByID(parent)) {
                SetBuildFromChoice(false);
                return;
            }
            if (auto* adr = dynamic_cast<forms::IOrmelAdrForm*>(DetailForm(QStringLiteral("Adr"))))
                adr->ReplaceWithBuildAdr(parent, true);
            else if (CanEmbedDetailForm(QStringLiteral("Adr")))
                InitDetailForm(QStringLiteral("Adr")); // made in the copying mode, it copies them itself
        });
    FillSpReestrList();
    CanMemorialBtn(TextOf(CDS, "Memorial") == QLatin1String("Y"));
    // The panel is shown just for a field that exists, is not null and is true. A row without that
    // field, or an inactive dataset, hides it.
    const db::TField* liquidated = CDS && CDS->Active() ? CDS->FindField(QStringLiteral("PhysicallyLiquidated")) : nullptr;
    PhysicallyLiquidatedPanel->setVisible(liquidated && !liquidated->IsNull() && liquidated->AsBoolean());
    RefreshKNumPrimBtn();
    // the values Init shows come with no row of their own
    for (ui::TOrmelDBTextEdit* e : {QuantityDBEdit, FloorsDBEdit, FloorDBEdit, SDbEdit, BuildSDBEdit, LivingSEdit,
             TotalUsableSEdit, CadCostDBEdit, BalCostDBEdit, OstCostDBEdit, BalIDDBEdit, MCIDEdit})
        e->OrmelFastAccessID = 0;
    // Cleared for the same reason as the editors above: on a repeated initialization the ID left
    // from the row shown before would be taken for one belonging to this row.
    PodReestrFastAccessID = 0;
    RefreshFastEdit();
    RefreshPodReestrEdit();
    // The source state has served its purpose once the copy is initialized. Resetting it last
    // keeps a later opening of the same card from being treated as a copy of that source.
    OldCDSState = 0;
    if (CardFrm) {
        // the tree card's own buttons follow the embedded card
        CardFrm->setWindowTitle(windowTitle());
    }
}

// The text and its parameter are kept in one place because two callers use them: AddAttributePages
// to fill the tabs, and OpeningReads to announce the same read beforehand. The comparison takes 11
// characters, the length of "Attributes_" with its underscore. An empty dock title falls back to
// the name of the dock.
services::TSqlRead TAppartCardFrm::AttributePagesRead() const
{
    return {QStringLiteral("select d.Alias, coalesce(nullif(l.DockTitle, ''), d.Name) as Name from design.ReestrDockLinks l"
                           " join design.SpDocks d on d.ID = l.SpDocks_ID where l.Reestr_ID = :Reestr and Left(d.Alias, 11) = "
                           "'Attributes_' order by l.ID"),
        {{QStringLiteral("Reestr"), Variant(int32_t(OrmelProperties().Reestr()))}}};
}

void TAppartCardFrm::AddAttributePages()
{
    if (!services::HasServices() || !PageControl)
        return;
    // the attribute groups bound to the register, each a page of its own filled when first shown
    const auto groups = services::ReadRows(AttributePagesRead());
    for (groups->First(); !groups->Eof(); groups->Next()) {
        const QString alias = groups->FieldByName(QStringLiteral("Alias")).AsString();
        // Skips an alias that yields no attribute group, and one whose panel already exists
        // anywhere below the card. The second test also means that two links to the same alias
        // produce one page.
        if (shared::GetAttributeGroupByAlias(alias) <= 0 || findChild<QWidget*>(alias + QStringLiteral("_DockPanel")))
            continue;
        auto* page = new QWidget(PageControl);
        // The object names follow the pattern of the declared pages: alias "Attributes_5" gives
        // the page "Attributes_5Tab" and the panel "Attributes_5_DockPanel". The panel name must
        // keep this form, as the test above searches for it.
        page->setObjectName(alias + QStringLiteral("Tab"));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new ui::TOrmelDockPanel(page);
        panel->SetName(alias + QStringLiteral("_DockPanel"));
        // The tab already bears the name of the group, so the panel goes without a caption of its
        // own.
        panel->SetShowCaption(false);
        layout->addWidget(panel);
        PageControl->addTab(page, groups->FieldByName(QStringLiteral("Name")).AsString());
    }
}

void TAppartCardFrm::HookEditors()
{
    // The validator of the state editor doubles as the mark that the hooks are in place. Without
    // this test each new initialization would add another focusChanged connection, and the enter
    // and exit handlers would run several times for one move of the focus.
    if (StateDBLEdit->OnValidate)
        return;
    HookFastEditors();
    // The validators pass an empty value on as 0, or as an empty string for ObjEdit, so the
    // handlers need no knowledge of variants. The handler's result becomes AValid and its message
    // goes back through AError.
    StateDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = StateDBLEditPropertiesValidate(AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger(), AError);
    };
    ReestrDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = ReestrDBLEditPropertiesValidate(AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger(), AError);
    };
    ObjEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = ObjEditPropertiesValidate(AValue.IsEmptyOrNull() ? QString() : AValue.AsString(), AError);
    };
    PodReestrDBEditTree->SetPopupHooks(
        [this] { PodReestrDBEditTreePropertiesInitPopup(); }, [this] { PodReestrDBEditTreePropertiesCloseUp(); });
    // A refused sub-register does not produce an error: the value is replaced by null and the
    // input stays valid. A value another check has already refused is left alone.
    PodReestrDBEditTree->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (AValid && !PodReestrDBEditTreeTOrmelDBTreeListComboPropertiesValidateKeyValue(AValue))
            AValue = Variant::Null();
    };
    NaznDBLEdit->SetPopupHooks([this] { NaznDBLEditPropertiesInitPopup(); }, [this] { NaznDBLEditPropertiesCloseUp(); });
    NaznDBLEditTree->SetPopupHooks([this] { NaznDBLEditTreeDropDown(); }, [this] { NaznDBLEditTreeCloseUp(); });
    KvartalDBLEdit->SetPopupHooks([this] { KvartalDBLEditPropertiesInitPopup(); }, [this] { KvartalDBLEditPropertiesCloseUp(); });
    // The editors are made of inner widgets, and it is those that receive the focus. Watching the
    // whole application lets the code compare the old and the new widget, so that moving between
    // two parts of one editor counts neither as leaving nor as entering it.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        const auto within = [](const QWidget* w, QWidget* AEditor) { return w && (w == AEditor || AEditor->isAncestorOf(w)); };
        if (within(ANew, CreateReasonDbLEdit) && !within(AOld, CreateReasonDbLEdit))
            CreateReasonDbLEditEnter();
        else if (within(AOld, CreateReasonDbLEdit) && !within(ANew, CreateReasonDbLEdit))
            CreateReasonDbLEditExit();
        // The value is noted on entry so that NaznDBLEditTreeExit has something to compare with.
        // An editor without a field gives an empty variant.
        if (within(ANew, NaznDBLEditTree) && !within(AOld, NaznDBLEditTree))
            FNaznAtEnter = NaznDBLEditTree->Field() ? NaznDBLEditTree->Field()->Value() : Variant();
        else if (within(AOld, NaznDBLEditTree) && !within(ANew, NaznDBLEditTree))
            NaznDBLEditTreeExit();
        if (within(AOld, NaznDBLEdit) && !within(ANew, NaznDBLEdit))
            NaznDBLEditExit();
    });
    KNumDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // An empty number needs no uniqueness, since many objects have none yet. The setting skips
        // the query altogether, leaving the value accepted as typed.
        if (AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty() || Yes("DisableCheckKNumOnValidate"))
            return;
        if (!services::CheckKNumUnique(CDS, AValue, false)) {
            AValid = false;
            AError = QStringLiteral("Данный кадастровый номер в базе уже зарегистрирован.");
        }
    };
    // the cadastral number parts drop every character but digits, blanks, "/" and ":" as they are typed
    for (QWidget* e :
        {static_cast<QWidget*>(StateDBLEdit), static_cast<QWidget*>(ReestrDBLEdit), static_cast<QWidget*>(BuildYearDBEdit),
            static_cast<QWidget*>(NameDbEdit), static_cast<QWidget*>(KNumDBEdit), static_cast<QWidget*>(KNum2DBEdit),
            static_cast<QWidget*>(KNum3DBEdit), static_cast<QWidget*>(MemorialCB), static_cast<QWidget*>(NaznDBLEditTree)})
        for (QWidget* w : e->findChildren<QWidget*>())
            w->installEventFilter(this);
}

// One filter serves the tab bar and the inner widgets of the editors registered in HookEditors.
// Returning true swallows the event, so the widget never sees it. The handlers for leaving a field
// run here before the widget has processed its own focus event.
bool TAppartCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == PageControl->tabBar() && (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::KeyPress)) {
        // A mouse press is resolved to the tab under the pointer, and -1 when there is none. Keys
        // get -2, which cannot equal a page index, so each key pressed on the tab bar asks
        // PageControlChanging. Pressing the tab already open asks nothing, as no page would be
        // left.
        const int at = AEvent->type() == QEvent::MouseButtonPress
            ? PageControl->tabBar()->tabAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint())
            : -2;
        if (at != PageControl->currentIndex() && !PageControlChanging())
            return true;
    }
    if (DBMemoDblClick(AObject, AEvent))
        return true;
    if (AObject->isWidgetType()) {
        auto* w = static_cast<QWidget*>(AObject);
        if (AEvent->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            if (NaznDBLEditTree->isAncestorOf(w)) {
                // The key goes to the handler through a variable that it can change. A value of 0
                // afterwards means the handler has dealt with the key, and the editor must not act
                // on it again.
                int k = key->key();
                NaznDBLEditTreeKeyDown(k);
                if (k == 0)
                    return true;
            }
            const bool knum = KNumDBEdit->isAncestorOf(w) || KNum2DBEdit->isAncestorOf(w) || KNum3DBEdit->isAncestorOf(w);
            // Keys without text, such as the arrows, pass unchecked, and so do combinations with
            // Ctrl or Alt, so that shortcuts keep working in the number parts.
            if (knum && !key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                for (const QChar c : key->text())
                    if (!KNumDBEditKeyPress(c))
                        return true; // dropped as typed
        } else if (AEvent->type() == QEvent::FocusOut) {
            // The state and register handlers run just if their editors have been marked, not each
            // time the focus leaves. The conditions of the chain exclude one another, since a
            // widget lies within one editor at most.
            if (FStateMarked && StateDBLEdit->isAncestorOf(w))
                StateDBLEditExit();
            else if (FReestrMarked && ReestrDBLEdit->isAncestorOf(w))
                ReestrDBLEditExit();
            else if (BuildYearDBEdit->isAncestorOf(w))
                BuildYearDBEditExit();
            else if (NameDbEdit->isAncestorOf(w))
                NameDbEditExit();
            else if (MemorialCB->isAncestorOf(w))
                MemorialCBPropertiesChange();
        } else if (AEvent->type() == QEvent::FocusIn && ReestrDBLEdit->isAncestorOf(w)) {
            ReestrDBLEditEnter();
        }
    }
    return TCardForm::eventFilter(AObject, AEvent);
}

void TAppartCardFrm::resizeEvent(QResizeEvent* AEvent)
{
    TCardForm::resizeEvent(AEvent);
    OrmelCustomFormResize();
}

void TAppartCardFrm::OrmelCustomFormResize()
{
    // the first number part reaches the next part shown
    QWidget* next = !KNum2DBEdit->isHidden() ? static_cast<QWidget*>(KNum2DBEdit)
        : !KNum3DBEdit->isHidden()           ? static_cast<QWidget*>(KNum3DBEdit)
                                             : static_cast<QWidget*>(ClearKNumBtn);
    // The distance between the left edges is used as the minimum width of the first part. Starting
    // at x = 300 with the next widget at 380 gives 80; with the next at 500 the distance of 200 is
    // limited to 160.
    const int w = next->x() - KNumDBEdit->x();
    // Positions are relative to the parent, so the difference has a meaning just when both widgets
    // share one. Distances of 20 or less, as before the row has been laid out, are ignored.
    if (w > 20 && next->parentWidget() == KNumDBEdit->parentWidget())
        KNumDBEdit->setMinimumWidth(std::min(w, 160));
}

// Makes an existing note visible on its button, in bold and red. Both are set in either case, so
// the button returns to normal once the note is emptied; blanks alone do not count as a note.
void TAppartCardFrm::RefreshKNumPrimBtn()
{
    const bool note = !TextOf(CDS, "KNumPrim").trimmed().isEmpty();
    QFont f = KNumPrimBtn->font();
    f.setBold(note);
    KNumPrimBtn->setFont(f);
    KNumPrimBtn->setStyleSheet(note ? QStringLiteral("color: #DF0000;") : QString());
}

// Lists the reads in advance, so it has to stay in step with what AfterInit asks for: a query
// changed there needs the same change here. The attribute pages are listed under FirstInit, as
// they are read just on the first opening. The claims read is optional and left out when there is
// none for this row.
std::vector<services::TOpeningRead> TAppartCardFrm::OpeningReads()
{
    // what AfterInit reads: the register's attribute pages on a first opening, its register-number context, then
    // the code's claims mark
    std::vector<services::TOpeningRead> reads;
    if (FirstInit() && PageControl)
        reads.push_back({AttributePagesRead()});
    for (services::TSqlRead& r : ReestrInfoReads())
        reads.push_back({std::move(r)});
    if (auto isk = services::IskColorRead(CDS))
        reads.push_back({*isk});
    return reads;
}

void TAppartCardFrm::RefreshKodColor()
{
    if (!services::HasServices() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // The window colour is the default handed to GetIskColor, so it also serves as the base colour
    // when that function gives back its default.
    const QColor def = palette().color(QPalette::Window);
    const QColor c = services::GetIskColor(CDS, def);
    KodDBEdit->setAutoFillBackground(true);
    // The colour has to go into the palette of the inner line edit, because that is the widget
    // which paints the background of the text.
    for (QWidget* w : KodDBEdit->findChildren<QWidget*>())
        if (auto* line = dynamic_cast<QLineEdit*>(w)) {
            QPalette p = line->palette();
            p.setColor(QPalette::Base, c);
            line->setPalette(p);
            // the code reads from the left: a number's right edge can lie beyond a main tab wider than the card
            line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    // The colour is also kept as a property of the editor, where it can be read without searching
    // for the inner line edit.
    KodDBEdit->setProperty("IskColor", c);
}

// The button needs the mark on the object, the panel in the layout and the right to the Memorial
// table, all three. The panel is tested with isHidden because isVisible would also be false while
// the card itself has not been shown, as during the first AfterInit.
void TAppartCardFrm::CanMemorialBtn(bool AEnabled)
{
    actMemorialRegNum->setEnabled(
        AEnabled && !MemorialPanel->isHidden() && CardRights().TableRight(*this, QStringLiteral("Memorial"), 1));
}

void TAppartCardFrm::MemorialCBPropertiesChange()
{
    // The check box may still hold its new value when the focus leaves it. Finishing the edit
    // first brings the value into the row, which the next line reads.
    MemorialCB->FinishEditing();
    CanMemorialBtn(TextOf(CDS, "Memorial") == QLatin1String("Y"));
}

void TAppartCardFrm::ReestrDBLEditEnter()
{
    FillSpReestrList();
}

// Writes the number of included objects into the label, the dock panel and the tab. The word
// depends on the register of the record: three rooms in a record of register 1 give "Комнаты (3)",
// register 61 gives "Помещения (3)" and the others "Объекты (3)".
void TAppartCardFrm::SetGRoomTabCaption()
{
    const int R = RecordReestr();
    int count = IntOf(CDS, "ObjCount");
    // The stored ObjCount serves until the list of included objects is open. After that the loaded
    // rows are counted, so additions and deletions made in the card show up at once.
    if (db::TDataSet* rooms = DetailDataSet(QStringLiteral("GRoom")); rooms && rooms->Active())
        count = services::GetFullRecordCount(*rooms);
    const QString word = R == 1 ? QStringLiteral("Комнаты") : R == 61 ? QStringLiteral("Помещения") : QStringLiteral("Объекты");
    const QString caption = word + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")");
    GRoomLabel->setText(caption);
    if (CanEmbedDetailForm(QStringLiteral("GRoom")))
        if (ui::TOrmelDockPanel* p = DockByAlias(QStringLiteral("GRoom"))) {
            p->setWindowTitle(caption);
            // The tab is renamed just while the panel really lies in it. If the page is not in the
            // page control, or the panel sits elsewhere, the tab keeps its text and the panel
            // alone carries the count.
            if (const int tab = PageControl->indexOf(GRoomTab); tab >= 0 && GRoomTab->isAncestorOf(p))
                PageControl->setTabText(tab, caption);
        }
}

} // namespace ormel::client::objects
