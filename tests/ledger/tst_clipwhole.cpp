// The clipboard on the fixture book: a split and an instalment purchase paste
// as whole copies (their lines and terms with them), and a refused paste says
// why.
#include "VtFixtureBook.h"

#include "VtAccount.h"
#include "VtClipTran.h"
#include "VtLedger.h"
#include "VtTest.h"

#include <QTemporaryDir>

using namespace vttest;

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// Runs one statement and returns a text per row, the fields joined by "|" in column order, so a
// whole result compares as a plain string list. No rows give an empty list.
QStringList Rows(TGlobalObject &g, const QString &sql, const QVariantList &params = {})
{
    QStringList rows;
    // Without parameters an invalid QVariant is passed instead of an empty list.
    auto q = g.OpenSql(sql, params.isEmpty() ? QVariant() : QVariant(params));
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i) {
            const QVariant v = q->Fields(i).Value();
            // REAL columns go through Money, so a debit of 200.0 reads "200", as the expected
            // lists write it.
            fields << (v.typeId() == QMetaType::Double ? Money::FromDouble(v.toDouble()).ToString() : NullToStr(v));
        }
        rows << fields.join(QLatin1Char('|'));
    }
    g.CloseSql(q);
    return rows;
}

// The category lines of a record with their detail: "category|debit|credit|payee|comment".
QStringList CategoryLines(TGlobalObject &g, int tranId)
{
    // AcctType=1 picks the ledger lines whose AcctID is a category. The order by a.ID makes the
    // comparison positional: a copy must hold the same lines in the same sequence.
    return Rows(g,
                QStringLiteral("SELECT b.CategoryName,a.Debit,a.Credit,c.Payee,c.Comment FROM TranBill a,InexCategory b,"
                               "TranDetail c WHERE a.AcctID=b.CategoryID AND a.DetailID=c.DetailID AND a.TranID=:T"
                               " AND a.AcctType=1 ORDER BY a.ID"),
                {tranId});
}

// The instalment terms and the instalments: "first|total" and "date|debit".
QStringList Instalments(TGlobalObject &g, int tranId)
{
    // The terms come first, so a record without terms shows no "date|count" row ahead of its
    // instalments. substr drops the time of day.
    QStringList rows = Rows(g,
                            QStringLiteral("SELECT substr(FirstDate,1,10),TotalPeriods FROM TranCardPeriod WHERE TranID=:T"),
                            {tranId});
    rows += Rows(g, QStringLiteral("SELECT substr(TranDate,1,10),Debit FROM TranCost WHERE TranID=:T ORDER BY TranDate"),
                 {tranId});
    return rows;
}

// The lowest TranID of the type. Min over no rows is NULL, so pasteWhole checks for an ID above 0
// before using it.
int TranOfType(TGlobalObject &g, TTranType type)
{
    return NullToInt(g.SqlOneValue(QStringLiteral("SELECT Min(TranID) FROM TranRecord WHERE TranType=:T"),
                                   QVariantList{int(type)}));
}

} // namespace

class TestClipWhole : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void init()
    {
        // Qt Test calls init before each data row too, so the counter gives every row a new book
        // file and no row sees the records of an earlier one.
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<TFixtureBook>(m_dir.filePath(QStringLiteral("clip%1.vtb").arg(++m_count)));
    }
    void cleanup() { m_book.reset(); }

    // The split of 现金 (日常用品 120, 水果零食 80) and the card's 1200 in six
    // instalments from 2014-04-05, copied or cut and pasted two months
    // later: the new record has the same lines, or the same terms with the
    // instalments two months on; a cut leaves no source behind.
    void pasteWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("acct");
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<QString>("balanceChange");
        QTest::addColumn<QStringList>("instalments");
        const QStringList none;
        // The first entry is the terms, six periods from 2014-06-05; the other six are the
        // instalments, 1200 / 6 = 200 each.
        const QStringList moved{"2014-06-05|6",    "2014-06-05|200", "2014-07-05|200", "2014-08-05|200",
                                "2014-09-05|200", "2014-10-05|200", "2014-11-05|200"};
        QTest::newRow("split copied") << int(ttSplit) << false << "现金" << Day(2014, 8, 6) << "-200" << none;
        // A cut takes the source's 200 off the account and the paste puts it back, so the balance
        // ends where it began; a copy adds a second 200 of spending.
        QTest::newRow("split cut") << int(ttSplit) << true << "现金" << Day(2014, 8, 6) << "0" << none;
        QTest::newRow("split copied to another account") << int(ttSplit) << false << "工资卡" << Day(2014, 8, 6)
                                                         << "-200" << none;
        QTest::newRow("instalments copied") << int(ttCardPeriod) << false << "信用卡" << Day(2014, 5, 8) << "-1200"
                                            << moved;
        QTest::newRow("instalments cut") << int(ttCardPeriod) << true << "信用卡" << Day(2014, 5, 8) << "0" << moved;
    }
    void pasteWhole()
    {
        QFETCH(int, type);
        QFETCH(bool, cut);
        QFETCH(QString, acct);
        QFETCH(TDateTime, date);
        QFETCH(QStringList, instalments);
        TGlobalObject &g = *m_book->Global();
        const int source = TranOfType(g, TTranType(type));
        QVERIFY(source > 0);
        // Read before the cut and paste, because a cut leaves no source to compare with
        // afterwards.
        const QStringList lines = CategoryLines(g, source);
        TAcctBasicItem *target = AcctList(g)->FindItemID(m_book->AcctID(acct));
        // MaxDate counts records of whatever date, so the older source and the later paste both
        // weigh in the difference.
        const Money before = target->CalcBalance(MaxDate());

        auto ofType = [&] {
            return NullToInt(g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranType=:T"),
                                           QVariantList{type}));
        };
        const int count = ofType();
        TClipTran *clip = ClipTran(g);
        cut ? clip->Cut(source) : clip->Copy(source);
        QVERIFY(clip->CanPaste(target->ID()));
        const int pasted = clip->Paste(target->ID(), date);
        QVERIFY2(pasted > 0, qPrintable(clip->ErrorMsg()));
        QVERIFY(clip->ErrorMsg().isEmpty());
        QCOMPARE(CategoryLines(g, pasted), lines);
        QTEST((target->CalcBalance(MaxDate()) - before).ToString() , "balanceChange");
        // The split rows carry an empty list and skip this comparison.
        if (!instalments.isEmpty())
            QCOMPARE(Instalments(g, pasted), instalments);
        // A cut removes one record and adds one; a copy only adds.
        QCOMPARE(ofType(), cut ? count : count + 1);
        QCOMPARE(TTransact::GetTranDate(pasted, &g), date);
    }

    // A paste that cannot be made says why and writes nothing.
    void refusedPasteSaysWhy()
    {
        TGlobalObject &g = *m_book->Global();
        TClipTran *clip = ClipTran(g);
        const int instalments = TranOfType(g, ttCardPeriod);
        clip->Copy(instalments);
        // Counted while the split still exists; the final check allows for its deletion.
        const int count = NullToInt(g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")));
        // Only a card takes an instalment purchase.
        QCOMPARE(clip->Paste(m_book->AcctID(QStringLiteral("现金")), Day(2014, 5, 8)), -1);
        QCOMPARE(clip->ErrorMsg(), QStringLiteral("该账户不能粘贴这笔交易！"));
        // A copy of a record deleted meanwhile.
        const int split = TranOfType(g, ttSplit);
        // Replaces the instalment purchase on the clipboard. 现金 accepts this split in pasteWhole,
        // so the deletion is what makes the next paste fail.
        clip->Copy(split);
        DeleteTransactByID(g, split, ttSplit);
        QCOMPARE(clip->Paste(m_book->AcctID(QStringLiteral("现金")), Day(2014, 8, 6)), -1);
        QCOMPARE(clip->ErrorMsg(), QStringLiteral("要粘贴的交易已不存在！"));
        // The one record fewer is the deleted split, so neither refused paste added a record.
        QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord"))), count - 1);
    }

private:
    // Declared before m_book, so it is destroyed after it and the directory outlives the open
    // book.
    QTemporaryDir m_dir;
    int m_count = 0;
    std::unique_ptr<TFixtureBook> m_book;
};

VT_TEST_CLASS(TestClipWhole)
#include "tst_clipwhole.moc"
