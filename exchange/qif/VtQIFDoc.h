// The QIF document: a QIF file parsed into a tree of text nodes, one branch
// per section kind, one node per record and one per field.
//
//   "QIF" [0]
//     "CATEGORYNODE", "ACCTNODE", "CLASSNODE", "SPLITNODE", "NONINVENODE",
//     "INVENODE" [1]
//       "CategoryItem"n, "AccountItem"n, "TranItem"n [2] (n counts the
//       section's field lines, so record names rise but skip)
//         field nodes [3] named by the field-letter tables, value = the rest
//         of the line
//
// The dialect: a section starts at a line that begins with "!" (blanks
// around it allowed, letter case ignored); only the first section of each
// header the readers take is read, and every other section's records are
// counted as unread (UnreadText). A record ends only at a line that is "^"
// alone; a "!" or "^" inside a field is text. A record still open at the
// end of its section is kept. Records are numbered in their section; each
// record and field node keeps the line it starts on.
//
// Files: a byte-order mark selects UTF-8 or UTF-16; without one, text that
// is valid UTF-8 is UTF-8 and anything else is GB18030 (the code page of
// Chinese Windows), checked strictly. Files above the import size limit are
// refused before reading.
#pragma once

#include "VtClasses.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The order of day and month in dates whose year comes last.
enum class TQifDayOrder { MonthFirst, DayFirst };

class TQIFNode
{
public:
    explicit TQIFNode(TQIFNode *parent = nullptr);
    virtual ~TQIFNode();
    TQIFNode(const TQIFNode &) = delete;
    TQIFNode &operator=(const TQIFNode &) = delete;

    // A new last child one level below; none for an empty name.
    TQIFNode *AddChild(const QString &name);
    // The first child of exactly that name, or none.
    TQIFNode *FindSubNode(const QString &name) const;
    void ClearChildren();

    const QString &NodeName() const { return FNodeName; }
    void SetNodeName(const QString &value) { FNodeName = value; }
    const QString &NodeValue() const { return FNodeValue; }
    void SetNodeValue(const QString &value) { FNodeValue = value; }
    const QString &NodeValueAsString() const { return FNodeValue; }
    TQIFNode *Child() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    TQIFNode *Next() const { return FNext; }
    TQIFNode *Prev() const { return FPrev; }
    TQIFNode *ParentNode() const { return FParentNode; }
    int NodeLevel() const { return FNodeLevel; }
    int ChildCount() const { return int(FChildren.size()); }
    // The line of the file the record or field starts on (1 = first).
    int Line() const { return FLine; }
    void SetLine(int value) { FLine = value; }

private:
    std::vector<std::unique_ptr<TQIFNode>> FChildren;
    TQIFNode *FNext = nullptr;
    QString FNodeName;
    QString FNodeValue;
    TQIFNode *FParentNode = nullptr;
    TQIFNode *FPrev = nullptr;
    int FNodeLevel = 0;
    int FLine = 0;
};

class TQIFDoc : public TQIFNode
{
public:
    TQIFDoc();

    // Parses the file: 1, or -1 when it cannot be read or decoded (the
    // reason is in ErrorText and the document has no sections).
    int LoadFromFile(const QString &fileName);
    // Parses text already decoded.
    void LoadFromText(const QString &text);
    const QString &ErrorText() const { return FErrorText; }

    TQIFNode *CategoryNode() const { return FCategoryNode; }
    TQIFNode *AcctNode() const { return FAcctNode; }
    TQIFNode *ClassNode() const { return FClassNode; }
    TQIFNode *SplitNode() const { return FSplitNode; }
    TQIFNode *NonInveNode() const { return FNonInveNode; }
    TQIFNode *InveNode() const { return FInveNode; }

    // The bytes of a QIF file decoded as the dialect says; empty with the
    // reason when they are not valid text.
    static std::optional<QString> DecodeQifBytes(const QByteArray &bytes, QString *error);

    // The order the file's first date that shows it decided (a day above
    // 12 first); month first when none does.
    TQifDayOrder DayOrder() const { return FDayOrder; }
    // A date field of this file; empty when missing or unreadable.
    std::optional<TDateTime> ReadDate(const QString &text) const;

    // What the readers do not take: transaction sections after the first
    // of their header (with the names of the accounts they follow), and the
    // records of every section not read.
    int UnreadSections() const { return FUnreadSections; }
    int UnreadRecords() const { return FUnreadRecords; }
    const QStringList &UnreadAccounts() const { return FUnreadAccounts; }
    // "未读取：N 个账户段、M 笔记录" and the account names; empty when
    // everything is read.
    QString UnreadText() const;

private:
    void Clear();
    void DecideDayOrder();

    TQIFNode *FCategoryNode = nullptr;
    TQIFNode *FAcctNode = nullptr;
    TQIFNode *FClassNode = nullptr;
    TQIFNode *FSplitNode = nullptr;
    TQIFNode *FNonInveNode = nullptr;
    TQIFNode *FInveNode = nullptr;
    QString FErrorText;
    TQifDayOrder FDayOrder = TQifDayOrder::MonthFirst;
    int FUnreadSections = 0;
    int FUnreadRecords = 0;
    QStringList FUnreadAccounts;
};

// An amount field as a typed amount reads (VtAmountFromText: a sign,
// digits grouped by "," in threes or not at all, decimals, full-width
// digits; no exponent);
// "(100.00)" is -100. Empty for anything else, for
// empty text and for an amount at or beyond the entry limit.
std::optional<Money> QifReadAmount(const QString &text);
// A date field: y/m/d with "/", "-", "." or "'" between the parts,
// yyyymmdd, d.m.y with dots, and m/d/y or m/d'yy (d/m/y when the order says
// so). A two-digit year after "'" is 20yy; otherwise it falls within 80
// years back and 20 ahead of today. Empty for text that does not read
// wholly or names an impossible day.
std::optional<TDateTime> QifReadDate(const QString &text, TQifDayOrder order = TQifDayOrder::MonthFirst);
// The written forms: an amount as a plain decimal without trailing zeros, a
// date as "yyyy-MM-dd".
QString QifCurrText(Money value);
QString QifDateText(const TDateTime &value);
