/*
 * Shows the registry of claims in three ways: opened from the tree with the opener's condition, as
 * a chooser, or as a page embedded in another record's card. Each way ends in the seven-argument
 * Init, where AIsFromCard of -1 means a list narrowed by condition strings and any other value a
 * list tied to one parent record. For a tied list the parent's registry decides which link
 * parameter of the query carries the parent's ID. Opening a claim card and confirming a choice
 * then work on the dataset and parent kept by that Init.
 */
#include "client/claims_queue_land/IskSpisForm.h"

#include "client/claims_queue_land/IskCardForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QPushButton>

namespace ormel::client::claims {

ORMEL_REGISTER_WINDOW(TIskSpisFrm, &TIskSpisFrm::InitByContract);
ORMEL_REGISTER_WINDOW_ENTRY(TIskSpisFrm, "OnPage", &TIskSpisFrm::InitOnPage);
namespace choose {
ORMEL_REGISTER_WINDOW_ENTRY(TIskSpisFrm, "Choose", &TIskSpisFrm::InitChoose);
}
ORMEL_REGISTER_DETAIL_FORM(TIskSpisFrm);

namespace {

// One alias serves two purposes: it is the only page name the embedded Init accepts, and the
// subject of the rights checks below.
const QString kAlias = QStringLiteral("Isk");
// Has to contain each name LinkParamOfTable can return; a name left out would keep the previous
// parent's ID after a reset.
const char* const kLinkParams[] = {"ARENDA_ID", "OBJ_ID", "ZKMAIN_ID", "SUBJ_ID"};

// The menu item used when the opener gave none, which is the case for the chooser and for an
// embedded page.
const services::TReestrMenuItem* ClaimsItem()
{
    return services::GetReestrItemByWorkName(QStringLiteral("sIsk"));
}

} // namespace

// Static because the constructor passes the declaration to the base class before this class's own
// members exist. It is built on the first call and shared by later ones.
const forms::TReestrListDecl& TIskSpisFrm::Declaration()
{
    static const forms::TReestrListDecl d {
        .FormName = QStringLiteral("IskSpisFrm"),
        .Caption = QStringLiteral("Реестр претензионно-исковых процессов"),
        .FormStorageName = QStringLiteral("Список_исков"),
        .QueryKind = 11,
        .Grid = {.StorageName = QStringLiteral("Реестр претензионно-исковой деятельности"),
            .Columns = {{"ID", QStringLiteral("Код")}, {"BegDat", QStringLiteral("Дата начала")},
                {"Name", QStringLiteral("Описание искового процесса")}, {"state", QStringLiteral("Состояние искового процесса")},
                {"DeloNum", QStringLiteral("Номер дела")}, {"Name_otv", QStringLiteral("Ответчик")},
                {"ArName", QStringLiteral("Истец")}, {"Name_ThirdPerson", QStringLiteral("Третьи лица")},
                {"DogNum", QStringLiteral("Номер договора")}, {"DogDat", QStringLiteral("Дата договора")},
                {"ZadolgBegDat", QStringLiteral("Задолженность с")}, {"ZadolgEndDat", QStringLiteral("Задолженность по")},
                {"PenaltyBegDat", QStringLiteral("Взыскание пени/штрафов с")},
                {"PenaltyEndDat", QStringLiteral("Взыскание пени/штрафов по")}, {"Kateg", QStringLiteral("Категория процесса")},
                {"VeryImp", QStringLiteral("Важный")}, {"ObjName", QStringLiteral("Объект")},
                {"ObjAdr", QStringLiteral("Адрес объекта")}, {"AdmUsers", QStringLiteral("Инициатор/исполнитель")},
                {"DopInfo", QStringLiteral("Дополнительная информация")}, {"prim", QStringLiteral("Примечание")},
                {"Result", QStringLiteral("Результат")}, {"SumFI", QStringLiteral("Сумма ФИ/НО")},
                {"SumAP", QStringLiteral("Сумма АП")}, {"SumPeni", QStringLiteral("Сумма ПЕ")},
                {"SumUV", QStringLiteral("Сумма %УВ/НО")}, {"SumAll", QStringLiteral("Сумма ВСЕГО")},
                {"EtapName", QStringLiteral("Исковый этап")}}},
        .FlagFields = {QStringLiteral("VeryImp")},
        .CardClass = QStringLiteral("TIskCardFrm"),
    };
    return d;
}

TIskSpisFrm::TIskSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
    // claims have no sub-objects and no mass operations
    for (QPushButton* b : {TreeBtn, MassOperBtn, NewAndAddBtn})
        if (b)
            b->hide();
}

// Maps the parent's table kind to the query parameter that links claims to it: kinds 1 and 2 share
// OBJ_ID, 4 and 5 share ARENDA_ID. An unlisted kind throws, and Init calls this before touching
// the parameters, so they keep their old values then.
QString TIskSpisFrm::LinkParamOfTable(int ATableKind)
{
    switch (ATableKind) {
    case 1:
    case 2: return QStringLiteral("OBJ_ID");
    case 3: return QStringLiteral("SUBJ_ID");
    case 4:
    case 5: return QStringLiteral("ARENDA_ID");
    case 9: return QStringLiteral("ZKMAIN_ID");
    default: throw EOrmelError(QStringLiteral("Не удалось определить принадлежность реестра исков"));
    }
}

// Writes -1 to all four link parameters, so that a list reused for another kind of parent isn't
// still restricted by the former one.
void TIskSpisFrm::ResetObjLinkParams()
{
    for (const char* p : kLinkParams)
        services::SetDataSetParam(CDS, QString::fromLatin1(p), Variant(int32_t(-1)));
}

// Keeps the opener's strings in members first, because Init reads them from there when it gets -1.
// RM of 0 leaves FItem null, and Init falls back to the claims item.
bool TIskSpisFrm::InitByContract(int RM, QString WhereSQL, QString NewFilterStr, db::TDataSet* AMainCDS)
{
    // the item the tree opened the list from, with the opener's condition
    FItem = RM != 0 ? forms::ReestrItemOfArg(RM) : nullptr;
    FWhereSQL = WhereSQL;
    FNewFilterStr = NewFilterStr;
    return Init(AMainCDS, -1, nullptr, false, 0, nullptr, nullptr);
}

// Takes the filter and the condition in the opposite order to InitByContract. Both are QString, so
// a mix-up would compile; the call below swaps them back.
bool TIskSpisFrm::InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int, db::TDataSet* AMainCDS)
{
    // Makes the form an ordinary child widget instead of a window of its own.
    setWindowFlags(Qt::Widget);
    return InitByContract(RM, WhereSQL, NewFilterStr, AMainCDS);
}

// Owner is the record whose claims are offered, and AMainCDS is the list's own dataset, despite
// its name.
bool TIskSpisFrm::InitChoose(db::TDataSet* Owner, db::TDataSet* AMainCDS)
{
    return Init(AMainCDS, 0, nullptr, true, 0, nullptr, Owner);
}

bool TIskSpisFrm::Init(db::TDataSet* ACDS, int AIsFromCard, ui::TOrmelCustomCardForm* AInitCardFrm, bool AForChoose,
    int AInitDocID, db::TDataSet* ADocsCDS, db::TDataSet* AMainCDS)
{
    CDS = ACDS;
    IsFromCard = AIsFromCard;
    const int reestr = AMainCDS ? services::GetDataSetReestrID(AMainCDS) : 0;
    forms::TReestrListInit init;
    init.CDS = ACDS;
    init.Item = FItem ? FItem : ClaimsItem();
    init.ForChoose = AForChoose;
    // A list narrowed by conditions has no parent: it returns from here, before the parent lookup,
    // the document lookup and the rights checks on the buttons.
    if (IsFromCard == -1) {
        init.WhereSQL = FWhereSQL;
        init.NewFilterStr = FNewFilterStr;
        ResetObjLinkParams();
        init.DeclineShowsNothing = true;
        return InitList(init);
    }
    MainCDS = AMainCDS;
    DocsCDS = ADocsCDS;
    InitDocID = AInitDocID;
    // A dataset passed by the caller wins. Otherwise the card's "Docs" page is initialised first
    // and its dataset requested after that. Without a card DocsCDS stays null.
    if (!DocsCDS)
        if (auto* card = dynamic_cast<forms::TCardForm*>(AInitCardFrm);
            card && card->CanEmbedDetailForm(QStringLiteral("Docs"))) {
            card->InitDetailForm(QStringLiteral("Docs"));
            DocsCDS = card->DetailDataSet(QStringLiteral("Docs"));
        }
    const int table = services::GetReestrTableNameID(reestr);
    const QString param = LinkParamOfTable(table);
    const db::TField* id = MainCDS && MainCDS->Active() ? MainCDS->FindField(QStringLiteral("ID")) : nullptr;
    // A missing or closed parent dataset, or an empty ID, gives 0.
    const int parent = id && !id->IsNull() ? id->AsInteger() : 0;
    ResetObjLinkParams();
    // Follows the reset, so exactly one parameter holds the parent. For parent 57 of table kind 3,
    // SUBJ_ID becomes 57 and the other three stay -1.
    services::SetDataSetParam(CDS, param, Variant(int32_t(parent)));
    // the same record's list is not read again: rows not yet saved stay
    if (!CDS->Active() || parent != FParentID) {
        CDS->Close();
        init.SubForm = true;
        if (!InitList(init))
            return false;
    }
    // Recorded only after a successful open; a failed one returns earlier and leaves the previous
    // parent here.
    FParentID = parent;
    bool perRecord = false;
    // For table kind 9 the rights are asked of registry 20 and without a record, for other kinds
    // of the parent's own registry and record.
    const int rightsReestr = table == 9 ? 20 : reestr;
    db::TDataSet* rightsOn = table == 9 ? nullptr : MainCDS;
    AddBtn->setEnabled(services::CheckUserRights(rightsOn, rightsReestr, 3, kAlias, 0, false, perRecord, false));
    AddAsBtn->setEnabled(services::CheckUserRights(rightsOn, rightsReestr, 4, kAlias, 0, false, perRecord, false));
    // The actions copy the state of their buttons, so both ways to the same command are open or
    // closed together.
    ActionAdd->setEnabled(AddBtn->isEnabled());
    ActionAddAs->setEnabled(AddAsBtn->isEnabled());
    ExportBtn->setEnabled(services::CheckReestrItemRight(&ReestrMenuItem, false));
    RecordCount();
    return true;
}

// Needs both the base class's consent and right 1 on claims for the card's record.
bool TIskSpisFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (!TReestrListForm::CheckFormAvailable(ACard, AAlias))
        return false;
    bool perRecord = false;
    return services::CheckUserRights(ACard.CDS, services::GetDataSetReestrID(ACard.CDS), 1, kAlias, 0, false, perRecord, false);
}

// Creates the detail dataset on the first call and reuses it on later ones, so a repeated call
// reaches the check in Init that keeps unsaved rows.
void TIskSpisFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != kAlias)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!CDS) {
        if (!card)
            return;
        // A card in mode 4 that is being initialised again gets its detail dataset in mode 2; on
        // the first pass mode 4 is passed as is.
        const int mode = ACard.InReInit && card->Mode() == 4 ? 2 : card->Mode();
        CDS = card->CreateDetailDataSet(
            &services::Services().DataSets().DataSet(QStringLiteral("IskCDS")), kAlias, card, true, true, true, mode, false);
        if (!CDS)
            return;
    }
    Init(CDS, 0, &ACard, false, ACard.TekEditDocID, card ? card->DetailDataSet(QStringLiteral("Docs")) : nullptr, ACard.CDS);
    OrmelCustomFormEmbed(); // embedded, every button says what it does
}

void TIskSpisFrm::OpenCard(int AMode)
{
    // Modes 3 and 4 start the card with ID 0, other modes with the ID handed to the callback. The
    // card is a local object, which works because ShowModal returns only after it closes.
    OpenCardOfList(AMode, [&](int before) {
        TIskCardFrm card(this);
        if (card.Init(MainCDS, CDS, IsFromCard, AMode, AMode == 3 || AMode == 4 ? 0 : before, DocsCDS, InitDocID, false))
            card.ShowModal();
    });
}

void TIskSpisFrm::accept()
{
    // Hands the case number and start date of the current row to the opener besides what the base
    // class does. With an empty or closed list both values are left untouched.
    if (ForChoose && services::SprChoice().Choose && CDS && CDS->Active() && !CDS->IsEmpty()) {
        services::SprChoice().Other = CDS->FieldByName(QStringLiteral("DeloNum")).AsVariant();
        services::SprChoice().Other1 = CDS->FieldByName(QStringLiteral("BegDat")).AsVariant();
    }
    TReestrListForm::accept();
}

} // namespace ormel::client::claims
