// What the import wizard does with the rows once they are split and matched:
// the conversion rules, the confirm table, the result table with its
// duplicate check, and the run that turns the result rows into transactions.
// The wizard's grids show and edit these tables; everything here works on
// plain text tables so the steps can be checked without a window.
#pragma once

#include "VtMoney.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TGlobalObject;

// One row of a rule grid. Conditions are "包含", "开始于", "等于" and, for
// replace rules only, "不等于". For type, category and account rules Source
// is a source name (a header cell of the preview) and Result the type,
// category or account the row is recognised as; for replace rules Source is
// a target label (a confirm column title) and Result the replacement text.
struct TCommRule
{
    QString Source;
    QString Condition;
    QString Keyword;
    QString Result;
};

struct TCommRules
{
    QList<TCommRule> TranType;
    QList<TCommRule> Category;
    QList<TCommRule> Account;
    QList<TCommRule> Replace;
};

// The split source as the preview grid holds it: row 0 is the title row
// ("列1", "列2", ...), data rows follow. HeaderRow is the row whose cells
// name the source columns (0 when the data has no header row).
struct TCommPreview
{
    QList<QStringList> Rows;
    int HeaderRow = 0;
    int DataFromRow = 1;
    int DataEndRow = 0;
};

// One row of the match grid: a target label ("日期", "收入", ...) and its
// source: a source name, a formula in braces ("{[列3]*-1}") or empty.
struct TCommMatch
{
    QString Target;
    QString Source;
};

// The confirm table: column titles (column 0 "交易类型") and one row of cells
// per data row.
struct TCommConfirm
{
    QStringList Titles;
    QList<QStringList> Rows;
};

enum TCommImportMode { cimAdd, cimModify, cimSmart };

// One row of the result table. Cells are the confirm cells (Cells[0] is the
// type). Corrected holds the indexes of cells the run rewrote with the note
// "已被修正" (shown in blue).
struct TCommResultRow
{
    bool Checked = true;
    QString Note;   // "新增", "修改" or "跳过"
    QString Result; // "√", "未导入", "未知账户", ... after the run
    int TranID = 0; // the stored transaction a "修改" row replaces
    // Add mode: the book holds a record this row repeats (TVtBookMatch).
    bool Repeat = false;
    QStringList Cells;
    QSet<int> Corrected;
    // The note of each corrected cell: its text before the run followed by
    // "已被修正".
    QHash<int, QString> Notes;
};

struct TCommResult
{
    QStringList Titles; // the confirm titles
    QList<TCommResultRow> Rows;
};

struct TCommOptions
{
    bool Securities = false;     // "导入的文件是证券交割单"
    QString DefaultAccount;      // vclinaccount
    bool NewCategory = false;    // cbxnewcate
    TCommImportMode Mode = cimAdd;
    bool PartDate = false;       // rbtpartdate
    QDate FromDate;
    QDate EndDate;
    QString SourcePath;          // empty for pasted text
};

// The condition of a rule: "包含" and "等于" keep letter case, "开始于" ignores
// it; "不等于" is the negation of "等于". An unknown condition never holds.
bool VtCommRuleHolds(const QString &condition, const QString &value, const QString &keyword);

// The first preview column whose cell in the header row equals the name
// exactly; -1 when none.
int VtCommSourceColumn(const TCommPreview &preview, const QString &sourceName);

// The result of the last complete rule that matches the preview row; empty
// when none matches.
QString VtCommMatchRule(const QList<TCommRule> &rules, const TCommPreview &preview, int row);

// The type text of a preview row.
QString VtCommDetectTranType(const TCommPreview &preview, int row, const QList<TCommRule> &typeRules,
                             bool securities);

// A braced formula evaluated over a preview row; empty when it does not
// parse or evaluate.
QString VtCommEvalColumnFormula(const QString &formula, const QStringList &row);

// A rule the user may write for a file whose one amount column is unsigned
// and whose text says which lines are income: the amount goes to 收入
// (AIncome) when one of the first three columns says "收入", to 支出
// otherwise. Templates written by earlier versions hold it. (For a signed
// column the wizard gives 收入 and 支出 that column itself: see
// VtCommBuildConfirm.)
QString VtCommSignedAmountFormula(int AAmountColumn, bool AIncome);

// A match source as the match grid shows it: a formula of the shape the
// wizard writes (VtCommSignedAmountFormula, VtCommProposeAmounts) in words
// ("摘要或交易日期含“收入”时取交易金额", "借贷标志为“贷”时取交易金额"), naming columns by ANames ([列n] is ANames[n - 1], "列n"
// beyond them); a source name and any other formula as they are.
QString VtCommSourceCaption(const QString &ASource, const QStringList &ANames);

// What the match step proposes for 收入 and 支出 when the header names one
// amount column for both or none for either. amountColumn is that column's
// preview index (-1 when there is none); names are the source names, for
// the note.
// - The column holds a negative amount on some data row: it is signed, and
//   both take it (VtCommBuildConfirm splits it by its sign).
// - Else another column holds nothing but the flags of one side or the other
//   (借/贷, 借方/贷方, 收/支, 收入/支出, 存/取, 存入/支取; a bank writes 借 for
//   money leaving the account): 收入 and 支出 become formulas taking the
//   amount on their own flags.
// - Else nothing is proposed: an always-positive amount cannot say its side.
// Note says in words what was proposed, or why nothing was.
struct TCommAmountProposal
{
    QString Income;
    QString Expense;
    QString Note;
    bool LeftToUser = false;
};
TCommAmountProposal VtCommProposeAmounts(const TCommPreview &preview, const QStringList &names, int amountColumn);

// The replace rules applied to one confirm row.
void VtCommApplyReplaceRules(const QList<TCommRule> &rules, const QStringList &titles, QStringList &row);

// The confirm table built from the preview, the match and the rules. A
// data row whose cells are all blank is no line and gives no row. When 收入
// and 支出 name the same source column, that column is signed: a positive
// amount stays in 收入, a negative one goes to 支出 as its magnitude.
TCommConfirm VtCommBuildConfirm(const TCommPreview &preview, const QList<TCommMatch> &match,
                                const TCommRules &rules, const TCommOptions &options);

// "执行": every row whose cell in the column equals the content (every row
// when the content is empty) gets the new text; nothing when the column is
// out of range or the new text is empty.
void VtCommBatchReplace(TCommConfirm &confirm, int column, const QString &content, const QString &newText);

// The result table: rows in the date range, each with its note by the mode
// and the duplicate query against the open book. In modify and smart mode a
// stored transaction is the match of one row at most; in add mode a row the
// book already holds (TVtBookMatch) is marked Repeat.
TCommResult VtCommBuildResult(TGlobalObject &global, const TCommConfirm &confirm, const TCommOptions &options);

// The ticked rows still to be entered that the book already holds.
int VtCommRepeatCount(const TCommResult &result);
// The user chose to skip them: they are noted "跳过".
void VtCommSkipRepeats(TCommResult &result);

struct TCommSummary
{
    int ToImport = 0;
    int Imported = 0;
    Money Income;
    Money Expense;
    QString Error; // a database error that rolled the whole run back
};

// Writes the ticked rows as transactions of the open book, with the batch
// row and the links, in one exchange run; fills each row's Result and its
// corrections. progress is called after each row with the row's index, so
// the wizard can advance its bar and repaint.
TCommSummary VtCommDoImport(TGlobalObject &global, TCommResult &result, const TCommOptions &options,
                            const std::function<void(int row)> &progress = {});

// "共有N笔要导入的流水，其中M笔被成功导入。导入的流水收入合计：…，支出合计：…"
QString VtCommSummaryText(const TCommSummary &summary);
