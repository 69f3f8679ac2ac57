// The lease contract rules in the client's data module over ormhost on the demo database: the
// tenant's debt is the server's answer, and the kind's rules come from its reference books.
#include "ServicesFixture.h"
#include "client/datamodule/LeaseWindows.h"
#include "client/services/data/WorkingCopies.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The lease card, open on the dataset, answering only what the checks read.
class TOpenLeaseCard : public datasets::ILeaseCardWindow {
public:
    db::TDataSet* CDS = nullptr;
    db::TDataSet* OutCDS = nullptr;
    QStringList Focused;
    bool Visible() const override { return true; }
    bool IsEvent() const override { return Listening; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& name) override { Focused << name; }
    void RefreshCommands(const QString&) override { }
    db::TDataSet* CardDataSet() override { return CDS; }
    db::TDataSet* OutDataSet() override { return OutCDS; }
    void SetIsEvent(bool v) override { Listening = v; }
    int32_t Mode() const override { return 2; }
    int32_t Reestr() const override { return 113; }
    int32_t SysQueryID() const override { return QueryID; }
    void SetSysQueryID(int32_t v) override { QueryID = v; }
    bool IsMena() const override { return false; }
    bool PageVisible(const QString& p) const override { return p == QLatin1String("MainTab"); }
    void ShowPage(const QString&) override { }
    bool EditorVisible(const QString&) const override { return true; }
    QString KBKLabel() const override { return QStringLiteral("КБК"); }
    void SetNeedRecalcCardBeforeCreditPayParamsFrm() override { }
    bool Listening = true;
    int32_t QueryID = 0;
};

class LeaseRulesThroughServerTest : public ServicesFixture { };

} // namespace

// Making a contract of the demo's debtor (subject 302) actual is refused with the server's text
// and nothing of it reaches the server; the same contract of a tenant without debt is saved and
// shows in the list the card was opened from.
TEST_F(LeaseRulesThroughServerTest, DebtorsContractIsNotActualized)
{
    db::TClientDataSet& list = Svc().DataSets().ClientDataSet(QStringLiteral("ArendaCDS"));
    list.Open();
    const int listed = list.RecordCount();
    // the card's working copy carries the dataset's handlers
    std::unique_ptr<TOrmelClientDataSet> copy = services::CreateCDSFrom(&list);
    db::TClientDataSet& card = *copy;
    card.FetchParams();
    card.Params().AssignValues(list.Params());
    card.BeforePost = list.BeforePost;
    card.Open();
    TOpenLeaseCard form;
    form.CDS = &card;
    form.OutCDS = &list;
    Svc().Windows().Register(QStringLiteral("Tek_ArCardFrm"), &form);

    card.Append();
    struct TValue {
        const char* Field;
        Variant Value;
    };
    const TValue row[] = {{"ID", int32_t(9100)}, {"Main_ID", int32_t(9100)}, {"IsDopSogl", int32_t(0)},
        {"SpState_ID", int32_t(2)}, {"SpArDogType_ID", int32_t(113)}, {"SpArType_ID", int32_t(1)}, {"SpArForm_ID", int32_t(1)},
        {"SpKBK_ID", int32_t(1)}, {"DogNum", QStringLiteral("130/2025-100")}, {"DogDat", TDateTime::EncodeDate(2025, 1, 10)},
        {"DeliveryDat", TDateTime::EncodeDate(2025, 1, 10)}, {"BegDat", TDateTime::EncodeDate(2025, 2, 1)},
        {"PlanEndDat", TDateTime::EncodeDate(2026, 1, 31)}, {"SpBase_ID", int32_t(1)}, {"ArID", int32_t(302)}};
    for (const TValue& v : row)
        card.FieldByName(QString::fromLatin1(v.Field)).SetValue(v.Value);
    EXPECT_THROW(card.Post(), EAbort);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains(QStringLiteral("по причине наличия долга")));
    EXPECT_TRUE(Warnings[0].endsWith(QStringLiteral("\r\n\r\nАктуализация договора невозможна!")));
    EXPECT_EQ(card.State(), db::dsInsert);
    EXPECT_EQ(card.ChangeCount(), 0);
    EXPECT_EQ(list.RecordCount(), listed);
    EXPECT_EQ(form.QueryID, 5); // the register's query kind, from the server's configuration

    Warnings.clear();
    card.FieldByName(QStringLiteral("ArID")).SetAsInteger(300);
    card.Post();
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join('|').toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    EXPECT_EQ(list.RecordCount(), listed + 1);
    EXPECT_EQ(list.FieldByName(QStringLiteral("DogNum")).AsString(), QStringLiteral("130/2025-100"));
    EXPECT_EQ(list.ChangeCount(), 0);
    EXPECT_TRUE(form.Listening);
    Svc().Windows().Register(QStringLiteral("Tek_ArCardFrm"), nullptr);
}

namespace {

// The planned-sum form, shown.
class TShownSumForm : public datasets::IOwningWindow {
public:
    QStringList Focused;
    bool Visible() const override { return true; }
    bool IsEvent() const override { return false; } // the sum rules do not ask
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& name) override { Focused << name; }
    void RefreshCommands(const QString&) override { }
};

} // namespace

// A sum of contract 1 within its stored first period is refused by the services' period check over
// the rows the server gave; one before both stored sums is posted, and the accruals the server
// holds after its start are told of.
TEST_F(LeaseRulesThroughServerTest, PlannedSumOverlapAndLaterAccruals)
{
    TShownSumForm form;
    Svc().Windows().Register(QStringLiteral("Tek_ArSumFrm"), &form);
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("ArSumCDS_"));
    ds.Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(1)));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 2); // the contract's from 2022 and its agreement's from 2023, open
    auto add = [&](TDateTime beg, TDateTime end) {
        ds.Append();
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(950 + ds.RecordCount());
        ds.FieldByName(QStringLiteral("Key_ID")).SetAsInteger(1);
        ds.FieldByName(QStringLiteral("Arenda_ID")).SetAsInteger(1);
        ds.FieldByName(QStringLiteral("ArSum")).SetAsFloat(1000);
        ds.FieldByName(QStringLiteral("ArLgotSum")).SetAsFloat(1000);
        ds.FieldByName(QStringLiteral("ArDatSum")).SetAsDateTime(beg);
        ds.FieldByName(QStringLiteral("ArTextSum")).SetAsString(QStringLiteral("x"));
        ds.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(beg);
        ds.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
        ds.Post();
    };
    EXPECT_THROW(add(TDateTime::EncodeDate(2022, 6, 1), TDateTime::EncodeDate(2022, 12, 31)), EAbort);
    EXPECT_EQ(
        Errors, QStringList {QStringLiteral("Обнаружено пересечение периодов действия сумм планируемой платы по договору!")});
    EXPECT_EQ(ds.State(), db::dsEdit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ArTextSum")).AsString(), QStringLiteral("x "));
    EXPECT_EQ(form.Focused, QStringList {QStringLiteral("BegDatDBEdit")});
    ds.Cancel();
    ds.Delete(); // the refused row was posted before its check
    Errors.clear();
    Infos.clear();
    add(TDateTime::EncodeDate(2021, 1, 1), TDateTime::EncodeDate(2021, 12, 31));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    ASSERT_EQ(Infos.size(), 1);
    EXPECT_TRUE(Infos[0].startsWith(QStringLiteral("Найдены начисления позже 01.01.2021"))) << Infos[0].toStdString();
    EXPECT_EQ(ds.State(), db::dsBrowse);
    EXPECT_EQ(ds.RecordCount(), 3);
    Svc().Windows().Register(QStringLiteral("Tek_ArSumFrm"), nullptr);
}
