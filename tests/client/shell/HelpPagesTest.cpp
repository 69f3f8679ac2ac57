// The change-log notice and the tips of the day over a help file's pages (a stand-in for the file).
#include "client/shell/HelpPages.h"
#include "client/startup/GlobalInfo.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "UiTestApp.h"
#include <map>

using namespace ormel::client;

namespace {

// Runs the help-page functions, the change-log notice and the tips shown at start over pages held
// in a map. The fixture replaces each window the code would open by a lambda that records its text
// and gives a scripted answer. A test fills the pages, sets the answers, calls the function and
// then reads the recorded lists and the settings left in GlobalInfo. GlobalInfo and HelpUI are
// shared by the whole process, so SetUp copies both before changing them and TearDown puts them
// back.
class PagesArchive : public IHelpArchive {
public:
    std::map<QString, QString> Pages;
    std::vector<THelpEntry> Entries() override
    {
        // Number 0 is taken by the "images/" entry, so pages count from 1 in the map's order. That
        // is text order: changelog_v2_10.htm comes before changelog_v2_9.htm.
        std::vector<THelpEntry> r {{QStringLiteral("images/"), true, 0}};
        int n = 1;
        for (const auto& [path, text] : Pages)
            r.push_back({path, false, n++});
        return r;
    }
    QString Read(int ANum) override
    {
        // Counts the same way as Entries, so a number stays good while Pages is unchanged. A
        // number no page has, 0 included, gives an empty text.
        int n = 1;
        for (const auto& [path, text] : Pages)
            if (n++ == ANum)
                return text;
        return {};
    }
};

// Two tips between the ZOOM marks: the first with entities and a link, the second with bold text
// and no link. The word before the first mark must not get into a tip.
const char* const kAdvicePage = "<html><body>before<!--ZOOMRESTART-->"
                                "<div id=\"TOGGLE1\"><table><tr><td class=\"t\">Клавиша F5 &laquo;обновляет&raquo; список."
                                " <a href=\"refresh.htm\">см.</a></td></tr></table></div>"
                                "<div id=\"TOGGLE2\"><table><tr><td>Двойной щелчок открывает <b>карточку</b>.</td></tr></table>"
                                "</div><!--ZOOMSTOP--></body></html>";

class HelpPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ormel::test::EnsureWidgetApp();
        // Copied before the first change below, or TearDown would restore the test's own values.
        FSaved = GlobalInfo();
        GlobalInfo().Files.OrmelIni.clear(); // nothing written to a file
        GlobalInfo().ClientConfig.ExInfo.CurrentChangeLog.clear();
        GlobalInfo().ClientConfig.ShowAdvice = true;
        FSavedUI = HelpUI();
        // The lambdas hold this fixture's address, so they must not stay in HelpUI after the test.
        HelpUI().NewVersionDialog = [this](const QString& ATitle, const QString& AText) {
            Titles << ATitle;
            Texts << AText;
            return Answer;
        };
        HelpUI().ShowTopic = [this](const QString& ATopic) { Topics << ATopic; };
        HelpUI().ShowTip = [this](const TAdviceRecord& ATip, bool& AShow) {
            Tips << ATip.Content;
            // TipsLeft is the number of tips to look at: with 5 the window asks for another four
            // times and closes on the fifth, with 1 it closes at once. The tick box is answered on
            // closing.
            if (--TipsLeft > 0)
                return true;
            AShow = KeepShowing;
            return false;
        };
        HelpUI().Warning = [this](const QString& AText) { Warnings << AText; };
    }
    void TearDown() override
    {
        GlobalInfo() = FSaved;
        HelpUI() = FSavedUI;
    }
    TGlobalInfo FSaved;
    THelpUI FSavedUI;
    QStringList Titles, Texts, Topics, Tips, Warnings;
    // 2 puts the notice off to the next start and 1 opens the page; the default is neither.
    int Answer = 3;
    int TipsLeft = 1;
    bool KeepShowing = true;
};

TEST_F(HelpPagesTest, TheTextsOfThePages)
{
    // An escaped break becomes a carriage return and an escaped tab five spaces, while the lone
    // &gt; and &lt; stay plain signs.
    EXPECT_EQ(DecodeHelpText(QStringLiteral("a&lt;br&gt;b&nbsp;c&lt;tab&gt;d&quot;&gt;&lt;&#183;&laquo;x&raquo;&rsquo;")),
        QStringLiteral("a\rb c     d\"><\r \u0007 «x»'"));
    // A link goes together with its text, which leaves the two spaces around it; bold text loses
    // just its tags.
    EXPECT_EQ(StripHtml(QStringLiteral("<p>Текст <a href=\"t.htm\">ссылка</a> и <b>жирный</b></p>")),
        QStringLiteral("Текст  и жирный"));
    // The first link wins and keeps its part after the #.
    EXPECT_EQ(GetFirstLinkTarget(QStringLiteral("x <a href=\"one.htm#a\">1</a> <a href=\"two.htm\">2</a>")),
        QStringLiteral("one.htm#a"));
    EXPECT_EQ(GetFirstLinkTarget(QStringLiteral("no link")), QString());

    const std::vector<TAdviceRecord> tips = LoadAdvices(QString::fromUtf8(kAdvicePage));
    ASSERT_EQ(tips.size(), 2u);
    // The link's "см." and the space before it are gone from the text; the target is kept apart in
    // MoreLink.
    EXPECT_EQ(tips[0].Content, QStringLiteral("Клавиша F5 «обновляет» список."));
    EXPECT_EQ(tips[0].MoreLink, QStringLiteral("refresh.htm"));
    EXPECT_EQ(tips[1].Content, QStringLiteral("Двойной щелчок открывает карточку."));
    EXPECT_TRUE(tips[1].MoreLink.isEmpty());
    // Both marks are needed: a page with neither gives no tips, and nor does one that lacks the
    // closing mark.
    EXPECT_TRUE(LoadAdvices(QStringLiteral("<div id=\"TOGGLE1\"><td>без меток</td>")).empty());
    EXPECT_TRUE(LoadAdvices(QStringLiteral("<!--ZOOMRESTART--><div id=\"TOGGLE1\"><td>нет конца</td>")).empty());

    TAdviceFrm frm;
    frm.SetAdvice(tips[1]);
    // isHidden is asked because the form itself is never shown, and isVisible would be false
    // either way. The tip with no link goes first, so the second call proves that the label comes
    // back on the same form.
    EXPECT_TRUE(frm.lbMoreLink->isHidden());
    frm.SetAdvice(tips[0]);
    EXPECT_FALSE(frm.lbMoreLink->isHidden());
}

TEST_F(HelpPagesTest, TheNewestChangeLogIsAnnouncedOnce)
{
    PagesArchive help;
    help.Pages[QStringLiteral("changelog_v2_9.htm")] = QStringLiteral("<meta name=\"description\" content=\"старое\">");
    help.Pages[QStringLiteral("changelog_v2_10.htm")]
        = QStringLiteral("<head><meta name=\"description\" content=\"Новые отчеты&lt;br&gt;карта\"></head>");
    // The parts of the version compare as numbers: 10 is newer than 9, though as text it sorts
    // before it.
    EXPECT_EQ(NewestChangeLog(help.Entries()).Path, QStringLiteral("changelog_v2_10.htm"));
    EXPECT_EQ(ChangeLogVersion(QStringLiteral("changelog_v2_10.htm")), QStringLiteral("2.10"));

    // "В следующий раз": the same notice at the next start
    Answer = 2;
    EXPECT_TRUE(ShowNewVersionNotice(help));
    ASSERT_EQ(Titles, QStringList {QStringLiteral("Программа обновлена до версии 2.10")});
    // The page's description is decoded on its way into the notice, so its escaped break shows up
    // as a line end between the two changes.
    EXPECT_EQ(Texts[0],
        QStringLiteral("Была установлена новая версия программы (2.10). В этой версии были исправлены обнаруженные ошибки, "
                       "добавлены новые возможности и повышена стабильность работы.\r\rТакже в этой версии были сделаны "
                       "следующие изменения: \rНовые отчеты\rкарта\r\rНажмите кнопку \"Подробнее...\", чтобы ознакомиться с "
                       "полным списком изменений. "));
    // Nothing was remembered after answer 2, which is why the next call announces the same version
    // again.
    EXPECT_TRUE(GlobalInfo().ClientConfig.ExInfo.CurrentChangeLog.isEmpty());
    // "Подробнее...": the page, and remembered
    Answer = 1;
    EXPECT_TRUE(ShowNewVersionNotice(help));
    EXPECT_EQ(Topics, QStringList {QStringLiteral("::/changelog_v2_10.htm")});
    EXPECT_EQ(GlobalInfo().ClientConfig.ExInfo.CurrentChangeLog, QStringLiteral("changelog_v2_10.htm"));
    // The remembered name is now the newest page, so no window opens and Titles stays at the two
    // earlier notices.
    EXPECT_FALSE(ShowNewVersionNotice(help));
    EXPECT_EQ(Titles.size(), 2);

    // a description of "-" adds no list of changes
    EXPECT_FALSE(NewVersionNoticeText(QStringLiteral("3.1"), QStringLiteral("-")).contains(QStringLiteral("Также")));
}

TEST_F(HelpPagesTest, TipsOfTheDayRepeatOnceAllWereShown)
{
    PagesArchive help;
    // The remembered name equals the archive's one change log, so there is no new version to
    // announce.
    GlobalInfo().ClientConfig.ExInfo.CurrentChangeLog = QStringLiteral("changelog_v1_0.htm");
    help.Pages[QStringLiteral("changelog_v1_0.htm")] = QStringLiteral("-");
    // no advice pages: no window
    ShowAdviceOnStartup(help);
    EXPECT_TRUE(Tips.isEmpty());

    help.Pages[QStringLiteral("advice_1.htm")] = QString::fromUtf8(kAdvicePage);
    TipsLeft = 5;
    ShowAdviceOnStartup(help);
    ASSERT_EQ(Tips.size(), 5);
    // the first two are the two tips in some order, then they repeat
    EXPECT_NE(Tips[0], Tips[1]);
    // Five views of two tips make two full rounds and a half. Each round must hold both tips;
    // nothing is said of the second and third views, where one round meets the next.
    EXPECT_NE(Tips[2], Tips[3]);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_TRUE(GlobalInfo().ClientConfig.ShowAdvice);

    // unticked at the end: switched off, and the user is told where to switch it on
    Tips.clear();
    TipsLeft = 1;
    KeepShowing = false;
    ShowAdviceOnStartup(help);
    EXPECT_EQ(Tips.size(), 1);
    EXPECT_FALSE(GlobalInfo().ClientConfig.ShowAdvice);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Показ \"Советов дня\" при запуске программы отключен.")));
    Tips.clear();
    // ShowAdvice is off by now; any tip shown would be recorded by the lambda and fail the check
    // below.
    ShowAdviceOnStartup(help);
    EXPECT_TRUE(Tips.isEmpty());
}

} // namespace
