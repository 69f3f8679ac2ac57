/*
 * Keeps a per-thread pointer to the session being saved; each guard restores the earlier pointer,
 * so saves can nest.
 */
#include "server/services/SaveInProgress.h"

namespace ormel::server {

namespace {
thread_local const TQDMItem* tSaving = nullptr;
}

bool InOneCallSave(const TQDMItem& ASession)
{
    return tSaving == &ASession;
}

TOneCallSave::TOneCallSave(const TQDMItem& ASession)
    : FWas(tSaving)
{
    tSaving = &ASession;
}

TOneCallSave::~TOneCallSave()
{
    tSaving = FWas;
}

} // namespace ormel::server
