// The look applied when a form is loaded: fonts, the frame correction between the native and the
// flat look, the grid columns' editors and summary formats by value type, and the tree list's layouts.
#include "ui/OrmelStyle.h"
#include "UiFixture.h"
#include "db/DataSource.h"
#include "ui/LayoutStore.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelForm.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::ui;

namespace {

struct OrmelStyleTest : ::testing::Test {
    // The tree list test installs a store local to its body as hooks; they are reset here so that
    // the next test does not meet them.
    void TearDown() override { ResetHooks(); }
    test::TPremises P;
};

} // namespace

TEST_F(OrmelStyleTest, TheStylePassSetsFontsAndKeepsTheVisualFrame)
{
    TOrmelForm form;
    auto* button = new QPushButton(QStringLiteral("Сохранить"), &form);
    button->setGeometry(10, 10, 80, 24);
    auto* plainLabel = new QLabel(QStringLiteral("Район"), &form);
    auto* bigLabel = new QLabel(QStringLiteral("Заголовок"), &form);
    // The size is set on the label itself before the style pass, which is what sets it apart from
    // plainLabel.
    QFont big = bigLabel->font();
    big.setPointSize(14);
    bigLabel->setFont(big);
    auto* edit = new TOrmelDBTextEdit(&form);
    edit->setGeometry(10, 40, 100, 20);
    auto* doc = new TOrmelDocEdit(&form);
    doc->setGeometry(10, 70, 300, 20);
    // A bare QWidget with no style of its own to take; the pass has to go through it to reach the
    // button inside.
    auto* panel = new QWidget(&form);
    auto* inPanel = new QPushButton(QStringLiteral("В панели"), panel);
    inPanel->setGeometry(0, 0, 50, 20);
    auto* pages = new TOrmelPageControl(&form);
    auto* page = new QWidget;
    pages->addTab(page, QStringLiteral("Общие"));
    auto* onPage = new QLabel(QStringLiteral("На вкладке"), page);

    TOrmelStyleContainer style;
    // Each style gives the native flag, the kind of look, the font name and its size. Buttons and
    // editors turn flat here, while labels and tabs stay native and show only their font and kind.
    style.ButtonStyle = {false, TLookAndFeelKind::lfUltraFlat, QStringLiteral("DejaVu Sans"), 10};
    style.EditStyle = {false, TLookAndFeelKind::lfFlat, QStringLiteral("DejaVu Serif"), 9};
    style.LabelStyle = {true, TLookAndFeelKind::lfFlat, QStringLiteral("DejaVu Sans Mono"), 11};
    style.TabStyle = {true, TLookAndFeelKind::lfOffice11, QStringLiteral("DejaVu Sans"), 12};
    // The container must be set before Loaded, which applies it. The properties hold a pointer, so
    // later changes to the local style are seen by the next pass without setting it again.
    form.OrmelProperties().StyleContainer = &style;
    form.Loaded();

    EXPECT_EQ(button->geometry(), QRect(11, 11, 78, 22)) << "native to flat: one pixel in on each side";
    EXPECT_FALSE(LookNative(*button));
    EXPECT_EQ(LookKind(*button), TLookAndFeelKind::lfUltraFlat);
    EXPECT_EQ(button->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(button->font().pointSize(), 10);
    EXPECT_EQ(inPanel->geometry(), QRect(1, 1, 48, 18)) << "a plain panel's controls are walked too";
    EXPECT_EQ(edit->geometry(), QRect(11, 41, 98, 18));
    EXPECT_EQ(edit->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(doc->geometry(), QRect(11, 71, 298, 18));
    // The style reaches the editor inside the document editor, while the frame correction above is
    // made once, on the outer control.
    EXPECT_EQ(doc->DocEdit()->font().pointSize(), 9);
    EXPECT_EQ(plainLabel->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(bigLabel->font().pointSize(), 14) << "a label with a font of its own keeps it";
    EXPECT_EQ(pages->font().pointSize(), 12);
    EXPECT_EQ(LookKind(*pages), TLookAndFeelKind::lfOffice11);
    EXPECT_EQ(onPage->font().family(), QStringLiteral("DejaVu Sans Mono")) << "the pages are walked";

    // the same look again moves nothing; back to native moves back
    form.OrmelProperties().UpdateComponentsStyle();
    // The correction follows a change of look, not each pass; otherwise the button would now stand
    // at 12, 12 with a size of 76 by 20.
    EXPECT_EQ(button->geometry(), QRect(11, 11, 78, 22));
    // Going from flat to native gives the pixel back on each side: 11, 11, 78, 22 becomes 10, 10,
    // 80, 24.
    style.ButtonStyle.NativeStyle = style.EditStyle.NativeStyle = true;
    form.OrmelProperties().UpdateComponentsStyle();
    EXPECT_EQ(button->geometry(), QRect(10, 10, 80, 24));
    EXPECT_EQ(edit->geometry(), QRect(10, 40, 100, 20));
    EXPECT_EQ(doc->geometry(), QRect(10, 70, 300, 20));

    // without a style container the pass does nothing
    form.OrmelProperties().StyleContainer = nullptr;
    // The style is made flat again after it was detached, so a pass that still used it would move
    // the button to 11, 11.
    style.ButtonStyle.NativeStyle = false;
    form.OrmelProperties().UpdateComponentsStyle();
    EXPECT_EQ(button->geometry(), QRect(10, 10, 80, 24));
}

TEST_F(OrmelStyleTest, GridColumnsGetTheirEditorAndSummaryFormatByValueType)
{
    TOrmelForm form;
    auto* grid = new TOrmelGrid(&form);
    TOrmelGridDBTableView& view = *grid->ActiveView();
    view.SetDataSet(&P.DS);
    // Columns are looked up by field name once the dataset is set, so the test does not depend on
    // their order.
    const auto col = [&](const char* n) { return FindColumnIndexByFieldName(view, QString::fromLatin1(n)); };
    TDataSetProxy& proxy = view.DataController();
    proxy.SetSummaries(
        {{col("Area"), TSummaryKind::skSum}, {col("Rent"), TSummaryKind::skSum}, {col("ID"), TSummaryKind::skSum}});
    // a currency column designed with its own footer format keeps it, its empty group format is filled
    view.ColumnProperties(col("Rent")).PropertiesClassName = QStringLiteral("TcxCurrencyEditProperties");
    // The pair is the footer format and the group format. They are filled separately: the footer
    // keeps 0.0 and only the empty group format receives the currency default.
    proxy.SetSummaryFormat(col("Rent"), {QStringLiteral("0.0"), QString()});
    view.ColumnProperties(col("Name")).PropertiesClassName = QStringLiteral("TcxMemoProperties");
    form.Loaded();

    // One row per field with what is expected after Loaded. Area and ID get the same calculator
    // class, but only the fractional Area gets the thousands separator and the summary formats.
    struct TCase {
        const char* Field;
        const char* Class;
        bool Thousands;
        const char* Footer;
        const char* Group;
    };
    const TCase cases[] = {
        {"ID", "TcxCalcEditProperties", false, "", ""}, // an integer: a calculator without summary format
        {"Kind_ID", "TcxCalcEditProperties", false, "", ""},
        {"Area", "TcxCalcEditProperties", true, ",0.00;-,0.00;", ",0.00;-,0.00;"},
        {"Rent", "TcxCurrencyEditProperties", false, "0.0", ",0.00;-,0.00;"}, {"Since", "TcxDateEditProperties", false, "", ""},
        {"District", "TcxTextEditProperties", false, "", ""}, {"Active", "TcxTextEditProperties", false, "", ""},
        {"Name", "TcxMemoProperties", false, "", ""}, // a class of its own is left alone
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        const TOrmelGridColumnProperties& p = view.ColumnProperties(col(c.Field));
        EXPECT_EQ(p.PropertiesClassName, QString::fromLatin1(c.Class));
        EXPECT_EQ(p.UseThousandSeparator, c.Thousands);
        EXPECT_EQ(proxy.SummaryFormat(col(c.Field)).Footer, QString::fromLatin1(c.Footer));
        EXPECT_EQ(proxy.SummaryFormat(col(c.Field)).Group, QString::fromLatin1(c.Group));
    }
    EXPECT_TRUE(view.CellHints);
    // The three sums show the three formats at work: Area has the default with two decimals, Rent
    // its own 0.0 with one decimal and no thousands separator, and ID none, so its sum is a bare
    // integer.
    EXPECT_EQ(proxy.FooterText(col("Area")), QStringLiteral("30,60"));
    EXPECT_EQ(proxy.FooterText(col("Rent")), QStringLiteral("3507,8"));
    EXPECT_EQ(proxy.FooterText(col("ID")), QStringLiteral("15"));
}

TEST_F(OrmelStyleTest, TheTreeListKeepsItsDesignAsDefaultAndTheUsersLayout)
{
    // The order of these locals matters: a tree list stores its layout when destroyed, so it must
    // go before the dataset, the store and the directory, all declared ahead of it.
    QTemporaryDir dir;
    TCfgFileStore store {dir.filePath("forms"), dir.filePath("grids")};
    store.InstallAsHooks();
    db::TMemDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 40);
    ds.Open();
    // The records form one chain: 1 has no parent and is the root, 2 hangs under 1 and 3 under 2.
    ds.AppendRecord({1, Variant::Null(), "Город"});
    ds.AppendRecord({2, 1, "Район"});
    ds.AppendRecord({3, 2, "Квартал"});
    // Builds a list as a form would: the dataset, the storage name and the designed width come
    // first, then Loaded. The width has to be set before Loaded because that is when the design is
    // stored as the default.
    const auto make = [&] {
        auto t = std::make_unique<TOrmelDBTreeList>();
        t->SetDataSet(&ds, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
        t->OrmelProperties().StorageName = QStringLiteral("Территории");
        t->header()->resizeSection(0, 150); // the design
        t->Loaded();
        return t;
    };
    {
        auto t = make();
        // Loaded writes only the default layout; the user's own file does not exist until a list
        // is stored.
        EXPECT_TRUE(QFile::exists(store.FileName(QStringLiteral("Территории [default]"), skTreeList)));
        EXPECT_FALSE(QFile::exists(store.FileName(QStringLiteral("Территории"), skTreeList)));
        // The user changes a width, hides a column and reorders them, so that each part of the
        // layout is checked. moveSection takes visual positions, hence the conversion of logical
        // column 2.
        t->header()->resizeSection(0, 260);
        t->header()->setSectionHidden(1, true);
        t->header()->moveSection(t->header()->visualIndex(2), 0);
    } // stored on destruction
    // This list is designed with a width of 150 again, so the 260 below can come only from the
    // layout the first one stored.
    auto t = make();
    EXPECT_EQ(t->header()->sectionSize(0), 260);
    EXPECT_TRUE(t->header()->isSectionHidden(1));
    EXPECT_EQ(t->header()->logicalIndex(0), 2);
    t->OrmelProperties().RestoreTreeListDefault();
    EXPECT_EQ(t->header()->sectionSize(0), 150) << "the design, not what the user saved";
    EXPECT_FALSE(t->header()->isSectionHidden(1));
    EXPECT_EQ(t->header()->logicalIndex(0), 0);

    // the dataset's record is the current node, and the other way round
    ds.SetRecNo(3);
    EXPECT_EQ(t->TreeModel()->SourceRow(t->currentIndex()), 2);
    EXPECT_TRUE(t->currentIndex().parent().parent().isValid()) << "two levels down";
    t->setCurrentIndex(t->TreeModel()->IndexOfSourceRow(0));
    EXPECT_EQ(ds.RecNo(), 1);

    // a layout that cannot be read is not caught here
    QFile f(store.FileName(QStringLiteral("Территории"), skTreeList));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a layout");
    f.close();
    EXPECT_FALSE(test::ErrorOf([&] { t->OrmelProperties().RestoreTreeList(false); }).isEmpty());

    // no storage name: no handler
    int calls = 0;
    TOrmelDBTreeList bare;
    bare.SetDataSet(&ds, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    bare.OrmelProperties().OnStoreToStorage = [&](QObject*, const QString&, QByteArray&) { ++calls; };
    bare.OrmelProperties().OnRestoreFromStorage = [&](QObject*, const QString&, QByteArray&) { ++calls; };
    // Both ways are tried, restoring through Loaded and storing through StoreTreeList; without a
    // storage name neither may reach its handler.
    bare.Loaded();
    bare.OrmelProperties().StoreTreeList();
    EXPECT_EQ(calls, 0);
}

TEST_F(OrmelStyleTest, UnderASkinTheFlatControlsTakeItsFrameAndEditorsGetTheirImage)
{
    TOrmelForm form;
    auto* button = new QPushButton(QStringLiteral("Сохранить"), &form);
    button->setGeometry(10, 10, 80, 24);
    auto* edit = new TOrmelDBTextEdit(&form);
    edit->setGeometry(10, 40, 100, 20);
    auto* doc = new TOrmelDocEdit(&form);
    doc->setGeometry(10, 70, 300, 20);
    auto* nativeButton = new QPushButton(QStringLiteral("Печать"), &form);
    nativeButton->setGeometry(100, 10, 80, 24);
    auto* date = new TOrmelDBDateEdit(&form);
    auto* plainDate = new TOrmelDateEdit(&form);
    db::TDataSource src;
    src.SetDataSet(&P.DS);
    auto* calc = new TOrmelDBCalcEdit(&form);
    calc->SetDataSource(&src);
    calc->SetDataField(QStringLiteral("Area")); // its line is made for its field
    auto* text = new TOrmelDBTextEdit(&form);

    TOrmelStyleContainer style;
    style.ButtonStyle = {false, TLookAndFeelKind::lfFlat, QStringLiteral("DejaVu Sans"), 8};
    style.EditStyle = {false, TLookAndFeelKind::lfFlat, QStringLiteral("DejaVu Sans"), 8};
    // Sets the starting point for the skin: the button goes from 10, 10, 80, 24 to 11, 11, 78, 22
    // and the editor from 10, 40, 100, 20 to 11, 41, 98, 18.
    UpdateComponentsStyle(form, style); // the flat look first (its own frame correction)
    // Marked native only after the flat pass, so the skin pass alone has to pass it over. Its
    // rectangle is read on the next line, with the flat correction already in it.
    nativeButton->setProperty("OrmelNativeStyle", true);
    const QRect b = button->geometry(), e = edit->geometry(), d = doc->geometry(), n = nativeButton->geometry();
    UpdateComponentsSkinSize(form, style); // no skin: nothing
    EXPECT_EQ(button->geometry(), b);
    style.SkinName = QStringLiteral("Black");
    UpdateComponentsSkinSize(form, style);
    // The skin moves the two kinds in opposite directions. The button shrinks once more to 12, 12,
    // 76, 20, while the editors grow by a pixel on each side, which brings them back to the
    // rectangles they were given at first.
    EXPECT_EQ(button->geometry(), b.adjusted(1, 1, -1, -1));
    EXPECT_EQ(edit->geometry(), e.adjusted(-1, -1, 1, 1));
    EXPECT_EQ(doc->geometry(), d.adjusted(-1, -1, 1, 1)); // the document editor as a whole, not its combo
    EXPECT_EQ(nativeButton->geometry(), n);
    // A second pass must not add up, or the button would shrink to 13, 13, 74, 18.
    UpdateComponentsSkinSize(form, style); // once per control
    EXPECT_EQ(button->geometry(), b.adjusted(1, 1, -1, -1));

    // date and calculator editors get the style's image, the others none; the date's opens its calendar
    const std::vector<QIcon> images {
        QIcon(), QIcon(form.style()->standardIcon(QStyle::SP_FileIcon)), QIcon(form.style()->standardIcon(QStyle::SP_DirIcon))};
    style.ImageList = &images;
    SetEditImage(form, style); // no index set: nothing
    EXPECT_EQ(EditImageAction(*date), nullptr);
    style.DateEditImgIdx = 1;
    style.CalcEditImgIdx = 2;
    form.OrmelProperties().StyleContainer = &style;
    // Despite its name the call serves the calculator editor as well: its image is asserted below,
    // along with those of both date editors.
    form.OrmelProperties().SetDateEditImage();
    ASSERT_NE(EditImageAction(*date), nullptr);
    ASSERT_NE(EditImageAction(*plainDate), nullptr);
    ASSERT_NE(EditImageAction(*calc), nullptr);
    EXPECT_EQ(EditImageAction(*text), nullptr);
    // Copies of a QIcon share their cache key, so equal keys mean the action carries this very
    // entry of the list and not the date image.
    EXPECT_EQ(EditImageAction(*calc)->icon().cacheKey(), images[2].cacheKey());
    QAction* first = EditImageAction(*date);
    form.OrmelProperties().SetEditImage(); // an editor with its image keeps it, no second one
    // Comparing the pointers shows that the action was neither replaced nor made anew; the count
    // by object name on the next line rules out a second one beside it.
    EXPECT_EQ(EditImageAction(*date), first);
    EXPECT_EQ(date->InnerWidget()->findChildren<QAction*>(QStringLiteral("OrmelEditImage")).size(), 1);
    form.show();
    // Triggering the action stands in for a click on the image. QDateTimeEdit returns a calendar
    // widget only when its calendar popup is on, so the pointer is checked before its visibility.
    EditImageAction(*plainDate)->trigger();
    EXPECT_NE(plainDate->calendarWidget(), nullptr);
    EXPECT_TRUE(plainDate->calendarWidget()->isVisible());
}
