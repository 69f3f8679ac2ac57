// The list, filter and dialog declarations: a list shows its declared columns only, in order; the
// filter's WHERE text holds only the declared expressions and every value as a bound parameter; a dialog
// closes with OK only when its check lets it; a form's column of choices, member row, subclass member and
// part's widgets; a part over its own source, a named node, a stack of pages and an array of members.
#include "client/forms/DialogDecl.h"
#include "client/forms/FilterDecl.h"
#include "client/forms/ListDecl.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace ormel::client::forms {
namespace {

// The application is built by the initialiser of a static, so the first caller makes it and later
// calls do nothing. Each test that creates widgets calls this first, because Qt cannot construct a
// QWidget without a QApplication.
void EnsureApp()
{
    // QApplication takes argc by reference and keeps using argv for as long as it lives, so these
    // are static and not locals of the first call.
    static int argc = 1;
    static char name[] = "ormel_client_forms_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Qt reads this variable while the application object is being constructed, so it has to
        // be set before the `new`; the offscreen platform lets the widgets be shown without a
        // display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Values are matched to criteria by position. The first call mixes two filled values, an empty one
// and a ticked IsNull; the second leaves all four empty, each in a different way.
TEST(FilterDeclTest, ValuesTravelAsParametersAndEmptyCriteriaDropOut)
{
    const std::vector<TFilterCriterion> criteria = {
        {QStringLiteral("Кадастровый номер"), QStringLiteral("M.KNum"), ui::TValueKind::vkText, TFilterCondition::Contains},
        {QStringLiteral("Площадь от"), QStringLiteral("M.S"), ui::TValueKind::vkInteger, TFilterCondition::GreaterOrEqual},
        {QStringLiteral("Наименование"), QStringLiteral("M.Name"), ui::TValueKind::vkText, TFilterCondition::StartsWith},
        {QStringLiteral("Адрес"), QStringLiteral("M.AdrStr"), ui::TValueKind::vkText, TFilterCondition::IsNull},
    };
    // a value that looks like SQL stays a value; the user's wildcards match themselves
    const TComposedWhere w = ComposeWhere(
        criteria, {Variant(QStringLiteral("50%' or 1=1 --")), Variant(int32_t(100)), Variant(QString()), Variant(true)});
    // The third criterion got an empty string and adds no clause. The fourth adds its clause but
    // no parameter, since "is null" compares with nothing; so three clauses carry two parameters.
    EXPECT_EQ(w.Sql, QStringLiteral("(M.KNum like :F1) and (M.S >= :F2) and (M.AdrStr is null)"));
    ASSERT_EQ(w.Params.size(), 2u);
    EXPECT_EQ(w.Params[0].first, QStringLiteral("F1"));
    // Contains puts a % at each end of the value, and the % typed inside it gets a backslash so
    // that it matches itself: 50%' becomes %50\%' with the quote left as typed, because the text
    // is bound and not spliced into the SQL.
    EXPECT_EQ(w.Params[0].second.AsString(), QStringLiteral("%50\\%' or 1=1 --%"));
    EXPECT_EQ(w.Params[1].second.AsInteger(), 100);
    // The description shows the value as the user typed it, without the added wildcards and the
    // backslash, and the dropped criterion is absent here too.
    EXPECT_EQ(
        w.Description, QStringLiteral("Кадастровый номер содержит \"50%' or 1=1 --\"; Площадь от >= \"100\"; Адрес не указано"));
    // Four forms of "nothing entered": an unassigned Variant, a Null, an empty string, and false
    // for the IsNull criterion, where false means that the condition is not asked for.
    const TComposedWhere none = ComposeWhere(criteria, {Variant(), Variant::Null(), Variant(QString()), Variant(false)});
    EXPECT_TRUE(none.Sql.isEmpty());
    EXPECT_TRUE(none.Params.empty());
    // One value for four criteria is an error; the criteria left without a value are not taken as
    // empty.
    EXPECT_THROW(ComposeWhere(criteria, {Variant()}), EOrmelError);
}

// The dataset holds ID, Name, BIK and Secret, while the declaration names BIK and then Name. The
// order differs from the dataset's on purpose, so columns merely left in field order would fail
// the check.
TEST(ListDeclTest, TheListShowsItsDeclaredColumnsInOrder)
{
    EnsureApp();
    db::TMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    ds.AddField(QStringLiteral("BIK"), TFieldType::ftString, 9);
    ds.AddField(QStringLiteral("Secret"), TFieldType::ftString, 9);
    ds.Open();
    ds.AppendRecord({1, "Банк", "044525225", "x"});
    const TListDecl decl {.StorageName = QStringLiteral("Справочник банков"),
        .Columns = {{"BIK", QStringLiteral("БИК"), 9}, {"Name", QStringLiteral("Наименование"), 40}}};
    ui::TOrmelGridDBTableView view;
    ApplyListDecl(decl, view, ds);
    // Undeclared columns are hidden through the Visible flag of the dataset's own fields, so
    // applying a declaration changes the dataset as well as the view.
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("ID")).Visible());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("Secret")).Visible());
    ASSERT_EQ(view.Model().columnCount(), 2);
    // The header may show columns in another order than the model numbers them, so the leftmost
    // visual position is first turned into a model column.
    const int first = view.header()->logicalIndex(0);
    EXPECT_EQ(view.Model().Field(first)->FieldName(), QStringLiteral("BIK"));
    EXPECT_EQ(view.Model().headerData(first, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("БИК"));
    // a dataset opened again with every field shown: the same declaration hides them again in the same view
    for (db::TField* f : ds.Fields())
        f->SetVisible(true);
    ds.Close();
    ds.Open();
    // The model follows the reopened dataset and has all four columns again. This shows that the
    // two columns counted below come from the second ApplyListDecl and are not left over from the
    // first.
    ASSERT_EQ(view.Model().columnCount(), 4);
    ApplyListDecl(decl, view, ds);
    EXPECT_EQ(view.Model().columnCount(), 2);
    // A column naming a field that the dataset lacks raises an error instead of being skipped, so
    // a misspelt declaration shows up at once.
    const TListDecl wrong {.Columns = {{"NoSuchField", QString()}}};
    EXPECT_THROW(ApplyListDecl(wrong, view, ds), EOrmelError);
}

// A dialog with one bound editor whose answer to the OK button is set from outside through
// Allowed, so that one instance can be tried with both a refusal and a consent.
class TReasonFrm : public TDialogForm {
public:
    ui::TOrmelDataEditor* ReasonEdit = nullptr;
    TReasonFrm()
        : TDialogForm(Declaration())
    {
        // The form is built in this constructor's body, not in the base's: the `= nullptr`
        // initialiser of ReasonEdit runs after the base constructor and would wipe a pointer
        // stored earlier.
        BuildForm();
    }
    // Static because it is called for the base constructor's argument, before this object's
    // members exist. The local static is built once and outlives every dialog made from it.
    static const TDialogDecl& Declaration()
    {
        using Self = TReasonFrm;
        static const TDialogDecl d {
            .Caption = QStringLiteral("Причина"), .Body = {Field(ORMEL_MEMBER(ReasonEdit), "Reason", QStringLiteral("Причина"))}};
        return d;
    }
    bool Allowed = false;

protected:
    bool OkBtnClick() override { return Allowed; }
};

TEST(DialogDeclTest, OkClosesOnlyWhenTheDialogsCheckLetsIt)
{
    EnsureApp();
    db::TMemDataSet ds;
    ds.AddField(QStringLiteral("Reason"), TFieldType::ftString, 40);
    ds.Open();
    ds.AppendRecord({"переезд"});
    TReasonFrm dlg;
    // The dataset is attached after the form was built: the editor is already bound to the
    // dialog's source and finds its field once the source has data.
    dlg.DS->SetDataSet(&ds);
    ASSERT_NE(dlg.ReasonEdit, nullptr);
    EXPECT_EQ(dlg.ReasonEdit->Field(), &ds.FieldByName(QStringLiteral("Reason")));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Причина"));
    dlg.show();
    // Allowed is still false here, so the click must leave the dialog open.
    dlg.OkBtn->click();
    EXPECT_TRUE(dlg.isVisible());
    dlg.Allowed = true;
    dlg.OkBtn->click();
    EXPECT_FALSE(dlg.isVisible());
    // Being hidden alone would not tell acceptance from cancelling, so the result code is checked
    // too.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Two pairs of choices, one under a caption one over the other and one side by side; a row the window hides with
// its caption; an editor kept by its base class; a chooser's two widgets kept in a part of the window.
struct TChooserPart {
    QLineEdit* Code = nullptr;
    QPushButton* Pick = nullptr;
};

class TShapesFrm : public QWidget {
public:
    QRadioButton *KeepRB = nullptr, *FullRB = nullptr, *DayRB = nullptr, *MonthRB = nullptr;
    QWidget* SubjRow = nullptr;
    QLineEdit* SubjEdit = nullptr;
    // Held by the base class, while the declaration asks for a TOrmelDBDateEdit through
    // ORMEL_MEMBER_AS; code using this member sees only the base interface.
    ui::TOrmelDataEditor* DatEdit = nullptr;
    TChooserPart Chooser;
};

TEST(FormDeclTest, AColumnsChoicesExcludeOnlyEachOtherAndMembersLandInTheirSlots)
{
    EnsureApp();
    using Self = TShapesFrm;
    // Declared before the built form, and so destroyed after it, because the built form refers to
    // these nodes.
    const TNode root = Panel(TLayout::Form,
        {
            Column(QStringLiteral("Режим"),
                {Button(ORMEL_MEMBER(KeepRB), QStringLiteral("Оставить")),
                    Button(ORMEL_MEMBER(FullRB), QStringLiteral("Заново"))}),
            Row(QStringLiteral("Шаг"),
                {Button(ORMEL_MEMBER(DayRB), QStringLiteral("День")), Button(ORMEL_MEMBER(MonthRB), QStringLiteral("Месяц"))}),
            Row(ORMEL_MEMBER(SubjRow), QStringLiteral("Субъект"), {Custom(ORMEL_MEMBER(SubjEdit))}),
            Field(ORMEL_MEMBER_AS(ui::TOrmelDBDateEdit, DatEdit), "Dat", QStringLiteral("Дата")),
            Row(QStringLiteral("Операция"),
                {Custom(PartMember<QLineEdit>(&Self::Chooser, &TChooserPart::Code, "CodeEdit")),
                    Button(PartMember<QPushButton>(&Self::Chooser, &TChooserPart::Pick, "PickBtn"), QStringLiteral("..."))}),
        });
    TShapesFrm form;
    const TBuiltForm built = Build(form, root, &form);

    ASSERT_TRUE(form.KeepRB && form.FullRB && form.DayRB && form.MonthRB);
    // The order of clicks matters. Radio buttons exclude others under the same parent, so if both
    // pairs shared one, checking DayRB would clear KeepRB and checking FullRB would clear DayRB.
    // With a parent for each pair, FullRB clears KeepRB only.
    form.KeepRB->setChecked(true);
    form.DayRB->setChecked(true);
    form.FullRB->setChecked(true);
    EXPECT_FALSE(form.KeepRB->isChecked()) << "the column's two choices exclude each other";
    EXPECT_TRUE(form.DayRB->isChecked()) << "and leave the other pair alone";
    EXPECT_NE(qobject_cast<QVBoxLayout*>(form.KeepRB->parentWidget()->layout()), nullptr) << "one over the other";

    ASSERT_NE(form.SubjRow, nullptr);
    EXPECT_EQ(form.SubjRow->objectName(), QStringLiteral("SubjRow"));
    EXPECT_EQ(form.SubjEdit->parentWidget(), form.SubjRow);
    QLabel* caption = built.CaptionOf(form.SubjRow);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Субъект"));
    // The form must be shown first: a widget in a hidden window reports itself invisible anyway,
    // and the caption check below would pass without the row being hidden.
    form.show();
    qobject_cast<QFormLayout*>(form.layout())->setRowVisible(form.SubjRow, false);
    EXPECT_FALSE(caption->isVisible()) << "the row hides with its caption";

    EXPECT_NE(dynamic_cast<ui::TOrmelDBDateEdit*>(form.DatEdit), nullptr);
    ASSERT_NE(form.Chooser.Code, nullptr);
    // A part's widget takes the name given to PartMember, not the name of the struct's field,
    // which is Code.
    EXPECT_EQ(form.Chooser.Code->objectName(), QStringLiteral("CodeEdit"));
    ASSERT_NE(form.Chooser.Pick, nullptr);
    EXPECT_EQ(form.Chooser.Pick->text(), QStringLiteral("..."));
    EXPECT_EQ(built.Find(QStringLiteral("PickBtn")), form.Chooser.Pick);
}

class TDetailRowsFrm : public QWidget {
public:
    ui::TOrmelDataEditor *NameEdit = nullptr, *FIOEdit = nullptr, *PostEdit = nullptr;
    // Created with the window, so the source already exists when Build looks it up through
    // SourceMember.
    std::unique_ptr<db::TDataSource> MembersDS = std::make_unique<db::TDataSource>();
};

// No dataset is needed, as only the source pointers are compared. The editors before and after the
// inner panel show that Over applies to that panel alone.
TEST(FormDeclTest, APartOverAnotherSourceBindsItsEditorsAloneAndANamedNodeTakesItsOwnName)
{
    EnsureApp();
    using Self = TDetailRowsFrm;
    const TNode root = Panel(TLayout::Vertical,
        {
            Field(ORMEL_MEMBER(NameEdit), "Name").Named(QStringLiteral("BoardNameEdit")),
            Panel(TLayout::Form, {Field(ORMEL_MEMBER(FIOEdit), "FIO")}).Over(SourceMember(&Self::MembersDS)),
            Field(ORMEL_MEMBER(PostEdit), "Post"),
        });
    TDetailRowsFrm form;
    db::TDataSource own;
    const TBuiltForm built = Build(form, root, &form, &own);

    EXPECT_EQ(form.NameEdit->DataSource(), &own);
    EXPECT_EQ(form.FIOEdit->DataSource(), form.MembersDS.get()) << "the part's editor binds to the part's source";
    EXPECT_EQ(form.PostEdit->DataSource(), &own) << "the window's source comes back after the part";
    // Named changes the object name and the key used by Find; the editor is still stored in the
    // member NameEdit, and the member's name no longer finds it.
    EXPECT_EQ(form.NameEdit->objectName(), QStringLiteral("BoardNameEdit"));
    EXPECT_EQ(built.Find(QStringLiteral("BoardNameEdit")), form.NameEdit);
    EXPECT_EQ(built.Find(QStringLiteral("NameEdit")), nullptr);
}

class TStackFrm : public QWidget {
public:
    QStackedWidget* Pages = nullptr;
    QLabel* Logo = nullptr;
    QWidget* GridPage = nullptr;
    // The braces set all three places to null, which lets the test tell the undeclared place 1
    // from the filled places 0 and 2.
    std::array<QPushButton*, 3> LevelBtns {};
};

TEST(FormDeclTest, AStackHoldsItsPagesInOrderAndArrayMembersLandInTheirPlaces)
{
    EnsureApp();
    using Self = TStackFrm;
    const TNode root = Panel(TLayout::Vertical,
        {
            Stack(ORMEL_MEMBER(Pages),
                {Label(ORMEL_MEMBER(Logo), QStringLiteral("Реестр")), Panel(ORMEL_MEMBER(GridPage), TLayout::Vertical, {})}),
            Button(ElementMember<QPushButton>(&Self::LevelBtns, 0, "RegionBtn"), QStringLiteral("...")),
            Button(ElementMember<QPushButton>(&Self::LevelBtns, 2, "StreetBtn"), QStringLiteral("...")),
        });
    TStackFrm form;
    Build(form, root, &form);

    // A fatal check, since the lines after it dereference the pointer.
    ASSERT_NE(form.Pages, nullptr);
    ASSERT_EQ(form.Pages->count(), 2);
    EXPECT_EQ(form.Pages->widget(0), form.Logo);
    EXPECT_EQ(form.Pages->widget(1), form.GridPage);
    EXPECT_EQ(form.Logo->text(), QStringLiteral("Реестр"));
    EXPECT_EQ(form.Logo->objectName(), QStringLiteral("Logo"));
    ASSERT_TRUE(form.LevelBtns[0] && form.LevelBtns[2]);
    EXPECT_EQ(form.LevelBtns[1], nullptr) << "a level without a button keeps none";
    EXPECT_EQ(form.LevelBtns[2]->objectName(), QStringLiteral("StreetBtn"));
}

// The nodes are made in a loop from a list of names, with no member behind each widget. A widget
// is reached by its name through Find or, where a callback is given, through whatever the callback
// stores.
TEST(FormDeclTest, WidgetsOfATableOfRowsAreNamedByTheRowAndKeptByTheWindow)
{
    EnsureApp();
    // Filled while Build runs, not while the rows are declared. The callbacks hold this map by
    // reference, so it has to outlive the build; they copy the `name` pointer, which stays valid
    // after the loop because it points to a string literal.
    std::map<QString, QLineEdit*> editors;
    std::vector<TNode> rows;
    for (const char* name : {"NDoc", "OutNDoc"})
        rows.push_back(Row(QString::fromLatin1(name),
            {Custom(Keyed<QLineEdit>(
                 QString::fromLatin1(name), [&editors, name](QLineEdit* AEdit) { editors[QString::fromLatin1(name)] = AEdit; })),
                Button(Keyed<QPushButton>(QString::fromLatin1(name) + QStringLiteral("SprBtn")), QStringLiteral("..."))}));
    const TNode root = Panel(TLayout::Form, std::move(rows));
    QWidget form;
    const TBuiltForm built = Build(form, root, &form);
    // Checked before the lookups below, because operator[] on a map adds a null entry for a
    // missing key and would change the count.
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[QStringLiteral("OutNDoc")]->objectName(), QStringLiteral("OutNDoc"));
    EXPECT_EQ(built.Find(QStringLiteral("NDoc")), editors[QStringLiteral("NDoc")]);
    // This button has no callback, so its name is the only way to it: "OutNDoc" joined with
    // "SprBtn".
    EXPECT_NE(qobject_cast<QPushButton*>(built.Find(QStringLiteral("OutNDocSprBtn"))), nullptr);

    const TNode twice
        = Panel(TLayout::Form, {Custom(Keyed<QLineEdit>(QStringLiteral("A"))), Custom(Keyed<QLineEdit>(QStringLiteral("A")))});
    QWidget other;
    EXPECT_ANY_THROW(Build(other, twice, &other)) << "a name given twice is refused as a member's is";
}

// A master's editor, its detail's rows bound to the detail's source, and the master's again after them.
class TMasterDetailFrm : public QWidget {
public:
    std::unique_ptr<db::TDataSource> Details = std::make_unique<db::TDataSource>();
    ui::TOrmelDataEditor *NameEdit = nullptr, *DetailEdit = nullptr, *NoteEdit = nullptr;
};

// Both datasets have a field called Name, so binding to the wrong source would still find a field.
// Comparing the addresses of the fields tells the two apart.
TEST(FormDeclTest, APartBoundToAnotherSourceBindsOnlyItsOwnEditors)
{
    EnsureApp();
    using Self = TMasterDetailFrm;
    db::TMemDataSet master, detail;
    master.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    master.AddField(QStringLiteral("Note"), TFieldType::ftString, 40);
    master.Open();
    master.AppendRecord({"Склад", "кирпич"});
    detail.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    detail.Open();
    detail.AppendRecord({"Крыша"});
    const TNode root = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER_AS(ui::TOrmelDBTextEdit, NameEdit), "Name", QStringLiteral("Название")),
            Panel(TLayout::Form, {Field(ORMEL_MEMBER_AS(ui::TOrmelDBTextEdit, DetailEdit), "Name", QStringLiteral("Часть"))})
                .Over(SourceMember(&Self::Details)),
            Field(ORMEL_MEMBER_AS(ui::TOrmelDBTextEdit, NoteEdit), "Note", QStringLiteral("Примечание")),
        });
    TMasterDetailFrm form;
    db::TDataSource source;
    source.SetDataSet(&master);
    form.Details->SetDataSet(&detail);
    // The fourth argument is the source for editors outside any Over part; here both sources
    // already have their datasets, so the fields can be compared right after the build.
    Build(form, root, &form, &source);
    EXPECT_EQ(form.NameEdit->Field(), &master.FieldByName(QStringLiteral("Name")));
    EXPECT_EQ(form.DetailEdit->Field(), &detail.FieldByName(QStringLiteral("Name"))) << "the part's editor reads the detail";
    EXPECT_EQ(form.NoteEdit->Field(), &master.FieldByName(QStringLiteral("Note")))
        << "the editors after the part read the master again";
}

} // namespace
} // namespace ormel::client::forms
