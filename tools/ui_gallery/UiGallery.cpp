// The page framework on its own: a main window with the page host, two
// sample pages, the warning bar, balloons and a dialog.
//
//   ui_gallery                          interactive
//   ui_gallery --grab page.png          the home page with warnings and a balloon
//   ui_gallery --grab-dialog dlg.png    the dialog with an error balloon
//   ui_gallery --grab-all DIR           the picture set of the house style, at
//                                       100 % (DIR/100) and 150 % (DIR/150)
//
// Later screens add their pictures to GrabSet, so every screen can be looked
// at before and after a change.

#include "AboutFrm.h"
#include "AlertUpgradeFrm.h"
#include "BaseGridPageUnit.h"
#include "DBdamageFrm.h"
#include "FirstFrm.h"
#include "PassSetFrm.h"
#include "PassWordFrm.h"
#include "VtBook.h"
#include "VtProgram.h"
#include "CommPageUnit.h"
#include "GalleryCashDialogs.h"
#include "GalleryEditControls.h"
#include "GridPreview.h"
#include "GalleryPickers.h"
#include "GalleryTransScreens.h"
#include "ModalFrm.h"
#include "VtCheckList.h"
#include "VtGrid.h"
#include "VtPrintPreview.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "VtTreeView.h"
#include "VtDialogs.h"
#include "VtFormDisplay.h"
#include "VtHintballoon.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QApplication>
#include <QComboBox>
#include "VtGalleryArgs.h"
#include "VtGalleryGrab.h"
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QFormLayout>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <cstdio>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A sample dialog for a new account, used by the home page's button and by the dialog pictures.
// Nothing is stored: the values typed in are gone when the form is destroyed.
class TGalleryNameForm : public TModalForm
{
public:
    explicit TGalleryNameForm(QWidget *parent = nullptr) : TModalForm(parent)
    {
        SetFormTitle(QStringLiteral("新建账户"));
        QFormLayout *form = NewFormLayout();
        // Left without text, so a click on OK right after opening fails the check in OkClicked.
        // Both pictures of the error balloon depend on this field starting empty.
        edtName = new QLineEdit(TitleBar);
        edtName->setObjectName(QStringLiteral("edtName"));
        cbxType = new QComboBox(TitleBar);
        cbxType->addItems({QStringLiteral("现金"), QStringLiteral("银行存款"), QStringLiteral("信用卡")});
        edtBalance = new QLineEdit(QStringLiteral("0.00"), TitleBar);
        VtSetTextRole(edtBalance, QStringLiteral("money"));
        edtMemo = new QLineEdit(TitleBar);
        form->addRow(VtFormLabel(QStringLiteral("账户名称")), edtName);
        form->addRow(VtFormLabel(QStringLiteral("账户类型")), cbxType);
        form->addRow(VtFormLabel(QStringLiteral("期初余额")), edtBalance);
        form->addRow(VtFormLabel(QStringLiteral("备注")), edtMemo);
        AddButtonBar();
    }
    QLineEdit *edtName = nullptr;
    QComboBox *cbxType = nullptr;
    QLineEdit *edtBalance = nullptr;
    QLineEdit *edtMemo = nullptr;

protected:
    // Refuses a name that is empty or only spaces. Returning before accept() leaves the dialog
    // open with the balloon at the field; any other text closes it with mrOk. The other fields are
    // not checked.
    void OkClicked() override
    {
        if (edtName->text().trimmed().isEmpty()) {
            HintError(edtName, QStringLiteral("请输入账户名称！账户名称用于在账簿中区分您的各个账户。"));
            return;
        }
        accept();
    }
};

// A journal page with realistic rows: incomes, expenses (negative, in red)
// and a running balance that goes below zero on the credit card.
class TGalleryLedgerPage : public TBaseGridPage
{
public:
    explicit TGalleryLedgerPage(QWidget *parent = nullptr) : TBaseGridPage(parent)
    {
        lblcommhead->setText(QStringLiteral("收支流水 — 2014年7月"));
        SetAllowSaveGridState(false);
    }
    // Read only by LoadData, so a change shows at the next activation of the page and not at once.
    bool Empty = false;

protected:
    // Row 0 carries the headers and the entries start at row 1. The column count, the headers, the
    // widths and the SetCells indexes below all describe the same seven columns and have to change
    // together.
    void LoadData() override
    {
        TBaseGridPage::LoadData();
        VtGrid *grid = GridMaster;
        grid->SetColCount(7);
        grid->SetHeaders({QStringLiteral("代码"), QStringLiteral("日期"), QStringLiteral("账户"), QStringLiteral("分类"),
                          QStringLiteral("摘要"), QStringLiteral("金额"), QStringLiteral("余额")});
        // Column 0 is filled with the row number but gets width 0, so it takes no room. The other
        // six add up to 746 pixels, which fits the 900 pixel frame that GrabSet uses.
        const int widths[] = {0, 96, 110, 110, 200, 110, 120};
        for (int c = 0; c < 7; ++c)
            grid->SetColWidths(c, widths[c]);
        grid->SetEmptyText(QStringLiteral("本月还没有收支记录，点击“记一笔”开始"));
        struct Row
        {
            const char *date, *account, *category, *memo;
            double amount;
        };
        static const Row rows[] = {
            {"2014-07-01", "工商银行", "工资收入", "七月工资", 12850.00},
            {"2014-07-02", "现金", "餐饮", "早餐", -18.50},
            {"2014-07-03", "招商信用卡", "日用品", "超市购物", -356.80},
            {"2014-07-05", "工商银行", "住房", "房租", -3200.00},
            {"2014-07-06", "支付宝", "交通", "地铁充值", -100.00},
            {"2014-07-08", "招商信用卡", "数码", "手机", -4299.00},
            {"2014-07-10", "工商银行", "投资收益", "基金分红", 1234.56},
            {"2014-07-12", "现金", "餐饮", "朋友聚餐", -486.00},
            {"2014-07-15", "工商银行", "医疗", "体检", -680.00},
            {"2014-07-18", "支付宝", "服饰", "夏装", -1258.90},
            {"2014-07-20", "工商银行", "利息收入", "活期利息", 12.37},
            {"2014-07-25", "工商银行", "转账", "还信用卡", -3256.80},
        };
        // With the header as the only row there are no entries left, which is the state the empty
        // text is meant for. The return keeps the sample rows out.
        if (Empty) {
            grid->SetRowCount(1);
            return;
        }
        // Twelve entries and the header give 13 rows.
        grid->SetRowCount(int(std::size(rows)) + 1);
        // One balance runs through all rows, whatever their account. Taking Money(2680) as
        // 2680.00, row 1 adds 12850.00 and shows 15530.00 - 9000.00 = 6530.00; the phone in row 6
        // is the first to take the shown balance below zero, to -1444.30.
        Money balance = Money(2680);
        int r = 1;
        for (const Row &row : rows) {
            grid->SetCells(0, r, QString::number(r));
            // The dates are plain ASCII, while the other texts of the row hold Chinese characters
            // and must be decoded as UTF-8.
            grid->SetCells(1, r, QString::fromLatin1(row.date));
            grid->SetCells(2, r, QString::fromUtf8(row.account));
            grid->SetCells(3, r, QString::fromUtf8(row.category));
            grid->SetCells(4, r, QString::fromUtf8(row.memo));
            // Converted before it is added, so the running sum is kept in Money and does not
            // collect the rounding errors of double.
            const Money amount = Money::FromDouble(row.amount);
            balance += amount;
            grid->SetMoneyCell(5, r, amount);
            // The 9000 is taken off for display only; balance itself goes on unchanged into the
            // next row.
            grid->SetMoneyCell(6, r, balance - Money(9000));
            ++r;
        }
    }
};

// Builds the dialog without an owner and runs it through VtExecModal, so an installed dialog
// runner can take the place of exec(). True only for mrOk; cancelling or closing the dialog gives
// false.
bool ShowGalleryNameDlg()
{
    TGalleryNameForm form;
    return VtExecModal(form) == mrOk;
}

// The start page of the interactive program. Its buttons reach the other parts of the framework: a
// second page, the warning bar, a balloon and a dialog. They are public because the picture code
// clicks btnHint itself.
class TGalleryHomePage : public TCommPage
{
public:
    explicit TGalleryHomePage(QWidget *parent = nullptr) : TCommPage(parent)
    {
        auto *layout = new QVBoxLayout(pnlbackgroud);
        auto *title = new QLabel(QStringLiteral("主页：家庭理财从记账开始"), pnlbackgroud);
        VtSetTextRole(title, QStringLiteral("title"));
        layout->addWidget(title);
        FInfo = new QLabel(pnlbackgroud);
        layout->addWidget(FInfo);
        btnNext = new QPushButton(QStringLiteral("打开日历页"), pnlbackgroud);
        btnWarn = new QPushButton(QStringLiteral("显示提醒"), pnlbackgroud);
        btnHint = new QPushButton(QStringLiteral("显示提示气球"), pnlbackgroud);
        btnDialog = new QPushButton(QStringLiteral("打开对话框"), pnlbackgroud);
        for (QPushButton *button : {btnNext, btnWarn, btnHint, btnDialog})
            layout->addWidget(button, 0, Qt::AlignLeft);
        layout->addStretch(1);
        // The 2014 travels as the business tag; the calendar page reads it back with BusinessTag()
        // and puts it into its text.
        connect(btnNext, &QPushButton::clicked, this, [this] { ShowPage(ptCalendarPage, 2014); });
        connect(btnWarn, &QPushButton::clicked, this, [this] { AddSampleWarnings(); });
        connect(btnHint, &QPushButton::clicked, this,
                [this] { HintInfo(btnHint, QStringLiteral("本月支出已超过预算的百分之九十，请注意控制日常开销。"), 0); });
        connect(btnDialog, &QPushButton::clicked, this, [] { ShowGalleryNameDlg(); });
    }
    // Public so that --grab can fill the warning bar without a click on the button.
    void AddSampleWarnings()
    {
        AddTopWarn(1, QStringLiteral("招商银行信用卡本期应还款 3,256.80 元，最后还款日为 2014-07-25。"));
        AddTopWarn(2, QStringLiteral("今天是张小明的生日。"));
    }
    QPushButton *btnNext = nullptr;
    QPushButton *btnWarn = nullptr;
    QPushButton *btnHint = nullptr;
    QPushButton *btnDialog = nullptr;

protected:
    // The counter belongs to this object, so it shows whether a return to the page loaded the same
    // object again (2, 3 and so on) or a new one, which starts at 1.
    void LoadData() override
    {
        ++FActivations;
        FInfo->setText(QStringLiteral("本页已激活 %1 次").arg(FActivations));
    }

private:
    QLabel *FInfo = nullptr;
    int FActivations = 0;
};

// The target of the home page's first button, there to show a page that depends on its business
// tag and is loaded again on going back and forward.
class TGalleryCalendarPage : public TCommPage
{
public:
    explicit TGalleryCalendarPage(QWidget *parent = nullptr) : TCommPage(parent)
    {
        auto *layout = new QVBoxLayout(pnlbackgroud);
        FInfo = new QLabel(pnlbackgroud);
        layout->addWidget(FInfo);
        layout->addStretch(1);
    }

protected:
    // The tag is read at each load and not in the constructor, so the text follows the tag the
    // page has at that moment.
    void LoadData() override
    {
        FInfo->setText(QStringLiteral("日历页（第 %1 年）：后退与前进会重新载入本页数据。").arg(BusinessTag()));
    }

private:
    QLabel *FInfo = nullptr;
};

// The page host is told its pages by class name, so these strings must equal the ones passed to
// AddForm. Registration has to come before the first AddFormEx that needs one of the classes.
void RegisterGalleryClasses()
{
    VtFormClasses().RegisterClass<TGalleryHomePage>(QStringLiteral("TGalleryHomePage"));
    VtFormClasses().RegisterClass<TGalleryCalendarPage>(QStringLiteral("TGalleryCalendarPage"));
    VtFormClasses().RegisterClass<TGalleryLedgerPage>(QStringLiteral("TGalleryLedgerPage"));
}

// Lets the event loop lay out and paint for a moment.
void Settle(int ms = 150)
{
    // A nested loop keeps handling layout, paint and timer events while the caller waits; a plain
    // sleep would hold them back. The timer can only fire once exec() runs, so its quit is not
    // lost.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits for the window to settle, then writes it with its balloons as name.png into dir, which
// must exist already. A failed save adds the name to failed, so callers can ignore the result and
// go on with the next picture.
bool Save(QWidget *window, const QString &dir, const QString &name, QStringList &failed)
{
    Settle();
    const bool saved = VtGrabWithBalloons(window).save(QDir(dir).filePath(name + QStringLiteral(".png")));
    if (!saved)
        failed << name;
    return saved;
}

// The main window as the program shows it: menus, the toolbar with icons
// beside the text, and the page host.
struct TGalleryMainWindow
{
    QMainWindow window;
    // A child of window, which deletes it.
    TVtPageDisplay *host = nullptr;

    TGalleryMainWindow()
    {
        window.setWindowTitle(QStringLiteral("Vantrel-爱生活爱理财"));
        host = new TVtPageDisplay(&window);
        host->setObjectName(QStringLiteral("frmdsp"));
        // This only lists the page and opens nothing, so the window can first be taken with an
        // empty host. The page is created when GrabSet calls AddFormEx with the same tag.
        host->ALLFormList().AddForm(ptWasteBookPage, QStringLiteral("TGalleryLedgerPage"), VtPageModuleNone(),
                                    QStringLiteral("收支流水"), QStringLiteral("a"));
        // The global pointer does not keep the host alive. Whoever creates this struct must set it
        // back to nullptr before the struct goes, as GrabSet does.
        SetVtMainPageDisplay(host);
        window.setCentralWidget(host);
        QMenu *file = window.menuBar()->addMenu(QStringLiteral("文件(&F)"));
        // Only the first pair spells out its type; the element type is deduced from it and the
        // braced entries after it are converted to the same.
        for (const auto &[name, caption] : {std::pair{"actnewfile", "新建账簿..."}, {"actopenfile", "打开账簿..."},
                                            {"actbackupfile", "备份..."}, {"actrestorefile", "恢复..."},
                                            {"actprint", "打印..."}, {"actclose", "退出"}}) {
            QAction *action = file->addAction(QString::fromUtf8(caption));
            action->setObjectName(QString::fromLatin1(name));
        }
        for (const char *menu : {"记账(&J)", "计划(&G)", "报表(&R)", "设置(&S)", "工具(&L)", "帮助(&H)"})
            window.menuBar()->addMenu(QString::fromUtf8(menu));
        QToolBar *bar = window.addToolBar(QStringLiteral("工具条"));
        bar->setObjectName(QStringLiteral("tbrMain"));
        bar->setMovable(false);
        for (const auto &[name, caption] :
             {std::pair{"timback", "后退"}, {"timforward", "前进"}, {"", ""}, {"timhome", "财务概览"},
              {"timwastebook", "收支记账"}, {"timaccount", "我的账户"}, {"timreport", "统计分析"},
              {"timinex", "基础设置"}, {"timhelptopic", "帮助"}}) {
            // A pair with an empty name makes a separator and no action, so it needs neither
            // caption nor object name.
            if (!*name) {
                bar->addSeparator();
                continue;
            }
            QAction *action = bar->addAction(QString::fromUtf8(caption));
            action->setObjectName(QString::fromLatin1(name));
        }
        // Called after the menus and the toolbar are filled, so the actions and their object names
        // are there for it to work on.
        VtThemeMainWindow(&window);
        window.statusBar()->showMessage(QStringLiteral("账簿：我的家庭账簿"));
        window.resize(1000, 640);
        window.move(0, 0);
    }
};

// The picture set at the scale this process runs at.
int GrabSet(const QString &dir)
{
    // Saving a picture does not create folders, so the target is made first. An existing folder is
    // left as it is.
    QDir().mkpath(dir);
    QStringList failed;

    // The main window with its toolbar, empty and with a grid page.
    {
        TGalleryMainWindow main;
        main.window.show();
        // Keyboard focus takes effect only in the active window. Without this the setFocus() call
        // further down might not show in the picture.
        QApplication::setActiveWindow(&main.window);
        Save(&main.window, dir, QStringLiteral("main-window-empty"), failed);
        main.host->AddFormEx(ptWasteBookPage, 0, QString(), QString());
        // The cast is not checked at run time. It holds because the constructor of
        // TGalleryMainWindow ties ptWasteBookPage to TGalleryLedgerPage, and AddFormEx has just
        // opened that page.
        auto *page = static_cast<TGalleryLedgerPage *>(main.host->ActiveForm());
        page->GridMaster->SelectRow(3);
        page->GridMaster->setFocus();
        Save(&main.window, dir, QStringLiteral("main-window"), failed);
        // Must stay inside the block: the host is destroyed with main at its end, and the global
        // pointer would be left dangling.
        SetVtMainPageDisplay(nullptr);
    }

    // The grid page: focused and unfocused selection, and empty.
    {
        QWidget frame;
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new TGalleryLedgerPage(&frame);
        auto *other = new QLineEdit(&frame);
        other->setPlaceholderText(QStringLiteral("（另一个控件取得焦点时）"));
        layout->addWidget(page, 1);
        layout->addWidget(other);
        frame.resize(900, 520);
        // There is no page host here to activate the page, so it is done by hand to load the rows
        // before one is selected.
        page->ActivatePage();
        frame.show();
        QApplication::setActiveWindow(&frame);
        page->GridMaster->SelectRow(2);
        page->GridMaster->setFocus();
        Save(&frame, dir, QStringLiteral("grid-focused"), failed);
        // Moves only the focus; the selected row stays, so the two pictures differ in how the
        // selection is drawn.
        other->setFocus();
        Save(&frame, dir, QStringLiteral("grid-unfocused"), failed);
        // The flag alone changes nothing on screen; the activation after it runs LoadData again
        // and drops the rows.
        page->Empty = true;
        page->ActivatePage();
        Save(&frame, dir, QStringLiteral("grid-empty"), failed);
    }

    // A dialog with a field in error and its balloon.
    {
        TGalleryNameForm form;
        form.move(120, 160);
        form.show();
        QApplication::setActiveWindow(&form);
        // HintError places the balloon from the field's size and position, so the layout has to be
        // finished before the click.
        Settle();
        form.OkButton()->click();
        Save(&form, dir, QStringLiteral("dialog-error"), failed);
        // Closed here so the balloon does not linger into the pictures that follow.
        TVtHintBalloonControl::CloseHintBalloons();
    }

    // A page's information balloon under a narrow button: its text wraps at
    // the balloon's width.
    {
        TGalleryHomePage page;
        page.resize(800, 480);
        page.move(120, 160);
        page.show();
        page.ActivatePage();
        Settle();
        page.btnHint->click();
        Save(&page, dir, QStringLiteral("page-information"), failed);
        TVtHintBalloonControl::CloseHintBalloons();
    }

    // Each kind of message.
    {
        const struct
        {
            const char *name;
            TMsgDlgType type;
            TMsgDlgButtons buttons;
            const char *text;
        } messages[] = {
            {"message-information", mtInformation, mbOK, "账簿备份完成。"},
            {"message-question", mtConfirmation, mbYes | mbNo | mbCancel,
             "当前账簿已修改，是否在关闭前保存修改？"},
            {"message-warning", mtWarning, mbOK | mbCancel,
             "删除账户“招商信用卡”将同时删除该账户下的 128 笔收支记录，删除后不能恢复。确定要删除吗？"},
            {"message-error", mtError, mbOK,
             "数据库文件已被其他程序锁定，无法写入。\r单元名称：VtDB\r过程名称：TVtDataBase.ExecSQL"},
        };
        for (const auto &m : messages) {
            // Shown with show() and not run modally, so the loop needs no answer to the message.
            // The pointer deletes the form at the end of each pass, before the next one appears.
            std::unique_ptr<TMessageForm> form = CreateMessageDlgForm(QString::fromUtf8(m.text), m.type, m.buttons);
            form->show();
            Save(form.get(), dir, QString::fromLatin1(m.name), failed);
        }
    }

    // The print preview of the journal.
    {
        // Never shown; it is activated only to fill the grid that the preview draws. Declared
        // before the preview, it is destroyed after it, so the grid outlives the form that
        // rendered it.
        TGalleryLedgerPage page;
        page.ActivatePage();
        TGridPreviewForm preview;
        preview.Preview()->SetTitle(QStringLiteral("收支流水"));
        preview.Preview()->SetHeaderLeft(QStringLiteral("账户：全部"));
        preview.Preview()->SetHeaderRight(QStringLiteral("单位：元"));
        preview.RenderAdvGrid(page.GridMaster);
        preview.resize(900, 700);
        preview.show();
        Save(&preview, dir, QStringLiteral("print-preview"), failed);
    }

    // Tabs and the three kinds of check lists side by side.
    {
        QWidget panel;
        auto *layout = new QHBoxLayout(&panel);
        auto *tabs = new TVtTBXTabControl(&panel);
        tabs->SetDrawTabBorder(true);
        for (const char *caption : {"明细", "概况", "图表"}) {
            auto *sheet = new QWidget;
            auto *sheetLayout = new QVBoxLayout(sheet);
            // The amounts are fixed sample text; nothing is summed up from the ledger rows.
            auto *label = new QLabel(QStringLiteral("%1：本月收入 15,096.93，支出 13,655.00").arg(QString::fromUtf8(caption)), sheet);
            sheetLayout->addWidget(label);
            auto *hint = new QLabel(QStringLiteral("数据截至 2014-07-31"), sheet);
            VtSetTextRole(hint, QStringLiteral("secondary"));
            sheetLayout->addWidget(hint);
            sheetLayout->addStretch(1);
            tabs->addTab(sheet, QString::fromUtf8(caption));
        }
        layout->addWidget(tabs, 2);
        auto *list = new TVtCheckListBox(&panel);
        for (const char *item : {"现金", "工商银行", "招商信用卡", "支付宝"})
            list->AddItem(QString::fromUtf8(item));
        list->SetChecked(0, true);
        list->SetChecked(2, true);
        layout->addWidget(list, 1);
        auto *tree = new TVtTreeView(&panel);
        tree->SetCheckBoxes(true);
        QTreeWidgetItem *food = tree->AddNode(nullptr, 1, 0, QStringLiteral("餐饮"), QString(), true);
        tree->AddChildNode(food, 2, 1, QStringLiteral("早餐"), QString(), true);
        tree->AddChildNode(food, 3, 1, QStringLiteral("聚餐"), QString(), false);
        tree->AddNode(nullptr, 4, 0, QStringLiteral("交通"), QString(), false);
        tree->expandAll();
        layout->addWidget(tree, 1);
        auto *grid = new VtGrid(&panel);
        grid->SetColCount(2);
        grid->SetHeaders({QStringLiteral("选择"), QStringLiteral("账户")});
        grid->SetRowCount(4);
        const char *names[] = {"现金", "工商银行", "支付宝"};
        for (int r = 1; r < 4; ++r) {
            // Row 0 is the header, so row r takes names[r - 1]. Rows 1 and 3 get a ticked box; r =
            // 2 gives false, which leaves the second account unticked.
            grid->AddCheckBox(0, r, r != 2);
            grid->SetCells(1, r, QString::fromUtf8(names[r - 1]));
        }
        layout->addWidget(grid, 1);
        panel.resize(1000, 300);
        panel.show();
        Save(&panel, dir, QStringLiteral("tabs-and-checklists"), failed);
    }

    // The program's own dialogs as they stand on the bases.
    {
        // Shows without blocking, saves and hides again. The dialogs live on to the end of their
        // block, so without hide() they would pile up on the screen.
        const auto shoot = [&](QWidget &w, const char *name) {
            w.show();
            Save(&w, dir, QString::fromLatin1(name), failed);
            w.hide();
        };
        TAboutForm about;
        shoot(about, "about");
        TAlertUpgradeForm upgrade(QStringLiteral("2.1.0.0"), QString());
        shoot(upgrade, "upgrade-notice");
        TFirstForm welcome;
        shoot(welcome, "welcome");
        // The password screens read an open book: a copy of the empty
        // template in a scratch folder (GrabAll points HOME there too, so
        // the program's settings stay out of the user's own).
        try {
            // Declared first and so destroyed last: the book and the program object are gone
            // before the folder is deleted, also when an exception leaves the block.
            QTemporaryDir scratch;
            TVtProgram program;
            // Set before the book is opened and cleared on both ways out, because the pointer
            // refers to a local object.
            SetVtProgramObject(&program);
            TVtBook book;
            const QString path = scratch.filePath(QStringLiteral("我的家庭账簿.vtb"));
            QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), path);
            // A copy takes over the permissions of its source, so a template installed read-only
            // would give a book that cannot be written.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            if (book.OpenBook(path)) {
                {
                    // The inner block ends the three forms, each built on this book, before
                    // CloseBook runs.
                    TPassWordForm password(book);
                    shoot(password, "password-prompt");
                    TPassSetForm settings(book);
                    shoot(settings, "password-settings");
                    TPassRenewForm renew(book);
                    shoot(renew, "password-renew");
                }
                book.CloseBook(false);
            } else {
                // A screen left out is reported here but not added to failed, so the set can still
                // end with 0.
                std::fprintf(stderr, "password screens left out: the template book did not open\n");
            }
            SetVtProgramObject(nullptr);
        } catch (const std::exception &e) {
            // The local program object is already destroyed when the handler runs, so the global
            // pointer must not keep its address.
            SetVtProgramObject(nullptr);
            std::fprintf(stderr, "password screens left out: %s\n", e.what());
        }
        // Guarded on its own, so an exception here costs only this one picture and the transaction
        // screens still follow.
        try {
            TDBdamageForm damaged;
            shoot(damaged, "damaged-book");
        } catch (...) {
            std::fprintf(stderr, "damaged-book notice left out: it needs the program's settings\n");
        }
    }

    // The transaction screens over their own small book.
    GrabTransScreens(QDir(dir).filePath(QStringLiteral("trans")), failed);

    // The result becomes the exit code of a --grab-set run, which is what GrabAll checks for each
    // scale.
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(failed.join(QStringLiteral(", "))));
        return 1;
    }
    return 0;
}

// Runs this program once per scale, each writing its own set.
int GrabAll(const QString &dir)
{
    int status = 0;
    for (const auto &[folder, factor] : {std::pair{"100", "1"}, {"150", "1.5"}}) {
        // Qt reads QT_SCALE_FACTOR when the application object is created, so one process cannot
        // draw both scales.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
        // The sample book and settings live in a scratch home.
        QTemporaryDir home;
        QDir(home.path()).mkpath(QStringLiteral("Documents"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("cfg")));
        child.setProcessEnvironment(env);
        // Lets the child's messages, such as the list of pictures not saved, appear in this
        // program's own output.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--grab-set"), QDir(dir).filePath(QString::fromLatin1(folder))});
        // Waits up to two minutes per scale. A child that does not start, hangs, crashes or
        // returns nonzero sets status to 1; the loop still goes on, so one bad scale does not
        // prevent the other.
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    // Theme, message service and page classes are set up before any option is looked at, since
    // each mode below may build windows and pages at once.
    VtApplyTheme();
    VtInstallDefaultMessageService();
    RegisterUiClasses();
    RegisterGalleryClasses();

    const TVtGalleryArgs args = VtGalleryArgs(
        app, QStringLiteral("The page framework on its own; with an option, its pictures."), {},
        {QStringLiteral("grab=file|Save the home page with warnings and a balloon to <file> and quit."),
         QStringLiteral("grab-dialog=file|Save the dialog with an error balloon to <file> and quit."),
         EditControlOption(),
         QStringLiteral("grab-all=dir|Save the picture set at 100 % and 150 % under <dir> and quit."),
         QStringLiteral("grab-set=dir|Save the picture set at the current scale into <dir> and quit."),
         PickerOption(), TransScreenOption(), CashDialogOption()});
    if (args.Has("grab-all"))
        return GrabAll(args.Value("grab-all"));
    if (args.Has("grab-set"))
        return GrabSet(args.Value("grab-set"));
    // A result of 0 or more means the set was asked for and is the exit code; a negative one
    // passes on to the next set. With several options given, the first match in this order wins
    // and the rest are ignored.
    if (const int rc = RunEditControlGallery(args, app); rc >= 0)
        return rc;
    if (const int rc = RunPickerGallery(args, app); rc >= 0)
        return rc;
    if (const int rc = RunTransScreenGallery(args, app); rc >= 0)
        return rc;
    if (const int rc = RunCashDialogGallery(args, app); rc >= 0)
        return rc;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantrel 页面框架"));
    auto *frmdsp = new TVtPageDisplay(&window);
    frmdsp->setObjectName(QStringLiteral("frmdsp"));
    frmdsp->SetKeepCount(6);
    // Both pages must be listed before AddFormEx opens the first one below.
    frmdsp->ALLFormList().AddForm(ptHomePage, QStringLiteral("TGalleryHomePage"), VtPageModuleNone(),
                                  QStringLiteral("主页"), QStringLiteral("a"));
    frmdsp->ALLFormList().AddForm(ptCalendarPage, QStringLiteral("TGalleryCalendarPage"), VtPageModuleNone(),
                                  QStringLiteral("日历"), QStringLiteral("a"));
    SetVtMainPageDisplay(frmdsp);
    window.setCentralWidget(frmdsp);
    QToolBar *bar = window.addToolBar(QStringLiteral("导航"));
    bar->addAction(QStringLiteral("后退"), frmdsp, [frmdsp] { frmdsp->SelectNextForm(false); });
    bar->addAction(QStringLiteral("前进"), frmdsp, [frmdsp] { frmdsp->SelectNextForm(true); });
    bar->addAction(QStringLiteral("主页"), frmdsp, [frmdsp] { frmdsp->AddFormEx(ptHomePage, 0, QString(), QString()); });
    window.resize(800, 560);
    window.move(0, 0);
    window.show();
    frmdsp->AddFormEx(ptHomePage, 0, QString(), QString());

    if (args.Has("grab")) {
        // Holds because the AddFormEx call just above made the home page the active one.
        auto *home = static_cast<TGalleryHomePage *>(frmdsp->ActiveForm());
        home->AddSampleWarnings();
        // The first delay lets the window be laid out, the second lets the balloon appear before
        // the grab. The lambdas refer to locals of main, which stay alive while exec() below runs.
        QTimer::singleShot(200, &app, [&] {
            home->btnHint->click();
            QTimer::singleShot(400, &app, [&] {
                const bool saved = VtGrabWithBalloons(&window).save(args.Value("grab"));
                QApplication::exit(saved ? 0 : 1);
            });
        });
        return QApplication::exec();
    }
    if (args.Has("grab-dialog")) {
        // Being declared after window, the form is destroyed first and takes itself off its
        // parent, so it is not deleted twice.
        TGalleryNameForm form(&window);
        form.move(150, 200);
        form.show();
        QTimer::singleShot(200, &app, [&] {
            // The name field is still empty, so this brings up the error balloon and the dialog
            // stays open for the picture.
            form.OkButton()->click();
            QTimer::singleShot(400, &app, [&] {
                const bool saved = VtGrabWithBalloons(&form).save(args.Value("grab-dialog"));
                QApplication::exit(saved ? 0 : 1);
            });
        });
        return QApplication::exec();
    }
    return QApplication::exec();
}
