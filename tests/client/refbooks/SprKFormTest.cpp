/*
 * Drives the TSprKFrm window against the test database. The window works on two linked data sets:
 * CDS holds the rows of a reference book, _CDS the dated values of its current row. Tests open the
 * window, edit through these data sets or the window's own methods, and then compare the tables by
 * Sql. Edits stay in memory until SaveChanges, and a refusal is read from the message lists of the
 * fixture. The data sets given by Book outlive a window, so a test that changes a table behind an
 * open book closes that book before it relies on the new rows.
 */
#include "client/refbooks/SprKForm.h"
#include "RefBooksFixture.h"
#include "client/refbooks/Spr2KForm.h"
#include "client/services/core/CardInterfaces.h"
#include "db/ClientDataSet.h"
#include "ui/DataEditor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TSprKFrm;

// Adds only an opener for books without a master; the test of the districts calls Init itself
// because it has to pass a city and a locality.
class SprKFormTest : public RefBooksFixture {
protected:
    // The book's data set is found by the table name plus "CDS", so "SpKoef" gives
    // Book("SpKoefCDS"), while AValues is already a full name. Tests that need no particular row
    // leave AInitID at -1.
    std::unique_ptr<TSprKFrm> Open(const char* ATable, const char* AValues, int AInitID = -1)
    {
        auto w = std::make_unique<TSprKFrm>();
        // The two -1 arguments stand where the districts' test passes its city and locality: these
        // books are opened without either.
        w->Init(QString::fromLatin1(ATable), QStringLiteral("Коэффициенты"), AInitID, false, -1, -1,
            &Book((std::string(ATable) + "CDS").c_str()), &Book(AValues));
        w->show();
        return w;
    }
};

TEST_F(SprKFormTest, AValueAddedInThePanelIsSavedWithTheBookAndTheValueOfTodayReachesTheRow)
{
    auto w = Open("SpKoef", "_SpKoefKCDS", 6);
    ASSERT_EQ(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 6);
    EXPECT_EQ(w->KoefLabel->text(), QStringLiteral("Коэффициенты"));
    // Counted first, so that the later checks compare with before + 1 and do not depend on how
    // many values the demo row has.
    const int before = std::stoi(Sql("select count(*) from SpKoefK where Sp_ID = 6"));
    // the demo's value from 2020 is closed the day before the new one begins
    Exec("update SpKoefK set EndDat = '2023-12-31' where Sp_ID = 6");
    // The update went straight to the database, so the open data sets still hold the old EndDat.
    // They are closed and set up again; otherwise the new period would be compared with outdated
    // rows.
    w->CDS->Close();
    w->_CDS->Close();
    w->SetupSpr();
    ASSERT_TRUE(w->AddK());
    // Only the beginning is set. The earlier period ends on 2023-12-31 and this one starts on
    // 2024-01-01, so the two adjoin without sharing a day.
    w->_CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 1, 1)));
    w->_CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(1.75);
    ASSERT_TRUE(w->SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(std::stoi(Sql("select count(*) from SpKoefK where Sp_ID = 6")), before + 1);
    // The saved value also becomes K of the parent row, as its period has begun and was given no
    // end. The cast to numeric(10,2) gives a text with two decimals whatever the scale of the
    // column.
    EXPECT_EQ(Sql("select K::numeric(10,2)::text from SpKoef where ID = 6"), "1.75");

    // an overlapping period is refused and nothing reaches the database
    Errors.clear();
    // The refusal below is expected with automatic correction of crossing periods switched off, so
    // the setting is changed before the second value is added.
    services::CheckSettings().AutoCorrectCrossPeriods = false;
    ASSERT_TRUE(w->AddK());
    // 2024-06-01 falls inside the period saved above, which runs from 2024-01-01 and was given no
    // end.
    w->_CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 6, 1)));
    w->_CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(3);
    EXPECT_FALSE(w->SaveChanges());
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Обнаружено пересечение периодов действия коэфициентов!")});
    EXPECT_EQ(std::stoi(Sql("select count(*) from SpKoefK where Sp_ID = 6")), before + 1);
    // The refused value is still pending in the window; it is dropped so that nothing unsaved
    // remains when the window is destroyed.
    w->DropChanges();
}

TEST_F(SprKFormTest, TheBudgetCodesShowTheirChronologyAndPercentBooksSaySo)
{
    {
        // The inner block destroys this window before the next book is opened. A budget code shows
        // its own panel in place of the value panel.
        auto w = Open("SpKBK", "_SpKBKHistCDS");
        EXPECT_EQ(w->KoefLabel->text(), QStringLiteral("Хронология"));
        EXPECT_TRUE(w->KBKPanel->isVisibleTo(w.get()));
        EXPECT_FALSE(w->ValPanel->isVisibleTo(w.get()));
    }
    // The constant goes in before the window is opened, because the title and the label are
    // checked right after opening with no call that would refresh them.
    Exec("insert into Const (ID, Name, WorkName, Val) values (9901, 'Проценты', 'SpKoefUseProcent', 'Y')");
    auto w = Open("SpKoef", "_SpKoefKCDS");
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(". Значения заданы в процентах")));
    EXPECT_EQ(w->ValLabel->text(), QStringLiteral("Величина, %"));
}

// Opened on a city and one of its localities, the list takes the locality only as it opens: a city chosen
// afterwards lists all its rows, and the first city chosen again does not bring the locality back.
TEST_F(SprKFormTest, ACityChosenAfterTheOpeningListsAllItsRowsWithoutTheLocality)
{
    auto w = std::make_unique<TSprKFrm>();
    // The last two numbers are the city and the locality the window opens on; both are 1 here.
    ASSERT_TRUE(w->Init(QStringLiteral("SpRai"), QStringLiteral("Классификатор районов города"), -1, false, 1, 1,
        &Book("SpRaiCDS"), &Book("_SpRaiKCDS")));
    w->show();
    ASSERT_TRUE(w->MasterPanel->isVisibleTo(w.get()));
    ASSERT_TRUE(w->MasterDBLEdit->isEnabled());
    const std::string firstCity = Sql("select count(*) from SpRai where SpGorod_ID = 1");
    // A city without rows would make the second pass of the loop prove nothing, since an empty
    // list looks the same with or without the locality.
    ASSERT_NE(firstCity, "0");
    // The order matters: city 2 comes first and city 1 second, so the second pass returns to the
    // city of the opening, where a remembered locality would cut the list short.
    for (const auto& [city, rows] : {std::pair {2, Sql("select count(*) from SpRai where SpGorod_ID = 2")}, {1, firstCity}}) {
        w->MasterDBLEdit->SetKey(Variant(int32_t(city)));
        w->BuildMasterFilter();
        EXPECT_EQ(std::to_string(w->GridRowCount()), rows) << "city " << city;
        EXPECT_FALSE(w->CDS->Filter().contains(QLatin1String("SpNp_ID"), Qt::CaseInsensitive)) << w->CDS->Filter().toStdString();
        // The expected state follows from the count: with "0" rows the action must be disabled,
        // with one or more it must be enabled.
        EXPECT_EQ(w->actAddK->isEnabled(), rows != "0") << "a value is added only to a row the list shows, city " << city;
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(SprKFormTest, AValueIsNotAddedWithoutACodeOfTheDatabase)
{
    auto w = Open("SpKoef", "_SpKoefKCDS", 6);
    // Without its sequence the database can give no ID for a new value, so AddK has to fail. The
    // row count taken next shows that no half-made row stays behind in _CDS.
    Exec("drop sequence gen.spkoefk");
    const int rows = w->_CDS->RecordCount();
    EXPECT_FALSE(w->AddK());
    EXPECT_EQ(w->_CDS->RecordCount(), rows);
    EXPECT_FALSE(Errors.isEmpty() && Warnings.isEmpty()) << "the failing generator says so";
}

// "Добавить запись как...": the copy and its three values go to the server in one call.
TEST_F(SprKFormTest, ARowAddedAsACopyTakesItsValuesAndIsSavedWithThem)
{
    // The source has both a WorkName, which the copy must lose, and a Litera, which it must keep.
    // Its three values differ in number and in period, so a lost or swapped copy shows up in the
    // final query.
    Exec("insert into SpKoef (ID, Name, FullName, Ur, WorkName, Litera) values (930, 'Пробный', 'Коэффициент пробный', 2, "
         "'Probe', 'П');"
         "insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values (9300, 930, 1, '2020-01-01', '2020-12-31'),"
         "(9301, 930, 1.5, '2021-01-01', '2021-12-31'), (9302, 930, 2, '2022-01-01', null)");
    auto w = Open("SpKoef", "_SpKoefKCDS", 930);
    ASSERT_EQ(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 930);
    EXPECT_TRUE(w->actAddAs->isEnabled());
    ASSERT_TRUE(w->AddAs()) << Errors.join(QLatin1Char('|')).toStdString();
    // AddAs leaves the window on the new row, so the ID read here belongs to the copy and serves
    // the later queries.
    const int id = w->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_NE(id, 930);
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Пробный (2)"));
    EXPECT_TRUE(w->CDS->FieldByName(QStringLiteral("WorkName")).IsNull()) << "the work name stays with the level 5 only";
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("Litera")).AsString(), QStringLiteral("П"));
    EXPECT_EQ(w->_CDS->RecordCount(), 3) << "the copies show under the new row";
    ASSERT_TRUE(w->SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
    const std::string sid = std::to_string(id);
    EXPECT_EQ(Sql("select Name || '|' || coalesce(WorkName, '-') || '|' || Ur from SpKoef where ID = " + sid), "Пробный (2)|-|2");
    // The cast to numeric(4,1) turns 1 into "1.0", and ordering by BegDat keeps the expected text
    // independent of the IDs the copied values were given.
    EXPECT_EQ(
        Sql("select string_agg(Val::numeric(4,1) || ' ' || BegDat::date, ',' order by BegDat) from SpKoefK where Sp_ID = " + sid),
        "1.0 2020-01-01,1.5 2021-01-01,2.0 2022-01-01");
    EXPECT_EQ(Sql("select count(*) from SpKoefK where Sp_ID = 930"), "3") << "the source keeps its values";

    // reopened, the copy is found with its values
    w.reset();
    // The books keep their rows after the window is gone. Closing them makes the next window read
    // the server, so the copy is found as it was stored and not as it was left in memory.
    Book("SpKoefCDS").Close();
    Book("_SpKoefKCDS").Close();
    auto again = Open("SpKoef", "_SpKoefKCDS", id);
    EXPECT_EQ(again->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), id);
    EXPECT_EQ(again->_CDS->RecordCount(), 3);
}

TEST_F(SprKFormTest, TheZoneButtonsOpenTheMatrixOfTheRowAndACodeLosesItsSubject)
{
    {
        auto w = Open("SpZona", "_SpZonaKCDS", 1);
        EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("K")).DisplayText(), QStringLiteral("1,3")) << "no zeros of numeric(27,17)";
        // Moving the row of CDS is enough to change the contents of _CDS; the test makes no
        // separate call to load the values.
        ASSERT_TRUE(LocateByID(w->CDS, 2, QStringLiteral("ID"), QString(), false));
        ASSERT_FALSE(w->_CDS->IsEmpty()) << "zone 2's values, read as the row moved";
        EXPECT_EQ(w->_CDS->FieldByName(QStringLiteral("Val")).DisplayText(), QStringLiteral("1"));
        ASSERT_TRUE(LocateByID(w->CDS, 1, QStringLiteral("ID"), QString(), false));
        EXPECT_TRUE(w->SpZonaNaznPanel->isVisibleTo(w.get()));
        EXPECT_TRUE(w->SpZonaNaznNlgPanel->isVisibleTo(w.get()));
        QString filter;
        // No count can be -1, so the comparison fails if the timer finds no matrix window.
        int rows = -1;
        // ShowZoneMatrix returns only after the matrix is closed, so the check is queued
        // beforehand and runs from the event loop inside that call. The captured locals stay alive
        // until it returns.
        QTimer::singleShot(0, [&filter, &rows] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* m = dynamic_cast<client::refbooks::TSpr2kFrm*>(top); m && m->isVisible()) {
                    filter = m->CDS->Filter();
                    rows = m->CDS->RecordCount();
                    m->close();
                }
        });
        ASSERT_TRUE(w->ShowZoneMatrix(false));
        EXPECT_EQ(filter, QStringLiteral("SpZona_ID=1")) << "the zone's cells, every purpose";
        // The matrix of one zone has a cell for each purpose, so its rows are as many as those of
        // SpLZNazn.
        EXPECT_EQ(rows, std::stoi(Sql("select count(*) from SpLZNazn")));
        EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 1) << "back on its row";
    }
    {
        auto w = Open("SpLZNaznNlg", "_SpLZNaznNlgKCDS");
        EXPECT_FALSE(w->SpZonaNaznPanel->isVisibleTo(w.get()));
        EXPECT_TRUE(w->SpZonaNaznNlgPanel->isVisibleTo(w.get()));
        EXPECT_FALSE(w->actGISGMP_Subj_Name_Choose->isVisible());
    }
    Exec("update SpKBK set GISGMP_Subj_ID = 300, GISGMP_Subj_Name = 'Комитет' where ID = (select min(ID) from SpKBK)");
    // The subject was written past the data set; the book is closed so that the window opens on a
    // row that already has it.
    Book("SpKBKCDS").Close();
    auto w = Open("SpKBK", "_SpKBKHistCDS", std::stoi(Sql("select min(ID) from SpKBK")));
    EXPECT_TRUE(w->actGISGMP_Subj_Name_Choose->isVisible());
    ASSERT_TRUE(w->ClearGISGMPSubject());
    EXPECT_TRUE(w->CDS->FieldByName(QStringLiteral("GISGMP_Subj_ID")).IsNull());
    EXPECT_TRUE(w->CDS->FieldByName(QStringLiteral("GISGMP_Subj_Name")).IsNull());
    // The clearing is checked in the data set only, and the edit is cancelled instead of being
    // saved.
    w->CDS->Cancel();
}

// The value editor shows a coefficient as the grid does (no zeros of numeric(27,17)), and a value typed
// there is saved as typed.
TEST_F(SprKFormTest, TheValueEditorShowsAndTakesTheNumberWithoutTheZerosOfItsScale)
{
    auto w = Open("SpZona", "_SpZonaKCDS", 1);
    ASSERT_FALSE(w->_CDS->IsEmpty());
    auto* line = qobject_cast<QLineEdit*>(w->ValDBEdit->InnerWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), w->_CDS->FieldByName(QStringLiteral("Val")).DisplayText());
    // This check relies on the demo value having no zero of its own at the end; a value such as 10
    // would fail it though shown correctly.
    EXPECT_FALSE(line->text().endsWith(QLatin1Char('0'))) << line->text().toStdString();
    // The ID is remembered before the edit so that the final query reads the same value row.
    const std::string id = w->_CDS->FieldByName(QStringLiteral("ID")).AsString().toStdString();
    line->selectAll();
    line->insert(QStringLiteral("1,45"));
    // The typed text has to reach the field before Post, otherwise the old value would be posted.
    // It is typed with a comma, "1,45", and read from the database with a point, "1.45".
    w->ValDBEdit->FinishEditing();
    w->_CDS->Post();
    EXPECT_EQ(line->text(), QStringLiteral("1,45"));
    ASSERT_TRUE(w->SaveChanges())
        << (Errors + Warnings + ClientFixture::Errors + ClientFixture::Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select Val::numeric(10,2)::text from SpZonaK where ID = " + id), "1.45");
}

// Without the subjects' list in the program "Выбрать субъекта" of a budget code opens the record dialog
// on the subject's code; the code found gives the subject's name.
TEST_F(SprKFormTest, ABudgetCodesSubjectIsGivenByItsCodeInTheRecordDialog)
{
    const int kbk = std::stoi(Sql("select min(ID) from SpKBK"));
    auto w = Open("SpKBK", "_SpKBKHistCDS", kbk);
    ASSERT_TRUE(w->actGISGMP_Subj_Name_Choose->isEnabled());
    // The action runs the dialog to its end, so the input is queued and performed while the dialog
    // is open. The lambda takes the raw pointer; the test keeps the ownership.
    QTimer::singleShot(0, [w = w.get()] {
        auto& e = *w->EditForm;
        EXPECT_EQ(e.focusWidget(), e.SubjEdit);
        EXPECT_EQ(e.SubjLabel->text(), QStringLiteral("Субъект, администрирующий КБК (для ГИС ГМП)"));
        e.SubjEdit->setText(QStringLiteral("302"));
        e.OkBtn->click();
    });
    w->actGISGMP_Subj_Name_Choose->trigger();
    // The dialog fills only the current row of CDS: code 302 typed there brings both the ID and
    // the name. The database gets them with SaveChanges.
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("GISGMP_Subj_ID")).AsInteger(), 302);
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("GISGMP_Subj_Name")).AsString(), QStringLiteral("МУП «Горводоканал»"));
    ASSERT_TRUE(w->SaveChanges())
        << (Errors + Warnings + ClientFixture::Errors + ClientFixture::Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select GISGMP_Subj_ID || '|' || GISGMP_Subj_Name from SpKBK where ID = " + std::to_string(kbk)),
        "302|МУП «Горводоканал»");
}

// A budget code given its payments' register for the first time offers to give it, with its state of
// payment documents, to every payment of the code: the book is saved first; a later change asks nothing.
TEST_F(SprKFormTest, ABudgetCodeGivenItsPaymentsRegisterGivesItToEveryPaymentOfTheCode)
{
    // Payments are matched by the text of the code, so a row with a blank KBK would not do.
    const int kbk = std::stoi(Sql("select min(ID) from SpKBK where trim(coalesce(KBK, '')) <> ''"));
    const std::string code = Sql("select KBK from SpKBK where ID = " + std::to_string(kbk));
    const std::string state = Sql("select min(ID) from SpPlatState");
    // The empty register makes the later change the first one, and the state is filled so that
    // there is something to pass on to the payments.
    Exec("update SpKBK set SpUNPReestr2_ID = null, SpPlatState_ID = " + state + " where ID = " + std::to_string(kbk));
    // One payment has no register and the other already has 210. Both must end with 200, so a
    // register given earlier is replaced too.
    Exec("insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, PlatNum, Dat, Summa, SpBase_ID, KBK) values "
         "(96001, null, null, '1', '2024-04-02', 10.00, 1, '"
        + code + "'), (96002, 210, null, '2', '2024-04-03', 5.00, 1, '" + code + "')");
    Book("SpKBKCDS").Close();
    auto w = Open("SpKBK", "_SpKBKHistCDS", kbk);
    ASSERT_EQ(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), kbk);
    // The reply is put in place before the edit, because the question comes up and is answered
    // before Post returns.
    Answers = {1};
    w->CDS->Edit();
    w->CDS->FieldByName(QStringLiteral("SpUNPReestr2_ID")).SetAsInteger(200);
    w->CDS->Post();
    ASSERT_EQ(Questions.size(), 1) << Questions.join('|').toStdString();
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Проставить всем платежам с данным КБК указанный реестр")));
    EXPECT_EQ(Sql("select SpUNPReestr2_ID from SpKBK where ID = " + std::to_string(kbk)), "200") << "the book was saved first";
    EXPECT_EQ(Sql("select string_agg(SpUNPReestr_ID || ':' || SpPlatState_ID, ',' order by ID) from UppJournal where ID in "
                  "(96001, 96002)"),
        "200:" + state + ",200:" + state);
    // The number in the message covers all payments of the code, including those the database had
    // before the two inserted here, so it is counted by the same condition.
    EXPECT_TRUE(Infos.contains(QStringLiteral("Операция выполнена!\r\nИзменено платежей: ")
        + QString::fromStdString(Sql("select count(*) from UppJournal where KBK = '" + code + "'")) + QLatin1Char('.')))
        << Infos.join('|').toStdString();
    // the register changed again: no question
    Questions.clear();
    // The register now goes from 200 to 210, that is, from a filled value, which is not a first
    // assignment.
    w->CDS->Edit();
    w->CDS->FieldByName(QStringLiteral("SpUNPReestr2_ID")).SetAsInteger(210);
    w->CDS->Post();
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join('|').toStdString();
    w->DropChanges();
}
