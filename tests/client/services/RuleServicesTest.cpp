// The data module's rules reach every service they call: a hook left unset would make its rule
// skip its step in the program without a word.
#include "ServicesFixture.h"

using namespace ormel;
using namespace ormel::test;

class RuleServicesTest : public LocalServicesFixture { };

TEST_F(RuleServicesTest, EveryServiceOfTheRulesIsSupplied)
{
    const client::datasets::TRuleEnvironment& e = Svc().Rules();
    const std::pair<const char*, bool> hooks[] = {{"GenValue", bool(e.GenValue)}, {"Constant", bool(e.Constant)},
        {"RefBook", bool(e.RefBook)}, {"PeriodsApart", bool(e.PeriodsApart)}, {"AskContinue", bool(e.AskContinue)},
        {"AskContinueByDefault", bool(e.AskContinueByDefault)}, {"AskYesNo", bool(e.AskYesNo)},
        {"AskYesNoCancel", bool(e.AskYesNoCancel)}, {"AskOkCancel", bool(e.AskOkCancel)},
        {"AskOkByDefault", bool(e.AskOkByDefault)}, {"DeleteDetails", bool(e.DeleteDetails)},
        {"CanDeleteRecord", bool(e.CanDeleteRecord)}, {"IsUNPReestrByDog", bool(e.IsUNPReestrByDog)},
        {"IsUNPTypeSumSignNegative", bool(e.IsUNPTypeSumSignNegative)},
        {"UNPReestrCanActualSaldo", bool(e.UNPReestrCanActualSaldo)}, {"DolgOnDat", bool(e.DolgOnDat)},
        {"MarkDoneUNachPlat", bool(e.MarkDoneUNachPlat)}, {"FillName", bool(e.FillName)}, {"ValueUnique", bool(e.ValueUnique)},
        {"SharesAtMostWhole", bool(e.SharesAtMostWhole)}, {"TenantBegDat", bool(e.TenantBegDat)},
        {"DogSubjInNachPlat", bool(e.DogSubjInNachPlat)}, {"StateChangeRight", bool(e.StateChangeRight)},
        {"ObjArhActualDogs", bool(e.ObjArhActualDogs)}, {"ReestrQueryNameID", bool(e.ReestrQueryNameID)},
        {"ReestrInItem", bool(e.ReestrInItem)}, {"CornerAdrType", bool(e.CornerAdrType)},
        {"ActualHistory", bool(e.ActualHistory)}, {"KoefKind", bool(e.KoefKind)},
        {"LArDogTypeRequiresOblNazn", bool(e.LArDogTypeRequiresOblNazn)},
        {"LArDogTypeRequiresLComNazn", bool(e.LArDogTypeRequiresLComNazn)}, {"CanDelArObj", bool(e.CanDelArObj)},
        {"HasSeasonKoef", bool(e.HasSeasonKoef)}, {"DocNotReferenced", bool(e.DocNotReferenced)},
        {"SetAuctionWinnerSum", bool(e.SetAuctionWinnerSum)}, {"HasRecords", bool(e.HasRecords)},
        {"UINJournalConstFields", bool(e.UINJournalConstFields)}, {"DataSetReestr", bool(e.DataSetReestr)},
        {"ArDogTypeRequiresArType", bool(e.ArDogTypeRequiresArType)},
        {"ArDogTypeRequiresArForm", bool(e.ArDogTypeRequiresArForm)}, {"UNPReestrForArDogType", bool(e.UNPReestrForArDogType)},
        {"UNPReestrWithKBK", bool(e.UNPReestrWithKBK)}, {"DogKBKOptional", bool(e.DogKBKOptional)},
        {"DogTypeCategoryNumbering", bool(e.DogTypeCategoryNumbering)}, {"SubjDolg", bool(e.SubjDolg)},
        {"YearsBetween", bool(e.YearsBetween)}, {"NachAfterDat", bool(e.NachAfterDat)},
        {"MarkNeedUNachPlat", bool(e.MarkNeedUNachPlat)}, {"CopyRecord", bool(e.CopyRecord)},
        {"RecNoFromID", bool(e.RecNoFromID)}, {"AskContinueError", bool(e.AskContinueError)},
        {"ObjBegDatOnActualize", bool(e.ObjBegDatOnActualize)}, {"SyncSubjectCodes", bool(e.SyncSubjectCodes)},
        {"FutureBalanceHolderFound", bool(e.FutureBalanceHolderFound)},
        {"CloseFutureBalanceHolders", bool(e.CloseFutureBalanceHolders)}};
    for (const auto& [name, set] : hooks)
        EXPECT_TRUE(set) << name;
    // the main window supplies this one once it is made
    EXPECT_FALSE(e.SprBeforeOpen);
}

// The work-name ids the rules ask for by name come from the program's record of them.
TEST_F(RuleServicesTest, WorkNameIdsByTheProgramsNames)
{
    client::TOrmelWorkNames& w = client::GlobalInfo().WorkNames;
    const client::TOrmelWorkNames saved = w;
    w.CadastrCostByCost = 14;
    w.CadastrCostByKoef = 9;
    const auto& kind = Svc().Rules().KoefKind;
    EXPECT_EQ(kind(QStringLiteral("CadastrCostByCost")), 14);
    EXPECT_EQ(kind(QStringLiteral("CadastrCostByKoef")), 9);
    EXPECT_EQ(kind(QStringLiteral("Unknown")), 0);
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
