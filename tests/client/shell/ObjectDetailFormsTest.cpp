// The classification, codes and costs pages of the premises card over a real ormhost on the demo database:
// the free period a new value is proposed, the element and its category, the emergency-housing stages kept
// apart from the ordinary categories, the registration number asked about when another subject has it, the
// card's floors following the indicator valid today, and the rows saved with the card.
#include "MainWindowFixture.h"
#include "client/details/ClassificationForm.h"
#include "client/details/CodeForm.h"
#include "client/forms/CardForm.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::T_ClassificationFrm;
using client::details::T_CodeFrm;
using client::objects::TAppartCardFrm;

namespace {

double Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d).Value();
}

int ThisYear()
{
    int y = 0, m = 0, d = 0;
    TDateTime::Today().DecodeDate(y, m, d);
    return y;
}

QString DateText(const db::TDataSet* ARows, const char* AField)
{
    const db::TField& f = ARows->FieldByName(QString::fromLatin1(AField));
    return f.IsNull() ? QStringLiteral("-") : f.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

class ObjectDetailPagesTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
    }
    void TearDown() override
    {
        client::DSMessageProc = FShown;
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The premises card on the object in the mode, the page shown; the page's form.
    template <typename TForm> TForm* OpenPage(int AID, int AMode, QWidget* TAppartCardFrm::*APage)
    {
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        FCard = std::make_unique<TAppartCardFrm>();
        EXPECT_TRUE(FCard->Init(FList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        FCard->PageControl->setCurrentWidget((*FCard).*APage);
        QApplication::processEvents();
        return ((*FCard).*APage)->findChild<TForm*>();
    }
    QStringList Rules; // what the dataset rules said
    client::TDSMessageProc FShown;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST_F(ObjectDetailPagesTest, ANewClassificationValueTakesTheFreePeriodOfItsCategory)
{
    MessageLog messages;
    const int y = ThisYear();
    Sql("delete from Classification where Key_ID = 125; insert into Classification (ID, Key_ID, SpClassificationCategory_ID,"
        " SpClassification_ID, BegDat, EndDat) values (9001, 125, 3, 4, '"
        + std::to_string(y) + "-01-01', '" + std::to_string(y) + "-03-31'); select 1");
    auto* form = OpenPage<T_ClassificationFrm>(125, 2, &TAppartCardFrm::ClassificationTab);
    ASSERT_NE(form, nullptr) << "the page embeds the classification form";
    ASSERT_EQ(form->Mode(), 2);
    db::TDataSet* rows = form->CDS_;
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ClassificationCategory")).AsString(),
        QStringLiteral("Предоставление многодетным семьям"));

    // the value ended on 31 March: the next one from 1 April, open
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).SetAsInteger(3);
    form->ApplyCategoryChange();
    form->ApplyCategoryPeriod(3);
    EXPECT_EQ(DateText(rows, "BegDat"), QStringLiteral("01.04.%1").arg(y));
    EXPECT_EQ(DateText(rows, "EndDat"), QStringLiteral("-"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpClassification_ID")).AsInteger(), 4) << "the category's only element";
    // a value beginning on 1 June next year ends the proposal the day before
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(y + 1, 6, 1)));
    rows->Post();
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).SetAsInteger(3);
    form->ApplyCategoryPeriod(3);
    EXPECT_EQ(DateText(rows, "BegDat"), QStringLiteral("01.04.%1").arg(y));
    EXPECT_EQ(DateText(rows, "EndDat"), QStringLiteral("31.05.%1").arg(y + 1));
    rows->FieldByName(QStringLiteral("SpClassification_ID")).SetAsInteger(4);
    rows->Post();

    // a period overlapping its category's value is refused and the row stays in edit
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).SetAsInteger(3);
    rows->FieldByName(QStringLiteral("SpClassification_ID")).SetAsInteger(4);
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(y, 3, 1)));
    rows->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(y, 3, 15)));
    Rules.clear();
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(
        Rules.value(0), QStringLiteral("Обнаружено пересечение периодов действия элементов классификации одинаковой категории!"));
    EXPECT_EQ(rows->State(), db::dsEdit);
    rows->Cancel();
    rows->Delete();

    messages.Texts.clear();
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select string_agg(to_char(BegDat, 'DD.MM.YYYY') || '-' || coalesce(to_char(EndDat, 'DD.MM.YYYY'), ''), ';'"
                  " order by BegDat) from Classification where Key_ID = 125"),
        "01.01." + std::to_string(y) + "-31.03." + std::to_string(y) + ";01.04." + std::to_string(y) + "-31.05."
            + std::to_string(y + 1) + ";01.06." + std::to_string(y + 1) + "-");
    auto* again = OpenPage<T_ClassificationFrm>(125, 1, &TAppartCardFrm::ClassificationTab);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CDS_->RecordCount(), 3);
    EXPECT_FALSE(again->AddBtn->isVisible()) << "a viewing card adds nothing";
}

TEST_F(ObjectDetailPagesTest, TheEmergencyStagesAreApartAndAnElementBringsItsCategory)
{
    MessageLog messages;
    // object 111 has the stage "Аварийный, подлежит сносу" and no ordinary classification
    auto* plain = OpenPage<T_ClassificationFrm>(111, 2, &TAppartCardFrm::ClassificationTab);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->CDS_->IsEmpty()) << "the stages are not ordinary categories";
    EXPECT_FALSE(plain->IsEmergencySystem);
    auto* stages = OpenPage<T_ClassificationFrm>(111, 2, &TAppartCardFrm::EClassificationTab);
    ASSERT_NE(stages, nullptr) << "the premises register keeps emergency stages";
    EXPECT_TRUE(stages->IsEmergencySystem);
    db::TDataSet* rows = stages->CDS_;
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Classification")).AsString(), QStringLiteral("Аварийный, подлежит сносу"));
    EXPECT_EQ(stages->AddBtn->text(), QStringLiteral("Добавить стадию"));
    TDateTime b, e;
    EXPECT_FALSE(stages->CalcDatesForClassification(1, b, e)) << "a begun open stage leaves no period";

    // an element chosen first sets its category; a stage without its element is refused
    stages->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpClassification_ID")).SetAsInteger(3);
    stages->ApplyClassificationElement();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).AsInteger(), 2);
    rows->FieldByName(QStringLiteral("SpClassification_ID")).Clear();
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 1, 1)));
    Rules.clear();
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("Стадия обязательно должна быть указана!"));
    rows->Cancel();
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from Classification where Key_ID = 111"), "1");
}

TEST_F(ObjectDetailPagesTest, TheFloorsValidTodayReachTheCardAndATakenRegistrationNumberIsAsked)
{
    MessageLog messages;
    Sql("delete from Code where Key_ID = 125; select 1");
    auto* form = OpenPage<T_CodeFrm>(125, 2, &TAppartCardFrm::CodeTab);
    ASSERT_NE(form, nullptr) << "the page embeds the codes form";
    db::TDataSet* rows = form->CDS_;
    EXPECT_TRUE(rows->IsEmpty());
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpCode_ID")).SetAsInteger(9); // floors
    rows->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("5"));
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2020, 1, 1)));
    rows->Post();
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("Floors")).AsString(), QStringLiteral("5"));
    rows->Edit();
    rows->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("9"));
    rows->Post();
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("Floors")).AsString(), QStringLiteral("9"));

    // the registration number of subject 300 is asked about; "Отмена" refuses it
    Answers = {2};
    EXPECT_FALSE(form->CheckCodeValue(1, Variant(QStringLiteral("1610100003006"))));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(
        Questions[0].startsWith(QStringLiteral("Данный ОГРН (ОГРНИП) в базе уже зарегистрирован.\r\nКОД Объекта:      300")))
        << Questions[0].toStdString();
    Answers = {1};
    EXPECT_TRUE(form->CheckCodeValue(1, Variant(QStringLiteral("1610100003006")))) << "the user may go on";
    EXPECT_TRUE(form->CheckCodeValue(1, Variant(QStringLiteral("1999999999999")))) << "a number nobody has";
    EXPECT_TRUE(form->CheckCodeValue(9, Variant(QStringLiteral("1610100003006")))) << "other indicators are not compared";

    // an end before the begin is refused and nothing reaches the database
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpCode_ID")).SetAsInteger(10);
    rows->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("2"));
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2025, 5, 1)));
    rows->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2025, 4, 1)));
    Rules.clear();
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("Дата начала периода действия не может быть позже даты окончания!"));
    rows->Cancel();
    messages.Texts.clear();
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select string_agg(SpCode_ID || ':' || Val, ';') from Code where Key_ID = 125"), "9:9");
    auto* again = OpenPage<T_CodeFrm>(125, 1, &TAppartCardFrm::CodeTab);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CDS_->RecordCount(), 1);
}

TEST(CodeFormRules, OnlyTheStatePaymentsParticipantCodeNeedsTheAdministrativeRight)
{
    EXPECT_TRUE(client::details::CodeNeedsAdmRight(QStringLiteral("CODEUCHASGISGMP")));
    EXPECT_TRUE(client::details::CodeNeedsAdmRight(QStringLiteral("CodeUchasGISGMP")));
    EXPECT_FALSE(client::details::CodeNeedsAdmRight(QStringLiteral("GISGMP_LSvUFK")));
    EXPECT_FALSE(client::details::CodeNeedsAdmRight(QString()));
}
