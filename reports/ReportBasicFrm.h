// The base of every report page: a title strip, a grid sheet and a chart
// sheet, "刷新报表", and the task panel (filter, print, export, back to the
// report centre); one pipeline that joins the page's statement template,
// the filter's conditions and the page's own conditions into the statement
// the page runs; the report date ranges; the cell writers; the key columns
// left out of printouts and exports.
//
// A page overrides, in this order of the pipeline: GetSqlText (the template
// with "%s" where the conditions go), GetSimpleStr (its own conditions, each
// " AND ..."), GetFilterStr (runs the filter dialog), ShowGrid, ShowChart,
// InitHideCols.
#pragma once

#include "CommPageUnit.h"
#include "VtDB.h"
#include "VtMoney.h"
#include "VtReportSql.h"

#include <QList>
#include <functional>

class QAction;
class TGridPreviewForm;
class TVtPagedList;
class TVtReportReads;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class VtGrid;

// Enter or Return on the grid runs AOpen (as a double click would) while
// AOwner lives.
void VtOnGridEnter(QWidget *AGrid, QObject *AOwner, std::function<void()> AOpen);

// How a cell shows a field: the page decides, never the stored value's type.
enum TReportCellFormat : int { rcfText, rcfDate, rcfMoney };

// The images of the filter action: no filter in force, filter in force.
constexpr int kReportFilterOffImage = 46;
constexpr int kReportFilterOnImage = 48;

// What a detail report's footer adds up: the lines in and their sum, the
// lines out and theirs.
struct TReportInOutTotals
{
    int InCount = 0;
    Money InSum;
    int ExCount = 0;
    Money ExSum;
};

class TReportBasicForm : public TCommPage
{
    Q_OBJECT

public:
    explicit TReportBasicForm(QWidget *parent = nullptr);
    ~TReportBasicForm() override;

    void ActivatePage() override;
    void Print() override;
    void SetPrintParam() override;

    // --- the pipeline (virtual, in this order)
    // Fills a date-range combo with the 19 ranges and selects "本年".
    virtual void FillDateRangeItems(QComboBox *ACombo);
    virtual void PrepareReport();
    virtual void GetSqlText(QString &ASql);
    // The template with the values of its own placeholders; GetSqlText's
    // text, without values, unless a page's template carries values.
    virtual TReportSql GetSqlTemplate();
    // The template for the conditions that will take its "%s": GetSqlTemplate,
    // unless a page joins a table only for what a condition may read.
    virtual TReportSql GetSqlTemplateFor(const TReportSql &AConditions);
    virtual void GetSimpleStr(TReportSql &AStr);
    virtual void GetFilterStr(TReportSql &AStr);
    // ReportSql := the template with every "%s" (any letter case) replaced
    // by FilterStr + " " + SimpleStr, in one pass.
    virtual void BuildReportSql();
    // BuildReportSql, then the chart or the grid, whichever sheet is shown.
    // On a large book the statements the page opens through OpenReportSql,
    // OpenReportQuery and ReportValue are read beside the window
    // (TVtReportReads): the report area says it is being worked out and the
    // window goes on until they have come; a newer refresh drops them.
    virtual void RefreshReport();
    // The sheet shown now filled again from the statement built, through
    // the same reads (a sheet chosen, an option of the chart); AShow in
    // place of ShowGrid or ShowChart where the page fills more (a chart
    // with its menus).
    void RefreshSheet(const std::function<void()> &AShow = nullptr);
    // True while the report is being worked out beside the window.
    bool ReportWaiting() const;
    // The last refresh's reads beside the window, and its statements read
    // on the window's connection.
    int ReportReadRounds() const;
    int ReportReadHere() const;
    // Waits for the report being worked out and shows it now (print,
    // export).
    void FinishReport();
    virtual void ShowGrid();
    virtual void ShowChart();
    virtual void InitHideCols();
    virtual void ClearHideCols();

    // --- for the pages
    void AssignCells(int ACol, int ARow, const QString &AValue);
    // Two decimals, blank for zero.
    void AssignCells(int ACol, int ARow, Money AValue);
    void AssignCells(int ACol, int ARow, int AValue);
    void AssignCells(int ACol, int ARow, const TVtField &AField, TReportCellFormat AFormat);
    // APrefix + the field's text + ASuffix (blank text for a zero amount).
    void AssignCells(int ACol, int ARow, const QString &APrefix, const QString &ASuffix, const TVtField &AField,
                     TReportCellFormat AFormat);

    void AddHideCol(int ACol);
    void HideCols();
    void UnHideCols();
    const QList<int> &HideColList() const { return FHideColList; }

    void ExportReport();
    // What the report's figures are, as the export's first lines say it:
    // the period of its date range(s) ("2014-01-01 至 2014-12-31"), or of
    // its year ("统计年度：2014年", up to a month: "统计到：2014年6月"), and
    // the unit the page shows ("单位：人民币…").
    virtual QStringList ExportHeadLines() const;
    void PreviewReport();
    // Lays the report out on the preview's pages with its title, headers
    // and summary (the columns to hide hidden by the caller).
    void PreparePreview(TGridPreviewForm &form);
    void CenterTitle();
    void ClearGrid();
    // Opens ReportSql with its values; the caller releases the query.
    TVtQueryPtr OpenReportSql() const;
    // The rows of a statement of the refresh, read beside the window on a
    // large book (see RefreshReport); its first value.
    TVtQueryPtr OpenReportQuery(const TReportSql &AStatement) const;
    QVariant ReportValue(const TReportSql &AStatement) const;
    // True while a pass of the refresh has asked for rows not read yet.
    bool ReportRowsMissing() const;
    // ReportSql's rows in place of GridReport's, read in pages from the
    // start of the list (TVtGridPager, the ledger line's ID making the order
    // total): the first page now, the next whenever the grid is scrolled to
    // its bottom row, the rest before a find, grouping, print or export.
    // AFillRow puts one row of the statement into a grid row. A footer added
    // after stays below the rows read later.
    void LoadReportPages(const std::function<void(TVtQuery &AQuery, int ARow)> &AFillRow);
    // True while rows of the report are not in the grid yet.
    bool HasMoreReportRows() const;
    // One row of an aggregate over ReportSql's rows: ASelect ("SUM(..),
    // COUNT(..)") over the statement without its order, handed to AShow
    // (the query on its row). A report longer than the rows read is summed
    // beside the window (TVtGridTotals): AWaiting now, AShow once the row
    // has come; a refresh meanwhile drops it.
    void ShowReportTotals(const QString &ASelect, const std::function<void(TVtQuery &ARow)> &AShow,
                          const std::function<void()> &AWaiting);
    // The footer's totals over every row of ReportSql, not only those read:
    // ASelect gives the count and the sum of the lines in, then those of the
    // lines out (ShowReportTotals); zeros where there are none.
    void ShowInOutTotals(const QString &ASelect, const std::function<void(const TReportInOutTotals &)> &AShow,
                         const std::function<void()> &AWaiting);
    // True while the totals are being worked out beside the window.
    bool ReportTotalsWaiting() const;
    // " AND AField>=first day AND AField<the day after the last".
    static TReportSql GenDateRangeStr(const QString &AField, const TDateTime &AFromDate, const TDateTime &AEndDate);
    static TReportSql GenDateBoundStr(const QString &AField, const TDateTime &AFromDate, const TDateTime &AEndDate);
    // The dates of an item of the date-range combo (whole days).
    static void GetDateRangeByIndex(int AIndex, TDateTime &AFromDate, TDateTime &AEndDate);
    // Opens the transaction of a report row (ID and type in those columns).
    void EditTransaction(int ARow, int ACol, int IDCol, int TypeCol);

    // Shows the filter state on the action and the label (46 or 48).
    void SetFilterImage(int AImageIndex);
    int FilterImage() const { return FFilterImage; }
    // A line under the grid saying what the page counts where that differs
    // from the pages it resembles (empty: none).
    void SetGridNote(const QString &ANote);
    // The sheets.
    bool ChartSheetActive() const;
    void ShowGridSheet();
    void ShowChartSheet();

    // --- fields
    QString FPrintTitle;
    QString FHeaderLeft;
    QString FHeaderRight;
    QString FFooterLeft;
    QString FEndSummary;
    TReportSql FilterStr;
    TReportSql SimpleStr;
    TReportSql ReportSql;

    // --- components
    QFrame *pnlcommleft = nullptr;
    QToolButton *lblprintfw = nullptr;
    QToolButton *lblprint = nullptr;
    QToolButton *lblexport = nullptr;
    QToolButton *lbltocenter = nullptr;
    QFrame *pnltop = nullptr;
    QLabel *lblreporttitle = nullptr;
    QStackedWidget *pctreport = nullptr;
    QWidget *tstgrid = nullptr;
    QWidget *tstchart = nullptr;
    VtGrid *GridReport = nullptr;
    QLabel *lblgridnote = nullptr;
    QFrame *pnloption = nullptr;
    QPushButton *vclredo = nullptr;
    QAction *atprint = nullptr;
    QAction *atpagesetup = nullptr;
    QAction *attocenter = nullptr;
    QAction *atexport = nullptr;
    QAction *atreportoption = nullptr;

protected:
    // Room for a page's own controls: the top strip right of the title, the
    // option strip left of "刷新报表", the task panel under its groups.
    QWidget *TopStrip() const { return FTopStrip; }
    QWidget *OptionStrip() const { return FOptionStrip; }
    QWidget *TaskExtra() const { return FTaskExtra; }

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

public slots:
    void atprintExecute();
    void atexportExecute();
    void atreportoptionExecute();
    void attocenterExecute();

private:
    // One pass of the refresh: the page's code run with the rows read so
    // far; again when what it missed has come.
    void RefreshPass(bool ABuild, const std::function<void()> &AShow);
    void ShowReportWaiting(bool AWaiting);
    TVtReportReads *FReads = nullptr;
    QLabel *FWaitingNote = nullptr;
    bool FGridHadFocus = false;
    // The report's list read in pages, with its footer's totals.
    TVtPagedList *FReportList = nullptr;
    void EnsureHideCols();

    QList<int> FHideColList;
    QList<int> FHiddenWidths;
    bool FHideColsDone = false;
    int FFilterImage = kReportFilterOffImage;
    QWidget *FTopStrip = nullptr;
    QWidget *FOptionStrip = nullptr;
    QWidget *FTaskExtra = nullptr;
};
