// exchange_gallery <folder>: writes xmlexport.png and xmlimport.png (the
// book-exchange dialogs as they open on the fixture book), xmlexport-check.png
// (a refused check with its balloon), xmlimport-running.png (an import of
// the whole book caught mid-run), qifexport.png, qifimport.png and the six
// steps of the import wizard over a bank's CSV statement
// (commimport-1-source.png .. commimport-6-result.png) into the folder. It runs in a temporary home,
// so nothing of the user's is touched. With --screen each picture also comes
// as <name>-screen.png: the whole screen the program runs on (its available
// area) with the dialog where a dialog without a parent is placed, centred,
// and a line saying whether it fits (run under xvfb-run -s "-screen 0
// 1024x581x24" for a small laptop's screen).

#include "CommImportFrm.h"
#include "VtGalleryArgs.h"
#include "VtGalleryGrab.h"
#include "ModalFrm.h"
#include "VtAccount.h"
#include "VtExchange.h"
#include "VtOjectCombo.h"
#include "QifExchangeFrm.h"
#include "VtCheckList.h"
#include "VtClassRegistry.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtPlanning.h"
#include "VtTBXControlsEdit.h"
#include "VtTheme.h"
#include "VtUiServices.h"
#include "VtXML.h"
#include "VtXMLKinds.h"
#include "XmlExchangeFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

QString g_folder;
bool g_screen = false;

// The closing messages would wait for a click: answered at once.
class TQuietMessages : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &, TMsgDlgType, TMsgDlgButtons, int, int, int, const QString &) override
    {
        return mrNo;
    }
};

void Grab(QWidget &w, const QString &name)
{
    w.show();
    QCoreApplication::processEvents();
    const QPixmap shot = VtGrabWithBalloons(&w);
    shot.save(g_folder + QLatin1Char('/') + name);
    if (!g_screen)
        return;
    const QRect screen = w.screen()->availableGeometry();
    QRect placed(QPoint(0, 0), w.frameGeometry().size());
    placed.moveCenter(screen.center());
    const bool fits = placed.width() <= screen.width() && placed.height() <= screen.height();
    QPixmap whole(screen.size());
    // The desktop around the dialog: the theme's dark shade.
    whole.fill(QApplication::palette().color(QPalette::Dark));
    QPainter painter(&whole);
    painter.drawPixmap(placed.topLeft() - screen.topLeft() + (w.geometry().topLeft() - w.frameGeometry().topLeft()),
                       shot);
    painter.end();
    whole.save(g_folder + QLatin1Char('/') + QString(name).replace(QStringLiteral(".png"), QStringLiteral("-screen.png")));
    std::printf("%s: %d x %d (frame %d x %d) on a screen of %d x %d: %s\n", qPrintable(name), w.width(), w.height(),
                placed.width(), placed.height(), screen.width(), screen.height(),
                fits ? "fits" : "LARGER than the screen");
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false\nvantrel.global.info=false"));
    const TVtGalleryArgs args =
        VtGalleryArgs(app, QStringLiteral("Pictures of the import and export screens."), {},
                      {QStringLiteral("screen|also each dialog on the whole screen, as placed")});
    g_folder = args.Folder;
    g_screen = args.Has("screen");
    TQuietMessages messages;
    SetVtMessageService(&messages);
    VtApplyTheme();
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    VtRegisterExchange();

    vttest::TFixtureBook book(home.path() + QStringLiteral("/gallery.vtb"));
    const QString file = home.path() + QStringLiteral("/家庭账簿.xml");

    // The export as it opens, then a refused check, then the whole book
    // written for the import below.
    SetVtDialogRunner([&](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(file);
            return int(QDialog::Accepted);
        }
        auto *form = qobject_cast<TXmlExportForm *>(&dialog);
        if (!form)
            return int(QDialog::Accepted);
        Grab(*form, QStringLiteral("xmlexport.png"));
        form->btnselectacctnone->click();
        form->btnOk->click();
        Grab(*form, QStringLiteral("xmlexport-check.png"));
        form->btnselectacctall->click();
        form->vclfromdate->SetDate(TDateTime::Encode(1949, 10, 1));
        form->vclfilename->ComboButton()->click();
        // Caught while the records are counted: the bar busy, 取消 live.
        bool counting = false;
        auto *timer = new QTimer(form);
        QObject::connect(timer, &QTimer::timeout, form, [&] {
            if (!counting && form->BarExport->isVisible() && form->BarExport->maximum() == 0) {
                counting = true;
                form->grab().save(g_folder + QStringLiteral("/xmlexport-counting.png"));
            }
        });
        timer->start(0);
        form->btnOk->click();
        return form->result();
    });
    ShowXmlExportDlg();

    // A fresh book from the empty template takes the import.
    const QString fresh = home.path() + QStringLiteral("/新账簿.vtb");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), fresh);
    QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner);
    TGlobalObject target;
    target.OpenDB(fresh);
    SetVtGlobalObject(&target);
    SetVtDialogRunner([&](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(file);
            return int(QDialog::Accepted);
        }
        auto *form = qobject_cast<TXmlImportForm *>(&dialog);
        if (!form)
            return int(QDialog::Accepted);
        Grab(*form, QStringLiteral("xmlimport.png"));
        form->vclfilename->ComboButton()->click();
        // Caught while the run repaints its bar.
        bool taken = false;
        auto *timer = new QTimer(form);
        QObject::connect(timer, &QTimer::timeout, form, [&] {
            if (!taken && form->BarExport->isVisible() && form->BarExport->value() >= 12) {
                taken = true;
                form->grab().save(g_folder + QStringLiteral("/xmlimport-running.png"));
            }
        });
        timer->start(0);
        form->btnOk->click();
        return form->result();
    });
    ShowXmlImportDlg();

    // The QIF dialogs on the imported book, an account chosen.
    QString name;
    SetVtDialogRunner([&](QDialog &dialog) {
        auto *form = qobject_cast<TQifExchangeForm *>(&dialog);
        if (!form)
            return int(QDialog::Accepted);
        form->vclaccount->setCurrentIndex(form->vclaccount->findText(QStringLiteral("信用卡")));
        Grab(*form, name);
        form->reject();
        return form->result();
    });
    name = QStringLiteral("qifexport.png");
    ShowQifExportDlg();
    name = QStringLiteral("qifimport.png");
    ShowQifImportDlg();

    // The import wizard on the fixture book over a bank's GBK statement (tab
    // separated, as some banks write their CSV),
    // step by step, with a template of last month listed.
    SetVtGlobalObject(book.Global());
    const QString bankFile = home.path() + QStringLiteral("/招商银行交易明细.csv");
    {
        QFile out(bankFile);
        out.open(QIODevice::WriteOnly);
        out.write(VtEncodeGB18030(QStringLiteral(
            "招商银行账户交易明细\r\n账号：6225880112345678\r\n"
            "交易日期\t摘要\t交易金额\t余额\t对方户名\r\n"
            "2014-12-01\t工资收入\t8000.00\t12850.30\t某某科技有限公司\r\n"
            "2014-12-03\t超市消费\t-236.80\t12613.50\t沃尔玛\r\n"
            "2014-12-05\t水电费\t-158.20\t12455.30\t自来水公司\r\n"
            "2014-12-08\t餐饮\t-96.00\t12359.30\t--\r\n"
            "2014-12-12\t转账支出\t-2000.00\t10359.30\t李明\r\n"
            "2014-12-20\t利息收入\t12.45\t10371.75\t/\r\n"
            "合计\t\t5521.45\t\t\r\n")));
    }
    const QString templates = home.path() + QStringLiteral("/导入模板/");
    QDir().mkpath(templates);
    {
        QFile out(templates + QStringLiteral("招商银行.cit"));
        out.open(QIODevice::WriteOnly);
        out.write(VtEncodeGB18030(QStringLiteral("[MODE]\r\nINMODE=2\r\n[DATERANGE]\r\nLASTDATE=2014-12-01\r\n"
                                                 "ENDDATE=2014-11-30\r\n")));
    }
    SetVtCommTemplateFolders({home.path() + QStringLiteral("/Import/"), templates});
    SetVtDialogRunner([&](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(bankFile);
            return int(QDialog::Accepted);
        }
        auto *form = qobject_cast<TCommImportForm *>(&dialog);
        if (!form)
            return int(QDialog::Accepted);
        form->vclfilename->ComboButton()->click();
        Grab(*form, QStringLiteral("commimport-1-source.png"));
        form->btnnext->click();
        if (TAcctBasicItem *cash = AcctList(*book.Global())->FindItemName(QStringLiteral("现金")))
            form->vclinaccount->AssignValue(cash->ID(), cash->Name());
        Grab(*form, QStringLiteral("commimport-2-preview.png"));
        form->btnnext->click();
        Grab(*form, QStringLiteral("commimport-3-match.png"));
        form->cbxuserule->setChecked(true);
        form->btnnext->click();
        form->AddRuleRow(form->GridTranTypeRule, {QStringLiteral("摘要"), QStringLiteral("包含"),
                                                  QStringLiteral("转账"), QStringLiteral("资金划转")});
        form->AddRuleRow(form->GridTranCateRule, {QStringLiteral("摘要"), QStringLiteral("包含"),
                                                  QStringLiteral("工资"), QStringLiteral("工资收入")});
        form->AddRuleRow(form->GridTranCateRule, {QStringLiteral("对方户名"), QStringLiteral("等于"),
                                                  QStringLiteral("沃尔玛"), QStringLiteral("食品")});
        form->AddRuleRow(form->GridReplaceRule, {QStringLiteral("备注"), QStringLiteral("等于"), QString(),
                                                 QStringLiteral("银行流水")});
        Grab(*form, QStringLiteral("commimport-4-rules.png"));
        form->btnnext->click();
        Grab(*form, QStringLiteral("commimport-5-confirm.png"));
        form->btnnext->click();
        Grab(*form, QStringLiteral("commimport-6-result.png"));
        form->reject();
        return form->result();
    });
    ShowCommImportDlg(0);
    SetVtDialogRunner({});
    SetVtGlobalObject(nullptr);
    return 0;
}
