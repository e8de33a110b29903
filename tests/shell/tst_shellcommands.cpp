#include "VtTest.h"

#include "ShellTestKit.h"

#include "BackHintFrm.h"
#include "BackUpFrm.h"
#include "VtBookJob.h"
#include "CInactivityApp.h"
#include "RestoreSelectFrm.h"
#include "CommPageUnit.h"
#include "PassWordFrm.h"
#include "TrayOptionFrm.h"
#include "VtBookDialogs.h"
#include "VtClassRegistry.h"
#include "VtCommands.h"
#include "VtMainFrm.h"
#include "VtAccount.h"
#include "VtRelation.h"
#include "VtLedger.h"
#include "VtMruList.h"
#include "VtPlanningBase.h"
#include "VtSettings.h"
#include "VtShellTools.h"
#include "AdminRegisterFrm.h"
#include "MoneyCalcFrm.h"
#include <QTabWidget>
#include "SkinPickerFrm.h"
#include <QApplication>
#include "VtUiServices.h"

#include <QAction>
#include <QLineEdit>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <atomic>
#include <csignal>

using namespace vtshelltest;

namespace {

class TProbePage : public TCommPage
{
public:
    explicit TProbePage(QWidget *parent = nullptr) : TCommPage(parent) {}
    int Activations = 0;

protected:
    void InitializeVar() override { ++Activations; }
};

// A page class under a name for the life of the scope.
class TClassScope
{
public:
    TClassScope(const QString &name)
        : m_name(name), m_previous(VtFormClasses().FindClass(name))
    {
        VtFormClasses().RegisterClass(name, [](QWidget *owner) -> QWidget * { return new TProbePage(owner); });
    }
    ~TClassScope() { VtFormClasses().RegisterClass(m_name, m_previous); }

private:
    QString m_name;
    TVtFormClass m_previous;
};

// A dialog registered under a command's name for the life of the scope.
class TCommandScope
{
public:
    TCommandScope(const QString &name, TVtCommandHandler handler) : m_name(name)
    {
        VtRegisterCommand(name, std::move(handler));
    }
    ~TCommandScope() { VtRegisterCommand(m_name, {}); }

private:
    QString m_name;
};

// The shell's tool dialogs registered for the life of the scope.
const char *const kToolCommands[] = {"actadminregister", "acttrantag", "actdiary", "actfinancecalc"};
class TShellToolsScope
{
public:
    TShellToolsScope() { RegisterShellToolDialogs(); }
    ~TShellToolsScope()
    {
        for (const char *name : kToolCommands)
            VtRegisterCommand(QString::fromLatin1(name), {});
        SetVtDiaryOpener({});
    }
};

// Answers every dialog: the password prompt types the password when asked
// to, the quit backup dialog and everything else by the given result.
class TAnswerAll
{
public:
    explicit TAnswerAll(int result = mrCancel, bool password = false)
        : m_scope([this, result, password](QDialog &dialog) {
              shown << QString::fromLatin1(dialog.metaObject()->className());
              if (auto *prompt = qobject_cast<TPassWordForm *>(&dialog); prompt && password) {
                  prompt->show();
                  prompt->vclold->SetHrText(QStringLiteral("secret"));
                  QTest::mouseClick(prompt->btnOK, Qt::LeftButton);
                  return prompt->result();
              }
              return result;
          })
    {
    }
    QStringList shown;

private:
    TRunnerScope m_scope;
};

// The stand-in alert model: remembers the deferred pool entries.
class TStandInAlerts : public TAlertMasterBase
{
public:
    bool HandleAlertMessage(const TAlertMsg &) override { return false; }
    int AlertPayCard() override { return 0; }
    int AlertBirthDay() override { return 0; }
    int AlertFollowUp() override { return 0; }
    bool AlertCanBeDefer(int) override { return true; }
    bool DeferAlert(int poolId) override
    {
        Deferred() << poolId;
        return true;
    }
    void DeleteAlertItem(int) override {}
    static QList<int> &Deferred()
    {
        static QList<int> list;
        return list;
    }
};

// Every action of the window: the name and its command kind (page tag,
// dialog or the window's own), as the command table defines them.
const char *const kPageCommands[][2] = {
    {"actwastebook", "ptWasteBookPage"},         {"actgroup", "ptAcctGridListPage"},
    {"actinventory", "ptInventoryPage"},         {"actSyncCenter", "ptSyncCenterPage"},
    {"actplan", "ptPlanListPage"},               {"actcalendar", "ptCalendarPage"},
    {"actbudget", "ptBudgetItemPage"},           {"actgoal", "ptGoalListPage"},
    {"atlifeplan", "ptCFPBaseParamPage"},        {"actreportcenter", "ptReportCenterPage"},
    {"actaccountbalance", "ptAcctGridListPage"}, {"actinex", "ptInexCategoryPage"},
    {"actcontact", "ptContactHomePage"},         {"actcurrency", "ptCurrencyPage"},
    {"actsecurity", "ptSecurityObjectPage"},     {"actopenfund", "ptOpenFundObjectPage"},
    {"actonlinecenter", "ptOnlineCenterPage"},   {"acthome", "ptHomePage"},
    {"actspendbook", "ptSpendBookPage"},         {"actinvebook", "ptInveBookPage"},
    {"actplancenter", "ptPlanCenterPage"},
};
const char *const kDialogCommands[] = {"actXmlExport", "actXmlImport", "atCommImport",  "actQifExport",
                                       "actQifImport", "actadminregister", "actalertsetup", "acttrantag",
                                       "actupdateinfo", "actdiary",        "actfinancecalc"};
// Own commands that need a usable book, and those that never do.
const char *const kOwnBookCommands[] = {"actdirectory", "actchangepassword", "actoptimize", "actbackupfile"};
const char *const kOwnAlwaysCommands[] = {"actnewfile", "actopenfile", "actclose", "actoption",  "actprogramupdate",
                                          "acthelpfile", "acthelptopic", "actabout", "atMiniMize", "atMaximize"};

} // namespace

class TestCommandTable : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    QString m_skip;

    QString MakeBook(const QString &name, const QString &password = QString())
    {
        return MakeTestBook(m_home.Path() + QStringLiteral("/work"), name, password);
    }

    std::unique_ptr<TVtMainForm> Window(const QStringList &arguments = {})
    {
        if (!VtProgramObject())
            SetVtProgramObject(new TVtProgram());
        return std::make_unique<TVtMainForm>(arguments);
    }

    // The window in a state: "none" (no book), "open", "locked" (a tray
    // start of a protected book).
    std::unique_ptr<TVtMainForm> WindowIn(const QString &state)
    {
        if (state == QLatin1String("none")) {
            TAnswerAll cancel; // the welcome dialog: nothing chosen
            return Window();
        }
        const bool locked = state == QLatin1String("locked");
        VtSetSettingValue(QStringLiteral("LastedFile"),
                          MakeBook(QStringLiteral("账本.vtb"), locked ? QStringLiteral("secret") : QString()));
        return Window(locked ? QStringList{QStringLiteral("/T")} : QStringList{});
    }

private slots:
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        RegisterShellBookDialogs();
    }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        m_home.Clear();
    }
    void cleanup()
    {
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
    }

    void states_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("no book") << "none";
        QTest::newRow("open book") << "open";
        QTest::newRow("locked book") << "locked";
    }

    // Nothing registered: no page or dialog command is enabled, and no
    // action a user can trigger shows a message.
    void nothingRegistered_data() { states_data(); }
    void nothingRegistered()
    {
        QFETCH(QString, state);
        auto window = WindowIn(state);
        const bool usable = state == QLatin1String("open");
        for (const auto &page : kPageCommands) {
            QVERIFY2(!window->Action(QString::fromLatin1(page[0]))->isEnabled(), page[0]);
            QCOMPARE(window->CommandTarget(QString::fromLatin1(page[0])), QString());
        }
        for (const char *name : kDialogCommands)
            QVERIFY2(!window->Action(QString::fromLatin1(name))->isEnabled(), name);
        for (QAction *item : window->ReportItems())
            QVERIFY(!item->isEnabled());
        for (const char *name : kOwnBookCommands)
            QCOMPARE(window->Action(QString::fromLatin1(name))->isEnabled(), usable);
        for (const char *name : kOwnAlwaysCommands)
            QVERIFY2(window->Action(QString::fromLatin1(name))->isEnabled(), name);
        QCOMPARE(window->Action(QStringLiteral("actrestorefile"))->isEnabled(), state != QLatin1String("locked"));
        for (const char *name : {"actnewaccount", "actenterloan", "actenterfix", "actalert", "atCustomHome",
                                 "actpostsuggest", "atvisitHome"})
            QVERIFY2(!window->Action(QString::fromLatin1(name))->isEnabled(), name);

        // Triggering anything that opens no outside program shows no message.
        TRecordingMessages messages;
        TAnswerAll cancel;
        const QStringList outside{"actCalc", "actdirectory", "actprogramupdate", "acthelpfile", "acthelptopic"};
        for (QAction *action : window->findChildren<QAction *>()) {
            if (!action->objectName().isEmpty() && !outside.contains(action->objectName())
                && !action->objectName().startsWith(QLatin1String("MRUList")))
                action->trigger();
        }
        for (const QString &message : messages.messages)
            QVERIFY2(!message.contains(QLatin1String("Class ")) && !message.contains(QLatin1String("not found")),
                     qPrintable(message));
        QCOMPARE(window->frmdsp->FormCount(), 0);
    }

    // A registered page or dialog brings its command alive, with an open book
    // only.
    void registeredTargets_data() { states_data(); }
    void registeredTargets()
    {
        QFETCH(QString, state);
        const bool usable = state == QLatin1String("open");
        TClassScope waste(QStringLiteral("TWasteBookPage"));
        TClassScope report(QStringLiteral("TReportBalancePage"));
        int exports = 0;
        TCommandScope xml(QStringLiteral("actXmlExport"), [&] {
            ++exports;
            return true;
        });
        auto window = WindowIn(state);
        QCOMPARE(window->CommandTarget(QStringLiteral("actwastebook")),
                 usable ? QStringLiteral("page:ptWasteBookPage") : QString());
        QCOMPARE(window->Action(QStringLiteral("actwastebook"))->isEnabled(), usable);
        QCOMPARE(window->CommandTarget(QStringLiteral("actXmlExport")),
                 usable ? QStringLiteral("dialog:actXmlExport") : QString());
        QCOMPARE(window->ReportItemTarget(QStringLiteral("RPBALANCE")),
                 usable ? QStringLiteral("page:ptReportBalancePage") : QString());
        QCOMPARE(window->findChild<QAction *>(QStringLiteral("RPBALANCE"))->isEnabled(), usable);
        // A name not in the report table opens nothing.
        QCOMPARE(window->ReportItemTarget(QStringLiteral("RPNOSUCH")), QString());
        if (!usable)
            return;
        window->Action(QStringLiteral("actwastebook"))->trigger();
        QCOMPARE(CurrentPageForm()->PageTag(), ptWasteBookPage);
        auto *page = static_cast<TProbePage *>(CurrentPageForm());
        const int before = page->Activations;
        // A dialog that changed the book reloads the page on show.
        window->Action(QStringLiteral("actXmlExport"))->trigger();
        QCOMPARE(exports, 1);
        QCOMPARE(page->Activations, before + 1);
        window->findChild<QAction *>(QStringLiteral("RPBALANCE"))->trigger();
        QCOMPARE(CurrentPageForm()->PageTag(), ptReportBalancePage);
    }

    // The maker's addresses are settings, http or https only.
    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("https") << "https://www.vantrel.example/contact" << true;
        QTest::newRow("http") << "http://www.vantrel.example/" << true;
        QTest::newRow("a local file") << "file:///etc/passwd" << false;
        QTest::newRow("a command") << "javascript:alert(1)" << false;
    }
    void webAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, enabled);
        VtSetSettingValue(QStringLiteral("Web/Suggest"), address);
        VtSetSettingValue(QStringLiteral("Web/Home"), address);
        auto window = WindowIn(QStringLiteral("open"));
        QCOMPARE(window->Action(QStringLiteral("actpostsuggest"))->isEnabled(), enabled);
        QCOMPARE(window->Action(QStringLiteral("atvisitHome"))->isEnabled(), enabled);
    }

    // 文件 › 备份账簿, then 恢复账簿: the book comes back as it was backed up
    // and the window shows it again.
    void backupThenRestore()
    {
        auto window = WindowIn(QStringLiteral("open"));
        const QString backup = m_home.Path() + QStringLiteral("/work/菜单备份.vtz");
        TAnsweringMessages messages({mrYes});
        {
            TRunnerScope scope([&](QDialog &dialog) {
                auto *form = qobject_cast<TManulBackUpForm *>(&dialog);
                form->vclbackupfile->setText(backup);
                QTest::mouseClick(form->btnbackup, Qt::LeftButton);
                return form->result();
            });
            window->Action(QStringLiteral("actbackupfile"))->trigger();
        }
        QVERIFY(QFile::exists(backup));
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue='7' WHERE ParamName='FISCALMONTH'"));
        {
            TRunnerScope scope([&](QDialog &dialog) {
                auto *form = qobject_cast<TRestoreSelectForm *>(&dialog);
                [&] { QCOMPARE(form->BackFile(), backup); }();
                QTest::mouseClick(form->btnRestore, Qt::LeftButton);
                return form->result();
            });
            window->Action(QStringLiteral("actrestorefile"))->trigger();
        }
        QVERIFY(window->Book()->Opened());
        QCOMPARE(NullToInt(VtGlobalObject()->SqlOneValue(
                     QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName='FISCALMONTH'"))),
                 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel-账本"));
        QVERIFY(window->Action(QStringLiteral("actbackupfile"))->isEnabled());
    }

    // The account submenu leaves hidden and written-off accounts out; the
    // fixed-deposit command opens the first usable account of its type.
    void accountsByType()
    {
        TClassScope fixPage(QStringLiteral("TAcctFixPage"));
        VtRegisterLedger(); // the account list, as the program's start registers it
        auto window = WindowIn(QStringLiteral("open"));
        TAccount *list = AcctList(*VtGlobalObject());
        QVERIFY(list);
        const auto add = [list](int type, const QString &name, bool hide, bool writtenOff) {
            TAcctBasicItem *item = GetAcctItemClass(type)();
            list->TVtCollection::Add(item);
            item->SetNameField(name);
            item->SetCurrID(VtGlobalObject()->Code().SC_CNY());
            item->SetHideField(hide);
            item->SetWriteOffField(writtenOff);
            item->Add();
            return item->ID();
        };
        add(10, QStringLiteral("钱包"), false, false);
        add(10, QStringLiteral("藏起来的"), true, false);
        add(12, QStringLiteral("已销户定期"), false, true);
        const int fixed = add(12, QStringLiteral("三年定期"), false, false);
        window->FillAccountMenu();
        QHash<QString, QStringList> byType;
        for (QAction *type : window->mnuSelectAcct->actions())
            for (QAction *item : type->menu()->actions())
                byType[type->text()] << item->text();
        QCOMPARE(byType.value(QStringLiteral("现金")), QStringList{QStringLiteral("钱包")});
        QCOMPARE(byType.value(QStringLiteral("定期")), QStringList{QStringLiteral("三年定期")});
        window->UpdateCommands();
        QCOMPARE(window->CommandTarget(QStringLiteral("actenterfix")), QStringLiteral("page:ptAcctFixPage"));
        window->Action(QStringLiteral("actenterfix"))->trigger();
        QCOMPARE(CurrentPageForm()->PageTag(), ptAcctFixPage);
        QCOMPARE(CurrentPageForm()->BusinessTag(), fixed);
    }

    // The account submenu lists the usable accounts by type; the register
    // submenu holds its administration item until the registers exist.
    void accountAndRegisterMenus()
    {
        auto window = WindowIn(QStringLiteral("open"));
        window->FillAccountMenu();
        QStringList types;
        for (QAction *action : window->mnuSelectAcct->actions())
            types << action->text();
        QCOMPARE(types.size(), 16);
        QCOMPARE(types.first(), QStringLiteral("现金"));
        QCOMPARE(types.last(), QStringLiteral("证券资金"));
        window->FillAccountMenu(); // rebuilt, not added to
        QCOMPARE(window->mnuSelectAcct->actions().size(), 16);
        window->FillRegisterMenu();
        QCOMPARE(window->mnuRegister->actions().size(), 2);
        QCOMPARE(window->mnuRegister->actions().first()->objectName(), QStringLiteral("timadminregister"));
    }

    // The shell's own tools are enabled with a usable book only.
    void toolCommands_data() { states_data(); }
    void toolCommands()
    {
        QFETCH(QString, state);
        TShellToolsScope tools;
        auto window = WindowIn(state);
        for (const char *name : kToolCommands)
            QVERIFY2(window->Action(QString::fromLatin1(name))->isEnabled() == (state == QLatin1String("open")), name);
        if (state != QLatin1String("open"))
            return;
        // The calculator opens on its savings tab.
        window->Action(QStringLiteral("actfinancecalc"))->trigger();
        QPointer<TMoneyCalcForm> calc = MoneyCalcForm();
        QVERIFY(calc);
        QVERIFY(calc->isVisible());
        QCOMPARE(calc->pclmain->currentWidget(), calc->tstsaving);
        delete calc;
    }

    // A register added through 管理登记簿 is in the 登记簿 submenu the next
    // time it opens; choosing it opens the journal on that register.
    void registerMenuAfterAdd()
    {
        TShellToolsScope tools;
        TClassScope waste(QStringLiteral("TWasteBookPage"));
        auto window = WindowIn(QStringLiteral("open"));
        QList<std::function<int(QDialog &)>> steps{
            [](QDialog &dialog) {
                dialog.show();
                QTest::mouseClick(static_cast<TAdminRegisterForm &>(dialog).btnadd, Qt::LeftButton);
                return int(mrOk);
            },
            [](QDialog &dialog) {
                auto &form = static_cast<TAddRegisterForm &>(dialog);
                form.show();
                TypeKeys(form.edtname, QStringLiteral("旅行"));
                QTest::mouseClick(form.OkButton(), Qt::LeftButton);
                return form.result();
            }};
        TRunnerScope runner([&](QDialog &dialog) { return steps.isEmpty() ? int(mrCancel) : steps.takeFirst()(dialog); });
        window->Action(QStringLiteral("actadminregister"))->trigger();
        QVERIFY(steps.isEmpty());
        emit window->mnuRegister->aboutToShow();
        const QList<QAction *> items = window->mnuRegister->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[2]->objectName(), QStringLiteral("selectregister0"));
        QCOMPARE(items[2]->text(), QStringLiteral("旅行"));
        const int id = items[2]->data().toInt();
        QVERIFY(id > 0);
        items[2]->trigger();
        QCOMPARE(CurrentPageForm()->PageTag(), ptWasteBookPage);
        QCOMPARE(CurrentPageForm()->BusinessTag(), id);
    }
};

// Quitting by QuitWay, and the end of a session.
class TestQuit : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    QString m_skip;

    QString MakeBook(const QString &name, const QString &password = QString())
    {
        return MakeTestBook(m_home.Path() + QStringLiteral("/work"), name, password);
    }
    TVtProgram *Program()
    {
        if (!VtProgramObject())
            SetVtProgramObject(new TVtProgram());
        return VtProgramObject();
    }
    QStringList Backups() const
    {
        QStringList files;
        QDirIterator it(m_home.Path() + QStringLiteral("/backups"), {QStringLiteral("*.vtz")}, QDir::Files);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }

private slots:
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        RegisterShellBookDialogs();
    }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        m_home.Clear();
        QDir(m_home.Path() + QStringLiteral("/backups")).removeRecursively();
        Program()->SetBackupPath(m_home.Path() + QStringLiteral("/backups"));
        Program()->SetSoundQuit(false);
    }
    void cleanup()
    {
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
    }

    // 0: the quit dialog; its cancel keeps the program running with the book.
    void askingCancelKeepsRunning()
    {
        Program()->SetQuitWay(0);
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        window->show();
        TAnswerAll cancel(mrCancel);
        QVERIFY(!window->close());
        QCOMPARE(cancel.shown, QStringList{"TQuitBackupForm"});
        QVERIFY(window->isVisible());
        QVERIFY(window->Book()->Opened());
        TAnswerAll ok(mrOk);
        QVERIFY(window->close());
        QVERIFY(!window->Book()->Opened());
        QVERIFY(QFile::exists(m_home.DataPath() + QStringLiteral("quvelmru.dat")));
    }

    // 0 with no book open: closes at once, without a dialog.
    void askingWithoutBook()
    {
        Program()->SetQuitWay(0);
        TAnswerAll none(mrCancel); // the welcome dialog is cancelled
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        none.shown.clear();
        window->show();
        QVERIFY(window->close());
        QCOMPARE(none.shown, QStringList{});
    }

    // 1: an automatic backup of the book opened in this run; the newest
    // KeepBackFile automatic backups stay.
    void automaticBackupKeepsTheNewest()
    {
        Program()->SetQuitWay(1);
        Program()->SetKeepBackFile(2);
        const QString book = MakeBook(QStringLiteral("账本.vtb"));
        // Three older automatic backups.
        QDir().mkpath(m_home.Path() + QStringLiteral("/backups"));
        QStringList older;
        for (int i = 1; i <= 3; ++i) {
            // Named as automatic backups of this book are: only such files are pruned.
            const QString file =
                m_home.Path() + QStringLiteral("/backups/账本2020年01月0%1日00时00分00秒备份.vtz").arg(i);
            QVERIFY(TVtPack::PackBook(book, file, QString()));
            Program()->UserHabit()->WriteString(QStringLiteral("AutoBackUp"),
                                                QStringLiteral("2020-01-0%1 00:00:00").arg(i), file);
            older << file;
        }
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        window->FQuitHintMSecs = 0;
        window->show();
        TAnswerAll none;
        QVERIFY(window->close());
        QCOMPARE(none.shown, QStringList{});
        const QStringList left = Backups();
        QCOMPARE(left.size(), 2);
        QVERIFY(left.contains(older.at(2)));
        QStringList made = left;
        made.removeAll(older.at(2));
        QCOMPARE(made.size(), 1);
        QVERIFY(TVtPack::IsBackupArchive(made.first()));
        const QFile::Permissions p = QFileInfo(made.first()).permissions();
        QVERIFY(!(p & (QFile::ReadGroup | QFile::ReadOther)));
        QVERIFY(!window->Book()->Opened());
    }

    // 1: the backup runs on a thread of its own while the window's loop
    // turns, its hint on show with "取消"; cancelled, the program ends
    // without that backup (the hint says so) and the next start tells no
    // failure.
    void automaticBackupRunsBesideTheWindow_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("to its end") << false;
        QTest::newRow("cancelled") << true;
    }
    void automaticBackupRunsBesideTheWindow()
    {
        QFETCH(bool, cancel);
        Program()->SetQuitWay(1);
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        window->FQuitHintMSecs = cancel ? 300 : 0;
        window->show();
        std::atomic<QThread *> worker{nullptr};
        std::atomic<bool> turned{false};
        window->FQuitBackUpWork = [&](const QString &book, const QString &backFile, TVtJobControl &job) {
            worker = QThread::currentThread();
            // The window's loop turns meanwhile (not for ever: a backup run
            // on the window's thread fails here instead of hanging).
            QElapsedTimer waited;
            waited.start();
            while (!(cancel ? job.Cancelled() : turned.load()) && waited.elapsed() < 10000)
                QThread::msleep(5);
            if (cancel)
                return false;
            QString damage;
            return TVtBook::PackQuitBackUp(book, backFile, VtBookKey(), &job, damage);
        };
        bool hintShown = false;
        bool modal = false;
        QStringList hintTexts;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            TBackHintForm *hint = BackHintForm();
            if (!hint)
                return;
            if (!hintTexts.contains(hint->lblHint->text()))
                hintTexts << hint->lblHint->text();
            if (turned.exchange(true))
                return;
            hintShown = hint->isVisible() && hint->btnCancel->isVisible();
            modal = hint->isModal();
            if (cancel)
                QTest::mouseClick(hint->btnCancel, Qt::LeftButton);
        });
        watch.start();
        TRecordingMessages quiet;
        QVERIFY(window->close());
        watch.stop();
        QVERIFY(worker.load() != nullptr);
        QVERIFY(worker.load() != QThread::currentThread());
        QVERIFY(hintShown);
        QVERIFY(modal);
        QCOMPARE(quiet.messages, QStringList{});
        QVERIFY(!window->Book()->Opened());
        if (cancel) {
            QCOMPARE(Backups(), QStringList{});
            QVERIFY2(hintTexts.contains(QStringLiteral("已取消自动备份，本次退出没有备份账簿。")),
                     qPrintable(hintTexts.join(QLatin1Char('|'))));
            QCOMPARE(VtSettingValue(QStringLiteral("FailedQuitBackUp"), QString()).toString(), QString());
        } else {
            QCOMPARE(Backups().size(), 1);
            QVERIFY(TVtPack::IsBackupArchive(Backups().first()));
        }
    }

    // 1 where the backup cannot be written: the next start says so, once.
    void automaticBackupFailureIsToldNextStart()
    {
        Program()->SetQuitWay(1);
        QFile blocker(m_home.Path() + QStringLiteral("/not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Program()->SetBackupPath(blocker.fileName() + QStringLiteral("/backups"));
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        {
            auto window = std::make_unique<TVtMainForm>(QStringList{});
            window->FQuitHintMSecs = 0;
            window->show();
            TRecordingMessages quiet;
            QVERIFY(window->close());
            QCOMPARE(quiet.messages, QStringList{});
        }
        for (int start = 0; start < 2; ++start) {
            TRecordingMessages messages;
            auto window = std::make_unique<TVtMainForm>(QStringList{});
            QVERIFY(window->Book()->Opened());
            if (start == 0) {
                QCOMPARE(messages.messages.size(), 1);
                QVERIFY(messages.messages.first().contains(QStringLiteral("自动备份没有完成")));
                QCOMPARE(messages.types.first(), mtWarning);
            } else {
                QCOMPARE(messages.messages, QStringList{});
            }
            Program()->SetQuitWay(2);
            window->EndSession(false);
        }
    }

    // 1 after a refused password: the book never opened in this run, and no
    // backup pushes a good one out.
    void automaticBackupNeedsAnOpenedBook()
    {
        Program()->SetQuitWay(1);
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb"), QStringLiteral("secret")));
        TAnswerAll refuse(mrCancel);
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        QVERIFY(!window->Book()->Opened());
        window->show();
        QVERIFY(window->close());
        QCOMPARE(Backups(), QStringList{});
    }

    // 2: no dialog, no backup.
    void noBackup()
    {
        Program()->SetQuitWay(2);
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        window->show();
        TAnswerAll none;
        QVERIFY(window->close());
        QCOMPARE(none.shown, QStringList{});
        QCOMPARE(Backups(), QStringList{});
        QVERIFY(!window->Book()->Opened());
    }

    // The end of a session: no dialog, no backup; the book closed and the
    // recent books written.
    void endOfSession()
    {
        Program()->SetQuitWay(0);
        const QString book = MakeBook(QStringLiteral("账本.vtb"));
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        window->show();
        TAnswerAll none;
        window->EndSession(true);
        QCOMPARE(none.shown, QStringList{});
        QVERIFY(!window->isVisible());
        QVERIFY(!window->Book()->Opened());
        TVtMruList saved;
        saved.LoadFromFile(m_home.DataPath() + QStringLiteral("quvelmru.dat"));
        QCOMPARE(saved.Items(), QStringList{book});
    }

    // The session ends while a dialog that lives on a page's stack runs
    // its own event loop (the user left it open): the book is closed, the
    // recent books and the preferences written, and the program ends
    // cleanly, without tearing the window down around that dialog. In a
    // process of its own, as the end of a session ends the process.
    void endOfSessionWithADialogOpen()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("VT_END_SESSION_CHILD"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("TestEndSessionChild")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray said = child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, said.constData());
        const QString book = home.path() + QStringLiteral("/work/账本.vtb");
        TVtMruList saved;
        saved.LoadFromFile(home.path() + QStringLiteral("/Documents/Vantrel/quvelmru.dat"));
        QCOMPARE(saved.Items(), QStringList{book});
        // The preferences, written as at any end.
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/Documents/Vantrel/UserHabit.dat")));
        // The book was closed whole: it opens again with its records.
        TVtBook reopened;
        QVERIFY(reopened.OpenBook(book));
        reopened.CloseBook(false);
    }
};

// The other half of TestQuit::endOfSessionWithADialogOpen, run by it in a
// process of its own (its end ends the process): opens a book in the main
// window, then a dialog as the pages open theirs, on the stack and a child
// of the window, and ends the session from inside that dialog's loop.
class TestEndSessionChild : public QObject
{
    Q_OBJECT
private slots:
    void endTheSessionFromInsideADialog()
    {
        if (!qEnvironmentVariableIsSet("VT_END_SESSION_CHILD"))
            QSKIP("run by TestQuit::endOfSessionWithADialogOpen");
        RegisterShellBookDialogs();
        SetVtProgramObject(new TVtProgram());
        VtProgramObject()->SetQuitWay(0);
        VtProgramObject()->SetSoundQuit(false);
        const QString book = MakeTestBook(QDir::homePath() + QStringLiteral("/work"), QStringLiteral("账本.vtb"), QString());
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        auto *window = new TVtMainForm(QStringList{});
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(window->Book()->Opened());
        TModalForm dialog(window->centralWidget());
        QTimer::singleShot(0, window, [window] { window->EndSession(true); });
        dialog.exec();
        QFAIL("the end of the session came back into the dialog");
    }
};

// The tray icon's timing, restoring a minimised window, the idle clamp and
// the book's alerts.
class TestTrayAndAlerts : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    QString m_skip;
    qint64 m_now = 0;

    std::unique_ptr<TVtMainForm> OpenWindow(const QStringList &arguments = {}, const QString &password = QString())
    {
        const QString path =
            MakeTestBook(m_home.Path() + QStringLiteral("/work"), QStringLiteral("账本.vtb"), password);
        VtSetSettingValue(QStringLiteral("LastedFile"), path);
        if (!VtProgramObject())
            SetVtProgramObject(new TVtProgram());
        auto window = std::make_unique<TVtMainForm>(arguments);
        window->TrayClock = [this] { return m_now; };
        return window;
    }

private slots:
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        RegisterShellBookDialogs();
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, [](TGlobalObject &) {
            return std::unique_ptr<TPersistent>(new TStandInAlerts);
        });
    }
    void cleanupTestCase()
    {
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, {});
        m_home.Restore();
    }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        m_home.Clear();
        m_now = 0;
        TStandInAlerts::Deferred().clear();
    }
    void cleanup()
    {
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
    }

    // One click opens the menu after 500 ms; a second click within 500 ms
    // is a double click: the window comes back and no menu opens.
    void trayClicks_data()
    {
        QTest::addColumn<qint64>("second");
        QTest::addColumn<bool>("menu");
        QTest::newRow("single click") << qint64(-1) << true;
        QTest::newRow("double click within 500 ms") << qint64(300) << false;
    }
    void trayClicks()
    {
        QFETCH(qint64, second);
        QFETCH(bool, menu);
        auto window = OpenWindow();
        window->hide();
        QSignalSpy restore(window->atMaximize, &QAction::triggered);
        window->TrayLeftPress(QPoint(10, 10));
        QVERIFY(window->TrayTimer->isActive());
        m_now = 250;
        window->TrayTimerTimer();
        QVERIFY(!window->TrayMenu->isVisible());
        if (second >= 0) {
            m_now = second;
            window->TrayDoubleClick();
        }
        m_now = 600;
        if (window->TrayTimer->isActive())
            window->TrayTimerTimer();
        QCOMPARE(window->TrayMenu->isVisible(), menu);
        QCOMPARE(restore.count(), menu ? 0 : 1);
        QVERIFY(!window->TrayTimer->isActive());
        if (menu) {
            // With a book, the quick entries are offered.
            QVERIFY(window->TrayMenu->findChild<QAction *>(QStringLiteral("tmiexpense"))->isVisible());
            window->TrayMenu->close();
        }
    }

    // A second start brings back a window minimised to the task bar.
    void secondStartRestoresAMinimisedWindow()
    {
        auto window = OpenWindow();
        window->showMinimized();
        QVERIFY(window->isMinimized());
        window->RestoreRequest();
        QVERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
    }

    // Minimising from the title bar asks the tray question as the command
    // does; the program's own minimising does not ask again. Without a tray
    // there is nothing to ask: the window goes to the task bar.
    void titleBarMinimiseAsks()
    {
        auto window = OpenWindow();
        window->show();
        QStringList shown;
        TRunnerScope scope([&](QDialog &dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            return int(mrCancel);
        });
        const QStringList asked =
            QSystemTrayIcon::isSystemTrayAvailable() ? QStringList{"TTrayOptionForm"} : QStringList{};
        window->showMinimized(); // as the title bar's button does
        QTest::qWait(50);
        QTRY_COMPARE(shown, asked);
        QVERIFY(window->isMinimized());
        window->showNormal();
        shown.clear();
        window->atMiniMize->trigger();
        QTest::qWait(50);
        QCOMPARE(shown, asked);
        QVERIFY(window->isMinimized() || (QSystemTrayIcon::isSystemTrayAvailable() && !window->isVisible()));
    }

    // An idle setting of 90 minutes waits 59.
    void idleClamp()
    {
        auto window = OpenWindow();
        VtProgramObject()->SetIdleMinutes(90);
        window->StartIdleWatch();
        QCOMPARE(window->IdleApp->InactivityMin(), 59);
        qint64 idleNow = 0;
        window->IdleApp->SetClock([&] { return idleNow; });
        QSignalSpy fired(window->IdleApp, &TInactivityApp::OnInactivityComplete);
        window->IdleApp->SetActive(false);
        window->IdleApp->SetActive(true);
        idleNow = 59LL * 60 * 1000 - 1000;
        window->IdleApp->CheckNow();
        QCOMPARE(fired.count(), 0);
        idleNow = 59LL * 60 * 1000;
        TAnswerAll answers;
        window->IdleApp->CheckNow();
        QCOMPARE(fired.count(), 1);
    }

    // A swatch picks a variant of the theme and stores it as the skin.
    void skinPicker()
    {
        auto window = OpenWindow();
        window->show();
        const QColor before = QApplication::palette().color(QPalette::Highlight);
        QTest::mouseClick(window->btnSkin, Qt::LeftButton);
        QVERIFY(window->SkinPicker && window->SkinPicker->isVisible());
        auto *swatch = window->SkinPicker->findChild<QToolButton *>(QStringLiteral("btnSkin2"));
        QCOMPARE(swatch->size(), QSize(70, 40));
        QTest::mouseClick(swatch, Qt::LeftButton);
        QVERIFY(!window->SkinPicker->isVisible());
        const TVtIniFile disk(m_home.DataPath() + QStringLiteral("UserHabit.dat"));
        QCOMPARE(disk.ReadInteger(QStringLiteral("Skin"), QStringLiteral("SkinMode"), 0), 1);
        QCOMPARE(disk.ReadString(QStringLiteral("Skin"), QStringLiteral("SkinName"), QString()), QStringLiteral("Office绿"));
        QVERIFY(QApplication::palette().color(QPalette::Highlight) != before);
        QVERIFY(!VtApplySkin(QStringLiteral("没有这个")));
        QVERIFY(VtApplySkin(QStringLiteral("Office蓝")));
    }

    // The three ways of an alert, read from stand-in alert tables.
    void bookAlerts()
    {
        auto window = OpenWindow();
        TGlobalObject *global = VtGlobalObject();
        // Kinds 0, 1 and 2 show in the three ways: strip, blinking, window.
        for (int type = 0; type < 3; ++type)
            global->ExecSql(QStringLiteral("UPDATE AlertSet SET AlertWay=:W WHERE AlertType=:T"),
                            QVariantList{(type + 1) % 3, type});
        global->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,Detail) VALUES (11,0,'信用卡还款')"));
        global->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,Detail) VALUES (12,1,'<b>生日</b> & 聚会')"));
        global->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,Detail) VALUES (13,2,'页面提醒')"));
        int unseen = 2;
        const TVtUnseenAlertCount previous = SetVtUnseenAlertCount([&] { return unseen; });
        VtProgramObject()->SetSoundAlert(false);

        // awList: the new-alert item shows and blinks.
        {
            TCommandScope list(QStringLiteral("actalert"), [] { return false; });
            window->Book()->DoAlertMessage(nullptr, TAlertType(0), 11);
            QVERIFY(window->BlinkTimer->isActive());
            QCOMPARE(window->BlinkTimer->interval(), 200);
            QVERIFY(!window->timnewalert->isVisible()
                    || window->timnewalert->toolTip() == QStringLiteral("有2条新提醒"));
            QCOMPARE(window->timnewalert->toolTip(), QStringLiteral("有2条新提醒"));
            window->StopAlertBlink();
        }
        // awList while there is no alert list to open: the alert window
        // shows it rather than nothing.
        window->Book()->DoAlertMessage(nullptr, TAlertType(0), 11);
        QVERIFY(!window->BlinkTimer->isActive());
        QVERIFY(window->AlertWin && window->AlertWin->isVisible());
        QVERIFY(window->AlertWin->lblMessage->text().contains(QStringLiteral("信用卡还款")));
        emit window->AlertWin->lblMessage->linkActivated(QStringLiteral("11"));
        TStandInAlerts::Deferred().clear();

        // awBallon: the alert window, the book's text escaped, the deferral link.
        window->Book()->DoAlertMessage(nullptr, TAlertType(1), 12);
        QVERIFY(window->AlertWin);
        QVERIFY(window->AlertWin->isVisible());
        const QString html = window->AlertWin->lblMessage->text();
        QVERIFY2(html.contains(QStringLiteral("&lt;b&gt;生日&lt;/b&gt; &amp; 聚会")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("<a href=\"12\">本月不再提醒</a>")));
        emit window->AlertWin->lblMessage->linkActivated(QStringLiteral("12"));
        QCOMPARE(TStandInAlerts::Deferred(), QList<int>{12});
        QVERIFY(!window->AlertWin->isVisible()); // it was the last message

        // awTopHint: the page on show gets the warning.
        TClassScope home(QStringLiteral("TFuncMapPage"));
        window->ShowPage(ptFuncMapPage);
        window->Book()->DoAlertMessage(nullptr, TAlertType(2), 13);
        QCOMPARE(CurrentPageForm()->WarnList().size(), 1);

        // No row: nothing.
        window->Book()->DoAlertMessage(nullptr, TAlertType(1), 99);
        QVERIFY(!window->AlertWin->isVisible());
        SetVtUnseenAlertCount(previous);
    }

    // A book locked in the tray (a new day's alerts reach it there) shows
    // nothing of itself: whatever the alert's way, it waits unseen in the
    // pool and only the count moves.
    void aLockedBookKeepsItsAlertsUnseen()
    {
        auto window = OpenWindow({QStringLiteral("/T")}, QStringLiteral("secret"));
        QVERIFY(window->BookLocked());
        TGlobalObject *global = VtGlobalObject();
        for (int type = 0; type < 3; ++type)
            global->ExecSql(QStringLiteral("UPDATE AlertSet SET AlertWay=:W WHERE AlertType=:T"),
                            QVariantList{(type + 1) % 3, type});
        global->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,Detail) VALUES (11,0,'信用卡还款')"));
        global->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,Detail) VALUES (12,1,'生日')"));
        global->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,Detail) VALUES (13,2,'页面提醒')"));
        int unseen = 3;
        const TVtUnseenAlertCount previous = SetVtUnseenAlertCount([&] { return unseen; });
        const auto restore = qScopeGuard([&] { SetVtUnseenAlertCount(previous); });
        VtProgramObject()->SetSoundAlert(false);
        TCommandScope list(QStringLiteral("actalert"), [] { return false; });
        for (int type = 0; type < 3; ++type)
            window->Book()->DoAlertMessage(nullptr, TAlertType(type), 11 + type);
        QVERIFY(!window->BlinkTimer->isActive());
        QVERIFY(!window->AlertWin || !window->AlertWin->isVisible());
        QCOMPARE(window->timnewalert->toolTip(), QStringLiteral("有3条新提醒"));
    }

    // A book locked while the window is away (the idle time, or minimised
    // with the password asked after the tray) shows none of its alerts:
    // the alert window open at the lock closes, one raised meanwhile shows
    // no figure, and a link of the alert window defers nothing until the
    // password is given.
    void anAlertWhileLockedShowsNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("given");
        for (const char *way : {"idle time", "tray password"}) {
            QTest::addRow("%s, password given", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, password refused", way) << QString::fromLatin1(way) << false;
        }
    }
    void anAlertWhileLockedShowsNothing()
    {
        QFETCH(QString, way);
        QFETCH(bool, given);
        std::unique_ptr<TVtMainForm> window;
        {
            TAnswerAll start(mrCancel, true);
            window = OpenWindow({}, QStringLiteral("secret"));
        }
        QVERIFY(window->Book()->Opened());
        QVERIFY(!window->BookLocked());
        window->show();
        TGlobalObject *global = VtGlobalObject();
        global->ExecSql(QStringLiteral("UPDATE AlertSet SET AlertWay=2"));
        global->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,Detail) VALUES (11,0,'信用卡本账单月已消费888.00元')"));
        global->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,Detail) VALUES (12,1,'信用卡本账单月已消费999.00元')"));
        int unseen = 2;
        const TVtUnseenAlertCount previous = SetVtUnseenAlertCount([&] { return unseen; });
        const auto restore = qScopeGuard([&] { SetVtUnseenAlertCount(previous); });
        VtProgramObject()->SetSoundAlert(false);
        TStandInAlerts::Deferred().clear();
        window->Book()->DoAlertMessage(nullptr, TAlertType(0), 11);
        QVERIFY(window->AlertWin && window->AlertWin->isVisible());

        qint64 idleNow = 0;
        {
            TAnswerAll answers;
            if (way == QLatin1String("idle time")) {
                VtProgramObject()->SetIdleMinutes(1);
                window->UpdateIdleWatch();
                window->IdleApp->SetClock([&] { return idleNow; });
                window->IdleApp->SetActive(false);
                window->IdleApp->SetActive(true);
                idleNow = 61 * 1000;
                window->IdleApp->CheckNow();
            } else {
                VtProgramObject()->SetPassForTray(true);
                window->atMiniMize->trigger();
            }
            QCOMPARE(answers.shown.count(QStringLiteral("TPassWordForm")), 0);
        }
        QVERIFY(window->BookLocked());
        QVERIFY(!window->AlertWin->isVisible());
        window->Book()->DoAlertMessage(nullptr, TAlertType(1), 12);
        QVERIFY(!window->AlertWin->isVisible());
        QVERIFY(!window->AlertWin->lblMessage->text().contains(QStringLiteral("999")));
        QCOMPARE(window->timnewalert->toolTip(), QStringLiteral("有2条新提醒"));
        {
            TAnswerAll answers(mrCancel, given);
            emit window->AlertWin->lblMessage->linkActivated(QStringLiteral("11"));
            QCOMPARE(answers.shown, QStringList{"TPassWordForm"});
        }
        QCOMPARE(TStandInAlerts::Deferred(), given ? QList<int>{11} : QList<int>{});
        QCOMPARE(window->BookLocked(), !given);
        TStandInAlerts::Deferred().clear();
    }
};

// The program started as a new user would: an empty home folder.
class TestFirstStartProcess : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path() + QStringLiteral("/run"));
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;vantrel.instance.info=true"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

private slots:
    // No Documents folder: the program makes the data folder (0700) and
    // reaches the welcome dialog instead of ending.
    void emptyHomeReachesTheWelcomeDialog()
    {
        QVERIFY(m_home.isValid());
        QDir().mkpath(m_home.path() + QStringLiteral("/run"));
        QFile::setPermissions(m_home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess process;
        QProcessEnvironment env = Environment();
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vantrel"), {});
        QVERIFY(process.waitForStarted());
        const QString data = m_home.path() + QStringLiteral("/Documents/Vantrel");
        // The welcome dialog waits for the user: the process keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(data + QStringLiteral("/UserHabit.dat")).exists() || QFileInfo(data).isDir(),
                                 60000);
        QTest::qWait(1500);
        QCOMPARE(process.state(), QProcess::Running);
        QCOMPARE(QFileInfo(data).permissions() & 0x0077, QFile::Permissions());
        // Quiet by default: no lock or socket paths, no chatter.
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(!err.contains("vantrel.") && !err.contains(".sock") && !err.contains(".lock"), err.constData());
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    }

    // SIGTERM to a running program with a book: the recent list is written
    // and the book closed; no dialog holds it up.
    void terminateSavesTheRecentBooks()
    {
        QTemporaryDir home;
        const QString data = home.path() + QStringLiteral("/Documents/Vantrel");
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/run")));
        QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString book = data + QStringLiteral("/家庭账本.vtb");
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), book));
        QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
        QFile habit(data + QStringLiteral("/UserHabit.dat"));
        QVERIFY(habit.open(QIODevice::WriteOnly));
        habit.write("[Comm]\nSoundStart=0\nSoundQuit=0\n[BackUp]\nQuitWay=0\n");
        habit.close();
        QProcessEnvironment env = Environment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/cfg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/run"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vantrel"), {});
        QVERIFY(process.waitForStarted());
        const auto lastedFile = [&] {
            QSettings settings(home.path() + QStringLiteral("/cfg/Vantrel/Vantrel.conf"), QSettings::IniFormat);
            return settings.value(QStringLiteral("LastedFile")).toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(lastedFile() == book, 60000);
        QTest::qWait(500);
        const QString mru = data + QStringLiteral("/quvelmru.dat");
        QVERIFY(!QFile::exists(mru));
        process.terminate(); // SIGTERM
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY(QFile::exists(mru));
        TVtMruList saved;
        saved.LoadFromFile(mru);
        QCOMPARE(saved.Items(), QStringList{book});
        // The book is owned by the user alone, as is the data folder.
        QCOMPARE(QFileInfo(data).permissions() & 0x0077, QFile::Permissions());
    }
};

VT_TEST_CLASS(TestCommandTable)
VT_TEST_CLASS(TestQuit)
VT_TEST_CLASS(TestTrayAndAlerts)
VT_TEST_CLASS(TestFirstStartProcess)
// Not a test of its own: TestQuit runs it.
static vttest::Registrar vtRegistrarTestEndSessionChild("TestEndSessionChild",
                                                       []() -> QObject * { return new TestEndSessionChild(); });
#include "tst_shellcommands.moc"
