// The subject record's checks and marks, its detail rows' periods and indicators, the bankruptcy
// hearings, and the documents of a record, through their datasets against stand-in windows.
#include "RulesFixture.h"
#include "client/rules/RuleTools.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;
using namespace ormel::client::datasets::test;

namespace {

struct SubjectDocumentRules : TAskingRulesFixture {
    bool FizINNOff = false;
    std::vector<int32_t> ArchiveAsked;
    bool MayArchive = true;
    void SetUp() override
    {
        TAskingRulesFixture::SetUp();
        Env.Stand.DisableCheckFizINN = [this] { return FizINNOff; };
        Env.Stand.UrFizCanArchive = [this](TDataSet& d) {
            // The ID is logged before the answer is given, so a refused archiving leaves an entry
            // just as an allowed one does.
            ArchiveAsked.push_back(d.FieldByName("ID").AsInteger());
            return MayArchive;
        };
    }
};

using TValues = std::vector<std::pair<const char*, Variant>>;

// The values go in one by one in the order listed, and nothing is posted. Fields not named keep
// what they had, so a later call adds to the same row; a field is emptied by passing Variant().
void SetAll(TDataSet& ds, const TValues& values)
{
    for (const auto& [field, value] : values)
        Set(ds, field, value);
}

} // namespace

// The subject card's checks in their order: the questions stop on "Отмена" with the first page
// shown and the editor focused, the errors always; a complete person passes.
TEST_F(SubjectDocumentRules, SubjectIsCheckedOnItsCard)
{
    TStandInWindow card;
    Windows.Register("Tek_UrFizCardFrm", &card);
    // This constant brings in the payer's district question that ends the table below. It is
    // cleared further down, where two subjects are posted without a district and no such question
    // is expected.
    Constants["CheckPlatRai"] = "Y";
    Env.Stand.StateChangeRight = [](TDataSet&, int32_t, int32_t state) { return state == 3; };
    TOrmelClientDataSet& ds = Open("UrFizCDS");
    ds.Append();
    Set(ds, "ID", 1);

    // The steps build on one row that is never posted between them, so their order matters: each
    // Before mends what the previous step stopped on. For example, BegDat Day(2) with EndDat
    // Day(1) is refused for the dates; the next step moves EndDat to Day(3), which meets the
    // archive warning while the state is 2, and the step after it empties EndDat again.
    const struct {
        TValues Before;
        bool Question; // answered "Отмена"
        const char* Text;
        const char* Editor;
        bool FirstPage;
        TDSMessageKind Kind = dmkError;
    } steps[] = {
        {{}, true, "ИНН не указан!", "INNDBEdit", true},
        {{{"INN", QStringLiteral("7701")}}, true, "ОГРН не указан!", "OGRNDBEdit", true},
        {{{"OGRN", QStringLiteral("102")}}, false, "Должно быть обязательно указано наименование объекта!", "NameDBEdit", true},
        {{{"name", QStringLiteral("Иванов И.И.")}}, false, "Не указан реестр/тип объекта учета!", "ReestrDBLEdit", true},
        {{{"SpReestr_ID", 17}, {"BegDat", Day(2)}, {"EndDat", Day(1)}}, false,
            "Дата начала действия записи не может быть позже даты окончания действия!", "BegDatDBEdit", false},
        {{{"EndDat", Day(3)}, {"SpState_ID", 2}}, false, "Если указана дата сдачи в архив, то состояние должно быть \"АРХИВНЫЙ\"",
            "StateDBLEdit", false, dmkWarning},
        {{{"EndDat", Variant()}}, true, "Номер или серия документа удостоверения личности не указаны!", "PaspEdit", false},
        {{{"PaspNum", QStringLiteral("123456")}, {"PaspSer", QStringLiteral("4501")}}, true, "Район плательщика не указан!",
            nullptr, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Text);
        SetAll(ds, s.Before);
        // The counter is reset for each step, so the check at the end of the loop sees this post
        // alone and can expect exactly 1 or 0.
        card.FirstPages = 0;
        if (s.Question) {
            // One refusing answer is queued, so the post has to stop at the first question it
            // asks. The question's wording is then taken from Asked, while errors and warnings are
            // looked up in Shown.
            Answers = {false};
            ExpectRefused(ds, QString());
            EXPECT_EQ(Asked.last(), QString::fromUtf8(s.Text));
        } else {
            ExpectRefused(ds, QString::fromUtf8(s.Text));
            EXPECT_EQ(Shown.back().first, s.Kind);
        }
        // Focused keeps the entries of earlier steps, so for a step without an editor its last
        // entry would tell nothing about this post. The district step is such a one: it is checked
        // after the loop by the page the card was turned to.
        if (s.Editor) {
            EXPECT_EQ(card.Focused.last(), s.Editor);
        }
        EXPECT_EQ(card.FirstPages, s.FirstPage ? 1 : 0);
    }
    EXPECT_EQ(card.Page, "UrFizPlatRai");
    // The district was the last thing lacking. With it set the post must go through, which shows
    // that no further check waits behind those in the table.
    Set(ds, "SpPlatRai_ID", 3);
    ds.Post();

    // a person with the INN check off is not asked for it, a legal entity still is; archiving asks
    // the subject's own check once, when the state becomes 3
    FizINNOff = true;
    Constants.clear();
    // The two registers differ in the INN question alone: for 17 nothing may be asked, for 4 the
    // question comes and the post still succeeds. The IDs become 27 and 14, and row 14, appended
    // last, is the one archived below.
    for (int32_t reestr : {17, 4}) {
        SCOPED_TRACE(reestr);
        ds.Append();
        SetAll(ds,
            {{"ID", 10 + reestr}, {"name", QStringLiteral("Б")}, {"SpReestr_ID", reestr}, {"OGRN", QStringLiteral("1")},
                {"PaspNum", QStringLiteral("1")}, {"PaspSer", QStringLiteral("1")}});
        // Emptied just before the post, so that the comparison after it covers the whole list of
        // questions of this row, including that there is no second one.
        Asked.clear();
        ds.Post();
        EXPECT_EQ(Asked, reestr == 17 ? QStringList() : QStringList {QStringLiteral("ИНН не указан!")});
    }
    ds.Edit();
    Set(ds, "SpState_ID", 3);
    // The refused post leaves the row in edit with state 3 still set, so the post after MayArchive
    // is turned back needs no new Edit and puts the archiving question a second time.
    MayArchive = false;
    EXPECT_THROW(ds.Post(), EAbort);
    MayArchive = true;
    ds.Post();
    ds.MergeChangeLog(); // saved: the state is no longer a change
    ds.Edit();
    Set(ds, "name", QStringLiteral("В"));
    ds.Post();
    // The two entries are the refused and the allowed archiving of row 14. The later change of the
    // name adds no third, and row 27, whose state was never set, does not appear.
    EXPECT_EQ(ArchiveAsked, (std::vector<int32_t> {14, 14}));
}

// A debtor in any of the four ways is marked; others are not.
TEST_F(SubjectDocumentRules, DebtMarks)
{
    TOrmelClientDataSet& ds = Open("UrFizCDS");
    // The last row tells a filled field from a debt: ODolgID 0 and NIsDolg "N" both hold values
    // and still leave the marks empty, while ODolgID 5 is enough by itself.
    const struct {
        TValues Row;
        bool Debt;
    } cases[] = {
        {{}, false},
        {{{"NIsDolg", QStringLiteral("Y")}}, true},
        {{{"LIsDolg", QStringLiteral("Y")}}, true},
        {{{"ODolgID", 5}}, true},
        {{{"ODolgID", 0}, {"NIsDolg", QStringLiteral("N")}}, false},
    };
    int id = 0;
    for (const auto& c : cases) {
        // The trace shows the case's index from zero, because id is raised after it; the row's own
        // ID is one higher.
        SCOPED_TRACE(id);
        ds.Append();
        Set(ds, "ID", ++id);
        SetAll(ds, c.Row);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("IsDolg").AsString(), c.Debt ? "Y" : "");
        EXPECT_EQ(ds.FieldByName("LDolg").AsString(), c.Debt ? QStringLiteral("ВНИМАНИЕ!   ДОЛГ!") : QString());
    }
}

// The periods kept apart after a post, each over its own key, on its own window.
TEST_F(SubjectDocumentRules, DetailPeriodsDoNotOverlap)
{
    // Keys is the full list of key fields the overlap question is expected with, so each case also
    // fixes that the question is put once. The phones come twice because heads and chief
    // accountants are compared separately: a row with IsDir asks by "IsDir" alone, one with IsBuh
    // by "IsBuh" alone.
    const struct {
        const char* DataSet;
        const char* Window;
        TValues Row;
        QStringList Keys;
        const char* Message;
    } cases[] = {
        {"TelCDS_", "Tek_TelFrm", {{"IsDir", QStringLiteral("Y")}}, {"IsDir"},
            "Обнаружено пересечение периодов действия руководителей!"},
        {"TelCDS_", "Tek_TelFrm", {{"IsBuh", QStringLiteral("Y")}}, {"IsBuh"},
            "Обнаружено пересечение периодов действия главных бухгалтеров!"},
        {"_BankrotStepCDS", "Tek_BankrotFrm", {{"SpBankrot_ID", 1}, {"Docs_ID", 3}}, {""},
            "Обнаружено пересечение периодов действия стадий банкротства!"},
        {"UrFizNameHistCDS", "Tek_UrFizNameHistFrm", {{"Name", QStringLiteral("ООО А")}}, {""},
            "Обнаружено пересечение периодов действия наименований!"},
        {"_RepresentativeCDS", "Tek_RepresentativeFrm", {{"UrFiz_ID", 4}, {"SpRepresentativeType_ID", 2}},
            {"SpRepresentativeType_ID"}, "Обнаружено пересечение периодов действия представителей!"},
        {"_FDocsCDS", "Tek_FormulaFrm", {}, {"Formula_ID"}, "Обнаружено пересечение периодов действия нормативных документов!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        // The window lives for one pass of the loop while it is registered by address. That is why
        // the registration is set back to nullptr at the end of the pass; otherwise the next case
        // would leave a dangling pointer behind.
        TStandInWindow form;
        Windows.Register(c.Window, &form);
        QStringList keys;
        Env.Stand.PeriodsApart = [&](TDataSet&, const QString& key) {
            keys << key;
            return false;
        };
        TOrmelClientDataSet& ds = Open(c.DataSet);
        ds.Append();
        Set(ds, "ID", 1);
        SetAll(ds, c.Row);
        ExpectRefused(ds, QString::fromUtf8(c.Message), true);
        EXPECT_EQ(keys, c.Keys);
        // QLatin1String makes this a comparison of text; two const char* would be compared by
        // address. The formula's window is the one whose date editor goes by another name.
        EXPECT_EQ(form.Focused.last(), c.DataSet == QLatin1String("_FDocsCDS") ? "BegDatEdit" : "BegDatDBEdit");
        // The refused row is dropped and the dataset closed before the next case, since "TelCDS_"
        // is opened again by the second one with a row of the same ID.
        ds.Cancel();
        ds.Close();
        Windows.Register(c.Window, nullptr);
    }
}

// An indicator of the balance form needs kind, year and period, once each year and period; the
// grid is back on the posted row.
TEST_F(SubjectDocumentRules, IndicatorsOnceAPeriod)
{
    TStandInWindow form;
    TOrmelClientDataSet& ds = Open("BalansCDS_");
    // Here the window is tied to the dataset itself, not to a window name as in the neighbouring
    // tests.
    Windows.RegisterForm(ds, &form);
    ds.Append();
    Set(ds, "ID", 1);
    ExpectRefused(ds, QStringLiteral("Тип показателя обязательно должен быть указан!"));
    Set(ds, "SpBalans_ID", 7);
    // The year 1900 is refused with the same message as a missing one, so it counts as not given.
    // The year 2023 passes and the check moves on to the period.
    Set(ds, "God", 1900);
    ExpectRefused(ds, QStringLiteral("Год обязательно должен быть указан!"));
    Set(ds, "God", 2023);
    ExpectRefused(ds, QStringLiteral("Период обязательно должен быть указан!"));
    // The list covers all three refusals: the missing year and the missing period lead to the
    // indicator's editor too, and "PeriodEdit" is used just for the duplicate below.
    EXPECT_EQ(form.Focused, (QStringList {"BalansEdit", "BalansEdit", "BalansEdit"}));
    Set(ds, "SpBalansPeriod_ID", 1);
    ds.Post();
    for (int32_t id : {2, 3}) {
        ds.Append();
        // Both rows repeat indicator 7 and year 2023 of the first row. Row 2 takes period 2 and is
        // accepted; row 3 takes period 1, which row 1 already has, and is refused.
        SetAll(ds, {{"ID", id}, {"SpBalans_ID", 7}, {"God", 2023}, {"SpBalansPeriod_ID", id == 2 ? 2 : 1}});
        if (id == 2)
            ds.Post();
        else {
            EXPECT_THROW(ds.Post(), EAbort);
            EXPECT_EQ(LastMessage(), QStringLiteral("Для данного периода указанный показатель уже присутствует в списке!"));
            EXPECT_EQ(form.Focused.last(), "PeriodEdit");
            // The search for a duplicate must not leave the cursor on row 1, which it clashed
            // with: the user has to be on the row to be corrected.
            EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
        }
    }
}

// The stage shows its latest hearing; with the last hearing deleted its two values are empty. The stage's
// own note is never the hearings'.
TEST_F(SubjectDocumentRules, StageKeepsItsLatestHearing)
{
    TOrmelClientDataSet& stage = Open("_BankrotStepCDS");
    // The stage is put in with the events off, so its own rules do not run on this bare row.
    // AppendRecord fills fields by position, so the note is set by name in a separate edit.
    EventsOff(stage);
    stage.AppendRecord({int32_t(1)});
    stage.Edit();
    stage.FieldByName("Prim").SetAsString(QStringLiteral("заметка стадии"));
    stage.Post();
    EventsOn(stage);
    TOrmelClientDataSet& hearings = Open("__BankrotStepConvCDS");
    // The rows hold the awkward cases. Hearings 2 and 3 share Day(9), and the stage is expected to
    // keep "второе", the earlier posted of the two. Hearing 4 has no date and must not replace it
    // although it is posted last.
    const struct {
        int32_t ID;
        Variant Dat;
        const char* Questions;
    } rows[] = {{1, Day(3), "первое"}, {2, Day(9), "второе"}, {3, Day(9), "третье"}, {4, Variant(), "без даты"}};
    for (const auto& r : rows) {
        hearings.Append();
        // The winning hearing has no note while the others do, so a note copied to the stage by
        // mistake would show up either way: as an emptied note or as "заметка заседания".
        SetAll(hearings,
            {{"ID", r.ID}, {"BankrotStep_ID", 1}, {"ConventionDat", r.Dat}, {"ConventionQ", QString::fromUtf8(r.Questions)},
                {"Prim", r.ID == 2 ? Variant() : Variant(QStringLiteral("заметка заседания"))}});
        hearings.Post();
    }
    EXPECT_EQ(stage.FieldByName("Prim").AsString(), QStringLiteral("заметка стадии"));
    EXPECT_EQ(stage.FieldByName("ConventionQ").AsString(), QStringLiteral("второе"));
    EXPECT_EQ(stage.FieldByName("ConventionDat").AsDateTime(), Day(9));
    // Finding the latest hearing must not move the user's cursor, which stays on the row just
    // posted.
    EXPECT_EQ(hearings.FieldByName("ID").AsInteger(), 4);
    // Deletion starts from the undated row 4 and goes on until none is left, so the stage is
    // brought up to date from the deletes alone, with no hearing posted in between.
    while (!hearings.IsEmpty())
        hearings.Delete();
    EXPECT_TRUE(stage.FieldByName("ConventionDat").IsNull());
    EXPECT_TRUE(stage.FieldByName("ConventionQ").IsNull());
    EXPECT_EQ(stage.FieldByName("Prim").AsString(), QStringLiteral("заметка стадии"));
}

// The basis of a budget transaction: the first of the four that applies.
TEST_F(SubjectDocumentRules, BudgetTransactionBasis)
{
    TStandInWindow form;
    Windows.Register("Tek_buhTransFrm", &form);
    TOrmelClientDataSet& ds = Open("buhTransCDS_");
    // The first row has both a manual text and a document number, and the manual text wins. The
    // other rows carry one basis each with its number and date; Day(5) is printed as 05.03.2024,
    // so the dates fall in March 2024.
    const struct {
        TValues Row;
        const char* Text;
    } cases[] = {
        {{{"ManualDocInfo", QStringLiteral("вручную")}, {"Docs_ID", 4}, {"NDoc", QStringLiteral("12")}}, "вручную"},
        {{{"Docs_ID", 4}, {"NDoc", QStringLiteral("12")}, {"DDoc", Day(5)}}, "док-т №12 от 05.03.2024"},
        {{{"PlatNum", QStringLiteral("77")}, {"PlatDat", Day(6)}}, "п/п № 77 от 06.03.2024"},
        {{{"Arenda_ID", 9}, {"DogNum", QStringLiteral("А-1")}, {"DogDat", Day(7)}}, "дог. № А-1 от 07.03.2024"},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        ds.Append();
        Set(ds, "ID", ++id);
        SetAll(ds, c.Row);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("DocInfo").AsString(), QString::fromUtf8(c.Text));
        // The text must reach the window's editor as well as the field, and is compared in both
        // places.
        EXPECT_EQ(form.Values["DocInfoEdit"].AsString(), QString::fromUtf8(c.Text));
    }
}

// A document needs a direction and something besides; an application document of the queue needs
// number and date and brings its reason; a second one is refused after its post.
TEST_F(SubjectDocumentRules, DocumentsOfAQueueCard)
{
    TStandInWindow docs, queueCard;
    Windows.Register("Tek_DocFrm", &docs);
    Windows.Register("Tek_CMCCardFrm", &queueCard);
    // The two books are joined by the work name: direction 30 and reason 8 both carry
    // "ZayavkaOchered". That is how a document of direction 30 brings reason 8 to the queue card
    // further down.
    TOrmelMemDataSet directions, reasons;
    directions.FieldDefs().Add("ID", TFieldType::ftInteger);
    directions.FieldDefs().Add("WorkName", TFieldType::ftString, 64);
    directions.CreateDataSet();
    directions.AppendRecord({int32_t(30), QStringLiteral("ZayavkaOchered")});
    reasons.FieldDefs().Add("ID", TFieldType::ftInteger);
    reasons.FieldDefs().Add("WorkNameDoc", TFieldType::ftString, 64);
    reasons.CreateDataSet();
    reasons.AppendRecord({int32_t(8), QStringLiteral("ZayavkaOchered")});
    // The lambda hands out addresses of this test's local books, and nullptr for any other name,
    // so the books have to stay alive for as long as documents are posted here.
    Env.Stand.RefBook = [&](const QString& n) -> TDataSet* {
        return n == "SpDocNaprCDS" ? &directions : n == "SpCMCReasonInCDS" ? &reasons : nullptr;
    };
    TOrmelClientDataSet& queue = Open("CitizensManyChildrenCDS");
    EventsOff(queue);
    queue.Append();
    SetAll(queue, {{"ID", 50}, {"SpCMCKind_ID", 1}, {"UrFiz_ID", 40}});
    queue.Post();
    EventsOn(queue);
    // The same queue row is reachable from the documents window and from the queue card, both
    // under "CDS".
    docs.DataSets["CDS"] = &queue;
    queueCard.DataSets["CDS"] = &queue;

    TOrmelClientDataSet& ds = Open("DocCDS_");
    ds.Append();
    Set(ds, "Id", 1);
    ExpectRefused(ds, QStringLiteral("Направление документа обязательно должно быть указано!"));
    Set(ds, "SpDocNapr_ID", 30);
    ExpectRefused(ds, QStringLiteral("Информация по документу не введена!"));
    // Key_ID 50 is the ID of the queue row above. Together with DocNapr it satisfies the check for
    // empty information, and the next refusals name the document by the DocNapr text.
    Set(ds, "Key_ID", 50);
    Set(ds, "DocNapr", QStringLiteral("Заявление"));
    ExpectRefused(ds, QStringLiteral("Номер документа \"Заявление\" обязательно должен быть указан!"));
    Set(ds, "NDoc", QStringLiteral("5"));
    ExpectRefused(ds, QStringLiteral("Дата документа \"Заявление\" обязательно должна быть указана!"));
    EXPECT_EQ(docs.Focused.last(), "DDocDBEdit");
    Set(ds, "DDoc", Day(4));
    ds.Post();
    // Posting the document fills the queue row's incoming reason, date, document ID and number: 8,
    // Day(4), 1 and "5". The queue card is also told to refresh its document fields.
    EXPECT_EQ(queue.FieldByName("SpCMCReasonIn_ID").AsInteger(), 8);
    EXPECT_EQ(queue.FieldByName("DatIn").AsDateTime(), Day(4));
    EXPECT_EQ(queue.FieldByName("DocsIn_ID").AsInteger(), 1);
    EXPECT_EQ(queue.FieldByName("NDocIn").AsString(), "5");
    EXPECT_TRUE(queueCard.Refreshed.contains("RefreshDocsFields"));
    queue.Post();

    ds.Append();
    SetAll(ds,
        {{"Id", 2}, {"Key_ID", 50}, {"SpDocNapr_ID", 30}, {"DocNapr", QStringLiteral("Заявление")}, {"NDoc", QStringLiteral("6")},
            {"DDoc", Day(5)}});
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(),
        QStringLiteral("Документ \"Заявление\" уже имеется в списке документов!\r\n\r\nДобавление более "
                       "одного документа данного направления запрещено!"));
    // The duplicate is found after the row was stored, so document 2 stays in the list. It is put
    // back into edit with its direction emptied and the direction editor focused, ready for
    // another choice.
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 2);
    EXPECT_TRUE(ds.FieldByName("SpDocNapr_ID").IsNull());
    EXPECT_EQ(docs.Focused.last(), "DocNaprDBLEdit");
}

// The state questions of basis documents: inclusion → actual, registration → registered with the
// card told to add its registered area, which it is offered once that document is posted; the quiet
// inclusion asks nothing, and neither does a documents window whose opener asks for the state itself.
TEST_F(SubjectDocumentRules, BasisDocumentsChangeTheObjectsState)
{
    TStandInWindow docs, premises;
    Windows.Register("Tek_DocFrm", &docs);
    Windows.Register("Tek_AppartCardFrm", &premises);
    Constants["UseState21ForObj"] = "Y";
    // Whatever register is asked about, the answer is 2, the same as the object's SpReestr_ID
    // below.
    Env.Stand.ReestrQueryNameID = [](int32_t) { return 2; };
    Env.Stand.StateChangeRight = [](TDataSet&, int32_t, int32_t) { return true; };
    TOrmelClientDataSet& object = Open("AppartCDS");
    EventsOff(object);
    object.Append();
    SetAll(object, {{"ID", 70}, {"SpReestr_ID", 2}, {"SpState_ID", 1}});
    object.Post();
    EventsOn(object);
    docs.DataSets["CDS"] = &object;
    premises.DataSets["CDS"] = &object;

    TOrmelClientDataSet& ds = Open("DocCDS_");
    premises.DataSets["Docs"] = &ds;
    // The cases run on one object, so State is the value reached so far: 1, 1, then 2, then 21.
    // Disabled is set in the second and the fourth case; it silences the question of direction 1
    // but not that of direction 5.
    const struct {
        int32_t Direction;
        bool Quiet, Disabled;
        int32_t State;
        const char* Question;
    } cases[] = {
        {1, true, false, 1, nullptr},
        {1, false, true, 1, nullptr},
        {1, false, false, 2, "Изменить состояние объекта на \"Актуальный\"?"},
        {5, false, true, 21, "Изменить состояние объекта на \"Зарегистрированный\"?"},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Direction);
        Env.Stand.InclusionQuiet = [&] { return c.Quiet; };
        docs.Flags["DisableActualizationObj"] = c.Disabled;
        Asked.clear();
        ds.Append();
        SetAll(ds, {{"Id", ++id}, {"Key_ID", 70}, {"SpDocNapr_ID", c.Direction}, {"NDoc", QStringLiteral("1")}});
        ds.Post();
        EXPECT_EQ(object.FieldByName("SpState_ID").AsInteger(), c.State);
        EXPECT_EQ(Asked, c.Question ? QStringList {QString::fromUtf8(c.Question)} : QStringList());
        // Refreshed gathers calls over the whole test. The count must stay 0 through the three
        // inclusions and become 1 with the registration.
        EXPECT_EQ(premises.Refreshed.count(QStringLiteral("AddRegisteredArea")), c.Direction == 5 ? 1 : 0);
    }
    EXPECT_TRUE(premises.Values["MustAddRegSFlag"].AsBoolean());
}

// The document the shown card is created, archived or changed on stays.
TEST_F(SubjectDocumentRules, BasisDocumentIsNotDeleted)
{
    TStandInWindow land;
    Windows.Register("Tek_LandCardFrm", &land);
    TOrmelClientDataSet& plot = Open("LandCDS");
    EventsOff(plot);
    plot.Append();
    // Documents 11 and 12 are tied to the plot by its own fields, while 13 is known to the card's
    // window alone, as the document of the current changes.
    SetAll(plot, {{"ID", 3}, {"DocsIn_ID", 11}, {"DocsOut_ID", 12}});
    plot.Post();
    EventsOn(plot);
    land.DataSets["CDS"] = &plot;
    land.Values["TekEditDocID"] = int32_t(13);
    TOrmelClientDataSet& ds = Open("DocCDS_");
    // With the events off, documents holding nothing but an ID can be added. They have to be on
    // again before the deletes, since the refusals come from them.
    EventsOff(ds);
    for (int32_t id : {11, 12, 13, 14})
        ds.AppendRecord({id});
    EventsOn(ds);
    const QString head = QStringLiteral("Удаление документа невозможно, так как ");
    const std::pair<int32_t, QString> cases[] = {
        {11, head + QStringLiteral("он является основанием для создания объекта\r\n\r\n Удаление не выполнено!")},
        {12, head + QStringLiteral("он является основанием для сдачи объекта в архив.\r\n\r\nУдаление не выполнено!")},
        {13, head + QStringLiteral("на основании этого документа производятся текущие изменения!\r\n\r\nУдаление не выполнено!")},
    };
    for (const auto& [id, text] : cases) {
        ASSERT_TRUE(ds.Locate("Id", id));
        EXPECT_THROW(ds.Delete(), EAbort);
        EXPECT_EQ(LastMessage(), text);
    }
    ASSERT_TRUE(ds.Locate("Id", int32_t(14)));
    ds.Delete();
    // Four documents less the unrelated 14 leave three, so the refused deletes removed nothing.
    EXPECT_EQ(ds.RecordCount(), 3);
}

// The rows the open premises card holds, saved or not, keep their documents in the card's order of checks:
// its right holders, numbers in the register, coefficients and costs, then the server's parts answer; the
// subject card's phones keep theirs.
TEST_F(SubjectDocumentRules, DocumentsTheCardsRowsRestOnStay)
{
    TStandInWindow premises;
    Windows.Register("Tek_AppartCardFrm", &premises);
    // The windows keep plain pointers to these datasets. Holding each by unique_ptr keeps its
    // address when the vector grows, and the vector owns them to the end of the test.
    std::vector<std::unique_ptr<TOrmelMemDataSet>> details;
    const std::pair<const char*, int32_t> rows[] = {{"Owners", 21}, {"NReestr", 22}, {"Koef", 23}, {"Cost", 24}};
    for (const auto& [alias, doc] : rows) {
        auto& d = *details.emplace_back(std::make_unique<TOrmelMemDataSet>());
        d.FieldDefs().Add("Docs_ID", TFieldType::ftInteger);
        d.CreateDataSet();
        // Each table first gets a row with document 7, which is not among those deleted, so the
        // match has to be found beyond the first row.
        d.AppendRecord({int32_t(7)});
        d.AppendRecord({doc});
        premises.DataSets[alias] = &d;
    }
    // the subject card's phones, one of them added on the card
    TStandInWindow subject;
    Windows.Register("Tek_UrFizCardFrm", &subject);
    auto& phones = *details.emplace_back(std::make_unique<TOrmelMemDataSet>());
    phones.FieldDefs().Add("Docs_ID", TFieldType::ftInteger);
    phones.CreateDataSet();
    phones.AppendRecord({int32_t(27)});
    subject.DataSets["Tel"] = &phones;
    // Document 25 stands in none of the card's tables and is refused by this answer alone, with
    // the same text as 23, which the card's own coefficients hold.
    Env.Stand.CanDelPartsKoefDoc = [](TDataSet& docs) { return docs.FieldByName("ID").AsInteger() != 25; };
    TOrmelClientDataSet& ds = Open("DocCDS_");
    EventsOff(ds);
    for (int32_t id : {21, 22, 23, 24, 25, 26, 27})
        ds.AppendRecord({id});
    EventsOn(ds);
    const QString head = QStringLiteral("Удаление документа невозможно, так как ");
    const std::pair<int32_t, QString> cases[] = {
        {21, QStringLiteral("на него есть ссылка в таблице субъектов права объекта!\r\rУдаление не выполнено!")},
        {22, QStringLiteral("на него есть ссылка в таблице номеров в реестре!\r\n\r\nУдаление не выполнено!")},
        {23, QStringLiteral("на него есть ссылка в таблице коэффициентов уровня объекта!\r\n\r\nУдаление не выполнено!")},
        {24, QStringLiteral("на него есть ссылка в таблице экономических показателей!\r\n\r\nУдаление не выполнено!")},
        {25, QStringLiteral("на него есть ссылка в таблице коэффициентов уровня объекта!\r\n\r\nУдаление не выполнено!")},
        {27, QStringLiteral("на него есть ссылка в таблице телефонов!\r\n\r\nУдаление не выполнено!")},
    };
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(ds.Locate("Id", id));
        EXPECT_THROW(ds.Delete(), EAbort);
        EXPECT_EQ(LastMessage(), head + text);
    }
    // a card that is not shown asks nothing
    premises.IsVisible = false;
    // Document 21 is still in the "Owners" rows and was refused a moment ago; hiding the card is
    // the one thing that changed.
    ASSERT_TRUE(ds.Locate("Id", int32_t(21)));
    ds.Delete();
    premises.IsVisible = true;
    ASSERT_TRUE(ds.Locate("Id", int32_t(26)));
    ds.Delete();
    // Seven documents less 21 and 26 leave five. Document 26 goes with both cards shown, because
    // no row and no answer refers to it.
    EXPECT_EQ(ds.RecordCount(), 5);
}

// The document links of family members, of an object's creation and archive, of accruals and of
// inspection stages name their document without its type.
TEST_F(SubjectDocumentRules, DocumentLinksShowTheirDocument)
{
    for (const char* name :
        {"FamilyDocsLinkCDS", "CreateDocsInLinkCDS_", "ArhDocsOutLinkCDS_", "_UNachPlatDLCDS", "_zkEtapDLCDS"}) {
        SCOPED_TRACE(name);
        TOrmelClientDataSet& ds = Open(name);
        ds.Append();
        SetAll(ds, {{"ID", 1}, {"NDoc", QStringLiteral("15")}});
        ds.Post();
        // The row has a number and no date, so the text is the number with its sign and nothing
        // after it.
        EXPECT_EQ(ds.FieldByName("DisplayStr").AsString(), QStringLiteral("№ 15"));
        ds.Close();
    }
}
