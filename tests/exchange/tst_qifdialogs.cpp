// The QIF dialogs driven through the dialog runner: the checks in order, the
// account list without written-off accounts, the section an account's kind
// writes, and imports of categories only, of an .ofx without QIF headers and
// of a file that cannot be decoded.
#include "VtExchangeDialogKit.h"
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtWriteTarget.h"
#include "VtFileMode.h"

#include "QifExchangeFrm.h"
#include "VtBookMatch.h"
#include "VtTranObjectCategory.h"
#include "VtDateEdit.h"
#include "VtTBXControlsEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace exchangetest;

namespace {

// Runs the dialog through the script after choosing the file.
class TScript : public TFileDialogScript
{
public:
    // The script is captured by value, so it stays usable after the constructor's argument is
    // gone. The callable given to the base takes a plain QDialog, and the wrapper turns that into
    // the exchange form the scripts work with.
    TScript(std::function<void(TQifExchangeForm &)> script, QString file)
        : TFileDialogScript(
              [script](QDialog &d) {
                  // The cast is unchecked. It holds because the scripts in these tests are
                  // followed by ShowQifExportDlg() or ShowQifImportDlg(), whose forms derive from
                  // TQifExchangeForm; opening another dialog under a TScript would break it.
                  auto &form = static_cast<TQifExchangeForm &>(d);
                  // Pressing the button inside the file name box picks the file. It comes before
                  // the script, so a script starts with the name filled in and can still clear it,
                  // as the "file" row of exportChecks does.
                  QTest::mouseClick(form.vclfilename->ComboButton(), Qt::LeftButton);
                  script(form);
                  // Read after the script, so an accept caused by the OK button or a reject()
                  // called by the script is what gets reported.
                  return form.result();
              },
              std::move(file))
    {
    }
};

// findText() gives -1 for a name that is not in the list, and setting index -1 clears the
// selection. A misspelled or written-off account therefore behaves like no account chosen, not
// like an error at this line.
void ChooseAccount(TQifExchangeForm &f, const QString &name)
{
    f.vclaccount->setCurrentIndex(f.vclaccount->findText(name));
}

void Click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Apart from listsWithoutAnAccount, which opens a book of its own, the tests work on one fixture
// book that keeps what earlier rows imported. Checks on it therefore compare counts or digests
// from before and after, not absolute totals.
class TestQifDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Declared after m_dir because the book's file lies in that directory: members are destroyed
    // in reverse order, so the book goes before its directory even if cleanupTestCase did not run.
    std::unique_ptr<vttest::TFixtureBook> m_fixture;

    // Valid between initTestCase and cleanupTestCase; outside that span m_fixture is null and the
    // dereference is undefined.
    TGlobalObject &Book() const { return *m_fixture->Global(); }

private slots:
    void initTestCase()
    {
        StartKindTests();
        m_fixture = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    // Qt Test calls init() before each data row as well as each plain test. A failed QCOMPARE
    // leaves its function early and may skip a restore at the end, so the shared book is set as
    // the global one again here.
    void init() { SetVtGlobalObject(&Book()); }

    void exportChecks_data()
    {
        // The number names the one condition exportChecks() breaks: 0 the file, 1 the account, 2
        // the date range, 3 the choice of content. The rest of the form stays valid, so the
        // balloon can be traced to that condition.
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("file") << 0 << QStringLiteral("请选择文件保存目录！");
        QTest::newRow("account, categories only") << 1 << QStringLiteral("请选择要导出的收支流水的账户！");
        QTest::newRow("dates") << 2 << QStringLiteral("请正确设置开始日期及截止日期！");
        QTest::newRow("option") << 3 << QStringLiteral("您至少要选择一项导出内容");
    }
    void exportChecks()
    {
        QFETCH(int, failing);
        QFETCH(QString, balloon);
        const QString file = m_dir.filePath(QStringLiteral("checks.qif"));
        QString shown;
        TScript script([&](TQifExchangeForm &f) {
            if (failing == 0)
                f.vclfilename->clear();
            // Row 1 leaves the list at its initial index of -1 and switches to categories alone,
            // which shows that an account is asked for even when no records are to be exported.
            if (failing != 1)
                ChooseAccount(f, QStringLiteral("现金"));
            else {
                f.cbxtransact->setChecked(false);
                f.cbxcategory->setChecked(true);
            }
            // The smallest reversed range: with an end date of 31 December the start becomes 1
            // January of the next year.
            if (failing == 2)
                f.vclfromdate->SetDate(f.vclenddate->Date().AddDays(1));
            // Unticking this box has to leave nothing selected, so the row also depends on the
            // other content boxes being unticked when the form opens.
            if (failing == 3)
                f.cbxtransact->setChecked(false);
            Click(f.btnOk);
            // The balloon is read while the form is still open and compared after the dialog has
            // returned. A failing QCOMPARE inside the lambda would leave just the lambda, not the
            // test.
            shown = LastBalloon(f);
        }, file);
        ShowQifExportDlg();
        QCOMPARE(shown, balloon);
        QVERIFY(!QFile::exists(file));
    }

    // Both lists hold the accounts in list order, none written off.
    void accountLists()
    {
        QStringList expected;
        const TAccount *accounts = ::AcctList(Book());
        // Without at least one written-off account in the fixture, a form that filters nothing
        // would pass the comparison below, so the test insists on having one.
        bool anyWrittenOff = false;
        for (int i = 0; i < accounts->Count(); ++i) {
            if (accounts->Items(i)->WriteOff())
                anyWrittenOff = true;
            else
                expected << accounts->Items(i)->Name();
        }
        QVERIFY(anyWrittenOff);
        TQifExportForm exportForm;
        TQifImportForm importForm;
        // The casts give both list elements one pointer type; the loop's initializer list cannot
        // be deduced from two different form types.
        for (TQifExchangeForm *f : {static_cast<TQifExchangeForm *>(&exportForm), static_cast<TQifExchangeForm *>(&importForm)}) {
            // No dialog is run here, so the test fills the form by calling InitForm() itself
            // before reading the list.
            f->InitForm();
            QStringList names;
            for (int i = 0; i < f->vclaccount->count(); ++i)
                names << f->vclaccount->itemText(i);
            QCOMPARE(names, expected);
            // Nothing is preselected. The account row of exportChecks and the whole of
            // listsWithoutAnAccount rely on this.
            QCOMPARE(f->vclaccount->currentIndex(), -1);
        }
    }

    // An export that cannot be written is no success: aimed at the open
    // book (by any spelling of its name) or onto a full disk, the dialog
    // says why instead of "导出成功！", and what lay there stays as it was.
    void aFailedExportSaysWhy_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        // "name", "dotdot" and "link" are passed on to SpellPath(), while "full" is handled in the
        // test itself. The reason is a fragment looked for in the messages, not the whole text.
        QTest::newRow("the open book by its name") << QStringLiteral("name") << QStringLiteral("正在使用的账簿");
        QTest::newRow("the open book through ..") << QStringLiteral("dotdot") << QStringLiteral("正在使用的账簿");
        QTest::newRow("the open book by a link") << QStringLiteral("link") << QStringLiteral("正在使用的账簿");
        QTest::newRow("a full disk") << QStringLiteral("full") << QStringLiteral("文件超过了系统允许的大小");
    }
    void aFailedExportSaysWhy()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        vttest::TRecordingMessages messages;
        QTemporaryDir dir;
        const QString book = m_dir.filePath(QStringLiteral("fixture.vtb"));
        const bool full = target == QLatin1String("full");
        // For "full" the target is an ordinary file in a directory of its own; for the other rows
        // it is the open book itself, spelled in a different way.
        const QString file = full ? dir.filePath(QStringLiteral("导出.qif")) : vttest::SpellPath(book, target, dir.path());
        QVERIFY(!file.isEmpty());
        // The old content is written before the size limit is in force; these five bytes are what
        // must still be there afterwards.
        if (full)
            QVERIFY(vttest::WriteReadableFile(file, QByteArrayLiteral("older")));
        const QByteArray before = vttest::FileBytes(file);
        // Counting bills before and after shows that the open book still answers queries and has
        // kept its rows, which comparing file bytes alone would not show.
        const int lines = NullToInt(Book().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranBill")));
        {
            // A limit on file size plays the part of the full disk. It is set for that row alone
            // and ends with this block, so the checks below run without it.
            std::optional<vttest::TFileSizeLimit> limit;
            if (full)
                limit.emplace(100);
            TScript script([&](TQifExchangeForm &f) {
                ChooseAccount(f, QStringLiteral("信用卡"));
                // exportSection uses the same account and dates and succeeds, so a failure here
                // comes from the target and not from the choices made in the form.
                f.vclfromdate->SetDate(TDateTime::Encode(2013, 1, 1));
                f.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
                Click(f.btnOk);
            }, file);
            ShowQifExportDlg();
        }
        QVERIFY2(!messages.messages.contains(QStringLiteral("导出成功！")), qPrintable(messages.messages.join('|')));
        QVERIFY2(messages.messages.join('|').contains(reason), qPrintable(messages.messages.join('|')));
        QCOMPARE(vttest::FileBytes(file), before);
        QCOMPARE(NullToInt(Book().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranBill"))), lines);
    }

    // The account's kind picks the section.
    void exportSection_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("credit card") << QStringLiteral("信用卡") << QByteArray("!Type:CCard");
        QTest::newRow("securities") << QStringLiteral("股票") << QByteArray("!Type:Invst");
    }
    void exportSection()
    {
        QFETCH(QString, account);
        QFETCH(QByteArray, header);
        vttest::TRecordingMessages messages;
        const QString file = m_dir.filePath(QStringLiteral("out.qif"));
        // Both rows write to the same name. Removing the file first keeps the section left by the
        // previous row from being taken for this one's.
        QFile::remove(file);
        TScript script([&](TQifExchangeForm &f) {
            ChooseAccount(f, account);
            f.vclfromdate->SetDate(TDateTime::Encode(2013, 1, 1));
            f.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
            Click(f.btnOk);
        }, file);
        ShowQifExportDlg();
        QCOMPARE(messages.messages, QStringList{QStringLiteral("导出成功！")});
        const QByteArray text = ReadBytes(file);
        // The line end is part of the comparison, so the header must be the complete first line,
        // closed by CR and LF, with nothing in front of it.
        QVERIFY2(text.startsWith(header + "\r\n"), text.left(40).constData());
    }

    // Categories only: a batch of 0; an .ofx without QIF headers: 0; a file
    // that cannot be decoded: its reason and nothing written.
    void imports_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("categoriesOnly");
        QTest::addColumn<QString>("message");
        // The number of new SyncMaster rows expected. An import that enters no records still adds
        // one batch when the file could be read, which sets the first two rows apart from the
        // undecodable one.
        QTest::addColumn<int>("batches");
        QTest::newRow("categories only") << QByteArray("!Type:Cat\r\nN新分类\r\nE\r\n^\r\n") << QStringLiteral("c.qif") << true
                                         << QStringLiteral("成功导入0条记录！") << 1;
        QTest::newRow("ofx") << QByteArray("<OFX><BANKTRANLIST></BANKTRANLIST></OFX>") << QStringLiteral("b.ofx") << false
                             << QStringLiteral("成功导入0条记录！") << 1;
        // The byte FF occurs in neither UTF-8 nor GB18030, and FF FE in the middle of a file is no
        // byte order mark. The expected message fragment is the file's own name.
        QTest::newRow("undecodable") << QByteArray("!Type:Bank\r\nD2014-01-01\r\nT-1\r\nP\xff\xfe\xff\r\n^\r\n")
                                     << QStringLiteral("x.qif") << false << QStringLiteral("x.qif") << 0;
    }
    void imports()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, categoriesOnly);
        QFETCH(QString, message);
        QFETCH(int, batches);
        TGlobalObject &t = Book();
        const QString file = m_dir.filePath(name);
        WriteBytes(file, content);
        const QByteArray digest = BookDigest(t);
        const QString batchesSql = QStringLiteral("SELECT COUNT(*) FROM SyncMaster WHERE SyncCount=0");
        const int batchesBefore = NullToInt(t.SqlOneValue(batchesSql));
        vttest::TRecordingMessages messages;
        // Starts at -1 so that the later comparison with 0 cannot pass on a value the dialog never
        // returned.
        int result = -1;
        {
            TScript script([&](TQifExchangeForm &f) {
                ChooseAccount(f, QStringLiteral("现金"));
                if (categoriesOnly) {
                    f.cbxtransact->setChecked(false);
                    f.cbxcategory->setChecked(true);
                }
                Click(f.btnOk);
                // A refused import leaves the dialog open, and without this reject() it would go
                // on waiting for input.
                if (f.result() != QDialog::Accepted)
                    f.reject();
            }, file);
            result = ShowQifImportDlg();
        }
        // The return value is 0 both for a failed import and for one without records, so the
        // message and the batch count have to tell the two apart.
        QCOMPARE(result, 0);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages.value(0).contains(message), qPrintable(messages.messages.value(0)));
        QCOMPARE(NullToInt(t.SqlOneValue(batchesSql)) - batchesBefore, batches);
        if (batches == 0)
            QCOMPARE(BookDigest(t), digest);
        if (categoriesOnly)
            QVERIFY(t.InexCategoryList()->HasItemByName(QStringLiteral("新分类")));
    }

    // No account chosen: the account and category lists of a file go into
    // the book (so a new book can start from them); records still need an
    // account, and without one nothing is written.
    void listsWithoutAnAccount_data()
    {
        QTest::addColumn<bool>("records");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("lists only") << false << QString();
        QTest::newRow("records too") << true << QStringLiteral("请选择要导入收支流水的账户！");
    }
    void listsWithoutAnAccount()
    {
        QFETCH(bool, records);
        QFETCH(QString, balloon);
        VtTestBook fresh;
        TGlobalObject &t = *fresh.Global();
        // ShowQifImportDlg() takes no book as an argument and works on the global one, so the new
        // book has to be made global before the dialog opens.
        SetVtGlobalObject(&t);
        const QString file = m_dir.filePath(QStringLiteral("lists.qif"));
        // One account and one category, with no transaction section. In the "records too" row the
        // refusal therefore depends on the ticked box and not on what the file holds.
        WriteBytes(file, "!Account\r\nN新建行卡\r\nTBank\r\n^\r\n!Type:Cat\r\nN新开支\r\nE\r\n^\r\n");
        const QByteArray digest = BookDigest(t);
        vttest::TRecordingMessages messages;
        QString shown;
        {
            TScript script([&](TQifExchangeForm &f) {
                QCOMPARE(f.vclaccount->currentIndex(), -1);
                f.cbxaccount->setChecked(true);
                f.cbxcategory->setChecked(true);
                f.cbxtransact->setChecked(records);
                Click(f.btnOk);
                // Taken before reject() closes the form. In the "lists only" row no balloon is
                // expected, and the empty string in the data stands for that.
                shown = LastBalloon(f);
                if (f.result() != QDialog::Accepted)
                    f.reject();
            }, file);
            QCOMPARE(ShowQifImportDlg(), 0);
        }
        QCOMPARE(shown, balloon);
        if (records) {
            // The refusal is shown as a balloon alone: no message box appears and the digest stays
            // the same, so the lists are held back together with the records.
            QCOMPARE(messages.messages, QStringList());
            QCOMPARE(BookDigest(t), digest);
        } else {
            // Accounts and categories do not count as records, so the message says 0 although both
            // were added.
            QCOMPARE(messages.messages, QStringList{QStringLiteral("成功导入0条记录！")});
            QVERIFY(::AcctList(t)->FindItemName(QStringLiteral("新建行卡")));
            QVERIFY(t.InexCategoryList()->HasItemByName(QStringLiteral("新开支"), 1));
        }
        // The shared book is put back before "fresh" is destroyed at the end of the function, so
        // the global pointer does not outlive the book it points to.
        SetVtGlobalObject(&Book());
    }

    // A QIF file imported again is said before anything is entered: the
    // records the book holds are skipped, entered again, or nothing is
    // entered. Two genuine identical records are two records.
    void sameFileTwice_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("entered");
        QTest::newRow("skip") << int(mrYes) << 0;
        QTest::newRow("go on") << int(mrNo) << 3;
        QTest::newRow("cancel") << int(mrCancel) << 0;
    }
    void sameFileTwice()
    {
        QFETCH(int, answer);
        QFETCH(int, entered);
        TGlobalObject &t = Book();
        // The tag goes into the file name and the memos, because the rows share one book: the
        // records of "skip" must not count as already present when "go on" runs.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString file = m_dir.filePath(QStringLiteral("twice-%1.qif").arg(tag));
        // One record as text, put into the file twice below. With the bonus record that makes
        // three, of which two are identical.
        const QString coffee = QStringLiteral("D2014-12-01\r\nT-5.00\r\nP咖啡店\r\nM咖啡%1\r\nL早午晚餐\r\n^\r\n").arg(tag);
        WriteBytes(file, VtEncodeGB18030(QStringLiteral("!Type:Bank\r\n") + coffee + coffee
                                         + QStringLiteral("D2014-12-02\r\nT100\r\nP公司\r\nM奖金%1\r\nL奖金收入\r\n^\r\n")
                                               .arg(tag)));
        // For the "skip" row the condition becomes LIKE '%' || 'skip', which finds the comments
        // ending in that tag and so counts this row's records alone.
        const QString mine = QStringLiteral("SELECT COUNT(*) FROM TranRecord r JOIN TranDetail d ON d.DetailID=r.DetailID"
                                            " WHERE d.Comment LIKE '%' || '%1'").arg(tag);
        auto import = [&] {
            TScript script([&](TQifExchangeForm &f) {
                ChooseAccount(f, QStringLiteral("现金"));
                Click(f.btnOk);
                if (f.result() != QDialog::Accepted)
                    f.reject();
            }, file);
            return ShowQifImportDlg();
        };
        vttest::TRecordingMessages messages;
        // Three and not two: the identical coffees are both entered. The single message checked
        // next shows that a first import asks no question.
        QCOMPARE(import(), 3);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("成功导入3条记录！")});
        QCOMPARE(NullToInt(t.SqlOneValue(mine)), 3);
        // Emptied so that index 0 below is the first message of the second import.
        messages.messages.clear();
        const QByteArray digest = BookDigest(t);
        // The question, then "要查看未导入的原因吗？" declined.
        messages.answers = {answer, int(mrNo)};
        QCOMPARE(import(), entered);
        QCOMPARE(messages.messages.value(0), VtRepeatQuestion(3, 3));
        // Going on makes 3 + 3 = 6 records; skipping and cancelling leave the 3 from the first
        // import.
        QCOMPARE(NullToInt(t.SqlOneValue(mine)), 3 + entered);
        // Cancelling ends with the question itself, with no summary after it. Skipping adds a
        // summary of 0 imported and 3 left out. Both must leave the digest as it was after the
        // first import.
        if (answer == mrCancel) {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(BookDigest(t), digest);
        } else if (answer == mrYes) {
            QCOMPARE(messages.messages.size(), 2);
            QCOMPARE(messages.messages.at(1),
                     QStringLiteral("成功导入0条记录！另有3项未导入。\n要查看未导入的原因吗？"));
            QCOMPARE(BookDigest(t), digest);
        }
    }

    // A QIF export is the owner's alone, also over a file others could read.
    void exportIsTheOwnersAlone()
    {
        const QString file = m_dir.filePath(QStringLiteral("private.qif"));
        WriteBytes(file, "older");
        // Group and others may read the old file, so the export has to narrow the existing
        // permissions; merely writing into the file would keep them.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
        TScript script([&](TQifExchangeForm &f) {
            ChooseAccount(f, QStringLiteral("现金"));
            Click(f.btnOk);
        }, file);
        vttest::TRecordingMessages messages;
        ShowQifExportDlg();
        QCOMPARE(messages.messages, QStringList{QStringLiteral("导出成功！")});
        QVERIFY(ReadBytes(file).startsWith("!Type:"));
        // Qt reports the current user's rights in separate User flags beside the Owner flags.
        // Those two are masked out, and a bit left for group or others fails the comparison.
        QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

VT_TEST_CLASS(TestQifDialogs)
#include "tst_qifdialogs.moc"
