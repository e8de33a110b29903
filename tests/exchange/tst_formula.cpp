// The column formulas: one row per operator and function, the check the
// editor and the wizard make, the limits, and cells that look like formula
// text, which must change nothing but their own value.
#include "VtDateValue.h"
#include "VtFormula.h"
#include "VtTest.h"

namespace {

// The amount counts as income when one of the first three columns holds 收入.
const QString kIncome = QStringLiteral(
    "iff((pos(\"收入\",[列1])>0) or (pos(\"收入\",[列2])>0) or (pos(\"收入\",[列3])>0),[列4],\"\")");
// Exact negation of kIncome: each "or" of ">0" becomes an "and" of "<=0", so a row passes its
// column 4 to one of the two formulas and the other gives an empty string. Change both together,
// or an amount could land on both sides or on neither.
const QString kExpense = QStringLiteral(
    "iff((pos(\"收入\",[列1])<=0) and (pos(\"收入\",[列2])<=0) and (pos(\"收入\",[列3])<=0),[列4],\"\")");

// The bar separates cells, so a test cell can't contain one. An empty string still yields one
// empty cell, not an empty list.
QStringList Cells(const QString &joined)
{
    return joined.split(QLatin1Char('|'));
}

} // namespace

// Three groups of tests: compute() checks results through Evaluate, check() checks what the parser
// accepts, and the last one reuses a single parsed object over several rows.
class TestFormula : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each data row, even when a failed QCOMPARE has already returned from
    // the test, so the pinned clock can't leak into the next one.
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // An empty result stands both for a refused calculation, such as a division by zero, and for a
    // genuinely empty string, such as midstr past the end.
    void compute_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("result");
        // Operators and precedence.
        QTest::newRow("precedence") << "1+2*3-4/2" << "" << "5";
        QTest::newRow("parentheses") << "(1+2)*3" << "" << "9";
        QTest::newRow("unary minus") << "-[列1]*2" << "3" << "-6";
        // Leading zeros stay decimal: read as octal, the sum would be 8+24=32.
        QTest::newRow("leading zeros") << "010+030" << "" << "40";
        QTest::newRow("exponent") << "1.5e2" << "" << "150";
        // Results carry 15 significant digits, which is also why 0.1+0.2 further down prints as
        // 0.3 and not with a binary rounding tail.
        QTest::newRow("general form") << "1/3" << "" << "0.333333333333333";
        QTest::newRow("division by zero") << "[列1]/0" << "5" << "";
        QTest::newRow("strings join") << "'a'+\"b\"" << "" << "ab";
        QTest::newRow("string plus number is refused") << "[列1]+1" << "12元" << "";
        // If the empty string counted as zero, this would give 1.
        QTest::newRow("empty string is not zero") << "''+1" << "" << "";
        QTest::newRow("doubled quotes") << "'it''s '+\"say \"\"hi\"\"\"" << "" << "it's say \"hi\"";
        // Compared as text, "9" would sort after "10" and the result would be 0.
        QTest::newRow("numbers compare as numbers") << "[列1]<[列2]" << "9|10" << "1";
        QTest::newRow("strings ignore case") << "[列1]=\"ABC\"" << "abc" << "1";
        QTest::newRow("number against string as text") << "[列1]='10'" << "10" << "1";
        QTest::newRow("not equal") << "[列1]<>[列2]" << "a|A" << "0";
        QTest::newRow("greater or equal") << "[列1]>=2" << "2" << "1";
        QTest::newRow("less or equal") << "[列1]<=2" << "3" << "0";
        QTest::newRow("greater") << "[列1]>'b'" << "c" << "1";
        QTest::newRow("and or") << "1 and 0 or 1" << "" << "1";
        QTest::newRow("not binds tightest") << "not 0 and 1" << "" << "1";
        QTest::newRow("false string is false") << "not 'false'" << "" << "1";
        QTest::newRow("zero string is false") << "iff('0','t','f')" << "" << "f";
        QTest::newRow("keywords ignore case") << "1 AND Not 0" << "" << "1";
        // Functions.
        QTest::newRow("int toward zero") << "int(-2.7)" << "" << "-2";
        // The sign stays with the fraction, so int and frac add up to the input again: -2 + -0.75
        // = -2.75.
        QTest::newRow("frac") << "frac(-2.75)" << "" << "-0.75";
        QTest::newRow("abs") << "abs([列1])" << "-12.5" << "12.5";
        QTest::newRow("max") << "max(1,[列1],3)" << "7" << "7";
        QTest::newRow("min") << "min(4,[列1])" << "-1" << "-1";
        QTest::newRow("avg") << "avg(1,2,4)" << "" << "2.33333333333333";
        QTest::newRow("sum") << "sum([列1],[列2])" << "0.1|0.2" << "0.3";
        QTest::newRow("sum of text is refused") << "sum([列1])" << "abc" << "";
        QTest::newRow("iff true branch") << "iff([列1]>0,'收入','支出')" << "5" << "收入";
        // The untaken 1/0 would empty the whole result if both branches were evaluated.
        QTest::newRow("iff evaluates only its branch") << "iff(1,'ok',1/0)" << "" << "ok";
        QTest::newRow("isnumber of a cell") << "isnumber([列1])" << "12.50" << "1";
        QTest::newRow("isnumber of text") << "isnumber([列1])" << "12元" << "0";
        // Two units for the Chinese characters plus a surrogate pair for the emoji make 4.
        QTest::newRow("length in UTF-16 units") << "length([列1])" << "收入😀" << "4";
        QTest::newRow("trim") << "trim('  a b ')" << "" << "a b";
        QTest::newRow("uppercase") << "uppercase('abc')" << "" << "ABC";
        QTest::newRow("lowercase") << "lowercase('ABC')" << "" << "abc";
        // Positions count from 1: the fifth and sixth characters of 20141113 are the month.
        QTest::newRow("midstr") << "midstr('20141113',5,2)" << "" << "11";
        QTest::newRow("midstr clamped") << "midstr('abc',0,9)" << "" << "abc";
        QTest::newRow("midstr past the end") << "midstr('abc',5,1)" << "" << "";
        // Also counted from 1, which leaves 0 free to mean "not found"; the income and expense
        // formulas rely on that.
        QTest::newRow("pos found") << "pos('入',[列1])" << "工资收入" << "4";
        // Differs from the = operator, which ignores case.
        QTest::newRow("pos is case-sensitive") << "pos('a','ABC')" << "" << "0";
        QTest::newRow("concat") << "concat('a',1,'b')" << "" << "a1b";
        QTest::newRow("date of a cell") << "date([列1])" << "2014-11-13" << "2014-11-13";
        QTest::newRow("date keeps a time") << "date([列1])" << "2014-11-13 10:05:00" << "2014-11-13 10:05:00";
        QTest::newRow("bad date") << "date([列1])" << "明天" << "";
        // date refuses a day that doesn't exist, whereas encodedate below pulls it back to the
        // month's last day.
        QTest::newRow("day the calendar lacks") << "date([列1])" << "2014-02-30" << "";
        QTest::newRow("month 13") << "date([列1])" << "2014-13-01" << "";
        QTest::newRow("now") << "now" << "" << "2014-11-13 08:30:00";
        // The week runs from Sunday = 1 to Saturday = 7, so Thursday is 5.
        QTest::newRow("dayofweek Thursday") << "dayofweek(date('2014-11-13'))" << "" << "5";
        QTest::newRow("dayofweek Sunday") << "dayofweek('2014-11-16')" << "" << "1";
        QTest::newRow("dayofweek Saturday") << "dayofweek('2014-11-15')" << "" << "7";
        QTest::newRow("year") << "year([列1])" << "2014-11-13" << "2014";
        QTest::newRow("month") << "month([列1])" << "2014-11-13" << "11";
        QTest::newRow("day") << "day([列1])" << "2014-11-13" << "13";
        QTest::newRow("encodedate") << "encodedate(2014,2,30)" << "" << "2014-02-28";
        QTest::newRow("encodedate of a bad year") << "encodedate(99999,1,1)" << "" << "";
        // Minutes are nn because mm is taken by the month: here mm gives 11 and nn gives 05.
        QTest::newRow("formatdate")
            << "formatdate('yyyy年mm月dd日 hh:nn:ss',date([列1]))" << "2014-11-13 10:05:09" << "2014年11月13日 10:05:09";
        QTest::newRow("date plus days") << "date('2014-11-13')+1" << "" << "2014-11-14";
        // Evaluate accepts bare words as strings, like a Parse call with unquoted set to true.
        QTest::newRow("unquoted word is a string") << "iff([列1]=收入,1,0)" << "收入" << "1";
        // The income and expense formulas the match step generates.
        QTest::newRow("收入 in column 1 income") << kIncome << "工资收入|a|b|100" << "100";
        QTest::newRow("收入 in column 2 income") << kIncome << "x|收入|b|100" << "100";
        QTest::newRow("收入 in column 3 income") << kIncome << "x|y|收入|100" << "100";
        QTest::newRow("none income") << kIncome << "x|y|z|100" << "";
        QTest::newRow("收入 in column 1 expense") << kExpense << "收入|a|b|100" << "";
        QTest::newRow("none expense") << kExpense << "x|y|z|100" << "100";
        // Cells that look like formula text are values, nothing more.
        QTest::newRow("injection quote cell") << kIncome << "') or (1=1|y|z|100" << "";
        QTest::newRow("injection quote cell returned") << "[列1]" << "') or (1=1" << "') or (1=1";
        QTest::newRow("huge exponent cell") << kIncome << "1e999999|y|z|100" << "";
        // The value is far beyond the range of a double, so the cell has to survive as text,
        // character for character.
        QTest::newRow("huge exponent cell is text") << "[列1]" << "1e999999" << "1e999999";
        QTest::newRow("bracket cell") << kIncome << "x]|y|z|100" << "";
        // The second cell spells a reference to itself; it must come out literally and not be
        // expanded again.
        QTest::newRow("bracket cell returned") << "concat([列1],[列2])" << "x]|[列2]" << "x][列2]";
        // At calculation time a column the row lacks reads as empty; refusing it is left to the
        // column count given to Parse.
        QTest::newRow("missing column is empty") << "concat('<',[列9],'>')" << "a" << "<>";
        // Limits.
        QTest::newRow("64 KB string") << "concat([列1],[列1])" << QString(40000, QLatin1Char('a')) << "";
        // Unlike the cell with the same text above, a number literal that overflows makes the
        // formula fail.
        QTest::newRow("huge literal") << "1e999999" << "" << "";
    }
    void compute()
    {
        QFETCH(QString, formula);
        QFETCH(QString, cells);
        QFETCH(QString, result);
        // Fixes the clock for the "now" row, whose expected text is this very moment.
        TDateTime::PinNow(TDateTime::Encode(2014, 11, 13, 8, 30, 0));
        QCOMPARE(TVtFormula::Evaluate(formula, Cells(cells)), result);
    }

    // unquoted is false for the editor's rules and true for the wizard's, which take a bare word
    // as a string. columns is the highest column a reference may name, inclusive: with 5, column 6
    // is refused.
    void check_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("unquoted");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("valid");
        QTest::newRow("editor: 收入 in column 1 gives column 3")
            << "iff(pos(\"收入\",[列1])>0,[列3],\"\")" << false << 5 << true;
        QTest::newRow("the same with numbers for references")
            << "iff(pos(\"收入\",010)>0,030,\"\")" << false << 0 << true;
        QTest::newRow("generated income formula") << kIncome << false << 4 << true;
        QTest::newRow("trailing multiplication") << "[列1]*" << false << 5 << false;
        QTest::newRow("trailing multiplication, wizard") << "[列1]*" << true << 5 << false;
        QTest::newRow("unquoted word in the editor") << "iff([列1]=收入,1,0)" << false << 5 << false;
        QTest::newRow("unquoted word in the wizard") << "iff([列1]=收入,1,0)" << true << 5 << true;
        QTest::newRow("column beyond the source") << "[列6]" << false << 5 << false;
        QTest::newRow("column zero") << "[列0]" << false << 0 << false;
        QTest::newRow("broken reference") << "[列1" << false << 0 << false;
        // The bracket inside the quotes must not be taken for the end of a reference.
        QTest::newRow("reference with a bracket in a string") << "'x]'+[列1]" << false << 1 << true;
        QTest::newRow("unknown function") << "foo(1)" << true << 0 << false;
        QTest::newRow("wrong argument count") << "iff(1,2)" << false << 0 << false;
        QTest::newRow("now without parentheses") << "year(now)" << false << 0 << true;
        QTest::newRow("open string") << "'abc" << false << 0 << false;
        QTest::newRow("two operands") << "1 2" << false << 0 << false;
        QTest::newRow("empty") << "  " << false << 0 << false;
        // 63 pairs of parentheses pass and 65 fail, so the nesting limit has to stay between them.
        QTest::newRow("64 levels") << QString(63, QLatin1Char('(')) + "1" + QString(63, QLatin1Char(')')) << false << 0 << true;
        QTest::newRow("65 levels") << QString(65, QLatin1Char('(')) + "1" + QString(65, QLatin1Char(')')) << false << 0 << false;
        // The quotes count towards the length: 4094+2 = 4096 characters just fit, and the next
        // row's 4097 don't.
        QTest::newRow("4 KB formula") << "'" + QString(4094, QLatin1Char('a')) + "'" << false << 0 << true;
        QTest::newRow("over 4 KB") << "'" + QString(4095, QLatin1Char('a')) + "'" << false << 0 << false;
    }
    void check()
    {
        QFETCH(QString, formula);
        QFETCH(bool, unquoted);
        QFETCH(int, columns);
        QFETCH(bool, valid);
        TVtFormula f;
        QCOMPARE(f.Parse(formula, unquoted, columns), valid);
        // Error text must be present exactly when parsing fails, and the static Test must reach
        // the same verdict as Parse.
        QCOMPARE(f.ErrorText().isEmpty(), valid);
        QCOMPARE(TVtFormula::Test(formula, unquoted, columns), valid);
    }

    // One parse serves every row; a failing row leaves the next one whole.
    void parsedOnceForManyRows()
    {
        TVtFormula f;
        QVERIFY(f.Parse(QStringLiteral("[列1]*[列2]"), false));
        QCOMPARE(f.Compute({QStringLiteral("3"), QStringLiteral("4")}), QStringLiteral("12"));
        // Text in a multiplication empties this row's result only; the next call must still give
        // 2.5*2 = 5 without a new Parse.
        QCOMPARE(f.Compute({QStringLiteral("3"), QStringLiteral("x")}), QString());
        QCOMPARE(f.Compute({QStringLiteral("2.5"), QStringLiteral("2")}), QStringLiteral("5"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file and
// not in a header.
VT_TEST_CLASS(TestFormula)
#include "tst_formula.moc"
