/*
 * Carries the answers of a report's dialog page from the first preparation over to later ones, and
 * shows that page as a Qt dialog. The constructor hooks itself into the report's OnBeforePrint. At
 * the first call the hook stores the values of the answer controls; at every call it runs the
 * page's OnActivate procedure, puts the stored answers back and runs the OK button's procedure.
 * ShowReportDialogPage stands apart from that class: it builds widgets from the report's Dialog
 * list and writes their values back there when the user accepts.
 */
#include "client/reports/BrennicFrx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

namespace ormel::client::reports {

namespace {

// Also the prefix of the procedure name that GetValueFrxObjects runs: "DialogPage1OnActivate".
const QString kDialogPageCaption = QStringLiteral("DialogPage1");

bool Is(const TDialogControl& AControl, const char* AKind)
{
    return AControl.Kind == QLatin1String(AKind);
}

} // namespace

// Tells the kinds that hold a user's answer from labels and buttons. Capture and restore both
// filter by it, so a kind added here is at once stored and put back. The match is case-sensitive.
bool IsAnswerControl(const QString& AKind)
{
    static const QStringList kinds
        = {QStringLiteral("LookupCombo"), QStringLiteral("Combo"), QStringLiteral("Date"), QStringLiteral("Edit"),
            QStringLiteral("Memo"), QStringLiteral("Check"), QStringLiteral("Radio"), QStringLiteral("ListBox")};
    return kinds.contains(AKind);
}

// The page index is found first because the steps after it depend on DPIndex. The hook captures
// this, so the object must stay at its address for as long as the hook is set.
TRePrintReport::TRePrintReport(TBandReport& AReportName, const QString& ABodyStr)
    : DialogPageCaption(kDialogPageCaption)
    , ReportComponentName(AReportName)
{
    FindDialogPageIndex();
    if (DPIndex >= 0)
        ArrayObjectsDP.assign(ReportComponentName.Dialog.size(), Variant());
    ReadOkButtonHandler(ABodyStr);
    if (DPIndex >= 0)
        ReportComponentName.DialogPageVisible = true; // the first preparation asks
    ReportComponentName.OnBeforePrint = [this] { GetValueFrxObjects(); };
}

// Without this a later preparation would call the hook on a destroyed object.
TRePrintReport::~TRePrintReport()
{
    ReportComponentName.OnBeforePrint = nullptr;
}

void TRePrintReport::FindDialogPageIndex()
{
    // a template has at most one dialog page; it counts only under the name the templates use
    DPIndex = ReportComponentName.DialogPageName.compare(DialogPageCaption, Qt::CaseInsensitive) == 0 ? 0 : -1;
}

// Takes the handler name from the template's raw text, line by line: a button is recognised only
// when its tag, ModalResult="1" and OnClick stand on one line. The first such button wins, and
// with none the name stays empty, so RunProcedure later runs nothing. For example, <Button
// ModalResult="1" OnClick="OkClick"/> gives OkClick.
void TRePrintReport::ReadOkButtonHandler(const QString& ABodyStr)
{
    FOnClickName.clear();
    const QString onClick = QStringLiteral("OnClick=\"");
    for (const QString& line : ABodyStr.split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("<Button ")) && !line.contains(QStringLiteral("<BitBtn ")))
            continue;
        if (!line.contains(QStringLiteral("ModalResult=\"1\"")))
            continue;
        const int at = line.indexOf(onClick);
        if (at < 0)
            continue;
        const int from = at + onClick.size();
        const int to = line.indexOf(QLatin1Char('"'), from);
        // With no closing quote the length is -1, which makes mid() take the rest of the line.
        FOnClickName = line.mid(from, to < 0 ? -1 : to - from);
        return;
    }
}

// Runs at each preparation, after the dialog stage, so at the first one the controls already hold
// what the user entered.
void TRePrintReport::GetValueFrxObjects()
{
    if (DPIndex < 0)
        return;
    std::vector<TDialogControl>& controls = ReportComponentName.Dialog;
    if (FirstReport) {
        FirstReport = false;
        // Sized again because the slots pair with the controls by index and Dialog may have
        // changed since the constructor. Slots of labels and buttons stay empty.
        ArrayObjectsDP.assign(controls.size(), Variant());
        for (size_t i = 0; i < controls.size(); ++i)
            if (IsAnswerControl(controls[i].Kind))
                ArrayObjectsDP[i] = ReportComponentName.DialogControlValue(controls[i]);
    }
    // The order matters: OnActivate may reset controls to defaults, so the answers go back after
    // it, and the OK procedure comes last to work from them. If the user entered 5 and OnActivate
    // sets 1, the OK procedure sees 5.
    ReportComponentName.RunProcedure(DialogPageCaption + QStringLiteral("OnActivate"));
    SetValueFrxObjects();
    ReportComponentName.RunProcedure(FOnClickName);
}

void TRePrintReport::SetValueFrxObjects()
{
    if (DPIndex < 0)
        return;
    // The answers are known by now, so further preparations do not ask again.
    ReportComponentName.DialogPageVisible = false;
    std::vector<TDialogControl>& controls = ReportComponentName.Dialog;
    for (size_t i = 0; i < controls.size() && i < ArrayObjectsDP.size(); ++i)
        if (IsAnswerControl(controls[i].Kind) && !ArrayObjectsDP[i].IsEmpty())
            ReportComponentName.SetDialogControlValue(controls[i], ArrayObjectsDP[i]);
}

// Returns true when the user accepts; on cancel the controls keep the values they had. It runs
// none of the template's procedures.
bool ShowReportDialogPage(TBandReport& AReport, QWidget* AParent)
{
    QDialog dialog(AParent);
    dialog.setObjectName(QStringLiteral("TReportDialogPageFrm"));
    dialog.setWindowTitle(AReport.Name);
    auto* root = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    root->addLayout(form);
    // One reader per input widget, run only after acceptance. They hold pointers into
    // AReport.Dialog, so that vector must not grow or shrink while the dialog is open.
    std::vector<std::function<void()>> readBack;
    auto* buttons = new QDialogButtonBox(&dialog);
    bool ownButtons = false;
    for (TDialogControl& c : AReport.Dialog) {
        TDialogControl* control = &c;
        QWidget* w = nullptr;
        if (Is(c, "Edit")) {
            auto* e = new QLineEdit(c.Value, &dialog);
            readBack.push_back([control, e] { control->Value = e->text(); });
            w = e;
        } else if (Is(c, "Memo")) {
            auto* e = new QPlainTextEdit(c.Value, &dialog);
            e->setMaximumHeight(80);
            readBack.push_back([control, e] { control->Value = e->toPlainText(); });
            w = e;
        } else if (Is(c, "Date")) {
            auto* e = new QDateEdit(&dialog);
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            const QDate d = QDate::fromString(c.Value, Qt::ISODate);
            // An empty or malformed date shows today, and accepting the dialog then stores today
            // as the control's value.
            e->setDate(d.isValid() ? d : QDate::currentDate());
            readBack.push_back([control, e] { control->Value = e->date().toString(Qt::ISODate); });
            w = e;
        } else if (Is(c, "Check") || Is(c, "Radio")) {
            QAbstractButton* b = Is(c, "Check") ? static_cast<QAbstractButton*>(new QCheckBox(c.Caption, &dialog))
                                                : static_cast<QAbstractButton*>(new QRadioButton(c.Caption, &dialog));
            // Auto-exclusive buttons with the same parent form one group, so all radio buttons of
            // the page exclude each other; if several carry "1", the last one ends up checked.
            b->setAutoExclusive(Is(c, "Radio"));
            b->setChecked(c.Value == QLatin1String("1"));
            readBack.push_back([control, b] { control->Value = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); });
            b->setObjectName(c.Name);
            form->addRow(QString(), b);
            continue;
        } else if (Is(c, "Combo")) {
            auto* e = new QComboBox(&dialog);
            // Editable, so a value outside Items can be shown and typed; the text itself is
            // stored, not an index.
            e->setEditable(true);
            e->addItems(c.Items);
            e->setCurrentText(c.Value);
            readBack.push_back([control, e] { control->Value = e->currentText(); });
            w = e;
        } else if (Is(c, "LookupCombo")) {
            auto* e = new QComboBox(&dialog);
            for (const QString& item : c.Items) {
                // Splits at the first '=': "7=a=b" shows "a=b" and keeps the key "7". An item
                // without '=' serves as both text and key.
                const int eq = item.indexOf(QLatin1Char('='));
                e->addItem(eq < 0 ? item : item.mid(eq + 1), eq < 0 ? item : item.left(eq));
            }
            // An unknown key gives index -1, so nothing is selected; if the user leaves it so, an
            // empty text is read back.
            e->setCurrentIndex(e->findData(c.Value));
            readBack.push_back([control, e] { control->Value = e->currentData().toString(); });
            w = e;
        } else if (Is(c, "ListBox")) {
            auto* e = new QListWidget(&dialog);
            e->addItems(c.Items);
            // An empty value selects no row, and no selection is read back as "-1", which selects
            // no row again next time.
            e->setCurrentRow(c.Value.isEmpty() ? -1 : c.Value.toInt());
            e->setMaximumHeight(100);
            readBack.push_back([control, e] { control->Value = QString::number(e->currentRow()); });
            w = e;
        } else if (Is(c, "Label")) {
            auto* l = new QLabel(c.Caption, &dialog);
            l->setObjectName(c.Name);
            form->addRow(l);
            continue;
        } else if (Is(c, "Button") || Is(c, "BitBtn")) {
            // ModalResult 1 accepts the dialog; any other value, 0 included, rejects it.
            QPushButton* b
                = buttons->addButton(c.Caption, c.ModalResult == 1 ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole);
            b->setObjectName(c.Name);
            ownButtons = true;
            // Skips the form row below, since the button already sits in the button box; w is
            // still null here.
            continue;
        } else
            continue;
        w->setObjectName(c.Name);
        form->addRow(c.Caption, w);
    }
    // A template without buttons of its own still needs a way to accept or cancel.
    if (!ownButtons)
        buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    root->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Must run while the dialog's widgets are alive, as the readers take the values straight from
    // them.
    for (const auto& read : readBack)
        read();
    return true;
}

} // namespace ormel::client::reports
