// The owner change master over a real ormhost on the demo database: building 111 and its flats, the
// type's rules, the input checks and the server's change run twice.
#include "MainWindowFixture.h"
#include "client/details/documents/DocForm.h"
#include "client/details/owners/ChangeOwnerMasterForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelDBTreeList.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::TChangeOwnerMasterFrm;

// IDListHas must compare whole numbers between separators, because a plain substring search would
// find 12 inside "112;" and 112 inside "1120".
TEST(ChangeOwnerMasterRules, AnIDIsListedOnlyAsAWholeNumber)
{
    // The lists also cover a semicolon left at the end, commas, a blank after a comma and an empty
    // list, which holds no ID.
    const struct {
        const char* List;
        int ID;
        bool Listed;
    } cases[] = {{"112;", 12, false}, {"112;", 112, true}, {"5, 12,118", 12, true}, {"", 12, false}, {"1120", 112, false}};
    for (const auto& c : cases)
        EXPECT_EQ(client::details::IDListHas(QString::fromLatin1(c.List), c.ID), c.Listed) << c.List << " " << c.ID;
}

class ChangeOwnerMasterTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so without this
        // check the code below would go on and dereference FDM.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The main window was built on *FDM, so it goes before the base fixture is torn down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Finds the object by its ID and gives one field as text, which is why the numeric Res is
    // compared with strings such as "0" and "-1" below.
    static QString Row(db::TDataSet* AObjects, int AID, const char* AField)
    {
        return AObjects->Lookup(QStringLiteral("ID"), Variant(int32_t(AID)), QString::fromLatin1(AField)).AsString();
    }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(ChangeOwnerMasterTest, TheTypesRulesTheChecksAndARunDoneTwice)
{
    // Rows of holder 300 left by an interrupted run would spoil the counts and make the first
    // change look already done.
    Sql("delete from Owners where Key_ID in (118, 119) and SpOwner_ID = 300; select 1");
    TChangeOwnerMasterFrm m;
    // The list names the flats that start out marked: 118 and 119 are in it, while 120 is loaded
    // with the building but stays unmarked.
    ASSERT_TRUE(m.Init(61, 111, QStringLiteral("118;119"), 3));
    db::TDataSet* objects = m.Objects();
    EXPECT_EQ(objects->RecordCount(), 4) << "the building and its three flats";
    EXPECT_EQ(Row(objects, 118, "IsSelected"), QStringLiteral("Y"));
    EXPECT_EQ(Row(objects, 120, "IsSelected"), QStringLiteral("N"));
    EXPECT_EQ(Row(objects, 118, "Name"), QStringLiteral("квартира 11")) << "a flat by its number";
    // the mark column is a check box, not the letter the row keeps
    for (const auto& [id, state] : {std::pair {118, Qt::Checked}, {120, Qt::Unchecked}}) {
        // The tree is searched by key rather than by position, so the check doesn't depend on how
        // the rows are sorted or nested.
        const QModelIndex at = m.ObjGrid->TreeModel()->IndexOfKey(Variant(int32_t(id)));
        ASSERT_TRUE(at.isValid()) << id;
        EXPECT_EQ(at.siblingAtColumn(0).data(Qt::CheckStateRole).toInt(), state) << id;
        // data() without a role asks for the display text; an invalid value means that the cell
        // shows no "Y" or "N" beside its box.
        EXPECT_FALSE(at.siblingAtColumn(0).data().isValid()) << id;
    }
    // the owner type forbids the active flats, and the building that holds them
    EXPECT_EQ(Row(objects, 118, "IsDisable"), QStringLiteral("Y"));
    EXPECT_EQ(Row(objects, 118, "ResStr"), QStringLiteral("Запрещено"));
    EXPECT_EQ(Row(objects, 111, "IsDisable"), QStringLiteral("Y"));

    // a balance holder is refused at once
    Errors.clear();
    // The refusal is both the false result and exactly one message, since the whole list is
    // compared after being cleared.
    EXPECT_FALSE(m.ApplyOwnerTypeRules(1));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Смена балансодержателя данным мастером запрещена!")});

    // the tenant type allows the active flats
    db::TDataSet* in = m.Input();
    // The test only fills and posts the input row; the flats' IsDisable and the subject's name
    // must follow from that without a further call.
    in->Edit();
    in->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(5);
    in->FieldByName(QStringLiteral("SpOwner_ID")).SetAsInteger(300);
    in->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2026, 12, 1)));
    in->FieldByName(QStringLiteral("Dolja_Down")).SetValue(Variant(0.0));
    in->Post();
    EXPECT_EQ(Row(objects, 118, "IsDisable"), QStringLiteral("N"));
    EXPECT_FALSE(in->FieldByName(QStringLiteral("OwnerName")).AsString().isEmpty()) << "the subject's name";

    // a share 1/0 and one above the whole are refused before anything is sent
    Errors.clear();
    // The answer is set again before each run without a document, as each of them asks whether to
    // go on.
    Answers = {1}; // no document: go on
    m.SaveExitBtnClick();
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Необходимо указать знаменатель доли!")});
    // The refused run leaves the master open and its input editable. 2/1 is 200% and must be
    // refused, although the test itself doesn't post these values before the click.
    in->Edit();
    in->FieldByName(QStringLiteral("Dolja_Up")).SetValue(Variant(2.0));
    in->FieldByName(QStringLiteral("Dolja_Down")).SetValue(Variant(1.0));
    Errors.clear();
    Answers = {1};
    m.SaveExitBtnClick();
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Доля превышает 100%!")});
    // Counted after both refusals, so a row written by either of them would show here.
    EXPECT_EQ(Sql("select count(*) from Owners where Key_ID in (118, 119) and SpOwner_ID = 300"), "0");

    // added for the two flats; the second run finds it done
    in->Edit();
    // With the denominator still 1 the share is 1/1, exactly the whole, which is the largest that
    // passes.
    in->FieldByName(QStringLiteral("Dolja_Up")).SetValue(Variant(1.0));
    m.AddCB->setChecked(true);
    Answers = {1};
    Infos.clear();
    m.SaveExitBtnClick();
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Операция выполнена!")});
    // Res tells the outcome per object: 0 for a change made, -1 for an object not chosen, and 2
    // for one found already changed on the second run.
    EXPECT_EQ(Row(objects, 118, "Res"), QStringLiteral("0")) << Row(objects, 118, "ResStr").toStdString();
    EXPECT_EQ(Row(objects, 120, "Res"), QStringLiteral("-1")) << "not chosen";
    // The order inside string_agg keeps the text the same from run to run, and the cast to date
    // drops the time, giving "118:5:2026-12-01" for the first flat.
    EXPECT_EQ(Sql("select string_agg(Key_ID || ':' || SpOwnerType_ID || ':' || BegDat::date, ' ' order by Key_ID) from Owners"
                  " where Key_ID in (118, 119) and SpOwner_ID = 300"),
        "118:5:2026-12-01 119:5:2026-12-01");
    // The same input is sent again from the same open master, so only the rows stored by the first
    // run can make the result differ.
    Answers = {1};
    m.SaveExitBtnClick();
    EXPECT_EQ(Row(objects, 119, "Res"), QStringLiteral("2"));
    EXPECT_EQ(Row(objects, 119, "ResStr"), QStringLiteral("Операция по данному объекту уже выполнялась!"));
    Sql("delete from Owners where Key_ID in (118, 119) and SpOwner_ID = 300; select 1");
}

// The basis document chosen among the building's documents: every object changed gets its own copy of it, the
// new holder's document and its main link.
TEST_F(ChangeOwnerMasterTest, TheChosenDocumentIsCopiedToEachObjectAndLinkedToItsNewHolder)
{
    Sql("delete from Owners where Key_ID in (118, 119) and SpOwner_ID = 300; select 1");
    TChangeOwnerMasterFrm m;
    // Opened with owner type 5, the one that allows the flats in the test above, so only the
    // subject and the date have to be entered.
    ASSERT_TRUE(m.Init(61, 111, QStringLiteral("118;119"), 5));
    db::TDataSet* in = m.Input();
    in->Edit();
    in->FieldByName(QStringLiteral("SpOwner_ID")).SetAsInteger(300);
    in->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2026, 12, 1)));
    in->Post();
    // The step is set up before the click because the documents window is modal and the click
    // returns only once it is closed.
    StepInModal<client::details::T_DocFrm>([](client::details::T_DocFrm& d) {
        ASSERT_TRUE(d.CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("111-р"))));
        d.ChooseBtn->click();
    });
    m.DocChooseBtn->click();
    EXPECT_EQ(in->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 3);
    EXPECT_EQ(in->FieldByName(QStringLiteral("DocStr")).AsString(), QStringLiteral("№ 111-р от 01.03.2010"));
    Infos.clear();
    // No answer is prepared here: with a document chosen, the question about going on without one
    // isn't expected.
    m.SaveExitBtnClick();
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Операция выполнена!")});
    // The inner joins drop a holder lacking either its document or the link to that same document.
    // In "118:118" the second number is the document's own Key_ID, so the copy belongs to the flat
    // and not to building 111.
    EXPECT_EQ(Sql("select string_agg(w.Key_ID || ':' || d.Key_ID || ':' || d.NDoc || ':' || d.DDoc::date || ':' || d.SpDocType_ID"
                  " || ':' || l.IsOsn, ' ' order by w.Key_ID) from Owners w join Docs d on d.ID = w.Docs_ID"
                  " join OwnersDocsLink l on l.Owners_ID = w.ID and l.Docs_ID = d.ID"
                  " where w.Key_ID in (118, 119) and w.SpOwner_ID = 300"),
        "118:118:111-р:2010-03-01:1:Y 119:119:111-р:2010-03-01:1:Y");
    // a cleared document sends none
    m.DocDeleteBtn->click();
    EXPECT_EQ(in->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 0);
    EXPECT_TRUE(in->FieldByName(QStringLiteral("DocStr")).AsString().isEmpty());
    // The order matters: the links and the copied documents are found through the Owners rows, so
    // deleting those first would leave both behind.
    Sql("delete from OwnersDocsLink where Owners_ID in (select ID from Owners where Key_ID in (118, 119) and SpOwner_ID = 300);"
        " delete from Docs where ID in (select Docs_ID from Owners where Key_ID in (118, 119) and SpOwner_ID = 300);"
        " delete from Owners where Key_ID in (118, 119) and SpOwner_ID = 300; select 1");
}
