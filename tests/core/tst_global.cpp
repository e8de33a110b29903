/*
 * Checks three areas: the lists, parameters and queries of an open book, the handling of errors
 * given to the model error handler, and the choice of the data and log folders. Factories for the
 * book's lists are registered for the whole process, so the list tests put probe types in their
 * place and the core ones are restored after each test. The probes record what reaches them and in
 * which order they are freed. The folder tests take no path as input: they point HOME and the XDG
 * variables at a temporary folder before they call the path functions.
 */
#include "VtTest.h"

#include <cerrno>
#include <cstring>
#include "VtTestBook.h"
#include "VtTestKit.h"

#include <QScopeGuard>
#include <QStandardPaths>

#include "DmUnit.h"
#include "VtApplication.h"
#include "VtDialogs.h"

namespace {
// Names of the probe lists in the order their destructors ran. It lives outside the lists because
// the order is compared when they are already gone, and it must be cleared before the book under
// test is opened.
QStringList g_freeOrder;

// Stands in for a real list and does nothing but leave its name behind when destroyed, which makes
// the book's order of teardown visible.
class TProbeList : public TVtCollection
{
public:
    explicit TProbeList(QString name) : m_name(std::move(name)) {}
    ~TProbeList() override { g_freeOrder << m_name; }

private:
    QString m_name;
};

// An account needs both bases: as a collection item it can be held in a list and given an ID, and
// as a balance sink it receives the message. It keeps the last message and a count, so a test can
// tell one delivery from several.
class TProbeAccount : public TVtCollectionItem, public TVtBalanceSink
{
public:
    bool ChangeBalance(const TBalanceMsg &msg) override
    {
        last = msg;
        ++calls;
        return true;
    }
    TBalanceMsg last;
    int calls = 0;
};

// The remaining overrides exist so that the class can be instantiated; their answers are neutral
// and just the IDs of handled messages are kept.
class TProbeAlerts : public TAlertMasterBase
{
public:
    bool HandleAlertMessage(const TAlertMsg &msg) override
    {
        received << msg.ObjecID;
        return true;
    }
    int AlertPayCard() override { return 0; }
    int AlertBirthDay() override { return 0; }
    int AlertFollowUp() override { return 0; }
    bool AlertCanBeDefer(int) override { return false; }
    bool DeferAlert(int) override { return false; }
    void DeleteAlertItem(int) override {}
    QList<int> received;
};

// Puts every kind back to what the core library provides by itself.
void ClearFactories()
{
    // The kinds are walked as integers, which relies on the enumerators running from 0 without
    // gaps and on Count being the last.
    for (int i = 0; i < int(TGlobalList::Count); ++i)
        TGlobalObject::RegisterListFactory(TGlobalList(i), VtCoreListFactory(TGlobalList(i)));
}
} // namespace

class TestGlobalObject : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, also a failed one. The factories registered
    // below capture local variables by reference, so one left in place would write to a dead stack
    // frame when a later book creates its list.
    void cleanup() { ClearFactories(); }

    void listsAreCreatedOnFirstUseAndFreedInOrder()
    {
        // The check on PlanList further down expects no factory for it, so the test begins from
        // the core set.
        ClearFactories();
        int created = 0;
        // Registration, creation and the reverse of creation each give another order than the one
        // expected at the end, so the freeing order cannot come from any of them. AlertList is
        // registered but not asked for: its absence from the freed names shows that teardown
        // creates no list.
        for (TGlobalList kind : {TGlobalList::AlertList, TGlobalList::ObjeList, TGlobalList::ClipTran,
                                 TGlobalList::AcctList, TGlobalList::GoldList}) {
            // The kind is captured by value because each factory must keep its own, while the
            // counter is shared by all of them.
            TGlobalObject::RegisterListFactory(kind, [kind, &created](TGlobalObject &) {
                ++created;
                return std::make_unique<TProbeList>(QString::number(int(kind)));
            });
        }
        g_freeOrder.clear();
        {
            // The inner block ends the book's life before the freed names are compared.
            VtTestBook book;
            QVERIFY(!book->HasList(TGlobalList::GoldList));
            TPersistent *gold = book->List(TGlobalList::GoldList);
            QVERIFY(gold);
            // A second request must return the same object; the count of one below confirms that
            // the factory ran once for both calls.
            QCOMPARE(book->List(TGlobalList::GoldList), gold);
            QCOMPARE(created, 1);
            book->List(TGlobalList::ClipTran);
            book->List(TGlobalList::AcctList);
            book->List(TGlobalList::ObjeList);
            QVERIFY(!book->PlanList()); // nothing registered
        }
        // ObjeList, AcctList, GoldList, then ClipTran
        QCOMPARE(g_freeOrder, QStringList({QString::number(int(TGlobalList::ObjeList)),
                                           QString::number(int(TGlobalList::AcctList)),
                                           QString::number(int(TGlobalList::GoldList)),
                                           QString::number(int(TGlobalList::ClipTran))}));
    }

    void balanceAndAlertForwarding()
    {
        VtTestBook book;
        TBalanceMsg msg;
        msg.Debit = Money(12);
        // nothing registered: no account
        QVERIFY(!book->ChangeBalance(110000001, msg));
        TAlertMsg alert;
        alert.ObjecID = 42;
        book->HandleAlert(alert); // does nothing

        // Both are filled when a book has its list created, and stay null until then. The lists
        // own the objects, so the pointers are good only as long as the second book lives.
        TProbeAccount *account = nullptr;
        TProbeAlerts *alerts = nullptr;
        TGlobalObject::RegisterListFactory(TGlobalList::AcctList, [&account](TGlobalObject &) {
            auto list = std::make_unique<TVtCollection>();
            // A plain collection is enough here: the account is found by the ID set on it, and the
            // message then reaches it through its sink interface.
            account = list->Add<TProbeAccount>();
            account->SetID(110000001);
            return list;
        });
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, [&alerts](TGlobalObject &) {
            auto list = std::make_unique<TProbeAlerts>();
            alerts = list.get();
            return list;
        });
        // A fresh book is opened after the registration; the first one has already been asked for
        // these lists while no factory was there.
        VtTestBook second;
        QVERIFY(second->ChangeBalance(110000001, msg));
        QCOMPARE(account->calls, 1);
        QCOMPARE(account->last.Debit.Raw(), Money(12).Raw());
        // Here the list exists but holds no such ID. Together with the check on the first book,
        // false covers both a missing list and a missing account.
        QVERIFY(!second->ChangeBalance(110000002, msg));
        second->HandleAlert(alert);
        // The alert given to the first book, when there was no list to take it, is not kept and
        // delivered later.
        QCOMPARE(alerts->received, QList<int>({42}));
    }

    void bookParameters()
    {
        VtTestBook book;
        // 13 and 0 are the nearest values outside the months 1 to 12. The parameter still reads 1
        // afterwards, so a refused month is not stored.
        QVERIFY(!book->ChangeFiscalMonth(13));
        QVERIFY(!book->ChangeFiscalMonth(0));
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName='FISCALMONTH'"))), 1);
        QVERIFY(book->ChangeFiscalMonth(4));
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName='FISCALMONTH'"))), 4);
        QCOMPARE(book->PreviousRecordDate(), TDateTime::Today());
        QCOMPARE(book->UserID(), 0);
    }

    // The record upgrades run in one transaction of their own: what they
    // answer is told in one message once stored; one that fails takes the
    // others' changes back with it and nothing is told.
    void recordUpgradesRunTogether_data()
    {
        QTest::addColumn<bool>("secondFails");
        QTest::addColumn<QString>("stored"); // the probes after the opening
        QTest::addColumn<QStringList>("told");
        // The two answers are joined by an empty line, in the order of registration.
        QTest::newRow("both work") << false << "甲|乙" << QStringList{QStringLiteral("改了甲\n\n改了乙")};
        // Nothing is stored although the first upgrade has already inserted its row by the time
        // the second throws.
        QTest::newRow("the second fails") << true << "" << QStringList{};
    }
    void recordUpgradesRunTogether()
    {
        QFETCH(bool, secondFails);
        QFETCH(QString, stored);
        QFETCH(QStringList, told);
        // The value is made part of the name, so the two rows have different names and the LIKE
        // pattern below finds both.
        const auto probe = [](TGlobalObject &global, const QString &value) {
            global.ExecSql(QStringLiteral("INSERT INTO ProgSystem (ParamName,ParamValue) VALUES (:N,:V)"),
                           QVariantList{QStringLiteral("UPGRADEPROBE") + value, value});
        };
        VtRegisterBookRecordUpgrade(QStringLiteral("test first"), [&](TGlobalObject &global) {
            probe(global, QStringLiteral("甲"));
            return QStringLiteral("改了甲");
        });
        VtRegisterBookRecordUpgrade(QStringLiteral("test second"), [&](TGlobalObject &global) -> QString {
            probe(global, QStringLiteral("乙"));
            if (secondFails)
                throw EVtError(QStringLiteral("升级失败"));
            return QStringLiteral("改了乙");
        });
        // The registrations outlast this function and refer to its locals, so the same names are
        // registered again with upgrades that do nothing. A guard is used because a failed check
        // returns early; being declared before the book, it runs after the book is destroyed.
        const auto unregister = qScopeGuard([] {
            for (const QString &name : {QStringLiteral("test first"), QStringLiteral("test second")})
                VtRegisterBookRecordUpgrade(name, [](TGlobalObject &) { return QString(); });
        });
        VtTestBook book;
        // Created after the book, so that messages from opening it are not counted.
        vttest::TRecordingMessages messages;
        // True is expected in both rows: a failing record upgrade loses its changes but does not
        // make the upgrade of the book fail. No transaction may stay open either way.
        QVERIFY(VtUpgradeBook(*book.Global()));
        QVERIFY(!book->UniDB()->InTrans());
        QStringList values;
        // Sorting by rowid gives the order of insertion, and so the order in which the upgrades
        // ran.
        TVtQueryPtr q = book->OpenSql(
            QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName LIKE 'UPGRADEPROBE%' ORDER BY rowid"));
        for (q->First(); !q->Eof(); q->Next())
            values << q->Fields(0).AsString();
        book->CloseSql(q);
        QCOMPARE(values.join(QLatin1Char('|')), stored);
        QCOMPARE(messages.messages, told);
    }

    void ledgerQueries()
    {
        VtTestBook book;
        // The ledger library puts these tables into the template; stand-ins
        // with the columns read here do when it is absent.
        book->ExecSql(QStringLiteral("CREATE TABLE IF NOT EXISTS TranBill (CurrID INTEGER, ObjeID INTEGER)"));
        book->ExecSql(QStringLiteral("CREATE TABLE IF NOT EXISTS TranRecord (UpdateTime TEXT)"));
        QVERIFY(!book->ExistCurrTran(50000002));
        // Without any record the answer is this fixed date, not an empty one.
        QCOMPARE(book->GetLastedEnterDate().ToDateText(), QStringLiteral("1949-10-01"));
        book->ExecSql(QStringLiteral("INSERT INTO TranBill (CurrID,ObjeID) VALUES (50000002, 800000001)"));
        book->ExecSql(QStringLiteral("INSERT INTO TranRecord (UpdateTime) VALUES ('2014-07-01 10:00:00');"
                                     "INSERT INTO TranRecord (UpdateTime) VALUES ('2015-01-02 08:00:00')"));
        QVERIFY(book->ExistCurrTran(50000002));
        // One inserted row serves both lookups, the first by CurrID and this one by ObjeID.
        QVERIFY(book->ExistObjeTran(800000001));
        QVERIFY(!book->ExistObjeTran(800000002));
        // The later of the two inserted times is wanted, and just its date part is compared.
        QCOMPARE(book->GetLastedEnterDate().ToDateText(), QStringLiteral("2015-01-02"));
    }
};


// Errors are handed straight to VtHandleModelError, while a recorder collects the messages it
// would show.
class TestErrorBoundary : public QObject
{
    Q_OBJECT
private slots:
    void modelErrorRollsBackAndIsShown()
    {
        vttest::TRecordingMessages messages;
        VtTestBook book;
        // Created before the transaction begins, so the table survives the rollback and its rows
        // can still be counted.
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER)"));
        int ticket = 0;
        book->BeginTrans(ticket);
        book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1)"));
        VtHandleModelError(EVtError(QStringLiteral("余额不足")));
        // The handler is given nothing but the error, yet the open book's transaction must be
        // ended by it. The count of 0 then shows that it was rolled back and not committed.
        QVERIFY(!book->InTrans());
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT count(*) FROM Probe"))), 0);
        QCOMPARE(messages.messages, QStringList({QStringLiteral("余额不足")}));
        QCOMPARE(messages.types.value(0), mtError);
    }

    // An error from a book found damaged while open shows the damaged-book
    // notice instead of the statement's message.
    void damagedBookErrorShowsTheNotice()
    {
        vttest::TRecordingMessages messages;
        VtTestBook book;
        const qint64 pageSize = NullToInt(book->SqlOneValue(QStringLiteral("PRAGMA page_size")));
        // TranBill has to be in the book's template. Without it the root would be 0, the offset
        // computed below negative, and the seek would fail the test.
        const qint64 root = NullToInt(book->SqlOneValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='TranBill'")));
        // The connection is closed before the file is changed from outside; otherwise SQLite could
        // answer from pages it still has in memory.
        book.Close();
        {
            QFile file(book.Path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // SQLite numbers its pages from 1, so page n starts at (n - 1) * pageSize: with pages
            // of 4096 bytes, root page 5 starts at byte 16384.
            QVERIFY(file.seek((root - 1) * pageSize));
            // A page of zeros has no valid b-tree page type in its first byte, so SQLite reports
            // corruption as soon as it reads the table.
            QCOMPARE(file.write(QByteArray(pageSize, '\0')), pageSize);
        }
        // Opening still works because the first page, with the header and the schema, is
        // untouched; the damage shows when TranBill is read.
        book.Open();
        int notices = 0;
        SetVtDamagedBookNotice([&] { ++notices; });
        try {
            book->OpenSql(QStringLiteral("SELECT * FROM TranBill"));
            QFAIL("the damaged page was read");
        } catch (const EVtError &e) {
            VtHandleModelError(e);
        }
        // The notice refers to a local counter, and the last check of this test needs it to be
        // gone.
        SetVtDamagedBookNotice({});
        QVERIFY(book->UniDB()->Damaged());
        QCOMPARE(notices, 1);
        QVERIFY(messages.messages.isEmpty());
        // Nothing more is written to it.
        QVERIFY_THROWS_EXCEPTION(EVtError, book->ExecSql(QStringLiteral("DELETE FROM ProgSystem")));
        // Without a notice registered the message shows as before.
        VtHandleModelError(EVtError(QStringLiteral("读取失败")));
        QCOMPARE(messages.messages, QStringList{QStringLiteral("读取失败")});
    }

    void errorLogIsReplacedWhole()
    {
        QTemporaryDir home;
        QDir(home.path()).mkdir(QStringLiteral("Documents"));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        VtWriteErrorLog(QStringLiteral("第一次"), QStringLiteral("stack-one"));
        VtWriteErrorLog(QStringLiteral("第二次"), QStringLiteral("stack-two"));
        QFile log(VtErrorLogPath());
        QCOMPARE(log.fileName(), home.path() + QStringLiteral("/Documents/Vantrel/error.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // Message and stack follow each other without a separator. Just the end is compared, which
        // leaves open what the log writes before them.
        QVERIFY(text.endsWith(QStringLiteral("第二次stack-two")));
        QVERIFY(!text.contains(QStringLiteral("第一次")));
        QVERIFY(!VtCallStackText().isEmpty());
        qputenv("HOME", oldHome);
    }
};

// The environment is the input of these tests, so it is saved once before the first of them and
// put back after each.
class TestDataFolder : public QObject
{
    Q_OBJECT
    QByteArray m_home, m_config;

private slots:
    void initTestCase()
    {
        m_home = qgetenv("HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
    }
    void cleanup()
    {
        qputenv("HOME", m_home);
        // qgetenv gives an empty array for an unset variable as well as for an empty one. Both
        // mean the default location to XDG, so unsetting restores either case.
        if (m_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
    }

    void createdUnderDocuments()
    {
        QVERIFY(!IsPortableMode());
        QTemporaryDir home;
        QDir(home.path()).mkdir(QStringLiteral("Documents"));
        qputenv("HOME", home.path().toLocal8Bit());
        // Qt looks for user-dirs.dirs in the configuration folder, and the real user's file might
        // name another documents folder. Pointing it into the temporary home keeps the expected
        // path fixed.
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        const QString path = GetDataPath();
        QCOMPARE(path, home.path() + QStringLiteral("/Documents/Vantrel/"));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(GetDataPath(), path); // exists already
    }

    // A fresh home without a documents folder: the folders are made, the data
    // folder the owner's alone.
    void createdWithItsParents()
    {
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        const QString path = GetDataPath();
        QCOMPARE(path, home.path() + QStringLiteral("/Documents/Vantrel/"));
        QVERIFY(QFileInfo(path).isDir());
        // Qt's permission flags are hexadecimal digits, not octal: 0x0070 is the group and 0x0007
        // everybody else. Mode 0700 leaves nothing under this mask, while 0755 would leave 0x0055.
        QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFile::Permissions());
        QVERIFY(QFileInfo(path).permissions() & QFile::WriteOwner);
    }

    void cannotBeCreated()
    {
        QTemporaryDir home;
        // A file where the documents folder should be: nothing can go below it.
        QFile blocker(home.path() + QStringLiteral("/Documents"));
        // Opening for writing creates the file. A folder below a plain file is refused whatever
        // rights the user has, so the failure also occurs when the tests run as root.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        try {
            GetDataPath();
            QFAIL("no error");
        } catch (const EVtError &e) {
            // The folder and the system's reason; no advice to run as
            // administrator.
            QVERIFY2(e.Message().contains(home.path() + QStringLiteral("/Documents/Vantrel")), qPrintable(e.Message()));
            // ENOTDIR is the system's answer when a part of the path is not a folder. The text is
            // taken from strerror, so the check holds in any message language.
            QVERIFY2(e.Message().contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))), qPrintable(e.Message()));
            QVERIFY(!e.Message().contains(QStringLiteral("管理员")));
        }
    }

    // Without a data folder the error log goes to the program's private
    // runtime folder, never to a fixed name in the shared temporary folder.
    void errorLogWithoutDataFolder()
    {
        QTemporaryDir home;
        QFile blocker(home.path() + QStringLiteral("/Documents"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        // Asked separately because the saved value alone cannot tell an empty variable from an
        // unset one.
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
        // The path is fetched first and the runtime variable put back before the comparisons,
        // since a failed QCOMPARE leaves the function at once. HOME is left to cleanup().
        const QString path = VtErrorLogPath();
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qunsetenv("XDG_CACHE_HOME");
        QCOMPARE(path, home.path() + QStringLiteral("/cache/vantrel/run/error.log"));
        QCOMPARE(QFileInfo(QFileInfo(path).path()).permissions() & 0x0077, QFile::Permissions());
    }

    void findFiles()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("sub/deeper"));
        // For .vtb three names must match: a.VTB, b.vtb and sub/d.vtb. The search thus ignores
        // case and enters subfolders, while c.vtz and e.txt are passed over.
        for (const char *name : {"a.VTB", "b.vtb", "c.vtz", "sub/d.vtb", "sub/deeper/e.txt"}) {
            QFile f(dir.path() + QLatin1Char('/') + QString::fromLatin1(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        auto books = FindFilesByExt(dir.path(), QStringLiteral(".vtb"));
        QCOMPARE(books->size(), 3);
        QVERIFY(books->contains(dir.path() + QStringLiteral("/sub/d.vtb")));
        // The pattern .* takes all five files, including the one two levels down.
        QCOMPARE(FindFilesByExt(dir.path(), QStringLiteral(".*"))->size(), 5);
        // A folder that does not exist gives an empty list, not a null pointer or an error.
        QCOMPARE(FindFilesByExt(dir.path() + QStringLiteral("/none"), QStringLiteral(".vtb"))->size(), 0);
        QCOMPARE(GetFileVersionText(dir.path() + QStringLiteral("/a.VTB")), QStringLiteral("unknown"));
        QCOMPARE(GetInfoUpdatePassword().size(), 28);
    }
};

VT_TEST_CLASS(TestGlobalObject)
VT_TEST_CLASS(TestDataFolder)
VT_TEST_CLASS(TestErrorBoundary)
#include "tst_global.moc"
