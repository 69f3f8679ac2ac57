// The card skeleton on a small declared card with no code of its own: which editors may be changed and
// which buttons act by mode, table right, state right and lock; what a copy leaves out; sub-forms made
// only when first asked for or when their page is first shown.
#include "client/forms/CardForm.h"
#include "client/forms/CardDetails.h"
#include "client/forms/DetailForms.h"
#include "client/forms/OrmelClasses.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QSplitter>

#include <gtest/gtest.h>

namespace ormel::client::forms {
namespace {

QApplication* App()
{
    static int argc = 1;
    static char name[] = "ormel_client_forms_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

// A detail form that counts how often it was made and initialised.
class TNotesFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm {
public:
    using ui::TOrmelForm::TOrmelForm;
    static inline int Made = 0, Inits = 0;
    static inline QString LastAlias;
    explicit TNotesFrm(QWidget* AParent)
        : ui::TOrmelForm(AParent)
    {
        ++Made;
    }
    void Init(ui::TOrmelCustomCardForm&, const QString& AAlias) override
    {
        ++Inits;
        LastAlias = AAlias;
    }
};

class TTestCardFrm : public TCardForm {
public:
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *NameDBEdit = nullptr, *NKarDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* StateDBLEdit = nullptr;
    QPushButton* PictBtn = nullptr;
    QWidget* NotesTab = nullptr;
    bool Locked = false;

    explicit TTestCardFrm(QWidget* AParent = nullptr)
        : TCardForm(Declaration(), AParent)
    {
        BuildForm();
    }
    static const TCardDecl& Declaration()
    {
        using Self = TTestCardFrm;
        static const TCardDecl d = [] {
            TCardDecl c;
            c.StorageName = QStringLiteral("Тестовая карточка");
            c.MainTab = {Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(ORMEL_MEMBER(NameDBEdit), "Name", QStringLiteral("Наименование")),
                    Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("№ карточки")),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).StateEditor(),
                    Button(ORMEL_MEMBER(PictBtn), QStringLiteral("Фото")).ViewRight("Pict"),
                })};
            c.Pages = {Page(ORMEL_MEMBER(NotesTab), QStringLiteral("Заметки"),
                {DockPanel(QStringLiteral("Notes"), QStringLiteral("Заметки"), QStringLiteral("TNotesFrm"))})};
            c.NotCopied = {QStringLiteral("NKar")};
            c.SubForms = {{QStringLiteral("Hist"), QStringLiteral("TNotesFrm"), QStringLiteral("Hist")}};
            return c;
        }();
        return d;
    }

protected:
    bool CardLocked() const override { return Locked; }
};

// The rights of a case: the table right brings the operations 2 to 6 with it, as a clerk's role does.
class TCaseRights : public ICardRights {
public:
    bool Table = false, State = false, Pict = true;
    bool TableRight(TCardForm&, const QString& ATable, int) override { return ATable == QLatin1String("Pict") ? Pict : Table; }
    bool StateRight(TCardForm&) override { return State; }
    bool OperRight(TCardForm&, int) override { return Table; }
};

struct CardFormTest : ::testing::Test {
    TCaseRights* Rights = nullptr;
    db::TMemDataSet DS;

    CardFormTest()
    {
        App();
        auto r = std::make_unique<TCaseRights>();
        Rights = r.get();
        SetCardRights(std::move(r));
        CardHooks().NewKey = [](const QString&) { return 100; };
        RegisterDetailFormClass(QStringLiteral("TNotesFrm"), [](QWidget* AOwner) { return new TNotesFrm(AOwner); });
        TNotesFrm::Made = TNotesFrm::Inits = 0;
        DS.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        DS.AddField(QStringLiteral("Name"), TFieldType::ftString, 60);
        DS.AddField(QStringLiteral("NKar"), TFieldType::ftString, 20);
        DS.AddField(QStringLiteral("SpState_ID"), TFieldType::ftInteger);
        DS.Open();
        DS.AppendRecord({7, "Склад", "К-7", 2});
        DS.First();
    }
    ~CardFormTest() override
    {
        SetCardRights(nullptr);
        CardHooks().NewKey = nullptr;
        UnregisterDetailFormClass(QStringLiteral("TNotesFrm"));
    }
    std::unique_ptr<TTestCardFrm> Open(int AMode, bool ACanEditCard = true, bool ALocked = false)
    {
        auto card = std::make_unique<TTestCardFrm>();
        card->Locked = ALocked;
        TCardInit init;
        init.CDS = &DS;
        init.Reestr = 20;
        init.Mode = AMode;
        init.CanEditCard = ACanEditCard;
        EXPECT_TRUE(card->InitCard(init));
        return card;
    }
};

TEST_F(CardFormTest, EditorsAndButtonsFollowModeRightsAndLock)
{
    struct TCase {
        int Mode;
        bool Table, State, Locked;
        bool Name, StateEditor, Save, Edit, Add, Del;
    };
    const TCase cases[] = {
        // view: nothing editable; Edit with the edit right or the state right alone
        {1, true, false, false, false, false, false, true, true, true},
        {1, false, true, false, false, false, false, true, false, false},
        {1, false, false, false, false, false, false, false, false, false},
        {1, true, true, true, false, false, false, false, true, false}, // a locked card is not edited or deleted
        // edit: the editable set under the table right, the state editor under the state right alone
        {2, true, false, false, true, true, true, false, false, true},
        {2, false, true, false, false, true, true, false, false, false},
        {2, false, false, false, false, false, true, false, false, false},
        {2, true, true, true, false, false, false, false, false, false},
        {3, true, false, false, true, true, true, false, false, true},
        {3, false, true, false, false, true, true, false, false, false},
        {4, true, false, false, true, true, true, false, false, true},
        // layout design: a view mode with every control switched off
        {7, true, true, false, false, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(
            ::testing::Message() << "mode " << c.Mode << " table " << c.Table << " state " << c.State << " locked " << c.Locked);
        Rights->Table = c.Table;
        Rights->State = c.State;
        DS.First();
        auto card = Open(c.Mode, true, c.Locked);
        EXPECT_FALSE(card->ComponentEditable(QStringLiteral("KodDBEdit"))); // read-only in every mode
        EXPECT_EQ(card->ComponentEditable(QStringLiteral("NameDBEdit")), c.Name);
        EXPECT_EQ(card->ComponentEditable(QStringLiteral("StateDBLEdit")), c.StateEditor);
        EXPECT_EQ(card->SaveBtn->isEnabled(), c.Save);
        EXPECT_EQ(card->EditBtn->isEnabled(), c.Edit);
        EXPECT_EQ(card->AddBtn->isEnabled(), c.Add);
        EXPECT_EQ(card->AddAsBtn->isEnabled(), c.Add);
        EXPECT_EQ(card->PrintBtn->isEnabled(), c.Mode == 1 && c.Table);
        EXPECT_EQ(card->DelBtn->isEnabled(), c.Del);
        EXPECT_EQ(card->ActionSave->isEnabled(), c.Save);
        EXPECT_EQ(card->ActionEdit->isEnabled(), c.Edit);
        if (DS.State() == db::dsInsert)
            DS.Cancel();
    }
}

TEST_F(CardFormTest, TheCallersRefusalAndTheViewRightsNarrowTheButtons)
{
    Rights->Table = true;
    Rights->Pict = false;
    auto card = Open(1, false);
    EXPECT_FALSE(card->AddBtn->isEnabled()); // CanEditCard False, whatever the rights
    EXPECT_FALSE(card->AddAsBtn->isEnabled());
    EXPECT_FALSE(card->DelBtn->isEnabled());
    EXPECT_TRUE(card->EditBtn->isEnabled());
    EXPECT_FALSE(card->PictBtn->isEnabled());
    Rights->Pict = true;
    card->ReInitCanCard(true);
    EXPECT_TRUE(card->PictBtn->isEnabled());
}

TEST_F(CardFormTest, ACopyTakesANewKeyAndLeavesOutWhatIsNeverCopied)
{
    Rights->Table = true;
    auto card = Open(4);
    EXPECT_EQ(DS.State(), db::dsInsert);
    EXPECT_EQ(DS.FieldByName(QStringLiteral("ID")).AsInteger(), 100);
    EXPECT_EQ(DS.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Склад"));
    EXPECT_TRUE(DS.FieldByName(QStringLiteral("NKar")).IsNull());
    EXPECT_EQ(DS.FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2);
    EXPECT_EQ(card->OldCDSID, 7);
    EXPECT_EQ(card->Mode(), 3); // the copy is a new row from then on
    DS.Cancel();
    // a copy of nothing is an addition
    DS.Delete();
    auto empty = Open(4);
    EXPECT_EQ(empty->Mode(), 3);
    EXPECT_TRUE(DS.FieldByName(QStringLiteral("Name")).IsNull());
    DS.Cancel();
}

TEST_F(CardFormTest, NoNewKeyClosesTheCardAndAddsNothing)
{
    Rights->Table = true;
    CardHooks().NewKey = [](const QString&) { return 0; };
    auto card = std::make_unique<TTestCardFrm>();
    TCardInit init;
    init.CDS = &DS;
    init.Mode = 3;
    EXPECT_FALSE(card->InitCard(init));
    EXPECT_EQ(DS.State(), db::dsBrowse);
    EXPECT_EQ(DS.RecordCount(), 1);
}

TEST_F(CardFormTest, SubFormsAreMadeWhenFirstAskedForOrWhenTheirPageIsFirstShown)
{
    Rights->Table = true;
    auto card = Open(1);
    card->show();
    QApplication::processEvents();
    EXPECT_EQ(TNotesFrm::Made, 0); // the notes page is not shown yet
    card->PageControl->setCurrentWidget(card->NotesTab);
    QApplication::processEvents();
    EXPECT_EQ(TNotesFrm::Made, 1);
    EXPECT_EQ(TNotesFrm::LastAlias, QStringLiteral("Notes"));
    card->PageControl->setCurrentIndex(0);
    card->PageControl->setCurrentWidget(card->NotesTab);
    QApplication::processEvents();
    EXPECT_EQ(TNotesFrm::Made, 1); // filled once

    EXPECT_EQ(card->CreateSubForm(QStringLiteral("Hist"), true), nullptr); // a re-initialisation makes nothing
    ui::TOrmelCustomForm* hist = card->CreateSubForm(QStringLiteral("Hist"), false);
    ASSERT_NE(hist, nullptr);
    EXPECT_EQ(TNotesFrm::Made, 2);
    EXPECT_EQ(card->CreateSubForm(QStringLiteral("Hist"), false), hist);
    EXPECT_EQ(TNotesFrm::Made, 2);
    const int inits = TNotesFrm::Inits;
    card->ReInitCanCard(true); // a full re-initialisation reaches the sub-forms made so far and the page's form
    EXPECT_EQ(TNotesFrm::Inits, inits + 2);
    EXPECT_EQ(card->CreateSubForm(QStringLiteral("Unknown"), false), nullptr);
}

TEST_F(CardFormTest, TheModeButtonsSwitchTheSameRowAndTheShortcutsAreSuspendedWhenEmbedded)
{
    Rights->Table = true;
    auto card = Open(1);
    card->Press(card->EditBtn);
    EXPECT_EQ(card->Mode(), 2);
    EXPECT_TRUE(card->ComponentEditable(QStringLiteral("NameDBEdit")));
    card->Press(card->CancelBtn); // hidden: does nothing
    EXPECT_EQ(card->Mode(), 2);
    card->Embed();
    EXPECT_FALSE(card->ActionSave->isEnabled());
}

// A card's detail dataset asked by alias: made once and then the same, a TOrmelCDS with its table when
// asked as one, freed with the card; without a card nothing is made.
TEST_F(CardFormTest, DetailDatasetsAskedByAliasAreTheCardsOwn)
{
    auto card = Open(2);
    TOrmelCDS* docs = nullptr;
    GetCardDetailOrmelCDS(docs, nullptr, QStringLiteral("Docs"), card.get(), QStringLiteral("Docs"), true, false);
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->TableName, QStringLiteral("Docs"));
    EXPECT_EQ(card->DetailDataSet(QStringLiteral("docs")), docs);
    TOrmelCDS* again = nullptr;
    GetCardDetailOrmelCDS(again, nullptr, QStringLiteral("Docs"), card.get(), QStringLiteral("Docs"), true, false);
    EXPECT_EQ(again, docs);

    TOrmelClientDataSet* plain = nullptr;
    GetCardDetailDataSet(plain, nullptr, card.get(), QStringLiteral("Koef"), false);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(dynamic_cast<TOrmelCDS*>(plain));
    EXPECT_EQ(card->DetailDataSet(QStringLiteral("Koef")), plain);

    TOrmelClientDataSet* none = plain;
    GetCardDetailDataSet(none, nullptr, nullptr, QStringLiteral("Other"), false);
    EXPECT_EQ(none, plain);

    std::unique_ptr<TOrmelCDS> made = CreateOrmelCDSFrom(nullptr, QStringLiteral("Owners"));
    EXPECT_EQ(made->TableName, QStringLiteral("Owners"));
    EXPECT_TRUE(made->ProviderName().isEmpty());
}

// A window's components found by name and each captioned editor or row by its label, the later pages' too; a
// name given twice is refused.
TEST(BuiltFormTest, ComponentsAreFoundByNameAndCaptionedOnesByTheirLabel)
{
    App();
    struct TWin : QWidget {
        ui::TOrmelDataEditor *NameDBEdit = nullptr, *NoteDBEdit = nullptr, *SumDBEdit = nullptr;
        QPushButton* BookBtn = nullptr;
    } win;
    // the built form points at its nodes: they live as long as it
    const TNode main = [] {
        using Self = TWin;
        return Panel(TLayout::Form,
            {
                Field(ORMEL_MEMBER(NameDBEdit), "Name", QStringLiteral("Наименование")),
                Field(ORMEL_MEMBER(NoteDBEdit), "Note"),
                Row(QStringLiteral("Сумма"),
                    {Field(ORMEL_MEMBER(SumDBEdit), "Sum"), Button(ORMEL_MEMBER(BookBtn), QStringLiteral("..."))}),
            });
    }();
    TBuiltForm built = Build(win, main, &win);
    EXPECT_EQ(built.Find(QStringLiteral("NameDBEdit")), win.NameDBEdit);
    EXPECT_EQ(built.Find(QStringLiteral("BookBtn")), win.BookBtn);
    EXPECT_EQ(built.Find(QStringLiteral("Other")), nullptr);
    ASSERT_TRUE(built.CaptionOf(win.NameDBEdit));
    EXPECT_EQ(built.CaptionOf(win.NameDBEdit)->text(), QStringLiteral("Наименование"));
    EXPECT_EQ(built.CaptionOf(win.NoteDBEdit), nullptr);
    // a row's caption is its row's, not its editors'
    EXPECT_EQ(built.CaptionOf(win.SumDBEdit), nullptr);
    ASSERT_TRUE(built.CaptionOf(win.SumDBEdit->parentWidget()));
    EXPECT_EQ(built.CaptionOf(win.SumDBEdit->parentWidget())->text(), QStringLiteral("Сумма"));

    struct TMore : QWidget {
        ui::TOrmelDataEditor *ExtraDBEdit = nullptr, *NameDBEdit = nullptr;
    } more;
    QWidget page, again;
    using Self = TMore;
    const TNode extra = Panel(TLayout::Form, {Field(ORMEL_MEMBER(ExtraDBEdit), "Extra", QStringLiteral("Ещё"))});
    const TNode twice = Panel(TLayout::Form, {Field(ORMEL_MEMBER(NameDBEdit), "Name")});
    BuildInto(built, more, extra, &page, nullptr);
    EXPECT_EQ(built.Find(QStringLiteral("ExtraDBEdit")), more.ExtraDBEdit);
    ASSERT_TRUE(built.CaptionOf(more.ExtraDBEdit));
    EXPECT_EQ(built.CaptionOf(more.ExtraDBEdit)->text(), QStringLiteral("Ещё"));
    EXPECT_THROW(BuildInto(built, more, twice, &again, nullptr), EOrmelError);
}

// A splitter holds its children in order with their shares of the room, a tight panel lines up without margins,
// and a member that is no splitter is refused.
TEST(BuiltFormTest, ASplitterHoldsItsChildrenWithTheirSharesAndATightPanelHasNoMargins)
{
    App();
    struct TWin : QWidget {
        QSplitter* RowsSplitter = nullptr;
        QWidget *ListPanel = nullptr, *EditPanel = nullptr;
        QPushButton* AddBtn = nullptr;
        QWidget* NotASplitter = nullptr;
    } win;
    using Self = TWin;
    const TNode main = Panel(TLayout::Vertical,
        {
            Splitter(ORMEL_MEMBER(RowsSplitter), false,
                {
                    Panel(ORMEL_MEMBER(ListPanel), TLayout::Vertical, {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("+"))})
                        .WithStretch(3),
                    Panel(ORMEL_MEMBER(EditPanel), TLayout::Vertical, {}).Tight(),
                }),
        });
    const TBuiltForm built = Build(win, main, &win);
    ASSERT_TRUE(win.RowsSplitter);
    EXPECT_EQ(built.Find(QStringLiteral("RowsSplitter")), win.RowsSplitter);
    EXPECT_EQ(win.RowsSplitter->orientation(), Qt::Vertical);
    ASSERT_EQ(win.RowsSplitter->count(), 2);
    EXPECT_EQ(win.RowsSplitter->widget(0), win.ListPanel);
    EXPECT_EQ(win.RowsSplitter->widget(1), win.EditPanel);
    EXPECT_EQ(win.AddBtn->parentWidget(), win.ListPanel);
    EXPECT_EQ(win.RowsSplitter->widget(0)->sizePolicy().verticalStretch(), 3);
    EXPECT_EQ(win.RowsSplitter->widget(1)->sizePolicy().verticalStretch(), 0);
    EXPECT_EQ(win.EditPanel->layout()->contentsMargins(), QMargins());
    EXPECT_NE(win.ListPanel->layout()->contentsMargins(), QMargins());

    QWidget other;
    const TNode wrong = Panel(TLayout::Vertical, {Splitter(ORMEL_MEMBER(NotASplitter), true, {})});
    EXPECT_THROW(Build(win, wrong, &other), EOrmelError);
}

} // namespace
} // namespace ormel::client::forms
