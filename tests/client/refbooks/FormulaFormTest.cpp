// The rent formulas' constructor over a real ormhost on the demo database: the demo's formulas with
// their coefficients and documents, adding, copying, deleting and what the server keeps.
#include "client/refbooks/FormulaForm.h"
#include "RefBooksFixture.h"
#include "db/ClientDataSet.h"
#include "ui/DataEditor.h"

#include <QDate>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <string>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TFormulaDocsFrm;
using client::refbooks::TFormulaFrm;

namespace {

std::vector<int> Column(db::TDataSet& ADataSet, const char* AField)
{
    std::vector<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.push_back(ADataSet.FieldByName(QString::fromLatin1(AField)).AsInteger());
    return r;
}

void Put(db::TDataSet& ADataSet, const char* AField, const Variant& AValue)
{
    if (ADataSet.State() != db::dsEdit && ADataSet.State() != db::dsInsert)
        ADataSet.Edit();
    ADataSet.FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
}

TDateTime Day(const QDate& ADate)
{
    return TDateTime::EncodeDate(ADate.year(), ADate.month(), ADate.day());
}

bool ListHas(const QTreeWidget& AList, int AID)
{
    for (int i = 0; i < AList.topLevelItemCount(); ++i)
        if (AList.topLevelItem(i)->data(0, Qt::UserRole).toInt() == AID)
            return true;
    return false;
}

} // namespace

class FormulaFormTest : public RefBooksFixture {
protected:
    int BookCount() { return std::stoi(Sql("select count(*) from SpKoef")); }
};

// The demo's rent formulas, formula 1 with its three coefficients and the book's others available;
// a new formula without a name is refused and nothing reaches the database; with a name it is saved
// with its coefficients, the first numbered 1, and removing one does not renumber the rest.
TEST_F(FormulaFormTest, ANewFormulaIsSavedWithItsCoefficientsInTheirOrder)
{
    int id = 0;
    {
        TFormulaFrm w;
        ASSERT_TRUE(w.Init(QString(), false, 1));
        w.show();
        EXPECT_EQ(Column(*w.FormulaCDS, "ID"), (std::vector<int> {1, 8500, 2})) << "ordered by name";
        ASSERT_TRUE(w.FormulaCDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        w.ReInitAllKoefData();
        EXPECT_EQ(w._FKoefCDS->RecordCount(), 3);
        EXPECT_EQ(w.AllKoefList->topLevelItemCount(), BookCount() - 3);
        EXPECT_FALSE(ListHas(*w.AllKoefList, 40)) << "a coefficient of the formula is not offered";
        EXPECT_EQ(w.FormulaCDS->FieldByName(QStringLiteral("Doc")).AsString().left(30),
            QStringLiteral("Решение городской Думы № 245 «"))
            << "the document valid today";

        w.AddFormula();
        id = w.FormulaCDS->FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_GT(id, 2);
        EXPECT_EQ(w.AllKoefList->topLevelItemCount(), BookCount()) << "a formula without coefficients is offered all";
        EXPECT_FALSE(w.Save());
        EXPECT_TRUE(Warnings.contains(QStringLiteral("Укажите название формулы!"))) << Warnings.join('|').toStdString();
        EXPECT_EQ(Sql("select count(*) from Formula where ID = " + std::to_string(id)), "0");

        Put(*w.FormulaCDS, "Name", Variant(QStringLiteral("Ставка × площадь (проверка)")));
        w.AllKoefList->setCurrentItem(w.AllKoefList->topLevelItem(0));
        const int first = w.AllKoefList->currentItem()->data(0, Qt::UserRole).toInt();
        w.AddKoef();
        EXPECT_EQ(w._FKoefCDS->FieldByName(QStringLiteral("NumOrder")).AsInteger(), 1);
        EXPECT_FALSE(ListHas(*w.AllKoefList, first));
        w.AllKoefList->setCurrentItem(w.AllKoefList->topLevelItem(0));
        w.AddKoef();
        EXPECT_EQ(w._FKoefCDS->FieldByName(QStringLiteral("NumOrder")).AsInteger(), 2);
        ASSERT_TRUE(w._FKoefCDS->Locate(QStringLiteral("SpKoef_ID"), Variant(int32_t(first))));
        w.RemoveKoef();
        EXPECT_TRUE(ListHas(*w.AllKoefList, first)) << "a removed coefficient is offered again";
        ASSERT_TRUE(w.Save()) << Errors.join('|').toStdString();
    }
    EXPECT_EQ(
        Sql("select f.Name || ':' || string_agg(k.NumOrder::text, ',') from Formula f join Formula_Koef k on k.Key_ID = f.ID"
            " where f.ID = "
            + std::to_string(id) + " group by f.Name"),
        "Ставка × площадь (проверка):2");
    // reopened on it: a changed note is kept
    {
        TFormulaFrm w;
        ASSERT_TRUE(w.Init(QString(), false, id));
        w.show();
        EXPECT_EQ(w.FormulaCDS->FieldByName(QStringLiteral("ID")).AsInteger(), id);
        EXPECT_EQ(w._FKoefCDS->RecordCount(), 1);
        Put(*w.FormulaCDS, "Prim", Variant(QStringLiteral("Для проверки")));
        ASSERT_TRUE(w.Save()) << Errors.join('|').toStdString();
    }
    EXPECT_EQ(Sql("select Prim from Formula where ID = " + std::to_string(id)), "Для проверки");

    // the first press marks, the second asks: "Нет" restores, "Да" deletes with its coefficients
    TFormulaFrm w;
    ASSERT_TRUE(w.Init(QString(), false, id));
    w.show();
    Questions.clear();
    w.DeleteFormula();
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(w.FormulaCDS->FieldByName(QStringLiteral("IsDel")).AsString(), QStringLiteral("Y"));
    Answers = {2};
    w.DeleteFormula();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions.value(0), QStringLiteral("Удалить формулу?\r\n  ДА   - Удалить;\r\n  НЕТ - Восстановить."));
    EXPECT_EQ(w.FormulaCDS->FieldByName(QStringLiteral("IsDel")).AsString(), QStringLiteral("N"));
    w.DeleteFormula();
    Answers = {3};
    w.DeleteFormula();
    EXPECT_EQ(w.FormulaCDS->FieldByName(QStringLiteral("ID")).AsInteger(), id) << "\"Отмена\" does nothing";
    Answers = {1};
    w.DeleteFormula();
    ASSERT_TRUE(w.Save()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select count(*) from Formula where ID = " + std::to_string(id)) + ":"
            + Sql("select count(*) from Formula_Koef where Key_ID = " + std::to_string(id)),
        "0:0");
}

// A copy takes the note and the coefficients, not the name, the mandatory marks or the order; closing
// without saving asks and drops it.
TEST_F(FormulaFormTest, ACopyTakesTheCoefficientsWithoutMarksOrOrderAndIsDroppedOnClosing)
{
    const std::string before = Sql("select count(*) from Formula") + ":" + Sql("select count(*) from Formula_Koef");
    TFormulaFrm w;
    ASSERT_TRUE(w.Init(QString(), false, 1));
    w.show();
    w.AddFormulaAs();
    const int id = w.FormulaCDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_GT(id, 2);
    EXPECT_TRUE(w.FormulaCDS->FieldByName(QStringLiteral("Name")).IsNull());
    EXPECT_EQ(w.FormulaCDS->FieldByName(QStringLiteral("Prim")).AsString(),
        QStringLiteral("Годовая арендная плата по методике расчёта"));
    std::vector<int> coefficients = Column(*w._FKoefCDS, "SpKoef_ID");
    std::sort(coefficients.begin(), coefficients.end());
    EXPECT_EQ(coefficients, (std::vector<int> {1, 2, 40}));
    for (w._FKoefCDS->First(); !w._FKoefCDS->Eof(); w._FKoefCDS->Next()) {
        EXPECT_EQ(w._FKoefCDS->FieldByName(QStringLiteral("Key_ID")).AsInteger(), id);
        EXPECT_TRUE(w._FKoefCDS->FieldByName(QStringLiteral("IsMain")).IsNull());
        EXPECT_TRUE(w._FKoefCDS->FieldByName(QStringLiteral("NumOrder")).IsNull());
    }
    EXPECT_EQ(w.AllKoefList->topLevelItemCount(), BookCount() - 3);
    Answers = {2};
    EXPECT_FALSE(w.CloseQuery()) << "\"Нет\" keeps the window";
    EXPECT_EQ(Questions.value(0), QStringLiteral("Вы действительно хотите выйти с потерей сделанных \r\nизменений?"));
    Answers = {1};
    EXPECT_TRUE(w.CloseQuery());
    EXPECT_FALSE(w.FormulaCDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))));
    EXPECT_EQ(Sql("select count(*) from Formula") + ":" + Sql("select count(*) from Formula_Koef"), before);
}

// The documents: a new one belongs to the formula; saving gives
// the formula the text of the first document valid today that differs from its own; the documents
// are saved with the formula.
TEST_F(FormulaFormTest, TheFormulasDocumentIsTheOneValidToday)
{
    TFormulaFrm w;
    ASSERT_TRUE(w.Init(QString(), false, 2));
    w.show();
    ASSERT_EQ(w._FDocsCDS->RecordCount(), 1);
    const QString own = w.FormulaCDS->FieldByName(QStringLiteral("Doc")).AsString();
    EXPECT_TRUE(own.startsWith(QStringLiteral("Постановление администрации № 58"))) << own.toStdString();
    const QDate today = QDate::currentDate();
    {
        TFormulaDocsFrm docs(w, true);
        docs.show();
        // the demo's document ends yesterday, the new one starts today
        w._FDocsCDS->First();
        Put(*w._FDocsCDS, "EndDat", Variant(Day(today.addDays(-1))));
        w._FDocsCDS->Post();
        docs.AddDoc();
        EXPECT_EQ(w._FDocsCDS->FieldByName(QStringLiteral("Formula_ID")).AsInteger(), 2);
        Put(*w._FDocsCDS, "Description", Variant(QStringLiteral("Постановление администрации № 77")));
        Put(*w._FDocsCDS, "BegDat", Variant(Day(today)));
        w._FDocsCDS->Post();
        docs.SaveDocs();
    }
    EXPECT_EQ(w.FormulaCDS->FieldByName(QStringLiteral("Doc")).AsString(), QStringLiteral("Постановление администрации № 77"));
    ASSERT_TRUE(w.Save()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(Description, '|' order by ID) from Formula_Docs where Formula_ID = 2"),
        "Постановление администрации № 58 «О ставках арендной платы за землю»|Постановление администрации № 77");
    Exec("delete from Formula_Docs where Formula_ID = 2 and ID > 3");
    Exec("update Formula_Docs set EndDat = null where ID = 3");
}

// Two open-ended documents of a formula over the same days are refused in the documents window; one
// that starts later ends the earlier one the day before.
TEST_F(FormulaFormTest, TheDocumentsOfAFormulaDoNotOverlap)
{
    TFormulaFrm w;
    ASSERT_TRUE(w.Init(QString(), false, 2));
    w.show();
    ASSERT_EQ(w._FDocsCDS->RecordCount(), 1); // the demo's, from 01.01.2021 with no end
    {
        TFormulaDocsFrm docs(w, true);
        docs.show();
        docs.AddDoc();
        Put(*w._FDocsCDS, "Description", Variant(QStringLiteral("Постановление администрации № 78")));
        Put(*w._FDocsCDS, "BegDat", Variant(TDateTime::EncodeDate(2021, 1, 1)));
        Errors.clear();
        EXPECT_ANY_THROW(w._FDocsCDS->Post());
        EXPECT_EQ(Errors.value(0), QStringLiteral("Обнаружено пересечение периодов действия нормативных документов!"))
            << Errors.join('|').toStdString();
        w._FDocsCDS->Cancel();
    }
    EXPECT_EQ(Sql("select count(*) from Formula_Docs where Formula_ID = 2"), "1");
}
