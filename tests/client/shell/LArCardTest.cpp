// The land-lease card over the real server and demo database, opened from the main window's register of
// land leases: saved and opened again, a refused save, the counter number of a new contract, the number of a
// new agreement, the next contract on delimitation, the kind change and the delete order; and the
// registers of a next contract.
#include "LArCardFixture.h"

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::TLArCardFrm;

// Checks the static rules alone, with no server, window or card, hence TEST and not TEST_F. A
// result of 0 means that no register takes a next contract.
TEST(LArCardRules, TheRegisterOfANextContract)
{
    // These predicates stand for the user's right to add in a register. The rule asks the
    // predicate about the register it is about to return, so swapping the predicate changes the
    // answer without touching any stored rights.
    const auto all = [](int) { return true; };
    const auto none = [](int) { return false; };
    // Next and Delimitation are the two ways to ask for a following contract, and the same
    // register may answer them differently. Register 157 gives 0 for a plain next contract but 167
    // on delimitation, while 135 gives 168 and 167. With both flags false, as in the last row, the
    // answer is 0 even for register 128, which has a rule.
    struct Case {
        int Reestr;
        bool Next, Delimitation;
        int Expected;
    } cases[] = {
        {128, true, false, 168},
        {148, true, false, 168},
        {152, true, false, 167},
        {173, true, false, 174},
        {135, true, false, 168},
        {135, false, true, 167}, // on delimitation 135 is an ordinary register
        {157, true, false, 0},
        {157, false, true, 167},
        {143, false, true, 0},
        {174, false, true, 0},
        {128, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLArCardFrm::NextContractReestr(c.Reestr, c.Next, c.Delimitation, all), c.Expected) << c.Reestr;
    EXPECT_EQ(TLArCardFrm::NextContractReestr(128, true, false, none), 0) << "without the right to add there";
    // a rule whose register the user may not add in gives way to the next rule that applies
    const auto only167 = [](int AReestr) { return AReestr == 167; };
    // Here the delimitation rule first arrives at 168, the predicate refuses it, and the search
    // goes on to 167. The plain next contract from 128 also arrives at 168 but stops there, so its
    // answer below is 0 under the same predicate.
    EXPECT_EQ(TLArCardFrm::NextContractReestr(128, false, true, only167), 167) << "delimitation without the right in 168";
    EXPECT_EQ(TLArCardFrm::NextContractReestr(173, false, true, only167), 167) << "delimitation without the right in 174";
    EXPECT_EQ(TLArCardFrm::NextContractReestr(128, true, false, only167), 0) << "a next contract has no further rule";
    // The suffix is the number of another register written as text: 148 gives 168 and 178 gives
    // 179. Register 157 has none. Comparing with QString() accepts a null and an empty string
    // alike, so this pins that the text is empty, not which of the two it is.
    EXPECT_EQ(TLArCardFrm::DeliveryDatConstSuffix(148), QStringLiteral("168"));
    EXPECT_EQ(TLArCardFrm::DeliveryDatConstSuffix(178), QStringLiteral("179"));
    EXPECT_EQ(TLArCardFrm::DeliveryDatConstSuffix(157), QString());
}

// Takes contract 700000002 through one life: viewed in the modal card, changed and saved, opened
// again, and finally refused a save. The steps depend on each other, since the reopened card must
// show the text the second step stored, and the refused save is compared with the note that no
// earlier step was allowed to change.
TEST_F(LArCardTest, AContractOpensFromTheRegisterIsSavedAndOpensAgainWithTheChange)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Both are filled inside the callback while the card is alive and compared after ShowCard
    // returns. If the card never opened they stay empty and the comparisons below fail, so the
    // test cannot pass without the window.
    QString caption, number;
    WhenLandCardModal([&](TLArCardFrm& ACard) {
        caption = ACard.windowTitle();
        number = Text(ACard.CDS, "DogNum");
    });
    page->ShowCard(1);
    EXPECT_EQ(caption, QStringLiteral("Карточка договора на земельный участок"));
    EXPECT_EQ(number, QStringLiteral("157/2023-044"));

    const QString text = QStringLiteral("Огород; ограждение по периметру");
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Изменение атрибутов договора на земельный участок"));
        EXPECT_FALSE(card.LimitationDBEdit->ReadOnly());
        // The row has to be in edit state before a field is set. A successful save closes the
        // card, so a card still visible after the press means a refusal, and the collected
        // messages are printed as its reason.
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Limitation")).SetAsString(text);
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Asks the server and not the card's data set, which would show the new text even if nothing
    // had been written.
    EXPECT_EQ(QString::fromStdString(Sql("select Limitation from LArenda where ID = 700000002")), text);

    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    EXPECT_EQ(Text(card.CDS, "Limitation"), text);
    // Ctrl+S in view mode does nothing
    card.CDS->Edit();
    // A real change is left pending, so a save that did run in view mode would overwrite the
    // stored note. The query after the trigger therefore proves that the action was ignored, not
    // that there was nothing to write.
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не сохранять"));
    card.ActionSave->trigger();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(Sql("select Prim from LArenda where ID = 700000002"), "Участок под огород");
    card.CDS->Cancel();
    // a paid contract without its accrual scheme is refused and the database stays
    card.Press(card.EditBtn);
    // The edit button turns the open card from viewing to editing in place. The refused save below
    // must run in mode 2, otherwise it could fail merely because the card is read only.
    ASSERT_EQ(card.Mode(), 2);
    card.CDS->Edit();
    // Two fields are changed, the missing scheme that causes the refusal and an innocent note.
    // Finding both old values in the database, "2" and the old note, shows that the save is all or
    // nothing.
    card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).Clear();
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не должно сохраниться"));
    // Cleared so that the comparison can demand exactly one message. An additional warning or
    // question during the refused save would make the list longer and fail the test.
    messages.Texts.clear();
    EXPECT_FALSE(card.Save(true, true));
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Схема начисления обязательно должна быть указана!")});
    EXPECT_EQ(Sql("select coalesce(SpUNPThreme_ID, 0) || '|' || Prim from LArenda where ID = 700000002"), "2|Участок под огород");
    // Save returned false and left the edit in the card's data set, so it is dropped here before
    // the card goes out of scope.
    card.CancelUpdatesCDS();
}

// Follows a chosen accrual scheme to the two places that hold it, the contract's own field and its
// scheme history, and then checks that opening the card again leaves that history untouched.
TEST_F(LArCardTest, AChosenSchemeIsTheLandContractsSchemeRowAndStaysWhenTheCardOpensAgain)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000005);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Gives each history row as key:scheme. Going from "10:2" to "10:1" shows that the choice
    // rewrote row 10 in place; a second row added for the new scheme would have shown up after a
    // comma.
    const char* history = "select string_agg(ID || ':' || SpUNPThreme_ID, ',') from UNPThreme where Key_ID = 700000005";
    ASSERT_EQ(Sql(history), "10:2");
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        PickScheme(card, QStringLiteral("Ежемесячно"));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 1);
        // Save is called directly and not through the button, so the test sees its result and
        // closes the card itself afterwards.
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
        card.close();
    }
    EXPECT_EQ(Sql(history), "10:1");
    // The first number is the scheme stored on the contract, the second the scheme the server
    // function works out for today. They come by different routes, so "1|1" shows that the
    // contract and its history agree.
    EXPECT_EQ(Sql("select SpUNPThreme_ID || '|' || core.PenjaThreme(ID, current_date) from LArenda where ID = 700000005"), "1|1");
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 1);
    // opening for editing writes nothing back into the history
    auto* rows = dynamic_cast<db::TClientDataSet*>(card.DetailDataSet(QStringLiteral("UNPThreme")));
    ASSERT_NE(rows, nullptr);
    // The change count belongs to the client data set, hence the cast above. Zero means that
    // filling the scheme editor on opening did not write the value back as an edit, which a later
    // save would have sent to the server.
    EXPECT_EQ(rows->ChangeCount(), 0);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 1);
    card.CancelUpdatesCDS();
}

// The commissions of a continuing contract can gain rows while the card is open. The test adds one
// straight in the database and expects the open list to go from one row to two after the save,
// with no page switched by hand.
TEST_F(LArCardTest, AContinuationsSaveReadsItsOpenCommissionsAgain)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700015040);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    ASSERT_TRUE(card.IsGroupContinuation());
    // Builds the commissions page before the insert, so its data set already holds the old single
    // row. Without this the list would be read for the first time after the insert and would show
    // two rows whether or not the save reads it again.
    card.CreateComTab(false);
    ASSERT_NE(card.ComCDS(), nullptr);
    ASSERT_EQ(card.ComCDS()->RecordCount(), 1);
    // a decision kept for the block meanwhile shows once the contract is saved
    Sql("insert into Com (ID, Key_ID, Num, Dat, Result, Content, SpQType_ID, IsRemovedControl, User_ID, ChangeDat, IsDel) "
        "values (15041, 700015040, '32', '2025-06-10', 'Согласовать', 'О границах участка', 2, 'N', 1, '2025-06-10', 'N'); "
        "select 1");
    // The contract itself gets a small change so that the save has something of its own to store.
    // The commission row is not touched through the card at all.
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("продление; границы уточнены"));
    ASSERT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(card.ComCDS()->RecordCount(), 2);
    card.close();
}

// The card is neither initialised nor shown: setting the register property is enough to choose the
// layout's query. The order 155, 157, 155 matters, because the last step shows that the choice
// also switches back and is not made once.
TEST_F(LArCardTest, TheCardsRegisterGivesItsLayoutsSystemQuery)
{
    // the land card answers the change with its own handler: the tax-potential layout follows register 155
    TLArCardFrm card;
    for (auto [reestr, query] : {std::pair {155, 9}, std::pair {157, 8}, std::pair {155, 9}}) {
        card.OrmelProperties().SetReestr(reestr);
        EXPECT_EQ(card.SysQueryID(), query) << reestr;
    }
}

TEST_F(LArCardTest, TheBudgetCodesCaptionIsThePaymentsRegistersOwnWord)
{
    // The word is changed before the main window and the card are made, so whatever they read on
    // creation already sees it. The label must then show this text and not a fixed caption of the
    // form.
    Sql("update SpUNPReestr set KBKLabel = 'Код дохода' where ID = 210; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    ASSERT_NE(card.KBKLabel2, nullptr);
    // Ties the label to its source: the card has settled on payments register 210, the row renamed
    // above. If the demo contract moved to another payments register, this line would fail first
    // and explain the wrong caption.
    EXPECT_EQ(card.UNPReestr, 210);
    EXPECT_EQ(card.KBKLabel2->text(), QStringLiteral("Код дохода"));
}

// A classification row names a document and shows its number and date. The test changes that
// document on another page of the same card and expects the shown number to follow at once, before
// anything is saved.
TEST_F(LArCardTest, ADocumentChangedOnTheCardShowsItsNewNumberInTheClassificationsBasis)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    // The classification page goes first so that its form and rows exist when the document
    // changes. Switching the page and letting the events run is what builds the form, so both
    // calls are needed before the pointer is checked.
    card.PageControl->setCurrentWidget(card.OtherTab);
    QApplication::processEvents();
    ASSERT_TRUE(card.ClassificationFrm);
    db::TDataSet* classes = card.ClassificationCDS();
    ASSERT_TRUE(classes && classes->Locate(QStringLiteral("ID"), Variant(int32_t(14580)))) << "the demo's protection zone";
    EXPECT_EQ(Text(classes, "NDoc"), QStringLiteral("412-п"));

    // the granting decree's number corrected on the card's documents page
    card.PageControl->setCurrentWidget(card.DocTab);
    QApplication::processEvents();
    db::TDataSet* docs = card.DocCDS();
    ASSERT_TRUE(docs && docs->Locate(QStringLiteral("ID"), Variant(int32_t(955001))));
    // Posting the row, not saving the card, is what carries the new number over to the
    // classifications. The shown number goes from 412-п to 412-п/1 while the database still holds
    // the old one.
    docs->Edit();
    docs->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("412-п/1"));
    docs->Post();
    ASSERT_TRUE(classes->Locate(QStringLiteral("ID"), Variant(int32_t(14580))));
    EXPECT_EQ(Text(classes, "NDoc"), QStringLiteral("412-п/1"));
    EXPECT_EQ(classes->FieldByName(QStringLiteral("DDoc")).AsDateTime(), TDateTime::EncodeDate(2020, 4, 28));
    // The date is unchanged, so the refresh must carry it along with the number and not blank it.
    // The row must also be out of edit state, since a row left in edit would pass for a change by
    // the user.
    EXPECT_NE(classes->State(), db::dsEdit) << "the row only shows what the documents keep";
    // a document the rows do not name leaves them
    card.RefreshDocsLinkDisplayStr(955002, QStringLiteral("чужой"), Variant(int32_t(1)), Variant());
    ASSERT_TRUE(classes->Locate(QStringLiteral("ID"), Variant(int32_t(14580))));
    EXPECT_EQ(Text(classes, "NDoc"), QStringLiteral("412-п/1"));
    card.CancelUpdatesCDS();
}

// Switching pages acts as a checkpoint for the row being entered. An incomplete auction holds the
// card on its page, and the same row with its purpose filled in is posted by the very same page
// switch.
TEST_F(LArCardTest, LeavingAPagePostsTheCardsEditedRowsAndARefusedRowKeepsThePage)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    card.PageControl->setCurrentWidget(card.AuctionTab);
    QApplication::processEvents();
    client::leases::T_AuctionFrm* form = card.AuctionFrm();
    ASSERT_NE(form, nullptr);
    db::TDataSet* auctions = card.AuctionCDS();
    ASSERT_EQ(auctions, form->CDS_);

    // an auction without its purpose is refused: the card stays on the auctions page with the row
    ASSERT_TRUE(form->AddRow());
    QStringList said;
    // The message procedure is global and the replacement captures the local list by reference, so
    // it has to be put back before the list goes away. Only plain calls stand between the two
    // assignments: an ASSERT there would leave the function early and keep the replacement
    // installed.
    const client::TDSMessageProc shown = client::DSMessageProc;
    client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { said << AText; };
    card.PageControl->setCurrentWidget(card.DocTab);
    QApplication::processEvents();
    client::DSMessageProc = shown;
    // The switch was requested and then undone, so the auctions page is current again. The row is
    // still in insert state, which means that the user's input was kept for correction and not
    // cancelled.
    EXPECT_EQ(card.PageControl->currentWidget(), card.AuctionTab);
    EXPECT_EQ(auctions->State(), db::dsInsert);
    EXPECT_TRUE(said.join(QLatin1Char('|')).contains(QStringLiteral("Цель аукциона обязательно должна быть указана!")))
        << said.join(QLatin1Char('|')).toStdString();

    // with its purpose the row goes with the page change
    auctions->FieldByName(QStringLiteral("SpAuctionPravo_ID")).SetAsInteger(1);
    card.PageControl->setCurrentWidget(card.DocTab);
    QApplication::processEvents();
    EXPECT_EQ(card.PageControl->currentWidget(), card.DocTab) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // Browse state alone would also follow a cancelled insert. Together with the data set not
    // being empty it shows that the row was posted and kept.
    EXPECT_EQ(auctions->State(), db::dsBrowse);
    EXPECT_FALSE(auctions->IsEmpty());
}

// Two document forms can be alive in one card, the card's own and the one inside the auctions
// page, and the name Tek_DocFrm must lead to the one the user is working in. The test moves the
// focus in and out of the inner form, then checks that the card's own documents are still
// validated.
TEST_F(LArCardTest, TheAuctionsDocumentsAreTheCurrentDocumentsOnlyWhileTheUserIsInThem)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    // Qt gives the keyboard focus only within an active window, so without this the setFocus calls
    // further down would have no effect and the current form would not change.
    card.activateWindow();
    card.PageControl->setCurrentWidget(card.DocTab);
    QApplication::processEvents();
    // Windows are compared through the interface under which they are registered. The cast from
    // the widget may yield another address than the widget's own, so both sides have to be
    // IOwningWindow pointers.
    auto* cardDocs = dynamic_cast<client::datasets::IOwningWindow*>(card.DocFrm());
    ASSERT_NE(cardDocs, nullptr);
    card.PageControl->setCurrentWidget(card.AuctionTab);
    QApplication::processEvents();
    client::leases::T_AuctionFrm* form = card.AuctionFrm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->AddRow());
    card.AuctionCDS()->FieldByName(QStringLiteral("SpAuctionPravo_ID")).SetAsInteger(1);
    form->PageControl->setCurrentWidget(form->DocTab);
    QApplication::processEvents();
    ASSERT_TRUE(form->_DocFrm);
    auto* auctionDocs = dynamic_cast<client::datasets::IOwningWindow*>(form->_DocFrm->Widget());
    ASSERT_NE(auctionDocs, nullptr);
    auto& windows = client::services::Services().Windows();
    // The inner form has just been built and shown, yet the name still leads to the card's form.
    // Building a form must not take the name over; entering it does.
    EXPECT_EQ(windows.Find(QStringLiteral("Tek_DocFrm")), cardDocs) << "shown, not entered";

    // in the auction's documents their form is current; leaving them posts their row and the card's is back
    QWidget* inside = nullptr;
    // Takes the first visible child that accepts focus, whichever it is, so the test does not
    // depend on a particular editor of the documents form.
    for (QWidget* w : form->_DocFrm->Widget()->findChildren<QWidget*>())
        if (!inside && w->isVisible() && w->focusPolicy() != Qt::NoFocus)
            inside = w;
    ASSERT_NE(inside, nullptr);
    inside->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(windows.Find(QStringLiteral("Tek_DocFrm")), auctionDocs);
    db::TDataSet* auctionRows = form->_DocsCDS;
    ASSERT_NE(auctionRows, nullptr);
    // The row is filled just enough to be accepted, with a direction and a number. It is left in
    // insert state on purpose, because moving the focus to the auctions grid is what has to post
    // it.
    auctionRows->Append();
    auctionRows->FieldByName(QStringLiteral("SpDocNapr_ID")).SetAsInteger(1);
    auctionRows->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("А-7"));
    form->Grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(auctionRows->State(), db::dsBrowse) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // Leaving the inner form hands the name back to the card's documents and does not leave it
    // empty. The refusal tested next relies on this.
    EXPECT_EQ(windows.Find(QStringLiteral("Tek_DocFrm")), cardDocs);

    // so the card's own documents keep their rules: one without its direction is refused
    card.PageControl->setCurrentWidget(card.DocTab);
    QApplication::processEvents();
    db::TDataSet* docs = card.DocCDS();
    ASSERT_NE(docs, nullptr);
    docs->Append();
    docs->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("Б-1"));
    QStringList said;
    const client::TDSMessageProc shown = client::DSMessageProc;
    client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { said << AText; };
    // A refused post may end in an exception. It is swallowed because the test judges the outcome
    // by the message and by the row still being in insert state, and because the global message
    // procedure must be restored in either case.
    try {
        docs->Post();
    } catch (const std::exception&) {
    }
    client::DSMessageProc = shown;
    EXPECT_EQ(docs->State(), db::dsInsert);
    EXPECT_TRUE(said.contains(QStringLiteral("Направление документа обязательно должно быть указано!")))
        << said.join(QLatin1Char('|')).toStdString();
    // The refused row is still being inserted, so it is cancelled before the card's pending
    // changes are dropped.
    docs->Cancel();
    card.CancelUpdatesCDS();
}

// Works like leaving a page, but within one: the planned sums' row is posted when the focus leaves
// the panel that holds its editors, with no button pressed and no page switched.
TEST_F(LArCardTest, LeavingThePlannedSumsPanelPostsItsRow)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    card.activateWindow();
    // The sums sit on an inner page of an outer one, and both levels have to be switched. The
    // editors searched for below count as visible only when the whole chain above them is shown.
    card.PageControl->setCurrentWidget(card.MainArSumTab);
    card.ArSumPageControl->setCurrentWidget(card.ArSumTab);
    QApplication::processEvents();
    db::TDataSet* sums = card.ArSumCDS();
    ASSERT_NE(sums, nullptr);
    ASSERT_TRUE(sums->Locate(QStringLiteral("ID"), Variant(int32_t(102))));
    QWidget* inside = nullptr;
    // Entering any focusable child of the panel is enough, since the rule watches the panel as a
    // whole. The focus must really be inside first, or there would be no leaving to react to.
    for (QWidget* w : card.ArSumGDFormDisplay->findChildren<QWidget*>())
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
            inside = w;
            break;
        }
    ASSERT_NE(inside, nullptr);
    inside->setFocus();
    QApplication::processEvents();
    sums->Edit();
    sums->FieldByName(QStringLiteral("ArTextSum")).SetAsString(QStringLiteral("По отчету об оценке"));
    // the focus leaves the panel: its row is posted
    card.ArSumPageControl->setFocus();
    QApplication::processEvents();
    // The state shows that the edit ended and the value that it ended in a post: a cancelled edit
    // would also be in browse state but would have the old text back.
    EXPECT_EQ(sums->State(), db::dsBrowse);
    EXPECT_EQ(sums->FieldByName(QStringLiteral("ArTextSum")).AsString(), QStringLiteral("По отчету об оценке"));
}

TEST_F(LArCardTest, TheOtherPageShowsTheContractsEventsAndFlagsAndAnExchangeListsWhatItGivesUnderWhatItTakes)
{
    // contract 700000002 an exchange, 700000001 a lease
    Sql("update SpLArType set WorkName = 'MENA' where ID = 2; update LArenda set SpLArType_ID = 2 where ID = 700000002;"
        "update LArenda set SpLArType_ID = 1 where ID = 700000001; select 1");
    // The main window is made after the updates above, so its register list is read with the new
    // types. Contract 700000001 is then a lease and 700000002 an exchange.
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        card.show();
        card.PageControl->setCurrentWidget(card.OtherTab);
        QApplication::processEvents();
        // Showing the page builds three detail forms at once: flags, events and classifications.
        // The row counts after this are checked on active data sets, so a form made without its
        // data fails as well.
        ASSERT_TRUE(card.ChecksFrm);
        ASSERT_NE(card.SubForm(QStringLiteral("Dates")), nullptr);
        ASSERT_NE(card.SubForm(QStringLiteral("Classification")), nullptr);
        EXPECT_TRUE(card.ChecksFrm->isVisible());
        ASSERT_TRUE(card.DatesCDS() && card.DatesCDS()->Active());
        ASSERT_EQ(card.DatesCDS()->RecordCount(), 1);
        EXPECT_EQ(Text(card.DatesCDS(), "Prim"), QStringLiteral("Акт приема-передачи № 12"));
        ASSERT_TRUE(card.ChecksCDS() && card.ChecksCDS()->Active());
        ASSERT_EQ(card.ChecksCDS()->RecordCount(), 1);
        EXPECT_EQ(Text(card.ChecksCDS(), "Prim"), QStringLiteral("Забор по периметру"));
        // a lease gives nothing
        card.PageControl->setCurrentWidget(card.ArObjTab);
        QApplication::processEvents();
        EXPECT_TRUE(card.ArObjFrm && card.ArObjFrm->isVisible());
        // For a lease the second list is not merely hidden, its form is not made at all. Code that
        // works with that form therefore has to allow for its absence.
        EXPECT_FALSE(card.ArObjFromGroup->isVisible());
        EXPECT_FALSE(card.ArObjFromFrm);
        // the list fills the page, not a strip in its corner
        const QSize objPage = card.ArObjTab->size();
        // The sizes are compared as shares of the page and not in pixels, so the check holds for
        // any style and font. A list left at its default size in a corner would fail the
        // three-quarters bound.
        EXPECT_GT(card.ArObjGDFormDisplay->width(), objPage.width() * 3 / 4);
        EXPECT_GT(card.ArObjGDFormDisplay->height(), objPage.height() * 3 / 4);
        ASSERT_TRUE(card.ArObjFrm);
        EXPECT_GT(card.ArObjFrm->height(), objPage.height() / 2);
        // With one list the tab carries the number of its rows, here 1. The exchange further down
        // has two lists, and its tab shows the bare word without a count.
        EXPECT_EQ(card.PageControl->tabText(card.PageControl->indexOf(card.ArObjTab)), QStringLiteral("Объекты (1)"));
    }
    // The same register page is reused and just moved to the exchange contract, as the card opens
    // on the row the page stands on.
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000002))));
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    card.PageControl->setCurrentWidget(card.ArObjTab);
    QApplication::processEvents();
    ASSERT_TRUE(card.ArObjFrm);
    ASSERT_TRUE(card.ArObjFromFrm) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(card.ArObjFromFrm->isVisible());
    EXPECT_NE(card.ArObjFrm, card.ArObjFromFrm);
    // Each list has its own form and its own data set. Were they to share one, an object entered
    // as given would also appear among those taken.
    EXPECT_EQ(card.ArObjFromFrm->CDS_, card.ArObjFromCDS());
    // the two lists share the page's height through the splitter
    ASSERT_NE(card.ArObjSplitter, nullptr);
    // The index in the splitter is the position on the page: the objects taken come first and the
    // group of those given second.
    EXPECT_EQ(card.ArObjSplitter->indexOf(card.ArObjGDFormDisplay), 0);
    EXPECT_EQ(card.ArObjSplitter->indexOf(card.ArObjFromGroup), 1);
    EXPECT_TRUE(card.ArObjSplitter->isAncestorOf(card.ArObjFromFrm));
    EXPECT_EQ(card.PageControl->tabText(card.PageControl->indexOf(card.ArObjTab)), QStringLiteral("Объекты"));
    card.CancelUpdatesCDS();
}

TEST_F(LArCardTest, TheFlagsPageOffersOnlyTheFlagsMeantForTheContractsRegister)
{
    // the fence flag is kept for land contracts of kind 157 only; the premises' flags are the premises' (demo)
    Sql("insert into sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID) values (14690, 'SpCheckName', 14340, 157); "
        "select 1");
    // The reference book is kept open between cards. Closing it makes the next use read it again,
    // now with the restriction inserted above; otherwise the land card could still offer the rows
    // read earlier.
    client::services::RefBookDataSet(QStringLiteral("SpCheckNameCDS")).Close();
    // Returns the offered names in sorted order, so the comparison does not depend on how the book
    // is ordered. A form that is missing or of another class gives an empty list, which fails the
    // comparison below instead of crashing the test.
    auto offered = [](ui::TOrmelCustomForm* AForm) {
        QStringList names;
        auto* flags = dynamic_cast<client::details::T_ChecksFrm*>(AForm);
        if (!flags)
            return names;
        db::TDataSet* list = flags->SpCheckNameCDS();
        for (list->First(); !list->Eof(); list->Next())
            names << list->FieldByName(QStringLiteral("Name")).AsString();
        names.sort();
        return names;
    };
    TMain main(*FDM);
    MessageLog messages;
    QStringList land, lease;
    {
        TMainReestrPage* page = LandList(main, 700000001);
        ASSERT_NE(page, nullptr);
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        card.show();
        card.PageControl->setCurrentWidget(card.OtherTab);
        QApplication::processEvents();
        land = offered(card.ChecksFrm);
    }
    {
        // The property lease is the control: the same code path is used for another register, and
        // the restricted flag must not reach it.
        TMainReestrPage* page = LeaseList(main, 1);
        ASSERT_NE(page, nullptr);
        client::leases::TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        card.ShowPage(QStringLiteral("OtherTab"));
        QApplication::processEvents();
        lease = offered(card.ChecksFrm);
    }
    // Two flags carry no restriction that shuts either register out, so both cards offer them. The
    // fence flag is tied to kind 157 and adds the third name for the land card alone.
    EXPECT_EQ(land,
        (QStringList {
            QStringLiteral("Начисление выполнено"), QStringLiteral("Требуется начисление"), QStringLiteral("Участок огорожен")}));
    EXPECT_EQ(lease, (QStringList {QStringLiteral("Начисление выполнено"), QStringLiteral("Требуется начисление")}));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(LArCardTest, ACopyTakesTheIndividualRatesOnlyIntoTheContractsBlockAndKeepsThemWhenItsStateIsOffered)
{
    // contract 157/2020-013 pays an individual penalty rate and an individual %УВ rate; a copy into the block
    // takes its date, whose state question (answered) re-initialises the card
    Sql("insert into LKoef (ID, Key_ID, Arenda_ID, SpKoef_ID, Val, S, BegDat, RoundedTo, sysSpGroup_ID) values "
        "(14700, 700000002, 700000002, 95, 0.05, 1, '2024-01-01', 3, 1), "
        "(14701, 700000002, 700000002, 96, 7.5, 1, '2024-01-01', 3, 2); select 1");
    // Rates is expected of each of the two rate lists separately. The source has one row of each
    // sort, so 1 means that both came along and 0 that neither did.
    struct TCase {
        bool IntoBlock;
        int Rates; // rows of each individual rate the copy starts with
    };
    // The first case is mode 4, a copy that starts a block of its own and brings no individual
    // rates. The second is mode 3 with the block flag set and brings one row to each list. Each
    // case gets its own main window, so nothing is carried over between them.
    for (const TCase& c : {TCase {false, 0}, TCase {true, 1}}) {
        TMain main(*FDM);
        TMainReestrPage* page = LandList(main, 700000002);
        ASSERT_NE(page, nullptr);
        MessageLog messages;
        TLArCardFrm card;
        // "как..." copies the contract as a new block; adding into the block copies it into its own
        ASSERT_TRUE(card.Init(
            page->CDS, page->CDS, 157, 11, c.IntoBlock ? 3 : 4, true, true, 0, 0, 0, true, c.IntoBlock, false, false, false));
        card.show();
        QApplication::processEvents();
        // The copy has its own key as soon as the card is open, before any save. If the key were
        // still the source's, the counts below would describe the source's rates.
        const int copy = card.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_NE(copy, 700000002);

        // Both data sets must be active even where no rows are expected, so that a count of 0
        // means an empty list and not a page that was never made.
        for (db::TDataSet* rates : {card.PenjaKCDS(), card.UVKCDS()}) {
            ASSERT_TRUE(rates && rates->Active()) << "the rates' pages are made for a copy";
            EXPECT_EQ(rates->RecordCount(), c.Rates) << (c.IntoBlock ? "into the block" : "a new block");
        }
        // Finding the question proves that the card really was initialised a second time in this
        // case, which is the moment when the copied rates could be lost or doubled.
        if (c.IntoBlock) {
            EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?")))
                << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        }
        card.CancelUpdatesCDS();
    }
}

// The leased area is worked out in more than one place, the register lists and the trees of the
// block cards. The test compares the same contracts in each of them, so a change to one of the
// queries must be matched in the other.
TEST_F(LArCardTest, TheListsAndTheBlocksTreeShowEachContractsLeasedArea)
{
    // demo: 157/2020-012 leases 1 850 m² of its plot, 130/2022-001 210.60 m² of its premises, and its
    // agreement counts its contract's objects
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->CDS->FieldByName(QStringLiteral("DogS")).AsFloat(), 1850.0);
    {
        client::leases::TLArendaCardFrm block;
        ASSERT_TRUE(block.FirstInit(page->CDS, 11, 1, true));
        ASSERT_TRUE(block.TreeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
        EXPECT_DOUBLE_EQ(block.TreeCDS->FieldByName(QStringLiteral("DogS")).AsFloat(), 1850.0);
    }
    TMainReestrPage* leases = LeaseList(main, 1);
    ASSERT_NE(leases, nullptr);
    EXPECT_DOUBLE_EQ(leases->CDS->FieldByName(QStringLiteral("DogS")).AsFloat(), 210.6);
    client::leases::TArendaCardFrm block;
    ASSERT_TRUE(block.FirstInit(leases->CDS, 10, 1, true, nullptr));
    // Contract 1 and row 8 of the same tree must both show 210.6. The second is the agreement,
    // which has to count its contract's objects and not come out as zero.
    for (const int id : {1, 8}) {
        ASSERT_TRUE(block.TreeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)))) << id;
        EXPECT_DOUBLE_EQ(block.TreeCDS->FieldByName(QStringLiteral("DogS")).AsFloat(), 210.6) << id;
    }
}

TEST_F(LArCardTest, ACopyTakesItsSourcesCommissionsOnlyIntoTheBlockWhereTheBlocksNextContractContinuesIt)
{
    // block 157/2024-060: 157/2025-070 continues it with a commission and an event (demo); its head is given the
    // same two rows here. The copies into the block are made in the open block card, over pages already built.
    Sql("insert into Com (ID, Key_ID, Num, Dat, Result, Content, SpQType_ID, IsRemovedControl, User_ID, ChangeDat, IsDel) "
        "values (15041, 700005701, '31', '2024-04-20', 'Согласовать', 'О заключении договора', 1, 'N', 1, '2024-04-20', 'N'); "
        "insert into Dates (ID, Key_ID, SpDateName_ID, Dat) values (15041, 700005701, 14340, '2024-05-08'); select 1");
    // The flags are handed to the block card's ReInitCard, while Continues and Rows are what is
    // expected of the result. They differ because a copy placed in the block does not by itself
    // continue another contract.
    struct TCase {
        int From;
        bool AddNext, AddInGroup;
        bool Continues; // the next contract of the block's head, kept in the block
        int Rows; // of each kind the copy starts with
    };
    // Copying 700005701 with both flags makes the next contract of the block's head and starts
    // with one commission and one event. Copying 700015040 into the same block without the next
    // flag starts with none, although its source has one of each.
    for (const TCase& c : {TCase {700005701, true, true, true, 1}, TCase {700015040, false, true, false, 1}}) {
        SCOPED_TRACE(testing::Message() << c.From << (c.AddInGroup ? " into the block" : " as a new one"));
        TMain main(*FDM);
        TMainReestrPage* page = LandList(main, 700005701);
        ASSERT_NE(page, nullptr);
        MessageLog messages;
        client::leases::TLArendaCardFrm block;
        ASSERT_TRUE(block.FirstInit(page->CDS, 11, 1, true));
        block.show();
        ASSERT_TRUE(block.TreeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(c.From))));
        // The source contract is first opened for viewing in the block card, and its pages are
        // shown below. The copy is then made in this same card object, so the lists are already
        // filled with the source's rows and have to be replaced or emptied.
        ASSERT_TRUE(block.ReInitCard(1, true, false, false, 0));
        TLArCardFrm& card = *block.LArCardFrm;
        for (QWidget* tab : {card.ComTab, card.OtherTab}) {
            card.PageControl->setCurrentWidget(tab);
            QApplication::processEvents();
        }
        ASSERT_TRUE(card.ComCDS() && card.DatesCDS());
        ASSERT_EQ(card.ComCDS()->RecordCount(), 1);
        ASSERT_EQ(card.DatesCDS()->RecordCount(), 1);

        // Mode 3 is used when the contract goes into the block or follows another one, mode 4 for
        // a plain copy. Both cases of the table add into the block, so both run in mode 3.
        ASSERT_TRUE(block.ReInitCard(c.AddInGroup || c.AddNext ? 3 : 4, true, c.AddNext, c.AddInGroup, 0));
        QApplication::processEvents();
        const int copy = card.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_NE(copy, c.From);
        // A two-way check: the copy must be in block 700005701 exactly when the case asked for it.
        // Being in the block and being its continuation are tested as separate facts here and on
        // the next line.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Group_ID")).AsInteger() == 700005701, c.AddInGroup);
        EXPECT_EQ(card.IsGroupContinuation(), c.Continues);
        db::TDataSet* commissions = card.ComCDS();
        ASSERT_TRUE(commissions && commissions->Active());
        ASSERT_EQ(commissions->RecordCount(), c.Rows);
        if (c.Rows != 0) {
            commissions->First();
            // The row must be a new one: its key differs from that of the source's commission,
            // 15041 for the block's head and 15040 for the other contract. With the old key the
            // save would collide with the source's row or take it over.
            EXPECT_NE(commissions->FieldByName(QStringLiteral("ID")).AsInteger(), c.From == 700005701 ? 15041 : 15040);
            // The copied row already belongs to the copy, not to the contract it came from, so a
            // save files it under the new contract.
            EXPECT_EQ(commissions->FieldByName(QStringLiteral("Key_ID")).AsInteger(), copy);
        }
        EXPECT_EQ(card.DatesCDS()->RecordCount(), c.Rows);
        card.CancelUpdatesCDS();
    }

    // "как..." from the register makes a new block: the commission's decisions stay the source's
    TMain main(*FDM);
    // The same source as in the second case, now copied from the register in a card that is fresh
    // and not reused. The empty lists here cannot be the result of clearing old rows; the copy
    // simply brings none.
    TMainReestrPage* page = LandList(main, 700015040);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, page->CDS, 157, 11, 4, true, true, 0, 0, 0, false, false, false, false, false));
    card.show();
    card.PageControl->setCurrentWidget(card.ComTab);
    QApplication::processEvents();
    ASSERT_TRUE(card.ComCDS() && card.ComCDS()->Active());
    EXPECT_EQ(card.ComCDS()->RecordCount(), 0);
    // nor do its events, on the page that holds them
    card.PageControl->setCurrentWidget(card.OtherTab);
    QApplication::processEvents();
    ASSERT_TRUE(card.DatesCDS() && card.DatesCDS()->Active());
    EXPECT_EQ(card.DatesCDS()->RecordCount(), 0);
    card.CancelUpdatesCDS();
}

// Covers two things that share a card: which coefficient form the rules address while several are
// alive, and how an agreement's layout uses the room of a field it does not show.
TEST_F(LArCardTest, TheRulesActOnTheCoefficientFormTheUserIsInAndAnAgreementsPurposeTakesTheRoomOfItsConditions)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    card.activateWindow();
    // The purpose editor's height on an ordinary contract, kept as the measure for the agreement
    // opened at the end. It is read after the card is shown, when the layout has given the editor
    // its real size.
    const int contractPurpose = card.DescriptDBEdit->height();
    // Puts the focus on the first visible editor of a panel and reports whether there was one. The
    // result is asserted by the callers, since a panel without a focusable child would leave the
    // previous form current and blur the cause of a failure.
    auto enter = [](QWidget* APanel) {
        for (QWidget* w : APanel->findChildren<QWidget*>())
            if (w->isVisible() && w->focusPolicy() != Qt::NoFocus) {
                w->setFocus();
                QApplication::processEvents();
                return true;
            }
        return false;
    };
    // Both coefficient forms are built first, the penalty one last. Only then is going back to the
    // ordinary coefficients a real test, because the form made last is no longer the one the user
    // is in.
    card.PageControl->setCurrentWidget(card.KoefTab);
    QApplication::processEvents();
    ASSERT_TRUE(card.KFrm);
    card.PageControl->setCurrentWidget(card.MainArSumTab);
    card.ArSumPageControl->setCurrentWidget(card.PenjaKTab);
    QApplication::processEvents();
    ASSERT_TRUE(card.PenjaKFrm) << "the penalty rates' page";
    auto& windows = client::services::Services().Windows();
    db::TDataSet* koef = card.KCDS();
    ASSERT_NE(koef, nullptr);
    // back on the coefficients: the penalty form made last is hidden, so no coefficient rule would run
    card.PageControl->setCurrentWidget(card.KoefTab);
    QApplication::processEvents();
    ASSERT_TRUE(enter(card.KGDFormDisplay));
    EXPECT_EQ(windows.Find(QStringLiteral("Tek_KFrm")), dynamic_cast<client::datasets::IOwningWindow*>(card.KFrm.data()));
    // GateWindow is asked with the coefficient rows themselves. A null here would mean that no
    // window stands behind the name for this data set, so its rules would not run.
    EXPECT_NE(client::datasets::GateWindow(windows, QStringLiteral("Tek_KFrm"), *koef), nullptr);
    // The formula panel lies on the same page but is registered under a name of its own. Entering
    // it makes the formula form current without a page switch.
    ASSERT_TRUE(enter(card.FGDFormDisplay));
    EXPECT_EQ(
        windows.Find(QStringLiteral("Tek_ArFormulaFrm")), dynamic_cast<client::datasets::IOwningWindow*>(card.ArFFrm.data()));
    card.PageControl->setCurrentWidget(card.MainArSumTab);
    QApplication::processEvents();
    ASSERT_TRUE(enter(card.PenjaKGDFormDisplay));
    EXPECT_EQ(windows.Find(QStringLiteral("Tek_KFrm")), dynamic_cast<client::datasets::IOwningWindow*>(card.PenjaKFrm.data()));
    card.CancelUpdatesCDS();

    // an agreement has no special conditions: its purpose grows into their room, the current purpose with it
    Sql("insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, DogNum, SpBase_ID) "
        "values (700000091, 700000002, 700000002, 700000002, 1, 1, 157, '1', 1); select 1");
    // Opened as a new agreement of contract 700000002 from the same register page. The row
    // inserted above is another agreement of that contract.
    TLArCardFrm agreement;
    ASSERT_TRUE(OpenLand(agreement, page, 3, 700000002, 700000002, 1));
    agreement.show();
    QApplication::processEvents();
    EXPECT_FALSE(agreement.OsobDBEdit->isVisible());
    // The comparison is with the height measured on the contract, so it shows growth and not a
    // particular size. The two purpose editors must end up equally high, which means that both
    // have to be resized together.
    EXPECT_GT(agreement.DescriptDBEdit->height(), contractPurpose);
    EXPECT_EQ(agreement.TekDescriptDBEdit->height(), agreement.DescriptDBEdit->height());
    agreement.CancelUpdatesCDS();
}

// A number drawn from the counter has to be returned exactly once when the new contract is given
// up. Both the cancel button and the card's end lead to a return, so the second of them must
// notice that the number has already gone back.
TEST_F(LArCardTest, ACancelledNewContractGivesItsCounterNumberBackOnce)
{
    // With the counter at 41 the next contract draws 42, and the template turns it into 42, a
    // slash and the current year. The expected text is built from today's date for that reason.
    Sql("update SpLArDogType set IsAutoNumber = 1, NTemplate = '[Н]/[Год]', Val = 41 where ID = 157; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 3));
        card.show();
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Добавление договора на земельный участок"));
        EXPECT_EQ(Text(card.CDS, "DogNum"), QStringLiteral("42/%1").arg(QDate::currentDate().year()));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpLArDogType_ID")).AsInteger(), 157);
        EXPECT_GE(card.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 700000000) << "the land contracts' generator";
        // The counter moves when the card opens, not when it is saved. Two users adding contracts
        // at the same time thus get different numbers, and that is why giving up a contract has to
        // lower the counter again.
        EXPECT_EQ(Sql("select Val from SpLArDogType where ID = 157"), "42");
        // Cancelling turns the card back to viewing and returns the number, so the counter reads
        // 41 while the card still exists.
        card.CancelBtn->click();
        EXPECT_EQ(card.Mode(), 1);
        EXPECT_EQ(Sql("select Val from SpLArDogType where ID = 157"), "41");
        // someone else draws 42 now: the card going away must not give it back a second time
        Sql("update SpLArDogType set Val = 42 where ID = 157; select 1");
    }
    // Read after the card has been destroyed. The value 42 now belongs to somebody else's
    // contract; a second return would have brought it down to 41, and that number would then be
    // given out twice.
    EXPECT_EQ(Sql("select Val from SpLArDogType where ID = 157"), "42");

    // a counter that fails leaves the number empty, and the card opens on
    Sql("update SpLArDogType set Val = 2147483647 where ID = 157; select 1");
    // The counter stands at the largest 32-bit integer, so it cannot be raised. The list is
    // emptied first so that the first message seen below comes from this opening.
    messages.Texts.clear();
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 3));
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("DogNum")).IsNull()) << Text(card.CDS, "DogNum").toStdString();
    // Zero records that this card drew no number, so there is nothing to give back when it goes
    // away.
    EXPECT_EQ(card.GeneratedDogNum, 0);
    ASSERT_FALSE(messages.Texts.isEmpty());
    // Just the beginning of the text is compared, as the reason of the failure follows it.
    EXPECT_TRUE(messages.Texts.first().startsWith(QStringLiteral("Не удалось присвоить автоматический номер договора: ")))
        << messages.Texts.first().toStdString();
    card.CancelUpdatesCDS();
}

// Here the card is neither cancelled nor saved, it simply goes out of scope. The two counters are
// set up with the same key and the same value, so a return sent to the wrong table would find a
// matching row there and lower it unnoticed.
TEST_F(LArCardTest, ANewContractClosedUnsavedGivesItsNumberBackToTheLandKindsCounter)
{
    // a lease kind of the same key holding the same value must not be the one lowered
    Sql("update SpLArDogType set IsAutoNumber = 1, NTemplate = '[Н]/[Год]', Val = 41 where ID = 157; "
        "insert into SpArDogType (ID, Name, Val) values (157, 'Аренда (тест)', 42); select 1");
    // Reads the value back instead of assuming it, and the last comparison then says exactly that
    // the lease counter did not move.
    const std::string leaseCounter = Sql("select Val from SpArDogType where ID = 157");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        // The end of this block is the event under test: the card is destroyed with its new
        // contract unsaved. The number 42 is checked inside the block and the counter's 41 after
        // it.
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 3));
        ASSERT_EQ(card.GeneratedDogNum, 42);
        EXPECT_EQ(Sql("select Val from SpLArDogType where ID = 157"), "42");
    }
    EXPECT_EQ(Sql("select Val from SpLArDogType where ID = 157"), "41");
    EXPECT_EQ(Sql("select Val from SpArDogType where ID = 157"), leaseCounter);
    // The return must also succeed quietly. A return attempted against a wrong row could leave the
    // right counters behind and still report an error to the user.
    for (const QString& text : messages.Texts)
        EXPECT_FALSE(text.startsWith(QStringLiteral("Не удалось уменьшить"))) << text.toStdString();
}

TEST_F(LArCardTest, NoNewKeyStopsTheOpening)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    // The key generator is a global hook, replaced here by one that yields 0. The result of the
    // opening is kept in a variable and the hook is put back before anything is asserted, so a
    // failure cannot leave later tests without keys.
    auto saved = client::forms::CardHooks().NewKey;
    client::forms::CardHooks().NewKey = [](const QString&) { return 0; };
    TLArCardFrm card;
    const bool opened = OpenLand(card, page, 3);
    client::forms::CardHooks().NewKey = saved;
    EXPECT_FALSE(opened);
    // The register's data set must not be left with a half-made row. The key is therefore needed
    // before the row is inserted, not after.
    EXPECT_NE(page->CDS->State(), db::dsInsert) << "no row is added without a key";
}

TEST_F(LArCardTest, ANewAgreementTakesTheNextAgreementNumber)
{
    // An agreement numbered 3 already exists under the contract, so the new one must be 4.
    // Numbering runs within the contract and does not use the counter of the contract kind.
    Sql("insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, DogNum, SpBase_ID) "
        "values (700000090, 700000001, 700000001, 700000001, 1, 2, 157, '3', 1); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 3, 700000001, 700000001, 1));
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Добавление дополнительного соглашения"));
    EXPECT_EQ(Text(card.CDS, "DogNum"), QStringLiteral("4"));
    // The links are set on opening and not on saving: the new row already names its main contract
    // and is marked as an agreement.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Main_ID")).AsInteger(), 700000001);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("IsDopSogl")).AsInteger(), 1);
    card.CancelUpdatesCDS();
}

// Opening the next contract depends on when the plot was delimited compared with the start of the
// present contract. The same document row is used for both outcomes, first dated before the start
// and then moved after it.
TEST_F(LArCardTest, ANextContractOnDelimitationIsRefusedForAPlotDelimitedBeforeTheContract)
{
    // plot 200 of contract 700000001 (start 12.05.2020) became municipal on 01.02.2019
    Sql("insert into Docs (ID, Key_ID, SpDocNapr_ID, DDoc) values (990001, 200, 5, '2019-02-01'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    // The last argument asks for the next contract on delimitation. The refusal comes from Init
    // itself, so the card never opens and the test has just the message and the untouched register
    // to look at.
    EXPECT_FALSE(OpenLand(card, page, 3, 0, 0, 0, true));
    EXPECT_EQ(messages.Texts,
        QStringList {QStringLiteral("Участок разграничен ДО начала действия договора! \r\nПереоформление не требуется.\r\n"
                                    "Воспользуйтесь сменой типа договора")});
    EXPECT_NE(page->CDS->State(), db::dsInsert);

    // delimited after the start: the next contract begins on that day and keeps the registration
    Sql("update Docs set DDoc = '2024-03-01' where ID = 990001; select 1");
    messages.Texts.clear();
    // A second card object is used, since the first one's opening was refused. The register page
    // stays on the same contract in between.
    TLArCardFrm next;
    ASSERT_TRUE(OpenLand(next, page, 3, 0, 0, 0, true)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The start is taken from the delimitation document and not from today or from the old
    // contract. The registration number of the old contract is carried over, but the state
    // registration number further down is not and stays empty.
    EXPECT_EQ(next.CDS->FieldByName(QStringLiteral("BegDat")).AsDateTime().ToQDate(), QDate(2024, 3, 1));
    EXPECT_EQ(Text(next.CDS, "DogRegNum"), QStringLiteral("66-01/2020-1234"));
    // The link to the preceding contract and the block are separate fields. Both hold 700000001
    // here because that contract is also the head of its block.
    EXPECT_EQ(next.CDS->FieldByName(QStringLiteral("PredArenda_ID")).AsInteger(), 700000001);
    EXPECT_EQ(next.CDS->FieldByName(QStringLiteral("Group_ID")).AsInteger(), 700000001) << "it stays in the block";
    EXPECT_TRUE(next.CDS->FieldByName(QStringLiteral("UstRegNum")).IsNull());
    EXPECT_EQ(next.BegDatLabel ? next.BegDatLabel->text() : QString(), QStringLiteral("Разграничение"));
    next.CancelUpdatesCDS();
}

// Each case opens the card anew, calls one editor's validation and looks for the mark among the
// contract's flags. The start date is the counterexample: it passes through the same steps and
// must leave no mark.
TEST_F(LArCardTest, TheSigningRegistrationAndStateRulesMarkTheReceiptsAndTheStartDateDoesNot)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages; // every question takes its first answer, "Да"
    const Variant day {TDateTime::FromQDate(QDate(2024, 2, 1))};
    using Editor = ui::TOrmelDataEditor* (*)(TLArCardFrm&);
    // The editor is given as a function of the card because every case has its own card, so no
    // editor exists yet when the table is built. The lambdas capture nothing, which lets them
    // convert to the plain function pointer type above.
    const struct {
        const char* Rule;
        Editor Edit;
        Variant Value;
        bool Marked;
    } cases[] = {
        {"signing date", [](TLArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.DeliveryDatDBEdit; }, day, true},
        {"registration date", [](TLArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.UstRegDatDBEdit; }, day, true},
        {"state, actual to archived", [](TLArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.StateDBLEdit; },
            Variant(int32_t(3)), true},
        {"start date", [](TLArCardFrm& ACard) -> ui::TOrmelDataEditor* { return ACard.BegDatDBEdit; }, day, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rule);
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        // The starting state matters for the third case, which moves the contract from state 2 to
        // state 3. Were the demo contract in another state, that case would test a different
        // change.
        ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2);
        ui::TOrmelDataEditor* editor = c.Edit(card);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->OnValidate);
        // an editor validates while the row is being edited
        if (card.CDS->State() == db::dsBrowse)
            card.CDS->Edit();
        // Copied out of the constant table so that the validation gets a variable of its own to
        // work on.
        Variant value = c.Value;
        QString error;
        bool valid = true;
        // The handler is called directly, as the editor would call it when the user leaves it. The
        // surrounding edit state is set up just above, because the rules write into the contract's
        // row.
        editor->OnValidate(editor, value, error, valid);
        EXPECT_TRUE(valid) << error.toStdString();
        db::TDataSet* marks = card.GetChecksCDSForUNachPlatAdmin();
        ASSERT_NE(marks, nullptr);
        // Locate tells whether flag 1 is there, so its result is compared with the expectation
        // directly. The flag sits in the card's own data and is dropped with the other changes,
        // leaving the next case a clean start.
        EXPECT_EQ(marks->Locate(QStringLiteral("SpCheckName_ID"), Variant(int32_t(1))), c.Marked);
        card.CancelUpdatesCDS();
    }
}

TEST_F(LArCardTest, AKindChangeIntoASaleRefusesAPledgedObject)
{
    // plot 201 of contract 700000002 is pledged by a land pledge contract
    Sql("insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, DogNum, BegDat, SpBase_ID) "
        "values (700000091, 700000091, 700000091, 0, 2, 126, '126/2024-001', '2024-01-01', 1);"
        "insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, FromTo) values "
        "(990001, 700000091, 700000091, 201, 'Y', '2024-01-01', false); select 1");
    // The main window is made after the pledge has been inserted. The contract under test leases
    // the same plot 201 that the pledge names, and this shared object is all that links the two.
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    Variant kind {int32_t(169)};
    QString error;
    bool valid = true;
    // The handler is checked first, since calling an empty std::function throws and would hide
    // which editor lacks its rule.
    ASSERT_TRUE(card.ArDogTypeDBLEdit->OnValidate);
    card.ArDogTypeDBLEdit->OnValidate(card.ArDogTypeDBLEdit, kind, error, valid);
    // A refusal comes back through the flag and the text, not as an exception or a message box.
    // The text names the object, code 201, and the contract's kind stays 157.
    EXPECT_FALSE(valid);
    EXPECT_EQ(error, QStringLiteral("Среди объектов договора имеется переданный в залог объект (код 201)!"));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpLArDogType_ID")).AsInteger(), 157);
    // a kind without the rule takes the contract as it is
    kind = Variant(int32_t(143));
    valid = true;
    // The flag was left false by the refusal and is set to true again just above, because the
    // caller has to pass it in as true. Kind 143 does not look at pledges, so the same contract
    // with the same pledged plot passes.
    card.ArDogTypeDBLEdit->OnValidate(card.ArDogTypeDBLEdit, kind, error, valid);
    EXPECT_TRUE(valid) << error.toStdString();
    card.CancelUpdatesCDS();
}

// A change of kind brings that kind's own scheme with it. Kind 169 is given scheme 1 while the
// contract has scheme 2, so the two cannot be confused in the checks.
TEST_F(LArCardTest, AMainContractChangedIntoAnotherKindTakesThatKindsAccrualScheme)
{
    Sql("update SpLArDogType set SpUNPThreme_ID = 1 where ID = 169; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 2);
    // Called directly and so without the editor's validation. What follows looks at the effects of
    // the change itself: register, scheme, history row and mark.
    card.ChangeArendaForm(169);
    EXPECT_EQ(card.Reestr(), 169);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 1);
    db::TDataSet* schemes = card.DetailDataSet(QStringLiteral("UNPThreme"));
    ASSERT_NE(schemes, nullptr);
    ASSERT_FALSE(schemes->IsEmpty());
    // The scheme is kept both on the contract and in its scheme rows, and the change has to update
    // the two together. If just the contract's field changed, the history would still name scheme
    // 2.
    EXPECT_EQ(schemes->FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 1) << "the current scheme row";
    db::TDataSet* marks = card.GetChecksCDSForUNachPlatAdmin();
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->Locate(QStringLiteral("SpCheckName_ID"), Variant(int32_t(1))))
        << "the actual contract's accruals are to be redone";
    card.CancelUpdatesCDS();
}

// Filling editors and lookups on opening can easily write a value back into the row. The test
// opens three contracts for editing and expects the card to report no change, which also means no
// question about saving when the user just closes it.
TEST_F(LArCardTest, OpeningAContractToEditChangesNothingUntilTheUserDoes)
{
    TMain main(*FDM);
    MessageLog messages;
    for (int id : {700000001, 700000002, 700000003}) {
        SCOPED_TRACE(id);
        TMainReestrPage* page = LandList(main, id);
        ASSERT_NE(page, nullptr);
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        // Lets the work queued by showing the card run before the state is read. A change made by
        // such late work would otherwise slip past the checks.
        QApplication::processEvents();
        EXPECT_NE(card.CDS->State(), db::dsEdit);
        // The kind has no KBK of its own to offer, and the empty default must not replace the
        // contract's value 2.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpKBK_ID")).AsInteger(), 2)
            << "a kind without a KBK keeps the contract's";
        EXPECT_FALSE(card.IsChangeCard());
        card.CancelUpdatesCDS();
    }
}

// Entering a registration number leads to a question about the state, and the message log answers
// it with yes. The contract then goes from state 2 to 21. An archived contract, state 3, must pass
// through the same handler without being asked.
TEST_F(LArCardTest, AStateRegistrationNumberOffersTheRegisteredState)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000006);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2);
    ASSERT_TRUE(card.UstRegNumDBEdit->OnValidate);
    Variant number {QStringLiteral("66-01/2024-5120")};
    QString error;
    bool valid = true;
    card.UstRegNumDBEdit->OnValidate(card.UstRegNumDBEdit, number, error, valid);
    EXPECT_TRUE(valid);
    // The whole list is compared, so the question has to be asked exactly once.
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ ЗАРЕГИСТРИРОВАННЫЙ'?")});
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 21);
    // an archived contract is not offered it
    card.CDS->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(3);
    messages.Texts.clear();
    // The same number is validated again with nothing but the state changed, so the missing
    // question can have no other cause. The state must also remain 3.
    card.UstRegNumDBEdit->OnValidate(card.UstRegNumDBEdit, number, error, valid);
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 3);
    card.CancelUpdatesCDS();
}

// Covers the address builder alone, without a card. It puts the plot's number into a template
// where the placeholder stands.
TEST(LandOperations, TheCadastralMapAddressOfAPlot)
{
    using client::leases::CadastralMapUrl;
    const QString t = QStringLiteral("https://map.example/?kad=[KNum]&z=18");
    // The number is trimmed before it is inserted, and its colons are percent-encoded as %3A, so
    // they cannot be taken for part of the address. The rest of the template is left as it is.
    EXPECT_EQ(CadastralMapUrl(t, QStringLiteral(" 61:44:0000001:12 ")).toString(QUrl::FullyEncoded),
        QStringLiteral("https://map.example/?kad=61%3A44%3A0000001%3A12&z=18"));
    // The placeholder is recognised in lower and upper case, and both occurrences are replaced.
    // The inner space of "1 2" is kept and becomes %201 no more than once in each place, giving
    // 1%202 twice.
    EXPECT_EQ(
        CadastralMapUrl(QStringLiteral("https://map.example/[knum]/[KNUM]"), QStringLiteral("1 2")).toString(QUrl::FullyEncoded),
        QStringLiteral("https://map.example/1%202/1%202"));
    // Without a template, or with a number made of spaces alone, there is no address at all.
    // Callers can thus test for an empty result instead of opening a page without a plot.
    EXPECT_TRUE(CadastralMapUrl(QString(), QStringLiteral("61:44:1")).isEmpty());
    EXPECT_TRUE(CadastralMapUrl(t, QStringLiteral("  ")).isEmpty());
}

// Walks through three ways out of the card: the outside document, the public map and the export
// file. The map is replaced by a recorder and the file is read back, so nothing outside the test
// is opened.
TEST_F(LArCardTest, TheOperationsOfTheCardReachTheMapTheGisAndTheDocumentSystem)
{
    Sql("update Const set Val = 'https://map.example/?kad=[KNum]' where WorkName = 'CadastralMapUrl'; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();

    // a contract never sent has no document to open
    try {
        // A contract without the document's identifier must raise an error the user can read. The
        // line after the call fails the test if no exception comes, and the catch compares the
        // exact text.
        card.OpenZEREVDocument();
        ADD_FAILURE() << "no error";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Не указан идентификатор договора в VADAZ"));
    }

    // the plot on the public cadastral map, through the program's own map
    QList<QUrl> opened;
    client::leases::SetCadastralMap(client::leases::MakeUrlCadastralMap([&](const QUrl& AUrl) {
        opened << AUrl;
        return true;
    }));
    // Brings the items' enabled state up to date with the current contract. A disabled action
    // ignores trigger, so without this the recorder could stay empty for the wrong reason.
    card.RefreshOperationMenu();
    ASSERT_TRUE(card.RosReestrMapItem->isEnabled());
    card.RosReestrMapItem->trigger();
    // The map object is global and its callback refers to a local list, so it is removed as soon
    // as the item has run and before the results are examined.
    client::leases::SetCadastralMap(nullptr);
    ASSERT_EQ(opened.size(), 1);
    // the number the register shows for the contract's plot
    const QString knum = Text(card.CDS, "FullKNum");
    // Guards the comparison below: with an empty number both sides could agree on an address that
    // names no plot.
    ASSERT_FALSE(knum.isEmpty());
    EXPECT_EQ(opened.front().toString(QUrl::FullyEncoded),
        QStringLiteral("https://map.example/?kad=") + QString::fromLatin1(QUrl::toPercentEncoding(knum)));

    // the plots to the GIS: a dBase table a DBF reader reads back
    const QString file
        = QDir(QDir::tempPath()).filePath(QStringLiteral("lland55-gis-%1.dbf").arg(QCoreApplication::applicationPid()));
    // The process number in the file name keeps parallel runs apart. A file left by an earlier run
    // is removed first, so what is read back was written by this export.
    QFile::remove(file);
    // Two contracts give two numbers in the order expected by the reading below, where the second
    // record is looked at.
    const QStringList nums = client::leases::ContractLandCadNums({700000001, 700000003});
    EXPECT_EQ(nums, (QStringList {QStringLiteral("61:44:0000001:12"), QStringLiteral("61:44:0000003:14")}));
    client::leases::MakeDbfGisExport()->Export(nums, file);
    client::services::TDbfReader reader;
    reader.Open(file, true);
    ASSERT_EQ(reader.RecordCount(), 2);
    ASSERT_EQ(reader.Fields().size(), 1u);
    EXPECT_EQ(reader.Fields()[0].Name, QStringLiteral("KNUM"));
    EXPECT_EQ(reader.Fields()[0].Type, 'C');
    // Records are counted from 0, so this is the second plot. Character fields of a dBase table
    // are padded with spaces to their full width, hence the trimming.
    EXPECT_EQ(reader.Record(1)[0].AsString().trimmed(), QStringLiteral("61:44:0000003:14"));
    QFile::remove(file);
}

// The parties are a detail of the contract with rows of their own. The change is posted in the
// detail's data set and reaches the database only through the save of the whole card.
TEST_F(LArCardTest, TheSubjectsPageShowsTheLandContractsPartiesAndSavesAChange)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        // Showing the page makes its form, so the lookup by name has to come after it.
        card.PageControl->setCurrentWidget(card.ArSubjTab);
        auto* subjects = dynamic_cast<client::leases::TArDetailForm*>(card.SubForm(QStringLiteral("ArSubj")));
        ASSERT_NE(subjects, nullptr);
        ASSERT_EQ(subjects->CDS_->RecordCount(), 1);
        EXPECT_EQ(subjects->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 309);
        subjects->CDS_->Edit();
        subjects->CDS_->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime::EncodeDate(2026, 7, 31)));
        subjects->CDS_->Post();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Reads row 11 itself, so the test shows that the existing party was updated and not replaced
    // by a new row.
    EXPECT_EQ(Sql("select to_char(EndDat, 'YYYY-MM-DD') from ArSubj where ID = 11"), "2026-07-31");
}

// The garage plot's former tenant died: his row shows the testator marks beside its dates. However narrow
// the card, each date editor keeps the room of a whole "дд.мм.гггг" and no editor of the row lies over another.
TEST_F(LArCardTest, ATestatorsRowKeepsItsDatesReadableInANarrowCard)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700015160);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    card.PageControl->setCurrentWidget(card.ArSubjTab);
    auto* subjects = dynamic_cast<client::leases::T_ArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(subjects, nullptr);
    ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(15160))));
    QApplication::processEvents();
    ASSERT_TRUE(subjects->TestatorPanel->isVisible()) << "a tenant's row shows the testator marks";
    // The editors that share one line of the page. Add any further editor of that line here, or
    // its overlaps will go unnoticed.
    const std::vector<QWidget*> row {subjects->SubjIDDBEdit, subjects->SubjTypeDBEdit, subjects->BegDatDBEdit,
        subjects->EndDatDBEdit, subjects->IsTestatorDBCheckBox, subjects->IsAssignDatAsEndDatDBCheckBox};
    // The widths run from roomy to narrow on the same open card, so the layout has to adapt on
    // resizing and not just on opening.
    for (int width : {1400, 900, 600}) {
        SCOPED_TRACE(width);
        card.resize(width, card.height());
        QApplication::processEvents();
        for (ui::TOrmelDataEditor* date : {subjects->BegDatDBEdit, subjects->EndDatDBEdit}) {
            auto* line = qobject_cast<QLineEdit*>(date->InnerWidget());
            ASSERT_NE(line, nullptr);
            // The needed width is measured with the editor's own font. Both the digits and the
            // letters of the empty mask are measured and the wider one counts, as either may be on
            // display.
            const int text = std::max(line->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")),
                line->fontMetrics().horizontalAdvance(QStringLiteral("дд.мм.гггг")));
            // What counts is the room left for text, so the frame and the text margins are taken
            // off. The editor's outer width could look sufficient while the last digits are cut
            // off.
            EXPECT_GE(line->contentsRect().width() - line->textMargins().left() - line->textMargins().right(), text)
                << date->objectName().toStdString();
            EXPECT_EQ(line->text(), date == subjects->BegDatDBEdit ? QStringLiteral("01.03.2019") : QStringLiteral("31.05.2024"));
        }
        // Compares each pair once: six editors give fifteen pairs at each width. The rectangles
        // are first moved into the card's coordinates, because the editors may sit in different
        // panels and their own positions would not be comparable.
        for (size_t i = 0; i < row.size(); ++i)
            for (size_t j = i + 1; j < row.size(); ++j) {
                const QRect a(row[i]->mapTo(&card, QPoint()), row[i]->size()), b(row[j]->mapTo(&card, QPoint()), row[j]->size());
                EXPECT_FALSE(a.intersects(b))
                    << row[i]->objectName().toStdString() << " over " << row[j]->objectName().toStdString();
            }
    }
}

// The objects grid paints a row the contract added in bold and a plot row without a leased area struck out.
TEST_F(LArCardTest, TheObjectsGridShowsTheContractsOwnRowsBoldAndAPlotWithoutLeasedAreaStruckOut)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000006);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    // Shown before its pages are used, so the objects grid gets a real size and a model to ask for
    // rows.
    card.show();
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    EXPECT_TRUE(objects->CaptionStrip->isHidden()); // no exchange: no "Откуда"/"Куда"
    db::TDataSet* rowsOf = objects->CDS_;
    // Finds the grid row whose record has the given key, asks the form's drawing rule to style a
    // cell of it and returns the font as text. The view's row goes through SourceRow first,
    // because sorting or filtering can put it at another place than in the data set. A key that is
    // not shown gives "missing", which matches no expectation.
    auto look = [&](int AObjRowID) {
        QAbstractItemModel* m = objects->Grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            const ui::TDataSetModel& model = objects->Grid->Model();
            const db::TRecordId record = model.RecordId(objects->Grid->DataController().SourceRow(i));
            if (rowsOf->RecordValue(record, rowsOf->FieldByName(QStringLiteral("ID"))).AsInteger() != AObjRowID)
                continue;
            QStyleOptionViewItem o;
            objects->GridCustomDrawCell(i, o);
            return QStringLiteral("%1%2").arg(o.font.bold() ? "bold" : "plain", o.font.strikeOut() ? " struck" : "");
        }
        return QStringLiteral("missing");
    };
    db::TDataSet* rows = objects->CDS_;
    ASSERT_FALSE(rows->IsEmpty());
    rows->First();
    const int own = rows->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_EQ(
        rows->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), card.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    // The expected look follows from the row's own area, so the test does not depend on the demo's
    // value. The bold part is fixed, as the row was just shown to belong to this contract.
    EXPECT_EQ(look(own), rows->FieldByName(QStringLiteral("DogS")).AsFloat() > 0 ? "bold" : "bold struck");
    // a plot added to a land contract comes with the share 0/1: nothing of it is leased until a share is set
    const int plot = rows->FieldByName(QStringLiteral("Obj_ID")).AsInteger() == 201 ? 200 : 201;
    // The plot is whichever of 200 and 201 the first row does not already hold, so that the
    // contract is not given the same plot twice.
    ASSERT_TRUE(objects->AddObject(plot)) << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(rows->Locate(QStringLiteral("Obj_ID"), Variant(int32_t(plot))));
    const int added = rows->FieldByName(QStringLiteral("ID")).AsInteger();
    // Bold because this contract added the row, struck out because the share 0/1 leaves no leased
    // area. The two marks are independent and must be able to appear together.
    EXPECT_EQ(look(added), "bold struck");
    card.CancelUpdatesCDS();
}

TEST_F(LArCardTest, ThePlotsCoefficientsAreImportedIntoTheContractObjectOnceAndSavedWithTheCard)
{
    using client::details::T_LArKoefFrm;
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000006);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // the contract object's coefficients, kind=value, in kind order
    auto rows = [](db::TDataSet* ADataSet) {
        // Values are rounded to whole numbers, which keeps the comparison free of floating-point
        // text. The walk moves the data set's current row to the end, so callers must not rely on
        // the position afterwards.
        QStringList l;
        for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next())
            l << QStringLiteral("%1=%2")
                     .arg(ADataSet->FieldByName(QStringLiteral("SpKoef_ID")).AsInteger())
                     .arg(qRound64(ADataSet->FieldByName(QStringLiteral("Val")).AsFloat()));
        l.sort();
        return l;
    };
    const QStringList imported = {QStringLiteral("14=1275"), QStringLiteral("15=2104000")};
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        card.ShowPage(QStringLiteral("ArObjTab"));
        auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
        ASSERT_NE(objects, nullptr);
        ASSERT_FALSE(objects->KoefBtn->isHidden());
        QString caption;
        QStringList seen;
        // The callback has to be in place before the button is pressed below, since the press does
        // not return until the window has closed. The results are carried out through the captured
        // variables and compared afterwards.
        StepInModal<T_LArKoefFrm>([&](T_LArKoefFrm& AWindow) {
            caption = AWindow.windowTitle();
            // an empty contract object takes the plot's coefficients without a question: never the area, and the
            // latest cadastral cost as a coefficient of its own
            AWindow.ImportBtn->click();
            // Read before the window is accepted, so it shows what the import itself put into the
            // list. The database is checked separately after the card's save.
            seen = rows(AWindow._KCDS);
            AWindow.OkBtn->click();
        });
        objects->KoefBtn->click();
        EXPECT_EQ(caption, QStringLiteral("Коэффициенты и назначение объекта договора"));
        EXPECT_EQ(seen, imported);
        EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        // Accepting the window leaves the rows with the card; this save is what writes them. The
        // query below finds them under contract object 19 with the keys of the plot and of the
        // contract.
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select string_agg(SpKoef_ID || '=' || round(Val)::bigint || '/' || Key_ID || '/' || Arenda_ID, ',' "
                  "order by SpKoef_ID) from LKoef where ArObj_ID = 19"),
        "14=1275/205/700000006,15=2104000/205/700000006");

    // the administrator refuses a second import; a cancelled window leaves the rows as they were
    Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, 1, 'LDenyRepeatImportKoef', "
        "'LDenyRepeatImportKoef', 'Y', 'Y' from Const; select 1");
    // A new card is opened after the constant has been set, and it reads the coefficients saved by
    // the first one.
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    QStringList before, after;
    // The import is tried again on an object that already has coefficients. The lists before and
    // after it must be equal, and the window is then cancelled, so neither the refused import nor
    // the cancelling may leave a trace.
    StepInModal<T_LArKoefFrm>([&](T_LArKoefFrm& AWindow) {
        before = rows(AWindow._KCDS);
        AWindow.ImportBtn->click();
        after = rows(AWindow._KCDS);
        AWindow.CancelBtn->click();
    });
    messages.Texts.clear();
    objects->KoefBtn->click();
    EXPECT_EQ(before, imported);
    EXPECT_EQ(after, imported);
    EXPECT_EQ(
        messages.Texts, QStringList {QStringLiteral("Операция ПОВТОРНОГО импорта коэффициентов запрещена администратором")});
    auto* koef = dynamic_cast<db::TClientDataSet*>(card.DetailDataSet(QStringLiteral("ArObjLKoef")));
    ASSERT_NE(koef, nullptr);
    // Equal rows are not enough: rows deleted and added again would look the same but would be
    // sent to the server by the next save. Zero changes rules that out.
    EXPECT_EQ(koef->ChangeCount(), 0);
    EXPECT_EQ(rows(koef), imported);
    card.CancelUpdatesCDS();
}

// The general and regional types of use a new slice starts with, and which of a plot's slices a contract
// of a register takes over.
TEST(LandUseRows, ANewSliceCarriesTheLatestSlicesTypesAndImportsFollowTheContractKind)
{
    using client::details::T_LArKoefFrm;
    using client::details::T_LNaznFrm;
    // One slice of a plot's use. A zero stands for an empty field in any of the numbers and is
    // turned into a null when the rows are built.
    struct TRow {
        int Year, Month, Day; // 0: no start
        int Com, Obl;
    };
    struct Case {
        const char* Name;
        std::vector<TRow> Rows;
        std::pair<int, int> Expected;
    } cases[] = {
        {"the latest start wins", {{2015, 1, 1, 1, 1}, {2019, 3, 1, 2, 2}, {2017, 6, 1, 3, 3}}, {2, 2}},
        {"no start anywhere: the last row", {{0, 0, 0, 1, 1}, {0, 0, 0, 2, 0}}, {2, 0}},
        {"an undated row after a dated one is passed over", {{2018, 1, 1, 1, 2}, {0, 0, 0, 3, 3}}, {1, 2}},
        {"of equal starts the first", {{2020, 1, 1, 1, 1}, {2020, 1, 1, 2, 2}}, {1, 1}},
        {"no rows", {}, {0, 0}},
    };
    // Each case gets a data set in memory with just the three fields the rule reads, so neither
    // the server nor a form is needed. The rows are appended in the order given, and that order
    // decides both the ties and the undated cases.
    for (const Case& c : cases) {
        client::TOrmelClientDataSet rows;
        rows.AddField(QStringLiteral("BegDat"), TFieldType::ftDateTime);
        rows.AddField(QStringLiteral("SpLComNazn_ID"), TFieldType::ftInteger);
        rows.AddField(QStringLiteral("SpLOblNazn_ID"), TFieldType::ftInteger);
        rows.CreateDataSet();
        for (const TRow& r : c.Rows)
            rows.AppendRecord({r.Year ? Variant(TDateTime::EncodeDate(r.Year, r.Month, r.Day)) : Variant::Null(),
                r.Com ? Variant(int32_t(r.Com)) : Variant::Null(), r.Obl ? Variant(int32_t(r.Obl)) : Variant::Null()});
        // In the first case the starts are 2015, 2019 and 2017, and the middle row wins with (2,
        // 2) although it is not the last. An empty link comes back as 0, as in (2, 0), and no rows
        // at all give (0, 0).
        EXPECT_EQ(T_LNaznFrm::LatestLinks(rows), c.Expected) << c.Name;
    }
    // RowKind is the contract kind a slice was meant for and Contract the kind that wants to take
    // it. Kind 0 fits 157, and an equal kind fits as well. The relation is not plain equality,
    // though: 167 goes into 148 but not into 114.
    struct Fit {
        int RowKind, Contract;
        bool Imported;
    } fits[] = {{0, 157, true}, {157, 157, true}, {167, 148, true}, {167, 114, false}, {114, 174, true}, {128, 157, false},
        {189, 189, true}, {157, 189, false}};
    for (const Fit& f : fits)
        EXPECT_EQ(T_LArKoefFrm::LandUseFitsContract(f.RowKind, f.Contract), f.Imported) << f.RowKind << " into " << f.Contract;
}

// The pavilion plot's own use is taken into its lease's object by the import; a slice added there starts with
// the types of use of the latest one and no period; both are saved with the card as the contract object's, and
// the card opened again shows them, read only.
TEST_F(LArCardTest, APlotsTypesOfUseAreImportedIntoTheContractObjectAddedToAndSavedWithTheCard)
{
    using client::details::T_LArKoefFrm;
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000006);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Shows the objects page and returns its form; the page has to be shown first because that
    // makes the form. A null result means that the form is missing or of another class, and the
    // callers assert on it.
    auto objectsOf = [](TLArCardFrm& ACard) {
        ACard.ShowPage(QStringLiteral("ArObjTab"));
        return dynamic_cast<client::leases::T_ArObjFrm*>(ACard.SubForm(QStringLiteral("ArObj")));
    };
    // The starting values are the opposite of what is expected, such as -1 rows and an enabled
    // button. If the window never opens and the callback does not run, every comparison fails
    // instead of passing by default.
    struct TSeen {
        bool Shown = false;
        int Imported = -1, Rows = -1;
        QString Carried;
        bool AddEnabled = true;
    } seen;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        client::leases::T_ArObjFrm* objects = objectsOf(card);
        ASSERT_NE(objects, nullptr);
        // Import first, then add: the new slice can take over types of use only when the imported
        // one is already in the list.
        StepInModal<T_LArKoefFrm>([&](T_LArKoefFrm& AWindow) {
            seen.Shown = !AWindow.LNaznGroupBox->isHidden();
            AWindow.ImportBtn->click();
            seen.Imported = AWindow._LNaznCDS->RecordCount();
            client::details::T_LNaznFrm& uses = *AWindow._LNaznFrm;
            uses.AddBtn->click();
            db::TDataSet* rows = uses.CDS_;
            // Records the new slice before the test fills it in. "2/2/-" means both types of use
            // carried over and no start date set, leaving the period to the user.
            seen.Carried
                = QStringLiteral("%1/%2/%3")
                      .arg(rows->FieldByName(QStringLiteral("SpLComNazn_ID")).AsInteger())
                      .arg(rows->FieldByName(QStringLiteral("SpLOblNazn_ID")).AsInteger())
                      .arg(rows->FieldByName(QStringLiteral("BegDat")).IsNull() ? QStringLiteral("-") : QStringLiteral("dated"));
            // The new slice gets a use and a start of its own and is then posted, after which the
            // window is accepted. Until the card is saved both slices exist only in its working
            // data.
            rows->FieldByName(QStringLiteral("SpLNazn_ID")).SetAsInteger(1);
            rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2025, 1, 1));
            rows->Post();
            AWindow.OkBtn->click();
        });
        objects->KoefBtn->click();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Imported, 1) << "the plot's own slice";
    EXPECT_EQ(seen.Carried, QStringLiteral("2/2/-"));
    // Both rows have the plot's key 205 and the contract's key besides the object's. The imported
    // slice has use 2 and the added one use 1, with the carried types equal in both.
    EXPECT_EQ(Sql("select string_agg(SpLNazn_ID || ':' || SpLComNazn_ID || ':' || SpLOblNazn_ID || ':' || Key_ID || ':' || "
                  "Arenda_ID, ',' order by SpLNazn_ID desc) from LNazn where ArObj_ID = 19"),
        "2:2:2:205:700000006,1:2:2:205:700000006");
    // The import copies and does not move: the plot's own slice, the one without a contract
    // object, is still there.
    EXPECT_EQ(Sql("select count(*) from LNazn where Key_ID = 205 and ArObj_ID is null"), "1") << "the plot keeps its own";

    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    client::leases::T_ArObjFrm* objects = objectsOf(card);
    ASSERT_NE(objects, nullptr);
    StepInModal<T_LArKoefFrm>([&](T_LArKoefFrm& AWindow) {
        // In viewing mode the window must show the two saved slices but offer no way to add a
        // third. The button counts as available only if it is both enabled and not hidden, so
        // either way of blocking it is accepted.
        seen.Rows = AWindow._LNaznCDS->RecordCount();
        seen.AddEnabled = AWindow._LNaznFrm->AddBtn->isEnabled() && !AWindow._LNaznFrm->AddBtn->isHidden();
        AWindow.CancelBtn->click();
    });
    objects->KoefBtn->click();
    EXPECT_EQ(seen.Rows, 2);
    EXPECT_FALSE(seen.AddEnabled) << "viewing";
}

TEST_F(LArCardTest, TheUseTypeListsOfferTheCurrentRowsLinksAndATreeStandsInForItsListWhereTheProgramSaysSo)
{
    using client::details::T_LArKoefFrm;
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000006);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // As in the test before, the defaults contradict the expectations, so a window that never
    // opened cannot pass for a correct one.
    struct TSeen {
        bool TreeShown = false, ListShown = true, ListBound = true;
        Variant TreeValue;
        QString Entered, Left;
    } seen;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 2));
    card.show();
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    StepInModal<T_LArKoefFrm>([&](T_LArKoefFrm& AWindow) {
        // The import gives the list a current slice. Without a row neither the tree nor the filter
        // below would have a use type to show.
        AWindow.ImportBtn->click();
        client::details::T_LNaznFrm& uses = *AWindow._LNaznFrm;
        seen.TreeShown = !uses.LComNaznDBLEditTree->isHidden();
        seen.ListShown = !uses.LComNaznDbLEdit->isHidden();
        seen.ListBound = uses.LComNaznDbLEdit->DataSource() != nullptr;
        seen.TreeValue = uses.LComNaznDBLEditTree->OrmelProperties().KeyValue();
        // the base-rate list, while it has the focus, holds the rows of the row's use types
        uses.NaznListEnter(uses.LZNaznDBLEdit, "SpLZNaznCDS");
        // The filter is read while the list counts as entered and once more after it is left.
        // Entering narrows the list by both use types of the current slice, and leaving has to
        // lift that narrowing again.
        seen.Entered = uses.LZNaznDBLEdit->OriginalFilterText;
        uses.NaznListExit(uses.LZNaznDBLEdit);
        seen.Left = uses.LZNaznDBLEdit->OriginalFilterText;
        AWindow.CancelBtn->click();
    });
    // the general use types as a tree
    client::services::SystemConsts().Flags.insert(QStringLiteral("SPLCOMNAZNWITHTREE"), true);
    // The program flag must be set before this press, because the window is built during it and
    // chooses between the tree and the list then. The flag is shared by the whole program, so it
    // is taken away right after the window has closed and before any assertion.
    objects->KoefBtn->click();
    client::services::SystemConsts().Flags.remove(QStringLiteral("SPLCOMNAZNWITHTREE"));
    EXPECT_TRUE(seen.TreeShown) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(seen.ListShown);
    EXPECT_FALSE(seen.ListBound) << "the list not shown is not bound";
    // An empty value is turned into 0 first, so a tree without a value fails as 0 against 2 and
    // does not depend on how an empty variant converts.
    EXPECT_EQ(seen.TreeValue.IsEmptyOrNull() ? 0 : seen.TreeValue.AsInteger(), 2) << "the imported slice's general use type";
    EXPECT_TRUE(seen.Entered.contains(QStringLiteral("SpLComNazn_ID"))) << seen.Entered.toStdString();
    EXPECT_TRUE(seen.Entered.contains(QStringLiteral("SpLOblNazn_ID"))) << seen.Entered.toStdString();
    EXPECT_FALSE(seen.Left.contains(QStringLiteral("SpLComNazn_ID"))) << seen.Left.toStdString();
    card.CancelUpdatesCDS();
}

// Opens the documents, commissions and sums pages of one contract, changes a commission and
// follows the change through the save into a card opened anew.
TEST_F(LArCardTest, TheFurtherPagesShowTheLandContractsRowsAndSaveAChange)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // each page makes its form the first time it is shown, over the land contract's own rows
    auto count = [](db::TDataSet* ADataSet) { return ADataSet && ADataSet->Active() ? ADataSet->RecordCount() : -1; };
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        // The pages are gone through by name and each must become visible. Their data sets are
        // asked for only after this loop, when the forms have been made.
        for (const char* tab : {"DocTab", "ComTab", "MainArSumTab"}) {
            card.ShowPage(QString::fromLatin1(tab));
            EXPECT_TRUE(card.PageVisible(QString::fromLatin1(tab))) << tab;
        }
        EXPECT_EQ(count(card.DetailDataSet(QStringLiteral("Docs"))), 2);
        EXPECT_EQ(count(card.DetailDataSet(QStringLiteral("Com"))), 1);
        db::TDataSet* sums = card.DetailDataSet(QStringLiteral("ArSum"));
        EXPECT_EQ(count(sums), 1);
        // The land card must build its own form of the sums page. The property lease has a
        // different one, and a wrong class here would show as a null from the cast.
        EXPECT_NE(dynamic_cast<client::leases::T_LArSumFrm*>(card.SubForm(QStringLiteral("ArSum"))), nullptr);
        db::TDataSet* com = card.DetailDataSet(QStringLiteral("Com"));
        ASSERT_NE(com, nullptr);
        com->Edit();
        com->FieldByName(QStringLiteral("Result")).SetValue(Variant(QStringLiteral("Согласовать на 5 лет")));
        com->Post();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Row 955001 is the commission that was there before, so the change went into the existing
    // row.
    EXPECT_EQ(Sql("select Result from Com where ID = 955001"), "Согласовать на 5 лет");
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    card.ShowPage(QStringLiteral("ComTab"));
    db::TDataSet* com = card.DetailDataSet(QStringLiteral("Com"));
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(com->FieldByName(QStringLiteral("Result")).AsString(), QStringLiteral("Согласовать на 5 лет"));
}

// A land contract made from a property lease, on an empty working copy of the land contracts as the
// block card gets it: the lease's number, dates and notes, its two subjects and three documents as rows
// of the land contract under new keys, the lease's own rows left as they were.
TEST_F(LArCardTest, ANewLandContractTakesOverAPropertyLeaseWithItsSubjectsAndDocuments)
{
    // the lease's three documents are the demo's
    Sql("update Arenda set UstRegNum = '66-01/2024-118', UstRegDat = '2024-01-25', Osob = 'Без права субаренды' where ID = 6; "
        "select 1");
    // Made after the update above, so the lease's list already has the registration data that the
    // copy is expected to carry over.
    TMain main(*FDM);
    TMainReestrPage* leases = LeaseList(main, 6);
    ASSERT_NE(leases, nullptr);
    MessageLog messages;
    client::leases::TArCardFrm lease;
    ASSERT_TRUE(Open(lease, leases, 1));
    lease.show();
    // The adapter is built on the open lease card and gives the land card its view of the source,
    // so the lease card has to stay alive until the copying is over.
    client::leases::TArCardAdapter source(lease);

    // The land contract is not opened on a register page here. It gets a working copy of its own,
    // cloned from the shared data set, so that adding a row does not disturb that shared one.
    auto contracts = std::make_unique<client::TOrmelClientDataSet>();
    ASSERT_TRUE(client::services::CloneClientDataSet(
        3, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("LArendaCDS")), contracts.get(), true, false));
    if (db::TParam* p = contracts->Params().FindParam(QStringLiteral("Parent")))
        p->SetValue(Variant(int32_t(1)));
    QString filter;
    // The condition 1=0 matches no row, so the copy is opened with the right fields but empty. The
    // new contract will be the one row in it.
    ASSERT_TRUE(client::services::ApplyRegisterFilter(157, contracts.get(), QStringLiteral("1=0"), filter));
    // Declared outside the block because the key is needed for the queries after the card is gone.
    int id = 0;
    {
        TLArCardFrm land;
        ASSERT_TRUE(
            land.Init(contracts.get(), contracts.get(), 157, 11, 3, true, true, 0, 0, 0, false, false, false, false, false));
        land.show();
        id = land.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        // Fills the new row from the lease and brings its subjects and documents along. The
        // accrual scheme does not come with it, so the test adds one next; a paid contract without
        // a scheme would be refused on saving.
        land.CopyFromArCard(source);
        // the officer picks the land contract's accrual scheme
        land.AddUNPThremeRow(2);
        land.SetUNPThremeToDog(2);
        EXPECT_EQ(Text(land.CDS, "DogNum"), QStringLiteral("130/2024-009"));
        EXPECT_EQ(Text(land.CDS, "ArID"), QStringLiteral("305")) << "the main tenant of the lease";
        land.ShowPage(QStringLiteral("ArSubjTab"));
        land.ShowPage(QStringLiteral("DocTab"));
        // Two subjects and three documents are in the land card's own lists before the save. The
        // pages were shown first so that both lists exist.
        EXPECT_EQ(land.DetailDataSet(QStringLiteral("ArSubj"))->RecordCount(), 2);
        EXPECT_EQ(land.DetailDataSet(QStringLiteral("Docs"))->RecordCount(), 3);
        land.Press(land.SaveBtn);
        EXPECT_FALSE(land.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Released only after the block above has ended, since the card inside it works on this data
    // set.
    client::services::FreeCDS(contracts);
    ASSERT_NE(id, 0);
    const std::string key = std::to_string(id);
    EXPECT_EQ(Sql("select DogNum || '|' || to_char(DogDat, 'YYYY-MM-DD') || '|' || to_char(BegDat, 'YYYY-MM-DD') || '|' || "
                  "UstRegNum || '|' || to_char(UstRegDat, 'YYYY-MM-DD') || '|' || Osob || '|' || Prim from LArenda where ID = "
                  + key),
        "130/2024-009|2024-01-01|2024-01-01|66-01/2024-118|2024-01-25|Без права субаренды|Заключён вместо договора 130/2019-031");
    // Each part reads subject, role and contract. The two rows name the same subjects as the
    // lease, but the contract in them is the new one.
    EXPECT_EQ(Sql("select string_agg(Subj_ID || ':' || SpSubjType_ID || ':' || Arenda_ID, ',' order by Subj_ID) from ArSubj "
                  "where Key_ID = "
                  + key),
        "304:10:" + key + ",305:1:" + key);
    // Rows 6 and 7 are the lease's own. Finding them under the new contract would mean that they
    // had been moved and not copied.
    EXPECT_EQ(Sql("select count(*) from ArSubj where Key_ID = " + key + " and ID in (6, 7)"), "0") << "new keys";
    EXPECT_EQ(Sql("select string_agg(NDoc, ',' order by NDoc) from Docs where Key_ID = " + key), "1204-р,17,б/н");
    EXPECT_EQ(Sql("select count(*) from Docs where Key_ID = " + key + " and ID between 5800 and 5802"), "0") << "new keys";
    // Counts the lease's documents and subjects after everything else: three and two, as before
    // the copying.
    EXPECT_EQ(
        Sql("select count(*) from Docs where Key_ID = 6") + "|" + Sql("select count(*) from ArSubj where Key_ID = 6"), "3|2")
        << "the lease keeps its own rows";
}

// The number editor takes the colour of the contract's claims: a claim in state 2 whose latest stage
// is the claim stage, one without that stage, none.
TEST_F(LArCardTest, TheNumberEditorTakesTheColourOfTheContractsClaims)
{
    // Sets up one claim in state 2 with one stage. The claim and its stage are separate rows, so
    // the stage can be removed later while the claim remains.
    Sql("insert into Isk (ID, Name, SpIskState_ID, Arenda_ID) values (5800, 'О взыскании задолженности по арендной плате', 2, "
        "700000002); insert into IskEtap (ID, Isk_ID, SpIskEtap_ID, BegDat) values (5800, 5800, 2, '2024-03-01'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        EXPECT_EQ(card.DogNumColor, QColor(0x88, 0xC4, 0xFF)) << "the claim is at its claim stage";
        // The colour is kept on the card and also handed to the editor as a property. Both are
        // checked, because the editor would stay plain if the property were not set.
        EXPECT_EQ(card.DogNumDbEdit->property("IskColor").value<QColor>(), card.DogNumColor);
    }
    // The claim stays and just its stage goes, so the next card has to show the other claim colour
    // and not the plain one.
    Sql("delete from IskEtap where ID = 5800; select 1");
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        EXPECT_EQ(card.DogNumColor, QColor(0xFD, 0xAA, 0xB9));
    }
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    EXPECT_EQ(card.DogNumColor, QColor(Qt::white)) << "no claim: the edit colour";
    // Without a claim the property is not set at all. It must not be there with a white value, as
    // its mere presence marks a contract with claims.
    EXPECT_FALSE(card.DogNumDbEdit->property("IskColor").isValid());
}

// The instalment button shows for a credit scheme only.
TEST_F(LArCardTest, TheInstalmentButtonShowsForACreditScheme)
{
    // The mark is written in lower case here, and the panel must still appear. Only the scheme's
    // row is changed; the contract already uses scheme 2.
    Sql("update SpUNPThreme set IsCredit = 'y' where ID = 2; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        EXPECT_FALSE(card.UNPThremeCreditPanel->isHidden());
        // The panel's Tag repeats its visibility as a number, 1 when shown and 0 when hidden. The
        // two must change together, so the hidden case below checks both as well.
        EXPECT_EQ(card.UNPThremeCreditPanel->property("Tag").toInt(), 1);
    }
    Sql("update SpUNPThreme set IsCredit = 'N' where ID = 2; select 1");
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    EXPECT_TRUE(card.UNPThremeCreditPanel->isHidden());
    EXPECT_EQ(card.UNPThremeCreditPanel->property("Tag").toInt(), 0);
}

// The reports get the current row of each detail the card has made, 0 for the others.
TEST_F(LArCardTest, TheReportsGetTheCurrentRowsOfTheCardsDetails)
{
    // Two pages are shown and the others are not, which gives the two sorts of detail the test
    // needs: those with a current row and those never made.
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    card.ShowPage(QStringLiteral("DocTab"));
    card.ShowPage(QStringLiteral("ComTab"));
    db::TDataSet* docs = card.DetailDataSet(QStringLiteral("Docs"));
    ASSERT_NE(docs, nullptr);
    // Moves to a chosen document, so that the value found below is the current row's key and not
    // just that of the first one.
    ASSERT_TRUE(docs->Locate(QStringLiteral("ID"), Variant(int32_t(955002))));
    // Takes a snapshot of the current keys. It has to be called after the rows are positioned, as
    // a later move would not be part of it.
    card.FillCardReportVariables();
    const auto& vars = client::services::CardReportVariables();
    auto var = [&vars](const char* AName) { return client::services::GetReportVariable(vars, QString::fromLatin1(AName)); };
    EXPECT_EQ(var("CR_DOCS_ID").AsInteger(), 955002);
    EXPECT_EQ(var("CR_COM_ID").AsInteger(), 955001);
    // These details were not opened, and each must still have a variable with the value 0, so a
    // report can use the name without finding out which pages the user has visited.
    for (const char* empty : {"CR_ARSUBJ_ID", "CR_LARSUM_ID", "CR_SERVITUDE_ID", "CR_AUCTION_ID", "CR_AUCTIONBIDDER_ID",
             "CR_CHECKS_ID", "CR_DATES_ID"})
        EXPECT_EQ(var(empty).AsInteger(), 0) << empty;
}

// A sale of a plot knows the property-lease contract it was made from: the newest one naming it; the
// block's other signed main contract is found and the current row stays.
TEST_F(LArCardTest, ALandContractKnowsItsNewestLinkedLeaseAndTheBlocksOtherSignedContract)
{
    Sql("update Arenda set LArenda_ID = 700000002 where ID in (2, 6); "
        "insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, DogNum, DeliveryDat, "
        "SpBase_ID) values (700000091, 700000091, 700000001, null, 0, 2, 157, '157/2025-003', '2025-02-03', 1); select 1");
    // Leases 2 and 6 both name the land contract, and the answer is 6, the newer one. A contract
    // that no lease names gives 0.
    EXPECT_EQ(client::services::GetLinkedArendaID(700000002), 6);
    EXPECT_EQ(client::services::GetLinkedArendaID(700000001), 0);
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        // Leases do name this contract, yet the card reports none, because register 157 does not
        // look for them. The next block opens the same contract as a sale and finds 6.
        EXPECT_EQ(card.LinkedArendaID, 0) << "a lease register is not made from a property lease";
    }
    {
        // the row as a sale of the plot (register 169) shows it
        page->CDS->Edit();
        // The row's kind can be present under two names, and the second may be missing from the
        // list. FindField allows for that, and whichever fields exist are set to the same kind.
        for (const char* kind : {"SpLArDogType_ID", "MainSpLArDogType_ID"})
            if (db::TField* f = page->CDS->FindField(QString::fromLatin1(kind)))
                f->SetAsInteger(169);
        page->CDS->Post();
        TLArCardFrm card;
        // The register is passed as 169 to match the kind just put into the row. OpenLand always
        // passes 157, so Init is called directly.
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, 169, 11, 1, true, true, 0, 0, 0, false, false, false, false, false));
        EXPECT_EQ(card.Reestr(), 169);
        EXPECT_EQ(card.LinkedArendaID, 6);
    }
    // The page still stands on 700000002, whose block has no other signed main contract. The
    // contract inserted above is in the block of 700000001, and there the answer is yes.
    EXPECT_FALSE(client::services::HasOtherSignedDogInGroup(page->CDS));
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
    EXPECT_TRUE(client::services::HasOtherSignedDogInGroup(page->CDS));
    // The search has to look through other contracts of the block, but the register page must come
    // back to the row where it stood, or the user would suddenly work on a different contract.
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 700000001);
}

// Covers choosing the plot for a sub-lease from start to end: taken at once when there is just
// one, asked for when there are two, changed later, removed, and hidden for registers that do not
// sub-let.
TEST_F(LArCardTest, ASubTenantsLandIsTheSinglePlotAtOnceOrAChosenOneAndIsSavedWithTheCard)
{
    // a sub-tenant of the demo's one-plot contract 157/2020-012 (plot 200, its land use of kind 1 since 2020)
    Sql("insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, IsTestator, IsAssignDatAsEndDat) values "
        "(990541, 700000001, 700000001, 307, 2, '2024-01-01', 'N', 'N'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Counts how often the plot chooser was run over the whole test. It is not reset between the
    // blocks, so the 1 expected further down also says that the first block never asked.
    int asked = 0;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        card.PageControl->setCurrentWidget(card.ArSubjTab);
        auto* subjects = dynamic_cast<client::leases::T_LArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
        ASSERT_NE(subjects, nullptr);
        // Takes the place of the modal chooser. It answers with a rejection, so if the form did
        // ask despite the single plot, the row would get no plot and the count would tell why.
        subjects->RunObjChoice = [&](client::leases::T_ArObjFrm&) {
            ++asked;
            return int(QDialog::Rejected);
        };
        EXPECT_TRUE(subjects->SubArGroupBox->isVisibleTo(subjects));
        // the tenant sub-lets nothing
        ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(10))));
        EXPECT_FALSE(subjects->AddSubArBtn->isEnabled());
        ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(990541))));
        ASSERT_TRUE(subjects->AddSubArBtn->isEnabled());
        EXPECT_FALSE(subjects->ChooseArObjBtn->isEnabled()) << "no sub-lease row yet";
        // One press adds the sub-lease row and fills it: contract object 10, plot 200, the land
        // use and its coefficient 0.3. Nothing but the area is left to enter.
        subjects->AddSubArBtn->click();
        EXPECT_EQ(asked, 0) << "one plot is taken without asking";
        db::TDataSet* sub = subjects->_SubCDS;
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("ArObj_ID")).AsInteger(), 10);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 200);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("SpLNazn_ID")).AsInteger(), 1) << "the plot's land use of today";
        EXPECT_DOUBLE_EQ(sub->FieldByName(QStringLiteral("NaznVal")).AsFloat(), 0.3) << "with its multiplicity coefficient";
        EXPECT_FALSE(subjects->SDBEdit->ReadOnly());
        sub->FieldByName(QStringLiteral("S")).SetValue(Variant(50.0));
        sub->Post();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Shows the stored row as object, area and land use. The area entered as 50.0 comes back as
    // 50.00 because the column keeps two decimals.
    EXPECT_EQ(Sql("select ArObj_ID || ':' || S || ':' || SpLNazn_ID from LSubAr where ArSubj_ID = 990541"), "10:50.00:1");

    // with a second plot the new row's plot is chosen from the contract's objects, the row's own one current
    Sql("insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, FromTo) values "
        "(990542, 700000001, 700000001, 201, 'N', '2024-01-01', false); select 1");
    // The register is read again after the second plot has been inserted, so the card opened next
    // knows both objects.
    page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        card.PageControl->setCurrentWidget(card.ArSubjTab);
        auto* subjects = dynamic_cast<client::leases::T_LArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
        ASSERT_NE(subjects, nullptr);
        ASSERT_TRUE(subjects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(990541))));
        ASSERT_EQ(subjects->_SubCDS->RecordCount(), 1);
        int shownOn = 0;
        bool chooseShown = false;
        // Plays the user in the chooser: it notes the row the chooser opened on, moves to the
        // second plot and confirms. The form's own result is returned, so the caller sees the
        // acceptance exactly as from a real dialog.
        subjects->RunObjChoice = [&](client::leases::T_ArObjFrm& AForm) {
            ++asked;
            shownOn = AForm.CDS_->FieldByName(QStringLiteral("ID")).AsInteger();
            chooseShown = !AForm.ChooseBtn->isHidden();
            EXPECT_TRUE(AForm.FormulaGroupBox->isHidden());
            EXPECT_TRUE(AForm.CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(990542))));
            AForm.ChooseBtnClick();
            return AForm.result();
        };
        subjects->AddSubArBtn->click();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(chooseShown);
        db::TDataSet* sub = subjects->_SubCDS;
        EXPECT_EQ(sub->FieldByName(QStringLiteral("ArObj_ID")).AsInteger(), 990542);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 201);
        // The second plot has no land use, so the use and its coefficient must stay empty. Values
        // left over from the first plot would be stored as if they belonged to this one.
        EXPECT_TRUE(sub->FieldByName(QStringLiteral("SpLNazn_ID")).IsNull()) << "the second plot has no land use";
        EXPECT_TRUE(sub->FieldByName(QStringLiteral("NaznVal")).IsNull());
        // the card's own objects form keeps its current row
        sub->Post();
        // the first row's plot chosen again through "Выбрать из списка": the chooser opens on that row's plot
        sub->First();
        subjects->RunObjChoice = [&](client::leases::T_ArObjFrm& AForm) {
            shownOn = AForm.CDS_->FieldByName(QStringLiteral("ID")).AsInteger();
            AForm.ChooseBtnClick();
            return AForm.result();
        };
        // The card's objects list is put on the other object on purpose. Had the chooser followed
        // that list, it would have opened on 990542 and not on 10.
        ASSERT_TRUE(card.DetailDataSet(QStringLiteral("ArObj"))->Locate(QStringLiteral("ID"), Variant(int32_t(990542))));
        subjects->ChooseArObjBtn->click();
        EXPECT_EQ(shownOn, 10);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("ArObj_ID")).AsInteger(), 10);
        EXPECT_EQ(sub->FieldByName(QStringLiteral("SpLNazn_ID")).AsInteger(), 1);
        EXPECT_DOUBLE_EQ(sub->FieldByName(QStringLiteral("NaznVal")).AsFloat(), 0.3);
        sub->Post();
        // the removed one goes without a question
        subjects->DelSubArBtn->click();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // The sub-lease of object 10, current when the button was pressed, is gone, and the one for
    // the second plot has been saved.
    EXPECT_EQ(Sql("select string_agg(ArObj_ID::text, ',' order by ID) from LSubAr where ArSubj_ID = 990541"), "990542");

    // the registers that never sub-let land hide the group
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        card.show();
        card.PageControl->setCurrentWidget(card.ArSubjTab);
        auto* subjects = dynamic_cast<client::leases::T_LArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
        ASSERT_NE(subjects, nullptr);
        EXPECT_FALSE(subjects->AddSubArBtn->isEnabled()) << "viewing";
        // The register is changed on the open card, and the subjects form must be told by
        // ReInitCanCard to look at it again. Register 133, coming last, also shows that a hidden
        // group appears again.
        for (auto [reestr, shown] : {std::pair {130, false}, std::pair {189, false}, std::pair {133, true}}) {
            card.OrmelProperties().SetReestr(reestr);
            subjects->ReInitCanCard();
            EXPECT_EQ(subjects->SubArGroupBox->isVisibleTo(subjects), shown) << reestr;
        }
    }
    // Takes the rows out in the order sub-leases, subject, object, so a row goes before the one it
    // refers to.
    Sql("delete from LSubAr where ArSubj_ID = 990541; delete from ArSubj where ID = 990541; "
        "delete from ArObj where ID = 990542; select 1");
}

// A land contract copied takes its tenant, not its sub-tenant, with the new contract's number and date.
TEST_F(LArCardTest, ACopyTakesTheTenantAloneWithTheNewContractsNumberAndDate)
{
    // Adds a sub-tenant beside the tenant, so the contract has two parties and the copy has
    // something to leave behind.
    Sql("insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, IsTestator, IsAssignDatAsEndDat) values "
        "(990551, 700000001, 700000001, 307, 2, '2024-01-01', 'N', 'N'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
        TLArCardFrm card;
        // Mode 4 copies the contract into a new one. The subjects are copied as part of the
        // opening, which makes them visible in the card before any save.
        ASSERT_TRUE(OpenLand(card, page, 4)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        card.show();
        card.PageControl->setCurrentWidget(card.ArSubjTab);
        auto* subjects = dynamic_cast<client::leases::T_LArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
        ASSERT_NE(subjects, nullptr);
        ASSERT_EQ(subjects->CDS_->RecordCount(), 1) << "the sub-tenant stays with the copied contract";
        EXPECT_EQ(subjects->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 308);
        // The subject's row repeats the contract's number and date. They are compared with the new
        // card's own fields, since the source's values would be wrong for the copy.
        EXPECT_EQ(subjects->CDS_->FieldByName(QStringLiteral("DogNum")).AsString(),
            card.CDS->FieldByName(QStringLiteral("DogNum")).AsString());
        EXPECT_EQ(subjects->CDS_->FieldByName(QStringLiteral("DogDat")).AsDateTime().Value(),
            card.CDS->FieldByName(QStringLiteral("DogDat")).AsDateTime().Value());
        card.CancelUpdatesCDS();
    }
    Sql("delete from ArSubj where ID = 990551; select 1");
}

// A land contract copied takes the planned sums of the one it copies, on new keys of its own, unless the
// program's constant AddAsPlanAPInLArenda says "N".
TEST_F(LArCardTest, ACopyTakesThePlannedSumsOfTheContractItCopiesUnlessTheProgramSaysNo)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // The same contract is copied twice in one main window with just the constant different, so
    // the constant alone accounts for the sums coming along or not.
    for (const char* take : {"Y", "N"}) {
        Sql("delete from Const where WorkName = 'AddAsPlanAPInLArenda'; insert into Const (ID, WorkName, Val) values "
            "((select coalesce(max(ID), 0) + 1 from Const), 'AddAsPlanAPInLArenda', '"
            + std::string(take) + "'); select 1");
        // Constants are cached after their first reading. Without clearing, the second round would
        // still see "Y" from the first.
        client::services::ClearConstCache();
        ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 4)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        db::TDataSet* sums = card.DetailDataSet(QStringLiteral("ArSum"));
        // With the answer "N" the list may not exist at all, and a missing or closed list counts
        // as 0 rows.
        const int rows = sums && sums->Active() ? sums->RecordCount() : 0;
        if (take == std::string("Y")) {
            ASSERT_EQ(rows, 1) << take;
            EXPECT_NE(sums->FieldByName(QStringLiteral("ID")).AsInteger(), 0);
            // The key in the copied row is not in the table yet. That makes it a new row of the
            // unsaved contract; the source's own key would have been found there.
            EXPECT_EQ(
                Sql("select count(*) from LArSum where ID = " + sums->FieldByName(QStringLiteral("ID")).AsString().toStdString()),
                "0")
                << "a row of its own";
        } else
            EXPECT_EQ(rows, 0) << take;
        card.CancelUpdatesCDS();
    }
    Sql("delete from Const where WorkName = 'AddAsPlanAPInLArenda'; select 1");
    // Cleared again after the constant is removed, so the last value does not reach later tests
    // through the cache.
    client::services::ClearConstCache();
}

// A tax-potential card's next card, asked for on its block card: the current card first goes to the archive with the
// end and the reason the user gives, saved before the next card opens from that end; a cancelled dialog opens nothing
// and changes nothing.
TEST_F(LArCardTest, ANextTaxPotentialCardFirstSendsTheCurrentOneToTheArchive)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    // This register is opened by its menu node, as the helper for the land leases does not lead to
    // it. The node is checked before use because the demo menu might not contain it.
    QTreeWidgetItem* node = page ? page->FindNode(965005) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    MessageLog messages;
    // The cancelled round goes first, since it has to leave the card unchanged for the confirmed
    // one. In the other order the contract would already be in the archive.
    for (const bool ok : {false, true}) {
        ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700007700))));
        bool shown = false, next = false;
        int pred = 0;
        QDate beg;
        // ShowCard blocks until the block card closes, so the test's steps run from a timer inside
        // that window's own event loop.
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* block = dynamic_cast<client::leases::TContractBlockCardForm*>(QApplication::activeModalWidget());
            // Waits until the active window is the block card and its land card has been made.
            // Until then the timer just tries again after 20 ms.
            if (!block || !block->LArCardFrm)
                return;
            // Stopped before the next steps, because the dialog opened below runs an event loop of
            // its own, in which the timer would fire again and repeat them.
            timer->stop();
            timer->deleteLater();
            // Has to exist before the button is pressed, as the press does not return until the
            // dialog closes. The end and the reason are filled in for both rounds, so the
            // cancelled one also proves that entered values are discarded.
            WhenModalOf<client::details::T_NPArhReasonFrm> dialog([&](client::details::T_NPArhReasonFrm& d) {
                db::TDataSet* r = d.DS->DataSet();
                r->Edit();
                r->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime::EncodeDate(2025, 12, 31)));
                r->FieldByName(QStringLiteral("SpArhReason_ID")).SetAsInteger(5);
                (ok ? d.OkBtn : d.CancelBtn)->click();
            });
            ASSERT_TRUE(block->NPAddNextBtn->isEnabled());
            block->NPAddNextBtn->click();
            shown = dialog.Shown;
            TLArCardFrm& card = *block->LArCardFrm;
            // A next card is open when the card is in adding mode and has another key. Both are
            // needed, since the present card would also have a different mode after a mere change
            // to editing.
            next = card.Mode() == 3 && card.CDS->FieldByName(QStringLiteral("ID")).AsInteger() != 700007700;
            pred = card.CDS->FieldByName(QStringLiteral("PredArenda_ID")).AsInteger();
            beg = card.CDS->FieldByName(QStringLiteral("BegDat")).AsDateTime().ToQDate();
            // The new card is dropped unsaved, so just the archiving of the old one reaches the
            // database.
            if (next)
                card.CancelUpdatesCDS();
            // Ends the modal loop and lets ShowCard return. It has to happen in both rounds, or
            // the test would hang.
            block->close();
        });
        timer->start();
        page->ShowCard(1);
        EXPECT_TRUE(shown) << ok;
        EXPECT_EQ(next, ok) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        if (!ok) {
            EXPECT_EQ(Sql("select SpState_ID || ':' || coalesce(EndDat::text, '-') from LArenda where ID = 700007700"), "2:-");
            continue;
        }
        // The old card is in state 3 with the given end and reason although the new one was
        // dropped. This shows that the archiving is saved on its own, before the next card opens.
        EXPECT_EQ(Sql("select SpState_ID || ':' || EndDat::date || ':' || SpArhReason_ID from LArenda where ID = 700007700"),
            "3:2025-12-31:5");
        EXPECT_EQ(pred, 700007700);
        EXPECT_EQ(beg, QDate(2025, 12, 31));
    }
    Sql("update LArenda set SpState_ID = 2, EndDat = null, SpArhReason_ID = null where ID = 700007700; select 1");
}

// A land contract continued by a contract made on the delimitation of ownership reads "РАЗГРАНИЧЕНО" for its
// termination; continued by an ordinary lease it reads "Расторжение".
TEST_F(LArCardTest, AContractContinuedOnDelimitationSaysItWasDelimited)
{
    Sql("update LArenda set SpLArDogType_ID = 168 where ID = 700000004; "
        "insert into cfg.SpType (ID, Name, cfgSpQueryName_ID, cfgSpTableName_ID, CanModify) values (168, "
        "'Договоры аренды ЗУ до разграничения', 8, 5, 'N') on conflict do nothing; "
        "insert into cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) values (990104, 11, 168, 9); select 1");
    QStringList labels;
    // The contract that continues 700000004 is inserted with one kind and then with the other, and
    // everything else in its row is the same. Kind 167 stands for delimitation and 135 for an
    // ordinary lease.
    for (const char* kind : {"167", "135"}) {
        Sql(std::string("insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, PredArenda_ID, SpState_ID, "
                        "SpLArDogType_ID, DogNum, DogDat, BegDat, SpBase_ID, IsDolg, IsClosed, NoPenja, AutoProlong) values "
                        "(990104, 990104, 990104, null, 0, 700000004, 2, ")
            + kind + ", '1/2023', '2023-04-02', '2023-04-02', 1, 'N', 'N', 'N', 'N'); select 1");
        {
            // A new main window for each round, so the register row is read together with the
            // continuing contract inserted just above.
            TMain main(*FDM);
            TMainReestrPage* page = LandList(main, 700000004);
            ASSERT_NE(page, nullptr);
            MessageLog messages;
            TLArCardFrm card;
            ASSERT_TRUE(OpenLand(card, page, 1));
            // The labels are collected and compared once after the cleanup. A card without the
            // label adds an empty string, so the list keeps its length and shows which round went
            // wrong.
            labels << (card.EndDatLabel ? card.EndDatLabel->text() : QString());
        }
        // Removed before the next round, which uses the same key 990104.
        Sql("delete from LArenda where ID = 990104; select 1");
    }
    Sql("delete from cfg.SpMenuReestr where ID = 990104; update LArenda set SpLArDogType_ID = 157 where ID = 700000004; select "
        "1");
    EXPECT_EQ(labels, (QStringList {QStringLiteral("РАЗГРАНИЧЕНО"), QStringLiteral("Расторжение")}));
}

// The land contract's subjects list says which party has a representative today.
TEST_F(LArCardTest, TheSubjectsListSaysWhichPartyHasARepresentative)
{
    // The representative belongs to subject row 11, not to the contract and not to the person. Its
    // period has begun and has no end, so it counts today.
    Sql("insert into Representative (ID, Key_ID, SpRepresentativeType_ID, UrFiz_ID, BegDat) values "
        "(990104, 11, null, 310, '2024-01-01'); select 1");
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    QString caption, value;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 1));
        card.show();
        card.PageControl->setCurrentWidget(card.ArSubjTab);
        auto* subjects = dynamic_cast<client::leases::TArDetailForm*>(card.SubForm(QStringLiteral("ArSubj")));
        ASSERT_NE(subjects, nullptr);
        // The column is looked up by its field, so its place in the grid may change freely. The
        // check for a negative index keeps the caption below from being read from no column.
        const int column = ui::FindColumnIndexByFieldName(*subjects->Grid, QStringLiteral("RepresentativeExists"));
        ASSERT_GE(column, 0);
        caption = subjects->Grid->model()->headerData(column, Qt::Horizontal).toString();
        value = subjects->CDS_->FieldByName(QStringLiteral("RepresentativeExists")).AsString();
    }
    // The row is removed before the comparisons, with caption and value already copied, so a
    // failed check cannot leave it behind for later tests.
    Sql("delete from Representative where ID = 990104; select 1");
    EXPECT_EQ(caption, QStringLiteral("Есть представитель"));
    EXPECT_EQ(value, QStringLiteral("Y"));
}

// A land contract added while a subject's card is open takes that subject as its tenant.
TEST_F(LArCardTest, ANewLandContractOverAnOpenSubjectCardTakesTheSubjectAsItsTenant)
{
    // The subject's card gets a main window of its own, which plays the part of the window the
    // user left open. It must stay alive for the whole test, because its card is what the new
    // contract looks for.
    TMain subjects(*FDM);
    TMainReestrPage* persons = subjects.Reestrs;
    QTreeWidgetItem* node = persons ? persons->FindNode(7) : nullptr;
    ASSERT_NE(node, nullptr);
    persons->InitReestrMenuNode(node);
    ASSERT_TRUE(persons->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(313))));
    client::subjects::TUrFizCardFrm subject;
    // Initialised on person 313 and not shown. Being open in this sense is enough for the land
    // card to find it.
    ASSERT_TRUE(subject.Init(persons->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1));
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 3)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    // The tenant is a row of the subjects page, so the page's form has to be built during the
    // opening, although the test never shows that page.
    auto* tenants = dynamic_cast<client::leases::T_LArSubjFrm*>(card.SubForm(QStringLiteral("ArSubj")));
    ASSERT_NE(tenants, nullptr) << "the subjects page is built for the tenant";
    ASSERT_EQ(tenants->CDS_->RecordCount(), 1);
    EXPECT_EQ(tenants->CDS_->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 313);
    // The contract's own tenant field has to agree with the row on the subjects page, as the two
    // hold the same person.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArID")).AsInteger(), 313);
    card.CancelUpdatesCDS();
}

// A land contract's planned sums show "Учет НДС" by the land constant, not by the lease one.
TEST_F(LArCardTest, TheLandSumsShowTheTaxMarkByTheLandConstant)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // The two constants are always set against each other. A form that read the lease constant by
    // mistake would give the opposite answer in both rounds.
    for (const auto& [lease, land, shown] : {std::tuple {"Y", "N", false}, std::tuple {"N", "Y", true}}) {
        // Written straight into the index of constants in memory, so the database stays as it is.
        // The entries are removed at the end of the test.
        Svc().ConstIndex.insert(QStringLiteral("SHOWARSUMWITHNDS"), QString::fromLatin1(lease));
        Svc().ConstIndex.insert(QStringLiteral("SHOWLARSUMWITHNDS"), QString::fromLatin1(land));
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        card.ShowPage(QStringLiteral("MainArSumTab"));
        auto* sums = dynamic_cast<client::leases::T_LArSumFrm*>(card.SubForm(QStringLiteral("ArSum")));
        ASSERT_NE(sums, nullptr);
        // Visibility is asked relative to the form, which leaves out whether the pages around it
        // happen to be shown.
        EXPECT_EQ(sums->WithNDSDBEdit->isVisibleTo(sums), shown) << land;
        const int column = ui::FindColumnIndexByFieldName(*sums->Grid, QStringLiteral("WithNDS"));
        ASSERT_GE(column, 0);
        // The editor and the grid column show the same mark and have to follow the constant
        // together.
        EXPECT_EQ(sums->Grid->header()->isSectionHidden(column), !shown) << land;
        card.CancelUpdatesCDS();
    }
    Svc().ConstIndex.remove(QStringLiteral("SHOWARSUMWITHNDS"));
    Svc().ConstIndex.remove(QStringLiteral("SHOWLARSUMWITHNDS"));
}

// A land tax-potential card sorts its documents under "Правоустанавливающие", "Правоудостоверяющие", "На ОКС",
// "Прочие" and "ВСЕ" by the directions its kind names; a land contract of another kind shows them all in one
// list, without the tabs.
TEST_F(LArCardTest, ATaxPotentialCardsDocumentsAreSortedByWhatTheyFound)
{
    Sql("update SpLArDogType set DocsOsnNaprIDList = '1', DocsRegNaprIDList = '5' where ID = 155; "
        "insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel) values "
        "(977001, 700007700, 'П-1', '2025-01-10', 1, 1, 1, 1, 'Постановление', 'N'), "
        "(977002, 700007700, 'В-1', '2025-01-12', 5, 2, 1, 1, 'Выписка', 'N'), "
        "(977003, 700007700, 'Д-1', '2025-01-13', 4, 2, 1, 1, 'Прочий', 'N'); select 1");
    // The documents above were chosen so that each belongs under a different heading: direction 1
    // is named in the first list, direction 5 in the second, and direction 4 in neither.
    TMain main(*FDM);
    MessageLog messages;
    // Shows the card, switches to its documents and returns their form. Events are processed in
    // between so that the form is made and filled before it is used.
    auto docsOf = [](TLArCardFrm& ACard) -> client::details::T_DocFrm* {
        ACard.show();
        ACard.PageControl->setCurrentWidget(ACard.DocTab);
        QApplication::processEvents();
        return dynamic_cast<client::details::T_DocFrm*>(ACard.SubForm(QStringLiteral("Docs")));
    };
    // Lists the numbers of the documents that pass the present tab, sorted so that the order of
    // the rows does not matter. It walks the form's own data set, so it sees the filter the tab
    // has set.
    auto shown = [](client::details::T_DocFrm& AForm) {
        QStringList r;
        for (AForm.CDS_->First(); !AForm.CDS_->Eof(); AForm.CDS_->Next())
            r << AForm.CDS_->FieldByName(QStringLiteral("NDoc")).AsString();
        r.sort();
        return r.join(QLatin1Char(','));
    };
    {
        TMainReestrPage* page = main.Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(965005) : nullptr;
        ASSERT_NE(node, nullptr);
        page->InitReestrMenuNode(node);
        ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700007700))));
        TLArCardFrm card;
        // Register 155 and its menu node are passed explicitly, since OpenLand is tied to the land
        // leases.
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, 155, 965005, 1, true, true, 0, 0, 0, false, false, false, false, false));
        client::details::T_DocFrm* docs = docsOf(card);
        ASSERT_NE(docs, nullptr);
        ASSERT_TRUE(docs->DocTabControl->isVisible());
        QStringList tabs;
        for (int i = 0; i < docs->DocTabControl->count(); ++i)
            tabs << docs->DocTabControl->tabText(i);
        EXPECT_EQ(tabs,
            (QStringList {QStringLiteral("Правоустанавливающие"), QStringLiteral("Правоудостоверяющие"), QStringLiteral("На ОКС"),
                QStringLiteral("Прочие"), QStringLiteral("ВСЕ")}));
        // The card starts on the last tab, which shows all three documents. Starting on another
        // would hide some of them from a user who has not touched the tabs.
        EXPECT_EQ(docs->DocTabControl->currentIndex(), 4);
        EXPECT_EQ(shown(*docs), QStringLiteral("В-1,Д-1,П-1"));
        // Choosing a tab filters the same list at once: the first leaves the document of direction
        // 1 and the second that of direction 5.
        docs->DocTabControl->setCurrentIndex(0);
        EXPECT_EQ(shown(*docs), QStringLiteral("П-1"));
        docs->DocTabControl->setCurrentIndex(1);
        EXPECT_EQ(shown(*docs), QStringLiteral("В-1"));
    }
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    client::details::T_DocFrm* docs = docsOf(card);
    ASSERT_NE(docs, nullptr);
    EXPECT_FALSE(docs->DocTabControl->isVisible());
    // Without the tabs the control must still stand on the last one. Any other index would go on
    // filtering the list with no visible control to undo it.
    EXPECT_EQ(docs->DocTabControl->currentIndex(), 4);
}

// "Принадлежность к базе данных" opens the database dialog for the card's record: from the contract's
// operations menu and from the one menu of the tax-potential and pledge pages.
TEST_F(LArCardTest, TheDatabaseItemOfEitherOperationsMenuOpensTheRecordsDatabaseDialog)
{
    TMain main(*FDM);
    MessageLog messages;
    // Presses a menu item and returns the title of the window it opened. Each way of failing has a
    // text of its own, "no item" or "disabled", so a failed comparison says at once what was
    // wrong.
    const auto opens = [](QMenu* AMenu, const char* AItem) {
        auto* item = AMenu ? AMenu->findChild<QAction*>(QString::fromLatin1(AItem)) : nullptr;
        if (!item)
            return QStringLiteral("no item");
        // The menus update their items when they are about to open. Sending the signal by hand
        // does the same without a popup, so the enabled state read next is up to date.
        emit AMenu->aboutToShow();
        if (!item->isEnabled())
            return QStringLiteral("disabled");
        QString title;
        // The dialog is modal and blocks the trigger below, so a timer running inside its loop has
        // to read the title and close it. The timer is started before the item is triggered for
        // the same reason.
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [&title, timer] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                title = w->windowTitle();
                w->close();
            }
        });
        timer->start();
        item->trigger();
        return title;
    };
    {
        TMainReestrPage* page = main.Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(965005) : nullptr;
        ASSERT_NE(node, nullptr);
        page->InitReestrMenuNode(node);
        ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700007700))));
        TLArCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, page->CDS, 155, 965005, 1, true, true, 0, 0, 0, false, false, false, false, false));
        card.show();
        auto* button = card.findChild<QPushButton*>(QStringLiteral("npOperationsBtn"));
        ASSERT_NE(button, nullptr);
        // The button must carry the shared menu itself and not a copy of it, so the item found
        // through the button is the one the card keeps up to date.
        EXPECT_EQ(button->menu(), card.NPandZOperationPopupMenu);
        EXPECT_EQ(opens(button->menu(), "npNDB"), QStringLiteral("Изменение принадлежности объекта к базе данных"));
    }
    TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    // The contract card has the same operation in another menu under another item name. The equal
    // title shows that both items lead to one dialog.
    EXPECT_EQ(opens(card.OperationPopupMenu, "N2"), QStringLiteral("Изменение принадлежности объекта к базе данных"));
}
