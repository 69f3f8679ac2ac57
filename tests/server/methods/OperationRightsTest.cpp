// The operation rights a client checks before it saves a card, deletes one or runs a step of a mass
// operation are asked again by a running ormhost, against the session's user: a hand-made call of a
// user without the right is refused, writes nothing and leaves a work-log line naming the user; the
// user id a call names is the session's, whatever the client sent. The administrator does each.
#include "LoggedInHost.h"

#include "db/ClientDataSet.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "shared/interface/IDMInterface.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace ormel;

namespace {

// ivanova (3): besides her group's rights on the premises register (2: view, add, change an actual
// one; no delete, no state change) she may view the flats (1) and change the marks (table Checks) of
// actual premises, as the mass operation "Установка признака" (4, registers 1, 2, 20) asks in its
// procedure, and delete actual records of register 110 only. 9501 and 9503 are premises of hers, 9502 a flat, 9504 premises of a
// register (110) the operation is not meant for.
constexpr const char* kFixture = R"(
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
      (9501, 9501, 2, 2, 1, 'Помещение 9501', 'Помещение 9501'),
      (9502, 9502, 2, 1, 1, 'Квартира 9502', 'Квартира 9502'),
      (9503, 9503, 2, 2, 1, 'Помещение 9503', 'Помещение 9503'),
      (9504, 9504, 2, 110, 1, 'Здание 9504', 'Здание 9504');
    insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID, TableName,
                                 WithBase) values
      (19501, 19501, null, 'Просмотр', 'Reestr1View', 1, 1, null, 'Appart', 1),
      (19502, 19502, null, 'Признаки', 'Reestr2Checks', 2, 2, 2, 'Checks', 1),
      (19503, 19503, null, 'Признаки', 'Reestr110Checks', 110, 2, 2, 'Checks', 1),
      (19504, 19504, null, 'Просмотр', 'Reestr110View', 110, 1, null, 'Appart', 1),
      (19505, 19505, null, 'Удаление', 'Reestr110Delete', 110, 5, 2, 'Appart', 1);
    insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values
      (19501, 3, 19501, 0, 'N', 1, 1, now()), (19502, 3, 19502, 0, 'N', 1, 1, now()),
      (19503, 3, 19503, 0, 'N', 1, 1, now()), (19504, 3, 19504, 0, 'N', 1, 1, now()), (19505, 3, 19505, 0, 'N', 1, 1, now());
)";

// The mass operation's own right in a register, as the window asks it (table "SpMassOper", the
// operation's ID as the record).
constexpr const char* kMassOperRight = R"(
    insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, SpTableName, WithBase) values
      (19510, 19510, null, 'Массовые операции', 'MassOperReestr%1', %1, 'SpMassOper', 0);
    insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values
      (19510, 3, 19510, 4, 'N', 0, 1, now());
)";

// A logged-in session over the socket transport with the datasets' calls on it.
struct TSession {
    explicit TSession(quint16 APort, const QString& AName, const QString& APassword)
        : Conn(rpc::IDMInterface())
        , Remote(Conn)
    {
        Conn.SetAddress(QStringLiteral("127.0.0.1:") + QString::number(APort));
        Conn.Open();
        Conn.AppServer().Call(QStringLiteral("CreateSession"));
        Variant error;
        Ok = Conn.AppServer()
                 .Call(QStringLiteral("Login"), AName, APassword, QStringLiteral("127.0.0.1"), QStringLiteral("DOMAIN"),
                     QStringLiteral("pc-1"), QStringLiteral("clerk"), QString(), QString(), error)
                 .AsInteger()
            == 0;
    }
    std::unique_ptr<db::TClientDataSet> Open(const char* AProvider)
    {
        auto c = std::make_unique<db::TClientDataSet>();
        c->SetRemoteServer(&Remote);
        c->SetProviderName(QString::fromLatin1(AProvider));
        c->Open();
        return c;
    }
    // A card's save as the client makes it; empty on success, else the refusal.
    QString Save(db::TClientDataSet& ADataSet, int AID, int AMode)
    {
        Variant deltas(VariantArray {ADataSet.DeltaVariant()});
        Variant providers(VariantArray {Variant(VariantArray {Variant::Null(), Variant(ADataSet.ProviderName())})});
        Variant text;
        const int32_t r = Conn.AppServer()
                              .Call(QStringLiteral("ApplyUpdatesWithInfo"), int32_t(AID), Variant(int32_t(2)),
                                  Variant(int32_t(0)), Variant(int32_t(AMode)), Variant(int32_t(0)), Variant(int32_t(0)),
                                  Variant(int32_t(0)), deltas, providers, text)
                              .AsInteger();
        if (r == 0) {
            ADataSet.MergeChangeLog();
            return {};
        }
        ADataSet.CancelUpdates();
        // the refusal travels in the text or in the returned packet
        return text.AsString().isEmpty() ? QStringLiteral("отказ %1").arg(r) : text.AsString();
    }

    rpc::TSocketConnection Conn;
    rpc::TRemoteAppServer Remote;
    bool Ok = false;
};

class OperationRightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::StartHostWith(FHost, FDb, kFixture, kPassword));
        Raw = FDb.Connect();
        FAdmin = std::make_unique<TSession>(FHost.SocketPort(), QStringLiteral("admin"), kPassword);
        FClerk = std::make_unique<TSession>(FHost.SocketPort(), QStringLiteral("ivanova"), kPassword);
        ASSERT_TRUE(FAdmin->Ok && FClerk->Ok);
    }
    std::string V(const std::string& ASql) { return test::PgValue(Raw.get(), ASql); }
    // The work log's lines since the mark that name ivanova.
    QString ClerkLines(qsizetype AFrom) const { return FHost.LogLinesWith(AFrom, QStringLiteral("\"ivanova\" (ID 3)")); }

    const QString kPassword = QStringLiteral("Пароль 1");
    test::PgTestDatabase FDb;
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    test::PgConn Raw {nullptr, &PQfinish};
    std::unique_ptr<TSession> FAdmin, FClerk;
};

} // namespace

// A card's save re-checks the register's and the state's right of each record of its delta; the
// same change by the administrator goes through.
TEST_F(OperationRightsTest, ACardSaveAsksTheRecordsRegisterAndStateRights)
{
    struct TCase {
        const char* What;
        int32_t ID;
        std::function<void(db::TClientDataSet&)> Change;
        int Mode; // the card's mode as the client sends it: 2 edit, 1 add, 3 delete
        bool ClerkMay;
        const char* Check; // answers "t" when the change was written
    };
    auto set = [](const char* AField, const Variant& AValue) {
        return [AField, AValue](db::TClientDataSet& d) {
            d.Edit();
            d.FieldByName(QLatin1String(AField)).SetValue(AValue);
            d.Post();
        };
    };
    const TCase cases[] = {
        {"an actual premises' name", 9501, set("Name", Variant("Изменено 9501")), 2, true,
            "select Name = 'Изменено 9501' from Appart where ID = 9501"},
        {"a flat she may only view", 9502, set("Name", Variant("Изменено 9502")), 2, false,
            "select Name = 'Изменено 9502' from Appart where ID = 9502"},
        {"a new state without the state right", 9503, set("SpState_ID", Variant(int32_t(3))), 2, false,
            "select SpState_ID = 3 from Appart where ID = 9503"},
        {"moving the premises into the flats' register", 9501, set("SpReestr_ID", Variant(int32_t(1))), 2, false,
            "select SpReestr_ID = 1 from Appart where ID = 9501"},
        {"deleting without the delete right (the tree card)", 9503, [](db::TClientDataSet& d) { d.Delete(); }, 3, false,
            "select count(*) = 0 from Appart where ID = 9503"},
    };
    for (const TCase& c : cases) {
        for (TSession* s : {FClerk.get(), FAdmin.get()}) {
            const bool admin = s == FAdmin.get();
            if (V(c.Check) == "t")
                continue; // the clerk did it already
            const qsizetype mark = FHost.LogText().size();
            auto ds = s->Open("AppartProv");
            ASSERT_TRUE(ds->Locate(QStringLiteral("ID"), Variant(c.ID))) << c.What;
            c.Change(*ds);
            const QString refusal = s->Save(*ds, c.ID, c.Mode);
            if (admin || c.ClerkMay) {
                EXPECT_TRUE(refusal.isEmpty()) << c.What << (admin ? " (admin): " : ": ") << refusal.toStdString();
                EXPECT_EQ(V(c.Check), "t") << c.What;
            } else {
                EXPECT_TRUE(refusal.contains(QStringLiteral("У Вас нет прав на выполненение операции.")))
                    << c.What << ": " << refusal.toStdString();
                EXPECT_EQ(V(c.Check), "f") << c.What << ": nothing written";
                EXPECT_TRUE(ClerkLines(mark).contains(QStringLiteral("отклонено по правам реестра"))) << c.What;
            }
        }
    }
    // adding in a register where she may not add; the administrator may
    for (TSession* s : {FClerk.get(), FAdmin.get()}) {
        auto ds = s->Open("AppartProv");
        const int32_t id = s == FAdmin.get() ? 9512 : 9511;
        ds->Append();
        ds->FieldByName(QStringLiteral("ID")).SetValue(Variant(id));
        ds->FieldByName(QStringLiteral("Main_ID")).SetValue(Variant(id));
        ds->FieldByName(QStringLiteral("SpReestr_ID")).SetValue(Variant(int32_t(1)));
        ds->FieldByName(QStringLiteral("SpState_ID")).SetValue(Variant(int32_t(1)));
        ds->FieldByName(QStringLiteral("SpBase_ID")).SetValue(Variant(int32_t(1)));
        ds->FieldByName(QStringLiteral("Name")).SetValue(Variant("Новая квартира"));
        ds->Post();
        const QString refusal = s->Save(*ds, id, 1);
        EXPECT_EQ(refusal.isEmpty(), s == FAdmin.get()) << refusal.toStdString();
        EXPECT_EQ(V("select count(*) from Appart where ID = " + std::to_string(id)), s == FAdmin.get() ? "1" : "0");
    }
}

// A step of a mass operation asks the operation's right in the object's register and whether the
// operation is meant for that register, whatever the client's window did not.
TEST_F(OperationRightsTest, AMassOperationStepAsksTheOperationsRightAndRegister)
{
    // the step names the administrator as its user: the session's answers all the same
    auto step = [&](TSession& AS, int32_t AObject) {
        const int32_t run
            = AS.Conn.AppServer().Call(QStringLiteral("MassOperInsert"), int32_t(4), TDateTime::Today()).AsInteger();
        Variant status(int32_t(0)), text {QString()};
        AS.Conn.AppServer().Call(QStringLiteral("MassOperChecks"), int32_t(1), int32_t(4), QStringLiteral("MassOperChecks"),
            int32_t(0), AObject, Variant(int32_t(900001)), Variant::Null(), Variant("N"), run, status, text);
        return text.AsString();
    };
    auto marked = [&](int32_t AObject) {
        return V("select count(*) from Checks where Key_ID = " + std::to_string(AObject) + " and SpCheckName_ID = 900001");
    };
    // without the operation's right: refused before the run's journal row, and so before the procedure
    qsizetype mark = FHost.LogText().size();
    EXPECT_THROW(step(*FClerk, 9501), std::exception);
    EXPECT_EQ(marked(9501), "0");
    const QString lines = ClerkLines(mark);
    EXPECT_TRUE(lines.contains(QStringLiteral("DB.MassOperInsert отклонен: нет прав"))) << lines.toStdString();
    // with the right in register 110, which the operation is not meant for
    test::PgExec(Raw.get(), QString::fromLatin1(kMassOperRight).arg(110).toStdString());
    mark = FHost.LogText().size();
    try {
        step(*FClerk, 9504);
        ADD_FAILURE() << "a register the operation is not meant for";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Не предназначен для операции"))) << e.what();
    }
    EXPECT_EQ(marked(9504), "0");
    EXPECT_FALSE(ClerkLines(mark).isEmpty());
    // with the right in the premises' register she marks her premises; the administrator any
    test::PgExec(Raw.get(), "delete from AdmUserRights where ID = 19510; delete from AdmSpUserRights where ID = 19510;");
    test::PgExec(Raw.get(), QString::fromLatin1(kMassOperRight).arg(2).toStdString());
    EXPECT_EQ(step(*FClerk, 9501), QStringLiteral("Операция выполнена!"));
    EXPECT_EQ(marked(9501), "1");
    EXPECT_EQ(step(*FAdmin, 9502), QStringLiteral("Операция выполнена!"));
    EXPECT_EQ(marked(9502), "1");

    // the same step through the universal procedure's provider: asked alike, for the session's user
    ASSERT_NO_THROW(
        FClerk->Conn.AppServer().Call(QStringLiteral("SetUniversalStoredProcName"), QStringLiteral("MassOperChecks")));
    db::TClientDataSet sp;
    sp.SetRemoteServer(&FClerk->Remote);
    sp.SetProviderName(QStringLiteral("UnivarsalStoredProcProv"));
    sp.FetchParams();
    auto runOn = [&](int32_t AObject) {
        const std::pair<const char*, Variant> values[] = {{"v_userid", Variant(int32_t(1))}, {"v_spmassoper_id", Variant(4)},
            {"v_massoper_id", Variant::Null()}, {"v_opertype", Variant(0)}, {"v_key_id", Variant(AObject)},
            {"v_spcheckname_id", Variant(900002)}, {"v_prim", Variant::Null()}, {"v_isdel", Variant("N")},
            {"v_spoperstatus_id", Variant(0)}, {"v_resstr", Variant("")}};
        for (const auto& [name, value] : values)
            sp.Params().ParamByName(QString::fromLatin1(name)).SetValue(value);
        sp.Execute();
        return sp.Params().ParamByName(QStringLiteral("v_resstr")).Value().AsString();
    };
    EXPECT_THROW(runOn(9504), std::exception) << "a register the operation is not meant for";
    EXPECT_EQ(V("select count(*) from Checks where Key_ID = 9504"), "0");
    EXPECT_EQ(runOn(9503), QStringLiteral("Операция выполнена!"));
    EXPECT_EQ(V("select string_agg(ChangeUser_ID::text, ',') from Checks where Key_ID = 9503 and SpCheckName_ID = 900002"), "3")
        << "the step acted for ivanova, not for the user the client named";
}

// The user id a call names is the session's: a stored routine run by name acts for the session's
// user, and the address step checks that user's rights.
TEST_F(OperationRightsTest, AStoredRoutineByNameActsForTheSessionsUser)
{
    const qsizetype mark = FHost.LogText().size();
    // a one-time key of the map for the administrator, asked by ivanova
    FClerk->Conn.AppServer().Call(QStringLiteral("ExecStoredProc"), QStringLiteral("ioSetUserLogin"),
        QStringLiteral("@User_ID;@Service"), Variant(VariantArray {Variant(int32_t(1)), Variant("map")}), QString());
    EXPECT_EQ(V("select string_agg(User_ID::text, ',') from ioUserLogin where Service = 'map'"), "3");
    const QString lines = ClerkLines(mark);
    EXPECT_TRUE(lines.contains(QStringLiteral("ExecStoredProc: код пользователя клиента (1) заменен"))) << lines.toStdString();

    // the address step of the mass operation in the administrator's name: her own rights answer
    QStringList names {QStringLiteral("@UserID"), QStringLiteral("@SpMassOper_ID"), QStringLiteral("@MassOper_ID"),
        QStringLiteral("@OperType"), QStringLiteral("@Key_ID"), QStringLiteral("@UsedFields"), QStringLiteral("@SpAdrType_ID"),
        QStringLiteral("@Dom")};
    VariantArray values {Variant(int32_t(1)), Variant(int32_t(6)), Variant::Null(), Variant(int32_t(0)), Variant(int32_t(9501)),
        Variant(";Dom;"), Variant(int32_t(0)), Variant("7")};
    for (const char* part : {"SpArea_ID", "PostIndex", "SpGorod_ID", "SpRai_ID", "SpNp_ID", "SpStreet_ID", "Litera", "Kv",
             "AdrOther", "SpAreaRegion_ID", "SpAreaRaion_ID", "SpAreaSelsovet_ID", "SpPlanStruct_ID", "SpDom_ID", "Korpus",
             "Room", "DopField1", "DopField2", "SequenceCorner"}) {
        names << QLatin1Char('@') + QLatin1String(part);
        values.push_back(Variant::Null());
    }
    names << QStringLiteral("@SpOperStatus_ID") << QStringLiteral("@ResStr");
    values.push_back(Variant(int32_t(0)));
    values.push_back(Variant(QString()));
    const auto address = [&](TSession& AS) {
        return AS.Conn.AppServer().Call(QStringLiteral("ExecStoredProc"), QStringLiteral("MassOperAddChangeAddress"),
            names.join(QLatin1Char(';')), Variant(values), QStringLiteral("@SpOperStatus_ID;@ResStr"));
    };
    EXPECT_THROW(address(*FClerk), std::exception);
    EXPECT_EQ(V("select count(*) from Adr where Key_ID = 9501"), "0");
    const Variant done = address(*FAdmin);
    ASSERT_TRUE(done.IsArray());
    EXPECT_EQ(done.AsArray().at(0).AsInteger(), 0) << done.AsArray().at(1).AsString().toStdString();
    EXPECT_EQ(V("select count(*) from Adr where Key_ID = 9501"), "1");
}
