// The register change of a premises card's object over a real ormhost on the demo database, from the card's
// operations menu: the old record archived on the date of the change and its copy saved in the new register
// from that date with the old state; the refusals of the master's input. The documents window is another
// part's: a stand-in chooses the basis document as it would.
#include "MainWindowFixture.h"
#include "client/details/RecordDialogs.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/ChangeReestrMasterForm.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;
using client::objects::TChangeReestrMasterFrm;

namespace {

template <typename TDialog> void WhenShown(std::function<void(TDialog&)> AStep)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, AStep] {
        if (auto* d = dynamic_cast<TDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            try {
                AStep(*d);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                d->reject();
            }
            // a step that left the window open has failed; the test goes on
            if (d->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                d->reject();
            }
        }
    });
    timer->start();
}

Variant Date(int y, int m, int d)
{
    return Variant(TDateTime::EncodeDate(y, m, d));
}

// The documents window choosing one document, as the program's puts it into the choice record.
class TDocChooser : public client::services::IServiceWindow {
public:
    bool Init(const VariantArray&, const std::vector<db::TDataSet*>&) override
    {
        auto& c = client::services::SprChoice();
        c.Choose = true;
        c.ID = 9970;
        c.NKar = Variant(QStringLiteral("Р-9970"));
        c.Other = Date(2026, 5, 1);
        c.Other1 = Variant(QStringLiteral("Распоряжение"));
        return true;
    }
    int ShowModal() override { return 1; }
};

} // namespace

TEST(ChangeReestrMasterRules, TheNewRegisterProposed)
{
    const int cases[][2] = {{1, 2}, {21, 2}, {61, 2}, {2, 1}, {5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TChangeReestrMasterFrm::ProposedReestr(c[0]), c[1]) << c[0];
}

class ChangeReestrMasterTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        client::services::RegisterServiceWindow(QStringLiteral("T_DocFrm"), [] { return std::make_unique<TDocChooser>(); });
    }
    void TearDown() override
    {
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

// A contract sent to the archive: the end and the reason kept on OK with the archive state, all given back on a cancel.
TEST_F(ChangeReestrMasterTest, TheContractArchiveDialogKeepsItsValuesOnlyOnExecute)
{
    db::TClientDataSet contract;
    contract.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    contract.FieldDefs().Add(QStringLiteral("SpState_ID"), TFieldType::ftInteger);
    contract.FieldDefs().Add(QStringLiteral("SpArhReason_ID"), TFieldType::ftInteger);
    contract.FieldDefs().Add(QStringLiteral("EndDat"), TFieldType::ftDateTime);
    contract.CreateDataSet();
    contract.Append();
    contract.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    contract.FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(2);
    contract.Post();
    auto run = [&](bool AOk) {
        WhenShown<client::details::T_NPArhReasonFrm>([AOk](client::details::T_NPArhReasonFrm& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Сведения в архиве"));
            db::TDataSet* r = d.DS->DataSet();
            r->Edit();
            r->FieldByName(QStringLiteral("EndDat")).SetValue(Date(2026, 6, 30));
            r->FieldByName(QStringLiteral("SpArhReason_ID")).SetAsInteger(5);
            (AOk ? d.OkBtn : d.CancelBtn)->click();
        });
        return client::services::ShowNPArhReasonFrm(&contract);
    };
    EXPECT_FALSE(run(false));
    EXPECT_TRUE(contract.FieldByName(QStringLiteral("EndDat")).IsNull());
    EXPECT_EQ(contract.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2);
    EXPECT_TRUE(run(true));
    EXPECT_EQ(contract.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 3);
    EXPECT_EQ(contract.FieldByName(QStringLiteral("SpArhReason_ID")).AsInteger(), 5);
}
