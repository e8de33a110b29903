/*
 * Builds a one-page table of nine household finance ratios, each with its formula, result, mark
 * against a suggested range and explanation. ShowGrid drives a build: it empties the grid, loads
 * the year's income once, lets one Fill method per index write its two rows, then drops the shared
 * figures and puts the button on the salary row. Each Fill method calls WriteTexts first, which
 * also wipes the old result and mark, and then computes, writes and, except for the salary share,
 * judges its figure. The flow ratios follow the year in vclyear, while the liquidity ratio counts
 * its months back from today.
 */
#include "ReportFinanceIndexFrm.h"

#include "RptFinanceIndexSetSalary.h"
#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTheme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace {

// Grid columns in display order. The width, name and header lists are written in this same order,
// and the explanation cell is merged from colFormula through colSet, so a new column must be added
// in all of them. colCount stays last because it serves as the number of columns.
enum : int { colID, colName, colFormula, colValue, colFlag, colStandard, colMeaning, colSet, colCount };

// Must equal the row ShowGrid passes to FillSalaryIndex: the button is placed on this row and a
// click refills it.
constexpr int kSalaryRow = 5;

// The fixed texts of one index, stored as UTF-8 and turned into QString with fromUtf8 when
// written.
struct TIndexText
{
    const char *Name;
    const char *Formula;
    // Display text only. The limits that decide the mark are written separately in each Fill
    // method, so a changed range has to be changed in both places.
    const char *Standard;
    const char *Meaning;
    // The long text, shown in the merged cell on the row below the index.
    const char *Explain;
};

// The position is the index number less one: index 4, the debt ratio, is entry 3. Reordering
// entries would put texts beside another index's result.
const TIndexText kIndexTexts[9] = {
    {"消费比例", "总消费/总收入", "0.4-0.6", "我们可花多少钱？",
     "这个数值在0.4-0.6比较合适。换句话说，每月应该把4-6成的收入积攒下来，用于投资或其它支出。这个指标告诉我们每月应该"
     "攒下多少钱。不能只花不挣也不能只挣不花，如果您消费比例大于100%，说明您是标准的月光族。"},
    {"流动性比例", "流动性资产/每月支出", "3-6", "银行该放多少钱？",
     "流动性资产是指能迅速变现而不会带来损失的资产，比如现金、活期存款、货币基金等，该指标用来反映家庭资产配置抵御突发"
     "意外情况的能力。该比例在3－6之间浮动较为适宜，即家庭的流动性资产足以应付家庭3至6个月日常支出的需要，比例过高则表"
     "明资金相对闲置，过于强调流动性而牺牲了资产的收益率，过低则会给正常的生活保障带来风险。"},
    {"工资收入比例", "工资收入/总收入", "越低越好", "你的财务自由度？",
     "这个数值越低越好。当这个值为零，则意味着我们无需通过自身体力和脑力的工作而维持生活，而是完全依靠我们的投资就可以获"
     "取足够的收入，也就意味着我们已经达到了财务自由。因此，每个人要及早树立理财意识，通过增加理财收入提高家庭财务自由度"
     "，你不单会财务自由，人生也会更加自由惬意。"},
    {"资产负债比例", "总负债/总资产", "小于50%", "是否会因为负债太多引发风险？",
     "一般情况下，家庭资产负债率应控制在50%以下。如果负债占家庭总资产比例过高，债务本金利息等费用支出偏多，将减低家庭现"
     "金净流入，侵蚀家庭的资产，在一些突发情况下（如家庭成员失业、重病）更可能引发“经济危机”，甚至造成家庭财务“资不"
     "抵债”。"},
    {"储蓄比率", "家庭年储蓄额（包括投资等广义上的储蓄）/年收入", "0.4左右", "家庭控制开支和资产积累的能力",
     "以中等收入家庭为例，一般情况下该比例以0.4为宜，即家庭收入中60%用于消费开支，满足日常生活需要，40%用于储蓄积累，以"
     "应付将来子女教育、医疗、养老等大宗支出需要。该比例过大将降低生活品质，比例过小则影响资产积累增值，进而影响未来的生"
     "活需要。"},
    {"投资与净资产比率", "投资资产/净资产", "大于0.5", "衡量家庭资产的增值潜力",
     "该比例大于0.5为佳，说明家庭的投资渠道较多，家庭财富增值的能力较强。例如刚参加工作不久就倾其所有甚至负债进行购房的"
     "年轻人，该项比例将会比较低，尽管迫于无奈，但也应该随着年岁的增长主动加大净资产中投资性资产的比例，增强家庭财富增值"
     "的能力，否则将无力解决医疗、养老等一系列今后必须面对的现实问题。"},
    {"固定资产比率", "固定资产/总资产", "小于0.6", "反映家庭财产变现能力的高低",
     "该指标应尽量低于0.6，指标过高表明家庭资产大多以不能即时变现或变现价值损失很大的资产为主，流动性不足，遇到突发情况"
     "，一些临时性的大宗支出需求将很难满足，存在一定隐患。"},
    {"债务偿还比率", "年偿还负债数/年收入", "小于1/3", "衡量家庭负债与收入是否配比",
     "一般来说，债务偿还比率应小于1/3，即偿债额不应超过家庭收入的1/3，否则将直接影响到家庭生活质量、降低抵御风险的能力。"},
    {"保费支出比率", "年保费支出/年收入", "5%至15%之间", "衡量家庭保障是否合理",
     "如果低于合理范围，家庭可能未获得足够的保险保障。建议在理财顾问的帮助下，根据家庭的具体情况选择合适的保险。"},
};

// part ÷ whole to four decimals; 0 when the whole is 0.
Money Ratio(Money APart, Money AWhole)
{
    return AWhole.IsZero() ? Money() : APart / AWhole;
}

// To the nearest whole number, halves to the even one.
Money RoundWholeEven(Money AValue)
{
    // The raw value counts ten-thousandths, so dividing it by the scale leaves whole units: 6.5
    // becomes 6 and 7.5 becomes 8.
    return Money::FromUnits(VtDivRoundHalfEven(AValue.Raw(), Money::Scale));
}

// A figure at two places, as the grid shows it (half away from zero, as
// the text is written): the mark is judged on this very figure, so a result
// and its mark never disagree at a mark's edge.
Money Shown(Money AValue)
{
    // With an upper limit of 0.60, a ratio of 0.6049 is shown as 0.60 and counts as within, while
    // 0.6050 is shown as 0.61 and counts as above.
    return RoundToCents(AValue);
}

// A share in percent at two places: part x 100 ÷ whole.
Money Percent(Money APart, Money AWhole)
{
    // For a part of 30 and a whole of 400 this is 3000 / 400 = 7.50, which PercentText writes as
    // "7.50%".
    return AWhole.IsZero() ? Money() : Shown((APart * int64_t(100)) / AWhole);
}

// A result written by its index's kind: a ratio with two places ("0.24"),
// months of expense whole ("7"), a share in percent with two places
// ("3.65%"); "—" where the ratio has no meaning (no income, no net worth).
QString RatioText(Money AShown)
{
    return AShown.ToFixed(2);
}

QString PercentText(Money AShown)
{
    return AShown.ToFixed(2) + QStringLiteral("%");
}

// Used where income or net worth is zero or negative, so that the cell does not look like a real
// result of 0.00.
const QString kNoRatio = QStringLiteral("—");

QString MarkIcon(TFinanceMark AMark)
{
    // Without a default branch the compiler can warn when a new mark has no picture here. fmNone
    // ends in the empty name, but SetMark removes the icon in that case and does not ask for one.
    switch (AMark) {
    case fmAbove:
        return QStringLiteral("markabove");
    case fmBelow:
        return QStringLiteral("markbelow");
    case fmWithin:
        return QStringLiteral("markwithin");
    case fmNone:
        break;
    }
    return QString();
}

// The mark column: its picture centred in the cell.
class TCentredIconDelegate : public TVtItemDelegate
{
public:
    using TVtItemDelegate::TVtItemDelegate;

    // Draws the cell in two passes: the style paints everything except the icon, then the icon is
    // painted in the middle of the cell, where the style would have placed it beside the text.
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QStyleOptionViewItem opt = AOption;
        // Fills the copy from the model, icon included, so it must run before the icon is taken
        // out.
        initStyleOption(&opt, AIndex);
        const QIcon icon = opt.icon;
        opt.icon = QIcon();
        // Clearing the flag along with the icon keeps the style from reserving room for a
        // decoration.
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, APainter, widget);
        if (icon.isNull())
            return;
        // The view normally supplies the icon size; 16 by 16 stands in when it has none.
        const QSize size = opt.decorationSize.isValid() ? opt.decorationSize : QSize(16, 16);
        QRect r(QPoint(0, 0), size);
        r.moveCenter(opt.rect.center());
        icon.paint(APainter, r);
    }
};

} // namespace

// Lays out the year box and the two buttons, then sets up the columns that later builds only
// refill. The rows come with ShowGrid.
TReportFinanceIndexPage::TReportFinanceIndexPage(QWidget *parent) : TReportBasicForm(parent)
{
    lblreporttitle->setText(QStringLiteral("家庭财务指标分析"));
    // No filter and no chart: the task panel has nothing to offer.
    pnlcommleft->hide();

    auto *options = new QHBoxLayout(OptionStrip());
    options->setContentsMargins(0, 0, 0, 0);
    auto *yearLabel = new QLabel(QStringLiteral("分析年度："), OptionStrip());
    vclyear = new QSpinBox(OptionStrip());
    vclyear->setObjectName(QStringLiteral("vclyear"));
    vclyear->setRange(1900, 2999);
    vclyear->setValue(TDateTime::Today().Year());
    yearLabel->setBuddy(vclyear);
    btnexport = new QPushButton(atexport->text(), OptionStrip());
    btnexport->setObjectName(QStringLiteral("btnexport"));
    // The buttons trigger the form's existing actions, so export and print run through one path
    // however they are started.
    connect(btnexport, &QPushButton::clicked, atexport, &QAction::trigger);
    btnprint = new QPushButton(atprint->text(), OptionStrip());
    btnprint->setObjectName(QStringLiteral("btnprint"));
    connect(btnprint, &QPushButton::clicked, atprint, &QAction::trigger);
    options->addWidget(yearLabel);
    options->addWidget(vclyear);
    options->addStretch(1);
    options->addWidget(btnexport);
    options->addWidget(btnprint);
    setTabOrder(vclyear, btnexport);
    setTabOrder(btnexport, btnprint);
    // Continues the chain year, export, print into the form's own vclredo; each call links just
    // one pair, so the order of the calls matters.
    setTabOrder(btnprint, vclredo);

    VtGrid *g = GridReport;
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setWordWrap(true);
    g->setAlternatingRowColors(true);
    // The columns must exist before the names, widths, delegate and resize mode below are set on
    // them.
    g->SetColCount(colCount);
    // The result column holds 需要设置 on one line.
    const int widths[colCount] = {0, 75, 127, 72, 39, 76, 151, 55};
    const char *names[colCount] = {"ID", "name", "formula", "value", "flag", "standard", "meaning", "set"};
    for (int c = 0; c < colCount; ++c) {
        g->SetColumnName(c, QString::fromLatin1(names[c]));
        g->SetColWidths(c, widths[c]);
    }
    // An index's name on one line: the column as wide as the longest.
    int nameWidth = widths[colName];
    // Measured in the grid's current font, with cell padding on both sides and two spare pixels.
    // The designed width remains the minimum.
    for (const TIndexText &t : kIndexTexts)
        nameWidth = std::max(nameWidth, g->fontMetrics().horizontalAdvance(QString::fromUtf8(t.Name))
                                            + 2 * VtThemeMetric::CellPadding + 2);
    g->SetColWidths(colName, nameWidth);
    g->SetColumnAlignment(colValue, Qt::AlignCenter);
    g->SetColumnAlignment(colFlag, Qt::AlignCenter);
    // The view does not take ownership of a column delegate, so the grid is given as its parent
    // and deletes it.
    g->setItemDelegateForColumn(colFlag, new TCentredIconDelegate(g));
    // The question column takes the room the page has beyond the design.
    g->horizontalHeader()->setSectionResizeMode(colMeaning, QHeaderView::Stretch);
}

TReportFinanceIndexPage::~TReportFinanceIndexPage() = default;

// Puts the year back to the current one after the base form's own initialisation.
void TReportFinanceIndexPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    vclyear->setValue(TDateTime::Today().Year());
}

// Rebuilds the whole table with painting switched off. There is no early return between the two
// setUpdatesEnabled calls, and a new one would have to switch painting back on.
void TReportFinanceIndexPage::ShowGrid()
{
    VtGrid *g = GridReport;
    g->setUpdatesEnabled(false);
    ClearGrid();
    // The explanation rows were merged by the previous build; they are split here and merged again
    // by WriteTexts.
    g->SplitAllCells();
    g->SetColCount(colCount);
    g->SetHeaders({QString(), QStringLiteral("指标名称"), QStringLiteral("指标公式"), QStringLiteral("结果"), QString(),
                   QStringLiteral("建议值"), QStringLiteral("含义"), QStringLiteral("设置")});
    // Row 0 is the header, followed by nine pairs of rows: index n stands on row 2n-1 and its
    // explanation on row 2n, so index 9 uses rows 17 and 18.
    g->SetRowCount(19);
    // The balances and the year's income serve several ratios; a later
    // recomputation of one row reads them afresh.
    FTotals.reset();
    FIncome.reset();
    // The reset above has to come first, since YearIncome returns the stored value whenever there
    // is one.
    FIncome = YearIncome();
    // Index rows are the odd ones; each call also fills the even row beneath it.
    FillConsumeIndex(1);
    FillLiquidIndex(3);
    FillSalaryIndex(5);
    FillDebtAssetIndex(7);
    FillSavingIndex(9);
    FillInvestIndex(11);
    FillFixedAssetIndex(13);
    FillRepayIndex(15);
    FillPremiumIndex(17);
    // Emptied again so that a refill after the salary dialog does not work with figures from this
    // build.
    FTotals.reset();
    FIncome.reset();
    AddSalaryButton();
    g->setUpdatesEnabled(true);
}

void TReportFinanceIndexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    // Drops whatever the base form chose to hide, leaving the index number as the one hidden
    // column.
    ClearHideCols();
    AddHideCol(colID);
}

// Prepares both rows of an index before its result is known. AID must be 1 to 9, as it is used
// unchecked to pick the texts.
void TReportFinanceIndexPage::WriteTexts(int ARow, int AID)
{
    VtGrid *g = GridReport;
    const TIndexText &t = kIndexTexts[AID - 1];
    g->SetCells(colID, ARow, QString::number(AID));
    g->SetCells(colName, ARow, QString::fromUtf8(t.Name));
    g->SetCells(colFormula, ARow, QString::fromUtf8(t.Formula));
    g->SetCells(colStandard, ARow, QString::fromUtf8(t.Standard));
    g->SetCells(colMeaning, ARow, QString::fromUtf8(t.Meaning));
    // Blanking the result and mark here lets a Fill method simply return when it has nothing to
    // show, as the liquidity index does without expense.
    g->SetCells(colValue, ARow, QString());
    SetMark(ARow, fmNone);
    const int explain = ARow + 1;
    // Covers the six columns from the formula to the settings column.
    g->MergeCells(colFormula, explain, colSet - colFormula + 1, 1);
    g->SetCells(colFormula, explain, QString::fromUtf8(t.Explain));
    // The texts are whole sentences: the rows grow to show them all.
    g->resizeRowToContents(ARow - 1);
    // Grid rows count the header as row 0, while the view's own row calls start at the first data
    // row, hence the minus one.
    g->setRowHeight(ARow - 1, std::max(g->rowHeight(ARow - 1), g->DefaultRowHeight()));
    // The least height of the explanation row; the measured text can only raise it.
    const int designed = (AID == 2 || AID == 6) ? 60 : 40;
    const int width = [g] {
        int w = 0;
        for (int c = colFormula; c <= colSet; ++c)
            w += g->ColWidths(c);
        return w;
    }();
    const QFontMetrics fm(g->font());
    // Measures the wrapped text at the merged cell's width less 8 pixels of margin. The 10000 is
    // just ample height, and the floor of 40 keeps the width usable when the columns are very
    // narrow.
    const QRect need = fm.boundingRect(QRect(0, 0, std::max(width - 8, 40), 10000), Qt::TextWordWrap | Qt::AlignLeft,
                                       QString::fromUtf8(t.Explain));
    g->setRowHeight(explain - 1, std::max(designed, need.height() + 8));
}

// Keeps the mark twice: as a number in the cell's object, which Mark reads back, and as the icon
// the delegate paints. Going through this method keeps the two in step.
void TReportFinanceIndexPage::SetMark(int ARow, TFinanceMark AMark)
{
    VtGrid *g = GridReport;
    g->SetObjects(colFlag, ARow, int(AMark));
    if (AMark == fmNone)
        g->RemoveCellIcon(colFlag, ARow);
    else
        g->SetCellIcon(colFlag, ARow, VtIcon(MarkIcon(AMark)));
}

TFinanceMark TReportFinanceIndexPage::Mark(int ARow) const
{
    const QVariant v = GridReport->Objects(colFlag, ARow);
    // A cell that was never given an object reads as unmarked.
    return v.isValid() ? TFinanceMark(v.toInt()) : fmNone;
}

void TReportFinanceIndexPage::MarkAbove(int ARow)
{
    SetMark(ARow, fmAbove);
}

void TReportFinanceIndexPage::MarkBelow(int ARow)
{
    SetMark(ARow, fmBelow);
}

void TReportFinanceIndexPage::MarkWithin(int ARow)
{
    SetMark(ARow, fmWithin);
}

Money TReportFinanceIndexPage::SqlMoney(const QString &ASql, const QVariantList &AValues) const
{
    // Read beside the window on a large book, with the refresh's others.
    return VarToCurrDef(ReportValue(TReportSql(ASql, AValues)));
}

Money TReportFinanceIndexPage::SqlMoney(const TReportSql &ASql) const
{
    return SqlMoney(ASql.Text, ASql.Values);
}

// Text to append to a statement that already has a WHERE condition and calls the ledger A. It has
// to stand before any GROUP BY.
TReportSql TReportFinanceIndexPage::YearCond() const
{
    // The year's days as a range of the date, which the ledger's date
    // indexes answer, where a function of the date reads every line.
    const int year = vclyear->value();
    return VtSqlDayWindow(QStringLiteral("A.TranDate"), TDateTime::FromQDate(QDate(year, 1, 1)),
                          TDateTime::FromQDate(QDate(year, 12, 31)));
}

// Total credits of the year on categories with InexAttr 1, converted by the currency's price. It
// returns the stored figure during a build but does not store one itself; ShowGrid does that.
Money TReportFinanceIndexPage::YearIncome() const
{
    if (FIncome)
        return *FIncome;
    return SqlMoney(TReportSql(QStringLiteral("SELECT SUM(A.Credit*C.Price) FROM Tranbill A,InexCategory B,"
                                              "ObjeCurrency C WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND "
                                              "B.InexAttr=1"))
                    + YearCond());
}

// Adds up the year's lines of two system categories, whose codes are first translated into
// category IDs. Each line counts by its size, whichever side it is booked on.
Money TReportFinanceIndexPage::CodeSum(int ACode1, int ACode2) const
{
    TVtCode &code = VtGlobalObject()->Code();
    TReportSql s = TReportSql(QStringLiteral("SELECT SUM(ABS(A.Debit+A.Credit)*C.Price) FROM Tranbill A,InexCategory B,"
                                             "ObjeCurrency C WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID"))
                   + YearCond() + QStringLiteral(" AND B.CategoryID IN (");
    // Values are bound in the order their places appear in the text, after those brought by
    // YearCond.
    s.Bind(code.InexSysID(ACode1));
    s += QStringLiteral(",");
    s.Bind(code.InexSysID(ACode2));
    s += QStringLiteral(")");
    return SqlMoney(s);
}

// Computes the balances at the first request and keeps them for the following indexes. The
// returned reference is valid only until FTotals is reset.
const TAcctBalanceType &TReportFinanceIndexPage::Totals()
{
    if (!FTotals) {
        TAcctBalanceType totals;
        AcctList(*VtGlobalObject())->CalcBalance(totals);
        FTotals = totals;
    }
    return *FTotals;
}

// Divides expense by income inside one statement. Results from 0.40 to 0.60 are within; 0.61 is
// the first one above.
void TReportFinanceIndexPage::FillConsumeIndex(int ARow)
{
    WriteTexts(ARow, 1);
    const Money r = Shown(SqlMoney(TReportSql(QStringLiteral("SELECT SUM(A.Debit*C.Price)/SUM(A.Credit*C.Price) FROM "
                                                             "Tranbill A,InexCategory B,ObjeCurrency C WHERE "
                                                             "A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND "
                                                             "B.InexAttr=1"))
                                   + YearCond()));
    GridReport->SetCells(colValue, ARow, RatioText(r));
    if (r > Money::FromRaw(6000))
        MarkAbove(ARow);
    else if (r >= Money::FromRaw(4000))
        MarkWithin(ARow);
    else
        MarkBelow(ARow);
}

// Tells how many months of average expense the liquid balances would cover. Money market funds are
// not taken from the totals but valued by their own query as quantity times currency price times
// fund price.
void TReportFinanceIndexPage::FillLiquidIndex(int ARow)
{
    WriteTexts(ARow, 2);
    const TAcctBalanceType &t = Totals();
    const Money fund = SqlMoney(
        QStringLiteral("SELECT SUM(A.Quantity*C.Price*D.Price) FROM AcctBalance A,AcctBasic B,ObjeCurrency C,"
                       "ObjeOpenFund D WHERE A.AcctID=B.AcctID AND A.CurrID=C.ObjeID AND A.ObjeID=D.ObjeID  AND "
                       "B.AcctType=21 AND D.ObjectClass=:Class"),
        QVariantList{QStringLiteral("货币型")});
    const Money liquid = t.Cash + t.Current + t.SecuCash + t.Fix + t.Juan + fund;
    // Seven whole calendar months before the current one.
    const QDate today = TDateTime::Today().Date();
    const QDate thisMonth(today.year(), today.month(), 1);
    // On 15 March 2024 the range runs from 1 August 2023 to 29 February 2024, which leaves out the
    // unfinished month.
    const QDate from = thisMonth.addMonths(-7);
    const QDate end = thisMonth.addDays(-1);
    const TReportSql range =
        GenDateRangeStr(QStringLiteral("A.TranDate"), TDateTime::FromQDate(from), TDateTime::FromQDate(end));
    // The inner query sums expense by month and the outer one divides by the number of months
    // found, not by seven. If only two months have lines, with 6000 in all, the average is 3000.
    const Money average =
        SqlMoney(QStringLiteral(" SELECT SUM(MSum)/Count(*) FROM (SELECT strftime('%Y',A.TranDate) AS TYear,"
                                "strftime('%m',A.TranDate) AS TMonth,SUM(A.Debit*C.Price) AS MSum FROM Tranbill A,"
                                "InexCategory B,ObjeCurrency C WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND "
                                "B.InexAttr=1")
                     + range.Text
                     + QStringLiteral(" GROUP BY strftime('%Y',A.TranDate),strftime('%m',A.TranDate))"),
                 range.Values);
    // Without expense there is no ratio and no mark.
    if (average.IsZero())
        return;
    // The rounded figure is also the one judged: 21000 over 3000 gives 7 and is above, while 6.5
    // rounds to 6 and is within.
    const Money months = RoundWholeEven(liquid / average);
    GridReport->SetCells(colValue, ARow, QString::number(months.Trunc()));
    if (months > Money::FromUnits(6))
        MarkAbove(ARow);
    else if (months >= Money::FromUnits(3))
        MarkWithin(ARow);
    else
        MarkBelow(ARow);
}

// Share of the chosen salary categories in the year's income. It gets no mark, and it runs both in
// a full build and alone after the settings dialog.
void TReportFinanceIndexPage::FillSalaryIndex(int ARow)
{
    WriteTexts(ARow, 3);
    // Looks for at least one chosen category that still exists as an income category; a leftover
    // choice without one does not count as set.
    const bool set = !VtGlobalObject()
                          ->SqlOneValue(QStringLiteral("SELECT B.ObjeID FROM InexCategory A,RptFinanceIndex B WHERE "
                                                       "A.CategoryID=B.ObjeID AND A.InexAttr=1 AND A.CategoryType=0 "
                                                       "AND B.IndexID=:IndexID"),
                                        QVariantList{TRptFinanceIndexSetSalaryForm::kSalaryIndex})
                          .isNull();
    if (!set) {
        GridReport->SetCells(colValue, ARow, QStringLiteral("需要设置"));
        return;
    }
    TReportSql s = TReportSql(QStringLiteral("SELECT SUM(A.Credit*C.Price) FROM Tranbill A,InexCategory B,ObjeCurrency C "
                                             "WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND B.InexAttr=1"))
                   + YearCond()
                   + QStringLiteral(" AND B.CategoryID in (SELECT ObjeID FROM RptFinanceIndex WHERE IndexID=");
    s.Bind(TRptFinanceIndexSetSalaryForm::kSalaryIndex);
    s += QStringLiteral(")");
    // With 60000 of salary in an income of 80000 the cell shows "75.00%".
    GridReport->SetCells(colValue, ARow, PercentText(Percent(SqlMoney(s), YearIncome())));
}

void TReportFinanceIndexPage::FillDebtAssetIndex(int ARow)
{
    WriteTexts(ARow, 4);
    const TAcctBalanceType &t = Totals();
    // The debt total is taken by its size, so the result does not depend on the sign it is kept
    // with.
    const Money debt = t.DebtSum < Money() ? -t.DebtSum : t.DebtSum;
    const Money r = Percent(debt, t.AssetSum);
    GridReport->SetCells(colValue, ARow, PercentText(r));
    // Exactly 50.00 is still within; 50.01 is above.
    if (r > Money::FromUnits(50))
        MarkAbove(ARow);
    else
        MarkWithin(ARow);
}

void TReportFinanceIndexPage::FillSavingIndex(int ARow)
{
    WriteTexts(ARow, 5);
    // What the year's living left over: its income less its expense, both
    // of the categories counted as everyday income and expense, each line
    // net (a refund lowers its expense). Money moved between accounts is no
    // saving: a loan drawn into a bank account, a repaid principal or a
    // rate's paper gain on foreign money changes balances, not what was
    // earned and spent.
    const TReportSql net = TReportSql(QStringLiteral("SELECT SUM(CASE WHEN B.CategoryType=0 THEN (A.Credit-A.Debit)*C.Price "
                                                     "ELSE 0 END),SUM((A.Credit-A.Debit)*C.Price) FROM Tranbill A,"
                                                     "InexCategory B,ObjeCurrency C WHERE A.AcctID=B.CategoryID AND "
                                                     "A.CurrID=C.ObjeID AND A.AcctType=1"))
                           + VtInexBasisSql(ibOrdinary) + YearCond();
    // One pass returns two sums: net income, and the net of income and expense together, which is
    // the saving. Income of 100000 and expense of 60000 give 100000 and 40000, hence 0.40.
    TVtQueryPtr q = OpenReportQuery(net);
    const Money income = q->IsEmpty() ? Money() : NullToCurr(q->Fields(0).Value());
    const Money savings = q->IsEmpty() ? Money() : NullToCurr(q->Fields(1).Value());
    // Both figures are already copied, so the query can be closed here, ahead of the early return
    // below.
    VtGlobalObject()->CloseSql(q);
    // Without income there is no rate to show.
    if (income <= Money()) {
        GridReport->SetCells(colValue, ARow, kNoRatio);
        return;
    }
    const Money r = Shown(savings / income);
    GridReport->SetCells(colValue, ARow, RatioText(r));
    // Within runs from 0.30 to 0.50. A year that spent more than it earned gives a negative ratio
    // and falls below.
    if (r > Money::FromRaw(5000))
        MarkAbove(ARow);
    else if (r >= Money::FromRaw(3000))
        MarkWithin(ARow);
    else
        MarkBelow(ARow);
}

void TReportFinanceIndexPage::FillInvestIndex(int ARow)
{
    WriteTexts(ARow, 6);
    const TAcctBalanceType &t = Totals();
    // Divided by the net worth, as the formula says; a household owing as
    // much as it owns or more has no such ratio.
    const Money netWorth = t.AssetSum - (t.DebtSum < Money() ? -t.DebtSum : t.DebtSum);
    if (netWorth <= Money()) {
        GridReport->SetCells(colValue, ARow, kNoRatio);
        return;
    }
    const Money r = Shown((t.acgInvest + t.Fix) / netWorth);
    GridReport->SetCells(colValue, ARow, RatioText(r));
    // There is no upper limit here, so this index is never marked above.
    if (r >= Money::FromRaw(5000))
        MarkWithin(ARow);
    else
        MarkBelow(ARow);
}

void TReportFinanceIndexPage::FillFixedAssetIndex(int ARow)
{
    WriteTexts(ARow, 7);
    const TAcctBalanceType &t = Totals();
    // Inventory and valuables together are the fixed part; Ratio gives 0 when there are no assets.
    const Money r = Shown(Ratio(t.Inventory + t.Valuable, t.AssetSum));
    GridReport->SetCells(colValue, ARow, RatioText(r));
    if (r > Money::FromRaw(6000))
        MarkAbove(ARow);
    else
        MarkWithin(ARow);
}

void TReportFinanceIndexPage::FillRepayIndex(int ARow)
{
    WriteTexts(ARow, 8);
    const Money r = Shown(Ratio(CodeSum(935, 937), YearIncome()));
    GridReport->SetCells(colValue, ARow, RatioText(r));
    // The limit is tested on the two-place figure: 0.34 is still within and 0.35 is above.
    if (r > Money::FromRaw(3400))
        MarkAbove(ARow);
    else
        MarkWithin(ARow);
}

void TReportFinanceIndexPage::FillPremiumIndex(int ARow)
{
    WriteTexts(ARow, 9);
    const Money r = Percent(CodeSum(144, 929), YearIncome());
    GridReport->SetCells(colValue, ARow, PercentText(r));
    // Limits in percent, not as a ratio: 5.00 to 15.00 is within, both ends included.
    if (r > Money::FromUnits(15))
        MarkAbove(ARow);
    else if (r >= Money::FromUnits(5))
        MarkWithin(ARow);
    else
        MarkBelow(ARow);
}

void TReportFinanceIndexPage::AddSalaryButton()
{
    // Made once: the grid keeps its rows from one build to the next.
    VtGrid *g = GridReport;
    // Both conditions are needed: if the grid no longer has a widget in that cell, a new button is
    // made.
    if (FSalaryButton && g->cellWidget(kSalaryRow - 1, colSet))
        return;
    auto *holder = new QWidget();
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    FSalaryButton = new QPushButton(QStringLiteral("设置"), holder);
    FSalaryButton->setObjectName(QStringLiteral("btnsetsalary"));
    FSalaryButton->setFixedSize(50, 18);
    layout->addWidget(FSalaryButton, 0, Qt::AlignCenter);
    connect(FSalaryButton, &QPushButton::clicked, this, [this] { GridReportButtonClick(colSet, kSalaryRow); });
    // The grid takes ownership of the holder, and the button goes with it as the holder's child.
    g->setCellWidget(kSalaryRow - 1, colSet, holder);
}

// Reacts only to the settings cell of the salary row. When the dialog reports a change, that
// single row is refilled; the stored income is empty by then, so it is read again.
void TReportFinanceIndexPage::GridReportButtonClick(int ACol, int ARow)
{
    if (ACol != colSet || ARow != kSalaryRow)
        return;
    if (ShowSetSalaryDlg())
        FillSalaryIndex(kSalaryRow);
}
