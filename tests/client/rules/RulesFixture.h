/*
 * Builds the test bench on which dataset rules run without a real form, dialogs or server-side
 * lookups. Setting up a fixture registers the rules and hooks them to the catalogue's datasets
 * together with an environment object; from then on, editing or posting a row makes a rule call
 * that environment or a window, and the test reads back what was recorded. Each environment
 * override looks up a replaceable function at the moment of the call and falls back to a fixed
 * answer, so a test can change one service at any time, even after the rules are hooked. Messages,
 * generator names and questions collect in lists that belong to the fixture, so they start empty
 * for each test.
 */
#pragma once
// The rules' tests: a stand-in window that records what the rules ask of it, and the catalogue's
// datasets hooked with every rule over a local server, a generator and constants of the test's own.
#include "client/datamodule/RuleRegistry.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleEnvironment.h"
#include "db/LocalAppServer.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace ormel::client::datasets::test {

using namespace ormel::db;

// A window as the rules see it, recording what they ask of it.
template <class TBase> class TStandInWindowOf : public TBase {
public:
    // The window starts out visible and listening, so a rule that first checks either of these
    // goes ahead unless the test switches it off.
    bool IsVisible = true, Listening = true;
    // A flag that was never set reads as false. Lookup goes through find, since the reader is
    // const and operator[] would insert an entry.
    std::map<QString, bool> Flags;
    // Calls are appended in order and repeats are kept, so a test can check both the sequence and
    // the number of requests.
    QStringList Focused, Refreshed;
    bool Visible() const override { return IsVisible; }
    bool IsEvent() const override { return Listening; }
    bool Flag(const QString& name) const override
    {
        auto it = Flags.find(name);
        return it != Flags.end() && it->second;
    }
    void FocusEditor(const QString& name) override { Focused << name; }
    void RefreshCommands(const QString& name) override { Refreshed << name; }
    // Serves both directions: the test seeds values for the rules to read, and SetValue stores the
    // rules' own writes here. A name that is absent reads as a default-constructed Variant.
    std::map<QString, Variant> Values;
    // Plain pointers that the window does not delete; the datasets must outlive their use through
    // it. An unlisted name gives nullptr.
    std::map<QString, TDataSet*> DataSets;
    QStringList ReadOnly;
    int FirstPages = 0;
    Variant Value(const QString& name) const override
    {
        auto it = Values.find(name);
        return it == Values.end() ? Variant() : it->second;
    }
    TDataSet* DataSet(const QString& name) override
    {
        auto it = DataSets.find(name);
        return it == DataSets.end() ? nullptr : it->second;
    }
    bool EditorReadOnly(const QString& name) const override { return ReadOnly.contains(name); }
    void ShowFirstPage() override { ++FirstPages; }
    void SetValue(const QString& name, const Variant& v) override
    {
        Values[name] = v;
        // This one name is also a piece of window state: after SetValue("IsEvent", false),
        // IsEvent() answers false as well as the stored value. Without this the two ways of asking
        // would disagree. Setting Listening directly does not update Values.
        if (name == QLatin1String("IsEvent"))
            Listening = v.AsBoolean();
    }
    QString Page;
    // The two lists have opposite defaults: a page counts as hidden until it is named in
    // TabsShown, while an editor counts as visible until it is named in HiddenEditors.
    QStringList TabsShown, HiddenEditors;
    QString CurrentPage() const override { return Page; }
    bool PageVisible(const QString& name) const override { return TabsShown.contains(name); }
    // Changes the current page without looking at TabsShown, so a page can be current while
    // PageVisible still answers false for it.
    void ShowPage(const QString& name) override { Page = name; }
    bool EditorVisible(const QString& name) const override { return !HiddenEditors.contains(name); }
    QStringList Pressed;
    void PressButton(const QString& name) override { Pressed << name; }
    // Not owned, like DataSets; a test that expects a rule to reach a detail window has to put one
    // here under its alias, otherwise the rule receives nullptr.
    std::map<QString, IOwningWindow*> Details;
    IOwningWindow* DetailWindow(const QString& alias) override
    {
        auto it = Details.find(alias);
        return it == Details.end() ? nullptr : it->second;
    }
};
using TStandInWindow = TStandInWindowOf<IOwningWindow>;

// The services the rules call, each answered by the test's stand-in when it sets one; otherwise
// the answer of a service that lets the rule go on.
struct TStandIns {
    // Every member starts as an empty std::function. Calling an empty one throws
    // std::bad_function_call, which is why each override tests the member before using it. A new
    // service needs both a member here and an override that makes that test.
    std::function<int32_t(const QString& AGenerator)> GenValue;
    std::function<QString(const QString& AWorkName)> Constant;
    std::function<db::TDataSet*(const QString& AName)> RefBook;
    std::function<bool(db::TDataSet& ADataSet, const QString& AKeyField)> PeriodsApart;
    std::function<bool(const QString& AText)> AskContinue;
    std::function<bool(const QString& AText)> AskContinueByDefault;
    std::function<bool(const QString& AText)> AskYesNo;
    std::function<bool(const QString& AText)> AskYesNoCancel;
    std::function<bool(const QString& AText)> AskOkCancel;
    std::function<bool(const QString& AText)> AskOkByDefault;
    std::function<void(db::TDataSet& AMaster)> DeleteDetails;
    std::function<bool(const QString& ATable, const QString& AField, int32_t AID)> CanDeleteRecord;
    std::function<bool(int32_t AUNPReestr, db::TDataSet* ACard)> IsUNPReestrByDog;
    std::function<bool(int32_t AUNPType)> IsUNPTypeSumSignNegative;
    std::function<bool(int32_t AUNPReestr)> UNPReestrCanActualSaldo;
    std::function<double(int32_t AUNPReestr, int32_t ASubj, int32_t AArenda, TDateTime ADat, int32_t ASpKBK, int32_t AForNach)>
        DolgOnDat;
    std::function<void(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract)> MarkDoneUNachPlat;
    std::function<void(db::TField& AIDField, db::TDataSet* ABook, const QString& ANameField, const QString& AResultField)>
        FillName;
    std::function<bool(db::TDataSet& ADataSet, const QString& AField)> ValueUnique;
    std::function<bool(db::TDataSet& ADataSet, const QString& AKeyField)> SharesAtMostWhole;
    std::function<bool(db::TDataSet& AArSubj)> TenantBegDat;
    std::function<bool(int32_t AOldSubj, int32_t ANewSubj, db::TDataSet& AArSubj, bool ADeleting)> DogSubjInNachPlat;
    std::function<bool(db::TDataSet& ARow, int32_t AReestr, int32_t ANewState)> StateChangeRight;
    std::function<bool(db::TDataSet& AObject)> ObjArhActualDogs;
    std::function<int32_t(int32_t AReestr)> ReestrQueryNameID;
    std::function<bool(int32_t AReestr, const QString& AItemWorkName)> ReestrInItem;
    std::function<bool(int32_t ASpIskEtap)> IskEtapFinal;
    std::function<bool()> DisableCheckFizINN;
    std::function<bool(db::TDataSet& ASubj)> UrFizCanArchive;
    std::function<bool()> InclusionQuiet;
    std::function<int32_t()> CornerAdrType;
    std::function<void(db::TDataSet& ATarget, db::TDataSet& AHistory, const QString& ATargetField, bool ASum,
        const QString& AKeyField, const Variant& AKey, const QString& AValueField)>
        ActualHistory;
    std::function<int32_t(const QString& AWorkName)> KoefKind;
    std::function<bool(int32_t ALArDogType)> LArDogTypeRequiresOblNazn;
    std::function<bool(int32_t ALArDogType)> LArDogTypeRequiresLComNazn;
    std::function<bool(db::TDataSet& AArObj, bool ALand)> CanDelArObj;
    std::function<bool(int32_t AFormula)> HasSeasonKoef;
    std::function<bool(
        db::TDataSet& ADocs, db::TDataSet& ADetail, db::TDataSet* AMaster, const QString& AField, const QString& AMasterField)>
        DocNotReferenced;
    std::function<bool(db::TDataSet& ADocs)> CanDelPartsKoefDoc;
    std::function<void(db::TDataSet& AAuction, db::TDataSet& ABidders)> SetAuctionWinnerSum;
    std::function<bool(const QString& ASQL, const std::vector<std::pair<QString, Variant>>& AParams)> HasRecords;
    std::function<std::array<QString, 4>()> UINJournalConstFields;
    std::function<int32_t(db::TDataSet& ARow, int32_t ADefault)> DataSetReestr;
    std::function<bool(int32_t AArDogType)> ArDogTypeRequiresArType;
    std::function<bool(int32_t AArDogType)> ArDogTypeRequiresArForm;
    std::function<int32_t(int32_t AArDogType)> UNPReestrForArDogType;
    std::function<bool(int32_t AUNPReestr)> UNPReestrWithKBK;
    std::function<bool(db::TDataSet& AContract)> DogKBKOptional;
    std::function<bool(db::TDataSet& AContract, int32_t AReestr)> DogTypeCategoryNumbering;
    std::function<bool(int32_t ASubj, bool AForLand, const QString& ANote)> SubjDolg;
    std::function<int32_t(TDateTime ALater, TDateTime AEarlier)> YearsBetween;
    std::function<void(int32_t AUNPReestr, int32_t AArenda, TDateTime ADat)> NachAfterDat;
    std::function<void(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce)> MarkNeedUNachPlat;
    std::function<void(db::TDataSet& ASource, db::TDataSet& ATarget)> CopyRecord;
    std::function<void(db::TDataSet& ADataSet)> RecNoFromID;
    std::function<bool(const QString& AText)> AskContinueError;
    std::function<bool(db::TDataSet& AObject, IOwningWindow& ACard)> ObjBegDatOnActualize;
    std::function<void(db::TDataSet& ACodes)> SyncSubjectCodes;
    std::function<bool(db::TDataSet& AOwners, int32_t AReestr)> FutureBalanceHolderFound;
    std::function<void(db::TDataSet& AOwners)> CloseFutureBalanceHolders;
};

// The real environment with its services redirected to Stand. Whatever is not overridden here
// keeps the base class behaviour. The fallbacks are part of the contract with the tests: changing
// one alters the result of every test that leaves that member unset.
class TStandInEnvironment : public TRuleEnvironment {
public:
    using TRuleEnvironment::TRuleEnvironment;
    // Consulted afresh on each call and never cached, so assigning a member in the middle of a
    // test affects the next rule that asks.
    TStandIns Stand;

    int32_t GenValue(const QString& AGenerator) override { return Stand.GenValue ? Stand.GenValue(AGenerator) : 0; }
    // An unset constant is an empty string, which toInt() turns into 0, so ZkPlanPeriodsInUse then
    // answers false. With the constant set to "5" it answers true, and with "0" or non-numeric
    // text it answers false.
    QString Constant(const QString& AWorkName) override { return Stand.Constant ? Stand.Constant(AWorkName) : QString(); }
    db::TDataSet* RefBook(const QString& AName) override { return Stand.RefBook ? Stand.RefBook(AName) : nullptr; }
    // Checks phrased as "is this in order" fall back to true, so an unrelated validation does not
    // stop the rule under test. To exercise the refusal, the test sets the member to return false.
    bool PeriodsApart(db::TDataSet& ADataSet, const QString& AKeyField) override
    {
        return Stand.PeriodsApart ? Stand.PeriodsApart(ADataSet, AKeyField) : true;
    }
    bool AskContinue(const QString& AText) override { return Stand.AskContinue ? Stand.AskContinue(AText) : true; }
    bool AskContinueByDefault(const QString& AText) override
    {
        return Stand.AskContinueByDefault ? Stand.AskContinueByDefault(AText) : true;
    }
    bool AskYesNo(const QString& AText) override { return Stand.AskYesNo ? Stand.AskYesNo(AText) : true; }
    bool AskYesNoCancel(const QString& AText) override { return Stand.AskYesNoCancel ? Stand.AskYesNoCancel(AText) : true; }
    bool AskOkCancel(const QString& AText) override { return Stand.AskOkCancel ? Stand.AskOkCancel(AText) : true; }
    bool AskOkByDefault(const QString& AText) override { return Stand.AskOkByDefault ? Stand.AskOkByDefault(AText) : true; }
    // Services without a result do nothing when their member is unset. The effect they would have
    // on the data is then absent, so a test that depends on it must supply a function that makes
    // the change.
    void DeleteDetails(db::TDataSet& AMaster) override
    {
        if (Stand.DeleteDetails)
            Stand.DeleteDetails(AMaster);
    }
    bool SprCanDelete(const QString& ATable, const QString& AField, TDataSet& ADataSet) override
    {
        const TField* id = ADataSet.FindField(QStringLiteral("ID"));
        return CanDeleteRecord(ATable, AField, id && !id->IsNull() ? id->AsInteger() : 0);
    }
    bool CanDeleteRecord(const QString& ATable, const QString& AField, int32_t AID) override
    {
        return Stand.CanDeleteRecord ? Stand.CanDeleteRecord(ATable, AField, AID) : true;
    }
    // Questions about what kind of thing an identifier denotes fall back to false, unlike the
    // permission-style checks nearby such as UNPReestrCanActualSaldo, which fall back to true.
    bool IsUNPReestrByDog(int32_t AUNPReestr, db::TDataSet* ACard) override
    {
        return Stand.IsUNPReestrByDog ? Stand.IsUNPReestrByDog(AUNPReestr, ACard) : false;
    }
    bool IsUNPTypeSumSignNegative(int32_t AUNPType) override
    {
        return Stand.IsUNPTypeSumSignNegative ? Stand.IsUNPTypeSumSignNegative(AUNPType) : false;
    }
    bool UNPReestrCanActualSaldo(int32_t AUNPReestr) override
    {
        return Stand.UNPReestrCanActualSaldo ? Stand.UNPReestrCanActualSaldo(AUNPReestr) : true;
    }
    double DolgOnDat(
        int32_t AUNPReestr, int32_t ASubj, int32_t AArenda, TDateTime ADat, int32_t ASpKBK, int32_t AForNach) override
    {
        return Stand.DolgOnDat ? Stand.DolgOnDat(AUNPReestr, ASubj, AArenda, ADat, ASpKBK, AForNach) : 0.0;
    }
    void MarkDoneUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract) override
    {
        if (Stand.MarkDoneUNachPlat)
            Stand.MarkDoneUNachPlat(AValue, AChecks, AContract);
    }
    void FillName(db::TField& AIDField, db::TDataSet* ABook, const QString& ANameField, const QString& AResultField) override
    {
        if (Stand.FillName)
            Stand.FillName(AIDField, ABook, ANameField, AResultField);
    }
    bool ValueUnique(db::TDataSet& ADataSet, const QString& AField) override
    {
        return Stand.ValueUnique ? Stand.ValueUnique(ADataSet, AField) : true;
    }
    bool SharesAtMostWhole(db::TDataSet& ADataSet, const QString& AKeyField) override
    {
        return Stand.SharesAtMostWhole ? Stand.SharesAtMostWhole(ADataSet, AKeyField) : true;
    }
    bool TenantBegDat(db::TDataSet& AArSubj) override { return Stand.TenantBegDat ? Stand.TenantBegDat(AArSubj) : true; }
    bool DogSubjInNachPlat(int32_t AOldSubj, int32_t ANewSubj, db::TDataSet& AArSubj, bool ADeleting) override
    {
        return Stand.DogSubjInNachPlat ? Stand.DogSubjInNachPlat(AOldSubj, ANewSubj, AArSubj, ADeleting) : true;
    }
    bool StateChangeRight(db::TDataSet& ARow, int32_t AReestr, int32_t ANewState) override
    {
        // The right is withheld unless the test grants it, in contrast to most of the checks that
        // answer yes by default.
        return Stand.StateChangeRight ? Stand.StateChangeRight(ARow, AReestr, ANewState) : false;
    }
    bool ObjArhActualDogs(db::TDataSet& AObject) override
    {
        return Stand.ObjArhActualDogs ? Stand.ObjArhActualDogs(AObject) : true;
    }
    int32_t ReestrQueryNameID(int32_t AReestr) override { return Stand.ReestrQueryNameID ? Stand.ReestrQueryNameID(AReestr) : 0; }
    bool ReestrInItem(int32_t AReestr, const QString& AItemWorkName) override
    {
        return Stand.ReestrInItem ? Stand.ReestrInItem(AReestr, AItemWorkName) : false;
    }
    // The short circuit keeps an empty function from being called, and an unset member gives
    // false. The next override uses the negated form with || for the same protection, which makes
    // its unset answer true.
    bool DisableCheckFizINN() override { return Stand.DisableCheckFizINN && Stand.DisableCheckFizINN(); }
    bool UrFizCanArchive(db::TDataSet& ASubj) override { return !Stand.UrFizCanArchive || Stand.UrFizCanArchive(ASubj); }
    bool InclusionQuiet() override { return Stand.InclusionQuiet && Stand.InclusionQuiet(); }
    // the constant as the test sets it
    bool ZkPlanPeriodsInUse() override { return Constant(QStringLiteral("zkPlanSpPeriodTypeID")).toInt() > 0; }
    bool IskEtapFinal(int32_t ASpIskEtap) override { return Stand.IskEtapFinal ? Stand.IskEtapFinal(ASpIskEtap) : false; }
    int32_t CornerAdrType() override { return Stand.CornerAdrType ? Stand.CornerAdrType() : 0; }
    void ActualHistory(db::TDataSet& ATarget, db::TDataSet& AHistory, const QString& ATargetField, bool ASum,
        const QString& AKeyField, const Variant& AKey, const QString& AValueField) override
    {
        if (Stand.ActualHistory)
            Stand.ActualHistory(ATarget, AHistory, ATargetField, ASum, AKeyField, AKey, AValueField);
    }
    int32_t KoefKind(const QString& AWorkName) override { return Stand.KoefKind ? Stand.KoefKind(AWorkName) : 0; }
    // By default no contract type makes a field mandatory, so a test may leave such fields blank
    // until it turns the requirement on. The ArDogTypeRequires pair further down follows the same
    // convention.
    bool LArDogTypeRequiresOblNazn(int32_t ALArDogType) override
    {
        return Stand.LArDogTypeRequiresOblNazn ? Stand.LArDogTypeRequiresOblNazn(ALArDogType) : false;
    }
    bool LArDogTypeRequiresLComNazn(int32_t ALArDogType) override
    {
        return Stand.LArDogTypeRequiresLComNazn ? Stand.LArDogTypeRequiresLComNazn(ALArDogType) : false;
    }
    bool CanDelArObj(db::TDataSet& AArObj, bool ALand) override
    {
        return Stand.CanDelArObj ? Stand.CanDelArObj(AArObj, ALand) : true;
    }
    bool HasSeasonKoef(int32_t AFormula) override { return Stand.HasSeasonKoef ? Stand.HasSeasonKoef(AFormula) : false; }
    bool DocNotReferenced(db::TDataSet& ADocs, db::TDataSet& ADetail, db::TDataSet* AMaster, const QString& AField,
        const QString& AMasterField) override
    {
        return Stand.DocNotReferenced ? Stand.DocNotReferenced(ADocs, ADetail, AMaster, AField, AMasterField) : true;
    }
    // a card's rows as the card holds them; rows it has not read would come from the server
    bool DocNotReferencedInCard(db::TDataSet& ADocs, db::TDataSet* ADetail, const QString& ASource, const QString& AField,
        const QString& AParam, bool AOwners) override
    {
        // The null test has to precede Active(). The base class is named explicitly because an
        // unqualified call would come back to this override and recurse without end.
        return ADetail && ADetail->Active()
            ? TRuleEnvironment::DocNotReferencedInCard(ADocs, ADetail, ASource, AField, AParam, AOwners)
            : true;
    }
    bool CanDelPartsKoefDoc(db::TDataSet& ADocs) override
    {
        return Stand.CanDelPartsKoefDoc ? Stand.CanDelPartsKoefDoc(ADocs) : true;
    }
    // The wording is the same for whatever registry and number are passed, so a test can compare
    // the whole message text without setting up a registry.
    QString NReestrWording(int32_t, int) override { return QStringLiteral("номеров в реестре"); }
    void SetAuctionWinnerSum(db::TDataSet& AAuction, db::TDataSet& ABidders) override
    {
        if (Stand.SetAuctionWinnerSum)
            Stand.SetAuctionWinnerSum(AAuction, ABidders);
    }
    bool HasRecords(const QString& ASQL, const std::vector<std::pair<QString, Variant>>& AParams) override
    {
        return Stand.HasRecords ? Stand.HasRecords(ASQL, AParams) : false;
    }
    std::array<QString, 4> UINJournalConstFields() override
    {
        // The empty braces value-initialise the array, giving four empty field names.
        return Stand.UINJournalConstFields ? Stand.UINJournalConstFields() : std::array<QString, 4> {};
    }
    int32_t DataSetReestr(db::TDataSet& ARow, int32_t ADefault) override
    {
        // Falls back to the value the rule itself passed in rather than to a constant: a call with
        // a default of 12 gets 12 back.
        return Stand.DataSetReestr ? Stand.DataSetReestr(ARow, ADefault) : ADefault;
    }
    bool ArDogTypeRequiresArType(int32_t AArDogType) override
    {
        return Stand.ArDogTypeRequiresArType ? Stand.ArDogTypeRequiresArType(AArDogType) : false;
    }
    bool ArDogTypeRequiresArForm(int32_t AArDogType) override
    {
        return Stand.ArDogTypeRequiresArForm ? Stand.ArDogTypeRequiresArForm(AArDogType) : false;
    }
    int32_t UNPReestrForArDogType(int32_t AArDogType) override
    {
        return Stand.UNPReestrForArDogType ? Stand.UNPReestrForArDogType(AArDogType) : 0;
    }
    bool UNPReestrWithKBK(int32_t AUNPReestr) override
    {
        return Stand.UNPReestrWithKBK ? Stand.UNPReestrWithKBK(AUNPReestr) : false;
    }
    bool DogKBKOptional(db::TDataSet& AContract) override
    {
        return Stand.DogKBKOptional ? Stand.DogKBKOptional(AContract) : false;
    }
    bool DogTypeCategoryNumbering(db::TDataSet& AContract, int32_t AReestr) override
    {
        return Stand.DogTypeCategoryNumbering ? Stand.DogTypeCategoryNumbering(AContract, AReestr) : false;
    }
    bool SubjDolg(int32_t ASubj, bool AForLand, const QString& ANote) override
    {
        return Stand.SubjDolg ? Stand.SubjDolg(ASubj, AForLand, ANote) : false;
    }
    int32_t YearsBetween(TDateTime ALater, TDateTime AEarlier) override
    {
        return Stand.YearsBetween ? Stand.YearsBetween(ALater, AEarlier) : 0;
    }
    void NachAfterDat(int32_t AUNPReestr, int32_t AArenda, TDateTime ADat) override
    {
        if (Stand.NachAfterDat)
            Stand.NachAfterDat(AUNPReestr, AArenda, ADat);
    }
    void MarkNeedUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce) override
    {
        if (Stand.MarkNeedUNachPlat)
            Stand.MarkNeedUNachPlat(AValue, AChecks, AContract, AForce);
    }
    void CopyRecord(db::TDataSet& ASource, db::TDataSet& ATarget) override
    {
        if (Stand.CopyRecord)
            Stand.CopyRecord(ASource, ATarget);
    }
    void RecNoFromID(db::TDataSet& ADataSet) override
    {
        if (Stand.RecNoFromID)
            Stand.RecNoFromID(ADataSet);
    }
    bool AskContinueError(const QString& AText) override { return Stand.AskContinueError ? Stand.AskContinueError(AText) : true; }
    bool ObjBegDatOnActualize(db::TDataSet& AObject, IOwningWindow& ACard) override
    {
        return Stand.ObjBegDatOnActualize ? Stand.ObjBegDatOnActualize(AObject, ACard) : true;
    }
    void SyncSubjectCodes(db::TDataSet& ACodes) override
    {
        if (Stand.SyncSubjectCodes)
            Stand.SyncSubjectCodes(ACodes);
    }
    bool FutureBalanceHolderFound(db::TDataSet& AOwners, int32_t AReestr) override
    {
        // Answers that a holder was found unless told otherwise, so a test of the opposite case
        // must set the member to return false.
        return Stand.FutureBalanceHolderFound ? Stand.FutureBalanceHolderFound(AOwners, AReestr) : true;
    }
    void CloseFutureBalanceHolders(db::TDataSet& AOwners) override
    {
        if (Stand.CloseFutureBalanceHolders)
            Stand.CloseFutureBalanceHolders(AOwners);
    }
};

// The coefficient book of the reference-book module, as the lookups read it.
struct TKoefBook {
    TOrmelMemDataSet Book;
    TKoefBook()
    {
        // These three are defined before the catalogue is scanned, and the scan skips names
        // already present. If a lookup also reads "K", it therefore stays a float instead of being
        // added as a 128-character string. The same check keeps a result read by several lookup
        // fields from being defined twice.
        Book.FieldDefs().Add("ID", TFieldType::ftInteger);
        Book.FieldDefs().Add("ValFromSpr", TFieldType::ftString, 1);
        Book.FieldDefs().Add("K", TFieldType::ftFloat);
        // whatever else the coefficient rows read of it
        for (const TDataSetRow* r : CatalogueDataSets())
            for (const TFieldRow& f : FieldRows(QString::fromLatin1(r->Name)))
                if (f.Kind == TFieldKind::fkLookup && QByteArray(f.LookupDataSet) == "SpKoefCDS"
                    && Book.FieldDefs().IndexOf(QString::fromLatin1(f.LookupResult)) < 0)
                    Book.FieldDefs().Add(QString::fromLatin1(f.LookupResult), TFieldType::ftString, 128);
        // The structure is created from the definitions above, so each field has to be defined by
        // this point.
        Book.CreateDataSet();
        // Two rows that differ in the flag alone: ID 1 has ValFromSpr "N" and ID 2 has "Y", both
        // with K at 4.0. A test picks the case it needs by the ID it looks up.
        for (int32_t id : {1, 2}) {
            Book.Append();
            Book.FieldByName("ID").SetAsInteger(id);
            Book.FieldByName("ValFromSpr").SetAsString(id == 2 ? "Y" : "N");
            Book.FieldByName("K").SetAsFloat(4.0);
            Book.Post();
        }
    }
};

// Members are constructed in declaration order and destroyed in reverse. Sets is given Server and
// a resolver that reaches Koefs, and Env is given Sets and Windows, so each must stay below what
// it refers to.
struct TRulesFixture : ::testing::Test {
    TLocalAppServer Server;
    TKoefBook Koefs;
    // The resolver hands out the coefficient book under its one name and nullptr for other names.
    // It captures the fixture and returns a pointer into it, so neither may be used once the
    // fixture is gone.
    TCatalogueDataSets Sets {&Server, [this](const QString& n) -> TDataSet* { return n == "SpKoefCDS" ? &Koefs.Book : nullptr; }};
    TOwningWindows Windows;
    TRuleRegistry Registry;
    // One counter shared by all generators: the first request gets 500, the next 501, even when
    // they name different generators. Generators tells which name each number went to.
    int NextGen = 500;
    QStringList Generators;
    std::map<QString, QString> Constants;
    TStandInEnvironment Env {Sets, Windows};
    // Messages in the order they were shown, with their kind. ExpectRefused relies on its length,
    // so clearing it between operations is fine but not during a post.
    std::vector<std::pair<TDSMessageKind, QString>> Shown;

    void SetUp() override
    {
        // The handler is set outside the fixture and captures it, so it has to be taken back in
        // TearDown.
        DSMessageProc = [this](TDSMessageKind k, const QString& t) { Shown.emplace_back(k, t); };
        Env.Stand.GenValue = [this](const QString& g) {
            Generators << g;
            return NextGen++;
        };
        // The count test comes first because operator[] on a missing key would insert an empty
        // entry into Constants.
        Env.Stand.Constant = [this](const QString& c) { return Constants.count(c) ? Constants[c] : QString(); };
        // Registration comes before Hook, which works from the registry it is called on.
        RegisterAllRules(Registry);
        Registry.Hook(Sets, Env);
    }
    // Leaving the handler in place would let a later message call into a destroyed fixture.
    void TearDown() override { DSMessageProc = nullptr; }

    // The dataset opened empty on its own fields.
    TOrmelClientDataSet& Open(const char* name)
    {
        TOrmelClientDataSet& ds = Sets.ClientDataSet(name);
        // An already open dataset is returned as it is, with its rows and state, so calling Open
        // again in the same test is a way to fetch it and not a reset.
        if (!ds.Active())
            ds.CreateDataSet();
        return ds;
    }
    // Gives an empty string both when nothing was shown and when the last message was empty; look
    // at the size of Shown to tell them apart.
    QString LastMessage() const { return Shown.empty() ? QString() : Shown.back().second; }
};

// The field name is decoded as Latin-1, so it should be plain ASCII.
inline void Set(TDataSet& ds, const char* field, const Variant& v)
{
    ds.FieldByName(QString::fromLatin1(field)).SetValue(v);
}

// The rules' questions answered in turn (none left: go on), and the refusals checked alike.
struct TAskingRulesFixture : TRulesFixture {
    std::deque<bool> Answers; // the questions' answers in turn; none left: go on
    QStringList Asked;
    // Logs the question before answering, so Asked also holds those answered by default. With
    // Answers set to {false}, the first question is refused and the second gets true because the
    // queue has run out. A test that expects no question should check that Asked is empty.
    bool Answer(const QString& t)
    {
        Asked << t;
        if (Answers.empty())
            return true;
        // The value is copied out first, since pop_front destroys the element.
        const bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void SetUp() override
    {
        // The base set-up has to be called explicitly, since this override replaces it; without it
        // the rules would not be hooked and messages would not be recorded.
        TRulesFixture::SetUp();
        // The four members share one function type, which lets a single loop fill them.
        // AskYesNoCancel, AskOkCancel and AskContinueError are not among them: they keep answering
        // true, neither logging to Asked nor using up Answers. A test may still assign any member
        // its own function afterwards.
        for (auto* ask :
            {&Env.Stand.AskContinue, &Env.Stand.AskContinueByDefault, &Env.Stand.AskYesNo, &Env.Stand.AskOkByDefault})
            *ask = [this](const QString& t) { return Answer(t); };
    }
    // A post that the rule refuses: the message shown (none for an empty one), the row still being
    // edited (after a post: back in edit) and nothing to send.
    void ExpectRefused(TDataSet& ds, const QString& message, bool afterPost = false)
    {
        // Taken before the post. A row being inserted must still be in dsInsert after an ordinary
        // refusal, but if the rule refuses once the row has been posted, the dataset is expected
        // in dsEdit whatever state it began in.
        const TDataSetState state = afterPost ? dsEdit : ds.State();
        const size_t shown = Shown.size();
        // The cast gives null for a dataset that is not a client one; the change count is then
        // left out and the other checks still run.
        auto* client = dynamic_cast<TClientDataSet*>(&ds);
        const int changes = client ? client->ChangeCount() : 0;
        // Only an EAbort counts as a refusal; another exception type, or a post that goes through,
        // fails here. The EXPECT macros do not stop the function, so the message and state are
        // checked even then.
        EXPECT_THROW(ds.Post(), EAbort) << message.toStdString();
        if (!message.isEmpty()) {
            EXPECT_EQ(LastMessage(), message);
        }
        // Guards against both a missing and a second message: with 3 shown before, a refusal with
        // text must leave 4 and a silent one must leave 3.
        EXPECT_EQ(Shown.size(), shown + (message.isEmpty() ? 0 : 1));
        EXPECT_EQ(ds.State(), state);
        // After a completed post the change has already been counted, so the unchanged count is
        // required just for refusals that come before it.
        if (client && !afterPost) {
            EXPECT_EQ(client->ChangeCount(), changes);
        }
    }
};

// The arguments run day, month, year, the reverse of EncodeDate, so the common case stays short:
// Day(15) is 15 March 2024 and Day(1, 4) is 1 April 2024.
inline TDateTime Day(int d, int m = 3, int y = 2024)
{
    return TDateTime::EncodeDate(y, m, d);
}

// What the form was asked to do besides re-enabling its editors on each scroll.
inline QStringList Commands(const TStandInWindow& w)
{
    // Works on a copy, so the window's own record stays whole. Order and other repeats survive:
    // "_CanEdit", "A", "_CanEdit", "A" becomes "A", "A".
    QStringList r = w.Refreshed;
    r.removeAll(QStringLiteral("_CanEdit"));
    return r;
}

} // namespace ormel::client::datasets::test
