/*
 * Builds the card of one move of premises between residential and non-residential use, and the
 * register list that opens such cards. The card works in two ways: alone as a modal window over
 * the list's dataset, or embedded in a premises card, where it gains its own grid of moves and
 * leaves saving to the host. Initialising picks the mode from the user's rights, then OpenDetails
 * loads the objects, documents and files under the current move's ID. Choosing an object runs one
 * query that fills its row and, where still blank, the applicant and intended use of the move.
 * Object edits lead to RecalcSummary when embedded, which keeps totals on the move without logging
 * them as changes. Saving demands at least one object and a main one among them.
 */
#include "client/objects/TransferGNGForms.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/objects/CardDetailDialog.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <cmath>
#include <functional>

namespace ormel::client::objects {

// Init is overloaded, so the cast picks the five-argument form that takes a dataset; without it
// the address of the method would be ambiguous.
ORMEL_REGISTER_WINDOW_ENTRY(TTransferGNGCardFrm, "Init",
    static_cast<bool (TTransferGNGCardFrm::*)(db::TDataSet*, int, bool, db::TDataSet*, int)>(&TTransferGNGCardFrm::Init));
ORMEL_REGISTER_DETAIL_FORM(TTransferGNGCardFrm);
ORMEL_REGISTER_WINDOW(TTransferGNGSpisFrm, &TTransferGNGSpisFrm::Init);

namespace {

using forms::HasRow;
using forms::IntOf;
using forms::PutValue;
using forms::TextOf;
using namespace forms;
using Self = TTransferGNGCardFrm;

// The register number of the moves. It is used for the rights checks, the reports window and,
// negated, as the menu argument when the tree has no item for the moves.
constexpr int kReestr = 181;
// The alias a host card asks for this form by; it is also the name of the moves dataset within the
// host and the prefix of the names of their details there.
const char kAlias[] = "TransferGNG";

// True when the dataset holds logged changes or a row still being edited or inserted. A row not
// yet posted is tested by state, because it need not be in the change count. A null, closed or
// non-client dataset gives False.
bool ChangedDataSet(db::TDataSet* ADataSet)
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    return cds && cds->Active() && (cds->ChangeCount() > 0 || cds->State() == db::dsEdit || cds->State() == db::dsInsert);
}

// The columns of the moves grid above the card, applied only when the card is embedded. Address,
// area, object count and similar columns are those RecalcSummary refreshes from the object rows.
const TListDecl& TransferGridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Переводы (жилое-нежилое) в карточке помещения"),
        .Columns = {{"ID", QStringLiteral("Код"), 6}, {"State", QStringLiteral("Состояние"), 14},
            {"TransferTypeName", QStringLiteral("Тип перевода"), 14}, {"ObjAdr", QStringLiteral("Адрес"), 30},
            {"UrFizName", QStringLiteral("Заявитель"), 20}, {"NDoc", QStringLiteral("Номер решения"), 10},
            {"DDoc", QStringLiteral("Дата решения"), 10}, {"AdmUsers", QStringLiteral("Куратор"), 16},
            {"S", QStringLiteral("Площадь"), 8}, {"ObjCount", QStringLiteral("Кол-во объектов"), 6}}};
    return d;
}

const TListDecl& ObjGridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Объекты (реестр переводов жилой-нежилой)"),
        .Columns = {{"IsOsn", QStringLiteral("Основной"), 6}, {"Obj_ID", QStringLiteral("Код"), 6},
            {"ObjAdr", QStringLiteral("Адрес"), 30}, {"Prim", QStringLiteral("Примечание"), 16},
            {"Rai", QStringLiteral("Район"), 12}, {"S", QStringLiteral("Площадь"), 8},
            {"UKName", QStringLiteral("Управляющая компания"), 20},
            {"SquareRosreestr", QStringLiteral("Площадь Росреестра"), 8}}};
    return d;
}

// The editors of the current object row. They are declared apart from the card because they bind
// to the objects' data source, while the card's own declaration serves the fields of the move.
// Areas are read-only: they come from ReadObjInfo.
const TNode& ObjEditors()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Объект"),
                {
                    Field(ORMEL_MEMBER(ObjIDEdit), "Obj_ID").WithStretch(1),
                    Button(ORMEL_MEMBER(ChooseObjBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                    Button(ORMEL_MEMBER(ObjCardBtn), QStringLiteral("Карточка")).WithHint(QStringLiteral("Открыть карточку")),
                    Field(ORMEL_MEMBER(IsOsnDBEdit), "IsOsn", QStringLiteral("Основной")).OfKind(ui::TValueKind::vkFlag),
                }),
            Row(QStringLiteral("Площадь"),
                {
                    Field(ORMEL_MEMBER(ObjSEdit), "S").ReadOnly().WithStretch(1),
                    Label(QStringLiteral("Пл. Росреестра")),
                    Field(ORMEL_MEMBER(ObjSquareRosreestrEdit), "SquareRosreestr").ReadOnly().WithStretch(1),
                }),
            Field(ORMEL_MEMBER(ObjPrimEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkText),
        });
    return n;
}

// What one query tells of an object for its row: address, district, areas today, owner, purpose and the
// management company today.
struct TObjInfo {
    // False when the query gave no row; the other members then keep their empty defaults and
    // FillObjRow writes nulls from them.
    bool Found = false;
    QString Adr, UKName, OwnerName, NaznPrim;
    Variant Rai, S, SquareRosreestr;
    int OwnerID = 0;
};

// Reads everything in one query so that picking an object costs one round trip. Left Joins keep
// the object's row when it has no owner, address or management company, so a missing part yields
// an empty member and not a missing object.
TObjInfo ReadObjInfo(int AObjID)
{
    const QString id = QString::number(AObjID);
    const QString today = QStringLiteral("Now()::Date");
    // A template for one area as a scalar subquery: %1 is an extra join, %2 the condition choosing
    // the coefficient, %3 the day. A null start or end date counts as open, so a row with no dates
    // is valid today. When several rows are valid, the one with the highest ID wins.
    const QString area = QStringLiteral(
        "(Select k.Val From AllKoefView k %1 Where k.Key_ID = a.ID And %2 And k.Arenda_ID Is Null "
        "And Coalesce(k.BegDat, '19000101') <= %3 And Coalesce(k.EndDat, '20790101') >= %3 Order By k.ID Desc LIMIT 1)");
    // The multi-argument arg replaces the four markers in one pass, so text inserted for one
    // marker is not searched for the others. The owner and the management company follow the same
    // rule as the areas: valid today, highest ID first.
    const QString sql = QStringLiteral(
        "Select a.ID, cast(RepGetAdrStrEx(a.ID, 0, 0) as varchar(8000)) as Adr, a.NaznPrim, ad.SpRai_ID, "
        "%1 as S, %2 as SquareRosreestr, ow.SpOwner_ID as OwnerID, o.Name as OwnerName, uk.FullName as UKName "
        "From Appart a Left Join sysMainAdrView ad On ad.Key_ID = a.ID "
        "Left Join sysOwnersView ow On ow.ID = (Select w.ID From sysOwnersView w Where w.Key_ID = a.ID "
        "And w.WorkName iLike 'Owner' And Coalesce(w.BegDat, '19000101') <= %3 And Coalesce(w.EndDat, '20790101') >= %3 "
        "Order By w.ID Desc LIMIT 1) "
        "Left Join UrFiz o On o.ID = ow.SpOwner_ID "
        "Left Join Owners m On m.ID = (Select w.ID From Owners w Join SpOwnerType wt On wt.ID = w.SpOwnerType_ID "
        "Where w.Key_ID = a.ID And wt.WorkName = 'ManagementCompany' And Coalesce(w.IsDel, 'N') <> 'Y' "
        "And Coalesce(w.BegDat, '19000101') <= %3 And Coalesce(w.EndDat, '20790101') >= %3 Order By w.ID Desc LIMIT 1) "
        "Left Join UrFiz uk On uk.ID = m.SpOwner_ID "
        "Where a.ID = %4")
                            .arg(area.arg(QString(), QStringLiteral("k.SpKoef_ID = 1"), today),
                                area.arg(QStringLiteral("Join SpKoef sk On sk.ID = k.SpKoef_ID"),
                                    QStringLiteral("sk.WorkName = 'SquareRosreestr'"), today),
                                today, id);
    TObjInfo r;
    auto q = services::CreateTempDataSet(sql);
    if (!q || q->IsEmpty())
        return r;
    r.Found = true;
    r.Adr = q->FieldByName(QStringLiteral("Adr")).AsString();
    r.NaznPrim = q->FieldByName(QStringLiteral("NaznPrim")).AsString();
    r.Rai = q->FieldByName(QStringLiteral("SpRai_ID")).Value();
    r.S = q->FieldByName(QStringLiteral("S")).Value();
    r.SquareRosreestr = q->FieldByName(QStringLiteral("SquareRosreestr")).Value();
    r.OwnerID = q->FieldByName(QStringLiteral("OwnerID")).AsInteger();
    r.OwnerName = q->FieldByName(QStringLiteral("OwnerName")).AsString();
    r.UKName = q->FieldByName(QStringLiteral("UKName")).AsString();
    return r;
}

// The register-tree item of the moves: "sTransferGNG", else the item of their register.
const services::TReestrMenuItem* TransferItem(bool AShowMissing)
{
    return JournalItem(QStringLiteral("sTransferGNG"), {kReestr}, 15,
        AShowMissing ? QStringLiteral("В дереве реестров нет реестра переводов жилых (нежилых) помещений (sTransferGNG)!")
                     : QString());
}

// Values written into a row that is not being edited, without the change log: what the lists show of a
// move is no change of it. A row being edited takes them as they come.
void Unlogged(db::TDataSet* ADataSet, const std::function<void()>& AWrite)
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    const bool quiet = cds && ADataSet->State() == db::dsBrowse && cds->LogChanges();
    if (quiet)
        cds->SetLogChanges(false);
    try {
        AWrite();
        // The Post has to come before logging is switched on again, or the row would enter the
        // change log after all.
        if (quiet && ADataSet->State() != db::dsBrowse)
            ADataSet->Post();
    } catch (...) {
        // Logging is restored on the error path too; otherwise later edits by the user would go
        // unlogged and would not be seen as changes to save.
        if (quiet)
            cds->SetLogChanges(true);
        throw;
    }
    if (quiet)
        cds->SetLogChanges(true);
}

// Reads an empty or null number as 0, so an object without an area adds nothing to a total, and a
// null total compares equal to a sum of 0.
double Num(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? 0.0 : AValue.AsFloat();
}

} // namespace

// Built once, on the first call, and shared by the cards. It names members and not instances, so
// the controls themselves are made by BuildForm for each card. The object group here supplies only
// the grid, its two buttons and an empty panel that the constructor fills from ObjEditors.
const TCardDecl& TTransferGNGCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_перевода_ЖНЖ_помещения");
        c.MinWidth = 860;
        c.MinHeight = 620;
        c.MainTable = QStringLiteral("TransferGNG");
        c.Buttons.Exit = QStringLiteral("Закрыть");
        c.MainTab = {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(ORMEL_MEMBER(TransferTypeDBLEdit), "TransferType", QStringLiteral("Тип перевода"))
                        .List("SpTransferGNGTypeCDS"),
                    Field(ORMEL_MEMBER(CuratorDBLEdit), "AdmUsers_ID", QStringLiteral("Куратор")).List("rUsersCDS", "FullName"),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpTransferGNGState_ID", QStringLiteral("Состояние"))
                        .List("SpTransferGNGStateCDS"),
                }),
            DetailRowsGroup(QStringLiteral(" Объект перевода "), ORMEL_MEMBER(ObjGrid), ORMEL_MEMBER(ObjEditPanel),
                ORMEL_MEMBER(AddObjBtn), QStringLiteral("Добавить объект"), ORMEL_MEMBER(DelObjBtn),
                QStringLiteral("Удалить объект")),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Заявитель"),
                        {
                            Field(ORMEL_MEMBER(UrFizIDDBEdit), "UrFiz_ID").WithStretch(1),
                            Button(ORMEL_MEMBER(ChooseSubjBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(SubjCardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку")),
                        }),
                    Field(ORMEL_MEMBER(UrFizNameDBEdit), "UrFizName", QStringLiteral("Заявитель (текст)")),
                    Field(ORMEL_MEMBER(NGNumDBEdit), "NGNum", QStringLiteral("Номер нежилого помещения")),
                    Field(ORMEL_MEMBER(DescriptDBMemo), "Descript", QStringLiteral("Предполагаемое использование")),
                    Field(ORMEL_MEMBER(PrimDBMemo), "Prim", QStringLiteral("Примечание")),
                    Field(
                        ORMEL_MEMBER(NGObjIDDBEdit), "NGObj_ID", QStringLiteral("Объект в реестре муниципального нежилого фонда"))
                        .ReadOnly(),
                    Row(QString(), {Button(ORMEL_MEMBER(OperBtn), QStringLiteral("Операции")), Stretch()}),
                }),
        };
        c.Pages = {
            Page(ORMEL_MEMBER(DocsTab), QStringLiteral("Документы"),
                {DockPanel(QStringLiteral("Docs"), QStringLiteral("Документы"), QStringLiteral("T_DocFrm"))}),
        };
        return c;
    }();
    return d;
}

TTransferGNGCardFrm::TTransferGNGCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
    , FObjDS(std::make_unique<db::TDataSource>())
    , FListDS(std::make_unique<db::TDataSource>())
{
    // Must come first: it creates the controls, such as ObjEditPanel, PageControl and the buttons,
    // that the rest of the constructor builds into and connects.
    BuildForm();
    setObjectName(QStringLiteral("TransferGNGCardFrm"));
    setWindowTitle(QStringLiteral("Карточка перевода жилого (нежилого) помещения в нежилое (жилое) помещение"));
    Generator = QStringLiteral("TransferGNG");
    // Building against FObjDS ties these editors to the current object row, not to the row of the
    // move. The data source has no dataset yet; OpenDetails sets it.
    FObjBuilt = forms::Build(*this, ObjEditors(), ObjEditPanel, FObjDS.get());
    // the hidden link to the non-residential fund is not offered
    NGObjIDDBEdit->hide();
    // The label belongs to the form layout and does not vanish with its field, so it is looked up
    // and hidden separately. The checks cover a parent that is missing or is laid out in another
    // way.
    if (auto* form
        = NGObjIDDBEdit->parentWidget() ? qobject_cast<QFormLayout*>(NGObjIDDBEdit->parentWidget()->layout()) : nullptr)
        if (QWidget* label = form->labelForField(NGObjIDDBEdit))
            label->hide();

    // the list of moves over the card, shown only when embedded
    ListPanel = new QWidget(this);
    auto* listLayout = new QVBoxLayout(ListPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    TransferGrid = new ui::TOrmelGrid(ListPanel);
    TransferGrid->setObjectName(QStringLiteral("TransferGrid"));
    listLayout->addWidget(TransferGrid, 1);
    auto* listButtons = new QHBoxLayout;
    AddTransferBtn = new QPushButton(QStringLiteral("Добавить перевод"), ListPanel);
    AddTransferBtn->setObjectName(QStringLiteral("AddTransferBtn"));
    DelTransferBtn = new QPushButton(QStringLiteral("Удалить перевод"), ListPanel);
    DelTransferBtn->setObjectName(QStringLiteral("DelTransferBtn"));
    listButtons->addWidget(AddTransferBtn);
    listButtons->addWidget(DelTransferBtn);
    listButtons->addStretch(1);
    listLayout->addLayout(listButtons);
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // The splitter takes the place of PageControl in the form's layout, and only then takes
    // PageControl as its lower pane. The list is added first, which puts it on top.
    if (layout() && layout()->replaceWidget(PageControl, Splitter)) {
        Splitter->addWidget(ListPanel);
        Splitter->addWidget(PageControl);
    } else {
        Splitter->addWidget(ListPanel);
    }
    ListPanel->hide();

    OperMenu = new QMenu(OperBtn);
    QAction* files = OperMenu->addAction(QStringLiteral("Прикрепленные файлы"));
    files->setObjectName(QStringLiteral("FilesItem"));
    QObject::connect(files, &QAction::triggered, this, [this] { ShowCardFiles(*this); });
    OperBtn->setMenu(OperMenu);

    QObject::connect(AddTransferBtn, &QPushButton::clicked, this, [this] { AddTransferBtnClick(); });
    QObject::connect(DelTransferBtn, &QPushButton::clicked, this, [this] { DelTransferBtnClick(); });
    QObject::connect(AddObjBtn, &QPushButton::clicked, this, [this] { AddObjBtnClick(); });
    QObject::connect(DelObjBtn, &QPushButton::clicked, this, [this] { DelObjBtnClick(); });
    QObject::connect(ChooseObjBtn, &QPushButton::clicked, this, [this] { ChooseObjBtnClick(); });
    QObject::connect(ObjCardBtn, &QPushButton::clicked, this, [this] { ObjCardBtnClick(); });
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjBtnClick(); });
    QObject::connect(SubjCardBtn, &QPushButton::clicked, this, [this] { SubjCardBtnClick(); });
    // The typed code is trimmed and handed to SetObject, which looks it up, fills the row and
    // supplies the error text. An empty value is passed as an empty code, which means clearing the
    // object.
    ObjIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (!SetObject(code, AError))
            AValid = false;
    };
    // SetApplicant gives no text of its own, so a refusal is always shown with the hint on how to
    // cancel.
    UrFizIDDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (!SetApplicant(code)) {
            AValid = false;
            AError = QStringLiteral("Для отмены нажмите ESC!");
        }
    };
    // the moves' details follow the current move of the list; the card's controls follow the rows
    FListDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField && WithSpis && CDS && CDS->Active() && IntOf(CDS, "ID") != FDetailKeyID && CDS->State() == db::dsBrowse)
            OpenDetails();
    };
    // Moving between object rows changes which buttons apply, so the controls are refreshed on row
    // events; edits of a single field are ignored.
    FObjDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            AfterReInitCanCard(false);
    };
    // the user's tick of "Основной", once its value is in the row
    if (auto* box = qobject_cast<QAbstractButton*>(IsOsnDBEdit->InnerWidget()))
        QObject::connect(box, &QAbstractButton::clicked, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    IsOsnDBEdit->FinishEditing();
                    OsnChanged();
                },
                Qt::QueuedConnection);
        });
}

// Both handlers capture the form and use its controls and datasets. They are removed before
// members are destroyed, so a late dataset event cannot run on a form that is half gone.
TTransferGNGCardFrm::~TTransferGNGCardFrm()
{
    FListDS->OnDataChange = nullptr;
    FObjDS->OnDataChange = nullptr;
}

// Aliases other than this form's are let through, since the check concerns only the moves. For its
// own alias the host must belong to register 1, 2, 21 or 61, and the user must have the right to
// view register 181.
bool TTransferGNGCardFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != QLatin1String(kAlias))
        return true;
    const int reestr = services::GetDataSetReestrID(ACard.CDS, ACard.OrmelProperties().Reestr());
    if (reestr != 1 && reestr != 2 && reestr != 21 && reestr != 61)
        return false;
    QString filter, mark;
    return services::GetReestrViewRights(kReestr, false, filter, mark);
}

bool TTransferGNGCardFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return FormAvailable(ACard, AAlias) && TCardForm::CheckFormAvailable(ACard, AAlias);
}

// The embedded start, which may run many times for one host card. The moves dataset is created in
// the host on the first call and found there by alias on later ones.
void TTransferGNGCardFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != QLatin1String(kAlias))
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card)
        return;
    // Set before the inner Init, because OpenDetails reads it to decide whether the host saves the
    // details.
    FHost = card;
    // Host modes 3 and 4 become 2 here: the host's new record is not a request for a new move.
    // Moves are added with the button of the list.
    int mode = card->Mode();
    if (mode == 3 || mode == 4)
        mode = 2;
    db::TDataSet* list = card->DetailDataSet(QString::fromLatin1(kAlias));
    if (!list) {
        list = card->CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("TransferGNGCDS")),
            QString::fromLatin1(kAlias), card, true, true, true, mode, false);
        // the moves of the premises: the main one of the move, or one of its objects
        services::OpenDataSetWithParam(
            list, card->CDS->FieldByName(QStringLiteral("ID")).Value(), QStringLiteral("Obj_ID"), true);
    }
    // The card is set up again only when the host is reinitialising or when the mode or the
    // dataset differs; otherwise returning to the tab keeps the card as it stands.
    if (card->InReInit || mode != Mode() || list != CDS) {
        const services::TReestrMenuItem* item = TransferItem(false);
        Init(list, item ? item->ID : -kReestr, true, card->CDS, mode);
    }
}

// Both starts end here. AWithSpis tells the embedded card from the standalone one, and
// AObjCardCDS, when given, is the premises record a new move takes its first object from.
bool TTransferGNGCardFrm::Init(db::TDataSet* ACDS, int RM, bool AWithSpis, db::TDataSet* AObjCardCDS, int AMode)
{
    ReestrMenuItem = forms::ReestrItemOfArg(RM);
    WithSpis = AWithSpis;
    ObjCardCDS = AObjCardCDS;
    // Rights are read before the mode is settled, since the next step depends on CanUserEdit. They
    // are kept in members because AfterReInitCanCard uses them on every refresh of the buttons.
    CanUserEdit = services::CheckReestrOperRight(ACDS, kReestr, 2, -1, false, false);
    CanUserAdd = services::CheckReestrOperRight(ACDS, kReestr, 3, -1, false, false);
    CanUserPrint = services::CheckReestrOperRight(ACDS, kReestr, 6, -1, false, false);
    int mode = AMode;
    // Without the edit right, modes other than 1 and 7 fall back to 1. For example, mode 4 becomes
    // 1 here, so the next test no longer applies to it; with the right, mode 4 on an empty dataset
    // becomes 3, as there is no row to start from.
    if (mode != 1 && mode != 7 && !CanUserEdit)
        mode = 1;
    if (mode == 4 && (!ACDS || !ACDS->Active() || ACDS->IsEmpty()))
        mode = 3;
    // embedded, the card's own buttons are the premises card's
    ListPanel->setVisible(WithSpis);
    BtnPanel->setVisible(!WithSpis);
    if (WithSpis) {
        FListDS->SetDataSet(ACDS);
        TransferGrid->ActiveView()->SetDataSet(ACDS);
        ApplyListDecl(TransferGridDecl(), *TransferGrid->ActiveView(), *ACDS);
    }
    TCardInit init;
    init.CDS = ACDS;
    init.Reestr = kReestr;
    init.Mode = mode;
    init.ReestrMenuID = RM;
    init.ShowButtons = !WithSpis;
    init.ReInit = true;
    return InitCard(init);
}

QString TTransferGNGCardFrm::CardCaption() const
{
    return windowTitle();
}

bool TTransferGNGCardFrm::Editable() const
{
    return IsEditMode() && HasRow(CDS);
}

// Reads the kind from the end of a menu item's name, ignoring the case of the prefix.
// "TransferGNGType_2" gives 2, while "TransferGNGType_5", "TransferGNGType_x" and an unrelated or
// empty name give 1. The result is therefore always 1 to 3.
int TransferKindOfItem(const QString& AWorkName)
{
    static const QLatin1String prefix("TransferGNGType_");
    if (!AWorkName.startsWith(prefix, Qt::CaseInsensitive))
        return 1;
    bool ok = false;
    const int kind = AWorkName.mid(prefix.size()).toInt(&ok);
    return ok && kind >= 1 && kind <= 3 ? kind : 1;
}

// Fills the defaults of a move whose row and ID already exist. The kind comes from the menu item,
// but a premises card of register 2 overrides it with 2. A default state of 0 means none is
// configured and the field stays as it is.
void TTransferGNGCardFrm::InitNewRecord()
{
    const int kind = TransferKindOfItem(ReestrMenuItem ? ReestrMenuItem->WorkName : QString());
    CDS->FieldByName(QStringLiteral("AdmUsers_ID")).SetAsInteger(services::GetCurrentUserID());
    CDS->FieldByName(QStringLiteral("TransferType")).SetAsInteger(kind);
    if (const int state = services::SystemConsts().DefSpTransferGNGStateID; state != 0)
        CDS->FieldByName(QStringLiteral("SpTransferGNGState_ID")).SetAsInteger(state);
    if (ObjCardCDS && HasRow(ObjCardCDS)) {
        if (services::GetDataSetReestrID(ObjCardCDS, 0) == 2)
            CDS->FieldByName(QStringLiteral("TransferType")).SetAsInteger(2);
        // The object dataset may not exist or may be open for another move, so it is opened for
        // the new ID before a row is appended. This first object is the main one, and FillObjRow
        // also takes the applicant and the intended use from it.
        OpenDetails();
        const int key = services::GetGenValue(QStringLiteral("ObjTransferGNG"), true);
        if (key != 0) {
            ObjCDS->Append();
            ObjCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(key);
            ObjCDS->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
            ObjCDS->FieldByName(QStringLiteral("IsOsn")).SetAsString(QStringLiteral("Y"));
            FillObjRow(IntOf(ObjCardCDS, "ID"));
        }
    }
}

void TTransferGNGCardFrm::AfterInit()
{
    OpenDetails();
}

// Creates the three detail datasets once and reloads them when the current move differs from the
// one they were opened for. It can be called freely: with the same ID only the controls are
// refreshed.
void TTransferGNGCardFrm::OpenDetails()
{
    auto detail = [this](const char* ASource, const char* AAlias) {
        db::TDataSet* d = DetailDataSet(QString::fromLatin1(AAlias));
        if (!d) {
            d = CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(ASource)),
                QString::fromLatin1(AAlias), this, !FHost, true, true, Mode(), false);
            // embedded, the premises card saves them after the moves themselves
            if (FHost)
                CardAddDetailDataSet(*FHost, d, QString::fromLatin1(kAlias) + QString::fromLatin1(AAlias), true, false);
        }
        return d;
    };
    if (!ObjCDS) {
        ObjCDS = detail("_ObjTransferGNGCDS", "Obj");
        DocCDS = detail("_TransferGNGDocsCDS", "Docs");
        FilesCDS = detail("_TransferGNGFilesCDS", "Files");
        FObjDS->SetDataSet(ObjCDS);
        ObjGrid->ActiveView()->SetDataSet(ObjCDS);
    }
    // With no current move the ID is 0, and the details are opened for key 0, which replaces the
    // rows of the move shown before.
    const int id = HasRow(CDS) ? IntOf(CDS, "ID") : 0;
    if (!ObjCDS->Active() || id != FDetailKeyID) {
        // The key is noted before the datasets are opened, so a list event arriving meanwhile
        // finds it already matching and does not start a second load.
        FDetailKeyID = id;
        for (db::TDataSet* d : {ObjCDS, DocCDS, FilesCDS})
            services::OpenDataSetWithParam(d, Variant(int32_t(id)), QStringLiteral("Key_ID"), true);
        ApplyListDecl(ObjGridDecl(), *ObjGrid->ActiveView(), *ObjCDS);
        // The stored value stays "Y" or "N" and only its display changes. Anything other than "Y",
        // a null included, is shown as "Нет". The handler is set after each load, on the field as
        // it is then.
        if (db::TField* f = ObjCDS->FindField(QStringLiteral("IsOsn")))
            f->OnGetText = [](const db::TField& AField, QString& AText, bool) {
                AText = AField.AsString() == QLatin1String("Y") ? QStringLiteral("Да") : QStringLiteral("Нет");
            };
        // The documents form is set up at once only if its page is showing or the mode is 4.
        if (PageControl->currentWidget() == DocsTab || Mode() == 4)
            InitDetailForm(QStringLiteral("Docs"));
    }
    AfterReInitCanCard(false);
}

// The one place that decides what can be pressed or typed, called after each step that changes a
// row, the mode or the applicant. Click handlers rely on it, as several of them only test whether
// their button is enabled. Deleting a move depends on the edit right, not on one of its own.
void TTransferGNGCardFrm::AfterReInitCanCard(bool)
{
    const bool view = !IsEditMode();
    const bool edit = Editable();
    const bool objRow = HasRow(ObjCDS);
    EditBtn->setEnabled(view && CanUserEdit && HasRow(CDS));
    AddBtn->setEnabled(view && CanUserAdd);
    AddAsBtn->hide();
    DelBtn->setEnabled(view && CanUserEdit && HasRow(CDS));
    PrintBtn->setEnabled(view && CanUserPrint && HasRow(CDS));
    AddObjBtn->setEnabled(edit);
    DelObjBtn->setEnabled(edit && objRow);
    ChooseObjBtn->setEnabled(edit && objRow);
    ObjCardBtn->setEnabled(IntOf(ObjCDS, "Obj_ID") != 0);
    for (ui::TOrmelDataEditor* e : {ObjIDEdit, ObjPrimEdit})
        e->SetReadOnly(!edit || !objRow);
    ChooseSubjBtn->setEnabled(edit);
    SubjCardBtn->setEnabled(IntOf(CDS, "UrFiz_ID") != 0);
    // the applicant's text is typed only where no subject is linked
    UrFizNameDBEdit->SetReadOnly(!edit || IntOf(CDS, "UrFiz_ID") != 0);
    // embedded: another move only while this one's objects and documents have nothing unsaved
    if (WithSpis) {
        AddTransferBtn->setEnabled(IsEditMode() && CanUserAdd);
        DelTransferBtn->setEnabled(edit && CanUserEdit);
        // Selecting another move would make OpenDetails load its rows in place of these, so the
        // grid is locked while there is something to lose. It opens again once the rows are saved
        // or the changes are cancelled.
        TransferGrid->setEnabled(!ChangedDataSet(ObjCDS) && !ChangedDataSet(DocCDS) && !ChangedDataSet(FilesCDS)
            && !(CDS && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)));
    }
}

// Adds a move within the embedded list. The ID is taken first, and a result of 0 stops the method
// before any row is appended. FDetailKeyID is set together with the ID, so the OpenDetails call
// inside InitNewRecord does not load the details again.
bool TTransferGNGCardFrm::NewTransfer()
{
    const int key = services::GetGenValue(QStringLiteral("TransferGNG"), true);
    if (key == 0)
        return false;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(key);
    FDetailKeyID = key;
    for (db::TDataSet* d : {ObjCDS, DocCDS, FilesCDS})
        if (d)
            services::OpenDataSetWithParam(d, Variant(int32_t(key)), QStringLiteral("Key_ID"), true);
    InitNewRecord();
    AfterReInitCanCard(false);
    return true;
}

void TTransferGNGCardFrm::AddTransferBtnClick()
{
    if (AddTransferBtn->isEnabled() && AddTransferBtn->isVisible())
        NewTransfer();
}

void TTransferGNGCardFrm::DelTransferBtnClick()
{
    if (!DelTransferBtn->isEnabled() || !HasRow(CDS))
        return;
    // The details go first, while they still belong to this move. Deleting the move shifts the
    // list to another row, and the list's handler then loads that row's details into the same
    // datasets.
    for (db::TDataSet* d : {ObjCDS, DocCDS, FilesCDS})
        if (d && d->Active())
            while (!d->IsEmpty())
                d->Delete();
    CDS->Delete();
    AfterReInitCanCard(false);
}

void TTransferGNGCardFrm::AddObjBtnClick()
{
    if (!AddObjBtn->isEnabled())
        return;
    const int key = services::GetGenValue(QStringLiteral("ObjTransferGNG"), true);
    if (key == 0)
        return;
    // Tested before the Append, since afterwards there is always a row. The first object becomes
    // the main one and later ones do not.
    const bool first = !HasRow(ObjCDS);
    if (ObjCDS->State() == db::dsEdit || ObjCDS->State() == db::dsInsert)
        ObjCDS->Post();
    ObjCDS->Append();
    ObjCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(key);
    ObjCDS->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    ObjCDS->FieldByName(QStringLiteral("IsOsn")).SetAsString(first ? QStringLiteral("Y") : QStringLiteral("N"));
    AfterReInitCanCard(false);
    // The chooser opens at once on the new row. If it is cancelled, the row stays without an
    // object, and the focus goes to the code field so that one can be typed.
    ChooseObjBtnClick();
    ObjIDEdit->setFocus();
}

void TTransferGNGCardFrm::DelObjBtnClick()
{
    if (!DelObjBtn->isEnabled() || !HasRow(ObjCDS))
        return;
    ObjCDS->Delete();
    // A single remaining object has to be the main one. With A (main) and B, deleting A makes B
    // main. With A, B and C, deleting A leaves two and neither is picked; the user ticks one, and
    // SaveInHost refuses to save until then.
    if (ObjCDS->RecordCount() == 1 && TextOf(ObjCDS, "IsOsn") != QLatin1String("Y")) {
        ObjCDS->First();
        PutValue(ObjCDS, "IsOsn", Variant(QStringLiteral("Y")));
        ObjCDS->Post();
    }
    if (WithSpis)
        RecalcSummary();
    AfterReInitCanCard(false);
}

// Writes what the query found into the current object row; the caller makes sure there is one.
// Parts that were not found are written as null, so nothing of a previously chosen object remains
// in these columns.
void TTransferGNGCardFrm::FillObjRow(int AObjID)
{
    const TObjInfo info = ReadObjInfo(AObjID);
    PutValue(ObjCDS, "Obj_ID", Variant(int32_t(AObjID)));
    PutValue(ObjCDS, "ObjAdr", info.Found ? Variant(info.Adr) : Variant());
    PutValue(ObjCDS, "SpRai_ID", info.Rai);
    PutValue(ObjCDS, "S", info.S);
    PutValue(ObjCDS, "SquareRosreestr", info.SquareRosreestr);
    PutValue(ObjCDS, "UKName", info.UKName.isEmpty() ? Variant() : Variant(info.UKName));
    // Owner and purpose are only suggestions for blank fields. If the first object's owner became
    // the applicant, adding a second object with another owner changes nothing, and text typed by
    // the user is kept as well.
    if (TextOf(CDS, "UrFizName").trimmed().isEmpty() && info.OwnerID != 0) {
        PutValue(CDS, "UrFiz_ID", Variant(int32_t(info.OwnerID)));
        PutValue(CDS, "UrFizName", Variant(info.OwnerName));
    }
    if (TextOf(CDS, "Descript").trimmed().isEmpty() && !info.NaznPrim.isEmpty())
        PutValue(CDS, "Descript", Variant(info.NaznPrim));
    if (WithSpis)
        RecalcSummary();
    AfterReInitCanCard(false);
}

// Checks a typed code before it is accepted. False refuses the value: with AError set when the
// code is unknown, without it when there is no object row to fill.
bool TTransferGNGCardFrm::SetObject(const QString& ACode, QString& AError)
{
    if (!HasRow(ObjCDS))
        return false;
    if (ACode.isEmpty()) {
        PutValue(ObjCDS, "Obj_ID", Variant());
        PutValue(ObjCDS, "ObjAdr", Variant());
        AfterReInitCanCard(false);
        return true;
    }
    if (!services::FindAppartByCode(ACode, false)) {
        AError = QStringLiteral("Объект с кодом ") + ACode + QStringLiteral(" в Базе не найден!\r\n\r\nДля отмены нажмите ESC!");
        return false;
    }
    FillObjRow(ACode.toInt());
    return true;
}

void TTransferGNGCardFrm::ChooseObjBtnClick()
{
    if (!HasRow(ObjCDS))
        return;
    const services::TReestrMenuItem* item = nullptr;
    try {
        item = services::GetReestrItemByWorkName(QStringLiteral("sGFond"));
    } catch (const std::exception&) {
        return;
    }
    // The choice record is shared by the choosers. The flag is cleared first so that an earlier
    // pick is not mistaken for one made now.
    services::SprChoice().Choose = false;
    const bool choose = Editable();
    // The object is taken only if the list opened, the card can be edited, something was really
    // chosen and its ID is not 0. Outside editing the list serves for viewing alone.
    if (!services::ShowAppartSpis(item, IntOf(ObjCDS, "Obj_ID"), choose, {}, {}) || !choose || !services::SprChoice().Choose
        || services::SprChoice().ID == 0)
        return;
    FillObjRow(services::SprChoice().ID);
}

void TTransferGNGCardFrm::ObjCardBtnClick()
{
    if (const int id = IntOf(ObjCDS, "Obj_ID"); id != 0)
        services::ShowObjectCard(id, 0, 1);
}

// Keeps at most one main object after a tick. With three rows and the second just ticked, the "Y"
// of the first becomes "N". Unticking the main one of several leaves none, which SaveInHost later
// refuses; unticking a sole object is undone.
void TTransferGNGCardFrm::OsnChanged()
{
    if (!HasRow(ObjCDS))
        return;
    if (ObjCDS->State() == db::dsEdit || ObjCDS->State() == db::dsInsert)
        ObjCDS->Post();
    // The loop below moves the cursor, so the row is remembered by ID, both to skip it and to
    // return to it. Controls are disabled meanwhile so that the grid and editors do not follow the
    // walk.
    const Variant current = ObjCDS->FieldByName(QStringLiteral("ID")).Value();
    const bool main = TextOf(ObjCDS, "IsOsn") == QLatin1String("Y");
    ObjCDS->DisableControls();
    if (ObjCDS->RecordCount() == 1) {
        if (!main) {
            PutValue(ObjCDS, "IsOsn", Variant(QStringLiteral("Y")));
            ObjCDS->Post();
        }
    } else if (main) {
        for (ObjCDS->First(); !ObjCDS->Eof(); ObjCDS->Next())
            if (ObjCDS->FieldByName(QStringLiteral("ID")).Value() != current && TextOf(ObjCDS, "IsOsn") == QLatin1String("Y")) {
                PutValue(ObjCDS, "IsOsn", Variant(QStringLiteral("N")));
                ObjCDS->Post();
            }
    }
    ObjCDS->Locate(QStringLiteral("ID"), current);
    ObjCDS->EnableControls();
    if (WithSpis)
        RecalcSummary();
}

// Writes only the name: the code itself reaches UrFiz_ID through the editor being validated. An
// empty code clears the name too. False means there is no move or the subject was not found.
bool TTransferGNGCardFrm::SetApplicant(const QString& ACode)
{
    if (!HasRow(CDS))
        return false;
    if (ACode.isEmpty()) {
        PutValue(CDS, "UrFizName", Variant());
        AfterReInitCanCard(false);
        return true;
    }
    QString fullName, name, inn;
    services::THourGlass hg;
    if (!services::FindUrFizByCode(ACode, fullName, name, inn, true))
        return false;
    PutValue(CDS, "UrFizName", fullName.isEmpty() ? Variant() : Variant(fullName));
    AfterReInitCanCard(false);
    return true;
}

void TTransferGNGCardFrm::ChooseSubjBtnClick()
{
    if (!ChooseSubjBtn->isEnabled())
        return;
    const int current = IntOf(CDS, "UrFiz_ID");
    services::SprChoice().Choose = false;
    // Picking the subject already linked counts as no choice, so an applicant's text that is
    // already there is not overwritten and the move is not marked as changed.
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), current, Editable(), {}, {})
        || !services::SprChoice().Choose || services::SprChoice().ID == 0 || services::SprChoice().ID == current)
        return;
    const services::tSprCommonRecord& c = services::SprChoice();
    PutValue(CDS, "UrFiz_ID", Variant(int32_t(c.ID)));
    PutValue(CDS, "UrFizName", c.Name);
    AfterReInitCanCard(false);
}

void TTransferGNGCardFrm::SubjCardBtnClick()
{
    if (const int id = IntOf(CDS, "UrFiz_ID"); id != 0)
        services::ShowObjectCard(id, 0, 1);
}

// Adds the objects up into the columns the lists show. Objects of 40.5 and 19.5 give S 60 and
// ObjCount 2; their non-blank addresses are joined with "; ", and the management company is the
// main object's alone. Without a move or without objects it leaves the row untouched.
void TTransferGNGCardFrm::RecalcSummary()
{
    if (!HasRow(CDS) || !HasRow(ObjCDS))
        return;
    if (ObjCDS->State() == db::dsEdit || ObjCDS->State() == db::dsInsert)
        ObjCDS->Post();
    const Variant current = ObjCDS->FieldByName(QStringLiteral("ID")).Value();
    double s = 0, rosreestr = 0;
    int count = 0;
    QStringList adr;
    QString uk;
    ObjCDS->DisableControls();
    for (ObjCDS->First(); !ObjCDS->Eof(); ObjCDS->Next()) {
        ++count;
        s += Num(ObjCDS->FieldByName(QStringLiteral("S")).Value());
        rosreestr += Num(ObjCDS->FieldByName(QStringLiteral("SquareRosreestr")).Value());
        if (const QString a = TextOf(ObjCDS, "ObjAdr").trimmed(); !a.isEmpty())
            adr << a;
        if (TextOf(ObjCDS, "IsOsn") == QLatin1String("Y"))
            uk = TextOf(ObjCDS, "UKName");
    }
    ObjCDS->Locate(QStringLiteral("ID"), current);
    ObjCDS->EnableControls();
    const QString adrText = adr.join(QStringLiteral("; "));
    // Areas are compared with a tolerance of 0.00001, as sums of fractions are rarely equal to the
    // last bit. When nothing differs the row is not written, which spares the dataset events a
    // write would raise.
    const bool same = std::abs(Num(CDS->FieldByName(QStringLiteral("S")).Value()) - s) < 0.00001
        && std::abs(Num(CDS->FieldByName(QStringLiteral("SquareRosreestr")).Value()) - rosreestr) < 0.00001
        && TextOf(CDS, "ObjAdr") == adrText && IntOf(CDS, "ObjCount") == count && TextOf(CDS, "UKName") == uk;
    if (same)
        return;
    // shown in the lists, never a change of the move
    Unlogged(CDS, [&] {
        PutValue(CDS, "S", Variant(s));
        PutValue(CDS, "SquareRosreestr", Variant(rosreestr));
        PutValue(CDS, "ObjAdr", adrText.isEmpty() ? Variant() : Variant(adrText));
        PutValue(CDS, "ObjCount", Variant(int32_t(count)));
        PutValue(CDS, "UKName", uk.isEmpty() ? Variant() : Variant(uk));
    });
}

// Posts pending edits and checks the move, but does not send anything to the database. Rows are
// posted first so that the checks see what the user has just typed. False leaves the card as it
// is, with a warning shown.
bool TTransferGNGCardFrm::SaveInHost()
{
    PostCDS();
    for (db::TDataSet* d : {ObjCDS, DocCDS, FilesCDS})
        if (d && (d->State() == db::dsEdit || d->State() == db::dsInsert))
            d->Post();
    // a move is saved only with its premises and one main object among them
    if (HasRow(CDS) && ObjCDS && ObjCDS->Active()) {
        if (ObjCDS->IsEmpty()) {
            services::ShowWarning(QStringLiteral("Объект перевода обязательно должен быть указан!"));
            AddObjBtn->setFocus();
            return false;
        }
        bool main = false;
        const Variant current = ObjCDS->FieldByName(QStringLiteral("ID")).Value();
        for (ObjCDS->First(); !ObjCDS->Eof() && !main; ObjCDS->Next())
            main = TextOf(ObjCDS, "IsOsn") == QLatin1String("Y");
        // The search for the main object moves the cursor, so the row the user was on is made
        // current again, whatever the outcome.
        ObjCDS->Locate(QStringLiteral("ID"), current);
        if (!main) {
            services::ShowWarning(QStringLiteral("Необходимо указать основной объект!"));
            return false;
        }
    }
    return true;
}

// Saves the standalone card. True also covers a card with nothing changed. The summary and the
// district are written after CardSave and without logging, so a card just saved does not look
// changed again.
bool TTransferGNGCardFrm::Save()
{
    if (!IsChangeCard())
        return true;
    if (!SaveInHost() || !CardSave(*this))
        return false;
    RecalcSummary();
    // the move's district is its main object's
    if (HasRow(CDS) && HasRow(ObjCDS)) {
        Variant rai;
        for (ObjCDS->First(); !ObjCDS->Eof(); ObjCDS->Next())
            if (TextOf(ObjCDS, "IsOsn") == QLatin1String("Y"))
                rai = ObjCDS->FieldByName(QStringLiteral("SpRai_ID")).Value();
        ObjCDS->First();
        if (CDS->FieldByName(QStringLiteral("SpRai_ID")).Value() != rai)
            Unlogged(CDS, [&] { PutValue(CDS, "SpRai_ID", rai); });
    }
    return true;
}

void TTransferGNGCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    // The card goes to mode 1 only after a successful save; on failure it stays in editing, so the
    // user can correct the entry.
    if (Save())
        SwitchMode(1);
}

void TTransferGNGCardFrm::PrintBtnClick()
{
    if (PrintBtn->isEnabled())
        services::OpenReportsWindow(false, kReestr, CDS, QStringLiteral("ID"), false, false, false, false);
}

// ---------------------------------------------------------------------------------------------------------------------

const TReestrListDecl& TTransferGNGSpisFrm::Declaration()
{
    static const TReestrListDecl d {.FormName = QStringLiteral("TransferGNGSpisFrm"),
        .Caption = QStringLiteral("Реестр по переводу жилых (нежилых) помещений в нежилые (жилые) помещения"),
        .FormStorageName = QStringLiteral("Реестр_по_переводу_жилых_нежилых_помещений"),
        .QueryKind = 15,
        .Grid = {.StorageName = QStringLiteral("Реестр информации по переводу объектов из жилого в нежилой фонд и наоборот"),
            .Columns = {{"ID", QStringLiteral("Код"), 6}, {"State", QStringLiteral("Состояние"), 14},
                {"TransferTypeName", QStringLiteral("Тип перевода"), 14}, {"ObjAdr", QStringLiteral("Адрес"), 30},
                {"UrFizName", QStringLiteral("Заявитель"), 20}, {"Descript", QStringLiteral("Предполагаемое использование"), 20},
                {"Rai", QStringLiteral("Район"), 12}, {"Obj_ID", QStringLiteral("Код объекта"), 8},
                {"NGNum", QStringLiteral("Номер нежилого помещения"), 10}, {"Prim", QStringLiteral("Примечание"), 16},
                {"NDoc", QStringLiteral("Номер решения"), 10}, {"DDoc", QStringLiteral("Дата решения"), 10},
                {"NKar", QStringLiteral("Номер дела"), 8}, {"NAct", QStringLiteral("Номер акта"), 10},
                {"DAct", QStringLiteral("Дата акта"), 10}, {"NKarAct", QStringLiteral("Номер дела акта"), 8},
                {"AdmUsers", QStringLiteral("Куратор"), 16}, {"S", QStringLiteral("Площадь"), 8},
                {"ObjCount", QStringLiteral("Кол-во объектов"), 6}, {"UKName", QStringLiteral("Управляющая компания"), 20},
                {"SquareRosreestr", QStringLiteral("Площадь Росреестра"), 8}}},
        .CardClass = QStringLiteral("TTransferGNGCardFrm")};
    return d;
}

TTransferGNGSpisFrm::TTransferGNGSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
}

// False means the list is not to be shown: either the tree has no item for the moves, which has
// been reported by then, or InitList declined.
bool TTransferGNGSpisFrm::Init(db::TDataSet* CDS)
{
    const services::TReestrMenuItem* item = TransferItem(true);
    if (!item)
        return false;
    // all the moves: the list is not one object's
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS))
        if (db::TParam* p = c->Params().FindParam(QStringLiteral("Obj_ID")))
            p->SetValue(Variant(int32_t(-1)));
    TReestrListInit init;
    init.CDS = CDS;
    init.Item = item;
    init.WithWindow = true;
    init.DeclineShowsNothing = true;
    if (!InitList(init))
        return false;
    // These operations are not offered for moves. The pointers are tested because a list need not
    // have every button.
    for (QPushButton* b : {TreeBtn, MassOperBtn, AddAsBtn})
        if (b)
            b->hide();
    QString filter, mark;
    if (CardBtn)
        CardBtn->setEnabled(services::GetReestrViewRights(kReestr, false, filter, mark));
    if (AddBtn)
        AddBtn->setEnabled(services::CheckReestrOperRight(CDS, kReestr, 3, -1, false, false));
    return true;
}

// The card lives only for the modal call and works directly on the list's dataset. It starts
// without the moves panel and without a premises record, so a new move gets no first object by
// itself. If Init fails, no window appears.
void TTransferGNGSpisFrm::OpenCard(int AMode)
{
    ShowJournalCard(*this, AMode, [this, AMode](int) {
        TTransferGNGCardFrm card(this);
        if (card.Init(CDS, ReestrMenuItem.ID, false, nullptr, AMode))
            card.ShowModal();
    });
}

} // namespace ormel::client::objects
