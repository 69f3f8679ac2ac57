#pragma once
// The property-lease card opened from the main window's register of leases over the demo database.
#include "MainWindowFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ormel::test {

// What the rules said while refusing the step; empty when it went through.
inline QString Refusal(const std::function<void()>& AStep)
{
    QStringList said;
    const client::TDSMessageProc shown = client::DSMessageProc;
    client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { said << AText; };
    bool refused = false;
    try {
        AStep();
    } catch (const std::exception&) {
        refused = true;
    }
    client::DSMessageProc = shown;
    return refused ? said.join(QLatin1Char('|')) : QString();
}

// The contract card's scheme editor set to the scheme named AName as the user picks it, then left.
inline void PickScheme(client::leases::TArCardFrm& ACard, const QString& AName)
{
    ACard.ShowPage(QStringLiteral("MainPlatTab"));
    auto* edit = dynamic_cast<ui::TOrmelDBLookupComboBox*>(ACard.UNPThremeDBLEdit);
    ASSERT_NE(edit, nullptr);
    edit->ApplyListSource();
    auto* combo = qobject_cast<QComboBox*>(edit->InnerWidget());
    ASSERT_NE(combo, nullptr);
    const int row = combo->findText(AName);
    ASSERT_GE(row, 0) << AName.toStdString();
    edit->setFocus();
    combo->setCurrentIndex(row);
    emit combo->activated(row);
    edit->FinishEditing();
}

// Runs AWith on the next modal contract card, then closes it; a main contract opens in its block card, the
// contract card (AEmbedded of the block) embedded in it.
template <class TCard>
void WhenContractCardModal(TCard* client::leases::TContractBlockCardForm::*AEmbedded, std::function<void(TCard&)> AWith)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, AEmbedded, AWith] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* block = dynamic_cast<client::leases::TContractBlockCardForm*>(modal);
        TCard* w = block ? block->*AEmbedded : dynamic_cast<TCard*>(modal);
        if (w || ++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            if (w) {
                AWith(*w);
                (block ? static_cast<QWidget*>(block) : w)->close();
            }
        }
    });
    timer->start();
}

class LeaseCardTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
    }
    // The main window's register of the tree node ANode (10 property leases, 11 land leases) on the row AID.
    client::TMainReestrPage* RegisterList(client::TMain& AMain, int ANode, int AID)
    {
        client::TMainReestrPage* page = AMain.Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    // The main window's register of property leases on the contract AID.
    client::TMainReestrPage* LeaseList(client::TMain& AMain, int AID) { return RegisterList(AMain, 10, AID); }
    // The main window's register of land leases on the contract AID.
    client::TMainReestrPage* LandList(client::TMain& AMain, int AID) { return RegisterList(AMain, 11, AID); }
    bool Open(client::leases::TArCardFrm& ACard, client::TMainReestrPage* APage, int AMode, bool AAddNext = false)
    {
        return ACard.Init(APage->CDS, APage->CDS, 113, 10, AMode, true, true, 0, 0, 0, false, AAddNext, nullptr, false);
    }
};

// Runs AOn on the next modal window of class T once it shows, then closes it unless AOn did; a message
// shown before it (a MessageLog answers it) is waited out.
template <typename T> struct WhenModalOf {
    QTimer Timer;
    bool Shown = false;
    explicit WhenModalOf(std::function<void(T&)> AOn)
    {
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this, AOn] {
            if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget())) {
                Timer.stop();
                Shown = true;
                AOn(*w);
                if (w->isVisible())
                    w->reject();
            }
        });
        Timer.start();
    }
};

} // namespace ormel::test
