#include "SpendBookFrm.h"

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
    AddFilterCombos(int(dfwThisYear));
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
    SumLabel = lblsum;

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
    // As the journal: every activation shows the current fiscal year under
    // the date choice "今年", never a period the choice does not name. The
    // advanced filter keeps its own dates and the choice "所有".
    if (!FFilterOn)
        ShowDateChoice(dfwThisYear);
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
    return GetRecordLinesSql(AParams, true);
}

QString TSpendBookPage::GetRecordLinesSql(QVariantList &AParams, bool AWithRegister) const
{
    // A record is in the question when one of its ordinary category lines
    // of the direction falls in the period: an expense line that spent (its
    // debit), an income line that earned (its credit). That line need not
    // be the record's main one: a loan instalment's interest, a
    // reconciliation's difference, a split's lines and a matured deposit's
    // interest sit under other rows. So a sale with a gain is an income
    // only and one with a loss an expense only, and a refund alone spends
    // nothing. The label and the pie count these same lines.
    const QString side = FInexType == 0 ? QStringLiteral("Credit") : QStringLiteral("Debit");
    // Whole days: a line with a time of day on the last day is listed.
    const TReportSql linePeriod = VtSqlDayWindow(QStringLiteral("K.TranDate"), FromDate, EndDate);
    // Asked of each line the list reaches, by its record (the index on
    // TranID): a list of every record in question, built before the first
    // row, would cost the whole period at each page read.
    const auto inQuestion = [&](const QString &ATranID) {
        return QStringLiteral("EXISTS (SELECT 1 FROM TranBill K,InexCategory KC WHERE K.TranID=") + ATranID
               + QStringLiteral(" AND K.AcctID=KC.CategoryID")
               + VtInexBasisSql(ibOrdinary, QStringLiteral("K"), QStringLiteral("KC"))
               + QStringLiteral(" AND KC.CategoryType=") + QString::number(FInexType) + QStringLiteral(" AND K.")
               + side + QStringLiteral("<>0") + linePeriod.Text + QStringLiteral(")");
    };
    // A payment from several accounts is one record in several rows (one
    // TranID each, the same BillID): it is listed whole.
    QString sql = LedgerSql() + QStringLiteral(" AND (") + inQuestion(QStringLiteral("A.TranID"))
                  + QStringLiteral(" OR (G.BillID>0 AND EXISTS (SELECT 1 FROM TranRecord R WHERE R.BillID=G.BillID AND ")
                  + inQuestion(QStringLiteral("R.TranID")) + QStringLiteral(")))");
    AParams += linePeriod.Values;
    AParams += linePeriod.Values;
    // The record's account lines on the side the money moved.
    sql += FInexType == 0 ? QStringLiteral(" AND A.Debit<>0") : QStringLiteral(" AND A.Credit<>0");
    if (AWithRegister && BusinessTag() > 0) {
        sql += QStringLiteral(" AND G.BookID=:BookID");
        AParams << BusinessTag();
    }
    if (const auto category = VtEnumFromOrdinal<TAccountCategory>(FAcctCategory))
        // "+" keeps the account kind from leading the plan: the lines stay
        // read through the date index, in the list's order, instead of
        // every line of the kind's accounts being fetched and sorted whole.
        sql += QStringLiteral(" AND +E.AcctType in ") + AcctTypeListSql(*category);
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
    // The pie shares out what the label sums: under the advanced filter the
    // listed category lines, else the ordinary category lines of the listed
    // records, each category by what it spent (or earned). A category that
    // only took refunds spent nothing and gets no slice. The chart covers
    // every register.
    if (FFilterOn) {
        const QString column = FInexType == 0 ? QStringLiteral("RMBDebit") : QStringLiteral("RMBCredit");
        return QStringLiteral("SELECT CategoryName,SUM(") + column + QStringLiteral(") AS SumAmount FROM (")
               + GetFilteredLinesSql(AParams) + QStringLiteral(") GROUP BY CategoryName HAVING SUM(") + column
               + QStringLiteral(")>0");
    }
    const QString amount = FInexType == 0 ? QStringLiteral("C.Price*A.Credit") : QStringLiteral("C.Price*A.Debit");
    return QStringLiteral("SELECT B.CategoryName,SUM(") + amount
           + QStringLiteral(") AS SumAmount FROM TranBill A,InexCategory B,ObjeList C WHERE A.AcctID=B.CategoryID"
                            " AND A.CurrID=C.ObjeID")
           + VtInexBasisSql(ibOrdinary) + QStringLiteral(" AND B.CategoryType=") + QString::number(FInexType)
           + QStringLiteral(" AND A.TranID IN (SELECT TranID FROM (") + WithoutOrder(GetRecordLinesSql(AParams, false))
           + QStringLiteral(")) GROUP BY B.CategoryName HAVING SUM(") + amount + QStringLiteral(")>0");
}

void TSpendBookPage::LoadSpendBook()
{
    QVariantList params;
    const QString sql = GetSpendSql(params);
    LoadLedgerRows(sql, params, Cols, FFilterOn ? TLedgerRows::CategoryLines : TLedgerRows::AccountLines);
    ScrollGridToBottom();
}

void TSpendBookPage::LoadSpendChart()
{
    QVariantList params;
    const QString sql = GetCategorySql(params);
    LoadChartRows(sql, params);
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
              option.GenPayeeStr(QStringLiteral("D.Payee")),
              option.GenBasicPlaceStr(QStringLiteral("D.TranPlace")),
              option.GenEnterDateStr(QStringLiteral("G.CreateTime"))})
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
