/*
 * Checks how contract and register numbers are formed from templates, and how the owners of
 * premises become owners of shares in the land. Tag matching and share arithmetic are tried on
 * plain values. The other tests first write templates, counters and owners into the database with
 * Sql, then pass rows built by MakeRows to the functions as the records to work on. The refusal
 * cases also check that those rows are left as they were.
 */
#include "client/services/leases/Numbering.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"

#include <QDate>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class NumberingTest : public ServicesFixture {
protected:
    // Writes over a connection from Db and not through the client's datasets, so it has to run
    // before the call that is to see the data.
    void Sql(const char* AText)
    {
        PgConn c = Db();
        PgExec(c.get(), AText);
    }
};

TEST_F(NumberingTest, ContractNumbers)
{
    // Type 131 gets a template of blanks, which must act as no template: 15 comes out bare, while
    // type 113 gives 15, a slash and the current year.
    Sql("update SpArDogType set NTemplate = '[Н]/[Год]' where ID = 113; update SpArDogType set NTemplate = '  ' where ID = 131");
    auto contract
        = MakeRows({"ID:i", "SpArDogType_ID:i", "DogNum:s", "SimpleNumber:i", "SpDogTypeCategoryNC_ID:i", "SpState_ID:i"},
            {{I(99999), I(113), S("old"), I(3), I(4), I(1)}});
    QString text;
    MakeArDogNum(contract.get(), I(15), 113, text);
    EXPECT_EQ(text, QStringLiteral("15/") + QString::number(QDate::currentDate().year()));
    MakeArDogNum(contract.get(), I(15), 131, text);
    EXPECT_EQ(text, QStringLiteral("15"));
    // The name is trimmed before its first three letters are taken, and tags match in either
    // letter case: " Иванов " and 7 give Ива-7.
    EXPECT_EQ(ApplyDogNumTemplate(QStringLiteral("[фп(3)]-[н]"), QStringLiteral("7"), 2024, QStringLiteral(" Иванов ")),
        QStringLiteral("Ива-7"));
    // A name shorter than the asked length is taken whole, without padding.
    EXPECT_EQ(
        ApplyDogNumTemplate(QStringLiteral("[ФП(3)]"), QStringLiteral("7"), 2024, QStringLiteral("Ли")), QStringLiteral("Ли"));

    // a refused reservation: the message, the record as it was
    int counter = 0, simple = 0;
    EXPECT_FALSE(GetDogTypeCategoryNumber(counter, simple, contract.get(), 2));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Ошибка формирования номера договора!\r\n"))) << Errors[0].toStdString();
    // Something must follow the fixed first line, so that the user also sees the reason for the
    // refusal.
    EXPECT_GT(Errors[0].size(), QStringLiteral("Ошибка формирования номера договора!\r\n").size());
    EXPECT_EQ(contract->FieldByName(QStringLiteral("DogNum")).AsString(), QStringLiteral("old"));
    EXPECT_EQ(contract->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 1);
    // The refusal must leave the record neither in edit nor with its controls disabled, or a form
    // bound to it would stop following the data.
    EXPECT_EQ(contract->State(), db::dsBrowse);
    EXPECT_FALSE(contract->ControlsDisabled());

    // register-number templates: the database's own row wins
    Sql("insert into SpReestrCategoryNum (ID, Name) values (90, 'Счетчик');"
        "insert into SpReestrCategory (ID, Name, NTemplate, SpReestrCategoryNum_ID) values (90, 'Категория', '[#]-[Год]', 90);"
        "insert into SpReestrCategoryBase (ID, SpReestrCategory_ID, SpBase_ID, NTemplate, SpReestrCategoryNum_ID) values (91, "
        "90, 2, 'Б-[#(5)]', 90)");
    QString t;
    // Only base 2 has a row in SpReestrCategoryBase, so base 1 falls back to the template of the
    // category itself.
    GetReestrCategoryNTemplate(90, 1, t);
    EXPECT_EQ(t, QStringLiteral("[#]-[Год]"));
    GetReestrCategoryNTemplate(90, 2, t);
    EXPECT_EQ(t, QStringLiteral("Б-[#(5)]"));
    EXPECT_TRUE(NTemplateHasTag(90, 1, QStringLiteral("#")));
    EXPECT_TRUE(NTemplateHasTag(90, 2, QStringLiteral("#")));
    EXPECT_FALSE(NTemplateHasTag(90, 1, QStringLiteral(" ")));
    EXPECT_FALSE(NTemplateHasBalansHolderTag(90, 1));
    EXPECT_EQ(GetReestrCategoryNumID(90, 2), 90);
    // An unknown category gives 0 as its counter.
    EXPECT_EQ(GetReestrCategoryNumID(12345, 1), 0);
}

TEST(NumberingTags, TemplateTags)
{
    struct TCase {
        const char* Template;
        const char* Tag;
        bool Expected;
    };
    // The tag may be passed with or without its brackets, and an argument such as (3) does not
    // hinder the match. An empty tag is found in no template, not even in one that has tags.
    const TCase cases[] = {{"[#]", "#", true}, {"A-[#(3)]", "#", true}, {"A-[#(3)]", "[#]", true}, {"[Н]", "#", false},
        {"", "#", false}, {"[НКБалансодержателя]/[Н]", "НКБалансодержателя", true}, {"[#]", "", false}};
    for (const TCase& c : cases)
        EXPECT_EQ(TemplateHasTag(QString::fromUtf8(c.Template), QString::fromUtf8(c.Tag)), c.Expected)
            << c.Template << " " << c.Tag;
}

TEST(NumberingShares, LandShareOfPremises)
{
    struct TCase {
        double KS, BS, Up, Down, ResultUp, ResultDown;
    };
    // The fractional areas here have one decimal digit, so both sides are multiplied by 10 to make
    // them whole: 50.5 of 1000 with a share of 1/2 gives 505 over 1000 * 10 * 2 = 20000. Whole
    // values stay as they are, and 100/1000 is not reduced.
    const TCase cases[] = {{50.5, 1000, 1, 1, 505, 10000}, {50.5, 1000, 1, 2, 505, 20000}, {100, 1000, 1, 1, 100, 1000},
        {50.5, 612.4, 1, 1, 505, 6124}};
    for (const TCase& c : cases) {
        double up = 0, down = 0;
        LandShareFromPremises(c.KS, c.BS, c.Up, c.Down, up, down);
        EXPECT_DOUBLE_EQ(up, c.ResultUp) << c.KS << "/" << c.BS;
        EXPECT_DOUBLE_EQ(down, c.ResultDown) << c.KS << "/" << c.BS;
    }
}

TEST_F(NumberingTest, LandOwnersFromPremisesOwners)
{
    // Premises 960, with the value 50.5, lie in building 110 on plot 200 and belong wholly to
    // owner 300.
    Sql("update Appart set Land_ID = 200 where ID = 110;"
        "insert into Appart (ID, Main_ID, Parent_ID, Obj_ID, Name, SpState_ID, SpReestr_ID, SpBase_ID) values (960, 960, 110, "
        "110, 'Пом. 60', 1, 1, 1);"
        "insert into Koef (ID, Key_ID, SpKoef_ID, Val, BegDat) values (9601, 960, 1, 50.5, '2010-01-01');"
        "insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, Dolja_Up, Dolja_Down, BegDat) values (9602, 960, 300, 3, 1, "
        "1, '2015-01-01')");
    auto land = MakeRows({"ID:i"}, {{I(200)}});
    auto owners = MakeRows({"ID:i", "Key_ID:i", "SpOwnerType_ID:i", "SpOwner_ID:i", "SpHozVed_ID:i", "SpVidSob_ID:i",
                               "Dolja_Up:f", "Dolja_Down:f", "BegDat:d", "EndDat:d", "OwnerName:s", "Docs_ID:i", "DocsOut_ID:i"},
        {{I(1), I(200), I(3), I(301), N(), N(), Variant(1.0), Variant(1.0), N(), N(), S("Прежний"), N(), N()},
            {I(2), I(200), I(1), I(302), N(), N(), N(), N(), N(), N(), S("Балансодержатель"), N(), N()}});
    // The two starting rows now count as stored data and not as pending inserts.
    owners->MergeChangeLog();
    auto docs = MakeRows({"ID:i", "Old_ID:i", "Key_ID:i", "NDoc:s", "DDoc:d", "SpDocNapr_ID:i", "SpDocType_ID:i", "Name:s"});
    auto links = MakeRows({"ID:i", "Owners_ID:i", "Docs_ID:i", "IsOsn:s", "NDoc:s", "DDoc:d"});
    // The cursor is parked on row 2, which survives the call, to check below that the position is
    // restored after the other row has been replaced.
    owners->Last();
    FormLandOwnersFromAppart(land.get(), owners.get(), docs.get(), nullptr, links.get());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(owners->FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    ASSERT_EQ(owners->RecordCount(), 2);
    owners->First();
    ASSERT_FALSE(owners->Locate(QStringLiteral("ID"), I(1))); // the old owner of that type is gone
    owners->First();
    // The order of the two rows is not assumed; with only two, one step reaches the other.
    if (owners->FieldByName(QStringLiteral("SpOwnerType_ID")).AsInteger() != 3)
        owners->Next();
    EXPECT_EQ(owners->FieldByName(QStringLiteral("SpOwner_ID")).AsInteger(), 300);
    // The same sum as the last case of LandShareOfPremises: 50.5 of 612.4, wholly owned, is
    // 505/6124.
    EXPECT_DOUBLE_EQ(owners->FieldByName(QStringLiteral("Dolja_Up")).AsFloat(), 505);
    EXPECT_DOUBLE_EQ(owners->FieldByName(QStringLiteral("Dolja_Down")).AsFloat(), 6124);

    // a premises owner without a denominator: shown, and the owners back as they were
    Sql("update Owners set Dolja_Down = null where ID = 9602");
    // An equal save point after the call shows that the refusal left no pending change behind.
    auto before = owners->SavePoint();
    owners->First();
    FormLandOwnersFromAppart(land.get(), owners.get(), docs.get(), nullptr, links.get());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(
        QStringLiteral("Не указан знаменатель доли собственника помещения!\r\nКод здания: 110\r\nКод помещения: 960\r\n")))
        << Errors[0].toStdString();
    EXPECT_EQ(owners->SavePoint(), before);
    EXPECT_EQ(owners->RecordCount(), 2);

    // two buildings on the plot: named, nothing touched
    Errors.clear();
    Sql("update Appart set Land_ID = 200 where ID = 111");
    // The denominator of owner row 9602 is still missing, yet only the message about two buildings
    // is expected: the plot is checked before the shares.
    FormLandOwnersFromAppart(land.get(), owners.get(), docs.get(), nullptr, links.get());
    EXPECT_EQ(Errors,
        QStringList {
            QStringLiteral("На данный земельный участок ссылаются более одного объекта имущества!\r\nКоды объектов: 110, 111")});
    EXPECT_EQ(owners->SavePoint(), before);
}
