// Windows from a component description: members by name, layout, data binding, refusals.
#include "ui/FormBuilder.h"
#include "UiFixture.h"
#include "ui/DataEditor.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ormel;
using namespace ormel::ui;

namespace {

// A window as the client writes them: the description, the members, the handlers.
class TPremisesFrm : public QWidget {
public:
    // The order matters: the data source is registered before Build, the members are bound after
    // it, and the click is connected last, when OkBtn points at a real button.
    explicit TPremisesFrm(db::TDataSource* ADS)
    {
        // An entry gives the name, the class, the parent's name and the properties. An empty
        // parent stands for the window itself, so MainPanel and ButtonPanel sit directly in it.
        // The list is built once and shared by all windows of this class.
        static const std::vector<TComponentDesc> kComponents = {
            {"MainPanel", "QWidget", "", {{"layout", "form"}}},
            {"NameEdit", "TOrmelDataEditor", "MainPanel",
                {{"label", "Наименование"}, {"DataSource", "DS"}, {"DataField", "Name"}}},
            {"AreaEdit", "TOrmelDataEditor", "MainPanel", {{"label", "Площадь"}, {"DataSource", "DS"}, {"DataField", "Area"}}},
            {"ButtonPanel", "QWidget", "", {{"layout", "h"}}},
            {"OkBtn", "QPushButton", "ButtonPanel", {{"text", "OK"}, {"minimumWidth", 90}}},
        };
        TFormBuilder b(this);
        // "DS" is the name by which the DataSource properties of the two editors refer to this
        // source.
        b.AddDataSource(QStringLiteral("DS"), ADS);
        b.Build(kComponents);
        b.Bind(MainPanel, "MainPanel");
        b.Bind(NameEdit, "NameEdit");
        b.Bind(AreaEdit, "AreaEdit");
        b.Bind(OkBtn, "OkBtn");
        connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    }
    // Bind fills these pointers, which hold nothing usable until then. They do not own the
    // widgets: a widget is deleted along with its parent.
    QWidget* MainPanel;
    TOrmelDataEditor* NameEdit;
    TOrmelDataEditor* AreaEdit;
    QPushButton* OkBtn;
    int Clicks = 0;

private:
    void OkBtnClick() { ++Clicks; }
};

TEST(FormBuilderTest, DescribedComponentsBecomeNamedBoundMembers)
{
    test::TPremises p;
    db::TDataSource ds;
    // The data set is attached before the window is built, so the editors show the current record
    // without any further call.
    ds.SetDataSet(&p.DS);
    TPremisesFrm frm(&ds);
    EXPECT_EQ(frm.NameEdit->objectName(), "NameEdit");
    EXPECT_EQ(frm.NameEdit->parentWidget(), frm.MainPanel);
    EXPECT_EQ(static_cast<QLineEdit*>(frm.NameEdit->InnerWidget())->text(), "Ёлочный склад");
    EXPECT_EQ(frm.AreaEdit->Kind(), TValueKind::vkFixed);
    auto* form = qobject_cast<QFormLayout*>(frm.MainPanel->layout());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->rowCount(), 2);
    // Form rows count from 0, so row 1 is the second editor, AreaEdit, and its label cell carries
    // the "label" property.
    auto* caption = qobject_cast<QLabel*>(form->itemAt(1, QFormLayout::LabelRole)->widget());
    EXPECT_EQ(caption->text(), "Площадь");
    EXPECT_EQ(frm.OkBtn->text(), "OK");
    EXPECT_EQ(frm.OkBtn->minimumWidth(), 90);
    // described order is creation order
    const auto children = frm.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(children.first(), frm.MainPanel);
    frm.OkBtn->click();
    EXPECT_EQ(frm.Clicks, 1);
}

TEST(FormBuilderTest, RefusesUnknownClassesParentsAndRepeatedNames)
{
    test::EnsureWidgetApp();
    struct TCase {
        std::vector<TComponentDesc> Components;
        const char* Message;
    };
    const TCase cases[] = {
        {{{"A", "TNoSuchClass", "", {}}}, "Класс \"TNoSuchClass\" не зарегистрирован"},
        {{{"A", "QLabel", "Panel", {}}}, "Компонент \"Panel\" не найден"},
        {{{"A", "QLabel", "", {}}, {"A", "QLabel", "", {}}}, "Компонент с именем \"A\" уже существует"},
    };
    // Each case gets a window and a builder of its own. All of them use the name "A", so a shared
    // builder would refuse the later cases for a repeated name and not for the reason under test.
    for (const TCase& c : cases) {
        QWidget w;
        TFormBuilder b(&w);
        try {
            b.Build(c.Components);
            // Reached only when Build did not throw, that is, when the description was wrongly
            // accepted.
            ADD_FAILURE() << c.Message;
        } catch (const EOrmelError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
    }
    QWidget w;
    TFormBuilder b(&w);
    b.Build({{"Caption", "QLabel", "", {}}});
    QPushButton* btn = nullptr;
    // The name is known but belongs to a QLabel, so binding it to a QPushButton pointer throws and
    // does not quietly leave a null.
    EXPECT_THROW(b.Bind(btn, "Caption"), EOrmelError); // a member of another class
    // The class is registered for all builders and not for one: b was created earlier and still
    // finds it. Its second Build adds to the components it already has.
    TFormBuilder::RegisterClass(QStringLiteral("TTestPanel"), [](QWidget* p) { return new QFrame(p); });
    EXPECT_NO_THROW(b.Build({{"Extra", "TTestPanel", "", {}}}));
}

} // namespace
