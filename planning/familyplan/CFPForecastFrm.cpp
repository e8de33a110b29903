// The basic-parameter page and the two forecast pages of the family plan.
#include "CFPPages.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The page's own content in place of the list grid.
QVBoxLayout *ContentOf(TBaseGridPage *APage)
{
    // Both panels are hidden, not deleted, so the base page's pointers to them stay valid.
    APage->pnlbutton->setVisible(false);
    APage->pnlgridbackground->setVisible(false);
    auto *content = new QWidget(APage->pnlcommtop);
    content->setObjectName(QStringLiteral("pnlcontent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only QBoxLayout has an addWidget that takes a stretch, hence the cast. It is unchecked:
    // pnlcommtop must carry a box layout. The stretch of 1 gives the content the spare room.
    static_cast<QBoxLayout *>(APage->pnlcommtop->layout())->addWidget(content, 1);
    return layout;
}

} // namespace

// --- the basic parameter ---------------------------------------------------------

TCFPBaseParamPage::TCFPBaseParamPage(QWidget *parent) : TCFPBasePage(TCFPNavLinks::Status, parent)
{
    setObjectName(QStringLiteral("CFPBaseParamPage"));
    lblcommhead->setText(QStringLiteral("开始入手"));
    QVBoxLayout *content = ContentOf(this);
    auto *steps = new QLabel(QStringLiteral("理财规划步骤"), this);
    steps->setObjectName(QStringLiteral("lblsteps"));
    VtSetTextRole(steps, QStringLiteral("section"));
    content->addWidget(steps);
    for (const QString &step : {QStringLiteral("1.拟订财务目标"), QStringLiteral("2.列出现有财务状况"),
                                QStringLiteral("3.诊断现有财务状况"), QStringLiteral("4.为现有财务状况开处方")})
        content->addWidget(new QLabel(step, this));
    content->addSpacing(2 * VtThemeMetric::Spacing);
    auto *rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QStringLiteral("通货膨胀率%："), this));
    vclinflation = new TVtCalcEdit(this);
    vclinflation->setObjectName(QStringLiteral("vclinflation"));
    vclinflation->setMaximumWidth(120);
    rateRow->addWidget(vclinflation);
    btnsave = AddButton(rateRow, "btnsave", QStringLiteral("保存"), [this] { SaveData(); });
    rateRow->addStretch(1);
    content->addLayout(rateRow);
    content->addStretch(1);
}

void TCFPBaseParamPage::LoadData()
{
    // The rate is a percent figure shown unscaled: the caption carries the percent sign, so a
    // stored 3 reads as 3.
    vclinflation->SetValue(TCFPParamItem::GetValue(QStringLiteral("INFLATION")).ToDouble());
}

void TCFPBaseParamPage::SaveData()
{
    // Converting to Money first makes the test below compare two fixed-point figures instead of a
    // stored one with a double.
    const Money rate = Money::FromDouble(vclinflation->Value());
    InItemTrans("SaveData", [&] {
        // The comparison has to come before SetValue. The other way round the new rate would be
        // compared with itself and the living expense would not be marked for a new forecast.
        const QString inflation = QStringLiteral("INFLATION");
        // The living expense grows by the rate: a new rate makes it stale.
        if (TCFPParamItem::GetValue(inflation) != rate)
            TCFPParamItem::SetNeedReFore(QStringLiteral("LIVEEXPENSE"));
        TCFPParamItem::SetValue(inflation, rate);
    });
    ShowPlainMessage(QStringLiteral("已保存！"));
}

// --- the forecast pages' base -----------------------------------------------------

TCFPForecastPage::TCFPForecastPage(QWidget *parent) : TCFPBasePage(TCFPNavLinks::None, parent)
{
    QVBoxLayout *content = ContentOf(this);
    // This row stays empty here; a derived page fills it through Head(), as the cash-flow page
    // does with its radio buttons.
    FHead = new QHBoxLayout;
    content->addLayout(FHead);
    lblempty = new QLabel(QStringLiteral("还没有可预测的收支，请先在“家庭成员”和“收入支出”中填写家庭的收入与支出"), this);
    lblempty->setObjectName(QStringLiteral("lblempty"));
    lblempty->setWordWrap(true);
    lblempty->setVisible(false);
    content->addWidget(lblempty);
    Chart = new QChart();
    ResetChart(Chart);
    Chart->legend()->setAlignment(Qt::AlignTop);
    Chart->legend()->setVisible(true);
    // The view takes ownership of the chart, so Chart stays valid only as long as ChartView lives.
    ChartView = new QChartView(Chart, this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    content->addWidget(ChartView, 1);
    sbyears = new QScrollBar(Qt::Horizontal, this);
    sbyears->setObjectName(QStringLiteral("sbyears"));
    sbyears->setFocusPolicy(Qt::StrongFocus);
    // A page step as wide as the window moves on to the years directly after those shown, without
    // overlap or gap.
    sbyears->setPageStep(YearsShown);
    sbyears->setVisible(false);
    content->addWidget(sbyears);
    // The bar's value is itself a calendar year, not an offset, so it can go straight in as the
    // first year of the window.
    connect(sbyears, &QScrollBar::valueChanged, this, [this](int first) { TVtChart::ShowYears(Chart, first, YearsShown); });
}

TCFPForecastPage::~TCFPForecastPage() = default;

int64_t TCFPForecastPage::RoundUnits(Money AValue)
{
    // Dividing the raw figure by its scale leaves whole units, and a tie goes to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4. Both operands are widened to 128 bits before the
    // division.
    return VtDivRoundHalfEven(__int128(AValue.Raw()), __int128(Money::Scale));
}

TVtChartSeriesData TCFPForecastPage::YearLine(const QString &ATitle, const TCFPYearValues &AValues,
                                              const std::function<int64_t(Money)> &AWhole)
{
    // Labels and values are filled in the same loop, so they always match in number. ShowLines
    // later reads the labels back as integers, so they must stay plain years.
    TVtChartSeriesData line;
    line.Kind = TVtChartSeriesData::skLine;
    line.Title = ATitle;
    line.Marks = QStringLiteral("value");
    // Every figure is a whole unit.
    line.Places = 0;
    for (const TCFPYearValue &v : AValues) {
        line.Labels << QString::number(v.Year);
        // AWhole makes the figure whole while it is still Money; the double only carries the
        // result. The caller picks the way: the cash-flow page rounds, the asset page truncates.
        line.Values << double(AWhole(v.Value));
    }
    return line;
}

void TCFPForecastPage::ShowLines(const QList<TVtChartSeriesData> &ALines)
{
    // The result tells whether there was something to draw; if not, the hint to fill in income and
    // expenses appears.
    const bool any = TVtChart::ChartYearLines(ALines, Chart);
    lblempty->setVisible(!any);
    int first = 0, last = 0;
    // Without this flag the starting 0 would win every std::min and the range would begin at year
    // 0.
    bool seen = false;
    for (const TVtChartSeriesData &line : ALines)
        for (const QString &label : line.Labels) {
            const int year = label.toInt();
            first = seen ? std::min(first, year) : year;
            last = seen ? std::max(last, year) : year;
            seen = true;
        }
    // Twenty years at a time, each window whole in the plot; the bar pans
    // over the rest.
    // The window opens at this year, the first a plan can still change.
    const bool pans = last - first + 1 > YearsShown;
    sbyears->setVisible(pans);
    // The maximum is the first year of the last full window. Lines from 2026 to 2060 span 35
    // years, so the bar runs from 2026 to 2041 and the last window shows 2041 to 2060. With 20
    // years or fewer the range shrinks to the one value first. The range must be set before the
    // value below, which is clamped to it.
    sbyears->setRange(first, pans ? last - YearsShown + 1 : first);
    sbyears->setValue(std::clamp(TDateTime::Today().Year(), sbyears->minimum(), sbyears->maximum()));
    // The bar signals only a changed value. When another set of curves is drawn and the bar
    // already stands at this year, no signal comes, so the new chart needs this direct call to get
    // its window.
    if (pans)
        TVtChart::ShowYears(Chart, sbyears->value(), YearsShown);
}

// --- the cash-flow forecast -------------------------------------------------------

TCFPCashForecastPage::TCFPCashForecastPage(QWidget *parent) : TCFPForecastPage(parent)
{
    setObjectName(QStringLiteral("CFPCashForecastPage"));
    lblcommhead->setText(QStringLiteral("现金流预测"));
    rbtotal = new QRadioButton(QStringLiteral("总收支曲线图"), this);
    rbtotal->setObjectName(QStringLiteral("rbtotal"));
    rbdetail = new QRadioButton(QStringLiteral("工资收入、其它收入、日常支出与其它支出、教育支出曲线图"), this);
    rbdetail->setObjectName(QStringLiteral("rbdetail"));
    auto *group = new QButtonGroup(this);
    group->addButton(rbtotal);
    group->addButton(rbdetail);
    rbtotal->setChecked(true);
    Head()->addWidget(rbtotal);
    Head()->addWidget(rbdetail);
    Head()->addStretch(1);
    // The signal is clicked, not toggled, because setChecked does not send it: checking a button
    // in code, here or in LoadData, draws nothing by itself.
    connect(rbtotal, &QRadioButton::clicked, this, &TCFPCashForecastPage::ShowTotalCurves);
    connect(rbdetail, &QRadioButton::clicked, this, &TCFPCashForecastPage::ShowDetailCurves);
}

void TCFPCashForecastPage::LoadData()
{
    // The refresh has to run before the yearly figures are read for the curves. Each load then
    // returns to the total view, whichever button was chosen before.
    RefreshForecast();
    rbtotal->setChecked(true);
    ShowTotalCurves();
}

void TCFPCashForecastPage::ShowTotalCurves()
{
    // Each curve is rounded on its own, so the plotted points need not add up: an income of 10.4
    // and an expense of 3.6 show as 10 and 4, while a surplus of 6.8 shows as 7.
    ShowLines({YearLine(QStringLiteral("收入"), CFPIncomeByYear(), RoundUnits),
               YearLine(QStringLiteral("支出"), CFPExpenseByYear(), RoundUnits),
               YearLine(QStringLiteral("节余"), CFPNetSurplusByYear(), RoundUnits)});
}

void TCFPCashForecastPage::ShowDetailCurves()
{
    // Going through ShowLines again also works out the year range anew from these four lines and
    // moves the window back to the current year.
    ShowLines({YearLine(QStringLiteral("工资收入"), CFPSalaryByYear(), RoundUnits),
               YearLine(QStringLiteral("其它收入"), CFPOtherIncomeByYear(), RoundUnits),
               YearLine(QStringLiteral("日常及其它支出"), CFPLiveExpenseByYear(), RoundUnits),
               YearLine(QStringLiteral("教育支出"), CFPEducationByYear(), RoundUnits)});
}

// --- the asset forecast ------------------------------------------------------------

TCFPAssetForecastPage::TCFPAssetForecastPage(QWidget *parent) : TCFPForecastPage(parent)
{
    setObjectName(QStringLiteral("CFPAssetForecastPage"));
    lblcommhead->setText(QStringLiteral("资产预测"));
}

Money TCFPAssetForecastPage::NetAssets()
{
    // The totals start at zero, so without an account list the result is zero. DebtSum is added,
    // not subtracted: the sum is a net figure when debts are held as negative amounts, as 500 and
    // -200 give 300.
    TAcctBalanceType totals{};
    if (TAccount *accounts = AcctList(VtRequireGlobal()))
        accounts->CalcBalance(totals);
    return totals.AssetSum + totals.DebtSum;
}

void TCFPAssetForecastPage::LoadData()
{
    // The refresh comes first because the surplus series below is the basis of the whole curve.
    // Figures are cut to whole units here, not rounded: 1234.9 is plotted as 1234.
    RefreshForecast();
    // Each year's assets are the year before's plus that year's surplus,
    // starting from what the household owns today.
    ShowLines({YearLine(QStringLiteral("节余"), CFPAccumulated(NetAssets(), CFPNetSurplusByYear()),
                        [](Money assets) { return assets.Trunc(); })});
    // A single curve needs no legend; the base constructor switches it on for pages with several.
    Chart->legend()->setVisible(false);
}
