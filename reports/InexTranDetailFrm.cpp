/*
 * Lists the income and expense lines of one subject (a category, payee, tag or place) over a
 * period, with their totals, and lets the user add, edit and delete the transactions behind them.
 * The dialog packs its state into a TInexDetailSubject, from which free functions build the SQL
 * for the list, the totals and the chart figures. These queries share the condition helpers at the
 * top, so a change to what counts as a line has to reach each of them. Loading resolves the period
 * into dates first, then fills the grid, then sums. After an edit, VtInexDetailHolds decides in
 * memory whether the record stays in the list.
 */
#include "InexTranDetailFrm.h"

#include "ReportMasterInexFrm.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A category ID of the book (not 0 or 1, which mean all income or expense).
bool IsCategory(int AID)
{
    return AID >= VtGlobalObject()->Code().SC_InExLow();
}

QString SubjectColumn(TShowDetailWay AWay)
{
    switch (AWay) {
    case sdwTranTag:
        return QStringLiteral("TranTag");
    case sdwTranPlace:
        return QStringLiteral("TranPlace");
    default:
        return QStringLiteral("Payee");
    }
}

// The fragment brings its own leading AND, so it can only follow a WHERE that already has a
// condition.
TReportSql Period(const QString &AField, const TInexDetailSubject &S)
{
    return VtSqlDayWindow(AField, S.FromDate, S.ToDate);
}

// The lines of the subject's categories: all of one type (ID 0 or 1, through
// the category table ACategories), the category with its children, or the
// category alone.
TReportSql CategoryCondition(const TInexDetailSubject &S, const QString &ACategories)
{
    TReportSql s;
    // With ID 0 or 1 the condition refers to the table ACategories, so the caller must have put
    // that alias in its FROM list. Callers make the same IsCategory test before adding it: the
    // table without this join would repeat each line once per category.
    if (!IsCategory(S.CategoryID)) {
        s += QStringLiteral(" AND a.AcctID=") + ACategories + QStringLiteral(".CategoryID AND ") + ACategories
             + QStringLiteral(".CategoryType=");
        s.Bind(S.CategoryID);
    } else if (S.ChildIn) {
        // The fragment carries its bound IDs along with its text; += joins both, which keeps
        // placeholders and values in the same order however the pieces are combined.
        s += QStringLiteral(" AND a.AcctID IN ") + VtInexDetailCategoryList(S.CategoryID);
    } else {
        s += QStringLiteral(" AND a.AcctID=");
        s.Bind(S.CategoryID);
    }
    return s;
}

// The payee, tag or place of the subject (none when empty), the period and
// the categories of the detail rows (AAlias: the detail table).
TReportSql SubjectCondition(const TInexDetailSubject &S, const QString &AAlias)
{
    TReportSql s;
    if (!S.ObjeName.isEmpty()) {
        s += QStringLiteral(" AND ") + AAlias + QLatin1Char('.') + SubjectColumn(S.ShowWay) + QStringLiteral("=");
        s.Bind(S.ObjeName);
    }
    s += Period(QStringLiteral("a.TranDate"), S);
    // An ID of 0 or 1 adds no category condition here, so both income and expense lines of the
    // payee, tag or place come through. A real category takes its sub-categories with it, without
    // looking at ChildIn.
    if (IsCategory(S.CategoryID))
        s += QStringLiteral(" AND ") + AAlias + QStringLiteral(".CategoryID IN ") + VtInexDetailCategoryList(S.CategoryID);
    return s;
}

// A person, tag or place is named by the detail row of each income or
// expense line: the category lines joined by their own detail (a split keeps
// one detail row per line, so a join by transaction would count the split's
// money once per row). Tables: a the lines, c the categories, d the
// currencies, e the details.
QString SubjectLines()
{
    return QStringLiteral(" WHERE a.AcctID=c.CategoryID AND a.CurrID=d.ObjeID AND a.DetailID=e.DetailID");
}

// The tables and conditions of the lines the grid lists, for the charts.
TReportSql ChartSource(const TInexDetailSubject &S)
{
    // The category way needs nothing from the detail rows and leaves that table out. The alias d
    // is the currency table in both branches, because the amount expressions of the callers name
    // d.Price.
    if (S.ShowWay == sdwInex) {
        TReportSql s(QStringLiteral(" FROM TranBill a,ObjeCurrency d"));
        if (!IsCategory(S.CategoryID))
            s += QStringLiteral(",InexCategory f");
        s += QStringLiteral(" WHERE a.CurrID=d.ObjeID");
        s += CategoryCondition(S, QStringLiteral("f"));
        return s + Period(QStringLiteral("a.TranDate"), S);
    }
    TReportSql s(QStringLiteral(" FROM TranBill a,TranDetail e,InexCategory c,ObjeCurrency d") + SubjectLines());
    return s + SubjectCondition(S, QStringLiteral("e"));
}

} // namespace

// Average, largest and smallest converted amount per line, not per transaction. By category the
// sign is dropped, so an expense of 80 counts as 80. For the other ways income is positive and
// expense negative: lines of 300 income and 80 expense give 110, 300 and -80. Without lines the
// query still returns one row, of NULLs.
TReportSql VtInexDetailPeakSql(const TInexDetailSubject &S)
{
    // Income above the line for a person, tag or place.
    const QString amount = S.ShowWay == sdwInex ? QStringLiteral("ABS(a.Debit-a.Credit)*d.Price")
                                                : QStringLiteral("(a.Credit-a.Debit)*d.Price");
    return TReportSql(QStringLiteral("SELECT AVG(") + amount + QStringLiteral("),MAX(") + amount
                      + QStringLiteral("),MIN(") + amount + QStringLiteral(")"))
           + ChartSource(S);
}

// Net income per month, signed in every way of showing, so an expense category gives negative
// sums. The key is text such as "202403", whose alphabetical order is also the order in time. A
// month without lines has no row, and a chart that wants it must fill the gap itself.
TReportSql VtInexDetailMonthSql(const TInexDetailSubject &S)
{
    const QString amount = QStringLiteral("(a.Credit-a.Debit)*d.Price");
    return TReportSql(QStringLiteral("SELECT strftime('%Y%m',a.TranDate) AS YearMonth,SUM(") + amount
                      + QStringLiteral(")"))
           + ChartSource(S) + QStringLiteral(" GROUP BY strftime('%Y%m',a.TranDate) ORDER BY YearMonth");
}

bool VtInexDetailHolds(const TInexDetailSubject &S, const TTransact &T)
{
    switch (S.ShowWay) {
    case sdwInex: {
        const int id = T.CategoryID();
        if (!IsCategory(S.CategoryID)) {
            TInexCategory *list = VtGlobalObject()->InexCategoryList();
            // For a whole type, the record's category is looked up in the global list and its type
            // compared with the 0 or 1 of the subject. A missing list or an unknown ID counts as
            // not belonging.
            auto *item = list ? static_cast<TInexCategoryItem *>(list->FindItemID(id)) : nullptr;
            return item && item->CateGoryType() == S.CategoryID;
        }
        if (id == S.CategoryID)
            return true;
        // The values bound for the SQL list double as the set of IDs here, so the test in memory
        // and the query agree on which sub-categories belong.
        return S.ChildIn && VtInexDetailCategoryList(S.CategoryID).Values.contains(id);
    }
    case sdwPayee:
        return S.ObjeName.isEmpty() || T.Payee() == S.ObjeName;
    case sdwTranTag:
        return S.ObjeName.isEmpty() || T.TranTag() == S.ObjeName;
    case sdwTranPlace:
        return S.ObjeName.isEmpty() || T.TranPlace() == S.ObjeName;
    }
    return false;
}

TReportSql VtInexDetailCategoryList(int ACategoryID)
{
    return VtCategoryIdList(ACategoryID);
}

// The account shown comes from RelateAcct, since AcctID of these lines holds the category. Both
// branches return the same columns in the same order, as one grid fill serves them. Debit and
// Credit stay in the line's own currency; MDebit and MCredit are multiplied by the currency's
// price.
TReportSql VtInexDetailSql(const TInexDetailSubject &S)
{
    const QString from = QStringLiteral(" FROM TranBill a,TypeTran b,AcctBasic c,ObjeCurrency d,TranDetail e");
    if (S.ShowWay == sdwInex) {
        TReportSql s(QStringLiteral(" SELECT a.TranID,a.TranDate,a.TranType,c.AcctName,d.ChineseName,a.Debit,a.Credit,"
                                    "a.Debit*d.price AS MDebit,a.Credit*d.price AS MCredit,b.FullName,e.Payee,e.Comment")
                     + from);
        if (!IsCategory(S.CategoryID))
            s += QStringLiteral(",InexCategory f");
        // each category line with its own detail row: a split lists each of
        // its lines once, as the totals count them
        s += QStringLiteral(" WHERE a.TranType=b.TypeID AND a.RelateAcct=c.AcctID AND a.CurrID=d.ObjeID AND a.DetailID=e.DetailID");
        s += CategoryCondition(S, QStringLiteral("f"));
        s += Period(QStringLiteral("a.TranDate"), S) + QStringLiteral(" ORDER BY a.TranDate");
        return s;
    }
    // The income and expense lines the subject names, each once with its own
    // amount, as the category way lists them.
    TReportSql s(QStringLiteral(" SELECT a.TranID,a.TranDate,a.TranType,c.AcctName,d.ChineseName,a.Debit,a.Credit,"
                                "a.Debit*d.price AS MDebit,a.Credit*d.price AS MCredit,b.FullName,e.Payee,e.Comment")
                 + from
                 + QStringLiteral(",InexCategory f WHERE a.TranType=b.TypeID AND a.RelateAcct=c.AcctID AND a.CurrID=d.ObjeID"
                                  " AND a.DetailID=e.DetailID AND a.AcctID=f.CategoryID"));
    // The join on InexCategory in the text above is what limits the list to category lines; the
    // account side of the same transaction has no match there and drops out.
    s += SubjectCondition(S, QStringLiteral("e")) + QStringLiteral(" ORDER BY a.TranDate");
    return s;
}

// Income (Credit) comes first and expense (Debit) second, and RefreshSum reads them by position.
// In the category branch b is the currency table and c the category table, unlike in the list
// query, so conditions can't be copied between the two without checking the aliases.
TReportSql VtInexDetailTotalsSql(const TInexDetailSubject &S)
{
    if (S.ShowWay == sdwInex) {
        TReportSql s(QStringLiteral(" SELECT SUM(a.Credit*b.Price),SUM(a.Debit*b.Price) FROM TranBill a,ObjeCurrency b"));
        if (!IsCategory(S.CategoryID))
            s += QStringLiteral(",InexCategory c");
        s += QStringLiteral(" WHERE a.CurrID=b.ObjeID") + Period(QStringLiteral("a.TranDate"), S);
        return s + CategoryCondition(S, QStringLiteral("c"));
    }
    // the lines the grid lists: the income and expense lines of the subject
    TReportSql s(QStringLiteral(" SELECT SUM(a.Credit*d.Price),SUM(a.Debit*d.Price)"
                                " FROM TranBill a,TranDetail e,InexCategory c,ObjeCurrency d")
                 + SubjectLines());
    return s + SubjectCondition(S, QStringLiteral("e"));
}

// The difference is income less expense: 300 and 80 give 220, and it turns negative when more was
// spent than received.
TVtSummary VtInexDetailSummary(Money AIncome, Money AExpense)
{
    return TVtSummary()
        .Amount(QStringLiteral("人民币收入"), AIncome)
        .Amount(QStringLiteral("支出"), AExpense)
        .Amount(QStringLiteral("差额"), AIncome - AExpense);
}

// ---------------------------------------------------------------------------
// the dialog

TInexTranDetailForm::TInexTranDetailForm(QWidget *parent)
    : TTranDetailBaseForm(QStringLiteral("收入"), QStringLiteral("支出"), parent)
{
    setObjectName(QStringLiteral("InexTranDetailForm"));
    // The cast relies on the base form having given this sheet a vertical box layout; the header
    // goes in at index 0, above what the base placed there.
    auto *sheet = static_cast<QVBoxLayout *>(tstdetail->layout());

    // the header: the subject and its period, a menu of the period choices
    auto *head = new QHBoxLayout;
    lblcommhead = new QToolButton(tstdetail);
    lblcommhead->setObjectName(QStringLiteral("lblcommhead"));
    lblcommhead->setPopupMode(QToolButton::InstantPopup);
    lblcommhead->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lblcommhead->setAutoRaise(true);
    VtSetTextRole(lblcommhead, QStringLiteral("section"));
    pmuperiod = new QMenu(lblcommhead);
    pmuperiod->setObjectName(QStringLiteral("pmuperiod"));
    // Each entry ties a member action to the range it selects. Members and enumerators share their
    // names, so the enumerators need the leading :: to be found from inside the class.
    const struct
    {
        QAction **Action;
        const char *Name;
        const char *Caption;
        TDateRange Way;
    } periods[] = {
        {&dfw1week, "dfw1week", "一周以来的明细", ::dfw1week},
        {&dfw1month, "dfw1month", "一月以来的明细", ::dfw1month},
        {&dfw3month, "dfw3month", "一季度以来的明细", ::dfw3month},
        {&dfw6month, "dfw6month", "半年以来的明细", ::dfw6month},
        {&dfw1year, "dfw1year", "一年以来的明细", ::dfw1year},
        {&dfwAll, "dfwAll", "所有的明细", ::dfwAll},
    };
    for (const auto &p : periods) {
        *p.Action = pmuperiod->addAction(QString::fromUtf8(p.Caption));
        (*p.Action)->setObjectName(QString::fromLatin1(p.Name));
        // A copy for the lambda, which runs long after the loop and this local table are gone.
        const TDateRange way = p.Way;
        connect(*p.Action, &QAction::triggered, this, [this, way] { SetPeriod(way); });
    }
    lblcommhead->setMenu(pmuperiod);
    // the grid's menu offers the periods too
    pmugridmain->addSeparator();
    // The same action objects appear in both menus, so the one connection made above serves either
    // place.
    pmugridmain->addActions(pmuperiod->actions());
    head->addWidget(lblcommhead);
    head->addStretch(1);
    vclchildin = new QCheckBox(QStringLiteral("包括下级收支"), tstdetail);
    vclchildin->setObjectName(QStringLiteral("vclchildin"));
    vclchildin->setChecked(true);
    head->addWidget(vclchildin);
    sheet->insertLayout(0, head);

    lblsum = new QLabel(pnlgridbottom);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    pnlgridbottom->layout()->addWidget(lblsum);
    static_cast<QBoxLayout *>(pnlgridbottom->layout())->addStretch(1);

    static const int widths[] = {91, 106, 104, 60, 66, 66, 87, 54};
    // The eight widths go to columns 2 to 9: the first, 91, to column 2 and the last, 54, to
    // column 9.
    for (int i = 0; i < 8; ++i)
        gridmain->SetColWidths(i + 2, widths[i]);
    // The clicked signal comes from the user only; setting the box in code doesn't reload the
    // list.
    connect(vclchildin, &QCheckBox::clicked, this, [this] { Reload(); });
    setTabOrder(lblcommhead, vclchildin);
    setTabOrder(vclchildin, rbtdetail);
}

// A snapshot of the dialog's state. Its dates are those last resolved by LoadDataToGrid, so after
// a change of AFromWay the list must be loaded before the subject is right.
TInexDetailSubject TInexTranDetailForm::Subject() const
{
    TInexDetailSubject s;
    s.ShowWay = AShowWay;
    s.ObjeName = AObjeName;
    s.CategoryID = ACateGoryID;
    s.FromDate = AFromDate;
    s.ToDate = AToDate;
    s.ChildIn = vclchildin->isChecked();
    return s;
}

bool TInexTranDetailForm::LoadDataToGrid()
{
    // A named range is turned into dates again at each load, before Subject() copies them. A
    // custom range keeps the dates already set on the form.
    if (AFromWay != dfw0custom)
        VtDateTime()->GetDateOption(AFromWay, AFromDate, AToDate);
    QString period = TVtDateTime::GetDateOptionName(AFromWay);
    // In this mode a custom range shows its dates in place of a name, for example
    // "20240101~20240131".
    if (DetailMode == 1 && AFromWay == dfw0custom)
        period = AFromDate.Date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("~")
                 + AToDate.Date().toString(QStringLiteral("yyyyMMdd"));
    lblcommhead->setText(AObjeName + period + QStringLiteral("明细"));
    FillGrid(VtInexDetailSql(Subject()), QStringLiteral("Credit"), QStringLiteral("Debit"));
    RefreshSum();
    return true;
}

void TInexTranDetailForm::Reload()
{
    Guarded([this] { LoadDataToGrid(); });
}

void TInexTranDetailForm::SetPeriod(TDateRange AWay)
{
    AFromWay = AWay;
    Reload();
}

// The totals come from the database rather than from the grid's rows, so they also cover changes
// that touched no listed row.
void TInexTranDetailForm::RefreshSum()
{
    const TReportSql sql = VtInexDetailTotalsSql(Subject());
    TGlobalObject &global = *VtGlobalObject();
    TVtQueryPtr q = global.OpenSql(sql.Text, sql.Values);
    Money income, expense;
    if (!q->Eof()) {
        // SUM over no lines yields a row with NULLs, not an empty result, hence the conversion of
        // each field.
        income = NullToCurr(q->Fields(0).Value());
        expense = NullToCurr(q->Fields(1).Value());
    }
    global.CloseSql(q);
    VtInexDetailSummary(income, expense).ShowIn(lblsum);
}

void TInexTranDetailForm::AddRecord()
{
    Guarded([this] {
        std::unique_ptr<TTransact> t = CreateTransact(ttIncome);
        if (!EditInDialog(asAdd, *t))
            return;
        // A new record outside the subject is saved but gets no row; the sums and DataChanged are
        // updated either way.
        if (VtInexDetailHolds(Subject(), *t))
            WriteTransaction(FirstEmptyRow(), *t);
        RefreshSum();
        DataChanged = true;
    });
}

void TInexTranDetailForm::UpdateRecord()
{
    Guarded([this] {
        // The row is noted before the editing dialog opens, because the result is written back to,
        // or removed from, that same row.
        const int row = SelectedRow();
        std::unique_ptr<TTransact> t = LoadSelected();
        if (!t || !EditInDialog(asUpdate, *t))
            return;
        if (VtInexDetailHolds(Subject(), *t)) {
            WriteTransaction(row, *t);
        } else {
            gridmain->RemoveRows(row, 1);
            // The row that moved up takes the selection. If the last one went, the new last row
            // does: removing row 4 of 5 leaves 4 rows, and min(4, 3) selects row 3.
            SetSelectedRow(std::min(row, gridmain->RowCount() - 1));
        }
        RefreshSum();
        DataChanged = true;
        UpdateButton();
    });
}

void TInexTranDetailForm::DeleteRecord()
{
    Guarded([this] {
        const int row = SelectedRow();
        std::unique_ptr<TTransact> t = LoadSelected();
        if (!t || !AskAndDelete(*t))
            return;
        // Every line of the deleted record leaves the list (a split has
        // several), so the list is read again.
        LoadDataToGrid();
        // A count of 1 is the heading row alone, with nothing left to select. Otherwise the old
        // position is kept, limited to the last row, since the reload may have removed several
        // rows.
        if (gridmain->RowCount() > 1) {
            const int next = std::min(row, gridmain->RowCount() - 1);
            SetSelectedRow(next);
            gridmain->SelectRow(next);
        }
        UpdateButton();
    });
}

// The form's fields must be set before it is run, as loading reads them. No dates are passed, so
// ARange has to be a range from which they can be computed. The result tells the caller whether to
// refresh its own figures; a dialog that ends with mrNone reports no change.
bool ShowInexTranDetailDlg(const QString &AObjeName, int ACategoryID, TDateRange ARange, TShowDetailWay AShowWay)
{
    TInexTranDetailForm form;
    form.DetailMode = 0;
    form.AObjeName = AObjeName;
    form.ACateGoryID = ACategoryID;
    form.AFromWay = ARange;
    form.AShowWay = AShowWay;
    if (VtExecGridDlg(form) == mrNone)
        return false;
    return form.DataChanged;
}
