/*
 * Drives the backup, restore, option and book-optimising dialogs on a real open book and checks
 * what they show, store and write to disk. A test hands TRunnerScope a callable, then calls the
 * Execute function of a dialog; the callable gets the modal form, fills it in, presses its buttons
 * and returns the form's result. Both classes redirect the home folder once and open a new book
 * before each data row, so rows do not see each other's files or settings. Work that runs beside a
 * dialog is held back by a second database connection while a zero timer inspects or cancels it.
 * File-level helpers compare books by content and reopen them under other names.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "BackHintFrm.h"
#include "BackUpFrm.h"
#include "OptimizeBookFrm.h"
#include "OptionFrm.h"
#include "RestoreSelectFrm.h"
#include "SetBaseCurrFrm.h"
#include "SetFiscalMonthFrm.h"
#include "VtBookDialogs.h"
#include "VtDateUtils.h"
#include "VtGrid.h"
#include "VtSettings.h"
#include "VtTranObject.h"
#include "VtApplication.h"
#include "VtBookJob.h"
#include "VtDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <unistd.h>

using namespace vtshelltest;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a caller comparing
// before and after should start from a file known to have content.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Group and others must have neither read nor write, and the owner must have both: mode 0600
// passes, 0640 fails. Execute bits are not looked at, so 0700 passes too. A missing file has no
// permission bits and fails on the owner's part.
bool OwnerOnly(const QString &path)
{
    const QFile::Permissions p = QFileInfo(path).permissions();
    return !(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
           && (p & QFile::ReadOwner) && (p & QFile::WriteOwner);
}

// Every table's rows as text, in a fixed order.
QStringList Dump(TGlobalObject &global)
{
    QStringList lines;
    // The table names come from SQLite's own catalogue, so tables added to the book later are
    // compared without a change here.
    TVtQueryPtr tables =
        global.OpenSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    QStringList names;
    for (tables->First(); !tables->Eof(); tables->Next())
        names << tables->FieldByName(QStringLiteral("name")).AsString();
    for (const QString &name : names) {
        // Rows are sorted by their first column instead of being left in storage order, because a
        // restored or compacted file may store them differently while holding the same data. The
        // quotes let a table name that is also an SQL keyword work.
        TVtQueryPtr rows = global.OpenSql(QStringLiteral("SELECT * FROM \"") + name + QStringLiteral("\" ORDER BY 1"));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QStringList cells;
            for (int c = 0; c < rows->FieldCount(); ++c)
                cells << rows->Fields(c).AsString();
            // A row of table T with cells 1 and x becomes "T|1|x"; the table name in front keeps
            // equal rows of two tables apart in the one list.
            lines << name + QLatin1Char('|') + cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// The progress window of work running beside the window, while it shows.
QWidget *BookJobWindow()
{
    // Visibility is tested as well as the name, since a progress window that has been closed may
    // still be among the top-level widgets. Null means that no such window is showing.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VtBookJobForm") && w->isVisible())
            return w;
    return nullptr;
}

// A second connection that holds the book's write lock until Release: work
// on the book waits behind it, so the test acts while that work runs.
class TBookHolder
{
public:
    // The lock conflicts with the program's own connection because SQLite sets locks between
    // connections, even within one process. Create the holder only after everything that still has
    // to read or write the book beforehand.
    explicit TBookHolder(const QString &path)
    {
        m_db.OpenDB(path);
        m_db.ExecSql(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // Ends the transaction without changing the book. It is meant to be called once: a second
    // ROLLBACK has no transaction to end, which SQLite reports as an error.
    void Release() { m_db.ExecSql(QStringLiteral("ROLLBACK")); }

private:
    TVtDataBase m_db;
};

// Opens the book again by another name and gives that name ('' when it
// could not): "symlink" or "link" a link of that kind beside it, "spelling"
// its path through ./ and //, "relative" its name in the current folder
// (made the book's folder; the caller restores it); "path" leaves it.
QString ReopenBookAs(TOpenBook &open, const QString &opened)
{
    const QFileInfo info(open.path);
    // The slash is added here because the names below are simply appended to the folder.
    const QString folder = info.absolutePath() + QLatin1Char('/');
    const QString link = folder + QStringLiteral("链接.vtb");
    // Removing a link takes away that one name only, so the book behind a symbolic or hard link
    // stays in place.
    QFile::remove(link); // a link of an earlier row
    QString named = open.path;
    if (opened == QLatin1String("symlink")) {
        named = link;
        if (!QFile::link(open.path, named))
            return QString();
    } else if (opened == QLatin1String("link")) {
        named = link;
        // QFile::link makes symbolic links, so a hard link needs the system call, which takes the
        // path in the file system's encoding and not as a QString.
        if (::link(QFile::encodeName(open.path).constData(), QFile::encodeName(named).constData()) != 0)
            return QString();
    } else if (opened == QLatin1String("spelling")) {
        // For a book /w/a.vtb this gives /w/.//a.vtb: the same file, but a different string, so
        // code that compares paths as text would take them for two books.
        named = folder + QStringLiteral(".//") + info.fileName();
    } else if (opened == QLatin1String("relative")) {
        if (!QDir::setCurrent(folder))
            return QString();
        named = info.fileName();
    }
    // With "path" the name is unchanged and the book stays open as it was. Otherwise the book is
    // closed first, so that the other name is the only one it is open by.
    if (named != open.path) {
        open.book->CloseBook(false);
        if (!open.book->OpenBook(named))
            return QString();
    }
    // A non-empty result doubles as the sign of success. Callers that need the name the book is
    // now open by, such as the optimise test, take it from here.
    return named;
}

} // namespace

// The backup and restore dialogs, on an open book.
class TestBackupDialogs : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    // The reason why the home folder could not be redirected, empty when it was. It is kept so
    // that init() can skip each test rather than let it work on the user's real files.
    QString m_skip;
    // Held by pointer so that cleanup() can close the book between rows and init() can build the
    // next one in an emptied home.
    std::unique_ptr<TOpenBook> m_book;

    // Ends in a slash, so file names are appended directly.
    QString Work() const { return m_home.Path() + QStringLiteral("/work/"); }

private slots:
    void initTestCase() { m_skip = m_home.Redirect(); }
    void cleanupTestCase() { m_home.Restore(); }
    // Qt Test calls this before each data row, not just once for each test function, so every row
    // starts without backup history or leftover files.
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        // The home is emptied before the new book is made in it; in the other order the book's own
        // files would go as well. cleanup() has already dropped the previous book by now.
        m_home.Clear();
        m_book = std::make_unique<TOpenBook>(m_home);
        QVERIFY(m_book->opened);
    }
    // Runs after a failed row too, so a check that returns early does not leave its book open for
    // the next one.
    void cleanup() { m_book.reset(); }

    // The menu's backup: the proposed name, a backup owned by the user alone,
    // recorded in the history and as the last backup.
    void manualBackup()
    {
        TAnsweringMessages messages;
        QString proposed;
        int result = -1;
        const QString target = Work() + QStringLiteral("手工备份.vtz");
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TManulBackUpForm *>(&dialog);
            // A dialog of another kind is cancelled instead of being left waiting for input. The
            // cast to int gives both return statements one type, which a lambda without a stated
            // return type needs.
            if (!form)
                return int(mrCancel);
            form->show();
            // Read before the test overwrites the field with its own target below; the proposal is
            // checked once the dialog has closed.
            proposed = form->vclbackupfile->text();
            // QVERIFY and QCOMPARE return without a value on failure, which does not compile in a
            // lambda that returns int. Each check therefore sits in a small void lambda of its
            // own: a failure is recorded, and the callable goes on to finish the dialog so that
            // the test does not hang.
            [&] { QVERIFY(!form->pgcBackup->tabBar()->isVisible()); }(); // the cloud tab waits
            [&] { QCOMPARE(form->btnbackup->text(), QStringLiteral("备份")); }();
            [&] { QVERIFY(form->btnnoback->isHidden()); }();
            [&] {
                // The first six characters are the whole phrase "您从未备份过". It holds because init()
                // emptied the home, so no earlier backup is on record.
                QCOMPARE(form->vclLastBackTime->text().left(6), QStringLiteral("您从未备份过"));
                // The sentence names the link by its caption.
                QVERIFY(form->vclLastBackTime->text().endsWith(QStringLiteral("请点击“设置备份选项”。")));
                QVERIFY(form->lblsetauto->text().contains(QStringLiteral(">设置备份选项<")));
            }();
            form->vclbackupfile->setText(target);
            QTest::keyClick(form->vclbackupfile, Qt::Key_Return); // Enter confirms
            // The key click comes back only after the backup has run, because its wait happens
            // inside the click. The result read here is therefore the final one.
            return form->result();
        });
        result = ExecuteManulBackUpForm(*m_book->book);
        QCOMPARE(result, int(mrOk));
        QVERIFY(proposed.endsWith(QStringLiteral("备份.vtz")));
        QVERIFY(QFile::exists(target));
        QVERIFY(OwnerOnly(target));
        QCOMPARE(messages.messages, QStringList{QStringLiteral("备份完成！")});
        QVERIFY(!m_book->book->GetLastBackUpTime().isEmpty());
        // value(0) gives a default entry when the list is empty, so a backup that was not recorded
        // fails the comparison instead of reading past the end.
        QCOMPARE(VtBackupList().value(0).Path, target);
    }

    // The backup is written beside the window with its progress: while it
    // runs the book takes no change, and the archive restores to the same
    // book; so too for a book opened by a link or by another spelling of
    // its path, and for a backup asked for with Enter.
    void backupRunsBesideTheWindow_data()
    {
        QTest::addColumn<QString>("opened"); // how the book was opened
        QTest::addColumn<QString>("press");
        QTest::newRow("by its path") << "path" << "click";
        QTest::newRow("by its path, Enter") << "path" << "enter";
        QTest::newRow("by a symbolic link") << "symlink" << "click";
        QTest::newRow("by a hard link") << "link" << "click";
        QTest::newRow("through ./ and //") << "spelling" << "click";
        QTest::newRow("by a relative path") << "relative" << "enter";
    }
    void backupRunsBesideTheWindow()
    {
        QFETCH(QString, opened);
        QFETCH(QString, press);
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process and the "relative" row changes it. The
        // guard puts it back even when a failed check returns early; the captured string is
        // declared before the guard and so outlives it.
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        QVERIFY(!ReopenBookAs(*m_book, opened).isEmpty());
        TAnsweringMessages messages;
        const QString target = Work() + QStringLiteral("旁边.vtz");
        TGlobalObject *global = VtGlobalObject();
        // Taken before the backup begins and before the lock is held, as the reference for the
        // rows of the restored archive.
        const QStringList rows = Dump(*global);
        // Left empty for now: the lock must not exist until the dialog is filled in, or opening
        // the dialog could itself wait behind it.
        std::unique_ptr<TBookHolder> holder;
        bool running = false;
        bool shown = false;
        QString refused;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TManulBackUpForm *>(&dialog);
            form->show();
            form->vclbackupfile->setText(target);
            // Queued before the button is pressed, but a zero timer fires only when an event loop
            // turns. That happens inside the press, while the backup waits for the lock, so the
            // lambda sees the job in mid-run without depending on timing.
            QTimer::singleShot(0, [&] {
                running = VtBookJobRunning();
                shown = BookJobWindow() != nullptr;
                // The refusal arrives as an exception. It is caught here because it must not
                // travel out through Qt's event loop; if none is thrown, refused stays empty and
                // the check at the end fails.
                try {
                    // Assigns each value to itself: a real write for the database, yet one that
                    // leaves the rows equal to the earlier dump even if it were let through.
                    global->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=ParamValue"));
                } catch (const std::exception &e) {
                    refused = VtExceptionMessage(e);
                }
                // Comes last, after the observations, as the backup can go on from here. Without
                // it the job would stay behind the lock and the press would not return normally.
                holder->Release();
            });
            // Set after the timer was queued, which works because no event loop turns between the
            // two; the timer lambda finds the holder in place.
            holder = std::make_unique<TBookHolder>(m_book->path);
            if (press == QLatin1String("enter"))
                QTest::keyClick(form->vclbackupfile, Qt::Key_Return);
            else
                QTest::mouseClick(form->btnbackup, Qt::LeftButton);
            return form->result();
        });
        QCOMPARE(ExecuteManulBackUpForm(*m_book->book), int(mrOk));
        QVERIFY(running);
        QVERIFY(shown);
        // Only the end of the message is compared, so text put in front of the reason does not
        // matter; QVERIFY2 prints the whole message on failure.
        QVERIFY2(refused.endsWith(QStringLiteral("正在备份账簿，暂时不能修改账簿。")), qPrintable(refused));
        QCOMPARE(messages.messages, QStringList{QStringLiteral("备份完成！")});
        QVERIFY(!VtBookJobRunning());
        // Editable again.
        global->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=ParamValue"));
        const QString restored = Work() + QStringLiteral("restored.vtb");
        QVERIFY(TVtPack::UnPackBook(target, restored, QString()));
        // A separate object opens the restored file, so both books can be read without closing the
        // one under test.
        TGlobalObject copy;
        copy.OpenDB(restored);
        QCOMPARE(Dump(copy), rows);
    }

    // "取消" in the progress window: no archive, nothing recorded, the
    // dialog stays open and the book takes changes again.
    void cancelledBackupLeavesNothing()
    {
        TAnsweringMessages messages;
        const QString target = Work() + QStringLiteral("取消.vtz");
        std::unique_ptr<TBookHolder> holder;
        bool stayed = false;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TManulBackUpForm *>(&dialog);
            form->show();
            form->vclbackupfile->setText(target);
            QTimer::singleShot(0, [&] {
                // If the window is not found the lock is still released below. The backup then
                // completes and the result checks fail, instead of the test hanging.
                if (QWidget *window = BookJobWindow())
                    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
                // Released after the click, so the request to cancel is already set when the
                // waiting job can move again.
                holder->Release();
            });
            holder = std::make_unique<TBookHolder>(m_book->path);
            QTest::mouseClick(form->btnbackup, Qt::LeftButton);
            // A result of 0 means that neither accept nor reject has been called. Together with
            // being visible it shows that the cancel ended the job and not the dialog; the Escape
            // below then closes it.
            stayed = form->isVisible() && form->result() == 0;
            QTest::keyClick(form, Qt::Key_Escape);
            return form->result();
        });
        QCOMPARE(ExecuteManulBackUpForm(*m_book->book), int(mrCancel));
        QVERIFY(stayed);
        QCOMPARE(messages.messages, QStringList{});
        // Hidden files are included so that a partly written file under a dot name would be
        // noticed as well. The filter matches the word anywhere in the name, with whatever is
        // added before or after it.
        QCOMPARE(QDir(Work()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("取消")), QStringList{});
        QVERIFY(m_book->book->GetLastBackUpTime().isEmpty());
        QVERIFY(VtBackupList().isEmpty());
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=ParamValue"));
    }

    // A backup that cannot be written is never reported as made, and one
    // whose name leads onto the open book is refused, whatever spelling or
    // link names the book and however the backup is asked for: the book
    // keeps every row.
    void failedBackupStaysOpen_data()
    {
        QTest::addColumn<QString>("target"); // under the work folder; "book" for the book's own name
        QTest::addColumn<QString>("link");   // the target made a link of this kind to the book
        QTest::addColumn<QString>("press");
        // The test creates "file" as a plain file, so "file/below.vtz" can neither be opened nor
        // have its folder created.
        QTest::newRow("a file where the folder must be") << "file/below.vtz" << "" << "click";
        QTest::newRow("a file where the folder must be, Enter") << "file/below.vtz" << "" << "enter";
        QTest::newRow("the book itself") << "book" << "" << "click";
        QTest::newRow("the book through ./ and //") << ".//book" << "" << "click";
        // While the folder "missing" does not exist the system cannot follow this path, but once
        // ".." is folded away as text it names the book. Creating the folder first would also make
        // it lead there, which is why the test checks at the end that the folder was not made.
        QTest::newRow("the book out of a missing folder") << "missing/../book" << "" << "click";
        QTest::newRow("the book out of a missing folder, Enter") << "missing/../book" << "" << "enter";
        QTest::newRow("the book by a symbolic link") << "链接.vtz" << "symlink" << "click";
        QTest::newRow("the book by a hard link") << "链接.vtz" << "link" << "enter";
    }
    void failedBackupStaysOpen()
    {
        QFETCH(QString, target);
        QFETCH(QString, link);
        QFETCH(QString, press);
        TAnsweringMessages messages;
        QFile blocker(Work() + QStringLiteral("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString bookName = QFileInfo(m_book->path).fileName();
        // The word is replaced in a copy of the row's value: with a book file a.vtb, ".//book"
        // becomes ".//a.vtb" under the work folder. Rows without the word keep their name.
        const QString named = Work() + QString(target).replace(QStringLiteral("book"), bookName);
        // Only the link rows may remove this name. In the rows without a link it can be the open
        // book itself, and removing it would destroy what the test is about to protect.
        if (!link.isEmpty())
            QFile::remove(named); // a link of an earlier row
        if (link == QLatin1String("symlink"))
            QVERIFY(QFile::link(m_book->path, named));
        else if (link == QLatin1String("link"))
            QCOMPARE(::link(QFile::encodeName(m_book->path).constData(), QFile::encodeName(named).constData()), 0);
        TGlobalObject *global = VtGlobalObject();
        const QStringList before = Dump(*global);
        bool stayed = false;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TManulBackUpForm *>(&dialog);
            form->show();
            form->vclbackupfile->setText(named);
            if (press == QLatin1String("enter"))
                QTest::keyClick(form->vclbackupfile, Qt::Key_Return);
            else
                QTest::mouseClick(form->btnbackup, Qt::LeftButton);
            // Read before Escape, since both values change once the dialog closes.
            stayed = form->result() == 0 && form->isVisible();
            QTest::keyClick(form, Qt::Key_Escape); // Escape cancels
            return form->result();
        });
        QCOMPARE(ExecuteManulBackUpForm(*m_book->book), int(mrCancel));
        QVERIFY(stayed);
        // Not one message went through the recorder, so in particular "备份完成！" was not shown for a
        // backup that was not made.
        QCOMPARE(messages.messages, QStringList{});
        QVERIFY(m_book->book->GetLastBackUpTime().isEmpty());
        QVERIFY(!QFileInfo::exists(Work() + QStringLiteral("missing")));
        // The book is whole on disk: it opens again with every row.
        QVERIFY(m_book->Reopen());
        QCOMPARE(Dump(*VtGlobalObject()), before);
    }

    // At quit: "不备份退出" closes with OK without a backup; "取消" cancels.
    void quitDialog_data()
    {
        // Holds the object name of the button, which the test looks up with findChild.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("backedUp");
        QTest::newRow("backup") << "btnbackup" << int(mrOk) << true;
        // Gives the same mrOk as a backup that was made, so the result alone cannot tell the two
        // apart; the backedUp column does, through the file on disk.
        QTest::newRow("no backup") << "btnnoback" << int(mrOk) << false;
        QTest::newRow("cancel") << "btncancel" << int(mrCancel) << false;
    }
    void quitDialog()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(bool, backedUp);
        const QString target = Work() + QStringLiteral("退出备份.vtz");
        QFile::remove(target);
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TQuitBackupForm *>(&dialog);
            form->show();
            [&] { QCOMPARE(form->btnbackup->text(), QStringLiteral("备份后退出")); }();
            [&] { QVERIFY(!form->btnnoback->isHidden()); }();
            form->vclbackupfile->setText(target);
            QTest::mouseClick(form->findChild<QPushButton *>(button), Qt::LeftButton);
            return form->result();
        });
        QCOMPARE(ExecuteQuitBackupForm(*m_book->book), result);
        QCOMPARE(QFile::exists(target), backedUp);
    }

    // One size text for the open, restore and optimise dialogs.
    void sizeText_data()
    {
        // Bytes are divided by 1024 and cut, not rounded: 2047 bytes, one short of 2 KB, give 1KB,
        // and 1023 give 0KB. 1234 * 1024 + 5 bytes give 1,234KB, with a comma between groups of
        // three digits.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << qint64(0) << "0KB";
        QTest::newRow("below a KB") << qint64(1023) << "0KB";
        QTest::newRow("cut") << qint64(2047) << "1KB";
        QTest::newRow("thousands") << qint64(1234 * 1024 + 5) << "1,234KB";
        QTest::newRow("millions") << qint64(1234567) * 1024 << "1,234,567KB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(VtFileSizeText(bytes), text);
    }

    // Newest first, whichever list a backup is recorded in; a backup whose
    // file is gone is not listed.
    void restoreListOrder()
    {
        const QString manual1 = Work() + QStringLiteral("m1.vtz");
        const QString manual2 = Work() + QStringLiteral("m2.vtz");
        const QString gone = Work() + QStringLiteral("gone.vtz");
        // Packed directly and not through the dialog, so the times in the lists are just those the
        // test writes below.
        QVERIFY(TVtPack::PackBook(m_book->path, manual1, QString()));
        QVERIFY(TVtPack::PackBook(m_book->path, gone, QString()));
        TVtIniFile *ini = VtProgramObject()->UserHabit();
        const QString auto1 = Work() + QStringLiteral("a1.vtz");
        const QString auto2 = Work() + QStringLiteral("a2.vtz");
        QVERIFY(TVtPack::PackBook(m_book->path, auto1, QString()));
        QVERIFY(TVtPack::PackBook(m_book->path, auto2, QString()));
        // The time is the key and the path the value, so sorting depends on these written times
        // and not on the dates of the files.
        ini->WriteString(QStringLiteral("AutoBackUp"), QStringLiteral("2020-01-02 00:00:00"), auto2);
        ini->WriteString(QStringLiteral("AutoBackUp"), QStringLiteral("2020-01-01 00:00:00"), auto1);
        // The history as the book object writes it, named by date-time.
        {
            // The block ends the life of this object before the list is read, and a QSettings
            // object writes its pending entries when it is destroyed.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                               QStringLiteral("Vantrel"));
            settings.setValue(QStringLiteral("BackUpHistory/2024-01-01 00:00:00"), manual1);
            settings.setValue(QStringLiteral("BackUpHistory/2024-01-02 00:00:00"), gone);
            settings.setValue(QStringLiteral("BackUpHistory/2024-01-03 00:00:00"), manual2);
        }
        QVERIFY(TVtPack::PackBook(m_book->path, manual2, QString()));
        QVERIFY(QFile::remove(gone));
        QStringList paths;
        for (const TVtBackupEntry &entry : VtBackupList())
            paths << entry.Path;
        // The two lists are merged by time: 2024-01-03, then 2024-01-01, then the automatic ones
        // of 2020-01-02 and 2020-01-01. The entry of 2024-01-02 is left out because its file was
        // removed above.
        QCOMPARE(paths, (QStringList{manual2, manual1, auto2, auto1}));

        TRestoreSelectForm form(*m_book->book);
        // One heading row plus the four backups. Cells takes the column first and then the row, so
        // row 1 is the newest backup and row 4 the oldest.
        QCOMPARE(form.GridBack->RowCount(), 5);
        QCOMPARE(form.GridBack->Cells(0, 1), QStringLiteral("2024-01-03 00:00:00"));
        QCOMPARE(form.GridBack->Cells(1, 1), QStringLiteral("测试账簿"));
        QCOMPARE(form.GridBack->Cells(2, 1), VtFileSizeText(QFileInfo(manual2).size()));
        QCOMPARE(form.GridBack->Cells(3, 1), manual2);
        QCOMPARE(form.GridBack->Cells(0, 4), QStringLiteral("2020-01-01 00:00:00"));
        QCOMPARE(form.BackFile(), manual2);
        QVERIFY(form.pgcRestore->tabBar()->isHidden() || !form.pgcRestore->tabBar()->isVisible());
    }

    // "恢复" asks first: no leaves the book as it is; yes restores the chosen
    // backup over the active book.
    void restoreAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(mrNo);
        QTest::newRow("yes") << int(mrYes);
    }
    void restoreAsks()
    {
        QFETCH(int, answer);
        const QString backup = Work() + QStringLiteral("恢复用.vtz");
        // BackUpBook also records the backup, which is how the dialog comes to offer it; as the
        // only entry in an emptied home it is the one selected.
        QVERIFY(m_book->book->BackUpBook(m_book->path, backup));
        // A change after the backup that the restore takes away.
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue='9' WHERE ParamName='FISCALMONTH'"));
        TAnsweringMessages messages({answer});
        bool restored = false;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TRestoreSelectForm *>(&dialog);
            form->show();
            [&] { QCOMPARE(form->BackFile(), backup); }();
            QTest::mouseClick(form->btnRestore, Qt::LeftButton);
            // After "no" the dialog is still open with result 0 and has to be cancelled, or it
            // would not end. After "yes" it has closed by itself and this is skipped.
            if (form->result() == 0)
                QTest::mouseClick(form->btnCancel, Qt::LeftButton);
            return form->result();
        });
        restored = ExecuteRestoreSelectForm(*m_book->book);
        QCOMPARE(restored, answer == mrYes);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages.at(0).startsWith(QStringLiteral("您的财务数据将从备份文件") + backup));
        QVERIFY(m_book->book->Opened());
        // The book had month 1 when it was backed up and was set to 9 afterwards, so 1 shows that
        // the backup's content is back and 9 that the book was left alone.
        QCOMPARE(NullToInt(m_book->Param(QStringLiteral("FISCALMONTH"))), answer == mrYes ? 1 : 9);
    }

    // A backup restored into a book the user picks: choosing an existing
    // book asks before replacing it.
    void restoreTargetAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no: target unchanged") << int(mrNo);
        QTest::newRow("yes: replaced") << int(mrYes);
    }
    void restoreTargetAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        RegisterShellBookDialogs();
        const QString backup = Work() + QStringLiteral("备份.vtz");
        QVERIFY(m_book->book->BackUpBook(m_book->path, backup));
        const QString target = Work() + QStringLiteral("已有.vtb");
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Deliberately not a book: after "yes" the file must have become one that
            // CheckBookFile has no complaint about, which these bytes could not pass for.
            file.write("a file the user keeps");
        }
        const QByteArray before = FileBytes(target);
        TAnsweringMessages messages({answer});
        TRunnerScope scope([&](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            if (!files)
                return int(mrCancel);
            files->show();
            files->selectFile(target);
            // QFileDialog declares accept() protected while it is public in QDialog. Calling
            // through the base type compiles and, as the function is virtual, still runs the file
            // dialog's own version, which deals with the chosen file.
            static_cast<QDialog *>(files)->accept();
            return files->result();
        });
        m_book->book->CloseBook(false);
        const bool opened = m_book->book->OpenBackFile(backup);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("“") + target + QStringLiteral("”已经存在，要替换它吗？")});
        // After "no" the comparison of bytes shows that the file was not even opened for writing
        // and cut short, beyond the call reporting that nothing was opened.
        if (answer == mrNo) {
            QVERIFY(!opened);
            QCOMPARE(FileBytes(target), before);
        } else {
            QVERIFY(opened);
            QVERIFY(FileBytes(target) != before);
            QVERIFY(TVtBook::CheckBookFile(target).isEmpty());
        }
    }

    // Books, backups and the error log are the owner's alone.
    void privateFiles()
    {
        const QString created = m_book->book->NewBook(QStringLiteral("新账本.vtb"));
        QCOMPARE(created, m_home.DataPath() + QStringLiteral("新账本.vtb"));
        QVERIFY(OwnerOnly(created));
        const QString backup = Work() + QStringLiteral("私有.vtz");
        QVERIFY(TVtPack::PackBook(m_book->path, backup, QString()));
        QVERIFY(OwnerOnly(backup));
        VtWriteErrorLog(QStringLiteral("测试"), QString());
        QVERIFY(OwnerOnly(VtErrorLogPath()));
        // In Qt's permission flags 0x0070 is the group and 0x0007 the others. Unlike OwnerOnly,
        // this mask includes the execute bits, which on a folder decide who may enter it.
        QCOMPARE(QFileInfo(m_home.DataPath()).permissions() & 0x0077, QFile::Permissions());
    }

    // The hint of the automatic backup turns its wheel by 11 every 100 ms.
    void backupHint()
    {
        auto *hint = new TBackHintForm();
        QCOMPARE(BackHintForm(), hint);
        QVERIFY(hint->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(hint->lblHint->text(), QStringLiteral("正在自动备份，备份结束后将自动退出软件，请稍候..."));
        QCOMPARE(hint->Timer->interval(), 100);
        QList<int> values;
        for (int i = 0; i < 11; ++i) {
            // The tick is called directly, so the test does not wait for real time. No event loop
            // turns in this loop, so the timer cannot add ticks of its own.
            hint->TimerTick();
            values << hint->Wheel->Value();
        }
        // After 99 the next step would be 110, beyond a full turn, so the wheel starts again at 0
        // and the eleventh tick shows 11.
        QCOMPARE(values, (QList<int>{11, 22, 33, 44, 55, 66, 77, 88, 99, 0, 11}));
        hint->close();
        // Closing gives up the form, and the global pointer may become null only after events have
        // run. QTRY_COMPARE lets them run while it waits.
        QTRY_COMPARE(BackHintForm(), nullptr);
    }

    // With the backup attached the wheel shows how far it is, and "取消"
    // (or Escape) asks it to stop, once.
    void backupHintFollowsItsJob_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("取消 pressed") << false;
        QTest::newRow("Escape") << true;
    }
    void backupHintFollowsItsJob()
    {
        QFETCH(bool, byKey);
        // Lives on the stack while the form keeps its address, so the form has to be detached with
        // SetJob(nullptr) before this function ends.
        TVtJobControl job;
        auto *hint = new TBackHintForm();
        hint->SetJob(&job);
        hint->show();
        QVERIFY(hint->btnCancel->isVisible());
        // 420 of 1000 is 42 percent, the value the wheel takes at the next tick in place of its
        // fixed step of 11.
        job.SetProgress(420, 1000);
        hint->TimerTick();
        QCOMPARE(hint->Wheel->Value(), 42);
        if (byKey)
            QTest::keyClick(hint, Qt::Key_Escape);
        else
            QTest::mouseClick(hint->btnCancel, Qt::LeftButton);
        QVERIFY(job.Cancelled());
        // The disabled button is what limits the request to one: a further click does nothing
        // while the job winds down.
        QVERIFY(!hint->btnCancel->isEnabled());
        QCOMPARE(hint->lblHint->text(), QStringLiteral("正在取消自动备份，请稍候..."));
        hint->SetJob(nullptr);
        QVERIFY(!hint->btnCancel->isVisible());
        hint->close();
        QTRY_COMPARE(BackHintForm(), nullptr);
    }
};

// The options, the fiscal first month, the base currency and the book
// optimisation.
class TestOptionDialogs : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    QString m_skip;
    std::unique_ptr<TOpenBook> m_book;

private slots:
    void initTestCase() { m_skip = m_home.Redirect(); }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        m_home.Clear();
        m_book = std::make_unique<TOpenBook>(m_home);
        QVERIFY(m_book->opened);
    }
    void cleanup() { m_book.reset(); }

    // The shell's dialogs on the common button bar: their captions in order,
    // the default button, and Escape closing with cancel.
    void buttonBars_data()
    {
        // Selects the form to build in the test. The captions are listed from left to right as
        // they stand on screen.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("quit backup") << "quit" << QStringList{"备份后退出", "不备份退出", "取消"} << "btnbackup";
        QTest::newRow("manual backup") << "manual" << QStringList{"备份", "取消"} << "btnbackup";
        QTest::newRow("restore") << "restore" << QStringList{"恢复", "选择其它备份", "取消"} << "btnRestore";
        QTest::newRow("options") << "options" << QStringList{"确定", "取消"} << "btnOK";
        QTest::newRow("optimise") << "optimise" << QStringList{"优化", "关闭"} << "btnOptimize";
        QTest::newRow("fiscal month") << "fiscal" << QStringList{"确认", "取消"} << "btnOK";
        QTest::newRow("base currency") << "currency" << QStringList{"确认", "取消"} << "btnOK";
    }
    void buttonBars()
    {
        QFETCH(QString, dialog);
        QFETCH(QStringList, captions);
        QFETCH(QString, defaultButton);
        // The forms are shown directly, without an Execute function, so no runner is involved and
        // each form's result can still be read after Escape has closed it.
        std::unique_ptr<TModalForm> form;
        if (dialog == QLatin1String("quit"))
            form = std::make_unique<TQuitBackupForm>(*m_book->book);
        else if (dialog == QLatin1String("manual"))
            form = std::make_unique<TManulBackUpForm>(*m_book->book);
        else if (dialog == QLatin1String("restore"))
            form = std::make_unique<TRestoreSelectForm>(*m_book->book);
        else if (dialog == QLatin1String("options"))
            form = std::make_unique<TOptionForm>();
        else if (dialog == QLatin1String("optimise"))
            form = std::make_unique<TOptimizeBookForm>(m_book->path);
        else if (dialog == QLatin1String("fiscal"))
            form = std::make_unique<TSetFiscalMonthForm>();
        else
            form = std::make_unique<TSetBaseCurrForm>();
        form->show();
        // The buttons get their final positions when the window is laid out, and the sort below
        // relies on them.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QList<QPushButton *> shown;
        for (QAbstractButton *button : form->ButtonBar()->buttons())
            if (auto *push = qobject_cast<QPushButton *>(button); push && push->isVisible())
                shown << push;
        // A button box arranges its buttons by role and platform, so the order of its list need
        // not be the order on screen. The x position gives the order the user sees.
        std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        QStringList texts;
        QString defaults;
        for (QPushButton *button : shown) {
            texts << button->text();
            // The names are joined, so two default buttons would give a longer string and none an
            // empty one; both differ from the single expected name.
            if (button->isDefault())
                defaults += button->objectName();
        }
        QCOMPARE(texts, captions);
        QCOMPARE(defaults, defaultButton);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(form->result(), int(mrCancel));
        QVERIFY(!form->isVisible());
    }

    // What is typed and ticked reaches "UserHabit.dat" on disk.
    void optionsRoundTrip()
    {
        const QString backupDir = m_home.Path() + QStringLiteral("/备份");
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TOptionForm *>(&dialog);
            form->show();
            [&] { QVERIFY(form->pgcOption->tabBar()->isVisible()); }();
            [&] { QCOMPARE(form->VclIMEName->itemText(0), QStringLiteral("不自动切换输入法")); }();
            // Nothing switches input methods on this platform: the box says so.
            [&] { QVERIFY(!form->VclIMEName->isEnabled()); }();
            [&] {
                auto *note = form->findChild<QLabel *>(QStringLiteral("lblImeNote"));
                QVERIFY(note && note->text().contains(QStringLiteral("不起作用")));
            }();
            form->cbxSoundQuit->setChecked(true);
            form->edtSoundQuit->setText(QStringLiteral("quit.wav"));
            form->edtBackupPath->setText(backupDir);
            form->rbnQuitWay[2]->setChecked(true);
            form->spnKeepBackFile->setValue(7);
            form->cbxMiniInTaskBar->setChecked(true);
            // A real click, because setChecked does not emit clicked() and would skip a handler
            // that reacts to the user's press alone.
            QTest::mouseClick(form->cbxCheckNetBaseInfo, Qt::LeftButton); // takes prices and news along
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
            return form->result();
        });
        // Read before the dialog opens: the callable above runs only inside ExecuteOptionForm. The
        // click flips this value, so all three settings must end up as its opposite, whatever the
        // default is.
        const bool checkBefore = VtProgramObject()->CheckNetBaseInfo();
        ExecuteOptionForm(0);
        // Created after the dialog has closed, so it reads what has reached the file and not what
        // the program object holds in memory.
        const TVtIniFile disk(m_home.DataPath() + QStringLiteral("UserHabit.dat"));
        TVtProgram *program = VtProgramObject();
        QCOMPARE(program->SoundQuit(), true);
        QCOMPARE(program->SoundQuitFile(), QStringLiteral("quit.wav"));
        QCOMPARE(program->BackupPath(), backupDir);
        QCOMPARE(program->QuitWay(), 2);
        QCOMPARE(program->KeepBackFile(), 7);
        QCOMPARE(program->MiniInTaskBar(), true);
        QCOMPARE(program->CheckNetBaseInfo(), !checkBefore);
        QCOMPARE(program->CheckNewPrice(), !checkBefore);
        QCOMPARE(program->ShowNews(), !checkBefore);
        QCOMPARE(disk.ReadString(QStringLiteral("BackUp"), QStringLiteral("BackUpPath"), QString()), backupDir);
        // The fallback of -1 is no valid choice, so a missing entry cannot pass for a stored one.
        QCOMPARE(disk.ReadInteger(QStringLiteral("BackUp"), QStringLiteral("QuitWay"), -1), 2);
        // A preference left as it was is not written.
        QCOMPARE(disk.ReadString(QStringLiteral("OnLine"), QStringLiteral("CheckNewPlug"), QStringLiteral("absent")),
                 QStringLiteral("absent"));
        QCOMPARE(disk.ReadInteger(QStringLiteral("BackUp"), QStringLiteral("KeepBackFile"), -1), 7);
    }

    // A ticked sound needs its file; an empty backup folder is refused. The
    // dialog stays open on the tab concerned and stores nothing.
    void optionsChecks_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("tab");
        QTest::newRow("sound without file") << "sound" << 0;
        QTest::newRow("no backup folder") << "backup" << 1;
    }
    void optionsChecks()
    {
        QFETCH(QString, fault);
        QFETCH(int, tab);
        const int quitWay = VtProgramObject()->QuitWay();
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TOptionForm *>(&dialog);
            form->show();
            // A valid change made beside the faulty field. It must not be stored either, which the
            // check after the dialog confirms: a refusal stores nothing at all, not just less.
            form->rbnQuitWay[2]->setChecked(true);
            if (fault == QLatin1String("sound")) {
                form->cbxSoundAlert->setChecked(true);
                form->edtSoundAlert->clear();
            } else {
                form->edtBackupPath->clear();
            }
            // Neither fault belongs to tab 3, so finding tab 0 or 1 current afterwards means that
            // the refusal itself moved there.
            form->pgcOption->setCurrentIndex(3);
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
            [&] {
                [&] { QCOMPARE(form->result(), 0); }();
                [&] { QCOMPARE(form->pgcOption->currentIndex(), tab); }();
            }();
            QTest::keyClick(form, Qt::Key_Escape);
            return form->result();
        });
        ExecuteOptionForm(0);
        QCOMPARE(VtProgramObject()->QuitWay(), quitWay);
    }

    // Opened on a later tab (from the backup dialog): that tab alone.
    void openedOnTheBackupTab()
    {
        TOptionForm form;
        // The tab is chosen before the form is shown. Opened on tab 0 the same form does show its
        // tab bar, as optionsRoundTrip checks.
        form.ShowTab(1);
        form.show();
        QCOMPARE(form.pgcOption->currentIndex(), 1);
        QVERIFY(!form.pgcOption->tabBar()->isVisible());
    }

    void fiscalMonth_data()
    {
        // The index counts from 0 while months count from 1, so index 3 is April and is stored as
        // 4; -1 means that nothing is selected. An empty balloon marks the row that is accepted.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<int>("stored");
        QTest::newRow("none chosen") << -1 << QStringLiteral("请选择月份！") << 1;
        QTest::newRow("the current month") << 0 << QStringLiteral("目前的财务年度首月已是1月份！") << 1;
        QTest::newRow("April") << 3 << QString() << 4;
    }
    void fiscalMonth()
    {
        QFETCH(int, index);
        QFETCH(QString, balloon);
        QFETCH(int, stored);
        QCOMPARE(VtDateTime()->FiscalMonth(), 1);
        bool ok = false;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TSetFiscalMonthForm *>(&dialog);
            form->show();
            form->cbxMonth->setCurrentIndex(index);
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
            // A refused choice leaves the dialog open with result 0, so it is closed by hand here;
            // otherwise the call that opened it would not return.
            if (form->result() == 0)
                form->reject();
            return form->result();
        });
        ok = ExecuteSetFiscalMonthForm();
        QCOMPARE(ok, balloon.isEmpty());
        QCOMPARE(NullToInt(m_book->Param(QStringLiteral("FISCALMONTH"))), stored);
    }

    void baseCurrency()
    {
        const int usd = VtGlobalObject()->Code().SC_USD();
        // A second currency in the book (the template holds only the yuan).
        VtGlobalObject()->ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price,PriceDate) "
                                                 "VALUES (:I,'美元','USD',7,'2024-01-01 00:00:00')"),
                                  QVariantList{usd});
        VtGlobalObject()->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName) "
                                                 "VALUES (:I,0,'美元','USD','2024-01-01 00:00:00',7,'美元')"),
                                  QVariantList{usd});
        // The rows were added by plain SQL, so the book is opened again to have it read with the
        // new currency before the dialog lists it.
        QVERIFY(m_book->Reopen());
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TSetBaseCurrForm *>(&dialog);
            form->show();
            // The current base is refused.
            form->cbxCurrency->setCurrentIndex(form->cbxCurrency->findData(VtGlobalObject()->Code().SC_BASECURR()));
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
            // The dialog must still be open after the refusal, because the same form is used for
            // the second, valid choice.
            [&] { QCOMPARE(form->result(), 0); }();
            form->cbxCurrency->setCurrentIndex(form->cbxCurrency->findData(usd));
            QTest::mouseClick(form->btnOK, Qt::LeftButton);
            return form->result();
        });
        QVERIFY(ExecuteSetBaseCurrForm());
        QCOMPARE(NullToInt(m_book->Param(QStringLiteral("BASECURR"))), usd);
        // Opening once more shows that the base currency comes back from the stored parameter and
        // was not merely changed in memory.
        QVERIFY(m_book->Reopen());
        QCOMPARE(VtGlobalObject()->Code().SC_BASECURR(), usd);
    }

    // The restart actions end the program right after their message.
    void restartAfterFiscalMonth()
    {
        int exits = 0;
        const auto previous = TOptionForm::RestartExit();
        // RestartExit gives a reference to the action that ends the program. It is swapped for a
        // counter, since the real one would end the test run as well.
        TOptionForm::RestartExit() = [&] { ++exits; };
        TAnsweringMessages messages;
        TRunnerScope scope([&](QDialog &dialog) {
            // One callable serves two dialogs: pressing the button in the options form opens the
            // month dialog, and the runner is entered a second time for it. Index 5 is June, which
            // differs from the current January and is therefore accepted.
            if (auto *month = qobject_cast<TSetFiscalMonthForm *>(&dialog)) {
                month->cbxMonth->setCurrentIndex(5);
                QTest::mouseClick(month->btnOK, Qt::LeftButton);
                return month->result();
            }
            auto *form = qobject_cast<TOptionForm *>(&dialog);
            [&] { QCOMPARE(form->lblFiscalMonth->text(), QStringLiteral("目前财务年度的首月是1月份")); }();
            [&] { QVERIFY(form->lblBaseCurr->text().startsWith(QStringLiteral("目前本币是"))); }();
            QTest::mouseClick(form->btnFiscalMonth, Qt::LeftButton);
            return form->result();
        });
        ExecuteOptionForm(4);
        // Put back before the first check that can return early. The replacement refers to the
        // local counter and must not outlive this function.
        TOptionForm::RestartExit() = previous;
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("财务年度首月设置成功，请在程序自动关闭后手工重启！")});
        QCOMPARE(exits, 1);
    }

    // Thinning keeps, per object, its first and newest day, each month's
    // last day and the day each month's end is priced at (the one in force
    // then); every row of a kept day stays. A share and a fund of one code
    // are two objects.
    void prunePriceHistory_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("rows"); // code[|type] day
        QTest::addColumn<QStringList>("left");
        // Each day here is the only one of its month and so also its last, which leaves nothing to
        // thin.
        QTest::newRow("one code, three months")
            << "HistCurrPrice" << QStringList{"USD 2024-01-01", "USD 2024-02-01", "USD 2024-03-01"}
            << QStringList{"USD 2024-01-01", "USD 2024-02-01", "USD 2024-03-01"};
        // the end of January is priced at 01-24, not the nearer 02-02 (not
        // yet known then), so 02-02 goes
        QTest::newRow("within a month: first, last and the days month ends take")
            << "HistCurrPrice"
            << QStringList{"USD 2024-01-03", "USD 2024-01-10", "USD 2024-01-17", "USD 2024-01-24", "USD 2024-02-02",
                           "USD 2024-02-14", "USD 2024-02-20", "USD 2024-03-18"}
            << QStringList{"USD 2024-01-03", "USD 2024-01-24", "USD 2024-02-20", "USD 2024-03-18"};
        // The one HKD row is first and newest at once. The two EUR rows share a day that is kept,
        // and thinning goes by day, so both remain.
        QTest::newRow("single rows and a doubled newest day")
            << "HistCurrPrice" << QStringList{"HKD 2024-01-05", "EUR 2024-03-01", "EUR 2024-03-01"}
            << QStringList{"HKD 2024-01-05", "EUR 2024-03-01", "EUR 2024-03-01"};
        // Taken by code alone, 02-05 would be neither the first day nor the last of its month and
        // would go. Per type it is the first day of type 1 and stays, while 02-12 goes because
        // 02-27 is the later February day.
        QTest::newRow("a share's newer prices leave the fund's alone")
            << "HistSecuPrice"
            << QStringList{"000011|2 2024-01-10", "000011|2 2024-01-20", "000011|1 2024-02-05", "000011|1 2024-02-12",
                           "000011|1 2024-02-27"}
            << QStringList{"000011|2 2024-01-10", "000011|2 2024-01-20", "000011|1 2024-02-05", "000011|1 2024-02-27"};
    }
    void prunePriceHistory()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, left);
        TGlobalObject *global = VtGlobalObject();
        const bool currencies = table == QLatin1String("HistCurrPrice");
        global->ExecSql(QStringLiteral("DELETE FROM ") + table);
        int id = 1;
        for (const QString &row : rows) {
            // "000011|2 2024-01-10" splits into the key parts 000011 and 2 and the date. A
            // currency row has no type, so its key is the code alone.
            const QStringList key = row.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('|'));
            const QString date = row.section(QLatin1Char(' '), 1) + QStringLiteral(" 00:00:00");
            if (currencies)
                global->ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (ID,StandardCode,PriceDate,Price) VALUES (:I,:C,:D,1)"),
                                QVariantList{id++, key.first(), date});
            else
                global->ExecSql(QStringLiteral("INSERT INTO HistSecuPrice (ID,StandardCode,PriceDate,Price,ObjeType) "
                                               "VALUES (:I,:C,:D,1,:T)"),
                                QVariantList{id++, key.first(), date, key.last().toInt()});
        }
        TPriceHistory::Thin(global, currencies);
        QStringList kept;
        // Rebuilds the text form of the input rows, with the type joined on for securities. IDs
        // were given out in input order, so sorting by them lets the result be compared with the
        // expected list directly.
        TVtQueryPtr query = global->OpenSql(
            QStringLiteral("SELECT StandardCode") + (currencies ? QString() : QStringLiteral("||'|'||ObjeType"))
            + QStringLiteral(",PriceDate FROM ") + table + QStringLiteral(" ORDER BY ID"));
        for (query->First(); !query->Eof(); query->Next())
            kept << query->Fields(0).AsString() + QLatin1Char(' ') + query->Fields(1).AsString().left(10);
        global->CloseSql(query);
        global->ExecSql(QStringLiteral("DELETE FROM ") + table);
        QCOMPARE(kept, left);
    }

    // 500 currency rows: not advised; 501: advised and ticked.
    void adviceThreshold_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("500") << 500 << false;
        QTest::newRow("501") << 501 << true;
    }
    void adviceThreshold()
    {
        QFETCH(int, rows);
        QFETCH(bool, ticked);
        TGlobalObject *global = VtGlobalObject();
        // One transaction for all rows: otherwise SQLite would commit each of the several hundred
        // inserts on its own, which is far slower.
        VtInTrans(*global, QStringLiteral("test"), QStringLiteral("fill"), [&] {
            global->ExecSql(QStringLiteral("DELETE FROM HistCurrPrice"));
            // The seconds repeat after 60 rows, so row 61 has the time of row 1. The advice
            // depends on the number of rows and not on distinct dates.
            for (int i = 1; i <= rows; ++i)
                global->ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (ID,StandardCode,PriceDate,Price) VALUES (:I,'USD',:D,1)"),
                                QVariantList{i, QStringLiteral("2020-01-01 00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0'))});
        });
        // Building the form is enough: it counts the rows and sets its tick and text without being
        // shown.
        TOptimizeBookForm form(m_book->path);
        QCOMPARE(form.cbxCurrPrice->isChecked(), ticked);
        QCOMPARE(form.lblCurrCount->text(), QStringLiteral("货币的历史汇率数据已有") + QString::number(rows)
                                                 + (ticked ? QStringLiteral("条，建议立即清理。")
                                                           : QStringLiteral("条，可暂时不清理。")));
    }

    // With nothing ticked the file still shrinks after rows were deleted,
    // and every table keeps its content; so too for a book opened by a
    // link or by another spelling of its path.
    void optimiseKeepsTheContent_data()
    {
        QTest::addColumn<QString>("opened"); // how the book was opened
        QTest::newRow("by its path") << "path";
        QTest::newRow("by a symbolic link") << "symlink";
        QTest::newRow("by a hard link") << "link";
        QTest::newRow("through ./ and //") << "spelling";
        QTest::newRow("by a relative path") << "relative";
    }
    void optimiseKeepsTheContent()
    {
        QFETCH(QString, opened);
        const QString before = QDir::currentPath();
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        const QString named = ReopenBookAs(*m_book, opened);
        QVERIFY(!named.isEmpty());
        TGlobalObject *global = VtGlobalObject();
        VtInTrans(*global, QStringLiteral("test"), QStringLiteral("fill"), [&] {
            for (int i = 1; i <= 3000; ++i)
                global->ExecSql(QStringLiteral("INSERT INTO HistSecuPrice (ID,StandardCode,PriceDate,Price) VALUES (:I,:C,'2020-01-01 00:00:00',1)"),
                                QVariantList{100000 + i, QStringLiteral("CODE%1").arg(i)});
        });
        // SQLite keeps the pages of deleted rows as free space inside the file, so the file stays
        // large until it is rebuilt. The IDs above 100000 mark the filler rows and spare
        // lower-numbered prices.
        global->ExecSql(QStringLiteral("DELETE FROM HistSecuPrice WHERE ID>100000"));
        // Rows and file size are both taken after the delete, so any shrinking comes from the
        // optimisation and not from the rows removed here.
        const QStringList rows = Dump(*global);
        const qint64 sizeBefore = QFileInfo(m_book->path).size();
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TOptimizeBookForm *>(&dialog);
            form->show();
            // Both boxes are cleared so that no price history is thinned; every table must then
            // match the earlier dump exactly.
            form->cbxCurrPrice->setChecked(false);
            form->cbxSecuPrice->setChecked(false);
            [&] {
                QCOMPARE(form->lblOldSize->text(),
                         QStringLiteral("账簿大小：") + VtFileSizeText(QFileInfo(m_book->path).size()));
            }();
            QTest::mouseClick(form->btnOptimize, Qt::LeftButton);
            [&] { QVERIFY(!form->btnOptimize->isEnabled()); }();
            [&] { QCOMPARE(form->lblHint->text(), QStringLiteral("已成功完成优化！")); }();
            [&] { QVERIFY(form->lblNewSize->text().startsWith(QStringLiteral("优化后大小："))); }();
            [&] { QVERIFY(form->lblNewSize->text().endsWith(QStringLiteral("%。"))); }();
            [&] { QVERIFY(form->NewSize() < form->OldSize()); }();
            QTest::mouseClick(form->btnClose, Qt::LeftButton);
            return form->result();
        });
        // The dialog gets the name the book was opened by, while the size is checked at the book's
        // own path. Rebuilding the file under the link's name, and leaving the book as it was,
        // would fail there.
        ExecuteOptimizeBookForm(named);
        QCOMPARE(Dump(*global), rows);
        QVERIFY(QFileInfo(m_book->path).size() < sizeBefore);
        // The book itself was compacted, whole: it opens by its own path.
        QVERIFY(m_book->Reopen());
        QCOMPARE(Dump(*VtGlobalObject()), rows);
    }

    void fileSizeIsCut()
    {
        const QString file = m_home.Path() + QStringLiteral("/size.bin");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 1535 / 1024 is 1.49902, cut to two decimals as 1.49, while rounding would give 1.50. The
        // raw amount counts ten-thousandths, so 1.49 is 14900.
        f.write(QByteArray(1535, 'x')); // 1.4990 KB
        // Closed before the size is asked for, because written bytes may still be in the buffer
        // until then.
        f.close();
        QCOMPARE(VtBookFileSizeKB(file), Money::FromRaw(14900));
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the .moc include below has to stay after their
// definitions.
VT_TEST_CLASS(TestBackupDialogs)
VT_TEST_CLASS(TestOptionDialogs)
#include "tst_shelldialogs.moc"
