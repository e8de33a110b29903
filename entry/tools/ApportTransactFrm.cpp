/*
 * Divides one income or expense line into dated parts, so that its cost or income counts over
 * several periods. GetBillDetail reads the line from TranBill into the F fields, along with any
 * parts already stored in TranCost; it needs FTranID and FInexID set first. btnautoClick proposes
 * equal parts, which the user may then edit. Until the save the grid is the only place that holds
 * the parts: btnokClick reads them back from its cells and replaces the stored rows with them. A
 * save and a deletion both end in accept, so the caller learns that something changed but not
 * which.
 */
#include "ApportTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtClasses.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtTranObjectCategory.h"
#include "VtTranProtect.h"
#include "VtTransact.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

const QString kUnit = QStringLiteral("ApportTransactFrm");
// Both columns are written by ShowPart, GetBillDetail and btnautoClick and read back by
// btnokClick.
constexpr int kColDate = 0;
constexpr int kColAmount = 1;
// Data rows of the result grid; a longer trial makes it grow.
constexpr int kGridRows = 840;

} // namespace

// Turns the position in vclfreq into the months between two parts, so the cases must follow the
// order of its entries. Position 0, monthly, is handled by the default, as is -1 for no choice.
int TApportTransactForm::MonthsOfFrequency(int AIndex)
{
    switch (AIndex) {
    case 1: return 3;
    case 2: return 6;
    case 3: return 12;
    case 4: return 24;
    case 5: return 36;
    default: return 1;
    }
}

TApportTransactForm::TApportTransactForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("ApportTransactForm"));
    SetFormTitle(QStringLiteral("成本分摊"));
    TopicID = QStringLiteral("APPORT");

    auto *outer = new QVBoxLayout(TitleBar);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *head = new QFormLayout;
    lblinexcategory = new QLabel(TitleBar);
    lblinexcategory->setObjectName(QStringLiteral("lblinexcategory"));
    lblamount = new QLabel(TitleBar);
    lblamount->setObjectName(QStringLiteral("lblamount"));
    head->addRow(QStringLiteral("收支名称："), lblinexcategory);
    head->addRow(QStringLiteral("金额："), lblamount);
    outer->addLayout(head);

    auto *trial = new QGroupBox(TitleBar);
    auto *trialForm = new QFormLayout(trial);
    vclfreq = new QComboBox(trial);
    vclfreq->setObjectName(QStringLiteral("vclfreq"));
    vclfreq->addItems({QStringLiteral("每月"), QStringLiteral("每季度"), QStringLiteral("每半年"), QStringLiteral("每年"),
                       QStringLiteral("每两年"), QStringLiteral("每三年")});
    vclfreq->setCurrentIndex(0);
    // At least once: a spread over no period would divide by zero.
    vcltimes = new QSpinBox(trial);
    vcltimes->setObjectName(QStringLiteral("vcltimes"));
    // The upper limit lies above the rows the grid starts with, which is why btnautoClick calls
    // EnsureRows before it writes.
    vcltimes->setRange(1, 1000);
    vcltimes->setValue(12);
    vclfromdate = new TVtDateEdit(trial);
    vclfromdate->setObjectName(QStringLiteral("vclfromdate"));
    btnauto = new QPushButton(QStringLiteral("分摊试算"), trial);
    btnauto->setObjectName(QStringLiteral("btnauto"));
    // Keeps Enter from running the trial by accident, which would overwrite parts typed into the
    // grid.
    btnauto->setAutoDefault(false);
    vclaverage = new QLabel(trial);
    vclaverage->setObjectName(QStringLiteral("vclaverage"));
    trialForm->addRow(QStringLiteral("分摊频率："), vclfreq);
    trialForm->addRow(QStringLiteral("分摊次数："), vcltimes);
    trialForm->addRow(QStringLiteral("分摊开始日期："), vclfromdate);
    trialForm->addRow(QString(), btnauto);
    trialForm->addRow(QStringLiteral("每期金额："), vclaverage);
    outer->addWidget(trial);

    outer->addWidget(new QLabel(QStringLiteral("分摊结果："), TitleBar));
    GridMaster = new VtGrid(TitleBar);
    GridMaster->setObjectName(QStringLiteral("GridMaster"));
    GridMaster->SetColCount(2);
    // Row 0 is the header, hence one more than the data rows.
    GridMaster->SetRowCount(kGridRows + 1);
    GridMaster->SetHeaders({QStringLiteral("日期"), QStringLiteral("分摊金额")});
    GridMaster->SetMoneyColumn(kColAmount);
    GridMaster->SetSortOnHeaderClick(false);
    GridMaster->SetColWidths(kColDate, 130);
    GridMaster->horizontalHeader()->setStretchLastSection(true);
    GridMaster->setMinimumHeight(GridMaster->DefaultRowHeight() * 10);
    GridMaster->setMinimumWidth(300);
    outer->addWidget(GridMaster, 1);
    // Each column gets its own editor, made on demand by the function passed in: a date field
    // here, a calculator field for the amounts.
    FDateLink = new TVtGridEditLink(GridMaster, kColDate, [](QWidget *p) {
        auto *edit = new TVtDateEdit(p);
        edit->setObjectName(QStringLiteral("vcldate"));
        return edit;
    });
    FAmountLink = new TVtGridEditLink(GridMaster, kColAmount, [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("vclcalc"));
        return edit;
    });

    QDialogButtonBox *bar = AddButtonBar();
    btnok = OkButton();
    // The caption for a line without a spread; GetBillDetail changes it when it finds one.
    btnok->setText(QStringLiteral("确认增加"));
    btndelete = bar->addButton(QStringLiteral("删除分摊"), QDialogButtonBox::ActionRole);
    btndelete->setObjectName(QStringLiteral("btndelete"));
    btndelete->setAutoDefault(false);
    // Hidden until GetBillDetail finds stored parts, as there is nothing to delete before that.
    btndelete->setVisible(false);

    connect(btnauto, &QPushButton::clicked, this, [this] { btnautoClick(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { btndeleteClick(); });
    setTabOrder(vclfreq, vcltimes);
    setTabOrder(vcltimes, vclfromdate);
    setTabOrder(vclfromdate, btnauto);
    setTabOrder(btnauto, GridMaster);
}

// Makes room for ARows data rows and never takes any away, so a shorter spread relies on ClearGrid
// to empty the rest. New rows must be made editable here: growing from 840 to 1000 does so for
// rows 841 to 1000 in both columns.
void TApportTransactForm::EnsureRows(int ARows)
{
    const int had = GridMaster->RowCount() - 1;
    if (ARows <= had)
        return;
    GridMaster->SetRowCount(ARows + 1);
    TVtGridEditLink::SetColumnEditable(GridMaster, kColDate, had + 1, ARows, true);
    TVtGridEditLink::SetColumnEditable(GridMaster, kColAmount, had + 1, ARows, true);
}

// Empties the cells but keeps the rows. It must run before a new set of parts is written: going
// from 24 parts to 12 would otherwise leave rows 13 to 24 filled, and btnokClick would save them.
void TApportTransactForm::ClearGrid()
{
    for (int row = 1; row < GridMaster->RowCount(); ++row) {
        GridMaster->SetCells(kColDate, row, QString());
        GridMaster->SetCells(kColAmount, row, QString());
    }
}

// Loads the line and its stored parts, and returns false with the form untouched if the
// transaction has no line for this category. The fields filled here are what btnokClick later
// copies into each part.
bool TApportTransactForm::GetBillDetail()
{
    TGlobalObject &global = *VtGlobalObject();
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM TranBill WHERE TranID=:TranID AND AcctID=:AcctID"),
                            QVariantList{FTranID, FInexID});
    if (q->IsEmpty()) {
        global.CloseSql(q);
        return false;
    }
    // The parts hang on this ID as well as on the transaction, since one transaction can hold
    // several lines.
    FBillID = NullToInt(q->Value(QStringLiteral("ID")));
    FTranDate = NullToDateTime(q->Value(QStringLiteral("TranDate")));
    FTranType = NullToInt(q->Value(QStringLiteral("TranType")));
    FAcctID = NullToInt(q->Value(QStringLiteral("AcctID")));
    FRelateAcct = NullToInt(q->Value(QStringLiteral("RelateAcct")));
    FCurrID = NullToInt(q->Value(QStringLiteral("CurrID")));
    FDebit = NullToCurr(q->Value(QStringLiteral("Debit")));
    FCredit = NullToCurr(q->Value(QStringLiteral("Credit")));
    // These three are taken as fetched, without a NullTo conversion, so a missing value is not
    // turned into a number before it is copied to the parts.
    FObjeID = q->Value(QStringLiteral("ObjeID"));
    FQuantity = q->Value(QStringLiteral("Quantity"));
    FAmount = q->Value(QStringLiteral("Amount"));
    FDetailID = NullToInt(q->Value(QStringLiteral("DetailID")));
    FCashFlow = NullToBool(q->Value(QStringLiteral("CashFlow")));
    FGainLoss = NullToBool(q->Value(QStringLiteral("GainLoss")));
    global.CloseSql(q);

    lblinexcategory->setText(global.InexCategoryList()->GetNameByID(FInexID));
    // The sum gives the amount whichever side it is on, provided the other is zero: a debit of
    // 1200 and a credit of 0 show 1200.
    lblamount->setText(VtFormatMoney(FDebit + FCredit));
    // The day of the line is offered as the start; the user may choose another before the trial.
    vclfromdate->SetDate(FTranDate.DateOnly());

    ClearGrid();
    auto spread = global.OpenSql(QStringLiteral("SELECT TranDate,Debit+Credit FROM TranCost"
                                                " WHERE BillID=:BillID AND TranID=:TranID ORDER BY TranDate,ID"),
                                 QVariantList{FBillID, FTranID});
    const int rows = spread->RecordCount();
    EnsureRows(rows);
    // Grid rows count from 1 below the header and records from 0, hence row - 1.
    for (int row = 1; row <= rows; ++row) {
        GridMaster->SetCells(kColDate, row, NullToDateTime(spread->ValueAt(row - 1, 0)).ToDateText());
        ShowPart(row, NullToCurr(spread->ValueAt(row - 1, 1)));
    }
    global.CloseSql(spread);
    // Stored parts turn the dialog into one that changes or deletes a spread.
    if (rows > 0) {
        btndelete->setVisible(true);
        btnok->setText(QStringLiteral("修改分摊"));
    }
    return true;
}

// Fills the grid with a proposal and writes nothing to the database. What stood in the grid, typed
// or loaded, is replaced.
void TApportTransactForm::btnautoClick()
{
    const int months = MonthsOfFrequency(vclfreq->currentIndex());
    const int n = vcltimes->value();
    if (n < 1)
        return;
    // Whole cents in every period, the first taking what the division
    // leaves, as the card instalments: the parts add up to the line.
    const QList<Money> parts = VtSpreadInstalments(FDebit + FCredit, n);
    ClearGrid();
    EnsureRows(n);
    TDateTime date = vclfromdate->Date().DateOnly();
    // The first part falls on the start date, and each later one is counted from the part before
    // it: quarterly from 10 January gives 10 January, 10 April and 10 July.
    for (int row = 1; row <= n; ++row) {
        if (row > 1)
            date = date.AddMonths(months);
        GridMaster->SetCells(kColDate, row, date.ToDateText());
        ShowPart(row, parts.at(row - 1));
    }
    // The last part is the regular one, because the odd cents are in the first: in the example
    // 33.33 is shown, not 33.34. The list has at least one entry, as n is 1 or more.
    vclaverage->setText(VtFormatMoney(parts.last()));
}

// Money::Scale / 100 is one cent in raw units. An amount of 33.33 leaves no remainder and is shown
// with 2 places; 33.3333 leaves one and gets 4, so reading the cell back for the save does not
// round it.
void TApportTransactForm::ShowPart(int ARow, Money AAmount)
{
    // Down to the last place it has (a part stored before the spread came
    // in whole cents may have four): the grid shows what is saved.
    GridMaster->SetMoneyCell(kColAmount, ARow, AAmount, AAmount.Raw() % (Money::Scale / 100) == 0 ? 2 : 4);
}

// Does not accept by itself: btnokClick closes the dialog only after the parts are stored.
void TApportTransactForm::OkClicked()
{
    btnokClick();
}

// Works in three steps: refuse a protected transaction, read and check the whole grid, then
// replace the stored parts. Each early return leaves the dialog open with the grid as typed.
void TApportTransactForm::btnokClick()
{
    if (VtTranProtected(FTranID)) {
        HintError(btnok, VtTranProtectMessage());
        return;
    }
    struct Period
    {
        TDateTime Date;
        Money Amount;
    };
    // Read first, so a date that is not one refuses the save before the old
    // spread is touched. A cell without a digit (an untouched date mask) is
    // empty.
    const auto blank = [](const QString &text) {
        return std::none_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
    };
    QList<Period> periods;
    // All rows are looked at, not just those up to the first gap, so parts may stand below empty
    // rows. A row needs both a date and an amount to count.
    for (int row = 1; row < GridMaster->RowCount(); ++row) {
        const QString dateText = GridMaster->Cells(kColDate, row).trimmed();
        const QString amountText = GridMaster->Cells(kColAmount, row).trimmed();
        if (blank(dateText) || amountText.isEmpty())
            continue;
        // The check comes before CellMoney is read, so a cell that fails it ends the save with
        // nothing written.
        if (!CheckGridAmount(GridMaster, kColAmount, row))
            return;
        try {
            // The cell's exact amount, as it shows it.
            periods.append({TextToDateTime(dateText), GridMaster->CellMoney(kColAmount, row)});
        } catch (const EVtError &) {
            // setCurrentCell counts data rows from 0 while the grid's own calls count the header
            // as row 0: row 5 here is 4 there. The message keeps the number 5.
            GridMaster->setCurrentCell(row - 1, kColDate);
            HintError(GridMaster, QStringLiteral("第%1行的日期无效：").arg(row) + dateText);
            return;
        }
    }
    TGlobalObject &global = *VtGlobalObject();
    // The parts go to the side the line is on: an expense with a debit of 1200 gives parts with a
    // Debit and a Credit of zero. A line with no debit puts them in Credit.
    const bool onDebit = !FDebit.IsZero();
    VtInTrans(global, kUnit, QStringLiteral("TApportTransactForm.btnokClick"), [&] {
        // The old parts are removed and the new ones added within one transaction, as the line
        // would have no spread or a partial one if only some of the statements took effect. With
        // an empty grid just the deletion runs, so saving then removes the spread.
        global.ExecSql(QStringLiteral("DELETE FROM TranCost WHERE BillID=:BillID AND TranID=:TranID"),
                       QVariantList{FBillID, FTranID});
        // Only date, Debit and Credit differ between the parts; the rest repeats the line. The
        // values follow the order of the names in the statement, with none for SoldQuantity and
        // AcctType, which are written as constants.
        for (const Period &p : periods)
            global.ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,"
                                          "RelateAcct,CurrID,Debit,Credit,ObjeID,Quantity,SoldQuantity,Amount,CashFlow,"
                                          "GainLoss,DetailID,AcctType)"
                                          " VALUES (:BillID,:TranID,:TranDate,:TranType,:AcctID,"
                                          ":RelateAcct,:CurrID,:Debit,:Credit,:ObjeID,:Quantity,0,:Amount,:CashFlow,"
                                          ":GainLoss,:DetailID,1)"),
                           QVariantList{FBillID, FTranID, ToVariant(p.Date), FTranType, FAcctID, FRelateAcct, FCurrID,
                                        ToVariant(onDebit ? p.Amount : Money()), ToVariant(onDebit ? Money() : p.Amount),
                                        FObjeID, FQuantity, FAmount, FCashFlow, FGainLoss, FDetailID});
    });
    accept();
}

// Deletes the parts of this line and leaves the line itself. Protection is tested again here,
// because this button does not pass through btnokClick.
void TApportTransactForm::btndeleteClick()
{
    if (VtTranProtected(FTranID)) {
        HintError(btndelete, VtTranProtectMessage());
        return;
    }
    VtGlobalObject()->ExecSql(QStringLiteral("DELETE FROM TranCost WHERE BillID=:BillID AND TranID=:TranID"),
                              QVariantList{FBillID, FTranID});
    ClearGrid();
    // Ends like a save, so ShowApportTransactDlg returns true and the caller reloads its lists.
    accept();
}

bool ShowApportTransactDlg(int ATranID, int AInexID)
{
    auto form = std::make_unique<TApportTransactForm>();
    // Both keys must be set before GetBillDetail, which looks the line up by them.
    form->FTranID = ATranID;
    form->FInexID = AInexID;
    if (!form->GetBillDetail())
        return false;
    // Can be tested only now, since GetBillDetail is what reads the type. The result is false as
    // after a cancel: nothing was changed.
    if (form->FTranType == int(ttCardPeriod)) {
        // Its instalment rows already spread it; a second spread would count
        // the purchase twice in the reports of costs.
        ShowMessageDlg(QStringLiteral("信用卡分期交易已按期分摊，不能再分摊！"), mtInformation, mbOK);
        return false;
    }
    return VtExecModal(*form) == mrOk;
}
