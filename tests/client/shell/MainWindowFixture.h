#pragma once
// The main window over a real ormhost on the demo database: the administrator, the lists without
// the main filter, the layouts in the user's folders, and card windows that record their calls.
#include "../services/ServicesFixture.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServiceWindowRegistry.h"
#include "client/services/data/CardSave.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/startup/GlobalInfo.h"
#include "db/DataSet.h"

#include "ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ormel::test {

// Answers every message shown while it lives with its first button and keeps the texts. A document
// chooser a card opens on its own (the basis of a change) is closed without a choice unless the test
// chooses in it.
struct MessageLog {
    QStringList Texts;
    QStringList Titles; // each box's title, "" when it has none
    QTimer Timer;
    bool CloseDocumentChoosers = true;
    std::function<int(const QString& AText)> Button; // the button pressed (from 0) for a text; none: the first
    MessageLog()
    {
        Timer.setInterval(20);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(modal)) {
                const QString text = d->TextLabel->text();
                Texts << text;
                Titles << d->TitleLabel->text();
                const int b = Button ? Button(text) : 0;
                d->Buttons[b >= 0 && b < int(d->Buttons.size()) ? b : 0]->click();
            } else if (auto* chooser = qobject_cast<QDialog*>(modal);
                       chooser && CloseDocumentChoosers && chooser->objectName() == QLatin1String("_DocFrm"))
                chooser->reject();
        });
        Timer.start();
    }
};

// A card window that records how it was called and shows nothing.
struct CardCalls {
    struct Call {
        QString ClassName;
        VariantArray Args;
        std::vector<db::TDataSet*> DataSets; // as given: an opener may free them once the window closed
        std::vector<int> RowIDs; // the ID of each dataset's current row when the window was called (0: none)
    };
    std::vector<Call> Calls;
    std::function<void()> OnCall; // what the card does besides being called
};

class StandInCard : public client::services::IServiceWindow {
public:
    StandInCard(CardCalls& ACalls, QString AName)
        : FCalls(ACalls)
        , FName(std::move(AName))
    {
    }
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
    {
        std::vector<int> rows;
        for (db::TDataSet* ds : ADataSets) {
            const db::TField* f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("ID")) : nullptr;
            rows.push_back(f && !f->IsNull() ? f->AsInteger() : 0);
        }
        FCalls.Calls.push_back({FName, AArgs, ADataSets, rows});
        if (FCalls.OnCall)
            FCalls.OnCall();
        return true;
    }
    int ShowModal() override { return 1; }

private:
    CardCalls& FCalls;
    QString FName;
};

// The services as the program installs them, the administrator, and the lists without the main filter.
class MainWindowBaseTest : public ServicesFixture {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        client::services::InstallServiceHooks();
        client::services::MoneyWindows() = client::services::TMoneyWindows(); // the main window fills them

        client::PrepareUserFiles(); // the layouts go to the user's folders
        Svc().UserID = 1;
        client::GlobalInfo().ClientConfig.MainFilter = false;
    }
    // The first value of a statement on the demo database.
    std::string Sql(const std::string& AText)
    {
        PgConn c = Db();
        return PgValue(c.get(), AText);
    }
};

class MainWindowTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ProgramWindows = client::services::SavedServiceWindows();
        // the card windows the main window opens by kind, each at the entry the program registers it at
        // (WindowRegistryTest proves it): a stand-in takes the entry's place
        for (const char* key : {"TCardFrm.FirstInit", "TArendaCardFrm.FirstInit", "TLArendaCardFrm.FirstInit",
                 "TBuildCardFrm.Init", "TUCardFrm.Init"})
            client::services::RegisterServiceWindow(
                QString::fromLatin1(key), [this, n = QString::fromLatin1(key).section(QLatin1Char('.'), 0, 0)] {
                    return std::make_unique<StandInCard>(Cards, n);
                });
    }
    void TearDown() override
    {
        client::services::UnregisterServiceWindows();
        ServicesFixture::TearDown();
    }
    // the program's own windows, as registered before the stand-ins took their entries
    client::services::TServiceWindowRegistry ProgramWindows;
    QStringList TopTexts(QTreeWidget* ATree) const
    {
        QStringList r;
        for (int i = 0; i < ATree->topLevelItemCount(); ++i)
            r << ATree->topLevelItem(i)->text(0);
        return r;
    }
    // the objects of the registers a list shows: those not under another object
    int DemoCount(const std::string& AReestrList)
    {
        PgConn c = Db();
        return std::stoi(PgValue(c.get(),
            "select count(*) from AllObjectsView where ID in (select ID from Appart where Parent_ID is null) and SpReestr_ID in ("
                + AReestrList + ")"));
    }
    CardCalls Cards;
    // Whether a card was called for the record: among its values (an opener by ID) or as the current row of its
    // datasets (the object-tree card on the record's row).
    bool CalledFor(int AID) const
    {
        for (const auto& c : Cards.Calls) {
            for (const Variant& v : c.Args)
                if (v.IsNumeric() && v.AsInteger() == AID)
                    return true;
            for (int row : c.RowIDs)
                if (row == AID)
                    return true;
        }
        return false;
    }
};

// The steps still waiting for their window; a test's steps end with it (CancelPendingSteps), or a step
// whose window never came would take the next test's window, with the ended test's variables.
// Text typed over a line's text as a user types it, then the focus leaving the line.
inline void TypeAndLeave(QLineEdit& ALine, const QString& AText)
{
    ALine.selectAll();
    ALine.insert(AText);
    emit ALine.textEdited(ALine.text());
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&ALine, &out);
}

inline QObject& PendingSteps()
{
    static QObject* steps = new QObject;
    return *steps;
}
inline void CancelPendingSteps()
{
    qDeleteAll(PendingSteps().findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly));
}

// Runs AStep on a window of the kind once it is the modal one; a step that leaves it open fails.
template <typename TDialog> void StepInModal(std::function<void(TDialog&)> AStep)
{
    auto* timer = new QTimer(&PendingSteps());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, AStep] {
        if (auto* d = dynamic_cast<TDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            try {
                AStep(*d);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                d->reject();
            }
            // a step that left the window open has failed; the test goes on
            if (d->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                d->reject();
            }
        }
    });
    timer->start();
}

} // namespace ormel::test
