#include "SalaryFrm.h"

#include "VtAccount.h"
#include "VtRelation.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtListComboBox.h"
#include "VtListBox.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtTransact.h"
#include "VtTransactInsure.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString kUnit = QStringLiteral("SalaryFrm");
const QString kSocialClass = QStringLiteral("社会保险");
constexpr int kPolicyType = 24;
constexpr int kColKey = 0;
constexpr int kColKind = 1;
constexpr int kColAmount = 2;

// A rollback takes the row of an item added during the save away; the list
// gives the item back with it.
template <class List>
void ForgetOnRollback(TGlobalObject &AGlobal, List *AList, const void *AItem)
{
    AGlobal.OnTransEnd([AList, AItem](bool committed) {
        if (committed)
            return;
        for (int i = 0; i < AList->Count(); ++i)
            if (AList->Items(i) == AItem) {
                AList->Delete(i);
                break;
            }
    });
}

} // namespace

const QStringList &TSalaryForm::DefaultKinds()
{
    static const QStringList kinds{QStringLiteral("养老保险"), QStringLiteral("住房公积金"), QStringLiteral("医疗保险"),
                                   QStringLiteral("工伤保险"), QStringLiteral("失业保险"), QStringLiteral("生育保险"),
                                   QStringLiteral("其它保险")};
    return kinds;
}

bool TSalaryForm::HasCashValue(const QString &AKind)
{
    return AKind == QStringLiteral("养老保险") || AKind == QStringLiteral("住房公积金")
           || AKind == QStringLiteral("医疗保险");
}

TSalaryForm::TSalaryForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("SalaryForm"));
    SetFormTitle(QStringLiteral("工资单录入"));

    auto *outer = new QVBoxLayout(TitleBar);
    outer->setContentsMargins(0, 0, 0, 0);
    // Two columns, so that the dialog fits a small screen: who and what with
    // the wage on the left, the social insurance grid on the right.
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    columns->addLayout(left);
    outer->addLayout(columns, 1);

    auto *head = new QFormLayout;
    vcltrandate = new TVtDateEdit(TitleBar);
    vcltrandate->setObjectName(QStringLiteral("vcltrandate"));
    vclaccount = new TVtAcctCombo(TitleBar);
    vclaccount->setObjectName(QStringLiteral("vclaccount"));
    vclaccount->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCashAccount(); };
    vclpayee = new TVtContactCombo(TitleBar);
    vclpayee->setObjectName(QStringLiteral("vclpayee"));
    vclpayee->SetFilter(true);
    vclcategory = new TVtInexCategoryCombo(TitleBar);
    vclcategory->setObjectName(QStringLiteral("vclcategory"));
    vclcategory->SetShowExpense(false);
    head->addRow(VtFormLabel(QStringLiteral("日期")), vcltrandate);
    head->addRow(VtFormLabel(QStringLiteral("入账账户")), vclaccount);
    head->addRow(VtFormLabel(QStringLiteral("人员")), vclpayee);
    head->addRow(VtFormLabel(QStringLiteral("收支项目")), vclcategory);
    left->addLayout(head);

    auto *wage = new QGroupBox(QStringLiteral("工资金额"), TitleBar);
    auto *wageForm = new QFormLayout(wage);
    auto *modes = new QWidget(wage);
    modes->setFocusPolicy(Qt::NoFocus);
    auto *modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    rbnnet = new QRadioButton(QStringLiteral("记税后工资"), modes);
    rbnnet->setObjectName(QStringLiteral("rbnnet"));
    rbnnet->setChecked(true);
    rbngross = new QRadioButton(QStringLiteral("记税前工资"), modes);
    rbngross->setObjectName(QStringLiteral("rbngross"));
    modeRow->addWidget(rbnnet);
    modeRow->addWidget(rbngross);
    modeRow->addStretch(1);
    vclnetamount = new TVtCalcEdit(wage);
    vclnetamount->setObjectName(QStringLiteral("vclnetamount"));
    VtSetTextRole(vclnetamount, QStringLiteral("money"));
    vclgrossamount = new TVtCalcEdit(wage);
    vclgrossamount->setObjectName(QStringLiteral("vclgrossamount"));
    VtSetTextRole(vclgrossamount, QStringLiteral("money"));
    vcltaxcategory = new TVtInexCategoryCombo(wage);
    vcltaxcategory->setObjectName(QStringLiteral("vcltaxcategory"));
    vcltaxcategory->SetShowIncome(false);
    vcltaxamount = new TVtCalcEdit(wage);
    vcltaxamount->setObjectName(QStringLiteral("vcltaxamount"));
    VtSetTextRole(vcltaxamount, QStringLiteral("money"));
    wageForm->addRow(QString(), modes);
    wageForm->addRow(VtFormLabel(QStringLiteral("税后工资")), vclnetamount);
    wageForm->addRow(VtFormLabel(QStringLiteral("税前工资")), vclgrossamount);
    wageForm->addRow(VtFormLabel(QStringLiteral("缴税项目")), vcltaxcategory);
    wageForm->addRow(VtFormLabel(QStringLiteral("缴税金额")), vcltaxamount);
    // What a save books, in words: the income, the tax, the contributions
    // and what the money account receives.
    lblbooks = new QLabel(wage);
    lblbooks->setObjectName(QStringLiteral("lblbooks"));
    lblbooks->setWordWrap(true);
    wageForm->addRow(lblbooks);
    left->addWidget(wage);
    left->addStretch(1);

    auto *social = new QGroupBox(QStringLiteral("社保缴纳"), TitleBar);
    auto *socialBox = new QVBoxLayout(social);
    gridmain = new VtGrid(social);
    gridmain->setObjectName(QStringLiteral("gridmain"));
    gridmain->SetColCount(3);
    gridmain->SetRowCount(DefaultKinds().size() + 1);
    gridmain->SetHeaders({QString(), QStringLiteral("社保名称"), QStringLiteral("缴纳金额")});
    gridmain->SetSortOnHeaderClick(false);
    gridmain->SetColWidths(kColKey, 0);
    gridmain->SetColWidths(kColKind, 160);
    // A typed amount shows as money; the calculator and RowAmount read it
    // back.
    gridmain->SetMoneyColumn(kColAmount, 2);
    gridmain->horizontalHeader()->setStretchLastSection(true);
    gridmain->setMinimumHeight(gridmain->DefaultRowHeight() * 9);
    gridmain->setMinimumWidth(340);
    socialBox->addWidget(gridmain);
    FAmountLink = new TVtGridEditLink(gridmain, kColAmount, [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("vclcalc"));
        return edit;
    });
    columns->addWidget(social, 1);

    auto *tail = new QFormLayout;
    vclTrantag = new TVtListComboBox(TitleBar);
    vclTrantag->setObjectName(QStringLiteral("vclTrantag"));
    vclTrantag->SetDirectInput(true);
    vclcomment = new TVtMemoCombo(TitleBar);
    vclcomment->setObjectName(QStringLiteral("vclcomment"));
    tail->addRow(VtFormLabel(QStringLiteral("标签")), vclTrantag);
    tail->addRow(VtFormLabel(QStringLiteral("备注")), vclcomment);
    outer->addLayout(tail);

    AddButtonBar();

    connect(vclpayee, &TVtListCombo::Select, this, [this](int id) {
        QString name;
        if (!VtObjectName(VtGlobalObject()->ContactList(), id, name))
            name = vclpayee->text();
        MemberChanged(name);
    });
    // A member typed rather than picked gets the member's rows too, once the
    // name is left.
    connect(vclpayee, &QLineEdit::editingFinished, this, [this] { MemberChanged(vclpayee->text()); });
    connect(vclTrantag, &TVtListComboBox::BeforeDropDown, this, [this] {
        QStringList tags;
        VtGlobalObject()->FillNameTOList(tags, QStringLiteral("SELECT DISTINCT TranTag FROM TranDetail"));
        vclTrantag->ListBox()->ClearAll();
        for (const QString &tag : std::as_const(tags))
            if (!tag.trimmed().isEmpty())
                vclTrantag->ListBox()->AddItems(tag, QStringLiteral("0"), QString(), QString());
    });

    connect(rbnnet, &QRadioButton::toggled, this, [this] { ModeChanged(); });
    for (TVtCalcEdit *edit : {vclnetamount, vclgrossamount, vcltaxamount})
        connect(edit, &QLineEdit::textChanged, this, [this] { ShowBooking(); });
    connect(gridmain, &QTableWidget::itemChanged, this, [this] { ShowBooking(); });
    ModeChanged();

    setTabOrder(vcltrandate, vclaccount);
    setTabOrder(vclaccount, vclpayee);
    setTabOrder(vclpayee, vclcategory);
    setTabOrder(vclcategory, rbnnet);
    setTabOrder(rbnnet, vclnetamount);
    setTabOrder(vclnetamount, vclgrossamount);
    setTabOrder(vclgrossamount, vcltaxcategory);
    setTabOrder(vcltaxcategory, vcltaxamount);
    setTabOrder(vcltaxamount, gridmain);
    setTabOrder(gridmain, vclTrantag);
    setTabOrder(vclTrantag, vclcomment);
}

void TSalaryForm::InitForm()
{
    FillDefaultInsureRows();
    TGlobalObject &global = *VtGlobalObject();
    TInexCategory *categories = global.InexCategoryList();
    // A new book has no "工资" but its template's "工资收入".
    int salary = categories->GetIDByName(QStringLiteral("工资"), 0);
    if (salary <= 0)
        salary = categories->GetIDByName(QStringLiteral("工资收入"), 0);
    if (salary > 0)
        vclcategory->AssignObject(categories, salary);
    const int tax = categories->GetIDByName(TaxCategoryName(), 1);
    if (tax > 0)
        vcltaxcategory->AssignObject(categories, tax);
    vcltrandate->SetDate(TDateTime::Now().DateOnly());
}

void TSalaryForm::FillDefaultInsureRows()
{
    const QStringList &kinds = DefaultKinds();
    gridmain->SetRowCount(kinds.size() + 1);
    for (int row = 1; row <= kinds.size(); ++row) {
        gridmain->SetCells(kColKey, row, QString::number(row));
        gridmain->SetCells(kColKind, row, kinds.at(row - 1));
        gridmain->SetCells(kColAmount, row, QString());
    }
    TVtGridEditLink::SetColumnEditable(gridmain, kColAmount, 1, kinds.size(), true);
}

void TSalaryForm::MemberChanged(const QString &AMember)
{
    const QString member = AMember.trimmed();
    if (member.isEmpty() || member == FLoadedMember)
        return;
    // Amounts already typed are never wiped (a typed name is taken on leaving
    // it, also by the click on OK): the rows stay, and the save pays each
    // into the member's own account of its kind.
    for (int row = 1; row < gridmain->RowCount(); ++row)
        if (!gridmain->Cells(kColAmount, row).trimmed().isEmpty())
            return;
    LoadMemberRows(member);
}

void TSalaryForm::LoadMemberRows(const QString &AMember)
{
    FLoadedMember = AMember.trimmed();
    TGlobalObject &global = *VtGlobalObject();
    auto q = global.OpenSql(QStringLiteral("select a.AcctID,b.InsureType  from AcctBasic a,AcctInsure b "
                                           " WHERE a.AcctID=b.AcctID AND a.AcctType=24 and b.InsureClass=:atype"
                                           " and a.AcctOwner=:bperson"),
                            QVariantList{kSocialClass, AMember});
    QList<QPair<QString, QString>> held; // (account ID, kind) in query order
    for (q->First(); !q->Eof(); q->Next())
        held.append({NullToStr(q->Fields(0).Value()), NullToStr(q->Fields(1).Value())});
    global.CloseSql(q);
    if (held.isEmpty()) {
        FillDefaultInsureRows();
        return;
    }
    // Every kind stays on offer whatever was typed first: the member's own
    // accounts at their kind's place, a kind the member lacks as a default
    // row (its account is opened on saving), kinds of the member's own
    // naming after the seven.
    QList<QPair<QString, QString>> rows;
    for (const QString &kind : DefaultKinds()) {
        bool own = false;
        for (const auto &account : std::as_const(held))
            if (account.second == kind) {
                rows.append(account);
                own = true;
            }
        if (!own)
            rows.append({QString(), kind});
    }
    for (const auto &account : std::as_const(held))
        if (!DefaultKinds().contains(account.second))
            rows.append(account);
    gridmain->SetRowCount(rows.size() + 1);
    for (int row = 1; row <= rows.size(); ++row) {
        const auto &[key, kind] = rows.at(row - 1);
        gridmain->SetCells(kColKey, row, key.isEmpty() ? QString::number(row) : key);
        gridmain->SetCells(kColKind, row, kind);
        gridmain->SetCells(kColAmount, row, QString());
    }
    TVtGridEditLink::SetColumnEditable(gridmain, kColAmount, 1, rows.size(), true);
}

Money TSalaryForm::RowAmount(int ARow) const
{
    // As the cell shows it (a save refuses a text that reads as no amount).
    return gridmain->CellAmount(kColAmount, ARow).value_or(Money());
}

const QString &TSalaryForm::TaxCategoryName()
{
    static const QString name = QStringLiteral("个人所得税");
    return name;
}

Money TSalaryForm::Contributions() const
{
    Money total;
    for (int row = 1; row < gridmain->RowCount(); ++row)
        if (const Money amount = RowAmount(row); amount > Money())
            total += amount;
    return total;
}

TSalaryForm::TBooking TSalaryForm::Booking() const
{
    TBooking booking;
    booking.Contributions = Contributions();
    const Money net = Money::FromDouble(vclnetamount->Value());
    if (rbnnet->isChecked()) {
        // The take-home pay is what the bank paid in, after the
        // contributions (and the tax) came off the salary: the salary earned
        // is the pay and the contributions, which then leave it for the
        // member's social-insurance accounts.
        booking.Income = net + booking.Contributions;
        booking.Received = net;
        return booking;
    }
    booking.Income = Money::FromDouble(vclgrossamount->Value());
    booking.Tax = Money::FromDouble(vcltaxamount->Value());
    booking.Received = booking.Income - booking.Tax - booking.Contributions;
    return booking;
}

void TSalaryForm::ModeChanged()
{
    // The net mode stores no gross salary and no tax; the gross mode reads
    // the take-home pay only as a check of the slip.
    const bool gross = rbngross->isChecked();
    vclgrossamount->setEnabled(gross);
    vcltaxcategory->setEnabled(gross);
    vcltaxamount->setEnabled(gross);
    ShowBooking();
}

void TSalaryForm::ShowBooking()
{
    const TBooking booking = Booking();
    QStringList parts{QStringLiteral("记收入 %1").arg(VtFormatMoney(booking.Income))};
    if (booking.Tax > Money())
        parts << QStringLiteral("缴税 %1").arg(VtFormatMoney(booking.Tax));
    if (booking.Contributions > Money())
        parts << QStringLiteral("社保 %1").arg(VtFormatMoney(booking.Contributions));
    parts << QStringLiteral("入账 %1").arg(VtFormatMoney(booking.Received));
    lblbooks->setText(parts.join(QStringLiteral("，")));
}

bool TSalaryForm::VerifySalary()
{
    const TVtCode &code = VtGlobalObject()->Code();
    if (vclaccount->IntValue() < code.SC_AccountLow()) {
        HintError(vclaccount, QStringLiteral("请选择账户！"));
        return false;
    }
    if (vclcategory->IntValue() < code.SC_InExLow()) {
        HintError(vclcategory, QStringLiteral("请选择收支项目！"));
        return false;
    }
    if (vclpayee->text().trimmed().isEmpty()) {
        HintError(vclpayee, QStringLiteral("请选择人员！"));
        return false;
    }
    // A contribution whose amount does not read would be left unpaid.
    for (int row = 1; row < gridmain->RowCount(); ++row)
        if (!CheckGridAmount(gridmain, kColAmount, row))
            return false;
    if (rbnnet->isChecked()) {
        if (vclnetamount->Value() <= 0) {
            HintError(vclnetamount, QStringLiteral("请输入税后工资！"));
            return false;
        }
        return true;
    }
    if (vclgrossamount->Value() <= 0) {
        HintError(vclgrossamount, QStringLiteral("请输入税前工资！"));
        return false;
    }
    // A month with no tax due is a normal month: the tax is only refused
    // below zero.
    if (vcltaxamount->Value() < 0) {
        HintError(vcltaxamount, QStringLiteral("请输入缴税！"));
        return false;
    }
    if (vcltaxamount->Value() > 0 && vcltaxcategory->IntValue() < code.SC_InExLow()
        && !WillAddTaxCategory()) {
        HintError(vcltaxcategory, QStringLiteral("请选择缴税项目！"));
        return false;
    }
    const TBooking booking = Booking();
    if (booking.Received <= Money()) {
        HintError(vcltaxamount, QStringLiteral("缴税与社保合计 %1，不小于税前工资！")
                                    .arg(VtFormatMoney(booking.Tax + booking.Contributions)));
        return false;
    }
    // The slip's take-home pay, when typed, must be what is left.
    if (const Money net = Money::FromDouble(vclnetamount->Value()); !net.IsZero() && net != booking.Received) {
        HintError(vclnetamount, QStringLiteral("税后工资与税前工资减缴税、社保之差 %1 不符！")
                                    .arg(VtFormatMoney(booking.Received)));
        return false;
    }
    return true;
}

bool TSalaryForm::WillAddTaxCategory() const
{
    // A book without a tax category (a new book's template has none) gets
    // one with its first tax; a field the user emptied in a book that has
    // one is a missing choice.
    return vcltaxcategory->text().trimmed().isEmpty()
           && VtGlobalObject()->InexCategoryList()->GetIDByName(TaxCategoryName(), 1) <= 0;
}

void TSalaryForm::OkClicked()
{
    btnokClick();
}

void TSalaryForm::EnsureInsureAccounts(const QString &AMember, const TDateTime &ADate)
{
    TGlobalObject &global = *VtGlobalObject();
    TAccount *accounts = AcctList(global);
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        if (RowAmount(row) <= Money())
            continue;
        const QString kind = gridmain->Cells(kColKind, row);
        // The payment goes to the member's own account of the row's kind: the
        // row's own account when it is one (a member may hold two of a kind),
        // else the member's first of that kind. The key of a default row is
        // a row number, and that of a row loaded for another name is another
        // member's account: neither takes the payment.
        const auto *own = dynamic_cast<TAcctInsureItem *>(accounts->FindItemID(gridmain->Cells(kColKey, row).toInt()));
        if (own && own->AcctOwner() == AMember.trimmed() && own->InsureClass() == kSocialClass
            && own->InsureType() == kind)
            continue;
        const int held = NullToInt(global.SqlOneValue(
            QStringLiteral("select MIN(a.AcctID)  from AcctBasic a,AcctInsure b  WHERE a.AcctID=b.AcctID"
                           " AND a.AcctType=24 and b.InsureClass=:atype and a.AcctOwner=:bperson"
                           " and b.InsureType=:ctype"),
            QVariantList{kSocialClass, AMember.trimmed(), kind}));
        if (held > 0) {
            gridmain->SetCells(kColKey, row, QString::number(held));
            continue;
        }
        auto *item = static_cast<TAcctInsureItem *>(GetAcctItemClass(kPolicyType)());
        accounts->TVtCollection::Add(item);
        ForgetOnRollback(global, accounts, item);
        item->SetNameField(VtJoinCaption(AMember, kind));
        item->SetAcctOwnerField(AMember);
        item->SetBeneficiaryField(AMember);
        item->SetInsureOwnerField(AMember);
        item->SetInsurerField(AMember);
        item->SetCurrID(global.Code().SC_BASECURR());
        item->SetInsureClassField(kSocialClass);
        item->SetInsureTypeField(kind);
        item->SetInsureOpenDateField(ADate.DateOnly());
        item->SetInsureEndDateField(MaxDate());
        item->SetCashValueField(HasCashValue(kind));
        item->Add();
        gridmain->SetCells(kColKey, row, QString::number(item->ID()));
    }
}

bool TSalaryForm::PostInsurePayments(const QString &AMember, const TDateTime &ADate, int AMoneyAcct,
                                     QString &AMessage)
{
    TGlobalObject &global = *VtGlobalObject();
    TAccount *accounts = AcctList(global);
    TInexCategory *categories = global.InexCategoryList();
    int expense = categories->GetIDByName(QStringLiteral("社保支出"), 1);
    if (expense <= 0)
        expense = global.Code().InexSysID(144);
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        const Money amount = RowAmount(row);
        const int acctId = gridmain->Cells(kColKey, row).toInt();
        if (amount <= Money())
            continue;
        // A contribution is never dropped: with no account to pay into the
        // whole salary is refused.
        if (!accounts->ExistAcct(acctId)) {
            AMessage = gridmain->Cells(kColKind, row) + QStringLiteral("：没有缴纳的社保账户！");
            return false;
        }
        const auto *policy = dynamic_cast<TAcctInsureItem *>(accounts->FindItemID(acctId));
        TInsurePayTransact pay(&global);
        pay.SetTranDate(ADate);
        pay.SetAcctIDA(acctId);
        pay.SetPayee(AMember);
        pay.SetAcctIDB(AMoneyAcct);
        pay.SetCreditB(amount);
        pay.SetAmount(amount);
        if (policy && policy->CashValue()) {
            pay.SetDebitA(amount);
            pay.SetCParam(0);
        } else {
            pay.SetCParam(1);
            pay.SetCategoryID(expense);
        }
        if (!pay.Add()) {
            AMessage = gridmain->Cells(kColKind, row) + QStringLiteral("：") + pay.RulesErrorMsg();
            return false;
        }
    }
    return true;
}

void TSalaryForm::btnokClick()
{
    if (!VerifySalary())
        return;
    TGlobalObject &global = *VtGlobalObject();
    const bool gross = rbngross->isChecked();
    const TDateTime date = vcltrandate->Date();
    // Trimmed, as the count of the member's accounts reads it: a blank typed
    // around the name must not open a second set of accounts.
    const QString member = vclpayee->text().trimmed();
    const int moneyAcct = vclaccount->IntValue();
    const TBooking booking = Booking();
    const bool taxed = gross && booking.Tax > Money();

    TIncomeTransact income(&global);
    income.SetTranDate(date);
    income.SetAcctIDA(moneyAcct);
    income.SetCategoryID(vclcategory->IntValue());
    income.SetPayee(member);
    income.SetTranTag(vclTrantag->text());
    income.SetComment(vclcomment->text());
    income.SetDebitA(booking.Income);

    TExpenseTransact tax(&global);
    tax.SetTranDate(date);
    tax.SetAcctIDA(moneyAcct);
    tax.SetCategoryID(vcltaxcategory->IntValue());
    tax.SetPayee(member);
    tax.SetTranTag(vclTrantag->text());
    tax.SetComment(vclcomment->text());
    tax.SetCreditA(booking.Tax);

    // The key column gets the IDs of accounts opened on the way; a rollback
    // gives the old keys back with the rows.
    QStringList keys;
    for (int row = 1; row < gridmain->RowCount(); ++row)
        keys << gridmain->Cells(kColKey, row);
    auto restoreKeys = [&] {
        for (int row = 1; row < gridmain->RowCount() && row - 1 < keys.size(); ++row)
            gridmain->SetCells(kColKey, row, keys.at(row - 1));
    };

    QWidget *refused = nullptr;
    QString message;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        if (taxed && WillAddTaxCategory())
            tax.SetCategoryID(AddTaxCategory());
        if (!income.Add()) {
            refused = vclcategory;
            message = income.RulesErrorMsg();
        } else if (taxed && !tax.Add()) {
            refused = vcltaxcategory;
            message = tax.RulesErrorMsg();
        } else {
            EnsureInsureAccounts(member, date);
            if (!PostInsurePayments(member, date, moneyAcct, message))
                refused = gridmain;
        }
        if (refused) {
            global.RollBackTrans(ticket);
            restoreKeys();
            HintError(refused, message);
            return;
        }
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        restoreKeys();
        global.RollBackTrans(ticket, e, kUnit, QStringLiteral("TSalaryForm.btnokClick"));
    }
    accept();
}

int TSalaryForm::AddTaxCategory()
{
    TGlobalObject &global = *VtGlobalObject();
    TInexCategory *categories = global.InexCategoryList();
    TInexCategoryItem *item = categories->FastNewItem(TaxCategoryName(), 1);
    ForgetOnRollback(global, categories, item);
    return item->ID();
}

bool ShowSalaryDlg()
{
    auto form = std::make_unique<TSalaryForm>();
    form->InitForm();
    return VtExecModal(*form) == mrOk;
}
