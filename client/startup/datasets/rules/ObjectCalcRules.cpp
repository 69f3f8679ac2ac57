// Calculated fields of objects, shares, purposes and coefficients.
#include "client/startup/datasets/rules/CommonRoutines.h"
#include "client/startup/datasets/rules/RuleTools.h"
#include "core/Decimal.h"
#include "core/FormatSettings.h"

namespace ormel::client::datasets {

// QString::number writes a dot in any locale, so the swap for the configured separator has a fixed
// character to look for. The 'g' format with 15 digits drops trailing zeros: 0.5 keeps one decimal
// and 1.0 becomes "1". From 1e15 upwards the text turns to exponent form.
QString FloatText(double v)
{
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
    return s.trimmed();
}

namespace {

db::TField* Field(db::TDataSet& ds, const char* name)
{
    return ds.FindField(QString::fromLatin1(name));
}

// The full number of one set of fields, or "УН: " + the cadastral text when it comes out empty.
void FullNumber(db::TDataSet& ds, const char* full, const char* area, const char* kvartal, const char* knum, const char* kadastr,
    bool withParts)
{
    // The full field and its three main parts must exist, or nothing is written. The optional
    // parts and the cadastral field may be missing, because FieldText reads a missing field as
    // empty.
    db::TField* f = Field(ds, full);
    if (!f || !Field(ds, area) || !Field(ds, kvartal) || !Field(ds, knum))
        return;
    // The three main parts are joined with nothing between them, so any separator has to be in the
    // values. With "A", "B", "C", an empty KNum2 and KNum3 "5" the result is "ABC:5".
    QString s = FieldText(ds, area) + FieldText(ds, kvartal) + FieldText(ds, knum);
    if (withParts)
        for (const char* part : {"KNum2", "KNum3"})
            if (const QString p = FieldText(ds, part); !p.isEmpty())
                s += QLatin1Char(':') + p;
    if (s.isEmpty())
        if (const QString k = FieldText(ds, kadastr); !k.isEmpty())
            s = QStringLiteral("УН: ") + k;
    // Written even when both the number and the cadastral text are empty, so the field doesn't
    // keep an earlier value.
    f->SetAsString(s);
}

} // namespace

void CalcFullKNum(db::TDataSet& ds)
{
    // A dataset may carry either set of fields, since FullNumber returns quietly for the one it
    // lacks. An error in the first call also skips the second.
    Swallowed([&] {
        FullNumber(ds, "FullKNum", "Area", "Kvartal", "KNum", "Kadastr", true);
        FullNumber(ds, "Land_FullKNum", "Land_Area", "Land_Kvartal", "Land_KNum", "Land_Kadastr", false);
    });
}

void CalcDoljaFields(db::TDataSet& ds, bool roundWhole)
{
    Swallowed([&] {
        const db::TField* up = Field(ds, "Dolja_Up");
        const db::TField* down = Field(ds, "Dolja_Down");
        // A missing or null numerator counts as 1, and so does a denominator that is missing,
        // null, zero or negative. A row without a share is therefore a whole one, and the
        // divisions below can't meet zero.
        const double u = up && !up->IsNull() ? up->AsFloat() : 1.0;
        const double d = down && !down->IsNull() && down->AsFloat() > 0 ? down->AsFloat() : 1.0;
        // DogS is written only where it is a calculated field; a stored DogS keeps its value.
        if (db::TField* dogS = Field(ds, "DogS"); dogS && dogS->Calculated()) {
            const db::TField* objS = Field(ds, "ObjS");
            // ObjS wins over S by being present, not by having a value: a null ObjS clears DogS
            // even when S is filled.
            const db::TField* s = objS ? objS : Field(ds, "S");
            if (s) {
                // A null area gives a null result, not zero. For a share of 1/3 and an area of 100
                // the result is 33.33, or 33 with roundWhole.
                if (s->IsNull())
                    dogS->Clear();
                else
                    dogS->SetValue(Variant(Decimal::FromDouble(u * s->AsFloat() / d, roundWhole ? 0 : 2)));
            }
        }
        // A denominator of 1 is left out: 1 and 3 give "1/3", while 1 and 1 give "1".
        if (db::TField* dolja = Field(ds, "Dolja"))
            dolja->SetAsString(d == 1.0 ? FloatText(u) : FloatText(u) + QLatin1Char('/') + FloatText(d));
        if (db::TField* proc = Field(ds, "DoljaProc"))
            proc->SetAsString(FloatText(u * 100 / d) + QLatin1Char('%'));
    });
}

void CalcRealVal(db::TDataSet& ds)
{
    db::TField* real = Field(ds, "RealVal");
    db::TField* val = Field(ds, "Val");
    if (!real || !val)
        return;
    // The row's own value is taken first, so a failure while reading the book fields leaves it as
    // the result.
    Variant v = val->Value();
    try {
        db::TField* fromSpr = Field(ds, "ValFromSpr");
        db::TField* spVal = Field(ds, "SpVal");
        // Only the exact text "Y" switches to the book value, and a null SpVal is then taken over
        // as it is.
        if (fromSpr && spVal && fromSpr->AsString() == QLatin1String("Y"))
            v = spVal->Value();
    } catch (const EOrmelError&) {
        // RealVal is written even when the book flag cannot be read
    }
    // This stands outside the try block, so an error in writing RealVal reaches the caller.
    real->SetValue(v);
}

namespace {

bool RoundWhole(TRuleEnvironment& env)
{
    // With no Constant service set, areas are rounded to two decimals.
    return env.Constant && env.Constant(QStringLiteral("LRoundS")) == QLatin1String("Y");
}

void CoefficientCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    CalcRealVal(ds);
}

void ShareCalcFields(TRuleEnvironment& env, db::TDataSet& ds)
{
    CalcDoljaFields(ds, RoundWhole(env));
}

void PurposeCalcFields(TRuleEnvironment& env, db::TDataSet& ds)
{
    CalcDoljaFields(ds, RoundWhole(env));
    CalcFullKNum(ds);
}

} // namespace

void RegisterObjectCalcRules(TRuleRegistry& r)
{
    // Handler names must be unique in the registry, so one function is registered again under a
    // separate name for each dataset.
    r.Own("KoefCDS_", deOnCalcFields, "KoefCDS_CalcFields", &CoefficientCalcFields);
    r.Own("_KoefCDS", deOnCalcFields, "_KoefCDSCalcFields", &CoefficientCalcFields);
    r.Own("_PartsKoefCDS", deOnCalcFields, "_PartsKoefCDSCalcFields", &CoefficientCalcFields);
    r.Own("__PartsKoefCDS", deOnCalcFields, "__PartsKoefCDSCalcFields", &CoefficientCalcFields);
    r.Own("_OwnerKaznaLKoefCDS", deOnCalcFields, "_OwnerKaznaLKoefCDSCalcFields", &CoefficientCalcFields);
    r.Own("_LKoefCDS", deOnCalcFields, "_LKoefCDSCalcFields", &CoefficientCalcFields);
    r.Own("LKoefCDS_", deOnCalcFields, "LKoefCDS_CalcFields", &CoefficientCalcFields);
    r.Own("ObjDoljaCDS_", deOnCalcFields, "DLCDS_CalcFields", &ShareCalcFields);
    r.Own("_ArObjDoljaCDS", deOnCalcFields, "_ArObjDoljaCDSCalcFields", &ShareCalcFields);
    r.Own("_NaznCDS", deOnCalcFields, "_NaznCDSCalcFields", &PurposeCalcFields);
    r.Own("_OwnerKaznaLNaznCDS", deOnCalcFields, "_OwnerKaznaLNaznCDSCalcFields", &PurposeCalcFields);
    r.Own("LNaznCDS_", deOnCalcFields, "LNaznCDS_CalcFields", &PurposeCalcFields);
    // On raises for an unknown handler name, so these two shared bindings must stay below the Own
    // calls that register their handlers.
    r.On("_OwnerKaznaKoefCDS", deOnCalcFields, "_OwnerKaznaLKoefCDSCalcFields");
    r.On("ChangesCDS_", deOnCalcFields, "DLCDS_CalcFields");
}

} // namespace ormel::client::datasets
