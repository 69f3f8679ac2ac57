/*
 * Checks the small helpers that the client's services share, from list parsing and rounding to
 * lookups, save points, rights, QR codes and widgets. Most tests build their datasets in memory
 * and compare the result together with what must stay unchanged: the current row, the filter or
 * the change log. The rights test swaps in a local data server and puts the former one back at the
 * end. The remaining tests act on real widgets and images, and one of them depends on the state of
 * the keyboard.
 */
#include "client/services/core/ServiceUtils.h"
#include "ServicesFixture.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetHelpers.h"
#include "client/services/exports/ReportFunctions.h"
#include "ui/OrmelTreeListCombo.h"

#include <QGroupBox>
#include <QLayout>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ServiceUtilsTest : public LocalServicesFixture { };

TEST_F(ServiceUtilsTest, RegisterLists)
{
    // Items are compared whole, so 5 is not found inside 15 or 25, and spaces around an item are
    // ignored.
    EXPECT_FALSE(IDInCommaList(5, QStringLiteral("15,25")));
    EXPECT_TRUE(IDInCommaList(5, QStringLiteral(" 3 , 5 ")));
    EXPECT_TRUE(IDInCommaList(5, QStringLiteral("5")));
    EXPECT_EQ(ParseReestrIDList(QStringLiteral("1,2,")), (std::vector<int> {1, 2}));
    EXPECT_EQ(ParseReestrIDList(QStringLiteral(" 10, 20 ")), (std::vector<int> {10, 20}));
    // One trailing comma was accepted above, but an empty item at the start or in the middle, a
    // letter or another separator is refused.
    for (const char* bad : {"1,,2", "1,a", ",1", "1;2"}) {
        try {
            ParseReestrIDList(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const EOrmelError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("В списке реестров обнаружен недопустимый символ")) << bad;
        }
    }
    EXPECT_EQ(JoinIntArray({3, 1, 2}, QStringLiteral(";")), QStringLiteral("3;1;2"));
}

TEST_F(ServiceUtilsTest, ReportVariables)
{
    TReportVariableList list;
    SetReportVariable(list, QStringLiteral("A"), Variant(int32_t(1)));
    SetReportVariable(list, QStringLiteral("A"), Variant(int32_t(2)));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(GetReportVariable(list, QStringLiteral("A")).AsInteger(), 2);
    TOrmelMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.Open();
    // The variable's name is CR_, the prefix and the field joined by an underscore, in upper case.
    // With no rows the default -1 is stored; once a row exists, its value 77 replaces it.
    SetCardReportVariable(list, &ds, QStringLiteral("AuctionBidder"), QStringLiteral("ID"), Variant(int32_t(-1)));
    EXPECT_EQ(GetReportVariable(list, QStringLiteral("CR_AUCTIONBIDDER_ID")).AsInteger(), -1); // empty: the default
    ds.AppendRecord({Variant(int32_t(77))});
    SetCardReportVariable(list, &ds, QStringLiteral("AuctionBidder"), QStringLiteral("ID"), Variant(int32_t(-1)));
    EXPECT_EQ(GetReportVariable(list, QStringLiteral("CR_AUCTIONBIDDER_ID")).AsInteger(), 77);
    // Variable names are matched with case, so the lower-case name finds nothing and gives null.
    EXPECT_TRUE(GetReportVariable(list, QStringLiteral("cr_auctionbidder_id")).IsNull());
}

TEST_F(ServiceUtilsTest, SmallUtilities)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(RoundToDigits(0, 2.5), 2);
    EXPECT_EQ(RoundToDigits(0, 3.5), 4);
    // As a double 1.005 lies slightly below the midpoint, so the added 1e-9 lifts it clearly above
    // and the result does not hang on the rule for halves.
    EXPECT_DOUBLE_EQ(RoundToDigits(2, 1.005 + 1e-9), 1.01);
    // With true the markers go along with the text between them; with false they stay. If the
    // closing marker comes first, the text is returned unchanged.
    EXPECT_EQ(CutBetweenMarkers(QStringLiteral("a<b>x</b>c"), QStringLiteral("<b>"), QStringLiteral("</b>"), true),
        QStringLiteral("ac"));
    EXPECT_EQ(CutBetweenMarkers(QStringLiteral("a<b>x</b>c"), QStringLiteral("<b>"), QStringLiteral("</b>"), false),
        QStringLiteral("a<b></b>c"));
    EXPECT_EQ(CutBetweenMarkers(QStringLiteral("a</b>x<b>c"), QStringLiteral("<b>"), QStringLiteral("</b>"), true),
        QStringLiteral("a</b>x<b>c"));
    EXPECT_EQ(GetSHA512Hex(QStringLiteral("abc")),
        QStringLiteral("DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D44236"
                       "43CE80E2A9AC94FA54CA49F"));
    // The Cyrillic letter is hashed as a question mark, so the two texts give the same digest.
    EXPECT_EQ(GetSHA512Hex(QStringLiteral("пa")), GetSHA512Hex(QStringLiteral("?a")));
    EXPECT_EQ(KeyboardLayoutText(QStringLiteral("ru_RU")), QStringLiteral(" Ru"));
    EXPECT_EQ(KeyboardLayoutText(QStringLiteral("uk_UA")), QStringLiteral(" Uk"));
    EXPECT_EQ(KeyboardLayoutText(QStringLiteral("en_US")), QStringLiteral(" En"));
    EXPECT_EQ(KeyboardLayoutText(QStringLiteral("be_BY")), QStringLiteral(" ??"));
    // the flag of the rights store, never the account's number
    EXPECT_FALSE(IsUserGrandAdmin(1, false, false));
    // Both flags must be set: either one alone is not enough, whatever the user's number.
    EXPECT_FALSE(IsUserGrandAdmin(1, true, false));
    EXPECT_FALSE(IsUserGrandAdmin(2, false, true));
    EXPECT_TRUE(IsUserGrandAdmin(2, true, true));
    // The leading Sp and the trailing _ID are cut off and the rest is put in upper case.
    EXPECT_EQ(NameFieldOfIDField(QStringLiteral("SpDocType_ID")), QStringLiteral("DOCTYPE"));
    TCardParams params {{QStringLiteral("ShowEtapID"), Variant(int32_t(5))}};
    // Unlike report variables, card parameters are found without regard to case.
    EXPECT_EQ(GetCardParamValue(QStringLiteral("showetapid"), params).AsInteger(), 5);
    EXPECT_TRUE(GetCardParamValue(QStringLiteral("Other"), params).IsNull());
    EXPECT_NO_THROW(CheckSQLIdentifier(QStringLiteral("cfg.SpMenu")));
    EXPECT_ANY_THROW(CheckSQLIdentifier(QStringLiteral("Files where 1=1")));
}

TEST_F(ServiceUtilsTest, NameOfAReferenceIDWithoutLeavingChanges)
{
    TOrmelMemDataSet docTypes;
    docTypes.SetName(QStringLiteral("SpDocTypeCDS"));
    docTypes.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    docTypes.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    docTypes.Open();
    docTypes.AppendRecord({Variant(int32_t(4)), Variant(QStringLiteral("Паспорт"))});
    docTypes.AppendRecord({Variant(int32_t(5)), Variant(QStringLiteral("Договор"))});
    // The filter hides document type 5, the one the row below refers to.
    docTypes.SetFilter(QStringLiteral("ID = 4"));
    docTypes.SetFiltered(true);

    TOrmelClientDataSet docs;
    db::TField& id = docs.AddField(QStringLiteral("SpDocType_ID"), TFieldType::ftInteger);
    docs.AddField(QStringLiteral("DocType"), TFieldType::ftString, 40);
    docs.CreateDataSet();
    docs.AppendRecord({Variant(int32_t(5)), Variant::Null()});
    // The appended row would itself count as a change. Merging the log first makes the later count
    // show only what filling the name left behind.
    docs.MergeChangeLog();
    // The target field is not passed in: it follows from the name of the ID field, SpDocType_ID
    // leading to DocType.
    FillNameByIDField(id, &docTypes, {}, QStringLiteral("ID"), QStringLiteral("Name"));
    EXPECT_EQ(docs.FieldByName(QStringLiteral("DocType")).AsString(), QStringLiteral("Договор")); // found past the filter
    EXPECT_EQ(docs.ChangeCount(), 0);
    EXPECT_TRUE(docTypes.Filtered());
}

TEST_F(ServiceUtilsTest, BalanceHolderNeedsAFutureHolderEndingAtMostADayBefore)
{
    auto date = [](int d) { return Variant(TDateTime::EncodeDate(2020, 1, d)); };
    // The second row starts on 10 January. An end on the 9th joins it without a gap and is
    // accepted; an end on the 8th leaves the 9th uncovered and is refused.
    for (auto [futureEnd, accepted] : {std::pair {9, true}, std::pair {8, false}}) {
        TOrmelMemDataSet owners;
        owners.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        owners.AddField(QStringLiteral("SpOwnerType_ID"), TFieldType::ftInteger);
        owners.AddField(QStringLiteral("SpOwner_ID"), TFieldType::ftInteger);
        owners.AddField(QStringLiteral("BegDat"), TFieldType::ftDate);
        owners.AddField(QStringLiteral("EndDat"), TFieldType::ftDate);
        owners.Open();
        owners.AppendRecord({Variant(int32_t(1)), Variant(int32_t(9)), Variant(int32_t(50)), date(1), date(futureEnd)});
        owners.AppendRecord({Variant(int32_t(2)), Variant(int32_t(1)), Variant(int32_t(50)), date(10), Variant::Null()});
        EXPECT_EQ(CheckFutureBalanceHolder(owners, 20, 9, false, QStringLiteral("Y")), accepted) << futureEnd;
        EXPECT_EQ(owners.FieldByName(QStringLiteral("ID")).AsInteger(), 2); // back on its row
        // The rule does not apply with "N", nor with 8 as the second argument, so both calls pass
        // even when the gap exists.
        EXPECT_TRUE(CheckFutureBalanceHolder(owners, 20, 9, false, QStringLiteral("N")));
        EXPECT_TRUE(CheckFutureBalanceHolder(owners, 8, 9, false, QStringLiteral("Y")));
    }
}

TEST_F(ServiceUtilsTest, SavePointsOfNestedDetails)
{
    TOrmelClientDataSet master;
    master.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    db::TField& a = master.AddField(QStringLiteral("A"), TFieldType::ftDataSet);
    db::TField& b = master.AddField(QStringLiteral("B"), TFieldType::ftDataSet);
    // Declared after the master, so they are destroyed before the fields they are attached to.
    TOrmelClientDataSet na, nb;
    na.SetDataSetField(&a);
    nb.SetDataSetField(&b);
    na.AddField(QStringLiteral("X"), TFieldType::ftInteger);
    nb.AddField(QStringLiteral("Y"), TFieldType::ftInteger);
    master.CreateDataSet();
    master.AppendRecord({Variant(int32_t(1)), Variant::Null(), Variant::Null()});
    TCDSSavePointArray points;
    // One point is taken for each nested set. The master itself is not among them, hence 2 and not
    // 3.
    GetCDSSavePoints(&master, points, false);
    EXPECT_EQ(points.size(), 2u);
    na.AppendRecord({Variant(int32_t(7))});
    EXPECT_EQ(na.RecordCount(), 1);
    // Restoring undoes the row added after the save point and empties the list, so the same points
    // cannot be applied twice.
    RestoreCDSSavePoints(points);
    EXPECT_EQ(na.RecordCount(), 0);
    EXPECT_TRUE(points.empty());
}

TEST_F(ServiceUtilsTest, DeleteKeyEmptiesTreeLookupsThatMayChange)
{
    ui::TOrmelDBTreeListCombo combo, popup;
    for (ui::TOrmelDBTreeListCombo* c : {&combo, &popup})
        c->OrmelProperties().SetKeyValue(Variant(int32_t(5)));
    popup.ReadOnly = true;
    int key = 45; // Insert
    ClearTreeComboOnDelKey(&combo, key);
    EXPECT_EQ(combo.OrmelProperties().KeyValue().AsInteger(), 5);
    // 46 is the Delete key. It sets the value to null, not to zero.
    key = 46;
    ClearPopupTreeComboOnDelKey(&popup, key);
    EXPECT_EQ(popup.OrmelProperties().KeyValue().AsInteger(), 5); // read-only: kept
    ClearTreeComboOnDelKey(&combo, key);
    EXPECT_TRUE(combo.OrmelProperties().KeyValue().IsNull());
    // Read-only is lifted first, so that being disabled is the only thing left to keep the value.
    popup.ReadOnly = false;
    popup.setEnabled(false);
    ClearPopupTreeComboOnDelKey(&popup, key);
    EXPECT_EQ(popup.OrmelProperties().KeyValue().AsInteger(), 5); // disabled: kept
}

TEST_F(ServiceUtilsTest, ReferenceRightReadAgainOnlyForOtherValues)
{
    db::TClientDataSet& rights = Svc().DataSets().ClientDataSet(QStringLiteral("rUserRightsFromGroupCDS"));
    db::TDataPacket packet;
    for (db::TField* f : rights.Fields()) {
        db::TPacketFieldDef d;
        d.Name = f->FieldName();
        d.DataType = f->DataType();
        d.Size = f->Size();
        packet.FieldDefs.push_back(d);
    }
    // A single row of nulls is enough to grant the right: what counts is that a row came back, not
    // what it holds.
    packet.Rows.push_back(db::TPacketRow(packet.FieldDefs.size(), Variant::Null()));
    db::TLocalAppServer server;
    server.AddProvider(rights.ProviderName(), packet);
    Svc().DataSets().SetAppServer(&server);
    int opened = 0;
    rights.AfterOpen = [&](db::TDataSet&) { ++opened; };
    EXPECT_TRUE(HasUserSpRight(7, 3, 1, 10));
    EXPECT_TRUE(HasUserSpRight(7, 3, 1, 10));
    EXPECT_EQ(opened, 1);
    // The server now has no rows, so a true answer for the new values could only come from the
    // earlier read.
    server.Provider(rights.ProviderName()).Data.Rows.clear();
    EXPECT_FALSE(HasUserSpRight(7, 3, 1, 11));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(server.Provider(rights.ProviderName()).LastParams.ParamValue(QStringLiteral("Sp_ID")).AsInteger(), 11);
    // The set is closed and the usual server restored before the local server goes out of scope,
    // since the data module would otherwise keep a pointer to it.
    rights.Close();
    Svc().DataSets().SetAppServer(&Svc().Providers());
}

TEST_F(ServiceUtilsTest, QRCodesWithTheirQuietZoneAndLevels)
{
    QImage low, high;
    ASSERT_TRUE(GetQRCodeBitmap(QStringLiteral("ИНН 7701234567"), 0, 4, low, 0));
    ASSERT_TRUE(GetQRCodeBitmap(QStringLiteral("ИНН 7701234567"), 0, 4, high, 3));
    EXPECT_EQ(low.width(), low.height());
    // With one pixel per module and four empty modules on each side, the width is 21 + 4k + 8, so
    // the smallest code would be 29 pixels wide.
    EXPECT_EQ((low.width() - 8 - 21) % 4, 0) << "a QR version: 21 + 4k modules and the zone";
    EXPECT_GT(high.width(), low.width()) << "level H needs a larger version";
    const auto dark = [](const QImage& AImage, int x, int y) { return qGray(AImage.pixel(x, y)) < 128; };
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(dark(low, i, i)) << "quiet zone";
    // the three finder patterns begin with a dark corner module
    const int last = low.width() - 5;
    // The last index inside the quiet zone is the width less 5: in an image 29 pixels wide that is
    // 24, with 25 to 28 left empty.
    EXPECT_TRUE(dark(low, 4, 4));
    EXPECT_TRUE(dark(low, last, 4));
    EXPECT_TRUE(dark(low, 4, last));
    EXPECT_FALSE(dark(low, last, last)) << "no finder pattern in the fourth corner";
    QImage none;
    EXPECT_FALSE(GetQRCodeBitmap(QString(8000, QLatin1Char('x')), 0, 4, none, 3)) << "too long for any version";

    // the images follow the keyboard's state; without an X display it reads off
    QWidget on, off;
    // Only this image is placed; the other one must take over its position when the state is
    // shown.
    on.move(10, 20);
    on.show();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        EXPECT_FALSE(IsCapsLockOn());
    }
    // The state is read once and both images are compared with it, so the test passes whether the
    // lock is on or off.
    const bool caps = IsCapsLockOn();
    ShowKeyboardLayout(nullptr, &on, &off);
    EXPECT_EQ(off.pos(), QPoint(10, 20));
    EXPECT_EQ(on.isHidden(), !caps);
    EXPECT_EQ(off.isHidden(), caps);
}

// An embedded form fills its panel, which loses its caption; placing it twice adds it once.
TEST_F(ServiceUtilsTest, AFormPlacedOnAPanelFillsIt)
{
    QGroupBox panel(QStringLiteral("Помещения"));
    // Created as a separate window without a parent. Once placed it belongs to the panel, which
    // deletes it, so it must be on the heap.
    auto* form = new QWidget(nullptr, Qt::Window);
    PlaceFormOnPanel(form, &panel);
    PlaceFormOnPanel(form, &panel);
    // A child widget is visible only when its parent is shown, so this has to come before the
    // visibility check.
    panel.show();
    EXPECT_TRUE(panel.title().isEmpty());
    EXPECT_EQ(form->parentWidget(), &panel);
    EXPECT_FALSE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(panel.layout());
    EXPECT_EQ(panel.layout()->count(), 1);
    EXPECT_EQ(panel.layout()->contentsMargins(), QMargins());
}
