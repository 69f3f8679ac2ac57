/*
 * Compiles a filter text into a tree of nodes once and then tests records against that tree.
 * Parser reads the text one token ahead and descends from or through and and not to single
 * predicates, resolving field names to slots and converting constants as it goes, so a bad filter
 * raises while it is being built. Eval walks the tree for one record, reading fields through the
 * record layout. Logic is three-valued: a comparison with a null is Unknown, and only Evaluate
 * reduces that to a plain yes or no.
 */
#include "db/FilterExpression.h"

#include <QStringView>

namespace ormel::db {

namespace {
enum class Tri : uint8_t { False, True, Unknown };

// Unknown stays Unknown: negating a comparison with a null does not make it true.
Tri Not(Tri t)
{
    return t == Tri::Unknown ? t : (t == Tri::True ? Tri::False : Tri::True);
}

enum class TokKind : uint8_t { End, Ident, String, Number, Op, LParen, RParen, Comma };

struct Token {
    TokKind Kind = TokKind::End;
    QString Text;
    int Pos = 0;
};

enum class Op : uint8_t { Eq, Ne, Lt, Gt, Le, Ge };

// Only the latest % is remembered: on a mismatch it swallows one more character and matching
// resumes behind it. "xabyab" against "%ab" matches the first ab, fails at y, and succeeds once
// the % has taken "xaby".
bool WildMatch(QStringView s, QStringView p, bool ci)
{
    // iterative matcher for % (any run) and _ (one character)
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    auto same = [ci](QChar a, QChar b) { return ci ? a.toCaseFolded() == b.toCaseFolded() : a == b; };
    while (si < s.size()) {
        if (pi < p.size() && p[pi] != u'%' && (p[pi] == u'_' || same(p[pi], s[si]))) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == u'%') {
            starP = pi++;
            starS = si;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may only be % signs, each matching an
    // empty run.
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}
} // namespace

// K decides which members count. And, Or, Compare and Like use A and B, NotN and IsNull use A
// alone, and In is evaluated from List. Children are owned, so releasing the root releases the
// tree.
struct TFilterExpression::Node {
    enum Kind : uint8_t { And, Or, NotN, Compare, IsNull, Like, In, Operand } K;
    std::unique_ptr<Node> A, B;
    std::vector<std::unique_ptr<Node>> List; // In
    Op Cmp = Op::Eq;
    bool Negate = false;
    bool Partial = false; // 'abc*' compared as a prefix
    // operands
    int Slot = -1;
    // Set for a field operand, which is then read from Slot; null marks a constant held in Value.
    const TField* Field = nullptr;
    Variant Value;

    explicit Node(Kind k)
        : K(k)
    {
    }
};

namespace {
using NodePtr = std::unique_ptr<TFilterExpression::Node>;
using Node = TFilterExpression::Node;

// Each Parse method starts with FTok on its first unread token and leaves it on the first token it
// did not use. The text is held by reference, so it must outlive the parser.
class Parser {
public:
    Parser(const QString& text, const TDataSet& ds, TFilterOptions opts)
        : FText(text)
        , FDataSet(ds)
        , FOptions(opts)
    {
        // Loads the first token; the Parse methods expect one to be waiting.
        Advance();
    }

    // The whole text must be one condition: anything left over is an error, and so is an empty
    // text, where ParseOperand meets the end.
    NodePtr Parse()
    {
        NodePtr n = ParseOr();
        if (FTok.Kind != TokKind::End)
            Fail(QStringLiteral("unexpected '%1'").arg(FTok.Text));
        return n;
    }

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        // Positions count from 0 inside the parser and from 1 in the message.
        DatabaseError(QLatin1String(msg::FilterSyntax).arg(what).arg(FTok.Pos + 1), &FDataSet);
    }

    // A name in brackets or double quotes is never a keyword, so a field called Like can be
    // written as [Like].
    bool IsWord(const char* w) const
    {
        return FTok.Kind == TokKind::Ident && SameName(FTok.Text, QLatin1String(w)) && !FBracketed;
    }

    void Advance()
    {
        const int n = static_cast<int>(FText.size());
        while (FPos < n && FText[FPos].isSpace())
            ++FPos;
        FTok = Token();
        // Set before the token is read, so an error inside it, such as an unterminated text,
        // points to its start.
        FTok.Pos = FPos;
        FBracketed = false;
        if (FPos >= n)
            return;
        const QChar c = FText[FPos];
        if (c == u'\'') {
            QString s;
            ++FPos;
            for (;;) {
                if (FPos >= n)
                    Fail(QStringLiteral("unterminated text"));
                if (FText[FPos] == u'\'') {
                    // A doubled quote inside a text stands for one: 'a''b' reads as a'b.
                    if (FPos + 1 < n && FText[FPos + 1] == u'\'') {
                        s += u'\'';
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                s += FText[FPos++];
            }
            FTok.Kind = TokKind::String;
            FTok.Text = s;
        } else if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? QChar(u']') : QChar(u'"');
            int e = static_cast<int>(FText.indexOf(close, FPos + 1));
            if (e < 0)
                Fail(QStringLiteral("unterminated name"));
            FTok.Kind = TokKind::Ident;
            FTok.Text = FText.mid(FPos + 1, e - FPos - 1);
            FBracketed = true;
            // Names have no escape; the first closing mark ends them.
            FPos = e + 1;
        } else if (c.isDigit() || ((c == u'.' || c == u'-') && FPos + 1 < n && FText[FPos + 1].isDigit())) {
            int s = FPos++;
            while (FPos < n && (FText[FPos].isDigit() || FText[FPos] == u'.'))
                ++FPos;
            FTok.Kind = TokKind::Number;
            FTok.Text = FText.mid(s, FPos - s);
        } else if (c.isLetter() || c == u'_') {
            int s = FPos;
            while (FPos < n && (FText[FPos].isLetterOrNumber() || FText[FPos] == u'_' || FText[FPos] == u'.'))
                ++FPos;
            FTok.Kind = TokKind::Ident;
            FTok.Text = FText.mid(s, FPos - s);
        } else if (c == u'(' || c == u')' || c == u',') {
            FTok.Kind = c == u'(' ? TokKind::LParen : (c == u')' ? TokKind::RParen : TokKind::Comma);
            FTok.Text = c;
            ++FPos;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            int s = FPos++;
            // Two-character operators are read whole. "==" also becomes one token here and is
            // refused in ParsePredicate, whose table does not list it.
            if (FPos < n && (FText[FPos] == u'=' || (c == u'<' && FText[FPos] == u'>')))
                ++FPos;
            FTok.Kind = TokKind::Op;
            FTok.Text = FText.mid(s, FPos - s);
            if (FTok.Text == QLatin1String("!"))
                Fail(QStringLiteral("unexpected '!'"));
        } else {
            FTok.Text = c;
            Fail(QStringLiteral("unexpected '%1'").arg(c));
        }
    }

    // Or binds loosest: "a = 1 or b = 2 and c = 3" becomes Or(a = 1, And(b = 2, c = 3)). Chains
    // grow to the left, each new node taking the tree so far as its A.
    NodePtr ParseOr()
    {
        NodePtr l = ParseAnd();
        while (IsWord("or")) {
            Advance();
            auto n = std::make_unique<Node>(Node::Or);
            n->A = std::move(l);
            n->B = ParseAnd();
            l = std::move(n);
        }
        return l;
    }

    NodePtr ParseAnd()
    {
        NodePtr l = ParseNot();
        while (IsWord("and")) {
            Advance();
            auto n = std::make_unique<Node>(Node::And);
            n->A = std::move(l);
            n->B = ParseNot();
            l = std::move(n);
        }
        return l;
    }

    // Not covers just the next predicate, so "not a = 1 and b = 2" is And(NotN(a = 1), b = 2). The
    // recursion allows repeated nots.
    NodePtr ParseNot()
    {
        if (IsWord("not")) {
            Advance();
            auto n = std::make_unique<Node>(Node::NotN);
            n->A = ParseNot();
            return n;
        }
        return ParsePredicate();
    }

    NodePtr ParsePredicate()
    {
        // Parentheses enclose a whole condition, never an operand: after "(a)" a following "= 1"
        // is reported as unexpected.
        if (FTok.Kind == TokKind::LParen) {
            Advance();
            NodePtr n = ParseOr();
            if (FTok.Kind != TokKind::RParen)
                Fail(QStringLiteral("')' expected"));
            Advance();
            return n;
        }
        NodePtr left = ParseOperand();
        if (FTok.Kind == TokKind::Op) {
            static const struct {
                const char* Text;
                Op O;
            } ops[]
                = {{"=", Op::Eq}, {"<>", Op::Ne}, {"!=", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}};
            auto n = std::make_unique<Node>(Node::Compare);
            bool known = false;
            for (const auto& o : ops)
                if (FTok.Text == QLatin1String(o.Text)) {
                    n->Cmp = o.O;
                    known = true;
                }
            if (!known)
                Fail(QStringLiteral("unexpected '%1'").arg(FTok.Text));
            Advance();
            n->A = std::move(left);
            n->B = ParseOperand();
            // Must follow the setting of Cmp and both operands, since Bind looks at all three.
            Bind(*n);
            return n;
        }
        if (IsWord("is")) {
            Advance();
            auto n = std::make_unique<Node>(Node::IsNull);
            if (IsWord("not")) {
                n->Negate = true;
                Advance();
            }
            if (!IsWord("null"))
                Fail(QStringLiteral("'null' expected"));
            Advance();
            n->A = std::move(left);
            return n;
        }
        bool negate = false;
        if (IsWord("not")) {
            negate = true;
            Advance();
            // "not" after an operand is accepted only as part of "not like" or "not in"; a plain
            // negation stands in front of the operand.
            if (!IsWord("like") && !IsWord("in"))
                Fail(QStringLiteral("'like' or 'in' expected"));
        }
        if (IsWord("like")) {
            Advance();
            auto n = std::make_unique<Node>(Node::Like);
            n->Negate = negate;
            n->A = std::move(left);
            n->B = ParseOperand();
            return n;
        }
        if (IsWord("in")) {
            Advance();
            if (FTok.Kind != TokKind::LParen)
                Fail(QStringLiteral("'(' expected"));
            Advance();
            auto n = std::make_unique<Node>(Node::In);
            n->Negate = negate;
            // "x in (1, 2)" becomes one Compare per item, each with its own copy of the left
            // operand, so Bind can convert every constant separately. Cmp keeps its default Eq,
            // which lets an item such as 'ab*' work as a prefix too. An empty list fails in
            // ParseOperand at the closing parenthesis.
            for (;;) {
                auto cmp = std::make_unique<Node>(Node::Compare);
                cmp->A = std::make_unique<Node>(Node::Operand);
                cmp->A->Slot = left->Slot;
                cmp->A->Field = left->Field;
                cmp->A->Value = left->Value;
                cmp->B = ParseOperand();
                Bind(*cmp);
                n->List.push_back(std::move(cmp));
                if (FTok.Kind == TokKind::Comma) {
                    Advance();
                    continue;
                }
                if (FTok.Kind != TokKind::RParen)
                    Fail(QStringLiteral("')' expected"));
                Advance();
                break;
            }
            n->A = std::move(left);
            return n;
        }
        return left; // a boolean field or constant on its own
    }

    NodePtr ParseOperand()
    {
        auto n = std::make_unique<Node>(Node::Operand);
        if (FTok.Kind == TokKind::Op || FTok.Kind == TokKind::End || FTok.Kind == TokKind::RParen || FTok.Kind == TokKind::Comma)
            Fail(FTok.Kind == TokKind::End ? QStringLiteral("operand expected")
                                           : QStringLiteral("unexpected '%1'").arg(FTok.Text));
        switch (FTok.Kind) {
        case TokKind::String: n->Value = FTok.Text; break;
        case TokKind::Number: {
            bool ok = false;
            if (FTok.Text.contains(u'.')) {
                Decimal d;
                ok = Decimal::TryParse(FTok.Text, d);
                n->Value = d;
            } else {
                qlonglong v = FTok.Text.toLongLong(&ok);
                // Whole numbers take the narrower kind where they fit: 5 is stored as 32 bits,
                // 3000000000 as 64. One beyond 64 bits leaves ok false and is refused below.
                n->Value
                    = (v >= INT32_MIN && v <= INT32_MAX) ? Variant(static_cast<int32_t>(v)) : Variant(static_cast<int64_t>(v));
            }
            if (!ok)
                Fail(QStringLiteral("bad number '%1'").arg(FTok.Text));
            break;
        }
        case TokKind::Ident:
            // These words are constants only when written bare; [null] looks for a field of that
            // name.
            if (!FBracketed && SameName(FTok.Text, QLatin1String("null")))
                n->Value = Variant::Null();
            else if (!FBracketed && SameName(FTok.Text, QLatin1String("true")))
                n->Value = true;
            else if (!FBracketed && SameName(FTok.Text, QLatin1String("false")))
                n->Value = false;
            else {
                const TField* f = FDataSet.FindField(FTok.Text);
                if (!f)
                    DatabaseError(QLatin1String(msg::FieldNotFound).arg(FTok.Text), &FDataSet);
                n->Field = f;
                // The slot is kept so that evaluation needs no look-up by name for each record.
                n->Slot = f->Slot();
            }
            break;
        case TokKind::LParen: Fail(QStringLiteral("unexpected '('"));
        default: break;
        }
        Advance();
        return n;
    }

    // A constant compared with a field takes the field's kind once, here: a date text becomes a date.
    void Bind(Node& cmp)
    {
        // The field may stand on either side. Two fields, two constants or a null constant are
        // left as they are.
        Node* f = cmp.A->Field ? cmp.A.get() : (cmp.B->Field ? cmp.B.get() : nullptr);
        Node* c = cmp.A->Field ? cmp.B.get() : cmp.A.get();
        if (!f || c->Field || c->Value.IsEmptyOrNull())
            return;
        const bool textField = SlotKindOf(f->Field->DataType()) == TSlotKind::String;
        if (textField) {
            QString s = c->Value.AsString();
            // Against a text field, 'ab*' under = or <> loses its star and is compared as the
            // prefix "ab". Other operators, a constant that is not text, or foNoPartialCompare
            // keep the constant whole.
            if ((cmp.Cmp == Op::Eq || cmp.Cmp == Op::Ne) && !(FOptions & foNoPartialCompare) && s.endsWith(u'*')
                && c->Value.IsString()) {
                s.chop(1);
                cmp.Partial = true;
            }
            c->Value = s;
            return;
        }
        // Has to come before Convert, which would fit the constant to the field's own kind and
        // could change what a comparison such as "< 9.5" means. It may also replace a numeric text
        // with its number in place.
        if (KeepsExactness(*f->Field, c->Value))
            return;
        try {
            c->Value = f->Field->Convert(c->Value);
        } catch (const EDatabaseError&) {
            // The field's conversion error is replaced by one that speaks of the filter.
            DatabaseError(QLatin1String(msg::FilterTypeMismatch).arg(f->Field->FieldName()), &FDataSet);
        }
    }

    const QString& FText;
    const TDataSet& FDataSet;
    TFilterOptions FOptions;
    int FPos = 0;
    Token FTok;
    bool FBracketed = false;
};

Variant OperandValue(const Node& n, const TRecordLayout& l, const std::byte* rec)
{
    return n.Field ? l.Get(rec, n.Slot) : n.Value;
}

// Recursive and without side effects on the tree or the record. ci applies to text comparison and
// pattern matching alike.
Tri Eval(const Node& n, const TRecordLayout& l, const std::byte* rec, bool ci)
{
    switch (n.K) {
    case Node::And: {
        Tri a = Eval(*n.A, l, rec, ci);
        // One False settles an and even when the other side is Unknown, so the right side is
        // skipped. Or does the same with True.
        if (a == Tri::False)
            return a;
        Tri b = Eval(*n.B, l, rec, ci);
        if (b == Tri::False)
            return b;
        return a == Tri::True && b == Tri::True ? Tri::True : Tri::Unknown;
    }
    case Node::Or: {
        Tri a = Eval(*n.A, l, rec, ci);
        if (a == Tri::True)
            return a;
        Tri b = Eval(*n.B, l, rec, ci);
        if (b == Tri::True)
            return b;
        return a == Tri::False && b == Tri::False ? Tri::False : Tri::Unknown;
    }
    case Node::NotN: return Not(Eval(*n.A, l, rec, ci));
    case Node::IsNull: {
        bool isNull = n.A->Field ? l.IsNull(rec, n.A->Slot) : n.A->Value.IsEmptyOrNull();
        // Always True or False, never Unknown, which makes it the way to pick out records with
        // nulls.
        return isNull != n.Negate ? Tri::True : Tri::False;
    }
    case Node::Compare: {
        int c;
        if (n.Partial) {
            const Node& f = n.A->Field ? *n.A : *n.B;
            const Node& k = n.A->Field ? *n.B : *n.A;
            if (l.IsNull(rec, f.Slot))
                return Tri::Unknown;
            bool starts
                = l.TextView(rec, f.Slot).startsWith(k.Value.Get<QString>(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            // With Eq the text must start with the prefix, with Ne it must not; a null text has
            // already been answered as Unknown.
            return (starts == (n.Cmp == Op::Eq)) ? Tri::True : Tri::False;
        }
        if (n.A->Field && !n.B->Field) {
            if (l.IsNull(rec, n.A->Slot) || n.B->Value.IsEmptyOrNull())
                return Tri::Unknown;
            c = l.CompareValue(rec, n.A->Slot, n.B->Value, ci);
        } else if (n.B->Field && !n.A->Field) {
            if (l.IsNull(rec, n.B->Slot) || n.A->Value.IsEmptyOrNull())
                return Tri::Unknown;
            // The field is on the right but is compared first, so the sign is turned back: for "5
            // < Qty" with Qty 7, the positive result becomes negative and Lt holds.
            c = -l.CompareValue(rec, n.B->Slot, n.A->Value, ci);
        } else {
            // Two fields or two constants; both values are fetched and compared as variants.
            Variant a = OperandValue(*n.A, l, rec), b = OperandValue(*n.B, l, rec);
            if (a.IsEmptyOrNull() || b.IsEmptyOrNull())
                return Tri::Unknown;
            c = Variant::Compare(a, b, ci);
        }
        bool r = false;
        switch (n.Cmp) {
        case Op::Eq: r = c == 0; break;
        case Op::Ne: r = c != 0; break;
        case Op::Lt: r = c < 0; break;
        case Op::Gt: r = c > 0; break;
        case Op::Le: r = c <= 0; break;
        case Op::Ge: r = c >= 0; break;
        }
        return r ? Tri::True : Tri::False;
    }
    case Node::Like: {
        if (n.A->Field && !n.B->Field && n.B->Value.IsString() && l.Slot(n.A->Slot).Kind == TSlotKind::String) {
            // a text field against a pattern: matched in the record, no copy of the text
            if (l.IsNull(rec, n.A->Slot))
                return Tri::Unknown;
            return WildMatch(l.TextView(rec, n.A->Slot), n.B->Value.Get<QString>(), ci) != n.Negate ? Tri::True : Tri::False;
        }
        // The remaining combinations, such as a number field or a pattern taken from another
        // field, are matched on their text forms.
        Variant a = OperandValue(*n.A, l, rec), p = OperandValue(*n.B, l, rec);
        if (a.IsEmptyOrNull() || p.IsEmptyOrNull())
            return Tri::Unknown;
        bool m = a.IsString() && p.IsString() ? WildMatch(a.Get<QString>(), p.Get<QString>(), ci)
                                              : WildMatch(a.AsString(), p.AsString(), ci);
        return m != n.Negate ? Tri::True : Tri::False;
    }
    case Node::In: {
        Tri r = Tri::False;
        for (const auto& c : n.List) {
            Tri t = Eval(*c, l, rec, ci);
            if (t == Tri::True) {
                r = Tri::True;
                break;
            }
            // An Unknown item is remembered while the search for a match goes on. With x = 2, "x
            // in (1, null)" ends Unknown, and "not in" leaves it so: a null in the list keeps "not
            // in" from ever being True.
            if (t == Tri::Unknown)
                r = Tri::Unknown;
        }
        return n.Negate ? Not(r) : r;
    }
    case Node::Operand: {
        Variant v = OperandValue(n, l, rec);
        if (v.IsEmptyOrNull())
            return Tri::Unknown;
        bool b = false;
        // A value that cannot be read as a boolean counts as False.
        return v.TryAsBoolean(b) && b ? Tri::True : Tri::False;
    }
    }
    return Tri::False;
}
} // namespace

// The address of the dataset's layout is kept along with the slots in the tree, so the expression
// may be used only while that layout exists and describes the records passed in.
TFilterExpression::TFilterExpression(const QString& text, const TDataSet& dataSet, TFilterOptions options)
    : FLayout(&dataSet.Layout())
    , FCaseInsensitive(options & foCaseInsensitive)
{
    Parser p(text, dataSet, options);
    FRoot = p.Parse();
}

// Defined here, where Node is a complete type, as deleting the tree requires.
TFilterExpression::~TFilterExpression() = default;

// Unknown rejects the record just as False does: "not (a = 1)" does not accept a record whose a is
// null.
bool TFilterExpression::Evaluate(const std::byte* record) const
{
    return Eval(*FRoot, *FLayout, record, FCaseInsensitive) == Tri::True;
}

} // namespace ormel::db
