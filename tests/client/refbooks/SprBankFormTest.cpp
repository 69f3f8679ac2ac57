/*
 * Works the bank book through its edit fields, which serve both as search terms for Find and as
 * the fields of a bank being added. The tests search by name, by BIK and by code, then add a bank
 * and read it back from SpBank.
 */
#include "client/refbooks/SprBankForm.h"
#include "RefBooksFixture.h"
#include "ui/OrmelGrid.h"

#include <QLineEdit>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TSprBankFrm;

class SprBankFormTest : public RefBooksFixture { };

TEST_F(SprBankFormTest, TheFieldsSearchByAPartOfTheNameThenByTheBikAlone)
{
    TSprBankFrm w;
    w.Init(QStringLiteral("SpBank"), QStringLiteral("Справочник банков"), -1, true, &Book("SpBankCDS"));
    w.show();
    w.NameEdit->setText(QStringLiteral("заречн"));
    ASSERT_TRUE(w.Find());
    EXPECT_EQ(w.CDS->RecordCount(), std::stoi(Sql("select count(*) from SpBank where Name ilike '%заречн%'")));
    // The name is cleared because filled fields would narrow the search together; the BIK has to
    // find its bank alone.
    w.NameEdit->clear();
    w.BIKEdit->setText(QStringLiteral("046000001"));
    ASSERT_TRUE(w.Find());
    ASSERT_EQ(w.CDS->RecordCount(), 1);
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Отделение Приречное"));
    // a quote in the text is a letter of the search, not of the filter
    w.BIKEdit->clear();
    w.NameEdit->setText(QStringLiteral("ООО \"Банк' or '1'='1"));
    ASSERT_TRUE(w.Find());
    // Taken as filter syntax, the quoted text could match each bank; as plain text it matches
    // none.
    EXPECT_EQ(w.CDS->RecordCount(), 0);
    // "1a" is no integer, so Find fails with a message.
    w.IDEdit->setText(QStringLiteral("1a"));
    EXPECT_FALSE(w.Find());
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Код должен быть целым числом")});
}

TEST_F(SprBankFormTest, ABankAddedKeepsTheSearchTextsAndIsSaved)
{
    TSprBankFrm w;
    w.Init(QStringLiteral("SpBank"), QStringLiteral("Справочник банков"), -1, false, &Book("SpBankCDS"));
    w.show();
    w.BIKEdit->setText(QStringLiteral("046000303"));
    ASSERT_TRUE(w.Find());
    w.Add();
    EXPECT_EQ(w.BIKEdit->text(), QStringLiteral("046000303")) << "the searched text stays";
    w.NameEdit->setText(QStringLiteral("Новый банк"));
    // The code is read before Apply, while the fields still describe the new bank; the query below
    // finds the row by it.
    const std::string id = w.IDEdit->text().toStdString();
    ASSERT_TRUE(w.Apply());
    ASSERT_TRUE(w.SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
    // The BIK was typed once, as a search term, and ends up in the saved record.
    EXPECT_EQ(Sql("select Name || '|' || BIK from SpBank where ID = " + id), "Новый банк|046000303");
}
