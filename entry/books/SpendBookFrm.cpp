#include "SpendBookFrm.h"

#include "VtChart.h"

#include "VtCommandGate.h"

#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReportSql.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolButton>

namespace {

const TInexBookPage::TLedgerCols Cols{TSpendBookPage::colTranID, TSpendBookPage::colTranType,
                                      TSpendBookPage::colDate,   TSpendBookPage::colCaption,
                                      TSpendBookPage::colCurr,   TSpendBookPage::colDebit,
                                      TSpendBookPage::colCredit, TSpendBookPage::colAcct,
                                      TSpendBookPage::colComment, TSpendBookPage::colPayee,
                                      TSpendBookPage::colTag};

const QString HabitSection = QStringLiteral("SPENDBOOK");

// Appends a condition and its values.
void Append(QString &ASql, QVariantList &AParams, const TVtSqlCondition &ACondition)
{
    ASql += ACondition.Text;
    AParams += ACondition.Params;
}

void Join(TVtSqlCondition &ATo, const TVtSqlCondition &ACondition)
{
    Append(ATo.Text, ATo.Params, ACondition);
}

} // namespace

TSpendBookPage::TSpendBookPage(QWidget *parent) : TInexBookPage(parent)
{
    TopicID = QStringLiteral("SPENDBOOK");
    setObjectName(QStringLiteral("SpendBookPage"));
    EndDate = TDateTime::Today();
    // The page has no navigation panel and no heading of its own.
    pnlhead->setVisible(false);

    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("流水号"), QStringLiteral("收支类型"), QString(), QStringLiteral("日期"),
                            QStringLiteral("收支名称"), QStringLiteral("币种"), QStringLiteral("收入"),
                            QStringLiteral("支出"), QStringLiteral("账户"), QStringLiteral("人员"),
                            QStringLiteral("标签"), QStringLiteral("备注")});
    const char *names[colCount] = {"tranID", "trantype", "flag",  "trandate", "categoryname", "curridaname",
                                   "debita", "credita",  "acctName", "payee", "",            "comment"};
    const int widths[colCount] = {0, 0, 24, 90, 150, 60, 90, 90, 90, 80, 70, 160};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
    }
    GridMaster->SetMoneyColumn(colDebit);
    GridMaster->SetMoneyColumn(colCredit);

    AddChartAboveGrid();

    // The filters: the date combo shows "最近一年" without running its
    // handler; activation sets the range.
    AddFilterCombos(11);
    cbxinex = new QComboBox(pnlgridtop);
    cbxinex->setObjectName(QStringLiteral("cbxinex"));
    cbxinex->addItems({QStringLiteral("收入"), QStringLiteral("支出")});
    cbxinex->setCurrentIndex(FInexType);
    auto *top = static_cast<QBoxLayout *>(pnlgridtop->layout());
    top->addWidget(cbxinex);
    top->addStretch(1);

    lblsum = new QLabel(pnlgridbottom);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    static_cast<QBoxLayout *>(pnlgridbottom->layout())->addWidget(lblsum, 1);

    connect(cbxaccount, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        TurnFilterOff();
        FAcctCategory = index - 1;
        LoadData();
    });
    connect(cbxdate, qOverload<int>(&QComboBox::activated), this, [this](int) {
        TurnFilterOff();
        DateChoiceToRange();
        LoadData();
    });
    // The direction keeps the advanced filter.
    connect(cbxinex, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        FInexType = index;
        LoadData();
    });

    // The commands: the buttons above the grid and the grid's menu.
    ataddin = AddCommand("ataddin", QStringLiteral("新增收入"), [this] { AddAndReload(ttIncome); });
    ataddex = AddCommand("ataddex", QStringLiteral("新增支出"), [this] { AddAndReload(ttExpense); });
    atAddDeposit = AddCommand("atAddDeposit", QStringLiteral("存款"), [this] { AddAndReload(ttDeposit); });
    atAddWithDraw = AddCommand("atAddWithDraw", QStringLiteral("取款"), [this] { AddAndReload(ttWithDraw); });
    pmugridmaster->addSeparator();
    AddRowCommands();
    QMenu *order = pmugridmaster->addMenu(QStringLiteral("调整顺序"));
    order->setObjectName(QStringLiteral("timorder"));
    atmoveup = AddCommand("atmoveup", QStringLiteral("向上调整"), [this] { MoveRecordUp(); }, QKeySequence(), order);
    atmovedown =
        AddCommand("atmovedown", QStringLiteral("向下调整"), [this] { MoveRecordDown(); }, QKeySequence(), order);
    timbelongregister = pmugridmaster->addMenu(QStringLiteral("属于登记簿"));
    timbelongregister->setObjectName(QStringLiteral("timbelongregister"));
    connect(timbelongregister, &QMenu::aboutToShow, this, [this] { RegisterMenuPopup(); });

    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    for (QAction *action : {ataddin, ataddex, atAddDeposit, atAddWithDraw})
        AddButton(action);
    AddOtherEntryCommands(false);
    buttons->addStretch(1);
    // The page's other commands are in the grid's menu too, for the keyboard.
    pmugridmaster->addSeparator();
    btnbudget = AddCommand("btnbudget", QStringLiteral("制定收支预算"), [this] { ShowPage(ptBudgetItemPage); });
    btnplan = AddCommand("btnplan", QStringLiteral("管理固定性支出"), [this] { ShowPage(ptPlanListPage); });
    VtGateCommand(btnbudget, VtNeedsPage(ptBudgetItemPage));
    VtGateCommand(btnplan, VtNeedsPage(ptPlanListPage));
    atfilter = AddCommand("atfilter", QStringLiteral("高级筛选"), [this] { btnfilterClick(); });
    atfilter->setCheckable(true);
    AddButton(btnbudget);
    AddButton(btnplan);
    btnfilter = AddButton(atfilter);
    btnfilter->setObjectName(QStringLiteral("btnfilter"));
}

TSpendBookPage::~TSpendBookPage() = default;

void TSpendBookPage::InitializeVar()
{
    TInexBookPage::InitializeVar();
    FromDate = VtDateTime()->FYStartOfYear(TDateTime::Today());
    EndDate = TDateTime::Encode(2999, 12, 31);
}

void TSpendBookPage::ActivatePage()
{
    TInexBookPage::ActivatePage();
    ShowRegisterName();
}

QString TSpendBookPage::GetSpendSql(QVariantList &AParams) const
{
    AParams.clear();
    if (FFilterOn)
        return GetFilteredLinesSql(AParams);
    // A split's account line has no category of its own: the split is
    // listed by its type, as the pie counts its category lines.
    QString sql = LedgerSql() + QStringLiteral(" AND (F.InexAttr=1 OR A.TranType=") + QString::number(int(ttSplit)) +
                  QStringLiteral(")");
    // The record's own category line (that of its detail's category) sets
    // its direction: on the income side (credit) it is never an expense, on
    // the expense side (debit) never an income, whatever its account lines
    // move. So a sale with a gain is listed as an income only and one with a
    // loss as an expense only. A record without such a line (a split) goes
    // by its account lines.
    if (FInexType == 0)
        sql += QStringLiteral(" AND A.Debit<>0 AND NOT EXISTS (SELECT 1 FROM TranBill K WHERE K.TranID=A.TranID"
                              " AND K.AcctID=D.CategoryID AND K.Debit<>0)");
    else if (FInexType == 1)
        sql += QStringLiteral(" AND A.Credit<>0 AND NOT EXISTS (SELECT 1 FROM TranBill K WHERE K.TranID=A.TranID"
                              " AND K.AcctID=D.CategoryID AND K.Credit<>0)");
    if (BusinessTag() > 0) {
        sql += QStringLiteral(" AND G.BookID=:BookID");
        AParams << BusinessTag();
    }
    if (const auto category = VtEnumFromOrdinal<TAccountCategory>(FAcctCategory))
        sql += QStringLiteral(" AND E.AcctType in ") + AcctTypeListSql(*category);
    // Whole days: a line with a time of day on the last day is listed.
    const TReportSql period = VtSqlDayWindow(QStringLiteral("A.TranDate"), FromDate, EndDate);
    sql += period.Text;
    AParams += period.Values;
    sql += QStringLiteral("   ORDER BY A.TranDate,A.TranID");
    return sql;
}

QString TSpendBookPage::GetFilteredLinesSql(QVariantList &AParams) const
{
    // Under the advanced filter the rows are the category lines the filter
    // names, as the pie and the reports' drill-downs read them: each line of
    // a split with its own category, payee and comment, so a split's
    // 早午晚餐 30 and 20 are two rows of 30 and 20, never its whole amount
    // and never dropped for the category its account line lacks. The line's
    // account is the one it was paid from or into (RelateAcct); its credit
    // is what came in, its debit what went out.
    QString sql = QStringLiteral(
        "SELECT A.TranID,A.TranType,A.TranDate,B.ShortName,F.CategoryName,C.ObjeName,A.Credit AS Debit,"
        "A.Debit AS Credit,C.Price*A.Credit AS RMBDebit,C.Price*A.Debit AS RMBCredit,D.Payee,D.TranTag,D.Comment,"
        "E.AcctName,G.FollowUp,G.Attached,G.TranIcon FROM TranBill A,TypeTran B,ObjeList C,TranDetail D,"
        "InexCategory F,TranRecord G LEFT JOIN AcctBasic E ON A.RelateAcct=E.AcctID WHERE A.TranType=B.TypeID AND "
        "A.CurrID=C.ObjeID AND A.DetailID=D.DetailID AND A.AcctID=F.CategoryID AND A.TranID=G.TranID AND "
        "A.AcctID>0") + VtInexBasisSql(ibOrdinary, QStringLiteral("A"), QStringLiteral("F"))
        + QStringLiteral(" AND F.CategoryType=") + QString::number(FInexType);
    Append(sql, AParams, FilterStr);
    sql += QStringLiteral("   ORDER BY A.TranDate,A.TranID,A.ID");
    return sql;
}

QString TSpendBookPage::GetCategorySql(QVariantList &AParams) const
{
    AParams.clear();
    // A is the category line of each transaction; the chart covers every
    // register.
    QString tables = QStringLiteral(
        "SELECT B.CategoryName,SUM(C.Price*(A.Debit+A.Credit))  AS SumAmount FROM TranBill A,InexCategory B,"
        "ObjeCurrency C,TranDetail D");
    QString where = QStringLiteral(
        " WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND A.DetailID=D.DetailID")
        + VtInexBasisSql(ibOrdinary) + QStringLiteral(" AND B.CategoryType=") + QString::number(FInexType);
    if (FFilterOn) {
        Append(where, AParams, FilterStr);
    } else {
        if (const auto category = VtEnumFromOrdinal<TAccountCategory>(FAcctCategory)) {
            tables += QStringLiteral(",AcctBasic X ");
            where += QStringLiteral(" AND A.RelateAcct=X.AcctID AND X.AcctType in ") + AcctTypeListSql(*category);
        }
        const TReportSql period = VtSqlDayWindow(QStringLiteral("A.TranDate"), FromDate, EndDate);
        where += period.Text;
        AParams += period.Values;
    }
    return tables + where + QStringLiteral("  GROUP BY B.CategoryName");
}

void TSpendBookPage::LoadSpendBook()
{
    QVariantList params;
    const QString sql = GetSpendSql(params);
    LoadLedgerRows(sql, params, Cols, FFilterOn ? TLedgerRows::CategoryLines : TLedgerRows::AccountLines);
    Summary(TranCount, InSum, ExSum).ShowIn(lblsum);
    ScrollGridToBottom();
}

void TSpendBookPage::LoadSpendChart()
{
    PieSeries->clear();
    QVariantList params;
    const QString sql = GetCategorySql(params);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = NullToStr(q->Fields(0).Value());
        QPieSlice *slice = PieSeries->append(name, NullToCurr(q->Fields(1).Value()).ToDouble());
        slice->setProperty("vtName", name);
    }
    VtFinishChart(PieSeries->chart());
}

void TSpendBookPage::LoadData()
{
    TInexBookPage::LoadData();
    LoadSpendBook();
    LoadSpendChart();
}

void TSpendBookPage::btnfilterClick()
{
    TReportOption option;
    option.InitParam();
    if (ShowReportOptionDlg(option)) {
        FFilterOn = true;
        cbxaccount->setCurrentIndex(0);
        cbxdate->setCurrentIndex(0);
        // The list and the chart both read the category lines: the ticked
        // accounts restrict the account each line was paid from or into,
        // the ticked categories the line's own.
        TVtSqlCondition all;
        for (const TVtSqlCondition &c :
             {option.GenBasicDateStr(QStringLiteral("A.TranDate")),
              option.GenBasicAmountStr(QStringLiteral("(A.Debit+A.Credit)")),
              option.GenBasicTagStr(QStringLiteral("D.TranTag")),
              option.GenBasicCommentStr(QStringLiteral("D.Comment")),
              option.GenAcctStr(QStringLiteral("A.RelateAcct")),
              option.GenCateStr(QStringLiteral("A.AcctID")),
              option.GenCurrStr(QStringLiteral("A.CurrID")),
              option.GenSecuStr(QStringLiteral("A.ObjeID")),
              option.GenPayeeStr(QStringLiteral("D.Payee"))})
            Join(all, c);
        FilterStr = all;
    } else {
        TurnFilterOff();
    }
    atfilter->setChecked(FFilterOn);
    LoadData();
}

void TSpendBookPage::TurnFilterOff()
{
    FFilterOn = false;
    FilterStr = TVtSqlCondition();
    if (atfilter)
        atfilter->setChecked(false);
}

void TSpendBookPage::AddAndReload(TTranType AType)
{
    if (AddTranByType(AType))
        LoadSpendBook();
}

void TSpendBookPage::TranAddedByMenu(bool ASaved)
{
    if (ASaved)
        LoadSpendBook();
}

void TSpendBookPage::DoAfterSecondClick(int ACol)
{
    TInexBookPage::DoAfterSecondClick(ACol);
    UpdateRecord();
}

void TSpendBookPage::UpdateRecord()
{
    int tranId = 0;
    if (EditSelected(tranId))
        LoadData();
}

void TSpendBookPage::DeleteRecord()
{
    if (DeleteSelected())
        LoadData();
}

void TSpendBookPage::AfterPaste(int)
{
    LoadData();
}

void TSpendBookPage::RegisterMenuPopup()
{
    timbelongregister->clear();
    const int tranId = SelectedTranID();
    if (!tranId)
        return;
    TGlobalObject &global = VtRequireGlobal();
    const int current = NullToInt(
        global.SqlOneValue(QStringLiteral("SELECT BookID FROM TranRecord WHERE TranID=:AID"), QVariantList{tranId}));
    QAction *none = timbelongregister->addAction(QStringLiteral("无"));
    none->setObjectName(QStringLiteral("timnoneregister"));
    none->setCheckable(true);
    none->setChecked(current == 0);
    connect(none, &QAction::triggered, this, [this] { MoveToRegister(0); });
    timbelongregister->addSeparator()->setObjectName(QStringLiteral("timadminregisterspt"));
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT RegisterID,RegisterName FROM AcctRegister"));
    int index = 0;
    for (q->First(); !q->Eof(); q->Next(), ++index) {
        const int registerId = NullToInt(q->Fields(0).Value());
        QAction *item = timbelongregister->addAction(NullToStr(q->Fields(1).Value()));
        item->setObjectName(QStringLiteral("selectregister") + QString::number(index));
        item->setCheckable(true);
        item->setChecked(registerId == current);
        item->setData(registerId);
        connect(item, &QAction::triggered, this, [this, registerId] { MoveToRegister(registerId); });
    }
}

void TSpendBookPage::MoveToRegister(int ARegisterID)
{
    const int tranId = SelectedTranID();
    if (!tranId)
        return;
    // Every line of a multi-account transaction moves with it.
    if (!UpdateWholeTran(tranId, QStringLiteral("UPDATE TranRecord SET BookID=:BookID WHERE TranID"), ARegisterID))
        return;
    if (BusinessTag() != 0 && BusinessTag() != ARegisterID)
        LoadSpendBook();
}

void TSpendBookPage::SaveHabit()
{
    TInexBookPage::SaveHabit();
    // Written at once: the share survives a crash.
    SaveChartShare(HabitSection, true);
}

void TSpendBookPage::LoadHabit()
{
    TInexBookPage::LoadHabit();
    LoadChartShare(HabitSection);
}
