// A subject's contacts and family over a real ormhost on the demo database. The subject card's "Контакты"
// opens the contacts: a post brings its head and accountant marks and renames the full title, overlapping
// heads are refused, and with DirAndBuhInContacts the card's head and accountant follow the contacts in
// force today. Its "Семья" opens the family: typed members with a proposed surname, members linked to a
// subject of the register, each saved with the card.
#include "MainWindowFixture.h"
#include "client/details/subjects/FamilyForm.h"
#include "client/details/subjects/TelForm.h"
#include "client/details/subjects/UrFizNameHistForm.h"
#include "client/forms/CardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::details::T_FamilyFrm;
using client::details::T_TelFrm;
using client::details::TUrFizNameHistFrm;
using client::subjects::TUrFizCardFrm;

namespace {

// Pins how RetitlePost rebuilds a contact's title when its post changes: the old post name is
// sought without regard to case, and the rest of the title stays as typed.
TEST(ContactsTitle, ThePostIsRenamedInTheFullTitleWhateverItsCase)
{
    // In the second row both occurrences give way, so "РУКОВОДИТЕЛЬ группы, руководитель отдела"
    // becomes "Приемная группы, Приемная отдела". A title that is empty or only blanks becomes the
    // new post itself, and one that doesn't hold the old post, such as "Секретарь", comes back
    // unchanged.
    struct {
        const char *Title, *Old, *New, *Expected;
    } const cases[] = {
        {"руководитель отдела аренды", "Руководитель", "Главный бухгалтер", "Главный бухгалтер отдела аренды"},
        {"РУКОВОДИТЕЛЬ группы, руководитель отдела", "Руководитель", "Приемная", "Приемная группы, Приемная отдела"},
        {"   ", "Руководитель", "Главный бухгалтер", "Главный бухгалтер"},
        {"", "", "Приемная", "Приемная"},
        {"Секретарь", "Руководитель", "Приемная", "Секретарь"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client::details::RetitlePost(QString::fromUtf8(c.Title), QString::fromUtf8(c.Old), QString::fromUtf8(c.New)),
            QString::fromUtf8(c.Expected))
            << c.Title;
}

// Fixture with the main window up over the test database. A test positions a register list with
// List, opens a card on that record, drives a sub-form through WithForm, and checks the card's
// fields first and the stored rows after the save.
class SubjectSubFormsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base only returns from the base's own function, so it has to be
        // checked here before FDM is dereferenced.
        if (HasFatalFailure())
            return;
        // The hooks go in before the main window and the cards exist; the operations menu checked
        // in the last test counts on the protocol's hook being filled.
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        // The main window was built on *FDM, so it is destroyed before the base class takes its
        // own state down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Sets a program constant straight in the database. Call it before the card is opened, so that
    // the card and its sub-forms see the new value.
    void SetConst(const char* AName, const char* AValue)
    {
        // Deleting first keeps one row per name, whether or not the demo data already has the
        // constant. The closing "select 1" gives Sql a value to return after a statement that
        // yields none.
        Sql(std::string("delete from Const where WorkName = '") + AName + "'; select 1");
        // The new ID is the highest one plus 1; coalesce makes that 1 when the table is empty.
        Sql(std::string("insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), '") + AName
            + "', '" + AValue + "'); select 1");
        // The row was written without going through the client's constants, so cached values have
        // to be dropped or the old one could still be read.
        client::services::ClearConstCache();
    }
    // Opens the register list behind a tree node and places its dataset on the record AID. The
    // result is null if the node, the dataset or the record isn't found, so callers assert on it
    // before they pass page->CDS to a card.
    TMainReestrPage* List(int ANode, int AID)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        // The node has to be initialised before CDS is used: the Locate below must search this
        // node's list.
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    // A sub-form of the card, opened by its button; the test drives the form while it is shown.
    template <typename TForm> void WithForm(QPushButton* AButton, const std::function<void(TForm&)>& AWork)
    {
        bool ran = false;
        // The work is queued before the click because a modal form keeps click() from returning
        // until it closes. The zero timer then fires inside the form's own event loop, when the
        // form is already on screen.
        QTimer::singleShot(0, [&] {
            // The form is created by the button's handler, so the test has no pointer to it and
            // finds it by its type among the top-level widgets. The visibility check passes over a
            // hidden form of the same type.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TForm*>(w); f && f->isVisible()) {
                    ran = true;
                    // An exception must not escape into Qt's event loop. It is recorded as a test
                    // failure instead, and the form is still closed below.
                    try {
                        AWork(*f);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << "the form's work raised: " << e.what();
                    }
                    // Closes the form if the work didn't press a save or exit button. A failed
                    // ASSERT inside the work only leaves the lambda, so it ends up here too;
                    // without the reject the click would never return.
                    if (f->isVisible())
                        f->reject();
                    return;
                }
        });
        AButton->click();
        // Stays false when the click showed no form of this type; otherwise the checks inside the
        // work would be skipped without a trace.
        EXPECT_TRUE(ran) << "the button shows its form";
    }
    void WithTelForm(TUrFizCardFrm& ACard, const std::function<void(T_TelFrm&)>& AWork) { WithForm(ACard.TelBtn, AWork); }
    void WithFamilyForm(TUrFizCardFrm& ACard, const std::function<void(T_FamilyFrm&)>& AWork)
    {
        WithForm(ACard.FamilyBtn, AWork);
    }
    // Adds one contact the way a user would: a new row, the fields, the post, the period, then
    // Post. An AEnd of 0 leaves the end date unset, which means an open period. Refusals come out
    // of Post as exceptions, and the caller handles them.
    static void AddContact(T_TelFrm& AForm, int APost, const char* AFIO, const char* ATitle, double ABeg, double AEnd)
    {
        AForm.AddBtn->click();
        db::TDataSet& r = *AForm.CDS_;
        r.FieldByName(QStringLiteral("SpTelType_ID")).SetAsInteger(1);
        r.FieldByName(QStringLiteral("TelNum")).SetAsString(QStringLiteral("+7 (863) 200-99-99"));
        r.FieldByName(QStringLiteral("FIO")).SetAsString(QString::fromUtf8(AFIO));
        r.FieldByName(QStringLiteral("TelVladPrim")).SetAsString(QString::fromUtf8(ATitle));
        // The post's change handler is called by hand, with the old and new values, before the
        // field itself is set. The title is already in place by then, because the handler may
        // rename it; the old value is empty as the row is new.
        AForm.TelVladChanged(Variant(), Variant(int32_t(APost)));
        r.FieldByName(QStringLiteral("SpTelVlad_ID")).SetAsInteger(APost);
        r.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(ABeg));
        if (AEnd != 0)
            r.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(AEnd));
        r.Post();
    }
    // Gathers the messages of all the channels the fixtures record, so one isEmpty() check shows
    // that nothing was reported. After an expected refusal a test clears Errors, or the later
    // checks would find the old message.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes; }
    std::unique_ptr<TMain> FMain;
};

// Follows one company through two cards: the first changes its contacts and saves them, the second
// deletes the current head and is cancelled after its fields are checked.
TEST_F(SubjectSubFormsTest, AnOrganisationsHeadAndAccountantFollowTheContactsInForceAndAreSavedWithTheCard)
{
    SetConst("DirAndBuhInContacts", "Y");
    // Whole days are needed for the periods to adjoin: one ending on today - 1 and one starting on
    // today share no day.
    const double today = std::floor(TDateTime::Today().Value());
    TMainReestrPage* page = List(7, 312); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    {
        TUrFizCardFrm card;
        // The last three numbers are the list's node, the register and the mode. Mode 2 lets the
        // card be edited; the tests that only look pass 1.
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
        card.show();
        ASSERT_TRUE(card.TelBtn->isVisible() && card.TelBtn->isEnabled());
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Dir")).AsString(), QStringLiteral("Соколов В. Г."));
        WithTelForm(card, [&](T_TelFrm& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Контакты"));
            EXPECT_FALSE(f.PersonPanelShown());
            EXPECT_TRUE(f.UrPanel->isVisible() && !f.FizPanel->isVisible());
            EXPECT_TRUE(f.DirBuhPanel->isVisible());
            EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("TelVlad")).DisplayLabel(), QStringLiteral("Должность"));
            ASSERT_EQ(f.CDS_->RecordCount(), 1) << "the demo phone of the company";
            // the demo phone's post is "Руководитель": taking "Главный бухгалтер" makes it the accountant's and
            // renames the title
            f.CDS_->Edit();
            f.CDS_->FieldByName(QStringLiteral("FIO")).SetAsString(QStringLiteral("Орлова Е. Н."));
            f.CDS_->FieldByName(QStringLiteral("TelVladPrim")).SetAsString(QStringLiteral("руководитель отдела учета"));
            // Moves the row from post 1 to post 4. The accountant's mark goes on, the head's goes
            // off, and the title typed in lower case, "руководитель отдела учета", has its first
            // word replaced.
            f.TelVladChanged(Variant(int32_t(1)), Variant(int32_t(4)));
            f.CDS_->FieldByName(QStringLiteral("SpTelVlad_ID")).SetAsInteger(4);
            EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("IsBuh")).AsString(), QStringLiteral("Y"));
            EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("IsDir")).AsString(), QStringLiteral("N"));
            EXPECT_EQ(
                f.CDS_->FieldByName(QStringLiteral("TelVladPrim")).AsString(), QStringLiteral("Главный бухгалтер отдела учета"));
            f.CDS_->Post();
            // a head until yesterday, and one from today
            AddContact(f, 1, "Соколов В. Г.", "Директор", today - 400, today - 1);
            EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("IsDir")).AsString(), QStringLiteral("Y"));
            // Starts the day after the former head's period ends, so the two don't overlap and
            // nothing is reported.
            AddContact(f, 1, "Лебедев А. А.", "Генеральный директор", today, 0);
            EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
            // a third head overlapping the second is refused
            Errors.clear();
            // This period starts at today - 5 and has no end, so it shares days with the former
            // head, who ends at today - 1, as well as with the current one.
            EXPECT_ANY_THROW(AddContact(f, 1, "Кто-то", "Директор", today - 5, 0));
            EXPECT_TRUE(Said().join(QStringLiteral("\n")).contains(QStringLiteral("пересечение периодов действия руководителей")))
                << Said().join(QStringLiteral("\n")).toStdString();
            // A refused Post can leave the row in edit or insert state, and it has to be cancelled
            // before the dataset can move on.
            if (f.CDS_->State() == db::dsEdit || f.CDS_->State() == db::dsInsert)
                f.CDS_->Cancel();
            // Should the refused row still be among the records, it is removed, so that the form
            // is saved with exactly three contacts.
            if (f.CDS_->Locate(QStringLiteral("FIO"), Variant(QStringLiteral("Кто-то"))))
                f.CDS_->Delete();
            Errors.clear();
            f.SaveExitBtn->click();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        });
        // The card's fields change as soon as the form is accepted, before the card is saved. Of
        // the two heads the one whose period contains today is taken, and his title becomes the
        // post.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Dir")).AsString(), QStringLiteral("Лебедев А. А."));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("DirPost")).AsString(), QStringLiteral("Генеральный директор"));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Buh")).AsString(), QStringLiteral("Орлова Е. Н."));
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select Dir || '|' || DirPost || '|' || Buh from UrFiz where ID = 312"),
        "Лебедев А. А.|Генеральный директор|Орлова Е. Н.");
    // Both heads keep their mark in the table; the period, not the mark, decides which of them the
    // card shows.
    EXPECT_EQ(Sql("select count(*) from Tel where Key_ID = 312 and IsDir = 'Y'"), "2");
    // Contact 13 is the demo phone edited above: the same row was updated, not replaced by a new
    // one. Mark and title are joined, hence the leading Y.
    EXPECT_EQ(Sql("select IsBuh || TelVladPrim from Tel where ID = 13"), "YГлавный бухгалтер отдела учета");

    // without the new head only the one who ended yesterday is left: after "Выполнить" the card has no head
    page->CDS->Close();
    // Reopening brings the saved values into the list, and the record has to be located again
    // before a card is opened on it.
    page->CDS->Open();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(312))));
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    WithTelForm(card, [&](T_TelFrm& f) {
        // The edited demo contact, the former head and the current head.
        ASSERT_EQ(f.CDS_->RecordCount(), 3);
        ASSERT_TRUE(f.CDS_->Locate(QStringLiteral("FIO"), Variant(QStringLiteral("Лебедев А. А."))));
        f.DelBtn->click();
        f.SaveExitBtn->click();
    });
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    // The former head's period ended yesterday, so he isn't put back: name and post are both
    // emptied, while the accountant's field is untouched.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Dir")).AsString(), QString());
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("DirPost")).AsString(), QString());
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Buh")).AsString(), QStringLiteral("Орлова Е. Н."));
    // Must be alive during the cancel, to take the message boxes that dropping unsaved changes may
    // bring up.
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

// Contrasts a person's contacts with a company's, then checks both ways of leaving the data alone:
// closing with the exit button and opening the card for viewing.
TEST_F(SubjectSubFormsTest, APersonShowsTheOwnersPanelAndViewingChangesNothing)
{
    TMainReestrPage* page = List(8, 309); // "Физические лица"
    ASSERT_NE(page, nullptr);
    // Rows marked as deleted are left out of the count, because it is compared with what the
    // card's contacts dataset holds.
    const int stored = std::stoi(Sql("select count(*) from Tel where Key_ID = 309 and IsDel = 'N'"));
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 2));
    card.show();
    WithTelForm(card, [&](T_TelFrm& f) {
        EXPECT_TRUE(f.PersonPanelShown());
        EXPECT_TRUE(f.FizPanel->isVisible() && !f.UrPanel->isVisible());
        EXPECT_FALSE(f.DirAndBuhShown()) << "the constant is off in the demo";
        EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("TelVlad")).DisplayLabel(), QStringLiteral("Владелец"));
        const int before = f.CDS_->RecordCount();
        AddContact(f, 2, "Иванов И. И.", "", std::floor(TDateTime::Today().Value()), 0);
        EXPECT_EQ(f.CDS_->RecordCount(), before + 1);
        f.ExitBtn->click();
    });
    // The added row was posted inside the form, yet the card's own dataset still has the stored
    // count: only the form's save button passes changes on to the card.
    EXPECT_EQ(card.DetailDataSet(QStringLiteral("Tel"))->RecordCount(), stored)
        << "a cancelled form leaves the contacts as they were";
    card.CancelUpdatesCDS();

    TUrFizCardFrm view;
    ASSERT_TRUE(view.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 1));
    view.show();
    WithTelForm(view, [&](T_TelFrm& f) {
        EXPECT_FALSE(f.AddBtn->isEnabled());
        EXPECT_TRUE(f.FizTelNumDBEdit->ReadOnly());
        // Either way of withholding the save button passes, hidden or disabled.
        EXPECT_FALSE(f.SaveExitBtn->isVisible() && f.SaveExitBtn->isEnabled());
    });
}

// Pins the surname proposed for a new family member from the host's full name.
TEST(FamilySurname, TheFirstMemberTakesTheHostsFirstWordWithItsBlank)
{
    // The first word is taken only if a blank follows it and it is longer than one letter: "Ли
    // Вэй" gives "Ли ", while "Я Иванов" and the single word "Брагин" give nothing. When the
    // member isn't the first, the current surname is returned as it is.
    struct {
        const char* Host;
        bool First;
        const char* Current;
        const char* Expected;
    } const cases[] = {
        {"Брагин Кирилл Олегович", true, "", "Брагин "},
        {"Ли Вэй", true, "", "Ли "},
        {"Я Иванов", true, "", ""},
        {"Брагин", true, "", ""},
        {"Брагин Кирилл", false, "Брагина", "Брагина"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client::details::ProposedSurname(QString::fromUtf8(c.Host), c.First, QString::fromUtf8(c.Current)),
            QString::fromUtf8(c.Expected))
            << c.Host;
}

// Adds one typed and one linked member in a single visit to the family form, saves them with the
// card, and then checks how a card opened for viewing shows a family that has a link.
TEST_F(SubjectSubFormsTest, APersonsFamilyIsTypedOrLinkedAndSavedWithTheCard)
{
    TMainReestrPage* page = List(8, 309); // "Физические лица"
    ASSERT_NE(page, nullptr);
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 2));
        card.show();
        ASSERT_TRUE(card.FamilyBtn->isVisible() && card.FamilyBtn->isEnabled());
        WithFamilyForm(card, [&](T_FamilyFrm& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Семья"));
            ASSERT_EQ(f.CDS_->RecordCount(), 4) << "the demo family of the person";
            // nobody linked, the constant off, not a queue register: typed members, the box offered unticked
            EXPECT_TRUE(f.IsSpCB->isVisible());
            EXPECT_FALSE(f.LinkedMode());
            EXPECT_TRUE(f.ManualPanel->isVisible() && !f.SpPanel->isVisible());
            // a new typed member takes the current member's surname; the name is required
            ASSERT_TRUE(f.CDS_->Locate(QStringLiteral("Im"), Variant(QStringLiteral("Софья"))));
            // The new row copies the surname of the row the dataset stands on, so the Locate above
            // decides the result: from Софья it is "Брагина", not the host's "Брагин".
            f.AddBtn->click();
            EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("Fm")).AsString(), QStringLiteral("Брагина"));
            f.CDS_->FieldByName(QStringLiteral("SpFamily_ID")).SetAsInteger(4);
            // The refused row stays open for editing; the fields below complete that same row, and
            // the second Post succeeds.
            EXPECT_ANY_THROW(f.CDS_->Post());
            EXPECT_TRUE(Said().join(QStringLiteral("\n")).contains(QStringLiteral("имя члена семьи")))
                << Said().join(QStringLiteral("\n")).toStdString();
            Errors.clear();
            f.CDS_->FieldByName(QStringLiteral("Im")).SetAsString(QStringLiteral("Вера"));
            f.CDS_->FieldByName(QStringLiteral("Ot")).SetAsString(QStringLiteral("Кирилловна"));
            f.CDS_->FieldByName(QStringLiteral("SpPol_ID")).SetAsInteger(2);
            f.CDS_->Post();
            // with the box ticked a member is a subject of the register, shown with its name and address
            f.IsSpCB->setChecked(true);
            EXPECT_TRUE(f.SpPanel->isVisible() && !f.ManualPanel->isVisible());
            // The first tick only showed the other panel. The row is added with the box off and
            // then switched to a link, which is the state the next Post is refused in.
            f.IsSpCB->setChecked(false);
            f.AddBtn->click();
            f.IsSpCB->setChecked(true);
            EXPECT_ANY_THROW(f.CDS_->Post()) << "a linked member needs its subject";
            Errors.clear();
            // Fills the row that was just refused: the subject's ID brings its full name with it,
            // and the relation is still set by hand before posting.
            ASSERT_TRUE(f.LinkSubject(310));
            EXPECT_FALSE(f.CDS_->FieldByName(QStringLiteral("UrFizFullName")).AsString().isEmpty());
            f.CDS_->FieldByName(QStringLiteral("SpFamily_ID")).SetAsInteger(1);
            f.CDS_->Post();
            EXPECT_TRUE(f.SubjTelBtn->isEnabled()) << "a linked member's contacts can be shown";
            // Four demo members, the typed one and the linked one.
            EXPECT_EQ(f.CDS_->RecordCount(), 6);
            f.SaveExitBtn->click();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        });
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select count(*) from Family where Key_ID = 309"), "6");
    // The surname copied from the current member reached the database along with the typed name.
    EXPECT_EQ(Sql("select Fm || ' ' || Im from Family where Key_ID = 309 and Im = 'Вера'"), "Брагина Вера");
    EXPECT_EQ(Sql("select SpFamily_ID from Family where Key_ID = 309 and UrFiz_ID = 310"), "1");

    // the next card opens with the linked member: the box is ticked
    page->CDS->Close();
    page->CDS->Open();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(309))));
    TUrFizCardFrm view;
    ASSERT_TRUE(view.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 1));
    view.show();
    WithFamilyForm(view, [&](T_FamilyFrm& f) {
        // One stored member with a link is enough for the form to start in linked mode, even when
        // viewing.
        EXPECT_TRUE(f.LinkedMode());
        EXPECT_FALSE(f.AddBtn->isEnabled());
        EXPECT_TRUE(f.SubjIDEdit->ReadOnly());
    });
}

// Replaces a person's name through the history in two adjoining periods, then checks the card, the
// stored rows and, for contrast, an organisation's history.
TEST_F(SubjectSubFormsTest, ANameTypedInTheNameHistoryBecomesTheSubjectsNameFromItsDayAndIsSavedWithTheCard)
{
    const double today = std::floor(TDateTime::Today().Value());
    TMainReestrPage* page = List(8, 309); // "Физические лица"
    ASSERT_NE(page, nullptr);
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 2));
        card.show();
        ASSERT_TRUE(card.HistBtn->isEnabled());
        WithForm<TUrFizNameHistFrm>(card.HistBtn, [&](TUrFizNameHistFrm& f) {
            EXPECT_TRUE(f.FIOPanel->isVisible()) << "a person's name is kept in its parts";
            EXPECT_EQ(f.NameLabel->text(), QStringLiteral("ФИО кратко"));
            EXPECT_EQ(f.CDS_->RecordCount(), 0);
            // the old name until yesterday, then the new one typed part by part
            f.AddBtn->click();
            EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("SurName")).AsString(), QStringLiteral("Брагин"))
                << "a new row starts from the subject's name";
            f.CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(today - 3000));
            // The old name ends on today - 1 and the new one begins on today, so exactly one name
            // is valid on any day from today - 3000 on.
            f.CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(today - 1));
            f.CDS_->Post();
            f.AddBtn->click();
            Variant surname(QStringLiteral("Брагинский"));
            QString error;
            bool valid = true;
            // Runs the editor's validation by hand and then stores the same variant, as typing
            // into the field would. The short and full names are rebuilt from the parts:
            // "Брагинский" with the copied name and patronymic gives "Брагинский К.Л.".
            f.SurNameDBEdit->OnValidate(nullptr, surname, error, valid);
            f.CDS_->FieldByName(QStringLiteral("SurName")).SetValue(surname);
            EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Брагинский К.Л."));
            EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("Брагинский Кирилл Львович"));
            f.CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(today));
            f.CDS_->Post();
            EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
            f.SaveExitBtn->click();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        });
        // Accepting the form is enough to change the card's fields; the table follows only when
        // the card is saved below.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Брагинский К.Л."))
            << "the name valid today is the subject's";
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SurName")).AsString(), QStringLiteral("Брагинский"));
        // a name added and then cancelled leaves the rows as they were
        WithForm<TUrFizNameHistFrm>(card.HistBtn, [&](TUrFizNameHistFrm& f) {
            EXPECT_EQ(f.CDS_->RecordCount(), 2);
            f.AddBtn->click();
            f.CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(today + 10));
            f.CDS_->Post();
            f.ExitBtn->click();
        });
        // The third row was posted in the form but left with the exit button, so the card still
        // holds the two accepted names.
        EXPECT_EQ(card.DetailDataSet(QStringLiteral("NameHist"))->RecordCount(), 2);
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select Name || '|' || SurName from UrFiz where ID = 309"), "Брагинский К.Л.|Брагинский");
    // Ordering by start date makes the joined text show the sequence of the names as well as their
    // number.
    EXPECT_EQ(
        Sql("select string_agg(SurName, ',' order by BegDat) from UrFizNameHist where UrFiz_ID = 309"), "Брагин,Брагинский");

    // an organisation's history shows its demo name without the parts; viewing changes nothing
    page = List(7, 305);
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm view;
    ASSERT_TRUE(view.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1));
    view.show();
    WithForm<TUrFizNameHistFrm>(view.HistBtn, [&](TUrFizNameHistFrm& f) {
        EXPECT_FALSE(f.FIOPanel->isVisible());
        EXPECT_EQ(f.NameLabel->text(), QStringLiteral("Наименование"));
        ASSERT_EQ(f.CDS_->RecordCount(), 1);
        EXPECT_EQ(f.CDS_->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("ООО «Двор»"));
        EXPECT_FALSE(f.AddBtn->isEnabled());
        EXPECT_TRUE(f.NameDBEdit->ReadOnly());
    });
}

// Checks that saving offers a register number and stores it, then which entries of the card's
// operations menu are available to this user and register.
TEST_F(SubjectSubFormsTest, ASubjectOfARegisterWithANumberCategoryIsOfferedItsNumberWhenSaved)
{
    SetConst("AutoCreateNReestr", "Y");
    // Register 16, the one the card is opened under, gets a number category; together with the
    // constant above this is what brings up the offer.
    Sql("update SpReestr set SpReestrCategory_ID = 1 where ID = 16; select 1");
    db::TDataSet& registers = client::services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
    // The client holds this reference book in an open dataset, so it is reopened to pick up the
    // row just changed in the database.
    registers.Close();
    registers.Open();
    TMainReestrPage* page = List(7, 312); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    // The subject must start without a number; otherwise the single row counted at the end would
    // prove nothing.
    ASSERT_EQ(Sql("select count(*) from NReestr where Key_ID = 312"), "0");
    // Declared outside the block so that the number shown on the card can be compared with the
    // table once the card is gone.
    std::string number;
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
        card.show();
        // A small edit gives the card something to save, and the offer is made in the course of
        // that save.
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("номер при сохранении"));
        MessageLog answers; // "Да" to the offer
        card.Press(card.SaveBtn);
        EXPECT_TRUE(
            answers.Texts.join(QStringLiteral("\n")).contains(QStringLiteral("автоматическое формирование реестрового номера")))
            << answers.Texts.join(QStringLiteral("\n")).toStdString();
        number = card.CDS->FieldByName(QStringLiteral("NReestr")).AsString().toStdString();
        EXPECT_FALSE(number.empty()) << "the number in force is the subject's";
    }
    EXPECT_EQ(Sql("select count(*) from NReestr where Key_ID = 312 and SimpleNumber > 0"), "1");
    // The card's field and the stored row must hold the same number, so the card shows what was
    // really written.
    EXPECT_EQ(Sql("select NReestr from NReestr where Key_ID = 312"), number);

    // the operations of the card: the database, the changes and the protocol, the exchange log only where its table is
    page->CDS->Close();
    page->CDS->Open();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(312))));
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    card.RefreshOperationsMenu();
    EXPECT_TRUE(card.BaseItem->isVisible() && card.BaseItem->isEnabled());
    EXPECT_TRUE(card.ChangesItem->isEnabled());
    EXPECT_TRUE(card.UserOperItem->isEnabled()) << "the program fills the protocol's hook";
    EXPECT_TRUE(card.AuditItem->isVisible()) << "the administrator";
    EXPECT_FALSE(card.BalObjINCounterItem->isVisible()) << "not a balance holder's register";
    // The history button's default action is the name history, the form the previous test opens by
    // clicking that button.
    EXPECT_EQ(card.HistMenuBtn->menu()->defaultAction(), card.NameHistN);
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

} // namespace
