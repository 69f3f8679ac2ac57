// The lease card's general page over the real server and demo database: the main subject in short, set,
// changed and removed through the subjects form and saved with the card; and a new contract opened over an
// open premises card, which takes that premises as its main object.
#include "LeaseCardFixture.h"
#include "client/forms/FieldValues.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArObjExpressForm.h"
#include "client/leases/ArSubjExpressForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/Services.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/subjects/UrFizSpisForm.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QToolButton>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::TArCardFrm;
using client::subjects::TUrFizSpisFrm;

namespace {

// The tests work on the card and its express panels as a user would, with modal choices scripted
// beforehand through ChooseSubject. Edits reach the database only through SaveBtn; the other tests
// cancel them, and those that insert or update rows directly put the data back with SQL at their
// end.
class ArCardHeaderTest : public LeaseCardTest {
protected:
    // The subjects list answers with the subject AID, or is closed without a choice (0).
    static void ChooseSubject(int AID)
    {
        StepInModal<TUrFizSpisFrm>([AID](TUrFizSpisFrm& w) {
            if (AID == 0) {
                w.reject();
                return;
            }
            // Without this only the present subject would be listed, and looking for another one,
            // such as 306 in place of 301, would find nothing.
            w.ClearFilterBtnClick(); // the list opens on the row's subject alone
            ASSERT_TRUE(w.CDS && w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
                << "subject " << AID << " among " << (w.CDS ? w.CDS->RecordCount() : -1);
            w.OkBtnClick();
        });
    }
    // Gives -1 when the detail dataset is missing or not open, so that an expected 0 means an open
    // dataset without rows and not a page that was never loaded.
    static int SubjectRows(TArCardFrm& ACard)
    {
        db::TDataSet* rows = ACard.DetailDataSet(QStringLiteral("ArSubj"));
        return rows && rows->Active() ? rows->RecordCount() : -1;
    }
};

} // namespace

// Opens the same contract twice: first for viewing, where the subject can be looked at but not
// changed, then for editing, where subject 301 is replaced by 306 and saved. The basis document
// must survive the change.
TEST_F(ArCardHeaderTest, TheMainSubjectIsChangedFromTheGeneralPageWithItsBasisDocumentAndSavedWithTheCard)
{
    // contract 130/2023-014 leases to subject 301; its subject row names a basis document
    Sql("insert into Docs (ID, Key_ID, SpDocNapr_ID, NDoc, DDoc) values (990581, 2, 5, '15-р', '2023-06-10');"
        "update ArSubj set Docs_ID = 990581 where ID = 2; select 1");
    TMain main(*FDM);
    MessageLog messages;
    {
        TMainReestrPage* page = LeaseList(main, 2);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        // The last argument is the mode: 1 views the contract, 2 edits it and 3, used further
        // down, makes a new one.
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        client::leases::TArSubjExpressFrm* express = card.ArSubjExpressFrm;
        ASSERT_NE(express, nullptr);
        EXPECT_TRUE(express->isVisibleTo(&card));
        EXPECT_EQ(express->ArIDDBEdit->EditValue().AsString(), QStringLiteral("301"));
        EXPECT_FALSE(express->ArNameDBEdit->EditValue().AsString().isEmpty());
        // the small-business mark is a box, not "N"/"Y"
        EXPECT_EQ(express->SMBusinessDBEdit->Kind(), ui::TValueKind::vkFlag);
        auto* smb = qobject_cast<QCheckBox*>(express->SMBusinessDBEdit->InnerWidget());
        ASSERT_NE(smb, nullptr);
        EXPECT_EQ(smb->isChecked(), card.CDS->FieldByName(QStringLiteral("ArIsSMBusiness")).AsString() == QStringLiteral("Y"));
        EXPECT_TRUE(express->SubjBtn->isEnabled()) << "the subject's card opens when viewing";
        EXPECT_TRUE(express->TelBtn->isEnabled());
        express->RefreshControls();
        EXPECT_FALSE(express->ChangeSubjItem->isEnabled());
        EXPECT_FALSE(express->DelSubjItem->isEnabled());
    }
    {
        TMainReestrPage* page = LeaseList(main, 2);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        client::leases::TArSubjExpressFrm* express = card.ArSubjExpressFrm;
        ASSERT_NE(express, nullptr);
        // The order matters: the subjects page has to exist before the panel can be given it, and
        // RefreshControls comes last so that the menu items reflect the row and its document.
        card.CreateArSubjTab(false);
        card.CreateExpressArSubjForm(); // the subjects form is given to the panel once made
        express->RefreshControls();
        // The caption is put together from the document inserted above: number 15-р and date
        // 2023-06-10 give "(№ 15-р от 10.06.2023)".
        EXPECT_EQ(express->ChangeDocItem->text(), QStringLiteral("Изменить документ-основание (№ 15-р от 10.06.2023)"));
        EXPECT_TRUE(express->DelDocItem->isEnabled());
        EXPECT_TRUE(express->DelSubjItem->isEnabled());

        ChooseSubject(306);
        express->ChangeSubjItem->trigger();
        // The messages shown so far are printed on failure, since a refusal by the card would
        // appear there.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArID")).AsInteger(), 306)
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(SubjectRows(card), 1) << "the row is changed, none added";
        EXPECT_EQ(express->ArIDDBEdit->EditValue().AsString(), QStringLiteral("306"));
        // A successful save closes the card, so a card still visible means the save was refused.
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // In SQL a null in any part makes the whole joined text null, so this one value proves that
    // the subject changed while the type and the document stayed.
    EXPECT_EQ(Sql("select Subj_ID || ':' || SpSubjType_ID || ':' || Docs_ID from ArSubj where ID = 2"), "306:1:990581");
    // The subject row lets go of the document before the document is deleted, and the contract
    // gets its subject 301 back.
    Sql("update ArSubj set Subj_ID = 301, Docs_ID = null where ID = 2; delete from Docs where ID = 990581; select 1");
}

// Starts from a contract with no ArSubj row and goes through the choice three times: given up,
// made and removed, then made again and saved. Just the last one may reach the database.
TEST_F(ArCardHeaderTest, AContractWithoutSubjectsGetsItsMainSubjectFromTheGeneralPageAndACancelledChoiceAddsNoRow)
{
    // The contract gets an UNPThreme row of its own as well; both use the number 990571, which the
    // clean-up at the end goes by.
    Sql("insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpArType_ID, SpArForm_ID, DogNum, "
        "DogDat, BegDat, SpKBK_ID, SpUNPThreme_ID, SpBase_ID) values (990571, 990571, 990571, 0, 1, 113, 1, 1, '130/2025-571', "
        "'2025-02-01', '2025-02-01', 1, 1, 1);"
        "insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, User_ID) values "
        "(990571, 990571, 990571, 1, '2025-02-01', 1); select 1");
    TMain main(*FDM);
    MessageLog messages;
    TMainReestrPage* page = LeaseList(main, 990571);
    ASSERT_NE(page, nullptr);
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        client::leases::TArSubjExpressFrm* express = card.ArSubjExpressFrm;
        ASSERT_NE(express, nullptr);
        EXPECT_FALSE(express->TelBtn->isEnabled()) << "no subject yet";

        // The choice is closed without a subject. The row had to be added before the list could be
        // shown, so giving up must take it out again and leave ArID null.
        ChooseSubject(0);
        express->SubjBtn->click(); // without a subject the button chooses one
        EXPECT_EQ(SubjectRows(card), 0) << "the row added for the choice goes again";
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("ArID")).IsNull());

        ChooseSubject(306);
        express->SubjBtn->click();
        ASSERT_EQ(SubjectRows(card), 1);
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("ArSubj"));
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpSubjType_ID")).AsInteger(), 1)
            << "the contract's first subject is its main one";
        // The card keeps the ID of its main subject's row, and it must point at the row just
        // added.
        EXPECT_EQ(
            card.CDS->FieldByName(QStringLiteral("ArSubj_ID")).AsInteger(), rows->FieldByName(QStringLiteral("ID")).AsInteger());
        express->RefreshControls();
        EXPECT_TRUE(express->TelBtn->isEnabled());
        EXPECT_FALSE(express->DelDocItem->isEnabled()) << "no basis document";
        EXPECT_EQ(express->ChangeDocItem->text(), QStringLiteral("Изменить документ-основание"));

        // removed again, the contract has no main subject
        express->DelSubjItem->trigger();
        EXPECT_EQ(SubjectRows(card), 0);
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("ArID")).IsNull());
        // Chosen once more so that the save has a subject to write; the button opens the list
        // because the contract is again without one.
        ChooseSubject(306);
        express->SubjBtn->click();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // All the contract's rows are joined into one text, so a row left from the cancelled or the
    // removed choice would show as a second pair after a comma.
    EXPECT_EQ(Sql("select string_agg(Subj_ID || ':' || SpSubjType_ID, ',') from ArSubj where Key_ID = 990571"), "306:1");
    // Rows that name the contract go first and the contract itself last.
    Sql("delete from ArSubj where Key_ID = 990571; delete from UNPThreme where Key_ID = 990571; "
        "delete from Arenda where ID = 990571; select 1");
}

// The new contract takes its object from a premises card that happens to be open, so the test
// makes one contract with such a card on screen and one after it is gone.
TEST_F(ArCardHeaderTest, ANewContractOpenedOverAPremisesCardTakesThatPremisesAsItsMainObject)
{
    TMain main(*FDM);
    MessageLog messages;
    // the premises card of object 121, open while the new contract is made
    auto list = client::services::GetNewReestrDataSet(2);
    QString text;
    client::services::TReestrFilterOptions options;
    // Narrows the register to the one object, so the card opens on 121.
    options.WhereSQL = QStringLiteral("M.ID = 121");
    const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, list.get(), text, options));
    auto premises = std::make_unique<client::objects::TAppartCardFrm>();
    ASSERT_TRUE(premises->Init(list.get(), nullptr, 1, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
    premises->show();
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    {
        TArCardFrm card;
        // The page stands on contract 2, but the object expected below is 121, which can only come
        // from the open premises card.
        ASSERT_TRUE(Open(card, page, 3));
        card.show();
        db::TDataSet* objects = card.DetailDataSet(QStringLiteral("ArObj"));
        ASSERT_NE(objects, nullptr);
        ASSERT_EQ(objects->RecordCount(), 1);
        EXPECT_EQ(objects->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 121);
        // As the contract's single object it is also marked as the main one, and the card's own
        // Obj_ID has to agree with the row.
        EXPECT_EQ(objects->FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("Y"));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 121) << "the main object mirrored";
        ASSERT_NE(card.ArObjExpressFrm, nullptr);
        EXPECT_EQ(card.ArObjExpressFrm->ObjIDDBEdit->EditValue().AsString(), QStringLiteral("121"));
        // The new contract is never saved, so this test has no rows to delete.
        card.CancelUpdatesCDS();
    }
    // Destroys the premises card, which is what changes between the two halves of the test.
    premises.reset();
    {
        // without a premises card a new contract starts without objects
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 3));
        card.show();
        // The objects page is made explicitly, so that the check looks at a page that had its
        // chance to add a row.
        card.CreateArObjTab(false);
        db::TDataSet* objects = card.DetailDataSet(QStringLiteral("ArObj"));
        // Either is accepted: no detail dataset at all, or one without rows.
        EXPECT_TRUE(!objects || objects->RecordCount() == 0);
        card.CancelUpdatesCDS();
    }
}

TEST_F(ArCardHeaderTest, AMainSubjectWithAccrualsIsNotRemovedFromTheGeneralPage)
{
    // contract 130/2022-001 has accruals on its tenant 300
    TMain main(*FDM);
    MessageLog messages;
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    ASSERT_NE(card.ArSubjExpressFrm, nullptr);
    card.CreateArSubjTab(false);
    // Taken before the attempt, because the refusal is proved by the number staying the same.
    const int rows = SubjectRows(card);
    ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("ArSubj_ID")).AsInteger(), 1) << "the tenant's row";
    QStringList errors;
    auto& ui = client::services::Services().UI;
    // The services are shared, so the old handler is kept and put back straight after the click.
    // Nothing in between may leave the test early, or the handler would go on pointing at a local
    // list.
    const auto shown = ui.Error;
    ui.Error = [&](const QString& AText) { errors << AText; };
    card.ArSubjExpressFrm->DelSubjClick();
    ui.Error = shown;
    // A refused removal must leave the row and the card's main subject 300 as they were.
    EXPECT_EQ(SubjectRows(card), rows);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArID")).AsInteger(), 300);
    // Compares the whole list, so a second message would fail the test as well as a missing one.
    EXPECT_EQ(errors, QStringList {QStringLiteral("Нельзя удалить субъекта, т.к. он фигурирует в таблице начислений/платежей!")});
    card.CancelUpdatesCDS();
}

// On this page the button adds a row and opens the subjects list in one go, so the choice is
// scripted before the click.
TEST_F(ArCardHeaderTest, TheAddButtonOfTheSubjectsPageChoosesTheNewPartyAtOnceAsASubLessee)
{
    TMain main(*FDM);
    MessageLog messages;
    TMainReestrPage* page = LeaseList(main, 2);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    card.ShowPage(QStringLiteral("ArSubjTab"));
    auto* subjects = dynamic_cast<client::leases::T_ArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(subjects, nullptr);
    ChooseSubject(306);
    subjects->AddBtn->click();
    // The contract's tenant 301 and the new party 306.
    ASSERT_EQ(SubjectRows(card), 2);
    db::TDataSet* rows = subjects->CDS_;
    // No search is needed: after the click the dataset stands on the new row.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 306);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpSubjType_ID")).AsInteger(), 2) << "a further party of a lease";
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArID")).AsInteger(), 301) << "the tenant stays the main subject";
    card.CancelUpdatesCDS();
}

// Each round writes a name, starts a main window that reads it, then writes another name and opens
// the card. The caption must show the first name, or the default where there was none.
TEST_F(ArCardHeaderTest, TheBalanceHolderCaptionIsTheTermReadAtStartAndTheDefaultWithoutAName)
{
    // the card's caption is what the main window read at start, not what the table says by the time it opens
    struct TCase {
        // A piece of SQL that goes into the update as it stands, which is why the names carry
        // their own quotes and null has none.
        const char* AtStart;
        const char* Shown;
    };
    // A null name and one of blanks only must both fall back to "Балансодержатель".
    for (const TCase& t : {TCase {"'Балансодержатель учреждения'", "Балансодержатель учреждения"},
             TCase {"null", "Балансодержатель"}, TCase {"'  '", "Балансодержатель"}}) {
        Sql(std::string("update SpOwnerType set Name = ") + t.AtStart + " where ID = 1; select 1");
        // The reference book may still be open with the name of the round before; closing it makes
        // the new main window read the table again.
        client::services::Services().RefBook(QStringLiteral("SpOwnerTypeCDS")).Close();
        TMain main(*FDM);
        // Changed only after the main window is up. A card that read the table itself would show
        // this name and fail.
        Sql("update SpOwnerType set Name = 'Держатель после запуска' where ID = 1; select 1");
        TMainReestrPage* page = LeaseList(main, 2);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        ASSERT_NE(card.ArObjExpressFrm, nullptr);
        EXPECT_EQ(card.ArObjExpressFrm->BalLabel->text(), QString::fromUtf8(t.Shown)) << t.AtStart;
    }
    // Puts a plain name back and closes the book again, so that later tests do not meet the name
    // written in the last round.
    Sql("update SpOwnerType set Name = 'Балансодержатель' where ID = 1; select 1");
    client::services::Services().RefBook(QStringLiteral("SpOwnerTypeCDS")).Close();
}
