// sync_gallery <folder>: writes synccentre.png (the sync centre on a book
// with bank accounts and import runs) and sync-syncora.png, sync-quilmor.png
// (the plug-ins' sync dialogs) and formula.png (the import wizard's column
// formula editor) into the folder. It runs in a temporary home
// on the fixture book, so nothing of the user's is touched.

#include "FormulaFrm.h"
#include "ModalFrm.h"
#include "SyncCenterUnit.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>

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

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    // The alert model is not part of this picture; its notices would only fill the log.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false\nvantrel.global.info=false"));
    g_folder = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(g_folder);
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
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(g_folder + QLatin1Char('/') + name);
        dialog.reject();
        return dialog.result();
    });
    name = QStringLiteral("sync-syncora.png");
    page->btnsyncnet->click();
    name = QStringLiteral("sync-quilmor.png");
    page->btnsyncbank->click();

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

    SetVtMainPageDisplay(nullptr);
    return 0;
}
