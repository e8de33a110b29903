/*
 * Tests the reading of encrypted zip archives, then the dialog that downloads reference data and
 * installs it in the open book. A local fake HTTP server plays both the feed and the file server,
 * with feeds and archives built by the helpers at the top. A dialog test sets the replies, waits
 * for the list, starts the run, waits for its end, then checks grids, status text and the dates
 * stored in the InfoDate table. The first dialog class puts a recording reader behind the dialog,
 * steered through fields of the fixture; the second runs the exchange library's own reader.
 * Settings, reader factory and commands are shared state, so they are set up or put back around
 * the tests.
 */
#include "VtTest.h"

#include "DmUnit.h"
#include "InfoUpdateUnit.h"
#include "ShellTestKit.h"
#include "VtCommands.h"
#include "VtError.h"
#include "VtFakeHttpServer.h"
#include "VtGrid.h"
#include "VtInfoArchive.h"
#include "VtNetUpdateReader.h"
#include "VtSettings.h"
#include "VtUiServices.h"
#include "VtTranObjectCurrency.h"
#include "VtXMLKinds.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <zip.h>

namespace {

// A zip archive of the entries (name, data), each encrypted with the
// password (AES-256, as the maker's packer writes them).
QByteArray MakeArchive(const QList<QPair<QString, QByteArray>> &entries, const QString &password,
                       const QStringList &folders = {})
{
    // The archive goes through a real file, since zip_open works on a path. The folder is removed
    // when the function returns, after readAll has copied the bytes out.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/a.zip");
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        qFatal("cannot create a test archive");
    // libzip takes names and passwords as C strings, so both are passed as UTF-8, and
    // ZIP_FL_ENC_UTF_8 marks the names as such.
    const QByteArray key = password.toUtf8();
    // Folders are added before the files and so come first in the archive. They get no encryption,
    // having no data.
    for (const QString &folder : folders)
        zip_dir_add(za, folder.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    for (const auto &entry : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so the entries must stay alive and unchanged until then; they do, as the
        // caller's list is held by reference.
        zip_source_t *source = zip_source_buffer(za, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        const zip_int64_t index = zip_file_add(za, entry.first.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // Encryption is set per entry, by the index zip_file_add returned. An entry left out here
        // would be stored in the clear and would open under any password.
        zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, key.constData());
    }
    // zip_close does the actual writing, so the file can be read back only after it has succeeded.
    if (zip_close(za) < 0)
        qFatal("cannot write a test archive");
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Packs entries under the password from GetInfoUpdatePassword, for archives that the dialog itself
// has to open. MakeArchive is called directly where a test picks its own password.
QByteArray InfoArchive(const QList<QPair<QString, QByteArray>> &entries)
{
    return MakeArchive(entries, GetInfoUpdatePassword());
}

// One row of the feed's file list. Tests fill it by position, so the order of the fields matters:
// name, date, comment, path become InfoName, LatestDate, Comment and FileName.
struct TFeedFile
{
    QString name, date, comment, path;
};

// Builds the feed document. Values are pasted in without XML escaping, so they must hold no
// quotes, ampersands or angle brackets; news is raw markup, put inside NewsList as given. The hint
// text is present whatever the code is, and code 201 in listFailures shows when the dialog uses
// it.
QByteArray Feed(const QList<TFeedFile> &files, const QString &code = QStringLiteral("200"),
                const QString &news = QString())
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><ServerInfo><CodeInfo>")
                   + code + QStringLiteral("</CodeInfo><HintInfo>服务器维护中，请稍后再试</HintInfo></ServerInfo><FileList>");
    // The arg call with four strings replaces the markers in one pass, so a percent sign and digit
    // inside a value is not replaced again.
    for (const TFeedFile &file : files)
        text += QStringLiteral("<File InfoName=\"%1\" LatestDate=\"%2\" Comment=\"%3\" FileName=\"%4\"/>")
                    .arg(file.name, file.date, file.comment, file.path);
    text += QStringLiteral("</FileList><NewsList>") + news + QStringLiteral("</NewsList></Root>");
    return text.toUtf8();
}

// What the stand-in reader received for one document.
struct TReadCall
{
    // Reader class names such as TSecurityXML, sorted, and not the kind names that the feed uses.
    QStringList kindsOn;
    bool onlySecu = false;
    bool onlyFund = false;
    QByteArray data;
};

// The reference-data reader as the shell sees it, recording every document
// with the kinds switched on at that moment.
class TRecordingReader : public TVtNetUpdateReader
{
public:
    // notes: what the reader reports as not taken, for each document;
    // takes: whether it takes a row of each document.
    explicit TRecordingReader(QList<TReadCall> *calls, std::function<void()> *during, const QStringList *notes,
                              const bool *takes)
        : m_calls(calls), m_during(during), m_notes(notes), m_takes(takes)
    {
    }
    // The set makes a repeated switch-on harmless. Every class name is accepted, known or not, so
    // what a test sees in kindsOn is purely what the dialog asked for.
    bool SetNeedFromXML(const QString &readerClass, bool value) override
    {
        if (value)
            m_on.insert(readerClass);
        else
            m_on.remove(readerClass);
        return true;
    }
    void NetUpdateFromStream(const QByteArray &stream, bool onlySecu, bool onlyFund, const QString &) override
    {
        // QSet has no fixed order, so the names are sorted to give the tests a stable list to
        // compare.
        QStringList on(m_on.begin(), m_on.end());
        on.sort();
        // Recorded before the hook runs, so a document that is stopped halfway still counts as one
        // call.
        m_calls->append({on, onlySecu, onlyFund, stream});
        // The stopped flag starts afresh with each document, but m_canContinue does not: after a
        // stop, later documents also end as stopped until SetCanContinueImport(true) is called.
        m_stopped = false;
        // The hook runs while the dialog is in the middle of installing a document. A test uses it
        // to press keys or buttons at that moment, and a stop pressed there reaches
        // SetCanContinueImport before the check below.
        if (*m_during)
            (*m_during)();
        // The same notes are sent for each document, so one note and an archive of two entries
        // give two notes in the dialog.
        for (const QString &note : *m_notes)
            if (OnNetUpdateNote)
                OnNetUpdateNote(QStringLiteral("股票收盘价"), note);
        // A row is reported as taken only when no stop came in. With m_takes false the document
        // ends normally but without a taken row, which is how nothingTakenKeepsTheDate gets its
        // case.
        if (!m_canContinue)
            m_stopped = true;
        else if (*m_takes && OnNetUpdateItem)
            OnNetUpdateItem(QStringLiteral("股票收盘价"), QStringLiteral("一行"));
    }
    void SetCanContinueImport(bool value) override { m_canContinue = value; }
    bool Stopped() const override { return m_stopped; }

private:
    // These four point into the test fixture, so a test can change the behaviour after the reader
    // was made, and the recorded calls outlive the reader. The fixture must therefore outlive the
    // reader.
    QList<TReadCall> *m_calls;
    std::function<void()> *m_during;
    const QStringList *m_notes;
    const bool *m_takes;
    QSet<QString> m_on;
    bool m_canContinue = true;
    bool m_stopped = false;
};

// The texts of one grid column from row 1 down. Row 0 is the heading row and is left out, so a
// grid without data rows gives an empty list.
QStringList Column(const VtGrid *grid, int col)
{
    QStringList cells;
    for (int row = 1; row < grid->RowCount(); ++row)
        cells << grid->Cells(col, row);
    return cells;
}

// The InfoDate of a kind as SQL date text, or "(none)" when the query gives null, as it does for a
// kind without a row. The marker keeps that case apart from a real date.
QString StoredDate(const QString &kind)
{
    const QVariant value = VtGlobalObject()->SqlOneValue(
        QStringLiteral("SELECT InfoDate FROM InfoDate WHERE InfoType=:AType"), QVariantList{kind});
    return value.isNull() ? QStringLiteral("(none)") : DateToSqlStr(NullToDate(value));
}

// Shows the dialog and waits for the list.
bool WaitForList(TInfoUpdateForm &form)
{
    // The spy is connected before the dialog is shown, so the signal cannot slip by. The signal
    // also comes when the list could not be had, so true means the attempt ended within ten
    // seconds, not that there is a list.
    QSignalSpy done(&form, &TInfoUpdateForm::FileListDone);
    form.show();
    return done.wait(10000);
}

// "下一步", and the wait for the end of the run.
bool RunUpdate(TInfoUpdateForm &form)
{
    // The run may end while the click is still being handled. Waiting then would look for a second
    // signal and time out, so the count is checked first.
    QSignalSpy finished(&form, &TInfoUpdateForm::UpdateFinished);
    QTest::mouseClick(form.btnnext, Qt::LeftButton);
    return finished.count() > 0 || finished.wait(20000);
}

} // namespace

// ---------------------------------------------------------------------------

class TestInfoArchive : public QObject
{
    Q_OBJECT
private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("names");

        // The names are out of alphabetical order on purpose: a reader that sorted them would fail
        // the first row. The 3000 bytes of a.xml are what the cap row measures against.
        const QList<QPair<QString, QByteArray>> two = {{QStringLiteral("b.xml"), "<ROOT/>"},
                                                        {QStringLiteral("a.xml"), QByteArray(3000, 'x')}};
        QTest::newRow("entries in archive order")
            << MakeArchive(two, QStringLiteral("pw")) << QStringLiteral("pw") << qint64(1 << 20) << true
            << QStringList{QStringLiteral("b.xml"), QStringLiteral("a.xml")};
        // The archive holds the folder d and the file d/x.xml. Only the file may come back, and it
        // keeps its folder in the name.
        QTest::newRow("folders skipped")
            << MakeArchive({{QStringLiteral("d/x.xml"), "<ROOT/>"}}, QStringLiteral("pw"), {QStringLiteral("d")})
            << QStringLiteral("pw") << qint64(1 << 20) << true << QStringList{QStringLiteral("d/x.xml")};
        QTest::newRow("wrong password") << MakeArchive(two, QStringLiteral("pw")) << QStringLiteral("other")
                                        << qint64(1 << 20) << false << QStringList();
        // 2999 is one byte below the size of a.xml, while b.xml with its 7 bytes fits. One entry
        // over the cap must fail the whole read.
        QTest::newRow("entry over the cap") << MakeArchive(two, QStringLiteral("pw")) << QStringLiteral("pw")
                                            << qint64(2999) << false << QStringList();
        // A server may answer with an HTML page in place of the file, so such bytes must give an
        // error and not an empty success.
        QTest::newRow("not an archive") << QByteArray("<html>not found</html>") << QStringLiteral("pw")
                                        << qint64(1 << 20) << false << QStringList();
        QTest::newRow("empty") << QByteArray() << QStringLiteral("pw") << qint64(1 << 20) << false << QStringList();
        QByteArray cut = MakeArchive(two, QStringLiteral("pw"));
        // A zip without a comment ends in a 22-byte end record that leads to the directory.
        // Cutting 40 bytes takes that record and part of the directory before it.
        cut.chop(40);
        QTest::newRow("cut short") << cut << QStringLiteral("pw") << qint64(1 << 20) << false << QStringList();
    }
    void read()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, password);
        QFETCH(qint64, cap);
        QFETCH(bool, ok);
        QFETCH(QStringList, names);
        QList<TVtArchiveEntry> entries;
        QString error;
        // The fourth argument grows with the cap. In the cap row it is 11996, well above the 3007
        // bytes of both entries together, so it is the single entry that breaks the limit there.
        QCOMPARE(VtReadInfoArchive(bytes, password, cap, cap * 4, entries, error), ok);
        QStringList read;
        for (const TVtArchiveEntry &entry : entries)
            read << entry.Name;
        // The error text must agree with the result: empty on success, filled on failure. Names
        // are compared only on success.
        if (ok) {
            QCOMPARE(read, names);
            QVERIFY(error.isEmpty());
        } else {
            QVERIFY(!error.isEmpty());
        }
    }
};

// ---------------------------------------------------------------------------

class TestInfoUpdate : public QObject
{
    Q_OBJECT
    vtshelltest::THomeRedirect m_home;
    // Made anew in init for each test and each data row, so dates stored by one test are not seen
    // by the next.
    std::unique_ptr<vtshelltest::TOpenBook> m_book;
    std::unique_ptr<VtFakeHttpServer> m_server;
    QList<TReadCall> m_calls;
    // Shared with the recording reader by pointer; init sets these fields back to their plain
    // values before each test.
    std::function<void()> m_during;
    QStringList m_notes;
    bool m_takes = true;
    TVtNetUpdateReaderFactory m_previousFactory;

    // Makes the dialog without showing it, so a test can still set things up. The list delay is
    // cut to 1 ms here, before WaitForList shows the dialog.
    std::unique_ptr<TInfoUpdateForm> OpenDialog()
    {
        auto form = std::make_unique<TInfoUpdateForm>();
        form->SetListDelayMs(1);
        return form;
    }

private slots:
    void initTestCase()
    {
        // Redirect gives an empty string on success and otherwise the reason. Skipping in
        // initTestCase skips the tests of the whole class, so none runs without the redirect.
        const QString reason = m_home.Redirect();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        // The factory is global and holds this, so it must be replaced before the fixture goes;
        // cleanupTestCase puts the previous one back.
        m_previousFactory = SetVtNetUpdateReaderFactory(
            [this] { return std::make_unique<TRecordingReader>(&m_calls, &m_during, &m_notes, &m_takes); });
    }
    void cleanupTestCase()
    {
        SetVtNetUpdateReaderFactory(m_previousFactory);
        m_home.Restore();
    }
    void init()
    {
        // The home is cleared before the book is opened, so every test starts from the rows of a
        // new book.
        m_home.Clear();
        m_book = std::make_unique<vtshelltest::TOpenBook>(m_home);
        QVERIFY(m_book->opened);
        m_server = std::make_unique<VtFakeHttpServer>();
        VtSetSettingValue(QStringLiteral("Online/FeedServer"), m_server->BaseAddress());
        // The file server has a path of its own. A feed path of /s.zip is therefore requested as
        // /files/s.zip, which is where the tests put their replies.
        VtSetSettingValue(QStringLiteral("Online/InfoFileServer"), m_server->BaseAddress() + QStringLiteral("/files"));
        m_calls.clear();
        // A hook may hold a reference to the dialog of the test that set it, as in
        // stopDuringInstall, so it must not live on into the next test.
        m_during = nullptr;
        m_notes.clear();
        m_takes = true;
    }
    void cleanup()
    {
        m_server.reset();
        m_book.reset();
    }

    void everyKindStartsWithTheEmptyDate()
    {
        const QStringList kinds = {"股票收盘价", "开放式基金净值", "汇率牌价", "黄金价格", "存贷款利率", "证券交易费率",
                                   "权证资料", "税种及税率", "信托产品", "银行卡", "保险产品", "机构类"};
        for (const QString &kind : kinds) {
            // The starting date lies before any date the tests' feeds carry, so a kind never
            // installed counts as new.
            QCOMPARE(StoredDate(kind), QStringLiteral("1949-10-01"));
            QVERIFY(!InfoKindReaderClass(kind).isEmpty());
        }
        // With the loop above, the equal count shows that the table holds these twelve kinds and
        // no others.
        QCOMPARE(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM InfoDate")).toInt(),
                 int(kinds.size()));
        QCOMPARE(InfoKindReaderClass(QStringLiteral("股票收盘价")), QStringLiteral("TSecurityXML"));
        // An unknown kind gives an empty class name, not some default reader.
        QCOMPARE(InfoKindReaderClass(QStringLiteral("未知资料")), QString());
    }

    void listSplitsByDay()
    {
        // Stored at 09:00 while the feed says 18:30 of the same day. The kind must still land in
        // the old list, since only the day decides. The stock prices still have their starting
        // date and the unknown kind has no row at all, so both are new.
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE InfoDate SET InfoDate=:ADate WHERE InfoType=:AType"),
                                  QVariantList{QStringLiteral("2025-03-08 09:00:00"), QStringLiteral("汇率牌价")});
        m_server->SetReply(QStringLiteral("/infodown/"),
                           Feed({{"股票收盘价", "2025-03-08", "每日收盘", "/s.zip"},
                                 {"汇率牌价", "2025-03-08 18:30:00", "中间价", "/c.zip"},
                                 {"未知资料", "2025-03-01", "新资料", "/u.zip"}},
                                QStringLiteral("200"),
                                QStringLiteral("<News NewsType=\"普通\"><NewsDate>2025-03-07</NewsDate><Content>别的</Content></News>"
                                               "<News NewsType=\"最新必读\"><NewsDate>2025-03-08</NewsDate>"
                                               "<Content>请及时备份</Content></News>")));
        auto form = OpenDialog();
        QVERIFY(WaitForList(*form));
        QCOMPARE(form->lblstatus->text(), QStringLiteral("资料列表已取得"));
        // Page 1 holds the list; after a failure the dialog stays on page 0, as listFailures
        // checks.
        QCOMPARE(form->pgcmain->currentIndex(), 1);
        QCOMPARE(Column(form->GridNew, 1), (QStringList{"股票收盘价", "未知资料"}));
        QCOMPARE(Column(form->GridNew, 2), (QStringList{"2025-03-08", "2025-03-01"}));
        QCOMPARE(Column(form->GridOld, 1), QStringList{"汇率牌价"});
        QCOMPARE(Column(form->GridOld, 4), QStringList{"/c.zip"});
        bool ticked = false;
        // Rows of the new list start ticked and rows of the old list unticked, so installing
        // something again takes a deliberate tick.
        QVERIFY(form->GridNew->GetCheckBoxState(0, 1, ticked) && ticked);
        QVERIFY(form->GridOld->GetCheckBoxState(0, 1, ticked) && !ticked);
        QCOMPARE(form->pgcselect->tabText(0), QStringLiteral("最新资料（推荐2）"));
        QCOMPARE(form->pgcselect->tabText(1), QStringLiteral("可以重新下载的资料（1）"));
        // The feed has two news items, and only the one of type 最新必读 is shown, put together as
        // date and text.
        QCOMPARE(form->memnews->toPlainText(), QStringLiteral("2025-03-08：请及时备份"));
        // A single request so far: archives are not fetched before the user goes on.
        QCOMPARE(m_server->Targets(), QStringList{"/infodown/"});
    }

    void listFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("text");

        // Only the beginning of the message. The reason behind it varies, which is why the test
        // compares with startsWith.
        const QString offline = QStringLiteral("无法连接网络，请确认您是否已连接上互联网！错误原因：");
        // A script's warning page arrives with status 200, so it has to be told from the text
        // itself, and it gets a message other than the one for a lost connection.
        QTest::newRow("warning page") << QByteArray("<b>Warning</b>: mysql_connect() failed") << 200 << true
                                      << QStringLiteral("错误，无法下载信息！");
        // Any list is ignored here, and the user sees the server's own HintInfo text.
        QTest::newRow("code 201") << Feed({}, QStringLiteral("201")) << 200 << true
                                  << QStringLiteral("服务器维护中，请稍后再试");
        QTest::newRow("no answer") << QByteArray() << 404 << true << offline;
        // The text contains 200, but its elements are never closed, so it must fail as XML and not
        // pass by its code.
        QTest::newRow("not xml") << QByteArray("<Root><CodeInfo>200") << 200 << true << offline;
        // Without a feed address the dialog gives the offline message and sends no request, hence
        // the expected count of 0 in the test.
        QTest::newRow("not configured") << Feed({}) << 200 << false << offline;
    }
    void listFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, configured);
        QFETCH(QString, text);
        m_server->SetReply(QStringLiteral("/infodown/"), body, status);
        // init has already set an address, so it is emptied here, before the dialog is made.
        if (!configured)
            VtSetSettingValue(QStringLiteral("Online/FeedServer"), QString());
        auto form = OpenDialog();
        QVERIFY(WaitForList(*form));
        QVERIFY2(form->lblstatus->text().startsWith(text), qPrintable(form->lblstatus->text()));
        QCOMPARE(form->pgcmain->currentIndex(), 0);
        QCOMPARE(m_server->RequestCount(), configured ? 1 : 0);
        // "取消" closes with No.
        QSignalSpy finished(form.get(), &QDialog::finished);
        QTest::mouseClick(form->btncancel, Qt::LeftButton);
        // value(0) gives a default when nothing was recorded, so a dialog that did not close reads
        // as 0 and does not index out of range.
        QCOMPARE(finished.value(0).value(0).toInt(), int(mrNo));
    }

    void installsEveryDownloadedKind()
    {
        // Three outcomes in one run: a known kind that installs, a kind no reader knows, and gold
        // prices whose archive has no reply on the server, so that the download fails.
        m_server->SetReply(QStringLiteral("/infodown/"),
                           Feed({{"股票收盘价", "2025-03-08", "每日收盘", "/stock.zip"},
                                 {"未知资料", "2025-03-01", "新资料", "/u.zip"},
                                 {"黄金价格", "2025-03-08", "金价", "/gold.zip"}}));
        m_server->SetReply(QStringLiteral("/files/stock.zip"),
                           InfoArchive({{QStringLiteral("sh.xml"), "<ROOT>sh</ROOT>"},
                                        {QStringLiteral("sz.xml"), "<ROOT>sz</ROOT>"}}));
        m_server->SetReply(QStringLiteral("/files/u.zip"), InfoArchive({{QStringLiteral("u.xml"), "<ROOT>u</ROOT>"}}));
        auto form = OpenDialog();
        QVERIFY(WaitForList(*form));
        form->chkonlyholdsecu->setChecked(true);
        // From the keyboard: the list leaves the focus on "下一步", Enter runs.
        QCOMPARE(form->focusWidget(), form->btnnext);
        QVERIFY(form->btnnext->isDefault());
        QSignalSpy finishedRun(form.get(), &TInfoUpdateForm::UpdateFinished);
        QTest::keyClick(form->btnnext, Qt::Key_Return);
        QVERIFY(finishedRun.count() > 0 || finishedRun.wait(20000));

        // Column 2 names the kind, column 0 marks the download and column 1 the installation. The
        // unknown kind is downloaded but skipped; the failed download is marked in both columns.
        QCOMPARE(Column(form->GridUpdate, 2), (QStringList{"股票收盘价", "未知资料", "黄金价格"}));
        QCOMPARE(Column(form->GridUpdate, 0), (QStringList{"√", "√", "×"}));
        // A kind no reader knows is skipped, said so, and not counted.
        QCOMPARE(Column(form->GridUpdate, 1), (QStringList{"√", "跳过", "×"}));
        // The count is of kinds, not of archive entries: two stock files make one updated kind.
        QCOMPARE(form->lblupdatestatus->text(),
                 QStringLiteral("已全部完成！共计1项资料被更新。另有1项资料的种类本程序不能识别，已跳过：未知资料。"));
        // The bar reaches its end although one kind failed and one was skipped.
        QCOMPARE(form->pbupdate->value(), 100);
        // Each entry of a known kind reached the reader once, with its kind
        // switched on and the hold-only boxes as ticked; the unknown kind's
        // archive is not read at all.
        QCOMPARE(m_calls.size(), 2);
        QCOMPARE(m_calls[0].data, QByteArray("<ROOT>sh</ROOT>"));
        QCOMPARE(m_calls[1].data, QByteArray("<ROOT>sz</ROOT>"));
        QCOMPARE(m_calls[0].kindsOn, QStringList{"TSecurityXML"});
        QCOMPARE(m_calls[1].kindsOn, QStringList{"TSecurityXML"});
        QVERIFY(m_calls[0].onlySecu && !m_calls[0].onlyFund);
        // Dates: the installed known kind moves, the failed one stays, the
        // unknown one gets no row.
        QCOMPARE(StoredDate(QStringLiteral("股票收盘价")), QStringLiteral("2025-03-08"));
        // The comment from the feed is stored together with the date.
        QCOMPARE(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT InfoNews FROM InfoDate WHERE InfoType=:A"),
                                               QVariantList{QStringLiteral("股票收盘价")}).toString(),
                 QStringLiteral("每日收盘"));
        QCOMPARE(StoredDate(QStringLiteral("黄金价格")), QStringLiteral("1949-10-01"));
        QCOMPARE(StoredDate(QStringLiteral("未知资料")), QStringLiteral("(none)"));
        // Installed archives are gone from the private folder.
        QCOMPARE(QDir(form->TempFolder()).entryList(QDir::Files), QStringList());
        QVERIFY(form->btnfinish->isEnabled());
        QSignalSpy finished(form.get(), &QDialog::finished);
        QTest::mouseClick(form->btnfinish, Qt::LeftButton);
        QCOMPARE(finished.value(0).value(0).toInt(), int(mrOk));
    }

    // The quotes a reader did not take (dated after today) are noted in the
    // memo below the progress grid as they come and counted at the end.
    void quotesNotTakenAreNoted()
    {
        // Two entries in the archive, and the one note below is sent for each, which gives the
        // count of 2 in the status and the memo. The kind still counts as updated, since rows were
        // taken as well.
        m_server->SetReply(QStringLiteral("/infodown/"), Feed({{"股票收盘价", "2025-03-08", "每日收盘", "/stock.zip"}}));
        m_server->SetReply(QStringLiteral("/files/stock.zip"),
                           InfoArchive({{QStringLiteral("sh.xml"), "<ROOT>sh</ROOT>"},
                                        {QStringLiteral("sz.xml"), "<ROOT>sz</ROOT>"}}));
        m_notes = {QStringLiteral("华夏股份600001收盘价30：日期2099-02-20晚于今天，未采用")};
        auto form = OpenDialog();
        QVERIFY(WaitForList(*form));
        QSignalSpy finishedRun(form.get(), &TInfoUpdateForm::UpdateFinished);
        QTest::mouseClick(form->btnnext, Qt::LeftButton);
        QVERIFY(finishedRun.count() > 0 || finishedRun.wait(20000));
        QCOMPARE(form->lblupdatestatus->text(),
                 QStringLiteral("已全部完成！共计1项资料被更新。另有2条资料未采用，原因见下方记录。"));
        QCOMPARE(form->memnews->toPlainText().count(QStringLiteral("股票收盘价：华夏股份600001收盘价30：日期2099-02-20晚于今天，未采用")),
                 2);
    }

    // An archive of which the reader took nothing is not installed: the
    // kind keeps its date (so the data is offered again) and the status
    // says so beside the rows not taken.
    void nothingTakenKeepsTheDate()
    {
        m_server->SetReply(QStringLiteral("/infodown/"), Feed({{"股票收盘价", "2025-03-08", "每日收盘", "/stock.zip"}}));
        m_server->SetReply(QStringLiteral("/files/stock.zip"), InfoArchive({{QStringLiteral("sh.xml"), "<ROOT>sh</ROOT>"}}));
        m_notes = {QStringLiteral("华夏股份600001收盘价0：价格不是正数，未采用")};
        // The reader still gets the document and sends its note, but reports no taken row.
        m_takes = false;
        auto form = OpenDialog();
        QVERIFY(WaitForList(*form));
        QVERIFY(RunUpdate(*form));
        QCOMPARE(Column(form->GridUpdate, 1), QStringList{"×"});
        QCOMPARE(StoredDate(QStringLiteral("股票收盘价")), QStringLiteral("1949-10-01"));
        // The status is built from three parts: kinds updated, kinds without usable data with
        // their names, and the number of rows not taken.
        QCOMPARE(form->lblupdatestatus->text(),
                 QStringLiteral("已全部完成！共计0项资料被更新。1项资料中没有可采用的数据，没有更新：股票收盘价。"
                                "另有1条资料未采用，原因见下方记录。"));
        QVERIFY(form->memnews->toPlainText().contains(QStringLiteral("股票收盘价：华夏股份600001收盘价0：价格不是正数，未采用")));
    }

    void serverPathsStayOnTheServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mark");
        QTest::newRow("dot segments") << QStringLiteral("../../x.zip") << QStringLiteral("√");
        QTest::newRow("user info") << QStringLiteral("@127.0.0.2:1/x.zip") << QStringLiteral("√");
        QTest::newRow("backslashes") << QStringLiteral("\\\\127.0.0.2\\x.zip") << QStringLiteral("√");
    }
    void serverPathsStayOnTheServer()
    {
        QFETCH(QString, path);
        QFETCH(QString, mark);
        VtSetSettingValue(QStringLiteral("Online/InfoFileServer"), m_server->BaseAddress());
        m_server->SetReply(QStringLiteral("/infodown/"), Feed({{"黄金价格", "2025-03-08", "金价", path}}));
        VtFakeHttpServer::Reply archive;
        archive.Body = InfoArchive({{QStringLiteral("g.xml"), "<ROOT/>"}});
        // Any path without a reply of its own gets this archive, so the download succeeds whatever
        // form the dialog gives the path. What is checked is which server was asked, not the exact
        // path.
        m_server->SetDefaultReply(archive);
        // Lets pending events run in the middle of the installation.
        m_during = [] { QTest::qWait(0); };
        auto form = OpenDialog();
        QVERIFY(WaitForList(*form));
        const QString parent = QFileInfo(form->TempFolder()).absolutePath();
        QVERIFY(RunUpdate(*form));
        QCOMPARE(Column(form->GridUpdate, 0), QStringList{mark});
        // Nothing may be written beside the private folder either, whatever folders the path
        // names.
        QVERIFY(!QFile::exists(parent + QStringLiteral("/x.zip")));
        // The archive came from the configured server, whatever the path said.
        QCOMPARE(m_server->RequestCount(), 2);
    }

    void stopDuringInstall()
    {
        m_server->SetReply(QStringLiteral("/infodown/"),
                           Feed({{"股票收盘价", "2025-03-08", "", "/s.zip"}, {"黄金价格", "2025-03-08", "", "/g.zip"}}));
        m_server->SetReply(QStringLiteral("/files/s.zip"), InfoArchive({{QStringLiteral("s.xml"), "<ROOT/>"}}));
        m_server->SetReply(QStringLiteral("/files/g.zip"), InfoArchive({{QStringLiteral("g.xml"), "<ROOT/>"}}));
        auto form = OpenDialog();
        // The hook below holds the form by reference and runs inside RunUpdate. A failing QVERIFY
        // there leaves just the hook, so the stop button would not be pressed, but the test is
        // still marked as failed.
        QVERIFY(WaitForList(*form));
        // The dialog refuses to close mid-entry; the stop button acts.
        m_during = [&form] {
            QTest::keyClick(form.get(), Qt::Key_Escape);
            QVERIFY(form->isVisible());
            QTest::mouseClick(form->btnstopupdate, Qt::LeftButton);
        };
        QVERIFY(RunUpdate(*form));
        // Both archives were downloaded before the first was installed, so column 0 is marked
        // twice. The stop came during the first document: the second is never read, and neither
        // kind gets an installation mark or a new date.
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(Column(form->GridUpdate, 0), (QStringList{"√", "√"}));
        QCOMPARE(Column(form->GridUpdate, 1), (QStringList{"", ""}));
        QCOMPARE(StoredDate(QStringLiteral("股票收盘价")), QStringLiteral("1949-10-01"));
        QCOMPARE(form->lblupdatestatus->text(), QStringLiteral("已全部完成！共计0项资料被更新。"));
    }

    void stopDuringDownloads()
    {
        m_server->SetReply(QStringLiteral("/infodown/"),
                           Feed({{"股票收盘价", "2025-03-08", "", "/s.zip"},
                                 {"黄金价格", "2025-03-08", "", "/g.zip"},
                                 {"汇率牌价", "2025-03-08", "", "/c.zip"}}));
        m_server->SetReply(QStringLiteral("/files/s.zip"), InfoArchive({{QStringLiteral("s.xml"), "<ROOT/>"}}));
        // Holds the run in its second download, so the stop surely comes while a request is open.
        m_server->SetNeverReply(QStringLiteral("/files/g.zip"));
        auto form = OpenDialog();
        QVERIFY(WaitForList(*form));
        QSignalSpy finished(form.get(), &TInfoUpdateForm::UpdateFinished);
        QTest::mouseClick(form->btnnext, Qt::LeftButton);
        // The list, s.zip and g.zip make three requests. Once the third has arrived, the first
        // archive is done and the second is hanging, which is the moment wanted for the stop.
        QTRY_COMPARE(m_server->RequestCount(), 3);
        QTest::mouseClick(form->btnstopupdate, Qt::LeftButton);
        QTRY_COMPARE(finished.count(), 1);
        // Downloads go one after another: the first is done, the open one is broken off and marked
        // as failed, and the third was not begun.
        QCOMPARE(Column(form->GridUpdate, 0), (QStringList{"√", "×", ""}));
        QCOMPARE(Column(form->GridUpdate, 1), (QStringList{"", "", ""}));
        // A stop during the downloads also drops the installation of what had already arrived, so
        // s.zip is not read and its kind keeps its date.
        QCOMPARE(m_calls.size(), 0);
        QCOMPARE(StoredDate(QStringLiteral("股票收盘价")), QStringLiteral("1949-10-01"));
    }

    void commandFollowsTheFeedAddress()
    {
        // Command and dialog hook are global, so the former ones are kept and put back at the end.
        // Both are cleared first, so that what is found later can only come from
        // RegisterInfoUpdateDialog.
        const TVtCommandHandler previous = VtCommand(QStringLiteral("actupdateinfo"));
        const TVtInfoUpdateDlg previousDlg = SetVtInfoUpdateDlg(nullptr);
        VtRegisterCommand(QStringLiteral("actupdateinfo"), nullptr);
        VtSetSettingValue(QStringLiteral("Online/FeedServer"), QString());
        // Without a feed address the call registers nothing; the same call after the address is
        // set registers both command and hook.
        RegisterInfoUpdateDialog();
        QVERIFY(!VtCommandRegistered(QStringLiteral("actupdateinfo")));
        QVERIFY(!VtHasInfoUpdateDlg());
        VtSetSettingValue(QStringLiteral("Online/FeedServer"), m_server->BaseAddress());
        RegisterInfoUpdateDialog();
        QVERIFY(VtCommandRegistered(QStringLiteral("actupdateinfo")));
        QVERIFY(VtHasInfoUpdateDlg());
        // The command shows the dialog through the runner; the form variable
        // is set exactly while it is shown.
        TInfoUpdateForm *seen = nullptr;
        {
            vtshelltest::TRunnerScope runner([&seen](QDialog &dialog) {
                seen = InfoUpdateForm();
                return seen == &dialog ? int(mrNo) : int(mrCancel);
            });
            // The runner answers No or Cancel, so the command must report false. The block ends
            // the runner's scope before the checks that follow.
            QVERIFY(!VtCommand(QStringLiteral("actupdateinfo"))());
        }
        QVERIFY(seen);
        QVERIFY(!InfoUpdateForm());
        // The runner returns at once without really showing the dialog, and making the dialog
        // alone must not ask for the list.
        QCOMPARE(m_server->RequestCount(), 0);
        VtRegisterCommand(QStringLiteral("actupdateinfo"), previous);
        SetVtInfoUpdateDlg(previousDlg);
    }
};

// ---------------------------------------------------------------------------
// The real reader of the exchange library behind the dialog.

class TestInfoUpdateReader : public QObject
{
    Q_OBJECT
    vtshelltest::THomeRedirect m_home;

    // Runs the dialog on a list of one kind whose archive holds the entry;
    // true when the run ended.
    static bool RunOne(VtFakeHttpServer &server, const QString &kind, const QByteArray &entry, TInfoUpdateForm &form)
    {
        // Both addresses are the bare server here, without the /files part, so the archive is
        // answered at /a.zip.
        VtSetSettingValue(QStringLiteral("Online/FeedServer"), server.BaseAddress());
        VtSetSettingValue(QStringLiteral("Online/InfoFileServer"), server.BaseAddress());
        server.SetReply(QStringLiteral("/infodown/"),
                        Feed({{kind, QStringLiteral("2025-03-08"), QString(), QStringLiteral("/a.zip")}}));
        server.SetReply(QStringLiteral("/a.zip"), InfoArchive({{QStringLiteral("a.xml"), entry}}));
        form.SetListDelayMs(1);
        // The run is not started if the list never came. True says that the run ended, not that
        // anything was installed: a broken entry gives true as well.
        return WaitForList(form) && RunUpdate(form);
    }

private slots:
    void initTestCase()
    {
        const QString reason = m_home.Redirect();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        // Called once for the class, after the redirect, so that the dialog works with the real
        // reader and not the recording one.
        VtRegisterExchange();
    }
    void cleanupTestCase() { m_home.Restore(); }

    void rateReachesTheBook()
    {
        vtshelltest::TOpenBook book(m_home);
        QVERIFY(book.opened);
        // The update brings rates of the currencies the book has.
        VtGlobalObject()->CurrencyList()->Import(QStringLiteral("USD"), QStringLiteral("美元"),
                                                 *Money::Parse(QStringLiteral("7")), TDateTime::Encode(2025, 1, 2));
        VtFakeHttpServer server;
        TInfoUpdateForm form;
        QVERIFY(RunOne(server, QStringLiteral("汇率牌价"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><CurrencyList>"
                       "<Currency StandardCode=\"USD\" Price=\"6.1\" PriceDate=\"2025-03-08\"/>"
                       "</CurrencyList></ROOT>",
                       form));
        QCOMPARE(Column(form.GridUpdate, 1), QStringList{"√"});
        QCOMPARE(StoredDate(QStringLiteral("汇率牌价")), QStringLiteral("2025-03-08"));
        TCurrency *currencies = VtGlobalObject()->CurrencyList();
        const int index = currencies->ItemIndexByStandardCode(QStringLiteral("USD"));
        // Checked before the index is used, as a missing currency would give a negative one.
        QVERIFY(index >= 0);
        // The book had the rate 7 for 2025-01-02. The feed's 6.1 is for the later day 2025-03-08,
        // so it becomes the current price.
        QCOMPARE(static_cast<TTranObjectItem *>(currencies->Items(index))->Price(), *Money::Parse(QStringLiteral("6.1")));
    }

    // Rows the readers refuse are each noted with why and counted; a kind
    // is dated only when some row was taken; two rates of one day are said.
    void refusedRowsAreSaid_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("date");   // the kind's InfoDate afterwards
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("notes");
        // Beginnings of the status line; each row adds its own ending. The first is for a kind
        // that was dated, the second for one that was not.
        const QString done = QStringLiteral("已全部完成！共计1项资料被更新。");
        const QString none = QStringLiteral("已全部完成！共计0项资料被更新。1项资料中没有可采用的数据，没有更新：");
        // Three rows, three refusals, none taken: the count is 3, the kind keeps its starting
        // date, and the notes stand in the order of the rows.
        QTest::newRow("a zero, a negative rate and an unknown currency")
            << "汇率牌价"
            << QByteArray("<Currency StandardCode=\"USD\" Price=\"0\" PriceDate=\"2025-03-08\"/>"
                          "<Currency StandardCode=\"USD\" Price=\"-6.1\" PriceDate=\"2025-03-08\"/>"
                          "<Currency StandardCode=\"XYZ\" Price=\"6.1\" PriceDate=\"2025-03-08\"/>")
            << "1949-10-01" << none + QStringLiteral("汇率牌价。另有3条资料未采用，原因见下方记录。")
            << QStringList{"汇率牌价：USD汇率0：汇率不是正数，未采用", "汇率牌价：USD汇率-6.1：汇率不是正数，未采用",
                           "汇率牌价：XYZ汇率6.1：本账簿没有这个币种，未采用"};
        // One taken row is enough to date the kind; the refused one is still noted and counted.
        QTest::newRow("one rate taken beside a refused one")
            << "汇率牌价"
            << QByteArray("<Currency StandardCode=\"USD\" Price=\"6.1\" PriceDate=\"2025-03-08\"/>"
                          "<Currency StandardCode=\"XYZ\" Price=\"6.1\" PriceDate=\"2025-03-08\"/>")
            << "2025-03-08" << done + QStringLiteral("另有1条资料未采用，原因见下方记录。")
            << QStringList{"汇率牌价：XYZ汇率6.1：本账簿没有这个币种，未采用"};
        // Both rows are taken and the later one, 6.2, wins. The clash has its own sentence in the
        // status and is not counted among the refused rows.
        QTest::newRow("two rates of one day")
            << "汇率牌价"
            << QByteArray("<Currency StandardCode=\"USD\" Price=\"6.1\" PriceDate=\"2025-03-08\"/>"
                          "<Currency StandardCode=\"USD\" Price=\"6.2\" PriceDate=\"2025-03-08\"/>")
            << "2025-03-08" << done + QStringLiteral("有1处同一天给出了不同的数值，采用了后一个，见下方记录。")
            << QStringList{"汇率牌价：USD汇率6.2：同一天（2025-03-08）有两个不同的汇率6.1和6.2，采用了后一个"};
        // A repeat with the same value is no clash, so it leaves neither a note nor an addition to
        // the status.
        QTest::newRow("the same rate twice") << "汇率牌价"
                                             << QByteArray("<Currency StandardCode=\"USD\" Price=\"6.1\" PriceDate=\"2025-03-08\"/>"
                                                           "<Currency StandardCode=\"USD\" Price=\"6.1\" PriceDate=\"2025-03-08\"/>")
                                             << "2025-03-08" << done << QStringList{};
    }
    void refusedRowsAreSaid()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, rows);
        QFETCH(QString, date);
        QFETCH(QString, status);
        QFETCH(QStringList, notes);
        vtshelltest::TOpenBook book(m_home);
        QVERIFY(book.opened);
        // USD has to be in the book, or its rows would be refused as unknown, like those for XYZ,
        // and the other reasons would not be reached.
        VtGlobalObject()->CurrencyList()->Import(QStringLiteral("USD"), QStringLiteral("美元"),
                                                 *Money::Parse(QStringLiteral("7")), TDateTime::Encode(2025, 1, 2));
        VtFakeHttpServer server;
        TInfoUpdateForm form;
        QVERIFY(RunOne(server, kind,
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><CurrencyList>" + rows + "</CurrencyList></ROOT>",
                       form));
        QCOMPARE(StoredDate(kind), date);
        QCOMPARE(form.lblupdatestatus->text(), status);
        // Empty parts are dropped because splitting an empty memo would otherwise give one empty
        // string, which does not equal the empty list expected when a rate is merely repeated.
        QStringList memo = form.memnews->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The whole memo is compared, so an extra line or another order fails too.
        QCOMPARE(memo, notes);
    }

    void unreadableEntryIsReported()
    {
        vtshelltest::TOpenBook book(m_home);
        QVERIFY(book.opened);
        VtFakeHttpServer server;
        // Collects the message boxes with their types, so the text can be checked and no box waits
        // for a click. It is declared before the dialog and so outlives it.
        vtshelltest::TRecordingMessages messages;
        QString folder;
        {
            TInfoUpdateForm form;
            // The archive itself is sound and opens with the right password; its entry is what
            // cannot be parsed. The failure therefore comes at the installation, after a good
            // download.
            QVERIFY(RunOne(server, QStringLiteral("黄金价格"), "this is no xml <<", form));
            // Said as a sentence, without the parser's words or the
            // procedure names; the status does not say all was done.
            QCOMPARE(messages.messages,
                     QStringList{"“黄金价格”无法安装：资料文件已损坏或内容不符合格式，其中的资料没有保存。更新已停止。"});
            QCOMPARE(messages.types.value(0), mtError);
            QCOMPARE(form.lblupdatestatus->text(),
                     QStringLiteral("更新已停止！“黄金价格”无法安装：资料文件已损坏或内容不符合格式，其中的资料没有保存。"
                                    "共计0项资料被更新。"));
            QCOMPARE(Column(form.GridUpdate, 1), QStringList{"×"});
            QCOMPARE(StoredDate(QStringLiteral("黄金价格")), QStringLiteral("1949-10-01"));
            // The archive stays in the private folder for a look.
            QCOMPARE(QDir(form.TempFolder()).entryList(QDir::Files).size(), 1);
            // The private folder is the user's alone, and goes with the dialog.
            QCOMPARE(QFileInfo(form.TempFolder()).permissions()
                         & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                     QFile::Permissions());
            // Copied out because the path is needed after the dialog is gone. The block ends the
            // dialog's life here.
            folder = form.TempFolder();
        }
        // The folder must go even though an archive was still lying in it.
        QVERIFY(!QFileInfo::exists(folder));
    }
};

// Q_OBJECT classes defined in a .cpp need their moc file included after the definitions, so that
// include stays last.
VT_TEST_CLASS(TestInfoArchive)
VT_TEST_CLASS(TestInfoUpdate)
VT_TEST_CLASS(TestInfoUpdateReader)

#include "tst_infoupdate.moc"
