/*
 * Binds C++ callables to members of an interface description, invokes those members by name with
 * Variant arguments and checks what comes back. A test binds first, then calls Invoke and compares
 * the TCallResult: Result holds the return value, OutArgs the values of the var and out arguments
 * in declared order. The conversion tests use a small interface declared here, whose handler
 * copies what it receives into a TTaken; the others use the IDM description. Failures are compared
 * by their message text, so rewording an error in the dispatcher breaks tests here.
 */
#include "rpc/Dispatcher.h"
#include "shared/interface/IDMInterface.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::rpc;

namespace {

// Runs f and hands back the message of the EOrmelError it throws. The text for a normal return
// matches no expected message, so a call that wrongly succeeds fails the comparison and shows why.
// Exceptions of other types pass through to the test framework.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// A small interface with one argument of every wire type, so that each conversion can be reached.
namespace probe {
using enum TArgType;
using enum TArgDirection;
// The order here is shared: the lambda in bindProbe, the fields of TTaken, the values of probeArgs
// and the names and types tables in RefusesUnconvertibleArguments all follow it by position. An
// entry added or moved here has to be added or moved there too.
constexpr TArgDesc kAll[] = {{"T", Text, In}, {"I32", Int32, In}, {"I16", Int16, In}, {"I8", Int8, In}, {"U8", UInt8, In},
    {"I", Int, In}, {"D", Double, In}, {"Dt", Date, In}, {"B", Bool, In}, {"V", Variant, In}};
constexpr TMemberDesc kMembers[] = {{"Take", 1, TMemberKind::Method, kAll, std::nullopt, false}};
} // namespace probe

// The static local is built on the first call and lives until the program ends, so the returned
// reference stays valid for each dispatcher made from it.
const TInterfaceDesc& probeInterface()
{
    static const TInterfaceDesc desc("IProbe", "{00000000-0000-0000-0000-000000000001}", "", "", probe::kMembers);
    return desc;
}

// The numeric defaults are mostly -1 and not 0, because an empty argument converts to 0: a field
// still at -1 means the handler never ran. The fields must keep the order of the braces in
// bindProbe, which fill them by position.
struct TTaken {
    QString T;
    int32_t I32 = -1;
    int16_t I16 = -1;
    int8_t I8 = -1;
    uint8_t U8 = 0;
    int32_t I = -1;
    double D = -1;
    TDateTime Dt;
    bool B = false;
    Variant V;
};

// The handler keeps a reference to t, so t has to live as long as Take may still be invoked on d.
// Each successful call overwrites the whole record.
void bindProbe(TDispatcher& d, TTaken& t)
{
    d.Bind("Take",
        [&t](const QString& s, int32_t i32, int16_t i16, int8_t i8, uint8_t u8, int32_t i, double dbl, TDateTime dt, bool b,
            const Variant& v) {
            t = {s, i32, i16, i8, u8, i, dbl, dt, b, v};
        });
}

// One acceptable value per argument of Take, in declared order. A test that replaces a single
// element therefore knows that a refusal comes from that element. The 1 at index 1 is what marks a
// successful call in TTaken::I32.
std::vector<Variant> probeArgs()
{
    return {QStringLiteral("x"), 1, 2, 3, 4, 5, 6.5, TDateTime(45000), true, Variant::Null()};
}

} // namespace

// A var argument is bound as a non-const reference: it carries a value in and its final value
// comes back in OutArgs. The two const references are plain inputs and do not appear there, hence
// the expected size of 1.
TEST(Dispatcher, InAndVarArguments)
{
    TDispatcher d(IDMInterface());
    d.Bind("CheckUserPassword", [](const QString& user, const QString& password, QString& errStr) -> int32_t {
        if (user == QStringLiteral("ivanov") && password == QStringLiteral("secret"))
            return 0;
        // The right side is built before the assignment, so errStr still holds the caller's "old"
        // while it is formatted into the new text.
        errStr = QStringLiteral("Неверный пароль для %1 (было: %2)").arg(user, errStr);
        return 1;
    });
    // the name is matched ignoring case; the var argument's incoming value reaches the handler
    TCallResult r = d.Invoke("checkuserpassword", {"ivanov", "wrong", "old"});
    EXPECT_EQ(r.Result, Variant(1));
    ASSERT_EQ(r.OutArgs.size(), 1u);
    EXPECT_EQ(r.OutArgs[0], Variant(QStringLiteral("Неверный пароль для ivanov (было: old)")));

    // An empty Variant reaches the QString reference as an empty string. The handler leaves it
    // alone on success, and it comes back as a text Variant, not as the empty Variant that was
    // sent.
    r = d.Invoke("CheckUserPassword", {"ivanov", "secret", Variant()});
    EXPECT_EQ(r.Result, Variant(0));
    EXPECT_EQ(r.OutArgs, std::vector<Variant> {Variant(QString())});
}

TEST(Dispatcher, VarArgumentsOfSeveralTypesInOrder)
{
    // The first four parameters are inputs and the last five are var, so nine values go in and
    // five come back.
    TDispatcher d(IDMInterface());
    d.Bind("UArCalcSum",
        [](int32_t reestr, int32_t arDogID, int32_t arendaID, TDateTime arDatSum, double& arSum, double& arLgotSum,
            QString& arTextSum, QString& arSTextSum, QString& errorText) -> int32_t {
            EXPECT_EQ(reestr, 2);
            EXPECT_EQ(arDogID, 10);
            EXPECT_EQ(arendaID, 11);
            EXPECT_EQ(arDatSum, TDateTime::EncodeDate(2024, 3, 1));
            // Doubling proves that the incoming value arrived: 1.5 goes in and 3.0 is expected in
            // the first OutArgs slot.
            arSum = arSum * 2;
            // The caller sends the integer 0 here; the answer has the kind of the declared
            // parameter, a double, whatever kind was sent.
            arLgotSum = 0.25;
            arTextSum = QStringLiteral("сумма");
            // The caller sent "was", so an empty string in the answer shows that clearing a var
            // argument is reported like any other change.
            arSTextSum.clear();
            errorText = QString();
            return 0;
        });
    // numbers and dates arrive in other kinds too: a text date, a text number, a double id
    TCallResult r = d.Invoke("UArCalcSum", {2, QStringLiteral("10"), 11.0, QStringLiteral("01.03.2024"), 1.5, 0, "", "was", ""});
    EXPECT_EQ(r.Result, Variant(0));
    // Only the var arguments are listed, in the order of the parameters. Comparing the whole
    // vector checks their number, kinds and order together.
    const std::vector<Variant> expected {
        Variant(3.0), Variant(0.25), Variant(QStringLiteral("сумма")), Variant(QString()), Variant(QString())};
    EXPECT_EQ(r.OutArgs, expected);
}

TEST(Dispatcher, OutArgumentsStartFromZeroAndIgnoreWhatIsSent)
{
    TDispatcher d(IDMInterface());
    // An out argument is taken by non-const reference just like a var one; the interface
    // description, not the C++ signature, decides whether the sent value is used.
    d.Bind("NC_TechWorkInfo", [](bool& active, TDateTime& startedOn, int32_t& escape, int32_t& left) {
        EXPECT_FALSE(active);
        EXPECT_EQ(startedOn, TDateTime());
        EXPECT_EQ(escape, 0);
        EXPECT_EQ(left, 0);
        active = true;
        startedOn = TDateTime::EncodeDateTime(2024, 5, 6, 10, 30);
        escape = 15;
        left = 7;
    });
    // what the caller's variables held is not converted: none of these would be a bool or a date
    TCallResult r = d.Invoke("NC_TechWorkInfo", {"junk", Variant::Null(), VariantArray {1, 2}, QByteArray("x")});
    // The handler returns void, which shows as an empty Result and not as 0 or Null.
    EXPECT_TRUE(r.Result.IsEmpty());
    ASSERT_EQ(r.OutArgs.size(), 4u);
    EXPECT_EQ(r.OutArgs[0], Variant(true));
    EXPECT_EQ(r.OutArgs[1], Variant(TDateTime::EncodeDateTime(2024, 5, 6, 10, 30)));
    EXPECT_EQ(r.OutArgs[2], Variant(15));
    EXPECT_EQ(r.OutArgs[3], Variant(7));
}

TEST(Dispatcher, PropertiesReadAndWrite)
{
    TDispatcher d(IDMInterface());
    // Both handlers capture this variable, so a write through one is visible to the read through
    // the other and to the test itself.
    int16_t state = 0;
    // one name, two handlers: the parameters choose the read or the write
    d.Bind("TekCDSState", [&state]() -> int16_t { return state; });
    d.Bind("TekCDSState", [&state](int16_t v) { state = v; });
    // The member kind is given explicitly here instead of being derived from the parameters of the
    // handler.
    d.Bind("ProxyHost", TMemberKind::PropertyRead, []() -> QString { return QStringLiteral("proxy.local"); });

    // A write takes the new value as its single argument and answers with nothing: no result, and
    // no OutArgs entry for the value.
    TCallResult w = d.Invoke("TekCDSState", {5}, TMemberKind::PropertyWrite);
    EXPECT_TRUE(w.Result.IsEmpty());
    EXPECT_TRUE(w.OutArgs.empty());
    EXPECT_EQ(state, 5);
    EXPECT_EQ(d.Invoke("TekCDSState", {}, TMemberKind::PropertyRead).Result, Variant(5));
    EXPECT_EQ(d.Invoke("tekcdsstate", {}).Result, Variant(5)); // a method call reads the property
    EXPECT_EQ(d.Invoke("ProxyHost", {}).Result, Variant(QStringLiteral("proxy.local")));

    // 40000 is above 32767, the largest int16. The conversion fails before the handler is called,
    // which the unchanged state of 5 confirms below.
    EXPECT_EQ(errorOf([&] { d.Invoke("TekCDSState", {40000}, TMemberKind::PropertyWrite); }),
        QStringLiteral("Значение свойства TekCDSState сервера приложений: значение типа Integer нельзя преобразовать в int16"));
    EXPECT_EQ(state, 5);
    // ProxyHost can only be read according to the interface, so this gets the read-only message
    // and not the one for a member without a handler.
    EXPECT_EQ(errorOf([&] { d.Invoke("ProxyHost", {"x"}, TMemberKind::PropertyWrite); }),
        QStringLiteral("Свойство ProxyHost сервера приложений доступно только для чтения"));
    // Login is a method, so asking for it as a property read is refused because of its kind, even
    // though no arguments were passed and nothing is bound.
    EXPECT_EQ(errorOf([&] { d.Invoke("Login", {}, TMemberKind::PropertyRead); }),
        QStringLiteral("Член Login сервера приложений нельзя вызвать как чтение свойства"));
}

// The values sit where a wrong width or sign would show: 255 as uint8 must not turn into -1, and
// -1 as int8 must not turn into 255.
TEST(Dispatcher, ResultsOfEveryWidth)
{
    TDispatcher d(IDMInterface());
    d.Bind("Connect", []() -> uint8_t { return 255; });
    d.Bind("CheckFIASConnection", []() -> int8_t { return -1; });
    // Without a written return type the lambda's result is deduced, bool here, and the binding
    // accepts it the same way.
    d.Bind("GetNotificationCenterStatus", []() { return true; });
    d.Bind("GetServerDate", [] { return TDateTime::EncodeDate(2024, 1, 31); });
    d.Bind("GetppJournalPSumma", [](int32_t) { return 12.5; });
    d.Bind("Hi", [] {});
    EXPECT_EQ(d.Invoke("Connect", {}).Result, Variant(255));
    EXPECT_EQ(d.Invoke("CheckFIASConnection", {}).Result, Variant(-1));
    EXPECT_EQ(d.Invoke("GetNotificationCenterStatus", {}).Result, Variant(true));
    EXPECT_EQ(d.Invoke("GetServerDate", {}).Result, Variant(TDateTime::EncodeDate(2024, 1, 31)));
    EXPECT_EQ(d.Invoke("GetppJournalPSumma", {7}).Result, Variant(12.5));
    EXPECT_TRUE(d.Invoke("Hi", {}).Result.IsEmpty());
}

TEST(Dispatcher, ConvertsEveryWireType)
{
    TDispatcher d(probeInterface());
    TTaken t;
    // One binding serves both calls below, so the second also shows that nothing from the first is
    // left in the record.
    bindProbe(d, t);
    // empty is each type's zero; texts and other number kinds convert when their value fits
    d.Invoke(
        "Take", {Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant()});
    EXPECT_EQ(t.T, QString());
    EXPECT_EQ(t.I32, 0);
    EXPECT_EQ(t.I16, 0);
    EXPECT_EQ(t.Dt, TDateTime());
    EXPECT_TRUE(t.V.IsEmpty());
    // The values sit on the edges of their types: 32767 is the top of int16, -128.0 the bottom of
    // int8 and "255" the top of uint8. "2,5" is text with a decimal comma and gives 2.5, 45000.5
    // becomes a date with a time of noon, and 1 becomes true.
    d.Invoke("Take", {42, "-7", int64_t(32767), -128.0, "255", true, "2,5", 45000.5, 1, VariantArray {1, "a"}});
    EXPECT_EQ(t.T, QStringLiteral("42"));
    EXPECT_EQ(t.I32, -7);
    EXPECT_EQ(t.I16, 32767);
    EXPECT_EQ(t.I8, -128);
    EXPECT_EQ(t.U8, 255);
    EXPECT_EQ(t.I, -1); // the platform's true
    EXPECT_EQ(t.D, 2.5);
    EXPECT_EQ(t.Dt, TDateTime(45000.5));
    EXPECT_TRUE(t.B);
    EXPECT_EQ(t.V, Variant(VariantArray {1, "a"}));
}

TEST(Dispatcher, RefusesUnconvertibleArguments)
{
    TDispatcher d(probeInterface());
    TTaken t;
    bindProbe(d, t);
    // Index counts from 0 as in probeArgs, while the message counts arguments from 1: index 4 is
    // reported as argument 5 (U8).
    struct Row {
        std::size_t Index;
        Variant Value;
        const char* Type; // the value's kind as the message names it
    };
    // The integer rows lie one step outside the range: 2147483648 for int32, 32768 and -32769 for
    // int16, 128 for int8, -1 and 256 for uint8. Null is refused by these types, unlike an empty
    // Variant, which ConvertsEveryWireType shows becoming zero. The variant argument has no row,
    // since it takes Null and arrays as they are.
    const Row rows[] = {
        {0, Variant::Null(), "Null"},
        {0, VariantArray {1}, "Array Variant"},
        {0, QByteArray("ab"), "Array Byte"},
        {1, "abc", "String"},
        {1, Variant::Null(), "Null"},
        {1, int64_t(1) << 31, "Int64"},
        {2, 32768, "Integer"},
        {2, -32769, "Integer"},
        {3, 128, "Integer"},
        {4, -1, "Integer"},
        {4, 256, "Integer"},
        {5, 1e10, "Double"},
        {6, "1.2.3", "String"},
        {6, Variant::Null(), "Null"},
        {7, "31.02.2024", "String"},
        {7, Variant::Null(), "Null"},
        {8, "maybe", "String"},
        {8, Variant::Null(), "Null"},
    };
    // Both tables are indexed by Row::Index, so they have to stay parallel to probe::kAll.
    const char* names[] = {"T", "I32", "I16", "I8", "U8", "I", "D", "Dt", "B", "V"};
    const char* types[] = {"text", "int32", "int16", "int8", "uint8", "int", "double", "date", "bool", "variant"};
    for (const Row& r : rows) {
        std::vector<Variant> args = probeArgs();
        args[r.Index] = r.Value;
        // Resets the record before each row; otherwise a value left by an earlier call could hide
        // whether the handler ran.
        t = {};
        EXPECT_EQ(errorOf([&] { d.Invoke("Take", args); }),
            QStringLiteral("Аргумент %1 (%2) метода Take сервера приложений: значение типа %3 нельзя преобразовать в %4")
                .arg(r.Index + 1)
                .arg(QString::fromLatin1(names[r.Index]), QString::fromLatin1(r.Type), QString::fromLatin1(types[r.Index])))
            << r.Index;
        EXPECT_EQ(t.I32, -1) << "the handler is not called"; // untouched default of TTaken
    }
    // After the refusals the same dispatcher still accepts a good call, so a failed conversion
    // leaves no lasting state behind.
    d.Invoke("Take", probeArgs());
    EXPECT_EQ(t.I32, 1);
}

TEST(Dispatcher, CallErrorsNameTheMember)
{
    TDispatcher d(IDMInterface());
    d.Bind("FindSession", [](const QString&) -> int32_t { return 1; });
    // Nine arguments are what Login declares. With the right count the call gets past the argument
    // check, and the missing handler is what is reported.
    EXPECT_EQ(errorOf([&] {
        d.Invoke("Login", {"a", "b", "c", "d", "e", "f", "g", "h", ""});
    }),
        QStringLiteral("Метод Login сервера приложений не реализован"));
    // A property without a handler gets its own wording, although the call is made without naming
    // a member kind.
    EXPECT_EQ(errorOf([&] { d.Invoke("UserName", {}); }), QStringLiteral("Свойство UserName сервера приложений не реализовано"));
    EXPECT_EQ(errorOf([&] { d.Invoke("NoSuchMethod", {}); }), QStringLiteral("Неизвестное имя \"NoSuchMethod\""));
    EXPECT_EQ(errorOf([&] { d.Invoke("FindSession", {}); }),
        QStringLiteral("Неверное число аргументов метода FindSession сервера приложений: передано 0, ожидается 1"));
    EXPECT_EQ(errorOf([&] {
        d.Invoke("FindSession", {"a", "b"});
    }),
        QStringLiteral("Неверное число аргументов метода FindSession сервера приложений: передано 2, ожидается 1"));
    // the argument count of an unbound member is checked first as well: the caller's fault is named
    EXPECT_EQ(errorOf([&] { d.Invoke("Login", {}); }),
        QStringLiteral("Неверное число аргументов метода Login сервера приложений: передано 0, ожидается 9"));
}

TEST(Dispatcher, RefusesHandlersThatDoNotMatch)
{
    // Bind makes the faulty binding on the dispatcher it is given; Message is the complete text
    // expected from it.
    struct Row {
        std::function<void(TDispatcher&)> Bind;
        const char* Message;
    };
    const Row rows[] = {
        {[](TDispatcher& d) { d.Bind("FindSession", []() -> int32_t { return 0; }); },
            "Обработчик метода FindSession не соответствует интерфейсу: параметров 0, а аргументов 1"},
        {[](TDispatcher& d) { d.Bind("FindSession", [](int32_t) -> int32_t { return 0; }); },
            "Обработчик метода FindSession не соответствует интерфейсу: аргумент 1 (Value) метода FindSession имеет тип text, а "
            "параметр int32"},
        {[](TDispatcher& d) { d.Bind("FindSession", [](const QString&) -> QString { return {}; }); },
            "Обработчик метода FindSession не соответствует интерфейсу: результат int32, а обработчик возвращает text"},
        {[](TDispatcher& d) { d.Bind("FindSession", [](const QString&) {}); },
            "Обработчик метода FindSession не соответствует интерфейсу: результат int32, а обработчик возвращает void"},
        {[](TDispatcher& d) { d.Bind("CloseSession", []() -> int32_t { return 0; }); },
            "Обработчик метода CloseSession не соответствует интерфейсу: результат отсутствует, а обработчик возвращает int32"},
        {[](TDispatcher& d) { d.Bind("KlientExit", [](QString) -> int32_t { return 0; }); },
            "Обработчик метода KlientExit не соответствует интерфейсу: аргумент 1 (ErrStr) метода KlientExit (var) должен "
            "приниматься неконстантной ссылкой"},
        {[](TDispatcher& d) { d.Bind("KlientExit", [](const QString&) -> int32_t { return 0; }); },
            "Обработчик метода KlientExit не соответствует интерфейсу: аргумент 1 (ErrStr) метода KlientExit (var) должен "
            "приниматься неконстантной ссылкой"},
        {[](TDispatcher& d) { d.Bind("FindSession", [](QString&) -> int32_t { return 0; }); },
            "Обработчик метода FindSession не соответствует интерфейсу: аргумент 1 (Value) метода FindSession (in) должен "
            "приниматься значением или константной ссылкой"},
        {[](TDispatcher& d) { d.Bind("TekCDSState", [](int32_t) {}); },
            "Обработчик свойства TekCDSState не соответствует интерфейсу: значение свойства TekCDSState имеет тип int16, а "
            "параметр int32"},
        {[](TDispatcher& d) { d.Bind("UserName", [](const QString&, const QString&) {}); },
            "Нельзя привязать обработчик: член UserName не поддерживает такой вызов"},
        {[](TDispatcher& d) { d.Bind("ProxyHost", TMemberKind::PropertyWrite, [](const QString&) {}); },
            "Нельзя привязать обработчик: член ProxyHost не поддерживает запись свойства"},
        {[](TDispatcher& d) { d.Bind("NoSuchMethod", [] {}); },
            "Нельзя привязать обработчик: в интерфейсе IDM нет члена NoSuchMethod"},
        {[](TDispatcher& d) {
             // The first binding succeeds and the second throws. The names differ only in case, so
             // they count as the same member, and the message uses the spelling Hi.
             d.Bind("Hi", [] {});
             d.Bind("hi", [] {});
         },
            "Обработчик метода Hi уже привязан"},
    };
    for (const Row& r : rows) {
        // A new dispatcher for each row keeps the rows apart: several bind FindSession, and none
        // of them may be refused because of an earlier one.
        TDispatcher d(IDMInterface());
        EXPECT_EQ(errorOf([&] { r.Bind(d); }), QString::fromUtf8(r.Message));
    }
    // int is int32 on the wire: a handler with int32_t fits a member declared with int
    TDispatcher d(IDMInterface());
    d.Bind("GetNotificationCenterPort", []() -> int32_t { return 11020; });
    EXPECT_EQ(d.Invoke("GetNotificationCenterPort", {}).Result, Variant(11020));
}

TEST(Dispatcher, HandlerFailureKeepsWhatVarArgumentsGot)
{
    TDispatcher d(IDMInterface());
    d.Bind("InGroupDog", [](const QString&, int32_t, int32_t, int32_t& newGroupID, QString& errStr) -> int32_t {
        // The var arguments are set before the throw, because the point is that their values
        // survive it.
        newGroupID = 77;
        errStr = QStringLiteral("частично");
        throw EOrmelError(QStringLiteral("Договор уже входит в группу"));
    });
    // Abort is expected to leave Invoke as EAbort, so a silent cancellation is not turned into an
    // ordinary error on the way.
    d.Bind("Hi", [] { ormel::Abort(); });
    TCallResult r;
    r.Result = 5; // a reused result is cleared
    // This form of Invoke fills a result owned by the caller. With the returning form an exception
    // would leave the caller no OutArgs to look at.
    EXPECT_EQ(errorOf([&] {
        d.Invoke("InGroupDog", {"ArDog", 1, 2, 3, ""}, TMemberKind::Method, r);
    }),
        QStringLiteral("Договор уже входит в группу"));
    EXPECT_TRUE(r.Result.IsEmpty());
    // 77 has replaced the 3 that was sent, and the text has replaced the empty string.
    EXPECT_EQ(r.OutArgs, (std::vector<Variant> {77, QStringLiteral("частично")}));
    EXPECT_THROW(d.Invoke("Hi", {}), EAbort);
}

namespace {
// Has one non-const and one const member function, so both kinds of member pointer go through
// Bind.
class TSessionHost {
public:
    int32_t FindSession(const QString& value) { return value == FKnown ? 1 : 0; }
    QString CreateSession() const { return FKnown; }
    QString FKnown = QStringLiteral("{S-1}");
};
} // namespace

TEST(Dispatcher, BindsMemberFunctionsAndListsStates)
{
    TSessionHost host;
    TDispatcher d(IDMInterface());
    // The object is given at binding time and only its address is passed, so host has to outlive
    // the calls. It is declared before d for that reason.
    d.Bind("FindSession", &host, &TSessionHost::FindSession);
    d.Bind("CreateSession", &host, &TSessionHost::CreateSession);
    EXPECT_EQ(d.Invoke("FindSession", {"{S-1}"}).Result, Variant(1));
    EXPECT_EQ(d.Invoke("FindSession", {"{S-2}"}).Result, Variant(0));
    EXPECT_EQ(d.Invoke("CreateSession", {}).Result, Variant(QStringLiteral("{S-1}")));

    std::vector<TMemberState> states = d.States();
    // A fatal check, because the loop below uses the same index for both lists.
    ASSERT_EQ(states.size(), IDMInterface().Members().size());
    std::vector<std::string_view> bound;
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Compares addresses, not names: a state points at the descriptor inside the interface
        // itself, in the interface's order.
        EXPECT_EQ(states[i].Member, &IDMInterface().Members()[i]);
        if (states[i].State == TBindState::Bound)
            bound.push_back(states[i].Member->Name);
    }
    // The order is that of the interface. FindSession was bound first and still comes second.
    EXPECT_EQ(bound, (std::vector<std::string_view> {"CreateSession", "FindSession"}));
    EXPECT_TRUE(d.IsBound(*IDMInterface().Find("FindSession", TMemberKind::Method)));
    EXPECT_FALSE(d.IsBound(*IDMInterface().Find("CloseSession", TMemberKind::Method)));
}

// One dispatcher for many objects: a handler takes the object the call is made on first.
struct TProbeModule {
    // Calls and Last live in the object, so they show which object a handler was really run on.
    int Calls = 0;
    QString Last;
    int32_t Count() { return ++Calls; }
};
// Shares nothing with TProbeModule; it stands for an object of the wrong class.
struct TOtherModule { };

TEST(Dispatcher, HandlersWithTheObjectTheCallIsMadeOn)
{
    TDispatcher d(IDMInterface());
    d.Bind("CheckConnect", &TProbeModule::Count); // a member function: the object is its first parameter
    d.Bind("HostName", TMemberKind::PropertyWrite, [](TProbeModule& m, const QString& v) { m.Last = v; });
    d.Bind("HostName", TMemberKind::PropertyRead, [](TProbeModule& m) -> QString { return m.Last; });
    d.Bind("Hi", [] {}); // a handler without one serves every object, and calls without any
    TProbeModule a, b;
    TCallResult r;
    // The object is passed per call and not stored at binding. Two calls on a count to 2, while b
    // stays at 0.
    d.Invoke(a, "CheckConnect", {}, TMemberKind::Method, r);
    d.Invoke(a, "CheckConnect", {}, TMemberKind::Method, r);
    EXPECT_EQ(r.Result.AsInteger(), 2);
    // The write goes to b alone: a.Last has to remain empty although both objects share one
    // dispatcher and one handler.
    d.Invoke(b, "HostName", {Variant("pc-b")}, TMemberKind::PropertyWrite, r);
    EXPECT_EQ(a.Calls, 2);
    EXPECT_EQ(b.Last, "pc-b");
    EXPECT_EQ(a.Last, QString());
    d.Invoke(b, "HostName", {}, TMemberKind::PropertyRead, r);
    EXPECT_EQ(r.Result.AsString(), "pc-b");
    d.Invoke("Hi", {}, TMemberKind::Method, r);

    // Called without the object, or on an object of another class: refused, not a stray cast.
    TOtherModule other;
    // The two cases, no object and an object of another class, end in the same message. The
    // function list lets one expectation cover both.
    for (const auto& call : std::initializer_list<std::function<void()>> {
             [&] { d.Invoke("CheckConnect", {}); }, [&] { d.Invoke(other, "CheckConnect", {}, TMemberKind::Method, r); }})
        EXPECT_EQ(errorOf(call), "Обработчик метода CheckConnect вызван без объекта того класса, для которого он привязан");
    // Still 2 from the calls above, so neither refused call reached Count.
    EXPECT_EQ(a.Calls, 2);

    // The signature check skips the object and still sees every argument.
    EXPECT_TRUE(errorOf([&] {
        // The int32_t is the second C++ parameter but is reported as argument 1, because the
        // object is left out of the numbering.
        d.Bind("GetMaxID", [](TProbeModule&, int32_t) -> int32_t { return 0; });
    }).startsWith("Обработчик метода GetMaxID не соответствует интерфейсу: аргумент 1 (TableName)"));
    // One class of object per dispatcher.
    EXPECT_EQ(errorOf([&] { d.Bind("IsServerConnected", [](TOtherModule&) -> int32_t { return 0; }); }),
        "Обработчик метода IsServerConnected не соответствует интерфейсу: он принимает объект другого класса, чем остальные "
        "обработчики");
}
