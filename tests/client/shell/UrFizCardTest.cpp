// The subject card over a real ormhost on the demo database: the layout each kind of subject gets; the
// card inside the object-tree card of the subjects register saves an edit that a new card finds, and a
// save with two ОГРН in force today is refused with the database as it was; a copy of an archived
// subject starts the day after it left; a save with nothing changed asks the server nothing.
#include "MainWindowFixture.h"
#include "client/details/attributes/FragmentForms.h"
#include "client/details/documents/DocForm.h"
#include "client/objects/CardForm.h"
#include "client/objects/HistForm.h"
#include "client/refbooks/SprForm.h"
#include "client/refbooks/_BankForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/RepresentativeForm.h"
#include "client/subjects/UrFizCardForm.h"
#include "client/subjects/UrFizHistForm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/Params.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDBTreeListLookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::subjects::TUrFizCardFrm;

namespace {

double Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d).Value();
}

TEST(UrFizKinds, EachKindGetsItsPanelsCaptionsAndLengths)
{
    using client::subjects::UrFizKindLayout;
    struct Case {
        int Reestr;
        bool HasOGRNIP, Hide;
        bool Org, FIO, Name, OGRN, Attr;
        int INN, OGRNLength;
        const char* OGRNCaption;
        const char* NameCaption;
    } cases[] = {
        {16, true, false, true, false, true, true, true, 10, 13, "ОГРН", "Наименование"},
        {11, true, false, true, false, true, true, true, 10, 13, "ОГРН", "Наименование"},
        // a person: the names are the surname, first name and patronymic; with the constant only they are shown
        {17, true, false, false, true, true, false, false, 12, 13, "ОГРН", "ФИО кратко"},
        {17, true, true, false, true, false, false, false, 12, 13, "ОГРН", "ФИО кратко"},
        // an entrepreneur: ОГРНИП when the code book has it, else ОГРН, with the longer number either way
        {18, true, false, true, true, true, true, false, 12, 15, "ОГРНИП", "Наименование"},
        {18, false, false, true, true, true, true, false, 12, 15, "ОГРН", "Наименование"},
        {12, true, false, false, false, true, true, true, 12, 13, "ОГРН", "Наименование"},
        {99, true, false, false, false, true, true, true, 12, 13, "ОГРН", "Наименование"},
    };
    for (const Case& c : cases) {
        const auto l = UrFizKindLayout(c.Reestr, c.HasOGRNIP, c.Hide);
        SCOPED_TRACE(testing::Message() << "register " << c.Reestr << " OGRNIP " << c.HasOGRNIP << " hide " << c.Hide);
        EXPECT_EQ(l.OrgPanel, c.Org);
        EXPECT_EQ(l.FIOPanel, c.FIO);
        EXPECT_EQ(l.NamePanel, c.Name);
        EXPECT_EQ(l.OGRNVisible, c.OGRN);
        EXPECT_EQ(l.AttrPanel, c.Attr);
        EXPECT_EQ(l.INNLength, c.INN);
        EXPECT_EQ(l.OGRNMaxLength, c.OGRNLength);
        EXPECT_EQ(l.OGRNCaption, QString::fromUtf8(c.OGRNCaption));
        EXPECT_EQ(l.NameCaption, QString::fromUtf8(c.NameCaption));
    }
    EXPECT_EQ(
        client::subjects::UrFizKindText(18), QStringLiteral("Индивидуального предпринимателя/Крестьянско-фермерского хозяйства"));
    EXPECT_EQ(client::subjects::UrFizKindText(5), QStringLiteral("Юридического или физического лица, ИП"));
}

class UrFizCardTest : public MainWindowBaseTest {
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
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The register of the main window's node on the subject AID.
    TMainReestrPage* List(int ANode, int AID)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes; }
    std::unique_ptr<TMain> FMain;
};

TEST_F(UrFizCardTest, TheObjectTreeCardShowsTheSubjectAndSavesAnEditThatANewCardFinds)
{
    TMainReestrPage* page = List(7, 305); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    const QString text = QStringLiteral("Сверено с выпиской ЕГРЮЛ 27.12");
    {
        client::objects::TCardFrm tree;
        ASSERT_TRUE(tree.FirstInit(page->CDS, 7, 1, true, 0, nullptr, nullptr, 0));
        auto* card = dynamic_cast<TUrFizCardFrm*>(tree.EmbeddedForm);
        ASSERT_NE(card, nullptr) << "the subject card is inside the object-tree card";
        tree.show();
        EXPECT_TRUE(card->BtnPanel->isHidden()); // the tree card's buttons serve it
        EXPECT_EQ(card->windowTitle(), QStringLiteral("Карточка Юридического лица"));
        EXPECT_EQ(card->NameDBEdit->Field()->AsString(), QStringLiteral("ООО «Северный двор»"));
        EXPECT_EQ(card->CDS->FieldByName(QStringLiteral("OGRN")).AsString(), QStringLiteral("1610600003056"));
        EXPECT_TRUE(card->OrgPanel->isVisible());
        EXPECT_FALSE(card->FIOPanel->isVisible());
        // a legal entity's taxpayer number takes its 10 digits, no more
        auto* inn = qobject_cast<QLineEdit*>(card->INNDBEdit->InnerWidget());
        ASSERT_NE(inn, nullptr);
        EXPECT_EQ(inn->maxLength(), 10);
        tree.EditBtnClick();
        ASSERT_EQ(card->Mode(), 2);
        db::TDataSet* row = card->CDS;
        if (row->State() != db::dsEdit)
            row->Edit();
        row->FieldByName(QStringLiteral("Prim")).SetAsString(text);
        tree.SaveBtnClick();
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card->Mode(), 1);
    }
    EXPECT_EQ(QString::fromStdString(Sql("select Prim from UrFiz where ID = 305")), text);

    page->CDS->Close();
    page->CDS->Open();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(305))));
    client::objects::TCardFrm tree;
    ASSERT_TRUE(tree.FirstInit(page->CDS, 7, 1, true, 0, nullptr, nullptr, 0));
    auto* card = dynamic_cast<TUrFizCardFrm*>(tree.EmbeddedForm);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CDS->FieldByName(QStringLiteral("Prim")).AsString(), text);

    // a second ОГРН in force today: refused, nothing written
    tree.show();
    const std::string before = Sql("select count(*) || '|' || max(u.Prim) from Code c join UrFiz u on u.ID = c.Key_ID"
                                   " where c.Key_ID = 305");
    tree.EditBtnClick();
    db::TDataSet* codes = card->CodeCDS();
    ASSERT_NE(codes, nullptr);
    ASSERT_TRUE(codes->Active());
    codes->Append();
    codes->FieldByName(QStringLiteral("ID")).SetAsInteger(90001);
    codes->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(305);
    codes->FieldByName(QStringLiteral("SpCode_ID")).SetAsInteger(1);
    codes->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("1610600003999"));
    codes->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2020, 1, 1)));
    codes->Post();
    db::TDataSet* row = card->CDS;
    if (row->State() != db::dsEdit)
        row->Edit();
    row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не сохранится"));
    tree.SaveBtnClick();
    EXPECT_TRUE(Said().contains(QStringLiteral("Обноружено пересечение периодов действия ОГРН!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(card->Mode(), 2) << "the card stays in its edit";
    EXPECT_EQ(
        Sql("select count(*) || '|' || max(u.Prim) from Code c join UrFiz u on u.ID = c.Key_ID where c.Key_ID = 305"), before);
    MessageLog boxes;
    card->CancelUpdatesCDS();
}

// While the subject card is open it is the program's open subject card, so a code row changed on
// it becomes the card's own ОГРН; closed, it is no longer reached.
TEST_F(UrFizCardTest, ACodeRowChangedOnTheOpenCardBecomesItsOwnCode)
{
    TMainReestrPage* page = List(7, 305); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    {
        client::objects::TCardFrm tree;
        ASSERT_TRUE(tree.FirstInit(page->CDS, 7, 1, true, 0, nullptr, nullptr, 0));
        auto* card = dynamic_cast<TUrFizCardFrm*>(tree.EmbeddedForm);
        ASSERT_NE(card, nullptr);
        client::services::ICard* open = client::services::OpenCards().UrFizCard;
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->CDS(), dynamic_cast<db::TClientDataSet*>(card->CDS));
        EXPECT_EQ(open->CardClass(), client::services::TCardClass::UrFizCard);
        tree.show();
        tree.EditBtnClick();
        db::TDataSet* codes = card->CodeCDS();
        ASSERT_NE(codes, nullptr);
        ASSERT_TRUE(codes->Active());
        ASSERT_TRUE(codes->Locate(QStringLiteral("SpCode_ID"), Variant(int32_t(1))));
        codes->Edit();
        codes->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("1610600003057"));
        codes->Post();
        EXPECT_EQ(card->CDS->FieldByName(QStringLiteral("OGRN")).AsString(), QStringLiteral("1610600003057"));
        MessageLog boxes;
        card->CancelUpdatesCDS();
    }
    EXPECT_EQ(client::services::OpenCards().UrFizCard, nullptr);
}

TEST_F(UrFizCardTest, ACopyOfAnArchivedSubjectStartsTheDayAfterItLeftWithoutItsTaxNumber)
{
    Sql("update UrFiz set SpState_ID = 3, EndDat = '2019-03-31' where ID = 306; select 1");
    TMainReestrPage* page = List(7, 306);
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 4));
    EXPECT_EQ(card.Mode(), 3) << "the copy is a new subject";
    db::TDataSet& r = *card.CDS;
    EXPECT_NE(r.FieldByName(QStringLiteral("ID")).AsInteger(), 306);
    EXPECT_EQ(r.FieldByName(QStringLiteral("Main_ID")).AsInteger(), r.FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(r.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 1);
    EXPECT_EQ(r.FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2019, 4, 1));
    for (const char* f : {"INN", "EndDat", "SpArhReason_ID", "NReestr", "DocsOut_ID", "OGRN"})
        EXPECT_TRUE(r.FieldByName(QString::fromLatin1(f)).IsNull()) << f;
    EXPECT_EQ(r.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("ООО «УК Уютный дом»"));
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Добавление Юридического лица"));
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

TEST_F(UrFizCardTest, ASaveWithNothingChangedAsksTheServerNothing)
{
    TMainReestrPage* page = List(8, 309); // "Физические лица"
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 2));
    EXPECT_FALSE(card.FIOPanel->isHidden()); // a person's names
    StopServer(); // any call now fails and says so
    EXPECT_TRUE(card.Save());
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

// Types into an editor as the user does and leaves it.
void Type(ui::TOrmelDataEditor& AEditor, const QString& AText)
{
    auto* line = qobject_cast<QLineEdit*>(AEditor.InnerWidget());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    line->insert(AText);
    AEditor.FinishEditing();
}

TEST_F(UrFizCardTest, ATypedCodeBecomesTheSubjectsCodeRowAndAWrongTaxNumberIsMarkedButKept)
{
    TMainReestrPage* page = List(7, 305);
    ASSERT_NE(page, nullptr);
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
        card.show();
        ASSERT_FALSE(card.OGRNDBEdit->ReadOnly());
        Type(*card.OGRNDBEdit, QStringLiteral("1610600003064"));
        Type(*card.KPPDBEdit, QStringLiteral("610601099"));
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_FALSE(card.isVisible()) << "saved, the card closes";
    }
    // the ОГРН row in force took the new value, the КПП too: no second row of either
    EXPECT_EQ(Sql("select string_agg(SpCode_ID || '=' || Val, ',' order by SpCode_ID) from Code where Key_ID = 305"),
        "1=1610600003064,3=610601099");

    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    // an organisation's number takes ten digits; a wrong check digit: the editor says so and keeps it
    Type(*card.INNDBEdit, QStringLiteral("61061030541"));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("INN")).AsString(), QStringLiteral("6106103054"));
    EXPECT_TRUE(card.INNDBEdit->toolTip().contains(QStringLiteral("ИНН некорректен!")))
        << card.INNDBEdit->toolTip().toStdString();
    // a valid number of another subject: the editor names it
    Type(*card.INNDBEdit, QStringLiteral("6107103063"));
    EXPECT_FALSE(card.INNDBEdit->toolTip().contains(QStringLiteral("ИНН некорректен!")));
    EXPECT_TRUE(card.INNDBEdit->toolTip().contains(QStringLiteral("Данный ИНН в базе уже зарегистрирован!\r\nКод субъекта: 306")))
        << card.INNDBEdit->toolTip().toStdString();
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

// A sub-register typed into the card goes into a new period of the sub-registers and is saved with the
// card; clearing it deletes today's period after the question.
TEST_F(UrFizCardTest, ASubRegisterTypedInBecomesTodaysPeriodAndClearingItDeletesThePeriod)
{
    // a sub-register is a register of its own; its key fits the small integer the rows keep
    Sql("insert into SpReestr (ID, Reestr_ID, Name, FullName) values (30531, 16, 'Учреждения', 'Учреждения'); select 1");
    db::TDataSet& book = client::services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
    book.Close();
    book.Open();
    TMainReestrPage* page = List(7, 305);
    ASSERT_NE(page, nullptr);
    auto typeIn = [](TUrFizCardFrm& ACard, const Variant& AValue) {
        Variant v = AValue;
        QString error;
        bool valid = true;
        ACard.PodReestrDBLEditTree->OnValidate(ACard.PodReestrDBLEditTree, v, error, valid);
        EXPECT_TRUE(valid);
        ACard.CDS->Edit();
        ACard.CDS->FieldByName(QStringLiteral("SpPodReestr_ID")).SetValue(v);
        return v;
    };
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
        card.show();
        EXPECT_FALSE(card.PodReestrDBLEditTree->ReadOnly()) << "the administrator may change the sub-registers";
        const Variant v = typeIn(card, Variant(int32_t(30531)));
        ASSERT_FALSE(v.IsEmptyOrNull()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(v.AsInteger(), 30531);
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("PodReestr"));
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->RecordCount(), 1);
        EXPECT_EQ(rows->State(), db::dsBrowse);
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select count(*) || ':' || max(SpPodReestr_ID) from PodReestr where Key_ID = 305"), "1:30531");

    page->CDS->Close();
    page->CDS->Open();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(305))));
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    {
        MessageLog boxes;
        int answer = 1; // "Отмена": the sub-register stays
        boxes.Button = [&answer](const QString&) { return answer; };
        EXPECT_EQ(typeIn(card, Variant::Null()).AsInteger(), 30531);
        answer = 0;
        EXPECT_TRUE(typeIn(card, Variant::Null()).IsEmptyOrNull());
        const QString question = QStringLiteral("Вы хотите удалить \"подреестр\"?");
        EXPECT_EQ(boxes.Texts, (QStringList {question, question}));
        EXPECT_EQ(boxes.Titles, (QStringList {QStringLiteral("Удаление подреестра"), QStringLiteral("Удаление подреестра")}));
    }
    card.Press(card.SaveBtn);
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select count(*) from PodReestr where Key_ID = 305"), "0");
}

TEST_F(UrFizCardTest, TheRegisterStaysWhileASubRegisterIsSetAndLeavingTheArchiveForState4KeepsTheExclusion)
{
    Sql("insert into PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat) values (9001, 305, 16, '2020-01-01');"
        "update UrFiz set SpState_ID = 3, EndDat = '2021-06-30', SpArhReason_ID = 1 where ID = 306; select 1");
    TMainReestrPage* page = List(7, 305);
    ASSERT_NE(page, nullptr);
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
        card.show();
        card.CDS->Edit();
        db::TField& reestr = card.CDS->FieldByName(QStringLiteral("SpReestr_ID"));
        reestr.SetAsInteger(18);
        EXPECT_THROW(card.ReestrDBLEditPropertiesValidate(reestr), EAbort);
        EXPECT_TRUE(Said().contains(
            QStringLiteral("Нельзя сменить реестр, так как указан подреестр данного типа!\r\nДля отмены нажмите ESC!")))
            << Said().join(QStringLiteral("\n")).toStdString();
        MessageLog boxes;
        card.CancelUpdatesCDS();
    }
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(306))));
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    card.CDS->Edit();
    db::TField& state = card.CDS->FieldByName(QStringLiteral("SpState_ID"));
    state.SetAsInteger(4);
    Questions.clear();
    card.StateDBLEditPropertiesValidate(state);
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(QStringLiteral("\n")).toStdString();
    EXPECT_FALSE(card.CDS->FieldByName(QStringLiteral("EndDat")).IsNull());
    // for any other state the card asks, and "Да" clears the exclusion
    state.SetAsInteger(2);
    Answers = {1};
    card.StateDBLEditPropertiesValidate(state);
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Очистить информацию о сдаче объекта в архив?")});
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("EndDat")).IsNull());
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("SpArhReason_ID")).IsNull());
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

// The register editor of an organisation offers the subjects' registers the user may move it to, not
// the property registers of the book.
TEST_F(UrFizCardTest, TheRegisterEditorOffersOnlyTheSubjectsRegisters)
{
    TMainReestrPage* page = List(7, 305);
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    db::TDataSet* list = card.ReestrList();
    ASSERT_NE(list, nullptr);
    std::set<int> offered;
    for (list->First(); !list->Eof(); list->Next())
        offered.insert(list->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(offered, (std::set<int> {16, 17, 18})) << "its own register and the other subjects' registers";
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

// The main address of the premises card the subject search was started on becomes the new subject's main
// address, saved with the card; an address without a street or a landmark is not handed on.
TEST_F(UrFizCardTest, ANewSubjectTakesTheAddressTheSearchLeftAndSavesIt)
{
    TMainReestrPage* page = List(8, 310);
    ASSERT_NE(page, nullptr);
    client::services::TUrFizFieldsRec& pre = client::services::NewUrFizFields();
    client::services::ClearNewUrFizFields(pre);
    pre.SurName = Variant(QStringLiteral("Зимин"));
    pre.FirstName = Variant(QStringLiteral("Олег"));
    pre.Adr.AdrType = Variant(int32_t(0));
    pre.Adr.Gorod = Variant(int32_t(1));
    pre.Adr.Street = Variant(int32_t(1));
    pre.Adr.Dom = Variant(QStringLiteral("12"));
    pre.Adr.Kv = Variant(QStringLiteral("7"));
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 3));
        card.show();
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("Adr"));
        ASSERT_NE(rows, nullptr) << "the address rows are the card's";
        ASSERT_EQ(rows->RecordCount(), 1);
        EXPECT_EQ(
            rows->FieldByName(QStringLiteral("Key_ID")).AsInteger(), card.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpAdrType_ID")).AsInteger(), 0);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("12"));
        const int id = card.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        MessageLog boxes;
        ASSERT_TRUE(card.Save()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(Sql("select SpAdrType_ID || '|' || SpStreet_ID || '|' || Dom || '|' || Kv from Adr where Key_ID = "
                      + std::to_string(id)),
            "0|1|12|7");
    }
    pre.Adr.Street = Variant();
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 3));
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("Adr"));
        EXPECT_TRUE(!rows || rows->IsEmpty()) << "a house without a street is no address to hand on";
        MessageLog boxes;
        card.CancelUpdatesCDS();
    }
    client::services::ClearNewUrFizFields(pre);
}

TEST_F(UrFizCardTest, APersonsNamesAreBuiltFromTheThreeAndTheConstantLeavesOnlyThem)
{
    TMainReestrPage* page = List(8, 310);
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 8, 17, 2));
    card.show();
    EXPECT_TRUE(card.FIOPanel->isVisible());
    EXPECT_TRUE(card.NamePanel->isVisible());
    EXPECT_EQ(card.NameLabel->text(), QStringLiteral("ФИО кратко"));
    EXPECT_FALSE(card.OGRNDBEdit->isVisible());
    EXPECT_FALSE(card.AttrPanel->isVisible());
    EXPECT_FALSE(card.OrgPanel->isVisible());
    Type(*card.SurNameDBEdit, QStringLiteral("Ракитина-Орлова"));
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("FullName")).AsString().startsWith(QStringLiteral("Ракитина-Орлова Елена")))
        << card.CDS->FieldByName(QStringLiteral("FullName")).AsString().toStdString();
    EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("Name")).AsString().startsWith(QStringLiteral("Ракитина-Орлова Е.")))
        << card.CDS->FieldByName(QStringLiteral("Name")).AsString().toStdString();
    card.HideSpFizNameFields = true;
    card.ApplyReestrLayout();
    EXPECT_TRUE(card.FIOPanel->isVisible());
    EXPECT_FALSE(card.NamePanel->isVisible());
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

TEST_F(UrFizCardTest, ThePredecessorIsChosenByCodeOrWrittenAndACancelPutsItBack)
{
    Sql("update UrFiz set Hist_ID = 301, Hist_Name = null where ID = 305; select 1");
    TMainReestrPage* page = List(7, 305);
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    db::TDataSet& r = *card.CDS;
    {
        client::subjects::TUrFizHistFrm dialog(&card);
        dialog.Init(&r, 16, 2);
        // the code's subject gives the names
        EXPECT_TRUE(dialog.ChoiceCB->isChecked());
        EXPECT_EQ(r.FieldByName(QStringLiteral("Hist_Name")).AsString(),
            QStringLiteral("Комитет по управлению имуществом муниципального образования «Город Северск»"));
        EXPECT_EQ(dialog.ShortNameEdit->text(), QStringLiteral("КУИ города"));
        EXPECT_FALSE(dialog.KodDBEdit->ReadOnly());
        EXPECT_TRUE(dialog.NameDBMemo->ReadOnly());
        // a name of its own: the code goes, the written name stays
        dialog.ChoiceCB->click();
        EXPECT_TRUE(r.FieldByName(QStringLiteral("Hist_ID")).IsNull());
        EXPECT_FALSE(dialog.NameDBMemo->ReadOnly());
        r.FieldByName(QStringLiteral("Hist_Name")).SetAsString(QStringLiteral("Северское городское потребительское общество"));
        dialog.OkBtn->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(r.FieldByName(QStringLiteral("Hist_ID")).IsNull());
    EXPECT_EQ(
        r.FieldByName(QStringLiteral("Hist_Name")).AsString(), QStringLiteral("Северское городское потребительское общество"));

    // a long name typed and the dialog cancelled: the name comes back whole (one predecessor kept per subject)
    Sql("update Const set Val = 'N' where WorkName = 'UseUrFizMultiHist'; select 1");
    client::services::ClearConstCache();
    const QString longName = QString(QStringLiteral("Товарищество ")).repeated(30).trimmed();
    r.FieldByName(QStringLiteral("Hist_Name")).SetAsString(longName);
    QTimer::singleShot(50, [] {
        if (auto* d = dynamic_cast<client::subjects::TUrFizHistFrm*>(QApplication::activeModalWidget())) {
            d->ChoiceCB->setChecked(true);
            d->ChoiceCBClick();
            d->DS->DataSet()->FieldByName(QStringLiteral("Hist_ID")).SetAsInteger(302);
            d->CancelBtn->click();
        }
    });
    card.ShowHist();
    EXPECT_TRUE(r.FieldByName(QStringLiteral("Hist_ID")).IsNull());
    EXPECT_EQ(r.FieldByName(QStringLiteral("Hist_Name")).AsString(), longName);
    Sql("update Const set Val = 'Y' where WorkName = 'UseUrFizMultiHist'; select 1");
    client::services::ClearConstCache();
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

// With several predecessors kept (the demo's setting) "Открыть историю" opens the subject's history rows in their
// own window; what is done there and cancelled is taken back.
TEST_F(UrFizCardTest, TheHistoryItemOpensTheHistoryRowsWhenSeveralPredecessorsAreKept)
{
    TMainReestrPage* page = List(7, 305);
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    QString shown;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* h = dynamic_cast<client::objects::T_HistFrm*>(QApplication::activeModalWidget())) {
            watch.stop();
            shown = h->windowTitle();
            h->reject();
        }
    });
    watch.start();
    card.ShowHist();
    EXPECT_FALSE(shown.isEmpty()) << "the history window was shown";
    MessageLog boxes;
    card.CancelUpdatesCDS();
}

class RepresentativesTest : public UrFizCardTest {
protected:
    // The subject rows of the contract of subject row AArSubj, on that row, with their representatives.
    db::TDataSet* Subjects(int AArSubj)
    {
        // the representatives are a linked detail of the subject rows, made when first named
        client::services::Services().DataSets().ClientDataSet(QStringLiteral("_RepresentativeCDS"));
        FSubjects = std::make_unique<client::TOrmelClientDataSet>();
        EXPECT_TRUE(client::services::CloneClientDataSet(2,
            &client::services::Services().DataSets().ClientDataSet(QStringLiteral("ArSubjCDS_")), FSubjects.get(), true, false));
        const int contract = std::stoi(Sql("select Key_ID from ArSubj where ID = " + std::to_string(AArSubj)));
        client::services::OpenDataSetWithParam(FSubjects.get(), Variant(int32_t(contract)), QStringLiteral("Key_ID"), true, true);
        EXPECT_TRUE(FSubjects->Locate(QStringLiteral("ID"), Variant(int32_t(AArSubj))));
        return FSubjects.get();
    }
    void TearDown() override
    {
        if (FSubjects)
            client::services::FreeCDS(FSubjects);
        UrFizCardTest::TearDown();
    }
    std::unique_ptr<client::TOrmelClientDataSet> FSubjects;
};

TEST_F(RepresentativesTest, ARepresentativeWhoEndedYesterdayNoLongerActsAndOneKindsPeriodsMayNotMeet)
{
    Sql("update Representative set EndDat = current_date + 30 where ID = 1; select 1");
    db::TDataSet* subjects = Subjects(6);
    ASSERT_TRUE(subjects->Active());
    EXPECT_EQ(subjects->FieldByName(QStringLiteral("RepresentativeExists")).AsString(), QStringLiteral("Y"));
    Sql("update Representative set EndDat = current_date - 1 where ID = 1; select 1");
    client::subjects::TRepresentativeFrm form;
    ASSERT_TRUE(form.Init(2, subjects, nullptr, nullptr));
    ASSERT_NE(form.CDS, nullptr);
    // the demo's representative of the row, read as the window opens
    EXPECT_EQ(form.CDS->RecordCount(), 1);
    // the only representative ended yesterday: none acts today, and the mark is not sent
    form.CDS->Append();
    form.CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(9100);
    form.CDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(6);
    form.CDS->FieldByName(QStringLiteral("UrFiz_ID")).SetAsInteger(309);
    form.CDS->FieldByName(QStringLiteral("SpRepresentativeType_ID")).SetAsInteger(1);
    form.CDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 1, 15)));
    form.CDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(std::floor(TDateTime::Today().Value()) - 1));
    form.CDS->Post();
    form.RefreshControls();
    EXPECT_TRUE(form.OkBtn->isEnabled());
    form.OkBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(subjects->FieldByName(QStringLiteral("RepresentativeExists")).AsString(), QStringLiteral("N"));
    auto* c = dynamic_cast<db::TClientDataSet*>(subjects);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ChangeCount(), 0);

    // two legal representatives whose periods share a day: the second is refused after its post
    auto add = [&](int AID, int AKind, double ABeg, double AEnd) {
        form.CDS->Append();
        form.CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(AID);
        form.CDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(6);
        form.CDS->FieldByName(QStringLiteral("UrFiz_ID")).SetAsInteger(310);
        form.CDS->FieldByName(QStringLiteral("SpRepresentativeType_ID")).SetAsInteger(AKind);
        form.CDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(ABeg));
        form.CDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(AEnd));
        form.CDS->Post();
    };
    add(9101, 2, Day(2025, 1, 1), Day(2025, 6, 30));
    try {
        add(9102, 2, Day(2025, 6, 30), Day(2025, 12, 31));
        ADD_FAILURE() << "an overlap of one day was let through";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Обнаружено пересечение периодов действия представителей!"));
    }
    form.CDS->Cancel();
    form.CDS->Delete(); // the refused row, kept for its correction
    // the next day is apart; a kind that may cross may overlap
    EXPECT_NO_THROW(add(9103, 2, Day(2025, 7, 1), Day(2025, 12, 31)));
    EXPECT_NO_THROW(add(9104, 1, Day(2025, 3, 1), Day(2025, 9, 30)));
    EXPECT_NO_THROW(add(9105, 1, Day(2025, 5, 1), Day(2025, 8, 31)));
    // the rules of a row: a subject, a kind, the dates in order
    form.CDS->Append();
    form.CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(9106);
    form.CDS->FieldByName(QStringLiteral("SpRepresentativeType_ID")).SetAsInteger(1);
    try {
        form.CDS->Post();
        ADD_FAILURE() << "a row without its subject was posted";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Субъект обязательно должен быть указан!"));
    }
    form.CDS->FieldByName(QStringLiteral("UrFiz_ID")).SetAsInteger(311);
    form.CDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2025, 2, 1)));
    form.CDS->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2025, 1, 31)));
    try {
        form.CDS->Post();
        ADD_FAILURE() << "a period ending before it begins was posted";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"));
    }
    form.CDS->Cancel();
}

TEST_F(UrFizCardTest, AMunicipalEnterpriseNeedsItsMainAddressUnlessItIsSubordinate)
{
    Sql("delete from Adr where Key_ID = 303; select 1");
    TMainReestrPage* page = List(7, 303);
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    db::TDataSet& r = *card.CDS;
    r.Edit();
    r.FieldByName(QStringLiteral("SpReestr_ID")).SetAsInteger(11);
    EXPECT_FALSE(card.Save());
    EXPECT_TRUE(Said().contains(QStringLiteral("Обязательно должен быть указан ОСНОВНОЙ АДРЕС объекта!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select SpReestr_ID || '|' || coalesce(Parent_ID, 0) from UrFiz where ID = 303"), "16|0");
    // a subordinate enterprise takes its parent's address
    r.Edit();
    r.FieldByName(QStringLiteral("Parent_ID")).SetAsInteger(300);
    EXPECT_TRUE(card.Save());
    EXPECT_EQ(Sql("select SpReestr_ID || '|' || coalesce(Parent_ID, 0) from UrFiz where ID = 303"), "11|300");

    // a change of the registered enterprise is made on one of its documents, chosen among them; none chosen, the
    // card asks, and "Отмена" leaves it unopened
    const auto closeChooser = [](client::details::T_DocFrm& ADocs) { ADocs.reject(); };
    Questions.clear();
    Answers = {2};
    StepInModal<client::details::T_DocFrm>(closeChooser);
    TUrFizCardFrm again;
    EXPECT_FALSE(again.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Необходимо указать (выбрать) документ на изменение!")});
    Answers = {1};
    StepInModal<client::details::T_DocFrm>(closeChooser);
    TUrFizCardFrm knowingly;
    EXPECT_TRUE(knowingly.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    EXPECT_EQ(knowingly.Mode(), 2);
    EXPECT_EQ(knowingly.TekEditDocID, 0);
    Questions.clear();
    bool listed = false;
    StepInModal<client::details::T_DocFrm>([&](client::details::T_DocFrm& ADocs) {
        listed = ADocs.CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("303-уст")));
        ASSERT_TRUE(listed);
        ADocs.ChooseBtn->click();
    });
    TUrFizCardFrm onDocument;
    EXPECT_TRUE(onDocument.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    EXPECT_TRUE(listed) << "the chooser lists the subject's documents";
    EXPECT_EQ(onDocument.TekEditDocID, 70);
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(QStringLiteral("\n")).toStdString();
}

// "Показать объекты, ссылающиеся на данный" with one predecessor kept per subject: the subjects list over those
// whose predecessor field names this one.
TEST_F(UrFizCardTest, TheDerivedSubjectsItemOpensTheListFilteredByTheKindOfPredecessorsKept)
{
    CardCalls lists;
    struct TUnregister {
        ~TUnregister() { client::services::UnregisterServiceWindows(); }
    } unregister;
    client::services::RegisterServiceWindow(
        QStringLiteral("TUrFizSpisFrm"), [&] { return std::make_unique<StandInCard>(lists, QStringLiteral("TUrFizSpisFrm")); });
    const struct {
        const char* Multi;
        const char* Where;
    } cases[] = {{"N", "M.Hist_ID=305"}};
    for (const auto& c : cases) {
        Sql(std::string("update Const set Val = '") + c.Multi + "' where WorkName = 'UseUrFizMultiHist'; select 1");
        TMainReestrPage* page = List(7, 305);
        ASSERT_NE(page, nullptr);
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1));
        lists.Calls.clear();
        card.DerivedN->trigger();
        ASSERT_EQ(lists.Calls.size(), 1u) << c.Multi;
        const VariantArray& a = lists.Calls[0].Args;
        ASSERT_GE(a.size(), 4u);
        EXPECT_EQ(a[3].AsString(), QString::fromLatin1(c.Where)) << c.Multi;
        EXPECT_FALSE(a[2].AsBoolean()) << "the list is for viewing";
    }
}

} // namespace

// The bank details open from the card's button over the card's own rows: "Выполнить" keeps a change for
// the card's save, "Отменить" puts the rows back, and a card in view mode shows them read-only.
TEST_F(UrFizCardTest, TheBankButtonEditsTheSubjectsBankRowsThatTheCardSaves)
{
    TMainReestrPage* page = List(7, 302);
    ASSERT_NE(page, nullptr);
    auto inBankWindow = [](std::function<void(client::refbooks::T_BankFrm&)> AStep) {
        QTimer::singleShot(50, [AStep] {
            if (auto* w = dynamic_cast<client::refbooks::T_BankFrm*>(QApplication::activeModalWidget()))
                AStep(*w);
        });
    };
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
        card.show();
        ASSERT_TRUE(card.BankBtn->isEnabled());
        inBankWindow([](client::refbooks::T_BankFrm& w) {
            EXPECT_EQ(w.CDS_->RecordCount(), 1);
            EXPECT_FALSE(w.RSHDBEdit->ReadOnly());
            w.CDS_->Edit();
            w.CDS_->FieldByName(QStringLiteral("RSH")).SetAsString(QStringLiteral("40702810952090099999"));
            w.OkBtn->click();
        });
        card.BankBtn->click();
        db::TDataSet* rows = card.DetailDataSet(QStringLiteral("Bank"));
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("RSH")).AsString(), QStringLiteral("40702810952090099999"));

        // a deleted row and "Отменить": the row is back with the kept change
        inBankWindow([](client::refbooks::T_BankFrm& w) {
            EXPECT_TRUE(w.DelBtnClick());
            EXPECT_EQ(w.CDS_->RecordCount(), 0);
            w.CancelBtn->click();
        });
        card.BankBtn->click();
        ASSERT_EQ(rows->RecordCount(), 1);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("RSH")).AsString(), QStringLiteral("40702810952090099999"));
        EXPECT_EQ(Sql("select RSH from Bank where ID = 2"), "40702810952090012345") << "nothing saved before the card";
        ASSERT_TRUE(card.Save()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select RSH from Bank where ID = 2"), "40702810952090099999");

    // a card in view mode: the saved row, nothing to change
    TUrFizCardFrm view;
    ASSERT_TRUE(view.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1));
    view.show();
    bool seen = false;
    inBankWindow([&seen](client::refbooks::T_BankFrm& w) {
        seen = true;
        EXPECT_EQ(w.CDS_->FieldByName(QStringLiteral("RSH")).AsString(), QStringLiteral("40702810952090099999"));
        EXPECT_TRUE(w.RSHDBEdit->ReadOnly());
        EXPECT_FALSE(w.AddBtn->isEnabled());
        w.CancelBtn->click();
    });
    view.BankBtn->click();
    EXPECT_TRUE(seen);
}

TEST_F(UrFizCardTest, ThePayersDistrictFragmentKeepsAccrualsPerContractOnlyWithTheServersLeave)
{
    TMainReestrPage* page = List(7, 305);
    ASSERT_NE(page, nullptr);
    // an accrual of the subject without a contract keeps it out of per-contract accounting
    Sql("insert into UNachPlat (ID, Subj_ID, SpUNPState_ID, Summa) values (900901, 305, 2, 10); select 1");
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    client::details::T_PlatRaiFragmentFrm f;
    f.Init(card, QStringLiteral("UrFizPlatRai"));
    EXPECT_TRUE(f.Editable());
    EXPECT_FALSE(f.UNPArChangeAllowed());
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("UNP_Ar")).AsString(), QStringLiteral("N"));
    EXPECT_TRUE(Said()
                    .join(QStringLiteral("\n"))
                    .contains(QStringLiteral("Для данного субъекта переход на подоговорную основу невозможен\r\n\r\nУ субъекта с "
                                             "кодом 305 уже есть начисления")))
        << Said().join(QStringLiteral("\n")).toStdString();

    // without it the server lets the change go, once the card's pending change is saved
    Sql("delete from UNachPlat where ID = 900901; select 1");
    MessageLog boxes;
    EXPECT_TRUE(f.UNPArChangeAllowed());
    EXPECT_TRUE(boxes.Texts.join(QStringLiteral("\n")).contains(QStringLiteral("Сохранить изменения?")));
    EXPECT_EQ(Sql("select coalesce(UNP_Ar, '-') from UrFiz where ID = 305"), "N") << "the card was saved first";
}

// The debt mark of a debtor has a line of its own above the e-mail, and a subject without a debt has no
// such line.
TEST_F(UrFizCardTest, ADebtorsMarkStandsOnItsOwnLineAboveTheEMail)
{
    for (const auto& [id, debtor] : {std::pair {302, true}, {305, false}}) {
        SCOPED_TRACE(testing::Message() << "subject " << id);
        TMainReestrPage* page = List(7, id);
        ASSERT_NE(page, nullptr);
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1));
        card.resize(900, 900);
        card.show();
        QApplication::processEvents();
        auto* form = qobject_cast<QFormLayout*>(card.BottomPanel->layout());
        ASSERT_NE(form, nullptr);
        QWidget* mail = form->labelForField(card.EMailDBEdit);
        ASSERT_NE(mail, nullptr);
        EXPECT_EQ(card.LDolgLabel->isVisible(), debtor);
        if (!debtor)
            continue;
        EXPECT_EQ(card.LDolgLabel->text(), QStringLiteral("ВНИМАНИЕ!   ДОЛГ!"));
        EXPECT_FALSE(card.LDolgLabel->geometry().intersects(mail->geometry()));
        EXPECT_LE(card.LDolgLabel->geometry().bottom(), mail->geometry().top());
    }
}

// The object-tree card of a subject carries the subject card's caption and names its tree after subjects;
// a new subject without ОГРН is asked about it once per save, and once saved it is a row of the open list.
TEST_F(UrFizCardTest, ANewSubjectIsAskedForItsOGRNOnceAndJoinsTheOpenListUnderTheCardsOwnCaption)
{
    TMainReestrPage* page = List(7, 305); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    const int rows = page->CDS->RecordCount();
    client::objects::TCardFrm tree;
    ASSERT_TRUE(tree.FirstInit(page->CDS, 7, 1, true, 0, nullptr, nullptr, 0));
    tree.show();
    auto* card = dynamic_cast<TUrFizCardFrm*>(tree.EmbeddedForm);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(tree.windowTitle(), QStringLiteral("Карточка Юридического лица"));
    auto* subjects = qobject_cast<QGroupBox*>(tree.GroupBox1);
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(subjects->title(), QStringLiteral("Подчиненные субъекты"));

    tree.AddBtnClick();
    ASSERT_EQ(card->Mode(), 3);
    EXPECT_EQ(tree.windowTitle(), QStringLiteral("Добавление Юридического лица"));
    db::TDataSet* row = card->CDS;
    const int id = row->FieldByName(QStringLiteral("ID")).AsInteger();
    row->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("ООО «Новый субъект»"));
    row->FieldByName(QStringLiteral("FullName"))
        .SetAsString(QStringLiteral("Общество с ограниченной ответственностью «Новый субъект»"));
    row->FieldByName(QStringLiteral("INN")).SetAsString(QStringLiteral("6164000017"));
    Questions.clear();
    Answers.clear(); // "Продолжить" to every question
    tree.SaveBtnClick();
    EXPECT_EQ(Questions.count(QStringLiteral("ОГРН не указан!")), 1) << Questions.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(card->Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select count(*) from UrFiz where ID = " + std::to_string(id)), "1");
    EXPECT_EQ(tree.windowTitle(), QStringLiteral("Карточка Юридического лица"));
    tree.close();
    EXPECT_EQ(page->CDS->RecordCount(), rows + 1) << "the list shows the saved subject at once";
    EXPECT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))));
}

// With the program's constant the subject's legal form is a tree of its book in place of the list; the
// card opened from the main window's list of legal entities shows the record's form in it, read-only in
// view. In edit the form is chosen from the book's window, from the tree itself (a form under a group
// too), emptied by Delete, and saved; the kind of ownership, still a list, is chosen from its own book.
// The program started with the legal forms shown as a tree, a form under its group among them.
class UrFizCardTreeTest : public UrFizCardTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values "
            "(9911, 2, 'SpOrgFWithTree', 'SpOrgFWithTree', 'Y', 'Y');"
            "insert into SpOrgF (ID, Parent_ID, Name, FullName, Litera) values "
            "(6, 1, 'ООО (малое)', 'Малое общество с ограниченной ответственностью', 'ООО'); select 1");
        client::services::ClearConstCache();
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
};

TEST_F(UrFizCardTreeTest, TheLegalFormIsATreeByTheConstantAndIsChosenFromItsBookOrItselfAndSaved)
{
    TMainReestrPage* page = List(7, 305); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    Sql("update UrFiz set SpOrgF_ID = 1 where ID = 305; select 1");
    page->CDS->Close();
    page->CDS->Open();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(305))));

    // the book's window that opens for a choice: its caption kept, the row AID chosen
    QString caption;
    const auto chooseIn = [&caption](int AID) {
        QTimer::singleShot(0, [&caption, AID] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* w = dynamic_cast<client::refbooks::TSprFrm*>(top); w && w->isVisible()) {
                    caption = w->windowTitle();
                    EXPECT_TRUE(w->ForChoose);
                    if (!w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))) || !w->SelectRecord())
                        w->close();
                }
        });
    };
    const auto key = [](QWidget* AWidget, int AKey) {
        QKeyEvent k(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &k);
    };
    bool ran = false;
    const auto walk = [&](client::objects::TCardFrm& tree) {
        ran = true;
        auto* card = dynamic_cast<TUrFizCardFrm*>(tree.EmbeddedForm);
        ASSERT_NE(card, nullptr);
        // a walk that stops early leaves no edit behind to ask about as the card closes
        const std::unique_ptr<TUrFizCardFrm, void (*)(TUrFizCardFrm*)> undo(card, [](TUrFizCardFrm* ACard) {
            if (ACard->IsEditMode()) {
                MessageLog boxes;
                ACard->CancelUpdatesCDS();
            }
        });
        ui::TOrmelDBTreeListLookupCombo* orgF = card->OrgFDBLEditTree;
        db::TField& orgFField = card->CDS->FieldByName(QStringLiteral("SpOrgF_ID"));
        EXPECT_TRUE(orgF->isVisible());
        EXPECT_FALSE(card->OrgFDBLEdit->isVisible());
        EXPECT_TRUE(card->VidSobDBLEdit->isVisible()) << "its constant is not set";
        EXPECT_FALSE(card->VidSobDBLEditTree->isVisible());
        EXPECT_EQ(orgF->Line()->text(), QStringLiteral("ООО"));
        EXPECT_TRUE(orgF->ReadOnly);
        EXPECT_FALSE(card->actOrgFSpr->isEnabled()) << "the books follow the main right, none in view";
        key(orgF->Line(), Qt::Key_Delete);
        EXPECT_EQ(orgFField.AsInteger(), 1) << "nothing cleared in view";
        EXPECT_EQ(orgF->Line()->text(), QStringLiteral("ООО"));

        tree.EditBtnClick();
        ASSERT_EQ(card->Mode(), 2);
        EXPECT_FALSE(orgF->ReadOnly);
        ASSERT_TRUE(card->actOrgFSpr->isEnabled());
        // from the book's window
        chooseIn(3);
        card->actOrgFSpr->click();
        EXPECT_EQ(caption, QStringLiteral("Классификатор организационно-правовых форм (ОКОПФ)"));
        EXPECT_EQ(orgFField.AsInteger(), 3);
        EXPECT_EQ(orgF->Line()->text(), QStringLiteral("МУП")) << "the chosen form's name shows";
        // from the tree: a click opens it, a form under its group is taken with Enter
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), orgF->Line()->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(orgF->Line(), &press);
        ASSERT_TRUE(orgF->DroppedDown());
        ui::TDataSetTreeModel* nodes = orgF->OrmelProperties().Tree();
        EXPECT_EQ(nodes->rowCount(nodes->IndexOfKey(Variant(int32_t(1)))), 1) << "the small company under its group";
        orgF->InnerTreeList()->setCurrentIndex(nodes->IndexOfKey(Variant(int32_t(6))));
        key(orgF->InnerTreeList(), Qt::Key_Return);
        EXPECT_FALSE(orgF->DroppedDown());
        EXPECT_EQ(orgFField.AsInteger(), 6);
        EXPECT_EQ(orgF->Line()->text(), QStringLiteral("ООО (малое)"));
        // Delete empties it
        key(orgF->Line(), Qt::Key_Delete);
        EXPECT_TRUE(orgFField.IsNull());
        EXPECT_EQ(orgF->Line()->text(), QString());
        // the book once more, and the kind of ownership from its book into its list
        chooseIn(2);
        card->actOrgFSpr->click();
        EXPECT_EQ(orgF->Line()->text(), QStringLiteral("АО"));
        caption.clear();
        chooseIn(2);
        card->actVidSobSpr->click();
        EXPECT_EQ(caption, QStringLiteral("Справочник видов собственности"));
        EXPECT_EQ(card->CDS->FieldByName(QStringLiteral("SpVidSob_ID")).AsInteger(), 2);
        // "ОПФ" puts a form chosen from the same book before the full name, once
        db::TField& full = card->CDS->FieldByName(QStringLiteral("FullName"));
        const QString before = full.AsString();
        for (int i = 0; i < 2; ++i) {
            caption.clear();
            chooseIn(3);
            card->OrgFToNameBtn->click();
            EXPECT_EQ(caption, QStringLiteral("Выбор организационно-правовой формы для включения в наименование"));
            EXPECT_EQ(full.AsString(), QStringLiteral("Муниципальное унитарное предприятие ") + before);
        }
        EXPECT_EQ(orgFField.AsInteger(), 2) << "the form itself stays";
        tree.SaveBtnClick();
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card->Mode(), 1);
        EXPECT_EQ(orgF->Line()->text(), QStringLiteral("АО"));
        EXPECT_TRUE(orgF->ReadOnly);
    };
    // the card as the list's "Карточка" opens it
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ran)
            return;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* tree = dynamic_cast<client::objects::TCardFrm*>(top); tree && tree->isVisible()) {
                walk(*tree);
                tree->close();
                return;
            }
    });
    poll.start();
    page->ActionCard->trigger();
    if (!ran)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* tree = dynamic_cast<client::objects::TCardFrm*>(top); tree && tree->isVisible()) {
                poll.stop();
                walk(*tree);
                tree->close();
                break;
            }
    poll.stop();
    ASSERT_TRUE(ran) << "the list opened the subject's card";
    EXPECT_EQ(Sql("select SpOrgF_ID || '|' || SpVidSob_ID from UrFiz where ID = 305"), "2|2");
}
