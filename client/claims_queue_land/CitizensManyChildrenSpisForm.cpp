/*
 * Lists the cards of the queue's participants, either as a window of its own or embedded in a page
 * or another card. Each way in ends in the six-argument Init, which keeps the subject's dataset
 * and leaves the filtering and opening to InitList of the common register list. The embedded way
 * first binds the list to the record of the host card and limits it to cards connected with that
 * subject. The subject's dataset kept by Init is handed on later, when OpenCard shows a card.
 */
#include "client/claims_queue_land/CitizensManyChildrenSpisForm.h"

#include "client/claims_queue_land/QueueLandCards.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QPushButton>

namespace ormel::client::claims {

ORMEL_REGISTER_WINDOW(TCMCSpisFrm, &TCMCSpisFrm::InitByContract);
ORMEL_REGISTER_WINDOW_ENTRY(TCMCSpisFrm, "OnPage", &TCMCSpisFrm::InitOnPage);
ORMEL_REGISTER_DETAIL_FORM(TCMCSpisFrm);

namespace {

const QString kAlias = QStringLiteral("CMC");

} // namespace

const forms::TReestrListDecl& TCMCSpisFrm::Declaration()
{
    static const forms::TReestrListDecl d {
        .FormName = QStringLiteral("CMCSpisFrm"),
        .Caption = QStringLiteral("Реестр граждан, участников очереди"),
        .FormStorageName = QStringLiteral("Реестр_граждан_участников_очереди"),
        .QueryKind = 12,
        .Grid = {.StorageName = QStringLiteral("Реестр многодетных граждан"),
            .Columns = {{"ID", QStringLiteral("Код")}, {"State", QStringLiteral("Состояние")},
                {"Number", QStringLiteral("Номер в очереди")}, {"Citizen", QStringLiteral("Заявитель")},
                {"ZayavkaDat", QStringLiteral("Дата заявления")}, {"ObjAdr", QStringLiteral("Адрес объекта")},
                {"DocCollectionDat", QStringLiteral("Дата сбора документов")},
                {"IncomingWay", QStringLiteral("Способ поступления")},
                {"DocCompleteness", QStringLiteral("Комплектность документов")},
                {"DatIn", QStringLiteral("Дата и время постановки")}, {"ReasonIn", QStringLiteral("Причина включения")},
                {"DatOut", QStringLiteral("Дата исключения")}, {"ReasonOut", QStringLiteral("Причина исключения")},
                {"Kind", QStringLiteral("Вид очереди")}, {"Prim", QStringLiteral("Примечание")},
                {"CMCKindGroup", QStringLiteral("Группа вида очереди")}, {"FamilyComposition", QStringLiteral("Состав семьи")},
                {"FirstNumber", QStringLiteral("Первоначальный номер")}}},
        .PaintFields = {QStringLiteral("SpState_ID")},
        .CardClass = QStringLiteral("TCMCCardFrm"),
    };
    return d;
}

TCMCSpisFrm::TCMCSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
    // a list made after the kinds' book was last read still names each card's kind
    services::RefBookDataSet(QStringLiteral("SpCMCKindCDS"));
    // a queue card is never copied, has no sub-cards and no mass operations
    for (QPushButton* b : {AddAsBtn, TreeBtn, MassOperBtn})
        if (b)
            b->hide();
}

// The two openers take the same two strings in opposite order: here the condition comes before the
// caption, in InitOnPage after it. Both are QString, so a swapped call still compiles.
bool TCMCSpisFrm::InitByContract(int RM, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS)
{
    return Init(MainCDS, forms::ReestrItemOfArg(RM), nullptr, NewFilterStr, WhereSQL);
}

bool TCMCSpisFrm::InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int, db::TDataSet* MainCDS)
{
    // Drops the window flags a form of its own would have, so that the list can sit inside a page.
    // The last argument below marks it as a subform for the same reason.
    setWindowFlags(Qt::Widget);
    return Init(MainCDS, forms::ReestrItemOfArg(RM), nullptr, NewFilterStr, WhereSQL, true);
}

bool TCMCSpisFrm::Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, db::TDataSet* AUrFizCDS,
    const QString& NewFilterStr, const QString& WhereSQL, bool ASubForm)
{
    UrFizCDS = AUrFizCDS;
    return InitList(MainCDS, RM, NewFilterStr, WhereSQL, ASubForm);
}

// The common list's check comes first and can refuse any alias. Under "CMC" the register item sCMC
// must be viewable as well; other aliases need only the common check.
bool TCMCSpisFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (!TReestrListForm::CheckFormAvailable(ACard, AAlias))
        return false;
    if (AAlias != kAlias)
        return true;
    return ReestrItemViewable(QStringLiteral("sCMC"));
}

// Embeds the list in a card. An alias other than "CMC" throws, and when the list cannot be bound
// to the card's record the method returns without opening anything.
void TCMCSpisFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != kAlias)
        throw EOrmelError(QStringLiteral("Форма не поддерживает инициализацию с псевдонимом \"") + AAlias + QStringLiteral("\""));
    int id = 0;
    if (!forms::BindListToCardRecord(*this, ACard, AAlias, QStringLiteral("CitizensManyChildrenCDS"), false, ParentCDSID, id))
        return;
    // The first branch finds cards where the subject is an applicant, the second those where the
    // subject is in the Family rows of one of the applicants. Both compare with the same
    // ParentCDSID parameter.
    const QString where = QStringLiteral(
        "(exists(select 1 from CMCApplicant where Key_ID = m.ID and UrFiz_ID = :ParentCDSID) or exists(select 1 from Family "
        "where Key_ID in (select UrFiz_ID from CMCApplicant where Key_ID = m.ID) and UrFiz_ID = :ParentCDSID))");
    // a new card added from a subject's card has the subject as its first applicant
    db::TDataSet* subject = ACard.objectName() == QLatin1String("UrFizCardFrm") ? ACard.CDS : nullptr;
    Init(CDS, services::GetReestrItemByWorkName(QStringLiteral("sCMC")), subject,
        QStringLiteral("Заявитель или член семьи заявителя"), where, true);
    ParentCDSID = id;
    OrmelCustomFormEmbed(); // embedded, every button says what it does
}

void TCMCSpisFrm::OpenCard(int AMode)
{
    // The callback gets the ID of the record the list was on. Modes 3 and 4 pass 0 instead, so
    // that the card does not start from an existing record. The card lives on the stack and is
    // shown only when its Init succeeds.
    OpenCardOfList(AMode, [&](int before) {
        TCMCCardFrm card(this);
        if (card.Init(CDS, ReestrMenuItem.ID, AMode, AMode == 3 || AMode == 4 ? 0 : before, false, UrFizCDS))
            card.ShowModal();
    });
}

} // namespace ormel::client::claims
