// The date protection of old records, held by the ledger itself: whatever
// path a write takes, a record dated before the protection date is neither
// added, changed, moved nor deleted, and the book stays as it was.
#include "VtFixtureBook.h"

#include "VtAccount.h"
#include "VtBook.h"
#include "VtBookInvariants.h"
#include "VtClipTran.h"
#include "VtLedger.h"
#include "VtTest.h"
#include "VtLedgerDigest.h"
#include "VtTransact.h"

#include <QTemporaryDir>
#include <functional>

using namespace vttest;

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// The fixture's cash expense of that day (the meals on the 10th).
int CashExpenseOn(const TFixtureBook &b, const TDateTime &day)
{
    // The range is half open, from midnight of the day up to but not including the next midnight,
    // so a record that carries a time of day is still found. Without an ORDER BY, the row taken is
    // unspecified if several expenses match.
    return NullToInt(b.Global()->SqlOneValue(
        QStringLiteral("SELECT TranID FROM TranRecord WHERE AcctIDA=:A AND TranType=:T AND TranDate>=:D1 AND TranDate<:D2"),
        QVariantList{b.AcctID(QStringLiteral("现金")), int(ttExpense), QVariant::fromValue(day),
                     QVariant::fromValue(day.AddDays(1))}));
}

std::unique_ptr<TTransact> Load(const TFixtureBook &b, int tranId)
{
    // The type is read from the stored record first, because the object has to be of the matching
    // kind before LoadByID fills it. This needs a record that still exists. The caller owns the
    // result.
    std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(tranId, b.Global()), b.Global());
    t->LoadByID(tranId);
    return t;
}

// A write of the table: "" when the ledger took it, else why it refused.
using TWrite = std::function<QString(TFixtureBook &)>;

// The record comes in by reference, so in a call like Outcome(t.Add(), t) the message is read
// here, after the write has run and set it.
QString Outcome(bool taken, const TTransact &t)
{
    return taken ? QString() : t.RulesErrorMsg();
}

// For writes that leave no record object to ask for a message, such as a paste or an exchange: a
// refusal then shows only as a fixed word.
QString Outcome(bool taken)
{
    return taken ? QString() : QStringLiteral("refused");
}

// Compared as a whole string with the record's rules message, so a change of wording there has to
// be repeated here.
const QString kProtected = QStringLiteral("数据受日期保护不能修改");

} // namespace

// QTest::addColumn and QFETCH carry the write through the meta-type system, which needs this
// declaration. It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TWrite)

class TestProtectDate : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Numbers the book files, book1.vtb, book2.vtb and so on, so that no row starts from a book an
    // earlier row has changed.
    int n = 0;

private slots:
    void initTestCase() { VtRegisterLedger(); }

    // Protection up to 2014-07-01: the June records are protected, the
    // July ones are not.
    void everyWriteKeepsTheProtection_data()
    {
        QTest::addColumn<TWrite>("write");
        // An empty outcome means the write must be taken and must change the ledger; any other
        // text must match the refusal, and the ledger must stay the same.
        QTest::addColumn<QString>("outcome");
        const TDateTime june10 = Day(2014, 6, 10), august10 = Day(2014, 8, 10);

        QTest::newRow("add dated in the period") << TWrite([](TFixtureBook &b) {
            TExpenseTransact t(b.Global());
            t.SetTranDate(Day(2014, 6, 30));
            t.SetAcctIDA(b.AcctID(QStringLiteral("现金")));
            t.SetCategoryID(240001002);
            t.SetCreditA(Money::FromDouble(12));
            return Outcome(t.Add(), t);
        }) << kProtected;
        // The boundary: a record dated 2014-07-01, equal to the protection date, is accepted,
        // while the row above with 2014-06-30 is refused. Protection covers dates strictly before
        // the date set.
        QTest::newRow("add dated on the protection day") << TWrite([](TFixtureBook &b) {
            TExpenseTransact t(b.Global());
            t.SetTranDate(Day(2014, 7, 1));
            t.SetAcctIDA(b.AcctID(QStringLiteral("现金")));
            t.SetCategoryID(240001002);
            t.SetCreditA(Money::FromDouble(12));
            return Outcome(t.Add(), t);
        }) << QString();
        QTest::newRow("change a protected record") << TWrite([june10](TFixtureBook &b) {
            auto t = Load(b, CashExpenseOn(b, june10));
            t->SetComment(QStringLiteral("改"));
            return Outcome(t->Modify(), *t);
        }) << kProtected;
        // The new date, 1 September, is free, so a check of the object's current date alone would
        // let this through. The refusal has to come from the date the record is stored under.
        QTest::newRow("move a protected record out") << TWrite([june10](TFixtureBook &b) {
            auto t = Load(b, CashExpenseOn(b, june10));
            t->SetTranDate(Day(2014, 9, 1));
            return Outcome(t->Modify(), *t);
        }) << kProtected;
        // The reverse case: the stored date, 10 August, is free and only the new one, 1 May, is
        // protected. Together the two rows need both dates checked.
        QTest::newRow("move a record into the period") << TWrite([august10](TFixtureBook &b) {
            auto t = Load(b, CashExpenseOn(b, august10));
            t->SetTranDate(Day(2014, 5, 1));
            return Outcome(t->Modify(), *t);
        }) << kProtected;
        QTest::newRow("change a later record") << TWrite([august10](TFixtureBook &b) {
            auto t = Load(b, CashExpenseOn(b, august10));
            t->SetComment(QStringLiteral("改"));
            return Outcome(t->Modify(), *t);
        }) << QString();
        QTest::newRow("delete a protected record") << TWrite([june10](TFixtureBook &b) {
            auto t = Load(b, CashExpenseOn(b, june10));
            return Outcome(t->Delete(), *t);
        }) << kProtected;
        QTest::newRow("delete the protected split") << TWrite([](TFixtureBook &b) {
            // The query sets no date limit, so the row relies on the split it finds in the fixture
            // being dated before July 2014.
            const int id = NullToInt(b.Global()->SqlOneValue(QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T"),
                                                             QVariantList{int(ttSplit)}));
            auto t = Load(b, id);
            return Outcome(t->Delete(), *t);
        }) << kProtected;
        QTest::newRow("delete a protected securities sell") << TWrite([](TFixtureBook &b) {
            const int id = NullToInt(b.Global()->SqlOneValue(
                QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T AND TranDate<'2014-01-01'"),
                QVariantList{int(ttSecuSell)}));
            auto t = Load(b, id);
            return Outcome(t->Delete(), *t);
        }) << kProtected;
        // The paste date is free; what is protected is the record the cut would take away. Only
        // the result of Paste is judged, where a value above zero counts as taken.
        QTest::newRow("cut a protected record, paste it later") << TWrite([june10](TFixtureBook &b) {
            TClipTran *clip = ClipTran(*b.Global());
            clip->Cut(CashExpenseOn(b, june10));
            return Outcome(clip->Paste(0, Day(2014, 9, 1)) > 0);
        }) << QStringLiteral("refused");
        QTest::newRow("copy a record into the period") << TWrite([august10](TFixtureBook &b) {
            TClipTran *clip = ClipTran(*b.Global());
            clip->Copy(CashExpenseOn(b, august10));
            return Outcome(clip->Paste(0, Day(2014, 6, 1)) > 0);
        }) << QStringLiteral("refused");
        // One protected record of the pair is enough to refuse the exchange, though the August one
        // is free.
        QTest::newRow("swap a protected record's place") << TWrite([june10, august10](TFixtureBook &b) {
            return Outcome(TTransact::ExchangeID(CashExpenseOn(b, june10), CashExpenseOn(b, august10), b.Global()));
        }) << QStringLiteral("refused");
    }
    void everyWriteKeepsTheProtection()
    {
        QFETCH(TWrite, write);
        QFETCH(QString, outcome);
        TFixtureBook b(dir.filePath(QStringLiteral("book%1.vtb").arg(++n)));
        TVtBook protection;
        protection.SetTranProtected(true);
        protection.SetTranProtectDate(Day(2014, 7, 1));
        // The ledger gets a plain pointer to a local object, so it must be cleared on every way
        // out of this function.
        SetVtBookObject(&protection);
        // Taken once the book is open and before the write, so any difference later comes from the
        // write alone.
        const QString before = LedgerDigest(*b.Global());
        QString result;
        try {
            result = write(b);
        } catch (...) {
            // Unwinding destroys the local protection object, so the pointer is cleared before the
            // exception goes on to the test framework.
            SetVtBookObject(nullptr);
            throw;
        }
        // Cleared before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave the pointer dangling for the next row.
        SetVtBookObject(nullptr);
        QCOMPARE(result, outcome);
        if (outcome.isEmpty())
            QVERIFY(LedgerDigest(*b.Global()) != before);
        else
            QCOMPARE(LedgerDigest(*b.Global()), before);
    }

    // With protection off the same records may be written.
    void withoutProtectionEverythingIsWritable()
    {
        TFixtureBook b(dir.filePath(QStringLiteral("open.vtb")));
        TVtBook book;
        SetVtBookObject(&book);
        auto t = Load(b, CashExpenseOn(b, Day(2014, 6, 10)));
        // The result is kept rather than checked here, so that the book pointer is reset before
        // QVERIFY can return early.
        const bool deleted = t->Delete();
        SetVtBookObject(nullptr);
        QVERIFY(deleted);
    }

    // A record no longer stored (deleted through another object, or never
    // found by its load) is neither deleted nor written again: nothing
    // changes, and the rules say why. A rewrite would post lines under no
    // record that nothing could take out.
    void changingAMissingRecordIsRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("loadedBeforeDelete");
        QTest::newRow("delete") << "delete" << true;
        QTest::newRow("modify") << "modify" << true;
        QTest::newRow("modify an object the load found nothing for") << "modify" << false;
    }
    void changingAMissingRecordIsRefused()
    {
        QFETCH(QString, action);
        QFETCH(bool, loadedBeforeDelete);
        TFixtureBook b(dir.filePath(QStringLiteral("missing-%1.vtb").arg(QString::fromUtf8(QTest::currentDataTag()))));
        const int id = CashExpenseOn(b, Day(2014, 6, 10));
        auto first = Load(b, id);
        // Loaded while the record still exists, this second object keeps its filled fields after
        // the first one deletes the record beneath it.
        auto second = loadedBeforeDelete ? Load(b, id) : nullptr;
        QVERIFY(first->Delete());
        if (!second) {
            // The record is gone by now, so its type can't be looked up as Load does; it is given
            // directly, and LoadByID then finds nothing.
            second = CreateTransact(ttExpense, b.Global());
            second->LoadByID(id);
        }
        // The baseline is the ledger after the first deletion, which is itself a legitimate
        // change.
        const QString after = LedgerDigest(*b.Global());
        if (action == QLatin1String("delete")) {
            QVERIFY(!second->Delete());
        } else {
            // Raising the amount by 50 gives Modify a real change to write, not a save of the same
            // values.
            second->SetCreditA(second->CreditA() + Money::FromDouble(50));
            QVERIFY(!second->Modify());
        }
        QCOMPARE(second->RulesErrorMsg(), QStringLiteral("交易记录不存在"));
        QCOMPARE(LedgerDigest(*b.Global()), after);
        QCOMPARE(vttest::BookInvariantFaults(*b.Global()), QStringList());
    }
};

VT_TEST_CLASS(TestProtectDate)
#include "tst_protectdate.moc"
