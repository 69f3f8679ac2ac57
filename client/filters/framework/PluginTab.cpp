/*
 * Provides the filter page that a plug-in fills with its own query, and turns what it holds into a
 * condition for the main query. plgCreateFilterTab puts the page among the tabs, and PluginTabSite
 * gives the plug-in a set of callbacks that write into it. The plug-in supplies a query of IDs, a
 * description and possibly an existence condition, and GetWhereText later combines these with the
 * user's choice of present or absent records.
 */
#include "client/filters/framework/PluginTab.h"

#include "client/forms/FormDecl.h"
#include "client/plugins/PluginCore.h"

#include "core/OrmelError.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::client::filters {

namespace {
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}
} // namespace

T_FilterPluginFrm::T_FilterPluginFrm(QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QStringLiteral("_FilterPluginFrm"));
    using namespace forms;
    using Self = T_FilterPluginFrm;
    // Static, so the layout is described once and Build applies it to each new page. The member
    // widgets used below are created by Build and must not be touched before it.
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(ExFilterPanel), TLayout::Horizontal,
                {Label(ORMEL_MEMBER(ExistsLabel), U("Записи")), Custom(ORMEL_MEMBER(cbExistsRecords)), Stretch()})
                .Tight()
                .Hidden(),
            forms::Group(ORMEL_MEMBER(Group), U("Особые условия фильтрации"), TLayout::Vertical,
                {
                    Custom(ORMEL_MEMBER(MoreSQLMemo)).WithStretch(2),
                    Custom(ORMEL_MEMBER(MoreStrMemo)).WithStretch(1),
                    Panel(TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(FilterBtn), U("Построить особые условия фильтрации")),
                            Button(ORMEL_MEMBER(ClearFilter), U("Очистить особые условия")), Stretch()})
                        .Tight(),
                })
                .WithStretch(1),
        });
    Build(*this, kLayout, this);
    QFont bold = ExistsLabel->font();
    bold.setBold(true);
    ExistsLabel->setFont(bold);
    Group->setFont(bold);
    // The order matters: GetWhereText reads index 1 as present and 2 as absent, while the blank
    // item and -1 express no choice.
    cbExistsRecords->addItems({QString(), U("Присутствуют"), U("Отсутствуют")});
    // Filling an empty combo selects its first item, so the selection is taken back.
    cbExistsRecords->setCurrentIndex(-1);
    MoreSQLMemo->setReadOnly(true);
    MoreStrMemo->setReadOnly(true);
    MoreStrMemo->setMinimumHeight(20);
    // The button drops the query and description but leaves the present or absent choice, unlike
    // ClearFilters.
    connect(ClearFilter, &QPushButton::clicked, this, [this] {
        MoreSQLMemo->clear();
        MoreStrMemo->clear();
    });
    OrmelCustomFormCreate();
}

void T_FilterPluginFrm::OrmelCustomFormCreate()
{
    // the plug-in's query is shown only to those who may see the filters' SQL; it is filled either way
    const auto& show = plugins::PluginCoreServices().ShowFilterSQL;
    // If no callback is installed the query stays hidden.
    MoreSQLMemo->setVisible(show && show());
}

void T_FilterPluginFrm::SetWhereSQLText(const QString& AText)
{
    MoreSQLMemo->setPlainText(AText);
}

void T_FilterPluginFrm::SetDescText(const QString& AText)
{
    MoreStrMemo->setPlainText(AText);
}

void T_FilterPluginFrm::SetExistsSQLText(const QString& AText)
{
    FExistsSQLText = AText;
}

void T_FilterPluginFrm::SetFilterButtonAction(QAction* AAction)
{
    // Old connections go first, or a second call would make one click trigger two actions. With a
    // null action the button keeps its caption but does nothing.
    FilterBtn->disconnect();
    if (!AAction)
        return;
    // Caption and enabled state are copied once; later changes of the action are not followed.
    FilterBtn->setText(AAction->text());
    FilterBtn->setEnabled(AAction->isEnabled());
    connect(FilterBtn, &QPushButton::clicked, AAction, &QAction::trigger);
}

// The ID query wins over the existence text. For "select 1" the result is "M.ID IN (select 1)", or
// "M.ID NOT IN (select 1)" with absent chosen. The existence text counts only when a choice is
// made. The main query must use the alias M.
QString T_FilterPluginFrm::GetWhereText() const
{
    const QString text = MoreSQLMemo->toPlainText();
    const bool absent = cbExistsRecords->currentIndex() == 2;
    // blanks alone are no query: "M.ID IN (   )" would only fail on the server
    if (!text.trimmed().isEmpty())
        return (absent ? QStringLiteral("M.ID NOT IN (") : QStringLiteral("M.ID IN (")) + text + QLatin1Char(')');
    if (FExistsSQLText.trimmed().isEmpty())
        return {};
    if (cbExistsRecords->currentIndex() == 1)
        return FExistsSQLText;
    if (absent)
        return QStringLiteral(" NOT ") + FExistsSQLText;
    return {};
}

void T_FilterPluginFrm::ClearFilters()
{
    MoreSQLMemo->clear();
    MoreStrMemo->clear();
    // The stored existence text remains, so choosing present or absent again brings it back into
    // effect.
    cbExistsRecords->setCurrentIndex(-1);
}

T_FilterPluginFrm* plgCreateFilterTab(QTabWidget* APages, const QString& ACaption, bool AShowExistsPanel)
{
    if (!APages)
        return nullptr;
    auto* page = new QWidget(APages);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* frm = new T_FilterPluginFrm(page);
    v->addWidget(frm);
    frm->ExFilterPanel->setVisible(AShowExistsPanel);
    // The page goes before the last tab: with three tabs it gets index 2, and with none the limit
    // keeps the index at 0.
    const int at = std::max(0, APages->count() - 1);
    APages->insertTab(at, page, ACaption);
    return frm;
}

plugins::TPluginFilterTabSite PluginTabSite(T_FilterPluginFrm* AFrm)
{
    // plgCreateFilterTab returns null without a tab widget; raising here reports that at once
    // instead of at the first callback.
    if (!AFrm)
        throw EOrmelError(QString::fromUtf8("Страница модуля расширения не создана"));
    plugins::TPluginFilterTabSite t;
    // The callbacks hold a plain pointer and do not own the page, so they may be called only while
    // it exists.
    t.SetWhereSQLText = [AFrm](const QString& AText) { AFrm->SetWhereSQLText(AText); };
    t.SetDescText = [AFrm](const QString& AText) { AFrm->SetDescText(AText); };
    t.SetExistsSQLText = [AFrm](const QString& AText) { AFrm->SetExistsSQLText(AText); };
    t.SetFilterButtonAction = [AFrm](QAction* AAction) { AFrm->SetFilterButtonAction(AAction); };
    return t;
}

} // namespace ormel::client::filters
