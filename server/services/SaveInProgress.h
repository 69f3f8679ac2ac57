#pragma once
// Whether a session's one-call save is applying its packets on this thread now, so that its
// post-processing (the payment import's step among it) is still to run in the same transaction.
#include "server/module/QDM.h"

namespace ormel::server {

bool InOneCallSave(const TQDMItem& ASession);

// Marks the session's save as applying for its lifetime.
class TOneCallSave {
public:
    explicit TOneCallSave(const TQDMItem& ASession);
    ~TOneCallSave();
    TOneCallSave(const TOneCallSave&) = delete;
    TOneCallSave& operator=(const TOneCallSave&) = delete;

private:
    const TQDMItem* FWas;
};

} // namespace ormel::server
