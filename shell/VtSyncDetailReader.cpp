/*
 * Turns a plug-in's detail XML into records of plain texts, and converts single texts to dates,
 * amounts and types on request. VtReadSyncDetail has the whole document checked first, then walks
 * it with a second reader and collects the records through ReadRecord. Since records hold raw
 * text, an unreadable date or amount does not stop the document from loading; it shows when the
 * matching VtSyncRead function is called. The functions at the end map type texts and sort account
 * type codes into groups.
 */
#include "VtSyncDetailReader.h"

#include "VtSyncPlugInHost.h"

#include <QXmlStreamReader>
#include <cmath>

// Also the filter of ReadRecord: an element whose name is not in this list never reaches a record.
const QStringList &VtSyncDetailElements()
{
    static const QStringList names{
        QStringLiteral("TranDate"),    QStringLiteral("TranType"),    QStringLiteral("Category"),
        QStringLiteral("AcctA"),       QStringLiteral("CurrA"),       QStringLiteral("DebitA"),
        QStringLiteral("CreditA"),     QStringLiteral("ObjeA"),       QStringLiteral("AcctB"),
        QStringLiteral("CurrB"),       QStringLiteral("DebitB"),      QStringLiteral("CreditB"),
        QStringLiteral("ObjeB"),       QStringLiteral("Quantity"),    QStringLiteral("Price"),
        QStringLiteral("Fee"),         QStringLiteral("Amount"),      QStringLiteral("Balance"),
        QStringLiteral("TranBalance"), QStringLiteral("Institution"), QStringLiteral("TranNum"),
        QStringLiteral("TranPlace"),   QStringLiteral("TranTag"),     QStringLiteral("Payee"),
        QStringLiteral("Comment"),
    };
    return names;
}

namespace {

// The text of the element the reader stands on, its child elements' texts
// included; the reader ends on its end tag.
QString ElementText(QXmlStreamReader &reader)
{
    // Without this option a child element would be a reader error, and VtReadSyncDetail would
    // discard the whole document. A text "a" followed by a child holding "c" reads as "ac".
    return reader.readElementText(QXmlStreamReader::IncludeChildElements);
}

// Expects the reader on the record's start tag and leaves it on the end tag. Each turn has to
// consume its child element completely, by skipping it or reading its text, or the loop would lose
// its level.
TSyncDetailRecord ReadRecord(QXmlStreamReader &reader)
{
    TSyncDetailRecord record;
    const QStringList &known = VtSyncDetailElements();
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        if (!known.contains(name) || record.Texts.contains(name)) {
            reader.skipCurrentElement();
            continue;
        }
        // Taken before ElementText, which moves the reader to the end tag, where the attributes
        // are gone.
        const QXmlStreamAttributes attributes = reader.attributes();
        if (name == QLatin1String("TranType")) {
            // Keeps an empty TypeID apart from an absent one; the text is empty in both cases.
            record.HasTypeID = attributes.hasAttribute(QStringLiteral("TypeID"));
            record.TypeID = attributes.value(QStringLiteral("TypeID")).toString();
        } else if (name == QLatin1String("Category")) {
            record.HasSubCategory = attributes.hasAttribute(QStringLiteral("SubCategory"));
            record.SubCategory = attributes.value(QStringLiteral("SubCategory")).toString();
            record.CateType = attributes.value(QStringLiteral("CateType")).toString();
        } else if (name == QLatin1String("AcctA")) {
            record.AcctTypeA = attributes.value(QStringLiteral("AcctType")).toString();
        } else if (name == QLatin1String("AcctB")) {
            record.AcctTypeB = attributes.value(QStringLiteral("AcctType")).toString();
        }
        record.Texts.insert(name, ElementText(reader));
    }
    return record;
}

} // namespace

TSyncDetailDocument VtReadSyncDetail(const QString &xml)
{
    TSyncDetailDocument document;
    // The check also guarantees a ROOT element, no DOCTYPE and limited nesting, which the walk
    // below relies on.
    if (xml.trimmed().isEmpty() || !VtCheckDetailXml(xml))
        return document;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement())
        return document;
    // A second Vendor or TranList is skipped because of these flags, whereas a repeated FromDate
    // or EndDate replaces the earlier one.
    bool vendorSeen = false;
    bool listSeen = false;
    while (reader.readNextStartElement()) {
        const auto name = reader.name();
        if (name == QLatin1String("Vendor") && !vendorSeen) {
            vendorSeen = true;
            document.Vendor = ElementText(reader);
        } else if (name == QLatin1String("FromDate")) {
            document.FromDate = ElementText(reader);
        } else if (name == QLatin1String("EndDate")) {
            document.EndDate = ElementText(reader);
        } else if (name == QLatin1String("TranList") && !listSeen) {
            listSeen = true;
            while (reader.readNextStartElement())
                document.Records << ReadRecord(reader);
        } else {
            reader.skipCurrentElement();
        }
    }
    // The check above read the whole document; an error here is not expected,
    // but a half-read document is not used.
    if (reader.hasError())
        return TSyncDetailDocument();
    // Set last, so every earlier return hands back a document that is not valid.
    document.Valid = true;
    return document;
}

std::optional<TDateTime> VtSyncReadDate(const QString &text)
{
    const QString value = text.trimmed();
    // "20240315" has eight characters and is read as a date; "45366" goes on as a day number and
    // means the same day, 2024-03-15.
    if (value.contains(QLatin1Char('-')) || value.contains(QLatin1Char('/')) || value.size() == 8)
        return VtReadOutsideDate(value, vdfSeparated | vdfCompact | vdfTime);
    bool ok = false;
    const double days = value.toDouble(&ok);
    // Day numbers of the years 1 to 9999.
    constexpr double firstDay = -693593;
    // Exclusive: 9999-12-31 is day 2958465, and its times of day, such as 2958465.75, still pass.
    constexpr double lastDay = 2958466;
    if (!ok || !std::isfinite(days) || days < firstDay || days >= lastDay)
        return std::nullopt;
    return TDateTime::FromDays(days);
}

std::optional<Money> VtSyncReadMoney(const QString &text, QString *error)
{
    // Blank text counts as a zero amount, not as an unreadable one, and leaves error untouched.
    if (text.trimmed().isEmpty())
        return Money();
    return VtReadOutsideAmount(text, error);
}

int VtSyncReadCateType(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// 0 is neither a money nor a loan account type in the tests below, so an unreadable code joins no
// group.
int VtSyncReadAcctType(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

TTranType VtSyncReadTypeID(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Only ordinals of the enumeration: anything else is no type at all.
    if (!ok || value < int(ttNone) || value > int(ttCardCash))
        return ttNone;
    return TTranType(value);
}

QString VtSyncCategoryName(const TSyncDetailRecord &record)
{
    // Presence decides, not content: an empty SubCategory attribute still wins over the element's
    // text.
    return record.HasSubCategory ? record.SubCategory : record.Text(QStringLiteral("Category"));
}

QString VtSyncBalanceText(const TSyncDetailRecord &record)
{
    // An empty Balance element likewise hides TranBalance.
    if (record.Has(QStringLiteral("Balance")))
        return record.Text(QStringLiteral("Balance"));
    return record.Text(QStringLiteral("TranBalance"));
}

namespace {

struct TTypeText
{
    const char *Text;
    TTranType Type;
};

// The order here is the drop-down order, as VtSyncTypeTexts copies it. ttExpense appears twice,
// for 支出 and 信用卡消费, so a type does not lead back to a single text.
const QList<TTypeText> &TypeTable()
{
    static const QList<TTypeText> table{
        {"余额调整", ttAdjust},   {"资金划转", ttTransfer}, {"收入", ttIncome},         {"支出", ttExpense},
        {"存款", ttDeposit},      {"取款", ttWithDraw},     {"信用卡消费", ttExpense},  {"信用卡还款", ttCardPay},
        {"信用卡取现", ttCardCash}, {"借入", ttBorrow},     {"借出", ttLend},           {"收债", ttGather},
        {"还债", ttPay},          {"垫付", ttPayForRepaid},
    };
    return table;
}

} // namespace

const QStringList &VtSyncTypeTexts()
{
    static const QStringList texts = [] {
        QStringList list;
        for (const TTypeText &entry : TypeTable())
            list << QString::fromUtf8(entry.Text);
        return list;
    }();
    return texts;
}

TTranType VtSyncTypeFromText(const QString &text)
{
    // Compared exactly and untrimmed: 收入 gives ttIncome, but with a space in front it falls
    // through to ttAdjust.
    for (const TTypeText &entry : TypeTable())
        if (text == QString::fromUtf8(entry.Text))
            return entry.Type;
    return ttAdjust;
}

bool VtSyncIsCapitalType(int acctType)
{
    return (acctType >= 10 && acctType <= 15) || acctType == 50;
}

bool VtSyncIsLoanType(int acctType)
{
    return acctType == 43 || acctType == 52 || acctType == 80;
}

bool VtSyncIsMultiCurrencyType(int acctType)
{
    return acctType == 13 || acctType == 50;
}

bool VtSyncDefaultAcctAllows(int acctType)
{
    return VtSyncIsCapitalType(acctType);
}

bool VtSyncAcctRuleAllows(int ruleTypeCode, int acctType)
{
    // Tested first because 0 stands for no particular type; the last line would otherwise look for
    // accounts of type 0.
    if (ruleTypeCode == 0)
        return VtSyncIsCapitalType(acctType) || VtSyncIsLoanType(acctType);
    // Loan types are interchangeable: a rule of 43 also accepts 52 and 80, while a rule of 13
    // accepts 13 alone.
    if (VtSyncIsLoanType(ruleTypeCode))
        return VtSyncIsLoanType(acctType);
    return acctType == ruleTypeCode;
}
