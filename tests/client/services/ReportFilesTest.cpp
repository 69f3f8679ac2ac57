#include "client/services/exports/ReportFiles.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "StandInWindow.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/Constants.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "shared/CrcUnit.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

QByteArray ReadAll(const QString& AName)
{
    QFile f(AName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ReportFilesTest : public LocalServicesFixture {
protected:
    struct TSent {
        QString Crc;
        bool OnlyChanged = false;
    };
    // The server's side: the template's body; a CRC equal to the body's sends nothing.
    void ServeTemplate(const QByteArray& ABody)
    {
        // The body is captured by value, so a second ServeTemplate call simulates a template
        // changed on the server. The answer is -1 with a text for an extension other than .frx, 0
        // when the checksum matches, and 1 with the body in AFile otherwise.
        ReportFilesRun().SendReportFile = [this, ABody](int32_t, const QString& AExt, const QString& ACrc, bool AOnlyChanged,
                                              Variant& AFile, QString& AError) -> int32_t {
            Sent.push_back({ACrc, AOnlyChanged});
            if (AExt != QLatin1String(".frx")) {
                AError = QStringLiteral("Шаблон не найден");
                return -1;
            }
            // FileCrc32 takes a file name, so the body goes through a temporary file. It is closed
            // before the checksum is taken, so that no bytes are still waiting in the buffer.
            QTemporaryDir probe;
            const QString name = probe.filePath(QStringLiteral("t"));
            QFile f(name);
            f.open(QIODevice::WriteOnly);
            f.write(ABody);
            f.close();
            // Both conditions are needed: without the flag the body is sent even if the checksum
            // matches. On 0 AFile stays untouched, so the caller has to use its local file.
            if (AOnlyChanged && ACrc == QString::number(FileCrc32(name)))
                return 0;
            AFile = Variant(ABody);
            return 1;
        };
    }
    std::vector<TSent> Sent;
};

TEST_F(ReportFilesTest, TemplateTravelsOnlyWhenChangedAndEachCallerGetsACopy)
{
    // The folder starts empty, so the first request has no checksum to offer and asks for the body
    // unconditionally.
    QTemporaryDir dir;
    ReportFilesRun().ReportsDir = dir.path();
    ServeTemplate(QByteArray("<report>1</report>"));
    QString first;
    GetReportFile(17, QStringLiteral(".frx"), first);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_TRUE(Sent[0].Crc.isEmpty());
    EXPECT_FALSE(Sent[0].OnlyChanged);
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("17.frx"))), QByteArray("<report>1</report>"));
    // The caller's file is not 17.frx itself, so changing or deleting it leaves the stored
    // template intact for the next call.
    EXPECT_NE(first, dir.filePath(QStringLiteral("17.frx")));
    EXPECT_EQ(ReadAll(first), QByteArray("<report>1</report>"));
    // up to date: the server answers 0 and the copy is made from the local file
    QString second;
    GetReportFile(17, QStringLiteral(".frx"), second);
    ASSERT_EQ(Sent.size(), 2u);
    EXPECT_TRUE(Sent[1].OnlyChanged);
    EXPECT_EQ(Sent[1].Crc, QString::number(FileCrc32(dir.filePath(QStringLiteral("17.frx")))));
    EXPECT_EQ(ReadAll(second), QByteArray("<report>1</report>"));
    // changed on the server: sent again
    ServeTemplate(QByteArray("<report>2</report>"));
    QString third;
    // 17.frx still holds report 1, so its checksum does not match the new body and the hook
    // answers 1 instead of 0.
    GetReportFile(17, QStringLiteral(".frx"), third);
    EXPECT_EQ(ReadAll(third), QByteArray("<report>2</report>"));
    QFile::remove(first);
    QFile::remove(second);
    QFile::remove(third);
}

TEST_F(ReportFilesTest, FailuresCarryTheirStep)
{
    // Folder tells whether ReportsDir exists. The first case asks for .frx, which the hook would
    // serve, so its K0 comes from the folder alone. The second has a folder and fails with K6 on
    // the hook's -1, whose text ends the message.
    struct Case {
        bool Folder;
        const char* Ext;
        const char* Expected;
    } cases[] = {
        {false, ".frx", "Ошибка получения файла печатной формы!\r\nКод ошибки: K0\r\nНе определен временный каталог!"},
        {true, ".xls", "Ошибка получения файла печатной формы!\r\nКод ошибки: K6\r\nШаблон не найден"},
    };
    ServeTemplate(QByteArray("x"));
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ReportFilesRun().ReportsDir = c.Folder ? dir.path() : dir.path() + QStringLiteral("/нет");
        QString name;
        try {
            GetReportFile(3, QString::fromLatin1(c.Ext), name);
            ADD_FAILURE() << c.Expected;
        } catch (const EOrmelError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Expected));
        }
        EXPECT_TRUE(name.isEmpty());
    }
}

TEST_F(ReportFilesTest, LinkedReportsAreFilledOnFirstUseThenOnlyWhenForced)
{
    TOrmelMemDataSet reports;
    reports.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    reports.AddField(QStringLiteral("Name"), TFieldType::ftString, 64);
    reports.Open();
    reports.AppendRecord({Variant(int32_t(4)), Variant(QStringLiteral("Акт"))});
    reports.AppendRecord({Variant(int32_t(9)), Variant(QStringLiteral("Справка"))});
    // Row 4 is made current so that a fill which lost the catalogue's position would show up
    // below.
    reports.First();
    FillLinkedReportsCDS(&reports, false);
    db::TDataSet& linked = Svc().DataSets().DataSet(QStringLiteral("LinkedReportsCDS"));
    EXPECT_EQ(linked.RecordCount(), 2);
    EXPECT_EQ(reports.FieldByName(QStringLiteral("ID")).AsInteger(), 4); // the reports' row kept
    reports.AppendRecord({Variant(int32_t(11)), Variant(QStringLiteral("Расчет"))});
    FillLinkedReportsCDS(&reports, false);
    EXPECT_EQ(linked.RecordCount(), 2);
    // Forcing replaces the rows instead of adding to them: the count is 3, where appending would
    // give 2 + 3 = 5.
    FillLinkedReportsCDS(&reports, true);
    EXPECT_EQ(linked.RecordCount(), 3);
    EXPECT_TRUE(linked.Locate(QStringLiteral("ID"), Variant(int32_t(11))));
    EXPECT_EQ(linked.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Расчет"));
}

class ReportOpenersTest : public ServicesFixture, public StandInWindows { };

TEST_F(ReportOpenersTest, WindowsGetTheirArgumentsAndAnswers)
{
    TStandIn::TSeen& types = StandIn(QStringLiteral("TAdmSpTypeFrm"));
    types.ModalResult = 6;
    EXPECT_TRUE(ShowAdmSpTypeFrm(true, nullptr, QStringLiteral("SpReestr_ID")));
    ASSERT_EQ(types.DataSets.size(), 2u);
    EXPECT_EQ(types.DataSets[0], QStringLiteral("AdmSpTypeCDS"));
    types.ModalResult = 2;
    EXPECT_FALSE(ShowAdmSpTypeFrm(true, nullptr, QStringLiteral("SpReestr_ID")));
    // A window whose Init answers false is not shown and counts as a refusal, so three calls leave
    // Shown at 2.
    types.InitAnswer = false;
    EXPECT_FALSE(ShowAdmSpTypeFrm(true, nullptr, QStringLiteral("SpReestr_ID")));
    EXPECT_EQ(types.Shown, 2);

    TStandIn::TSeen& message = StandIn(QStringLiteral("TMessageDlgWithObjListFrm"));
    message.ModalResult = 6;
    EXPECT_EQ(ShowMessageDlgWithObjList(QStringLiteral("Удалить?"), QStringLiteral("M.ID in (1,2)"), true,
                  QStringLiteral("Адрес"), QStringLiteral("Наименование"), QStringLiteral("Код")),
        6);
    EXPECT_EQ(message.Args.at(1).AsString(), QStringLiteral("M.ID in (1,2)"));
    EXPECT_TRUE(message.Args.at(2).AsBoolean()); // a question
    EXPECT_FALSE(message.Args.at(6).AsBoolean()); // without addresses

    // the query result: by the server unless DirectQuery is "Y"
    TStandIn::TSeen& result = StandIn(QStringLiteral("TQueryResultFrm"), {"ByQueryID"});
    ShowQueryResultBySQL(QStringLiteral("select 1 as ID"), QStringLiteral("ID"), QStringLiteral("Итог"));
    ASSERT_EQ(result.Args.size(), 4u);
    EXPECT_FALSE(result.Args.at(2).AsBoolean());
    {
        // The constant is changed directly in the database, past the client, so the cached
        // constants must be cleared before the next opening can see it.
        PgConn c = Db();
        PgExec(c.get(), "update Const set Val = 'Y' where WorkName = 'DirectQuery'");
    }
    ClearConstCache();
    ShowQueryResultByID(12);
    // Args holds the latest opening alone: four values for the SQL text, now two for the ID. Shown
    // counts both, since the two ways of opening share one record.
    ASSERT_EQ(result.Args.size(), 2u);
    EXPECT_EQ(result.Args.at(0).AsInteger(), 12);
    EXPECT_TRUE(result.Args.at(1).AsBoolean());
    EXPECT_EQ(result.Shown, 2);
}

// The plots of a condition (one: its card, several: their list) open in the program's own windows:
// tests/client/shell/ObjectCardOpenersTest.cpp.

namespace {

// The block card: records what it was given, takes over the lease card and, told so, adds the
// contract as the user's save would.
struct TStandInBlockCard : TStandIn, client::services::ILArendaBlockCard {
    // Static because the service creates the card through the registered factory and the test
    // holds no pointer to it. The values outlast a card, so SaveID is set before each call.
    static inline int CopiedFrom = 0;
    static inline int SaveID = 0; // 0: the user cancels
    using TStandIn::TStandIn;
    db::TDataSet* Contracts = nullptr;
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
    {
        Contracts = ADataSets.empty() ? nullptr : ADataSets[0];
        return TStandIn::Init(AArgs, ADataSets);
    }
    void CopyFromArCard(client::services::ICard& AArCard) override { CopiedFrom = AArCard.Reestr(); }
    int ShowModal() override
    {
        // The row is posted before the modal call returns, so the contract is already in the
        // dataset when the service gets control back.
        if (SaveID && Contracts) {
            Contracts->Append();
            Contracts->FieldByName(QStringLiteral("ID")).SetAsInteger(SaveID);
            Contracts->Post();
        }
        return TStandIn::ShowModal();
    }
};

} // namespace

// A land-lease contract from a property-lease card: the block card of the land-lease register the
// card's register leads to, on an empty working copy.
TEST_F(ReportOpenersTest, ALandLeaseContractMadeFromAPropertyLeaseCard)
{
    {
        PgConn c = Db();
        // Both rows name query 8, which is registered for LArendaCDS just below. The conflict
        // clause keeps the insert repeatable when the IDs already exist.
        PgExec(c.get(),
            "insert into cfg.SpType (ID, Name, cfgSpQueryName_ID, cfgSpTableName_ID, CanModify) values"
            " (169, 'Аренда земли по приватизации', 8, 5, 'N'), (189, 'Аренда земли', 8, 5, 'N') on conflict (ID) do nothing");
    }
    RegisterSysQuery(8, &Svc().DataSets().ClientDataSet(QStringLiteral("LArendaCDS")));
    TStandIn::TSeen& seen = FSeen[QStringLiteral("TLArendaCardFrm")];
    RegisterServiceWindow(
        QStringLiteral("TLArendaCardFrm.FirstInit"), [&seen] { return std::make_unique<TStandInBlockCard>(seen); });
    auto cardRow = MakeRows({"ID:i", "SpReestr_ID:i"}, {{I(5), I(131)}});
    StandInCard card;
    card.Main = cardRow.get();
    card.CardReestr = 131;

    TStandInBlockCard::SaveID = 777;
    EXPECT_EQ(CreateLArendaFromArCard(card), 777);
    EXPECT_EQ(seen.Args.at(0).AsString(), QStringLiteral("FirstInit"));
    EXPECT_EQ(seen.Args.at(1).AsInteger(), -169) << "the item of register 169";
    EXPECT_EQ(seen.Args.at(2).AsInteger(), 3); // the mode
    EXPECT_EQ(TStandInBlockCard::CopiedFrom, 131);
    EXPECT_TRUE(seen.Provider.startsWith(QLatin1String("_LArendaCDS_")));

    // another register leads to 189; a cancelled block card gives 0
    cardRow->Edit();
    // CardReestr stays 131 while the field becomes 130, so the move from -169 to -189 shows that
    // the row's field picks the register.
    cardRow->FieldByName(QStringLiteral("SpReestr_ID")).SetAsInteger(130);
    cardRow->Post();
    TStandInBlockCard::SaveID = 0;
    EXPECT_EQ(CreateLArendaFromArCard(card), 0);
    EXPECT_EQ(seen.Args.at(1).AsInteger(), -189);
    EXPECT_EQ(seen.Shown, 2);
    // Checked after one saved and one cancelled card, so a working copy left behind by either path
    // would be found here.
    for (const QString& p : ProviderNames())
        EXPECT_FALSE(p.startsWith(QLatin1String("_LArendaCDS_"))) << p.toStdString(); // the copies are freed
}
