/*
 * Turns formula text into a tree and computes that tree against a row of cell strings, giving text
 * back. Parse checks the length and hands the text to TParser, whose tokenizer and recursive
 * descent build TNode objects; Compute then walks the tree through Eval, passing TValue results
 * upward, and converts the last one with ToText. Failures take two separate routes: parsing throws
 * a QString that ends up in FErrorText, while evaluation throws TEvalError, which ends as an empty
 * result. Parse must succeed before Compute can yield anything, and one parsed tree can serve many
 * rows.
 */
#include "VtFormula.h"

#include "VtDateValue.h"
#include "VtOutsideText.h"
#include "VtSheetFile.h"
#include "VtUtils.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <vector>

namespace {

// Raised while evaluating; the whole result becomes empty.
struct TEvalError
{
};

// Day numbers within the years 1 to 9999.
TDateTime DateFromDays(double days)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // The upper bound is exclusive to let in fractions, that is times, on the last day.
    if (!(days >= -693593 && days < 2958466))
        throw TEvalError();
    return TDateTime::FromDays(days);
}

// Tagged value passed between nodes. Kind tells which field counts: Number for Num and Bool, Text
// for Str, When for Date. A default-constructed value is an empty string.
struct TValue
{
    enum TKind { Num, Str, Bool, Date } Kind = Str;
    double Number = 0;
    QString Text;
    TDateTime When;

    static TValue FromNumber(double v)
    {
        // Overflow and NaN from arithmetic in Eval are caught here, so operators can compute first
        // and let this check decide.
        if (!std::isfinite(v))
            throw TEvalError();
        TValue r;
        r.Kind = Num;
        r.Number = v;
        return r;
    }
    static TValue FromText(QString s)
    {
        // Caps the text a node may return, so joined strings cannot keep growing as they pass up
        // the tree.
        if (s.size() > TVtFormula::MaxStringChars)
            throw TEvalError();
        TValue r;
        r.Kind = Str;
        r.Text = std::move(s);
        return r;
    }
    static TValue FromBool(bool b)
    {
        TValue r;
        r.Kind = Bool;
        r.Number = b ? 1 : 0;
        return r;
    }
    static TValue FromDate(const TDateTime &d)
    {
        TValue r;
        r.Kind = Date;
        r.When = d;
        return r;
    }

    bool IsNumeric() const { return Kind == Num || Kind == Bool; }

    // Looser than the arithmetic operators, which refuse a Str before getting here: function
    // arguments go straight through this, so sum('2', 3) is 5 while '2' + 3 fails. A Date gives
    // its day number.
    double ToNumber() const
    {
        switch (Kind) {
        case Num:
        case Bool:
            return Number;
        case Date:
            return When.ToDays();
        case Str:
            break;
        }
        // Quoted digits are still a number; anything else ('' included) is not.
        if (IsNumericText(Text)) {
            bool ok = false;
            const double v = Text.toDouble(&ok);
            if (ok && std::isfinite(v))
                return v;
        }
        throw TEvalError();
    }

    // Also the last step of Compute, so a comparison reaches the caller as 1 or 0. A date without
    // a time part prints as the day alone.
    QString ToText() const
    {
        switch (Kind) {
        case Num:
            return TVtSheetFile::NumberText(Number);
        case Bool:
            return Number != 0 ? QStringLiteral("1") : QStringLiteral("0");
        case Date:
            return When.HasTime() ? When.Date().toString(QStringLiteral("yyyy-MM-dd ")) + When.Time().toString(QStringLiteral("HH:mm:ss"))
                                  : When.Date().toString(QStringLiteral("yyyy-MM-dd"));
        case Str:
            break;
        }
        return Text;
    }

    // A plain number is taken as a day number and range-checked by DateFromDays. A Bool is refused
    // although it also holds a Number, so a comparison result cannot pass for a date.
    TDateTime ToDate() const
    {
        switch (Kind) {
        case Date:
            return When;
        case Num:
            return DateFromDays(Number);
        case Bool:
            throw TEvalError();
        case Str:
            break;
        }
        if (Text.trimmed().isEmpty())
            throw TEvalError();
        // Cell text is outside data: only a day the calendar has.
        const std::optional<TDateTime> d = VtReadOutsideDate(Text, vdfSeparated | vdfCompact | vdfTime);
        if (!d)
            throw TEvalError();
        return *d;
    }

    bool IsTrue() const
    {
        switch (Kind) {
        case Num:
        case Bool:
            return Number != 0;
        case Date:
            return When.MSecs() != 0;
        case Str:
            break;
        }
        // Text is tested by spelling, not by value: '0' and 'FALSE' are false, but a quoted '00'
        // is true.
        return !Text.isEmpty() && Text != u"0" && Text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
};

// Fixes how many Args a node has: none for Constant and Column, one for Not and Negate, two for
// Or, And, the comparisons and the arithmetic, and for Call whatever kFunctions allows.
enum class TOp {
    Constant,
    Column,
    Or,
    And,
    Not,
    Negate,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Add,
    Sub,
    Mul,
    Div,
    Call,
};

enum class TFunc {
    Int, Frac, Abs, Max, Min, Avg, Sum, Iff, IsNumber, Length, Trim, Upper, Lower, MidStr, Pos, Concat,
    Date, Now, DayOfWeek, Year, Month, Day, EncodeDate, FormatDate,
};

// The argument limits are enforced by ParseWord while parsing. Eval relies on that and indexes
// Args without checking the size.
struct TFuncInfo
{
    const char *Name;
    TFunc Func;
    int MinArgs;
    int MaxArgs; // -1: any number
};

// A new function needs a TFunc value, a row here and a case in TNode::Eval. Without the row the
// parser does not know the name; without the case each call ends in an empty result.
const TFuncInfo kFunctions[] = {
    {"int", TFunc::Int, 1, 1},           {"frac", TFunc::Frac, 1, 1},
    {"abs", TFunc::Abs, 1, 1},           {"max", TFunc::Max, 1, -1},
    {"min", TFunc::Min, 1, -1},          {"avg", TFunc::Avg, 1, -1},
    {"sum", TFunc::Sum, 1, -1},          {"iff", TFunc::Iff, 3, 3},
    {"isnumber", TFunc::IsNumber, 1, 1}, {"length", TFunc::Length, 1, 1},
    {"trim", TFunc::Trim, 1, 1},         {"uppercase", TFunc::Upper, 1, 1},
    {"lowercase", TFunc::Lower, 1, 1},   {"midstr", TFunc::MidStr, 3, 3},
    {"pos", TFunc::Pos, 2, 2},           {"concat", TFunc::Concat, 1, -1},
    {"date", TFunc::Date, 1, 1},         {"now", TFunc::Now, 0, 0},
    {"dayofweek", TFunc::DayOfWeek, 1, 1}, {"year", TFunc::Year, 1, 1},
    {"month", TFunc::Month, 1, 1},       {"day", TFunc::Day, 1, 1},
    {"encodedate", TFunc::EncodeDate, 3, 3}, {"formatdate", TFunc::FormatDate, 2, 2},
};

const TFuncInfo *FindFunction(const QString &name)
{
    for (const TFuncInfo &f : kFunctions) {
        if (name.compare(QLatin1String(f.Name), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace

// One operation of the parsed formula, owning its operands through Args. Op decides which of the
// other fields is read; Column counts from 1, as in the formula text.
struct TVtFormula::TNode
{
    TOp Op = TOp::Constant;
    TValue Value;     // Constant
    int Column = 0;   // Column
    // Read only when Op is Call; the default has no meaning for other nodes.
    TFunc Func = TFunc::Int;
    std::vector<std::unique_ptr<TNode>> Args;

    TValue Eval(const QStringList &cells) const;
};

namespace {

using TNodePtr = std::unique_ptr<TVtFormula::TNode>;

TNodePtr MakeNode(TOp op)
{
    auto n = std::make_unique<TVtFormula::TNode>();
    n->Op = op;
    return n;
}

// The left operand must stay in Args[0]: subtraction, division, the ordering comparisons and
// short-circuiting all depend on it.
TNodePtr MakeBinary(TOp op, TNodePtr left, TNodePtr right)
{
    TNodePtr n = MakeNode(op);
    n->Args.push_back(std::move(left));
    n->Args.push_back(std::move(right));
    return n;
}

// Recursive descent over the text, one token of look-ahead.
class TParser
{
public:
    TParser(const QString &text, bool unquoted, int columnCount)
        : FText(text), FUnquoted(unquoted), FColumns(columnCount)
    {
    }

    // Loads the first token, since every Parse method expects its token to be ready, then parses
    // from the lowest precedence. Fail and TDepth throw a QString, which is caught here and
    // becomes the error; on success error is left untouched.
    TNodePtr Run(QString &error)
    {
        try {
            NextToken();
            TNodePtr root = ParseOr();
            // ParseOr stops at the first token it cannot use, so without this test "1 2" would be
            // accepted as 1. Positions in messages count from 1.
            if (FKind != TTok::End)
                Fail(QStringLiteral("第 %1 个字符处多余的内容").arg(FTokStart + 1));
            return root;
        } catch (const QString &why) {
            error = why;
            return nullptr;
        }
    }

private:
    enum class TTok { End, Number, String, Word, Column, Op, LParen, RParen, Comma };

    [[noreturn]] void Fail(const QString &why) { throw why; }

    // Skips white space and reads one token: the type goes to FKind, the content to FTok, FNumber
    // or FColumn. The previous content is overwritten, so a caller that still needs it must copy
    // it before advancing.
    void NextToken()
    {
        const qsizetype n = FText.size();
        while (FPos < n && FText.at(FPos).isSpace())
            ++FPos;
        FTokStart = FPos;
        FTok.clear();
        if (FPos >= n) {
            FKind = TTok::End;
            return;
        }
        const QChar ch = FText.at(FPos);
        // A dot starts a number only when a digit follows, so .5 is read as a number and a lone
        // dot falls through to the unrecognized character error.
        if (ch.isDigit() || (ch == u'.' && FPos + 1 < n && FText.at(FPos + 1).isDigit())) {
            qsizetype p = FPos;
            while (p < n && FText.at(p).isDigit() && FText.at(p).unicode() < 128)
                ++p;
            if (p < n && FText.at(p) == u'.') {
                ++p;
                while (p < n && FText.at(p).isDigit() && FText.at(p).unicode() < 128)
                    ++p;
            }
            // The exponent is looked at through q and taken only if a digit follows the e and its
            // optional sign. 2e3 is one number, 2000, while 2e stays the number 2 followed by the
            // word e.
            if (p < n && (FText.at(p) == u'e' || FText.at(p) == u'E')) {
                qsizetype q = p + 1;
                if (q < n && (FText.at(q) == u'+' || FText.at(q) == u'-'))
                    ++q;
                if (q < n && FText.at(q).isDigit()) {
                    while (q < n && FText.at(q).isDigit() && FText.at(q).unicode() < 128)
                        ++q;
                    p = q;
                }
            }
            FTok = FText.mid(FPos, p - FPos);
            FPos = p;
            bool ok = false;
            FNumber = FTok.toDouble(&ok);
            if (!ok || !std::isfinite(FNumber))
                Fail(QStringLiteral("数字“%1”超出范围").arg(FTok));
            FKind = TTok::Number;
            return;
        }
        if (ch == u'\'' || ch == u'"') {
            qsizetype p = FPos + 1;
            QString s;
            for (;;) {
                if (p >= n)
                    Fail(QStringLiteral("第 %1 个字符处的字符串没有结束").arg(FTokStart + 1));
                // A doubled quote stands for one quote inside the string: 'it''s' gives it's. Only
                // the quote that opened the string counts, so the other kind can appear in it
                // undoubled.
                if (FText.at(p) == ch) {
                    if (p + 1 < n && FText.at(p + 1) == ch) {
                        s += ch;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += FText.at(p++);
            }
            FTok = s;
            FPos = p;
            FKind = TTok::String;
            return;
        }
        if (ch == u'[') {
            qsizetype p = FPos + 1;
            if (p >= n || FText.at(p) != QChar(0x5217)) // 列
                Fail(QStringLiteral("第 %1 个字符处的列引用无效").arg(FTokStart + 1));
            ++p;
            const qsizetype digits = p;
            while (p < n && FText.at(p).isDigit() && FText.at(p).unicode() < 128)
                ++p;
            // No spaces are allowed inside the brackets, and at most five digits, which keeps
            // toInt within range.
            if (p == digits || p >= n || FText.at(p) != u']' || p - digits > 5)
                Fail(QStringLiteral("第 %1 个字符处的列引用无效").arg(FTokStart + 1));
            const int col = FText.mid(digits, p - digits).toInt();
            // Columns count from 1. The upper limit is checked only when a positive column count
            // was given; otherwise a column beyond the row shows up in Eval as empty text.
            if (col < 1 || (FColumns > 0 && col > FColumns))
                Fail(QStringLiteral("没有第 %1 列").arg(col));
            FColumn = col;
            FPos = p + 1;
            FKind = TTok::Column;
            return;
        }
        // isLetter covers any script, so Chinese words are read as words as well. Keywords,
        // function names and bare strings are told apart later, in the parser.
        if (ch.isLetter() || ch == u'_') {
            qsizetype p = FPos;
            while (p < n && (FText.at(p).isLetterOrNumber() || FText.at(p) == u'_'))
                ++p;
            FTok = FText.mid(FPos, p - FPos);
            FPos = p;
            FKind = TTok::Word;
            return;
        }
        // Steps past the character before the switch, so FPos already points at a possible second
        // half of <=, >= or <>.
        ++FPos;
        switch (ch.unicode()) {
        case '(':
            FKind = TTok::LParen;
            return;
        case ')':
            FKind = TTok::RParen;
            return;
        case ',':
            FKind = TTok::Comma;
            return;
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
            FKind = TTok::Op;
            FTok = ch;
            return;
        case '<':
        case '>':
            FKind = TTok::Op;
            FTok = ch;
            if (FPos < n && (FText.at(FPos) == u'=' || (ch == u'<' && FText.at(FPos) == u'>')))
                FTok += FText.at(FPos++);
            return;
        default:
            Fail(QStringLiteral("第 %1 个字符“%2”无法识别").arg(FTokStart + 1).arg(ch));
        }
    }

    // Compares the whole token, so asking for < does not match <=.
    bool IsOp(const char *op) const { return FKind == TTok::Op && FTok == QLatin1String(op); }
    bool IsWord(const char *word) const
    {
        return FKind == TTok::Word && FTok.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Counts open recursion for as long as it lives. It sits in ParseOr, which brackets and
    // function arguments re-enter, and in the prefix branches of ParseUnary, which call
    // themselves; every recursive path passes one of these. For ((1)) the count reaches 3. If the
    // constructor throws, the destructor does not run and the count stays raised, which does not
    // matter because the parse ends there.
    struct TDepth
    {
        int &D;
        explicit TDepth(TParser &p) : D(p.FDepth)
        {
            if (++D > TVtFormula::MaxNesting)
                throw QStringLiteral("公式嵌套超过 %1 层").arg(TVtFormula::MaxNesting);
        }
        ~TDepth() { --D; }
    };

    // Lowest precedence level. Each level parses its operands with the next tighter one and loops
    // over its own operators, so equal operators group from the left. On return the current token
    // is the first one not consumed.
    TNodePtr ParseOr()
    {
        TDepth guard(*this);
        TNodePtr left = ParseAnd();
        while (IsWord("or")) {
            NextToken();
            left = MakeBinary(TOp::Or, std::move(left), ParseAnd());
        }
        return left;
    }

    TNodePtr ParseAnd()
    {
        TNodePtr left = ParseEquality();
        while (IsWord("and")) {
            NextToken();
            left = MakeBinary(TOp::And, std::move(left), ParseEquality());
        }
        return left;
    }

    // Binds more loosely than the ordering comparisons: 1 < 2 = 1 means (1 < 2) = 1, which
    // compares a true Bool with 1 and is true.
    TNodePtr ParseEquality()
    {
        TNodePtr left = ParseRelation();
        for (;;) {
            TOp op;
            if (IsOp("="))
                op = TOp::Eq;
            else if (IsOp("<>"))
                op = TOp::Ne;
            else
                return left;
            NextToken();
            left = MakeBinary(op, std::move(left), ParseRelation());
        }
    }

    // Chained comparisons are not range tests. 3 > 2 > 1 becomes (3 > 2) > 1, that is 1 > 1, which
    // is false.
    TNodePtr ParseRelation()
    {
        TNodePtr left = ParseAdditive();
        for (;;) {
            TOp op;
            if (IsOp("<"))
                op = TOp::Lt;
            else if (IsOp(">"))
                op = TOp::Gt;
            else if (IsOp("<="))
                op = TOp::Le;
            else if (IsOp(">="))
                op = TOp::Ge;
            else
                return left;
            NextToken();
            left = MakeBinary(op, std::move(left), ParseAdditive());
        }
    }

    // The loop gives left grouping: 10 - 4 - 3 is (10 - 4) - 3 = 3. Recursing for the right side
    // instead would give 9.
    TNodePtr ParseAdditive()
    {
        TNodePtr left = ParseMultiplicative();
        for (;;) {
            TOp op;
            if (IsOp("+"))
                op = TOp::Add;
            else if (IsOp("-"))
                op = TOp::Sub;
            else
                return left;
            NextToken();
            left = MakeBinary(op, std::move(left), ParseMultiplicative());
        }
    }

    TNodePtr ParseMultiplicative()
    {
        TNodePtr left = ParseUnary();
        for (;;) {
            TOp op;
            if (IsOp("*"))
                op = TOp::Mul;
            else if (IsOp("/"))
                op = TOp::Div;
            else
                return left;
            NextToken();
            left = MakeBinary(op, std::move(left), ParseUnary());
        }
    }

    // Prefix operators bind tighter than all binary ones, including "not": not 1 = 2 is read as
    // (not 1) = 2.
    TNodePtr ParseUnary()
    {
        if (IsWord("not") || IsOp("-")) {
            // The operator has to be remembered before NextToken replaces the token.
            const TOp op = IsOp("-") ? TOp::Negate : TOp::Not;
            TDepth guard(*this);
            NextToken();
            TNodePtr n = MakeNode(op);
            n->Args.push_back(ParseUnary());
            return n;
        }
        // A prefix plus leaves no node, so nothing checks its operand: +'a' is still the text a,
        // while -'a' fails in Eval.
        if (IsOp("+")) {
            TDepth guard(*this);
            NextToken();
            return ParseUnary();
        }
        return ParsePrimary();
    }

    // Expects the current token to start an operand and leaves the token after it as current.
    // Brackets need no node of their own, as the shape of the tree already holds the grouping.
    TNodePtr ParsePrimary()
    {
        switch (FKind) {
        case TTok::Number: {
            TNodePtr n = MakeNode(TOp::Constant);
            n->Value = TValue::FromNumber(FNumber);
            NextToken();
            return n;
        }
        case TTok::String: {
            TNodePtr n = MakeNode(TOp::Constant);
            // Quoted digits remain a Str here, unlike a column cell with the same digits, which
            // Eval turns into a number.
            n->Value = TValue::FromText(FTok);
            NextToken();
            return n;
        }
        case TTok::Column: {
            TNodePtr n = MakeNode(TOp::Column);
            n->Column = FColumn;
            NextToken();
            return n;
        }
        case TTok::LParen: {
            NextToken();
            TNodePtr inner = ParseOr();
            if (FKind != TTok::RParen)
                Fail(QStringLiteral("第 %1 个字符处缺少右括号").arg(FTokStart + 1));
            NextToken();
            return inner;
        }
        case TTok::Word:
            return ParseWord();
        case TTok::End:
            Fail(QStringLiteral("公式不完整"));
        default:
            Fail(QStringLiteral("第 %1 个字符处缺少运算对象").arg(FTokStart + 1));
        }
    }

    // Decides what a word means by the token after it. With a bracket it must be a known function;
    // without one, now is still a call, and any other word, function names included, is plain text
    // if unquoted strings are allowed and an error otherwise.
    TNodePtr ParseWord()
    {
        // Copied because NextToken below overwrites FTok and FTokStart, and both are needed for
        // the lookup and the messages.
        const QString word = FTok;
        const qsizetype start = FTokStart;
        if (IsWord("and") || IsWord("or") || IsWord("not"))
            Fail(QStringLiteral("第 %1 个字符处缺少运算对象").arg(start + 1));
        NextToken();
        const TFuncInfo *f = FindFunction(word);
        if (FKind == TTok::LParen && f) {
            NextToken();
            TNodePtr n = MakeNode(TOp::Call);
            n->Func = f->Func;
            if (FKind != TTok::RParen) {
                for (;;) {
                    // After a comma another argument is required: in max(1,) ParseOr meets the
                    // closing bracket and fails.
                    n->Args.push_back(ParseOr());
                    if (FKind == TTok::Comma) {
                        NextToken();
                        continue;
                    }
                    break;
                }
            }
            if (FKind != TTok::RParen)
                Fail(QStringLiteral("第 %1 个字符处缺少右括号").arg(FTokStart + 1));
            NextToken();
            const int count = int(n->Args.size());
            if (count < f->MinArgs || (f->MaxArgs >= 0 && count > f->MaxArgs))
                Fail(QStringLiteral("函数 %1 的参数个数不对").arg(word));
            return n;
        }
        if (FKind == TTok::LParen)
            Fail(QStringLiteral("没有函数 %1").arg(word));
        if (f && f->Func == TFunc::Now) {
            TNodePtr n = MakeNode(TOp::Call);
            n->Func = TFunc::Now;
            return n;
        }
        if (!FUnquoted)
            Fail(QStringLiteral("第 %1 个字符处的“%2”不是字符串，请加引号").arg(start + 1).arg(word));
        TNodePtr n = MakeNode(TOp::Constant);
        n->Value = TValue::FromText(word);
        return n;
    }

    // Held by reference, so the caller's text must outlive the parser. The finished tree does not
    // refer to it.
    const QString &FText;
    bool FUnquoted;
    int FColumns;
    qsizetype FPos = 0;
    qsizetype FTokStart = 0;
    TTok FKind = TTok::End;
    QString FTok;
    double FNumber = 0;
    int FColumn = 0;
    int FDepth = 0;
};

// Returns a negative, zero or positive result. Two values that are not Str are compared as
// numbers, dates by day number; a Str on either side makes it a text comparison ignoring case. So
// '10' < '9' is true as text, while cells read as numbers compare by value.
int Compare(const TValue &a, const TValue &b)
{
    const bool aNum = a.Kind != TValue::Str;
    const bool bNum = b.Kind != TValue::Str;
    if (aNum && bNum) {
        const double x = a.ToNumber();
        const double y = b.ToNumber();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.ToText(), b.ToText(), Qt::CaseInsensitive);
}

int ToInt(const TValue &v)
{
    // Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The range test must come before the
    // cast, because converting a double that does not fit an int is undefined.
    const double d = std::trunc(v.ToNumber());
    if (d < -2147483647.0 || d > 2147483647.0)
        throw TEvalError();
    return int(d);
}

// Scans from left to right and replaces yyyy, mm, dd, hh, nn and ss in any letter case. Minutes
// are nn, since mm is the month: yyyy-mm-dd hh:nn gives 2024-03-05 14:07. Everything else, a lone
// m or yy included, is copied as it stands.
QString FormatDate(const QString &format, const TDateTime &when)
{
    const QDate d = when.Date();
    const QTime t = when.Time();
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QStringView rest = QStringView(format).mid(i);
        if (rest.startsWith(QLatin1String("yyyy"), Qt::CaseInsensitive)) {
            out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += 4;
            continue;
        }
        struct
        {
            const char *Token;
            int Value;
        } const twos[] = {{"mm", d.month()}, {"dd", d.day()}, {"hh", t.hour()}, {"nn", t.minute()}, {"ss", t.second()}};
        bool matched = false;
        for (const auto &two : twos) {
            if (rest.startsWith(QLatin1String(two.Token), Qt::CaseInsensitive)) {
                out += QStringLiteral("%1").arg(two.Value, 2, 10, QLatin1Char('0'));
                i += 2;
                matched = true;
                break;
            }
        }
        if (!matched)
            out += format.at(i++);
    }
    return out;
}

} // namespace

// Computes the operands recursively and combines them by Op. Any TEvalError leaves the whole walk,
// so one failing operand that gets evaluated empties the entire result.
TValue TVtFormula::TNode::Eval(const QStringList &cells) const
{
    switch (Op) {
    case TOp::Constant:
        return Value;
    case TOp::Column: {
        // value() returns an empty string for an index outside the list, so a short row reads as
        // having empty cells.
        const QString cell = cells.value(Column - 1);
        if (IsNumericText(cell)) {
            bool ok = false;
            const double v = cell.toDouble(&ok);
            if (ok && std::isfinite(v))
                return TValue::FromNumber(v);
        }
        // A cell holding a date also stays text. Adding a day to it directly fails; it has to go
        // through date() first.
        return TValue::FromText(cell);
    }
    case TOp::Or:
        // The right side is evaluated only when the left is false, so 1 or 1/0 gives true instead
        // of failing. "and" likewise stops at a false left side.
        return TValue::FromBool(Args[0]->Eval(cells).IsTrue() || Args[1]->Eval(cells).IsTrue());
    case TOp::And:
        return TValue::FromBool(Args[0]->Eval(cells).IsTrue() && Args[1]->Eval(cells).IsTrue());
    case TOp::Not:
        return TValue::FromBool(!Args[0]->Eval(cells).IsTrue());
    case TOp::Negate: {
        const TValue v = Args[0]->Eval(cells);
        // Refuses even quoted digits, in line with the binary operators below.
        if (v.Kind == TValue::Str)
            throw TEvalError();
        return TValue::FromNumber(-v.ToNumber());
    }
    case TOp::Eq:
    case TOp::Ne:
    case TOp::Lt:
    case TOp::Gt:
    case TOp::Le:
    case TOp::Ge: {
        const int c = Compare(Args[0]->Eval(cells), Args[1]->Eval(cells));
        switch (Op) {
        case TOp::Eq:
            return TValue::FromBool(c == 0);
        case TOp::Ne:
            return TValue::FromBool(c != 0);
        case TOp::Lt:
            return TValue::FromBool(c < 0);
        case TOp::Gt:
            return TValue::FromBool(c > 0);
        case TOp::Le:
            return TValue::FromBool(c <= 0);
        default:
            return TValue::FromBool(c >= 0);
        }
    }
    case TOp::Add:
    case TOp::Sub:
    case TOp::Mul:
    case TOp::Div: {
        const TValue a = Args[0]->Eval(cells);
        const TValue b = Args[1]->Eval(cells);
        if (a.Kind == TValue::Str || b.Kind == TValue::Str) {
            // Two strings join; a string never silently turns into a number.
            if (Op == TOp::Add && a.Kind == TValue::Str && b.Kind == TValue::Str)
                return TValue::FromText(a.Text + b.Text);
            throw TEvalError();
        }
        // A date plus a number, in either order, is again a date; two dates fall through to plain
        // addition of their day numbers.
        if (Op == TOp::Add && (a.Kind == TValue::Date) != (b.Kind == TValue::Date))
            return TValue::FromDate(DateFromDays(a.ToNumber() + b.ToNumber()));
        // A date minus a number is a date. A date minus a date falls through to a number of days:
        // 1 March 2024 minus 28 February 2024 gives 2.
        if (Op == TOp::Sub && a.Kind == TValue::Date && b.Kind != TValue::Date)
            return TValue::FromDate(DateFromDays(a.ToNumber() - b.ToNumber()));
        const double x = a.ToNumber();
        const double y = b.ToNumber();
        switch (Op) {
        case TOp::Add:
            return TValue::FromNumber(x + y);
        case TOp::Sub:
            return TValue::FromNumber(x - y);
        case TOp::Mul:
            return TValue::FromNumber(x * y);
        default:
            if (y == 0)
                throw TEvalError();
            return TValue::FromNumber(x / y);
        }
    }
    case TOp::Call:
        break;
    }

    // Evaluates an argument on demand and anew at each call, so a case that needs a value twice
    // should keep it in a variable.
    auto arg = [&](size_t i) { return Args[i]->Eval(cells); };
    switch (Func) {
    case TFunc::Iff:
        // Only the chosen branch is evaluated, which lets iff([列2] = 0, 0, [列1] / [列2]) guard its
        // own division.
        return arg(0).IsTrue() ? arg(1) : arg(2);
    case TFunc::Int:
        return TValue::FromNumber(std::trunc(arg(0).ToNumber()));
    case TFunc::Frac: {
        const double x = arg(0).ToNumber();
        // Keeps the sign of the input: -2.75 gives -0.75.
        return TValue::FromNumber(x - std::trunc(x));
    }
    case TFunc::Abs:
        return TValue::FromNumber(std::fabs(arg(0).ToNumber()));
    case TFunc::Max:
    case TFunc::Min:
    case TFunc::Avg:
    case TFunc::Sum: {
        // Starts from the first argument, which the minimum of one argument guarantees, so max and
        // min need no artificial start value. An empty or non-numeric cell is not skipped but
        // fails the whole call. avg(1, 2, 6) adds up to 9 and divides by 3.
        double acc = arg(0).ToNumber();
        for (size_t i = 1; i < Args.size(); ++i) {
            const double x = arg(i).ToNumber();
            if (Func == TFunc::Max)
                acc = std::max(acc, x);
            else if (Func == TFunc::Min)
                acc = std::min(acc, x);
            else
                acc += x;
        }
        if (Func == TFunc::Avg)
            acc /= double(Args.size());
        return TValue::FromNumber(acc);
    }
    // Bool and Date values give false. An argument that fails to evaluate still empties the result
    // rather than giving false.
    case TFunc::IsNumber: {
        const TValue v = arg(0);
        if (v.Kind == TValue::Num)
            return TValue::FromBool(true);
        bool ok = false;
        const double d = v.Text.toDouble(&ok);
        return TValue::FromBool(v.Kind == TValue::Str && IsNumericText(v.Text) && ok && std::isfinite(d));
    }
    case TFunc::Length:
        return TValue::FromNumber(double(arg(0).ToText().size()));
    case TFunc::Trim:
        return TValue::FromText(arg(0).ToText().trimmed());
    case TFunc::Upper:
        return TValue::FromText(arg(0).ToText().toUpper());
    case TFunc::Lower:
        return TValue::FromText(arg(0).ToText().toLower());
    case TFunc::MidStr: {
        const QString s = arg(0).ToText();
        // Positions count from 1, so midstr('abcdef', 2, 3) is bcd. A start below 1 is raised to 1
        // without shortening the length: -1 with length 3 gives abc.
        const int from = std::max(ToInt(arg(1)), 1);
        const int len = std::max(ToInt(arg(2)), 0);
        if (from > s.size())
            return TValue::FromText(QString());
        return TValue::FromText(s.mid(from - 1, len));
    }
    case TFunc::Pos: {
        const QString t = arg(0).ToText();
        const QString s = arg(1).ToText();
        // The text to find comes first. The result counts from 1, and the -1 of a failed search
        // becomes 0; an empty search text is set to 0 explicitly, as indexOf would find it at the
        // start. Case matters here, unlike in Compare.
        return TValue::FromNumber(t.isEmpty() ? 0 : double(s.indexOf(t, 0, Qt::CaseSensitive) + 1));
    }
    case TFunc::Concat: {
        QString s;
        for (size_t i = 0; i < Args.size(); ++i) {
            s += arg(i).ToText();
            // Checked after each argument, so joining stops at the first one that goes over the
            // limit.
            if (s.size() > TVtFormula::MaxStringChars)
                throw TEvalError();
        }
        return TValue::FromText(s);
    }
    case TFunc::Date:
        return TValue::FromDate(arg(0).ToDate());
    case TFunc::Now:
        return TValue::FromDate(TDateTime::Now());
    case TFunc::DayOfWeek:
        // Qt counts Monday as 1 to Sunday as 7; this shifts to Sunday as 1: 7 % 7 + 1 = 1, and
        // Saturday gives 6 % 7 + 1 = 7.
        return TValue::FromNumber(arg(0).ToDate().Date().dayOfWeek() % 7 + 1);
    case TFunc::Year:
        return TValue::FromNumber(arg(0).ToDate().Year());
    case TFunc::Month:
        return TValue::FromNumber(arg(0).ToDate().Month());
    case TFunc::Day:
        return TValue::FromNumber(arg(0).ToDate().Day());
    case TFunc::EncodeDate: {
        const int y = ToInt(arg(0));
        const int m = ToInt(arg(1));
        const int d = ToInt(arg(2));
        // Must precede the casts to quint16, where a month of 65539 would wrap around to 3. Zeros
        // pass this test and are left to SafeEncodeDate.
        if (y < 0 || y > 9999 || m < 0 || m > 65535 || d < 0 || d > 65535)
            throw TEvalError();
        return TValue::FromDate(SafeEncodeDate(quint16(y), quint16(m), quint16(d)));
    }
    case TFunc::FormatDate: {
        const QString format = arg(0).ToText();
        return TValue::FromText(FormatDate(format, arg(1).ToDate()));
    }
    }
    // Reached only by a function that has no case above.
    throw TEvalError();
}

// The special members are defined here, where TNode is complete, because destroying the owned tree
// needs its full type.
TVtFormula::TVtFormula() = default;
TVtFormula::~TVtFormula() = default;
TVtFormula::TVtFormula(TVtFormula &&) noexcept = default;
TVtFormula &TVtFormula::operator=(TVtFormula &&) noexcept = default;

// Drops the previous tree and error first, so after a failed Parse the object holds no formula and
// Compute returns an empty string.
bool TVtFormula::Parse(const QString &text, bool unquotedStrings, int columnCount)
{
    FRoot.reset();
    FErrorText.clear();
    if (text.size() > MaxFormulaChars) {
        FErrorText = QStringLiteral("公式超过 %1 个字符").arg(MaxFormulaChars);
        return false;
    }
    if (text.trimmed().isEmpty()) {
        FErrorText = QStringLiteral("公式是空的");
        return false;
    }
    TParser parser(text, unquotedStrings, columnCount);
    FRoot = parser.Run(FErrorText);
    return FRoot != nullptr;
}

// Does not change the tree. An empty return can mean no parsed formula, a failed evaluation or a
// formula whose result is empty text; the caller cannot tell these apart.
QString TVtFormula::Compute(const QStringList &cells) const
{
    if (!FRoot)
        return QString();
    try {
        return FRoot->Eval(cells).ToText();
    } catch (...) {
        // Type errors, division by zero, dates that do not read, limits.
        return QString();
    }
}

// Checks only what parsing can see: syntax, function names, argument counts and column numbers.
// 'a' * 2 passes here and fails later in Compute.
bool TVtFormula::Test(const QString &text, bool unquotedStrings, int columnCount)
{
    TVtFormula f;
    return f.Parse(text, unquotedStrings, columnCount);
}

// Parses the text on each call and discards the error message; for many rows, one Parse followed
// by repeated Compute calls avoids the repeated work.
QString TVtFormula::Evaluate(const QString &text, const QStringList &cells, bool unquotedStrings)
{
    TVtFormula f;
    if (!f.Parse(text, unquotedStrings))
        return QString();
    return f.Compute(cells);
}
