// register_gallery <folder>: writes the pictures of the account registers
// into the folder, on the fixture book in a temporary home. Each register is
// opened through the page host as the main window opens it (ShowPage goes
// to the host's AddFormEx), with its detail tab, the info panel on the row
// of a split, and its overview with the month comparison chart.

#include "AcctInexPageUnit.h"
#include "AcctRightDebtRateUnit.h"
#include "BaseEnterUnit.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtProgram.h"
#include "VtRegisters.h"
#include "VtRelation.h"
#include "VtTheme.h"
#include "VtTransactDlg.h"
#include "VtUiServices.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

QString g_folder;

void Save(QWidget *window, const QString &name)
{
    QCoreApplication::processEvents();
    window->grab().save(g_folder + QLatin1Char('/') + name);
}

// The register row of the first transaction on that day, 0 when none.
int RowOfDay(TBaseEnterPage *page, const QString &day)
{
    for (int r = 1; r < page->GridMaster->RowCount(); ++r)
        if (page->GridMaster->Cells(TAcctInexPage::colDate, r) == day)
            return r;
    return 0;
}

struct TShot
{
    const char *Account;
    const char *File;
    const char *Day; // the row selected for the info panel
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QApplication app(argc, argv);
    g_folder = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(g_folder);
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterEntryClasses();
    RegisterRegistersClasses();
    TVtProgram program;
    SetVtProgramObject(&program);
    vttest::TFixtureBook book(home.path() + QStringLiteral("/家庭账本.vtb"));

    TVtPageDisplay host;
    VtFillPageTable(host.ALLFormList());
    SetVtMainPageDisplay(&host);
    host.resize(1180, 760);
    host.show();

    const TShot shots[] = {
        {"现金", "register-cash", "2014-06-10"},
        {"工资卡", "register-current", "2014-03-05"},
        {"购物卡", "register-storedvalue", "2014-02-25"},
        {"证券资金", "register-secucash", "2014-03-03"},
    };
    for (const TShot &shot : shots) {
        const int acctId = book.AcctID(QString::fromUtf8(shot.Account));
        host.AddFormEx(GetAcctPageTag(acctId), acctId, QString(), QString());
        auto *page = qobject_cast<TAcctInexPage *>(host.ActiveForm());
        if (!page) {
            qWarning("no register for %s", shot.Account);
            continue;
        }
        if (const int row = RowOfDay(page, QString::fromLatin1(shot.Day))) {
            page->GridMaster->SelectRow(row);
            page->SetSelectedRow(row);
            page->GridMaster->ScrollToRow(row);
        }
        page->GridMaster->setFocus();
        // As after an arrow key: 修改 and 删除 follow the row, the info
        // panel shows the row's month total.
        emit page->GridMaster->NavigationKeyUp(Qt::Key_Down);
        Save(&host, QString::fromLatin1(shot.File) + QStringLiteral("-detail.png"));
        page->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QString::fromLatin1(shot.File) + QStringLiteral("-overview.png"));
        page->DrawAcctChart(QStringLiteral("帐户支出比例图"));
        Save(&host, QString::fromLatin1(shot.File) + QStringLiteral("-expense-pie.png"));
    }
    {
        // The rate-change table of the mortgage, with the cut of July 2014
        // entered as a user would: typed into the empty row and left.
        TAcctRightDebtForm rates;
        rates.FAcctID = book.AcctID(QStringLiteral("房贷"));
        rates.LoadRightDebtRate();
        const int row = rates.GridRate->RowCount() - 1;
        rates.GridRate->SetCells(TAcctRightDebtForm::ColDate, row, QStringLiteral("2014-07-01"));
        rates.GridRate->SetCells(TAcctRightDebtForm::ColRate, row, QStringLiteral("5.40"));
        rates.AddRightDebtRate(row);
        rates.show();
        rates.GridRate->setFocus();
        rates.GridRate->SelectRow(row);
        Save(&rates, QStringLiteral("dialog-rightdebt-rates.png"));
    }
    SetVtMainPageDisplay(nullptr);
    SetVtProgramObject(nullptr);
    return 0;
}
