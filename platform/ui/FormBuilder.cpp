/*
 * Creates widgets from a table of descriptions in a single pass, so a parent must come before its
 * children. Each entry is checked, made by the factory registered for its class, given its
 * properties, data link and layout, then placed in its parent and recorded by name. The factories
 * are shared by the whole process, while data sources and components belong to one builder. Data
 * sources must be added before Build, which looks them up as it goes.
 */
#include "ui/FormBuilder.h"

#include "ui/DataEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>

namespace ormel::ui {

namespace {
// The map is filled on the first call, so a registration made during static initialization already
// finds the built-in classes in place.
QMap<QString, TFormBuilder::TCreate>& Classes()
{
    static QMap<QString, TFormBuilder::TCreate> classes = [] {
        QMap<QString, TFormBuilder::TCreate> c;
        c.insert(QStringLiteral("QWidget"), [](QWidget* p) { return new QWidget(p); });
        c.insert(QStringLiteral("QFrame"), [](QWidget* p) { return new QFrame(p); });
        c.insert(QStringLiteral("QGroupBox"), [](QWidget* p) { return new QGroupBox(p); });
        c.insert(QStringLiteral("QLabel"), [](QWidget* p) { return new QLabel(p); });
        c.insert(QStringLiteral("QLineEdit"), [](QWidget* p) { return new QLineEdit(p); });
        c.insert(QStringLiteral("QPlainTextEdit"), [](QWidget* p) { return new QPlainTextEdit(p); });
        c.insert(QStringLiteral("QPushButton"), [](QWidget* p) { return new QPushButton(p); });
        c.insert(QStringLiteral("QCheckBox"), [](QWidget* p) { return new QCheckBox(p); });
        c.insert(QStringLiteral("QComboBox"), [](QWidget* p) { return new QComboBox(p); });
        c.insert(QStringLiteral("QTabWidget"), [](QWidget* p) { return new QTabWidget(p); });
        c.insert(QStringLiteral("QSplitter"), [](QWidget* p) { return new QSplitter(p); });
        c.insert(QStringLiteral("TOrmelDataEditor"), [](QWidget* p) { return new TOrmelDataEditor(p); });
        return c;
    }();
    return classes;
}

// Names the builder interprets itself; Build keeps them away from setProperty.
const QByteArray kBuilderProps[]
    = {"layout", "label", "row", "col", "rowSpan", "colSpan", "stretch", "DataSource", "DataField", "tabTitle"};

// Returns the first match, or an invalid QVariant when the property is absent. Callers test
// isValid where absence matters, and otherwise use the zero or empty string it converts to.
QVariant PropOf(const TComponentDesc& d, const char* name)
{
    for (const auto& [k, v] : d.Properties)
        if (k == name)
            return v;
    return {};
}
} // namespace

void TFormBuilder::RegisterClass(const QString& AClassName, TCreate ACreate)
{
    // Registering a name again replaces its factory, the built-in ones included.
    Classes().insert(AClassName, std::move(ACreate));
}

bool TFormBuilder::ClassRegistered(const QString& AClassName)
{
    return Classes().contains(AClassName);
}

TFormBuilder::TFormBuilder(QWidget* AForm)
    : FForm(AForm)
{
}

void TFormBuilder::AddDataSource(const QString& AName, db::TDataSource* ASource)
{
    FSources.insert(AName, ASource);
}

void TFormBuilder::Build(const std::vector<TComponentDesc>& AComponents)
{
    for (const TComponentDesc& d : AComponents) {
        // The class, name and parent are all checked before the widget is made, so a rejected
        // entry creates nothing. Entries built before it stay under the form.
        const auto create = Classes().value(d.Class);
        if (!create)
            throw EOrmelError(QStringLiteral("Класс \"%1\" не зарегистрирован").arg(d.Class));
        if (FComponents.contains(d.Name))
            throw EOrmelError(QStringLiteral("Компонент с именем \"%1\" уже существует").arg(d.Name));
        // Names are kept between calls, so a later Build on the same builder can use parents from
        // an earlier one, and may not repeat their names.
        QWidget* parent = d.Parent.isEmpty() ? FForm : FComponents.value(d.Parent);
        if (!parent)
            throw EOrmelError(QStringLiteral("Компонент \"%1\" не найден").arg(d.Parent));
        QWidget* w = create(parent);
        w->setObjectName(d.Name);
        // For a name the class does not declare, Qt adds a dynamic property and raises nothing.
        for (const auto& [k, v] : d.Properties)
            if (std::find(std::begin(kBuilderProps), std::end(kBuilderProps), k) == std::end(kBuilderProps))
                w->setProperty(k.constData(), v);
        // The cast also matches editors registered as classes derived from this one.
        if (auto* e = dynamic_cast<TOrmelDataEditor*>(w)) {
            // A source name that was not added gives a null source here, not an exception.
            if (const QVariant s = PropOf(d, "DataSource"); s.isValid())
                e->SetDataSource(FSources.value(s.toString()));
            if (const QVariant f = PropOf(d, "DataField"); f.isValid())
                e->SetDataField(f.toString());
        }
        // The layout is made before any child arrives, so Place finds it on the parent. A kind
        // other than "form", "grid" or "h" gives a vertical one.
        if (const QVariant l = PropOf(d, "layout"); l.isValid()) {
            const QString kind = l.toString();
            if (kind == QLatin1String("form")) {
                // rows keep their height and stay at the top; captions line up with their editors
                auto* form = new QFormLayout(w);
                form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
                form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            } else if (kind == QLatin1String("grid"))
                new QGridLayout(w);
            else if (kind == QLatin1String("h"))
                new QHBoxLayout(w);
            else
                new QVBoxLayout(w);
        }
        Place(w, parent, d);
        FComponents.insert(d.Name, w);
    }
}

// Adds the child in the way its parent arranges children.
void TFormBuilder::Place(QWidget* AChild, QWidget* AParent, const TComponentDesc& ADesc)
{
    // Tab widgets and splitters manage their own pages and panes, so they are handled before any
    // layout is looked for or made.
    if (auto* tabs = qobject_cast<QTabWidget*>(AParent)) {
        tabs->addTab(AChild, PropOf(ADesc, "tabTitle").toString());
        return;
    }
    if (auto* split = qobject_cast<QSplitter*>(AParent)) {
        split->addWidget(AChild);
        return;
    }
    QLayout* lay = AParent->layout();
    // A parent described without a layout gets a vertical one with its first child; later children
    // reuse it.
    if (!lay)
        lay = new QVBoxLayout(AParent);
    if (auto* form = qobject_cast<QFormLayout*>(lay)) {
        const QVariant label = PropOf(ADesc, "label");
        if (label.isValid()) {
            auto* caption = new QLabel(label.toString(), AParent);
            // The buddy lets a mnemonic in the caption move the focus to the editor.
            caption->setBuddy(AChild);
            form->addRow(caption, AChild);
        } else
            form->addRow(AChild);
    } else if (auto* grid = qobject_cast<QGridLayout*>(lay)) {
        // Absent properties read as 0: row and column then mean the first, and qMax raises a span
        // to 1. With row 2 and colSpan 3 alone, the child goes to row 2, column 0, over 1 row and
        // 3 columns. Children that give neither row nor col share the first cell.
        grid->addWidget(AChild, PropOf(ADesc, "row").toInt(), PropOf(ADesc, "col").toInt(),
            qMax(1, PropOf(ADesc, "rowSpan").toInt()), qMax(1, PropOf(ADesc, "colSpan").toInt()));
    } else if (auto* box = qobject_cast<QBoxLayout*>(lay)) {
        box->addWidget(AChild, PropOf(ADesc, "stretch").toInt());
    } else
        lay->addWidget(AChild);
}

} // namespace ormel::ui
