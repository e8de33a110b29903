/*
 * Drives the book object through whole scenarios on real encrypted book files: creating, opening,
 * locking, damage, transaction protection, start-up choice, backing up, restoring and passwords.
 * init() gives each test empty folders, cleared settings and a pinned clock, and cleanup() closes
 * the book and takes the dialog hooks, list factories and clock back, since all of these belong to
 * the process. The free helpers prepare and inspect closed book files through connections of their
 * own; while a book is open the tests look through the global object instead. Dialogs are lambdas
 * that record the request and return a prepared answer, and probe lists write into CallLog(), so
 * the order of the work done at opening can be compared as text.
 */
#include "VtTest.h"
#include "VtTestKit.h"
#include "VtFileMode.h"
#include "VtPassword.h"

#include "DmUnit.h"
#include "VtBook.h"
#include "VtDB.h"
#include "VtDbReason.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtProgram.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef SQLITE_HAS_CODEC
// SQLCipher's header declares sqlite3_key only when this macro is defined, and the crash test
// below calls that function directly. The guard leaves a definition that comes from the build
// flags alone.
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace {

// Everything the probe lists see, in order.
QStringList &CallLog()
{
    // Built on first use and shared by the probe classes and the tests. init() clears it;
    // otherwise entries of an earlier test would turn up in the next comparison.
    static QStringList log;
    return log;
}

// Makes the schedule probe throw. init() clears it before each test, so the test that sets it need
// not reset it.
bool g_failSchedule = false;
// Raised by the probe constructors and lowered by their destructors: 2 once a book is open with
// both probe lists registered, 0 again when the global object that owns them is gone. cleanup()
// compares it with 0, so a list that outlives its book fails the test that left it behind.
int g_probeListsAlive = 0;

// The schedule list as the planning layer will register it: it notes what
// the book had set up when it was asked to enter the due entries.
class TProbeSchedule : public TScheduleBase
{
public:
    TProbeSchedule() { ++g_probeListsAlive; }
    ~TProbeSchedule() override { --g_probeListsAlive; }
    // Puts into one text what can be seen at the moment of the call: the fiscal month, the base
    // currency and, when the alert list exists and has a handler, the ending " hooked". A template
    // book gives "AutoExecuteAll month=1 base=50000001 hooked"; if OpenBook ran the schedule
    // before reading the parameters or connecting the alerts, the text would differ.
    void AutoExecuteAll() override
    {
        TGlobalObject *global = VtGlobalObject();
        // The chain is evaluated from left to right, so AlertList() is reached only when there is
        // a global object that already has this list.
        const bool hooked = global && global->HasList(TGlobalList::AlertList) && global->AlertList()->OnAlertMessage;
        CallLog() << QStringLiteral("AutoExecuteAll month=%1 base=%2%3")
                         .arg(VtDateTime()->FiscalMonth())
                         .arg(global ? global->Code().SC_BASECURR() : 0)
                         .arg(hooked ? QStringLiteral(" hooked") : QString());
        // Thrown after the line is logged, so the log still shows one entry when the error passes
        // through OpenBook.
        if (g_failSchedule)
            throw EVtError(QStringLiteral("计划执行失败"));
    }
};

// The alert side of the probes: the three scans log their names and return 0, and the other
// overrides answer false or do nothing. What the opening test reads from it is the order of the
// three scans after the schedule's line.
class TProbeAlerts : public TAlertMasterBase
{
public:
    TProbeAlerts() { ++g_probeListsAlive; }
    ~TProbeAlerts() override { --g_probeListsAlive; }
    bool HandleAlertMessage(const TAlertMsg &) override { return false; }
    int AlertPayCard() override
    {
        CallLog() << QStringLiteral("AlertPayCard");
        return 0;
    }
    int AlertBirthDay() override
    {
        CallLog() << QStringLiteral("AlertBirthDay");
        return 0;
    }
    int AlertFollowUp() override
    {
        CallLog() << QStringLiteral("AlertFollowUp");
        return 0;
    }
    bool AlertCanBeDefer(int) override { return false; }
    bool DeferAlert(int) override { return false; }
    void DeleteAlertItem(int) override {}
};

// Replaces the factories for the whole process, not for one book. Tests call it before OpenBook,
// because the lists are made for the global object of the book being opened, and leave it to
// cleanup() to undo it.
void RegisterProbeLists()
{
    TGlobalObject::RegisterListFactory(TGlobalList::PlanList, [](TGlobalObject &) -> std::unique_ptr<TPersistent> {
        return std::make_unique<TProbeSchedule>();
    });
    TGlobalObject::RegisterListFactory(TGlobalList::AlertList, [](TGlobalObject &) -> std::unique_ptr<TPersistent> {
        return std::make_unique<TProbeAlerts>();
    });
}

// Puts the core factories back. cleanup() calls it after each test, whether or not the probes were
// registered, because the factories outlive both the book and its global object.
void RestoreLists()
{
    TGlobalObject::RegisterListFactory(TGlobalList::PlanList, VtCoreListFactory(TGlobalList::PlanList));
    TGlobalObject::RegisterListFactory(TGlobalList::AlertList, VtCoreListFactory(TGlobalList::AlertList));
}

// The blank book lies beside the test program. Tests copy it or compare with it; a test that wrote
// into it would change the starting point of all the others.
QString TemplatePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll");
}

// A file that cannot be opened gives the text "<missing>" and not an empty array, so comparing
// before and after tells an empty file from none. In the "missing" row of bookThatCannotBeOpened
// this is what proves that a failed opening does not create the file.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The words of a damage reason that are not Chinese (SQLite's own English),
// the book's path left out.
QStringList EnglishWords(QString reason, const QString &path)
{
    reason.remove(path);
    QStringList words;
    // Two or more Latin letters in a row make a word; a single letter does not count. "page 5 of
    // x" would give "page" and "of". An empty reason gives an empty list.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = word.globalMatch(reason); it.hasNext();)
        words << it.next().captured();
    return words;
}

// The first 16 bytes of a file: an encrypted book's salt.
QByteArray Head(const QString &path)
{
    // left() returns the whole array when it is shorter than 16 bytes, so a file that is not there
    // gives "<missing>" here too.
    return ReadAll(path).left(16);
}

// A value of a book file that is not open, read under the book key.
QString Rows(const QString &path, const QString &sql)
{
    // Opens a connection of its own, apart from the global object's, and takes a single value. The
    // query therefore has to fold its result into one row and one column, as Schema() does with
    // group_concat.
    TVtDataBase db;
    db.OpenDB(path);
    return NullToStr(db.SqlOneValue(sql));
}

// The kinds and names of everything a book file defines.
QString Schema(const QString &path)
{
    // Folds sqlite_master into one text. The inner SELECT sorts by type and name, so two files
    // with the same objects compare equal even if the objects were created in another order.
    // coalesce is needed because automatic indexes have a null sql: with || a null would make the
    // whole entry null, and group_concat would drop it without a trace.
    return Rows(path, QStringLiteral("SELECT group_concat(type||' '||name||' '||coalesce(sql,''),';') FROM "
                                     "(SELECT * FROM sqlite_master ORDER BY type,name)"));
}

// The group and other bits together. ANDed with a file's permissions, the mask must leave nothing
// when the file is the owner's alone.
constexpr QFileDevice::Permissions kAnyoneElse = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;

// WriteOnly truncates, so the old content goes as a whole. The answer is false when the file
// cannot be opened or fewer bytes are taken than were given; an empty array counts as written and
// leaves an empty file.
bool WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(data) == data.size();
}

// The seed is fixed, so each call with the same size returns the same bytes and a failing garbage
// case can be repeated exactly. Two calls do not give two different samples.
QByteArray RandomBytes(int size)
{
    QRandomGenerator random(11);
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(random.bounded(256));
    return data;
}

// The page size is asked of the opened database, because the raw file starts with the salt and
// what follows it, the header included, is encrypted. Damaged() needs the size to cut or overwrite
// at page boundaries.
qint64 PageSize(const QString &book)
{
    TVtDataBase db;
    db.OpenDB(book);
    return NullToInt(db.SqlOneValue(QStringLiteral("PRAGMA page_size")));
}

// The first page of a table, counting from 1.
qint64 RootPage(const QString &book, const QString &table)
{
    // rootpage counts from 1, so Damaged() takes 1 off when it turns the number into an offset.
    // The file has to be sound when this is called, since it is opened and its schema is read.
    TVtDataBase db;
    db.OpenDB(book);
    return NullToInt(db.SqlOneValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name=:N"), QVariantList{table}));
}

// Damages a copy of a sound book the way a disk or a copy does.
QByteArray Damaged(const QByteArray &sound, const QString &kind, qint64 pageSize, qint64 page)
{
    // Works on a copy and leaves the given bytes alone. With pages of 4096 bytes, "part of a page"
    // takes 1365 bytes off the end (4096 / 3, rounded down), "whole pages" takes 8192, and "a
    // zeroed page" with page 5 clears the bytes from 16384 to 20479. Garbage keeps the length. A
    // kind that is not listed returns the bytes unchanged, so the texts have to match those of the
    // data rows.
    QByteArray data = sound;
    if (kind == QLatin1String("part of a page"))
        data.chop(pageSize / 3);
    else if (kind == QLatin1String("whole pages"))
        data.chop(2 * pageSize);
    else if (kind == QLatin1String("a zeroed page"))
        data.replace((page - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    else if (kind == QLatin1String("garbage"))
        data = RandomBytes(sound.size());
    return data;
}

// A fresh book at the path, a copy of the template.
void CopyTemplate(const QString &path)
{
    // QFile::copy does not overwrite, so an old file of the name is removed first. The copy also
    // takes over the template's permissions; the owner's read and write are set explicitly because
    // a read-only book is refused at opening. A failing QVERIFY returns from this helper only, and
    // the calling test runs on.
    QFile::remove(path);
    QVERIFY(QFile::copy(TemplatePath(), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
}

// Writes a book parameter straight into a closed book file (NULL for a
// null variant); adds the row when it is missing.
void SetParam(const QString &path, const QString &name, const QVariant &value, const QVariant &flag = QVariant())
{
    // Deleting and inserting leaves exactly one row, whether the name had none, one or several
    // before. The old flag goes with the old row: a call without a flag leaves ParamFlag null. The
    // connection is separate from the program's, so the file should not be open as the book at
    // this moment.
    TVtDataBase db;
    db.OpenDB(path);
    db.ExecSql(QStringLiteral("DELETE FROM ProgSystem WHERE ParamName=:N"), QVariantList{name});
    db.ExecSql(QStringLiteral("INSERT INTO ProgSystem (ParamName,ParamValue,ParamFlag) VALUES (:N,:V,:F)"),
               QVariantList{name, value, flag});
}

// A copy of the template whose backup says PROBE "备份里的" while the book
// itself has gone on to say `now`.
bool BookWithOlderBackup(const QString &book, const QString &backup, const QString &now = QStringLiteral("现在的"))
{
    // The order makes the fixture: write the old value, pack, then write the new value. Archive
    // and book then differ in the PROBE row, and a test tells which of them it is looking at by
    // reading that row. The answer is whether the packing worked.
    CopyTemplate(book);
    SetParam(book, QStringLiteral("PROBE"), QStringLiteral("备份里的"));
    const bool packed = TVtPack::PackBook(book, backup, QString());
    SetParam(book, QStringLiteral("PROBE"), now);
    return packed;
}

// Reads through the global object's connection, so a book has to be open. For a closed file there
// is Rows().
QVariant OpenBookParam(const QString &name)
{
    return VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName=:N"),
                                         QVariantList{name});
}

// An empty text stands for EmptyDate(). Other text must be something FromSqlText can read, with or
// without a time, such as "2023-12-31" or "2024-04-20 13:45:10", because the optional result is
// dereferenced at once.
TDateTime Stamp(const QString &text)
{
    if (text.isEmpty())
        return EmptyDate();
    return *TDateTime::FromSqlText(text);
}

// The settings file of the program, as the book object reads it.
class TProgramSettings : public QSettings
{
public:
    // Format, scope and both names have to agree with what the book object uses; otherwise init()
    // would clear one file while the book wrote to another, and settings would leak from test to
    // test.
    TProgramSettings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"), QStringLiteral("Vantrel"))
    {
    }
};


// What opening the book at the path is refused with ('' when it opens).
QString OpeningRefusal(TVtBook &book, const QString &path)
{
    // Only an EVtError counts as a refusal. A damaged file makes OpenBook return false without
    // raising, and that gives '' here as well, so tests that must tell the two apart also ask
    // Opened() or the damage flag. When the opening succeeds, the book stays open after the call.
    try {
        book.OpenBook(path);
    } catch (const EVtError &e) {
        return VtExceptionMessage(e);
    }
    return QString();
}

} // namespace

// The book object against a private home: the data folder, the program
// settings and "UserHabit.dat" live in a temporary folder, and the clock is
// pinned at 2024-05-20 13:45:10.
class TestBook : public QObject
{
    Q_OBJECT

    vttest::THomeRedirect m_home;
    // Made before the book and destroyed after it, so the program object is registered during the
    // book's whole life, its closing in cleanup() included.
    std::unique_ptr<TVtProgram> m_program;
    std::unique_ptr<TVtBook> m_book;
    // What the hooks were asked, and what they answer.
    QList<TVtBookFileRequest> m_requests;
    // The hook reads this when the dialog is asked, not when it is registered. '' means the user
    // cancelled.
    QString m_fileAnswer;
    int m_welcomeCalls = 0;

    QString DataPath() const { return m_home.DataPath(); }
    // Ends with a slash like DataPath(), so a file name is appended directly.
    QString Work() const { return m_home.Path() + QStringLiteral("/work/"); }
    // "%w/" is the work folder, "%d/" the data folder.
    QString Expand(const QString &text) const
    {
        // The marks include their slash because both folders end in one: "%w/book.vtb" becomes the
        // work folder followed by "book.vtb", with no doubled slash. Text without a mark comes
        // back as it is, so an expected '' can be passed through too.
        QString s = text;
        return s.replace(QStringLiteral("%w/"), Work()).replace(QStringLiteral("%d/"), DataPath());
    }
    // One hook serves opening and saving; the request's Save member tells them apart, and
    // m_requests keeps each request for the test to look at. The lambda holds this, which is why
    // cleanup() takes the hook away before the fixture goes.
    void AnswerFileDialog(const QString &answer)
    {
        m_fileAnswer = answer;
        SetVtBookFileDialog([this](const TVtBookFileRequest &request) {
            m_requests << request;
            return m_fileAnswer;
        });
    }
    // Stands for the welcome dialog. As the rows of openLastedFile show, a result of 0 makes a new
    // book under the given name, 1 goes on to choose an existing book, and -1 is the dialog
    // closed. The result and name are captured by value, so they are still there when the hook is
    // called later.
    void AnswerWelcome(int result, const QString &name)
    {
        SetVtFirstFormDialog([this, result, name](QString &bookFile) {
            ++m_welcomeCalls;
            bookFile = name;
            return result;
        });
    }
    // The files of a folder, less the lock of the book open here (it is
    // there while the book is open and goes when it closes).
    QStringList FilesIn(const QString &folder) const
    {
        // Hidden files are listed too, since the copies a restore unpacks start with a dot. Only
        // the lock of m_book is taken out: a lock held by a second TVtBook stays in the list until
        // that object closes its book.
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        if (m_book && m_book->Opened()) {
            const QString lock = TVtBook::BookLockFile(m_book->ActiveBookFile());
            // The slash added to the folder makes absolutePath() give the folder itself and not
            // its parent, so it can be compared with the folder the lock lies in.
            if (QFileInfo(lock).absolutePath() == QFileInfo(folder + QStringLiteral("/")).absolutePath()) {
                // QVERIFY2 leaves its function with a bare return, which a function returning a
                // list cannot contain. The lambda called on the spot gives it a void function to
                // leave. A failure is recorded and the list is still returned. Exactly one entry
                // must go, so an open book without its lock file fails here.
                [&] { QVERIFY2(files.removeAll(QFileInfo(lock).fileName()) == 1, qPrintable(lock)); }();
            }
        }
        return files;
    }
    // Removes the folder with everything below it and makes it anew, so files, links and
    // subfolders of the previous test or data row are gone.
    static void EmptyFolder(const QString &path)
    {
        QDir(path).removeRecursively();
        QDir().mkpath(path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.IsValid());
        // The settings path is fixed by the first settings object of the
        // process: run alone, this class is the first.
        if (const QString skip = m_home.Redirect(); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        // The start-up tests expect that no book is found outside the private home. One lying in
        // this folder could be found in place of the welcome dialog, so the class is skipped and
        // not reported as failing.
        if (!TVtBook::FindFirstBookFile(QCoreApplication::applicationDirPath() + QStringLiteral("/data")).isEmpty())
            QSKIP("a book lies in the folder \"data\" beside the test program");
    }
    void cleanupTestCase() { m_home.Restore(); }
    // Runs before each test function and again before each of its data rows. Folders, settings and
    // counters are put in order first and the objects are made last, so the book starts from a
    // home without any trace of earlier rows; defaults() checks the result.
    void init()
    {
        EmptyFolder(DataPath());
        EmptyFolder(Work());
        {
            // The block ends the settings object before the book is made: its destructor writes
            // the cleared settings out, and the book reads an empty file.
            TProgramSettings settings;
            settings.clear();
        }
        CallLog().clear();
        g_failSchedule = false;
        m_requests.clear();
        m_fileAnswer.clear();
        m_welcomeCalls = 0;
        // The fiscal month belongs to the process-wide date object and is changed by opening a
        // book with a valid FISCALMONTH. The rows of the opening test that ignore the parameter
        // expect the 1 set here.
        VtDateTime()->SetFiscalMonth(1);
        // Expected file names and dates are worked out from this moment: 账本20240520 as a proposed
        // name, "2024-05-20 13:45:10" as a key in the backup records, 2024-04-05 13:45:10 as 45
        // days ago.
        TDateTime::PinNow(TDateTime::Encode(2024, 5, 20, 13, 45, 10));
        m_program = std::make_unique<TVtProgram>();
        // Registered before the book is constructed, so the book has its program object from the
        // start.
        SetVtProgramObject(m_program.get());
        m_book = std::make_unique<TVtBook>();
    }
    void cleanup()
    {
        // Called whether or not the test closed the book, also after a test that failed half-way;
        // with nothing open CloseBook just answers true. The book has to go before the program
        // object is unregistered below.
        if (m_book)
            m_book->CloseBook(false);
        m_book.reset();
        SetVtProgramObject(nullptr);
        m_program.reset();
        SetVtBookFileDialog(nullptr);
        SetVtFirstFormDialog(nullptr);
        RestoreLists();
        VtDateTime()->SetFiscalMonth(1);
        TDateTime::PinNow(std::nullopt);
        // Checked last, when the book and its global object are gone. A count above 0 means that a
        // probe list outlived the book that made it.
        QCOMPARE(g_probeListsAlive, 0);
    }

    // The book object as init() leaves it, before anything is opened. The protection date
    // 1949-10-01 is the value the tables below use for a book without protection.
    void defaults()
    {
        QCOMPARE(m_book->ActiveBookFile(), QString());
        QCOMPARE(m_book->BookPath(), DataPath());
        QCOMPARE(m_book->BlankFile(), QStringLiteral("VtBlank.dll"));
        QVERIFY(!m_book->Opened());
        QVERIFY(!m_book->PassVerified());
        QVERIFY(!m_book->TranProtected());
        QCOMPARE(m_book->TranProtectDate(), Stamp(QStringLiteral("1949-10-01")));
        QCOMPARE(m_book->GetLastBackUpTime(), QString());
    }

    // --- creating ---------------------------------------------------------

    // name: NewBook's argument; answer: the save dialog's answer ("-" no
    // dialog registered); result: the expected path ('' none).
    void newBookCopiesTheTemplate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("named, in the data folder") << "新账本.vtb" << "-" << "%d/新账本.vtb";
        QTest::newRow("named over an existing file") << "existing.vtb" << "-" << "%d/existing.vtb";
        // The first of three ways to have no name: here the dialog answers with a path. The next
        // row answers '', a cancelled dialog, and the last has no dialog at all; both of those
        // must end in an empty result and no book.
        QTest::newRow("chosen in the save dialog") << "" << "%w/选的.vtb" << "%w/选的.vtb";
        QTest::newRow("save dialog cancelled") << "" << "" << "";
        QTest::newRow("no save dialog registered") << "" << "-" << "";
    }
    void newBookCopiesTheTemplate()
    {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(QString, result);
        // Written for each row, but it matters for the one that names existing.vtb: NewBook has to
        // replace the old content with a full book, and it does so without asking for a file name.
        QVERIFY(WriteAll(DataPath() + QStringLiteral("existing.vtb"), "old content"));
        // With "-" the hook stays the null one that cleanup() left. That differs from a registered
        // dialog that answers '': both give no book, but only the second leaves an entry in
        // m_requests.
        if (answer != QLatin1String("-"))
            AnswerFileDialog(Expand(answer));
        const QString created = m_book->NewBook(name);
        QCOMPARE(created, Expand(result));
        if (!created.isEmpty()) {
            // The schema is compared and not the bytes, because each new book has a salt of its
            // own and its encrypted content differs from the template throughout.
            QCOMPARE(Schema(created), Schema(TemplatePath()));
            QVERIFY(QFileInfo(created).isWritable());
            // The new book must have no group or other bit, whatever mode the template carries.
            QCOMPARE(QFileInfo(created).permissions() & kAnyoneElse, QFileDevice::Permissions());
            QVERIFY(m_book->OpenBook(created));
        }
        // A request is expected only when no name was given and there was a dialog to ask. The
        // proposed name is 账本 followed by the pinned day, and the folder offered is the data
        // folder. In the other rows the list must be empty: a given name is never asked for again.
        if (name.isEmpty() && answer != QLatin1String("-")) {
            QCOMPARE(m_requests.size(), 1);
            const TVtBookFileRequest &request = m_requests.first();
            QVERIFY(request.Save);
            QCOMPARE(request.Title, QStringLiteral("新建理财账簿文件"));
            QCOMPARE(request.DefaultExt, QStringLiteral("vtb"));
            QCOMPARE(request.Filter, QStringLiteral("账簿文件(*.vtb)|*.vtb"));
            QCOMPARE(request.InitialDir, DataPath());
            QCOMPARE(request.FileName, QStringLiteral("账本20240520"));
        } else {
            QVERIFY(m_requests.isEmpty());
        }
    }

    // Two books made from one template share the key but not the salt: the
    // files differ from their first bytes on, and each holds the template's
    // tables and rows.
    void newBooksHaveTheirOwnSalt()
    {
        const QString first = m_book->NewBook(QStringLiteral("甲.vtb"));
        const QString second = m_book->NewBook(QStringLiteral("乙.vtb"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // The salt is the file's first 16 bytes and goes into the derivation of the key, so equal
        // heads would mean that the template had merely been copied. The second comparison is
        // needed as well: two books could differ from each other while one of them still carried
        // the template's salt.
        QVERIFY(Head(first) != Head(second));
        QVERIFY(Head(first) != Head(TemplatePath()));
        for (const QString &book : {first, second}) {
            QCOMPARE(Schema(book), Schema(TemplatePath()));
            QCOMPARE(Rows(book, QStringLiteral("SELECT count(*) FROM InexCategory")),
                     Rows(TemplatePath(), QStringLiteral("SELECT count(*) FROM InexCategory")));
            // VerifyBookFile answers '' for a sound book and otherwise the reason.
            QCOMPARE(TVtDataBase::VerifyBookFile(book), QString());
        }
        // Nothing is left beside the books.
        QCOMPARE(QDir(DataPath()).entryList({QStringLiteral("*.new*")}, QDir::Files), QStringList());
    }

    // A book that cannot be written is an error, not an empty name.
    void newBookThatCannotBeWrittenRaises()
    {
        // The folder "nowhere" does not exist, so the file cannot be made in it. The error must
        // carry NewBook's fixed beginning and the path, and no folder or file may appear. '' stays
        // reserved for a user who cancelled, which callers treat as no error.
        try {
            m_book->NewBook(QStringLiteral("nowhere/x.vtb"));
            QFAIL("no error");
        } catch (const EVtError &e) {
            QVERIFY2(e.Message().startsWith(QStringLiteral("新建账簿时发生错误：")), qPrintable(e.Message()));
            QVERIFY(e.Message().contains(QStringLiteral("nowhere/x.vtb")));
        }
        QVERIFY(!QFile::exists(DataPath() + QStringLiteral("nowhere/x.vtb")));
    }

    // An error raised inside the dialog comes out of NewBook as an EVtError with the beginning put
    // in front: "磁盘已满" becomes "新建账簿时发生错误：磁盘已满". The original words have to survive, since they
    // are the only reason the user gets.
    void newBookWrapsErrors()
    {
        SetVtBookFileDialog([](const TVtBookFileRequest &) -> QString { throw EVtError(QStringLiteral("磁盘已满")); });
        try {
            m_book->NewBook(QString());
            QFAIL("no error");
        } catch (const EVtError &e) {
            QCOMPARE(e.Message(), QStringLiteral("新建账簿时发生错误：磁盘已满"));
        }
    }

    // --- opening ----------------------------------------------------------

    // The parameters are read before the due work runs, and the work runs
    // in its fixed order.
    void openBookReadsParametersAndRunsDueWork_data()
    {
        QTest::addColumn<QVariant>("fiscalMonth");
        QTest::addColumn<int>("baseCurr");
        QTest::addColumn<int>("month");
        QTest::newRow("template") << QVariant(QStringLiteral("1")) << 50000001 << 1;
        QTest::newRow("April, dollars") << QVariant(QStringLiteral("4")) << 50000002 << 4;
        // For "13", and for the null value in the next row, the expected month is 1 because init()
        // set it: a parameter that is no month must leave the date object as it was, and the
        // opening goes on.
        QTest::newRow("month out of range is ignored") << QVariant(QStringLiteral("13")) << 50000001 << 1;
        QTest::newRow("month missing is ignored") << QVariant() << 50000001 << 1;
    }
    void openBookReadsParametersAndRunsDueWork()
    {
        QFETCH(QVariant, fiscalMonth);
        QFETCH(int, baseCurr);
        QFETCH(int, month);
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        SetParam(path, QStringLiteral("FISCALMONTH"), fiscalMonth);
        SetParam(path, QStringLiteral("BASECURR"), QString::number(baseCurr));
        // Has to come before OpenBook, since the log is filled while the book is being opened.
        RegisterProbeLists();

        QVERIFY(m_book->OpenBook(path));
        QVERIFY(m_book->Opened());
        QCOMPARE(m_book->ActiveBookFile(), path);
        QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), path);
        QVERIFY(VtGlobalObject());
        QCOMPARE(VtDateTime()->FiscalMonth(), month);
        QCOMPARE(VtGlobalObject()->Code().SC_BASECURR(), baseCurr);
        // Four entries in this order: the schedule, then birthdays, follow-ups and pay cards. The
        // first entry carries the month, the base currency and "hooked", so it shows that both
        // parameters were read and the alert handler was connected before the schedule ran.
        QCOMPARE(CallLog(), QStringList({QStringLiteral("AutoExecuteAll month=%1 base=%2 hooked").arg(month).arg(baseCurr),
                                         QStringLiteral("AlertBirthDay"), QStringLiteral("AlertFollowUp"),
                                         QStringLiteral("AlertPayCard")}));
    }

    // Calls the alert list's handler by hand with pool number 7. Type and number arrive unchanged,
    // but the sender is replaced: the listener sees the book where the list was passed in.
    void alertsReachTheBooksEvent()
    {
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        RegisterProbeLists();
        QList<QPair<TPersistent *, QPair<TAlertType, int>>> seen;
        m_book->SetOnAlert([&](TPersistent *sender, TAlertType type, int poolId) { seen.append({sender, {type, poolId}}); });
        QVERIFY(m_book->OpenBook(path));
        VtGlobalObject()->AlertList()->OnAlertMessage(VtGlobalObject()->AlertList(), alBirthDay, 7);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].first, static_cast<TPersistent *>(m_book.get()));
        QCOMPARE(seen[0].second.first, alBirthDay);
        QCOMPARE(seen[0].second.second, 7);
    }

    // With the core factories in place the opening must work as well. The empty log also shows
    // that the probes registered by earlier tests were really taken back.
    void openBookWithoutPlanningLayer()
    {
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(m_book->Opened());
        QVERIFY(CallLog().isEmpty());
    }

    // An error of the schedule passes through OpenBook to the caller and leaves the book closed.
    // The damage flag has to stay clear: a plan that fails says nothing about the file, and the
    // flag would bring up the damage notice and hold back the clearing of old backups.
    void errorsOfTheDueWorkReachTheCaller()
    {
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        RegisterProbeLists();
        g_failSchedule = true;
        QVERIFY_THROWS_EXCEPTION(EVtError, m_book->OpenBook(path));
        QVERIFY(!m_book->Opened());
        QCOMPARE(CallLog().size(), 1); // no alert scan after the failure
        QVERIFY(!m_program->DBdamaged());
    }

    void closeBookFreesTheGlobalObject()
    {
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        RegisterProbeLists();
        QVERIFY(m_book->OpenBook(path));
        // One schedule list and one alert list, both owned by the global object. After closing,
        // the count must be 0 again, which shows that the global object was destroyed and not just
        // disconnected.
        QCOMPARE(g_probeListsAlive, 2);
        QVERIFY(m_book->CloseBook(false));
        QVERIFY(!m_book->Opened());
        QVERIFY(!VtGlobalObject());
        QCOMPARE(g_probeListsAlive, 0);
        // The name stays after closing. A restore over the closed book depends on it, since this
        // is the file it replaces.
        QCOMPARE(m_book->ActiveBookFile(), path);
        QVERIFY(m_book->CloseBook(false)); // nothing open: still true
        // The next book gets a global object of its own.
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(VtGlobalObject());
    }

    // A second copy of the program finds the book locked and does not open
    // it; the lock goes with the copy that held it, even when it is killed.
    void aBookOpenInAnotherCopyIsRefusedUntilThatCopyEnds()
    {
        const QString path = Work() + QStringLiteral("我的 账本.vtb");
        CopyTemplate(path);
        // The child reports through this pipe that it has the book open, and the parent blocks in
        // read() until then, so it does not try the book too early. Each side closes the end it
        // does not use: if the parent kept the writing end, its read would never see the end of
        // the stream when the child leaves without writing.
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(ready[0]);
            // Everything in this branch ends in _exit or a kill. An ordinary return or an escaping
            // exception would carry the forked copy on into the test runner, which would then run
            // the remaining tests a second time; hence also the catch of every exception.
            TVtBook other;
            bool opened = false;
            try {
                opened = other.OpenBook(path);
            } catch (...) {
            }
            if (!opened)
                _exit(2);
            const char one = 1;
            if (::write(ready[1], &one, 1) != 1)
                _exit(3);
            // Holds the book, and with it the lock, until the parent kills the process. The child
            // does not close the book, so its lock file is left behind as by a program that was
            // killed.
            for (;;)
                pause();
        }
        ::close(ready[1]);
        char got = 0;
        // read() returns 1 for the child's byte and 0 when the child ended without writing, which
        // is the case of a book it could not open.
        const bool childOpened = ::read(ready[0], &got, 1) == 1;
        ::close(ready[0]);
        if (!childOpened) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            QFAIL("the other copy did not open the book");
        }

        // Path and computer name are escaped, because a dot or bracket in them would act as a
        // pattern. The time is matched by its shape alone. The same expression is used for the
        // text asked for in advance, for the refusal at opening, and below with the parts
        // exchanged.
        const QRegularExpression expected(
            QStringLiteral("^账簿“%1”已在电脑“%2”上另一个正在运行的程序中打开（\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d起）。"
                           "同一账簿不能同时在两处打开，请先在那里关闭它。$")
                .arg(QRegularExpression::escape(path), QRegularExpression::escape(QSysInfo::machineHostName())));
        QVERIFY2(expected.match(m_book->BookInUseText(path)).hasMatch(), qPrintable(m_book->BookInUseText(path)));
        QVERIFY2(expected.match(OpeningRefusal(*m_book, path)).hasMatch(), qPrintable(OpeningRefusal(*m_book, path)));
        QVERIFY(!m_book->Opened());
        // A refused book must not leave a connection behind: either there is no global object, or
        // it has no open database.
        QVERIFY(!VtGlobalObject() || !VtGlobalObject()->UniDB()->Connected());

        // SIGKILL cannot be caught, so the child has no chance to remove its lock file. waitpid
        // comes before the next question to the lock: until the child is collected its process
        // number still exists, and its holder could pass for a running program.
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(m_book->BookInUseText(path), QString());
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(QFileInfo::exists(TVtBook::BookLockFile(path)));
        // Another copy now finds this one's lock; closing releases it.
        TVtBook second;
        QVERIFY2(expected.match(second.BookInUseText(path)).hasMatch(), qPrintable(second.BookInUseText(path)));
        QVERIFY_THROWS_EXCEPTION(EVtError, second.OpenBook(path));
        // The copy that holds the lock gets '' for its own book; only others are told that it is
        // in use.
        QCOMPARE(m_book->BookInUseText(path), QString());
        m_book->CloseBook(false);
        QVERIFY(!QFileInfo::exists(TVtBook::BookLockFile(path)));
        QCOMPARE(second.BookInUseText(path), QString());
    }

    // A link of either kind to a book open here, or another spelling of its
    // path, is the same book: another copy is refused it as by its own
    // path, and the book's own copy takes it for the book it has.
    void aLinkToAnOpenBookIsTheSameBook_data()
    {
        QTest::addColumn<QString>("way"); // how the second name reaches the book
        QTest::addColumn<QString>("name");
        QTest::newRow("symbolic link") << "symlink" << "elsewhere/家庭账本的链接.vtb";
        QTest::newRow("hard link") << "link" << "elsewhere/家庭账本的链接.vtb";
        QTest::newRow("a linked folder") << "folder" << "linked/家庭账本.vtb";
        // The last four rows create no link: they spell the book's own path in another way.
        // "missing/.." names a folder that does not exist, so the path must be resolved as text;
        // the file system would refuse it.
        QTest::newRow("through .. and .") << "" << "elsewhere/.././家庭账本.vtb";
        QTest::newRow("doubled slashes") << "" << "elsewhere//..//家庭账本.vtb";
        QTest::newRow("out of a missing folder") << "" << "missing/../家庭账本.vtb";
        QTest::newRow("relative to the current folder") << "" << "家庭账本.vtb";
    }
    void aLinkToAnOpenBookIsTheSameBook()
    {
        QFETCH(QString, way);
        QFETCH(QString, name);
        const QString path = Work() + QStringLiteral("家庭账本.vtb");
        CopyTemplate(path);
        QDir(Work()).mkdir(QStringLiteral("elsewhere"));
        const QString before = QDir::currentPath();
        // The relative row needs the work folder as the current one. The current folder belongs to
        // the process, so the guard below sets it back however the test ends, a failing check
        // included.
        QVERIFY(QDir::setCurrent(Work()));
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        // Only the relative row has a name that begins with 家庭, and it must stay relative. The
        // other names get the work folder in front, so "elsewhere/家庭账本的链接.vtb" becomes a full
        // path.
        const QString link = name.startsWith(QLatin1String("家庭")) ? name : Work() + name;
        const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(link);
        if (way == QLatin1String("symlink"))
            QCOMPARE(::symlink(from.constData(), to.constData()), 0);
        else if (way == QLatin1String("link"))
            QCOMPARE(::link(from.constData(), to.constData()), 0);
        else if (way == QLatin1String("folder"))
            QVERIFY(QFile::link(Work(), Work() + QStringLiteral("linked")));
        // Asked before any book is open, so the answer comes from the files and not from a lock.
        // The next check uses a name that has no file: that is no match either.
        QVERIFY(TVtBook::SameBookFile(path, link));
        QVERIFY(!TVtBook::SameBookFile(path, Work() + QStringLiteral("另一本.vtb")));

        QVERIFY(m_book->OpenBook(path));
        // Two TVtBook objects in one process stand for two copies of the program. This works
        // because the lock belongs to the book object, not to the process.
        TVtBook other;
        QVERIFY(!other.BookInUseText(link).isEmpty());
        QVERIFY(other.BookHolder(link).Held);
        // Held, but by this computer. The difference decides whether the lock may be taken over,
        // see aLockOfAnotherComputer.
        QVERIFY(!other.BookHolder(link).OtherComputer);
        QVERIFY(OpeningRefusal(other, link).contains(QStringLiteral("同一账簿不能同时在两处打开")));
        QVERIFY(!other.Opened());
        QCOMPARE(m_book->BookInUseText(link), QString());
        // The other way round: the book opened through the link holds the
        // book's own path.
        m_book->CloseBook(false);
        // Roles exchanged: the lock is now taken through the other name, and the book's own path
        // has to run into it. Both directions are needed, since a lock named after the path as
        // typed would hold in neither.
        QVERIFY(other.OpenBook(link));
        QVERIFY(OpeningRefusal(*m_book, path).contains(QStringLiteral("同一账簿不能同时在两处打开")));
        other.CloseBook(false);
        QVERIFY(m_book->OpenBook(path));
    }

    // No other copy opens the book while a restore replaces it: the lock
    // is held from the start of the restore to the restored book's opening,
    // however the restore began: over the open book, over the active book
    // closed, with no book (a new book beside the backup), or from the
    // command line into a book the user picks.
    void aRestoreKeepsTheBookLocked_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("over the open book") << "open";
        QTest::newRow("over the closed active book") << "closed";
        QTest::newRow("no book open") << "none";
        QTest::newRow("into a book picked at start-up") << "picked";
    }
    void aRestoreKeepsTheBookLocked()
    {
        QFETCH(QString, start);
        const QString book = Work() + QStringLiteral("book.vtb");
        const QString backup = Work() + QStringLiteral("back.vtz");
        QVERIFY(BookWithOlderBackup(book, backup));
        // "open" and "closed" both open the book once, which makes it the active one; "closed"
        // then closes it again. "none" and "picked" start from a book object that has not opened
        // anything.
        if (start == QLatin1String("open") || start == QLatin1String("closed"))
            QVERIFY(m_book->OpenBook(book));
        if (start == QLatin1String("closed"))
            m_book->CloseBook(false);
        AnswerFileDialog(book);
        // Without an active book the restore makes a new file beside the backup. The name is asked
        // now, because after the restore it is taken and the answer would no longer be the file
        // just written.
        const QString target = start == QLatin1String("none") ? m_book->RestoreTarget(backup) : book;
        // The restore asks for the space while the book is closed: another
        // copy tries it then.
        QStringList refusals;
        const TVtFreeSpaceProbe previous = SetVtFreeSpaceProbe([&](const QString &) -> qint64 {
            // The probe may also be called while the book is still open; those calls are passed
            // over. Each refusal is collected and checked later, because a failing check in here
            // would leave only the lambda.
            if (!m_book->Opened()) {
                TVtBook other;
                refusals << OpeningRefusal(other, target);
            }
            // The restore goes on with the answer -1, as the check of its result shows.
            return -1;
        });
        const bool restored =
            start == QLatin1String("picked") ? m_book->OpenBackFile(backup) : m_book->RestoreBook(backup, QString());
        // Set back before the first check below: a failing check returns from the test, and the
        // probe refers to this function's variables.
        SetVtFreeSpaceProbe(previous);
        QVERIFY2(restored, qPrintable(m_book->RestoreError()));
        // Without this the loop below would pass with nothing in the list, that is, when no
        // attempt was made while the book was closed.
        QVERIFY(!refusals.isEmpty());
        for (const QString &refusal : std::as_const(refusals))
            QVERIFY2(refusal.contains(QStringLiteral("同一账簿不能同时在两处打开")), qPrintable(refusal));
        QVERIFY(m_book->Opened());
        // For "none" this is the new file beside the backup, for the other rows the book itself.
        QCOMPARE(m_book->ActiveBookFile(), target);
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("备份里的"));
        // The restored file is the book's own lock too.
        TVtBook other;
        QVERIFY(!OpeningRefusal(other, target).isEmpty());
        m_book->CloseBook(false);
        QCOMPARE(OpeningRefusal(other, target), QString());
    }

    // A book another copy of the program opened first is not replaced by a
    // restore here: the restore is refused with who holds it, nothing of the
    // book changes and nothing is left beside it.
    void aRestoreOverABookAnotherCopyHas_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("over the closed active book") << "closed";
        QTest::newRow("into a book picked at start-up") << "picked";
    }
    void aRestoreOverABookAnotherCopyHas()
    {
        QFETCH(QString, start);
        const QString book = Work() + QStringLiteral("book.vtb");
        const QString backup = Work() + QStringLiteral("back.vtz");
        QVERIFY(BookWithOlderBackup(book, backup));
        // Opening and closing makes the book the active one, so RestoreBook aims at it. After that
        // the second object takes the lock.
        if (start == QLatin1String("closed")) {
            QVERIFY(m_book->OpenBook(book));
            m_book->CloseBook(false);
        }
        TVtBook other;
        QVERIFY(other.OpenBook(book));
        const QByteArray before = ReadAll(book);
        AnswerFileDialog(book);
        QString refusal;
        // A restore from the command line may refuse in two ways, by answering false with
        // RestoreError() set or by raising an error. The test takes the words from whichever
        // happens and asks the same of both.
        if (start == QLatin1String("picked")) {
            try {
                QVERIFY(!m_book->OpenBackFile(backup));
                refusal = m_book->RestoreError();
            } catch (const EVtError &e) {
                refusal = VtExceptionMessage(e);
            }
        } else {
            QVERIFY(!m_book->RestoreBook(backup, QString()));
            refusal = m_book->RestoreError();
        }
        QVERIFY2(refusal.contains(QStringLiteral("同一账簿不能同时在两处打开")), qPrintable(refusal));
        QVERIFY(!m_book->Opened());
        // There is one global object in the process, and here it serves the book that the other
        // object has open. The refused restore must leave that connection working and the newer
        // value in place.
        QCOMPARE(NullToStr(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName='PROBE'"))),
                 QStringLiteral("现在的"));
        // The other copy still holds the lock: the refused restore has not released it on its way
        // out.
        QVERIFY(!OpeningRefusal(*m_book, book).isEmpty());
        other.CloseBook(false);
        // Compared byte for byte once the other copy has closed. The list of files below then
        // shows that neither an unpacked copy nor a lock was left behind.
        QCOMPARE(ReadAll(book), before);
        QStringList left = FilesIn(Work());
        left.sort();
        QCOMPARE(left, (QStringList{QStringLiteral("back.vtz"), QStringLiteral("book.vtb")}));
    }

    // A lock left by a copy on another computer names it and the time it
    // was taken; the user may take it over. A copy on this machine's lock
    // is never taken over.
    void aLockOfAnotherComputer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("otherComputer");
        QTest::newRow("another computer") << "财务室的电脑" << true;
        QTest::newRow("this computer") << "" << false;
    }
    void aLockOfAnotherComputer()
    {
        QFETCH(QString, host);
        QFETCH(bool, otherComputer);
        const QString book = Work() + QStringLiteral("共享账本.vtb");
        CopyTemplate(book);
        // An empty host in the table stands for this machine, whose real name is put in so that
        // the refusal can be compared with it.
        const QString holder = host.isEmpty() ? QSysInfo::machineHostName() : host;
        const QString lockFile = TVtBook::BookLockFile(book);
        // A lock file as the other computer's copy wrote it; or this
        // process's own, standing for a copy still running on this machine.
        QLockFile running(lockFile);
        // 0 means that age alone does not make a lock stale. The file is dated back to 2024 below,
        // and the lock has to go on counting as held.
        running.setStaleLockTime(0);
        // A QLockFile begins with the process number, the program's name and the computer's name,
        // one to a line, and the written file follows that form. With a foreign computer name the
        // process number cannot be looked up here, so nobody but the user can tell whether the
        // holder still runs.
        if (host.isEmpty())
            QVERIFY(running.tryLock(0));
        else
            QVERIFY(WriteAll(lockFile, "4242\nvantrel\n" + holder.toUtf8() + "\n"));
        {
            // The refusal names the lock file's modification time as the moment the book was
            // opened, so the file is set to 2024-05-18 09:30 and that text is expected below. The
            // block closes the file before the book object looks at it.
            QFile file(lockFile);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(QDate(2024, 5, 18), QTime(9, 30)), QFileDevice::FileModificationTime));
        }
        const TVtBookHolder found = m_book->BookHolder(book);
        QVERIFY(found.Held);
        QCOMPARE(found.OtherComputer, otherComputer);
        QCOMPARE(found.Computer, holder);
        const QString refusal = OpeningRefusal(*m_book, book);
        QVERIFY2(refusal.contains(QStringLiteral("“%1”").arg(holder)), qPrintable(refusal));
        QVERIFY2(refusal.contains(QStringLiteral("2024-05-18 09:30")), qPrintable(refusal));
        QVERIFY(!m_book->Opened());
        // The answer is true for the lock of another computer and false for one held on this
        // machine. In the second case the lock file has to stay and the opening goes on being
        // refused.
        QCOMPARE(m_book->TakeOverBookLock(book), otherComputer);
        if (otherComputer) {
            QVERIFY(m_book->OpenBook(book));
            QCOMPARE(m_book->BookInUseText(book), QString());
            // After the take-over the lock names this machine, so the other computer would now be
            // the one that is refused.
            QVERIFY(ReadAll(lockFile).contains(QSysInfo::machineHostName().toUtf8()));
        } else {
            QVERIFY(!OpeningRefusal(*m_book, book).isEmpty());
            QVERIFY(QFileInfo::exists(lockFile));
        }
    }

    // What a restore killed half-way left beside the book (the unpacked
    // copy, named after the book) goes at the book's next opening; another
    // book's stays. A copy named as earlier versions named it (without the
    // book) goes once it was left alone for hours; a fresh one may be the
    // restore an older copy of the program is running, and stays.
    void leftOversOfAKilledRestoreGo()
    {
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        // The form is a dot, the book's file name, ".vtrestore-" and six characters.
        const QStringList own{QStringLiteral(".book.vtb.vtrestore-a1B2c3"), QStringLiteral(".book.vtb.vtrestore-XyZ987")};
        const QStringList olderScheme{QStringLiteral(".vtrestore-Qw3rTy"), QStringLiteral(".vtrestore-000000")};
        // These have to stay: another book's copy, names without the leading dot or with an ending
        // that is not six letters or digits (notes.txt, ab.cd!), and ".vtrestore-fresh1", which
        // has the older form but was written just now.
        const QStringList others{QStringLiteral(".other.vtb.vtrestore-a1B2c3"), QStringLiteral("book.vtb.vtrestore-notes.txt"),
                                 QStringLiteral(".vtrestore-fresh1"), QStringLiteral(".vtrestore-notes.txt"),
                                 QStringLiteral(".vtrestore-ab.cd!")};
        for (const QString &name : own + olderScheme + others) {
            QVERIFY(WriteAll(Work() + name, RandomBytes(4096)));
            // The book's own copies go whatever their age.
            if (!own.contains(name) && name != QLatin1String(".vtrestore-fresh1")) {
                // Dated three days back, so that the names that stay do so because of their form
                // and not because they are new. The two older-form names go on account of this
                // age.
                QFile file(Work() + name);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
            }
        }
        QVERIFY(m_book->OpenBook(book));
        QStringList left = FilesIn(Work());
        left.sort();
        QStringList expected = others;
        expected << QStringLiteral("book.vtb");
        expected.sort();
        QCOMPARE(left, expected);
    }

    // A book whose pages are damaged is said so at opening (the damage
    // notice's flag and reason), not when a screen first reads the page;
    // and its quit backup deletes none of the older, sound ones.
    void aDamagedBookIsSaidAtOpeningAndKeepsItsBackups()
    {
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        // The page number is kept because the refusal has to name this very page.
        const qint64 zeroed = RootPage(book, QStringLiteral("TranBill"));
        QVERIFY(WriteAll(book, Damaged(ReadAll(book), QStringLiteral("a zeroed page"), PageSize(book), zeroed)));
        // Taken after the damage was done: the failed opening must not write to the file, not even
        // to mend it.
        const QByteArray bytes = ReadAll(book);
        QVERIFY(!m_book->OpenBook(book));
        QVERIFY(m_program->DBdamaged());
        // In words, naming the damaged page.
        const QRegularExpression said(QStringLiteral("^%1打开失败。错误原因：账簿文件已损坏：数据库完整性检查发现(\\d+)处错误（涉及第([\\d、]+)页）$")
                                          .arg(QRegularExpression::escape(book)));
        // The first group is the number of errors, the second the list of pages joined by 、. A
        // list "5、9" is split into "5" and "9", and the zeroed page has to be one of them;
        // comparing whole entries keeps page 5 from being found in 15.
        const QRegularExpressionMatch match = said.match(m_program->DBdamgeReason());
        QVERIFY2(match.hasMatch(), qPrintable(m_program->DBdamgeReason()));
        QVERIFY(match.captured(1).toInt() > 0);
        QVERIFY2(match.captured(2).split(QStringLiteral("、")).contains(QString::number(zeroed)),
                 qPrintable(m_program->DBdamgeReason()));
        QCOMPARE(ReadAll(book), bytes);

        QDir(Work()).mkdir(QStringLiteral("auto"));
        m_program->SetBackupPath(Work() + QStringLiteral("auto"));
        m_program->SetKeepBackFile(2);
        TVtIniFile *ini = m_program->UserHabit();
        QStringList older;
        // Three recorded backups and a limit of 2. Together with the new one there are four, so
        // for a sound book the two oldest would be removed. With the damage flag set by the failed
        // opening all four records and the three older files must stay, as the new backup holds
        // the damaged book.
        for (int day = 1; day <= 3; ++day) {
            const QString file = Work() + QStringLiteral("auto/book2024年04月0%1日08时00分00秒备份.vtz").arg(day);
            QVERIFY(WriteAll(file, "sound"));
            ini->WriteString(QStringLiteral("AutoBackUp"), QStringLiteral("2024-04-0%1 08:00:00").arg(day), file);
            older << file;
        }
        QVERIFY(m_book->QuitBackUpBook(book, Work() + QStringLiteral("auto/new.vtz"), true));
        QCOMPARE(ini->ReadSection(QStringLiteral("AutoBackUp")).size(), 4);
        for (const QString &file : std::as_const(older))
            QVERIFY2(QFile::exists(file), qPrintable(file));
    }

    // Under the program's umask every file and folder a session makes is
    // the owner's alone: the book's lock, backups in a new folder, the
    // restore's files and copies.
    void aSessionWritesOnlyPrivateFiles()
    {
        // Starts from 022, under which new files can be read by everyone, so the result comes from
        // VtKeepNewFilesPrivate() and not from a stricter mask the test happened to be started
        // with. The mask belongs to the process; the guard puts the earlier one back.
        const mode_t before = ::umask(022);
        VtKeepNewFilesPrivate();
        const auto back = qScopeGuard([before] { ::umask(before); });
        const QString book = m_book->NewBook(QStringLiteral("家庭账本.vtb"));
        QVERIFY(m_book->OpenBook(book));
        m_program->SetBackupPath(Work() + QStringLiteral("新的备份目录/自动"));
        QVERIFY(QDir().mkpath(m_program->BackupPath()));
        const QString manual = Work() + QStringLiteral("手工/家庭账本.vtz");
        QVERIFY(QDir().mkpath(Work() + QStringLiteral("手工")));
        QVERIFY(m_book->BackUpBook(book, manual));
        QVERIFY(m_book->RestoreBook(manual, QString()));
        QVERIFY(m_book->QuitBackUpBook(book, m_book->GetAutoBackUpFileName(), true));
        m_program->SaveIni();
        // Walks both folders while the book is open, so its lock is among the entries. Anything
        // with a bit of the mask 077 is listed with its octal mode: 0644 & 077 is 044 and is
        // listed, 0600 & 077 is 0 and is not. lstat looks at a link itself and does not follow it.
        QStringList open;
        for (const QString &root : {Work(), DataPath()}) {
            QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                struct stat info = {};
                if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 077) != 0)
                    open << QStringLiteral("%1 %2").arg(path).arg(info.st_mode & 0777, 0, 8);
            }
        }
        QVERIFY2(open.isEmpty(), qPrintable(open.join(QLatin1Char('\n'))));
    }

    // Paths given relative to where the program was started are stored
    // absolute: the book last opened and the backup folder.
    void relativePathsAreStoredAbsolute()
    {
        const QString book = Work() + QStringLiteral("rel.vtb");
        CopyTemplate(book);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Work()));
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        QVERIFY(m_book->OpenBook(QStringLiteral("rel.vtb")));
        QCOMPARE(m_book->ActiveBookFile(), book);
        // The settings hold the full path too. A relative name stored there would point to another
        // file when the program is next started from another folder.
        QCOMPARE(TProgramSettings().value(QStringLiteral("LastedFile")).toString(), book);
        m_program->SetBackupPath(QStringLiteral("rel_bak"));
        QCOMPARE(m_program->BackupPath(), Work() + QStringLiteral("rel_bak"));
        // The dots are worked out and the closing slash dropped, so one folder is stored in one
        // form. No folder "a" is made here, so this has to be done on the text.
        m_program->SetBackupPath(QStringLiteral("./a/../rel_bak/"));
        QCOMPARE(m_program->BackupPath(), Work() + QStringLiteral("rel_bak"));
    }

    // A book whose password was not given in this run (refused, or never
    // asked) is not replaced by a restore until it is; a book that does not
    // open at all stays restorable.
    void aRestoreOverAProtectedBookNeedsItsPassword_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("book open, password not given") << true;
        QTest::newRow("book closed after a refused password") << false;
    }
    void aRestoreOverAProtectedBookNeedsItsPassword()
    {
        QFETCH(bool, open);
        const QString book = Work() + QStringLiteral("book.vtb");
        const QString backup = Work() + QStringLiteral("before-the-password.vtz");
        QVERIFY(BookWithOlderBackup(book, backup));
        QVERIFY(m_book->OpenBook(book));
        // The password is set after the backup was made. The book is then closed and opened again,
        // because opening clears the mark that the password was given; only then does the restore
        // have something to ask for.
        QVERIFY(m_book->SetPassword(QStringLiteral("correct-horse-battery"), QStringLiteral("马")));
        m_book->CloseBook(false);
        QVERIFY(m_book->OpenBook(book));
        if (!open)
            m_book->CloseBook(false);
        const QByteArray before = ReadAll(book);

        QVERIFY(m_book->RestoreNeedsPassword());
        QVERIFY(!m_book->RestoreBook(backup, QString()));
        QVERIFY(m_book->RestoreError().contains(QStringLiteral("设有密码")));
        // The refusal leaves the book as it was found: an open book stays open, a closed one stays
        // closed.
        QCOMPARE(m_book->Opened(), open);
        if (!open)
            QCOMPARE(ReadAll(book), before);
        QCOMPARE(m_book->PassHint(), QStringLiteral("马"));
        QVERIFY(!m_book->VerifyPassword(QStringLiteral("wrong-horse-battery")));
        QVERIFY(m_book->VerifyPassword(QStringLiteral("correct-horse-battery")));
        // The mark, and not the comparison alone, is what the restore asks for. Once it is set
        // RestoreNeedsPassword() answers false, and the same restore that was refused goes
        // through.
        m_book->SetPassVerified(true);
        QVERIFY(!m_book->RestoreNeedsPassword());
        QVERIFY2(m_book->RestoreBook(backup, QString()), qPrintable(m_book->RestoreError()));
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("备份里的"));
        // The backup dates from before the password, so the restored book has none.
        QVERIFY(!m_book->PassWordProtected());
    }
    // Nothing can be read from random bytes, a password row included. RestoreNeedsPassword()
    // therefore has to answer false: if it asked for a password nobody can check, a ruined book
    // could not be replaced by its own backup.
    void aBookThatDoesNotOpenStaysRestorable()
    {
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        const QString backup = Work() + QStringLiteral("back.vtz");
        QVERIFY(TVtPack::PackBook(book, backup, QString()));
        QVERIFY(WriteAll(book, RandomBytes(20480)));
        QVERIFY(!m_book->OpenBook(book));
        QVERIFY(!m_book->RestoreNeedsPassword());
        QVERIFY2(m_book->RestoreBook(backup, QString()), qPrintable(m_book->RestoreError()));
        QVERIFY(m_book->Opened());
    }

    // A read-only book is refused at opening with the reason, untouched,
    // rather than opened to refuse every entry with the database's words.
    void aReadOnlyBookIsRefusedWithItsReason()
    {
        const QString path = Work() + QStringLiteral("只读 账本.vtb");
        CopyTemplate(path);
        // Mode 0444: readable by all, writable by nobody.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = ReadAll(path);
        RegisterProbeLists();
        const QString expected = QStringLiteral("账簿文件“%1”是只读的，在其中记账无法保存，所以没有打开。"
                                                "请去掉文件的只读属性后再打开。")
                                     .arg(path);
        // ReadOnlyBookText() is static and gives the words that OpenBook then raises. For a
        // writable file it answers '', as checked further down.
        QCOMPARE(TVtBook::ReadOnlyBookText(path), expected);
        QCOMPARE(OpeningRefusal(*m_book, path), expected);
        QVERIFY(!m_book->Opened());
        // The refusal comes before anything else: no due work has run, the damage flag is clear
        // and no lock file was made. Entering due plans into a book that cannot be saved would
        // fail half-way.
        QVERIFY(CallLog().isEmpty());
        QVERIFY(!m_program->DBdamaged());
        QVERIFY(!QFileInfo::exists(TVtBook::BookLockFile(path)));
        QCOMPARE(ReadAll(path), before);
        // Writable again, it opens.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(TVtBook::ReadOnlyBookText(path), QString());
        QVERIFY(m_book->OpenBook(path));
    }

    // kind: what lies at the path.
    void bookThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("another key") << "otherkey";
    }
    void bookThatCannotBeOpened()
    {
        QFETCH(QString, kind);
        const QString path = Work() + QStringLiteral("坏账簿.vtb");
        if (kind == QLatin1String("garbage")) {
            QVERIFY(WriteAll(path, RandomBytes(20480)));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(WriteAll(path, QByteArray()));
        } else if (kind == QLatin1String("otherkey")) {
            // A real database with the right table, but under another key. Read with the book key
            // its pages make no sense, so it cannot be told from random bytes and gets the same
            // message as the garbage file.
            TVtDataBase db;
            db.CreateDB(path, QStringLiteral("another-key-0123"));
            db.ExecSql(QStringLiteral("CREATE TABLE ProgSystem (ParamName TEXT, ParamValue TEXT, ParamFlag TEXT)"));
        }
        const QByteArray before = ReadAll(path);
        RegisterProbeLists();

        // These openings answer false and set the damage flag, where a locked or read-only book
        // raises an error. Callers have to handle both.
        QVERIFY(!m_book->OpenBook(path));
        QVERIFY(!m_book->Opened());
        QVERIFY(m_program->DBdamaged());
        const QString prefix = path + QStringLiteral("打开失败。错误原因：");
        QVERIFY2(m_program->DBdamgeReason().startsWith(prefix), qPrintable(m_program->DBdamgeReason()));
        QVERIFY(m_program->DBdamgeReason().size() > prefix.size());
        // Said in Chinese; a file that is no database under the book key is
        // said to be that, not damaged.
        QCOMPARE(EnglishWords(m_program->DBdamgeReason(), path), QStringList());
        if (kind == QLatin1String("garbage") || kind == QLatin1String("otherkey"))
            QCOMPARE(m_program->DBdamgeReason(), prefix + VtNotADatabaseText());
        QCOMPARE(ReadAll(path), before);
        // The name stays although nothing is open, so a restore knows which file to replace.
        QCOMPARE(m_book->ActiveBookFile(), path);
        QVERIFY(CallLog().isEmpty());
        // The global object stays, without a connection.
        QVERIFY(VtGlobalObject());
        QVERIFY(!VtGlobalObject()->UniDB()->Connected());
    }

    // The opening's check of the whole file runs beside the window: past the
    // quiet time the window's loop turns (a timer fires) and the notice
    // says what is being done, then is taken back; the book's connection
    // opens only after the check, sound or damaged as before.
    void theOpeningCheckRunsBesideTheWindow_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a sound book") << QString() << true;
        QTest::newRow("a zeroed page") << "a zeroed page" << false;
    }
    void theOpeningCheckRunsBesideTheWindow()
    {
        QFETCH(QString, damage);
        QFETCH(bool, opens);
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        if (!damage.isEmpty())
            QVERIFY(WriteAll(book, Damaged(ReadAll(book), damage, PageSize(book), RootPage(book, QStringLiteral("TranBill")))));
        QStringList words;
        bool connectedMeanwhile = false;
        // Called with the words to show and then with '' to take them away. Each call also looks
        // whether the book is connected; the || keeps a true once it was seen, whichever call saw
        // it.
        const auto previous = SetVtBookCheckNotice([&](const QString &word) {
            words << word;
            const TGlobalObject *global = VtGlobalObject();
            connectedMeanwhile = connectedMeanwhile || (global && global->UniDB() && global->UniDB()->Connected());
        });
        // The notice refers to variables of this function, so the former one has to come back
        // before they go, also when a check fails.
        const auto restore = qScopeGuard([&] { SetVtBookCheckNotice(previous); });
        // With no quiet time the notice appears even for a check as short as this one. With the
        // ordinary waiting time a small book could be checked before any words were shown.
        m_book->FCheckQuietMSecs = 0;
        QCOMPARE(m_book->OpenBook(book), opens);
        // Exactly two calls, for a sound book and for a damaged one alike: a failed check must
        // take its notice back as well.
        QCOMPARE(words, (QStringList{QStringLiteral("正在检查账簿文件，请稍候…"), QString()}));
        QVERIFY(!connectedMeanwhile);
        QCOMPARE(m_program->DBdamaged(), !opens);
        if (!opens)
            QVERIFY2(m_program->DBdamgeReason().contains(QStringLiteral("账簿文件已损坏：")),
                     qPrintable(m_program->DBdamgeReason()));
        m_book->CloseBook(false);
    }

    // A damaged book (cut short, a zeroed page, garbage) is refused at
    // opening as damaged before anything reads its tables, and no restore
    // takes it.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("cut by part of a page") << "part of a page" << false;
        QTest::newRow("cut by whole pages") << "whole pages" << false;
        QTest::newRow("a zeroed page in the middle") << "a zeroed page" << false;
        QTest::newRow("garbage") << "garbage" << false;
    }
    void damagedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        const QString sound = Work() + QStringLiteral("sound.vtb");
        CopyTemplate(sound);
        SetParam(sound, QStringLiteral("PROBE"), QStringLiteral("备份里的"));
        const QString bad = Work() + QStringLiteral("bad.vtb");
        // The page chosen for zeroing is the root of a table. The other kinds of damage ignore the
        // page number.
        QVERIFY(WriteAll(bad, Damaged(ReadAll(sound), kind, PageSize(sound), RootPage(sound, QStringLiteral("TranBill")))));
        const QByteArray badBytes = ReadAll(bad);

        // Opening.
        QCOMPARE(m_book->OpenBook(bad), opens);
        QCOMPARE(m_program->DBdamaged(), !opens);
        QCOMPARE(EnglishWords(m_program->DBdamgeReason(), bad), QStringList());
        m_book->CloseBook(false);
        QCOMPARE(ReadAll(bad), badBytes);

        // Restoring it over a sound book, with the book open.
        m_program->SetDBdamaged(false);
        const QString backup = Work() + QStringLiteral("bad.vtz");
        // Packing does not look at the content, so a damaged file becomes a proper archive. It is
        // the restore that has to look inside before it replaces anything.
        QVERIFY(TVtPack::PackBook(bad, backup, QString()));
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        SetParam(book, QStringLiteral("PROBE"), QStringLiteral("现在的"));
        const QByteArray before = ReadAll(book);
        QVERIFY(m_book->OpenBook(book));
        QVERIFY(!m_book->RestoreBook(backup, QString()));
        QVERIFY(!m_book->RestoreError().isEmpty());
        // After the refusal the sound book is open again with its own value. Its bytes are
        // compared only after closing.
        QVERIFY(m_book->Opened());
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("现在的"));
        m_book->CloseBook(false);
        QCOMPARE(ReadAll(book), before);

        // Restoring it from the command line into a book the user picks.
        AnswerFileDialog(book);
        // Here the book is picked in the dialog and is not open. The same archive has to be
        // refused on this way too, leaving both the picked book and the damaged file as they were.
        QVERIFY(!m_book->OpenBackFile(backup));
        QCOMPARE(ReadAll(book), before);
        QCOMPARE(ReadAll(bad), badBytes);
    }

    // A read that finds a damaged page while the book is open sets the
    // damage flag and reason, and nothing more is written to the book.
    void readFailureDuringWorkMarksTheBook()
    {
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        // Made from the closed, sound file before the opening, since the helpers open the book to
        // find its page size and the table's root.
        const QByteArray bad = Damaged(ReadAll(book), QStringLiteral("a zeroed page"), PageSize(book),
                                       RootPage(book, QStringLiteral("TranBill")));
        // The page goes bad after the opening's check, under the open book
        // (a disk failing), and is read again from the disk.
        QVERIFY(m_book->OpenBook(book));
        QVERIFY(!m_program->DBdamaged());
        {
            // ReadWrite does not truncate, and the array has the file's length, so the bytes
            // change in place. The open connection keeps reading the same file; replacing it with
            // a new one would leave the connection on the old, sound content.
            QFile file(book);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(bad), qint64(bad.size()));
        }
        VtGlobalObject()->SqlOneValue(QStringLiteral("PRAGMA shrink_memory"));
        // A scan of the table itself (a count would read a smaller index).
        QVERIFY_THROWS_EXCEPTION(EVtError, VtGlobalObject()->OpenSql(QStringLiteral("SELECT * FROM TranBill")));
        QVERIFY(m_program->DBdamaged());
        // The words are 读取失败, a failed reading, and not 打开失败 as for a book that did not open.
        QCOMPARE(m_program->DBdamgeReason(), book + QStringLiteral("读取失败。错误原因：数据库文件的内容已损坏"));
        QVERIFY(VtGlobalObject()->UniDB()->Damaged());
        try {
            // From here on the connection refuses writes and transactions by itself, with a
            // message that names the damage. The comparison at the end, with the damaged bytes and
            // not with the sound ones, shows that nothing got through, closing included.
            VtGlobalObject()->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue='x' WHERE ParamName='PassWord'"));
            QFAIL("a damaged book was written");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("已损坏")));
        }
        int ticket = 0;
        QVERIFY_THROWS_EXCEPTION(EVtError, VtGlobalObject()->BeginTrans(ticket));
        m_book->CloseBook(false);
        QCOMPARE(ReadAll(book), bad);
    }

    // A program killed in the middle of a write leaves a journal beside the
    // book; restoring a backup over that book gives a sound book with the
    // backup's content, not the old pages played back onto it.
    void restoreOverABookACrashLeftHalfWritten()
    {
        const QString book = Work() + QStringLiteral("crash.vtb");
        const QString backup = Work() + QStringLiteral("crash.vtz");
        QVERIFY(BookWithOlderBackup(book, backup, QStringLiteral("崩溃前")));

        // Path and key are worked out before the fork, so the child needs little more than SQLite
        // itself.
        const QByteArray path = QFile::encodeName(book);
        const QByteArray key = VtBookKey().toUtf8();
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child writes more than its page cache holds, so changed
            // pages reach the file, and dies before committing.
            sqlite3 *db = nullptr;
            if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
                || sqlite3_key(db, key.constData(), key.size()) != SQLITE_OK)
                _exit(2);
            // The cache is held to 8 pages, while 3000 rows of 300 random bytes make about 900000
            // bytes. SQLite has to write changed pages into the file before the transaction ends,
            // and puts the original pages in the journal first. That is the half-written state the
            // restore has to deal with.
            const char *work = "PRAGMA cache_size=8;"
                               "BEGIN;"
                               "UPDATE ProgSystem SET ParamValue='半截' WHERE ParamName='PROBE';"
                               "CREATE TABLE Filler (X BLOB);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000)"
                               " INSERT INTO Filler SELECT randomblob(300) FROM n;";
            if (sqlite3_exec(db, work, nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(3);
            // Killed without closing the connection, so SQLite cannot roll back and the journal
            // stays. The _exit below is reached only if the kill did not work, and its number
            // would show in the status.
            kill(getpid(), SIGKILL);
            _exit(4);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(QString::number(status)));
        // A condition of the test: without a journal that holds pages, the restore would have
        // nothing to get wrong.
        QVERIFY(QFileInfo(book + QStringLiteral("-journal")).size() > 0);

        AnswerFileDialog(book);
        QVERIFY(m_book->OpenBackFile(backup));
        QVERIFY(m_book->Opened());
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("备份里的"));
        // Asked through the open book. The second check after closing reads the file afresh.
        QCOMPARE(NullToStr(VtGlobalObject()->SqlOneValue(QStringLiteral("PRAGMA quick_check"))), QStringLiteral("ok"));
        QVERIFY(!QFile::exists(book + QStringLiteral("-journal")));
        m_book->CloseBook(false);
        QCOMPARE(TVtDataBase::VerifyBookFile(book), QString());
    }

    // A new book over a name whose old file a crash left with a journal is
    // the template, whole.
    void newBookOverABookWithAJournal()
    {
        const QString book = DataPath() + QStringLiteral("crash.vtb");
        CopyTemplate(book);
        QVERIFY(WriteAll(book + QStringLiteral("-journal"), QByteArray()));
        QCOMPARE(m_book->NewBook(QStringLiteral("crash.vtb")), book);
        // The journal written above is empty, so there is nothing in it to play back. What counts
        // is that NewBook takes the side file away together with the old book.
        QVERIFY(!QFile::exists(book + QStringLiteral("-journal")));
        QCOMPARE(Schema(book), Schema(TemplatePath()));
        QCOMPARE(TVtDataBase::VerifyBookFile(book), QString());
    }

    // value, flag: the stored "TRANPROTECT" row (a null value for none).
    void protectionIsReadAtOpening_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("isProtected");
        QTest::addColumn<QString>("date");
        QTest::newRow("off") << QVariant(QStringLiteral("0")) << QVariant() << false << "1949-10-01";
        QTest::newRow("up to a date") << QVariant(QStringLiteral("1")) << QVariant(QStringLiteral("2023-12-31 00:00:00")) << true
                                      << "2023-12-31";
        QTest::newRow("29 reads the date") << QVariant(QStringLiteral("29")) << QVariant(QStringLiteral("2024-01-15 00:00:00"))
                                           << true << "2024-01-15";
        // From 30 upwards the number means days counted back from now: 2024-05-20 13:45:10 less 30
        // days is 2024-04-20 13:45:10, and the stored date is ignored. The row before shows the
        // other side of the limit, where 29 still reads the date from the flag. 0, negative
        // numbers and null all mean no protection.
        QTest::newRow("30 days") << QVariant(QStringLiteral("30")) << QVariant(QStringLiteral("2024-01-15 00:00:00")) << true
                                 << "2024-04-20 13:45:10";
        QTest::newRow("45 days") << QVariant(QStringLiteral("45")) << QVariant() << true << "2024-04-05 13:45:10";
        QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << QVariant() << false << "1949-10-01";
        QTest::newRow("null") << QVariant() << QVariant() << false << "1949-10-01";
    }
    void protectionIsReadAtOpening()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, flag);
        QFETCH(bool, isProtected);
        QFETCH(QString, date);
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        SetParam(path, QStringLiteral("TRANPROTECT"), value, flag);
        QVERIFY(m_book->OpenBook(path));
        QCOMPARE(m_book->TranProtected(), isProtected);
        QCOMPARE(m_book->TranProtectDate(), Stamp(date));
    }

    // One book object opens two books in turn. The protection has to be read anew for the second
    // one; if it kept what the first had set, entries in an unprotected book would be locked.
    void unprotectedBookAfterAProtectedOne()
    {
        const QString locked = Work() + QStringLiteral("locked.vtb");
        const QString open = Work() + QStringLiteral("open.vtb");
        CopyTemplate(locked);
        CopyTemplate(open);
        SetParam(locked, QStringLiteral("TRANPROTECT"), QStringLiteral("45"));
        QVERIFY(m_book->OpenBook(locked));
        QVERIFY(m_book->TranProtected());
        m_book->CloseBook(false);
        QVERIFY(m_book->OpenBook(open));
        QVERIFY(!m_book->TranProtected());
    }

    // The mark that the password was given belongs to the book it was given for. Opening clears
    // it, otherwise one book's password would stand for the next book as well.
    void passwordOfThePreviousBookDoesNotCarryOver()
    {
        const QString first = Work() + QStringLiteral("first.vtb");
        const QString second = Work() + QStringLiteral("second.vtb");
        CopyTemplate(first);
        CopyTemplate(second);
        QVERIFY(m_book->OpenBook(first));
        m_book->SetPassVerified(true);
        m_book->CloseBook(false);
        QVERIFY(m_book->OpenBook(second));
        QVERIFY(!m_book->PassVerified());
    }

    // action: "date" (up to 2024-01-01), "days" (the number), "cancel"
    // (after protecting by date); then the stored mode, and what the next
    // opening reads.
    void protectionIsSaved_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("reopenedProtected");
        QTest::addColumn<QString>("reopenedDate");
        // mode is what GetTranProtectMode writes into its argument: 0 for a date, 1 for a number
        // of days, -1 for no protection. result is what it returns: the number of days, or 0 in
        // the other two cases.
        QTest::newRow("up to a date") << "date" << 0 << "2024-01-01" << 0 << 0 << true << "2024-01-01";
        QTest::newRow("45 days") << "days" << 45 << "2024-04-05 13:45:10" << 1 << 45 << true << "2024-04-05 13:45:10";
        QTest::newRow("30 days") << "days" << 30 << "2024-04-20 13:45:10" << 1 << 30 << true << "2024-04-20 13:45:10";
        // Below 30 the stored number reads as the date kind, with the date
        // that the parameter row holds (none here).
        QTest::newRow("10 days") << "days" << 10 << "2024-05-10 13:45:10" << 0 << 0 << true << "1949-10-01";
        QTest::newRow("cancelled") << "cancel" << 0 << "2024-01-01" << -1 << 0 << false << "1949-10-01";
    }
    void protectionIsSaved()
    {
        QFETCH(QString, action);
        QFETCH(int, days);
        QFETCH(QString, date);
        QFETCH(int, mode);
        QFETCH(int, result);
        QFETCH(bool, reopenedProtected);
        QFETCH(QString, reopenedDate);
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        QVERIFY(m_book->OpenBook(path));
        if (action == QLatin1String("days")) {
            QVERIFY(m_book->SaveDaysTranProtect(days));
            QVERIFY(m_book->TranProtected());
        } else {
            QVERIFY(m_book->SaveDateTranProtect(Stamp(QStringLiteral("2024-01-01"))));
            QVERIFY(m_book->TranProtected());
            if (action == QLatin1String("cancel")) {
                QVERIFY(m_book->CancelTranProtect());
                QVERIFY(!m_book->TranProtected());
            }
        }
        // In the running book the date is the one just worked out, even for 10 days (2024-05-10
        // 13:45:10), and it stays at 2024-01-01 after a cancel, where only the flag goes. What the
        // next opening reads from the file can differ, hence the separate columns for it.
        QCOMPARE(m_book->TranProtectDate(), Stamp(date));
        // 99 is none of the modes, so an argument that was not written shows up.
        int storedMode = 99;
        QCOMPARE(m_book->GetTranProtectMode(storedMode), result);
        QCOMPARE(storedMode, mode);

        m_book->CloseBook(false);
        // A second object knows nothing of the first and depends on the stored row. For 45 days
        // that gives the same date, because the clock is pinned; for 10 days it gives 1949-10-01.
        TVtBook reader;
        QVERIFY(reader.OpenBook(path));
        QCOMPARE(reader.TranProtected(), reopenedProtected);
        QCOMPARE(reader.TranProtectDate(), Stamp(reopenedDate));
        reader.CloseBook(false);
    }

    // --- start-up choice -------------------------------------------------

    // argument: the first program argument ("" none); %w/ is the work
    // folder. The work folder holds the books book.vtb, BOOK.VTB and
    // book.txt, and the backup backup.vtz; the last book is lasted.vtb.
    void loadBookFileByExtension_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("a book") << "%w/book.vtb" << true << "%w/book.vtb" << "";
        // The extension has to be lower case. The file exists, as do those of the next two rows,
        // so they are refused for their names and not because nothing is there.
        QTest::newRow("upper-case extension") << "%w/BOOK.VTB" << false << "" << "";
        QTest::newRow("other extension") << "%w/book.txt" << false << "" << "";
        QTest::newRow("no extension") << "%w/book" << false << "" << "";
        // "/T" is not taken for a file name; it leads to the last book, as having no argument
        // does.
        QTest::newRow("/T") << "/T" << true << "%w/lasted.vtb" << "";
        QTest::newRow("no argument") << "" << true << "%w/lasted.vtb" << "";
        QTest::newRow("a backup") << "%w/backup.vtz" << true << "%w/restored.vtb" << "将理财账簿文件恢复为";
    }
    void loadBookFileByExtension()
    {
        QFETCH(QString, argument);
        QFETCH(bool, result);
        QFETCH(QString, active);
        QFETCH(QString, dialog);
        for (const char *name : {"book.vtb", "BOOK.VTB", "book.txt", "book", "lasted.vtb"})
            CopyTemplate(Work() + QString::fromLatin1(name));
        QVERIFY(TVtPack::PackBook(Work() + QStringLiteral("book.vtb"), Work() + QStringLiteral("backup.vtz"), QString()));
        // Set for each row, although only the rows with "/T" and with no argument may use it. A
        // refused argument must not fall back on the last book without a word.
        VtSetSettingValue(QStringLiteral("LastedFile"), Work() + QStringLiteral("lasted.vtb"));
        AnswerFileDialog(Work() + QStringLiteral("restored.vtb"));

        const QStringList arguments = argument.isEmpty() ? QStringList() : QStringList{Expand(argument)};
        QCOMPARE(m_book->LoadBookFile(arguments), result);
        QCOMPARE(m_book->Opened(), result);
        QCOMPARE(m_book->ActiveBookFile(), Expand(active));
        if (dialog.isEmpty()) {
            QVERIFY(m_requests.isEmpty());
        } else {
            QCOMPARE(m_requests.size(), 1);
            QCOMPARE(m_requests[0].Title, dialog);
            // A save dialog: an existing book is replaced only after asking.
            QVERIFY(m_requests[0].Save);
            QCOMPARE(m_requests[0].InitialDir, DataPath());
        }
        // An argument, or a last book that exists, decides by itself; the welcome dialog is for a
        // start without either.
        QCOMPARE(m_welcomeCalls, 0);
    }

    // A backup given at start-up that cannot be restored opens nothing, not
    // even the file that was picked.
    void loadBookFileWithBadBackup_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("picked an existing book") << "%w/book.vtb";
        QTest::newRow("picked a new name") << "%w/new.vtb";
        QTest::newRow("cancelled") << "";
    }
    void loadBookFileWithBadBackup()
    {
        QFETCH(QString, answer);
        CopyTemplate(Work() + QStringLiteral("book.vtb"));
        const QByteArray before = ReadAll(Work() + QStringLiteral("book.vtb"));
        // Made with a password the start-up restore does not know.
        QVERIFY(TVtPack::PackBook(Work() + QStringLiteral("book.vtb"), Work() + QStringLiteral("backup.vtz"),
                                  QStringLiteral("秘密")));
        AnswerFileDialog(Expand(answer));
        QVERIFY(!m_book->LoadBookFile({Work() + QStringLiteral("backup.vtz")}));
        QVERIFY(!m_book->Opened());
        // When the existing book was picked its bytes must be unchanged; when a new name was
        // picked no file may have come into being. The archive has to be opened successfully
        // before the target is touched.
        QCOMPARE(ReadAll(Work() + QStringLiteral("book.vtb")), before);
        QVERIFY(!QFile::exists(Work() + QStringLiteral("new.vtb")));
    }

    // lasted: the setting "LastedFile"; books: files in the data folder;
    // welcome: the welcome dialog's answer (-1: must not be asked; -2: the
    // dialog is closed, which answers -1) and name;
    // answer: the file chooser's answer.
    void openLastedFile_data()
    {
        QTest::addColumn<QString>("lasted");
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<int>("welcome");
        QTest::addColumn<QString>("welcomeName");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("the last book") << "%w/last.vtb" << QStringList{"data.vtb"} << -1 << "" << "" << true << "%w/last.vtb" << "";
        QTest::newRow("last book deleted: the data folder's")
            << "%w/gone.vtb" << QStringList{"data.vtb"} << -1 << "" << "" << true << "%d/data.vtb" << "";
        QTest::newRow("no last book: the data folder's")
            << "" << QStringList{"notes.txt", "data.vtb"} << -1 << "" << "" << true << "%d/data.vtb" << "";
        // a.VTB does not count as a book, since the case of the extension matters, and b.vtz is a
        // backup. The search finds nothing, so the welcome dialog comes; its answer 1 leads to the
        // file chooser, which is cancelled.
        QTest::newRow("other extensions only: welcome, open cancelled")
            << "" << QStringList{"a.VTB", "b.vtz"} << 1 << "" << "" << false << "" << "打开理财账簿文件";
        QTest::newRow("welcome, open an existing book")
            << "" << QStringList() << 1 << "" << "%w/last.vtb" << true << "%w/last.vtb" << "打开理财账簿文件";
        QTest::newRow("welcome, open a file that is not there")
            << "" << QStringList() << 1 << "" << "%w/none.vtb" << false << "" << "打开理财账簿文件";
        QTest::newRow("welcome, new book by name")
            << "" << QStringList() << 0 << "我的账本.vtb" << "" << true << "%d/我的账本.vtb" << "";
        QTest::newRow("welcome, new book chosen in the save dialog")
            << "" << QStringList() << 0 << "" << "%w/新.vtb" << true << "%w/新.vtb" << "新建理财账簿文件";
        QTest::newRow("welcome closed: no book, no dialog")
            << "" << QStringList() << -2 << "" << "%w/新.vtb" << false << "" << "";
        QTest::newRow("welcome, save dialog cancelled") << "" << QStringList() << 0 << "" << "" << false << "" << "新建理财账簿文件";
    }
    void openLastedFile()
    {
        QFETCH(QString, lasted);
        QFETCH(QStringList, books);
        QFETCH(int, welcome);
        QFETCH(QString, welcomeName);
        QFETCH(QString, answer);
        QFETCH(bool, result);
        QFETCH(QString, active);
        QFETCH(QString, dialog);
        // The order tried is the last book, then a book in the data folder, then the welcome
        // dialog. last.vtb is there for every row, but it is reached only where the setting or the
        // chooser names it.
        CopyTemplate(Work() + QStringLiteral("last.vtb"));
        for (const QString &name : std::as_const(books))
            CopyTemplate(DataPath() + name);
        if (!lasted.isEmpty())
            VtSetSettingValue(QStringLiteral("LastedFile"), Expand(lasted));
        // -2 is a mark of this table. The dialog itself answers -1, as when it is closed, and the
        // mark tells this row, where one call is expected, from those with -1, where none is.
        AnswerWelcome(welcome == -2 ? -1 : welcome, welcomeName);
        AnswerFileDialog(Expand(answer));

        QCOMPARE(m_book->OpenLastedFile(), result);
        QCOMPARE(m_book->Opened(), result);
        QCOMPARE(m_book->ActiveBookFile(), Expand(active));
        QCOMPARE(m_welcomeCalls, welcome == -1 ? 0 : 1);
        // A closed welcome dialog must not leave a new book behind in the data folder.
        if (welcome == -2)
            QVERIFY(QDir(DataPath()).entryList(QDir::Files).isEmpty());
        QCOMPARE(m_requests.isEmpty() ? QString() : m_requests[0].Title, dialog);
        if (result)
            QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), Expand(active));
    }

    void openLastedFileWithoutDialogs()
    {
        // Nothing registered: nobody is asked and nothing opens.
        QVERIFY(!m_book->OpenLastedFile());
        QVERIFY(!m_book->Opened());
        QVERIFY(QDir(DataPath()).entryList(QDir::Files).filter(QStringLiteral(".vtb")).isEmpty());
    }

    void findFirstBookFile_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("result");
        QTest::newRow("the only book") << QStringList{"a.txt", "b.vtb"} << "%w/" << "%w/b.vtb";
        QTest::newRow("without trailing slash") << QStringList{"b.vtb"} << "%w" << "%w/b.vtb";
        QTest::newRow("case counts") << QStringList{"a.VTB", "b.Vtb", "c.vtz"} << "%w/" << "";
        QTest::newRow("a folder named like a book") << QStringList{"d.vtb/"} << "%w/" << "";
        // A hidden book is found like any other, so the search has to list hidden files too.
        QTest::newRow("hidden book") << QStringList{".h.vtb"} << "%w/" << "%w/.h.vtb";
        QTest::newRow("missing folder") << QStringList() << "%w/none" << "";
        QTest::newRow("no folder") << QStringList() << "" << "";
    }
    void findFirstBookFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, folder);
        QFETCH(QString, result);
        for (const QString &name : std::as_const(files)) {
            // A slash at the end of a name asks for a folder; chopped(1) takes the slash off again
            // before it is made.
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(Work()).mkdir(name.chopped(1)));
            else
                QVERIFY(WriteAll(Work() + name, "x"));
        }
        // Expand() replaces the mark only together with its slash, so a bare "%w" is turned into
        // the folder without its last slash by hand.
        const QString expanded = folder == QLatin1String("%w") ? Work().chopped(1) : Expand(folder);
        QCOMPARE(TVtBook::FindFirstBookFile(expanded), Expand(result));
    }

    // --- backups ----------------------------------------------------------

    // The book survives create, write, back up, change, restore with its old
    // value back; the backup is recorded.
    void backUpAndRestoreCycle()
    {
        const QString book = m_book->NewBook(QStringLiteral("cycle.vtb"));
        QVERIFY(!book.isEmpty());
        QVERIFY(m_book->OpenBook(book));
        VtGlobalObject()->ExecSql(QStringLiteral("INSERT INTO ProgSystem (ParamName,ParamValue) VALUES ('PROBE',:V)"),
                                  QVariantList{QStringLiteral("旧值")});
        // The folder 备份 does not exist yet; BackUpBook has to make it. The book is open during the
        // backup, as it is when the user asks for one.
        const QString backup = Work() + QStringLiteral("备份/cycle.vtz");
        QVERIFY(m_book->BackUpBook(book, backup));
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=:V WHERE ParamName='PROBE'"),
                                  QVariantList{QStringLiteral("新值")});

        QVERIFY(m_book->RestoreBook(backup, QString()));
        QVERIFY(m_book->Opened());
        QCOMPARE(m_book->ActiveBookFile(), book);
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("旧值"));
        QCOMPARE(m_book->GetLastBackUpTime(), QStringLiteral("2024-05-20 13:45:10"));
        TProgramSettings settings;
        settings.beginGroup(QStringLiteral("BackUpHistory"));
        // The history uses the time as key and the archive's path as value. The restore that
        // followed added no entry of its own, although it made a copy of the book.
        QCOMPARE(settings.childKeys(), QStringList{QStringLiteral("2024-05-20 13:45:10")});
        QCOMPARE(settings.value(QStringLiteral("2024-05-20 13:45:10")).toString(), backup);
        // No temporary file is left beside the book; the book as it was
        // before the restore is kept as a backup of its own, in the backup
        // folder (the data folder here).
        QCOMPARE(m_book->RestoreCopy(), DataPath() + QStringLiteral("cycle2024年05月20日13时45分10秒恢复前备份.vtz"));
        // FilesIn() leaves out the open book's lock, so any third name here would be something the
        // restore forgot.
        QStringList files = FilesIn(DataPath());
        files.sort();
        QCOMPARE(files, (QStringList{QStringLiteral("cycle.vtb"), QStringLiteral("cycle2024年05月20日13时45分10秒恢复前备份.vtz")}));
        // Restoring the copy takes the restore back.
        QVERIFY(m_book->RestoreBook(m_book->RestoreCopy(), QString()));
        // The copy was made before the first restore brought 旧值 back, so it holds 新值. The restore
        // is therefore given the path from RestoreCopy() before that answer changes.
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("新值"));
    }

    // The archive a restore is given, with the open book holding "新值" and
    // its backup "旧值": kind "book" (the backup), "junk" (a file that is no
    // book), "small" (below the smallest book), "none" (no archive).
    void restoreOverTheOpenBook_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("packPassword");
        QTest::addColumn<QString>("restorePassword");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("reason"); // %1: the backup
        // One text serves three archives: one whose content is no book, one whose content is too
        // small to be a book, and a file that is no zip at all. A wrong password has words of its
        // own, because there the user can do something about it. Each text ends by saying that the
        // book was left alone.
        const QString damaged = QStringLiteral("备份文件“%1”已损坏，无法从中恢复账簿。账簿没有改变。");
        QTest::newRow("plain backup") << "book" << "" << "" << true << "";
        QTest::newRow("with the user's password") << "book" << "口令'123" << "口令'123" << true << "";
        QTest::newRow("wrong password") << "book" << "口令'123" << "" << false
                                        << "备份文件“%1”设有备份密码，或者备份密码不正确，无法解开。账簿没有改变。";
        QTest::newRow("not a book") << "junk" << "" << "" << false << damaged;
        QTest::newRow("too small") << "small" << "" << "" << false << damaged;
        QTest::newRow("no archive") << "none" << "" << "" << false
                                    << "备份文件“%1”不存在（可能已被移动或删除），账簿没有恢复。";
        QTest::newRow("not a zip archive") << "text" << "" << "" << false << damaged;
    }
    void restoreOverTheOpenBook()
    {
        QFETCH(QString, kind);
        QFETCH(QString, packPassword);
        QFETCH(QString, restorePassword);
        QFETCH(bool, result);
        QFETCH(QString, reason);
        const QString book = Work() + QStringLiteral("book.vtb");
        const QString backup = Work() + QStringLiteral("back.vtz");
        CopyTemplate(book);
        SetParam(book, QStringLiteral("PROBE"), QStringLiteral("旧值"));
        if (kind == QLatin1String("book")) {
            QVERIFY(TVtPack::PackBook(book, backup, packPassword));
        } else if (kind == QLatin1String("text")) {
            QVERIFY(WriteAll(backup, QByteArray(20000, 'x')));
        } else if (kind != QLatin1String("none")) {
            const QString other = Work() + QStringLiteral("other.bin");
            // 40000 random bytes have the size of a book but not its content; 100 bytes fall below
            // the smallest book.
            QVERIFY(WriteAll(other, RandomBytes(kind == QLatin1String("junk") ? 40000 : 100)));
            QVERIFY(TVtPack::PackBook(other, backup, packPassword));
            QFile::remove(other);
        }
        SetParam(book, QStringLiteral("PROBE"), QStringLiteral("新值"));
        // Opened and closed once before the bytes are taken, so whatever an opening itself writes
        // is already in them. A later difference can then only come from the restore.
        QVERIFY(m_book->OpenBook(book));
        m_book->CloseBook(false);
        const QByteArray before = ReadAll(book);
        QVERIFY(m_book->OpenBook(book));

        QCOMPARE(m_book->RestoreBook(backup, restorePassword), result);
        QCOMPARE(m_book->RestoreError(), reason.isEmpty() ? QString() : reason.arg(backup));
        QVERIFY(m_book->Opened());
        QCOMPARE(m_book->ActiveBookFile(), book);
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), result ? QStringLiteral("旧值") : QStringLiteral("新值"));
        if (!result) {
            // Closed first, so that the file is compared when nothing is working on it any more.
            m_book->CloseBook(false);
            QCOMPARE(ReadAll(book), before);
        }
        // The work folder ends with the book and the archive, whether or not the restore went
        // through. The copy kept before a successful restore is not here: it goes to the backup
        // folder, which is the data folder unless one was set.
        QStringList left = FilesIn(Work());
        left.sort();
        QStringList expected{QStringLiteral("book.vtb")};
        if (kind != QLatin1String("none"))
            expected.prepend(QStringLiteral("back.vtz"));
        QCOMPARE(left, expected);
    }

    void restoreWithNoActiveBook_data()
    {
        QTest::addColumn<QString>("restorePassword");
        QTest::addColumn<bool>("result");
        QTest::newRow("restored beside the backup") << "" << true;
        QTest::newRow("wrong password") << "错" << false;
    }
    void restoreWithNoActiveBook()
    {
        QFETCH(QString, restorePassword);
        QFETCH(bool, result);
        const QString source = Work() + QStringLiteral("source.vtb");
        CopyTemplate(source);
        SetParam(source, QStringLiteral("PROBE"), QStringLiteral("备份里的"));
        QDir(Work()).mkdir(QStringLiteral("folder"));
        const QString backup = Work() + QStringLiteral("folder/x.vtz");
        QVERIFY(TVtPack::PackBook(source, backup, QString()));

        // A book the user last opened stays the one the next start opens.
        const QString lasted = Work() + QStringLiteral("家庭账本.vtb");
        CopyTemplate(lasted);
        VtSetSettingValue(QStringLiteral("LastedFile"), lasted);
        // A file of the name is never written over.
        const QString taken = Work() + QStringLiteral("folder/source.vtb");
        QVERIFY(WriteAll(taken, "mine"));

        // The new name comes from the packed file, source.vtb, not from the archive x.vtz. As
        // folder/source.vtb is taken, "(2)" is put before the extension. RestoreTarget() tells the
        // name beforehand, and the restore has to use the same one.
        const QString restored = Work() + QStringLiteral("folder/source(2).vtb");
        QCOMPARE(m_book->RestoreTarget(backup), restored);
        QCOMPARE(m_book->RestoreBook(backup, restorePassword), result);
        QCOMPARE(QFile::exists(restored), result);
        QCOMPARE(ReadAll(taken), QByteArray("mine"));
        QCOMPARE(m_book->Opened(), result);
        QCOMPARE(m_book->ActiveBookFile(), result ? restored : QString());
        if (result)
            QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("备份里的"));
        // Three after a restore: the archive, the old source.vtb and source(2).vtb. Two after a
        // refusal.
        QCOMPARE(FilesIn(Work() + QStringLiteral("folder")).size(), result ? 3 : 2);
        // A book restored beside its backup does not become the last book, in contrast to one
        // opened with OpenBook.
        QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), lasted);
    }

    // existing: backups already in the history; the newest ten stay.
    void backUpHistoryKeepsTheNewestTen_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("first backup") << 0 << QStringList();
        QTest::newRow("nine before") << 9 << QStringList();
        // Eleven old backups and the new one make twelve, so the two oldest entries go and ten
        // stay.
        QTest::newRow("eleven before") << 11 << QStringList{"2020-01-01 08:00:00", "2020-01-02 08:00:00"};
    }
    void backUpHistoryKeepsTheNewestTen()
    {
        QFETCH(int, existing);
        QFETCH(QStringList, removed);
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        QStringList before;
        {
            // The block ends the settings object, which writes the entries out, before BackUpBook
            // reads the history.
            TProgramSettings settings;
            settings.beginGroup(QStringLiteral("BackUpHistory"));
            for (int i = 1; i <= existing; ++i) {
                // The day is padded to two digits, so i = 3 gives "2020-01-03 08:00:00". With a
                // fixed width the order of the texts is the order of the times, which the expected
                // list relies on.
                const QString name = QStringLiteral("2020-01-%1 08:00:00").arg(i, 2, 10, QLatin1Char('0'));
                settings.setValue(name, Work() + QStringLiteral("old%1.vtz").arg(i));
                before << name;
            }
        }
        QVERIFY(m_book->BackUpBook(book, Work() + QStringLiteral("new.vtz")));
        TProgramSettings settings;
        settings.beginGroup(QStringLiteral("BackUpHistory"));
        QStringList expected = before;
        for (const QString &name : std::as_const(removed))
            expected.removeAll(name);
        expected << QStringLiteral("2024-05-20 13:45:10");
        QCOMPARE(settings.childKeys(), expected);
        QCOMPARE(settings.value(QStringLiteral("2024-05-20 13:45:10")).toString(), Work() + QStringLiteral("new.vtz"));
    }

    void failedBackUpRecordsNothing_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("manual") << false;
        QTest::newRow("automatic") << true;
    }
    void failedBackUpRecordsNothing()
    {
        QFETCH(bool, automatic);
        // The book does not exist, so packing fails. None of the three records may then be written
        // (last backup time, automatic list, history), and no half-made archive may stay; an entry
        // without a file would let the user count on a backup that is not there.
        QVERIFY(!m_book->QuitBackUpBook(Work() + QStringLiteral("none.vtb"), Work() + QStringLiteral("b.vtz"), automatic));
        QCOMPARE(m_book->GetLastBackUpTime(), QString());
        QVERIFY(m_program->UserHabit()->ReadSection(QStringLiteral("AutoBackUp")).isEmpty());
        TProgramSettings settings;
        settings.beginGroup(QStringLiteral("BackUpHistory"));
        QVERIFY(settings.childKeys().isEmpty());
        QVERIFY(!QFile::exists(Work() + QStringLiteral("b.vtz")));
    }

    // With the last argument false the backup goes into the history and sets the last backup time,
    // but it is not entered among the automatic ones. It is therefore not counted against their
    // limit and not deleted by it.
    void manualBackUpOnQuitting()
    {
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        QVERIFY(m_book->QuitBackUpBook(book, Work() + QStringLiteral("quit.vtz"), false));
        QVERIFY(m_program->UserHabit()->ReadSection(QStringLiteral("AutoBackUp")).isEmpty());
        QCOMPARE(m_book->GetLastBackUpTime(), QStringLiteral("2024-05-20 13:45:10"));
        TProgramSettings settings;
        settings.beginGroup(QStringLiteral("BackUpHistory"));
        QCOMPARE(settings.childKeys(), QStringList{QStringLiteral("2024-05-20 13:45:10")});
    }

    // entries: the recorded automatic backups in file order, "name|file"
    // with a backup file or "name|missing" without; keep: KeepBackFile;
    // packs: whether the new backup can be made; remaining: the names left,
    // in order ("new" is the backup just made).
    void automaticBackUpsKeepTheNewest_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("keep");
        QTest::addColumn<bool>("packs");
        QTest::addColumn<QStringList>("remaining");
        QStringList eleven;
        for (int i = 1; i <= 11; ++i)
            eleven << QStringLiteral("2024-04-%1 08:00:00|file").arg(i, 2, 10, QLatin1Char('0'));
        QStringList elevenNames;
        for (const QString &e : std::as_const(eleven))
            elevenNames << e.section(QLatin1Char('|'), 0, 0);
        // The eleven recorded ones and the new one make 12. With a limit of 10 the two oldest go,
        // so the list starts at mid(2), which is 2024-04-03.
        QTest::newRow("12 with a limit of 10") << eleven << 10 << true << (elevenNames.mid(2) << "new");
        QTest::newRow("pack fails: nothing removed") << eleven << 10 << false << elevenNames;
        QTest::newRow("under the limit") << eleven.mid(0, 5) << 10 << true << (elevenNames.mid(0, 5) << "new");
        // Five and the new one make six; with a limit of 3 the entries of 2024-04-04 and
        // 2024-04-05 stay beside the new one.
        QTest::newRow("limit 3") << eleven.mid(0, 5) << 3 << true << (elevenNames.mid(3, 2) << "new");
        // Even a limit of 0 does not remove the backup just made.
        QTest::newRow("limit 0 keeps the new one") << eleven.mid(0, 2) << 0 << true << QStringList{"new"};
        // The clock stands at 2024-05-20 13:45:10, so 2024-05-25 13:45:10 is exactly 120 hours
        // ahead and is left alone. One second earlier is inside the range: that entry goes under
        // the limit of 1, although its date is later than the new backup's.
        QTest::newRow("dated 120 hours ahead stays")
            << QStringList{"2024-05-25 13:45:10|file", "2024-05-25 13:45:09|file", "2024-04-01 08:00:00|file"} << 1 << true
            << QStringList{"2024-05-25 13:45:10", "new"};
        // An entry whose file is gone keeps its name in the list, while the entry of 2024-04-02,
        // whose file is there, goes together with it.
        QTest::newRow("file already gone keeps its name")
            << QStringList{"2024-04-01 08:00:00|missing", "2024-04-02 08:00:00|file"} << 1 << true
            << QStringList{"2024-04-01 08:00:00", "new"};
        QTest::newRow("unreadable name left alone")
            << QStringList{"last week|file", "2024-04-02 08:00:00|file"} << 1 << true << QStringList{"last week", "new"};
    }
    void automaticBackUpsKeepTheNewest()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, keep);
        QFETCH(bool, packs);
        QFETCH(QStringList, remaining);
        const QString book = Work() + QStringLiteral("book.vtb");
        // Without a book file the packing fails; this is how the rows with packs false are made.
        if (packs)
            CopyTemplate(book);
        QDir(Work()).mkdir(QStringLiteral("auto"));
        TVtIniFile *ini = m_program->UserHabit();
        m_program->SetKeepBackFile(keep);
        // The folder has to be set, since only backups lying in the backup folder are deleted.
        m_program->SetBackupPath(Work() + QStringLiteral("auto"));
        QHash<QString, QString> files;
        for (int i = 0; i < entries.size(); ++i) {
            const QString name = entries[i].section(QLatin1Char('|'), 0, 0);
            // Older records name no book: their file's backup name tells it.
            const QString file = Work() + QStringLiteral("auto/book2024年04月%1日08时00分00秒备份.vtz").arg(i, 2, 10, QLatin1Char('0'));
            if (entries[i].endsWith(QLatin1String("|file")))
                QVERIFY(WriteAll(file, "backup"));
            ini->WriteString(QStringLiteral("AutoBackUp"), name, file);
            files.insert(name, file);
        }
        const QString newFile = Work() + QStringLiteral("auto/new.vtz");

        QCOMPARE(m_book->QuitBackUpBook(book, newFile, true), packs);
        QStringList expected = remaining;
        // The table's "new" becomes the pinned time, which is the key the new backup is entered
        // under.
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^new$")), QStringLiteral("2024-05-20 13:45:10"));
        QCOMPARE(ini->ReadSection(QStringLiteral("AutoBackUp")), expected);
        // A file may be there afterwards only if its entry stayed and it existed at the start.
        // This covers both directions: a removed entry takes its file along, and a kept entry must
        // not have lost its own.
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const bool kept = remaining.contains(it.key());
            const bool hadFile = entries.contains(it.key() + QStringLiteral("|file"));
            QCOMPARE(QFile::exists(it.value()), kept && hadFile);
        }
        QCOMPARE(QFile::exists(newFile), packs);
        if (packs) {
            QCOMPARE(ini->ReadString(QStringLiteral("AutoBackUp"), QStringLiteral("2024-05-20 13:45:10"), QString()), newFile);
            QCOMPARE(m_book->GetLastBackUpTime(), QStringLiteral("2024-05-20 13:45:10"));
        } else {
            QCOMPARE(m_book->GetLastBackUpTime(), QString());
        }
    }

    // Each book keeps its own newest backups; another book's are not
    // counted and not touched.
    void automaticBackUpsArePerBook()
    {
        const QString folder = Work() + QStringLiteral("auto/");
        QDir().mkpath(folder);
        m_program->SetBackupPath(folder);
        m_program->SetKeepBackFile(3);
        // The first name is the beginning of the second. If backups were matched to their book by
        // the start of the file name, those of 家庭账 would be counted for 家庭 too.
        const QString bookA = Work() + QStringLiteral("家庭.vtb");
        const QString bookB = Work() + QStringLiteral("家庭账.vtb");
        CopyTemplate(bookA);
        CopyTemplate(bookB);
        QStringList madeA, madeB;
        for (int i = 0; i < 5; ++i) {
            for (const QString &book : {bookA, bookB}) {
                // One backup a day for each book, from 20 to 24 May, ten seconds apart. The
                // entries are named by their time, so with equal seconds the second book's would
                // overwrite the first's.
                TDateTime::PinNow(TDateTime::Encode(2024, 5, 20 + i, 13, 45, book == bookA ? 10 : 20));
                const QString file = folder + FileNameNoExt(book)
                                     + TDateTime::Now().Date().toString(QStringLiteral("yyyy年MM月dd日"))
                                     + TDateTime::Now().Time().toString(QStringLiteral("hh时mm分ss秒")) + QStringLiteral("备份.vtz");
                QVERIFY(m_book->QuitBackUpBook(book, file, true));
                (book == bookA ? madeA : madeB) << file;
            }
        }
        // Five were made for each book with a limit of 3, so numbers 0 and 1 are gone and 2 to 4
        // remain. Three entries for each of two books make the six counted below.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(QFile::exists(madeA[i]), i >= 2);
            QCOMPARE(QFile::exists(madeB[i]), i >= 2);
        }
        QCOMPARE(m_program->UserHabit()->ReadSection(QStringLiteral("AutoBackUp")).size(), 6);
    }

    // Only backup files in the backup folder are deleted, never a path the
    // settings file alone names.
    void automaticBackUpsDeleteOnlyBackupFiles()
    {
        const QString folder = Work() + QStringLiteral("auto/");
        QDir().mkpath(folder);
        m_program->SetBackupPath(folder);
        m_program->SetKeepBackFile(1);
        const QString book = Work() + QStringLiteral("book.vtb");
        CopyTemplate(book);
        TVtIniFile *ini = m_program->UserHabit();
        // Three files that each break one of the conditions for deletion or both: a book outside
        // the folder, a properly named backup outside the folder, and a file inside it whose name
        // is not that of a backup.
        const QString precious = Work() + QStringLiteral("precious.vtb");
        const QString outside = Work() + QStringLiteral("book2024年04月01日08时00分00秒备份.vtz");
        const QString oddName = folder + QStringLiteral("book.vtb");
        for (const QString &file : {precious, outside, oddName})
            QVERIFY(WriteAll(file, "keep me"));
        // AutoBackUpBook says which book an entry belongs to. All three entries are given to this
        // book and are older than the new backup, so with a limit of 1 each of them is due; only
        // the look at folder and name keeps the files.
        ini->WriteString(QStringLiteral("AutoBackUp"), QStringLiteral("2024-04-01 08:00:00"), precious);
        ini->WriteString(QStringLiteral("AutoBackUpBook"), QStringLiteral("2024-04-01 08:00:00"), book);
        ini->WriteString(QStringLiteral("AutoBackUp"), QStringLiteral("2024-04-02 08:00:00"), outside);
        ini->WriteString(QStringLiteral("AutoBackUpBook"), QStringLiteral("2024-04-02 08:00:00"), book);
        ini->WriteString(QStringLiteral("AutoBackUp"), QStringLiteral("2024-04-03 08:00:00"), oddName);
        ini->WriteString(QStringLiteral("AutoBackUpBook"), QStringLiteral("2024-04-03 08:00:00"), book);
        QVERIFY(m_book->QuitBackUpBook(book, folder + QStringLiteral("book2024年05月20日13时45分10秒备份.vtz"), true));
        for (const QString &file : {precious, outside, oddName})
            QCOMPARE(ReadAll(file), QByteArray("keep me"));
    }

    void autoBackUpFileName_data()
    {
        QTest::addColumn<QString>("backupPath");
        QTest::addColumn<QString>("result");
        QTest::newRow("default: the data folder") << "" << "%d/家庭账本2024年05月20日13时45分10秒备份.vtz";
        QTest::newRow("own folder") << "%w/备份" << "%w/备份/家庭账本2024年05月20日13时45分10秒备份.vtz";
        // The folder may be set with or without its closing slash; the name must come out with a
        // single one.
        QTest::newRow("own folder with slash") << "%w/备份/" << "%w/备份/家庭账本2024年05月20日13时45分10秒备份.vtz";
    }
    void autoBackUpFileName()
    {
        QFETCH(QString, backupPath);
        QFETCH(QString, result);
        if (!backupPath.isEmpty())
            m_program->SetBackupPath(Expand(backupPath));
        // Only the name part of the path is used, so the folder need not exist and no book is
        // opened.
        m_book->SetActiveBookFile(QStringLiteral("/somewhere/家庭账本.vtb"));
        QCOMPARE(m_book->GetAutoBackUpFileName(), Expand(result));
    }

    // --- password ---------------------------------------------------------

    void password_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("isProtected");
        QTest::addColumn<bool>("verified");
        QTest::newRow("quotes are data") << "it's \"秘密\"" << "别忘了'引号'" << "it's \"秘密\"" << true << true;
        QTest::newRow("SQL-looking text") << "x' OR '1'='1" << "'); DROP TABLE ProgSystem; --" << "x' OR '1'='1" << true << true;
        QTest::newRow("wrong case") << "abc" << "" << "ABC" << true << false;
        QTest::newRow("blanks count") << " a " << "" << "a" << true << false;
        QTest::newRow("empty removes the password") << "" << "" << "" << false << true;
        QTest::newRow("empty typed, book protected") << "abc" << "" << "" << true << false;
    }
    void password()
    {
        QFETCH(QString, password);
        QFETCH(QString, hint);
        QFETCH(QString, typed);
        QFETCH(bool, isProtected);
        QFETCH(bool, verified);
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        // The book starts out with a password of the earlier kind, so each row has to replace one
        // that is already there, the empty row included.
        SetParam(path, QStringLiteral("PassWord"), PasswordDigest(QStringLiteral("earlier")));
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(m_book->PassWordProtected());
        const QString countSql = QStringLiteral("SELECT count(*) FROM ProgSystem");
        // The number of parameter rows must be the same afterwards: setting a password changes the
        // rows that exist and adds none. With the table dropped by the quoted text, the second
        // count could not be read at all.
        const int rows = NullToInt(VtGlobalObject()->SqlOneValue(countSql));
        QVERIFY(m_book->SetPassword(password, hint));
        QCOMPARE(m_book->PassWordProtected(), isProtected);
        QCOMPARE(m_book->VerifyPassword(typed), verified);
        QCOMPARE(m_book->VerifyPassword(password), true);
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PASSHINT"))), hint);
        // An empty password is stored as an empty text; any other is stored as an argon2id hash,
        // recognised by its prefix.
        const QString stored = NullToStr(OpenBookParam(QStringLiteral("PassWord")));
        if (password.isEmpty())
            QCOMPARE(stored, QString());
        else
            QVERIFY2(stored.startsWith(QStringLiteral("$argon2id$")), qPrintable(stored));
        QCOMPARE(NullToInt(VtGlobalObject()->SqlOneValue(countSql)), rows);
    }

    // Every character counts, wherever it stands: texts the earlier digest
    // took for one another are told apart.
    void passwordCountsEveryCharacter_data()
    {
        // Each pair the earlier digest took for one another.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::newRow("long, first words differ") << "correct-horse-battery" << "wrong-horse-battery";
        QTest::newRow("long, first letter differs") << "abcdefghijklmnopqrstuvwxyz" << "Xbcdefghijklmnopqrstuvwxyz";
        QTest::newRow("one character") << "$" << "s";
        QTest::newRow("one character, digits") << "!" << "7";
        QTest::newRow("Chinese, first character differs") << QStringLiteral("我家的账本密码") << QStringLiteral("你家的账本密码");
    }
    void passwordCountsEveryCharacter()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        // First makes sure that the two texts really have the same earlier digest; without that
        // the row would prove nothing about telling them apart.
        QCOMPARE(PasswordDigest(typed), PasswordDigest(password));
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(m_book->SetPassword(password, QString()));
        QVERIFY(!m_book->VerifyPassword(typed));
        QVERIFY(m_book->VerifyPassword(password));
        // Salted: the same password stored again is stored differently.
        const QString first = NullToStr(OpenBookParam(QStringLiteral("PassWord")));
        // Setting the same password again gives another stored text, because the salt is new, and
        // the password still has to match it.
        QVERIFY(m_book->SetPassword(password, QString()));
        QVERIFY(NullToStr(OpenBookParam(QStringLiteral("PassWord"))) != first);
        QVERIFY(m_book->VerifyPassword(password));
    }

    // A book holding the earlier digest opens with its password and with
    // any text the digest cannot tell from it; neither is stored in its
    // place (the look-alike would lock the owner out). The digest stays
    // until the password is set anew, and from then the whole text counts.
    void anEarlierDigestStaysUntilSetAnew_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("lookAlike");
        QTest::newRow("words changed at the front") << "correct-horse-battery" << "wrong-horse-battery";
        QTest::newRow("a capital letter") << "mypassword1" << "Mypassword1";
    }
    void anEarlierDigestStaysUntilSetAnew()
    {
        QFETCH(QString, password);
        QFETCH(QString, lookAlike);
        const QString digest = PasswordDigest(password);
        // The look-alike must share the digest, otherwise its being accepted below would be a
        // different matter.
        QCOMPARE(PasswordDigest(lookAlike), digest);
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        SetParam(path, QStringLiteral("PassWord"), digest);
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(m_book->PassWordProtected());
        QVERIFY(m_book->PasswordNeedsRenewal());
        QVERIFY(!m_book->VerifyPassword(QStringLiteral("something else")));
        QVERIFY(m_book->VerifyPassword(lookAlike));
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PassWord"))), digest);
        QVERIFY(m_book->VerifyPassword(password));
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PassWord"))), digest);
        // After reopening, the answer comes from the row in the file. The need for renewal depends
        // on the kind of value stored, and a matching password in the earlier session has not
        // changed it.
        m_book->CloseBook(false);
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(m_book->PasswordNeedsRenewal());
        QVERIFY(m_book->VerifyPassword(password));

        // The same password is enough: setting it stores the new kind of hash, and from then on
        // the look-alike is refused. The second reopening shows that this holds for the file and
        // not only for the session.
        QVERIFY(m_book->SetPassword(password, QString()));
        QVERIFY(!m_book->PasswordNeedsRenewal());
        const QString stored = NullToStr(OpenBookParam(QStringLiteral("PassWord")));
        QVERIFY2(stored.startsWith(QStringLiteral("$argon2id$")), qPrintable(stored));
        m_book->CloseBook(false);
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(!m_book->VerifyPassword(lookAlike));
        QVERIFY(m_book->VerifyPassword(password));
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PassWord"))), stored);
    }

    // A password of blanks alone is refused with its reason and stores
    // nothing; blanks around other characters are part of the password.
    void aPasswordOfBlanksIsRefused_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("stored");
        QTest::newRow("one space") << " " << false;
        QTest::newRow("three spaces") << "   " << false;
        QTest::newRow("a tab") << "\t" << false;
        QTest::newRow("ideographic spaces") << QStringLiteral("\u3000\u3000") << false;
        QTest::newRow("spaces around a letter") << "  a  " << true;
    }
    void aPasswordOfBlanksIsRefused()
    {
        QFETCH(QString, password);
        QFETCH(bool, stored);
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        QVERIFY(m_book->OpenBook(path));
        // A password and a hint are in place beforehand, so that a refusal can be seen to leave
        // both of them as they were.
        QVERIFY(m_book->SetPassword(QStringLiteral("原来的"), QStringLiteral("提示")));
        const QString before = NullToStr(OpenBookParam(QStringLiteral("PassWord")));
        if (!stored) {
            try {
                // The refusal is an error and not an answer of false, so its reason reaches the
                // user. The hint given along with it must not be stored either: a new hint beside
                // the old password would mislead.
                m_book->SetPassword(password, QStringLiteral("新提示"));
                QFAIL("a password of blanks was stored");
            } catch (const EVtError &e) {
                QCOMPARE(VtExceptionMessage(e), VtBlankPasswordText());
            }
            QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PassWord"))), before);
            QCOMPARE(m_book->PassHint(), QStringLiteral("提示"));
            QVERIFY(m_book->VerifyPassword(QStringLiteral("原来的")));
        } else {
            QVERIFY(m_book->SetPassword(password, QString()));
            QVERIFY(m_book->VerifyPassword(password));
            // The same text without its blanks is another password, so VerifyPassword must not
            // trim what is typed.
            QVERIFY(!m_book->VerifyPassword(password.trimmed()));
        }
    }

    // A restore through a symbolic link writes the book the link names; the
    // link stays a link, and the book read through either name is the
    // backup's. By the restore command over the open book, and by a backup
    // given at start with the link picked as the book to replace.
    void aRestoreThroughALinkRestoresTheBook_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("over the open book") << "open";
        QTest::newRow("a backup given at start") << "start";
    }
    void aRestoreThroughALinkRestoresTheBook()
    {
        QFETCH(QString, way);
        QVERIFY(QDir().mkpath(Work() + QStringLiteral("real")));
        const QString book = Work() + QStringLiteral("real/book.vtb");
        const QString link = Work() + QStringLiteral("链接.vtb");
        const QString backup = Work() + QStringLiteral("back.vtz");
        QVERIFY(BookWithOlderBackup(book, backup));
        // The link lies in the work folder and the book in a folder of its own, so a file written
        // beside the wrong one of them shows up in the lists at the end.
        QVERIFY(QFile::link(book, link));
        if (way == QLatin1String("open")) {
            QVERIFY(m_book->OpenBook(link));
            QVERIFY2(m_book->RestoreBook(backup, QString()), qPrintable(m_book->RestoreError()));
        } else {
            AnswerFileDialog(link);
            QVERIFY2(m_book->LoadBookFile({backup}), qPrintable(m_book->RestoreError()));
        }
        QVERIFY(m_book->Opened());
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("备份里的"));
        m_book->CloseBook(false);
        // A restore that put its new file at the path it was given would replace the link by a
        // plain file and leave the real book with its old content. The link must still be one,
        // with the same target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), book);
        QCOMPARE(Rows(book, QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName='PROBE'")),
                 QStringLiteral("备份里的"));
        QStringList left = QDir(Work()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.sort();
        QCOMPARE(left, (QStringList{QStringLiteral("back.vtz"), QStringLiteral("链接.vtb")}));
        // The folder of the real book holds nothing but the book: no unpacked copy, lock or
        // journal remains beside it.
        QCOMPARE(QDir(Work() + QStringLiteral("real")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("book.vtb")});
    }

    // Every book shares the key: a book of the user's own readable by
    // others is made the owner's alone when it is opened for writing, and
    // its journal follows; a restored book is the owner's alone, whatever
    // mode the book it replaced had.
    void aBookIsTheOwnersAlone_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("mode");
        QTest::newRow("opened, 0644") << "open" << 0644;
        QTest::newRow("opened, 0666") << "open" << 0666;
        QTest::newRow("opened, 0640") << "open" << 0640;
        QTest::newRow("restored over a 0644 book") << "restore" << 0644;
        QTest::newRow("restored at start over a 0644 book") << "start" << 0644;
    }
    void aBookIsTheOwnersAlone()
    {
        QFETCH(QString, way);
        QFETCH(int, mode);
        vttest::TUsualUmask usual;
        const QString book = Work() + QStringLiteral("book.vtb");
        const QString backup = Work() + QStringLiteral("back.vtz");
        QVERIFY(BookWithOlderBackup(book, backup));
        QCOMPARE(::chmod(QFile::encodeName(book).constData(), mode_t(mode)), 0);
        if (way == QLatin1String("open")) {
            QVERIFY(m_book->OpenBook(book));
        } else if (way == QLatin1String("restore")) {
            QVERIFY(m_book->OpenBook(book));
            // The opening above has already narrowed the mode to 0600. It is widened again here,
            // or the restore would start from a private book and show nothing about the mode it
            // gives the new one.
            QCOMPARE(::chmod(QFile::encodeName(book).constData(), mode_t(mode)), 0);
            QVERIFY2(m_book->RestoreBook(backup, QString()), qPrintable(m_book->RestoreError()));
        } else {
            AnswerFileDialog(book);
            QVERIFY2(m_book->LoadBookFile({backup}), qPrintable(m_book->RestoreError()));
        }
        QVERIFY(m_book->Opened());
        QCOMPARE(vttest::FileMode(book), 0600);
        // A write's journal, while it is there.
        TGlobalObject *global = VtGlobalObject();
        // SQLite makes the journal when the transaction changes its first page, and gives it the
        // mode of the database file. It exists only until the transaction ends, so its mode is
        // read before the rollback and compared after it, so that a failing check does not leave
        // the transaction open.
        int ticket = 0;
        global->BeginTrans(ticket);
        global->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue='写' WHERE ParamName='PROBE'"));
        const int journal = vttest::FileMode(book + QStringLiteral("-journal"));
        global->RollBackTrans(ticket);
        QCOMPARE(journal, 0600);
    }

    // A backup given at start replaces the book picked for it under the
    // rules of every restore: a protected book only once its password was
    // given, and the replaced book is kept first as a copy.
    void aBackupGivenAtStartOverABook_data()
    {
        QTest::addColumn<QString>("target");  // "protected", "open" (no password), "new"
        QTest::addColumn<QString>("answer");  // the prompt: "right", "wrong", "none" (no prompt registered)
        QTest::addColumn<int>("prompts");
        QTest::addColumn<bool>("restored");
        QTest::newRow("protected, password given") << "protected" << "right" << 1 << true;
        QTest::newRow("protected, password refused") << "protected" << "wrong" << 1 << false;
        QTest::newRow("protected, nobody to ask") << "protected" << "none" << 0 << false;
        QTest::newRow("no password") << "open" << "right" << 0 << true;
        QTest::newRow("a new file") << "new" << "right" << 0 << true;
    }
    void aBackupGivenAtStartOverABook()
    {
        QFETCH(QString, target);
        QFETCH(QString, answer);
        QFETCH(int, prompts);
        QFETCH(bool, restored);
        const QString book = Work() + QStringLiteral("book.vtb");
        const QString backup = Work() + QStringLiteral("back.vtz");
        QVERIFY(BookWithOlderBackup(book, backup));
        if (target == QLatin1String("protected")) {
            QVERIFY(m_book->OpenBook(book));
            QVERIFY(m_book->SetPassword(QStringLiteral("correct-horse-battery"), QString()));
            m_book->CloseBook(false);
        }
        // For "new" no file exists yet, and the bytes taken next are the text "<missing>".
        const QString picked = target == QLatin1String("new") ? Work() + QStringLiteral("新的.vtb") : book;
        const QByteArray before = ReadAll(picked);
        m_program->SetBackupPath(Work() + QStringLiteral("备份"));
        AnswerFileDialog(picked);
        int asked = 0;
        // "none" registers an empty function, so there is nobody to ask, and a protected book has
        // to be refused without a prompt. Otherwise the hook counts its calls and lets the book
        // check a right or a wrong password.
        const auto previous = SetVtBookPasswordDialog(
            answer == QLatin1String("none") ? TVtBookPasswordDialog() : [&](TVtBook &owner) {
                ++asked;
                // QCOMPARE leaves its function with a bare return, while the hook has to return an
                // answer; the inner lambda gives it a void function to leave. The book must
                // already name the picked file, since that is whose password is asked for.
                [&] { QCOMPARE(owner.ActiveBookFile(), picked); }();
                return owner.VerifyPassword(answer == QLatin1String("right") ? QStringLiteral("correct-horse-battery")
                                                                            : QStringLiteral("wrong-horse-battery"));
            });
        const auto back = qScopeGuard([&] { SetVtBookPasswordDialog(previous); });

        QCOMPARE(m_book->LoadBookFile({backup}), restored);
        QCOMPARE(asked, prompts);
        QCOMPARE(m_book->Opened(), restored);
        // The folder was set but not made. A folder that does not exist lists as empty, so no copy
        // and no folder look the same here, and either is right when nothing was replaced.
        const QStringList copies = QDir(Work() + QStringLiteral("备份")).entryList(QDir::Files);
        // Refused, whether the password was wrong or nobody could be asked: the reason names the
        // password, the picked book keeps its bytes, and no copy is made of a book that was not
        // replaced.
        if (!restored) {
            QVERIFY(m_book->RestoreError().contains(QStringLiteral("设有密码")));
            QCOMPARE(ReadAll(picked), before);
            QCOMPARE(copies, QStringList());
            return;
        }
        QCOMPARE(m_book->ActiveBookFile(), picked);
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PROBE"))), QStringLiteral("备份里的"));
        // Nothing was there before, so there is nothing to keep a copy of.
        if (target == QLatin1String("new")) {
            QCOMPARE(copies, QStringList());
            return;
        }
        // The replaced book, as it was, is a restore copy of its own.
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies.first().endsWith(QStringLiteral("恢复前备份.vtz")), qPrintable(copies.first()));
        QCOMPARE(m_book->RestoreCopy(), Work() + QStringLiteral("备份/") + copies.first());
        m_book->CloseBook(false);
        const QString unpacked = Work() + QStringLiteral("copy.vtb");
        QVERIFY(TVtPack::UnPackBook(Work() + QStringLiteral("备份/") + copies.first(), unpacked, QString()));
        // The copy has to give back the replaced book byte for byte. A protected book therefore
        // keeps its password in the copy as well.
        QCOMPARE(ReadAll(unpacked), before);
    }

    // A stored value that is neither kind nor a well-formed hash opens
    // nothing.
    void aMangledHashMatchesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("cut short") << "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA";
        QTest::newRow("too long") << QStringLiteral("$argon2id$") + QString(300, QLatin1Char('A'));
        QTest::newRow("bare prefix") << "$argon2";
    }
    void aMangledHashMatchesNothing()
    {
        QFETCH(QString, stored);
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        SetParam(path, QStringLiteral("PassWord"), stored);
        QVERIFY(m_book->OpenBook(path));
        // The row is not blank, so the book counts as protected although no password fits it. A
        // value that cannot be read must not open the book: not with an empty text, not with the
        // bare prefix, and not with the stored text itself, which would match if the two were
        // simply compared.
        QVERIFY(m_book->PassWordProtected());
        QVERIFY(!m_book->VerifyPassword(QString()));
        QVERIFY(!m_book->VerifyPassword(QStringLiteral("$argon2")));
        QVERIFY(!m_book->VerifyPassword(stored));
    }

    // A book without the rows, or with null values, still takes the password.
    void passwordRows_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("rows missing") << "missing";
        QTest::newRow("null values") << "null";
    }
    void passwordRows()
    {
        QFETCH(QString, state);
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        {
            // The block ends this connection before the program opens the book.
            TVtDataBase db;
            db.OpenDB(path);
            if (state == QLatin1String("missing"))
                db.ExecSql(QStringLiteral("DELETE FROM ProgSystem WHERE ParamName IN ('PassWord','PASSHINT')"));
            else
                db.ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=NULL WHERE ParamName IN ('PassWord','PASSHINT')"));
        }
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(!m_book->PassWordProtected());
        // Without a password the empty text is accepted, so code that always asks VerifyPassword
        // works for an unprotected book too.
        QVERIFY(m_book->VerifyPassword(QString()));
        // Both states have to end alike, although they need different work: where the rows are
        // missing they have to be added, where they hold null they have to be filled. An update
        // alone would change nothing in the first case, and the password would be lost.
        QVERIFY(m_book->SetPassword(QStringLiteral("新密码"), QStringLiteral("提示")));
        QVERIFY(m_book->PassWordProtected());
        QVERIFY(m_book->VerifyPassword(QStringLiteral("新密码")));
        QCOMPARE(NullToStr(OpenBookParam(QStringLiteral("PASSHINT"))), QStringLiteral("提示"));
    }

    // A stored text of spaces and a tab counts as no password. Since SetPassword refuses blanks, a
    // book that asked for such a password could hardly be understood by its user.
    void blankPasswordIsNoPassword()
    {
        const QString path = Work() + QStringLiteral("book.vtb");
        CopyTemplate(path);
        SetParam(path, QStringLiteral("PassWord"), QStringLiteral("  \t"));
        QVERIFY(m_book->OpenBook(path));
        QVERIFY(!m_book->PassWordProtected());
    }

    // init() opens nothing, so there is no global object to read the row from. Both calls have to
    // raise an EVtError; an answer of "not protected" would be a statement about a book that is
    // not there.
    void passwordNeedsAnOpenBook()
    {
        QVERIFY(!VtGlobalObject());
        QVERIFY_THROWS_EXCEPTION(EVtError, m_book->PassWordProtected());
        QVERIFY_THROWS_EXCEPTION(EVtError, m_book->SetPassword(QStringLiteral("a"), QString()));
    }
};

// Enters the class in the list from which the test program's main function picks its tests. The
// moc file included after it belongs at the end, because the class with its Q_OBJECT is declared
// in this source file and the generated code needs the whole declaration.
VT_TEST_CLASS(TestBook)
#include "tst_book.moc"
