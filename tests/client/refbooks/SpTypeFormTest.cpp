/*
 * Opens the book window on SpNazn record 2, which has link rows to types 2 and 17, and drives the
 * modal type chooser that EditReestrList raises. One ticked type is toggled off inside that
 * dialog, then the window is saved and the link table read back.
 */
#include "client/refbooks/SpTypeForm.h"
#include "RefBooksFixture.h"
#include "client/refbooks/SprForm.h"

#include <QApplication>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

class SpTypeFormTest : public RefBooksFixture { };

TEST_F(SpTypeFormTest, ARowsRegisterTypesOpenTickedAndAnUntickedOneLosesItsLink)
{
    Exec("insert into sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID) values (9001, 'SpNazn', 2, 2), (9002, 'SpNazn', 2, "
         "17)");
    client::refbooks::TSprFrm w;
    w.Init(QStringLiteral("SpNazn"), QStringLiteral("Назначения"), 2, false, 0, -1, -1, -1, &Book("SpNaznCDS"));
    w.show();
    ASSERT_TRUE(w.CanReestrListVisible);
    w.ShowReestrPanel(true);
    QStringList ticked;
    // Queued before EditReestrList, because that call does not return until the chooser closes;
    // the callback runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&ticked] {
        auto* chooser = dynamic_cast<client::refbooks::TSpTypeFrm*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        db::TDataSet& types = *chooser->CDS;
        // IsChoose is tested for null first, so a type with no mark counts as unticked.
        for (types.First(); !types.Eof(); types.Next())
            if (!types.FieldByName(QStringLiteral("IsChoose")).IsNull()
                && types.FieldByName(QStringLiteral("IsChoose")).AsBoolean())
                ticked << types.FieldByName(QStringLiteral("ID")).AsString();
        LocateByID(&types, 17, QStringLiteral("ID"), QString(), false);
        chooser->ToggleCurrent();
        chooser->Select();
    });
    w.EditReestrList();
    EXPECT_EQ(ticked, (QStringList {QStringLiteral("2"), QStringLiteral("17")}));
    ASSERT_TRUE(w.SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        Sql("select string_agg(AdmSpType_ID::text, ',') from sysSpTypeIDList where SpTableName = 'SpNazn' and Sp_ID = 2"), "2");
    // The calculated list wraps each code in bars: links 2 and 17 less 17 leave "|2|".
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("Calc_AdmSpTypeIDList")).AsString(), QStringLiteral("|2|"));
}
