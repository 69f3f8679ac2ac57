#pragma once
// The system's own band reports: a template in XML (docs/band-reports.md) of variables, datasets
// and pages of bands, prepared into laid-out pages and written to PDF or RTF, painted for the
// preview or sent to a printer. The data of a dataset band comes from the caller (a read on the
// server with the template's parameters bound), so the engine never runs text of its own.
#include "core/Variant.h"
#include "db/DataSet.h"

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace ormel::client::reports {

// A variable of the template: its name and its value as an expression text ("'text'", 12, true).
struct TBandVariable {
    QString Name;
    QString Value;
};
// A dataset of the template: its SQL (a read) and the variables bound as its parameters by name.
struct TBandDataSet {
    QString Name;
    QString SQL;
    QStringList Params;
};
// A text box of a band, in millimetres from the band's top left.
struct TBandMemo {
    QRectF Rect;
    QString Text; // with [expressions]
    int FontSize = 10;
    bool Bold = false;
    Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
    bool Frame = false;
};
enum class TBandKind { ReportTitle, PageHeader, MasterData, ReportSummary, PageFooter };
struct TBand {
    TBandKind Kind = TBandKind::MasterData;
    double Height = 6;
    QString DataSet; // MasterData: the dataset it repeats over
    std::vector<TBandMemo> Memos;
};
// A control of the dialog page. Its value as text: a date as yyyy-MM-dd, a check state as 1 or 0, a
// list box's item index, a lookup box's key (its Items "key=text"); Variable: the variable the
// value goes into at every preparation. A button with ModalResult 1 is the OK button.
struct TDialogControl {
    QString Name, Kind, Caption, Variable; // Kind: Edit, Memo, Date, Check, Radio, Combo, ListBox, LookupCombo, Button, Label
    QString Value;
    QStringList Items;
    int ModalResult = 0;
    QString OnClick;
};
// A script statement: a variable or a control takes the value of an expression (Value) or a text
// with [expressions] (Text).
struct TScriptStatement {
    QString Variable, Control, Value, Text;
    bool IsText = false;
};
struct TScriptProcedure {
    QString Name;
    std::vector<TScriptStatement> Statements;
};
struct TReportPage {
    double Width = 210, Height = 297, Margin = 10;
    std::vector<TBand> Bands;
};

// A laid-out text of a prepared page, in millimetres from the page's top left.
struct TPreparedItem {
    QRectF Rect;
    QString Text;
    int FontSize = 10;
    bool Bold = false;
    Qt::Alignment Align = Qt::AlignLeft;
    bool Frame = false;
};
struct TPreparedPage {
    double Width = 210, Height = 297;
    std::vector<TPreparedItem> Items;
    QString PlainText() const; // the items' texts top to bottom, one line each
};

class TBandReport {
public:
    // Raises "Ошибка чтения шаблона отчета: ..." for a text that is not a template.
    void LoadFromXML(const QByteArray& AXML);
    QByteArray SaveToXML() const;

    QString Name;
    std::vector<TBandVariable> Variables;
    std::vector<TBandDataSet> DataSets;
    std::vector<TReportPage> Pages;
    // The dialog page (none when DialogPageName is empty): asked before the preparation while
    // visible; its OnActivate is the procedure named after the page + "OnActivate".
    QString DialogPageName;
    bool DialogPageVisible = true;
    std::vector<TDialogControl> Dialog;
    std::vector<TScriptProcedure> Procedures;
    TDialogControl* FindDialogControl(const QString& AName);
    const TDialogControl* FindDialogControl(const QString& AName) const;
    // A control's value typed by its kind (a date, a check state, an item index, a text).
    Variant DialogControlValue(const TDialogControl& AControl) const;
    void SetDialogControlValue(TDialogControl& AControl, const Variant& AValue);
    // Runs the procedure's statements; an unknown or empty name runs nothing (false).
    bool RunProcedure(const QString& AName);
    // The dialog shown to the user: false when cancelled. Unset: the controls keep their values.
    std::function<bool(TBandReport& AReport)> ShowDialog;
    // Called at every preparation after the dialog stage, before the bands are laid out.
    std::function<void()> OnBeforePrint;
    // What the preview offers besides the pages: its print and its save (the user's rights).
    bool PreviewPrint = true, PreviewSave = true;

    bool HasVariable(const QString& AName) const;
    // Sets the expression of a declared variable; an undeclared name is ignored.
    void SetVariable(const QString& AName, const QString& AExpression);
    QString VariableExpression(const QString& AName) const;
    // A variable's value: a quoted literal unquoted (doubled quotes single), a number, true/false.
    Variant VariableValue(const QString& AName) const;

    // The rows of a dataset: the caller runs its SQL with the variables of its Params bound.
    using TDataProvider = std::function<db::TDataSet*(const TBandDataSet& ADataSet, const std::vector<Variant>& AParams)>;
    TDataProvider DataProvider;
    // A function called from an expression ("SumToStr(...)"); unset: only the built-in ones.
    std::function<bool(const QString& AName, const VariantArray& AArgs, Variant& AResult)> Functions;

    // Lays out the pages; with AAppend the pages go after those prepared before (mass runs). False:
    // the user cancelled the dialog page, nothing prepared.
    bool Prepare(bool AAppend = false);
    const std::vector<TPreparedPage>& Prepared() const { return FPrepared; }
    void ClearPrepared() { FPrepared.clear(); }

    // The prepared pages to a PDF or an RTF file; raises when the file cannot be written.
    void ExportToPDF(const QString& AFileName) const;
    // AFixed: every text in a frame at its place on the page, as the preview lays it out; else
    // the lines of each page in order.
    void ExportToRTF(const QString& AFileName, bool AFixed = false) const;
    // Paints one prepared page on a device of any resolution (preview, printer).
    void PaintPage(QPainter& APainter, int APage, double ADotsPerMM) const;
    void Print(QPagedPaintDevice& ADevice) const;

    // The value of one expression in the current row (public for the checks of templates).
    Variant Evaluate(const QString& AExpression) const;
    QString Expand(const QString& AText) const;

private:
    struct TOpen {
        const TBandDataSet* Decl = nullptr;
        db::TDataSet* Data = nullptr;
    };
    db::TDataSet* Data(const QString& AName) const;
    std::vector<TOpen> FOpen;
    std::vector<TPreparedPage> FPrepared;
    int FPage = 0, FTotalPages = 0;
    int FLine = 0;
    std::map<QString, double> FSums;
};

// "'text'" for a text, every ' doubled: how a text goes into a variable.
QString QuotedVariable(const QString& AText);

} // namespace ormel::client::reports
