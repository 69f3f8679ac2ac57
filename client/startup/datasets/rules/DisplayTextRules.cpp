// Reference texts of document links and contract references.
#include "client/startup/datasets/rules/CommonRoutines.h"
#include "client/startup/datasets/rules/RuleTools.h"

namespace ormel::client::datasets {

// Type Письмо and number 12 give Письмо № 12, followed by от and the date when there is one.
// Without the type the text starts at the number sign.
void SetDocDisplayStr(db::TDataSet& ds, bool withType)
{
    db::TField* display = ds.FindField(QStringLiteral("DisplayStr"));
    // Several datasets share this routine, so one without DisplayStr is simply left alone.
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

// Kind Аренда and number 15 give Аренда № 15 от and then the date. An empty number drops the date
// as well and leaves only the kind.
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
    // Registered apart from a dataset, since the two in the loop share it.
    r.Handler("IskEtapDLCDSCalcFields", &DocDisplayWithType);
    for (const char* ds : {"IskEtapDLCDS", "IskEtapDOLCDS"})
        r.On(ds, deOnCalcFields, "IskEtapDLCDSCalcFields");
    r.Own("ClassificationDLCDS", deOnCalcFields, "ClassificationDLCDSCalcFields", &DocDisplayWithType);
    r.Own("ClassificationDOLCDS", deOnCalcFields, "ClassificationDOLCDSCalcFields", &DocDisplayWithType);

    r.Own("_OwnersDLCDS", deOnCalcFields, "_OwnersDLCDSCalcFields", &DocDisplayNoType);
    // _ChangesDLCDS takes the handler of _OwnersDLCDS by its name, so a change to that handler
    // shows in both datasets; the Kazna pair below works the same way.
    r.On("_ChangesDLCDS", deOnCalcFields, "_OwnersDLCDSCalcFields");
    r.Own("_OwnerKaznaDLCDS", deOnCalcFields, "_OwnerKaznaDLCDSCalcFields", &DocDisplayNoType);
    r.On("_OwnerKaznaDOLCDS", deOnCalcFields, "_OwnerKaznaDLCDSCalcFields");
}

} // namespace ormel::client::datasets
