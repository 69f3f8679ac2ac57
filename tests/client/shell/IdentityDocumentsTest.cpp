// A person's identity documents over a real ormhost on the demo database: the subject card's button opens
// them, "Выполнить" copies the one valid today into the subject (documents that ended yesterday or begin
// tomorrow do not count), the card's save writes both, and a new card finds them.
#include "MainWindowFixture.h"
#include "client/details/subjects/PaspForm.h"
#include "client/forms/CardForm.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardServices.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::details::T_PaspFrm;
using client::subjects::TUrFizCardFrm;

namespace {

// Drives the subject card and its modal identity form, and checks three places: the form's
// documents, the card's record and the tables behind them. SetUp adds a document type by SQL,
// builds the main window and reopens the type book; List then stands a list on one person, whose
// card is opened with Init. WithPaspForm opens the form by its button and hands it to the test
// while it is shown. Accepting the form changes the card's record, and the card's save writes it
// to the database.
class IdentityDocumentsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it is checked
        // here before *FDM is used.
        if (HasFatalFailure())
            return;
        // a type named as the clerks write it
        Sql("insert into SpPaspType (ID, Name) values (3, 'Паспорт'); select 1");
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
        // Closed and opened again so that the book holds type 3, which was put straight into the
        // table.
        db::TDataSet& types = client::services::RefBookDataSet(QStringLiteral("SpPaspTypeCDS"));
        types.Close();
        types.Open();
    }
    void TearDown() override
    {
        // The main window was built on *FDM, so it goes before the base fixture takes its things
        // down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Opens the menu node and stands its record set on the record with this ID. Null means that
    // the page, the node, the set or the record is missing, so callers assert on it before they
    // use the page.
    TMainReestrPage* List(int ANode, int AID)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        // The node has to be opened first: the CDS read below belongs to the list it brings up.
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    // The card's identity form, opened by its button; the test drives it while it is shown.
    void WithPaspForm(TUrFizCardFrm& ACard, const std::function<void(T_PaspFrm&)>& AWork)
    {
        bool ran = false;
        // The click below does not return until the modal form is closed, so the work is queued
        // beforehand and runs inside the form's own event loop. The captured references stay good
        // because this function is still waiting in that click.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<T_PaspFrm*>(w); f && f->isVisible()) {
                    ran = true;
                    AWork(*f);
                    // Closes a form the work left open, for example when an ASSERT returned early
                    // from the lambda; otherwise the click would never return.
                    if (f->isVisible())
                        f->reject();
                    return;
                }
        });
        ACard.PaspBtn->click();
        EXPECT_TRUE(ran) << "the button shows the identity form";
    }
    // Adds and posts one document. A zero date leaves its field unset, which makes that end of the
    // period open. The issue date, the issuer and its code are the same for all, so documents
    // differ by type, series, number and period.
    static void AddDoc(T_PaspFrm& AForm, int AType, const char* ASer, const char* ANum, double ABeg, double AEnd)
    {
        AForm.AddBtn->click();
        db::TDataSet& r = *AForm.CDS_;
        r.FieldByName(QStringLiteral("SpPaspType_ID")).SetAsInteger(AType);
        r.FieldByName(QStringLiteral("PaspSer")).SetAsString(QString::fromUtf8(ASer));
        r.FieldByName(QStringLiteral("PaspNum")).SetAsString(QString::fromUtf8(ANum));
        r.FieldByName(QStringLiteral("PaspDat")).SetAsDateTime(TDateTime::EncodeDate(2003, 2, 1));
        r.FieldByName(QStringLiteral("PaspOrg")).SetAsString(QStringLiteral("ОВД"));
        r.FieldByName(QStringLiteral("PaspOrgCode")).SetAsString(QStringLiteral("770-001"));
        if (ABeg != 0)
            r.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(ABeg));
        if (AEnd != 0)
            r.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(AEnd));
        r.Post();
    }
    // Messages are gathered from several recorders, the client fixture's and this one's, so an
    // empty list means that none of them caught a box.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes; }
    std::unique_ptr<TMain> FMain;
};

TEST_F(IdentityDocumentsTest, TheDocumentValidTodayGoesIntoTheSubjectAndIsSavedWithTheCard)
{
    // Cut to a whole day, so that today - 1 and today + 1 are exactly yesterday and tomorrow with
    // no time of day.
    const double today = std::floor(TDateTime::Today().Value());
    TMainReestrPage* page = List(8, 309); // "Физические лица"
    ASSERT_NE(page, nullptr);
    {
        TUrFizCardFrm card;
        // The last argument is the card's mode: 2 here to edit, 1 in the viewing test and 3 for a
        // new person.
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 2));
        card.show();
        ASSERT_TRUE(card.PaspBtn->isVisible());
        ASSERT_TRUE(card.PaspBtn->isEnabled());
        WithPaspForm(card, [&](T_PaspFrm& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Удостоверение личности"));
            EXPECT_TRUE(f.SaveExitBtn->isVisible() && f.SaveExitBtn->isEnabled());
            ASSERT_EQ(f.CDS_->RecordCount(), 1) << "the demo document of the person";
            // the demo document ends yesterday; the next one begins tomorrow; the one between is today's
            f.CDS_->Edit();
            // After this the three periods are: up to yesterday, today to today, and from tomorrow
            // with no end. Just the middle one covers today, which also proves that both of its
            // end days count.
            f.CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(today - 1));
            f.CDS_->Post();
            AddDoc(f, 3, "12", "345", today, today);
            AddDoc(f, 1, "99 99", "000001", today + 1, 0);
            f.SaveExitBtn->click();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        });
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        // The text is put together from the type's name, the series, the number, the issue date,
        // the issuer and its code.
        EXPECT_EQ(
            card.PaspDBEdit->Field()->AsString(), QStringLiteral("Паспорт серия 12 номер 345 выдан 01.02.2003 ОВД (770-001)"));
        // The copy is in the card's record at this point; the table gets it with the save below.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PaspNum")).AsString(), QStringLiteral("345"));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpPaspType_ID")).AsInteger(), 3);
        card.grab().save(QStringLiteral("/tmp/det52/pasp-card.png"));
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    // Read from the tables: the subject has the copied fields, and Pasp has all three documents,
    // not just the valid one.
    EXPECT_EQ(Sql("select PaspSer || '|' || PaspNum || '|' || PaspOrgCode || '|' || SpPaspType_ID from UrFiz where ID = 309"),
        "12|345|770-001|3");
    EXPECT_EQ(Sql("select count(*) from Pasp where Key_ID = 309"), "3");

    // a new card finds the documents; with every one ended or not begun the subject's fields go empty, and
    // accepting again without a change leaves the record unmodified
    page->CDS->Close();
    // Read again from the server, so the second card starts from what was saved. The set has to be
    // stood on the person anew, as Init takes the current record.
    page->CDS->Open();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(309))));
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 2));
    card.show();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PaspNum")).AsString(), QStringLiteral("345"));
    WithPaspForm(card, [&](T_PaspFrm& f) {
        EXPECT_EQ(f.CDS_->RecordCount(), 3);
        // The subject already holds document 345, so the copy finds no field to change and reports
        // false.
        EXPECT_FALSE(client::details::CopyCurrentPasp(*f.CDS_, *f.CDS, today)) << "nothing differs";
        f.grab().save(QStringLiteral("/tmp/det52/pasp-form.png"));
        ASSERT_TRUE(f.CDS_->Locate(QStringLiteral("PaspNum"), Variant(QStringLiteral("345"))));
        f.CDS_->Edit();
        // Ends today's document yesterday. Now two have ended and one has not begun, so none is
        // valid.
        f.CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(today - 1));
        f.CDS_->Post();
        f.SaveExitBtn->click();
    });
    // With no valid document the subject's fields are set to null; the old number does not linger.
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("PaspNum")).IsNull());
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("SpPaspType_ID")).IsNull());
    EXPECT_EQ(card.PaspDBEdit->Field()->AsString(), QString());
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

TEST_F(IdentityDocumentsTest, CancellingTheFormPutsTheDocumentsBackAndViewingOffersNoAccept)
{
    TMainReestrPage* page = List(8, 310);
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 2));
    card.show();
    WithPaspForm(card, [&](T_PaspFrm& f) {
        AddDoc(f, 3, "", "777", 0, 0); // no series: the text has no series part
        QString text;
        client::services::GetPaspStr(f.CDS_, text);
        // An empty series leaves out its word as well, not just the value: the type is followed
        // directly by the number.
        EXPECT_EQ(text, QStringLiteral("Паспорт номер 777 выдан 01.02.2003 ОВД (770-001)"));
        EXPECT_EQ(f.CDS_->RecordCount(), 2);
        // The new document is already posted to the form's set, yet leaving without accepting must
        // take it out again.
        f.ExitBtn->click();
    });
    EXPECT_EQ(card.DetailDataSet(QStringLiteral("Pasp"))->RecordCount(), 1) << "the added document is dropped";
    // The subject still has its own number and not 777, although that document has no dates and so
    // nothing that would rule it out today.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PaspNum")).AsString(), QStringLiteral("500410"));
    {
        MessageLog boxes;
        card.CancelUpdatesCDS();
    }

    TUrFizCardFrm view;
    ASSERT_TRUE(view.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 1));
    view.show();
    WithPaspForm(view, [&](T_PaspFrm& f) {
        // Passes if the button is hidden or disabled; either way it cannot be pressed.
        EXPECT_FALSE(f.SaveExitBtn->isVisible() && f.SaveExitBtn->isEnabled());
        EXPECT_FALSE(f.AddBtn->isEnabled());
        EXPECT_TRUE(f.PaspNumDBEdit->ReadOnly());
    });
}

// The identity document the subject search left for a new person is put into a new row as soon as the
// card shows; the user's "Выполнить" keeps it, anything else takes it back.
TEST_F(IdentityDocumentsTest, ANewPersonsCardOffersTheDocumentTheSearchLeftInANewRow)
{
    TMainReestrPage* page = List(8, 309); // "Физические лица"
    ASSERT_NE(page, nullptr);
    // Refusing goes first and accepting second, each with a card of its own, so the second pass
    // also shows that nothing is left of the first.
    for (const bool keep : {false, true}) {
        // A reference to a record shared with the card, not a copy: filling it here is how the
        // search's result reaches the card. It is cleared before filling and again at the end, or
        // a later new card would offer the same document.
        client::services::TUrFizFieldsRec& pre = client::services::NewUrFizFields();
        client::services::ClearNewUrFizFields(pre);
        pre.SpPaspType_ID = Variant(int32_t(3));
        pre.PaspSer = Variant(QStringLiteral("45 10"));
        pre.PaspNum = Variant(QStringLiteral("123456"));
        pre.PaspOrg = Variant(QStringLiteral("ОВД района"));
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 3));
        bool shown = false;
        QTimer poll;
        poll.setInterval(10);
        // WithPaspForm does not fit here, as no button is pressed and the moment the form opens is
        // not known; the timer looks for it every 10 ms instead.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<T_PaspFrm*>(w); f && f->isVisible() && !shown) {
                    // Set before the button is pressed, because the timer may fire again while the
                    // form is still closing.
                    shown = true;
                    db::TDataSet& r = *f->CDS_;
                    EXPECT_EQ(r.State(), db::dsInsert) << "a new row, not yet posted";
                    EXPECT_EQ(r.FieldByName(QStringLiteral("PaspSer")).AsString(), QStringLiteral("45 10"));
                    EXPECT_EQ(r.FieldByName(QStringLiteral("PaspNum")).AsString(), QStringLiteral("123456"));
                    EXPECT_EQ(r.FieldByName(QStringLiteral("PaspOrg")).AsString(), QStringLiteral("ОВД района"));
                    EXPECT_EQ(r.FieldByName(QStringLiteral("SpPaspType_ID")).AsInteger(), 3);
                    if (keep)
                        f->SaveExitBtn->click();
                    else
                        f->reject();
                }
        });
        // Started before the card is shown, so it is already running if the form opens from within
        // show.
        poll.start();
        card.show();
        QElapsedTimer wait;
        wait.start();
        // Gives the form up to five seconds. If it never comes, the loop ends and the check below
        // fails instead of hanging.
        while (!shown && wait.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        poll.stop();
        EXPECT_TRUE(shown) << "the identity form shows with the card";
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("Pasp"));
        ASSERT_NE(rows, nullptr);
        // Accepting posts the offered row, refusing drops it, and a new person has no other
        // documents.
        EXPECT_EQ(rows->RecordCount(), keep ? 1 : 0) << keep;
        // the card shows once: a second showing asks nothing
        EXPECT_FALSE(card.IsFirstShow);
        MessageLog boxes;
        card.CancelUpdatesCDS();
        client::services::ClearNewUrFizFields(pre);
    }
}

} // namespace
