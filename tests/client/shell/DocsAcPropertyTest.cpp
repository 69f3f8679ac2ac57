// The documents received for the accounting of property over a real ormhost on the demo database: the
// journal the program opens lists the demo documents, a new document takes the user as its official with
// the official's department and a right holder by code, and a deleted one leaves the journal but not the
// database.
#include "MainWindowFixture.h"
#include "client/filters/framework/CriteriaFilterForm.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/DocsAcPropertyForms.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::subjects::TDocsAccountingPropertySpisFrm;
using client::subjects::TDocsAcPropertyCardFrm;

namespace {

class DocsAcPropertyTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<client::TOrmelClientDataSet> Rows()
    {
        auto rows = std::make_unique<client::TOrmelClientDataSet>();
        EXPECT_TRUE(client::services::CloneClientDataSet(0,
            &client::services::Services().DataSets().ClientDataSet(QStringLiteral("DocsAccountingPropertyCDS")), rows.get(), true,
            false));
        return rows;
    }
    static bool TypeCode(ui::TOrmelDataEditor* AEditor, const char* ACode, QString& AError)
    {
        Variant v {QString::fromLatin1(ACode)};
        bool valid = true;
        AEditor->OnValidate(nullptr, v, AError, valid);
        return valid;
    }
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos + TitledBoxes; }
    // the register's filter window, which the journal opens with: run or declined
    static void AnswerFilter(bool ARun)
    {
        StepInModal<client::filters::TCriteriaFilterFrm>([ARun](client::filters::TCriteriaFilterFrm& f) {
            if (ARun)
                f.OkFilterBtn->click();
            else
                f.CancelFilterBtn->click();
        });
    }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(DocsAcPropertyTest, DecliningTheFilterWindowShowsNoJournal)
{
    // watched for as long as the opening lasts: a list shown after the filter window would be caught
    bool shown = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* j = dynamic_cast<TDocsAccountingPropertySpisFrm*>(QApplication::activeModalWidget())) {
            shown = true;
            j->reject();
        }
    });
    watch.start();
    AnswerFilter(false);
    auto copy = Rows();
    client::services::OpenServiceWindow(QStringLiteral("TDocsAccountingPropertySpisFrm"), {{"CDS", copy.get()}});
    EXPECT_FALSE(shown);
}

TEST_F(DocsAcPropertyTest, TheJournalListsTheDemoDocumentsAndANewOneTakesItsOfficialAndRightHolder)
{
    // the window the main menu's command opens, over a copy of the list as the program makes it
    bool shown = false;
    {
        auto copy = Rows();
        AnswerFilter(true);
        StepInModal<TDocsAccountingPropertySpisFrm>([&](TDocsAccountingPropertySpisFrm& j) {
            shown = true;
            EXPECT_EQ(j.CDS->RecordCount(), 2);
            EXPECT_EQ(j.CDS->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("15-У")) << "newest first";
            EXPECT_EQ(j.CDS->FieldByName(QStringLiteral("OfficialOtdel")).AsString(), QStringLiteral("Отдел аренды"));
            j.reject();
        });
        client::services::OpenServiceWindow(QStringLiteral("TDocsAccountingPropertySpisFrm"), {{"CDS", copy.get()}});
    }
    EXPECT_TRUE(shown) << Said().join(QStringLiteral("\n")).toStdString();

    auto rows = Rows();
    TDocsAccountingPropertySpisFrm journal;
    AnswerFilter(true);
    ASSERT_TRUE(journal.Init(rows.get())) << Said().join(QStringLiteral("\n")).toStdString();
    {
        TDocsAcPropertyCardFrm card(&journal);
        ASSERT_TRUE(card.Init(journal.CDS, 3, true));
        card.show();
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Official_ID")).AsInteger(), 1) << "the user registers it";
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("OfficialOtdel")).AsString(), QStringLiteral("Администрация"));
        card.CDS->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("17-У"));
        card.CDS->FieldByName(QStringLiteral("DDoc")).SetAsDateTime(TDateTime::EncodeDate(2025, 3, 3));
        card.CDS->FieldByName(QStringLiteral("TotalSheetsCnt")).SetAsInteger(5);
        QString error;
        EXPECT_FALSE(TypeCode(card.SubjIDDBEdit, "", error));
        EXPECT_EQ(error, QStringLiteral("Правообладатель обязательно должен быть указан!!!"));
        EXPECT_FALSE(TypeCode(card.SubjIDDBEdit, "999999", error)) << "no such subject";
        EXPECT_EQ(error, QStringLiteral("Для отмены нажмите ESC!"));
        Errors.clear();
        Warnings.clear();
        Infos.clear();
        ASSERT_TRUE(TypeCode(card.SubjIDDBEdit, "305", error));
        card.CDS->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(305);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SubjName")).AsString(),
            QStringLiteral("Общество с ограниченной ответственностью «Северный двор»"));
        // another official: the department follows
        card.CDS->FieldByName(QStringLiteral("Official_ID")).SetAsInteger(3);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("OfficialOtdel")).AsString(), QStringLiteral("Отдел учета"));
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1);
    }
    EXPECT_EQ(Sql("select NDoc || '|' || Subj_ID || '|' || Official_ID || '|' || TotalSheetsCnt from DocsAcProperty where "
                  "NDoc = '17-У'"),
        "17-У|305|3|5");

    // a deleted document is marked, and the journal no longer lists it
    ASSERT_TRUE(journal.CDS->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("12-У"))));
    {
        TDocsAcPropertyCardFrm card(&journal);
        ASSERT_TRUE(card.Init(journal.CDS, 1, true));
        card.show();
        ASSERT_TRUE(card.DelBtn->isEnabled());
        MessageLog answers; // "Да" to the question
        card.Press(card.DelBtn);
    }
    EXPECT_EQ(Sql("select IsDel from DocsAcProperty where NDoc = '12-У'"), "Y");
    journal.CDS->Close();
    journal.CDS->Open();
    EXPECT_EQ(journal.CDS->RecordCount(), 2);
    EXPECT_FALSE(journal.CDS->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("12-У"))));
}

} // namespace
