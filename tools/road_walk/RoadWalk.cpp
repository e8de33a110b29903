// road_walk: the program driven by the keyboard alone.
//
// It starts the program as main does (same registrations, a fresh home in a
// temporary folder), then plays a script of key presses into whatever has
// the focus, the way a user at the keyboard would: no clicks, no calls into
// the program. After each "shot" it saves a picture of the active window
// (and of an open popup) into the folder, and it prints every step with the
// window and the widget that had the focus, so a step that goes nowhere can
// be seen. A "wait" holds the script until a window whose title matches is
// active; after 15 s it saves a FAIL picture and ends with status 1.
//
// Script tokens, one per line or separated by blanks:
//   Tab  Shift+Tab  Enter  Esc  Down  Alt+O  Ctrl+N  F2 …   a key (QKeySequence text)
//   "text"                                                   typed text
//   wait:<regular expression>                                 the active window's title
//   focus:<regular expression>                               the focused widget's text or name
//   shot:<name>                                              a picture <nn>-<name>.png
//   sleep:<ms>
//   # …                                                      a comment to the end of the line
//
// usage: road_walk <folder> [script]   (without a script: the built-in road)
#include "ExceptionFrm.h"
#include "HelpUnit.h"
#include "VtApplication.h"
#include "VtBookDialogs.h"
#include "VtDialogs.h"
#include "VtMainFrm.h"
#include "VtProgram.h"
#include "VtStartUp.h"
#include "VtTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// The road a new user takes, from the first start on.
const char *const kRoad = R"(
# First start: a new book from the welcome dialog, typed into the file dialog
wait:欢迎 Enter
wait:新建 "家庭账本" Enter wait:Vantrel-家庭账本 sleep:1500
# Accounts through the wizard: cash, then a bank account chosen with the arrows
Alt+J sleep:300 Down Enter wait:增加
Enter sleep:300 "钱包" Enter sleep:500 Tab "2000" Enter sleep:500 shot:cash-step3 Enter sleep:500 Enter wait:Vantrel-家庭账本 sleep:500 shot:home-cash
Alt+J sleep:300 Down Enter wait:增加 Right sleep:200 Enter sleep:500 shot:bank1
"工资卡" Enter sleep:500 shot:bank2
Enter sleep:500 Tab "10000" Enter sleep:500 Enter sleep:500 shot:bank-finish Enter wait:Vantrel-家庭账本 sleep:500
# The journal: Tab walks the list, its filters and its buttons; Space presses
Alt+J sleep:300 Enter sleep:1500 shot:journal
Tab Tab Tab Tab Tab Tab Tab Tab sleep:200 shot:j-focus-expense Space wait:支出 sleep:500 shot:expense
Tab "钱包" Tab "早午晚餐" Tab "35.5" Tab sleep:300 shot:expense-filled Alt+O sleep:800 shot:after-expense
Shift+Tab Space wait:收入 sleep:500 Tab "工资卡" Tab "工资收入" Tab "8000" Tab sleep:300 shot:income-filled Alt+O sleep:800
# A transfer: a name that is no account is refused on the field, then mended
Tab Tab Space wait:划转 sleep:500 Tab "招商卡" Tab sleep:400 shot:transfer-refused
Ctrl+A "工资卡" Tab "钱包" Tab "500" Tab sleep:300 shot:transfer-filled Alt+O sleep:800 shot:journal-after-transfer
# The toolbar pages by their shortcuts; the summary report from the report centre
Ctrl+3 sleep:1500 shot:accounts
Ctrl+1 sleep:1500 shot:home
Ctrl+7 sleep:2000 shot:reports
Tab Tab sleep:200 shot:reports-focus Space sleep:2500 shot:summary-report
# Backup from the file menu
Alt+F sleep:400 shot:menu-file Down Down Down Down Down Enter wait:备份 sleep:500 shot:backup
)";

QStringList Tokens(const QString &script)
{
    QStringList out;
    for (QString line : script.split(QLatin1Char('\n'))) {
        const int hash = line.indexOf(QLatin1String("# "));
        if (line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        if (hash >= 0)
            line = line.left(hash);
        // Quoted text may hold blanks.
        static const QRegularExpression token(QStringLiteral("\"[^\"]*\"|\\S+"));
        for (auto it = token.globalMatch(line); it.hasNext();)
            out << it.next().captured();
    }
    return out;
}

QWidget *ActiveWindow()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // Xvfb has no window manager to activate a window that appears: do what
    // one would, the last shown top-level window (a dialog before its owner).
    QWidget *pick = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::SplashScreen
            && (!pick || w->windowType() == Qt::Dialog))
            pick = w;
    if (pick) {
        pick->activateWindow();
        pick->raise();
    }
    return pick;
}

QString Describe(QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    QString text;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        text = b->text();
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        text = e->text();
    else if (auto *l = qobject_cast<QLabel *>(w))
        text = l->text();
    if (text.isEmpty())
        text = w->accessibleName();
    return QStringLiteral("%1%2 “%3”")
        .arg(QString::fromLatin1(w->metaObject()->className()),
             w->objectName().isEmpty() ? QString() : QLatin1Char('#') + w->objectName(), text.left(40));
}

class TRoadWalker : public QObject
{
public:
    TRoadWalker(const QString &folder, QStringList tokens) : FFolder(folder), FTokens(std::move(tokens))
    {
        QTimer::singleShot(120, this, &TRoadWalker::Tick);
        FWait.start();
    }
    int Failed() const { return FFailed; }

private:
    QString FFolder;
    QStringList FTokens;
    int FNext = 0;
    int FShots = 0;
    int FFailed = 0;
    QElapsedTimer FWait;
    qint64 FSleepUntil = 0;

    void Shot(const QString &name)
    {
        QWidget *w = ActiveWindow();
        const QString file =
            QStringLiteral("%1/%2-%3.png").arg(FFolder).arg(++FShots, 2, 10, QLatin1Char('0')).arg(name);
        if (!w) {
            std::printf("  shot %s: no window\n", qPrintable(file));
            return;
        }
        // A popup is drawn with the window it drops from.
        QWidget *window = QApplication::activePopupWidget() ? QApplication::activeWindow() : w;
        QPixmap picture = (window ? window : w)->grab();
        if (QApplication::activePopupWidget() && window && window != w) {
            QPainter painter(&picture);
            painter.drawPixmap(window->mapFromGlobal(w->mapToGlobal(QPoint())), w->grab());
        }
        picture.save(file);
        std::printf("  shot %s (%s)\n", qPrintable(file), qPrintable(w->windowTitle()));
    }

    void Fail(const QString &why)
    {
        std::printf("FAIL at token %d: %s\n", FNext, qPrintable(why));
        Shot(QStringLiteral("FAIL"));
        FFailed = 1;
        QCoreApplication::exit(1);
        std::fflush(stdout);
        // Modal loops may hold the exit: end for sure.
        std::_Exit(1);
    }

    void Tick()
    {
        // The next tick first, each a timer of its own: a key may open a
        // modal dialog, and Qt does not fire a timer again inside its own
        // call, but a new one runs in the dialog's loop.
        if (FNext < FTokens.size())
            QTimer::singleShot(120, this, &TRoadWalker::Tick);
        if (FNext >= FTokens.size()) {
            std::printf("road walked: %d pictures\n", FShots);
            std::fflush(stdout);
            std::_Exit(0);
        }
        if (QDateTime::currentMSecsSinceEpoch() < FSleepUntil)
            return;
        const QString token = FTokens.at(FNext);
        QWidget *window = ActiveWindow();
        if (token.startsWith(QLatin1String("wait:"))) {
            const QRegularExpression title(token.mid(5));
            if (window && title.match(window->windowTitle()).hasMatch()) {
                // Let the window finish showing before the next key.
                FSleepUntil = QDateTime::currentMSecsSinceEpoch() + 300;
                std::printf("%3d %s -> %s\n", FNext, qPrintable(token), qPrintable(window->windowTitle()));
                ++FNext;
                FWait.restart();
            } else if (FWait.elapsed() > 15000) {
                Fail(QStringLiteral("no window titled /%1/ (active: %2)")
                         .arg(token.mid(5), window ? window->windowTitle() : QStringLiteral("none")));
            }
            return;
        }
        if (token.startsWith(QLatin1String("focus:"))) {
            const QRegularExpression what(token.mid(6));
            QWidget *focus = QApplication::focusWidget();
            if (focus && what.match(Describe(focus)).hasMatch()) {
                std::printf("%3d %s -> %s\n", FNext, qPrintable(token), qPrintable(Describe(focus)));
                ++FNext;
                FWait.restart();
            } else if (FWait.elapsed() > 15000) {
                Fail(QStringLiteral("focus not on /%1/ but on %2").arg(token.mid(6), Describe(focus)));
            }
            return;
        }
        // Advanced before the key goes: a key may open a modal dialog whose
        // loop runs the next ticks.
        ++FNext;
        FWait.restart();
        FSleepUntil = QDateTime::currentMSecsSinceEpoch() + 150;
        if (token.startsWith(QLatin1String("shot:"))) {
            Shot(token.mid(5));
            return;
        }
        if (token == QLatin1String("chain")) {
            // The focus chain onward from the focused widget, for a Tab
            // that goes nowhere.
            QWidget *w = QApplication::focusWidget();
            for (int i = 0; w && i < 40; ++i, w = w->nextInFocusChain())
                std::printf("    chain %s policy=%d visible=%d enabled=%d\n", qPrintable(Describe(w)),
                            int(w->focusPolicy()), int(w->isVisible()), int(w->isEnabled()));
            return;
        }
        if (token.startsWith(QLatin1String("sleep:"))) {
            FSleepUntil = QDateTime::currentMSecsSinceEpoch() + token.mid(6).toInt();
            return;
        }
        // An open menu takes the keys, as it grabs the keyboard.
        QWidget *target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = window;
        std::printf("%3d %-14s into %s [%s]\n", FNext - 1, qPrintable(token), qPrintable(Describe(target)),
                    window ? qPrintable(window->windowTitle()) : "");
        std::fflush(stdout);
        if (!target) {
            Fail(QStringLiteral("no widget takes keys"));
            return;
        }
        if (token.startsWith(QLatin1Char('"'))) {
            // Latin letters and digits as keys; Chinese as an input method
            // hands it over, committed a word at a time.
            const QString text = token.mid(1, token.size() - 2);
            for (int i = 0; i < text.size();) {
                int j = i;
                const bool latin = text.at(i).unicode() < 128;
                while (j < text.size() && (text.at(j).unicode() < 128) == latin)
                    ++j;
                const QString run = text.mid(i, j - i);
                if (latin) {
                    QTest::keyClicks(target, run);
                } else {
                    QInputMethodEvent commit;
                    commit.setCommitString(run);
                    QApplication::sendEvent(target, &commit);
                }
                i = j;
            }
            return;
        }
        const QKeySequence sequence = QKeySequence::fromString(token);
        if (sequence.isEmpty()) {
            Fail(QStringLiteral("unknown key “%1”").arg(token));
            return;
        }
        const QKeyCombination key = sequence[0];
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*.debug=false\nvantrel.*.info=false"));
    TVtApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: road_walk <folder> [script]\n");
        return 2;
    }
    const QString folder = args.at(1);
    QDir().mkpath(folder);
    QString script = QString::fromUtf8(kRoad);
    if (args.size() > 2) {
        QFile file(args.at(2));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(2)));
            return 2;
        }
        script = QString::fromUtf8(file.readAll());
    }
    TRoadWalker walker(folder, Tokens(script));

    // As the program starts.
    SetVtProgramCaption(QStringLiteral("Vantrel-爱生活爱理财"));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtChineseTranslations();
    VtInstallDefaultMessageService();
    VtInstallErrorReport();
    VtApplyTheme();
    VtRegisterProgramClasses();
    auto *mainForm = new TVtMainForm({});
    if (mainForm->Terminated())
        return walker.Failed();
    mainForm->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(mainForm, &QObject::destroyed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    mainForm->ShowAtStart();
    TVtApplication::exec();
    return walker.Failed();
}
