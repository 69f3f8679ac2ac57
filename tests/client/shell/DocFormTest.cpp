// The documents of a record over a real ormhost on the demo database: the filter by tab and owner, the
// premises card's documents page, a document added and saved with the card, the chooser a coefficient's
// document button opens, the marks of a choice of several, and the copy of a copied object's documents.
#include "client/details/documents/DocForm.h"
#include "DocumentExchangePeer.h"
#include "MainWindowFixture.h"
#include "client/details/costs/KoefForm.h"
#include "client/details/documents/ChooseDocsTemplateForm.h"
#include "client/forms/CardForm.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/objects/AppartCardForm.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::T_DocFrm;
using client::details::TDocsFilterArgs;
using client::objects::TAppartCardFrm;
using ormel::test::Counterpart;

// The three functions turn the same TDocsFilterArgs into the direction condition, the whole row
// filter and the direction a new document starts with. They are called directly on filled structs,
// so this table needs no card and no database. The expected texts are compared character by
// character, so a change in brackets, spacing or letter case in the built filter fails here even
// when its meaning stays the same.
TEST(DocsFilter, TheTabsDirectionsAndTheOwnersKey)
{
    struct Case {
        const char* Name;
        TDocsFilterArgs Args;
        const char* Direction;
        // A nullptr here means the whole filter is not compared for that case, while an empty
        // string is a real expectation: the filter must come out empty.
        const char* Filter;
        int Default;
    };
    // Fields not set here keep the defaults of TDocsFilterArgs. The owner defaults to 125, so a
    // case has to pass an empty Variant to stand for a record that has no key yet.
    auto args = [](int AKind, int ATab, Variant AOwner = Variant(int32_t(125))) {
        TDocsFilterArgs a;
        a.QueryKind = AKind;
        a.Tab = ATab;
        a.OwnerID = AOwner;
        return a;
    };
    // With the box both visible and ticked, the main object's key joins the owner's: 125 and
    // MainID 120 give "(Key_ID=125) or (Key_ID=120)". The linked rows are then taken without tying
    // them to an owner, unlike the case with the box off, where Linked = 1 goes together with
    // Key_ID = 125.
    TDocsFilterArgs all = args(2, 4);
    all.AllVisible = all.AllChecked = true;
    all.MainID = Variant(int32_t(120));
    // There is no owner key to filter by, and the ticked box also drops the tab's condition. The
    // direction text for tab 1 is still SpDocNapr_ID=5 and a new row still defaults to 5, but the
    // whole filter is empty.
    TDocsFilterArgs newContract = args(5, 1, Variant());
    newContract.AllVisible = newContract.AllChecked = true;
    TDocsFilterArgs tax = args(9, 0);
    // The blank before the comma is deliberate: the list must be parsed and rebuilt, so "12 ,14"
    // becomes "in (12, 14)". The first entry, 12, is also the default direction. RegList is filled
    // too, and its 15 must not get into the result for tab 0.
    tax.OsnList = QStringLiteral("12 ,14");
    tax.RegList = QStringLiteral("15");
    TDocsFilterArgs forKey = args(2, 4);
    // ForKeyID replaces the owner just in the first half of the condition: rows of 77 are taken as
    // own documents, while the linked half goes on using OwnerID 125.
    forKey.ForKeyID = 77;
    const Case cases[] = {
        {"inclusion and exclusion", args(2, 0), "(SpDocNapr_ID=1 Or SpDocNapr_ID=2)",
            "((((Key_ID=125)) or ((Linked = 1) and (Key_ID = 125)))) and (SpDocNapr_ID=1 Or SpDocNapr_ID=2)", 1},
        {"legal registration", args(2, 1), "SpDocNapr_ID=5",
            "((((Key_ID=125)) or ((Linked = 1) and (Key_ID = 125)))) and SpDocNapr_ID=5", 5},
        {"use", args(3, 2), "(SpDocNapr_ID=4 or SpDocNapr_ID=6)", nullptr, 4},
        {"the others", args(2, 3),
            "(SpDocNapr_ID<>1 And SpDocNapr_ID<>2 And SpDocNapr_ID<>5 And SpDocNapr_ID<>4 And SpDocNapr_ID<>6)", nullptr, 0},
        {"all: the owner's own and linked", args(2, 4), "", "(((Key_ID=125)) or ((Linked = 1) and (Key_ID = 125)))", 0},
        {"all documents of the record and its main one", all, "", "((Key_ID=125) or (Key_ID=120) or (Linked = 1))", 0},
        {"a new contract with the box: every row on every tab", newContract, "SpDocNapr_ID=5", "", 5},
        {"one owner's documents", forKey, "", "(((Key_ID=77)) or ((Linked = 1) and (Key_ID = 125)))", 0},
        {"tax potential: the contract type's basis list", tax, "(SpDocNapr_ID in (12, 14))", nullptr, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client::details::DocsDirectionFilter(c.Args), QString::fromUtf8(c.Direction)) << c.Name;
        if (c.Filter) {
            EXPECT_EQ(client::details::DocsFilter(c.Args), QString::fromUtf8(c.Filter)) << c.Name;
        }
        // A tab that covers several directions gives a new document one of them: tab 0 takes 1 and
        // 2 and defaults to 1, tab 2 takes 4 and 6 and defaults to 4. The tabs for the others and
        // for all give 0, no preset direction.
        EXPECT_EQ(client::details::DocsDefaultDirection(c.Args), c.Default) << c.Name;
    }
}

// Opens a real premises card of register 2 and hands out the documents form embedded in it. The
// tests then drive the form's methods directly and read the result from the form's dataset or,
// after the card's Save, from the database. One card is alive at a time.
class DocFormTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check the
        // code below would go on to use FDM after a failed start.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The order matters: the card was given a raw pointer to the list, so it goes before the
        // list, and the main window built on *FDM goes before the base tears down its part. Left
        // to the members' own destructors, all this would happen after the base TearDown.
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The premises card on the object in the mode, the page shown.
    void OpenCard(int AID, int AMode, QWidget* TAppartCardFrm::*APage)
    {
        // The previous card has to go before FList is replaced, because it still points to the old
        // list. This also destroys its documents form, so a T_DocFrm pointer or dataset pointer
        // kept from an earlier call must not be used after this one.
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        // The register list is narrowed to the one object, for example "M.ID = 125", so the card
        // opens on that row without any search for it.
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        // The ASSERTs in this helper return from the helper and not from the test. When this one
        // fails FCard stays empty, which is why OpenDocs looks at FCard before using it and the
        // tests check the pointer they get.
        ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        FCard = std::make_unique<TAppartCardFrm>();
        ASSERT_TRUE(FCard->Init(FList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        // APage is a pointer to a member of the card, so the caller names the tab and it is
        // resolved on the card just made. The events queued by showing the card and switching its
        // page are then handled before the test looks at the controls.
        FCard->PageControl->setCurrentWidget((*FCard).*APage);
        QApplication::processEvents();
    }
    // Opens the card on its documents page and finds the embedded form among the card's children.
    // Mode 1 is viewing and 2 is editing. The returned form belongs to the card and lives until
    // the next opening or the reset of FCard.
    T_DocFrm* OpenDocs(int AID, int AMode)
    {
        OpenCard(AID, AMode, &TAppartCardFrm::DocsTab);
        return FCard ? ui::ChildOf<T_DocFrm>(*FCard) : nullptr;
    }
    std::unique_ptr<client::TMain> FMain;
    // The one-row register list that FCard was opened on; it has to outlive the card.
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

// The card is opened three times, and the settings file is the one thing that carries the box's
// state from one opening to the next. The file is moved to a temporary folder first, so the test
// starts without a saved state and leaves the workstation's own file untouched.
TEST_F(DocFormTest, ThePartOfAnObjectOffersItsMainObjectsDocumentsAndTheBoxIsKeptPerRegister)
{
    MessageLog messages;
    QTemporaryDir dir;
    const QString saved = client::GlobalInfo().Files.OrmelIni;
    client::GlobalInfo().Files.OrmelIni = dir.filePath(QStringLiteral("Ormel.ini"));
    // The path is global, so it is put back in a destructor, which also runs when an ASSERT leaves
    // the test early. Being declared after the temporary folder, it is destroyed first, so the
    // path is back before the folder goes.
    struct TRestore {
        QString Ini;
        ~TRestore() { client::GlobalInfo().Files.OrmelIni = Ini; }
    } restore {saved};

    // an object without a parent has no main object to show
    T_DocFrm* own = OpenDocs(125, 1);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->AllCB->isHidden());

    // the part of premises 121: the box is offered, off until the user ticks it
    T_DocFrm* part = OpenDocs(129, 1);
    ASSERT_NE(part, nullptr);
    ASSERT_FALSE(part->AllCB->isHidden());
    EXPECT_EQ(part->AllCB->text(), QStringLiteral("Отображать документы основного объекта (серым)"));
    EXPECT_FALSE(part->AllCB->isChecked());
    part->AllCB->click();
    {
        // The card is still open here, so the click itself must have written the value. The key
        // ends with register number 2, not with the object's number.
        const QSettings ini(client::GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("Docs/AllCBChecked_2")).toInt(), 1);
    }
    T_DocFrm* again = OpenDocs(129, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->AllCB->isChecked()) << "the register's box as the user left it";
    again->AllCB->click();
    const QSettings ini(client::GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Docs/AllCBChecked_2")).toInt(), 0);
    EXPECT_FALSE(ini.contains(QStringLiteral("Docs/AllCBChecked_125"))) << "kept by register, not by record";
    // the card's close finds the box as the file holds it and leaves the file alone
    const QString path = client::GlobalInfo().Files.OrmelIni;
    const QDateTime written = QFileInfo(path).lastModified();
    QThread::msleep(20); // a rewrite would show in the file's time
    // Closing the card may compare the box with the file but must not write when the two agree.
    // The file's time is compared because an unneeded rewrite of the same value 0 could not be
    // seen in the contents.
    FCard.reset();
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Docs/AllCBChecked_2")).toInt(), 0);
}

// Object 125 has two documents, and the tabs split them: tab 4 shows both, tab 0 keeps 125-р and
// tab 2 keeps 125-б. Switching a tab refilters the same dataset, so RecordCount drops from 2 to 1
// without opening the card again.
TEST_F(DocFormTest, TheCardsPageShowsTheObjectsDocumentsByTab)
{
    MessageLog messages;
    T_DocFrm* form = OpenDocs(125, 1);
    ASSERT_NE(form, nullptr) << "the page embeds the documents form";
    ASSERT_NE(form->CDS_, nullptr);
    EXPECT_TRUE(form->DocTabControl->isVisible()) << "a card's form groups its documents by direction";
    EXPECT_EQ(form->DocTabControl->currentIndex(), 4);
    EXPECT_EQ(form->CDS_->RecordCount(), 2);
    form->DocTabControl->setCurrentIndex(0);
    ASSERT_EQ(form->CDS_->RecordCount(), 1);
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("125-р"));
    form->DocTabControl->setCurrentIndex(2);
    ASSERT_EQ(form->CDS_->RecordCount(), 1);
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("125-б"));
    EXPECT_FALSE(form->AddBtn->isEnabled()) << "a viewing card adds nothing";
    try {
        form->Init(*FCard, QStringLiteral("docs"));
        ADD_FAILURE() << "another case of the alias is another alias";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Недопустимый псевдоним формы"));
    }
}

// Follows a new row from the tab to the table. The active tab gives the direction, 5 for the legal
// one, and the card's record gives Key_ID 125. The row stays in the form's dataset until the card
// is saved.
TEST_F(DocFormTest, ADocumentAddedOnTheLegalTabIsARegistrationSavedWithTheCard)
{
    MessageLog messages;
    T_DocFrm* form = OpenDocs(125, 2);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Mode(), 2);
    form->DocTabControl->setCurrentIndex(1);
    EXPECT_EQ(form->CDS_->RecordCount(), 0);
    form->AddBtnClick();
    db::TDataSet* docs = form->CDS_;
    EXPECT_EQ(docs->FieldByName(QStringLiteral("SpDocNapr_ID")).AsInteger(), 5);
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 125);
    docs->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("61-61/001"));
    docs->FieldByName(QStringLiteral("DDoc")).SetAsDateTime(TDateTime::EncodeDate(2024, 6, 3));
    docs->Post();
    // The key is read before the save and used afterwards to find the row in the table, so the
    // number a new row gets in the dataset must be the one it is stored under.
    const int id = docs->FieldByName(QStringLiteral("ID")).AsInteger();
    // the basis of the card's own operation cannot be deleted; another document can
    EXPECT_EQ(Sql("select count(*) from Docs where Key_ID = 125"), "2");
    // Up to here the table still held its two starting rows, although the new one was posted. The
    // card's Save is what sends the documents' changes to the database.
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(
        Sql(QStringLiteral("select SpDocNapr_ID || '|' || NDoc || '|' || to_char(DDoc, 'DD.MM.YYYY') from Docs where ID = %1")
                .arg(id)
                .toStdString()),
        "5|61-61/001|03.06.2024");

    // A new card reads the documents back from the database. It finds three on the tab for all,
    // where it opens, and the new one alone on the legal tab, which was empty before.
    T_DocFrm* again = OpenDocs(125, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CDS_->RecordCount(), 3);
    again->DocTabControl->setCurrentIndex(1);
    EXPECT_EQ(again->CDS_->RecordCount(), 1);
}

// The button's click opens a modal window and does not return until that window closes. The test
// therefore plants its answer in a timer first, then checks that the chosen document's key, number
// and date have been copied into the coefficient's row and that the key is stored with the card.
TEST_F(DocFormTest, TheCoefficientsDocumentButtonChoosesADocumentOfTheObject)
{
    MessageLog messages;
    OpenCard(125, 2, &TAppartCardFrm::KoefTab);
    auto* koef = ui::ChildOf<client::details::T_KFrm>(*FCard);
    ASSERT_NE(koef, nullptr);
    ASSERT_EQ(koef->CDS_->RecordCount(), 1);
    messages.CloseDocumentChoosers = false;
    bool shown = false;
    QString caption;
    // the chooser comes up modal: the second document is chosen in it
    QTimer::singleShot(50, [&] {
        // This runs inside the modal window's own event loop. If another window, or none, is
        // active it does nothing, and the unset flag shown is what reports that after the click
        // returns.
        auto* chooser = dynamic_cast<T_DocFrm*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        shown = true;
        caption = chooser->windowTitle();
        EXPECT_FALSE(chooser->DocTabControl->isVisible()) << "no tabs outside a card";
        // The cursor decides what is chosen here: the button takes the row Locate stopped on,
        // document 32, which is the key expected in Docs_ID below.
        EXPECT_TRUE(chooser->CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-б"))));
        chooser->ChooseBtn->click();
    });
    koef->DocEdit->ChoiceClick();
    ASSERT_TRUE(shown) << "the document button opens the documents window";
    EXPECT_EQ(caption, QStringLiteral("Внесите/выберите документ на выполнение операции"));
    EXPECT_EQ(koef->CDS_->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 32);
    EXPECT_EQ(koef->CDS_->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("125-б"));
    EXPECT_EQ(koef->CDS_->FieldByName(QStringLiteral("DDoc")).AsDateTime().Value(), TDateTime::EncodeDate(2010, 3, 10).Value());
    koef->CDS_->Post();
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Docs_ID from Koef where Key_ID = 125"), "32");
}

// The chooser is set up over the card's own documents but is not shown modally, so its methods can
// be called one after another and their return values checked. It covers a confirmation with no
// main document, moving the main mark, and removing the choice from the main row.
TEST_F(DocFormTest, ASeveralDocumentsChoiceNeedsOneMainDocument)
{
    MessageLog messages;
    T_DocFrm* page = OpenDocs(125, 2);
    ASSERT_NE(page, nullptr);
    // An empty list of links with the fields the chooser is given to work with. No document is
    // marked in it beforehand, so the marks seen below come from the calls in this test.
    db::TMemDataSet links;
    links.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    links.AddField(QStringLiteral("Docs_ID"), TFieldType::ftInteger);
    links.AddField(QStringLiteral("IsOsn"), TFieldType::ftString, 1);
    links.Open();
    T_DocFrm chooser;
    ASSERT_TRUE(chooser.Init(
        2, 0, 2, 4, 0, true, false, -1, QStringLiteral("Docs_ID"), 0, true, false, FCard->CDS, page->CDS_, &links, FCard->CDS));
    chooser.SelfUseMultiDocs = true; // the department's constant UseMultiDocs
    db::TDataSet* docs = chooser.CDS_;
    ASSERT_EQ(docs->RecordCount(), 2);
    // SetChosen works on the current row, so the cursor has to visit both rows to mark them.
    for (docs->First(); !docs->Eof(); docs->Next())
        chooser.SetChosen(true);
    // The choice is a shared global record. It is cleared first, so that Choose being false after
    // the refused click is the result of that click and not something left by an earlier chooser.
    client::services::SprChoice() = client::services::tSprCommonRecord();
    messages.Texts.clear();
    EXPECT_FALSE(chooser.ChooseBtnClick());
    EXPECT_EQ(messages.Texts.value(0), QStringLiteral("Не выбран основной документ!"));
    EXPECT_FALSE(client::services::SprChoice().Choose);
    // a main one: the other rows lose their main mark, clearing the choice of the main row clears it
    docs->First();
    chooser.SetMain(true);
    docs->Last();
    chooser.SetMain(true);
    docs->First();
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Multi_IsOsn")).AsString(), QStringLiteral("N"));
    docs->Last();
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Multi_IsOsn")).AsString(), QStringLiteral("Y"));
    const int main = docs->FieldByName(QStringLiteral("ID")).AsInteger();
    // The cursor is moved off the main row on purpose. A choice taken from the current row would
    // now return the other document's key.
    docs->First();
    EXPECT_TRUE(chooser.ChooseBtnClick());
    EXPECT_TRUE(client::services::SprChoice().Choose);
    EXPECT_EQ(client::services::SprChoice().ID, main) << "the main row is the choice wherever the cursor is";
    docs->Last();
    // A row that is not chosen cannot stay the main one, so taking back the choice must reset
    // Multi_IsOsn to N as well.
    chooser.SetChosen(false);
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Multi_IsOsn")).AsString(), QStringLiteral("N"));
}

// The register's templates: the deleted one and another register's are not offered; a document made from a
// template keeps its requisites and its template, and a template whose documents may not be edited is used
// once per list.
TEST_F(DocFormTest, ATemplatesDocumentIsAddedOnceWhenItsRequisitesAreLocked)
{
    using client::details::T_ChooseDocsTemplateFrm;
    MessageLog messages;
    T_DocFrm* form = OpenDocs(125, 2);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->AddFromTemplateBtn->isEnabled());
    // The number of documents before the template is used. Everything below is measured against
    // it: one more after the first choice, and still one more after the cancelled second one.
    const int before = form->CDS_->RecordCount();
    QStringList offered;
    bool lockedRefused = false, nothingWarned = false;
    // in the chooser the next click opens: first confirm nothing, then mark the council's resolution
    QTimer::singleShot(100, [&] {
        auto* chooser = dynamic_cast<T_ChooseDocsTemplateFrm*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        db::TDataSet& t = chooser->TemplateCDS();
        for (t.First(); !t.Eof(); t.Next())
            offered << t.FieldByName(QStringLiteral("ID")).AsString();
        messages.Texts.clear();
        // Confirming with nothing marked must warn and keep the window open. The same call after
        // MarkCurrent closes it, and AddFromTemplateBtnClick can then go on and make the document.
        chooser->SelBtnClick();
        nothingWarned = messages.Texts.contains(QStringLiteral("Ни один из шаблонов не выбран!")) && chooser->isVisible();
        ASSERT_TRUE(t.Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        EXPECT_TRUE(chooser->MarkCurrent(true));
        chooser->SelBtnClick();
    });
    form->AddFromTemplateBtnClick();
    EXPECT_EQ(offered, QStringList {QStringLiteral("1")}) << "register 15's and the deleted templates stay out";
    EXPECT_TRUE(nothingWarned);
    ASSERT_EQ(form->CDS_->RecordCount(), before + 1);
    db::TDataSet* docs = form->CDS_;
    // The new row is found by the template's number it carries. That number ties the document to
    // its template, both for locking the requisites and for the check when the same template is
    // picked again.
    ASSERT_TRUE(docs->Locate(QStringLiteral("SpDocsTemplate_ID"), Variant(int32_t(1))));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("125-п"));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 125);
    EXPECT_TRUE(form->NDocDBEdit->ReadOnly()) << "the template locks its requisites";

    // the same template again: used and locked, the mark is refused
    QTimer::singleShot(100, [&] {
        auto* chooser = dynamic_cast<T_ChooseDocsTemplateFrm*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        db::TDataSet& t = chooser->TemplateCDS();
        ASSERT_TRUE(t.Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        // The card has not been saved yet, so the chooser can know of the first document only from
        // the list in the form, not from the table.
        EXPECT_EQ(t.FieldByName(QStringLiteral("IsExists")).AsInteger(), 1);
        messages.Texts.clear();
        lockedRefused = !chooser->MarkCurrent(true) && !messages.Texts.isEmpty()
            && messages.Texts.first().startsWith(QStringLiteral("Среди списка документов уже имеется документ"));
        chooser->reject();
    });
    form->AddFromTemplateBtnClick();
    EXPECT_TRUE(lockedRefused);
    EXPECT_EQ(form->CDS_->RecordCount(), before + 1) << "a cancelled choice adds nothing";

    // a book's text goes behind the name or the note of an editable document
    ASSERT_TRUE(docs->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-б"))));
    // The buttons are worked out for the current row. After moving from the locked template
    // document to 125-б they have to be refreshed before their state says anything about this row.
    form->CanEdit(false);
    ASSERT_TRUE(form->PrimBtn->isEnabled());
    // The name is kept before the pick, because the book's text is added directly behind it with
    // no separator. The note has nothing in front, so its expected value is the added text alone.
    const QString name = docs->FieldByName(QStringLiteral("Name")).AsString();
    const struct {
        QPushButton* Button;
        int ID;
        const char* Field;
        QString Added;
    } picks[] = {{form->PrimBtn, 6701, "Prim", QStringLiteral("Копия заверена нотариально.")},
        {form->NameBtn, 6702, "Name", name + QStringLiteral("Выписка из Единого государственного реестра недвижимости")}};
    for (const auto& p : picks) {
        // The lambda takes p by reference, which works because it runs inside the modal loop of
        // the click below, while p is still alive. When the wanted row is not in the book the
        // window is closed, so the click returns and the comparison fails instead of the test
        // waiting forever.
        QTimer::singleShot(100, [&] {
            if (auto* w = dynamic_cast<client::refbooks::TSprFrm*>(QApplication::activeModalWidget())) {
                if (w->CDS && w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(p.ID))))
                    w->SelectRecord();
                else
                    w->close();
            }
        });
        p.Button->click();
        EXPECT_EQ(docs->FieldByName(QString::fromLatin1(p.Field)).AsString(), p.Added) << p.Field;
    }
    // The picks left the row in editing, and the edit is posted before the card saves its
    // datasets.
    docs->Post();

    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select NDoc || '|' || SpDocNapr_ID || '|' || Name from Docs where Key_ID = 125 and SpDocsTemplate_ID = 1"),
        "125-п|1|Постановление о порядке ведения реестра муниципального имущества");
    EXPECT_EQ(Sql("select '[' || Prim || ']' from Docs where ID = 32"), "[Копия заверена нотариально.]");
}

// Runs the form without a card: InitDocs gets the new record, an empty list of documents and the
// key of the source object. It fills the list with copies of the source's documents, re-keyed to
// the new record.
TEST_F(DocFormTest, ACopiedObjectGetsTheDocumentsOfItsSourceWithoutTheirFiles)
{
    MessageLog messages;
    // the copy's record: a new object of the register
    db::TMemDataSet owner;
    owner.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    owner.Open();
    owner.Append();
    owner.FieldByName(QStringLiteral("ID")).SetAsInteger(990001);
    owner.Post();
    auto docs = std::make_unique<client::TOrmelClientDataSet>();
    ASSERT_TRUE(client::services::CloneClientDataSet(
        2, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("DocCDS_")), docs.get(), true, false));
    // CDS holds the record that will own the copies, 990001, and OldDocID is the object they come
    // from, 110. EditMode 4 asks for copying, and the form turns it into mode 3, so that
    // afterwards it behaves as for any new record.
    client::details::TDocsInit init;
    init.CDS = &owner;
    init.Docs = docs.get();
    init.Reestr = 2;
    init.OldDocID = 110;
    init.EditMode = 4;
    // The form works on owner and docs through raw pointers. Both are declared before it and so
    // are destroyed after it.
    T_DocFrm form;
    form.InitDocs(init);
    EXPECT_EQ(form.Mode(), 3) << "a copy becomes a new record";
    ASSERT_EQ(docs->RecordCount(), 2) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // A copied row gets a key of its own and keeps the source document's key in Old_ID. Document 1
    // of object 110 thus becomes a row with another ID, Old_ID 1 and Key_ID 990001, with its
    // number 110-р unchanged.
    ASSERT_TRUE(docs->Locate(QStringLiteral("Old_ID"), Variant(int32_t(1))));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 990001);
    EXPECT_NE(docs->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    EXPECT_EQ(docs->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("110-р"));
    EXPECT_TRUE(docs->FieldByName(QStringLiteral("Files_ID")).IsNull()) << "the file stays with its document";
}

// The card asks for the basis document while it is changing from viewing to editing. The chooser
// has to take the mode the card is going into, 2; with the old mode 1 its add button would be off,
// as on a viewing card.
TEST_F(DocFormTest, AViewingCardSwitchedToEditingAsksForTheBasisInAnEditableChooser)
{
    MessageLog messages;
    messages.CloseDocumentChoosers = false;
    OpenCard(125, 1, &TAppartCardFrm::DocsTab);
    ASSERT_EQ(FCard->Mode(), 1);
    int chooserMode = 0;
    bool canAdd = false;
    // A repeating timer is used instead of a single shot, so it does not matter how long the
    // switch to editing takes: every 20 ms it looks for the chooser, and it stops itself once it
    // has found one.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* chooser = dynamic_cast<T_DocFrm*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        poll.stop();
        chooserMode = chooser->Mode();
        canAdd = chooser->AddBtn->isEnabled();
        chooser->reject();
    });
    poll.start();
    FCard->EditBtnClick();
    EXPECT_EQ(chooserMode, 2) << "the chooser opens for the editing the card goes into";
    EXPECT_TRUE(canAdd) << "a new basis document can be added there";
    EXPECT_EQ(FCard->Mode(), 2) << "skipping the question leaves the card editing";
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Необходимо указать (выбрать) документ на изменение!")));
}

namespace {

// The document system the documents window is made with, back to none afterwards.
struct TDocsLinkWith {
    explicit TDocsLinkWith(int ACode) { client::services::CheckSettings().DocsLinkWith = ACode; }
    ~TDocsLinkWith() { client::services::CheckSettings().DocsLinkWith = 100; }
};

// Tells whether some logged message begins with the text. It is used where the position in the log
// or the end of the message is not what is being tested.
bool Said(const MessageLog& ALog, const QString& AStart)
{
    return std::any_of(ALog.Texts.begin(), ALog.Texts.end(), [&](const QString& t) { return t.startsWith(AStart); });
}

} // namespace

// Walks one document through the whole life of a link: no answer from the program, a link made,
// the link saved with the card, read back by a new card, removed, and the removal saved. The other
// end of the exchange is played by a Counterpart that gives a prepared reply.
TEST_F(DocFormTest, TheExchangeProgramLinksADocumentTheCardSavesTheLinkAndItIsRemovedAgain)
{
    using namespace client::details;
    MessageLog messages;
    TDocsLinkWith exchange(1);
    // The process number makes the exchange's name unique, so two test runs on one machine do not
    // answer each other.
    const QString name = QStringLiteral("ormel-test-docs-exchange-%1").arg(QCoreApplication::applicationPid());
    T_DocFrm* form = OpenDocs(125, 2);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->PanelEDO->isHidden());
    EXPECT_EQ(form->LMDGroupBox1->title(), QStringLiteral("Связь с КВАДЕ"));
    EXPECT_TRUE(form->AddEDOBtn->isHidden()) << "adding from the system is a constant's choice";
    db::TDataSet* docs = form->CDS_;
    ASSERT_TRUE(docs->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-р"))));
    form->CanEdit(false);
    EXPECT_TRUE(form->LinkQADEDocBtn->isEnabled());
    EXPECT_FALSE(form->ClearQADEBtn->isEnabled()) << "nothing to remove yet";

    // the program is not running: the clerk is told to start it and the row stays as it was
    form->DocumentLink = std::make_unique<TLocalDocumentExchange>(name, 300);
    form->LinkQADEDocBtnClick();
    EXPECT_TRUE(Said(messages, QStringLiteral("Система документооборота не запущена!\r\nЗапустите систему и попробуйте снова")))
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(docs->FieldByName(QStringLiteral("QADE_ID")).IsNull());

    // The reply's number, date and contents all differ from the row's. This shows that linking
    // takes over just the identifier: the row must still be 125-р with its old name afterwards.
    TkprDocInfo reply;
    reply.ID = QStringLiteral("{9b0c3f7e-52d0-4c1a-8e11-000000952001}");
    reply.Choose = true;
    reply.DocNum = QStringLiteral("77/1");
    reply.DocDat = DateToOle(QDate(2024, 1, 10));
    reply.Content = QStringLiteral("Письмо о включении в реестр");
    Counterpart peer(name, kDocInfoCode, PackDocInfo(reply));
    peer.Begin();
    form->DocumentLink = std::make_unique<TLocalDocumentExchange>(name, 3000);
    form->LinkQADEDocBtnClick();
    // Received is read after the other end has finished. The first eight bytes are skipped, and
    // the packed document is taken from what follows.
    peer.wait();
    TkprDocInfo sent;
    QString error;
    ASSERT_TRUE(UnpackDocInfo(peer.Received.mid(8), sent, error)) << error.toStdString();
    EXPECT_EQ(sent.DocNum, QStringLiteral("125-р")) << "the row's number goes with the request";
    EXPECT_EQ(OleToDate(sent.DocDat), QDate(2010, 3, 1));
    EXPECT_TRUE(sent.Choose) << "the number may be chosen in an edited card";
    // The letter case is levelled before comparing, and the dataset's value keeps its braces. The
    // database's text form, checked after the save, has none.
    EXPECT_EQ(docs->FieldByName(QStringLiteral("QADE_ID")).AsString().toLower(), reply.ID);
    EXPECT_EQ(docs->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("125-р")) << "its own number stays";
    EXPECT_EQ(
        docs->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Распоряжение о включении в реестр объекта 125"));
    EXPECT_TRUE(form->ClearQADEBtn->isEnabled());
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(
        Sql("select QADE_ID::text from Docs where Key_ID = 125 and NDoc = '125-р'"), "9b0c3f7e-52d0-4c1a-8e11-000000952001");

    // Opening the card again destroys the earlier form and its dataset, so form is assigned anew
    // and docs from above is no longer used.
    form = OpenDocs(125, 2);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-р"))));
    form->CanEdit(false);
    ASSERT_TRUE(form->ClearQADEBtn->isEnabled());
    // The log is emptied so that positions mean something: message 0 is the question and message 1
    // the report of success.
    messages.Texts.clear();
    form->ClearQADEBtnClick();
    EXPECT_EQ(
        messages.Texts.value(0), QStringLiteral("Вы действительно хотите для данного документа удалить связь с \r\nКВАДЕ?"));
    EXPECT_EQ(messages.Texts.value(1), QStringLiteral("Связь документа с документом в КВАДЕ успешно удалена"));
    EXPECT_FALSE(form->ClearQADEBtn->isEnabled());
    // Removing the link changes the row in the dataset; the save is what empties the column, which
    // the query shows as a dash.
    ASSERT_TRUE(FCard->Save());
    EXPECT_EQ(Sql("select coalesce(QADE_ID::text, '-') from Docs where Key_ID = 125 and NDoc = '125-р'"), "-");
}

TEST_F(DocFormTest, TheSystemsThisWorkstationCannotReachSayWhyAndADeloLinkIsStillRemoved)
{
    MessageLog messages;
    struct Case {
        int Code;
        bool Panel, Link;
        const char* Caption;
        const char* OpenSays;
    };
    // Panel and Link are visibilities, and they vary separately: system 4 shows the panel but
    // hides the link button, while with 100 the panel as a whole is hidden. OpenSays is the start
    // of what the open button answers for a document without a link.
    const Case cases[] = {
        {2, true, true, "Связь с ДЕЛО", "Документ не связан с системой ЭДО \"ДЕЛО\"!\r\nСвязать?"},
        {3, true, true, "Связь с ЭДО", "Документ не связан с системой ЭДО!"},
        {4, true, false, "Связь с ЭДО", "Библиотека для взаимодействия с VADAZ не найдена!"},
        {100, false, true, "Связь с ЭДО", "Не указана программа для связи с документом!"},
    };
    // the document-management system's chooser finds no card here
    const client::details::TDeloCardCalls programs = client::details::DeloCardCalls();
    // Returning false means no card was chosen. For system 2 the offer to link therefore leads to
    // nothing, and the remove button must stay disabled.
    client::details::DeloCardCalls().Choose = [](int, const QString&, TDateTime, client::details::TDeloCard&) { return false; };
    struct TBack {
        client::details::TDeloCardCalls Calls;
        ~TBack() { client::details::DeloCardCalls() = Calls; }
    } back {programs};
    for (const Case& c : cases) {
        // The setting has to be in place before the card opens, since the panel, the button and
        // the caption follow from it. It goes back to 100 at the end of each pass.
        TDocsLinkWith system(c.Code);
        T_DocFrm* form = OpenDocs(125, 2);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(!form->PanelEDO->isHidden(), c.Panel) << c.Code;
        EXPECT_EQ(!form->LinkQADEDocBtn->isHidden(), c.Link) << c.Code;
        EXPECT_EQ(form->LMDGroupBox1->title(), QString::fromUtf8(c.Caption)) << c.Code;
        ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-р"))));
        messages.Texts.clear();
        form->OpenQADEBtnClick();
        EXPECT_TRUE(Said(messages, QString::fromUtf8(c.OpenSays))) << c.Code << messages.Texts.join(" / ").toStdString();
        EXPECT_FALSE(form->ClearQADEBtn->isEnabled()) << c.Code;
    }
    // a link kept from that system is removed here as well
    TDocsLinkWith delo(2);
    T_DocFrm* form = OpenDocs(125, 2);
    ASSERT_NE(form, nullptr);
    db::TDataSet* docs = form->CDS_;
    ASSERT_TRUE(docs->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-р"))));
    docs->Edit();
    // The link is written straight into the row as if it had been made earlier, so its removal can
    // be tested without reaching the system at all.
    docs->FieldByName(QStringLiteral("DELO_ID")).SetAsInteger(4711);
    docs->Post();
    form->CanEdit(false);
    ASSERT_TRUE(form->ClearQADEBtn->isEnabled());
    messages.Texts.clear();
    form->ClearQADEBtnClick();
    EXPECT_TRUE(docs->FieldByName(QStringLiteral("DELO_ID")).IsNull());
    EXPECT_EQ(messages.Texts.value(1), QStringLiteral("Связь документа с документом в системе ЭДО \"ДЕЛО\" успешно удалена"));
}

// A document of the document-management system "ДЕЛО": the program's own opener shows its card's web page
// when the constant DeloWebURL is set, and "Связать" takes the chosen card's number, date and source (the
// chooser searches that system, an outside one, so a stand-in chooses here).
TEST_F(DocFormTest, ADeloDocumentOpensItsWebPageAndALinkTakesTheChosenCard)
{
    MessageLog messages;
    // Checked before the calls are replaced below; afterwards it would no longer show what the
    // program itself had installed.
    ASSERT_TRUE(client::details::DeloCardCalls().Open && client::details::DeloCardCalls().Choose)
        << "the program fills both at its start";
    const client::details::TDeloCardCalls programs = client::details::DeloCardCalls();
    auto& consts = client::services::SystemConsts();
    auto& settings = client::services::CheckSettings();
    // Three globals are changed by this test: the system's calls, the web address and the opener.
    // The destructor puts them all back, also after a failed ASSERT, so later tests see the
    // original ones.
    struct TBack {
        client::details::TDeloCardCalls Calls;
        QString Url;
        std::function<void(const QString&)> Open;
        ~TBack()
        {
            client::details::DeloCardCalls() = Calls;
            client::services::SystemConsts().DeloWebURL = Url;
            client::services::CheckSettings().OpenWithDefaultApp = Open;
        }
    } back {programs, consts.DeloWebURL, settings.OpenWithDefaultApp};
    QStringList opened;
    // The address is recorded instead of being handed to a browser.
    settings.OpenWithDefaultApp = [&](const QString& AUrl) { opened << AUrl; };
    consts.DeloWebURL = QStringLiteral("http://delo.local/site");
    QString asked;
    // The chooser gets the row's present number as its starting point and answers with a card's
    // key, number, date and source. Returning true makes the form take them over.
    client::details::DeloCardCalls().Choose = [&](int, const QString& ANum, TDateTime, client::details::TDeloCard& ACard) {
        asked = ANum;
        ACard = {4711, QStringLiteral("Д-15"), TDateTime::FromQDate(QDate(2024, 5, 2)), 3602};
        return true;
    };
    TDocsLinkWith delo(2);
    T_DocFrm* form = OpenDocs(125, 2);
    ASSERT_NE(form, nullptr);
    db::TDataSet* docs = form->CDS_;
    ASSERT_TRUE(docs->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-р"))));
    form->LinkQADEDocBtnClick();
    EXPECT_EQ(asked, QStringLiteral("125-р"));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("DELO_ID")).AsInteger(), 4711);
    // Unlike a link through the exchange program, this one replaces the document's own requisites:
    // 125-р becomes Д-15 with the card's date. The source code is translated and not copied, from
    // 3602 to 3.
    EXPECT_EQ(docs->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("Д-15"));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("DDoc")).AsDateTime().ToQDate(), QDate(2024, 5, 2));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("SpDocIst_ID")).AsInteger(), 3) << "that system's source 3602 is ours 3";
    EXPECT_TRUE(form->ClearQADEBtn->isEnabled());
    form->OpenQADEBtnClick();
    // The address is made of the configured base, the path of the card's page and the linked key,
    // so DELO_ID 4711 ends up as its last parameter.
    EXPECT_EQ(opened, QStringList {QStringLiteral("http://delo.local/site/Pages/Rc/DocRcView.aspx?rc_id=4711")});
    EXPECT_FALSE(messages.Texts.join(QLatin1Char('|')).contains(QStringLiteral("недоступна")))
        << messages.Texts.join(" / ").toStdString();
}

TEST_F(DocFormTest, ATemplateOfTwoRegistersIsOfferedToEachOfThemAndToNoOther)
{
    using client::details::T_ChooseDocsTemplateFrm;
    MessageLog messages;
    // the template of registers "5,12" beside those of 1 and 2
    const auto offered = [](int AReestr) {
        // The chooser is filled directly and not shown; a fresh one for each register keeps the
        // lists apart.
        T_ChooseDocsTemplateFrm chooser;
        chooser.FillTemplates(nullptr, nullptr, AReestr, 2, false);
        QStringList ids;
        db::TDataSet& t = chooser.TemplateCDS();
        for (t.First(); !t.Eof(); t.Next())
            ids << t.FieldByName(QStringLiteral("ID")).AsString();
        return ids;
    };
    // The register list of a template is matched by whole numbers: "5,12" fits 5 and 12. A plain
    // text search would also find 1 inside 12 and offer template 9303 to register 1.
    EXPECT_EQ(offered(12), QStringList {QStringLiteral("9303")});
    EXPECT_EQ(offered(5), QStringList {QStringLiteral("9303")});
    EXPECT_EQ(offered(1), QStringList {QStringLiteral("1")}) << "1 is not 12's first digit";
}

// An ordinary user whose right on the documents of premises is given for the direction "Включение в
// реестр" only: a document of that direction is his to edit, one of another direction stays read-only,
// and another direction is refused to him, on the card's own page.
class DocFormAsOrdinaryUserTest : public AsOrdinaryUser<DocFormTest> { };

// The right is checked at three levels: the page opens for editing because one direction is
// allowed, KindAllowed answers for a single direction, and the buttons follow the direction of the
// current row. Both documents stay visible; the missing right limits editing, not viewing.
TEST_F(DocFormAsOrdinaryUserTest, OnlyTheDirectionsTheUserHasTheRightForAreEditable)
{
    MessageLog messages;
    ASSERT_FALSE(Svc().UserGrandAdmin) << "the ordinary user's own session";
    T_DocFrm* form = OpenDocs(125, 2);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Mode(), 2) << "the right for one direction lets him edit the page";
    form->DocTabControl->setCurrentIndex(4);
    ASSERT_EQ(form->CDS_->RecordCount(), 2);
    EXPECT_TRUE(form->KindAllowed(1, false));
    EXPECT_FALSE(form->KindAllowed(4, false)) << "no right for the balance direction";
    const struct {
        const char* NDoc;
        bool Editable;
    } rows[] = {{"125-р", true}, {"125-б", false}};
    for (const auto& r : rows) {
        ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("NDoc"), Variant(QString::fromUtf8(r.NDoc))));
        // The answer depends on the row, so it is worked out again after each move. The delete
        // button serves as the sign: on for 125-р, off for 125-б.
        form->CanEdit(false);
        EXPECT_EQ(form->DelBtn->isEnabled(), r.Editable) << r.NDoc;
    }
    // his own document cannot be moved to a direction he has no right for
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-р"))));
    Variant balance {int32_t(4)};
    QString error;
    bool valid = true;
    // The validator is called as the editor would call it, with direction 4 as the new value. It
    // reports a refusal through valid, which therefore starts as true.
    form->DocNaprDBLEdit->OnValidate(form->DocNaprDBLEdit, balance, error, valid);
    EXPECT_FALSE(valid);
    FCard->CancelUpdatesCDS();
}
