/*
 * Tests the about box and the help unit: the version and date texts, how a topic name becomes a
 * page or a section of a page, and which addresses are handed to the desktop. Tests that would
 * open something replace the process-wide URL opener with one that records or refuses, then
 * compare what was asked for with what was expected. The previous opener has to be put back
 * afterwards, by the scope object's destructor or by hand. Lookup rules are tried on pages written
 * to temporary folders, while other tests read the help folder that belongs to the program and so
 * need the pages beside the executable.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "AboutFrm.h"
#include "HelpUnit.h"
#include "VtUiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vtshelltest;

namespace {

// Records the addresses handed to the opener instead of opening them.
class TOpenerScope
{
public:
    // The lambda keeps a pointer to this object, so the scope must stay where it was built. The
    // list is declared before m_previous and therefore already exists when the initializer
    // installs the lambda that writes to it.
    TOpenerScope()
        : m_previous(SetVtUrlOpener([this](const QUrl &url) {
              // Returning true counts as a successful opening; webAddresses() relies on that when
              // it compares the result of VtOpenWebAddress with the row.
              opened << url;
              return true;
          }))
    {
    }
    // The body runs before the members are destroyed, so the recording lambda is replaced while
    // its list still exists. Scopes have to nest, because the last one to end decides which opener
    // stays installed.
    ~TOpenerScope() { SetVtUrlOpener(std::move(m_previous)); }
    QList<QUrl> opened;

private:
    TVtUrlOpener m_previous;
};

// The page carries no id, so it can be found by its file name but not by a section. QVERIFY
// returns from this helper and not from the calling test, which goes on after a failed open.
void WriteFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

} // namespace

class TestAboutForm : public QObject
{
    Q_OBJECT
private slots:
    // Compares the labels with the functions that supply their texts, so a new version or maker
    // address needs no change here.
    void layout()
    {
        TAboutForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(form.TopicID, QStringLiteral("TAbout"));
        QCOMPARE(form.gbxSoftInfo->title(), QStringLiteral("软件信息"));
        QCOMPARE(form.gbxContact->title(), QStringLiteral("联系信息"));
        // The version the build compiled in, as four numbers.
        QVERIFY(!VtBuildVersionText().isEmpty());
        QCOMPARE(form.lblVersion->text(), VtFourPartVersion(VtBuildVersionText()));
        QCOMPARE(form.lblVersion->text().split(QLatin1Char('.')).size(), 4);
        QVERIFY(form.lblVersion->text().startsWith(VtBuildVersionText()));
        // The date comes from the running executable, which is the test program here, so the
        // expected value is taken from the same file.
        const QDate built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
        QCOMPARE(form.lblDate->text(), built.toString(QStringLiteral("yyyy年MM月dd日")));
        QCOMPARE(form.lblEMail->text(), VtMakerEMail());
        QCOMPARE(form.lblInstant->text(), VtMakerInstantContact());
        // The label need only contain the address, which leaves room for link markup around it.
        QVERIFY(form.lblHomePage->text().contains(VtMakerHomePage()));
    }

    void homePageOpensInTheBrowser()
    {
        TOpenerScope opener;
        TAboutForm form;
        // Emits the label's signal directly, so the test does not depend on where the link is
        // drawn.
        emit form.lblHomePage->linkActivated(VtMakerHomePage());
        QCOMPARE(opener.opened, QList<QUrl>{QUrl(VtMakerHomePage())});
    }

    // The function given to TRunnerScope drives the dialog in place of a user, so ExecuteAboutForm
    // comes back by itself with the result the function returns.
    void creatorShowsTheBox()
    {
        QStringList shown;
        TRunnerScope scope([&](QDialog &dialog) {
            shown << dialog.windowTitle();
            dialog.show();
            // QDialog rejects itself on Escape, so the result is settled before it is read in the
            // next line.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        });
        ExecuteAboutForm();
        // A list with exactly one title also shows that one call runs one dialog.
        QCOMPARE(shown, QStringList{QStringLiteral("关于")});
    }

    // The rows fix the rule: one to four parts of digits, each up to 65535, with missing parts
    // filled by zeros. Input outside that rule gives an empty text, not a partly converted
    // version.
    void fourPartVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three numbers") << "0.1.0" << "0.1.0.0";
        QTest::newRow("four numbers") << "3.5.2.17" << "3.5.2.17";
        QTest::newRow("two numbers") << "3.5" << "3.5.0.0";
        QTest::newRow("one number") << "7" << "7.0.0.0";
        // Parts are written back as numbers, so 03 becomes 3 and 05 becomes 5 before the two
        // missing zeros are added.
        QTest::newRow("leading zeros") << "03.05" << "3.5.0.0";
        QTest::newRow("largest part") << "65535.0.0.1" << "65535.0.0.1";
        // Without a version the text stays empty and does not become 0.0.0.0.
        QTest::newRow("no version information") << "" << "";
        QTest::newRow("part too large") << "65536.0" << "";
        QTest::newRow("five numbers") << "1.2.3.4.5" << "";
        // A missing number between two dots is refused; zeros are supplied at the end only.
        QTest::newRow("empty part") << "1..2" << "";
        QTest::newRow("sign") << "-1.2" << "";
        QTest::newRow("letters") << "1.2beta" << "";
        // A number conversion that skips blanks would read the second part as 2, so the blank has
        // to be refused separately.
        QTest::newRow("blank") << "1. 2" << "";
    }
    void fourPartVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        QCOMPARE(VtFourPartVersion(version), shown);
    }

    void fileDate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prog"));
        WriteFile(path);
        QFile file(path);
        // Setting a file time needs an open file, and ReadWrite opens it without cutting its
        // content.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Noon keeps the date away from midnight, and the one-digit month and day show the
        // padding: 7 and 9 become 07 and 09.
        QVERIFY(file.setFileTime(QDateTime(QDate(2023, 7, 9), QTime(12, 0)), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(VtFileDateText(path), QStringLiteral("2023年07月09日"));
        QCOMPARE(VtFileDateText(dir.filePath(QStringLiteral("missing"))), QString());
    }
};

class TestHelpUnit : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function and each data row. RegisterShellHelp leaves global handlers
    // behind, and without this a later test would depend on the order of the run.
    void cleanup()
    {
        SetVtHelpTopicHandler(nullptr);
        SetVtHelpHandler(nullptr);
    }

    // pages: the files of a help folder; topic: what is asked; page: the
    // file opened ('' for none).
    void pageOfATopic_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("page");
        const QStringList both{"index.html", "TBackUp.html"};
        QTest::newRow("own page") << both << "TBackUp" << "TBackUp.html";
        // The expected name has the spelling of the file, not of the topic, which matters where
        // file names are case-sensitive.
        QTest::newRow("case does not matter") << both << "TBACKUP" << "TBackUp.html";
        QTest::newRow("no own page") << both << "TRestore" << "index.html";
        QTest::newRow("empty topic") << both << "" << "index.html";
        // The test puts a TBackUp.html into the parent folder, so a topic that climbed out would
        // find a real file and be noticed.
        QTest::newRow("a path is no topic") << both << "../TBackUp" << "index.html";
        QTest::newRow("a file name is no topic") << both << "TBackUp.html" << "index.html";
        QTest::newRow("a folder is no topic") << both << "sub/TBackUp" << "index.html";
        // With neither an own page nor an index there is nothing to fall back on, and the path is
        // empty.
        QTest::newRow("no index") << QStringList{"TBackUp.html"} << "TRestore" << "";
        QTest::newRow("own page without an index") << QStringList{"TBackUp.html"} << "TBackUp" << "TBackUp.html";
        QTest::newRow("no pages") << QStringList{} << "TBackUp" << "";
        QTest::newRow("Chinese topic") << QStringList{"index.html", "账户.html"} << "账户" << "账户.html";
    }
    void pageOfATopic()
    {
        QFETCH(QStringList, pages);
        QFETCH(QString, topic);
        QFETCH(QString, page);
        // The help folder inside a private folder that holds a page of the
        // same name, which no topic may reach.
        QTemporaryDir outer;
        WriteFile(outer.filePath(QStringLiteral("TBackUp.html")));
        const QDir dir(outer.filePath(QStringLiteral("help")));
        // One call creates both the help folder and its subfolder, which the writes below need.
        QVERIFY(dir.mkpath(QStringLiteral("sub")));
        WriteFile(dir.filePath(QStringLiteral("sub/TBackUp.html")));
        for (const QString &name : std::as_const(pages))
            WriteFile(dir.filePath(name));
        const QString found = VtHelpPagePath(topic, dir.path());
        // The empty case is taken apart because filePath with an empty name gives the folder
        // itself, not an empty text.
        QCOMPARE(found, page.isEmpty() ? QString() : dir.filePath(page));
    }

    // A topic without a page of its own opens the page that holds the
    // section written for it, at that section.
    void sectionOfATopic_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("a section's id") << "TRestore" << "backup.html" << "TRestore";
        // The fragment takes the spelling of the id in the page, so trestore comes back as
        // TRestore.
        QTest::newRow("case does not matter") << "trestore" << "backup.html" << "TRestore";
        QTest::newRow("an anchor inside a section") << "TTEXPENSE" << "entry.html" << "TTEXPENSE";
        // backup.html has a section with this id too, but the file named after the topic wins and
        // is opened without a fragment.
        QTest::newRow("own page first") << "TBackUp" << "TBackUp.html" << "";
        QTest::newRow("no section") << "TNoSuch" << "index.html" << "";
        QTest::newRow("empty topic") << "" << "index.html" << "";
        QTest::newRow("a path is no topic") << "../TRestore" << "index.html" << "";
    }
    void sectionOfATopic()
    {
        QFETCH(QString, topic);
        QFETCH(QString, page);
        QFETCH(QString, fragment);
        QTemporaryDir dir;
        const auto write = [&dir](const QString &name, const QByteArray &body) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<!DOCTYPE html><html><body>" + body + "</body></html>");
        };
        // The index mentions TRestore in a link only. It must not be taken for the page that holds
        // the section.
        write(QStringLiteral("index.html"), "<a href=\"backup.html#TRestore\">恢复</a>");
        write(QStringLiteral("TBackUp.html"), "<p>备份</p>");
        write(QStringLiteral("backup.html"), "<section id=\"TBackUp\"></section><section id=\"TRestore\"><h2>恢复</h2></section>");
        // The wanted id sits on the second anchor inside a section with another id, so a search
        // limited to section tags would miss it.
        write(QStringLiteral("entry.html"), "<section id=\"inex\"><a id=\"TTINCOME\"></a><a id=\"TTEXPENSE\"></a></section>");
        const QUrl url = VtHelpTopicUrl(topic, dir.path());
        QCOMPARE(url.toLocalFile(), QFileInfo(dir.filePath(page)).absoluteFilePath());
        QCOMPARE(url.fragment(), fragment);
    }

    // The program's own help: every link between its pages lands on a page
    // and section that exist, and every topic a dialog passes (the pages'
    // are checked by F1 in the window, TestPageFit) has a section of its own.
    void programHelpIsWhole()
    {
        const QDir help(VtHelpFolder());
        const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
        // Without this check a missing or empty folder would leave the link loop with nothing to
        // examine.
        QVERIFY(pages.contains(QStringLiteral("index.html")));
        // Faults are collected and reported together, so one run names every bad link.
        QStringList broken;
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
        for (const QString &page : pages) {
            QFile file(help.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = href.globalMatch(text); it.hasNext();) {
                const QString link = it.next().captured(1);
                const QUrl url(link);
                if (!url.scheme().isEmpty()) {
                    broken << page + QStringLiteral(": ") + link + QStringLiteral(" (not a help page)");
                    continue;
                }
                // A link such as #TBackUp has no path and is checked against the page it stands
                // in.
                const QString target = url.path().isEmpty() ? page : url.path();
                // Help files lie side by side, so a target with a slash is reported even if it
                // exists. A link with a fragment must also lead to one of the html pages and to an
                // id found there; without a fragment another existing file will do.
                if (target.contains(QLatin1Char('/')) || !help.exists(target))
                    broken << page + QStringLiteral(": ") + link;
                else if (url.hasFragment()
                         && (!pages.contains(target) || !VtHelpPageIds(help.filePath(target)).contains(url.fragment())))
                    broken << page + QStringLiteral(": ") + link;
            }
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));

        // The dialogs' topics, the account wizard's types, and the
        // transaction dialogs' (each type's name, upper case).
        QStringList topics{"TAbout", "TBackUp", "TRestore", "InfoUpdate", "TOption", "TTrayOption",
                           "TCustomHomeForm", "TCustomWelcomeForm", "INEXFIXFASTLINK", "TSchedule", "TAlert",
                           "TBudget", "TBUDGET", "TGoal", "TCFP", "TCalendar", "TInexCategory", "TCurrency",
                           "TContact", "TContactGroup", "TSecurity", "TOpenFund", "TBond", "TBankFinance", "TGold",
                           "TOtherInve", "APPORT", "INVENTORY", "COMMIMPORT", "INVELOTS", "TTFUNDTRANSFER",
                           "TTOTHERINVEADD", "ACCTLIST", "TFIBankCard", "TFIBankRate", "TFICompany", "TFIInsure",
                           "TFIIntrust", "TFISecuRight", "TFISecurityFee", "TFITax", "ATCASH", "ATCURRENT",
                           "ATCARD", "ATFIX", "ATSECURITY", "ATOPENFUND", "ATBOND", "ATFOREIGN", "ATINSURE",
                           "ATBANKFINANCE", "ATGOLD", "ATOTHERINVE", "ATVALUABLE", "ATJUAN", "ATRIGHTDEBT",
                           "ATMULTI", "ATGROUP"};
        // Walks the enumeration from 0, so a type added to it needs a help section before this
        // test passes again.
        for (int type = 0; type < VtEnumCount<TTranType>(); ++type)
            topics << VtEnumName(TTranType(type)).toUpper();
        QStringList missing;
        for (const QString &topic : std::as_const(topics)) {
            const QUrl url = VtHelpTopicUrl(topic, help.path());
            // A topic that falls back to the contents, or that has a page of its own, comes back
            // without a fragment and is listed as missing. Case is ignored because the list asks
            // for both TBudget and TBUDGET.
            if (url.fragment().compare(topic, Qt::CaseInsensitive) != 0)
                missing << topic;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no section for: ") + missing.join(QStringLiteral(", "))));
    }

    // The program's help pages lie beside it; dialogs and pages reach them
    // through the registered handler, a topic without a page opens the
    // contents, and the message boxes' help opens the contents too.
    void registeredHelpOpensThePages()
    {
        const QString index = QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.html");
        QVERIFY2(QFileInfo(index).isFile(), "the build copies the help pages beside the programs");
        TOpenerScope opener;
        RegisterShellHelp();
        ShowHelpTopic(QStringLiteral("NoSuchTopic"));
        ShowHelpTopic(QString());
        ShowHelpContents();
        const auto box = CreateMessageDlgForm(QStringLiteral("帮助"), mtInformation, mbOK | mbHelp);
        // The button is found by its object name, which does not depend on the caption's language.
        auto *help = box->findChild<QPushButton *>(QStringLiteral("Help"));
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        const QUrl expected = QUrl::fromLocalFile(QFileInfo(index).absoluteFilePath());
        // One address for each call: the unknown topic, the empty topic, the contents and the
        // button in the message box.
        QCOMPARE(opener.opened, QList<QUrl>({expected, expected, expected, expected}));
        QVERIFY(opener.opened.front().isLocalFile());

        // A dialog's topic opens its section.
        opener.opened.clear();
        ShowHelpTopic(QStringLiteral("TBackUp"));
        QUrl backUp = QUrl::fromLocalFile(QFileInfo(VtHelpFolder() + QStringLiteral("/backup.html")).absoluteFilePath());
        // The fragment is set separately, because fromLocalFile takes its whole argument as a path
        // and would escape a # in it.
        backUp.setFragment(QStringLiteral("TBackUp"));
        QCOMPARE(opener.opened, QList<QUrl>{backUp});
    }

    // Nothing on the desktop opens the address: the user is told where to
    // go, with the address or path to copy.
    void withoutBrowserOrFileManagerTheAddressIsGiven_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The characters outside ASCII show which form of the address the message gives the user.
        QTest::newRow("web page") << "web" << "https://www.vantrel.example/升级";
        QTest::newRow("help") << "help" << QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.html")).absoluteFilePath();
        QTest::newRow("book folder") << "folder" << QDir::tempPath();
    }
    void withoutBrowserOrFileManagerTheAddressIsGiven()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        const TVtUrlOpener previous = SetVtUrlOpener([](const QUrl &) { return false; });
        vttest::TRecordingMessages messages;
        // Starts as true, so the check for a refusal cannot pass on a value that was never
        // assigned.
        bool opened = true;
        if (kind == QLatin1String("web"))
            opened = VtOpenWebAddress(expected);
        else if (kind == QLatin1String("help"))
            opened = VtOpenHelpTopic(QString());
        else
            opened = VtOpenFolder(expected);
        // Put back before the first check, because a failing check leaves the function at once and
        // the refusing opener would stay for later tests.
        SetVtUrlOpener(previous);
        QVERIFY(!opened);
        QCOMPARE(messages.messages.size(), 1);
        const QStringList lines = messages.messages.first().split(QLatin1Char('\n'));
        // The message has two lines: what could not be opened, then the bare address or path,
        // which is easy to copy.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().contains(kind == QLatin1String("folder") ? QStringLiteral("文件管理器")
                                                                         : QStringLiteral("浏览器")),
                 qPrintable(lines.first()));
        // A web address is compared in the display form of QUrl, while paths must appear exactly
        // as they are.
        QCOMPARE(lines.last(), kind == QLatin1String("web") ? QUrl(expected).toString() : expected);
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://www.vantrel.example/download/" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/a?b=c" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://www.vantrel.example/" << true;
        QTest::newRow("blanks around") << "  https://www.vantrel.example/  " << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("ftp") << "ftp://files.vantrel.example/x" << false;
        QTest::newRow("mail") << "mailto:support@vantrel.example" << false;
        // The scheme alone is not enough; an address without a host is refused.
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("relative") << "download/index.html" << false;
        QTest::newRow("a program") << "/usr/bin/xterm" << false;
        QTest::newRow("empty") << "" << false;
    }
    // Puts each row to the predicate and to the opening function, which have to agree. A refused
    // address must not reach the opener at all.
    void webAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(VtIsWebAddress(address), web);
        TOpenerScope opener;
        QCOMPARE(VtOpenWebAddress(address), web);
        QCOMPARE(opener.opened.size(), web ? 1 : 0);
        // Blanks around the address are gone by the time it reaches the opener.
        if (web)
            QCOMPARE(opener.opened.front(), QUrl(address.trimmed()));
    }
};

VT_TEST_CLASS(TestAboutForm)
VT_TEST_CLASS(TestHelpUnit)
#include "tst_about.moc"
