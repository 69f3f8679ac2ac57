// The reports window's upload mode: the land-lease card's upload opens it on the templates meant for
// the outside register, "Выполнить" writes the chosen one for the contract and hands the file to the
// register through its synchronisation library (a stand-in library: the only part not real), which
// links and stores the register's id; the upload is logged as operation 91.
#include "BuildPaths.h"
#include "LeaseCardFixture.h"
#include "client/integrations/ZerevSync.h"
#include "client/leases/LArCardForm.h"
#include "client/reports/ReportRun.h"
#include "client/reports/ReportsForm.h"
#include "client/services/exports/OutsideLibraries.h"
#include "db/ClientDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;
namespace ci = ormel::client::integrations;

namespace {

class StandInZerevClient : public services::IZEREVClient {
public:
    explicit StandInZerevClient(QStringList& AOpened)
        : FOpened(AOpened)
    {
    }
    bool DeleteDocument(int, const QUuid&) override { return true; }
    bool OpenDocument(const QUuid& ADocument) override
    {
        FOpened << ADocument.toString(QUuid::WithoutBraces);
        return true;
    }

private:
    QStringList& FOpened;
};

class ReportUploadTest : public LeaseCardTest {
protected:
    void SetUp() override
    {
        LeaseCardTest::SetUp();
        if (HasFatalFailure())
            return;
        ci::UnloadZerevSyncLibrary();
        services::SetOutsideLibraryDir(SyncZerevDir() + QStringLiteral("_whole"));
        ci::CheckSyncZerevAvailable();
        services::SetZEREVClientFactory([this] { return std::make_unique<StandInZerevClient>(Opened); });
    }
    void TearDown() override
    {
        SetAnswer(QString());
        services::SetZEREVClientFactory(nullptr);
        ci::UnloadZerevSyncLibrary();
        services::SetOutsideLibraryDir(QString());
        ci::CheckSyncZerevAvailable();
        LeaseCardTest::TearDown();
    }
    static void SetAnswer(const QString& AAnswer)
    {
        QLibrary l(ci::ZerevSyncLibraryPath());
        if (auto f = reinterpret_cast<void (*)(const char16_t*)>(l.resolve("FakeZerevSetArendaAnswer")))
            f(AAnswer.isNull() ? nullptr : reinterpret_cast<const char16_t*>(AAnswer.utf16()));
    }
    static QString HandedFileStart()
    {
        QLibrary l(ci::ZerevSyncLibraryPath());
        auto f = reinterpret_cast<const char* (*)()>(l.resolve("FakeZerevArendaFileStart"));
        return f ? QString::fromLatin1(f()) : QStringLiteral("<none>");
    }
    QStringList Opened;
};

} // namespace

TEST_F(ReportUploadTest, TheCardsUploadHandsTheWrittenContractToTheOutsideRegisterAndLogsIt)
{
    constexpr int kContract = 700000002;
    Sql("update LArenda set QADE_ID = null where ID = " + std::to_string(kContract) + "; select 1");
    Sql("delete from GU_LinkedIDs where TableName = 'LArenda' and OLV_ID = " + std::to_string(kContract) + "; select 1");
    const std::string uploads
        = "select count(*) from UserOper where Oper_ID = 91 and SpReports_ID = 8801 and Key_ID = " + std::to_string(kContract);
    const std::string before = Sql(uploads);
    const QString guid = QStringLiteral("6f1c2a3e-1b2c-4d5e-8f90-a1b2c3d4e5aa");
    SetAnswer(guid);

    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, kContract);
    ASSERT_TRUE(page);
    leases::TLArCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, page->CDS, 157, 11, 2, true, true, 0, 0, 0, false, false, false, false, false));
    bool seen = false;
    QStringList offered;
    bool onlyExecute = false;
    QString defaultVariant;
    QStringList modals;
    QTimer t;
    t.setInterval(50);
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* w = dynamic_cast<TReportsFrm*>(modal);
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(modal)) {
            // the card's question to save first: "Да"
            modals << d->TextLabel->text();
            d->Buttons[0]->click();
            return;
        }
        if (modal && !w) {
            modals << modal->objectName();
            modal->close();
            return;
        }
        if (!w || seen)
            return;
        seen = true;
        for (w->CDS->First(); !w->CDS->Eof(); w->CDS->Next())
            offered << w->CDS->FieldByName(QStringLiteral("Name")).AsString();
        onlyExecute = w->SendToZEREVBtn->isVisible() && !w->ViewBtn->isVisible() && !w->ViewAllBtn->isVisible()
            && !w->PrintBtn->isVisible() && !w->ExportBtn->isVisible() && !w->SpReportThemeDBLEdit->isVisible();
        if (w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(8801)))) {
            w->CanReports();
            defaultVariant = w->SendToZEREVBtn->menu()->defaultAction()->text();
            EXPECT_TRUE(w->SendToZEREVBtn->isEnabled());
            w->SendToZEREVBtn->click();
        }
        if (w->isVisible())
            w->close();
    });
    t.start();
    card.UnloadZEREVDocument();
    t.stop();
    for (const QString& m : modals) // at most the card's question to save first
        EXPECT_TRUE(m.startsWith(QStringLiteral("Для выгрузки документа необходимо сохранить"))) << m.toStdString();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    // only the templates for the register, with "Выполнить" alone
    EXPECT_EQ(offered, QStringList {QStringLiteral("Договор аренды земельного участка (для VADAZ)")});
    EXPECT_TRUE(onlyExecute);
    EXPECT_EQ(defaultVariant, QStringLiteral("Экспорт в Microsoft Word"));
    // the register got the written contract and its id is linked and stored
    EXPECT_EQ(HandedFileStart(), QStringLiteral("{\\rtf"));
    EXPECT_EQ(
        Sql("select count(*) from GU_LinkedIDs where TableName = 'LArenda' and OLV_ID = " + std::to_string(kContract)), "1");
    EXPECT_EQ(
        Sql("select coalesce(QADE_ID::text, '-') from LArenda where ID = " + std::to_string(kContract)), guid.toStdString());
    EXPECT_EQ(Opened, QStringList {guid}); // a template of the system's own format opens the registered document
    EXPECT_EQ(std::stoi(Sql(uploads)), std::stoi(before) + 1);
    // the file handed over is not left behind
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(QStringLiteral("%1.rtf").arg(kContract))));
}
