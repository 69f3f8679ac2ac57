// The data module's datasets carry their rules from the moment the module is made: refusals come as
// the services' boxes, and the checks reach the server's data through the services.
#include "ServicesFixture.h"
#include "client/datamodule/OwningWindows.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/rules/RuleEnvironment.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

class ModuleRulesTest : public ServicesFixture { };

// A key-less operation is refused whatever posted it, and nothing of it reaches the server.
TEST_F(ModuleRulesTest, OperationWithoutIdIsRefusedBeforeTheServer)
{
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("UNachPlatCDS_"));
    ds.Open();
    const int rows = ds.RecordCount();
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(0);
    EXPECT_THROW(ds.Post(), EAbort);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Ошибка изменения данных. Идентификатор не указан.")));
    EXPECT_EQ(ds.State(), db::dsInsert);
    ds.Cancel();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.RecordCount(), rows);
}

// A contract's accrual scheme that overlaps the stored one is found by the services' period check
// against the rows the server gave, and goes back into edit; one that follows it is saved.
TEST_F(ModuleRulesTest, OverlappingSchemeOfAContractGoesBackIntoEdit)
{
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("UNPThremeCDS"));
    ds.Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(1)));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 1); // from 01.03.2022, open
    auto add = [&](TDateTime beg, TDateTime end) {
        ds.Append();
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(900 + ds.RecordCount());
        ds.FieldByName(QStringLiteral("Key_ID")).SetAsInteger(1);
        ds.FieldByName(QStringLiteral("SpUNPThreme_ID")).SetAsInteger(2);
        ds.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
        ds.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
        ds.Post();
    };
    EXPECT_THROW(add(TDateTime::EncodeDate(2021, 1, 1), TDateTime::EncodeDate(2023, 1, 1)), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Обнаружено пересечение периодов действия схем начислений!")});
    EXPECT_EQ(ds.State(), db::dsEdit);
    ds.Cancel();
    ds.Delete(); // the refused row was posted before its check
    Errors.clear();
    add(TDateTime::EncodeDate(2020, 1, 1), TDateTime::EncodeDate(2020, 12, 31));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    EXPECT_EQ(ds.RecordCount(), 2);
}

namespace {

// The accruals form, answering only the gate.
class TShownAccruals : public datasets::IAccrualsWindow {
public:
    QStringList Focused;
    bool Visible() const override { return true; }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& name) override { Focused << name; }
    void RefreshCommands(const QString&) override { }
    db::TDataSet* CardDataSet() override { return nullptr; }
    db::TDataSet* CheckDataSet() override { return nullptr; }
    void SetUNPAr(bool v) override { ByDog = v; }
    bool UNPAr() const override { return ByDog; }
    bool WithKBK() const override { return false; }
    QString KBKLabel() const override { return {}; }
    void SetAfterAppend(bool) override { }
    void SetNeedRefreshCard(bool) override { }
    bool PeriodPanelVisible(int32_t, int32_t) const override { return true; }
    bool CheckSaldoDat(TDateTime) const override { return true; }
    void CheckNeedRecalcPenja() override { }
    bool DoneUNachPlatOpen() const override { return false; }
    bool MultiChangingState() const override { return false; }
    bool MultiChangingStateAsked() const override { return false; }
    void SetMultiChangingStateAsked(bool) override { }
    bool ByDog = true;
};

} // namespace

// With the accruals form shown, the operation checks read the type book from the server and ask the
// server's debt: a write-off of an accrual with nothing owed gets the question, and "Отмена" stops it.
TEST_F(ModuleRulesTest, NegativeAccrualWithoutDebtIsAskedAbout)
{
    TShownAccruals form;
    Svc().Windows().Register(QStringLiteral("Tek_UNachPlatFrm"), &form);
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("UNachPlatCDS_"));
    ds.Open();
    ds.Append();
    struct TValue {
        const char* Field;
        Variant Value;
    };
    // an accrual of the lease register on nobody's contract: nothing is owed
    const TValue row[] = {{"ID", int32_t(990)}, {"SpUNPType_ID", int32_t(1)}, {"Subj_ID", int32_t(999999)}, {"Summa", -5.0},
        {"Dat", TDateTime::EncodeDate(2025, 5, 10)}, {"SpUNPState_ID", int32_t(1)}, {"SpUNPReestr_ID", int32_t(200)},
        {"SpPeriod_ID", int32_t(1)}, {"God", int32_t(2025)}, {"Arenda_ID", int32_t(999999)}, {"SpKBK_ID", int32_t(1)},
        {"Isk_ID", int32_t(1)}};
    for (const TValue& v : row)
        ds.FieldByName(QString::fromLatin1(v.Field)).SetValue(v.Value);
    Answers = {2};
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(Questions,
        QStringList {QStringLiteral("Невозможно указать отрицательное начисление (списание), если задолженность отсутствует.")});
    EXPECT_EQ(form.Focused, QStringList {QStringLiteral("SummaDBEdit")});
    EXPECT_EQ(ds.State(), db::dsInsert);
    ds.Cancel();
    Svc().Windows().Register(QStringLiteral("Tek_UNachPlatFrm"), nullptr);
}

// The lookups' books come from the server as their datasets open: some always, most only once the
// main window is made.
TEST_F(ModuleRulesTest, LookupBooksOpenBeforeTheirDataSets)
{
    db::TDataSet& parts = Svc().RefBook(QStringLiteral("SpPartsNameCDS"));
    db::TDataSet& hozVed = Svc().RefBook(QStringLiteral("SpHozVedCDS"));
    parts.Close();
    hozVed.Close();
    db::TDataSet& apParts = Svc().DataSets().DataSet(QStringLiteral("ApPartsCDS"));
    apParts.BeforeOpen(apParts);
    EXPECT_FALSE(parts.Active());
    db::TDataSet& withLand = Svc().DataSets().DataSet(QStringLiteral("AppartLandCDS"));
    withLand.BeforeOpen(withLand);
    ASSERT_TRUE(hozVed.Active());
    EXPECT_GT(hozVed.RecordCount(), 0);
    Svc().Rules()->SprBeforeOpen = true;
    apParts.BeforeOpen(apParts);
    EXPECT_TRUE(parts.Active());
    Svc().Rules()->SprBeforeOpen = false;
}

namespace {

// An object card as the owner rules see it: shown, its record one row of the demo's object 110.
class TShownCard : public datasets::IOwningWindow {
public:
    QStringList Focused;
    db::TDataSet* Record = nullptr;
    bool Visible() const override { return true; }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& name) override { Focused << name; }
    void RefreshCommands(const QString&) override { }
    db::TDataSet* DataSet(const QString& name) override { return name == QLatin1String("CDS") ? Record : nullptr; }
};

} // namespace

// The owner type's share flag comes from the server's book: owners of a share type may own the whole
// and no more. The balance holder valid today reaches the object card; nothing reaches the server.
TEST_F(ModuleRulesTest, OwnersSharesAndTheCardsBalanceHolder)
{
    TOrmelMemDataSet card;
    card.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    card.FieldDefs().Add(QStringLiteral("BalID"), TFieldType::ftInteger);
    card.FieldDefs().Add(QStringLiteral("BalName"), TFieldType::ftString, 900);
    card.CreateDataSet();
    card.Append();
    card.FieldByName(QStringLiteral("ID")).SetAsInteger(110);
    card.Post();
    TShownCard form, objectCard;
    objectCard.Record = &card;
    Svc().Windows().Register(QStringLiteral("Tek_OwnerFrm"), &form);
    Svc().Windows().Register(QStringLiteral("Tek_AppartCardFrm"), &objectCard);
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("OwnersCDS_"));
    ds.Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(110)));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 1); // the balance holder 304 since 2010
    auto add = [&](int32_t id, int32_t subject, int32_t down) {
        ds.Append();
        for (const auto& [field, value] : std::initializer_list<std::pair<const char*, Variant>> {{"ID", id}, {"Key_ID", 110},
                 {"SpOwner_ID", subject}, {"SpOwnerType_ID", 3}, {"Docs_ID", 2}, {"Dolja_Up", 1}, {"Dolja_Down", down},
                 {"BegDat", TDateTime::EncodeDate(2020, 1, 1)}})
            ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
        ds.Post();
    };
    add(901, 301, 2);
    add(902, 302, 2); // a half and a half: the whole
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    EXPECT_EQ(card.FieldByName(QStringLiteral("BalID")).AsInteger(), 304);
    EXPECT_FALSE(card.FieldByName(QStringLiteral("BalName")).AsString().isEmpty());
    EXPECT_THROW(add(903, 303, 3), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Суммарная доля собственников превышает 100%!")});
    EXPECT_EQ(form.Focused, QStringList {QStringLiteral("DoljaUPDbEdit")});
    EXPECT_EQ(ds.State(), db::dsEdit);
    ds.Cancel();
    PgResult stored = PgExec(Db().get(), "SELECT count(*) FROM Owners WHERE Key_ID = 110");
    EXPECT_STREQ(PQgetvalue(stored.get(), 0, 0), "1");
    Svc().Windows().Register(QStringLiteral("Tek_OwnerFrm"), nullptr);
    Svc().Windows().Register(QStringLiteral("Tek_AppartCardFrm"), nullptr);
}

// A reference ID changed writes the reference's name from the server's book into the row.
TEST_F(ModuleRulesTest, AddressTakesTheNamesOfItsReferences)
{
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("AdrCDS_"));
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    ds.FieldByName(QStringLiteral("SpRai_ID")).SetAsInteger(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Rai")).AsString(), QStringLiteral("Северный"));
    ds.FieldByName(QStringLiteral("SpRai_ID")).Clear();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Rai")).IsNull());
    ds.Cancel();
}
