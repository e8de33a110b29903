/*
 * Posts split transactions, one money movement divided over several categories, and checks what
 * reaches the book. Cases describe the parts as short text; Ids turns the category names in it
 * into IDs, and SetLines then fills the transaction's lists, so Ids has to run first. The
 * transaction is added, reloaded, modified and deleted on a fresh TranBook, whose ledger lines,
 * detail rows and balances are compared with expected values. The last case blocks the insert of a
 * detail row and looks at the error that comes back.
 */
#include "VtTransactTestKit.h"
#include "VtTest.h"

using namespace trantest;

namespace {

// Split lines as "category:amount:payee" separated by ";".
void SetLines(TSplitTransact &s, const QString &lines)
{
    // The four lists are parallel, with one part at the same index in each, so all are emptied
    // before any is filled: a loaded transaction still has its old parts. value(2) gives an empty
    // payee where a part has none, as in "meals:80". The remark takes the last two characters of
    // the category ID so that parts can be told apart.
    s.CategoryList().clear();
    s.ValueList().clear();
    s.ContactList().clear();
    s.CommentList().clear();
    for (const QString &line : lines.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(':'));
        s.CategoryList() << parts.at(0);
        s.ValueList() << parts.at(1);
        s.ContactList() << parts.value(2);
        s.CommentList() << QStringLiteral("备注") + parts.at(0).right(2);
    }
}

// Names are replaced wherever they occur in the text, so a payee must not contain one.
QString Ids(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("salary"), QString::number(kSalary));
    out.replace(QStringLiteral("bonus"), QString::number(kBonus));
    out.replace(QStringLiteral("meals"), QString::number(kMeals));
    out.replace(QStringLiteral("rent"), QString::number(kRent));
    return out;
}

} // namespace

class TestSplit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    // Net decides the side of the account lines; each line gets a detail row.
    void splitPosting_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("debitA");
        QTest::addColumn<QString>("creditA");
        QTest::addColumn<QString>("debitB");
        QTest::addColumn<QString>("creditB");
        QTest::addColumn<QStringList>("ledger");
        QTest::addColumn<QString>("balances");
        // 80 in and 30 out leave 50 in, so cash is debited 50. Income stands in the credit column
        // of its category line, spending in the debit column.
        QTest::newRow("net in")
            << "salary:80:公司;meals:30:餐馆" << "50" << "0" << "0" << "0"
            << QStringList{"salary|cash|CNY|0|80|1|1|1", "meals|cash|CNY|30|0|1|1|1", "cash|0|CNY|50|0|1|0|0"}
            << "cash=50/50 bank=0/0";
        QTest::newRow("net out: the credit side is posted")
            << "meals:80;salary:30" << "0" << "50" << "0" << "0"
            << QStringList{"meals|cash|CNY|80|0|1|1|1", "salary|cash|CNY|0|30|1|1|1", "cash|0|CNY|0|50|1|0|0"}
            << "cash=-50/-50 bank=0/0";
        // The 45.55 + 4.45 = 50 spent is paid as 30 from cash and 20 from the bank. Both category
        // lines still name cash, the first account, as their other side.
        QTest::newRow("net out from two accounts")
            << "rent:45.55;meals:4.45" << "0" << "30" << "0" << "20"
            << QStringList{"rent|cash|CNY|45.55|0|1|1|1", "meals|cash|CNY|4.45|0|1|1|1", "cash|0|CNY|0|30|1|0|0",
                           "bank|0|CNY|0|20|1|0|0"}
            << "cash=-30/-30 bank=-20/-20";
        QTest::newRow("net zero counts as money in")
            << "salary:10;meals:10" << "0" << "0" << "0" << "0"
            << QStringList{"salary|cash|CNY|0|10|1|1|1", "meals|cash|CNY|10|0|1|1|1", "cash|0|CNY|0|0|1|0|0"}
            << "cash=0/0 bank=0/0";
    }

    void splitPosting()
    {
        QFETCH(QString, lines);
        QFETCH(QString, debitA);
        QFETCH(QString, creditA);
        QFETCH(QString, debitB);
        QFETCH(QString, creditB);
        QFETCH(QStringList, ledger);
        QFETCH(QString, balances);
        TranBook b;
        TSplitTransact s(b.G());
        s.SetTranDate(Day(2024, 3, 9));
        s.SetAcctIDA(b.cash->ID());
        s.SetDebitA(Amount(debitA.toLatin1().constData()));
        s.SetCreditA(Amount(creditA.toLatin1().constData()));
        // The second account is set only when it has an amount; rows without one expect no bank
        // line and a single balance notice.
        if (!Amount(debitB.toLatin1().constData()).IsZero() || !Amount(creditB.toLatin1().constData()).IsZero()) {
            s.SetAcctIDB(b.bank->ID());
            s.SetDebitB(Amount(debitB.toLatin1().constData()));
            s.SetCreditB(Amount(creditB.toLatin1().constData()));
        }
        s.SetTranNum(QStringLiteral("N1"));
        SetLines(s, Ids(lines));
        QVERIFY(s.Add());
        QCOMPARE(b.Lines(s.TranID()), ledger);
        QCOMPARE(b.Balances({b.cash, b.bank}), balances);
        // The main detail row and one per line, each line's with its own
        // category, payee and remark and the transaction's voucher number.
        const QStringList entries = Ids(lines).split(QLatin1Char(';'));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT CategoryID,TranNum FROM TranDetail WHERE DetailID=:D"),
                      QVariantList{s.DetailID()}),
                 QStringList{QStringLiteral("0|N1")});
        auto q = b.book->OpenSql(QStringLiteral("SELECT DetailID,CategoryID,Payee,TranNum,Comment FROM TranDetail"
                                                " WHERE TranID=:T AND DetailID<>:D ORDER BY DetailID"),
                                 QVariantList{s.TranID(), s.DetailID()});
        // Checked before the loop because entries is indexed by row, and a surplus row would run
        // past its end. The loop also finds a category line by its category alone, so a data row
        // must not use one category twice.
        QCOMPARE(q->RecordCount(), int(entries.size()));
        for (int i = 0; !q->Eof(); q->Next(), ++i) {
            const QStringList parts = entries.at(i).split(QLatin1Char(':'));
            QCOMPARE(NullToStr(q->Value(QStringLiteral("CategoryID"))), parts.at(0));
            QCOMPARE(NullToStr(q->Value(QStringLiteral("Payee"))), parts.value(2));
            QCOMPARE(NullToStr(q->Value(QStringLiteral("TranNum"))), QStringLiteral("N1"));
            QCOMPARE(NullToStr(q->Value(QStringLiteral("Comment"))), QStringLiteral("备注") + parts.at(0).right(2));
            // The category line names its own detail row.
            QCOMPARE(Count(b.book, QStringLiteral("SELECT DetailID FROM TranBill WHERE TranID=:T AND AcctID=:C"),
                           QVariantList{s.TranID(), parts.at(0).toInt()}),
                     NullToInt(q->Value(QStringLiteral("DetailID"))));
        }
        b.book->CloseSql(q);
        // No alert requests for a split; one notice per account line.
        QCOMPARE(b.AlertCount(alInex), 0);
        QCOMPARE(b.AlertCount(alBalance), s.AcctIDB() ? 2 : 1);
    }

    // Re-posting leaves exactly one detail row per line plus the main one,
    // and the balances of the new version.
    void modifyThenBalance()
    {
        TranBook b;
        TSplitTransact s(b.G());
        s.SetTranDate(Day(2024, 3, 9));
        s.SetAcctIDA(b.cash->ID());
        s.SetCreditA(Amount("50"));
        SetLines(s, Ids("meals:80;salary:30"));
        QVERIFY(s.Add());

        TSplitTransact edit(b.G());
        edit.LoadByID(s.TranID());
        QCOMPARE(edit.CreditA(), Amount("50"));
        // 100 + 20 - 40 = 80 now comes in where 50 went out, so the cash line changes sides. The
        // loaded CreditA has to be cleared as well, or both sides would be filled.
        SetLines(edit, Ids("salary:100;bonus:20;rent:40"));
        edit.SetCreditA(Money());
        edit.SetDebitA(Amount("80"));
        // The bank is named without an amount, so it gets a ledger line of 0 and its balance does
        // not move.
        edit.SetAcctIDB(b.bank->ID());
        QVERIFY(edit.Modify());
        QCOMPARE(edit.TranID(), s.TranID());
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranDetail WHERE TranID=:T"), QVariantList{s.TranID()}),
                 4);
        // The cash line and the salary part are the ones stored before: they
        // keep their IDs (so their order); the other parts are new lines.
        QCOMPARE(b.Lines(s.TranID()),
                 (QStringList{"salary|cash|CNY|0|100|1|1|1", "cash|0|CNY|80|0|1|0|0", "bonus|cash|CNY|0|20|1|1|1",
                              "rent|cash|CNY|40|0|1|1|1", "bank|0|CNY|0|0|1|0|0"}));
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=80/80 bank=0/0"));

        QVERIFY(edit.Modify()); // the same again changes nothing
        // Counts the whole table, so a detail row left behind under another transaction would show
        // too.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranDetail")), 4);
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=80/80 bank=0/0"));

        QVERIFY(edit.Delete());
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=0/0 bank=0/0"));
        QCOMPARE(b.Footprint().section(QLatin1Char('|'), 0, 2), QStringLiteral("0|0|0"));
    }

    // A detail row that cannot be written reports the detail insert and the
    // protocol step.
    void detailErrorNamesItsProcedure()
    {
        TranBook b;
        // The trigger refuses only rows with a category. The main detail row has CategoryID 0 and
        // passes, so the failure comes from the row of the meals part.
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER OneDetail BEFORE INSERT ON TranDetail"
                                       " WHEN NEW.CategoryID<>0 BEGIN SELECT RAISE(ABORT,'no lines'); END"));
        TSplitTransact s(b.G());
        s.SetTranDate(Day(2024, 3, 9));
        s.SetAcctIDA(b.cash->ID());
        s.SetCreditA(Amount("5"));
        SetLines(s, Ids("meals:5"));
        try {
            s.Add();
            QFAIL("the split went through");
        } catch (const EVtError &e) {
            // Each procedure name ends in a carriage return. The detail insert only has to be
            // present, while TTransact.Add has to close the message.
            const QChar cr(13);
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TTransact.ExecDetailAdd") + cr));
            QVERIFY(e.Message().endsWith(QStringLiteral("过程名称：TTransact.Add") + cr));
        }
    }
};

VT_TEST_CLASS(TestSplit)
#include "tst_split.moc"
