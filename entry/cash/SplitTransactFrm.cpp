#include "SplitTransactFrm.h"
#include "InexTransactFrm.h"

#include "VtAccount.h"
#include "VtSummary.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtGridMoneyShown.h"
#include "VtOjectCombo.h"
#include "VtRxUtil.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"
#include "VtUtils.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kColNo = 0;
constexpr int kColCategory = 1;
constexpr int kColAmount = 2;
constexpr int kColPayee = 3;
constexpr int kColNote = 4;

} // namespace

TSplitTransactForm::TSplitTransactForm(QWidget *parent) : TTransactForm(parent)
{
    lblaction->setText(QStringLiteral("拆分记账"));
    auto cashOnly = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCashAccount(); };
    vclacctida->OnFilterAccount = cashOnly;
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctida)))
        label->setText(VtFormLabel(QStringLiteral("账户")));
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclamounta)))
        label->setText(VtFormLabel(QStringLiteral("金额")));

    gridmain = new VtGrid(pnlmain);
    gridmain->setObjectName(QStringLiteral("gridmain"));
    gridmain->SetColCount(5);
    gridmain->SetRowCount(kGridRows);
    gridmain->SetHeaders({QString(), QStringLiteral("收支分类"), QStringLiteral("金额"), QStringLiteral("人员"),
                          QStringLiteral("备注")});
    gridmain->SetSortOnHeaderClick(false);
    gridmain->SetColWidths(kColNo, 32);
    gridmain->SetColWidths(kColCategory, 130);
    gridmain->SetColWidths(kColAmount, 90);
    gridmain->SetColWidths(kColPayee, 90);
    gridmain->horizontalHeader()->setStretchLastSection(true);
    gridmain->setMinimumHeight(gridmain->DefaultRowHeight() * 8);
    gridmain->setMinimumWidth(480);
    // Enter on a row with a category but no amount (or the reverse) goes
    // to what is missing instead of saving the split short.
    gridmain->SetRowRequiredCols({kColCategory, kColAmount});
    MainLayout->insertRow(MainRowOf(vclamounta) + 1, gridmain);

    controllink1 = new TVtGridEditLink(gridmain, kColCategory, [](QWidget *p) {
        auto *picker = new TVtInexCategoryCombo(p);
        picker->setObjectName(QStringLiteral("vclcategory"));
        TInexTransactForm::OrdinaryCategoriesOnly(picker);
        return picker;
    });
    // A category decides whether its part is income or expense: leaving it
    // moves the totals as leaving an amount does.
    controllink1->OnLeave = [this](int, int) { UpdateSplitTotals(); };
    // Preset from the cell's name when it is a known category.
    controllink1->OnEnter = [this](QLineEdit *editor, int row) {
        const QString name = gridmain->Cells(kColCategory, row).trimmed();
        const int id = name.isEmpty() ? 0 : Global().InexCategoryList()->GetIDByName(name);
        if (id > 0)
            static_cast<TVtInexCategoryCombo *>(editor)->AssignValue(id, name);
    };
    // Typed amounts stay plain figures in the cells (read back when saved)
    // and show as money.
    VtShowMoneyColumn(gridmain, kColAmount);
    ControlLink2 = new TVtGridEditLink(gridmain, kColAmount, [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("vclcalc"));
        return edit;
    });
    ControlLink2->OnLeave = [this](int, int) { UpdateSplitTotals(); };
    ControlLink3 = new TVtGridEditLink(gridmain, kColPayee, [](QWidget *p) {
        auto *picker = new TVtContactCombo(p);
        picker->setObjectName(QStringLiteral("vclcontact"));
        picker->SetDirectInput(true);
        return picker;
    });
    TVtGridEditLink::SetColumnEditable(gridmain, kColNo, 1, kGridRows - 1, false);
    // The note is plain text, edited as the other cells are: Enter in it
    // moves on to the next row, never leaving a shut cell where the next
    // Enter would save the split half typed.
    new TVtGridEditLink(gridmain, kColNote, [](QWidget *p) {
        auto *edit = new QLineEdit(p);
        edit->setObjectName(QStringLiteral("vclnote"));
        return edit;
    });
    connect(gridmain, &VtGrid::ClickCell, this, [this](int row, int) {
        CurrentRow = row;
        UpdateSplitTotals();
    });

    lblsum = new QLabel(pnlmain);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    MainLayout->insertRow(MainRowOf(gridmain) + 1, lblsum);

    grpother = new QGroupBox(QStringLiteral("如果其中部分钱是从另外的账户收支的，请填写："), pnlmain);
    grpother->setObjectName(QStringLiteral("grpother"));
    auto *other = new QFormLayout(grpother);
    vclacctidb = new TVtAcctCombo(grpother);
    vclacctidb->setObjectName(QStringLiteral("vclacctidb"));
    vclacctidb->OnFilterAccount = cashOnly;
    vclamountb = new TVtCalcEdit(grpother);
    vclamountb->setObjectName(QStringLiteral("vclamountb"));
    VtSetTextRole(vclamountb, QStringLiteral("money"));
    other->addRow(QStringLiteral("另外账户："), vclacctidb);
    other->addRow(QStringLiteral("金额："), vclamountb);
    MainLayout->insertRow(MainRowOf(lblsum) + 1, grpother);
}

QList<TSplitTransactForm::TSplitRow> TSplitTransactForm::ValidRows() const
{
    QList<TSplitRow> rows;
    const TVtCode &code = Global().Code();
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        const QString name = gridmain->Cells(kColCategory, row).trimmed();
        if (name.isEmpty())
            continue;
        const int id = Global().InexCategoryList()->GetIDByName(name);
        if (id < code.SC_InExLow())
            continue;
        TSplitRow part;
        part.Row = row;
        part.CategoryID = id;
        // By range: the income categories lie below the expense ones.
        part.Income = id < code.SC_ExpenseLow();
        // Text that is no amount counts as 0 until the save refuses it.
        part.Amount = gridmain->CellAmount(kColAmount, row).value_or(Money());
        rows << part;
    }
    return rows;
}

void TSplitTransactForm::UpdateSplitTotals()
{
    // What the totals are worked out from now (a cell left, a row clicked
    // or another field changed): an amount typed by hand after this stays.
    FFigureInputs = FigureInputs();
    Money income;
    Money expense;
    for (const TSplitRow &part : ValidRows())
        (part.Income ? income : expense) += part.Amount;
    TVtSummary()
        .Amount(QStringLiteral("收入合计"), income)
        .Amount(QStringLiteral("支出合计"), expense)
        .Amount(QStringLiteral("差额"), income - expense)
        .ShowIn(lblsum);
    // The amount follows the parts once one of them counts and none lacks
    // its category; before that it keeps what was typed there (a part
    // without a category counts for nothing, and must not wipe it).
    if (!IsAccountID(vclacctidb->IntValue()) && !ValidRows().isEmpty() && RowWithoutCategory() == 0) {
        const Money net = income - expense;
        SetAmountValue(net < Money() ? -net : net);
    }
}

QString TSplitTransactForm::FigureInputs() const
{
    QStringList cells{QString::number(vclacctidb->IntValue())};
    for (int row = 1; row < gridmain->RowCount(); ++row)
        cells << gridmain->Cells(kColCategory, row) << gridmain->Cells(kColAmount, row);
    return cells.join(QChar(0x1f));
}

void TSplitTransactForm::RememberFigureInputs()
{
    FFigureInputs = FigureInputs();
}

void TSplitTransactForm::WorkOutFigures()
{
    // Worked out again only when a part or the second account changed: an
    // amount typed by hand after them stays what was typed.
    if (FigureInputs() != FFigureInputs)
        UpdateSplitTotals();
}

int TSplitTransactForm::RowWithoutCategory() const
{
    const TVtCode &code = Global().Code();
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        bool typed = false;
        for (int col = kColCategory; col <= kColNote && !typed; ++col)
            typed = !gridmain->Cells(col, row).trimmed().isEmpty();
        if (!typed)
            continue;
        const QString name = gridmain->Cells(kColCategory, row).trimmed();
        if (name.isEmpty() || Global().InexCategoryList()->GetIDByName(name) < code.SC_InExLow())
            return row;
    }
    return 0;
}

int TSplitTransactForm::RowWithoutAmount() const
{
    for (const TSplitRow &part : ValidRows()) {
        if (!gridmain->Cells(kColAmount, part.Row).trimmed().isEmpty())
            continue;
        const bool asOpened = FPresetRows.value(part.Row) == gridmain->Cells(kColCategory, part.Row).trimmed()
                              && gridmain->Cells(kColPayee, part.Row).trimmed().isEmpty()
                              && gridmain->Cells(kColNote, part.Row).trimmed().isEmpty();
        if (!asOpened)
            return part.Row;
    }
    return 0;
}

int TSplitTransactForm::FirstUntakenRow() const
{
    for (int row = 1; row < gridmain->RowCount(); ++row)
        for (int col = kColCategory; col <= kColNote; ++col)
            if (!gridmain->Cells(col, row).trimmed().isEmpty())
                return row;
    return 1;
}

void TSplitTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    for (int row = 1; row < gridmain->RowCount(); ++row)
        gridmain->SetCells(kColNo, row, QString::number(row));
}

void TSplitTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
    for (int row = 1; row < gridmain->RowCount(); ++row)
        for (int col = kColCategory; col <= kColNote; ++col)
            gridmain->SetCells(col, row, QString());
    gridmain->SetHeaders({QString(), QStringLiteral("收支分类"), QStringLiteral("金额"), QStringLiteral("人员"),
                          QStringLiteral("备注")});
    FPresetRows.clear();
    auto *split = dynamic_cast<TSplitTransact *>(FTempObject.get());
    if (!split)
        return;
    int row = 1;
    for (const QString &idText : split->CategoryList()) {
        if (row >= gridmain->RowCount())
            break;
        TVtCollectionItem *item = Global().InexCategoryList()->FindItemID(idText.toInt());
        FPresetRows.insert(row, item ? item->Name() : QString());
        gridmain->SetCells(kColCategory, row++, item ? item->Name() : QString());
    }
}

void TSplitTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    TTransact &t = *FTempObject;
    // Reloaded from the book; the dialog's type stays (a record re-typed to
    // a split is stored under another type until it is saved).
    const TTranType type = t.TranType();
    t.LoadByID(FTransact->TranID());
    t.SetTranType(type);
    if (IsAccountID(t.AcctIDA())) {
        SetAmountValue(t.DebitA() > Money() ? t.DebitA() : t.CreditA());
        vclacctida->AssignObject(AcctList(Global()), t.AcctIDA());
    }
    if (IsAccountID(t.AcctIDB())) {
        vclamountb->SetValue((t.DebitB() > Money() ? t.DebitB() : t.CreditB()).ToDouble());
        vclacctidb->AssignObject(AcctList(Global()), t.AcctIDB());
    }
    // The parts as the ledger holds them.
    auto q = Global().OpenSql(
        QStringLiteral("SELECT b.CategoryName,a.AcctID,a.Debit,a.Credit,c.Payee,c.Comment ")
            + QStringLiteral(" FROM TranBill a,InexCategory b,TranDetail c")
            + QStringLiteral(" WHERE a.DetailID=c.DetailID AND a.AcctID=b.CategoryID")
            + QStringLiteral(" AND a.TranID=:TranID AND a.AcctID>=:IDLow"),
        QVariantList{t.TranID(), Global().Code().SC_InExLow()});
    int row = 1;
    for (q->First(); !q->Eof() && row < gridmain->RowCount(); q->Next(), ++row) {
        const int id = NullToInt(q->Value(QStringLiteral("AcctID")));
        const bool income = id < Global().Code().SC_ExpenseLow();
        const Money amount = NullToCurr(q->Value(income ? QStringLiteral("Credit") : QStringLiteral("Debit")));
        gridmain->SetCells(kColCategory, row, NullToStr(q->Value(QStringLiteral("CategoryName"))));
        gridmain->SetCells(kColAmount, row, amount.ToString());
        gridmain->SetCells(kColPayee, row, NullToStr(q->Value(QStringLiteral("Payee"))));
        gridmain->SetCells(kColNote, row, NullToStr(q->Value(QStringLiteral("Comment"))));
    }
    Global().CloseSql(q);
    UpdateSplitTotals();
}

void TSplitTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    if (!AResult)
        return;
    if (ValidRows().isEmpty()) {
        // Nothing typed is cleared: the balloon points at the first line
        // typed into (its category is what is missing), or the first line.
        const int row = FirstUntakenRow();
        HintGridError(gridmain, kColCategory, row, QStringLiteral("请输入收支！"));
        AResult = false;
        return;
    }
    // A part typed without a category it can book to would be dropped: the
    // split would book less than was typed.
    if (const int row = RowWithoutCategory(); row > 0) {
        HintGridError(gridmain, kColCategory, row, QStringLiteral("第%1行请选择收支分类！").arg(row));
        AResult = false;
        return;
    }
    // Nor would one typed without its amount: it would count for nothing.
    if (const int row = RowWithoutAmount(); row > 0) {
        HintGridError(gridmain, kColAmount, row, QStringLiteral("第%1行请输入金额！").arg(row));
        AResult = false;
        return;
    }
    // Nor would one whose amount does not read.
    for (const TSplitRow &part : ValidRows()) {
        if (!CheckGridAmount(gridmain, kColAmount, part.Row)) {
            AResult = false;
            return;
        }
    }
}

void TSplitTransactForm::EvalFromVcl()
{
    TTransactForm::EvalFromVcl();
    auto *split = dynamic_cast<TSplitTransact *>(FTempObject.get());
    if (!split)
        return;
    split->CategoryList().clear();
    split->ValueList().clear();
    split->ContactList().clear();
    split->CommentList().clear();
    Money net;
    for (const TSplitRow &part : ValidRows()) {
        split->CategoryList() << QString::number(part.CategoryID);
        split->ValueList() << part.Amount.ToString();
        split->ContactList() << gridmain->Cells(kColPayee, part.Row);
        split->CommentList() << gridmain->Cells(kColNote, part.Row);
        net += part.Income ? part.Amount : -part.Amount;
    }
    split->SetCategoryID(0);
    const Money amountA = AmountValue();
    const Money amountB = Money::FromDouble(vclamountb->Value());
    const bool hasA = IsAccountID(vclacctida->IntValue());
    const bool hasB = IsAccountID(vclacctidb->IntValue());
    // Zero or more: the money comes in.
    const bool comesIn = net >= Money();
    if (hasA) {
        split->SetDebitA(comesIn ? amountA : Money());
        split->SetCreditA(comesIn ? Money() : amountA);
    }
    if (hasB) {
        split->SetAcctIDB(vclacctidb->IntValue());
        split->SetDebitB(comesIn ? amountB : Money());
        split->SetCreditB(comesIn ? Money() : amountB);
    }
}
