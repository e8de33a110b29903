// The two-year fixture book as the journal and the book pages see it: a
// travel register (2) holding June 2014, and the meals of 2014-03-10 tagged
// with a name that has a quote in it.
#pragma once

#include "VtFixtureBook.h"
#include "VtGlobal.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace entrytest {

constexpr int TravelRegister = 2;

class TJournalFixture
{
public:
    TJournalFixture()
    {
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/fixture.vtb"));
        TGlobalObject &g = Global();
        g.ExecSql(QStringLiteral("INSERT INTO AcctRegister (RegisterID,RegisterName) VALUES (2,'旅行账本')"));
        g.ExecSql(QStringLiteral("INSERT INTO AcctRegister (RegisterID,RegisterName) VALUES (3,'装修账本')"));
        g.ExecSql(
            QStringLiteral("UPDATE TranRecord SET BookID=2 WHERE TranDate>='2014-06-01' AND TranDate<'2014-07-01'"));
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag='O''Neil' WHERE TranID IN (SELECT TranID FROM "
                                 "TranRecord WHERE TranDate>='2014-03-10' AND TranDate<'2014-03-11')"));
    }

    TGlobalObject &Global() const { return *m_book->Global(); }

    int Count(const QString &sql, const QVariantList &params = {}) const
    {
        TVtQueryPtr q = Global().OpenSql(sql, params);
        q->First();
        return NullToInt(q->Fields(0).Value());
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};

} // namespace entrytest
