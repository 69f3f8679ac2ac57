#pragma once
// The money and contract services over stand-ins of the later windows and the reference-book
// module: reference datasets are small memory datasets the test fills, the windows record what
// they were asked and answer as told; constants can be set for the run without the server.
#include "ServicesFixture.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/MoneyWindows.h"

#include <initializer_list>
#include <map>
#include <memory>

namespace ormel::test {

// Values of the stand-in rows.
inline Variant I(int v)
{
    return Variant(int32_t(v));
}
inline Variant S(const char* v)
{
    return Variant(QString::fromUtf8(v));
}
inline Variant M(int64_t AUnits)
{
    return Variant(Currency::FromUnits(AUnits));
}

struct MoneyStandIns {
    std::map<QString, std::unique_ptr<client::TOrmelMemDataSet>> RefSets;
    std::vector<client::services::TRunDialogRequest> Dialogs;
    client::services::TRunDialogResult DialogAnswer;
    std::vector<std::pair<QString, QStringList>> Started;

    // A reference dataset with integer and text columns ("ID:i", "Name:s", "Sum:c", "Dat:d").
    client::TOrmelMemDataSet& RefSet(
        const QString& AName, std::initializer_list<const char*> AFields, std::initializer_list<std::vector<Variant>> ARows = {})
    {
        auto ds = std::make_unique<client::TOrmelMemDataSet>();
        for (const char* f : AFields) {
            const QString spec = QString::fromLatin1(f);
            const QString name = spec.section(QLatin1Char(':'), 0, 0);
            const QString kindText = spec.section(QLatin1Char(':'), 1, 1);
            const QChar kind = kindText.isEmpty() ? QLatin1Char('s') : kindText.at(0);
            const TFieldType type = kind == QLatin1Char('i') ? TFieldType::ftInteger
                : kind == QLatin1Char('c')                   ? TFieldType::ftCurrency
                : kind == QLatin1Char('d')                   ? TFieldType::ftDateTime
                                                             : TFieldType::ftString;
            ds->AddField(name, type, type == TFieldType::ftString ? 255 : 0);
        }
        ds->Open();
        for (const auto& r : ARows)
            ds->AppendRecord(r);
        ds->First();
        auto& ref = *ds;
        RefSets[AName] = std::move(ds);
        return ref;
    }

    void AttachStandIns()
    {
        client::services::TMoneyWindows& w = client::services::MoneyWindows();
        w = client::services::TMoneyWindows();
        w.RefDataSet = [this](const QString& AName) -> db::TDataSet* {
            auto it = RefSets.find(AName);
            return it == RefSets.end() ? nullptr : it->second.get();
        };
        w.RunDialog = [this](const client::services::TRunDialogRequest& r) {
            Dialogs.push_back(r);
            return DialogAnswer;
        };
        w.StartProgram = [this](const QString& AProgram, const QStringList& AArgs, const QString&) {
            Started.emplace_back(AProgram, AArgs);
            return true;
        };
        w.OpenDocument = [](const QString&) { return true; };
        // without a server: the answers of an empty configuration
        w.ReestrTableKind = [](int) { return 0; };
        w.CheckBuhBlock = [](int) { return true; };
        w.IsReestrInItem = [](int, const QString&) { return false; };
        w.StateName = [](int AState) { return QString::number(AState); };
    }
    void DetachStandIns() { client::services::MoneyWindows() = client::services::TMoneyWindows(); }
};

// A constant for the run, as if the server had answered it.
inline void SetRunConst(client::services::TClientServices& ASvc, const QString& AName, const QString& AValue)
{
    db::TDataSet& cache = ASvc.DataSets().DataSet(QStringLiteral("CacheConstMDS"));
    if (!cache.Active())
        cache.Open();
    cache.AppendRecord({Variant(AName), Variant(AValue)});
}

class LocalMoneyFixture : public LocalServicesFixture, public MoneyStandIns {
protected:
    void SetUp() override
    {
        LocalServicesFixture::SetUp();
        AttachStandIns();
    }
    void TearDown() override
    {
        DetachStandIns();
        LocalServicesFixture::TearDown();
    }
};

class MoneyFixture : public ServicesFixture, public MoneyStandIns {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        AttachStandIns();
        // over the server, the books a test does not set are the run's own
        client::services::MoneyWindows().RefDataSet = [this](const QString& AName) -> db::TDataSet* {
            auto it = RefSets.find(AName);
            return it == RefSets.end() ? &client::services::Services().RefBook(AName) : it->second.get();
        };
    }
    void TearDown() override
    {
        DetachStandIns();
        ServicesFixture::TearDown();
    }
    void Sql(const char* ASql)
    {
        PgConn c = Db();
        PgExec(c.get(), ASql);
    }
    QString SqlText(const char* ASql)
    {
        PgConn c = Db();
        PgResult r = PgExec(c.get(), ASql);
        return PQntuples(r.get()) > 0 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
    }
};

} // namespace ormel::test
