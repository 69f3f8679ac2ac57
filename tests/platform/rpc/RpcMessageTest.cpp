/*
 * Checks the packing of requests and answers into bytes, and the endpoint that turns request bytes
 * into answer bytes, with no socket involved. The first three tests work on the bytes alone: they
 * encode, decode and compare, or feed in damaged payloads. The others bind lambdas to a
 * TDispatcher, put a TDispatchEndpoint over it and send requests through Handle, or through
 * Execute when the answer object itself is wanted. The endpoint works on the dispatcher it was
 * given, not on a snapshot, so the dispatcher is declared first and outlives it.
 */
#include "rpc/RpcMessage.h"
#include "core/OrmelError.h"
#include "db/DataPacket.h"
#include "rpc/DispatchEndpoint.h"
#include "rpc/RpcAnswerTaking.h"
#include "shared/interface/IDMInterface.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::rpc;

TEST(RpcMessage, RequestsAndAnswersRoundTrip)
{
    TRpcRequest q;
    q.Kind = TRequestKind::PropertyPut;
    q.Member = QStringLiteral("SessionTimeOut");
    // A mix of value kinds in one list: a number, a null, non-Latin text, money, a leap day, and a
    // nested array that itself holds an empty Variant.
    q.Args = {Variant(480), Variant::Null(), Variant(QStringLiteral("Договор №1")), Variant(Currency::FromUnits(12345)),
        Variant(TDateTime::EncodeDate(2024, 2, 29)), Variant(VariantArray {Variant(1), Variant()})};
    q.SessionKey = QByteArray(16, '\x7f');
    const TRpcRequest q2 = DecodeRequest(EncodeRequest(q));
    EXPECT_EQ(q2.Kind, q.Kind);
    EXPECT_EQ(q2.Member, q.Member);
    EXPECT_EQ(q2.Args, q.Args);
    EXPECT_EQ(q2.SessionKey, q.SessionKey);

    TRpcAnswer ok;
    ok.Result = Variant(int64_t(5));
    ok.OutArgs = {Variant(QStringLiteral("текст ошибки")), Variant()};
    const TRpcAnswer ok2 = DecodeAnswer(EncodeAnswer(ok));
    EXPECT_TRUE(ok2.Ok);
    EXPECT_EQ(ok2.Result, ok.Result);
    EXPECT_EQ(ok2.OutArgs, ok.OutArgs);

    TRpcAnswer err;
    err.Ok = false;
    err.Error = QStringLiteral("Договор не найден");
    const TRpcAnswer err2 = DecodeAnswer(EncodeAnswer(err));
    EXPECT_FALSE(err2.Ok);
    EXPECT_EQ(err2.Error, err.Error);
    EXPECT_EQ(err2.ErrorKind, TRpcErrorKind::None) << "an answer without a kind, as older servers send";
    // The same error with a kind set: the kind travels beside the text and does not replace it.
    err.ErrorKind = TRpcErrorKind::Budget;
    EXPECT_EQ(DecodeAnswer(EncodeAnswer(err)).ErrorKind, TRpcErrorKind::Budget);
    // a kind this client does not know yet reads as a failure of the member
    EXPECT_EQ(DecodeAnswer(QByteArray("\x83\xa2ok\xc2\xa1\x65\xa1x\xa2\x65k\xa3new", 16)).ErrorKind, TRpcErrorKind::ServerError);
}

// A data packet becomes the answer's own array, written around without a copy, and the answer is the
// same bytes as the one written by copying; a packet someone else still holds is copied and kept.
TEST(RpcMessage, AnAnswerIsWrittenAroundItsPacketWithTheSameBytes)
{
    db::TPacketFieldDefs defs(2);
    defs[0].Name = QStringLiteral("ID");
    defs[0].DataType = TFieldType::ftInteger;
    defs[1].Name = QStringLiteral("NAME");
    defs[1].DataType = TFieldType::ftWideString;
    defs[1].Size = 60;
    // Builds the same rows for the same count, so a later call with that count gives a fresh
    // packet to compare with, independent of what encoding did to the first one.
    const auto packetOf = [&](int rows) {
        db::TPacketWriter w(defs);
        for (int i = 0; i < rows; ++i)
            w.AddRow({int32_t(i), QStringLiteral("Объект %1").arg(i)});
        return w.Finish();
    };
    struct TCase {
        const char* What;
        int Rows;
        QByteArray SessionKey;
        VariantArray OutArgs;
        // Whether the encoder is expected to reuse the packet's array. Taking a packet out of a
        // received answer is a separate matter: the last case is encoded by copying, yet its
        // packet is still taken in place on the receiving side.
        bool InPlace;
    };
    const TCase cases[] = {
        {"a small answer", 10, {}, {Variant(10)}, false},
        {"a large packet with its out values", 20000, {}, {Variant(20000), Variant(QByteArray(500, 'p')), Variant()}, true},
        {"a large packet with a session key", 20000, QByteArray(32, 'k'), {}, true},
        {"out values larger than the room after the packet", 20000, {}, {Variant(QByteArray(1 << 20, 'q'))}, false},
    };
    for (const TCase& c : cases) {
        TRpcAnswer a;
        a.Result = Variant(packetOf(c.Rows));
        a.OutArgs = c.OutArgs;
        a.SessionKey = c.SessionKey;
        // as_const picks the overload that may not touch its argument, so these bytes are the
        // reference the moving overload has to match.
        const QByteArray copied = EncodeAnswer(std::as_const(a));

        TRpcAnswer moved = a;
        a.Result = Variant(); // the packet is the moved answer's alone
        // The address is noted before the move, as it is the only way to tell later whether the
        // array was reused or copied.
        const char* packetBytes = moved.Result.Get<QByteArray>().constData();
        const QByteArray inPlace = EncodeAnswer(std::move(moved));
        EXPECT_EQ(inPlace, copied) << c.What;
        // Strictly greater, because the answer's own leading bytes stand before the packet; an
        // address equal to the start would mean no room was made for them.
        const bool around = packetBytes > inPlace.constData() && packetBytes < inPlace.constData() + inPlace.size();
        EXPECT_EQ(around, c.InPlace) << c.What << ": written around the packet";
        EXPECT_EQ(DecodeAnswer(inPlace).OutArgs, c.OutArgs) << c.What;

        // the receiving side: a large packet is the received array itself, not a copy beside it
        QByteArray received(inPlace.constData(), inPlace.size());
        // The array above was built from pointer and length, so it has a buffer of its own and
        // shares nothing with inPlace. Its address is noted before decoding may take it over.
        const char* receivedBytes = received.constData();
        const TRpcAnswer taken = DecodeAnswerTaking(received);
        const QByteArray& result = taken.Result.Get<QByteArray>();
        EXPECT_EQ(result, packetOf(c.Rows)) << c.What;
        EXPECT_EQ(taken.OutArgs, c.OutArgs) << c.What;
        EXPECT_EQ(taken.SessionKey, c.SessionKey) << c.What;
        // The length comes from inPlace, so the check does not depend on what decoding leaves in
        // the received array.
        const bool within = result.constData() > receivedBytes && result.constData() < receivedBytes + inPlace.size();
        // Only the packet of 10 rows is expected to be copied out; the three cases of 20000 rows
        // must point into the received buffer.
        EXPECT_EQ(within, c.Rows > 10) << c.What << ": the packet taken from the received array";

        TRpcAnswer shared;
        shared.Result = Variant(packetOf(c.Rows));
        shared.OutArgs = c.OutArgs;
        shared.SessionKey = c.SessionKey;
        // A second holder of the packet: moving the answer no longer makes the encoder its sole
        // owner, so writing around it would change what this variable sees.
        const Variant kept = shared.Result;
        EXPECT_EQ(EncodeAnswer(std::move(shared)), copied) << c.What;
        EXPECT_EQ(kept.Get<QByteArray>(), packetOf(c.Rows)) << c.What << ": a packet held elsewhere stays as it was";
    }
}

TEST(RpcMessage, DamagedPayloadsRaiseAndNeverCrash)
{
    TRpcRequest q;
    q.Member = QStringLiteral("Login");
    // 300 bytes are more than a one-byte length can tell, so some of the cuts below fall inside a
    // length and not just inside data.
    q.Args = {Variant(QStringLiteral("ivanov")), Variant(QByteArray(300, 'x'))};
    const QByteArray good = EncodeRequest(q);
    // Runs from the empty payload up to one byte short of the whole, so each proper prefix has to
    // raise.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        EXPECT_THROW(DecodeRequest(good.left(cut)), EOrmelError) << cut;
    // A whole request with one byte left over is refused too: the payload must be used up exactly.
    EXPECT_THROW(DecodeRequest(good + 'x'), EOrmelError);
    EXPECT_THROW(DecodeRequest(QByteArray("\x81\xa1m\xa0", 4)), EOrmelError) << "an empty member name";
    EXPECT_THROW(DecodeRequest(QByteArray("\xdf\xff\xff\xff\xff", 5)), EOrmelError) << "a huge declared map";
    EXPECT_THROW(DecodeAnswer(QByteArray("\x80", 1)), EOrmelError) << "no success mark";
}

TEST(RpcMessage, EndpointTurnsEveryFailureIntoAnErrorAnswer)
{
    TDispatcher d(IDMInterface());
    // One member with three ways to end: a failure with text, a silent abort, and a plain result.
    d.Bind(QStringLiteral("FindSession"), [](const QString& id) -> int32_t {
        if (id == QStringLiteral("boom"))
            throw EOrmelError(QStringLiteral("Сессия повреждена"));
        if (id == QStringLiteral("quiet"))
            Abort();
        return id == QStringLiteral("S1") ? 1 : 0;
    });
    TDispatchEndpoint ep(d);
    // A gate refuses by returning text, which becomes the answer's error; an empty string lets the
    // call through.
    ep.SetGate([](const TRpcRequest& r) {
        return r.Member.compare(QStringLiteral("CheckConnect"), Qt::CaseInsensitive) == 0 ? QStringLiteral("не выполнен вход")
                                                                                          : QString();
    });
    // Packs and unpacks both ways, so the checks see what a client would see.
    auto call = [&](const QString& member, VariantArray args) {
        TRpcRequest q;
        q.Member = member;
        q.Args = std::move(args);
        return DecodeAnswer(ep.Handle(EncodeRequest(q)));
    };
    // Bound as "FindSession" and called as "findsession": member names are matched without regard
    // to case.
    EXPECT_EQ(call(QStringLiteral("findsession"), {Variant("S1")}).Result, Variant(1));
    EXPECT_EQ(call(QStringLiteral("FindSession"), {Variant("boom")}).Error, QStringLiteral("Сессия повреждена"));
    // A silent abort is a failure with no text, so a caller must look at Ok and not at whether
    // Error is empty.
    const TRpcAnswer quiet = call(QStringLiteral("FindSession"), {Variant("quiet")});
    EXPECT_FALSE(quiet.Ok);
    EXPECT_TRUE(quiet.Error.isEmpty());
    EXPECT_EQ(call(QStringLiteral("CheckConnect"), {}).Error, QStringLiteral("не выполнен вход"));
    // Bytes that are not a request get no error answer: Handle itself throws, and whoever calls it
    // has to be ready for that.
    EXPECT_THROW(ep.Handle(QByteArray("garbage")), EOrmelError);

    // Each row gives kind, member, arguments and session key. An unknown name and a property write
    // to a method both count as UnknownMember; a missing argument and an array given for text both
    // count as BadArguments. GetDBType belongs to the interface but has no binding here, hence
    // NotBuilt.
    const std::pair<TRpcRequest, TRpcErrorKind> kinds[] = {
        {{TRequestKind::Call, QStringLiteral("FindSession"), {Variant("boom")}, {}}, TRpcErrorKind::ServerError},
        {{TRequestKind::Call, QStringLiteral("FindSession"), {Variant("quiet")}, {}}, TRpcErrorKind::ServerError},
        {{TRequestKind::Call, QStringLiteral("CheckConnect"), {}, {}}, TRpcErrorKind::NotLoggedIn},
        {{TRequestKind::Call, QStringLiteral("NoSuchMember"), {}, {}}, TRpcErrorKind::UnknownMember},
        {{TRequestKind::PropertyPut, QStringLiteral("FindSession"), {Variant("x")}, {}}, TRpcErrorKind::UnknownMember},
        {{TRequestKind::Call, QStringLiteral("FindSession"), {}, {}}, TRpcErrorKind::BadArguments},
        {{TRequestKind::Call, QStringLiteral("FindSession"), {Variant(VariantArray {})}, {}}, TRpcErrorKind::BadArguments},
        {{TRequestKind::Call, QStringLiteral("GetDBType"), {}, {}}, TRpcErrorKind::NotBuilt},
    };
    for (const auto& [request, kind] : kinds) {
        const TRpcAnswer a = DecodeAnswer(ep.Handle(EncodeRequest(request)));
        EXPECT_FALSE(a.Ok) << request.Member.toStdString();
        EXPECT_EQ(a.ErrorKind, kind) << request.Member.toStdString() << " " << a.Error.toStdString();
    }
}

namespace {
// One In and one Var argument: only the second is expected back in an answer.
constexpr TArgDesc kCheckArgs[] = {{"Name", TArgType::Text, TArgDirection::In}, {"ErrStr", TArgType::Text, TArgDirection::Var}};
constexpr TMemberDesc kCheckMembers[] = {{"Check", 1, TMemberKind::Method, kCheckArgs, TArgType::Int32, false}};
const TInterfaceDesc& checkInterface()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good for any dispatcher made from it.
    static const TInterfaceDesc desc("ICheck", "{00000000-0000-0000-0000-000000000002}", "", "", kCheckMembers);
    return desc;
}
} // namespace

TEST(RpcMessage, AFailedMemberStillHandsBackWhatItWroteToItsOutArguments)
{
    TDispatcher d(checkInterface());
    // The text is written before the throw, so it reaches the client only if the endpoint collects
    // var arguments after a failure as well.
    d.Bind(QStringLiteral("Check"), [](const QString&, QString& err) -> int32_t {
        err = QStringLiteral("подробности");
        throw EOrmelError(QStringLiteral("Ошибка"));
    });
    TDispatchEndpoint ep(d);
    TRpcRequest q;
    q.Member = QStringLiteral("Check");
    q.Args = {Variant("x"), Variant("")};
    const TRpcAnswer a = DecodeAnswer(ep.Handle(EncodeRequest(q)));
    EXPECT_FALSE(a.Ok);
    EXPECT_EQ(a.Error, QStringLiteral("Ошибка"));
    // Out values are numbered among themselves: ErrStr is the second argument of the call but
    // index 0 here. The size is asserted first because the next line indexes.
    ASSERT_EQ(a.OutArgs.size(), 1u);
    EXPECT_EQ(a.OutArgs[0], Variant(QStringLiteral("подробности")));
}

TEST(RpcMessage, DescribeListsEveryMemberWithItsStateBeforeAnyGate)
{
    TDispatcher d(checkInterface());
    TDispatchEndpoint ep(d);
    // Refuses whatever it is asked, so the successful answer below shows that a describe request
    // is served without consulting the gate.
    ep.SetGate([](const TRpcRequest&) { return QStringLiteral("не выполнен вход"); });
    TRpcRequest q;
    q.Kind = TRequestKind::Describe;
    const QByteArray encoded = EncodeRequest(q);
    EXPECT_EQ(DecodeRequest(encoded).Kind, TRequestKind::Describe) << "a describe request needs no member name";
    TRpcAnswer a = DecodeAnswer(ep.Handle(encoded));
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    ASSERT_EQ(a.Result.AsArray().size(), 1u);
    EXPECT_EQ(a.Result.AsArray()[0], Variant(VariantArray {Variant("Check"), Variant(0), Variant(false)}));
    // Bound after the endpoint was made; the same encoded request now reports true in the third
    // place of the row.
    d.Bind(QStringLiteral("Check"), [](const QString&, QString&) -> int32_t { return 0; });
    a = DecodeAnswer(ep.Handle(encoded));
    EXPECT_EQ(a.Result.AsArray()[0].AsArray()[2], Variant(true));
}

// The endpoint on its object: every call (the gate's check included) runs inside the around-call
// hook, and a member hands the client a session key through the call's context, only with success.
TEST(RpcMessage, AroundCallWrapsGateAndMemberAndTheKeyTravelsOnlyWithSuccess)
{
    struct TModule {
        TDispatchEndpoint* Endpoint = nullptr;
        bool Inside = false;
    } module;
    TDispatcher d(IDMInterface());
    d.Bind(QStringLiteral("CreateSession"), [](TModule& m) -> QString {
        EXPECT_TRUE(m.Inside);
        TCallContext* call = m.Endpoint->CurrentCall();
        // Set before the possible throw, so the failing run shows that the endpoint drops a key
        // already handed over.
        call->AnswerSessionKey = QByteArrayLiteral("secret");
        if (call->Request.SessionKey == "fail")
            throw EOrmelError(QStringLiteral("Отказ"));
        return QStringLiteral("S1");
    });
    TDispatchEndpoint ep(d, TCallTarget::Of(module));
    // The endpoint needs the module as its target and the module needs the endpoint, so this
    // pointer can be filled in only now, before the first call.
    module.Endpoint = &ep;
    QStringList order;
    ep.SetGate([&](const TRpcRequest&) {
        order << (module.Inside ? "gate inside" : "gate outside");
        return QString();
    });
    ep.SetAroundCall([&](const TRpcRequest& r, const std::function<void()>& run) {
        if (r.Member == "Hi")
            throw EOrmelError(QStringLiteral("Занято")); // the hook may refuse instead of running
        module.Inside = true;
        // Resets the flag on leaving the hook, even if run() ends in an exception.
        struct TLeave {
            bool& Flag;
            ~TLeave() { Flag = false; }
        } leave {module.Inside};
        run();
    });
    TRpcRequest q;
    q.Member = QStringLiteral("CreateSession");
    TRpcAnswer a = ep.Execute(q);
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsString(), "S1");
    EXPECT_EQ(a.SessionKey, "secret");
    // Exactly one entry: the gate ran once, and within the hook.
    EXPECT_EQ(order, QStringList {"gate inside"});
    // The context exists only while a call runs, so a member must not keep the pointer.
    EXPECT_EQ(ep.CurrentCall(), nullptr);

    q.SessionKey = "fail";
    a = ep.Execute(q);
    EXPECT_FALSE(a.Ok);
    EXPECT_TRUE(a.SessionKey.isEmpty()) << "a failed call hands out no key";

    // The key is still "fail", but the error is the hook's text and not "Отказ": the hook threw
    // before run(), so neither gate nor member was reached.
    q.Member = QStringLiteral("Hi");
    a = ep.Execute(q);
    EXPECT_EQ(a.Error, "Занято");
}
