// The program as it is put together: the program's own registrations (the
// same function main calls, no stand-ins) on the fixture book. Every command a
// page, a link, a menu or the account wizard offers is either disabled or
// does something; none runs into a hook or a class that is not there, and no
// developer's text reaches the user.
#include "VtTest.h"

#include "ShellTestKit.h"

#include "AcctWizBaseFrm.h"
#include "AlertDlgFrm.h"
#include "CommPageUnit.h"
#include "VtAccount.h"
#include "VtAlert.h"
#include "VtCommandGate.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGrid.h"
#include "VtMainFrm.h"
#include "VtOjectCombo.h"
#include "VtRelation.h"
#include "VtSettings.h"
#include "VtStartUp.h"
#include "VtUiServices.h"
#include "VtWizard.h"
#include "BaseGridPageUnit.h"
#include "DmUnit.h"
#include "GridPreview.h"
#include "VtFileMode.h"
#include "VtPdfText.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFileDialog>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QAction>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>

#include <sys/stat.h>

using namespace vtshelltest;

namespace {

// Every message the program shows, answered "no" (nothing is deleted or
// overwritten by the walk).
class TRefusingMessages : public TVtMessageService
{
public:
    TRefusingMessages() { m_previous = SetVtMessageService(this); }
    ~TRefusingMessages() override { SetVtMessageService(m_previous); }
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType, TMsgDlgButtons, int, int, int,
                              const QString &) override
    {
        messages << message;
        return mrNo;
    }
    QStringList messages;

private:
    TVtMessageService *m_previous = nullptr;
};

// The log lines that say a call found nothing to run.
class TMissingHookLog
{
public:
    TMissingHookLog()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*.debug=true"));
        Lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            static const QRegularExpression missing(
                QStringLiteral("nothing registered|not registered|no .* registered|not available"));
            // A book list of a later layer (budgets, goals) that is not
            // there only leaves its checks out; no command depends on it.
            static const QRegularExpression bookList(
                QStringLiteral("no factory registered for|alerts are not checked"));
            if (missing.match(text).hasMatch() && !bookList.match(text).hasMatch())
                Lines() << text;
        });
    }
    ~TMissingHookLog()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList &Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// Developer text: a class or page lookup, or a message without a single
// Chinese character.
bool IsDeveloperText(const QString &message)
{
    if (message.contains(QLatin1String("not found")) || message.contains(QLatin1String("Class ")))
        return true;
    for (QChar c : message)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return false;
    return !message.trimmed().isEmpty();
}

// A command a user can press: enabled, and not one whose press opens a
// menu (a menu runs its own event loop).
bool Pressable(QObject *command)
{
    if (auto *action = qobject_cast<QAction *>(command))
        return action->isEnabled() && !action->text().isEmpty() && !action->menu() && !action->isSeparator();
    if (auto *button = qobject_cast<QAbstractButton *>(command)) {
        if (!button->isEnabled() || qobject_cast<QRadioButton *>(button))
            return false;
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
            return false;
        if (auto *tool = qobject_cast<QToolButton *>(button); tool && (tool->menu() || tool->defaultAction()))
            return false; // the action itself is walked
        return true;
    }
    return false;
}

QString NameOf(QObject *command)
{
    QString text;
    if (auto *action = qobject_cast<QAction *>(command))
        text = action->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(command))
        text = button->text();
    return command->objectName() + QLatin1Char('/') + text;
}

} // namespace

class TestWholeProgram : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    QString m_skip;
    QString m_book;

    std::unique_ptr<TVtMainForm> Window()
    {
        if (!VtProgramObject())
            SetVtProgramObject(new TVtProgram());
        VtSetSettingValue(QStringLiteral("LastedFile"), m_book);
        TAnswerScope answer(mrCancel);
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        return window;
    }

    // Answers every dialog with the result and records its class.
    class TAnswerScope
    {
    public:
        explicit TAnswerScope(int result, std::function<void(QDialog &)> look = {})
            : m_scope([this, result, look](QDialog &dialog) {
                  shown << QString::fromLatin1(dialog.metaObject()->className());
                  if (look)
                      look(dialog);
                  return result;
              })
        {
        }
        QStringList shown;

    private:
        TRunnerScope m_scope;
    };

private slots:
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        if (!m_skip.isEmpty())
            return;
        VtRegisterProgramClasses();
        m_book = m_home.Path() + QStringLiteral("/work/家庭账本.vtb");
        QDir().mkpath(m_home.Path() + QStringLiteral("/work"));
        vttest::MakeFixtureBook(m_book);
    }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
    }
    void cleanup()
    {
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
    }

    // The new-alert item stands in the toolbar exactly while the alert pool
    // holds alerts the household has not seen, their number in its hint:
    // not on a new book, nor when the commands come alive; with one raised;
    // on opening a book that still has it and not on one without; and no
    // more once the alert list has marked it seen.
    void newAlertIndicator()
    {
        const QString work = m_home.Path() + QStringLiteral("/work");
        const QString first = MakeTestBook(work, QStringLiteral("新账本.vtb"));
        const QString other = MakeTestBook(work, QStringLiteral("另一本.vtb"));
        if (!VtProgramObject())
            SetVtProgramObject(new TVtProgram());
        VtProgramObject()->SetSoundAlert(false);
        VtSetSettingValue(QStringLiteral("LastedFile"), first);
        std::unique_ptr<TVtMainForm> window;
        {
            TAnswerScope answer(mrCancel);
            window = std::make_unique<TVtMainForm>(QStringList{});
        }
        QVERIFY(window->Book() && window->Book()->Opened());
        QAction *item = window->timnewalert;
        QVERIFY(!item->isVisible());
        window->UpdateCommands();
        QVERIFY(!item->isVisible());

        // A follow-up comes due: raised, listed, unseen.
        auto *alerts = dynamic_cast<TAlertMaster *>(VtGlobalObject()->AlertList());
        QVERIFY(alerts);
        TAlertMsg followUp;
        followUp.TranDate = TDateTime::Today();
        followUp.AlertType = alFollowUp;
        followUp.ObjecID = 1;
        followUp.ParamA = QStringLiteral("给张三回电话");
        QVERIFY(alerts->HandleAlertMessage(followUp));
        QVERIFY(item->isVisible());
        QCOMPARE(item->toolTip(), QStringLiteral("有1条新提醒"));

        // Another book has none; the first still has its alert.
        {
            TAnswerScope answer(mrCancel);
            QVERIFY(window->OpenBook(other));
        }
        QVERIFY(!item->isVisible());
        {
            TAnswerScope answer(mrCancel);
            QVERIFY(window->OpenBook(first));
        }
        QVERIFY(item->isVisible());
        QCOMPARE(item->toolTip(), QStringLiteral("有1条新提醒"));

        // Marked seen in the alert list the item opens.
        QStringList listed;
        {
            TRunnerScope scope([&](QDialog &dialog) {
                if (auto *list = qobject_cast<TAlertDlgForm *>(&dialog)) {
                    listed << list->gridalert->Cells(TAlertDlgForm::acDetail, 1);
                    list->gridalert->setFocus();
                    list->gridalert->setCurrentCell(0, TAlertDlgForm::acKnown);
                    QTest::keyClick(list->gridalert, Qt::Key_Space);
                }
                return int(mrCancel);
            });
            item->trigger();
        }
        QCOMPARE(listed, QStringList{QStringLiteral("给张三回电话")});
        QVERIFY(!item->isVisible());
    }

    // 记账 › 新建账户 with a book open runs the wizard the management layer
    // registered, on its cash page.
    void newAccountFromTheMenu()
    {
        auto window = Window();
        QVERIFY(window->Book() && window->Book()->Opened());
        QAction *item = window->Action(QStringLiteral("actnewaccount"));
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        TRefusingMessages messages;
        QString title;
        TAnswerScope answer(mrCancel, [&](QDialog &dialog) { title = dialog.windowTitle(); });
        item->trigger();
        QCOMPARE(answer.shown, QStringList{QStringLiteral("TAccountDlgForm")});
        QCOMPARE(title, QStringLiteral("增加现金账户"));
        QCOMPARE(messages.messages, QStringList());
        window->EndSession(false);
    }

    // The wizard's types: every type's wizard is registered, so each one
    // opens (a type without one would be disabled and say so).
    void wizardTypes()
    {
        auto window = Window();
        TRefusingMessages messages;
        TMissingHookLog log;
        int disabled = 0, opened = 0;
        TAnswerScope answer(mrCancel, [&](QDialog &dialog) {
            dialog.show();
            auto *first = dialog.findChild<TAcctWizBaseForm *>();
            QVERIFY(first);
            const int own = first->property("Tag").toInt();
            const QList<QRadioButton *> radios = first->findChildren<QRadioButton *>();
            for (QRadioButton *radio : radios) {
                const int type = radio->property("Tag").toInt();
                if (type <= 0 || type == own || first->TypeRadio(type) != radio)
                    continue;
                if (!radio->isEnabled()) {
                    QCOMPARE(radio->toolTip(), VtNotReadyText());
                    ++disabled;
                    continue;
                }
                radio->setChecked(true);
                first->VtWizard->GoNext();
                ++opened;
            }
            dialog.hide();
        });
        VtAddAccountWizard()(window.get(), 10);
        QCOMPARE(answer.shown.size(), 1);
        QCOMPARE(disabled, 0);
        QVERIFY(opened > 1);
        for (const QString &message : messages.messages)
            QVERIFY2(!IsDeveloperText(message), qPrintable(message));
        QCOMPARE(log.Lines(), QStringList());
        window->EndSession(false);
    }

    // Every page of the page table whose class the program registers, and
    // every command, link and button on it.
    void everyPageCommand()
    {
        auto window = Window();
        TVtPageDisplay *host = window->frmdsp;
        TVtFormList table;
        VtFillPageTable(table);
        QHash<int, int> accounts;
        for (const auto &[tag, account] : AccountPages())
            accounts.insert(tag, account);
        TRefusingMessages messages;
        TMissingHookLog log;
        TAnswerScope answer(mrCancel);
        int pages = 0, pressed = 0, gated = 0;
        QSet<int> seen;
        for (int row = 0; row < table.Count(); ++row) {
            const int tag = table.FormList(row, 0).toInt();
            if (seen.contains(tag) || !VtPageAvailable(TPageTag(tag)))
                continue;
            seen.insert(tag);
            const bool register_ = accounts.contains(tag);
            const int business = accounts.value(tag, 0);
            const auto open = [&]() -> TCommPage * {
                try {
                    if (!host->AddFormEx(tag, business, QString(), QString()))
                        return nullptr;
                } catch (const std::exception &) {
                    return nullptr;
                }
                return qobject_cast<TCommPage *>(host->ActiveForm());
            };
            QPointer<TCommPage> page = open();
            if (!page && !register_)
                continue; // a page that needs a record to show
            QVERIFY2(page, qPrintable(table.FormList(row, 1)));
            ++pages;
            QStringList names;
            for (QObject *command : page->findChildren<QObject *>())
                if (qobject_cast<QAction *>(command) || qobject_cast<QAbstractButton *>(command))
                    names << NameOf(command);
            for (int i = 0; i < names.size(); ++i) {
                if (!page)
                    page = open();
                if (!page)
                    break;
                if (host->ActiveForm() != page)
                    host->SetActiveForm(page);
                QObject *command = nullptr;
                for (QObject *candidate : page->findChildren<QObject *>())
                    if ((qobject_cast<QAction *>(candidate) || qobject_cast<QAbstractButton *>(candidate))
                        && NameOf(candidate) == names[i]) {
                        command = candidate;
                        break;
                    }
                if (!command)
                    continue;
                if (!VtCommandGateOpen(command)) {
                    ++gated;
                    continue;
                }
                if (!Pressable(command))
                    continue;
                const int before = messages.messages.size();
                if (auto *action = qobject_cast<QAction *>(command))
                    action->trigger();
                else
                    static_cast<QAbstractButton *>(command)->click();
                ++pressed;
                for (const QString &message : messages.messages.mid(before))
                    QVERIFY2(!IsDeveloperText(message) && message != VtNotReadyText(),
                             qPrintable(table.FormList(row, 1) + QLatin1Char(' ') + names[i] + QStringLiteral(": ")
                                        + message));
                QVERIFY2(log.Lines().isEmpty(),
                         qPrintable(table.FormList(row, 1) + QLatin1Char(' ') + names[i] + QStringLiteral(": ")
                                    + log.Lines().join(QLatin1Char('|'))));
            }
        }
        QVERIFY(pages > 10);
        QVERIFY(pressed > 100);
        // Commands whose page is not built yet are offered disabled (checked
        // above: a gated command is never pressed); every page may be built.
        qInfo("%d commands wait for their pages", gated);
        window->EndSession(false);
    }

    // The main window's menus and the report items: what is enabled opens.
    void everyMenuItem()
    {
        auto window = Window();
        TRefusingMessages messages;
        TMissingHookLog log;
        TAnswerScope answer(mrCancel);
        // Items that leave the program, end the book or the window.
        const QStringList leave{"actCalc",    "actdirectory", "actprogramupdate", "acthelpfile", "acthelptopic",
                                "actnewfile", "actopenfile",  "actclose",         "actexit",     "atMiniMize",
                                "actpostsuggest", "atvisitHome", "actrestorefile"};
        int pressed = 0;
        // A command may close a page or rebuild a menu: its actions go.
        QList<QPointer<QAction>> actions;
        for (QAction *action : window->findChildren<QAction *>())
            actions << action;
        for (const QPointer<QAction> &action : std::as_const(actions)) {
            if (!action)
                continue;
            const QString name = action->objectName();
            if (name.isEmpty() || leave.contains(name) || name.startsWith(QLatin1String("MRUList"))
                || !action->isEnabled() || action->menu())
                continue;
            const int before = messages.messages.size();
            action->trigger();
            ++pressed;
            for (const QString &message : messages.messages.mid(before))
                QVERIFY2(!IsDeveloperText(message) && message != VtNotReadyText(),
                         qPrintable(name + QStringLiteral(": ") + message));
            QVERIFY2(log.Lines().isEmpty(), qPrintable(name + QStringLiteral(": ") + log.Lines().join('|')));
        }
        QVERIFY(pressed > 20);
        window->EndSession(false);
    }

    // Under the program's file mask every file and folder a session writes
    // is the owner's alone, whichever part of the program or its libraries
    // writes it: the book's lock, a backup in a new folder, a register
    // exported and printed, what the file dialog keeps (Qt's own settings
    // file), the program's settings.
    void aSessionWritesOnlyPrivateFiles()
    {
        const mode_t mask = ::umask(022);
        const auto back = qScopeGuard([mask] { ::umask(mask); });
        // Qt's settings file as a run before the mask left it, readable by all.
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY(QDir().mkpath(config));
        QVERIFY(vttest::WriteReadableFile(config + QStringLiteral("/QtProject.conf"), QByteArrayLiteral("[FileDialog]\n")));
        // As the program starts.
        VtKeepNewFilesPrivate();
        VtKeepQtDialogSettingsPrivate();
        QStringList roots{m_home.Path()};
        if (!config.startsWith(m_home.Path()))
            roots << config;
        // What was there before the session, and when it was written.
        const auto walk = [&roots](const std::function<void(const QString &, const QFileInfo &)> &each) {
            for (const QString &root : std::as_const(roots)) {
                QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString path = it.next();
                    each(path, it.fileInfo());
                }
            }
        };
        QHash<QString, QDateTime> before;
        walk([&](const QString &path, const QFileInfo &info) { before.insert(path, info.lastModified()); });

        const QString out = m_home.Path() + QStringLiteral("/work/会话/");
        const QString exported = out + QStringLiteral("现金.XLS");
        const QString printed = out + QStringLiteral("现金.pdf");
        {
            auto window = Window();
            QVERIFY(window->Book()->Opened());
            QVERIFY(QDir().mkpath(out + QStringLiteral("备份")));
            QVERIFY(window->Book()->BackUpBook(m_book, out + QStringLiteral("备份/家庭账本.vtz")));
            window->ShowPage(ptAcctCashPage, vttest::FixtureAcctID(QStringLiteral("现金")));
            auto *page = qobject_cast<TBaseGridPage *>(CurrentPageForm());
            QVERIFY(page);
            TRunnerScope scope([&](QDialog &dialog) {
                if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                    files->selectFile(exported);
                    static_cast<QDialog *>(files)->accept();
                    return files->result();
                }
                if (auto *preview = qobject_cast<TGridPreviewForm *>(&dialog)) {
                    preview->atprint->trigger();
                    return int(QDialog::Rejected);
                }
                return int(vttest::PrintToPdf(dialog, printed, std::nullopt) ? QDialog::Accepted : QDialog::Rejected);
            });
            page->atexport->trigger();
            // 文件 opened: its items follow the page on show.
            emit window->mnuFile->aboutToShow();
            QVERIFY(window->Action(QStringLiteral("actprint"))->isEnabled());
            window->Action(QStringLiteral("actprint"))->trigger();
        }
        QVERIFY(QFileInfo(exported).size() > 0);
        QVERIFY(QFileInfo(printed).size() > 0);
        QCOMPARE(vttest::FileMode(config + QStringLiteral("/QtProject.conf")), 0600);
        QStringList open;
        walk([&](const QString &path, const QFileInfo &info) {
            // A folder that was there before holds what the session wrote;
            // it is no folder of the session's.
            if (before.contains(path) && (info.isDir() || before.value(path) == info.lastModified()))
                return;
            struct stat mode = {};
            if (::lstat(QFile::encodeName(path).constData(), &mode) == 0 && !S_ISLNK(mode.st_mode) && (mode.st_mode & 077) != 0)
                open << QStringLiteral("%1 %2").arg(path).arg(mode.st_mode & 0777, 0, 8);
        });
        QVERIFY2(open.isEmpty(), qPrintable(open.join(QLatin1Char('\n'))));
    }
};

VT_TEST_CLASS(TestWholeProgram)
#include "tst_wholeprogram.moc"
