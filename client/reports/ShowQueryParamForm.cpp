/*
 * Builds a dialog from a dataset of query parameters and writes the answers to a second dataset as
 * pieces of query text. Init must run before the dialog is shown: it makes one row per parameter,
 * sets the default in each editor, then lays the values remembered for that query over the
 * defaults. OK passes two checks, stores the values in an ini file and only then rewrites the
 * values dataset. ParamsInfoList ties these steps together: it has one entry per parameter record,
 * in record order, and everything after Init reads the editors through it. Both datasets belong to
 * the caller and must outlive the dialog.
 */
#include "client/reports/ShowQueryParamForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/reports/QueryText.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/startup/GlobalInfo.h"
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/EmptyDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <climits>
#include <cmath>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TShowQueryParamFrm, &TShowQueryParamFrm::Init);

namespace {

constexpr int kWideMargin = 25, kNarrowWidth = 90, kMaxRowsHeight = 400;
// Stands for "no date" in the date editors, and is also the day from which whole-number defaults
// are counted.
const QDate kDayZero(1899, 12, 30);

// A null dataset, an absent field and a null value all read as 0, so Init may be given no query,
// and a parameter without a type gets no editor.
int IntOf(db::TDataSet* AData, const char* AName)
{
    const db::TField* f = AData ? AData->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}
QString TextOf(db::TDataSet* AData, const char* AName)
{
    const db::TField* f = AData ? AData->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A stored default that is a query is run as a read; its first value is the default.
QString DefaultByQuery(const QString& ASQL)
{
    // A failing query is reported and gives an empty default, so one bad default does not keep the
    // dialog from opening.
    try {
        return services::GetSQLStr(ASQL);
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        return {};
    }
}

// The test is case-sensitive and needs the space after the word. It looks anywhere in the text, so
// a query may start with something else.
bool IsQuery(const QString& AText)
{
    return AText.contains(QLatin1String("select "));
}

// The dates a default may name besides a date itself.
QDate DefaultDate(const QString& AText)
{
    const QString t = AText.trimmed();
    // These formats go before the whole-number test, because "20240131" would also parse as a
    // number and be taken for a count of days.
    for (const char* f : {"dd.MM.yyyy", "yyyy-MM-dd", "yyyyMMdd"})
        if (const QDate d = QDate::fromString(t, QString::fromLatin1(f)); d.isValid())
            return d;
    bool whole = false;
    // A whole number is a count of days from kDayZero: 1 gives 31.12.1899 and 45292 gives
    // 01.01.2024.
    const int days = t.toInt(&whole);
    if (whole)
        return kDayZero.addDays(days);
    static const QRegularExpression today(
        QStringLiteral("^(getdate\\(\\)|gettekdate\\(\\)|current_date|now\\(\\))$"), QRegularExpression::CaseInsensitiveOption);
    if (today.match(t).hasMatch())
        return QDate::currentDate();
    // The query's answer goes through the same rules again. Cutting it to ten characters drops a
    // time part: "2024-01-31 00:00:00" becomes "2024-01-31". A failed query comes back empty and
    // ends as an invalid date, which callers take as no default.
    if (IsQuery(t))
        return DefaultDate(DefaultByQuery(t).left(10));
    return {};
}

// Bold while its editor has the focus.
class TRowFocus : public QObject {
public:
    // The editor is the parent, so the filter is destroyed with it. The label is only pointed to
    // and must live as long as the editor can still get focus events.
    TRowFocus(QWidget* AEditor, QLabel* ALabel)
        : QObject(AEditor)
        , FLabel(ALabel)
    {
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::FocusIn || AEvent->type() == QEvent::FocusOut) {
            QFont f = FLabel->font();
            f.setBold(AEvent->type() == QEvent::FocusIn);
            FLabel->setFont(f);
        }
        // The base filter returns false, so the editor still receives the focus event itself.
        return QObject::eventFilter(AObject, AEvent);
    }

private:
    QLabel* FLabel;
};

// Earlier days count as empty too, and so does an invalid date, which compares below any valid
// one.
bool DateEmpty(const QDateEdit* AEdit)
{
    return AEdit->date() <= kDayZero;
}

} // namespace

// Takes one number or several separated by commas, with optional signs, spaces and a decimal
// point: "1, -2.5,3" passes, while "", "1,,2", ".5" and "1e5" do not. In a list the comma
// separates items, so "1,5" is two numbers here and not one and a half.
bool IsNumberListText(const QString& AText)
{
    static const QRegularExpression list(QStringLiteral("^\\s*[-+]?[0-9]+(\\.[0-9]+)?(\\s*,\\s*[-+]?[0-9]+(\\.[0-9]+)?)*\\s*$"));
    return list.match(AText).hasMatch();
}

namespace {

// With a title the message names the parameter; with an empty one it speaks of a parameter value
// in general, as ParamTextValue does not know the title.
QString UnquotedTextRefusedText(const QString& ATitle)
{
    const QString who = ATitle.isEmpty() ? QStringLiteral("Значение параметра без кавычек")
                                         : QStringLiteral("Значение параметра \"") + ATitle + QLatin1Char('"');
    return who + QStringLiteral(" должно быть числом или списком чисел через запятую: параметр не заключается в кавычки.");
}

} // namespace

// Quoted text may be anything, since SQLQuoted makes the literal. Unquoted text gets no such
// treatment and must be a number list; blank gives an empty value and anything else throws. The
// dialog runs CheckUnquotedTexts first, so its user gets a warning on the right row instead of
// this exception.
QString ParamTextValue(const QString& AText, bool AUseDelimiter)
{
    if (AUseDelimiter)
        return services::SQLQuoted(AText);
    if (AText.trimmed().isEmpty())
        return QString();
    if (!IsNumberListText(AText))
        throw EOrmelError(UnquotedTextRefusedText(QString()));
    return AText.trimmed();
}

// 31.01.2024 gives 20240131, in single quotes when asked for. An invalid date, or one not after
// kDayZero, gives eight zeros rather than an empty text.
QString ParamDateValue(const QDate& ADate, bool AUseDelimiter)
{
    const QString text
        = ADate.isValid() && ADate > kDayZero ? ADate.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
    return AUseDelimiter ? QLatin1Char('\'') + text + QLatin1Char('\'') : text;
}

// Turns a decimal comma into a point, "1,5" into "1.5". Only the first comma is replaced, so
// "1,2,3" becomes "1.2,3" and still fails a later conversion to a number.
QString ParamNumberValue(const QString& AText)
{
    QString t = AText.trimmed();
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0)
        t[comma] = QLatin1Char('.');
    return t;
}

TShowQueryParamFrm::TShowQueryParamFrm(QWidget* AParent)
    : QDialog(AParent)
{
    using namespace forms;
    using Self = TShowQueryParamFrm;
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Vertical,
                {Label(QStringLiteral("Список параметров для запроса")), Custom(ORMEL_MEMBER(ScrollBox)).WithStretch(1)})
                .Tight()
                .WithStretch(1),
            Custom(ORMEL_MEMBER(RequiredNote)).Hidden(),
            Panel(ORMEL_MEMBER(BottomPanel), TLayout::Horizontal,
                {Button(ORMEL_MEMBER(ClearBtn), QStringLiteral("Очистить")).WithHint(QStringLiteral("Очистить фильтр")),
                    Stretch(), Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить"))})
                .Tight(),
        });
    // the rows' captions beside their editors, placed by the rows themselves
    static const TNode panels = Splitter(true, {Custom(ORMEL_MEMBER(CaptionPanel)), Custom(ORMEL_MEMBER(EditorPanel))});
    setObjectName(QStringLiteral("TShowQueryParamFrm"));
    setWindowTitle(QStringLiteral("Введите параметры, необходимые для выполнения запроса"));
    TBuiltForm built = Build(*this, layout, this);
    // Build has to run first: it creates ScrollBox, which is the parent of this second tree.
    auto* splitter = static_cast<QSplitter*>(BuildWidget(built, *this, panels, ScrollBox, nullptr));
    splitter->setSizes({260, 340});
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setWidget(splitter);
    RequiredNote->setText(QStringLiteral(" * - параметр обязателен для заполнения "));
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        // Both checks come before anything is written, so a refused dialog stays open with the ini
        // file and the values dataset untouched. The required check goes first because the second
        // one lets blank texts through.
        if (!CheckRequired() || !CheckUnquotedTexts())
            return;
        SaveParamValues();
        FillParams();
        // The caller tells the outcomes apart by the result of ShowModal: 1 is OK, 2 is the cancel
        // button, and closing the window or pressing Escape gives Qt's own 0.
        done(1);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
}

// The lists that AddRow opened for the combo boxes are given back through FreeCDS. The combos hold
// copies of the names and keys and do not read the lists.
TShowQueryParamFrm::~TShowQueryParamFrm()
{
    for (auto& ds : CDSList)
        services::FreeCDS(ds);
}

// Returns false, with no rows made, when either the parameters or the values dataset is null; a
// null Query only means that nothing is remembered. Call it once per dialog, since each call
// appends rows to ParamsInfoList.
bool TShowQueryParamFrm::Init(QString Caption, db::TDataSet* Query, db::TDataSet* Params, db::TDataSet* ParamValues)
{
    FParams = Params;
    FValues = ParamValues;
    if (!FParams || !FValues)
        return false;
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    QueryID = IntOf(Query, "ID");
    Row = 1;
    TbOrder = 0;
    RowHeight = 25;
    for (FParams->First(); !FParams->Eof(); FParams->Next())
        AddRow();
    // Row holds the number of the next free row, so it is one more than the rows made.
    const int n = Row - 1;
    const int rowsHeight = n * RowHeight + 12;
    // the rows sit 12 below their tops; the panels hold the last one whole
    const int panelsHeight = rowsHeight + RowHeight;
    CaptionPanel->setMinimumHeight(panelsHeight);
    EditorPanel->setMinimumHeight(panelsHeight);
    // With rows of 25, fifteen parameters need 15 * 25 + 12 = 387 and are shown whole; sixteen
    // need 412, pass the limit of 400 and scroll.
    const int bottom = BottomPanel->sizeHint().height();
    // many parameters scroll inside a dialog of one height; fewer are all shown
    if (rowsHeight > kMaxRowsHeight)
        setFixedHeight(bottom + 475);
    else
        resize(width() < 600 ? 600 : width(), 15 + n * RowHeight + bottom + 72);
    // Must follow the loop: the editors have to exist, and a remembered value is meant to replace
    // the default that AddRow has just set.
    RestoreParamValues();
    return true;
}

// Makes the caption and editor for the current record of FParams. A type outside 1 to 6 gets a
// caption but no editor; it still takes a row and an entry in ParamsInfoList, which keeps the
// entries in step with the records.
void TShowQueryParamFrm::AddRow()
{
    TParamsInfo info;
    info.ParamType = IntOf(FParams, "qlSpParamType_ID");
    info.IsRequired = TextOf(FParams, "IsRequired") == QLatin1String("Y");
    info.UseDelimiter = IntOf(FParams, "UseDelimiter") == 1;
    info.DafaultValue = TextOf(FParams, "DefaultValue");
    info.Description = TextOf(FParams, "Prim");
    info.Title = TextOf(FParams, "Name");
    const int r = Row;
    // Row 3 starts at 50, so its caption sits at 64 and its editor at 62.
    const int top = (r - 1) * RowHeight;
    auto* label = new QLabel(info.Title + (info.IsRequired ? QStringLiteral("*") : QString()), CaptionPanel);
    label->setObjectName(QStringLiteral("Lbl%1").arg(r));
    label->move(4, top + 14);
    label->resize(CaptionPanel->width() - 12, RowHeight - 4);
    QWidget* editor = nullptr;
    switch (info.ParamType) {
    case 1:
    case 2: editor = new QLineEdit(EditorPanel); break;
    case 3: {
        auto* spin = new QSpinBox(EditorPanel);
        spin->setRange(INT_MIN, INT_MAX);
        spin->setSpecialValueText(QStringLiteral(" ")); // the lowest value stands for none
        spin->setValue(INT_MIN);
        editor = spin;
        break;
    }
    case 4: {
        auto* date = new QDateEdit(EditorPanel);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        date->setCalendarPopup(true);
        // The same day that DateEmpty tests for, so an emptied editor is recognised later as
        // having no value.
        ui::AllowEmptyDate(date, kDayZero);
        editor = date;
        break;
    }
    case 5: {
        auto* spin = new QDoubleSpinBox(EditorPanel);
        spin->setDecimals(4);
        spin->setRange(-1e15, 1e15);
        spin->setSpecialValueText(QStringLiteral(" "));
        // As with whole numbers, the minimum means "none" and shows as a blank; CheckRequired and
        // FillParams compare with it.
        spin->setValue(spin->minimum());
        editor = spin;
        break;
    }
    case 6: {
        auto* combo = new QComboBox(EditorPanel);
        std::unique_ptr<TOrmelClientDataSet> list;
        try {
            // If the list's query fails, the error is shown and the combo stays empty, while the
            // row is still made.
            list = services::CreateTempDataSet(TextOf(FParams, "SpravSql"));
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
        if (list) {
            const db::TField* id = list->FindField(QStringLiteral("ID"));
            const db::TField* name = list->FindField(QStringLiteral("Name"));
            // An entry with a null ID gets an invalid QVariant, which FillParams writes as null.
            // If either the ID or the Name field is not found, no entries are added.
            for (list->First(); id && name && !list->Eof(); list->Next())
                combo->addItem(name->AsString(), id->IsNull() ? QVariant() : QVariant(id->AsInteger()));
            CDSList.push_back(std::move(list));
        }
        // Qt selects the first entry added to an empty combo. Without this line an untouched list
        // would count as answered and pass the required check.
        combo->setCurrentIndex(-1);
        editor = combo;
        break;
    }
    default: break;
    }
    if (editor) {
        // This name is also the group of the editor's value in the ini file, so changing the
        // pattern would lose what users have stored. It follows the row number, not the
        // parameter's ID.
        editor->setObjectName(QStringLiteral("Edit%1").arg(r));
        editor->setProperty("ParamRow", r - 1);
        const bool narrow = info.ParamType >= 3 && info.ParamType <= 5;
        editor->move(4, top + 12);
        editor->resize(narrow ? kNarrowWidth : 300 - kWideMargin, RowHeight - 3);
        editor->installEventFilter(new TRowFocus(editor, label));
        ++TbOrder; // made in row order, the editors take the tab order of their rows
        if (!info.Description.isEmpty()) {
            auto* img = new QToolButton(EditorPanel);
            img->setObjectName(QStringLiteral("Img%1").arg(r));
            img->setText(QStringLiteral("?"));
            img->setAutoRaise(true);
            img->setCursor(Qt::PointingHandCursor);
            img->setToolTip(QStringLiteral("Нажмите для просмотра описания параметра"));
            img->move(editor->x() + editor->width() + 2, top + 12);
            const QString text = info.Description;
            connect(img, &QToolButton::clicked, this, [text] { ui::ShowInfoMsg(text); });
        }
    }
    // Set before the push, because the list keeps a copy of info.
    info.EditComponent = editor;
    ParamsInfoList.push_back(info);
    if (editor)
        SetDefaultValue(ParamsInfoList.back());
    if (info.IsRequired)
        RequiredNote->setVisible(true);
    ++Row;
}

// A plain value is tried first, and the default is run as a query only when that fails. A default
// that still cannot be converted leaves the editor as it was. For a combo the default is a key;
// one not in the list selects nothing.
void TShowQueryParamFrm::SetDefaultValue(const TParamsInfo& AInfo)
{
    const QString d = AInfo.DafaultValue;
    QWidget* e = AInfo.EditComponent;
    if (auto* text = qobject_cast<QLineEdit*>(e)) {
        text->setText(IsQuery(d) ? DefaultByQuery(d) : d);
        return;
    }
    // Only text editors are set from a blank default. The others keep their present state, which
    // is why ClearBtnClick resets them before calling here.
    if (d.trimmed().isEmpty())
        return;
    if (auto* spin = qobject_cast<QSpinBox*>(e)) {
        bool ok = false;
        int v = d.trimmed().toInt(&ok);
        if (!ok && IsQuery(d))
            v = DefaultByQuery(d).trimmed().toInt(&ok);
        if (ok)
            spin->setValue(v);
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(e)) {
        bool ok = false;
        double v = ParamNumberValue(d).toDouble(&ok);
        if (!ok && IsQuery(d))
            v = ParamNumberValue(DefaultByQuery(d)).toDouble(&ok);
        if (ok)
            real->setValue(v);
    } else if (auto* date = qobject_cast<QDateEdit*>(e)) {
        if (const QDate v = DefaultDate(d); v.isValid())
            date->setDate(v);
    } else if (auto* combo = qobject_cast<QComboBox*>(e)) {
        bool ok = false;
        int id = d.trimmed().toInt(&ok);
        if (!ok && IsQuery(d))
            id = DefaultByQuery(d).trimmed().toInt(&ok);
        if (ok)
            combo->setCurrentIndex(combo->findData(id));
    }
}

// One file per query, for example 17_params.ini for query 17. An empty result, for a query without
// a positive ID or when no folder is set, turns off both saving and restoring.
QString TShowQueryParamFrm::QueryParamStore() const
{
    if (QueryID <= 0)
        return {};
    const QString dir = GlobalInfo().Dirs.QueryCfg;
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("%1_params.ini").arg(QueryID));
}

void TShowQueryParamFrm::RestoreParamValues()
{
    const QString file = QueryParamStore();
    if (file.isEmpty() || !QFile::exists(file))
        return;
    const QSettings ini(file, QSettings::IniFormat);
    // Each branch needs both the right editor type and its key in the file, so a parameter with
    // nothing stored keeps its default. A combo looks its stored key up again and selects nothing
    // if the list no longer has it.
    for (const TParamsInfo& info : ParamsInfoList) {
        QWidget* e = info.EditComponent;
        if (!e)
            continue;
        const QString key = e->objectName() + QLatin1Char('/');
        if (auto* text = qobject_cast<QLineEdit*>(e); text && ini.contains(key + QStringLiteral("Text")))
            text->setText(ini.value(key + QStringLiteral("Text")).toString());
        else if (auto* spin = qobject_cast<QSpinBox*>(e); spin && ini.contains(key + QStringLiteral("EditValue")))
            spin->setValue(ini.value(key + QStringLiteral("EditValue")).toInt());
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(e); real && ini.contains(key + QStringLiteral("EditValue")))
            real->setValue(ini.value(key + QStringLiteral("EditValue")).toDouble());
        else if (auto* date = qobject_cast<QDateEdit*>(e); date && ini.contains(key + QStringLiteral("Date")))
            date->setDate(QDate::fromString(ini.value(key + QStringLiteral("Date")).toString(), Qt::ISODate));
        else if (auto* combo = qobject_cast<QComboBox*>(e); combo && ini.contains(key + QStringLiteral("EditValue")))
            combo->setCurrentIndex(combo->findData(ini.value(key + QStringLiteral("EditValue")).toInt()));
    }
}

// The group and key names must match those read by RestoreParamValues. "None" is stored as the
// editor's own marker, the minimum of a number or 1899-12-30 for a date, and so comes back as
// "none".
void TShowQueryParamFrm::SaveParamValues() const
{
    const QString file = QueryParamStore();
    if (file.isEmpty())
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings ini(file, QSettings::IniFormat);
    for (const TParamsInfo& info : ParamsInfoList) {
        QWidget* e = info.EditComponent;
        if (!e)
            continue;
        const QString key = e->objectName() + QLatin1Char('/');
        if (auto* text = qobject_cast<QLineEdit*>(e))
            ini.setValue(key + QStringLiteral("Text"), text->text());
        else if (auto* spin = qobject_cast<QSpinBox*>(e))
            ini.setValue(key + QStringLiteral("EditValue"), spin->value());
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(e))
            ini.setValue(key + QStringLiteral("EditValue"), real->value());
        else if (auto* date = qobject_cast<QDateEdit*>(e))
            ini.setValue(key + QStringLiteral("Date"), date->date().toString(Qt::ISODate));
        else if (auto* combo = qobject_cast<QComboBox*>(e))
            ini.setValue(key + QStringLiteral("EditValue"), combo->currentData());
    }
}

// Stops at the first unanswered required row, warns and puts the focus there. Each editor type has
// its own sign of "no value", the one AddRow started it with. A required parameter without an
// editor is passed over, as the user could not fill it in.
bool TShowQueryParamFrm::CheckRequired()
{
    for (const TParamsInfo& info : ParamsInfoList) {
        QWidget* e = info.EditComponent;
        if (!info.IsRequired || !e)
            continue;
        bool empty = false;
        if (auto* text = qobject_cast<QLineEdit*>(e))
            empty = text->text().isEmpty();
        else if (auto* date = qobject_cast<QDateEdit*>(e))
            empty = DateEmpty(date);
        else if (auto* spin = qobject_cast<QSpinBox*>(e))
            empty = spin->value() == spin->minimum();
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(e))
            empty = real->value() == real->minimum();
        else if (auto* combo = qobject_cast<QComboBox*>(e))
            empty = combo->currentIndex() < 0;
        if (empty) {
            ui::ShowWarningMsg(
                QStringLiteral("Необходимо указать значение для параметра \"") + info.Title + QStringLiteral("\"!"));
            e->setFocus();
            return false;
        }
    }
    return true;
}

// Applies the rule of ParamTextValue ahead of time, to text rows that are not quoted. Blank text
// passes here, as it is CheckRequired's matter.
bool TShowQueryParamFrm::CheckUnquotedTexts()
{
    for (const TParamsInfo& info : ParamsInfoList) {
        auto* text = qobject_cast<QLineEdit*>(info.EditComponent);
        if (!text || info.UseDelimiter || text->text().trimmed().isEmpty() || IsNumberListText(text->text()))
            continue;
        ui::ShowWarningMsg(UnquotedTextRefusedText(info.Title));
        text->setFocus();
        return false;
    }
    return true;
}

void TShowQueryParamFrm::ClearBtnClick()
{
    // Reset first, defaults second: SetDefaultValue does nothing for a blank default outside text
    // editors, so the old value would otherwise stay. Remembered values are not brought back, and
    // the ini file changes only on OK.
    for (const TParamsInfo& info : ParamsInfoList) {
        QWidget* e = info.EditComponent;
        if (auto* date = qobject_cast<QDateEdit*>(e))
            date->setDate(kDayZero);
        else if (auto* combo = qobject_cast<QComboBox*>(e))
            combo->setCurrentIndex(combo->findData(-1)); // a list's own "none" entry, else nothing chosen
        else if (auto* spin = qobject_cast<QSpinBox*>(e))
            spin->setValue(0);
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(e))
            real->setValue(0);
        else if (auto* text = qobject_cast<QLineEdit*>(e))
            text->clear();
    }
    for (const TParamsInfo& info : ParamsInfoList)
        if (info.EditComponent)
            SetDefaultValue(info);
}

int TShowQueryParamFrm::ShowModal()
{
    return exec();
}

// Replaces all records of the values dataset with one per parameter that has an editor. An
// unanswered parameter is still written: whole and real numbers as empty text, a date as zeros, a
// list as the word null.
void TShowQueryParamFrm::FillParams()
{
    if (!FValues->Active())
        FValues->Open();
    // The delete moves the dataset to another record, so the loop goes back to the first one until
    // none is left.
    while (!FValues->IsEmpty()) {
        FValues->First();
        FValues->Delete();
    }
    int k = 0;
    // Record k of FParams is matched with entry k of ParamsInfoList by position alone, so the
    // order and number of the records must not change between Init and here.
    for (FParams->First(); !FParams->Eof() && k < int(ParamsInfoList.size()); FParams->Next(), ++k) {
        QWidget* e = ParamsInfoList[k].EditComponent;
        if (!e)
            continue;
        const bool quote = IntOf(FParams, "UseDelimiter") == 1;
        QString value;
        if (auto* text = qobject_cast<QLineEdit*>(e))
            value = ParamTextValue(text->text(), quote);
        else if (auto* date = qobject_cast<QDateEdit*>(e))
            value = ParamDateValue(DateEmpty(date) ? QDate() : date->date(), quote);
        else if (auto* spin = qobject_cast<QSpinBox*>(e))
            value = spin->value() == spin->minimum() ? QString() : QString::number(spin->value());
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(e))
            value = real->value() == real->minimum() ? QString() : ParamNumberValue(QString::number(real->value(), 'g', 15));
        else if (auto* combo = qobject_cast<QComboBox*>(e))
            // the list's own key, a whole number, never typed text
            value = combo->currentIndex() < 0 || !combo->currentData().isValid() ? QStringLiteral("null")
                                                                                 : QString::number(combo->currentData().toInt());
        // The values are given by position: the parameter's id, its StrPos, then the text made
        // above.
        FValues->AppendRecord({FParams->FieldByName(QStringLiteral("id")).Value(),
            FParams->FieldByName(QStringLiteral("StrPos")).Value(), Variant(value)});
    }
}

} // namespace ormel::client::reports
