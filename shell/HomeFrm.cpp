/*
 * Draws the home page: overview figures, plans, a chart, holdings and income and expense
 * shortcuts, each a card inside one scrolled content widget. The constructor builds the controls
 * once; ActivatePage and finished entry dialogs lead to RefreshPage, which reloads the cards that
 * are not hidden and ends in ArrangePanels. The score, the percentages and the placement rules are
 * free functions that work on plain numbers. Links and menu entries are listed in FPageTargets,
 * hover and click on figures and pictures come through eventFilter, and where a registered service
 * is missing its panel falls back to an empty state.
 */
#include "HomeFrm.h"
#include "VtBusyCursor.h"
#include "BalancePopupFrm.h"
#include "CustomHome.h"
#include "CustomWelcome.h"
#include "FastLinkFrm.h"
#include "HomeFixOption.h"
#include "InveBookFrm.h"
#include "VtQuantity.h"
#include "InvestPopupFrm.h"
#include "ALProgressBar.h"
#include "ModalFrm.h"
#include "ProgressWheel.h"
#include "VtHomeServices.h"
#include "VtPlanningBase.h"
#include "VtTranObjectCategory.h"

#include "CnCalendar.h"
#include "VtAccount.h"
#include "VtChart.h"
#include "VtClassRegistry.h"
#include "VtCommands.h"
#include "VtOjectCombo.h"
#include "VtCommandGate.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridFit.h"
#include "VtGridProgress.h"
#include "VtMainFrm.h"
#include "VtProgram.h"
#include "VtProgressLook.h"
#include "VtRelation.h"
#include "VtReportSql.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtUiServices.h"
#include "VtWordWrap.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

Q_LOGGING_CATEGORY(lcHome, "vantrel.home")

QPointer<THomePage> g_shownHome;

const QString kHabitSection = QStringLiteral("HomeChart");
const QString kWelcomeSection = QStringLiteral("WELCOME");
// Shown when there is no preferences object and when the preferences hold no motto.
const QString kDefaultMotto = QStringLiteral("理财的人更富有，Vantrel助您早日实现梦想！");
const QString kInexCompare = QStringLiteral("收支对比");
// Compared with ObjeOpenFund.ObjectClass in the overview's query, so it has to match the text
// stored in the book.
const QString kMoneyFundClass = QStringLiteral("货币型");

// The design sizes at the design width of 1024 pixels.
constexpr int kRightWidth = 421;
constexpr int kPanelGap = 6;
constexpr int kOverviewHeight = 175;
constexpr int kPlanHeight = 251;
constexpr int kInvestHeight = 280;
// With the gap and the right column it sets the least page width: 400 + 6 + 421 = 827 pixels. A
// narrower window scrolls sideways.
constexpr int kMinLeftWidth = 400;
// Pixels moved by one wheel event, whatever the size of its turn.
constexpr int kWheelStep = 15;

// The holdings grid before grouping.
enum : int {
    gcPrice0 = 0, // hidden: the price of the row's currency (the group sums' weight)
    gcAcctName = 1,
    gcAcctType = 2,
    gcObjeName = 3,
    gcHold = 4,
    gcCost = 5,
    gcPrice = 6,
    gcValue = 7,
    gcRealised = 8,
    gcFloating = 9,
    gcTotal = 10,
    // After the grouping this column is addressed as gcAcctID - 1, see GroupInvestGrid.
    gcAcctID = 11,
    // The number of columns, so it stays last. LoadInvestGrid passes its twelve headers in the
    // order of these values; a new column needs a header at the same place.
    gcCount = 12
};

// One period of the chart's menu: the range handed to the date service and stored as a number, the
// caption shown (UTF-8) and the object name of its action.
struct TPeriod
{
    TReportDateRange Range;
    const char *Caption;
    const char *Action;
};
// The first entry is the default of a first start. BuildChartPanel pairs entry i with its array of
// four action members, so the order and the number of entries must stay in step there.
const TPeriod kPeriods[] = {
    {rdbThisMonth, "本月", "timShowThisMonth"},
    {rdbThisQuater, "本季度", "timShowThisQuater"},
    {rdbThisHalfYear, "本半年", "timShowThisHalfYear"},
    {rdbThisYear, "本年", "timShowThisYear"},
};

// A figure of the overview; nothing for zero.
QString MoneyText(Money AValue)
{
    return AValue.IsZero() ? QString() : VtFormatMoney(AValue);
}

QLabel *NewLabel(QWidget *AParent, const QString &AName, const QString &AText = QString())
{
    auto *label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    return label;
}

QToolButton *NewLink(QWidget *AParent, const QString &AName, const QString &AText)
{
    auto *button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setText(AText);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A link is a command: the keyboard reaches it with Tab as it does the
    // buttons of the page.
    button->setFocusPolicy(Qt::StrongFocus);
    VtSetTextRole(button, QStringLiteral("link"));
    return button;
}

QToolButton *NewMenuButton(QWidget *AParent, const QString &AName, const QString &AText, QMenu *AMenu)
{
    auto *button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setText(AText);
    button->setAutoRaise(true);
    button->setMenu(AMenu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A figure panel: caption and value in rows.
QFrame *NewFigurePanel(QWidget *AParent, const QString &AName)
{
    auto *panel = new QFrame(AParent);
    panel->setObjectName(AName);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QGridLayout(panel);
    // The value column takes all spare width, so captions keep theirs and the right-aligned
    // figures end on one edge.
    layout->setColumnStretch(1, 1);
    return panel;
}

// A figure's row under its caption: the value label, right-aligned.
QLabel *AddFigure(QFrame *APanel, QWidget *ACaption, const QString &AValueName)
{
    auto *layout = static_cast<QGridLayout *>(APanel->layout());
    // An empty QGridLayout already counts one row, so the first figure lands on row 1 and row 0
    // stays empty; AlignCaptions therefore has to expect cells without an item.
    const int row = layout->rowCount();
    layout->addWidget(ACaption, row, 0);
    QLabel *value = NewLabel(APanel, AValueName);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(value, row, 1);
    return value;
}

// Where a link's text starts inside its button (the button centres it).
int LinkTextInset(const QToolButton *ALink)
{
    // For example, a size hint of 70 pixels around a text of 56 gives (70 - 56) / 2 = 7. The hint
    // is used rather than the current width, as the panel may not be laid out yet.
    return std::max(0, (ALink->sizeHint().width() - ALink->fontMetrics().horizontalAdvance(ALink->text())) / 2);
}

// A panel whose captions mix plain labels and links starts every caption's
// text at one x: the labels are indented by the links' inset, and a link
// keeps its own width so its text does not drift when the column widens.
void AlignCaptions(QFrame *APanel)
{
    auto *layout = static_cast<QGridLayout *>(APanel->layout());
    QList<QLabel *> labels;
    // Labels are only collected in the loop, because the widest inset is known after the last row.
    // -1 stands for no link found, and then nothing is indented.
    int inset = -1;
    for (int row = 0; row < layout->rowCount(); ++row) {
        QLayoutItem *item = layout->itemAtPosition(row, 0);
        QWidget *caption = item ? item->widget() : nullptr;
        if (auto *link = qobject_cast<QToolButton *>(caption)) {
            inset = std::max(inset, LinkTextInset(link));
            layout->setAlignment(link, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (auto *label = qobject_cast<QLabel *>(caption)) {
            labels << label;
        }
    }
    if (inset < 0)
        return;
    for (QLabel *label : labels)
        label->setIndent(inset);
}

// The hint's last clause ("还差4,000.00元") held on one line: a narrow half
// breaks the hint after its comma, never inside the figure or before its 元.
QString KeepLastClauseWhole(const QString &AHint)
{
    // 0xFF0C is the full-width comma "，". Without one lastIndexOf gives -1, so left(0) is empty
    // and the whole hint goes to VtKeepWhole.
    const int comma = int(AHint.lastIndexOf(QChar(0xFF0C)));
    return VtKeepWordsWhole(AHint.left(comma + 1)) + VtKeepWhole(AHint.mid(comma + 1));
}

} // namespace

// ---------------------------------------------------------------------------
// The score and the layout

Money HomeMonthlyExpense(Money AExpenseSum, int ADays)
{
    // Zero tells CalcFinanceScore that the expense is unknown, which costs the liquidity points. A
    // week of data is the least; 3,000 spent over 30 days gives 100 a day and 100 * 30.4 = 3,040 a
    // month.
    if (AExpenseSum <= Money() || ADays < 7)
        return Money();
    // Per day, then a month of 30.4 days, each step in fixed point.
    return AExpenseSum.DivInt(ADays) * Money::FromRaw(304000);
}

// Starts from 60 and only adds, up to 100. Example: assets 100,000, debts -20,000, investments
// 50,000, liquid money 20,000, monthly expense 4,000. The net worth is 80,000; investments are
// 0.625 of it (+10), debts 0.2 of the assets (+10), net worth 0.8 of the assets (+5 +5), and the
// liquid money lasts 5 months (+5 +5), which makes 100.
int CalcFinanceScore(const TAcctBalanceType &ATotals, Money AMoneyFund, Money AMonthlyExpense)
{
    const Money zero;
    const Money invest = ATotals.Foreign + ATotals.Security + ATotals.OpenFund + ATotals.Bond + ATotals.OtherInve
                         + ATotals.Bank + ATotals.Gold;
    // DebtSum is added, so debts are expected here as a negative figure; the next line takes their
    // size alone.
    const Money netWorth = ATotals.AssetSum + ATotals.DebtSum;
    const Money debt = ATotals.DebtSum < zero ? -ATotals.DebtSum : ATotals.DebtSum;
    const Money liquid = ATotals.Cash + ATotals.Current + ATotals.Fix + ATotals.SecuCash + ATotals.Juan + AMoneyFund;

    // A ratio whose divisor is zero or less becomes zero instead of being divided. With no assets
    // at all the debt ratio is therefore zero and still earns its points.
    const Money investRatio = netWorth > zero ? invest / netWorth : zero;
    const Money debtRatio = ATotals.AssetSum > zero ? debt / ATotals.AssetSum : zero;
    const Money netRatio = netWorth > zero && ATotals.AssetSum > zero ? netWorth / ATotals.AssetSum : zero;
    const Money liquidRatio = AMonthlyExpense > zero ? liquid / AMonthlyExpense : zero;

    // Money holds four decimals, so a raw 5000 is 0.5 and a raw 9000 is 0.9.
    const Money half = Money::FromRaw(5000);
    const Money nineTenths = Money::FromRaw(9000);
    int score = 60;
    if (investRatio >= half)
        score += 10;
    if (debtRatio <= half)
        score += 10;
    // The second half of the points needs a share between 0.5 and 0.9: a book without debts has a
    // share of 1 and gets 5 points, not 10.
    if (netRatio >= half) {
        score += 5;
        if (netRatio <= nineTenths)
            score += 5;
    }
    // Likewise 3 to 6 months of expenses in hand earn 10 points, and more than 6 earn 5.
    if (liquidRatio >= Money(3)) {
        score += 5;
        if (liquidRatio <= Money(6))
            score += 5;
    }
    return score;
}

// Pure arithmetic on the visible width and the least sizes; no widget is read. The result may be
// wider than AWidth, and the caller then lets the page scroll.
THomeLayout HomeArrangePanels(int AWidth, bool AFixedLinks, int AOverviewHeight, const THomeLeast &ALeast)
{
    THomeLayout l;
    int width = std::max({AWidth, kMinLeftWidth + kPanelGap + kRightWidth, ALeast.Width});
    // The overview's four figure panels: each 18.37 % of the width (never
    // narrower than their figures), 7 pixels apart; the entry buttons take
    // what is left but 8 pixels, and the page widens until that holds them.
    int figureWidth = 0;
    int left = 0;
    // Widening the page widens the figures too, and they take 4 * 18.37 = 73.48 % of it, so one
    // step is rarely enough. At 1024 pixels a figure is 188 wide, left is 7 + 4 * 195 = 787 and
    // 229 remain for the buttons; if those need 250, the page grows by 21, the figures grow to
    // 191, and the next round still lacks 12. The cap of 100 rounds guarantees an end.
    for (int round = 0; round < 100; ++round) {
        figureWidth = std::max(width * 1837 / 10000, ALeast.Figure);
        left = 7 + 4 * (figureWidth + 7);
        const int lacking = ALeast.FastButtons - (width - left - 8);
        if (lacking <= 0)
            break;
        width += lacking;
    }
    // The right column is fixed and the left takes the rest: at 1024 pixels 1024 - 421 - 6 = 597.
    const int leftWidth = width - kRightWidth - kPanelGap;
    const int overviewHeight = std::max(AOverviewHeight, kOverviewHeight);
    l.Overview = QRect(0, 0, width, overviewHeight);
    const int middleTop = overviewHeight + kPanelGap;
    const int planHeight = std::max(kPlanHeight, ALeast.PlanHeight);
    l.Plan = QRect(0, middleTop, leftWidth, planHeight);
    l.Chart = QRect(leftWidth + kPanelGap, middleTop, kRightWidth, planHeight);
    const int bottomTop = middleTop + planHeight + kPanelGap;
    // Without the shortcuts card the holdings run across the whole width; the FixedLinks rectangle
    // below is filled in either way.
    l.Invest = QRect(0, bottomTop, AFixedLinks ? leftWidth : width, kInvestHeight);
    l.FixedLinks = QRect(leftWidth + kPanelGap, bottomTop, kRightWidth, kInvestHeight);
    // At the design heights 175 + 6 + 251 + 6 + 280 = 718.
    l.ContentHeight = bottomTop + kInvestHeight;
    // The nine shown columns of the holdings share the width.
    l.InvestColWidth = (l.Invest.width() - 20) / 9;
    // Only left and width are meant here: the zero height is replaced by the common body height in
    // ArrangePanels.
    for (int i = 0, x = 7; i < 4; ++i, x += figureWidth + 7)
        l.Figures << QRect(x, 0, figureWidth, 0);
    l.FastButtons = QRect(left, 0, std::max(width - left - 8, 0), 0);
    return l;
}

THomePlanHalves HomePlanHalves(int ABodyWidth)
{
    // Measured inside the card: halves taken of the card's own width ran
    // the budget's right edge (and its hints) under the card's border.
    THomePlanHalves h;
    // For a body of 500 pixels the goals get (500 - 15) / 2 = 242, the budget starts at 257 and
    // takes the remaining 243, and each wheel gets 243 / 2 - 2 = 119. The odd pixel goes to the
    // budget.
    const int half = std::max((ABodyWidth - 15) / 2, 0);
    h.Goal = QRect(0, 0, half, 0);
    h.Budget = QRect(half + 15, 0, std::max(ABodyWidth - half - 15, 0), 0);
    h.WheelWidth = std::max(h.Budget.width() / 2 - 2, 0);
    return h;
}

QPoint HomeFixedSlotPlace(int ASlot)
{
    // Row and column of slots 1..9.
    static const int rows[9] = {0, 0, 3, 1, 1, 3, 2, 2, 4};
    static const int columns[9] = {0, 1, 0, 0, 1, 1, 0, 1, 0};
    if (ASlot < 1 || ASlot > 9)
        return QPoint();
    // Slots do not run row by row: slot 3 lies in row 3 at (14, 189), slot 4 in row 1 at (14, 93),
    // slot 9 alone in row 4 at (14, 237). A number outside 1 to 9 gives the point (0, 0).
    return QPoint(columns[ASlot - 1] == 0 ? 14 : 238, 45 + 48 * rows[ASlot - 1]);
}

int HomeGoalProgress(Money AReached, Money AGoal)
{
    // A goal or a reached amount of zero or less reads as no progress, which also keeps the
    // division from a zero divisor.
    if (AGoal.Raw() <= 0 || AReached.Raw() <= 0)
        return 0;
    // The product is taken in 128 bits because the raw amount times 100 could exceed 64. The
    // quotient is cut, not rounded (2,999 of 3,000 gives 99), and may pass 100.
    return int((__int128(AReached.Raw()) * 100) / AGoal.Raw());
}

int HomeBudgetPercent(Money AActual, Money ABudget)
{
    if (ABudget.IsZero())
        return 0;
    // Multiplying before dividing keeps the digits that a quotient of four decimals would lose;
    // 1,500 of 2,000 gives 75. The result is not capped, so an overspent budget passes 100.
    return int((AActual * Money(100) / ABudget).Trunc());
}

QString HomeBudgetHint(Money AActual, Money ABudget, bool AIncome)
{
    // An exact hit gives no hint at all. Spending 1,500 of 2,000 gives d = -500 and "还剩500.00元";
    // income at the same figures says "还差", and anything above the budget says "已超" for both.
    const Money d = AActual - ABudget;
    if (d.IsZero())
        return QString();
    const QString actual = QStringLiteral("本月实际：") + VtFormatMoney(AActual);
    if (d > Money())
        return actual + QStringLiteral("，已超") + VtFormatMoney(d) + QStringLiteral("元");
    return actual + (AIncome ? QStringLiteral("，还差") : QStringLiteral("，还剩")) + VtFormatMoney(-d)
           + QStringLiteral("元");
}

QString HomeChoosePicture(QWidget *AParent)
{
    QFileDialog dialog(AParent, QStringLiteral("请选择图片："));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.ico)"), QStringLiteral("所有文件 (*)")});
    if (VtExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Every failure ends in a null pixmap: an empty path, a file that is not found, one too large and
// one that cannot be decoded. The slot then has no picture but keeps its name and amount.
QPixmap HomeLinkPicture(const QString &AImgFile)
{
    if (AImgFile.trimmed().isEmpty())
        return QPixmap();
    // Stored paths may carry backslashes.
    const QString stored = QString(AImgFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The path is tried as stored first, then as a path relative to the program's folder.
    QString path;
    if (QFileInfo(stored).isFile())
        path = stored;
    else if (const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + stored;
             QFileInfo(beside).isFile())
        path = beside;
    if (path.isEmpty())
        return QPixmap();
    QImageReader reader(path);
    // A picture from the book is an icon: anything huge is not read.
    const QSize size = reader.size();
    constexpr int kMaxSide = 4096;
    // The size is asked for before the image is read. A format that cannot tell its size is
    // refused along with the oversized ones.
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return QPixmap();
    // Set before read() so the image arrives at its final size; the aspect is kept, so 96 x 48
    // becomes 24 x 12. Smaller pictures are scaled up.
    reader.setScaledSize(size.scaled(24, 24, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QStringList HomeChartTypes()
{
    // The position matters: LoadChart switches on the index and BuildChartPanel pairs it with
    // action names and members, so a new type has to be added in all three places. Index 0 has to
    // stay equal to kInexCompare.
    return {QStringLiteral("收支对比"), QStringLiteral("收入比例"), QStringLiteral("支出比例"),
            QStringLiteral("资产比例"), QStringLiteral("负债比例")};
}

QStringList HomeDateTypes()
{
    QStringList captions;
    for (const TPeriod &p : kPeriods)
        captions << QString::fromUtf8(p.Caption);
    return captions;
}

// ---------------------------------------------------------------------------
// The page

THomePage::THomePage(QWidget *parent)
    : TCommPage(parent)
{
    setObjectName(QStringLiteral("THomePage"));
    TopicID = QStringLiteral("THomePage");
    // FixListDate is the month the shortcuts add up; FFixListDay is the day it was last set to
    // today, which lets RefreshPage notice a new day.
    FixListDate = TDateTime::Now();
    FFixListDay = TDateTime::Today();

    // The chart's choices as last stored; anything unknown falls back to the
    // first start's "本月" and "收支对比".
    FChartType = kInexCompare;
    FDateType = QString::fromUtf8(kPeriods[0].Caption);
    FChartDateRange = rdbThisMonth;
    if (TVtProgram *program = VtProgramObject()) {
        TVtIniFile *habit = program->UserHabit();
        const QString type = habit->ReadString(kHabitSection, QStringLiteral("ChartType"), kInexCompare);
        // A stored text is accepted only if it is one of the offered captions; the loop below does
        // the same for the period, leaving the default when no range matches.
        if (HomeChartTypes().contains(type))
            FChartType = type;
        const int range = habit->ReadInteger(kHabitSection, QStringLiteral("DateRange"), int(rdbThisMonth));
        for (const TPeriod &p : kPeriods) {
            if (int(p.Range) == range) {
                FChartDateRange = p.Range;
                FDateType = QString::fromUtf8(p.Caption);
            }
        }
    }

    auto *outer = new QVBoxLayout(pnlbackgroud);
    outer->setContentsMargins(0, 0, 0, 0);
    PageScroller = new QScrollArea(pnlbackgroud);
    PageScroller->setObjectName(QStringLiteral("PageScroller"));
    PageScroller->setFrameShape(QFrame::NoFrame);
    // ArrangePanels sizes the content itself; a resizable widget would be sized to the viewport
    // instead.
    PageScroller->setWidgetResizable(false);
    // No stop of Tab of its own (it would show nothing there): the control
    // that takes the focus is scrolled into view.
    PageScroller->setFocusPolicy(Qt::NoFocus);
    // Below its least width the page scrolls sideways: every figure and
    // button stays within reach.
    PageScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(PageScroller);
    pnlcontent = new QWidget;
    pnlcontent->setObjectName(QStringLiteral("pnlcontent"));
    PageScroller->setWidget(pnlcontent);
    PageScroller->viewport()->installEventFilter(this);

    // The chart panel reads the type and period chosen above for its caption, and
    // ConnectFigurePopups needs the labels made by BuildOverview, so the choices come first and
    // the popups last.
    BuildOverview();
    BuildPlanPanel();
    BuildChartPanel();
    BuildInvestPanel();
    BuildFixedPanel();
    ConnectFigurePopups();

    // Tab order: the entry buttons first, then the panels' menus.
    setTabOrder(btnenterone, btnbatchenter);
    setTabOrder(btnbatchenter, btnsync);
    setTabOrder(btnsync, btnmorefastlink);
}

THomePage::~THomePage() = default;

// Makes a card: a header row with the caption, ready for the caller's links, above whatever the
// caller adds to the card's layout. ACaptionLabel and AHeader are set for the caller; the Qt
// parent chain owns both.
QFrame *THomePage::NewPanel(const QString &AName, const QString &ACaption, QLabel *&ACaptionLabel, QWidget *&AHeader)
{
    auto *panel = new QFrame(pnlcontent);
    panel->setObjectName(AName);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(panel);
    AHeader = new QWidget(panel);
    auto *headerLayout = new QHBoxLayout(AHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    // mid(3) drops the "pnl" prefix: pnl100 gets the label lblcaption100.
    ACaptionLabel = NewLabel(AHeader, QStringLiteral("lblcaption") + AName.mid(3), ACaption);
    VtSetTextRole(ACaptionLabel, QStringLiteral("section"));
    headerLayout->addWidget(ACaptionLabel);
    // Widgets added later land to the right of this stretch; BuildOverview uses insertWidget(1) to
    // get in front of it.
    headerLayout->addStretch(1);
    layout->addWidget(AHeader);
    return panel;
}

void THomePage::ConnectPage(QToolButton *AButton, TPageTag ATag)
{
    // Listed so that UpdateTargets can switch the link off while its page is not available.
    FPageTargets.append({AButton, ATag});
    // Remembers that this is a link by nature, because UpdateTargets clears the text role while
    // the link is off and needs to know when to put it back.
    AButton->setProperty("vtLinkTarget", true);
    connect(AButton, &QToolButton::clicked, this, [this, ATag]() { ShowPage(ATag, 0); });
}

QAction *THomePage::AddPageAction(QMenu *AMenu, const QString &AName, const QString &ACaption, TPageTag ATag)
{
    QAction *action = AMenu->addAction(ACaption);
    action->setObjectName(AName);
    FPageTargets.append({action, ATag});
    connect(action, &QAction::triggered, this, [this, ATag]() { ShowPage(ATag, 0); });
    return action;
}

// Like AddPageAction, but the page needs an account of a given type. It is looked up at the click,
// since accounts come and go after the menu is built; with none of that type the command does
// nothing.
QAction *THomePage::AddFirstAcctAction(QMenu *AMenu, const QString &AName, const QString &ACaption, int AAcctType,
                                       TPageTag ATag)
{
    QAction *action = AMenu->addAction(ACaption);
    action->setObjectName(AName);
    FPageTargets.append({action, ATag});
    connect(action, &QAction::triggered, this, [this, AAcctType, ATag]() {
        const int acct = FirstAcctOfType(AAcctType);
        if (acct > 0)
            ShowPage(ATag, acct);
    });
    return action;
}

void THomePage::BuildOverview()
{
    QWidget *header = nullptr;
    pnl100 = NewPanel(QStringLiteral("pnl100"), QStringLiteral("财务一览"), lblcaption100, header);
    mnuOverview = new QMenu(this);
    mnuOverview->setObjectName(QStringLiteral("mnuOverview"));
    AddPageAction(mnuOverview, QStringLiteral("actmasterinvest"), QStringLiteral("各项投资一览表"),
                  ptReportMasterInvestPage);
    AddPageAction(mnuOverview, QStringLiteral("actyearinvest"), QStringLiteral("投资活动统计表"),
                  ptReportYearInvestPage);
    AddPageAction(mnuOverview, QStringLiteral("actinvestinex"), QStringLiteral("投资盈亏费用统计表"),
                  ptReportInvestInexPage);
    AddPageAction(mnuOverview, QStringLiteral("actdetailinvest"), QStringLiteral("投资活动明细表"),
                  ptReportDetailInvestPage);
    AddPageAction(mnuOverview, QStringLiteral("actinvesttrend"), QStringLiteral("投资市值走势图"),
                  ptReportInvestTrendPage);
    mnuOverview->addSeparator();
    AddPageAction(mnuOverview, QStringLiteral("actgoinvebook"), QStringLiteral("各项投资"), ptInveBookPage);
    AddFirstAcctAction(mnuOverview, QStringLiteral("actgoinsure"), QStringLiteral("保险保障"), 24, ptAcctInsurePage);
    AddFirstAcctAction(mnuOverview, QStringLiteral("actgoright"), QStringLiteral("应收款"), 43,
                       ptAcctRightDebtPage);
    AddFirstAcctAction(mnuOverview, QStringLiteral("actgodebit"), QStringLiteral("借款贷款"), 52,
                       ptAcctRightDebtPage);
    AddFirstAcctAction(mnuOverview, QStringLiteral("actgovalueble"), QStringLiteral("重大资产"), 44,
                       ptAcctValuablePage);
    AddPageAction(mnuOverview, QStringLiteral("actgoinventory"), QStringLiteral("家庭物品"), ptInventoryPage);
    btnoverviewmenu = NewMenuButton(header, QStringLiteral("btnoverviewmenu"), QStringLiteral("更多报表"), mnuOverview);
    header->layout()->addWidget(btnoverviewmenu);
    lblfuturenote = NewLabel(header, QStringLiteral("lblfuturenote"), QStringLiteral("含今天以后日期的记账"));
    VtSetTextRole(lblfuturenote, QStringLiteral("secondary"));
    // Index 1 is right after the caption, left of the stretch. The note stays hidden until
    // LoadFinanceOverview finds lines dated ahead.
    static_cast<QBoxLayout *>(header->layout())->insertWidget(1, lblfuturenote);
    lblfuturenote->hide();

    FOverviewBody = new QWidget(pnl100);
    FOverviewBody->setObjectName(QStringLiteral("pnloverviewbody"));
    pnl100->layout()->addWidget(FOverviewBody);

    pnlcashbank = NewFigurePanel(FOverviewBody, QStringLiteral("pnlcashbank"));
    lblacash = NewLabel(pnlcashbank, QStringLiteral("lblacash"), QStringLiteral("手持现金"));
    lblbcash = AddFigure(pnlcashbank, lblacash, QStringLiteral("lblbcash"));
    lblabank = NewLabel(pnlcashbank, QStringLiteral("lblabank"), QStringLiteral("银行存款"));
    lblbbank = AddFigure(pnlcashbank, lblabank, QStringLiteral("lblbbank"));
    lblaothercash = NewLabel(pnlcashbank, QStringLiteral("lblaothercash"), QStringLiteral("其它资金"));
    lblbothercash = AddFigure(pnlcashbank, lblaothercash, QStringLiteral("lblbothercash"));
    lblamoneyfund = NewLabel(pnlcashbank, QStringLiteral("lblamoneyfund"), QStringLiteral("货币基金"));
    lblbmoneyfund = AddFigure(pnlcashbank, lblamoneyfund, QStringLiteral("lblbmoneyfund"));

    pnlinvest = NewFigurePanel(FOverviewBody, QStringLiteral("pnlinvest"));
    lblainvest = NewLabel(pnlinvest, QStringLiteral("lblainvest"), QStringLiteral("各项投资"));
    lblbinvest = AddFigure(pnlinvest, lblainvest, QStringLiteral("lblbinvest"));
    lblaothervalue = NewLabel(pnlinvest, QStringLiteral("lblaothervalue"), QStringLiteral("重大资产"));
    lblbothervalue = AddFigure(pnlinvest, lblaothervalue, QStringLiteral("lblbothervalue"));
    lblainsure = NewLabel(pnlinvest, QStringLiteral("lblainsure"), QStringLiteral("保险保障"));
    lblbinsure = AddFigure(pnlinvest, lblainsure, QStringLiteral("lblbinsure"));
    lblainventory = NewLink(pnlinvest, QStringLiteral("lblainventory"), QStringLiteral("实物资产"));
    ConnectPage(lblainventory, ptInventoryPage);
    lblbinventory = AddFigure(pnlinvest, lblainventory, QStringLiteral("lblbinventory"));
    // Only after the last row, since it measures all captions; this panel mixes three labels with
    // one link.
    AlignCaptions(pnlinvest);

    pnldebt = NewFigurePanel(FOverviewBody, QStringLiteral("pnldebt"));
    lblaloan = NewLabel(pnldebt, QStringLiteral("lblaloan"), QStringLiteral("按揭贷款"));
    lblbloan = AddFigure(pnldebt, lblaloan, QStringLiteral("lblbloan"));
    lbladebt = NewLabel(pnldebt, QStringLiteral("lbladebt"), QStringLiteral("其它借款"));
    lblbdebt = AddFigure(pnldebt, lbladebt, QStringLiteral("lblbdebt"));
    lblacard = NewLabel(pnldebt, QStringLiteral("lblacard"), QStringLiteral("信用卡"));
    lblbcard = AddFigure(pnldebt, lblacard, QStringLiteral("lblbcard"));
    lblaright = NewLabel(pnldebt, QStringLiteral("lblaright"), QStringLiteral("应收款"));
    lblbright = AddFigure(pnldebt, lblaright, QStringLiteral("lblbright"));

    pnlassetdebt = NewFigurePanel(FOverviewBody, QStringLiteral("pnlassetdebt"));
    lbltotalasset = NewLink(pnlassetdebt, QStringLiteral("lbltotalasset"), QStringLiteral("总资产"));
    ConnectPage(lbltotalasset, ptReportBalancePage);
    lblbtotalasset = AddFigure(pnlassetdebt, lbltotalasset, QStringLiteral("lblbtotalasset"));
    lbltotaldebt = NewLink(pnlassetdebt, QStringLiteral("lbltotaldebt"), QStringLiteral("总负债"));
    ConnectPage(lbltotaldebt, ptReportBalancePage);
    lblbtotaldebt = AddFigure(pnlassetdebt, lbltotaldebt, QStringLiteral("lblbtotaldebt"));
    lblnetworth = NewLink(pnlassetdebt, QStringLiteral("lblnetworth"), QStringLiteral("净资产"));
    ConnectPage(lblnetworth, ptReportBalancePage);
    lblbnetworth = AddFigure(pnlassetdebt, lblnetworth, QStringLiteral("lblbnetworth"));
    lblfinancestatus = NewLink(pnlassetdebt, QStringLiteral("lblfinancestatus"), QStringLiteral("财务指数"));
    ConnectPage(lblfinancestatus, ptReportFinanceIndexPage);
    lblbstatus = AddFigure(pnlassetdebt, lblfinancestatus, QStringLiteral("lblbstatus"));

    pnlfastbutton = new QFrame(FOverviewBody);
    pnlfastbutton->setObjectName(QStringLiteral("pnlfastbutton"));
    auto *fastLayout = new QVBoxLayout(pnlfastbutton);
    pnlbutton = new QFrame(pnlfastbutton);
    pnlbutton->setObjectName(QStringLiteral("pnlbutton"));
    auto *buttons = new QGridLayout(pnlbutton);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnenterone = new QPushButton(QStringLiteral("记一笔"), pnlbutton);
    btnenterone->setObjectName(QStringLiteral("btnenterone"));
    btnbatchenter = new QPushButton(QStringLiteral("批量"), pnlbutton);
    btnbatchenter->setObjectName(QStringLiteral("btnbatchenter"));
    btnsync = new QPushButton(QStringLiteral("同步"), pnlbutton);
    btnsync->setObjectName(QStringLiteral("btnsync"));
    btnmorefastlink = new QPushButton(QStringLiteral("更多"), pnlbutton);
    btnmorefastlink->setObjectName(QStringLiteral("btnmorefastlink"));
    for (QPushButton *b : {btnenterone, btnbatchenter, btnsync, btnmorefastlink}) {
        b->setAutoDefault(true);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    buttons->addWidget(btnenterone, 0, 0, 1, 2);
    buttons->addWidget(btnbatchenter, 1, 0);
    buttons->addWidget(btnsync, 1, 1);
    buttons->addWidget(btnmorefastlink, 2, 0, 1, 2);
    fastLayout->addStretch(1);
    fastLayout->addWidget(pnlbutton, 0, Qt::AlignHCenter);
    fastLayout->addStretch(1);
    connect(btnenterone, &QPushButton::clicked, this, [this]() { GotoFastTran(ttExpense); });
    connect(btnsync, &QPushButton::clicked, this, [this]() { ShowPage(ptSyncCenterPage, 0); });
    // ConnectPage takes a QToolButton, so this push button enters the list by hand. It carries no
    // vtLinkTarget and is only enabled or disabled.
    FPageTargets.append({btnsync, ptSyncCenterPage});
    connect(btnbatchenter, &QPushButton::clicked, this, &THomePage::BatchEnterClick);
    // The command is tied to the batch dialog being registered, the same hook BatchEnterClick
    // tests.
    VtGateCommand(btnbatchenter, [] { return bool(VtBatchEntryDlg().Run); });
    connect(btnmorefastlink, &QPushButton::clicked, this,
            [this] { ShowFastLinkPopup(capBottomRight, btnmorefastlink); });
}

void THomePage::BuildChartPanel()
{
    QWidget *header = nullptr;
    pnl201 = NewPanel(QStringLiteral("pnl201"), FDateType + FChartType, lblcaption201, header);
    mnuPeriod = new QMenu(this);
    mnuPeriod->setObjectName(QStringLiteral("mnuPeriod"));
    // Pointers to the members, in the order of kPeriods; the loop fills them.
    QAction **periodActions[] = {&timShowThisMonth, &timShowThisQuater, &timShowThisHalfYear, &timShowThisYear};
    for (int i = 0; i < 4; ++i) {
        const TPeriod &p = kPeriods[i];
        QAction *action = mnuPeriod->addAction(QString::fromUtf8(p.Caption));
        action->setObjectName(QString::fromLatin1(p.Action));
        const TReportDateRange range = p.Range;
        connect(action, &QAction::triggered, this, [this, range]() { ChooseDateRange(range); });
        *periodActions[i] = action;
    }
    mnuChart = new QMenu(this);
    mnuChart->setObjectName(QStringLiteral("mnuChart"));
    const char *names[] = {"atInexCompareChart", "atIncomeRatioChart", "atExpenseRatioChart", "atAssetRatioChart",
                           "atDebtRatioChart"};
    QAction **chartActions[] = {&atInexCompareChart, &atIncomeRatioChart, &atExpenseRatioChart, &atAssetRatioChart,
                                &atDebtRatioChart};
    const QStringList types = HomeChartTypes();
    for (int i = 0; i < types.size(); ++i) {
        QAction *action = mnuChart->addAction(types[i]);
        action->setObjectName(QString::fromLatin1(names[i]));
        const QString type = types[i];
        connect(action, &QAction::triggered, this, [this, type]() { ChooseChartType(type); });
        *chartActions[i] = action;
    }
    smiunit = NewMenuButton(header, QStringLiteral("smiunit"), FDateType, mnuPeriod);
    smichart = NewMenuButton(header, QStringLiteral("smichart"), QStringLiteral("图表"), mnuChart);
    header->layout()->addWidget(smiunit);
    header->layout()->addWidget(smichart);

    chtAcct = new QChart;
    chtAcct->setObjectName(QStringLiteral("chtAcct"));
    chtAcctView = new QChartView(chtAcct, pnl201);
    chtAcctView->setObjectName(QStringLiteral("chtAcctView"));
    chtAcctView->setRenderHint(QPainter::Antialiasing);
    chtAcctView->setFocusPolicy(Qt::NoFocus);
    pnl201->layout()->addWidget(chtAcctView);
}

void THomePage::BuildInvestPanel()
{
    QWidget *header = nullptr;
    pnl102 = NewPanel(QStringLiteral("pnl102"), QStringLiteral("投资盈亏"), lblcaption102, header);
    mnuInvest = new QMenu(this);
    mnuInvest->setObjectName(QStringLiteral("mnuInvest"));
    AddPageAction(mnuInvest, QStringLiteral("actbalance"), QStringLiteral("资产负债表"), ptReportBalancePage);
    AddPageAction(mnuInvest, QStringLiteral("actmonthasset"), QStringLiteral("月净资产走势"),
                  ptReportMonthAssetPage);
    AddPageAction(mnuInvest, QStringLiteral("actcashbalance"), QStringLiteral("流动资金表"),
                  ptReportCashBalancePage);
    AddPageAction(mnuInvest, QStringLiteral("actdetailcashtran"), QStringLiteral("资金变动明细"),
                  ptReportDetailCashTranPage);
    btninvestmenu = NewMenuButton(header, QStringLiteral("btninvestmenu"), QStringLiteral("更多报表"), mnuInvest);
    header->layout()->addWidget(btninvestmenu);

    pnlgridmaster = new QFrame(pnl102);
    pnlgridmaster->setObjectName(QStringLiteral("pnlgridmaster"));
    auto *gridLayout = new QVBoxLayout(pnlgridmaster);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    GridMaster = new VtGrid(pnlgridmaster);
    GridMaster->setObjectName(QStringLiteral("GridMaster"));
    GridMaster->setFrameShape(QFrame::NoFrame);
    GridMaster->SetColCount(gcCount);
    VtKeepColumnsFitted(GridMaster);
    gridLayout->addWidget(GridMaster);
    pnl102->layout()->addWidget(pnlgridmaster);

    // Takes the grid's place when nothing is held; LoadInvestGrid shows exactly one of the two
    // frames.
    pnlnoinvest = new QFrame(pnl102);
    pnlnoinvest->setObjectName(QStringLiteral("pnlnoinvest"));
    auto *hintLayout = new QVBoxLayout(pnlnoinvest);
    lblnewinvehint = NewLink(pnlnoinvest, QStringLiteral("lblnewinvehint"),
                             QStringLiteral("您还没有投资账户或投资产品，点击新建！"));
    lblnewinvehint->setFocusPolicy(Qt::StrongFocus);
    // The same account type goes to the wizard and to the gate below, so the two have to change
    // together.
    connect(lblnewinvehint, &QToolButton::clicked, this, [this]() { NewAcctClick(20); });
    VtGateCommand(lblnewinvehint, [] { return VtAddAccountWizardFor(20); });
    hintLayout->addStretch(1);
    hintLayout->addWidget(lblnewinvehint, 0, Qt::AlignCenter);
    hintLayout->addStretch(1);
    pnl102->layout()->addWidget(pnlnoinvest);
    pnlnoinvest->setVisible(false);
}

void THomePage::BuildPlanPanel()
{
    QWidget *header = nullptr;
    pnl101 = NewPanel(QStringLiteral("pnl101"), QStringLiteral("计划目标"), lblcaption101, header);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuPlan"));
    spxnewschedule = NewLink(header, QStringLiteral("spxnewschedule"), QStringLiteral("制定定期计划"));
    ConnectPage(spxnewschedule, ptPlanListPage);
    spxnewgoal = NewLink(header, QStringLiteral("spxnewgoal"), QStringLiteral("制定理财目标"));
    ConnectPage(spxnewgoal, ptGoalListPage);
    timcustommotto = NewLink(header, QStringLiteral("timcustommotto"), QStringLiteral("定制理财格言"));
    connect(timcustommotto, &QToolButton::clicked, this, [this] {
        if (ShowCustomWelcomeDlg())
            LoadWelcomeText();
    });
    for (QToolButton *b : {spxnewschedule, spxnewgoal, timcustommotto})
        header->layout()->addWidget(b);
    delete menu;

    // The welcome line leads the panel; the goals and the budget share the
    // rest half and half.
    lblbillcount = NewLabel(pnl101, QStringLiteral("lblbillcount"));
    lblbillcount->setWordWrap(true);
    pnl101->layout()->addWidget(lblbillcount);
    pnl101body = new QWidget(pnl101);
    pnl101body->setObjectName(QStringLiteral("pnl101body"));
    pnl101->layout()->addWidget(pnl101body);
    // The spare height goes to the body, so the welcome line keeps to the lines it wraps onto.
    static_cast<QVBoxLayout *>(pnl101->layout())->setStretchFactor(pnl101body, 1);

    pnl101_1 = new QFrame(pnl101body);
    pnl101_1->setObjectName(QStringLiteral("pnl101_1"));
    auto *goals = new QVBoxLayout(pnl101_1);
    goals->setContentsMargins(3, 0, 3, 0);
    lblmygoal = NewLink(pnl101_1, QStringLiteral("lblmygoal"), QStringLiteral("我的理财目标"));
    ConnectPage(lblmygoal, ptGoalListPage);
    goals->addWidget(lblmygoal);
    GridGoal = new VtGrid(pnl101_1);
    GridGoal->setObjectName(QStringLiteral("GridGoal"));
    GridGoal->setFrameShape(QFrame::NoFrame);
    // The columns are the goal's ID (hidden), its name, the target amount and the progress bar.
    GridGoal->SetColCount(4);
    VtKeepColumnsFitted(GridGoal);
    goals->addWidget(GridGoal, 1);
    pnlnogoal = new QFrame(pnl101_1);
    pnlnogoal->setObjectName(QStringLiteral("pnlnogoal"));
    auto *noGoal = new QVBoxLayout(pnlnogoal);
    // The invitation takes the half's whole width: at the page's least width
    // a margin of its own cut its words.
    noGoal->setContentsMargins(0, 0, 0, 0);
    lblnewgoal = NewLink(pnlnogoal, QStringLiteral("lblnewgoal"), QStringLiteral("还没有理财目标，点击制定！"));
    ConnectPage(lblnewgoal, ptGoalListPage);
    noGoal->addStretch(1);
    noGoal->addWidget(lblnewgoal, 0, Qt::AlignCenter);
    noGoal->addStretch(1);
    goals->addWidget(pnlnogoal, 1);
    lblmotto = NewLabel(pnl101_1, QStringLiteral("lblmotto"));
    lblmotto->setWordWrap(true);
    VtSetTextRole(lblmotto, QStringLiteral("secondary"));
    goals->addWidget(lblmotto);

    pnl101_2 = new QFrame(pnl101body);
    pnl101_2->setObjectName(QStringLiteral("pnl101_2"));
    auto *budget = new QGridLayout(pnl101_2);
    budget->setContentsMargins(0, 0, 0, 0);
    lblbudget = NewLink(pnl101_2, QStringLiteral("lblbudget"), QString());
    connect(lblbudget, &QToolButton::clicked, this, &THomePage::NewBudgetClick);
    budget->addWidget(lblbudget, 0, 0, 1, 2, Qt::AlignHCenter);
    lblinbudget = NewLabel(pnl101_2, QStringLiteral("lblinbudget"));
    lblexbudget = NewLabel(pnl101_2, QStringLiteral("lblexbudget"));
    barinbudget = new TProgressWheel(pnl101_2);
    barinbudget->setObjectName(QStringLiteral("barinbudget"));
    barexbudget = new TProgressWheel(pnl101_2);
    barexbudget->setObjectName(QStringLiteral("barexbudget"));
    lbinbudgethint = NewLabel(pnl101_2, QStringLiteral("lbinbudgethint"));
    lblexbudgethint = NewLabel(pnl101_2, QStringLiteral("lblexbudgethint"));
    int column = 0;
    // A narrow page (the plan card at its least width) wraps each caption
    // after its colon rather than running the two into each other.
    for (QLabel *caption : {lblinbudget, lblexbudget}) {
        caption->setWordWrap(true);
        // Ignored keeps the text's own width out of the column's, so a long amount wraps instead
        // of pushing the other half aside.
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        budget->addWidget(caption, 1, column++);
    }
    column = 0;
    for (TProgressWheel *wheel : {barinbudget, barexbudget}) {
        wheel->setProperty("vtProgressWheel", true);
        wheel->SetMax(100);
        budget->addWidget(wheel, 2, column++);
    }
    column = 0;
    // The two hints wrap inside their halves, apart from each other, rather
    // than widening them until they meet.
    budget->setHorizontalSpacing(12);
    budget->setColumnStretch(0, 1);
    budget->setColumnStretch(1, 1);
    for (QLabel *hint : {lbinbudgethint, lblexbudgethint}) {
        hint->setWordWrap(true);
        hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
        hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        VtSetTextRole(hint, QStringLiteral("secondary"));
        budget->addWidget(hint, 3, column++);
    }
    budget->setRowStretch(2, 1);
    pnlnobudget = new QFrame(pnl101_2);
    pnlnobudget->setObjectName(QStringLiteral("pnlnobudget"));
    auto *noBudget = new QVBoxLayout(pnlnobudget);
    lblnewbudget =
        NewLink(pnlnobudget, QStringLiteral("lblnewbudget"), QStringLiteral("此年还没有制定预算，点击新建！"));
    connect(lblnewbudget, &QToolButton::clicked, this, &THomePage::NewBudgetClick);
    noBudget->addStretch(1);
    noBudget->addWidget(lblnewbudget, 0, Qt::AlignCenter);
    noBudget->addStretch(1);
    // The invitation spans the same four rows and two columns as the budget's controls;
    // LoadBudgetPanel never shows both at once.
    budget->addWidget(pnlnobudget, 0, 0, 4, 2);
    for (QToolButton *b : {lblbudget, lblnewbudget})
        VtGateCommand(b, [] { return VtCommandRegistered(QStringLiteral("actnewbudget")); });
}

// The header and the empty note are laid out; the nine slots are placed by hand from
// HomeFixedSlotPlace and keep their positions whatever the card's width. Each slot is a picture, a
// name and an amount at the same index of three lists, and LoadFixedLinks fills them.
void THomePage::BuildFixedPanel()
{
    QWidget *header = nullptr;
    pnl202 = NewPanel(QStringLiteral("pnl202"), QStringLiteral("固定收支"), lblcaption202, header);
    simfixlinkprevmonth = NewLink(header, QStringLiteral("simfixlinkprevmonth"), QStringLiteral("上个月"));
    simfixlinknextmonth = NewLink(header, QStringLiteral("simfixlinknextmonth"), QStringLiteral("下个月"));
    simcustomfixlink = NewLink(header, QStringLiteral("simcustomfixlink"), QStringLiteral("定制"));
    for (QToolButton *b : {simfixlinkprevmonth, simfixlinknextmonth, simcustomfixlink})
        header->layout()->addWidget(b);
    connect(simfixlinkprevmonth, &QToolButton::clicked, this, [this] { MoveFixListMonth(-1); });
    connect(simfixlinknextmonth, &QToolButton::clicked, this, [this] { MoveFixListMonth(1); });
    connect(simcustomfixlink, &QToolButton::clicked, this, [this] {
        if (ShowHomeFixOptionDlg())
            LoadFixedLinks();
    });
    // Without shortcuts the panel says how to get them, as every empty
    // page does.
    lblfixempty = NewLabel(pnl202, QStringLiteral("lblfixempty"),
                           QStringLiteral("还没有固定收支快捷方式，点击“定制”选择常用的收支类别"));
    lblfixempty->setWordWrap(true);
    VtSetTextRole(lblfixempty, QStringLiteral("secondary"));
    lblfixempty->hide();
    pnl202->layout()->addWidget(lblfixempty);
    static_cast<QVBoxLayout *>(pnl202->layout())->addStretch(1);

    // One highlight serves all pictures: eventFilter moves it over the one under the mouse.
    imglight = NewLabel(pnl202, QStringLiteral("imglight"));
    imglight->setFixedSize(24, 24);
    imglight->setCursor(Qt::PointingHandCursor);
    imglight->installEventFilter(this);
    imglight->hide();
    for (int n = 1; n <= 9; ++n) {
        const QPoint at = HomeFixedSlotPlace(n);
        // Slot 4's picture keeps its own spelling.
        QLabel *picture = NewLabel(pnl202, n == 4 ? QStringLiteral("fimage4") : QStringLiteral("fImage%1").arg(n));
        picture->setGeometry(at.x(), at.y(), 24, 24);
        picture->setCursor(Qt::PointingHandCursor);
        picture->installEventFilter(this);
        QToolButton *name = NewLink(pnl202, QStringLiteral("fname%1").arg(n), QString());
        name->setGeometry(at.x() + 28, at.y(), 84, 24);
        // The ID is read from the property at the click, as LoadFixedLinks gives the slot another
        // shortcut whenever the list changes.
        connect(name, &QToolButton::clicked, this, [this, name] { FixedLinkClick(name->property("tag").toInt()); });
        QToolButton *amount = NewLink(pnl202, QStringLiteral("famount%1").arg(n), QString());
        amount->setFocusPolicy(Qt::NoFocus);
        // NewLink made it a link; the role is cleared because a click on the amount does nothing.
        VtSetTextRole(amount, QString());
        amount->setGeometry(at.x() + 112, at.y(), 64, 24);
        fImages << picture;
        fNames << name;
        fAmounts << amount;
    }
    // Created before the pictures, so it has to be lifted above them.
    imglight->raise();
    // Tab walks the names in slot order.
    for (int n = 1; n < 9; ++n)
        setTabOrder(fNames[n - 1], fNames[n]);
}

void THomePage::ConnectFigurePopups()
{
    // The last field picks the kind of balloon: true for the investment one, false for the balance
    // one. Loans and other borrowing share type 52, so both captions open the same set of
    // accounts, although the overview splits their sums by PayMode.
    const struct
    {
        QLabel *Caption, *Value;
        QSet<int> Types;
        bool Invest;
    } figures[] = {
        {lblacash, lblbcash, {10}, false},
        {lblabank, lblbbank, {11, 12}, false},
        {lblaothercash, lblbothercash, {14, 15}, false},
        {lblamoneyfund, lblbmoneyfund, {21}, false},
        {lblainvest, lblbinvest, {13, 20, 21, 22, 23, 25, 26}, true},
        {lblaothervalue, lblbothervalue, {44}, false},
        {lblainsure, lblbinsure, {24}, false},
        {lblaloan, lblbloan, {52}, false},
        {lbladebt, lblbdebt, {52}, false},
        {lblacard, lblbcard, {50}, false},
        {lblaright, lblbright, {43}, false},
    };
    for (const auto &f : figures) {
        const TFigurePopup popup{f.Caption, f.Types, f.Invest};
        for (QLabel *label : {f.Caption, f.Value}) {
            // Caption and value map to one entry, so hovering the amount opens the same balloon in
            // the same place.
            FFigurePopups.insert(label, popup);
            label->installEventFilter(this);
            label->setCursor(Qt::PointingHandCursor);
        }
        // The caption takes the focus so that Enter opens its balloon.
        f.Caption->setFocusPolicy(Qt::StrongFocus);
        VtSetTextRole(f.Caption, QStringLiteral("link"));
    }
}

void THomePage::ShowFigurePopup(QLabel *ALabel)
{
    const auto it = FFigurePopups.constFind(ALabel);
    if (it == FFigurePopups.constEnd())
        return;
    // All balloons hang under the figure's caption.
    if (it->Invest)
        ShowInvestPopupForm(capBottomLeft, it->Caption, it->Types);
    else
        ShowBalancePopupForm(capBottomLeft, it->Caption, it->Types);
}

// The two kinds of balloon exclude each other: the other one is hidden first. Each is made at its
// first use and then kept as a child of the page, and RefreshPage resets both through ForgetTypes.
void THomePage::ShowBalancePopupForm(TVtArrowPosition AP, QWidget *AControl, const QSet<int> &ATypes)
{
    if (FInvestPopupForm)
        FInvestPopupForm->hide();
    if (!FBalancePopupForm)
        FBalancePopupForm = new TBalancePopupForm(this);
    FBalancePopupForm->InitForm(ATypes);
    FBalancePopupForm->CreateShape(AP, AControl);
    FBalancePopupForm->show();
    FBalancePopupForm->update();
}

void THomePage::ShowInvestPopupForm(TVtArrowPosition AP, QWidget *AControl, const QSet<int> &ATypes)
{
    if (FBalancePopupForm)
        FBalancePopupForm->hide();
    if (!FInvestPopupForm)
        FInvestPopupForm = new TInvestPopupForm(this);
    FInvestPopupForm->InitForm(ATypes);
    FInvestPopupForm->CreateShape(AP, AControl);
    FInvestPopupForm->show();
    FInvestPopupForm->update();
}

// The global is a QPointer, so it turns null by itself when the page is destroyed. With no current
// page at all the last activated home page still counts.
THomePage *THomePage::Shown()
{
    THomePage *home = g_shownHome;
    if (!home)
        return nullptr;
    // Another page on show: the balloons' commands have no target.
    if (TCommPage *current = CurrentPageForm(); current && current != home)
        return nullptr;
    return home;
}

void THomePage::InitializeVcl()
{
    TCommPage::InitializeVcl();
}

void THomePage::ActivatePage()
{
    // The main window shows the home page on its own activation only until
    // it has been shown once.
    if (TVtMainForm *main = VtMainForm())
        main->SetHasShowHome(true);
    g_shownHome = this;
    TCommPage::ActivatePage();
    LoadPage();
    // Runs last, so nothing in the loading can override the chart background set there.
    LoadSkinColor();
}

void THomePage::LoadPage()
{
    RefreshPage();
    // PlayPush: nothing to play here.
}

void THomePage::RefreshPage()
{
    // The panels read the book on the window's thread (its balances, the
    // year's income by category, the holdings): on a large book that is a
    // second or so, so the wait cursor shows before the first of them.
    VtBusyUntilIdle();
    // The page outlives the day it was made on when the book is left open:
    // on a later day the shortcuts show that day's month again.
    if (TDateTime::Today() != FFixListDay) {
        // Any month browsed to with the header's links is dropped at this point; on the same day
        // it is kept.
        FixListDate = TDateTime::Now();
        FFixListDay = TDateTime::Today();
    }
    UpdateTargets();
    // The balloons show the figures of this refresh at their next showing.
    for (TAcctPopupForm *popup : {static_cast<TAcctPopupForm *>(FBalancePopupForm),
                                  static_cast<TAcctPopupForm *>(FInvestPopupForm)})
        if (popup)
            popup->ForgetTypes();
    // isHidden reports only a card switched off itself; isVisible would also be false while the
    // page is not yet on the screen, and nothing would load. A hidden card costs no queries here,
    // and needs a refresh after it is shown again.
    if (!pnl100->isHidden())
        LoadFinanceOverview();
    if (!pnl202->isHidden())
        LoadFixedLinks();
    if (!pnl102->isHidden())
        LoadInvestGrid();
    if (!pnl101->isHidden())
        LoadPlanPanel();
    if (!pnl201->isHidden())
        LoadChart();
    // Last, because the card heights depend on the texts just set.
    ArrangePanels();
}

bool THomePage::TargetAvailable(TPageTag APageTag) const
{
    // The page's own host comes first; the main window's display stands in when it has none.
    TVtPageDisplay *host = PageAdmin() ? PageAdmin() : VtMainPageDisplay();
    if (!host)
        return false;
    QString funcName, dllName, title, comment;
    // Two conditions: the tag has to be listed, and the class named by that entry has to be
    // registered. The other three texts are handed to FindForm but not needed afterwards.
    if (host->ALLFormList().FindForm(APageTag, funcName, dllName, title, comment) < 0)
        return false;
    return VtFormClasses().IsRegistered(funcName);
}

void THomePage::UpdateTargets()
{
    for (const auto &target : FPageTargets) {
        // Menu actions are only enabled or disabled. Links also change their look, and the way
        // back depends on vtLinkTarget, because the cleared role no longer says that it was a
        // link.
        const bool available = TargetAvailable(target.second);
        if (auto *action = qobject_cast<QAction *>(target.first))
            action->setEnabled(available);
        else if (auto *widget = qobject_cast<QWidget *>(target.first)) {
            widget->setEnabled(available);
            // A caption whose page this program does not show yet reads as
            // plain text, not as a link that does nothing.
            if (widget->property(VtThemeProperty::Text).toString() == QLatin1String("link") && !available)
                VtSetTextRole(widget, QString());
            else if (available && widget->property("vtLinkTarget").toBool())
                VtSetTextRole(widget, QStringLiteral("link"));
        }
    }
}

int THomePage::FirstAcctOfType(int AAcctType) const
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return 0;
    TAccount *accounts = AcctList(*global);
    // The list's own order decides. Written-off and hidden accounts are passed over, and 0 means
    // none is left, which the menu action treats as nothing to open.
    for (int i = 0; i < accounts->Count(); ++i) {
        TAcctBasicItem *acct = accounts->Items(i);
        if (acct->AcctType() == AAcctType && !acct->WriteOff() && !acct->Hide())
            return acct->ID();
    }
    return 0;
}

// --- the finance overview ---------------------------------------------------

void THomePage::LoadFinanceOverview()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TAccount *accounts = AcctList(*global);
    TAcctBalanceType totals;
    accounts->CalcBalance(totals);

    // Adds each position's quantity times the price of its currency; the fund table serves only to
    // select the class. SUM over no rows is NULL, which is why the result passes through
    // NullToCurr.
    const Money moneyFund = NullToCurr(global->SqlOneValue(
        QStringLiteral("SELECT sum(b.Quantity*d.Price) FROM AcctBasic a,AcctBalance b,ObjeOpenFund c,ObjeCurrency d"
                       " WHERE a.AcctType=21 AND a.AcctID=b.AcctID AND b.ObjeID=c.ObjeID AND b.CurrID=d.ObjeID"
                       " AND c.ObjectClass=:AClass"),
        QVariantList{kMoneyFundClass}));
    // Loans repaid by instalments apart from other borrowing.
    Money loans, otherDebts;
    for (int i = 0; i < accounts->Count(); ++i) {
        // The cast leaves a null pointer for accounts of another class. Among type 52 a PayMode
        // above zero marks a loan paid in instalments, and the rest counts as other borrowing.
        auto *acct = dynamic_cast<TAcctRightDebtItem *>(accounts->Items(i));
        if (!acct || acct->AcctType() != 52)
            continue;
        if (acct->PayMode() > 0)
            loans += acct->BaseBalance();
        else
            otherDebts += acct->BaseBalance();
    }

    lblbcash->setText(MoneyText(totals.Cash));
    lblbbank->setText(MoneyText(totals.Current + totals.Fix));
    lblbothercash->setText(MoneyText(totals.SecuCash + totals.Juan));
    lblbmoneyfund->setText(MoneyText(moneyFund));
    lblbinvest->setText(MoneyText(totals.Security + totals.OpenFund + totals.Bond + totals.Gold + totals.Foreign
                                  + totals.Bank + totals.OtherInve));
    lblbothervalue->setText(MoneyText(totals.Valuable));
    lblbinsure->setText(MoneyText(totals.CInsure + totals.SInsure));
    lblbinventory->setText(MoneyText(totals.Inventory));
    lblbright->setText(MoneyText(totals.Right));
    lblbcard->setText(MoneyText(totals.Card));
    lblbloan->setText(MoneyText(loans));
    lblbdebt->setText(MoneyText(otherDebts));
    lblbtotalasset->setText(MoneyText(totals.AssetSum));
    lblbtotaldebt->setText(MoneyText(totals.DebtSum));
    lblbnetworth->setText(MoneyText(totals.TotalBalalance));
    // The caption follows the sign: a net worth below zero is named as net debt, and zero still
    // counts as net worth.
    lblnetworth->setText(totals.TotalBalalance >= Money() ? QStringLiteral("净资产") : QStringLiteral("净负债"));
    // The balances count every line entered, also those dated ahead.
    lblfuturenote->setVisible(!global->SqlOneValue(QStringLiteral("SELECT 1 FROM TranBill A,AcctBasic B WHERE "
                                                                  "A.AcctID=B.AcctID AND A.TranDate>=:D LIMIT 1"),
                                                   QVariantList{VtSqlDay(TDateTime::Today().AddDays(1))})
                                   .isNull());
    // Works on the finished texts, so it has to follow every setText above; a leading minus is
    // what marks a figure as negative.
    for (QLabel *value : {lblbcash, lblbbank, lblbothercash, lblbmoneyfund, lblbinvest, lblbothervalue, lblbinsure,
                          lblbinventory, lblbright, lblbcard, lblbloan, lblbdebt, lblbtotalasset, lblbtotaldebt,
                          lblbnetworth})
        VtSetTextRole(value, value->text().startsWith(QLatin1Char('-')) ? QStringLiteral("negative") : QString());

    lblbstatus->clear();
    // Without more than 1,000 in assets no score is shown, and the label stays empty.
    if (totals.AssetSum > Money(1000)) {
        TVtQueryPtr q = global->OpenSql(
            // Each expense category's lines of the twelve months from the
            // index of its lines by date, which holds every column read: no
            // line's own row is fetched.
            QStringLiteral("SELECT SUM(A.Debit*C.Price),MAX(A.TranDate),MIN(A.TranDate)   FROM Inexcategory B"
                           " CROSS JOIN TranBill A,ObjeCurrency C  WHERE A.AcctID=B.CategoryID  AND A.CurrID=C.ObjeID"
                           " AND B.CategoryType=1 AND A.TranDate>=:ADate"),
            QVariantList{ToVariant(TDateTime::Now().AddMonths(-12))});
        Money sum;
        int days = 0;
        if (!q->Eof()) {
            sum = q->Fields(0).AsCurrency();
            const QVariant last = q->Fields(1).Value(), first = q->Fields(2).Value();
            if (!last.isNull() && !first.isNull())
                days = int(NullToDate(last).DayNumber() - NullToDate(first).DayNumber());
        }
        const int score = CalcFinanceScore(totals, moneyFund, HomeMonthlyExpense(sum, days));
        lblbstatus->setText(QString::number(score) + QStringLiteral("分"));
    }
}

// --- the chart --------------------------------------------------------------

void THomePage::ChooseChartType(const QString &AChartType)
{
    FChartType = HomeChartTypes().contains(AChartType) ? AChartType : kInexCompare;
    LoadChart();
    WriteChartHabit(false);
}

void THomePage::ChooseDateRange(TReportDateRange ARange)
{
    for (const TPeriod &p : kPeriods) {
        // A range outside the table changes nothing, and the current period is drawn again.
        if (p.Range == ARange) {
            FChartDateRange = p.Range;
            FDateType = QString::fromUtf8(p.Caption);
        }
    }
    smiunit->setText(FDateType);
    LoadChart();
    WriteChartHabit(true);
}

// Only the setting that changed is written. The constructor reads DateRange back; the caption
// stored beside it is not read there.
void THomePage::WriteChartHabit(bool APeriod)
{
    TVtProgram *program = VtProgramObject();
    if (!program)
        return;
    TVtIniFile *habit = program->UserHabit();
    if (APeriod) {
        habit->WriteInteger(kHabitSection, QStringLiteral("DateRange"), int(FChartDateRange));
        habit->WriteString(kHabitSection, QStringLiteral("DateType"), FDateType);
    } else {
        habit->WriteString(kHabitSection, QStringLiteral("ChartType"), FChartType);
    }
}

void THomePage::LoadChart()
{
    // The chart object is reused, so it is reset before each drawing.
    ResetChart(chtAcct);
    TDateTime from, end;
    VtDateTime()->GetReportDateRange(FChartDateRange, from, end);
    const TVtSqlStatement none;
    TVtSqlStatement statement;
    bool drawn = false;
    // Indexes 1 and 2 are the income and expense shares, 3 and 4 the asset and debt shares; 0 and
    // the -1 of an unknown caption reach the default, the comparison.
    const int kind = HomeChartTypes().indexOf(FChartType);
    switch (kind) {
    case 1:
    case 2: {
        const TVtInexRatioSql &builder = kind == 1 ? VtIncomeRatioSql() : VtExpenseRatioSql();
        if (builder) {
            statement = builder(0, 0, from, end, rgInex, rrClass2, rsNone, none);
            drawn = kind == 1 ? TVtChart::ChartIncomeRatio(statement.Sql, csPie, chtAcct, statement.Params)
                              : TVtChart::ChartExpenseRatio(statement.Sql, csPie, chtAcct, statement.Params);
        }
        break;
    }
    case 3:
    case 4: {
        const TVtBalanceRatioSql &builder = kind == 3 ? VtAssetRatioSql() : VtDebtRatioSql();
        if (builder) {
            // The balance charts are given MaxDate instead of from and end, so the chosen period
            // has no influence on them.
            statement = builder(MaxDate(), rgGroup, none);
            drawn = kind == 3 ? TVtChart::ChartAssetRatio(statement.Sql, csPie, chtAcct, statement.Params)
                              : TVtChart::ChartDebtRatio(statement.Sql, csPie, chtAcct, statement.Params);
        }
        break;
    }
    default:
        if (VtInexCompareSql()) {
            statement = VtInexCompareSql()(0, 1, from, end, none);
            drawn = TVtChart::ChartInexCompare(statement.Sql, csBar, chtAcct, statement.Params);
        }
        break;
    }
    if (!drawn)
        qCDebug(lcHome) << "no statement registered for the chart" << FChartType;
    // An empty chart of income and expense says what to do; the balance
    // charts keep the common note.
    VtSetChartEmptyText(chtAcct, kind <= 2 ? QStringLiteral("这段时间还没有收支记录，点击“记一笔”开始") : QString());
    DecorateChart();
    // Income against expense counts the ordinary categories, and says so.
    lblcaption201->setText(FDateType
                           + (kind <= 0 ? VtInexBasisName(ibOrdinary) + QStringLiteral("对比") : FChartType));
}

void THomePage::DecorateChart()
{
    // The chart keeps the look every chart has (colours, axis, labels, the
    // note of an empty chart); the card adds a slice standing out under the
    // mouse and the legend beside a pie.
    VtFinishChart(chtAcct);
    // pie and sets are found by looking at what was really drawn rather than at FChartType, so a
    // chart left empty gets no legend.
    bool pie = false;
    bool sets = false;
    for (QAbstractSeries *s : chtAcct->series()) {
        if (auto *slices = qobject_cast<QPieSeries *>(s)) {
            pie = true;
            connect(slices, &QPieSeries::hovered, this, [](QPieSlice *slice, bool state) { slice->setExploded(state); });
        } else if (auto *bars = qobject_cast<QBarSeries *>(s)) {
            // (an empty chart has lost its axes and shows its note alone)
            sets = bars->count() > 1 && !chtAcct->axes().isEmpty();
        }
    }
    // A pie's legend beside it; bars of several sets (收入 against 支出)
    // are named under them.
    chtAcct->legend()->setVisible(pie || sets);
    chtAcct->legend()->setAlignment(pie ? Qt::AlignRight : Qt::AlignBottom);
}

// --- the holdings -----------------------------------------------------------

QString THomePage::BuildInvestSql()
{
    // The investment book's statement: the home page shows what is held.
    return VtInveHoldingsSql();
}

// Rows are first filled flat in the order of the gc columns, then a footer is added, then the
// whole is grouped by account type. Row 0 is the header, so data begins at row 1. The order
// matters: the gc numbers hold only while the grid is not grouped.
void THomePage::LoadInvestGrid()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    VtGrid *grid = GridMaster;
    grid->setUpdatesEnabled(false);
    int rows = 0;
    try {
        // A grid left grouped by the last load has other columns, so the grouping goes before rows
        // and column count are set again.
        grid->UnGroup();
        grid->ClearRows();
        grid->SetColCount(gcCount);
        grid->SetHeaders({QString(), QStringLiteral("账户名称"), QStringLiteral("账户类型"),
                          QStringLiteral("投资名称"), QStringLiteral("当前持仓"), QStringLiteral("持仓成本"),
                          QStringLiteral("当前价格"), QStringLiteral("持仓市值"), QStringLiteral("实际盈亏"),
                          QStringLiteral("浮动盈亏"), QStringLiteral("累计盈亏"), QStringLiteral("账户")});
        grid->SetColumnName(gcPrice0, QStringLiteral("CurrPrice"));
        grid->SetColumnName(gcAcctID, QStringLiteral("AcctID"));
        for (int c : {int(gcRealised), int(gcFloating), int(gcTotal)})
            grid->SetGainColumn(c);
        for (int c = 0; c < gcCount; ++c)
            grid->SetColWidths(c, 80);
        grid->SetRowCount(1);
        TVtQueryPtr q = global->OpenSql(BuildInvestSql());
        TVtHoldingTotals totals;
        for (q->First(); !q->Eof(); q->Next()) {
            const TVtHoldingRow h = TVtHoldingRow::Read(*q);
            const int r = grid->RowCount();
            grid->SetRowCount(r + 1);
            ++rows;
            // Hidden, but needed: GroupInvestGrid weighs the amounts of the row with it.
            grid->SetMoneyCell(gcPrice0, r, h.CurrPrice, 4);
            grid->SetCells(gcAcctName, r, q->FieldByName(QStringLiteral("AcctName")).AsString());
            grid->SetCells(gcAcctType, r, GetAcctTypeName(h.AcctType));
            grid->SetCells(gcObjeName, r, q->FieldByName(QStringLiteral("ObjeName")).AsString());
            // Quantities and prices as the registers show them.
            grid->SetMoneyCell(gcHold, r, h.Hold, VtQuantityDecimals);
            grid->SetMoneyCell(gcCost, r, h.Cost);
            grid->SetMoneyCell(gcPrice, r, h.Price, 4);
            grid->SetMoneyCell(gcValue, r, h.Value);
            grid->SetMoneyCell(gcRealised, r, h.Actual);
            grid->SetMoneyCell(gcFloating, r, h.Floating);
            grid->SetMoneyCell(gcTotal, r, h.Total());
            grid->SetCells(gcAcctID, r, QString::number(h.AcctID));
            // The account travels with the row through the grouping.
            for (int c = 0; c < gcCount; ++c)
                grid->SetObjects(c, r, h.AcctID);
            totals.Add(h);
        }
        const int footer = grid->AddFooterRow();
        // The footer comes from the totals gathered row by row, not from the cells. Quantity and
        // price have no sum, as they differ in kind from holding to holding.
        grid->SetCells(gcAcctName, footer, QStringLiteral("总合计："));
        grid->SetMoneyCell(gcCost, footer, totals.Cost);
        grid->SetMoneyCell(gcValue, footer, totals.Value);
        grid->SetMoneyCell(gcRealised, footer, totals.Actual);
        grid->SetMoneyCell(gcFloating, footer, totals.Floating);
        grid->SetMoneyCell(gcTotal, footer, totals.Total);
        if (rows > 0)
            GroupInvestGrid();
        // Zeros are left empty.
        for (int r = 1; r < grid->RowCount(); ++r) {
            for (int c = 0; c < grid->ColCount(); ++c) {
                // Runs after the grouping, so group and footer rows are blanked too. The
                // comparison is by text and covers a zero written with no, two or four decimals; a
                // cell may have no item.
                QTableWidgetItem *it = grid->CellItem(c, r);
                if (it && (it->text() == QLatin1String("0") || it->text() == QLatin1String("0.00")
                           || it->text() == QLatin1String("0.0000")))
                    it->setText(QString());
            }
        }
    } catch (...) {
        // Without this a failed query would leave the grid frozen; the error itself goes on to the
        // caller.
        grid->setUpdatesEnabled(true);
        throw;
    }
    grid->setUpdatesEnabled(true);
    pnlnoinvest->setVisible(rows == 0);
    pnlgridmaster->setVisible(rows > 0);
}

void THomePage::GroupInvestGrid()
{
    // Two holdings of 100 at a currency price of 7 and 200 at a price of 1 add up to 900 in their
    // group. The -1 of the quantity stands for no weight.
    VtGrid *grid = GridMaster;
    // Quantities summed as they stand; amounts at each row's currency price,
    // as the footer adds them, so a group never adds two currencies.
    grid->Group(gcAcctType,
                {{gcHold, -1, VtQuantityDecimals},
                 {gcCost, gcPrice0, 2},
                 {gcValue, gcPrice0, 2},
                 {gcRealised, gcPrice0, 2},
                 {gcFloating, gcPrice0, 2},
                 {gcTotal, gcPrice0, 2}},
                gcAcctName);
    // From here on the columns are the grouped ones: column 1 is headed as the investment type and
    // column 0 is hidden.
    grid->SetCells(1, 0, QStringLiteral("投资类型"));
    grid->SetColWidths(0, 0);
    // The account ID has moved one column to the left: 11 - 1 = 10.
    grid->SetColWidths(gcAcctID - 1, 0);
    // Holdings leave column 1 empty, so only group and footer rows carry a text there.
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (!grid->IsGroupRow(r) && !grid->IsFooterRow(r))
            grid->SetCells(1, r, QString());
    }
}

// --- the plan panel ---------------------------------------------------------

void THomePage::LoadPlanPanel()
{
    LoadGoalGrid();
    LoadBudgetPanel();
    LoadWelcomeText();
}

void THomePage::LoadGoalGrid()
{
    VtGrid *grid = GridGoal;
    // The progress bars are cell widgets, which are taken out before the rows go. The grid's rows
    // count the header as row 0, the table's do not, hence r - 1.
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->removeCellWidget(r - 1, 3);
    grid->ClearRows();
    grid->SetColCount(4);
    grid->SetHeaders({QString(), QStringLiteral("名称"), QStringLiteral("目标金额"), QStringLiteral("进度")});
    grid->SetColWidths(0, 0);
    int goals = 0;
    // With no reader registered the list counts as empty and the invitation appears.
    if (const TVtGoalSummaries &source = VtGoalSummaries(); source.Read) {
        for (const TVtGoalSummary &goal : source.Read()) {
            if (goal.EndFlag)
                continue;
            // A CalcWay other than 0 uses the amount stored with the goal; otherwise the balance
            // is asked for through the callback, and a goal without one counts as zero.
            const Money reached = goal.CalcWay != 0 ? goal.FinishAmount
                                  : goal.Balance      ? goal.Balance()
                                                      : Money();
            const int r = grid->RowCount();
            grid->SetRowCount(r + 1);
            grid->SetCells(0, r, QString::number(goal.ID));
            grid->SetCells(1, r, goal.Name);
            grid->SetMoneyCell(2, r, goal.GoalAmount);
            // Not capped, so an exceeded goal can give more than 100: 6,000 of 5,000 gives 120.
            const int progress = HomeGoalProgress(reached, goal.GoalAmount);
            // Progress as every grid shows it: a bar with "NN%" on it.
            VtSetProgressCell(grid, 3, r, progress, VtThemeColor::ProgressHigh, VtPercentText(progress));
            ++goals;
        }
    }
    const bool none = goals == 0;
    pnlnogoal->setVisible(none);
    lblmygoal->setVisible(!none);
    GridGoal->setVisible(!none);
    // With no open goal the motto gives way to the invitation.
    lblmotto->setVisible(!none);
}

void THomePage::LoadBudgetPanel()
{
    const TDateTime now = TDateTime::Now();
    const QDate today = now.Date();
    TVtBudgetMonth sums;
    const TVtYearBudgetMonth &source = VtYearBudgetMonth();
    // False both when no reader is registered and when the reader has no budget to give for this
    // month.
    const bool has = source.Read && source.Read(today.year(), today.month(), sums);
    pnlnobudget->setVisible(!has);
    for (QWidget *w : std::initializer_list<QWidget *>{lblbudget, lblinbudget, lblexbudget, barinbudget, barexbudget,
                                                      lbinbudgethint, lblexbudgethint})
        w->setVisible(has);
    if (!has)
        return;
    lblbudget->setText(QStringLiteral("%1年%2月预算收支对比").arg(today.year()).arg(today.month()));
    lblinbudget->setText(QStringLiteral("收入预算：") + VtFormatMoney(sums.BudgetIncome));
    lblexbudget->setText(QStringLiteral("支出预算：") + VtFormatMoney(sums.BudgetExpense));
    barinbudget->SetPosition(HomeBudgetPercent(sums.ActualIncome, sums.BudgetIncome));
    barexbudget->SetPosition(HomeBudgetPercent(sums.ActualExpense, sums.BudgetExpense));
    lbinbudgethint->setText(KeepLastClauseWhole(HomeBudgetHint(sums.ActualIncome, sums.BudgetIncome, true)));
    lblexbudgethint->setText(KeepLastClauseWhole(HomeBudgetHint(sums.ActualExpense, sums.BudgetExpense, false)));
}

void THomePage::NewBudgetClick()
{
    const TVtCommandHandler wizard = VtCommand(QStringLiteral("actnewbudget"));
    // The wizard adds the new budget to the list and takes it out again
    // unless it is saved.
    if (wizard && wizard())
        LoadBudgetPanel();
}

void THomePage::BatchEnterClick()
{
    const TVtBatchEntryDlg &dialog = VtBatchEntryDlg();
    if (dialog.Run && dialog.Run(BusinessTag()))
        RefreshPage();
}

// --- the fixed shortcuts ----------------------------------------------------

void THomePage::LoadFixedLinks()
{
    const QString hot = QCoreApplication::applicationDirPath() + QStringLiteral("/images/homehot.png");
    if (QFileInfo(hot).isFile())
        imglight->setPixmap(QPixmap(hot).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imglight->hide();
    // All slots are hidden first, so a shortcut that was removed does not stay on the card, also
    // when no book object exists.
    for (int i = 0; i < 9; ++i) {
        fImages[i]->hide();
        fNames[i]->hide();
        fAmounts[i]->hide();
    }
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    const QDate month = FixListDate.Date();
    // The month as a range of dates, each category's lines of it one range
    // of the category's index (a test of the date's year and month texts
    // would read every line of the category).
    const QDate first(month.year(), month.month(), 1);
    // Both ends are whole days: the first of the month and the day before the first of the next,
    // which is right for months of every length and for December.
    const TReportSql window = VtSqlDayWindow(QStringLiteral("B.TranDate"), TDateTime::FromQDate(first),
                                             TDateTime::FromQDate(first.addMonths(1).addDays(-1)));
    // The outer join keeps shortcuts without entries in the month; their total is NULL. ABS is
    // taken per line, so lines of 100 and -30 count as 130. window.Text holds the placeholders for
    // window.Values, so both have to be passed together.
    TVtQueryPtr q = global->OpenSql(
        QStringLiteral("SELECT *  FROM (SELECT *  FROM InexFixFastLink) X LEFT JOIN (SELECT A.LinkID,"
                       "SUM(ABS((B.Credit-B.Debit)*C.Price))  AS MonthTotal FROM InexFixFastItem A,TranBill B,"
                       "ObjeCurrency C WHERE A.FastCategoryID=B.AcctID  AND B.CurrID=C.ObjeID")
            + window.Text + QStringLiteral(" GROUP BY A.LinkID)  Y ON X.ID=Y.LinkID"),
        window.Values);
    int slot = 0;
    // Nine slots exist, so further shortcuts are not shown.
    for (q->First(); !q->Eof() && slot < 9; q->Next(), ++slot) {
        const int id = q->FieldByName(QStringLiteral("ID")).AsInteger();
        fImages[slot]->setPixmap(HomeLinkPicture(q->FieldByName(QStringLiteral("ImgFile")).AsString()));
        fNames[slot]->setText(q->FieldByName(QStringLiteral("LinkName")).AsString());
        const TVtField total = q->FieldByName(QStringLiteral("MonthTotal"));
        // No lines gives an empty text, while lines that add up to zero show a zero.
        fAmounts[slot]->setText(total.IsNull() ? QString() : VtFormatMoney(total.AsCurrency()));
        for (QWidget *w : std::initializer_list<QWidget *>{fImages[slot], fNames[slot], fAmounts[slot]}) {
            w->setProperty("tag", id);
            w->show();
        }
    }
    lblcaption202->setText(QStringLiteral("固定收支-%1月").arg(month.month()));
    lblfixempty->setVisible(slot == 0);
}

void THomePage::MoveFixListMonth(int AMonths)
{
    // Moved by months from the date kept, and kept until a refresh on a later day.
    FixListDate = FixListDate.AddMonths(AMonths);
    LoadFixedLinks();
}

void THomePage::FixedLinkClick(int ALinkID)
{
    TGlobalObject *global = VtGlobalObject();
    // A slot without the property reads as 0 and is ignored.
    if (!global || ALinkID <= 0)
        return;
    QList<int> categories;
    // The join drops categories that no longer exist, so the list can be shorter than the
    // shortcut's items or empty.
    TVtQueryPtr q = global->OpenSql(
        QStringLiteral("SELECT A.FastCategoryID,B.CategoryName FROM InexFixFastItem A,InexCategory B WHERE "
                       "A.LinkID=:ID AND A.FastCategoryID=B.CategoryID"),
        QVariantList{ALinkID});
    for (q->First(); !q->Eof(); q->Next())
        categories << q->Fields(0).AsInteger();
    if (categories.isEmpty())
        return;
    std::unique_ptr<TTransact> tran;
    // A single category opens a plain income or expense entry with it filled in; type 0 is income,
    // anything else expense. Several open one split entry that holds them all in its category
    // list.
    if (categories.size() == 1) {
        const int type = global->InexCategoryList()->GetCategoryType(categories.first());
        tran = CreateTransact(type != 0 ? ttExpense : ttIncome, global);
        tran->SetCategoryID(categories.first());
    } else {
        tran = CreateTransact(ttSplit, global);
        if (auto *split = dynamic_cast<TSplitTransact *>(tran.get()))
            for (int id : categories)
                split->CategoryList() << QString::number(id);
    }
    // The dialog takes a grid; this empty one stands in, as the home page has no register.
    VtGrid scratch;
    // The entry moves the balances, the month's chart and the welcome line
    // as much as the panel's own month total.
    if (VtShowTransactDlg(tstNone, asAdd, *tran, &scratch, 0, 0))
        RefreshPage();
}

void THomePage::LoadWelcomeText()
{
    const TDateTime now = TDateTime::Now();
    const QDate today = now.Date();
    QString text = QStringLiteral("今天是%1年%2月%3日，农历").arg(today.year()).arg(today.month()).arg(today.day())
                   + GetLunarDateText(now) + QStringLiteral("。");
    if (TGlobalObject *global = VtGlobalObject()) {
        // Counts the records dated from the day FYStartOfYear gives for today; the day named as
        // the last entry comes from UpdateTime, not from TranDate.
        TVtQueryPtr q = global->OpenSql(
            QStringLiteral("SELECT COUNT(*),MAX(UpdateTime) FROM TranRecord WHERE TranDate>=:ADate"),
            QVariantList{ToVariant(VtDateTime()->FYStartOfYear(now))});
        const int count = q->Eof() ? 0 : q->Fields(0).AsInteger();
        // With no records MAX is NULL, so the sentence is left out rather than given a date.
        if (count > 0) {
            const QDate last = q->Fields(1).AsDateTime().Date();
            text += QStringLiteral("今年您已记账%1笔，上次记账是%2月%3日。").arg(count).arg(last.month()).arg(last.day());
        }
    }
    lblbillcount->setText(text);
    QString motto = kDefaultMotto;
    if (TVtProgram *program = VtProgramObject())
        motto = program->UserHabit()->ReadString(kWelcomeSection, QStringLiteral("MOTTO"), kDefaultMotto);
    lblmotto->setText(motto);
}

// --- navigation and entry ---------------------------------------------------

void THomePage::GotoFastAcct(int AAcctID)
{
    ShowPage(GetAcctPageTag(AAcctID), AAcctID);
}

void THomePage::GotoFastTran(TTranType ATranType)
{
    std::unique_ptr<TTransact> tran = CreateTransact(ATranType, VtGlobalObject());
    VtGrid scratch;
    if (VtShowTransactDlg(tstNone, asAdd, *tran, &scratch, 0, 0))
        RefreshPage();
}

void THomePage::NewAcctClick(int AAcctType)
{
    const TVtAddAccountWizard wizard = VtAddAccountWizard();
    if (!wizard)
        return;
    // Only the first of the returned IDs is followed; an empty list ends here without a page
    // change.
    const QList<int> ids = wizard(window(), AAcctType);
    if (ids.isEmpty())
        return;
    const int id = ids.first();
    TGlobalObject *global = VtGlobalObject();
    // An ID the account list knows opens that account's own page; any other goes to the grid list
    // page with the ID.
    if (global && AcctList(*global)->FindItemID(id))
        ShowPage(GetAcctPageTag(id), id);
    else
        ShowPage(ptAcctGridListPage, id);
    if (QWidget *top = window()) {
        top->raise();
        top->activateWindow();
    }
}

// --- layout and look --------------------------------------------------------

void THomePage::ArrangePanels()
{
    // A resize can arrive before the constructor has made the scroller.
    if (!PageScroller)
        return;
    const int width = PageScroller->viewport()->width();
    // The tallest of the five panels sets one height for all, so they line up; the hints change
    // with the texts, hence the call after each refresh.
    const int bodyHeight = std::max({pnlcashbank->sizeHint().height(), pnlinvest->sizeHint().height(),
                                     pnldebt->sizeHint().height(), pnlassetdebt->sizeHint().height(),
                                     pnlfastbutton->sizeHint().height()});
    const int headerHeight = lblcaption100->parentWidget()->sizeHint().height();
    const QMargins m = pnl100->layout()->contentsMargins();
    const int overviewHeight = m.top() + headerHeight + pnl100->layout()->spacing() + bodyHeight + m.bottom();
    THomeLeast least = LeastWidths();
    THomeLayout l = HomeArrangePanels(width, !pnl202->isHidden(), overviewHeight, least);
    // A narrow card wraps its captions and hints onto more lines: it grows
    // rather than squeeze the wheels between them.
    least.PlanHeight = PlanHeightFor(l.Plan.width());
    // The second pass changes heights only: PlanHeight has no part in the widths, so the card
    // width just measured still holds.
    if (least.PlanHeight > l.Plan.height())
        l = HomeArrangePanels(width, !pnl202->isHidden(), overviewHeight, least);
    pnlcontent->resize(l.Overview.width(), l.ContentHeight);
    pnl100->setGeometry(l.Overview);
    pnl101->setGeometry(l.Plan);
    pnl201->setGeometry(l.Chart);
    pnl102->setGeometry(l.Invest);
    pnl202->setGeometry(l.FixedLinks);
    FOverviewBody->setMinimumHeight(bodyHeight);
    // Goals and budget side by side under the welcome line.
    pnl101->layout()->activate();
    // Read only after the layout was activated; before that the body could still have its old
    // size.
    const int planHeight = pnl101body->height();
    const THomePlanHalves halves = HomePlanHalves(pnl101body->width());
    pnl101_1->setGeometry(halves.Goal.left(), 0, halves.Goal.width(), planHeight);
    pnl101_2->setGeometry(halves.Budget.left(), 0, halves.Budget.width(), planHeight);
    // Shares of 40, 30 and 30 percent with a floor of 40 pixels: a viewport of 300 gives 120, 90
    // and 88. VtRefitColumns then has the last word.
    GridGoal->SetColWidths(1, std::max(GridGoal->viewport()->width() * 40 / 100, 40));
    GridGoal->SetColWidths(2, std::max(GridGoal->viewport()->width() * 30 / 100, 40));
    GridGoal->SetColWidths(3, std::max(GridGoal->viewport()->width() * 30 / 100 - 2, 40));
    VtRefitColumns(GridGoal);
    // The figure panels and the entry buttons inside the overview's body.
    const int bodyWidth = l.Overview.width() - m.left() - m.right();
    QFrame *figures[] = {pnlcashbank, pnlinvest, pnldebt, pnlassetdebt};
    // The layout counts x from the overview's edge with a first gap of 7; inside the body that gap
    // is taken off again, so the first panel starts at 0.
    for (int i = 0; i < 4; ++i)
        figures[i]->setGeometry(l.Figures[i].left() - 7, 0, l.Figures[i].width(), bodyHeight);
    const int fastLeft = l.FastButtons.left() - 7;
    pnlfastbutton->setGeometry(fastLeft, 0, std::max(bodyWidth - fastLeft, 0), bodyHeight);
    // Never wider than the grid shows without a horizontal scroll bar.
    const int colWidth = std::min(l.InvestColWidth, (GridMaster->viewport()->width() - 1) / 9);
    // Only a grouped grid has figures to spread. Columns of width 0 were hidden on purpose and
    // stay so; the first and the last column are left out.
    if (GridMaster->GroupColumn() >= 0) {
        for (int c = 1; c <= GridMaster->ColCount() - 2; ++c) {
            if (GridMaster->ColWidths(c) > 0)
                GridMaster->SetColWidths(c, colWidth);
        }
    }
    // Shares of the width, each column as wide as its figures: the holdings
    // scroll sideways rather than cut one.
    VtRefitColumns(GridMaster);
}

THomeLeast THomePage::LeastWidths() const
{
    THomeLeast least;
    // Every figure whole, its sign included: the figure panels are as wide as
    // their widest caption and amount.
    for (QFrame *panel : {pnlcashbank, pnlinvest, pnldebt, pnlassetdebt})
        least.Figure = std::max(least.Figure, panel->minimumSizeHint().width());
    // The layout places the body's panels from the overview's edge, 7 pixels
    // in and 8 short of it; the body itself lies inside the card's margins.
    const QMargins m = pnl100->layout()->contentsMargins();
    // The layout grants width - left - 8, but the panel really gets the body's width less left -
    // 7, which is 15 more minus the card's margins. With margins of 9 on each side a panel of 100
    // pixels therefore has to ask for 100 + 18 - 15 = 103.
    least.FastButtons = pnlfastbutton->minimumSizeHint().width() + m.left() + m.right() - 15;
    // The plan card's halves hold their invitations and the goals' columns.
    int half = std::max(pnlnogoal->minimumSizeHint().width(), pnlnobudget->minimumSizeHint().width());
    // The goals' columns count at the width their contents need, not at their present one, plus
    // the grid's frame and the half's margins.
    int goals = 0;
    for (int c = 0; c < GridGoal->ColCount(); ++c)
        goals += VtColumnNeed(GridGoal, c).Width;
    const QMargins g = pnl101_1->layout()->contentsMargins();
    half = std::max(half, goals + 2 * GridGoal->frameWidth() + g.left() + g.right());
    // The budget's half holds its two wheels side by side at their least.
    auto *budget = static_cast<QGridLayout *>(pnl101_2->layout());
    half = std::max(half, barinbudget->minimumSizeHint().width() + barexbudget->minimumSizeHint().width()
                              + budget->horizontalSpacing());
    // Both halves have to be as wide as the needier one. With a half of 200 and card sides of 20
    // the page needs 20 + 400 + 15 + 6 + 421 = 862 pixels.
    least.Width = PlanCardSide() + 2 * half + 15 + kPanelGap + kRightWidth;
    return least;
}

int THomePage::PlanCardSide() const
{
    const QMargins p = pnl101->layout()->contentsMargins();
    // The part of the card's width its body cannot use: both margins and both frame lines.
    return p.left() + p.right() + 2 * pnl101->frameWidth();
}

// Measuring here changes the widgets: the wheels get their fixed width and the body its least
// height, because the layouts only answer for the state they are in. ArrangePanels sets the card's
// geometry afterwards from the same width.
int THomePage::PlanHeightFor(int ACardWidth)
{
    const THomePlanHalves halves = HomePlanHalves(std::max(ACardWidth - PlanCardSide(), 0));
    for (TProgressWheel *wheel : {barinbudget, barexbudget})
        wheel->setFixedWidth(halves.WheelWidth);
    // The budget's rows at their half's width: the captions and hints at
    // the lines they wrap onto, each wheel at its least (the wheels' row
    // takes whatever the card has beyond that).
    QLayout *budget = pnl101_2->layout();
    // Wrapped labels make a layout's height depend on its width; without such a label the plain
    // size hint is the answer.
    const int budgetHeight = budget->hasHeightForWidth() ? budget->totalHeightForWidth(halves.Budget.width())
                                                         : budget->totalSizeHint().height();
    pnl101body->setMinimumHeight(budgetHeight);
    QLayout *card = pnl101->layout();
    return card->hasHeightForWidth() ? card->totalHeightForWidth(ACardWidth) : card->totalSizeHint().height();
}

void THomePage::resizeEvent(QResizeEvent *event)
{
    TCommPage::resizeEvent(event);
    ArrangePanels();
}

// Serves four kinds of object in turn: figure labels, shortcut pictures, the shared highlight and
// the scroller's viewport. Apart from an opening key and the wheel, events are passed on to the
// base class after they were used.
bool THomePage::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (FFigurePopups.contains(watched)) {
        // The balloon opens on hover as on click, and on Enter from the keyboard.
        const bool key = type == QEvent::KeyPress
                         && QList<int>{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}.contains(
                             static_cast<QKeyEvent *>(event)->key());
        if (type == QEvent::Enter || type == QEvent::MouseButtonRelease || key) {
            ShowFigurePopup(static_cast<QLabel *>(watched));
            // The key is used up here; mouse events go on, so the label still gets them.
            if (key)
                return true;
        }
    }
    if (auto *picture = qobject_cast<QLabel *>(watched); picture && fImages.contains(picture)) {
        if (type == QEvent::Enter) {
            // The highlight covers the picture under the mouse and stands for it.
            imglight->setGeometry(picture->geometry());
            // The highlight then lies over the picture and receives the click in its place, so it
            // needs the same shortcut ID.
            imglight->setProperty("tag", picture->property("tag"));
            if (imglight->pixmap().isNull())
                imglight->setPixmap(picture->pixmap());
            imglight->show();
            imglight->raise();
        } else if (type == QEvent::MouseButtonRelease) {
            FixedLinkClick(picture->property("tag").toInt());
        }
    }
    if (watched == imglight) {
        // The highlight hides the picture from the mouse, so leaving is noticed here and not on
        // the picture.
        if (type == QEvent::Leave)
            imglight->hide();
        else if (type == QEvent::MouseButtonRelease)
            FixedLinkClick(imglight->property("tag").toInt());
    }
    // The panels follow the scroller's visible width.
    if (PageScroller && watched == PageScroller->viewport() && event->type() == QEvent::Resize)
        ArrangePanels();
    // Replaces the scroll area's own wheel handling by 15 pixels an event. A negative delta, the
    // wheel turned towards the user, scrolls down; the event is consumed even when the vertical
    // delta is 0.
    if (PageScroller && watched == PageScroller->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = PageScroller->verticalScrollBar();
        const int delta = wheel->angleDelta().y();
        if (delta < 0)
            bar->setValue(bar->value() + kWheelStep);
        else if (delta > 0)
            bar->setValue(bar->value() - kWheelStep);
        return true;
    }
    return TCommPage::eventFilter(watched, event);
}

void THomePage::LoadSkinColor()
{
    TCommPage::LoadSkinColor();
    // The chart stands on the page's own surface of the current skin.
    if (chtAcct)
        chtAcct->setBackgroundBrush(palette().color(QPalette::Base));
}

void RegisterHomeClasses()
{
    // TargetAvailable looks classes up by the name in the form list, so this name has to match the
    // entry there.
    VtFormClasses().RegisterClass<THomePage>(QStringLiteral("THomePage"));
    VtRegisterCommand(QStringLiteral("actcustomhome"), ExecuteCustomHomeForm);
}
