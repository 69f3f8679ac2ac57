/*
 * Exercises the helpers that read and change rows of in-memory data sets: values from history
 * rows, links to documents, cost rows, the details dialogs and the owner of coefficient rows. Most
 * tests place the cursor or a filter where a careless helper would fail, call it, and then check
 * both the result and that cursor and filter are as before. Helpers that write a value into the
 * current row leave it in edit, so the caller posts or cancels. Dialogs are replaced by a function
 * that changes fields itself, and only the last test asks the server.
 */
#include "client/services/data/ObjectRecords.h"
#include "MoneyFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/openers/SprOpeners.h"
#include "db/DataSource.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ObjectRecordsTest : public LocalMoneyFixture {
protected:
    // History rows are placed relative to the day of the run, so they do not go out of date.
    Variant Today(int ADays) { return Variant(TDateTime(TDateTime::Today().Value() + ADays)); }
    TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }
};

TEST_F(ObjectRecordsTest, ValuesOfTodaysHistoryRows)
{
    TOrmelMemDataSet& main = RefSet(QStringLiteral("main"), {"ID:i", "S:c"}, {{I(1), M(10000)}});
    // Row 1 ended yesterday and is out. Row 2 begins today and counts already, row 3 has no
    // beginning and row 4 has both dates around today, so rows 2, 3 and 4 are valid. M counts
    // ten-thousandths: M(30000) is 3.
    TOrmelMemDataSet& history = RefSet(QStringLiteral("history"), {"ID:i", "Kind:i", "Val:c", "BegDat:d", "EndDat:d"},
        {{I(1), I(1), M(20000), Today(-10), Today(-1)}, {I(2), I(1), M(30000), Today(0), Variant::Null()},
            {I(3), I(2), M(40000), Variant::Null(), Today(5)}, {I(4), I(1), M(50000), Today(-3), Today(3)}});
    // The filter leaves only the expired row in view. The helper has to look past it to find the
    // valid rows and then put it back, which the end of the loop checks.
    history.SetFilter(QStringLiteral("ID = 1"));
    history.SetFiltered(true);
    // Without a sum the first valid row gives its value: 3 from row 2. With a sum and no key it is
    // 3 + 4 + 5 = 12. For Kind 1 it is 3 + 5 = 8, and for Kind 2 row 3 alone gives 4.
    struct {
        bool Sum;
        Variant Key;
        QString KeyField;
        Variant Value;
    } cases[] = {{false, Variant(), QString(), M(30000)}, {true, Variant(), QString(), Variant(12.0)},
        {true, I(1), QStringLiteral("Kind"), Variant(8.0)}, {false, I(2), QStringLiteral("Kind"), M(40000)},
        {true, I(9), QStringLiteral("Kind"), Variant::Null()}}; // no valid row: Null, not 0
    for (const auto& c : cases) {
        SetFieldFromActualHistory(&main, &history, QStringLiteral("S"), c.Sum, c.Key, c.KeyField, QStringLiteral("Val"));
        const Variant v = main.FieldByName(QStringLiteral("S")).Value();
        if (c.Value.IsNull())
            EXPECT_TRUE(v.IsNull());
        else
            EXPECT_EQ(v.AsFloat(), c.Value.AsFloat()) << c.Sum;
        EXPECT_TRUE(history.Filtered());
        EXPECT_EQ(history.RecordCount(), 1);
    }
    // The helper only sets the field; the row is still in edit and has to be posted here.
    main.Post();

    // Rows 2 and 4 share the latest date, and row 3 has no end.
    TOrmelMemDataSet& periods = RefSet(QStringLiteral("periods"), {"ID:i", "EndDat:d"},
        {{I(1), Variant(D(2030, 1, 1))}, {I(2), Variant(D(2031, 1, 1))}, {I(3), Variant::Null()},
            {I(4), Variant(D(2031, 1, 1))}});
    // The cursor starts on row 4, which is not the answer, so that the check after the call shows
    // it was put back.
    periods.Last();
    EXPECT_EQ(GetLatestPeriodRowID(&periods), I(3)); // the open row, though others end later
    EXPECT_EQ(periods.FieldByName(QStringLiteral("ID")).AsInteger(), 4);
    // Without the open row the latest date decides. Rows 2 and 4 tie at 2031, and the earlier row
    // wins.
    periods.Locate(QStringLiteral("ID"), I(3));
    periods.Delete();
    EXPECT_EQ(GetLatestPeriodRowID(&periods), I(2)); // the first of the latest
}

// A document saved elsewhere: its link row shows the new number, date and type; another document's row
// and the current row stay as they were, and an unchanged document writes nothing.
TEST_F(ObjectRecordsTest, LinkRowsFollowADocumentSavedElsewhere)
{
    TOrmelMemDataSet& links = RefSet(QStringLiteral("links"), {"ID:i", "Docs_ID:i", "NDoc:s", "DDoc:d", "SpDocType_ID:i"},
        {{I(1), I(7), S("12"), Variant(D(2024, 1, 5)), I(1)}, {I(2), I(8), S("40"), Variant(D(2024, 2, 1)), I(2)}});
    // The cursor stands on a row of another document, so the update has to move away and come
    // back.
    links.Locate(QStringLiteral("ID"), I(2));
    // Rows are found by Docs_ID, here 7, and not by their own ID.
    UpdateDocLinkRows(&links, 7, QStringLiteral("12-а"), I(3), Variant(D(2024, 1, 6)));
    EXPECT_EQ(links.FieldByName(QStringLiteral("ID")).AsInteger(), 2) << "the current row stays current";
    EXPECT_EQ(links.State(), db::dsBrowse);
    ASSERT_TRUE(links.Locate(QStringLiteral("ID"), I(1)));
    EXPECT_EQ(links.FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("12-а"));
    EXPECT_EQ(links.FieldByName(QStringLiteral("SpDocType_ID")).AsInteger(), 3);
    EXPECT_EQ(links.FieldByName(QStringLiteral("DDoc")).AsDateTime().Value(), D(2024, 1, 6).Value());
    ASSERT_TRUE(links.Locate(QStringLiteral("ID"), I(2)));
    EXPECT_EQ(links.FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("40"));
    // Counts posts to tell "written again with the same values" from "not written".
    int posts = 0;
    links.AfterPost = [&](db::TDataSet&) { ++posts; };
    UpdateDocLinkRows(&links, 7, QStringLiteral("12-а"), I(3), Variant(D(2024, 1, 6)));
    UpdateDocLinkRows(&links, 99, QStringLiteral("1"), I(1), Variant::Null()); // no row of that document
    EXPECT_EQ(posts, 0);
    // The handler refers to the local counter, so it is taken off before the counter goes out of
    // scope.
    links.AfterPost = nullptr;
}

TEST_F(ObjectRecordsTest, DocumentLinksCopiesAndCosts)
{
    // DocType is filled but is never named in the calls to ClearDocLink, which clears it all the
    // same along with the fields it is given.
    TOrmelMemDataSet& obj = RefSet(QStringLiteral("obj"), {"ID:i", "Docs_ID:i", "NDoc:s", "DDoc:d", "DocType:s", "Land_ID:i"},
        {{I(1), Variant::Null(), S("5"), Variant::Null(), S("акт"), I(70)}});
    ClearDocLink(&obj, QStringLiteral("Docs_ID"), QStringLiteral("NDoc"), QStringLiteral("DDoc"));
    EXPECT_TRUE(Questions.isEmpty()); // no link: nothing asked
    obj.Edit();
    obj.FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(9);
    obj.Post();
    // Answer 2 keeps the link and answer 1 clears it.
    Answers = {2};
    ClearDocLink(&obj, QStringLiteral("Docs_ID"), QStringLiteral("NDoc"), QStringLiteral("DDoc"));
    EXPECT_EQ(obj.FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 9);
    Answers = {1};
    ClearDocLink(&obj, QStringLiteral("Docs_ID"), QStringLiteral("NDoc"), QStringLiteral("DDoc"));
    EXPECT_TRUE(obj.FieldByName(QStringLiteral("Docs_ID")).IsNull());
    EXPECT_TRUE(obj.FieldByName(QStringLiteral("NDoc")).IsNull());
    EXPECT_TRUE(obj.FieldByName(QStringLiteral("DocType")).IsNull());
    EXPECT_EQ(
        Questions, (QStringList {QStringLiteral("Удалить ссылку на документ?"), QStringLiteral("Удалить ссылку на документ?")}));
    obj.Post();

    // Maps an old ID to the ID of its copy: 69 became 170 and 70 became 171.
    TOrmelMemDataSet& copies = RefSet(QStringLiteral("copies"), {"ID:i", "Old_ID:i"}, {{I(170), I(69)}, {I(171), I(70)}});
    TOrmelMemDataSet& target = RefSet(QStringLiteral("target"), {"ID:i", "Land_ID:i"}, {{I(2), I(70)}});
    // Hides the very row that is needed, so the lookup has to go past the filter and set it again
    // afterwards.
    copies.SetFilter(QStringLiteral("ID = 170"));
    copies.SetFiltered(true);
    // Land_ID 70 is looked up as Old_ID among the copies, and the ID of the row found, 171, is
    // written to target.
    RemapFieldToCopiedID(&target, &obj, &copies, QStringLiteral("Land_ID"));
    EXPECT_EQ(target.FieldByName(QStringLiteral("Land_ID")).AsInteger(), 171);
    EXPECT_TRUE(copies.Filtered());
    target.Post();

    // Rows 2, 3 and 4 share one date. The kind is in ForCost_ID where it is filled; rows 1, 2 and
    // 3 begin without it.
    TOrmelMemDataSet& costs = RefSet(QStringLiteral("costs"), {"ID:i", "Dat_In:d", "SpCost_ID:i", "ForCost_ID:i"},
        {{I(1), Variant(D(2020, 1, 1)), I(1), Variant::Null()}, {I(2), Variant(D(2021, 1, 1)), I(2), Variant::Null()},
            {I(3), Variant(D(2021, 1, 1)), I(1), Variant::Null()}, {I(4), Variant(D(2021, 1, 1)), I(3), I(1)},
            {I(5), Variant(D(2022, 1, 1)), I(1), I(1)}});
    costs.First();
    // Looks for kind 1 on the date of row 2. From the end, row 5 has another date and row 4 fits,
    // so row 3, which fits too, is not reached. The result is handed over through the shared
    // SprChoice as well as by the cursor.
    ASSERT_TRUE(FindCostRowForDate(&costs, 2, 1));
    EXPECT_EQ(SprChoice().ID, 4); // from the end: the first of kind 1 on 01.01.2021
    EXPECT_TRUE(SprChoice().Choose);
    EXPECT_EQ(costs.FieldByName(QStringLiteral("ID")).AsInteger(), 4);
    costs.Locate(QStringLiteral("ID"), I(3));
    // The date of row 1 is held by no other row, and that row is not of kind 2, so nothing is
    // found.
    EXPECT_FALSE(FindCostRowForDate(&costs, 1, 2));
    EXPECT_EQ(costs.FieldByName(QStringLiteral("ID")).AsInteger(), 3); // put back
    costs.Locate(QStringLiteral("ID"), I(1));
    // Row 1 came in with an empty ForCost_ID and now holds its own SpCost_ID, so even a search
    // changes rows.
    EXPECT_EQ(costs.FieldByName(QStringLiteral("ForCost_ID")).AsInteger(), 1); // marked on the way
}

TEST_F(ObjectRecordsTest, DetailsDialogsGiveBackWhatTheyChanged)
{
    TOrmelMemDataSet& obj
        = RefSet(QStringLiteral("obj"), {"ID:i", "EndDat:d", "SpState_ID:i", "InKazna:s", "BegDat:d", "SpBase_ID:i"},
            {{I(1), Variant::Null(), I(2), S("Y"), Variant(D(2020, 1, 1)), I(1)}});
    SetRunConst(Svc(), QStringLiteral("WithBuh"), QStringLiteral("Y"));
    bool ok = false;
    std::vector<TRunDialogRequest> dialogs;
    // Stands in for the dialogs. It changes the fields of all three forms whatever the answer, so
    // the test can see which ones each function gives back. It reads ok by reference, which lets
    // the steps below switch between accepted and cancelled.
    MoneyWindows().RunDialog = [&](const TRunDialogRequest& r) {
        dialogs.push_back(r);
        EditDataSet(r.DataSet);
        r.DataSet->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(D(2024, 5, 1)));
        r.DataSet->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(3);
        r.DataSet->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(D(2019, 1, 1)));
        r.DataSet->FieldByName(QStringLiteral("SpBase_ID")).SetAsInteger(2);
        TRunDialogResult res;
        res.Ok = ok;
        return res;
    };
    // A refused question means that the dialog is never run.
    Answers = {2}; // in the treasury: "Отмена"
    ShowArhFrm(&obj, 20, 2, true, nullptr, 0, nullptr);
    EXPECT_TRUE(dialogs.empty());
    Answers = {1};
    ShowArhFrm(&obj, 20, 2, true, nullptr, 0, nullptr); // cancelled: the exclusion given back
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].FormName, QStringLiteral("TArhFrm"));
    EXPECT_TRUE(obj.FieldByName(QStringLiteral("EndDat")).IsNull());
    EXPECT_EQ(obj.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2);
    EXPECT_EQ(obj.FieldByName(QStringLiteral("BegDat")).AsDateTime().DayNumber(), D(2019, 1, 1).DayNumber()); // not its field
    // Drops what the function left changed, here BegDat, so the next step starts from the stored
    // row.
    obj.Cancel();

    ok = true;
    ShowArhFrm(&obj, 20, 2, true, nullptr, 0, nullptr);
    EXPECT_EQ(obj.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 3);
    // The accepted dialog also changed the fields of the other forms. They are set back by hand
    // before the post, so that the later steps start from 01.01.2020 and base 1.
    obj.FieldByName(QStringLiteral("BegDat")).SetValue(Variant(D(2020, 1, 1)));
    obj.FieldByName(QStringLiteral("SpBase_ID")).SetAsInteger(1);
    obj.Post();
    Questions.clear();
    ok = false;
    ShowArhFrm(&obj, 20, 2, false, nullptr, 0, nullptr); // an end date: no question; not shown: nothing given back
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(obj.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 3);
    obj.Cancel();
    // The dialog is cancelled here too, yet in mode 7 its value 2 stays; in mode 2 below the
    // stored 1 comes back.
    ShowBaseFrm(&obj, 20, 7); // mode 7 never gives back
    EXPECT_EQ(obj.FieldByName(QStringLiteral("SpBase_ID")).AsInteger(), 2);
    obj.Cancel();
    ShowBaseFrm(&obj, 20, 2);
    EXPECT_EQ(obj.FieldByName(QStringLiteral("SpBase_ID")).AsInteger(), 1);
    obj.Cancel();
    // BegDat belongs to this form, so here the cancelled change is given back, unlike in
    // ShowArhFrm.
    ShowCreateFrm(&obj, 20, 2, true, nullptr, 0, nullptr);
    EXPECT_EQ(dialogs.back().Caption, QStringLiteral("Сведения о включении"));
    EXPECT_EQ(obj.FieldByName(QStringLiteral("BegDat")).AsDateTime().DayNumber(), D(2020, 1, 1).DayNumber());
    obj.Cancel();

    TOrmelMemDataSet& master = RefSet(QStringLiteral("master"), {"ID:i", "SpOwnerType_ID:i"}, {{I(1), I(1)}});
    TOrmelMemDataSet& detail = RefSet(QStringLiteral("detail"), {"ID:i", "SpPomType_ID:i"});
    EXPECT_EQ(GetMasterDataSet(&detail), nullptr);
    db::TDataSource source;
    source.SetDataSet(&master);
    detail.SetMasterSource(&source);
    EXPECT_EQ(GetMasterDataSet(&detail), &master);
    EXPECT_TRUE(MasterHasOwnerType(&detail));
    EXPECT_FALSE(MasterHasPartsName(&detail));
    // The master has neither field; SpPomType_ID in the detail set itself is enough.
    EXPECT_TRUE(HasPartsOrPomType(&detail));
    // The source is a local object, so the set must let go of it before it is destroyed.
    detail.SetMasterSource(nullptr);
}

TEST_F(ObjectRecordsTest, TheOwnerOfCoefficientRowsByTheirMaster)
{
    // The sets stay empty because the choice depends on which fields a set has and not on its
    // rows.
    TOrmelMemDataSet& card = RefSet(QStringLiteral("card"), {"ID:i"});
    TOrmelMemDataSet& ownerRow = RefSet(QStringLiteral("ownerRow"), {"ID:i", "SpOwnerType_ID:i"});
    TOrmelMemDataSet& part = RefSet(QStringLiteral("part"), {"ID:i", "SpPartsName_ID:i"});
    TOrmelMemDataSet& object = RefSet(QStringLiteral("object"), {"ID:i"});
    TOrmelMemDataSet& partsForm = RefSet(QStringLiteral("partsForm"), {"ID:i"});
    TOrmelMemDataSet& partsFormOsn = RefSet(QStringLiteral("partsFormOsn"), {"ID:i", "IsOsn:s"});
    TOrmelMemDataSet& formOfParts = RefSet(QStringLiteral("formOfParts"), {"ID:i"});
    TOrmelMemDataSet& formOfObject = RefSet(QStringLiteral("formOfObject"), {"ID:i"});
    TOrmelMemDataSet& koef = RefSet(QStringLiteral("koef"), {"ID:i"});
    TOpenCards saved = OpenCards();
    // Puts the shared entries back however the test ends. The functions set below refer to locals
    // of this test and must not be called after it.
    struct TRestore {
        TOpenCards Cards;
        ~TRestore() { OpenCards() = Cards; }
    } restore {saved};
    db::TDataSet* partsCDS = nullptr;
    // Reads the variable at each call, so the loop below can change which parts form is open.
    OpenCards().PartsFormCDS = [&] { return partsCDS; };
    // Knows a form for two sets only; for others it gives nullptr, which makes the card the owner.
    OpenCards().FormCDSOf = [&](db::TDataSet* ADataSet) -> db::TDataSet* {
        return ADataSet == &partsFormOsn ? &formOfParts : ADataSet == &object ? &formOfObject : nullptr;
    };
    EXPECT_EQ(GetKoefOwnerDataSet(&card, &koef), &card) << "no master";
    db::TDataSource source;
    koef.SetMasterSource(&source);
    // A part takes the open parts form, or the form behind it when its rows have IsOsn. An owner
    // row goes to the card even while a parts form is open. Another master is looked up through
    // FormCDSOf, and the card is the fallback.
    struct {
        db::TDataSet* Master;
        db::TDataSet* PartsForm;
        db::TDataSet* Owner;
        const char* What;
    } cases[] = {
        {&part, &partsForm, &partsForm, "a part: the parts form's rows"},
        {&part, &partsFormOsn, &formOfParts, "a part, the form's rows with IsOsn: the form they serve"},
        {&part, nullptr, &card, "a part without an open parts form"},
        {&object, nullptr, &formOfObject, "no owner type: the form the master serves"},
        {&ownerRow, &partsForm, &card, "an owner row"},
        {&formOfParts, nullptr, &card, "a master no form serves"},
    };
    for (const auto& c : cases) {
        source.SetDataSet(c.Master);
        partsCDS = c.PartsForm;
        EXPECT_EQ(GetKoefOwnerDataSet(&card, &koef), c.Owner) << c.What;
    }
    koef.SetMasterSource(nullptr);
}

class ObjectRecordsServerTest : public MoneyFixture { };

TEST_F(ObjectRecordsServerTest, TheRegisterOfAnObject)
{
    // Takes whatever object comes first, so the test depends on no fixed ID. An empty table gives
    // an empty text, which turns into 0 and stops the test on the next line.
    const int obj = SqlText("select min(ID) from Appart").toInt();
    ASSERT_GT(obj, 0);
    EXPECT_EQ(GetObjReestrIDFromServer(obj),
        SqlText(("select SpReestr_ID from Appart where ID = " + std::to_string(obj)).c_str()).toInt());
}
