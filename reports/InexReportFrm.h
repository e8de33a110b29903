// The base of the income and expense report pages: the unit label, the
// "报表"/"图表" sheet buttons, the "收支性质" choice, the date-range strip,
// the category drill-down and chart printing, built once for every page.
#pragma once

#include "ReportBasicFrm.h"
#include "VtGrid.h"

#include <QColor>
#include <QList>
#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QChart;
class QChartView;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPieSeries;
class QRadioButton;
class QToolButton;
class TVtDateEdit;

// An amount through the grid's money cell; blank for zero.
void VtMoneyCellOrBlank(VtGrid *AGrid, int ACol, int ARow, Money AValue);

// The filter step the income and expense reports share: a fresh filter
// without dates, and on OK its amount, tag, comment, account, category,
// currency, object and payee conditions; cancel gives no condition. Sets
// the page's filter image either way.
// AAcctCol and ACateCol: where the line's account and category stand
// (a category line names its account in RelateAcct).
TReportSql VtInexReportFilter(TReportBasicForm *APage, const TDateTime &AFromDate, const TDateTime &AEndDate,
                              const QString &AAcctCol = QStringLiteral("A.RelateAcct"),
                              const QString &ACateCol = QStringLiteral("A.AcctID"));
// Whether the conditions read the transactions' detail rows (D): the tag,
// comment and payee of the filter do.
bool VtReadsDetail(const TReportSql &AConditions);
// " FROM ... WHERE ...": the category lines A of every category B, with
// ATables (",ObjeList C" and the like) joined as well, and with their
// detail rows D when ADetails. Each category's lines are read as one range
// of the ledger's index by category and date, which holds every column the
// sums and the report's own conditions read: without the details, a window
// of years reads no line's own row.
QString VtInexLinesFrom(bool ADetails, const QString &ATables = QString());
// " (?,..)": the category and its direct sub-categories, in list order.
TReportSql VtCategoryIdList(int ACategoryID);
// The lines of a category (with its sub-categories) as the detail dialog
// lists them, before the page's own conditions and the order; nothing when
// the book has no such category (total and margin rows).
std::optional<TReportSql> VtCategoryDrillSql(int ACategoryID);

// A chart with its caption and its "选项" menu ("打印" prints the chart);
// the head has room for a page's own controls before the menu.
struct TInexChartPanel
{
    QWidget *Panel = nullptr;
    QHBoxLayout *Head = nullptr;
    QLabel *Title = nullptr;
    QToolButton *Options = nullptr;
    QAction *Print = nullptr;
    QChartView *View = nullptr;
};

// A pie's slices show name, share and amount under the mouse and stand out
// while it is there; each slice keeps its name in the property "vtName".
void VtPieTips(QPieSeries *ASeries, QChartView *AView);
// Labels the slices in the house form after a fill (VtFinishChart).
void VtPieLegendLabels(QPieSeries *ASeries);

// One series of bars: its name, one value per label and its colour.
struct TVtBarSet
{
    QString Name;
    QList<double> Values;
    QRgb Color = 0;
};
// Fills a chart reset by the page with bars side by side over the labels,
// each value written on its bar and shown with its label under the mouse;
// the legend names the sets when there is more than one.
void VtFillBarChart(QChart *AChart, const QStringList &ALabels, const QList<TVtBarSet> &ASets);

// One radio button of a task-panel group: where the page keeps it, its
// object name, caption and tag.
struct TVtRadioItem
{
    QRadioButton **Button;
    const char *Name;
    const char *Caption;
    int Tag;
};

class TInexReportForm : public TReportBasicForm
{
    Q_OBJECT

public:
    explicit TInexReportForm(QWidget *parent = nullptr);
    ~TInexReportForm() override;

    // The condition of the chosen basis (VtInexBasisSql): the page's first
    // choice ("实际收支" unless the page names another) or "现金流量".
    QString NatureStr() const;
    TReportSql GetCategoryIdList(int ACategoryID) const { return VtCategoryIdList(ACategoryID); }
    // Gathers the lines by the column ACol under group rows whose caption
    // stands in ACaptionCol ("无" for an empty value), with the sums.
    void GroupLines(int ACol, const QList<VtGrid::TVtGroupSum> &ASums, int ACaptionCol);
    // Lists the lines of the category whose ID stands in AIDCol of a grid
    // row, under the filter and the page's own conditions; a row without a
    // category (totals) opens nothing.
    void ShowCategoryRowLines(int ARow, int AIDCol);
    // Opens the transaction of a line row (its "tranid" and "trantype"
    // cells); group and footer rows open nothing.
    void EditLineTransaction(int ARow, int ACol);
    // Prints a chart through the print dialog.
    void PrintChart(QChartView *AChart);
    // A chart panel on AParent, its view named AName; "打印" prints it.
    // AView: a view of the page's own kind to show the chart in.
    TInexChartPanel NewChartPanel(QWidget *AParent, const QString &AName, const QString &ATitle, QChart *AChart,
                                  const QString &APrintName, QChartView *AView = nullptr);
    // A panel with a pie whose legend stands at the right.
    TInexChartPanel NewPiePanel(QWidget *AParent, const QString &AName, const QString &ATitle, QPieSeries *&ASeries,
                                const QString &APrintName);
    // A drop-down menu button before the panel's "选项": its caption and its
    // "vtTag" property say what the chart shows (the first item's at first).
    QToolButton *AddChartMenu(const TInexChartPanel &APanel, const QString &AName, const QString &ACaption);
    // Fills such a menu with radio items (caption, tag), the item AChosen
    // (the first by default) checked and on the button; a choice copies its
    // caption and tag to the button and runs ARedraw.
    void FillChartMenu(QToolButton *AMenu, const QString &AItemName, const QList<QPair<QString, int>> &AItems,
                       const std::function<void()> &ARedraw, int AChosen = 0);

    // The refresh, with the empty note of the book as it stands.
    void RefreshReport() override;
    // What the page says while it has nothing to show: the grid in place
    // of its rows, each chart in place of its title.
    QString EmptyNote() const;

    QLabel *lblcurrency = nullptr;
    QToolButton *btntabdetail = nullptr;
    QToolButton *btntabmaster = nullptr;
    QRadioButton *rbtActualInex = nullptr;
    QRadioButton *rbtCashFlow = nullptr;

protected:
    // The top strip (unit label first) and the option strip's layouts.
    QHBoxLayout *TopLayout() const { return FTop; }
    QHBoxLayout *OptionLayout() const { return FOptions; }
    // The task panel's room, one control under the other.
    void AddTask(QWidget *AWidget);
    QLabel *AddTaskGroup(const QString &ACaption);
    // A captioned group of radio buttons in the task panel, the first
    // checked; a click runs AClicked with the button's tag.
    QButtonGroup *AddRadioGroup(const QString &ACaption, const QList<TVtRadioItem> &AItems,
                                const std::function<void(int)> &AClicked);
    // "报表" (checked) and "图表" at the top right.
    void AddSheetButtons();
    // The page's words for a range or a year without lines, saying what to
    // change ("这一年没有收支记录，请换一个年度后按“刷新报表”"); a book
    // without any income or expense line is asked to record one instead.
    void SetEmptyNote(const QString &ANote);
    // After a grid fill: a report of nothing but totals of nothing
    // (ANothing) shows the note in place of those rows.
    void ShowEmptyNote(bool ANothing);
    // "收支性质": the page's basis (checked; "实际收支" unless the page counts
    // another) and "现金流量".
    void AddNatureGroup(TVtInexBasis AFirst = ibActual);
    // The unit label says that amounts in a foreign currency are converted
    // at today's rate, as the income and expense pages convert them.
    void NoteCurrentRates();
    // The book's own currency ("人民币"), the unit of the page's totals.
    const QString &BaseCurrencyName() const { return FBaseCurrencyName; }
    void HideNatureGroup();
    // A range combo and its two dates in the option strip (or ALayout);
    // the combo's choice sets the dates (nothing is refreshed).
    void AddRangeEdits(const QString &ALabel, QComboBox *&ACombo, TVtDateEdit *&AFrom, TVtDateEdit *&AEnd,
                       const QString &AName = QString(), QHBoxLayout *ALayout = nullptr);
    virtual void btntabdetailClick();
    virtual void btntabmasterClick();
    // True on the first InitializeVcl only: the page host runs it on every
    // activation, and the user's choices stay.
    bool FirstVcl();
    // The first and the last day of the fiscal year that holds today.
    static void FiscalYearOfToday(TVtDateEdit *AFrom, TVtDateEdit *AEnd);

private:
    // The note given to the grid and the charts.
    void ApplyEmptyNote();

    bool FVclDone = false;
    QString FEmptyNote;
    QString FBaseCurrencyName;
    QHBoxLayout *FTop = nullptr;
    QHBoxLayout *FOptions = nullptr;
    QLabel *FNatureLabel = nullptr;
    TVtInexBasis FNatureBasis = ibActual;
};
