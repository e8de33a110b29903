// entry_gallery <folder>: writes entry-*.png, one picture per transaction
// dialog filled with realistic entries (one with the fold panel open, one
// with an error balloon). It runs in a temporary home on a copy of the
// empty template, so nothing of the user's is touched.

#include "AdjustTransactFrm.h"
#include "VtGalleryArgs.h"
#include "VtGalleryGrab.h"
#include "ApportAdminFrm.h"
#include "ApportTransactFrm.h"
#include "DualInexTransactFrm.h"
#include "EnterTemplateFrm.h"
#include "FastAcctOptionFrm.h"
#include "FastEnterOptionFrm.h"
#include "SalaryFrm.h"
#include "VtGrid.h"
#include "VtTranObjectContact.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtClassRegistry.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtHintballoon.h"
#include "VtLedger.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"
#include "VtVclFormRelation.h"
#include "VtTBXControls.h"
#include "VtMemoCombo.h"
#include "VtRelation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Set once in main from the command line; Save joins the picture names to it.
QString g_folder;
// Cleared by the first picture that cannot be written. The remaining pictures are still drawn, and
// main returns 1 at the end.
bool g_ok = true;

// Handles events over and over until the time has passed. The 20 limits each pass to about 20 ms,
// so a steady stream of events cannot hold the loop far beyond the requested time.
void Settle(int ms = 150)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Save(QWidget *form, const QString &name)
{
    Settle();
    const QString path = QDir(g_folder).filePath(name);
    if (!VtGrabWithBalloons(form).save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        g_ok = false;
    }
    // Closed after the grab, so that a balloon belongs to one picture and does not show up in the
    // next.
    TVtHintBalloonControl::CloseHintBalloons();
}

// Makes an account of the given type in the book's low currency and saves it. The item stays in
// the account list, so callers use the pointer, mainly for its ID, and do not delete it.
TAcctBasicItem *NewAccount(TGlobalObject &global, int acctType, const QString &name, bool multiCurr = false)
{
    // GetAcctItemClass returns a creator for the type; the second pair of brackets calls it.
    TAcctBasicItem *item = GetAcctItemClass(acctType)();
    // The qualified call picks the Add of TVtCollection itself, whatever the list's own class
    // declares under that name. It only puts the item in the list; item->Add() below is a separate
    // step, taken once the fields are set.
    AcctList(global)->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(global.Code().SC_CurrencyLow());
    item->SetMultiCurr(multiCurr);
    item->Add();
    return item;
}

// Callers pass 1 for an expense category and 0 for an income one. They treat a result above 0 as
// found and fall back to another category otherwise.
int CategoryID(TGlobalObject &global, const QString &name, int type)
{
    return global.InexCategoryList()->GetIDByName(name, type);
}

// A dialog of the table's class for a new entry of that type.
template <class Form>
std::unique_ptr<Form> OpenDialog(TTranType type, TTransact &entry)
{
    entry.SetTranType(type);
    // The form is created by its class name and the cast is not checked at run time, so Form must
    // be the class that the type's name stands for in the registry.
    std::unique_ptr<Form> form(static_cast<Form *>(
        VtFormClasses().CreateForm(GetTransactFormClassName(type), nullptr)));
    // The entry is handed over before the dialog is shown, so the first paint already has its
    // values. The callers declare the entry before the form, so the form is destroyed first.
    form->InitForm(tstNone, asAdd, entry, nullptr, 0, 0, false);
    form->show();
    form->activateWindow();
    Settle();
    return form;
}

// AssignObject sets the combo's value; Select is then emitted by hand, so that the slots waiting
// for a user's choice run as well.
void Pick(TVtListCombo *combo, TVtCollection *list, int id)
{
    combo->AssignObject(list, id);
    emit combo->Select(id);
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first, so it is removed last, after the book inside it has been closed. HOME and
    // the configuration folder are redirected before QApplication exists, so that settings looked
    // up from its start on come from here.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    g_folder = VtGalleryArgs(app, QStringLiteral("Pictures of the entry dialogs.")).Folder;
    VtApplyLocale();
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterEntryClasses();

    // Today stays in the year the entries are dated in, so "本年" over them
    // holds in any year the pictures are taken.
    TDateTime::PinNow(TDateTime::Encode(2026, 12, 15, 10, 0));
    const QString bookFile = home.path() + QStringLiteral("/家庭账本.vtb");
    // The empty template lies beside the program under this name; the copy gets a book's name and
    // is the one opened.
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), bookFile);
    // QFile::copy carries the source's permissions over, so a read-only template would give a book
    // that cannot be written.
    QFile::setPermissions(bookFile, QFile::ReadOwner | QFile::WriteOwner);
    TGlobalObject global;
    global.OpenDB(bookFile);
    // The dialogs reach the book through this global pointer, so it is set before the first of
    // them opens and cleared again at the end.
    SetVtGlobalObject(&global);
    global.SetPreviousRecordDate(TDateTime::Encode(2026, 12, 12));

    // These accounts are saved in the book and shared by the pictures below. Only the foreign one
    // is opened for several currencies.
    TAcctBasicItem *cash = NewAccount(global, 10, QStringLiteral("现金"));
    TAcctBasicItem *salaryCard = NewAccount(global, 11, QStringLiteral("工资卡"));
    TAcctBasicItem *foreign = NewAccount(global, 11, QStringLiteral("外币卡"), true);
    TAcctBasicItem *mortgage = NewAccount(global, 52, QStringLiteral("房贷"));
    const int meals = CategoryID(global, QStringLiteral("早午晚餐"), 1);
    const int salary = CategoryID(global, QStringLiteral("工资收入"), 0);

    // Expense, then the same with the fold panel open.
    {
        // Each picture has a scope of its own, so its dialog is destroyed before the next one
        // opens.
        auto entry = CreateTransact(ttExpense, &global);
        auto form = OpenDialog<TDualInexTransactForm>(ttExpense, *entry);
        Pick(form->vclacctida, AcctList(global), cash->ID());
        Pick(form->vclcategoryid, global.InexCategoryList(), meals);
        form->vclamounta->SetValue(35.5);
        form->vclcontactid->setText(QStringLiteral("张三"));
        form->vclMemo->setPlainText(QStringLiteral("和同事一起吃午饭"));
        Save(form.get(), QStringLiteral("entry-expense.png"));
        // The second picture continues with the same filled dialog; only the fields of the opened
        // panel are added.
        form->vclexpand->click();
        form->vclTrantag->setText(QStringLiteral("出差"));
        form->vcltranplace->setText(QStringLiteral("公司食堂"));
        Save(form.get(), QStringLiteral("entry-expense-fold.png"));
    }
    // Expense saved with 保存并继续: the success balloon above that button.
    {
        auto entry = CreateTransact(ttExpense, &global);
        auto form = OpenDialog<TDualInexTransactForm>(ttExpense, *entry);
        Pick(form->vclacctida, AcctList(global), cash->ID());
        Pick(form->vclcategoryid, global.InexCategoryList(), meals);
        form->vclamounta->SetValue(18);
        // A real click, so the dialog's own handler saves the entry and puts up the balloon that
        // Save then catches.
        form->vclcontinueadd->click();
        Save(form.get(), QStringLiteral("entry-expense-saved.png"));
    }
    // Expense refused: no account picked.
    {
        auto entry = CreateTransact(ttExpense, &global);
        auto form = OpenDialog<TDualInexTransactForm>(ttExpense, *entry);
        Pick(form->vclcategoryid, global.InexCategoryList(), meals);
        form->vclamounta->SetValue(12.34);
        // With a category and an amount but no account, confirming is refused, and the dialog
        // stays open for the picture.
        form->vclconfirm->click();
        Save(form.get(), QStringLiteral("entry-expense-error.png"));
    }
    // Expense refused by the rules: a securities account takes no expense.
    {
        // Made only now, so the account lists of the dialogs above do not contain it.
        TAcctBasicItem *securities = NewAccount(global, 20, QStringLiteral("证券户"));
        auto entry = CreateTransact(ttExpense, &global);
        // The account is set on the entry before the dialog opens rather than picked in it, so the
        // refusal comes from confirming and not from a choice in the combo.
        entry->SetAcctIDA(securities->ID());
        auto form = OpenDialog<TDualInexTransactForm>(ttExpense, *entry);
        Pick(form->vclcategoryid, global.InexCategoryList(), meals);
        form->vclamounta->SetValue(88);
        form->vclconfirm->click();
        Save(form.get(), QStringLiteral("entry-expense-rules.png"));
    }
    // Income to the salary card.
    {
        auto entry = CreateTransact(ttIncome, &global);
        auto form = OpenDialog<TDualInexTransactForm>(ttIncome, *entry);
        Pick(form->vclacctida, AcctList(global), salaryCard->ID());
        Pick(form->vclcategoryid, global.InexCategoryList(), salary);
        form->vclamounta->SetValue(8500);
        form->vclcontactid->setText(QStringLiteral("单位财务"));
        form->vclMemo->setPlainText(QStringLiteral("十二月工资"));
        Save(form.get(), QStringLiteral("entry-income.png"));
    }
    // Income on the multi-currency card, in dollars.
    {
        auto entry = CreateTransact(ttIncome, &global);
        auto form = OpenDialog<TDualInexTransactForm>(ttIncome, *entry);
        Pick(form->vclacctida, AcctList(global), foreign->ID());
        // Looked up by name. If the book has no such currency, the dialog keeps the one it has and
        // the picture is still drawn.
        const int dollar = global.CurrencyList()->GetIDByName(QStringLiteral("美元"));
        if (dollar > 0)
            form->vclcurr->AssignObject(global.CurrencyList(), dollar);
        Pick(form->vclcategoryid, global.InexCategoryList(), CategoryID(global, QStringLiteral("利息收入"), 0));
        form->vclamounta->SetValue(12.8);
        Save(form.get(), QStringLiteral("entry-income-currency.png"));
    }
    // Adjustment of the mortgage.
    {
        auto entry = CreateTransact(ttAdjust, &global);
        auto form = OpenDialog<TAdjustTransactForm>(ttAdjust, *entry);
        Pick(form->vclacctida, AcctList(global), mortgage->ID());
        // The opening debt is entered as a decrease, so the 300000 typed below stays a positive
        // number.
        form->rbtdecrease->setChecked(true);
        form->vclamounta->SetValue(300000);
        form->vclcomment->setText(QStringLiteral("房贷开户"));
        Save(form.get(), QStringLiteral("entry-adjust.png"));
    }

    // A year's car insurance spread over twelve months, then the manager.
    {
        // Uses the insurance category if the book has it, otherwise meals, so that the entry has a
        // valid category either way.
        const int insurance = CategoryID(global, QStringLiteral("保险费"), 1) > 0
                                  ? CategoryID(global, QStringLiteral("保险费"), 1)
                                  : meals;
        auto premium = CreateTransact(ttExpense, &global);
        premium->SetTranDate(TDateTime::Encode(2026, 1, 8));
        premium->SetAcctIDA(salaryCard->ID());
        premium->SetCategoryID(insurance);
        premium->SetCreditA(Money(4800));
        // Saved here because the spreading form below works on a stored entry: it is given the
        // TranID, which is read after this Add.
        VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("premium"), [&] { premium->Add(); });
        // A second stored expense, under meals, that is left unspread, so the book holds one of
        // each kind when the manager opens.
        auto rent = CreateTransact(ttExpense, &global);
        rent->SetTranDate(TDateTime::Encode(2026, 3, 1));
        rent->SetAcctIDA(cash->ID());
        rent->SetCategoryID(meals);
        rent->SetCreditA(Money(960));
        VtInTrans(global, QStringLiteral("gallery"), QStringLiteral("meals"), [&] { rent->Add(); });

        TApportTransactForm form;
        // Both IDs must be set before GetBillDetail, which loads the line to be spread by them.
        form.FTranID = premium->TranID();
        form.FInexID = insurance;
        form.GetBillDetail();
        form.vcltimes->setValue(12);
        // Called after the 12 is set, since the split depends on it. Shared evenly, 4800 over 12
        // months is 400 a month.
        form.btnautoClick();
        form.show();
        form.activateWindow();
        Save(&form, QStringLiteral("entry-apport.png"));
        // Confirmed only after the picture is taken. The manager below needs the spread to be
        // stored in the book.
        form.btnokClick();

        TApportAdminForm admin;
        // The range is set before the load and covers the whole of 2026, the year in which both
        // expenses are dated.
        admin.FromDate = TDateTime::Encode(2026, 1, 1);
        admin.EndDate = TDateTime::Encode(2026, 12, 31);
        admin.LoadSecondTab();
        admin.show();
        admin.activateWindow();
        Save(&admin, QStringLiteral("entry-apport-admin-spread.png"));
        // The same window then turns to its first tab; the wait inside Save lets the change be
        // drawn before the grab.
        admin.pctmain->setCurrentIndex(0);
        Save(&admin, QStringLiteral("entry-apport-admin-lines.png"));
    }

    // A month's salary of a member with five contributions.
    {
        // The contact has to exist before the form is filled, because the payee is looked up by
        // this name below.
        global.ContactList()->QuickAdd(QStringLiteral("张三"), QStringLiteral("家庭成员"));
        global.InexCategoryList()->FastNewItem(QStringLiteral("个人所得税"), 1);
        TSalaryForm form;
        form.InitForm();
        form.vcltrandate->SetDate(TDateTime::Encode(2026, 12, 10));
        Pick(form.vclaccount, AcctList(global), salaryCard->ID());
        form.vclpayee->AssignObject(global.ContactList(), global.ContactList()->GetIDByName(QStringLiteral("张三")));
        Pick(form.vclcategory, global.InexCategoryList(), salary);
        form.rbngross->setChecked(true);
        // The figures agree with each other: the contributions 960 + 1440 + 240 + 60 + 12 make
        // 2712, and 12000 - 2712 - 345.5 = 8942.5. Whoever changes one of them should change the
        // net amount too.
        form.vclnetamount->SetValue(8942.5);
        form.vclgrossamount->SetValue(12000);
        form.vcltaxamount->SetValue(345.5);
        // One text for each of the seven contribution rows; the fourth and the last stay blank,
        // which leaves five filled.
        const QStringList amounts{QStringLiteral("960"), QStringLiteral("1440"), QStringLiteral("240"), QString(),
                                  QStringLiteral("60"), QStringLiteral("12"), QString()};
        // Row 0 is the header, so grid row 1 takes the first amount.
        for (int row = 1; row <= amounts.size(); ++row)
            form.gridmain->SetCells(2, row, amounts.at(row - 1));
        form.vclcomment->setText(QStringLiteral("十二月工资"));
        form.show();
        form.activateWindow();
        Save(&form, QStringLiteral("entry-salary.png"));
    }

    // No template yet: what the entering tab says.
    {
        // This picture has to come before the templates are inserted below, or the form would no
        // longer be empty.
        TEnterTemplateForm form;
        form.InitForm(0);
        form.show();
        form.activateWindow();
        Save(&form, QStringLiteral("entry-template-none.png"));
    }
    // Two templates; the monthly one is the default.
    {
        // These three may be missing from the book; the rows below then use meals in their place.
        const int rent = CategoryID(global, QStringLiteral("房租"), 1);
        const int water = CategoryID(global, QStringLiteral("水电煤气"), 1);
        const int phone = CategoryID(global, QStringLiteral("手机费"), 1);
        global.ExecSql(QStringLiteral("INSERT INTO TemplateMaster (TemplateID,TemplateName,IsDefault,Comment)"
                                      " VALUES (1,'每月固定收支',1,''),(2,'年终奖',0,'')"));
        // The values follow the order of the placeholders in the insert: template, account,
        // category, amount, payee, comment. The first number ties a row to template 1 or 2 above.
        const QList<QVariantList> rows{{1, salaryCard->ID(), salary, 12000, QStringLiteral("公司"), QStringLiteral("月薪")},
                                       {1, cash->ID(), rent > 0 ? rent : meals, 3200, QStringLiteral("房东"), QString()},
                                       {1, salaryCard->ID(), water > 0 ? water : meals, 286.4, QString(), QStringLiteral("水电煤气")},
                                       {1, salaryCard->ID(), phone > 0 ? phone : meals, 128, QStringLiteral("中国移动"), QString()},
                                       {1, cash->ID(), meals, 1500, QString(), QStringLiteral("伙食")},
                                       {2, salaryCard->ID(), salary, 24000, QStringLiteral("公司"), QString()}};
        for (const QVariantList &row : rows)
            global.ExecSql(QStringLiteral("INSERT INTO TemplateDetail (TemplateID,AcctID,CategoryID,Amount,Payee,Comment)"
                                          " VALUES (:T,:A,:C,:M,:P,:N)"),
                           row);
        TEnterTemplateForm form;
        form.InitForm(0);
        // Unticked as a click does, so the total under the grid follows.
        form.GridEnter->SetCheckBoxState(0, 5, false);
        emit form.GridEnter->CheckBoxClick(0, 5, false);
        form.show();
        form.activateWindow();
        Save(&form, QStringLiteral("entry-template-enter.png"));
        form.pgcmain->setCurrentIndex(1);
        // The template's name is put in the box and its lines are loaded into the second grid
        // before the edit action runs, so that it has a template to work on.
        form.vcladmintempname->AssignValue(0, QStringLiteral("每月固定收支"));
        form.LoadTemplate(form.GridAdmin, QStringLiteral("每月固定收支"));
        form.atmodtempExecute();
        Save(&form, QStringLiteral("entry-template-admin.png"));
    }

    // The quick links of the journal and of the home page.
    {
        // The links are stored under book 0, the number that InitForm is given below, and are
        // inserted before the form reads them.
        global.ExecSql(QStringLiteral("INSERT INTO TypeTranFastLink (BookID,TypeTranID,TypeTranName) VALUES"
                                      " (0,3,'支出'),(0,2,'收入'),(0,5,'资金划转'),(0,4,'收支拆分')"));
        TFastEnterOptionForm types;
        types.InitForm(0);
        // An empty tree has no first item; the picture is then taken without an expanded branch or
        // a selection.
        if (QTreeWidgetItem *root = types.TreeMain->topLevelItem(0)) {
            types.TreeMain->expandItem(root);
            if (root->childCount() > 0)
                types.TreeMain->setCurrentItem(root->child(0));
        }
        // Rows count from 0 in this list, so this selects the second of the links.
        types.lstselect->setCurrentRow(1);
        types.show();
        types.activateWindow();
        Save(&types, QStringLiteral("entry-fastlink-types.png"));

        // Page 0 again matches the number given to InitForm. The two accounts are bound by ID,
        // while their names are written into the statement.
        global.ExecSql(QStringLiteral("INSERT INTO TypeAcctFastLink (PageID,TypeAcctID,TypeAcctName) VALUES"
                                      " (0,:A,'工资卡'),(0,:B,'现金')"),
                       QVariantList{salaryCard->ID(), cash->ID()});
        TFastAcctOptionForm accounts;
        accounts.InitForm(0);
        // Opens at most the first two branches, or fewer if the tree is shorter.
        for (int i = 0; i < accounts.TreeMain->topLevelItemCount() && i < 2; ++i)
            accounts.TreeMain->expandItem(accounts.TreeMain->topLevelItem(i));
        accounts.show();
        accounts.activateWindow();
        Save(&accounts, QStringLiteral("entry-fastlink-accounts.png"));
    }

    // The book object is local to main and is destroyed on return, so the global pointer is
    // cleared while the object still exists.
    SetVtGlobalObject(nullptr);
    return g_ok ? 0 : 1;
}
