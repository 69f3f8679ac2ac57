#pragma once
// The typed declaration of a window: a tree of components in which each member of the window class is
// named once, through ORMEL_MEMBER, which keeps both the pointer to the member and its name. A node says
// what the component is (panel, group, page, editor, button, dock panel), with its field, caption,
// shortcut, list and marks; the builder makes the widgets under the form, lays them out, names them and
// stores each in its member. An editor's widget comes from the value-kind factory of platform/ui (the
// field's kind) unless the node names a kind or the member's class fixes one.
//
//   using Self = TBankFrm;
//   const forms::TNode kLayout = forms::Panel(forms::TLayout::Form, {
//       forms::Field(ORMEL_MEMBER(NameEdit), "Name", "Наименование"),
//       forms::Field(ORMEL_MEMBER(BikEdit), "BIK", "БИК").ReadOnly(),
//       forms::Button(ORMEL_MEMBER(SelBtn), "Выбрать").Shortcut("Ctrl+Return"),
//   });
//   forms::Build(*this, kLayout, this);   // every member is set, every editor bound to DS
//
// A member of a non-data-aware class (a check box, a combo box) is made as its class: Button gives a
// check box or radio button its text, Field with no field name puts a combo or spin box under its caption.
// A page control may be any QTabWidget member; a group any QGroupBox (or QWidget) member.
//
// Marks drive the card skeleton: an editor is editable in the edit modes under the card's table right,
// ReadOnly() never, StateEditor() also under the state right alone; Button(...).ViewRight("Pict") is
// enabled by the view right on that table.
#include "ui/ValueKind.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

class QObject;
class QWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::client::forms {

// A member of the window class given once: the pointer keeps the type, the name the described name.
struct TMemberRef {
    const char* Name = nullptr;
    QString RunName; // a name given at run time, when Name is none
    std::function<QWidget*(QWidget* AParent)> Make; // a widget of the member's class
    std::function<void(QObject& AForm, QWidget* AWidget)> Store;
    QString NameText() const { return Name ? QString::fromLatin1(Name) : RunName; }
};

template <typename TForm, typename TWidget> TMemberRef Member(TWidget* TForm::*AMember, const char* AName)
{
    static_assert(std::is_base_of_v<QWidget, TWidget>, "a declared member is a widget");
    static_assert(std::is_base_of_v<QObject, TForm>, "a member of a window or of the object that lays one out");
    TMemberRef m;
    m.Name = AName;
    if constexpr (std::is_constructible_v<TWidget, QWidget*>)
        m.Make = [](QWidget* AParent) -> QWidget* { return new TWidget(AParent); };
    m.Store
        = [AMember](QObject& AForm, QWidget* AWidget) { static_cast<TForm&>(AForm).*AMember = static_cast<TWidget*>(AWidget); };
    return m;
}

// ORMEL_MEMBER(KodDBEdit) in a declaration whose scope has `using Self = TTheWindow;`.
#define ORMEL_MEMBER(AName) ::ormel::client::forms::Member(&Self::AName, #AName)

// A member declared by a base class and made as TMade: an editor kept as TOrmelDataEditor made a date editor.
template <typename TMade, typename TForm, typename TWidget> TMemberRef MemberAs(TWidget* TForm::*AMember, const char* AName)
{
    static_assert(std::is_base_of_v<TWidget, TMade>, "the member holds the made class");
    TMemberRef m = Member(AMember, AName);
    m.Make = [](QWidget* AParent) -> QWidget* { return new TMade(AParent); };
    return m;
}

#define ORMEL_MEMBER_AS(AClass, AName) ::ormel::client::forms::MemberAs<AClass>(&Self::AName, #AName)

// A data source of the window (a pointer or an owning one) that a part of it binds to: the rows of a detail
// shown beside the record's own editors.
using TSourceRef = std::function<db::TDataSource*(QObject& AForm)>;
template <typename TForm, typename TSource> TSourceRef SourceMember(TSource TForm::*AMember)
{
    return [AMember](QObject& AForm) -> db::TDataSource* { return &*(static_cast<TForm&>(AForm).*AMember); };
}

// A widget kept in a part of the window, a struct member that holds a few widgets together (a group's editors, a
// chooser's row), made as TMade: PartMember<QCheckBox>(&Self::Oper, &TChooser::Check, "PlatOperCB").
template <typename TMade, typename TForm, typename TPart, typename TSlot>
TMemberRef PartMember(TPart TForm::*APart, TSlot* TPart::*ASlot, const char* AName)
{
    static_assert(std::is_base_of_v<TSlot, TMade>, "the slot holds the made class");
    TMemberRef m;
    m.Name = AName;
    m.Make = [](QWidget* AParent) -> QWidget* { return new TMade(AParent); };
    m.Store = [APart, ASlot](QObject& AForm, QWidget* AWidget) {
        (static_cast<TForm&>(AForm).*APart).*ASlot = static_cast<TMade*>(AWidget);
    };
    return m;
}

// A widget kept in an array of the window (a button for each of its levels), made as TMade.
template <typename TMade, typename TForm, typename TSlot, std::size_t N>
TMemberRef ElementMember(std::array<TSlot*, N> TForm::*AArray, std::size_t AIndex, const char* AName)
{
    static_assert(std::is_base_of_v<TSlot, TMade>, "the array holds the made class");
    TMemberRef m;
    m.Name = AName;
    m.Make = [](QWidget* AParent) -> QWidget* { return new TMade(AParent); };
    m.Store = [AArray, AIndex](QObject& AForm, QWidget* AWidget) {
        (static_cast<TForm&>(AForm).*AArray).at(AIndex) = static_cast<TMade*>(AWidget);
    };
    return m;
}

// A widget kept by a name given at run time rather than in a member of its own (an editor for each row of a
// table of fields), made as TMade and handed to AStore once made and named.
template <typename TMade> TMemberRef Keyed(const QString& AName, std::function<void(TMade*)> AStore = {})
{
    static_assert(std::is_base_of_v<QWidget, TMade>, "a declared member is a widget");
    TMemberRef m;
    m.RunName = AName;
    m.Make = [](QWidget* AParent) -> QWidget* { return new TMade(AParent); };
    m.Store = [AStore = std::move(AStore)](QObject&, QWidget* AWidget) {
        if (AStore)
            AStore(static_cast<TMade*>(AWidget));
    };
    return m;
}

enum class TNodeKind : uint8_t {
    Panel,
    Group,
    Page,
    PageControl,
    DockSite,
    DockPanel,
    Field,
    Button,
    Label,
    Custom,
    Row,
    Stretch,
    Splitter,
    Stack
};
enum class TLayout : uint8_t { Vertical, Horizontal, Form };

struct TNode {
    TNodeKind Kind = TNodeKind::Panel;
    TMemberRef Ref; // none for an unnamed container
    TMemberRef CaptionLabel; // the member that is the caption's label, when the window reaches it
    QString Name; // the component's name (the member's, or an alias-derived one)
    QString Caption, Hint, FieldName, Shortcut;
    // The list of a look-up editor: a dataset found by name (reference-book module), key and shown fields.
    QString ListName, ListKey = QStringLiteral("ID"), ListField = QStringLiteral("Name");
    std::optional<ui::TValueKind> ValueKind;
    QString ViewRightTable; // enabled by the view right on this table
    QString FormClass; // of a dock panel: the detail form it embeds
    TSourceRef Source; // the editors under the node bind to it rather than to the window's source
    bool ReadOnlyMark = false, StateEditorMark = false, AlwaysEditable = false, HiddenMark = false;
    bool TightMark = false; // its layout without margins: a panel that lines up with its neighbours
    TLayout Layout = TLayout::Vertical;
    int Stretch = 0;
    std::vector<TNode> Children;

    TNode&& ReadOnly() &&
    {
        ReadOnlyMark = true;
        return std::move(*this);
    }
    TNode&& StateEditor() &&
    {
        StateEditorMark = true;
        return std::move(*this);
    }
    // Editable whenever the card is in an edit mode, whatever the table right (a search field).
    TNode&& Editable() &&
    {
        AlwaysEditable = true;
        return std::move(*this);
    }
    TNode&& Hidden() &&
    {
        HiddenMark = true;
        return std::move(*this);
    }
    TNode&& WithShortcut(const char* AKeys) &&
    {
        Shortcut = QString::fromLatin1(AKeys);
        return std::move(*this);
    }
    TNode&& WithHint(const QString& AHint) &&
    {
        Hint = AHint;
        return std::move(*this);
    }
    TNode&& OfKind(ui::TValueKind AKind) &&
    {
        ValueKind = AKind;
        return std::move(*this);
    }
    TNode&& List(const char* AList, const char* AListField = "Name", const char* AKey = "ID") &&
    {
        ListName = QString::fromLatin1(AList);
        ListField = QString::fromLatin1(AListField);
        ListKey = QString::fromLatin1(AKey);
        return std::move(*this);
    }
    TNode&& ViewRight(const char* ATable) &&
    {
        ViewRightTable = QString::fromLatin1(ATable);
        return std::move(*this);
    }
    TNode&& WithStretch(int AStretch) &&
    {
        Stretch = AStretch;
        return std::move(*this);
    }
    TNode&& Tight() &&
    {
        TightMark = true;
        return std::move(*this);
    }
    // The component's name apart from its member's: one class made under the names of several windows.
    TNode&& Named(const QString& AName) &&
    {
        Name = AName;
        return std::move(*this);
    }
    // The editors under the node bind to this source of the window.
    TNode&& Over(TSourceRef ASource) &&
    {
        Source = std::move(ASource);
        return std::move(*this);
    }
    // The caption's label is this member of the window (hidden and shown with its row, say).
    TNode&& CaptionAs(TMemberRef ALabel) &&
    {
        CaptionLabel = std::move(ALabel);
        return std::move(*this);
    }
};

// Containers: their children laid out in order.
TNode Panel(TLayout ALayout, std::vector<TNode> AChildren);
TNode Panel(TMemberRef AMember, TLayout ALayout, std::vector<TNode> AChildren);
TNode Group(const QString& ACaption, TLayout ALayout, std::vector<TNode> AChildren);
TNode Group(TMemberRef AMember, const QString& ACaption, TLayout ALayout, std::vector<TNode> AChildren);
// Several components side by side, under one caption in a form layout (an editor and its browse button).
TNode Row(const QString& ACaption, std::vector<TNode> AChildren);
// The same as a member of the window (a row the window hides with its caption).
TNode Row(TMemberRef AMember, const QString& ACaption, std::vector<TNode> AChildren);
// The same one over the other (a pair of choices under one caption, apart from the window's other choices).
TNode Column(const QString& ACaption, std::vector<TNode> AChildren);
TNode Page(TMemberRef AMember, const QString& ACaption, std::vector<TNode> AChildren);
TNode PageControl(TMemberRef AMember, std::vector<TNode> APages);
// Its children side by side (AHorizontal) or one over the other, the user moving the borders between them; a
// child's stretch is its share of the room.
TNode Splitter(bool AHorizontal, std::vector<TNode> AChildren);
TNode Splitter(TMemberRef AMember, bool AHorizontal, std::vector<TNode> AChildren);
// Its children one over the other, one of them shown: the window switches between them.
TNode Stack(TMemberRef AMember, std::vector<TNode> AChildren);
TNode DockSite(TMemberRef AMember, std::vector<TNode> APanels = {});
// A dock panel filled with the detail form of the alias when it is first shown ("Koef" -> Koef_DockPanel):
// the form of AFormClass in the detail-form registry, or without a class the program's docking registry.
TNode DockPanel(const QString& AAlias, const QString& ACaption, const QString& AFormClass = QString());
// Leaves.
TNode Field(TMemberRef AMember, const char* AFieldName, const QString& ACaption = QString());
// A field edited as a date, whatever kind the field's type gives.
TNode DateField(TMemberRef AMember, const char* AFieldName, const QString& ACaption = QString());
TNode Button(TMemberRef AMember, const QString& ACaption);
TNode Label(const QString& ACaption);
TNode Label(TMemberRef AMember, const QString& ACaption); // a label the window changes or hides
TNode Custom(TMemberRef AMember); // a member made by its class and placed, nothing more
// The panel a page's detail form is embedded in (made as the embedded-form panel, whatever the member's type).
TNode FormPanel(TMemberRef AMember);
// A page that is one detail form's panel, the page's whole height.
TNode FormPage(TMemberRef APage, const QString& ACaption, TMemberRef APanel);
TNode Stretch(); // the free space of a vertical or horizontal layout
// A group of a card's detail rows: their grid, the editors of the current row below it (a panel the card fills),
// and the buttons that add and delete a row.
TNode DetailRowsGroup(const QString& ACaption, TMemberRef AGrid, TMemberRef AEditors, TMemberRef AAddBtn,
    const QString& AAddCaption, TMemberRef ADelBtn, const QString& ADelCaption);
// The idioms the cards repeat, said once: an editor stretched over its row with its button beside it, under a
// caption; the "..." button that chooses the value from its reference book; the "≡" button that opens the
// value's own window.
TNode FieldWithButton(const QString& ACaption, TNode AField, TNode AButton);
TNode FieldWithButton(const QString& ACaption, TNode AField, TMemberRef AButton); // the button's caption "..."
TNode ChooseButton(TMemberRef AMember);
TNode WindowButton(TMemberRef AMember);

// What the builder made, for the card skeleton and the checks: every named node with its widget.
struct TBuiltComponent {
    const TNode* Node;
    QWidget* Widget;
};
struct TBuiltForm {
    std::vector<TBuiltComponent> Components;
    QWidget* Find(const QString& AName) const;
    // The label captioning a built editor or row; none for one built without a caption.
    QLabel* CaptionOf(const QWidget* AWidget) const;
    // kept beside the list: a card of a thousand components looks names and captions up many times
    QHash<QString, QWidget*> Named;
    QHash<const QWidget*, QPointer<QLabel>> Captions;
};

// Makes the tree under AParent (the form or one of its containers), binds the editors to ASource and
// stores every member of AForm (a window, or the object that lays out a part of one). Raises for a name
// given twice.
TBuiltForm Build(QObject& AForm, const TNode& ARoot, QWidget* AParent, db::TDataSource* ASource = nullptr);
// The same into a form's earlier build (a card's further pages).
void BuildInto(TBuiltForm& ABuilt, QObject& AForm, const TNode& ARoot, QWidget* AParent, db::TDataSource* ASource);
// The node's widget made under AParent and left for the caller to place (a tab of a page control).
QWidget* BuildWidget(TBuiltForm& ABuilt, QObject& AForm, const TNode& ANode, QWidget* AParent, db::TDataSource* ASource);
// A widget for a page's rows, in a scroll area that fills the page: in a short window they scroll
// rather than being squeezed over each other.
QWidget* ScrollingContent(QWidget& APage);

// The editors' look-up lists by name; the program names the datasets of the reference-book module.
using TListResolver = std::function<db::TDataSet*(const QString& AListName)>;
void SetListResolver(TListResolver AResolver);
db::TDataSet* ResolveList(const QString& AListName);

} // namespace ormel::client::forms
