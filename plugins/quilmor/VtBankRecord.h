// The banks' detail files as Quilmor reads them, without any window: the
// lines of a bank's text file, the fields of a line, and the bank record
// rules as one writer that each bank fills with its columns and keywords.
//
// A bank row is a list of texts (its fields); the row text is all fields
// joined by line breaks, and every keyword test is a plain substring test
// on it. A row passes the range filter by its date field (cut to the
// bank's length, read by the loose date rule, compared by calendar days),
// then goes to a transfer when the row text holds one of the bank's
// transfer keywords, else to an income or expense record.
#pragma once

#include "VtDateValue.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TDetailXmlWriter;
class TVtSheetFile;

namespace quilmor {

// One element filled from the row: the fields at Positions joined by
// Separator (none by default), cut to its first Cut characters (all when
// negative), trimmed when Trim.
struct TBankField
{
    QString Element;
    QList<int> Positions;
    int Cut = -1;
    bool Trim = false;
    QString Separator;
};

enum TBankIncomeTest {
    bitNotEmpty, // the income field is not empty
    bitNotZero,  // the cleaned income field is not "0"
};

struct TBankRules
{
    QString Bank;
    bool TrimFields = false;       // every field trimmed before anything else
    TBankField Date;               // "TranDate"
    TBankField FilterDate;         // the date the range filter reads
    int IncomePos = -1;
    int ExpensePos = -1;
    bool CleanAmounts = false;     // both amounts through NormalizeAmount
    bool TrimAmounts = false;      // both amounts trimmed (the other fields kept)
    int MinFields = 0;             // a shorter row reads as padded with empty fields
    TBankIncomeTest IncomeTest = bitNotEmpty;
    QStringList TransferKeys;
    QStringList CashKeys;          // "AcctB" = "我的现金" on a transfer
    QList<QPair<QString, QString>> CategoryKeys; // keyword, category; first match wins
    QStringList KeywordBlind;      // words the category keywords do not look into
    QList<TBankField> BeforeAcctA; // the bank's elements before "AcctA"
    QList<TBankField> Extras;      // the bank's elements at the end
};

// The four banks' rules.
const TBankRules &VtAbcRules();      // 中国农业银行
const TBankRules &VtIcbcRules();     // 中国工商银行
const TBankRules &VtBankCommRules(); // 交通银行
const TBankRules &VtBocRules();      // 中国银行
// 中国建设银行, in the long layout of its result pages and spreadsheets
// (the remark is position 7, "/", position 2) or the short one of a saved
// page (position 2 the place, position 7 the whole remark).
const TBankRules &VtCcbLongRules();
const TBankRules &VtCcbShortRules();

// "--" is "0"; any other text loses every ",".
QString NormalizeAmount(const QString &text);

// The bank record rules over one document.
class TBankRecordWriter
{
public:
    TBankRecordWriter(const TBankRules &rules, TDetailXmlWriter &doc, const TDateTime &fromDate,
                      const TDateTime &endDate);

    // Filter and dispatch; true when a record was written. Raises for a date
    // that does not read as one and for a row short of a field it uses.
    bool WriteXML(QStringList row);
    void WriteInExXML(const QStringList &row);
    void WriteTransferXML(const QStringList &row);

    const TBankRules &Rules() const { return FRules; }

private:
    QString Field(const QStringList &row, int position) const;
    QString Text(const QStringList &row, const TBankField &field) const;
    QString Amount(const QStringList &row, int position) const;
    bool HasIncome(const QStringList &row) const;
    static bool HasAny(const QString &rowText, const QStringList &keys);

    const TBankRules &FRules;
    TDetailXmlWriter &FDoc;
    TDateTime FFromDate;
    TDateTime FEndDate;
};

// The text of a bank file's bytes: by its byte-order mark, else as UTF-8
// when valid, else as GB18030, strictly; raises naming the offset of the
// first byte that is none of these. Then its lines (CR LF, LF or CR end a
// line; a last line break adds no line).
QStringList VtBankTextLines(const QByteArray &bytes);
// The same for a file, read whole within the import size limit.
QStringList VtReadBankLines(const QString &fileName);

// The fields of a line split at the delimiter ('^' or ','): outside double
// quotes a run of blanks or control characters separates fields and never
// makes an empty field; each delimiter ends a field, so two in a row give an
// empty field and one at the very end a last empty field; leading blanks are
// skipped; a field that starts with a double quote runs to its closing
// quote, a doubled quote standing for one.
QStringList VtSplitBankFields(const QString &line, QChar delimiter);

// Takes one record line's fields (a form's WriteXML or WriteLocalXML).
using TBankRowSink = std::function<void(const QStringList &row)>;

// The record lines of each bank's file, handed to the sink one by one.
// False, with nothing written, for a file with too few lines; raises on an
// error (the message names the line). Lines holding nothing but blanks are
// not records.
// 工行: from the line after the last "^交易日期" line to two lines before
// the last "合计" line after it, or to the last line when there is none;
// a file without the heading is refused.
bool VtParseIcbcLines(const QStringList &lines, const TBankRowSink &write);
// 交通银行: comma fields from line 2.
bool VtParseBankCommLines(const QStringList &lines, const TBankRowSink &write);
// 中国银行: tab fields from line 2, empty fields kept.
bool VtParseBocLines(const QStringList &lines, const TBankRowSink &write);
// 中国农业银行: the first sheet's columns A to J from row 4 to the first
// row whose column A is empty. A date cell (or a date text "2015-01-05") in A
// is the bank's "20150105", a time cell in B its "093015".
void VtParseAbcSheet(const TVtSheetFile &file, const TBankRowSink &write);

} // namespace quilmor
