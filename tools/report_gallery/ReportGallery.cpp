// report_gallery <folder>: builds the fixture book in a temporary folder and
// writes the report screens into the folder: reportcenter.png (and at
// 910x480 and 700x440, scrolling: reportcenter-910x480.png, -700x440.png),
// summary-grid.png, summary-pies.png and the filter dialog's sheets
// reportoption-<n>.png, the detail dialog of a category (detail-grid.png,
// detail-peak.png, detail-month.png), the drill-down's detail
// (drilldown.png) and the detail search (search-grid.png,
// search-options.png); the income and expense pages: the detail list
// (inexdetail.png, grouped by person inexdetail-person.png), the yearly
// report by month and by quarter with its charts and with a year from April
// (year-months.png, year-quarters.png, year-charts.png, year-april.png), the
// living cost (margincost.png), the two-period comparison and its chart
// (compare.png, compare-chart.png) and the cross-table by tag with its pies
// (payee-tag.png, payee-pies.png); the asset and cash pages: twelve
// month-ends as table and lines (monthasset.png, monthasset-chart.png),
// liquid funds by type, by currency and as a pie (cashbalance-type.png,
// cashbalance-currency.png, cashbalance-pie.png), the balance sheet at
// 2013-09-01 and today with its pies (balance-20130901.png, balance.png,
// balance-pies.png), a year's money movements grouped by account
// (cashtran-account.png); the investment pages: holdings by account and by
// type with the pie (invest-master-acct.png, invest-master-type.png,
// invest-master-pie.png), the year's transactions grouped by type
// (invest-detail-type.png), the activity of 2013 by month and by quarter
// with its bars (invest-year-months.png, invest-year-quarters.png,
// invest-year-chart.png), the fees and gains of 2013 per quarter and as bars
// (invest-inex.png, invest-inex-chart.png, its printed page
// invest-inex-print.png), the four quarter ends of 2014's
// first quarter with the lines (invest-trend.png, invest-trend-chart.png);
// the budget of 2013 against its actuals by month, quarter and half-year
// with the chart of all expense and of one category (budget-months.png,
// budget-quarters.png, budget-halfyears.png, budget-chart.png,
// budget-chart-meals.png); the finance indices of 2013 (financeindex.png)
// and the salary categories dialog (financeindex-salary.png); the summary,
// the yearly report, the comparison and the cross-table on a year without
// entries, grid and charts (empty-summary.png, empty-summary-chart.png,
// empty-year.png, empty-year-chart.png, empty-compare.png,
// empty-compare-chart.png, empty-payee.png, empty-payee-chart.png); the
// summary of every day and the balance sheet worked out beside the window,
// while read and settled, at 1366x768 and 1024x581
// (waiting-summary-1366x768.png, settled-summary-1366x768.png, ...,
// waiting-balance-..., settled-balance-...).

#include "BaseGridFindFrm.h"
#include "GridPreview.h"
#include "VtPrintPreview.h"
#include "VtGalleryArgs.h"
#include "InexFindDetailFrm.h"
#include "InexTranDetailFrm.h"
#include "ModalFrm.h"
#include "ReportBalanceFrm.h"
#include "ReportCashBalanceFrm.h"
#include "ReportDetailCashTranFrm.h"
#include "ReportCenterFrm.h"
#include "ReportCompareInexFrm.h"
#include "ReportDetailInexFrm.h"
#include "ReportMarginCostFrm.h"
#include "ReportPayeeInexFrm.h"
#include "ReportYearInexFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportMasterInvestFrm.h"
#include <QScrollBar>
#include "ReportDetailInvestFrm.h"
#include "ReportYearInvestFrm.h"
#include "ReportInvestInexFrm.h"
#include "ReportInvestTrendFrm.h"
#include "ReportBudgetInexFrm.h"
#include "ReportFinanceIndexFrm.h"
#include "RptFinanceIndexSetSalary.h"
#include "ReportMonthAssetFrm.h"
#include "ReportOptionFrm.h"
#include "VtClassRegistry.h"
#include "VtReportReads.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtGalleryChoose.h"
#include "VtGalleryGrab.h"
#include "VtLedger.h"
#include "VtReportServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QApplication>
#include <QPainter>
#include <QPicture>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QDir>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace {

QString g_folder;

void Save(QWidget *widget, const QString &name)
{
    QCoreApplication::processEvents();
    VtGrabWithBalloons(widget).save(g_folder + QLatin1Char('/') + name);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    g_folder = VtGalleryArgs(app, QStringLiteral("Pictures of the report pages.")).Folder;
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterReportsClasses();

    vttest::TFixtureBook fixture(home.path() + QStringLiteral("/家庭账本.vtb"));

    TReportCenterPage centre;
    centre.resize(1000, 560);
    centre.show();
    centre.AdjustPanel();
    Save(&centre, QStringLiteral("reportcenter.png"));
    // too low for its panels: the page scrolls, no row is squeezed
    for (const QSize size : {QSize(910, 480), QSize(700, 440)}) {
        centre.resize(size);
        centre.AdjustPanel();
        Save(&centre, QStringLiteral("reportcenter-%1x%2.png").arg(size.width()).arg(size.height()));
    }
    centre.hide();

    TReportMasterInexPage summary;
    summary.resize(1000, 620);
    summary.show();
    summary.ActivatePage();
    // 2014, the year before the fixture's today, as its period names it.
    VtChooseItem(summary.cbxdateselect, QStringLiteral("上年"));
    summary.RefreshReport();
    Save(&summary, QStringLiteral("summary-grid.png"));
    summary.btntabmaster->click();
    Save(&summary, QStringLiteral("summary-pies.png"));

    // The income and expense pages on 2014, the year before the fixture's
    // today ("上年").
    const QString lastYear = QStringLiteral("上年");
    {
        TReportDetailInexPage detail;
        detail.resize(1100, 640);
        detail.show();
        detail.ActivatePage();
        VtChooseItem(detail.cbxdateselect, lastYear);
        detail.RefreshReport();
        Save(&detail, QStringLiteral("inexdetail.png"));
        detail.SpTBXRadioButton5->click();
        Save(&detail, QStringLiteral("inexdetail-person.png"));
    }
    {
        TReportYearInexPage year;
        year.resize(1280, 660);
        year.show();
        year.ActivatePage();
        year.vclyear->setValue(2014);
        year.RefreshReport();
        Save(&year, QStringLiteral("year-months.png"));
        year.btntabmaster->click();
        Save(&year, QStringLiteral("year-charts.png"));
        year.btntabdetail->click();
        year.vclquantergroup->setChecked(true);
        year.RefreshReport();
        Save(&year, QStringLiteral("year-quarters.png"));
        VtDateTime()->SetFiscalMonth(4);
        year.vclmonthgroup->setChecked(true);
        year.vclyear->setValue(2013);
        year.RefreshReport();
        Save(&year, QStringLiteral("year-april.png"));
        VtDateTime()->SetFiscalMonth(1);
    }
    {
        TReportMarginCostPage cost;
        cost.resize(1280, 660);
        cost.show();
        cost.ActivatePage();
        cost.vclyear->setValue(2014);
        cost.RefreshReport();
        Save(&cost, QStringLiteral("margincost.png"));
    }
    {
        TReportCompareInexPage compare;
        compare.resize(1100, 640);
        compare.show();
        compare.ActivatePage();
        compare.vclfromdate->SetDate(TDateTime::Encode(2014, 6, 1));
        compare.vclenddate->SetDate(TDateTime::Encode(2014, 6, 30));
        compare.cbxdateselect1->setCurrentIndex(18);
        compare.cbxdateselect2->setCurrentIndex(18);
        compare.vclfromdate2->SetDate(TDateTime::Encode(2013, 6, 1));
        compare.vclenddate2->SetDate(TDateTime::Encode(2013, 6, 30));
        compare.RefreshReport();
        Save(&compare, QStringLiteral("compare.png"));
        compare.btntabmaster->click();
        Save(&compare, QStringLiteral("compare-chart.png"));
    }
    {
        TReportPayeeInexPage cross;
        cross.resize(1100, 680);
        cross.show();
        cross.ActivatePage();
        cross.rbnTranTag->click();
        VtChooseItem(cross.cbxdateselect, lastYear);
        cross.RefreshReport();
        Save(&cross, QStringLiteral("payee-tag.png"));
        cross.rbnPayee->click();
        cross.RefreshReport();
        cross.btntabmaster->click();
        Save(&cross, QStringLiteral("payee-pies.png"));
    }
    // A year without entries: what the pages say then, on the grid and on
    // the charts.
    {
        const TDateTime from = TDateTime::Encode(2030, 1, 1);
        const TDateTime end = TDateTime::Encode(2030, 12, 31);
        const auto both = [](TInexReportForm &page, QSize size, const QString &name, const std::function<void()> &set) {
            page.resize(size);
            page.show();
            page.ActivatePage();
            set();
            page.RefreshReport();
            Save(&page, name + QStringLiteral(".png"));
            page.btntabmaster->click();
            Save(&page, name + QStringLiteral("-chart.png"));
        };
        TReportMasterInexPage master;
        both(master, QSize(1000, 620), QStringLiteral("empty-summary"), [&] {
            VtChooseItem(master.cbxdateselect, QStringLiteral("自定义日期"));
            master.vclfromdate->SetDate(from);
            master.vclenddate->SetDate(end);
        });
        TReportYearInexPage year;
        both(year, QSize(1280, 660), QStringLiteral("empty-year"), [&] { year.vclyear->setValue(2030); });
        TReportCompareInexPage compare;
        both(compare, QSize(1100, 640), QStringLiteral("empty-compare"), [&] {
            compare.cbxdateselect1->setCurrentIndex(18);
            compare.cbxdateselect2->setCurrentIndex(18);
            compare.vclfromdate->SetDate(from);
            compare.vclenddate->SetDate(end);
            compare.vclfromdate2->SetDate(TDateTime::Encode(2031, 1, 1));
            compare.vclenddate2->SetDate(TDateTime::Encode(2031, 12, 31));
        });
        TReportPayeeInexPage cross;
        both(cross, QSize(1100, 680), QStringLiteral("empty-payee"), [&] {
            VtChooseItem(cross.cbxdateselect, QStringLiteral("自定义日期"));
            cross.vclfromdate->SetDate(from);
            cross.vclenddate->SetDate(end);
        });
    }
    // The asset and cash pages at 1280 pixels.
    {
        TReportMonthAssetPage month;
        month.resize(1280, 660);
        month.show();
        month.ActivatePage();
        month.vclyear->setValue(2014);
        month.vclmonth->setValue(12);
        month.RefreshReport();
        Save(&month, QStringLiteral("monthasset.png"));
        month.btntabmaster->click();
        Save(&month, QStringLiteral("monthasset-chart.png"));
    }
    {
        TReportCashBalancePage cash;
        cash.resize(1280, 660);
        cash.show();
        cash.ActivatePage();
        Save(&cash, QStringLiteral("cashbalance-type.png"));
        cash.rbntype->click();
        Save(&cash, QStringLiteral("cashbalance-currency.png"));
        cash.btntabmaster->click();
        Save(&cash, QStringLiteral("cashbalance-pie.png"));
    }

    {
        TReportBalancePage sheet;
        sheet.resize(1280, 720);
        sheet.show();
        sheet.ActivatePage();
        Save(&sheet, QStringLiteral("balance.png"));
        sheet.btntabmaster->click();
        Save(&sheet, QStringLiteral("balance-pies.png"));
        sheet.btntabdetail->click();
        sheet.vcldate->SetDate(TDateTime::Encode(2013, 9, 1));
        sheet.RefreshReport();
        Save(&sheet, QStringLiteral("balance-20130901.png"));
    }
    {
        TReportDetailCashTranPage cash;
        cash.resize(1280, 660);
        cash.show();
        cash.ActivatePage();
        VtChooseItem(cash.cbxdateselect, lastYear);
        cash.RefreshReport();
        cash.rbnacct->click();
        Save(&cash, QStringLiteral("cashtran-account.png"));
    }

    // The investment pages.
    {
        TReportMasterInvestPage master;
        master.resize(1280, 660);
        master.show();
        master.ActivatePage();
        Save(&master, QStringLiteral("invest-master-acct.png"));
        master.rbntypegroup->click();
        master.RefreshReport();
        Save(&master, QStringLiteral("invest-master-type.png"));
        master.btntabmaster->click();
        Save(&master, QStringLiteral("invest-master-pie.png"));
        master.btntabdetail->click();
        master.rbtShowAll->click();
        master.RefreshReport();
        for (const QSize size : {QSize(1366, 768), QSize(1024, 581)}) {
            master.resize(size);
            QCoreApplication::processEvents();
            // The gains and their rates, at the right end of the list.
            master.GridReport->horizontalScrollBar()->setValue(master.GridReport->horizontalScrollBar()->maximum());
            Save(&master, QStringLiteral("invest-master-all-%1x%2.png").arg(size.width()).arg(size.height()));
        }
    }
    {
        TReportDetailInvestPage detail;
        detail.resize(1280, 660);
        detail.show();
        detail.ActivatePage();
        VtChooseItem(detail.cbxdateselect, QStringLiteral("自定义"));
        detail.vclfromdate->SetDate(TDateTime::Encode(2013, 1, 1));
        detail.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
        detail.rbntrantype->click();
        detail.RefreshReport();
        Save(&detail, QStringLiteral("invest-detail-type.png"));
    }
    {
        TReportYearInvestPage year;
        year.resize(1280, 660);
        year.show();
        year.ActivatePage();
        year.vclyear->setValue(2013);
        year.RefreshReport();
        Save(&year, QStringLiteral("invest-year-months.png"));
        year.vclquantergroup->click();
        year.RefreshReport();
        Save(&year, QStringLiteral("invest-year-quarters.png"));
        year.btntabmaster->click();
        Save(&year, QStringLiteral("invest-year-chart.png"));
    }
    {
        TReportInvestInexPage inex;
        inex.resize(1280, 660);
        inex.show();
        inex.ActivatePage();
        inex.vclyear->setValue(2013);
        inex.RefreshReport();
        Save(&inex, QStringLiteral("invest-inex.png"));
        {
            // the printed page as the report prints it: its title, the
            // quarters' captions over their columns, the total row whole
            TGridPreviewForm preview;
            inex.HideCols();
            inex.PreparePreview(preview);
            inex.UnHideCols();
            QImage page(preview.Preview()->PageWidth(), preview.Preview()->PageHeight(), QImage::Format_RGB32);
            page.fill(QColor::fromRgb(VtThemeColor::Paper));
            QPainter painter(&page);
            QPicture picture = preview.Preview()->Page(0);
            picture.play(&painter);
            painter.end();
            page.save(g_folder + QStringLiteral("/invest-inex-print.png"));
        }
        inex.btntabmaster->click();
        Save(&inex, QStringLiteral("invest-inex-chart.png"));
    }
    {
        TReportInvestTrendPage trend;
        trend.resize(1280, 660);
        trend.show();
        trend.ActivatePage();
        trend.vclyear->setValue(2014);
        trend.vclquanter->setValue(1);
        trend.RefreshReport();
        Save(&trend, QStringLiteral("invest-trend.png"));
        trend.btntabmaster->click();
        Save(&trend, QStringLiteral("invest-trend-chart.png"));
    }

    // A budget for 2013: amounts per month, expense stored negative, a
    // parent carrying the sum of its children.
    {
        TGlobalObject *g = fixture.Global();
        g->ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetName,CurrID,BudgetYear) VALUES (1,'2013年预算',:C,2013)"),
                   QVariantList{g->Code().SC_BASECURR()});
        const QList<QPair<QString, int>> rows{{QStringLiteral("职业收入"), 11000}, {QStringLiteral("工资收入"), 10000},
                                              {QStringLiteral("奖金收入"), 1000},  {QStringLiteral("食品酒水"), -800},
                                              {QStringLiteral("早午晚餐"), -600},  {QStringLiteral("烟酒茶"), -200},
                                              {QStringLiteral("行车交通"), -300},  {QStringLiteral("公共交通"), -300}};
        for (const auto &row : rows) {
            const int id = g->InexCategoryList()->FindItemName(row.first)->ID();
            QString cols = QStringLiteral("BudgetID,CategoryID,Amount,Period");
            QVariantList values{1, id, row.second, QStringLiteral("每月")};
            for (int m = 1; m <= 12; ++m) {
                cols += QStringLiteral(",Month%1").arg(m);
                values << row.second;
            }
            cols += QStringLiteral(",Quarter1,Quarter2,Quarter3,Quarter4,HalfYear1,HalfYear2,YearSum,MonthAvg");
            values << 3 * row.second << 3 * row.second << 3 * row.second << 3 * row.second << 6 * row.second
                   << 6 * row.second << 12 * row.second << row.second;
            QStringList marks;
            for (int i = 0; i < values.size(); ++i)
                marks << QStringLiteral(":P%1").arg(i);
            g->ExecSql(QStringLiteral("INSERT INTO BudgetItem (") + cols + QStringLiteral(") VALUES (")
                           + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                       values);
        }
    }
    {
        TReportBudgetInexPage budget;
        budget.resize(1280, 660);
        budget.SetBusinessTag(2013);
        budget.show();
        budget.ActivatePage();
        Save(&budget, QStringLiteral("budget-months.png"));
        budget.vclQuartergroup->click();
        budget.RefreshReport();
        Save(&budget, QStringLiteral("budget-quarters.png"));
        budget.vclhalfyeargroup->click();
        budget.RefreshReport();
        Save(&budget, QStringLiteral("budget-halfyears.png"));
        budget.vclmonthgroup->click();
        budget.RefreshReport();
        budget.btntabmaster->click();
        Save(&budget, QStringLiteral("budget-chart.png"));
        for (QAction *a : budget.simincomeexpenselist->menu()->actions())
            if (a->text().trimmed() == QStringLiteral("-早午晚餐"))
                a->trigger();
        // the last drawing's axes leave the scene once deferred deletes run
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Save(&budget, QStringLiteral("budget-chart-meals.png"));
    }
    {
        TReportFinanceIndexPage index;
        index.resize(1000, 700);
        index.show();
        index.ActivatePage();
        index.vclyear->setValue(2013);
        index.RefreshReport();
        Save(&index, QStringLiteral("financeindex.png"));
        for (const QSize size : {QSize(1366, 768), QSize(1024, 581)}) {
            index.resize(size);
            Save(&index, QStringLiteral("financeindex-%1x%2.png").arg(size.width()).arg(size.height()));
        }
        index.resize(1000, 700);
        SetVtDialogRunner([](QDialog &dialog) {
            dialog.show();
            if (auto *salary = qobject_cast<TRptFinanceIndexSetSalaryForm *>(&dialog)) {
                for (int i = 0; i < salary->clbcategory->count(); ++i)
                    if (salary->clbcategory->item(i)->text().trimmed() == QStringLiteral("工资收入"))
                        salary->clbcategory->item(i)->setCheckState(Qt::Checked);
                Save(&dialog, QStringLiteral("financeindex-salary.png"));
                salary->btnokClick();
                return int(mrOk);
            }
            return int(mrCancel);
        });
        index.SalaryButton()->click();
        Save(&index, QStringLiteral("financeindex-set.png"));
        SetVtDialogRunner(nullptr);
    }

    // The filter's sheets are drawn once; later the filter is confirmed as
    // it opens.
    bool filterDrawn = false;
    SetVtDialogRunner([&filterDrawn](QDialog &dialog) {
        dialog.show();
        if (auto *form = qobject_cast<TReportOptionForm *>(&dialog)) {
            if (filterDrawn)
                return int(mrOk);
            filterDrawn = true;
            for (int i = 0; i < form->pagecontrol->count(); ++i) {
                form->ShowSheet(i);
                Save(&dialog, QStringLiteral("reportoption-%1.png").arg(i));
            }
        } else if (auto *detail = qobject_cast<TInexTranDetailForm *>(&dialog)) {
            Save(&dialog, QStringLiteral("detail-grid.png"));
            detail->ShowPeakView();
            Save(&dialog, QStringLiteral("detail-peak.png"));
            detail->ShowMonthView();
            Save(&dialog, QStringLiteral("detail-month.png"));
        } else if (qobject_cast<TTranDetailForm *>(&dialog)) {
            Save(&dialog, QStringLiteral("drilldown.png"));
        } else if (auto *search = qobject_cast<TInexFindDetailForm *>(&dialog)) {
            search->gridmain->SelectRow(2);
            Save(&dialog, QStringLiteral("search-grid.png"));
            search->pctmain->setCurrentWidget(search->tstoption);
            Save(&dialog, QStringLiteral("search-options.png"));
        }
        return int(mrCancel);
    });
    TReportFilter option;
    option.InitParam();
    ShowReportOptionDlg(option);

    // the meals of the last year, the drill-down of the summary's row
    const int meals = fixture.Global()->InexCategoryList()->FindItemName(QStringLiteral("早午晚餐"))->ID();
    ShowInexTranDetail(QStringLiteral("早午晚餐"), meals, dfw1year, sdwInex);
    for (int r = 1; r < summary.GridReport->RowCount(); ++r)
        if (summary.GridReport->Cells(1, r).trimmed() == QStringLiteral("工资收入"))
            summary.GridReportDblClickCell(r, 1);
    VtOpenDetailSearch();

    // Two reports worked out beside the window, as on a large book: the
    // note over the sheets while they are read, and the report settled.
    TVtReportReads::SetBesideLines(0);
    const auto besideShots = [](TReportBasicForm &APage, const QString &AName) {
        for (const QSize size : {QSize(1366, 768), QSize(1024, 581)}) {
            const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
            APage.resize(size);
            APage.vclredo->click();
            // Laid out and painted without turning the loop, which would
            // bring the rows.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            VtGrabWithBalloons(&APage).save(g_folder + QStringLiteral("/waiting-") + AName + suffix);
            while (APage.ReportWaiting())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            Save(&APage, QStringLiteral("settled-") + AName + suffix);
        }
    };
    {
        TReportMasterInexPage master;
        master.show();
        master.ActivatePage();
        VtChooseItem(master.cbxdateselect, QStringLiteral("所有"));
        besideShots(master, QStringLiteral("summary"));
    }
    {
        TReportBalancePage sheet;
        sheet.show();
        sheet.ActivatePage();
        besideShots(sheet, QStringLiteral("balance"));
    }
    return 0;
}
