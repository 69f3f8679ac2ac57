// The monument window of the property object card over a real ormhost on the demo database: its rows,
// the number the card shows, the save with the card, and a refused period.
#include "client/objects/MemorialForm.h"
#include "MainWindowFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartCardForm.h"
#include "client/refbooks/SprForm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::objects::T_MemorialFrm;
using client::objects::TAppartCardFrm;

// The fixture builds the main window over the base fixture's data module and owns the register
// datasets that the cards are opened on. A test takes rows from List, passes them with the
// register item's ID to a card's Init, and gets the monument window from that card through
// CreateSubForm. The window edits rows belonging to the card, so its own save and the card's save
// are separate steps.
class MemorialFormTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        // The datasets are released while the main window and the data module still exist, the
        // reverse of the order in which they were made.
        FLists.clear();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Returns the register's rows narrowed by AWhere, a condition on the alias M such as "M.ID =
    // 123". The fixture keeps ownership and the pointer holds until TearDown. A failed filter is
    // recorded but does not stop the test, so callers that depend on the rows check RecordCount.
    db::TDataSet* List(const QString& AWhere)
    {
        FLists.push_back(client::services::GetNewReestrDataSet(2));
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = AWhere;
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(
            client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")), FLists.back().get(), text, options));
        return FLists.back().get();
    }
    int Item() { return client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"))->ID; }
    std::unique_ptr<TMain> FMain;
    // Holding pointers lets a test call List again: the vector may grow, but the datasets handed
    // out earlier stay where they are.
    std::vector<std::unique_ptr<db::TDataSet>> FLists;
};

TEST_F(MemorialFormTest, TheRowValidTodayGivesTheCardItsNumberAndIsSavedWithTheCard)
{
    db::TDataSet* rows = List(QStringLiteral("M.ID = 123"));
    ASSERT_EQ(rows->RecordCount(), 1);
    MessageLog messages;
    {
        TAppartCardFrm card;
        // The third argument is the mode: 2 opens the card for editing, 1 for viewing.
        ASSERT_TRUE(card.Init(rows, nullptr, 2, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
        card.show();
        EXPECT_TRUE(card.actMemorialRegNum->isEnabled()) << "a monument: its number opens the window";
        auto* f = dynamic_cast<T_MemorialFrm*>(card.CreateSubForm(QStringLiteral("Memorial"), false));
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->CDS_->RecordCount(), 1);
        EXPECT_TRUE(f->SaveExitBtn->isEnabled());
        f->show();
        // a period ending before it begins is refused, the row staying in edit
        QStringList refused;
        // DSMessageProc is shared by the whole client. The replacement captures the local list by
        // reference, so the former handler is put back right after the refused save.
        const client::TDSMessageProc shown = client::DSMessageProc;
        client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { refused << AText; };
        f->CDS_->Edit();
        f->CDS_->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime::EncodeDate(2011, 1, 1)));
        f->SaveExitBtnClick();
        client::DSMessageProc = shown;
        EXPECT_EQ(
            refused, QStringList {QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!")});
        // Because the refused row stays in edit, the next lines correct its fields without calling
        // Edit again.
        EXPECT_EQ(f->CDS_->State(), db::dsEdit);
        // An empty end date leaves the period open, which satisfies the check that has just
        // refused 2011.
        f->CDS_->FieldByName(QStringLiteral("EndDat")).Clear();
        f->CDS_->FieldByName(QStringLiteral("RegNum")).SetAsString(QStringLiteral("611710800230099"));
        f->SaveExitBtnClick();
        EXPECT_EQ(f->CDS_->State(), db::dsBrowse);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("MemorialRegNum")).AsString(), QStringLiteral("611710800230099"))
            << "the card shows the number of the row valid today";
        f->hide();
        // Sql reads the table itself, so it still finds the number ending in 0006 while the card's
        // dataset already holds the one ending in 0099.
        EXPECT_EQ(Sql("select RegNum from Memorial where ID = 1"), "611710800230006") << "not before the card's save";
        EXPECT_TRUE(card.Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Joining a null with || would make the whole result null, so a cleared EndDat is turned into
    // "-", giving "611710800230099|-".
    EXPECT_EQ(
        Sql("select RegNum || '|' || coalesce(to_char(EndDat, 'YYYY'), '-') from Memorial where ID = 1"), "611710800230099|-");
    TAppartCardFrm card; // opened again the window shows it, read-only in view mode
    ASSERT_TRUE(
        card.Init(List(QStringLiteral("M.ID = 123")), nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    auto* f = dynamic_cast<T_MemorialFrm*>(card.CreateSubForm(QStringLiteral("Memorial"), false));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CDS_->FieldByName(QStringLiteral("RegNum")).AsString(), QStringLiteral("611710800230099"));
    EXPECT_FALSE(f->SaveExitBtn->isEnabled());
    EXPECT_FALSE(f->AddBtn->isEnabled());
    EXPECT_TRUE(f->RegNumDBEdit->ReadOnly());
}

TEST_F(MemorialFormTest, AnObjectThatIsNoMonumentIsNotOfferedTheWindow)
{
    db::TDataSet* rows = List(QStringLiteral("M.ID = 127"));
    ASSERT_EQ(rows->RecordCount(), 1);
    TAppartCardFrm card;
    ASSERT_TRUE(card.Init(rows, nullptr, 1, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
    // FormAvailable is asked with the card alone, before any monument window is created; the
    // card's action must agree with it.
    EXPECT_FALSE(T_MemorialFrm::FormAvailable(card, QStringLiteral("Memorial")));
    EXPECT_FALSE(card.actMemorialRegNum->isEnabled());
}

// The category button chooses from the book into the current row while editing; in view mode the book is only
// looked at and the row keeps its category.
TEST_F(MemorialFormTest, TheCategoryIsChosenFromItsBookOnlyWhileEditing)
{
    MessageLog messages;
    // Opens the book from the category button, answers it and returns whether it was opened for
    // choosing. The click returns only after the book closes, so the timer may write to the locals
    // by reference. If no book appears, the caption stays empty and the check on it fails.
    auto choose = [](T_MemorialFrm& AForm, int AID) {
        QString caption;
        bool forChoose = false;
        QTimer::singleShot(0, [&caption, &forChoose, AID] {
            auto* w = dynamic_cast<client::refbooks::TSprFrm*>(QApplication::activeModalWidget());
            if (!w)
                return;
            caption = w->windowTitle();
            forChoose = w->ForChoose;
            // SelectRecord is used only when the book allows choosing and has the row; otherwise
            // the book is closed, so that the click can return.
            if (w->ForChoose && w->CDS && w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
                w->SelectRecord();
            else
                w->close();
        });
        AForm.MemorialKatBtn->click();
        EXPECT_EQ(caption, QStringLiteral("Классификатор наименований историко-культурных значений"));
        return forChoose;
    };
    for (const int mode : {1, 2}) {
        TAppartCardFrm card;
        ASSERT_TRUE(card.Init(
            List(QStringLiteral("M.ID = 123")), nullptr, mode, 2, Item(), true, true, 0, 0, 0, false, nullptr, nullptr));
        card.show();
        auto* f = dynamic_cast<T_MemorialFrm*>(card.CreateSubForm(QStringLiteral("Memorial"), false));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        f->show();
        // In mode 1 choose gives false and the category stays 1; in mode 2 it gives true and the
        // category becomes 3.
        EXPECT_EQ(choose(*f, 3), mode == 2) << mode;
        EXPECT_EQ(f->CDS_->FieldByName(QStringLiteral("SpMemorialKat_ID")).AsInteger(), mode == 2 ? 3 : 1) << mode;
        f->hide();
        // Only the editing pass has changed a row, and the change is dropped instead of being
        // saved with the card.
        if (mode == 2)
            card.CancelUpdatesCDS();
    }
}
