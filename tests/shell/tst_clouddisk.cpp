/*
 * Tests the cloud disk client from the signing of a single request up to whole backup and restore
 * dialogs. The first class works on computed values and sample replies, without a server. The
 * second runs the dialogs against a fake cloud on a fake HTTP server: a test types the account,
 * starts the run by a click or a key, waits until the panel is no longer busy, then checks the
 * hint, the dialog's result and what the server received. The dialogs offer their cloud tab only
 * when a service is configured, so the fake cloud has to exist before the dialog is built. Each
 * dialog test starts with an emptied home folder and a newly opened book.
 */
#include "VtTest.h"

#include "ShellTestKit.h"
#include "VtQuestionDefault.h"

#include "BackUpFrm.h"
#include "CloudDiskPanel.h"
#include "RestoreSelectFrm.h"
#include "VtFakeCloud.h"
#include "VtFakeHttpServer.h"
#include "VtGrid.h"
#include "VtHttp.h"
#include "VtNetDisk.h"
#include "VtOAuth.h"
#include "VtSettings.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include "ALProgressBar.h"
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace vtshelltest;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A signing object whose time stamp and nonce are fixed.
void FixStamp(TCustomMyOAuth &oauth, const QString &timestamp, const QString &nonce)
{
    // The texts are captured by value, because the sources are called long after this function has
    // returned. With both fixed, the same request gives the same signature each time.
    oauth.TimestampSource = [timestamp] { return timestamp; };
    oauth.NonceSource = [nonce](const QString &) { return nonce; };
}

} // namespace

// Signing and the encodings, computed only (nothing is requested).
class TestCloudSigning : public QObject
{
    Q_OBJECT
private slots:
    // The published example of the signing protocol.
    void publishedExample()
    {
        TCustomMyOAuth oauth(QStringLiteral("dpf43f3p2l4k3l03"), QStringLiteral("kd94hf93k423kf44"));
        oauth.FToken = QStringLiteral("nnch734d00sl2jdk");
        oauth.FTokenSecret = QStringLiteral("pfsferu6ol9j7j98");
        FixStamp(oauth, QStringLiteral("1191242096"), QStringLiteral("kllo9940pd9333jh"));
        // The parameters are passed with size before file on purpose: the result must be sorted by
        // name, whatever the order of the input.
        const QString query = oauth.AppendSignatureString(QStringLiteral("http://photos.example.net/photos"),
                                                          QStringLiteral("size=original&file=vacation.jpg"),
                                                          QStringLiteral("GET"));
        // The signature is appended last and is itself encoded, since Base64 may contain +, / and
        // =, which turn into %2B, %2F and %3D.
        QVERIFY(query.endsWith(QStringLiteral("&oauth_signature=tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D")));
        QVERIFY(query.startsWith(QStringLiteral("file=vacation.jpg&oauth_consumer_key=dpf43f3p2l4k3l03&oauth_nonce=")));
        // The key joins the consumer secret and the token secret with an ampersand.
        QCOMPARE(oauth.LastSigningKey(), QStringLiteral("kd94hf93k423kf44&pfsferu6ol9j7j98"));
        // Method, address and parameters are encoded one by one and joined by plain ampersands, so
        // the colon and slashes of the address show up as %3A and %2F.
        QVERIFY(oauth.LastBaseString().startsWith(QStringLiteral("GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3D")));
    }

    // Which protocol parameters are signed, and the key, by the state held.
    void parameters_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("tokenSecret");
        QTest::addColumn<QString>("verifier");
        QTest::addColumn<bool>("verifierSigned");
        QTest::addColumn<QString>("key");
        // Before a token is held the key still ends with the ampersand. The consumer secret cs+ is
        // encoded first, which gives cs%2B&.
        QTest::newRow("no token secret") << "GET" << "" << "" << false << "cs%2B&";
        // The blank in the token secret becomes %20 in the key, not a plus sign.
        QTest::newRow("verifier on GET") << "GET" << "t s" << "abc123" << true << "cs%2B&t%20s";
        // A verifier is held here but left out, because the method is not GET. The lower-case
        // method also shows that the base string writes it in capitals.
        QTest::newRow("no verifier on POST") << "post" << "ts" << "abc123" << false << "cs%2B&ts";
    }
    void parameters()
    {
        QFETCH(QString, method);
        QFETCH(QString, tokenSecret);
        QFETCH(QString, verifier);
        QFETCH(bool, verifierSigned);
        QFETCH(QString, key);
        TCustomMyOAuth oauth(QStringLiteral("ck"), QStringLiteral("cs+"));
        FixStamp(oauth, QStringLiteral("100"), QStringLiteral("N"));
        // The token is set together with its secret, so the first row stands for the state before
        // any token was received.
        if (!tokenSecret.isEmpty())
            oauth.FToken = QStringLiteral("tok");
        oauth.FTokenSecret = tokenSecret;
        oauth.FOAuthVerifier = verifier;
        const QString query = oauth.AppendSignatureString(QStringLiteral("http://h/x"), QString(), method);
        QCOMPARE(query.contains(QStringLiteral("oauth_verifier=abc123")), verifierSigned);
        QCOMPARE(oauth.LastSigningKey(), key);
        QVERIFY(oauth.LastBaseString().startsWith(method.toUpper() + QLatin1Char('&')));
    }

    // The normalised text is encoded once more in the base string, never
    // before: an already encoded path shows its escape encoded again.
    void encodedPathInBaseString()
    {
        TCustomMyOAuth oauth(QStringLiteral("ck"), QStringLiteral("cs"));
        FixStamp(oauth, QStringLiteral("100"), QStringLiteral("N"));
        const QString query = oauth.AppendSignatureString(
            QStringLiteral("http://h/up"), QStringLiteral("overwrite=true&path=%2f7.ZIP&root=app_folder"),
            QStringLiteral("POST"));
        // The percent sign of the escape is encoded in its turn: = becomes %3D and %2f becomes
        // %252f.
        QVERIFY(oauth.LastBaseString().contains(QStringLiteral("path%3D%252f7.ZIP")));
        // The query keeps the escape exactly as it was passed in, lower-case digits included, so
        // the text that is sent agrees with the text that was signed.
        QVERIFY(query.contains(QStringLiteral("&path=%2f7.ZIP&")));
    }

    // Two signings in the same second still carry different nonces.
    void noncesDiffer()
    {
        TCustomMyOAuth oauth(QStringLiteral("ck"), QStringLiteral("cs"));
        oauth.TimestampSource = [] { return QStringLiteral("100"); };
        // Both calls get the same time stamp, so a nonce made from the time alone would repeat.
        const QString a = oauth.NonceSource(QStringLiteral("100"));
        const QString b = oauth.NonceSource(QStringLiteral("100"));
        QVERIFY(a != b);
        QCOMPARE(a.size(), 32);
        // A text equal to its own upper case contains no lower-case letters.
        QCOMPARE(a, a.toUpper());
    }

    // The form column chooses the encoder: VtOAuthEncode for signing, VtFormEncode for paths. They
    // differ in the blank, the tilde and the case of the hex digits, so one cannot stand in for
    // the other.
    void encodings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("form");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("signing") << "a b/c~" << false << "a%20b%2Fc~";
        QTest::newRow("signing plus") << "x+y=" << false << "x%2By%3D";
        // Here the hex digits are lower case, %2f, while the signing encoder writes %2F.
        QTest::newRow("path slash") << "/1.ZIP" << true << "%2f1.ZIP";
        QTest::newRow("path blank") << "a b" << true << "a+b";
        QTest::newRow("path safe set") << "!$'()*-.@_" << true << "!$'()*-.@_";
        QTest::newRow("path tilde") << "~" << true << "%7e";
        // The encoder works on UTF-8 bytes, so each of the two Chinese characters gives three
        // escapes.
        QTest::newRow("path chinese") << "备份.ZIP" << true << "%e5%a4%87%e4%bb%bd.ZIP";
    }
    void encodings()
    {
        QFETCH(QString, text);
        QFETCH(bool, form);
        QFETCH(QString, encoded);
        QCOMPARE(form ? VtFormEncode(text.toUtf8()) : VtOAuthEncode(text), encoded);
    }

    // The name of the next upload from the files on the disk (oldest first).
    void uploadSlots_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("slot");
        QTest::newRow("none") << QStringList() << "1.ZIP";
        QTest::newRow("one to six") << QStringList{"1.ZIP", "2.ZIP", "3.ZIP", "4.ZIP", "5.ZIP", "6.ZIP"} << "7.ZIP";
        // The first free number is taken, not the one after the highest: with 1 and 3 present the
        // answer is 2.
        QTest::newRow("gap") << QStringList{"1.ZIP", "3.ZIP"} << "2.ZIP";
        QTest::newRow("lower case counts") << QStringList{"1.zip"} << "2.ZIP";
        // With all seven numbers in use the first file of the list is replaced. The list is oldest
        // first, so that is 4.ZIP and not 1.ZIP.
        QTest::newRow("seven: the oldest") << QStringList{"4.ZIP", "1.ZIP", "2.ZIP", "3.ZIP", "5.ZIP", "6.ZIP", "7.ZIP"}
                                           << "4.ZIP";
        // A file named 11.ZIP counts as occupying number 1, so the next upload goes to 2.ZIP.
        QTest::newRow("11 takes 1") << QStringList{"11.ZIP"} << "2.ZIP";
    }
    void uploadSlots()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, slot);
        QList<TQuaiPanFile> files;
        // The date is left empty, so the choice of the oldest can rest on the order of the list
        // alone.
        for (const QString &name : names)
            files.append(TQuaiPanFile{name, QString(), QDateTime()});
        QCOMPARE(VtQuaiPanUploadName(files), slot);
    }

    // Deleted entries and folders are neither listed nor counted; the list is
    // oldest first.
    void fileList()
    {
        // The entries are out of date order and include a deleted file and a folder, so sorting
        // and filtering both have to happen for the checks below to hold.
        const QByteArray reply = R"({"files":[
            {"name":"2.ZIP","type":"file","is_deleted":false,"modify_time":"2026-03-02 08:00:00"},
            {"name":"1.ZIP","type":"file","is_deleted":true,"modify_time":"2026-01-01 08:00:00"},
            {"name":"backups","type":"folder","is_deleted":false,"modify_time":"2026-01-01 08:00:00"},
            {"name":"3.ZIP","type":"file","is_deleted":false,"modify_time":"2026-02-01 09:30:00"}]})";
        QList<TQuaiPanFile> files;
        QString error;
        QVERIFY(VtParseQuaiPanFiles(reply, &files, &error));
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).Name, QStringLiteral("3.ZIP"));
        QCOMPARE(files.at(1).Name, QStringLiteral("2.ZIP"));
        // The deleted 1.ZIP does not hold its number, so the next upload may use it again.
        QCOMPARE(VtQuaiPanUploadName(files), QStringLiteral("1.ZIP"));
        // A reply without the files list is a failure with its own text, not an empty disk; taken
        // as empty, the next upload would be named 1.ZIP.
        QVERIFY(!VtParseQuaiPanFiles("{\"file\":1}", &files, &error));
        QCOMPARE(error, QStringLiteral("取得文件信息时发生错误"));
    }

    // The quota of the account reply: whole byte counts as numbers or digit
    // strings; a number no count can be (past 2^53, negative, a fraction)
    // makes the reply unreadable rather than a space of any size.
    void quotaReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("used");
        QTest::newRow("numbers") << QByteArray(R"({"quota_total":2147483648,"quota_used":1073741824})") << true
                                 << qint64(2147483648) << qint64(1073741824);
        // The number may come as text, and blanks around its digits are accepted.
        QTest::newRow("digit strings") << QByteArray(R"({"quota_total":" 2147483648 ","quota_used":"0"})") << true
                                       << qint64(2147483648) << qint64(0);
        // Up to 2^53 a double holds each whole number exactly; above that neighbouring counts can
        // no longer be told apart. This row fixes the limit itself as still allowed.
        QTest::newRow("2^53 is still a count") << QByteArray(R"({"quota_total":9007199254740992,"quota_used":1})")
                                               << true << qint64(9007199254740992) << qint64(1);
        // A missing used amount counts as 0, so an account with nothing reported as used can still
        // be read.
        QTest::newRow("used left out") << QByteArray(R"({"quota_total":100})") << true << qint64(100) << qint64(0);
        // A qint64 ends at about 9.2e18, so this number would not fit and has to be refused before
        // it is converted.
        QTest::newRow("total 1e20") << QByteArray(R"({"quota_total":1e20,"quota_used":0})") << false << qint64(0)
                                    << qint64(0);
        // The used amount is held to the same limit as the total; a valid total does not save the
        // reply.
        QTest::newRow("used 1e19") << QByteArray(R"({"quota_total":100,"quota_used":1e19})") << false << qint64(0)
                                   << qint64(0);
        QTest::newRow("negative") << QByteArray(R"({"quota_total":100,"quota_used":-5})") << false << qint64(0)
                                  << qint64(0);
        QTest::newRow("a fraction") << QByteArray(R"({"quota_total":100.5,"quota_used":0})") << false << qint64(0)
                                    << qint64(0);
        // Twenty digits are beyond a qint64 too, so the digit-string form needs its own range
        // check.
        QTest::newRow("a string too long") << QByteArray(R"({"quota_total":"99999999999999999999","quota_used":0})")
                                           << false << qint64(0) << qint64(0);
        QTest::newRow("a string not a number") << QByteArray(R"({"quota_total":"lots","quota_used":0})") << false
                                               << qint64(0) << qint64(0);
        QTest::newRow("an object") << QByteArray(R"({"quota_total":{"a":1},"quota_used":0})") << false << qint64(0)
                                   << qint64(0);
    }
    void quotaReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, read);
        QFETCH(qint64, total);
        QFETCH(qint64, used);
        // Starting at -1 makes an amount that was not filled in differ from the expected values, 0
        // included.
        qint64 gotTotal = -1;
        qint64 gotUsed = -1;
        QString error;
        QCOMPARE(VtParseQuaiPanQuota(reply, &gotTotal, &gotUsed, &error), read);
        // The amounts are compared for readable replies only; in the failing rows the zeros merely
        // fill the columns.
        if (read) {
            QCOMPARE(gotTotal, total);
            QCOMPARE(gotUsed, used);
        } else {
            QCOMPARE(error, QStringLiteral("取得账户信息时发生错误：回复格式错误"));
        }
    }

    // Only https, or http on this machine, may carry secrets.
    void addressRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://cloud.example.com/open" << true;
        QTest::newRow("https upper case") << "HTTPS://cloud.example.com" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:8080/x" << true;
        QTest::newRow("http localhost") << "http://localhost/x" << true;
        QTest::newRow("http elsewhere") << "http://cloud.example.com/x" << false;
        // An address on the local network is still another machine, so it needs https like any
        // other host.
        QTest::newRow("http lan") << "http://192.168.1.5/x" << false;
        // The host name merely begins like the loopback address. A comparison of the beginning of
        // the text would wrongly accept it.
        QTest::newRow("http loopback lookalike") << "http://127.0.0.1.example.com/x" << false;
        // A loopback host does not help a scheme other than http or https.
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void addressRule()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(VtIsSecureOrLoopbackUrl(QUrl(address)), allowed);
    }

    // The sign-in form as a submit sends it; scripts and comments are text.
    void formScanner()
    {
        const QString page = QStringLiteral(
            "<html><script>var s='<form id=authoriseform action=http://evil/>';</script>"
            "<!-- <form name='authoriseform' action='/old'> -->"
            "<FORM Name=\"authoriseForm\" METHOD=post action=\"/api.php?ac=open&amp;op=login\">"
            "<input type=hidden name=csrf value='k&amp;1'><input name=username value=''>"
            "<input type=password name=userpwd><input type=checkbox name=remember>"
            "<input type=checkbox name=agree checked><input type=submit name=go value=登录></form>"
            "<form id=other><input name=x></form>");
        // The script and the comment both contain a form with the wanted name, ahead of the real
        // one, so a plain text search would pick the wrong action. The real form is matched by its
        // name attribute, without regard to case.
        const TVtHtmlForm form = TMyOAuth::ScanForm(page, QStringLiteral("authoriseform"));
        QVERIFY(form.Found);
        QCOMPARE(form.Method, QStringLiteral("POST"));
        // The entity in the attribute is resolved, because &amp;op= sent literally would name a
        // different parameter.
        QCOMPARE(form.Action, QStringLiteral("/api.php?ac=open&op=login"));
        QStringList names;
        for (const auto &field : form.Fields)
            names << field.first + QLatin1Char('=') + field.second;
        // Fields keep the order of the page. The unchecked box and the submit button are left out,
        // a checked box without a value sends on, and the field of the second form does not leak
        // in.
        QCOMPARE(names.join(QLatin1Char('|')), QStringLiteral("csrf=k&1|username=|userpwd=|agree=on"));
        // A page whose form has another id gives a result with Found unset, so callers have to
        // look at that before using the action.
        QVERIFY(!TMyOAuth::ScanForm(QStringLiteral("<form id=x>"), QStringLiteral("authoriseform")).Found);
    }

    void verifier_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("verifier");
        // The tag is matched in either case and with attributes, and the code itself is returned
        // in lower case: AbC123 becomes abc123.
        QTest::newRow("upper case tag") << "<p><STRONG class=x>AbC123</STRONG></p>" << true << "abc123";
        QTest::newRow("first only") << "<strong>one</strong><strong>two</strong>" << true << "one";
        QTest::newRow("none") << "<b>nothing</b>" << false << "";
        // Without the closing tag the end of the code is unknown, so nothing is returned, not even
        // the text read so far.
        QTest::newRow("unclosed") << "<strong>open" << false << "";
    }
    void verifier()
    {
        QFETCH(QString, page);
        QFETCH(bool, found);
        QFETCH(QString, verifier);
        QString read;
        QCOMPARE(TMyOAuth::ReadVerifier(page, &read), found);
        QCOMPARE(read, verifier);
    }
};


// The cloud tabs of the backup and restore dialogs against the fake service.
class TestCloudDialogs : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    // The reason the home folder could not be redirected, empty if it was. It is set once and read
    // before each test, so that no test touches the real home folder.
    QString m_skip;
    // Built anew for each test. It is declared after m_home and so destroyed before it, as the
    // book lives in that folder.
    std::unique_ptr<TOpenBook> m_book;

    // Ends with a slash, so callers append a bare file name.
    QString Work() const { return m_home.Path() + QStringLiteral("/work/"); }

    // Shortens the waits of a dialog's cloud panel.
    static void Shorten(TCloudDiskPanel *panel)
    {
        // Call it after the dialog has created its panel and before the run starts. The limits lie
        // well below the 15000 ms the tests wait, so a silent server ends as an error of the panel
        // and not as a timeout of the test.
        panel->StepDelayMs = 5;
        panel->QuaiPan->AuthorizeTimeoutMs = 400;
        panel->Http->SetTimeoutMs(3000);
    }

    // Each field is cleared first, because the user name may already be filled in from the stored
    // one. The texts are then typed as keys, the way a user enters them.
    static void TypeUser(TCloudDiskPanel *panel, const QString &user, const QString &password,
                         const QString &backupPassword)
    {
        panel->edtusername->clear();
        TypeKeys(panel->edtusername, user);
        panel->edtpassword->clear();
        TypeKeys(panel->edtpassword, password);
        panel->edtbackpassword->clear();
        TypeKeys(panel->edtbackpassword, backupPassword);
    }

    // Every file under the folder that contains the text.
    static QStringList FilesContaining(const QString &folder, const QByteArray &text)
    {
        QStringList found;
        // Hidden files and subfolders are searched as well, since a password left in a dot file
        // would otherwise go unnoticed.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (FileBytes(file).contains(text))
                found << file;
        }
        return found;
    }

private slots:
    void initTestCase() { m_skip = m_home.Redirect(); }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        // QSKIP returns from init() here, before the folder is emptied or a book is opened.
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        // Emptied before the book is created, so settings and files of an earlier test, such as a
        // stored user name, cannot affect this one.
        m_home.Clear();
        m_book = std::make_unique<TOpenBook>(m_home);
        QVERIFY(m_book->opened);
    }
    // Releases the book before the next init() empties the folder it lies in.
    void cleanup() { m_book.reset(); }

    // Nothing configured: no cloud tab, no button to it, nothing sent.
    void unconfiguredShowsNoCloud()
    {
        // The server runs but no fake cloud is attached to it, so no service address is
        // configured.
        VtFakeHttpServer server;
        TQuitBackupForm backup(*m_book->book);
        backup.show();
        QVERIFY(!backup.CloudPanel);
        QVERIFY(!backup.pgcBackup->tabBar()->isVisible());
        // isHidden looks at the button's own state, so it does not hold merely because a parent is
        // not shown.
        QVERIFY(backup.btnnetback->isHidden());
        TRestoreSelectForm restore(*m_book->book);
        restore.show();
        QVERIFY(!restore.CloudPanel);
        QVERIFY(restore.btnNetRestore->isHidden());
        QCOMPARE(server.RequestCount(), 0);
    }

    // A whole cloud backup: the texts in order, the signed requests accepted,
    // the archive uploaded under the first free name and readable with the
    // backup password; the user name is kept, the password nowhere, and the
    // private folder goes with the dialog.
    void cloudBackup()
    {
        VtFakeHttpServer server;
        TFakeCloud cloud(server);
        QStringList hints;
        QString tempFolder;
        QFile::Permissions tempPermissions;
        int progressMax = -1;
        // This function stands in for the modal run of the dialog: it does what the user would do,
        // waits for the end and returns the dialog's result to ExecuteManulBackUpForm.
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TManulBackUpForm *>(&dialog);
            form->show();
            // The check macros leave with a plain return, which does not fit a function that
            // returns a result, so each check sits in a small lambda of its own. A failed check is
            // recorded, but the steps after it still run.
            [&] { QVERIFY(form->pgcBackup->tabBar()->isVisible()); }();
            QTest::mouseClick(form->btnnetback, Qt::LeftButton); // to the cloud tab
            [&] { QCOMPARE(form->pgcBackup->currentIndex(), 1); }();
            TCloudDiskPanel *panel = form->CloudPanel;
            Shorten(panel);
            [&] { QCOMPARE(panel->Hint(), QStringLiteral("请输入正确的用户名与密码，点击“备份”")); }();
            [&] { QVERIFY(panel->pgbupload->isHidden() && panel->btnstop->isHidden()); }();
            // Connected before the run starts, so that the first hint is not lost. The temporary
            // folder disappears with the dialog, therefore its name and permissions are noted at
            // the first hint at which it exists.
            QObject::connect(panel, &TCloudDiskPanel::HintChanged, form, [&](const QString &hint) {
                hints << hint;
                if (tempFolder.isEmpty() && !panel->TempFolder().isEmpty()) {
                    tempFolder = panel->TempFolder();
                    tempPermissions = QFileInfo(tempFolder).permissions();
                }
            });
            // Keeps the highest position reached, so the check after the run does not depend on
            // what the bar shows once the upload is over.
            QObject::connect(panel->QuaiPan, &TQuaiPan::TransferProgress, form,
                             [&] { progressMax = qMax(progressMax, panel->pgbupload->Position()); });
            TypeUser(panel, QStringLiteral("user@example.com"), cloud.UserPassword, QStringLiteral("备份口令"));
            QTest::keyClick(panel->edtbackpassword, Qt::Key_Return); // Enter confirms
            [&] { QVERIFY(!form->btncancel->isEnabled()); }(); // only "中断" acts meanwhile
            // Waits for a finished dialog or an idle panel, whichever comes first, so a failed
            // step ends the wait early and does not use up the 15 seconds.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(form->result() != 0 || !panel->Busy(), 15000); }();
            return form->result();
        });
        QCOMPARE(ExecuteManulBackUpForm(*m_book->book), int(mrOk));
        // The list is compared as a whole, so a step that is left out, repeated or moved fails the
        // test as well as a changed text.
        QCOMPARE(hints, (QStringList{"正在获取临时密钥", "已取得临时密钥", "正在获取用户授权", "已取得用户授权",
                                     "正在获取正式密钥", "已取得正式密钥", "正在获取用户信息", "用户目前可用空间1024M",
                                     "正在获取备份文件列表", "已取得备份文件列表", "正在获取上传地址", "已取得上传地址",
                                     "正在上传备份文件，请稍候！", "已成功上传备份文件"}));
        // Counts the requests whose signature the fake cloud could not confirm, over the whole run
        // and not just the upload.
        QCOMPARE(cloud.BadSignatures, 0);
        // The path escape as the network layer writes it, and so signed.
        QVERIFY(cloud.UploadTarget.contains("path=%2F1.ZIP&root=app_folder"));
        // The bar counts to 1000 and has to arrive there, so progress that stops short of the end
        // is noticed.
        QCOMPARE(progressMax, 1000);
        // The part restores with the typed backup password, and only with it.
        const QString archive = Work() + QStringLiteral("uploaded.zip");
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(cloud.Uploaded);
        // Closed before unpacking, so that buffered bytes are on disk when the archive is read.
        out.close();
        // The wrong password is tried first and with a target of its own, so a file from one
        // attempt cannot be mistaken for the result of the other.
        QVERIFY(!TVtPack::UnPackBook(archive, Work() + QStringLiteral("wrong.vtb"), QStringLiteral("别的")));
        QVERIFY(TVtPack::UnPackBook(archive, Work() + QStringLiteral("back.vtb"), QStringLiteral("备份口令")));
        QCOMPARE(TCloudDiskPanel::StoredUserName(), QStringLiteral("user@example.com"));
        // Settings and data are searched separately for the raw bytes of the account password; an
        // empty list means that no file contains them.
        QCOMPARE(FilesContaining(m_home.Path() + QStringLiteral("/cfg"), cloud.UserPassword.toUtf8()), QStringList());
        QCOMPARE(FilesContaining(m_home.DataPath(), cloud.UserPassword.toUtf8()), QStringList());
        QVERIFY(!tempFolder.isEmpty());
        // Masks out the owner's rights: whatever the owner may do, group and others must have
        // neither read nor write access.
        QCOMPARE(tempPermissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(!QFileInfo::exists(tempFolder));
    }

    // Each failing step leaves its text in the progress line and the dialog
    // open; nothing is stored.
    void cloudFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("never");
        QTest::addColumn<QString>("hint");
        // The rows follow the order of a run. Each replaces the answer to one address, so the
        // steps before it still succeed and the run stops exactly there.
        QTest::newRow("request token 500") << "/open/requestToken" << 500 << QByteArray("oops") << false
                                           << "RequestToken错误：服务器返回错误（HTTP 500）";
        QTest::newRow("token reply not json") << "/open/requestToken" << 200 << QByteArray("<html>") << false
                                              << "RequestToken错误：回复格式错误";
        // No answer is sent at all in this row, so the step ends through a time limit and the
        // status is not used.
        QTest::newRow("silent authorise page") << "/api.php?op=authorise" << 200 << QByteArray() << true
                                               << "无法连接快盘网站";
        QTest::newRow("check page without code") << "/api.php?op=authorisecheck" << 200 << QByteArray("<p>no</p>")
                                                 << false << "用户名或密码错误";
        QTest::newRow("access token 500") << "/open/accessToken" << 500 << QByteArray() << false
                                          << "RequestAccessToken错误：服务器返回错误（HTTP 500）";
        // A reply without a total and a reply with an unreadable total end in different texts;
        // this row and the next keep them apart.
        QTest::newRow("no quota") << "/1/account_info" << 200 << QByteArray("{}") << false << "取得用户信息时发生错误";
        QTest::newRow("quota past any count") << "/1/account_info" << 200
                                              << QByteArray(R"({"quota_total":1e20,"quota_used":0})") << false
                                              << "取得账户信息时发生错误：回复格式错误";
        QTest::newRow("no files") << "/1/metadata/app_folder" << 200 << QByteArray("{}") << false
                                  << "取得文件信息时发生错误";
        QTest::newRow("no url") << "/1/fileops/upload_locate" << 200 << QByteArray("{}") << false << "不能取得上传地址";
        // Status 200 alone does not make an upload successful: the reply must also name the stored
        // file, otherwise the user would believe in a backup that may not exist.
        QTest::newRow("no file_id") << "/up/1/fileops/upload_file" << 200 << QByteArray("{\"ok\":1}") << false
                                    << "上传文件失败，错误原因：服务器没有确认收到文件";
    }
    void cloudFailures()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, never);
        QFETCH(QString, hint);
        VtFakeHttpServer server;
        TFakeCloud cloud(server);
        VtFakeHttpServer::Reply reply;
        reply.Status = status;
        reply.Body = body;
        reply.Never = never;
        // Set before the click, because the run asks for the addresses one after another. Both
        // pages under /api.php are told apart by their op parameter.
        cloud.Overrides.insert(path, reply);
        QString shown;
        int result = -1;
        TQuitBackupForm form(*m_book->book);
        form.show();
        form.pgcBackup->setCurrentIndex(1);
        Shorten(form.CloudPanel);
        TypeUser(form.CloudPanel, QStringLiteral("u"), cloud.UserPassword, QString());
        QTest::mouseClick(form.btnbackup, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form.CloudPanel->Busy(), 15000);
        shown = form.CloudPanel->Hint();
        result = form.result();
        QCOMPARE(shown, hint);
        // A result of 0 means the dialog was neither accepted nor cancelled, so the user can
        // correct the input and try again.
        QCOMPARE(result, 0);
        QVERIFY(form.isVisible());
        QVERIFY(form.btncancel->isEnabled());
        // A finished backup stores the typed name, as cloudBackup() shows. Here the home folder
        // was emptied in init(), so the name must still be empty.
        QCOMPARE(TCloudDiskPanel::StoredUserName(), QString());
    }

    // A form that would send the password to another host is not sent.
    void formToAnotherHostIsRefused()
    {
        VtFakeHttpServer server;
        TFakeCloud cloud(server);
        // The host differs from the server's but is a loopback address too, so nothing would leave
        // the machine even if the form were sent.
        cloud.FormAction = QStringLiteral("http://127.0.0.2:9/steal");
        TManulBackUpForm form(*m_book->book);
        form.show();
        form.pgcBackup->setCurrentIndex(1);
        Shorten(form.CloudPanel);
        TypeUser(form.CloudPanel, QStringLiteral("u"), cloud.UserPassword, QString());
        QTest::mouseClick(form.btnbackup, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form.CloudPanel->Busy(), 15000);
        QCOMPARE(form.CloudPanel->Hint(), QStringLiteral("登录快盘时发生错误"));
        // Looks at every request the server received, in its body and in its address, since a
        // password could travel in either.
        for (const auto &request : server.Requests()) {
            QVERIFY(!request.Body.contains(cloud.UserPassword.toUtf8()));
            QVERIFY(!request.Target.contains(cloud.UserPassword.toUtf8()));
        }
    }

    // An http base on another host is refused before anything is sent.
    void plainHttpBaseIsRefused()
    {
        VtFakeHttpServer server;
        TFakeCloud cloud(server);
        // Written after the fake cloud is set up and before the dialog is built, so that this
        // address is the one in force.
        VtSetSettingValue(QStringLiteral("Cloud/OAuthServer"), QStringLiteral("http://cloud.example.com/"));
        TManulBackUpForm form(*m_book->book);
        form.show();
        form.pgcBackup->setCurrentIndex(1);
        TypeUser(form.CloudPanel, QStringLiteral("u"), cloud.UserPassword, QString());
        QTest::mouseClick(form.btnbackup, Qt::LeftButton);
        // No shortened waits are needed, as the refusal comes before any request.
        QTRY_VERIFY(!form.CloudPanel->Busy());
        // The address is shown as the client uses it, without the trailing slash of the setting.
        QCOMPARE(form.CloudPanel->Hint(), QStringLiteral("快盘服务地址不是https地址，已拒绝连接：http://cloud.example.com"));
        // Not even the first token request went out; the address is judged before the protocol
        // starts.
        QCOMPARE(server.RequestCount(), 0);
    }

    // Empty name or password: the balloon, nothing sent.
    void emptyFieldsStop_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // The object name of the input that has to be marked, so a balloon at the wrong field
        // fails as well.
        QTest::addColumn<QString>("field");
        QTest::newRow("no name") << "" << "p" << "edtusername";
        QTest::newRow("no password") << "u" << "" << "edtpassword";
    }
    void emptyFieldsStop()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, field);
        VtFakeHttpServer server;
        TFakeCloud cloud(server);
        TRestoreSelectForm form(*m_book->book);
        form.show();
        QTest::mouseClick(form.btnNetRestore, Qt::LeftButton);
        TypeUser(form.CloudPanel, user, password, QString());
        QTest::mouseClick(form.btnGetInfo, Qt::LeftButton);
        // Checked on its own first, because the next line uses the pointer.
        QVERIFY(form.ErrorField());
        QCOMPARE(form.ErrorField()->objectName(), field);
        // Looked at without waiting: the input is judged during the click, before a run begins.
        QVERIFY(!form.CloudPanel->Busy());
        QCOMPARE(server.RequestCount(), 0);
    }

    // "中断" in an upload that never ends: the step fails at once, the dialog
    // stays; the next attempt goes through.
    void stopThenRetry()
    {
        VtFakeHttpServer server;
        TFakeCloud cloud(server);
        VtFakeHttpServer::Reply never;
        never.Never = true;
        cloud.Overrides.insert(QStringLiteral("/up/1/fileops/upload_file"), never);
        TManulBackUpForm form(*m_book->book);
        form.show();
        form.pgcBackup->setCurrentIndex(1);
        Shorten(form.CloudPanel);
        // Raises the limit that Shorten() has just lowered to 3000 ms. Otherwise the request could
        // time out by itself and the stop button would not be what ended it.
        form.CloudPanel->Http->SetTimeoutMs(60000);
        TypeUser(form.CloudPanel, QStringLiteral("u"), cloud.UserPassword, QString());
        QTest::mouseClick(form.btnbackup, Qt::LeftButton);
        // Waits until the upload has reached the server, so the click below interrupts a transfer
        // under way and not an earlier step.
        QTRY_VERIFY_WITH_TIMEOUT(!server.Targets().filter(QStringLiteral("/up/1/fileops/upload_file")).isEmpty(), 15000);
        QVERIFY(form.CloudPanel->Busy());
        QVERIFY(!form.btnbackup->isEnabled());
        QVERIFY(form.CloudPanel->btnstop->isEnabled());
        QTest::mouseClick(form.CloudPanel->btnstop, Qt::LeftButton);
        // No waiting here: the run must be over by the time the click returns.
        QVERIFY(!form.CloudPanel->Busy());
        QCOMPARE(form.CloudPanel->Hint(), QStringLiteral("上传文件失败，错误原因：操作已中断"));
        QCOMPARE(form.result(), 0);
        // From now on the upload is answered normally. The account stays typed in the same dialog,
        // so the second click also shows that an interrupted run leaves nothing behind that blocks
        // the next.
        cloud.Overrides.clear();
        QTest::mouseClick(form.btnbackup, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(mrOk), 15000);
        QCOMPARE(form.CloudPanel->Hint(), QStringLiteral("已成功上传备份文件"));
    }

    // Escape in the middle of a request closes the dialog and ends the
    // request; nothing is stored.
    void escapeMidRunAborts()
    {
        VtFakeHttpServer server;
        TFakeCloud cloud(server);
        VtFakeHttpServer::Reply never;
        never.Never = true;
        cloud.Overrides.insert(QStringLiteral("/1/metadata/app_folder"), never);
        TQuitBackupForm form(*m_book->book);
        form.show();
        QTest::mouseClick(form.btnnetback, Qt::LeftButton);
        Shorten(form.CloudPanel);
        // Long enough that Escape, and not a time limit, ends the request for the file list.
        form.CloudPanel->Http->SetTimeoutMs(60000);
        TypeUser(form.CloudPanel, QStringLiteral("u"), cloud.UserPassword, QString());
        // Return in the password field starts the run just as the button does.
        QTest::keyClick(form.CloudPanel->edtpassword, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!server.Targets().filter(QStringLiteral("/1/metadata/app_folder")).isEmpty(), 15000);
        QVERIFY(form.CloudPanel->Busy());
        // Leaving without a backup is blocked during a run, but Escape still works.
        QVERIFY(!form.btnnoback->isEnabled());
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(mrCancel));
        QVERIFY(!form.CloudPanel->Busy());
        // The panel and its HTTP client are checked separately, since a panel could call itself
        // idle while a request is still open.
        QVERIFY(!form.CloudPanel->Http->Busy());
        QCOMPARE(TCloudDiskPanel::StoredUserName(), QString());
    }

    // The cloud list, oldest first with the last row chosen, then a row's
    // "恢复": no keeps the book; a wrong password or a damaged download
    // leaves it byte for byte, each saying its own reason; the right one
    // restores it.
    void cloudRestore_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("otherBook"); // the archive holds another book
        QTest::addColumn<bool>("cut");       // the download drops half-way
        // After a no the progress line keeps the text set when the restore began, and the dialog
        // stays open with result 0.
        QTest::newRow("no") << int(mrNo) << "口令" << 0 << "正在从网盘恢复2026-03-02 08:00:00备份文件" << false << false
                            << false;
        QTest::newRow("wrong password") << int(mrYes) << "错的" << 0 << "恢复失败，请检查是否输入了正确的备份密码" << false
                                        << false << false;
        QTest::newRow("damaged download") << int(mrYes) << "口令" << 0
                                          << "恢复失败：备份文件“2.ZIP”已损坏，无法从中恢复账簿。账簿没有改变。" << true
                                          << false << false;
        QTest::newRow("right password") << int(mrYes) << "口令" << int(mrOk) << "已从网盘恢复2026-03-02 08:00:00备份文件"
                                        << false << false << false;
        QTest::newRow("another book's backup, no") << int(mrNo) << "口令" << 0
                                                   << "正在从网盘恢复2026-03-02 08:00:00备份文件" << false << true << false;
        QTest::newRow("another book's backup, yes") << int(mrYes) << "口令" << int(mrOk)
                                                    << "已从网盘恢复2026-03-02 08:00:00备份文件" << false << true << false;
        // The download fails before there is anything to ask about, so the answer in this row is
        // not used.
        QTest::newRow("download cut off") << int(mrYes) << "口令" << 0
                                          << "下载文件时发生错误：与服务器的连接中断了，数据没有接收完整（服务器关闭了连接）"
                                          << false << false << true;
    }
    void cloudRestore()
    {
        QFETCH(int, answer);
        QFETCH(QString, password);
        QFETCH(int, result);
        QFETCH(QString, hint);
        QFETCH(bool, damaged);
        QFETCH(bool, otherBook);
        QFETCH(bool, cut);
        VtFakeHttpServer server;
        TFakeCloud cloud(server);
        const QString archive = Work() + QStringLiteral("cloud.zip");
        QString packed = m_book->path;
        if (otherBook) {
            // The copy has the same content under another file name, and that is enough for it to
            // count as another book.
            packed = Work() + QStringLiteral("别的账簿.vtb");
            // QFile::copy does not overwrite an existing file, so a leftover would make it fail.
            QFile::remove(packed);
            QVERIFY(QFile::copy(m_book->path, packed));
        }
        // Packed before the setting is changed below, so the archive holds the old value and a
        // restore can be told from a book left alone.
        QVERIFY(TVtPack::PackBook(packed, archive, QStringLiteral("口令")));
        // The damaged data begins like a zip file, so a look at the first bytes alone would accept
        // it.
        cloud.Download = damaged ? QByteArray("PK\x03\x04 not an archive") : FileBytes(archive);
        cloud.DownloadCut = cut;
        // Newest first and with a deleted entry in between, so the order and the number of grid
        // rows checked below have to come from the program.
        cloud.FilesReply = R"({"files":[
            {"name":"2.ZIP","type":"file","is_deleted":false,"modify_time":"2026-03-02 08:00:00"},
            {"name":"9.ZIP","type":"file","is_deleted":true,"modify_time":"2026-03-09 08:00:00"},
            {"name":"1.ZIP","type":"file","is_deleted":false,"modify_time":"2026-01-05 10:00:00"}]})";
        // A change after the backup that only a restore takes away.
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue='9' WHERE ParamName='FISCALMONTH'"));
        // The snapshot is taken from the closed file and includes the change. The comparison at
        // the end closes the book in the same way first, so both readings are made under equal
        // conditions.
        m_book->book->CloseBook(false);
        const QByteArray before = FileBytes(m_book->path);
        QVERIFY(m_book->book->OpenBook(m_book->path));
        // Stored before the dialog is built, which reads it to fill in the user name.
        TCloudDiskPanel::StoreUserName(QStringLiteral("stored-user"));
        TAnsweringMessages messages({answer});
        int shownResult = -1;
        {
            // The dialog lives in an inner block and is gone before the book is closed and
            // compared below.
            TRestoreSelectForm form(*m_book->book);
            form.show();
            QTest::mouseClick(form.btnNetRestore, Qt::LeftButton);
            QCOMPARE(form.CloudPanel->edtusername->text(), QStringLiteral("stored-user"));
            QVERIFY(form.btnRestore->isHidden());
            Shorten(form.CloudPanel);
            TypeUser(form.CloudPanel, QStringLiteral("u"), cloud.UserPassword, password);
            QTest::mouseClick(form.btnGetInfo, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!form.CloudPanel->Busy(), 15000);
            QCOMPARE(form.CloudPanel->Hint(), QStringLiteral("请选择相应的备份文件，点击恢复按钮恢复"));
            // Counts the heading row and the two files that are not deleted.
            QCOMPARE(form.GridFile->RowCount(), 3);
            QCOMPARE(form.GridFile->Cells(1, 1), QStringLiteral("1.ZIP"));
            QCOMPARE(form.GridFile->Cells(1, 2), QStringLiteral("2.ZIP"));
            QCOMPARE(form.GridFile->currentRow(), 1);
            // Cells takes column then row and counts the heading, while cellWidget takes row then
            // column without it. Row 1 here is therefore the row that Cells calls 2, the file
            // 2.ZIP.
            auto *rowButton = qobject_cast<QPushButton *>(form.GridFile->cellWidget(1, 2));
            QVERIFY(rowButton);
            QCOMPARE(rowButton->text(), QStringLiteral("恢复"));
            QTest::mouseClick(rowButton, Qt::LeftButton);
            // A second run starts with the button, so the panel has to become idle again before
            // its hint is read.
            QTRY_VERIFY_WITH_TIMEOUT(!form.CloudPanel->Busy(), 15000);
            QCOMPARE(form.CloudPanel->Hint(), hint);
            shownResult = form.result();
            // The row's own file is requested; a download of the oldest file would ask for 1.ZIP.
            QVERIFY(cloud.DownloadTarget.contains("path=2.ZIP&root=app_folder"));
            QCOMPARE(cloud.BadSignatures, 0);
        }
        QCOMPARE(shownResult, result);
        // The question of a local restore: the open book, the backup's book
        // and date, and another book's backup said with 否 the default.
        QCOMPARE(messages.messages.size(), cut ? 0 : 1);
        if (!cut) {
            const QString question = messages.messages.at(0);
            const QString book = QFileInfo(m_book->path).completeBaseName();
            QVERIFY2(question.contains(QStringLiteral("从备份文件2.ZIP恢复")), qPrintable(question));
            QVERIFY2(question.contains(QStringLiteral("当前账簿：“") + book + QStringLiteral("”，最后修改于")),
                     qPrintable(question));
            QVERIFY2(question.contains(QStringLiteral("备份于2026-03-02 08:00:00")), qPrintable(question));
            QCOMPARE(question.contains(QStringLiteral("另一个账簿“别的账簿”的备份")), otherBook);
            // (A download that is no archive cannot tell whose it is.)
            QCOMPARE(bool(messages.buttonSets.at(0) & mbDefaultNo), otherBook || damaged);
        }
        // The book is open again after each outcome, also after a restore that failed half-way.
        QVERIFY(m_book->book->Opened());
        // The archive still has 1, the change made after packing is 9, so the value tells which
        // content the open book has.
        QCOMPARE(NullToInt(m_book->Param(QStringLiteral("FISCALMONTH"))), result == mrOk ? 1 : 9);
        if (result != mrOk) {
            m_book->book->CloseBook(false);
            // Compares the file byte for byte: a refused or failed restore may not leave even a
            // change that the settings would not show.
            QCOMPARE(FileBytes(m_book->path), before);
            // Opened again, so that the test ends with the book in the state init() gave it.
            QVERIFY(m_book->book->OpenBook(m_book->path));
        }
    }
};

VT_TEST_CLASS(TestCloudSigning)
VT_TEST_CLASS(TestCloudDialogs)
#include "tst_clouddisk.moc"
