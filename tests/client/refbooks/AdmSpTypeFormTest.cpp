/*
 * Saves a type through its editing window three times against the fixture's database: tied to a
 * main type, with an overlong name, and with a category that does not exist. Each pass opens a new
 * window over the same book and edits the row with ID 2, so it starts from what the pass before
 * stored. SQL reads the table after each save, because a window's own rows do not show what the
 * database kept.
 */
#include "client/refbooks/AdmSpTypeForm.h"
#include "RefBooksFixture.h"
#include "db/ClientDataSet.h"

#include <QPushButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TAdmSpTypeFrm;

class AdmSpTypeFormTest : public RefBooksFixture { };

TEST_F(AdmSpTypeFormTest, ATypeIsIdentifiedWithAnotherOfItsCategoryAndSaved)
{
    // The mark is set before Init, so the list of candidates is read with type 110 already ruled
    // out.
    Exec("update AdmSpType set NoMain = 'Y' where ID = 110");
    TAdmSpTypeFrm w;
    ASSERT_TRUE(w.Init(false, QString(), &Book("AdmSpTypeCDS"), nullptr)) << Warnings.join('|').toStdString();
    w.show();
    EXPECT_TRUE(w.EditPanel->isVisibleTo(&w));
    EXPECT_FALSE(w.SelBtn->isVisibleTo(&w));
    ASSERT_TRUE(LocateByID(w.CDS, 2, QStringLiteral("ID"), QString(), false));
    // the candidates: the type's own category, not itself, none marked as never main
    QStringList names;
    for (w.LookupCDS->First(); !w.LookupCDS->Eof(); w.LookupCDS->Next())
        names << w.LookupCDS->FieldByName(QStringLiteral("ID")).AsString();
    EXPECT_EQ(names, QStringList({QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("21")}));

    w.CDS->Edit();
    w.CDS->FieldByName(QStringLiteral("AdmMainType_ID")).SetAsInteger(1);
    w.CDS->FieldByName(QStringLiteral("MenuName")).SetAsString(QStringLiteral("Нежилой фонд"));
    w.CDS->Post();
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Sql("select AdmMainType_ID || '|' || MenuName from AdmSpType where ID = 2"), "1|Нежилой фонд");

    // the type just saved is saved again from the same book; a name past the column's width keeps to it
    TAdmSpTypeFrm again;
    ASSERT_TRUE(again.Init(false, QString(), &Book("AdmSpTypeCDS"), nullptr));
    ASSERT_TRUE(LocateByID(again.CDS, 2, QStringLiteral("ID"), QString(), false));
    EXPECT_EQ(again.CDS->FieldByName(QStringLiteral("MenuName")).AsString(), QStringLiteral("Нежилой фонд")) << "reopened";
    again.CDS->Edit();
    // 300 characters go in and 256 are kept; the save succeeds instead of failing on the length.
    again.CDS->FieldByName(QStringLiteral("MenuName")).SetAsString(QString(300, QLatin1Char('x')));
    again.CDS->Post();
    ASSERT_TRUE(again.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select length(MenuName) from AdmSpType where ID = 2"), "256");

    // a category that does not exist is refused by the database: nothing changes there
    const std::string before = Sql("select concat_ws('|', AdmSpCategory_ID, MenuName) from AdmSpType where ID = 2");
    TAdmSpTypeFrm third;
    ASSERT_TRUE(third.Init(false, QString(), &Book("AdmSpTypeCDS"), nullptr));
    ASSERT_TRUE(LocateByID(third.CDS, 2, QStringLiteral("ID"), QString(), false));
    third.CDS->Edit();
    third.CDS->FieldByName(QStringLiteral("AdmSpCategory_ID")).SetAsInteger(999999);
    third.CDS->FieldByName(QStringLiteral("MenuName")).SetAsString(QStringLiteral("Другое"));
    // Post keeps the change in the window's data set; the refusal comes from the save.
    third.CDS->Post();
    Errors.clear();
    EXPECT_FALSE(third.SaveBtnClick());
    EXPECT_FALSE(Errors.isEmpty());
    EXPECT_EQ(Sql("select concat_ws('|', AdmSpCategory_ID, MenuName) from AdmSpType where ID = 2"), before);
    // The refused change is still pending, so closing asks about it; the queued answer 2 is "Нет".
    Answers = {2};
    EXPECT_TRUE(third.close()) << "\"Нет\" drops the change";
    EXPECT_FALSE(IsDataSetModified(third.CDS));
}
