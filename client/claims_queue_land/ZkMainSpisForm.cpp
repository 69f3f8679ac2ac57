/*
 * Presents inspections in the common register list and ties that list to its columns, its card and
 * its embedding rules. A standalone window, a page and a detail tab of another card each have
 * their own entry, and all of them end in the longer Init, which keeps the parent card and hands
 * the rest to InitList. That parent card is shared state: it is null for a window or a page, and
 * when set it changes how the add button is enabled and is passed on to each opened inspection
 * card. For a detail tab the list is first bound to the card's record, then narrowed by a
 * condition on the card's id.
 */
#include "client/claims_queue_land/ZkMainSpisForm.h"

#include "client/claims_queue_land/QueueLandCards.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QPushButton>

namespace ormel::client::claims {

ORMEL_REGISTER_WINDOW(TzkMainSpisFrm, &TzkMainSpisFrm::InitByContract);
ORMEL_REGISTER_WINDOW_ENTRY(TzkMainSpisFrm, "OnPage", &TzkMainSpisFrm::InitOnPage);
ORMEL_REGISTER_DETAIL_FORM(TzkMainSpisFrm);

const forms::TReestrListDecl& TzkMainSpisFrm::Declaration()
{
    // Built on the first call and kept until the program ends, so the reference given to the base
    // constructor stays valid. zkSpState_ID is named among the hidden fields because painting uses
    // it while no column shows it; EndDat and BegDat are columns already.
    static const forms::TReestrListDecl d {
        .FormName = QStringLiteral("zkMainSpisFrm"),
        .Caption = QStringLiteral("Реестр проверок (МЗК)"),
        .FormStorageName = QStringLiteral("Реестр_проверок_(МЗК)"),
        .QueryKind = 13,
        .Grid = {.StorageName = QStringLiteral("Реестр земельного контроля"),
            .Columns
            = {{"ID", QStringLiteral("Код")}, {"zkState", QStringLiteral("Состояние")}, {"zkForm", QStringLiteral("Форма")},
                {"SubjName", QStringLiteral("Субъект")}, {"NoticePostDat", QStringLiteral("Дата отправки уведомления")},
                {"NoticeType", QStringLiteral("Вид отправки уведомления")},
                {"NoticeHandingDat", QStringLiteral("Дата вручения уведомления")},
                {"PlanBegDat", QStringLiteral("Планируемое начало")}, {"PlanEndDat", QStringLiteral("Планируемое окончание")},
                {"BegDat", QStringLiteral("Фактическое начало")}, {"EndDat", QStringLiteral("Фактическое окончание")},
                {"FReestrNum", QStringLiteral("Номер в федеральном реестре")}, {"zkResult", QStringLiteral("Результат")},
                {"ResultText", QStringLiteral("Описание результата")}, {"zkKat", QStringLiteral("Категория")},
                {"zkPlanDuration", QStringLiteral("Срок проведения")}, {"Descript", QStringLiteral("Цель проверки")},
                {"PlanMonth", QStringLiteral("Месяц начала")}, {"CrossOrgName", QStringLiteral("Соисполнитель")},
                {"Prim", QStringLiteral("Примечание")}, {"Kurator", QStringLiteral("Куратор")},
                {"Inspector", QStringLiteral("Инспектор")}, {"ResultDocStr", QStringLiteral("Документ-основание результата")}},
            .HiddenFields = {QStringLiteral("zkSpResult_ID"), QStringLiteral("zkSpState_ID")}},
        .PaintFields = {QStringLiteral("zkSpState_ID"), QStringLiteral("EndDat"), QStringLiteral("BegDat")},
        .CardClass = QStringLiteral("TzkMainCardFrm"),
    };
    return d;
}

TzkMainSpisFrm::TzkMainSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
    // an inspection is never copied, has no sub-cards and no mass operations
    for (QPushButton* b : {AddAsBtn, TreeBtn, MassOperBtn})
        if (b)
            b->hide();
}

bool TzkMainSpisFrm::InitByContract(int RM, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS)
{
    return Init(MainCDS, forms::ReestrItemOfArg(RM), nullptr, NewFilterStr, WhereSQL);
}

// The filter and the condition come here in the opposite order to InitByContract. Both are
// QString, so a swapped call would still compile.
bool TzkMainSpisFrm::InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int, db::TDataSet* MainCDS)
{
    // Qt::Widget drops the top-level window type, so the form lies inside its page instead of
    // opening as a window of its own.
    setWindowFlags(Qt::Widget);
    return Init(MainCDS, forms::ReestrItemOfArg(RM), nullptr, NewFilterStr, WhereSQL, true);
}

bool TzkMainSpisFrm::Init(db::TDataSet* ACDS, const services::TReestrMenuItem* RM, ui::TOrmelCustomCardForm* AParentCard,
    const QString& NewFilterStr, const QString& WhereSQL, bool ASubForm)
{
    // Stored before the list is set up, so that an UpdateButtonsBySelection call made during
    // InitList already sees the parent.
    ParentCard = AParentCard;
    return InitList(ACDS, RM, NewFilterStr, WhereSQL, ASubForm);
}

bool TzkMainSpisFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return TReestrListForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

// Only the exact text Y, after trimming, lets the pages through: " Y " passes, "y" or an empty
// value does not. Without services the constant is not consulted. Past that test MZK also needs
// its tree item to be viewable, while MIK needs nothing more.
bool TzkMainSpisFrm::FormAvailable(ui::TOrmelCustomCardForm&, const QString& AAlias)
{
    // a department without municipal control has no control pages, as its tree has no control registers
    if (services::HasServices()
        && services::ReadConstValue(QStringLiteral("zkEnabled"), QStringLiteral("N"), true).trimmed() != QLatin1String("Y"))
        return false;
    if (AAlias != QLatin1String("MZK"))
        return true;
    return ReestrItemViewable(QStringLiteral("sMZK"));
}

void TzkMainSpisFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    // FormAvailable answers true for aliases it does not know, so the refusal of an unsupported
    // one happens here, before anything is bound.
    if (AAlias != QLatin1String("MZK") && AAlias != QLatin1String("MIK"))
        throw EOrmelError(QStringLiteral("Форма не поддерживает инициализацию с псевдонимом \"") + AAlias + QStringLiteral("\""));
    int id = 0;
    if (!forms::BindListToCardRecord(*this, ACard, AAlias, QStringLiteral("zkMainCDS"), false, ParentCDSID, id))
        return;
    // The object name of the card decides the condition: UrFizCardFrm filters on the inspection's
    // own subject, and a card of another name is matched through zkObj. With exists, an inspection
    // holding several matching zkObj rows still appears once, which a join would not give.
    const bool subject = ACard.objectName() == QLatin1String("UrFizCardFrm");
    const QString where = subject
        ? QStringLiteral("m.Subj_ID = :ParentCDSID")
        : QStringLiteral("exists(select 1 from zkObj where zkObj.zkMain_ID = m.ID and zkObj.Obj_ID = :ParentCDSID)");
    Init(CDS, services::GetReestrItemByWorkName(AAlias == QLatin1String("MZK") ? QStringLiteral("sMZK") : QStringLiteral("sMIK")),
        &ACard, subject ? QStringLiteral("Субъект проверки") : QStringLiteral("Объект проверки"), where, true);
    ParentCDSID = id;
    OrmelCustomFormEmbed(); // embedded, every button says what it does
}

void TzkMainSpisFrm::UpdateButtonsBySelection()
{
    // The base sets the buttons first and the add right is then decided anew for an embedded list.
    // No selected row also gets this far, so an empty list can still offer adding; with two or
    // more rows selected the base's choice stands.
    TReestrListForm::UpdateButtonsBySelection();
    if (!ParentCard || !CDS || SelectedRowCount() > 1)
        return;
    AddBtn->setEnabled(services::CheckReestrItemOperRight(CDS, &ReestrMenuItem, 3, 0, false, false));
    // isEnabled gives the effective state, so under a disabled parent widget the action is off as
    // well, even if the right was granted.
    ActionAdd->setEnabled(AddBtn->isEnabled());
}

void TzkMainSpisFrm::OpenCard(int AMode)
{
    // The card lives on the stack of this callback, which holds because ShowModal returns only
    // after the card is closed. The parent is assigned before Init, since a new record takes its
    // subject and first object from it. When Init returns false no window is shown.
    OpenCardOfList(AMode, [&](int) {
        TzkMainCardFrm card(this);
        // embedded in a card: a new inspection is of that card's subject or object
        card.ParentCard = ParentCard;
        if (card.Init(CDS, ReestrMenuItem.ID, AMode, false, {}, {}))
            card.ShowModal();
    });
}

} // namespace ormel::client::claims
