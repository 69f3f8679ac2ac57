#pragma once
// The rules' tests: a stand-in window that records what the rules ask of it, and the catalogue's
// datasets hooked with every rule over a local server, a generator and constants of the test's own.
#include "client/datamodule/RuleRegistry.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/rules/CommonRoutines.h"
#include "db/LocalAppServer.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace ormel::client::datasets::test {

using namespace ormel::db;

// A window as the rules see it, recording what they ask of it.
template <class TBase> class TStandInWindowOf : public TBase {
public:
    bool IsVisible = true, Listening = true;
    std::map<QString, bool> Flags;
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
    std::map<QString, Variant> Values;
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
        if (name == QLatin1String("IsEvent"))
            Listening = v.AsBoolean();
    }
    QString Page;
    QStringList TabsShown, HiddenEditors;
    QString CurrentPage() const override { return Page; }
    bool PageVisible(const QString& name) const override { return TabsShown.contains(name); }
    void ShowPage(const QString& name) override { Page = name; }
    bool EditorVisible(const QString& name) const override { return !HiddenEditors.contains(name); }
    QStringList Pressed;
    void PressButton(const QString& name) override { Pressed << name; }
};
using TStandInWindow = TStandInWindowOf<IOwningWindow>;

// The coefficient book of the reference-book module, as the lookups read it.
struct TKoefBook {
    TOrmelMemDataSet Book;
    TKoefBook()
    {
        Book.FieldDefs().Add("ID", TFieldType::ftInteger);
        Book.FieldDefs().Add("ValFromSpr", TFieldType::ftString, 1);
        Book.FieldDefs().Add("K", TFieldType::ftFloat);
        // whatever else the coefficient rows read of it
        for (const TDataSetRow* r : CatalogueDataSets())
            for (const TFieldRow& f : FieldRows(QString::fromLatin1(r->Name)))
                if (f.Kind == TFieldKind::fkLookup && QByteArray(f.LookupDataSet) == "SpKoefCDS"
                    && Book.FieldDefs().IndexOf(QString::fromLatin1(f.LookupResult)) < 0)
                    Book.FieldDefs().Add(QString::fromLatin1(f.LookupResult), TFieldType::ftString, 128);
        Book.CreateDataSet();
        for (int32_t id : {1, 2}) {
            Book.Append();
            Book.FieldByName("ID").SetAsInteger(id);
            Book.FieldByName("ValFromSpr").SetAsString(id == 2 ? "Y" : "N");
            Book.FieldByName("K").SetAsFloat(4.0);
            Book.Post();
        }
    }
};

struct TRulesFixture : ::testing::Test {
    TLocalAppServer Server;
    TKoefBook Koefs;
    TCatalogueDataSets Sets {&Server, [this](const QString& n) -> TDataSet* { return n == "SpKoefCDS" ? &Koefs.Book : nullptr; }};
    TOwningWindows Windows;
    TRuleRegistry Registry;
    int NextGen = 500;
    QStringList Generators;
    std::map<QString, QString> Constants;
    TRuleEnvironment Env {Sets, Windows,
        [this](const QString& g) {
            Generators << g;
            return NextGen++;
        },
        [this](const QString& c) { return Constants.count(c) ? Constants[c] : QString(); }, {}, {}};
    std::vector<std::pair<TDSMessageKind, QString>> Shown;

    void SetUp() override
    {
        DSMessageProc = [this](TDSMessageKind k, const QString& t) { Shown.emplace_back(k, t); };
        RegisterAllRules(Registry);
        Registry.Hook(Env);
    }
    void TearDown() override { DSMessageProc = nullptr; }

    // The dataset opened empty on its own fields.
    TOrmelClientDataSet& Open(const char* name)
    {
        TOrmelClientDataSet& ds = Sets.ClientDataSet(name);
        if (!ds.Active())
            ds.CreateDataSet();
        return ds;
    }
    QString LastMessage() const { return Shown.empty() ? QString() : Shown.back().second; }
};

inline void Set(TDataSet& ds, const char* field, const Variant& v)
{
    ds.FieldByName(QString::fromLatin1(field)).SetValue(v);
}

// The rules' questions answered in turn (none left: go on), and the refusals checked alike.
struct TAskingRulesFixture : TRulesFixture {
    std::deque<bool> Answers; // the questions' answers in turn; none left: go on
    QStringList Asked;
    bool Answer(const QString& t)
    {
        Asked << t;
        if (Answers.empty())
            return true;
        const bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void SetUp() override
    {
        TRulesFixture::SetUp();
        for (auto* ask : {&Env.AskContinue, &Env.AskContinueByDefault, &Env.AskYesNo, &Env.AskOkByDefault})
            *ask = [this](const QString& t) { return Answer(t); };
    }
    // A post that the rule refuses: the message shown (none for an empty one), the row still being
    // edited (after a post: back in edit) and nothing to send.
    void ExpectRefused(TDataSet& ds, const QString& message, bool afterPost = false)
    {
        const TDataSetState state = afterPost ? dsEdit : ds.State();
        const size_t shown = Shown.size();
        auto* client = dynamic_cast<TClientDataSet*>(&ds);
        const int changes = client ? client->ChangeCount() : 0;
        EXPECT_THROW(ds.Post(), EAbort) << message.toStdString();
        if (!message.isEmpty()) {
            EXPECT_EQ(LastMessage(), message);
        }
        EXPECT_EQ(Shown.size(), shown + (message.isEmpty() ? 0 : 1));
        EXPECT_EQ(ds.State(), state);
        if (client && !afterPost) {
            EXPECT_EQ(client->ChangeCount(), changes);
        }
    }
};

inline TDateTime Day(int d, int m = 3, int y = 2024)
{
    return TDateTime::EncodeDate(y, m, d);
}

// What the form was asked to do besides re-enabling its editors on each scroll.
inline QStringList Commands(const TStandInWindow& w)
{
    QStringList r = w.Refreshed;
    r.removeAll(QStringLiteral("_CanEdit"));
    return r;
}

} // namespace ormel::client::datasets::test
