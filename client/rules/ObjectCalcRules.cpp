// Calculated fields of objects, shares, purposes and coefficients.
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"
#include "core/Decimal.h"
#include "core/FormatSettings.h"

namespace ormel::client::datasets {

// Fifteen significant digits in 'g' form drop trailing zeros and hide binary noise, so 0.1 stays
// 0.1. QString::number writes a point whatever the locale, hence the replacement: with a comma
// configured, 1.5 becomes "1,5". Values from 1e15 up switch to exponent form.
QString FloatText(double AValue)
{
    QString s = QString::number(AValue, 'g', 15);
    s.replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
    return s.trimmed();
}

// A name without a book is skipped, and a book that is already active is left as it stands, so
// repeated calls do no harm.
void OpenBooks(TRuleEnvironment& AEnv, std::initializer_list<const char*> ANames)
{
    for (const char* name : ANames)
        if (db::TDataSet* book = AEnv.RefBook(QString::fromLatin1(name)); book && !book->Active())
            book->Open();
}

namespace {

db::TField* Field(db::TDataSet& ADataSet, const char* AName)
{
    return ADataSet.FindField(QString::fromLatin1(AName));
}

// The full number of one set of fields, or "УН: " + the cadastral text when it comes out empty.
void FullNumber(db::TDataSet& ADataSet, const char* AFull, const char* AArea, const char* AKvartal, const char* AKnum,
    const char* AKadastr, bool AWithParts)
{
    db::TField* f = Field(ADataSet, AFull);
    // All four fields must exist before anything is written; a dataset without the Land_ set
    // passes through the second call of CalcFullKNum untouched.
    if (!f || !Field(ADataSet, AArea) || !Field(ADataSet, AKvartal) || !Field(ADataSet, AKnum))
        return;
    // The three pieces are joined with nothing between them, so any separator has to be in the
    // stored text already.
    QString s = FieldText(ADataSet, AArea) + FieldText(ADataSet, AKvartal) + FieldText(ADataSet, AKnum);
    // The part fields have no Land_ counterpart here, so the flag is set for the main number
    // alone. With KNum2 "3" and KNum3 empty, ":3" is appended.
    if (AWithParts)
        for (const char* part : {"KNum2", "KNum3"})
            if (const QString p = FieldText(ADataSet, part); !p.isEmpty())
                s += QLatin1Char(':') + p;
    if (s.isEmpty())
        if (const QString k = FieldText(ADataSet, AKadastr); !k.isEmpty())
            s = QStringLiteral("УН: ") + k;
    // Written even when the text is empty, so a number from an earlier calculation does not
    // linger.
    f->SetAsString(s);
}

} // namespace

void CalcFullKNum(db::TDataSet& ADataSet)
{
    // Both numbers share one guarded block: an exception in the first also skips the second.
    Swallowed([&] {
        FullNumber(ADataSet, "FullKNum", "Area", "Kvartal", "KNum", "Kadastr", true);
        FullNumber(ADataSet, "Land_FullKNum", "Land_Area", "Land_Kvartal", "Land_KNum", "Land_Kadastr", false);
    });
}

void CalcDoljaFields(db::TDataSet& ADataSet, bool ARoundWhole)
{
    Swallowed([&] {
        const db::TField* up = Field(ADataSet, "Dolja_Up");
        const db::TField* down = Field(ADataSet, "Dolja_Down");
        // A missing or null numerator counts as 1, so a row without a share is treated as the
        // whole.
        const double u = up && !up->IsNull() ? up->AsFloat() : 1.0;
        // A missing, null, zero or negative denominator becomes 1, which keeps the divisions below
        // defined.
        const double d = down && !down->IsNull() && down->AsFloat() > 0 ? down->AsFloat() : 1.0;
        // A DogS that is not a calculated field holds entered data and must not be overwritten.
        if (db::TField* dogS = Field(ADataSet, "DogS"); dogS && dogS->Calculated()) {
            const db::TField* objS = Field(ADataSet, "ObjS");
            // The choice depends on whether ObjS exists, not on its value: a null ObjS does not
            // fall back to S.
            const db::TField* s = objS ? objS : Field(ADataSet, "S");
            if (s) {
                // An unknown area gives an empty result, not 0. For share 1/3 of 50 the product is
                // 16.666..., and ARoundWhole selects 0 instead of 2 as the digits argument.
                if (s->IsNull())
                    dogS->Clear();
                else
                    dogS->SetValue(Variant(Decimal::FromDouble(u * s->AsFloat() / d, ARoundWhole ? 0 : 2)));
            }
        }
        // A denominator of 1 is not shown: 1 and 3 give "1/3", 1 and 1 give "1".
        if (db::TField* dolja = Field(ADataSet, "Dolja"))
            dolja->SetAsString(d == 1.0 ? FloatText(u) : FloatText(u) + QLatin1Char('/') + FloatText(d));
        // 1 and 4 give "25%"; 1 and 3 give 33.3333333333333 with the configured separator, since
        // FloatText keeps fifteen digits.
        if (db::TField* proc = Field(ADataSet, "DoljaProc"))
            proc->SetAsString(FloatText(u * 100 / d) + QLatin1Char('%'));
    });
}

void CalcRealVal(db::TDataSet& ADataSet)
{
    db::TField* real = Field(ADataSet, "RealVal");
    db::TField* val = Field(ADataSet, "Val");
    if (!real || !val)
        return;
    // Val is read outside the try, so a failure here reaches the caller, while an EOrmelError from
    // the book fields below leaves v at Val.
    Variant v = val->Value();
    try {
        db::TField* fromSpr = Field(ADataSet, "ValFromSpr");
        db::TField* spVal = Field(ADataSet, "SpVal");
        // Just the exact text "Y" selects the book value, which is then taken even when it is
        // null.
        if (fromSpr && spVal && fromSpr->AsString() == QLatin1String("Y"))
            v = spVal->Value();
    } catch (const EOrmelError&) {
        // RealVal is written even when the book flag cannot be read
    }
    real->SetValue(v);
}

namespace {

void CoefficientCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    CalcRealVal(ADataSet);
}

void ShareCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The rounding constant is looked up on each recalculation, and before the guarded block of
    // CalcDoljaFields is entered.
    CalcDoljaFields(ADataSet, RoundWhole(AEnv));
}

void PurposeCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    CalcDoljaFields(ADataSet, RoundWhole(AEnv));
    CalcFullKNum(ADataSet);
}

} // namespace

bool RoundWhole(TRuleEnvironment& AEnv)
{
    // Anything other than "Y", an empty constant included, means two decimals.
    return AEnv.Constant(QStringLiteral("LRoundS")) == QLatin1String("Y");
}

void RegisterObjectCalcRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("KoefCDS_", deOnCalcFields, "KoefCDS_CalcFields", &CoefficientCalcFields);
    ARegistry.Own("_KoefCDS", deOnCalcFields, "_KoefCDSCalcFields", &CoefficientCalcFields);
    ARegistry.Own("_PartsKoefCDS", deOnCalcFields, "_PartsKoefCDSCalcFields", &CoefficientCalcFields);
    ARegistry.Own("__PartsKoefCDS", deOnCalcFields, "__PartsKoefCDSCalcFields", &CoefficientCalcFields);
    ARegistry.Own("_OwnerKaznaLKoefCDS", deOnCalcFields, "_OwnerKaznaLKoefCDSCalcFields", &CoefficientCalcFields);
    ARegistry.Own("_LKoefCDS", deOnCalcFields, "_LKoefCDSCalcFields", &CoefficientCalcFields);
    ARegistry.Own("LKoefCDS_", deOnCalcFields, "LKoefCDS_CalcFields", &CoefficientCalcFields);
    ARegistry.Own("ObjDoljaCDS_", deOnCalcFields, "DLCDS_CalcFields", &ShareCalcFields);
    ARegistry.Own("_ArObjDoljaCDS", deOnCalcFields, "_ArObjDoljaCDSCalcFields", &ShareCalcFields);
    ARegistry.Own("_NaznCDS", deOnCalcFields, "_NaznCDSCalcFields", &PurposeCalcFields);
    ARegistry.Own("_OwnerKaznaLNaznCDS", deOnCalcFields, "_OwnerKaznaLNaznCDSCalcFields", &PurposeCalcFields);
    ARegistry.Own("LNaznCDS_", deOnCalcFields, "LNaznCDS_CalcFields", &PurposeCalcFields);
    // On names a handler that Own has bound above instead of passing a function. The link is a
    // plain string, so renaming a handler means changing it in both places; the compiler will not
    // notice a mismatch.
    ARegistry.On("_OwnerKaznaKoefCDS", deOnCalcFields, "_OwnerKaznaLKoefCDSCalcFields");
    ARegistry.On("ChangesCDS_", deOnCalcFields, "DLCDS_CalcFields");
}

} // namespace ormel::client::datasets
