// The automation object over its local socket: the setting that opens it, the socket only the user
// may use, the four methods in the server's frames, and the document condition with bound values.
#include "client/startup/AppKernel.h"
#include "UiTestApp.h"
#include "rpc/RpcFrame.h"
#include "rpc/RpcMessage.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client;

namespace {

// Puts a TAppKernel on a socket inside a temporary directory and talks to it through a real
// QLocalSocket, so requests and answers pass through the frame encoding. The hooks stand where
// windows would open: they record what the kernel asks for, and the tests compare those records
// after each call. gtest builds a new fixture object per test, so the lists start empty.
class AppKernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureWidgetApp();
        Kernel.Hooks.MainWindowActive = [this] { return Active; };
        Kernel.Hooks.Info = [this](const QString& t, const QString& title) { Infos << title + QLatin1Char('|') + t; };
        Kernel.Hooks.Error = [this](const QString& t) { Errors << t; };
        Kernel.Hooks.StartMassOperAddDoc = [this](const TAppKernelMassOper& o) { Opers.push_back(o); };
        Kernel.Hooks.ShowObjectList = [this](const QString& c, const QString& cond, const TAppKernelParams& p) {
            Lists << c + QLatin1Char('|') + cond;
            ListParams = p;
        };
        // Document 7 belongs to object 42; for any other document the answer 0 means that no
        // object is known.
        Kernel.Hooks.DocObjectID = [](int doc) { return doc == 7 ? 42 : 0; };
        Kernel.Hooks.ShowObjectCard = [this](int id) { Cards << id; };
        ASSERT_TRUE(Kernel.Listen(Dir.filePath(QStringLiteral("appkernel"))));
        Client.connectToServer(Kernel.ListeningPath());
        ASSERT_TRUE(Client.waitForConnected(2000));
    }
    // Sends one request frame and collects bytes until a whole answer frame is there or five
    // seconds have passed. The wait pumps the event loop instead of blocking, because socket work
    // and hooks that belong to this thread run only from there. After a timeout the payload is
    // still empty and is decoded as it stands.
    rpc::TRpcAnswer Call(const QString& AMember, VariantArray AArgs)
    {
        rpc::TRpcRequest r;
        r.Member = AMember;
        r.Args = std::move(AArgs);
        Client.write(rpc::EncodeFrame(rpc::EncodeRequest(r)));
        Client.flush();
        rpc::TFrameAssembler frames;
        QByteArray payload;
        QElapsedTimer t;
        t.start();
        while (!frames.Next(payload) && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            frames.Append(Client.readAll());
        }
        return rpc::DecodeAnswer(payload);
    }
    // Members are destroyed in reverse order: the client socket goes before the kernel, and the
    // directory that holds the socket file goes last.
    QTemporaryDir Dir;
    TAppKernel Kernel;
    QLocalSocket Client;
    // What the MainWindowActive hook answers; false plays an open dialog.
    bool Active = true;
    QStringList Infos, Errors, Lists;
    TAppKernelParams ListParams;
    std::vector<TAppKernelMassOper> Opers;
    QList<int> Cards;
};

TEST_F(AppKernelTest, TheSettingOpensItAndOnlyTheUserReachesTheSocket)
{
    QTemporaryDir app;
    EXPECT_FALSE(TAppKernel::Enabled(app.path()));
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the value is on disk before Enabled looks again.
    QSettings(app.filePath(QStringLiteral("OLVLogin.ini")), QSettings::IniFormat).setValue(QStringLiteral("COM/Active"), "true");
    EXPECT_TRUE(TAppKernel::Enabled(app.path()));
    // Masks out the group and other bits and expects none of them; the owner's own bits are not
    // checked.
    const QFile::Permissions p = QFileInfo(Kernel.ListeningPath()).permissions();
    EXPECT_EQ(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    // a second workplace of the user does not take the socket over
    TAppKernel second;
    EXPECT_FALSE(second.Listen(Kernel.ListeningPath()));
    EXPECT_FALSE(Call(QStringLiteral("NoSuchMember"), {}).Ok);
}

TEST_F(AppKernelTest, TheObjectsOfADocumentAreFilteredWithBoundValues)
{
    // An empty Variant holds the place of an argument the caller leaves out, since the arguments
    // are told apart by position alone.
    const Variant none;
    // FormCaption, NDoc, DDoc, EndDat, OutNDoc, Name, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Prim,
    // EDOInt_ID, EDOGUID_ID, EDOStr_ID
    ASSERT_TRUE(Call(QStringLiteral("ShowObjectWithDoc"),
        {Variant(QStringLiteral("  Документы  ")), Variant(QStringLiteral("N'1; drop table Docs")),
            Variant(QStringLiteral("2024-03-01")), Variant(QStringLiteral("1899-12-30")), none, none, none,
            Variant(QStringLiteral("12")), none, none, none, none, Variant(QStringLiteral("{A1}")),
            Variant(QStringLiteral("не используется"))})
                    .Ok);
    ASSERT_EQ(Lists.size(), 1);
    // The caption comes back trimmed and four of the given values become conditions. EndDat was
    // given as 1899-12-30 and yields none, so that date counts as not given; EDOStr_ID is left out
    // too, and EDOGUID_ID is compared with the column QADE_ID.
    EXPECT_EQ(Lists[0],
        "Документы|m.ID in (select d.Key_ID from Docs d where d.NDoc = :NDoc and d.DDoc = :DDoc and d.SpDocType_ID = "
        ":SpDocType_ID and d.QADE_ID = :EDOGUID_ID)");
    // The parameters come in the order of their conditions. ASSERT stops the test here, because
    // the lines below index into the list.
    ASSERT_EQ(ListParams.size(), 4u);
    EXPECT_EQ(ListParams[0].second.AsString(), "N'1; drop table Docs"); // a value, never text of the statement
    EXPECT_EQ(ListParams[1].second.AsDateTime(), TDateTime::EncodeDate(2024, 3, 1));
    EXPECT_EQ(ListParams[2].second.AsInteger(), 12);

    // only the caption; a type that is no integer; a dialog open
    Call(QStringLiteral("ShowObjectWithDoc"), {Variant(QStringLiteral("Только заголовок"))});
    // The eighth position is SpDocType_ID, so "abc" is refused as no integer and goes to Errors,
    // not to Infos.
    Call(QStringLiteral("ShowObjectWithDoc"), {none, none, none, none, none, none, none, Variant(QStringLiteral("abc"))});
    Active = false;
    // A number is given this time, so the missing-parameters message cannot be the reason for the
    // refusal.
    Call(QStringLiteral("ShowObjectWithDoc"), {none, Variant(QStringLiteral("1"))});
    EXPECT_EQ(Infos,
        (QStringList {"Внимание!|Не указаны параметры документа!",
            "Внимание!|Для отображения списка объектов необходимо закрыть все диалоговые окна АС ОЛВ!"}));
    EXPECT_EQ(Errors, QStringList {"Значение параметра SpDocType_ID должно быть целым числом"});
    // Still the one list from the first call: none of the three refused calls opened another.
    EXPECT_EQ(Lists.size(), 1);
}

TEST_F(AppKernelTest, TheMassOperationTakesTheGivenValuesAndTheCardsOpenByDocument)
{
    const Variant none;
    Call(QStringLiteral("MassOperAddDocToObject"),
        {none, none, Variant(QStringLiteral("15")), none, none, none, none, none, none, none, none, none, none,
            Variant(QString()), none});
    // Position 0 carries the show-card flag, 1 the parameters that may not be edited, 2 NDoc and
    // 13 EDOGUID_ID. This call ends after fourteen arguments, the one above after fifteen, and
    // both are accepted.
    Call(QStringLiteral("MassOperAddDocToObject"),
        {Variant(int32_t(0)), Variant(QStringLiteral("NDoc")), Variant(QStringLiteral("15")), none, none, none, none, none, none,
            none, none, none, none, Variant(QStringLiteral("{B2}"))});
    ASSERT_EQ(Opers.size(), 2u);
    EXPECT_TRUE(Opers[0].ShowParamsCard); // omitted: the card is shown
    EXPECT_EQ(Opers[0].Caption, "(связь с внешним приложением)");
    ASSERT_EQ(Opers[0].Params.size(), 1u); // an empty EDOGUID_ID is not passed
    EXPECT_EQ(Opers[0].Params[0].first, "NDoc");
    EXPECT_FALSE(Opers[1].ShowParamsCard);
    EXPECT_EQ(Opers[1].CannotEditParamList, "NDoc");
    ASSERT_EQ(Opers[1].Params.size(), 2u);
    EXPECT_EQ(Opers[1].Params[1].first, "EDOGUID_ID");

    Call(QStringLiteral("ShowCardForDocID"), {Variant(int32_t(7))});
    // DocObjectID answers 0 for document 8, so an error naming the code appears and Cards keeps
    // only 42.
    Call(QStringLiteral("ShowCardForDocID"), {Variant(int32_t(8))});
    EXPECT_EQ(Cards, QList<int> {42});
    EXPECT_EQ(Errors, QStringList {"Карточка объекта для документа с кодом \"8\" не определена!"});
}

} // namespace
