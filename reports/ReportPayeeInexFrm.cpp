/*
 * Builds a cross table of income and expense categories (rows) against persons, tags or places
 * (columns) for a date range, with two pies and a drill-down to the single lines. GetSqlTemplate
 * first loads the distinct values into FValues and then generates one summed column per value, so
 * a value is known by its position from there on. LoadRows reads those columns back, and the grid,
 * both chart menus, both pies and the double click find a value's caption through the same index.
 * FValues must therefore come from the same run as the rows it is used with.
 */
#include "ReportPayeeInexFrm.h"

#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridFrozen.h"
#include "VtTheme.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The fixed grid columns. Value i of FValues stands in column colFirstValue + i and the total in
// colFirstValue + n, so with 4 values the values fill columns 3 to 6 and the total is column 7.
// colID and colType are kept at width 0, yet must be filled, as the double click reads the
// category from colID.
enum : int { colID, colType, colName, colFirstValue };

// A value column's name on the pies and menus.
QString SliceName(const QString &AValue)
{
    // The text "<>" is shown as 其它; other values share the grid's caption, so the empty value is 无
    // here too.
    return AValue == QStringLiteral("<>") ? QStringLiteral("其它") : TReportPayeeInexPage::ValueCaption(AValue);
}

} // namespace

TReportPayeeInexPage::TReportPayeeInexPage(QWidget *parent) : TInexReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("收支按人员统计表"));
    AddSheetButtons();
    AddRangeEdits(QStringLiteral("时间段："), cbxdateselect, vclfromdate, vclenddate);
    vclsubcategory = new QCheckBox(QStringLiteral("显示二级收支"), OptionStrip());
    vclsubcategory->setObjectName(QStringLiteral("vclsubcategory"));
    vclsubcategory->setChecked(true);
    OptionLayout()->addWidget(vclsubcategory);
    OptionLayout()->addStretch(1);

    AddTaskGroup(QStringLiteral("报表选项"));
    // The group makes the three buttons exclusive among themselves, whatever other radio buttons
    // share their parent.
    auto *grouping = new QButtonGroup(this);
    auto radio = [&](const char *name, const QString &caption) {
        auto *b = new QRadioButton(caption, TaskExtra());
        b->setObjectName(QString::fromLatin1(name));
        grouping->addButton(b);
        AddTask(b);
        connect(b, &QRadioButton::clicked, this, &TReportPayeeInexPage::GroupingClick);
        return b;
    };
    rbnPayee = radio("rbnPayee", QStringLiteral("按人员统计"));
    rbnTranTag = radio("rbnTranTag", QStringLiteral("按标签统计"));
    rbntranplace = radio("rbntranplace", QStringLiteral("按商家（地点）统计"));
    // setChecked does not emit clicked, so GroupingClick does not run here. It could not yet:
    // pnlpayeetagcaption is assigned only further down, with the lower pie.
    rbnPayee->setChecked(true);
    // The categories of the basis, not lines: "日常收支" says so.
    AddNatureGroup(ibOrdinary);
    NoteCurrentRates();

    // Only the fixed columns exist until a report is shown; ShowGrid rebuilds the columns and
    // headers with the values it finds.
    GridReport->SetColCount(3);
    GridReport->SetHeaders({QStringLiteral("收支代码"), QStringLiteral("收支类型"), QStringLiteral("收支项目")});
    GridReport->SetColWidths(colID, 0);
    GridReport->SetColWidths(colType, 0);
    GridReport->SetColWidths(colName, 192);
    GridReport->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportPayeeInexPage::GridReportDblClickCell);
    SetGridNote(QStringLiteral("注：金额为各笔的借贷发生额之和，冲减本类别的金额（如退款）也计入而不相抵；"
                               "“日常收支”只统计设为日常收支的类别。"));

    // the chart sheet: the categories of a value above the values of a
    // category, each captioned by what its slices are
    auto *charts = new QVBoxLayout(tstchart);
    TInexChartPanel upper = NewPiePanel(tstchart, QStringLiteral("chartpayeetag"), QStringLiteral("按收支分类统计"),
                                        payeetagseries, QStringLiteral("simpaytagprint"));
    simpaytaglist = AddChartMenu(upper, QStringLiteral("simpaytaglist"), QStringLiteral("所有"));
    chartpayeetag = upper.View;
    rbnchart1expense = new QRadioButton(QStringLiteral("支出"), upper.Panel);
    rbnchart1expense->setObjectName(QStringLiteral("rbnchart1expense"));
    rbnchart1expense->setChecked(true);
    rbnchart1income = new QRadioButton(QStringLiteral("收入"), upper.Panel);
    rbnchart1income->setObjectName(QStringLiteral("rbnchart1income"));
    upper.Head->insertWidget(1, rbnchart1expense);
    upper.Head->insertWidget(2, rbnchart1income);
    // Either button redraws the upper pie alone; the lower pie does not depend on them.
    for (QRadioButton *b : {rbnchart1expense, rbnchart1income})
        connect(b, &QRadioButton::clicked, this, [this] { RefreshSheet([this] { ShowValueChart(); }); });
    TInexChartPanel lower = NewPiePanel(tstchart, QStringLiteral("Chartcategory"), QStringLiteral("按人员统计"),
                                        categoryseries, QStringLiteral("smiinexprint"));
    smiinexlist = AddChartMenu(lower, QStringLiteral("smiinexlist"), QStringLiteral("所有分类"));
    Chartcategory = lower.View;
    // The lower title is kept because GroupingClick rewrites it; the upper pie's title stays as
    // given.
    pnlpayeetagcaption = lower.Title;
    charts->addWidget(chartpayeetag->parentWidget(), 1);
    charts->addWidget(Chartcategory->parentWidget(), 1);
    SetEmptyNote(QStringLiteral("这段时间没有收支记录，请换一个时间段后按“刷新报表”"));
}

TReportPayeeInexPage::~TReportPayeeInexPage() = default;

void TReportPayeeInexPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    if (!FirstVcl())
        return;
    // Reached only while FirstVcl() holds, so a later call does not overwrite the dates the user
    // has chosen.
    FillDateRangeItems(cbxdateselect);
    FiscalYearOfToday(vclfromdate, vclenddate);
}

// Changes the titles only, following whichever button is checked. The values and sums are not
// loaded here.
void TReportPayeeInexPage::GroupingClick()
{
    // the slices of the lower pie are the persons, tags or places
    QString title = QStringLiteral("收支按人员统计表");
    QString caption = QStringLiteral("按人员统计");
    if (rbnTranTag->isChecked()) {
        title = QStringLiteral("收支按标签统计表");
        caption = QStringLiteral("按标签统计");
    } else if (rbntranplace->isChecked()) {
        title = QStringLiteral("收支按商家（地点）统计表");
        caption = QStringLiteral("按商家（地点）统计");
    }
    lblreporttitle->setText(title);
    pnlpayeetagcaption->setText(caption);
}

// The grouping column as the report statement needs it: with the alias D of TranDetail and a
// leading blank. It must choose the same column as GroupColumn, or the values in FValues would
// match none of the CASE tests.
QString TReportPayeeInexPage::GroupField() const
{
    if (rbnTranTag->isChecked())
        return QStringLiteral(" D.TranTag");
    if (rbntranplace->isChecked())
        return QStringLiteral(" D.TranPlace");
    return QStringLiteral(" D.Payee");
}

QString TReportPayeeInexPage::ValueCaption(const QString &AValue)
{
    return AValue.isEmpty() ? QStringLiteral("无") : AValue;
}

// The bare column name, as ValueListSql puts its own alias in front or uses none.
QString TReportPayeeInexPage::GroupColumn() const
{
    if (rbnTranTag->isChecked())
        return QStringLiteral("TranTag");
    if (rbntranplace->isChecked())
        return QStringLiteral("TranPlace");
    return QStringLiteral("Payee");
}

// Lists the distinct values of a TranDetail column that occur on category lines of the range, one
// per row, by one of two ways that yield the same set. AColumn is written into the text as it
// stands, so it must be a fixed column name and never something the user typed.
TReportSql TReportPayeeInexPage::ValueListSql(const QString &AColumn, const TDateTime &AFromDate,
                                              const TDateTime &AEndDate, bool AStepThroughValues)
{
    const QString g = QStringLiteral("IFNULL(D.") + AColumn + QStringLiteral(",'')");
    if (!AStepThroughValues)
        // The lines of the range, their detail rows grouped: as many steps
        // as the range has lines.
        return TReportSql(QStringLiteral("SELECT ") + g
                          + QStringLiteral(" FROM TranBill A,InexCategory C,TranDetail D")
                          + QStringLiteral(" WHERE A.DetailID=D.DetailID AND A.AcctID=C.CategoryID"))
               + VtSqlDayWindow(QStringLiteral("A.TranDate"), AFromDate, AEndDate) + (QStringLiteral(" GROUP BY ") + g);
    // Each step asks the column's index for the next value above the one
    // before, then for one category line of the range on a detail row of
    // that value: a value's detail rows in the index's order, each one's
    // lines by the record (the lines carry no index of their detail row).
    // The range's "+" keeps the date index out of it: the range is then
    // the whole book, and the value's own rows are the short way.
    auto lineOf = [&](const QString &AValueTest) {
        // CROSS JOIN makes SQLite keep the written join order: the detail rows of the value first,
        // then their lines, then the category. EXISTS stops at the first line found, so a frequent
        // value costs no more than its first hit.
        return TReportSql(QStringLiteral("EXISTS (SELECT 1 FROM TranDetail D CROSS JOIN TranBill A CROSS JOIN InexCategory C"
                                         " WHERE ")
                          + AValueTest
                          + QStringLiteral(" AND A.TranID=D.TranID AND A.DetailID=D.DetailID AND A.AcctID=C.CategoryID"))
               + VtSqlDayWindow(QStringLiteral("+A.TranDate"), AFromDate, AEndDate) + QStringLiteral(")");
    };
    const QString c = QStringLiteral("D.") + AColumn;
    // V climbs from value to value. With details 'A', 'A', 'B' it starts at 'A', the least value
    // above '', then takes 'B', then NULL as nothing lies above 'B'. The NULL row ends the
    // recursion through the IS NOT NULL test and is dropped again in the final SELECT. A column
    // without any text gives NULL at once.
    TReportSql s(QStringLiteral("WITH RECURSIVE V(Value) AS (SELECT MIN(") + AColumn + QStringLiteral(") FROM TranDetail WHERE ")
                 + AColumn + QStringLiteral(">'' UNION ALL SELECT (SELECT MIN(") + c
                 + QStringLiteral(") FROM TranDetail D WHERE ") + c
                 + QStringLiteral(">V.Value) FROM V WHERE V.Value IS NOT NULL)"
                                  " SELECT '' WHERE "));
    // an empty and a missing value are one value; both come first, as ''
    // sorts first in the grouped list
    s += lineOf(c + QStringLiteral(" IS NULL"));
    // NULL and '' are asked for separately, not through IFNULL, because an expression over the
    // column could not use the column's index. Joined by OR they still yield a single '' row.
    s += QStringLiteral(" OR ");
    s += lineOf(c + QStringLiteral("=''"));
    // UNION ALL can bring no duplicates: the first part gives '' at most once, and V holds only
    // values above '', each greater than the one before.
    s += QStringLiteral(" UNION ALL SELECT Value FROM V WHERE Value IS NOT NULL AND ");
    s += lineOf(c + QStringLiteral("=V.Value"));
    return s;
}

// Asks whether the range covers the first and the last line of the book. The lower bound is
// inclusive and the upper exclusive, as F>=:A and L<:B show. An empty book has F NULL and counts
// as covered.
TReportSql TReportPayeeInexPage::WholeBookSql(const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    // Each bound alone is one step down the date index.
    const TReportSql range = VtSqlDayWindow(QStringLiteral("X"), AFromDate, AEndDate);
    // Only the two bound values of the day window are used, in the order :A, :B; its text and the
    // column name X are thrown away.
    return TReportSql(QStringLiteral("SELECT F IS NULL OR (F>=:A AND L<:B) FROM (SELECT (SELECT MIN(TranDate) FROM TranBill) AS F,"
                                     "(SELECT MAX(TranDate) FROM TranBill) AS L)"),
                      QVariantList{range.Values.value(0), range.Values.value(1)});
}

QStringList TReportPayeeInexPage::LoadValues(TGlobalObject &AGlobal, const QString &AColumn, const TDateTime &AFromDate,
                                             const TDateTime &AEndDate)
{
    const auto open = [&AGlobal](const TReportSql &ASql) { return AGlobal.OpenSql(ASql.Text, ASql.Values); };
    return LoadValues(AGlobal, open, AColumn, AFromDate, AEndDate);
}

// The caller's AOpen decides how the statements are opened, while AGlobal closes them. The two
// queries run one after the other, the first closed before the second is opened.
QStringList TReportPayeeInexPage::LoadValues(TGlobalObject &AGlobal,
                                             const std::function<TVtQueryPtr(const TReportSql &)> &AOpen,
                                             const QString &AColumn, const TDateTime &AFromDate,
                                             const TDateTime &AEndDate)
{
    // A range holding every line of the book (所有) walks the distinct
    // values, a few hundred steps however long the book; a shorter range
    // walks its own lines through the date index, which a value's rows
    // cannot bound.
    TVtQueryPtr bounds = AOpen(WholeBookSql(AFromDate, AEndDate));
    const bool whole = !bounds->Eof() && NullToInt(bounds->Fields(0).Value()) != 0;
    AGlobal.CloseSql(bounds);
    const TReportSql sql = ValueListSql(AColumn, AFromDate, AEndDate, whole);
    QStringList values;
    TVtQueryPtr q = AOpen(sql);
    // The row order becomes the order of FValues, and so the order of the grid's columns and the
    // menu's entries.
    for (q->First(); !q->Eof(); q->Next())
        values << NullToStr(q->Fields(0).Value());
    AGlobal.CloseSql(q);
    return values;
}

QStringList TReportPayeeInexPage::LoadValueList() const
{
    // An empty and a missing value are one value, the empty text. Each
    // line's own detail row: a split's lines carry their own persons.
    // Read beside the window on a large book, as the report's own
    // statements are: whether the range holds the whole book first, then
    // the list that suits it.
    const auto open = [this](const TReportSql &ASql) { return OpenReportQuery(ASql); };
    return LoadValues(*VtGlobalObject(), open, GroupColumn(), vclfromdate->Date(), vclenddate->Date());
}

TReportSql TReportPayeeInexPage::GetSqlTemplate()
{
    // Must come first: the columns built below are numbered by the positions in this list, and the
    // grid and charts look their captions up in it later.
    FValues = LoadValueList();
    const QString g = QStringLiteral("IFNULL(") + GroupField() + QStringLiteral(",'')");
    // The value columns go by position (SP0 ...); each compares with a bound value.
    TReportSql cases;
    QString sums;
    QString aliases;
    // For value i the CASE yields the line's amount, credit plus debit times the price of its
    // currency, and NULL for lines of other values, which SUM skips. A line with 50 on the debit
    // side at price 2 adds 100 to the column of its value.
    for (int i = 0; i < FValues.size(); ++i) {
        cases += QStringLiteral(" CASE WHEN ") + g + QStringLiteral("=");
        cases.Bind(FValues.at(i));
        cases += QStringLiteral(" THEN  C.Price*(A.Credit+A.Debit) END AS P") + QString::number(i) + QStringLiteral(",");
        sums += QStringLiteral(",SUM(P%1) AS SP%1").arg(i);
        aliases += QStringLiteral(",SP%1").arg(i);
    }
    const QString from = QStringLiteral(" FROM TranBill A,InexCategory B,ObjeList C,TranDetail D")
                         + QStringLiteral(" WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND");
    // Each line is counted under its category's parent and, in the second half, under the category
    // itself. A line of 30 in category 310 with parent 205 thus adds 30 to both rows, which is why
    // first-level rows already carry their children.
    TReportSql detail(QStringLiteral(" SELECT B.ParentID AS ItemID,"));
    // The same cases go into both halves, so their values are bound twice, in text order. The
    // grouping expression after them also closes the list when FValues is empty, as the cases end
    // in a comma.
    detail += cases;
    detail += g + from + QStringLiteral(" A.DetailID=D.DetailID AND A.AcctID>0 AND B.ParentID>0 %s")
              + QStringLiteral(" UNION  ALL") + QStringLiteral(" SELECT B.CategoryID AS ItemID,");
    detail += cases;
    detail += g + from + QStringLiteral(" A.DetailID=D.DetailID AND A.AcctID>0 %s");
    // The LEFT JOIN keeps categories without lines, their sums being NULL. Four fixed fields stand
    // before the sums; LoadRows relies on that number and order.
    TReportSql s(QStringLiteral("SELECT X.CategoryID,X.CategoryName,X.ParentID,X.CategoryType") + aliases
                 + QStringLiteral(" FROM InexCategory X LEFT JOIN  (SELECT ItemID") + sums + QStringLiteral(" FROM ("));
    s += detail;
    s += QStringLiteral(") GROUP BY ItemID)  Y  ON Y.ItemID=X.CategoryID") + QStringLiteral(" WHERE X.CategoryID>100 ")
         + (rbtActualInex->isChecked() ? VtInexBasisSql(ibOrdinary, QStringLiteral("A"), QStringLiteral("X"))
                                       : QString())
         + QStringLiteral(" ORDER BY X.CategoryType,X.ListOrder");
    return s;
}

void TReportPayeeInexPage::GetSimpleStr(TReportSql &AStr)
{
    // The drill-down appends this condition to its own statement as well, where the lines must
    // also go by the alias A; SQL takes a and A as the same name.
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date());
    // 现金流量 asks here what it asks on every report: the lines that move
    // money (a loan's principal or a sale's gain does not).
    if (rbtCashFlow->isChecked())
        AStr += NatureStr();
}

void TReportPayeeInexPage::GetFilterStr(TReportSql &AStr)
{
    AStr = VtInexReportFilter(this, vclfromdate->Date(), vclenddate->Date());
}

void TReportPayeeInexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    // Clears the list the base call leaves, so that just the two columns named below are hidden.
    ClearHideCols();
    AddHideCol(colID);
    AddHideCol(colType);
}

// Opens the report statement anew on each call and returns its rows in statement order, one Values
// entry per summed column, in step with FValues.
QList<TReportPayeeInexPage::TCrossRow> TReportPayeeInexPage::LoadRows() const
{
    const int inexLow = VtGlobalObject()->Code().SC_InExLow();
    QList<TCrossRow> rows;
    TVtQueryPtr q = OpenReportSql();
    // The fields after the four fixed ones: with 3 values the statement has 7 fields, and fields 4
    // to 6 are read.
    const int values = q->FieldCount() - 4;
    for (q->First(); !q->Eof(); q->Next()) {
        TCrossRow row;
        row.ID = NullToInt(q->Fields(0).Value());
        row.Name = NullToStr(q->Fields(1).Value());
        row.ParentID = NullToInt(q->Fields(2).Value());
        row.Type = NullToInt(q->Fields(3).Value());
        // A category is first-level when its parent lies below the range of the category codes, so
        // a parent of 0 or NULL qualifies as well.
        row.FirstLevel = q->Fields(2).Value().toLongLong() < inexLow;
        for (int i = 0; i < values; ++i)
            row.Values << Money::FromDouble(NullToFloat(q->Fields(4 + i).Value()));
        rows << row;
    }
    VtGlobalObject()->CloseSql(q);
    return rows;
}

// Works in three passes: adds up the totals and picks the rows to show, writes the rows with their
// totals, then sets the widths. Type 0 is income, any other type expense.
void TReportPayeeInexPage::ShowGrid()
{
    InSum = Money();
    ExSum = Money();
    const QList<TCrossRow> rows = LoadRows();
    const int n = int(FValues.size());
    const int totalCol = colFirstValue + n;
    QList<Money> income(n);
    QList<Money> expense(n);
    QList<TCrossRow> shownIncome;
    QList<TCrossRow> shownExpense;
    for (const TCrossRow &row : rows) {
        // Leaving out the second level changes no total, since the first-level rows alone are
        // added up.
        if (!row.FirstLevel && !vclsubcategory->isChecked())
            continue;
        Money line;
        for (int i = 0; i < n; ++i) {
            line += row.Values.value(i);
            // only first-level rows add up: they carry their children
            if (row.FirstLevel)
                (row.Type == 0 ? income : expense)[i] += row.Values.value(i);
        }
        // Tested after the totals are taken; a category whose values sum to zero gets no row.
        if (!line.IsZero())
            (row.Type == 0 ? shownIncome : shownExpense) << row;
    }
    for (int i = 0; i < n; ++i) {
        InSum += income[i];
        ExSum += expense[i];
    }

    GridReport->setUpdatesEnabled(false);
    GridReport->ClearRows();
    // Going down to the three fixed columns first drops the former run's value columns before the
    // new ones are added.
    GridReport->SetColCount(3);
    GridReport->SetColCount(totalCol + 1);
    QStringList headers{QStringLiteral("收支代码"), QStringLiteral("收支类型"), QStringLiteral("收支项目")};
    for (const QString &v : FValues)
        headers << ValueCaption(v);
    headers << QStringLiteral("合计");
    GridReport->SetHeaders(headers);
    for (int c = colFirstValue; c <= totalCol; ++c)
        GridReport->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // The 4 are the header row 0 and the three total rows. With 2 income and 3 expense rows that
    // makes 9: income in rows 1 and 2, its total in 3, expense in 4 to 6, its total in 7, the
    // difference in 8.
    GridReport->SetRowCount(int(shownIncome.size() + shownExpense.size()) + 4);
    int r = 1;
    auto writeRows = [&](const QList<TCrossRow> &list) {
        for (const TCrossRow &row : list) {
            AssignCells(colID, r, row.ID);
            AssignCells(colType, r, row.Type);
            AssignCells(colName, r, (row.FirstLevel ? QStringLiteral("  ") : QStringLiteral("      ")) + row.Name);
            Money line;
            for (int i = 0; i < n; ++i) {
                AssignCells(colFirstValue + i, r, row.Values.value(i));
                line += row.Values.value(i);
            }
            AssignCells(totalCol, r, line);
            ++r;
        }
    };
    auto writeTotal = [&](const QString &caption, const QList<Money> &sums, Money total) {
        AssignCells(colID, r, QStringLiteral("0"));
        AssignCells(colType, r, QStringLiteral("0"));
        AssignCells(colName, r, caption);
        for (int i = 0; i < n; ++i)
            AssignCells(colFirstValue + i, r, sums[i]);
        AssignCells(totalCol, r, total);
        for (int c = 0; c <= totalCol; ++c)
            GridReport->SetCellBold(c, r, true);
        ++r;
    };
    writeRows(shownIncome);
    writeTotal(QStringLiteral("  收入合计："), income, InSum);
    writeRows(shownExpense);
    writeTotal(QStringLiteral("  支出合计："), expense, ExSum);
    QList<Money> margins(n);
    for (int i = 0; i < n; ++i)
        margins[i] = income[i] - expense[i];
    writeTotal(QStringLiteral("  收支差额："), margins, InSum - ExSum);
    // writeTotal has already moved r on, so r - 1 is the difference row. Its blank code is not a
    // number, which makes the double click stop there.
    GridReport->SetCells(colID, r - 1, QString());
    GridReport->SetCells(colType, r - 1, QString());

    GridReport->SetColWidths(colID, 0);
    GridReport->SetColWidths(colType, 0);
    GridReport->resizeColumnsToContents();
    // resizeColumnsToContents widens the two hidden columns again, so they must be set back to 0
    // after it.
    GridReport->SetColWidths(colID, 0);
    GridReport->SetColWidths(colType, 0);
    GridReport->SetColWidths(colName, std::max(GridReport->ColWidths(colName), 160));
    for (int i = 0; i < n; ++i) {
        // An unused value is narrowed to 0 rather than removed, so that column numbers still lead
        // to the right entry of FValues.
        const int c = colFirstValue + i;
        // a value whose lines add up to nothing here takes no room
        if ((income[i] + expense[i]).IsZero())
            GridReport->SetColWidths(c, 0);
        else
            GridReport->SetColWidths(c, std::max(GridReport->ColWidths(c), 90));
    }
    GridReport->SetColWidths(totalCol, std::max(GridReport->ColWidths(totalCol), 100));
    // too wide for the page: the names stay in place while the values scroll
    int width = 0;
    for (int c = 0; c <= totalCol; ++c)
        width += GridReport->ColWidths(c);
    const bool tooWide = width > GridReport->viewport()->width();
    // Only a visible first value column gets the fixed width; setting it on one narrowed to 0
    // would bring it back.
    if (tooWide && GridReport->ColWidths(colFirstValue) > 0)
        GridReport->SetColWidths(colFirstValue, 120);
    VtFreezeLeadingColumns(GridReport, tooWide ? colFirstValue : 0);
    ShowEmptyNote(shownIncome.isEmpty() && shownExpense.isEmpty());
    GridReport->setUpdatesEnabled(true);
}

void TReportPayeeInexPage::GridReportDblClickCell(int ARow, int ACol)
{
    // Row 0 holds the headers, and the columns before the first value have nothing to drill into.
    if (ARow <= 0 || ARow >= GridReport->RowCount() || ACol < colFirstValue)
        return;
    bool number = false;
    const int id = GridReport->Cells(colID, ARow).toInt(&number);
    if (!number)
        return;
    std::optional<TReportSql> s = VtCategoryDrillSql(id);
    if (!s)
        return;
    // With 4 values, column 5 gives 2 and so the third value; the total column 7 gives 4, which is
    // past the list and adds no condition on the value.
    const int value = ACol - colFirstValue;
    // the value of the column from the side list, so any text drills to itself;
    // the total column lists every line of the category
    if (value < FValues.size()) {
        const QString field = rbnTranTag->isChecked()    ? QStringLiteral("d.TranTag")
                              : rbntranplace->isChecked() ? QStringLiteral("d.TranPlace")
                                                          : QStringLiteral("d.Payee");
        *s += QStringLiteral(" AND IFNULL(") + field + QStringLiteral(",'')=");
        // Bound right after its text and before the filter's conditions are appended, because the
        // values must stand in the order of their places in the statement.
        s->Bind(FValues.at(value));
    }
    *s += FilterStr + QStringLiteral(" ") + SimpleStr;
    *s += QStringLiteral(" ORDER BY a.TranDate");
    ShowTranDetail(s->Text, s->Values);
}

void TReportPayeeInexPage::btntabmasterClick()
{
    ShowChartSheet();
    btntabmaster->setChecked(true);
    // The menus are filled before the pies are drawn, as both pies read their choice from the
    // menus' vtTag.
    RefreshSheet([this] {
        FillCategoryMenu();
        FillValueMenu();
        ShowChart();
    });
}

void TReportPayeeInexPage::FillCategoryMenu()
{
    // The tags 0 and 1 are the category types themselves. Single categories use their ID, which
    // the report statement keeps above 100, so the two kinds cannot collide.
    QList<QPair<QString, int>> items{{QStringLiteral("所有收入"), 0}, {QStringLiteral("所有支出"), 1}};
    for (const TCrossRow &row : LoadRows()) {
        Money line;
        for (const Money &v : row.Values)
            line += v;
        if (!line.IsZero())
            items << qMakePair(row.ParentID > 0 && !row.FirstLevel ? QStringLiteral("  ") + row.Name : row.Name, row.ID);
    }
    FillChartMenu(smiinexlist, QStringLiteral("selectinextitem"), items,
                  [this] { RefreshSheet([this] { ShowCategoryChart(); }); });
}

void TReportPayeeInexPage::FillValueMenu()
{
    // 0 stands for all values, and value i gets 4 + i, its field number in the report statement.
    // The third value has tag 6, and ShowValueChart takes the 4 off again to reach index 2.
    QList<QPair<QString, int>> items{{QStringLiteral("所有"), 0}};
    for (int i = 0; i < FValues.size(); ++i)
        items << qMakePair(SliceName(FValues.at(i)), 4 + i);
    FillChartMenu(simpaytaglist, QStringLiteral("selectpaytagitem"), items,
                  [this] { RefreshSheet([this] { ShowValueChart(); }); });
}

void TReportPayeeInexPage::ShowChart()
{
    ShowCategoryChart();
    ShowValueChart();
}

// Draws the first-level categories of one type, for one value or all of them. Second-level rows
// are left out, as their amounts are already in their parents and would count twice.
void TReportPayeeInexPage::ShowValueChart()
{
    payeetagseries->clear();
    const int type = rbnchart1income->isChecked() ? 0 : 1;
    // A menu without the property reads as 0, which means all values.
    const int k = simpaytaglist->property("vtTag").toInt();
    for (const TCrossRow &row : LoadRows()) {
        if (!row.FirstLevel || row.Type != type)
            continue;
        Money value;
        if (k != 0)
            value = row.Values.value(k - 4);
        else
            for (const Money &v : row.Values)
                value += v;
        if (value.IsZero())
            continue;
        QPieSlice *slice = payeetagseries->append(row.Name, value.ToDouble());
        slice->setProperty("vtName", row.Name);
    }
    VtPieLegendLabels(payeetagseries);
}

// Draws the values as slices for the chosen category or for all income or expense. A single
// category may be of either level; for a whole type only first-level rows are taken, so no amount
// is counted twice.
void TReportPayeeInexPage::ShowCategoryChart()
{
    categoryseries->clear();
    const int tag = smiinexlist->property("vtTag").toInt();
    const QList<TCrossRow> rows = LoadRows();
    QList<Money> slices(FValues.size());
    for (const TCrossRow &row : rows) {
        // Tag 1 takes the first-level rows of type 1; tag 310 takes just the row with ID 310.
        const bool take = tag >= 2 ? row.ID == tag : (row.FirstLevel && row.Type == tag);
        if (!take)
            continue;
        for (int i = 0; i < FValues.size(); ++i)
            slices[i] += row.Values.value(i);
    }
    for (int i = 0; i < FValues.size(); ++i) {
        // Values without an amount get no slice, so slice numbers do not match the positions in
        // FValues; the name is kept on the slice itself.
        if (slices[i].IsZero())
            continue;
        QPieSlice *slice = categoryseries->append(SliceName(FValues.at(i)), slices[i].ToDouble());
        slice->setProperty("vtName", SliceName(FValues.at(i)));
    }
    VtPieLegendLabels(categoryseries);
}
