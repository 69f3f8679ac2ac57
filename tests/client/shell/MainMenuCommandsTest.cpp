// The commands of the main menu in the real main window over ormhost on the demo database: the menus
// "Справочники" and "Объекты" are there, and every command acts (opens its window or register, runs, or
// names the window that is not there yet).
#include "client/shell/MainMenuCommands.h"
#include "MainWindowFixture.h"
#include "UiTestApp.h"
#include "client/filters/framework/CriteriaFilterForm.h"
#include "client/forms/ReestrListForm.h"
#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginTypes.h"
#include "client/refbooks/SpDataModule.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenus.h"
#include "client/shell/MainReestrPage.h"
#include "core/OrmelError.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class MainMenuCommandsTest : public MainWindowBaseTest {
protected:
    // What a command did: the window it opened or named, a box, a question, or a modal window closed.
    QString Acted(const std::function<void()>& ACommand)
    {
        const qsizetype boxes = Errors.size() + Warnings.size() + Infos.size() + Questions.size() + TitledBoxes.size();
        QString modal;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                // a new card asks before its untouched record is dropped: the user agrees
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Да") && w->findChild<QLabel*>() && !modal.isEmpty()) {
                        b->click();
                        return;
                    }
                modal = w->metaObject()->className();
                // closed from the event loop, not from this tick: a question the closing asks runs its own loop,
                // in which this timer must tick again to answer it
                QTimer::singleShot(0, w, &QWidget::close);
            }
        });
        closer.start();
        QString r;
        try {
            ACommand();
        } catch (const EAbort&) {
            r = QStringLiteral("abort");
        } catch (const std::exception& e) {
            r = QString::fromUtf8(e.what());
        }
        if (r.isEmpty() && Errors.size() + Warnings.size() + Infos.size() + Questions.size() + TitledBoxes.size() > boxes)
            r = QStringLiteral("box");
        if (r.isEmpty() && !modal.isEmpty())
            r = modal;
        return r;
    }
};

TEST_F(MainMenuCommandsTest, TheTwoMenusAreThereAndEveryCommandActs)
{
    client::refbooks::TSPDM module(Svc()); // as the program makes it after the log-in
    TMain main(*FDM);
    ASSERT_TRUE(main.Reestrs);
    QStringList titles;
    for (QAction* a : main.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles.mid(0, 4),
        (QStringList {
            QStringLiteral("Файл"), QStringLiteral("Справочники"), QStringLiteral("Объекты"), QStringLiteral("Прочее")}));

    // the items the rules make sit where the commands' menu paths put them
    auto menuOf = [](QAction* AItem) -> QString {
        for (QObject* o : AItem->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o))
                return m->title();
        return {};
    };
    QAction* sections = main.findChild<QAction*>(QStringLiteral("NSpReestrMenu"));
    ASSERT_TRUE(sections);
    EXPECT_EQ(menuOf(sections), QStringLiteral("Другое"));
    EXPECT_EQ(menuOf(main.findChild<QAction*>(QStringLiteral("NProfile"))), QStringLiteral("Другое"));
    {
        const QList<QAction*> other = qobject_cast<QMenu*>(sections->associatedObjects().value(0))->actions();
        const qsizetype at = other.indexOf(sections);
        ASSERT_GT(at, 0);
        EXPECT_EQ(other[at - 1]->objectName(), QStringLiteral("NSpReestrMenuDelimiter"));
        EXPECT_TRUE(other[at - 1]->isSeparator());
    }
    for (const char* item : {"kr1N", "kr2N", "krSourceDocItem", "krSourceDocRevisionItem"})
        EXPECT_EQ(menuOf(main.findChild<QAction*>(QString::fromLatin1(item))), QStringLiteral("Кап. ремонт")) << item;
    for (const char* item : {"NAdmSpType", "AdmUsersN", "AdmReFillSpTablesN"})
        EXPECT_EQ(menuOf(main.findChild<QAction*>(QString::fromLatin1(item))), QStringLiteral("Администрирование")) << item;

    // every row has its item in the window, and running it does something the user sees; a window it
    // opens is called as its contract says (a window not built yet says only that it is not there)
    QStringList silent, offContract;
    const QRegularExpression contract(QStringLiteral("^Окно \"[^\"]*\"(: | не описано)"));
    for (const TMenuCommandRow& row : MainMenuCommandRows()) {
        const QString name = QString::fromLatin1(row.Name);
        QAction* item = main.findChild<QAction*>(name);
        EXPECT_TRUE(item) << row.Name;
        const TReestrMenuItem* shown = main.Reestrs->ReestrMenuItem;
        const QString what = Acted([&] { RunMenuCommand(row, *main.Reestrs); });
        // or it showed another register in the main window
        if (what.isEmpty() && main.Reestrs->ReestrMenuItem == shown)
            silent << name;
        if (contract.match(what).hasMatch())
            offContract << name + QLatin1Char(' ') + what;
    }
    for (const TPayCommandRow& row : PayCommandRows()) {
        EXPECT_TRUE(main.findChild<QAction*>(QString::fromLatin1(row.Name))) << row.Name;
        const QString what = Acted([&] { RunPayCommand(row); });
        if (what.isEmpty())
            silent << QString::fromLatin1(row.Name);
        if (contract.match(what).hasMatch())
            offContract << QString::fromLatin1(row.Name) + QLatin1Char(' ') + what;
    }
    for (const TKrCommandRow& row : KrCommandRows()) {
        const QString what = Acted([&] { RunKrCommand(row); });
        if (what.isEmpty())
            silent << QString::fromLatin1(row.Name);
        if (contract.match(what).hasMatch())
            offContract << QString::fromLatin1(row.Name) + QLatin1Char(' ') + what;
    }
    EXPECT_TRUE(offContract.isEmpty()) << offContract.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(silent.isEmpty()) << silent.join(QLatin1Char(' ')).toStdString();

    // a reference book's item opens the book window with the book's table and title
    QStringList seen;
    services::RegisterServiceWindow(QStringLiteral("TSprFrm"), [&seen] {
        struct TBook : services::IServiceWindow {
            QStringList& S;
            explicit TBook(QStringList& A)
                : S(A)
            {
            }
            bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
            {
                S << AArgs.at(0).AsString() + QLatin1Char('|') + AArgs.at(1).AsString() + QLatin1Char('|')
                        + (ADataSets.empty() || !ADataSets[0] ? QString() : ADataSets[0]->Name());
                return true;
            }
            int ShowModal() override { return 1; }
        };
        return std::make_unique<TBook>(seen);
    });
    main.findChild<QAction*>(QStringLiteral("NSpNapr"))->trigger();
    EXPECT_EQ(seen, QStringList {QStringLiteral("SpNapr|Классификатор направлений договора|SpNaprCDS")});
    // an item opens its book once
    seen.clear();
    main.findChild<QAction*>(QStringLiteral("SpCardsTypeN"))->trigger();
    EXPECT_EQ(seen.join(QLatin1Char('/')).toStdString(), "SpCardsType|Классификатор реестров Терво|SpCardsTypeCDS");
    services::UnregisterServiceWindows();

    // a dated-value book with an extra column gets the book and its own values: the budget codes their
    // chronology, the coefficients their value history
    QStringList values;
    services::RegisterServiceWindow(QStringLiteral("TSprKFrm.C3"), [&values] {
        struct TBook : services::IServiceWindow {
            QStringList& S;
            explicit TBook(QStringList& A)
                : S(A)
            {
            }
            bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
            {
                S << AArgs.at(0).AsString() + QLatin1Char('|')
                        + (ADataSets.size() < 2 || !ADataSets[1] ? QString() : ADataSets[1]->Name());
                return true;
            }
            int ShowModal() override { return 1; }
        };
        return std::make_unique<TBook>(values);
    });
    for (const char* item : {"NSpKBK", "N104", "PenjaKN"})
        main.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    EXPECT_EQ(values,
        (QStringList {
            QStringLiteral("SpKBK|_SpKBKHistCDS"), QStringLiteral("SpKoef|_SpKoefKCDS"), QStringLiteral("SpKoef|_SpKoefKCDS")}));
    services::UnregisterServiceWindows();

    // each list of the menu "Объекты" shows the rows of its register-tree item; while its list window is
    // not in the program, in the main window, on the item's node of the tree
    const std::string objects = "select count(*) from Appart where Parent_ID is null and SpReestr_ID in ";
    struct TList {
        const char* Item;
        const char* WorkName;
        std::string Rows;
    };
    const TList lists[] = {
        {"AllApDvigN", "sAppartTable", objects + "(1, 2, 5, 8, 12, 21, 61, 110)"},
        {"AllGilFondN", "sGFond", objects + "(1, 21, 61)"},
        {"LandN", "sLandTable", "select count(*) from Land where Parent_ID is null and SpReestr_ID in (15, 20, 82)"},
        {"AllLicaN", "sUrFiz", "select count(*) from UrFiz where SpReestr_ID in (16, 17, 18)"},
        {"ArendaN", "sArenda",
            "select count(*) from Arenda where Parent_ID is null and SpArDogType_ID in (113, 131, 133, 159, 161, 182, 183, 186)"},
        {"LArendaN", "sLArenda",
            "select count(*) from LArenda where Parent_ID is null and SpLArDogType_ID in (143, 157, 169, 189)"},
    };
    for (const TList& l : lists) {
        SCOPED_TRACE(l.Item);
        QAction* item = main.findChild<QAction*>(QString::fromLatin1(l.Item));
        ASSERT_TRUE(item);
        const int rows = [&] {
            PgConn c = Db();
            return std::stoi(PgValue(c.get(), l.Rows));
        }();
        // a list window in the program opens modally with the item's rows
        int listed = -1;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // a list opened without a condition asks its register's filter window first
            if (auto* filter = dynamic_cast<filters::TCriteriaFilterFrm*>(QApplication::activeModalWidget()))
                filter->OkFilterBtn->click();
            else if (auto* list = dynamic_cast<forms::TReestrListForm*>(QApplication::activeModalWidget())) {
                listed = list->CDS && list->CDS->Active() ? list->CDS->RecordCount() : -2;
                list->close();
            }
        });
        closer.start();
        item->trigger();
        closer.stop();
        if (listed != -1) {
            EXPECT_EQ(listed, rows);
            continue;
        }
        TMainReestrPage* page = main.Reestrs;
        ASSERT_TRUE(page->ReestrMenuItem && page->CDS);
        EXPECT_EQ(page->ReestrMenuItem->WorkName, QLatin1String(l.WorkName));
        ASSERT_TRUE(page->ReestrMenu->currentItem());
        EXPECT_EQ(page->NodeItem(page->ReestrMenu->currentItem()), page->ReestrMenuItem);
        EXPECT_GT(rows, 1);
        EXPECT_EQ(page->CDS->RecordCount(), rows);
    }
}

// "Снять" asks and shows the whole register; "Печать" and "Подобъекты" open their windows for the list.
TEST_F(MainMenuCommandsTest, TheListButtonsAct)
{
    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->CDS);
    const int rows = page->CDS->RecordCount();
    Answers = {2}; // "Отмена"
    page->ActionClearFilter->trigger();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(
        Questions[0], QStringLiteral("Операция может занять некоторое время!\r\nВы действительно хотите отобразить все записи?"));
    Answers = {1};
    page->ActionClearFilter->trigger();
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(page->CDS->RecordCount(), rows);
    EXPECT_EQ(page->FilterStatus->text(), QStringLiteral("Фильтр: Нет"));

    EXPECT_FALSE(Acted([&] { page->PrintBtnClick(); }).isEmpty());
    const QString tree = Acted([&] { page->TreeBtnClick(); });
    EXPECT_FALSE(tree.isEmpty());
    EXPECT_FALSE(tree.contains(QStringLiteral("не зарегистрировано"))) << tree.toStdString();
    main.close();
}

} // namespace
