/*
 * Parses QIF text in one pass into a tree of linked nodes and turns its amount and date fields
 * into values. LoadFromFile reads and decodes, then hands the text to LoadFromText, which hangs
 * records and fields under six section nodes, counts what it does not read and lets DecideDayOrder
 * choose the order ReadDate will use. Field nodes point into FText and all nodes sit in FBlocks,
 * so a new load ends the life of node pointers taken from the old one. Names are indexes into one
 * shared table and become strings on request.
 */
#include "VtQIFDoc.h"

#include "VtExchange.h"
#include "VtOutsideText.h"
#include "VtUtils.h"

#include <QStringView>
#include <QStringDecoder>

// ---------------------------------------------------------------------------

namespace {

// Every node name once: the root, the six sections, the three record
// prefixes, then the field names of the four field tables.
enum : int { kRootName = 0, kFirstSection = 1, kFirstPrefix = 7, kFirstField = 10 };

// A field letter's name index by table; 0 for a letter the table lacks.
struct TFieldTable
{
    quint8 ByLetter[128] = {};
    int Find(QChar c) const { return c.unicode() < 128 ? ByLetter[c.unicode()] : 0; }
};

// Builds the shared name list and the four letter tables together, so a node needs one byte for
// its name. The ten initial names must keep the order the enum gives: 0 the root, 1 to 6 sections,
// 7 to 9 prefixes. NodeName, NodeLevel and LoadFromText compute with these positions.
struct TNameTables
{
    QStringList Names{QStringLiteral("QIF"),         QStringLiteral("CATEGORYNODE"), QStringLiteral("ACCTNODE"),
                      QStringLiteral("CLASSNODE"),   QStringLiteral("SPLITNODE"),    QStringLiteral("NONINVENODE"),
                      QStringLiteral("INVENODE"),    QStringLiteral("CategoryItem"), QStringLiteral("AccountItem"),
                      QStringLiteral("TranItem")};
    TFieldTable Category, Account, NonInve, Inve;

    // A field name used by several tables gets one index: Category adds Name as 10, and Account
    // then finds 10 again. The index has to fit the quint8 here and the 8-bit FName of a node, so
    // the list may hold at most 256 names.
    TFieldTable Table(std::initializer_list<std::pair<char, const char *>> rows)
    {
        TFieldTable table;
        for (const auto &r : rows) {
            const QString name = QString::fromLatin1(r.second);
            int index = int(Names.indexOf(name, kFirstField));
            if (index < 0) {
                Names << name;
                index = int(Names.size()) - 1;
            }
            table.ByLetter[uchar(r.first)] = quint8(index);
        }
        return table;
    }

    TNameTables()
    {
        Category = Table({{'N', "Name"}, {'D', "Comment"}, {'T', "Tax"}, {'I', "Income"}, {'E', "Expense"},
                          {'B', "BudgetAmount"}, {'R', "TaxInfo"}});
        Account = Table({{'N', "Name"}, {'T', "Type"}, {'D', "Comment"}, {'L', "Limit"}, {'/', "BalanceDate"},
                         {'$', "Balance"}});
        NonInve = Table({{'D', "Date"}, {'T', "Amount"}, {'U', "UAmount"}, {'C', "Cleared"}, {'N', "TranNum"},
                         {'P', "Payee"}, {'M', "Comment"}, {'A', "Address"}, {'L', "Category"},
                         {'S', "SplitCategory"}, {'E', "SplitComment"}, {'$', "SplitAmount"}});
        Inve = Table({{'D', "Date"}, {'N', "Action"}, {'Y', "Security"}, {'I', "Price"}, {'Q', "Quantity"},
                      {'T', "TranAmount"}, {'C', "Cleared"}, {'P', "FirstLine"}, {'M', "Comment"},
                      {'O', "Commission"}, {'L', "CashAccount"}, {'$', "CashAmount"}, {'U', "U"}});
    }
};

const TNameTables &NameTables()
{
    static const TNameTables tables;
    return tables;
}

// A header as the readers know it: where its records go, under which name
// and field table; only the first section of each header is read.
struct THeader
{
    const char *Text;
    int Kind; // 0 categories, 1 accounts, 2 non-investment, 3 investment
};

// Bank, Cash, CCard, Oth A and Oth L are separate headers of one kind, so one section of each is
// read into the non-investment branch. A second Bank section is then left unread, since
// LoadFromText keeps its taken flags per entry of this array and not per kind.
constexpr THeader kHeaders[] = {{"!Type:Cat", 0},  {"!Account", 1},    {"!Type:Bank", 2},  {"!Type:Cash", 2},
                                {"!Type:CCard", 2}, {"!Type:Oth A", 2}, {"!Type:Oth L", 2}, {"!Type:Invst", 3}};

// The digits of a date part, blanks around it allowed ("1/ 5'08"); -1 when
// it holds anything else.
int DatePart(const QString &text, int *digits = nullptr)
{
    // At most four characters pass after trimming, which leaves room for a year and keeps value
    // far from overflow. " 5" gives 5 with a digit count of 1 and "05" gives 5 with 2; QifReadDate
    // uses the count to recognise a four-digit year.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return -1;
    int value = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    if (digits)
        *digits = int(t.size());
    return value;
}

// The separators are kept because they carry meaning: two dots mean day first, and an apostrophe
// before the year means 20yy. "1/5'08" gives the parts 1, 5 and 08 and the separators /'.
struct TDateParts
{
    QStringList Parts;
    QString Separators;
};

// Three parts between two separators of "/-.'"; empty parts list otherwise.
TDateParts SplitDate(const QString &text)
{
    TDateParts out;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('\'')) {
            out.Parts << text.mid(start, i - start);
            out.Separators += c;
            start = i + 1;
        }
    }
    out.Parts << text.mid(start);
    if (out.Parts.size() != 3)
        out.Parts.clear();
    return out;
}

// Whether a year-last date shows its order: the day-first order when its
// first part cannot be a month, the month-first order when its second
// cannot.
std::optional<TQifDayOrder> OrderShownBy(const QString &text)
{
    // Dotted dates are left out because QifReadDate takes them as day first whatever the order, so
    // they say nothing about the others. A four-digit first part is a year and says nothing
    // either.
    const TDateParts d = SplitDate(text.trimmed());
    if (d.Parts.isEmpty() || d.Separators == QLatin1String(".."))
        return std::nullopt;
    int firstDigits = 0;
    const int first = DatePart(d.Parts.at(0), &firstDigits);
    const int second = DatePart(d.Parts.at(1));
    if (first < 0 || second < 0 || firstDigits == 4)
        return std::nullopt;
    // 25/3/2024 shows day first and 3/25/2024 month first. 3/4/2024 fits both orders and
    // 25/30/2024 neither, so they leave the question to another date.
    if (first > 12 && second >= 1 && second <= 12)
        return TQifDayOrder::DayFirst;
    if (second > 12 && first >= 1 && first <= 12)
        return TQifDayOrder::MonthFirst;
    return std::nullopt;
}

} // namespace

// A record's name is put together on each call from its prefix and FNumber, such as TranItem3.
// FNumber shares a union with FValue, so the name index must be tested before either is read.
QString TQIFNode::NodeName() const
{
    const QString &name = NameTables().Names.at(FName);
    if (FName >= kFirstPrefix && FName < kFirstField)
        return name + QString::number(FNumber);
    return name;
}

// FValue is null for a line that holds its letter alone; that and a node that is no field give an
// empty string. The cleaning happens on each call, so the tree keeps the raw characters.
QString TQIFNode::NodeValue() const
{
    if (FName < kFirstField || !FValue)
        return QString();
    // Read as typed text is: the fields that name something cleaned as
    // names, the rest as a line of a note.
    static const QStringList names{QStringLiteral("Name"), QStringLiteral("Payee"), QStringLiteral("Category"),
                                   QStringLiteral("SplitCategory"), QStringLiteral("Security")};
    return VtCleanEnteredText(QString(FValue, int(FLength)),
                              names.contains(NodeName()) ? TVtTextKind::Name : TVtTextKind::Line);
}

int TQIFNode::NodeLevel() const
{
    if (FName == kRootName)
        return 0;
    return FName < kFirstPrefix ? 1 : FName < kFirstField ? 2 : 3;
}

int TQIFNode::ChildCount() const
{
    int count = 0;
    for (const TQIFNode *c = FChild; c; c = c->FNext)
        ++count;
    return count;
}

TQIFNode *TQIFNode::FindSubNode(const QString &name) const
{
    for (TQIFNode *c = FChild; c; c = c->FNext)
        if (c->NodeName() == name)
            return c;
    return nullptr;
}

// ---------------------------------------------------------------------------

TQIFDoc::TQIFDoc()
{
    FName = kRootName;
}

TQIFDoc::~TQIFDoc() = default;

// Dropping FBlocks frees all nodes at once, so a TQIFNode pointer from an earlier load is dead
// after this. The section pointers are reset with it, which is why the readers test them for null
// before they call Child.
void TQIFDoc::Clear()
{
    FChild = nullptr;
    FBlocks.clear();
    FBlockUsed = 0;
    FText.clear();
    FCategoryNode = FAcctNode = FClassNode = FSplitNode = FNonInveNode = FInveNode = nullptr;
    FErrorText.clear();
    FUnreadSections = FUnreadRecords = 0;
    FUnreadAccounts.clear();
}

// Hands out the next slot of the newest block. A block is a fixed array and is not resized, so
// node pointers stay valid while FBlocks itself grows.
TQIFNode *TQIFDoc::NewNode(int name)
{
    // Blocks of nodes, not one allocation each: a node is smaller than the
    // bookkeeping of an allocation of its own.
    constexpr int kBlock = 4096;
    if (FBlocks.empty() || FBlockUsed == kBlock) {
        FBlocks.emplace_back(new TQIFNode[kBlock]);
        FBlockUsed = 0;
    }
    TQIFNode *node = &FBlocks.back()[FBlockUsed++];
    node->FName = quint32(name);
    return node;
}

std::optional<QString> TQIFDoc::DecodeQifBytes(const QByteArray &bytes, QString *error)
{
    return VtDecodeText(bytes, error);
}

// Clears first, so a failed load leaves no sections of the file before. Read errors arrive as
// exceptions and decoding errors as an empty optional; both end as ErrorText and -1.
int TQIFDoc::LoadFromFile(const QString &fileName)
{
    Clear();
    QString text;
    try {
        const QByteArray bytes = VtReadExchangeFile(fileName);
        QString why;
        std::optional<QString> decoded = DecodeQifBytes(bytes, &why);
        if (!decoded) {
            FErrorText = QStringLiteral("文件“%1”不是有效的 QIF 文本：%2").arg(fileName, why);
            return -1;
        }
        text = *decoded;
    } catch (const std::exception &e) {
        FErrorText = VtExceptionMessage(e);
        return -1;
    }
    return LoadFromText(text);
}

// Goes line by line with a small state: reading is the target of the current section or -1, record
// the open record and lastField its newest field. Records and fields are appended through tail
// pointers, so adding one needs no walk over its siblings.
int TQIFDoc::LoadFromText(const QString &text)
{
    Clear();
    FText = text;
    const TNameTables &tables = NameTables();

    TQIFNode *sections[6];
    for (int i = 0; i < 6; ++i) {
        sections[i] = NewNode(kFirstSection + i);
        if (i > 0)
            sections[i - 1]->FNext = sections[i];
    }
    FChild = sections[0];
    FCategoryNode = sections[0];
    FAcctNode = sections[1];
    FClassNode = sections[2];
    FSplitNode = sections[3];
    FNonInveNode = sections[4];
    FInveNode = sections[5];
    // This array, fieldTables, prefixes, lastRecord and recordCounts are indexed by THeader::Kind,
    // so their order must follow it. Both transaction kinds share the TranItem prefix but are
    // numbered apart.
    TQIFNode *const targets[] = {FCategoryNode, FAcctNode, FNonInveNode, FInveNode};
    const TFieldTable *const fieldTables[] = {&tables.Category, &tables.Account, &tables.NonInve, &tables.Inve};
    const int prefixes[] = {kFirstPrefix, kFirstPrefix + 1, kFirstPrefix + 2, kFirstPrefix + 2};
    // The last record of each target and the records it holds: two headers
    // of one kind add to one branch and numbering goes on.
    TQIFNode *lastRecord[4] = {};
    int recordCounts[4] = {};

    bool taken[std::size(kHeaders)] = {};
    // The kind being read (-1: its records are counted as unread).
    int reading = -1;
    int kind = -1;
    bool transactionSection = false;
    bool sectionCounted = false;
    TQIFNode *record = nullptr;
    TQIFNode *lastField = nullptr;
    bool unreadRecordOpen = false;
    QString lastAccountName, recordAccountName;
    bool inAccountSection = false;

    // Closes whatever is open; with nothing open, a second "^" adds no record. In an account
    // section the N line of the closed record becomes lastAccountName, in an unread section too,
    // so that a transaction section after it can be reported under that account.
    auto endRecord = [&] {
        if (record && inAccountSection && !recordAccountName.isEmpty())
            lastAccountName = recordAccountName;
        if (unreadRecordOpen) {
            ++FUnreadRecords;
            if (inAccountSection && !recordAccountName.isEmpty())
                lastAccountName = recordAccountName;
        }
        record = nullptr;
        lastField = nullptr;
        unreadRecordOpen = false;
        recordAccountName.clear();
    };

    // Lines end at CR LF, LF or CR; blanks and control characters around a
    // line do not count.
    const QChar *const data = FText.constData();
    const qsizetype size = FText.size();
    qsizetype pos = 0;
    quint32 lineNo = 0;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && data[end] != QLatin1Char('\n') && data[end] != QLatin1Char('\r'))
            ++end;
        const qsizetype next = end < size && data[end] == QLatin1Char('\r') && end + 1 < size &&
                                       data[end + 1] == QLatin1Char('\n')
                                   ? end + 2
                                   : end + 1;
        ++lineNo;
        qsizetype b = pos, e = end;
        pos = next;
        while (b < e && data[b].unicode() <= 32)
            ++b;
        while (e > b && data[e - 1].unicode() <= 32)
            --e;
        if (b == e)
            continue;
        const QStringView line(data + b, e - b);
        // A header closes an open record even without a "^" and resets the section state. An
        // unknown header leaves reading at -1 and transactionSection false, so its records are
        // counted but the section is not.
        if (line.front() == QLatin1Char('!')) {
            endRecord();
            reading = -1;
            kind = -1;
            transactionSection = false;
            sectionCounted = false;
            inAccountSection = false;
            for (size_t h = 0; h < std::size(kHeaders); ++h) {
                if (line.compare(QLatin1String(kHeaders[h].Text), Qt::CaseInsensitive) != 0)
                    continue;
                kind = kHeaders[h].Kind;
                transactionSection = kind >= 2;
                inAccountSection = kind == 1;
                if (!taken[h]) {
                    taken[h] = true;
                    reading = kind;
                }
                break;
            }
            continue;
        }
        if (line == QLatin1String("^")) {
            endRecord();
            continue;
        }
        if (inAccountSection && line.front() == QLatin1Char('N'))
            recordAccountName = line.mid(1).toString();
        if (reading < 0) {
            // An unread section is counted at its first content line, so an empty one does not
            // show. When three accounts each have a !Type:Bank section, the first is read and the
            // other two give FUnreadSections 2 and their two names.
            if (!unreadRecordOpen && transactionSection && !sectionCounted) {
                sectionCounted = true;
                ++FUnreadSections;
                if (!lastAccountName.isEmpty() && !FUnreadAccounts.contains(lastAccountName))
                    FUnreadAccounts << lastAccountName;
            }
            unreadRecordOpen = true;
            continue;
        }
        if (!record) {
            record = NewNode(prefixes[reading]);
            record->FNumber = quintptr(++recordCounts[reading]);
            record->FLine = lineNo;
            if (lastRecord[reading])
                lastRecord[reading]->FNext = record;
            else
                targets[reading]->FChild = record;
            lastRecord[reading] = record;
        }
        if (const int name = fieldTables[reading]->Find(line.front())) {
            // FLength has 24 bits, so a value of up to 16777215 characters fits. The message is
            // stored after Clear, because Clear empties FErrorText.
            if (line.size() - 1 > 0xFFFFFF) {
                const QString why = QStringLiteral("第 %1 行太长（%2 个字符）").arg(lineNo).arg(line.size());
                Clear();
                FErrorText = why;
                return -1;
            }
            TQIFNode *field = NewNode(name);
            field->FValue = line.size() > 1 ? line.data() + 1 : nullptr;
            field->FLength = quint32(line.size() - 1);
            field->FLine = lineNo;
            if (lastField)
                lastField->FNext = field;
            else
                record->FChild = field;
            lastField = field;
        }
    }
    endRecord();
    DecideDayOrder();
    return 1;
}

void TQIFDoc::DecideDayOrder()
{
    FDayOrder = TQifDayOrder::MonthFirst;
    // The first date of the file (in line order) that shows the order.
    int bestLine = -1;
    for (TQIFNode *section : {FAcctNode, FNonInveNode, FInveNode}) {
        for (TQIFNode *r = section ? section->Child() : nullptr; r; r = r->Next())
            for (TQIFNode *f = r->Child(); f; f = f->Next()) {
                if (f->NodeName() != QLatin1String("Date") && f->NodeName() != QLatin1String("BalanceDate"))
                    continue;
                if (bestLine >= 0 && f->Line() > bestLine)
                    continue;
                if (std::optional<TQifDayOrder> order = OrderShownBy(f->NodeValue())) {
                    FDayOrder = *order;
                    bestLine = f->Line();
                }
            }
    }
}

std::optional<TDateTime> TQIFDoc::ReadDate(const QString &text) const
{
    return QifReadDate(text, FDayOrder);
}

QString TQIFDoc::UnreadText() const
{
    if (FUnreadSections == 0 && FUnreadRecords == 0)
        return QString();
    QString text = QStringLiteral("未读取：%1 个账户段、%2 笔记录").arg(FUnreadSections).arg(FUnreadRecords);
    if (!FUnreadAccounts.isEmpty())
        text += QStringLiteral("（%1）").arg(FUnreadAccounts.join(QStringLiteral("、")));
    return text;
}

// ---------------------------------------------------------------------------

std::optional<Money> QifReadAmount(const QString &input)
{
    return VtReadOutsideAmount(input);
}

std::optional<TDateTime> QifReadDate(const QString &input, TQifDayOrder order)
{
    const QString s = input.trimmed();
    int year = -1, month = -1, day = -1;
    // 1/5/2024 also has eight characters but fails here, as its first four include slashes, and
    // goes on to SplitDate. 20240131 gives 2024, 1 and 31.
    if (s.size() == 8 && DatePart(s.left(4)) >= 0 && DatePart(s.mid(4, 2)) >= 0 && DatePart(s.mid(6)) >= 0) {
        year = DatePart(s.left(4));
        month = DatePart(s.mid(4, 2));
        day = DatePart(s.mid(6));
    } else {
        const TDateParts d = SplitDate(s);
        if (d.Parts.isEmpty())
            return std::nullopt;
        int digits[3] = {};
        int v[3];
        for (int i = 0; i < 3; ++i)
            if ((v[i] = DatePart(d.Parts.at(i), &digits[i])) < 0)
                return std::nullopt;
        if (digits[0] == 4) {
            year = v[0];
            month = v[1];
            day = v[2];
        } else {
            if (digits[0] > 2 || digits[1] > 2)
                return std::nullopt;
            const bool dayFirst = d.Separators == QLatin1String("..") || order == TQifDayOrder::DayFirst;
            day = dayFirst ? v[0] : v[1];
            month = dayFirst ? v[1] : v[0];
            if (digits[2] == 4) {
                year = v[2];
            } else if (digits[2] <= 2 && d.Separators.at(1) == QLatin1Char('\'')) {
                year = 2000 + v[2];
            } else if (digits[2] <= 2) {
                // The year first gets the current century and is then shifted by 100 if it falls
                // outside the window. If this year is 2030, 50 gives 2050 and stays, while 51
                // gives 2051 and becomes 1951.
                const int thisYear = TDateTime::Today().Date().year();
                year = thisYear / 100 * 100 + v[2];
                if (year > thisYear + 20)
                    year -= 100;
                else if (year < thisYear - 80)
                    year += 100;
            } else {
                return std::nullopt;
            }
        }
    }
    // Stops a zero day or month and years before 1900; the length of the month is left to
    // TryEncode.
    if (year < 1900 || month < 1 || day < 1)
        return std::nullopt;
    return TDateTime::TryEncode(year, month, day);
}

QString QifCurrText(Money value)
{
    return value.ToString();
}

QString QifDateText(const TDateTime &value)
{
    return value.Date().toString(QStringLiteral("yyyy-MM-dd"));
}

static_assert(sizeof(TQIFNode) == 32, "a QIF node is meant to stay 32 bytes: see the import size limit");
