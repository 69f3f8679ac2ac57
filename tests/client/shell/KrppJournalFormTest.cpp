// The capital-repair payment journal over a real ormhost on the demo database: the main menu opens it
// on the register's documents; a distributed document is read-only; a hand-typed document is checked
// before it is saved, saved, and found again; a register of another query kind opens read-only.
#include "client/payments/krppJournalForm.h"
#include "MainWindowFixture.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <vector>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Runs the journal both as the modal window the menu opens and as a local form filled through
// Open, comparing what its buttons and editors allow with the rows in the database. The menu path
// blocks until the window closes, so a timer inspects it from inside. On the direct path FData
// belongs to the fixture and so outlives the journals declared in the test bodies.
class KrppJournalTest : public MainWindowBaseTest {
protected:
    // Each call replaces FData and destroys the dataset handed to an earlier journal, so that
    // journal must be gone first; the tests see to it with block scopes. A failed assertion here
    // leaves only this helper, and the calling test runs on.
    void Open(payments::TkrppJournalFrm& AJournal, int AReestr = 101)
    {
        FData = services::GetNewReestrDataSet(25);
        ASSERT_TRUE(AJournal.InitSingly(AReestr, 0, false, {}, {}, FData.get()));
    }
    // The walk leaves the cursor past the last row, so a caller has to position the dataset again
    // before reading fields.
    static std::vector<int> IDs(db::TDataSet& ADataSet)
    {
        std::vector<int> r;
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            r.push_back(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
        return r;
    }
    // Joins the lists visible in this class with those of ClientFixture, so a text is found
    // whichever pair it was reported to.
    QString Messages() const
    {
        return (Errors + Warnings + ClientFixture::Errors + ClientFixture::Warnings).join(QLatin1Char('|'));
    }
    std::unique_ptr<db::TDataSet> FData;
};

} // namespace

TEST_F(KrppJournalTest, TheMenuOpensTheRegistersDocumentsAndADistributedOneIsReadOnly)
{
    TMain main(*FDM);
    QString title, count;
    std::vector<int> ids;
    // Each flag starts at the opposite of what is expected, so a document that Locate does not
    // find fails the test instead of passing unnoticed.
    bool seen = false, distributedEditable = true, openEditable = false, distributedDeletable = true;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The cast gives null while no modal window is up or another kind is on top, and the next
        // tick tries again. Once seen is set, later ticks do nothing.
        auto* j = dynamic_cast<payments::TkrppJournalFrm*>(QApplication::activeModalWidget());
        if (!j || seen)
            return;
        seen = true;
        title = j->windowTitle();
        count = j->StatusCountPanel->text();
        ids = IDs(*j->CDS);
        if (j->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1)), {})) {
            // The row is only located here, not edited, so CanEdit is called for the new row
            // before the editor and the button are read.
            j->CanEdit();
            distributedEditable = !j->SummaDBEdit->ReadOnly();
            distributedDeletable = j->DelBtn->isEnabled();
        }
        if (j->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(3)), {})) {
            j->CanEdit();
            openEditable = !j->SummaDBEdit->ReadOnly() && j->DelBtn->isEnabled();
        }
        // A picture is written only when the environment variable names a directory; an ordinary
        // run leaves no file.
        if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
            j->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/krppJournalFrm.png"));
        // Closing the window ends its modal loop and lets the menu action's trigger return to the
        // test.
        j->close();
    });
    // The timer must be running before the trigger, which does not return while the journal is
    // open.
    closer.start();
    QAction* item = main.findChild<QAction*>(QStringLiteral("krppJournal1N"));
    ASSERT_TRUE(item);
    item->trigger();
    closer.stop();
    // Without this stop, a window that never appeared would show up as a string of misleading
    // mismatches in the values below.
    ASSERT_TRUE(seen) << Messages().toStdString();
    EXPECT_EQ(title, QStringLiteral("Журнал платежных документов оплаты взносов на капитальный ремонт. Жилой фонд"));
    EXPECT_EQ(ids, (std::vector<int> {3, 2, 1})); // newest first
    EXPECT_TRUE(count.startsWith(QStringLiteral(" Записей: 3"))) << count.toStdString();
    EXPECT_FALSE(distributedEditable);
    EXPECT_FALSE(distributedDeletable);
    EXPECT_TRUE(openEditable);
}

TEST_F(KrppJournalTest, AHandTypedDocumentIsCheckedSavedAndFoundAgain)
{
    TMain main(*FDM);
    // The count is kept as the text the query returns and compared as text, so the test does not
    // depend on how many documents the demo holds.
    const std::string before = Sql("select count(*) from krppJournal");
    {
        payments::TkrppJournalFrm journal;
        Open(journal);
        journal.show();
        journal.AddBtn->click();
        ASSERT_EQ(journal.CDS->State(), db::dsInsert);
        // the demo's only operator is taken; the operation is the operators' payment
        EXPECT_EQ(journal.CDS->FieldByName(QStringLiteral("krSpSubj_ID")).AsInteger(), 1);
        EXPECT_EQ(journal.CDS->FieldByName(QStringLiteral("krSpNPType_ID")).AsInteger(), 21);
        journal.CDS->FieldByName(QStringLiteral("PlatNum")).SetAsString(QStringLiteral("4501"));
        // The two dates differ on purpose of the check: 10 April and 1 April would expose a swap
        // of the columns in the query after the save.
        journal.CDS->FieldByName(QStringLiteral("Dat")).SetAsDateTime(TDateTime::FromQDate(QDate(2024, 4, 10)));
        journal.CDS->FieldByName(QStringLiteral("OnDat")).SetAsDateTime(TDateTime::FromQDate(QDate(2024, 4, 1)));

        struct TCase {
            const char* Sum;
            const char* Message;
        };
        const TCase refused[] = {{"-1", "Сумма Должна быть положительна!"}, {"0", "Сумма обязательно должна быть указана!"}};
        for (const TCase& c : refused) {
            SCOPED_TRACE(c.Sum);
            // The refused row stays in insert state, so each case overwrites the sum of the same
            // document, and the valid sum later saves that very row.
            journal.CDS->FieldByName(QStringLiteral("Summa")).SetAsString(QString::fromLatin1(c.Sum));
            // Both pairs of lists feed Messages, so the errors are emptied in both; otherwise a
            // text from an earlier click could satisfy the check.
            Errors.clear();
            ClientFixture::Errors.clear();
            journal.SaveBtn->click();
            EXPECT_TRUE(Messages().contains(QString::fromUtf8(c.Message))) << Messages().toStdString();
            EXPECT_EQ(journal.CDS->State(), db::dsInsert); // the row stays in edit
            EXPECT_EQ(Sql("select count(*) from krppJournal"), before);
        }
        journal.CDS->FieldByName(QStringLiteral("Summa")).SetAsString(QStringLiteral("1530.00"));
        journal.SaveBtn->click();
        // concat_ws leaves out nulls, so a column that was not saved shortens the string and
        // breaks the comparison. The date casts drop any time part.
        EXPECT_EQ(Sql("select concat_ws('|', krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, Summa, Dat::date, OnDat::date) "
                      "from krppJournal where PlatNum = '4501'"),
            "101|1|21|1530.00|2024-04-10|2024-04-01")
            << Messages().toStdString();
    }
    {
        // reopened: the note of the new document changed and saved
        payments::TkrppJournalFrm journal;
        // The first form is already destroyed, so this one has to read the document back from the
        // database.
        Open(journal);
        journal.show();
        // std::stoi throws on text that is not a number, which ends the test here if no ID comes
        // back.
        const int id = std::stoi(Sql("select ID from krppJournal where PlatNum = '4501'"));
        ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)), {}));
        EXPECT_FALSE(journal.PrimDBEdit->ReadOnly());
        journal.CDS->Edit();
        journal.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Взносы за март"));
        journal.SaveBtn->click();
        EXPECT_EQ(Sql("select Prim from krppJournal where PlatNum = '4501'"), "Взносы за март");
        // and deleted on the question's "Да"
        journal.DelBtn->click();
        EXPECT_TRUE(Questions.contains(QStringLiteral("Вы действительно хотите удалить информацию о платеже?")));
        // The count is read only after Save, so what is checked is the deletion as the database
        // has it.
        journal.SaveBtn->click();
        EXPECT_EQ(Sql("select count(*) from krppJournal"), before);
    }
}

TEST_F(KrppJournalTest, TheAllOperatorsRegisterOpensReadOnly)
{
    TMain main(*FDM);
    payments::TkrppJournalFrm journal;
    Open(journal, 100);
    journal.show();
    EXPECT_FALSE(journal.CanEditMode);
    EXPECT_FALSE(journal.AddBtn->isEnabled());
    // A row must be present, so that the read-only editor below is judged on a document and not on
    // an empty journal.
    ASSERT_FALSE(journal.CDS->IsEmpty()) << Messages().toStdString();
    EXPECT_TRUE(journal.SummaDBEdit->ReadOnly());
}
