// The contract cards' page "Налоговый потенциал НИ": the tax-potential records of the other contract table
// that concern the contract, as a list embedded in the card.
#include "client/leases/ArCardForm.h"
#include "client/leases/ArSpisForm.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/OrmelPageControl.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::client::leases {

namespace {

// What each card lists: a lease card the land records, a land card the property records. The record's main
// subject and main object travel as bound parameters, never in the text.
struct TNPPage {
    int ViewReestr; // the register whose view right shows the page
    const char* Source; // the data module's dataset the list copies
    const char* ItemWorkName; // the register-tree item of the list
    const char* WhereSQL;
};

constexpr TNPPage kLeaseCardPage {155, "LNalogCDS", "rLNPForm",
    "(Exists(Select ArSubj.ID from ArSubj Where ArSubj.Key_ID = M.Main_ID And ArSubj.Subj_ID = :NPArID) or \r\n"
    " Exists(Select ArObj.ID from ArObj Where ArObj.Key_ID = M.Main_ID And ArObj.Obj_ID in "
    "(select Land_ID from ObjLand where Key_ID = :NPObjID))\r\n)"};
constexpr TNPPage kLandCardPage {154, "NalogCDS", "rNPForm",
    "(Exists(Select ArSubj.ID from ArSubj Where ArSubj.Key_ID = M.Main_ID And ArSubj.Subj_ID = :NPArID) or \r\n"
    " Exists(Select ArObj.ID from ArObj Where ArObj.Key_ID = M.Main_ID And ArObj.Obj_ID in "
    "(select Key_ID from ObjLand where Land_ID = :NPObjID))\r\n)"};

const TNPPage& PageOf(const TContractTable& ATable)
{
    return ATable.Land ? kLandCardPage : kLeaseCardPage;
}

int IntValue(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet && ADataSet->Active() ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

void SetIntParam(db::TDataSet* ADataSet, const QString& AName, int AValue)
{
    auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet);
    if (!c)
        return;
    if (!c->Params().FindParam(AName))
        c->Params().CreateParam(TFieldType::ftInteger, AName);
    c->Params().ParamByName(AName).SetValue(Variant(int32_t(AValue)));
}

} // namespace

bool TArCardFrm::NPPageAllowed(int AReestr) const
{
    if (!services::SystemConsts().Flag(QStringLiteral("EnableNPForm")))
        return false;
    // exchange contracts and registers 133 and 186 have no tax potential beside them
    if (!Table().Land && (FIsMena || AReestr == 133 || AReestr == 186))
        return false;
    QString filter, mark;
    return services::GetReestrViewRights(PageOf(Table()).ViewReestr, false, filter, mark);
}

void TArCardFrm::CreateNPTab()
{
    if (!NPTab || !NPGDFormDisplay || PageControl->indexOf(NPTab) < 0 || !PageControl->isTabVisible(PageControl->indexOf(NPTab)))
        return;
    const int id = IntValue(CDS, "ID");
    if (NalogFrm && id == TekNPID)
        return;
    services::THourGlass hg;
    const TNPPage& page = PageOf(Table());
    if (!NalogFrm) {
        db::TDataSet* source = &services::Services().DataSets().DataSet(QString::fromLatin1(page.Source));
        NalogCDS = CreateDetailDataSet(source, QStringLiteral("NP"), this, false, true, true, Mode(), false);
        if (!NalogCDS)
            return;
        // one contract's records, read whole: a read in packets holds a cursor, planned anew at every opening
        if (auto* c = dynamic_cast<db::TClientDataSet*>(NalogCDS))
            c->SetPacketRecords(-1);
        if (Table().Land)
            NalogFrm = new TArSpisFrm(NPGDFormDisplay);
        else
            NalogFrm = new TLArSpisFrm(NPGDFormDisplay);
        NalogFrm->setObjectName(QStringLiteral("NalogFrm"));
        NalogFrm->setWindowFlags(Qt::Widget);
        if (!NPGDFormDisplay->layout())
            new QVBoxLayout(NPGDFormDisplay);
        NPGDFormDisplay->layout()->addWidget(NalogFrm);
        NPGDFormDisplay->setProperty("Tag", 1);
    }
    SetIntParam(NalogCDS, QStringLiteral("NPArID"), IntValue(CDS, "ArID"));
    SetIntParam(NalogCDS, QStringLiteral("NPObjID"), IntValue(CDS, "Obj_ID"));
    NalogFrm->Init(nullptr, NalogCDS, services::GetReestrItemByWorkName(QString::fromLatin1(page.ItemWorkName)), false, 0, 0,
        false, true, QString::fromLatin1(page.WhereSQL), QStringLiteral("Совпадение субъекта, объект имущества привязан к ЗУ"),
        QString());
    TekNPID = id;
    NalogFrm->show();
}

} // namespace ormel::client::leases
