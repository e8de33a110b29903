// entry_kind_gallery <folder>: opens a copy of the fixture book and saves a
// picture of each dialog of the account kinds (fixed deposits, credit cards,
// valuables, insurance, receivables and debts) and of the split filled as a
// household would fill them.
#include "GalleryKit.h"
#include "MultiCashTransactFrm.h"
#include "SplitTransactFrm.h"
#include "VtAccount.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtListComboBox.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTransactRightDebt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

using namespace entrygallery;

namespace {

// Finds a combo box by its object name and selects an entry by position, counting from 0. A form
// without such a box adds the name to gFailed and the fill goes on, so one wrong name does not
// stop the other pictures.
void Way(TTransactForm &form, const char *name, int index)
{
    if (auto *box = form.findChild<QComboBox *>(QString::fromLatin1(name)))
        box->setCurrentIndex(index);
    else
        gFailed << QString::fromLatin1(name);
}

// Writes text straight into one grid cell, column before row as in SetCells, without opening a
// cell editor. A missing grid is recorded by name in gFailed, once for each cell tried.
void Cell(TTransactForm &form, const char *grid, int col, int row, const QString &text)
{
    if (auto *g = form.findChild<VtGrid *>(QString::fromLatin1(grid)))
        g->SetCells(col, row, text);
    else
        gFailed << QString::fromLatin1(grid);
}

// Ticks "从多个账户支付" and fills the accounts' grid: name and amount a row.
void PayFrom(TTransactForm &form, const QList<QPair<QString, QString>> &rows)
{
    // The box is ticked before the cells are written, so the form has already reacted to it when
    // the rows arrive.
    Click(form, "cbxmultiacct");
    // Filling starts at row 1 and leaves row 0 untouched; column 0 is not written either. Two
    // payers therefore land in rows 1 and 2.
    int row = 1;
    for (const auto &[name, amount] : rows) {
        Cell(form, "gridmain", 1, row, name);
        // The increment sits in the second call only, so a name and its amount share a row before
        // the next pair moves down.
        Cell(form, "gridmain", 2, row++, amount);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget exists, so it comes ahead of everything
    // that opens a dialog.
    QApplication app(argc, argv);
    StartGallery(QStringLiteral("Pictures of the dialogs of the account kinds (fixed deposits, credit cards, "
                                "valuables, insurance, receivables and debts) on a copy of the fixture book, "
                                "each filled as a household would fill it."));

    // Declared before the book so that it is destroyed after it: locals go in reverse order, and
    // the folder is removed only once the book inside it is gone.
    QTemporaryDir temp;
    vttest::TFixtureBook book(temp.filePath(QStringLiteral("gallery.vtb")));
    TGlobalObject &g = *book.Global();
    // Account names are Chinese and need fromUtf8; fromLatin1, used elsewhere here for plain ASCII
    // text, would turn each byte into a separate character.
    auto acct = [&](const char *name) { return book.AcctID(QString::fromUtf8(name)); };
    const int cash = acct("现金");
    const int salary = acct("工资卡");
    const int card = acct("信用卡");
    const int fixed = acct("定期存单1");
    const int policy = acct("寿险保单");
    const int mortgage = acct("房贷");
    const int company = acct("应收公司A");
    const int piano = acct("钢琴");
    // The lookup takes the type along with the name, so both must match the category in the book.
    auto category = [&](const char *name, int type) {
        return g.InexCategoryList()->GetIDByName(QString::fromUtf8(name), type);
    };
    const int meals = category("早午晚餐", 1);
    const int upkeep = category("维修保养", 1);

    // Three open advances for the company, to be reimbursed together.
    const char *advances[][3] = {{"2015-01-05", "320", "出差高铁票"},
                                 {"2015-01-06", "460", "出差住宿"},
                                 {"2015-01-08", "85.5", "出差餐费"}};
    // The three advances add up to 320 + 460 + 85.5 = 865.50 on the company's account, and they
    // are in the book before the first picture is taken.
    for (const auto &a : advances) {
        TRightDebtPayForRepaidTransact advance(&g);
        // The parsed date and amount are dereferenced without a test, so the literals in the table
        // must stay well formed.
        advance.SetTranDate(*TDateTime::FromSqlText(QString::fromLatin1(a[0])));
        advance.SetAcctIDA(company);
        advance.SetDebitA(*Money::Parse(QString::fromLatin1(a[1])));
        // The same text is given to the reimbursement dialog further down. Change one and the
        // other has to follow, or the picture no longer refers to these advances.
        advance.SetWParam(QStringLiteral("一月出差"));
        advance.SetComment(QString::fromUtf8(a[2]));
        // AcctList and AmountList run in parallel: entry 0 of one belongs to entry 0 of the other.
        // Here cash alone pays, so its single amount equals the debit set above.
        advance.AcctList = QStringList{QString::number(cash)};
        advance.AmountList = QStringList{QString::fromLatin1(a[1])};
        VtInTrans(g, QStringLiteral("gallery"), QStringLiteral("advance"), [&] { advance.Add(); });
    }

    // Fixed deposits and the credit card.
    Shoot(ttFixDeposit, fixed, QStringLiteral("kind-fix-deposit"), [&](TTransactForm &f) {
        // Pick gets the ID and the displayed name separately, so the two must be kept on the same
        // account by hand.
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        Type(f, "vclamounta", QStringLiteral("10000"));
        Type(f, "vclcomment", QStringLiteral("年终奖存一年定期"));
    });
    Shoot(ttFixWithDraw, fixed, QStringLiteral("kind-fix-withdraw"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        Type(f, "vclamounta", QStringLiteral("5000"));
        Type(f, "vclfee", QStringLiteral("18.75"));
        Type(f, "vclcomment", QStringLiteral("提前支取，按活期计息"));
    });
    Shoot(ttFixExtend, fixed, QStringLiteral("kind-fix-extend"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        Type(f, "vclfee", QStringLiteral("162.50"));
    });
    // Same transaction kind and same 162.50 as the picture before, but with vclextended clicked
    // and no money account picked, which shows the other state of that dialog.
    Shoot(ttFixExtend, fixed, QStringLiteral("kind-fix-rollover"), [&](TTransactForm &f) {
        Type(f, "vclfee", QStringLiteral("162.50"));
        Click(f, "vclextended");
    });
    Shoot(ttCardPay, card, QStringLiteral("kind-card-pay"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        Type(f, "vclamounta", QStringLiteral("2350.80"));
        Type(f, "vclfee", QStringLiteral("12.60"));
    });
    Shoot(ttCardCash, card, QStringLiteral("kind-card-cash"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", cash, QStringLiteral("现金"));
        Type(f, "vclamounta", QStringLiteral("1000"));
        Type(f, "vclfee", QStringLiteral("10"));
    });
    {
        // A stored cash advance opened again: the amount withdrawn, not the
        // card's charge with the fee.
        std::unique_ptr<TTransact> advance = CreateTransact(ttCardCash, &g);
        advance->SetTranDate(TDateTime::Now());
        advance->SetAcctIDA(card);
        // The two sides differ by the fee: the card is credited 1010, cash is debited 1000, and
        // the remaining 10 is the fee. Keep 1010 = 1000 + 10 when changing any of them.
        advance->SetCreditA(*Money::Parse(QStringLiteral("1010")));
        advance->SetAcctIDB(cash);
        advance->SetDebitB(*Money::Parse(QStringLiteral("1000")));
        advance->SetFee(*Money::Parse(QStringLiteral("10")));
        advance->SetComment(QStringLiteral("旅行前取现"));
        VtInTrans(g, QStringLiteral("gallery"), QStringLiteral("advance"), [&] { advance->Add(); });
        // The fill step is empty because the contents come from the stored transaction passed
        // last. That object is only lent to Shoot and lives until the end of this block; the
        // advance itself stays in the book for the later pictures.
        Shoot(ttCardCash, card, QStringLiteral("kind-card-cash-edit"), [](TTransactForm &) {}, advance.get());
    }
    Shoot(ttCardPeriod, card, QStringLiteral("kind-card-period"), [&](TTransactForm &f) {
        Pick(f, "vclcategoryid", meals, QStringLiteral("早午晚餐"));
        Type(f, "vclamounta", QStringLiteral("3600"));
        // Twelve periods divide 3600 evenly into 300 each, which leaves no remainder to round in
        // the principal.
        Type(f, "vcltotalperiods", QStringLiteral("12"));
        Way(f, "vclfeeway", 2);
        Type(f, "vclfeerate", QStringLiteral("0.6"));
        Type(f, "vclfreefeeperiods", QStringLiteral("1"));
        Way(f, "vclinterestway", 2);
        Type(f, "vclinterestrate", QStringLiteral("0.5"));
        Type(f, "vclcomment", QStringLiteral("笔记本电脑分期"));
    });

    // Valuables.
    Shoot(ttValuableBuy, piano, QStringLiteral("kind-valuable-buy"), [&](TTransactForm &f) {
        Type(f, "vclamounta", QStringLiteral("5000"));
        // The rows add up to the 5000 typed above. One amount carries a thousands separator and
        // the other does not; PayFrom hands both texts to the grid unchanged.
        PayFrom(f, {{QStringLiteral("现金"), QStringLiteral("3,000")}, {QStringLiteral("工资卡"), QStringLiteral("2000")}});
        Type(f, "vclcomment", QStringLiteral("琴凳和调音"));
    });
    Shoot(ttValuableSell, piano, QStringLiteral("kind-valuable-sell"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        Type(f, "vclamounta", QStringLiteral("18000"));
    });
    Shoot(ttValuableAdd, piano, QStringLiteral("kind-valuable-add"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", cash, QStringLiteral("现金"));
        Type(f, "vclamounta", QStringLiteral("800"));
    });
    Shoot(ttValuableAdjust, piano, QStringLiteral("kind-valuable-adjust"), [&](TTransactForm &f) {
        // The direction is chosen with a button, so the amount below is typed as a positive 1500.
        Click(f, "rbtdecrease");
        Type(f, "vclamounta", QStringLiteral("1500"));
        Type(f, "vclcost", QStringLiteral("0"));
        Type(f, "vclcomment", QStringLiteral("按二手价重估"));
    });
    Shoot(ttValuableInex, piano, QStringLiteral("kind-valuable-inex"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", cash, QStringLiteral("现金"));
        Pick(f, "vclcategoryid", upkeep, QStringLiteral("维修保养"));
        Type(f, "vclamountb", QStringLiteral("260"));
    });

    // Insurance.
    Shoot(ttInsurePay, policy, QStringLiteral("kind-insure-pay"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        Type(f, "vclamounta", QStringLiteral("2000"));
        // The cash value is typed apart from the premium: of the 2000 paid, 1650 is entered as
        // value, a difference of 350.
        Type(f, "vclcashvalue", QStringLiteral("1650"));
    });
    Shoot(ttInsureGather, policy, QStringLiteral("kind-insure-gather"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        Type(f, "vclamounta", QStringLiteral("600"));
    });
    Shoot(ttInsureCancel, policy, QStringLiteral("kind-insure-cancel"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        Type(f, "vclamounta", QStringLiteral("1800"));
        // Here the money received, 1800, is 200 below the cash value given up.
        Type(f, "vclcashvalue", QStringLiteral("2000"));
    });
    Shoot(ttInsureBonus, policy, QStringLiteral("kind-insure-bonus"), [&](TTransactForm &f) {
        // No money account is picked: the comment typed below says that the bonus stays in the
        // policy.
        Type(f, "vclamounta", QStringLiteral("86.40"));
        Type(f, "vclcomment", QStringLiteral("年度分红，留存保单"));
    });
    Shoot(ttInsureAdjust, policy, QStringLiteral("kind-insure-adjust"), [&](TTransactForm &f) {
        Type(f, "vclamounta", QStringLiteral("120"));
        Type(f, "vclcomment", QStringLiteral("按年度报告调整现金价值"));
    });

    // Receivables and debts.
    Shoot(ttLend, company, QStringLiteral("kind-debt-lend"), [&](TTransactForm &f) {
        Type(f, "vcltraninfo", QStringLiteral("借给公司周转"));
        Type(f, "vclamounta", QStringLiteral("3000"));
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
    });
    Shoot(ttBorrow, mortgage, QStringLiteral("kind-debt-borrow"), [&](TTransactForm &f) {
        Type(f, "vcltraninfo", QStringLiteral("装修贷款"));
        Type(f, "vclamounta", QStringLiteral("20000"));
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
    });
    Shoot(ttGather, company, QStringLiteral("kind-debt-gather"), [&](TTransactForm &f) {
        // The item text repeats the one typed in the lending picture, so the 1000 collected and
        // the 50 in the fee field refer to the same loan by name.
        Type(f, "vcltraninfo", QStringLiteral("借给公司周转"));
        Type(f, "vclamounta", QStringLiteral("1000"));
        Type(f, "vclfee", QStringLiteral("50"));
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
    });
    Shoot(ttPay, mortgage, QStringLiteral("kind-debt-pay"), [&](TTransactForm &f) {
        Type(f, "vclamounta", QStringLiteral("2000"));
        Type(f, "vclfee", QStringLiteral("86.30"));
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
    });
    Shoot(ttPeriodGather, company, QStringLiteral("kind-debt-period-gather"), [&](TTransactForm &f) {
        Type(f, "vclamounta", QStringLiteral("500"));
        Type(f, "vclfee", QStringLiteral("12"));
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
    });
    Shoot(ttPeriodPay, mortgage, QStringLiteral("kind-debt-period-pay"), [&](TTransactForm &f) {
        // Only the account is picked. Any amounts in this picture come from the dialog itself, not
        // from this fill.
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
    });
    Shoot(ttBadDebt, company, QStringLiteral("kind-debt-bad"), [&](TTransactForm &f) {
        // As with the revaluation of the piano, a button gives the direction and the 300 stays
        // positive.
        Click(f, "rbtdecrease");
        Type(f, "vclamounta", QStringLiteral("300"));
        Type(f, "vclcomment", QStringLiteral("对方无力偿还"));
    });
    Shoot(ttRightDebtInex, mortgage, QStringLiteral("kind-debt-inex"), [&](TTransactForm &f) {
        Pick(f, "vclcategoryid", meals, QStringLiteral("早午晚餐"));
        Type(f, "vclamounta", QStringLiteral("128"));
        Type(f, "vclcomment", QStringLiteral("朋友代付的聚餐"));
    });
    Shoot(ttPayForRepaid, company, QStringLiteral("kind-debt-advance"), [&](TTransactForm &f) {
        Type(f, "vcltraninfo", QStringLiteral("一月出差"));
        Type(f, "vclamounta", QStringLiteral("240"));
        Pick(f, "vclacctidb", cash, QStringLiteral("现金"));
        Type(f, "vclcomment", QStringLiteral("出租车费"));
    });
    Shoot(ttReimburse, company, QStringLiteral("kind-debt-reimburse"), [&](TTransactForm &f) {
        auto *item = f.findChild<TVtListComboBox *>(QStringLiteral("vcltraninfo"));
        if (item) {
            // AssignValue puts the value and its text into the combo, and the signal is then
            // emitted by hand so that slots connected to Select run as they would after a choice
            // from the list.
            item->AssignValue(QStringLiteral("0"), QStringLiteral("一月出差"));
            emit item->Select(0);
        }
        Pick(f, "vclacctidb", salary, QStringLiteral("工资卡"));
        // The 900 is deliberately distinct from the stored advances' total of 865.50; the two
        // differ by 34.50, so the picture has a difference to show.
        Type(f, "vclamounta", QStringLiteral("900"));
    });
    // A supermarket receipt split over four categories, typed as the grid's
    // editors leave their cells; then the same bill paid partly by card.
    const auto splitParts = [&](TTransactForm &f) {
        // The cast gives access to the split form's own grid and totals. On any other form the
        // word "split" is recorded and the fill ends before it touches a cell.
        auto *split = qobject_cast<TSplitTransactForm *>(&f);
        if (!split) {
            gFailed << QStringLiteral("split");
            return;
        }
        // Each list holds the texts for grid columns 1 to 4 in order, and the empty QString keeps
        // the third column blank without shifting the fourth. The amounts add up to 126.80 + 58.50
        // + 212.30 + 35 = 432.60.
        const QStringList parts[] = {{QStringLiteral("日常用品"), QStringLiteral("126.80"), QStringLiteral("超市"),
                                      QStringLiteral("纸巾洗衣液")},
                                     {QStringLiteral("水果零食"), QStringLiteral("58.50"), QStringLiteral("超市"),
                                      QStringLiteral("水果")},
                                     {QStringLiteral("早午晚餐"), QStringLiteral("212.30"), QString(),
                                      QStringLiteral("一周的菜")},
                                     {QStringLiteral("维修保养"), QStringLiteral("35"), QString(), QStringLiteral("灯泡")}};
        int row = 1;
        for (const QStringList &part : parts) {
            // Grid columns count from 1 and list entries from 0, hence col - 1. Each list must
            // have four entries, since at() asserts on an index out of range.
            for (int col = 1; col <= 4; ++col)
                split->gridmain->SetCells(col, row, part.at(col - 1));
            ++row;
        }
        // The cells were set from code, so the totals are refreshed explicitly once the last row
        // is in place.
        split->UpdateSplitTotals();
        Type(f, "vclcomment", QStringLiteral("周末超市采购"));
    };
    Shoot(ttSplit, cash, QStringLiteral("kind-split"), splitParts);
    Shoot(ttSplit, cash, QStringLiteral("kind-split-second"), [&](TTransactForm &f) {
        // The shared fill runs first and sets up the bill of 432.60; the lines after it divide the
        // payment as 200 + 232.60, which gives the same total.
        splitParts(f);
        Type(f, "vclamounta", QStringLiteral("200"));
        Pick(f, "vclacctidb", card, QStringLiteral("信用卡"));
        Type(f, "vclamountb", QStringLiteral("232.60"));
    });
    // A loan paid out of three money accounts.
    Shoot(ttLend, company, QStringLiteral("kind-debt-lend-multi"), [&](TTransactForm &f) {
        Type(f, "vcltraninfo", QStringLiteral("借给公司周转"));
        // Three rows of 1500, 8000 and 500 make up the 10000 typed at the end of this fill.
        PayFrom(f, {{QStringLiteral("现金"), QStringLiteral("1500")},
                    {QStringLiteral("工资卡"), QStringLiteral("8000")},
                    {QStringLiteral("信用卡"), QStringLiteral("500")}});
        // Focus goes to the grid after its rows are filled and before the total is typed. A form
        // of another class just skips this step.
        if (auto *multi = qobject_cast<TMultiCashTransactForm *>(&f))
            multi->gridmain->setFocus();
        Type(f, "vclamounta", QStringLiteral("10000"));
    });
    // Whatever Finish returns becomes the exit code of the program.
    return Finish();
}
