/*
 * Shows income and expense records as a ledger that is read page by page, with a footer of totals
 * and an optional pie chart above the grid. A derived page calls LoadLedgerRows with a statement,
 * its values and a column map; that map and the row kind are kept in FPagedCols and FPagedKind,
 * which row filling, find and sort then read. Sorting a list that is not wholly held goes back to
 * the database, so the SQL built for a cell has to agree with what FillLedgerRow puts in it. The
 * commands on a record start from the selected row, and a result tells the caller whether anything
 * changed.
 */
#include "InexBookPage.h"

#include "VtCommandGate.h"
#include "VtBlankText.h"
#include "VtBusyCursor.h"
#include "VtChart.h"

#include "VtDateUtils.h"
#include "VtReportSql.h"
#include "VtDialogs.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPagedList.h"
#include "InveHeldList.h"
#include "VtTranProtect.h"
#include "VtTransact.h"
#include "VtTranQuestion.h"
#include "VtTransactInvest.h"
#include "VtProgram.h"
#include "VtTBXControls.h"
#include "VtTransactDlg.h"
#include "VtTabOrder.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QStringList>
#include <QToolButton>

// The list's row callback reads FPagedCols and FPagedKind at the time of the call, not now, so it
// can be set up here before a page has said which columns it uses.
TInexBookPage::TInexBookPage(QWidget *parent) : TDetailGridPage(parent)
{
    const TDateTime today = TDateTime::Today();
    // The range starts as the whole financial year that holds today, until a date choice replaces
    // it.
    FromDate = VtDateTime()->FYStartOfYear(today);
    EndDate = VtDateTime()->FYEndOfYear(today);
    // The list opens at its end; the grid scrolled to its top row reads the
    // page before it.
    FList = new TVtPagedList(GridMaster, TVtPagedList::TOpensAt::End,
                             [this](TVtQuery &AQuery, int ARow) { FillLedgerRow(AQuery, ARow, FPagedCols, FPagedKind); });
    // Rows read in above the selection push it down: with row 5 selected and 100 rows added above,
    // the same line is now row 105. A selection of 0 means none and stays 0.
    FList->RowsAbove = [this](int ARows) {
        if (SelectedRow() > 0)
            SetSelectedRow(SelectedRow() + ARows);
    };
    FList->RowSelected = [this](int ARow) { SetSelectedRow(ARow); };
    // A find runs by the list's statement, on the cells' texts as shown.
    FList->SetCellText([this](int ACol) { return LedgerCellText(ACol); });
    // Both pages carry these two buttons first in their row.
    GridMaster->SetEmptyText(QStringLiteral("这段时间还没有收支记录，点击“新增收入”或“新增支出”开始"));
}

TInexBookPage::~TInexBookPage() = default;

// The statement ends inside its WHERE clause, so a condition can be added with AND. FillLedgerRow
// and LedgerCellSql look its columns up by name, so renaming an alias here breaks both. The LEFT
// JOIN keeps records whose detail has no category; their CategoryName comes back NULL. AcctID>0
// limits the list to the lines of accounts.
QString TInexBookPage::LedgerSql()
{
    return QStringLiteral(
        "SELECT A.TranID,A.TranType,A.TranDate,B.ShortName,F.CategoryName,C.ObjeName,A.Debit,A.Credit,"
        "C.Price*A.Debit AS  RMBDebit, C.Price*A.Credit  AS RMBCredit,D.Payee,D.TranTag,D.Comment,E.AcctName,"
        "G.FollowUp,G.Attached,G.TranIcon FROM TranBill A,TypeTran B,ObjeList C,TranDetail D,AcctBasic E,"
        "TranRecord G LEFT JOIN InexCategory F ON D.CategoryID=F.CategoryID WHERE A.TranType=B.TypeID AND "
        "A.CurrID=C.ObjeID AND  A.DetailID=D.DetailID AND A.AcctID=E.AcctID  AND A.TranID=G.TranID AND A.AcctID>0");
}

TVtSummary TInexBookPage::Summary(int ACount, Money AIn, Money AEx)
{
    // The sums count the ordinary categories only, which the summary's
    // default does not: the labels say so.
    return TVtSummary()
        .Text(QString(), QStringLiteral("合计") + QString::number(ACount) + QStringLiteral("笔"))
        .Amount(QStringLiteral("日常收入"), AIn, TVtSummary::OmitZero)
        .Amount(QStringLiteral("日常支出"), AEx, TVtSummary::OmitZero)
        .Amount(QStringLiteral("收支差额"), AIn - AEx);
}

// The page owns the action. With no menu given it goes into the grid's context menu, and with an
// empty handler nothing is connected, which leaves the caller to do so.
QAction *TInexBookPage::AddCommand(const char *AName, const QString &ACaption, std::function<void()> AHandler,
                                   const QKeySequence &AKey, QMenu *AMenu)
{
    auto *action = new QAction(ACaption, this);
    action->setObjectName(QString::fromLatin1(AName));
    if (!AKey.isEmpty()) {
        action->setShortcut(AKey);
        // The key works only while the focus is in this page or one of its children, so other
        // pages in the same window can use the same key without a clash.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    if (AHandler)
        connect(action, &QAction::triggered, this, [handler = std::move(AHandler)] { handler(); });
    // The shortcut's context is judged by the widgets the action belongs to, so being in the menu
    // alone would not make the key work from the grid.
    addAction(action);
    (AMenu ? AMenu : pmugridmaster)->addAction(action);
    return action;
}

QToolButton *TInexBookPage::AddButton(QAction *AAction)
{
    auto *button = new QToolButton(pnlbutton);
    // As the default action it supplies the button's text, enabled state and click, so enabling or
    // disabling the command changes menu and button together.
    button->setDefaultAction(AAction);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    static_cast<QBoxLayout *>(pnlbutton->layout())->addWidget(button);
    return button;
}

void TInexBookPage::AddRowCommands()
{
    atUpdaterecord = AddCommand("atUpdaterecord", QStringLiteral("修改"), [this] { UpdateRecord(); });
    atdelrecord = AddCommand("atdelrecord", QStringLiteral("删除"), [this] { DeleteRecord(); });
    pmugridmaster->addSeparator();
    atnoteflag = AddCommand("atnoteflag", QStringLiteral("注释与标识"), [this] {
        // SelectedTranID gives 0 when no record is selected, and the command then does nothing.
        if (const int tranId = SelectedTranID())
            ShowTranFollowUp(IconCol, SelectedRow(), tranId);
    });
    atattach = AddCommand("atattach", QStringLiteral("附件"), [this] {
        if (const int tranId = SelectedTranID())
            ShowTranAttach(IconCol, SelectedRow(), tranId);
    });
    pmugridmaster->addSeparator();
    atcopy = AddCommand("atcopy", QStringLiteral("复制"), [this] { CopyTran(); });
    atcut = AddCommand("atcut", QStringLiteral("剪切"), [this] { CutTran(); });
    atpaste = AddCommand("atpaste", QStringLiteral("粘贴"), [this] {
        const int tranId = PasteTran();
        // Only a positive ID stands for a pasted record; any other result leaves the page as it
        // is.
        if (tranId > 0)
            AfterPaste(tranId);
    });
    ataddplan = AddCommand("ataddplan", QStringLiteral("建立计划"), [this] {
        if (const int tranId = SelectedTranID())
            AddPlanFromTran(tranId);
    });
    SpTBXSubmenuItem2 = pmugridmaster->addMenu(QStringLiteral("调整交易类型"));
    SpTBXSubmenuItem2->setObjectName(QStringLiteral("SpTBXSubmenuItem2"));
    connect(SpTBXSubmenuItem2, &QMenu::aboutToShow, this, [this] {
        // Filled once: the groups fill themselves on their first drop-down.
        if (SpTBXSubmenuItem2->actions().isEmpty())
            FillTranTypeMenu(SpTBXSubmenuItem2);
    });
}

void TInexBookPage::AddFilterCombos(int ASelected)
{
    cbxaccount = new QComboBox(pnlgridtop);
    cbxaccount->setObjectName(QStringLiteral("cbxaccount"));
    cbxaccount->addItems({QStringLiteral("所有账户"), QStringLiteral("现金与银行账户"), QStringLiteral("投资账户"),
                          QStringLiteral("其它资产账户"), QStringLiteral("负债账户")});
    cbxdate = new QComboBox(pnlgridtop);
    cbxdate->setObjectName(QStringLiteral("cbxdate"));
    QStringList dateChoices;
    TVtDateTime::FillDateOptionList(dateChoices, false);
    cbxdate->addItems(dateChoices);
    // The position in this box is later read as a TDateRange ordinal by DateChoiceToRange, so the
    // order of the choices must follow that type. Setting it here does not touch FromDate and
    // EndDate.
    cbxdate->setCurrentIndex(ASelected);
    auto *top = static_cast<QBoxLayout *>(pnlgridtop->layout());
    top->addWidget(cbxaccount);
    top->addWidget(cbxdate);
}

void TInexBookPage::DateChoiceToRange()
{
    // A position that is no TDateRange, such as -1 for an empty box, leaves FromDate and EndDate
    // unchanged.
    if (const auto choice = VtEnumFromOrdinal<TDateRange>(cbxdate->currentIndex()))
        VtDateTime()->GetDateOption(*choice, FromDate, EndDate);
}

void TInexBookPage::ShowDateChoice(TDateRange AChoice)
{
    cbxdate->setCurrentIndex(int(AChoice));
    // Called outright because the box signals no change when the choice is already the current
    // one, and the dates would then stay as they were.
    DateChoiceToRange();
}

// Writes one result row into the grid through the caller's column map. A change to the text of a
// cell here needs the same change in LedgerCellSql, or find and sort will work on something other
// than what is shown.
void TInexBookPage::FillLedgerRow(TVtQuery &AQuery, int ARow, const TLedgerCols &ACols, TLedgerRows AKind)
{
    const auto value = [&AQuery](const char *name) { return AQuery.Value(QString::fromLatin1(name)); };
    VtGrid *grid = GridMaster;
    grid->SetCells(ACols.TranID, ARow, NullToStr(value("TranID")));
    grid->SetCells(ACols.TranType, ARow, NullToStr(value("TranType")));
    grid->SetCells(ACols.Date, ARow, NullToDate(value("TranDate")).ToDateText());
    // A category line is captioned by its own category, a sale's gain line
    // too; an account line by the record's row caption.
    const QString category = NullToStr(value("CategoryName"));
    grid->SetCells(ACols.Caption, ARow,
                   AKind == TLedgerRows::CategoryLines
                       ? VtJoinCaption(NullToStr(value("ShortName")), category)
                       : VtTranRowCaption(NullToStr(value("ShortName")), NullToInt(value("TranType")), category));
    grid->SetCells(ACols.Curr, ARow, NullToStr(value("ObjeName")));
    grid->SetCells(ACols.Debit, ARow, MoneyToStr(NullToCurr(value("Debit")), true));
    grid->SetCells(ACols.Credit, ARow, MoneyToStr(NullToCurr(value("Credit")), true));
    grid->SetCells(ACols.Acct, ARow, NullToStr(value("AcctName")));
    grid->SetCells(ACols.Comment, ARow, NullToStr(value("Comment")));
    grid->SetCells(ACols.Payee, ARow, NullToStr(value("Payee")));
    grid->SetCells(ACols.Tag, ARow, NullToStr(value("TranTag")));
    SetTranIcon(IconCol, ARow, NullToStr(value("TranIcon")), NullToBool(value("Attached")),
                NullToBool(value("FollowUp")));
}

int TInexBookPage::LedgerPageRows()
{
    return TVtGridPager::PageRows();
}

void TInexBookPage::SetLedgerPageRows(int ARows)
{
    TVtGridPager::SetPageRows(ARows);
}

void TInexBookPage::LoadLedgerRows(const QString &ASql, const QVariantList &AParams, const TLedgerCols &ACols,
                                   TLedgerRows AKind)
{
    // Both must be set before Load, since the rows it reads are filled through the constructor's
    // callback, which uses them.
    FPagedCols = ACols;
    FPagedKind = AKind;
    // A record's lines share its date and record: the line's own ID makes
    // the order total; each row keeps its line's ID, by which a sort finds
    // the selected line again.
    FList->SetLineColumn(ACols.TranID);
    FList->Load(ASql, AParams, QStringLiteral("A.ID"));
    // The grid asks SortLedgerRows first when a column is sorted, because it may hold only part of
    // the list.
    GridMaster->SetSortReader([this](int ACol, Qt::SortOrder AOrder) { return SortLedgerRows(ACol, AOrder); });
    SumLedgerRows(ASql, AParams, AKind);
}

bool TInexBookPage::HasEarlierRows() const
{
    return FList->HasMoreBefore();
}

bool TInexBookPage::HasLaterRows() const
{
    return FList->HasMoreAfter();
}

bool TInexBookPage::ReadEarlierRows(bool AAll)
{
    return FList->ReadPage(TVtPagedList::TSide::Before, AAll);
}

bool TInexBookPage::ReadLaterRows(bool AAll)
{
    return FList->ReadPage(TVtPagedList::TSide::After, AAll);
}

bool TInexBookPage::ListHoldsTran(int ATranID) const
{
    return FList->ListHolds(QStringLiteral("TranID"), ATranID);
}

bool TInexBookPage::SelectTranRow(int ATranID, const QVariantList &APlace)
{
    return FList->Reselect(QStringLiteral("TranID"), ATranID, APlace);
}

QVariantList TInexBookPage::SelectedPlace() const
{
    return FList->KeysOfRow(SelectedRow());
}

int TInexBookPage::RowsHeld() const
{
    return FList->RowsHeld();
}

namespace {

// A text result column as the grid shows it: never null.
QString Text(const char *AColumn)
{
    // Text("Payee") gives IFNULL(Payee,''), so comparing or joining it never turns the whole
    // expression into NULL.
    return QStringLiteral("IFNULL(") + QLatin1String(AColumn) + QStringLiteral(",'')");
}

// True for a text the grid takes as blank (nothing but white space, by the
// grid's own rule).
QString BlankText(const QString &AText)
{
    // The text passed in must not be NULL: trim would give NULL, and the test would be neither
    // true nor false. The callers therefore pass expressions that already went through Text.
    return QStringLiteral("trim(") + AText + QLatin1Char(',') + VtSqlBlankChars() + QStringLiteral(")=''");
}

// The transaction types whose row is captioned without its category (a
// sale whose gain line is listed on its own).
QString GainSellTypes()
{
    // Builds the list for an SQL IN test from the ordinals; if only types 3 and 7 qualified, it
    // would be (3,7). It relies on the ordinals running from 0 without gaps and being the values
    // stored in TranType.
    QStringList types;
    for (int t = 0; t < VtEnumInfo<TTranType>::Count; ++t)
        if (vtinve::IsGainSell(TTranType(t)))
            types << QString::number(t);
    return QStringLiteral("(") + types.join(QLatin1Char(',')) + QStringLiteral(")");
}

} // namespace

// Gives the SQL expression for a column, written over the result columns of the list's statement,
// and tells whether it is an amount. It returns false for a column it has no expression for, such
// as the one holding TranID, and AValue is then not to be used.
bool TInexBookPage::LedgerCellSql(int ACol, QString &AValue, bool &ANumber) const
{
    const TLedgerCols &cols = FPagedCols;
    QString &value = AValue;
    bool &number = ANumber;
    number = false;
    if (ACol == cols.Date) {
        // Keeps the day and drops any time: '2024-03-05 10:30:00' becomes '2024-03-05'.
        value = QStringLiteral("substr(") + Text("TranDate") + QStringLiteral(",1,10)");
    } else if (ACol == cols.Caption) {
        const QString head = Text("ShortName");
        QString bare = BlankText(Text("CategoryName"));
        // On account lines a sale with a gain line is captioned by its type name alone. Category
        // lines leave this test out, because there the gain line shows its own category.
        if (FPagedKind == TLedgerRows::AccountLines)
            bare += QStringLiteral(" OR IFNULL(TranType,0) IN ") + GainSellTypes();
        // The character is the full-width colon, so a short name 支出 with the category 餐饮 reads
        // 支出：餐饮. CategoryName needs no IFNULL in the ELSE branch, since a NULL one has already
        // counted as blank.
        value = QStringLiteral("CASE WHEN ") + bare + QStringLiteral(" THEN ") + head + QStringLiteral(" ELSE ") + head
                + QStringLiteral("||'") + QChar(0xFF1A) + QStringLiteral("'||CategoryName END");
    } else if (ACol == cols.Debit || ACol == cols.Credit) {
        value = QStringLiteral("IFNULL(") + (ACol == cols.Debit ? QStringLiteral("Debit") : QStringLiteral("Credit"))
                + QStringLiteral(",0)");
        number = true;
    } else if (ACol == cols.Curr) {
        value = Text("ObjeName");
    } else if (ACol == cols.Acct) {
        value = Text("AcctName");
    } else if (ACol == cols.Comment) {
        value = Text("Comment");
    } else if (ACol == cols.Payee) {
        value = Text("Payee");
    } else if (ACol == cols.Tag) {
        value = Text("TranTag");
    } else {
        return false;
    }
    return true;
}

QString TInexBookPage::LedgerCellText(int ACol) const
{
    // The marks are pictures, with no text to find.
    if (ACol == IconCol)
        return QStringLiteral("''");
    QString value;
    bool number = false;
    // An empty string means that there is no expression for the column, unlike the icon column's
    // quoted '', which is a valid expression for an empty text.
    if (!LedgerCellSql(ACol, value, number))
        return QString();
    // An amount as the grid shows it: put in by MoneyToStr (zero blank),
    // shown with the money column's places.
    return number ? QStringLiteral("VTMONEYTEXT(") + value + QLatin1Char(',')
                        + QString::number(GridMaster->MoneyColumnDecimals(ACol)) + QLatin1Char(')')
                  : value;
}

// Returns true when the order is settled here, including when there is nothing to reorder, and
// false to leave the sorting to the grid. Up to three small queries decide which case applies
// before the list is read again in the new order.
bool TInexBookPage::SortLedgerRows(int ACol, Qt::SortOrder AOrder)
{
    // With no further rows to read the grid holds the whole list and can sort it itself.
    if (FList->Sql().isEmpty() || !FList->HasMore())
        return false;
    const TLedgerCols &cols = FPagedCols;
    // The marks are pictures: every cell is blank to a sort, which leaves
    // the rows as they are.
    if (ACol == IconCol)
        return true;
    QString value;
    bool number = false;
    if (!LedgerCellSql(ACol, value, number))
        return false;
    // Whatever the order costs, the busy sign shows before the first
    // statement over the list.
    VtBusyUntilIdle();
    const QString list = QStringLiteral(" FROM (") + FList->Sql() + QStringLiteral(")");
    if (ACol == cols.Date && AOrder == Qt::AscendingOrder) {
        // The lists are in date order first: with no line without a day
        // (which the grid puts last, and which the list's first row would
        // show), the list's own order is the column's, ties included, and
        // the date index gives its first rows without sorting every row.
        const QVariant first = VtRequireGlobal().SqlOneValue(QStringLiteral("SELECT VtPageKey0") + list
                                                                 + QStringLiteral(" ORDER BY VtPageKey0 LIMIT 1"),
                                                             FList->Params());
        // The first key is the smallest, so a blank one shows that some line has no day. Those
        // lines must go last, which the list's own order cannot do, and the general statement
        // below takes over.
        if (!NullToStr(first).trimmed().isEmpty()) {
            // The condition 1=1 changes nothing; it lets further conditions follow with AND.
            SelectSortedFirst(QStringLiteral("SELECT *") + list + QStringLiteral(" WHERE 1=1"), FList->Pager()->ListKeys());
            return true;
        }
    }
    TGlobalObject &global = VtRequireGlobal();
    // An amount is blank when it is zero to the places kept, and compares
    // as the two places shown.
    const QString blank = number ? QStringLiteral("ROUND(") + value + QStringLiteral(",4)=0") : BlankText(value);
    if (number) {
        // Blank is tested at four places but the order uses two. An amount of 0.004 is therefore
        // not blank, yet it sorts as 0.00 and ahead of the blank cells in descending order.
        value = QStringLiteral("ROUND(") + value + QStringLiteral(",2)");
    } else if (ACol != cols.Date && ACol != cols.Caption) {
        // The grid compares a column of numbers as numbers, and a column of
        // blanks not at all: the statement orders a column of texts.
        const QString plain =
            QStringLiteral("replace(trim(") + value + QLatin1Char(',') + VtSqlBlankChars() + QStringLiteral("),',','')");
        // One filled cell with a character that cannot be part of a number makes this a column of
        // texts. '1,250.00' loses its comma and passes as a number, while '3M' has an M and
        // settles it. A result of NULL means no such cell was found.
        const bool text = !global
                               .SqlOneValue(QStringLiteral("SELECT 1") + list + QStringLiteral(" WHERE NOT ") + blank
                                                + QStringLiteral(" AND ") + plain
                                                + QStringLiteral(" GLOB '*[^0-9.eE+-]*' LIMIT 1"),
                                            FList->Params())
                               .isNull();
        // Without a text cell the column is either all blank, where no sorting is needed, or all
        // numbers, which go to the grid: ordered as texts, '10' would come before '9'.
        if (!text) {
            const bool filled = !global
                                     .SqlOneValue(QStringLiteral("SELECT 1") + list + QStringLiteral(" WHERE NOT ")
                                                      + blank + QStringLiteral(" LIMIT 1"),
                                                  FList->Params())
                                     .isNull();
            return !filled;
        }
    }
    // Blank cells last in either direction, then the column, then the
    // list's own order among equal cells.
    // Blank cells are all alike to the grid (none, empty, white space).
    const QString source = QStringLiteral("SELECT * FROM (SELECT ") + blank + QStringLiteral(" AS VtSortBlank,CASE WHEN ")
                           + blank + QStringLiteral(" THEN ") + (number ? QStringLiteral("0") : QStringLiteral("''"))
                           + QStringLiteral(" ELSE ") + value + QStringLiteral(" END AS VtSortValue,*") + list
                           + QStringLiteral(") WHERE 1=1");
    // Captions and other texts need the VTTEXT collation for their order. Dates are year-first
    // texts and amounts are numbers, so both compare correctly without it.
    const bool collated = !number && ACol != cols.Date;
    // VtSortBlank is 0 for a filled cell and 1 for a blank one and is ascending whatever AOrder
    // is; only the value turns round. Amounts 5, blank and 20 sorted descending give 20, 5, blank.
    QList<TVtGridPager::TKey> keys{
        {QStringLiteral("VtSortBlank"), QStringLiteral("VtSortBlank"), false},
        {collated ? QStringLiteral("VtSortValue COLLATE VTTEXT") : QStringLiteral("VtSortValue"),
         QStringLiteral("VtSortValue"), AOrder == Qt::DescendingOrder}};
    // Cells that compare equal are settled by the list's own keys, which end in the line's ID.
    // Without them the order would not be total, and a page boundary among equal cells could
    // repeat or skip lines.
    keys += FList->Pager()->ListKeys();
    SelectSortedFirst(source, keys);
    return true;
}

// Reads the list again in a new order and moves the selection to the line's new row. The line is
// known by the object kept in its TranID cell, not by the TranID, because several lines can belong
// to one record.
void TInexBookPage::SelectSortedFirst(const QString &ASource, const QList<TVtGridPager::TKey> &AKeys)
{
    // The line selected before stays selected when it is read again.
    const int selectedRow = SelectedRow();
    const QVariant selectedLine = selectedRow > 0 && selectedRow < GridMaster->RowCount()
                                      ? GridMaster->Objects(FPagedCols.TranID, selectedRow)
                                      : QVariant();
    // Cleared before the rows are replaced, so that the old row number cannot point at a different
    // line. It stays 0 if the line is not among the rows read first in the new order.
    SetSelectedRow(0);
    FList->Pager()->Reorder(ASource, AKeys);
    if (selectedLine.isValid()) {
        // Row 0 is the heading, so the search starts at 1.
        for (int row = 1; row < GridMaster->RowCount(); ++row) {
            if (GridMaster->Objects(FPagedCols.TranID, row) == selectedLine) {
                GridMaster->SelectRow(row);
                SetSelectedRow(row);
                GridMaster->ScrollToRow(row);
                break;
            }
        }
    }
}

QString TInexBookPage::WithoutOrder(const QString &AListSql)
{
    return TVtGridPager::WithoutOrder(AListSql);
}

void TInexBookPage::SumLedgerRows(const QString &AListSql, const QVariantList &AParams, TLedgerRows AKind)
{
    // The old sums are dropped at once, because the new ones may arrive only later through the
    // callback below.
    TranCount = 0;
    InSum = Money();
    ExSum = Money();
    const QString list = WithoutOrder(AListSql);
    QVariantList params = AParams;
    // Each base-currency amount is taken to the four places Money keeps
    // before it is added, as the amounts read one by one were.
    QString sql;
    if (AKind == TLedgerRows::CategoryLines) {
        // A category list's own lines are what is to be summed: its RMBDebit is read as income and
        // its RMBCredit as expense.
        sql = QStringLiteral("SELECT COUNT(*),SUM(ROUND(RMBDebit,4)),SUM(ROUND(RMBCredit,4)) FROM (") + list
              + QStringLiteral(")");
    } else {
        // The list's lines counted, and the ordinary category lines of the
        // records it lists, each record once (the set of its TranIDs).
        sql = QStringLiteral("SELECT (SELECT COUNT(*) FROM (") + list
              + QStringLiteral(")),SUM(CASE WHEN IFNULL(B.CategoryType,0)=0 THEN ROUND(C.Price*A.Credit,4) END),"
                               "SUM(CASE WHEN IFNULL(B.CategoryType,0)<>0 THEN ROUND(C.Price*A.Debit,4) END)"
                               " FROM TranBill A,InexCategory B,ObjeList C WHERE A.AcctID=B.CategoryID"
                               " AND A.CurrID=C.ObjeID")
              + VtInexBasisSql(ibOrdinary) + QStringLiteral(" AND A.TranID IN (SELECT TranID FROM (") + list
              + QStringLiteral("))");
        // The list's text stands in this statement twice, so its values have to be given twice:
        // two values become four.
        params += AParams;
    }
    // A list longer than the rows held is summed beside the window.
    FList->StartTotals(
        sql, params,
        [this](TVtQuery &ARow) {
            if (!ARow.Eof()) {
                TranCount = NullToInt(ARow.Fields(0).Value());
                // SUM over no rows gives NULL rather than 0, which is why both sums are read
                // through NullToCurr.
                InSum = NullToCurr(ARow.Fields(1).Value());
                ExSum = NullToCurr(ARow.Fields(2).Value());
            }
            if (SumLabel)
                Summary(TranCount, InSum, ExSum).ShowIn(SumLabel);
        },
        [this] {
            if (SumLabel)
                TVtSummary().Text(QStringLiteral("合计"), TVtGridTotals::WaitingText()).ShowIn(SumLabel);
        });
}

bool TInexBookPage::SumsWaiting() const
{
    return FList->TotalsWaiting();
}

bool TInexBookPage::ChartWaiting() const
{
    return FList->ChartWaiting();
}

// Fills the pie from a statement whose first column is the slice's name and whose second is its
// amount. The pie is emptied both before the query starts and when its rows arrive, so slices of
// an earlier list are never mixed with new ones.
void TInexBookPage::LoadChartRows(const QString &ASql, const QVariantList &AParams)
{
    PieSeries->clear();
    VtSetChartWaiting(PieSeries->chart(), false);
    FList->StartChart(
        ASql, AParams,
        [this](TVtQuery &ARows) {
            PieSeries->clear();
            VtSetChartWaiting(PieSeries->chart(), false);
            for (; !ARows.Eof(); ARows.Next()) {
                const QString name = NullToStr(ARows.Fields(0).Value());
                QPieSlice *slice = PieSeries->append(name, NullToCurr(ARows.Fields(1).Value()).ToDouble());
                // The name is also kept apart from the slice's label, so it can be read back
                // whatever the label shows.
                slice->setProperty("vtName", name);
            }
            VtFinishChart(PieSeries->chart());
        },
        // An empty pie over a list with rows says it is being worked out,
        // like the footer, not that there is nothing.
        [this] {
            VtSetChartWaiting(PieSeries->chart(), true);
            VtFinishChart(PieSeries->chart());
        });
}

// Offers the same entry menu in two places, under a button and inside the grid's context menu.
// Each is a menu of its own and is filled anew whenever it opens, so AWithInventory is copied into
// both handlers.
void TInexBookPage::AddOtherEntryCommands(bool AWithInventory)
{
    pmnotherenter = new QMenu(this);
    pmnotherenter->setObjectName(QStringLiteral("pmnotherenter"));
    connect(pmnotherenter, &QMenu::aboutToShow, this,
            [this, AWithInventory] { FillOtherEntryMenu(pmnotherenter, AWithInventory); });
    QMenu *other = pmugridmaster->addMenu(QStringLiteral("其它记账"));
    other->setObjectName(QStringLiteral("timotherenter"));
    connect(other, &QMenu::aboutToShow, this,
            [this, other, AWithInventory] { FillOtherEntryMenu(other, AWithInventory); });
    SpTBXButton1 = new QToolButton(pnlbutton);
    SpTBXButton1->setObjectName(QStringLiteral("SpTBXButton1"));
    SpTBXButton1->setText(QStringLiteral("其它记账"));
    SpTBXButton1->setMenu(pmnotherenter);
    SpTBXButton1->setPopupMode(QToolButton::InstantPopup);
    pnlbutton->layout()->addWidget(SpTBXButton1);
}

// Gives 0 for no selection, for the heading, for a row past the end and for a cell without a
// positive number, so callers need only test for zero. It reads column 0 directly, so a page's
// column map must put TranID there.
int TInexBookPage::SelectedTranID() const
{
    const int row = SelectedRow();
    if (row < 1 || row >= GridMaster->RowCount())
        return 0;
    const int tranId = GridMaster->Cells(0, row).toInt();
    return tranId > 0 ? tranId : 0;
}

// The type is looked up first, because the class to create depends on it; only then is the record
// loaded into the object. The caller owns the result, which is null when nothing is selected. ARow
// is set in either case.
std::unique_ptr<TTransact> TInexBookPage::SelectedTransact(int &ARow) const
{
    ARow = SelectedRow();
    const int tranId = SelectedTranID();
    if (!tranId)
        return nullptr;
    std::unique_ptr<TTransact> transact = CreateTransact(TTransact::GetTranType(tranId));
    transact->LoadByID(tranId);
    return transact;
}

bool TInexBookPage::AddTranByType(TTranType AType)
{
    std::unique_ptr<TTransact> transact = CreateTransact(AType);
    // The dialog stores the page's register as the new transaction's book.
    return ShowTransactDlg(tstRegister, asAdd, *transact, GridMaster, BusinessTag(), 0);
}

bool TInexBookPage::EditSelected(int &ATranID)
{
    int row = 0;
    ATranID = 0;
    std::unique_ptr<TTransact> transact = SelectedTransact(row);
    if (!transact)
        return false;
    const bool saved = ShowTransactDlg(tstAccount, asUpdate, *transact, GridMaster, BusinessTag(), row);
    // Taken from the transaction after the dialog closes, so it is filled in even when the user
    // did not save. It stays 0 only if no record was selected or the transaction has no ID.
    ATranID = transact->TranID();
    return saved;
}

// Asks first, then deletes inside one database transaction. A true result means the record is
// gone, but the list is not read again here; that is left to the caller.
bool TInexBookPage::DeleteSelected()
{
    int row = 0;
    std::unique_ptr<TTransact> transact = SelectedTransact(row);
    if (!transact)
        return false;
    if (ShowMessageDlg(VtTranDeleteQuestion(*transact), mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    bool deleted = false;
    VtInTrans(VtRequireGlobal(), QStringLiteral("InexBookPage"), QStringLiteral("DeleteSelected"),
              [&] { deleted = transact->Delete(); });
    if (!deleted) {
        // Refused before anything was written (a protected date, a record
        // already gone): the page says why and stays as it is.
        ShowMessageDlg(transact->RulesErrorMsg(), mtWarning, mbOK);
        return false;
    }
    // Runs only after the transaction has ended and the deletion is known to have succeeded.
    VtNoteRecostedPicks(*transact);
    return true;
}

// AUpdateHead is an unfinished UPDATE that must end in the name of its TranID column and hold one
// placeholder, for AValue. This method completes it with either "IN (...)" or "=:TranID", so
// nothing may follow that name.
bool TInexBookPage::UpdateWholeTran(int ATranID, const QString &AUpdateHead, const QVariant &AValue)
{
    TGlobalObject &global = VtRequireGlobal();
    if (VtTranProtected(ATranID, &global)) {
        ShowMessageDlg(VtTranProtectMessage(), mtWarning, mbOK);
        return false;
    }
    const int billId = NullToInt(
        global.SqlOneValue(QStringLiteral("SELECT BillID FROM TranRecord WHERE TranID=:AID"), QVariantList{ATranID}));
    VtInTrans(global, QStringLiteral("InexBookPage"), QStringLiteral("UpdateWholeTran"), [&] {
        // Records sharing a BillID are changed together: if records 41 and 42 both have BillID 7,
        // a call for 41 changes both. A BillID of 0 or NULL means the record stands alone, and
        // only it is changed.
        if (billId > 0)
            global.ExecSql(AUpdateHead + QStringLiteral(" IN (SELECT TranID FROM TranRecord WHERE BillID=:BillID)"),
                           QVariantList{AValue, billId});
        else
            global.ExecSql(AUpdateHead + QStringLiteral("=:TranID"), QVariantList{AValue, ATranID});
    });
    return true;
}

// Without a register, or when its row is not found, the heading keeps the text it had.
void TInexBookPage::ShowRegisterName()
{
    if (BusinessTag() <= 0)
        return;
    TVtQueryPtr q = VtRequireGlobal().OpenSql(
        QStringLiteral("SELECT RegisterName FROM AcctRegister WHERE RegisterID=:AID"), QVariantList{BusinessTag()});
    q->First();
    if (!q->Eof())
        lblcommhead->setText(NullToStr(q->Fields(0).Value()));
}

void TInexBookPage::FillOtherEntryMenu(QMenu *AMenu, bool AWithInventory)
{
    // The menu is rebuilt each time it opens, so it has to be emptied first or its entries would
    // pile up.
    AMenu->clear();
    if (AWithInventory) {
        QAction *buy = AMenu->addAction(QStringLiteral("购买物品"));
        buy->setObjectName(QStringLiteral("selectbuyinventoryitem"));
        connect(buy, &QAction::triggered, this, [this] { BuyInventory(); });
        VtGateCommand(buy, [] { return VtHasEntryService(TVtEntryService::AddInventoryForAccount); });
        AMenu->addSeparator()->setObjectName(QStringLiteral("SeparatorInvetory"));
    }
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr groups =
        global.OpenSql(QStringLiteral("SELECT TypeGroup From TypeTran WHERE TypeID>0 Group By TypeGroup"));
    int n = 0;
    for (groups->First(); !groups->Eof(); groups->Next()) {
        QMenu *group = AMenu->addMenu(NullToStr(groups->Fields(0).Value()));
        group->setObjectName(QStringLiteral("subitemtranlink%1").arg(n++));
        connect(group, &QMenu::aboutToShow, this, [this, group] {
            // A group reads its types only when first opened, and keeps them until the whole menu
            // is rebuilt.
            if (!group->actions().isEmpty())
                return;
            // Types with the same short name give one entry, which stands for the lowest of them:
            // types 4 and 9 of one name appear once, as 4. The group is looked up by the menu's
            // title, so the title must stay exactly the TypeGroup text.
            TVtQueryPtr q = VtRequireGlobal().OpenSql(
                QStringLiteral("SELECT MIN(TypeID) AS TypeID,ShortName From TypeTran WHERE TypeID>0 AND TypeGroup=:TypeGroup "
                           "GROUP BY ShortName ORDER BY TypeID"),
                QVariantList{group->title()});
            int index = 0;
            for (q->First(); !q->Eof(); q->Next()) {
                QAction *item = group->addAction(NullToStr(q->Value(QStringLiteral("ShortName"))));
                item->setObjectName(QStringLiteral("itemtranlink%1").arg(index++));
                const int typeId = NullToInt(q->Value(QStringLiteral("TypeID")));
                item->setData(typeId);
                // TranAddedByMenu is called after a cancelled dialog too, with false.
                connect(item, &QAction::triggered, this,
                        [this, typeId] { TranAddedByMenu(AddTranByType(TTranType(typeId))); });
            }
        });
    }
}

void TInexBookPage::BuyInventory()
{
    if (AddInventoryForAccountDlg() > 0)
        LoadData();
}

void TInexBookPage::SetControlsState()
{
    TDetailGridPage::SetControlsState();
    // The plan editor belongs to a layer that may not be there.
    if (ataddplan)
        ataddplan->setEnabled(CanAddPlanFromTran());
}

// Puts the chart and the existing grid panel into a vertical splitter that takes the grid's place
// in the layout. The grid panel must already be in pnlgridbackground's layout when this is called.
void TInexBookPage::AddChartAboveGrid()
{
    auto *gridArea = static_cast<QBoxLayout *>(pnlgridbackground->layout());
    SpTBXSplitter1 = new QSplitter(Qt::Vertical, pnlgridbackground);
    SpTBXSplitter1->setObjectName(QStringLiteral("SpTBXSplitter1"));
    // Neither part can be dragged down to nothing, so the chart and the grid both stay in reach.
    SpTBXSplitter1->setChildrenCollapsible(false);
    pnlchart = new QFrame(SpTBXSplitter1);
    pnlchart->setObjectName(QStringLiteral("pnlchart"));
    auto *chartLayout = new QVBoxLayout(pnlchart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    auto *chart = new QChart();
    ResetChart(chart);
    PieSeries = new QPieSeries(chart);
    PieSeries->setObjectName(QStringLiteral("PieSeries"));
    chart->addSeries(PieSeries);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    // The view takes ownership of the chart, and the series goes with the chart, so neither needs
    // deleting by the page.
    chtacct = new QChartView(chart, pnlchart);
    chtacct->setObjectName(QStringLiteral("chtacct"));
    chtacct->setRenderHint(QPainter::Antialiasing);
    chtacct->setMinimumHeight(120);
    // The pie takes no key: Tab goes past it.
    chtacct->setFocusPolicy(Qt::NoFocus);
    chartLayout->addWidget(chtacct, 1);
    // Taken out of the layout before the splitter becomes its parent, so that the two do not both
    // try to place it.
    gridArea->removeWidget(pnlgrid);
    SpTBXSplitter1->addWidget(pnlchart);
    SpTBXSplitter1->addWidget(pnlgrid);
    SpTBXSplitter1->setStretchFactor(0, 2);
    SpTBXSplitter1->setStretchFactor(1, 3);
    gridArea->addWidget(SpTBXSplitter1, 1);
    SpTBXSplitter1->installEventFilter(this);
    connect(SpTBXSplitter1, &QSplitter::splitterMoved, this, [this](int, int) { SaveHabit(); });
}

// Stores the chart's height as a whole percentage, so it still fits when the window has another
// size. Heights of 233 and 467 make 23300 / 700, stored as 33. A call made while LoadChartShare is
// setting the sizes is ignored.
void TInexBookPage::SaveChartShare(const QString &ASection, bool AFlush)
{
    TVtProgram *program = VtProgramObject();
    if (!program || FApplyingShare || !SpTBXSplitter1)
        return;
    const QList<int> sizes = SpTBXSplitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Before the splitter is laid out both heights can be 0; there is no share to store then, and
    // the division would fail.
    if (total <= 0)
        return;
    program->UserHabit()->WriteInteger(ASection, QStringLiteral("CHARTHEIGHT"), sizes.value(0) * 100 / total);
    if (AFlush)
        program->SaveIni();
}

void TInexBookPage::LoadChartShare(const QString &ASection)
{
    TVtProgram *program = VtProgramObject();
    if (!program || !SpTBXSplitter1)
        return;
    const int share = program->UserHabit()->ReadInteger(ASection, QStringLiteral("CHARTHEIGHT"), 0);
    // 0 is the default when nothing was stored, and 100 would leave the grid no height, so both
    // keep the present sizes.
    if (share <= 0 || share >= 100)
        return;
    const QList<int> sizes = SpTBXSplitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total <= 0)
        return;
    // While this is set SaveChartShare does nothing, so applying a rounded share cannot write a
    // new one over it.
    FApplyingShare = true;
    // The grid gets the remainder instead of a rounded share of its own, so the two add up
    // exactly: 33 percent of 700 gives 231 and 469.
    SpTBXSplitter1->setSizes({total * share / 100, total - total * share / 100});
    FApplyingShare = false;
}

void TInexBookPage::showEvent(QShowEvent *event)
{
    TDetailGridPage::showEvent(event);
    // Done after the base class has handled the show, as the order follows where the controls are
    // laid out.
    VtTabOrderAsLaidOut(this);
}

// Watches the splitter without consuming its events: they still go on to the base class.
bool TInexBookPage::eventFilter(QObject *watched, QEvent *event)
{
    // The splitter shares out a new height first; the stored share then
    // takes over.
    if (SpTBXSplitter1 && watched == SpTBXSplitter1 && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { LoadHabit(); });
    return TDetailGridPage::eventFilter(watched, event);
}
