#include "WasteBookFrm.h"

#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTransact.h"
#include "VtTBXControls.h"
#include "VtTransactDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStringList>

namespace {

const QString AllTags = QStringLiteral("全部");

// Font colours of the income and expense columns.
const QColor DebitColor(0x00, 0x4A, 0x00);
const QColor CreditColor(0xB0, 0x1E, 0x00);

} // namespace

TWasteBookPage::TWasteBookPage(QWidget *parent) : TDetailGridPage(parent)
{
    TopicID = QStringLiteral("WASTEBOOK");
    setObjectName(QStringLiteral("WasteBookPage"));
    const TDateTime today = TDateTime::Today();
    FromDate = VtDateTime()->FYStartOfYear(today);
    EndDate = VtDateTime()->FYEndOfYear(today);
    FTranTag = AllTags;

    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("流水号"), QStringLiteral("收支类型"), QString(), QStringLiteral("日期"),
                            QStringLiteral("收支类型"), QStringLiteral("币种"), QStringLiteral("收入"),
                            QStringLiteral("支出"), QStringLiteral("帐户"), QStringLiteral("备注"),
                            QStringLiteral("人员"), QStringLiteral("标签")});
    const char *names[colCount] = {"tranID", "trantype", "flag", "trandate", "trancaption", "curridaname",
                                   "debita", "credita", "acctname", "comment", "contactname", "trantag"};
    const int widths[colCount] = {0, 0, 20, 50, 80, 46, 51, 51, 68, 131, 57, 51};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
    }
    GridMaster->SetColumnAlignment(colDebit, Qt::AlignRight | Qt::AlignVCenter);
    GridMaster->SetColumnAlignment(colCredit, Qt::AlignRight | Qt::AlignVCenter);
    SetAllowCustomGridMaster(true);

    lblcommhead->setText(QStringLiteral("收支流水帐"));

    // The filters above the grid.
    cbxaccount = new QComboBox(pnlgridtop);
    cbxaccount->setObjectName(QStringLiteral("cbxaccount"));
    cbxaccount->addItems({QStringLiteral("所有帐户"), QStringLiteral("现金与银行帐户"), QStringLiteral("投资帐户"),
                          QStringLiteral("其它资产帐户"), QStringLiteral("负债帐户")});
    cbxdate = new QComboBox(pnlgridtop);
    cbxdate->setObjectName(QStringLiteral("cbxdate"));
    QStringList dateChoices;
    TVtDateTime::FillDateOptionList(dateChoices, false);
    cbxdate->addItems(dateChoices);
    // "今年", shown without running its handler: activation sets the range.
    cbxdate->setCurrentIndex(6);
    cbxinex = new QComboBox(pnlgridtop);
    cbxinex->setObjectName(QStringLiteral("cbxinex"));
    cbxinex->addItems({QStringLiteral("收支"), QStringLiteral("收入"), QStringLiteral("支出")});
    cbxtrantag = new QComboBox(pnlgridtop);
    cbxtrantag->setObjectName(QStringLiteral("cbxtrantag"));
    cbxtrantag->addItem(AllTags);
    auto *top = static_cast<QBoxLayout *>(pnlgridtop->layout());
    top->addWidget(cbxaccount);
    top->addWidget(cbxdate);
    top->addWidget(cbxinex);
    top->addWidget(cbxtrantag);
    top->addStretch(1);

    lblsum = new QLabel(pnlgridbottom);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    static_cast<QBoxLayout *>(pnlgridbottom->layout())->addWidget(lblsum, 1);

    connect(cbxaccount, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        FAcctCategory = index - 1;
        LoadData();
    });
    connect(cbxinex, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        FInexType = index - 1;
        LoadData();
    });
    connect(cbxdate, qOverload<int>(&QComboBox::activated), this, [this](int) { cbxdateChange(); });
    connect(cbxtrantag, qOverload<int>(&QComboBox::activated), this, [this](int) {
        FTranTag = cbxtrantag->currentText();
        LoadData();
    });

    // The commands, on the page and in the grid's menu.
    ataddinex = AddCommand("ataddinex", QStringLiteral("新增收支"), nullptr);
    connect(ataddinex, &QAction::triggered, this, [this] { AddTranByType(ttExpense); });
    atAddIncome = AddCommand("atAddIncome", QStringLiteral("新增收入"), nullptr);
    connect(atAddIncome, &QAction::triggered, this, [this] { AddTranByType(ttIncome); });
    atAddExpense = AddCommand("atAddExpense", QStringLiteral("新增支出"), nullptr);
    connect(atAddExpense, &QAction::triggered, this, [this] { AddTranByType(ttExpense); });
    atAddDeposit = AddCommand("atAddDeposit", QStringLiteral("存款"), nullptr);
    connect(atAddDeposit, &QAction::triggered, this, [this] { AddTranByType(ttDeposit); });
    atAddWithDraw = AddCommand("atAddWithDraw", QStringLiteral("取款"), nullptr);
    connect(atAddWithDraw, &QAction::triggered, this, [this] { AddTranByType(ttWithDraw); });
    ataddtransfer = AddCommand("ataddtransfer", QStringLiteral("资金划转"), nullptr);
    connect(ataddtransfer, &QAction::triggered, this, [this] { AddTranByType(ttTransfer); });
    pmugridmaster->addSeparator();
    atUpdaterecord = AddCommand("atUpdaterecord", QStringLiteral("修改"), &TWasteBookPage::UpdateRecord);
    atdelrecord = AddCommand("atdelrecord", QStringLiteral("删除"), &TWasteBookPage::DeleteRecord);
    pmugridmaster->addSeparator();
    atcopy = AddCommand("atcopy", QStringLiteral("复制"), nullptr);
    connect(atcopy, &QAction::triggered, this, [this] { CopyTran(); });
    atcut = AddCommand("atcut", QStringLiteral("剪切"), nullptr);
    connect(atcut, &QAction::triggered, this, [this] { CutTran(); });
    atpaste = AddCommand("atpaste", QStringLiteral("粘贴"), &TWasteBookPage::PasteAndSelect);
    atmoveup = AddCommand("atmoveup", QStringLiteral("位置上移  ctrl+up"), nullptr,
                          QKeySequence(Qt::CTRL | Qt::Key_Up));
    connect(atmoveup, &QAction::triggered, this, [this] { MoveRecordUp(); });
    atmovedown = AddCommand("atmovedown", QStringLiteral("位置下移  ctrl+down"), nullptr,
                            QKeySequence(Qt::CTRL | Qt::Key_Down));
    connect(atmovedown, &QAction::triggered, this, [this] { MoveRecordDown(); });
    timbelongregister = pmugridmaster->addMenu(QStringLiteral("修改标签为"));
    timbelongregister->setObjectName(QStringLiteral("timbelongregister"));
    connect(timbelongregister, &QMenu::aboutToShow, this, [this] { TagMenuPopup(); });
}

TWasteBookPage::~TWasteBookPage() = default;

QAction *TWasteBookPage::AddCommand(const char *AName, const QString &ACaption, void (TWasteBookPage::*ASlot)(),
                                    const QKeySequence &AKey)
{
    auto *action = new QAction(ACaption, this);
    action->setObjectName(QString::fromLatin1(AName));
    if (!AKey.isEmpty()) {
        action->setShortcut(AKey);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    if (ASlot)
        connect(action, &QAction::triggered, this, ASlot);
    addAction(action);
    pmugridmaster->addAction(action);
    return action;
}

void TWasteBookPage::InitializeVar()
{
    TDetailGridPage::InitializeVar();
    // Every activation shows the current fiscal year and everything entered
    // ahead of it.
    FromDate = VtDateTime()->FYStartOfYear(TDateTime::Today());
    EndDate = TDateTime::Encode(2999, 12, 31);
}

void TWasteBookPage::ActivatePage()
{
    TDetailGridPage::ActivatePage();
    LoadTranTags();
    ShowRegisterName();
}

QString TWasteBookPage::GetWasteSql(QVariantList &AParams) const
{
    QString sql = QStringLiteral(
        "SELECT A.TranID,A.TranType,A.TranDate,B.ShortName,F.CategoryName,C.ObjeName,A.Debit,A.Credit,"
        "C.Price*A.Debit AS  RMBDebit, C.Price*A.Credit  AS RMBCredit,D.Payee,D.TranTag,D.Comment,E.AcctName,"
        "G.FollowUp,G.Attached,G.TranIcon FROM TranBill A,TypeTran B,ObjeList C,TranDetail D,AcctBasic E,"
        "InexCategory F,TranRecord G WHERE A.TranType=B.TypeID AND A.CurrID=C.ObjeID AND  A.DetailID=D.DetailID "
        "AND A.AcctID=E.AcctID  AND  D.CategoryID=F.CategoryID  AND A.TranID=G.TranID AND A.AcctID>0  ");
    AParams.clear();
    if (BusinessTag() > 0) {
        sql += QStringLiteral(" AND G.BookID=:BookID");
        AParams << BusinessTag();
    }
    if (const auto category = VtEnumFromOrdinal<TAccountCategory>(FAcctCategory))
        sql += QStringLiteral(" AND E.AcctType in ") + AcctTypeListSql(*category);
    if (FTranTag != AllTags) {
        // The tag is the user's text: bound, never pasted into the SQL.
        sql += QStringLiteral(" AND D.TranTag=:TranTag");
        AParams << FTranTag;
    }
    if (FInexType == 0)
        sql += QStringLiteral(" AND A.Debit<>0");
    else if (FInexType == 1)
        sql += QStringLiteral(" AND A.Credit<>0");
    sql += QStringLiteral("  AND A.TranDate>=") + DateToSqlLiteral(FromDate.DateOnly()) +
           QStringLiteral(" AND A.TranDate<=") + DateToSqlLiteral(EndDate.DateOnly());
    sql += QStringLiteral("   ORDER BY A.TranDate,G.ID");
    return sql;
}

void TWasteBookPage::LoadWasteBook()
{
    InSum = Money();
    ExSum = Money();
    TranCount = 0;
    QVariantList params;
    const QString sql = GetWasteSql(params);
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    GridMaster->SetRowCount(1);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        GridMaster->SetRowCount(row + 1);
        const auto value = [&q](const char *name) { return q->Value(QString::fromLatin1(name)); };
        GridMaster->SetCells(colTranID, row, NullToStr(value("TranID")));
        GridMaster->SetCells(colTranType, row, NullToStr(value("TranType")));
        GridMaster->SetCells(colDate, row, NullToDate(value("TranDate")).ToDateText());
        QString caption = NullToStr(value("ShortName"));
        const QString category = NullToStr(value("CategoryName")).trimmed();
        if (!category.isEmpty())
            caption += QStringLiteral(":") + NullToStr(value("CategoryName"));
        GridMaster->SetCells(colCaption, row, caption);
        GridMaster->SetCells(colCurr, row, NullToStr(value("ObjeName")));
        GridMaster->SetCells(colDebit, row, MoneyToStr(NullToCurr(value("Debit")), true));
        GridMaster->SetCells(colCredit, row, MoneyToStr(NullToCurr(value("Credit")), true));
        GridMaster->SetCells(colAcct, row, NullToStr(value("AcctName")));
        GridMaster->SetCells(colComment, row, NullToStr(value("Comment")));
        GridMaster->SetCells(colPayee, row, NullToStr(value("Payee")));
        GridMaster->SetCells(colTag, row, NullToStr(value("TranTag")));
        SetTranIcon(IconCol, row, NullToStr(value("TranIcon")), NullToBool(value("Attached")),
                    NullToBool(value("FollowUp")));
        GridMaster->SetFontColor(colDebit, row, DebitColor);
        GridMaster->SetFontColor(colCredit, row, CreditColor);
        // The base-currency amounts are read as money and summed as money.
        InSum += NullToCurr(value("RMBDebit"));
        ExSum += NullToCurr(value("RMBCredit"));
        ++TranCount;
    }
    GridMaster->SetRowCount(row + 1);
    GridMaster->setUpdatesEnabled(true);
    lblsum->setText(QStringLiteral("合计") + QString::number(TranCount) + QStringLiteral("笔  收入：") +
                    MoneyToStr(InSum, true) + QStringLiteral("  支出：") + MoneyToStr(ExSum, true) +
                    QStringLiteral("  收支差额：") + MoneyToStr(InSum - ExSum, true));
}

void TWasteBookPage::LoadData()
{
    TDetailGridPage::LoadData();
    LoadWasteBook();
    ScrollGridToBottom();
}

void TWasteBookPage::ReselectTran(int ATranID)
{
    const QString key = QString::number(ATranID);
    for (int row = 1; row < GridMaster->RowCount(); ++row) {
        if (GridMaster->Cells(colTranID, row) == key) {
            SetSelectedRow(row);
            GridMaster->SelectRow(row);
            GridMaster->ScrollToRow(row);
            return;
        }
    }
}

void TWasteBookPage::RecordAdded(int tranId)
{
    TDetailGridPage::RecordAdded(tranId);
    LoadWasteBook();
    ReselectTran(tranId);
}

void TWasteBookPage::AddTranByType(TTranType AType)
{
    std::unique_ptr<TTransact> transact = CreateTransact(AType);
    // The dialog stores the page's register as the new transaction's book;
    // the reload follows its added notice.
    ShowTransactDlg(tstRegister, asAdd, *transact, GridMaster, BusinessTag(), 0);
}

void TWasteBookPage::DoAfterSecondClick(int ACol)
{
    TDetailGridPage::DoAfterSecondClick(ACol);
    UpdateRecord();
}

std::unique_ptr<TTransact> TWasteBookPage::SelectedTransact(int &ARow) const
{
    ARow = SelectedRow();
    if (ARow < 1 || ARow >= GridMaster->RowCount())
        return nullptr;
    const int tranId = GridMaster->Cells(colTranID, ARow).toInt();
    if (tranId <= 0)
        return nullptr;
    std::unique_ptr<TTransact> transact = CreateTransact(TTranType(GridMaster->Cells(colTranType, ARow).toInt()));
    transact->LoadByID(tranId);
    return transact;
}

void TWasteBookPage::UpdateRecord()
{
    int row = 0;
    std::unique_ptr<TTransact> transact = SelectedTransact(row);
    if (!transact)
        return;
    if (ShowTransactDlg(tstAccount, asUpdate, *transact, GridMaster, BusinessTag(), row))
        LoadData();
    // A changed multi-account transaction is stored anew: select it by the
    // ID it has now.
    ReselectTran(transact->TranID());
}

void TWasteBookPage::DeleteRecord()
{
    int row = 0;
    std::unique_ptr<TTransact> transact = SelectedTransact(row);
    if (!transact)
        return;
    if (ShowMessageDlg(QStringLiteral("确实要删除吗?"), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    VtInTrans(VtRequireGlobal(), QStringLiteral("WasteBookFrm"), QStringLiteral("DeleteRecord"),
              [&] { transact->Delete(); });
    LoadData();
}

void TWasteBookPage::PasteAndSelect()
{
    const int tranId = PasteTran();
    if (tranId <= 0)
        return;
    LoadData();
    ReselectTran(tranId);
}

void TWasteBookPage::cbxdateChange()
{
    if (const auto choice = VtEnumFromOrdinal<TDateRange>(cbxdate->currentIndex()))
        VtDateTime()->GetDateOption(*choice, FromDate, EndDate);
    LoadData();
}

void TWasteBookPage::LoadTranTags()
{
    cbxtrantag->clear();
    cbxtrantag->addItem(AllTags);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(QStringLiteral("SELECT DISTINCT TranTag FROM TranDetail"));
    for (q->First(); !q->Eof(); q->Next())
        cbxtrantag->addItem(NullToStr(q->Fields(0).Value()));
    cbxtrantag->setCurrentIndex(0);
}

void TWasteBookPage::ShowRegisterName()
{
    if (BusinessTag() <= 0)
        return;
    TVtQueryPtr q = VtRequireGlobal().OpenSql(
        QStringLiteral("SELECT RegisterName FROM AcctRegister WHERE RegisterID=:AID"), QVariantList{BusinessTag()});
    q->First();
    if (!q->Eof())
        lblcommhead->setText(NullToStr(q->Fields(0).Value()));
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
    const int row = SelectedRow();
    if (row < 1 || row >= GridMaster->RowCount())
        return;
    const int tranId = GridMaster->Cells(colTranID, row).toInt();
    if (tranId <= 0)
        return;
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr bill =
        global.OpenSql(QStringLiteral("SELECT BillID FROM TranRecord WHERE TranID=:AID"), QVariantList{tranId});
    bill->First();
    const int billId = bill->Eof() ? 0 : NullToInt(bill->Fields(0).Value());
    VtInTrans(global, QStringLiteral("WasteBookFrm"), QStringLiteral("ChangeSelectedTag"), [&] {
        // A row may be an extra line of a multi-account transaction: all its
        // records share the bill and take the tag together.
        if (billId > 0)
            global.ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag=:Tag WHERE TranID IN "
                                          "(SELECT TranID FROM TranRecord WHERE BillID=:BillID)"),
                           QVariantList{ATag, billId});
        else
            global.ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag=:Tag WHERE TranID=:TranID"),
                           QVariantList{ATag, tranId});
    });
    if (FTranTag != AllTags && ATag != FTranTag)
        LoadData();
    else
        GridMaster->SetCells(colTag, row, ATag);
}
