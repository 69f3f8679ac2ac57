#include "RulesFixture.h"
#include "db/DataSource.h"

#include <deque>
#include <map>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;

using namespace ormel::client::datasets::test;

// Bindings join three things by name: a dataset, one of its events and a handler. On refuses with
// EOrmelError when the event already has a handler, or when the dataset or the handler is unknown,
// so a misspelt name surfaces at registration and not as a rule that silently does not run.
TEST(RuleRegistry, NamesAndBindingsAreRegisteredOnce)
{
    TRuleRegistry r;
    RegisterAllRules(r);
    EXPECT_THROW(RegisterAdminRules(r), EOrmelError); // the same names again
    EXPECT_THROW(r.On("SpReportsCDS", deBeforePost, "SpReportsCDSAfterPost"), EOrmelError); // event taken
    EXPECT_THROW(r.On("NoSuchCDS", deAfterPost, "SpReportsCDSAfterPost"), EOrmelError);
    EXPECT_THROW(r.On("SpMenuCDS", deAfterPost, "NoSuchHandler"), EOrmelError);
    // a dataset shares a handler by naming it
    auto handlerOf = [&](const char* ds) {
        // Walks the bindings and returns the handler of the first one that matches both the
        // dataset and the OnCalcFields event; the event has to be tested too, because a dataset
        // may have bindings for several events.
        for (const auto& b : r.Bindings())
            if (b.DataSet == QLatin1String(ds) && b.Event == deOnCalcFields)
                return b.Handler;
        // A dataset without such a binding yields a null string, which equals none of the names
        // expected below, so a lost binding shows up as a failed comparison.
        return QString();
    };
    EXPECT_EQ(handlerOf("_ChangesDLCDS"), "_OwnersDLCDSCalcFields");
    EXPECT_EQ(handlerOf("_OwnerKaznaDOLCDS"), "_OwnerKaznaDLCDSCalcFields");
    EXPECT_EQ(handlerOf("_OwnerKaznaKoefCDS"), "_OwnerKaznaLKoefCDSCalcFields");
}

// Cards close in any order: the reference is always the latest window still open, never one already gone,
// and a window that closes first does not take a later one's place with it.
TEST(OwningWindows, TheReferenceIsTheLatestWindowStillOpenWhateverOrderTheyClose)
{
    // The windows still open under the reference go, oldest first: a; a b; b; b c; c; c b; c;
    // none. Find has to give the last of these after each step, which a single remembered previous
    // window could not do when the older card closes first.
    TOwningWindows w;
    TStandInWindow a, b, c;
    const QString ref = QStringLiteral("Tek_CardFrm");
    // Register returns the window that was current before the call, or null for the first one. The
    // results below also show that closing a leaves no trace: registering c afterwards gives b and
    // not a.
    EXPECT_EQ(w.Register(ref, &a), nullptr);
    EXPECT_EQ(w.Register(ref, &b), &a);
    w.Unregister(ref, &a); // the first card closes while the second is open
    EXPECT_EQ(w.Find(ref), &b);
    EXPECT_EQ(w.Register(ref, &c), &b);
    w.Unregister(ref, &b);
    EXPECT_EQ(w.Find(ref), &c);
    w.Register(ref, &b); // a window made current again goes on top once
    w.Unregister(ref, &b);
    EXPECT_EQ(w.Find(ref), &c);
    w.Unregister(ref, &c);
    EXPECT_EQ(w.Find(ref), nullptr);
    // Taking a window away from a reference that was not registered has to be harmless and must
    // not leave an entry behind that Find would then return.
    w.Unregister(QStringLiteral("Tek_Other"), &c); // a reference never set
    EXPECT_EQ(w.Find(QStringLiteral("Tek_Other")), nullptr);
}

// A document needs a direction and something besides; rows posted by code pass.
TEST_F(TRulesFixture, AuctionDocumentNeedsItsInformation)
{
    TStandInWindow docs;
    Windows.Register("Tek_DocFrm", &docs);
    TOrmelClientDataSet& ds = Open("_AuctionDocsCDS");

    ds.Append();
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Направление документа обязательно должно быть указано!"));
    EXPECT_EQ(docs.Focused, QStringList {"DocNaprDBLEdit"});

    // The refused row is still in insert, so the fields are set without another Append. A key and
    // a direction alone do not count as information about the document, hence the second refusal
    // with another message and another editor.
    Set(ds, "Id", 7);
    Set(ds, "SpDocNapr_ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Информация по документу не введена!"));
    EXPECT_EQ(docs.Focused.last(), "NDocDBEdit");
    EXPECT_EQ(ds.State(), dsInsert);
    // The checks run before the row is stored: after two refusals the change log is still empty,
    // and it grows to one entry only when the number is given and the post goes through.
    EXPECT_EQ(ds.ChangeCount(), 0);

    Set(ds, "NDoc", QStringLiteral("15"));
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 1);

    // the window closed, hidden, deaf, or the rows filled by code: no rule
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // Each pass spoils one condition and keeps the others favourable: 0 registers null instead
        // of the window, 1 hides it, 2 makes it not listening, 3 turns the dataset's controls off.
        // So any one of the four must be enough to silence the rule.
        docs.IsVisible = c != 1;
        docs.Listening = c != 2;
        Windows.Register("Tek_DocFrm", c == 0 ? nullptr : &docs);
        if (c == 3)
            ds.DisableControls();
        // The row appended below is left empty, which was refused at the start of this test. A
        // post that returns normally and an unchanged number of messages together show that the
        // rule did not run.
        const size_t shown = Shown.size();
        ds.Append();
        ds.Post();
        EXPECT_EQ(Shown.size(), shown);
        if (c == 3)
            ds.EnableControls();
    }
}

// Reports A → B, then B → A: B is refused after its post, its link cleared and it stays in edit.
TEST_F(TRulesFixture, LinkedReportsCycleIsUndone)
{
    TOrmelClientDataSet& ds = Open("SpReportsCDS");
    // The records give only the key, so the three reports start without a link. Locate names the
    // key as Id and passes int32_t, the type used when the rows were appended.
    ds.AppendRecord({int32_t(1)});
    ds.AppendRecord({int32_t(2)});
    ds.AppendRecord({int32_t(3)});
    ASSERT_TRUE(ds.Locate("Id", int32_t(1)));
    ds.Edit();
    Set(ds, "LinkedSpReport_ID", 2);
    ds.Post(); // A → B: no cycle
    EXPECT_TRUE(Shown.empty());
    ASSERT_TRUE(ds.Locate("Id", int32_t(3)));
    ds.Edit();
    Set(ds, "LinkedSpReport_ID", 1);
    // The chain from the row just posted is 3 → 1 → 2, and report 2 has no link yet, so it ends
    // without coming back to 3. A long chain must not be taken for a cycle.
    ds.Post(); // C → A → B: no cycle either
    EXPECT_TRUE(Shown.empty());

    ASSERT_TRUE(ds.Locate("Id", int32_t(2)));
    ds.Edit();
    // This link closes the loop: 2 → 1 → 2. The message names the row that was posted and the row
    // it points to, here 2 and 1.
    Set(ds, "LinkedSpReport_ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].first, dmkError);
    EXPECT_EQ(Shown[0].second, QStringLiteral("В связанных отчетах обнаружена циклическая ссылка!\r\n2 -><- 1"));
    // Whatever following the links did to the cursor and the controls, the user must end on the
    // refused row, in edit, with the link emptied and the controls on again. The emptied link also
    // breaks the loop in the stored data once the row is posted again.
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 2);
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_TRUE(ds.FieldByName("LinkedSpReport_ID").IsNull());
    EXPECT_FALSE(ds.ControlsDisabled());
}

// The linked report's name means something only together with the link. The row sets the name and
// leaves LinkedSpReport_ID null, so the post has to empty the name too; otherwise a report would
// show the name of one it no longer points to.
TEST_F(TRulesFixture, LinkedReportNameGoesWithItsLink)
{
    TOrmelClientDataSet& ds = Open("SpReportsCDS");
    ds.Append();
    Set(ds, "Id", 1);
    Set(ds, "LinkedReportName", QStringLiteral("Старый"));
    ds.Post();
    EXPECT_TRUE(ds.FieldByName("LinkedReportName").IsNull());
}

// First the SQL text built from the data type's template, then the editor's checks. The types are
// filled in before the fields, because the template is looked up by the type's ID while the field
// row is handled.
TEST_F(TRulesFixture, AdditionalFieldFormatAndChecks)
{
    TOrmelClientDataSet& types = Open("SpDataTypeCDS");
    types.Append();
    Set(types, "ID", 2);
    Set(types, "DefaultSQLFormat", QStringLiteral("numeric([Precision],[Size])"));
    types.Post();
    types.Append();
    Set(types, "ID", 3);
    Set(types, "DefaultSQLFormat", QStringLiteral("varchar([Size]) [Size]"));
    types.Post();

    TOrmelClientDataSet& ds = Open("SpMoreFieldsCDS");
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "coreSpDataType_ID", 2);
    Set(ds, "Precision", 15);
    Set(ds, "Size", 2);
    ds.Post(); // no window: no checks
    // The template numeric([Precision],[Size]) with 15 and 2 becomes numeric(15,2), which is then
    // wrapped in the cast. The placeholder <"Fields"> stays in the text as it is.
    EXPECT_EQ(ds.FieldByName("SQLFormatStr").AsString(), QStringLiteral("cast(<\"Fields\"> as numeric(15,2))"));
    ds.Edit();
    Set(ds, "coreSpDataType_ID", 3);
    ds.Post();
    // Only the first [Size] of a template is replaced: varchar([Size]) [Size] with size 2 gives
    // varchar(2) [Size]. The text is rebuilt on an edit as well, so a changed type does not keep
    // the old format.
    EXPECT_EQ(ds.FieldByName("SQLFormatStr").AsString(), QStringLiteral("cast(<\"Fields\"> as varchar(2) [Size])"));

    TStandInWindow w;
    w.Listening = false; // these checks do not ask for it
    Windows.Register("TSprMoreFieldsFrm", &w);
    struct Case {
        const char* Caption;
        Variant Type, Kind;
        const char* Fields;
        const char* Message;
        const char* Editor;
    };
    // Each refused case breaks one condition and meets the others. A caption of two blanks and a
    // Fields text of one blank count as empty. Kind 2 is refused with type 3 and accepted with
    // type 1, which the last case confirms.
    const Case cases[] = {
        {"  ", 1, Variant::Null(), "f", "Заголовок колонки обязательно должен быть указан!", "CaptionEdit"},
        {"К", Variant::Null(), Variant::Null(), "f", "Тип данных обязательно должен быть указан!", "DataTypeEdit"},
        {"К", 3, 2, "f", "Данный вид колонки допустим только для целочисленного типа данных!", "DataTypeEdit"},
        {"К", 1, 2, " ", "Значение секции \"Fields\" обязательно должно быть указано!", "FieldTextEdit"},
        {"К", 1, 2, "f", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message ? c.Message : "accepted");
        // Both logs are emptied for each case, since the focused editors are compared as a whole
        // list and the accepted case expects no message at all.
        Shown.clear();
        w.Focused.clear();
        ds.Edit();
        Set(ds, "Caption", QString::fromUtf8(c.Caption));
        Set(ds, "coreSpDataType_ID", c.Type);
        Set(ds, "coreSpColumnKind_ID", c.Kind);
        Set(ds, "FieldText", QString::fromUtf8(c.Fields));
        if (c.Message) {
            EXPECT_THROW(ds.Post(), EAbort);
            EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
            EXPECT_EQ(w.Focused, QStringList {c.Editor});
            // Cancel throws away the refused values, so the next case's Edit starts from the
            // stored row and not from a row already in edit.
            ds.Cancel();
        } else {
            ds.Post();
            EXPECT_TRUE(Shown.empty());
        }
    }
}

// A refused group stays in edit and never reaches the server; the save sends only the posted row.
TEST_F(TRulesFixture, RefusedGroupIsNotSaved)
{
    // The provider's packet is described from the catalogue's own field rows, but only those of
    // the data kind. Calculated and other client-side fields are not part of what the server
    // stores, so they are left out.
    TPacketFieldDefs defs;
    for (const TFieldRow& f : FieldRows("rUsersCDS"))
        if (f.Kind == TFieldKind::fkData)
            defs.push_back({QString::fromLatin1(f.Name), f.Type, f.Size});
    Server.AddProvider("rUsersProv", TDataPacket {defs, {}, {}});
    // This dataset is taken from the set and opened against the provider added above, because the
    // point of the test is what ApplyUpdates sends to it.
    TOrmelClientDataSet& ds = Sets.ClientDataSet("rUsersCDS");
    ds.Open();

    TStandInWindow users;
    Windows.Register("Tek_UsersFrm", &users);
    ds.Append();
    Set(ds, "ID", 10);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(Shown.back(), std::make_pair(dmkWarning, QStringLiteral("Наименование группы обязательно должно быть указано!")));
    EXPECT_EQ(ds.State(), dsInsert);
    ds.Cancel();
    // With the IsUser flag up the same nameless row that was refused a moment ago is accepted, so
    // the name is demanded only while the window shows groups. The flag goes down again before row
    // 12, which therefore needs its name.
    users.Flags["IsUser"] = true; // users are checked by their card
    ds.Append();
    Set(ds, "ID", 11);
    ds.Post();
    users.Flags["IsUser"] = false;
    ds.Append();
    Set(ds, "ID", 12);
    Set(ds, "Name", QStringLiteral("Бухгалтерия"));
    ds.Post();
    EXPECT_TRUE(users.Refreshed.contains("SetCheck"));
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    // The server holds rows 11 and 12. Row 10 was refused and cancelled, so it left nothing in the
    // change log to send.
    EXPECT_EQ(Server.Provider("rUsersProv").Data.Rows.size(), 2u);
}

// A new party gets its key and its claim when it is appended, not when it is posted, so both can
// be read while the row is still in insert. The claim number 42 comes from the current row of
// IskCDS, which is why a claim is posted first.
TEST_F(TRulesFixture, ClaimPartiesTakeKeysAndTheFirstIsMain)
{
    TOrmelClientDataSet& claims = Open("IskCDS");
    claims.Append();
    Set(claims, "ID", 42);
    claims.Post();
    TOrmelClientDataSet& parties = Open("IskRespondentCDS");
    parties.Append();
    EXPECT_EQ(parties.FieldByName("ID").AsInteger(), 500);
    EXPECT_EQ(parties.FieldByName("Isk_ID").AsInteger(), 42);
    parties.Post();
    // The first party of a claim becomes the main one in the post without anyone setting it. The
    // second is given N and keeps it, so the rule does not mark later parties.
    EXPECT_EQ(parties.FieldByName("IsMain").AsString(), "Y");
    parties.Append();
    Set(parties, "IsMain", QStringLiteral("N"));
    parties.Post();
    EXPECT_EQ(parties.FieldByName("ID").AsInteger(), 501);
    EXPECT_EQ(parties.FieldByName("IsMain").AsString(), "N");
    // One number is drawn for each appended row, two in all. Posting does not draw again, so the
    // keys 500 and 501 seen after Append are the ones stored.
    EXPECT_EQ(Generators, QStringList({"IskRespondent", "IskRespondent"}));
}

TEST_F(TRulesFixture, ClaimChecksAndTotals)
{
    TOrmelClientDataSet& ds = Open("IskCDS");
    ds.Append();
    Set(ds, "ID", 1);
    ds.Post();
    // With none of the sums given, the total stays null and is not shown as 0. As soon as one part
    // is present the empty ones no longer matter: 100 of SumPeni alone gives 100.
    EXPECT_TRUE(ds.FieldByName("SumAll").IsNull());
    ds.Edit();
    Set(ds, "SumPeni", 100);
    ds.Post();
    EXPECT_DOUBLE_EQ(ds.FieldByName("SumAll").AsFloat(), 100);

    TStandInWindow card;
    Windows.Register("Tek_IskCardFrm", &card);
    // this card's checks run even while the controls are off
    ds.DisableControls();
    ds.Edit();
    EXPECT_THROW(ds.Post(), EAbort);
    ds.EnableControls();
    EXPECT_EQ(LastMessage(), QStringLiteral("Описание процесса обязательно должно быть указано!"));
    // The refused post left the row in edit, so it is corrected in place. The dates are then set
    // in the wrong order, 2 May to 1 May, to reach the next check.
    Set(ds, "Name", QStringLiteral("Взыскание"));
    Set(ds, "PenaltyBegDat", TDateTime::EncodeDate(2024, 5, 2));
    Set(ds, "PenaltyEndDat", TDateTime::EncodeDate(2024, 5, 1));
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(),
        QStringLiteral("Дата начала взыскания пени/штрафов не может быть позже даты окончания взыскания пени/штрафов!"));
    EXPECT_EQ(card.Focused.last(), "PenaltyBegDatEdit");
    // The same day for both dates passes: only a beginning later than the end is refused.
    Set(ds, "PenaltyEndDat", TDateTime::EncodeDate(2024, 5, 2));
    ds.Post();
}

// The display text of a linked document is assembled from whatever parts the row has. With nothing
// but the number 15 it is "№ 15", without stray blanks in front for the absent parts.
TEST_F(TRulesFixture, DocumentLinkTexts)
{
    TOrmelClientDataSet& links = Open("_OwnersDLCDS");
    links.Append();
    Set(links, "ID", 1);
    Set(links, "NDoc", QStringLiteral("15"));
    links.Post();
    EXPECT_EQ(links.FieldByName("DisplayStr").AsString(), QStringLiteral("№ 15"));

    TOrmelClientDataSet& typed = Open("IskEtapDLCDS");
    typed.Append();
    Set(typed, "ID", 1);
    Set(typed, "NDoc", QStringLiteral("15"));
    typed.Post();
    EXPECT_EQ(typed.FieldByName("DisplayStr").AsString(), QStringLiteral("№ 15")); // a null type adds nothing
    // Here it is only checked that the shared handler really arrived on the opened dataset; the
    // name it is bound by is checked in the registry test.
    EXPECT_EQ(Open("_ChangesDLCDS").OnCalcFields != nullptr, true);
}

// Shares are shown as a fraction and as a percentage. A missing denominator counts as 1, so 1 over
// nothing gives "1" and "100%" and not "1/1" or an empty text.
TEST_F(TRulesFixture, SharesAndCoefficients)
{
    TOrmelClientDataSet& shares = Open("ObjDoljaCDS_");
    shares.Append();
    Set(shares, "ID", 1);
    Set(shares, "Dolja_Up", 1);
    shares.Post();
    EXPECT_EQ(shares.FieldByName("Dolja").AsString(), "1");
    EXPECT_EQ(shares.FieldByName("DoljaProc").AsString(), "100%");
    shares.Edit();
    Set(shares, "Dolja_Down", 3);
    shares.Post();
    EXPECT_EQ(shares.FieldByName("Dolja").AsString(), "1/3");
    // at full precision, cut to the field's ten characters
    EXPECT_EQ(shares.FieldByName("DoljaProc").AsString(), QStringLiteral("33,3333333"));
    shares.Edit();
    // Without this substitution the percentage would need a division by zero. The fraction, too,
    // falls back to the plain numerator.
    Set(shares, "Dolja_Down", 0); // counts as 1
    shares.Post();
    EXPECT_EQ(shares.FieldByName("Dolja").AsString(), "1");

    TOrmelClientDataSet& koef = Open("_OwnerKaznaKoefCDS");
    koef.Append();
    Set(koef, "ID", 1);
    Set(koef, "SpKoef_ID", 1);
    Set(koef, "Val", 2.5);
    koef.Post();
    // For coefficient 1 the effective value is the row's own 2.5. For coefficient 2 it becomes 4.0
    // although Val still holds 2.5, so the source of the value depends on the kind of coefficient
    // and not on which field is filled.
    EXPECT_DOUBLE_EQ(koef.FieldByName("RealVal").AsFloat(), 2.5);
    koef.Edit();
    Set(koef, "SpKoef_ID", 2); // the value comes from the book
    koef.Post();
    EXPECT_DOUBLE_EQ(koef.FieldByName("RealVal").AsFloat(), 4.0);
}

// The routines shared with the object lists, on a dataset of the catalogue.
TEST_F(TRulesFixture, FullCadastralNumberAndContractText)
{
    TOrmelClientDataSet& ds = Open("AppartCDS");
    // The test puts its own handler on the event, so the two shared routines run on the dataset's
    // recalculation and their results can be read from ordinary calculated fields.
    ds.OnCalcFields = [](TDataSet& d) {
        CalcFullKNum(d);
        SetDogDisplayStr(d);
    };
    struct Case {
        const char *Area, *Kvartal, *KNum, *KNum2, *Kadastr, *Expected;
    };
    // The first three parts are joined without separators and KNum2 is added after a colon: "1",
    // "2", "3" and "4" give "123:4". KNum2 alone is enough to make a number, ":7". Kadastr is
    // used, with its prefix, only when all four parts are empty.
    const Case cases[] = {
        {"01", "002", "0003", "", "К-1", "010020003"},
        {"", "", "", "", "К-1", "УН: К-1"},
        {"", "", "", "7", "К-1", ":7"},
        {"1", "2", "3", "4", "", "123:4"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        ds.Append();
        Set(ds, "ID", ++id);
        Set(ds, "Area", QString::fromUtf8(c.Area));
        Set(ds, "Kvartal", QString::fromUtf8(c.Kvartal));
        Set(ds, "KNum", QString::fromUtf8(c.KNum));
        Set(ds, "KNum2", QString::fromUtf8(c.KNum2));
        Set(ds, "Kadastr", QString::fromUtf8(c.Kadastr));
        ds.Post();
        EXPECT_EQ(ds.FieldByName("FullKNum").AsString(), QString::fromUtf8(c.Expected));
    }
    // The last row has no contract number, so its contract text is an empty string and not a lone
    // "№".
    EXPECT_EQ(ds.FieldByName("DogStr").AsString(), QString());
    ds.Edit();
    Set(ds, "DogNum", QStringLiteral("12"));
    ds.Post();
    // Only the number was given. The words around the date stay in the text, which is why it ends
    // in "от " with a trailing blank.
    EXPECT_EQ(ds.FieldByName("DogStr").AsString(), QStringLiteral("№ 12 от "));
}

// The excess is counted from the start price: (120 − 100) / 100 is 20 per cent. A start price of 0
// would leave nothing to divide by, so the result is null rather than 0 or an error.
TEST_F(TRulesFixture, AuctionExcessOverStartPrice)
{
    TOrmelClientDataSet& ds = Open("AuctionCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "StartSum", 100);
    Set(ds, "FinalSum", 120);
    ds.Post();
    EXPECT_DOUBLE_EQ(ds.FieldByName("ExcessPercent").AsFloat(), 20);
    ds.Edit();
    Set(ds, "StartSum", 0);
    ds.Post();
    EXPECT_TRUE(ds.FieldByName("ExcessPercent").IsNull());
}

// A row without its key is refused whatever posted it.
TEST_F(TRulesFixture, OperationWithoutIdIsRefused)
{
    for (const char* name : {"UNachPlatCDS_", "UserLogsCDS"}) {
        SCOPED_TRACE(name);
        TOrmelClientDataSet& ds = Open(name);
        // Turning the controls off silences many of the other checks in this program's rules, but
        // not the one on the key: a key of 0 counts as not given and is refused even here.
        ds.DisableControls();
        ds.Append();
        Set(ds, "ID", 0);
        EXPECT_THROW(ds.Post(), EAbort);
        ds.EnableControls();
        EXPECT_EQ(Shown.back().first, dmkWarning);
        // Only the beginning is compared, up to the line break, because the message goes on after
        // it with text that differs from case to case.
        EXPECT_TRUE(Shown.back().second.startsWith(QStringLiteral("Ошибка изменения данных. Идентификатор не указан.\r\n")));
        Set(ds, "ID", 5);
        ds.Post();
    }
}

// The sub-forms' required fields and date order, each case against its stand-in window.
TEST_F(TRulesFixture, DetailRowChecks)
{
    // The default-constructed date stands for "no date". It is numerically earlier than d2, so a
    // plain comparison of the two would wrongly find the beginning later than the end.
    const Variant d1 = TDateTime::EncodeDate(2024, 3, 1), d2 = TDateTime::EncodeDate(2024, 3, 2), zero = TDateTime();
    struct Case {
        const char* DataSet;
        const char* Window;
        bool Visible, Listening, FullValidate;
        std::vector<std::pair<const char*, Variant>> Values;
        const char* Message; // null: accepted
        const char* Editor;
    };
    // The flags before the values say when a rule applies. ObjLandCDS and _ObjTransferGNGCDS are
    // checked although their window is not listening. CodeCDS_ is checked while hidden and not
    // listening if the window asks for full validation, and is left alone while hidden without it.
    // Equal dates pass in the KatZemCDS_ case.
    const Case cases[] = {
        {"KatZemCDS_", "Tek_KatZemFrm", true, true, false, {}, "Категория не указана!", "KatZemDBLEdit"},
        {"KatZemCDS_", "Tek_KatZemFrm", true, true, false, {{"SpKatZem_ID", 1}, {"BegDat", d2}, {"EndDat", d1}},
            "Дата начала действия записи не может быть позже даты окончания действия!", "BegDatDBEdit"},
        {"KatZemCDS_", "Tek_KatZemFrm", true, true, false, {{"SpKatZem_ID", 1}, {"BegDat", d1}, {"EndDat", d1}}, nullptr,
            nullptr},
        {"ObjLandCDS", "Tek_ObjLandFrm", true, false, false, {}, "Объект обязательно должен быть указан!", "ObjIDEdit"},
        {"ObjLandCDS", "Tek_ObjLandFrm", true, false, false, {{"Land_ID", 5}, {"BegDat", d2}, {"EndDat", zero}}, nullptr,
            nullptr}, // a zero date is no date
        {"ChangesCDS_", "Tek_ChangesFrm", true, true, false, {{"Content", QStringLiteral("Перепланировка")}},
            "Дата изменений обязательно должна быть заполнена!", "DatDBEdit"},
        {"ObjDoljaCDS_", "Tek_ChangesFrm", true, true, false, {}, nullptr, nullptr}, // shares have no such fields
        {"_ObjTransferGNGCDS", "Tek_TransferGNGCardFrm", true, false, false, {}, "Объект обязательно должен быть указан!",
            "ObjIDEdit"},
        {"CodeCDS_", "Tek_CodeFrm", false, false, true, {}, "Обязательно должно быть указано наименование показателя!",
            "CodeDBLEdit"},
        {"CodeCDS_", "Tek_CodeFrm", false, true, false, {}, nullptr, nullptr}, // hidden without full validation
        {"DatesCDS_", "Tek_DatesFrm", true, true, false, {{"SpDateName_ID", 2}}, "Дата обязательно должна быть указана",
            "DatDbEdit"},
        {"_TransferGNGFilesCDS", "Tek_FilesFrm", true, true, false, {}, "Обязательно должен быть указан файл!", nullptr},
        {"PaspCDS", "Tek_PaspFrm", true, true, false, {}, "Тип удостоверения обязательно должен быть указан!", "PaspTypeDBLEdit"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.DataSet) + " " + (c.Message ? c.Message : "accepted"));
        TStandInWindow w;
        w.IsVisible = c.Visible;
        w.Listening = c.Listening;
        w.Flags["UseFullValidate"] = c.FullValidate;
        Windows.Register(c.Window, &w);
        Shown.clear();
        TOrmelClientDataSet& ds = Open(c.DataSet);
        ds.Append();
        Set(ds, "ID", ++id);
        for (const auto& [field, value] : c.Values)
            Set(ds, field, value);
        if (c.Message) {
            EXPECT_THROW(ds.Post(), EAbort);
            EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
            // A message without an editor must leave the focus log empty, as in the case of the
            // file row, so a null name is compared as an empty list and not skipped.
            EXPECT_EQ(w.Focused, c.Editor ? QStringList {c.Editor} : QStringList());
            ds.Cancel();
        } else {
            ds.Post();
            EXPECT_TRUE(Shown.empty());
        }
        Windows.Register(c.Window, nullptr);
    }
}

// A category that needs no element lets the element stay empty; the form's wording follows its kind.
TEST_F(TRulesFixture, ClassificationElementByCategory)
{
    // The book the rule consults: category 1 needs an element, category 2 is marked Y and does
    // not. The dataset is a local, so the lookup set below is valid only while this test runs.
    TOrmelMemDataSet categories;
    categories.FieldDefs().Add("ID", TFieldType::ftInteger);
    categories.FieldDefs().Add("NotNeedClassification", TFieldType::ftString, 1);
    categories.CreateDataSet();
    categories.AppendRecord({int32_t(1), QStringLiteral("N")});
    categories.AppendRecord({int32_t(2), QStringLiteral("Y")});
    Env.Stand.RefBook
        = [&](const QString& name) -> TDataSet* { return name == "SpClassificationCategoryCDS" ? &categories : nullptr; };

    TStandInWindow w;
    w.Flags["IsEmergencySystem"] = true;
    Windows.Register("Tek_ClassificationFrm", &w);
    TOrmelClientDataSet& ds = Open("ClassificationCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Категория стадии аварийности обязательно должна быть указана!"));
    // Category 1 lets the row past the first check and still demands the element. The wording is
    // chosen at each post from the IsEmergencySystem flag: flipping it below changes "Стадия" to
    // "Элемент" on the very same row.
    Set(ds, "SpClassificationCategory_ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Стадия обязательно должна быть указана!"));
    w.Flags["IsEmergencySystem"] = false;
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Элемент обязательно должен быть указан!"));
    // Nothing but the category changes here, so the post succeeds solely because the book marks
    // category 2 as needing no element.
    Set(ds, "SpClassificationCategory_ID", 2);
    ds.Post();
}

// Two calculated fields of a subject's detail rows. Both are built from partly filled rows,
// because the usual trouble is an empty part spoiling the whole text or sum.
TEST_F(TRulesFixture, SubjectDetailTexts)
{
    TOrmelClientDataSet& names = Open("UrFizNameHistCDS");
    names.Append();
    Set(names, "ID", 1);
    Set(names, "NDoc", QStringLiteral("4"));
    names.Post();
    EXPECT_EQ(names.FieldByName("Doc").AsString(), QStringLiteral("№ 4")); // no type: trimmed

    TOrmelClientDataSet& steps = Open("_BankrotStepCDS");
    steps.Append();
    Set(steps, "ID", 1);
    Set(steps, "SummZadolgFirst", 10);
    Set(steps, "SummZadolgThird", 5);
    steps.Post();
    // The row gives 10 and 5 and gets 15: an amount left null must not turn the total into null.
    EXPECT_DOUBLE_EQ(steps.FieldByName("SummNewAll").AsFloat(), 15);
}

// The year check has its bound between the two values used here: 1900 is refused and 1901
// accepted. Whether a period is needed as well is decided by a constant, which is why the same row
// is refused and then accepted below without being changed.
TEST_F(TRulesFixture, LandControlPlansAndTexts)
{
    TOrmelClientDataSet& plans = Open("zkPlanCDS");
    plans.Append();
    Set(plans, "ID", 1);
    Set(plans, "Year", 1900);
    EXPECT_THROW(plans.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Год должен быть указан!"));
    Set(plans, "Year", 1901);
    Constants["zkPlanSpPeriodTypeID"] = "3"; // plans by period
    EXPECT_THROW(plans.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Период должен быть указан!"));
    Constants.clear();
    plans.Post();
    // The name is calculated from the year and the parts after it. Those parts are empty here, and
    // what separates them stays: two blanks and an empty pair of brackets.
    EXPECT_EQ(plans.FieldByName("Name").AsString(), QStringLiteral("1901 год  ()"));

    TOrmelClientDataSet& objs = Open("zkObjCDS");
    objs.Append();
    Set(objs, "ID", 1);
    Set(objs, "S", 1500);
    Set(objs, "MeasureS", 1500);
    objs.Post();
    // Equal values, 1500 and 1500, give the text that the figure agrees with the measurement.
    // Different ones quote the measured figure instead.
    EXPECT_EQ(objs.FieldByName("SComplianceStr").AsString(), QStringLiteral(" соответствует обмеру"));
    objs.Edit();
    Set(objs, "MeasureS", 1234567);
    objs.Post();
    // Digits are grouped in threes by a non-breaking space, U+00A0, so 1234567 is written as 1,
    // 234 and 567 with that character between them. An ordinary space in the expected text would
    // not match.
    EXPECT_EQ(objs.FieldByName("SComplianceStr").AsString(),
        QString(" (согласно обмеру: 1") + QChar(0xA0) + "234" + QChar(0xA0) + "567)");

    TOrmelClientDataSet& prescripts = Open("zkPrescriptCDS");
    prescripts.Append();
    Set(prescripts, "ID", 1);
    Set(prescripts, "SumP", 10);
    prescripts.Post();
    // The mark says whether a sum is present and is derived again at each post: Y with 10, back to
    // N once the sum is null.
    EXPECT_EQ(prescripts.FieldByName("CalcWithSum").AsString(), "Y");
    prescripts.Edit();
    Set(prescripts, "SumP", Variant::Null());
    prescripts.Post();
    EXPECT_EQ(prescripts.FieldByName("CalcWithSum").AsString(), "N");

    TOrmelClientDataSet& main = Open("zkMainCDS");
    main.Append();
    Set(main, "ID", 1);
    Set(main, "ResultNDoc", QStringLiteral("7"));
    main.Post();
    EXPECT_EQ(main.FieldByName("ResultDocStr").AsString(), QStringLiteral("№ 7"));
}

// Payment documents, notices, accrual schemes and the contribution rows: each refusal in its order,
// the row kept in insert; the calculated sums and texts.
TEST_F(TRulesFixture, PaymentAndContributionChecks)
{
    TStandInWindow kr, uv;
    Windows.Register("Tek_krppJournalFrm", &kr);
    Windows.Register("Tek_UppJournalUvFrm", &uv);
    TOrmelClientDataSet& journal = Open("krppJournalCDS");
    journal.Append();
    EXPECT_THROW(journal.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Оператор обязательно должен быть указан!"));
    Set(journal, "krSpSubj_ID", 1);
    struct TCase {
        double Summa;
        const char* Message;
    };
    // A sum as small as 0.000001 counts as no sum at all, while −5 counts as given but negative;
    // the two get different messages. With 100 the sum passes and the next check, on the date, is
    // reached.
    for (const TCase& c : {TCase {0.000001, "Сумма обязательно должна быть указана!"},
             TCase {-5, "Сумма Должна быть положительна!"}, TCase {100, "Дата платежа должна быть указана!"}}) {
        Set(journal, "Summa", c.Summa);
        EXPECT_THROW(journal.Post(), EAbort);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message)) << c.Summa;
        EXPECT_EQ(journal.State(), dsInsert);
    }
    // Four refusals, four editors in the order they happened. The sum's editor appears twice
    // because the missing and the negative sum send the focus to the same place.
    EXPECT_EQ(kr.Focused, (QStringList {"krSpSubjDBLEdit", "SummaDBEdit", "SummaDBEdit", "DatDBEdit"}));
    Set(journal, "Dat", TDateTime::EncodeDate(2025, 3, 1));
    Set(journal, "PlatNum", "12");
    EXPECT_THROW(journal.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Дата, на которую оплачивается задолженность по взносам, должна быть указана!"));
    Set(journal, "OnDat", TDateTime::EncodeDate(2025, 3, 1));
    Set(journal, "PSumma", 30);
    journal.Post();
    // The remainder is calculated from the two sums: 100 − 30 = 70.
    EXPECT_DOUBLE_EQ(journal.FieldByName("OSumma").AsFloat(), 70.0);

    TOrmelClientDataSet& notices = Open("UppJournalUvCDS");
    notices.Append();
    Set(notices, "NumUv", "  ");
    EXPECT_THROW(notices.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Не указан номер уведомления!"));
    EXPECT_EQ(uv.Focused, QStringList {"NumUvEdit"});
    uv.IsVisible = false; // closed: nothing is checked
    notices.Post();

    // No window is registered for this dataset. Its checks depend on the controls instead: the row
    // with dates in the wrong order is refused while they are on and accepted unchanged a few
    // lines below with them off.
    TOrmelClientDataSet& schemes = Open("UNPThremeCDS");
    schemes.Append();
    EXPECT_THROW(schemes.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Схема начисления обязательно должна быть указана!"));
    Set(schemes, "SpUNPThreme_ID", 3);
    Set(schemes, "BegDat", TDateTime::EncodeDate(2025, 3, 1));
    Set(schemes, "EndDat", TDateTime::EncodeDate(2025, 2, 1));
    EXPECT_THROW(schemes.Post(), EAbort);
    EXPECT_EQ(
        LastMessage(), QStringLiteral("Дата начала действия схемы начисления не может быть позже даты окончания действия!"));
    schemes.DisableControls(); // posted by code
    schemes.Post();
    schemes.EnableControls();

    // a revision with a free address text needs no address by reference; a source document does
    TOrmelClientDataSet& revisions = Open("krSourceDocRevisionCDS");
    revisions.Append();
    Set(revisions, "krSpSourceDoc_ID", 1);
    EXPECT_THROW(revisions.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Населенный пункт обязательно должен быть указан!"));
    // The free text stands in for the settlement, street and house, so the row that was refused
    // for lack of a settlement now passes. The source document below has no such way out.
    Set(revisions, "AdrStr", "ул. Мира, 1");
    revisions.Post();
    TOrmelClientDataSet& sources = Open("krSourceDocCDS");
    sources.Append();
    Set(sources, "SpGorod_ID", 1);
    Set(sources, "SpStreet_ID", 2);
    // Settlement and street are given so that the house is the first thing lacking. A single blank
    // counts as no house.
    Set(sources, "Dom", " ");
    EXPECT_THROW(sources.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Дом обязательно должен быть указан!"));
    Set(sources, "Dom", "5");
    Set(sources, "BegDat", TDateTime::EncodeDate(2025, 3, 1));
    Set(sources, "EndDat", TDateTime::EncodeDate(2025, 2, 1));
    EXPECT_THROW(sources.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Дата включения не может быть позже даты исключения!"));
}

// An operation deleted takes its linked documents with it; the import-scheme window follows its list;
// a payment document keeps its row number from its key.
TEST_F(TRulesFixture, OperationsTakeTheirDocumentsAndTheSchemeWindowFollowsItsList)
{
    TOrmelClientDataSet& ops = Open("UNachPlatCDS_");
    TOrmelClientDataSet& docs = Open("_UNachPlatDLCDS");
    for (int32_t id : {1, 2}) {
        ops.Append();
        Set(ops, "ID", id);
        ops.Post();
        for (int32_t d : {1, 2}) {
            docs.Append();
            // The documents get keys 11 and 12 for operation 1, and 21 and 22 for operation 2, so
            // either pair can be told apart after the delete.
            Set(docs, "ID", id * 10 + d);
            Set(docs, "UNachPlat_ID", id);
            docs.Post();
        }
    }
    ASSERT_TRUE(ops.Locate("ID", Variant(int32_t(1))));
    // The documents are a detail of the operations: with operation 1 current only its two of the
    // four rows are visible.
    ASSERT_EQ(docs.RecordCount(), 2);
    ops.Delete();
    ASSERT_TRUE(ops.Locate("ID", Variant(int32_t(2))));
    EXPECT_EQ(docs.RecordCount(), 2); // the other operation's documents stay
    TDataSource* master = docs.MasterSource();
    // Without its master the detail shows whatever rows it holds. Two and not four means that
    // documents 11 and 12 were really deleted; with the master still attached they might only have
    // been out of sight.
    docs.SetMasterSource(nullptr);
    EXPECT_EQ(docs.RecordCount(), 2); // and only they
    docs.SetMasterSource(master);

    TStandInWindow scheme;
    Windows.Register("TFormulaFrm2", &scheme);
    TOrmelClientDataSet& schemes = Open("FormulaImpCDS");
    for (int32_t id : {1, 2}) {
        schemes.Append();
        Set(schemes, "Id", id);
        Set(schemes, "Name", "Схема");
        schemes.Post();
    }
    // Appending the schemes already moved the list and left entries in the log. It is emptied so
    // that the one refresh expected below belongs to First.
    scheme.Refreshed.clear();
    schemes.First();
    EXPECT_EQ(scheme.Refreshed, QStringList {"ReInitAllKoefData2"});
    scheme.IsVisible = false; // closed: the list moves alone
    schemes.Last();
    EXPECT_EQ(scheme.Refreshed.size(), 1);
    Windows.Register("TFormulaFrm2", nullptr);

    TOrmelClientDataSet& journal = Open("UPPJournalCDS");
    // The row number is tested only if the catalogue gives this dataset the field. A row number of
    // 0 counts as not given and is replaced by the key, 41.
    if (journal.FindField("Recno")) {
        journal.Append();
        Set(journal, "ID", 41);
        Set(journal, "Recno", 0);
        journal.Post();
        EXPECT_EQ(journal.FieldByName("Recno").AsInteger(), 41);
    }
}

// The constants and report-object editors' checks in their order, and the query library: its window
// follows the list, a query a card type names is not deleted.
TEST_F(TRulesFixture, ConstantsReportObjectsAndTheQueryLibrary)
{
    TStandInWindow constForm, repObjForm, queryForm;
    Windows.Register("TConstFrm", &constForm);
    Windows.Register("TManageRepObjFrm", &repObjForm);
    Windows.Register("TQueryOptionFrm", &queryForm);
    TOrmelClientDataSet& consts = Open("ConstCDS");
    consts.Append();
    Set(consts, "ID", 0);
    struct TStep {
        const char* Field;
        Variant Value;
        const char* Message;
    };
    // Each step pairs a field with the message expected before that field is filled. The key 0 is
    // refused, then set to 5; that post asks for the working name, and so on, until the value is
    // filled and the post after the loop succeeds.
    const TStep constSteps[] = {{"ID", 5, "Поле КОД должно содержать целое положительное число!"},
        {"WorkName", "DefTopRecords", "Поле РАБОЧЕЕ НАИМЕНОВАНИЕ должно быть заполнено!"},
        {"Name", "Первые записи", "Поле НАИМЕНОВАНИЕ должно быть заполнено!"},
        {"Val", "100", "Поле ЗНАЧЕНИЕ должно быть заполнено!"}};
    for (const TStep& c : constSteps) {
        EXPECT_THROW(consts.Post(), EAbort) << c.Field;
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
        Set(consts, c.Field, c.Value);
    }
    consts.Post();
    // Four refusals but only three editors: the one about the code sends the focus nowhere.
    EXPECT_EQ(constForm.Focused, (QStringList {"WorkNameEdit", "NameEdit", "ValEdit"}));
    constForm.IsVisible = false; // the editor closed: rows posted by code pass
    consts.Append();
    Set(consts, "ID", 0);
    consts.Post();

    repObjForm.Values["MaxID"] = Variant(int32_t(3));
    TOrmelClientDataSet& repObjs = Open("RepObjCDS");
    repObjs.Append();
    Set(repObjs, "ID", 7);
    EXPECT_THROW(repObjs.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Не указана печатная форма!"));
    Set(repObjs, "SpRepObj_Id", 2);
    EXPECT_THROW(repObjs.Post(), EAbort);
    // Each of the two refusals adds its editor: first the report object is lacking, then the
    // report itself.
    EXPECT_EQ(repObjForm.Focused, (QStringList {"RepObjDBLEdit", "ReportEdit"}));
    Set(repObjs, "SpReports_ID", 4);
    repObjs.Post();
    EXPECT_EQ(repObjForm.Values["MaxID"].AsInteger(), 7); // the next code the window offers follows

    // Answers the question whether any card type names the query: no deletion for query 1, and
    // permission for anything else. The table and field names are compared exactly, so a rule
    // asking about another field would wrongly get its permission and fail the test.
    Env.Stand.CanDeleteRecord = [](const QString& table, const QString& field, int32_t id) {
        return !(table == "SpCardsType" && field == "qlMain_ID" && id == 1);
    };
    TOrmelClientDataSet& queries = Open("SpQueryCDS");
    for (int32_t id : {1, 2}) {
        queries.Append();
        Set(queries, "Id", id);
        queries.Post();
    }
    queryForm.Refreshed.clear();
    queries.First();
    EXPECT_EQ(queryForm.Refreshed, QStringList {"CanQuery"});
    // First left query 1 current, the one in use. The refused delete must leave both rows in
    // place; query 2, reached by Last, then goes without objection.
    EXPECT_THROW(queries.Delete(), EAbort);
    EXPECT_EQ(queries.RecordCount(), 2);
    queries.Last();
    queries.Delete();
    EXPECT_EQ(queries.RecordCount(), 1);
    for (const char* w : {"TConstFrm", "TManageRepObjFrm", "TQueryOptionFrm"})
        Windows.Register(w, nullptr);
}

// Follows one contribution row from append to a later edit, to see both what the form refuses and
// what it is told. The IsAfterAppend value lives in the window, so it shows whether a rule wrote
// to it.
TEST_F(TRulesFixture, ContributionRowsAndRunsOfTheJournals)
{
    TStandInWindow form;
    Windows.Register("Tek_krNachPlatFrm", &form);
    TOrmelClientDataSet& rows = Open("krNachPlatCDS_");
    rows.Append();
    EXPECT_TRUE(form.Values["IsAfterAppend"].AsBoolean()); // the window knows a row is being added
    Set(rows, "ID", 0);
    EXPECT_THROW(rows.Post(), EAbort); // before any check of the form
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Ошибка изменения данных. Идентификатор не указан.")));
    // The form would have had something to object to in a row this empty. No focused editor means
    // the key check stopped the post first.
    EXPECT_TRUE(form.Focused.isEmpty());
    Set(rows, "ID", 1);
    Set(rows, "krSpNPType_ID", 1);
    Set(rows, "Subj_ID", 2);
    Set(rows, "Obj_ID", 3);
    Set(rows, "Summa", 10);
    Set(rows, "Dat", TDateTime::EncodeDate(2025, 5, 20));
    EXPECT_THROW(rows.Post(), EAbort); // an accrual needs its period
    EXPECT_EQ(LastMessage(), QStringLiteral("Период начисления обязательно должен быть указан!"));
    EXPECT_EQ(form.Focused.last(), "PeriodDBLEdit");
    // With the window not listening its checks do not run, so the same row is stored without a
    // period. The calculated fields are worked out all the same.
    form.Listening = false;
    rows.Post();
    EXPECT_DOUBLE_EQ(rows.FieldByName("FullSumma").AsFloat(), 10.0); // the addition empty
    EXPECT_EQ(rows.FieldByName("GodGrid").AsInteger(), 2025); // the year of the date
    EXPECT_TRUE(form.Values["IsAfterAppend"].AsBoolean()); // saved while the window was not listening
    form.Listening = true;
    rows.Edit();
    Set(rows, "SpPeriod_ID", 5);
    Set(rows, "God", 2025);
    rows.Post();
    // Now the window listens and the row has its period and year, so the post runs the checks,
    // passes, and tells the window that the row is no longer a new one.
    EXPECT_FALSE(form.Values["IsAfterAppend"].AsBoolean());
    form.Refreshed.clear();
    rows.Append();
    rows.Cancel();
    rows.First();
    EXPECT_TRUE(form.Refreshed.contains("CanEdit")); // the window's editors follow the row shown

    TOrmelClientDataSet& runs = Open("UPlatOperCDS");
    runs.Append();
    Set(runs, "ID", 1);
    runs.Post();
    // A run without a contract is a mass run; giving it a contract turns the text to the
    // individual one at the next post.
    EXPECT_EQ(runs.FieldByName("IsIndividual").AsString(), QStringLiteral("Массовая"));
    runs.Edit();
    Set(runs, "Arenda_ID", 5);
    runs.Post();
    EXPECT_EQ(runs.FieldByName("IsIndividual").AsString(), QStringLiteral("Индивидуальная"));
}

// The year and period columns of operation rows as a read computes them: an accrual's own period, else the
// month or quarter of its date named by the period book (its first row of that type and month). The book is
// shared with whatever shows it: its cursor stays where it was and it reports nothing, while a change of the
// book, also one made with its controls off, names the periods anew.
TEST(AccrualRowsYearAndPeriod, ComputedAtTheReadWithoutMovingThePeriodBook)
{
    // The books are declared before the dataset collection and the environment that read them
    // through the lookup. Locals are destroyed in reverse order, so the books outlive their
    // readers.
    TOrmelMemDataSet periods, types;
    periods.FieldDefs().Add("ID", TFieldType::ftInteger);
    periods.FieldDefs().Add("SpPeriodType_ID", TFieldType::ftInteger);
    periods.FieldDefs().Add("BegMes", TFieldType::ftInteger);
    periods.FieldDefs().Add("Name", TFieldType::ftString, 64);
    periods.CreateDataSet();
    struct TPeriod {
        int32_t ID, Type, BegMes;
        const char* Name;
    };
    // Rows 14 and 15 have the same type and the same first month, which lets the test tell the
    // first match from the last. There is no period beginning in February, for the case that finds
    // nothing.
    for (const TPeriod& p : {TPeriod {1, 1, 1, "Январь"}, TPeriod {3, 1, 3, "Март"}, TPeriod {5, 1, 5, "Май"},
             TPeriod {13, 2, 1, "I квартал"}, TPeriod {14, 2, 4, "II квартал"}, TPeriod {15, 2, 4, "II квартал (второй)"}})
        periods.AppendRecord({p.ID, p.Type, p.BegMes, QString::fromUtf8(p.Name)});
    types.FieldDefs().Add("ID", TFieldType::ftInteger);
    types.FieldDefs().Add("SpMainNPType_ID", TFieldType::ftInteger);
    types.FieldDefs().Add("Name", TFieldType::ftString, 64);
    types.FieldDefs().Add("IsStorn", TFieldType::ftString, 1);
    types.CreateDataSet();
    types.AppendRecord({int32_t(1), int32_t(1), QStringLiteral("Начисление"), QStringLiteral("N")});
    types.AppendRecord({int32_t(2), int32_t(2), QStringLiteral("Платеж"), QStringLiteral("N")});
    types.AppendRecord({int32_t(11), int32_t(5), QStringLiteral("Пени"), QStringLiteral("N")});
    auto books = [&](const QString& n) -> TDataSet* {
        return n == "SpPeriodCDS" ? &periods : n == "SpUNPTypeCDS" ? &types : nullptr;
    };
    TLocalAppServer server;
    TCatalogueDataSets sets {&server, books};
    TOwningWindows windows;
    TStandInEnvironment env {sets, windows};
    env.Stand.RefBook = books;
    TRuleRegistry registry;
    RegisterAllRules(registry);
    TOrmelClientDataSet& rows = sets.ClientDataSet("UNachPlatCDS_");
    // The rules are hooked before the dataset is created, so their calculation is in place when
    // the first row arrives.
    registry.HookDataSet(env, rows);
    rows.CreateDataSet();
    struct TRow {
        int32_t Type, Period;
        Variant God, Dat;
        int32_t GodGrid;
        const char* PeriodGrid; // null: none
    };
    const TDateTime may = TDateTime::EncodeDate(2025, 5, 10), feb = TDateTime::EncodeDate(2025, 2, 3);
    // A date is matched against the book by the type of the row's own period. Period 3 is monthly,
    // so 10 May looks for type 1 and month 5. Period 14 is quarterly, so May becomes the quarter
    // beginning in month 4, and row 14 is taken before row 15. Types 1 and 11 keep their own
    // period whatever the date says.
    const TRow cases[] = {
        {1, 3, int32_t(2024), may, 2024, "Март"}, // an accrual: its own period and year
        {2, 3, Variant(), may, 2025, "Май"}, // a payment: the month of its date, the year of its date
        {2, 14, Variant(), may, 2025, "II квартал"}, // a quarter's type: its quarter, the book's first row
        {2, 1, Variant(), feb, 2025, nullptr}, // a month the book lacks
        {2, 3, int32_t(2023), Variant(), 2023, nullptr}, // no date: the year alone
        {11, 5, Variant(), feb, 2025, "Май"}, // a kind with a period of its own
    };
    int32_t id = 0;
    for (const TRow& c : cases) {
        rows.Append();
        Set(rows, "ID", ++id);
        Set(rows, "SpUNPType_ID", c.Type);
        Set(rows, "SpPeriod_ID", c.Period);
        Set(rows, "God", c.God);
        Set(rows, "Dat", c.Dat);
        rows.Post();
    }
    // A snapshot of the six rows. Loading it again in each round makes the dataset compute the
    // columns from scratch, as it would for rows just read.
    const Variant packet = rows.Data();

    // The book is parked on a row that is neither its first nor its last, so a lookup that moved
    // the cursor would be noticed whichever way it went.
    ASSERT_TRUE(periods.Locate("ID", int32_t(13)));
    const int recNo = periods.RecNo();
    int scrolls = 0, notices = 0;
    periods.AfterScroll = [&](TDataSet&) { ++scrolls; };
    TDataSource shown; // a grid bound to the book
    // The data source hears what a bound grid would hear. Together with the scroll counter it
    // catches a lookup that moves the cursor and then puts it back, which the row number alone
    // would not show.
    shown.SetDataSet(&periods);
    shown.OnDataChange = [&](TDataSource&, TField*) { ++notices; };
    // the rows read again, each computed as it arrives; then the May period renamed, and renamed again with
    // the book's controls off
    const QString renamed[] = {QStringLiteral("Май"), QStringLiteral("Май (изменен)"), QStringLiteral("Май (без показа)")};
    // Round 0 reads the rows with the book as filled, round 1 after a rename, round 2 after a
    // rename with the controls off. Names remembered from an earlier round would fail in the later
    // ones.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) {
            if (round == 2)
                periods.DisableControls();
            ASSERT_TRUE(periods.Locate("ID", int32_t(5)));
            periods.Edit();
            periods.FieldByName("Name").SetAsString(renamed[round]);
            periods.Post();
            ASSERT_TRUE(periods.Locate("ID", int32_t(13)));
            // The test's own Locate and Post move the book and cause notices. The counters start
            // from zero again so that they count only what reading the rows does.
            scrolls = notices = 0;
        }
        rows.Close();
        rows.SetData(packet);
        EXPECT_EQ(periods.RecNo(), recNo);
        EXPECT_EQ(scrolls, 0);
        EXPECT_EQ(notices, 0);
        ASSERT_EQ(rows.RecordCount(), int(std::size(cases)));
        rows.First();
        for (const TRow& c : cases) {
            SCOPED_TRACE(rows.RecNo());
            EXPECT_EQ(rows.FieldByName("GodGrid").AsInteger(), c.GodGrid);
            const TField& period = rows.FieldByName("PeriodGrid");
            if (!c.PeriodGrid) {
                EXPECT_TRUE(period.IsNull());
            } else {
                const QString expected = QString::fromUtf8(c.PeriodGrid);
                // Only the May period is renamed, so any other expected name must stay the same in
                // all three rounds.
                EXPECT_EQ(period.AsString(), expected == QStringLiteral("Май") ? renamed[round] : expected);
            }
            rows.Next();
        }
        if (round == 2)
            periods.EnableControls();
    }
}

// The accruals form's checks of an operation: in their order, the type's need of a document read
// from the type book; an accrual of register 162 needs no period; a payment is manual exactly when
// no payment document holds it; rows posted by code pass.
TEST_F(TRulesFixture, OperationChecksOfTheAccrualsForm)
{
    TOrmelMemDataSet types;
    types.FieldDefs().Add("ID", TFieldType::ftInteger);
    types.FieldDefs().Add("SpMainNPType_ID", TFieldType::ftInteger);
    types.FieldDefs().Add("NeedDocsID", TFieldType::ftString, 1);
    types.CreateDataSet();
    // Type 1 is an accrual that needs a basis document, type 2 a payment that does not. The second
    // check below exists only because of the Y in this row.
    types.AppendRecord({int32_t(1), int32_t(1), QStringLiteral("Y")});
    types.AppendRecord({int32_t(2), int32_t(2), QStringLiteral("N")});
    Env.Stand.RefBook = [&](const QString& name) -> TDataSet* { return name == "SpUNPTypeCDS" ? &types : nullptr; };
    TStandInWindow form;
    Windows.Register("Tek_UNachPlatFrm", &form);
    TOrmelClientDataSet& ds = Open("UNachPlatCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    struct TStep {
        const char* Field; // set before the next post
        Variant Value;
        const char* Message; // of the post before it is set
    };
    // The message of a step is the one expected while its field is still empty; the field is
    // filled afterwards and the next post moves on to the next check. Eight steps therefore mean
    // eight refusals of one and the same row.
    const TStep steps[]
        = {{"SpUNPType_ID", 1, "Тип операции обязательно должен быть указан!"}, {"Docs_ID", 7, "Не указан документ-основание!"},
            {"Subj_ID", 2, "Субъект обязательно должен быть указан!"}, {"Summa", 100, "Сумма обязательно должна быть указана!"},
            {"Dat", TDateTime::EncodeDate(2025, 5, 1), "Срок исполнения обязательно должен быть указан!"},
            {"SpUNPState_ID", 2, "Не указано состояние операции!"},
            {"SpPeriod_ID", 5, "Период начисления обязательно должен быть указан!"},
            {"God", 2025, "Год начисления обязательно должен быть указан!"}};
    for (const TStep& s : steps) {
        EXPECT_THROW(ds.Post(), EAbort) << s.Field;
        EXPECT_TRUE(LastMessage().startsWith(QString::fromUtf8(s.Message))) << LastMessage().toStdString();
        Set(ds, s.Field, s.Value);
    }
    // Seven editors for eight refusals: the missing subject sends the focus nowhere, and the
    // period and the year share one editor.
    EXPECT_EQ(form.Focused,
        (QStringList {
            "UNPTypeDBLEdit", "DocEdit", "SummaDBEdit", "DatDBEdit", "UNPStateDbLEdit", "PeriodDBLEdit", "PeriodDBLEdit"}));
    ds.Post();

    ds.Append(); // an accrual of a register that keeps no periods
    Set(ds, "ID", 2);
    for (const TStep& s : steps)
        if (QByteArray(s.Field) != "SpPeriod_ID" && QByteArray(s.Field) != "God")
            Set(ds, s.Field, s.Value);
    // The loop left out the period and the year, which the first row could not do without. The
    // register alone makes the difference here.
    Set(ds, "SpUNPReestr_ID", 162);
    ds.Post();

    ds.Append(); // payments: manual unless a document holds them
    Set(ds, "ID", 3);
    for (const TStep& s : steps)
        Set(ds, s.Field, s.Value);
    // The steps have just set type 1; this turns the row into a payment. It is marked manual
    // although a payment document holds it, and the post has to correct the mark to N.
    Set(ds, "SpUNPType_ID", 2);
    Set(ds, "UPPJournal_ID", 9);
    Set(ds, "IsManual", "Y");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("IsManual").AsString(), "N");
    ds.Edit();
    ds.FieldByName("UPPJournal_ID").Clear();
    ds.Post();
    EXPECT_EQ(ds.FieldByName("IsManual").AsString(), "Y");

    ds.Append(); // filled by code: only the key is checked
    Set(ds, "ID", 4);
    ds.DisableControls();
    ds.Post();
    ds.EnableControls();
}

// An accrual scheme or an operator period overlapping another goes back into edit with its access
// time renewed; a row posted by code is not checked.
TEST_F(TRulesFixture, OverlappingPeriodsReopenTheRow)
{
    int asked = 0;
    // Reports an overlap whenever it is asked and counts the questions, so the count shows on
    // which posts the rule looked at the periods.
    Env.Stand.PeriodsApart = [&](TDataSet&, const QString&) {
        ++asked;
        return false;
    };
    struct TCase {
        const char* DataSet;
        const char* Key; // a field that lets the row pass its own checks
        const char* Message;
    };
    for (const TCase& c : {TCase {"UNPThremeCDS", "SpUNPThreme_ID", "Обнаружено пересечение периодов действия схем начислений!"},
             TCase {"krObjCDS_", "krSpSubj_ID",
                 "Обнаружено пересечение периодов действия операторов взносов на капитальный ремонт!"}}) {
        SCOPED_TRACE(c.DataSet);
        TOrmelClientDataSet& ds = Open(c.DataSet);
        ds.Append();
        Set(ds, "ID", 1);
        Set(ds, c.Key, 3);
        EXPECT_THROW(ds.Post(), EAbort);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
        // The row had been stored when the overlap was found, since the state is edit and no
        // longer insert. The user can correct the dates at once, and the renewed access time is
        // already in the row.
        EXPECT_EQ(ds.State(), dsEdit);
        EXPECT_FALSE(ds.FieldByName("LastAccess").IsNull());
        ds.DisableControls();
        ds.Post();
        ds.EnableControls();
    }
    // One question for each dataset. The second post of each row, made with the controls off, did
    // not ask, otherwise the count would be four and the rows would have been refused again.
    EXPECT_EQ(asked, 2);
}

namespace {

// The accruals form as its operation rules see it.
class TStandInAccruals : public IAccrualsWindow {
public:
    // Neither dataset is given fields or rows. They serve as identities: the tests compare their
    // addresses to see that a rule passed on the form's own card and list.
    TOrmelMemDataSet Card, Checks;
    // These are answers the form gives to the rules. The two that default to true are those whose
    // false value makes a check refuse or clears fields, so a fresh form stands in no row's way.
    bool ByDog = false, Kbk = false, PeriodPanel = true, SaldoDatOk = true, DoneOpen = false, Multi = false;
    // These are written by the rules and read by the tests, except that MultiAsked is also read
    // back by the rules: it carries the fact of having asked from one row to the next.
    bool ByDogSet = false, AfterAppend = false, NeedRefresh = false, MultiAsked = false;
    int PenjaChecks = 0;
    QStringList Focused, Refreshed;
    // Puts the answers and the logs back to their defaults between cases, so that what one case
    // breaks does not reach the next. The two datasets are left alone.
    void Reset()
    {
        ByDog = Kbk = DoneOpen = Multi = ByDogSet = AfterAppend = NeedRefresh = MultiAsked = false;
        PeriodPanel = SaldoDatOk = true;
        PenjaChecks = 0;
        Focused.clear();
        Refreshed.clear();
    }
    bool Visible() const override { return true; }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& name) override { Focused << name; }
    void RefreshCommands(const QString& name) override { Refreshed << name; }
    TDataSet* CardDataSet() override { return &Card; }
    TDataSet* CheckDataSet() override { return &Checks; }
    void SetUNPAr(bool v) override
    {
        // Remembers that the setter was called at all. The value alone would not show it, since
        // false is also what the form starts with.
        ByDogSet = true;
        ByDog = v;
    }
    bool UNPAr() const override { return ByDog; }
    bool WithKBK() const override { return Kbk; }
    QString KBKLabel() const override { return QStringLiteral("КБК"); }
    void SetAfterAppend(bool v) override { AfterAppend = v; }
    void SetNeedRefreshCard(bool v) override { NeedRefresh = v; }
    bool PeriodPanelVisible(int32_t, int32_t) const override { return PeriodPanel; }
    bool CheckSaldoDat(TDateTime) const override { return SaldoDatOk; }
    void CheckNeedRecalcPenja() override { ++PenjaChecks; }
    bool DoneUNachPlatOpen() const override { return DoneOpen; }
    bool MultiChangingState() const override { return Multi; }
    bool MultiChangingStateAsked() const override { return MultiAsked; }
    void SetMultiChangingStateAsked(bool v) override { MultiAsked = v; }
};

// The books the operation checks read: types (1 accrual, 2 payment, 7 accrual, 20 opening balance,
// 13 payment without KBK), the registers' accounting switch and the transactions' signs.
struct TOperationBooks {
    TOrmelMemDataSet Types, Reestrs, Trans;
    TOperationBooks()
    {
        Types.FieldDefs().Add("ID", TFieldType::ftInteger);
        Types.FieldDefs().Add("SpMainNPType_ID", TFieldType::ftInteger);
        Types.FieldDefs().Add("NeedDocsID", TFieldType::ftString, 1);
        Types.FieldDefs().Add("buhSpTrans_ID", TFieldType::ftInteger);
        Types.CreateDataSet();
        // Each triple is the type's ID, its main type and its transaction; a transaction of 0 is
        // stored as null, meaning none. Through the third book type 2 leads to sign 1 and type 3
        // to sign −1.
        const int32_t types[][3] = {{1, 1, 0}, {2, 2, 31}, {3, 2, 32}, {7, 1, 0}, {13, 2, 0}, {20, 20, 0}};
        for (const auto& t : types)
            Types.AppendRecord({t[0], t[1], QStringLiteral("N"), t[2] ? Variant(t[2]) : Variant()});
        Reestrs.FieldDefs().Add("ID", TFieldType::ftInteger);
        Reestrs.FieldDefs().Add("BuhEnabled", TFieldType::ftString, 1);
        Reestrs.CreateDataSet();
        Reestrs.AppendRecord({int32_t(1), QStringLiteral("N")});
        Reestrs.AppendRecord({int32_t(5), QStringLiteral("Y")});
        Trans.FieldDefs().Add("ID", TFieldType::ftInteger);
        Trans.FieldDefs().Add("SumSign", TFieldType::ftInteger);
        Trans.CreateDataSet();
        Trans.AppendRecord({int32_t(31), int32_t(1)});
        Trans.AppendRecord({int32_t(32), int32_t(-1)});
    }
    TDataSet* Find(const QString& name)
    {
        // Any other book name gets null, as for a book that is not there.
        return name == "SpUNPTypeCDS" ? &Types : name == "SpUNPReestrCDS" ? &Reestrs : name == "buhSpTransCDS" ? &Trans : nullptr;
    }
};

struct TAccrualsFixture : TAskingRulesFixture {
    TOperationBooks Books;
    TStandInAccruals Form;
    std::vector<TDateTime> DebtDays;
    double Debt = 0;
    std::vector<std::pair<TDataSet*, TDataSet*>> MarkedDone;

    void SetUp() override
    {
        // The base class goes first, so that the answers set below are the ones in force when the
        // test body starts.
        TAskingRulesFixture::SetUp();
        Env.Stand.RefBook = [this](const QString& n) { return Books.Find(n); };
        Env.Stand.IsUNPReestrByDog = [this](int32_t, TDataSet* card) { return card == &Form.Card && Form.ByDog; };
        Env.Stand.IsUNPTypeSumSignNegative = [](int32_t type) { return type == 7 || type == 1; };
        Env.Stand.UNPReestrCanActualSaldo = [](int32_t reestr) { return reestr == 5; };
        // Returns the debt the test has chosen and records the day it was asked for. The list
        // shows both how often the debt was looked up and for which date.
        Env.Stand.DolgOnDat = [this](int32_t, int32_t, int32_t, TDateTime day, int32_t, int32_t) {
            DebtDays.push_back(day);
            return Debt;
        };
        Env.Stand.MarkDoneUNachPlat = [this](bool v, TDataSet* checks, TDataSet* card) {
            // The rule may only set the mark, not take it off; a call with false fails the test at
            // once.
            EXPECT_TRUE(v);
            MarkedDone.emplace_back(checks, card);
        };
        Windows.Register("Tek_UNachPlatFrm", &Form);
    }

    // A row of the type that passes the first six checks.
    TOrmelClientDataSet& Row(int32_t type, int32_t id = 1)
    {
        // Leaves the row in insert for the caller to spoil or post. The tests keep the reference
        // from the first call and go on using it after later calls, so Open has to give the same
        // dataset for the same name.
        TOrmelClientDataSet& ds = Open("UNachPlatCDS_");
        ds.Append();
        Set(ds, "ID", id);
        Set(ds, "SpUNPType_ID", type);
        Set(ds, "Subj_ID", 2);
        Set(ds, "Summa", 100);
        Set(ds, "Dat", TDateTime::EncodeDate(2025, 5, 10));
        Set(ds, "SpUNPState_ID", 1);
        // Register 1 has accounting switched off in the books, so the check for a transaction does
        // not concern this row until a test moves it to register 5.
        Set(ds, "SpUNPReestr_ID", 1);
        Set(ds, "SpPeriod_ID", 5);
        Set(ds, "God", 2025);
        // These last values answer the later checks on contract, document number, KBK and claim. A
        // case then clears one of them and knows what the refusal is about.
        Set(ds, "Arenda_ID", 3);
        Set(ds, "PlatNum", "12");
        Set(ds, "SpKBK_ID", 4);
        Set(ds, "Isk_ID", 6);
        return ds;
    }
};

} // namespace

// The accruals form's later checks: each case breaks one thing of a row that otherwise passes, and
// is refused with its message and editor; a question answered "Отмена" refuses, "Продолжить" saves.
TEST_F(TAccrualsFixture, LaterChecksOfAnOperation)
{
    struct TCase {
        const char* What;
        int32_t Type;
        std::function<void(TDataSet&)> Break;
        const char* Message; // a message or a question, by its start
        bool Question;
        const char* Editor;
    };
    const TCase cases[] = {
        {"contract register, actual row without a contract", 1,
            [&](TDataSet& ds) {
                Form.ByDog = true;
                Set(ds, "Arenda_ID", 0);
                Set(ds, "SpUNPState_ID", 2);
            },
            "Состояние операции ", false, "UNPStateDbLEdit"},
        {"write-off without a claim", 1,
            [&](TDataSet& ds) {
                // The missing claim is asked about only with this constant set, so the case has to
                // do both: switch the check on and clear the claim.
                Constants["CheckIskInSpis"] = "Y";
                ds.FieldByName("Isk_ID").Clear();
            },
            "Списание подразумевает наличие ссылки на иск!", true, "Isk_DeloNumEdit"},
        {"accrual without a contract", 1, [](TDataSet& ds) { ds.FieldByName("Arenda_ID").Clear(); },
            "Не указан договор для начисления!!!", true, "ArendaIDDBEdit"},
        {"payment without a document number", 2, [](TDataSet& ds) { ds.FieldByName("PlatNum").Clear(); },
            "Номер платежного документа не указан!", true, "PlatNumDBEdit"},
        {"no KBK", 1,
            [&](TDataSet& ds) {
                Form.Kbk = true;
                ds.FieldByName("SpKBK_ID").Clear();
            },
            "КБК не указан!", false, "KBKDBLEdit"},
        {"actual opening balance on a refused date", 20,
            [&](TDataSet& ds) {
                // Type 20 is an opening balance by its main type. An actual state is refused here
                // because the form objects to the date, not because of the row's other fields.
                Form.SaldoDatOk = false;
                Set(ds, "SpUNPState_ID", 2);
            },
            "Состояние АКТУАЛЬНЫЙ может быть установлено только для начальных сальдо", false, "UNPStateDbLEdit"},
        {"actual row of an accounting register without a transaction", 1,
            [](TDataSet& ds) {
                // Register 5 keeps accounts and type 1 has no transaction in the books. Either
                // alone passes; with an actual state the two together are refused.
                Set(ds, "SpUNPState_ID", 2);
                Set(ds, "SpUNPReestr_ID", 5);
            },
            "Для данной операции не определена корреспонденция счетов", false, "UNPStateDbLEdit"},
        {"negative accrual without a debt", 1,
            [&](TDataSet& ds) {
                // A debt of 0.00005 is treated as none. A plain comparison with zero would see a
                // debt here and let the negative sum through.
                Set(ds, "Summa", -5);
                Debt = 0.00005;
            },
            "Невозможно указать отрицательное начисление (списание), если задолженность отсутствует.", true, "SummaDBEdit"},
    };
    int id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Constants, form, debt and logs are all set back before the row is made, because the
        // break functions change them through captured references. The debt of 1000 is high enough
        // not to matter unless a case lowers it.
        Constants.clear();
        Form.Reset();
        Debt = 1000;
        Asked.clear();
        Shown.clear();
        TOrmelClientDataSet& ds = Row(c.Type, id++);
        c.Break(ds);
        Answers = {false};
        EXPECT_THROW(ds.Post(), EAbort);
        // A question and a message go to different logs, so the text is taken from the one the
        // case names. An unasked question gives an empty string, which fails the comparison below
        // instead of reading from an empty list.
        const QString said = c.Question ? (Asked.isEmpty() ? QString() : Asked.back()) : LastMessage();
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.Message))) << said.toStdString();
        EXPECT_EQ(Form.Focused, QStringList {c.Editor});
        EXPECT_EQ(ds.State(), dsInsert);
        if (c.Question) {
            // The same row is posted again with the opposite answer. It is saved, and the question
            // has been asked twice, so a refusal does not suppress it the next time.
            Answers = {true};
            ds.Post();
            EXPECT_EQ(Asked.size(), 2);
        } else
            ds.Cancel();
    }
    // Only the last case looks at the debt, once when refused and once when accepted. The row is
    // dated 10 May, the debt is asked for 9 May.
    EXPECT_EQ(DebtDays.size(), 2u); // the debt is asked of the day before
    EXPECT_EQ(DebtDays.back(), TDateTime::EncodeDate(2025, 5, 9));
}

// Rows that the later checks let through: a negative accrual of type 7, a write-off with its debt, a
// payment whose transaction lowers the sum or whose number the constant does not ask for; values the
// form does not show are cleared; the register's contract keeping is left on the form.
TEST_F(TAccrualsFixture, OperationsTheLaterChecksPass)
{
    Debt = 0.00005;
    TOrmelClientDataSet& ds = Row(7);
    Set(ds, "Summa", -5);
    ds.Post();
    // Type 7 takes a negative sum without the debt being looked up at all, even though the debt
    // set here would count as none.
    EXPECT_TRUE(DebtDays.empty());
    EXPECT_TRUE(Form.ByDogSet);

    Debt = 10;
    // Type 1 with the same negative sum does look up the debt, once, and passes because 10 is a
    // real debt. The reference ds sees this row too.
    Row(1, 2);
    Set(ds, "Summa", -5);
    ds.Post();
    EXPECT_EQ(DebtDays.size(), 1u);

    Row(3, 3); // the transaction's sign is -1
    ds.FieldByName("PlatNum").Clear();
    ds.Post();
    // The payment of type 2 has a transaction of sign 1 and would be asked about its empty number,
    // as the previous test shows. With the constant set it goes through without the question.
    Constants["NoCheckNeedPlatNum"] = "Y";
    Row(2, 4);
    ds.FieldByName("PlatNum").Clear();
    ds.Post();
    Row(13, 5); // a type without KBK
    Form.Kbk = true;
    ds.FieldByName("SpKBK_ID").Clear();
    ds.Post();
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join('|').toStdString();

    // The form now hides its period panel. The row is created with period 5 and year 2025, and the
    // post clears both, so that nothing the user cannot see is stored.
    Form.PeriodPanel = false;
    Row(2, 6);
    ds.Post();
    EXPECT_TRUE(ds.FieldByName("SpPeriod_ID").IsNull());
    EXPECT_TRUE(ds.FieldByName("God").IsNull());
    EXPECT_TRUE(Shown.empty()) << LastMessage().toStdString();
}

// After insert, scroll and post the form learns what happened: a new row, the row's editors, the
// card to refresh for an accrual without an identifier, the penalties to check; the question about
// the administration of receipts is asked once over a change of many rows.
TEST_F(TAccrualsFixture, TheFormFollowsItsRows)
{
    TOrmelClientDataSet& ds = Open("UNachPlatCDS_");
    ds.Append();
    EXPECT_TRUE(Form.AfterAppend);
    ds.Cancel();
    Form.DoneOpen = true;
    // An accrual of type 1, posted with the receipts question enabled by DoneOpen and answered
    // with yes. It reaches each of the notifications checked below.
    Row(1, 1);
    Answers = {true};
    ds.Post();
    EXPECT_FALSE(Form.AfterAppend);
    EXPECT_TRUE(Form.NeedRefresh);
    EXPECT_EQ(Form.PenjaChecks, 1);
    EXPECT_EQ(Asked, QStringList {QStringLiteral("Установить признак \"Администрирование поступлений проведено\"?")});
    ASSERT_EQ(MarkedDone.size(), 1u);
    // The mark is applied to the form's list and card, in that order; swapped arguments would fail
    // here.
    EXPECT_EQ(MarkedDone[0], (std::pair<TDataSet*, TDataSet*>(&Form.Checks, &Form.Card)));

    Form.Multi = true;
    // The flag is still up from the accrual. It is lowered so that the check after the two
    // payments tells whether they raised it again.
    Form.NeedRefresh = false;
    Row(2, 2);
    Answers = {false};
    ds.Post();
    Row(2, 3);
    ds.Post();
    // One question from the first row and one for the two payments together. The answer no covers
    // the second payment as well, so the number of marks stays at one.
    EXPECT_EQ(Asked.size(), 2); // once for the many rows
    EXPECT_EQ(MarkedDone.size(), 1u);
    EXPECT_FALSE(Form.NeedRefresh); // a payment

    Form.Refreshed.clear();
    ds.First();
    ds.Next();
    EXPECT_TRUE(Form.Refreshed.contains("CanEdit"));
    Form.Refreshed.clear();
    // Moving with the controls off must not refresh the form's editors, and neither may switching
    // the controls on afterwards.
    ds.DisableControls();
    ds.First();
    ds.EnableControls();
    EXPECT_TRUE(Form.Refreshed.isEmpty());
}

// These four columns do not belong to the identifier's row: they are calculated from the export
// constants of the environment, so any row shows the same. The array is read by position, which
// ties the first element to SokrFedKazna and the last to GISGMP_LSvFO.
TEST_F(TRulesFixture, IdentifierJournalShowsTheExportConstants)
{
    Env.Stand.UINJournalConstFields = [] {
        return std::array<QString, 4> {
            QStringLiteral("УФК"), QStringLiteral("1234"), QStringLiteral("Финорган"), QStringLiteral("03100")};
    };
    TOrmelClientDataSet& ds = Open("UINCDS");
    ds.Append();
    Set(ds, "UIN", "0");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("SokrFedKazna").AsString(), QStringLiteral("УФК"));
    EXPECT_EQ(ds.FieldByName("GISGMP_TOFK").AsString(), "1234");
    EXPECT_EQ(ds.FieldByName("GISGMP_FOName").AsString(), QStringLiteral("Финорган"));
    EXPECT_EQ(ds.FieldByName("GISGMP_LSvFO").AsString(), "03100");
}

namespace {

// An address form with its card's main-address record.
class TStandInAddressForm : public IAddressWindow {
public:
    // The main address as the card's record has it; 0 means there is none. The rule compares a row
    // with this to decide whether a second main address is being added.
    int32_t MainID = 0;
    int Changed = 0;
    QString MainDom;
    QStringList Focused, Refreshed;
    bool Visible() const override { return true; }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& name) override { Focused << name; }
    void RefreshCommands(const QString& name) override { Refreshed << name; }
    int32_t MainAddressID() const override { return MainID; }
    void TakeMainAddress(const TDataSet& row) override
    {
        // Copies what the tests look at from the posted row. Clearing the main address later
        // resets only the ID, so MainDom keeps the last house taken.
        MainID = row.FieldByName("ID").AsInteger();
        MainDom = row.FieldByName("Dom").AsString();
    }
    void ClearMainAddress() override { MainID = 0; }
    void MainAddressChanged() override { ++Changed; }
};

} // namespace

// One main address per card: a second is refused until the first becomes another type; a main
// address needs a street, a house (on the plain form) or a landmark; corner numbers are unique.
TEST_F(TRulesFixture, AddressRowsOfACard)
{
    TStandInAddressForm form;
    Windows.Register("Tek_AdrFrm", &form);
    TOrmelClientDataSet& ds = Open("AdrCDS_");
    // Prepares an address of card 5 and leaves it in insert for the caller to complete and post.
    // Type 0 is the main address; a null house leaves the field empty.
    auto add = [&](int32_t id, int32_t type, const char* dom) {
        ds.Append();
        Set(ds, "ID", id);
        Set(ds, "Key_ID", 5);
        Set(ds, "SpAdrType_ID", type);
        if (dom)
            Set(ds, "Dom", dom);
    };
    add(1, 0, nullptr);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("УЛИЦА или ДОМ или АДРЕСНЫЙ ОРИЕНТИР обязательно должны быть указаны!"));
    EXPECT_EQ(form.Focused, QStringList {"StreetDBLEdit"});
    Set(ds, "Dom", "12");
    ds.Post();
    // After the post the form's card record has taken over the row and has been told of the change
    // exactly once.
    EXPECT_EQ(form.MainID, 1);
    EXPECT_EQ(form.MainDom, "12");
    EXPECT_EQ(form.Changed, 1);

    add(2, 0, "14");
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Можно указывать только один ОСНОВНОЙ адрес!"));
    EXPECT_EQ(form.Focused.last(), "AdrTypeDBLEdit");
    EXPECT_EQ(ds.State(), dsInsert);
    ds.Cancel();
    // Turning address 1 into another type frees the place: the form's main address goes back to 0,
    // and the row refused before can now be added and accepted.
    ds.Locate("ID", Variant(int32_t(1)));
    ds.Edit();
    Set(ds, "SpAdrType_ID", 1); // the first stops being the main address
    ds.Post();
    EXPECT_EQ(form.MainID, 0);
    add(2, 0, "14");
    ds.Post();
    EXPECT_EQ(form.MainID, 2);

    // the extended form wants a landmark; a read-only street editor hands the focus to it
    Windows.Register("Tek_AdrFrm", nullptr);
    TStandInAddressForm extended;
    Windows.Register("Tek_AdrExFrm", &extended);
    extended.MainID = 2;
    ds.Edit();
    Set(ds, "Dom", "16");
    // The house that was enough on the plain form is not enough here: this form asks for a street
    // or a landmark.
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("УЛИЦА или АДРЕСНЫЙ ОРИЕНТИР обязательно должны быть указаны!"));
    Set(ds, "AdrOther", "у реки");
    ds.Post();

    // corner addresses of type 7 are numbered once each
    int32_t corner = 7;
    // The corner type is read through a captured variable, so setting it to 0 further down
    // switches the uniqueness check off for the rows that follow.
    Env.Stand.CornerAdrType = [&] { return corner; };
    add(3, 7, nullptr);
    Set(ds, "SequenceCorner", 1);
    ds.Post();
    add(4, 7, nullptr);
    Set(ds, "SequenceCorner", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Адрес с номером 1 уже имеется!"));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 4); // the refused row stays current
    add(5, 7, nullptr);
    Set(ds, "SequenceCorner", 2);
    ds.Post();
    corner = 0; // no corner type: never tested
    add(6, 7, nullptr);
    // The number 2 is already taken by address 5. The row is accepted only because there is no
    // corner type at this point.
    Set(ds, "SequenceCorner", 2);
    ds.Post();
    Windows.Register("Tek_AdrExFrm", nullptr);
}

// An object's and a land plot's card checks: the register, the address object asked about, the
// dates in order (equal dates pass), an end date with an active state for a user who may archive.
TEST_F(TRulesFixture, ObjectAndLandPlotChecks)
{
    TStandInWindow card;
    Windows.Register("Tek_AppartCardFrm", &card);
    Windows.Register("Tek_LandCardFrm", &card);
    QStringList asked;
    bool mayArchive = false;
    Env.Stand.AskYesNoCancel = [&](const QString& t) {
        asked << t;
        return false; // "Нет", "Отмена" or Enter
    };
    Env.Stand.ReestrQueryNameID = [](int32_t reestr) { return reestr == 1 ? 2 : 1; };
    // The user may give state 3 only while mayArchive is set. The rule's demand for the archive
    // state depends on this right, as the two posts with the same dates below show.
    Env.Stand.StateChangeRight = [&](TDataSet&, int32_t, int32_t state) { return state == 3 && mayArchive; };
    TOrmelClientDataSet& obj = Open("AppartCDS");
    obj.Append();
    Set(obj, "ID", 1);
    EXPECT_THROW(obj.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Не указан реестр/тип объекта учета!"));
    // A refusal that concerns the register also brings the card back to its first page.
    EXPECT_EQ(card.FirstPages, 1);
    Set(obj, "SpReestr_ID", 1);
    EXPECT_THROW(obj.Post(), EAbort); // no address object, the question answered "Нет"
    EXPECT_EQ(asked, QStringList {QStringLiteral("Адресный объект\\здание не указано!\r\nПродолжить выполнение операции?")});
    EXPECT_EQ(card.Focused.last(), "BuildDbEdit");
    // With this constant the address object is no longer asked about, which the final count of one
    // question confirms.
    Constants["CheckBuildPresent"] = "N";
    Set(obj, "SpState_ID", 1);
    Set(obj, "BegDat", TDateTime::EncodeDate(2024, 5, 1));
    Set(obj, "EndDat", TDateTime::EncodeDate(2024, 4, 30));
    EXPECT_THROW(obj.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Дата включения не может быть позже даты сдачи в архив!"));
    EXPECT_EQ(card.Focused.last(), "BegDatDBEdit");
    // The end date now equals the beginning and passes the order check, so the following check on
    // the state is reached.
    Set(obj, "EndDat", TDateTime::EncodeDate(2024, 5, 1));
    mayArchive = true;
    EXPECT_THROW(obj.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Если указана дата сдачи в архив, то состояние должно быть \"АРХИВНЫЙ\""));
    // Nothing in the row has changed. A user who could not set the archive state is not asked to,
    // and the row is saved with its end date and state 1.
    mayArchive = false;
    obj.Post();
    EXPECT_EQ(asked.size(), 1);

    TOrmelClientDataSet& land = Open("LandCDS");
    land.Append();
    Set(land, "ID", 2);
    Set(land, "SpReestr_ID", 1);
    Set(land, "BegDat", TDateTime::EncodeDate(2024, 5, 1));
    Set(land, "EndDat", TDateTime::EncodeDate(2024, 4, 30));
    EXPECT_THROW(land.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!"));
    land.DisableControls(); // filled by code
    land.Post();
    land.EnableControls();
}

// The coefficient dialog's checks speak of rates on level 10; after a post the periods of one kind
// (of all rates) must be apart, and the owner's area follows the coefficient valid today.
TEST_F(TRulesFixture, CoefficientChecksAndPeriods)
{
    TStandInWindow dialog;
    Windows.Register("Tek_KFrm", &dialog);
    QStringList keys;
    bool apart = true;
    Env.Stand.PeriodsApart = [&](TDataSet&, const QString& key) {
        keys << key;
        return apart;
    };
    TOrmelClientDataSet& ds = Open("KoefCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Обязательно должно быть указано наименование коэффициента!"));
    // Level 10 changes the wording from coefficient to rate. The row and the check are the same as
    // a moment ago.
    dialog.Values["Uroven"] = int32_t(10);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Обязательно должно быть указано наименование ставки!"));
    Set(ds, "SpKoef_ID", 2);
    Set(ds, "Val", -1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("ВЕЛИЧИНА ставки не может быть отрицательна!"));
    dialog.Values.clear();
    Set(ds, "Val", 1.5);
    Set(ds, "BegDat", TDateTime::EncodeDate(2024, 5, 1));
    Set(ds, "EndDat", TDateTime::EncodeDate(2024, 4, 1));
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Дата начала действия коэффициента не может быть позже даты окончания действия!"));
    // A row without an end date passes the order check. The overlap of periods is then what
    // refuses it.
    ds.FieldByName("EndDat").Clear();
    apart = false;
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Обнаружено пересечение периодов действия коэффициентов!"));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(dialog.Focused.last(), "BegDatDBEdit");
    // The periods were looked at only once, although five posts were refused: the four earlier
    // ones failed before the row was stored and did not get that far. The field name restricts the
    // comparison to rows of the same coefficient.
    EXPECT_EQ(keys, QStringList {"SpKoef_ID"});
    apart = true;
    ds.Post();

    // the card's area is the coefficient of kind 1 valid today
    TOrmelMemDataSet card;
    card.FieldDefs().Add("S", TFieldType::ftFloat);
    card.CreateDataSet();
    card.Append();
    dialog.DataSets["CDS"] = &card;
    std::vector<std::pair<QString, Variant>> written;
    // Records the field and the key instead of writing to the card. The target is checked to be
    // the dataset the window hands out as "CDS".
    Env.Stand.ActualHistory
        = [&](TDataSet& target, TDataSet&, const QString& field, bool, const QString&, const Variant& key, const QString&) {
              EXPECT_EQ(&target, &card);
              written.emplace_back(field, key);
          };
    ds.Edit();
    Set(ds, "Val", 2.5);
    ds.Post();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, "S");
    // The key is 1 although the posted row is of coefficient 2: the rule looks for the fixed kind
    // and not for the kind of the row being saved.
    EXPECT_EQ(written[0].second.AsInteger(), 1);

    // a land contract object's coefficients only keep their periods apart
    apart = false;
    TOrmelClientDataSet& land = Open("_LKoefCDS");
    land.Append();
    Set(land, "ID", 2);
    Set(land, "SpKoef_ID", 4);
    Set(land, "Val", 1);
    EXPECT_THROW(land.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Обнаружено пересечение периодов действия коэффициентов!"));
}

// A contract has one main subject (type 1); the land-lease form asks before saving a sub-tenant
// without a subject; a testator mark stays only on a previous tenant.
TEST_F(TRulesFixture, ContractSubjects)
{
    TStandInWindow form;
    Windows.Register("Tek_ArSubjFrm", &form);
    Windows.Register("Tek_LArSubjFrm", &form);
    QStringList uniqueAsked;
    // Counts the rows of type 1 and answers true while there is at most one. The walk moves the
    // cursor of the very dataset being posted and does not put it back.
    Env.Stand.ValueUnique = [&](TDataSet& ds, const QString& field) {
        uniqueAsked << field;
        int mains = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
            mains += ds.FieldByName(field).AsInteger() == 1;
        return mains < 2;
    };
    TOrmelClientDataSet& ds = Open("ArSubjCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "SpSubjType_ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Субъект договора обязательно должен быть указан!"));
    Set(ds, "Subj_ID", 7);
    // The mark is set on a main subject on purpose; the post must turn it into N, silently.
    Set(ds, "IsTestator", "Y");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("IsTestator").AsString(), "N");
    ds.Append();
    Set(ds, "ID", 2);
    Set(ds, "Subj_ID", 8);
    Set(ds, "SpSubjType_ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("В договоре должен быть указан только один основной субъект!"));
    // The first post of subject 1 was refused for lack of a subject and did not ask about
    // uniqueness. The two questions come from its second post and from subject 2.
    EXPECT_EQ(uniqueAsked, (QStringList {"SpSubjType_ID", "SpSubjType_ID"}));
    ds.Append();
    Set(ds, "ID", 3);
    Set(ds, "Subj_ID", 9);
    // Type 10 is a previous tenant, who needs an end date. The main subject above passed without
    // one.
    Set(ds, "SpSubjType_ID", 10);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Не указана дата окончания действия предыдущего арендатора!"));
    ds.Cancel();

    QStringList asked;
    Env.Stand.AskYesNoCancel = [&](const QString& t) {
        asked << t;
        // Answers no to the first question and yes to later ones, so one row can be refused and
        // then saved without touching it.
        return asked.size() > 1;
    };
    TOrmelClientDataSet& land = Open("LArSubjCDS_");
    land.Append();
    Set(land, "ID", 4);
    Set(land, "SpSubjType_ID", 2);
    EXPECT_THROW(land.Post(), EAbort);
    EXPECT_EQ(asked.size(), 1);
    land.Post();
    EXPECT_EQ(asked.size(), 2);
}

// The calculated texts of objects: the treasury by the balance holder, the way a house was handed over.
TEST_F(TRulesFixture, ObjectTexts)
{
    Constants["Kazna_ID"] = "77";
    TOrmelClientDataSet& ds = Open("AppartCDS");
    struct TCase {
        int32_t Reestr, State;
        const char* Pokvartirno;
        const char* Expected;
    };
    int32_t id = 1;
    // The flag for a handover flat by flat wins over state 2 in the third case. With N, state 21
    // reads as handed over in full and state 7 as not determined; state 5 without the flag reads
    // as not handed over.
    for (const TCase& c : {TCase {61, 21, "N", "Передано полностью"}, TCase {61, 7, "N", "Не определено"},
             TCase {61, 2, "Y", "Передано поквартирно"}, TCase {61, 5, nullptr, "Не передавалось"}}) {
        ds.Append();
        Set(ds, "ID", id++);
        Set(ds, "SpReestr_ID", c.Reestr);
        Set(ds, "SpState_ID", c.State);
        if (c.Pokvartirno)
            Set(ds, "PeredanoPokvartirno", c.Pokvartirno);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("SposobPeredachi").AsString(), QString::fromUtf8(c.Expected)) << c.State;
    }
    // Tested only if the catalogue has both fields. The balance holder 77 equals the constant
    // Kazna_ID, so the object belongs to the treasury even though its old mark says N.
    if (ds.FindField("BalID") && ds.FindField("InKazna")) {
        ds.Edit();
        Set(ds, "BalID", 77);
        Set(ds, "OldInKazna", "N");
        ds.Post();
        EXPECT_EQ(ds.FieldByName("InKazna").AsString(), "Y");
    }
}

// The detail rows' first refusals, each row otherwise empty: purposes, zones, parts, recipients,
// sub-leases and commissions, against the stand-in of their form.
TEST_F(TRulesFixture, DetailFormRefusals)
{
    struct TCase {
        const char* Form;
        const char* DataSet;
        std::function<void(TDataSet&)> Fill;
        const char* Message;
        const char* Editor;
    };
    // Each fill function sets just enough for the row to reach the check it is meant to fail; with
    // nothing set the first check answers. Zero is refused where a positive number is required, so
    // an entered 0 is not taken as valid input.
    const TCase cases[] = {
        {"Tek_NaznFrm", "NaznCDS", [](TDataSet&) {}, "Обязательно должено быть указано Назначение!", "NaznDBLEdit"},
        {"Tek_NaznFrm", "NaznCDS",
            [](TDataSet& ds) {
                Set(ds, "SpNazn_ID", 1);
                Set(ds, "Val", 0);
            },
            "Величина коэффициента назначения (типа использования) должна быть положительным числом!", "ValDBEdit"},
        {"Tek_ZonaFrm", "ZonaCDS_", [](TDataSet&) {},
            "Обязательно должено быть указано наименование зоны градостроительной ценности", "ZonaDBLEdit"},
        {"Tek_PartsFrm", "PartsCDS_", [](TDataSet&) {}, "Наименование части помещения обязательно должно быть указано!",
            "PartNameDBLEdit"},
        {"Tek_PoluchFrm", "ArPoluchCDS_", [](TDataSet& ds) { Set(ds, "Poluch_ID", 3); },
            "Тип получателя обязательно должен быть указан!", "PoluchTypeDBLEdit"},
        {"Tek_ArSubjFrm", "_SubArCDS",
            [](TDataSet& ds) {
                Set(ds, "Parts_ID", 3);
                Set(ds, "S", 0);
            },
            "Площадь субаренды должна быть положительным числом!!!", "SDBEdit"},
        {"Tek_ArSubjFrm", "_SubArCDS",
            [](TDataSet& ds) {
                Set(ds, "Parts_ID", 3);
                Set(ds, "S", 10);
                Set(ds, "K", 1);
                Set(ds, "SpNazn_ID", 2);
            },
            "Коэффициент типа использования не указан!!!", "NaznValDBEdit"},
        {"Tek_ComFrm", "ComCDS_", [](TDataSet& ds) { Set(ds, "Num", "5"); }, "Дата комиссии обязательно должна быть указана!",
            "DatDBEdit"},
    };
    int32_t id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        TStandInWindow form;
        Windows.Register(c.Form, &form);
        TOrmelClientDataSet& ds = Open(c.DataSet);
        ds.Append();
        Set(ds, "ID", id++);
        c.Fill(ds);
        EXPECT_THROW(ds.Post(), EAbort);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
        EXPECT_EQ(form.Focused, QStringList {c.Editor});
        ds.Cancel();
        Windows.Register(c.Form, nullptr);
    }
}

// Purposes and zones keep their periods apart; a purpose of a part writes the current one back to
// the form's record; a part a sublease names is not deleted; a land sub-lease asks about its area.
TEST_F(TRulesFixture, PurposePeriodsPartsAndLandSubleases)
{
    TStandInWindow form;
    Windows.Register("Tek_NaznFrm", &form);
    Windows.Register("Tek_ZonaFrm", &form);
    // The stub finds an overlap only when the key is empty. Both refusals below therefore also
    // prove that purposes and zones pass no key, so rows of different purposes must not overlap
    // either.
    Env.Stand.PeriodsApart = [](TDataSet&, const QString& key) { return !key.isEmpty(); }; // any row without a key overlaps
    TOrmelClientDataSet& nazn = Open("NaznCDS");
    nazn.Append();
    Set(nazn, "ID", 1);
    Set(nazn, "SpNazn_ID", 1);
    Set(nazn, "Val", 1.2);
    EXPECT_THROW(nazn.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Обнаружено пересечение периодов действия Назначений!"));
    EXPECT_EQ(nazn.State(), dsEdit);
    TOrmelClientDataSet& zona = Open("ZonaCDS_");
    zona.Append();
    Set(zona, "ID", 2);
    Set(zona, "SpZona_ID", 1);
    EXPECT_THROW(zona.Post(), EAbort);
    EXPECT_EQ(
        LastMessage(), QStringLiteral("Обнаружено пересечение периодов действия коэффициентов зон градостроительной ценности!"));

    // An empty function takes the overlap answer away again, so the rows posted further down are
    // not refused by it.
    Env.Stand.PeriodsApart = {};
    int deletedDetails = 0;
    Env.Stand.DeleteDetails = [&](TDataSet&) { ++deletedDetails; };
    Env.Stand.CanDeleteRecord = [](const QString& table, const QString& field, int32_t id) {
        return !(table == "SubAr" && field == "Parts_ID" && id == 7);
    };
    TOrmelClientDataSet& parts = Open("PartsCDS_");
    for (int32_t id : {7, 8}) {
        // No parts window is registered yet, so these two rows are stored without the part's name
        // that the window's checks would demand.
        parts.Append();
        Set(parts, "ID", id);
        Set(parts, "S", 12);
        parts.Post();
    }
    parts.Locate("ID", Variant(int32_t(7)));
    EXPECT_THROW(parts.Delete(), EAbort);
    // The part has no name, so two blanks stand where the name would be; the rest of the text
    // gives the figure 12.
    EXPECT_TRUE(
        LastMessage().startsWith(QStringLiteral("Часть помещения  площадью 12 кв.м.  указана в качестве объекта субаренды")))
        << LastMessage().toStdString();
    parts.Locate("ID", Variant(int32_t(8)));
    parts.Delete();
    // Details are deleted once, for part 8. The refused deletion of part 7 must stop before its
    // details are touched.
    EXPECT_EQ(deletedDetails, 1);
    EXPECT_EQ(parts.RecordCount(), 1);

    // the parts and improvements windows follow the part shown, the improvements ticks first; a window
    // not listening is left alone
    TStandInWindow partsForm, blagoForm;
    Windows.Register("Tek_PartsFrm", &partsForm);
    Windows.Register("Tek_BlagoFrm", &blagoForm);
    parts.Append();
    Set(parts, "ID", 9);
    // Both windows are open now, and the parts form demands a name before it accepts the row.
    Set(parts, "SpPartsName_ID", 1);
    parts.Post();
    partsForm.Refreshed.clear();
    blagoForm.Refreshed.clear();
    parts.First();
    EXPECT_EQ(partsForm.Refreshed, QStringList {"CanEdit"});
    EXPECT_EQ(blagoForm.Refreshed, (QStringList {"SetCheckHar", "CanEdit"}));
    blagoForm.Listening = false;
    parts.Last();
    // The second scroll reaches the parts window again, while the improvements window, no longer
    // listening, keeps the two entries it had.
    EXPECT_EQ(partsForm.Refreshed, (QStringList {"CanEdit", "CanEdit"}));
    EXPECT_EQ(blagoForm.Refreshed.size(), 2);
    Windows.Register("Tek_PartsFrm", nullptr);
    Windows.Register("Tek_BlagoFrm", nullptr);

    TStandInWindow subjects;
    Windows.Register("Tek_LArSubjFrm", &subjects);
    QStringList asked;
    bool answer = false;
    Env.Stand.AskOkCancel = [&](const QString& t) {
        asked << t;
        return answer;
    };
    // Both kinds of question go to the same log and take the same answer, whichever of them the
    // rule uses.
    Env.Stand.AskContinue = Env.Stand.AskOkCancel;
    TOrmelClientDataSet& sub = Open("_LSubArCDS");
    sub.Append();
    Set(sub, "ID", 9);
    Set(sub, "ArObj_ID", 4);
    EXPECT_THROW(sub.Post(), EAbort); // no area: "Отмена"
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("Площадь субаренды не указана.")));
    // Null and zero are different here: an absent value was asked about, an entered 0 is accepted
    // without a question.
    Set(sub, "S", 0); // zero passes
    sub.Post();
    sub.Edit();
    // 50.004 is above 50 only by what rounding removes, so no question is asked. The 60 below is a
    // real excess, and the answer no refuses it.
    Set(sub, "S", 50.004);
    Set(sub, "ObjS", 50); // the leased area, the whole share
    sub.Post(); // equal once rounded
    EXPECT_EQ(asked.size(), 1);
    sub.Edit();
    Set(sub, "S", 60);
    EXPECT_THROW(sub.Post(), EAbort);
    EXPECT_EQ(asked.last(),
        QStringLiteral("Внимание!\r\nПлощадь субаренды (60 кв.м.) превышает арендуемую площадь объекта аренды "
                       "(50 кв.м.) (по состоянию на текущую дату)!"));
    EXPECT_EQ(subjects.Focused.last(), "SDBEdit");
}

// A contract in application state with its first commission is offered the state "НОВЫЙ" by a user
// who may give it; deleting the last commission offers "ЗАЯВКА" back.
TEST_F(TRulesFixture, CommissionsMoveTheContractsState)
{
    TOrmelMemDataSet contract;
    contract.FieldDefs().Add("ID", TFieldType::ftInteger);
    contract.FieldDefs().Add("SpArDogType_ID", TFieldType::ftInteger);
    contract.FieldDefs().Add("SpState_ID", TFieldType::ftInteger);
    contract.CreateDataSet();
    // The contract starts in state 0, the application state, with type 130, which the right to
    // change the state is asked for.
    contract.AppendRecord({int32_t(1), int32_t(130), int32_t(0)});
    TStandInWindow form;
    form.DataSets["CDS"] = &contract;
    Windows.Register("Tek_ComFrm", &form);
    QStringList asked;
    bool mayChange = false;
    Env.Stand.AskYesNo = [&](const QString& t) {
        asked << t;
        return true;
    };
    Env.Stand.StateChangeRight
        = [&](TDataSet&, int32_t reestr, int32_t state) { return mayChange && reestr == 130 && state == 1; };
    TOrmelClientDataSet& com = Open("ComCDS_");
    com.Append();
    Set(com, "ID", 1);
    Set(com, "Num", "1");
    Set(com, "Dat", TDateTime::EncodeDate(2025, 1, 10));
    com.Post();
    EXPECT_TRUE(asked.isEmpty()); // no right to the new state
    // The commission is posted a second time, now by a user with the right. The offer is made
    // after an edit as well, so a contract left behind earlier can still move on.
    com.Edit();
    mayChange = true;
    com.Post();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Договор\\доп. соглашение имеет статус 'ЗАЯВКА'")));
    EXPECT_EQ(contract.FieldByName("SpState_ID").AsInteger(), 1);
    // The rule changed the field in the form's record and left it open; saving it is up to the
    // form, which the test plays here.
    contract.Post();
    com.Delete();
    EXPECT_EQ(asked.last(), QStringLiteral("Изменить статус на 'ЗАЯВКА'?"));
    // The right granted above covers state 1 only, and still the way back to 0 was offered and
    // taken, so it does not depend on that right.
    EXPECT_EQ(contract.FieldByName("SpState_ID").AsInteger(), 0);
}

// Registry numbers need their number and date and are asked about a missing basis document; numbers
// and sub-registers keep their periods apart; the card takes the sub-register valid today.
TEST_F(TRulesFixture, RegistryNumbersAndSubRegisters)
{
    TStandInWindow form;
    Windows.Register("Tek_NReestrFrm", &form);
    Windows.Register("Tek_PodReestrFrm", &form);
    QStringList asked;
    bool goOn = false, apart = true;
    Env.Stand.AskContinueByDefault = [&](const QString& t) {
        asked << t;
        return goOn;
    };
    Env.Stand.PeriodsApart = [&](TDataSet&, const QString&) { return apart; };
    TOrmelClientDataSet& ds = Open("NReestrCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Номер обязательно должен быть указан!"));
    Set(ds, "NReestr", "Р-1");
    Set(ds, "DReestr", TDateTime::EncodeDate(2024, 1, 1));
    // Number and date are in place and the question about the basis document is answered no. That
    // refuses the row and sends the focus to the document.
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(asked, QStringList {QStringLiteral("При изменении данных должен быть указан документ-основание!!!")});
    EXPECT_EQ(form.Focused.last(), "DocEdit");
    // The question is now answered yes, and the row gets as far as the comparison of periods,
    // which finds an overlap after the post. The row is therefore in edit again, not in insert.
    goOn = true;
    apart = false;
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Обнаружено пересечение периодов действия номеров!"));
    EXPECT_EQ(ds.State(), dsEdit);
    apart = true;
    Constants["DisableCheckNReestrDoc"] = "Y";
    ds.Post();
    // The constant silences the question about the document: the last post did not add a third
    // one, though the row still has none.
    EXPECT_EQ(asked.size(), 2);

    TOrmelMemDataSet card;
    card.FieldDefs().Add("SpPodReestr_ID", TFieldType::ftInteger);
    card.CreateDataSet();
    form.DataSets["CDS"] = &card;
    int written = 0;
    // Stands in for writing the sub-register valid today to the card. The same name must arrive
    // both as the field to fill and as the field to take the value from.
    Env.Stand.ActualHistory
        = [&](TDataSet& target, TDataSet&, const QString& field, bool, const QString&, const Variant&, const QString& value) {
              EXPECT_EQ(&target, &card);
              EXPECT_EQ(field, "SpPodReestr_ID");
              EXPECT_EQ(value, "SpPodReestr_ID");
              ++written;
          };
    TOrmelClientDataSet& pod = Open("PodReestrCDS_");
    pod.Append();
    Set(pod, "ID", 2);
    // A refused row must not reach the card, so this post adds nothing to the count checked at the
    // end.
    EXPECT_THROW(pod.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Подреестр не указан!"));
    Set(pod, "SpPodReestr_ID", 5);
    pod.Post();
    pod.Delete();
    EXPECT_EQ(written, 2); // after the post and after the delete
}
