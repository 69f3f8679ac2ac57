// The registration-card picker against a stand-in for the document system's search interface: what
// it is asked, the cards listed, the modes that only look, and the choice handed back.
#include "client/integrations/DeloPicker.h"
#include "MainWindowFixture.h"
#include "client/integrations/DeloLink.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using namespace ormel::client::integrations;

namespace {

// One log shared by the fixture, the fake head and the result sets it hands out. Calls keeps the
// calls in order as plain text; Cards is what a search finds and Active what the connection
// answers, both set by a test before it searches.
struct TSearchLog {
    QStringList Calls;
    std::vector<TDeloCard> Cards;
    bool Active = true;
};

class TFakeResultSet : public IDeloResultSet {
public:
    explicit TFakeResultSet(TSearchLog& ALog)
        : FLog(ALog)
    {
    }
    void SetSource(const QString& ACriterion) override { FLog.Calls << QStringLiteral("Source ") + ACriterion; }
    // Logged as Name=Value with no leading word, so Params() can pick the search conditions out by
    // their "Rc." prefix while a setting such as Result=Doc stays out of that list.
    void SetParam(const QString& AName, const QString& AValue) override { FLog.Calls << AName + QLatin1Char('=') + AValue; }
    void Fill() override { FLog.Calls << QStringLiteral("Fill"); }
    int ItemCnt() override { return int(FLog.Cards.size()); }
    // The index is not checked: the caller has to stay within 0 and ItemCnt() - 1.
    TDeloCard Item(int AIndex) override { return FLog.Cards[size_t(AIndex)]; }
    void Clear() override { FLog.Calls << QStringLiteral("Clear"); }

private:
    TSearchLog& FLog;
};

class TFakeHead : public IDeloSearchApi {
public:
    explicit TFakeHead(TSearchLog& ALog)
        : FLog(ALog)
    {
    }
    void OpenWithParams(const QString& AId, const QString&) override { FLog.Calls << QStringLiteral("OpenWithParams ") + AId; }
    void Open() override { FLog.Calls << QStringLiteral("Open"); }
    bool Active() override { return FLog.Active; }
    QString ErrText() override { return {}; }
    QString GetCriterion(const QString& AName) override { return AName; }
    // The caller owns the result set. It holds just a reference to the log, so what it recorded
    // outlives it.
    std::unique_ptr<IDeloResultSet> GetResultSet() override { return std::make_unique<TFakeResultSet>(FLog); }

private:
    TSearchLog& FLog;
};

class DeloPickerTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        FSaved = DeloSearchApiFactory();
        // The factory is reached through a reference, so the assignment replaces it for the whole
        // process. The lambda captures the fixture and must not outlive it, which is why TearDown
        // puts the saved one back.
        DeloSearchApiFactory() = [this] {
            Log.Calls << QStringLiteral("create");
            return std::make_unique<TFakeHead>(Log);
        };
        // Reset after the swap, so that the next search connects through the fake and not over a
        // connection made earlier.
        ResetDeloConnection();
    }
    // The factory is restored and the connection reset while Log still exists, because a fake head
    // refers to it.
    void TearDown() override
    {
        DeloSearchApiFactory() = FSaved;
        ResetDeloConnection();
        MainWindowBaseTest::TearDown();
    }
    QStringList Params() const
    {
        QStringList p;
        for (const QString& c : Log.Calls)
            if (c.startsWith(QLatin1String("Rc.")))
                p << c;
        return p;
    }
    TSearchLog Log;

private:
    std::function<std::unique_ptr<IDeloSearchApi>()> FSaved;
};

} // namespace

TEST_F(DeloPickerTest, TheSearchValuesGoAsTheSystemReadsThem)
{
    TSelectRCDeloFrm picker;
    // nothing to search for: the system is not contacted
    picker.Init(2, 0xFFFFFF, QString(), TDateTime(), QString());
    EXPECT_TRUE(Log.Calls.isEmpty());
    EXPECT_TRUE(picker.CDS.empty());

    // A space in the number becomes the wildcard %, and the substring box adds one at either end:
    // "01 15" gives 01%15 or %01%15%. Dates go as day/month/year. An empty value sends no
    // condition, so the third case yields the date alone.
    const struct {
        const char* Num;
        bool SubStr;
        QDate Date;
        const char* Contents;
        QStringList Expected;
    } cases[] = {
        {"01 15", false, {}, "", {"Rc.RegNum=01%15"}},
        {"01 15", true, {}, "", {"Rc.RegNum=%01%15%"}},
        {"", false, QDate(2019, 3, 5), "", {"Rc.DocDate=05/03/2019"}},
        {"7", false, QDate(2019, 3, 5), "о земле", {"Rc.RegNum=7", "Rc.DocDate=05/03/2019", "Rc.Contents=о земле"}},
    };
    for (const auto& c : cases) {
        // Cleared before each search, so Params() sees the conditions of this case alone, and the
        // check for "create" after the loop reads the log of the last case, which reuses the
        // connection.
        Log.Calls.clear();
        picker.SubStrCB->setChecked(c.SubStr);
        picker.Search(QString::fromUtf8(c.Num), QString::fromUtf8(c.Contents),
            c.Date.isValid() ? TDateTime::FromQDate(c.Date) : TDateTime());
        EXPECT_EQ(Params(), c.Expected) << c.Num;
        EXPECT_TRUE(Log.Calls.contains(QStringLiteral("Source Table")));
        EXPECT_TRUE(Log.Calls.contains(QStringLiteral("Result=Doc")));
    }
    // connected once in the run
    EXPECT_FALSE(Log.Calls.contains(QStringLiteral("create")));
    // nothing found: the count 0, nothing to choose or open
    EXPECT_TRUE(picker.windowTitle().endsWith(QStringLiteral(" (найдено документов: 0)")));
    EXPECT_FALSE(picker.SelectBtn->isEnabled());
    EXPECT_FALSE(picker.OpenRCBtn->isEnabled());
}

TEST_F(DeloPickerTest, ACardIsChosenUnlessTheCallingFormOnlyLooks)
{
    // The second card has no date, to show that its date cell stays empty and not some zero date;
    // its 3 is the text expected in the first column.
    Log.Cards = {{41, QStringLiteral("01-15"), TDateTime::FromQDate(QDate(2019, 3, 5)), QStringLiteral("Договор"), {1}, {}},
        {42, QStringLiteral("01-16"), TDateTime(), QStringLiteral("Письмо"), {3}, {}}};
    // In modes 1 and 7 the double click that chooses a card in mode 2 must leave the selection
    // unset.
    for (int mode : {1, 7}) {
        TSelectRCDeloFrm looking;
        looking.Init(mode, 0xFFFFFF, QStringLiteral("01"), TDateTime(), QString());
        EXPECT_TRUE(looking.SelectBtn->isHidden()) << mode;
        EXPECT_EQ(looking.CloseBtn->text(), QStringLiteral("Закрыть"));
        looking.Grid->cellDoubleClicked(0, 1);
        EXPECT_FALSE(looking.SelectedRC().Selected);
    }

    TSelectRCDeloFrm picker;
    // A number is given, so Init() searches at once; the title already counts both cards.
    picker.Init(2, 0xFFFFFF, QStringLiteral("01"), TDateTime(), QString());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Документы в системе \"ДЕЛО\" (найдено документов: 2)"));
    EXPECT_FALSE(picker.SelectBtn->isHidden());
    EXPECT_TRUE(picker.SelectBtn->isEnabled());
    EXPECT_TRUE(picker.OpenRCBtn->isEnabled());
    EXPECT_EQ(picker.CloseBtn->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(picker.Grid->item(1, 2)->text(), QString());
    EXPECT_EQ(picker.Grid->item(1, 0)->text(), QStringLiteral("3"));
    picker.Grid->setCurrentCell(0, 1);
    picker.Grid->cellDoubleClicked(0, 1);
    const TSelectedRCDelo& chosen = picker.SelectedRC();
    EXPECT_TRUE(chosen.Selected);
    EXPECT_EQ(chosen.ISN, 41);
    EXPECT_EQ(chosen.RegNum, QStringLiteral("01-15"));
    EXPECT_EQ(chosen.DocDate.ToQDate(), QDate(2019, 3, 5));
    EXPECT_EQ(chosen.CorrType_ISN, 0);

    // an inactive connection is warned of and tried again by the next search
    ResetDeloConnection();
    Log.Active = false;
    MessageLog messages;
    TSelectRCDeloFrm again;
    again.Init(2, 0xFFFFFF, QStringLiteral("01"), TDateTime(), QString());
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Не удалось подключиться к системе \"Дело\"!")))
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    Log.Active = true;
    Log.Calls.clear();
    // The log was emptied just before, so a "create" in it can come from this search alone: the
    // connection that answered inactive was not kept.
    again.FindBtnClick();
    EXPECT_TRUE(Log.Calls.contains(QStringLiteral("create")));
    EXPECT_EQ(again.CDS.size(), 2u);
}
