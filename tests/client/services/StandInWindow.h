#pragma once
// Stand-ins for the windows the service layer opens by class name: each records what its opener
// gave it and answers Init as told.
#include "client/services/openers/WindowOpeners.h"
#include "db/ClientDataSet.h"

#include <functional>
#include <map>

namespace ormel::test {

using client::services::IServiceWindow;

// A window that records what its opener gave it.
struct TStandIn : IServiceWindow {
    struct TSeen {
        int Made = 0, Shown = 0;
        VariantArray Args;
        std::vector<QString> DataSets; // names, empty for none
        QString Provider; // of the first dataset
        bool InitAnswer = true;
        int ModalResult = 0; // 0: the count of showings
        client::services::ICard* Card = nullptr;
        std::map<QString, Variant> Values; // the members the opener may read back
        std::function<void()> DuringShow;
    };
    std::function<void()> OnInit;
    explicit TStandIn(TSeen& ASeen)
        : Seen(ASeen)
    {
        ++Seen.Made;
    }
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
    {
        Seen.Args = AArgs;
        Seen.DataSets.clear();
        for (db::TDataSet* ds : ADataSets)
            Seen.DataSets.push_back(ds ? ds->Name() : QString());
        if (!ADataSets.empty() && ADataSets[0])
            if (auto* c = dynamic_cast<db::TClientDataSet*>(ADataSets[0]))
                Seen.Provider = c->ProviderName();
        if (OnInit)
            OnInit();
        return Seen.InitAnswer;
    }
    int ShowModal() override
    {
        ++Seen.Shown;
        if (Seen.DuringShow)
            Seen.DuringShow();
        return Seen.ModalResult ? Seen.ModalResult : Seen.Shown;
    }
    void SetCard(client::services::ICard* ACard) override { Seen.Card = ACard; }
    Variant Value(const QString& AName) override
    {
        auto it = Seen.Values.find(AName);
        return it == Seen.Values.end() ? Variant() : it->second;
    }
    TSeen& Seen;
};

// Registers stand-ins by class name ("Class", or "Class.Entry" for an entry: an entry is a window of its own)
// and forgets every registration afterwards.
class StandInWindows {
public:
    ~StandInWindows() { client::services::UnregisterServiceWindows(); }
    TStandIn::TSeen& StandIn(const QString& AClass)
    {
        auto& seen = FSeen[AClass];
        client::services::RegisterServiceWindow(AClass, [&seen] { return std::make_unique<TStandIn>(seen); });
        return seen;
    }
    // One stand-in for the class and the entries named, what they were given kept together.
    TStandIn::TSeen& StandIn(const QString& AClass, std::initializer_list<const char*> AEntries)
    {
        TStandIn::TSeen& seen = StandIn(AClass);
        for (const char* e : AEntries)
            client::services::RegisterServiceWindow(
                AClass + QLatin1Char('.') + QLatin1String(e), [&seen] { return std::make_unique<TStandIn>(seen); });
        return seen;
    }
    std::map<QString, TStandIn::TSeen> FSeen;
};

} // namespace ormel::test
