/*
 * Builds client datasets from short column specs and supplies a card and an editor that record
 * what is done to them. A test fills rows with MakeRows and the one-letter value helpers, hangs
 * the datasets on a StandInCard and passes the card to the code it checks. The card answers from
 * its public fields and notes calls in counters and lists, which the test reads afterwards. It
 * holds bare pointers, so the datasets have to outlive its use. OpenCardsReset covers the state
 * that outlives a single test.
 */
#pragma once
// What the tests of the checks and card services share: client datasets built from a list of
// columns, stand-ins of the cards and of a card's text editor.
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CardInterfaces.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ormel::test {

// Columns "Name:i" (integer), ":s" (text), ":d" (date), ":f" (float); rows in column order.
inline std::unique_ptr<client::TOrmelClientDataSet> MakeRows(
    const std::vector<const char*>& AColumns, const std::vector<std::vector<Variant>>& ARows = {})
{
    auto ds = std::make_unique<client::TOrmelClientDataSet>();
    for (const char* c : AColumns) {
        const QString spec = QString::fromLatin1(c);
        const QString name = spec.section(QLatin1Char(':'), 0, 0), kind = spec.section(QLatin1Char(':'), 1, 1);
        // A kind other than s, d or f, or none at all, ends as an integer column: "ID" and "S:c"
        // both do.
        if (kind == QLatin1String("s"))
            ds->AddField(name, TFieldType::ftString, 256);
        else if (kind == QLatin1String("d"))
            ds->AddField(name, TFieldType::ftDateTime);
        else if (kind == QLatin1String("f"))
            ds->AddField(name, TFieldType::ftFloat);
        else
            ds->AddField(name, TFieldType::ftInteger);
    }
    // The columns have to be declared before the dataset is created, and rows can go in only after
    // that.
    ds->CreateDataSet();
    for (const auto& r : ARows)
        ds->AppendRecord(r);
    // The caller owns the dataset. Nothing moves the cursor after the appends, so a test that
    // depends on the current row positions it itself.
    return ds;
}

inline Variant D(int AYear, int AMonth, int ADay)
{
    return Variant(TDateTime::EncodeDate(AYear, AMonth, ADay));
}
inline Variant N()
{
    return Variant::Null();
}
inline Variant I(int AValue)
{
    return Variant(int32_t(AValue));
}
// Text is read as UTF-8, so Cyrillic literals work here; column names in MakeRows go through
// Latin-1.
inline Variant S(const char* AText)
{
    return Variant(QString::fromUtf8(AText));
}

// A card of any class over datasets the test holds.
class StandInCard : public client::services::ILeaseCard {
public:
    client::services::TCardClass Class = client::services::TCardClass::ArCard;
    // The datasets are not owned and start as null, which is what the card returns until the test
    // sets them.
    db::TClientDataSet* Main = nullptr;
    db::TDataSet* Accruals = nullptr;
    db::TDataSet* Subjects = nullptr;
    std::map<QString, db::TDataSet*> Details;
    client::services::TAdrRec Address;
    // A SavePoint of -1 means none was set yet.
    int CardMode = 2, CardReestr = 0, SavePoint = -1, Saves = 0, ChecksRefreshed = 0, TabsMade = 0;
    bool Unsaved = false;
    QStringList Pressed;
    std::vector<std::pair<int, int>> SubjectChanges;
    std::function<void(const QString&)> OnPress;

    client::services::TCardClass CardClass() const override { return Class; }
    db::TClientDataSet* CDS() override { return Main; }
    int Mode() const override { return CardMode; }
    int Reestr() const override { return CardReestr; }
    bool HasUnsavedChanges() override { return Unsaved; }
    bool Save() override
    {
        ++Saves;
        Unsaved = false;
        return true;
    }
    void SetCDSSavePoint(int ASavePoint) override { SavePoint = ASavePoint; }
    client::services::TAdrRec OsnAdr() override { return Address; }
    // Looks up with find, so asking for an unknown name gives null and adds no entry to Details.
    db::TDataSet* Detail(const QString& AName) override
    {
        auto it = Details.find(AName);
        return it == Details.end() ? nullptr : it->second;
    }
    void PressButton(const QString& AName) override
    {
        // The press is noted before OnPress runs, so the callback already sees it in Pressed.
        Pressed << AName;
        if (OnPress)
            OnPress(AName);
    }
    db::TDataSet* CreateUNachPlatTab() override
    {
        ++TabsMade;
        return Accruals;
    }
    db::TDataSet* ArSubjCDS() override { return Subjects; }
    // Accepts any change and keeps only the old and new subject; the last two arguments are
    // dropped.
    bool ChangeSubj(int AOld, int ANew, int, const QString&) override
    {
        SubjectChanges.push_back({AOld, ANew});
        return true;
    }
    void SetChecks() override { ++ChecksRefreshed; }
    void CheckCardLock() override { ++LockChecks; }
    int LockChecks = 0;
    bool AssignmentRightsWizard = false, NeedRecalc = false;
    void SetAssignmentRightsWizard(bool AOn) override { AssignmentRightsWizard = AOn; }
    bool NeedRecalcCardBeforeCreditPayParamsFrm() const override { return NeedRecalc; }
    bool ReInit = false;
    std::map<QString, db::TDataSet*> Embeddable; // detail forms the card can embed, with their datasets
    QStringList Embedded;
    bool ReInitializing() const override { return ReInit; }
    bool CanEmbedDetailForm(const QString& AName) const override { return Embeddable.count(AName) > 0; }
    // From here on Detail returns the embedded dataset under this name. A name absent from
    // Embeddable makes at() throw, so CanEmbedDetailForm has to be asked first.
    void InitDetailForm(const QString& AName) override
    {
        Embedded << AName;
        Details[AName] = Embeddable.at(AName);
    }
};

class StandInEditor : public client::services::IValueEditor {
public:
    QString Text;
    bool IsReadOnly = false;
    // Stays -1 until SetColor is called, which shows whether a check coloured the editor.
    int Color = -1;
    QString Hint() const override { return Text; }
    void SetHint(const QString& AHint) override { Text = AHint; }
    bool ReadOnly() const override { return IsReadOnly; }
    void SetColor(int AColor) override { Color = AColor; }
};

// The open cards and the check settings back as they were after the test.
struct OpenCardsReset {
    // Copied when the object is created, so it has to stand before the test's first change to the
    // cards or settings.
    client::services::TOpenCards Cards = client::services::OpenCards();
    std::function<bool()> ShiftDown = client::services::CheckSettings().ShiftDown; // the program's keyboard
    ~OpenCardsReset()
    {
        client::services::OpenCards() = Cards;
        client::services::CheckSettings().AutoCorrectCrossPeriods = true;
        client::services::CheckSettings().ShiftDown = ShiftDown;
    }
};

} // namespace ormel::test
