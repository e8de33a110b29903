// The page framework on its own: a main window with the page host, two
// sample pages, the warning bar, balloons and a dialog.
//
//   ui_gallery                          interactive
//   ui_gallery --grab page.png          the home page with warnings and a balloon
//   ui_gallery --grab-dialog dlg.png    the dialog with an error balloon

#include "CommPageUnit.h"
#include "GalleryEditControls.h"
#include "GalleryPickers.h"
#include "ModalFrm.h"
#include "VtDialogs.h"
#include "VtFormDisplay.h"
#include "VtHintballoon.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

class TGalleryNameForm : public TModalForm
{
public:
    explicit TGalleryNameForm(QWidget *parent = nullptr) : TModalForm(parent)
    {
        SetFormTitle(QStringLiteral("新建帐户"));
        auto *layout = new QVBoxLayout(TitleBar);
        layout->addWidget(new QLabel(QStringLiteral("帐户名称："), TitleBar));
        edtName = new QLineEdit(TitleBar);
        edtName->setObjectName(QStringLiteral("edtName"));
        layout->addWidget(edtName);
        auto *ok = new QPushButton(QStringLiteral("确定"), TitleBar);
        ok->setObjectName(QStringLiteral("btnOK"));
        layout->addWidget(ok, 0, Qt::AlignRight);
        layout->addStretch(1);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (edtName->text().trimmed().isEmpty())
                HintError(edtName, QStringLiteral("请输入帐户名称！"));
            else
                accept();
        });
        resize(360, 160);
    }
    QLineEdit *edtName = nullptr;
};

bool ShowGalleryNameDlg()
{
    TGalleryNameForm form;
    return VtExecModal(form) == mrOk;
}

class TGalleryHomePage : public TCommPage
{
public:
    explicit TGalleryHomePage(QWidget *parent = nullptr) : TCommPage(parent)
    {
        auto *layout = new QVBoxLayout(pnlbackgroud);
        layout->setContentsMargins(40, 20, 40, 20);
        auto *title = new QLabel(QStringLiteral("主页：家庭理财从记帐开始"), pnlbackgroud);
        QFont font = title->font();
        font.setPointSize(16);
        title->setFont(font);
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
        connect(btnNext, &QPushButton::clicked, this, [this] { ShowPage(ptCalendarPage, 2014); });
        connect(btnWarn, &QPushButton::clicked, this, [this] { AddSampleWarnings(); });
        connect(btnHint, &QPushButton::clicked, this,
                [this] { HintInfo(btnHint, QStringLiteral("本月支出已超过预算的百分之九十，请注意控制日常开销。"), 0); });
        connect(btnDialog, &QPushButton::clicked, this, [] { ShowGalleryNameDlg(); });
    }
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
    void LoadData() override
    {
        ++FActivations;
        FInfo->setText(QStringLiteral("本页已激活 %1 次").arg(FActivations));
    }

private:
    QLabel *FInfo = nullptr;
    int FActivations = 0;
};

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
    void LoadData() override
    {
        FInfo->setText(QStringLiteral("日历页（第 %1 年）：后退与前进会重新载入本页数据。").arg(BusinessTag()));
    }

private:
    QLabel *FInfo = nullptr;
};

void RegisterGalleryClasses()
{
    VtFormClasses().RegisterClass<TGalleryHomePage>(QStringLiteral("TGalleryHomePage"));
    VtFormClasses().RegisterClass<TGalleryCalendarPage>(QStringLiteral("TGalleryCalendarPage"));
}

// The window with its balloons, as the screen shows them (balloons may lie
// outside the window).
QPixmap GrabWithBalloons(QWidget *window)
{
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    QRect area(origin, window->size());
    const QList<TVtHintBalloon *> balloons = TVtHintBalloon::Balloons();
    for (TVtHintBalloon *balloon : balloons) {
        if (balloon->isVisible())
            area |= balloon->geometry();
    }
    QPixmap shot(area.size());
    shot.fill(QColor(0x60, 0x70, 0x80));
    QPainter painter(&shot);
    painter.drawPixmap(origin - area.topLeft(), window->grab());
    for (TVtHintBalloon *balloon : balloons) {
        if (!balloon->isVisible())
            continue;
        const QPoint at = balloon->pos() - area.topLeft();
        painter.save();
        painter.setClipRegion(balloon->mask().translated(at));
        painter.drawPixmap(at, balloon->grab());
        painter.restore();
    }
    return shot;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    VtApplyTheme();
    VtInstallDefaultMessageService();
    RegisterUiClasses();
    RegisterGalleryClasses();

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("Save the home page to <file> and quit."),
                            QStringLiteral("file"));
    QCommandLineOption grabDialog(QStringLiteral("grab-dialog"),
                                  QStringLiteral("Save the dialog with an error balloon to <file> and quit."),
                                  QStringLiteral("file"));
    parser.addOption(grab);
    parser.addOption(grabDialog);
    AddEditControlOptions(parser);
    AddPickerOptions(parser);
    parser.process(app);
    if (const int rc = RunEditControlGallery(parser, app); rc >= 0)
        return rc;
    if (const int rc = RunPickerGallery(parser, app); rc >= 0)
        return rc;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantrel 页面框架"));
    auto *frmdsp = new TVtPageDisplay(&window);
    frmdsp->setObjectName(QStringLiteral("frmdsp"));
    frmdsp->SetKeepCount(6);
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

    if (parser.isSet(grab)) {
        auto *home = static_cast<TGalleryHomePage *>(frmdsp->ActiveForm());
        home->AddSampleWarnings();
        QTimer::singleShot(200, &app, [&] {
            home->btnHint->click();
            QTimer::singleShot(400, &app, [&] {
                const bool saved = GrabWithBalloons(&window).save(parser.value(grab));
                QApplication::exit(saved ? 0 : 1);
            });
        });
        return QApplication::exec();
    }
    if (parser.isSet(grabDialog)) {
        TGalleryNameForm form(&window);
        form.move(150, 200);
        form.show();
        QTimer::singleShot(200, &app, [&] {
            form.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            QTimer::singleShot(400, &app, [&] {
                const bool saved = GrabWithBalloons(&form).save(parser.value(grabDialog));
                QApplication::exit(saved ? 0 : 1);
            });
        });
        return QApplication::exec();
    }
    return QApplication::exec();
}
