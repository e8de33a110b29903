// The stored text of dates, written with integer arithmetic, against the
// calendar of QDate over every day of eight centuries; and the wall clock
// read without the time-zone file against Qt's local time.
#include "VtTest.h"
#include "VtDateValue.h"

#include <QDateTime>

class TestDateText : public QObject
{
    Q_OBJECT
private slots:
    void everyDayMatchesTheCalendar()
    {
        const int64_t first = TDateTime::FromQDate(QDate(1600, 1, 1)).DayNumber();
        const int64_t last = TDateTime::FromQDate(QDate(2400, 12, 31)).DayNumber();
        for (int64_t day = first; day <= last; ++day) {
            const QDate date = QDate::fromJulianDay(day + 2415019);
            const QString expected = date.toString(QStringLiteral("yyyy-MM-dd"));
            const TDateTime value = TDateTime::FromDayNumber(day);
            if (value.ToDateText() != expected || value.ToSqlText() != expected + QStringLiteral(" 00:00:00"))
                QFAIL(qPrintable(QStringLiteral("day %1: %2 / %3, expected %4")
                                     .arg(day)
                                     .arg(value.ToDateText(), value.ToSqlText(), expected)));
        }
    }

    void timeOfDay_data()
    {
        QTest::addColumn<TDateTime>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("day 0") << TDateTime() << "1899-12-30 00:00:00";
        QTest::newRow("before day 0") << TDateTime::FromMSecs(-1) << "1899-12-29 23:59:59.999";
        QTest::newRow("leap day, afternoon") << TDateTime::Encode(2024, 2, 29, 13, 5, 9) << "2024-02-29 13:05:09";
        QTest::newRow("milliseconds") << TDateTime::Encode(2024, 3, 1, 0, 0, 0, 7) << "2024-03-01 00:00:00.007";
        QTest::newRow("last moment") << TDateTime::Encode(9999, 12, 31, 23, 59, 59, 999) << "9999-12-31 23:59:59.999";
        QTest::newRow("first year") << TDateTime::Encode(1, 1, 1) << "0001-01-01 00:00:00";
    }
    void timeOfDay()
    {
        QFETCH(TDateTime, value);
        QFETCH(QString, text);
        QCOMPARE(value.ToSqlText(), text);
        char buffer[TDateTime::SqlCharsSize];
        QCOMPARE(QString::fromLatin1(buffer, value.ToSqlChars(buffer)), text);
        QCOMPARE(TDateTime::FromSqlText(text)->MSecs(), value.MSecs());
    }

    // Now is the local wall-clock time Qt reads, to the millisecond.
    void nowIsLocalTime()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QDateTime before = QDateTime::currentDateTime();
            const TDateTime now = TDateTime::Now();
            const QDateTime after = QDateTime::currentDateTime();
            const TDateTime low = TDateTime::FromQDate(before.date(), before.time());
            const TDateTime high = TDateTime::FromQDate(after.date(), after.time());
            // A zone change between the reads would show as an hour's step.
            if (low <= now && now <= high)
                return;
        }
        QFAIL("Now() is not between two readings of the local time");
    }
};

VT_TEST_CLASS(TestDateText)
#include "tst_datetext.moc"
