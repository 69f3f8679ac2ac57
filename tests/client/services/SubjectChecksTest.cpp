/*
 * Runs the checks made on a subject's card against a test database: taxpayer number, names,
 * required contact data, postal index and identity documents. SetUp adds a legal person 900 and a
 * natural person 901; the tests call the check functions directly and read what the user would
 * have seen from the fixture's lists of questions, errors, warnings and infos. Those lists grow
 * within a test, so they are cleared between steps where a count or an index matters. The check
 * settings are global state, which the fixture saves and restores around a test.
 */
#include "client/services/checks/SubjectChecks.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "client/services/openers/WindowOpeners.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class SubjectChecksTest : public ServicesFixture {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        PgConn c = Db();
        // 1234567890 fails the check digits
        PgExec(c.get(),
            "insert into UrFiz (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, Name, FullName, INN) values "
            "(900, 900, 2, 16, 1, 'Тест', 'ООО Тест', '1234567890'), "
            "(901, 901, 2, 17, 1, 'Иванов И.И.', 'Иванов Иван Иванович', null)");
    }
    // Copied while the fixture object is built, before SetUp and the test body, so TearDown can
    // put back whatever a test switches on.
    TCheckSettings FSettings = CheckSettings();
    void TearDown() override
    {
        CheckSettings() = FSettings;
        ServicesFixture::TearDown();
    }
};

TEST_F(SubjectChecksTest, TaxpayerNumber)
{
    const QString duplicate
        = QStringLiteral("Данный ИНН в базе уже зарегистрирован!\r\nКод субъекта: 900\r\nСубъект: ООО Тест\r\nРеестр: ");
    StandInEditor editor;
    editor.Text = QStringLiteral("old hint");
    // Given an editor, the check asks nothing here: it puts both complaints into the hint, colours
    // the editor and still returns true. The spaces around the number do not hide its match with
    // subject 900.
    EXPECT_TRUE(CheckUrFizINN(0, 16, 1, &editor, true, Variant(QStringLiteral(" 1234567890 "))));
    const QStringList lines = editor.Text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("ИНН некорректен!"));
    EXPECT_TRUE(editor.Text.startsWith(QStringLiteral("ИНН некорректен!\r\n") + duplicate)) << editor.Text.toStdString();
    EXPECT_EQ(editor.Color, kWrongValueColor);
    EXPECT_TRUE(Questions.isEmpty());

    // a clean value clears the hint and gives the editor its normal colour
    EXPECT_TRUE(CheckUrFizINN(0, 16, 1, &editor, true, Variant(QString())));
    EXPECT_TRUE(editor.Text.isEmpty());
    EXPECT_EQ(editor.Color, CheckSettings().EnableControlColor);

    // the save: a duplicate in the same register is refused when asking is off
    EXPECT_FALSE(CheckUrFizINN(0, 16, 1, nullptr, false, Variant(QStringLiteral("1234567890"))));
    EXPECT_EQ(Questions, QStringList {QStringLiteral("ИНН некорректен!")});
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(duplicate));
    // in another register it is a question
    Questions.clear();
    Errors.clear();
    // Answers go to the questions in order: 1 accepts the failed check digits, 2 declines the
    // duplicate, so the save stops without an error message.
    Answers = {1, 2};
    EXPECT_FALSE(CheckUrFizINN(0, 17, 1, nullptr, false, Variant(QStringLiteral("1234567890"))));
    ASSERT_EQ(Questions.size(), 2);
    EXPECT_TRUE(Questions[1].startsWith(duplicate));
    EXPECT_TRUE(Errors.isEmpty());
    // the subject itself is no duplicate of its own
    Questions.clear();
    // This number passes the check digit: its first nine digits weighted 2, 4, 10, 3, 5, 9, 4, 6,
    // 8 sum to 267, and 267 mod 11 is 3, the last digit. For 1234567890 the sum is 279, the
    // remainder 4, but the last digit is 0.
    EXPECT_TRUE(CheckUrFizINN(900, 16, 1, nullptr, false, Variant(QStringLiteral("7707083893"))));
    EXPECT_TRUE(Questions.isEmpty());

    EXPECT_TRUE(CheckUrFizNameUnique(0, 1, Variant(QStringLiteral("Администрация города"))));
    ASSERT_FALSE(Questions.isEmpty());
    EXPECT_TRUE(Questions.back().startsWith(
        QStringLiteral("Субъект с данным наименованием в базе уже зарегистрирован!\r\nКОД субъекта: 300\r\n")));
    EXPECT_TRUE(CheckUrFizFullNameUnique(0, 1, Variant()));

    // a server error stops the save with its text
    CutServer();
    EXPECT_ANY_THROW(CheckUrFizINN(0, 16, 1, nullptr, true, Variant(QStringLiteral("7707083893"))));
}

TEST_F(SubjectChecksTest, MainSubjectDataAndPostIndex)
{
    CheckSettings().CheckFilledArSubjINN = CheckSettings().CheckFilledArSubjTel = CheckSettings().CheckFilledArSubjSNILS
        = CheckSettings().CheckFilledArSubjEMail = true;
    auto contract
        = MakeRows({"ID:i", "SpState_ID:i", "INN:s", "ArID:i", "ArName:s"}, {{I(40), I(3), S(" "), I(901), S("Иванов И.И.")}});
    CheckDogMainSubjData(contract.get());
    EXPECT_TRUE(Infos.isEmpty()); // an archived contract is not looked at
    contract->Edit();
    contract->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(2);
    contract->Post();
    CheckDogMainSubjData(contract.get());
    ASSERT_EQ(Infos.size(), 1);
    // The contract's INN is a single space, which counts as not given.
    EXPECT_EQ(Infos[0],
        QStringLiteral("У основного субъекта договора \"Иванов И.И.\"\r\nне указаны следующие данные:\r\n"
                       "  - ИНН;\r\n  - телефон;\r\n  - СНИЛС;\r\n  - EMail."));
    EXPECT_TRUE(HasSNILSIfRequired(900)); // a legal person needs none
    EXPECT_FALSE(HasSNILSIfRequired(901));
    EXPECT_TRUE(HasEMail(300));

    for (const char* ok : {"", "123456"})
        EXPECT_TRUE(CheckPostIndex(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"12345", "12a456", "1234567"})
        EXPECT_FALSE(CheckPostIndex(QString::fromLatin1(bad))) << bad;
    // Exactly three warnings: one for each bad index and none for the empty or the six-digit one.
    EXPECT_EQ(Warnings, QStringList(3, QStringLiteral("Индекс должен состоять из 6-ти цифр!")));
}

namespace {

// Stands in for the window that lists the matching persons. The fields are static because the
// factory makes a new object at each opening, while the test reads the texts and sets the answer
// from outside.
struct ListMessage : IServiceWindow {
    static inline QStringList Texts, Conditions;
    static inline int Result = 6;
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
    {
        Texts << AArgs[0].AsString();
        Conditions << AArgs[1].AsString();
        return true;
    }
    int ShowModal() override { return Result; }
};

} // namespace

TEST_F(SubjectChecksTest, IdentityDocumentsOfOtherPersons)
{
    PgConn c = Db();
    PgExec(c.get(), "update UrFiz set SpBase_ID = null where ID = 307");
    RegisterServiceWindow(QStringLiteral("TMessageDlgWithObjListFrm"), [] { return std::make_unique<ListMessage>(); });
    ListMessage::Texts.clear();
    ListMessage::Conditions.clear();
    // ID, PaspType, PaspSer, PaspNum, PaspDat: person 307 holds "60 10" "500407" of 15.03.2012
    auto pasp = MakeRows({"ID:i", "PaspType:s", "PaspSer:s", "PaspNum:s", "PaspDat:d"},
        {{I(900), S("Паспорт"), N(), S("500407"), N()}, {I(901), S("Паспорт"), S("6010"), S("500 407"), D(2020, 1, 1)}});
    // The cursor starts on row 900 so that the test can see it there again after the check has
    // walked the rows.
    pasp->First();
    ListMessage::Result = 6;
    EXPECT_TRUE(CheckPaspUnique(pasp.get()));
    ASSERT_EQ(ListMessage::Texts.size(), 1); // the first row has neither series nor date: not tested
    // Series and number are compared without spaces: "6010" and "500 407" match the stored "60 10"
    // and "500407", although the dates differ.
    EXPECT_EQ(ListMessage::Texts[0],
        QStringLiteral("Удостоверение\r\nПаспорт 6010 500 407\r\nприсутствует в другой карточке физического лица (см. "
                       "список)!\r\n\r\nПродолжить?"));
    EXPECT_EQ(ListMessage::Conditions[0], QStringLiteral("m.ID in (307)"));
    EXPECT_EQ(pasp->FieldByName(QStringLiteral("ID")).AsInteger(), 900);
    // Result 6 let the save go on; 7 stops it.
    ListMessage::Result = 7;
    EXPECT_FALSE(CheckPaspUnique(pasp.get()));
    UnregisterServiceWindows();
}
