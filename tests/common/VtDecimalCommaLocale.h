// A German system for the length of a scope: the C library's numeric locale
// and Qt's default locale de_DE (decimal comma, point for thousands), and
// the edits' regional settings taken from that locale, as the program takes
// them from the system's. Numbers must read and show the same as under
// zh_CN there.
#pragma once

#include "VtDialogs.h"
#include "VtRxUtil.h"

#include <QByteArray>
#include <QLocale>
#include <QTest>
#include <clocale>

namespace vttest {

class TDecimalCommaLocale
{
public:
    TDecimalCommaLocale()
    {
        const char *previous = std::setlocale(LC_NUMERIC, nullptr);
        FPrevious = previous ? QByteArray(previous) : QByteArray("C");
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                FActive = true;
                break;
            }
        }
        if (!FActive)
            return;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        VtSetRegional(TVtRegionalSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany)));
    }
    ~TDecimalCommaLocale()
    {
        std::setlocale(LC_NUMERIC, FPrevious.constData());
        VtApplyLocale();
        VtReloadRegional();
    }
    TDecimalCommaLocale(const TDecimalCommaLocale &) = delete;
    TDecimalCommaLocale &operator=(const TDecimalCommaLocale &) = delete;

    // False when the machine has no de_DE.UTF-8 (scripts/install-deps.sh
    // generates it).
    bool Active() const { return FActive; }

private:
    QByteArray FPrevious;
    bool FActive = false;
};

} // namespace vttest

// Skips the test, saying why, when the German locale is missing.
#define VT_REQUIRE_DECIMAL_COMMA(scope)                                                                           \
    if (!(scope).Active())                                                                                        \
        QSKIP("the de_DE.UTF-8 locale is not generated on this machine (scripts/install-deps.sh generates it)");
