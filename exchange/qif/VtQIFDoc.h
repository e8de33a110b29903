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
// The dialect: a section header must match exactly ("!Type:Bank" may carry
// blanks around it, "!Type:Cat", "!Account" and "!Type:Invst" may not); only
// the first section of each header is read; any line holding "!" ends a
// section and any line holding "^" ends a record, even a memo line; a blank
// line directly after "^" opens a record without fields.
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
#include <vector>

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

private:
    std::vector<std::unique_ptr<TQIFNode>> FChildren;
    TQIFNode *FNext = nullptr;
    QString FNodeName;
    QString FNodeValue;
    TQIFNode *FParentNode = nullptr;
    TQIFNode *FPrev = nullptr;
    int FNodeLevel = 0;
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

private:
    void Clear();
    void ReadSection(const QStringList &lines, const QString &header, bool trimmedMatch, TQIFNode *section,
                     const QString &prefix, const QHash<QChar, QString> &table);

    TQIFNode *FCategoryNode = nullptr;
    TQIFNode *FAcctNode = nullptr;
    TQIFNode *FClassNode = nullptr;
    TQIFNode *FSplitNode = nullptr;
    TQIFNode *FNonInveNode = nullptr;
    TQIFNode *FInveNode = nullptr;
    QString FErrorText;
};

// An amount field: "," removed, full-width digits read, rounded to four
// decimals (ties to even); 0 for empty or unreadable text.
Money QifTextToCurr(const QString &text);
// A date field in the forms m/d'yy, yyyy-mm-dd, m/d/yyyy and yyyy/m/d; see
// the source for the exact reading. Unreadable text gives 1949-10-01, an
// impossible date 2000-01-01.
TDateTime QifTextToDate(const QString &text);
// The written forms: an amount as a plain decimal without trailing zeros, a
// date as "yyyy-MM-dd".
QString QifCurrText(Money value);
QString QifDateText(const TDateTime &value);
