// The register change of a premises card's object over a real ormhost on the demo database, from the card's
// operations menu: the old record archived on the date of the change and its copy saved in the new register
// from that date with the old state; the refusals of the master's input. The documents window is another
// part's: a stand-in chooses the basis document as it would.
#include "MainWindowFixture.h"
#include "client/details/documents/DocForm.h"
#include "client/details/records/RecordDialogs.h"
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
        StepInModal<client::details::T_NPArhReasonFrm>([AOk](client::details::T_NPArhReasonFrm& d) {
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

// A sub-register the department has closed to choice is refused with the user told; another one stands.
TEST_F(ChangeReestrMasterTest, ASubRegisterClosedToChoiceIsRefused)
{
    Sql("update SpReestr set ChoiceDenied = 'Y' where ID = 21; select 1");
    db::TDataSet& book = client::services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
    book.Close();
    book.Open();
    TChangeReestrMasterFrm master;
    EXPECT_TRUE(master.CheckChoiceDenied(Variant(int32_t(21))));
    EXPECT_FALSE(master.CheckChoiceDenied(Variant(int32_t(61))));
    EXPECT_FALSE(master.CheckChoiceDenied(Variant::Null()));
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Выбор значения \"Комнаты\" запрещен!")});
}

// The whole change from the card's "Смена реестра" over the program's own windows: the basis document chosen in the
// documents window, the proposed register taken; the flat archived on the date with its link to the basis document,
// and the card holding its copy in the register of non-residential premises from that date with the old state.
class ChangeReestrMasterRunTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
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

TEST_F(ChangeReestrMasterRunTest, TheOldRecordIsArchivedAndItsCopyStartsInTheNewRegisterOnTheSameDate)
{
    FList = client::services::GetNewReestrDataSet(2);
    QString text;
    client::services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.ID = 117");
    const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
    MessageLog boxes;
    boxes.CloseDocumentChoosers = false;
    {
        MessageLog skipDocument; // the change document is asked for at opening
        FCard = std::make_unique<TAppartCardFrm>();
        ASSERT_TRUE(FCard->Init(FList.get(), nullptr, 2, 1, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
    }
    FCard->show();
    QApplication::processEvents();
    StepInModal<client::details::T_DocFrm>([](client::details::T_DocFrm& d) {
        ASSERT_TRUE(d.CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("117-р"))));
        d.ChooseBtn->click();
    });
    int proposed = 0;
    QString basis;
    StepInModal<TChangeReestrMasterFrm>([&](TChangeReestrMasterFrm& m) {
        db::TDataSet* in = m.Input();
        proposed = in->FieldByName(QStringLiteral("ReestrID")).AsInteger();
        basis = m.DocOsnEdit->text();
        in->Edit();
        in->FieldByName(QStringLiteral("Dat")).SetValue(Date(2026, 5, 1));
        in->FieldByName(QStringLiteral("ArhReasonID")).SetAsInteger(3);
        in->FieldByName(QStringLiteral("CreateReasonID")).SetAsInteger(1);
        in->Post();
        m.OkBtn->click();
    });
    ASSERT_NE(FCard->NChangeReestrMaster, nullptr);
    FCard->NChangeReestrMaster->trigger();
    EXPECT_EQ(proposed, 2);
    EXPECT_TRUE(basis.endsWith(QStringLiteral("№ 117-р от 01.03.2010"))) << basis.toStdString();

    EXPECT_EQ(Sql("select SpState_ID || '|' || EndDat::date || '|' || DocsOut_ID || '|' || SpArhReason_ID || '|' || SpReestr_ID"
                  " from Appart where ID = 117"),
        "3|2026-05-01|15|3|1");
    EXPECT_EQ(Sql("select string_agg(Docs_ID || ':' || IsOsn, ',') from ArhDocsOutLink where Key_ID = 117"), "15:Y");
    EXPECT_EQ(Sql("select count(*) from UserOper where Key_ID = 117 and Oper_ID = 150 and Docs_ID = 15"), "1");
    // the card now holds the copy in the new register, from the date and in the old state
    db::TDataSet* copy = FCard->CDS;
    EXPECT_NE(copy->FieldByName(QStringLiteral("ID")).AsInteger(), 117);
    EXPECT_EQ(copy->FieldByName(QStringLiteral("SpReestr_ID")).AsInteger(), 2);
    EXPECT_EQ(copy->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2);
    EXPECT_EQ(copy->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), TDateTime::EncodeDate(2026, 5, 1).Value());
    EXPECT_EQ(copy->FieldByName(QStringLiteral("SpCreateReason_ID")).AsInteger(), 1);
    EXPECT_TRUE(copy->FieldByName(QStringLiteral("SpPodReestr_ID")).IsNull());
    // and the card saved it with the pages that were never shown: the addresses, the copied basis document
    const std::string copyID = std::to_string(copy->FieldByName(QStringLiteral("ID")).AsInteger());
    boxes.Texts.removeAll(QStringLiteral("Необходимо указать (выбрать) документ на изменение!")); // at the opening
    EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Sql("select SpReestr_ID || '|' || SpState_ID || '|' || BegDat::date || '|' || (EndDat is null)"
                  " from Appart where ID = "
                  + copyID),
        "2|2|2026-05-01|true");
    EXPECT_EQ(Sql("select count(*) from Adr where Key_ID = " + copyID), Sql("select count(*) from Adr where Key_ID = 117"));
    EXPECT_EQ(Sql("select d.NDoc || '|' || l.IsOsn || '|' || (a.DocsIn_ID = d.ID) from CreateDocsInLink l"
                  " join Docs d on d.ID = l.Docs_ID join Appart a on a.ID = l.Key_ID where l.Key_ID = "
                  + copyID),
        "117-р|Y|true");
}
