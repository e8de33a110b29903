/*
 * Settles advances paid for others against the money received for them. The account and the chosen
 * text select the advances that LoadAdvances lists in GridDf; the ticked rows add up to the total,
 * which also presets the actual amount. A gap between total and actual amount goes to an income or
 * expense category, which Verify checks. EvalFromVcl stores total, actual amount and category in
 * FTempObject, and only after the record is saved does MarkSettledAdvances write its TranID into
 * the CParam of the ticked advances. A CParam of 0 thus means an advance is still open.
 */
#include "RightDebtReimburseTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtListBox.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// System codes for the category proposed when more or less than the total is received; InexSysID
// turns them into category IDs.
constexpr int kOverCode = 102;
constexpr int kUnderCode = 103;
// The amount column of the inherited money grid gridmain, not of GridDf.
constexpr int kCashColAmount = 2;

} // namespace

TRightDebtReimburseTransactForm::TRightDebtReimburseTransactForm(QWidget *parent)
    : TRightDebtCashTransactForm(parent)
{
    SetRowCaption(vclacctida, QStringLiteral("借款账户"));
    SetRowCaption(vcltraninfo, QStringLiteral("选择要报销的款项"));
    vcltraninfo->SetDirectInput(false);
    connect(vcltraninfo, &TVtListComboBox::Select, this, [this](int) { LoadAdvances(); });

    auto *panel = new QWidget(pnlmain);
    panel->setObjectName(QStringLiteral("pnladvances"));
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    lbldfhead = new QLabel(QStringLiteral("请选择需报销的垫付资金："), panel);
    lbldfhead->setObjectName(QStringLiteral("lbldfhead"));
    box->addWidget(lbldfhead);
    GridDf = new VtGrid(panel);
    GridDf->setObjectName(QStringLiteral("GridDf"));
    GridDf->SetColCount(5);
    GridDf->SetHeaders({QStringLiteral("流水号"), QStringLiteral("是否报销"), QStringLiteral("垫付日期"),
                        QStringLiteral("金额"), QStringLiteral("备注")});
    GridDf->SetSortOnHeaderClick(false);
    // Width 0 hides the TranID, but the column must stay filled: MarkSettledAdvances reads from it
    // which record to update.
    GridDf->SetColWidths(kColTranID, 0);
    GridDf->SetColWidths(kColTick, 72);
    GridDf->SetColWidths(kColDate, 100);
    GridDf->SetColWidths(kColAmount, 100);
    GridDf->SetColumnAlignment(kColAmount, Qt::AlignRight | Qt::AlignVCenter);
    GridDf->horizontalHeader()->setStretchLastSection(true);
    GridDf->setMinimumHeight(GridDf->DefaultRowHeight() * 5);
    // Room for the four visible columns without a horizontal scroll bar.
    GridDf->setMinimumWidth(460);
    GridDf->SetEmptyText(QStringLiteral("先选择要报销的款项"));
    box->addWidget(GridDf);
    MainLayout->insertRow(MainRowOf(vcltraninfo) + 1, panel);
    connect(GridDf, &VtGrid::CheckBoxClick, this, [this](int, int, bool) { AdvanceTicked(); });

    vclbxamount = new TVtCalcEdit(pnlmain);
    vclbxamount->setObjectName(QStringLiteral("vclbxamount"));
    VtSetTextRole(vclbxamount, QStringLiteral("money"));
    vclbxamount->SetDisplayFormat(QStringLiteral(",0.00"));
    // Inserting at the amount's own row puts the total above it. The position is asked for again
    // below, since the insertion moves the amount down.
    AddMainRow(QStringLiteral("总计应报销金额"), vclbxamount, MainRowOf(vclamounta));
    SetRowCaption(vclamounta, QStringLiteral("实际报销金额"));

    vclinex = new TVtInexCategoryCombo(pnlmain);
    vclinex->setObjectName(QStringLiteral("vclinex"));
    AddMainRow(QStringLiteral("本次多报或少报的部分列为"), vclinex, MainRowOf(vclamounta) + 1);
    ShowDifference(false);

    SetCashCaptions(QStringLiteral("收款账户"), QStringLiteral("收款账户："), QStringLiteral("收款到多个账户"));
    // An actual amount typed by hand leaves the total alone, which is how a difference arises. The
    // first money row is updated along with it.
    connect(vclamounta, &QLineEdit::editingFinished, this, [this] {
        SetFirstCashAmount(AmountValue());
        ApplyDifferenceRule();
    });
    connect(vclbxamount, &QLineEdit::editingFinished, this, [this] { ApplyDifferenceRule(); });
}

Money TRightDebtReimburseTransactForm::TotalValue() const
{
    return Money::FromDouble(vclbxamount->Value());
}

void TRightDebtReimburseTransactForm::ShowDifference(bool AVisible)
{
    SetRowVisible(vclinex, AVisible);
}

// Fills the list once: a list that has entries is not queried again, and on update it holds just
// the record's own text from InitUpdate. Without a real account there is nothing to query, and
// blank texts are left out.
void TRightDebtReimburseTransactForm::vcltraninfoDropDown()
{
    if (vcltraninfo->ListBox()->count() > 0 || FActionState == asUpdate)
        return;
    const int acctId = vclacctida->IntValue();
    if (acctId < Global().Code().SC_AccountLow())
        return;
    QStringList names;
    Global().FillNameTOList(names,
                            QStringLiteral("SELECT Distinct(WParam) FROM TranRecord WHERE AcctIDA=:AcctIDA")
                                + QStringLiteral(" AND TranType=:Type ORDER BY TranDate DESC"),
                            QVariantList{acctId, int(ttPayForRepaid)});
    for (const QString &name : std::as_const(names))
        if (!name.trimmed().isEmpty())
            vcltraninfo->ListBox()->AddItems(name, QStringLiteral("0"), QString(), QString());
}

// When adding, this lists the open advances, all ticked. On update it lists every advance with the
// account and text, including those settled by other records, and ticks the ones whose CParam is
// this record's TranID.
void TRightDebtReimburseTransactForm::LoadAdvances()
{
    GridDf->ClearRows();
    const bool adding = FActionState != asUpdate;
    QString sql = QStringLiteral("SELECT A.*,B.Comment FROM TranRecord A,TranDetail B ")
                  + QStringLiteral(" WHERE A.DetailID=B.DetailID AND A.AcctIDA=:ID")
                  + QStringLiteral(" AND A.WParam=:WParam AND A.TranType=:Type");
    if (adding)
        sql += QStringLiteral(" AND A.CParam=0");
    sql += QStringLiteral(" ORDER BY A.TranDate,A.TranID");
    const int ownId = FTempObject->TranID();
    auto q = Global().OpenSql(sql, QVariantList{vclacctida->IntValue(), vcltraninfo->text().trimmed(),
                                                int(ttPayForRepaid)});
    // Row 0 is the header, so the advances start at row 1 and one extra row is needed.
    GridDf->SetRowCount(q->RecordCount() + 1);
    int row = 0;
    Money sum;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        const Money amount = NullToCurr(q->Value(QStringLiteral("DebitA")));
        const int settledBy = NullToInt(q->Value(QStringLiteral("CParam")));
        GridDf->SetCells(kColTranID, row, QString::number(NullToInt(q->Value(QStringLiteral("TranID")))));
        // The test for a positive ownId keeps open advances, whose CParam is 0, from matching a
        // record that has no ID yet.
        GridDf->AddCheckBox(kColTick, row, adding || (ownId > 0 && settledBy == ownId));
        GridDf->SetCells(kColDate, row, NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText());
        GridDf->SetMoneyCell(kColAmount, row, amount);
        // The raw value is kept beside the displayed text, so AdvanceTicked can add exact amounts
        // without parsing formatted money.
        GridDf->SetObjects(kColAmount, row, QVariant::fromValue(amount.Raw()));
        GridDf->SetCells(kColComment, row, NullToStr(q->Value(QStringLiteral("Comment"))));
        sum += amount;
    }
    Global().CloseSql(q);
    // On update the total and the actual amount stay as InitUpdate took them from the record, as
    // they may differ from the sum of the rows.
    if (adding) {
        vclbxamount->SetValue(sum.ToDouble());
        SetAmountValue(sum);
        SetFirstCashAmount(sum);
        ApplyDifferenceRule();
    }
}

// Works the total out afresh from the ticked rows and puts it into the actual amount as well,
// replacing one typed by hand. With advances of 100 and 50 ticked both show 150; unticking the 50
// sets both to 100.
void TRightDebtReimburseTransactForm::AdvanceTicked()
{
    Money sum;
    for (int row = 1; row < GridDf->RowCount(); ++row) {
        bool ticked = false;
        if (GridDf->GetCheckBoxState(kColTick, row, ticked) && ticked)
            sum += Money::FromRaw(GridDf->Objects(kColAmount, row).toLongLong());
    }
    vclbxamount->SetValue(sum.ToDouble());
    SetAmountValue(sum);
    SetFirstCashAmount(sum);
    ApplyDifferenceRule();
}

void TRightDebtReimburseTransactForm::SetFirstCashAmount(Money AValue)
{
    // The single money picker moves the actual amount itself.
    if (MultiLayout())
        gridmain->SetCells(kCashColAmount, 1, AValue.ToString());
}

// A total of 100 with 120 received proposes the category of kOverCode, with 80 received that of
// kUnderCode; equal amounts clear and hide the picker. Each call with a difference proposes again,
// over an earlier choice. A stored record keeps the category it was opened with.
void TRightDebtReimburseTransactForm::ApplyDifferenceRule()
{
    if (FActionState == asUpdate)
        return;
    const Money actual = AmountValue();
    const Money total = TotalValue();
    if (actual == total) {
        vclinex->ClearValue();
        ShowDifference(false);
        return;
    }
    const int category = Global().Code().InexSysID(actual > total ? kOverCode : kUnderCode);
    if (IsCategoryID(category))
        vclinex->AssignObject(Global().InexCategoryList(), category);
    ShowDifference(true);
}

void TRightDebtReimburseTransactForm::InitUpdate()
{
    TRightDebtCashTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // The text must be in place before LoadAdvances runs, because the query reads it from the
    // picker. The list is rebuilt with this single entry.
    vcltraninfo->ListBox()->ClearAll();
    vcltraninfo->ListBox()->AddItems(t.WParam(), QStringLiteral("0"), QString(), QString());
    vcltraninfo->AssignValue(QStringLiteral("0"), t.WParam());
    SetAmountValue(t.Amount());
    // CreditA holds the total and Amount the money really received, the same split that
    // EvalFromVcl writes.
    vclbxamount->SetValue(t.CreditA().ToDouble());
    if (IsCategoryID(t.CategoryID()))
        vclinex->AssignObject(Global().InexCategoryList(), t.CategoryID());
    LoadAdvances();
    ShowDifference(t.Amount() != t.CreditA());
}

// A nonzero category type counts as an expense. Receiving more than the total rejects an expense
// category, receiving less requires one, and equal amounts ask for nothing. The type is looked up
// only for a valid category ID.
void TRightDebtReimburseTransactForm::Verify(bool &AResult)
{
    TRightDebtCashTransactForm::Verify(AResult);
    if (!AResult)
        return;
    const Money actual = AmountValue();
    const Money total = TotalValue();
    const int category = vclinex->IntValue();
    const bool expense =
        IsCategoryID(category) && Global().InexCategoryList()->GetCategoryType(category) != 0;
    if (actual > total && expense) {
        HintError(vclinex, QStringLiteral("您应该选择收入项目！"));
        AResult = false;
    } else if (actual < total && (!IsCategoryID(category) || !expense)) {
        HintError(vclinex, QStringLiteral("您应该选择支出项目！"));
        AResult = false;
    }
}

// The full total is credited to the advance account even if less came in: with a total of 100 and
// 80 received, CreditA is 100, Amount is 80, and the category accounts for the 20. No valid choice
// is stored as 0.
void TRightDebtReimburseTransactForm::EvalFromVcl()
{
    TRightDebtCashTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    t.SetWParam(vcltraninfo->text().trimmed());
    t.SetCreditA(TotalValue());
    t.SetAmount(AmountValue());
    t.SetCategoryID(IsCategoryID(vclinex->IntValue()) ? vclinex->IntValue() : 0);
}

void TRightDebtReimburseTransactForm::MarkSettledAdvances()
{
    // The caller's object holds the saved record: a rewrite of a stored
    // reimbursement has drawn a new TranID by now. A listed advance is
    // settled by it when ticked; one it settled and no longer ticked is open
    // again.
    const int tranId = FTransact->TranID();
    for (int row = GridDf->RowCount() - 1; row >= 1; --row) {
        bool ticked = false;
        const int advance = GridDf->Cells(kColTranID, row).toInt();
        // Rows without a checkbox or without a valid TranID are no advances and are skipped.
        if (!GridDf->GetCheckBoxState(kColTick, row, ticked) || advance <= 0)
            continue;
        // The values are bound in the order of the placeholders, which differs between the two
        // statements. The condition on CParam in the second leaves unticked advances alone that
        // belong to another reimbursement, since an update lists those too.
        if (ticked)
            Global().ExecSql(QStringLiteral("Update TranRecord Set CParam=:Info WHERE TranID=:ID"),
                             QVariantList{tranId, advance});
        else
            Global().ExecSql(QStringLiteral("Update TranRecord Set CParam=0 WHERE TranID=:ID AND CParam=:Info"),
                             QVariantList{advance, tranId});
    }
}

// The advances are marked after the inherited save, because they need the TranID of the saved
// record. If the save fails, none is touched.
bool TRightDebtReimburseTransactForm::AddRecord()
{
    if (!TRightDebtCashTransactForm::AddRecord())
        return false;
    MarkSettledAdvances();
    return true;
}

bool TRightDebtReimburseTransactForm::UpdateRecord()
{
    // The same order holds here: marking first would write the ID the record had before it was
    // rewritten.
    if (!TRightDebtCashTransactForm::UpdateRecord())
        return false;
    MarkSettledAdvances();
    return true;
}
