// The budget-accounting postings window over a real ormhost on the demo database: opened by the service the
// accrual, cost and payment windows call, it lists the postings of the record asked for, and stays a viewer
// whatever mode its caller asks. Its conditions and row looks are tables of cases.
#include "MainWindowFixture.h"
#include "client/details/costs/BuhTransForm.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::T_buhTransFrm;

namespace {

TEST(BuhTransWhere, TheConditionsOfTheRecordAskedForInTheirOrder)
{
    const struct {
        int Kazna, Obj, Arenda, Subj, Key, UNPReestr;
        const char* Where;
    } cases[] = {
        {0, 0, 0, 0, 7, 0, "T.Key_ID=7"},
        {12, 5, 0, 0, 0, 0, "T.Obj_ID=5 And \r\nExists(Select C.ID From Cost C Where C.ID=T.Key_ID And C.Kazna_ID=12)"},
        // a payment register alone lists every posting of it; with a record or contract it is not asked
        {0, 0, 0, 0, 0, 200, "T.SpUNPReestr_ID=200"},
        {0, 0, 0, 0, 3, 200, "T.Key_ID=3"},
        {0, 0, 40, 300, 0, 200, "t.Subj_ID=300 And \r\nT.Arenda_ID=40"},
        // the objects' register is no payment register of its own
        {0, 0, 0, 0, 0, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T_buhTransFrm::BuildWhere(c.Kazna, c.Obj, c.Arenda, c.Subj, c.Key, c.UNPReestr, 2), QString::fromUtf8(c.Where));
}

TEST(BuhTransRows, EachStateHasItsLookAndAReversalIsBoldMaroonOnIt)
{
    const struct {
        const char* State;
        bool Storn;
        QColor Back;
        bool StrikeOut;
    } cases[] = {
        {"1", false, QColor(0xA8, 0xFF, 0xA8), false},
        {"2", false, QColor(Qt::white), false},
        {"3", false, QColor(), true},
        {"4", true, QColor(0xFF, 0xFF, 0x9D), false},
        {"", false, QColor(0xFF, 0xD5, 0xD5), false},
        {"9", true, QColor(0xFF, 0xD5, 0xD5), false},
    };
    for (const auto& c : cases) {
        QStyleOptionViewItem o;
        T_buhTransFrm::PaintRow(QString::fromLatin1(c.State), c.Storn, o);
        SCOPED_TRACE(c.State);
        if (c.Back.isValid()) {
            EXPECT_EQ(o.backgroundBrush.color(), c.Back);
        }
        EXPECT_EQ(o.font.strikeOut(), c.StrikeOut);
        EXPECT_EQ(o.font.bold(), c.Storn);
        if (c.Storn) {
            EXPECT_EQ(o.palette.color(QPalette::Text), QColor(0x80, 0x00, 0x00));
        }
    }
}

class BuhTransTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
    }
};

TEST_F(BuhTransTest, AnAccrualsPostingsOpenForViewingEvenInEditMode)
{
    // the accrual row the postings belong to, as the accruals' window hands it over
    client::TOrmelClientDataSet source;
    for (const char* f : {"ID", "Arenda_ID", "Subj_ID"})
        source.AddField(QString::fromLatin1(f), TFieldType::ftInteger);
    source.CreateDataSet();
    source.AppendRecord({Variant(int32_t(1)), Variant(int32_t(0)), Variant(int32_t(0))});
    const std::string expected = Sql("select count(*) from buhTrans where Key_ID = 1");
    ASSERT_NE(expected, "0");
    const int reestr = std::stoi(Sql("select SpUNPReestr_ID from buhTrans where Key_ID = 1 limit 1"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<T_buhTransFrm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        seen = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Бухгалтерская информация"));
        ASSERT_NE(w->CDS_, nullptr);
        EXPECT_EQ(std::to_string(w->CDS_->RecordCount()), expected);
        EXPECT_EQ(w->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 1);
        for (ui::TOrmelDataEditor* e : {w->DatEdit, w->DTEdit, w->KTEdit, w->SummaEdit, w->NameEdit, w->PrimEdit})
            EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
        for (QPushButton* b : {w->AddBtn, w->DelBtn, w->SaveBtn})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(w->RefreshBtn->isEnabled());
        EXPECT_FALSE(w->DocInfoEdit->text().isEmpty()) << "the basis of the posting";
        w->CancelBtn->click();
    });
    client::services::ShowBuhTransFrm(&source, 0, 0, 0, 0, 1, true, reestr, reestr);
    EXPECT_TRUE(seen) << "the service opens the window";
}

// The journal is maximised the first time it opens on the computer, not after.
TEST_F(BuhTransTest, TheJournalOpensMaximisedOnlyTheFirstTime)
{
    client::TOrmelClientDataSet source;
    for (const char* f : {"ID", "Arenda_ID", "Subj_ID"})
        source.AddField(QString::fromLatin1(f), TFieldType::ftInteger);
    source.CreateDataSet();
    source.AppendRecord({Variant(int32_t(1)), Variant(int32_t(0)), Variant(int32_t(0))});
    const int reestr = std::stoi(Sql("select SpUNPReestr_ID from buhTrans where Key_ID = 1 limit 1"));
    std::vector<bool> maximised;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&] {
            if (auto* w = dynamic_cast<T_buhTransFrm*>(QApplication::activeModalWidget())) {
                maximised.push_back(w->isMaximized());
                w->CancelBtn->click();
            }
        });
        client::services::ShowBuhTransFrm(&source, 0, 0, 0, 0, 1, true, reestr, reestr);
    }
    EXPECT_EQ(maximised, (std::vector<bool> {true, false}));
}

} // namespace
