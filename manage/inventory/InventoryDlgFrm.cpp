/*
 * Adds, edits and deletes the items of ObjeInventory and can book an item's purchase as an expense
 * at the same time. A launcher sets the action, calls InitForm and runs the dialog; OK then goes
 * to AddItem or UpdateItem. Both check the input, copy the widgets into FTempObject, refuse a
 * duplicate and write item and expense in one transaction. TranRecordID ties the item to its
 * expense, with 0 for none. Results come back through FDlResult, which points into the global
 * inventory list, and for an add also through FAcctResult.
 */
#include "InventoryDlgFrm.h"

#include "InexTransactFrm.h"
#include "TypeTreeDlgFrm.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInventory.h"
#include "VtTransact.h"
#include "VtTreeCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("InventoryDlgFrm");
// The photo label is fixed at this size, and LoadPhoto fits a picture into 356 by 236, leaving
// room for the frame.
const QSize kPhotoSize(360, 240);

QLineEdit *NewEdit(QWidget *AParent, const QString &AName)
{
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    return edit;
}

TVtCalcEdit *NewAmountEdit(QWidget *AParent, const QString &AName)
{
    auto *edit = new TVtCalcEdit(AParent);
    edit->setObjectName(AName);
    return edit;
}

QComboBox *NewTypedCombo(QWidget *AParent, const QString &AName, const QStringList &AItems)
{
    auto *combo = new QComboBox(AParent);
    combo->setObjectName(AName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(AItems);
    // An empty combo selects its first entry as soon as items are added. Without this line a new
    // item would start with the unit "付" instead of a blank.
    combo->setCurrentIndex(-1);
    return combo;
}

QPlainTextEdit *NewMemo(QWidget *AParent, const QString &AName)
{
    auto *memo = new QPlainTextEdit(AParent);
    memo->setObjectName(AName);
    // Tab moves on to the next field instead of typing a tab character into the memo.
    memo->setTabChangesFocus(true);
    // Room for four lines plus 12 pixels: a line spacing of 16 gives a height of 76.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
    return memo;
}

QFormLayout *NewTabForm(QWidget *APage)
{
    auto *form = new QFormLayout(APage);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// The edits work with doubles while the item stores Money. Quantities go through the same
// conversion as amounts.
Money EditMoney(TVtCalcEdit *AEdit)
{
    return Money::FromDouble(AEdit->Value());
}

// The expense recorded for the item, when TranRecordID still names one.
bool IsRecordedExpense(int ATranID, TGlobalObject &AGlobal)
{
    // The test for a positive ID comes first, so an item without an expense costs no lookup.
    return ATranID > 0 && TTransact::GetTranType(ATranID, &AGlobal) == ttExpense;
}

// Raised inside the write when the ledger's rules refuse the expense, so
// the transaction rolls back; the dialog then shows the rule's message.
void RaiseRefused(bool &ARefused)
{
    // The flag is the only thing by which the callers' catch blocks tell a refusal from any other
    // failure, so it has to be set before the throw.
    ARefused = true;
    throw std::runtime_error("expense refused by the ledger's rules");
}

} // namespace

// ---------------------------------------------------------------------------

TInventoryDlgForm::TInventoryDlgForm(QWidget *parent) : TModalForm(parent), FTempObject(std::make_unique<TInventoryItem>())
{
    setObjectName(QStringLiteral("InventoryDlgForm"));
    SetFormTitle(QStringLiteral("物品管理"));
    TopicID = QStringLiteral("INVENTORY");
    auto *column = new QVBoxLayout(TitleBar);
    column->setContentsMargins(0, 0, 0, 0);
    pgcinventory = new QTabWidget(TitleBar);
    pgcinventory->setObjectName(QStringLiteral("pgcinventory"));
    // The order of the tabs is fixed by their use elsewhere: the input checks switch to index 0
    // and RefuseExpense to index 3.
    pgcinventory->addTab(BuildBasicTab(), QStringLiteral("基本信息"));
    pgcinventory->addTab(BuildMoreTab(), QStringLiteral("补充信息"));
    pgcinventory->addTab(BuildPhotoTab(), QStringLiteral("图片"));
    pgcinventory->addTab(BuildPostingTab(), QStringLiteral("记账"));
    pgcinventory->setCurrentIndex(0);
    column->addWidget(pgcinventory);
    AddButtonBar();
    OkButton()->setText(QStringLiteral("确认"));
    CancelButton()->setText(QStringLiteral("取消"));
    setMinimumWidth(460);

    // The tree belongs to the combo made in BuildBasicTab, so it can be filled only after the tabs
    // exist.
    VtFillTypeTree(vcltypeid->Tree(), QStringLiteral("TypeInventory"));
    vcltypeid->Tree()->expandAll();
}

TInventoryDlgForm::~TInventoryDlgForm() = default;

QWidget *TInventoryDlgForm::BuildBasicTab()
{
    auto *page = new QWidget;
    auto *form = NewTabForm(page);
    vclname = NewEdit(page, QStringLiteral("vclname"));
    form->addRow(VtFormLabel(QStringLiteral("名称*")), vclname);
    vcltypeid = new TVtTreeCombo(page);
    vcltypeid->setObjectName(QStringLiteral("vcltypeid"));
    // The class is picked from the tree and not typed. The text shows the class name, while
    // Value() is read as its ID when the item is saved.
    vcltypeid->setReadOnly(true);
    vcltypeid->SetValueMode(true);
    vcltypeid->SetDropWidth(200);
    vcltypeid->SetDropHeight(300);
    form->addRow(VtFormLabel(QStringLiteral("分类*")), vcltypeid);
    vclpurchasedate = new TVtDateEdit(page);
    vclpurchasedate->setObjectName(QStringLiteral("vclpurchasedate"));
    vclpurchasedate->SetDate(TDateTime::Today());
    form->addRow(VtFormLabel(QStringLiteral("购买日期")), vclpurchasedate);

    auto *quantityRow = new QWidget(page);
    auto *quantityLine = new QHBoxLayout(quantityRow);
    quantityLine->setContentsMargins(0, 0, 0, 0);
    vclquantity = NewAmountEdit(quantityRow, QStringLiteral("vclquantity"));
    vclquantity->SetValue(1);
    vclquantityunit = NewTypedCombo(quantityRow, QStringLiteral("vclquantityunit"),
                                    {QStringLiteral("付"), QStringLiteral("个"), QStringLiteral("台"), QStringLiteral("架"),
                                     QStringLiteral("克"), QStringLiteral("斤"), QStringLiteral("件")});
    quantityLine->addWidget(vclquantity, 2);
    quantityLine->addWidget(vclquantityunit, 1);
    form->addRow(VtFormLabel(QStringLiteral("数量")), quantityRow);

    vclpurchasecost = NewAmountEdit(page, QStringLiteral("vclpurchasecost"));
    form->addRow(VtFormLabel(QStringLiteral("购买成本")), vclpurchasecost);
    vclcurrid = new TVtCurrencyCombo(page);
    vclcurrid->setObjectName(QStringLiteral("vclcurrid"));
    // The form can be built without a global object; the currency list is then simply not
    // assigned. With one, a new item starts in the base currency.
    if (TGlobalObject *global = VtGlobalObject())
        vclcurrid->AssignObject(global->CurrencyList(), global->Code().SC_BASECURR());
    form->addRow(VtFormLabel(QStringLiteral("货币单位")), vclcurrid);
    vclcurrentvalue = NewAmountEdit(page, QStringLiteral("vclcurrentvalue"));
    form->addRow(VtFormLabel(QStringLiteral("当前价值")), vclcurrentvalue);
    vclmakemodel = NewEdit(page, QStringLiteral("vclmakemodel"));
    form->addRow(VtFormLabel(QStringLiteral("产品型号")), vclmakemodel);
    vclcomment = NewMemo(page, QStringLiteral("vclcomment"));
    form->addRow(VtFormLabel(QStringLiteral("备注")), vclcomment);
    // A new item counts in net worth only when the user says so.
    vclAsAsset = new QCheckBox(QStringLiteral("作为资产统计"), page);
    vclAsAsset->setObjectName(QStringLiteral("vclAsAsset"));
    form->addRow(QString(), vclAsAsset);
    return page;
}

QWidget *TInventoryDlgForm::BuildMoreTab()
{
    auto *page = new QWidget;
    auto *form = NewTabForm(page);
    vclpurchaseat = NewEdit(page, QStringLiteral("vclpurchaseat"));
    form->addRow(VtFormLabel(QStringLiteral("购买地点")), vclpurchaseat);
    vclserialnumber = NewEdit(page, QStringLiteral("vclserialnumber"));
    form->addRow(VtFormLabel(QStringLiteral("产品编号")), vclserialnumber);
    vclwarrantyexpire = new TVtDateEdit(page);
    vclwarrantyexpire->setObjectName(QStringLiteral("vclwarrantyexpire"));
    vclwarrantyexpire->SetDate(TDateTime::Today());
    form->addRow(VtFormLabel(QStringLiteral("保修效期")), vclwarrantyexpire);
    vclinsure = NewEdit(page, QStringLiteral("vclinsure"));
    form->addRow(VtFormLabel(QStringLiteral("财产保险")), vclinsure);
    vclreplacevalue = NewAmountEdit(page, QStringLiteral("vclreplacevalue"));
    form->addRow(VtFormLabel(QStringLiteral("重置成本")), vclreplacevalue);
    vclWarrantyAt = NewEdit(page, QStringLiteral("vclWarrantyAt"));
    form->addRow(VtFormLabel(QStringLiteral("维修地点")), vclWarrantyAt);
    // No places are offered; the combo serves as a free text field and is read through its current
    // text.
    vcllocation = NewTypedCombo(page, QStringLiteral("vcllocation"), {});
    form->addRow(VtFormLabel(QStringLiteral("存放位置")), vcllocation);
    vclservicephone = NewEdit(page, QStringLiteral("vclservicephone"));
    form->addRow(VtFormLabel(QStringLiteral("服务电话")), vclservicephone);
    vclServiceWebsite = NewEdit(page, QStringLiteral("vclServiceWebsite"));
    form->addRow(VtFormLabel(QStringLiteral("服务网址")), vclServiceWebsite);
    vclWarrantyDetails = NewMemo(page, QStringLiteral("vclWarrantyDetails"));
    form->addRow(VtFormLabel(QStringLiteral("维修记录")), vclWarrantyDetails);
    return page;
}

QWidget *TInventoryDlgForm::BuildPhotoTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto *pathRow = new QWidget(page);
    auto *pathLine = new QHBoxLayout(pathRow);
    pathLine->setContentsMargins(0, 0, 0, 0);
    vclphotolocation = NewEdit(pathRow, QStringLiteral("vclphotolocation"));
    btnphotolocation = new QToolButton(pathRow);
    btnphotolocation->setObjectName(QStringLiteral("btnphotolocation"));
    btnphotolocation->setText(QStringLiteral("..."));
    btnphotolocation->setToolTip(QStringLiteral("选择图片"));
    pathLine->addWidget(vclphotolocation, 1);
    pathLine->addWidget(btnphotolocation);
    form->addRow(VtFormLabel(QStringLiteral("图片位置")), pathRow);
    column->addLayout(form);
    Imagephoto = new QLabel(page);
    Imagephoto->setObjectName(QStringLiteral("Imagephoto"));
    Imagephoto->setFixedSize(kPhotoSize);
    Imagephoto->setAlignment(Qt::AlignCenter);
    Imagephoto->setFrameShape(QFrame::StyledPanel);
    Imagephoto->setWordWrap(true);
    column->addWidget(Imagephoto, 0, Qt::AlignHCenter);
    column->addStretch();
    // Puts the "no picture" hint into the label, which must exist by now. An edit replaces it
    // later from InitForm.
    LoadPhoto(QString());
    // The button and the typed path both end in LoadPhoto, so the picture follows the path
    // whichever way it was entered.
    connect(btnphotolocation, &QToolButton::clicked, this, [this] { ChoosePhoto(); });
    // A typed path shows its picture once the edit is left.
    connect(vclphotolocation, &QLineEdit::editingFinished, this, [this] { LoadPhoto(vclphotolocation->text()); });
    return page;
}

// Both fields on this tab are optional. An expense is booked only when account and category are
// both chosen, and its amount is the purchase cost from the first tab.
QWidget *TInventoryDlgForm::BuildPostingTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    lbltransact = new QLabel(QStringLiteral("如果您需要同时记录一笔支出，请填写下列项："), page);
    lbltransact->setObjectName(QStringLiteral("lbltransact"));
    lbltransact->setWordWrap(true);
    column->addWidget(lbltransact);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    vclaccount = new TVtAcctCombo(page);
    vclaccount->setObjectName(QStringLiteral("vclaccount"));
    vclaccount->SetShowNewButton(false);
    vclaccount->SetShowHideAcct(false);
    vclaccount->SetShowWriteOff(false);
    // Only money accounts pay for an item.
    vclaccount->OnFilterAccount = [](TAcctBasicItem *AItem, bool &AAllow) { AAllow = AItem && AItem->IsCashAccount(); };
    form->addRow(VtFormLabel(QStringLiteral("支出账户")), vclaccount);
    vclcategory = new TVtInexCategoryCombo(page);
    vclcategory->setObjectName(QStringLiteral("vclcategory"));
    vclcategory->SetShowIncome(false);
    vclcategory->SetShowExpense(true);
    // The system categories that postings write by themselves are no
    // purchase.
    TInexTransactForm::OrdinaryCategoriesOnly(vclcategory);
    form->addRow(VtFormLabel(QStringLiteral("收支分类")), vclcategory);
    column->addLayout(form);
    auto *note = new QLabel(QStringLiteral("提示：支出金额请在基本信息中的购买成本填写。"), page);
    note->setObjectName(QStringLiteral("lblnote"));
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch();
    // The lists go in after the filters above are set, so a combo that filters while it fills
    // already has its rule.
    if (TGlobalObject *global = VtGlobalObject()) {
        vclaccount->SetComboObject(AcctList(*global));
        vclcategory->SetComboObject(global->InexCategoryList());
    }
    return page;
}

void TInventoryDlgForm::InitForm()
{
    // An add keeps the defaults set while the tabs were built, along with any name the launcher
    // has already put in.
    if (FActionState != asUpdate)
        return;
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    const TInventoryItem &item = *FTempObject;
    vclname->setText(item.Name());
    TInventory names(&global);
    // The name is looked up by ID and not taken from item.TypeName(), which SaveInventoryInput may
    // have set to the first-level class instead of the item's own type.
    const QString typeName = names.GetTypeName(item.TypeID());
    vcltypeid->SetValue(QString::number(item.TypeID()));
    vcltypeid->setText(typeName);
    vcltypeid->SetVerifyText(typeName);
    vclpurchasedate->SetDate(item.PurchaseDate());
    vclquantity->SetValue(item.Quantity().ToDouble());
    // The unit goes in as text, since a stored unit need not be one of the listed seven.
    vclquantityunit->setEditText(item.QuantityUnit());
    vclpurchasecost->SetValue(item.PurchaseCost().ToDouble());
    // A currency missing from the list is assigned by its bare ID with an empty text, so such an
    // item can still be opened.
    if (global.CurrencyList()->HasItemID(item.CurrID()))
        vclcurrid->AssignObject(global.CurrencyList(), item.CurrID());
    else
        vclcurrid->AssignValue(item.CurrID(), QString());
    vclcurrentvalue->SetValue(item.CurrentValue().ToDouble());
    vclmakemodel->setText(item.MakeModel());
    vclcomment->setPlainText(item.Comment());
    vclAsAsset->setChecked(item.AsAssetDebt());
    vclpurchaseat->setText(item.PurchaseAt());
    vclserialnumber->setText(item.SerialNumber());
    vclwarrantyexpire->SetDate(item.WarrantyExpire());
    vclinsure->setText(item.Insure());
    vclreplacevalue->SetValue(item.ReplaceValue().ToDouble());
    vclWarrantyAt->setText(item.WarrantyAt());
    vcllocation->setEditText(item.Location());
    vclservicephone->setText(item.ServicePhone());
    vclServiceWebsite->setText(item.ServiceWebsite());
    vclWarrantyDetails->setPlainText(item.WarrantyDetails());
    vclphotolocation->setText(item.PhotoLocation());
    LoadPhoto(item.PhotoLocation());
    // Without a living expense the posting tab stays blank, as for a new item. Otherwise its
    // account and category are preselected, and UpdateItem compares the user's choice with them.
    if (IsRecordedExpense(item.TranRecordID(), global)) {
        TExpenseTransact expense(&global);
        expense.LoadByID(item.TranRecordID());
        vclaccount->AssignObject(AcctList(global), expense.AcctIDA());
        vclcategory->AssignObject(global.InexCategoryList(), expense.CategoryID());
        lbltransact->setText(QStringLiteral("该物品已进行了收支记账，您可以进行修改。如要删除，将账户和收支分类同时置为空即可。"));
    }
}

// Stops at the first failing field, brings its tab to the front and puts the hint on the field. It
// has to pass before SaveInventoryInput, which takes the values as they are.
bool TInventoryDlgForm::CheckInventoryInput()
{
    // A name of blanks only counts as empty, which agrees with the trimmed name that gets stored.
    if (vclname->text().trimmed().isEmpty()) {
        pgcinventory->setCurrentIndex(0);
        HintError(vclname, QStringLiteral("名称必须填写！"));
        return false;
    }
    if (vclcurrid->IntValue() <= 0) {
        pgcinventory->setCurrentIndex(0);
        HintError(vclcurrid, QStringLiteral("币种必须选择！"));
        return false;
    }
    // An empty or non-numeric value converts to 0, so an untouched combo fails here too.
    if (vcltypeid->Value().toInt() <= 0) {
        pgcinventory->setCurrentIndex(0);
        HintError(vcltypeid, QStringLiteral("分类必须选择！"));
        return false;
    }
    return true;
}

// Fills only FTempObject; neither the list nor the database is touched. After a refused OK it
// simply runs again and overwrites the values of the previous attempt.
void TInventoryDlgForm::SaveInventoryInput()
{
    TInventoryItem &item = *FTempObject;
    TInventory names(&VtRequireGlobal(VtGlobalObject()));
    item.SetName(vclname->text().trimmed());
    item.SetTypeID(vcltypeid->Value().toInt());
    item.SetTypeName(names.GetTypeName(item.TypeID()));
    // A node picked in the tree gives the class path, walked up from it; the
    // first-level class names the item's class on the items page. Without a
    // pick the stored path stays.
    QTreeWidgetItem *node = vcltypeid->Tree()->currentItem();
    // The tree's current node counts only if it is the type held by the combo; a node merely left
    // current must not supply the path of another type.
    if (node && node->data(0, Qt::UserRole).toInt() == item.TypeID()) {
        // If the levels run 2, 1, 0 on the way up from type 12 through 5 to 1, the path becomes
        // {1, 5, 12, 0}. Unused levels stay 0.
        int path[4] = {0, 0, 0, 0};
        for (QTreeWidgetItem *n = node; n; n = n->parent()) {
            const int level = VtTypeNodeLevel(n);
            // Only four levels have a place in the item. A deeper node is left out of the path,
            // though TypeID still names it.
            if (level < 4)
                path[level] = n->data(0, Qt::UserRole).toInt();
            // The topmost ancestor ends the walk, and its text replaces the type name set above.
            if (!n->parent())
                item.SetTypeName(n->text(0));
        }
        item.SetTypeID0(path[0]);
        item.SetTypeID1(path[1]);
        item.SetTypeID2(path[2]);
        item.SetTypeID3(path[3]);
    }
    item.SetQuantity(EditMoney(vclquantity));
    item.SetPurchaseCost(EditMoney(vclpurchasecost));
    item.SetCurrentValue(EditMoney(vclcurrentvalue));
    item.SetReplaceValue(EditMoney(vclreplacevalue));
    item.SetQuantityUnit(vclquantityunit->currentText().trimmed());
    item.SetCurrID(vclcurrid->IntValue());
    item.SetPurchaseAt(vclpurchaseat->text());
    // The time of day is dropped, so the item and its expense carry the plain purchase date.
    item.SetPurchaseDate(vclpurchasedate->Date().DateOnly());
    item.SetMakeModel(vclmakemodel->text().trimmed());
    item.SetSerialNumber(vclserialnumber->text().trimmed());
    item.SetWarrantyExpire(vclwarrantyexpire->Date());
    item.SetServicePhone(vclservicephone->text());
    item.SetInsure(vclinsure->text());
    item.SetLocation(vcllocation->currentText().trimmed());
    item.SetPhotoLocation(vclphotolocation->text().trimmed());
    item.SetComment(vclcomment->toPlainText());
    item.SetWarrantyAt(vclWarrantyAt->text());
    item.SetServiceWebsite(vclServiceWebsite->text());
    item.SetAsAssetDebt(vclAsAsset->isChecked());
    item.SetWarrantyDetails(vclWarrantyDetails->toPlainText());
}

bool TInventoryDlgForm::PostingChosen() const
{
    const TVtCode &code = VtRequireGlobal(VtGlobalObject()).Code();
    // Both choices are required. An ID below its range, such as 0 for an empty combo, means not
    // chosen, so an account without a category books nothing.
    return vclaccount->IntValue() >= code.SC_AccountLow() && vclcategory->IntValue() >= code.SC_InExLow();
}

// Reads date, cost and name from FTempObject, so SaveInventoryInput must have run first. It serves
// a new expense as well as a loaded one, where fields not set here keep their values.
void TInventoryDlgForm::FillExpense(TExpenseTransact &ATran) const
{
    ATran.SetTranDate(FTempObject->PurchaseDate().DateOnly());
    ATran.SetAcctIDA(vclaccount->IntValue());
    ATran.SetCategoryID(vclcategory->IntValue());
    // The payment stands on the credit side of account A: a cost of 300 gives debit 0 and credit
    // 300. The debit is cleared explicitly because a loaded expense may bring its own.
    ATran.SetDebitA(Money());
    ATran.SetCreditA(FTempObject->PurchaseCost());
    ATran.SetComment(QStringLiteral("购买") + FTempObject->Name());
}

void TInventoryDlgForm::RefuseExpense(const TExpenseTransact &ATran)
{
    // Shows the posting tab first, so the hint appears on a visible field. The message comes from
    // the very object whose write was refused.
    pgcinventory->setCurrentIndex(3);
    HintError(vclaccount, ATran.RulesErrorMsg());
}

bool TInventoryDlgForm::IsDuplicate(int AExceptID)
{
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    const TInventoryItem &item = *FTempObject;
    // For an update the item itself is left out of the count, otherwise it would be its own
    // duplicate. An add passes 0 and is compared with all rows.
    const QVariant found =
        AExceptID > 0
            ? global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ObjeInventory WHERE InventoryID<>:ID AND "
                                                "InventoryName=:Name AND MakeModel=:Model AND SerialNumber=:Serial"),
                                 QVariantList{AExceptID, item.Name(), item.MakeModel(), item.SerialNumber()})
            : global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ObjeInventory WHERE InventoryName=:AName AND "
                                                "MakeModel=:AModel AND SerialNumber=:ASerial"),
                                 QVariantList{item.Name(), item.MakeModel(), item.SerialNumber()});
    // Name, model and serial number must all be equal: two items with the same name and model but
    // different serial numbers are both accepted.
    if (NullToInt(found) <= 0)
        return false;
    pgcinventory->setCurrentIndex(0);
    HintError(vclname, QStringLiteral("已存在名称、产品型号、产品编号相同的物品了！"));
    return true;
}

TInventoryItem *TInventoryDlgForm::AddItem()
{
    if (!CheckInventoryInput())
        return nullptr;
    SaveInventoryInput();
    if (IsDuplicate(0))
        return nullptr;
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    TInventory *list = global.InventoryList();
    // The item joins the list before the write, since it is this object that gets written. Any
    // failure below must therefore take it out again.
    auto *item = list->Add<TInventoryItem>();
    item->Assign(*FTempObject);
    const bool post = PostingChosen();
    // Declared outside the transaction because the catch block still needs it for the message of
    // the broken rule.
    TExpenseTransact expense(&global);
    int acct = 0;
    bool refused = false;
    try {
        // Expense and item are written together or not at all. The expense goes first, since its
        // new TranID has to be in the item when the item is written.
        VtInTrans(global, kUnit, QStringLiteral("TInventoryDlgForm.AddItem"), [&] {
            if (post) {
                FillExpense(expense);
                if (!expense.Add())
                    RaiseRefused(refused);
                item->SetTranRecordID(expense.TranID());
                acct = expense.AcctIDA();
            } else {
                item->SetTranRecordID(0);
            }
            item->Add();
        });
    } catch (...) {
        // The rollback covers only the database, so the list entry is removed by hand, whatever
        // the cause. A refusal then becomes a hint and null; other errors go on to the caller.
        list->Delete(item->Index());
        if (!refused)
            throw;
        RefuseExpense(expense);
        return nullptr;
    }
    // Taken over only after the transaction has succeeded; it stays 0 when no expense was booked.
    FAcctResult = acct;
    // Brings back what the write set on the list's item, such as TranRecordID.
    FTempObject->Assign(*item);
    FDlResult = item;
    return item;
}

TInventoryItem *TInventoryDlgForm::UpdateItem()
{
    if (!CheckInventoryInput())
        return nullptr;
    SaveInventoryInput();
    // This is a reference to FTempObject, not a second object: what the transaction sets here
    // stays in the form unless the catch block puts it back.
    TInventoryItem &copy = *FTempObject;
    if (IsDuplicate(copy.ID()))
        return nullptr;
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    const TVtCode &code = global.Code();

    // What becomes of the expense is settled before anything is written. A
    // TranRecordID that no longer names an expense (deleted in a register)
    // counts as none: nothing else is ever rewritten or deleted through it.
    int recorded = copy.TranRecordID();
    if (recorded > 0 && !IsRecordedExpense(recorded, global))
        recorded = 0;
    // A living expense with both fields chosen is repointed if either differs: booked on account
    // 1001, now 1002, gives Repoint. With both fields empty it is removed. Without a living
    // expense, two choices give AddNew. The rest is None, including an expense with only one field
    // cleared, which stays as it is.
    enum { None, Repoint, Remove, AddNew } action = None;
    const bool post = PostingChosen();
    if (recorded > 0 && post) {
        TExpenseTransact old(&global);
        old.LoadByID(recorded);
        if (old.AcctIDA() != vclaccount->IntValue() || old.CategoryID() != vclcategory->IntValue())
            action = Repoint;
    } else if (recorded > 0 && vclaccount->IntValue() < code.SC_AccountLow()
               && vclcategory->IntValue() < code.SC_InExLow()) {
        action = Remove;
    } else if (recorded <= 0 && post) {
        action = AddNew;
    }

    TExpenseTransact expense(&global);
    // Keeps the link exactly as stored, even one that no longer names an expense, for the catch
    // block to restore.
    const int storedRecord = copy.TranRecordID();
    bool refused = false;
    try {
        VtInTrans(global, kUnit, QStringLiteral("TInventoryDlgForm.UpdateItem"), [&] {
            switch (action) {
            case Repoint:
                // Loads the booked transaction first, so Modify changes that record and the fields
                // FillExpense does not set survive.
                expense.LoadByID(recorded);
                FillExpense(expense);
                expense.SetUpdateTime(TDateTime::Now());
                if (!expense.Modify())
                    RaiseRefused(refused);
                break;
            case Remove:
                expense.LoadByID(recorded);
                if (!expense.Delete())
                    RaiseRefused(refused);
                // Clears the link within the same transaction, so the stored item never points to
                // the deleted expense.
                copy.SetTranRecordID(0);
                break;
            case AddNew:
                FillExpense(expense);
                if (!expense.Add())
                    RaiseRefused(refused);
                copy.SetTranRecordID(expense.TranID());
                break;
            case None:
                // A link to a vanished expense is cleaned up to 0 on this occasion; a living one
                // is left alone.
                if (recorded <= 0)
                    copy.SetTranRecordID(0);
                break;
            }
            copy.Update();
        });
    } catch (...) {
        // A rollback restores the database but not this object. If removing expense 57 succeeded
        // and the item's update then failed, the link would be 0 while 57 still exists, and a
        // later OK with both fields chosen would book a second expense.
        copy.SetTranRecordID(storedRecord);
        if (!refused)
            throw;
        RefuseExpense(expense);
        return nullptr;
    }
    // The list holds the items added or edited since the book opened.
    TInventory *list = global.InventoryList();
    auto *item = static_cast<TInventoryItem *>(list->FindItemID(copy.ID()));
    // An item edited for the first time since the book opened is not in the list yet and is added
    // now, after the write has succeeded.
    if (!item)
        item = list->Add<TInventoryItem>();
    item->Assign(copy);
    // The caller gets the list's object, since FTempObject belongs to the dialog and goes away
    // with it.
    FDlResult = item;
    return item;
}

bool TInventoryDlgForm::LoadPhoto(const QString &AFileName)
{
    // A path that names no file here (one from another computer) keeps its
    // text and shows no picture.
    QImage image;
    if (!AFileName.isEmpty() && QFileInfo(AFileName).isFile()) {
        QImageReader reader(AFileName);
        // Applies the orientation stored in the file, so photos taken with a turned camera appear
        // upright.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    // The image is null for an empty path, a missing file and a file that cannot be decoded. The
    // path edit is not touched in any of these cases.
    if (image.isNull()) {
        Imagephoto->setPixmap(QPixmap());
        Imagephoto->setText(AFileName.isEmpty() ? QStringLiteral("没有图片。点击“...”选择物品的照片。")
                                                : QStringLiteral("找不到这个图片文件。"));
        return false;
    }
    // A QLabel shows either text or a pixmap, and the later call wins. The text must be cleared
    // first here; the other way round the picture would vanish.
    Imagephoto->setText(QString());
    // The longer side decides the scale: 4000 by 3000 is limited by the height and becomes about
    // 314 by 236. A smaller picture is enlarged to fit.
    Imagephoto->setPixmap(QPixmap::fromImage(
        image.scaled(kPhotoSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void TInventoryDlgForm::ChoosePhoto()
{
    QFileDialog dialog(this, QStringLiteral("请选择图片："));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif)"), QStringLiteral("所有文件 (*)")});
    // A cancelled choice leaves the path and the picture as they were.
    if (VtExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    vclphotolocation->setText(dialog.selectedFiles().first());
    // Setting the text from code does not emit editingFinished, so the picture has to be loaded
    // explicitly.
    LoadPhoto(vclphotolocation->text());
}

void TInventoryDlgForm::OkClicked()
{
    TInventoryItem *result = FActionState == asUpdate ? UpdateItem() : AddItem();
    // Null means that a check or the ledger refused the input and the hint is already shown; the
    // dialog stays open for a correction.
    if (result)
        accept();
}

// ---------------------------------------------------------------------------

TInventoryItem *ShowAddInventoryDlg(const QString &AName, QWidget *AParent)
{
    TInventoryDlgForm dialog(AParent);
    dialog.vclname->setText(AName);
    dialog.FActionState = asAdd;
    dialog.InitForm();
    VtExecModal(dialog);
    // Null after a cancel. Otherwise the item belongs to the global inventory list, and the caller
    // must not delete it.
    return dialog.FDlResult;
}

int ShowAddInventoryForAccountDlg(QWidget *AParent)
{
    TInventoryDlgForm dialog(AParent);
    dialog.FActionState = asAdd;
    dialog.InitForm();
    VtExecModal(dialog);
    // Returns the account the purchase was booked on. The result is 0 after a cancel and also when
    // the item was saved without an expense.
    return dialog.FDlResult ? dialog.FAcctResult : 0;
}

TInventoryItem *ShowEditInventoryDlg(int AInventoryID, QWidget *AParent)
{
    TInventoryDlgForm dialog(AParent);
    dialog.FActionState = asUpdate;
    // The record is loaded before InitForm, which copies FTempObject into the widgets. If the ID
    // stays at 0 or below, no such item was found and the dialog is not shown.
    dialog.TempObject()->AssignFromDB(AInventoryID);
    if (dialog.TempObject()->ID() <= 0)
        return nullptr;
    dialog.InitForm();
    VtExecModal(dialog);
    return dialog.FDlResult;
}

bool AskDeleteInventory(int AInventoryID)
{
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    const QVariant name = global.SqlOneValue(
        QStringLiteral("SELECT InventoryName FROM ObjeInventory WHERE  InventoryID=:InventoryID"), QVariantList{AInventoryID});
    // No such row: returns false without asking anything, the same answer as when the user
    // declines.
    if (name.isNull())
        return false;
    if (ShowMessageDlg(QStringLiteral("确实要删除") + NullToStr(name) + QStringLiteral("吗？"), mtInformation,
                       TMsgDlgButtons(mbYes) | mbNo) != mrYes)
        return false;
    global.ExecSql(QStringLiteral("Delete FROM ObjeInventory WHERE InventoryID=:InventoryID"), QVariantList{AInventoryID});
    // The list holds only what was added or edited since the book opened;
    // a deleted item has no place in it. Its expense stays in the book.
    if (TInventory *list = global.InventoryList())
        list->DeleteByID(AInventoryID);
    return true;
}
