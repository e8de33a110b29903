// The pages of the family financial plan, all on TCFPBasePage: the
// household, salaries with their changes, other incomes, living expense,
// other expense changes, education, the basic parameter and the two
// forecasts. Each write is its own database transaction; the list pages
// write an item as soon as its dialog closes with OK, the family, living
// expense and parameter pages only on "保存".
#pragma once

#include "CFPBasePage.h"
#include "VtChart.h"

class QChart;
class QChartView;
class QCheckBox;
class QScrollBar;
class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TVtCalcEdit;
class TVtDateEdit;

// The fields of one adult of the household on the family page.
struct TCFPPersonBox
{
    QGroupBox *Box = nullptr;
    QLineEdit *edtname = nullptr;
    QComboBox *cbxgender = nullptr;
    TVtDateEdit *detbirthday = nullptr;
    QLabel *lblage = nullptr;
    QSpinBox *speretire = nullptr;
    QLabel *lblretire = nullptr;
    QSpinBox *spelife = nullptr;
};

class TCFPFamilyPage : public TCFPItemListPage<TFamilyItem>
{
    Q_OBJECT
public:
    explicit TCFPFamilyPage(QWidget *parent = nullptr);

    enum : int { colID = 0, colName, colRelation, colBirthday, colInPlanner, colCount };

    int MeUniID = -1;
    int SpouseUniID = -1;
    TCFPPersonBox Me;
    TCFPPersonBox Spouse;
    QCheckBox *chkmarried = nullptr;
    QToolButton *btnsave = nullptr;
    QToolButton *btncancel = nullptr;

    // "保存": false when a name is missing (its balloon shows) or nothing saved.
    bool SaveData();

protected:
    void LoadData() override;
    TCFPList<TFamilyItem> MasterList() const override;

private:
    TCFPPersonBox NewPerson(const QString &ATitle, const QString &APrefix);
    void ShowPerson(TCFPPersonBox &APerson, const TFamilyItem &AItem);
    void PersonToItem(const TCFPPersonBox &APerson, TFamilyItem &AItem) const;
    void UpdateAges(TCFPPersonBox &APerson);
    bool CheckNames();
};

// Salaries ("工资性收入") with, below, the changes of the salary selected.
// Deleting a salary keeps its changes stored.
class TCFPSalaryPage : public TCFPItemListPage<TCFPIncomeItem>
{
    Q_OBJECT
public:
    explicit TCFPSalaryPage(QWidget *parent = nullptr);

    enum : int { colID = 0, colName, colBegin, colEnd, colAmount, colInPlanner, colCount };
    enum : int { evID = 0, evName, evBegin, evText, evCount };

    VtGrid *GridEvent = nullptr;

    // The events of a salary into the lower grid.
    void LoadEvent(int AIncomeID);
    // The description of an event: "增加1000", "增加百分之5", "减少百分之5".
    static QString EventText(const TCFPIncomeEventItem &AEvent);

protected:
    void LoadData() override;
    TCFPList<TCFPIncomeItem> MasterList() const override;

private:
    TCFPList<TCFPIncomeEventItem> Events();
    int FShownSalary = 0;
};

// Other incomes ("其它收入").
class TCFPOtherIncomePage : public TCFPItemListPage<TCFPIncomeItem>
{
    Q_OBJECT
public:
    explicit TCFPOtherIncomePage(QWidget *parent = nullptr);

    enum : int { colID = 0, colName, colBegin, colPeriod, colAmount, colInPlanner, colCount };

protected:
    void LoadData() override;
    TCFPList<TCFPIncomeItem> MasterList() const override;
};

// Changes of daily spending ("其它支出").
class TCFPOtherExpensePage : public TCFPItemListPage<TCFPAdjustExpenseItem>
{
    Q_OBJECT
public:
    explicit TCFPOtherExpensePage(QWidget *parent = nullptr);

    enum : int { colID = 0, colName, colBegin, colText, colInPlanner, colCount };

    // "每年增加1000", "减少百分之5".
    static QString ContentText(const TCFPAdjustExpenseItem &AItem);

protected:
    void LoadData() override;
    TCFPList<TCFPAdjustExpenseItem> MasterList() const override;
};

// Education ("教育支出"): the students above, the stages of the one
// selected below. A member added from the menu is only shown until a stage
// is stored for them.
class TCFPEducationExpensePage : public TCFPBasePage
{
    Q_OBJECT
public:
    explicit TCFPEducationExpensePage(QWidget *parent = nullptr);

    enum : int { colID = 0, colName, colGender, colBirthday, colAge, colCount };
    enum : int { stID = 0, stName, stBegin, stYears, stAmount, stRate, stCount };

    VtGrid *GridSchool = nullptr;
    QToolButton *btnaddstudent = nullptr;
    QMenu *pmustudent = nullptr;

    void LoadSchool(int AMemberID);
    // The menu of members without stages, rebuilt on every opening.
    void FillStudentMenu();
    void AddStudentClick(int AMemberUniID);

protected:
    void LoadData() override;
    void DeleteRecord() override;

private:
    void FillMember(int ARow, const TFamilyItem &AMember);
    void ShowFirstMember();
    TCFPList<TCFPEducationExpenseItem> Stages();
    int FShownMember = 0;
};

// Daily living expense ("日常支出"): a monthly amount per expense category,
// or one yearly total, with an estimate from the book's expense lines
// between two dates.
class TCFPLiveExpensePage : public TCFPBasePage
{
    Q_OBJECT
public:
    explicit TCFPLiveExpensePage(QWidget *parent = nullptr);

    enum : int { colID = 0, colName, colChecked, colEstimate, colMonth, colCount };

    TVtDateEdit *detbegin = nullptr;
    TVtDateEdit *detend = nullptr;
    QToolButton *btnestimate = nullptr;
    QRadioButton *rbdetail = nullptr;
    QRadioButton *rbtotal = nullptr;
    TVtCalcEdit *vcltotal = nullptr;
    QToolButton *btnsave = nullptr;
    QToolButton *btncancel = nullptr;
    class TVtGridEditLink *MonthLink = nullptr;

    // "根据收支流水估计": nothing unless the begin date is before the end.
    void Estimate();
    // "保存": replaces every stored row by the total or the chosen rows.
    void SaveData();

protected:
    void LoadData() override;

private:
    // The monthly figure of expense lines summing to ATotal over ADays days.
    static Money MonthlyOf(double ATotal, int ADays);
    bool FDatesRead = false;
};

// The basic parameter ("开始入手"): the inflation rate of living expenses,
// beside the steps of planning and the financial status links.
class TCFPBaseParamPage : public TCFPBasePage
{
    Q_OBJECT
public:
    explicit TCFPBaseParamPage(QWidget *parent = nullptr);

    TVtCalcEdit *vclinflation = nullptr;
    QToolButton *btnsave = nullptr;

    // "保存": the rate; no module becomes stale.
    void SaveData();

protected:
    void LoadData() override;
};

// What the two forecast pages share: the forecast brought up to date on
// every load, and a chart of yearly lines showing twenty years at a time,
// panned with the scroll bar below it.
class TCFPForecastPage : public TCFPBasePage
{
    Q_OBJECT
public:
    explicit TCFPForecastPage(QWidget *parent = nullptr);
    ~TCFPForecastPage() override;

    static constexpr int YearsShown = 20;

    QChart *Chart = nullptr;
    QChartView *ChartView = nullptr;
    QScrollBar *sbyears = nullptr;
    QLabel *lblempty = nullptr;

    // A line of yearly figures, each made whole by AWhole.
    static TVtChartSeriesData YearLine(const QString &ATitle, const TCFPYearValues &AValues,
                                       const std::function<int64_t(Money)> &AWhole);
    // Whole units, ties to even.
    static int64_t RoundUnits(Money AValue);

protected:
    void ShowLines(const QList<TVtChartSeriesData> &ALines);
    // Where the page's own controls go, above the chart.
    QBoxLayout *Head() const { return FHead; }

private:
    QBoxLayout *FHead = nullptr;
};

// The cash-flow forecast ("现金流预测"): income, expense and surplus, or
// salary, other income, living and other expense and education.
class TCFPCashForecastPage : public TCFPForecastPage
{
    Q_OBJECT
public:
    explicit TCFPCashForecastPage(QWidget *parent = nullptr);

    QRadioButton *rbtotal = nullptr;
    QRadioButton *rbdetail = nullptr;

    void ShowTotalCurves();
    void ShowDetailCurves();

protected:
    void LoadData() override;
};

// The asset forecast ("资产预测"): today's net assets plus each year's
// surplus (not accumulated).
class TCFPAssetForecastPage : public TCFPForecastPage
{
    Q_OBJECT
public:
    explicit TCFPAssetForecastPage(QWidget *parent = nullptr);

    // Today's net assets in the base currency: assets plus (negative) debts.
    static Money NetAssets();

protected:
    void LoadData() override;
};

// Registers the nine page classes for their page-table rows.
void RegisterFamilyPlanPages();
