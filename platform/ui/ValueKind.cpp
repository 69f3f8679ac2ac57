#include "ui/ValueKind.h"

#include "core/FormatSettings.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/FieldFormat.h"
#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <array>

namespace ormel::ui {

using db::TField;

namespace {

// A text whose field names its two words ("Да;Нет") is a flag whatever its length: the server spells
// some flags out in words.
QStringList FlagWords(const TField* AField)
{
    if (!AField || VarTypeOf(AField->DataType()) != VarType::String)
        return {};
    const QStringList words = AField->DisplayFormat().split(QLatin1Char(';'));
    return words.size() == 2 && !words[0].trimmed().isEmpty() && !words[1].trimmed().isEmpty() ? words : QStringList();
}

// The database keeps its yes/no flags as one-letter texts "Y"/"N" and has next to no other one-letter column;
// these few hold a character of their own.
bool IsYesNoText(const TField& AField)
{
    static const char* const kCharacters[] = {"Delimiter"};
    if (AField.FieldKind() != db::TFieldKind::fkData
        || (AField.DataType() != TFieldType::ftString && AField.DataType() != TFieldType::ftWideString))
        return false;
    if (AField.Size() != 1)
        return !FlagWords(&AField).isEmpty();
    for (const char* name : kCharacters)
        if (db::SameName(AField.FieldName(), QLatin1StringView(name)))
            return false;
    return true;
}

} // namespace

bool FlagIsOn(const TField* AField, const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return false;
    if (!AValue.IsString())
        return AValue.AsBoolean();
    const QString t = AValue.AsString().trimmed();
    const QStringList words = FlagWords(AField);
    return t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
        || (!words.isEmpty() && t.compare(words[0].trimmed(), Qt::CaseInsensitive) == 0);
}

bool IsFlagText(const TField* AField, const QString& AText)
{
    const QString t = AText.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        return true;
    const QStringList words = FlagWords(AField);
    return !words.isEmpty()
        && (t.compare(words[0].trimmed(), Qt::CaseInsensitive) == 0 || t.compare(words[1].trimmed(), Qt::CaseInsensitive) == 0);
}

bool IsMoneyField(const TField& AField)
{
    if (AField.IsCurrency())
        return true;
    if (AField.DataType() != TFieldType::ftBCD && AField.DataType() != TFieldType::ftFMTBcd
        && AField.DataType() != TFieldType::ftFloat)
        return false;
    // the database names its sums, costs, debts, accruals and payments so; areas, shares and coefficients
    // of two decimals (S, Dolja, K) are no money
    static const char* const kMoneyWords[] = {"sum", "cost", "dolg", "nach", "plat", "amount", "penj", "peni", "saldo", "price"};
    const QString name = AField.FieldName().toLower();
    for (const char* word : kMoneyWords)
        if (name.contains(QLatin1StringView(word)))
            return true;
    return false;
}

TNumberValidator::TNumberValidator(int AScale, int AWholeDigits, QObject* AParent)
    : QValidator(AParent)
    , FScale(AScale)
    , FWholeDigits(AWholeDigits)
{
}

QValidator::State TNumberValidator::validate(QString& AInput, int&) const
{
    // every beginning of an acceptable text is acceptable: nothing is only on its way to being one; digits are
    // the Latin ones
    const qsizetype n = AInput.size();
    qsizetype at = 0;
    if (at < n && AInput[at] == QLatin1Char('-'))
        ++at;
    const auto digits = [&] {
        const qsizetype from = at;
        while (at < n && AInput[at] >= QLatin1Char('0') && AInput[at] <= QLatin1Char('9'))
            ++at;
        return at - from;
    };
    if (const qsizetype whole = digits(); FWholeDigits > 0 && whole > FWholeDigits)
        return Invalid;
    if (FScale != 0 && at < n && (AInput[at] == QLatin1Char(',') || AInput[at] == QLatin1Char('.'))) {
        ++at;
        if (const qsizetype frac = digits(); FScale > 0 && frac > FScale)
            return Invalid;
    }
    return at == n ? Acceptable : Invalid;
}

TValueKind ValueKindOf(const TField& AField)
{
    if (AField.Lookup())
        return TValueKind::vkLookup;
    if (IsYesNoText(AField))
        return TValueKind::vkFlag;
    switch (AField.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc: return TValueKind::vkInteger;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: return AField.IsCurrency() ? TValueKind::vkCurrency : TValueKind::vkFixed;
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: return TValueKind::vkFixed;
    case TFieldType::ftDate: return TValueKind::vkDate;
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return TValueKind::vkDateTime;
    case TFieldType::ftBoolean: return TValueKind::vkFlag;
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo: return TValueKind::vkMemo;
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftDataSet: return TValueKind::vkBlob;
    default: return TValueKind::vkText;
    }
}

namespace {

[[noreturn]] void BadValue(const QString& text)
{
    throw EOrmelError(QStringLiteral("'%1' не является допустимым значением").arg(text));
}

QString Formatted(const TField* f, const QString& fallback, const Decimal& v)
{
    return db::FormatFloat(f && !f->DisplayFormat().isEmpty() ? f->DisplayFormat() : fallback, v);
}

// The kinds typed into a line: text, numbers, dates.
class TLineFactory : public TValueKindFactory {
public:
    QWidget* CreateWidget(QWidget* AParent, const TField* AField) const override
    {
        auto* e = new QLineEdit(AParent);
        Setup(e, AField);
        return e;
    }
    Variant WidgetValue(const QWidget* w) const override
    {
        const QString t = static_cast<const QLineEdit*>(w)->text().trimmed();
        return t.isEmpty() ? Variant::Null() : Parse(t);
    }
    void SetWidgetValue(QWidget* w, const Variant& v) const override
    {
        // every change of the record shows every field again: an unchanged text keeps its caret and costs nothing
        auto* e = static_cast<QLineEdit*>(w);
        const QString text = v.IsEmptyOrNull() ? QString() : EditText(v);
        if (e->text() != text) {
            e->setText(text);
            // a value longer than its line reads from its start, as typed text would not
            if (!e->hasFocus())
                e->setCursorPosition(0);
        }
    }
    void SetWidgetReadOnly(QWidget* w, bool r) const override { static_cast<QLineEdit*>(w)->setReadOnly(r); }
    void ConnectEdited(QWidget* w, std::function<void()> f) const override
    {
        QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, w, [f = std::move(f)] { f(); });
    }

    bool SetUpFor(QWidget* w, const TField* f) const override { return Refit(static_cast<QLineEdit*>(w), f); }

protected:
    virtual void Setup(QLineEdit*, const TField*) const { }
    // what Setup did for the field the line was made for, done for this one
    virtual bool Refit(QLineEdit*, const TField*) const { return true; }
    virtual Variant Parse(const QString& t) const = 0;
    virtual QString EditText(const Variant& v) const { return v.AsString(); }
};

class TTextFactory : public TLineFactory {
public:
    TValueKind Kind() const override { return TValueKind::vkText; }
    // a field with an edit mask shows its value as the mask lays it out
    QString DisplayText(const TField* f, const Variant& v) const override
    {
        return f && !f->EditMask().isEmpty() && !v.IsEmptyOrNull() ? MaskedText(f->EditMask(), v.AsString()) : v.AsString();
    }
    bool ShowsOwnText() const override { return true; }

protected:
    void Setup(QLineEdit* e, const TField* f) const override
    {
        if (const int n = MaxLength(f); n > 0)
            e->setMaxLength(n);
    }
    bool Refit(QLineEdit* e, const TField* f) const override
    {
        const int n = MaxLength(f);
        e->setMaxLength(n > 0 ? n : 32767); // a line's own limit
        return true;
    }
    // a size counts characters only for text; a number's size is its decimals and would cut its text
    static int MaxLength(const TField* f)
    {
        return f && f->Size() > 0 && VarTypeOf(f->DataType()) == VarType::String ? f->Size() : 0;
    }
    Variant Parse(const QString& t) const override { return Variant(t); }
};

class TIntegerFactory : public TLineFactory {
public:
    TValueKind Kind() const override { return TValueKind::vkInteger; }
    bool RightAligned() const override { return true; }
    QString DisplayText(const TField* f, const Variant& v) const override
    {
        if (v.IsEmptyOrNull())
            return {};
        return Formatted(f, QStringLiteral("0"), Decimal::FromInt(v.AsInt64()));
    }

protected:
    void Setup(QLineEdit* e, const TField*) const override
    {
        e->setValidator(new TNumberValidator(0, 19, e));
        e->setAlignment(Qt::AlignRight);
    }
    Variant Parse(const QString& t) const override
    {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            BadValue(t);
        return n >= INT32_MIN && n <= INT32_MAX ? Variant(static_cast<int32_t>(n)) : Variant(static_cast<int64_t>(n));
    }
};

// A number line shows its value as grids do while it is read-only or another editor has the focus
// ("12 345,67"), and as it is typed while the clerk edits it ("12345,67"): the line keeps both texts of
// the value shown and switches between them as its focus and read-only state change. A text the clerk
// typed is never replaced.
class TShownNumber : public QObject {
public:
    explicit TShownNumber(QLineEdit* ALine)
        : QObject(ALine)
    {
        ALine->installEventFilter(this);
    }
    static constexpr const char* kShown = "ormelShownText";
    static constexpr const char* kPlain = "ormelPlainText";
    static void Show(QLineEdit* e, const QString& AShown, const QString& APlain)
    {
        e->setProperty(kShown, AShown);
        e->setProperty(kPlain, APlain);
        Switch(e, Grouped(e) ? AShown : APlain);
    }
    // the value shown, read-only, or not being edited
    static bool Grouped(const QLineEdit* e) { return e->isReadOnly() || !e->hasFocus(); }
    // the other text of the value when the line still holds one of the two
    static void Follow(QLineEdit* e)
    {
        const QString shown = e->property(kShown).toString(), plain = e->property(kPlain).toString();
        if (shown != plain && (e->text() == shown || e->text() == plain))
            Switch(e, Grouped(e) ? shown : plain);
    }
    // what the line holds as typed text: its grouped text is the value's plain one
    static QString Typed(const QLineEdit* e)
    {
        const QVariant shown = e->property(kShown);
        return shown.isValid() && e->text() == shown.toString() ? e->property(kPlain).toString() : e->text();
    }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        // after the editor's own handling: a value left is written first, then shown grouped
        if (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut)
            if (auto* e = qobject_cast<QLineEdit*>(o))
                Follow(e);
        return false;
    }

private:
    static void Switch(QLineEdit* e, const QString& AText)
    {
        if (e->text() == AText)
            return; // an unchanged text keeps its caret and costs nothing
        e->setText(AText);
        // a value longer than its line reads from its start, as typed text would not
        if (!e->hasFocus())
            e->setCursorPosition(0);
    }
};

class TFixedFactory : public TLineFactory {
public:
    explicit TFixedFactory(bool currency)
        : FCurrency(currency)
    {
    }
    TValueKind Kind() const override { return FCurrency ? TValueKind::vkCurrency : TValueKind::vkFixed; }
    bool RightAligned() const override { return true; }
    QString DisplayText(const TField* f, const Variant& v) const override
    {
        if (v.IsEmptyOrNull())
            return {};
        return Shown(
            f && !f->DisplayFormat().isEmpty() ? f->DisplayFormat() : QString(), FCurrency || (f && IsMoneyField(*f)), v);
    }
    Variant WidgetValue(const QWidget* w) const override
    {
        const QString t = TShownNumber::Typed(static_cast<const QLineEdit*>(w)).trimmed();
        return t.isEmpty() ? Variant::Null() : Parse(t);
    }
    void SetWidgetValue(QWidget* w, const Variant& v) const override
    {
        auto* e = static_cast<QLineEdit*>(w);
        if (v.IsEmptyOrNull()) {
            TShownNumber::Show(e, QString(), QString());
            return;
        }
        const QString plain = EditText(v);
        QString shown = Shown(e->property("ormelDisplayFormat").toString(), FCurrency || e->property("ormelMoney").toBool(), v);
        // a format that shows nothing for a value (its zero section) would pass for an empty field
        if (shown.isEmpty())
            shown = plain;
        TShownNumber::Show(e, shown, plain);
    }
    void SetWidgetReadOnly(QWidget* w, bool r) const override
    {
        auto* e = static_cast<QLineEdit*>(w);
        e->setReadOnly(r);
        TShownNumber::Follow(e);
    }

protected:
    int Scale(const TField* f) const
    {
        return FCurrency ? 4 : f && f->DataType() != TFieldType::ftFloat && f->Size() > 0 ? f->Size() : -1;
    }
    void Setup(QLineEdit* e, const TField* f) const override
    {
        new TShownNumber(e);
        Refit(e, f);
        e->setAlignment(Qt::AlignRight);
    }
    // the validator may be an editor's own: the line stays only for as many decimals
    bool Refit(QLineEdit* e, const TField* f) const override
    {
        e->setProperty("ormelDisplayFormat", f ? f->DisplayFormat() : QString());
        e->setProperty("ormelMoney", f && IsMoneyField(*f));
        const int scale = Scale(f);
        if (e->property("ormelScale").isValid())
            return e->property("ormelScale").toInt() == scale;
        // digits, one comma or point, at most the field's decimals
        e->setProperty("ormelScale", scale);
        e->setValidator(new TNumberValidator(scale, 0, e));
        return true;
    }
    Variant Parse(const QString& t) const override
    {
        Decimal d;
        if (!Decimal::TryParse(
                QString(t).remove(FormatSettings::Current().ThousandSeparator).remove(QChar(0xA0)).remove(QLatin1Char(' ')), d))
            BadValue(t);
        if (FCurrency) {
            Currency c;
            if (!d.TryToCurrency(c))
                BadValue(t);
            return Variant(c);
        }
        return Variant(d);
    }
    QString EditText(const Variant& v) const override
    {
        // money as it is written: two decimals, more only when there are more
        if (FCurrency)
            return db::FormatFloat(QStringLiteral("0.00##"), v.AsDecimal());
        return db::NumberText(Exact(v));
    }

private:
    // a field's own format first, then money grouped by thousands, any other number as typed
    QString Shown(const QString& AFormat, bool AMoney, const Variant& v) const
    {
        if (!AFormat.isEmpty())
            return db::FormatFloat(AFormat, Exact(v));
        if (AMoney)
            return db::MoneyText(Exact(v));
        return db::NumberText(Exact(v));
    }
    static Decimal Exact(const Variant& v)
    {
        if (v.Type() == VarType::Double)
            return Decimal::FromDouble(v.AsFloat(), 15).Normalized();
        Decimal d;
        return v.TryAsDecimal(d) ? d : Decimal();
    }
    bool FCurrency;
};

class TDateFactory : public TLineFactory {
public:
    explicit TDateFactory(bool withTime)
        : FWithTime(withTime)
    {
    }
    TValueKind Kind() const override { return FWithTime ? TValueKind::vkDateTime : TValueKind::vkDate; }
    QString DisplayText(const TField* f, const Variant& v) const override
    {
        if (v.IsEmptyOrNull())
            return {};
        if (f && !f->DisplayFormat().isEmpty())
            return db::FormatDateTime(f->DisplayFormat(), v.AsDateTime());
        return FWithTime ? db::DateText(v.AsDateTime()) : db::FormatDateTime(QStringLiteral("dd.mm.yyyy"), v.AsDateTime());
    }

protected:
    void Setup(QLineEdit* e, const TField*) const override
    {
        e->setPlaceholderText(FWithTime ? QStringLiteral("дд.мм.гггг чч:мм") : QStringLiteral("дд.мм.гггг"));
    }
    Variant Parse(const QString& t) const override
    {
        TDateTime d;
        if (!TryStrToDateTime(t, d))
            BadValue(t);
        return Variant(FWithTime ? d : d.DateOf());
    }
    // a moment at midnight is edited as the date it is
    QString EditText(const Variant& v) const override
    {
        return FWithTime ? db::DateText(v.AsDateTime()) : db::FormatDateTime(DefaultFormat(), v.AsDateTime());
    }

private:
    QString DefaultFormat() const { return FWithTime ? QStringLiteral("dd.mm.yyyy hh:nn") : QStringLiteral("dd.mm.yyyy"); }
    bool FWithTime;
};

// A flag: a boolean field, a one-letter text field holding "Y" or "N", or a text field that names its
// two words (a "yes" word or nothing).
class TFlagFactory : public TValueKindFactory {
public:
    TValueKind Kind() const override { return TValueKind::vkFlag; }
    QWidget* CreateWidget(QWidget* AParent, const TField* AField) const override
    {
        auto* c = new QCheckBox(AParent);
        SetUpFor(c, AField);
        return c;
    }
    bool SetUpFor(QWidget* w, const TField* AField) const override
    {
        w->setProperty("ormelYN", AField && VarTypeOf(AField->DataType()) == VarType::String);
        w->setProperty("ormelYes", FlagWords(AField).value(0));
        return true;
    }
    Variant WidgetValue(const QWidget* w) const override
    {
        auto* c = static_cast<const QCheckBox*>(w);
        if (c->isTristate() && c->checkState() == Qt::PartiallyChecked)
            return Variant::Null();
        const bool on = c->isChecked();
        if (const QString yes = c->property("ormelYes").toString(); !yes.isEmpty())
            return on ? Variant(yes) : Variant::Null();
        if (c->property("ormelYN").toBool())
            return Variant(on ? QStringLiteral("Y") : QStringLiteral("N"));
        return Variant(on);
    }
    void SetWidgetValue(QWidget* w, const Variant& v) const override
    {
        auto* c = static_cast<QCheckBox*>(w);
        if (v.IsEmptyOrNull() && c->isTristate())
            c->setCheckState(Qt::PartiallyChecked);
        else {
            const QString yes = c->property("ormelYes").toString();
            c->setChecked(IsOn(v) || (!yes.isEmpty() && v.IsString() && v.AsString().trimmed() == yes.trimmed()));
        }
    }
    void SetWidgetReadOnly(QWidget* w, bool r) const override
    {
        w->setAttribute(Qt::WA_TransparentForMouseEvents, r);
        w->setFocusPolicy(r ? Qt::NoFocus : Qt::StrongFocus);
    }
    void ConnectEdited(QWidget* w, std::function<void()> f) const override
    {
        QObject::connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, w, [f = std::move(f)] { f(); });
    }
    QString DisplayText(const TField* f, const Variant& v) const override
    {
        const QStringList words = FlagWords(f);
        // a flag spelt in words that is not set reads "no" too
        if (v.IsEmptyOrNull())
            return words.isEmpty() ? QString() : words[1];
        // a letter other than the two is shown as it is rather than read as "no"
        if (v.IsString() && !IsFlagText(f, v.AsString()))
            return v.AsString();
        if (f && !f->DisplayFormat().isEmpty()) {
            const QStringList parts = f->DisplayFormat().split(QLatin1Char(';'));
            return FlagIsOn(f, v) ? parts.value(0) : parts.value(1);
        }
        return IsOn(v) ? QStringLiteral("Да") : QStringLiteral("Нет");
    }
    static bool IsOn(const Variant& v) { return FlagIsOn(nullptr, v); }
};

class TLookupFactory : public TValueKindFactory {
public:
    TValueKind Kind() const override { return TValueKind::vkLookup; }
    QWidget* CreateWidget(QWidget* AParent, const TField* AField) const override
    {
        auto* c = new TLookupCombo(AParent);
        if (AField && AField->Lookup())
            c->SetList(AField->LookupDataSet(), AField->LookupKeyFields(), AField->LookupResultField());
        return c;
    }
    bool SetUpFor(QWidget* w, const TField* AField) const override
    {
        // as a new combo has it: the list of a lookup field, else none until its editor gives one
        auto* c = static_cast<TLookupCombo*>(w);
        c->SetKey(Variant::Null()); // the old field's key is not looked up in the new list
        if (AField && AField->Lookup())
            c->SetList(AField->LookupDataSet(), AField->LookupKeyFields(), AField->LookupResultField());
        else
            c->SetList(nullptr, QString(), QString());
        return true;
    }
    Variant WidgetValue(const QWidget* w) const override { return static_cast<const TLookupCombo*>(w)->Key(); }
    void SetWidgetValue(QWidget* w, const Variant& v) const override { static_cast<TLookupCombo*>(w)->SetKey(v); }
    void SetWidgetReadOnly(QWidget* w, bool r) const override { static_cast<TLookupCombo*>(w)->SetReadOnly(r); }
    void ConnectEdited(QWidget* w, std::function<void()> f) const override
    {
        QObject::connect(static_cast<TLookupCombo*>(w), &QComboBox::activated, w, [f = std::move(f)] { f(); });
    }
    QString DisplayText(const TField*, const Variant& v) const override { return v.AsString(); }
    bool ShowsOwnText() const override { return true; }
};

class TMemoFactory : public TValueKindFactory {
public:
    TValueKind Kind() const override { return TValueKind::vkMemo; }
    QWidget* CreateWidget(QWidget* AParent, const TField*) const override { return new QPlainTextEdit(AParent); }
    bool SetUpFor(QWidget*, const TField*) const override { return true; }
    Variant WidgetValue(const QWidget* w) const override
    {
        const QString t = static_cast<const QPlainTextEdit*>(w)->toPlainText();
        return t.isEmpty() ? Variant::Null() : Variant(t);
    }
    void SetWidgetValue(QWidget* w, const Variant& v) const override
    {
        // the record's every change shows every field again: laying out an unchanged text anew is the costly part,
        // and keeping it keeps the caret and the undo steps too
        auto* e = static_cast<QPlainTextEdit*>(w);
        const QString text = v.AsString();
        if (e->toPlainText() == text)
            return;
        w->setProperty("ormelSetting", true);
        e->setPlainText(text);
        w->setProperty("ormelSetting", false);
    }
    void SetWidgetReadOnly(QWidget* w, bool r) const override { static_cast<QPlainTextEdit*>(w)->setReadOnly(r); }
    void ConnectEdited(QWidget* w, std::function<void()> f) const override
    {
        auto* e = static_cast<QPlainTextEdit*>(w);
        // textChanged fires for setPlainText too; only the user's typing counts
        QObject::connect(e->document(), &QTextDocument::contentsChange, w, [e, f = std::move(f)](int, int, int) {
            if (!e->property("ormelSetting").toBool())
                f();
        });
    }
    QString DisplayText(const TField*, const Variant& v) const override
    {
        const QString t = v.AsString();
        const qsizetype eol = t.indexOf(QLatin1Char('\n'));
        return eol < 0 ? t : t.left(eol).trimmed() + QStringLiteral("…");
    }
};

class TBlobFactory : public TValueKindFactory {
public:
    TValueKind Kind() const override { return TValueKind::vkBlob; }
    bool SetUpFor(QWidget*, const TField*) const override { return true; }
    QWidget* CreateWidget(QWidget* AParent, const TField*) const override
    {
        auto* l = new QLabel(AParent);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return l;
    }
    Variant WidgetValue(const QWidget* w) const override
    {
        const QVariant v = w->property("ormelBytes");
        return v.isValid() ? Variant(v.toByteArray()) : Variant::Null();
    }
    void SetWidgetValue(QWidget* w, const Variant& v) const override
    {
        w->setProperty("ormelBytes", v.IsEmptyOrNull() ? QVariant() : QVariant(v.AsBytes()));
        static_cast<QLabel*>(w)->setText(DisplayText(nullptr, v));
    }
    void SetWidgetReadOnly(QWidget*, bool) const override { }
    void ConnectEdited(QWidget*, std::function<void()>) const override { }
    QString DisplayText(const TField*, const Variant& v) const override
    {
        if (v.IsEmptyOrNull())
            return QStringLiteral("(нет)");
        return QStringLiteral("(двоичные данные, %1 байт)").arg(v.AsBytes().size());
    }
};

std::array<std::unique_ptr<TValueKindFactory>, kValueKindCount>& Registry()
{
    static std::array<std::unique_ptr<TValueKindFactory>, kValueKindCount> r = [] {
        std::array<std::unique_ptr<TValueKindFactory>, kValueKindCount> a;
        a[size_t(TValueKind::vkText)] = std::make_unique<TTextFactory>();
        a[size_t(TValueKind::vkInteger)] = std::make_unique<TIntegerFactory>();
        a[size_t(TValueKind::vkFixed)] = std::make_unique<TFixedFactory>(false);
        a[size_t(TValueKind::vkCurrency)] = std::make_unique<TFixedFactory>(true);
        a[size_t(TValueKind::vkDate)] = std::make_unique<TDateFactory>(false);
        a[size_t(TValueKind::vkDateTime)] = std::make_unique<TDateFactory>(true);
        a[size_t(TValueKind::vkFlag)] = std::make_unique<TFlagFactory>();
        a[size_t(TValueKind::vkLookup)] = std::make_unique<TLookupFactory>();
        a[size_t(TValueKind::vkMemo)] = std::make_unique<TMemoFactory>();
        a[size_t(TValueKind::vkBlob)] = std::make_unique<TBlobFactory>();
        return a;
    }();
    return r;
}

} // namespace

QString MaskedText(const QString& AMask, const QString& AText)
{
    QString mask = AMask;
    // a trailing ";c" names the blank character, which a shown value does not need
    if (mask.size() >= 2 && mask[mask.size() - 2] == QLatin1Char(';'))
        mask.chop(2);
    QString out;
    QString separators; // those before the next place, written once a character fills it
    int at = 0;
    enum { Keep, Upper, Lower } letterCase = Keep;
    for (int m = 0; m < mask.size() && at < AText.size(); ++m) {
        const QChar k = mask[m];
        if (k == QLatin1Char('>') || k == QLatin1Char('<') || k == QLatin1Char('!')) {
            letterCase = k == QLatin1Char('>') ? Upper : k == QLatin1Char('<') ? Lower : Keep;
            continue;
        }
        const bool escaped = k == QLatin1Char('\\') && m + 1 < mask.size();
        const QChar kind = escaped ? mask[++m] : k;
        bool accepts = false;
        switch (escaped ? ' ' : kind.toLatin1()) {
        case 'A':
        case 'a': accepts = AText[at].isLetter(); break;
        case 'N':
        case 'n': accepts = AText[at].isLetterOrNumber(); break;
        case 'X':
        case 'x': accepts = AText[at].isPrint(); break;
        case '9':
        case '0': accepts = AText[at].isDigit(); break;
        case 'D':
        case 'd': accepts = AText[at].isDigit() && (kind == QLatin1Char('d') || AText[at] != QLatin1Char('0')); break;
        case '#': accepts = AText[at].isDigit() || AText[at] == QLatin1Char('+') || AText[at] == QLatin1Char('-'); break;
        case 'H':
        case 'h': accepts = QStringLiteral("0123456789abcdefABCDEF").contains(AText[at]); break;
        case 'B':
        case 'b': accepts = AText[at] == QLatin1Char('0') || AText[at] == QLatin1Char('1'); break;
        default: // a separator
            separators += kind;
            // one the text holds is its own: written even when nothing follows it
            if (AText[at] == kind) {
                ++at;
                out += separators;
                separators.clear();
            }
            continue;
        }
        if (!accepts)
            return AText;
        out += separators;
        separators.clear();
        const QChar c = AText[at++];
        out += letterCase == Upper ? c.toUpper() : letterCase == Lower ? c.toLower() : c;
    }
    return at < AText.size() ? AText : out;
}

const TValueKindFactory& FactoryOf(TValueKind AKind)
{
    return *Registry()[size_t(AKind)];
}

std::unique_ptr<TValueKindFactory> RegisterFactory(std::unique_ptr<TValueKindFactory> AFactory)
{
    auto& slot = Registry()[size_t(AFactory->Kind())];
    std::swap(slot, AFactory);
    return AFactory;
}

QWidget* CreateSearchWidget(const TField& AField, QWidget* AParent)
{
    const TValueKindFactory& f = FactoryOf(AField);
    QWidget* w = f.CreateWidget(AParent, &AField);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
    }
    return w;
}

Variant SearchValue(const TField& AField, const QWidget* AWidget)
{
    return FactoryOf(AField).WidgetValue(AWidget);
}

} // namespace ormel::ui
