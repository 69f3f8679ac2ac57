/*
 * Gives the land-card tests their common ground: a test takes a register page from the base
 * fixture and hands it to OpenLand, which fills in the long argument list of the card's Init. One
 * page data set serves as both of Init's data sets, so the card works on the row that page stands
 * on, and the page must outlive the card. Cards that open inside a modal block card are reached
 * through WhenLandCardModal instead.
 */
#pragma once
// The land-lease card opened from the main window's register of land leases over the demo database.
#include "BuildPaths.h"
#include "LeaseCardFixture.h"
#include "client/datamodule/OwningWindows.h"
#include "client/details/attributes/ChecklistForms.h"
#include "client/details/attributes/LNaznForm.h"
#include "client/details/contracts/_LArKoefForm.h"
#include "client/details/documents/DocForm.h"
#include "client/details/records/RecordDialogs.h"
#include "client/forms/CardForm.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/integrations/ZerevSync.h"
#include "client/leases/ArCardAdapter.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArendaCardForm.h"
#include "client/leases/LArCardForm.h"
#include "client/leases/LArSumForm.h"
#include "client/leases/LandOperations.h"
#include "client/leases/_ArFormulaForm.h"
#include "client/leases/_AuctionForm.h"
#include "client/leases/_LArSubjForm.h"
#include "client/objects/IoLogObjForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/Dbf.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/subjects/UrFizCardForm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelDBTreeListLookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <tuple>

namespace ormel::test {

// Runs AWith on the next modal land card, then closes it.
inline void WhenLandCardModal(std::function<void(client::leases::TLArCardFrm&)> AWith)
{
    // The pointer to member picks the land card out of the block card. Call this before the code
    // that opens the window, because that code returns only after the window closes.
    WhenContractCardModal(&client::leases::TContractBlockCardForm::LArCardFrm, std::move(AWith));
}

inline QString Text(db::TDataSet* ADataSet, const char* AField)
{
    return ADataSet->FieldByName(QString::fromLatin1(AField)).AsString();
}

class LArCardTest : public LeaseCardTest {
protected:
    // In these tests mode 1 views, 2 edits, 3 adds and 4 copies. A new agreement of contract
    // 700000001, for example, is mode 3 with that key as both AMainID and AParentID and AIsDopSogl
    // at 1.
    bool OpenLand(client::leases::TLArCardFrm& ACard, client::TMainReestrPage* APage, int AMode, int AMainID = 0,
        int AParentID = 0, int AIsDopSogl = 0, bool AAddNextM = false)
    {
        return ACard.Init(APage->CDS, APage->CDS, 157, 11, AMode, true, true, AMainID, AParentID, AIsDopSogl, false, false, false,
            AAddNextM, false);
    }
};

} // namespace ormel::test
