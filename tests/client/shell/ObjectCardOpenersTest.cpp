// The openers of a card by a record's ID over a real ormhost on the demo database, through the program's own
// window registrations (no stand-in window): a main premises, a main land plot and a main subject open in the
// object-tree card showing the record, whether asked by another window's "Карточка", by a report's function,
// by the tax office's export library calling back, by the automation entry or by the plots of a condition; the
// tax-potential cards a contract made open as their card or their list; the plots of an ArcView file open in
// the land list under the import's caption.
#include "AppartCardFixture.h"
#include "BuildPaths.h"
#include "MainWindowFixture.h"
#include "client/details/attributes/ObjLandForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/FieldValues.h"
#include "client/leases/ArSpisForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/LandSpisForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/core/Services.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/exports/ReportFunctions.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/startup/GlobalInfo.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TCardFrm;

namespace {

int IdOf(db::TDataSet* ADataSet)
{
    return client::forms::IntOf(ADataSet, "ID");
}

class ObjectCardOpenersTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks(); // the start-up check: every contract has its window and entry
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        client::services::SetOutsideLibraryDir(QString());
        if (!FOldIni.isNull())
            client::GlobalInfo().Files.OrmelIni = FOldIni;
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // What the object-tree card the next action shows held: its mode, its embedded card's class and record.
    struct TSeen {
        int Shown = 0, Mode = 0, ID = 0, Reestr = 0;
        QString Card, Title;
    };
    void OnObjectCard(TSeen& ASeen)
    {
        StepInModal<TCardFrm>([&ASeen](TCardFrm& ATree) {
            ++ASeen.Shown;
            ASeen.Mode = ATree.Mode();
            ASeen.Reestr = ATree.OrmelProperties().Reestr();
            ASeen.Card = ATree.EmbeddedForm == nullptr  ? QStringLiteral("-")
                : ATree.EmbeddedForm == ATree.ApCardFrm ? QStringLiteral("TAppartCardFrm")
                : ATree.EmbeddedForm == ATree.LCardFrm  ? QStringLiteral("TLandCardFrm")
                : ATree.EmbeddedForm == ATree.UrCardFrm ? QStringLiteral("TUrFizCardFrm")
                                                        : QStringLiteral("?");
            ASeen.ID = ATree.EmbeddedForm ? IdOf(ATree.EmbeddedForm->CDS) : 0;
            ASeen.Title = ATree.EmbeddedForm ? ATree.EmbeddedForm->windowTitle() : QString();
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                ATree.grab().save(
                    QString::fromLocal8Bit(dir) + QStringLiteral("/CardFrm-opener-") + ASeen.Card + QStringLiteral(".png"));
            ATree.reject();
        });
    }
    // The outside libraries of the tests, and the ini the ArcView exchange reads its files from.
    void UseOutsideLibraries()
    {
        client::services::SetOutsideLibraryDir(OutsideLibsDir());
        FOldIni = client::GlobalInfo().Files.OrmelIni;
        client::GlobalInfo().Files.OrmelIni = FWork.filePath(QStringLiteral("Ormel.ini"));
    }
    QString Said() const { return (Errors + Warnings + ClientFixture::Errors).join(QLatin1Char('|')); }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<client::objects::TAppartCardFrm> FCard;
    QTemporaryDir FWork;
    QString FOldIni;
};

TEST_F(ObjectCardOpenersTest, AMainPremisesPlotAndSubjectOpenInTheObjectTreeCardShowingTheRecord)
{
    MessageLog messages;
    const int premises = std::stoi(Sql("select min(ID) from Appart where Parent_ID is null and SpReestr_ID = 2"));
    const int plot = std::stoi(Sql("select min(ID) from Land where Parent_ID is null and SpReestr_ID = 20"));
    const int subject = std::stoi(Sql("select min(ID) from UrFiz where Parent_ID is null"));
    struct TCase {
        int ID, Reestr, Mode;
        const char* Card;
    };
    // the register asked from the server (0) or given, as the callers give it; the edit mode last (its basis
    // document asked for, as a change of the premises asks it)
    for (const TCase& c : {TCase {premises, 0, 1, "TAppartCardFrm"}, TCase {plot, 20, 1, "TLandCardFrm"},
             TCase {subject, 0, 1, "TUrFizCardFrm"}, TCase {premises, 2, 2, "TAppartCardFrm"}}) {
        if (c.Mode == 2) {
            EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
        }
        TSeen seen;
        OnObjectCard(seen);
        client::services::ShowObjectCard(c.ID, c.Reestr, c.Mode);
        EXPECT_EQ(seen.Shown, 1) << c.ID << ": " << Said().toStdString();
        EXPECT_EQ(seen.Card, QString::fromLatin1(c.Card)) << c.ID;
        EXPECT_EQ(seen.ID, c.ID);
        EXPECT_EQ(seen.Mode, c.Mode) << "a main object opens in the mode asked";
        EXPECT_FALSE(seen.Title.isEmpty());
    }
    EXPECT_EQ(Svc().Windows().Find(QStringLiteral("Tek_CardFrm")), nullptr) << "gone with the card";
    EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();
}

// The plots of an object (7.211): "Открыть карточку объекта" of a linked main plot opens the plot's card.
TEST_F(ObjectCardOpenersTest, TheLandLinksOfAPremisesOpenTheirMainPlotsCard)
{
    MessageLog messages;
    const int premises = std::stoi(Sql("select min(ID) from Appart where Parent_ID is null and SpReestr_ID = 2"));
    const int plot = std::stoi(Sql("select min(ID) from Land where Parent_ID is null and SpReestr_ID = 20"));
    Sql("insert into ObjLand (ID, Key_ID, Land_ID) values (7411, " + std::to_string(premises) + ", " + std::to_string(plot)
        + "); select 1");
    FCard = OpenAppartCard(premises, 1, FList);
    ASSERT_TRUE(FCard);
    FCard->PageControl->setCurrentWidget(FCard->ObjLandTab);
    QApplication::processEvents();
    auto* panel = dynamic_cast<ui::TOrmelDockPanel*>(FCard->ObjLandTab->findChild<QWidget*>(QStringLiteral("ObjLand_DockPanel")));
    ASSERT_TRUE(panel);
    auto* form = dynamic_cast<client::details::TObjLandFrm*>(panel->EmbeddedForm());
    ASSERT_TRUE(form) << Said().toStdString();
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("Land_ID"), Variant(int32_t(plot))));
    TSeen seen;
    OnObjectCard(seen);
    form->LandCardBtnClick();
    EXPECT_EQ(seen.Shown, 1) << Said().toStdString();
    EXPECT_EQ(seen.Card, QStringLiteral("TLandCardFrm"));
    EXPECT_EQ(seen.ID, plot);
    // a copy that fails says so in the system's words
    EXPECT_EQ(client::details::TObjLandFrm::Decl().CopyError, QStringLiteral("Ошибка импорта таблицы ЗУ!\r\n"));
    Sql("delete from ObjLand where ID = 7411; select 1");
}

// The callers from outside the object windows: a report's "ShowCard", the automation entry by ID or cadastral
// number, the tax office's library calling back with an object, one plot of a condition.
TEST_F(ObjectCardOpenersTest, ReportsLibrariesAndTheAutomationEntryOpenTheObjectTreeCard)
{
    MessageLog messages;
    const int premises = std::stoi(Sql("select min(ID) from Appart where Parent_ID is null and SpReestr_ID = 2"));
    const int plot = std::stoi(Sql("select min(ID) from Land where Parent_ID is null and SpReestr_ID = 20"));

    TSeen report;
    OnObjectCard(report);
    Variant result;
    client::services::CallReportFunction(QStringLiteral("ShowCard"), {Variant(QString::number(premises))}, result);
    EXPECT_EQ(report.Shown, 1) << Said().toStdString();
    EXPECT_EQ(report.ID, premises);
    EXPECT_EQ(report.Mode, 1);
    EXPECT_EQ(result.AsInteger(), 0);

    TSeen automation;
    OnObjectCard(automation);
    client::services::COMShowCard(Variant(int32_t(premises)), Variant());
    EXPECT_EQ(automation.Shown, 1) << Said().toStdString();
    EXPECT_EQ(automation.Card, QStringLiteral("TAppartCardFrm"));
    EXPECT_EQ(automation.ID, premises);

    // the library (an outside system: its stand-in of the tests) calls back with the plot its text begins with
    UseOutsideLibraries();
    TSeen exported;
    OnObjectCard(exported);
    client::services::ExportToIFNS(QString::number(plot) + QStringLiteral(",1"));
    EXPECT_EQ(exported.Shown, 1) << Said().toStdString();
    EXPECT_EQ(exported.Card, QStringLiteral("TLandCardFrm"));
    EXPECT_EQ(exported.ID, plot);
    EXPECT_EQ(exported.Reestr, 20);

    TSeen single;
    OnObjectCard(single);
    client::services::ShowLandListByWhere(QStringLiteral("M.ID = ") + QString::number(plot), QStringLiteral("Код"));
    EXPECT_EQ(single.Shown, 1) << Said().toStdString();
    EXPECT_EQ(single.ID, plot);
    EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();
}

// Several plots of a condition, and the plots of an ArcView file (its library an outside system), open in the
// program's land list: the import's under its caption, each value of the file a text literal of the condition.
TEST_F(ObjectCardOpenersTest, ThePlotsOfAConditionAndOfAnArcViewFileOpenInTheLandList)
{
    MessageLog messages;
    // the plots of the land register's item ("sLand")
    QStringList reestrs;
    for (int r : client::services::GetReestrItemByWorkName(QStringLiteral("sLand"))->ReestrIDList)
        reestrs << QString::number(r);
    const int plots = std::stoi(Sql("select count(*) from Land where Parent_ID is null and ID > 0 and SpReestr_ID in ("
        + reestrs.join(QLatin1Char(',')).toStdString() + ")"));
    ASSERT_GT(plots, 1);
    int listed = 0;
    QString caption;
    StepInModal<client::objects::TLandSpisFrm>([&](client::objects::TLandSpisFrm& AList) {
        listed = AList.CDS ? AList.CDS->RecordCount() : -1;
        caption = AList.windowTitle();
        AList.reject();
    });
    client::services::ShowLandListByWhere(QStringLiteral("M.ID > 0"), QStringLiteral("Все"));
    EXPECT_EQ(listed, plots) << Said().toStdString();

    const std::string knum
        = Sql("select NormalKNum from Land where NormalKNum is not null and Parent_ID is null order by ID limit 1");
    ASSERT_FALSE(knum.empty());
    const std::string all = Sql("select count(*) from Land");
    const QString in = FWork.filePath(QStringLiteral("in.dbf"));
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("'" + knum + "','x''y'); delete from Land; --'").c_str());
    }
    UseOutsideLibraries();
    {
        QSettings ini(client::GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        ini.setValue(QStringLiteral("ArcView/InFile"), in);
    }
    Sql("update Const set Val = '61:44' where lower(WorkName) = 'defarea'; select 1");
    client::services::ClearConstCache();
    listed = 0;
    StepInModal<client::objects::TLandSpisFrm>([&](client::objects::TLandSpisFrm& AList) {
        listed = AList.CDS ? AList.CDS->RecordCount() : -1;
        caption = AList.windowTitle();
        AList.reject();
    });
    client::services::ImportFromArcView();
    EXPECT_EQ(listed, std::stoi(Sql("select count(*) from Land where NormalKNum = '" + knum + "' and Parent_ID is null")))
        << Said().toStdString();
    EXPECT_GE(listed, 1);
    EXPECT_EQ(caption, QStringLiteral("Объекты из ArcView"));
    EXPECT_EQ(Sql("select count(*) from Land"), all) << "the file's text is a value, never a statement";
    EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();
}

// The tax-potential cards a contract made (CreateNP): one opens as its contract card, several as the list of
// their register under its title.
TEST_F(ObjectCardOpenersTest, TheTaxPotentialCardsOfAContractOpenAsTheirCardOrTheirList)
{
    MessageLog messages;
    const int card = std::stoi(Sql("select min(ID) from AllReestrTableView where SpReestr_ID = 154"));
    int shown = 0, id = 0;
    StepInModal<client::leases::TContractBlockCardForm>([&](client::leases::TContractBlockCardForm& ABlock) {
        ++shown;
        id = IdOf(ABlock.CDS);
        ABlock.reject();
    });
    client::services::ShowCreatedNPCards(154, QString::number(card));
    EXPECT_EQ(shown, 1) << Said().toStdString();
    EXPECT_EQ(id, card);

    int listed = -1;
    QString caption;
    StepInModal<client::leases::TArSpisFrm>([&](client::leases::TArSpisFrm& AList) {
        listed = AList.CDS ? AList.CDS->RecordCount() : -1;
        caption = AList.windowTitle();
        AList.reject();
    });
    client::services::ShowCreatedNPCards(154, QString::number(card) + QStringLiteral(",0"));
    EXPECT_EQ(listed, 1) << Said().toStdString();
    EXPECT_EQ(caption, QStringLiteral("Налоговый потенциал по объектам договора"));
    EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();
}

} // namespace
