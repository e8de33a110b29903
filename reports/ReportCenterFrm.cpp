/*
 * Builds an index page from a static table: four foldable panels are made first, then each table
 * row becomes a dot, a link button and a shortened description in its panel's grid. A click reads
 * the report code stored on the button, a second table turns that code into a page tag, and the
 * page for that tag is shown. The two tables meet only through the code text, so a code must be
 * spelled alike in both. The buttons collected on the way are measured at the end to line the
 * panels up, so that step has to follow the loop that creates them.
 */
#include "ReportCenterFrm.h"

#include "VtCommandGate.h"
#include "VtScrolledPage.h"

#include "VtTheme.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A description cut with an ellipsis when it does not fit.
class TElidedLabel : public QLabel
{
public:
    TElidedLabel(const QString &AText, QWidget *AParent) : QLabel(AParent), FFull(AText)
    {
        setToolTip(AText);
        setMinimumWidth(40);
        // With the Ignored policy the text's own width has no say in the layout: the label takes
        // what its column is given, down to the 40 pixels above, and a long description cannot
        // widen the page.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel::setText(AText);
    }
    QString FullText() const { return FFull; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // The cut is made from FFull, not from the text on display, so a label that grows again
        // gets its lost words back.
        QLabel::setText(fontMetrics().elidedText(FFull, Qt::ElideRight, width()));
    }

private:
    QString FFull;
};

// One row of the index. Panel is used unchecked as an index into the constructor's panels, dots
// and lastInPanel arrays, so it must stay within 0 to 3 and follow their order.
struct TReportLink
{
    int Panel; // 0 inex, 1 invest, 2 asset/debt, 3 analysis
    const char *Caption;
    const char *Code;
    const char *Description;
};

// The order here is the order of the rows within a panel and of the entries in Links. Captions and
// descriptions are decoded with fromUtf8, so these literals must reach the program as UTF-8.
const TReportLink kLinks[] = {
    {0, "收支统计表", "RPMASTERINEX", "对一段时间内的收支活动按分类进行统计"},
    {0, "收支明细表", "RPDETAILINEX", "查询一段时间内的收支明细账"},
    {0, "年度收支统计表", "RPYEARINEX", "统计年度收支情况"},
    {0, "收支按人员标签商家统计", "RPPAYEEINEX", "对收支活动按人员、标签、商家（地点）进行统计"},
    {0, "两段时间收支对比表", "RPCOMPAREINEX", "将两个时间段内的日常收支情况进行比较"},
    {0, "预算执行情况表", "RPBUDGETINEX", "将预算与实际收支进行比较"},
    {0, "生活成本与收益统计", "RPMARGINCOST", "以月为单位计算实际生活所需平均支出与收入"},
    {1, "各项投资一览表", "RPMASTERINVEST", "所有投资的情况，了解持仓、成本、现值及盈亏"},
    {1, "投资活动统计表", "RPYEARINVEST", "分月、分季方式统计各类投资活动"},
    {1, "投资活动明细表", "RPDETAILINVEST", "一段时间内，所有投资交易活动明细"},
    {1, "投资盈亏费用统计表", "RPINVESTINEX", "分时间段统计各项投资盈亏及费用"},
    {1, "投资市值走势图", "RPINVESTTREND", "了解各项投资市值走势情况"},
    {2, "资产负债表", "RPBALANCE", "统计家庭的各项资产及债权债务"},
    {2, "月资产负债趋势", "RPMONTHASSET", "对月资产、负债、净资产的趋势进行分析对比"},
    {2, "流动资金表", "RPCASHBALANCE", "查询流动资金分布情况"},
    {2, "资金变动明细表", "RPDETAILCASHTRAN", "流动资金账户交易变动情况，包括收入、支出、转账等"},
    {3, "财务状况分析", "RPFINANCEINDEX", "对您的财务状况进行指标分析"},
};

// Pairs a report code with its page. Code has to be written in upper case, because the text looked
// up is upper-cased before the comparison.
struct TCodePage
{
    const char *Code;
    TPageTag Tag;
};

// The codes with a report page, in the order they are compared. The codes
// of inventory, debts and rights and other investments name no page.
const TCodePage kCodes[] = {
    {"RPMASTERINEX", ptReportMasterInexPage},       {"RPDETAILINEX", ptReportDetailInexPage},
    {"RPDETAILCASHTRAN", ptReportDetailCashTranPage}, {"RPYEARINEX", ptReportYearInexPage},
    {"RPCOMPAREINEX", ptReportCompareInexPage},     {"RPPAYEEINEX", ptReportPayeeInexPage},
    {"RPBUDGETINEX", ptReportBudgetInexPage},       {"RPMARGINCOST", ptReportMarginCostPage},
    {"RPMASTERINVEST", ptReportMasterInvestPage},   {"RPYEARINVEST", ptReportYearInvestPage},
    {"RPDETAILINVEST", ptReportDetailInvestPage},   {"RPINVESTINEX", ptReportInvestInexPage},
    {"RPINVESTTREND", ptReportInvestTrendPage},     {"RPBALANCE", ptReportBalancePage},
    {"RPCASHBALANCE", ptReportCashBalancePage},     {"RPMONTHASSET", ptReportMonthAssetPage},
    {"RPFINANCEINDEX", ptReportFinanceIndexPage},
};

} // namespace

TReportCenterPage::TReportCenterPage(QWidget *parent) : TCommPage(parent)
{
    TopicID = QStringLiteral("TReportCenter");
    // A window too low for the panels scrolls the page; no row is squeezed
    // below its text.
    QWidget *content = VtNewScrolledContent(pnlbackgroud, QStringLiteral("pnlcontent"));
    auto *layout = new QVBoxLayout(content);
    // Must exist before the first NewPanel call, which makes it the parent of the panel.
    FColumns = new QWidget(content);
    FColumns->setObjectName(QStringLiteral("pnlcolumns"));
    layout->addWidget(FColumns);
    layout->addStretch(1);

    pnlinex = NewPanel(QStringLiteral("pnlinex"), QStringLiteral("收入支出"));
    pnlinvest = NewPanel(QStringLiteral("pnlinvest"), QStringLiteral("投资理财"));
    pnlassetdebt = NewPanel(QStringLiteral("pnlassetdebt"), QStringLiteral("资产债务"));
    pnlanalyse = NewPanel(QStringLiteral("pnlanalyse"), QStringLiteral("财务分析"));
    QFrame *panels[] = {pnlinex, pnlinvest, pnlassetdebt, pnlanalyse};

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/images/");
    const QPixmap dots[] = {QPixmap(folder + QStringLiteral("bluedot.png")), QPixmap(folder + QStringLiteral("reddot.png")),
                            QPixmap(folder + QStringLiteral("greendot.png")),
                            QPixmap(folder + QStringLiteral("greendot.png"))};
    QWidget *lastInPanel[std::size(panels)] = {};
    for (const TReportLink &link : kLinks) {
        QFrame *panel = panels[link.Panel];
        auto *grid = static_cast<QGridLayout *>(panel->findChild<QWidget *>(QStringLiteral("body"))->layout());
        // An empty QGridLayout already counts one row, so a panel's first report lands in row 1.
        // The addWidget calls below raise the count for the next one.
        const int row = grid->rowCount();
        auto *dot = new QLabel(panel);
        dot->setFixedWidth(16);
        // If the image could not be loaded the label stays blank, but its fixed width still keeps
        // the links in line.
        if (!dots[link.Panel].isNull())
            dot->setPixmap(dots[link.Panel]);
        auto *label = new QToolButton(panel);
        const QString code = QString::fromLatin1(link.Code);
        label->setObjectName(code.toLower());
        label->setText(QString::fromUtf8(link.Caption));
        // LinkClick reads the code back from this property, so the two names must match.
        label->setProperty("LinkText", code);
        label->setAutoRaise(true);
        label->setCursor(Qt::PointingHandCursor);
        VtSetTextRole(label, QStringLiteral("link"));
        connect(label, &QToolButton::clicked, this, [this, label] { LinkClick(label); });
        // A report that is not built yet is shown but cannot be opened.
        TPageTag target = ptHomePage;
        if (ReportPageOfCode(code, target))
            VtGateCommand(label, VtNeedsPage(target));
        auto *description = new TElidedLabel(QString::fromUtf8(link.Description), panel);
        VtSetTextRole(description, QStringLiteral("secondary"));
        grid->addWidget(dot, row, 0);
        grid->addWidget(label, row, 1);
        grid->addWidget(description, row, 2);
        Links << label;
        Dots << dot;
        // Tab walks a group's reports right after its head, not all heads
        // first.
        QWidget *&last = lastInPanel[link.Panel];
        // The first report of a panel is chained to the head button, found by the name NewPanel
        // gave it; later ones follow the report before. In pnlinex this gives pnlinexhead,
        // rpmasterinex, rpdetailinex and so on.
        if (!last)
            last = panel->findChild<QToolButton *>(panel->objectName() + QStringLiteral("head"));
        if (last)
            QWidget::setTabOrder(last, label);
        last = label;
    }
    for (QFrame *panel : panels)
        static_cast<QGridLayout *>(panel->findChild<QWidget *>(QStringLiteral("body"))->layout())->setColumnStretch(2, 1);
    // Two columns of panels sharing the page's width, each panel as high as
    // its reports (or its title, folded).
    auto *columns = new QHBoxLayout(FColumns);
    columns->setContentsMargins(0, 0, 0, 0);
    // The left column holds panels 0 and 3, the right one 1 and 2, so the position on the page
    // does not follow the panel numbers. The stretch below each pair takes the spare height when a
    // panel is folded.
    for (const auto &column : {std::pair{pnlinex, pnlanalyse}, std::pair{pnlinvest, pnlassetdebt}}) {
        auto *stack = new QVBoxLayout;
        stack->addWidget(column.first);
        stack->addWidget(column.second);
        stack->addStretch(1);
        columns->addLayout(stack, 1);
    }
    AdjustPanel();
}

TReportCenterPage::~TReportCenterPage() = default;

// Makes a titled frame with an empty grid under it. The names given here are part of the contract:
// the constructor and AdjustPanel find the grid through the child called "body", and the tab order
// finds the title as AName plus "head".
QFrame *TReportCenterPage::NewPanel(const QString &AName, const QString &ACaption)
{
    auto *panel = new QFrame(FColumns);
    panel->setObjectName(AName);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(panel);
    auto *head = new QToolButton(panel);
    head->setObjectName(AName + QStringLiteral("head"));
    head->setText(ACaption);
    head->setCheckable(true);
    // Set before the toggled handler is connected, so the handler does not run for the initial
    // state; the open arrow is therefore set by hand below.
    head->setChecked(true);
    head->setAutoRaise(true);
    head->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    head->setArrowType(Qt::DownArrow);
    VtSetTextRole(head, QStringLiteral("section"));
    layout->addWidget(head);
    auto *body = new QWidget(panel);
    body->setObjectName(QStringLiteral("body"));
    new QGridLayout(body);
    layout->addWidget(body);
    // a panel can be folded to its title, never closed
    connect(head, &QToolButton::toggled, this, [this, head, body](bool open) {
        body->setVisible(open);
        head->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    return panel;
}

// The panels have separate grids, which share no column widths, so the common width is set on each
// of them. If the widest buttons of two panels want 120 and 180 pixels, both get 180.
void TReportCenterPage::AdjustPanel()
{
    // Every panel's descriptions start at one place: the reports' column
    // as wide as the widest report of them all.
    int widest = 0;
    for (QToolButton *link : std::as_const(Links))
        widest = std::max(widest, link->sizeHint().width());
    for (QFrame *panel : {pnlinex, pnlanalyse, pnlinvest, pnlassetdebt})
        static_cast<QGridLayout *>(panel->findChild<QWidget *>(QStringLiteral("body"))->layout())
            ->setColumnMinimumWidth(1, widest);
}

// Searches the table from the top and stops at the first match: " rpbalance " becomes "RPBALANCE"
// and yields ptReportBalancePage. When nothing matches, APageTag keeps the value the caller put
// in, so only the result tells whether it may be used.
bool TReportCenterPage::ReportPageOfCode(const QString &ACode, TPageTag &APageTag)
{
    const QString code = ACode.trimmed().toUpper();
    for (const TCodePage &c : kCodes) {
        if (code == QLatin1String(c.Code)) {
            APageTag = c.Tag;
            return true;
        }
    }
    return false;
}

void TReportCenterPage::OpenReportByCode(const QString &ACode)
{
    TPageTag tag = ptHomePage;
    if (ReportPageOfCode(ACode, tag))
        ShowPage(tag, 0);
}

void TReportCenterPage::LinkClick(QToolButton *ALink)
{
    OpenReportByCode(ALink->property("LinkText").toString());
}
