// The inspection's objects tab, the decision templates' chooser and the inspection register over a real
// ormhost on the demo database (inspection 1 of plot 201 with one violation and one decision): ticks
// change the violations without marking the object changed, templates make one decision, a typed or
// added object reads its data, and what the card saves is in the database.
#include "MainWindowFixture.h"
#include "client/claims_queue_land/QueueLandCards.h"
#include "client/claims_queue_land/ZkMainSpisForm.h"
#include "client/claims_queue_land/ZkUserEtapReminderForm.h"
#include "client/datamodule/OwningWindows.h"
#include "client/details/documents/DocForm.h"
#include "client/details/queue_land/ZkChooseForms.h"
#include "client/details/queue_land/ZkObjForm.h"
#include "client/details/queue_land/ZkPhotoForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/LandSpisForm.h"
#include "client/refbooks/ZkSpEtapForm.h"
#include "client/services/core/Constants.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainTreePopup.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;

namespace {

// Fixture for the tests below: it gives a test a running main window with its register tree, and a
// log of the message boxes shown. SetUp and TearDown mirror each other: the base comes up first
// and goes down last, because the main window is built on the base's FDM.
class InspectionObjectsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion inside the base's SetUp returns from that function alone, so control
        // comes back here. Without this check the lines below would go on to dereference FDM after
        // a failed start.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
        // The constant was changed straight in the database, so a value the client has already
        // cached would be stale. The cache is dropped before the main window and the register tree
        // are built, so that both see zkEnabled as 'Y'.
        client::services::ClearConstCache();
        FMain = std::make_unique<TMain>(*FDM);
        FMain->Reestrs->RebuildReestrMenu();
        Boxes = std::make_unique<MessageLog>();
    }
    void TearDown() override
    {
        // FMain was constructed over *FDM, so it has to be gone before the base's tear-down runs.
        // After this reset Said() must not be called: it dereferences Boxes without a check.
        Boxes.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Opens the register at tree node ANode and puts its data set on the record AID. A missing
    // page, node, data set or record gives null, so callers assert on the result first. The page
    // belongs to FMain and is the same object on every call: a second List turns the page returned
    // by the first one to another register.
    TMainReestrPage* List(int ANode, int AID)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        // Locate is both the test and the positioning: the cards are initialised from page->CDS,
        // so its current row decides which record they open.
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    // Everything reported to the user so far, from the fixture's lists and from the message boxes
    // together. The tests clear just Boxes->Texts, so the other lists keep what earlier steps
    // said; a check with contains() therefore looks at the whole test up to that point, and an
    // isEmpty() check at the end covers all its steps.
    QStringList Said() const
    {
        return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes + Boxes->Texts;
    }
    // Gives the set as "ID:value" pairs in its present order, for example "2:N,1:Y"; a null value
    // leaves nothing after the colon, as in "1:". The walk leaves the cursor past the last row, so
    // a caller that needs a certain row has to locate it afterwards.
    static QString Ticks(db::TDataSet& AList, const char* AField)
    {
        QStringList t;
        for (AList.First(); !AList.Eof(); AList.Next())
            t << AList.FieldByName(QStringLiteral("ID")).AsString() + QLatin1Char(':')
                    + AList.FieldByName(QString::fromLatin1(AField)).AsString();
        return t.join(QLatin1Char(','));
    }
    std::unique_ptr<MessageLog> Boxes;
    std::unique_ptr<TMain> FMain;
};

} // namespace

// Both functions under test are static and work on plain values, so this needs neither the fixture
// nor a database.
TEST(ZkPhotoNumbering, OnlyTheNumbersOneToNInAnyOrderAreConfirmed)
{
    using client::details::TzkPhotoFrm;
    // An empty error text means the numbers are accepted. The order of the numbers does not
    // matter: {2, 1, 3} passes as {1, 2, 3} would, {1, 2, 4} stops at the gap, and {1, 2, 2} at
    // the repeat. Zero stands for a photo without a number and has a message of its own.
    const struct {
        std::vector<int> Numbers;
        const char* Error;
    } cases[] = {
        {{}, ""},
        {{2, 1, 3}, ""},
        {{1, 2, 4}, "Пропущен номер \"3\"!"},
        {{2}, "Пропущен номер \"3\"!"}, // photo 1 of 1, 2 deleted: renumbered by hand first
        {{1, 2, 2}, "Обнаружено дублирование номера \"2\"!"},
        {{1, 0}, "Обнаружены фотоснимки без номера!\r\nНомер обязательно должен быть указан."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TzkPhotoFrm::NumberingError(c.Numbers), QString::fromUtf8(c.Error)) << c.Numbers.size();
    // A single mask is trimmed and then used twice, as the caption and as the pattern on the two
    // sides of the bar. The mask for any file is instead turned into a list of picture kinds, of
    // which just the beginning is compared.
    EXPECT_EQ(TzkPhotoFrm::PhotoFilter(QStringLiteral(" *.jpg ")), QStringLiteral("*.jpg|*.jpg"));
    EXPECT_TRUE(TzkPhotoFrm::PhotoFilter(QStringLiteral("*.*")).startsWith(QStringLiteral("All (*.gif;")));
}

// One long editing session on inspection 1: view mode first, then violations, decisions, objects
// and photos in turn, and a single save at the end. The steps build on one another, and the SQL
// checks after the save count on the exact state they leave, so a step changed here usually
// changes an expected string there.
TEST_F(InspectionObjectsTest, TheObjectsTabTicksViolationsIssuesDecisionsAndTheCardSavesThem)
{
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TzkMainCardFrm card;
    // The third argument is the mode the card opens in: 1 is viewing, 2 editing, and a card of a
    // new inspection reports 3. The second is the same tree node that was given to List.
    ASSERT_TRUE(card.Init(page->CDS, 29, 1, false, Variant::Null(), Variant::Null()));
    card.show();
    card.PageControl->setCurrentWidget(card.ObjTab);
    // The objects form is looked up after its tab has been made current and the pending events
    // have run, so that a form created on showing the page exists by then.
    QApplication::processEvents();
    auto* objs = ui::ChildOf<client::details::TzkObjFrm>(*card.ObjTab);
    ASSERT_NE(objs, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
    // A reference to the form's own data set, not a copy: moving this cursor moves the current
    // object, and with it the violations, decisions and photos the form shows.
    db::TDataSet& rows = *objs->CDS_;
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 201);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("IsViolation")).AsString(), QStringLiteral("Y"));
    // The list holds a row for each kind of violation in the book, with Val as its tick, while
    // ViolationCDS holds rows just for the kinds the object has. Here that is two list rows and
    // one violation.
    EXPECT_EQ(Ticks(*objs->ViolationListCDS, "Val"), QStringLiteral("2:N,1:Y")) << "the book's order of names";
    ASSERT_NE(objs->PrescriptCDS, nullptr);
    EXPECT_EQ(objs->PrescriptCDS->RecordCount(), 1);
    EXPECT_FALSE(objs->AddPrescriptBtn->isEnabled()) << "view mode";
    EXPECT_TRUE(objs->ObjIDEdit->ReadOnly());
    // The method is called directly, not through a control the user could find disabled, so this
    // checks that the refusal in view mode is in TickViolation itself.
    objs->TickViolation(2, true);
    EXPECT_EQ(Ticks(*objs->ViolationListCDS, "Val"), QStringLiteral("2:N,1:Y")) << "nothing ticks in view mode";

    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    EXPECT_TRUE(objs->AddPrescriptBtn->isEnabled());
    EXPECT_FALSE(objs->ObjIDEdit->ReadOnly());
    // the last violation unticked: the mark follows, the object row itself is not changed
    auto* objCopy = dynamic_cast<db::TClientDataSet*>(&rows);
    ASSERT_NE(objCopy, nullptr);
    // IsViolation follows from the violation rows. The count is taken before the untick and
    // compared after it, to show that the mark goes from Y to N without an entry in the object's
    // change log; otherwise a mere tick would make the object row look edited.
    const int changes = objCopy->ChangeCount();
    objs->TickViolation(1, false);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("IsViolation")).AsString(), QStringLiteral("N"));
    EXPECT_EQ(objCopy->ChangeCount(), changes);
    EXPECT_EQ(objs->ViolationCDS->RecordCount(), 0);
    // The other kind is ticked instead, so the mark returns to Y, and the save at the end must
    // leave violation kind 2 as the one row of this object.
    objs->TickViolation(2, true);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("IsViolation")).AsString(), QStringLiteral("Y"));
    EXPECT_EQ(Ticks(*objs->ViolationListCDS, "Val"), QStringLiteral("2:Y,1:N"));

    // two templates of a decision kind each: refused with both named, nothing added
    client::details::TChoosePrescriptTextFrm chooser;
    chooser.Init();
    // This is the chooser's own data set, ticks included, so the chooser has to live as long as
    // the reference is used. AddPrescriptFromTemplates reads the ticks from it.
    db::TDataSet& templates = chooser.TemplateCDS();
    ASSERT_EQ(templates.RecordCount(), 2);
    for (templates.First(); !templates.Eof(); templates.Next())
        chooser.ToggleCurrent();
    Boxes->Texts.clear();
    // The refusal covers the whole selection: neither of the two ticked templates gives a
    // decision, and the one decision from the demo database stays alone.
    EXPECT_FALSE(objs->AddPrescriptFromTemplates(templates));
    EXPECT_EQ(objs->PrescriptCDS->RecordCount(), 1);
    const QString said = Said().join(QStringLiteral("\n"));
    EXPECT_TRUE(said.contains(QStringLiteral("Одновременное использование следующих решений запрещено:\r\n - Оплатить "
                                             "пользование участком\r\n - Освободить участок от самовольно размещенных строений")))
        << said.toStdString();
    // the one with sums (the second in the book's order) alone: its kind and sums are taken, the sum editors shown
    templates.Last();
    chooser.ToggleCurrent();
    ASSERT_TRUE(objs->AddPrescriptFromTemplates(templates));
    // The new decision is the current row and has not been posted yet, so the fields read below
    // are those the template filled in.
    db::TDataSet& decisions = *objs->PrescriptCDS;
    EXPECT_EQ(decisions.FieldByName(QStringLiteral("PrescriptText")).AsString(), QStringLiteral("Оплатить пользование участком"));
    EXPECT_EQ(decisions.FieldByName(QStringLiteral("zkSpPrescript_ID")).AsInteger(), 1);
    // isHidden reads the panel's own flag. Unlike isVisible it does not depend on whether the page
    // and windows around the panel are on the screen.
    EXPECT_FALSE(objs->SumPanel->isHidden());
    // The failed Post leaves the row in its insert state with its values kept, so the missing type
    // can be filled in and the same row posted again two lines down.
    EXPECT_THROW(decisions.Post(), std::exception) << "a decision needs its type";
    decisions.FieldByName(QStringLiteral("zkSpPrescriptType_ID")).SetAsInteger(1);
    decisions.Post();

    // a second object by its code, its data read; one without an object is refused
    objs->AddObj(204);
    // AddObj with a code adds the row, reads the object's address and leaves the row current but
    // not posted. That is why the Post comes from here and the row count is checked after it.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 204);
    EXPECT_FALSE(rows.FieldByName(QStringLiteral("ObjAdr")).AsString().isEmpty());
    rows.Post();
    ASSERT_EQ(rows.RecordCount(), 2);
    objs->AddBtnClick();
    EXPECT_THROW(rows.Post(), std::exception);
    EXPECT_TRUE(Said().join(QString()).contains(QStringLiteral("Не указан объект проверки!")));
    // The empty row is still being inserted after the failed Post. It is dropped here, so that the
    // Locate below does not start from a row that cannot be posted.
    rows.Cancel();

    // photos: a file over the limit (its absolute value) is skipped; a window not confirmed undoes what it added
    Sql("update Const set Val = '-500' where WorkName = 'MaxPhotoSize' returning ID");
    // The size limit has just been changed in the database, so the cached constants have to be
    // dropped before the photo window asks for it.
    client::services::ClearConstCache();
    QTemporaryDir dir;
    // Writes a file of the given size and returns its full path. The QFile is destroyed on return,
    // which flushes and closes it, so the size on disk is complete before the photo window reads
    // it. The temporary directory is removed together with dir, which therefore outlives both
    // photo windows.
    auto file = [&](const char* AName, int ABytes) {
        QFile f(dir.filePath(QString::fromLatin1(AName)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(ABytes, 'x'));
        return f.fileName();
    };
    // The limit is compared in whole kilobytes. a.jpg has 500 * 1024 + 1023 = 513023 bytes, which
    // is still 500 KB and fits; big.jpg is one byte longer, 513024, which makes 501 KB and is over
    // by 1; c.jpg is far below the limit.
    const QStringList files = {file("a.jpg", 500 * 1024 + 1023), file("big.jpg", 501 * 1024), file("c.jpg", 10)};
    // The photos go to the current object, and the cursor was last on the added ones, so it is
    // brought back to the demo's object.
    ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    // Minus one tells "the window did not open" from "the window took no files".
    int added = -1;
    bool confirm = false;
    // The step has to be queued before the button is clicked: the click does not return until the
    // modal window closes, and the zero timer fires inside that window's own event loop. The
    // lambda holds the locals by reference, so setting confirm before the next call is enough to
    // switch from cancelling to confirming.
    auto inPhotos = [&] {
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<client::details::TzkPhotoFrm*>(QApplication::activeModalWidget());
            if (!w)
                return;
            w->AddFiles(files);
            // The count is taken while the window is open, since one of the two clicks below
            // closes it.
            added = w->PhotoCDS->RecordCount();
            if (confirm)
                w->OkBtn->click();
            else
                w->CancelBtn->click();
        });
    };
    Boxes->Texts.clear();
    inPhotos();
    objs->PhotoBtn->click();
    // Two of the three files, as big.jpg is skipped and the ones after it are still taken.
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(Said().join(QString()).contains(QStringLiteral("Размер файла \"big.jpg\" превышает максимально допустимый!\r\n"
                                                               "Превышение на 1 КБ.\r\nМаксимально допустимый размер: 500 КБ.")));
    EXPECT_EQ(objs->PhotoCDS->RecordCount(), 0) << "cancelled: the photos as before";
    confirm = true;
    inPhotos();
    objs->PhotoBtn->click();
    // The same files are added again after the cancelled attempt, and there are two photos, not
    // four.
    EXPECT_EQ(objs->PhotoCDS->RecordCount(), 2);

    card.SaveBtnClick();
    // A save that went through brings the card back to view mode, so the mode is the sign of
    // success and the collected messages tell why it failed.
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    // The expected text gives number, plot and length in bytes. The numbers run 1, 2 without a gap
    // for the skipped file, and the lengths 513023 and 10 show that the contents were stored
    // whole.
    EXPECT_EQ(Sql("select string_agg(zkPhotoNum || ':' || Key_ID || ':' || length(Pict), ',' order by zkPhotoNum) from Pict "
                  "where zkObj_ID = 1"),
        "1:201:513023,2:201:10");
    EXPECT_EQ(Sql("select string_agg(Obj_ID::text, ',' order by ID) from zkObj where zkMain_ID = 1"), "201,204");
    EXPECT_EQ(Sql("select string_agg(zkSpViolation_ID::text, ',') from zkViolation where zkObj_ID = 1"), "2");
    // The first decision comes from the demo database, the second from the template; its type 1 is
    // the one set by hand after the refused Post.
    EXPECT_EQ(Sql("select string_agg(PrescriptText || ':' || zkSpPrescriptType_ID, ',' order by ID) from zkPrescript "
                  "where zkObj_ID = 1"),
        "Освободить самовольно занятую часть территории:1,Оплатить пользование участком:1");
}

// Two choosers that treat ticks differently: the one for co-executors opens with the ticks the
// inspection already has, while the one for templates opens with none and falls back on the
// current row.
TEST_F(InspectionObjectsTest, TheChoosersTickWhatTheInspectionHasAndTakeTheCurrentRowWhenNoneIsTicked)
{
    // the card's co-executors: the demo's registry office comes ticked; the prosecutor's office is added
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 1, false, Variant::Null(), Variant::Null()));
    card.show();
    ASSERT_NE(card.CrossOrgCDS, nullptr);
    EXPECT_EQ(card.CrossOrgCDS->RecordCount(), 1);
    EXPECT_FALSE(card.AddCrossOrgBtn->isEnabled()) << "view mode";
    card.EditBtnClick();
    ASSERT_TRUE(card.AddCrossOrgBtn->isEnabled());
    QString ticks;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<client::details::TzkChooseCrossOrgFrm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        // The ticks are read before anything is toggled, which is why the text checked later still
        // has "2:N". Reading them runs the cursor off the end, so the row to toggle is located
        // afterwards.
        ticks = Ticks(w->SpCDS(), "Selected");
        w->SpCDS().Locate(QStringLiteral("ID"), Variant(int32_t(2)));
        w->ToggleCurrent();
        w->SelectBtn->click();
    });
    card.AddCrossOrgBtn->click();
    EXPECT_EQ(ticks, QStringLiteral("2:N,1:Y")) << "in the book's order of names";
    // The organisation that came ticked is not added a second time: one existing row and one new
    // one make two.
    EXPECT_EQ(card.CrossOrgCDS->RecordCount(), 2);
    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(
        Sql("select string_agg(zkSpCrossOrg_ID::text, ',' order by zkSpCrossOrg_ID) from zkCrossOrg where zkMain_ID = 1"), "1,2");

    // This chooser is not run as a modal window; its select handler is called directly and the
    // outcome is read from result(). With no tick set it marks the current row, ID 2, itself. A
    // template that was not chosen has an empty mark and not "N".
    client::details::TChoosePrescriptTextFrm templates;
    templates.Init();
    templates.TemplateCDS().Locate(QStringLiteral("ID"), Variant(int32_t(2)));
    templates.SelectBtnClick();
    EXPECT_EQ(templates.result(), QDialog::Accepted);
    EXPECT_EQ(Ticks(templates.TemplateCDS(), "IsChoose"), QStringLiteral("2:Y,1:"));
    // a refill after the book was edited keeps the ticks and adds the new row unticked
    Sql("insert into zkSpPrescriptText (ID, Name, zkSpPrescript_ID, WithSum) values (900001, 'Устранить нарушение', null, 'N') "
        "returning ID");
    // The book was extended behind the client's back. Closing its shared data set makes FillList
    // read it anew; an open one would still hold the two old templates.
    client::services::RefBookDataSet(QStringLiteral("zkSpPrescriptTextCDS")).Close();
    templates.FillList();
    EXPECT_EQ(Ticks(templates.TemplateCDS(), "IsChoose"), QStringLiteral("2:Y,1:,900001:"));
}

// The same list form is used in two ways: opened from the register tree as a tab of the main
// window, and embedded in a subject's card, where it lists the inspections of that card's current
// record.
TEST_F(InspectionObjectsTest, TheInspectionRegisterOpensFromTheTreeAndListsASubjectsInspectionsInItsCard)
{
    TMainReestrPage* page = FMain->Reestrs;
    QTreeWidgetItem* node = page->FindNode(29);
    ASSERT_NE(node, nullptr);
    QMenu menu;
    ASSERT_TRUE(client::BuildReestrMenuPM(&menu, *page, node));
    // The menu item is found by its object name, which does not depend on the caption. If it were
    // absent nothing would be triggered, and the search for the list form below would fail.
    for (QAction* a : menu.actions())
        if (a->objectName() == QLatin1String("OpenInTabN"))
            a->trigger();
    auto* list = FMain->findChild<client::claims::TzkMainSpisFrm*>();
    ASSERT_NE(list, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_EQ(list->CDS->RecordCount(), 1);
    EXPECT_EQ(list->CDS->FieldByName(QStringLiteral("SubjName")).AsString(),
        QString::fromStdString(Sql("select FullName from UrFiz where ID = 309")));

    TMainReestrPage* persons = List(8, 309);
    ASSERT_NE(persons, nullptr);
    client::subjects::TUrFizCardFrm subject;
    ASSERT_TRUE(subject.Init(persons->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 1));
    client::claims::TzkMainSpisFrm embedded;
    // An embedded list is bound to its owner by an alias: "MZK" is the land-control page and "MIK"
    // the property-control one. Its CDS is checked after Init, which is where it is filled.
    ASSERT_TRUE(embedded.CheckFormAvailable(subject, QStringLiteral("MZK")));
    embedded.Init(subject, QStringLiteral("MZK"));
    ASSERT_NE(embedded.CDS, nullptr);
    ASSERT_EQ(embedded.CDS->RecordCount(), 1);
    EXPECT_EQ(embedded.FilterSTR, QStringLiteral("Субъект проверки"));
    // the same record again reads nothing: a row the list holds unsaved stays
    embedded.CDS->Edit();
    // The change is posted to the list's local copy and not saved to the database, so reading the
    // list again would lose it. That makes the note a marker for whether Init has read anything.
    embedded.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не перечитано"));
    embedded.CDS->Post();
    embedded.Init(subject, QStringLiteral("MZK"));
    EXPECT_EQ(embedded.CDS->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("не перечитано"));
    // The card was initialised on this data set, so moving its cursor changes the card's record.
    // The next Init sees another subject and does read, and subject 315 has no inspections.
    ASSERT_TRUE(persons->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(315))));
    embedded.Init(subject, QStringLiteral("MZK"));
    EXPECT_EQ(embedded.CDS->RecordCount(), 0);
    // A try block is used instead of EXPECT_THROW because the text of the message matters too;
    // ADD_FAILURE catches the case where no exception comes.
    try {
        embedded.Init(subject, QStringLiteral("CMC"));
        ADD_FAILURE() << "a foreign alias";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Форма не поддерживает инициализацию с псевдонимом \"CMC\""));
    }
}

// The object side of the embedded list: for a premises card the inspections are found by the
// object they include, not by their subject, which shows in the different filter text.
TEST_F(InspectionObjectsTest, APremisesCardListsThePropertyControlInspectionsThatIncludeIt)
{
    // the property-control register of the tree holds the demo's inspection of the warehouse and a flat
    TMainReestrPage* page = FMain->Reestrs;
    QTreeWidgetItem* node = page->FindNode(38);
    ASSERT_NE(node, nullptr) << "the tree's property-control register";
    page->InitReestrMenuNode(node);
    ASSERT_TRUE(page->CDS && page->CDS->Active());
    EXPECT_EQ(page->CDS->RecordCount(), 1);
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    ASSERT_NE(client::services::GetReestrItemByWorkName(QStringLiteral("sMIK")), nullptr);

    // Objects 126 and 112 are both in inspection 2, so their cards list the same one; 127 is in
    // none and its list must come up empty without any message.
    struct Case {
        int Object;
        int Inspections;
    } cases[] = {{126, 1}, {112, 1}, {127, 0}};
    for (const Case& c : cases) {
        // A fresh data set per case, narrowed below to a single record by its ID. It is declared
        // before the card that works on it and so outlives it.
        auto rows = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(c.Object);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, rows.get(), text, options));
        client::objects::TAppartCardFrm card;
        ASSERT_TRUE(
            card.Init(rows.get(), nullptr, 1, c.Object == 112 ? 1 : 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr))
            << c.Object;
        client::claims::TzkMainSpisFrm embedded;
        ASSERT_TRUE(embedded.CheckFormAvailable(card, QStringLiteral("MIK")));
        embedded.Init(card, QStringLiteral("MIK"));
        ASSERT_NE(embedded.CDS, nullptr);
        EXPECT_EQ(embedded.CDS->RecordCount(), c.Inspections) << c.Object;
        if (c.Inspections == 1) {
            EXPECT_EQ(embedded.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 2);
            EXPECT_EQ(embedded.FilterSTR, QStringLiteral("Объект проверки"));
        }
    }
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

// Three showings of the reminders window: one with a reminder that is marked read, one at start-up
// with nothing left to show, and one from the register item, which opens even when empty.
TEST_F(InspectionObjectsTest, AReminderMarkedReadInItsWindowIsWrittenOnClosingAndDoesNotComeAgain)
{
    // a prescription stage of the demo's inspection, begun long ago and unfinished: the book's rule of 5 days
    // after the start reaches its executor
    Sql("insert into zkEtap (ID, zkMain_ID, zkSpEtap_ID, BegDat, Executor_ID) values (900001, 1, 3, '2024-06-01', 1) "
        "returning ID");
    // Minus one means that no window appeared, zero that it appeared without rows. The last two
    // checks of the test depend on this difference.
    int shown = -1;
    QString message;
    // Queues what the user does in the window and has to be called before the window opens, as the
    // showing call is modal. AMark is captured by value because the parameter no longer exists
    // when the timer fires.
    auto look = [&](bool AMark) {
        QTimer::singleShot(0, [&, AMark] {
            auto* w = dynamic_cast<client::claims::TzkUserEtapReminderFrm*>(QApplication::activeModalWidget());
            if (!w)
                return;
            shown = w->CDS->RecordCount();
            message = w->CDS->FieldByName(QStringLiteral("Message")).AsString();
            EXPECT_EQ(w->CardBtn->isEnabled(), shown > 0);
            // The mark is set by the button, and the window is then closed by reject() and not by
            // a confirmation; the row read from the database afterwards shows that the mark is
            // written all the same.
            if (AMark)
                w->DelBtn->click();
            w->reject();
        });
    };
    // the register item always opens the window; at start-up only with reminders
    look(true);
    client::services::ShowZkEtapReminders(false);
    EXPECT_EQ(shown, 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(message, QStringLiteral("Проверьте исполнение предписания"));
    // One row was written: stage 900001 under reminder rule 2 for user 1.
    EXPECT_EQ(Sql("select count(*) || ':' || min(zkEtap_ID) || ':' || min(zkSpEtapReminder_ID) from zkUserEtapReminderRead "
                  "where AdmUsers_ID = 1"),
        "1:900001:2");
    // Reset, because the first showing left 1 here and the next check has to tell whether a window
    // appeared at all.
    shown = -1;
    look(false);
    client::services::ShowZkEtapReminders(true);
    // With no window there may have been no event loop to run the queued look. It can then fire in
    // the next window, where it reads the same rows as the second one, and its check of the active
    // window lets a late call end quietly.
    EXPECT_EQ(shown, -1) << "nothing due at start-up: no window";
    look(false);
    client::services::ShowZkEtapReminders(false);
    EXPECT_EQ(shown, 0) << "the item shows the window even empty";
}

// The stage travels from the reminder to the card as a parameter. The card turns to the stages
// page just when that stage belongs to its inspection; otherwise it opens on its main page.
TEST_F(InspectionObjectsTest, AReminderOpensItsInspectionOnTheStagesPageAtItsStage)
{
    // the demo inspection's second stage is due; a stage of the other inspection is named by hand below
    Sql("insert into zkEtap (ID, zkMain_ID, zkSpEtap_ID, BegDat, Executor_ID) values (900001, 1, 3, '2024-06-01', 1), "
        "(900002, 2, 1, '2024-06-03', 1) returning ID");
    // what the card shows when it opens: "page:current stage"
    QString shown;
    // Queues a step that notes the card's state and closes it, so it has to be called right before
    // whatever opens the card. The note looks like "stages:900001"; if no stage set is open,
    // nothing follows the colon.
    auto look = [&shown] {
        StepInModal<client::claims::TzkMainCardFrm>([&shown](client::claims::TzkMainCardFrm& card) {
            QString stage;
            // The stages form is reached through the interface for windows that own data sets, so
            // the test does not name its class. The first open set called CDS_ wins; once stage is
            // filled the other widgets are passed over.
            for (QWidget* w : card.EtapTab->findChildren<QWidget*>())
                if (auto* o = dynamic_cast<client::datasets::IOwningWindow*>(w); o && stage.isEmpty())
                    if (db::TDataSet* rows = o->DataSet(QStringLiteral("CDS_")); rows && rows->Active())
                        stage = rows->FieldByName(QStringLiteral("ID")).AsString();
            const QWidget* page = card.PageControl->currentWidget();
            shown = (page == card.EtapTab          ? QStringLiteral("stages")
                            : page == card.MainTab ? QStringLiteral("main")
                                                   : QStringLiteral("other"))
                + QLatin1Char(':') + stage;
            // The card is modal, so the call that opened it returns after this.
            card.ExitBtnClick();
        });
    };
    // from the reminders window, as the user reaches it
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<client::claims::TzkUserEtapReminderFrm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        EXPECT_TRUE(w->CDS->Locate(QStringLiteral("EtapID"), Variant(int32_t(900001))));
        // The card opens on top of the reminders window, inside the click below. Its step
        // therefore has to be queued from within this callback and not before the reminders window
        // is shown.
        look();
        w->CardBtn->click();
        w->reject();
    });
    client::services::ShowZkEtapReminders(false);
    EXPECT_EQ(shown, QStringLiteral("stages:900001")) << Said().join(QStringLiteral("\n")).toStdString();
    // a stage of another inspection, or none asked: the card opens as always
    const struct {
        // Stage 900002 was inserted for inspection 2, while the card is opened for inspection 1,
        // so the stage is not found there. With 0 the parameter is left out altogether.
        int Stage;
        const char* Page;
    } cases[] = {{900002, "main"}, {0, "main"}};
    for (const auto& c : cases) {
        // Cleared before each opening, so that a card that does not appear fails the check instead
        // of passing on the previous text.
        shown.clear();
        look();
        client::services::TCardParams params;
        if (c.Stage != 0)
            params.push_back({QStringLiteral("ShowEtapID"), Variant(int32_t(c.Stage))});
        client::services::ShowObjectCard(1, 195, 1, 0, params);
        // Just the page is compared: which stage happens to be current is not the point when none
        // was asked for.
        EXPECT_TRUE(shown.startsWith(QLatin1String(c.Page))) << c.Stage << ": " << shown.toStdString();
    }
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

TEST_F(InspectionObjectsTest, TheObjectsAndDecisionsGridsHeaderMenusBringBackTheirDeclaredColumns)
{
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 1, false, Variant::Null(), Variant::Null()));
    card.show();
    card.PageControl->setCurrentWidget(card.ObjTab);
    QApplication::processEvents();
    auto* objs = ui::ChildOf<client::details::TzkObjFrm>(*card.ObjTab);
    ASSERT_NE(objs, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
    // Both grids go through the same steps. The loop over the parents turns every tab widget
    // around the grid to the grid's page; it looks two levels up because a QTabWidget keeps its
    // pages in an inner stacked widget.
    for (ui::TOrmelGrid* grid : {objs->cxGrid, objs->PrescriptGrid}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // the grid's page, as the user opens it
        for (QWidget* w = grid->parentWidget(); w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
        QApplication::processEvents();
        auto* menu = objs->findChild<client::services::TGridPopupMenu*>(QStringLiteral("GPM_") + grid->objectName());
        ASSERT_NE(menu, nullptr);
        QHeaderView* header = grid->ActiveView()->header();
        // logicalIndex turns a position on the screen into the column's fixed number. These
        // numbers do not change when columns are dragged, so they still name the same two columns
        // after the move and after the restoring.
        const int first = header->logicalIndex(0), second = header->logicalIndex(1);
        // the user drags the first column to the end and hides the one that came first then
        header->moveSection(0, header->count() - 1);
        // With the first column moved to the end, the former second one stands leftmost, and that
        // is the one hidden here.
        header->setSectionHidden(second, true);
        // Makes sure the drag took effect; without it the checks after the restoring could pass
        // although nothing had been changed.
        ASSERT_NE(header->logicalIndex(0), first);
        QAction* restore = nullptr;
        for (QAction* a : menu->MenuFor(client::services::TGridPopupMenu::htColumnHeader)->actions())
            if (a->text() == QStringLiteral("Восстановить настройки полей по умолчанию"))
                restore = a;
        ASSERT_NE(restore, nullptr);
        restore->trigger();
        // Both changes must be undone: the hidden column is shown again and the moved one is back
        // in its place.
        EXPECT_FALSE(header->isSectionHidden(second));
        EXPECT_EQ(header->logicalIndex(0), first) << "the declared order again";
        EXPECT_EQ(header->logicalIndex(1), second);
    }
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

// The default texts are told from a user's own by comparison with the two known ones, so the
// function needs nothing but the text and the condition.
TEST(ZkSpEtapReminderMessage, ADefaultTextFollowsTheConditionAndAWrittenOneStays)
{
    using client::refbooks::TzkSpEtapFrm;
    // The first text belongs to condition 1, days after the start, and the second to condition 2,
    // days before the end.
    const QString after = TzkSpEtapFrm::EtapRCTypeAfterBegDatMsg, before = TzkSpEtapFrm::EtapRCTypeBeforeEndDatMsg;
    // A blank text, or one of the two defaults, gives way to the default of the chosen condition;
    // spaces around it do not count. So the "after" text with a trailing space and condition 2
    // becomes the "before" text, while a text of the user's own stays whatever the condition.
    const struct {
        QString Message;
        int Condition;
        QString Result;
    } cases[] = {
        {QString(), 1, after},
        {QStringLiteral("  "), 2, before},
        {before, 1, after},
        {after + QStringLiteral(" "), 2, before},
        {after, 1, after},
        {QStringLiteral("Проверьте акт"), 2, QStringLiteral("Проверьте акт")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TzkSpEtapFrm::ReminderMessage(c.Message, c.Condition), c.Result) << c.Message.toStdString();
}

// Follows a new stage from its defaults through a reminder and two moves to the saved rows. The
// final numbers come from all these steps together.
TEST_F(InspectionObjectsTest, TheStageBookAddsAStageAtTheEndMovesItAndNumbersTheRegistersStages)
{
    // the reference module the program makes at start
    client::refbooks::TSPDM module(Svc());
    client::refbooks::TzkSpEtapFrm book;
    ASSERT_TRUE(book.Init());
    book.show();
    ASSERT_TRUE(book.SpReestrCDS->Locate(QStringLiteral("ID"), Variant(int32_t(195))));
    // The stages follow the current register, so the pending events are run before they are
    // counted, to let the list change over to register 195.
    QApplication::processEvents();
    ASSERT_EQ(book.SpEtapCDS->RecordCount(), 3) << "the demo's three stages of land control";
    EXPECT_TRUE(book.AddEtapBtn->isEnabled());
    book.AddEtapBtnClick();
    // The new stage goes after the three existing ones, hence 3 + 1 = 4.
    EXPECT_EQ(book.SpEtapCDS->FieldByName(QStringLiteral("SortOrder")).AsInteger(), 4);
    EXPECT_EQ(book.SpEtapCDS->FieldByName(QStringLiteral("CreationMode")).AsInteger(), 2);
    book.SpEtapCDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Контроль исполнения"));
    book.SpEtapCDS->FieldByName(QStringLiteral("FullName")).SetAsString(QStringLiteral("Контроль исполнения предписания"));
    book.SpEtapCDS->Post();
    // Remembered so that after the move the current row can be recognised by its ID; its order
    // number will have changed by then.
    const int added = book.SpEtapCDS->FieldByName(QStringLiteral("ID")).AsInteger();
    book.AddReminderBtnClick();
    // A new reminder is addressed to the stage's executor from the start; the user need not name a
    // recipient.
    EXPECT_TRUE(book.SpReminderCDS->FieldByName(QStringLiteral("RecipientIsExecutor")).AsBoolean());
    book.SpReminderCDS->FieldByName(QStringLiteral("Day")).SetAsInteger(7);
    book.SpReminderCDS->FieldByName(QStringLiteral("ReminderConditionType")).SetAsInteger(1);
    book.SpReminderCDS->Post();
    book.MoveEtap(-1);
    EXPECT_EQ(book.SpEtapCDS->FieldByName(QStringLiteral("ID")).AsInteger(), added) << "the moved stage stays current";
    // Ten places up would lead past the beginning of the list, and the stage stays where it is:
    // the first move took it from 4 to 3, and 3 is what the database shows below. The move is
    // neither shortened nor taken as "to the top".
    book.MoveEtap(-10);
    ASSERT_TRUE(book.Save()) << Said().join(QStringLiteral("\n")).toStdString();
    // The four stages are numbered without gaps or repeats, so the stage that gave up place 3 got
    // 4.
    EXPECT_EQ(
        Sql("select string_agg(SortOrder::text, ',' order by SortOrder) from zkSpEtap where zkSpReestr_ID = 195"), "1,2,3,4");
    EXPECT_EQ(Sql("select SortOrder || ':' || CreationMode from zkSpEtap where Name = 'Контроль исполнения'"), "3:2");
    EXPECT_EQ(
        Sql("select Day || ':' || ReminderConditionType || ':' || RecipientIsExecutor from zkSpEtapReminder r join zkSpEtap e "
            "on e.ID = r.zkSpEtap_ID where e.Name = 'Контроль исполнения'"),
        "7:1:true");
    // A completed save also clears the book's changed state.
    EXPECT_FALSE(book.IsChanged());
}

// Two lookups of the stage book: a creation condition shows names beside the codes it stores, and
// a reminder's "from the list" flag follows whether its list of users has rows.
TEST_F(InspectionObjectsTest, TheStageBookNamesAConditionsInitiatorAndKeepsAReminderListOfUsers)
{
    client::refbooks::TSPDM module(Svc());
    client::refbooks::TzkSpEtapFrm book;
    ASSERT_TRUE(book.Init());
    book.show();
    ASSERT_TRUE(book.SpReestrCDS->Locate(QStringLiteral("ID"), Variant(int32_t(195))));
    ASSERT_TRUE(book.SpEtapCDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    QApplication::processEvents();
    // the demo's condition of stage 2 by its names: stage 1 finished with result 1
    ASSERT_EQ(book.SpCConditCDS->RecordCount(), 1);
    EXPECT_EQ(
        book.SpCConditCDS->FieldByName(QStringLiteral("InitiatorEtap")).AsString(), QStringLiteral("Подготовка к проверке"));
    EXPECT_EQ(book.SpCConditCDS->FieldByName(QStringLiteral("InitiatorEtapResult")).AsString(), QStringLiteral("Выполнено"));
    // a new condition: choosing its stage names it and clears the result, the result is named in turn
    ASSERT_TRUE(book.AddConditBtn->isEnabled());
    book.AddConditBtnClick();
    // The new condition is left in its insert state, so the steps below work on a row that has not
    // been posted.
    ASSERT_TRUE(book.SpCConditCDS->State() == db::dsInsert);
    EXPECT_FALSE(book.InitiatorEtapEdit->ReadOnly());
    QString error;
    bool valid = true;
    // The test does by hand what the editor does on a choice: it lets OnValidate look at the value
    // and then stores that value in the field. The name is checked after both steps.
    Variant etap(int32_t(3));
    book.InitiatorEtapEdit->OnValidate(book.InitiatorEtapEdit, etap, error, valid);
    book.SpCConditCDS->FieldByName(QStringLiteral("Initiator_zkSpEtap_ID")).SetValue(etap);
    EXPECT_EQ(book.SpCConditCDS->FieldByName(QStringLiteral("InitiatorEtap")).AsString(), QStringLiteral("Выдача предписания"));
    // Another stage is chosen for the same row. Results belong to a stage, so the result has to be
    // empty at this point and is chosen separately below.
    etap = Variant(int32_t(1));
    book.InitiatorEtapEdit->OnValidate(book.InitiatorEtapEdit, etap, error, valid);
    book.SpCConditCDS->FieldByName(QStringLiteral("Initiator_zkSpEtap_ID")).SetValue(etap);
    EXPECT_TRUE(book.SpCConditCDS->FieldByName(QStringLiteral("Initiator_zkSpEtapResult_ID")).IsNull());
    Variant result(int32_t(1));
    book.InitiatorResultEdit->OnValidate(book.InitiatorResultEdit, result, error, valid);
    book.SpCConditCDS->FieldByName(QStringLiteral("Initiator_zkSpEtapResult_ID")).SetValue(result);
    EXPECT_EQ(book.SpCConditCDS->FieldByName(QStringLiteral("InitiatorEtapResult")).AsString(), QStringLiteral("Выполнено"));
    book.SpCConditCDS->Post();

    // the reminder of stage 3 goes to its list: its only user removed unticks "Из списка", a ticked one added ticks it
    ASSERT_TRUE(book.SpEtapCDS->Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    QApplication::processEvents();
    // The sets are chained: the stage gives its reminders, the reminder its users. The cursor is
    // therefore placed step by step, with the events run in between, before the users are counted.
    ASSERT_TRUE(book.SpReminderCDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    QApplication::processEvents();
    ASSERT_EQ(book.SpReminderRULCDS->RecordCount(), 1);
    const QString user = QString::fromStdString(Sql("select FullName from AdmUsers where ID = 3"));
    EXPECT_EQ(book.SpReminderRULCDS->FieldByName(QStringLiteral("UserName")).AsString(), user);
    book.DelRecipientBtnClick();
    EXPECT_EQ(book.SpReminderRULCDS->RecordCount(), 0);
    // Nobody is left in the list, so the flag goes off by itself.
    EXPECT_FALSE(book.SpReminderCDS->FieldByName(QStringLiteral("RecipientIsUsersList")).AsBoolean());
    // Both start with the opposite of the expected value, so the checks fail if the queued step
    // did not run.
    bool none = true, added = false;
    QTimer::singleShot(0, [&] {
        db::TDataSet* users = book.SpUsersCDS.get();
        if (!users)
            return;
        // The first call comes with no user ticked: it returns false and gives the warning checked
        // below, and the panel stays open, so the same callback can tick user 4 and try again.
        none = book.AddTickedRecipients();
        if (users->Locate(QStringLiteral("ID"), Variant(int32_t(4)))) {
            users->Edit();
            users->FieldByName(QStringLiteral("IsSelected")).SetAsInteger(1);
            users->Post();
        }
        added = book.AddTickedRecipients();
        // The panel is modal; accepting it lets AddRecipientBtnClick return.
        if (auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            panel->accept();
    });
    book.AddRecipientBtnClick();
    EXPECT_FALSE(none);
    EXPECT_TRUE(Said().contains(QStringLiteral("Ни один из пользователей не помечен для выбора!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(added);
    ASSERT_EQ(book.SpReminderRULCDS->RecordCount(), 1);
    EXPECT_TRUE(book.SpReminderCDS->FieldByName(QStringLiteral("RecipientIsUsersList")).AsBoolean());
    ASSERT_TRUE(book.Save()) << Said().join(QStringLiteral("\n")).toStdString();
    // The demo's condition and the new one have the same stage and result, and both are kept: two
    // equal conditions are not merged.
    EXPECT_EQ(Sql("select string_agg(Initiator_zkSpEtap_ID || '/' || Initiator_zkSpEtapResult_ID, ',' order by ID)"
                  " from zkSpEtapCreateConditions where zkSpEtap_ID = 2"),
        "1/1,1/1");
    // User 3 was taken out and user 4 put in; the flag was switched off and on again on the way
    // and is saved as on.
    EXPECT_EQ(Sql("select string_agg(AdmUsers_ID::text, ',') || ':' || (select RecipientIsUsersList from zkSpEtapReminder"
                  " where ID = 2) from zkSpEtapReminderRUL where zkSpEtapReminder_ID = 2"),
        "4:true");
}

// Covers the colouring of an object with a violation, and a choice of several plots at once from a
// single request for one object.
TEST_F(InspectionObjectsTest, PlotsChosenTogetherOnAnEmptyRowGiveARowEachAndAViolationShowsOnRed)
{
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 1, false, Variant::Null(), Variant::Null()));
    card.show();
    card.PageControl->setCurrentWidget(card.ObjTab);
    QApplication::processEvents();
    auto* objs = ui::ChildOf<client::details::TzkObjFrm>(*card.ObjTab);
    ASSERT_NE(objs, nullptr) << Said().join(QStringLiteral("\n")).toStdString();

    // the demo's object has a violation
    objs->Grid->clearSelection();
    // The colour is read from the style option filled by the delegate's handler, with nothing
    // painted. The selection is cleared first, so that the row's own colour is what is looked at.
    auto* paint = dynamic_cast<client::services::TCustomDrawDelegate*>(objs->Grid->itemDelegate());
    ASSERT_NE(paint, nullptr);
    QStyleOptionViewItem option;
    paint->OnCustomDrawCell(objs->Grid->model()->index(0, 0), option);
    EXPECT_EQ(option.backgroundBrush.color(), QColor(255, 164, 164));

    card.EditBtnClick();
    // Plot 201 is already in the inspection, so it is not among the chosen ones but is expected in
    // the result.
    const std::set<int> wanted = {200, 202, 203};
    StepInModal<client::objects::TLandSpisFrm>([&](client::objects::TLandSpisFrm& w) {
        QAbstractItemModel* m = w.View->model();
        // The column is looked up by field name, so the test does not depend on where the list
        // shows it.
        const int id = ui::FindColumnIndexByFieldName(*w.View, QStringLiteral("ID"));
        // Select adds a row to the selection without dropping the earlier ones, so after the loop
        // the three wanted plots are selected together.
        for (int r = 0; r < m->rowCount(); ++r)
            if (wanted.count(m->index(r, id).data().toInt()))
                w.View->selectionModel()->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.OkBtnClick();
    });
    // Code 0 means that no plot is known yet, so the list of plots is opened; the step queued
    // above answers it.
    objs->AddObj(0);
    db::TDataSet& rows = *objs->CDS_;
    // Finishes a row that may still be in editing, so that the walk below starts from settled
    // rows.
    rows.CheckBrowseMode();
    std::set<int> got;
    for (rows.First(); !rows.Eof(); rows.Next())
        got.insert(rows.FieldByName(QStringLiteral("Obj_ID")).AsInteger());
    EXPECT_EQ(got, (std::set<int> {200, 201, 202, 203})) << "the demo's object and one row per plot chosen";
    // The choice is handed over through temporary records, and none may remain once the rows are
    // made.
    EXPECT_TRUE(client::services::SprChoiceRecords().empty());
}

namespace {

// The card's land-control page (its embedded inspection list), made current.
client::claims::TzkMainSpisFrm* ControlPage(QWidget& ACard)
{
    // Returns null if the card has no such panel, or if the panel holds no inspection list; the
    // caller asserts on it. The form stays the property of the panel.
    auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(ACard, QStringLiteral("MZK_DockPanel"));
    if (!panel)
        return nullptr;
    for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            // The page wanted is either the panel itself or the one that contains it.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i) == panel || tabs->widget(i)->isAncestorOf(panel))
                    tabs->setCurrentIndex(i);
            // Just the nearest tab widget is switched; the climb ends there.
            break;
        }
    QApplication::processEvents();
    return dynamic_cast<client::claims::TzkMainSpisFrm*>(panel->EmbeddedForm());
}

} // namespace

// The new inspection takes its subject from the card it is added in: the plot's card gives today's
// owner and the plot as the inspected object, the organisation's card gives itself and no object.
TEST_F(InspectionObjectsTest, ANewInspectionAddedInAPlotsOrAnOrganisationsCardIsOfItsSubjectAndInspectsThePlot)
{
    // what the new card shows, then saved: "subject|objects"
    QString shown;
    // Adds and saves an inspection from the land-control page of any card. An ASSERT in here
    // leaves just this lambda, so the test goes on after a failure; shown then stays at "no page"
    // and the comparison after the call fails as well.
    auto addInspection = [&](QWidget& AOwnerCard) {
        shown = QStringLiteral("no page");
        client::claims::TzkMainSpisFrm* list = ControlPage(AOwnerCard);
        ASSERT_NE(list, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
        ASSERT_TRUE(list->AddBtn->isEnabled());
        const int before = list->CDS->RecordCount();
        StepInModal<client::claims::TzkMainCardFrm>([&shown](client::claims::TzkMainCardFrm& card) {
            ASSERT_EQ(card.Mode(), 3);
            card.PageControl->setCurrentWidget(card.ObjTab);
            QApplication::processEvents();
            auto* objs = ui::ChildOf<client::details::TzkObjFrm>(*card.ObjTab);
            ASSERT_NE(objs, nullptr);
            QStringList objects;
            for (objs->CDS_->First(); !objs->CDS_->Eof(); objs->CDS_->Next())
                objects << objs->CDS_->FieldByName(QStringLiteral("Obj_ID")).AsString() + QLatin1Char(':')
                        + objs->CDS_->FieldByName(QStringLiteral("FullKNum")).AsString();
            // Noted before the save, so it shows what the new card filled in by itself: subject
            // code, subject name, and the objects as "code:number".
            shown = card.CDS->FieldByName(QStringLiteral("Subj_ID")).AsString() + QLatin1Char('|')
                + card.CDS->FieldByName(QStringLiteral("SubjName")).AsString() + QLatin1Char('|') + objects.join(u',');
            card.SaveBtnClick();
            EXPECT_EQ(card.Mode(), 1);
            card.ExitBtnClick();
        });
        list->AddBtn->click();
        // The count from before the click is compared because the cards may already list
        // inspections; what matters is that one came in.
        EXPECT_EQ(list->CDS->RecordCount(), before + 1) << "the saved inspection is in the page's list";
    };
    // Reads the inspection with the highest ID, which is the one just added. The left join keeps
    // an inspection without objects in the result, giving "302|" instead of no row.
    auto saved = [this] {
        return QString::fromStdString(
            Sql("select m.Subj_ID || '|' || coalesce(string_agg(o.Obj_ID::text, ',' order by o.ID), '') from zkMain m "
                "left join zkObj o on o.zkMain_ID = m.ID where m.ID = (select max(ID) from zkMain) group by m.Subj_ID"));
    };
    const QString owner = QString::fromStdString(Sql("select FullName from UrFiz where ID = 309"));
    const QString plotNumber = QString::fromStdString(Sql("select NormalKNum from Land where ID = 203"));
    // the plot's card on the land register's row
    TMainReestrPage* land = List(5, 203);
    ASSERT_NE(land, nullptr);
    // States a precondition: a tenant, if there were one, would be the subject instead of the
    // owner. The field may be absent from the register, which counts as no tenant.
    const db::TField* tenant = land->CDS->FindField(QStringLiteral("ArID"));
    ASSERT_TRUE(!tenant || tenant->IsNull()) << "the plot is let to none: its owner today is the subject";
    {
        // The block ends the card's life before the second List call turns the same page, whose
        // data set the card uses, to another register.
        client::objects::TLandCardFrm card;
        ASSERT_TRUE(card.Init(land->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
        card.show();
        addInspection(card);
    }
    EXPECT_EQ(shown, QStringLiteral("309|") + owner + QStringLiteral("|203:") + plotNumber)
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(saved(), QStringLiteral("309|203"));
    EXPECT_EQ(Sql("select string_agg(zkSpEtap_ID::text, ',') from zkEtap where zkMain_ID = (select max(ID) from zkMain)"), "1")
        << "the register's automatic stage";

    // an organisation's card: the organisation is the subject, no object is added
    TMainReestrPage* subjects = List(7, 302);
    ASSERT_NE(subjects, nullptr);
    client::subjects::TUrFizCardFrm subject;
    ASSERT_TRUE(subject.Init(subjects->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1));
    subject.show();
    addInspection(subject);
    EXPECT_EQ(shown,
        QStringLiteral("302|") + QString::fromStdString(Sql("select FullName from UrFiz where ID = 302")) + QStringLiteral("|"));
    EXPECT_EQ(saved(), QStringLiteral("302|"));
}

// The decision links two documents: its own and the base of its revocation. They have separate
// buttons and separate questions, and both are followed through choosing, removing, saving and
// view mode.
TEST_F(InspectionObjectsTest, ADecisionTakesItsDocumentAndTheBaseOfItsRevocationFromTheInspectionsDocuments)
{
    TMainReestrPage* page = List(29, 1);
    ASSERT_NE(page, nullptr);
    client::claims::TzkMainCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, 29, 2, false, Variant::Null(), Variant::Null()));
    card.show();
    card.PageControl->setCurrentWidget(card.ObjTab);
    QApplication::processEvents();
    auto* objs = ui::ChildOf<client::details::TzkObjFrm>(*card.ObjTab);
    ASSERT_NE(objs, nullptr);
    db::TDataSet& decision = *objs->PrescriptCDS;
    ASSERT_EQ(decision.RecordCount(), 1);
    EXPECT_TRUE(objs->PrescriptDocEdit->ChoiceButton()->isEnabled());
    EXPECT_FALSE(objs->PrescriptDocEdit->DeleteButton()->isEnabled()) << "nothing linked";
    EXPECT_TRUE(objs->RevokedPanel->isHidden()) << "not revoked";
    // Keeps the log from closing the document window, as the step queued by choose has to work in
    // it.
    Boxes->CloseDocumentChoosers = false;
    // Queues the choice of a document by its number, so it is called right before the button that
    // opens the window. Just the pointer is captured, which is enough since the callers pass
    // string literals.
    auto choose = [](const char* ANumber) {
        StepInModal<client::details::T_DocFrm>([ANumber](client::details::T_DocFrm& d) {
            ASSERT_TRUE(d.CDS_->Locate(QStringLiteral("NDoc"), Variant(QString::fromUtf8(ANumber))));
            d.ChooseBtn->click();
        });
    };
    choose("П-17");
    objs->PrescriptDocEdit->ChoiceButton()->click();
    EXPECT_EQ(decision.FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 13501);
    EXPECT_EQ(decision.FieldByName(QStringLiteral("DocStr")).AsString(), QStringLiteral("П-17 от 24.05.2024"));
    EXPECT_TRUE(objs->PrescriptDocEdit->DeleteButton()->isEnabled());

    // revoked: the revocation's base is chosen by its own button and unlinked only when the question is agreed to
    decision.Edit();
    decision.FieldByName(QStringLiteral("IsRevoked")).SetAsString(QStringLiteral("Y"));
    decision.Post();
    // The fields were set directly and not through the editors, so the panels are brought in line
    // with the row by this call.
    objs->SetPrescriptSumVisible();
    EXPECT_FALSE(objs->RevokedPanel->isHidden());
    ASSERT_TRUE(objs->RevokedDocBtn->isEnabled());
    EXPECT_FALSE(objs->RevokedDocDelBtn->isEnabled()) << "no revocation base yet";
    choose("А-17");
    objs->RevokedDocBtn->click();
    EXPECT_EQ(decision.FieldByName(QStringLiteral("RevokedDocs_ID")).AsInteger(), 13500);
    EXPECT_EQ(decision.FieldByName(QStringLiteral("RevokedDocStr")).AsString(), QStringLiteral("А-17 от 24.05.2024"));
    ASSERT_TRUE(objs->RevokedDocDelBtn->isEnabled());
    Questions.clear();
    // One prepared answer serves the first click, and the link stays. For the second click none is
    // prepared, the default agrees, and the link is removed.
    Answers = {2}; // "Отмена"
    objs->RevokedDocDelBtn->click();
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Удалить ссылку на документ?")});
    EXPECT_EQ(decision.FieldByName(QStringLiteral("RevokedDocs_ID")).AsInteger(), 13500);
    objs->RevokedDocDelBtn->click();
    EXPECT_TRUE(decision.FieldByName(QStringLiteral("RevokedDocs_ID")).IsNull());
    EXPECT_FALSE(objs->RevokedDocDelBtn->isEnabled());
    choose("А-17");
    objs->RevokedDocBtn->click();
    // Choosing a document may leave the decision in editing; it is posted so that the save finds a
    // settled row.
    if (decision.State() == db::dsEdit)
        decision.Post();

    Boxes->Button = [](const QString&) { return 1; }; // the state stays as it is
    card.SaveBtnClick();
    ASSERT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select Docs_ID || '|' || IsRevoked || '|' || RevokedDocs_ID from zkPrescript where ID = 1"), "13501|Y|13500");
    // in view mode the linked documents are shown, not changed
    EXPECT_TRUE(objs->PrescriptDocEdit->ChoiceButton()->isEnabled());
    // After the save the choice button still works, to show the document, while the three buttons
    // that would change a link are disabled although both links are set.
    EXPECT_FALSE(objs->PrescriptDocEdit->DeleteButton()->isEnabled());
    EXPECT_FALSE(objs->RevokedDocBtn->isEnabled());
    EXPECT_FALSE(objs->RevokedDocDelBtn->isEnabled());

    // the decision's own document: the editor asks before it unlinks
    card.EditBtnClick();
    Boxes->Texts.clear();
    // The fixed answer was meant for the save alone. With it removed the box gets its default
    // reply, which lets the unlinking go ahead.
    Boxes->Button = nullptr;
    ASSERT_TRUE(objs->PrescriptDocEdit->DeleteButton()->isEnabled());
    objs->PrescriptDocEdit->DeleteButton()->click();
    EXPECT_EQ(Boxes->Texts, QStringList {QStringLiteral("Вы действительно хотите удалить ссылку на документ?")});
    EXPECT_TRUE(decision.FieldByName(QStringLiteral("Docs_ID")).IsNull());
    // The unlinking is given up with the card's changes, so it is not saved.
    card.CancelBtnClick();
}

// The counterpart to the plot's card: with neither tenant nor owner there is nobody to take as the
// subject, and the new card must still open with the premises in it.
TEST_F(InspectionObjectsTest, ANewInspectionAddedInTheCardOfPremisesLetAndOwnedByNoneHasNoSubjectButInspectsThePremises)
{
    auto rows = client::services::GetNewReestrDataSet(2);
    QString text;
    client::services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.ID = 127");
    const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, rows.get(), text, options));
    client::objects::TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows.get(), nullptr, 1, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
    const db::TField* tenant = rows->FindField(QStringLiteral("ArID"));
    // The owner is looked up among ownerships without an end date or with one that has not passed;
    // 0 stands for none. A tenant would come before the owner, as the next statement shows, and
    // the assertion after it makes sure that the demo data has neither.
    const std::string owner = Sql("select coalesce((select SpOwner_ID from Owners where Key_ID = 127 and SpOwnerType_ID = 3 "
                                  "and (EndDat is null or EndDat >= now()) order by ID limit 1), 0)");
    const int expected = tenant && !tenant->IsNull() ? tenant->AsInteger() : std::stoi(owner);
    ASSERT_EQ(expected, 0) << "the demo's warehouse 127 is let to none and owned by none";

    client::claims::TzkMainSpisFrm embedded;
    ASSERT_TRUE(embedded.CheckFormAvailable(card, QStringLiteral("MIK")));
    embedded.Init(card, QStringLiteral("MIK"));
    ASSERT_TRUE(embedded.AddBtn->isEnabled());
    QString shown;
    StepInModal<client::claims::TzkMainCardFrm>([&shown](client::claims::TzkMainCardFrm& c) {
        // The objects are taken from the card's detail set by name, so the objects tab need not be
        // opened.
        db::TDataSet* objects = c.DetailDataSet(QStringLiteral("Obj"));
        // Subject, object and register in one text; a missing one leaves its place empty, so
        // "|127|198" says that there is no subject.
        shown = c.CDS->FieldByName(QStringLiteral("Subj_ID")).AsString() + QLatin1Char('|')
            + (objects && objects->Active() && !objects->IsEmpty() ? objects->FieldByName(QStringLiteral("Obj_ID")).AsString()
                                                                   : QString())
            + QLatin1Char('|') + c.CDS->FieldByName(QStringLiteral("zkSpReestr_ID")).AsString();
        // The card is cancelled before it is closed, so this inspection is not saved.
        c.CancelBtnClick();
        c.ExitBtnClick();
    });
    embedded.AddBtn->click();
    EXPECT_EQ(shown, QStringLiteral("|127|198")) << "no subject, the premises inspected, in the property-control register";
}

// The page needs both the department's constant and the link between register and page; taking
// away either one hides it.
TEST_F(InspectionObjectsTest, ThePremisesCardShowsItsPropertyControlPageWhereTheDepartmentKeepsItAndItsRegisterHasThePage)
{
    struct Case {
        const char* Enabled; // zkEnabled
        bool Linked; // the register bound to the page
        bool Shown;
    } cases[] = {{"Y", true, true}, {"Y", false, false}, {"N", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Enabled) + (c.Linked ? " linked" : " not linked"));
        Sql(std::string("update Const set Val = '") + c.Enabled + "' where WorkName = 'zkEnabled' returning ID");
        // The link is removed first in every case, so a case does not inherit it from the one
        // before and the insert does not meet an existing row. The closing select gives the batch
        // a result also when nothing is inserted.
        Sql(std::string("delete from design.ReestrDockLinks where Reestr_ID = 2 and SpDocks_ID = 39; ")
            + (c.Linked
                    ? "insert into design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) values (13503, 2, 39, false); "
                    : "")
            + "select 1");
        // Has to come after the update and before the card is made: the cases differ in zkEnabled,
        // and a cached value would carry over from the previous one.
        client::services::ClearConstCache();
        auto rows = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = 126");
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, rows.get(), text, options));
        client::objects::TAppartCardFrm card;
        ASSERT_TRUE(card.Init(rows.get(), nullptr, 1, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        const int page = card.PageControl->indexOf(card.MIKTab);
        // The page exists in all three cases; what changes is its visibility, so the index is
        // checked first and the visibility asked for that index.
        ASSERT_GE(page, 0);
        EXPECT_EQ(card.PageControl->isTabVisible(page), c.Shown);
        EXPECT_EQ(card.PageControl->tabText(page), QStringLiteral("Имущественный контроль"));
    }
}
