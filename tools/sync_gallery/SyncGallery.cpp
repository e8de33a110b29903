// sync_gallery <folder>: writes synccentre.png (the sync centre on a book
// with bank accounts and import runs), sync-syncora.png, sync-quilmor.png
// (the plug-ins' sync dialogs: Syncora's with the 随手记 form filled in, Quilmor with its 中国工商银行 form),
// sync-netbig.png and sync-jizhangla.png (Syncora's one-year services: 记账啦
// shows a login page in its browser when the engine can run, i.e. under an
// X server: xvfb-run -a env QT_QPA_PLATFORM=xcb sync_gallery DIR, run as root
// without the browser's sandbox, which refuses root; offscreen its status line says why it cannot),
// sync-ccb-file.png and sync-ccb-capture.png (Quilmor's 中国建设银行 form; see
// CcbGallery.h), formula.png (the import wizard's column
// formula editor) and the import page of a service's month:
// syncora-match.png (the rule grids and defaults), syncora-review.png (the
// records before entering) and syncora-entered.png (after) into the folder. It runs in a temporary home
// on the fixture book, so nothing of the user's is touched.

#include "CcbGallery.h"
#include "VtGalleryArgs.h"
#include "FormulaFrm.h"
#include "ModalFrm.h"
#include "SyncCenterUnit.h"
#include "SyncoraPageUnit.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFakeHttpServer.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtSettings.h"
#include "VtTheme.h"
#include "VtUiServices.h"
#include "VtGrid.h"
#include "VtTranObjectCategory.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QPushButton>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

namespace {

QString g_folder;

void AddBatch(TGlobalObject &global, int id, int kind, const QString &source, const QString &date,
              const QString &dataDate, int count)
{
    global.ExecSql(QStringLiteral("INSERT INTO SyncMaster (SyncID,SyncType,SyncSource,SyncDate,SyncCount,Comment,"
                                  "SyncDataDate) VALUES (:ID,:Type,:Source,:Date,:Count,'',:DataDate)"),
                   QVariantList{id, kind, source, date, count, dataDate});
}

// The household's runs of the last weeks in its import log.
void FillImportLog(TGlobalObject &global)
{
    AddBatch(global, 1, 3, QStringLiteral("中国银行"), QStringLiteral("2014-12-12 20:15:00"),
             QStringLiteral("2014-12-10"), 18);
    AddBatch(global, 2, 4, QStringLiteral("随手记"), QStringLiteral("2014-12-30 21:40:00"),
             QStringLiteral("2014-12-29"), 42);
    AddBatch(global, 3, 2, QStringLiteral("信用卡账单.csv"), QStringLiteral("2015-01-05 19:02:00"), QString(), 27);
    AddBatch(global, 4, 3, QStringLiteral("中国农业银行"), QStringLiteral("2015-01-09 08:30:00"),
             QStringLiteral("2015-01-08"), 6);
}

// A month of a web bookkeeping service as its plug-in writes it: the
// service's own names for accounts and categories, a transfer, a loan, and
// five records that cannot go in as they stand (one on a day December does
// not have, one with an amount that is no number).
QString ServiceMonth()
{
    struct Rec
    {
        const char *Date, *TypeID, *TypeText, *Category, *Sub, *CateType, *AcctA, *DebitA, *CreditA, *AcctB,
            *DebitB, *CreditB, *Payee, *Comment;
    };
    const Rec recs[] = {
        {"2014-12-01", "3", "支出", "餐饮", "午餐", "1", "钱包", "", "28.50", "", "", "", "面馆", ""},
        {"2014-12-01", "5", "资金划转", "", "", "", "招行卡", "", "800", "钱包", "800", "", "", "取现"},
        {"2014-12-02", "3", "支出", "交通", "", "1", "钱包", "", "6", "", "", "", "", "地铁"},
        {"2014-12-03", "3", "支出", "餐饮", "午餐", "1", "钱包", "", "32", "", "", "", "面馆", ""},
        {"2014-12-05", "2", "收入", "工资", "", "0", "招行卡", "10000", "", "", "", "", "公司A", "12月工资"},
        {"2014-12-06", "3", "支出", "日用", "", "1", "信用卡", "", "156.80", "", "", "", "超市", "周末采购"},
        {"2014-12-08", "3", "支出", "交通", "", "1", "钱包", "", "12", "", "", "", "", "公交"},
        {"2014-12-09", "3", "支出", "餐饮", "晚餐", "1", "信用卡", "", "188", "", "", "", "家常菜馆", "聚餐"},
        {"2014-12-10", "43", "借出", "", "", "", "应收公司A", "500", "", "钱包", "", "500", "公司A", "垫付差旅"},
        {"2014-12-12", "3", "支出", "日用", "", "1", "信用卡", "", "45.90", "", "", "", "超市", ""},
        {"2014-12-13", "2", "收入", "红包", "", "0", "钱包", "200", "", "", "", "", "", "生日"},
        {"2014-12-15", "3", "支出", "餐饮", "早餐", "1", "钱包", "", "8", "", "", "", "", ""},
        {"2014-12-16", "3", "支出", "交通", "", "1", "应收公司A", "", "66", "", "", "", "", "出租车"},
        {"2014-12-18", "5", "资金划转", "", "", "", "招行卡", "", "300", "招行卡", "300", "", "", "重复记录"},
        {"2014-12-20", "3", "支出", "日用", "", "1", "钱包", "10", "20", "", "", "", "", "退货"},
        {"2014-12-21", "3", "支出", "餐饮", "午餐", "1", "钱包", "", "26", "", "", "", "面馆", ""},
        {"2014-12-23", "3", "支出", "交通", "", "1", "信用卡", "", "120", "", "", "", "", "加油"},
        {"2014-12-24", "5", "资金划转", "", "", "", "招行卡", "", "1500", "信用卡", "1500", "", "", "还款"},
        {"2014-12-27", "3", "支出", "餐饮", "晚餐", "1", "钱包", "", "58", "", "", "", "", ""},
        {"2014-12-28", "3", "支出", "日用", "", "1", "钱包", "", "35元", "", "", "", "", "洗衣"},
        {"2014-12-32", "3", "支出", "餐饮", "早餐", "1", "钱包", "", "9", "", "", "", "", ""},
        {"2014-12-30", "2", "收入", "红包", "", "0", "招行卡", "88.88", "", "", "", "", "", "年终抽奖"},
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?><ROOT><Vendor VendorType=\"网账\">"
                                 "随手记</Vendor><FromDate>2014-12-01</FromDate><EndDate>2014-12-31</EndDate><TranList>");
    auto element = [](const char *name, const char *text) {
        const QString value = QString::fromUtf8(text);
        return value.isEmpty() ? QString() : QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(name), value);
    };
    for (const Rec &r : recs) {
        xml += QStringLiteral("<Tran><TranType TypeID=\"%1\">%2</TranType>")
                   .arg(QString::fromLatin1(r.TypeID), QString::fromUtf8(r.TypeText));
        xml += element("TranDate", r.Date);
        if (*r.Category)
            xml += QStringLiteral("<Category CateType=\"%1\"%2>%3</Category>")
                       .arg(QString::fromLatin1(r.CateType),
                            *r.Sub ? QStringLiteral(" SubCategory=\"%1\"").arg(QString::fromUtf8(r.Sub)) : QString(),
                            QString::fromUtf8(r.Category));
        xml += element("AcctA", r.AcctA) + element("DebitA", r.DebitA) + element("CreditA", r.CreditA)
               + element("AcctB", r.AcctB) + element("DebitB", r.DebitB) + element("CreditB", r.CreditB)
               + element("Payee", r.Payee) + element("Comment", r.Comment) + QStringLiteral("</Tran>");
    }
    return xml + QStringLiteral("</TranList></ROOT>");
}

// What an earlier run remembered for the service.
void RememberRules(vttest::TFixtureBook &book)
{
    TGlobalObject &global = *book.Global();
    const auto category = [&global](const char *name, int type) {
        return global.InexCategoryList()->GetIDByName(QString::fromUtf8(name), type);
    };
    const std::tuple<int, const char *, int> rules[] = {
        {2, "钱包", book.AcctID(QStringLiteral("现金"))},
        {2, "招行卡", book.AcctID(QStringLiteral("工资卡"))},
        {1, "午餐", category("早午晚餐", 1)},
        {1, "工资", category("工资收入", 0)},
        {1, "交通", category("公共交通", 1)},
    };
    for (const auto &[type, source, dest] : rules)
        global.ExecSql(QStringLiteral("INSERT INTO SyncNetRule (RuleVendor,RuleType,RuleSource,RuleDest,RuleFlag) "
                                      "VALUES ('随手记',:T,:S,:D,0)"),
                       QVariantList{type, QString::fromUtf8(source), dest});
}

// Syncora's two one-year services: 网大账本 filled in as a user does, and
// 记账啦 after "登录", with a login page in its browser where the engine runs
// (served on this machine by a stand-in: no network is used).
void GrabYearServices(TSyncCenterPage &page)
{
    VtSetSettingValue(QStringLiteral("Syncora/NetBigServer"), QStringLiteral("https://netbig.service.example"));
    VtFakeHttpServer server;
    VtSetSettingValue(QStringLiteral("Syncora/JizhanglaServer"), server.BaseAddress());
    const QString loginPage = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><style>body{font-family:sans-serif;margin:24px}"
        "div{border:1px solid #ccc;padding:16px 24px;width:300px}input{width:180px;margin:6px}</style></head>"
        "<body><h3>登录记账啦</h3><div><form>用户名 <input value=\"wang\"><br>密　码 <input type=\"password\" "
        "value=\"secret\"><br><input type=\"submit\" value=\"登录\" style=\"width:80px\"></form></div>"
        "<p>还没有账号？免费注册</p></body></html>");
    VtFakeHttpServer::Reply login;
    login.Body = loginPage.toUtf8();
    login.Headers.append({QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")});
    server.SetReply(QStringLiteral("/login.aspx"), login);
    const std::pair<const char *, const char *> forms[] = {{"TNetBigForm", "btnnetbig"},
                                                           {"TJizhanglaForm", "btnjizhangla"}};
    for (const auto &[formName, button] : forms) {
        SetVtDialogRunner([&, formName = QString::fromLatin1(formName), button = QString::fromLatin1(button)](
                              QDialog &dialog) {
            if (auto *b = dialog.findChild<QAbstractButton *>(button))
                b->click();
            dialog.show();
            QCoreApplication::processEvents();
            QWidget *form = dialog.findChild<QWidget *>(formName);
            if (!form)
                return int(QDialog::Rejected);
            if (auto *user = form->findChild<QLineEdit *>(QStringLiteral("edtusername")); user && user->isVisible())
                user->setText(QStringLiteral("li@example.com"));
            if (auto *password = form->findChild<QLineEdit *>(QStringLiteral("edtpassword"));
                password && password->isVisible())
                password->setText(QStringLiteral("secret"));
            QString name = QStringLiteral("sync-netbig.png");
            if (formName == QLatin1String("TJizhanglaForm")) {
                name = QStringLiteral("sync-jizhangla.png");
                auto *view = form->findChild<QWebEngineView *>();
                QEventLoop loop;
                if (view)
                    QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
                form->findChild<QPushButton *>(QStringLiteral("btnlogin"))->click();
                if (view) {
                    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
                    loop.exec();
                    // A moment more for the engine to draw the page.
                    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
                    loop.exec();
                }
            }
            QCoreApplication::processEvents();
            dialog.grab().save(g_folder + QLatin1Char('/') + name);
            dialog.reject();
            return dialog.result();
        });
        page.btnsyncnet->click();
    }
    SetVtDialogRunner({});
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    // The browser's sandbox refuses to start for root, and the gallery then
    // stops at the first browser page; a picture program runs nothing of the
    // web but the plug-ins' own pages, so it goes without the sandbox there.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A plug-in's browser needs shared contexts, set before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The alert model is not part of this picture; its notices would only fill the log.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false\nvantrel.global.info=false"));
    g_folder = VtGalleryArgs(app, QStringLiteral("Pictures of the sync centre. Run as root, it sets QTWEBENGINE_DISABLE_SANDBOX=1 "
                                                 "itself (the browser's sandbox refuses root).")).Folder;
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterSyncCenterClasses();

    vttest::TFixtureBook book(home.path() + QStringLiteral("/gallery.vtb"));
    FillImportLog(*book.Global());

    TVtPageDisplay host;
    host.resize(1280, 640);
    VtFillPageTable(host.ALLFormList());
    host.OnChanging = VtMainPageChanging;
    host.AfterAddForm = VtMainPageAfterAddForm;
    SetVtMainPageDisplay(&host);
    host.show();
    host.AddFormEx(ptSyncCenterPage, 0, QString(), QString());
    QCoreApplication::processEvents();
    host.grab().save(g_folder + QStringLiteral("/synccentre.png"));

    // Each plug-in's dialog, grabbed and closed by the runner.
    auto *page = qobject_cast<TSyncCenterPage *>(host.ActiveForm());
    QString name;
    SetVtDialogRunner([&name](QDialog &dialog) {
        if (dialog.windowState() & Qt::WindowMaximized) {
            dialog.setWindowState(Qt::WindowNoState);
            dialog.resize(900, 560);
        }
        // The 随手记 form as a user fills it (the password stays masked).
        if (auto *user = dialog.findChild<QLineEdit *>(QStringLiteral("edtusername")))
            user->setText(QStringLiteral("zhang@example.com"));
        if (auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("edtpassword")))
            password->setText(QStringLiteral("secret"));
        // Quilmor shows its 中国工商银行 form with a statement chosen.
        if (auto *icbc = dialog.findChild<QAbstractButton *>(QStringLiteral("btnicbc"))) {
            icbc->click();
            for (auto *box : dialog.findChildren<QLineEdit *>(QStringLiteral("vclfilename")))
                if (box->parentWidget()->parentWidget()->objectName() == QLatin1String("TIcbcForm"))
                    box->setText(QStringLiteral("/home/jia/下载/工行账户明细_201411.txt"));
        }
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(g_folder + QLatin1Char('/') + name);
        dialog.reject();
        return dialog.result();
    });
    // A service whose address is set, as a user who syncs has it.
    VtSetSettingValue(QStringLiteral("Syncora/FeideeServer"), QStringLiteral("https://money.service.example"));
    name = QStringLiteral("sync-syncora.png");
    page->btnsyncnet->click();
    name = QStringLiteral("sync-quilmor.png");
    page->btnsyncbank->click();
    GrabYearServices(*page);
    SaveCcbPictures(page->btnsyncbank, g_folder);

    // The formula editor over a five-column statement, a formula written and
    // the text functions listed.
    SetVtDialogRunner([](QDialog &dialog) {
        auto &form = static_cast<TFormulaForm &>(dialog);
        form.show();
        form.memoformula->setPlainText(QStringLiteral(
            "iff((pos(\"收入\",[列1])>0) or (pos(\"收入\",[列2])>0) or (pos(\"收入\",[列3])>0),[列5],\"\")"));
        form.lbltype->setCurrentRow(2);
        form.lblsubtype->setCurrentRow(3);
        form.lblvalue->setCurrentRow(4);
        QCoreApplication::processEvents();
        form.grab().save(g_folder + QStringLiteral("/formula.png"));
        form.reject();
        return form.result();
    });
    ShowFormulaDlg(5);
    SetVtDialogRunner({});

    // The import page of a service's month: matching, review, entered.
    RememberRules(book);
    host.AddFormEx(ptSyncoraPage, iwNet, QStringLiteral("随手记"), ServiceMonth());
    auto *import = qobject_cast<TSyncoraPage *>(host.ActiveForm());
    if (!import)
        return 1;
    QCoreApplication::processEvents();
    host.grab().save(g_folder + QStringLiteral("/syncora-match.png"));
    // The remaining expense names go to the categories the user picks.
    for (int row = 1; row < import->gridexpense->RowCount(); ++row)
        if (import->gridexpense->Cells(0, row) == QStringLiteral("日用"))
            import->gridexpense->SetCells(1, row, QStringLiteral("日常用品"));
    import->tbxstep2->click();
    QCoreApplication::processEvents();
    host.grab().save(g_folder + QStringLiteral("/syncora-review.png"));
    SetVtDialogRunner([](QDialog &dialog) { dialog.accept(); return dialog.result(); });
    import->btnbeginimport->click();
    SetVtDialogRunner({});
    QCoreApplication::processEvents();
    host.grab().save(g_folder + QStringLiteral("/syncora-entered.png"));

    SetVtMainPageDisplay(nullptr);
    return 0;
}
