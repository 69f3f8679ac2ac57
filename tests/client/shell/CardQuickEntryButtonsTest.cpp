// The quick-entry editors of the premises card over a real ormhost on the demo database: the button beside each
// editor opens the rows of its kind in their own window, a holder typed by its subject code becomes the object's
// holder row, and a value the program writes makes the editor forget the row it showed.
#include "MainWindowFixture.h"
#include "client/details/costs/CodeForm.h"
#include "client/details/costs/CostForm.h"
#include "client/details/costs/KoefForm.h"
#include "client/details/owners/OwnerKaznaForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/InputPattern.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;

class CardQuickEntryButtonsTest : public MainWindowBaseTest {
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
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    void OpenCard(int AID, int AMode)
    {
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        FCard = std::make_unique<TAppartCardFrm>();
        ASSERT_TRUE(FCard->Init(FList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        QApplication::processEvents();
    }
    // What the user types into the editor, written as the editor writes it; false with the error when refused.
    bool Type(ui::TOrmelDBTextEdit* AEdit, const char* AText, QString& AError)
    {
        const QString text = QString::fromUtf8(AText);
        AEdit->Line()->setText(text);
        emit AEdit->Line()->textEdited(text);
        try {
            AEdit->FinishEditing();
            return true;
        } catch (const EOrmelError& e) {
            AError = e.Message();
        } catch (const EAbort&) {
            AError = QStringLiteral("(aborted)");
        }
        return false;
    }
    // What a window of rows shows: its rows' kinds, and the caption of its first sort column.
    template <typename TForm> static void Seen(TForm& AForm, const char* AKindField, QSet<int>& AKinds, QString& AFirstSort)
    {
        for (AForm.CDS_->First(); !AForm.CDS_->Eof(); AForm.CDS_->Next())
            AKinds << AForm.CDS_->FieldByName(QString::fromLatin1(AKindField)).AsInteger();
        const auto& sort = AForm.Grid->DataController().SortColumns();
        if (!sort.empty() && sort.front().Order == Qt::DescendingOrder)
            AFirstSort = AForm.Grid->model()->headerData(sort.front().Column, Qt::Horizontal).toString();
    }
    static int WorkName(const char* AName) { return client::GlobalInfo().WorkNames.ByName(QString::fromLatin1(AName)); }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

// Each button opens the window of its editor's rows, limited to the editor's kind and latest first; what is
// done there and not confirmed leaves the card's rows as they were.
TEST_F(CardQuickEntryButtonsTest, EachButtonOpensTheRowsOfItsKindLatestFirst)
{
    MessageLog messages;
    Sql("delete from Koef where Key_ID = 125; delete from Code where Key_ID = 125; select 1");
    OpenCard(125, 2);
    messages.Texts.clear(); // the opening's own question of the change's document
    QString error;
    ASSERT_TRUE(Type(FCard->SDbEdit, "72,5", error)) << error.toStdString();
    ASSERT_TRUE(Type(FCard->FloorsDBEdit, "9", error)) << error.toStdString();

    ASSERT_FALSE(FCard->SBtn->isHidden());
    QSet<int> kinds;
    QString sorted;
    int shown = 0;
    StepInModal<client::details::T_KFrm>([&](client::details::T_KFrm& f) {
        Seen(f, "SpKoef_ID", kinds, sorted);
        shown = f.CDS_->RecordCount();
        f.AddBtnClick(); // a row begun and the window left without "Выполнить"
        f.ExitBtnClick();
    });
    FCard->SBtn->click();
    EXPECT_EQ(kinds, QSet<int>({1}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sorted, QStringLiteral("Начало"));
    EXPECT_EQ(FCard->DetailDataSet(QStringLiteral("Koef"))->RecordCount(), 1) << "the window left unconfirmed adds nothing";

    const int floors = WorkName("Floors");
    ASSERT_NE(floors, 0);
    kinds.clear();
    sorted.clear();
    StepInModal<client::details::T_CodeFrm>([&](client::details::T_CodeFrm& f) {
        Seen(f, "SpCode_ID", kinds, sorted);
        f.ExitBtnClick();
    });
    FCard->FloorsBtn->click();
    EXPECT_EQ(kinds, QSet<int>({floors}));
    EXPECT_EQ(sorted, QStringLiteral("Дата начала"));

    kinds.clear();
    sorted.clear();
    QString pattern = QStringLiteral("?");
    StepInModal<client::details::T_CostFrm>([&](client::details::T_CostFrm& f) {
        Seen(f, "SpCost_ID", kinds, sorted);
        f.AddBtnClick();
        pattern = ui::InputPattern(*f.SummaDBEdit);
        f.ExitBtnClick();
    });
    FCard->BalCostBtn->click();
    EXPECT_TRUE(kinds.isEmpty() || kinds == QSet<int>({1})) << "only balance values";
    EXPECT_EQ(sorted, QStringLiteral("На дату"));
    EXPECT_EQ(pattern, QString()) << "the balance value has no pattern of its own";

    // the holders' window: rows of the balance holder's type only
    kinds.clear();
    sorted.clear();
    StepInModal<client::details::T_OwnerKaznaFrm>([&](client::details::T_OwnerKaznaFrm& f) {
        for (f.CDS_->First(); !f.CDS_->Eof(); f.CDS_->Next())
            if (f.CDS_->FieldByName(QStringLiteral("Linked")).AsInteger() == 0)
                kinds << f.CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).AsInteger();
        f.ExitBtnClick();
    });
    ASSERT_FALSE(FCard->BalIDShowBtn->isHidden());
    FCard->BalIDShowBtn->click();
    EXPECT_TRUE(kinds.isEmpty() || kinds == QSet<int>({WorkName("Balansoderjatel")}));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

// Which editors take a typed value and which buttons show, by mode, current row and value.
TEST_F(CardQuickEntryButtonsTest, AnEditorTakesAValueOnlyWhereItsRowIsKnownOrItIsEmpty)
{
    MessageLog messages;
    Sql("delete from Koef where Key_ID = 125; delete from Code where Key_ID = 125; select 1");
    OpenCard(125, 1);
    for (ui::TOrmelDBTextEdit* e : {FCard->SDbEdit, FCard->FloorsDBEdit, FCard->BalCostDBEdit, FCard->BalIDDBEdit})
        EXPECT_TRUE(e->ReadOnly()) << "view mode";
    EXPECT_TRUE(FCard->BalIDSelectBtn->isHidden()) << "nothing to choose into a read-only holder";
    EXPECT_FALSE(FCard->BalIDShowBtn->isHidden()) << "the holders can still be looked at";

    OpenCard(125, 2);
    EXPECT_FALSE(FCard->SDbEdit->ReadOnly()) << "no area yet";
    QString error;
    ASSERT_TRUE(Type(FCard->SDbEdit, "50", error)) << error.toStdString();
    ASSERT_NE(FCard->SDbEdit->OrmelFastAccessID, 0);
    FCard->RefreshFastEdit(FCard->SDbEdit);
    EXPECT_FALSE(FCard->SDbEdit->ReadOnly()) << "the row it added is its own";

    // a value the program writes comes from elsewhere: the row is forgotten and the editor is read-only
    db::TDataSet* cds = FCard->CDS;
    if (cds->State() != db::dsEdit && cds->State() != db::dsInsert)
        cds->Edit();
    cds->FieldByName(QStringLiteral("S")).SetAsFloat(61);
    EXPECT_EQ(FCard->SDbEdit->OrmelFastAccessID, 0);
    EXPECT_TRUE(FCard->SDbEdit->ReadOnly());

    // the cadastral value taken from a coefficient is a coefficient of its own kind, its button the coefficients'
    cds->FieldByName(QStringLiteral("CadastrCost")).SetAsFloat(1000);
    cds->FieldByName(QStringLiteral("CadCostFromKoef")).SetAsString(QStringLiteral("Y"));
    FCard->RefreshFastEdit(FCard->CadCostDBEdit);
    EXPECT_FALSE(FCard->CadCostIsCost());
    EXPECT_EQ(FCard->CadCostDBEdit->OrmelFastAccessSpID, WorkName("CadastrCostByKoef"));
    cds->FieldByName(QStringLiteral("CadCostFromKoef")).SetAsString(QStringLiteral("N"));
    FCard->RefreshFastEdit(FCard->CadCostDBEdit);
    EXPECT_TRUE(FCard->CadCostIsCost());
    EXPECT_EQ(FCard->CadCostDBEdit->OrmelFastAccessSpID, WorkName("CadastrCostByCost"));
    EXPECT_TRUE(FCard->CadCostDBEdit->ReadOnly()) << "a value without its row";
    // its window is the indicators', whose value editor keeps to the cadastral value's pattern
    QString pattern;
    StepInModal<client::details::T_CostFrm>([&](client::details::T_CostFrm& f) {
        f.AddBtnClick();
        pattern = ui::InputPattern(*f.SummaDBEdit);
        f.ExitBtnClick();
    });
    FCard->CadCostBtn->click();
    EXPECT_EQ(pattern, QStringLiteral("\\d{0,15}([.,]\\d{0,2})?"));
    cds->Cancel();
}

// A holder typed by its code is the object's holder row of that type, saved with the card; cleared and confirmed
// it is deleted; a code of no subject is refused and adds nothing.
TEST_F(CardQuickEntryButtonsTest, AHolderTypedByItsCodeIsSavedAsTheObjectsHolderRow)
{
    MessageLog messages;
    const int type = WorkName("Balansoderjatel");
    ASSERT_NE(type, 0);
    Sql("delete from OwnersDocsLink where Owners_ID in (select ID from Owners where Key_ID = 125); "
        "delete from OwnersDocsOutLink where Owners_ID in (select ID from Owners where Key_ID = 125); "
        "delete from Owners where Key_ID = 125; select 1");
    const std::string subject = "304"; // a subject of the demo that holds buildings
    OpenCard(125, 2);
    ui::TOrmelDBTextEdit* edit = FCard->BalIDDBEdit;
    ASSERT_FALSE(edit->ReadOnly()) << "no holder yet";
    QString error;
    EXPECT_FALSE(Type(edit, "987654321", error)) << "no subject has that code";
    EXPECT_EQ(edit->OrmelFastAccessID, 0);
    ASSERT_TRUE(Type(edit, subject.c_str(), error))
        << error.toStdString() << " " << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_NE(edit->OrmelFastAccessID, 0);
    messages.Texts.clear();
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(
        Sql("select SpOwnerType_ID || ':' || SpOwner_ID from Owners where Key_ID = 125"), std::to_string(type) + ":" + subject);

    OpenCard(125, 2);
    // the row shown is known once the editor added it; here it is the row the card reads
    db::TDataSet* owners = FCard->GetOwnersCDS();
    ASSERT_TRUE(owners->Locate(QStringLiteral("SpOwnerType_ID"), Variant(int32_t(type))));
    edit = FCard->BalIDDBEdit;
    edit->OrmelFastAccessID = owners->FieldByName(QStringLiteral("ID")).AsInteger();
    FCard->RefreshFastEdit(edit);
    ASSERT_FALSE(edit->ReadOnly());
    ASSERT_TRUE(Type(edit, "", error)) << error.toStdString();
    EXPECT_TRUE(Questions.contains(QStringLiteral("Вы хотите удалить субъекта?")))
        << Questions.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(edit->OrmelFastAccessID, 0);
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from Owners where Key_ID = 125"), "0");
}
