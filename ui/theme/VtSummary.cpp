/*
 * Collects label and value pairs and renders them as one line, plain or with negative amounts
 * coloured. Amount and Text append items already formatted, and ShowIn puts the line on a label
 * together with its plain text, which VtSummaryText reads back.
 */
#include "VtSummary.h"
#include "VtSummaryLines.h"

#include "VtTheme.h"

#include <QLabel>

namespace {

const char *const kPlainTextProperty = "vtSummaryText";

// A label as given, without a trailing colon of either width: the line adds
// its own full-width one.
QString LabelText(const QString &ALabel)
{
    // Colons are stripped repeatedly, so a label ending in both widths loses both.
    QString label = ALabel.trimmed();
    while (label.endsWith(QChar(0xFF1A)) || label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

QString Pair(const QString &ALabel, const QString &AValue)
{
    // A value without a label stands alone, with no colon before it.
    return ALabel.isEmpty() ? AValue : ALabel + QChar(0xFF1A) + AValue;
}

} // namespace

QString VtSummaryGap()
{
    return QString(2, QChar(0x3000));
}

TVtSummary &TVtSummary::Amount(const QString &ALabel, Money AValue, TZero AZero, int ADecimals,
                               const QString &ASuffix)
{
    const QString shown = VtFormatMoney(AValue, ADecimals);
    // Zero as shown: an amount that rounds to nothing counts as none.
    bool zero = true;
    // Judged by the digits on display: "0.00" holds no digit but 0. The suffix is added later and
    // does not count.
    for (const QChar c : shown)
        zero = zero && !(c.isDigit() && c != QLatin1Char('0'));
    if (zero && AZero == OmitZero)
        return *this;
    // An amount displayed as zero is not marked negative, whatever its sign.
    FItems.push_back({LabelText(ALabel), shown + ASuffix, !zero && AValue.Raw() < 0});
    return *this;
}

TVtSummary &TVtSummary::Text(const QString &ALabel, const QString &AValue)
{
    if (!AValue.trimmed().isEmpty())
        FItems.push_back({LabelText(ALabel), AValue.trimmed(), false});
    return *this;
}

QString TVtSummary::PlainText() const
{
    QStringList pairs;
    for (const TItem &item : FItems)
        pairs << Pair(item.Label, item.Value);
    return pairs.join(VtSummaryGap());
}

QString TVtSummary::RichText() const
{
    const QString negative = QColor::fromRgb(VtThemeColor::Negative).name();
    QStringList pairs;
    for (const TItem &item : FItems) {
        // Escaped before the markup goes round it, so a "<" in a value shows as typed.
        QString value = item.Value.toHtmlEscaped();
        if (item.Negative)
            value = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(negative, value);
        pairs << Pair(item.Label.toHtmlEscaped(), value);
    }
    // The ideographic spaces of the gap are kept as they are.
    return QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(pairs.join(VtSummaryGap()));
}

void TVtSummary::ShowIn(QLabel *ALabel) const
{
    if (!ALabel)
        return;
    bool anyNegative = false;
    for (const TItem &item : FItems)
        anyNegative = anyNegative || item.Negative;
    const QString plain = PlainText();
    // Kept beside the text, because a rich text label gives back its markup.
    ALabel->setProperty(kPlainTextProperty, plain);
    if (anyNegative) {
        ALabel->setTextFormat(Qt::RichText);
        ALabel->setText(RichText());
    } else {
        // Set explicitly, so Qt does not guess from the content whether it is markup.
        ALabel->setTextFormat(Qt::PlainText);
        ALabel->setText(plain);
    }
}

QString VtSummaryText(const QLabel *ALabel)
{
    if (!ALabel)
        return QString();
    const QVariant plain = ALabel->property(kPlainTextProperty);
    // A label whose text was set elsewhere afterwards shows that text.
    if (plain.isValid() && (ALabel->textFormat() == Qt::RichText || ALabel->text() == plain.toString()))
        return plain.toString();
    return ALabel->text();
}

QString VtSummaryLines(const TVtSummary &ASummary)
{
    // Relies on PlainText joining its pairs with this same gap.
    return ASummary.PlainText().split(VtSummaryGap()).join(QLatin1Char('\n'));
}
