// The document-management link: the card's web address, the start-and-open sequence against a
// recording stand-in for the desktop program, and the second system's document parameters.
#include "client/integrations/DeloLink.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/SystemConsts.h"

#include <gtest/gtest.h>

using namespace ormel::client::integrations;

namespace {

// Writes each action to the log as one line, so a test can compare the whole sequence and its
// order. Key look-ups are answered but not logged.
class TRecordingDelo : public IDeloEnvironment {
public:
    // AStartsAfter = 0 means the program is already running; a larger number is how many looks
    // after the start still fail. AStaleId says whether an ISN_OBJ key is left over from before.
    explicit TRecordingDelo(QStringList* ALog, int AStartsAfter, bool AStaleId)
        : FLog(ALog)
        , FStartsAfter(AStartsAfter)
        , FStale(AStaleId)
    {
    }
    bool KeyExists(const QString& AKey) override
    {
        // ISN_OBJ is only asked about as a leftover; any other key is taken as the sign that the
        // program is up.
        if (AKey == QLatin1String("ISN_OBJ"))
            return FStale;
        // the program raises its key a number of looks after it was started
        return FStartsAfter == 0 || (FStarted && ++FLooks > FStartsAfter);
    }
    // Looks made before this are not counted, because the && in KeyExists stops at FStarted. With
    // AStartsAfter = 2, looks one and two after the start fail and the third succeeds.
    void OpenDELO() override
    {
        FStarted = true;
        *FLog << QStringLiteral("OpenDELO");
    }
    void DropKey(const QString& AKey) override { *FLog << QStringLiteral("DropKey ") + AKey; }
    void PushValue(const QString& AKey, const QString& AValue) override
    {
        *FLog << QStringLiteral("PushValue %1 %2").arg(AKey, AValue);
    }
    void Revoke(const QString& AName) override { *FLog << QStringLiteral("Revoke ") + AName; }
    void Add(const QString& AName, quintptr) override { *FLog << QStringLiteral("Add ") + AName; }
    void Notify(const QString& AName, int A1, int A2, int A3) override
    {
        *FLog << QStringLiteral("Notify %1 %2 %3 %4").arg(AName).arg(A1).arg(A2).arg(A3);
    }

private:
    // Not owned: the list belongs to the fixture, so the log can still be read when the
    // environment is gone.
    QStringList* FLog;
    int FStartsAfter;
    bool FStale;
    bool FStarted = false;
    int FLooks = 0;
};

class DeloLinkTest : public ::testing::Test {
protected:
    // The seams are global, so the whole set is saved here and put back in TearDown. Waiting is
    // replaced by a counter, so a timeout costs no real time and the number of waits can be
    // checked.
    void SetUp() override
    {
        FSaved = DeloSeams();
        DeloSeams().WaitASecond = [this] { ++Waits; };
    }
    void TearDown() override { DeloSeams() = FSaved; }
    // Each request for an environment builds a new one, so its look counter starts at zero while
    // all of them write to the same log.
    void UseDelo(int AStartsAfter, bool AStale)
    {
        DeloSeams().CreateEnvironment
            = [this, AStartsAfter, AStale] { return std::make_unique<TRecordingDelo>(&Log, AStartsAfter, AStale); };
    }
    QStringList Log;
    int Waits = 0;

private:
    TDeloSeams FSaved;
};

} // namespace

TEST_F(DeloLinkTest, TheWebPageAddressHasOneSlashBeforeThePage)
{
    EXPECT_EQ(DeloRcPageUrl(QStringLiteral("http://x"), 7), QStringLiteral("http://x/Pages/Rc/DocRcView.aspx?rc_id=7"));
    EXPECT_EQ(DeloRcPageUrl(QStringLiteral("http://x/"), 7), QStringLiteral("http://x/Pages/Rc/DocRcView.aspx?rc_id=7"));
}

// With the web address set the card opens as its page in the default browser, the address as written.
TEST_F(DeloLinkTest, WithTheWebAddressTheCardOpensAsItsPage)
{
    // These two settings are not part of the seams and the fixture does not restore them, so the
    // test saves them and puts them back itself.
    auto& consts = ormel::client::services::SystemConsts();
    const QString savedUrl = consts.DeloWebURL;
    auto& open = ormel::client::services::CheckSettings().OpenWithDefaultApp;
    const auto savedOpen = open;
    QStringList opened;
    open = [&opened](const QString& AURL) { opened << AURL; };
    consts.DeloWebURL = QStringLiteral("http://x");
    // OpenDeloRC returns a function, and the second pair of brackets runs it. The address is set
    // before that.
    OpenDeloRC(7)();
    consts.DeloWebURL = QStringLiteral("http://Delo.local/Site/");
    OpenDeloRC(12)();
    consts.DeloWebURL = savedUrl;
    open = savedOpen;
    // The capitals in the address survive, and its closing slash is not doubled.
    EXPECT_EQ(opened,
        QStringList({QStringLiteral("http://x/Pages/Rc/DocRcView.aspx?rc_id=7"),
            QStringLiteral("http://Delo.local/Site/Pages/Rc/DocRcView.aspx?rc_id=12")}));
    EXPECT_TRUE(Log.isEmpty()) << "the desktop program is not asked";
}

TEST_F(DeloLinkTest, TheDesktopProgramIsStartedOnlyWhenNotRunningAndTheCardPushed)
{
    // The program is already up and no old key is left, so neither OpenDELO nor DropKey appears
    // and nothing waits. The notification name is revoked before it is added and again at the end.
    UseDelo(0, false);
    EXPECT_EQ(RunDeloOpenSequence(42, 60), QString());
    EXPECT_EQ(Log,
        (QStringList {"Revoke w_outnotify", "Add w_outnotify", "PushValue ISN_OBJ 42", "Notify w_opendelo 0 148 -1",
            "Revoke w_outnotify"}));
    EXPECT_EQ(Waits, 0);

    Log.clear();
    // Now the program has to be started and needs two waits. The old ISN_OBJ is dropped before the
    // new number is pushed.
    UseDelo(2, true);
    EXPECT_EQ(RunDeloOpenSequence(43, 60), QString());
    EXPECT_EQ(Log,
        (QStringList {"Revoke w_outnotify", "Add w_outnotify", "OpenDELO", "DropKey ISN_OBJ", "PushValue ISN_OBJ 43",
            "Notify w_opendelo 0 148 -1", "Revoke w_outnotify"}));
    EXPECT_EQ(Waits, 2);
}

TEST_F(DeloLinkTest, FailuresNameTheirCause)
{
    // The program would need 1000 looks, but the limit is 3 seconds, so the sequence gives up
    // after three waits. The notification name is still revoked, and the card number is never
    // pushed.
    UseDelo(1000, false);
    EXPECT_EQ(RunDeloOpenSequence(1, 3),
        QStringLiteral(
            "Ошибка при работе с системой \"Дело\"!\r\nПревышено время ожидания запуска подсистемы \"Документы\" (3 сек.).\r\n"));
    EXPECT_EQ(Waits, 3);
    EXPECT_EQ(Log.last(), QStringLiteral("Revoke w_outnotify"));
    EXPECT_FALSE(Log.contains(QStringLiteral("PushValue ISN_OBJ 1")));

    // Failing to create the environment is returned as text too, not thrown; the exception's own
    // message closes it.
    DeloSeams().CreateEnvironment = []() -> std::unique_ptr<IDeloEnvironment> { throw std::runtime_error("нет"); };
    EXPECT_EQ(RunDeloOpenSequence(1, 3),
        QStringLiteral(
            "Ошибка при работе с системой \"Дело\"!\r\nНе удалось подключиться к подсистеме \"Документы\",\r\nвозможно "
            "система \"Дело\" не установлена.\r\nнет"));
}

TEST_F(DeloLinkTest, ADocumentParameterTheObjectCannotGiveKeepsThePreparedValue)
{
    // Answers each name with "v:" and that name, so the checks show which parameter fed which
    // field. Only Ish gives an invalid QVariant, the case of a value the object does not have.
    class TDoc : public IEdoDocument {
    public:
        void ShowKardDoc(int&) override { }
        void GiveParamsDoc() override { }
        QVariant Param(const QString& AName) override
        {
            if (AName == QLatin1String("Ish"))
                return {};
            return QStringLiteral("v:") + AName;
        }
    };
    DeloSeams().CreateEdoDocument = [] { return std::make_unique<TDoc>(); };
    TDocsRec rec;
    // Set before the call: OutNDoc would be filled from Ish and must keep this text when Ish gives
    // nothing.
    rec.OutNDoc = QStringLiteral("prepared");
    rec.QADE_ID = 5;
    ASSERT_TRUE(GetEDODocParams(rec));
    EXPECT_EQ(rec.NDoc.toString(), QStringLiteral("v:VhNom"));
    EXPECT_EQ(rec.OutNDoc.toString(), QStringLiteral("prepared"));
    EXPECT_EQ(rec.SpDocNapr_ID.toString(), QStringLiteral("v:VidDoc"));
    EXPECT_EQ(rec.SpDocType_ID.toString(), QStringLiteral("v:NaprDoc"));
    EXPECT_EQ(rec.DELO_ID.toString(), QStringLiteral("v:RegNo"));
    // A value taken from the document would be a "v:" text and read as 0, so 5 shows the field was
    // left alone.
    EXPECT_EQ(rec.QADE_ID.toInt(), 5);
    EXPECT_FALSE(rec.EndDat.isValid());
}
