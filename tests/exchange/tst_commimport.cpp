// The import wizard's conversion steps: rules, the confirm table with its
// type detection and sign rules, the result table's duplicate check, and the
// run that writes the rows into a book with their batch.
#include "VtAPI.h"
#include "VtBookMatch.h"
#include "VtCommImport.h"
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

using namespace exchangetest;

namespace {

// Empty parts are kept, so "||" gives three empty cells and an empty text gives one empty cell,
// not an empty list. Preview and Rules both test for an empty text before they call it.
QStringList Split(const QString &joined)
{
    return joined.split(QLatin1Char('|'));
}

// A preview of a header row (row 1, or the title row 0 when empty) and the
// data rows after it.
TCommPreview Preview(const QString &header, const QStringList &rows)
{
    TCommPreview p;
    // An empty header counts as 0 columns here, because Split would turn it into one empty cell.
    // The loop then widens the count to the longest data row, so a row may have more cells than
    // the header.
    int columns = header.isEmpty() ? 0 : int(Split(header).size());
    for (const QString &r : rows)
        columns = std::max(columns, int(Split(r).size()));
    // Row 0 holds the generated titles 列1, 列2 and so on, counted from 1. They are the names by
    // which a source refers to a column when the file has no header row.
    QStringList titles;
    for (int c = 1; c <= columns; ++c)
        titles << QStringLiteral("列%1").arg(c);
    p.Rows << titles;
    if (!header.isEmpty()) {
        p.Rows << Split(header);
        p.HeaderRow = 1;
    }
    // Taken before the data is appended, so it is the index of the first data row: 2 with a
    // header, 1 without one.
    p.DataFromRow = int(p.Rows.size());
    for (const QString &r : rows)
        p.Rows << Split(r);
    // The end row is inclusive. With a header and one data row the preview has three rows and both
    // bounds are 2; with no data rows the end falls one below the start.
    p.DataEndRow = int(p.Rows.size()) - 1;
    return p;
}

// Rules written "source|condition|keyword|result;..." .
QList<TCommRule> Rules(const QString &text)
{
    QList<TCommRule> rules;
    // Splitting an empty text would give one rule with four empty fields, so no text has to be
    // turned into no rules here.
    if (text.isEmpty())
        return rules;
    for (const QString &r : text.split(QLatin1Char(';'))) {
        const QStringList f = Split(r);
        // value() gives an empty string for a field that is left out, so a short rule is passed on
        // incomplete instead of failing. The matchRule cases use this to check that incomplete
        // rules take no part.
        rules << TCommRule{f.value(0), f.value(1), f.value(2), f.value(3)};
    }
    return rules;
}

// The match rows of either target set in the wizard's order, with the given
// sources ("target=source;...").
QList<TCommMatch> Match(const char *const *targets, int count, const QString &sources)
{
    QList<TCommMatch> match;
    // The targets start without a source, and those that the sources text doesn't name stay that
    // way. The confirm table decides from this which columns it shows.
    for (int i = 0; i < count; ++i)
        match << TCommMatch{QString::fromUtf8(targets[i]), QString()};
    for (const QString &pair : sources.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Splits at the first "=" so that a formula may contain further ones. The pairs themselves
        // are cut at ";", so a source given here can't contain a semicolon.
        const int eq = int(pair.indexOf(QLatin1Char('=')));
        // A target that is not in the list is passed over in silence. A misspelt name in a test
        // therefore shows up as a missing column or an empty cell, not as an error here.
        for (TCommMatch &m : match)
            if (m.Target == pair.left(eq))
                m.Source = pair.mid(eq + 1);
    }
    return match;
}

// The targets of a bank statement. The order matters twice: the confirm table's titles follow it,
// and eitherSpelling reaches 日期 and 支出 by their positions 2 and 5.
QList<TCommMatch> OrdinaryMatch(const QString &sources)
{
    static const char *const targets[] = {"收支类别", "帐户", "日期", "币种", "收入", "支出", "人员",
                                          "余额", "交易方式", "地点", "标签", "备注", "对方帐户"};
    return Match(targets, int(std::size(targets)), sources);
}

// The targets of a securities statement: code, name, price, quantity, fee and amount take the
// place of category, income and expense.
QList<TCommMatch> SecuritiesMatch(const QString &sources)
{
    static const char *const targets[] = {"帐户", "日期", "证券代码", "证券名称", "价格", "数量",
                                          "费用", "金额", "人员", "标签", "备注", "对方帐户"};
    return Match(targets, int(std::size(targets)), sources);
}

// Reads a cell by its title. A title the table lacks gives index -1, for which value() returns an
// empty string, so a missing column and an empty cell look the same to the caller. signRules
// relies on this when there is no 支出 column.
QString Cell(const TCommConfirm &c, int row, const QString &title)
{
    return c.Rows.value(row).value(int(c.Titles.indexOf(title)));
}

// The same lookup for a result table, whose rows wrap their cells together with the note, the
// result and the tick.
QString Cell(const TCommResult &r, int row, const QString &title)
{
    return r.Rows.value(row).Cells.value(int(r.Titles.indexOf(title)));
}

// A result table of the given titles and rows (cells "|"-joined), all ticked
// and new.
TCommResult ResultOf(const QString &titles, const QStringList &rows)
{
    // Builds the table by hand, without VtCommBuildResult, so the run can be tested on texts such
    // as an unknown account or type. The tick is not set here: the rows count on TCommResultRow
    // being ticked by default, as the seven rows counted in securities() show.
    TCommResult r;
    r.Titles = Split(titles);
    for (const QString &row : rows) {
        TCommResultRow rr;
        rr.Note = QStringLiteral("新增");
        rr.Cells = Split(row);
        r.Rows << rr;
    }
    return r;
}

// Returns the first value of a query as a number. Besides counts, the tests use it to read ids,
// such as the newest SyncID or the currency of a transaction.
int Count(TGlobalObject &g, const QString &sql, const QVariantList &values = {})
{
    return NullToInt(g.SqlOneValue(sql, values));
}

// The transactions the wizard wrote: "type|account|debitA|creditA|debitB|creditB|category|payee|comment".
QStringList Imported(TGlobalObject &g)
{
    QStringList rows;
    // The outer joins keep a transaction that has no category, such as a buy or a balance
    // adjustment; its category then reads as an empty text. Ordering by TranID gives the rows in
    // the order they were written, which the expected lists depend on.
    auto q = g.OpenSql(QStringLiteral("SELECT r.TranType,a.AcctName,r.DebitA,r.CreditA,r.DebitB,r.CreditB,c.CategoryName,"
                                      "d.Payee,d.Comment FROM TranRecord r LEFT JOIN TranDetail d ON r.DetailID=d.DetailID"
                                      " LEFT JOIN InexCategory c ON d.CategoryID=c.CategoryID"
                                      " LEFT JOIN AcctBasic a ON a.AcctID=r.AcctIDA"
                                      " WHERE r.InputWay=2 ORDER BY r.TranID"));
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList f{VtEnumName(TTranType(NullToInt(q->Fields(0).Value()))), NullToStr(q->Fields(1).Value())};
        // Fields 2 to 5 are the amounts and go through the currency type, so they print without
        // separators or padding: 35.5 stays "35.5" and a zero side shows as "0".
        for (int i = 2; i <= 5; ++i)
            f << NullToCurr(q->Fields(i).Value()).ToString();
        for (int i = 6; i <= 8; ++i)
            f << NullToStr(q->Fields(i).Value());
        rows << f.join(QLatin1Char('|'));
    }
    g.CloseSql(q);
    return rows;
}

// Options for a bank statement in the mode TCommOptions starts with, which the tests treat as add
// mode. The default account is what a row gets when neither the file nor a rule names one, and the
// path is what the batch records as its source.
TCommOptions Ordinary(const QString &defaultAccount = QStringLiteral("工资卡"))
{
    TCommOptions o;
    o.DefaultAccount = defaultAccount;
    o.SourcePath = QStringLiteral("/home/user/bank.csv");
    return o;
}

} // namespace

// Tests of the pure steps work on previews built in memory. Tests that look up or write
// transactions open a book of their own, so that the records left by one case can't change the
// duplicate check of the next.
class TestCommImport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_books = 0;
    // Counts up before use, giving book1.vtb, book2.vtb and so on. A data-driven test calls this
    // once per data row, so its rows don't share a book either. The temporary directory removes
    // the files when the test object goes.
    QString NewBookPath() { return m_dir.filePath(QStringLiteral("book%1.vtb").arg(++m_books)); }

private slots:
    void initTestCase() { StartKindTests(); }

    // A source as the match step shows it: the signed-amount formulas the
    // wizard writes in words, anything else as it is.
    void sourceCaption_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("shown");
        const QStringList names{QStringLiteral("日期"), QStringLiteral("摘要"), QStringLiteral("金额")};
        // The first argument is the amount column, counted from 1. The formula looks for 收入 in the
        // first three columns and takes the amount column when one of them has it.
        QTest::newRow("income") << VtCommSignedAmountFormula(3, true) << names
                                << QStringLiteral("日期、摘要或金额含“收入”时取金额");
        // The expense formula is the opposite test: 收入 must be missing from the three columns
        // together, so the caption joins them with 和 and 都不含 in place of 或 and 含.
        QTest::newRow("expense") << VtCommSignedAmountFormula(3, false) << names
                                 << QStringLiteral("日期、摘要和金额都不含“收入”时取金额");
        // A column without a known name is shown as 列 and its number. Here the tests are still on
        // columns 1 to 3 while the amount comes from column 5.
        QTest::newRow("columns beyond the names") << VtCommSignedAmountFormula(5, true) << QStringList{}
                                                  << QStringLiteral("列1、列2或列3含“收入”时取列5");
        // Names and numbers can mix in one caption: column 2 has the name 摘要, but column 4 lies
        // past the three names.
        QTest::newRow("one test") << QStringLiteral("{iff((pos(\"支出\",[列2])<=0),[列4],\"\")}") << names
                                  << QStringLiteral("摘要不含“支出”时取列4");
        QTest::newRow("flag") << QStringLiteral("{iff(([列2]=\"贷\"),[列3],\"\")}") << names
                              << QStringLiteral("摘要为“贷”时取金额");
        // Two comparisons can be put in words when they test the same column, which then is named
        // once with both values. The next case compares two different columns and so keeps its
        // formula.
        QTest::newRow("two flags") << QStringLiteral("{iff(([列2]=\"借\") or ([列2]=\"借方\"),[列3],\"\")}") << names
                                   << QStringLiteral("摘要为“借”或“借方”时取金额");
        QTest::newRow("flags of two columns stay raw")
            << QStringLiteral("{iff(([列1]=\"借\") or ([列2]=\"借\"),[列3],\"\")}") << names
            << QStringLiteral("{iff(([列1]=\"借\") or ([列2]=\"借\"),[列3],\"\")}");
        QTest::newRow("a source name") << QStringLiteral("摘要") << names << QStringLiteral("摘要");
        QTest::newRow("a formula of the user's") << QStringLiteral("{[列3]*-1}") << names << QStringLiteral("{[列3]*-1}");
        // One test asks for the word and the other for its absence. The caption has no wording for
        // such a mix, so the formula is shown unchanged.
        QTest::newRow("mixed tests stay raw")
            << QStringLiteral("{iff((pos(\"收入\",[列1])>0) and (pos(\"收入\",[列2])<=0),[列3],\"\")}") << names
            << QStringLiteral("{iff((pos(\"收入\",[列1])>0) and (pos(\"收入\",[列2])<=0),[列3],\"\")}");
    }
    void sourceCaption()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, names);
        QFETCH(QString, shown);
        QCOMPARE(VtCommSourceCaption(source, names), shown);
    }

    // Case counts for 包含 and 等于 but not for 开始于. The case pairs below fix this difference, since
    // changing it would change which of a user's stored rules apply.
    void ruleHolds_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("holds");
        QTest::newRow("contains") << "包含" << "ATM取款" << "取款" << true;
        QTest::newRow("contains keeps case") << "包含" << "ATM取款" << "atm" << false;
        QTest::newRow("starts with ignores case") << "开始于" << "ATM取款" << "atm" << true;
        QTest::newRow("starts with elsewhere") << "开始于" << "取款ATM" << "ATM" << false;
        // An empty keyword is a valid prefix of any text at this level. Leaving out rules without
        // a keyword is done by VtCommMatchRule, as the matchRule cases show.
        QTest::newRow("starts with empty keyword") << "开始于" << "任何" << "" << true;
        QTest::newRow("equal") << "等于" << "工资" << "工资" << true;
        QTest::newRow("equal keeps case") << "等于" << "Pay" << "pay" << false;
        QTest::newRow("not equal") << "不等于" << "工资" << "奖金" << true;
        QTest::newRow("not equal on equal") << "不等于" << "工资" << "工资" << false;
        QTest::newRow("equal to an empty keyword") << "等于" << "" << "" << true;
        // A condition that is not one of the four known words doesn't hold, whatever the numbers
        // are, so the rule has no effect.
        QTest::newRow("unknown condition") << "大于" << "5" << "1" << false;
    }
    void ruleHolds()
    {
        QFETCH(QString, condition);
        QFETCH(QString, value);
        QFETCH(QString, keyword);
        QFETCH(bool, holds);
        QCOMPARE(VtCommRuleHolds(condition, value, keyword), holds);
    }

    void matchRule_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("expected");
        // Both 餐 and 午餐 occur in 工作午餐. The last rule that matches gives the result, so a user can
        // put a general rule first and the exceptions after it.
        QTest::newRow("the later of two matches wins")
            << "摘要|包含|餐|早午晚餐;摘要|包含|午餐|水果零食" << "水果零食";
        QTest::newRow("a later rule that does not match")
            << "摘要|包含|午餐|早午晚餐;摘要|包含|晚餐|水果零食" << "早午晚餐";
        // The second rule matches the text but has no result. If it took part it would win as the
        // later one and blank the category found by the first.
        QTest::newRow("an incomplete rule takes no part") << "摘要|包含|午餐|早午晚餐;摘要|包含|午餐|" << "早午晚餐";
        QTest::newRow("a rule without a keyword takes no part") << "摘要|包含||早午晚餐" << "";
        QTest::newRow("a source that is not a header") << "用途|包含|午餐|早午晚餐" << "";
        // The source name has a trailing space. Names are compared without trimming, so this one
        // finds no column and the rule is passed over.
        QTest::newRow("the header is matched exactly") << "摘要 |包含|午餐|早午晚餐" << "";
        QTest::newRow("no rules") << "" << "";
    }
    void matchRule()
    {
        QFETCH(QString, rules);
        QFETCH(QString, expected);
        const TCommPreview p = Preview(QStringLiteral("日期|摘要|金额"), {QStringLiteral("2014-11-13|工作午餐|-35")});
        // The row argument is an index into the preview's rows, not a count of data rows. With the
        // title row and the header before it, the first data row is 2.
        QCOMPARE(VtCommMatchRule(Rules(rules), p, p.DataFromRow), expected);
    }

    // The result is an index from 0, or -1 when there is no such column. Once there is a header
    // row its names replace the generated ones, so 列2 is not found in the first preview; without a
    // header 列3 gives 2.
    void sourceColumn()
    {
        const TCommPreview withHeader = Preview(QStringLiteral("日期|摘要|摘要"), {QStringLiteral("a|b|c")});
        QCOMPARE(VtCommSourceColumn(withHeader, QStringLiteral("摘要")), 1); // the first of two
        QCOMPARE(VtCommSourceColumn(withHeader, QStringLiteral("列2")), -1);
        const TCommPreview bare = Preview(QString(), {QStringLiteral("a|b|c")});
        QCOMPARE(VtCommSourceColumn(bare, QStringLiteral("列3")), 2);
        QCOMPARE(VtCommSourceColumn(bare, QStringLiteral("列4")), -1);
    }

    // The securities flag sets both the starting type and whether trade words count. Bank rows
    // start as 日常收支 and ignore 买 and 卖, which turn up in everyday purchases; statement rows start
    // as a stock buy.
    void detectTranType_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("securities");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("type");
        QTest::newRow("ordinary") << "日期|摘要" << "2014-11-13|工资" << false << "" << "日常收支";
        QTest::newRow("资金转帐") << "日期|摘要" << "2014-11-13|网银资金转帐" << false << "" << "资金划转";
        QTest::newRow("资金转账") << "日期|摘要" << "2014-11-13|资金转账" << false << "" << "资金划转";
        QTest::newRow("对账") << "日期|摘要" << "2014-11-13|月末对账" << false << "" << "余额调整";
        QTest::newRow("调整余额") << "日期|摘要" << "2014-11-13|调整余额" << false << "" << "余额调整";
        // Cells are read from left to right. 对帐 stands before 资金转账, so the row becomes an
        // adjustment and the later transfer word changes nothing.
        QTest::newRow("the first such cell decides") << "日期|摘要|备注" << "2014-11-13|对帐|资金转账" << false << ""
                                                     << "余额调整";
        QTest::newRow("买菜 stays an expense in a bank's rows") << "日期|摘要" << "2014-11-13|买菜" << false << ""
                                                                << "日常收支";
        QTest::newRow("卖 stays an expense in a bank's rows") << "日期|摘要" << "2014-11-13|卖场购物" << false << ""
                                                              << "日常收支";
        QTest::newRow("a statement starts as a buy") << "日期|代码" << "2014-11-13|600001" << true << ""
                                                     << "股票买入";
        QTest::newRow("买入 in a statement") << "日期|操作" << "2014-11-13|证券买入" << true << "" << "股票买入";
        QTest::newRow("卖出 in a statement") << "日期|操作" << "2014-11-13|证券卖出" << true << "" << "股票卖出";
        // The cell says 买入, yet the expected type is a fund purchase: a header with 净值 or 基金 turns
        // buy and sell into 基金申购 and 基金赎回.
        QTest::newRow("申购 under a 净值 header") << "日期|操作|净值" << "2014-11-13|买入|1.25" << true << ""
                                                  << "基金申购";
        QTest::newRow("赎回 under a 基金 header") << "日期|基金名称|操作" << "2014-11-13|成长|卖出" << true << ""
                                                  << "基金赎回";
        QTest::newRow("the first trade cell decides") << "日期|操作|说明" << "2014-11-13|卖出|原买入" << true << ""
                                                      << "股票卖出";
        // First come, first served holds among the trade words, but not between the groups: 买入 in
        // the third column overrides the transfer found in the second.
        QTest::newRow("a trade word after a transfer word wins")
            << "日期|摘要|操作" << "2014-11-13|资金转账|买入" << true << "" << "股票买入";
        QTest::newRow("a type rule has the last word") << "日期|摘要" << "2014-11-13|对账" << false
                                                       << "摘要|包含|对账|资金划转" << "资金划转";
        // The words for trades are ignored in bank rows, but a rule's result is not limited in
        // this way and can still name a stock buy.
        QTest::newRow("a rule may name a buy") << "日期|摘要" << "2014-11-13|买菜" << false
                                               << "摘要|开始于|买|股票买入" << "股票买入";
    }
    void detectTranType()
    {
        QFETCH(QString, header);
        QFETCH(QString, row);
        QFETCH(bool, securities);
        QFETCH(QString, rules);
        QFETCH(QString, type);
        const TCommPreview p = Preview(header, {row});
        QCOMPARE(VtCommDetectTranType(p, p.DataFromRow, Rules(rules), securities), type);
    }

    // Cells that look like formula text or like a number out of range are
    // values of their own column and nothing else.
    void evalColumnFormula_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("result");
        QTest::newRow("braces stripped") << "{[列1]*-1}" << "35.5" << "-35.5";
        QTest::newRow("a text cell") << "{[列1]+'元'}" << "12元" << "12元元";
        // The cell's text is compared as one value, quotes and brackets included. It differs from
        // 'x', so iff gives its second result, 2.
        QTest::newRow("quote injection") << "{iff([列1]='x',1,2)}" << "') or (1=1" << "2";
        QTest::newRow("bracket in a cell") << "{[列1]+[列2]}" << "x]|y" << "x]y";
        // Read as a number, this cell would be far out of range. It is kept as text, so the plus
        // joins it to 'x' instead of adding.
        QTest::newRow("huge exponent stays text") << "{[列1]+'x'}" << "1e999999" << "1e999999x";
        QTest::newRow("an unquoted word is a string") << "{iff([列1]=支出,[列2],0)}" << "支出|50" << "50";
        // A formula that can't be read, here for a missing bracket and in the next case for a
        // column without a number, gives an empty cell and no error.
        QTest::newRow("no closing bracket") << "{[列1*2}" << "3" << "";
        QTest::newRow("no number after 列") << "{[列x]*2}" << "3" << "";
        // A column past the end of the row reads as empty, so joining it to 'a' leaves "a". Rows
        // that are shorter than the header therefore don't break a formula.
        QTest::newRow("a column past the row") << "{[列5]+'a'}" << "3" << "a";
        // 收入 is found in the second cell, 工资收入, so one of the three tests holds and the formula
        // gives the fourth cell, 100.
        QTest::newRow("the generated income formula")
            << "{iff((pos(\"收入\",[列1])>0) or (pos(\"收入\",[列2])>0) or (pos(\"收入\",[列3])>0),[列4],\"\")}"
            << "2014-11-13|工资收入|x|100" << "100";
    }
    void evalColumnFormula()
    {
        QFETCH(QString, formula);
        QFETCH(QString, cells);
        QFETCH(QString, result);
        QCOMPARE(VtCommEvalColumnFormula(formula, Split(cells)), result);
    }

    void replaceRules()
    {
        const QStringList titles = Split(QStringLiteral("交易类型|收支类别|帐户|备注"));
        // The row is changed in place. Unlike the rules that pick a category, a replace rule may
        // have an empty result, which blanks the cell: ATM取现 starts with "atm" regardless of case
        // and is emptied, and 工资卡 contains 卡 and is emptied too.
        QStringList row = Split(QStringLiteral("|餐费|工资卡|ATM取现"));
        VtCommApplyReplaceRules(Rules(QStringLiteral("收支类别|等于|餐费|早午晚餐;备注|开始于|atm|;"
                                                     "备注|不等于|x|后来;没有的列|包含||y;帐户|包含|卡|")),
                                titles, row);
        // In grid order: the memo is emptied, then "not x" rewrites it; a
        // target that is not a column changes nothing.
        QCOMPARE(row, Split(QStringLiteral("|早午晚餐||后来")));
    }

    void confirmColumns_data()
    {
        QTest::addColumn<bool>("securities");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("sources");
        QTest::addColumn<QString>("titles");
        // Optional targets without a source, such as 币种 and 余额, get no column. 收支类别, 帐户, 人员 and
        // 对方帐户 have no source here either but are shown, so that they can be filled by rules, by
        // the default account or by hand.
        QTest::newRow("ordinary")
            << false << "交易日期|摘要|收入|支出|对方帐户" << "日期=交易日期;备注=摘要;收入=收入;支出=支出"
            << "交易类型|收支类别|帐户|日期|收入|支出|人员|备注|对方帐户";
        // 收入 has no source here and so no column, while 支出 has both. The other account's header is
        // spelt 对方账户名 but the title keeps the target's name.
        QTest::newRow("ordinary with a named category and other account")
            << false << "交易日期|类别|金额|对方账户名" << "收支类别=类别;日期=交易日期;支出=金额;对方帐户=对方账户名"
            << "交易类型|收支类别|帐户|日期|支出|人员|备注|对方帐户";
        // The trade columns stay even without a source: name, fee and amount are shown empty. 标签
        // is the one securities target that is left out.
        QTest::newRow("securities")
            << true << "成交日期|证券代码|成交价格|成交数量" << "日期=成交日期;证券代码=证券代码;价格=成交价格;数量=成交数量"
            << "交易类型|帐户|日期|证券代码|证券名称|价格|数量|费用|金额|人员|备注|对方帐户";
    }
    void confirmColumns()
    {
        QFETCH(bool, securities);
        QFETCH(QString, header);
        QFETCH(QString, sources);
        QFETCH(QString, titles);
        TCommOptions o = Ordinary();
        o.Securities = securities;
        const TCommPreview p = Preview(header, {QStringLiteral("2014-11-13|a|b|c|d")});
        const TCommConfirm c =
            VtCommBuildConfirm(p, securities ? SecuritiesMatch(sources) : OrdinaryMatch(sources), TCommRules(), o);
        QCOMPARE(c.Titles.join(QLatin1Char('|')), titles);
        QCOMPARE(c.Rows.size(), 1);
        // Rows have one cell per title, even where a column has no source, so that cells can be
        // reached by the title's index.
        QCOMPARE(c.Rows.at(0).size(), c.Titles.size());
    }

    void confirmCells()
    {
        // 对方帐户 is a header of the file but is not among the sources given below. The confirm table
        // still fills its column of that name from it, as the expected 公司A shows.
        const TCommPreview p = Preview(QStringLiteral("交易日期|摘要|交易金额|对方帐户|余额"),
                                       {QStringLiteral("2014-11-13|工资收入|10000|公司A|1"),
                                        QStringLiteral("2014-11-14|午餐|-35|饭店|2"),
                                        QStringLiteral("2014-11-15|资金转帐|-500|现金|3")});
        TCommRules rules;
        // Category and account rules read the file's own columns. The second row gets 早午晚餐 because
        // its 摘要 is 午餐, even though the replace rule changes the memo cell to 中午吃饭.
        rules.Category = Rules(QStringLiteral("摘要|包含|工资|工资收入;摘要|包含|餐|早午晚餐"));
        rules.Account = Rules(QStringLiteral("对方帐户|等于|现金|现金"));
        rules.Replace = Rules(QStringLiteral("备注|包含|午|中午吃饭"));
        // Two formulas split the third column by sign. For -35 the income formula gives an empty
        // text and the expense formula gives -35, which the sign rule then turns into 35.00.
        const QList<TCommMatch> match = OrdinaryMatch(
            QStringLiteral("日期=交易日期;备注=摘要;余额=余额;"
                           "收入={iff([列3]>0,[列3],'')};支出={iff([列3]<0,[列3],'')}"));
        const TCommConfirm c = VtCommBuildConfirm(p, match, rules, Ordinary());
        QCOMPARE(c.Titles.join(QLatin1Char('|')), QStringLiteral("交易类型|收支类别|帐户|日期|收入|支出|人员|余额|备注|对方帐户"));
        QCOMPARE(c.Rows.size(), 3);
        QCOMPARE(c.Rows.at(0).join(QLatin1Char('|')),
                 QStringLiteral("日常收支|工资收入|工资卡|2014-11-13|10000|||1|工资收入|公司A"));
        // The expense formula gives -35, made positive with two decimals.
        QCOMPARE(c.Rows.at(1).join(QLatin1Char('|')),
                 QStringLiteral("日常收支|早午晚餐|工资卡|2014-11-14||35.00||2|中午吃饭|饭店"));
        // 转帐 in the memo makes the row a transfer, and the account rule finds 现金 as the other
        // account and uses it in place of the default. No category rule matches, so that cell
        // stays empty.
        QCOMPARE(c.Rows.at(2).join(QLatin1Char('|')),
                 QStringLiteral("资金划转||现金|2014-11-15||500.00||3|资金转帐|现金"));
    }

    // Target labels and file headers may write 账 or the older 帐: both
    // name the same column.
    void eitherSpelling()
    {
        QList<TCommMatch> match = OrdinaryMatch(QStringLiteral("日期=列1;支出=列2"));
        // The targets are respelt but the preview's header below keeps 帐, so the column for the
        // other account has to be found across the two spellings. The titles follow the targets.
        for (TCommMatch &m : match)
            m.Target.replace(QStringLiteral("帐"), QStringLiteral("账"));
        const TCommPreview p = Preview(QStringLiteral("日期|金额|对方帐户"), {QStringLiteral("2014-11-13|5|现金")});
        TCommRules rules;
        rules.Replace = Rules(QStringLiteral("帐户|等于|工资卡|现金"));
        // Positions 2 and 5 are 日期 and 支出. Their first sources, 列1 and 列2, don't name a column
        // once the preview has a header row, so they get the header names instead.
        match[2].Source = QStringLiteral("日期");
        match[5].Source = QStringLiteral("金额");
        const TCommConfirm c = VtCommBuildConfirm(p, match, rules, Ordinary());
        QCOMPARE(c.Titles.join(QLatin1Char('|')), QStringLiteral("交易类型|收支类别|账户|日期|支出|人员|备注|对方账户"));
        QCOMPARE(Cell(c, 0, QStringLiteral("对方账户")), QStringLiteral("现金"));
        QCOMPARE(Cell(c, 0, QStringLiteral("账户")), QStringLiteral("工资卡")); // the default account comes after the rules
        TCommConfirm replaced = c;
        // Run on the finished row, the same rule now sees 工资卡 and fires. It names 帐户 while the
        // title is 账户, so this also shows that a rule's target is found in either spelling.
        VtCommApplyReplaceRules(rules.Replace, replaced.Titles, replaced.Rows[0]);
        QCOMPARE(Cell(replaced, 0, QStringLiteral("账户")), QStringLiteral("现金"));
    }

    // A negative amount moves to the other side as a positive one with two decimals, and a
    // positive one keeps its text. An amount that can't be turned round exactly, such as -12.345
    // or -25元, keeps its sign and place, so the user sees what the file had.
    void signRules_data()
    {
        QTest::addColumn<QString>("sources");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expense");
        QTest::newRow("negative income moves to expense") << "收入=列2;支出=列3" << "2014-11-13|-50|" << "" << "50.00";
        // With no 支出 column to move to, the amount stays in 收入 and just loses its sign. The
        // expected empty expense is what Cell gives for a missing title.
        QTest::newRow("negative income without an expense column") << "收入=列2" << "2014-11-13|-50|" << "50.00"
                                                                    << "";
        QTest::newRow("negative expense") << "收入=列2;支出=列3" << "2014-11-13||-12.34" << "" << "12.34";
        QTest::newRow("a fraction of a cent stays for the run to refuse") << "收入=列2;支出=列3"
                                                                          << "2014-11-13||-12.345" << "" << "-12.345";
        QTest::newRow("positive amounts stay as they are") << "收入=列2;支出=列3" << "2014-11-13|50|7" << "50"
                                                           << "7";
        QTest::newRow("text is no amount") << "收入=列2;支出=列3" << "2014-11-13|-五十|" << "-五十" << "";
        QTest::newRow("income in parentheses moves to expense") << "收入=列2;支出=列3" << "2014-11-13|(30.00)|"
                                                                << "" << "30.00";
        QTest::newRow("amount with a unit stays for the run to refuse") << "收入=列2;支出=列3"
                                                                        << "2014-11-13||-25元" << "" << "-25元";
    }
    void signRules()
    {
        QFETCH(QString, sources);
        QFETCH(QString, row);
        QFETCH(QString, income);
        QFETCH(QString, expense);
        // Without a header the generated titles are the source names, so the cases can say 列2 and
        // 列3.
        const TCommPreview p = Preview(QString(), {row});
        const TCommConfirm c = VtCommBuildConfirm(p, OrdinaryMatch(QStringLiteral("日期=列1;") + sources),
                                                  TCommRules(), Ordinary());
        QCOMPARE(Cell(c, 0, QStringLiteral("收入")), income);
        QCOMPARE(Cell(c, 0, QStringLiteral("支出")), expense);
    }

    // One signed column given to both 收入 and 支出 (what the wizard
    // proposes for a lone 交易金额): its sign says income or expense.
    void signedColumn_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expense");
        QTest::newRow("plus sign and separators") << "+5,000.00" << "+5,000.00" << "";
        QTest::newRow("minus") << "-200.00" << "" << "200.00";
        QTest::newRow("no sign") << "0.55" << "0.55" << "";
        QTest::newRow("parentheses") << "(100.00)" << "" << "100.00";
        // Full-width digits are read as numbers, so -３０.５ becomes an expense of 30.50 in ordinary
        // digits.
        QTest::newRow("full-width digits") << "-３０.５" << "" << "30.50";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("a fraction of a cent stays in both") << "-12.345" << "-12.345" << "-12.345";
        QTest::newRow("no amount stays in both") << "五十" << "五十" << "五十";
    }
    void signedColumn()
    {
        QFETCH(QString, amount);
        QFETCH(QString, income);
        QFETCH(QString, expense);
        const TCommPreview p = Preview(QStringLiteral("交易日期|摘要|交易金额"), {QStringLiteral("2014-12-01|x|") + amount});
        const TCommConfirm c = VtCommBuildConfirm(
            p, OrdinaryMatch(QStringLiteral("日期=交易日期;收入=交易金额;支出=交易金额;备注=摘要")), TCommRules(),
            Ordinary());
        QCOMPARE(Cell(c, 0, QStringLiteral("收入")), income);
        QCOMPARE(Cell(c, 0, QStringLiteral("支出")), expense);
    }

    // What the match step proposes for one amount column (or none), judged
    // by where each line's amount lands in the confirm table: a flag column
    // of 借/贷 (and their kin) decides the side, a column with negatives is
    // signed, and an always-positive column with no flags is left to the
    // user rather than all taken as income.
    void proposeAmounts_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("amountColumn");
        QTest::addColumn<QString>("sides"); // per line "收入amount" or "支出amount", or "-" for neither
        QTest::addColumn<bool>("leftToUser");
        QTest::addColumn<QString>("note");
        const QString header = QStringLiteral("交易日期|摘要|借贷标志|金额");
        // The amount column is counted from 0, so 3 is 金额. The flag formula gives 230.40 back as
        // the number 230.4, while 8,000.00 keeps its text because of the separator.
        QTest::newRow("借/贷 flags")
            << header
            << QStringList{QStringLiteral("2015-01-05|超市|借|230.40"), QStringLiteral("2015-01-06|工资|贷|8,000.00"),
                           QStringLiteral("2015-01-07|还信用卡|借|1500"), QStringLiteral("2015-01-08|利息|贷|0.55")}
            << 3 << QStringLiteral("支出230.4;收入8,000.00;支出1500;收入0.55") << false
            << QStringLiteral("按“借贷标志”分收支：“贷”记为收入，“借”记为支出。");
        // A blank flag doesn't spoil the column, but its own line gets no side: the 5 of 冲正 lands
        // in neither. The note names the words that the file uses, 贷方 and 借方.
        QTest::newRow("借方/贷方 with a blank flag")
            << header
            << QStringList{QStringLiteral("2015-01-05|超市|借方|230.40"), QStringLiteral("2015-01-06|冲正||5"),
                           QStringLiteral("2015-01-07|退款|贷方|12")}
            << 3 << QStringLiteral("支出230.4;-;收入12") << false
            << QStringLiteral("按“借贷标志”分收支：“贷方”记为收入，“借方”记为支出。");
        QTest::newRow("收入/支出 flags before the amount")
            << QStringLiteral("日期|收支|交易金额|备注")
            << QStringList{QStringLiteral("2015-01-05|支出|30|午饭"), QStringLiteral("2015-01-06|收入|200|红包")}
            << 2 << QStringLiteral("支出30;收入200") << false
            << QStringLiteral("按“收支”分收支：“收入”记为收入，“支出”记为支出。");
        // One word of the pair is enough to recognise the column. The note still names 贷, so a
        // statement without any income is explained in the same way as others.
        QTest::newRow("only expense flags")
            << header << QStringList{QStringLiteral("2015-01-05|超市|借|10"), QStringLiteral("2015-01-06|药店|借|20")}
            << 3 << QStringLiteral("支出10;支出20") << false
            << QStringLiteral("按“借贷标志”分收支：“贷”记为收入，“借”记为支出。");
        QTest::newRow("signed column")
            << QStringLiteral("交易日期|摘要|交易金额")
            << QStringList{QStringLiteral("2015-01-05|超市|-230.40"), QStringLiteral("2015-01-06|工资|8000")} << 2
            << QStringLiteral("支出230.40;收入8000") << false
            << QStringLiteral("“交易金额”有正有负：正数记为收入，负数记为支出。");
        // The flags agree with the signs here, but the note shows that the sign was used. One
        // negative amount is enough to treat the column as signed.
        QTest::newRow("a negative beats a flag column")
            << header
            << QStringList{QStringLiteral("2015-01-05|超市|借|-230.40"), QStringLiteral("2015-01-06|工资|贷|8000")}
            << 3 << QStringLiteral("支出230.40;收入8000") << false
            << QStringLiteral("“金额”有正有负：正数记为收入，负数记为支出。");
        QTest::newRow("always positive, no flags")
            << QStringLiteral("交易日期|摘要|金额")
            << QStringList{QStringLiteral("2015-01-05|超市|230.40"), QStringLiteral("2015-01-06|工资|8000")} << 2
            << QStringLiteral("-;-") << true
            << QStringLiteral("“金额”没有负数，也没有借/贷之类的收支标志列，分不出收入和支出：请为“收入”和“支出”"
                              "选择源表字段，或点“定义”写公式。");
        // 转账 is not one of the flag words, and a single such cell rules the whole column out.
        // Otherwise that line's 8000 would silently land on neither side.
        QTest::newRow("a flag among other words is no flag column")
            << header
            << QStringList{QStringLiteral("2015-01-05|超市|借|230.40"), QStringLiteral("2015-01-06|工资|转账|8000")}
            << 3 << QStringLiteral("-;-") << true
            << QStringLiteral("“金额”没有负数，也没有借/贷之类的收支标志列，分不出收入和支出：请为“收入”和“支出”"
                              "选择源表字段，或点“定义”写公式。");
        QTest::newRow("no amount column")
            << QStringLiteral("交易日期|摘要") << QStringList{QStringLiteral("2015-01-05|超市")} << -1
            << QStringLiteral("-") << true
            << QStringLiteral("没有找到收入、支出或金额列：请为“收入”和“支出”选择源表字段，或点“定义”写公式。");
    }
    void proposeAmounts()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, rows);
        QFETCH(int, amountColumn);
        QFETCH(QString, sides);
        QFETCH(bool, leftToUser);
        QFETCH(QString, note);
        const TCommPreview p = Preview(header, rows);
        const TCommAmountProposal proposal = VtCommProposeAmounts(p, Split(header), amountColumn);
        QCOMPARE(proposal.LeftToUser, leftToUser);
        QCOMPARE(proposal.Note, note);
        // The cases name their date column differently, 交易日期 or 日期, but it comes first in each, so
        // the source is taken from there.
        QList<TCommMatch> match = OrdinaryMatch(QStringLiteral("日期=") + Split(header).at(0));
        // The proposal's texts go in as sources just as the wizard would set them: a column name,
        // a formula, or empty when the choice is left to the user. Empty ones give no column,
        // which then reads as "-".
        for (TCommMatch &m : match) {
            if (m.Target == QStringLiteral("收入"))
                m.Source = proposal.Income;
            if (m.Target == QStringLiteral("支出"))
                m.Source = proposal.Expense;
        }
        const TCommConfirm c = VtCommBuildConfirm(p, match, TCommRules(), Ordinary());
        QStringList landed;
        for (int r = 0; r < c.Rows.size(); ++r) {
            const QString income = Cell(c, r, QStringLiteral("收入"));
            const QString expense = Cell(c, r, QStringLiteral("支出"));
            // A line that is filled on both sides would be refused by the run or counted wrongly,
            // so the test stops here and shows the two amounts.
            QVERIFY2(income.isEmpty() || expense.isEmpty(), qPrintable(income + QLatin1Char('/') + expense));
            landed << (!income.isEmpty() ? QStringLiteral("收入") + income
                                         : !expense.isEmpty() ? QStringLiteral("支出") + expense : QStringLiteral("-"));
        }
        QCOMPARE(landed.join(QLatin1Char(';')), sides);
    }

    // A statement with one signed column through the run: salary and
    // interest are income, the purchase an expense; a line without an
    // amount or with a fraction of a cent is refused with its reason; a
    // blank line is no line.
    void signedStatement()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        // Six lines go in and five come out: the line "||" has no text in any cell and is dropped
        // while the confirm table is built, so it gets no reason and isn't counted.
        const TCommPreview p = Preview(QStringLiteral("交易日期|摘要|交易金额"),
                                       {QStringLiteral("2014-12-01|工资入账|+5,000.00"), QStringLiteral("2014-12-02|超市|-200.00"),
                                        QStringLiteral("||"), QStringLiteral("2014-12-03|利息|0.55"),
                                        QStringLiteral("2014-12-04|冲正|"), QStringLiteral("2014-12-05|手续费|-0.125")});
        const TCommConfirm c = VtCommBuildConfirm(
            p, OrdinaryMatch(QStringLiteral("日期=交易日期;收入=交易金额;支出=交易金额;备注=摘要")), TCommRules(),
            Ordinary());
        QCOMPARE(c.Rows.size(), 5);
        TCommResult r = VtCommBuildResult(g, c, Ordinary());
        const TCommSummary s = VtCommDoImport(g, r, Ordinary());
        QCOMPARE(s.Error, QString());
        QStringList results;
        for (const TCommResultRow &row : r.Rows)
            results << row.Result;
        // The two refused lines don't stop the others. -0.125 has more than two decimals, so the
        // sign rule left it in both columns and the run names it in its reason.
        QCOMPARE(results, QStringList({QStringLiteral("√"), QStringLiteral("√"), QStringLiteral("√"),
                                       QStringLiteral("未导入：金额为空"),
                                       QStringLiteral("未导入：金额超过两位小数：-0.125")}));
        // The row type 日常收支 becomes an income or an expense by the side that is filled: income is
        // booked as DebitA, expense as CreditA. With no category in the file, each side gets its
        // own default one.
        QCOMPARE(Imported(g), QStringList({QStringLiteral("ttIncome|工资卡|5000|0|0|0|其它收入||工资入账"),
                                           QStringLiteral("ttExpense|工资卡|0|200|0|0|其它支出||超市"),
                                           QStringLiteral("ttIncome|工资卡|0.55|0|0|0|其它收入||利息")}));
        // The refused lines count among the 5 to be imported but not in the sums: 5000 and 0.55
        // make 5,000.55.
        QCOMPARE(VtCommSummaryText(s),
                 QStringLiteral("共有5笔要导入的流水，其中3笔被成功导入。导入的流水收入合计：5,000.55，支出合计：200.00"));
    }

    void confirmDataRange()
    {
        // Without a header the data rows are 1 to 4. Moving the bounds to 2 and 3 leaves out the
        // first line and the total line 合计, which is how a user cuts off a statement's footer.
        TCommPreview p = Preview(QString(), {QStringLiteral("2014-11-13|1"), QStringLiteral("2014-11-14|2"),
                                             QStringLiteral("2014-11-15|3"), QStringLiteral("合计|6")});
        p.DataFromRow = 2;
        p.DataEndRow = 3;
        const TCommConfirm c = VtCommBuildConfirm(p, OrdinaryMatch(QStringLiteral("日期=列1;收入=列2")),
                                                  TCommRules(), Ordinary());
        QCOMPARE(c.Rows.size(), 2);
        QCOMPARE(Cell(c, 0, QStringLiteral("收入")), QStringLiteral("2"));
        QCOMPARE(Cell(c, 1, QStringLiteral("收入")), QStringLiteral("3"));
        // With the end out of range, rows 2, 3 and 4 are taken, the total line among them, so the
        // count is 3.
        p.DataEndRow = 99; // past the preview: cut to its last row
        QCOMPARE(VtCommBuildConfirm(p, OrdinaryMatch(QStringLiteral("日期=列1")), TCommRules(), Ordinary()).Rows.size(),
                 3);
    }

    void batchReplace_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("categories");
        QTest::newRow("equal cells") << 1 << "餐费" << "早午晚餐" << "早午晚餐|交通|早午晚餐";
        // An empty content matches the whole column, not just the empty cells.
        QTest::newRow("every row when the content is empty") << 1 << "" << "日用" << "日用|日用|日用";
        QTest::newRow("nothing without a new text") << 1 << "餐费" << "" << "餐费|交通|餐费";
        QTest::newRow("nothing without a column") << -1 << "" << "x" << "餐费|交通|餐费";
        QTest::newRow("a column past the titles") << 9 << "" << "x" << "餐费|交通|餐费";
    }
    void batchReplace()
    {
        QFETCH(int, column);
        QFETCH(QString, content);
        QFETCH(QString, newText);
        QFETCH(QString, categories);
        TCommConfirm c;
        c.Titles = Split(QStringLiteral("交易类型|收支类别"));
        c.Rows = {Split(QStringLiteral("日常收支|餐费")), Split(QStringLiteral("日常收支|交通")),
                  Split(QStringLiteral("日常收支|餐费"))};
        // The table is changed in place. Without a new text, or with a column outside the titles,
        // it has to stay as it was.
        VtCommBatchReplace(c, column, content, newText);
        QStringList got;
        for (const QStringList &row : c.Rows)
            got << row.at(1);
        QCOMPARE(got.join(QLatin1Char('|')), categories);
    }

    // The fixture stores a salary of 10000 into 工资卡 on 2014-01-05, a buy
    // of 200 x 600002 at 10 on 2014-03-03 and its sell at 12 on 2014-09-09.
    void resultNotes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("securities");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("carriesId");
        const QString salary = QStringLiteral("日常收支|工资收入|工资卡|2014-01-05|10000|");
        const QString other = QStringLiteral("日常收支|工资收入|工资卡|2014-01-06|10000|");
        const QString unknown = QStringLiteral("日常收支|工资收入|没有的帐户|2014-01-05|10000|");
        // Add mode says 新增 and gives no id even for a row that the book already holds. Such rows
        // are marked by the separate Repeat flag, which identicalLines checks.
        QTest::newRow("add") << int(cimAdd) << false << salary << "新增" << false;
        QTest::newRow("smart, stored") << int(cimSmart) << false << salary << "修改" << true;
        QTest::newRow("smart, not stored") << int(cimSmart) << false << other << "新增" << false;
        QTest::newRow("modify, stored") << int(cimModify) << false << salary << "修改" << true;
        QTest::newRow("modify, not stored") << int(cimModify) << false << other << "跳过" << false;
        // With an account the book lacks there is nothing to look up, so the row keeps the mode's
        // own note: 修改 in modify mode and 新增 in smart mode, both without an id.
        QTest::newRow("modify, unknown account") << int(cimModify) << false << unknown << "修改" << false;
        QTest::newRow("smart, unknown account") << int(cimSmart) << false << unknown << "新增" << false;
        // The side is part of the match: the stored 10000 is an income, so the same amount as an
        // expense is a new record.
        QTest::newRow("smart, the amount as expense") << int(cimSmart) << false
                                                      << "日常收支|工资收入|工资卡|2014-01-05||10000" << "新增" << false;
        QTest::newRow("smart, a stored buy") << int(cimSmart) << true << "股票买入|股票|2014-03-03|600002|10|200"
                                             << "修改" << true;
        QTest::newRow("smart, a stored sell") << int(cimSmart) << true << "股票卖出|股票|2014-09-09|600002|12|200"
                                              << "修改" << true;
        // Trades are matched by their price too: the stored sell was at 12, so 12.5 makes a new
        // record though account, date, code and quantity agree.
        QTest::newRow("smart, another price") << int(cimSmart) << true << "股票卖出|股票|2014-09-09|600002|12.5|200"
                                              << "新增" << false;
    }
    void resultNotes()
    {
        QFETCH(int, mode);
        QFETCH(bool, securities);
        QFETCH(QString, row);
        QFETCH(QString, note);
        QFETCH(bool, carriesId);
        vttest::TFixtureBook fixture(NewBookPath());
        TCommConfirm c;
        c.Titles = Split(securities ? QStringLiteral("交易类型|帐户|日期|证券代码|价格|数量")
                                    : QStringLiteral("交易类型|收支类别|帐户|日期|收入|支出"));
        c.Rows << Split(row);
        TCommOptions o = Ordinary();
        o.Mode = TCommImportMode(mode);
        o.Securities = securities;
        const TCommResult r = VtCommBuildResult(*fixture.Global(), c, o);
        QCOMPARE(r.Rows.size(), 1);
        QCOMPARE(r.Rows.at(0).Note, note);
        QCOMPARE(r.Rows.at(0).TranID > 0, carriesId);
        // A row starts ticked whatever its note is, 跳过 included. What a skipped row does in the
        // run is decided by its note, not by its tick.
        QVERIFY(r.Rows.at(0).Checked);
        // Building the result must not correct any text. Corrections belong to the run, which
        // records them in the row.
        QCOMPARE(r.Rows.at(0).Cells, c.Rows.at(0));
    }

    // A type text that names no kind queries as the row before it did.
    void previousRowType_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("note");
        QTest::newRow("after an income") << "日常收支|工资卡|2014-01-07|10000|" << "修改";
        QTest::newRow("after a transfer") << "资金划转|工资卡|2014-01-07|10000|" << "新增";
        QTest::newRow("as the first row: a transfer") << "" << "新增";
    }
    // The row under test has the date, account and amount of the stored salary but the unknown
    // type 转账. Looked up as an income it is found; looked up as a transfer it is not. The outcome
    // therefore depends on the row before it, so rows can't be looked up in another order without
    // changing notes.
    void previousRowType()
    {
        QFETCH(QString, first);
        QFETCH(QString, note);
        vttest::TFixtureBook fixture(NewBookPath());
        TCommConfirm c;
        c.Titles = Split(QStringLiteral("交易类型|帐户|日期|收入|支出"));
        if (!first.isEmpty())
            c.Rows << Split(first);
        c.Rows << Split(QStringLiteral("转账|工资卡|2014-01-05|10000|"));
        TCommOptions o = Ordinary();
        o.Mode = cimSmart;
        const TCommResult r = VtCommBuildResult(*fixture.Global(), c, o);
        QCOMPARE(r.Rows.last().Note, note);
    }

    // Foreign-currency accounts and cards take the row's currency; other
    // accounts keep their own.
    void currencies_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("code");
        QTest::newRow("card, 美元") << "信用卡" << "美元" << "USD";
        QTest::newRow("card, 人民币元") << "信用卡" << "人民币元" << "CNY";
        // A currency name that is not in the book falls back to 人民币 and the row is still imported.
        QTest::newRow("card, a name the book lacks") << "信用卡" << "日元" << "CNY";
        QTest::newRow("foreign account, 美元现汇") << "外汇" << "美元现汇" << "USD";
        // The row says 美元, but 现金 is neither a card nor a foreign account, so the transaction
        // keeps the account's own currency.
        QTest::newRow("cash keeps its own") << "现金" << "美元" << "CNY";
    }
    void currencies()
    {
        QFETCH(QString, account);
        QFETCH(QString, currency);
        QFETCH(QString, code);
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        TCommResult r = ResultOf(QStringLiteral("交易类型|收支类别|帐户|日期|币种|支出"),
                                 {QStringLiteral("日常收支|早午晚餐|%1|2014-11-13|%2|20").arg(account, currency)});
        const TCommSummary s = VtCommDoImport(g, r, Ordinary());
        QCOMPARE(s.Error, QString());
        QCOMPARE(r.Rows.at(0).Result, QStringLiteral("√"));
        // InputWay=2 picks out the one transaction of this run; the fixture's own records must not
        // answer here.
        const int curr = Count(g, QStringLiteral("SELECT CurrIDA FROM TranRecord WHERE InputWay=2"));
        QCOMPARE(curr, code == QLatin1String("USD") ? g.Code().SC_USD() : g.Code().SC_CNY());
    }

    void resultDates()
    {
        VtTestBook book;
        TCommConfirm c;
        c.Titles = Split(QStringLiteral("交易类型|帐户|日期|收入"));
        // The dates sit on both sides of each end of November. One carries a time of day, and the
        // last two can't be read as dates.
        for (const char *d : {"2014-10-31", "2014-11-01", "2014-11-15 10:05:00", "2014-11-30", "2014-12-01", "合计", ""})
            c.Rows << Split(QStringLiteral("日常收支|现金|%1|1").arg(QString::fromUtf8(d)));
        TCommOptions o = Ordinary();
        TCommResult r = VtCommBuildResult(*book.Global(), c, o);
        // Rows whose date does not read are shown refused, never left out
        // unseen or moved into the range.
        QCOMPARE(r.Rows.size(), 7);
        // The refusal is already set when the table is built, before any run, while readable rows
        // have an empty result until then.
        QCOMPARE(r.Rows.at(5).Result, QStringLiteral("未导入：日期无效"));
        QCOMPARE(r.Rows.at(6).Result, QStringLiteral("未导入：日期无效"));
        QCOMPARE(r.Rows.at(0).Result, QString());
        // Both ends of the range count: 11-01 and 11-30 stay, 10-31 and 12-01 go. The two
        // unreadable dates stay as well, which is why the expected list ends with 合计 and a
        // trailing comma.
        o.PartDate = true;
        o.FromDate = QDate(2014, 11, 1);
        o.EndDate = QDate(2014, 11, 30);
        r = VtCommBuildResult(*book.Global(), c, o);
        QStringList dates;
        for (int i = 0; i < r.Rows.size(); ++i)
            dates << Cell(r, i, QStringLiteral("日期"));
        QCOMPARE(dates.join(QLatin1Char(',')), QStringLiteral("2014-11-01,2014-11-15 10:05:00,2014-11-30,合计,"));
    }

    // The whole way of a bank's rows: preview, confirm, result, run.
    void importRows()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        // Counted before the run, so the test doesn't depend on how many batches the fixture
        // holds.
        const int batchesBefore = Count(g, QStringLiteral("SELECT COUNT(*) FROM SyncMaster"));
        const TCommPreview p = Preview(QStringLiteral("交易日期|摘要|收入|支出|类别"),
                                       {QStringLiteral("2014-11-13|工资|10000||工资收入"),
                                        QStringLiteral("2014-11-14|午餐||35.5|早午晚餐"),
                                        QStringLiteral("2014-11-15|地铁||315|公共交通")});
        const TCommConfirm c = VtCommBuildConfirm(
            p, OrdinaryMatch(QStringLiteral("收支类别=类别;日期=交易日期;收入=收入;支出=支出;备注=摘要")), TCommRules(),
            Ordinary());
        TCommResult r = VtCommBuildResult(g, c, Ordinary());
        QList<int> progress;
        // The callback gets the row's index from 0, once for each of the three rows and in table
        // order.
        const TCommSummary s = VtCommDoImport(g, r, Ordinary(), [&](int row) { progress << row; });
        QCOMPARE(s.Error, QString());
        QCOMPARE(progress, QList<int>({0, 1, 2}));
        QCOMPARE(VtCommSummaryText(s),
                 QStringLiteral("共有3笔要导入的流水，其中3笔被成功导入。导入的流水收入合计：10,000.00，支出合计：350.50"));
        QCOMPARE(Imported(g), QStringList({QStringLiteral("ttIncome|工资卡|10000|0|0|0|工资收入||工资"),
                                           QStringLiteral("ttExpense|工资卡|0|35.5|0|0|早午晚餐||午餐"),
                                           QStringLiteral("ttExpense|工资卡|0|315|0|0|公共交通||地铁")}));
        for (const TCommResultRow &row : r.Rows) {
            QCOMPARE(row.Result, QStringLiteral("√"));
            // The accounts, types and categories of these rows are known to the book, so nothing
            // is corrected. This is the counterpart of corrections().
            QVERIFY(row.Corrected.isEmpty());
        }
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM SyncMaster")), batchesBefore + 1);
        // Batch ids grow, so the highest one belongs to the run just made.
        const int batch = Count(g, QStringLiteral("SELECT MAX(SyncID) FROM SyncMaster"));
        QCOMPARE(Count(g, QStringLiteral("SELECT SyncCount FROM SyncMaster WHERE SyncID=:S"), {batch}), 3);
        QCOMPARE(Count(g, QStringLiteral("SELECT SyncType FROM SyncMaster WHERE SyncID=:S"), {batch}), int(iwComm));
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT SyncSource FROM SyncMaster WHERE SyncID=:S"), QVariantList{batch})),
                 QStringLiteral("/home/user/bank.csv"));
        // Joined to TranRecord so that a batch line counts only when its transaction exists.
        // SyncWay is 0 for an added record; modifyRows expects 1 for a changed one.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM SyncDetail d JOIN TranRecord r ON r.TranID=d.TranID"
                                         " WHERE d.SyncID=:S AND d.SyncWay=0 AND r.InputWay=2"),
                       {batch}),
                 3);
    }

    void corrections()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        TCommResult r = ResultOf(QStringLiteral("交易类型|收支类别|帐户|日期|收入|支出|备注"),
                                 {QStringLiteral("日常收支|没有的类别|工资卡|2014-11-13||20|a"),
                                  QStringLiteral("转账|早午晚餐|现金|2014-11-13||30|b"),
                                  QStringLiteral("日常收支||没有的帐户|2014-11-13|40||c"),
                                  QStringLiteral("余额调整||股票|2014-11-13|5|3|d")});
        TCommOptions o = Ordinary();
        // Without a path the batch's source is recorded as 剪切板.
        o.SourcePath.clear();
        const TCommSummary s = VtCommDoImport(g, r, o);
        QCOMPARE(s.Error, QString());
        QCOMPARE(s.Imported, 4);
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT SyncSource FROM SyncMaster ORDER BY SyncID DESC"))),
                 QStringLiteral("剪切板"));
        // An unknown category: the default one, noted.
        QCOMPARE(Cell(r, 0, QStringLiteral("收支类别")), QStringLiteral("其它支出"));
        // Corrected holds column indexes and Notes is keyed by the same ones. 收支类别 is the second
        // title, hence 1. The note keeps the old text, since the cell now shows the replacement.
        QCOMPARE(r.Rows.at(0).Corrected, QSet<int>({1}));
        QCOMPARE(r.Rows.at(0).Notes.value(1), QStringLiteral("没有的类别已被修正"));
        // A typed type that is none: an income or expense, noted.
        QCOMPARE(Cell(r, 1, QStringLiteral("交易类型")), QStringLiteral("日常收支"));
        // Only the type is marked for this row: its category 早午晚餐 and account 现金 are valid and
        // stay, and the amount in 支出 makes it an expense.
        QCOMPARE(r.Rows.at(1).Notes.value(0), QStringLiteral("转账已被修正"));
        QCOMPARE(r.Rows.at(1).Corrected, QSet<int>({0}));
        // An unknown account, and an empty category of an income.
        QCOMPARE(Cell(r, 2, QStringLiteral("帐户")), QStringLiteral("工资卡"));
        QCOMPARE(r.Rows.at(2).Notes.value(2), QStringLiteral("没有的帐户已被修正"));
        QCOMPARE(Cell(r, 2, QStringLiteral("收支类别")), QStringLiteral("其它收入"));
        // A money kind on an investment account goes to the default account;
        // an adjustment keeps one side.
        QCOMPARE(Cell(r, 3, QStringLiteral("帐户")), QStringLiteral("工资卡"));
        // The last row came with 5 in 收入 and 3 in 支出. The adjustment is booked with 5 as DebitA
        // and 0 as CreditA, so the income side is the one kept.
        QCOMPARE(Imported(g), QStringList({QStringLiteral("ttExpense|工资卡|0|20|0|0|其它支出||a"),
                                           QStringLiteral("ttExpense|现金|0|30|0|0|早午晚餐||b"),
                                           QStringLiteral("ttIncome|工资卡|40|0|0|0|其它收入||c"),
                                           QStringLiteral("ttAdjust|工资卡|5|0|0|0|||d")}));
    }

    void newCategory()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        TCommResult r = ResultOf(QStringLiteral("交易类型|收支类别|帐户|日期|收入|支出"),
                                 {QStringLiteral("日常收支|宠物|工资卡|2014-11-13||20"),
                                  QStringLiteral("日常收支||工资卡|2014-11-13||20")});
        TCommOptions o = Ordinary();
        o.NewCategory = true;
        QCOMPARE(VtCommDoImport(g, r, o).Imported, 2);
        // Type 1 is the expense side. The new category is created there because the row's amount
        // is in 支出, and the list in memory has to know it right after the run.
        QVERIFY(g.InexCategoryList()->FindItemByNameType(QStringLiteral("宠物"), 1));
        // Creating the category replaces the correction: with NewCategory off, an unknown name is
        // changed to the default and marked, as in corrections().
        QVERIFY(r.Rows.at(0).Corrected.isEmpty());
        QVERIFY(!g.InexCategoryList()->FindItemByNameType(QString(), 1)); // no nameless category
        QCOMPARE(Cell(r, 1, QStringLiteral("收支类别")), QStringLiteral("其它支出"));
    }

    void securities()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        // The rows depend on their order: the sell on 11-14 follows the buy of 11-13. The 金额 of 1
        // in the first two rows is not what gets booked; the amounts come from price, quantity and
        // fee. The sell gives no code and is found by its name.
        TCommResult r = ResultOf(QStringLiteral("交易类型|帐户|日期|证券代码|证券名称|价格|数量|费用|金额|对方帐户|收入|支出"), {
            QStringLiteral("股票买入|股票|2014-11-13|600001||10.00|100|5|1|||"),
            QStringLiteral("股票卖出|股票|2014-11-14||华夏股份|10.00|100|5|1|工资卡||"),
            QStringLiteral("股票买入|股票|2014-11-14|999999||10|100|5||||"),
            QStringLiteral("股票买入|现金|2014-11-14|600001||10|100|5||||"),
            QStringLiteral("基金申购|股票|2014-11-14|000009||1|100|0||||"),
            QStringLiteral("基金申购|基金|2014-11-14|000009||1|100|0||||"),
            // A transfer onto its own account, which the ledger refuses.
            QStringLiteral("资金划转|工资卡|2014-11-14|||||||工资卡||100"),
        });
        TCommOptions o = Ordinary(QStringLiteral("股票"));
        o.Securities = true;
        const TCommSummary s = VtCommDoImport(g, r, o);
        QCOMPARE(s.Error, QString());
        QStringList results;
        for (const TCommResultRow &row : r.Rows)
            results << row.Result;
        // The refusals differ by cause: a code the book lacks, a stock trade on a cash account,
        // and a fund bought on a stock account. The same fund purchase on 基金 succeeds in the row
        // after.
        QCOMPARE(results, QStringList({QStringLiteral("√"), QStringLiteral("√"), QStringLiteral("未知证券"),
                                       QStringLiteral("未知账户"), QStringLiteral("账户不匹配"), QStringLiteral("√"),
                                       QStringLiteral("未导入：同账户同币种不能转账")}));
        QCOMPARE(s.ToImport, 7);
        QCOMPARE(s.Imported, 3);
        // A buy pays the fee on top, a sell receives the price less the fee;
        // without a named other account the trade uses the related one.
        QCOMPARE(Imported(g), QStringList({QStringLiteral("ttSecuBuy|股票|1005|0|0|1005|||"),
                                           QStringLiteral("ttSecuSell|股票|0|995|995|0|投资损失||"),
                                           QStringLiteral("ttFundBuy|基金|100|0|0|100|||")}));
        // The first transaction of the run is the buy, whose row names no other account, so the
        // related one, 证券资金, is used. The sell below names 工资卡 and gets it.
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT a.AcctName FROM TranRecord r JOIN AcctBasic a ON"
                                                        " a.AcctID=r.AcctIDB WHERE r.InputWay=2 ORDER BY r.TranID"))),
                 QStringLiteral("证券资金"));
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT a.AcctName FROM TranRecord r JOIN AcctBasic a ON"
                                                        " a.AcctID=r.AcctIDB WHERE r.TranType=:T AND r.InputWay=2"),
                                         QVariantList{int(ttSecuSell)})),
                 QStringLiteral("工资卡"));
        const int batch = Count(g, QStringLiteral("SELECT MAX(SyncID) FROM SyncMaster"));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM SyncDetail WHERE SyncID=:S"), {batch}), 3);
        QCOMPARE(Count(g, QStringLiteral("SELECT SyncCount FROM SyncMaster WHERE SyncID=:S"), {batch}), 3);
        // The sums follow side A for trades too: the debits of the two purchases, 1005 + 100, show
        // as 收入 and the sell's credit of 995 shows as 支出.
        QCOMPARE(VtCommSummaryText(s),
                 QStringLiteral("共有7笔要导入的流水，其中3笔被成功导入。导入的流水收入合计：1,105.00，支出合计：995.00"));
    }

    // Modify mode loads the stored transaction over the row: only the
    // category comes from the file; skipped and unticked rows stay out.
    void modifyRows()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        TCommConfirm c;
        c.Titles = Split(QStringLiteral("交易类型|收支类别|帐户|日期|收入|支出|备注"));
        // The first line is the stored salary with another category and memo, the second has no
        // stored record, and the third is unticked below before the run.
        c.Rows << Split(QStringLiteral("日常收支|奖金收入|工资卡|2014-01-05|10000||新的备注"))
               << Split(QStringLiteral("日常收支|奖金收入|工资卡|2014-01-06|10000||不在账上"))
               << Split(QStringLiteral("日常收支|奖金收入|工资卡|2014-02-05|10000||不要"));
        TCommOptions o = Ordinary();
        o.Mode = cimModify;
        TCommResult r = VtCommBuildResult(g, c, o);
        QCOMPARE(r.Rows.at(0).Note, QStringLiteral("修改"));
        QCOMPARE(r.Rows.at(1).Note, QStringLiteral("跳过"));
        r.Rows[2].Checked = false;
        const int id = r.Rows.at(0).TranID;
        const int before = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        const TCommSummary s = VtCommDoImport(g, r, o);
        QCOMPARE(s.Error, QString());
        // A skipped row and an unticked row are both left out of the count. They differ in their
        // result: the skipped one says 未导入, the unticked one stays blank.
        QCOMPARE(s.ToImport, 1);
        QCOMPARE(s.Imported, 1);
        QCOMPARE(r.Rows.at(1).Result, QStringLiteral("未导入"));
        QCOMPARE(r.Rows.at(2).Result, QString());
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), before);
        // The memo is expected to stay empty although the file had 新的备注. IFNULL is needed because
        // in SQL joining a NULL memo would make the whole text NULL.
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT c.CategoryName||'|'||d.TranTag||'|'||d.Payee||'|'||IFNULL(d.Comment,'') FROM"
                                                        " TranRecord r JOIN TranDetail d ON r.DetailID=d.DetailID"
                                                        " JOIN InexCategory c ON c.CategoryID=d.CategoryID"
                                                        " WHERE r.TranID=:T"),
                                         QVariantList{id})),
                 QStringLiteral("奖金收入|月薪|公司A|"));
        QCOMPARE(Count(g, QStringLiteral("SELECT SyncWay FROM SyncDetail WHERE TranID=:T"), {id}), 1);
    }

    // Two genuine identical lines are two records: a stored record is the
    // match of one line at most. Smart mode changes the stored coffee and
    // adds the second; add mode says one line repeats the book, and skipping
    // it enters the rest.
    void identicalLines()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        const QString titles = QStringLiteral("交易类型|收支类别|帐户|日期|收入|支出|备注");
        const QString coffee = QStringLiteral("日常收支||现金|2014-12-10||5.00|咖啡");
        // Puts one coffee into the book, so the statement below has one line that repeats a
        // record, a second identical line that doesn't, and a lunch that is new.
        TCommResult first = ResultOf(titles, {coffee});
        QCOMPARE(VtCommDoImport(g, first, Ordinary()).Imported, 1);
        TCommConfirm c;
        c.Titles = Split(titles);
        c.Rows << Split(QStringLiteral("日常收支||现金|2014-12-09||12.00|午饭")) << Split(coffee) << Split(coffee);
        const QString coffees = QStringLiteral("SELECT COUNT(*) FROM TranRecord r JOIN TranDetail d ON d.DetailID=r.DetailID"
                                               " WHERE d.Comment='咖啡' AND r.CreditA=5");

        // Looking for repeats doesn't change the notes or write to the book. This table is not
        // run; it is built again further down against the fuller book.
        TCommResult added = VtCommBuildResult(g, c, Ordinary());
        QList<bool> repeats;
        for (const TCommResultRow &row : added.Rows)
            repeats << row.Repeat;
        // The first coffee line claims the stored record, so the second finds none left and counts
        // as new. Without this, a genuine second purchase would be lost when the user skips
        // repeats.
        QCOMPARE(repeats, QList<bool>({false, true, false}));
        QCOMPARE(VtCommRepeatCount(added), 1);
        QVERIFY(VtRepeatQuestion(3, 1).startsWith(QStringLiteral("共有3笔要导入的流水，其中1笔与账本中已有记录相同。")));
        added.Rows[2].Checked = false; // an unticked repeat is not counted
        QCOMPARE(VtCommRepeatCount(added), 1);
        added.Rows[2].Checked = true;

        TCommOptions smart = Ordinary();
        smart.Mode = cimSmart;
        TCommResult r = VtCommBuildResult(g, c, smart);
        QStringList notes;
        for (const TCommResultRow &row : r.Rows)
            notes << row.Note;
        QCOMPARE(notes, QStringList({QStringLiteral("新增"), QStringLiteral("修改"), QStringLiteral("新增")}));
        // The three imported rows are one change and two additions, so the coffees go from one to
        // two, not three.
        const TCommSummary s = VtCommDoImport(g, r, smart);
        QCOMPARE(s.Error, QString());
        QCOMPARE(s.ToImport, 3);
        QCOMPARE(s.Imported, 3);
        QCOMPARE(Count(g, coffees), 2);

        // The book holds both coffees now: the same statement in add mode
        // repeats all three; skipping them enters nothing.
        added = VtCommBuildResult(g, c, Ordinary());
        QCOMPARE(VtCommRepeatCount(added), 3);
        // Turns the repeats into skipped rows, so the run has nothing to import and gives each row
        // the skip text as its result.
        VtCommSkipRepeats(added);
        const int before = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        const TCommSummary skipped = VtCommDoImport(g, added, Ordinary());
        QCOMPARE(skipped.ToImport, 0);
        QCOMPARE(skipped.Imported, 0);
        for (const TCommResultRow &row : added.Rows) {
            QCOMPARE(row.Note, QStringLiteral("跳过"));
            QCOMPARE(row.Result, VtRepeatSkipped());
        }
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), before);
    }

    // A smart re-import of lines categorised by hand changes only what the
    // file carries: the hand-set category, payee and memo stay.
    void reimportKeepsHandEdits()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        const TCommPreview p = Preview(QStringLiteral("交易日期|摘要|交易金额"),
                                       {QStringLiteral("2014-12-11|超市|-86.00"), QStringLiteral("2014-12-12|加油|-300.00")});
        const QList<TCommMatch> match =
            OrdinaryMatch(QStringLiteral("日期=交易日期;收入=交易金额;支出=交易金额;备注=摘要"));
        // The confirm table is built once and serves both imports, so the second run sees exactly
        // the same file content. The result table is built anew, because its notes and ids depend
        // on what the book holds at that moment.
        const TCommConfirm c = VtCommBuildConfirm(p, match, TCommRules(), Ordinary(QStringLiteral("现金")));
        TCommResult r = VtCommBuildResult(g, c, Ordinary(QStringLiteral("现金")));
        QCOMPARE(VtCommDoImport(g, r, Ordinary(QStringLiteral("现金"))).Imported, 2);
        const int id = Count(g, QStringLiteral("SELECT r.TranID FROM TranRecord r JOIN TranDetail d ON d.DetailID=r.DetailID"
                                               " WHERE d.Comment='超市' AND r.InputWay=2"));
        // Stands in for a user's edit in the register: the stored expense is loaded, given a
        // category and a payee, and saved under the same id.
        std::unique_ptr<TTransact> hand = CreateTransact(ttExpense, &g);
        hand->LoadByID(id);
        hand->SetCategoryID(g.InexCategoryList()->GetIDByName(QStringLiteral("早午晚餐"), 1));
        hand->SetPayee(QStringLiteral("华联"));
        QVERIFY(hand->Modify());

        TCommOptions smart = Ordinary(QStringLiteral("现金"));
        smart.Mode = cimSmart;
        const int before = Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        // The record is still found after the edit, since account, date and amount are unchanged.
        // The category and payee play no part in finding it.
        r = VtCommBuildResult(g, c, smart);
        QCOMPARE(r.Rows.at(0).Note, QStringLiteral("修改"));
        QCOMPARE(r.Rows.at(0).TranID, id);
        QCOMPARE(VtCommDoImport(g, r, smart).Imported, 2);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), before);
        // The file has no category or payee, so the edited record keeps 早午晚餐 and 华联 and isn't
        // reset to the default category, which the untouched second record still has.
        QCOMPARE(Imported(g), QStringList({QStringLiteral("ttExpense|现金|0|86|0|0|早午晚餐|华联|超市"),
                                           QStringLiteral("ttExpense|现金|0|300|0|0|其它支出||加油")}));
    }

    // A database failure in the middle: nothing of the run stays, neither
    // rows nor batch nor a category it made, and no row claims success.
    void failureRollsBack()
    {
        vttest::TFixtureBook fixture(NewBookPath());
        TGlobalObject &g = *fixture.Global();
        // The trigger lets six imported rows in and aborts the seventh, so the failure comes when
        // there is already something to undo. It looks at InputWay=2 and so leaves other inserts
        // alone.
        g.ExecSql(QStringLiteral("CREATE TRIGGER FailSeventh BEFORE INSERT ON TranRecord WHEN NEW.InputWay=2 AND"
                                 " (SELECT COUNT(*) FROM TranRecord WHERE InputWay=2)>=6"
                                 " BEGIN SELECT RAISE(ABORT,'磁盘写入失败'); END"));
        // Taken after the trigger is created, so the comparison at the end covers the run alone.
        const QByteArray digest = BookDigest(g);
        const QString categories = ListNames(g.InexCategoryList());
        QStringList rows;
        for (int i = 1; i <= 9; ++i)
            rows << QStringLiteral("日常收支|新类别%1|现金|2014-11-%2||%1").arg(i).arg(i, 2, 10, QLatin1Char('0'));
        TCommResult r = ResultOf(QStringLiteral("交易类型|收支类别|帐户|日期|收入|支出"), rows);
        TCommOptions o = Ordinary();
        o.NewCategory = true;
        const TCommSummary s = VtCommDoImport(g, r, o);
        QVERIFY2(s.Error.contains(QStringLiteral("磁盘写入失败")), qPrintable(s.Error));
        QCOMPARE(s.Imported, 0);
        // The number of rows to import stays 9 while the imported count goes back to 0, although
        // six rows had been written before the failure.
        QCOMPARE(s.ToImport, 9);
        for (const TCommResultRow &row : r.Rows) {
            QCOMPARE(row.Result, QString());
            QVERIFY(row.Corrected.isEmpty());
        }
        QCOMPARE(BookDigest(g), digest);
        // The list in memory is checked apart from the book. Rolling back the database alone would
        // leave categories in the list that no longer exist in the book.
        QCOMPARE(ListNames(g.InexCategoryList()), categories);
        // The run is over: another may start.
        QVERIFY(!TExchangeRun::InProgress());
    }
};

// The class is declared in a source file, so the moc output for its Q_OBJECT has to be included
// here, after the class, or the test would not link.
VT_TEST_CLASS(TestCommImport)
#include "tst_commimport.moc"
