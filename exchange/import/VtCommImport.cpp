#include "VtCommImport.h"

#include "VtAccount.h"
#include "VtBookMatch.h"
#include "VtCommImportKinds.h"
#include "VtFormula.h"
#include "VtGlobal.h"

#include <QRegularExpression>

using namespace vtcomm;

// ---------------------------------------------------------------------------
// Rules

bool VtCommRuleHolds(const QString &condition, const QString &value, const QString &keyword)
{
    if (condition == QStringLiteral("包含"))
        return value.contains(keyword, Qt::CaseSensitive);
    if (condition == QStringLiteral("开始于"))
        return value.startsWith(keyword, Qt::CaseInsensitive);
    if (condition == QStringLiteral("等于"))
        return value == keyword;
    if (condition == QStringLiteral("不等于"))
        return value != keyword;
    return false;
}

int VtCommSourceColumn(const TCommPreview &preview, const QString &sourceName)
{
    if (preview.HeaderRow < 0 || preview.HeaderRow >= preview.Rows.size())
        return -1;
    return int(preview.Rows.at(preview.HeaderRow).indexOf(sourceName));
}

namespace {

QString PreviewCell(const TCommPreview &preview, int row, int column)
{
    if (row < 0 || row >= preview.Rows.size() || column < 0)
        return QString();
    return preview.Rows.at(row).value(column);
}

bool Complete(const TCommRule &rule)
{
    return !rule.Source.isEmpty() && !rule.Condition.isEmpty() && !rule.Keyword.isEmpty() && !rule.Result.isEmpty();
}

// The first cell of the row, from the left, that contains one of the words;
// -1 when none does. Which word it contains is left in found.
int FirstCellWith(const QStringList &cells, const QList<QStringList> &groups, int &found)
{
    for (int c = 0; c < cells.size(); ++c)
        for (int g = 0; g < groups.size(); ++g)
            for (const QString &word : groups.at(g))
                if (cells.at(c).contains(word)) {
                    found = g;
                    return c;
                }
    return -1;
}

} // namespace

QString VtCommMatchRule(const QList<TCommRule> &rules, const TCommPreview &preview, int row)
{
    QString result;
    for (const TCommRule &rule : rules) {
        if (!Complete(rule))
            continue;
        const int column = VtCommSourceColumn(preview, rule.Source);
        if (column < 0)
            continue;
        if (VtCommRuleHolds(rule.Condition, PreviewCell(preview, row, column), rule.Keyword))
            result = rule.Result;
    }
    return result;
}

QString VtCommDetectTranType(const TCommPreview &preview, int row, const QList<TCommRule> &typeRules,
                             bool securities)
{
    QString type = securities ? QStringLiteral("股票买入") : kInexText;
    const QStringList cells = row >= 0 && row < preview.Rows.size() ? preview.Rows.at(row) : QStringList();

    int group = -1;
    QStringList read;
    for (const QString &cell : cells)
        read << CommZhang(cell);
    static const QList<QStringList> moneyWords = {
        {QStringLiteral("资金转账")},
        {QStringLiteral("余额调整"), QStringLiteral("调整余额"), QStringLiteral("对账")},
    };
    if (FirstCellWith(read, moneyWords, group) >= 0)
        type = group == 0 ? QStringLiteral("资金划转") : QStringLiteral("余额调整");

    // "买" and "卖" name a trade only in a delivery statement: in a bank's
    // rows they are shopping (买菜, 购买), which must stay an expense.
    if (securities) {
        bool fund = false;
        if (preview.HeaderRow >= 0 && preview.HeaderRow < preview.Rows.size())
            for (const QString &cell : preview.Rows.at(preview.HeaderRow))
                if (cell.contains(QStringLiteral("基金")) || cell.contains(QStringLiteral("净值")))
                    fund = true;
        static const QList<QStringList> tradeWords = {{QStringLiteral("买")}, {QStringLiteral("卖")}};
        if (FirstCellWith(cells, tradeWords, group) >= 0) {
            if (group == 0)
                type = fund ? QStringLiteral("基金申购") : QStringLiteral("股票买入");
            else
                type = fund ? QStringLiteral("基金赎回") : QStringLiteral("股票卖出");
        }
    }

    const QString byRule = VtCommMatchRule(typeRules, preview, row);
    return byRule.isEmpty() ? type : byRule;
}

QString VtCommSignedAmountFormula(int AAmountColumn, bool AIncome)
{
    QStringList tests;
    for (int c = 1; c <= 3; ++c)
        tests << QStringLiteral("(pos(\"收入\",[列%1])%2)").arg(c).arg(AIncome ? QStringLiteral(">0") : QStringLiteral("<=0"));
    return QStringLiteral("{iff(%1,[列%2],\"\")}")
        .arg(tests.join(AIncome ? QStringLiteral(" or ") : QStringLiteral(" and ")))
        .arg(AAmountColumn);
}

namespace {

// A text in the house quotes.
QString Quoted(const QString &text)
{
    return QChar(0x201C) + text + QChar(0x201D);
}

// The flags a statement marks each line's side with, in pairs of the same
// kind: the income word, then the expense word.
const std::pair<const char *, const char *> kSideFlags[] = {
    {"贷", "借"}, {"贷方", "借方"}, {"收", "支"}, {"收入", "支出"}, {"存", "取"}, {"存入", "支取"},
};

// "{iff(([列c]="w1") or ([列c]="w2"),[列h],"")}": the amount of column h when
// column c holds one of the words.
QString FlagFormula(int flagColumn, const QStringList &words, int amountColumn)
{
    QStringList tests;
    for (const QString &word : words)
        tests << QStringLiteral("([列%1]=\"%2\")").arg(flagColumn).arg(word);
    return QStringLiteral("{iff(%1,[列%2],\"\")}").arg(tests.join(QStringLiteral(" or "))).arg(amountColumn);
}

} // namespace

TCommAmountProposal VtCommProposeAmounts(const TCommPreview &preview, const QStringList &names, int amountColumn)
{
    TCommAmountProposal proposal;
    const int first = std::max(preview.DataFromRow, 1);
    const int last = std::min(preview.DataEndRow, int(preview.Rows.size()) - 1);
    auto nameOf = [&](int column) {
        const QString name = names.value(column).trimmed();
        return name.isEmpty() ? QStringLiteral("列") + QString::number(column + 1) : name;
    };
    if (amountColumn < 0) {
        proposal.LeftToUser = true;
        proposal.Note = QStringLiteral("没有找到收入、支出或金额列：请为“收入”和“支出”选择源表字段，或点“定义”写公式。");
        return proposal;
    }
    const QString amountName = nameOf(amountColumn);
    for (int r = first; r <= last; ++r) {
        const std::optional<Money> value = CommAmount(preview.Rows.at(r).value(amountColumn));
        if (value && *value < Money()) {
            proposal.Income = proposal.Expense = names.value(amountColumn);
            proposal.Note = Quoted(amountName) + QStringLiteral("有正有负：正数记为收入，负数记为支出。");
            return proposal;
        }
    }
    int columns = 0;
    for (int r = first; r <= last; ++r)
        columns = std::max(columns, int(preview.Rows.at(r).size()));
    for (int c = 0; c < columns; ++c) {
        if (c == amountColumn)
            continue;
        QList<int> kinds; // the pairs met, in the order met
        bool flags = true;
        for (int r = first; r <= last && flags; ++r) {
            const QString cell = preview.Rows.at(r).value(c).trimmed();
            if (cell.isEmpty())
                continue;
            int kind = -1;
            for (int k = 0; k < int(std::size(kSideFlags)) && kind < 0; ++k)
                if (cell == QString::fromUtf8(kSideFlags[k].first) || cell == QString::fromUtf8(kSideFlags[k].second))
                    kind = k;
            flags = kind >= 0;
            if (flags && !kinds.contains(kind))
                kinds << kind;
        }
        if (!flags || kinds.isEmpty())
            continue;
        QStringList income, expense;
        for (int k : kinds) {
            income << QString::fromUtf8(kSideFlags[k].first);
            expense << QString::fromUtf8(kSideFlags[k].second);
        }
        proposal.Income = FlagFormula(c + 1, income, amountColumn + 1);
        proposal.Expense = FlagFormula(c + 1, expense, amountColumn + 1);
        auto words = [](const QStringList &list) {
            QStringList quoted;
            for (const QString &word : list)
                quoted << Quoted(word);
            return quoted.join(QStringLiteral("或"));
        };
        proposal.Note = QStringLiteral("按") + Quoted(nameOf(c)) + QStringLiteral("分收支：") + words(income)
                        + QStringLiteral("记为收入，") + words(expense) + QStringLiteral("记为支出。");
        return proposal;
    }
    proposal.LeftToUser = true;
    proposal.Note = Quoted(amountName)
                    + QStringLiteral("没有负数，也没有借/贷之类的收支标志列，分不出收入和支出：请为“收入”和“支出”"
                                     "选择源表字段，或点“定义”写公式。");
    return proposal;
}

QString VtCommSourceCaption(const QString &ASource, const QStringList &ANames)
{
    static const QRegularExpression whole(QStringLiteral("^\\{iff\\((.+),\\[列\\s*(\\d+)\\],\"\"\\)\\}$"));
    static const QRegularExpression test(QStringLiteral("^\\(pos\\(\"([^\"]+)\",\\[列\\s*(\\d+)\\]\\)(>0|<=0)\\)$"));
    static const QRegularExpression flag(QStringLiteral("^\\(\\[列\\s*(\\d+)\\]=\"([^\"]+)\"\\)$"));
    const QRegularExpressionMatch m = whole.match(ASource.trimmed());
    if (!m.hasMatch())
        return ASource;
    auto name = [&](const QString &number) {
        const int n = number.toInt();
        return n >= 1 && n <= ANames.size() && !ANames.at(n - 1).trimmed().isEmpty() ? ANames.at(n - 1).trimmed()
                                                                                     : QStringLiteral("列") + number;
    };
    const QString condition = m.captured(1);
    // The flags of one column joined by or: "借贷标志为“贷”或“贷方”时取金额".
    if (condition.startsWith(QStringLiteral("([列"))) {
        QString column;
        QStringList words;
        for (const QString &part : condition.split(QStringLiteral(" or "))) {
            const QRegularExpressionMatch t = flag.match(part.trimmed());
            if (!t.hasMatch() || (!column.isEmpty() && t.captured(1) != column))
                return ASource;
            column = t.captured(1);
            words << Quoted(t.captured(2));
        }
        return name(column) + QStringLiteral("为") + words.join(QStringLiteral("或")) + QStringLiteral("时取")
               + name(m.captured(2));
    }
    // One test, or tests all "contains" joined by or, or all "lacks" joined by and.
    const bool any = !condition.contains(QStringLiteral(" and "));
    const QStringList parts = condition.split(any ? QStringLiteral(" or ") : QStringLiteral(" and "));
    QString word;
    bool contains = true;
    QStringList columns;
    for (const QString &part : parts) {
        const QRegularExpressionMatch t = test.match(part.trimmed());
        if (!t.hasMatch())
            return ASource;
        const bool has = t.captured(3) == QLatin1String(">0");
        if ((!word.isEmpty() && (t.captured(1) != word || has != contains)) || (parts.size() > 1 && has != any))
            return ASource;
        word = t.captured(1);
        contains = has;
        if (!columns.contains(name(t.captured(2))))
            columns << name(t.captured(2));
    }
    QString subject = columns.constLast();
    if (columns.size() > 1)
        subject = QStringList(columns.mid(0, columns.size() - 1)).join(QChar(0x3001))
                  + (contains ? QStringLiteral("或") : QStringLiteral("和")) + subject;
    const QString quoted = QChar(0x201C) + word + QChar(0x201D);
    const QString when = contains ? QStringLiteral("含") + quoted
                                  : (columns.size() > 1 ? QStringLiteral("都不含") : QStringLiteral("不含")) + quoted;
    return subject + when + QStringLiteral("时取") + name(m.captured(2));
}

QString VtCommEvalColumnFormula(const QString &formula, const QStringList &row)
{
    QString text = formula.trimmed();
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')) && text.size() >= 2)
        text = text.mid(1, text.size() - 2);
    // The cells are bound to the parsed column references, never put into
    // the formula's text: a cell cannot change what the formula computes.
    return TVtFormula::Evaluate(text, row, true);
}

void VtCommApplyReplaceRules(const QList<TCommRule> &rules, const QStringList &titles, QStringList &row)
{
    for (const TCommRule &rule : rules) {
        if (rule.Source.isEmpty() || rule.Condition.isEmpty())
            continue;
        const int column = CommTitleIndex(titles, rule.Source);
        if (column < 0)
            continue;
        while (row.size() <= column)
            row << QString();
        if (VtCommRuleHolds(rule.Condition, row.at(column), rule.Keyword))
            row[column] = rule.Result;
    }
}

// ---------------------------------------------------------------------------
// Confirm table

namespace {

// A negative income moves, as its magnitude, to the expense column (or stays
// in the income column as the magnitude when there is none); a negative
// expense becomes its magnitude. A cell that is no amount stays as it is, for
// the run to refuse with its reason.
void NormaliseSigns(QStringList &row, int income, int expense)
{
    auto negative = [&row](int column) {
        const std::optional<Money> value = CommMoney(row.at(column));
        return value && *value < Money() ? std::optional<Money>(-*value) : std::nullopt;
    };
    if (income >= 0) {
        if (const std::optional<Money> magnitude = negative(income)) {
            if (expense >= 0) {
                row[expense] = RoundToCents(*magnitude).ToFixed(2);
                row[income].clear();
            } else {
                row[income] = RoundToCents(*magnitude).ToFixed(2);
            }
        }
    }
    if (expense >= 0)
        if (const std::optional<Money> magnitude = negative(expense))
            row[expense] = RoundToCents(*magnitude).ToFixed(2);
}

// One signed column gives both 收入 and 支出: a positive amount is income,
// a negative one an expense of its magnitude. A cell that is no amount stays
// in both, for the run to refuse with its reason.
void SplitSignedAmount(QStringList &row, int income, int expense)
{
    const std::optional<Money> value = CommMoney(row.at(income));
    if (!value)
        return;
    if (*value < Money()) {
        row[income].clear();
        row[expense] = (-*value).ToFixed(2);
    } else {
        row[expense].clear();
    }
}

bool BlankRow(const QStringList &cells)
{
    for (const QString &cell : cells)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

TCommConfirm VtCommBuildConfirm(const TCommPreview &preview, const QList<TCommMatch> &match,
                                const TCommRules &rules, const TCommOptions &options)
{
    const bool securities = options.Securities;
    struct TColumn
    {
        QString Title;
        QString Source;
    };
    QList<TColumn> columns{{kTypeTitle, QString()}};
    auto same = [](const QString &a, const QString &b) { return CommZhang(a) == CommZhang(b); };
    // A label the match gives keeps its own spelling.
    auto labelOf = [&](const QString &target) {
        for (const TCommMatch &m : match)
            if (same(m.Target, target))
                return m.Target;
        return target;
    };
    auto sourceOf = [&](const QString &target) {
        for (const TCommMatch &m : match)
            if (same(m.Target, target))
                return m.Source.trimmed();
        return QString();
    };
    auto has = [&](const QString &title) {
        for (const TColumn &c : columns)
            if (same(c.Title, title))
                return true;
        return false;
    };
    auto listed = [&](const QStringList &titles, const QString &title) {
        for (const QString &t : titles)
            if (same(t, title))
                return true;
        return false;
    };
    static const QStringList always = {kAcctTitle, kPayeeTitle, kCommentTitle};
    static const QStringList securityFields = {kSecuCodeTitle, kSecuNameTitle, kPriceTitle,
                                               kQuantityTitle, kFeeTitle,      kAmountTitle};
    if (!securities)
        columns << TColumn{labelOf(kCateTitle), sourceOf(kCateTitle)};
    for (const TCommMatch &m : match) {
        // The other account is always the last column, so it is not made
        // twice when the match names a source for it.
        if (m.Target.isEmpty() || same(m.Target, kOtherAcctTitle) || has(m.Target))
            continue;
        if (!m.Source.trimmed().isEmpty() || listed(always, m.Target)
            || (securities && securityFields.contains(m.Target)))
            columns << TColumn{m.Target, m.Source.trimmed()};
    }
    for (const QString &title : always)
        if (!has(title))
            columns << TColumn{labelOf(title), QString()};
    if (securities)
        for (const QString &title : securityFields)
            if (!has(title))
                columns << TColumn{title, QString()};
    columns << TColumn{labelOf(kOtherAcctTitle), sourceOf(kOtherAcctTitle)};

    TCommConfirm confirm;
    for (const TColumn &c : columns)
        confirm.Titles << c.Title;

    // Where each column takes its cells: a preview column, a formula or
    // nothing. The other account without a source of its own reads a
    // preview column titled exactly so.
    QList<int> sourceColumns;
    for (const TColumn &c : columns) {
        int column = -1;
        if (!c.Source.isEmpty() && !c.Source.startsWith(QLatin1Char('{')))
            column = VtCommSourceColumn(preview, c.Source);
        else if (c.Source.isEmpty() && same(c.Title, kOtherAcctTitle) && preview.HeaderRow >= 0
                 && preview.HeaderRow < preview.Rows.size())
            column = CommTitleIndex(preview.Rows.at(preview.HeaderRow), kOtherAcctTitle);
        sourceColumns << column;
    }

    const int first = std::max(preview.DataFromRow, 1);
    const int last = std::min(preview.DataEndRow, int(preview.Rows.size()) - 1);
    const int account = CommTitleIndex(confirm.Titles, kAcctTitle);
    const int income = CommTitleIndex(confirm.Titles, kIncomeTitle);
    const int expense = CommTitleIndex(confirm.Titles, kExpenseTitle);
    const QString amountSource = sourceOf(kIncomeTitle);
    const bool signedColumn = income >= 0 && expense >= 0 && !amountSource.isEmpty()
                              && !amountSource.startsWith(QLatin1Char('{')) && amountSource == sourceOf(kExpenseTitle);
    for (int r = first; r <= last; ++r) {
        const QStringList &source = preview.Rows.at(r);
        // A blank line between the data lines is no line of the statement.
        if (BlankRow(source))
            continue;
        QStringList row;
        for (int c = 0; c < columns.size(); ++c) {
            if (columns.at(c).Source.startsWith(QLatin1Char('{')))
                row << VtCommEvalColumnFormula(columns.at(c).Source, source);
            else
                row << (sourceColumns.at(c) >= 0 ? source.value(sourceColumns.at(c)) : QString());
        }
        VtCommApplyReplaceRules(rules.Replace, confirm.Titles, row);
        row[0] = VtCommDetectTranType(preview, r, rules.TranType, securities);
        if (!securities) {
            const QString category = VtCommMatchRule(rules.Category, preview, r);
            if (!category.isEmpty())
                row[1] = category;
        }
        const QString byRule = VtCommMatchRule(rules.Account, preview, r);
        row[account] = byRule.isEmpty() ? options.DefaultAccount : byRule;
        if (signedColumn)
            SplitSignedAmount(row, income, expense);
        else
            NormaliseSigns(row, income, expense);
        confirm.Rows << row;
    }
    return confirm;
}

void VtCommBatchReplace(TCommConfirm &confirm, int column, const QString &content, const QString &newText)
{
    if (column < 0 || column >= confirm.Titles.size() || newText.isEmpty())
        return;
    for (QStringList &row : confirm.Rows) {
        while (row.size() <= column)
            row << QString();
        if (content.isEmpty() || row.at(column) == content)
            row[column] = newText;
    }
}

// ---------------------------------------------------------------------------
// Result table

TCommResult VtCommBuildResult(TGlobalObject &global, const TCommConfirm &confirm, const TCommOptions &options)
{
    TCommResult result;
    result.Titles = confirm.Titles;
    const int date = CommTitleIndex(confirm.Titles, kDateTitle);
    const int account = CommTitleIndex(confirm.Titles, kAcctTitle);
    const int income = CommTitleIndex(confirm.Titles, kIncomeTitle);
    const int expense = CommTitleIndex(confirm.Titles, kExpenseTitle);
    const int quantity = CommTitleIndex(confirm.Titles, kQuantityTitle);
    const int price = CommTitleIndex(confirm.Titles, kPriceTitle);
    auto cell = [](const QStringList &row, int column) { return column >= 0 ? row.value(column) : QString(); };
    auto amount = [&](const QStringList &row, int column) {
        return column >= 0 ? CommAmount(row.value(column)) : std::optional<Money>(Money());
    };
    auto money = [&](const QStringList &row, int column) {
        return column >= 0 ? CommMoney(row.value(column)) : std::optional<Money>(Money());
    };
    const int payee = CommTitleIndex(confirm.Titles, kPayeeTitle);
    const int comment = CommTitleIndex(confirm.Titles, kCommentTitle);

    const QString defaultNote = options.Mode == cimModify ? QStringLiteral("修改") : QStringLiteral("新增");
    const QString sql = options.Securities
                            ? QStringLiteral("SELECT * FROM TranRecord WHERE TranDate=:TranDate AND TranType=:TranType"
                                             " AND AcctIDA=:AcctIDA AND Quantity=:Quantity AND Price=:Price")
                            : QStringLiteral("SELECT * FROM TranRecord WHERE TranDate=:TranDate AND TranType=:TranType"
                                             " AND AcctIDA=:AcctIDA AND DebitA=:DebitA AND CreditA=:CreditA");
    TAccount *accounts = AcctList(global);
    // A stored record answers for one line at most: of two identical lines
    // the second is another record, not the same one again.
    TVtBookMatch book(global);
    TAcctBasicItem *fallback =
        options.DefaultAccount.trimmed().isEmpty() ? nullptr : accounts->FindItemName(options.DefaultAccount);
    TTranType previous = ttTransfer;
    for (const QStringList &row : confirm.Rows) {
        if (date < 0)
            continue;
        const std::optional<TDateTime> when = CommDate(row.value(date));
        if (when && options.PartDate && (when->Date() < options.FromDate || when->Date() > options.EndDate))
            continue;
        TCommResultRow taken;
        taken.Cells = row;
        while (taken.Cells.size() < confirm.Titles.size())
            taken.Cells << QString();
        taken.Note = options.Mode == cimAdd ? QStringLiteral("新增") : defaultNote;
        // A day the file does not name is shown refused, never moved into
        // the range or dropped unseen.
        if (!when)
            taken.Result = kCommNotImported + QStringLiteral("：日期无效");
        if (when && options.Mode == cimAdd && !options.Securities) {
            // The account the run will book on: the named money account,
            // else the default one.
            const QString name = cell(row, account).trimmed();
            TAcctBasicItem *found = name.isEmpty() ? nullptr : accounts->FindItemName(name);
            if (!found || !found->IsCashAccount())
                found = fallback;
            const std::optional<Money> in = money(row, income);
            const std::optional<Money> out = money(row, expense);
            if (found && in && out && !(in->IsZero() && out->IsZero()))
                taken.Repeat = book.Claim({found->ID(), *when, *in, *out, cell(row, payee), cell(row, comment)}) > 0;
        }
        if (when && options.Mode != cimAdd) {
            TTranType type = previous;
            if (const TCommKind *kind = CommKindOf(row.value(0))) {
                type = kind->Type;
                if (kind->Inex) {
                    const std::optional<Money> in = amount(row, income);
                    type = in && *in > Money() ? ttIncome : ttExpense;
                }
            }
            previous = type;
            const QString name = cell(row, account).trimmed();
            TAcctBasicItem *found = name.isEmpty() ? nullptr : accounts->FindItemName(name);
            if (found) {
                int tranId = 0;
                QVariantList values{ToVariant(*when), int(type), found->ID()};
                std::optional<Money> a, b;
                if (options.Securities) {
                    a = amount(row, quantity);
                    b = amount(row, price);
                    // The ledger keeps a sell's quantity negative.
                    if (a && (type == ttSecuSell || type == ttFundSell))
                        a = -*a;
                } else {
                    a = amount(row, income);
                    b = amount(row, expense);
                }
                if (a && b) {
                    values << ToVariant(*a) << ToVariant(*b);
                    TVtQueryPtr q = global.OpenSql(sql + QStringLiteral(" ORDER BY TranID"), values);
                    for (; !q->Eof() && tranId == 0; q->Next()) {
                        const int candidate = NullToInt(q->Value(QStringLiteral("TranID")));
                        if (!book.Taken(candidate))
                            tranId = candidate;
                    }
                    global.CloseSql(q);
                    if (tranId > 0)
                        book.Take(tranId);
                }
                if (tranId > 0) {
                    taken.Note = QStringLiteral("修改");
                    taken.TranID = tranId;
                } else {
                    taken.Note = options.Mode == cimModify ? QStringLiteral("跳过") : QStringLiteral("新增");
                }
            }
        }
        result.Rows << taken;
    }
    return result;
}

int VtCommRepeatCount(const TCommResult &result)
{
    int count = 0;
    for (const TCommResultRow &row : result.Rows)
        if (row.Checked && row.Repeat && row.Note != QStringLiteral("跳过") && row.Result.isEmpty())
            ++count;
    return count;
}

void VtCommSkipRepeats(TCommResult &result)
{
    for (TCommResultRow &row : result.Rows)
        if (row.Repeat)
            row.Note = QStringLiteral("跳过");
}

QString VtCommSummaryText(const TCommSummary &summary)
{
    return QStringLiteral("共有") + QString::number(summary.ToImport) + QStringLiteral("笔要导入的流水，其中")
           + QString::number(summary.Imported) + QStringLiteral("笔被成功导入。导入的流水收入合计：")
           + VtFormatMoney(summary.Income) + QStringLiteral("，支出合计：") + VtFormatMoney(summary.Expense);
}
