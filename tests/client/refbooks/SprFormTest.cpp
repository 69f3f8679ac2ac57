/*
 * Exercises the general reference-book window over several tables: filtering by a master record,
 * adding and changing rows in the record dialog, saving, choosing, flag columns and export. Most
 * tests open a window, queue a zero-delay timer that will fill the modal dialog, call
 * ShowEditForm, and then compare the dataset, the grid and the table. Answers holds the replies to
 * questions the window asks, while Errors, Warnings, Infos and Questions collect what it said.
 * Changes stay in the dataset until SaveChanges, so SQL checks come after it.
 */
#include "client/refbooks/SprForm.h"
#include "RefBooksFixture.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/openers/SprOpeners.h"
#include "db/ClientDataSet.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TSprFrm;

class SprFormTest : public RefBooksFixture {
protected:
    // Opens the book whose dataset is named after the table with "CDS" added, so "SpStreet" uses
    // SpStreetCDS. AInitID is the record to stand on, AChoose opens the book for picking a row,
    // and AMasterID is the owner record that limits the list, such as a town for streets. The
    // dataset belongs to the fixture, so windows opened one after another work on the same one.
    std::unique_ptr<TSprFrm> Open(const char* ATable, int AInitID = -1, bool AChoose = false, int AMasterID = -1)
    {
        auto w = std::make_unique<TSprFrm>();
        w->Init(QString::fromLatin1(ATable), QStringLiteral("Справочник"), AInitID, AChoose, 0, AMasterID, -1, -1,
            &Book((std::string(ATable) + "CDS").c_str()));
        w->show();
        return w;
    }
    // The record dialog of the next add or change gets the texts and is closed with "Применить".
    void FillDialog(TSprFrm& AWindow, const QString& AName, const QString& AFullName = QString())
    {
        // Has to be queued before ShowEditForm, which blocks until the dialog closes. The texts
        // are captured by value because this function has returned by the time the callback runs;
        // the window is captured by reference and must outlive it. Both the line edit and the memo
        // are filled, so the name arrives whichever of them the book uses.
        QTimer::singleShot(0, [&AWindow, AName, AFullName] {
            auto& e = *AWindow.EditForm;
            e.NameEdit->setText(AName);
            e.NameMemo->setPlainText(AName);
            e.FullNameEdit->setText(AFullName.isEmpty() ? AName : AFullName);
            Proposed = e.IDEdit->text();
            e.OkBtn->click();
        });
    }
    // Code the dialog offered when it was last filled, kept so that a test can find the new row by
    // SQL afterwards. It is static, so the timer callbacks reach it without capturing the fixture.
    static inline QString Proposed;
};

TEST_F(SprFormTest, AStreetBookOpenedWithATownListsItsStreetsAndANewStreetGetsTheTown)
{
    // The last argument is the town, so the list starts with the streets of town 2.
    auto w = Open("SpStreet", -1, false, 2);
    EXPECT_TRUE(w->MasterPanel->isVisible());
    EXPECT_TRUE(w->SpNPPanel->isVisible());
    EXPECT_EQ(w->GridRowCount(), std::stoi(Sql("select count(*) from SpStreet where SpGorod_ID = 2")));
    // another town: the rows of that town, the user's base condition kept
    w->MasterDBLEdit->SetKey(Variant(int32_t(1)));
    w->BuildMasterFilter();
    EXPECT_EQ(w->GridRowCount(), std::stoi(Sql("select count(*) from SpStreet where SpGorod_ID = 1")));
    EXPECT_TRUE(w->CDS->Filter().contains(QStringLiteral("SpGorod_ID = 1")));

    FillDialog(*w, QStringLiteral("Новая"), QStringLiteral("ул. Новая"));
    // Mode 1 adds a record and mode 2 changes the current one.
    ASSERT_TRUE(w->ShowEditForm(1));
    // FillDialog types no town, so the 1 comes from the master record chosen in the window.
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("SpGorod_ID")).AsInteger(), 1);
    ASSERT_TRUE(w->SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select SpGorod_ID || '|' || FullName from SpStreet where ID = " + Proposed.toStdString()), "1|ул. Новая");
}

TEST_F(SprFormTest, AddProposesTheNextCodeAfterTheLargestAndAsksToRepairALaggingGenerator)
{
    // Puts the generator behind the codes already in the table, so its next number cannot serve as
    // the proposal and the code after the largest is offered instead.
    Exec("select setval('gen.sptelvlad', 1)");
    auto w = Open("SpTelVlad");
    const int max = std::stoi(Sql("select max(ID) from SpTelVlad"));
    FillDialog(*w, QStringLiteral("Юрист"));
    ASSERT_TRUE(w->ShowEditForm(1));
    EXPECT_EQ(Proposed.toInt(), max + 1);
    Answers = {1}; // repair the generator
    ASSERT_TRUE(w->SaveChanges());
    ASSERT_FALSE(Questions.isEmpty());
    // The proposed code did not come from the generator, so the save treats it as set by hand and
    // offers the repair.
    EXPECT_TRUE(Questions.last().startsWith(QStringLiteral("Обнаружена ручная корректировка кода записи классификатора.")));
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Успешно!")});
    EXPECT_EQ(Sql("select Name from SpTelVlad where ID = " + std::to_string(max + 1)), "Юрист");
    // the generator is ahead now: its value is proposed and nothing is asked
    Questions.clear();
    FillDialog(*w, QStringLiteral("Охрана"));
    ASSERT_TRUE(w->ShowEditForm(1));
    // Code max + 1 now belongs to the first new row, so a working generator has to give something
    // larger.
    EXPECT_GT(Proposed.toInt(), max + 1);
    ASSERT_TRUE(w->SaveChanges());
    EXPECT_TRUE(Questions.isEmpty());
    // a change reopened from the database
    w->close();
    // The new window is built before the assignment destroys the old one, which is why the old one
    // is closed first.
    w = Open("SpTelVlad", max + 1);
    FillDialog(*w, QStringLiteral("Юрисконсульт"));
    ASSERT_TRUE(w->ShowEditForm(2));
    ASSERT_TRUE(w->SaveChanges());
    EXPECT_EQ(Sql("select Name from SpTelVlad where ID = " + std::to_string(max + 1)), "Юрисконсульт");
}

TEST_F(SprFormTest, ASaveTheRulesRefuseLeavesTheDatabaseAsItWas)
{
    auto w = Open("SpTelType", 1);
    const std::string before = Sql("select Name from SpTelType where ID = 1");
    // The row is left in edit with an empty name, without Post; SaveChanges itself has to meet the
    // rule, report it and send nothing.
    w->CDS->Edit();
    w->CDS->FieldByName(QStringLiteral("Name")).SetAsString(QString());
    EXPECT_FALSE(w->SaveChanges());
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!")});
    EXPECT_EQ(Sql("select Name from SpTelType where ID = 1"), before);
    Answers = {2}; // close without saving
    w->close();
}

TEST_F(SprFormTest, OpeningRulesOfTheBooks)
{
    {
        // Each book gets its own block, so its window is destroyed before the next one opens.
        auto w = Open("SpKBKHist");
        EXPECT_FALSE(w->CanEditMode);
        EXPECT_FALSE(w->actInsert->isEnabled());
        EXPECT_FALSE(w->actDelete->isEnabled());
        EXPECT_FALSE(w->actEdit->isEnabled());
    }
    {
        auto w = Open("SpState");
        EXPECT_FALSE(w->actInsert->isEnabled()) << "no adding states";
    }
    {
        auto w = Open("SpTelType", 999);
        EXPECT_EQ(Warnings, QStringList {QStringLiteral("Запись с кодом 999 не найдена!")});
        // A code that is not found gives a warning and the window still opens, standing on the
        // first row.
        EXPECT_EQ(w->CDS->RecNo(), 1);
    }
    {
        // a book without a full name edits its name in the memo and hides the full name
        auto w = Open("SpTelType");
        EXPECT_FALSE(w->WithMemo) << "the common books have a full name";
    }
}

TEST_F(SprFormTest, ChoosingARowTheBookForbidsOrALogicallyDeletedOne)
{
    Exec("update SpNazn set ChoiceDenied = 'y' where ID = 3; update SpNazn set IsDel = 'Y' where ID = 4");
    // The choice record is shared by the whole program. It is reset here so that a value left over
    // from earlier cannot pass for a choice made below.
    services::SprChoice().Choose = false;
    {
        auto w = Open("SpNazn", 3, true);
        // The refusal leaves both the shared choice and the window as they were, so the user can
        // pick another row.
        EXPECT_FALSE(w->SelectRecord());
        EXPECT_EQ(Infos, QStringList {QStringLiteral("Выбор значения \"Склад\" запрещен!")});
        EXPECT_FALSE(services::SprChoice().Choose);
        EXPECT_TRUE(w->isVisible());
    }
    {
        auto w = Open("SpNazn", 4, true);
        EXPECT_FALSE(w->DeletedRowsHidden()) << "the chosen deleted row stays visible";
        // Reply 2 declines the question about the deleted row and nothing is chosen; reply 1
        // accepts it, and the choice then carries code 4.
        Answers = {2};
        EXPECT_FALSE(w->SelectRecord());
        EXPECT_TRUE(Questions.last().startsWith(QStringLiteral("Запись логически УДАЛЕНА")));
        Answers = {1};
        EXPECT_TRUE(w->SelectRecord());
        EXPECT_TRUE(services::SprChoice().Choose);
        EXPECT_EQ(services::SprChoice().ID, 4);
    }
    {
        auto w = Open("SpNazn");
        // With no deleted row asked for, the window hides such rows, and the grid count must match
        // the rows not marked 'Y'.
        EXPECT_TRUE(w->DeletedRowsHidden());
        EXPECT_EQ(w->GridRowCount(), std::stoi(Sql("select count(*) from SpNazn where IsDel <> 'Y'")));
    }
}

TEST_F(SprFormTest, TheRowsSystemNameIsNoColumnOfTheBook)
{
    // the archive reasons carry the names the program finds them by (WriteDown, Privat, …): no word for a clerk
    auto w = Open("SpArhReason");
    // The field has to stay in the dataset, since the test is about the grid leaving it out and
    // not about the query lacking it.
    ASSERT_TRUE(w->CDS->FindField(QStringLiteral("WorkName")));
    QStringList captions;
    // Hidden columns are skipped, so the list holds the captions a user can see. Both the Russian
    // caption and the bare field name are checked, in case the column appears without its caption.
    for (int c = 0; c < w->Grid->model()->columnCount(); ++c)
        if (!w->Grid->isColumnHidden(c))
            captions << w->Grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Наименование"))) << captions.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(captions.contains(QStringLiteral("Системное наименование"))) << captions.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(captions.contains(QStringLiteral("WorkName")));
}

TEST_F(SprFormTest, TheOpenerOfTheServiceLayerReachesTheWindow)
{
    // the window the menus and look-up editors open by its contract, closed at once
    QTimer::singleShot(0, [] {
        // The opener creates the window itself, so the test looks for it among the application's
        // top-level widgets. The search is queued beforehand, to run once the opener's event loop
        // is turning.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* spr = dynamic_cast<TSprFrm*>(w); spr && spr->isVisible())
                spr->close();
    });
    services::ShowSpr(
        &Book("SpTelTypeCDS"), QStringLiteral("SpTelType"), QStringLiteral("Типы телефонов"), false, nullptr, nullptr);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(SprFormTest, KeyColumnsShowTheNamesTheyPointAtAndYesNoColumnsAreCheckBoxesTheBookMayRefuse)
{
    {
        auto w = Open("SpStreet", 1);
        // The current grid row is asked for because the grid's order need not follow the codes;
        // Open has placed it on record 1.
        const int row = w->Grid->Model().CurrentRow();
        EXPECT_EQ(w->CellText(row, QStringLiteral("SpStreetPrefix_ID")), QStringLiteral("ул."));
        EXPECT_EQ(w->CellText(row, QStringLiteral("Name")), QStringLiteral("Советская"));
    }
    // Gives type 4 a flag that is already on, so that switching it off can be tried on a type that
    // may not switch flags on.
    Exec("update SpOwnerType set FullName = Name; update SpOwnerType set MayCross = 'Y' where ID = 4");
    Book("SpOwnerTypeCDS").Close(); // read at the log-in, before the change
    auto w = Open("SpOwnerType", 1);
    EXPECT_TRUE(w->IsFlagColumn(QStringLiteral("MayCross")));
    EXPECT_TRUE(w->IsFlagColumn(QStringLiteral("UseDolja")));
    EXPECT_FALSE(w->IsFlagColumn(QStringLiteral("WorkName")));
    EXPECT_EQ(w->CellText(w->Grid->Model().CurrentRow(), QStringLiteral("MayCross")), QString()) << "a check box, no text";
    // the balance holder and the land user never get several subjects for a period or a share
    EXPECT_FALSE(w->ToggleFlag(QStringLiteral("MayCross")));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Использование множественного выбора для данного типа субъекта недопустимо")});
    // A refused toggle leaves the stored value at "N".
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("MayCross")).AsString(), QStringLiteral("N"));
    ASSERT_TRUE(LocateByID(w->CDS, 4, QStringLiteral("ID"), QString(), false));
    // Cleared so that the comparison below sees the second refusal alone.
    Errors.clear();
    EXPECT_FALSE(w->ToggleFlag(QStringLiteral("UseDolja")));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Учет доли для данного типа субъекта недопустим!")});
    // switching off is allowed there, and another type may switch on; both saved
    Answers = {1, 1}; // the system rows' question: go on
    EXPECT_TRUE(w->ToggleFlag(QStringLiteral("MayCross"))) << Errors.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(LocateByID(w->CDS, 5, QStringLiteral("ID"), QString(), false));
    EXPECT_TRUE(w->ToggleFlag(QStringLiteral("UseDolja"))) << Errors.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(w->SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
    // Type 1 was refused and stays N and N; type 4 had MayCross switched off and UseDolja refused,
    // giving N and N; type 5 had UseDolja switched on, giving N and Y.
    EXPECT_EQ(Sql("select string_agg(ID || MayCross || UseDolja, ',' order by ID) from SpOwnerType where ID in (1, 4, 5)"),
        "1NN,4NN,5NY");
}

TEST_F(SprFormTest, TheSpreadsheetCommandWritesTheBookAsShown)
{
    QString opened;
    // Stands in for the program's document opener: it records the file name and reports success,
    // so no spreadsheet program is started.
    services::MoneyWindows().OpenDocument = [&opened](const QString& AFile) {
        opened = AFile;
        return true;
    };
    auto w = Open("SpTelType");
    ASSERT_TRUE(w->actExport->isEnabled());
    w->actExport->trigger();
    // The hook is shared and its lambda refers to a local variable, so it is removed before the
    // test can end, and before the first assertion on the file.
    services::MoneyWindows().OpenDocument = nullptr;
    ASSERT_TRUE(opened.endsWith(QStringLiteral(".xlsx"))) << opened.toStdString() << Warnings.join('|').toStdString();
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and those begin with the letters PK.
    EXPECT_EQ(file.read(2), QByteArray("PK"));
    file.close();
    QFile::remove(opened);
}

// The columns the grid does not edit in place are edited in the record dialog: the subject by its code
// (looked up on the server; an unknown code keeps the dialog open), the library query of a kind of
// accounting cards (its list narrowed to the kinds' theme while it is open) and the default formula.
TEST_F(SprFormTest, TheSubjectQueryAndFormulaColumnsAreEditedInTheRecordDialog)
{
    {
        auto w = Open("krSpSubj", 1);
        auto& e = *w->EditForm;
        EXPECT_EQ(e.SubjLabel->text(), QStringLiteral("Код организации-оператора в реестре (UrFiz.ID)"));
        // The dialog is not shown yet, so isVisible would be false for each control in it;
        // isVisibleTo tells whether the button would appear once the dialog does.
        EXPECT_FALSE(e.SubjBtn->isVisibleTo(&e)) << "no subjects' list in the program: the code is typed";
        QTimer::singleShot(0, [&e] {
            EXPECT_TRUE(e.SubjPanel->isVisible());
            e.SubjEdit->setText(QStringLiteral("999999"));
            // setText does not raise editingFinished, so the signal is sent by hand to start the
            // look-up that leaving the field would start.
            emit e.SubjEdit->editingFinished();
            EXPECT_EQ(e.SubjNameLabel->text(), QStringLiteral("Для отмены нажмите ESC!"));
            e.OkBtn->click();
            EXPECT_TRUE(e.isVisible()) << "an unknown subject is not written";
            e.SubjEdit->setText(QStringLiteral("302"));
            emit e.SubjEdit->editingFinished();
            EXPECT_EQ(e.SubjNameLabel->text(), QStringLiteral("Муниципальное унитарное предприятие «Горводоканал»"));
            e.OkBtn->click();
        });
        ASSERT_TRUE(w->ShowEditForm(2));
        EXPECT_TRUE(Errors.contains(QStringLiteral("Для отмены нажмите ESC!"))) << Errors.join('|').toStdString();
        EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 302);
        // The message gathers both the book fixture's lists and those of ClientFixture, so a
        // failed save shows its reason wherever it was reported.
        ASSERT_TRUE(w->SaveChanges())
            << (Errors + Warnings + ClientFixture::Errors + ClientFixture::Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sql("select Subj_ID from krSpSubj where ID = 1"), "302");
    }
    {
        // an empty code clears the subject
        auto w = Open("krSpSubj", 1);
        // The raw pointer is captured because a unique_ptr cannot be copied into the callback; the
        // window itself lives until the end of the block.
        QTimer::singleShot(0, [w = w.get()] {
            EXPECT_EQ(w->EditForm->SubjEdit->text(), QStringLiteral("302"));
            w->EditForm->SubjEdit->clear();
            w->EditForm->OkBtn->click();
        });
        ASSERT_TRUE(w->ShowEditForm(2));
        ASSERT_TRUE(w->SaveChanges())
            << (Errors + Warnings + ClientFixture::Errors + ClientFixture::Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sql("select coalesce(Subj_ID::text, 'null') from krSpSubj where ID = 1"), "null");
    }
    {
        // the query of the kind "Прочие объекты учета": while the list is open only the kinds' theme and
        // the current query; an empty choice of that theme is said
        Exec("insert into qlMain (ID, Name, qlSpTheme_ID, qlSpObjType_ID, IDName, Body, Delimiter, IsDel) values "
             "(90, 'Прочие объекты по номеру', 2, 1, 'ID', 'select 1 as ID', ',', 'N')");
        // The list of queries may already be loaded, so it is closed to make the next window read
        // it with query 90 included.
        Svc().DataSets().DataSet(QStringLiteral("SpQueryCDS")).Close();
        auto w = Open("SpCardsType", 301);
        auto& e = *w->EditForm;
        int listed = -1;
        QTimer::singleShot(0, [&e, &listed] {
            ASSERT_TRUE(e.QueryPanel->isVisible());
            EXPECT_EQ(e.QueryEdit->currentText(), QStringLiteral("Прочие объекты учета"));
            e.QueryEdit->showPopup();
            // Counted while the list is open, since the narrowing lasts just that long. Three
            // lines less the empty one give 2: the current query and the new query 90.
            listed = e.QueryEdit->count() - 1; // the first line is "no query"
            e.QueryEdit->setCurrentIndex(e.QueryEdit->findText(QStringLiteral("Прочие объекты по номеру")));
            e.QueryEdit->hidePopup();
            // The list's dataset is shared, so closing the list has to take the filter off again.
            EXPECT_FALSE(e.QueryEdit->ListDataSet()->Filtered());
            e.OkBtn->click();
        });
        ASSERT_TRUE(w->ShowEditForm(2));
        EXPECT_EQ(listed, 2);
        ASSERT_TRUE(w->SaveChanges())
            << (Errors + Warnings + ClientFixture::Errors + ClientFixture::Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sql("select qlMain_ID from SpCardsType where ID = 301"), "90");
        // Moves the theme's queries to another theme, leaving it empty; the dataset is closed
        // again so that the window sees this.
        Exec("update qlMain set qlSpTheme_ID = 1 where qlSpTheme_ID = 2");
        Svc().DataSets().DataSet(QStringLiteral("SpQueryCDS")).Close();
        auto again = Open("SpCardsType", 301);
        QTimer::singleShot(0, [&again] {
            again->EditForm->QueryEdit->showPopup();
            again->EditForm->QueryEdit->hidePopup();
            again->EditForm->CancelBtn->click();
        });
        // The dialog is left by its cancel button, so ShowEditForm returns false and the record
        // stays unchanged.
        EXPECT_FALSE(again->ShowEditForm(2));
        EXPECT_TRUE(Infos.contains(QStringLiteral("Запросы с темой \"Реестры пользовательских карточек\" отсутствуют!")))
            << Infos.join('|').toStdString();
    }
    {
        // the default formula of a contract kind, shown by its name
        auto w = Open("SpArDogType", 113);
        ASSERT_TRUE(w->EditForm->FormulaPanel->isVisibleTo(w->EditForm));
        QTimer::singleShot(0, [w = w.get()] {
            auto* f = w->EditForm->FormulaEdit;
            // The key is set directly; the grid is then expected to show the formula's name while
            // the table stores the 1.
            f->SetKey(Variant(int32_t(1)));
            w->EditForm->OkBtn->click();
        });
        ASSERT_TRUE(w->ShowEditForm(2));
        int row = -1;
        // Finds the grid row by its code and stops at the first match; a row of -1 means none was
        // found and fails the assertion below.
        for (int r = 0; r < w->GridRowCount() && row < 0; ++r)
            if (w->CellText(r, QStringLiteral("ID")) == QLatin1String("113"))
                row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(w->CellText(row, QStringLiteral("Formula_ID")), QStringLiteral("Базовая ставка × площадь × коэффициенты"));
        ASSERT_TRUE(w->SaveChanges())
            << (Errors + Warnings + ClientFixture::Errors + ClientFixture::Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sql("select Formula_ID from SpArDogType where ID = 113"), "1");
    }
}

TEST_F(SprFormTest, ABookOpenedForTheFirstTimeAsksItsFullNameShowsTheNewRowAndDropsItOnCancel)
{
    // A precondition of the test: if the book were already loaded, the window would not be the one
    // to read it first.
    ASSERT_FALSE(Book("SpEdIzmCDS").Active()) << "the units are not read at the log-in";
    auto w = Open("SpEdIzm");
    EXPECT_FALSE(w->WithMemo);
    const int rows = w->GridRowCount();
    // the clerk fills what the dialog shows
    auto add = [&](const QString& AName, const QString& AFullName) {
        bool fullNameShown = false;
        // Capturing by reference works here because ShowEditForm returns after the dialog has
        // closed, so the callback has run while the names and the flag still exist.
        QTimer::singleShot(0, [&] {
            auto& e = *w->EditForm;
            fullNameShown = e.FullNamePanel->isVisibleTo(&e);
            // Fills whichever name control the book shows, as a user would, where FillDialog fills
            // both without looking.
            if (e.NameEdit->isVisibleTo(&e))
                e.NameEdit->setText(AName);
            else
                e.NameMemo->setPlainText(AName);
            if (fullNameShown)
                e.FullNameEdit->setText(AFullName);
            Proposed = e.IDEdit->text();
            e.OkBtn->click();
        });
        EXPECT_TRUE(w->ShowEditForm(1));
        return fullNameShown;
    };
    EXPECT_TRUE(add(QStringLiteral("га"), QStringLiteral("гектар"))) << "the add dialog asks the full name";
    EXPECT_EQ(w->GridRowCount(), rows + 1) << "the new row is shown before the save";
    // "Отменить" drops it
    Answers = {1};
    // The queued reply 1 confirms the cancelling. The row was applied in the dialog but not saved,
    // so the grid returns to its first count.
    w->CancelChanges();
    EXPECT_FALSE(w->IsChanged());
    EXPECT_EQ(w->GridRowCount(), rows);
    // Adding the same unit again shows that the cancelled row left nothing behind to collide with
    // it; this one is saved.
    add(QStringLiteral("га"), QStringLiteral("гектар"));
    ASSERT_TRUE(w->SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select Name || '|' || FullName from SpEdIzm where ID = " + Proposed.toStdString()), "га|гектар");
    EXPECT_EQ(w->GridRowCount(), rows + 1);
}

// The keys and the mouse as a clerk uses them, through the application's event delivery.
void Type(QWidget* AWidget, const QString& AText)
{
    // Each character is sent as a press and a release that carry just the text, with key code 0.
    // sendEvent delivers straight to the widget and returns when it has been handled, so the text
    // arrives whether or not the widget has the focus.
    for (const QChar c : AText) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(AWidget, &release);
    }
}
// For keys that act by their code and bring no text, such as Tab.
void Key(QWidget* AWidget, Qt::Key AKey)
{
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &release);
}
// Presses and releases the left button at the centre of the widget. The release lists no button as
// held, since the left one has just come up. Pending events are run at the end, so work the click
// has queued is done before the caller reads the result.
void Click(QWidget* AWidget)
{
    const QPointF at(AWidget->width() / 2.0, AWidget->height() / 2.0);
    AWidget->setFocus(Qt::MouseFocusReason); // as the application does before it hands the press on
    QMouseEvent press(QEvent::MouseButtonPress, at, AWidget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, AWidget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &release);
    QApplication::processEvents();
}

TEST_F(SprFormTest, TheFullNameCopiedFromTheNameIsReplacedByTypingNotDoubled)
{
    auto w = Open("SpArhReason");
    const QString name = QStringLiteral("Безвозмездная передача");
    QString copied;
    QTimer::singleShot(0, [&] {
        auto& e = *w->EditForm;
        // Focus moves between the fields only in an active window, so the dialog is activated and
        // the events are run before anything is typed.
        e.activateWindow();
        QApplication::processEvents();
        Type(e.NameEdit, name);
        // the clerk clicks into the full name: the name is copied there and shown selected
        Click(e.FullNameEdit);
        // Read between the click and the typing, as this is the moment when the text can come from
        // the copy alone.
        copied = e.FullNameEdit->text();
        Type(e.FullNameEdit, name);
        Proposed = e.IDEdit->text();
        e.OkBtn->click();
    });
    ASSERT_TRUE(w->ShowEditForm(1));
    EXPECT_EQ(copied, name) << "the full name is taken from the name";
    // The same text is typed over the copy, so an unselected copy would leave the name in the
    // field twice.
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("FullName")).AsString(), name);
    // typing after the copy without the click (the tab key) replaces it too
    bool focused = false;
    QTimer::singleShot(0, [&] {
        auto& e = *w->EditForm;
        e.activateWindow();
        QApplication::processEvents();
        Type(e.NameEdit, QStringLiteral("Дарение"));
        Key(e.NameEdit, Qt::Key_Tab);
        QApplication::processEvents();
        // Noted while the dialog is open, because the focus is gone once it closes. Type sends its
        // keys straight to the full name field, so without this flag the test would pass even if
        // Tab went elsewhere.
        focused = QApplication::focusWidget() == e.FullNameEdit;
        Type(e.FullNameEdit, QStringLiteral("Договор дарения"));
        e.OkBtn->click();
    });
    ASSERT_TRUE(w->ShowEditForm(1));
    EXPECT_TRUE(focused);
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("Договор дарения"));
    // Both added reasons are still unsaved at this point and go to the database in this one save.
    ASSERT_TRUE(w->SaveChanges()) << Errors.join(QLatin1Char('|')).toStdString();
}
