/*
 * Turns a bank's detail file into the records of a detail document. A parser cuts decoded lines or
 * a sheet into rows and hands each to a sink; a TBankRecordWriter then pads and trims the row,
 * filters it by date and writes it either as a transfer or as income or expense. The writer holds
 * no bank's column layout: positions, keywords and cleaning switches come from a TBankRules table,
 * whose positions must match the rows its parser delivers. The writer's own errors name a field
 * but no line; the parsing loops add the line.
 */
#include "VtBankRecord.h"

#include "VtClasses.h"
#include "VtDetailFormKit.h"
#include "VtDetailXml.h"
#include "VtError.h"
#include "VtExchange.h"
#include "VtOutsideText.h"
#include "VtSheetFile.h"

#include <QRegularExpression>

namespace quilmor {

namespace {

const QString &CashAccount()
{
    static const QString name = QStringLiteral("我的现金");
    return name;
}

// The keywords of interest and fees, shared by four banks. "消费" is a
// purchase, not a fee: its "费" is not looked at.
void SetInterestAndFees(TBankRules &r)
{
    // The order counts, for the first keyword found wins: a row with both "息" and "费" gets 利息收入.
    r.CategoryKeys = {{QStringLiteral("息"), QStringLiteral("利息收入")}, {QStringLiteral("费"), QStringLiteral("手续费")}};
    r.KeywordBlind = {QStringLiteral("消费")};
}

// Separator stays empty, so several positions run together without a gap; a table that needs one
// sets it afterwards, as VtCcbLongRules does.
TBankField Pos(const char *element, QList<int> positions, int cut = -1, bool trim = false)
{
    return TBankField{QString::fromLatin1(element), std::move(positions), cut, trim, QString()};
}

// The only elements a rules table may name in BeforeAcctA or Extras; date, type and amounts are
// set by the record writers themselves. A name without a branch here raises at the first record
// that uses it, so the field is not lost silently.
void SetElement(TDetailTran &t, const QString &name, const QString &text)
{
    if (name == QLatin1String("TranTime"))
        t.TranTime = text;
    else if (name == QLatin1String("TranBalance"))
        t.TranBalance = text;
    else if (name == QLatin1String("TranNum"))
        t.TranNum = text;
    else if (name == QLatin1String("TranPlace"))
        t.TranPlace = text;
    else if (name == QLatin1String("Comment"))
        t.Comment = text;
    else if (name == QLatin1String("Payee"))
        t.Payee = text;
    else
        throw EVtError(QStringLiteral("明细元素“%1”不能由银行字段填写").arg(name));
}

bool IsBlankLine(const QString &line)
{
    return VtTrim(line).isEmpty();
}

// Runs the lines [first, last] through the sink, naming the line of an
// error (1-based, as an editor counts).
template <typename Split>
void WriteLines(const QStringList &lines, qsizetype first, qsizetype last, const TBankRowSink &write, Split split)
{
    for (qsizetype i = first; i <= last && i < lines.size(); ++i) {
        if (IsBlankLine(lines[i]))
            continue;
        try {
            write(split(lines[i]));
        } catch (const EVtError &e) {
            // Nothing is taken back on an error: the rows before the failing one have already gone
            // to the sink. Exceptions other than EVtError pass through without a line number.
            throw EVtError(QStringLiteral("第%1行：").arg(i + 1) + e.Message());
        }
    }
}

} // namespace

const TBankRules &VtAbcRules()
{
    // Built at the first call and kept until the program ends. TBankRecordWriter holds only a
    // reference to its rules, so a table must outlive the writers made from it.
    static const TBankRules rules = [] {
        TBankRules r;
        r.Bank = QStringLiteral("中国农业银行");
        // Eight characters hold a date such as "20150105", the form into which VtParseAbcSheet
        // brings date cells.
        r.Date = Pos("TranDate", {0}, 8);
        r.FilterDate = r.Date;
        r.IncomePos = 2;
        r.ExpensePos = 3;
        r.IncomeTest = bitNotEmpty;
        r.TransferKeys = {QStringLiteral("现金"), QStringLiteral("存现"), QStringLiteral("取现")};
        r.CashKeys = r.TransferKeys;
        // "利息税" must come before "利息": the tax keyword contains the interest keyword, and in the
        // other order a tax row would be taken as interest.
        r.CategoryKeys = {{QStringLiteral("利息税"), QStringLiteral("利息税")},
                          {QStringLiteral("利息"), QStringLiteral("利息收入")}};
        r.BeforeAcctA = {Pos("TranTime", {1}, 6, true)};
        r.Extras = {Pos("TranBalance", {4}), Pos("TranNum", {7}), Pos("Comment", {5, 8})};
        return r;
    }();
    return rules;
}

const TBankRules &VtIcbcRules()
{
    static const TBankRules rules = [] {
        TBankRules r;
        r.Bank = QStringLiteral("中国工商银行");
        r.Date = Pos("TranDate", {1}, 10);
        r.FilterDate = r.Date;
        r.IncomePos = 6;
        r.ExpensePos = 7;
        r.IncomeTest = bitNotEmpty;
        r.TransferKeys = {QStringLiteral("ATM"), QStringLiteral("现金")};
        r.CashKeys = r.TransferKeys;
        SetInterestAndFees(r);
        r.Extras = {Pos("TranBalance", {8}), Pos("TranPlace", {2}), Pos("Comment", {3})};
        return r;
    }();
    return rules;
}

const TBankRules &VtBankCommRules()
{
    static const TBankRules rules = [] {
        TBankRules r;
        r.Bank = QStringLiteral("交通银行");
        r.Date = Pos("TranDate", {0}, 8);
        // The range is judged by field 1 while the record carries field 0, so the two positions
        // are kept apart here.
        r.FilterDate = Pos("TranDate", {1}, 8);
        r.IncomePos = 5;
        r.ExpensePos = 4;
        r.CleanAmounts = true;
        // Needs CleanAmounts: that turns an income of "--" into the "0" this test compares with.
        r.IncomeTest = bitNotZero;
        r.TransferKeys = {QStringLiteral("现"), QStringLiteral("转")};
        // Looked at only after a transfer keyword has matched. A row with "转" alone is a transfer
        // without AcctB, and "ATM" alone does not make a transfer.
        r.CashKeys = {QStringLiteral("ATM"), QStringLiteral("现")};
        SetInterestAndFees(r);
        r.Extras = {Pos("TranBalance", {6}), Pos("TranPlace", {2}), Pos("TranNum", {3})};
        return r;
    }();
    return rules;
}

const TBankRules &VtBocRules()
{
    static const TBankRules rules = [] {
        TBankRules r;
        r.Bank = QStringLiteral("中国银行");
        // VtParseBocLines splits at tabs and leaves blanks around the texts. They must go before
        // the date is cut to ten characters and an amount is compared with "--".
        r.TrimFields = true;
        r.Date = Pos("TranDate", {0}, 10);
        r.FilterDate = r.Date;
        r.IncomePos = 4;
        r.ExpensePos = 5;
        r.CleanAmounts = true;
        r.IncomeTest = bitNotZero;
        r.TransferKeys = {QStringLiteral("现"), QStringLiteral("转")};
        r.CashKeys = {QStringLiteral("ATM"), QStringLiteral("现")};
        SetInterestAndFees(r);
        r.Extras = {Pos("TranBalance", {6}), Pos("Comment", {1})};
        return r;
    }();
    return rules;
}

namespace {

// 建行's two layouts share all but the elements after the category.
TBankRules CcbRules(QList<TBankField> extras)
{
    TBankRules r;
    r.Bank = QStringLiteral("中国建设银行");
    r.Date = Pos("TranDate", {1}, 10);
    r.FilterDate = Pos("TranDate", {0}, 10);
    r.IncomePos = 4;
    r.ExpensePos = 3;
    // Lets bitNotEmpty work on padded cells: an income cell holding only blanks counts as empty,
    // and outside a transfer the row becomes an expense.
    r.TrimAmounts = true;
    r.IncomeTest = bitNotEmpty;
    r.TransferKeys = {QStringLiteral("ATM"), QStringLiteral("现金")};
    r.CashKeys = r.TransferKeys;
    SetInterestAndFees(r);
    // A result page's row may have fewer cells than the remark's position.
    r.MinFields = 8;
    r.Extras = std::move(extras);
    return r;
}

} // namespace

const TBankRules &VtCcbLongRules()
{
    static const TBankRules rules = [] {
        // The positions join in the order given: "工资" in field 7 and "北京" in field 2 give "工资/北京",
        // and an empty field 7 gives "/北京".
        TBankField comment = Pos("Comment", {7, 2});
        comment.Separator = QStringLiteral("/");
        return CcbRules({Pos("TranBalance", {5}), comment});
    }();
    return rules;
}

const TBankRules &VtCcbShortRules()
{
    static const TBankRules rules = CcbRules({Pos("TranPlace", {2}), Pos("TranBalance", {5}), Pos("Comment", {7})});
    return rules;
}

QString NormalizeAmount(const QString &text)
{
    // The whole text has to be "--", so blanks around it must be gone before the call. "1,234.50"
    // becomes "1234.50".
    if (text == QLatin1String("--"))
        return QStringLiteral("0");
    QString out = text;
    out.remove(QLatin1Char(','));
    return out;
}

// --- the writer -------------------------------------------------------------------

TBankRecordWriter::TBankRecordWriter(const TBankRules &rules, TDetailXmlWriter &doc, const TDateTime &fromDate,
                                     const TDateTime &endDate)
    : FRules(rules), FDoc(doc), FFromDate(fromDate), FEndDate(endDate)
{
}

QString TBankRecordWriter::Field(const QStringList &row, int position) const
{
    // A missing field raises instead of reading as empty, so a row with too few columns stops the
    // parse. Positions count from 0 but the message from 1: position 4 in a row of four fields is
    // reported as field 5.
    if (position < 0 || position >= row.size())
        throw EVtError(QStringLiteral("缺少第%1个字段").arg(position + 1));
    return row[position];
}

QString TBankRecordWriter::Text(const QStringList &row, const TBankField &field) const
{
    QString text;
    for (qsizetype i = 0; i < field.Positions.size(); ++i) {
        if (i > 0)
            text += field.Separator;
        text += Field(row, field.Positions[i]);
    }
    // The cut applies to the joined text and comes before the trim, so leading blanks use up part
    // of the length.
    if (field.Cut >= 0)
        text = text.left(field.Cut);
    return field.Trim ? VtTrim(text) : text;
}

QString TBankRecordWriter::Amount(const QStringList &row, int position) const
{
    QString text = Field(row, position);
    // Trimming comes first because NormalizeAmount recognises "--" only as the whole text.
    if (FRules.TrimAmounts)
        text = text.trimmed();
    return FRules.CleanAmounts ? NormalizeAmount(text) : text;
}

bool TBankRecordWriter::HasIncome(const QStringList &row) const
{
    const QString income = Amount(row, FRules.IncomePos);
    return FRules.IncomeTest == bitNotZero ? income != QLatin1String("0") : !income.isEmpty();
}

bool TBankRecordWriter::HasAny(const QString &rowText, const QStringList &keys)
{
    for (const QString &key : keys)
        if (rowText.contains(key))
            return true;
    return false;
}

// Takes the row by value because it is changed here. The order matters: padding comes first so
// that a short row reaches its later positions (a 建行 row of five fields grows to eight), trimming
// precedes the date cut and the keyword tests, and a row outside the range is dropped before a
// record is built.
bool TBankRecordWriter::WriteXML(QStringList row)
{
    if (row.size() < FRules.MinFields)
        row.resize(FRules.MinFields);
    if (FRules.TrimFields)
        for (QString &field : row)
            field = VtTrim(field);
    if (!TDetailFormKit::InDateRange(Text(row, FRules.FilterDate), FFromDate, FEndDate))
        return false;
    // The line break between fields keeps a keyword from matching across a border: "现" ending one
    // field and "金" starting the next are not "现金".
    if (HasAny(row.join(QLatin1Char('\n')), FRules.TransferKeys))
        WriteTransferXML(row);
    else
        WriteInExXML(row);
    return true;
}

// Expects a row already padded, trimmed and filtered by WriteXML; none of that is repeated here.
void TBankRecordWriter::WriteInExXML(const QStringList &row)
{
    const QString rowText = row.join(QLatin1Char('\n'));
    const bool income = HasIncome(row);
    TDetailTran t;
    t.TypeID = income ? dtiIncome : dtiExpense;
    t.TranType = VtDetailTypeText(t.TypeID);
    t.TranDate = Text(row, FRules.Date);
    // Elements grows in step with the values and fixes the order of the names, so a new value
    // needs its name appended at the right place.
    t.Elements = QStringList{QStringLiteral("TranType"), QStringLiteral("TranDate")};
    for (const TBankField &f : FRules.BeforeAcctA) {
        SetElement(t, f.Element, Text(row, f));
        t.Elements << f.Element;
    }
    t.DebitA = Amount(row, FRules.IncomePos);
    t.CreditA = Amount(row, FRules.ExpensePos);
    t.Category = income ? QStringLiteral("其它收入") : QStringLiteral("其它支出");
    // Removing the blind words leaves other hits intact: "消费" alone keeps the default category,
    // while "消费手续费" still holds "费" and becomes 手续费.
    QString keyText = rowText;
    for (const QString &word : FRules.KeywordBlind)
        keyText.remove(word);
    for (const auto &[key, category] : FRules.CategoryKeys) {
        if (keyText.contains(key)) {
            t.Category = category;
            break;
        }
    }
    t.CateType = income ? dctIncome : dctExpense;
    t.Elements << QStringLiteral("AcctA") << QStringLiteral("DebitA") << QStringLiteral("CreditA")
               << QStringLiteral("Category");
    for (const TBankField &f : FRules.Extras) {
        SetElement(t, f.Element, Text(row, f));
        t.Elements << f.Element;
    }
    FDoc.AddTran(t);
}

// Like WriteInExXML it relies on WriteXML's preparation, but it sets no category and adds the
// other account's side.
void TBankRecordWriter::WriteTransferXML(const QStringList &row)
{
    const QString rowText = row.join(QLatin1Char('\n'));
    TDetailTran t;
    t.TypeID = dtiTransfer;
    t.TranType = VtDetailTypeText(dtiTransfer);
    t.TranDate = Text(row, FRules.Date);
    t.Elements = QStringList{QStringLiteral("TranType"), QStringLiteral("TranDate")};
    for (const TBankField &f : FRules.BeforeAcctA) {
        SetElement(t, f.Element, Text(row, f));
        t.Elements << f.Element;
    }
    const QString income = Amount(row, FRules.IncomePos);
    const QString expense = Amount(row, FRules.ExpensePos);
    t.DebitA = income;
    t.CreditA = expense;
    t.Elements << QStringLiteral("AcctA") << QStringLiteral("DebitA") << QStringLiteral("CreditA");
    if (HasAny(rowText, FRules.CashKeys)) {
        t.AcctB = CashAccount();
        t.Elements << QStringLiteral("AcctB");
    }
    // The other side mirrors the first: a withdrawal with an empty income and an expense of "500"
    // gives CreditA "500" and DebitB "500", with DebitA and CreditB empty.
    t.DebitB = expense;
    t.CreditB = income;
    t.Elements << QStringLiteral("DebitB") << QStringLiteral("CreditB");
    for (const TBankField &f : FRules.Extras) {
        SetElement(t, f.Element, Text(row, f));
        t.Elements << f.Element;
    }
    FDoc.AddTran(t);
}

// --- files and lines --------------------------------------------------------------

QStringList VtBankTextLines(const QByteArray &bytes)
{
    QString error;
    const std::optional<QString> text = VtDecodeText(bytes, &error);
    if (!text)
        throw EVtError(error);
    // Splitting an empty text would give one empty line; an empty list lets the parsers see a file
    // with too few lines.
    if (text->isEmpty())
        return {};
    QString t = *text;
    // CR LF has to go first, otherwise the next replacement would make two line breaks of it and
    // add an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

QStringList VtReadBankLines(const QString &fileName)
{
    return VtBankTextLines(VtReadExchangeFile(fileName));
}

// Works in one pass, each round taking one field and then at most one delimiter. With '^', "a
// b^^c^" gives "a", "b", "", "c" and "". An empty unquoted field arises only at a delimiter, which
// the same round steps over, so the loop always moves on.
QStringList VtSplitBankFields(const QString &line, QChar delimiter)
{
    QStringList fields;
    const qsizetype n = line.size();
    const QChar quote = QLatin1Char('"');
    auto isBlank = [&line](qsizetype i) { return line[i].unicode() <= 32; };
    qsizetype p = 0;
    while (p < n && isBlank(p))
        ++p;
    while (p < n) {
        QString field;
        if (line[p] == quote) {
            ++p;
            // A quote left open takes the rest of the line, delimiters included.
            while (p < n) {
                if (line[p] == quote) {
                    if (p + 1 < n && line[p + 1] == quote) {
                        field += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += line[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlank(p) && line[p] != delimiter)
                ++p;
            field = line.mid(start, p - start);
        }
        fields << field;
        while (p < n && isBlank(p))
            ++p;
        if (p < n && line[p] == delimiter) {
            // The outer loop ends with the line, so the empty field after a final delimiter has to
            // be added here.
            if (p + 1 == n)
                fields << QString();
            ++p;
            while (p < n && isBlank(p))
                ++p;
        }
    }
    return fields;
}

bool VtParseIcbcLines(const QStringList &lines, const TBankRowSink &write)
{
    if (lines.size() <= 2)
        return false;
    qsizetype heading = -1;
    qsizetype totals = -1;
    // Searches upwards and stops at the last heading, so totals can only be a "合计" line below it,
    // and the lowest one.
    for (qsizetype i = lines.size() - 1; i >= 0 && heading < 0; --i) {
        if (lines[i].contains(QStringLiteral("^交易日期")))
            heading = i;
        else if (totals < 0 && lines[i].contains(QStringLiteral("合计")))
            totals = i;
    }
    if (heading < 0)
        throw EVtError(QStringLiteral("未找到明细标题行"));
    const qsizetype last = totals < 0 ? lines.size() - 1 : totals - 2;
    WriteLines(lines, heading + 1, last, write,
               [](const QString &line) { return VtSplitBankFields(line, QLatin1Char('^')); });
    return true;
}

bool VtParseBankCommLines(const QStringList &lines, const TBankRowSink &write)
{
    if (lines.size() < 2)
        return false;
    WriteLines(lines, 1, lines.size() - 1, write,
               [](const QString &line) { return VtSplitBankFields(line, QLatin1Char(',')); });
    return true;
}

bool VtParseBocLines(const QStringList &lines, const TBankRowSink &write)
{
    if (lines.size() < 2)
        return false;
    // VtSplitBankFields would not do here: it treats a tab as a blank, so empty fields would
    // vanish and later positions would shift.
    WriteLines(lines, 1, lines.size() - 1, write,
               [](const QString &line) { return line.split(QLatin1Char('\t')); });
    return true;
}

void VtParseAbcSheet(const TVtSheetFile &file, const TBankRowSink &write)
{
    if (file.SheetCount() < 1)
        return;
    const int rows = file.RowCount(0);
    // Sheet rows and columns count from 1, the row's positions from 0: column A becomes position 0
    // and column J position 9.
    for (int r = 4; r <= rows; ++r) {
        if (file.Cell(0, r, 1).isEmpty())
            break;
        QStringList row;
        for (int c = 1; c <= 10; ++c)
            row << file.Cell(0, r, c);
        // The bank writes its date and time as digits; a sheet saved again by
        // a spreadsheet holds them as date and time cells, which read as
        // "2015-01-05" and "09:30:15": taken as the same day and time.
        if (const std::optional<TDateTime> day = VtReadOutsideDate(row.at(0), vdfSeparated | vdfTime)) {
            row[0] = day->Date().toString(QStringLiteral("yyyyMMdd"));
            // A date cell that also holds the time fills column B only when that is empty; a time
            // of its own there is kept.
            if (day->HasTime() && row.at(1).trimmed().isEmpty())
                row[1] = day->Time().toString(QStringLiteral("HHmmss"));
        }
        // Brings a clock time to six digits: "9:30:15" becomes "093015". Text of another form
        // stays as it is.
        static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2}):(\\d{2})$"));
        if (const QRegularExpressionMatch m = clock.match(row.at(1).trimmed()); m.hasMatch())
            row[1] = m.captured(1).rightJustified(2, QLatin1Char('0')) + m.captured(2) + m.captured(3);
        try {
            write(row);
        } catch (const EVtError &e) {
            throw EVtError(QStringLiteral("第%1行：").arg(r) + e.Message());
        }
    }
}

} // namespace quilmor
