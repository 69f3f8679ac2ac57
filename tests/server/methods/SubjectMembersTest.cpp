// The members about subjects, documents, notices to close and the cards outside callers mean, called
// on a running ormhost over the socket transport.
#include "LoggedInHost.h"
#include "QtTestApp.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::rpc;
using ormel::test::RpcCall;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Subjects 9101 (short name), 9102 (no short name) and 9103 (state 3) share one taxpayer number;
// 9103 has a registration number. 9101 is balance holder of premises 9201 and tenant of lease 9401,
// whose main object is 9201. Document 9901; document sources 501 -> 7, 502 -> none.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, FullName, Name, INN, IsSMBusiness, SpVidSob_ID, SpState_ID, SpReestr_ID) values
      (9101, 9101, 'ООО "Ромашка"', 'Ромашка', '6100000001', 'Y', 4, 2, null),
      (9102, 9102, 'ИП Петров', null, '6100000001', null, null, 2, null),
      (9103, 9103, 'О''Брайен', 'О''Брайен', '6100000001', null, null, 3, null);
    insert into Code (ID, Key_ID, SpCode_ID, Val) values (9001, 9103, 1, '1026100000001');
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, NormalKNum) values (9201, 9201, 2, 1, '02:03:0101001:15');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9301, 9201, 9101, 1, '2020-01-01');
    insert into Arenda (ID, Main_ID, SpState_ID, SpArDogType_ID, BegDat) values (9401, 9401, 2, 1, '2020-01-01'),
      (9402, 9402, 2, 1, '2020-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID) values (9501, 9401, 9101, 1);
    insert into ArObj (ID, Key_ID, Obj_ID, IsOsn) values (9601, 9401, 9201, 'Y');
    insert into Docs (ID, Key_ID, NDoc, DDoc) values (9901, 9101, 'N-1', '2024-02-03');
    insert into RecodeDeloDocSource (ID, DELODocS_ID, OLVDocS_ID) values (9001, 501, 7), (9002, 502, null);
)";

class SubjectMembersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::StartHostWith(FHost, FDb, kFixture, kPassword));
        FAdmin = test::LoggedInClient(FHost, QStringLiteral("admin"), kPassword);
    }
    TRpcAnswer Call(const char* AMember, VariantArray AArgs = {})
    {
        return RpcCall(*FAdmin, QLatin1String(AMember), std::move(AArgs));
    }
    std::string Value(const std::string& ASql) { return test::PgValue(FRaw.get(), ASql); }

    const QString kPassword = QStringLiteral("Пароль 1");
    test::PgTestDatabase FDb;
    test::PgConn FRaw = FDb.Connect();
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    std::unique_ptr<TRpcSocketClient> FAdmin;
};

} // namespace

TEST_F(SubjectMembersTest, NamesDocumentsDuplicatesAndTheArchiveCheck)
{
    struct TCase {
        const char* Member;
        VariantArray Args;
        int32_t Result; // for the text answers: -100
        QString Text; // the result text, or the out values joined by "|"
    };
    const Variant none(0), text(""), number(0);
    const std::vector<TCase> cases = {
        {"GetUrFizName", {Variant(9101)}, -100, QStringLiteral("Ромашка")},
        {"GetUrFizName", {Variant(9102)}, -100, QStringLiteral("ИП Петров")},
        {"GetUrFizName", {Variant(0)}, -100, QString()},
        {"GetUrFizName", {Variant(123456789)}, -100, QStringLiteral("В системе не найдено!")},
        {"GetUrFizNames", {Variant(9101), text, text, text, text, number}, 0,
            QStringLiteral("ООО \"Ромашка\"|Ромашка|6100000001|Y|4")},
        {"GetUrFizNames", {Variant(123456789), Variant("x"), text, text, text, number}, 1, QStringLiteral("x||||0")},
        // the subject itself and state 3 are skipped
        {"CheckINN", {Variant(9101), none, Variant("6100000001"), number, text, number, text}, 1,
            QStringLiteral("9102|ИП Петров|0|")},
        {"CheckINN", {Variant(9102), none, Variant("61%"), number, text, number, text}, 1,
            QStringLiteral("9101|ООО \"Ромашка\"|0|")},
        {"CheckINN", {Variant(9102), none, Variant("61'%"), number, text, number, text}, 0, QStringLiteral("0||0|")},
        {"CheckUrFizFullName", {Variant(9101), none, Variant("ИП%"), number, text}, 1, QStringLiteral("9102|ИП Петров")},
        {"CheckUrFizFullName", {Variant(9101), none, Variant("О'Брайен"), number, text}, 0, QStringLiteral("0|")},
        // state 3 counts for the short name and the registration number
        {"CheckUrFizName", {Variant(9101), none, Variant("О'Брайен"), number, text}, 1, QStringLiteral("9103|О'Брайен")},
        {"CheckOGRN", {Variant(9101), none, Variant("1026100000001"), number, text}, 1, QStringLiteral("9103|О'Брайен")},
        {"CheckOGRN", {Variant(9103), none, Variant("1026100000001"), number, text}, 0, QStringLiteral("0|")},
        {"GetRecodeDeloDocSource", {Variant(501)}, 7, QString()},
        {"GetRecodeDeloDocSource", {Variant(502)}, -1, QString()},
        {"GetRecodeDeloDocSource", {Variant(503)}, -1, QString()},
        {"GetDocInfo", {Variant(9901), Variant::Null(), Variant::Null()}, 0, QStringLiteral("N-1|03.02.2024")},
        {"GetDocInfo", {Variant(9902), Variant::Null(), Variant::Null()}, 1, QStringLiteral("|")},
        {"CheckUrFizArh", {Variant(9101), Variant(TDateTime::EncodeDate(2024, 1, 1)), text}, 3,
            QStringLiteral("1. У данного лица на дату сдачи в архив существуют активные объекты на балансе") + kCRLF
                + QStringLiteral("2. У данного лица на дату сдачи в архив существуют активные договоры на имущество")},
        {"CheckUrFizArh", {Variant(9102), Variant(TDateTime()), text}, 0, QString()},
    };
    for (const TCase& c : cases) {
        const TRpcAnswer a = Call(c.Member, c.Args);
        ASSERT_TRUE(a.Ok) << c.Member << a.Error.toStdString();
        if (c.Result == -100) {
            EXPECT_EQ(a.Result.AsString(), c.Text) << c.Member;
            continue;
        }
        EXPECT_EQ(a.Result.AsInteger(), c.Result) << c.Member << " " << c.Args[0].AsString().toStdString();
        QStringList outs;
        for (const Variant& v : a.OutArgs)
            outs << (v.Type() == VarType::DateTime ? v.Get<TDateTime>().ToQDateTime().toString(QStringLiteral("dd.MM.yyyy"))
                                                   : v.AsString());
        if (!c.Text.isEmpty() || !outs.isEmpty()) {
            EXPECT_EQ(outs.join(QLatin1Char('|')), c.Text) << c.Member << " " << c.Args[0].AsString().toStdString();
        }
    }
}

TEST_F(SubjectMembersTest, RegistrationInTheDocumentExchangeAndFullSync)
{
    const VariantArray args {Variant("12"), Variant(9401), Variant("Д-1"), Variant(TDateTime::EncodeDate(2024, 3, 1)),
        Variant(9101), Variant("Ромашка"), Variant("")};
    // the outside procedures are not part of the database: the calls report it
    TRpcAnswer a = Call("kprAddOlvDog", args);
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), -1);
    EXPECT_TRUE(
        a.OutArgs[0].AsString().startsWith(QStringLiteral("Ошибка вызова процедуры регистрации договора в системе ЭДО") + kCRLF))
        << a.OutArgs[0].AsString().toStdString();
    a = Call("ioFullSync", {Variant(9201), Variant("x")});
    EXPECT_FALSE(a.Ok);
    EXPECT_EQ(a.Error,
        QStringLiteral("Информационный обмен с внешней системой не подключен: в базе данных нет его процедуры ioFullSync. "
                       "Запрос на синхронизацию не отправлен."));

    // stand-ins that keep what they were given
    test::PgExec(FRaw.get(), R"(
        create table kprCalls (Obj_ID integer, ObjINFO varchar, DogDat timestamp, DocType varchar, Msg varchar);
        create function kprAddOLVDog(v_kprspdoctype_id varchar, v_arenda_id integer, v_urfiz_id integer,
            v_urfiz_name varchar, v_obj_id integer, v_objinfo varchar, inout v_result integer,
            inout v_resultmsg varchar, v_dognum varchar, v_dogdat timestamp) language plpgsql as $f$
        begin
          insert into kprCalls values (v_obj_id, v_objinfo, v_dogdat, v_kprspdoctype_id, v_resultmsg);
          v_result := 5; v_resultmsg := 'принят ' || v_dognum;
        end $f$;
        create table ioCalls (Obj_ID integer, ObjName varchar);
        create function ioFullSync(v_obj_id integer, v_objname varchar) returns void language sql as $f$
          insert into ioCalls values (v_obj_id, v_objname) $f$;
    )");
    a = Call("kprAddOlvDog", args);
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 5);
    EXPECT_EQ(a.OutArgs[0].AsString(), QStringLiteral("принят Д-1"));
    // a contract without a main object, no date, no document type
    a = Call("kprAddOlvDog",
        {Variant(""), Variant(9402), Variant("Д-2"), Variant(TDateTime()), Variant(9101), Variant("Р"), Variant("до")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(Value("select string_agg(Obj_ID || '|' || ObjINFO || '|' || coalesce(DogDat::text, '-') || '|'"
                    " || coalesce(DocType, '-') || '|' || Msg, ' / ' order by DogDat nulls last) from kprCalls"),
        "9201|02:03:0101001:15|2024-03-01 00:00:00|12| / 0||-|-|до");
    a = Call("ioFullSync", {Variant(9201), Variant("Помещение")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(Value("select Obj_ID || '|' || ObjName from ioCalls"), "9201|Помещение");
}

TEST_F(SubjectMembersTest, NoticesToCloseForOneAddress)
{
    auto add = [&](TRpcSocketClient& AClient, const char* AIP, int APort, const char* AText, int AMinutes) {
        return RpcCall(
            AClient, QStringLiteral("AddCloseInfoRecord"), {Variant(AIP), Variant(APort), Variant(AText), Variant(AMinutes)});
    };
    const TRpcAnswer first = add(*FAdmin, "10.0.0.5", 7, "первое", 5);
    const TRpcAnswer second = add(*FAdmin, "10.0.0.5", 7, "второе", 10);
    ASSERT_TRUE(first.Ok && second.Ok) << first.Error.toStdString() << second.Error.toStdString();
    const int32_t newer = second.Result.AsInteger();
    ASSERT_GT(newer, first.Result.AsInteger());

    // the newer of one minute is the one with the higher id
    TRpcAnswer a = Call("GetCloseInfoByIP", {Variant("10.0.0.5"), Variant(7), Variant(), Variant(0)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsString(), QStringLiteral("N"));
    EXPECT_EQ(a.OutArgs[0].AsString(), QStringLiteral("второе"));
    EXPECT_EQ(a.OutArgs[1].AsInteger(), 10);
    ASSERT_TRUE(Call("RecievedCloseInfo", {Variant("10.0.0.5"), Variant(7)}).Ok);
    EXPECT_EQ(Call("IsRecievedCloseInfo", {Variant(newer)}).Result.AsString(), QStringLiteral("Y"));
    EXPECT_EQ(Call("IsRecievedCloseInfo", {first.Result}).Result.AsString(), QStringLiteral("N"));
    EXPECT_EQ(Call("IsRecievedCloseInfo", {Variant(123456789)}).Result.AsString(), QString());

    // an address without notices
    a = Call("GetCloseInfoByIP", {Variant("10.9.9.9"), Variant(1), Variant("x"), Variant(3)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsString() + QLatin1Char('|') + a.OutArgs[0].AsString() + QLatin1Char('|') + a.OutArgs[1].AsString(),
        QStringLiteral("||0"));
    EXPECT_EQ(Call("IsCanceledCloseInfo", {Variant("10.9.9.9"), Variant(0)}).Result.AsString(), QString());

    // an ordinary user neither stores nor cancels notices
    auto clerk = test::LoggedInClient(FHost, QStringLiteral("ivanova"), kPassword);
    const std::string before = Value("select count(*) || '|' || string_agg(IsCanceled, '') from CloseInfoMonitor");
    EXPECT_FALSE(add(*clerk, "10.0.0.6", 7, "x", 1).Ok);
    EXPECT_FALSE(RpcCall(*clerk, QStringLiteral("CancelCloseInfo"), {Variant(0)}).Ok);
    EXPECT_EQ(Value("select count(*) || '|' || string_agg(IsCanceled, '') from CloseInfoMonitor"), before);

    // cancelling all; a notice that gives no time is left out of the search over every address
    ASSERT_TRUE(Call("CancelCloseInfo", {Variant(0)}).Ok);
    ASSERT_TRUE(add(*FAdmin, "10.0.0.8", 9, "без времени", 0).Ok);
    EXPECT_EQ(Call("IsCanceledCloseInfo", {Variant("10.0.0.5"), Variant(7)}).Result.AsString(), QStringLiteral("Y"));
    EXPECT_EQ(Call("IsCanceledCloseInfo", {Variant("10.0.0.5"), Variant(0)}).Result.AsString(), QStringLiteral("Y"));
    EXPECT_EQ(Call("IsCanceledCloseInfo", {Variant(""), Variant(0)}).Result.AsString(), QStringLiteral("Y"));
    EXPECT_EQ(Call("IsCanceledCloseInfo", {Variant("10.0.0.8"), Variant(0)}).Result.AsString(), QStringLiteral("N"));
}

TEST_F(SubjectMembersTest, TheCardAnOutsideCallerMeans)
{
    test::PgExec(FRaw.get(),
        "insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID, NormalKNum) values"
        " (9701, 9701, 2, 3, '02:03:0101001:16'), (9702, 9702, 2, 3, '02:03:0101001:15')");
    struct TCase {
        Variant ID, KNum;
        int32_t Result, ResultID, ReestrID;
        QString ErrMsg;
    };
    const QString noObject = QStringLiteral("Объект не найден!") + kCRLF;
    const std::vector<TCase> cases = {
        {Variant(0), Variant("2:3: 101001:16"), 0, 9701, 3, QString()},
        {Variant(), Variant("02:03:0101001:15"), -1, 0, 0,
            QStringLiteral("Найдено более одного объекта (2)!") + kCRLF
                + QStringLiteral("Критерий поиска: Кадастровый номер = \"02:03:0101001:15\"")},
        // only the id counts when both are given
        {Variant(9201), Variant("2:3:101001:16"), 0, 9201, 1, QString()},
        {Variant("9401"), Variant(), 0, 9401, 1, QString()},
        {Variant(9101), Variant(), 0, 9101, 0, QString()},
        {Variant(123456789), Variant(), -1, 0, 0, noObject + QStringLiteral("Критерий поиска: Код = 123456789")},
        {Variant(), Variant(), -1, 0, 0,
            QStringLiteral("Ошибка при вычислении параметров карточки объекта!") + kCRLF
                + QStringLiteral("Не определены входящие параметры!") + kCRLF + kCRLF + QStringLiteral("ID - \"\"") + kCRLF
                + QStringLiteral("KNum - \"\"")},
        {Variant("abc"), Variant(" "), -1, 0, 0,
            QStringLiteral("Ошибка при вычислении параметров карточки объекта!") + kCRLF
                + QStringLiteral("Не определены входящие параметры!") + kCRLF + kCRLF + QStringLiteral("ID - \"abc\"") + kCRLF
                + QStringLiteral("KNum - \" \"")},
    };
    for (const TCase& c : cases) {
        const TRpcAnswer a = Call("COMShowCardGetParams", {c.ID, c.KNum, Variant(0), Variant(0), Variant("")});
        ASSERT_TRUE(a.Ok) << a.Error.toStdString();
        const std::string which = c.ID.AsString().toStdString() + " " + c.KNum.AsString().toStdString();
        EXPECT_EQ(a.Result.AsInteger(), c.Result) << which;
        EXPECT_EQ(a.OutArgs[0].AsInteger(), c.ResultID) << which;
        EXPECT_EQ(a.OutArgs[1].AsInteger(), c.ReestrID) << which;
        EXPECT_EQ(a.OutArgs[2].AsString().toStdString(), c.ErrMsg.toStdString()) << which;
    }
}
