// The inspection registers' filter window over a real ormhost on the demo database: reached from the
// inspection list's filter button, its first showing leaves out finished inspections, and what it builds
// selects the rows the database holds: claims present or absent, violations with object criteria in one
// block, the negation; and the texts it hands back: one Exists per tab, special conditions over both kinds
// of object, the claims' special conditions in place of their presence.
#include "MainWindowFixture.h"
#include "client/claims_queue_land/ZkMainSpisForm.h"
#include "client/filters/objects/ZkMainFilterForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainTreePopup.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::filters::TFilterType;
using client::filters::objects::TzkMainFilterFrm;

namespace {

class InspectionFilterWindowTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
        client::services::ClearConstCache();
        FMain = std::make_unique<TMain>(*FDM);
        FMain->Reestrs->RebuildReestrMenu();
        Boxes = std::make_unique<MessageLog>();
    }
    void TearDown() override
    {
        FList.reset();
        if (FRows)
            client::services::FreeCDS(FRows);
        Boxes.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    QStringList Said() const
    {
        return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes
            + (Boxes ? Boxes->Texts : QStringList());
    }
    // The list "Открыть в отдельном окне" opens, over a working copy of the inspections.
    bool OpenList()
    {
        FRows = std::make_unique<client::TOrmelClientDataSet>();
        if (!client::services::CloneClientDataSet(
                0, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("zkMainCDS")), FRows.get(), true, false))
            return false;
        FList = std::make_unique<client::claims::TzkMainSpisFrm>();
        return FList->InitByContract(29, QString(), QString(), FRows.get());
    }
    static QString Ids(db::TDataSet& AList)
    {
        QStringList ids;
        for (AList.First(); !AList.Eof(); AList.Next())
            ids << AList.FieldByName(QStringLiteral("ID")).AsString();
        ids.sort();
        return ids.join(QLatin1Char(','));
    }
    // The list filtered by the window the filter button opens, after AStep set its criteria.
    QString Filtered(client::claims::TzkMainSpisFrm& AList, std::function<void(TzkMainFilterFrm&)> AStep)
    {
        StepInModal<TzkMainFilterFrm>([AStep](TzkMainFilterFrm& w) {
            AStep(w);
            w.OkFilter(TFilterType::FilterNone);
        });
        AList.FilterBtnClick();
        return Ids(*AList.CDS);
    }
    std::unique_ptr<MessageLog> Boxes;
    std::unique_ptr<TMain> FMain;
    std::unique_ptr<client::TOrmelClientDataSet> FRows;
    std::unique_ptr<client::claims::TzkMainSpisFrm> FList;
};

} // namespace

TEST_F(InspectionFilterWindowTest, TheListsFilterSelectsTheInspectionsTheDatabaseHolds)
{
    // a finished inspection of another subject, and a claim made of the demo's inspection
    Sql("insert into zkMain (ID, zkSpReestr_ID, Year, zkSpForm_ID, zkSpKat_ID, zkSpState_ID, Subj_ID, Descript) values "
        "(900001, 195, 2023, 1, 1, 3, 315, 'Внеплановая проверка по обращению') returning ID");
    Sql("update Isk set zkMain_ID = 1 where ID = 900001 returning ID");
    ASSERT_TRUE(OpenList()) << Said().join(QStringLiteral("\n")).toStdString();
    client::claims::TzkMainSpisFrm* list = FList.get();
    ASSERT_EQ(Ids(*list->CDS), QStringLiteral("1,900001"));

    // the first showing: state 3 left out
    QString op;
    EXPECT_EQ(Filtered(*list, [&](TzkMainFilterFrm& w) { op = w.OpText(QStringLiteral("State")); }), QStringLiteral("1"));
    EXPECT_EQ(op, QStringLiteral("<>"));
    EXPECT_TRUE(list->FilterSTR.contains(QStringLiteral("Состояние"))) << list->FilterSTR.toStdString();

    struct Case {
        const char* Claims;
        const char* Rows;
    } cases[] = {{"Присутствует", "1"}, {"Отсутствует", "900001"}};
    for (const Case& c : cases)
        EXPECT_EQ(Filtered(*list,
                      [&](TzkMainFilterFrm& w) {
                          w.ClearFilterEdits(true);
                          w.SetOp(QStringLiteral("IskZEdit"), QString::fromUtf8(c.Claims));
                      }),
            QString::fromLatin1(c.Rows))
            << c.Claims;

    // a violation of the kind the demo's object has and a word of its note: one objects block
    const auto violation = [](TzkMainFilterFrm& w) {
        w.ClearFilterEdits(true);
        w.CheckIDs(QStringLiteral("Violation"), {1});
        w.SetText(QStringLiteral("ViolationText"), QStringLiteral("Самовольное"));
    };
    EXPECT_EQ(Filtered(*list, violation), QStringLiteral("1"));
    EXPECT_EQ(list->FilterSTR.count(QStringLiteral("Объекты(")), 1) << list->FilterSTR.toStdString();
    EXPECT_EQ(Filtered(*list,
                  [&](TzkMainFilterFrm& w) {
                      violation(w);
                      w.NotCB->setChecked(true);
                  }),
        QStringLiteral("900001"));
    // a word the note lacks finds nothing
    EXPECT_EQ(Filtered(*list,
                  [](TzkMainFilterFrm& w) {
                      w.ClearFilterEdits(true);
                      w.SetText(QStringLiteral("ViolationText"), QStringLiteral("O'Hara"));
                  }),
        QString());
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

TEST_F(InspectionFilterWindowTest, EachTabGivesOneConditionAndSpecialConditionsTakeTheirPlace)
{
    TzkMainFilterFrm w;
    ASSERT_TRUE(w.Init(29));
    w.ClearFilterEdits(true);
    ASSERT_TRUE(w.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(w.WhereFilterSQL.isEmpty()) << "a full clear sets nothing: " << w.WhereFilterSQL.toStdString();

    // two stage criteria, a prescription not revoked: one Exists over the stages, one objects block
    w.CheckIDs(QStringLiteral("Etap"), {1, 2});
    w.SetText(QStringLiteral("EtapPrim"), QStringLiteral("акт"));
    w.SetOp(QStringLiteral("RevokedZEdit"), QStringLiteral("Нет"));
    w.CheckIDs(QStringLiteral("CrossOrg"), {1});
    ASSERT_TRUE(w.BuildFilterProc(TFilterType::FilterNone));
    const QString tabs = w.WhereFilterSQL;
    EXPECT_EQ(tabs.count(QStringLiteral("from zkEtap")), 1) << tabs.toStdString();
    EXPECT_EQ(tabs.count(QStringLiteral("from zkCrossOrg")), 1) << tabs.toStdString();
    EXPECT_EQ(tabs.count(QStringLiteral("/*---Объекты---*/")), 1) << tabs.toStdString();
    EXPECT_NE(tabs.indexOf(QStringLiteral("not (IsNull(IsNull(IsRevoked,'N'),'') ilike 'Y')")), -1) << tabs.toStdString();
    EXPECT_NE(tabs.indexOf(QStringLiteral("from Land M inner join zkObj Obj")), -1) << "land control by default";
    EXPECT_EQ(tabs.indexOf(QLatin1Char('$')), -1) << tabs.toStdString();

    // special object conditions of property: the block goes over premises; the claims' own conditions
    // switch their presence off
    w.ClearFilterEdits(true);
    w.RunSubFilter = [](const QString& AClass, const QString&, QString& AWhere, QString& AStr) {
        AWhere
            = AClass == QLatin1String("TIskReestrFilterFrm") ? QStringLiteral("m.SpIskState_ID = 1") : QStringLiteral("M.ID > 0");
        AStr = AClass;
        return true;
    };
    w.BuildObjSpecial(2);
    w.BuildIskSpecial();
    w.SetOp(QStringLiteral("IskZEdit"), QStringLiteral("Отсутствует"));
    w.NotCB->setChecked(true);
    ASSERT_TRUE(w.BuildFilterProc(TFilterType::FilterNone));
    const QString special = w.WhereFilterSQL;
    EXPECT_NE(special.indexOf(QStringLiteral("from Appart M inner join zkObj Obj")), -1) << special.toStdString();
    EXPECT_NE(special.indexOf(QStringLiteral("/*---Особые условия по искам---*/")), -1) << special.toStdString();
    EXPECT_EQ(special.indexOf(QStringLiteral("Not(Exists")), -1) << special.toStdString();
    EXPECT_TRUE(special.startsWith(QStringLiteral("NOT ("))) << special.toStdString();
    EXPECT_TRUE(w.FilterStr.contains(QStringLiteral("Объекты(TAppartFilterFrm),Иски(TIskReestrFilterFrm)")))
        << w.FilterStr.toStdString();

    // a code list that is not one refuses the build
    w.ClearFilterEdits(true);
    w.SetText(QStringLiteral("Kod"), QStringLiteral("1;x"));
    EXPECT_FALSE(w.BuildFilterProc(TFilterType::FilterNone));
}
