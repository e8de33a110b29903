/*
 * Turns collected records into the text of one XML document. The constructor settles which
 * children a record writes by default, AddTran collects the records, and ToText walks them,
 * fetching each child's text by name through the member table in TranText. A new child therefore
 * needs an entry both in VtDetailTranElements and in that table. ToText changes nothing in the
 * writer, so it can run again after further records are added.
 */
#include "VtDetailXml.h"

#include <QXmlStreamWriter>

QString VtDetailTypeText(int typeId)
{
    switch (typeId) {
    case dtiAdjust:
        return QStringLiteral("余额调整");
    case dtiIncome:
        return QStringLiteral("收入");
    case dtiExpense:
        return QStringLiteral("支出");
    case dtiTransfer:
        return QStringLiteral("转账");
    case dtiLend:
        return QStringLiteral("借出");
    case dtiBorrow:
        return QStringLiteral("借入");
    case dtiGather:
        return QStringLiteral("收债");
    case dtiPay:
        return QStringLiteral("还债");
    case dtiPayForRepaid:
        return QStringLiteral("垫付");
    default:
        return QString();
    }
}

const QStringList &VtDetailTranElements()
{
    static const QStringList elements{
        QStringLiteral("TranType"), QStringLiteral("TranDate"),    QStringLiteral("TranTime"),
        QStringLiteral("Category"), QStringLiteral("AcctA"),       QStringLiteral("DebitA"),
        QStringLiteral("CreditA"),  QStringLiteral("AcctB"),       QStringLiteral("DebitB"),
        QStringLiteral("CreditB"),  QStringLiteral("Payee"),       QStringLiteral("TranPlace"),
        QStringLiteral("Institution"), QStringLiteral("TranTag"),  QStringLiteral("Comment"),
        QStringLiteral("TranBalance"), QStringLiteral("TranNum"),
    };
    return elements;
}

TDetailXmlWriter::TDetailXmlWriter(TDetailSourceKind kind, const QString &source, const TDateTime &fromDate,
                                   const TDateTime &endDate, const QStringList &elements)
    : FKind(kind), FSource(source), FFromDate(fromDate), FEndDate(endDate)
{
    // Walking the full list instead of the given one fixes the order and drops unknown or repeated
    // names: Payee, TranDate, Payee becomes TranDate, Payee.
    for (const QString &name : VtDetailTranElements()) {
        if (elements.contains(name))
            FElements.append(name);
    }
}

QString TDetailXmlWriter::DateText(const TDateTime &value)
{
    const QString date = value.ToDateText();
    // Half past eight adds " 08:30:00"; the seconds are written even when zero.
    if (!value.HasTime())
        return date;
    return date + QLatin1Char(' ') + value.Time().toString(QStringLiteral("HH:mm:ss"));
}

namespace {

QString TranText(const TDetailTran &t, const QString &name)
{
    // Pairs each child name with the member that holds its text; built once, on the first call.
    static const QHash<QString, QString TDetailTran::*> fields{
        {QStringLiteral("TranType"), &TDetailTran::TranType},
        {QStringLiteral("TranDate"), &TDetailTran::TranDate},
        {QStringLiteral("TranTime"), &TDetailTran::TranTime},
        {QStringLiteral("Category"), &TDetailTran::Category},
        {QStringLiteral("AcctA"), &TDetailTran::AcctA},
        {QStringLiteral("DebitA"), &TDetailTran::DebitA},
        {QStringLiteral("CreditA"), &TDetailTran::CreditA},
        {QStringLiteral("AcctB"), &TDetailTran::AcctB},
        {QStringLiteral("DebitB"), &TDetailTran::DebitB},
        {QStringLiteral("CreditB"), &TDetailTran::CreditB},
        {QStringLiteral("Payee"), &TDetailTran::Payee},
        {QStringLiteral("TranPlace"), &TDetailTran::TranPlace},
        {QStringLiteral("Institution"), &TDetailTran::Institution},
        {QStringLiteral("TranTag"), &TDetailTran::TranTag},
        {QStringLiteral("Comment"), &TDetailTran::Comment},
        {QStringLiteral("TranBalance"), &TDetailTran::TranBalance},
        {QStringLiteral("TranNum"), &TDetailTran::TranNum},
    };
    // A name outside the table would give a null member pointer, which must not be dereferenced,
    // so callers pass only names from VtDetailTranElements.
    return t.*fields.value(name);
}

} // namespace

QString TDetailXmlWriter::ToText() const
{
    QString body;
    QXmlStreamWriter xml(&body);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartElement(QStringLiteral("ROOT"));
    if (FKind == dskService) {
        xml.writeStartElement(QStringLiteral("Vendor"));
        xml.writeAttribute(QStringLiteral("VendorType"), QStringLiteral("网账"));
        xml.writeCharacters(FSource);
        xml.writeEndElement();
    } else {
        xml.writeTextElement(QStringLiteral("Bank"), FSource);
    }
    xml.writeTextElement(QStringLiteral("FromDate"), DateText(FFromDate));
    xml.writeTextElement(QStringLiteral("EndDate"), DateText(FEndDate));
    xml.writeStartElement(QStringLiteral("TranList"));
    for (const TDetailTran &t : FTrans) {
        xml.writeStartElement(QStringLiteral("Tran"));
        // Unlike the writer's subset, a record's own list keeps its order and any repetition. The
        // filter keeps TranText within its table.
        QStringList own;
        for (const QString &name : t.Elements)
            if (VtDetailTranElements().contains(name))
                own.append(name);
        // The choice looks at t.Elements and not at the filtered list: a record that names only
        // unknown children is written as an empty Tran and does not fall back to FElements.
        for (const QString &name : t.Elements.isEmpty() ? FElements : own) {
            xml.writeStartElement(name);
            if (name == QLatin1String("TranType")) {
                // Attributes have to come before writeCharacters, which closes the start tag.
                xml.writeAttribute(QStringLiteral("TypeID"), QString::number(t.TypeID));
            } else if (name == QLatin1String("Category")) {
                if (!t.SubCategory.isEmpty())
                    xml.writeAttribute(QStringLiteral("SubCategory"), t.SubCategory);
                // Income is 0, so the test is against dctNone (-1); a test for zero would lose it.
                if (t.CateType != dctNone)
                    xml.writeAttribute(QStringLiteral("CateType"), QString::number(int(t.CateType)));
            }
            // The writer escapes markup characters here, so records hold plain text. An empty text
            // still leaves its element in place.
            xml.writeCharacters(TranText(t, name));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // TranList
    xml.writeEndElement(); // ROOT
    // The declaration is joined on as text because the writer was only asked for ROOT. Trimming
    // removes line breaks that the formatting leaves around ROOT, so exactly one follows the
    // declaration and one ends the document.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n") + body.trimmed() + QLatin1Char('\n');
}
