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

// Delphi-style whole-number reading: leading blanks allowed, nothing after.
bool ReadInt(const QString &text, int &value)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool ok = false;
    value = text.mid(i).toInt(&ok);
    return ok;
}

bool ReadYear(const QString &yearText, int &year)
{
    if (!ReadInt(yearText, year))
        return false;
    if (yearText.size() != 4)
        year += 2000;
    return true;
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
    const QString whole = VtTrim(text);
    const QStringList lines = whole.isEmpty() ? QStringList() : whole.split(lineBreak);

    FCategoryNode = AddChild(QStringLiteral("CATEGORYNODE"));
    FAcctNode = AddChild(QStringLiteral("ACCTNODE"));
    FClassNode = AddChild(QStringLiteral("CLASSNODE"));
    FSplitNode = AddChild(QStringLiteral("SPLITNODE"));
    FNonInveNode = AddChild(QStringLiteral("NONINVENODE"));
    FInveNode = AddChild(QStringLiteral("INVENODE"));

    ReadSection(lines, QStringLiteral("!Type:Cat"), false, FCategoryNode, QStringLiteral("CategoryItem"),
                CategoryFields());
    ReadSection(lines, QStringLiteral("!Account"), false, FAcctNode, QStringLiteral("AccountItem"), AccountFields());
    for (const char *header : {"!Type:Bank", "!Type:Cash", "!Type:CCard", "!Type:Oth A", "!Type:Oth L"})
        ReadSection(lines, QString::fromLatin1(header), true, FNonInveNode, QStringLiteral("TranItem"),
                    NonInveFields());
    ReadSection(lines, QStringLiteral("!Type:Invst"), false, FInveNode, QStringLiteral("TranItem"), InveFields());
}

void TQIFDoc::ReadSection(const QStringList &lines, const QString &header, bool trimmedMatch, TQIFNode *section,
                          const QString &prefix, const QHash<QChar, QString> &table)
{
    // The header is found ignoring letter case, but the walk below stops at
    // once on a header line whose case differs.
    int start = -1;
    for (int i = 0; i < lines.size() && start < 0; ++i) {
        const QString line = trimmedMatch ? VtTrim(lines.at(i)) : lines.at(i);
        if (line.compare(header, Qt::CaseInsensitive) == 0)
            start = i;
    }
    if (start < 0)
        return;
    int n = 1;
    TQIFNode *record = nullptr;
    const QString bang = QStringLiteral("!");
    const QString caret = QStringLiteral("^");
    for (int i = start; i < lines.size(); ++i) {
        const QString line = VtTrim(lines.at(i));
        if (line.contains(bang) && !line.contains(header))
            return;
        if (line.contains(bang)) {
            record = section->AddChild(prefix + QString::number(n));
        } else if (!line.contains(caret)) {
            if (record && !line.isEmpty()) {
                auto it = table.constFind(line.at(0));
                if (it != table.constEnd())
                    record->AddChild(*it)->SetNodeValue(line.mid(1));
            }
            ++n;
        } else {
            if (i == lines.size() - 1 || lines.at(i + 1).contains(bang))
                return;
            record = section->AddChild(prefix + QString::number(n));
        }
    }
}

// ---------------------------------------------------------------------------

Money QifTextToCurr(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return Money::FromDouble(TextToFloat(plain));
}

TDateTime QifTextToDate(const QString &s)
{
    int year = 0, month = 0, day = 0;
    const int slash = s.indexOf(QLatin1Char('/'));
    bool ok = true;
    if (s.contains(QLatin1Char('\''))) {
        const int quote = s.indexOf(QLatin1Char('\''), slash + 1);
        ok = ReadInt(s.left(slash < 0 ? 0 : slash), month) && quote > slash
             && ReadInt(s.mid(slash + 1, quote - slash - 1), day) && ReadYear(s.mid(quote + 1, 4).trimmed(), year);
    } else if (s.contains(QLatin1Char('-'))) {
        const int first = s.indexOf(QLatin1Char('-'));
        const int second = s.indexOf(QLatin1Char('-'), first + 1);
        ok = second > first && ReadYear(s.left(4), year) && ReadInt(s.mid(first + 1, second - first - 1), month)
             && ReadInt(s.mid(second + 1, 2), day);
    } else {
        const int second = slash < 0 ? -1 : s.indexOf(QLatin1Char('/'), slash + 1);
        ok = slash >= 0 && second > slash && ReadInt(s.left(slash), month)
             && ReadInt(s.mid(slash + 1, second - slash - 1), day) && ReadYear(s.mid(second + 1, 4).trimmed(), year);
        // Not month/day/year: read it as year/month/day. The window is the
        // book's own date range, so dates after 2020 stay month/day/year.
        if (ok && (month > 12 || day > 31 || year < 1949 || year > 2999))
            ok = ReadInt(s.mid(slash + 1, second - slash - 1), month) && ReadInt(s.mid(second + 1, 2), day)
                 && ReadYear(s.left(slash).trimmed(), year);
    }
    if (!ok)
        return EmptyDate();
    if (year < 1 || year > 9999 || month < 0 || month > 65535 || day < 0 || day > 65535)
        return SafeEncodeDate(2000, 0, 1);
    return SafeEncodeDate(quint16(year), quint16(month), quint16(day));
}

QString QifCurrText(Money value)
{
    return value.ToString();
}

QString QifDateText(const TDateTime &value)
{
    return value.Date().toString(QStringLiteral("yyyy-MM-dd"));
}
