// An amount as a screen shows it ("1,234.50", "-12.0000", a blank cell) read
// back through the parser the screens use for typed amounts, so a test
// compares figures, not the grouping of their text. A blank reads as zero;
// any other text that is not an amount fails the calling test.
#pragma once

#include "VtMoney.h"
#include "VtUtils.h"

#include <QString>
#include <QtTest>

namespace vttest {

inline Money ShownMoney(const QString &AText)
{
    if (AText.trimmed().isEmpty())
        return Money();
    const std::optional<Money> amount = VtAmountFromText(AText);
    if (!amount)
        QTest::qFail(qPrintable(QStringLiteral("not an amount: \"%1\"").arg(AText)), __FILE__, __LINE__);
    return amount.value_or(Money());
}

} // namespace vttest
