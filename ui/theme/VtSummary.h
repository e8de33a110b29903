// One summary line: the totals under a grid, a register's balance line, the
// figures of a panel. Every such line reads alike: "标签：值" pairs with a
// full-width colon, a gap between pairs, amounts through VtFormatMoney, a
// negative amount in the theme's negative colour, and an item without a value
// left out (never "支出：" followed by nothing).
//
//   TVtSummary().Amount(QStringLiteral("收入"), income, TVtSummary::OmitZero)
//               .Amount(QStringLiteral("余额"), balance)
//               .ShowIn(lblbalance);
//
// A label keeps the plain text of what it shows (VtSummaryText), so tests and
// callers read the figures without the colour markup.
#pragma once

#include "VtMoney.h"

#include <QString>
#include <vector>

class QLabel;

class TVtSummary
{
public:
    enum TZero { ShowZero, OmitZero };

    // An amount with ADecimals places (four for prices, rates and
    // quantities); ASuffix follows the figure ("（人民币）", "%").
    TVtSummary &Amount(const QString &ALabel, Money AValue, TZero AZero = ShowZero, int ADecimals = 2,
                       const QString &ASuffix = QString());
    // Any other value (a count, a date, a name); left out when empty. A label
    // may be empty for a value that needs none ("共3笔").
    TVtSummary &Text(const QString &ALabel, const QString &AValue);

    bool IsEmpty() const { return FItems.empty(); }
    // "收入：11,400.00　　支出：7,520.00"
    QString PlainText() const;
    // The same as rich text, negative amounts coloured.
    QString RichText() const;
    // Shows the line on the label (rich text when an amount is negative)
    // and keeps its plain text for VtSummaryText.
    void ShowIn(QLabel *ALabel) const;

private:
    struct TItem
    {
        QString Label;
        QString Value;
        bool Negative = false;
    };
    std::vector<TItem> FItems;
};

// The gap between two pairs of a summary line.
QString VtSummaryGap();
// The plain text of a summary line shown by TVtSummary::ShowIn; the label's
// own text for any other label.
QString VtSummaryText(const QLabel *ALabel);
