#pragma once
// A provider the server does not have: told to the user in Russian, without the internal names, and not as
// a broken connection; the provider's name stays for the log.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/OrmelError.h"

namespace ormel::client::services {

class EProviderMissing : public EOrmelError {
public:
    explicit EProviderMissing(QString AProvider);
    const QString& Provider() const { return FProvider; }

private:
    QString FProvider;
};

} // namespace ormel::client::services
