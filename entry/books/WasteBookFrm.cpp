#include "WasteBookFrm.h"
#include "VtSplitHint.h"
#include "VtEntryServices.h"

#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtReportSql.h"
#include "VtTransact.h"
#include "VtTBXControls.h"
#include "VtTransactDlg.h"
#include "VtTabOrder.h"

#include "ApportTransactFrm.h"
#include "BaseGridFindFrm.h"
#include "VtAccount.h"
#include "VtRelation.h"

#include <QAction>
#include <QHelpEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStringList>

namespace {

const TInexBookPage::TLedgerCols Cols{TWasteBookPage::colTranID, TWasteBookPage::colTranType, TWasteBookPage::colDate,
                                      TWasteBookPage::colCaption, TWasteBookPage::colCurr, TWasteBookPage::colDebit,
                                      TWasteBookPage::colCredit, TWasteBookPage::colAcct, TWasteBookPage::colComment,
                                      TWasteBookPage::colPayee, TWasteBookPage::colTag};

const QString AllTags = QStringLiteral("全部");

TWasteBookDialogs &Dialogs()
{
    static TWasteBookDialogs dialogs;
    return dialogs;
}

// The heading menu's submenu of an account kind; a kind of its own goes
// to the submenu of its account group.
QString AcctMenuCaption(int AAcctType)
{
    const QString own = VtAcctKindCaption(AAcctType);
    if (!own.isEmpty())
        return own;
    const QString type = QString::number(AAcctType);
    const auto inGroup = [&type](TAccountCategory group) {
        const QString list = AcctTypeListSql(group);
        return list.mid(1, list.size() - 2).split(QLatin1Char(',')).contains(type);
    };
    if (inGroup(acgInvest))
        return QStringLiteral("其它投资");
    if (inGroup(acgOtherAsset))
        return QStringLiteral("重大资产");
    if (inGroup(acgDebt))
        return QStringLiteral("借款和贷款");
    return QStringLiteral("现金");
}

} // namespace

void SetWasteBookDialogs(const TWasteBookDialogs &ADialogs)
{
    Dialogs() = ADialogs;
}

const TWasteBookDialogs &WasteBookDialogs()
{
    return Dialogs();
}

TWasteBookPage::TWasteBookPage(QWidget *parent) : TInexBookPage(parent)
{
    TopicID = QStringLiteral("WASTEBOOK");
    setObjectName(QStringLiteral("WasteBookPage"));
    FTranTag = AllTags;

    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("流水号"), QStringLiteral("收支类型"), QString(), QStringLiteral("日期"),
                            QStringLiteral("收支类型"), QStringLiteral("币种"), QStringLiteral("收入"),
                            QStringLiteral("支出"), QStringLiteral("账户"), QStringLiteral("备注"),
                            QStringLiteral("人员"), QStringLiteral("标签")});
    const char *names[colCount] = {"tranID", "trantype", "flag", "trandate", "trancaption", "curridaname",
                                   "debita", "credita", "acctname", "comment", "contactname", "trantag"};
    const int widths[colCount] = {0, 0, 24, 90, 130, 60, 90, 90, 90, 160, 80, 70};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
    }
    GridMaster->SetMoneyColumn(colDebit);
    GridMaster->SetMoneyColumn(colCredit);
    SetAllowCustomGridMaster(true);
    // The header's menu: a switch per column the user may hide or show.
    const std::pair<int, const char *> switches[] = {
        {colFlag, "标识"},   {colDate, "日期"}, {colCaption, "收支类型"}, {colCurr, "币种"},  {colDebit, "收入"},
        {colCredit, "支出"}, {colAcct, "账户"}, {colPayee, "人员"},       {colTag, "标签"}, {colComment, "备注"}};
    for (const auto &[col, caption] : switches)
        AddColumnSwitch(GridMaster->ColumnName(col), QString::fromUtf8(caption));

    lblcommhead->setText(QStringLiteral("收支流水账"));

    // The filters above the grid; "今年" is shown without running its
    // handler: activation sets the range.
    AddFilterCombos(int(dfwThisYear));
    cbxinex = new QComboBox(pnlgridtop);
    cbxinex->setObjectName(QStringLiteral("cbxinex"));
    cbxinex->addItems({QStringLiteral("收支"), QStringLiteral("收入"), QStringLiteral("支出")});
    cbxtrantag = new QComboBox(pnlgridtop);
    cbxtrantag->setObjectName(QStringLiteral("cbxtrantag"));
    cbxtrantag->addItem(AllTags);
    auto *top = static_cast<QBoxLayout *>(pnlgridtop->layout());
    top->addWidget(cbxinex);
    top->addWidget(cbxtrantag);
    top->addStretch(1);

    lblsum = new QLabel(pnlgridbottom);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    static_cast<QBoxLayout *>(pnlgridbottom->layout())->addWidget(lblsum, 1);
    SumLabel = lblsum;

    connect(cbxaccount, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        FAcctCategory = index - 1;
        LoadData();
    });
    connect(cbxinex, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        FInexType = index - 1;
        LoadData();
    });
    connect(cbxdate, qOverload<int>(&QComboBox::activated), this, [this](int) {
        DateChoiceToRange();
        LoadData();
    });
    connect(cbxtrantag, qOverload<int>(&QComboBox::activated), this, [this](int) {
        FTranTag = cbxtrantag->currentText();
        LoadData();
    });

    // The commands, on the page and in the grid's menu.
    ataddinex = AddCommand("ataddinex", QStringLiteral("新增收支"), [this] { AddTranByType(ttExpense); });
    atAddIncome = AddCommand("atAddIncome", QStringLiteral("新增收入"), [this] { AddTranByType(ttIncome); });
    atAddExpense = AddCommand("atAddExpense", QStringLiteral("新增支出"), [this] { AddTranByType(ttExpense); });
    atAddDeposit = AddCommand("atAddDeposit", QStringLiteral("存款"), [this] { AddTranByType(ttDeposit); });
    atAddWithDraw = AddCommand("atAddWithDraw", QStringLiteral("取款"), [this] { AddTranByType(ttWithDraw); });
    ataddtransfer = AddCommand("ataddtransfer", QStringLiteral("资金划转"), [this] { AddTranByType(ttTransfer); });
    pmugridmaster->addSeparator();
    AddRowCommands();
    atmoveup = AddCommand("atmoveup", QStringLiteral("位置上移"), [this] { MoveRecordUp(); },
                          QKeySequence(Qt::CTRL | Qt::Key_Up));
    atmovedown = AddCommand("atmovedown", QStringLiteral("位置下移"), [this] { MoveRecordDown(); },
                            QKeySequence(Qt::CTRL | Qt::Key_Down));
    atapport = AddCommand("atapport", QStringLiteral("分摊收支"), [this] { ApportSelected(); });
    timbelongregister = pmugridmaster->addMenu(QStringLiteral("修改标签为"));
    timbelongregister->setObjectName(QStringLiteral("timbelongregister"));
    connect(timbelongregister, &QMenu::aboutToShow, this, [this] { TagMenuPopup(); });

    // The page's own commands, also in the grid's menu for the keyboard.
    pmugridmaster->addSeparator();
    btnsalary = AddCommand("btnsalary", QStringLiteral("工资单录入"), [this] {
        if (WasteBookDialogs().Salary && WasteBookDialogs().Salary())
            LoadData();
    });
    atbatchenter = AddCommand("atbatchenter", QStringLiteral("批量记账"), [this] {
        if (!WasteBookDialogs().BatchEntry)
            return;
        WasteBookDialogs().BatchEntry(BusinessTag());
        LoadData();
    });
    atFastEnterOption = AddCommand("atFastEnterOption", QStringLiteral("定制快捷方式"), [this] {
        if (WasteBookDialogs().FastEnterOption && WasteBookDialogs().FastEnterOption(BusinessTag()))
            LoadFastEnter();
    });
    atreplace = AddCommand("atreplace", QStringLiteral("查找与替换"), [this] {
        if (VtOpenDetailSearch())
            LoadData();
    });

    // The heading drops the account menu; the grid's menu holds it too.
    pmacct = new QMenu(QStringLiteral("打开账户"), this);
    pmacct->setObjectName(QStringLiteral("pmacct"));
    lblcommhead->SetDropDownMenu(pmacct);
    lblcommhead->SetDrawRectangle(true);
    pmugridmaster->addMenu(pmacct);

    // The buttons above the grid.
    for (QAction *action : {atAddIncome, atAddExpense, ataddtransfer})
        AddButton(action);
    AddOtherEntryCommands(true);
    for (QAction *action : {btnsalary, atbatchenter, atreplace})
        AddButton(action);
    static_cast<QBoxLayout *>(pnlbutton->layout())->addStretch(1);

    // The quick-entry links in the left panel, shown while there is
    // something in it (LoadFastEnter).
    PslFastLink = new QScrollArea(pnlcommleft);
    PslFastLink->setObjectName(QStringLiteral("PslFastLink"));
    PslFastLink->setWidgetResizable(true);
    PslFastLink->setFrameShape(QFrame::NoFrame);
    // The area is no stop of Tab of its own (it would show nothing there):
    // its links are.
    PslFastLink->setFocusPolicy(Qt::NoFocus);
    auto *links = new QWidget(PslFastLink);
    links->setObjectName(QStringLiteral("pnlfastlink"));
    auto *linkLayout = new QVBoxLayout(links);
    linkLayout->addStretch(1);
    PslFastLink->setWidget(links);
    pnlcommleft->layout()->addWidget(PslFastLink);
    auto *option = new QToolButton(pnlcommleft);
    option->setObjectName(QStringLiteral("btnfastenteroption"));
    option->setDefaultAction(atFastEnterOption);
    option->setAutoRaise(true);
    pnlcommleft->layout()->addWidget(option);

    GridMaster->viewport()->installEventFilter(this);
}

TWasteBookPage::~TWasteBookPage() = default;

void TWasteBookPage::InitializeVar()
{
    TInexBookPage::InitializeVar();
    // Every activation (the page shown again too) shows the current fiscal
    // year, and the date choice says "今年" whatever was chosen before: rows
    // dated after it are not listed nor summed.
    ShowDateChoice(dfwThisYear);
}

void TWasteBookPage::ActivatePage()
{
    TInexBookPage::ActivatePage();
    // The constructor has no book yet: the account menu is filled here.
    LoadAcctMenu();
    LoadFastEnter();
    LoadTranTags();
    ShowRegisterName();
}

QString TWasteBookPage::GetWasteSql(QVariantList &AParams) const
{
    QString sql = LedgerSql() + QStringLiteral("  ");
    AParams.clear();
    if (BusinessTag() > 0) {
        sql += QStringLiteral(" AND G.BookID=:BookID");
        AParams << BusinessTag();
    }
    if (const auto category = VtEnumFromOrdinal<TAccountCategory>(FAcctCategory))
        // "+" keeps the account kind from leading the plan: the lines stay
        // read through the date index, in the list's order, instead of
        // every line of the kind's accounts being fetched and sorted whole.
        sql += QStringLiteral(" AND +E.AcctType in ") + AcctTypeListSql(*category);
    if (FTranTag.isEmpty()) {
        // The blank entry of the tag list: the lines without a tag, stored
        // as an empty text or as none at all.
        sql += QStringLiteral(" AND IFNULL(D.TranTag,'')=''");
    } else if (FTranTag != AllTags) {
        // The tag is the user's text: bound, never pasted into the SQL.
        sql += QStringLiteral(" AND D.TranTag=:TranTag");
        AParams << FTranTag;
    }
    if (FInexType == 0)
        sql += QStringLiteral(" AND A.Debit<>0");
    else if (FInexType == 1)
        sql += QStringLiteral(" AND A.Credit<>0");
    // Whole days: a line with a time of day on the last day is listed.
    const TReportSql period = VtSqlDayWindow(QStringLiteral("A.TranDate"), FromDate, EndDate);
    sql += period.Text;
    AParams += period.Values;
    sql += QStringLiteral("   ORDER BY A.TranDate,G.ID");
    return sql;
}

void TWasteBookPage::LoadWasteBook()
{
    QVariantList params;
    const QString sql = GetWasteSql(params);
    // Income and expense amounts keep the text colour: their column says
    // which they are.
    LoadLedgerRows(sql, params, Cols);
}

void TWasteBookPage::LoadData()
{
    TInexBookPage::LoadData();
    LoadWasteBook();
    ScrollGridToBottom();
}

bool TWasteBookPage::ReselectTran(int ATranID, const QVariantList &APlace)
{
    return SelectTranRow(ATranID, APlace);
}

void TWasteBookPage::RecordAdded(int tranId)
{
    TInexBookPage::RecordAdded(tranId);
    // A record added outside the rows shown leaves the record selected
    // before selected, never another that took its row.
    const int before = SelectedTranID();
    LoadWasteBook();
    if (!ReselectTran(tranId) && before > 0)
        ReselectTran(before);
}

void TWasteBookPage::DoAfterSecondClick(int ACol)
{
    TInexBookPage::DoAfterSecondClick(ACol);
    UpdateRecord();
}

void TWasteBookPage::UpdateRecord()
{
    int tranId = 0;
    // Where the record stood: a record changed so that the list no longer
    // holds it leaves the row that took its place selected.
    const QVariantList place = SelectedPlace();
    const bool saved = EditSelected(tranId);
    if (saved)
        LoadData();
    // A changed multi-account transaction is stored anew: select it by the
    // ID it has now.
    if (tranId)
        ReselectTran(tranId, saved ? place : QVariantList());
}

void TWasteBookPage::DeleteRecord()
{
    if (DeleteSelected())
        LoadData();
}

void TWasteBookPage::AfterPaste(int ATranID)
{
    LoadData();
    ReselectTran(ATranID);
}

void TWasteBookPage::LoadTranTags()
{
    cbxtrantag->clear();
    cbxtrantag->addItem(AllTags);
    // No tag (none stored, or an empty text) is one blank entry.
    TVtQueryPtr q = VtRequireGlobal().OpenSql(VtTranTagListSql());
    for (q->First(); !q->Eof(); q->Next())
        cbxtrantag->addItem(NullToStr(q->Fields(0).Value()));
    cbxtrantag->setCurrentIndex(0);
}

void TWasteBookPage::TagMenuPopup()
{
    timbelongregister->clear();
    const int row = SelectedRow();
    if (row < 1 || row >= GridMaster->RowCount())
        return;
    const int tranId = GridMaster->Cells(colTranID, row).toInt();
    if (tranId <= 0)
        return;
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr current =
        global.OpenSql(QStringLiteral("SELECT TranTag FROM TranDetail WHERE TranID=:AID"), QVariantList{tranId});
    current->First();
    const QString currentTag = current->Eof() ? QString() : NullToStr(current->Fields(0).Value());
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT DISTINCT TranTag FROM TranDetail"));
    int index = 0;
    for (q->First(); !q->Eof(); q->Next(), ++index) {
        const QString tag = NullToStr(q->Fields(0).Value());
        QAction *item = timbelongregister->addAction(tag);
        item->setObjectName(QStringLiteral("selectregister") + QString::number(index));
        item->setCheckable(true);
        item->setChecked(tag == currentTag);
        connect(item, &QAction::triggered, this, [this, tag] { ChangeSelectedTag(tag); });
    }
}

void TWasteBookPage::ChangeSelectedTag(const QString &ATag)
{
    const int tranId = SelectedTranID();
    if (!tranId)
        return;
    const int row = SelectedRow();
    // A row may be an extra line of a multi-account transaction: every line
    // of the transaction takes the tag.
    if (!UpdateWholeTran(tranId, QStringLiteral("UPDATE TranDetail SET TranTag=:Tag WHERE TranID"), ATag))
        return;
    if (FTranTag != AllTags && ATag != FTranTag)
        LoadData();
    else
        GridMaster->SetCells(colTag, row, ATag);
}

void TWasteBookPage::SetControlsState()
{
    TInexBookPage::SetControlsState();
    btnsalary->setEnabled(bool(WasteBookDialogs().Salary));
    atbatchenter->setEnabled(bool(WasteBookDialogs().BatchEntry));
    atFastEnterOption->setEnabled(bool(WasteBookDialogs().FastEnterOption));
}

void TWasteBookPage::LoadFastEnter()
{
    qDeleteAll(ALinkList);
    ALinkList.clear();
    DockLeft->setVisible(bool(WasteBookDialogs().FastEnterOption));
    auto *layout = static_cast<QBoxLayout *>(PslFastLink->widget()->layout());
    TGlobalObject &global = VtRequireGlobal();
    // The links' table comes with the quick-link options; a book that has
    // never had them shows none.
    if (NullToInt(global.SqlOneValue(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='TypeTranFastLink'"))) == 0)
        return;
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT TypeTranID,TypeTranName FROM TypeTranFastLink WHERE BookID=:BookID"),
        QVariantList{BusinessTag()});
    for (q->First(); !q->Eof(); q->Next()) {
        const int typeId = NullToInt(q->Fields(0).Value());
        auto *link = new QToolButton(PslFastLink->widget());
        link->setObjectName(QStringLiteral("fastlink%1").arg(ALinkList.size()));
        link->setText(NullToStr(q->Fields(1).Value()));
        link->setAutoRaise(true);
        link->setToolButtonStyle(Qt::ToolButtonTextOnly);
        link->setProperty("TypeTranID", typeId);
        connect(link, &QToolButton::clicked, this, [this, typeId] { AddTranByType(TTranType(typeId)); });
        // Before the closing stretch, in stored order.
        layout->insertWidget(ALinkList.size(), link);
        ALinkList << link;
    }
    if (!ALinkList.isEmpty())
        DockLeft->setVisible(true);
    // The new links take their place in the Tab order.
    VtTabOrderAsLaidOut(this);
}

void TWasteBookPage::LoadAcctMenu()
{
    pmacct->clear();
    TAccount *accounts = AcctList(VtRequireGlobal());
    QHash<QString, QMenu *> kinds;
    for (int i = 0; i < accounts->Count(); ++i) {
        TAcctBasicItem *acct = accounts->Items(i);
        if (acct->Hide() || acct->WriteOff())
            continue;
        const QString caption = AcctMenuCaption(acct->AcctType());
        QMenu *&kind = kinds[caption];
        if (!kind) {
            kind = pmacct->addMenu(caption);
            kind->setObjectName(QStringLiteral("acctkind") + QString::number(kinds.size()));
        }
        QAction *item = kind->addAction(acct->Name());
        item->setObjectName(QStringLiteral("selectacctitem") + QString::number(i));
        const int acctId = acct->ID();
        item->setData(acctId);
        connect(item, &QAction::triggered, this, [this, acctId] { ShowPage(GetAcctPageTag(acctId), acctId); });
    }
}

void TWasteBookPage::ApportSelected()
{
    int row = 0;
    std::unique_ptr<TTransact> transact = SelectedTransact(row);
    if (!transact)
        return;
    // Only an income or expense category can be spread.
    if (transact->CategoryID() >= VtRequireGlobal().Code().SC_InExLow())
        ShowApportTransactDlg(transact->TranID(), transact->CategoryID());
}

QString TWasteBookPage::GetSplitHint(int ARow) const
{
    if (GridMaster->Cells(colTranType, ARow).toInt() != int(ttSplit))
        return QString();
    return VtSplitHint(VtRequireGlobal(), GridMaster->Cells(colTranID, ARow).toInt());
}

QString TWasteBookPage::GetAcctHint(int ARow) const
{
    TGlobalObject &global = VtRequireGlobal();
    const int acctId = NullToInt(global.SqlOneValue(QStringLiteral("SELECT AcctIDA From TranRecord WHERE TranID=:AID"),
                                                    QVariantList{GridMaster->Cells(colTranID, ARow).toInt()}));
    TAcctBasicItem *acct = AcctList(global)->FindItemID(acctId);
    if (!acct)
        return QString();
    const TDateTime date = TextToDateTime(GridMaster->Cells(colDate, ARow));
    return QStringLiteral("<B>") + date.Date().toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("账户日终余额：") +
           VtFormatMoney(acct->CalcBalance(date)) + QStringLiteral("</B>");
}

QString TWasteBookPage::CellHint(int ACol, int ARow) const
{
    if (ARow < 1 || ARow >= GridMaster->RowCount())
        return QString();
    if (ACol == IconCol)
        return GridMasterGridHint(ACol, ARow);
    if (ACol == colCaption && !GridMaster->Cells(colCaption, ARow).isEmpty())
        return GetSplitHint(ARow);
    if (ACol == colAcct && !GridMaster->Cells(colAcct, ARow).isEmpty())
        return GetAcctHint(ARow);
    return QString();
}

bool TWasteBookPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridMaster->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = GridMaster->indexAt(help->pos());
        if (index.isValid() && (index.column() == colCaption || index.column() == colAcct)) {
            const QString hint = CellHint(index.column(), index.row() + 1);
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, GridMaster->viewport());
            return true;
        }
    }
    return TInexBookPage::eventFilter(watched, event);
}
