// The services the data module's rules call, as the program's rule environment answers them.
#include "ServicesFixture.h"
#include "client/rules/RuleEnvironment.h"

using namespace ormel;
using namespace ormel::test;

class RuleServicesTest : public LocalServicesFixture { };

// The work-name ids the rules ask for by name come from the program's record of them.
TEST_F(RuleServicesTest, WorkNameIdsByTheProgramsNames)
{
    client::TOrmelWorkNames& w = client::GlobalInfo().WorkNames;
    const client::TOrmelWorkNames saved = w;
    w.CadastrCostByCost = 14;
    w.CadastrCostByKoef = 9;
    client::datasets::TRuleEnvironment& rules = *Svc().Rules();
    EXPECT_EQ(rules.KoefKind(QStringLiteral("CadastrCostByCost")), 14);
    EXPECT_EQ(rules.KoefKind(QStringLiteral("CadastrCostByKoef")), 9);
    EXPECT_EQ(rules.KoefKind(QStringLiteral("Unknown")), 0);
    w = saved;
}

namespace {

// A shown form that listens, as the rules' gate asks.
class TShownForm : public client::datasets::IOwningWindow {
public:
    bool Visible() const override { return true; }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString&) override { }
    void RefreshCommands(const QString&) override { }
};

} // namespace

class RuleServicesServerTest : public ServicesFixture { };

// The subject form's rule finds the contract's stored main subject through the services: a second
// one is refused with the warning.
TEST_F(RuleServicesServerTest, SecondMainSubjectOfAContractIsRefused)
{
    TShownForm form;
    Svc().Windows().Register(QStringLiteral("Tek_ArSubjFrm"), &form);
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("ArSubjCDS_"));
    ds.Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(1)));
    ds.Open();
    ASSERT_TRUE(ds.Locate(QStringLiteral("SpSubjType_ID"), Variant(int32_t(1))));
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(990);
    ds.FieldByName(QStringLiteral("Key_ID")).SetAsInteger(1);
    ds.FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(301);
    ds.FieldByName(QStringLiteral("SpSubjType_ID")).SetAsInteger(1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("В договоре должен быть указан только один основной субъект!")});
    Svc().Windows().Register(QStringLiteral("Tek_ArSubjFrm"), nullptr);
}
