// The import-scheme constructor over a real ormhost on the demo database: the elements a scheme does
// not use are offered and move between the two lists, the fixed-position kind shows length and start
// instead of the column, a new scheme takes its keys from the generators, a nameless one is refused,
// a saved one comes back with its elements, and closing with changes asks first.
#include "client/payments/FormulaImpForm.h"
#include "MainWindowFixture.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class FormulaImpForm : public MainWindowBaseTest {
protected:
    bool Hidden(payments::TFormulaFrm2& AForm, const char* AField)
    {
        const int c = ui::FindColumnIndexByFieldName(*AForm.KoefView, QString::fromLatin1(AField));
        return c < 0 || AForm.KoefView->header()->isSectionHidden(c);
    }
};

} // namespace

TEST_F(FormulaImpForm, ElementsMoveBetweenTheListsAndTheKindDecidesTheColumns)
{
    payments::TFormulaFrm2 f;
    ASSERT_TRUE(f.Init2(false, 1));
    EXPECT_EQ(f.CDS->FieldByName(QStringLiteral("Id")).AsInteger(), 1);
    EXPECT_EQ(f.KoefCDS->RecordCount(), 8);
    EXPECT_EQ(f.AllKoefList->topLevelItemCount(), 41); // the dictionary's 49 less the scheme's 8
    EXPECT_TRUE(f.AddKoefBtn->isEnabled());
    EXPECT_FALSE(Hidden(f, "Poz_el"));
    EXPECT_TRUE(Hidden(f, "Length_el"));

    const QString first = f.AllKoefList->topLevelItem(0)->text(0);
    f.AddKoefBtn->click();
    EXPECT_EQ(f.KoefCDS->RecordCount(), 9);
    EXPECT_EQ(f.AllKoefList->topLevelItemCount(), 40);
    EXPECT_EQ(f.KoefCDS->FieldByName(QStringLiteral("Name")).AsString(), first);
    f.DelKoefBtn->click();
    EXPECT_EQ(f.AllKoefList->topLevelItemCount(), 41);
    EXPECT_EQ(f.AllKoefList->topLevelItem(0)->text(0), first); // back in the dictionary's order

    // the fixed-position kind: length and start instead of the column, before any save
    f.CDS->Edit();
    f.CDS->FieldByName(QStringLiteral("Type")).SetAsString(QStringLiteral("Текстовый с позиционированием"));
    EXPECT_TRUE(Hidden(f, "Poz_el"));
    EXPECT_FALSE(Hidden(f, "Length_el"));
    EXPECT_FALSE(Hidden(f, "PozLen_el"));
    EXPECT_TRUE(f.LengthEdit->isEnabled());
    EXPECT_FALSE(f.PozEdit->isEnabled());

    // closing with changes asks; "Нет" keeps everything
    Answers = {2};
    EXPECT_FALSE(f.CloseQuery());
    EXPECT_EQ(Questions.value(0), QStringLiteral("Вы действительно хотите выйти с потерей сделанных \r\nизменений?"));
    Answers = {1};
    EXPECT_TRUE(f.CloseQuery());
    EXPECT_EQ(Sql("select Type from formulaImp where ID = 1"), "Текстовый с разделителями");
    EXPECT_EQ(f.KoefCDS->RecordCount(), 8);
}

TEST_F(FormulaImpForm, ANewSchemeIsSavedWithItsElementsAndDeleted)
{
    MessageLog boxes;
    int id = 0;
    {
        payments::TFormulaFrm2 f;
        ASSERT_TRUE(f.Init2(false, 0));
        f.AddBtn->click();
        id = f.CDS->FieldByName(QStringLiteral("Id")).AsInteger();
        EXPECT_GT(id, 3);
        EXPECT_EQ(f.AllKoefList->topLevelItemCount(), 49);
        // no name: refused, and nothing reaches the database
        EXPECT_FALSE(f.Save());
        EXPECT_TRUE((boxes.Texts + Errors).contains(QStringLiteral("Укажите название формулы!")))
            << (boxes.Texts + Errors).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sql("select count(*) from formulaImp where ID = " + std::to_string(id)), "0");
        f.CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Реестр банка (позиции)"));
        f.CDS->FieldByName(QStringLiteral("Type")).SetAsString(QStringLiteral("Текстовый с позиционированием"));
        f.CDS->FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("Из файла"));
        f.CDS->FieldByName(QStringLiteral("Data_Format")).SetAsString(QStringLiteral("dd/mm/yyyy"));
        for (int i = 0; i < 2; ++i) {
            f.AddKoefBtn->click();
            f.KoefCDS->Edit();
            f.KoefCDS->FieldByName(QStringLiteral("Length_el")).SetAsInteger(10);
            f.KoefCDS->FieldByName(QStringLiteral("PozLen_el")).SetAsInteger(1 + 10 * i);
            f.KoefCDS->Post();
        }
        EXPECT_EQ(f.AllKoefList->topLevelItemCount(), 47);
        EXPECT_TRUE(f.Save()) << Errors.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(Sql("select concat_ws('|', Name, Type, Data, Data_Format) from formulaImp where ID = " + std::to_string(id)),
        "Реестр банка (позиции)|Текстовый с позиционированием|Из файла|dd/mm/yyyy");
    EXPECT_EQ(Sql("select string_agg(concat_ws(':', Length_el, PozLen_el), ' ' order by PozLen_el) from Svz where ID_Form = "
                  + std::to_string(id)),
        "10:1 10:11");
    // distinct keys from the generator
    EXPECT_EQ(Sql("select count(distinct ID) from Svz where ID_Form = " + std::to_string(id)), "2");

    payments::TFormulaFrm2 again;
    ASSERT_TRUE(again.Init2(false, id));
    EXPECT_EQ(again.KoefCDS->RecordCount(), 2);
    again.DelBtn->click();
    EXPECT_TRUE(again.Save()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select count(*) from formulaImp where ID = " + std::to_string(id)), "0");
    EXPECT_EQ(Sql("select count(*) from Svz where ID_Form = " + std::to_string(id)), "0");
}
