// Choosing a contract's objects over the real server and demo database: premises chosen together for an
// empty row of a lease, with a pledged one asked about or refused by the contract's register; and the
// land card's short view of the main plot, which chooses it through the objects form and is saved.
#include "LeaseCardFixture.h"
#include "client/forms/FieldValues.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArObjExpressForm.h"
#include "client/leases/LArCardForm.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/LandSpisForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <set>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;

namespace {

// The fixture adds two helpers that read the live card's data sets, so the tests compare the rows
// the card holds rather than what a grid paints.
class ArObjChoiceTest : public LeaseCardTest {
protected:
    // The page is shown first and its sub-form looked up afterwards. The cast gives null when
    // there is no such form or it has another type, so callers assert on the result. The land card
    // is passed here too, as a TArCardFrm.
    static client::leases::T_ArObjFrm* Objects(client::leases::TArCardFrm& ACard)
    {
        ACard.ShowPage(QStringLiteral("ArObjTab"));
        return dynamic_cast<client::leases::T_ArObjFrm*>(ACard.SubForm(QStringLiteral("ArObj")));
    }
    // Returns the object IDs in row order and keeps duplicates, so a comparison also catches a
    // wrong order or a row too many. The walk leaves the cursor past the last row; a caller that
    // needs a certain row has to find it again.
    static std::vector<int> ObjIDs(db::TDataSet& ARows)
    {
        ARows.CheckBrowseMode();
        std::vector<int> ids;
        for (ARows.First(); !ARows.Eof(); ARows.Next())
            ids.push_back(ARows.FieldByName(QStringLiteral("Obj_ID")).AsInteger());
        return ids;
    }
};

// Selects the first ACount rows of a register list, hands their IDs to AChosen and chooses them.
template <typename TList> void ChooseFirstRows(int ACount, std::function<void(const std::vector<int>&)> AChosen)
{
    // The step is armed here and runs later, once the click that follows has opened the modal
    // list; calling this after the click would be too late. The lambda holds ACount and AChosen by
    // value because this function has returned by then, while whatever AChosen itself refers to
    // must still be alive.
    StepInModal<TList>([ACount, AChosen](TList& w) {
        QAbstractItemModel* m = w.View->model();
        const int id = ui::FindColumnIndexByFieldName(*w.View, QStringLiteral("ID"));
        std::vector<int> ids;
        // Without this a row selected when the list opened would be chosen as well, though it is
        // missing from ids.
        w.View->clearSelection();
        // Stops at ACount rows or at the end of the list, whichever comes first. A short list
        // therefore gives fewer IDs without an error here, and the callers check for that.
        for (int r = 0; r < m->rowCount() && int(ids.size()) < ACount; ++r) {
            // Select adds to the selection instead of replacing it, and Rows widens the single
            // cell to its whole row, so the rows pile up from pass to pass.
            w.View->selectionModel()->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ids.push_back(m->index(r, id).data().toInt());
        }
        // The callback runs before OK is pressed, which lets a test change the database between
        // the selection and the check of the choice.
        AChosen(ids);
        w.OkBtnClick();
    });
}

} // namespace

TEST_F(ArObjChoiceTest, PremisesChosenTogetherForAnEmptyRowGiveARowEachAndAPledgedOneFollowsTheRegister)
{
    // a lease asks about a pledged premises (the first answer keeps it); a buy-out never takes one
    // an emergency one is asked about too, but refused for a signed buy-out
    struct Case {
        // Node and Contract find the row in the register list, and Node and Reestr also go to the
        // card's Init. The contract of register 113 keeps the pledged premises once asked, the one
        // of register 182 leaves it out.
        int Node, Contract, Reestr;
        bool Kept;
    } cases[] = {{10, 1, 113, true}, {6500, 6500, 182, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reestr);
        TMain main(*FDM);
        TMainReestrPage* page = RegisterList(main, c.Node, c.Contract);
        ASSERT_NE(page, nullptr);
        MessageLog messages;
        client::leases::TArCardFrm card;
        // The fifth argument, 2, opens the card for editing; the land test below passes 1 there to
        // view a contract.
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, c.Reestr, c.Node, 2, true, true, 0, 0, 0, false, false, nullptr, false));
        card.show();
        client::leases::T_ArObjFrm* objects = Objects(card);
        ASSERT_NE(objects, nullptr);
        // Taken before a row is added, so the expectation also holds for a contract that already
        // has objects.
        const std::vector<int> before = ObjIDs(*objects->CDS_);
        std::vector<int> chosen;
        // This runs while the modal list is still open. The pledge is written for AIDs.at(1), a
        // row already selected, so the list offered it as a free one and the check made on
        // choosing has to notice the change.
        ChooseFirstRows<client::objects::TAppartSpisFrm>(3, [&](const std::vector<int>& AIDs) {
            chosen = AIDs;
            // the second one is pledged by the time the choice is checked
            Sql("insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, BegDat, SpBase_ID) "
                "values (990091, 990091, 990091, 0, 2, 127, '127/2024-001', '2024-01-01', 1);"
                "insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, FromTo) values (990091, 990091, 990091, "
                + std::to_string(AIDs.at(1)) + ", 'Y', '2024-01-01', false); select 1");
        });
        // The empty row has to exist before the choice: the first premises fills it and the others
        // get rows of their own. The second click returns only after the modal list has closed, so
        // chosen is filled by the next line.
        objects->AddBtn->click();
        objects->ObjBtn->click();
        // Stops the test if the list was never met or had fewer than three premises; chosen[1] is
        // read below.
        ASSERT_EQ(chosen.size(), 3u);
        const QString said = messages.Texts.join(QStringLiteral("\n"));
        std::vector<int> expected = before;
        // With chosen IDs of, say, 7, 8 and 9, a kept pledge expects all three after the old ones.
        // When it is refused, 8 drops out, and so does any other premises named as an emergency
        // one in the messages: if 9 is named, only 7 is added.
        for (size_t i = 0; i < chosen.size(); ++i)
            if (c.Kept || (i != 1 && !said.contains(QStringLiteral("Объект с кодом %1 является аварийным!").arg(chosen[i]))))
                expected.push_back(chosen[i]);
        // The whole list is compared, so an empty row left behind would show up as an extra entry.
        EXPECT_EQ(ObjIDs(*objects->CDS_), expected) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        const QString asked = QStringLiteral("Объект с кодом %1 передан в залог!").arg(chosen[1]);
        // Both registers name the pledged premises; only the one that keeps it goes on to ask
        // whether to include it all the same.
        EXPECT_TRUE(said.contains(asked)) << said.toStdString();
        if (c.Kept) {
            EXPECT_TRUE(said.contains(asked + QStringLiteral("\r\n\r\nВсе равно включить его в договор?"))) << said.toStdString();
        }
        // Drops the rows added in the card, so nothing of the choice reaches the database.
        card.CancelUpdatesCDS();
        // Both cases insert the pledge under ID 990091, so it has to be gone before the next
        // round. The object row goes before the contract it belongs to.
        Sql("delete from ArObj where ID = 990091; delete from Arenda where ID = 990091; select 1");
    }
}

TEST_F(ArObjChoiceTest, TheLandCardsMainPlotIsChosenFromItsGeneralPageAndSavedWithItsShare)
{
    // a land lease without objects yet
    Sql("insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID, DogNum, DogDat, "
        "BegDat, SpKBK_ID, SpUNPThreme_ID, SpBase_ID) values (700000092, 700000092, 700000092, 0, 2, 157, 1, '157/2025-090', "
        "'2025-03-01', '2025-03-01', 2, 2, 1);"
        "insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, EndDat, User_ID) values "
        "(700000092, 700000092, 700000092, 2, '2025-03-01', null, 1); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = RegisterList(main, 11, 700000092);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Zero means nothing has been chosen yet. It is declared outside the block because the saved
    // rows and the reopened card are compared with it after the first card is gone.
    int plot = 0;
    {
        client::leases::TLArCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, 157, 11, 2, true, true, 0, 0, 0, false, false, false, false, false));
        card.show();
        client::leases::TArObjExpressFrm* express = card.ArObjExpressFrm;
        ASSERT_NE(express, nullptr);
        // isVisibleTo asks whether the panel would show inside the card, whatever the state of the
        // windows around it.
        EXPECT_TRUE(express->isVisibleTo(&card));
        EXPECT_FALSE(express->KoefBtn->isEnabled()) << "no main plot yet";
        EXPECT_TRUE(express->ObjBtn->isEnabled());

        // a cancelled choice takes back the row added for it
        StepInModal<client::objects::TLandSpisFrm>([](client::objects::TLandSpisFrm& w) { w.reject(); });
        // The step armed above rejects the list, so this click ends without a plot, and the empty
        // row made for it must not stay.
        express->ObjBtn->click();
        // Fetched without showing its page, unlike in Objects(): the panel on the general page has
        // to work through the objects form while the user stays where he is.
        client::leases::T_ArObjFrm* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
        ASSERT_NE(objects, nullptr);
        EXPECT_TRUE(ObjIDs(*objects->CDS_).empty());

        // Armed anew, since the first step was spent on the cancelled list.
        ChooseFirstRows<client::objects::TLandSpisFrm>(1, [&](const std::vector<int>& AIDs) { plot = AIDs.at(0); });
        express->ObjBtn->click();
        ASSERT_NE(plot, 0);
        // Exactly one row proves both halves: the cancelled attempt left nothing and the second
        // one added a single object.
        EXPECT_EQ(ObjIDs(*objects->CDS_), std::vector<int> {plot});
        EXPECT_EQ(express->ObjIDDBEdit->EditValue().AsString(), QString::number(plot));
        // The coefficient button and the delete item depend on a main plot, so they become
        // available as soon as the row has one.
        EXPECT_TRUE(express->KoefBtn->isEnabled());
        EXPECT_TRUE(express->DelObjItem->isEnabled());
        card.Press(card.SaveBtn);
        // A saved card closes itself. If it is still open, the collected messages say what stopped
        // the save.
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // The result reads like "200:Y" for plot 200: the only object was marked as the main one
    // without the test setting the mark.
    EXPECT_EQ(Sql("select Obj_ID || ':' || IsOsn from ArObj where Key_ID = 700000092"), std::to_string(plot) + ":Y");
    // Shares hang on the object row and not on the contract, hence the join from d.Key_ID to o.ID.
    EXPECT_EQ(Sql("select count(*) from ArObj_Dolja d join ArObj o on o.ID = d.Key_ID where o.Key_ID = 700000092 "
                  "and d.Dolja_Up = 1 and d.Dolja_Down = 1"),
        "1")
        << "a new plot's share 1/1";

    // opened again, the general page shows the plot; viewing, it cannot be changed
    page = RegisterList(main, 11, 700000092);
    ASSERT_NE(page, nullptr);
    client::leases::TLArCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, page->CDS, 157, 11, 1, true, true, 0, 0, 0, false, false, false, false, false));
    card.show();
    ASSERT_NE(card.ArObjExpressFrm, nullptr);
    EXPECT_EQ(card.ArObjExpressFrm->ObjIDDBEdit->EditValue().AsString(), QString::number(plot));
    EXPECT_FALSE(card.ArObjExpressFrm->ChangeObjItem->isEnabled());
}

TEST_F(ArObjChoiceTest, APlotWhoseOwnershipIsDelimitedOffersTheDelimitationKindAndNoKeepsTheContractsKind)
{
    // plot 200 became municipal on 01.02.2019; the kind of a contract on delimitation is in the program
    Sql("insert into Docs (ID, Key_ID, SpDocNapr_ID, DDoc) values (990001, 200, 5, '2019-02-01');"
        "insert into SpLArDogType (ID, Name, MenuName, SpCheckDogNum_ID, IsWithoutMoney, CanModify) values "
        "(167, 'Аренда ЗУ после разграничения', 'Разграничение', 1, 'N', 'N'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = RegisterList(main, 11, 700000006);
    ASSERT_NE(page, nullptr);
    client::leases::TLArCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, page->CDS, 157, 11, 2, true, true, 0, 0, 0, false, false, false, false, false));
    card.show();
    client::leases::T_ArObjFrm* objects = Objects(card);
    ASSERT_NE(objects, nullptr);
    // the card of a lease of a plot not yet delimited (the demo has no such register of its own)
    card.OrmelProperties().SetReestr(168);
    // the question is answered "Нет"
    QStringList asked;
    // CheckLM does not return while its question is open, so the answer has to come from a timer
    // that fires inside the dialog's own event loop. Each tick looks for an active task dialog,
    // notes its text and presses the second button, or the first if there is only one. The click
    // closes the dialog, so each question is noted once.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(QApplication::activeModalWidget())) {
            asked << d->TextLabel->text();
            d->Buttons.value(1, d->Buttons.value(0))->click();
        }
    });
    timer.start();
    objects->CheckLM(200);
    timer.stop();
    ASSERT_EQ(asked.size(), 1) << asked.join(QStringLiteral(" / ")).toStdString();
    // The date is that of the document inserted above, 2019-02-01 written as 01.02.2019, and the
    // kind is given by its Name, not by its MenuName.
    EXPECT_EQ(asked[0],
        QStringLiteral("Право собственности на объект разграничено.\r\nДата разграничения права собственности:01.02.2019\r\n"
                       "Изменить тип договора на \"Аренда ЗУ после разграничения\"?"));
    // Only the card's register property was switched to 168; the contract's own kind was 157 and
    // stays so after "Нет".
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpLArDogType_ID")).AsInteger(), 157);
    // the card of a register that is not one of them asks nothing
    asked.clear();
    // The earlier question is cleared first so that it cannot count here. The timer runs again, so
    // an unexpected question would be answered and reported instead of blocking the test.
    card.OrmelProperties().SetReestr(157);
    timer.start();
    objects->CheckLM(200);
    timer.stop();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QStringLiteral(" / ")).toStdString();
    // Created only now: a log set up earlier would take the question itself, and the timer would
    // find no dialog to answer.
    MessageLog messages;
    card.CancelUpdatesCDS();
}

TEST_F(ArObjChoiceTest, TheQuickEntryFormulaIsTheMainObjectsAndSeveralOfThemAreEditedOnTheObjectsPage)
{
    // 157/2020-012: plot 200 priced by formula 2 (row 5) since 12.05.2020
    TMain main(*FDM);
    TMainReestrPage* page = RegisterList(main, 11, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        client::leases::TLArCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, 157, 11, 2, true, true, 0, 0, 0, false, false, false, false, false));
        card.show();
        client::leases::TArObjExpressFrm* express = card.ArObjExpressFrm;
        ASSERT_NE(express, nullptr);
        EXPECT_FALSE(express->FormulaDBLEdit->ReadOnly());
        // a formula chosen in the panel goes into the main object's own formula row
        ASSERT_TRUE(express->SetFormula(Variant(int32_t(1))));
        auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
        ASSERT_NE(objects, nullptr);
        ASSERT_NE(objects->_FCDS, nullptr);
        // Still one row: the choice changes the formula of the existing row and adds no second
        // one.
        EXPECT_EQ(objects->_FCDS->RecordCount(), 1);
        EXPECT_EQ(objects->_FCDS->FieldByName(QStringLiteral("Formula_ID")).AsInteger(), 1);
        // The contract's own row mirrors the formula, so it must follow the change at once.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArObjFormula_SpID")).AsInteger(), 1);
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Row 5 kept its ID while its formula went from 2 to 1, which shows an update in place.
    EXPECT_EQ(Sql("select Formula_ID from ArObj_Formula where ID = 5"), "1");

    // with a second formula row the list stays shut and the user is sent to the objects page
    Sql("insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat, EndDat) values (990551, 10, 2, '2019-01-01', "
        "'2019-12-31'); select 1");
    page = RegisterList(main, 11, 700000001);
    ASSERT_NE(page, nullptr);
    {
        client::leases::TLArCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, 157, 11, 2, true, true, 0, 0, 0, false, false, false, false, false));
        card.show();
        client::leases::TArObjExpressFrm* express = card.ArObjExpressFrm;
        ASSERT_NE(express, nullptr);
        auto* combo = express->FormulaDBLEdit->findChild<ui::TLookupCombo*>();
        ASSERT_NE(combo, nullptr);
        // The log is shared with the first card, so it is emptied before the messages are counted.
        messages.Texts.clear();
        // Called directly, as if the user had opened the list. The refusal comes at this moment,
        // so the view must stay hidden and a single question must appear.
        combo->showPopup();
        EXPECT_FALSE(combo->view()->isVisible());
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(messages.Texts[0].startsWith(QStringLiteral("При наличии более одной формулы, редактирование формул "
                                                                "осуществляется на вкладке \"Объекты\"")))
            << messages.Texts[0].toStdString();
        EXPECT_EQ(card.PageControl->currentWidget(), card.ArObjTab) << "\"Да\" opens the objects page";
        // taking the formula away deletes the main object's formula of today, not the older one
        ASSERT_TRUE(express->SetFormula(Variant::Null()));
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Of the two rows of object 10 only the one for 2019 is left; row 5, in force since 2020, went
    // with the save.
    EXPECT_EQ(Sql("select string_agg(ID::text, ',' order by ID) from ArObj_Formula where Key_ID = 10"), "990551");
    // Puts row 5 back under its old ID with formula 2 and no end date, because this test first
    // changed it and then deleted it.
    Sql("delete from ArObj_Formula where ID = 990551; insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat, EndDat) "
        "values (5, 10, 2, '2020-05-12', null); select 1");
}

TEST_F(ArObjChoiceTest, AnObjectsOwnerOfTodayIsTheFirstSubjectOfACardWithoutSubjects)
{
    // a land contract of plot 201 without subjects; the plot's demo owner (303) left at the end of 2019, a
    // balance holder (305) holds it since 2020
    Sql("insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID, DogNum, DogDat, "
        "BegDat, SpKBK_ID, SpUNPThreme_ID, SpBase_ID) values (700000093, 700000093, 700000093, 0, 2, 157, 1, '157/2025-091', "
        "'2025-03-01', '2025-03-01', 2, 2, 1);"
        "insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, FromTo) values "
        "(990561, 700000093, 700000093, 201, 'Y', '2025-03-01', false);"
        "insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, User_ID) values "
        "(990561, 700000093, 700000093, 2, '2025-03-01', 1);"
        "update Owners set EndDat = '2019-12-31' where ID = 24;"
        "insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat) values "
        "(990562, 201, 305, 1, '2020-01-01', null); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = RegisterList(main, 11, 700000093);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        client::leases::TLArCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, 157, 11, 2, true, true, 0, 0, 0, false, false, false, false, false));
        card.show();
        card.AddObjOwnerAsArSubj(201);
        db::TDataSet* subjects = card.DetailDataSet(QStringLiteral("ArSubj"));
        ASSERT_NE(subjects, nullptr);
        ASSERT_EQ(subjects->RecordCount(), 1);
        // Owner 303's period ended on 2019-12-31 and 305's has been open since the next day, so
        // only 305 holds the plot today.
        EXPECT_EQ(subjects->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 305);
        EXPECT_EQ(subjects->FieldByName(QStringLiteral("SpSubjType_ID")).AsInteger(), 1) << "the contract's first subject";
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArID")).AsInteger(), 305) << "the main subject mirrored";
        // a card that has a subject takes no further one
        card.AddObjOwnerAsArSubj(201);
        // The second call finds a subject already there and leaves the rows alone, so repeating it
        // makes no duplicate.
        EXPECT_EQ(subjects->RecordCount(), 1);
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select Subj_ID || ':' || SpSubjType_ID from ArSubj where Key_ID = 700000093"), "305:1");
    // The saved subject got an ID the test does not know, so it is deleted by the contract's key.
    // The contract itself goes last, after the rows that hang on it, and owner row 24 is opened
    // again.
    Sql("delete from ArSubj where Key_ID = 700000093; delete from Owners where ID = 990562; "
        "update Owners set EndDat = null where ID = 24; "
        "delete from ArObj where ID = 990561; delete from UNPThreme where Key_ID = 700000093; "
        "delete from LArenda where ID = 700000093; select 1");
}
