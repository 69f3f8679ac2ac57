// The buttons of the contract cards' subjects pages over a real ormhost on the demo database: the
// representatives of a subject row in their window, kept with the other rows' unsaved ones and saved with the
// card; the change of the right holder through the card's assignment; a testator's accruals passed on to the
// heir and saved.
#include "LeaseCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/contracts/AssignmentRightsWizard.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/LArCardForm.h"
#include "client/leases/_LArSubjForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/subjects/RepresentativeForm.h"
#include "db/DataSet.h"
#include "ui/Children.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::T_ArSubjFrm;
using client::leases::TArCardFrm;
using client::leases::TLArCardFrm;
using client::subjects::TRepresentativeFrm;

namespace {

// Each test makes its own TMain over FDM, opens a list page, then a card from that page's data,
// and reaches the subject rows through Subjects. The helpers report failure by their result and
// leave the fatal checks to the test body, since a gtest ASSERT works only in a function that
// returns void.
class SubjectOperationsTest : public LeaseCardTest {
protected:
    // The page's data set is passed for both data set arguments, so the list has to be loaded
    // first. AMode 1 is used below for a card that is just viewed, 2 for one that can be edited
    // and saved.
    bool OpenLand(TLArCardFrm& ACard, TMainReestrPage* APage, int AMode)
    {
        return ACard.Init(APage->CDS, APage->CDS, 157, 11, AMode, true, true, 0, 0, 0, false, false, false, false, false);
    }
    // The card's subjects page, on the subject row ARow.
    static T_ArSubjFrm* Subjects(TArCardFrm& ACard, int ARow)
    {
        // The page is shown before its form is looked up among the card's children. Locate then
        // moves the form's own cursor and the buttons follow that row, so a test changes the
        // subject by calling Locate again. One nullptr stands for a missing form, a missing data
        // set or a row that is not found.
        ACard.ShowPage(QStringLiteral("ArSubjTab"));
        auto* f = ui::ChildOf<T_ArSubjFrm>(ACard);
        if (!f || !f->CDS_ || !f->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(ARow))))
            return nullptr;
        return f;
    }
    // The representatives the window shows for the current row, as "subject:kind", the window cancelled.
    static QStringList ShownRepresentatives(T_ArSubjFrm& AForm)
    {
        QStringList r;
        // The handler is set up before the click, because the click shows a modal window and
        // returns after it has closed. The texts are sorted, so the expected list does not depend
        // on row order: 309:1 comes before 310:2.
        WhenModalOf<TRepresentativeFrm> shown([&](TRepresentativeFrm& w) {
            db::TDataSet& rows = *w.CDS;
            for (rows.First(); !rows.Eof(); rows.Next())
                r << QStringLiteral("%1:%2")
                         .arg(rows.FieldByName(QStringLiteral("UrFiz_ID")).AsInteger())
                         .arg(rows.FieldByName(QStringLiteral("SpRepresentativeType_ID")).AsInteger());
            r.sort();
        });
        AForm.RepresentativeBtn->click();
        // An EXPECT is used because the method returns a value. If no window came up, r is still
        // empty and the caller's comparison fails as well.
        EXPECT_TRUE(shown.Shown) << "the button shows the window";
        return r;
    }
};

TEST_F(SubjectOperationsTest, ARepresentativeAddedStaysWhileAnotherSubjectsOnesAreShownAndIsSavedWithTheCard)
{
    // the former tenant's row of contract 130/2024-009 has a representative of its own
    Sql("insert into Representative (ID, Key_ID, SpRepresentativeType_ID, UrFiz_ID, BegDat, EndDat) "
        "values (15165, 7, 3, 311, timestamp '2023-06-01', timestamp '2023-12-31'); select 1");
    MessageLog messages;
    TMain main(*FDM);
    TMainReestrPage* page = LeaseList(main, 6);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    T_ArSubjFrm* subjects = Subjects(card, 6);
    ASSERT_NE(subjects, nullptr);
    ASSERT_TRUE(subjects->RepresentativeBtn->isEnabled());
    EXPECT_TRUE(subjects->RepresentativeBtn->font().bold()) << "the tenant's representative acts today";
    // a legal representative added to the tenant's row, confirmed
    {
        WhenModalOf<TRepresentativeFrm> add([&](TRepresentativeFrm& w) {
            // A failed ASSERT leaves this lambda, not the test, so the checks after the click
            // still run.
            ASSERT_EQ(w.CDS->RecordCount(), 1);
            w.CDS->Append();
            w.CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(15166);
            // Key_ID ties the new row to subject row 6, for which the window was opened. The lists
            // shown later are told apart by it.
            w.CDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(6);
            w.CDS->FieldByName(QStringLiteral("UrFiz_ID")).SetAsInteger(310);
            w.CDS->FieldByName(QStringLiteral("SpRepresentativeType_ID")).SetAsInteger(2);
            w.CDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2025, 1, 1));
            w.CDS->Post();
            w.OkBtn->click();
        });
        subjects->RepresentativeBtn->click();
        ASSERT_TRUE(add.Shown);
    }
    // the other row's own representative is read beside the unsaved one, which comes back with its row
    ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(7))));
    // Row 7 has one representative, 311, whose term ended on 2023-12-31: the window lists it, but
    // it does not make the button bold.
    EXPECT_FALSE(subjects->RepresentativeBtn->font().bold());
    EXPECT_EQ(ShownRepresentatives(*subjects), QStringList {QStringLiteral("311:3")});
    ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(6))));
    EXPECT_EQ(ShownRepresentatives(*subjects), (QStringList {QStringLiteral("309:1"), QStringLiteral("310:2")}));
    EXPECT_TRUE(subjects->RepresentativeBtn->font().bold());
    ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    // Selecting both subject rows shows that the save neither lost nor moved a representative: 309
    // and 310 stay with row 6 and 311 with row 7, each once.
    EXPECT_EQ(Sql("select string_agg(UrFiz_ID || ':' || Key_ID, ',' order by ID) from Representative where Key_ID in (6, 7)"),
        "309:6,311:7,310:6");
    card.close();
}

TEST_F(SubjectOperationsTest, TheRightHoldersChangeRunsTheCardsAssignmentWhereTheKindAllowsIt)
{
    // gratuitous use is never assigned: the land leases are made so here
    Sql("update SpLArDogType set ReassignRightsDisabled = 'Y' where ID = 157; select 1");
    MessageLog messages;
    TMain main(*FDM);
    {
        TMainReestrPage* page = LeaseList(main, 6);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        T_ArSubjFrm* subjects = Subjects(card, 6);
        ASSERT_NE(subjects, nullptr);
        // isVisibleTo asks whether the button would show if the form did, so the windows above the
        // form do not matter. Visibility and enabling are checked apart: the contract's kind hides
        // the button, while viewing disables it.
        ASSERT_TRUE(subjects->ChangeRightSubjBtn->isVisibleTo(subjects));
        ASSERT_TRUE(subjects->ChangeRightSubjBtn->isEnabled());
        // The card's flag is read while the wizard is up and checked after the click has returned.
        bool onTheCardsRows = false;
        WhenModalOf<client::details::TAssignmentRightsWizardFrm> wizard(
            [&](client::details::TAssignmentRightsWizardFrm&) { onTheCardsRows = card.IsAssignmentRightsWizard; });
        subjects->ChangeRightSubjBtn->click();
        EXPECT_TRUE(wizard.Shown);
        EXPECT_TRUE(onTheCardsRows) << "the card runs its assignment";
        // The test goes no further than the wizard's start, so pending changes are dropped before
        // the card closes.
        card.CancelUpdatesCDS();
        card.close();
    }
    {
        TMainReestrPage* page = LeaseList(main, 6);
        ASSERT_NE(page, nullptr);
        TArCardFrm viewed;
        ASSERT_TRUE(Open(viewed, page, 1));
        viewed.show();
        T_ArSubjFrm* subjects = Subjects(viewed, 6);
        ASSERT_NE(subjects, nullptr);
        EXPECT_TRUE(subjects->ChangeRightSubjBtn->isVisibleTo(subjects));
        EXPECT_FALSE(subjects->ChangeRightSubjBtn->isEnabled());
        viewed.close();
    }
    TMainReestrPage* land = LandList(main, 700015160);
    ASSERT_NE(land, nullptr);
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, land, 2));
    card.show();
    T_ArSubjFrm* subjects = Subjects(card, 15161);
    ASSERT_NE(subjects, nullptr);
    // This card is open for editing like the first one, so the difference comes from the 'Y' set
    // on the kind. The update ran before TMain was made, so reference data read at the start
    // already has it.
    EXPECT_FALSE(subjects->ChangeRightSubjBtn->isVisibleTo(subjects));
    card.CancelUpdatesCDS();
    card.close();
}

TEST_F(SubjectOperationsTest, ATestatorsAccrualsGoToTheHeirAndStayThereAfterTheSave)
{
    MessageLog messages;
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700015160);
    ASSERT_NE(page, nullptr);
    {
        TLArCardFrm viewed;
        ASSERT_TRUE(OpenLand(viewed, page, 1));
        viewed.show();
        T_ArSubjFrm* subjects = Subjects(viewed, 15160);
        ASSERT_NE(subjects, nullptr);
        // The same row enables the item below when the card is opened with mode 2, so here the
        // mode alone turns it off.
        EXPECT_FALSE(subjects->MoveTestatorFinInfoItem->isEnabled()) << "viewing, nothing moves";
        viewed.close();
    }
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    T_ArSubjFrm* subjects = Subjects(card, 15161);
    ASSERT_NE(subjects, nullptr);
    EXPECT_FALSE(subjects->MoveTestatorFinInfoItem->isEnabled()) << "the heir is no testator";
    EXPECT_TRUE(subjects->RepresentativeBtn->font().bold()) << "the heir's representative acts today";
    ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(15160))));
    ASSERT_TRUE(subjects->MoveTestatorFinInfoItem->isEnabled());
    EXPECT_FALSE(subjects->RepresentativeBtn->font().bold());
    subjects->MoveTestatorFinInfoItem->trigger();
    EXPECT_EQ(Questions,
        QStringList {QStringLiteral(
            "Финансовая информация будет перенесена на субъекта \"Гаврилова Ольга Сергеевна\"!\r\n\r\nВыполнить операцию?")})
        << (ClientFixture::Warnings + ClientFixture::Errors + Warnings + Errors + messages.Texts)
               .join(QLatin1Char('|'))
               .toStdString();
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Финансовая информация перенесена!")});
    ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    // Reading the table after the save shows that the card did not write the old subject back. The
    // list also proves the number of accruals: three, all with the heir's row 15161.
    EXPECT_EQ(
        Sql("select string_agg(Subj_ID::text, ',' order by ID) from UNachPlat where Arenda_ID = 700015160"), "15161,15161,15161");
    card.close();
}

} // namespace
