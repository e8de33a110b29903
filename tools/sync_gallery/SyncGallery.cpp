// sync_gallery <folder>: writes synccentre.png (the sync centre on a book
// with bank accounts and import runs) and sync-syncora.png, sync-quilmor.png
// (the plug-ins' sync dialogs) into the folder. It runs in a temporary home
// on a copy of the empty book, so nothing of the user's is touched.

#include "ModalFrm.h"
#include "SyncCenterUnit.h"
#include "VtAccount.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtRelation.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

QString g_folder;

constexpr int kCNY = 50000001;

TAcctBasicItem *NewAccount(TGlobalObject &global, int acctType, const QString &name, const QString &bank)
{
    TAccount *list = AcctList(global);
    TAcctBasicItem *item = GetAcctItemClass(acctType)();
    list->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(kCNY);
    item->SetInstitutionField(bank);
    item->Add();
    return item;
}

void AddLine(TGlobalObject &global, int tranId, TAcctBasicItem *acct, const QString &date, double debit,
             double credit, int inputWay)
{
    global.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,DetailID,TranDate,TranType,AcctID,CurrID,Debit,"
                                  "Credit,ObjeID,Quantity) VALUES (:T,:Det,:D,2,:A,:C,:Debit,:Credit,0,0)"),
                   QVariantList{tranId, tranId, date, acct->ID(), kCNY, debit, credit});
    global.ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,AcctIDB,DebitA,"
                                  "CreditA,DebitB,CreditB,DetailID,BillID,CheckFlag,WParam,InputWay)"
                                  " VALUES (:ID,:T,:D,2,:A,0,:Debit,:Credit,0,0,:Det,:Bill,'U','0',:Way)"),
                   QVariantList{tranId, tranId, date, acct->ID(), debit, credit, tranId, tranId, inputWay});
}

void AddBatch(TGlobalObject &global, int id, int kind, const QString &source, const QString &date,
              const QString &dataDate, int count)
{
    global.ExecSql(QStringLiteral("INSERT INTO SyncMaster (SyncID,SyncType,SyncSource,SyncDate,SyncCount,Comment,"
                                  "SyncDataDate) VALUES (:ID,:Type,:Source,:Date,:Count,'',:DataDate)"),
                   QVariantList{id, kind, source, date, count, dataDate});
}

void FillBook(TGlobalObject &global)
{
    TAcctBasicItem *salary = NewAccount(global, 11, QStringLiteral("工资卡"), QStringLiteral("中国银行"));
    TAcctBasicItem *daily = NewAccount(global, 11, QStringLiteral("日常活期"), QStringLiteral("中国农业银行"));
    TAcctBasicItem *card = NewAccount(global, 50, QStringLiteral("白金信用卡"), QStringLiteral("交通银行"));
    NewAccount(global, 10, QStringLiteral("现金"), QString());
    AddLine(global, 1, salary, QStringLiteral("2026-11-10 00:00:00"), 12800, 0, 3);
    AddLine(global, 2, salary, QStringLiteral("2026-12-02 00:00:00"), 0, 3500, 0);
    AddLine(global, 3, daily, QStringLiteral("2026-12-08 00:00:00"), 5230.4, 0, 3);
    AddLine(global, 4, card, QStringLiteral("2026-12-11 00:00:00"), 0, 1268.9, 0);
    for (TAcctBasicItem *item : {salary, daily, card})
        item->ReCalcBalance();
    AddBatch(global, 1, 3, QStringLiteral("中国银行"), QStringLiteral("2026-11-12 20:15:00"),
             QStringLiteral("2026-11-10"), 18);
    AddBatch(global, 2, 4, QStringLiteral("随手记"), QStringLiteral("2026-11-30 21:40:00"),
             QStringLiteral("2026-11-29"), 42);
    AddBatch(global, 3, 2, QStringLiteral("信用卡账单.csv"), QStringLiteral("2026-12-05 19:02:00"), QString(), 27);
    AddBatch(global, 4, 3, QStringLiteral("中国农业银行"), QStringLiteral("2026-12-09 08:30:00"),
             QStringLiteral("2026-12-08"), 6);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    g_folder = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(g_folder);
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterSyncCenterClasses();

    const QString bookPath = home.path() + QStringLiteral("/gallery.vtb");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), bookPath);
    QFile::setPermissions(bookPath, QFile::ReadOwner | QFile::WriteOwner);
    TGlobalObject global;
    global.OpenDB(bookPath);
    SetVtGlobalObject(&global);
    FillBook(global);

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
    SetVtDialogRunner({});

    SetVtMainPageDisplay(nullptr);
    SetVtGlobalObject(nullptr);
    return 0;
}
