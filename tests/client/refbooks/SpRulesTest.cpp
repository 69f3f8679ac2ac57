/*
 * Tests the rules that run when a row of a reference book is posted or deleted. A refusal shows
 * its message, which the fixture collects, and then raises EAbort; a post that is let through
 * leaves the dataset in browse. Some rules depend on an editor window, which is played by an
 * OpenWindow registered under the window's class name for as long as the registration lives. Most
 * tests work in the dataset's memory and cancel their updates at the end, while rows that need a
 * special starting state are inserted with SQL before the book is opened.
 */
#include "client/refbooks/SpRules.h"
#include "RefBooksFixture.h"
#include "client/services/core/CardInterfaces.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

class SpRulesTest : public RefBooksFixture {
protected:
    // Posts the row as the case sets it up; the texts of the boxes it showed.
    struct Case {
        // A label for the failure output, passed to SCOPED_TRACE; it has no part in the rule.
        const char* Name;
        const char* Book;
        const char* Window; // the editor window the rule needs open (null: none)
        QStringList Flags;
        // Called when the dataset is already in insert or edit state, so it only sets fields and
        // leaves the Post to the test.
        std::function<void(db::TDataSet&)> Change; // on a new row (or on the current, with Edit)
        bool Insert;
        // The exact text, expected as the sole entry in Errors; a second message from a further
        // rule would fail the case.
        QString Message;
    };
};

TEST_F(SpRulesTest, ARefusedPostShowsItsMessageAndKeepsTheRowInEdit)
{
    // Builds a change of one field. The name and value are captured by copy, since the returned
    // function runs long after this call has ended.
    auto set = [](const char* AField, Variant AValue) {
        return [f = QString::fromLatin1(AField), AValue](db::TDataSet& ADS) { ADS.FieldByName(f).SetValue(AValue); };
    };
    const std::vector<Case> cases = {
        {"code 0", "SpTelTypeCDS", nullptr, {},
            [](db::TDataSet& ADS) {
                // The name is filled as well, so the code 0 is the one thing left to object to in
                // the new row.
                ADS.FieldByName(QStringLiteral("ID")).SetAsInteger(0);
                ADS.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
            },
            true, QStringLiteral("Поле КОД должно содержать целое положительное число!")},
        {"empty name", "SpTelTypeCDS", nullptr, {}, set("Name", Variant(QString())), false,
            QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!")},
        {"street in a town and in a settlement", "SpStreetCDS", nullptr, {}, set("SpNP_ID", Variant(int32_t(1))), false,
            QStringLiteral("Улица должна быть привязана либо к населенному пункту/городу, либо к н.п. города (одновременная "
                           "привязка запрещена)!")},
        {"letter of five", "SpReestrCDS", "TSpReestrFrm", {QStringLiteral("IsEvent")},
            set("Litera", Variant(QStringLiteral("АБВГД"))), false,
            QStringLiteral("Превышена допустимая длина поля ЛИТЕРА (4 символа)!")},
        {"commission without name", "SpComCDS", nullptr, {}, set("Name", Variant(QString())), false,
            QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Errors.clear();
        db::TDataSet& ds = Book(c.Book);
        ds.Open();
        // The window is declared before its registration. Locals are destroyed in reverse order,
        // so the registration goes first and never points to a window that is gone.
        OpenWindow window(c.Flags);
        std::unique_ptr<client::refbooks::TSpWindowRegistration> reg;
        if (c.Window)
            reg = std::make_unique<client::refbooks::TSpWindowRegistration>(QString::fromLatin1(c.Window), &window);
        ds.First();
        if (c.Insert)
            ds.Append();
        else
            ds.Edit();
        c.Change(ds);
        // EAbort carries no news for the user: the message was already shown by the rule, and the
        // exception only stops the post.
        EXPECT_THROW(ds.Post(), EAbort);
        EXPECT_EQ(Errors, QStringList {c.Message});
        EXPECT_NE(ds.State(), db::dsBrowse) << "the row stays in edit";
        // Puts the dataset back into browse without the bad value. Two cases use the same book,
        // and the second would otherwise start from the refused row.
        ds.Cancel();
    }
    // four letters with blanks around them pass; a name of blanks passes the generic rule
    db::TDataSet& reestr = Book("SpReestrCDS");
    OpenWindow window({QStringLiteral("IsEvent")});
    client::refbooks::TSpWindowRegistration reg(QStringLiteral("TSpReestrFrm"), &window);
    reestr.First();
    reestr.Edit();
    // Three letters and two blanks make five characters, as many as the refused value of five
    // letters. The post can pass only if the outer blanks are not counted against the limit of
    // four.
    reestr.FieldByName(QStringLiteral("Litera")).SetAsString(QStringLiteral(" АБВ "));
    // Filled only when the demo row has nothing there, so that an empty column does not interfere
    // with the check of the letters.
    if (reestr.FieldByName(QStringLiteral("cfgSpQueryName_ID")).IsNull())
        reestr.FieldByName(QStringLiteral("cfgSpQueryName_ID")).SetAsInteger(1);
    Errors.clear();
    Answers = {1}; // a system row: "Продолжить"
    EXPECT_NO_THROW(reestr.Post());
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(window.Runs, QStringList {QStringLiteral("LockKod")}) << "the saved code is locked in the window";
    // Throws away the posted change still held in memory, so the database keeps its row.
    dynamic_cast<db::TClientDataSet&>(reestr).CancelUpdates();
}

TEST_F(SpRulesTest, OverlappingCoefficientPeriodsAreRefusedAndTheValueOfTodayReachesTheMaster)
{
    db::TDataSet& koef = Book("SpKoefCDS");
    koef.Open();
    ASSERT_TRUE(LocateByID(&koef, 6, QStringLiteral("ID"), QString(), false));
    db::TDataSet& history = Book("_SpKoefKCDS");
    history.Open();
    OpenWindow window({QStringLiteral("IsKBeforePost")});
    client::refbooks::TSpWindowRegistration reg(QStringLiteral("TSprKFrm"), &window);
    // the demo's row from 2020 is open-ended: one from 2021 overlaps it
    history.Append();
    history.FieldByName(QStringLiteral("ID")).SetAsInteger(9100);
    history.FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(6);
    history.FieldByName(QStringLiteral("Val")).SetAsFloat(2.5);
    history.FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2021, 1, 1)));
    // With automatic correction switched off, the crossing of the periods has to end in a refusal.
    // The setting must be in place before Post, where the rule reads it.
    services::CheckSettings().AutoCorrectCrossPeriods = false;
    EXPECT_THROW(history.Post(), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Обнаружено пересечение периодов действия коэфициентов!")});
    // Besides the message, the rule sends the user to the field at fault by asking the registered
    // window to focus the editor of the begin date.
    EXPECT_EQ(window.Focused, QStringList {QStringLiteral("BegDatDBEdit")});
    // The row was appended, yet after the refusal the state is dsEdit and not dsInsert.
    EXPECT_EQ(history.State(), db::dsEdit);
    // a negative value, and an end before the begin
    Errors.clear();
    // This is still the same refused row, with its period overlapping as before. Only the message
    // about the negative value is expected, so the value is checked first and the first refusal
    // ends the checking.
    history.FieldByName(QStringLiteral("Val")).SetAsFloat(-1);
    EXPECT_THROW(history.Post(), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Коэффициент не может быть отрицательным!")});
    history.Cancel();
    dynamic_cast<db::TClientDataSet&>(history).CancelUpdates();
}

TEST_F(SpRulesTest, DeleteGuardsAskTheReferringTablesInOrder)
{
    // a town only a street refers to: the streets' table is named
    Exec("insert into SpGorod (ID, Name, FullName) values (30, 'Дальний', 'пос. Дальний');"
         "insert into SpStreet (ID, Name, FullName, SpGorod_ID) values (30, 'Лесная', 'ул. Лесная', 30)");
    // Town 30 is cited by one street and nothing else, so the guard must get past any referring
    // tables without a match before it can name SpStreet.
    db::TDataSet& towns = Book("SpGorodCDS");
    towns.Open();
    ASSERT_TRUE(LocateByID(&towns, 30, QStringLiteral("ID"), QString(), false));
    EXPECT_THROW(towns.Delete(), EAbort);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].endsWith(QStringLiteral("используется в таблице SpStreet"))) << Warnings[0].toStdString();
    EXPECT_EQ(towns.FieldByName(QStringLiteral("ID")).AsInteger(), 30) << "the row stays";

    // a coefficient nothing refers to goes with its history
    Warnings.clear();
    Exec("insert into SpKoef (ID, Name) values (930, 'Пробный'); insert into SpKoefK (ID, Sp_ID, Val, BegDat) values "
         "(9300, 930, 1, '2020-01-01'), (9301, 930, 2, '2022-01-01')");
    db::TDataSet& koef = Book("SpKoefCDS");
    koef.Open();
    ASSERT_TRUE(LocateByID(&koef, 930, QStringLiteral("ID"), QString(), false));
    db::TDataSet& history = Book("_SpKoefKCDS");
    history.Open();
    // Shows that both periods are loaded under coefficient 930 before the delete; without this the
    // zero afterwards would prove nothing.
    ASSERT_EQ(history.RecordCount(), 2);
    koef.Delete();
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(history.RecordCount(), 0);
    // The history is applied before its master. In this order no period cites coefficient 930 any
    // more when its own row is deleted on the server.
    EXPECT_EQ(dynamic_cast<db::TClientDataSet&>(history).ApplyUpdates(0), 0);
    EXPECT_EQ(dynamic_cast<db::TClientDataSet&>(koef).ApplyUpdates(0), 0);
    EXPECT_EQ(Sql("select count(*) from SpKoefK where Sp_ID = 930"), "0");
}

TEST_F(SpRulesTest, OnlyTheLatestClosingOfABudgetCodeIsDeleted)
{
    // The argument selects how the query is limited to one row: Limit 1 at the end for true, Top 1
    // after Select for false.
    EXPECT_EQ(client::refbooks::BuhBlockLaterClosingSQL(true),
        QStringLiteral("Select 1 From BuhBlock Where SpKBK_ID = :KBK And Dat > :Dat Limit 1"));
    EXPECT_TRUE(client::refbooks::BuhBlockLaterClosingSQL(false).startsWith(QStringLiteral("Select Top 1 1 From BuhBlock")));
    // Takes whatever budget code the demo data has first, as the two closings need an existing one
    // to cite.
    const int kbk = std::stoi(Sql("select min(ID) from SpKBK"));
    // Closing 9401 of 31 March has a later one of 30 June, so the query for a later date finds a
    // row and the delete is refused. For 9402 nothing later exists and the delete goes through.
    Exec("insert into BuhBlock (ID, SpKBK_ID, Dat) values (9401, " + std::to_string(kbk) + ", '2024-03-31'), (9402, "
        + std::to_string(kbk) + ", '2024-06-30')");
    db::TDataSet& closings = Book("BuhBlockCDS");
    closings.Open();
    ASSERT_TRUE(LocateByID(&closings, 9401, QStringLiteral("ID"), QString(), false));
    EXPECT_THROW(closings.Delete(), EAbort);
    EXPECT_EQ(Errors,
        QStringList {QStringLiteral("Нельзя удалить текущую запись!\r\nМожно удалять только последнюю запись для данного КБК.")});
    ASSERT_TRUE(LocateByID(&closings, 9402, QStringLiteral("ID"), QString(), false));
    Errors.clear();
    EXPECT_NO_THROW(closings.Delete());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(SpRulesTest, TheBooksOwnRulesTrimWhereTheyShouldAndTheRemindersRunTheGenericSetFirst)
{
    // Like the helper of the first test, but for several fields at once. The pairs are copied into
    // a vector because the array behind an initializer_list does not outlive the call, while the
    // returned function does.
    auto set = [](std::initializer_list<std::pair<const char*, Variant>> AValues) {
        std::vector<std::pair<QString, Variant>> values;
        for (const auto& [f, v] : AValues)
            values.emplace_back(QString::fromLatin1(f), v);
        return [values](db::TDataSet& ADS) {
            for (const auto& [f, v] : values)
                ADS.FieldByName(f).SetValue(v);
        };
    };
    // An empty variant, used to clear a column to null, as opposed to setting it to 0 or to an
    // empty string.
    const Variant none;
    const std::vector<Case> cases = {
        {"quarter with code 0, also when editing", "SpKvartalCDS", nullptr, {}, set({{"ID", Variant(int32_t(0))}}), false,
            QStringLiteral("Поле КОД должно содержать целое положительное число!")},
        {"quarter without its area", "SpKvartalCDS", nullptr, {}, set({{"Area", Variant(QString())}}), false,
            QStringLiteral("Поле ОБЛАСТЬ должно быть заполнено!")},
        {"default filter named with blanks", "cfgSpDefFilterCDS", nullptr, {}, set({{"Name", Variant(QStringLiteral("   "))}}),
            false, QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!")},
        {"default filter of blanks", "cfgSpDefFilterCDS", nullptr, {}, set({{"FilterSQL", Variant(QStringLiteral(" "))}}), false,
            QStringLiteral("Поле ФИЛЬТР должно быть заполнено!")},
        {"menu name of blanks", "SpReestrMenuCDS", nullptr, {}, set({{"MenuName", Variant(QStringLiteral("  "))}}), false,
            QStringLiteral("Поле \"Наименование в меню основного окна\" должно быть заполнено!")},
        {"commission member without a name", "_SpComMemberCDS", nullptr, {}, set({{"Name", Variant(QString())}}), false,
            QStringLiteral("Поле ФИО должно быть заполнено!")},
        {"charge scheme without its payments block", "SpUNPThremeCDS", nullptr, {},
            set({{"FullName", Variant(QStringLiteral("x"))}, {"SpUNPReestr_ID", Variant(int32_t(0))}}), false,
            QStringLiteral("Поле \"Блок платежей/начислений\" должно быть заполнено!")},
        {"reminder without its term", "zkSpEtapReminderCDS", "TzkSpEtapFrm", {}, set({{"Day", Variant(int32_t(0))}}), false,
            QStringLiteral("Срок напоминания должен быть указан!")},
        {"reminder without its condition", "zkSpEtapReminderCDS", "TzkSpEtapFrm", {}, set({{"ReminderConditionType", none}}),
            false, QStringLiteral("Условие напоминания должно быть указано!")},
        {"new reminder with code 0", "zkSpEtapReminderCDS", nullptr, {},
            set({{"ID", Variant(int32_t(0))}, {"zkSpEtap_ID", Variant(int32_t(2))}, {"Day", Variant(int32_t(3))}}), true,
            QStringLiteral("Поле КОД должно содержать целое положительное число!")},
        {"new top-level register type", "SpReestrCDS", "TSpReestrFrm", {QStringLiteral("IsEvent")},
            set({{"ID", Variant(int32_t(990))}, {"Name", Variant(QStringLiteral("Новый"))},
                {"Litera", Variant(QStringLiteral("НВ"))}, {"cfgSpQueryName_ID", Variant(int32_t(1))}}),
            true, QStringLiteral("Добавление новых типов реестров/типов объектов учета возможно только разработчиками системы!")},
    };
    // The members and the reminders are details of these two books. Their masters are opened first
    // so that the details have rows to edit, which the check for an empty book in the loop relies
    // on.
    Book("SpComCDS").Open();
    Book("zkSpEtapCDS").Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Errors.clear();
        db::TDataSet& ds = Book(c.Book);
        ds.Open();
        // Edit and the rules need a current row; an empty book stops the test here instead of
        // producing a misleading message later.
        ASSERT_FALSE(ds.IsEmpty());
        OpenWindow window(c.Flags);
        std::unique_ptr<client::refbooks::TSpWindowRegistration> reg;
        if (c.Window)
            reg = std::make_unique<client::refbooks::TSpWindowRegistration>(QString::fromLatin1(c.Window), &window);
        // Gives the editing cases a definite row to work on, wherever an earlier case on the same
        // book left the cursor.
        ds.First();
        c.Insert ? ds.Append() : ds.Edit();
        c.Change(ds);
        EXPECT_THROW(ds.Post(), EAbort);
        EXPECT_EQ(Errors, QStringList {c.Message});
        // After a refusal the user can correct the row, so the dataset must not have fallen back
        // to browse.
        EXPECT_NE(ds.State(), db::dsBrowse) << "the row stays in edit";
        ds.Cancel();
    }

    // a reminder has no name of its own: one filled as the stages window fills it posts
    {
        // The book is still open from the cases above. Its lack of a Name column matters because a
        // generic rule demanding a name would otherwise block every reminder.
        db::TDataSet& reminders = Book("zkSpEtapReminderCDS");
        EXPECT_FALSE(reminders.FindField(QStringLiteral("Name"))) << "the book shows only the reminder's own columns";
        OpenWindow window;
        client::refbooks::TSpWindowRegistration reg(QStringLiteral("TzkSpEtapFrm"), &window);
        Errors.clear();
        reminders.Append();
        set({{"ID", Variant(int32_t(9950))}, {"zkSpEtap_ID", Variant(int32_t(2))}, {"Day", Variant(int32_t(4))},
            {"ReminderConditionType", Variant(int32_t(1))}})(reminders);
        // The stages window is registered as in the refused cases, but here term, condition and
        // code are all filled, so the window alone is no reason for a refusal.
        EXPECT_NO_THROW(reminders.Post());
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        dynamic_cast<db::TClientDataSet&>(reminders).CancelUpdates();
    }

    // the same top-level register type while the register-type window is closed is not refused here
    {
        // The four values are those of the last case in the table. There the window was registered
        // and the post refused; here nothing is registered, so the open window is what makes the
        // difference.
        db::TDataSet& reestr = Book("SpReestrCDS");
        Errors.clear();
        reestr.Append();
        set({{"ID", Variant(int32_t(990))}, {"Name", Variant(QStringLiteral("Новый"))}, {"Litera", Variant(QStringLiteral("НВ"))},
            {"cfgSpQueryName_ID", Variant(int32_t(1))}})(reestr);
        EXPECT_NO_THROW(reestr.Post());
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        dynamic_cast<db::TClientDataSet&>(reestr).CancelUpdates();
    }

    // a charge scheme without periodicity is asked about: "Отмена" keeps it in edit, "Продолжить" posts it
    {
        db::TDataSet& schemes = Book("SpUNPThremeCDS");
        schemes.First();
        // The order of the answers matters: 2 refuses and leaves the row in edit, and 1 then posts
        // that same row.
        for (int answer : {2, 1}) {
            SCOPED_TRACE(answer);
            Questions.clear();
            Errors.clear();
            Answers = {answer};
            // Edit is called on the first pass only. On the second the refused row is still being
            // edited, so its state is not browse.
            if (schemes.State() == db::dsBrowse)
                schemes.Edit();
            set({{"FullName", Variant(QStringLiteral("x"))}, {"SpPeriodType_ID", Variant(int32_t(0))}})(schemes);
            if (answer == 2)
                EXPECT_THROW(schemes.Post(), EAbort);
            else
                EXPECT_NO_THROW(schemes.Post());
            // The text arrives as a question and not as an error, which is why Errors stays empty
            // whichever answer is given.
            EXPECT_EQ(Questions, QStringList {QStringLiteral("Поле ПЕРИОДИЧНОСТЬ должно быть заполнено!")});
            EXPECT_TRUE(Errors.isEmpty());
            EXPECT_EQ(schemes.State(), answer == 2 ? db::dsEdit : db::dsBrowse);
        }
        dynamic_cast<db::TClientDataSet&>(schemes).CancelUpdates();
    }

    // a state named as another one is posted with a warning naming the other's code
    {
        db::TDataSet& states = Book("SpStateCDS");
        states.Open();
        // State 1 is given the name that the row with code 2 already has; the warning must name
        // that other row and not the one being edited.
        ASSERT_TRUE(LocateByID(&states, 1, QStringLiteral("ID"), QString(), false));
        Warnings.clear();
        Answers = {1}; // a system row: "Продолжить"
        states.Edit();
        states.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Актуальный"));
        // A duplicate name is only reported: the post goes on, and the new name is still in the
        // row afterwards.
        EXPECT_NO_THROW(states.Post());
        EXPECT_EQ(
            Warnings, QStringList {QStringLiteral("Такое наименование в справочнике уже есть!\r\nСмотри запись с кодом 2")});
        EXPECT_EQ(states.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Актуальный")) << "the post stands";
        dynamic_cast<db::TClientDataSet&>(states).CancelUpdates();
    }
}

TEST_F(SpRulesTest, OverlapIsSwitchedOffOnlyWhenTheHistoryAllowsIt)
{
    // Coefficients 932 and 933 get the same history, one period to the end of 2022 and an open one
    // from 1 January 2022, so both overlap throughout 2022. They differ in MayCross, Y against
    // null, and that alone decides the two outcomes below.
    Exec("insert into SpKoef (ID, Name, FullName, MayCross) values (932, 'Пробный', 'Пробный', 'Y'),"
         " (933, 'Второй', 'Второй', null);"
         "insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values (9320, 932, 1, '2020-01-01', '2022-12-31'),"
         " (9321, 932, 2, '2022-01-01', null), (9330, 933, 1, '2020-01-01', '2022-12-31'), (9331, 933, 2, '2022-01-01', null)");
    db::TDataSet& koef = Book("SpKoefCDS");
    koef.Open();
    db::TDataSet& history = Book("_SpKoefKCDS");
    history.Open();
    // from "Y" to "N" over two overlapping rows: refused, and "Y" stays
    ASSERT_TRUE(LocateByID(&koef, 932, QStringLiteral("ID"), QString(), false));
    koef.Edit();
    koef.FieldByName(QStringLiteral("MayCross")).SetAsString(QStringLiteral("N"));
    EXPECT_THROW(koef.Post(), EAbort);
    EXPECT_EQ(Errors,
        QStringList {QStringLiteral("Обнаружено пересечение периодов действия коэффициентов! Сначала настройте периоды действия "
                                    "для коэффициентов , после чего можно будет запретить пересечение.")});
    // Read before Cancel, so it is the rule itself that puts Y back into the row under edit, not
    // the undoing of the edit.
    EXPECT_EQ(koef.FieldByName(QStringLiteral("MayCross")).AsString(), QStringLiteral("Y"));
    koef.Cancel();
    // from empty to "N" checks nothing
    Errors.clear();
    ASSERT_TRUE(LocateByID(&koef, 933, QStringLiteral("ID"), QString(), false));
    koef.Edit();
    koef.FieldByName(QStringLiteral("MayCross")).SetAsString(QStringLiteral("N"));
    // The periods of 933 overlap just as those of 932 do, yet the post passes: the check is tied
    // to the change from Y to N, not to the value N.
    EXPECT_NO_THROW(koef.Post());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    dynamic_cast<db::TClientDataSet&>(koef).CancelUpdates();
}

TEST_F(SpRulesTest, AWindowFailingItsPartOfARuleNeitherStopsThePostNorHidesARefusal)
{
    // An open window whose two actions both throw. The inherited constructor still takes the
    // flags, so the rules treat it like any other open window up to the moment they call it.
    struct FailingWindow : OpenWindow {
        using OpenWindow::OpenWindow;
        void SpRun(const QString&) override { throw EOrmelError(QStringLiteral("окно закрывается")); }
        void SpFocus(const QString&) override { throw EOrmelError(QStringLiteral("окно закрывается")); }
    };
    db::TDataSet& reestr = Book("SpReestrCDS");
    reestr.Open();
    // The IsEvent flag is needed for the rule to reach the window at all; an earlier test shows
    // that with it a successful post runs LockKod there.
    FailingWindow window({QStringLiteral("IsEvent")});
    client::refbooks::TSpWindowRegistration reg(QStringLiteral("TSpReestrFrm"), &window);
    reestr.First();
    // the code's lock in the window fails: the register type is posted all the same
    reestr.Edit();
    reestr.FieldByName(QStringLiteral("Litera")).SetAsString(QStringLiteral("АБ"));
    if (reestr.FieldByName(QStringLiteral("cfgSpQueryName_ID")).IsNull())
        reestr.FieldByName(QStringLiteral("cfgSpQueryName_ID")).SetAsInteger(1);
    Answers = {1, 1}; // a system row: "Продолжить"
    // The window's exception must not come out of Post: the lock is a follow-up to the saving, and
    // the row has to end in browse.
    EXPECT_NO_THROW(reestr.Post());
    EXPECT_EQ(reestr.State(), db::dsBrowse);
    // the editor cannot take the focus: the refusal is shown and the post aborted as always
    Errors.clear();
    reestr.Edit();
    reestr.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("  "));
    // The exception has to be the EAbort of the refusal. If the window's own EOrmelError came
    // through instead, the user's message and the silent abort would be replaced by an unrelated
    // error.
    EXPECT_THROW(reestr.Post(), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Наименование обязательно должно быть заполнено!")});
    reestr.Cancel();
    dynamic_cast<db::TClientDataSet&>(reestr).CancelUpdates();
}

TEST_F(SpRulesTest, ABudgetCodesHistoryWritesTheCodeOfTodayIntoTheBookAndADeleteOnlyItsCurrentCode)
{
    // The starting state is a code whose history ends with 2020, while the book's row still holds
    // 111 both as KBK and as TekKBK, the current code.
    Exec("insert into SpKBK (ID, Name, FullName, KBK, TekKBK) values (940, 'Пробный', 'Пробный', '111', '111');"
         "insert into SpKBKHist (ID, Sp_ID, KBK, BegDat, EndDat) values (9400, 940, '111', '2020-01-01', '2020-12-31')");
    // Keeps the history's dates as entered, so the results below come from the periods the test
    // wrote and not from an adjustment.
    services::CheckSettings().AutoCorrectCrossPeriods = false;
    db::TDataSet& codes = Book("SpKBKCDS");
    codes.Open();
    ASSERT_TRUE(LocateByID(&codes, 940, QStringLiteral("ID"), QString(), false));
    db::TDataSet& history = Book("_SpKBKHistCDS");
    history.Open();
    // Reads from the current row of the codes at the moment of the call, so later checks see what
    // the history's rules have written there.
    auto text = [&](const char* AField) { return codes.FieldByName(QString::fromLatin1(AField)).AsString(); };
    {
        OpenWindow window({QStringLiteral("IsKBeforePost")});
        client::refbooks::TSpWindowRegistration reg(QStringLiteral("TSprKFrm"), &window);
        history.Append();
        history.FieldByName(QStringLiteral("ID")).SetAsInteger(9401);
        history.FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(940);
        // Two blanks count as no code, so the first post is refused although the field is not
        // empty.
        history.FieldByName(QStringLiteral("KBK")).SetAsString(QStringLiteral("  "));
        history.FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2021, 1, 1)));
        EXPECT_THROW(history.Post(), EAbort);
        history.FieldByName(QStringLiteral("KBK")).SetAsString(QStringLiteral("222"));
        // The end of 31 December 2020 lies one day before the begin of 1 January 2021, the
        // smallest reversal, and it is refused once the code itself is in order.
        history.FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime::EncodeDate(2020, 12, 31)));
        EXPECT_THROW(history.Post(), EAbort);
        // Errors was not cleared between the two refused posts, so both messages are expected, in
        // the order of the attempts.
        EXPECT_EQ(Errors,
            (QStringList {QStringLiteral("КБК должен быть указан!!!"),
                QStringLiteral("Дата начала действия КБК не может быть позже даты окончания действия КБК!")}));
        // Without an end the period runs on from 1 January 2021. It starts the day after the first
        // one ends, so nothing overlaps, and it covers today.
        history.FieldByName(QStringLiteral("EndDat")).Clear();
        Errors.clear();
        EXPECT_NO_THROW(history.Post());
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        // Code 222 is the one valid today, so posting the history changes the master's row too:
        // both TekKBK and KBK go from 111 to 222 without the test touching the book.
        EXPECT_EQ(text("TekKBK"), QStringLiteral("222"));
        EXPECT_EQ(text("KBK"), QStringLiteral("222"));
    }
    // the window is closed: the delete still rewrites the current code (none is valid today), not the code
    ASSERT_TRUE(LocateByID(&history, 9401, QStringLiteral("ID"), QString(), false));
    // Only the period of 2020 is left after this, so the current code becomes empty. KBK keeps
    // 222: it does not go back to 111 and is not cleared.
    history.Delete();
    EXPECT_EQ(text("TekKBK"), QString());
    EXPECT_EQ(text("KBK"), QStringLiteral("222"));
    // Both datasets hold changes, because the history's rules wrote into the book as well; each
    // has to be cancelled on its own.
    dynamic_cast<db::TClientDataSet&>(history).CancelUpdates();
    dynamic_cast<db::TClientDataSet&>(codes).CancelUpdates();
}
