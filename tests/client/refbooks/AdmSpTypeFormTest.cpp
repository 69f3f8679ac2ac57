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

    // a name past the column's width is refused by the database: nothing changes there
    TAdmSpTypeFrm again;
    ASSERT_TRUE(again.Init(false, QString(), &Book("AdmSpTypeCDS"), nullptr));
    ASSERT_TRUE(LocateByID(again.CDS, 2, QStringLiteral("ID"), QString(), false));
    EXPECT_EQ(again.CDS->FieldByName(QStringLiteral("MenuName")).AsString(), QStringLiteral("Нежилой фонд")) << "reopened";
    again.CDS->Edit();
    again.CDS->FieldByName(QStringLiteral("MenuName")).SetAsString(QString(300, QLatin1Char('x')));
    again.CDS->Post();
    Errors.clear();
    EXPECT_FALSE(again.SaveBtnClick());
    EXPECT_FALSE(Errors.isEmpty());
    EXPECT_EQ(Sql("select MenuName from AdmSpType where ID = 2"), "Нежилой фонд");
    Answers = {2};
    EXPECT_TRUE(again.close()) << "\"Нет\" drops the change";
    EXPECT_FALSE(IsDataSetModified(again.CDS));
}
