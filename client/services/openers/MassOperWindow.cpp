/*
 * Holds one process-wide hook, empty until assigned; test it before calling.
 */
#include "client/services/openers/MassOperWindow.h"

namespace ormel::client {

std::function<IMassOperWindow*()>& MainMassOperList()
{
    static std::function<IMassOperWindow*()> list;
    return list;
}

} // namespace ormel::client
