#pragma once
// The module's one stored procedure that a client names and runs through its provider: naming it
// reads its parameters from the database (functions of the application's schema only), a client's
// run sets their values by name and gets its outputs back, and the result of a function giving one
// value is a parameter of kind result. It never takes a statement from the client.
//
//   sp.Prepare(dm, "GetOKATO");              // the parameters come from the database
//   provider.Execute("", params, owner);     // PSSetParams, PSExecute, the outputs back
//   sp.Result();                             // null, or the function's value
#include "db/Params.h"
#include "db/ProviderDataSet.h"
#include "shared/OrmelConnection.h"

#include <functional>

namespace ormel::server {

class TDM;

class TUniversalStoredProc : public db::IProviderDataSet {
public:
    explicit TUniversalStoredProc(shared::TOrmelConnection& ADB)
        : FDB(ADB)
    {
    }
    // Forgets the procedure and its parameters, then names it; a name the database lacks leaves none.
    void Prepare(TDM& ADM, const QString& AProcName);
    // No procedure: nothing runs until the next Prepare.
    void Unprepare();
    // The value of the first parameter of kind result; null without one.
    Variant Result() const;
    const QString& ProcName() const { return FProcName; }
    // The value a parameter naming the acting user runs with, from what the client set (the
    // session's user); a run without it is refused.
    void SetActingUser(std::function<Variant(const Variant&)> AActingUser) { FActingUser = std::move(AActingUser); }
    // The check of a mass operation's step (a routine taking the operation and an object), with the
    // operation (0 when the client left it out) and the object; it raises a refusal. A step runs only
    // with it.
    void SetStepCheck(std::function<void(const Variant& AOperation, const Variant& AObject)> ACheck)
    {
        FStepCheck = std::move(ACheck);
    }

    QString PSName() const override { return QStringLiteral("UnivarsalStoredProc"); }
    db::TParams PSGetParams() const override { return FParams; }
    void PSSetParams(const db::TParams& AParams) override;
    QString PSGetCommandText() const override { return FProcName; }
    void PSSetCommandText(const QString& AText) override;
    db::TPacketFieldDefs PSOpen() override;
    bool PSActive() const override { return false; }
    int64_t PSWriteRows(db::TPacketWriter&, int64_t, const db::TRowTailWriter&) override { return 0; }
    bool PSEof() const override { return true; }
    void PSClose() override { }
    db::TPacketFieldDefs PSDescribe() override { return {}; }
    void PSExecute() override;
    sql::ISqlConnection* PSConnection() override { return nullptr; }

private:
    shared::TOrmelConnection& FDB;
    QString FProcName;
    QString FCallName;
    bool FIsProcedure = false;
    bool FPositional = false; // an argument without a name: every input goes by its position
    db::TParams FParams;
    std::function<Variant(const Variant&)> FActingUser;
    std::function<void(const Variant&, const Variant&)> FStepCheck;
};

} // namespace ormel::server
