// The services' answers the program gives itself, seen by an ordinary user of the demo database
// through the main window over a real ormhost: the payment journal a view right opens, and the
// contract a lease check is told about.
#include "MainWindowFixture.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/payments/UppJournalForm.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <vector>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class ProgramSeamsTest : public AsOrdinaryUser<MainWindowBaseTest> {
protected:
    void TearDown() override
    {
        services::UnregisterServiceWindows();
        services::MoneyWindows() = services::TMoneyWindows();
        ServicesFixture::TearDown();
    }
    // A view right of the payment journal of one payment register, given to ivanova.
    void GrantJournalView(int ARight, int AUNPReestr)
    {
        PgConn c = Db();
        PgExec(c.get(),
            QStringLiteral("insert into AdmSpUserRights (ID, Main_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, TableName, "
                           "WithBase) values (%1, %1, 'Журнал', 'ppJournal%2', %2, 1, 'ppJournal', 0);"
                           "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID) "
                           "values (%1, 3, %1, 0, 'N', 0)")
                .arg(ARight)
                .arg(AUNPReestr)
                .toStdString());
    }
    static db::TDataSet* Contract(TOrmelMemDataSet& ARow, const char* AKindField, int AKind, int AID)
    {
        ARow.AddField(QStringLiteral("ID"), TFieldType::ftInteger, 0);
        ARow.AddField(QString::fromLatin1(AKindField), TFieldType::ftInteger, 0);
        ARow.Open();
        ARow.AppendRecord({Variant(int32_t(AID)), Variant(int32_t(AKind))});
        return &ARow;
    }
};

} // namespace

// The journal of all payments shows, to a user who may view register 200's journal and no other,
// register 200's payments only; without the right register 200's journal is refused.
TEST_F(ProgramSeamsTest, AnOrdinaryUserSeesTheJournalOfThePaymentRegisterHeMayView)
{
    TMain main(*FDM);
    EXPECT_EQ(services::GetUNPReestrForArDogType(200), 200);
    EXPECT_EQ(services::GetUNPReestrForArDogType(210), 210);
    EXPECT_FALSE(services::CheckUNPReestrRight(nullptr, 200, -1, false, QStringLiteral("ppJournal"), 1));

    GrantJournalView(95001, 200);
    services::InitRightsCache();
    QString filter, mark;
    ASSERT_TRUE(services::GetReestrViewRights(240, false, filter, mark));
    EXPECT_TRUE(filter.contains(QStringLiteral("M.SpUNPReestr_ID = 200"))) << filter.toStdString();
    EXPECT_FALSE(filter.contains(QStringLiteral("M.SpUNPReestr_ID = 210"))) << filter.toStdString();
    EXPECT_TRUE(services::CheckUNPReestrRight(nullptr, 200, -1, false, QStringLiteral("ppJournal"), 1));
    EXPECT_FALSE(services::CheckUNPReestrRight(nullptr, 210, -1, false, QStringLiteral("ppJournal"), 1));
}

// From the main menu, the journal of all payment documents shows that user register 200's documents
// and not a document of register 210.
TEST_F(ProgramSeamsTest, TheMainMenuShowsTheJournalOfTheRegisterTheUserMayView)
{
    GrantJournalView(95001, 200);
    {
        PgConn c = Db();
        PgExec(c.get(),
            "create temp table d as select * from UppJournal where ID = 1; update d set ID = 5, SpUNPReestr_ID = 210;"
            "insert into UppJournal select * from d");
    }
    TMain main(*FDM);
    std::vector<int> ids;
    bool seen = false;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* j = dynamic_cast<payments::TUppJournalFrm*>(QApplication::activeModalWidget());
        if (!j || seen)
            return;
        seen = true;
        for (j->CDS->First(); !j->CDS->Eof(); j->CDS->Next())
            ids.push_back(j->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        j->close();
    });
    closer.start();
    QAction* item = main.findChild<QAction*>(QStringLiteral("AllPlatItem"));
    ASSERT_TRUE(item);
    item->trigger();
    closer.stop();
    ASSERT_TRUE(seen) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ids, (std::vector<int> {4, 3, 2, 1}));
}

// The lease checks after a save are told a land lease as a land lease, a property lease as one.
TEST_F(ProgramSeamsTest, ALandLeaseIsToldAsALandLease)
{
    TMain main(*FDM);
    auto told = [&] { return FDM->GetDMAppServer().Call(QStringLiteral("GetTekArDogID")).AsInteger(); };
    TOrmelMemDataSet property, land;
    services::SetTekArDogID(Contract(property, "SpArDogType_ID", 115, 55));
    EXPECT_EQ(told(), 55);
    services::SetTekArDogID(Contract(land, "SpLArDogType_ID", 157, 66));
    EXPECT_EQ(told(), 0); // the property lease's slot is empty: the land lease went to its own
}

// The runs' rights are asked as the rights core asks them: register 240 stands for every payment
// register, and a capital-repair run's code is a special operation of its register, not a main one.
TEST_F(ProgramSeamsTest, TheRunsAskTheirRightsAsSpecialOperations)
{
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into AdmSpUserRights (ID, Main_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, AdmSpOper_ID, WithBase) "
            "values (95101, 95101, 'Расщепление', 'RePlat200', 200, null, 19700, 0),"
            " (95102, 95102, 'Начисление взносов', 'krNach101', 101, null, 16400, 0),"
            " (95103, 95103, 'Взносы', 'kr101', 101, 1, null, 0);"
            "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID) values"
            " (95101, 3, 95101, 0, 'N', 0), (95102, 3, 95102, 0, 'N', 0), (95103, 3, 95103, 0, 'N', 0)");
    }
    TMain main(*FDM);
    services::InitRightsCache();
    EXPECT_TRUE(services::CheckUNPReestrRight(200, 19700, false));
    EXPECT_TRUE(services::CheckUNPReestrRight(240, 19700, false)); // any register
    EXPECT_FALSE(services::CheckUNPReestrRight(210, 19700, false));
    EXPECT_FALSE(services::CheckUNPReestrRight(200, 19701, false));

    EXPECT_TRUE(services::CheckKrReestrRight(101, 16400, false));
    EXPECT_FALSE(services::CheckKrReestrRight(101, 16401, false));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The shorter rights questions of the report, export and contract code are asked as the rights core asks
// them: the general reports as register 250 with the reports' main operation, a register's list by its tree
// item, closing a contract as special operation 141 of the contract's register.
TEST_F(ProgramSeamsTest, TheReportListAndContractClosingRightsAreAskedAsTheRightsCoreAsksThem)
{
    TMain main(*FDM);
    services::InitRightsCache();
    EXPECT_FALSE(services::CheckReportRight(0, 45));
    EXPECT_FALSE(services::CheckReestrListRight(2));
    TOrmelMemDataSet contract;
    contract.AddField(QStringLiteral("ID"), TFieldType::ftInteger, 0);
    contract.AddField(QStringLiteral("Main_ID"), TFieldType::ftInteger, 0);
    contract.AddField(QStringLiteral("Parent_ID"), TFieldType::ftInteger, 0);
    contract.AddField(QStringLiteral("SpArDogType_ID"), TFieldType::ftInteger, 0);
    contract.Open();
    contract.AppendRecord({Variant(int32_t(99001)), Variant(int32_t(99001)), Variant(), Variant(int32_t(113))});
    Warnings.clear();
    EXPECT_FALSE(services::CloseDogWithDebtCheck(&contract));
    EXPECT_TRUE(Warnings.join(QLatin1Char('|')).startsWith(QStringLiteral("Нет прав на выполнение операции")))
        << Warnings.join(QLatin1Char('|')).toStdString();
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into AdmSpUserRights (ID, Main_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, AdmSpOper_ID, WithBase) "
            "values (95111, 95111, 'Настройка отчетов', 'Rep45', 250, 6, 45, 0),"
            " (95112, 95112, 'Список', 'List2', 2, null, 51, 0),"
            " (95113, 95113, 'Закрытие', 'Close113', 113, null, 141, 1);"
            "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID) values"
            " (95111, 3, 95111, 0, 'N', 0), (95112, 3, 95112, 0, 'N', 0), (95113, 3, 95113, 0, 'N', 1)");
    }
    services::InitRightsCache();
    EXPECT_TRUE(services::CheckReportRight(0, 45)) << "register 0: the general reports";
    EXPECT_TRUE(services::CheckReportRight(250, 45));
    EXPECT_FALSE(services::CheckReportRight(250, 46));
    EXPECT_TRUE(services::CheckReestrListRight(2));
    EXPECT_FALSE(services::CheckReestrListRight(20));
    Warnings.clear();
    services::CloseDogWithDebtCheck(&contract);
    EXPECT_FALSE(Warnings.join(QLatin1Char('|')).contains(QStringLiteral("Нет прав на выполнение операции")))
        << Warnings.join(QLatin1Char('|')).toStdString();
}
