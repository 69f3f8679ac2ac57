// The renumbering of the large-family queue over a real ormhost on the demo database: the dialog keeps the
// control date with the queue kind, renumbers the queue and protocols only the cards whose number changed;
// the reason dialog of a queue card gives its note back to the opener.
#include "MainWindowFixture.h"
#include "client/details/queue_land/QueueRenumForms.h"
#include "client/services/core/Services.h"
#include "client/services/openers/ReestrPages.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"

#include <QApplication>
#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::ReNumReasonText;
using client::details::TCMCRenumReasonFrm;
using client::details::TReNumCMCFrm;

namespace {

TEST(QueueRenumbering, TheReasonNamesTheControlDateOnlyWhenOneIsGiven)
{
    EXPECT_EQ(ReNumReasonText(QDate()), QStringLiteral("Переформирование очереди"));
    EXPECT_EQ(ReNumReasonText(QDate(2024, 6, 1)),
        QStringLiteral("Переформирование очереди (контрольная дата для многодетных 01.06.2024)"));
}

class QueueRenumberingTest : public MainWindowBaseTest {
protected:
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos; }
    std::string Exec(const std::string& AText) { return Sql("with x as (" + AText + " returning 1) select count(*) from x"); }
    // the demo's three families have their applications, in the order of their document collection
    void SetParam(TReNumCMCFrm& ADialog, const char* AField, const Variant& AValue)
    {
        ADialog.ParamsDS->Edit();
        ADialog.ParamsDS->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
        ADialog.ParamsDS->Post();
    }
};

TEST_F(QueueRenumberingTest, TheControlDateIsKeptAndOnlyAChangedNumberIsProtocolled)
{
    TReNumCMCFrm dialog;
    ASSERT_TRUE(dialog.Init(190));
    EXPECT_EQ(dialog.ParamsDS->FieldByName(QStringLiteral("SpCMCKind_ID")).AsInteger(), 190);
    EXPECT_TRUE(dialog.ParamsDS->FieldByName(QStringLiteral("ControlDate")).IsNull());

    // nothing out of order: the date is kept, the numbers stay and no renumbering is written
    SetParam(dialog, "ControlDate", Variant(TDateTime::EncodeDate(2024, 6, 1)));
    ASSERT_TRUE(dialog.Execute()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(Infos.contains(QStringLiteral("Переформирование очереди выполнено!")));
    EXPECT_EQ(Sql("select to_char(ControlDateForMC, 'YYYY-MM-DD') from SpCMCKind where ID = 190"), "2024-06-01");
    EXPECT_EQ(Sql("select count(*) from CMCReNumbering"), "1") << "only the demo's";

    // a card out of its place is put back, with one renumbering and one protocol row
    Exec("update CitizensManyChildren set Number = 7 where ID = 3");
    SetParam(dialog, "ReasonPrim", Variant(QStringLiteral("Проверка очереди")));
    ASSERT_TRUE(dialog.Execute()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(
        Sql("select string_agg(Number::text, ',' order by ID) from CitizensManyChildren where SpCMCKind_ID = 190"), "1,2,3");
    EXPECT_EQ(Sql("select ReasonText || '|' || ReasonPrim || '|' || User_ID from CMCReNumbering where ID <> 1"),
        "Переформирование очереди (контрольная дата для многодетных 01.06.2024)|Проверка очереди|1");
    EXPECT_EQ(Sql("select string_agg(Key_ID || ':' || OldNum || '>' || NewNum, ',') from CMCReNumProtocol where "
                  "CMCReNumbering_ID <> 1"),
        "3:7>3");

    // a cleared date is stored as none
    SetParam(dialog, "ControlDate", Variant::Null());
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(Sql("select count(*) from SpCMCKind where ID = 190 and ControlDateForMC is null"), "1");
}

TEST_F(QueueRenumberingTest, WithoutAKindNothingRunsAndAFailureKeepsTheDialogOpen)
{
    TReNumCMCFrm dialog;
    ASSERT_TRUE(dialog.Init(0));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(Errors.contains(QStringLiteral("Необходимо указать вид очереди!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    // a second application of one card stops the renumbering with the procedure's text
    Exec("insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, Name, IsDel) values (9104, 2, 'З-2а', '2020-07-03', 7, "
         "'Заявление', 'N')");
    Errors.clear();
    SetParam(dialog, "SpCMCKind_ID", Variant(int32_t(190)));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(Errors.join(QStringLiteral("\n")).startsWith(QStringLiteral("Ошибка формирования номера!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(Errors.join(QStringLiteral("\n")).contains(QStringLiteral("Обнаружено дублирование документа")));
    EXPECT_EQ(Sql("select count(*) from CMCReNumbering"), "1");
}

TEST_F(QueueRenumberingTest, TheReasonDialogShowsTheReasonAndGivesTheNoteBack)
{
    client::services::InstallServiceHooks();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TCMCRenumReasonFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(d->ParamsDS->FieldByName(QStringLiteral("ReasonText")).AsString(), QStringLiteral("Изменена дата заявления"));
        EXPECT_TRUE(d->ReasonTextEdit->ReadOnly());
        d->ParamsDS->Edit();
        d->ParamsDS->FieldByName(QStringLiteral("ReasonPrim")).SetAsString(QStringLiteral("по заявлению гражданина"));
        d->OkBtn->click();
    });
    QString note;
    client::services::AskCMCRenumReason(QStringLiteral("Изменена дата заявления"), note);
    EXPECT_TRUE(shown);
    EXPECT_EQ(note, QStringLiteral("по заявлению гражданина"));
    // cancelled: no note
    QTimer::singleShot(0, [&] {
        if (auto* d = dynamic_cast<TCMCRenumReasonFrm*>(QApplication::activeModalWidget()))
            d->CancelBtn->click();
    });
    client::services::AskCMCRenumReason(QStringLiteral("Изменена дата заявления"), note);
    EXPECT_TRUE(note.isEmpty());
}

} // namespace
