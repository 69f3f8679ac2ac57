// Closing a new card opened by "Добавить" of a register list of the main window, over a real ormhost on the demo
// database: untouched, it closes without the discard question; with something the user entered, the question comes.
#include "MainWindowFixture.h"
#include "client/forms/CardForm.h"
#include "client/forms/CardMarks.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;

namespace {

// Presses the add action of a register list and checks by this text whether closing the new card
// raised the discard question. AddAndClose starts a repeating timer before it triggers the action;
// the timer finds the card in the modal window, runs the test's step on it and closes the window
// while the trigger call is still running. The step reports through flags of the test, so both
// tests assert first that a card was found.
const QString kDiscard = QStringLiteral("В карточку внесены изменения.");

class NewCardCloseTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // a half-made fixture would go on to use FDM.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        // TMain was built on FDM, so it goes before the base takes its fixture down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }

    // The window may be the card itself or hold it as a child; null comes back for no window or
    // for one without a card.
    static client::forms::TCardForm* CardIn(QWidget* AWindow)
    {
        if (auto* card = dynamic_cast<client::forms::TCardForm*>(AWindow))
            return card;
        return AWindow ? AWindow->findChild<client::forms::TCardForm*>() : nullptr;
    }

    // "Добавить" on the register's list; AStep runs on the new card, then its window is closed as the user does.
    // Gives the questions asked on the way.
    QStringList AddAndClose(int ANode, const std::function<void(client::forms::TCardForm&)>& AStep, bool& AFound)
    {
        TMainReestrPage* page = FMain->Reestrs;
        EXPECT_NE(page, nullptr);
        if (!page)
            return {};
        page->InitReestrMenuNode(page->FindNode(ANode));
        EXPECT_TRUE(page->ActionAdd->isEnabled()) << ANode;
        MessageLog messages;
        AFound = false;
        auto* timer = new QTimer;
        timer->setInterval(20);
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [&, timer, tries] {
            QWidget* w = QApplication::activeModalWidget();
            client::forms::TCardForm* card = CardIn(w);
            // Looks every 20 ms and gives up at the 500th look, about ten seconds in; a modal
            // window without a card counts as not there yet.
            if (!card && ++*tries < 500)
                return;
            // Stopped before the step, since processEvents below would let it fire again on the
            // same card. It is deleted later because this code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            if (!card)
                return;
            AFound = true;
            QApplication::processEvents();
            AStep(*card);
            w->close();
            // A window left open would keep the trigger call below from returning.
            if (w->isVisible()) // refused: leave without the question's help
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
        });
        timer->start();
        page->ActionAdd->trigger();
        return messages.Texts;
    }

    std::unique_ptr<TMain> FMain;
};

struct TNewCardCase {
    const char* Name;
    int Node;
    const char* Field; // a text field the user may fill in
};

const TNewCardCase kNewCards[] = {
    {"premises", 2, "Prim"},
    {"land plots", 5, "Prim"},
    {"property leases", 10, "Prim"},
};

} // namespace

TEST_F(NewCardCloseTest, AnUntouchedNewCardClosesWithoutTheDiscardQuestion)
{
    for (const TNewCardCase& c : kNewCards) {
        // The flags start at the values the checks refuse, so a step that did not run cannot pass.
        bool untouched = false, inserting = false, found = false;
        const QStringList said = AddAndClose(
            c.Node,
            [&](client::forms::TCardForm& ACard) {
                inserting = ACard.CDS && ACard.CDS->State() == db::dsInsert;
                untouched = client::forms::CardIsUntouchedNew(ACard);
            },
            found);
        ASSERT_TRUE(found) << c.Name;
        EXPECT_TRUE(inserting) << c.Name;
        EXPECT_TRUE(untouched) << c.Name << ": the card's own defaults are no change of the user's";
        EXPECT_FALSE(said.join(QLatin1Char('|')).contains(kDiscard)) << c.Name << ": " << said.join('|').toStdString();
    }
}

TEST_F(NewCardCloseTest, ANewCardTheUserFilledInAsksBeforeItsEntriesAreLost)
{
    for (const TNewCardCase& c : kNewCards) {
        bool changed = false, back = true, found = false;
        const QStringList said = AddAndClose(
            c.Node,
            [&](client::forms::TCardForm& ACard) {
                db::TField& field = ACard.CDS->FieldByName(QString::fromLatin1(c.Field));
                const Variant before = field.Value();
                field.SetAsString(QStringLiteral("введено пользователем"));
                changed = !client::forms::CardIsUntouchedNew(ACard);
                field.SetValue(before); // typed and wiped again: nothing is left to lose
                back = !client::forms::CardIsUntouchedNew(ACard);
                // The entry is put back so that the close after this step has something to ask
                // about.
                field.SetAsString(QStringLiteral("введено пользователем"));
            },
            found);
        ASSERT_TRUE(found) << c.Name;
        EXPECT_TRUE(changed) << c.Name;
        EXPECT_FALSE(back) << c.Name;
        EXPECT_TRUE(said.join(QLatin1Char('|')).contains(kDiscard)) << c.Name << ": " << said.join('|').toStdString();
    }
}
