/*
 * Drives one bank's form through its dialog and saves pictures of it. SaveCcbPictures puts the
 * page from ResultPage on a local HTTP server, installs a dialog runner and presses the bank
 * button. The runner works inside the dialog: it grabs the file mode first, then, if the form
 * holds a web view, loads the served page and grabs it at three window sizes. Waits are nested
 * event loops, so loading and painting go on meanwhile. The runner refers to locals of
 * SaveCcbPictures and must be replaced before they go out of scope.
 */
#include "CcbGallery.h"

#include "ModalFrm.h"
#include "VtFakeHttpServer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWebEngineView>

namespace {

// A result page as the bank shows it: headings, a page of records, the
// page's totals and the paging links.
QByteArray ResultPage()
{
    // A lone backslash fills a money cell that has no amount. Each balance follows from the row
    // above, for example 9,965.00 - 500.00 = 9,465.00, so a changed amount has to be carried down
    // through the later rows.
    const char *const rows[][8] = {
        {"2014-11-01", "2014-11-01", "北京西单", "35.00", "\\", "9,965.00", "人民币", "消费 超市购物"},
        {"2014-11-02", "2014-11-02", "海淀ATM", "500.00", "\\", "9,465.00", "人民币", "ATM取款"},
        {"2014-11-03", "2014-11-03", "\\", "\\", "1.25", "9,466.25", "人民币", "结息"},
        {"2014-11-05", "2014-11-05", "网上银行", "\\", "8,000.00", "17,466.25", "人民币", "工资 代发"},
        {"2014-11-08", "2014-11-08", "网上银行", "1,200.00", "\\", "16,266.25", "人民币", "转账 房租"},
        {"2014-11-12", "2014-11-12", "网上银行", "2.00", "\\", "16,264.25", "人民币", "短信服务费"},
    };
    QByteArray html =
        "<html><head><meta charset=\"utf-8\"><title>账户明细</title><style>"
        "body{font-family:sans-serif;font-size:12px;margin:10px;color:#222}"
        "h3{color:#0a4a8c;margin:4px 0 10px}"
        "table{border-collapse:collapse;width:100%}"
        "th{background:#e6eef8;border:1px solid #b7c7dc;padding:3px 6px;font-weight:normal;white-space:nowrap}"
        "td{border:1px solid #d3dbe6;padding:3px 6px;white-space:nowrap}td.n{text-align:right}"
        ".pages{margin-top:10px;text-align:right}.pages a{margin-left:12px;color:#0a4a8c}"
        "</style></head><body><h3>活期账户明细查询　2014-11-01 至 2014-11-30</h3>"
        "<table id=\"t_data\"><tr><th>记账日</th><th>交易日期</th><th>交易地点</th><th>支出</th>"
        "<th>存入</th><th>余额</th><th>币种</th><th>摘要</th></tr>";
    for (const auto &row : rows) {
        html += "<tr>";
        // Columns 3 to 5 are paid out, paid in and balance; the "n" class aligns them to the
        // right.
        for (int c = 0; c < 8; ++c)
            html += (c >= 3 && c <= 5 ? "<td class=\"n\">" : "<td>") + QByteArray(row[c]) + "</td>";
        html += "</tr>";
    }
    // The totals are typed in, not summed from the rows: 35 + 500 + 1,200 + 2 = 1,737.00 and 1.25
    // + 8,000 = 8,001.25. They must be changed together with the rows.
    html += "<tr><td colspan=\"3\">本页合计</td><td class=\"n\">1,737.00</td><td class=\"n\">8,001.25</td>"
            "<td colspan=\"3\"></td></tr></table>"
            "<div class=\"pages\">第1页／共3页<a href=\"#\" title=\"下一页\">下一页</a><a href=\"#\" title=\"尾页\">尾页</a>"
            "</div></body></html>";
    return html;
}

// Waits for the given milliseconds in a local event loop instead of sleeping, so that the page can
// still lay itself out and paint.
void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void SaveCcbPictures(QAbstractButton *bankButton, const QString &folder)
{
    VtFakeHttpServer bank;
    VtFakeHttpServer::Reply page;
    page.Body = ResultPage();
    page.Headers.append({QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")});
    bank.SetReply(QStringLiteral("/accounts/list_savings_ope.gsp"), page);

    const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &dialog) {
        // A maximized window would not keep the size set next, so the state is cleared first.
        dialog.setWindowState(Qt::WindowNoState);
        dialog.resize(980, 640);
        dialog.show();
        if (auto *ccb = dialog.findChild<QAbstractButton *>(QStringLiteral("btnccb")))
            ccb->click();
        QWidget *form = dialog.findChild<QWidget *>(QStringLiteral("TCcbForm"));
        if (!form) {
            qWarning("no 中国建设银行 form in the dialog");
            dialog.reject();
            return dialog.result();
        }
        // The file mode with a detail file chosen.
        if (auto *file = form->findChild<QRadioButton *>(QStringLiteral("rbnfile")))
            file->click();
        if (auto *box = form->findChild<QLineEdit *>(QStringLiteral("vclfilename")))
            box->setText(QStringLiteral("/home/jia/下载/建行账户明细_201411.xls"));
        QCoreApplication::processEvents();
        dialog.grab().save(folder + QStringLiteral("/sync-ccb-file.png"));

        // The web capture on a result page, as after the login.
        if (auto *view = form->findChild<QWebEngineView *>()) {
            if (auto *net = form->findChild<QRadioButton *>(QStringLiteral("rbnnet")))
                net->click();
            if (auto *login = form->findChild<QPushButton *>(QStringLiteral("btnlogin")))
                login->setText(QStringLiteral("重新登录"));
            QEventLoop loaded;
            // Connected before setUrl so that a quick load cannot finish unnoticed. loadFinished
            // also comes after a failed load, and the timer ends the wait after 20 seconds at the
            // latest.
            QObject::connect(view, &QWebEngineView::loadFinished, &loaded, &QEventLoop::quit);
            QTimer::singleShot(20000, &loaded, &QEventLoop::quit);
            view->setUrl(bank.Url(QStringLiteral("/accounts/list_savings_ope.gsp")));
            loaded.exec();
            Settle(800);
            dialog.grab().save(folder + QStringLiteral("/sync-ccb-capture.png"));
            // The address line at the program's window sizes.
            for (const QSize size : {QSize(1366, 768), QSize(1024, 581)}) {
                // The page needs time to lay itself out again after each resize, hence the wait
                // before the grab. The size goes into the name, as in
                // sync-ccb-capture-1366x768.png.
                dialog.resize(size);
                Settle(500);
                dialog.grab().save(folder
                                   + QStringLiteral("/sync-ccb-capture-%1x%2.png").arg(size.width()).arg(size.height()));
            }
        } else {
            qInfo("sync-ccb-capture.png needs the browser: run the gallery under xvfb-run on the xcb platform");
        }
        dialog.reject();
        return dialog.result();
    });
    bankButton->click();
    // Puts back the runner that was set on entry, while the server and the folder name that the
    // lambda refers to still exist.
    SetVtDialogRunner(previous);
}
