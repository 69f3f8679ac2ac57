#include "client/forms/CardDesign.h"

namespace ormel::client::forms {

TCardDesignHooks& CardDesignHooks()
{
    static TCardDesignHooks h;
    return h;
}

} // namespace ormel::client::forms
