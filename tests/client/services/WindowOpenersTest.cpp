#include "client/services/WindowOpeners.h"
#include "ServicesFixture.h"
#include "client/services/WorkingCopies.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// A window that records what its opener gave it.
struct TStandIn : IServiceWindow {
    struct TSeen {
        int Made = 0, Shown = 0;
        VariantArray Args;
        std::vector<QString> DataSets; // names, empty for none
        QString Provider; // of the first dataset
        bool InitAnswer = true;
    };
    std::function<void()> OnInit;
    explicit TStandIn(TSeen& ASeen)
        : Seen(ASeen)
    {
        ++Seen.Made;
    }
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
    {
        Seen.Args = AArgs;
        Seen.DataSets.clear();
        for (db::TDataSet* ds : ADataSets)
            Seen.DataSets.push_back(ds ? ds->Name() : QString());
        if (!ADataSets.empty() && ADataSets[0])
            if (auto* c = dynamic_cast<db::TClientDataSet*>(ADataSets[0]))
                Seen.Provider = c->ProviderName();
        if (OnInit)
            OnInit();
        return Seen.InitAnswer;
    }
    int ShowModal() override { return ++Seen.Shown; }
    TSeen& Seen;
};

} // namespace

class WindowOpenersTest : public ServicesFixture {
protected:
    void TearDown() override
    {
        UnregisterServiceWindows();
        ServicesFixture::TearDown();
    }
    TStandIn::TSeen& StandIn(const QString& AClass)
    {
        auto& seen = FSeen[AClass];
        RegisterServiceWindow(AClass, [&seen] { return std::make_unique<TStandIn>(seen); });
        return seen;
    }
    std::map<QString, TStandIn::TSeen> FSeen;
};

TEST_F(WindowOpenersTest, UsersJournalOnAWorkingCopyFreedAfterwards)
{
    TStandIn::TSeen& users = FSeen[QStringLiteral("TUsersFrm")];
    bool onServer = false;
    RegisterServiceWindow(QStringLiteral("TUsersFrm"), [&] {
        auto w = std::make_unique<TStandIn>(users);
        w->OnInit = [&] { onServer = ProviderNames().contains(users.Provider); };
        return w;
    });
    ASSERT_TRUE(ShowUsersJournal(true, false, 1, nullptr, QStringLiteral("Иванов")));
    EXPECT_TRUE(onServer); // the window works on a provider of its own
    EXPECT_EQ(users.Shown, 1);
    ASSERT_EQ(users.DataSets.size(), 3u);
    EXPECT_TRUE(users.DataSets[0].startsWith(QLatin1String("_rUsersCDS_")));
    EXPECT_TRUE(users.DataSets[2].isEmpty()); // no groups asked for
    EXPECT_EQ(users.Args.at(2).AsString(), QStringLiteral("Иванов"));
    for (const QString& p : ProviderNames())
        EXPECT_FALSE(p.startsWith(QLatin1String("_rUsersCDS_"))) << p.toStdString();
}

TEST_F(WindowOpenersTest, InitRefusalAndMissingClasses)
{
    TStandIn::TSeen& forecast = StandIn(QStringLiteral("TIncomeForecastingSpisFrm"));
    forecast.InitAnswer = false;
    EXPECT_FALSE(ShowIncomeForecastingSpis(2024));
    EXPECT_EQ(forecast.Made, 1);
    EXPECT_EQ(forecast.Shown, 0);
    EXPECT_EQ(forecast.Args.at(0).AsInteger(), 2024);
    try {
        ShowBuhFutureSumFrm();
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Окно \"TBuhFutureSumFrm\" не зарегистрировано"));
    }
}

TEST_F(WindowOpenersTest, AdministrationJobsAskFirst)
{
    Answers = {2};
    EXPECT_FALSE(RebuildRightsTree());
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Внимание!\r\nПроцесс переформирования \"дерева\"прав")));
    Answers = {2};
    CutServer(); // declined: nothing is sent
    EXPECT_FALSE(RunIndexingQuickFilter());
}
