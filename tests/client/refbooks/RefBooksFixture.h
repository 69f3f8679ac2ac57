#pragma once
// The reference-book module over a real ormhost on the demo database, as the program makes it after
// the log-in; the boxes recorded, the questions answered from the list.
#include "../services/ServicesFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/refbooks/SpDataModule.h"

#include <memory>

namespace ormel::test {

class RefBooksFixture : public ServicesFixture {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        Svc().UserID = 1;
        FSPDM = std::make_unique<client::refbooks::TSPDM>(Svc());
    }
    void TearDown() override
    {
        FSPDM.reset();
        ServicesFixture::TearDown();
    }
    client::refbooks::TSPDM& Module() { return *FSPDM; }
    db::TDataSet& Book(const char* AName) { return FSPDM->DataSet(QString::fromLatin1(AName)); }
    std::string Sql(const std::string& ASql)
    {
        PgConn c = Db();
        return PgValue(c.get(), ASql);
    }
    void Exec(const std::string& ASql)
    {
        PgConn c = Db();
        PgExec(c.get(), ASql);
    }

    std::unique_ptr<client::refbooks::TSPDM> FSPDM;
};

// A window the rules ask about, open and visible, with the flags given.
class OpenWindow : public client::refbooks::ISpWindow {
public:
    explicit OpenWindow(QStringList AFlags = {})
        : Flags(std::move(AFlags))
    {
    }
    bool SpVisible() const override { return true; }
    bool SpFlag(const QString& AName) const override { return Flags.contains(AName); }
    void SpRun(const QString& AMember) override { Runs << AMember; }
    void SpFocus(const QString& AEditor) override { Focused << AEditor; }
    QStringList Flags, Runs, Focused;
};

} // namespace ormel::test
