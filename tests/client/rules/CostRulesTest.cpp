// The rules of costs and attributes of an object against stand-in cost, card and attribute forms.
#include "RulesFixture.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;
using namespace ormel::client::datasets::test;

namespace {

struct CostRules : TAskingRulesFixture {
    TStandInWindow CostForm, Card;
    TOrmelMemDataSet CardRow;
    void SetUp() override
    {
        TAskingRulesFixture::SetUp();
        for (const char* f : {"ID", "SpReestr_ID", "SpPodReestr_ID"})
            CardRow.FieldDefs().Add(f, TFieldType::ftInteger);
        for (const char* f : {"BalCost", "OstCost", "CadastrCost"})
            CardRow.FieldDefs().Add(f, TFieldType::ftFloat);
        for (const char* f : {"BalCostDat", "OstCostDat"})
            CardRow.FieldDefs().Add(f, TFieldType::ftDateTime);
        CardRow.FieldDefs().Add("CadCostFromKoef", TFieldType::ftString, 1);
        CardRow.CreateDataSet();
        CardRow.AppendRecord({int32_t(110), int32_t(8)});
        Card.DataSets["CDS"] = &CardRow;
        Env.Stand.KoefKind = [](const QString& name) { return name == QLatin1String("CadastrCostByCost") ? 5 : 0; };
    }
    void Cost(TDataSet& ds, int32_t id, int32_t kind, double sum, const Variant& dat)
    {
        ds.Append();
        Set(ds, "id", id);
        Set(ds, "Key_ID", 110);
        Set(ds, "SpCost_ID", kind);
        Set(ds, "Summa", sum);
        Set(ds, "Dat_In", dat);
        Set(ds, "Docs_ID", 1);
        ds.Post();
    }
};

TDateTime DaysFromToday(int d)
{
    return TDateTime(static_cast<double>(TDateTime::Today().DayNumber() + d));
}

} // namespace

// A cost needs its kind and date; an empty sum is 0; a treasury cost says which value it stands
// for; without a basis document it is asked about, and with accounting on refused outright.
TEST_F(CostRules, CostChecks)
{
    Windows.Register("Tek_CostFrm", &CostForm);
    TOrmelClientDataSet& ds = Open("CostCDS_");
    ds.Append();
    Set(ds, "id", 1);
    ExpectRefused(ds, QStringLiteral("Обязательно должен быть указан тип экономического показателя!"));
    EXPECT_EQ(CostForm.Focused.last(), "CostDBLEdit");
    Set(ds, "SpCost_ID", 1);
    ExpectRefused(ds, QStringLiteral("Обязательно должна быть указана дата экономического показателя!"));
    EXPECT_EQ(CostForm.Focused.last(), "DatDbEdit");
    Set(ds, "Dat_In", Day(1));
    Set(ds, "Kazna_ID", 4);
    ExpectRefused(ds, QStringLiteral("Не указан характер внесенного показателя (Балансовая или остаточная стоимость)!"));
    EXPECT_EQ(ds.FieldByName("Summa").AsFloat(), 0.0);
    Set(ds, "ForCost_ID", 1);
    const QString noDoc = QStringLiteral("При изменении данных должен быть указан документ-основание!");
    Answers = {false};
    ExpectRefused(ds, QString());
    EXPECT_EQ(Asked, QStringList {noDoc});
    EXPECT_EQ(CostForm.Focused.last(), "DocEdit");

    // the settings that waive the date and the document, off while accounting is on
    const struct {
        bool WithBuh, ForKazna;
        const char* Refusal; // null: posts without a question
    } cases[] = {
        {false, false, nullptr},
        {true, false, "question"},
        {true, true, "При изменении данных должен быть указан документ-основание!"},
    };
    Constants = {{"AllowEmptyCostDat", "Y"}, {"DisableCheckCostDoc", "Y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.WithBuh * 2 + c.ForKazna);
        Constants["WithBuh"] = c.WithBuh ? "Y" : "N";
        CostForm.Flags["ForKazna"] = c.ForKazna;
        Asked.clear();
        Set(ds, "Dat_In", c.WithBuh ? Variant(Day(1)) : Variant());
        if (!c.Refusal) {
            ds.Post();
            EXPECT_TRUE(Asked.isEmpty());
            ds.Edit();
        } else if (QByteArray(c.Refusal) == "question") {
            Answers = {false};
            ExpectRefused(ds, QString());
            EXPECT_EQ(Asked, QStringList {noDoc});
        } else {
            ExpectRefused(ds, QString::fromUtf8(c.Refusal));
            EXPECT_TRUE(Asked.isEmpty());
        }
    }
    // a hidden form checks only with full validation
    CostForm.IsVisible = false;
    Set(ds, "SpCost_ID", Variant());
    ds.Post();
    ds.Edit();
    CostForm.Flags["UseFullValidate"] = true;
    ExpectRefused(ds, QStringLiteral("Обязательно должен быть указан тип экономического показателя!"));
}

// The card's book and residual values are the latest dated today or earlier (the later row of one
// day); a cadastral cost from a coefficient stays; deleting the only book value empties it.
TEST_F(CostRules, CardValuesFollowTheCosts)
{
    Windows.Register("Tek_AppartCardFrm", &Card);
    CardRow.Edit();
    CardRow.FieldByName("SpReestr_ID").SetAsInteger(2);
    CardRow.FieldByName("CadastrCost").SetAsFloat(700);
    CardRow.FieldByName("CadCostFromKoef").SetAsString("Y");
    CardRow.Post();
    TOrmelClientDataSet& ds = Open("CostCDS_");
    Cost(ds, 1, 1, 1000, Day(1, 1, 2020));
    Cost(ds, 2, 1, 1500, Day(1, 1, 2023));
    Cost(ds, 3, 1, 1600, Day(1, 1, 2023)); // same day, later row
    Cost(ds, 4, 1, 9999, DaysFromToday(1)); // tomorrow's
    Cost(ds, 5, 2, 800, Day(1, 6, 2023));
    Cost(ds, 6, 5, 500, Day(1, 6, 2023)); // cadastral
    Cost(ds, 7, 2, 900, Variant()); // without a date
    EXPECT_EQ(CardRow.FieldByName("BalCost").AsFloat(), 1600);
    EXPECT_EQ(CardRow.FieldByName("BalCostDat").AsDateTime(), Day(1, 1, 2023));
    EXPECT_EQ(CardRow.FieldByName("OstCost").AsFloat(), 800);
    EXPECT_EQ(CardRow.FieldByName("CadastrCost").AsFloat(), 700); // the coefficient's
    EXPECT_EQ(ds.FieldByName("id").AsInteger(), 7); // the walk leaves the posted row current

    CardRow.Post();
    CardRow.Edit();
    CardRow.FieldByName("CadCostFromKoef").SetAsString("N");
    CardRow.Post();
    ds.Edit();
    Set(ds, "Prim", QStringLiteral("уточнено"));
    ds.Post();
    EXPECT_EQ(CardRow.FieldByName("CadastrCost").AsFloat(), 500);

    // only book value left is deleted
    for (int32_t id : {1, 2, 3, 4}) {
        ASSERT_TRUE(ds.Locate("id", id));
        ds.Delete();
    }
    EXPECT_TRUE(CardRow.FieldByName("BalCost").IsNull());
    EXPECT_EQ(CardRow.FieldByName("BalCostDat").AsDateTime(), Day(1, 1, 1900));
    EXPECT_EQ(CardRow.FieldByName("OstCost").AsFloat(), 800);

    // a card that does not listen, or costs filled by code, leave the card alone
    CardRow.Post();
    Card.Listening = false;
    Cost(ds, 8, 1, 3000, Day(1, 1, 2024));
    EXPECT_TRUE(CardRow.FieldByName("BalCost").IsNull());
}

// Movable property over 200 000 is offered its sub-register: added after a yes with an ID from the
// generator, or the sub-register form shown when the object is in another sub-register.
TEST_F(CostRules, CostlyMovablePropertyIsOfferedItsSubRegister)
{
    TOrmelMemDataSet reestrs;
    reestrs.FieldDefs().Add("ID", TFieldType::ftInteger);
    reestrs.FieldDefs().Add("WorkName", TFieldType::ftString, 64);
    reestrs.CreateDataSet();
    reestrs.AppendRecord({int32_t(2), QStringLiteral("Nonresidential")});
    reestrs.AppendRecord({int32_t(47), QStringLiteral("DICostMore200000")});
    Env.Stand.RefBook = [&](const QString& name) -> TDataSet* { return name == "SpReestrCDS" ? &reestrs : nullptr; };
    Windows.Register("Tek_AppartCardFrm", &Card);
    TOrmelClientDataSet& pod = Open("PodReestrCDS_");
    TOrmelClientDataSet& ds = Open("CostCDS_");

    Cost(ds, 1, 1, 200000, Day(1, 1, 2024)); // not over
    Cost(ds, 2, 2, 300000, Day(1, 1, 2024)); // a residual value
    EXPECT_TRUE(Asked.isEmpty());
    Answers = {false};
    Cost(ds, 3, 1, 200000.01, Day(2, 1, 2024));
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0],
        QStringLiteral("Указанная первоначальная стоимость превышает 200 000 рублей!\r\nДобавить объект в подреестр "
                       "\"Движимое имущество, первоначальная стоимость которого превышает 200 тыс. руб. и особо ценное "
                       "имущество\"?"));
    EXPECT_TRUE(pod.IsEmpty());
    ds.Edit();
    Set(ds, "Summa", 250000);
    ds.Post();
    ASSERT_EQ(pod.RecordCount(), 1);
    EXPECT_EQ(pod.FieldByName("ID").AsInteger(), 500);
    EXPECT_EQ(Generators.last(), "PodReestr");
    EXPECT_EQ(pod.FieldByName("Key_ID").AsInteger(), 110);
    EXPECT_EQ(pod.FieldByName("SpPodReestr_ID").AsInteger(), 47);
    EXPECT_EQ(CardRow.FieldByName("SpPodReestr_ID").AsInteger(), 47);

    // in another sub-register: the form is shown to move it
    pod.Edit();
    pod.FieldByName("SpPodReestr_ID").SetAsInteger(3);
    pod.Post();
    Asked.clear();
    ds.Edit();
    Set(ds, "Summa", 260000);
    ds.Post();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].contains(
        QStringLiteral(":\r\n  - нажмите кнопку \"Ок\";\r\n  - в появившемся окне \"Подреестр\":\r\n      - укажите")));
    EXPECT_EQ(Card.Values["InitPodReestr_ID"].AsInteger(), 47);
    EXPECT_EQ(Card.Refreshed.last(), "actShowPodreestrForm");
    // register 8 only
    CardRow.Edit();
    CardRow.FieldByName("SpReestr_ID").SetAsInteger(2);
    Asked.clear();
    ds.Edit();
    Set(ds, "Summa", 270000);
    ds.Post();
    EXPECT_TRUE(Asked.isEmpty());
}

// A cost of a treasury period: refused while a closed period or an owner row holds it (asked with
// the cost's ID as a parameter), otherwise deleted after a yes.
TEST_F(CostRules, TreasuryCostIsKeptOrConfirmed)
{
    std::vector<std::pair<QString, int32_t>> statements;
    bool held = false;
    Env.Stand.HasRecords = [&](const QString& sql, const std::vector<std::pair<QString, Variant>>& params) {
        EXPECT_FALSE(sql.contains(QLatin1String("8"))); // the ID goes as a parameter
        EXPECT_EQ(params.size(), 1u);
        statements.emplace_back(sql.left(22), params[0].second.AsInteger());
        return held;
    };
    TOrmelClientDataSet& ds = Open("CostCDS_");
    Cost(ds, 7, 1, 100, Day(1));
    Cost(ds, 8, 1, 100, Day(1));
    ds.Edit();
    Set(ds, "Kazna_ID", 3);
    Set(ds, "ForCost_ID", 1);
    ds.Post();
    ASSERT_TRUE(ds.Locate("id", int32_t(7)));
    ds.Delete(); // no treasury period: nothing asked
    EXPECT_TRUE(statements.empty());
    EXPECT_TRUE(Asked.isEmpty());

    held = true;
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(LastMessage(),
        QStringLiteral("Удаление невозможно, так как данная стоимость связана с периодом нахождения объекта в казне!"));
    EXPECT_EQ(statements, (std::vector<std::pair<QString, int32_t>> {{"select ID from BuhTran", 8}}));
    held = false;
    Answers = {false};
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[2].first, "select ID from Owners ");
    EXPECT_EQ(Asked.last(),
        QStringLiteral("Данная стоимость связана с периодом нахождения объекта в казне!\r\n\r\nВыполнить удаление?"));
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.Delete();
    EXPECT_TRUE(ds.IsEmpty());
}

namespace {

// An attribute form of a card; the forms of one card know each other.
class TStandInAttributeForm : public TStandInWindowOf<IAttributeWindow> {
public:
    bool Sync = false;
    std::vector<IAttributeWindow*>* All = nullptr;
    TDataSet* Data = nullptr;
    TDataSet* Definitions = nullptr;
    bool Period = true;
    int NextRec = 10;
    QStringList Calls;
    bool IsSyncMode() const override { return Sync; }
    void SetSyncMode(bool v) override { Sync = v; }
    std::vector<IAttributeWindow*> AttributesFrmList() override { return *All; }
    TDataSet* CDS_() override { return Data; }
    TDataSet* SpCDS() override { return Definitions; }
    bool PeriodPanelVisible() const override { return Period; }
    bool NoKeys = false; // the generator fails
    int32_t GetNewRecID(int32_t AKind) override
    {
        if (NoKeys)
            throw EOrmelError(QStringLiteral("Ошибка получения идентификатора атрибута (код вида атрибута \"%1\")!").arg(AKind));
        return NextRec++;
    }
    void AddNewRecord(int32_t kind, int32_t sp) override
    {
        Data->Append();
        Data->FieldByName("ID").SetAsInteger(100 + Data->RecordCount());
        Data->FieldByName("sysSpAttributesKind_ID").SetAsInteger(kind);
        Data->FieldByName("Sp_ID").SetAsInteger(sp);
    }
    void CalcEndDatForCost() override { Calls << "CalcEndDatForCost"; }
    void CalcAllEndDatForCost() override { Calls << "CalcAllEndDatForCost"; }
};

struct AttributeRules : TAskingRulesFixture {
    TStandInAttributeForm Form;
    void SetUp() override
    {
        TAskingRulesFixture::SetUp();
        Form.All = &Forms;
        Form.Data = &Open("AttributeCDS");
        Windows.RegisterForm(*Form.Data, &Form);
        Forms = {&Form};
    }
    std::vector<IAttributeWindow*> Forms;
    void Row(int32_t id, int32_t kind, int32_t sp = 1)
    {
        TDataSet& ds = *Form.Data;
        ds.Append();
        Set(ds, "ID", id);
        Set(ds, "sysSpAttributesKind_ID", kind);
        Set(ds, "Sp_ID", sp);
    }
};

} // namespace

// A row with a document but no value is refused, a row with only a value or nothing at all passes;
// sums need their date and are asked about without a document; the period runs forward.
TEST_F(AttributeRules, AttributeChecksByKind)
{
    TDataSet& ds = *Form.Data;
    const QString required = QStringLiteral("Значение атрибута обязательно должно быть указано!");
    const struct {
        int32_t Kind;
        const char* ValueField;
        const char* Editor;
    } kinds[] = {{1, "KoefVal", "KoefEdit"}, {4, "Dat", "KoefEdit"}, {3, "Summa", "KoefEdit"},
        {6, "SpClassification_ID", "ClassificationEdit"}};
    int32_t id = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Kind);
        Row(++id, k.Kind);
        ds.Post(); // blank
        EXPECT_EQ(ds.FieldByName("Rec_ID").AsInteger(), Form.NextRec - 1);
        Row(++id, k.Kind);
        Set(ds, "Docs_ID", 5);
        ExpectRefused(ds, required);
        EXPECT_EQ(Form.Focused.last(), k.Editor);
        ds.Cancel();
    }
    // code texts and flags may stay empty
    Row(++id, 2);
    Set(ds, "Docs_ID", 5);
    ds.Post();

    Row(++id, 3);
    Set(ds, "Summa", 10.0);
    ExpectRefused(ds, QStringLiteral("Обязательно должна быть указана дата экономического показателя (атрибута)!"));
    EXPECT_EQ(Form.Focused.last(), "CostOnDatEdit");
    Set(ds, "BegDat", Day(5));
    Set(ds, "EndDat", Day(4));
    Answers = {false};
    ExpectRefused(ds, QString());
    EXPECT_EQ(Asked.last(),
        QStringLiteral("При изменении данных экономического показателя (атрибута) должен быть указан документ-основание!"));
    EXPECT_EQ(Form.Focused.last(), "DocEdit");
    ExpectRefused(ds, QStringLiteral("Дата начала действия атрибута не может быть позже даты окончания действия!"));
    Form.Period = false; // no period shown: not checked
    ds.Post();

    Row(++id, 9);
    ExpectRefused(ds, QStringLiteral("Ошибка верификации атрибута (код вида атрибута \"9\")!\r\nВид атрибута не определен."));
}

// Without a key from the generator the row is not posted: the user reads why, and the row stays as typed.
TEST_F(AttributeRules, ARowWithoutAKeyIsNotPosted)
{
    TDataSet& ds = *Form.Data;
    Form.NoKeys = true;
    Row(1, 1);
    Set(ds, "KoefVal", 2.0);
    ExpectRefused(ds, QStringLiteral("Ошибка получения идентификатора атрибута (код вида атрибута \"1\")!"));
    EXPECT_TRUE(ds.FieldByName("Rec_ID").IsNull());
    Form.NoKeys = false;
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Rec_ID").AsInteger(), 10);
}

// A value typed in one attribute form shows in the card's other forms (its row, or a row not yet
// numbered, or a new row where the form shows that attribute); a delete goes from all of them.
TEST_F(AttributeRules, AttributeIsMirroredInTheCardsOtherForms)
{
    TOrmelClientDataSet other;
    for (TField* f : Form.Data->Fields())
        if (f->FieldKind() == TFieldKind::fkData) {
            const bool number = f->DataType() == TFieldType::ftFMTBcd || f->DataType() == TFieldType::ftBCD;
            other.FieldDefs().Add(f->FieldName(), number ? TFieldType::ftFloat : f->DataType(), number ? 0 : f->Size());
        }
    other.CreateDataSet();
    TOrmelMemDataSet definitions;
    definitions.FieldDefs().Add("sysSpAttributesKind_ID", TFieldType::ftInteger);
    definitions.FieldDefs().Add("Sp_ID", TFieldType::ftInteger);
    definitions.CreateDataSet();
    definitions.AppendRecord({int32_t(1), int32_t(2)});
    TStandInAttributeForm second;
    second.All = &Forms;
    second.Data = &other;
    second.Definitions = &definitions;
    Forms.push_back(&second);
    other.AppendRecord({int32_t(50), Variant(), Variant(), Variant(), int32_t(1), int32_t(1)}); // not yet numbered

    TDataSet& ds = *Form.Data;
    Row(1, 1, 1);
    Set(ds, "KoefVal", 3.5);
    ds.Post();
    ASSERT_TRUE(other.Locate("ID", int32_t(50)));
    EXPECT_EQ(other.FieldByName("KoefVal").AsFloat(), 3.5);
    EXPECT_EQ(other.FieldByName("Rec_ID").AsInteger(), 10);
    EXPECT_EQ(other.ChangeCount(), 1); // its own append only: the mirror sends nothing
    EXPECT_FALSE(second.Sync);
    EXPECT_EQ(Form.Calls, QStringList {"CalcEndDatForCost"});

    Row(2, 1, 2); // shown by the other form, not there yet
    Set(ds, "KoefVal", 7.0);
    ds.Post();
    ASSERT_EQ(other.RecordCount(), 2);
    EXPECT_TRUE(other.Locate("Sp_ID", int32_t(2)));
    EXPECT_EQ(other.FieldByName("KoefVal").AsFloat(), 7.0);
    Row(3, 1, 3); // the other form does not show it
    Set(ds, "KoefVal", 1.0);
    ds.Post();
    EXPECT_EQ(other.RecordCount(), 2);

    ASSERT_TRUE(ds.Locate("ID", int32_t(1)));
    ds.Delete();
    EXPECT_EQ(other.RecordCount(), 1);
    EXPECT_FALSE(other.Locate("ID", int32_t(50)));
    EXPECT_EQ(Form.Calls.last(), "CalcAllEndDatForCost");
}

// The display value by kind, whether today lies within the period, and the document text.
TEST_F(AttributeRules, AttributeTexts)
{
    TDataSet& ds = *Form.Data;
    Windows.RegisterForm(ds, nullptr);
    const struct {
        int32_t Kind;
        const char* Field;
        Variant Value;
        QString Shown;
    } kinds[] = {{2, "CodeVal", QStringLiteral("А-17"), QStringLiteral("А-17")}, {5, "CheckVal", "Y", "Y"},
        {1, "KoefVal", Variant(), QString()},
        // a number with the decimals that are not zeros, as grids show it; a date without a time at midnight
        {1, "KoefVal",
            [] {
                Decimal d;
                Decimal::TryParse(QStringLiteral("64.20000000"), d);
                return Variant(d);
            }(),
            QStringLiteral("64,20")},
        {4, "Dat", Variant(TDateTime::EncodeDate(2024, 1, 2)), QStringLiteral("02.01.2024")}};
    int32_t id = 0;
    for (const auto& k : kinds) {
        Row(++id, k.Kind);
        Set(ds, k.Field, k.Value);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("DisplayVal").AsString(), k.Shown) << k.Kind;
    }
    const struct {
        Variant Beg, End;
        bool Current;
    } periods[] = {{Variant(), Variant(), true}, {DaysFromToday(0), DaysFromToday(0), true}, {DaysFromToday(1), Variant(), false},
        {Variant(), DaysFromToday(-1), false}};
    for (const auto& p : periods) {
        ds.Edit();
        Set(ds, "BegDat", p.Beg);
        Set(ds, "EndDat", p.End);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("IsCurrent").AsBoolean(), p.Current);
    }
    ds.Edit();
    Set(ds, "NDoc", QStringLiteral("15"));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("DocStr").AsString(), QStringLiteral("№ 15"));
    ds.Edit();
    Set(ds, "NDoc", Variant());
    Set(ds, "DDoc", Day(9));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("DocStr").AsString(), QStringLiteral(" от 09.03.2024"));
}
