// manage_gallery <folder>: writes the pictures of the account wizards and the
// account list page into the folder, on the fixture book in a temporary home.

#include "AccountDlgFrm.h"
#include "VtGalleryArgs.h"
#include "VtGalleryGrab.h"
#include "AcctDeleteFrm.h"
#include "AcctGridListFrm.h"
#include "AcctWizBaseFrm.h"
#include "AcctWizCardFrm.h"
#include "AcctWizFixFrm.h"
#include "AcctWizInsureFrm.h"
#include "AcctWizRightDebtFrm.h"
#include "VtDateEdit.h"
#include "AcctWizForeignFrm.h"
#include "AcctWizMultiFrm.h"
#include "VtCheckList.h"
#include "VtGrid.h"
#include "AcctWizInvestBaseFrm.h"
#include "AcctWizSecurityFrm.h"
#include "AcctWizValuableFrm.h"
#include "AddCurrencyFrm.h"
#include "ContactDelDlgFrm.h"
#include "ModGroupFrm.h"
#include "ReportAcctTrendFrm.h"
#include "VtInstitutionCombo.h"
#include "CurrencyDlgFrm.h"
#include "BankFinanceDlgFrm.h"
#include "BondDlgFrm.h"
#include "OtherInveDlgFrm.h"
#include "SecurityDlgFrm.h"
#include "CurrencyPageUnit.h"
#include "SecuObjectFrm.h"
#include "VtTBXControls.h"
#include "VtTranObjectSecurity.h"
#include "FinanceInfoDialogs.h"
#include "FinanceInfoPages.h"
#include "VtFinanceInfo.h"
#include "ContactDlgFrm.h"
#include "ContactHomePageUnit.h"
#include "ContactPersonFrm.h"
#include "InexCategoryDelDlgFrm.h"
#include "InexCategoryDlgFrm.h"
#include "InexCategoryPageFrm.h"
#include "InventoryDlgFrm.h"
#include "VtListComboBox.h"
#include "VtAccount.h"
#include "VtDateEdit.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectInventory.h"
#include "TypeTreeDlgFrm.h"
#include "VtTranObjectContact.h"
#include "VtTranObjectCurrency.h"
#include "VtTreeCombo.h"
#include "VtGridEditLink.h"
#include "VtOjectCombo.h"
#include "ModalFrm.h"
#include "VtAcctDisplay.h"
#include "VtBusinessDlg.h"
#include "VtCalcEdit.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtHintballoon.h"
#include "VtLedger.h"
#include "VtManage.h"
#include "VtPlanning.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QGroupBox>
#include <QDir>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Set once in main, before the first picture, and read by the saving helpers below. It holds the
// folder as typed, or "." when none was given; the helpers add the slash themselves. VtGalleryArgs
// has already made the folder by then.
QString g_folder;

// The window with the balloons standing over it.
void Save(QWidget *window, const QString &name)
{
    // The clicks and texts of a scene leave layout and paint work in the event queue. Running it
    // first makes the picture show the state after the last step and not the one before it.
    QCoreApplication::processEvents();
    // The picture takes in whichever listed balloons are visible, not just those of this window,
    // so one left open by an earlier step would appear here and widen the picture. Example at a
    // pixel ratio of 1: a 400 x 300 window at (100,100) with a 150 x 60 balloon at (450,350) gives
    // a picture of 500 x 310, with the balloon at (350,250).
    VtGrabWithBalloons(window).save(g_folder + QLatin1Char('/') + name);
}

// The window with other top-level windows (a picker's list) drawn over it.
void SaveWithWindows(QWidget *window, const QList<QWidget *> &others, const QString &name)
{
    QCoreApplication::processEvents();
    // Null or hidden windows in the list are skipped, so a picker that did not open leaves a plain
    // picture of the window. The others are painted in list order, with the balloons on top.
    VtGrabWithBalloons(window, others).save(g_folder + QLatin1Char('/') + name);
}

// The window with its open menus drawn over it, each where it stands.
void SaveWithMenus(QWidget *window, const QList<QMenu *> &menus, const QString &name)
{
    // A list of QMenu pointers does not convert to a list of QWidget pointers, so a new one is
    // built from its range. The order is kept and matters: a submenu has to follow its parent menu
    // to be painted over it.
    SaveWithWindows(window, QList<QWidget *>(menus.begin(), menus.end()), name);
}

// Types Latin text into the focused field key by key, as a user does, so
// the fields' live handlers run.
void TypeKeys(QWidget *field, const QString &text)
{
    // Asks for the focus first, so that where the window is active the field's own focus handling
    // runs before the keys arrive.
    field->setFocus();
    // Under a window manager the dialog need not be the active window, and
    // then no widget has the focus: the keys go to the field itself.
    for (const QChar c : text) {
        // The focus is looked up again for each character, so if a handler moves it in the middle
        // of the text, the remaining keys follow it as they would for a user.
        QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : field;
        // The key code is 0 and just the text is filled in, so this works for characters a field
        // reads from the event's text. Keys known by their code, such as Tab, Backspace or the
        // arrows, cannot be sent this way; the menu scene below builds its own event for that.
        // sendEvent returns after the event is handled, so an event on the stack is enough.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(to, &release);
    }
}

// The whole screen: where a dialog that grew after its show stands, and
// whether its buttons are whole on the screen.
void SaveScreen(QWidget *window, const QString &name)
{
    QCoreApplication::processEvents();
    // Reads the pixels of the screen, where Save has the widget paint itself. What lies past the
    // screen's edge is therefore cut off and what covers the dialog is seen, which is the point of
    // this picture. Nothing is written when the window has no screen.
    if (QScreen *screen = window->screen())
        screen->grabWindow(0).save(g_folder + QLatin1Char('/') + name);
}

// Gets the wizard form that an account dialog currently shows. The first cast is unchecked, so the
// caller must know that the dialog is a TAccountDlgForm; the second gives null if the active form
// is no TAcctWizBaseForm. The scenes use the result without a test and often cast it on to a
// concrete wizard, so the number given to ShowAddAccountWizard and that class have to be changed
// together.
TAcctWizBaseForm *Wizard(QDialog &dialog)
{
    return qobject_cast<TAcctWizBaseForm *>(static_cast<TAccountDlgForm &>(dialog).FormDsp->ActiveForm());
}

} // namespace

// Runs the scenes one after another on a single book. A dialog scene first installs a runner, then
// calls the function that opens the dialog; the runner receives the dialog, drives its fields,
// saves the pictures and returns the modal result. A runner stays in force until the next
// SetVtDialogRunner, and what one scene writes to the book is seen by those after it, so moving a
// scene can change other pictures.
int main(int argc, char **argv)
{
    // Declared first and so destroyed last: the folder is removed after the pages, the book and
    // the application object, which may still use files in it, are gone.
    QTemporaryDir home;
    // Both variables are set before the application object and the book exist, so code that looks
    // up the home or configuration folder afterwards gets the temporary one.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    // Does not return on --help (exit code 0) or on a wrong command line (exit code 2). No parts
    // are declared, so one folder is the most it takes: "manage_gallery out extra" is refused as
    // having too many arguments.
    g_folder = VtGalleryArgs(app, QStringLiteral("Pictures of the account management screens.")).Folder;
    VtInstallDefaultMessageService();
    VtApplyTheme();
    // The registrations come before the book and the pages. The finance pages near the end are
    // looked up by class name and the result is called at once, so their classes have to be known
    // by then.
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    RegisterManageClasses();
    vttest::TFixtureBook book(home.path() + QStringLiteral("/家庭账本.vtb"));

    // The cash wizard: type page, a refused base page, the summary.
    SetVtDialogRunner([](QDialog &dialog) {
        // The runner stands in for the modal loop, so it has to show the dialog, fit it to its
        // contents and run the events itself. The wizard scenes below open in the same way, apart
        // from one that leaves out the fitting on purpose.
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        // The steps of a wizard are pages of one form, so this pointer is used across the clicks
        // on btnnext and is not fetched again.
        TAcctWizBaseForm *w = Wizard(dialog);
        Save(&dialog, QStringLiteral("acctwizard-type.png"));
        w->btnnext->click();
        // With the name emptied the next click is refused: the wizard stays on the base page and
        // shows why in a balloon. That is why btnnext is clicked once more at this step after the
        // name has been set.
        w->edtname->clear();
        w->btnnext->click();
        Save(&dialog, QStringLiteral("acctwizard-cash-error.png"));
        // A balloon is a window of its own and would be drawn into the summary picture too if it
        // were still open.
        TVtHintBalloonControl::CloseHintBalloons();
        w->edtname->setText(QStringLiteral("零用钱"));
        w->edtdetail->setText(QStringLiteral("钱包里的日常开销"));
        w->btnnext->click();
        w->cetopenbalance->SetValue(500);
        // This click leaves the opening balance for the pay step, and the one after it passes the
        // pay step with no account picked and reaches the summary.
        w->btnnext->click();
        w->btnnext->click();
        Save(&dialog, QStringLiteral("acctwizard-cash-summary.png"));
        return int(mrCancel);
    });
    // One list serves the wizard calls below. It is not read here, as the runners end with
    // mrCancel instead of adding an account.
    QStringList added;
    ShowAddAccountWizard(added, 10);

    // A pay account of another currency refused at the finish.
    SetVtDialogRunner([&book](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        TAcctWizBaseForm *w = Wizard(dialog);
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("旅行零钱"));
        w->btnnext->click();
        w->cetopenbalance->SetValue(300);
        w->btnnext->click();
        // The ID is asked for by name, since it depends on the order in which the fixture book
        // made its accounts.
        const int cash = book.AcctID(QStringLiteral("现金"));
        w->vclcashacct->AssignValue(cash, QStringLiteral("现金"));
        w->btnnext->click();
        // The pay account's currency changed while the wizard stood open.
        TAcctBasicItem *acct = AcctList(*book.Global())->FindItemID(cash);
        // The change has to fall between the pay step and the finish: made earlier, the pay step
        // would already work with the new currency. The old value is kept because the item belongs
        // to the account list of the shared book, not to this wizard.
        const int curr = acct->CurrID();
        acct->SetCurrID(book.Global()->CurrencyList()->GetIDByStandardCode(QStringLiteral("USD")));
        // The wizard stands on the summary now, so this click is the finish, where the pay
        // account's currency no longer matches that of the new account.
        w->btnnext->click();
        Save(&dialog, QStringLiteral("acctwizard-cash-paycurrency.png"));
        // Put back before anything else uses the account: later scenes name 现金 again as the source
        // of the foreign holdings and as the paying account of the household item.
        acct->SetCurrID(curr);
        TVtHintBalloonControl::CloseHintBalloons();
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 10);

    // A dollar account: the book has no dollar account to pay from, and the
    // pay step says so.
    SetVtDialogRunner([&book](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        TAcctWizBaseForm *w = Wizard(dialog);
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("美元现金"));
        // The currency belongs to the base page and has to be chosen before the wizard reaches the
        // pay step, whose choice of accounts depends on it.
        w->bcbcurrency->AssignObject(book.Global()->CurrencyList(),
                                     book.Global()->CurrencyList()->GetIDByStandardCode(QStringLiteral("USD")));
        w->btnnext->click();
        w->cetopenbalance->SetValue(300);
        w->btnnext->click();
        QCoreApplication::processEvents();
        Save(&dialog, QStringLiteral("acctwizard-cash-paynone.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 10);

    // The current account's bank page.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        TAcctWizBaseForm *w = Wizard(dialog);
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("招行储蓄卡"));
        w->btnnext->click();
        w->edtacctno->setText(QStringLiteral("6225 8801 2345 6789"));
        w->edtcontactphone->setText(QStringLiteral("95555"));
        Save(&dialog, QStringLiteral("acctwizard-current-bank.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 11);

    // The foreign-exchange holdings: two rows typed, the source picker open.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizForeignForm *>(Wizard(dialog));
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("外汇宝"));
        w->btnnext->click();
        w->btnnext->click();
        // One inner list is one row of the grid, its cells in the grid's column order. An empty
        // string is a cell without a value.
        const QStringList cells[] = {{QStringLiteral("美元"), QStringLiteral("1,000.00"), QString(), QString()},
                                     {QStringLiteral("人民币"), QStringLiteral("500.00"), QStringLiteral("现金"),
                                      QStringLiteral("500.00")}};
        // As typed: the amounts go back as money.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c) {
                // Money columns take a Money value and the rest take text. "1,000.00" loses its
                // comma, is parsed as 1000.00 and is set with SetMoneyCell; an empty money cell
                // goes the text way, as there is no amount to parse. Rows are written at r + 1
                // because row 0 of the grid is its header.
                const bool amount = c == TAcctWizForeignForm::hcAmount || c == TAcctWizForeignForm::hcPaid;
                if (amount && !cells[r][c].isEmpty())
                    w->GridHold->SetMoneyCell(c, r + 1, Money::Parse(QString(cells[r][c]).remove(QLatin1Char(','))).value());
                else
                    w->GridHold->SetCells(c, r + 1, cells[r][c]);
            }
        w->GridHold->setFocus();
        // Here the row comes first and then the column, as in the model's index below; SetCells
        // and SetMoneyCell above take the column first.
        w->GridHold->setCurrentCell(2, TAcctWizForeignForm::hcSource);
        // The picker exists once the cell is being edited, so AcctLink is asked for its editor
        // after this call. If no TVtAcctCombo came up, the picture is still taken, without the
        // typed text.
        w->GridHold->edit(w->GridHold->model()->index(2, TAcctWizForeignForm::hcSource));
        if (auto *picker = qobject_cast<TVtAcctCombo *>(w->AcctLink->Editor()))
            picker->setText(QStringLiteral("工资卡"));
        Save(&dialog, QStringLiteral("acctwizard-foreign-holdings.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 13);

    // The securities base page locked to 美元 by "沪B股".
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizSecurityForm *>(Wizard(dialog));
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("B股账户"));
        // findText gives -1 for a text that is not in the list, and the box would then show no
        // choice at all, so the caption here must match the list's own exactly.
        w->vclsecutype->setCurrentIndex(w->vclsecutype->findText(QStringLiteral("沪B股")));
        w->vclholdercode1->setText(QStringLiteral("C123456789"));
        Save(&dialog, QStringLiteral("acctwizard-security-base.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 20);

    // The bank product's pay page.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizInvestBaseForm *>(Wizard(dialog));
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("稳健理财"));
        w->btnnext->click();
        Save(&dialog, QStringLiteral("acctwizard-bank-pay.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 25);

    // The valuables' loan page with the loan picked.
    SetVtDialogRunner([&book](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizValuableForm *>(Wizard(dialog));
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("新房"));
        w->btnnext->click();
        w->vclradiorelatedebt->setChecked(true);
        w->vclassetdebtid->AssignValue(book.AcctID(QStringLiteral("房贷")), QStringLiteral("房贷"));
        Save(&dialog, QStringLiteral("acctwizard-valuable-loan.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 44);

    // The credit card's own sheet.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizCardForm *>(Wizard(dialog));
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("招行信用卡"));
        w->btnnext->click();
        w->btnnext->click();
        // Sets the text of the box directly, so the kind of card need not be one of the listed
        // ones.
        w->vclcardtype->setEditText(QStringLiteral("白金卡"));
        w->vclalertoverlimit->setChecked(true);
        Save(&dialog, QStringLiteral("acctwizard-card.png"));
        // its summary, the reminder left unticked
        w->vclalertoverlimit->setChecked(false);
        // The sheet was pictured with the reminder ticked, and the tick is taken off before going
        // on, so the two pictures show different states of the same card on purpose.
        w->btnnext->click();
        w->btnnext->click();
        Save(&dialog, QStringLiteral("acctwizard-card-summary.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 50);

    // A monthly deposit with its live figures.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizFixForm *>(Wizard(dialog));
        w->btnnext->click();
        // button(1) looks up the button with ID 1 in the group, which need not be the first or
        // second one on the page. This wizard has a step for the kind of deposit between the type
        // page and the name, hence one more click than in the cash scenes.
        w->FixRadios->button(1)->setChecked(true);
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("零存整取存单"));
        w->btnnext->click();
        w->btnnext->click();
        // The amount is typed key by key because the figures beside it follow the field's key
        // handling; setting the text from code might leave them as they were.
        TypeKeys(w->vclfixamount, QStringLiteral("500"));
        // Moves the focus on, as a user who has finished with the amount would, so that the
        // field's handling of losing the focus has run before the picture.
        w->vclfixtime->setFocus();
        Save(&dialog, QStringLiteral("acctwizard-fix-info.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 12);

    // The social-insurance kinds.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizInsureForm *>(Wizard(dialog));
        w->btnnext->click();
        w->vclinsureclass4->setChecked(true);
        w->btnnext->click();
        // The contact is looked up by name, as its ID is given by the fixture. The name is bound
        // as a parameter and not pasted into the statement.
        const int person = NullToInt(VtGlobalObject()->SqlOneValue(
            QStringLiteral("SELECT ContactID FROM Contact WHERE ContactName=:N"), QVariantList{QStringLiteral("张三")}));
        w->vclsocialbeneficary->AssignValue(person, QStringLiteral("张三"));
        w->btnnext->click();
        w->SocialBalance[TAcctWizInsureForm::skYl]->SetValue(12500);
        w->SocialBalance[TAcctWizInsureForm::skHouse]->SetValue(36000);
        Save(&dialog, QStringLiteral("acctwizard-social.png"));
        TVtHintBalloonControl::CloseHintBalloons();
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 24);

    // A loan's repayment sheet with both groups.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("车贷"));
        w->btnnext->click();
        w->vclloanamount->SetValue(120000);
        w->vclloantimenum->setValue(10);
        w->vclloanannualrate->SetValue(4.9);
        w->btnnext->click();
        // Choosing the mode comes before the day is set, since the mode decides what the repayment
        // step shows. The scene after this one takes index 2 of the same list for 等额本金.
        w->vclpaymode->setCurrentIndex(1);
        w->vclpaytime->setValue(12);
        Save(&dialog, QStringLiteral("acctwizard-loan-repay.png"));
        // its summary, without a plan
        w->btnnext->click();
        w->btnnext->click();
        Save(&dialog, QStringLiteral("acctwizard-loan-summary.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 80);

    // The loan's repayment step unfolded by 等额本金 in a dialog opened at
    // the first step's size, as the user opens it: the whole screen.
    SetVtDialogRunner([](QDialog &dialog) {
        // There is no adjustSize here, unlike in the other scenes. It would hide what this one is
        // about: the dialog must keep its opening size and grow by itself when the repayment step
        // unfolds.
        dialog.show();
        QCoreApplication::processEvents();
        auto *w = static_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("装修贷款"));
        w->btnnext->click();
        w->vclloanamount->SetValue(600000);
        w->vclloantimenum->setValue(20);
        w->vclloanannualrate->SetValue(4.9);
        w->btnnext->click();
        QCoreApplication::processEvents();
        // Events run before and after this choice: first the step is laid out at the opening size,
        // then the growth is carried through. Without the second run the screen could still show
        // the dialog at its old size.
        w->vclpaymode->setCurrentIndex(2);
        QCoreApplication::processEvents();
        // A grab of the widget would show the buttons whole even if they hung below the edge of
        // the screen, so the screen itself is taken.
        SaveScreen(&dialog, QStringLiteral("acctwizard-loan-principal-screen.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 80);

    // The multi-account card with two children, and its chooser.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        // This runner is entered a second time from within itself: the click on btnaddchild below
        // opens the chooser, which comes through here while the wizard's call is still waiting.
        // The chooser has to be told apart before Wizard() is called, because that casts the
        // dialog to a TAccountDlgForm without a check.
        if (auto *chooser = qobject_cast<TChooseMultiChildForm *>(&dialog)) {
            chooser->vclacct->SetChecked(0, true);
            chooser->vclacct->SetChecked(2, true);
            chooser->vclacct->SetItemIndex(2);
            Save(&dialog, QStringLiteral("acctwizard-multi-chooser.png"));
            // mrOk hands the two ticked entries back to the wizard, whose click then returns and
            // whose picture shows them as children. The chooser's picture is therefore written
            // before the wizard's.
            return int(mrOk);
        }
        auto *w = static_cast<TAcctWizMultiForm *>(Wizard(dialog));
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("工行一本通"));
        w->btnaddchild->click();
        Save(&dialog, QStringLiteral("acctwizard-multi-children.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 2);

    // The account list page in both modes.
    TAcctGridListPage accounts;
    accounts.resize(1100, 720);
    accounts.show();
    // The page stands alone with no main window around it to bring it up, so the program activates
    // it itself, after show(). The page objects below are handled the same way.
    accounts.ActivatePage();
    Save(&accounts, QStringLiteral("acctlist-accounts.png"));
    TAcctGridListPage groups;
    groups.resize(1100, 720);
    // The tag is set before the page is activated, because it decides which accounts the page
    // lists; the first page is left without one.
    groups.SetBusinessTag(book.GroupID(QStringLiteral("家庭银行")));
    groups.show();
    groups.ActivatePage();
    Save(&groups, QStringLiteral("acctlist-groups.png"));

    // The grid's menu on 工资卡 with the group submenu open.
    {
        // The search starts at 1 because row 0 is the header. If the name were missing, row would
        // end at RowCount(), one past the last row, so this scene relies on the fixture having
        // 工资卡.
        int row = 1;
        while (row < accounts.GridMaster->RowCount() && accounts.GridMaster->Cells(1, row) != QStringLiteral("工资卡"))
            ++row;
        accounts.GridMaster->setFocus();
        accounts.GridMaster->SelectRow(row);
        // The model does not count the header row: grid row 3 is model row 2. The rectangle is in
        // viewport coordinates, so the menu's place is mapped from the viewport and not from the
        // grid.
        const QRect cell = accounts.GridMaster->visualRect(accounts.GridMaster->model()->index(row - 1, 1));
        // popup() returns at once, where exec() would wait here for a choice that nobody makes.
        accounts.pmugridmaster->popup(accounts.GridMaster->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::processEvents();
        QAction *belong = accounts.smibelonggroup->menuAction();
        // Walk to the submenu and open it as the arrow keys do.
        accounts.pmugridmaster->setActiveAction(belong);
        // The Right key acts on the menu's active entry, so the entry of the submenu had to be
        // made active first. The events run afterwards give the submenu time to open before the
        // picture.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(accounts.pmugridmaster, &right);
        QCoreApplication::processEvents();
        SaveWithMenus(&accounts, {accounts.pmugridmaster, accounts.smibelonggroup}, QStringLiteral("acctlist-menu.png"));
        // The submenu is closed before its parent. Left open, the menus would stay above the page
        // and go on taking the input.
        accounts.smibelonggroup->hide();
        accounts.pmugridmaster->hide();
    }
    // Deleting an account, ticked; editing a group.
    {
        TAcctDeleteForm dialog;
        dialog.InitForm(book.AcctID(QStringLiteral("证券资金")));
        dialog.show();
        dialog.adjustSize();
        // A click and not setChecked, so that handlers waiting for the user's click on the box run
        // as well.
        dialog.cbxconfirm->click();
        Save(&dialog, QStringLiteral("acctdelete-ticked.png"));
    }
    {
        TModGroupForm dialog;
        dialog.InitForm(book.GroupID(QStringLiteral("家庭银行")));
        // The texts are set after InitForm, so that what it loads for the group cannot overwrite
        // them.
        dialog.edtdetail->setText(QStringLiteral("工资与购物两张卡"));
        dialog.edtopenbank->setText(QStringLiteral("中国工商银行"));
        dialog.edtcontactphone->setText(QStringLiteral("95588"));
        dialog.show();
        dialog.adjustSize();
        Save(&dialog, QStringLiteral("modgroup.png"));
    }
    // A year of 工资卡's month-end balances with their labels.
    {
        TReportAcctTrendPage dialog;
        dialog.InitForm(book.AcctID(QStringLiteral("工资卡")));
        dialog.vclfromyear->setCurrentText(QStringLiteral("2014"));
        dialog.vclfrommonth->setCurrentText(QStringLiteral("1"));
        dialog.vclendyear->setCurrentText(QStringLiteral("2014"));
        dialog.vclendmonth->setCurrentText(QStringLiteral("12"));
        // Called after the four boxes are set, so the chart covers January to December 2014 and
        // not the range InitForm left in them.
        dialog.ShowChart();
        dialog.resize(1000, 560);
        dialog.show();
        Save(&dialog, QStringLiteral("accttrend.png"));
    }

    // Contact groups, the card and the deletion dialog.
    TGlobalObject &global = *book.Global();
    // A small tree for the group dialog and, further down, for the contacts page. A ParentID of 0
    // marks a top group: 大学同学 (4) lies under 同学 (3), which lies under 朋友 (2), so three levels are
    // seen. The fixed IDs need a table in which they are not taken yet.
    global.ExecSql(QStringLiteral("INSERT INTO TypeContact (TypeID,ParentID,TypeName) VALUES (1,0,'亲戚'),(2,0,'朋友'),"
                                  "(3,2,'同学'),(4,3,'大学同学'),(5,0,'商家')"));
    {
        TContactGroupDlgForm dialog;
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        Save(&dialog, QStringLiteral("contactgroup-add.png"));
        // 2 is the button's ID in the group and stands for deleting here. OK is then pressed
        // without any group having been picked, which brings up the refusal in the second picture.
        dialog.ActionButtons->button(2)->click();
        dialog.OkButton()->click();
        Save(&dialog, QStringLiteral("contactgroup-delete-error.png"));
    }
    {
        TInventoryClassDlgForm dialog(asUpdate);
        dialog.show();
        dialog.adjustSize();
        Save(&dialog, QStringLiteral("inventoryclass-update.png"));
    }
    const int zhang = global.ContactList()->GetIDByName(QStringLiteral("张三"));
    {
        TContactDlgForm card;
        // The card is built directly and not through the function that normally opens it, so the
        // scene sets the action and the contact's ID itself, both before InitForm, which fills the
        // card from them.
        card.FActionState = asUpdate;
        card.TempObject()->SetID(zhang);
        card.InitForm();
        card.vclphone4->setText(QStringLiteral("13800138000"));
        card.vclorganization->setText(QStringLiteral("某某科技有限公司"));
        card.show();
        card.adjustSize();
        Save(&card, QStringLiteral("contactcard-basic.png"));
        card.pgcontact->setCurrentIndex(1);
        Save(&card, QStringLiteral("contactcard-general.png"));
        card.pgcontact->setCurrentIndex(2);
        // The address sets are numbered from 1 and the field arrays from 0, so set 2 has its
        // fields at index 1.
        card.ShowAddressSet(2);
        // The region list has to be filled before it is searched; in an empty list findText would
        // give -1. The locality list is filled after the region is chosen, so that it can follow
        // from the province.
        card.vclregion[1]->Fill();
        card.vclregion[1]->setCurrentIndex(card.vclregion[1]->findText(QStringLiteral("广东省")));
        card.vcllocality[1]->Fill();
        card.vcllocality[1]->setCurrentIndex(1);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user.
        // It is sent by hand so that the handler waiting for it runs.
        emit card.vcllocality[1]->activated(1);
        card.vclstreet[1]->setText(QStringLiteral("深南大道1001号"));
        Save(&card, QStringLiteral("contactcard-address.png"));
        // The refused card comes last because it empties the name. The page with the name is
        // brought back first, so that the balloon has a visible field to point at.
        card.pgcontact->setCurrentIndex(0);
        card.vclname->clear();
        card.OkButton()->click();
        Save(&card, QStringLiteral("contactcard-error.png"));
    }
    {
        TContactDelDlgForm dialog;
        dialog.InitForm(zhang);
        dialog.show();
        dialog.adjustSize();
        // Replacing is chosen but no replacement is named, so the OK that follows is refused and
        // the contact is not deleted.
        dialog.rbtreplace->click();
        dialog.OkButton()->click();
        Save(&dialog, QStringLiteral("contactdelete-error.png"));
    }

    // The household item dialog: an item bought with the cash account, then
    // opened again on each tab; a duplicate refused.
    global.ExecSql(QStringLiteral("INSERT INTO TypeInventory (TypeID,ParentID,TypeName) VALUES (1,0,'家用电器'),"
                                  "(2,1,'影音设备'),(3,0,'家具')"));
    const QString photo = home.path() + QStringLiteral("/电视机.png");
    {
        // The pixels of a new QImage are not initialised, so the whole picture is filled before
        // anything is painted on it. The stand is centred below the screen: (480 - 80) / 2 = 200,
        // and it starts at 30 + 230 = 260, the screen's lower edge.
        QImage image(480, 320, QImage::Format_RGB32);
        // A stand-in photo: a screen on its stand.
        image.fill(QColor::fromRgb(VtThemeColor::HeaderBackground));
        QPainter painter(&image);
        painter.fillRect(40, 30, 400, 230, QColor::fromRgb(VtThemeColor::PictureBackdrop));
        painter.fillRect(200, 260, 80, 30, QColor::fromRgb(VtThemeColor::ButtonShadow));
        // The painter is ended before the save, so that it no longer holds the image and its
        // painting is complete.
        painter.end();
        image.save(photo);
    }
    // Carries the new item's ID out of the first block to the second, which loads the item again.
    // It stays 0 if the item could not be added.
    int itemId = 0;
    {
        TInventoryDlgForm dialog;
        dialog.vclname->setText(QStringLiteral("液晶电视机"));
        dialog.InitForm();
        dialog.show();
        dialog.adjustSize();
        Save(&dialog, QStringLiteral("inventory-new.png"));
        dialog.vcltypeid->DropDown();
        // The nodes are there once the list has dropped down. The type's ID is kept in the node's
        // user data, so this picks 影音设备, added above as 2, by its ID and not by its place in the
        // tree.
        for (QTreeWidgetItem *node : dialog.vcltypeid->Nodes())
            if (node->data(0, Qt::UserRole).toInt() == 2)
                dialog.vcltypeid->Tree()->setCurrentItem(node);
        dialog.vcltypeid->CloseUp(false);
        dialog.vclpurchasedate->SetDate(TDateTime::Encode(2014, 10, 1));
        dialog.vclpurchasecost->SetValue(4599);
        dialog.vclcurrentvalue->SetValue(3800);
        dialog.vclquantityunit->setEditText(QStringLiteral("台"));
        dialog.vclmakemodel->setText(QStringLiteral("LED55K5"));
        dialog.vclcomment->setPlainText(QStringLiteral("国庆促销时购买，赠送挂架。"));
        dialog.vclAsAsset->setChecked(true);
        dialog.vclpurchaseat->setText(QStringLiteral("国美电器（中关村店）"));
        dialog.vclserialnumber->setText(QStringLiteral("SN20141001088"));
        dialog.vclwarrantyexpire->SetDate(TDateTime::Encode(2017, 10, 1));
        dialog.vclinsure->setText(QStringLiteral("家财险"));
        dialog.vclreplacevalue->SetValue(3999);
        dialog.vclWarrantyAt->setText(QStringLiteral("海淀区特约维修站"));
        dialog.vcllocation->setEditText(QStringLiteral("客厅"));
        dialog.vclservicephone->setText(QStringLiteral("400-800-0000"));
        dialog.vclServiceWebsite->setText(QStringLiteral("www.example.com"));
        dialog.vclphotolocation->setText(photo);
        dialog.vclaccount->AssignObject(AcctList(global), book.AcctID(QStringLiteral("现金")));
        dialog.vclcategory->AssignObject(global.InexCategoryList(),
                                         global.InexCategoryList()->GetIDByName(QStringLiteral("数码装备"), 1));
        // AddItem is called directly instead of pressing OK, as it returns the stored item and
        // with it the ID. The two blocks below depend on it: one opens this item, the other tries
        // to enter it a second time.
        if (TInventoryItem *item = dialog.AddItem())
            itemId = item->ID();
    }
    {
        TInventoryDlgForm dialog;
        dialog.FActionState = asUpdate;
        // The item is read into the form's object before InitForm, which then fills the fields of
        // the four tabs from it.
        dialog.TempObject()->AssignFromDB(itemId);
        dialog.InitForm();
        dialog.show();
        dialog.adjustSize();
        const char *const tabs[] = {"inventory-basic.png", "inventory-more.png", "inventory-photo.png",
                                    "inventory-posting.png"};
        // The file names stand in the order of the tabs: i = 2 shows the third tab and writes
        // inventory-photo.png. A tab moved in the dialog needs its name moved here.
        for (int i = 0; i < 4; ++i) {
            dialog.pgcinventory->setCurrentIndex(i);
            Save(&dialog, QString::fromLatin1(tabs[i]));
        }
    }
    {
        TInventoryDlgForm dialog;
        // Name, model, serial number and type are the same as those of the item stored above, so
        // OK refuses this one as a duplicate. Changing any of them in the first block means
        // changing it here too.
        dialog.vclname->setText(QStringLiteral("液晶电视机"));
        dialog.vclmakemodel->setText(QStringLiteral("LED55K5"));
        dialog.vclserialnumber->setText(QStringLiteral("SN20141001088"));
        dialog.vcltypeid->DropDown();
        for (QTreeWidgetItem *node : dialog.vcltypeid->Nodes())
            if (node->data(0, Qt::UserRole).toInt() == 2)
                dialog.vcltypeid->Tree()->setCurrentItem(node);
        dialog.vcltypeid->CloseUp(false);
        dialog.show();
        dialog.adjustSize();
        dialog.OkButton()->click();
        Save(&dialog, QStringLiteral("inventory-duplicate.png"));
    }
    // The contact pages: family members with their newest payee date, the
    // other contacts with the group tree, the letter menu and the card.
    {
        TGlobalObject &global = *VtGlobalObject();
        // Makes a contact in the list of the book, fills in its fields and then stores it. The
        // calls come before the pages are built, so that the rows are there when a page is
        // activated. The contact type decides the page: 家庭成员 goes to the family page, 机构人员 to the
        // other contacts.
        const auto person = [&global](const QString &AName, const QString &AType, const QString &AOrg,
                                      const QString &APhone, const QString &ABirthday, const QString &AComment) {
            TContactItem *c = global.ContactList()->Add<TContactItem>();
            c->SetName(AName);
            c->SetContactType(AType);
            c->ContactDetail()->Organization = AOrg;
            c->ContactDetail()->Phone4 = APhone;
            c->ContactDetail()->BirthDay = ABirthday;
            c->ContactDetail()->Comment = AComment;
            // The list's Add above made the object; this Add writes it to the book, inside a
            // transaction, after the fields have been filled.
            VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("contact"), [&] { c->Add(); });
        };
        person(QStringLiteral("李明"), QStringLiteral("家庭成员"), QString(), QStringLiteral("13800138000"),
               QStringLiteral("1980-03-12"), QStringLiteral("户主"));
        person(QStringLiteral("王芳"), QStringLiteral("家庭成员"), QString(), QStringLiteral("13900139000"),
               QStringLiteral("1982-07-25"), QString());
        person(QStringLiteral("陈医生"), QStringLiteral("机构人员"), QStringLiteral("市第一医院"),
               QStringLiteral("13700137000"), QString(), QStringLiteral("家庭医生"));
        person(QStringLiteral("物业公司"), QStringLiteral("机构人员"), QStringLiteral("阳光物业"),
               QStringLiteral("010-88886666"), QString(), QStringLiteral("每月物业费"));
        {
            TContactHomePage page;
            page.SetPageTag(ptContactHomePage);
            page.resize(1100, 720);
            page.show();
            page.ActivatePage();
            Save(&page, QStringLiteral("contact-family.png"));
        }
        TContactPersonPage page;
        page.SetPageTag(ptContactPersonPage);
        page.resize(1100, 720);
        page.show();
        page.ActivatePage();
        // Opens the whole tree, so that the nested groups inserted earlier can be seen and not
        // just the top ones.
        page.TreeViewMenu->expandAll();
        Save(&page, QStringLiteral("contact-others.png"));
        page.atUpdate->trigger();
        Save(&page, QStringLiteral("contact-others-edit.png"));
        // Leaves the editing begun for the picture before, so the letters are shown over the page
        // in its normal state and the contact keeps its values.
        page.atcancel->trigger();
        // The point (0, height) is the lower left corner of the label, so the menu hangs directly
        // below it, as it does on a click.
        page.lblFirstpy->menu()->popup(page.lblFirstpy->mapToGlobal(QPoint(0, page.lblFirstpy->height())));
        QCoreApplication::processEvents();
        SaveWithMenus(&page, {page.lblFirstpy->menu()}, QStringLiteral("contact-letters.png"));
        page.lblFirstpy->menu()->hide();
    }
    // The currency page: the base currency's rate sheet, the dollar's trend,
    // the add and edit dialogs.
    {
        // Two rates on different days, 6.85 on 30 June and 6.2 on 31 December 2014, so the trend
        // has a fall to draw. They are stored before the page is made.
        global.CurrencyList()->UpdatePrice(global.Code().SC_USD(), *Money::Parse(QStringLiteral("6.85")),
                                           TDateTime::Encode(2014, 6, 30));
        global.CurrencyList()->UpdatePrice(global.Code().SC_USD(), *Money::Parse(QStringLiteral("6.2")),
                                           TDateTime::Encode(2014, 12, 31));
        TCurrencyPage page;
        page.resize(1100, 720);
        page.show();
        page.ActivatePage();
        Save(&page, QStringLiteral("currency-rates.png"));
        page.SelectRow(global.Code().SC_USD());
        // Selecting a row from code does not count as moving to it with the keys. The signal is
        // sent by hand so that the right-hand side follows the dollar's row before the trend is
        // asked for.
        emit page.GridMaster->NavigationKeyUp(Qt::Key_Down);
        page.rbttrend->click();
        Save(&page, QStringLiteral("currency-trend.png"));
    }
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        if (auto *add = qobject_cast<TAddCurrencyForm *>(&dialog)) {
            // One runner serves both calls below. The add dialog is given a price of 0, which OK
            // refuses with a balloon; the edit dialog is pictured as it opens.
            add->GridMaster->SelectRow(3);
            add->cceprice->SetValue(0);
            add->OkButton()->click();
            Save(&dialog, QStringLiteral("currency-add.png"));
        } else {
            Save(&dialog, QStringLiteral("currency-edit.png"));
        }
        TVtHintBalloonControl::CloseHintBalloons();
        return int(mrCancel);
    });
    AddCurrencyDlg();
    EditCurrencyDlg(global.Code().SC_USD());
    // The income and expense categories: the expense page with a recurring
    // and a hidden category and the unused ones marked, the dialog with its
    // options open and the parent list dropped down, a refused name, and the
    // delete and merge dialogs of a used category.
    {
        global.ExecSql(QStringLiteral("UPDATE InexCategory SET Period=1 WHERE CategoryName='水电煤气'"));
        // The statement above changed the table behind the list's back, so the list is read again;
        // otherwise the page would show the category without its period.
        global.InexCategoryList()->LoadFromDB();
        TInexCategoryPage page;
        page.SetPageTag(ptInexCategoryPage);
        page.SetBusinessTag(1);
        page.resize(1100, 720);
        page.show();
        page.ActivatePage();
        // The name is trimmed before it is compared, as the cell may hold leading blanks. Row 0 is
        // the header. If the name is not found, the selection stays where it was, and the hiding
        // below would hit that row.
        for (int r = 1; r < page.GridMaster->RowCount(); ++r)
            if (page.GridMaster->Cells(TInexCategoryPage::colName, r).trimmed() == QStringLiteral("交流通讯"))
                page.GridMaster->SelectRow(r);
        page.GridMaster->setFocus();
        // Sent by hand as if an arrow key had reached the row, so that the page takes it as the
        // current category before atHide acts on it.
        emit page.GridMaster->NavigationKeyUp(Qt::Key_Down);
        page.atHide->trigger();
        page.atAllNoUse->trigger();
        Save(&page, QStringLiteral("category-page.png"));
    }
    SetVtDialogRunner([](QDialog &d) {
        auto &dialog = static_cast<TInexCategoryDlgForm &>(d);
        dialog.show();
        dialog.adjustSize();
        dialog.edtname->setText(QStringLiteral("宠物医疗"));
        dialog.SetExpanded(true);
        // Fitted a second time, because the unfolded options need more room than the dialog had
        // when it was shown.
        dialog.adjustSize();
        dialog.rbnchild->setChecked(true);
        dialog.ocbfirst->DropDown();
        QCoreApplication::processEvents();
        // The dropped list is a window of its own, so a plain Save of the dialog would leave it
        // out.
        SaveWithWindows(&dialog, {dialog.ocbfirst->ListBox()}, QStringLiteral("category-dialog.png"));
        dialog.ocbfirst->CloseUp();
        dialog.edtname->setText(QStringLiteral("早午晚餐"));
        dialog.rbnexpense->setChecked(true);
        dialog.OkButton()->click();
        Save(&dialog, QStringLiteral("category-dialog-error.png"));
        TVtHintBalloonControl::CloseHintBalloons();
        return int(mrCancel);
    });
    AddInexCategoryDlg();
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        // The delete and the merge dialog come through the same runner and are told apart by
        // object name. Anything other than the delete dialog is written as the merge picture.
        Save(&dialog, dialog.objectName() == QStringLiteral("InexCategoryDelDlgForm")
                          ? QStringLiteral("category-delete-used.png")
                          : QStringLiteral("category-merge.png"));
        return int(mrCancel);
    });
    DeleteInexCategoryDlg(global.InexCategoryList()->GetIDByName(QStringLiteral("物业管理")));
    MergeInexCategoryDlg(global.InexCategoryList()->GetIDByName(QStringLiteral("物业管理")));
    SetVtDialogRunner([](QDialog &d) {
        // Only the OK button is needed, which TModalForm offers, so the runner does not have to
        // know the dialog's own class.
        auto &dialog = static_cast<TModalForm &>(d);
        dialog.show();
        dialog.adjustSize();
        dialog.OkButton()->click();
        Save(&dialog, QStringLiteral("category-delete-system.png"));
        TVtHintBalloonControl::CloseHintBalloons();
        return int(mrCancel);
    });
    DeleteInexCategoryDlg(global.InexCategoryList()->GetIDByName(QStringLiteral("保险费")));

    // The financial-information pages, each with a few rows, and their
    // dialogs: a bank card in a delete dialog, the others as they open.
    SetVtDialogRunner(nullptr);
    for (const char *name : {"某某证券股份有限公司", "另一家证券有限责任公司"}) {
        TFICompany company;
        company.ItemName = QString::fromUtf8(name);
        // Takes the first four characters as the short name: 某某证券股份有限公司 becomes 某某证券.
        company.ShortName = company.ItemName.left(4);
        company.ServiceTel = QStringLiteral("95500");
        company.URL = QStringLiteral("www.example.com");
        company.Flag = QStringLiteral("证券公司");
        company.Add();
    }
    for (const char *name : {"招商银行", "工商银行"}) {
        TFICompany bank;
        bank.ItemName = QString::fromUtf8(name);
        bank.Add();
    }
    // This row and the insurance, trust and warrant rows live on in main after being stored,
    // because the dialogs further down ask for their IDs.
    TFIBankCard card;
    card.ItemName = QStringLiteral("金卡");
    card.BankName = QStringLiteral("招商银行");
    card.CardType = QStringLiteral("贷记卡");
    card.AnnualFee = 200;
    card.MaxOverdraft = 50000;
    card.OverdraftDay = 50;
    card.Comment = QStringLiteral("首年免年费");
    card.Add();
    TFIInsure insure;
    insure.ItemName = QStringLiteral("终身寿险（分红型）");
    insure.InsureType = QStringLiteral("寿险");
    insure.Company = QStringLiteral("某某人寿保险股份有限公司");
    insure.YearsOld = QStringLiteral("0-65周岁");
    insure.FeeWay = QStringLiteral("年缴");
    insure.InsureTerm = QStringLiteral("终身");
    insure.Feature = QStringLiteral("保障终身，每年分红。");
    insure.Add();
    TFIIntrust trust;
    trust.ItemName = QStringLiteral("稳健收益一号集合资金信托");
    trust.Company = QStringLiteral("某某国际信托");
    trust.Country = QStringLiteral("上海");
    trust.TrustTerm = QStringLiteral("2年");
    trust.MinAmount = QStringLiteral("100万元");
    trust.MarginRate = QStringLiteral("8.5%");
    trust.Add();
    TFISecuRight warrant;
    warrant.ItemName = QStringLiteral("某某CWB1");
    warrant.StandardCode = QStringLiteral("580001");
    warrant.RightAttr = QStringLiteral("认购权证");
    warrant.RightPrice = *Money::Parse(QStringLiteral("4.85"));
    warrant.RightPercent = *Money::Parse(QStringLiteral("0.5"));
    warrant.BeginDate = TDateTime::Encode(2014, 6, 23);
    warrant.EndDate = TDateTime::Encode(2014, 6, 27);
    warrant.GoalCode = QStringLiteral("600001");
    warrant.GoalName = QStringLiteral("某某股份");
    warrant.RightWay = QStringLiteral("欧式权证行权");
    warrant.Quantity = Money::FromUnits(30000000);
    warrant.SettleWay = QStringLiteral("证券给付");
    warrant.Add();
    {
        // The tax table is one heading row and its brackets, held together by the same code T1.
        // The brackets carry ItemClass 1, while the heading keeps the default.
        TFITax group;
        group.ItemName = QStringLiteral("个人所得税（工资、薪金所得）");
        group.StandardCode = QStringLiteral("T1");
        group.Add();
        // The deduction makes neighbouring brackets meet at their border. At 1500, 3 % gives 45
        // and 10 % less 105 gives 45 as well; at 4500, 10 % less 105 and 20 % less 555 both give
        // 345. A changed rate needs its deduction worked out again.
        const struct
        {
            const char *Name;
            int Bottom, Top, Rate, Deduct;
        } brackets[] = {{"不超过1500元", 0, 1500, 3, 0},
                        {"超过1500元至4500元", 1500, 4500, 10, 105},
                        {"超过4500元至9000元", 4500, 9000, 20, 555}};
        for (const auto &b : brackets) {
            TFITax bracket;
            bracket.ItemName = QString::fromUtf8(b.Name);
            bracket.StandardCode = QStringLiteral("T1");
            bracket.ItemClass = 1;
            bracket.BottomAmount = b.Bottom;
            bracket.TopAmount = b.Top;
            bracket.TaxRate = b.Rate;
            bracket.DeductAmount = b.Deduct;
            bracket.TaxBase = QStringLiteral("3500");
            bracket.Add();
        }
    }
    // A page is found by its class name and then set up by tag and business number. TFICompanyPage
    // stands here twice: with 1 it shows the companies added above, with 4 an empty list.
    const struct
    {
        const char *Class;
        TPageTag Tag;
        int Business;
        const char *File;
    } infoPages[] = {
        {"TFIBankRatePage", ptFIBankRatePage, 0, "finance-bankrate.png"},
        {"TFICompanyPage", ptFICompanyPage, 1, "finance-company-securities.png"},
        {"TFISecurityFeePage", ptFISecurityFeePage, book.AcctID(QStringLiteral("股票")), "finance-fee-account.png"},
        {"TFIBankCardPage", ptFIBankCardPage, 0, "finance-bankcard.png"},
        {"TFIInsurePage", ptFIInsurePage, 0, "finance-insure.png"},
        {"TFIIntrustPage", ptFIIntrustPage, 0, "finance-intrust.png"},
        {"TFISecuRightPage", ptFISecuRightPage, 0, "finance-warrant.png"},
        {"TFITaxPage", ptFITaxPage, 0, "finance-tax.png"},
        {"TFICompanyPage", ptFICompanyPage, 4, "finance-company-empty.png"},
    };
    for (const auto &info : infoPages) {
        // FindClass gives a function that makes the page, called here with no parent, so the
        // unique_ptr is the owner and the page is gone before the next one is made. A name that is
        // not registered would fail at this call.
        std::unique_ptr<QWidget> widget(VtFormClasses().FindClass(QString::fromLatin1(info.Class))(nullptr));
        // The cast is not checked, so a class listed in infoPages has to derive from
        // TCommFinanceInfoPage.
        auto *page = static_cast<TCommFinanceInfoPage *>(widget.get());
        page->SetPageTag(info.Tag);
        page->SetBusinessTag(info.Business);
        page->resize(1100, 720);
        page->show();
        page->ActivatePage();
        Save(page, QString::fromLatin1(info.File));
    }
    {
        // Opens a dialog on the row with the given ID. The form is handed the address of the row,
        // so in the calls below the row is declared before its dialog: locals are destroyed in
        // reverse order, and the row outlives the form that may point to it.
        const auto show = [](TCommFinanceDialogForm &dialog, TActionState state, TFinanceInfoBase &row, int id,
                             const QString &file) {
            row.ID = id;
            dialog.InitForm(state, &row, nullptr, 1);
            dialog.show();
            dialog.adjustSize();
            Save(&dialog, file);
        };
        // A table name cannot be bound as a parameter, so it is joined into the statement; the
        // callers pass fixed names. Rows with an empty ItemName are passed over, and the lowest
        // remaining ID is taken.
        const auto firstId = [&](const QString &table) {
            return NullToInt(global.SqlOneValue(QStringLiteral("SELECT MIN(ID) FROM ") + table
                                                + QStringLiteral(" WHERE ItemName<>''")));
        };
        TFIBankCard cardRow;
        TFIBankCardDialogForm cardDialog;
        show(cardDialog, asDelete, cardRow, card.ID, QStringLiteral("finance-bankcard-delete.png"));
        TFIBankCard newCard;
        TFIBankCardDialogForm newCardDialog;
        show(newCardDialog, asAdd, newCard, 0, QStringLiteral("finance-bankcard-add.png"));
        // A card of this name was stored above, so confirming the new one is refused. This is done
        // after the add picture, which has to show the fields still untouched.
        newCardDialog.vclitemname->setText(QStringLiteral("金卡"));
        newCardDialog.vclconfirm->click();
        Save(&newCardDialog, QStringLiteral("finance-bankcard-duplicate.png"));
        newCardDialog.hide();
        TFISecuRight warrantRow;
        TFISecuRightDialogForm warrantDialog;
        show(warrantDialog, asUpdate, warrantRow, warrant.ID, QStringLiteral("finance-warrant-update.png"));
        TFIBankRate rateRow;
        TFIBankRateDialogForm rateDialog;
        // The bank rates are picked by BrType and not by ItemName, so firstId does not fit and the
        // query is written out.
        show(rateDialog, asUpdate, rateRow,
             NullToInt(global.SqlOneValue(QStringLiteral("SELECT MIN(ID) FROM InfoBankRate WHERE BrType<>''"))),
             QStringLiteral("finance-bankrate-update.png"));
        TFICompany companyRow;
        TFICompanyDialogForm companyDialog;
        show(companyDialog, asUpdate, companyRow, firstId(QStringLiteral("InfoCompany")),
             QStringLiteral("finance-company-update.png"));
        TFIInsure insureRow;
        TFIInsureDialogForm insureDialog;
        show(insureDialog, asUpdate, insureRow, insure.ID, QStringLiteral("finance-insure-update.png"));
        TFIIntrust trustRow;
        TFIIntrustDialogForm trustDialog;
        show(trustDialog, asUpdate, trustRow, trust.ID, QStringLiteral("finance-intrust-update.png"));
        TFISecurityFee feeRow;
        TFISecurityFeeDialogForm feeDialog;
        show(feeDialog, asUpdate, feeRow, firstId(QStringLiteral("InfoSecurityFee")),
             QStringLiteral("finance-fee-update.png"));
        TFITax taxRow;
        TFITaxDialogForm taxDialog;
        // Takes the highest ID, where firstId would take the lowest. The heading was stored before
        // its brackets, so the dialog opens on a bracket with its limits and rate filled in.
        show(taxDialog, asUpdate, taxRow,
             NullToInt(global.SqlOneValue(QStringLiteral("SELECT MAX(ID) FROM InfoTax"))),
             QStringLiteral("finance-tax-update.png"));
    }
    // The investment-object dialogs: each kind's edit on a fixture object,
    // the security add with a refused code, the bond with both pay dates.
    SetVtDialogRunner([](QDialog &d) {
        auto &dialog = static_cast<TInvestObjectDlgForm &>(d);
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        // The third pay way is chosen because it needs both pay dates, so their fields appear; the
        // second adjustSize below makes room for them.
        if (auto *bond = qobject_cast<TBondDlgForm *>(&d))
            bond->vclpayway->setCurrentIndex(2);
        // Just the add dialog is filled in. 600001 is the code of a security the fixture book
        // already holds, opened for editing right after this, so OK refuses it.
        if (auto *security = qobject_cast<TSecurityDlgForm *>(&d); security && dialog.FActionState == asAdd) {
            dialog.edtname->setText(QStringLiteral("华夏股份"));
            security->edtstandardcode->setText(QStringLiteral("600001"));
            dialog.OkButton()->click();
        }
        dialog.adjustSize();
        QCoreApplication::processEvents();
        // The file name comes from the dialog's object name less its ending: SecurityDlgForm loses
        // the seven letters of DlgForm, is put in lower case, and the add dialog is written as
        // object-security-add.png. An object name with another ending would be cut wrongly.
        Save(&dialog, QStringLiteral("object-%1-%2.png")
                          .arg(dialog.objectName().chopped(int(qstrlen("DlgForm"))).toLower(),
                               dialog.FActionState == asAdd ? QStringLiteral("add") : QStringLiteral("edit")));
        TVtHintBalloonControl::CloseHintBalloons();
        return int(mrCancel);
    });
    AddSecurityDlg();
    ShowEditSecurityDlg(book.ObjeID(QStringLiteral("600001")));
    ShowEditOpenFundDlg(book.ObjeID(QStringLiteral("000009")));
    ShowEditBondDlg(book.ObjeID(QStringLiteral("国债1401")));
    ShowEditOtherInveDlg(book.ObjeID(QStringLiteral("朋友餐馆")));
    ShowEditGoldDlg(book.ObjeID(QStringLiteral("黄金9999")));
    ShowEditBankFinanceDlg(book.ObjeID(QStringLiteral("稳健美元")));

    // The investment-object pages: the securities with the history of the
    // selected one and the type menu open, the bonds without a chart.
    SetVtDialogRunner(TVtDialogRunner());
    // The tag is set before the page is activated, as the pages of several kinds of object share
    // this base class.
    const auto showPage = [](TSecuObjectPage &page, TPageTag tag) {
        page.SetPageTag(tag);
        page.resize(1100, 720);
        page.show();
        page.ActivatePage();
    };
    {
        // Makes a security in the book's list, fills it and then stores it in a transaction. The
        // price comes as text and is parsed, so 0.652 is not rounded through a binary fraction on
        // its way. The text has to be a valid amount, since the parsed result is used without a
        // test.
        const auto security = [&global](const QString &ACode, const QString &AName, const QString &AType,
                                        const QString &ACurr, const char *APrice, const TDateTime &ADate) {
            auto *item = global.SecurityList()->Add<TSecurityItem>();
            item->SetName(AName);
            item->SetStandardCode(ACode);
            item->SetSecuType(AType);
            item->SetCurrName(ACurr);
            item->SetPrice(*Money::Parse(QString::fromLatin1(APrice)));
            item->SetPriceDate(ADate);
            VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("security"), [&] { item->Add(); });
        };
        security(QStringLiteral("000651"), QStringLiteral("格力电器"), QStringLiteral("深A股"), QStringLiteral("人民币"),
                 "36.85", TDateTime::Encode(2014, 12, 31));
        security(QStringLiteral("900901"), QStringLiteral("云赛B股"), QStringLiteral("沪B股"), QStringLiteral("美元"),
                 "0.652", TDateTime::Encode(2014, 12, 31));
        TSecurityObjectPage page;
        showPage(page, ptSecurityObjectPage);
        page.GridMaster->setFocus();
        // The row is found through the page's own search, so the history shown belongs to 600001,
        // a security of the fixture, and not to one of the two just added.
        page.edtstandardcode->setText(QStringLiteral("600001"));
        page.btnfind->click();
        Save(&page, QStringLiteral("object-page-security.png"));
        page.pmusecutype->popup(page.lblcommhead->mapToGlobal(QPoint(0, page.lblcommhead->height())));
        QCoreApplication::processEvents();
        SaveWithMenus(&page, {page.pmusecutype}, QStringLiteral("object-page-security-types.png"));
        page.pmusecutype->hide();
    }
    {
        TBondObjectPage page;
        showPage(page, ptBondObjectPage);
        Save(&page, QStringLiteral("object-page-bond.png"));
    }
    {
        TOpenFundObjectPage page;
        showPage(page, ptOpenFundObjectPage);
        Save(&page, QStringLiteral("object-page-fund.png"));
    }
    return 0;
}
