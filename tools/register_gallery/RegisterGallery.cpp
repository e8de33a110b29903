// register_gallery <folder> [terms]: writes the pictures of the account registers
// into the folder, on the fixture book in a temporary home. Each register is
// opened through the page host as the main window opens it (ShowPage goes
// to the host's AddFormEx), with its detail tab, the info panel on the row
// of a split, and its overview with the month comparison chart. With
// "terms" it writes only the loan-terms panel; with "paged" only the cash
// register read in pages of 20 rows, at 1366x768 and 1024x581: as it opens,
// scrolled up a page, and after Ctrl+Home.

#include "AcctCardPageUnit.h"
#include "VtGridPager.h"
#include "VtRegisterPager.h"
#include "VtGalleryGrab.h"
#include "VtGalleryArgs.h"
#include "VtReportServices.h"
#include "AcctFixPageUnit.h"
#include "AcctForeignPageUnit.h"
#include "AcctInexPageUnit.h"
#include "AcctInsurePageUnit.h"
#include "AcctSecurityPageUnit.h"
#include "AcctOpenFundPageUnit.h"
#include "AcctBankPageUnit.h"
#include "AcctBondPageUnit.h"
#include "AcctGoldPageUnit.h"
#include "AcctOtherInvePageUnit.h"
#include "AcctRightDebtPageUnit.h"
#include "AcctValuablePageUnit.h"
#include "VtRegisterSchedule.h"
#include "AcctRightDebtRateUnit.h"
#include "RightDebtTermsUnit.h"
#include "BaseEnterUnit.h"
#include "FundTransferFrm.h"
#include "ModalFrm.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtProgram.h"
#include "VtRegisters.h"
#include "VtRelation.h"
#include "VtTheme.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"
#include "VtUiServices.h"

#include <QApplication>
#include <QGroupBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QLabel>
#include <QVBoxLayout>
#include <QDir>
#include <QRadioButton>
#include <QSpinBox>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

QString g_folder;

void Save(QWidget *window, const QString &name)
{
    QCoreApplication::processEvents();
    VtGrabWithBalloons(window).save(g_folder + QLatin1Char('/') + name);
}

// The register row of the first transaction on that day, 0 when none.
int RowOfDay(TBaseEnterPage *page, const QString &day)
{
    for (int r = 1; r < page->GridMaster->RowCount(); ++r)
        if (page->GridMaster->Cells(TAcctInexPage::colDate, r) == day)
            return r;
    return 0;
}

struct TShot
{
    const char *Account;
    const char *File;
    const char *Day; // the row selected for the info panel
};

// Shows a message over the dialog on screen and saves both in one picture,
// then answers OK.
class TPictureMessages : public TVtMessageService
{
public:
    QWidget *Over = nullptr;
    QString File;
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int, int, int,
                              const QString &) override
    {
        std::unique_ptr<TMessageForm> box = CreateMessageDlgForm(message, type, buttons);
        box->show();
        QCoreApplication::processEvents();
        if (Over) {
            QPixmap picture = Over->grab();
            const QPixmap front = box->grab();
            QPainter painter(&picture);
            painter.drawPixmap((picture.width() - front.width()) / 2, (picture.height() - front.height()) / 2, front);
            painter.end();
            picture.save(g_folder + QLatin1Char('/') + File);
        }
        box->hide();
        return mrOk;
    }
};

// Raises the info panel until the holdings grid is low enough for its
// totals to float over the rows, at the top of the list.
void FloatHoldTotals(TAcctInveHoldPage *page)
{
    VtGrid *hold = page->GridHoldList;
    for (int height = 300; height < 700 && !hold->FooterFloats(); height += 4) {
        page->SetInfoPanelHeight(height);
        QCoreApplication::processEvents();
        hold->scrollToTop();
        QCoreApplication::processEvents();
    }
}

// The fund conversion of 基金: filled, then confirmed with a purchase of no
// units, which the purchase's rules refuse; then with more units out than
// the account holds.
void FundTransferShots(vttest::TFixtureBook &book)
{
    TPictureMessages messages;
    TVtMessageService *previous = SetVtMessageService(&messages);
    const TVtDialogRunner runner = SetVtDialogRunner([&](QDialog &dialog) {
        auto *f = qobject_cast<TFundTransferForm *>(&dialog);
        if (!f)
            return int(mrCancel);
        f->show();
        TAccount *accounts = AcctList(*book.Global());
        f->vclacctidb->AssignObject(accounts, book.AcctID(QStringLiteral("工资卡")));
        f->vclobjeida->AssignValue(book.ObjeID(QStringLiteral("000009")), QStringLiteral("现金宝货币"));
        f->vclpricea->SetValue(1.2345);
        f->vclquantitya->SetValue(1000);
        f->vclfeea->SetValue(5);
        f->vclobjeidb->AssignObject(book.Global()->OpenFundList(), book.ObjeID(QStringLiteral("000011")));
        f->vclpriceb->SetValue(1.5);
        f->vclfeeb->SetValue(3);
        f->vclcomment->setText(QStringLiteral("换成成长型基金"));
        f->vclquantityb->setFocus();
        Save(f, QStringLiteral("fund-transfer.png"));
        messages.Over = f;
        messages.File = QStringLiteral("fund-transfer-refused.png");
        f->vclconfirm->click();
        f->vclquantitya->SetValue(5000);
        f->vclquantityb->SetValue(800);
        messages.File = QStringLiteral("fund-transfer-more-than-held.png");
        f->vclconfirm->click();
        f->hide();
        return int(mrCancel);
    });
    ShowFundTransferDlg(book.AcctID(QStringLiteral("基金")));
    SetVtDialogRunner(runner);
    SetVtMessageService(previous);
}

// The loan-terms panel in a frame of the register's width: the mortgage as
// a debt in equal instalments with its plan worked out, then the receivable
// of 公司A, which has no schedule.
void LoanTermsShots(vttest::TFixtureBook &book)
{
    TAccount *accounts = AcctList(*book.Global());
    auto *loan = dynamic_cast<TAcctRightDebtItem *>(accounts->FindItemID(book.AcctID(QStringLiteral("房贷"))));
    auto *receivable =
        dynamic_cast<TAcctRightDebtItem *>(accounts->FindItemID(book.AcctID(QStringLiteral("应收公司A"))));
    if (!loan || !receivable)
        return;
    // The fixture's mortgage is money borrowed.
    loan->SetRightDebtAttr(1);
    QGroupBox frame(QStringLiteral("基本情况"));
    auto *layout = new QVBoxLayout(&frame);
    auto *contact = new QLabel(QStringLiteral("所有人："), &frame);
    auto *panel = new TRightDebtTermsPanel(&frame);
    panel->SetContactLabel(contact);
    layout->addWidget(contact);
    layout->addWidget(panel);
    layout->addStretch(1);
    panel->ShowAcctDetail(loan);
    panel->RecalcLoanTerms();
    panel->ShowAcctDetail(loan);
    frame.resize(780, 430);
    frame.show();
    panel->vclacctloantime->setFocus();
    Save(&frame, QStringLiteral("rightdebt-terms-debt.png"));
    // As narrow as beside the overview chart: the state goes under the terms.
    frame.resize(460, 760);
    Save(&frame, QStringLiteral("rightdebt-terms-narrow.png"));
    frame.resize(780, 430);
    panel->ShowAcctDetail(receivable);
    Save(&frame, QStringLiteral("rightdebt-terms-receivable.png"));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QApplication app(argc, argv);
    const TVtGalleryArgs args =
        VtGalleryArgs(app, QStringLiteral("Pictures of the account registers."),
                      {QStringLiteral("terms"), QStringLiteral("paged")});
    g_folder = args.Folder;
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterEntryClasses();
    RegisterRegistersClasses();
    // The overview charts' statements (市值比例图 ...) come from the reports.
    RegisterReportsClasses();
    TVtProgram program;
    SetVtProgramObject(&program);
    vttest::TFixtureBook book(home.path() + QStringLiteral("/家庭账本.vtb"));

    if (args.Part == QLatin1String("terms")) {
        LoanTermsShots(book);
        SetVtProgramObject(nullptr);
        return 0;
    }

    TVtPageDisplay host;
    VtFillPageTable(host.ALLFormList());
    SetVtMainPageDisplay(&host);
    host.resize(1180, 760);
    host.show();

    if (args.Part == QLatin1String("paged")) {
        TVtGridPager::SetPageRows(20);
        const int acctId = book.AcctID(QStringLiteral("现金"));
        for (const QSize size : {QSize(1366, 768), QSize(1024, 581)}) {
            host.resize(size);
            host.AddFormEx(GetAcctPageTag(acctId), acctId, QString(), QString());
            auto *page = qobject_cast<TAcctInexPage *>(host.ActiveForm());
            if (!page)
                break;
            page->ReloadGrid();
            page->ScrollGridToBottom();
            page->GridMaster->setFocus();
            const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
            // The sums of the list held in part come from beside the window.
            QElapsedTimer waited;
            waited.start();
            while (page->RegisterPager()->SumsWaiting() && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            Save(&host, QStringLiteral("register-cash-paged") + suffix);
            QScrollBar *bar = page->GridMaster->verticalScrollBar();
            bar->setValue(bar->minimum());
            Save(&host, QStringLiteral("register-cash-paged-up") + suffix);
            QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
            QCoreApplication::sendEvent(page->GridMaster, &home);
            Save(&host, QStringLiteral("register-cash-paged-start") + suffix);
        }
        SetVtMainPageDisplay(nullptr);
        SetVtProgramObject(nullptr);
        return 0;
    }

    const TShot shots[] = {
        {"现金", "register-cash", "2014-06-10"},
        {"工资卡", "register-current", "2014-03-05"},
        {"购物卡", "register-storedvalue", "2014-02-25"},
        {"证券资金", "register-secucash", "2014-03-03"},
    };
    for (const TShot &shot : shots) {
        const int acctId = book.AcctID(QString::fromUtf8(shot.Account));
        host.AddFormEx(GetAcctPageTag(acctId), acctId, QString(), QString());
        auto *page = qobject_cast<TAcctInexPage *>(host.ActiveForm());
        if (!page) {
            qWarning("no register for %s", shot.Account);
            continue;
        }
        if (const int row = RowOfDay(page, QString::fromLatin1(shot.Day))) {
            page->GridMaster->SelectRow(row);
            page->SetSelectedRow(row);
            page->GridMaster->ScrollToRow(row);
        }
        page->GridMaster->setFocus();
        // As after an arrow key: 修改 and 删除 follow the row, the info
        // panel shows the row's month total.
        emit page->GridMaster->NavigationKeyUp(Qt::Key_Down);
        Save(&host, QString::fromLatin1(shot.File) + QStringLiteral("-detail.png"));
        page->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QString::fromLatin1(shot.File) + QStringLiteral("-overview.png"));
        page->DrawAcctChart(QStringLiteral("账户支出比例图"));
        Save(&host, QString::fromLatin1(shot.File) + QStringLiteral("-expense-pie.png"));
    }

    // The registers whose main area is a second grid: the card's statements,
    // the deposit slips, the policies and the foreign holdings.
    const auto open = [&](const char *account) -> TBaseEnterPage * {
        const int acctId = book.AcctID(QString::fromUtf8(account));
        host.AddFormEx(GetAcctPageTag(acctId), acctId, QString(), QString());
        return qobject_cast<TBaseEnterPage *>(host.ActiveForm());
    };
    if (auto *card = qobject_cast<TAcctCardPage *>(open("信用卡"))) {
        card->vclshowmonths->setValue(6);
        Save(&host, QStringLiteral("register-card-statements.png"));
        card->pctdetail->setCurrentWidget(card->tsthold);
        card->SetInfoPanelHeight(300);
        Save(&host, QStringLiteral("register-card-register.png"));
        card->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QStringLiteral("register-card-overview.png"));
    }
    if (auto *fix = qobject_cast<TAcctFixPage *>(open("定期存单1"))) {
        Save(&host, QStringLiteral("register-fix-slips.png"));
        fix->pctdetail->setCurrentWidget(fix->tstschedule);
        Save(&host, QStringLiteral("register-fix-schedule.png"));
        fix->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QStringLiteral("register-fix-overview.png"));
    }
    if (auto *policy = qobject_cast<TAcctInsurePage *>(open("寿险保单"))) {
        Save(&host, QStringLiteral("register-insure-policies.png"));
        policy->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        policy->DrawAcctChart(QStringLiteral("已缴保费（按名称）"));
        Save(&host, QStringLiteral("register-insure-pie.png"));
    }
    if (auto *foreign = qobject_cast<TAcctForeignPage *>(open("外汇"))) {
        Save(&host, QStringLiteral("register-foreign-holdings.png"));
        foreign->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QStringLiteral("register-foreign-pie.png"));
    }
    if (auto *stock = qobject_cast<TAcctSecurityPage *>(open("股票"))) {
        stock->RbnShowAllObje->click();
        Save(&host, QStringLiteral("register-security-holdings.png"));
        stock->SetInfoPanelHeight(300);
        Save(&host, QStringLiteral("register-security-register.png"));
        FloatHoldTotals(stock);
        Save(&host, QStringLiteral("register-security-floating-totals.png"));
        stock->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QStringLiteral("register-security-overview.png"));
    }
    {
        // 80 more of the wholly sold stock (history entered out of order):
        // the holding below zero, marked and worth nothing in the totals.
        TGlobalObject &g = *book.Global();
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuSell, &g);
        t->SetTranDate(TDateTime::Encode(2014, 10, 1));
        t->SetAcctIDA(book.AcctID(QStringLiteral("股票")));
        t->SetCreditA(Money::FromUnits(960));
        t->SetAcctIDB(book.AcctID(QStringLiteral("证券资金")));
        t->SetDebitB(Money::FromUnits(960));
        t->SetObjeIDA(NullToInt(g.SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeSecurity WHERE StandardCode='600002'"))));
        t->SetQuantity(Money::FromUnits(80));
        t->SetPrice(Money::FromUnits(12));
        VtInTrans(g, QStringLiteral("gallery"), QStringLiteral("oversell"), [&] { t->Add(); });
        if (open("股票"))
            Save(&host, QStringLiteral("register-security-oversold.png"));
    }
    // 基金 linked to 工资卡, so its register shows the money account's
    // balance after each line.
    AcctList(*book.Global())
        ->FindItemID(book.AcctID(QStringLiteral("基金")))
        ->SetRelateAcct(book.AcctID(QStringLiteral("工资卡")));
    if (auto *fund = qobject_cast<TAcctOpenFundPage *>(open("基金"))) {
        fund->SetInfoPanelHeight(300);
        Save(&host, QStringLiteral("register-openfund-holdings.png"));
        fund->RbnShowAllObje->click();
        FloatHoldTotals(fund);
        Save(&host, QStringLiteral("register-openfund-floating-totals.png"));
    }
    // The bond, gold, bank-product and other-investment registers, each
    // linked to the money account that pays for it: the holdings with their
    // totals, the register under them, and the overview with its chart.
    const struct
    {
        const char *Account;
        const char *Money;
        const char *File;
    } inveKinds[] = {
        {"债券", "工资卡", "register-bond"},
        {"黄金", "工资卡", "register-gold"},
        {"美元理财", "外汇", "register-bank"},
        {"其它投资", "工资卡", "register-otherinve"},
    };
    for (const auto &kind : inveKinds) {
        AcctList(*book.Global())
            ->FindItemID(book.AcctID(QString::fromUtf8(kind.Account)))
            ->SetRelateAcct(book.AcctID(QString::fromUtf8(kind.Money)));
        auto *page = qobject_cast<TAcctInveHoldPage *>(open(kind.Account));
        if (!page) {
            qWarning("no register for %s", kind.Account);
            continue;
        }
        page->GridHoldList->setFocus();
        page->GridHoldList->SelectRow(1);
        Save(&host, QString::fromLatin1(kind.File) + QStringLiteral("-holdings.png"));
        page->SetInfoPanelHeight(300);
        Save(&host, QString::fromLatin1(kind.File) + QStringLiteral("-register.png"));
        page->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QString::fromLatin1(kind.File) + QStringLiteral("-overview.png"));
    }
    if (auto *valuable = qobject_cast<TAcctValuablePage *>(open("钢琴"))) {
        valuable->pctdetail->setCurrentWidget(valuable->tstacctlist);
        valuable->SetInfoPanelHeight(300);
        Save(&host, QStringLiteral("register-valuable-register.png"));
        valuable->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QStringLiteral("register-valuable-pie.png"));
    }
    // The mortgage: its register with the principal still owed, its terms
    // beside the pie of debts, and the repayment progress where the booked
    // instalments meet the projected ones. Then the receivable with its
    // reimbursed advance, on the same page.
    if (auto *loan = qobject_cast<TAcctRightDebtPage *>(open("房贷"))) {
        loan->pctdetail->setCurrentWidget(loan->tstacctlist);
        loan->SetInfoPanelHeight(360);
        Save(&host, QStringLiteral("register-rightdebt-register.png"));
        loan->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        Save(&host, QStringLiteral("register-rightdebt-overview.png"));
        loan->atShowListDetail->trigger();
        loan->GridProgress->setFocus();
        for (int r = 1; r < loan->GridProgress->RowCount(); ++r)
            if (loan->GridProgress->Cells(TAcctRightDebtPage::prgPaid, r).isEmpty()) {
                loan->GridProgress->ScrollToRow(r + 8);
                loan->GridProgress->SelectRow(r);
                break;
            }
        Save(&host, QStringLiteral("register-rightdebt-progress.png"));
    }
    if (auto *right = qobject_cast<TAcctRightDebtPage *>(open("应收公司A"))) {
        right->SwitchMasterTab(QStringLiteral("BTNTABDETAIL"));
        right->pctdetail->setCurrentWidget(right->tstacctlist);
        right->SetInfoPanelHeight(300);
        Save(&host, QStringLiteral("register-rightdebt-advance.png"));
    }
    FundTransferShots(book);
    LoanTermsShots(book);
    {
        // The rate-change table of the mortgage, with the cut of July 2014
        // entered as a user would: typed into the empty row and left.
        TAcctRightDebtForm rates;
        rates.FAcctID = book.AcctID(QStringLiteral("房贷"));
        rates.LoadRightDebtRate();
        const int row = rates.GridRate->RowCount() - 1;
        rates.GridRate->SetCells(TAcctRightDebtForm::ColDate, row, QStringLiteral("2014-07-01"));
        rates.GridRate->SetCells(TAcctRightDebtForm::ColRate, row, QStringLiteral("5.40"));
        rates.AddRightDebtRate(row);
        rates.show();
        rates.GridRate->setFocus();
        rates.GridRate->SelectRow(row);
        Save(&rates, QStringLiteral("dialog-rightdebt-rates.png"));
    }
    SetVtMainPageDisplay(nullptr);
    SetVtProgramObject(nullptr);
    return 0;
}
