/*
 * Edits the auctions kept on a card, with their bidders and documents. CDS_ holds the auctions;
 * BidderCDS, _DocsCDS and _DocsLinkCDS follow its current row and are reopened when another
 * auction becomes current. Typed values pass through OnValidate hooks into two plain calculators,
 * TAuctionSums for prices and TBidderFlags for a bidder's marks, and the results are written back
 * to the row. Init accepts a contract card, through the base form, or another record's card,
 * through InitOnRecord. RefreshControls derives the state of editors and buttons from mode, rights
 * and current rows, so it has to run after those change.
 */
#include "client/leases/_AuctionForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/PendingEdits.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/DataSetStates.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/DecimalMath.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_AuctionFrm);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

bool Empty(const Variant& AValue)
{
    return AValue.IsEmptyOrNull();
}

// The constant is stored as text and parsed after trimming. Text that is no plain number, such as
// "25 %", gives ADefault; " 25 " gives 25.
double ConstNumber(const char* AName, double ADefault)
{
    bool ok = false;
    const double v
        = services::ReadConstValue(QString::fromLatin1(AName), QString::number(ADefault), true).trimmed().toDouble(&ok);
    return ok ? v : ADefault;
}

// The content the page was built with, inside its scroll area.
QWidget* PageContent(QWidget& APage)
{
    // A page without a scroll area, or with one that holds no widget yet, gets its content from
    // ScrollingContent.
    auto* scroll = APage.findChild<QScrollArea*>();
    return scroll && scroll->widget() ? scroll->widget() : ScrollingContent(APage);
}

// Into a page's content, above the free space that closes it.
void AddToPage(QWidget* APage, QWidget* AWidget, int AStretch)
{
    if (!APage->layout())
        new QVBoxLayout(APage);
    // The layout is used without a check, so a page that already has one must have a box layout.
    auto* l = qobject_cast<QBoxLayout*>(APage->layout());
    // When the last item is a spacer the widget goes before it: with three items, the last a
    // spacer, the index is 2. Without a spacer the widget is appended.
    int at = l->count();
    if (at > 0 && l->itemAt(at - 1)->spacerItem())
        --at;
    // A stretch factor shares out free height; the expanding policy also lets the widget itself
    // claim it.
    if (AStretch > 0)
        AWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    l->insertWidget(at, AWidget, AStretch);
}

} // namespace

namespace {

// An empty value counts as zero, so callers that must tell the two apart test Empty first.
Decimal Dec(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? Decimal() : AValue.AsDecimal();
}

// APercent per cent of AStart, exact: the product's point moved two places
Decimal PercentPart(const Variant& AStart, const Variant& APercent)
{
    // 12 345 at 5 gives the product 61 725 with scale 0; raising the scale by two reads the same
    // digits as 617.25, with no division and no rounding. If the scale has no room for two more
    // digits, the product is divided by 100 to 8 digits instead.
    const Decimal p = Product(Dec(AStart), Dec(APercent));
    return p.Scale() + 2 <= Decimal::kMaxScale ? Decimal(p.Mantissa(), p.Scale() + 2) : Quotient(p, Decimal::FromInt(100), 8);
}

// a sum to the kopeck, a half kopeck away from zero
Variant Kopecks(const Decimal& AValue)
{
    // For example 2.345 becomes 2.35 and -2.345 becomes -2.35.
    return Variant(RoundedHalfAway(AValue, 2));
}

// ASum as a percentage of a positive AStart, to two digits; empty otherwise
Variant PercentOf(const Variant& ASum, const Variant& AStart)
{
    // The test on AStart also keeps the division below from a zero divisor. A sum of 2 500 on a
    // start price of 10 000 gives 250 000 / 10 000 = 25.
    if (Empty(ASum) || !(Dec(AStart).Compare(Decimal()) > 0))
        return Variant::Null();
    return Variant(Quotient(Product(Dec(ASum), Decimal::FromInt(100)), Dec(AStart), 2));
}

} // namespace

// Recalculates what depends on the start price. The two percentages passed in are defaults and
// fill blanks; a percentage already on the row is kept. With a start price of 12 345, a step of 5
// % and an advance of 20 %, the step becomes 617 and the advance 2 469.00.
void TAuctionSums::StartSumChanged(double AAdvancePercent, double AStepPercent, bool APublicOffer, double ACutPercent)
{
    if (Empty(AdvancePercent))
        AdvancePercent = Variant(AAdvancePercent);
    if (Empty(StepPercent))
        StepPercent = Variant(AStepPercent);
    // Without a start price there is nothing to take a percentage of: the step, the advance and
    // the advance's percentage are blanked, and the method ends before the cut price, which keeps
    // its value.
    if (Empty(StartSum)) {
        StepSum = AdvanceSum = AdvancePercent = Variant::Null();
        return;
    }
    // whole units, a half to the even one (12 345 at 5 % is 617)
    StepSum = Variant(PercentPart(StartSum, StepPercent).Rescaled(0));
    AdvanceSum = Kopecks(PercentPart(StartSum, AdvancePercent));
    // Another way of sale leaves CutSum alone. In a public offer it is the given share of the
    // start price, 500 000.00 for 1 000 000 at 50 %. A cut price that compares equal is not
    // replaced, so the row gets no needless change.
    if (APublicOffer) {
        const Variant cut = Kopecks(PercentPart(StartSum, Variant(ACutPercent)));
        if (Empty(CutSum) || Dec(CutSum).Compare(cut.AsDecimal()) != 0)
            CutSum = cut;
    }
}

// Works from percentage to sum and leaves the percentage as entered. A blank percentage blanks the
// sum; a blank start price counts as zero and gives a zero sum.
void TAuctionSums::AdvancePercentChanged()
{
    AdvanceSum = Empty(AdvancePercent) ? Variant::Null() : Kopecks(PercentPart(StartSum, AdvancePercent));
}

// The reverse of AdvancePercentChanged: the sum stays as entered and the percentage follows, so an
// advance of 2 500 on 10 000 shows 25. Neither method calls the other, so a correction cannot go
// round in a circle.
void TAuctionSums::AdvanceSumChanged()
{
    AdvancePercent = PercentOf(AdvanceSum, StartSum);
}

// The step as entered is kept and its percentage follows from it; without a positive start price
// the percentage is blank.
void TAuctionSums::StepSumChanged()
{
    StepPercent = PercentOf(StepSum, StartSum);
}

// The step is taken to the kopeck here: 12 345 at 5 % gives 617.25, whereas StartSumChanged rounds
// the same step to 617.
void TAuctionSums::StepPercentChanged()
{
    StepSum = Empty(StepPercent) ? Variant::Null() : Kopecks(PercentPart(StartSum, StepPercent));
}

// Returns the message to show, or an empty string when the number may stand. A blank number is
// accepted unchecked. The comparison is by trimmed text, so " 12 " repeats "12", while "7" and
// "07" are different numbers. AOthers must not contain the auction's own number, or it would
// refuse itself.
QString AuctionNumberRefusal(const QString& ANumber, const QStringList& AOthers)
{
    const QString n = ANumber.trimmed();
    if (n.isEmpty())
        return {};
    for (const QString& o : AOthers)
        if (o.trimmed() == n)
            return QStringLiteral("Аукцион/торги с номером %1 уже имеется!").arg(n);
    return {};
}

T_AuctionFrm::T_AuctionFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_AuctionFrm", QStringLiteral("Аукционы/Торги"), "Auction", "Tek_AuctionFrm")
{
    using Self = T_AuctionFrm;
    // The layout below is static and made with the first form, so these captions are put into it
    // once.
    const QString fromList = QStringLiteral("Выбрать из списка"), fromBook = QStringLiteral("Выбрать из справочника");
    static const TNode layout = forms::PageControl(ORMEL_MEMBER(PageControl),
        {
            Page(ORMEL_MEMBER(GeneralTab), QStringLiteral("Общие"),
                {
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(AuctionNumDBEdit), "AuctionNum", QStringLiteral("Номер")),
                            DateField(ORMEL_MEMBER(DatDBEdit), "Dat", QStringLiteral("Дата")),
                            Field(ORMEL_MEMBER(LotNumDBEdit), "LotNum", QStringLiteral("Лот")),
                            Field(ORMEL_MEMBER(YearsDBEdit), "Years", QStringLiteral("Кол-во лет")),
                            Label(QStringLiteral("Кол-во об-ов")),
                            Custom(ORMEL_MEMBER(ObjCountEdit)),
                        }),
                    // the purpose, the way of sale and the state: the look-ups want their width
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(PravoDBLEdit), "SpAuctionPravo_ID", QStringLiteral("Цель аукциона/торгов"))
                                .List("SpAuctionPravoCDS"),
                            Button(ORMEL_MEMBER(PravoSprBtn), QStringLiteral("...")).WithHint(fromBook),
                            Field(ORMEL_MEMBER(WayToSellDBLEdit), "SpAuctionWayToSell_ID", QStringLiteral("Способ продажи"))
                                .List("SpAuctionWayToSellCDS"),
                            Button(ORMEL_MEMBER(WayToSellSprBtn), QStringLiteral("...")).WithHint(fromBook),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(StateDBLEdit), "SpAuctionState_ID", QStringLiteral("Состояние"))
                                .List("SpAuctionStateCDS"),
                            Button(ORMEL_MEMBER(StateSprBtn), QStringLiteral("...")).WithHint(fromBook),
                            Field(
                                ORMEL_MEMBER(StateReasonDBLEdit), "SpAuctionStateReason_ID", QStringLiteral("Причина состояния"))
                                .List("SpAuctionStateReasonCDS"),
                            Button(ORMEL_MEMBER(StateReasonSprBtn), QStringLiteral("...")).WithHint(fromBook),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(SellerDBLEdit), "SpSeller_ID", QStringLiteral("Продавец/арендодатель"))
                                .List("SpSellerCDS"),
                            Button(ORMEL_MEMBER(SellerSprBtn), QStringLiteral("...")).WithHint(fromBook),
                            Field(ORMEL_MEMBER(ConsiderResDBLEdit), "SpAuctionConsiderRes_ID",
                                QStringLiteral("Результат рассмотрения заявок"))
                                .List("SpAuctionConsiderResCDS"),
                            Button(ORMEL_MEMBER(ConsiderResSprBtn), QStringLiteral("...")).WithHint(fromBook),
                            DateField(ORMEL_MEMBER(RequestConsiderDatDBEdit), "RequestConsiderDat",
                                QStringLiteral("Дата рассмотрения заявок")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(ComDBLEdit), "SpCom_ID", QStringLiteral("Комиссия")).List("SpComCDS"),
                            Button(ORMEL_MEMBER(ComSprBtn), QStringLiteral("...")).WithHint(fromBook),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(StartSumDBEdit), "StartSum", QStringLiteral("Начальная цена")),
                            Field(ORMEL_MEMBER(StepPercentDBEdit), "StepPercent", QStringLiteral("Шаг (%)")),
                            Field(ORMEL_MEMBER(StepSumDBEdit), "StepSum", QStringLiteral("Величина шага")),
                            Field(ORMEL_MEMBER(AmountStepsDBEdit), "AmountSteps", QStringLiteral("Количество шагов")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(AdvancePercentDBEdit), "AdvancePercent", QStringLiteral("Задаток (%)")),
                            Field(ORMEL_MEMBER(AdvanceSumDBEdit), "AdvanceSum", QStringLiteral("Сумма задатка")),
                            Field(ORMEL_MEMBER(CutSumDBEdit), "CutSum", QStringLiteral("Цена отсечения")),
                            Field(ORMEL_MEMBER(ExcessPercentDBEdit), "ExcessPercent", QStringLiteral("Превышение (%)"))
                                .ReadOnly(),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            DateField(ORMEL_MEMBER(AdvanceDatDBEdit), "AdvanceDat", QStringLiteral("Срок оплаты")),
                            DateField(ORMEL_MEMBER(RequestBegDatDBEdit), "RequestBegDat", QStringLiteral("Прием заявок с")),
                            DateField(ORMEL_MEMBER(RequestEndDatDBEdit), "RequestEndDat", QStringLiteral("по")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(StartSumCompIDDBEdit), "StartSumComp_ID", QStringLiteral("Оценочная компания")),
                            Field(ORMEL_MEMBER(StartSumCompDBEdit), "StartSumComp").ReadOnly(),
                            Button(ORMEL_MEMBER(StartSumCompBtn), QStringLiteral("...")).WithHint(fromList),
                            Field(ORMEL_MEMBER(StartSumNDocDBEdit), "StartSumNDoc", QStringLiteral("Документ оценки")).ReadOnly(),
                            Field(ORMEL_MEMBER(StartSumDDocDBEdit), "StartSumDDoc").ReadOnly().OfKind(ui::TValueKind::vkDate),
                            Button(ORMEL_MEMBER(StartSumDocBtn), QStringLiteral("...")),
                            Button(ORMEL_MEMBER(StartSumDocDelBtn), QStringLiteral("X")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(OrganizerIDDBEdit), "Organizer_ID", QStringLiteral("Организатор")),
                            Field(ORMEL_MEMBER(OrganizerNameDBEdit), "OrganizerName").ReadOnly(),
                            Button(ORMEL_MEMBER(OrganizerBtn), QStringLiteral("...")).WithHint(fromList),
                            Field(ORMEL_MEMBER(OrganizerNDocDBEdit), "OrganizerNDoc", QStringLiteral("Документ организатора"))
                                .ReadOnly(),
                            Field(ORMEL_MEMBER(OrganizerDDocDBEdit), "OrganizerDDoc").ReadOnly().OfKind(ui::TValueKind::vkDate),
                            Button(ORMEL_MEMBER(OrganizerDocBtn), QStringLiteral("...")),
                            Button(ORMEL_MEMBER(OrganizerDocDelBtn), QStringLiteral("X")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(AuctioneerDBEdit), "Auctioneer", QStringLiteral("Аукционист")),
                            Field(ORMEL_MEMBER(PossibilityInspectionDBCheckBox), "PossibilityInspection",
                                QStringLiteral("Возможность осмотра"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(InspectionProcedureDBEdit), "InspectionProcedure",
                                QStringLiteral("Порядок осмотра")),
                        }),
                    Panel(TLayout::Horizontal, {Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание"))}),
                    Panel(TLayout::Horizontal,
                        {
                            Label(QStringLiteral("Документ-основание")),
                            Custom(ORMEL_MEMBER(DocOsnEdit)),
                            Button(ORMEL_MEMBER(DocOsnBtn), QStringLiteral("...")),
                            Button(ORMEL_MEMBER(DocOsnDelBtn), QStringLiteral("X")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(URLDBEdit), "URL",
                                QStringLiteral("Ссылка на портал ") + QString::fromLatin1(kStateAuctionHost)),
                            Button(ORMEL_MEMBER(URLBtn), QStringLiteral("Перейти")),
                        }),
                }),
            Page(ORMEL_MEMBER(BidderTab), QStringLiteral("Участники аукциона"), {}),
            Page(ORMEL_MEMBER(DocTab), QStringLiteral("Документы"), {}),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    // The editors and buttons named in the layout exist from here on; the lines below that set
    // them up or connect them depend on it.
    Build(*this, layout, EditPanel, DS);
    ObjCountEdit->setReadOnly(true);
    ObjCountEdit->setMaximumWidth(60);
    DocOsnEdit->setReadOnly(true);
    // the bidders of the current auction with their editors, on their own tab
    BidderDS = new db::TDataSource;
    // The bidder page is declared without content in the layout above, and is filled by hand
    // because it combines a grid with editors bound to a second data source.
    QWidget* bidders = PageContent(*BidderTab);
    BidderGrid = new ui::TOrmelGrid(bidders);
    BidderGrid->setObjectName(QStringLiteral("BidderGrid"));
    AddToPage(bidders, BidderGrid, 1);
    static const TNode bidderLayout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(RequestNumDBEdit), "RequestNum", QStringLiteral("Номер заявки")),
                    DateField(ORMEL_MEMBER(RequestDatDBEdit), "RequestDat", QStringLiteral("Дата заявки")),
                    Field(ORMEL_MEMBER(BidderNumDBEdit), "BidderNum", QStringLiteral("№ участника")),
                    Field(ORMEL_MEMBER(BidderRegNumDBEdit), "BidderRegNum", QStringLiteral("Рег. номер")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(BidderIDDBEdit), "Bidder_ID", QStringLiteral("Участник")),
                    Field(ORMEL_MEMBER(BidderNameDBEdit), "BidderName").ReadOnly(),
                    Button(ORMEL_MEMBER(BidderBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(EnvoyIDDBEdit), "Envoy_ID", QStringLiteral("Представитель")),
                    Field(ORMEL_MEMBER(EnvoyNameDBEdit), "EnvoyName").ReadOnly(),
                    Button(ORMEL_MEMBER(EnvoyBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                    Field(ORMEL_MEMBER(EnvoyNDocDBEdit), "EnvoyNDoc", QStringLiteral("Документ")).ReadOnly(),
                    Field(ORMEL_MEMBER(EnvoyDDocDBEdit), "EnvoyDDoc").ReadOnly().OfKind(ui::TValueKind::vkDate),
                    Button(ORMEL_MEMBER(EnvoyDocBtn), QStringLiteral("...")),
                    Button(ORMEL_MEMBER(EnvoyDocDelBtn), QStringLiteral("X")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(
                        ORMEL_MEMBER(PlatDocTypeDBLEdit), "SpPlatDocType_ID", QStringLiteral("Тип платежного документа задатка"))
                        .List("SpPlatDocTypeCDS"),
                    ChooseButton(ORMEL_MEMBER(PlatDocTypeSprBtn)),
                    Field(ORMEL_MEMBER(PlatNumDBEdit), "PlatNum", QStringLiteral("Номер плат. док.")),
                    DateField(ORMEL_MEMBER(PlatDatDBEdit), "PlatDat", QStringLiteral("Дата плат. док.")),
                    Field(ORMEL_MEMBER(FinalSumDBEdit), "FinalSum", QStringLiteral("Окончательная цена")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(IsWinnerDBCheckBox), "IsWinner", QStringLiteral("Победитель"))
                        .OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(IsDenyDBCheckBox), "IsDeny", QStringLiteral("Не допущен")).OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(IsRecallRequestDBCheckBox), "IsRecallRequest", QStringLiteral("Заявка отозвана"))
                        .OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(DiscReasonDBLEdit), "SpAuctionDiscReason_ID", QStringLiteral("Причина отказа"))
                        .List("SpAuctionDiscReasonCDS"),
                    ChooseButton(ORMEL_MEMBER(DiscReasonSprBtn)),
                    Field(ORMEL_MEMBER(ScoreDBEdit), "Score", QStringLiteral("Балл")),
                }),
            Panel(TLayout::Horizontal, {Field(ORMEL_MEMBER(BidderPrimDBEdit), "Prim", QStringLiteral("Примечание"))}),
        });
    // The editors get a container of their own with zero stretch, while the grid has stretch 1 and
    // takes the free height of the page. The row of buttons is added after Build, which places it
    // under the fields.
    auto* editors = new QWidget(bidders);
    new QVBoxLayout(editors);
    editors->layout()->setContentsMargins(0, 0, 0, 0);
    Build(*this, bidderLayout, editors, BidderDS);
    auto* bl = new QHBoxLayout;
    AddBidderBtn = new QPushButton(QStringLiteral("Добавить участника"), editors);
    AddBidderBtn->setObjectName(QStringLiteral("AddBidderBtn"));
    DelBidderBtn = new QPushButton(QStringLiteral("Удалить участника"), editors);
    DelBidderBtn->setObjectName(QStringLiteral("DelBidderBtn"));
    bl->addWidget(AddBidderBtn);
    bl->addWidget(DelBidderBtn);
    bl->addStretch(1);
    static_cast<QVBoxLayout*>(editors->layout())->addLayout(bl);
    AddToPage(bidders, editors, 0);
    // Kept for two later uses: CreateDocTab puts the documents sub-form here, and DocFocusChanged
    // tests whether the focus lies inside it.
    FDocHost = PageContent(*DocTab);
    AddBtn->setText(QStringLiteral("Добавить аукцион"));
    DelBtn->setText(QStringLiteral("Удалить аукцион"));
    QObject::connect(AddBidderBtn, &QPushButton::clicked, this, [this] { AddBidder(); });
    // The result 1 stands for the first button, "Да"; any other answer leaves the bidder in place.
    QObject::connect(DelBidderBtn, &QPushButton::clicked, this, [this] {
        if (BidderCDS && BidderCDS->Active() && !BidderCDS->IsEmpty()
            && ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите УДАЛИТЬ участника аукциона?"), ui::miConfirmation,
                   {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, QStringLiteral("Подтверждение"))
                == 1)
            BidderCDS->Delete();
    });
    // the subjects: chosen from their register or typed as a code
    const std::tuple<QPushButton*, ui::TOrmelDataEditor*, bool, const char*, const char*> subjects[] = {
        {StartSumCompBtn, StartSumCompIDDBEdit, false, "StartSumComp_ID", "StartSumComp"},
        {OrganizerBtn, OrganizerIDDBEdit, false, "Organizer_ID", "OrganizerName"},
        {BidderBtn, BidderIDDBEdit, true, "Bidder_ID", "BidderName"},
        {EnvoyBtn, EnvoyIDDBEdit, true, "Envoy_ID", "EnvoyName"},
    };
    // The flag is captured instead of a dataset because the sets are attached after construction;
    // each handler picks BidderCDS or CDS_ when it runs. The button opens the register, while a
    // code typed in the editor goes through SubjectCodeEntered, which may refuse it.
    for (const auto& [btn, editor, bidder, idField, nameField] : subjects) {
        QObject::connect(btn, &QPushButton::clicked, this,
            [this, bidder, idField, nameField] { ChooseSubject(bidder ? BidderCDS : CDS_, idField, nameField); });
        editor->OnValidate = [this, bidder, nameField](QObject*, Variant& AValue, QString& AError, bool& AValid) {
            if (!SubjectCodeEntered(bidder ? BidderCDS : CDS_, nameField, AValue, AError))
                AValid = false;
        };
    }
    // The text is the prefix from which ChooseRowDoc and DelRowDoc form the names of the key,
    // number and date fields.
    QObject::connect(StartSumDocBtn, &QPushButton::clicked, this, [this] { ChooseRowDoc(CDS_, "StartSum"); });
    QObject::connect(StartSumDocDelBtn, &QPushButton::clicked, this, [this] { DelRowDoc(CDS_, "StartSum"); });
    QObject::connect(OrganizerDocBtn, &QPushButton::clicked, this, [this] { ChooseRowDoc(CDS_, "Organizer"); });
    QObject::connect(OrganizerDocDelBtn, &QPushButton::clicked, this, [this] { DelRowDoc(CDS_, "Organizer"); });
    QObject::connect(EnvoyDocBtn, &QPushButton::clicked, this, [this] { ChooseRowDoc(BidderCDS, "Envoy"); });
    QObject::connect(EnvoyDocDelBtn, &QPushButton::clicked, this, [this] { DelRowDoc(BidderCDS, "Envoy"); });
    QObject::connect(DocOsnBtn, &QPushButton::clicked, this, [this] { ChooseDocOsn(); });
    QObject::connect(DocOsnDelBtn, &QPushButton::clicked, this, [this] { DelDocOsn(); });
    QObject::connect(URLBtn, &QPushButton::clicked, this, [this] { URLBtnClick(); });
    const std::tuple<QPushButton*, ui::TOrmelDBLookupComboBox*, const char*, const char*, QString> books[] = {
        {PravoSprBtn, PravoDBLEdit, "SpAuctionPravoCDS", "SpAuctionPravo", QStringLiteral("Классификатор целей и прав аукциона")},
        {StateSprBtn, StateDBLEdit, "SpAuctionStateCDS", "SpAuctionState", QStringLiteral("Состояние аукциона")},
        {StateReasonSprBtn, StateReasonDBLEdit, "SpAuctionStateReasonCDS", "SpAuctionStateReason",
            QStringLiteral("Причина состояния аукциона")},
        {WayToSellSprBtn, WayToSellDBLEdit, "SpAuctionWayToSellCDS", "SpAuctionWayToSell",
            QStringLiteral("Классификатор способов продажи")},
        {SellerSprBtn, SellerDBLEdit, "SpSellerCDS", "SpSeller", QStringLiteral("Справочник продавцов/арендодателей")},
        {ConsiderResSprBtn, ConsiderResDBLEdit, "SpAuctionConsiderResCDS", "SpAuctionConsiderRes",
            QStringLiteral("Результаты рассмотрения заявок")},
        {PlatDocTypeSprBtn, PlatDocTypeDBLEdit, "SpPlatDocTypeCDS", "SpPlatDocType", QStringLiteral("Типы платежных документов")},
        {DiscReasonSprBtn, DiscReasonDBLEdit, "SpAuctionDiscReasonCDS", "SpAuctionDiscReason", QStringLiteral("Причины отказа")},
    };
    // The array is local, so the lambda takes copies of its entries. SprBtnClick finds out from
    // the editor whether the value belongs to the auction or to the bidder.
    for (const auto& [btn, editor, book, table, caption] : books)
        QObject::connect(btn, &QPushButton::clicked, this,
            [this, editor, book, table, caption] { SprBtnClick(editor, book, table, caption); });
    QObject::connect(ComSprBtn, &QPushButton::clicked, this, [this] { ChooseCommission(); });
    // while down, the commissions the card's register may have
    ComDBLEdit->SetPopupHooks(
        [this] { services::NarrowLookup(ComDBLEdit, FHost ? FHost->CDS : CDS, OrmelProperties().Reestr()); },
        [this] { services::WidenLookup(ComDBLEdit); });
    // the tab changes only when the edits of the auction, its bidders and documents are posted; the
    // documents tab is made when it is first shown
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int AIndex) {
        // Setting the index back emits currentChanged again from inside this handler; the flag
        // makes that nested call return at once instead of posting a second time.
        if (FTabReverting)
            return;
        if (!PostPendingEdits()) {
            FTabReverting = true;
            PageControl->setCurrentIndex(FTab);
            FTabReverting = false;
            return;
        }
        // Updated only after a successful post, so FTab names the last tab accepted and is the one
        // to return to when a post is refused.
        FTab = AIndex;
        if (PageControl->currentWidget() == DocTab && isVisible())
            CreateDocTab(false);
    });
    FDocFocus = QObject::connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANow) { DocFocusChanged(AOld, ANow); });
    services::SetCustomDrawCell(
        *Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { GridCustomDrawCell(AIndex, AOption); });
    services::SetCustomDrawCell(*BidderGrid->ActiveView(),
        [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { BidderGridCustomDrawCell(AIndex, AOption); });
    // Held in a member, which lets the way of opening a link be replaced. QUrl::fromUserInput also
    // accepts a link typed without its scheme.
    OpenUrl = [](const QString& AUrl) { return QDesktopServices::openUrl(QUrl::fromUserInput(AUrl)); };
    // Read before the hooks below are set, as ApplySums hands both to StartSumChanged. Unless the
    // constants say otherwise, the advance is 20 % and the cut price 50 % of the start price.
    AdvanceSumPercent = ConstNumber("AuctionAdvanceSumPercent", 20);
    AuctionCutCostPercent = ConstNumber("AuctionCutCostPercent", 50);
    HookSums();
    HookBidderFlags();
    // another auction made current shows its bidders and documents
    if (!DS->OnDataChange)
        DS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
            // A null field means that the row as a whole changed and not one value in it. The
            // dependent sets are opened first, because RefreshControls reads the current bidder
            // and the linked documents.
            if (!AField) {
                OpenBidders();
                OpenDocs();
                RefreshControls();
            }
        };
    // Another current bidder opens no dataset; it changes which editors and buttons of the bidder
    // page are available.
    BidderDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            RefreshControls();
    };
    Loaded();
}

T_AuctionFrm::~T_AuctionFrm()
{
    QObject::disconnect(FDocFocus); // focus moves while the form's members go
    // the sub-form's widget is a child of the tab: it goes first, while the tab stands
    _DocFrm.reset();
    // The data source was created without a parent, so it is deleted by hand.
    delete BidderDS;
}

// Attaches the page to its card and may be called again for the same card. An alias other than
// "Auction", or a card that is not a TCardForm, is refused with an exception before any member
// changes.
void T_AuctionFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != QLatin1String("Auction"))
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    FHost = card;
    // Tells the two kinds of host apart. On a contract card the base form opens the rows; on any
    // other record this class does so itself, and FillNewRow then has to key new auctions by that
    // record.
    FOnRecord = !dynamic_cast<TArCardFrm*>(card);
    if (!FOnRecord) {
        TArDetailForm::Init(ACard, AAlias);
        return;
    }
    // Same reduction as elsewhere in the form: 7 becomes the view mode 1, and 4 is handled as 3.
    int mode = card->Mode() == 7 ? 1 : card->Mode();
    if (mode == 4)
        mode = 3;
    // The working copy is created on the first call and reused by later ones.
    if (!CDS_)
        CDS_ = card->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(DataSetName())), AAlias,
            card, true, true, true, mode, false);
    // With the same mode, the same card dataset and open rows there is nothing to do, so a
    // repeated Init does not read the rows again. If missing rights had lowered FMode to 1 while
    // the card is in mode 3, the two differ and the opening, with its check of rights, is
    // repeated.
    if (mode != FMode || CDS != card->CDS || !CDS_->Active())
        InitOnRecord(*card, mode);
}

// Opens the auctions of a record other than a contract. The mode is settled first, then the rights
// by purpose, which depend on FMode, then the rows and what hangs on them.
void T_AuctionFrm::InitOnRecord(forms::TCardForm& ACard, int AMode)
{
    CDS = ACard.CDS;
    const int reestr = ACard.OrmelProperties().Reestr();
    int mode = AMode;
    bool perRecord = false;
    // Without the right the page falls back to viewing and raises no error.
    if (mode != 1 && !services::CheckUserRights(CDS, reestr, mode, FTable, -1, true, perRecord, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    OrmelProperties().SetReestr(reestr);
    LearnPurposeRights(reestr);
    // The source and the grid are attached before the rows are read below, so they follow the
    // opening.
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    // the record's own key: a new record has none yet and reads no auction
    const Variant key = CDS && CDS->Active() ? CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
    // the rows' rules leave the opening alone
    FIsEvent = false;
    // The flag has to come back on failure too; left lowered, it would keep the rows' rules
    // switched off. The exception then goes on to the caller.
    try {
        services::OpenDataSetWithParam(CDS_, key.IsEmptyOrNull() ? Variant(int32_t(0)) : key, QStringLiteral("Key_ID"), true);
        ApplyColumns();
        AfterOpen();
    } catch (...) {
        FIsEvent = true;
        throw;
    }
    // Raised before the last refresh, when the auction, its bidders and its documents are open.
    FIsEvent = true;
    RefreshControls();
}

// On a contract card the register comes from the card; without one, from the form's own
// properties.
void T_AuctionFrm::BeforeOpenRows()
{
    LearnPurposeRights(CardFrm ? CardFrm->Reestr() : OrmelProperties().Reestr());
}

// Finds out whether the right has to be checked purpose by purpose, and remembers the register for
// PurposeAllowed. AdmWithSP is cleared first, so in view modes, which return early, it stays false
// and CurrentPurposeAllowed asks nothing further.
void T_AuctionFrm::LearnPurposeRights(int AReestr)
{
    AdmWithSP = false;
    FRightsReestr = AReestr;
    if (FMode == 1 || FMode == 7)
        return;
    // The call fills AdmWithSP through its reference parameter. -1 stands where PurposeAllowed
    // passes an actual purpose.
    services::CheckUserRights(CDS, AReestr, FMode == 4 ? 3 : FMode, FTable, -1, true, AdmWithSP, false, 0, nullptr,
        QString::fromLatin1(kPurposeRights));
}

bool T_AuctionFrm::PurposeAllowed(int ASpAuctionPravoID, bool AShowMessage) const
{
    // A copy, since the call takes this argument by reference and the method, being const, may not
    // hand over the member.
    bool perRecord = AdmWithSP;
    return services::CheckUserRights(CDS, FRightsReestr, FMode == 4 ? 3 : FMode, FTable, ASpAuctionPravoID, false, perRecord,
        AShowMessage, 0, nullptr, QString::fromLatin1(kPurposeRights));
}

bool T_AuctionFrm::CurrentPurposeAllowed() const
{
    // A row still being inserted passes, so that a purpose can be entered at all; the purpose
    // itself is checked in its editor and in SprBtnClick.
    if (!AdmWithSP || !HasRows(CDS_) || CDS_->State() == db::dsInsert)
        return true;
    // 0 means that no purpose is set, and such an auction is open to editing.
    const int purpose = IntOf(CDS_, "SpAuctionPravo_ID");
    return purpose == 0 || PurposeAllowed(purpose, false);
}

// Posts the auction with its dependent sets and reports whether that worked; the tab handler goes
// back to the former tab on false. With the auction last in the list, changes that bidder rules
// make to its row are posted in the same pass.
bool T_AuctionFrm::PostPendingEdits()
{
    return forms::PostPendingEdits(*this, [this] {
        // the bidders before their auction: a posted bidder's rules write into the auction's row
        for (db::TDataSet* ds : {BidderCDS, _DocsLinkCDS, _DocsCDS, CDS_})
            if (Editing(ds))
                ds->Post();
    });
}

// The handlers ask this themselves before writing, because several buttons stay enabled without
// the right to edit: a linked document can still be looked at in view mode.
bool T_AuctionFrm::RowEditable(db::TDataSet* ARows) const
{
    // a bidder of an auction of a purpose without the right stays editable: the right is the auction's own
    return FMode != 1 && FMode != 7 && !LinkedRow() && (ARows != CDS_ || CurrentPurposeAllowed());
}

// A row being inserted does not count as linked, whatever its Linked field holds before FillNewRow
// sets it to 0.
bool T_AuctionFrm::LinkedRow() const
{
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty() && CDS_->State() != db::dsInsert && IntOf(CDS_, "Linked") != 0;
}

// Gives null for an unknown name, and also for a known set that has not been created yet, so the
// caller has to test the result.
db::TDataSet* T_AuctionFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS_"))
        return CDS_;
    if (AName == QLatin1String("_BidderCDS"))
        return BidderCDS;
    if (AName == QLatin1String("_DocsLinkCDS"))
        return _DocsLinkCDS;
    if (AName == QLatin1String("_DocsCDS"))
        return _DocsCDS;
    return nullptr;
}

bool T_AuctionFrm::DeleteConfirmed()
{
    return ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите УДАЛИТЬ аукцион?"), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, QStringLiteral("Подтверждение"))
        == 1;
}

// Works in passes: one sweep sets the editors under EditPanel by the auction's rule, then later
// lines override it for names and documents, the inspection text and the bidder's fields. The
// order matters, because the sweep reaches the bidder page too and would undo those settings if it
// came after them.
void T_AuctionFrm::RefreshControls()
{
    const bool modeEdit = FMode == 2 || FMode == 3 || FMode == 4;
    const bool rows = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    const bool linked = LinkedRow();
    const bool allowed = CurrentPurposeAllowed();
    // Four conditions together: an editing mode, a current row, a row that is not linked, and the
    // right to its purpose. AddBtn below needs the mode alone, since adding takes no current row.
    const bool edit = modeEdit && rows && !linked && allowed;
    AddBtn->setEnabled(modeEdit);
    DelBtn->setEnabled(edit && OwnRow());
    // the documents sub-form keeps its own editors' state
    for (QWidget* w : EditPanel->findChildren<QWidget*>())
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(w); e && !DocTab->isAncestorOf(w))
            e->SetReadOnly(!edit);
    // These show values that come from a choice in a register, from a document or from a
    // calculation, so they are locked again after the sweep has opened them.
    for (ui::TOrmelDataEditor* e :
        {StartSumCompDBEdit, OrganizerNameDBEdit, StartSumNDocDBEdit, StartSumDDocDBEdit, OrganizerNDocDBEdit,
            OrganizerDDocDBEdit, ExcessPercentDBEdit, BidderNameDBEdit, EnvoyNameDBEdit, EnvoyNDocDBEdit, EnvoyDDocDBEdit})
        e->SetReadOnly(true);
    // The procedure may be entered only while the row says that an inspection is possible; the
    // check box's hook applies the same condition before the row holds the new value.
    InspectionProcedureDBEdit->SetReadOnly(!(edit && TextOf(CDS_, "PossibilityInspection") == QLatin1String("Y")));
    for (QPushButton* b :
        {ComSprBtn, PravoSprBtn, WayToSellSprBtn, StateSprBtn, StateReasonSprBtn, SellerSprBtn, ConsiderResSprBtn, OrganizerBtn})
        b->setEnabled(edit);
    // A chosen appraiser or document keeps its button enabled in view mode, so that it can be
    // looked at; with nothing chosen the button needs an editing mode. The buttons that remove a
    // document need both an editing mode and a document.
    const bool appraiser = rows && IntOf(CDS_, "StartSumComp_ID") != 0;
    const bool appraisal = rows && IntOf(CDS_, "StartSumDoc_ID") != 0;
    StartSumCompBtn->setEnabled(rows && !linked && (appraiser || modeEdit));
    StartSumDocBtn->setEnabled(rows && !linked && (appraisal || modeEdit));
    StartSumDocDelBtn->setEnabled(modeEdit && rows && !linked && appraisal);
    const bool organizerDoc = rows && IntOf(CDS_, "OrganizerDocs_ID") != 0;
    OrganizerDocBtn->setEnabled(rows && !linked && (organizerDoc || modeEdit));
    OrganizerDocDelBtn->setEnabled(modeEdit && rows && !linked && organizerDoc);
    // Here too, linked documents are enough to enable the button outside editing.
    DocOsnBtn->setEnabled(rows && !linked && (modeEdit || (_DocsLinkCDS && HasRows(_DocsLinkCDS))));
    DocOsnDelBtn->setEnabled(edit && _DocsLinkCDS && _DocsLinkCDS->Active() && !_DocsLinkCDS->IsEmpty());
    URLBtn->setEnabled(rows);
    // the bidders of an auction of the record's own
    const bool bidderRows = BidderCDS && BidderCDS->Active() && !BidderCDS->IsEmpty();
    // The right to the purpose is left out on purpose: RowEditable likewise lets bidders be edited
    // where the auction itself is closed.
    const bool biddersEdit = modeEdit && bidderRows && !linked;
    for (ui::TOrmelDataEditor* e : {BidderIDDBEdit, EnvoyIDDBEdit, RequestNumDBEdit, RequestDatDBEdit, BidderNumDBEdit,
             BidderRegNumDBEdit, PlatNumDBEdit, PlatDatDBEdit, FinalSumDBEdit, BidderPrimDBEdit, ScoreDBEdit, IsWinnerDBCheckBox,
             IsDenyDBCheckBox, IsRecallRequestDBCheckBox, static_cast<ui::TOrmelDataEditor*>(PlatDocTypeDBLEdit),
             static_cast<ui::TOrmelDataEditor*>(DiscReasonDBLEdit)})
        e->SetReadOnly(!biddersEdit);
    PlatDocTypeSprBtn->setEnabled(biddersEdit);
    DiscReasonSprBtn->setEnabled(biddersEdit);
    AddBidderBtn->setEnabled(modeEdit && rows && !linked);
    DelBidderBtn->setEnabled(biddersEdit);
    BidderBtn->setEnabled(biddersEdit);
    EnvoyBtn->setEnabled(biddersEdit);
    const bool envoyDoc = bidderRows && IntOf(BidderCDS, "EnvoyDocs_ID") != 0;
    EnvoyDocBtn->setEnabled(bidderRows && !linked && (envoyDoc || modeEdit));
    EnvoyDocDelBtn->setEnabled(biddersEdit && envoyDoc);
    ObjCountEdit->setText(QString::number(ObjCount()));
    RefreshDocOsnText();
    // Mode or current auction may have changed while the documents are in view. CreateDocTab
    // returns by itself when neither has, so calling it on each refresh costs little.
    if (PageControl->currentWidget() == DocTab && isVisible())
        CreateDocTab(false);
}

int T_AuctionFrm::ObjCount() const
{
    // the objects of the contract the card shows; any other record is one object
    auto* lease = dynamic_cast<TArCardFrm*>(FHost);
    if (!lease)
        return 1;
    // the objects page keeps the count on the contract's row as it changes them
    if (HasRows(lease->CDS) && lease->CDS->FindField(QStringLiteral("ObjCount")))
        return lease->GetObjCount();
    // Used when the contract's row has no count to offer; a set that is absent or closed counts as
    // 0 objects.
    db::TDataSet* objects = lease->DetailDataSet(QStringLiteral("ArObj"));
    return objects && objects->Active() ? objects->RecordCount() : 0;
}

void T_AuctionFrm::GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    // The grid may be sorted or filtered, so the index is mapped to the row of the source and then
    // to a record id. The value is read by that id, which leaves the dataset's current record
    // where it is during painting.
    const int row = Grid->DataController().SourceRow(AIndex);
    db::TDataSet* rows = Grid->Model().DataSet();
    const db::TRecordId id = row >= 0 ? Grid->Model().RecordId(row) : db::kNoRecord;
    db::TField* f = rows && id != db::kNoRecord ? rows->FindField(QStringLiteral("Linked")) : nullptr;
    const Variant linked = f ? rows->RecordValue(id, *f) : Variant();
    // Auctions that are shown here but belong elsewhere are greyed; the Linked column itself is
    // hidden.
    if (!linked.IsEmptyOrNull() && linked.AsInteger() == 1)
        AOption.palette.setColor(QPalette::Text, QColor(Qt::gray));
}

void T_AuctionFrm::BidderGridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    ui::TOrmelGridDBTableView* view = BidderGrid->ActiveView();
    // Mapped and read by record id as in GridCustomDrawCell, so painting does not move the current
    // bidder.
    const int row = view->DataController().SourceRow(AIndex);
    db::TDataSet* rows = view->Model().DataSet();
    const db::TRecordId id = row >= 0 ? view->Model().RecordId(row) : db::kNoRecord;
    if (!rows || id == db::kNoRecord)
        return;
    // A missing field counts as not set, and the row then keeps its usual colour.
    const auto yes = [&](const char* AField) {
        const db::TField* f = rows->FindField(QString::fromLatin1(AField));
        return f && rows->RecordValue(id, *f).AsString() == QLatin1String("Y");
    };
    // a withdrawn application is not admitted either: its own colour comes first
    if (yes("IsWinner"))
        AOption.palette.setColor(QPalette::Text, QColor(Qt::darkGreen));
    else if (yes("IsRecallRequest"))
        AOption.palette.setColor(QPalette::Text, QColor(0x80, 0, 0));
    else if (yes("IsDeny"))
        AOption.palette.setColor(QPalette::Text, QColor(Qt::red));
}

// Opens the documents and the base-document links of the current auction. FDocsOf remembers whose
// rows are loaded, so a repeated call for the same auction returns early; AfterOpen sets it to -1
// to force a reading.
void T_AuctionFrm::OpenDocs()
{
    if (!FHost || !CDS_ || !CDS_->Active())
        return;
    // With no auction the key is 0, which gives the sets no auction's rows instead of leaving the
    // previous ones in view.
    const int auction = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID");
    if (auction == FDocsOf && _DocsCDS && _DocsCDS->Active())
        return;
    FDocsOf = auction;
    const int mode = FMode == 1 || FMode == 7 ? 1 : 2;
    KeyedRows(_DocsCDS, "_AuctionDocsCDS", "AuctionDocs", "Key_ID", auction, mode);
    KeyedRows(_DocsLinkCDS, "_AuctionDLCDS", "AuctionDocOsn", "Auction_ID", auction, mode);
}

void T_AuctionFrm::RefreshDocOsnText()
{
    QStringList texts;
    if (HasRows(_DocsLinkCDS)) {
        // The walk would leave the set at its end, so the position is saved and restored. The
        // controls are disabled meanwhile, which spares them from following each step.
        const db::TBookmark here = _DocsLinkCDS->GetBookmark();
        _DocsLinkCDS->DisableControls();
        for (_DocsLinkCDS->First(); !_DocsLinkCDS->Eof(); _DocsLinkCDS->Next())
            texts << TextOf(_DocsLinkCDS, "DisplayStr");
        _DocsLinkCDS->GotoBookmark(here);
        _DocsLinkCDS->EnableControls();
    }
    // Two links shown as "A" and "B" give "A; B"; without links the text is empty.
    DocOsnEdit->setText(texts.join(QStringLiteral("; ")));
}

// Creates the documents sub-form on first need and brings it up to date afterwards. ReInit forces
// a new initialisation of an existing sub-form even when mode and auction are unchanged.
void T_AuctionFrm::CreateDocTab(bool ReInit)
{
    if (!FHost || !CDS_ || !CDS_->Active())
        return;
    OpenDocs();
    if (!_DocsCDS)
        return;
    // the documents of a contract's auction, or without an auction, are only shown
    int mode = CDS_->IsEmpty() || LinkedRow() ? 1 : FMode;
    // Mode 4 is not passed on: it becomes 2 while the card is being initialised again and 3
    // otherwise.
    if (mode == 4)
        mode = FHost->InReInit ? 2 : 3;
    const int auction = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID");
    // Initialising again for the same mode and auction is pointless, and RefreshControls comes
    // here often.
    if (_DocFrm && !ReInit && mode == FDocFrmMode && auction == FDocFrmAuction)
        return;
    if (!_DocFrm && ReInit)
        return; // made when the tab is first shown
    const bool made = !_DocFrm;
    if (made) {
        // made current by its making: the card's documents form stays the current one until the user comes in
        datasets::IOwningWindow* before
            = services::HasServices() ? services::Services().Windows().Find(QStringLiteral("Tek_DocFrm")) : nullptr;
        _DocFrm = services::CreateServiceWindow(QStringLiteral("T_DocFrm"), QStringLiteral("Nested"));
        if (before)
            services::Services().Windows().Register(QStringLiteral("Tek_DocFrm"), before);
    }
    // Stored before the initialisation, so a CreateDocTab(false) reached while it runs finds
    // nothing changed and returns.
    FDocFrmMode = mode;
    FDocFrmAuction = auction;
    services::InitServiceWindow(*_DocFrm, QStringLiteral("T_DocFrm"), QStringLiteral("Nested"),
        {{"Reestr", FHost->OrmelProperties().Reestr()}, {"EditMode", mode}, {"Owner", CDS_}, {"Docs", _DocsCDS}});
    // The widget is placed once, when it is made; later passes only initialise the same sub-form
    // again.
    if (QWidget* w = _DocFrm->Widget(); made && w) {
        AddToPage(FDocHost, w, 1);
        w->show();
    }
}

// Lets the rules of document rows act on the form the user is working in. It runs on any focus
// change in the application, and acts only when the focus crosses the border of the documents
// page.
void T_AuctionFrm::DocFocusChanged(QWidget* AOld, QWidget* ANow)
{
    auto* docs = _DocFrm ? dynamic_cast<datasets::IOwningWindow*>(_DocFrm->Widget()) : nullptr;
    if (!docs || !FDocHost || !services::HasServices())
        return;
    // Both are false or both true for a move that does not cross the border. A null widget, as
    // when the application loses focus, counts as outside.
    const bool wasIn = AOld && FDocHost->isAncestorOf(AOld), isIn = ANow && FDocHost->isAncestorOf(ANow);
    auto& windows = services::Services().Windows();
    if (isIn && !wasIn) {
        // Register returns the form that was current until now. It is remembered for the way out,
        // unless it is this sub-form already, which would otherwise be restored as its own
        // predecessor.
        datasets::IOwningWindow* previous = windows.Register(QStringLiteral("Tek_DocFrm"), docs);
        if (previous != docs)
            Old_DocFrm = dynamic_cast<QObject*>(previous);
    } else if (wasIn && !isIn) {
        // the rows go while their rules still act on this form
        forms::PostPendingEdits(*this, [this] {
            if (Editing(_DocsCDS))
                _DocsCDS->Post();
        });
        // Posting comes first and the former form is registered after it. With no former form
        // kept, the registration stays as it is.
        if (auto* previous = dynamic_cast<datasets::IOwningWindow*>(Old_DocFrm.data()))
            windows.Register(QStringLiteral("Tek_DocFrm"), previous);
        Old_DocFrm = nullptr;
    }
}

// Called when a document's number, type or date changed elsewhere: the link rows that show it are
// updated, then the joined text is built again.
void T_AuctionFrm::RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc)
{
    if (!_DocsLinkCDS || !_DocsLinkCDS->Active())
        return;
    services::UpdateDocLinkRows(_DocsLinkCDS, ADocID, ANDoc, ADocType, ADDoc);
    RefreshDocOsnText();
}

// Fills the key and name of a subject from the register, for an auction or a bidder row. Returns
// true only when something was written.
bool T_AuctionFrm::ChooseSubject(db::TDataSet* ARows, const char* AIDField, const char* ANameField)
{
    if (!ARows || !ARows->Active() || ARows->IsEmpty())
        return false;
    const bool edit = RowEditable(ARows);
    const int old = IntOf(ARows, AIDField);
    // SprChoice is shared by the choosers, so the mark left by an earlier choice has to be cleared
    // before it can be trusted as the answer to this one.
    services::SprChoice().Choose = false;
    // The register is opened before edit is tested, so without the right to edit the current
    // subject can still be looked at; the choice is then ignored. A choice with key 0 counts as
    // none.
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), old, edit, {}, {}) || !edit
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return false;
    // Copied before the row is changed, because the shared record could be overwritten by another
    // choice.
    const services::tSprCommonRecord choice = services::SprChoice();
    EditRow(ARows);
    ARows->FieldByName(QString::fromLatin1(AIDField)).SetAsInteger(choice.ID);
    // The full name is preferred; the short one serves when there is none.
    ARows->FieldByName(QString::fromLatin1(ANameField)).SetValue(choice.FullName.IsEmptyOrNull() ? choice.Name : choice.FullName);
    RefreshControls();
    return true;
}

// Checks a typed code and puts the matching name beside it. False tells the editor to refuse the
// code. The code itself is not written here, as the validation still has to finish with it.
bool T_AuctionFrm::SubjectCodeEntered(db::TDataSet* ARows, const char* ANameField, Variant& ACode, QString& AError)
{
    if (!ARows || !ARows->Active() || ARows->IsEmpty())
        return true;
    const QString code = ACode.IsEmptyOrNull() ? QString() : ACode.AsString().trimmed();
    QString fullName, name, inn;
    if (!code.isEmpty() && !services::FindUrFizByCode(code, fullName, name, inn, true)) {
        AError.clear(); // the look-up showed why
        return false;
    }
    EditRow(ARows);
    // An emptied code is valid and takes the name away with it.
    ARows->FieldByName(QString::fromLatin1(ANameField)).SetValue(code.isEmpty() ? Variant::Null() : Variant(fullName));
    return true;
}

// Common end of both document choices: the caller fills the target fields, and this adds the
// card's documents, the mode and the document to start from.
void T_AuctionFrm::ChooseAmongCardDocs(services::TChooseDocument& AArgs)
{
    AArgs.EditMode = FMode == 4 ? 2 : FMode;
    AArgs.Docs = FHost->Documents();
    // the card's current document is offered when the row has none of its own
    InitDocID = IntOf(AArgs.Docs, "ID");
    if (AArgs.InitID == 0)
        AArgs.InitID = InitDocID;
    services::ChooseDocument(AArgs);
    RefreshControls();
}

// The base documents of an auction are kept as link rows, one per document, and not merely as a
// field of the auction's row.
void T_AuctionFrm::ChooseDocOsn()
{
    if (!FHost || !HasRows(CDS_) || LinkedRow())
        return;
    OpenDocs();
    services::TChooseDocument a;
    a.Owner = CDS;
    a.Master = CDS_;
    a.Reestr = FHost->OrmelProperties().Reestr();
    // False still opens the chooser, but only for looking.
    a.Choose = RowEditable(CDS_);
    a.IDField = QStringLiteral("Docs_ID");
    a.Links = _DocsLinkCDS;
    a.LinkKeyField = QStringLiteral("Auction_ID");
    a.LinkGenerator = QStringLiteral("AuctionDocsLink");
    // Several documents per auction are allowed only if the constant reads "Y"; its default here
    // is "N".
    a.AllowSeveral = services::ReadConstValue(QStringLiteral("UseMultiDocs"), QStringLiteral("N"), true) == QLatin1String("Y");
    ChooseAmongCardDocs(a);
}

void T_AuctionFrm::DelDocOsn()
{
    if (!HasRows(_DocsLinkCDS) || !HasRows(CDS_) || !RowEditable(CDS_))
        return;
    // Each Delete removes the current link and shortens the set, so the loop ends with no link
    // left. This is why it tests for emptiness instead of stepping with Next.
    while (!_DocsLinkCDS->IsEmpty())
        _DocsLinkCDS->Delete();
    // The auction's own reference goes too, or the row would still point at a document. A row
    // without one is not put into editing for nothing.
    if (IntOf(CDS_, "Docs_ID") != 0) {
        EditRow(CDS_);
        CDS_->FieldByName(QStringLiteral("Docs_ID")).Clear();
    }
    RefreshControls();
}

// One method for three documents, told apart by the prefix. "Organizer" gives OrganizerDocs_ID,
// OrganizerNDoc and OrganizerDDoc; "StartSum" differs in its key, StartSumDoc_ID.
void T_AuctionFrm::ChooseRowDoc(db::TDataSet* ARows, const char* APrefix)
{
    if (!FHost || !HasRows(ARows) || LinkedRow())
        return;
    const QString p = QString::fromLatin1(APrefix);
    // the appraisal's number and date are StartSumNDoc/StartSumDDoc, the representative's EnvoyNDoc/EnvoyDDoc
    const QString idField = p == QLatin1String("StartSum") ? QStringLiteral("StartSumDoc_ID") : p + QStringLiteral("Docs_ID");
    services::TChooseDocument a;
    a.Owner = CDS;
    a.Master = ARows;
    a.Reestr = FHost->OrmelProperties().Reestr();
    a.Choose = RowEditable(ARows);
    a.IDField = idField;
    a.NumberField = p + QStringLiteral("NDoc");
    a.DateField = p + QStringLiteral("DDoc");
    // The row's present document is the one to start from; 0 lets ChooseAmongCardDocs offer the
    // card's current document instead.
    a.InitID = IntOf(ARows, idField.toLatin1().constData());
    ChooseAmongCardDocs(a);
}

void T_AuctionFrm::DelRowDoc(db::TDataSet* ARows, const char* APrefix)
{
    if (!HasRows(ARows) || !RowEditable(ARows))
        return;
    // The field names are formed as in ChooseRowDoc, and a change to the scheme has to be made in
    // both.
    const QString p = QString::fromLatin1(APrefix);
    services::ClearDocLink(ARows,
        p == QLatin1String("StartSum") ? QStringLiteral("StartSumDoc_ID") : p + QStringLiteral("Docs_ID"),
        p + QStringLiteral("NDoc"), p + QStringLiteral("DDoc"));
    RefreshControls();
}

// True means that the link was handed over and the opener accepted it. A blank link brings a
// message and moves the focus to its field.
bool T_AuctionFrm::URLBtnClick()
{
    if (!HasRows(CDS_))
        return false;
    const QString url = TextOf(CDS_, "URL").trimmed();
    if (url.isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Необходимо указать ссылку на портал ") + QString::fromLatin1(kStateAuctionHost)
            + QStringLiteral("!"));
        URLDBEdit->setFocus();
        return false;
    }
    return OpenUrl && OpenUrl(url);
}

// Serves the choose buttons of the reference books for both the auction and the bidder.
void T_AuctionFrm::SprBtnClick(
    ui::TOrmelDBLookupComboBox* AEditor, const char* ABook, const char* ATable, const QString& ACaption)
{
    // The editor's data source decides which row receives the value, so one handler can serve both
    // pages.
    const bool bidder = AEditor->DataSource() == BidderDS;
    db::TDataSet* rows = bidder ? BidderCDS : CDS_;
    if (!HasRows(CDS_) || (rows && !HasRows(rows)) || !rows || !RowEditable(rows))
        return;
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(
            &services::RefBookDataSet(QString::fromLatin1(ABook)), QString::fromLatin1(ATable), ACaption, true, this, nullptr)
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    // The key is written straight into the row and does not come from the editor's input, so the
    // check made in the editor's OnValidate has to be repeated here.
    if (AEditor == PravoDBLEdit && !PurposeAllowed(services::SprChoice().ID, true))
        return;
    EditRow(rows);
    rows->FieldByName(AEditor->DataField()).SetAsInteger(services::SprChoice().ID);
    // For the same reason the effect of a refusal's reason on the marks is applied here: the
    // bidder becomes not admitted and can no longer be the winner.
    if (AEditor == DiscReasonDBLEdit) {
        TBidderFlags f = BidderFlags();
        f.ReasonChanged();
        StoreBidderFlags(f);
    }
}

bool T_AuctionFrm::ChooseCommission()
{
    if (!HasRows(CDS_) || !RowEditable(CDS_))
        return false;
    services::SprChoice().Choose = false;
    if (!services::ShowSpCom(true) || !services::SprChoice().Choose)
        return false;
    // The chosen commission is read from the current row of its book, not from SprChoice as in the
    // other choosers.
    const int id = IntOf(&services::RefBookDataSet(QStringLiteral("SpComCDS")), "ID");
    if (id == 0)
        return false;
    EditRow(CDS_);
    CDS_->FieldByName(QStringLiteral("SpCom_ID")).SetAsInteger(id);
    return true;
}

void T_AuctionFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Аукционы/Торги"),
        .Columns = {{"AuctionNum", QStringLiteral("Номер"), 10}, {"Dat", QStringLiteral("Дата"), 10},
            {"AuctionPravo", QStringLiteral("Цель аукциона/торгов"), 24},
            {"AuctionWayToSell", QStringLiteral("Способ продажи"), 20}, {"LotNum", QStringLiteral("Лот"), 4},
            {"Years", QStringLiteral("Кол-во лет"), 6}, {"StartSum", QStringLiteral("Начальная цена"), 12},
            {"AdvanceSum", QStringLiteral("Сумма задатка"), 12}, {"AdvancePercent", QStringLiteral("Величина задатка (%)"), 8},
            {"AmountSteps", QStringLiteral("Количество шагов"), 6}, {"StepSum", QStringLiteral("Величина шага"), 10},
            {"CutSum", QStringLiteral("Цена отсечения"), 12}, {"ExcessPercent", QStringLiteral("Превышение"), 8},
            {"AdvanceDat", QStringLiteral("Срок оплаты"), 10}, {"RequestBegDat", QStringLiteral("Дата начала приема заявок"), 10},
            {"RequestEndDat", QStringLiteral("Дата окончания приема заявок"), 10},
            {"StartSumComp", QStringLiteral("Оценочная компания"), 24},
            {"AuctionState", QStringLiteral("Состояние аукциона"), 16},
            {"AuctionStateReason", QStringLiteral("Причина состояния"), 16}, {"Auctioneer", QStringLiteral("Аукционист"), 16},
            {"Seller", QStringLiteral("Продавец/арендодатель"), 20}, {"AuctionCom", QStringLiteral("Комиссия"), 20},
            {"Prim", QStringLiteral("Примечание"), 30}},
        .HiddenFields = {QStringLiteral("Linked")}};
    ApplyListDecl(d, *Grid, *CDS_);
}

void T_AuctionFrm::AfterOpen()
{
    // the bidders of the current auction: a working copy of their own, saved with the card in its one call
    if (!BidderCDS && FHost)
        BidderCDS = FHost->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("_AuctionBidderCDS")),
            QStringLiteral("AuctionBidder"), CardFrm, true, true, true, Mode(), false);
    // The rest of the method needs this set, so without it the user is told and nothing more is
    // opened.
    if (!BidderCDS) {
        ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных (участники аукциона)!\r\nОбратитесь к разработчикам!"));
        return;
    }
    // The auctions have just been read again, so documents loaded earlier must not pass for
    // current even if the auction's key is the same.
    FDocsOf = -1;
    OpenDocs();
    for (auto [set, what] : {std::pair {_DocsCDS, "документы"}, std::pair {_DocsLinkCDS, "документы-основания"}})
        if (!set) {
            ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных (%1)!\r\nОбратитесь к разработчикам!")
                                 .arg(QString::fromUtf8(what)));
            return;
        }
    // The bidders are read before the grid and the data source are attached, so both start on the
    // current auction's rows.
    OpenBidders();
    BidderGrid->ActiveView()->SetDataSet(BidderCDS);
    BidderDS->SetDataSet(BidderCDS);
    static const TListDecl d {.StorageName = QStringLiteral("Участники аукциона"),
        .Columns = {{"BidderNum", QStringLiteral("№ участника"), 6}, {"BidderRegNum", QStringLiteral("Рег. номер"), 6},
            {"BidderName", QStringLiteral("Участник"), 30}, {"FinalSum", QStringLiteral("Окончательная цена"), 12},
            {"RequestNum", QStringLiteral("Номер заявки"), 10}, {"RequestDat", QStringLiteral("Дата заявки"), 10},
            {"PlatDocType", QStringLiteral("Тип платежного документа задатка"), 16},
            {"PlatNum", QStringLiteral("Номер плат. док."), 10}, {"PlatDat", QStringLiteral("Дата плат. док."), 10},
            {"IsWinner", QStringLiteral("Победитель"), 4, true}, {"IsDeny", QStringLiteral("Не допущен"), 4, true},
            {"IsRecallRequest", QStringLiteral("Заявка отозвана"), 4, true}, {"Prim", QStringLiteral("Примечание"), 30}}};
    ApplyListDecl(d, *BidderGrid->ActiveView(), *BidderCDS);
}

// Keeps BidderCDS on the bidders of the current auction. It may be called freely, as it returns
// early when there is nothing to read.
void T_AuctionFrm::OpenBidders()
{
    if (!BidderCDS || !CDS_ || !CDS_->Active())
        return;
    auto* c = dynamic_cast<db::TClientDataSet*>(BidderCDS);
    // 0 stands for no auction and gives an empty list.
    const int auction = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID");
    // unsaved bidders stay in sight until the card saves them
    if (c && c->Active() && c->ChangeCount() > 0)
        return;
    // While unsaved changes hold the old rows, FBiddersOf keeps the old key too; the first call
    // after the save sees the difference and reads the bidders of the auction that is current by
    // then.
    if (BidderCDS->Active() && FBiddersOf == auction)
        return;
    FBiddersOf = auction;
    services::OpenDataSetWithParam(BidderCDS, Variant(int32_t(auction)), QStringLiteral("AUCTION_ID"), true);
}

bool T_AuctionFrm::OwnRow() const
{
    // the record's own auctions; those of its contracts' objects are only shown
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty() && IntOf(CDS_, "Linked") == 0;
}

// Sets the defaults of an added auction. The percentages are put in without a start price, so the
// sums follow later, when the price is entered.
void T_AuctionFrm::FillNewRow()
{
    // an object's or a plot's auction is keyed by the record itself
    if (FOnRecord)
        CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    // The lot number must exist in the dataset, while the fields below are set only where the
    // dataset has them.
    CDS_->FieldByName(QStringLiteral("LotNum")).SetAsInteger(1);
    if (db::TField* f = CDS_->FindField(QStringLiteral("AdvancePercent")))
        f->SetValue(Variant(AdvanceSumPercent));
    if (db::TField* f = CDS_->FindField(QStringLiteral("StepPercent")))
        f->SetValue(Variant(StepSumPercent));
    if (db::TField* f = CDS_->FindField(QStringLiteral("Linked")))
        f->SetAsInteger(0);
}

bool T_AuctionFrm::PublicOffer() const
{
    // With no way of sale chosen the answer is false without a look-up. Otherwise the way is
    // recognised by its WorkName, trimmed and in capitals, so its caption may be changed freely.
    const int way = IntOf(CDS_, "SpAuctionWayToSell_ID");
    return way != 0
        && services::SprValue(QStringLiteral("SpAuctionWayToSell"), way, QStringLiteral("WorkName"))
               .AsString()
               .trimmed()
               .toUpper()
        == QLatin1String("SALEPUBLICOFFER");
}

// Carries the row's sums into TAuctionSums, runs one rule and writes the results back. A null
// AChange stands for a changed start price, whose rule needs the defaults as arguments and so does
// not fit the pointer's type.
void T_AuctionFrm::ApplySums(void (TAuctionSums::*AChange)())
{
    if (!CDS_ || !CDS_->Active())
        return;
    TAuctionSums s;
    auto get = [&](const char* AField) { return CDS_->FieldByName(QString::fromLatin1(AField)).Value(); };
    s.StartSum = get("StartSum");
    s.StepPercent = get("StepPercent");
    s.StepSum = get("StepSum");
    s.AdvancePercent = get("AdvancePercent");
    s.AdvanceSum = get("AdvanceSum");
    // Read from the row, so the value just entered has to be stored there before this method is
    // called.
    s.CutSum = get("CutSum");
    if (AChange)
        (s.*AChange)();
    else
        s.StartSumChanged(AdvanceSumPercent, StepSumPercent, PublicOffer(), AuctionCutCostPercent);
    EditRow(CDS_);
    const std::pair<const char*, const Variant*> out[] = {{"StepPercent", &s.StepPercent}, {"StepSum", &s.StepSum},
        {"AdvancePercent", &s.AdvancePercent}, {"AdvanceSum", &s.AdvanceSum}, {"CutSum", &s.CutSum}};
    // Values that did not change are not written, which spares the row needless changes. StartSum
    // is missing from the list because no rule alters it.
    for (const auto& [field, value] : out)
        if (!(get(field) == *value))
            CDS_->FieldByName(QString::fromLatin1(field)).SetValue(*value);
}

void T_AuctionFrm::HookSums()
{
    // each editor's value is the row's before its rule runs on it
    auto hook = [this](ui::TOrmelDataEditor* AEditor, const char* AField, void (TAuctionSums::*AChange)()) {
        // The value is stored during validation, ahead of the editor's own writing; otherwise the
        // rule would reckon with the previous value. For a start price raised from 10 000 to 20
        // 000 at an advance of 20 %, it would still give 2 000.00 and not 4 000.00.
        AEditor->OnValidate = [this, AField, AChange](QObject*, Variant& AValue, QString&, bool&) {
            if (!CDS_ || !CDS_->Active())
                return;
            EditRow(CDS_);
            CDS_->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
            ApplySums(AChange);
        };
    };
    // One rule per field, chosen so that the field being edited is not itself rewritten by its own
    // rule.
    hook(StartSumDBEdit, "StartSum", nullptr);
    hook(AdvancePercentDBEdit, "AdvancePercent", &TAuctionSums::AdvancePercentChanged);
    hook(AdvanceSumDBEdit, "AdvanceSum", &TAuctionSums::AdvanceSumChanged);
    hook(StepSumDBEdit, "StepSum", &TAuctionSums::StepSumChanged);
    hook(StepPercentDBEdit, "StepPercent", &TAuctionSums::StepPercentChanged);
    // a purpose typed or chosen in the list that the user has no right to is refused
    // the procedure of an inspection is told only where one is possible
    PossibilityInspectionDBCheckBox->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        // Acts on the value being entered, since the row does not hold it yet. A check box that is
        // read-only keeps the procedure locked whatever its value.
        InspectionProcedureDBEdit->SetReadOnly(
            PossibilityInspectionDBCheckBox->ReadOnly() || AValue.IsEmptyOrNull() || AValue.AsString() != QLatin1String("Y"));
    };
    PravoDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValue.IsEmptyOrNull() && !PurposeAllowed(AValue.AsInteger(), true)) {
            // PurposeAllowed was asked to show its own message, so the editor's text is emptied to
            // avoid a second one. A blank purpose is accepted.
            AError.clear();
            AValid = false;
        }
    };
    AuctionNumDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        if (!CDS_ || !CDS_->Active())
            return;
        // CheckAuctionNumber reads the number from the row, so it has to be there first.
        EditRow(CDS_);
        CDS_->FieldByName(QStringLiteral("AuctionNum")).SetValue(AValue);
        // On a repeated number the row's field has been cleared; the editor's value is blanked as
        // well, or it would put the number back.
        if (!CheckAuctionNumber())
            AValue = Variant::Null();
    };
}

// Applies one changed mark and brings the other marks into line with it. Questions go through
// AAsk, so the rules need neither a form nor a dataset; an empty button list means a plain message
// whose answer is ignored.
void TBidderFlags::Changed(TBidderFlag AFlag, bool AOn, const TAsk& AAsk)
{
    const QStringList yesCancel {QStringLiteral("Да"), QStringLiteral("Отмена")};
    switch (AFlag) {
    case TBidderFlag::Winner:
        Winner = AOn;
        // Taking the winner's mark off has no effect on the other marks.
        if (!AOn)
            return;
        if (Deny) {
            // The refusal cannot be lifted here while the advance has no payment date or a reason
            // is recorded, so the user gets a message instead of a question. With a date and no
            // reason, the mark may be taken off on the spot.
            if (!HasPlatDat || HasReason) {
                AAsk(QStringLiteral("Участник, не допущенный к участию в аукционе,\rне может быть победителем!"), {});
                Winner = false;
            } else if (AAsk(QStringLiteral("Участник, не допущенный к участию в аукционе, не может быть победителем!\r\r"
                                           "Снять признак \"Не допущен\"?"),
                           yesCancel))
                Deny = false;
            else
                Winner = false;
        }
        // Reached with Winner still set only if the refusal above was absent or lifted. Take a
        // paid bidder without a reason who is both refused and withdrawn: two times "Да" clears
        // both marks and leaves the winner.
        if (Winner && Recall && !Deny) {
            if (AAsk(QStringLiteral(
                         "Участник не может быть победителем т.к. заявка отозвана!\r\rСнять признак \"Заявка отозвана\"?"),
                    {QStringLiteral("Да"), QStringLiteral("Нет")}))
                Recall = false;
            else
                Winner = false;
        }
        // In the same case, "Да" and then "Нет" has already lifted the refusal but leaves the
        // application withdrawn; this puts Deny back, as a withdrawn bidder is not admitted.
        if (Recall)
            Deny = true;
        return;
    case TBidderFlag::Deny:
        // Setting the mark is unconditional. Taking it off needs a payment date, and then the
        // consent to erase a recorded reason.
        if (AOn) {
            Deny = true;
            Winner = false;
        } else if (!HasPlatDat) {
            // Deny is left set, and the caller is asked through FocusPlatDat to move the focus to
            // the missing date.
            AAsk(QStringLiteral("Укажите дату платежа задатка!"), {});
            FocusPlatDat = true;
        } else if (!HasReason)
            Deny = false;
        else if (AAsk(QStringLiteral("Очистить поле \"Причина отказа\"?"), yesCancel)) {
            // HasReason is cleared in this copy at once, while ClearReason tells StoreBidderFlags
            // to erase the field in the row.
            ClearReason = true;
            HasReason = false;
            Deny = false;
        }
        return;
    case TBidderFlag::Recall:
        // Withdrawing takes the winner's mark off and refuses the bidder. Cancelling the
        // withdrawal does not admit the bidder again; Deny stays as it was.
        Recall = AOn;
        if (AOn) {
            Winner = false;
            Deny = true;
        }
        return;
    }
}

// A recorded reason implies a refusal, and a refused bidder cannot be the winner. Called when a
// reason is set, not when it is emptied.
void TBidderFlags::ReasonChanged()
{
    HasReason = true;
    Deny = true;
    Winner = false;
}

// The payment date opens the way in: entered with no reason and no withdrawal it lifts the
// refusal, and removed it brings the refusal back. With a reason on record the date alone changes
// nothing.
void TBidderFlags::PlatDatChanged(bool AHas)
{
    HasPlatDat = AHas;
    // a withdrawn application stays not admitted: its row would be refused on saving otherwise
    if (!AHas)
        Deny = true;
    else if (!HasReason && !Recall)
        Deny = false;
}

// Takes a snapshot of the current bidder's row. The caller must make sure that there is one.
// ClearReason and FocusPlatDat are not read from the row, as they are outcomes of a rule.
TBidderFlags T_AuctionFrm::BidderFlags() const
{
    TBidderFlags f;
    const auto yes = [this](const char* AField) { return TextOf(BidderCDS, AField) == QLatin1String("Y"); };
    f.Winner = yes("IsWinner");
    f.Deny = yes("IsDeny");
    f.Recall = yes("IsRecallRequest");
    f.HasPlatDat = !TextOf(BidderCDS, "PlatDat").isEmpty();
    f.HasReason = !TextOf(BidderCDS, "SpAuctionDiscReason_ID").isEmpty();
    return f;
}

void T_AuctionFrm::StoreBidderFlags(const TBidderFlags& AFlags)
{
    EditRow(BidderCDS);
    const auto yn = [](bool AOn) { return AOn ? QStringLiteral("Y") : QStringLiteral("N"); };
    // A mark that already has its value is not written. An empty field differs from "N", so it is
    // filled on the first store.
    for (auto [field, on] :
        {std::pair {"IsWinner", AFlags.Winner}, std::pair {"IsDeny", AFlags.Deny}, std::pair {"IsRecallRequest", AFlags.Recall}})
        if (TextOf(BidderCDS, field) != yn(on))
            BidderCDS->FieldByName(QString::fromLatin1(field)).SetAsString(yn(on));
    if (AFlags.ClearReason)
        BidderCDS->FieldByName(QStringLiteral("SpAuctionDiscReason_ID")).Clear();
}

// Connects the bidder's editors to TBidderFlags: read the row, apply the rule, store the result.
void T_AuctionFrm::HookBidderFlags()
{
    AskBidderFlag = [this](const QString& AText, const QStringList& AButtons) {
        // A message without buttons asks nothing; its false is ignored by the rules. Otherwise 1
        // means the first button, "Да".
        if (AButtons.isEmpty()) {
            ui::ShowWarningMsg(AText);
            return false;
        }
        return ui::MessageDlgButtons(AText, ui::miConfirmation, AButtons, 1, QStringLiteral("Подтверждение")) == 1;
    };
    // the editor's own value is what the rules leave for its flag
    const std::pair<ui::TOrmelDataEditor*, TBidderFlag> flags[] = {{IsWinnerDBCheckBox, TBidderFlag::Winner},
        {IsDenyDBCheckBox, TBidderFlag::Deny}, {IsRecallRequestDBCheckBox, TBidderFlag::Recall}};
    for (auto [editor, flag] : flags)
        editor->OnValidate = [this, flag](QObject*, Variant& AValue, QString&, bool&) {
            if (!HasRows(BidderCDS))
                return;
            // The snapshot still has the old value of the mark being changed; the new one is
            // passed to Changed, which may accept or overrule it.
            TBidderFlags f = BidderFlags();
            f.Changed(flag, !AValue.IsEmptyOrNull() && AValue.AsString() == QLatin1String("Y"), AskBidderFlag);
            StoreBidderFlags(f);
            const bool on = flag == TBidderFlag::Winner ? f.Winner : flag == TBidderFlag::Deny ? f.Deny : f.Recall;
            // Needed because a rule can overrule the user: a refused winner has to go back to "N"
            // in the editor too, not just in the row.
            AValue = Variant(on ? QStringLiteral("Y") : QStringLiteral("N"));
            if (f.FocusPlatDat)
                PlatDatDBEdit->setFocus();
        };
    PlatDatDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!HasRows(BidderCDS))
            return;
        // Only the days are compared, so a payment on the last day passes at any hour and one on
        // the next day is refused. Without a deadline on the auction, or with the date emptied,
        // there is no check.
        if (!AValue.IsEmptyOrNull() && HasRows(CDS_) && !TextOf(CDS_, "AdvanceDat").isEmpty()
            && AValue.AsDateTime().DateOf() > CDS_->FieldByName(QStringLiteral("AdvanceDat")).AsDateTime().DateOf()) {
            AError = QStringLiteral("Дата оплаты позже срока внесения задатка!");
            AValid = false;
            return;
        }
        TBidderFlags f = BidderFlags();
        // The row does not hold the new date yet, so its presence is taken from the editor's value
        // and not from the snapshot.
        f.PlatDatChanged(!AValue.IsEmptyOrNull());
        StoreBidderFlags(f);
    };
    // Emptying the reason is ignored: the bidder stays refused until the mark itself is taken off
    // or the payment date is entered again.
    DiscReasonDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        if (!HasRows(BidderCDS) || AValue.IsEmptyOrNull())
            return;
        TBidderFlags f = BidderFlags();
        f.ReasonChanged();
        StoreBidderFlags(f);
    };
}

// Looks for the current auction's number among the others on the card. True means it may stand,
// which is also the answer when there is no row or the mode is for viewing.
bool T_AuctionFrm::CheckAuctionNumber()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || Mode() == 1 || Mode() == 7)
        return true;
    // The number is read first; the row is then posted, as the search below moves away from it and
    // must not leave an edit open.
    const QString number = TextOf(CDS_, "AuctionNum");
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    const db::TBookmark here = CDS_->GetBookmark();
    const int id = IntOf(CDS_, "ID");
    QStringList others;
    CDS_->DisableControls();
    // The own row is recognised by its key, not by its number, or an auction would clash with
    // itself. Rows without a number are passed over.
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (IntOf(CDS_, "ID") != id && !CDS_->FieldByName(QStringLiteral("AuctionNum")).IsNull())
            others << TextOf(CDS_, "AuctionNum");
    CDS_->GotoBookmark(here);
    CDS_->EnableControls();
    const QString refusal = AuctionNumberRefusal(number, others);
    // The search is over and the current row is back, so it returns to editing for the changes
    // below. After a refusal the number is cleared and the focus goes to its field.
    EditRow(CDS_);
    if (!refusal.isEmpty()) {
        ui::ShowErrorMsg(refusal);
        CDS_->FieldByName(QStringLiteral("AuctionNum")).Clear();
        AuctionNumDBEdit->setFocus();
    }
    if (db::TField* f = CDS_->FindField(QStringLiteral("LastAccess")))
        f->SetAsDateTime(TDateTime::Now());
    return refusal.isEmpty();
}

// Appends a bidder to the current auction. A linked auction, or none at all, gives false.
bool T_AuctionFrm::AddBidder()
{
    if (!BidderCDS || !CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !OwnRow())
        return false;
    // The key is obtained before anything is touched, so a failure, reported as 0, leaves both
    // datasets unchanged.
    const int id = services::GetGenValue(QStringLiteral("AuctionBidder"), true);
    if (id == 0)
        return false;
    // The auction is posted before a bidder refers to it. OpenBidders then makes sure that the set
    // holds this auction's rows.
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    OpenBidders();
    BidderCDS->Append();
    BidderCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // The new row stays in insert state for the user to fill in; it is posted later, with the
    // other pending edits.
    BidderCDS->FieldByName(QStringLiteral("Auction_ID")).SetAsInteger(IntOf(CDS_, "ID"));
    // not admitted until its advance is paid
    BidderCDS->FieldByName(QStringLiteral("IsDeny")).SetAsString(QStringLiteral("Y"));
    return true;
}

} // namespace ormel::client::leases
