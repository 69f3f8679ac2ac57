#include "client/services/money/PaymentRuns.h"
#include "MoneyFixture.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/openers/SprOpeners.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class PaymentRunsTest : public LocalMoneyFixture {
protected:
    void SetUp() override
    {
        LocalMoneyFixture::SetUp();
        MoneyWindows().CheckUNPReestrRight = [this](int AReestr, int, int AOper, bool) {
            Rights << QStringLiteral("%1:%2").arg(AReestr).arg(AOper);
            return Allow;
        };
        MoneyWindows().CheckKrReestrRight = [this](int AReestr, int AOper, bool) {
            Rights << QStringLiteral("kr%1:%2").arg(AReestr).arg(AOper);
            return Allow;
        };
    }
    QStringList Rights;
    bool Allow = true;
};

TEST_F(PaymentRunsTest, RightsOfTheScopes)
{
    struct {
        TAutoRun Run;
        TRunScope Scope;
        int Code;
    } cases[] = {
        {TAutoRun::PlatSubj, {5, 0, 0, 0, 0}, 15500},
        {TAutoRun::PlatSubj, {0, 0, 0, 0, 0}, 15501},
        {TAutoRun::PlatDog, {0, 7, 0, 0, 0}, 15500},
        {TAutoRun::PlatDog, {0, 0, 3, 0, 0}, 15501},
        {TAutoRun::ReturnPlat, {5, 7, 3, 2, 0}, 19100},
        {TAutoRun::ReturnPlat, {5, 0, 3, 2, 0}, 19101},
        {TAutoRun::ReturnPlat, {0, 0, 3, 2, 0}, 19102},
        {TAutoRun::ReturnPlat, {0, 0, 0, 2, 0}, 19103},
        {TAutoRun::ReturnPlat, {0, 0, 0, 0, 0}, 19104},
        {TAutoRun::NachAP, {0, 0, 3, 2, 0}, 15300},
        {TAutoRun::NachAP, {0, 0, 3, 0, 0}, 15301},
        {TAutoRun::NachAP, {0, 0, 0, 0, 2}, 15312},
        {TAutoRun::NachPenja, {0, 0, 0, 2, 1}, 15710},
        {TAutoRun::NachPenja, {0, 0, 3, 0, 1}, 15711},
        {TAutoRun::NachPenja, {0, 0, 0, 0, 1}, 15712},
        {TAutoRun::NachPenja, {0, 0, 0, 2, 2}, 15700},
        {TAutoRun::NachPenja, {0, 0, 3, 0, 0}, 15701},
        {TAutoRun::NachSaldo, {0, 0, 0, 2, 0}, 19600},
        {TAutoRun::NachSaldo, {0, 0, 0, 2, 2}, 19610},
        {TAutoRun::NachSaldo, {0, 0, 3, 0, -1}, 19611},
        {TAutoRun::NachSaldo, {0, 0, 0, 0, 1}, 19612},
        {TAutoRun::CalcAP, {0, 0, 3, 2, 0}, 19800},
        {TAutoRun::CalcAP, {0, 0, 3, 0, 0}, 19801},
        {TAutoRun::CalcAP, {0, 0, 0, 0, 0}, 19802},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoRunRightCode(c.Run, c.Scope), c.Code) << int(c.Run) << " " << c.Code;
}

TEST_F(PaymentRunsTest, ProtocolsFromCounters)
{
    TRunCounters c;
    c.AllWork = 12;
    c.AllPlat = 10;
    c.AllSum = Currency::FromUnits(15005000); // 1500.5
    c.AllWarn = 1;
    c.AllErr = 2;
    c.AllOk = 9;
    c.AllDogovors = 4;
    c.AllDogovorsSum = 3;
    c.AllSubjSum = 5;
    c.AllNach = 6;
    c.AllObj = 7;
    c.AllObjSum = 8;
    c.AllLgotSum = Currency::FromUnits(12345);
    c.NachAp = Currency::FromUnits(1000000);
    c.NachPenja = Currency::FromUnits(-5);
    c.ResStr = QStringLiteral("итог");
    struct {
        TAutoRun Run;
        TRunScope Scope;
        const char* Text;
    } cases[] = {
        {TAutoRun::PlatDog, {0, 7, 0, 0, 0},
            "Протокол операции:\r\n\r\nВсего обработано платежных документов: 12\r\nРаспределено платежных документов: 10\r\n  "
            "на сумму "
            ":1500,5 руб.\r\nСформировано предупреждений:  1\r\nСформировано ОШИБОК        :  2\r\n\r\nРЕЗУЛЬТАТ распределения "
            "данной "
            "суммы:\r\nитог"},
        {TAutoRun::PlatSubj, {0, 7, 0, 0, 0},
            "Протокол операции:\r\n\r\nВсего обработано платежных документов: 12\r\nРаспределено платежных документов: 10\r\n  "
            "на сумму "
            ":1500,5 руб.\r\nСформировано предупреждений:  1\r\nСформировано ОШИБОК        :  2"},
        {TAutoRun::ReturnPlat, {},
            "Протокол операции:\r\n\r\nВсего обработано возвращено записей: 12\r\n  на сумму :1500,5 руб.\r\nСформировано "
            "предупреждений: "
            " 1\r\nСформировано ОШИБОК        :  2"},
        {TAutoRun::NachAP, {0, 0, 0, 3, 0},
            "Протокол расчета:\r\nОбщее количество обработанных договоров/периодов: 4\r\n  ОШИБОК:              2\r\n  "
            "Предупреждений: "
            "1\r\n  Нормально:           9\r\nВсего начислено в ходе выполнения операции: 1500,5 руб.\r\nВсего "
            "договоров/периодов, по "
            "которым произведено начисление: 3\r\n\r\nРезультат индивидуального расчета: \r\nитог"},
        {TAutoRun::NachPenja, {0, 0, 0, 3, 1},
            "Протокол расчета:\r\nОбщее количество обработанных Субъектов: 12\r\n  ОШИБОК:              2\r\n  Предупреждений: "
            "1\r\n  "
            "Нормально:           9\r\nВсего субъектов, по которым произведено начисление: 5\r\nВсего начислено пени: "
            "1500,5\r\n\r\n"},
        {TAutoRun::CalcAP, {0, 0, 4, 0, 0},
            "Протокол расчета:\r\nОбщее количество обработанных договоров: 4\r\n  ОШИБОК:              2\r\n  Предупреждений: "
            "1\r\n  "
            "Нормально:           9\r\nВсего договоров, по которым произведен расчет: 3\r\nВсего рассчитано АП: Нормативная - "
            "1500,5    "
            "ФАКТИЧЕСКАЯ -1,2345\r\n\r\nРезультат индивидуального расчета: \r\nитог"},
        {TAutoRun::NachSaldo, {},
            "Протокол расчета:\r\nОбщее количество обработанных Субъектов/Договоров : 12\r\n  ОШИБОК:              2\r\n  "
            "Предупреждений: "
            "1\r\n  Нормально:           9\r\nВсего субъектов/Договоров, по которым произведено начисление: 6\r\nВсего начислено "
            "Сальдо по "
            "АП  : 100\r\nВсего начислено Сальдо по Пене: -0,0005\r\n\r\n"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(AutoRunProtocol(k.Run, c, k.Scope), QString::fromUtf8(k.Text)) << int(k.Run);

    EXPECT_EQ(KrRunProtocol(TKrRun::Nach, c),
        QStringLiteral(
            "Протокол расчета:\r\nОбщее количество обработанных объектов: 7\r\n  ОШИБОК:              2\r\n  Предупреждений: "
            "1\r\n  "
            "Нормально:           9\r\nВсего начислено в ходе выполнения операции: 1500,5 руб.\r\nВсего объектов, по которым "
            "произведено начисление: 8"));
    EXPECT_TRUE(KrRunProtocol(TKrRun::NachPenja, c)
                    .startsWith(QStringLiteral("Протокол расчета:\r\nОбщее количество обработанных объектов: 12")));
    EXPECT_TRUE(KrRunProtocol(TKrRun::NachPenja, c).endsWith(QStringLiteral("по которым произведено начисление: 9")));
    EXPECT_EQ(KrRunProtocol(TKrRun::ReturnPlat, c, 5),
        QStringLiteral("Протокол операции:\r\n\r\nВозвращены платежи по объектам: 12\r\n  на сумму :1500,5 руб.\r\nСформировано "
                       "предупреждений:  1\r\nСформировано ОШИБОК        :  2\r\n\r\nРЕЗУЛЬТАТ операции:\r\nитог"));
    EXPECT_TRUE(KrRunProtocol(TKrRun::PlatObj, c).endsWith(QStringLiteral("ОШИБОК        :  2")));
}

TEST_F(PaymentRunsTest, PreconditionsBeforeRightsAndCalls)
{
    // no operator: the error, no right asked, no dialog
    EXPECT_FALSE(RunKrAutoNachPenja(101, 0, 5));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Необходимо указать оператора!")});
    EXPECT_TRUE(Rights.isEmpty());
    EXPECT_TRUE(Dialogs.empty());

    // the whole journal: asked first, "Отмена" sends nothing (a call here would fail and warn)
    Answers = {2};
    TRunCounters c;
    EXPECT_FALSE(ExecAutoReturnPlat(200, 0, 0, 0, 0, QString(), c));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("ДЛЯ ВСЕГО ЖУРНАЛА")));
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(Rights, QStringList {QStringLiteral("200:19104")});

    // refused right: nothing more
    Allow = false;
    Rights.clear();
    EXPECT_FALSE(ExecAutoNachSaldo(200, 0, 0, 1, TDateTime::Today(), 2, QString(), QStringLiteral("N"), c));
    EXPECT_EQ(Rights, QStringList {QStringLiteral("200:19612")});
    EXPECT_TRUE(Errors.size() == 1 && Warnings.isEmpty());

    // payments by contracts: no subject distribution
    RefSet(QStringLiteral("SpUNPReestrCDS"), {"ID:i", "UNP_Ar:s"}, {{Variant(int32_t(200)), Variant(QStringLiteral("Y"))}});
    EXPECT_EQ(RunAutoPlatSubj(200, 0), 0);
    EXPECT_EQ(Infos,
        QStringList {
            QStringLiteral("Учет платежей ведется в разрезе договоров.\r\nФункция распределения по субъектам отключена.")});
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(PaymentRunsTest, DistributionForThePayer)
{
    TOrmelMemDataSet& journal = RefSet(QStringLiteral("journal"), {"ID:i", "INN:s"});
    EXPECT_EQ(RunAutoPlatDog(200, &journal, true), 0);
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Журнал пуст")});
    journal.AppendRecord({Variant(int32_t(1)), Variant(QStringLiteral("77'01"))});
    QString filter, caption;
    Variant bound;
    bool choose = false;
    MoneyWindows().ChooseSubject = [&](const QString& AFilter, const std::vector<std::pair<QString, Variant>>& AParams,
                                       const QString& ACaption, TChosenSubject& AChosen) {
        filter = AFilter;
        caption = ACaption;
        bound = AParams.at(0).second;
        AChosen = {42, QStringLiteral("7701"), QStringLiteral("ООО Ромашка")};
        return choose;
    };
    EXPECT_EQ(RunAutoPlatDog(200, &journal, true), 0);
    EXPECT_TRUE(Dialogs.empty()); // cancelled
    EXPECT_EQ(filter, QStringLiteral("M.INN Like :PayerINN  /*Субъект*/ "));
    EXPECT_EQ(bound.AsString(), QStringLiteral("%77'01%")); // a value, never text of the query
    EXPECT_EQ(caption, QStringLiteral("ИНН=77'01"));
    choose = true;
    DialogAnswer.OperID = 9;
    EXPECT_EQ(RunAutoPlatDog(200, &journal, true), 9);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].SubjID, 42);
    EXPECT_EQ(Dialogs[0].SubjName, QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(Dialogs[0].Caption, QStringLiteral("Автоматическое распределение платежей по договорам"));

    DialogAnswer = {true, 31, false}; // closed without a run
    EXPECT_EQ(RunKrAutoFix(101, 5), 0);
    DialogAnswer = {true, 31, true};
    EXPECT_EQ(RunKrAutoFix(101, 5), 31);
}

class PaymentRunsServerTest : public MoneyFixture { };

TEST_F(PaymentRunsServerTest, ADistributionWritesItsOperation)
{
    // a document of register 200 naming the demo's contract 1 by its code
    Sql("insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, Arenda_ID, SpBase_ID) values "
        "(77, 200, 1, '2024-04-10', '2024-04-10', 1234.56, '90211105074040000120', 1, 1)");
    const int before = SqlText("select count(*) from UPlatOper").toInt();
    TRunCounters c;
    ASSERT_TRUE(ExecAutoPlatDog(200, true, false, 0, 77, 0, QStringLiteral("проба"), c))
        << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SqlText("select count(*) from UPlatOper").toInt(), before + 1);
    EXPECT_GT(c.PlatOper_ID, 0);
    EXPECT_EQ(c.AllSum, Currency::FromUnits(12345600)); // exact to the cent
    EXPECT_EQ(c.AllWarn, 0);
    EXPECT_EQ(SqlText("select Arenda_ID || '|' || Summa from UNachPlat where UPPJournal_ID = 77"), QStringLiteral("1|1234.56"));
    ASSERT_EQ(Infos.size(), 1);
    EXPECT_TRUE(Infos[0].contains(QStringLiteral("на сумму :1234,56 руб.")));
    // by the document's code: no contract was sent
    EXPECT_TRUE(
        Infos[0].endsWith(QStringLiteral("РЕЗУЛЬТАТ распределения данной суммы:\r\nРаспределено по коду в платежном документе")))
        << Infos[0].toStdString();

    CutServer();
    EXPECT_FALSE(ExecAutoPlatDog(200, true, false, 0, 77, 0, QString(), c));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Ошибка выполнения операции! \r\n")));
    EXPECT_TRUE(Warnings[0].endsWith(QStringLiteral("\r\n\r\nОперация не выполнена!")));
}

TEST_F(PaymentRunsServerTest, ACancelledDistributionStopsOnTheServerAndLeavesTheDatabaseAsItWas)
{
    Sql("insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, Arenda_ID, SpBase_ID) values "
        "(77, 200, 1, '2024-04-10', '2024-04-10', 1234.56, '90211105074040000120', 1, 1)");
    const char* state = "select (select count(*) from UPlatOper) || '|' || (select count(*) from UNachPlat) || '|' || "
                        "(select count(*) from UArProtocol) || '|' || (select SpPlatState_ID from UppJournal where ID = 77)";
    const QString before = SqlText(state);
    // another connection holds the payment rows, so the run waits at its first payment row
    PgConn holder = Db();
    PgExec(holder.get(), "begin");
    PgExec(holder.get(), "lock table UNachPlat in exclusive mode");
    PgConn watcher = Db();
    bool progressShown = false, cancelled = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<QProgressDialog*>([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("RunProgressDialog") && w->isVisible())
                    return w;
            return static_cast<QWidget*>(nullptr);
        }());
        progressShown = progressShown || progress;
        PgResult waiting = PgExec(watcher.get(),
            "select count(*) from pg_stat_activity where datname = current_database() and wait_event_type = 'Lock'");
        if (progress && !cancelled && QByteArray(PQgetvalue(waiting.get(), 0, 0)) != "0") {
            cancelled = true;
            progress->cancel(); // the user's "Прервать"
        }
        if (waited.elapsed() > 60000) // never hang the suite: let the run through
            PgExec(holder.get(), "rollback");
    });
    poll.start(50);
    TRunCounters c;
    EXPECT_FALSE(ExecAutoPlatDog(200, true, false, 0, 77, 0, QStringLiteral("прервано"), c));
    poll.stop();
    PgExec(holder.get(), "rollback");
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(Warnings.size(), 1) << Infos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Warnings[0].contains(QStringLiteral("Операция прервана пользователем. Ничего не изменено.")))
        << Warnings[0].toStdString();
    EXPECT_TRUE(Warnings[0].endsWith(QStringLiteral("\r\n\r\nОперация не выполнена!")));
    // no operation, payment row or protocol row is left, and the document is still undistributed
    EXPECT_EQ(SqlText(state), before);

    // the session goes on: the same run, not cancelled, distributes the document
    Warnings.clear();
    ASSERT_TRUE(ExecAutoPlatDog(200, true, false, 0, 77, 0, QStringLiteral("проба"), c))
        << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SqlText("select Arenda_ID || '|' || Summa from UNachPlat where UPPJournal_ID = 77"), QStringLiteral("1|1234.56"));
}

TEST_F(PaymentRunsServerTest, TheReturnAndBalanceRunsOnTheDatabasesOwnAlgorithms)
{
    // the demo's payment document 1 went to contract 1 as accrual row 7 (37 037,01)
    TRunCounters c;
    ASSERT_TRUE(ExecAutoReturnPlat(200, 0, 1, 0, 0, QStringLiteral("проба"), c)) << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SqlText("select count(*) from UNachPlat where UPPJournal_ID = 1"), QStringLiteral("0"));
    EXPECT_EQ(SqlText("select count(*) from UNachPlat where UPPJournal_ID = 2"), QStringLiteral("1"))
        << "only the document asked";
    EXPECT_GT(c.PlatOper_ID, 0);
    ASSERT_EQ(Infos.size(), 1);
    EXPECT_EQ(Infos.takeLast(),
        QStringLiteral("Протокол операции:\r\n\r\nВсего обработано возвращено записей: 1\r\n  на сумму :37037,01 руб.\r\n"
                       "Сформировано предупреждений:  0\r\nСформировано ОШИБОК        :  0"));

    // the balance of subject 300 on 01.04.2024: its three accruals of the quarter, no payment before
    // (the demo's first rent kinds given the rent line, whose balance kind is 20)
    Sql("update SpUNPType set ForNach_ID = 11 where ID in (1, 2)");
    c = TRunCounters();
    ASSERT_TRUE(
        ExecAutoNachSaldo(200, 0, 300, 1, TDateTime::EncodeDate(2024, 4, 1), 2, QStringLiteral("проба"), QStringLiteral("N"), c))
        << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(QLatin1Char('|')).toStdString();
    const std::string oper = std::to_string(c.PlatOper_ID);
    ASSERT_GT(c.PlatOper_ID, 0);
    Currency written;
    ASSERT_TRUE(Currency::TryParse(
        SqlText(("select coalesce(sum(Summa), 0) from UNachPlat where UPlatOper_ID = " + oper).c_str()), written));
    EXPECT_EQ(c.NachAp + c.NachPenja, written) << "the protocol's sum is what the run wrote";
    EXPECT_EQ(written, Currency::FromUnits(-407407200)) << "0 - 40 740,72 + 0";
    ASSERT_EQ(Infos.size(), 1);
    EXPECT_TRUE(
        Infos[0].startsWith(QStringLiteral("Протокол расчета:\r\nОбщее количество обработанных Субъектов/Договоров : 1\r\n")))
        << Infos[0].toStdString();
    EXPECT_TRUE(Infos[0].contains(QStringLiteral("Всего начислено Сальдо по АП  : -40740,72\r\n"))) << Infos[0].toStdString();
    const QString individual = Infos[0].section(QStringLiteral("Результат индивидуального расчета: \r\n"), 1);
    EXPECT_TRUE(individual.contains(QStringLiteral("Начислено Сальдо на начало (-40740.72 руб.)")))
        << "one subject asked: the run's own result follows, " << Infos[0].toStdString();
}

TEST_F(PaymentRunsServerTest, CapitalRepairRunsThroughTheServer)
{
    // a fixing of March after the demo's of February, and its rollback
    const TDateTime beg = TDateTime::EncodeDate(2024, 3, 1), end = TDateTime::EncodeDate(2024, 3, 31);
    int fixID = 0;
    ASSERT_TRUE(ExecKrAutoFix(101, 1, beg, end, QStringLiteral("март"), fixID)) << Warnings.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(fixID, 0);
    EXPECT_EQ(
        SqlText(("select coalesce(IsDel, 'N') from krFixOper where ID = " + std::to_string(fixID)).c_str()), QStringLiteral("N"));
    EXPECT_NE(SqlText(("select count(*) from krFix where krFixOper_ID = " + std::to_string(fixID)).c_str()), QStringLiteral("0"));
    TDateTime last;
    EXPECT_TRUE(GetKrLastFixDat(101, 1, last));
    EXPECT_EQ(int(last.Value()), int(end.Value()));
    EXPECT_TRUE(ExecKrOtkatFix(fixID)) << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SqlText(("select IsDel from krFixOper where ID = " + std::to_string(fixID)).c_str()), QStringLiteral("Y"));
    EXPECT_EQ(SqlText(("select count(*) from krFix where krFixOper_ID = " + std::to_string(fixID)).c_str()), QStringLiteral("0"));
    EXPECT_FALSE(ExecKrOtkatFix(fixID)); // withdrawn already
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains(QStringLiteral("Операция фиксации с кодом")));
    Warnings.clear();

    // the contributions of July 2024: the protocol's sum is what the run wrote
    TRunCounters c;
    ASSERT_TRUE(ExecKrAutoNach(101, 1, 0, 1, 7, 0, 2024, 0, TDateTime(), QString(), false, true, c))
        << Warnings.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Infos.size(), 1);
    EXPECT_EQ(Infos.last().toStdString(),
        QStringLiteral(
            "Протокол расчета:\r\nОбщее количество обработанных объектов: 10\r\n  ОШИБОК:              0\r\n  "
            "Предупреждений: 0\r\n  Нормально:           10\r\nВсего начислено в ходе выполнения операции: 12975,73 руб.\r\n"
            "Всего объектов, по которым произведено начисление: 10")
            .toStdString());
    Infos.clear();
    EXPECT_EQ(SqlText(("select sum(Summa) from krNachPlat where krPlatOper_ID = " + std::to_string(c.PlatOper_ID)).c_str()),
        QStringLiteral("12975.73"));
    EXPECT_TRUE(ExecKrAutoNachPenja(101, 0, 1, 0, TDateTime::EncodeDate(2024, 8, 31), QString(), 2, false, c));
    EXPECT_TRUE(Infos.isEmpty()); // no protocol asked for
    EXPECT_NE(SqlText("select count(*) from krNachPlat where krSpNPType_ID = 12 and Dat = '2024-08-31'"), QStringLiteral("0"));
    // the operator's statement of April is the one document left to spread, over three flats
    EXPECT_TRUE(ExecKrAutoPlatObj(101, 1, 0, QString(), c));
    EXPECT_TRUE(
        Infos.takeLast().startsWith(QStringLiteral("Протокол операции:\r\n\r\nВсего обработано платежных документов: 1\r\n")));
    EXPECT_TRUE(ExecKrAutoReturnPlat(101, 1, 0, QString(), c));
    EXPECT_TRUE(Infos.takeLast().startsWith(QStringLiteral("Протокол операции:\r\n\r\nВозвращены платежи по объектам: 3\r\n")));
    // the house of the programme list without a programme row comes in, once
    QString where;
    MoneyWindows().ShowList = [&](const QString&, const QString&, const QString& AWhere) { where = AWhere; };
    EXPECT_TRUE(ExecKrAutoIncObj(101, 1, QString(), false, c));
    MoneyWindows().ShowList = nullptr;
    EXPECT_EQ(c.AllObj, 1);
    EXPECT_TRUE(where.startsWith(QStringLiteral("Exists(Select ID From krProtocol Where krPlatOper_ID="))) << where.toStdString();
    EXPECT_TRUE(ExecKrAutoIncObj(101, 1, QString(), false, c));
    EXPECT_EQ(Infos.takeLast(), QStringLiteral("Объекты отсутствуют!"));
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(PaymentRunsServerTest, OperationJournalsOpenOverWorkingCopies)
{
    std::vector<TJournalRequest> opened;
    bool changed = true;
    MoneyWindows().JournalWindow = [&](const TJournalRequest& r) {
        opened.push_back(r);
        if (r.FormName == QLatin1String("TProtocolMassOperFrm"))
            SprChoice().Choose = true;
        return changed;
    };
    EXPECT_TRUE(ShowPlatOperJournal(200, 77, QStringLiteral("M.ID > 0"), true, QStringLiteral("фильтр")));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].FormName, QStringLiteral("TUPlatOperFrm"));
    EXPECT_EQ(opened[0].Caption, QStringLiteral("Журнал (протоколы) автоматических операций"));
    EXPECT_EQ(opened[0].Reestr, 240); // an operation to show: all registers
    EXPECT_EQ(opened[0].InitID, 77);
    EXPECT_NE(opened[0].DataSet, nullptr);
    changed = false;
    EXPECT_FALSE(ShowPlatOperJournal(200, 0, QString(), false, QString()));
    EXPECT_EQ(opened.back().Reestr, 200);

    bool tableRight = false;
    QStringList asked;
    MoneyWindows().CheckTableRight = [&](const QString& ATable, int AMain, int AOper) {
        asked << QStringLiteral("%1:%2:%3").arg(ATable).arg(AMain).arg(AOper);
        return tableRight;
    };
    EXPECT_FALSE(ShowKrPlatOperJournal(101, 0, QString(), false, QString()));
    EXPECT_FALSE(ShowKrFixOperJournal(101, 5, 0, false, QString(), QString()));
    EXPECT_EQ(asked, (QStringList {QStringLiteral("krPlatOper:-1:-1"), QStringLiteral("krFixOper:-1:1")}));
    EXPECT_EQ(opened.size(), 2u);
    // (the server has no providers of the capital-repair journals yet: their copies are not tried here)
    changed = true;
    ShowKrSourceDocList();
    EXPECT_EQ(opened.back().Caption, QStringLiteral("Список домов, включенных в программу капитального ремонта"));
    EXPECT_EQ(opened.back().DataSet, nullptr);
    EXPECT_TRUE(ShowMassOperProtocol(0, true));
    EXPECT_EQ(opened.back().Caption, QStringLiteral("Журнал (протоколы) массовых операций"));
}

// The buy-out accrual asks the budget check, then right 15312 on its payment register; either refusal
// stops it before the server, and a failed call is shown as the run's error.
TEST_F(PaymentRunsTest, TheBuyOutAccrualAsksTheBudgetBlockThenItsRight)
{
    bool budget = false;
    QList<int> asked;
    MoneyWindows().CheckBuhBlock = [&](int AReestr) {
        asked << AReestr;
        return budget;
    };
    EXPECT_FALSE(RunUAutoNachCP(200, 1, 7, 2, QStringLiteral("проба"), 1));
    EXPECT_EQ(asked, QList<int> {200});
    EXPECT_TRUE(Rights.isEmpty());

    budget = true;
    Allow = false;
    EXPECT_FALSE(RunUAutoNachCP(200, 1, 7, 2, QString(), 1));
    EXPECT_EQ(Rights, QStringList {QStringLiteral("200:15312")});
    EXPECT_TRUE(Errors.isEmpty() && Infos.isEmpty());

    Allow = true;
    EXPECT_FALSE(RunUAutoNachCP(200, 1, 7, 2, QString(), 1)); // no server here
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Ошибка выполнения операции!\r\n"))) << Errors[0].toStdString();
    EXPECT_TRUE(Infos.isEmpty());
}
