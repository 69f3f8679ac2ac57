// The data module's datasets carry their rules from the moment the module is made: refusals come as
// the services' boxes, and the checks reach the server's data through the services.
#include "ServicesFixture.h"
#include "client/startup/datasets/rules/OwningWindows.h"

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
