/*
 * Exercises the ID generators, GUID helpers, system category lookup and base currency setting of
 * TVtCode. Tests that need data build their own VtTestBook, seed or replace tables with raw SQL,
 * then compare generator results with the stored rows. Order matters inside a test: a plain
 * counter moves its stored value on each call, and later expectations build on earlier inserts.
 */
#include "VtTest.h"
#include "VtTestBook.h"

#include <QRegularExpression>

class TestCode : public QObject
{
    Q_OBJECT
private slots:
    void counterAndRollBack()
    {
        VtTestBook book;
        // The second value is the low limit, the third CurrentID. The fourth is 0 here, where the
        // number comes from CurrentID, and 1 in the test below, where it comes from the named
        // table. Limit 0 and CurrentID 5 give 6.
        book->ExecSql(QStringLiteral("INSERT INTO ProgCode VALUES ('TPROBE',0,5,0,'Probe','ID',0)"));
        int ticket = 0;
        book->BeginTrans(ticket);
        QCOMPARE(book->Code().GetNextID(QStringLiteral("TPROBE")), 6);
        // The new value is written to ProgCode inside the open transaction, so the rollback takes
        // it back to 5 and 6 is handed out a second time.
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT CurrentID FROM ProgCode WHERE ObjeName='TPROBE'"))), 6);
        book->RollBackTrans(ticket);
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT CurrentID FROM ProgCode WHERE ObjeName='TPROBE'"))), 5);
        // committed numbers are never handed out again
        QCOMPARE(book->Code().GetNextID(QStringLiteral("TPROBE")), 6);
        QCOMPARE(book->Code().GetNextID(QStringLiteral("TPROBE")), 7);
        // LowLimit is added
        QCOMPARE(book->Code().GetNextID(QStringLiteral("TGOLD")), 600000001);
    }

    // With the fourth value set to 1 the number is MAX(ID)+1 of the named table, and the low limit
    // is a floor instead of an addend.
    void duplicateCounterReadsItsTable()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER)"));
        book->ExecSql(QStringLiteral("INSERT INTO ProgCode VALUES ('TDUP',100,5,1,'Probe','ID',0)"));
        // empty table: MAX()+1 is null -> 1, below LowLimit
        QCOMPARE(book->Code().GetNextID(QStringLiteral("TDUP")), 100);
        book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (250)"));
        // 250+1 = 251 is already above the limit of 100, so it is returned as it is, not as 351.
        QCOMPARE(book->Code().GetNextID(QStringLiteral("TDUP")), 251);
        // This path leaves the counter row alone: CurrentID keeps its seeded 5 after two calls.
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT CurrentID FROM ProgCode WHERE ObjeName='TDUP'"))), 5);
    }

    void unknownCounter()
    {
        VtTestBook book;
        // Caught by hand because the message text is compared too; it ends with the name of the
        // unknown counter.
        try {
            book->Code().GetNextID(QStringLiteral("TNOPE"));
            QFAIL("no error");
        } catch (const EVtError &e) {
            QCOMPARE(e.Message(), QStringLiteral("程序发生致命错误！不能生成流水号TNOPE"));
        }
    }

    void serials()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("DROP TABLE IF EXISTS Contact; CREATE TABLE Contact (ContactID INTEGER, UserID INTEGER)"));
        QCOMPARE(book->Code().ContactNextID(), 1);
        QCOMPARE(book->Code().TemplateNextID(), 1);
        // a missing table is an error, not ID 1
        book->ExecSql(QStringLiteral("DROP TABLE TemplateMaster"));
        QVERIFY_THROWS_EXCEPTION(EVtError, book->Code().TemplateNextID());
        // The rows belong to different users. ContactNextID ignores the owner and gives 77+1 = 78,
        // while GenUserSerialID looks only at rows of the book's current user.
        book->ExecSql(QStringLiteral("INSERT INTO Contact VALUES (41, 0); INSERT INTO Contact VALUES (77, 3)"));
        QCOMPARE(book->Code().ContactNextID(), 78);
        // No user has been set yet, and the result follows the row of user 0: 41+1 = 42.
        QCOMPARE(book->Code().GenUserSerialID(QStringLiteral("ContactID"), QStringLiteral("Contact")), 42);
        book->SetUserID(3);
        QCOMPARE(book->Code().GenUserSerialID(QStringLiteral("ContactID"), QStringLiteral("Contact")), 78);
        book->SetUserID(9);
        // User 9 has no rows, so numbering starts at 1 even though other users have contacts. The
        // result is unique per user, not per table.
        QCOMPARE(book->Code().GenUserSerialID(QStringLiteral("ContactID"), QStringLiteral("Contact")), 1);
        // negative results are raised to 1
        book->ExecSql(QStringLiteral("DELETE FROM Contact; INSERT INTO Contact VALUES (-5, 0)"));
        QCOMPARE(book->Code().ContactNextID(), 1);
    }

    void financeInfoIDs()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("DROP TABLE IF EXISTS InfoSecurityFee; CREATE TABLE InfoSecurityFee (ID INTEGER)"));
        book->ExecSql(QStringLiteral("INSERT INTO InfoSecurityFee VALUES (12); INSERT INTO InfoSecurityFee VALUES (400)"));
        // Stored IDs 12 and 400 lie below the floor, so 401 is not used and both generators start
        // at 1000000000. Once a row is above the floor, MAX+1 applies again.
        QCOMPARE(book->Code().SecurityFreeNextID(), 1000000000);
        QCOMPARE(book->Code().FinanceInfoNextID(QStringLiteral("InfoSecurityFee")), 1000000000);
        book->ExecSql(QStringLiteral("INSERT INTO InfoSecurityFee VALUES (1000000004)"));
        QCOMPARE(book->Code().FinanceInfoNextID(QStringLiteral("InfoSecurityFee")), 1000000005);
    }

    void accountIDs()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("DROP TABLE IF EXISTS AcctBasic; CREATE TABLE AcctBasic (AcctID INTEGER, AcctType INTEGER)"));
        // The first ID of a type is 100000000 + type * 1000000 + 1, so type 10 starts at 110000001
        // and type 50 at 150000001.
        QCOMPARE(book->Code().AcctNextID(10), 110000001);
        QCOMPARE(book->Code().AcctNextListOrder(10).Raw(), Money::FromUnits(110000001).Raw());
        book->ExecSql(QStringLiteral("INSERT INTO AcctBasic VALUES (110000007, 10)"));
        QCOMPARE(book->Code().AcctNextID(10), 110000008);
        // With a row present the list order is 400 above the highest ID, 110000007 + 400, whereas
        // the empty table gave the first ID itself.
        QCOMPARE(book->Code().AcctNextListOrder(10).Raw(), Money::FromUnits(110000407).Raw());
        // The stored account has type 10, so it does not affect the numbering of type 50.
        QCOMPARE(book->Code().AcctNextID(50), 150000001);
    }

    // A serial query that fails raises: an ID guessed as 1 would collide
    // with a stored row.
    void failingSerialQueriesRaise()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("DROP TABLE Contact"));
        QVERIFY_THROWS_EXCEPTION(EVtError, book->Code().GenSerialID(QStringLiteral("ContactID"), QStringLiteral("Contact")));
        QVERIFY_THROWS_EXCEPTION(EVtError, book->Code().ContactNextID());
        QVERIFY_THROWS_EXCEPTION(EVtError,
                                 book->Code().GenUserSerialID(QStringLiteral("ContactID"), QStringLiteral("Contact")));
        book->ExecSql(QStringLiteral("DROP TABLE AcctBasic"));
        QVERIFY_THROWS_EXCEPTION(EVtError, book->Code().AcctNextID(10));
        QVERIFY_THROWS_EXCEPTION(EVtError, book->Code().AcctNextListOrder(10));
    }

    void guids()
    {
        const QString g = TVtCode::NewGUID();
        // The anchors pin the whole text: braces included, upper-case hex digits only.
        QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(g)
                    .hasMatch());
        QVERIFY(TVtCode::NewGUID() != g);
        QVERIFY(TVtCode::EqualGUID(g, g.toLower()));
        QVERIFY(!TVtCode::EqualGUID(g, TVtCode::NewGUID()));
        // Malformed text raises instead of comparing as unequal, so callers must be ready for
        // EVtError.
        QVERIFY_THROWS_EXCEPTION(EVtError, TVtCode::EqualGUID(g, QStringLiteral("not a guid")));
    }

    void systemCategories()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("DROP TABLE IF EXISTS InexSystemCategory; CREATE TABLE InexSystemCategory (StandardCode INTEGER, CategoryID INTEGER, Comment TEXT)"));
        book->ExecSql(QStringLiteral("DROP TABLE IF EXISTS InexCategory; CREATE TABLE InexCategory (CategoryID INTEGER, CategoryType INTEGER)"));
        book->ExecSql(QStringLiteral("INSERT INTO InexSystemCategory VALUES (104, 240000005, '手续费')"));
        book->ExecSql(QStringLiteral("INSERT INTO InexCategory VALUES (240000005, 1)"));
        QCOMPARE(book->Code().InexSysID(104), 240000005);
        QCOMPARE(book->Code().InexSysID(999), 0);
        // Starts at -1, a value neither lookup yields, so the checks prove that the call wrote to
        // it.
        int type = -1;
        QCOMPARE(book->Code().InexSysID(104, type), 240000005);
        QCOMPARE(type, 1);
        QCOMPARE(book->Code().InexSysID(999, type), 0);
        // The variable still held 1 from the previous lookup; an unknown code must reset it to 0,
        // not leave the old type behind.
        QCOMPARE(type, 0);
    }

    void baseCurrency()
    {
        VtTestBook book;
        TVtCode &code = book->Code();
        QCOMPARE(code.SC_BASECURR(), 50000001);
        // Joining both columns into one string lets a single comparison notice a change in either.
        const QString before = NullToStr(book->SqlOneValue(QStringLiteral("SELECT ParamValue||ParamFlag FROM ProgSystem WHERE ParamName='BASECURR'")));
        code.ChangeBaseCurr(50000001); // already the base
        code.ChangeBaseCurr(12);       // no currency
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT ParamValue||ParamFlag FROM ProgSystem WHERE ParamName='BASECURR'"))),
                 before);
        QCOMPARE(code.SC_BASECURR(), 50000001);
        // a missing parameter row reads as 0
        book->ExecSql(QStringLiteral("DELETE FROM ProgSystem WHERE ParamName='BASECURR'"));
        // The row was removed by raw SQL, so the setting is loaded again before it is checked.
        code.LoadBaseCurr();
        QCOMPARE(code.SC_BASECURR(), 0);
    }
};

VT_TEST_CLASS(TestCode)
#include "tst_code.moc"
