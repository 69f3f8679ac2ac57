// The queue card and the inspection card over a real ormhost on the demo database, each opened on its
// register's row of the main window: an edit saved is found in the database; a numbered queue card keeps its
// kind and exclusion data ask to archive it; an inspection takes its state from its dates and result, and
// someone else's inspection is only read. Also the state rule and the year of a new inspection.
#include "client/claims_queue_land/QueueLandCards.h"
#include "MainWindowFixture.h"
#include "client/claims_queue_land/CMCCardRNProtocolForm.h"
#include "client/details/CMCApplicantForm.h"
#include "client/details/CMCStageForm.h"
#include "client/details/FamilyForm.h"
#include "client/services/core/Constants.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;

namespace {

double Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d).Value();
}

TEST(InspectionRules, StateFromDatesAndResultAndTheNewYear)
{
    using client::claims::InspectionState;
    struct Case {
        double Beg, End;
        int Result, State;
    } cases[] = {
        {0, 0, 0, 1}, {Day(2024, 5, 13), 0, 0, 2}, {Day(2024, 5, 13), Day(2024, 5, 24), 0, 3}, {0, 0, 4, 3}, // a result ends it
        {Day(1900, 1, 1), Day(1899, 12, 30), 0, 1}, // 1900 and earlier read as not set
    };
    for (const Case& c : cases)
        EXPECT_EQ(InspectionState(c.Beg, c.End, c.Result), c.State) << c.Beg << " " << c.End << " " << c.Result;
    using client::claims::GetPlanYear;
    EXPECT_EQ(GetPlanYear(true, 0, 2026), 2027);
    EXPECT_EQ(GetPlanYear(true, 2026, 2026), 2026);
    EXPECT_EQ(GetPlanYear(false, 2030, 2026), 2026);
}

TEST(CMCStageProposal, TheStageAfterTheLatestOneWhileTheBookHasIt)
{
    using client::details::ProposedStage;
    const std::vector<int> book {1, 2, 3, 4};
    struct Case {
        std::vector<int> Rows;
        int Proposed;
    } cases[] = {
        {{}, 1}, // an empty list starts with stage 1
        {{1}, 2}, {{1, 3, 2}, 4}, {{1, 1}, 2}, // stage 1 may repeat
        {{4}, 0}, // after the book's last stage: none
        {{0}, 1}, // a first row without a stage counts as stage 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProposedStage(c.Rows, book), c.Proposed) << c.Rows.size();
}

class QueueLandCardsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
        Boxes = std::make_unique<MessageLog>();
    }
    void TearDown() override
    {
        Boxes.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    TMainReestrPage* List(int ANode, int AID)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    QStringList Said() const
    {
        return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes + Boxes->Texts;
    }
    std::unique_ptr<MessageLog> Boxes;
    std::unique_ptr<TMain> FMain;
};

} // namespace

TEST_F(QueueLandCardsTest, AQueueCardKeepsItsKindWhileNumberedAndIsArchivedWithItsExclusion)
{
    TMainReestrPage* page = List(28, 1); // "Очередь многодетных семей"
    ASSERT_NE(page, nullptr) << "the register tree has the queue and its demo card";
    client::claims::TCMCCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 28, 1, 1, false, nullptr));
    card.show();
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    if (card.CDS->State() != db::dsEdit)
        card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Сведения о составе семьи уточнены"));
    card.SaveBtnClick();
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select Prim from CitizensManyChildren where ID = 1"), "Сведения о составе семьи уточнены");

    // another kind for a numbered card: refused, nothing written
    Sql("insert into SpCMCKind (ID, Name, SpCMCNumOrderBy_ID, DisableAutoReNum) values (191, 'Вторая очередь', 1, 'N') returning "
        "ID");
    card.EditBtnClick();
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("SpCMCKind_ID")).SetAsInteger(191);
    card.SaveBtnClick();
    EXPECT_TRUE(Said().contains(QStringLiteral("Изменение вида при наличии номера запрещено!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select SpCMCKind_ID from CitizensManyChildren where ID = 1"), "190");

    // exclusion data: "Да" archives the card
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("SpCMCKind_ID")).SetAsInteger(190);
    card.CDS->FieldByName(QStringLiteral("DatOut")).SetAsDateTime(TDateTime(Day(2024, 6, 1)));
    card.CDS->FieldByName(QStringLiteral("SpCMCReasonOut_ID")).SetAsInteger(1);
    Boxes->Texts.clear();
    card.SaveBtnClick();
    EXPECT_TRUE(Boxes->Texts.join(QString()).contains(QStringLiteral("Указана информация об исключении из очереди!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select SpState_ID || '|' || SpCMCReasonOut_ID from CitizensManyChildren where ID = 1"), "3|1");
    // the archived card gave its number up and the queue closed the gap, with the reason in the protocol
    EXPECT_EQ(Sql("select string_agg(ID || ':' || coalesce(Number::text, '-'), ',' order by ID) from CitizensManyChildren"),
        "1:-,2:1,3:2");
    EXPECT_EQ(Sql("select ReasonText from CMCReNumbering order by ID desc limit 1"),
        "Изменение состояния карточки (код 1, номер в очереди 1) на \"Архивный\"");
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Number")).AsInteger(), 0);
}

TEST_F(QueueLandCardsTest, AQueueCardShowsTheApplicantsFamilyAndProposesTheNextStageOfProvision)
{
    TMainReestrPage* page = List(28, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TCMCCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 28, 1, 1, false, nullptr));
    card.show();
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);

    // the family of the applicant (subject 309), not rows keyed by the queue card
    card.PageControl->setCurrentWidget(card.FamilyTab);
    QApplication::processEvents();
    auto* family = ui::ChildOf<client::details::T_FamilyFrm>(*card.FamilyTab);
    ASSERT_NE(family, nullptr) << "the page embeds the family form";
    EXPECT_EQ(family->CDS_->RecordCount(), 4);

    card.PageControl->setCurrentWidget(card.StageTab);
    QApplication::processEvents();
    auto* stages = ui::ChildOf<client::details::TCMCStageFrm>(*card.StageTab);
    ASSERT_NE(stages, nullptr) << "the page embeds the stages form";
    db::TDataSet& rows = *stages->CDS_;
    ASSERT_EQ(rows.RecordCount(), 1) << "the demo's first stage";
    EXPECT_TRUE(stages->AddBtn->isEnabled());

    // the first stage ended on 31 March: the next is stage 2 from 1 April on the same plot
    rows.Edit();
    rows.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2024, 3, 31)));
    rows.Post();
    stages->AddBtnClick();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SpCMCStage_ID")).AsInteger(), 2);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2024, 4, 1));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 204);
    EXPECT_FALSE(rows.FieldByName(QStringLiteral("ObjAdr")).AsString().isEmpty());
    rows.Post();

    // a stage other than the first appears once per card
    stages->AddBtnClick();
    const Variant duplicate = rows.FieldByName(QStringLiteral("ID")).Value();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SpCMCStage_ID")).AsInteger(), 3);
    rows.FieldByName(QStringLiteral("SpCMCStage_ID")).SetAsInteger(2);
    rows.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 6, 1)));
    try {
        rows.Post();
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(Said().join(QString()).contains(QStringLiteral("Данный этап уже присутствует среди этапов предоставления!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    if (rows.State() != db::dsBrowse)
        rows.Cancel();
    if (rows.Locate(QStringLiteral("ID"), duplicate))
        rows.Delete();
    ClientFixture::Warnings.clear();
    Warnings.clear();

    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select string_agg(SpCMCStage_ID || ':' || coalesce(to_char(BegDat, 'YYYY-MM-DD'), '-') || ':' || "
                  "coalesce(to_char(EndDat, 'YYYY-MM-DD'), '-') || ':' || Obj_ID, ',' order by BegDat) from CMCStage "
                  "where Key_ID = 1"),
        "1:2024-03-01:2024-03-31:204,2:2024-04-01:-:204");
}

TEST_F(QueueLandCardsTest, TheMainApplicantIsOnePerCardAndBecomesTheCardsApplicant)
{
    TMainReestrPage* page = List(28, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TCMCCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 28, 1, 1, false, nullptr));
    card.show();

    // the number's history: the demo's one renumbering
    {
        client::claims::TCMCCardRNProtocolFrm history;
        ASSERT_TRUE(history.Init(1));
        ASSERT_EQ(history.CDS->RecordCount(), 1);
        EXPECT_EQ(history.CDS->FieldByName(QStringLiteral("NewNum")).AsInteger(), 1);
        EXPECT_EQ(history.CDS->FieldByName(QStringLiteral("ReasonText")).AsString(),
            QStringLiteral("Ежегодная перерегистрация очереди"));
    }

    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<client::details::TCMCApplicantFrm*>(w); f && f->isVisible()) {
                ran = true;
                db::TDataSet& rows = *f->CDS_;
                EXPECT_EQ(rows.RecordCount(), 1);
                // a second applicant is not main until ticked; ticking clears the first
                f->AddBtnClick();
                EXPECT_NE(rows.FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("Y"));
                EXPECT_TRUE(f->LinkSubject(310));
                rows.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 7, 1)));
                rows.Post();
                f->SetMain(true);
                int mains = 0;
                for (rows.First(); !rows.Eof(); rows.Next())
                    mains += rows.FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y");
                EXPECT_EQ(mains, 1);
                // none main: "Выполнить" warns and the dialog stays
                rows.Locate(QStringLiteral("UrFiz_ID"), Variant(int32_t(310)));
                f->SetMain(false);
                f->SaveExitBtnClick();
                EXPECT_TRUE(f->isVisible());
                EXPECT_TRUE(Said().contains(QStringLiteral("Не указан основной заявитель!")))
                    << Said().join(QStringLiteral("\n")).toStdString();
                ClientFixture::Warnings.clear();
                Warnings.clear();
                f->SetMain(true);
                f->SaveExitBtnClick();
                EXPECT_FALSE(f->isVisible());
                return;
            }
    });
    card.ApplicantBtn->click();
    ASSERT_TRUE(ran) << "the button shows the applicants";
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("UrFiz_ID")).AsInteger(), 310);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Citizen")).AsString(), QStringLiteral("Ракитина Елена Савельевна"));
    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select string_agg(UrFiz_ID || ':' || coalesce(IsOsn, '-'), ',' order by UrFiz_ID) from CMCApplicant "
                  "where Key_ID = 1"),
        "309:N,310:Y");
    EXPECT_EQ(Sql("select UrFiz_ID from CitizensManyChildren where ID = 1"), "310");
}

TEST_F(QueueLandCardsTest, AnInspectionTakesItsStateFromItsEndAndIsOnlyReadByOthers)
{
    // the demo keeps land control switched off; switched on, the register tree shows it
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    client::services::ClearConstCache();
    FMain->Reestrs->RebuildReestrMenu();
    TMainReestrPage* page = List(29, 1); // "Муниципальный земельный контроль"
    ASSERT_NE(page, nullptr) << "the register tree has land control and its demo inspection";
    {
        client::claims::TzkMainCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, 29, 1, false, Variant::Null(), Variant::Null()));
        card.show();
        card.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        if (card.CDS->State() != db::dsEdit)
            card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2024, 5, 24)));
        card.SaveBtnClick();
        EXPECT_TRUE(Said().isEmpty()) << "no question: " << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select zkSpState_ID || '|' || EndDat::date from zkMain where ID = 1"), "3|2024-05-24");

    // a user who is not the curator and not a grand administrator
    Svc().UserID = 3;
    Svc().UserGrandAdmin = false;
    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 2, false, Variant::Null(), Variant::Null()));
    card.show();
    EXPECT_FALSE(card.SaveBtn->isEnabled());
    EXPECT_TRUE(card.PrimDBMemo->ReadOnly()) << "nothing typed can be lost";
    EXPECT_FALSE(card.EditBtn->isEnabled());
}
