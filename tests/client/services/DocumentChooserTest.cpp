#include "client/services/openers/DocumentChooser.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "StandInWindow.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/openers/SprOpeners.h"

#include <algorithm>
#include <tuple>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class DocumentChooserTest : public LocalServicesFixture, public StandInWindows {
protected:
    // The starting state for all tests: card row 50 points to document 1, documents 1 to 3 exist
    // unmarked, and row 50 is linked to 1 as its main document and to 2 as a further one.
    void SetUp() override
    {
        LocalServicesFixture::SetUp();
        Card.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        Card.AddField(QStringLiteral("Docs_ID"), TFieldType::ftInteger);
        Card.AddField(QStringLiteral("NDoc"), TFieldType::ftString, 20);
        Card.CreateDataSet();
        Card.AppendRecord({Variant(int32_t(50)), Variant(int32_t(1)), Variant("1-А")});
        // These four text fields come before ID and DDoc, and the values appended below follow
        // that order.
        for (const char* f : {"NDoc", "DocType", "Multi_IsChoise", "Multi_IsOsn"})
            Docs.AddField(QString::fromLatin1(f), TFieldType::ftString, 20);
        Docs.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        Docs.AddField(QStringLiteral("DDoc"), TFieldType::ftDateTime);
        Docs.CreateDataSet();
        // The letter is counted on from the Cyrillic А at 0x0410: ID 1 gives "1-А", 2 gives "2-Б"
        // and 3 gives "3-В", the numbers used in the links and the expectations.
        for (int id : {1, 2, 3})
            Docs.AppendRecord({Variant(QStringLiteral("%1-%2").arg(id).arg(QChar(0x0410 + id - 1))), Variant("Акт"), Variant("N"),
                Variant("N"), Variant(int32_t(id)), Variant(TDateTime::EncodeDate(2024, 1, id))});
        Links.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        Links.AddField(QStringLiteral("Obj_ID"), TFieldType::ftInteger);
        Links.AddField(QStringLiteral("Docs_ID"), TFieldType::ftInteger);
        Links.AddField(QStringLiteral("NDoc"), TFieldType::ftString, 20);
        Links.AddField(QStringLiteral("DDoc"), TFieldType::ftDateTime);
        Links.AddField(QStringLiteral("IsOsn"), TFieldType::ftString, 1);
        Links.CreateDataSet();
        Links.AppendRecord(
            {Variant(int32_t(7)), Variant(int32_t(50)), Variant(int32_t(1)), Variant("1-А"), Variant::Null(), Variant("Y")});
        Links.AppendRecord(
            {Variant(int32_t(8)), Variant(int32_t(50)), Variant(int32_t(2)), Variant("2-Б"), Variant::Null(), Variant("N")});
    }
    // The window marks the documents (chosen, main) and reports a choice.
    void WindowMarks(std::vector<std::tuple<int, const char*, const char*>> AMarks)
    {
        // The factory keeps this reference, so the entry has to stay in place while the window is
        // registered. AMarks is captured by value because the factory is called after this method
        // has returned.
        TStandIn::TSeen& seen = FSeen[QStringLiteral("T_DocFrm")];
        RegisterServiceWindow(QStringLiteral("T_DocFrm"), [this, &seen, AMarks] {
            auto w = std::make_unique<TStandIn>(seen);
            w->OnInit = [this, AMarks] {
                for (const auto& [id, chosen, main] : AMarks) {
                    // The result of Locate is not checked, so a mark must name a document that
                    // SetUp created; otherwise the row that happens to be current would be edited.
                    Docs.Locate(QStringLiteral("ID"), Variant(int32_t(id)));
                    Docs.Edit();
                    Docs.FieldByName(QStringLiteral("Multi_IsChoise")).SetAsString(QString::fromLatin1(chosen));
                    Docs.FieldByName(QStringLiteral("Multi_IsOsn")).SetAsString(QString::fromLatin1(main));
                    // Posted for each document, so that no row is left in edit when the next
                    // Locate moves the cursor.
                    Docs.Post();
                }
                SprChoice().Choose = true;
            };
            return w;
        });
    }
    // Owner and Master are both the card, so links are matched by Obj_ID against its ID 50, and
    // the main document's ID and number go into its Docs_ID and NDoc. The pointers refer to
    // fixture members and hold only for the running test.
    TChooseDocument Args()
    {
        TChooseDocument a;
        a.Owner = a.Master = &Card;
        a.Docs = &Docs;
        a.Links = &Links;
        a.LinkKeyField = QStringLiteral("Obj_ID");
        // Each "Y" mark in these tests falls on document 1 or 2, both already linked to row 50, so
        // links are kept, re-marked or removed here, but none is added.
        a.LinkGenerator = QStringLiteral("ObjDocs");
        a.IDField = QStringLiteral("Docs_ID");
        a.NumberField = QStringLiteral("NDoc");
        a.AllowSeveral = true;
        return a;
    }
    TOrmelClientDataSet Card, Docs, Links;
};

TEST_F(DocumentChooserTest, TheLaterMainDocumentWinsAndTheLinksFollowTheMarks)
{
    // Two documents are marked as main, but a row may have only one: 2 comes after 1 and wins.
    WindowMarks({{1, "Y", "Y"}, {2, "Y", "Y"}, {3, "N", "N"}});
    EXPECT_EQ(ChooseDocument(Args()), 2);
    EXPECT_EQ(FSeen[QStringLiteral("T_DocFrm")].Args.at(4).AsInteger(), 1); // the master's document first
    // Still two links: documents already linked are not linked a second time.
    EXPECT_EQ(Links.RecordCount(), 2);
    ASSERT_TRUE(Links.Locate(QStringLiteral("Docs_ID"), Variant(int32_t(2))));
    EXPECT_EQ(Links.FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("Y"));
    ASSERT_TRUE(Links.Locate(QStringLiteral("Docs_ID"), Variant(int32_t(1))));
    // Link 1 started as the main one, so it has to lose its mark when document 2 takes over.
    EXPECT_EQ(Links.FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("N"));
    EXPECT_EQ(Card.FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 2);
    EXPECT_EQ(Card.FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("2-Б"));
}

TEST_F(DocumentChooserTest, UnmarkingEveryDocumentRemovesTheLinksAndNullsTheMaster)
{
    // Document 3 is not named and keeps the "N" from SetUp, so nothing at all is chosen.
    WindowMarks({{1, "N", "N"}, {2, "N", "N"}});
    EXPECT_EQ(ChooseDocument(Args()), 0);
    EXPECT_TRUE(Links.IsEmpty());
    EXPECT_TRUE(Card.FieldByName(QStringLiteral("Docs_ID")).IsNull());
    // The window had set this shared flag to true; left standing, it would still read as a choice
    // to whoever looks at it next.
    EXPECT_FALSE(SprChoice().Choose);

    // Without a documents dataset there is nothing to choose from: the call warns and returns 0.
    TChooseDocument none = Args();
    none.Docs = nullptr;
    EXPECT_EQ(ChooseDocument(none), 0);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Работа с документами не предусмотрена системным технологом.")));
}

// The links held may be read for several rows: another row's link to the same document is neither taken for this
// row's, nor removed, nor has its main mark changed.
TEST_F(DocumentChooserTest, AnotherRowsLinksAreLeftAsTheyWere)
{
    // Row 51 shares document 1 with row 50, so a search by Docs_ID alone could hit the wrong link.
    // Document 3, added next, is linked to row 51 only.
    Links.AppendRecord(
        {Variant(int32_t(9)), Variant(int32_t(51)), Variant(int32_t(1)), Variant("1-А"), Variant::Null(), Variant("Y")});
    Links.AppendRecord(
        {Variant(int32_t(10)), Variant(int32_t(51)), Variant(int32_t(3)), Variant("3-В"), Variant::Null(), Variant("N")});
    // this row: 1 unlinked, 2 kept as the main one, 3 not wanted
    WindowMarks({{1, "N", "N"}, {2, "Y", "Y"}, {3, "N", "N"}});
    // Link 7 (row 50, document 1) goes and link 8 (row 50, document 2) turns from "N" to "Y",
    // while 9 and 10 of row 51 stay as they are.
    EXPECT_EQ(ChooseDocument(Args()), 2);
    // With a filter left on, the loop below would miss the other row's links.
    EXPECT_FALSE(Links.Filtered()) << "the links are whole again";
    std::vector<std::tuple<int, int, int, QString>> rows;
    for (Links.First(); !Links.Eof(); Links.Next())
        rows.emplace_back(Links.FieldByName(QStringLiteral("Obj_ID")).AsInteger(),
            Links.FieldByName(QStringLiteral("Docs_ID")).AsInteger(), Links.FieldByName(QStringLiteral("ID")).AsInteger(),
            Links.FieldByName(QStringLiteral("IsOsn")).AsString());
    // Sorted by Obj_ID and then Docs_ID, so the comparison does not depend on the order in which
    // the dataset returns its rows.
    std::sort(rows.begin(), rows.end());
    const std::vector<std::tuple<int, int, int, QString>> expected {
        {50, 2, 8, QStringLiteral("Y")}, {51, 1, 9, QStringLiteral("Y")}, {51, 3, 10, QStringLiteral("N")}};
    EXPECT_EQ(rows, expected) << "the other row's links are neither removed nor re-marked";
}

// From a card: its mode (4 while re-initialising opens for editing, the mode it is entering when it says
// one) and its documents detail, embedded first when the card can.
TEST_F(DocumentChooserTest, ACardGivesItsModeAndItsDocumentsDetail)
{
    WindowMarks({{1, "Y", "Y"}});
    StandInCard card;
    card.CardMode = 4;
    card.ReInit = true;
    card.Embeddable[QStringLiteral("Docs")] = &Docs;
    TChooseDocument a = Args();
    // Cleared so that the documents can come only from the card, which offers them as an
    // embeddable detail.
    a.Docs = nullptr;
    EXPECT_EQ(ChooseCardDocument(card, a), 1);
    EXPECT_EQ(card.Embedded, QStringList {QStringLiteral("Docs")});
    // The card's mode 4 arrives at the window as 2 because ReInit is set. Further down, with
    // ReInit off, the same 4 is passed on unchanged.
    EXPECT_EQ(FSeen[QStringLiteral("T_DocFrm")].Args.at(2).AsInteger(), 2);
    EXPECT_EQ(FSeen[QStringLiteral("T_DocFrm")].DataSets.size(), 4u);

    card.ReInit = false; // a new record's mode stays; the detail is there now
    EXPECT_EQ(ChooseCardDocument(card, a), 1);
    EXPECT_EQ(FSeen[QStringLiteral("T_DocFrm")].Args.at(2).AsInteger(), 4);
    // The second call finds the detail in place, so it is not embedded again.
    EXPECT_EQ(card.Embedded.size(), 1);

    // a viewing card asking for the basis of the change it is switching to opens the chooser for editing
    card.CardMode = 1;
    // The mode given as the last argument goes before the card's own 1.
    EXPECT_EQ(ChooseCardDocument(card, a, 2), 1);
    EXPECT_EQ(FSeen[QStringLiteral("T_DocFrm")].Args.at(2).AsInteger(), 2);
    EXPECT_EQ(ChooseCardDocument(card, a), 1);
    EXPECT_EQ(FSeen[QStringLiteral("T_DocFrm")].Args.at(2).AsInteger(), 1) << "without one, the card's own mode";

    StandInCard plain; // no documents detail at all
    EXPECT_EQ(ChooseCardDocument(plain, a), 0);
    // The warning comes from the plain card alone; the earlier calls on the other card all found
    // their documents.
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Работа с документами не предусмотрена системным технологом.")));
}
