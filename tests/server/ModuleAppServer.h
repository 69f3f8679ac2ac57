/*
 * Stands in for the remote provider interface in tests, so that a client dataset works on a data
 * module in the same process. The overrides pack their parameters into a request in the member's
 * argument order, and Call runs it with Execute on the module. A failed answer becomes an
 * exception, so the code after a call sees successful answers. The module is held by reference and
 * must outlive this object.
 */
#pragma once
// The provider calls of a client dataset, made on a data module as the remote interface carries them.
#include "db/AppServer.h"
#include "server/module/RDM.h"

namespace ormel::test {

class TModuleAppServer : public db::IAppServer {
public:
    explicit TModuleAppServer(server::TDM& AModule)
        : FModule(AModule)
    {
    }
    rpc::TRpcAnswer Call(const char* AMember, VariantArray AArgs)
    {
        rpc::TRpcRequest r;
        r.Member = QString::fromLatin1(AMember);
        r.Args = std::move(AArgs);
        rpc::TRpcAnswer a = FModule.Execute(r);
        // A failure arrives as a flag and a text in the answer, not as an exception; throwing here
        // keeps the overrides from reading OutArgs of a failed call.
        if (!a.Ok)
            throw EOrmelError(a.Error);
        return a;
    }
    Variant AS_ApplyUpdates(const QString& P, const Variant& D, int32_t M, int32_t& E, Variant& O) override
    {
        rpc::TRpcAnswer a = Call("AS_ApplyUpdates", {Variant(P), D, Variant(M), Variant(0), O});
        E = a.OutArgs[0].AsInteger();
        return a.Result;
    }
    Variant AS_GetRecords(
        const QString& P, int32_t C, int32_t& R, int32_t Opt, const QString& T, Variant& Par, Variant& O) override
    {
        // OutArgs is numbered by outputs, not by argument position: the record count sent as
        // argument 2 comes back at 0, and the parameters sent as argument 5 come back at 1.
        rpc::TRpcAnswer a = Call("AS_GetRecords", {Variant(P), Variant(C), Variant(0), Variant(Opt), Variant(T), Par, O});
        R = a.OutArgs[0].AsInteger();
        Par = a.OutArgs[1];
        return a.Result;
    }
    Variant AS_DataRequest(const QString& P, const Variant& D) override { return Call("AS_DataRequest", {Variant(P), D}).Result; }
    Variant AS_GetProviderNames() override { return Call("AS_GetProviderNames", {}).Result; }
    Variant AS_GetParams(const QString& P, Variant& O) override { return Call("AS_GetParams", {Variant(P), O}).Result; }
    Variant AS_RowRequest(const QString& P, const Variant& R, int32_t T, Variant& O) override
    {
        return Call("AS_RowRequest", {Variant(P), R, Variant(T), O}).Result;
    }
    void AS_Execute(const QString& P, const QString& T, Variant& Par, Variant& O) override
    {
        rpc::TRpcAnswer a = Call("AS_Execute", {Variant(P), Variant(T), Par, O});
        // the outputs of the run come back in the parameters
        if (!a.OutArgs.empty())
            Par = a.OutArgs[0];
    }

private:
    server::TDM& FModule;
};

} // namespace ormel::test
