#include "VtQIFDoc.h"

#include "VtExchange.h"
#include "VtUtils.h"

#include <QRegularExpression>
#include <QStringDecoder>

TQIFNode::TQIFNode(TQIFNode *parent) : FParentNode(parent) {}

TQIFNode::~TQIFNode()
{
    ClearChildren();
}

void TQIFNode::ClearChildren()
{
    // First to last, each freeing its own subtree.
    for (auto &child : FChildren)
        child.reset();
    FChildren.clear();
}

TQIFNode *TQIFNode::AddChild(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    auto node = std::make_unique<TQIFNode>(this);
    node->FNodeName = name;
    node->FNodeLevel = FNodeLevel + 1;
    if (!FChildren.empty()) {
        node->FPrev = FChildren.back().get();
        FChildren.back()->FNext = node.get();
    }
    FChildren.push_back(std::move(node));
    return FChildren.back().get();
}

TQIFNode *TQIFNode::FindSubNode(const QString &name) const
{
    for (const auto &child : FChildren)
        if (child->FNodeName == name)
            return child.get();
    return nullptr;
}

// ---------------------------------------------------------------------------

namespace {

QHash<QChar, QString> Table(std::initializer_list<std::pair<char, const char *>> rows)
{
    QHash<QChar, QString> table;
    for (const auto &r : rows)
        table.insert(QLatin1Char(r.first), QString::fromLatin1(r.second));
    return table;
}

const QHash<QChar, QString> &CategoryFields()
{
    static const auto t = Table({{'N', "Name"}, {'D', "Comment"}, {'T', "Tax"}, {'I', "Income"},
                                 {'E', "Expense"}, {'B', "BudgetAmount"}, {'R', "TaxInfo"}});
    return t;
}

const QHash<QChar, QString> &AccountFields()
{
    static const auto t = Table({{'N', "Name"}, {'T', "Type"}, {'D', "Comment"}, {'L', "Limit"},
                                 {'/', "BalanceDate"}, {'$', "Balance"}});
    return t;
}

const QHash<QChar, QString> &NonInveFields()
{
    static const auto t = Table({{'D', "Date"}, {'T', "Amount"}, {'U', "UAmount"}, {'C', "Cleared"},
                                 {'N', "TranNum"}, {'P', "Payee"}, {'M', "Comment"}, {'A', "Address"},
                                 {'L', "Category"}, {'S', "SplitCategory"}, {'E', "SplitComment"},
                                 {'$', "SplitAmount"}});
    return t;
}

const QHash<QChar, QString> &InveFields()
{
    static const auto t = Table({{'D', "Date"}, {'N', "Action"}, {'Y', "Security"}, {'I', "Price"},
                                 {'Q', "Quantity"}, {'T', "TranAmount"}, {'C', "Cleared"}, {'P', "FirstLine"},
                                 {'M', "Comment"}, {'O', "Commission"}, {'L', "CashAccount"},
                                 {'$', "CashAmount"}, {'U', "U"}});
    return t;
}

// A header as the readers know it: where its records go, under which name
// and field table; only the first section of each header is read.
struct THeader
{
    const char *Text;
    int Kind; // 0 categories, 1 accounts, 2 non-investment, 3 investment
};

constexpr THeader kHeaders[] = {{"!Type:Cat", 0},  {"!Account", 1},    {"!Type:Bank", 2},  {"!Type:Cash", 2},
                                {"!Type:CCard", 2}, {"!Type:Oth A", 2}, {"!Type:Oth L", 2}, {"!Type:Invst", 3}};

// The digits of a date part, blanks around it allowed ("1/ 5'08"); -1 when
// it holds anything else.
int DatePart(const QString &text, int *digits = nullptr)
{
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
    const TDateParts d = SplitDate(text.trimmed());
    if (d.Parts.isEmpty() || d.Separators == QLatin1String(".."))
        return std::nullopt;
    int firstDigits = 0;
    const int first = DatePart(d.Parts.at(0), &firstDigits);
    const int second = DatePart(d.Parts.at(1));
    if (first < 0 || second < 0 || firstDigits == 4)
        return std::nullopt;
    if (first > 12 && second >= 1 && second <= 12)
        return TQifDayOrder::DayFirst;
    if (second > 12 && first >= 1 && first <= 12)
        return TQifDayOrder::MonthFirst;
    return std::nullopt;
}

} // namespace

TQIFDoc::TQIFDoc()
{
    SetNodeName(QStringLiteral("QIF"));
}

void TQIFDoc::Clear()
{
    ClearChildren();
    FCategoryNode = FAcctNode = FClassNode = FSplitNode = FNonInveNode = FInveNode = nullptr;
    FErrorText.clear();
}

std::optional<QString> TQIFDoc::DecodeQifBytes(const QByteArray &bytes, QString *error)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return VtDecodeUtf8(bytes.mid(3), error);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decoder.decode(bytes.mid(2));
        if (decoder.hasError()) {
            if (error)
                *error = QStringLiteral("不是有效的 UTF-16 编码");
            return std::nullopt;
        }
        return text;
    }
    if (std::optional<QString> utf8 = VtDecodeUtf8(bytes))
        return utf8;
    return VtDecodeGB18030(bytes, error);
}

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
    LoadFromText(text);
    return 1;
}

void TQIFDoc::LoadFromText(const QString &text)
{
    Clear();
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(lineBreak);

    FCategoryNode = AddChild(QStringLiteral("CATEGORYNODE"));
    FAcctNode = AddChild(QStringLiteral("ACCTNODE"));
    FClassNode = AddChild(QStringLiteral("CLASSNODE"));
    FSplitNode = AddChild(QStringLiteral("SPLITNODE"));
    FNonInveNode = AddChild(QStringLiteral("NONINVENODE"));
    FInveNode = AddChild(QStringLiteral("INVENODE"));
    TQIFNode *const targets[] = {FCategoryNode, FAcctNode, FNonInveNode, FInveNode};
    const QHash<QChar, QString> *const tables[] = {&CategoryFields(), &AccountFields(), &NonInveFields(),
                                                   &InveFields()};
    const QString prefixes[] = {QStringLiteral("CategoryItem"), QStringLiteral("AccountItem"),
                                QStringLiteral("TranItem"), QStringLiteral("TranItem")};

    bool taken[std::size(kHeaders)] = {};
    // The section being read (none: its records are counted as unread).
    TQIFNode *section = nullptr;
    int kind = -1;
    bool transactionSection = false;
    bool sectionCounted = false;
    int recordCount = 0;
    TQIFNode *record = nullptr;
    bool unreadRecordOpen = false;
    QString lastAccountName, recordAccountName;
    bool inAccountSection = false;

    auto endRecord = [&] {
        if (record && inAccountSection && !recordAccountName.isEmpty())
            lastAccountName = recordAccountName;
        if (unreadRecordOpen) {
            ++FUnreadRecords;
            if (inAccountSection && !recordAccountName.isEmpty())
                lastAccountName = recordAccountName;
        }
        record = nullptr;
        unreadRecordOpen = false;
        recordAccountName.clear();
    };

    for (int i = 0; i < lines.size(); ++i) {
        const QString line = VtTrim(lines.at(i));
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('!'))) {
            endRecord();
            section = nullptr;
            kind = -1;
            transactionSection = false;
            sectionCounted = false;
            recordCount = 0;
            inAccountSection = false;
            for (size_t h = 0; h < std::size(kHeaders); ++h) {
                if (line.compare(QLatin1String(kHeaders[h].Text), Qt::CaseInsensitive) != 0)
                    continue;
                kind = kHeaders[h].Kind;
                transactionSection = kind >= 2;
                inAccountSection = kind == 1;
                if (!taken[h]) {
                    taken[h] = true;
                    section = targets[kind];
                    // Two headers of one kind add to one branch: numbering goes on.
                    recordCount = section->ChildCount();
                }
                break;
            }
            continue;
        }
        if (line == QLatin1String("^")) {
            endRecord();
            continue;
        }
        if (inAccountSection && line.startsWith(QLatin1Char('N')))
            recordAccountName = line.mid(1);
        if (!section) {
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
            record = section->AddChild(prefixes[kind] + QString::number(++recordCount));
            record->SetLine(i + 1);
        }
        auto it = tables[kind]->constFind(line.at(0));
        if (it != tables[kind]->constEnd()) {
            TQIFNode *field = record->AddChild(*it);
            field->SetNodeValue(line.mid(1));
            field->SetLine(i + 1);
        }
    }
    endRecord();
    DecideDayOrder();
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
    QString text = input.trimmed();
    bool negate = false;
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        text = text.mid(1, text.size() - 2).trimmed();
        if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
            return std::nullopt;
        negate = true;
    }
    // The typed forms (full-width digits, thousands in threes); never an
    // exponent, which no program writes into a QIF file.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::nullopt;
    std::optional<Money> value = VtAmountFromText(text);
    if (!value || !Money::WithinEntryLimit(*value))
        return std::nullopt;
    return negate ? -*value : *value;
}

std::optional<TDateTime> QifReadDate(const QString &input, TQifDayOrder order)
{
    const QString s = input.trimmed();
    int year = -1, month = -1, day = -1;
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
