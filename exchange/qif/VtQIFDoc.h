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

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The order of day and month in dates whose year comes last.
enum class TQifDayOrder { MonthFirst, DayFirst };

// A node costs 32 bytes and keeps no text of its own: a field's value is a
// view into the document's text, a record's name is its section's prefix
// and number, and the nodes live in blocks the document owns. A file of the
// shortest field lines ("M" and a line break) so takes about eighteen times
// its size in memory, which is what the import size limit is set from.
class TQIFNode
{
public:
    TQIFNode(const TQIFNode &) = delete;
    TQIFNode &operator=(const TQIFNode &) = delete;
    ~TQIFNode() = default;

    // The first child of exactly that name, or none.
    TQIFNode *FindSubNode(const QString &name) const;

    QString NodeName() const;
    QString NodeValue() const;
    QString NodeValueAsString() const { return NodeValue(); }
    TQIFNode *Child() const { return FChild; }
    TQIFNode *Next() const { return FNext; }
    int NodeLevel() const;
    int ChildCount() const;
    // The line of the file the record or field starts on (1 = first).
    int Line() const { return int(FLine); }

protected:
    TQIFNode() : FValue(nullptr), FLength(0), FName(0) {}

private:
    friend class TQIFDoc;

    TQIFNode *FChild = nullptr;
    TQIFNode *FNext = nullptr;
    union {
        const QChar *FValue; // a field: its value in the document's text
        quintptr FNumber;    // a record: its number in the section
    };
    quint32 FLine = 0;
    quint32 FLength : 24; // a field's value length
    quint32 FName : 8;    // the index of the node's name
};

class TQIFDoc : public TQIFNode
{
public:
    TQIFDoc();
    ~TQIFDoc();

    // Parses the file: 1, or -1 when it cannot be read or decoded (the
    // reason is in ErrorText and the document has no sections).
    int LoadFromFile(const QString &fileName);
    // Parses text already decoded: 1, or -1 for a line too long to hold
    // (the reason is in ErrorText and the document has no sections).
    int LoadFromText(const QString &text);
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
    TQIFNode *NewNode(int name);

    // The text every value points into; never changed while nodes exist.
    QString FText;
    std::vector<std::unique_ptr<TQIFNode[]>> FBlocks;
    int FBlockUsed = 0;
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

// An amount field, read as every outside amount is (VtReadOutsideAmount:
// "(100.00)" is -100, no exponent). Empty for anything else, for empty text
// and for an amount at or beyond the entry limit.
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
