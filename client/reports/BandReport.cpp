/*
 * Turns an XML template of bands into pages of positioned texts and paints them or writes them as
 * PDF or RTF. LoadFromXML fills the template, Prepare asks the dialog, opens the data sets and
 * lays the bands out into FPrepared, and the output methods read nothing but those prepared pages.
 * Evaluate is the hub between them: memo texts, script statements and query parameters pass
 * through it, and it reads the page, line, totals and open data sets that Prepare keeps current.
 * Variables hold expressions, not values, so plain text has to be quoted before it is stored.
 * Lengths are millimetres until a page is painted.
 */
#include "client/reports/BandReport.h"

#include "core/OrmelError.h"
#include "db/FieldFormat.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace ormel::client::reports {

namespace {

// Stands in for the page total while pages are still being laid out; Prepare swaps it for the
// number at its end. The control characters keep it apart from ordinary report text.
const QString kTotalPagesMark = QStringLiteral("\x01TP\x01");

// The match is exact and case-sensitive. With AKnown false the returned kind is a mere filler, and
// LoadFromXML raises instead of using it.
TBandKind KindOf(const QString& ATag, bool& AKnown)
{
    AKnown = true;
    if (ATag == QLatin1String("ReportTitle"))
        return TBandKind::ReportTitle;
    if (ATag == QLatin1String("PageHeader"))
        return TBandKind::PageHeader;
    if (ATag == QLatin1String("MasterData"))
        return TBandKind::MasterData;
    if (ATag == QLatin1String("ReportSummary"))
        return TBandKind::ReportSummary;
    if (ATag == QLatin1String("PageFooter"))
        return TBandKind::PageFooter;
    AKnown = false;
    return TBandKind::MasterData;
}
// The inverse of KindOf; a new band kind has to be added to both, or a saved template will not
// load again.
QString TagOf(TBandKind AKind)
{
    switch (AKind) {
    case TBandKind::ReportTitle: return QStringLiteral("ReportTitle");
    case TBandKind::PageHeader: return QStringLiteral("PageHeader");
    case TBandKind::MasterData: return QStringLiteral("MasterData");
    case TBandKind::ReportSummary: return QStringLiteral("ReportSummary");
    case TBandKind::PageFooter: return QStringLiteral("PageFooter");
    }
    return {};
}

// Unknown or missing text means left. Texts are centred vertically in each case, which is why
// AlignText need not store that part.
Qt::Alignment AlignOf(const QString& AText)
{
    if (AText.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)
        return Qt::AlignRight | Qt::AlignVCenter;
    if (AText.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}
QString AlignText(Qt::Alignment A)
{
    if (A & Qt::AlignRight)
        return QStringLiteral("Right");
    if (A & Qt::AlignHCenter)
        return QStringLiteral("Center");
    return QStringLiteral("Left");
}

// An absent attribute reads as an empty string, fails the conversion and so gives the default, as
// does malformed text.
double Num(const QDomElement& E, const char* AName, double ADefault)
{
    bool ok = false;
    const double v = E.attribute(QString::fromLatin1(AName)).toDouble(&ok);
    return ok ? v : ADefault;
}

// The arguments of a call: split at commas outside quotes and brackets.
QStringList SplitArgs(const QString& AText)
{
    // A doubled quote inside a literal switches quoting off and on again, so it needs no case of
    // its own. The text F(a, b), 'x,y', 3 splits into three arguments: F(a, b), 'x,y' and 3.
    QStringList r;
    QString cur;
    bool quoted = false;
    int depth = 0;
    for (QChar c : AText) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')'))
            --depth;
        if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            r << cur.trimmed();
            cur.clear();
        } else
            cur += c;
    }
    // Blank text gives no arguments at all, while a trailing comma gives an empty last one: "a,"
    // yields two.
    if (!cur.trimmed().isEmpty() || !r.isEmpty())
        r << cur.trimmed();
    return r;
}

// Gives the text an expression leaves in a memo; an empty or null value leaves nothing.
QString ValueText(const Variant& V)
{
    if (V.IsEmptyOrNull())
        return {};
    // sums as the grids and cards show them, exact to the kopeck
    if (V.Type() == VarType::Currency || V.Type() == VarType::Decimal)
        return db::MoneyText(V.AsDecimal());
    // Plain doubles are shown as sums too, which covers the result of SUM().
    if (V.Type() == VarType::Double)
        return db::MoneyText(Decimal::FromDouble(V.AsFloat(), 4));
    if (V.Type() == VarType::DateTime)
        return db::DateText(V.AsDateTime());
    return V.AsString();
}

QString RtfEscape(const QString& AText)
{
    QString r;
    for (QChar c : AText) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            r += QLatin1Char('\\') + c;
        else if (u == '\n')
            r += QStringLiteral("\\line ");
        else if (u < 128)
            r += c;
        else
            r += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
    return r;
}

// The font of a text at a resolution: points to millimetres, so that it follows the page whatever
// the device.
QFont ItemFont(const TPreparedItem& AItem, double ADotsPerMM)
{
    // A point is 0.3528 mm, so size 10 at 12 dots per millimetre is 42.3, rounded to 42 pixels.
    // The lower bound of 1 is there because Qt refuses a pixel size of zero.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(AItem.FontSize * 0.3528 * ADotsPerMM))));
    font.setBold(AItem.Bold);
    return font;
}

// The text's inner margin left and right, in millimetres.
constexpr double kTextPadding = 0.5;

// The height in millimetres the text's lines take in a box of AWidth millimetres once it wraps or
// has several lines; 0 for a text of one line, which keeps its box as the template drew it. Measured
// at a fine resolution on a narrower box, so that no device's rounding of the font wraps a line more.
double TextHeight(const TPreparedItem& AItem, double AWidth)
{
    if (AItem.Text.isEmpty())
        return 0;
    constexpr double kDots = 12.0;
    // a report of many rows asks this for every text: the metrics are kept by font
    thread_local std::map<int, QFontMetricsF> kept;
    // Size and weight share one number without clashes: 10 regular is 20, 10 bold is 21, 11
    // regular is 22.
    const int key = AItem.FontSize * 2 + (AItem.Bold ? 1 : 0);
    auto found = kept.find(key);
    if (found == kept.end())
        found = kept.emplace(key, QFontMetricsF(ItemFont(AItem, kDots))).first;
    const QFontMetricsF& metrics = found->second;
    // A box of 50 mm leaves 49 mm between the paddings, which makes 49 * 12 * 0.97 = 570.36 units.
    // The minimum keeps the width positive for boxes narrower than their padding.
    const double width = std::max(1.0, (AWidth - 2 * kTextPadding) * kDots * 0.97);
    // The cheap way out for the common short text, before the costlier wrapping measurement.
    if (!AItem.Text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(AItem.Text) <= width)
        return 0;
    // The height of 1e6 is in effect no limit, so the returned rectangle tells how much the
    // wrapped text needs.
    const QRectF r = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::TextWordWrap, AItem.Text);
    // Less than one and a half line spacings means the text came out as a single line after all,
    // so the template's box stands.
    if (r.height() < metrics.lineSpacing() * 1.5)
        return 0;
    // Back to millimetres, with a little slack below the last line.
    return r.height() / kDots + 0.3;
}

} // namespace

// Makes a text literal that Evaluate turns back into the same text: a'b becomes 'a''b'. Without
// the doubling the text would not survive the round trip as one literal.
QString QuotedVariable(const QString& AText)
{
    QString t = AText;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Rebuilds reading order from the positions: top to bottom, then left to right. Texts at the same
// height share a line and are parted by tabs.
QString TPreparedPage::PlainText() const
{
    std::vector<const TPreparedItem*> items;
    for (const TPreparedItem& i : Items)
        items.push_back(&i);
    // Tops within 0.01 mm count as one row, so rounding in the coordinates does not break it
    // apart. The sort is stable, so texts at the same place keep the order of the template.
    std::stable_sort(items.begin(), items.end(), [](const TPreparedItem* A, const TPreparedItem* B) {
        if (std::abs(A->Rect.top() - B->Rect.top()) > 0.01)
            return A->Rect.top() < B->Rect.top();
        return A->Rect.left() < B->Rect.left();
    });
    QStringList lines;
    double top = -1;
    for (const TPreparedItem* i : items) {
        // A text with line breaks of its own brings them along, so one entry here may come out as
        // several lines.
        if (!lines.isEmpty() && std::abs(i->Rect.top() - top) <= 0.01)
            lines.last() += QLatin1Char('\t') + i->Text;
        else
            lines << i->Text;
        top = i->Rect.top();
    }
    return lines.join(QLatin1Char('\n'));
}

// Replaces the whole template. Bad XML or a wrong root is detected before anything is cleared, so
// the earlier template survives those two errors; an error found further down leaves the new one
// partly loaded. Prepared pages are not touched.
void TBandReport::LoadFromXML(const QByteArray& AXML)
{
    QDomDocument doc;
    QString parseError;
    int parseLine = 0;
    if (!doc.setContent(AXML, &parseError, &parseLine))
        throw EOrmelError(QStringLiteral("Ошибка чтения шаблона отчета: %1 (строка %2)").arg(parseError).arg(parseLine));
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("Report"))
        throw EOrmelError(QStringLiteral("Ошибка чтения шаблона отчета: нет элемента Report"));
    Name = root.attribute(QStringLiteral("Name"));
    Variables.clear();
    DataSets.clear();
    Pages.clear();
    DialogPageName.clear();
    DialogPageVisible = true;
    Dialog.clear();
    Procedures.clear();
    // Elements are taken in document order, and the order of data sets, memos and pages matters
    // later in Prepare. An unknown element at this level is ignored, whereas an unknown band
    // raises.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("Variables")) {
            for (QDomElement v = e.firstChildElement(QStringLiteral("Variable")); !v.isNull();
                 v = v.nextSiblingElement(QStringLiteral("Variable")))
                Variables.push_back({v.attribute(QStringLiteral("Name")), v.attribute(QStringLiteral("Value"))});
        } else if (tag == QLatin1String("DataSet")) {
            TBandDataSet d;
            d.Name = e.attribute(QStringLiteral("Name"));
            // These name variables, and their order is the order in which DataProvider receives
            // the values.
            d.Params = e.attribute(QStringLiteral("Params")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (QString& p : d.Params)
                p = p.trimmed();
            d.SQL = e.text().trimmed();
            DataSets.push_back(d);
        } else if (tag == QLatin1String("DialogPage")) {
            // A non-empty name is the sign that the template has a dialog, for Prepare and
            // SaveToXML alike, hence the default when the attribute is absent.
            DialogPageName = e.attribute(QStringLiteral("Name"), QStringLiteral("DialogPage1"));
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                TDialogControl d;
                // The tag itself is the kind of control, for example Date, Check or ListBox, and
                // decides how its text value is read.
                d.Kind = c.tagName();
                d.Name = c.attribute(QStringLiteral("Name"));
                d.Caption = c.attribute(QStringLiteral("Caption"));
                d.Variable = c.attribute(QStringLiteral("Variable"));
                d.Value = c.attribute(QStringLiteral("Value"));
                d.Items = c.attribute(QStringLiteral("Items")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
                d.ModalResult = c.attribute(QStringLiteral("ModalResult")).toInt();
                d.OnClick = c.attribute(QStringLiteral("OnClick"));
                Dialog.push_back(d);
            }
        } else if (tag == QLatin1String("Script")) {
            for (QDomElement p = e.firstChildElement(QStringLiteral("Procedure")); !p.isNull();
                 p = p.nextSiblingElement(QStringLiteral("Procedure"))) {
                TScriptProcedure proc;
                proc.Name = p.attribute(QStringLiteral("Name"));
                for (QDomElement st = p.firstChildElement(QStringLiteral("Set")); !st.isNull();
                     st = st.nextSiblingElement(QStringLiteral("Set"))) {
                    TScriptStatement x;
                    x.Variable = st.attribute(QStringLiteral("Variable"));
                    x.Control = st.attribute(QStringLiteral("Control"));
                    // The presence of the attribute counts, not its content: Text="" is a text
                    // statement that yields an empty string. If both attributes are given, Text
                    // wins in RunProcedure.
                    x.IsText = st.hasAttribute(QStringLiteral("Text"));
                    x.Value = st.attribute(QStringLiteral("Value"));
                    x.Text = st.attribute(QStringLiteral("Text"));
                    // Equal emptiness means that both targets are missing or both are given; a
                    // statement must have exactly one.
                    if (x.Variable.isEmpty() == x.Control.isEmpty())
                        throw EOrmelError(
                            QStringLiteral("Ошибка чтения шаблона отчета: в процедуре %1 оператор без переменной или элемента")
                                .arg(proc.Name));
                    proc.Statements.push_back(x);
                }
                Procedures.push_back(proc);
            }
        } else if (tag == QLatin1String("Page")) {
            TReportPage page;
            // The defaults are an upright A4 sheet with a margin of 10 mm.
            page.Width = Num(e, "Width", 210);
            page.Height = Num(e, "Height", 297);
            page.Margin = Num(e, "Margin", 10);
            for (QDomElement b = e.firstChildElement(); !b.isNull(); b = b.nextSiblingElement()) {
                bool known = false;
                TBand band;
                band.Kind = KindOf(b.tagName(), known);
                if (!known)
                    throw EOrmelError(QStringLiteral("Ошибка чтения шаблона отчета: неизвестная полоса %1").arg(b.tagName()));
                band.Height = Num(b, "Height", 6);
                band.DataSet = b.attribute(QStringLiteral("DataSet"));
                for (QDomElement m = b.firstChildElement(QStringLiteral("Memo")); !m.isNull();
                     m = m.nextSiblingElement(QStringLiteral("Memo"))) {
                    TBandMemo memo;
                    // Left counts from the page margin and Top from the top of the band. A width
                    // of 0, which is also the default, means up to the right margin; the height
                    // defaults to that of the band.
                    memo.Rect = QRectF(Num(m, "Left", 0), Num(m, "Top", 0), Num(m, "Width", 0), Num(m, "Height", band.Height));
                    memo.Text = m.text();
                    memo.FontSize = static_cast<int>(Num(m, "FontSize", 10));
                    memo.Bold = m.attribute(QStringLiteral("Bold")) == QLatin1String("1");
                    memo.Frame = m.attribute(QStringLiteral("Frame")) == QLatin1String("1");
                    memo.Align = AlignOf(m.attribute(QStringLiteral("Align")));
                    band.Memos.push_back(memo);
                }
                page.Bands.push_back(band);
            }
            Pages.push_back(page);
        }
    }
    // The later steps count on at least one page, so a template without any is refused here.
    if (Pages.empty())
        throw EOrmelError(QStringLiteral("Ошибка чтения шаблона отчета: нет страниц"));
}

// Writes the form LoadFromXML reads, leaving out optional attributes that hold their defaults.
// DialogPageVisible is not stored; loading sets it back to true.
QByteArray TBandReport::SaveToXML() const
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("Report"));
    root.setAttribute(QStringLiteral("Name"), Name);
    doc.appendChild(root);
    QDomElement vars = doc.createElement(QStringLiteral("Variables"));
    for (const TBandVariable& v : Variables) {
        QDomElement e = doc.createElement(QStringLiteral("Variable"));
        e.setAttribute(QStringLiteral("Name"), v.Name);
        e.setAttribute(QStringLiteral("Value"), v.Value);
        vars.appendChild(e);
    }
    root.appendChild(vars);
    for (const TBandDataSet& d : DataSets) {
        QDomElement e = doc.createElement(QStringLiteral("DataSet"));
        e.setAttribute(QStringLiteral("Name"), d.Name);
        if (!d.Params.isEmpty())
            e.setAttribute(QStringLiteral("Params"), d.Params.join(QLatin1Char(',')));
        // A text node, so that characters such as < and & in the SQL are escaped and come back
        // unchanged.
        e.appendChild(doc.createTextNode(d.SQL));
        root.appendChild(e);
    }
    if (!DialogPageName.isEmpty()) {
        QDomElement page = doc.createElement(QStringLiteral("DialogPage"));
        page.setAttribute(QStringLiteral("Name"), DialogPageName);
        for (const TDialogControl& c : Dialog) {
            QDomElement e = doc.createElement(c.Kind);
            e.setAttribute(QStringLiteral("Name"), c.Name);
            e.setAttribute(QStringLiteral("Caption"), c.Caption);
            if (!c.Variable.isEmpty())
                e.setAttribute(QStringLiteral("Variable"), c.Variable);
            e.setAttribute(QStringLiteral("Value"), c.Value);
            if (!c.Items.isEmpty())
                e.setAttribute(QStringLiteral("Items"), c.Items.join(QLatin1Char('|')));
            if (c.ModalResult != 0)
                e.setAttribute(QStringLiteral("ModalResult"), c.ModalResult);
            if (!c.OnClick.isEmpty())
                e.setAttribute(QStringLiteral("OnClick"), c.OnClick);
            page.appendChild(e);
        }
        root.appendChild(page);
    }
    if (!Procedures.empty()) {
        QDomElement script = doc.createElement(QStringLiteral("Script"));
        for (const TScriptProcedure& p : Procedures) {
            QDomElement e = doc.createElement(QStringLiteral("Procedure"));
            e.setAttribute(QStringLiteral("Name"), p.Name);
            for (const TScriptStatement& x : p.Statements) {
                QDomElement st = doc.createElement(QStringLiteral("Set"));
                // Writes one target, in keeping with the check on loading that a statement has
                // exactly one.
                if (!x.Variable.isEmpty())
                    st.setAttribute(QStringLiteral("Variable"), x.Variable);
                else
                    st.setAttribute(QStringLiteral("Control"), x.Control);
                st.setAttribute(x.IsText ? QStringLiteral("Text") : QStringLiteral("Value"), x.IsText ? x.Text : x.Value);
                e.appendChild(st);
            }
            script.appendChild(e);
        }
        root.appendChild(script);
    }
    for (const TReportPage& p : Pages) {
        QDomElement page = doc.createElement(QStringLiteral("Page"));
        page.setAttribute(QStringLiteral("Width"), p.Width);
        page.setAttribute(QStringLiteral("Height"), p.Height);
        page.setAttribute(QStringLiteral("Margin"), p.Margin);
        for (const TBand& b : p.Bands) {
            QDomElement band = doc.createElement(TagOf(b.Kind));
            band.setAttribute(QStringLiteral("Height"), b.Height);
            if (!b.DataSet.isEmpty())
                band.setAttribute(QStringLiteral("DataSet"), b.DataSet);
            for (const TBandMemo& m : b.Memos) {
                QDomElement e = doc.createElement(QStringLiteral("Memo"));
                e.setAttribute(QStringLiteral("Left"), m.Rect.left());
                e.setAttribute(QStringLiteral("Top"), m.Rect.top());
                e.setAttribute(QStringLiteral("Width"), m.Rect.width());
                e.setAttribute(QStringLiteral("Height"), m.Rect.height());
                e.setAttribute(QStringLiteral("FontSize"), m.FontSize);
                // Written as 1 or not at all, because loading compares with the text "1".
                if (m.Bold)
                    e.setAttribute(QStringLiteral("Bold"), 1);
                if (m.Frame)
                    e.setAttribute(QStringLiteral("Frame"), 1);
                e.setAttribute(QStringLiteral("Align"), AlignText(m.Align));
                e.appendChild(doc.createTextNode(m.Text));
                band.appendChild(e);
            }
            page.appendChild(band);
        }
        root.appendChild(page);
    }
    return doc.toByteArray(1);
}

bool TBandReport::HasVariable(const QString& AName) const
{
    return std::any_of(Variables.begin(), Variables.end(),
        [&](const TBandVariable& V) { return V.Name.compare(AName, Qt::CaseInsensitive) == 0; });
}

// Changes variables the template declares and adds none: an unknown name is silently ignored. The
// value is an expression, so text needs QuotedVariable first; a bare word would be looked up as a
// name.
void TBandReport::SetVariable(const QString& AName, const QString& AExpression)
{
    for (TBandVariable& v : Variables)
        if (v.Name.compare(AName, Qt::CaseInsensitive) == 0)
            v.Value = AExpression;
}

// An unknown name gives an empty string, so VariableValue returns an empty value for it, while
// Evaluate raises on an unknown name.
QString TBandReport::VariableExpression(const QString& AName) const
{
    for (const TBandVariable& v : Variables)
        if (v.Name.compare(AName, Qt::CaseInsensitive) == 0)
            return v.Value;
    return {};
}

Variant TBandReport::VariableValue(const QString& AName) const
{
    return Evaluate(VariableExpression(AName));
}

// Finds a data set of the run in progress. Prepare empties FOpen when it finishes, so afterwards
// this gives null.
db::TDataSet* TBandReport::Data(const QString& AName) const
{
    for (const TOpen& o : FOpen)
        if (o.Decl->Name.compare(AName, Qt::CaseInsensitive) == 0)
            return o.Data;
    return nullptr;
}

// Tries the forms in a fixed order: literal, number, boolean, counters and Date, field, function,
// variable, dialog control. The earlier form wins, so a variable named Date cannot be reached by
// its name. Blank input gives an empty value and an unrecognised expression raises.
Variant TBandReport::Evaluate(const QString& AExpression) const
{
    const QString e = AExpression.trimmed();
    if (e.isEmpty())
        return Variant();
    if (e.size() >= 2 && e.startsWith(QLatin1Char('\'')) && e.endsWith(QLatin1Char('\''))) {
        QString t = e.mid(1, e.size() - 2);
        t.replace(QStringLiteral("''"), QStringLiteral("'"));
        return Variant(t);
    }
    bool ok = false;
    // Whole numbers take 32 bits if they fit and 64 otherwise: 3000000000 becomes an Int64.
    if (const qlonglong i = e.toLongLong(&ok); ok)
        return i >= INT32_MIN && i <= INT32_MAX ? Variant(int32_t(i)) : Variant(int64_t(i));
    if (const double d = e.toDouble(&ok); ok)
        return Variant(d);
    if (e.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return Variant(true);
    if (e.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return Variant(false);
    // Counts from 1 within the current run, also when its pages are appended to earlier ones.
    if (e == QLatin1String("Page#"))
        return Variant(int32_t(FPage));
    // The number of pages is not known yet, so the placeholder goes into the text.
    if (e == QLatin1String("TotalPages#"))
        return Variant(kTotalPagesMark);
    if (e == QLatin1String("Line#"))
        return Variant(int32_t(FLine));
    // Gives text, not a date value, which is why SetDialogControlValue also accepts the dd.MM.yyyy
    // form.
    if (e.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return Variant(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // DataSet."Field"
    if (const int dot = e.indexOf(QStringLiteral(".\"")); dot > 0 && e.endsWith(QLatin1Char('"'))) {
        // For Main."Sum" the dot is at 4 and the length is 10, so the field is the 3 characters
        // from position 6: Sum.
        const QString ds = e.left(dot), field = e.mid(dot + 2, e.size() - dot - 3);
        db::TDataSet* d = Data(ds);
        if (!d)
            throw EOrmelError(QStringLiteral("Набор данных \"%1\" не найден").arg(ds));
        db::TField* f = d->FindField(field);
        if (!f)
            throw EOrmelError(QStringLiteral("Поле \"%1\" в наборе данных \"%2\" не найдено").arg(field, ds));
        // A set without records gives an empty value, but a wrong field name has already raised
        // above, even for an empty set.
        return d->IsEmpty() ? Variant() : f->Value();
    }
    // Function(args)
    if (const int open = e.indexOf(QLatin1Char('(')); open > 0 && e.endsWith(QLatin1Char(')'))) {
        const QString fn = e.left(open).trimmed();
        const QString inner = e.mid(open + 1, e.size() - open - 2);
        // The argument is not evaluated; its upper-case text is the key Prepare collected the
        // total under, so SUM(Main."Price") looks for MAIN."PRICE". The total covers the rows
        // placed so far: complete in a summary band, still without the current row in a data band.
        if (fn.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0) {
            auto it = FSums.find(inner.trimmed().toUpper());
            return Variant(it == FSums.end() ? 0.0 : it->second);
        }
        if (fn.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0) {
            // The leading # keeps row counts apart from field totals in the same map.
            auto it = FSums.find(QStringLiteral("#") + inner.trimmed().toUpper());
            return Variant(int32_t(it == FSums.end() ? 0 : it->second));
        }
        VariantArray args;
        // Arguments are evaluated first, so calls may nest. The hook answers false for a name it
        // does not know, which leads to the error below.
        for (const QString& a : SplitArgs(inner))
            args.push_back(Evaluate(a));
        Variant r;
        if (Functions && Functions(fn, args, r))
            return r;
        throw EOrmelError(QStringLiteral("Неизвестная функция \"%1\"").arg(fn));
    }
    // The stored expression is evaluated in turn, so a variable may refer to others, though not in
    // a circle. A variable hides a dialog control of the same name.
    if (HasVariable(e))
        return Evaluate(VariableExpression(e));
    if (const TDialogControl* c = FindDialogControl(e))
        return DialogControlValue(*c);
    throw EOrmelError(QStringLiteral("Неизвестное выражение \"%1\"").arg(e));
}

// The pointer leads into Dialog and holds until that list is changed, for example by LoadFromXML.
TDialogControl* TBandReport::FindDialogControl(const QString& AName)
{
    for (TDialogControl& c : Dialog)
        if (c.Name.compare(AName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Borrows the search above, which modifies nothing, and hands the result back as const.
const TDialogControl* TBandReport::FindDialogControl(const QString& AName) const
{
    return const_cast<TBandReport*>(this)->FindDialogControl(AName);
}

// Controls keep their state as text, and the kind decides the type that comes out. An unreadable
// date gives null, an empty ListBox gives -1, and kinds not named here give the text itself.
Variant TBandReport::DialogControlValue(const TDialogControl& AControl) const
{
    const QString& k = AControl.Kind;
    if (k == QLatin1String("Date")) {
        const QDate d = QDate::fromString(AControl.Value, Qt::ISODate);
        return d.isValid() ? Variant(TDateTime::FromQDate(d)) : Variant::Null();
    }
    if (k == QLatin1String("Check") || k == QLatin1String("Radio"))
        return Variant(
            AControl.Value == QLatin1String("1") || AControl.Value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    if (k == QLatin1String("ListBox"))
        return Variant(int32_t(AControl.Value.isEmpty() ? -1 : AControl.Value.toInt()));
    return Variant(AControl.Value);
}

// The counterpart of DialogControlValue, storing the text form it reads. An empty value clears the
// control, which then reads as null for a date, false for a check and -1 for a list.
void TBandReport::SetDialogControlValue(TDialogControl& AControl, const Variant& AValue)
{
    const QString& k = AControl.Kind;
    if (AValue.IsEmptyOrNull())
        AControl.Value.clear();
    else if (k == QLatin1String("Date")) {
        // a text date as the templates write it ('yyyy-MM-dd') or as expressions give it ([Date])
        TDateTime dt;
        QDate d;
        if (AValue.Type() == VarType::String) {
            d = QDate::fromString(AValue.AsString().trimmed(), Qt::ISODate);
            if (!d.isValid())
                d = QDate::fromString(AValue.AsString().trimmed(), QStringLiteral("dd.MM.yyyy"));
        } else if (AValue.TryAsDateTime(dt))
            d = dt.ToQDate();
        // A value that cannot be read as a date empties the control instead of raising.
        AControl.Value = d.isValid() ? d.toString(Qt::ISODate) : QString();
    } else if (k == QLatin1String("Check") || k == QLatin1String("Radio"))
        AControl.Value = AValue.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    else if (k == QLatin1String("ListBox"))
        AControl.Value = QString::number(AValue.AsInteger());
    else
        AControl.Value = AValue.AsString();
}

namespace {

// A value as the expression a variable keeps.
QString ExpressionOf(const Variant& AValue)
{
    // Empty becomes the quoted empty string, so a later Evaluate gives an empty text.
    if (AValue.IsEmptyOrNull())
        return QStringLiteral("''");
    switch (AValue.Type()) {
    case VarType::Boolean: return AValue.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case VarType::Int32:
    case VarType::Int64: return AValue.AsString();
    case VarType::Double:
    case VarType::Currency:
    // Fifteen significant digits hide the binary tail of a double, so 0.1 is kept as 0.1. A large
    // value may come out with an exponent, which Evaluate reads as a number as well.
    case VarType::Decimal: return QString::number(AValue.AsFloat(), 'g', 15);
    case VarType::DateTime: {
        // dates go to the datasets' parameters in the form the database reads whatever its style
        const QDateTime dt = AValue.AsDateTime().ToQDateTime();
        // Midnight counts as a date without a time and is written as the day alone; otherwise the
        // time follows after a T.
        return QuotedVariable(dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(Qt::ISODate));
    }
    default: return QuotedVariable(AValue.AsString());
    }
}

} // namespace

// Runs the first procedure of that name and tells whether there was one. A missing procedure is no
// error, as a template need not define a handler. Statements run in order, so a later one sees
// what an earlier one set.
bool TBandReport::RunProcedure(const QString& AName)
{
    if (AName.trimmed().isEmpty())
        return false;
    for (const TScriptProcedure& p : Procedures) {
        if (p.Name.compare(AName, Qt::CaseInsensitive) != 0)
            continue;
        for (const TScriptStatement& x : p.Statements) {
            // Text is expanded like a memo and gives a string; Value is evaluated and keeps its
            // type, which matters to a date or check control.
            const Variant v = x.IsText ? Variant(Expand(x.Text)) : Evaluate(x.Value);
            // The value is turned back into an expression, because that is what variables hold. An
            // undeclared variable is passed over silently, whereas an unknown control raises.
            if (!x.Variable.isEmpty())
                SetVariable(x.Variable, ExpressionOf(v));
            else if (TDialogControl* c = FindDialogControl(x.Control))
                SetDialogControlValue(*c, v);
            else
                throw EOrmelError(QStringLiteral("Элемент диалога \"%1\" не найден").arg(x.Control));
        }
        return true;
    }
    return false;
}

// Copies the text and replaces each [expression] by its value: on page 2, "Стр. [Page#]" gives
// "Стр. 2". The inserted value is not scanned again, so brackets in the data stay as they are.
QString TBandReport::Expand(const QString& AText) const
{
    QString r;
    int i = 0;
    while (i < AText.size()) {
        const int open = AText.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            r += AText.mid(i);
            break;
        }
        // brackets nest, quotes hide brackets
        int depth = 0, close = -1;
        bool quoted = false;
        // Looks for the bracket that closes the one at open. In [F(']')] the quoted bracket does
        // not count, so the whole call is taken.
        for (int k = open; k < AText.size(); ++k) {
            const QChar c = AText[k];
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char('['))
                ++depth;
            else if (!quoted && c == QLatin1Char(']') && --depth == 0) {
                close = k;
                break;
            }
        }
        // Without a closing bracket the rest is ordinary text, opening bracket included.
        if (close < 0) {
            r += AText.mid(i);
            break;
        }
        r += AText.mid(i, open - i);
        r += ValueText(Evaluate(AText.mid(open + 1, close - open - 1)));
        i = close + 1;
    }
    return r;
}

// Runs the report: dialog, variables, data sets, then layout. It returns false just when the
// dialog was declined, and that happens before the old pages are cleared, so they remain. With
// AAppend the new pages follow the existing ones but are numbered from 1.
bool TBandReport::Prepare(bool AAppend)
{
    if (!DialogPageName.isEmpty() && DialogPageVisible) {
        // For a dialog called DialogPage1 this is DialogPage1OnActivate. It runs before the dialog
        // is shown so that it can fill in starting values.
        RunProcedure(DialogPageName + QStringLiteral("OnActivate"));
        // Without a ShowDialog hook the run goes on with the values the controls already have.
        if (ShowDialog && !ShowDialog(*this))
            return false;
        // The click handler of the first button with ModalResult 1 runs here, once the dialog has
        // been accepted, so it works on the user's final input.
        for (const TDialogControl& c : Dialog)
            if (c.Kind == QLatin1String("Button") && c.ModalResult == 1) {
                RunProcedure(c.OnClick);
                break;
            }
    }
    // Called before the controls are copied into their variables, so it can still change the
    // controls; a variable bound to a control is overwritten right after.
    if (OnBeforePrint)
        OnBeforePrint();
    // Done even when no dialog was shown, so the values in the template reach the queries too.
    for (const TDialogControl& c : Dialog)
        if (!c.Variable.isEmpty())
            SetVariable(c.Variable, ExpressionOf(DialogControlValue(c)));
    if (!AAppend)
        FPrepared.clear();
    // Marks where the pages of this run begin; page numbers and the page total are counted from
    // here.
    const size_t firstPage = FPrepared.size();
    // Cleared once for the run and not for each template page, so totals carry on from one
    // template page to the next.
    FSums.clear();
    // the datasets with their parameters from the variables
    std::vector<std::unique_ptr<db::TDataSet>> keep;
    // A run that ended in an exception may have left its entries behind, so the list is emptied at
    // the start as well.
    FOpen.clear();
    // Opened in template order. As FOpen grows along the way, a parameter may refer to a field of
    // a set opened earlier in the list.
    for (const TBandDataSet& d : DataSets) {
        if (!DataProvider)
            throw EOrmelError(QStringLiteral("Не задан источник данных отчета"));
        std::vector<Variant> params;
        for (const QString& p : d.Params)
            params.push_back(VariableValue(p));
        db::TDataSet* data = DataProvider(d, params);
        if (!data)
            throw EOrmelError(QStringLiteral("Набор данных \"%1\" не открыт").arg(d.Name));
        // Keeps pointers to the declaration and to the provider's data set, owning neither; both
        // have to stay in place until the layout is done.
        FOpen.push_back({&d, data});
    }
    for (const TReportPage& tpl : Pages) {
        // The lowest point of the printable area. For A4 with a margin of 10 this is 287, and with
        // 15 mm of footers the rows may reach down to 272.
        const double bottom = tpl.Height - tpl.Margin;
        double footerHeight = 0;
        for (const TBand& b : tpl.Bands)
            if (b.Kind == TBandKind::PageFooter)
                footerHeight += b.Height;
        double y = tpl.Margin;
        // a band's texts laid out from its top, each grown to the height its wrapped lines take and
        // the texts below it moved down by as much, so that lines never run into one another; the
        // band's height then grows with them
        auto layout = [&](const TBand& ABand, double& AHeight) {
            std::vector<TPreparedItem> items;
            // How far the bottom of each memo has moved from its place in the template, by being
            // shifted, by growing, or both.
            std::vector<double> grown;
            items.reserve(ABand.Memos.size());
            AHeight = ABand.Height;
            for (const TBandMemo& m : ABand.Memos) {
                TPreparedItem it;
                // A memo without a width reaches to the right margin: page 210, margin 10 and left
                // 20 give 170.
                const double w = m.Rect.width() > 0 ? m.Rect.width() : tpl.Width - 2 * tpl.Margin - m.Rect.left();
                it.Text = Expand(m.Text);
                it.FontSize = m.FontSize;
                it.Bold = m.Bold;
                it.Align = m.Align;
                it.Frame = m.Frame;
                double shift = 0;
                // Memos listed earlier that end above this one push it down. The largest movement
                // is taken, not the sum, because each already includes the shift from those above
                // it. A memo of 5 mm that needs 12 moves the one below by 7.
                for (size_t k = 0; k < items.size(); ++k)
                    if (ABand.Memos[k].Rect.bottom() <= m.Rect.top() + 0.01)
                        shift = std::max(shift, grown[k]);
                const double h = std::max(m.Rect.height(), TextHeight(it, w));
                // Horizontally this is already the place on the page; vertically it counts from
                // the top of the band until placeItems adds y.
                it.Rect = QRectF(tpl.Margin + m.Rect.left(), m.Rect.top() + shift, w, h);
                // In a band of 20 mm, a memo ending at 15 has 5 mm below it. If its bottom moves
                // by 7 to 22, the band becomes 22 + 5 = 27 high.
                grown.push_back(shift + h - m.Rect.height());
                // a memo that moved or grew keeps the room the template left below it
                if (grown.back() > 0)
                    AHeight = std::max(AHeight, it.Rect.bottom() + std::max(0.0, ABand.Height - m.Rect.bottom()));
                items.push_back(std::move(it));
            }
            return items;
        };
        auto placeItems = [&](std::vector<TPreparedItem> AItems, double AHeight) {
            // Looked up on each call, since adding a page can move the elements of FPrepared in
            // memory.
            TPreparedPage& page = FPrepared.back();
            for (TPreparedItem& it : AItems) {
                it.Rect.translate(0, y);
                page.Items.push_back(std::move(it));
            }
            y += AHeight;
        };
        auto place = [&](const TBand& ABand) {
            // Places a band where y stands without asking whether it fits. Rows and summaries do
            // that check themselves.
            double h = 0;
            std::vector<TPreparedItem> items = layout(ABand, h);
            placeItems(std::move(items), h);
        };
        auto bands = [&](TBandKind AKind, const std::function<void(const TBand&)>& ADo) {
            for (const TBand& b : tpl.Bands)
                if (b.Kind == AKind)
                    ADo(b);
        };
        auto newPage = [&](bool AFirst) {
            FPrepared.push_back({tpl.Width, tpl.Height, {}});
            // Set before the bands are laid out, so that a Page# in the title or header shows the
            // number of the new page.
            FPage = static_cast<int>(FPrepared.size() - firstPage);
            y = tpl.Margin;
            // The title comes above the header, and just on the page that opens a template page.
            if (AFirst)
                bands(TBandKind::ReportTitle, place);
            bands(TBandKind::PageHeader, place);
        };
        auto endPage = [&] {
            // Footers go to a fixed place at the bottom however full the page is. It runs before
            // newPage, so their Page# is still that of the page being closed.
            double keepY = y;
            y = bottom - footerHeight;
            bands(TBandKind::PageFooter, place);
            y = keepY;
        };
        newPage(true);
        for (const TBand& b : tpl.Bands) {
            if (b.Kind != TBandKind::MasterData)
                continue;
            db::TDataSet* d = Data(b.DataSet);
            if (!d) {
                place(b); // a band without data shows once
                continue;
            }
            // Line# starts again from 1 in each data band.
            FLine = 0;
            for (d->First(); !d->Eof(); d->Next()) {
                ++FLine;
                // The row is laid out before the page check, because its height is known only once
                // its texts are expanded and wrapped. A row that does not fit moves whole to the
                // next page.
                double h = 0;
                std::vector<TPreparedItem> items = layout(b, h);
                if (y + h > bottom - footerHeight) {
                    endPage();
                    newPage(false);
                }
                placeItems(std::move(items), h);
                // the totals of the numeric fields, for SUM() in later bands
                for (int f = 0; f < d->Fields().Count(); ++f) {
                    // Added after the row is placed, under the upper-case key that SUM() looks up.
                    // Two rows with 100 and 250 in Price make SUM(Main."Price") 350 in the
                    // summary. Null and non-numeric values are left out.
                    const db::TField* field = d->Fields()[f];
                    const Variant v = field->Value();
                    if (!v.IsEmptyOrNull()
                        && (v.Type() == VarType::Double || v.Type() == VarType::Currency || v.Type() == VarType::Decimal
                            || v.Type() == VarType::Int32 || v.Type() == VarType::Int64))
                        FSums[(b.DataSet + QStringLiteral(".\"") + field->FieldName() + QLatin1Char('"')).toUpper()]
                            += v.AsFloat();
                }
                // Read by COUNT(); each row counts, whatever its fields hold.
                FSums[(QStringLiteral("#") + b.DataSet).toUpper()] += 1;
            }
        }
        // Comes after all data bands of the template page, when their totals are complete, and
        // moves to a new page if the space above the footer is too small.
        bands(TBandKind::ReportSummary, [&](const TBand& ABand) {
            double h = 0;
            std::vector<TPreparedItem> items = layout(ABand, h);
            if (y + h > bottom - footerHeight) {
                endPage();
                newPage(false);
            }
            placeItems(std::move(items), h);
        });
        // Closes the last page, which no page break has given its footer yet.
        endPage();
    }
    // Counts just the pages of this run, so appended reports each show their own total.
    const QString total = QString::number(FPrepared.size() - firstPage);
    for (size_t p = firstPage; p < FPrepared.size(); ++p)
        for (TPreparedItem& it : FPrepared[p].Items)
            it.Text.replace(kTotalPagesMark, total);
    // The data sets belong to the provider, so the pointers are merely dropped.
    FOpen.clear();
    return true;
}

// APage counts from 0 over all prepared pages, and an index outside them paints nothing. The scale
// turns millimetres into device units, so preview, printer and PDF share one layout.
void TBandReport::PaintPage(QPainter& APainter, int APage, double ADotsPerMM) const
{
    if (APage < 0 || APage >= static_cast<int>(FPrepared.size()))
        return;
    for (const TPreparedItem& it : FPrepared[APage].Items) {
        APainter.setFont(ItemFont(it, ADotsPerMM));
        const QRectF r(
            it.Rect.left() * ADotsPerMM, it.Rect.top() * ADotsPerMM, it.Rect.width() * ADotsPerMM, it.Rect.height() * ADotsPerMM);
        if (it.Frame)
            APainter.drawRect(r);
        // The side padding and word wrap are those TextHeight measured with; changing them in one
        // place alone would make texts wrap differently from the room reserved for them.
        APainter.drawText(r.adjusted(ADotsPerMM * kTextPadding, 0, -ADotsPerMM * kTextPadding, 0),
            static_cast<int>(it.Align) | Qt::TextWordWrap, it.Text);
    }
}

// The painter already stands on a first page after begin, so newPage is called between pages and
// not before the first.
void TBandReport::Print(QPagedPaintDevice& ADevice) const
{
    QPainter painter;
    if (!painter.begin(&ADevice))
        throw EOrmelError(QStringLiteral("Не удалось начать печать"));
    // At 300 dots per inch this is about 11.81 dots per millimetre, used for both directions.
    const double dpm = ADevice.logicalDpiX() / 25.4;
    for (size_t p = 0; p < FPrepared.size(); ++p) {
        if (p > 0)
            ADevice.newPage();
        PaintPage(painter, static_cast<int>(p), dpm);
    }
    painter.end();
}

void TBandReport::ExportToPDF(const QString& AFileName) const
{
    if (FPrepared.empty())
        throw EOrmelError(QStringLiteral("Отчет не сформирован"));
    {
        // Opens the file for writing just to report a bad path clearly before the PDF is begun.
        // The block closes it again before the writer opens the same file. An existing file is
        // emptied by this.
        QFile probe(AFileName);
        if (!probe.open(QIODevice::WriteOnly))
            throw EOrmelError(QStringLiteral("Не удалось записать файл \"%1\"").arg(AFileName));
    }
    QPdfWriter pdf(AFileName);
    // Has to precede Print, which derives its scale from the device's resolution.
    pdf.setResolution(300);
    pdf.setTitle(Name);
    pdf.setCreator(QStringLiteral("Ormdesk"));
    // The first prepared page sets the paper size for the whole document.
    pdf.setPageSize(QPageSize(QSizeF(FPrepared.front().Width, FPrepared.front().Height), QPageSize::Millimeter));
    // The prepared positions already include the template's margin, so the device must not add
    // another.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    Print(pdf);
}

// With AFixed each text becomes a frame at its exact place on the page; without it the texts turn
// into ordinary lines with tabs, easier to edit but without the layout.
void TBandReport::ExportToRTF(const QString& AFileName, bool AFixed) const
{
    if (FPrepared.empty())
        throw EOrmelError(QStringLiteral("Отчет не сформирован"));
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n");
    // RTF measures in twips, 1440 to the inch, so 210 mm becomes 11906.
    auto twips = [](double AMM) { return QString::number(std::lround(AMM * 1440.0 / 25.4)); };
    if (AFixed) // the page as prepared, without margins of its own
        rtf += QStringLiteral("\\paperw") + twips(FPrepared.front().Width) + QStringLiteral("\\paperh")
            + twips(FPrepared.front().Height) + QStringLiteral("\\margl0\\margr0\\margt0\\margb0\n");
    for (size_t p = 0; p < FPrepared.size(); ++p) {
        if (p > 0)
            rtf += QStringLiteral("\\page\n");
        if (AFixed) {
            for (const TPreparedItem& it : FPrepared[p].Items) {
                const QString align = it.Align & Qt::AlignRight ? QStringLiteral("\\qr")
                    : it.Align & Qt::AlignHCenter               ? QStringLiteral("\\qc")
                                                                : QStringLiteral("\\ql");
                // The position counts from the page edges. The minus after \absh asks for an exact
                // height, where a positive number would be a minimum.
                QString frame = QStringLiteral("{\\pard\\phpg\\pvpg\\posx") + twips(it.Rect.left()) + QStringLiteral("\\posy")
                    + twips(it.Rect.top()) + QStringLiteral("\\absw") + twips(it.Rect.width()) + QStringLiteral("\\absh-")
                    + twips(it.Rect.height()) + align;
                if (it.Frame)
                    frame += QStringLiteral("\\box\\brdrs\\brdrw10");
                // Font sizes are in half points, so 10 is written as \fs20. The space after the
                // last control word ends it and keeps the text from being read as part of it.
                frame += QStringLiteral("\\fs") + QString::number(it.FontSize * 2)
                    + (it.Bold ? QStringLiteral("\\b ") : QStringLiteral(" ")) + RtfEscape(it.Text) + QStringLiteral("\\par}\n");
                rtf += frame;
            }
            continue;
        }
        for (const QString& line : FPrepared[p].PlainText().split(QLatin1Char('\n'))) {
            // Escaping comes first; done after the tabs are replaced, it would escape the
            // backslash of \tab as well.
            QString l = RtfEscape(line);
            l.replace(QLatin1Char('\t'), QStringLiteral("\\tab "));
            rtf += QStringLiteral("{\\pard ") + l + QStringLiteral("\\par}\n");
        }
    }
    rtf += QLatin1Char('}');
    QFile f(AFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOrmelError(QStringLiteral("Не удалось записать файл \"%1\"").arg(AFileName));
    // RtfEscape has left nothing beyond ASCII, so the conversion to Latin-1 loses no characters.
    f.write(rtf.toLatin1());
}

} // namespace ormel::client::reports
