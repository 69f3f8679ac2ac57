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
// A dialog page: its controls give named values before the report is prepared; a mass run replays
// the answers of the first object for the others.
struct TDialogControl {
    QString Name, Kind, Caption, Variable; // Kind: Edit, Date, Check, Combo
    QString Value;
    QStringList Items;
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
    std::vector<TDialogControl> Dialog;
    // the script procedures a mass run calls between objects (by name, in order)
    QStringList OnNextObject;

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

    // Lays out the pages; with AAppend the pages go after those prepared before (mass runs).
    void Prepare(bool AAppend = false);
    const std::vector<TPreparedPage>& Prepared() const { return FPrepared; }
    void ClearPrepared() { FPrepared.clear(); }

    // The prepared pages to a PDF or an RTF file; raises when the file cannot be written.
    void ExportToPDF(const QString& AFileName) const;
    void ExportToRTF(const QString& AFileName) const;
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
