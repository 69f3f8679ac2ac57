#include "server/catalogue/ProviderCatalogue.h"

#include <QHash>
#include <array>

namespace ormel::server {

namespace {

// In the order of the module's components. The query of a provider named <stem>Prov is <stem>Qry.
constexpr std::array kProviders {
    // The handlers of providers without a Handler here are rows of server/handlers (by provider name).
    TProviderRow {"SpStateProv", "SpStateQry"},
    // The accounts; the login window reads its user list before log-in, so the query never reads the password.
    TProviderRow {"rUsersProv", "rUsersQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, "rUsersProvBeforeUpdateRecord",
        db::TUpdateMode::upWhereKeyOnly},
    TProviderRow {"rUserGroupsProv", "rUserGroupsQry"},
    TProviderRow {"rUserRightsProv", "rUserRightsQry"},
    TProviderRow {"Adm_UserRightsProv", "Adm_UserRightsQry"},
    TProviderRow {"AdmSpTypeProv", "AdmSpTypeQry"},
    TProviderRow {"AdmSpCategoryProv", "AdmSpCategoryQry"},
    TProviderRow {"SpUserOtdelProv", "SpUserOtdelQry"},
    TProviderRow {"SpUserOperTypeProv", "SpUserOperTypeQry"},
    TProviderRow {"SpTelTypeProv", "SpTelTypeQry"},
    TProviderRow {"SpTelVladProv", "SpTelVladQry"},
    TProviderRow {"SpDocNaprProv", "SpDocNaprQry"},
    TProviderRow {"SpWallMaterialProv", "SpWallMaterialQry"},
    TProviderRow {"SpOKTMOProv", "SpOKTMOQry"},
    TProviderRow {"SpMonthProv", "SpMonthQry"},
    // The address register's editor sends its own texts; nothing is written through it.
    TProviderRow {"FIASCustomQryProv", "FIASCustomQry", db::poReadOnly | db::poAllowCommandText | db::poUseQuoteChar, "FIASDB"},
    TProviderRow {"SpDataTypeProv", "SpDataTypeQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"SpColumnKindProv", "SpColumnKindQry", db::poReadOnly | kDefaultProviderOptions},
};

constexpr std::array kFieldFlags {
    TFieldFlagRow {"SpStateQry", "ID", pfInUpdate | pfInWhere | pfInKey, "SpState.ID"},
    TFieldFlagRow {"SpStateQry", "LastAccess", pfInUpdate, "SpState.LastAccess"},
};

// The tables indexed once by their names in lower case; every module looks its rows up.
struct TIndex {
    QHash<QString, const TProviderRow*> Providers, ProvidersByQuery;
    QHash<QString, const TFieldFlagRow*> Fields; // "query.field"

    TIndex()
    {
        for (const TProviderRow& r : kProviders) {
            Providers.insert(QString::fromLatin1(r.Provider).toLower(), &r);
            if (r.Query)
                ProvidersByQuery.insert(QString::fromLatin1(r.Query).toLower(), &r);
        }
        for (const TFieldFlagRow& r : kFieldFlags)
            Fields.insert(FieldKey(QString::fromLatin1(r.Query), QString::fromLatin1(r.Field)), &r);
    }
    static QString FieldKey(const QString& AQuery, const QString& AField)
    {
        return AQuery.toLower() + QLatin1Char('.') + AField.toLower();
    }
};

const TIndex& Index()
{
    static const TIndex index;
    return index;
}

const TFieldFlagRow* FindFieldRow(const QString& AQuery, const QString& AField)
{
    return Index().Fields.value(TIndex::FieldKey(AQuery, AField));
}

} // namespace

std::span<const TProviderRow> ProviderRows()
{
    return kProviders;
}

std::span<const TFieldFlagRow> FieldFlagRows()
{
    return kFieldFlags;
}

const TProviderRow* FindProviderRow(const QString& AProvider)
{
    return Index().Providers.value(AProvider.toLower());
}

const TProviderRow* FindProviderRowByQuery(const QString& AQuery)
{
    return Index().ProvidersByQuery.value(AQuery.toLower());
}

TProviderFlags FieldProviderFlags(const QString& AQuery, const QString& AField)
{
    const TFieldFlagRow* r = FindFieldRow(AQuery, AField);
    return r ? r->Flags : kDefaultProviderFlags;
}

QString FieldOrigin(const QString& AQuery, const QString& AField)
{
    const TFieldFlagRow* r = FindFieldRow(AQuery, AField);
    return r && r->Origin ? QString::fromLatin1(r->Origin) : QString();
}

} // namespace ormel::server
