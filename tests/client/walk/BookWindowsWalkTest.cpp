// Reference-book windows as a user reaches them from the main window's menu over ormhost: the window of
// dated values keeps one row's unsaved values while another row's own values show and are compared with a
// new one there, and the registers' window gives a register its subject from the subjects' list and takes
// it away again.
#include "WalkFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/refbooks/ConstForm.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SpReestrForm.h"
#include "client/refbooks/SprForm.h"
#include "client/refbooks/SprKForm.h"
#include "client/refbooks/ZkSpEtapForm.h"
#include "client/services/core/CardInterfaces.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/KeyboardState.h"
#include "client/subjects/UrFizSpisForm.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "ui/DBMemoForm.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class BookWindowsWalkTest : public ProgramWalkFixture {
protected:
    // Triggers the main window's item AItem; each modal window that shows (not a message) goes once to
    // AOnModal, from the event loop.
    void Run(const char* AItem, const std::function<void(QWidget*)>& AOnModal)
    {
        QAction* item = Main().findChild<QAction*>(QString::fromLatin1(AItem));
        ASSERT_NE(item, nullptr) << AItem;
        ASSERT_TRUE(item->isEnabled()) << AItem;
        FWatcher->OnWindow = [](QWidget*) { return true; }; // this test answers them
        // a window closed (or gone, its address taken by the next one) is a new one when one shows there again
        QHash<QWidget*, QPointer<QWidget>> seen;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (auto it = seen.begin(); it != seen.end();)
                it = !it.value() || !it.value()->isVisible() ? seen.erase(it) : std::next(it);
            QWidget* m = QApplication::activeModalWidget();
            if (!m || seen.contains(m) || dynamic_cast<ui::TOrmelTaskDialog*>(m) || qobject_cast<QMessageBox*>(m))
                return;
            seen.insert(m, m);
            QPointer<QWidget> w(m);
            QTimer::singleShot(0, m, [w, &AOnModal] {
                if (w)
                    AOnModal(w);
                // a window a failed step left open is closed, so that the item's call returns
                if (w && w->isVisible())
                    w->close();
            });
        });
        poll.start();
        item->trigger();
        poll.stop();
        FWatcher->OnWindow = nullptr;
    }
    static void SetValue(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
    {
        ADataSet->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
    }
};

TEST_F(BookWindowsWalkTest, TheValuesOfAnotherRowShowWhileTheFirstRowsAreUnsavedAndOneSaveWritesBoth)
{
    Sql("insert into SpKoef (ID, Name, FullName, Ur) values (77931, 'Первый пробный', 'Первый пробный', 2),"
        " (77932, 'Второй пробный', 'Второй пробный', 2);"
        "insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values (779310, 77931, 1, '2020-01-01', '2020-12-31'),"
        " (779320, 77932, 2, '2020-01-01', '2020-12-31'), (779321, 77932, 3, '2021-01-01', null); select 1");
    // the session read the book at its start: read anew
    FServices->RefBook(QStringLiteral("_SpKoefKCDS")).Close();
    FServices->RefBook(QStringLiteral("SpKoefCDS")).Close();
    services::TCheckSettings& check = services::CheckSettings();
    const bool corrected = check.AutoCorrectCrossPeriods;
    check.AutoCorrectCrossPeriods = false; // an overlap is refused, not put right
    bool shown = false, refused = false, saved = false;
    int first = -1, second = -1, firstAgain = -1;
    Run("N105", [&](QWidget* AWindow) { // "Коэффициенты 2-го уровня"
        auto* w = dynamic_cast<refbooks::TSprKFrm*>(AWindow);
        if (!w) {
            AWindow->close();
            return;
        }
        shown = true;
        ASSERT_TRUE(LocateByID(w->CDS, 77931, QStringLiteral("ID"), QString(), false));
        ASSERT_TRUE(w->AddK());
        SetValue(w->_CDS, "BegDat", Variant(TDateTime::EncodeDate(2021, 1, 1)));
        SetValue(w->_CDS, "Val", Variant(1.5));
        w->_CDS->Post();
        first = w->_CDS->RecordCount();
        ASSERT_TRUE(LocateByID(w->CDS, 77932, QStringLiteral("ID"), QString(), false));
        second = w->_CDS->RecordCount();
        // over the second row's open value: refused against that row's own values
        ASSERT_TRUE(w->AddK());
        SetValue(w->_CDS, "BegDat", Variant(TDateTime::EncodeDate(2022, 1, 1)));
        SetValue(w->_CDS, "Val", Variant(4.0));
        try {
            w->_CDS->Post();
        } catch (const std::exception&) {
            refused = true;
        }
        w->_CDS->Cancel();
        if (refused)
            w->DelK();
        ASSERT_TRUE(LocateByID(w->CDS, 77931, QStringLiteral("ID"), QString(), false));
        firstAgain = w->_CDS->RecordCount();
        saved = w->SaveChanges();
        w->close();
    });
    check.AutoCorrectCrossPeriods = corrected;
    ASSERT_TRUE(shown);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2) << "the second row's values, read as the row moved";
    EXPECT_TRUE(refused);
    EXPECT_TRUE(FWatcher->Errors().contains(QStringLiteral("Обнаружено пересечение периодов действия коэфициентов!")))
        << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(firstAgain, 2) << "the unsaved value once, beside the stored one";
    EXPECT_TRUE(saved) << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select string_agg(Sp_ID || ':' || Val::numeric(4,1), ' ' order by Sp_ID, BegDat) from SpKoefK"
                  " where Sp_ID in (77931, 77932)"),
        "77931:1.0 77931:1.5 77932:2.0 77932:3.0");
}

// "Классификатор КБК" from the menu: the record dialog shows the code of the row, the one its chronology
// holds today, and does not let it be typed over; the chronology's own editor changes it.
TEST_F(BookWindowsWalkTest, TheBudgetCodesRecordDialogShowsTheCodeOfItsChronologyWithoutLettingItBeTyped)
{
    bool shown = false, asked = false, readOnly = false;
    QString rowCode, dialogCode;
    Run("NSpKBK", [&](QWidget* AWindow) {
        auto* w = dynamic_cast<refbooks::TSprKFrm*>(AWindow);
        if (!w) {
            AWindow->close();
            return;
        }
        shown = true;
        ASSERT_FALSE(w->CDS->IsEmpty());
        ASSERT_TRUE(w->actEdit->isEnabled());
        rowCode = w->CDS->FieldByName(QStringLiteral("KBK")).AsString();
        QTimer::singleShot(0, w, [&, w] {
            refbooks::TSprEditForm& e = *w->EditForm;
            asked = e.isVisible();
            readOnly = e.C3Edit->isReadOnly();
            dialogCode = e.C3Edit->text();
            e.CancelBtn->click();
        });
        w->actEdit->trigger();
        w->close();
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(dialogCode, rowCode);
}

// The coefficients' books from the menu show the flags of a level only at the levels they mean something
// at: the fixed rent sum and the seasonal mark at level 2, the value from the book at levels 2 and 10 (the
// penalties), the benefit mark at levels 1 and 2.
TEST_F(BookWindowsWalkTest, EachLevelOfTheCoefficientsShowsOnlyTheFlagsOfThatLevel)
{
    const char* const flags[] = {"ISFixArSum", "IsSeasonK", "ValFromSpr", "IsLgotK"};
    const struct {
        const char* Item;
        QStringList Shown;
    } levels[] = {
        {"N104", {QStringLiteral("IsLgotK")}}, // level 1
        {"N105",
            {QStringLiteral("ISFixArSum"), QStringLiteral("IsSeasonK"), QStringLiteral("ValFromSpr"), QStringLiteral("IsLgotK")}},
        {"N106", {}}, // level 3
        {"PenjaKN", {QStringLiteral("ValFromSpr")}}, // level 10
    };
    for (const auto& level : levels) {
        bool shown = false;
        QStringList columns, missing;
        Run(level.Item, [&](QWidget* AWindow) {
            auto* w = dynamic_cast<refbooks::TSprKFrm*>(AWindow);
            if (!w) {
                AWindow->close();
                return;
            }
            shown = true;
            for (const char* f : flags) {
                const QString field = QString::fromLatin1(f);
                if (!w->CDS->FindField(field))
                    missing << field;
                const int c = w->Grid->Model().ColumnOfField(field);
                if (c >= 0 && !w->Grid->isColumnHidden(c))
                    columns << field;
            }
            w->close();
        });
        ASSERT_TRUE(shown) << level.Item;
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(columns.join(QLatin1Char('|')).toStdString(), level.Shown.join(QLatin1Char('|')).toStdString()) << level.Item;
    }
}

TEST_F(BookWindowsWalkTest, TheRegistersWindowGivesARegisterItsSubjectFromTheListAndTakesItAway)
{
    // a sub-register: the demo's registers have no system query, which a register's row must have to be posted
    const std::string reg = Sql("select min(ID) from SpReestr where Parent_ID is not null and UrFiz_ID is null");
    ASSERT_FALSE(reg.empty());
    const int regID = std::stoi(reg);
    FWatcher->Agree = true; // a register is a row of the system: its change is confirmed
    bool shown = false, visible = false, chooserInList = false;
    QString name;
    auto subjectOf = [&](bool AChoose) {
        Run("N35", [&, AChoose, regID](QWidget* AWindow) { // "Реестры (типы объектов учета)"
            if (auto* list = dynamic_cast<subjects::TUrFizSpisFrm*>(AWindow)) {
                chooserInList = list->ForChoose;
                if (list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(302))))
                    list->OkBtn->click();
                if (list->isVisible())
                    list->close();
                return;
            }
            auto* w = dynamic_cast<refbooks::TSpReestrFrm*>(AWindow);
            if (!w) {
                AWindow->close();
                return;
            }
            shown = true;
            visible = w->UrFizChooseBtn->isVisibleTo(w) && w->UrFizChooseBtn->isEnabled() && w->UrFizClearBtn->isEnabled();
            ASSERT_TRUE(LocateByID(w->CDS, regID, QStringLiteral("ID"), QString(), false));
            (AChoose ? w->UrFizChooseBtn : w->UrFizClearBtn)->click(); // the list is modal: the poll answers it
            name = w->CDS->FieldByName(QStringLiteral("UrFizName")).AsString();
            w->SaveBtnClick();
            w->close();
        });
    };
    subjectOf(true);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(chooserInList);
    EXPECT_EQ(name, QStringLiteral("МУП «Горводоканал»"));
    EXPECT_EQ(Sql("select coalesce(UrFiz_ID, 0) from SpReestr where ID = " + reg), "302");
    subjectOf(false);
    EXPECT_EQ(name, QString());
    EXPECT_EQ(Sql("select coalesce(UrFiz_ID, 0) from SpReestr where ID = " + reg), "0");
    EXPECT_TRUE(FWatcher->Errors().isEmpty()) << FWatcher->Errors().join(QStringLiteral(" / ")).toStdString();
}

// The constants' editor as the administrator opens it from the menu the first time: maximised; the
// filter's category and the constant's own are chosen from the categories' book, which opens on the
// category shown; a value edited in its own window is saved, and the address columns take the caption
// the saved constant gives them.
TEST_F(BookWindowsWalkTest, TheConstantsEditorChoosesCategoriesFromTheirBookAndEditsAValueInAWindowOfItsOwn)
{
    {
        QSettings ini(client::GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        ini.remove(QStringLiteral("IsFirstUse/ConstFrm_Open"));
    }
    const QString value = QStringLiteral("Кадастровый квартал|1,2");
    bool shown = false, maximised = false, filterChosen = false, typeChosen = false, saved = false;
    int filterBookAt = 0, typeBookAt = 0, filtered = -1, books = 0;
    QString memoBefore;
    int choose = 0; // the category the book's window is to choose
    Run("ConstN", [&](QWidget* AWindow) { // "Константы"
        if (auto* book = dynamic_cast<refbooks::TSprFrm*>(AWindow)) {
            const int at = book->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
            (books++ == 0 ? filterBookAt : typeBookAt) = at;
            if (LocateByID(book->CDS, choose, QStringLiteral("ID"), QString(), false))
                book->SelectRecord();
            return;
        }
        if (auto* memo = dynamic_cast<ui::TDBMemoFrm*>(AWindow)) {
            memoBefore = memo->Memo->toPlainText();
            memo->Memo->setPlainText(value);
            memo->close();
            return;
        }
        auto* w = dynamic_cast<refbooks::TConstFrm*>(AWindow);
        if (!w) {
            AWindow->close();
            return;
        }
        shown = true;
        maximised = w->isMaximized();
        // the filter's book stands on the filter's category and its choice narrows the list
        w->SpConstTypeDBLEdit->SetKey(Variant(int32_t(3)));
        choose = 1;
        w->SpConstTypeBtn->click();
        filterChosen = w->SpConstTypeDBLEdit->Key() == Variant(int32_t(1));
        filtered = w->CDS->RecordCount();
        w->AllCategories();
        ASSERT_TRUE(LocateByID(w->CDS, 108, QStringLiteral("ID"), QString(), false)); // AdrDopField1Show
        choose = 5;
        w->ConstTypeBtn->click();
        typeChosen = w->ConstTypeDBLEdit->Key() == Variant(int32_t(5));
        const QPoint at = w->ValDBEdit->viewport()->rect().center();
        QMouseEvent press(QEvent::MouseButtonDblClick, at, w->ValDBEdit->viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->ValDBEdit->viewport(), &press);
        saved = w->SaveBtnClick();
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(maximised) << "the first opening on the workstation";
    EXPECT_EQ(filterBookAt, 3);
    EXPECT_TRUE(filterChosen);
    EXPECT_EQ(std::to_string(filtered), Sql("select count(*) from Const where SpConstType_ID = 1"));
    EXPECT_EQ(typeBookAt, 3) << "the constant's own category";
    EXPECT_TRUE(typeChosen);
    EXPECT_EQ(memoBefore, QString());
    EXPECT_TRUE(saved) << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select SpConstType_ID || '|' || Val from Const where ID = 108"), "5|" + value.toStdString());
    db::TField* caption = FServices->DataSets().DataSet(QStringLiteral("AppartCDS")).FindField(QStringLiteral("DopField1"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->DisplayLabel(), QStringLiteral("Кадастровый квартал"));
    EXPECT_TRUE(FWatcher->Errors().isEmpty()) << FWatcher->Errors().join(QStringLiteral(" / ")).toStdString();
}

} // namespace

// A saved change of the activity kinds reads the register types again: what another workstation
// changed there shows, and the list starts on its first row.
TEST_F(BookWindowsWalkTest, SavingTheActivityKindsReadsTheRegisterTypesAgain)
{
    refbooks::TSPDM* sp = refbooks::SPDM();
    ASSERT_NE(sp, nullptr);
    db::TDataSet& types = sp->DataSet(QStringLiteral("SpReestrCDS"));
    if (!types.Active())
        types.Open();
    ASSERT_GT(types.RecordCount(), 2);
    types.Next();
    types.Next();
    Sql("update SpReestr set Name = 'Нежилые помещения (изменено)' where ID = 2; select 1");
    FWatcher->Agree = true;
    bool shown = false, saved = false;
    Run("N42", [&](QWidget* AWindow) { // "Виды деятельности"
        auto* w = dynamic_cast<refbooks::TSprFrm*>(AWindow);
        if (!w) {
            AWindow->close();
            return;
        }
        shown = true;
        ASSERT_TRUE(LocateByID(w->CDS, 9701, QStringLiteral("ID"), QString(), false));
        w->CDS->Edit();
        SetValue(w->CDS, "FullName", Variant(QStringLiteral("Забор, очистка и распределение воды (уточнено)")));
        w->CDS->Post();
        saved = w->SaveChanges();
        w->close();
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(saved) << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select FullName from SpVidD where ID = 9701"), "Забор, очистка и распределение воды (уточнено)");
    ASSERT_TRUE(types.Active());
    EXPECT_EQ(types.RecNo(), 1);
    EXPECT_EQ(types.Lookup(QStringLiteral("ID"), Variant(int32_t(2)), QStringLiteral("Name")).AsString(),
        QStringLiteral("Нежилые помещения (изменено)"));
}

// The working-name search takes English as the user types in it, and gives the Russian layout back when he leaves
// it for another field.
TEST_F(BookWindowsWalkTest, TheWorkingNameSearchTypesInEnglishAndLeavesTheRussianLayoutBehind)
{
    QStringList asked;
    auto& layouts = KeyboardLanguageSwitch();
    const auto program = layouts;
    layouts = [&](const QString& ALanguage) {
        asked << ALanguage;
        return true;
    };
    bool shown = false;
    Run("ConstN", [&](QWidget* AWindow) { // "Константы"
        auto* w = dynamic_cast<refbooks::TConstFrm*>(AWindow);
        if (!w) {
            AWindow->close();
            return;
        }
        shown = true;
        w->activateWindow();
        w->SearchNameEdit->setFocus(Qt::TabFocusReason);
        Settle(50);
        asked.clear();
        w->SearchWorkNameEdit->setFocus(Qt::TabFocusReason);
        Settle(50);
        EXPECT_TRUE(w->SearchWorkNameEdit->hasFocus());
        w->SearchNameEdit->setFocus(Qt::TabFocusReason);
        Settle(50);
        w->close();
    });
    layouts = program;
    ASSERT_TRUE(shown);
    EXPECT_EQ(asked, (QStringList {QStringLiteral("en"), QStringLiteral("ru")}));
}

// A stage reminder added in the stages book from the menu is checked as every book row is, then by its
// own term and condition, and is saved with the stage.
TEST_F(BookWindowsWalkTest, AStageReminderWithoutItsTermIsRefusedAndWithItIsSavedFromTheStagesBook)
{
    bool shown = false, refused = false, saved = false;
    int stage = 0;
    Run("NzkSpEtap", [&](QWidget* AWindow) { // "Этапы проверок"
        auto* w = dynamic_cast<refbooks::TzkSpEtapFrm*>(AWindow);
        if (!w) {
            AWindow->close();
            return;
        }
        shown = true;
        ASSERT_TRUE(LocateByID(w->SpReestrCDS, 195, QStringLiteral("ID"), QString(), false));
        QApplication::processEvents();
        ASSERT_FALSE(w->SpEtapCDS->IsEmpty());
        stage = w->SpEtapCDS->FieldByName(QStringLiteral("ID")).AsInteger();
        ASSERT_TRUE(w->AddReminderBtn->isEnabled());
        w->AddReminderBtn->click();
        SetValue(w->SpReminderCDS, "ReminderConditionType", Variant(int32_t(2)));
        try {
            w->SpReminderCDS->Post();
        } catch (const EAbort&) {
            refused = true;
        }
        SetValue(w->SpReminderCDS, "Day", Variant(int32_t(6)));
        w->SpReminderCDS->Post();
        saved = w->Save();
        w->close();
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(FWatcher->Errors().contains(QStringLiteral("Срок напоминания должен быть указан!")))
        << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(saved) << FWatcher->Texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from zkSpEtapReminder where zkSpEtap_ID = " + std::to_string(stage)
                  + " and Day = 6 and ReminderConditionType = 2"),
        "1");
}
