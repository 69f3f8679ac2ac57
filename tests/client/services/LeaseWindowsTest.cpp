#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "StandInWindow.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class LeaseWindowsTest : public ServicesFixture, public StandInWindows {
protected:
    OpenCardsReset FReset;
    // Gives the lowest ID among contracts without a parent. On an empty table min() yields one row
    // holding NULL, which libpq hands over as empty text and toInt turns into 0; the caller
    // therefore checks for a value above zero.
    int DemoContract()
    {
        PgConn c = Db();
        PgResult r = PgExec(c.get(), "select min(ID) from Arenda where Parent_ID is null");
        return QString::fromUtf8(PQgetvalue(r.get(), 0, 0)).toInt();
    }
};

TEST_F(LeaseWindowsTest, TheAssignmentFlagsTheLeaseCardWhileItRuns)
{
    TStandIn::TSeen& wizard = StandIn(QStringLiteral("TAssignmentRightsWizardFrm"));
    auto contract = MakeRows({"ID:i"}, {{I(1)}});
    auto subjects = MakeRows({"ID:i"});
    contract->SetName(QStringLiteral("contract"));
    subjects->SetName(QStringLiteral("subjects"));
    StandInCard card;
    bool flaggedMeanwhile = false;
    // The flag is down again by the time the opener returns, so it has to be read while the window
    // is open.
    wizard.DuringShow = [&] { flaggedMeanwhile = card.AssignmentRightsWizard; };
    wizard.ModalResult = 1;
    EXPECT_TRUE(ShowAssignmentRightsWizard(&card, contract.get(), subjects.get()));
    EXPECT_TRUE(flaggedMeanwhile);
    EXPECT_FALSE(card.AssignmentRightsWizard);
    EXPECT_EQ(wizard.Card, &card);
    EXPECT_EQ(wizard.DataSets, (std::vector<QString> {QStringLiteral("contract"), QStringLiteral("subjects")}));

    wizard.ModalResult = 2; // cancelled
    EXPECT_FALSE(ShowAssignmentRightsWizard(&card, contract.get(), subjects.get()));
    EXPECT_FALSE(card.AssignmentRightsWizard);
    // When Init answers false the window is never shown: Shown stays at the 2 of the earlier
    // calls, and the flag is not left up.
    wizard.InitAnswer = false;
    EXPECT_FALSE(ShowAssignmentRightsWizard(&card, contract.get(), subjects.get()));
    EXPECT_EQ(wizard.Shown, 2);
    EXPECT_FALSE(card.AssignmentRightsWizard);

    card.Class = TCardClass::AppartCard; // not a lease card: never flagged
    wizard.InitAnswer = true;
    wizard.ModalResult = 1;
    // Starting from true, the variable can only become false if the window is shown and finds the
    // card unflagged.
    flaggedMeanwhile = true;
    EXPECT_TRUE(ShowAssignmentRightsWizard(&card, contract.get(), subjects.get()));
    EXPECT_FALSE(flaggedMeanwhile);
}

TEST_F(LeaseWindowsTest, TheInstalmentWindowTakesBackWhatItChangedUnlessOK)
{
    TStandIn::TSeen& params = StandIn(QStringLiteral("T_CreditPayParamsFrm"));
    const int arenda = DemoContract();
    ASSERT_GT(arenda, 0);
    // TekArLgotSum starts out null, so the refresh checked at the end of the test can be seen. The
    // ID is a real contract's because that refresh reads from the server.
    auto contract = MakeRows({"ID:i", "Main_ID:i", "Sum:i", "TekArLgotSum:f"}, {{I(arenda), I(arenda), I(100), N()}});
    // Plays the user's change. It is posted, so taking it back means restoring a stored row and
    // not just cancelling an open edit.
    params.DuringShow = [&] {
        contract->Edit();
        contract->FieldByName(QStringLiteral("Sum")).SetAsInteger(500);
        contract->Post();
    };
    const TDateTime rateDate = TDateTime::EncodeDate(2024, 1, 31);

    struct {
        int Mode, ModalResult, Sum;
        const char* What;
    } cases[] = {
        {2, 2, 100, "cancelled in edit mode: taken back"},
        {2, 1, 500, "OK: kept"},
        {1, 2, 500, "mode 1: never taken back"},
        {7, 2, 500, "mode 7: never taken back"},
    };
    for (const auto& c : cases) {
        // The case before may have left 500 in the row. The first case runs from 100 to 500 and
        // back to 100; the second stops at 500.
        contract->Edit();
        contract->FieldByName(QStringLiteral("Sum")).SetAsInteger(100);
        contract->Post();
        params.ModalResult = c.ModalResult;
        EXPECT_EQ(ShowCreditPayParamsFrm(contract.get(), c.Mode, nullptr, rateDate), c.ModalResult) << c.What;
        EXPECT_EQ(contract->FieldByName(QStringLiteral("Sum")).AsInteger(), c.Sum) << c.What;
    }
    // The arguments are those of the last show, the mode 7 case.
    EXPECT_EQ(params.Args.at(0).AsInteger(), 7);
    EXPECT_FALSE(params.Args.at(1).AsBoolean()); // not a sub-form
    EXPECT_EQ(params.Args.at(2).AsDateTime().DayNumber(), rateDate.DayNumber());

    // a card that must be recalculated: saved after asking, its benefit sum refreshed from the server
    StandInCard card;
    card.NeedRecalc = true;
    params.ModalResult = 1;
    const int shown = params.Shown;
    Answers = {2}; // "Отмена"
    // Refusing to save gives 0, which is neither of the modal results used above. The card is not
    // saved and the window does not open.
    EXPECT_EQ(ShowCreditPayParamsFrm(contract.get(), 2, &card, rateDate), 0);
    // An assertion and not an expectation, because the next check indexes into the list.
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(
        Questions[0], QStringLiteral("Для продолжения необходимо сохранить произведенные изменения!\rСохранить изменения?"));
    EXPECT_EQ(card.Saves, 0);
    EXPECT_EQ(params.Shown, shown);
    Answers = {1};
    // With consent the card is saved first, and only then is the window's own result returned.
    EXPECT_EQ(ShowCreditPayParamsFrm(contract.get(), 2, &card, rateDate), 1);
    EXPECT_EQ(card.Saves, 1);
    EXPECT_EQ(params.Card, &card);
    EXPECT_FALSE(contract->FieldByName(QStringLiteral("TekArLgotSum")).IsNull());
}

TEST_F(LeaseWindowsTest, TheInstalmentRunAnswersItsStartFlag)
{
    TStandIn::TSeen& run = StandIn(QStringLiteral("TAutoNachCreditPlatFrm"));
    auto rows = MakeRows({"ID:i"});
    // The result comes from the window's StartFlag value, and a missing value counts as false.
    EXPECT_FALSE(ShowAutoNachCreditPlatFrm(1, rows.get(), TDateTime::EncodeDate(2024, 1, 1))) << "no flag set";
    run.Values[QStringLiteral("StartFlag")] = Variant(true);
    EXPECT_TRUE(ShowAutoNachCreditPlatFrm(1, rows.get(), TDateTime::EncodeDate(2024, 1, 1)));
    EXPECT_EQ(run.Args.at(0).AsInteger(), 1);
    // StartFlag is still true here, so a failed Init outweighs it.
    run.InitAnswer = false;
    EXPECT_FALSE(ShowAutoNachCreditPlatFrm(1, rows.get(), TDateTime::EncodeDate(2024, 1, 1)));
}

TEST_F(LeaseWindowsTest, SubObjectsByTheRegisterKindAndPartsOfPremises)
{
    TStandIn::TSeen& tree = StandIn(QStringLiteral("TTreeFrm"));
    TStandIn::TSeen& contracts = StandIn(QStringLiteral("TArSpisFrm"));
    TStandIn::TSeen& parts = StandIn(QStringLiteral("T_ApArPartsFrm"));
    auto out = MakeRows({"ID:i"});
    out->SetName(QStringLiteral("out"));
    bool onServer = false;
    // The working copy's provider exists only while the window is open, so it has to be looked for
    // from inside the show. Setting Choose plays the user's pick.
    tree.DuringShow = [&] {
        for (const QString& p : ProviderNames())
            onServer = onServer || p.startsWith(QLatin1String("_TreeCDS_"));
        SprChoice().Choose = true;
    };
    TReestrMenuItem item;
    item.SpQueryName_ID = 2;
    SprChoice().Choose = true;
    EXPECT_TRUE(ShowSubObjTree(out.get(), &item, 5, 7, true));
    EXPECT_TRUE(onServer) << "a working copy of the object tree on a provider of its own";
    ASSERT_EQ(tree.DataSets.size(), 2u);
    EXPECT_EQ(tree.DataSets[0], QStringLiteral("out"));
    EXPECT_TRUE(tree.DataSets[1].startsWith(QLatin1String("_TreeCDS_"))) << tree.DataSets[1].toStdString();
    // The last two numbers of the call arrive in reverse order: 5 and 7 go in, 7 and 5 come out.
    EXPECT_EQ(tree.Args, (VariantArray {Variant(true), Variant(int32_t(7)), Variant(int32_t(5))}));
    for (const QString& p : ProviderNames())
        EXPECT_FALSE(p.startsWith(QLatin1String("_TreeCDS_"))) << "freed with the window: " << p.toStdString();
    // Without the hook nothing sets Choose. The true left by the previous call must not count as a
    // new choice.
    tree.DuringShow = nullptr;
    EXPECT_FALSE(ShowSubObjTree(out.get(), &item, 5, 7, true)) << "the choice is cleared first";

    item.SpQueryName_ID = 5; // a contract register: its contract list, choosing into the same dataset
    item.SpTableName_ID = 4;
    contracts.DuringShow = [] { SprChoice().Choose = true; };
    EXPECT_TRUE(ShowSubObjTree(out.get(), &item, 5, 7, true));
    EXPECT_EQ(contracts.DataSets.at(0), QStringLiteral("out"));
    // The contract list takes the same two numbers in call order, as its third and fourth
    // arguments.
    EXPECT_EQ(contracts.Args.at(2).AsInteger(), 5);
    EXPECT_EQ(contracts.Args.at(3).AsInteger(), 7);

    item.SpQueryName_ID = 10; // a journal has no sub-objects
    // Choose is true beforehand, and the answer must still be false.
    SprChoice().Choose = true;
    EXPECT_FALSE(ShowSubObjTree(out.get(), &item, 5, 7, true));
    // The tree was shown twice and the contract list once, so the journal opened neither.
    EXPECT_EQ(tree.Shown + contracts.Shown, 3);

    parts.DuringShow = [] { SprChoice().Choose = true; };
    EXPECT_TRUE(ShowApArParts(out.get(), 3, true));
    EXPECT_EQ(parts.Args, (VariantArray {Variant(int32_t(3)), Variant(true)}));
    parts.DuringShow = nullptr;
    // Nothing is picked this time, so the choice left over from the previous call has to be
    // cleared here too.
    EXPECT_FALSE(ShowApArParts(out.get(), 3, false));
}
