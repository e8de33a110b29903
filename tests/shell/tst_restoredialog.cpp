// The restore dialog on a household's book with three backups of its own and
// one of another book: which backup is offered first, what the question
// says, the copy of the replaced book that lets a restore be taken back, and
// the reason given for every restore that is refused.
#include "VtTest.h"

#include "ShellTestKit.h"

#include "PassWordFrm.h"
#include "RestoreSelectFrm.h"
#include "VtAccount.h"
#include "VtBook.h"
#include "VtBookDialogs.h"
#include "VtFileMode.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtLedgerDigest.h"
#include "VtQuestionDefault.h"
#include "VtTranObjectCategory.h"
#include "VtSettings.h"
#include "VtTransact.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QPushButton>

using namespace vtshelltest;

namespace {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file under the folders, with its path below Home.
QStringList FilesUnder(const QString &home, const QStringList &folders)
{
    QStringList files;
    for (const QString &folder : folders) {
        QDirIterator it(home + QLatin1Char('/') + folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(home).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

void Pin(int y, int m, int d, int hh, int mm, int ss)
{
    TDateTime::PinNow(TDateTime::Encode(y, m, d, hh, mm, ss));
}

} // namespace

class TestRestoreDialog : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    QString m_skip;
    // Built once; each test restores over a fresh copy of it.
    std::unique_ptr<vttest::TFixtureBook> m_fixture;
    std::unique_ptr<TOpenBook> m_open;
    TVtBook *m_book = nullptr;
    QString m_path;    // the open book, 我的账本
    QString m_manual;  // its manual backup, 2014-11-02 09:15:01
    QString m_auto1;   // its automatic backups, 2014-12-31 21:40:07
    QString m_auto2;   //                  and 2015-01-10 18:05:33
    QString m_parents; // a backup of 父母账本, 2015-01-12 08:00:00
    int m_backedUp = 0; // the records the backups hold

    QString Work() const { return m_home.Path() + QStringLiteral("/work/"); }
    QString Master() const { return m_home.Path() + QStringLiteral("/master.vtb"); }

    // A record entered after the last backup: what a wrong restore loses.
    void EnterNewRecord()
    {
        TGlobalObject &g = *VtGlobalObject();
        std::unique_ptr<TTransact> t = CreateTransact(ttExpense, &g);
        t->SetTranDate(TDateTime::Encode(2015, 1, 14));
        t->SetAcctIDA(AcctList(g)->FindItemName(QStringLiteral("现金"))->ID());
        t->SetCreditA(*Money::Parse(QStringLiteral("66")));
        t->SetCategoryID(g.InexCategoryList()->GetIDByName(QStringLiteral("手机费"), 1));
        QVERIFY(t->Add());
    }
    int Records() const
    {
        return NullToInt(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT count(*) FROM TranRecord")));
    }
    // The records entered after the backups.
    int NewRecords() const { return Records() - m_backedUp; }

private slots:
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        if (!m_skip.isEmpty())
            return;
        QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false"));
        VtRegisterLedger();
        m_fixture = std::make_unique<vttest::TFixtureBook>(Master());
        m_fixture->Close();
    }
    void cleanupTestCase()
    {
        m_fixture.reset();
        m_home.Restore();
    }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        m_home.Clear();
        QDir(Work()).removeRecursively();
        m_open = std::make_unique<TOpenBook>(m_home);
        m_book = m_open->book.get();
        m_book->CloseBook(false);
        m_path = m_home.DataPath() + QStringLiteral("我的账本.vtb");
        QVERIFY(QFile::copy(Master(), m_path));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(m_book->OpenBook(m_path));

        // Backups as the program makes them: by hand, automatically on quit,
        // and one of the parents' book kept in the same place.
        m_manual = Work() + QStringLiteral("我的账本手工备份.vtz");
        Pin(2014, 11, 2, 9, 15, 1);
        QVERIFY(m_book->BackUpBook(m_path, m_manual));
        Pin(2014, 12, 31, 21, 40, 7);
        m_auto1 = m_book->GetAutoBackUpFileName();
        QVERIFY(m_book->QuitBackUpBook(m_path, m_auto1, true));
        Pin(2015, 1, 10, 18, 5, 33);
        m_auto2 = m_book->GetAutoBackUpFileName();
        QVERIFY(m_book->QuitBackUpBook(m_path, m_auto2, true));
        const QString parentsBook = MakeTestBook(m_home.DataPath(), QStringLiteral("父母账本.vtb"));
        m_parents = Work() + QStringLiteral("父母账本备份.vtz");
        Pin(2015, 1, 12, 8, 0, 0);
        QVERIFY(m_book->BackUpBook(parentsBook, m_parents));
        Pin(2015, 1, 15, 20, 30, 0);
        m_backedUp = Records();
        EnterNewRecord();
        QCOMPARE(NewRecords(), 1);
    }
    void cleanup()
    {
        SetVtFreeSpaceProbe({});
        m_open.reset();
        m_book = nullptr;
        TDateTime::PinNow(vttest::FixtureToday());
    }

    // Newest first, each dated to the second with its book; the parents'
    // backup, though the newest, is marked and not the one offered.
    void theNewestBackupOfTheOpenBookIsOffered()
    {
        TRestoreSelectForm form(*m_book);
        const QList<QStringList> rows = {
            {"2015-01-12 08:00:00", "父母账本（其它账簿）", m_parents},
            {"2015-01-10 18:05:33", "我的账本", m_auto2},
            {"2014-12-31 21:40:07", "我的账本", m_auto1},
            {"2014-11-02 09:15:01", "我的账本", m_manual},
        };
        QCOMPARE(form.GridBack->RowCount(), int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(form.GridBack->Cells(0, r + 1), rows[r][0]);
            QCOMPARE(form.GridBack->Cells(1, r + 1), rows[r][1]);
            QCOMPARE(form.GridBack->Cells(3, r + 1), rows[r][2]);
        }
        QCOMPARE(form.GridBack->Row(), 2);
        QCOMPARE(form.BackFile(), m_auto2);
    }

    // The question names the open book with its last change and the backup
    // with its date, and says so when the backup is another book's.
    void theQuestionNamesTheBookAndBothDates_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("backupLine");
        QTest::addColumn<bool>("otherBook");
        QTest::newRow("the newest of this book") << 2 << "备份：“我的账本”的备份，备份于2015-01-10 18:05:33。" << false;
        QTest::newRow("the oldest of this book") << 4 << "备份：“我的账本”的备份，备份于2014-11-02 09:15:01。" << false;
        QTest::newRow("the parents' book") << 1 << "备份：“父母账本”的备份，备份于2015-01-12 08:00:00。" << true;
    }
    void theQuestionNamesTheBookAndBothDates()
    {
        QFETCH(int, row);
        QFETCH(QString, backupLine);
        QFETCH(bool, otherBook);
        const QString changed = QFileInfo(m_path).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        const QString digest = vttest::LedgerDigest(*VtGlobalObject());
        const QByteArray bytes = Bytes(m_path);
        TAnsweringMessages messages({mrNo});
        QString chosen;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TRestoreSelectForm *>(&dialog);
            form->show();
            form->GridBack->SelectRow(row);
            chosen = form->BackFile();
            QTest::mouseClick(form->btnRestore, Qt::LeftButton);
            if (form->result() == 0)
                QTest::keyClick(form, Qt::Key_Escape);
            return form->result();
        });
        QVERIFY(!ExecuteRestoreSelectForm(*m_book));
        QCOMPARE(messages.messages.size(), 1);
        const QString question = messages.messages.at(0);
        QVERIFY2(question.startsWith(QStringLiteral("您的财务数据将从备份文件") + chosen), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("当前账簿：“我的账本”，最后修改于") + changed + QStringLiteral("。")),
                 qPrintable(question));
        QVERIFY2(question.contains(backupLine), qPrintable(question));
        QCOMPARE(question.contains(QStringLiteral("注意：这不是当前账簿“我的账本”的备份，而是另一个账簿“父母账本”的备份！")),
                 otherBook);
        // Enter does not restore another book's backup: "否" is the default.
        QCOMPARE(messages.buttonSets.at(0), otherBook ? TMsgDlgButtons(mbYes | mbNo | mbDefaultNo)
                                                      : TMsgDlgButtons(mbYes | mbNo));
        QVERIFY(question.endsWith(QStringLiteral("确认要这样操作吗？")));
        // Answered no: nothing changed.
        QCOMPARE(vttest::LedgerDigest(*VtGlobalObject()), digest);
        QCOMPARE(Bytes(m_path), bytes);
    }

    // Enter twice restores the newest backup of this book; the book it
    // replaced is kept as a backup of its own, offered first the next time,
    // and restoring it brings the new record back. The copies are not
    // automatic backups: the automatic clean-up never counts or deletes them.
    void aRestoreCanBeTakenBack()
    {
        const QString before = vttest::LedgerDigest(*VtGlobalObject());
        TAnsweringMessages messages({mrYes, mrYes});
        QString offered;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TRestoreSelectForm *>(&dialog);
            form->show();
            offered = form->BackFile();
            QTest::keyClick(form->GridBack, Qt::Key_Return);
            return form->result();
        });
        QVERIFY(ExecuteRestoreSelectForm(*m_book));
        QCOMPARE(offered, m_auto2);
        QVERIFY(m_book->Opened());
        QCOMPARE(m_book->ActiveBookFile(), m_path);
        QCOMPARE(NewRecords(), 0);
        const QString copy = m_book->RestoreCopy();
        QCOMPARE(copy, m_home.DataPath() + QStringLiteral("我的账本2015年01月15日20时30分00秒恢复前备份.vtz"));
        QCOMPARE(vttest::FileMode(copy), 0600);
        QVERIFY(messages.messages.at(0).contains(QStringLiteral("恢复前，当前账簿会先另存为一份“恢复前备份”")));

        // The copy is the newest backup of this book now; it is offered.
        QVERIFY(ExecuteRestoreSelectForm(*m_book));
        QCOMPARE(offered, copy);
        QCOMPARE(NewRecords(), 1);
        QCOMPARE(vttest::LedgerDigest(*VtGlobalObject()), before);
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY(messages.messages.at(1).contains(QStringLiteral("备份：“我的账本”的备份，备份于2015-01-15 20:30:00。")));
        // Taking it back kept the other state too, under a name of its own
        // (the same second), and left the first copy as it was.
        const QString second = m_book->RestoreCopy();
        QCOMPARE(second, m_home.DataPath() + QStringLiteral("我的账本2015年01月15日20时30分00秒恢复前备份(2).vtz"));
        QVERIFY(QFile::exists(copy));
        {
            const QString probe = Work() + QStringLiteral("probe.vtb");
            QVERIFY(TVtPack::UnPackBook(second, probe, QString()));
            TVtDataBase db;
            db.OpenDB(probe);
            QCOMPARE(NullToInt(db.SqlOneValue(QStringLiteral("SELECT count(*) FROM TranRecord"))), m_backedUp);
            db.CloseDB();
        }

        // Two automatic backups kept: the older of this book's goes, the
        // copies and the parents' backup stay.
        VtProgramObject()->SetKeepBackFile(2);
        Pin(2015, 1, 15, 22, 0, 0);
        const QString auto3 = m_book->GetAutoBackUpFileName();
        QVERIFY(m_book->QuitBackUpBook(m_path, auto3, true));
        QVERIFY(!QFile::exists(m_auto1));
        QVERIFY(QFile::exists(m_auto2));
        QVERIFY(QFile::exists(auto3));
        QVERIFY(QFile::exists(copy));
        QVERIFY(QFile::exists(second));
        QVERIFY(QFile::exists(m_parents));
    }

    // A protected book closed after its password was refused is replaced
    // only by whoever gives that password: the prompt comes before the
    // question, and a refused prompt restores nothing.
    void aRefusedPasswordRestoresNothing_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("password given") << true;
        QTest::newRow("prompt cancelled") << false;
    }
    void aRefusedPasswordRestoresNothing()
    {
        QFETCH(bool, given);
        QVERIFY(m_book->SetPassword(QStringLiteral("家里的密码"), QString()));
        m_book->CloseBook(false);
        QVERIFY(m_book->OpenBook(m_path));
        // Six wrong passwords closed it.
        m_book->CloseBook(false);
        const QByteArray bytes = Bytes(m_path);
        TAnsweringMessages messages({mrYes});
        int prompts = 0;
        TRunnerScope scope([&](QDialog &dialog) {
            if (auto *prompt = qobject_cast<TPassWordForm *>(&dialog)) {
                ++prompts;
                prompt->show();
                if (!given)
                    return int(mrCancel);
                prompt->vclold->SetHrText(QStringLiteral("家里的密码"));
                QTest::mouseClick(prompt->btnOK, Qt::LeftButton);
                return prompt->result();
            }
            auto *form = qobject_cast<TRestoreSelectForm *>(&dialog);
            form->show();
            QTest::mouseClick(form->btnRestore, Qt::LeftButton);
            if (form->result() == 0)
                QTest::keyClick(form, Qt::Key_Escape);
            return form->result();
        });
        QCOMPARE(ExecuteRestoreSelectForm(*m_book), given);
        QCOMPARE(prompts, 1);
        QCOMPARE(messages.messages.size(), given ? 1 : 0);
        QCOMPARE(m_book->Opened(), given);
        if (!given)
            QCOMPARE(Bytes(m_path), bytes);
        else
            QCOMPARE(NewRecords(), 0);
    }

    // With no book open the question says that a new book is made, under
    // the name of the backup's book and where; the book the user last
    // opened stays the one the next start opens.
    void aRestoreWithNoBookOpenMakesANewBook()
    {
        m_book->CloseBook(false);
        m_book->SetActiveBookFile(QString());
        VtSetSettingValue(QStringLiteral("LastedFile"), m_path);
        const QByteArray bytes = Bytes(m_path);
        TAnsweringMessages messages({mrYes});
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TRestoreSelectForm *>(&dialog);
            form->show();
            form->GridBack->SelectRow(2);
            QTest::mouseClick(form->btnRestore, Qt::LeftButton);
            return form->result();
        });
        QVERIFY(ExecuteRestoreSelectForm(*m_book));
        // Beside the backup, where the book itself lies: a name of its own.
        const QString made = QFileInfo(m_auto2).absolutePath() + QStringLiteral("/我的账本(2).vtb");
        QCOMPARE(messages.messages.size(), 1);
        const QString question = messages.messages.at(0);
        QVERIFY2(question.contains(QStringLiteral("新建一个账簿“我的账本(2)”，保存为“%1”，不会覆盖已有的账簿").arg(made)),
                 qPrintable(question));
        QVERIFY(!question.contains(QStringLiteral("当前打开的账簿数据将被覆盖")));
        QCOMPARE(m_book->ActiveBookFile(), made);
        QVERIFY(m_book->Opened());
        QCOMPARE(Bytes(m_path), bytes);
        QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), m_path);
    }

    // Every refused restore says why, on both ways of choosing a backup, and
    // leaves the book's bytes, its rows and the folders as they were, with
    // the book open.
    void aRefusedRestoreSaysWhy_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // %1: the backup
        const QString damaged = QStringLiteral("备份文件“%1”已损坏，无法从中恢复账簿。账簿没有改变。");
        const QString locked = QStringLiteral("备份文件“%1”设有备份密码，或者备份密码不正确，无法解开。账簿没有改变。");
        const QString missing = QStringLiteral("备份文件“%1”不存在（可能已被移动或删除），账簿没有恢复。");
        const QString full = QStringLiteral("磁盘空间不足，账簿没有恢复：");
        for (const char *way : {"恢复", "选择其它备份"}) {
            const QString w = QString::fromUtf8(way);
            QTest::addRow("%s: a damaged byte", way) << w << "damaged" << damaged;
            QTest::addRow("%s: protected by a backup password", way) << w << "protected" << locked;
            QTest::addRow("%s: the file is gone", way) << w << "missing" << missing;
            QTest::addRow("%s: the disk is full", way) << w << "full" << full;
        }
    }
    void aRefusedRestoreSaysWhy()
    {
        QFETCH(QString, way);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        RegisterShellBookDialogs();
        const bool fromList = way == QStringLiteral("恢复");
        // From the list: the newest backup of the book, spoilt; chosen
        // elsewhere: a file in the downloads.
        const QString backup = fromList ? m_auto2 : Work() + QStringLiteral("下载/备份.vtz");
        QDir().mkpath(Work() + QStringLiteral("下载"));
        if (kind == QLatin1String("damaged")) {
            QByteArray bytes = Bytes(m_auto2);
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
            QVERIFY(WriteBytes(backup, bytes));
        } else if (kind == QLatin1String("protected")) {
            // A backup made for the cloud disk with a password of its own.
            QVERIFY(TVtPack::PackBook(m_path, backup, QStringLiteral("家里的密码")));
        } else if (kind == QLatin1String("full")) {
            if (!fromList)
                QVERIFY(QFile::copy(m_auto2, backup));
            SetVtFreeSpaceProbe([](const QString &) { return qint64(4096); });
        }
        // The file goes while the dialog is open (from the list), or is a
        // name typed for a file that is not there.
        const bool gone = kind == QLatin1String("missing");
        if (gone && !fromList)
            QFile::remove(backup);
        const QString expected = kind == QLatin1String("full") ? reason : reason.arg(backup);

        const QString digest = vttest::LedgerDigest(*VtGlobalObject());
        const QByteArray bytes = Bytes(m_path);
        // The data folder (the book and the automatic backups) and the
        // folder of the other backups.
        const QStringList folders{QStringLiteral("Documents"), QStringLiteral("work")};
        QStringList files = FilesUnder(m_home.Path(), folders);
        if (gone)
            files.removeAll(QDir(m_home.Path()).relativeFilePath(backup));
        TAnsweringMessages messages({mrYes});
        bool stayedOpen = false;
        TRunnerScope scope([&](QDialog &dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->show();
                files->selectFile(backup);
                static_cast<QDialog *>(files)->accept();
                return files->result();
            }
            auto *form = qobject_cast<TRestoreSelectForm *>(&dialog);
            form->show();
            if (fromList) {
                [&] { QCOMPARE(form->BackFile(), backup); }();
                if (gone)
                    QFile::remove(backup);
                QTest::mouseClick(form->btnRestore, Qt::LeftButton);
            } else {
                QTest::mouseClick(form->btnOther, Qt::LeftButton);
            }
            stayedOpen = form->result() == 0;
            QTest::keyClick(form, Qt::Key_Escape);
            return form->result();
        });
        QVERIFY(!ExecuteRestoreSelectForm(*m_book));
        QVERIFY(stayedOpen);
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY2(messages.messages.at(0).startsWith(QStringLiteral("您的财务数据将从备份文件") + backup),
                 qPrintable(messages.messages.at(0)));
        QVERIFY2(messages.messages.at(1).startsWith(expected), qPrintable(messages.messages.at(1)));
        QVERIFY(m_book->Opened());
        QCOMPARE(m_book->ActiveBookFile(), m_path);
        QCOMPARE(vttest::LedgerDigest(*VtGlobalObject()), digest);
        QCOMPARE(NewRecords(), 1);
        QCOMPARE(Bytes(m_path), bytes);
        QCOMPARE(FilesUnder(m_home.Path(), folders), files);
        QCOMPARE(m_book->RestoreCopy(), QString());
    }
};

VT_TEST_CLASS(TestRestoreDialog)
#include "tst_restoredialog.moc"
