// Reference texts of document links and contract references.
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

void SetDocDisplayStr(db::TDataSet& ADataSet, bool AWithType)
{
    db::TField* display = ADataSet.FindField(QStringLiteral("DisplayStr"));
    if (!display)
        return;
    QString s;
    if (AWithType && !FieldNull(ADataSet, "DocType"))
        s = FieldText(ADataSet, "DocType") + QLatin1Char(' ');
    s += QStringLiteral("№ ") + FieldText(ADataSet, "NDoc");
    if (!FieldNull(ADataSet, "DDoc"))
        s += QStringLiteral(" от ") + FieldText(ADataSet, "DDoc");
    display->SetAsString(s);
}

void SetDogDisplayStr(db::TDataSet& ADataSet)
{
    db::TField* dogStr = ADataSet.FindField(QStringLiteral("DogStr"));
    if (!dogStr)
        return;
    const QString kind = FieldText(ADataSet, "ArDogType");
    const QString prefix = kind.isEmpty() ? QString() : kind + QLatin1Char(' ');
    const QString num = FieldText(ADataSet, "DogNum");
    if (num.isEmpty())
        dogStr->SetAsString(prefix);
    else
        dogStr->SetAsString(prefix + QStringLiteral("№ ") + num + QStringLiteral(" от ") + FieldText(ADataSet, "DogDat"));
}

namespace {

void DocDisplayWithType(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    SetDocDisplayStr(ADataSet, true);
}

void DocDisplayNoType(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    SetDocDisplayStr(ADataSet, false);
}

} // namespace

void RegisterDisplayTextRules(TRuleRegistry& ARegistry)
{
    ARegistry.Handler("IskEtapDLCDSCalcFields", &DocDisplayWithType);
    for (const char* ds : {"IskEtapDLCDS", "IskEtapDOLCDS"})
        ARegistry.On(ds, deOnCalcFields, "IskEtapDLCDSCalcFields");
    ARegistry.Own("ClassificationDLCDS", deOnCalcFields, "ClassificationDLCDSCalcFields", &DocDisplayWithType);
    ARegistry.Own("ClassificationDOLCDS", deOnCalcFields, "ClassificationDOLCDSCalcFields", &DocDisplayWithType);

    ARegistry.Own("_OwnersDLCDS", deOnCalcFields, "_OwnersDLCDSCalcFields", &DocDisplayNoType);
    ARegistry.On("_ChangesDLCDS", deOnCalcFields, "_OwnersDLCDSCalcFields");
    ARegistry.Own("_OwnerKaznaDLCDS", deOnCalcFields, "_OwnerKaznaDLCDSCalcFields", &DocDisplayNoType);
    ARegistry.On("_OwnerKaznaDOLCDS", deOnCalcFields, "_OwnerKaznaDLCDSCalcFields");
    for (const char* ds : {"FamilyDocsLinkCDS", "CreateDocsInLinkCDS_", "ArhDocsOutLinkCDS_", "_UNachPlatDLCDS", "_zkEtapDLCDS"})
        ARegistry.On(ds, deOnCalcFields, "_OwnersDLCDSCalcFields");
    // the auction's document links show their text as the owners' do
    ARegistry.Own("_AuctionDLCDS", deOnCalcFields, "_AuctionDLCDSCalcFields", &DocDisplayNoType);
}

} // namespace ormel::client::datasets
