// shell_gallery <folder>: writes main-*.png (the main window with each menu
// open) and the dialogs' pictures into the folder. It runs in a temporary
// home, so nothing of the user's is touched.
// shell_gallery <folder> --home: the program opened at 1280 x 800 on the
// fixture book (today 2015-01-15) showing its home page: home.png, and
// home-chart-menu.png with the chart's period menu open; with shortcuts, a
// goal and the year's budget added: home-balance-popup.png (the balloon under
// "银行存款"), home-fastlink-popup.png (under "更多"), the dialogs
// home-customhome.png, home-customwelcome.png, home-fixoption.png, and
// home-again.png: the home page shown again after the plans page; then
// home-880x600.png and home-700x440.png in narrower windows (with
// -right.png, scrolled to the right edge, where the page scrolls sideways,
// and -plan.png, scrolled down to the whole plan card).
// shell_gallery <folder> --tools: the shell's tools on the fixture book: the
// register list, a register refused for its name, the tags and places, the
// finance diary with a formatted entry, the calculator's savings,
// securities, tax, loan and schedule tabs.
// shell_gallery <folder> --cloud: the cloud tabs against a fake service on
// this machine: cloud-backup-upload.png (the backup waiting for the upload to
// be confirmed) and cloud-restore-list.png (the backups on the disk).
// shell_gallery <folder> --pages: the program on the fixture book showing
// every page of its toolbar, a register of each account kind and every
// report, each at 1366 x 768, 1024 x 581 (a maximised window on a 1024 x 600
// screen) and 800 x 600: pages-<class>-<width>x<height>.png, and where the
// page scrolls, -end.png scrolled to its far corner; a register's info
// sheets at the first size, -sheet<n>.png; --only=<text> keeps the pages
// whose class name holds the text.
// shell_gallery <folder> --restore: the restore dialog on the fixture book
// 我的账本 with three backups of it and a newer one of 父母账本, at the size
// of the screen it runs on: restore-list-<w>x<h>.png (the dialog),
// restore-screen-<w>x<h>.png (the whole screen), restore-question-...png
// (the question for the parents' backup) and restore-refused-...png (a
// restore refused for want of disk space).
// shell_gallery <folder> --start: the splash while the book's file is
// checked (start-splash-check.png) and the quit backup's hint with its
// progress and 取消 (start-backhint.png), then as cancelled
// (start-backhint-cancelled.png).
// shell_gallery <folder> --online: the online services against a stand-in
// server on 127.0.0.1: the reference-data update dialog on each of its tabs,
// the online centre and the price-update page after a run.

#include "AdminRegisterFrm.h"
#include "BackHintFrm.h"
#include "FlashFrm.h"
#include "VtBookJob.h"
#include "VtGalleryArgs.h"
#include "VtStartUp.h"
#include "AdminTranTagFrm.h"
#include "BackUpFrm.h"
#include "CloudDiskPanel.h"
#include "VtFakeCloud.h"
#include "VtGrid.h"
#include "VtHttp.h"
#include "VtNetDisk.h"
#include "DiaryFrm.h"
#include "FirstFrm.h"
#include "HomeFrm.h"
#include "InfoUpdateUnit.h"
#include "OnlineCenterUnit.h"
#include "UpdatePriceUnit.h"
#include "VtFakeHttpServer.h"
#include "VtNet.h"
#include "VtXMLKinds.h"
#include "BalancePopupFrm.h"
#include "VtGalleryGrab.h"
#include "CustomHome.h"
#include "CustomWelcome.h"
#include "FastLinkFrm.h"
#include "HomeFixOption.h"
#include "VtBook.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"
#include "VtPlanning.h"
#include "MoneyCalcFrm.h"
#include "VtCalcEdit.h"
#include <QComboBox>
#include <QTabWidget>
#include "SyncCenterUnit.h"
#include "VtFixtureBook.h"
#include "VtReportServices.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"
#include "DmUnit.h"
#include "ModalFrm.h"
#include "OptimizeBookFrm.h"
#include "OptionFrm.h"
#include "RestoreSelectFrm.h"
#include "VtBookDialogs.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtMainFrm.h"
#include "VtAccount.h"
#include "BaseEnterUnit.h"
#include "VtFormDisplay.h"
#include "VtRelation.h"
#include "VtProgram.h"
#include "VtSettings.h"
#include "VtTheme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QStackedWidget>
#include <QTest>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QComboBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <zip.h>

namespace {

QString g_folder;

// Waits, with the events going on, until Done or the time is up.
void WaitFor(const std::function<bool()> &done, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Save(QWidget *widget, const QString &name)
{
    // As the user sees it: the layouts a fill asked for are done first, and
    // a refusal's balloon stands over the window.
    QCoreApplication::processEvents();
    VtGrabWithBalloons(widget).save(g_folder + QLatin1Char('/') + name);
}

// The window with a menu open over it.
void SaveWithMenu(TVtMainForm &window, QMenu *menu, const QString &name)
{
    const QRect item = window.menuBar()->actionGeometry(menu->menuAction());
    const QPoint at = window.menuBar()->mapTo(&window, item.bottomLeft());
    menu->popup(window.mapToGlobal(at));
    QCoreApplication::processEvents();
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    painter.drawPixmap(at, menu->grab());
    painter.end();
    menu->close();
    picture.save(g_folder + QLatin1Char('/') + name);
}

// What a household sets up on the home page: shortcuts with pictures and
// categories, a goal and this year's budget, quick links.
void AddHomeSettings(const QString &AFolder)
{
    TGlobalObject &g = *VtGlobalObject();
    const struct
    {
        const char *Name;
        QRgb Colour;
        int Type;
        int Index;
    } links[] = {{"吃饭", 0xE67E22, 1, 0}, {"工资", 0x27AE60, 0, 0}, {"房租", 0x8E44AD, 1, 1},
                 {"交通", 0x2980B9, 1, 2}, {"水电", 0x16A085, 1, 3}, {"话费", 0xC0392B, 1, 4}};
    int id = 0, incomeCategory = 0;
    QList<int> expenseCategories;
    for (const auto &link : links) {
        ++id;
        QImage picture(24, 24, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor::fromRgb(link.Colour));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(2, 2, 20, 20), 5, 5);
        painter.end();
        const QString file = AFolder + QStringLiteral("/link%1.png").arg(id);
        picture.save(file);
        g.ExecSql(QStringLiteral("INSERT INTO InexFixFastLink (ID,LinkName,ImgFile) VALUES (:a,:b,:c)"),
                  QVariantList{id, QString::fromUtf8(link.Name), file});
        const int category = g.SqlOneValue(QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryType=:t"
                                                          " AND InexAttr=1 AND ParentID=0 ORDER BY CategoryID"
                                                          " LIMIT 1 OFFSET :o"),
                                           QVariantList{link.Type, link.Index})
                                 .toInt();
        g.ExecSql(QStringLiteral("INSERT INTO InexFixFastItem (LinkID,FastCategoryID) VALUES (:a,:b)"),
                  QVariantList{id, category});
        // Some of this month's incomes and spending on it, posted as the
        // program does, so the chart and the budget rings read them alike.
        std::unique_ptr<TTransact> t = CreateTransact(link.Type == 0 ? ttIncome : ttExpense, &g);
        t->SetTranDate(TDateTime::Encode(2015, 1, 3 + id));
        t->SetAcctIDA(g.SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName='现金'")).toInt());
        const Money amount(link.Type == 0 ? 8000 : 120 * id);
        link.Type == 0 ? t->SetDebitA(amount) : t->SetCreditA(amount);
        t->SetCategoryID(category);
        if (!t->Add())
            qWarning() << "home gallery:" << t->RulesErrorMsg();
        if (link.Type == 0)
            incomeCategory = category;
        else
            expenseCategories << category;
    }
    auto *goals = dynamic_cast<TGoal *>(g.List(TGlobalList::GoalList));
    if (goals) {
        auto *goal = new TGoalItem;
        goals->TVtCollection::Add(goal);
        goal->SetName(QStringLiteral("换一辆新车"));
        goal->SetGoalAmount(Money(150000));
        goal->SetCalcWay(1);
        goal->SetFinishAmount(Money(62000));
        goal->SetEndDate(TDateTime::Encode(2016, 12, 31));
        goal->Add();
        auto *trip = new TGoalItem;
        goals->TVtCollection::Add(trip);
        trip->SetName(QStringLiteral("全家旅行"));
        trip->SetGoalAmount(Money(20000));
        trip->SetCalcWay(1);
        trip->SetFinishAmount(Money(15500));
        trip->SetEndDate(TDateTime::Encode(2015, 8, 1));
        trip->Add();
    }
    auto *budgets = dynamic_cast<TBudget *>(g.List(TGlobalList::BudgetList));
    if (budgets) {
        auto *budget = new TBudgetItem;
        budgets->TVtCollection::Add(budget);
        budget->SetName(QStringLiteral("2015年预算"));
        budget->SetBudgetYear(2015);
        budget->SetFromDate(TDateTime::Encode(2015, 1, 1));
        budget->SetEndDate(TDateTime::Encode(2015, 12, 31));
        budget->Add();
        budget->SavePeriod(incomeCategory, Money(12000), QStringLiteral("每月"), false);
        // Every category spent on has its share of the month's 3,000.00, so
        // the ring's actual is the chart's expense.
        for (const int category : std::as_const(expenseCategories))
            budget->SavePeriod(category, -Money(600), QStringLiteral("每月"), false);
    }
    g.ExecSql(QStringLiteral("DELETE FROM TypeTranFastLink WHERE BookID=0"));
    g.ExecSql(QStringLiteral("INSERT INTO TypeTranFastLink (BookID,TypeTranID,TypeTranName) VALUES (0,:a,'支出'),"
                             "(0,:b,'收入'),(0,:c,'转账')"),
              QVariantList{int(ttExpense), int(ttIncome), int(ttTransfer)});
    g.ExecSql(QStringLiteral("DELETE FROM TypeAcctFastLink WHERE PageID=0"));
    g.ExecSql(QStringLiteral("INSERT INTO TypeAcctFastLink (PageID,TypeAcctID,TypeAcctName) SELECT 0,AcctID,AcctName "
                             "FROM AcctBasic WHERE AcctName IN ('现金','工资卡','信用卡')"));
}

// A balloon drawn over the window where it stands.
void SaveWithPopup(QWidget &window, QWidget *popup, const QString &name)
{
    QCoreApplication::processEvents();
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    const QPoint at = window.mapFromGlobal(popup->pos());
    painter.setClipRegion(popup->mask().isEmpty() ? QRegion(popup->rect().translated(at))
                                                  : popup->mask().translated(at));
    painter.drawPixmap(at, popup->grab());
    painter.end();
    picture.save(g_folder + QLatin1Char('/') + name);
}

// A dialog's picture, shown by the dialog runner.
void SaveDialog(QDialog &dialog, const QString &name)
{
    dialog.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    Save(&dialog, name);
    dialog.close();
}

// The program on the fixture book, as a user opens it: the home page.
int HomeGallery()
{
    // The main window as the program shows it: every library registered.
    VtRegisterProgramClasses();
    const QString book = GetDataPath() + QStringLiteral("家庭账本.vtb");
    vttest::MakeFixtureBook(book);
    {
        // The household's home settings, written into the book.
        TVtBook settings;
        if (settings.OpenBook(book)) {
            TDateTime::PinNow(TDateTime::Encode(2015, 1, 15, 9, 30));
            AddHomeSettings(GetDataPath());
            settings.CloseBook(false);
        }
    }
    TDateTime::PinNow(TDateTime::Encode(2015, 1, 15, 9, 30));
    VtSetSettingValue(QStringLiteral("LastedFile"), book);
    SetVtProgramObject(new TVtProgram());
    VtProgramObject()->SetSoundStart(false);

    TVtMainForm window({});
    window.resize(1280, 800);
    window.show();
    window.activateWindow();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Without a window manager the window may never be activated, which is
    // when the program shows its home page.
    if (!window.findChild<THomePage *>())
        window.ShowHome();
    // Under a window manager the activation maximises the window, as the
    // program does: the picture keeps the size it was asked for.
    WaitFor([&] { return window.isActiveWindow() || window.isMaximized(); }, 1000);
    window.showNormal();
    window.resize(1280, 800);
    WaitFor([&] { return window.size() == QSize(1280, 800); }, 2000);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    Save(&window, QStringLiteral("home.png"));
    // The chart's period menu over the page.
    if (auto *page = window.findChild<THomePage *>()) {
        const QPoint at = page->smiunit->mapTo(&window, page->smiunit->rect().bottomLeft());
        page->mnuPeriod->popup(window.mapToGlobal(at));
        QCoreApplication::processEvents();
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(at, page->mnuPeriod->grab());
        painter.end();
        page->mnuPeriod->close();
        picture.save(g_folder + QStringLiteral("/home-chart-menu.png"));
        VtProgramObject()->UserHabit()->WriteString(QStringLiteral("WELCOME"), QStringLiteral("MOTTO"),
                                                    QStringLiteral("先储蓄，后消费；积少成多，聚沙成塔。"));
        page->LoadWelcomeText();
        // The balloon under "银行存款".
        page->ShowBalancePopupForm(capBottomLeft, page->lblabank, {11, 12});
        SaveWithPopup(window, page->BalancePopupForm(), QStringLiteral("home-balance-popup.png"));
        page->BalancePopupForm()->close();
        TFastLinkForm *links = ShowFastLinkPopup(capBottomRight, page->btnmorefastlink);
        SaveWithPopup(window, links, QStringLiteral("home-fastlink-popup.png"));
        links->close();
        Save(&window, QStringLiteral("home.png"));
        const TVtDialogRunner previous = SetVtDialogRunner([](QDialog &dialog) {
            const QString name = dialog.objectName() == QLatin1String("TCustomHomeForm") ? QStringLiteral("home-customhome.png")
                                 : dialog.objectName() == QLatin1String("TCustomWelcomeForm")
                                     ? QStringLiteral("home-customwelcome.png")
                                     : QStringLiteral("home-fixoption.png");
            SaveDialog(dialog, name);
            return int(QDialog::Rejected);
        });
        ExecuteCustomHomeForm();
        ShowCustomWelcomeDlg();
        ShowHomeFixOptionDlg();
        SetVtDialogRunner(previous);
        // Back on the home page after another page: laid out as the first time.
        window.ShowPage(ptPlanListPage);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        window.ShowHome();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        Save(&window, QStringLiteral("home-again.png"));
        // A narrow window: the page at its least width, then below it
        // (scrolled to its right edge, where the entry buttons are).
        for (const QSize size : {QSize(880, 600), QSize(700, 440)}) {
            window.resize(size);
            WaitFor([&] { return window.size() == size; }, 2000);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            const QString name = QStringLiteral("home-%1x%2").arg(size.width()).arg(size.height());
            Save(&window, name + QStringLiteral(".png"));
            // (the page shown again is a new page)
            THomePage *shown = THomePage::Shown();
            if (!shown)
                break;
            QScrollBar *across = shown->PageScroller->horizontalScrollBar();
            if (across->maximum() > 0) {
                across->setValue(across->maximum());
                Save(&window, name + QStringLiteral("-right.png"));
                across->setValue(0);
            }
            // The plan card scrolled whole into view: its captions, wheels
            // and hints at the narrow card's height.
            QScrollBar *down = shown->PageScroller->verticalScrollBar();
            shown->PageScroller->ensureWidgetVisible(shown->pnl101, 0, 0);
            if (down->value() > 0) {
                Save(&window, name + QStringLiteral("-plan.png"));
                down->setValue(0);
            }
        }
    }
    window.EndSession(false);
    return 0;
}

// Scrolls every scroll area of the page to its far corner; false when none
// has anything to scroll.
bool ScrollToEnd(QWidget *APage)
{
    bool scrolled = false;
    for (QAbstractScrollArea *area : APage->findChildren<QAbstractScrollArea *>()) {
        // The grids' own rows are not the page's room.
        if (!qobject_cast<QScrollArea *>(area) || !area->isVisible())
            continue;
        for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            if (bar->maximum() > 0) {
                bar->setValue(bar->maximum());
                scrolled = true;
            }
        }
    }
    return scrolled;
}

// Every message a page asks while the pictures are taken: written to the
// log and answered "no", so nothing waits for a click.
class TNoAnswerMessages : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &AMessage, TMsgDlgType, TMsgDlgButtons, int, int, int,
                              const QString &) override
    {
        qInfo().noquote() << "message:" << AMessage;
        return mrNo;
    }
};

// The pages of the toolbar, a register of every account kind and the
// reports, each shown in the program's window at the three sizes.
int PagesGallery(const QString &AOnly)
{
    TNoAnswerMessages messages;
    TVtMessageService *previousMessages = SetVtMessageService(&messages);
    VtRegisterProgramClasses();
    const QString book = GetDataPath() + QStringLiteral("家庭账本.vtb");
    vttest::MakeFixtureBook(book);
    TDateTime::PinNow(TDateTime::Encode(2015, 1, 15, 9, 30));
    VtSetSettingValue(QStringLiteral("LastedFile"), book);
    SetVtProgramObject(new TVtProgram());
    VtProgramObject()->SetSoundStart(false);
    TVtMainForm window({});
    window.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    QList<QPair<int, int>> pages; // page tag, business tag
    for (const TPageTag tag : {ptHomePage, ptWasteBookPage, ptAcctGridListPage, ptSpendBookPage, ptInveBookPage,
                               ptPlanCenterPage, ptReportCenterPage, ptInexCategoryPage, ptOnlineCenterPage})
        pages.append({int(tag), 0});
    QSet<int> registers;
    TAccount *accounts = AcctList(*VtGlobalObject());
    for (int i = 0; i < accounts->Count(); ++i) {
        const int id = accounts->Items(i)->ID();
        const int tag = int(GetAcctPageTag(id));
        if (!registers.contains(tag)) {
            registers.insert(tag);
            pages.append({tag, id});
        }
    }
    TVtFormList table;
    VtFillPageTable(table);
    for (int row = 0; row < table.Count(); ++row) {
        const int tag = table.FormList(row, 0).toInt();
        if (table.FormList(row, 1).startsWith(QLatin1String("TReport")) && tag != ptReportCenterPage)
            pages.append({tag, 0});
    }

    TVtPageDisplay *host = window.frmdsp;
    const TVtDialogRunner previous = SetVtDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
    for (const auto &[tag, business] : std::as_const(pages)) {
        QString className, dll, title, comment;
        if (table.FindForm(tag, className, dll, title, comment) < 0 || !className.contains(AOnly))
            continue;
        for (const QSize size : {QSize(1366, 768), QSize(1024, 581), QSize(800, 600)}) {
            window.resize(size);
            WaitFor([&] { return window.size() == size; }, 2000);
            if (!host->AddFormEx(tag, business, QString(), QString()))
                break;
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            const QString name = QStringLiteral("pages-%1-%2x%3").arg(className).arg(size.width()).arg(size.height());
            Save(&window, name + QStringLiteral(".png"));
            // A register's info sheets, each in turn, at the first size.
            auto *enter = qobject_cast<TBaseEnterPage *>(host->ActiveForm());
            if (enter && size.width() == 1366) {
                QTabWidget *sheets = enter->pctdetail;
                for (int i = 0; i < sheets->count(); ++i) {
                    if (!sheets->isTabVisible(i))
                        continue;
                    sheets->setCurrentIndex(i);
                    for (int k = 0; k < 3; ++k)
                        QCoreApplication::processEvents();
                    Save(&window, name + QStringLiteral("-sheet%1.png").arg(i));
                }
                sheets->setCurrentIndex(0);
            }
            if (QWidget *page = host->ActiveForm(); page && ScrollToEnd(page))
                Save(&window, name + QStringLiteral("-end.png"));
        }
    }
    SetVtDialogRunner(previous);
    window.EndSession(false);
    SetVtMessageService(previousMessages);
    return 0;
}

// The shell's tools on the fixture book.
int ToolsGallery()
{
    VtRegisterLedger();
    const QString book = GetDataPath() + QStringLiteral("家庭账本.vtb");
    vttest::TFixtureBook fixture(book);
    TGlobalObject &global = *fixture.Global();
    for (const char *name : {"旅行账本", "装修账本", "孩子教育"}) {
        global.ExecSql(QStringLiteral("INSERT INTO AcctRegister (RegisterID,RegisterName,Comment) VALUES (:a,:b,:c)"),
                       QVariantList{global.Code().RegisterNextID(), QString::fromUtf8(name),
                                    QStringLiteral("家庭的") + QString::fromUtf8(name)});
    }
    global.ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag='出差' WHERE DetailID % 7 = 0"));
    const auto show = [](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        dialog.activateWindow();
        QCoreApplication::processEvents();
    };
    SetVtDialogRunner([&](QDialog &dialog) {
        show(dialog);
        const QString name = QString::fromLatin1(dialog.metaObject()->className());
        if (auto *tags = qobject_cast<TAdminTranTagForm *>(&dialog)) {
            Save(&dialog, name + QStringLiteral("-0.png"));
            tags->pctmain->setCurrentIndex(1);
            QCoreApplication::processEvents();
            Save(&dialog, name + QStringLiteral("-1.png"));
        } else if (auto *add = qobject_cast<TAddRegisterForm *>(&dialog)) {
            Save(&dialog, name + QStringLiteral(".png"));
            add->edtname->clear();
            add->OkButton()->click();
            QCoreApplication::processEvents();
            Save(&dialog, name + QStringLiteral("-error.png"));
        } else {
            Save(&dialog, name + QStringLiteral(".png"));
        }
        return int(mrCancel);
    });
    ExecuteAdminRegisterForm();
    ExecuteAddRegisterForm(asUpdate, 1);
    ExecuteAdminTranTagForm();
    ExecuteAddTranTagForm(asUpdate, QStringLiteral("月薪"));
    ExecuteAddTranPlaceForm(asUpdate, QStringLiteral("店1"));
    // The diary: a formatted entry, a filled month list.
    {
        const struct
        {
            int Day;
            const char *Text;
        } entries[] = {{3, "发工资了，先把房贷和信用卡还上。"},
                       {8, "和家人吃饭花了三百多，下个月要控制一下。"},
                       {12, "开始记录每天的开销，坚持一个月看看。"}};
        for (const auto &entry : entries) {
            TDiaryForm *day = ShowDiaryForm(TDateTime::Encode(2015, 1, entry.Day));
            day->Editor->setPlainText(QString::fromUtf8(entry.Text));
            day->SaveDiary();
            day->close();
        }
        TDiaryForm *diary = ShowDiaryForm(TDateTime::Encode(2015, 1, 15));
        diary->Editor->setPlainText(QStringLiteral("本月理财小结\n工资收入一万元，按时到账。\n"
                                                   "房贷还款按计划进行。\n信用卡账单已全部还清。\n"
                                                   "下个月打算多存一些钱，给孩子的教育账户加一笔。"));
        QTextCursor cursor(diary->Editor->document());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        diary->Editor->setTextCursor(cursor);
        diary->atbold->trigger();
        diary->ataligncenter->trigger();
        diary->ApplyColor(QColor::fromRgb(VtThemeColor::Link));
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2);
        diary->Editor->setTextCursor(cursor);
        diary->atbullet->trigger();
        diary->CbxWeather->setCurrentText(QStringLiteral("多云"));
        diary->SaveDiary();
        diary->resize(960, 620);
        diary->Editor->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
        Save(diary, QStringLiteral("TDiaryForm.png"));
        diary->close();
    }
    // The calculator: savings, securities, income tax (with brackets of its
    // own: the book has none until reference data is installed), a loan and
    // its schedule.
    {
        const auto taxRow = [&global](const char *AName, int AClass, int ABottom, int ATop, int ARate, int ADeduct) {
            global.ExecSql(QStringLiteral("INSERT INTO InfoTax (StandardCode,ItemName,ItemClass,BottomAmount,"
                                          "TopAmount,TaxRate,DeductAmount,TaxBase) VALUES ('01',:n,:k,:b,:t,:r,:d,'3500')"),
                           QVariantList{QString::fromUtf8(AName), AClass, ABottom, ATop, ARate, ADeduct});
        };
        taxRow("工资、薪金所得", 0, 0, 0, 0, 0);
        taxRow("不超过1500元", 1, 0, 1500, 3, 0);
        taxRow("1500元至4500元", 1, 1500, 4500, 10, 105);
        taxRow("4500元至9000元", 1, 4500, 9000, 20, 555);
        TMoneyCalcForm *calc = ShowMoneyCalcForm(QStringLiteral("TsSaving"));
        calc->resize(820, 520);
        calc->vcsavingkind->setCurrentIndex(0);
        calc->vcsavingkindChange();
        calc->vcsavingterm->setCurrentIndex(2);
        calc->SavingRateLookup();
        calc->vcsavingamount->SetValue(50000);
        calc->vcsavingtaxrate->SetValue(0);
        calc->btnsavingClick();
        Save(calc, QStringLiteral("TMoneyCalcForm-saving.png"));
        calc->pclmain->setCurrentWidget(calc->tstsecu);
        calc->vcsecushares->SetValue(2000);
        calc->vcsecubuyprice->SetValue(12.35);
        calc->vcsecusellprice->SetValue(13.8);
        calc->btnsecuClick();
        Save(calc, QStringLiteral("TMoneyCalcForm-secu.png"));
        calc->pclmain->setCurrentWidget(calc->tsttax);
        calc->vctaxstandardcode->setCurrentIndex(0);
        calc->vctaxincome->SetValue(12000);
        calc->btntaxClick();
        Save(calc, QStringLiteral("TMoneyCalcForm-tax.png"));
        calc->pclmain->setCurrentWidget(calc->tstloan);
        calc->vcloanamount->SetValue(300000);
        calc->vcloanterm->SetValue(240);
        calc->vcloanrate->SetValue(4.9);
        calc->btnloanClick();
        Save(calc, QStringLiteral("TMoneyCalcForm-loan.png"));
        calc->ShowLoanTable(false);
        Save(calc, QStringLiteral("TMoneyCalcForm-schedule.png"));
        calc->close();
    }
    // The empty lists say what to do.
    global.ExecSql(QStringLiteral("DELETE FROM AcctRegister"));
    SetVtDialogRunner([&](QDialog &dialog) {
        show(dialog);
        Save(&dialog, QString::fromLatin1(dialog.metaObject()->className()) + QStringLiteral("-empty.png"));
        return int(mrCancel);
    });
    ExecuteAdminRegisterForm();
    SetVtDialogRunner({});
    return 0;
}

// Types into a line edit as a user does.
void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->clear();
    edit->insert(text);
}

// An archive as the maker packs it: one document under the reference-data
// password.
QByteArray InfoArchive()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/a.zip");
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    static const char document[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT/>";
    zip_source_t *source = zip_source_buffer(za, document, sizeof(document) - 1, 0);
    const zip_int64_t index = zip_file_add(za, "data.xml", source, ZIP_FL_ENC_UTF_8);
    zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, GetInfoUpdatePassword().toUtf8().constData());
    zip_close(za);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The online services on the fixture book, against a stand-in server.
int OnlineGallery()
{
    VtRegisterLedger();
    RegisterUiClasses();
    const QString book = GetDataPath() + QStringLiteral("家庭账本.vtb");
    vttest::MakeFixtureBook(book);
    TDateTime::PinNow(TDateTime::Encode(2015, 1, 15, 9, 30));
    SetVtProgramObject(new TVtProgram());
    TVtBook vtbook;
    vtbook.OpenBook(book);
    TGlobalObject &global = *VtGlobalObject();

    VtFakeHttpServer server;
    const QString feed = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><ServerInfo><CodeInfo>200</CodeInfo></ServerInfo>"
        "<PCSoft Version=\"0.1\" Date=\"2015-01-10\"/><AnnounceList>"
        "<Announce><ID>1</ID><NewsDate>2015-01-14</NewsDate><Title>公告</Title>"
        "<Content>春节期间资料照常更新，节后第一个交易日的收盘价将于当晚发布。</Content><Url>https://www.vantrel.example/n1</Url></Announce>"
        "<Announce><ID>2</ID><NewsDate>2015-01-05</NewsDate><Title>公告</Title><Content>新增信托产品资料。</Content></Announce>"
        "</AnnounceList><FileList>"
        "<File InfoName=\"股票收盘价\" LatestDate=\"2015-01-14\" Comment=\"沪深两市收盘价\" FileName=\"/stock.zip\"/>"
        "<File InfoName=\"开放式基金净值\" LatestDate=\"2015-01-14\" Comment=\"全部开放式基金\" FileName=\"/fund.zip\"/>"
        "<File InfoName=\"汇率牌价\" LatestDate=\"2015-01-14\" Comment=\"中国银行外汇牌价\" FileName=\"/curr.zip\"/>"
        "<File InfoName=\"理财日历\" LatestDate=\"2015-01-14\" Comment=\"新种类\" FileName=\"/calendar.zip\"/>"
        "<File InfoName=\"存贷款利率\" LatestDate=\"2014-11-22\" Comment=\"央行基准利率\" FileName=\"/rate.zip\"/>"
        "<File InfoName=\"税种及税率\" LatestDate=\"2011-09-01\" Comment=\"个人所得税\" FileName=\"/tax.zip\"/>"
        "</FileList><NewsList><News NewsType=\"最新必读\"><NewsDate>2015-01-14</NewsDate>"
        "<Content>更新前请先备份账簿。</Content></News></NewsList></Root>");
    server.SetReply(QStringLiteral("/infodown/"), feed.toUtf8());
    server.SetReply(QStringLiteral("/pushnews/"),
                    QStringLiteral("<html><head><meta charset=\"UTF-8\"></head><body><h3>今日理财资讯</h3>"
                                   "<p>央行下调存款准备金率0.5个百分点，释放长期资金约六千亿元。</p>"
                                   "<p>多只货币基金七日年化收益率回落至4%以下。</p></body></html>")
                        .toUtf8());
    global.ExecSql(QStringLiteral("UPDATE InfoDate SET InfoDate=:D WHERE InfoType=:T"),
                   QVariantList{QStringLiteral("2014-11-22 00:00:00"), QStringLiteral("存贷款利率")});
    global.ExecSql(QStringLiteral("UPDATE InfoDate SET InfoDate=:D WHERE InfoType=:T"),
                   QVariantList{QStringLiteral("2011-09-01 00:00:00"), QStringLiteral("税种及税率")});
    VtSetSettingValue(QStringLiteral("Online/FeedServer"), server.BaseAddress());
    VtSetSettingValue(QStringLiteral("Online/InfoFileServer"), server.BaseAddress());
    RegisterInfoUpdateDialog();

    VtRegisterExchange();

    const auto wait = [](const std::function<bool()> &done) {
        for (int i = 0; i < 500 && !done(); ++i)
            QTest::qWait(20);
    };
    {
        TInfoUpdateForm form;
        form.SetListDelayMs(1);
        form.show();
        QCoreApplication::processEvents();
        Save(&form, QStringLiteral("TInfoUpdateForm-0.png"));
        wait([&form] { return form.pgcmain->currentIndex() == 1; });
        QCoreApplication::processEvents();
        Save(&form, QStringLiteral("TInfoUpdateForm-1.png"));
        form.pgcselect->setCurrentIndex(1);
        Save(&form, QStringLiteral("TInfoUpdateForm-1-old.png"));
        form.pgcselect->setCurrentIndex(2);
        Save(&form, QStringLiteral("TInfoUpdateForm-1-options.png"));
        form.pgcselect->setCurrentIndex(0);
        // Archives only for some kinds: the others show a failed download.
        // A kind this program does not know is skipped.
        for (const char *name : {"/stock.zip", "/fund.zip", "/curr.zip", "/calendar.zip"})
            server.SetReply(QString::fromLatin1(name), InfoArchive());
        form.atnextExecute();
        wait([&form] { return !form.Running(); });
        QCoreApplication::processEvents();
        Save(&form, QStringLiteral("TInfoUpdateForm-2.png"));
        form.done(mrOk);
    }

    // The feed client, as the main window owns it.
    TNetAdmin admin;
    admin.SetNewsServer(server.BaseAddress());
    admin.SetQuoteServer(server.BaseAddress());
    admin.SetFundServer(server.BaseAddress());
    admin.SetNetAliveProbe([] { return true; });
    SetVtNetAdmin(&admin);
    admin.GetBaseInfo();
    const int holders = admin.GetHolderList();
    for (int i = 0; i < holders; ++i) {
        const THolder &holder = admin.HolderList().at(i);
        QStringList fields{holder.ObjeName, QStringLiteral("1"), QStringLiteral("1"),
                           QString::number(8.5 + i * 1.37, 'f', 2)};
        while (fields.size() < 30)
            fields << QStringLiteral("100");
        fields << QStringLiteral("2015-01-14");
        server.SetReply(QStringLiteral("/list=") + holder.Flag + holder.StandardCode,
                        (QStringLiteral("var hq_str_x=\"") + fields.join(QLatin1Char(',')) + QStringLiteral("\";")).toUtf8());
        server.SetReply(QStringLiteral("/prog/wapsite/stock/v2/ofquery.php?code=") + holder.StandardCode,
                        // The quote service's own page, with its ASCII colons.
                        (QStringLiteral("<meta charset=\"UTF-8\">") + QStringLiteral("最新净值:")
                         + QStringLiteral("1.%1<br/>").arg(2345 + i) + QStringLiteral("净值日期:")
                         + QStringLiteral("2015-01-14<br/>"))
                            .toUtf8());
    }
    {
        TUpdatePricePage page;
        page.resize(1000, 620);
        page.show();
        page.ActivatePage();
        QCoreApplication::processEvents();
        Save(&page, QStringLiteral("TUpdatePricePage-wait.png"));
        bool finished = false;
        QObject::connect(&page, &TUpdatePricePage::UpdateFinished, [&finished] { finished = true; });
        wait([&finished] { return finished; });
        QCoreApplication::processEvents();
        Save(&page, QStringLiteral("TUpdatePricePage.png"));
    }
    // The news as it comes, a page of tables nested deep, and one too large
    // to show, each at the program's window sizes.
    const QByteArray nested = "<html><head><meta charset=\"UTF-8\"></head><body><h3>今日理财资讯</h3>"
        + QByteArray("<table><tr><td>").repeated(40) + "<a href=\"/n/1\">多只货币基金七日年化收益率回落</a>"
        + QByteArray("</td></tr></table>").repeated(40) + "</body></html>";
    const QList<QPair<QString, QByteArray>> pages{{QString(), QByteArray()},
                                                  {QStringLiteral("-nested"), nested},
                                                  {QStringLiteral("-large"), QByteArray(3 * 1024 * 1024, ' ')}};
    for (const auto &[suffix, body] : pages) {
        if (!body.isEmpty())
            server.SetReply(QStringLiteral("/pushnews/"), body);
        for (const QSize size : {QSize(1180, 680), QSize(1366, 768), QSize(1024, 581)}) {
            TOnlineCenterPage page;
            page.resize(size);
            page.show();
            bool loaded = false;
            QObject::connect(&page, &TOnlineCenterPage::NewsLoaded, [&loaded] { loaded = true; });
            page.ActivatePage();
            wait([&loaded] { return loaded; });
            QCoreApplication::processEvents();
            const QString name = size == QSize(1180, 680)
                ? QStringLiteral("TOnlineCenterPage%1.png").arg(suffix)
                : QStringLiteral("TOnlineCenterPage%1-%2x%3.png").arg(suffix).arg(size.width()).arg(size.height());
            Save(&page, name);
        }
    }
    SetVtNetAdmin(nullptr);
    vtbook.CloseBook(false);
    return 0;
}

int CloudGallery()
{
    VtRegisterLedger();
    RegisterUiClasses();
    const QString book = GetDataPath() + QStringLiteral("家庭账本.vtb");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), book);
    QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
    SetVtProgramObject(new TVtProgram());
    TVtBook vtbook;
    vtbook.OpenBook(book);

    VtFakeHttpServer server;
    TFakeCloud cloud(server);
    cloud.FilesReply = R"({"files":[
        {"name":"3.ZIP","type":"file","is_deleted":false,"modify_time":"2025-03-08 21:15:42"},
        {"name":"1.ZIP","type":"file","is_deleted":false,"modify_time":"2025-01-05 20:02:10"},
        {"name":"2.ZIP","type":"file","is_deleted":false,"modify_time":"2025-02-11 19:47:33"}]})";
    TCloudDiskPanel::StoreUserName(QStringLiteral("zhang.wei@example.com"));
    // The upload is received but never confirmed: the dialog stays mid-way.
    VtFakeHttpServer::Reply never;
    never.Never = true;
    cloud.Overrides.insert(QStringLiteral("/up/1/fileops/upload_file"), never);
    {
        TManulBackUpForm form(vtbook);
        form.show();
        QCoreApplication::processEvents();
        QTest::mouseClick(form.btnnetback, Qt::LeftButton);
        TCloudDiskPanel *panel = form.CloudPanel;
        panel->StepDelayMs = 10;
        TypeInto(panel->edtpassword, cloud.UserPassword);
        TypeInto(panel->edtbackpassword, QStringLiteral("家庭2025"));
        QTest::mouseClick(form.btnbackup, Qt::LeftButton);
        WaitFor([&] { return !server.Targets().filter(QStringLiteral("upload_file")).isEmpty(); });
        WaitFor([] { return false; }, 300);
        // At its own size: the offscreen screen would cut a window to two thirds of it.
        form.resize(form.sizeHint());
        Save(&form, QStringLiteral("cloud-backup-upload.png"));
        form.reject();
    }
    {
        TRestoreSelectForm form(vtbook);
        form.show();
        QCoreApplication::processEvents();
        QTest::mouseClick(form.btnNetRestore, Qt::LeftButton);
        TCloudDiskPanel *panel = form.CloudPanel;
        panel->StepDelayMs = 10;
        TypeInto(panel->edtpassword, cloud.UserPassword);
        QTest::mouseClick(form.btnGetInfo, Qt::LeftButton);
        WaitFor([&] { return !panel->Busy(); });
        // At its own size: the offscreen screen would cut a window to two thirds of it.
        form.resize(form.sizeHint());
        QCoreApplication::processEvents();
        Save(&form, QStringLiteral("cloud-restore-list.png"));
    }
    vtbook.CloseBook(false);
    return 0;
}

// Shows each message in the program's own message form, grabs it and
// answers with the next answer.
class TGrabbingMessages : public TVtMessageService
{
public:
    QStringList Names;
    QList<int> Answers;
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int, int, int,
                              const QString &) override
    {
        std::unique_ptr<TMessageForm> form = CreateMessageDlgForm(message, type, buttons);
        form->show();
        QCoreApplication::processEvents();
        if (!Names.isEmpty())
            Save(form.get(), Names.takeFirst());
        form->hide();
        return Answers.isEmpty() ? int(mrNo) : Answers.takeFirst();
    }
};

int RestoreGallery()
{
    VtRegisterProgramClasses();
    const QString data = GetDataPath();
    const QString book = data + QStringLiteral("我的账本.vtb");
    vttest::MakeFixtureBook(book);
    const QString parents = data + QStringLiteral("父母账本.vtb");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), parents);
    QFile::setPermissions(parents, QFile::ReadOwner | QFile::WriteOwner);
    SetVtProgramObject(new TVtProgram());
    TVtBook vtbook;
    if (!vtbook.OpenBook(book))
        return 1;
    // Backups made by hand, on quitting, and one of the parents' book.
    TDateTime::PinNow(TDateTime::Encode(2014, 11, 2, 9, 15, 1));
    vtbook.BackUpBook(book, data + QStringLiteral("我的账本手工备份.vtz"));
    TDateTime::PinNow(TDateTime::Encode(2014, 12, 31, 21, 40, 7));
    vtbook.QuitBackUpBook(book, vtbook.GetAutoBackUpFileName(), true);
    TDateTime::PinNow(TDateTime::Encode(2015, 1, 10, 18, 5, 33));
    vtbook.QuitBackUpBook(book, vtbook.GetAutoBackUpFileName(), true);
    TDateTime::PinNow(TDateTime::Encode(2015, 1, 12, 8, 0, 0));
    vtbook.BackUpBook(parents, data + QStringLiteral("父母账本备份.vtz"));
    TDateTime::PinNow(TDateTime::Encode(2015, 1, 15, 20, 30, 0));

    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString size = QStringLiteral("-%1x%2.png").arg(screen.width()).arg(screen.height());
    TGrabbingMessages messages;
    messages.Names = {QStringLiteral("restore-question") + size, QStringLiteral("restore-refused") + size};
    messages.Answers = {mrYes, mrOk};
    TVtMessageService *previous = SetVtMessageService(&messages);
    SetVtDialogRunner([&](QDialog &dialog) {
        auto *form = qobject_cast<TRestoreSelectForm *>(&dialog);
        if (!form)
            return int(mrCancel);
        form->show();
        QCoreApplication::processEvents();
        Save(form, QStringLiteral("restore-list") + size);
        QGuiApplication::primaryScreen()->grabWindow(0).save(g_folder + QStringLiteral("/restore-screen") + size);
        // The parents' backup asked about, then refused: the disk is full.
        form->GridBack->SelectRow(1);
        SetVtFreeSpaceProbe([](const QString &) { return qint64(512 * 1024); });
        QTest::mouseClick(form->btnRestore, Qt::LeftButton);
        SetVtFreeSpaceProbe({});
        return int(mrCancel);
    });
    ExecuteRestoreSelectForm(vtbook);
    SetVtDialogRunner({});
    SetVtMessageService(previous);
    vtbook.CloseBook(false);
    return 0;
}

} // namespace

// The start's splash and the quit backup's hint, as they are on screen.
int StartGallery()
{
    SetVtProgramObject(new TVtProgram());
    VtProgramObject()->SetSoundStart(false);
    auto *flash = new TFlashForm(QString());
    flash->ShowPainted();
    flash->SetWork(QStringLiteral("正在检查账簿文件，请稍候…"));
    flash->Timer1->stop();
    Save(flash, QStringLiteral("start-splash-check.png"));
    flash->close();
    TVtJobControl job;
    auto *hint = new TBackHintForm();
    hint->SetJob(&job);
    hint->show();
    job.SetProgress(420, 1000);
    hint->TimerTick();
    hint->Timer->stop();
    Save(hint, QStringLiteral("start-backhint.png"));
    hint->AskCancel();
    hint->SetJob(nullptr);
    hint->lblHint->setText(QStringLiteral("已取消自动备份，本次退出没有备份账簿。"));
    hint->adjustSize();
    Save(hint, QStringLiteral("start-backhint-cancelled.png"));
    hint->close();
    return 0;
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    const TVtGalleryArgs args = VtGalleryArgs(
        app, QStringLiteral("Pictures of the program's own windows."), {},
        {QStringLiteral("home|The home page on the fixture book."), QStringLiteral("tools|The tools and their dialogs."),
         QStringLiteral("cloud|The cloud disk panel."), QStringLiteral("online|The online pages."),
         QStringLiteral("restore|The restore dialog on the fixture book, at the screen's size."),
         QStringLiteral("start|The splash checking the book, the quit backup's hint."),
         QStringLiteral("pages|Every page of the toolbar, a register of each kind and the reports at three sizes."),
         QStringLiteral("only=class|With --pages: only the pages whose class name holds this text.")});
    g_folder = args.Folder;
    InstallQtChineseTranslations();
    VtInstallDefaultMessageService();
    VtApplyTheme();
    if (args.Has("home"))
        return HomeGallery();
    if (args.Has("tools"))
        return ToolsGallery();
    if (args.Has("cloud"))
        return CloudGallery();
    if (args.Has("online"))
        return OnlineGallery();
    if (args.Has("restore"))
        return RestoreGallery();
    if (args.Has("pages"))
        return PagesGallery(args.Value("only"));
    if (args.Has("start"))
        return StartGallery();
    // Every library the program registers, so its commands are as alive as
    // in the program.
    VtRegisterProgramClasses();

    const QString data = GetDataPath();
    const QString book = data + QStringLiteral("家庭账本.vtb");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), book);
    QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
    VtSetSettingValue(QStringLiteral("LastedFile"), book);
    SetVtProgramObject(new TVtProgram());
    VtProgramObject()->SetSoundStart(false);
    // Two backups for the restore list.
    TVtBook probe;
    probe.OpenBook(book);
    probe.BackUpBook(book, data + QStringLiteral("家庭账本2024年01月05日备份.vtz"));
    probe.QuitBackUpBook(book, data + QStringLiteral("家庭账本2024年01月09日备份.vtz"), true);
    probe.CloseBook(false);

    // At the window's first size, as a new user sees it.
    TVtMainForm window({});
    window.show();
    QCoreApplication::processEvents();
    const QList<QPair<QMenu *, QString>> menus = {
        {window.mnuFile, QStringLiteral("main-file.png")},     {window.mnuEnter, QStringLiteral("main-enter.png")},
        {window.mnuPlan, QStringLiteral("main-plan.png")},     {window.mnuReport, QStringLiteral("main-report.png")},
        {window.mnuSetup, QStringLiteral("main-setup.png")},   {window.mnuTool, QStringLiteral("main-tool.png")},
        {window.mnuHelp, QStringLiteral("main-help.png")},
    };
    Save(&window, QStringLiteral("main.png"));
    for (const auto &[menu, name] : menus)
        SaveWithMenu(window, menu, name);

    // The dialogs: each is shown, grabbed and closed by the runner.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        // The book file dialog is opened at the size the program gives it,
        // as a run of the program shows it.
        if (!qobject_cast<QFileDialog *>(&dialog))
            dialog.adjustSize();
        QCoreApplication::processEvents();
        QString name = QString::fromLatin1(dialog.metaObject()->className());
        if (auto *options = qobject_cast<TOptionForm *>(&dialog)) {
            for (int i = 0; i < options->pgcOption->count(); ++i) {
                options->pgcOption->setCurrentIndex(i);
                QCoreApplication::processEvents();
                Save(&dialog, QStringLiteral("%1-%2.png").arg(name).arg(i));
            }
        } else {
            Save(&dialog, name + QStringLiteral(".png"));
        }
        return int(mrCancel);
    });
    ExecuteManulBackUpForm(*window.Book());
    ExecuteQuitBackupForm(*window.Book());
    ExecuteRestoreSelectForm(*window.Book());
    ExecuteOptionForm(0);
    ExecuteOptimizeBookForm(book);
    QString firstBook;
    ExecuteFirstForm(firstBook);
    // Qt's own file dialog, in Chinese.
    TVtBookFileRequest request;
    request.Title = QStringLiteral("打开理财账簿文件");
    request.Filter = QStringLiteral("账簿文件(*.vtb)|*.vtb");
    request.InitialDir = data;
    ExecuteBookFileDialog(request);
    // The window without a book: what to do, and the two ways on.
    window.frmdsp->ClearPages();
    window.Book()->CloseBook(false);
    window.SetMenusVisible(false);
    QCoreApplication::processEvents();
    Save(&window, QStringLiteral("main-nobook.png"));
    window.EndSession(false);
    return 0;
}
