// The queue card and the inspection card over a real ormhost on the demo database, each opened on its
// register's row of the main window: an edit saved is found in the database; a numbered queue card keeps its
// kind and exclusion data ask to archive it; an inspection takes its state from its dates and result, and
// someone else's inspection is only read. Also the state rule and the year of a new inspection.
#include "client/claims_queue_land/QueueLandCards.h"
#include "MainWindowFixture.h"
#include "client/claims_queue_land/CMCCardRNProtocolForm.h"
#include "client/claims_queue_land/CitizensManyChildrenSpisForm.h"
#include "client/details/documents/DocForm.h"
#include "client/details/queue_land/CMCApplicantForm.h"
#include "client/details/queue_land/CMCStageForm.h"
#include "client/details/queue_land/ZkEtapForm.h"
#include "client/details/subjects/FamilyForm.h"
#include "client/forms/ReestrListForm.h"
#include "client/services/core/Constants.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainTreePopup.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "client/subjects/UrFizSpisForm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/Dialogs.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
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
    // the accounting staff (ivanova among them) may view and edit the land-control register; inspection 1 is
    // the administrator's
    void GrantLandControlToTheAccountingStaff()
    {
        Sql(R"(insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID,
                 AdmSpOper_ID, TableName, SpTableName, Icon_ID, WithBase) values
               (13600, 13600, null, 'Муниципальный земельный контроль', 'Reestr195', 195, null, null, null, 'zkMain', null, 20, 1),
               (13601, 13600, 13600, 'Просмотр', 'Reestr195View', 195, 1, null, null, 'zkMain', null, 21, 1),
               (13602, 13600, 13600, 'Изменение', 'Reestr195Edit', 195, 2, null, null, 'zkMain', null, 23, 1);
             insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values
               (13600, 2, 13601, 0, 'N', 1, 1, now()), (13601, 2, 13602, 0, 'N', 1, 1, now());
             update Const set Val = 'Y' where WorkName = 'zkEnabled';
             select 1)");
        client::services::ClearConstCache();
    }
    // A change of one provider's rows sent alone, as a hand-made client could: what the server said, empty
    // when it took the change.
    QString ApplyAlone(db::TClientDataSet& ARows)
    {
        QString refused;
        Errors.clear();
        ClientFixture::Errors.clear();
        try {
            if (ARows.ApplyUpdates(0) != 0)
                refused = QStringLiteral("не сохранено");
        } catch (const std::exception& e) {
            refused = QString::fromUtf8(e.what());
        }
        return refused + Said().join(QStringLiteral("\n"));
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
    // closed, the card leaves its list with the kind's new numbers, on the card
    ASSERT_TRUE(card.NeedRefresh);
    card.close();
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("Number")).AsInteger(), 1);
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
    EXPECT_EQ(card.CitizenBtn->text(), QStringLiteral("(1)"));
    card.CitizenBtn->click();
    ASSERT_TRUE(ran) << "the button shows the applicants";
    EXPECT_EQ(card.CitizenBtn->text(), QStringLiteral("(2)"));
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

TEST_F(QueueLandCardsTest, AQueueCardShowsItsDocumentsItsApplicantsOtherQueuesAndTakesItsPlot)
{
    // subject 309 applies in an archived card too
    Sql("insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, SpState_ID) values (9651, 309, 190, 3);"
        "insert into CMCApplicant (ID, Key_ID, UrFiz_ID, IsOsn, BegDat) values (9651, 9651, 309, 'Y', '2023-01-01'); select 1");
    TMainReestrPage* page = List(28, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TCMCCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 28, 1, 1, false, nullptr));
    card.show();
    EXPECT_FALSE(card.EGRPGroup->isHidden()) << "the queue hands out land plots: the land certificates are asked";
    EXPECT_FALSE(card.ZUGroup->isHidden());
    // the kind gives personal codes but keeps no register numbers
    EXPECT_TRUE(card.UsedBarCode);
    EXPECT_FALSE(card.UsedNReestr);
    EXPECT_FALSE(card.BarCodePanel->isHidden());
    EXPECT_TRUE(card.NReestrPanel->isHidden());
    EXPECT_EQ(card.BarCodeDBEdit->Field()->AsString(), QStringLiteral("0190000000011"));
    EXPECT_EQ(card.OtherCMCBtn->text(), QStringLiteral("Наличие в других очередях (1)"));
    ASSERT_TRUE(card.OtherCMCBtn->isEnabled());
    int shown = -1;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* list = dynamic_cast<client::claims::TCMCSpisFrm*>(w); list && list->isVisible()) {
                shown = list->CDS->RecordCount();
                EXPECT_EQ(list->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 9651);
                EXPECT_EQ(list->FilterSTR, QStringLiteral("Заявитель в других очередях"));
                list->reject();
            }
    });
    card.OtherCMCBtn->click();
    EXPECT_EQ(shown, 1) << "the other card, not this one";

    // the documents: the application and a letter; the correspondence on its own tab
    card.PageControl->setCurrentWidget(card.DocsTab);
    QApplication::processEvents();
    auto* docs = ui::ChildOf<client::details::T_DocFrm>(*card.DocsTab);
    ASSERT_NE(docs, nullptr) << "the page embeds the documents form";
    ASSERT_EQ(docs->DocTabControl->count(), 3);
    EXPECT_EQ(docs->DocTabControl->tabText(1), QStringLiteral("Переписка"));
    EXPECT_EQ(docs->CDS_->RecordCount(), 2);
    docs->DocTabControl->setCurrentIndex(1);
    ASSERT_EQ(docs->CDS_->RecordCount(), 1);
    EXPECT_EQ(docs->CDS_->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("02-14/356"));
    docs->DocTabControl->setCurrentIndex(2);

    // a typed code: an unknown one is refused with the card's text, a plot is taken with its address
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    Variant code(QStringLiteral("987654"));
    QString error;
    bool valid = true;
    card.ObjIDDBEdit->OnValidate(card.ObjIDDBEdit, code, error, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(error, QStringLiteral("Объект с кодом 987654 в Базе не найден!\r\n\r\nДля отмены нажмите ESC!"));
    code = Variant(QStringLiteral(" 204 "));
    valid = true;
    card.ObjIDDBEdit->OnValidate(card.ObjIDDBEdit, code, error, valid);
    EXPECT_TRUE(valid) << error.toStdString();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 204);
    EXPECT_FALSE(card.CDS->FieldByName(QStringLiteral("ObjAdr")).AsString().isEmpty());
    EXPECT_TRUE(card.ObjCardBtn->isEnabled());
    card.CDS->FieldByName(QStringLiteral("EGRPSpCMCRequestForm_ID")).SetAsInteger(1);
    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select Obj_ID || '|' || EGRPSpCMCRequestForm_ID from CitizensManyChildren where ID = 1"), "204|1");

    // a queue that hands out property asks no land certificates
    Sql("update SpCMCKind set ObjSpReestr_ID = 2 where ID = 190 returning ID");
    client::services::RefBookDataSet(QStringLiteral("SpCMCKindCDS")).Refresh();
    client::claims::TCMCCardFrm other;
    ASSERT_TRUE(other.Init(page->CDS, 28, 1, 2, false, nullptr));
    EXPECT_TRUE(other.EGRPGroup->isHidden());
    EXPECT_TRUE(other.ZUGroup->isHidden());
}

TEST_F(QueueLandCardsTest, TheQueueRegisterNamesEachCardsKindAndASubjectCardListsTheCardsItBelongsTo)
{
    // the register tree's "open in a new tab" of the queue
    TMainReestrPage* page = FMain->Reestrs;
    QTreeWidgetItem* node = page->FindNode(28);
    ASSERT_NE(node, nullptr);
    QMenu menu;
    ASSERT_TRUE(client::BuildReestrMenuPM(&menu, *page, node));
    for (QAction* a : menu.actions())
        if (a->objectName() == QLatin1String("OpenInTabN"))
            a->trigger();
    auto* list = FMain->findChild<client::claims::TCMCSpisFrm*>();
    ASSERT_NE(list, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_EQ(list->CDS->RecordCount(), 3);
    for (list->CDS->First(); !list->CDS->Eof(); list->CDS->Next())
        EXPECT_EQ(list->CDS->FieldByName(QStringLiteral("Kind")).AsString(),
            QStringLiteral("Очередь многодетных семей на участки для ИЖС"));

    // embedded in a subject's card: the cards where the subject applies, or belongs to an applicant's family
    Sql("update Family set UrFiz_ID = 315 where ID = 2 returning ID");
    TMainReestrPage* persons = List(8, 309);
    ASSERT_NE(persons, nullptr);
    client::subjects::TUrFizCardFrm subject;
    ASSERT_TRUE(subject.Init(persons->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 1));
    client::claims::TCMCSpisFrm embedded;
    ASSERT_TRUE(embedded.CheckFormAvailable(subject, QStringLiteral("CMC")));
    embedded.Init(subject, QStringLiteral("CMC"));
    ASSERT_NE(embedded.CDS, nullptr);
    ASSERT_EQ(embedded.CDS->RecordCount(), 1);
    EXPECT_EQ(embedded.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    EXPECT_EQ(embedded.UrFizCDS, subject.CDS) << "a card added here has the subject as its applicant";
    EXPECT_EQ(embedded.FilterSTR, QStringLiteral("Заявитель или член семьи заявителя"));
    ASSERT_TRUE(persons->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(315))));
    embedded.Init(subject, QStringLiteral("CMC"));
    EXPECT_EQ(embedded.ParentCDSID, 315);
    ASSERT_EQ(embedded.CDS->RecordCount(), 1) << "a family member of card 1's applicant";
    EXPECT_EQ(embedded.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    try {
        embedded.Init(subject, QStringLiteral("Docs"));
        ADD_FAILURE() << "a foreign alias";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Форма не поддерживает инициализацию с псевдонимом \"Docs\""));
    }
}

TEST_F(QueueLandCardsTest, AnInspectionStageFinishedWithItsResultAddsTheNextStageOnce)
{
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    client::services::ClearConstCache();
    FMain->Reestrs->RebuildReestrMenu();
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 1, false, Variant::Null(), Variant::Null()));
    card.show();
    card.PageControl->setCurrentWidget(card.EtapTab);
    QApplication::processEvents();
    auto* etaps = ui::ChildOf<client::details::TzkEtapFrm>(*card.EtapTab);
    ASSERT_NE(etaps, nullptr) << "the page embeds the stages";
    db::TDataSet& rows = *etaps->CDS_;
    ASSERT_EQ(rows.RecordCount(), 1) << "the demo's field survey, ended 13.05.2024";
    etaps->CreateNextEtap(QStringLiteral("zkSpEtapResult_ID"), Variant(int32_t(1)));
    EXPECT_EQ(rows.RecordCount(), 1) << "a card only viewed adds nothing";

    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    // the book: the survey done ("Выполнено") is followed by the second stage
    etaps->CreateNextEtap(QStringLiteral("zkSpEtapResult_ID"), Variant(int32_t(1)));
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("ID")).AsInteger(), 1) << "the changed row stays current";
    rows.Edit();
    rows.FieldByName(QStringLiteral("zkSpEtapResult_ID")).SetAsInteger(1);
    rows.Post();
    ASSERT_TRUE(rows.Locate(QStringLiteral("zkSpEtap_ID"), Variant(int32_t(2))));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2024, 5, 14));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Executor_ID")).AsInteger(), 1);
    // finished again: the inspection has that stage already
    rows.Locate(QStringLiteral("ID"), Variant(int32_t(1)));
    etaps->CreateNextEtap(QStringLiteral("EndDat"), Variant(TDateTime(Day(2024, 5, 15))));
    EXPECT_EQ(rows.RecordCount(), 2);
    // a result without an end adds nothing
    rows.Edit();
    rows.FieldByName(QStringLiteral("EndDat")).Clear();
    rows.Post();
    rows.Locate(QStringLiteral("zkSpEtap_ID"), Variant(int32_t(2)));
    rows.Delete();
    rows.Locate(QStringLiteral("ID"), Variant(int32_t(1)));
    etaps->CreateNextEtap(QStringLiteral("zkSpEtapResult_ID"), Variant(int32_t(1)));
    EXPECT_EQ(rows.RecordCount(), 1);
    rows.Edit();
    rows.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2024, 5, 13)));
    etaps->CreateNextEtap(QStringLiteral("EndDat"), Variant(TDateTime(Day(2024, 5, 13))));
    ASSERT_EQ(rows.RecordCount(), 2);

    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(
        Sql("select string_agg(zkSpEtap_ID || ':' || to_char(BegDat, 'YYYY-MM-DD') || ':' || coalesce(zkSpEtapResult_ID::text, "
            "'-'), ',' order by zkSpEtap_ID) from zkEtap where zkMain_ID = 1"),
        "1:2024-05-13:1,2:2024-05-14:-");

    // another stage for a row whose result belongs to its own: the result goes, after the question
    card.EditBtnClick();
    ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    Boxes->Texts.clear();
    EXPECT_TRUE(etaps->StageChangeAccepted(Variant(int32_t(1))));
    EXPECT_TRUE(Boxes->Texts.isEmpty());
    EXPECT_TRUE(etaps->StageChangeAccepted(Variant(int32_t(3))));
    EXPECT_TRUE(Boxes->Texts.join(QString()).contains(QStringLiteral("При изменении этапа необходимо очистить")));
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("zkSpEtapResult_ID")).IsNull());
    rows.Cancel();

    // a new inspection starts with the stages its register creates always
    client::claims::TzkMainCardFrm fresh;
    ASSERT_TRUE(fresh.Init(page->CDS, 29, 3, false, Variant::Null(), Variant::Null()));
    auto* created = ui::ChildOf<client::details::TzkEtapFrm>(*fresh.EtapTab);
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->CDS_->RecordCount(), 1);
    EXPECT_EQ(created->CDS_->FieldByName(QStringLiteral("zkSpEtap_ID")).AsInteger(), 1) << "the preparation, not the other two";
    EXPECT_EQ(created->CDS_->FieldByName(QStringLiteral("zkMain_ID")).AsInteger(),
        fresh.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
}

TEST_F(QueueLandCardsTest, ANewPlannedInspectionTakesTheIDOfThePeriodOfTheOpenPlanOrOfTheCurrentMonth)
{
    using client::claims::TzkMainCardFrm;
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    client::services::ClearConstCache();
    FMain->Reestrs->RebuildReestrMenu();
    EXPECT_EQ(TzkMainCardFrm::GetPlanPeriod(195), 0) << "plans not kept by period";

    Sql("update Const set Val = '2' where WorkName = 'zkPlanSpPeriodTypeID' returning ID"); // quarters
    client::services::ClearConstCache();
    const int quarter = 13 + (TDateTime::Today().ToQDate().month() - 1) / 3; // the demo's quarters are 13..16
    EXPECT_EQ(TzkMainCardFrm::GetPlanPeriod(195), quarter) << "no open plan with a period: the current quarter";
    // the latest open plan's period number 3 names the third quarter, whose ID is 15; an older plan does not count
    Sql("insert into zkPlan (ID, zkSpReestr_ID, Year, zkSpPlanState_ID, NumPeriod) values (900001, 195, 2031, 1, 3), "
        "(900002, 195, 2030, 1, 4) returning ID");
    EXPECT_EQ(TzkMainCardFrm::GetPlanPeriod(195), 15);

    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 3, false, Variant::Null(), Variant::Null()));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpPeriod_ID")).AsInteger(), 15);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Year")).AsInteger(), 2031);
}

TEST_F(QueueLandCardsTest, TheQueueCardsFamilyPageNamesTheMembersTypedByHand)
{
    TMainReestrPage* page = List(28, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TCMCCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 28, 1, 1, false, nullptr));
    card.show();
    card.PageControl->setCurrentWidget(card.FamilyTab);
    QApplication::processEvents();
    auto* family = ui::ChildOf<client::details::T_FamilyFrm>(*card.FamilyTab);
    ASSERT_NE(family, nullptr);
    // the queue's members are shown as linked ones: the column "ФИО" carries the names typed in
    const ui::TDataSetModel& model = family->Grid->Model();
    const int fio = model.ColumnOfField(QStringLiteral("UrFizFullName"));
    ASSERT_GE(fio, 0);
    EXPECT_FALSE(family->Grid->isColumnHidden(fio));
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << model.DisplayText(r, fio);
    EXPECT_EQ(names,
        (QStringList {QStringLiteral("Брагина Ольга Петровна"), QStringLiteral("Брагин Илья Кириллович"),
            QStringLiteral("Брагина Софья Кирилловна"), QStringLiteral("Брагин Артём Кириллович")}));
    // a member linked to a subject shows the subject's name and address
    Sql("update Family set UrFiz_ID = 309 where ID = 1 returning ID");
    family->CDS_->Close();
    family->CDS_->Open();
    ASSERT_TRUE(family->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    EXPECT_EQ(family->CDS_->FieldByName(QStringLiteral("UrFizFullName")).AsString(),
        QString::fromStdString(Sql("select FullName from UrFiz where ID = 309")));
    EXPECT_FALSE(family->CDS_->FieldByName(QStringLiteral("Adr")).AsString().isEmpty());
}

// The queue card viewed closes with "Закрыть"; in the change mode the same button cancels ("Отменить"),
// and it closes with "Закрыть" again after the save.
TEST_F(QueueLandCardsTest, TheQueueCardClosesInViewAndCancelsInEdit)
{
    TMainReestrPage* page = List(28, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TCMCCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 28, 1, 1, false, nullptr));
    card.show();
    auto visibleTexts = [&] {
        QStringList r;
        for (QPushButton* b : card.BtnPanel->findChildren<QPushButton*>())
            if (b->isVisible())
                r << b->text();
        return r;
    };
    EXPECT_TRUE(visibleTexts().contains(QStringLiteral("Закрыть"))) << visibleTexts().join('|').toStdString();
    EXPECT_FALSE(visibleTexts().contains(QStringLiteral("Отменить"))) << visibleTexts().join('|').toStdString();
    EXPECT_TRUE(card.ExitBtn->isEnabled());
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    EXPECT_EQ(card.ExitBtn->text(), QStringLiteral("Отменить"));
    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(card.ExitBtn->text(), QStringLiteral("Закрыть"));
    card.Press(card.ExitBtn);
    EXPECT_FALSE(card.isVisible());
}

TEST_F(QueueLandCardsTest, TheInspectionsSubjectIsChosenOrTypedAndBringsItsNameTaxNumberAndAddress)
{
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    client::services::ClearConstCache();
    FMain->Reestrs->RebuildReestrMenu();
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    auto subject = [this](int AID) {
        return QString::fromStdString(Sql("select FullName || '|' || coalesce(INN, '') || '|' || "
                                          "left(RepGetAdrStrEx(ID, 0, 0), 2048) from UrFiz where ID = "
            + std::to_string(AID)));
    };
    auto shown = [](client::claims::TzkMainCardFrm& ACard) {
        auto text = [&ACard](const char* AField) { return ACard.CDS->FieldByName(QString::fromLatin1(AField)).AsString(); };
        return QStringList {text("SubjName"), text("SubjINN"), text("SubjAdr")}.join(u'|');
    };

    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 1, false, Variant::Null(), Variant::Null()));
    card.show();
    EXPECT_FALSE(card.ChooseSubjBtn->isEnabled()) << "read only in view mode";
    EXPECT_TRUE(card.SubjCardBtn->isEnabled());
    EXPECT_TRUE(card.SubjTelBtn->isEnabled());
    EXPECT_EQ(card.SubjIDDBEdit->toolTip(),
        QStringLiteral("ИНН: ") + subject(309).section(u'|', 1, 1) + QStringLiteral("\r\nАдрес: ")
            + subject(309).section(u'|', 2));

    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    ASSERT_TRUE(card.ChooseSubjBtn->isEnabled());
    StepInModal<client::subjects::TUrFizSpisFrm>([](client::subjects::TUrFizSpisFrm& w) {
        w.ClearFilterBtnClick();
        ASSERT_TRUE(w.CDS && w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(306))));
        w.OkBtnClick();
    });
    card.ChooseSubjBtn->click();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 306);
    EXPECT_EQ(shown(card), subject(306));

    // a typed code: blank and unknown codes are refused, a subject's code brings its name
    struct Case {
        const char* Code;
        bool Valid;
        const char* Error;
        int Subject;
    } cases[] = {
        {"", false, "Субъект проверки обязательно должен быть указан!", 306},
        {"987654", false, "Для отмены нажмите ESC!", 306},
        {"3o2", false, "Для отмены нажмите ESC!", 306},
        {" 302 ", true, "", 302},
    };
    for (const Case& c : cases) {
        Variant code {QString::fromUtf8(c.Code)};
        QString error;
        bool valid = true;
        card.SubjIDDBEdit->OnValidate(card.SubjIDDBEdit, code, error, valid);
        EXPECT_EQ(valid, c.Valid) << c.Code;
        EXPECT_EQ(error, QString::fromUtf8(c.Error)) << c.Code;
        if (valid)
            card.CDS->FieldByName(QStringLiteral("Subj_ID")).SetValue(code);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), c.Subject) << c.Code;
        EXPECT_EQ(shown(card), subject(c.Subject)) << c.Code;
    }
    // the demo's inspection has begun although its state says not: the save offers the state its dates give
    card.SaveBtnClick();
    EXPECT_EQ(Boxes->Texts, QStringList {QStringLiteral("Изменить состояние карточки на \"ПРОВОДИТСЯ\"?")});
    EXPECT_EQ(Sql("select Subj_ID || '|' || zkSpState_ID from zkMain where ID = 1"), "302|2");
}

TEST_F(QueueLandCardsTest, AnInspectionsStateChosenByHandIsKeptUnlessTheSaveIsToldOtherwise)
{
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    client::services::ClearConstCache();
    FMain->Reestrs->RebuildReestrMenu();
    Sql("update zkMain set zkSpState_ID = 2 where ID = 1 returning ID"); // begun, as its start date says
    struct Case {
        int Hand; // the state chosen by hand
        int Button; // 0 "Да", 1 "Нет"
        const char* Saved;
    } cases[] = {{3, 1, "3"}, {1, 0, "2"}};
    for (const Case& c : cases) {
        TMainReestrPage* page = List(29, 1);
        ASSERT_NE(page, nullptr);
        client::claims::TzkMainCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, 29, 2, false, Variant::Null(), Variant::Null()));
        card.show();
        ASSERT_FALSE(card.StateDBLEdit->ReadOnly());
        Boxes->Texts.clear();
        Boxes->Button = [&c](const QString&) { return c.Button; };
        if (card.CDS->State() != db::dsEdit)
            card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("zkSpState_ID")).SetAsInteger(c.Hand);
        card.SaveBtnClick();
        EXPECT_EQ(Said(), QStringList {QStringLiteral("Изменить состояние карточки на \"ПРОВОДИТСЯ\"?")}) << c.Hand;
        EXPECT_EQ(Sql("select zkSpState_ID from zkMain where ID = 1"), c.Saved) << c.Hand;
    }
    Boxes->Button = nullptr;

    // the actual dates move the state at once, without a question; the planned start names its month
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 2, false, Variant::Null(), Variant::Null()));
    card.show();
    if (card.CDS->State() != db::dsEdit)
        card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2024, 5, 24)));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("zkSpState_ID")).AsInteger(), 3);
    card.CDS->FieldByName(QStringLiteral("EndDat")).Clear();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("zkSpState_ID")).AsInteger(), 2) << "the start is still set";
    card.CDS->FieldByName(QStringLiteral("PlanBegDat")).SetAsDateTime(TDateTime(Day(2025, 9, 10)));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpMonth_ID")).AsInteger(), 9);
    // another register brings its own default form
    card.CDS->FieldByName(QStringLiteral("zkSpReestr_ID")).SetAsInteger(198);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("zkSpForm_ID")).AsInteger(), 2);
    card.CancelBtnClick();
}

TEST_F(QueueLandCardsTest, ANewInspectionTakesItsRegistersFormAndTheYearOfTheSubjectsPlanWhenItHasNone)
{
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    client::services::ClearConstCache();
    FMain->Reestrs->RebuildReestrMenu();
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    struct Case {
        bool Linked; // the subject's register is tied to the plan register
        int Year; // 0: left empty
    } cases[] = {{false, 0}, {true, 2024}};
    for (const Case& c : cases) {
        Sql(std::string("update SpReestr set zkSpReestr_ID = ") + (c.Linked ? "195" : "null")
            + " where ID = (select SpReestr_ID from UrFiz where ID = 302) returning ID");
        client::claims::TzkMainCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, 29, 3, false, Variant::Null(), Variant::Null()));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("zkSpForm_ID")).AsInteger(), 1) << "the register's default form";
        card.CDS->FieldByName(QStringLiteral("Year")).Clear();
        ASSERT_TRUE(card.SetSubject(302));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Year")).AsInteger(), c.Year) << c.Linked;
        EXPECT_FALSE(card.SetSubject(987654)) << "no such subject";
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 302);
    }
    // the first category and the first duration, no category when the book has none
    for (const bool categories : {true, false}) {
        if (!categories)
            Sql("update zkMain set zkSpKat_ID = null; delete from zkSpKat; select 1");
        client::claims::TzkMainCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, 29, 3, false, Variant::Null(), Variant::Null()));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("zkSpKat_ID")).AsString(), categories ? QStringLiteral("1") : QString());
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("zkSpPlanDuration_ID")).AsInteger(), 1);
        ASSERT_NE(card.PlanDurationDBLEdit, nullptr);
        EXPECT_FALSE(card.PlanDurationDBLEdit->ReadOnly()) << "a new card's duration is the clerk's to choose";
        card.CancelBtnClick();
    }
}

TEST_F(QueueLandCardsTest, TheInspectionsRegisterListHoldsItsTreeItemsRegistersAndItsResultTakesADocument)
{
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    client::services::ClearConstCache();
    FMain->Reestrs->RebuildReestrMenu();
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    const client::services::TReestrMenuItem* item = client::forms::ReestrItemOfArg(29);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->ReestrIDList, (client::services::TReestrIDList {195})) << "the land-control node";
    auto ids = [](db::TDataSet& AList) {
        QStringList r;
        for (AList.First(); !AList.Eof(); AList.Next())
            r << AList.FieldByName(QStringLiteral("ID")).AsString();
        return r.join(u',');
    };
    db::TDataSet& registers = client::services::RefBookDataSet(QStringLiteral("zkSpReestrCDS"));

    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 2, false, Variant::Null(), Variant::Null()));
    card.show();
    // down, the list holds the node's registers only; closed, the book is whole again
    auto* combo = static_cast<ui::TLookupCombo*>(card.ReestrDBLEdit->InnerWidget());
    combo->showPopup();
    EXPECT_EQ(ids(registers), QStringLiteral("195"));
    combo->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(ids(registers), QStringLiteral("195,198"));
    Variant none;
    QString error;
    bool valid = true;
    card.ReestrDBLEdit->OnValidate(card.ReestrDBLEdit, none, error, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(error, QStringLiteral("Реестр обязательно должен быть указан!"));

    // the result's base document: chosen among the inspection's documents, kept, unlinked after the question
    EXPECT_TRUE(card.ResultDocBtn->isEnabled());
    EXPECT_FALSE(card.ResultDocDelBtn->isEnabled()) << "nothing linked";
    QString offered;
    Boxes->CloseDocumentChoosers = false;
    StepInModal<client::details::T_DocFrm>([&offered](client::details::T_DocFrm& d) {
        QStringList numbers;
        for (d.CDS_->First(); !d.CDS_->Eof(); d.CDS_->Next())
            numbers << d.CDS_->FieldByName(QStringLiteral("NDoc")).AsString();
        offered = numbers.join(u',');
        ASSERT_TRUE(d.CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("А-17"))));
        d.ChooseBtn->click();
    });
    card.ResultDocBtn->click();
    EXPECT_EQ(offered, QStringLiteral("А-17,П-17")) << "the inspection's own documents";
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ResultDocs_ID")).AsInteger(), 13500);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ResultDocStr")).AsString(), QStringLiteral("№ А-17 от 24.05.2024"));
    EXPECT_TRUE(card.ResultDocDelBtn->isEnabled());
    Boxes->Button = [](const QString&) { return 1; }; // the state stays as it is
    card.SaveBtnClick();
    ASSERT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select ResultDocs_ID from zkMain where ID = 1"), "13500");
    EXPECT_TRUE(card.ResultDocBtn->isEnabled()) << "a linked document is shown in view mode too";
    EXPECT_FALSE(card.ResultDocDelBtn->isEnabled());

    card.EditBtnClick();
    struct Case {
        int Answer; // 1 "Да", 2 "Отмена"
        int Linked;
    } cases[] = {{2, 13500}, {1, 0}};
    for (const Case& c : cases) {
        Questions.clear();
        Answers = {c.Answer};
        card.ResultDocDelBtn->click();
        EXPECT_EQ(Questions, QStringList {QStringLiteral("Удалить ссылку на документ?")}) << c.Answer;
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ResultDocs_ID")).AsInteger(), c.Linked) << c.Answer;
    }
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("ResultNDoc")).IsNull());
    EXPECT_FALSE(card.ResultDocDelBtn->isEnabled());
    Boxes->Button = [](const QString&) { return 1; };
    card.SaveBtnClick();
    EXPECT_EQ(Sql("select coalesce(ResultDocs_ID::text, 'null') from zkMain where ID = 1"), "null");
}

TEST_F(QueueLandCardsTest, TheServerLetsOnlyTheCuratorOrAGrandAdministratorChangeAnInspection)
{
    GrantLandControlToTheAccountingStaff();
    // each case's row read before, as the register list reads it
    auto read = [this](int ACurator) {
        Sql("update zkMain set Kurator_ID = " + std::to_string(ACurator) + " where ID = 1 returning ID");
        auto rows = client::services::GetNewReestrDataSet(13);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = 1");
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sMZK"));
        if (!item || !client::services::ApplyReestrMenuFilter(item, rows.get(), text, options) || rows->RecordCount() != 1)
            rows.reset();
        return rows;
    };
    struct Case {
        int Curator;
        const char* Saved;
        std::unique_ptr<db::TDataSet> Row;
    } cases[] = {{1, "<null>", read(1)}, {3, "ivanova", read(3)}};
    LogInAs(3, QStringLiteral("ivanova"));
    for (Case& c : cases) {
        SCOPED_TRACE(c.Curator);
        ASSERT_NE(c.Row, nullptr);
        Sql("update zkMain set Kurator_ID = " + std::to_string(c.Curator) + " where ID = 1 returning ID");
        c.Row->Edit();
        c.Row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("ivanova"));
        c.Row->Post();
        QString refused;
        Errors.clear();
        ClientFixture::Errors.clear();
        try {
            if (auto* cds = dynamic_cast<db::TClientDataSet*>(c.Row.get()))
                cds->ApplyUpdates(0);
        } catch (const std::exception& e) {
            refused = QString::fromUtf8(e.what());
        }
        refused += Said().join(QStringLiteral("\n"));
        EXPECT_EQ(Sql("select Prim from zkMain where ID = 1"), c.Saved);
        EXPECT_EQ(refused.contains(QStringLiteral("Изменять карточку проверки может только её куратор!")), c.Curator != 3)
            << refused.toStdString();
    }
}

TEST_F(QueueLandCardsTest, TheObjectsStagesAndDecisionsOfAnInspectionAreChangedAloneOnlyByItsCurator)
{
    GrantLandControlToTheAccountingStaff();
    LogInAs(3, QStringLiteral("ivanova"));
    const QString kRefusal = QStringLiteral("Изменять карточку проверки может только её куратор!");
    struct Table {
        const char* Provider;
        std::vector<std::pair<const char*, int>> Params;
        const char* Saved; // the note of the demo's row after the change
    } tables[] = {
        {"zkObjProv", {{"ID", 1}}, "select coalesce(Prim, '<null>') from zkObj where ID = 1"},
        {"zkEtapProv", {{"ID", 1}}, "select coalesce(Prim, '<null>') from zkEtap where ID = 1"},
        {"zkPrescriptProv", {{"zkObj_ID", 1}, {"zkMain_ID", 1}}, "select coalesce(Prim, '<null>') from zkPrescript where ID = 1"},
    };
    struct Case {
        int Curator;
        bool Refused;
    } cases[] = {{1, true}, {3, false}};
    for (const Case& c : cases) {
        Sql("update zkMain set Kurator_ID = " + std::to_string(c.Curator) + " where ID = 1 returning ID");
        for (const Table& t : tables) {
            SCOPED_TRACE(std::string(t.Provider) + " curator " + std::to_string(c.Curator));
            db::TClientDataSet rows;
            rows.SetRemoteServer(&Svc().Providers());
            rows.SetProviderName(QLatin1String(t.Provider));
            for (const auto& [name, value] : t.Params)
                rows.Params().CreateParam(TFieldType::ftInteger, QLatin1String(name)).SetValue(Variant(int32_t(value)));
            rows.Open();
            ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(1))));
            rows.Edit();
            rows.FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("ivanova"));
            rows.Post();
            const QString said = ApplyAlone(rows);
            EXPECT_EQ(said.contains(kRefusal), c.Refused) << said.toStdString();
            EXPECT_EQ(Sql(t.Saved), c.Refused ? "<null>" : "ivanova");
        }
        // a new object for the inspection is a change of it as well
        db::TClientDataSet objects;
        objects.SetRemoteServer(&Svc().Providers());
        objects.SetProviderName(QStringLiteral("zkObjProv"));
        objects.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ID")).SetValue(Variant(int32_t(1)));
        objects.Open();
        objects.Append();
        objects.FieldByName(QStringLiteral("ID")).SetAsInteger(13700 + c.Curator);
        objects.FieldByName(QStringLiteral("zkMain_ID")).SetAsInteger(1);
        objects.FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(203);
        objects.Post();
        const QString said = ApplyAlone(objects);
        EXPECT_EQ(said.contains(kRefusal), c.Refused) << said.toStdString();
        EXPECT_EQ(Sql("select count(*) from zkObj where ID = " + std::to_string(13700 + c.Curator)), c.Refused ? "0" : "1");
    }
}

TEST_F(QueueLandCardsTest, ACuratorWhoHandsTheInspectionOnSavesItsObjectsWithIt)
{
    GrantLandControlToTheAccountingStaff();
    Sql("update zkMain set Kurator_ID = 3 where ID = 1 returning ID");
    // the register's row as its list reads it
    auto rows = client::services::GetNewReestrDataSet(13);
    QString text;
    client::services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.ID = 1");
    const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sMZK"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, rows.get(), text, options));
    ASSERT_EQ(rows->RecordCount(), 1);
    FMain.reset();
    LogInAs(3, QStringLiteral("ivanova"));
    FMain = std::make_unique<TMain>(*FDM);
    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(rows.get(), 29, 1, false, Variant::Null(), Variant::Null()));
    card.show();
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2) << "the curator edits";
    card.PageControl->setCurrentWidget(card.ObjTab);
    QApplication::processEvents();
    db::TDataSet* objects = card.DetailDataSet(QStringLiteral("Obj"));
    ASSERT_TRUE(objects && objects->Active() && objects->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    objects->Edit();
    objects->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("передано"));
    objects->Post();
    // the record goes before its objects in the one save: the objects still follow the curator who saved
    if (card.CDS->State() != db::dsEdit)
        card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Kurator_ID")).SetAsInteger(1);
    Boxes->Button = [](const QString&) { return 1; };
    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select m.Kurator_ID || '|' || o.Prim from zkMain m join zkObj o on o.zkMain_ID = m.ID where o.ID = 1"),
        "1|передано");
}
