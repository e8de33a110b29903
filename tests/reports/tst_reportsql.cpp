#include "VtTest.h"
#include "VtReportSql.h"

#include <QtTest>

class TestReportSql : public QObject
{
    Q_OBJECT
private slots:
    void placeholderCount()
    {
        QCOMPARE(VtSqlPlaceholderCount(QStringLiteral("a=? AND b='?' AND c=\"?\" /*?*/ AND d=?")), 2);
    }
};

VT_TEST_CLASS(TestReportSql)

#include "tst_reportsql.moc"
