// Reference texts of document links and contract references.
#include "client/startup/datasets/rules/CommonRoutines.h"
#include "client/startup/datasets/rules/RuleTools.h"

namespace ormel::client::datasets {

void SetDocDisplayStr(db::TDataSet& ds, bool withType)
{
    db::TField* display = ds.FindField(QStringLiteral("DisplayStr"));
    if (!display)
        return;
    QString s;
    if (withType && !FieldNull(ds, "DocType"))
        s = FieldText(ds, "DocType") + QLatin1Char(' ');
    s += QStringLiteral("№ ") + FieldText(ds, "NDoc");
    if (!FieldNull(ds, "DDoc"))
        s += QStringLiteral(" от ") + FieldText(ds, "DDoc");
    display->SetAsString(s);
}

void SetDogDisplayStr(db::TDataSet& ds)
{
    db::TField* dogStr = ds.FindField(QStringLiteral("DogStr"));
    if (!dogStr)
        return;
    const QString kind = FieldText(ds, "ArDogType");
    const QString prefix = kind.isEmpty() ? QString() : kind + QLatin1Char(' ');
    const QString num = FieldText(ds, "DogNum");
    if (num.isEmpty())
        dogStr->SetAsString(prefix);
    else
        dogStr->SetAsString(prefix + QStringLiteral("№ ") + num + QStringLiteral(" от ") + FieldText(ds, "DogDat"));
}

namespace {

void DocDisplayWithType(TRuleEnvironment&, db::TDataSet& ds)
{
    SetDocDisplayStr(ds, true);
}

void DocDisplayNoType(TRuleEnvironment&, db::TDataSet& ds)
{
    SetDocDisplayStr(ds, false);
}

} // namespace

void RegisterDisplayTextRules(TRuleRegistry& r)
{
    r.Handler("IskEtapDLCDSCalcFields", &DocDisplayWithType);
    for (const char* ds : {"IskEtapDLCDS", "IskEtapDOLCDS"})
        r.On(ds, deOnCalcFields, "IskEtapDLCDSCalcFields");
    r.Handler("ClassificationDLCDSCalcFields", &DocDisplayWithType);
    r.On("ClassificationDLCDS", deOnCalcFields, "ClassificationDLCDSCalcFields");
    r.Handler("ClassificationDOLCDSCalcFields", &DocDisplayWithType);
    r.On("ClassificationDOLCDS", deOnCalcFields, "ClassificationDOLCDSCalcFields");

    r.Handler("_OwnersDLCDSCalcFields", &DocDisplayNoType);
    r.On("_OwnersDLCDS", deOnCalcFields, "_OwnersDLCDSCalcFields");
    r.On("_ChangesDLCDS", deOnCalcFields, "_OwnersDLCDSCalcFields");
    r.Handler("_OwnerKaznaDLCDSCalcFields", &DocDisplayNoType);
    r.On("_OwnerKaznaDLCDS", deOnCalcFields, "_OwnerKaznaDLCDSCalcFields");
    r.On("_OwnerKaznaDOLCDS", deOnCalcFields, "_OwnerKaznaDLCDSCalcFields");
    struct TOwn {
        const char* DataSet;
        const char* Handler;
    };
    for (const TOwn& o :
        {TOwn {"_AuctionDLCDS", "_AuctionDLCDSCalcFields"}, TOwn {"FamilyDocsLinkCDS", "FamilyDocsLinkCDSCalcFields"},
            TOwn {"CreateDocsInLinkCDS_", "CreateDocsInLinkCDS_CalcFields"},
            TOwn {"ArhDocsOutLinkCDS_", "ArhDocsOutLinkCDS_CalcFields"}, TOwn {"_UNachPlatDLCDS", "_UNachPlatDLCDSCalcFields"},
            TOwn {"_zkEtapDLCDS", "_zkEtapDLCDSCalcFields"}}) {
        r.Handler(o.Handler, &DocDisplayNoType);
        r.On(o.DataSet, deOnCalcFields, o.Handler);
    }
}

} // namespace ormel::client::datasets
