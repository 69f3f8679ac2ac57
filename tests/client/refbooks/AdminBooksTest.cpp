// The closing of accounting periods and the constants' editor over a real ormhost on the demo
// database: the demo's rows, the windows' checks, and what the server keeps.
#include "RefBooksFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/BuhBlockForm.h"
#include "client/refbooks/BuhBlockSumForm.h"
#include "client/refbooks/BuhPlanForm.h"
#include "client/refbooks/ConstForm.h"
#include "client/refbooks/SettingsForm.h"
#include "client/refbooks/SpDocsTemplateForm.h"
#include "client/refbooks/SpReestrCategoryForm.h"
#include "client/refbooks/SpReestrForm.h"
#include "client/services/core/Constants.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "db/ClientDataSet.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetTreeModel.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TBuhBlockFrm;
using client::refbooks::TBuhPlanFrm;
using client::refbooks::TConstFrm;

namespace {

// Collects the keys in the data set's current order, so a comparison checks the sorting too. The
// walk leaves the cursor at the end; callers locate a row again before they work on it.
std::vector<int> IDs(db::TDataSet& ADataSet)
{
    std::vector<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.push_back(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

} // namespace

class AdminBooksTest : public RefBooksFixture { };

TEST_F(AdminBooksTest, TheClosingsShowTheDemoRowsAndOnlyTheLatestOfACodeGoes)
{
    TBuhBlockFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    EXPECT_EQ(IDs(*w.CDS), (std::vector<int> {2, 3, 1})) << "newest first, then by code";
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    const int row = w.GridView->Model().CurrentRow();
    // The field holds a key, 1 for this row by the final query; the cell shows the code that the
    // key stands for.
    EXPECT_EQ(w.CellText(row, QStringLiteral("SpKBK_ID")), QStringLiteral("90211105074040000120"));
    EXPECT_EQ(w.DatEdit->text(), QStringLiteral("31.12.2022"));
    // the earlier closing of the rent's code stays while a later one exists
    EXPECT_FALSE(w.DelBtnClick());
    EXPECT_TRUE(Errors.contains(
        QStringLiteral("Нельзя удалить текущую запись!\r\nМожно удалять только последнюю запись для данного КБК.")))
        << Errors.join('|').toStdString();
    // Row 2 is the later closing of the code that row 1 closes, so it may go; the final query then
    // finds rows 1 and 3 beside the new one.
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    EXPECT_TRUE(w.DelBtnClick());
    // a new closing of the penalties' code by 31.03.2024
    w.AddBtnClick();
    const int id = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_GT(id, 3);
    EXPECT_TRUE(w.ChooseKBK(Variant(int32_t(3))));
    w.SetDat(QStringLiteral("31.13.2024"));
    EXPECT_TRUE(w.DatEdit->text().isEmpty()) << "an invalid date becomes empty";
    EXPECT_FALSE(w.SaveBtnClick()) << "a closing needs its date";
    w.SetDat(QStringLiteral("31.03.2024"));
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    // Rows marked as deleted are filtered out, so row 2 counts as gone whether it was marked or
    // removed.
    EXPECT_EQ(Sql("select string_agg(ID || ':' || SpKBK_ID || ':' || to_char(Dat, 'YYYY-MM-DD'), ' ' order by ID) from BuhBlock "
                  "where coalesce(IsDel, 'N') <> 'Y'"),
        "1:1:2022-12-31 3:2:2023-12-31 " + std::to_string(id) + ":3:2024-03-31");
}

TEST_F(AdminBooksTest, TheConstantsFilterTakesTypedTextAsItIs)
{
    TConstFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    const int all = w.CDS->RecordCount();
    EXPECT_EQ(std::to_string(all), Sql("select count(*) from Const"));
    struct TCase {
        QString Name, WorkName;
        std::string Count; // the database's answer to the same question
    };
    // DOC is compared with a count by ilike '%doc%', so case must not matter; a name is sought in
    // both Name and Prim. The last two expect no row: the apostrophe must not break the filter,
    // and % must not match everything.
    const TCase cases[] = {
        {QStringLiteral("kazna"), {}, Sql("select count(*) from Const where Name ilike '%kazna%' or Prim ilike '%kazna%'")},
        {{}, QStringLiteral("DOC"), Sql("select count(*) from Const where WorkName ilike '%doc%'")},
        {QStringLiteral("д'Артаньян"), {}, "0"}, {QStringLiteral("%"), {}, "0"}, // a wildcard typed is a character
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString() + "|" + c.WorkName.toStdString());
        // Setting the text is enough to filter, with no button pressed. Both boxes are written in
        // each pass, so the text of the case before does not linger.
        w.SearchNameEdit->setText(c.Name);
        w.SearchWorkNameEdit->setText(c.WorkName);
        EXPECT_EQ(std::to_string(w.CDS->RecordCount()), c.Count);
    }
    w.AllCategories();
    EXPECT_EQ(w.CDS->RecordCount(), all);
    w.SpConstTypeDBLEdit->SetKey(Variant(int32_t(1)));
    w.SetFilter();
    EXPECT_EQ(std::to_string(w.CDS->RecordCount()), Sql("select count(*) from Const where SpConstType_ID = 1"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(AdminBooksTest, NewConstantsTakeTheSequencesCodesAndAreSaved)
{
    TConstFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    w.AddBtnClick();
    const int first = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_FALSE(w.PostRow()) << "a constant needs its working name";
    EXPECT_TRUE(Errors.contains(QStringLiteral("Поле РАБОЧЕЕ НАИМЕНОВАНИЕ должно быть заполнено!")));
    w.WorkNameDBEdit->setText(QStringLiteral("TestConstA"));
    w.NameDBEdit->setText(QStringLiteral("Проверочная константа"));
    w.ValDBEdit->setPlainText(QStringLiteral("Y"));
    // Adding the next row also takes in the first, which nothing here posts by hand; both reach
    // the table with the one save below.
    w.AddBtnClick();
    const int second = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    // Neither row has been sent yet, so max(ID) is the largest stored key and the new codes must
    // lie above it.
    EXPECT_GT(first, std::stoi(Sql("select max(ID) from Const")));
    EXPECT_EQ(second, first + 1);
    w.WorkNameDBEdit->setText(QStringLiteral("TestConstB"));
    w.NameDBEdit->setText(QStringLiteral("Вторая"));
    w.ValDBEdit->setPlainText(QStringLiteral("5"));
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(WorkName || '=' || Val, ' ' order by ID) from Const where ID >= " + std::to_string(first)),
        "TestConstA=Y TestConstB=5");
}

// What is typed into a constant's editors stays with its row when the user picks another row in the
// grid or changes the filter, and is saved; a row its checks refuse keeps the user on it with the text.
TEST_F(AdminBooksTest, TextTypedIntoAConstantIsKeptWhenTheRowOrTheFilterChanges)
{
    TConstFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    ASSERT_GE(w.CDS->RecordCount(), 3);
    // Moves the grid to a row as a click would. Leaving a row that its checks refuse may throw
    // EAbort, which is caught so the test can look at where the user was kept; the event loop then
    // runs whatever the move queued.
    auto pick = [&](int ARow) {
        try {
            w.Grid->setCurrentIndex(w.Grid->model()->index(ARow, 0));
        } catch (const EAbort&) {
        }
        QCoreApplication::processEvents();
    };
    pick(0);
    const int first = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    w.ValDBEdit->setPlainText(QStringLiteral("значение из окна"));
    // The value typed above was not posted; moving to another row has to carry it into the row
    // being left.
    pick(1);
    const int second = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_NE(second, first);
    // The text is added at the end of whatever remark the row has, so the last check can ask for
    // the ending alone.
    w.PrimDBEdit->moveCursor(QTextCursor::End);
    w.PrimDBEdit->insertPlainText(QStringLiteral(" (примечание)"));
    // A filter that matches nothing takes the row being edited out of view; its typed remark must
    // still be saved.
    w.SearchWorkNameEdit->setText(QStringLiteral("no such working name"));
    EXPECT_EQ(w.CDS->RecordCount(), 0);
    w.AllCategories();
    // a row without its name is not left
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(first))));
    // as the user's typing: the line's own edit signal
    w.NameDBEdit->clear();
    Q_EMIT w.NameDBEdit->textEdited(QString());
    // Aims at the last row, away from the one whose name was cleared; the move is refused, and the
    // checks below find the data set still on the row picked first, with its value intact.
    pick(w.Grid->model()->rowCount() - 1);
    EXPECT_TRUE(Errors.contains(QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!"))) << Errors.join('|').toStdString();
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), first);
    EXPECT_EQ(w.ValDBEdit->toPlainText(), QStringLiteral("значение из окна"));
    w.NameDBEdit->setText(QStringLiteral("Константа"));
    Q_EMIT w.NameDBEdit->textEdited(w.NameDBEdit->text());
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select Name || '|' || Val from Const where ID = " + std::to_string(first)), "Константа|значение из окна");
    const std::string prim = Sql("select coalesce(Prim, '') from Const where ID = " + std::to_string(second));
    EXPECT_TRUE(QString::fromStdString(prim).endsWith(QStringLiteral("(примечание)"))) << prim;
}

// A transaction of the closed period is refused by the server whoever sends it; one of the open
// period is saved.
TEST_F(AdminBooksTest, TheServerRefusesChangesOfAClosedPeriod)
{
    // By the message expected below, the period is closed up to 31.12.2023, so this row of
    // 30.06.2023 lies inside it.
    Exec("insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, Summa, Dat, SpKBK_ID) values (95001, 2, 200, 10, "
         "'2023-06-30', 1)");
    auto trans = std::make_unique<TOrmelClientDataSet>();
    // The edits go to a clone, so the shared book keeps its rows while changes are refused and
    // cancelled.
    ASSERT_TRUE(services::CloneClientDataSet(
        0, &Svc().DataSets().ClientDataSet(QStringLiteral("buhTransCDS_")), trans.get(), false, false));
    trans->Open();
    struct TCase {
        int ID;
        const char* Field;
        Variant Value;
        bool Saved;
    };
    // Row 1 is dated 31.01.2024, in the open period. Moving it to 01.12.2023 is refused because
    // the new date falls into the closed period, though the old one did not; changing its sum in
    // place is accepted.
    const TCase cases[] = {
        {95001, "Summa", Variant(11.0), false}, // in the closed period
        {1, "Dat", Variant(TDateTime::EncodeDate(2023, 12, 1)), false}, // moved into it
        {1, "Summa", Variant(13580.25), true}, // of the open period
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ID) + " " + c.Field);
        Errors.clear();
        ASSERT_TRUE(trans->Locate(QStringLiteral("ID"), Variant(int32_t(c.ID))));
        trans->Edit();
        trans->FieldByName(QLatin1String(c.Field)).SetValue(c.Value);
        trans->Post();
        // Post changed the clone alone; the server's checks run when ApplyCDS sends the change.
        EXPECT_EQ(services::ApplyCDS(trans.get()), c.Saved) << Errors.join('|').toStdString();
        if (!c.Saved) {
            EXPECT_TRUE(Errors.join('|').contains(QStringLiteral("закрыт по 31.12.2023"))) << Errors.join('|').toStdString();
            // A refused change would stay pending and go out again with the next case.
            trans->CancelUpdates();
        }
    }
    // Row 95001 keeps its 10.00, and row 1 has the new sum with its old date, so nothing of the
    // two refused changes got through.
    EXPECT_EQ(Sql("select Summa || ' ' || (select Summa || ' ' || to_char(Dat, 'YYYY-MM-DD') from buhTrans where ID = 1) "
                  "from buhTrans where ID = 95001"),
        "10.00 13580.25 2024-01-31");
    services::FreeCDS(trans);
}

TEST_F(AdminBooksTest, TheLogInSettingsNeedAPeriodForALimit)
{
    struct TCase {
        int Limit, Period;
        bool Saved;
    };
    // A limit of 3 attempts without a period is refused; no limit needs no period; 3 with 15 is
    // saved.
    for (const TCase& c : {TCase {3, 0, false}, TCase {0, 0, true}, TCase {3, 15, true}}) {
        SCOPED_TRACE(std::to_string(c.Limit) + "/" + std::to_string(c.Period));
        Errors.clear();
        client::refbooks::TSettingsFrm w;
        ASSERT_TRUE(w.Init());
        w.LimitEdit->setValue(c.Limit);
        w.PeriodEdit->setValue(c.Period);
        EXPECT_EQ(w.SaveExitBtnClick(), c.Saved);
        // value(0) yields an empty string when no message was recorded, so a missing error fails
        // the comparison instead of reading past the list. A saved case is read back from the
        // table.
        if (!c.Saved)
            EXPECT_EQ(Errors.value(0),
                QStringLiteral("Необходимо указать время до сброса счетчика неуспешных попыток аутентификации!"));
        else
            EXPECT_EQ(Sql("select LimitUserAttemptConnection || '/' || PeriodUserAttemptConnection from cfg.Settings"),
                std::to_string(c.Limit) + "/" + std::to_string(c.Period));
    }
    // typed and closed without applying: the stored row stays
    client::refbooks::TSettingsFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    w.AppLockTimeOutEdit->setValue(30);
    w.close();
    EXPECT_EQ(Sql("select AppLockTimeOut from cfg.Settings"), "0");
}

namespace {

// Chooses AKey in a look-up editor as a user would and hands it to the field.
void Choose(ui::TOrmelDBLookupComboBox& AEditor, int AKey)
{
    auto* combo = dynamic_cast<ui::TLookupCombo*>(AEditor.InnerWidget());
    // A fatal check leaves this helper alone: the calling test runs on with the field unchanged.
    ASSERT_NE(combo, nullptr);
    combo->SetKey(Variant(int32_t(AKey)));
    // Qt emits activated for a user's choice and not for one made from code, so it is sent by
    // hand; the editor passes the key to its field on it.
    emit combo->activated(combo->currentIndex());
}

// Types a text as a user would. The line edit may be a child of the inner widget or that widget
// itself, and both are tried.
void Type(ui::TOrmelDataEditor& AEditor, const QString& AText)
{
    auto* line = AEditor.InnerWidget()->findChild<QLineEdit*>();
    if (!line)
        line = qobject_cast<QLineEdit*>(AEditor.InnerWidget());
    ASSERT_NE(line, nullptr);
    // setText does not raise textEdited, the signal of real typing, so it follows by hand.
    line->setText(AText);
    emit line->textEdited(AText);
}

} // namespace

// Goes through browse, add, refusal and save in the presentation with debts, then opens a second
// window after the constant switches to debit and credit.
TEST_F(AdminBooksTest, TheClosingSumsAreEditedRowByRowInThePresentationTheConstantChose)
{
    Exec("insert into SpKBK (ID, Name, KBK) values (100, 'Служебный', '00000000000000000000')");
    client::refbooks::TBuhBlockSumFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    // A picture is written just when the environment names a folder; an ordinary run skips this.
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/BuhBlockSumFrm.png"));
    EXPECT_FALSE(w.DebitCredit()) << "without the constant the debts are shown";
    EXPECT_EQ(IDs(*w.CDS), (std::vector<int> {1, 2}));
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    const int row = w.GridView->Model().CurrentRow();
    EXPECT_EQ(w.CellText(row, QStringLiteral("SpUNPReestr_ID")), QStringLiteral("Аренда земли"));
    EXPECT_EQ(w.CellText(row, QStringLiteral("SpKBK_ID")), QStringLiteral("90211105012040000120"));
    const auto available = [&](const char* AField) {
        return w.GridView->ColumnAvailable(w.GridView->Model().ColumnOfField(QString::fromLatin1(AField)));
    };
    EXPECT_TRUE(available("SummaPE"));
    EXPECT_FALSE(available("SummaKT"));
    // isHidden tells of the widget's own state, whether or not its parents are on screen.
    EXPECT_FALSE(w.PanelN->isHidden());
    EXPECT_TRUE(w.PanelY->isHidden());
    // browse mode: nothing typed goes in, the row's commands are offered
    EXPECT_TRUE(w.SummaAllEdit->ReadOnly());
    EXPECT_TRUE(w.OkBtn->isHidden());
    EXPECT_TRUE(w.EditBtn->isEnabled());

    w.AddBtnClick();
    ASSERT_TRUE(w.EditMode());
    EXPECT_FALSE(w.SummaAllEdit->ReadOnly());
    // While a row is being edited the whole save is off: OkBtn first has to take the row in.
    EXPECT_FALSE(w.SaveBtn->isEnabled());
    EXPECT_TRUE(w.DelBtn->isHidden());
    Choose(*w.KBKEdit, 100);
    EXPECT_FALSE(w.OkBtnClick());
    EXPECT_TRUE(Errors.contains(QStringLiteral("Выбор данного КБК запрещен!"))) << Errors.join('|').toStdString();
    // The forbidden code is also taken out of the field, so a code has to be chosen anew.
    EXPECT_TRUE(w.CDS->FieldByName(QStringLiteral("SpKBK_ID")).IsNull());
    Errors.clear();
    Choose(*w.KBKEdit, 3);
    Type(*w.DatEdit, QStringLiteral("31.12.2024"));
    Type(*w.SummaAllEdit, QStringLiteral("5120,35"));
    EXPECT_FALSE(w.OkBtnClick()) << "a sum needs its register";
    EXPECT_TRUE(Errors.contains(QStringLiteral("Реестр обязательно должен быть указан!"))) << Errors.join('|').toStdString();
    EXPECT_TRUE(w.EditMode());
    // The refusal kept the edit open with the code, date and sum in place, so the register is what
    // is left to fill in.
    Choose(*w.ReestrEdit, 245);
    ASSERT_TRUE(w.OkBtnClick()) << Errors.join('|').toStdString();
    EXPECT_FALSE(w.EditMode());
    const int id = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select SpUNPReestr_ID || ':' || SpKBK_ID || ':' || to_char(Dat, 'YYYY-MM-DD') || ':' || SummaAll || ':' || "
                  "AddUser_ID from BuhBlockSum where ID = "
                  + std::to_string(id)),
        "245:3:2024-12-31:5120.35:1");

    // the debit and credit presentation
    Exec("insert into Const (ID, WorkName, Name, Val) values ((select max(ID) + 1 from Const), 'BuhBlockSumDTKT', "
         "'Суммы закрытия: дебет и кредит', 'Y')");
    // Constants are cached, and this one was inserted by SQL; without the clearing the new window
    // could still work from the old values.
    services::ClearConstCache();
    client::refbooks::TBuhBlockSumFrm dk;
    ASSERT_TRUE(dk.Init());
    dk.show();
    EXPECT_TRUE(dk.DebitCredit());
    EXPECT_TRUE(dk.PanelN->isHidden());
    EXPECT_FALSE(dk.PanelY->isHidden());
    const auto offered = [&](const char* AField) {
        return dk.GridView->ColumnAvailable(dk.GridView->Model().ColumnOfField(QString::fromLatin1(AField)));
    };
    EXPECT_TRUE(offered("SummaKT"));
    EXPECT_FALSE(offered("SummaAll"));
}

TEST_F(AdminBooksTest, DocumentTemplatesServeTheirRegistersAndTheirDocumentsFollowThem)
{
    client::refbooks::TSpDocsTemplateFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/SpDocsTemplateFrm.png"));
    EXPECT_EQ(IDs(*w.CDS), (std::vector<int> {1, 2, 3, 9303}));
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("SpReestrIDList")).AsString(), QStringLiteral("1,2"));
    EXPECT_EQ(
        w.CellText(w.GridTTableView->Model().CurrentRow(), QStringLiteral("SpDocNapr_ID")), QStringLiteral("Включение в реестр"));
    // Returns the ticked registers' keys in ascending order, whatever order the list has. The walk
    // moves SpRCDS off its row, so a Locate has to come before SetUsed.
    const auto used = [&] {
        std::vector<int> r;
        for (w.SpRCDS->First(); !w.SpRCDS->Eof(); w.SpRCDS->Next())
            if (w.SpRCDS->FieldByName(QStringLiteral("IsUsed")).AsInteger() == 1)
                r.push_back(w.SpRCDS->FieldByName(QStringLiteral("ID")).AsInteger());
        std::sort(r.begin(), r.end());
        return r;
    };
    EXPECT_EQ(used(), (std::vector<int> {1, 2}));
    // a type without item numbers and a template without one: the item number is not offered
    EXPECT_TRUE(w.ItemNumLabel->isHidden());
    EXPECT_TRUE(w.NRegLabel->isHidden());

    // every register of one query kind, each linked once
    ASSERT_TRUE(w.SpRCDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    const int kind = w.SpRCDS->FieldByName(QStringLiteral("CategoryID")).AsInteger();
    // Ticks the registers of the query kind read from the current row; the result is compared with
    // the types the database has for that kind, less the deleted ones.
    w.SetUsedForAll(true, false);
    const std::string kindTypes = Sql("select string_agg(ID::text, ',' order by ID) from cfg.SpType where cfgSpQueryName_ID = "
        + std::to_string(kind) + " and coalesce(IsDel, 'N') <> 'Y'");
    std::vector<int> expected;
    for (const QString& s : QString::fromStdString(kindTypes).split(QLatin1Char(',')))
        expected.push_back(s.toInt());
    EXPECT_EQ(used(), expected);
    // Registers 1 and 2 were linked already, so ticking the whole kind must add links for the
    // others alone. This counts the template's rows in _CDS: a register linked twice would make
    // the count larger than the list.
    int links = 0;
    for (w._CDS->First(); !w._CDS->Eof(); w._CDS->Next())
        links += w._CDS->FieldByName(QStringLiteral("Sp_ID")).AsInteger() == 1;
    EXPECT_EQ(links, int(expected.size())) << "no register twice";
    ASSERT_TRUE(w.SpRCDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    w.SetUsed(false);
    const std::vector<int> after = used();
    EXPECT_EQ(std::count(after.begin(), after.end(), 1), 0);

    // the template of a document is only marked; an unused one goes with its links
    EXPECT_TRUE(w.DelBtnClick());
    EXPECT_TRUE(Warnings.contains(QStringLiteral("Данный шаблон используется!\r\nУдален логически!")));
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("IsDel")).AsString(), QStringLiteral("Y"));
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    EXPECT_TRUE(w.DelBtnClick());
    ASSERT_TRUE(w.SaveExitBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(ID || ':' || IsDel, ' ' order by ID) from SpDocsTemplate"), "1:Y 3:Y 9303:N");
    EXPECT_EQ(Sql("select count(*) from SpDocsTemplateR where Sp_ID = 2"), "0");
    // kindTypes is in key order and starts with register 1, so cutting through the first comma
    // drops it: 1,2,5 would become 2,5. The links of the marked template 1 are still there.
    EXPECT_EQ(Sql("select string_agg(SpReestr_ID::text, ',' order by SpReestr_ID) from SpDocsTemplateR where Sp_ID = 1"),
        kindTypes.substr(kindTypes.find(',') + 1))
        << "register 1 was unticked";
}

// The database carries a template's requisites over to its documents unless the template lets them differ.
TEST_F(AdminBooksTest, ATemplatesChangeReachesOnlyItsOwnDocuments)
{
    // One document belongs to template 2 and has its own number; the other has no template.
    Exec("insert into Docs (ID, Key_ID, NDoc, SpDocNapr_ID, SpDocsTemplate_ID, IsDel) values "
         "(97001, 111, 'своя', 3, 2, 'N'), (97002, 111, 'без шаблона', 1, null, 'N')");
    Exec("update SpDocsTemplate set NDoc = '125-п/2', Prim = 'В редакции 2026 года' where ID = 1");
    Exec("update SpDocsTemplate set NDoc = '48-р/2' where ID = 2");
    // The document of template 1 takes both the new number and the remark, that of template 2
    // keeps its own number, and the one without a template is left alone. The 99 sorts the latter
    // last; a null remark reads as a dash.
    EXPECT_EQ(Sql("select string_agg(NDoc || '|' || coalesce(Prim, '-'), ' ' order by coalesce(SpDocsTemplate_ID, 99)) "
                  "from Docs where SpDocsTemplate_ID is not null or ID = 97002"),
        "125-п/2|В редакции 2026 года своя|- без шаблона|-");
}

TEST_F(AdminBooksTest, RegisterCategoriesKeepOneSettingPerDatabaseAndAreSavedTogether)
{
    client::refbooks::TSpReestrCategoryFrm w;
    ASSERT_TRUE(w.Init(QString()));
    w.show();
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/SpReestrCategoryFrm.png"));
    EXPECT_EQ(IDs(*w.CategoryCDS), (std::vector<int> {1, 2, 11000})); // real estate, land plots, movable property
    ASSERT_TRUE(w.CategoryCDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    // The settings follow the current category: moving CategoryCDS changes what BaseCDS shows.
    EXPECT_EQ(IDs(*w.BaseCDS), (std::vector<int> {1}));
    EXPECT_FALSE(w.SaveBtn->isEnabled()) << "nothing to save yet";
    // a second setting for the same database is refused by the book's rule
    w.AddBaseBtnClick();
    EXPECT_EQ(w.BaseCDS->FieldByName(QStringLiteral("NTemplate")).AsString(), QStringLiteral("[КЛит]-[Н(7)]"))
        << "a new setting starts with its category's template";
    // Database 1 already has a setting in this category, the one row listed above.
    Choose(*w.BaseEdit, 1);
    Choose(*w.BaseCounterEdit, 1);
    EXPECT_FALSE(w.SaveBtnClick());
    EXPECT_TRUE(Errors.contains(QStringLiteral("База \"Основная\" уже имеется!"))) << Errors.join('|').toStdString();
    Errors.clear();
    // its place taken by the land category's own setting
    w.CancelBtnClick();
    EXPECT_EQ(Questions.size(), 1) << "dropping the changes is asked";
    Questions.clear();
    ASSERT_TRUE(w.CategoryCDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    EXPECT_TRUE(w.BaseCDS->IsEmpty());
    EXPECT_TRUE(w.BaseEdit->ReadOnly()) << "no setting, nothing to edit";
    w.AddBaseBtnClick();
    Choose(*w.BaseEdit, 1);
    Type(*w.BaseNTemplateEdit, QStringLiteral("ЗУ-[Н(6)]"));
    Choose(*w.BaseCounterEdit, 2);
    // The setting above is not saved yet when the new category is added; one save has to send
    // both.
    w.AddBtnClick();
    Type(*w.NameEdit, QStringLiteral("Движимое имущество"));
    Type(*w.FullNameEdit, QStringLiteral("Движимое имущество казны"));
    Type(*w.LiteraEdit, QStringLiteral("Д"));
    Type(*w.NTemplateEdit, QStringLiteral("Д-[Н(5)]"));
    Choose(*w.CounterEdit, 1);
    EXPECT_TRUE(w.SaveBtn->isEnabled());
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(SpReestrCategory_ID || ':' || SpBase_ID || ':' || NTemplate, ' ' order by ID) "
                  "from SpReestrCategoryBase"),
        "1:1:[КЛит]-[Н(7)] 2:1:ЗУ-[Н(6)]");
    // The new category's key is not known beforehand, so it is found by leaving out the three keys
    // listed at the start.
    EXPECT_EQ(Sql("select Name || ':' || Litera || ':' || NTemplate from SpReestrCategory where ID not in (1, 2, 11000)"),
        "Движимое имущество:Д:Д-[Н(5)]");
    w.close();
    EXPECT_TRUE(Questions.isEmpty()) << "nothing left to ask about";
}

TEST_F(AdminBooksTest, TheRegisterTreeChoosesOnlySubRegistersWhenAskedFor)
{
    client::refbooks::TSpReestrFrm w;
    ASSERT_TRUE(w.Init(QStringLiteral("Выбор подреестра"), -1, true, false, true, &Book("SpReestrCDS")));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Выбор подреестра"));
    // Row 2 is a register and row 61 a sub-register; OkBtn follows the current row.
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    EXPECT_FALSE(w.OkBtn->isEnabled()) << "a register is not a sub-register";
    EXPECT_FALSE(w.AddBtn->isEnabled());
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(61))));
    EXPECT_TRUE(w.OkBtn->isEnabled());
    ASSERT_TRUE(w.OkBtnClick());
    // The window returns its result through SprChoice, which the caller reads after OkBtnClick: a
    // flag that a choice was made, and the key.
    EXPECT_TRUE(services::SprChoice().Choose);
    EXPECT_EQ(services::SprChoice().ID, 61);
}

// Keys beyond 16 bits place and choose a sub-register like any other.
TEST_F(AdminBooksTest, ARegisterAndItsSubRegisterWithLargeKeysAreTreeAndChoice)
{
    // 70000 does not fit into 16 bits, whose largest unsigned value is 65535: cut to them it would
    // become 4464, so a key cut short on the way would no longer name its row.
    Exec("insert into SpReestr (ID, Main_ID, Reestr_ID, Parent_ID, Name) values"
         " (70000, 70000, 70000, null, 'Реестр с большим кодом'), (70001, 70001, 70000, 70000, 'Его подреестр')");
    db::TDataSet& book = Book("SpReestrCDS");
    // The book may have been read before the insert; reopening makes it fetch the two new rows.
    book.Close();
    book.Open();
    client::refbooks::TSpReestrFrm w;
    ASSERT_TRUE(w.Init(QStringLiteral("Выбор подреестра"), -1, true, false, true, &book));
    w.show();
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(70000))));
    EXPECT_FALSE(w.OkBtn->isEnabled()) << "the register itself is a top row";
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(70001))));
    EXPECT_TRUE(w.OkBtn->isEnabled()) << "its sub-register sits below it";
    ASSERT_TRUE(w.OkBtnClick());
    EXPECT_EQ(services::SprChoice().ID, 70001);
}

TEST_F(AdminBooksTest, ABranchOfTheAccountsGrowsFromItsTopAndGoesWithItsDescendants)
{
    db::TDataSet& accounts = Book("buhSpAccountCDS");
    client::refbooks::TSpReestrFrm w;
    // Opened for editing, with no choice asked for: the key 1 sets the starting row, and OkBtn is
    // hidden.
    ASSERT_TRUE(w.Init(QString(), 1, false, false, false, &accounts));
    w.show();
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/SpReestrFrm.png"));
    EXPECT_EQ(w.SpTableName, QStringLiteral("buhSpAccount"));
    EXPECT_EQ(w.LiteraLabel->text(), QStringLiteral("Внешний код")) << "a book without a litera shows its outside code";
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    EXPECT_TRUE(w.OkBtn->isHidden());
    // a top row beside account 1: its own register
    w.AddBtnClick();
    const int top = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_TRUE(w.NewRowPending());
    EXPECT_TRUE(w.CDS->FieldByName(QStringLiteral("Parent_ID")).IsNull());
    // A top row heads its own branch, so Main_ID repeats its key; a child takes Main_ID from its
    // top, as the query after the save shows.
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("Main_ID")).AsInteger(), top);
    Type(*w.NameDBEdit, QStringLiteral("Расчеты с арендаторами земли"));
    Type(*w.LiteraDbEdit, QStringLiteral("205.22"));
    // FinishEditing hands the typed text to the fields, which has to happen before Post closes the
    // row.
    w.NameDBEdit->FinishEditing();
    w.LiteraDbEdit->FinishEditing();
    w.CDS->Post();
    // a child dropped with Esc leaves nothing behind
    w.AddChildBtnClick();
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("Parent_ID")).AsInteger(), top);
    EXPECT_TRUE(w.EscapeNewRow());
    EXPECT_FALSE(w.NewRowPending());
    // After the dropped child the cursor is set to the top row again, since AddChildBtnClick grows
    // the branch from the current row.
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(top))));
    w.AddChildBtnClick();
    const int child = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    Type(*w.NameDBEdit, QStringLiteral("Арендаторы-организации"));
    w.NameDBEdit->FinishEditing();
    // The child was not posted by hand; the save takes it in together with the top row.
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    // With top 10 and child 11 the text would begin 10:-:10: and the child's part 11:10:10:, since
    // the child has the top row as both parent and main; its missing code reads as a dash.
    EXPECT_EQ(Sql("select string_agg(ID || ':' || coalesce(Parent_ID::text, '-') || ':' || Main_ID || ':' || Name || ':' || "
                  "coalesce(Code, '-'), ' ' order by ID) from buhSpAccount where ID > 2"),
        std::to_string(top) + ":-:" + std::to_string(top) + ":Расчеты с арендаторами земли:205.22 " + std::to_string(child) + ":"
            + std::to_string(top) + ":" + std::to_string(top) + ":Арендаторы-организации:-");
    // the top row's branch goes whole, after one question
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(top))));
    const QModelIndex node = w.Tree->TreeModel()->IndexOfKey(Variant(int32_t(top)));
    ASSERT_TRUE(node.isValid());
    // The tree's selection is separate from the data set's cursor, so the node is selected as well
    // as located.
    w.Tree->selectionModel()->select(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Questions.clear();
    EXPECT_TRUE(w.DelBtnClick());
    EXPECT_EQ(Questions.size(), 1);
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    // Keys above 2 are those this test added: the top row and its child must both be removed or
    // marked.
    EXPECT_EQ(Sql("select count(*) from buhSpAccount where ID > 2 and coalesce(IsDel, 'N') <> 'Y'"), "0");
}

TEST_F(AdminBooksTest, TheBudgetPlanAddsARowOnlyWithItsCodeAndMarksADeletedOne)
{
    // Kept outside the block: the first window is destroyed at its end, and the key is needed for
    // the queries and the second window.
    int id = 0;
    {
        TBuhPlanFrm w;
        ASSERT_TRUE(w.Init());
        w.show();
        EXPECT_EQ(IDs(*w.CDS), (std::vector<int> {1, 2})) << "the demo's two codes of 2024";
        EXPECT_TRUE(w.AddBtn->isEnabled());
        EXPECT_FALSE(w.YearEdit->ReadOnly());
        // The new row takes its register from the current row, so row 1 is located before adding;
        // its register is 200.
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        w.AddBtnClick();
        id = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("SpUNPReestr_ID")).AsInteger(), 200)
            << "the register of the row it was added from";
        EXPECT_GT(id, 2);
        EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("Year")).AsInteger(), QDate::currentDate().year());
        EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("IsSame")).AsString(), QStringLiteral("Y"));
        EXPECT_FALSE(w.SaveBtnClick());
        EXPECT_TRUE(Errors.contains(QStringLiteral("Поле КБК обязательно должно быть заполнено!")))
            << Errors.join('|').toStdString();
        EXPECT_EQ(Sql("select count(*) from BuhPlan where ID = " + std::to_string(id)), "0");
        // The refused save may leave the row open or closed for editing; a field can be set just
        // in the edit and insert states, so Edit is called if neither holds.
        if (w.CDS->State() != db::dsEdit && w.CDS->State() != db::dsInsert)
            w.CDS->Edit();
        w.CDS->FieldByName(QStringLiteral("SpKBK_ID")).SetAsInteger(3);
        w.CDS->FieldByName(QStringLiteral("Nach03")).SetValue(Variant(Currency::FromDouble(1500)));
        ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    }
    // The row is not marked, so IsDel reads as empty and the text ends with a colon.
    EXPECT_EQ(Sql("select SpKBK_ID || ':' || Nach03 || ':' || IsSame || ':' || SpUNPReestr_ID || ':' || coalesce(IsDel, '') from "
                  "BuhPlan where ID = "
                  + std::to_string(id)),
        "3:1500.00:Y:200:");
    // a deletion only marks the row, after the question
    TBuhPlanFrm w;
    ASSERT_TRUE(w.Init());
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))));
    Answers = {2};
    EXPECT_FALSE(w.DelBtnClick());
    Answers = {1};
    ASSERT_TRUE(w.DelBtnClick());
    EXPECT_TRUE(Questions.contains(QStringLiteral("Вы действительно хотите удалить запись?")));
    EXPECT_FALSE(w.DelBtn->isEnabled()) << "a marked row is not deleted again";
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    // DelUser_ID and DelDat are filled in along with the mark; the test typed neither.
    EXPECT_EQ(Sql("select IsDel || ':' || DelUser_ID || ':' || (DelDat::date = current_date) from BuhPlan where ID = "
                  + std::to_string(id)),
        "Y:1:true");
    Exec("delete from BuhPlan where ID = " + std::to_string(id));
}
