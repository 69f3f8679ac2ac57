#pragma once
// A service window that records the first argument it was opened with and shows nothing.
#include "client/services/openers/WindowOpeners.h"

#include <QStringList>

namespace ormel::test {

struct TFirstArgWindow : client::services::IServiceWindow {
    static inline QStringList Seen;
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
    {
        Seen << (AArgs.empty() ? QString() : AArgs.front().AsString());
        return true;
    }
    int ShowModal() override { return 1; }
};

} // namespace ormel::test
