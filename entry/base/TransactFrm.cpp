#include "TransactFrm.h"

#include "VtAccount.h"
#include "VtBook.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtListComboBox.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectContact.h"
#include "VtTranProtect.h"
#include "VtTranProtectDate.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"
#include "VtUiServices.h"
#include "InveHeldList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QScopedValueRollback>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("TransactFrm");

// A row's label; a row without a caption (a row of options) has an empty one.
QLabel *RowLabel(QWidget *parent, const QString &text)
{
    return new QLabel(text.isEmpty() ? QString() : VtFormLabel(text), parent);
}

} // namespace

TTransactForm::TTransactForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("新增记录"));
    auto *content = new QVBoxLayout(TitleBar);

    pnlmain = new QWidget(TitleBar);
    pnlmain->setObjectName(QStringLiteral("pnlmain"));
    content->addWidget(pnlmain);
    auto *mainBox = new QVBoxLayout(pnlmain);
    mainBox->setContentsMargins(0, 0, 0, 0);

    lblaction = new QLabel(QStringLiteral("收支记账"), pnlmain);
    lblaction->setObjectName(QStringLiteral("lblaction"));
    lblaction->hide();
    mainBox->addWidget(lblaction);

    MainLayout = new QFormLayout();
    MainLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    mainBox->addLayout(MainLayout);

    vcltrandate = new TVtDateEdit(pnlmain);
    vcltrandate->setObjectName(QStringLiteral("vcltrandate"));
    AddMainRow(QStringLiteral("日期"), vcltrandate);

    vclacctida = new TVtAcctCombo(pnlmain);
    vclacctida->setObjectName(QStringLiteral("vclacctida"));
    AddMainRow(QStringLiteral("账户"), vclacctida);

    vclamounta = new TVtCalcEdit(pnlmain);
    vclamounta->setObjectName(QStringLiteral("vclamounta"));
    VtSetTextRole(vclamounta, QStringLiteral("money"));
    // Amounts show two decimals.
    vclamounta->SetDisplayFormat(QStringLiteral(",0.00"));
    AddMainRow(QStringLiteral("金额"), vclamounta);

    vclcontactid = new TVtContactCombo(pnlmain);
    vclcontactid->setObjectName(QStringLiteral("vclcontactid"));
    vclcontactid->SetDirectInput(true);
    vclcontactid->SetFindTextHint(QStringLiteral("输入拼音首字母"));
    AddMainRow(QStringLiteral("人员"), vclcontactid);

    vclcomment = new TVtMemoCombo(pnlmain);
    vclcomment->setObjectName(QStringLiteral("vclcomment"));
    AddMainRow(QStringLiteral("备注"), vclcomment);

    // The fold panel sits at the bottom of the main part.
    pnlexpand = new QWidget(pnlmain);
    pnlexpand->setObjectName(QStringLiteral("pnlexpand"));
    ExpandLayout = new QFormLayout(pnlexpand);
    ExpandLayout->setContentsMargins(0, 0, 0, 0);
    ExpandLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    mainBox->addWidget(pnlexpand);

    vclTrantag = new TVtListComboBox(pnlexpand);
    vclTrantag->setObjectName(QStringLiteral("vclTrantag"));
    vclTrantag->SetDirectInput(true);
    AddExpandRow(QStringLiteral("标签"), vclTrantag);
    connect(vclTrantag, &TVtListComboBox::BeforeDropDown, this, &TTransactForm::vclTrantagDropDown);

    // The button bar: 确认 (default), 保存并继续, 取消, and the fold toggle.
    QDialogButtonBox *bar = AddButtonBar();
    vclconfirm = OkButton();
    vclconfirm->setText(QStringLiteral("确认"));
    vclconfirm->setObjectName(QStringLiteral("vclconfirm"));
    vclcancel = CancelButton();
    vclcancel->setText(QStringLiteral("取消"));
    vclcancel->setObjectName(QStringLiteral("vclcancel"));
    disconnect(vclcancel, nullptr, this, nullptr);
    connect(vclcancel, &QPushButton::clicked, this, &TTransactForm::vclcancelClick);
    vclcontinueadd = bar->addButton(QStringLiteral("保存并继续"), QDialogButtonBox::ActionRole);
    vclcontinueadd->setObjectName(QStringLiteral("vclcontinueadd"));
    vclcontinueadd->setAutoDefault(false);
    connect(vclcontinueadd, &QPushButton::clicked, this, &TTransactForm::vclcontinueaddClick);

    vclexpand = new TVtExpandButton(TitleBar);
    vclexpand->setObjectName(QStringLiteral("vclexpand"));
    vclexpand->setToolTip(QStringLiteral("点击输入标签等更多内容！"));
    vclexpand->setText(QStringLiteral("更多"));
    vclexpand->setFocusPolicy(Qt::StrongFocus);
    content->addWidget(vclexpand, 0, Qt::AlignLeft);
    connect(vclexpand, &QAbstractButton::clicked, this, &TTransactForm::vclexpandClick);

    // The form previews the keys: Alt+Enter, Alt+O and Alt+X act on release
    // wherever the focus is inside the dialog.
    qApp->installEventFilter(this);

    // FormCreate.
    FAsPanel = false;
    FTotalAdd = 0;
    if (TGlobalObject *global = VtGlobalObject())
        vcltrandate->SetDate(global->PreviousRecordDate());
    // The fold panel starts shut; the toggle opens it for the tag and the
    // other less used fields.
    Collapse();
}

TTransactForm::~TTransactForm()
{
    qApp->removeEventFilter(this);
}

TGlobalObject &TTransactForm::Global() const
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        throw EVtError(QStringLiteral("没有打开的账簿"));
    return *global;
}

// ---------------------------------------------------------------------------
// Layout helpers

void TTransactForm::AddMainRow(const QString &ALabel, QWidget *AField, int ARow)
{
    AField->setParent(pnlmain);
    MainLayout->insertRow(ARow, RowLabel(pnlmain, ALabel), AField);
}

void TTransactForm::AddExpandRow(const QString &ALabel, QWidget *AField)
{
    AField->setParent(pnlexpand);
    ExpandLayout->addRow(RowLabel(pnlexpand, ALabel), AField);
}

int TTransactForm::MainRowOf(QWidget *AField) const
{
    int row = -1;
    QFormLayout::ItemRole role;
    MainLayout->getWidgetPosition(AField, &row, &role);
    return row;
}

void TTransactForm::SetRowVisible(QWidget *AField, bool AVisible)
{
    AField->setVisible(AVisible);
    for (QFormLayout *layout : {MainLayout, ExpandLayout}) {
        if (QWidget *label = layout->labelForField(AField))
            label->setVisible(AVisible);
    }
    // Shown, the dialog grows or shrinks with its rows and stays on the screen.
    FitToScreen();
}

QString TTransactForm::TitlePrefix() const
{
    return FActionState == asUpdate ? QStringLiteral("修改记录-") : QStringLiteral("新增记录-");
}

void TTransactForm::HintFormError(const QString &AText)
{
    HintError(RuleField(AText), AText);
}

QWidget *TTransactForm::RuleField(const QString &AMessage) const
{
    // The words of a refusal, most particular first, and the fields (by
    // design name) that hold what they speak of; the first one shown wins.
    struct TRuleWords
    {
        const char *Words;
        std::initializer_list<const char *> Fields;
    };
    static const TRuleWords kRules[] = {
        {"对方账户币种", {"vclcurridb", "vclacctidb"}},
        {"对方账户", {"vclacctidb"}},
        {"资金账户", {"vclacctidb"}},
        {"账户币种", {"vclcurrida", "vclacctida"}},
        {"币种", {"vclcurrida", "vclcurridb"}},
        {"收支类", {"vclcategoryid", "vclcategory", "vclinex"}},
        {"收支", {"vclcategoryid", "vclcategory", "vclinex"}},
        {"对象", {"vclobjeida"}},
        {"批次", {"btnInveLots"}},
        {"卖出数量之和", {"btnInveLots"}},
        {"日期", {"vcltrandate"}},
        {"数量", {"vclquantity", "vclquantitya"}},
        {"金额", {"vclamounta"}},
    };
    const auto shown = [this](const char *AName) -> QWidget * {
        auto *w = findChild<QWidget *>(QString::fromLatin1(AName));
        return w && w->isVisibleTo(this) && w->isEnabled() ? w : nullptr;
    };
    for (const TRuleWords &rule : kRules) {
        if (!AMessage.contains(QString::fromUtf8(rule.Words)))
            continue;
        for (const char *name : rule.Fields)
            if (QWidget *w = shown(name))
                return w;
    }
    return vclacctida;
}

void TTransactForm::HintFormInfo(const QString &AText)
{
    // Above the buttons, pointing down at 保存并继续, and letting clicks
    // through: the user works on at once, and a click on a control the
    // balloon lies over (更多, 建立计划, the next save) does what the control
    // says instead of only closing the balloon.
    constexpr int kWidth = 240;
    if (TVtHintBalloon *balloon = HintBalloon->ShowTextHintBalloon(bmtInfo, QStringLiteral("提示"), AText, kWidth, 0, 0,
                                                                   vclcontinueadd, bapTopLeft))
        balloon->LetClicksThrough();
}

Money TTransactForm::AmountValue() const
{
    return Money::FromDouble(vclamounta->Value());
}

void TTransactForm::SetAmountValue(Money AValue)
{
    vclamounta->SetValue(AValue.ToDouble());
}

bool TTransactForm::IsAccountID(int AID) const
{
    return AID >= Global().Code().SC_AccountLow() && AcctList(Global())->ExistAcct(AID);
}

bool TTransactForm::IsCategoryID(int AID) const
{
    return AID >= Global().Code().SC_InExLow();
}

bool TTransactForm::IsCurrencyID(int AID) const
{
    return AID >= Global().Code().SC_CurrencyLow();
}

void TTransactForm::ArrangeTabOrder()
{
    QList<QWidget *> order;
    for (QFormLayout *layout : {MainLayout, ExpandLayout}) {
        for (int row = 0; row < layout->rowCount(); ++row) {
            QLayoutItem *item = layout->itemAt(row, QFormLayout::FieldRole);
            if (!item)
                continue;
            QWidget *w = item->widget();
            if (!w)
                continue;
            if (w->focusPolicy() != Qt::NoFocus) {
                order << w;
                continue;
            }
            // A row of several controls (radio buttons) in a container.
            for (QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (child->focusPolicy() != Qt::NoFocus)
                    order << child;
        }
    }
    order << vclexpand << vclconfirm << vclcontinueadd << vclcancel;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TTransactForm::AlignLabels()
{
    // The main part and the fold panel are two forms; one label width keeps
    // their fields in one column.
    QList<QWidget *> labels;
    int width = 0;
    for (QFormLayout *layout : {MainLayout, ExpandLayout}) {
        for (int row = 0; row < layout->rowCount(); ++row) {
            if (QLayoutItem *item = layout->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
                labels << item->widget();
                width = qMax(width, item->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget *label : std::as_const(labels)) {
        label->setMinimumWidth(width);
        // The text stays where the style puts a form label's text.
        if (auto *text = qobject_cast<QLabel *>(label))
            text->setAlignment(MainLayout->labelAlignment());
    }
}

// ---------------------------------------------------------------------------
// Set-up

void TTransactForm::InitForm(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                             int ASenderID, int ARow, bool ATypeChanged)
{
    FSenderType = ASenderType;
    FActionState = AAction;
    FTransact = &ATransact;
    FGrid = AGrid;
    FRow = ARow;
    FSenderID = ASenderID;
    FTypeChanged = ATypeChanged;

    FTempObject = CreateTransact(ATransact.TranType());
    FTempObject->Assign(ATransact);
    FOrginObject = CreateTransact(ATransact.TranType());
    FOrginObject->Assign(ATransact);

    TopicID = VtEnumName(ATransact.TranType()).toUpper();
    ArrangeTabOrder();
    AlignLabels();
    WireFieldChanges();

    FFiguresLive = false;
    InitVcl();
    if (FActionState == asAdd)
        InitAdd();
    else if (FActionState == asUpdate)
        InitUpdate();
    RememberFigureInputs();
    FFiguresLive = true;
}

void TTransactForm::WireFieldChanges()
{
    if (FFieldsWired)
        return;
    FFieldsWired = true;
    // The dialog's own fields; a picker's drop-down list is a window of its
    // own and reports through its picker.
    const auto own = [this](QWidget *AField) { return AField->window() == window(); };
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (own(edit))
            connect(edit, &QLineEdit::editingFinished, this, &TTransactForm::FollowFields);
    for (TVtListCombo *picker : findChildren<TVtListCombo *>())
        if (own(picker))
            connect(picker, &TVtListCombo::Select, this, [this](int) { FollowFields(); });
    for (QComboBox *box : findChildren<QComboBox *>())
        if (own(box))
            connect(box, &QComboBox::currentIndexChanged, this, [this](int) { FollowFields(); });
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        if (own(button) && button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, [this](bool) { FollowFields(); });
}

void TTransactForm::FollowFields()
{
    if (!FFiguresLive || FWorkingOut)
        return;
    const QScopedValueRollback<bool> working(FWorkingOut, true);
    WorkOutFigures();
}

void TTransactForm::InitVcl()
{
    const QString name = GetTranTypeName(FTransact->TranType());
    if (FActionState == asAdd)
        SetFormTitle(QStringLiteral("新增记录-") + name);
    else if (FActionState == asUpdate)
        SetFormTitle(QStringLiteral("修改记录-") + name);
    lblaction->setText(name);
    vclcontactid->ClearValue();
    vclacctida->ClearValue();
    vclamounta->Clear();
    vclcomment->clear();
    vclTrantag->ClearValue();
}

void TTransactForm::InitAdd()
{
    if (FTempObject->AcctIDA() >= Global().Code().SC_AccountLow())
        vclacctida->AssignObject(AcctList(Global()), FTempObject->AcctIDA());
    SetAmountValue(Money());
    if (FSenderType == tsPlan) {
        // A schedule being executed: the dialog shows the plan's record and
        // "确认" adds it as a new one.
        InitUpdate();
        SetFormTitle(QStringLiteral("执行财务计划"));
    }
}

void TTransactForm::InitUpdate()
{
    vclcontinueadd->hide();
    vclcontinueadd->setEnabled(false);
    if (FTempObject->AcctIDA() >= Global().Code().SC_AccountLow())
        vclacctida->AssignObject(AcctList(Global()), FTempObject->AcctIDA());
    vclcontactid->setText(FTempObject->Payee());
    vclcontactid->SetVerifyText(FTempObject->Payee());
    vcltrandate->SetDate(FTempObject->TranDate());
    vclcomment->setText(FTempObject->Comment());
    vclTrantag->setText(FTempObject->TranTag());
    if (VtTranDateProtected(FTempObject->TranDate())) {
        vclconfirm->setEnabled(false);
        SetFormTitle(VtTranProtectMessage());
    }
}

// ---------------------------------------------------------------------------
// Checks and values

bool TTransactForm::VerifyVcl()
{
    // A typed name, number or date the fields cannot take stops the save
    // before anything reads them.
    if (!CheckTypedFields())
        return false;
    // The figures are those of the fields as they are saved, whichever was
    // typed last.
    FollowFields();
    bool result = true;
    Verify(result);
    return result && ConfirmSave();
}

void TTransactForm::Verify(bool &AResult)
{
    if (vclacctida->IntValue() < Global().Code().SC_AccountLow()) {
        HintError(vclacctida, QStringLiteral("请选择账户！"));
        AResult = false;
    }
}

void TTransactForm::EvalFromVcl()
{
    FTempObject->ClearData();
    FTempObject->SetTranDate(vcltrandate->Date());
    FTempObject->SetAcctIDA(vclacctida->IntValue());
    FTempObject->SetPayee(vclcontactid->text().trimmed());
    FTempObject->SetComment(vclcomment->text());
    FTempObject->SetTranTag(vclTrantag->text().trimmed());
    if (FSenderType == tstRegister)
        FTempObject->SetBookID(FSenderID);
}

// ---------------------------------------------------------------------------
// Saving

bool TTransactForm::AddRecord()
{
    if (!VerifyVcl())
        return false;
    EvalFromVcl();
    // Once a record is saved the launcher reports success, whatever a later
    // save of the same dialog says.
    if (!FTempObject->Add()) {
        HintFormError(FTempObject->RulesErrorMsg());
        return false;
    }
    HandOverSaved();
    VtNotifyRecordAdded(FTransact->TranID());
    if (FContinueAdd) {
        FTempObject->Assign(*FOrginObject);
        // Assign copies a record's fields, not the lots a sell picked by
        // hand: the next entry starts with none, as the caller's object.
        if (auto *trade = dynamic_cast<TInveSellBuyTransact *>(FTempObject.get()))
            trade->SoldLots().clear();
    }
    Global().ContactList()->QuickAdd(vclcontactid->text(), QStringLiteral("未分类"));
    return true;
}

bool TTransactForm::UpdateRecord()
{
    if (!VerifyVcl())
        return false;
    EvalFromVcl();
    if (!ConfirmHoldingChange()) {
        // What the values wrote on the way (a sell's picked lots) goes too.
        FDeclinedSave = true;
        return false;
    }
    FTempObject->SetUpdateTime(TDateTime::Now());
    if (!FTempObject->Modify()) {
        HintFormError(FTempObject->RulesErrorMsg());
        return false;
    }
    HandOverSaved();
    VtNotifyRecordChanged(FTransact->TranID());
    return true;
}

bool TTransactForm::ConfirmHoldingChange()
{
    const auto *trade = dynamic_cast<const TInveSellBuyTransact *>(FTempObject.get());
    if (!trade || FTempObject->TranID() <= 0)
        return true;
    TGlobalObject &global = Global();
    auto q = global.OpenSql(QStringLiteral("SELECT AcctIDA,ObjeIDA,TranDate,Quantity FROM TranRecord WHERE TranID=:TranID"),
                            QVariantList{FTempObject->TranID()});
    if (q->IsEmpty()) {
        global.CloseSql(q);
        return true;
    }
    THoldingChange change;
    change.TranID = FTempObject->TranID();
    change.OldAcctID = NullToInt(q->Fields(0).Value());
    change.OldObjeID = NullToInt(q->Fields(1).Value());
    const TDateTime oldDate = NullToDateTime(q->Fields(2).Value());
    const Money oldQuantity = NullToCurr(q->Fields(3).Value());
    global.CloseSql(q);
    change.AcctID = FTempObject->AcctIDA();
    change.ObjeID = FTempObject->ObjeIDA();
    change.Date = FTempObject->TranDate();
    // Signed as the record will store it.
    const bool decreasing = trade->SellBuyFlag() == ssbSell
                            || (dynamic_cast<const TInveAdjustTransact *>(trade) && FTempObject->CParam() != 0);
    change.Quantity = decreasing ? -FTempObject->Quantity().Abs() : FTempObject->Quantity().Abs();
    if (change.AcctID == change.OldAcctID && change.ObjeID == change.OldObjeID
        && change.Date.DateOnly() == oldDate.DateOnly() && change.Quantity == oldQuantity)
        return true;
    return VtConfirmHoldingChange(global, change);
}

void TTransactForm::NoteRecostedPicks(bool ASaved)
{
    VtNoteRecostedPicks(*FTempObject, ASaved);
}

void TTransactForm::HandOverSaved()
{
    FSuccess = true;
    if (FTempObject->AcctIDB() >= Global().Code().SC_AccountLow() && FTempObject->AcctIDB() == FSenderID)
        SwapAcctSides(*FTempObject);
    // The grid gets the caller's object still holding its values from before
    // the save.
    PushToSenderGrid();
    FTransact->Assign(*FTempObject);
}

void TTransactForm::SwapAcctSides(TTransact &ATransact)
{
    const int acctA = ATransact.AcctIDA();
    const int objeA = ATransact.ObjeIDA();
    const Money debitA = ATransact.DebitA();
    const Money creditA = ATransact.CreditA();
    const int currA = ATransact.CurrIDA();
    const int currB = ATransact.CurrIDB();
    ATransact.SetAcctIDA(ATransact.AcctIDB());
    ATransact.SetObjeIDA(ATransact.ObjeIDB());
    ATransact.SetDebitA(ATransact.DebitB());
    ATransact.SetCreditA(ATransact.CreditB());
    ATransact.SetCurrIDA(currB);
    ATransact.SetAcctIDB(acctA);
    ATransact.SetObjeIDB(objeA);
    ATransact.SetDebitB(debitA);
    ATransact.SetCreditB(creditA);
    ATransact.SetCurrIDB(currA);
}

void TTransactForm::PushToSenderGrid()
{
    if (FSenderType != tstAccount)
        return;
    VtTransactToGrid(FSenderType, FActionState, *FTransact, FRow, FSenderID, FGrid, *FTempObject);
}

std::optional<TTranType> TTransactForm::StoredOtherType(int tranId)
{
    const QVariant stored = Global().SqlOneValue(QStringLiteral("SELECT TranType FROM TranRecord WHERE TranID=:ID"),
                                                 QVariantList{tranId});
    const int storedType = NullToInt(stored);
    if (stored.isNull() || storedType == int(FTempObject->TranType()))
        return std::nullopt;
    return VtEnumFromOrdinal<TTranType>(storedType);
}

bool TTransactForm::SaveTypeChange(bool &ARollBack)
{
    // The record under its new type is checked before anything is written,
    // so a refusal changes nothing.
    if (!VerifyVcl())
        return false;
    EvalFromVcl();
    if (!FTempObject->FitRules()) {
        HintFormError(FTempObject->RulesErrorMsg());
        return false;
    }
    const int oldTranId = FTempObject->TranID();
    const std::optional<TTranType> oldType = StoredOtherType(oldTranId);
    if (!oldType)
        return UpdateRecord();
    // The old record is deleted below: a protected one refuses before the
    // new one is added.
    if (VtTranProtected(oldTranId, &Global())) {
        HintFormError(VtTranProtectMessage());
        return false;
    }
    // A hand-picked sell takes its lots over under its new type: the new
    // record is added with the old one's picks, which go back to the lots
    // first.
    if (auto *sell = dynamic_cast<TInveSellBuyTransact *>(FTempObject.get())) {
        sell->LoadSoldLots();
        sell->ReplaceRecord(oldTranId);
    }
    // The new record is added first, so that what hangs on the old one (its
    // note, attachments, spread, sync links and GUID) can move over before
    // the old one is deleted.
    if (!AddRecord()) {
        ARollBack = true;
        return false;
    }
    TGlobalObject &global = Global();
    TakeOverTransactRows(global, oldTranId, FTempObject->TranID());
    std::unique_ptr<TTransact> old = CreateTransact(*oldType, &global);
    old->LoadByID(oldTranId);
    old->Delete();
    const QString guid = NullToStr(global.SqlOneValue(QStringLiteral("SELECT GuidID FROM TranRecord WHERE TranID=:ID"),
                                                      QVariantList{FTempObject->TranID()}));
    FTempObject->SetGuidID(guid);
    if (FTransact && FTransact->TranID() == FTempObject->TranID())
        FTransact->SetGuidID(guid);
    return true;
}

bool TTransactForm::SaveInTransaction(bool AConfirm)
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    bool saved = false;
    bool rollBack = false;
    const bool savedBefore = FSuccess;
    FDeclinedSave = false;
    try {
        if (FActionState == asAdd)
            saved = AddRecord();
        else if (FActionState == asUpdate)
            saved = AConfirm && FTypeChanged ? SaveTypeChange(rollBack) : UpdateRecord();
        if (saved && !rollBack && FSaveWork)
            FSaveWork();
        rollBack = rollBack || FDeclinedSave;
        if (rollBack) {
            global.RollBackTrans(ticket);
        } else {
            global.CommitTrans(ticket);
            // Written with this record: a later save of the dialog is another record.
            if (saved)
                FSaveWork = {};
        }
    } catch (...) {
        // Nothing of this save stays: the caller must not hear of a record.
        FSuccess = savedBefore;
        global.RollBackTrans(ticket);
        NoteRecostedPicks(false);
        throw;
    }
    NoteRecostedPicks(saved && !rollBack);
    return saved;
}

void TTransactForm::vclconfirmClick()
{
    if (!vclconfirm->isEnabled())
        return;
    FContinueAdd = false;
    if (SaveInTransaction(true)) {
        RememberEntryDefaults();
        accept();
    }
}

void TTransactForm::OkClicked()
{
    vclconfirmClick();
}

void TTransactForm::vclcontinueaddClick()
{
    if (!vclcontinueadd->isEnabled() || vclcontinueadd->isHidden())
        return;
    FContinueAdd = true;
    if (SaveInTransaction(false)) {
        FFiguresLive = false;
        ClearForNextEntry();
        RememberFigureInputs();
        FFiguresLive = true;
        ++FTotalAdd;
        HintFormInfo(QStringLiteral("已成功新增第") + QString::number(FTotalAdd) + QStringLiteral("笔！"));
    }
}

void TTransactForm::vclcancelClick()
{
    reject();
}

void TTransactForm::RememberEntryDefaults()
{
    Global().SetPreviousRecordDate(vcltrandate->Date());
}

void TTransactForm::ClearForNextEntry()
{
    FTempObject->SetPayee(QString());
    vclcontactid->ClearValue();
    FTempObject->SetDebitA(Money());
    FTempObject->SetCreditA(Money());
    FTempObject->SetDebitB(Money());
    FTempObject->SetCreditB(Money());
    SetAmountValue(Money());
    FTempObject->SetComment(QString());
    vclcomment->clear();
    FTempObject->SetTranTag(QString());
    vclTrantag->ClearValue();
}

// ---------------------------------------------------------------------------
// Fold panel, tags, help, keys

void TTransactForm::Collapse()
{
    pnlexpand->hide();
    FExpanded = false;
    vclexpand->SetExpanded(false);
    FitToScreen();
}

void TTransactForm::Expand()
{
    pnlexpand->show();
    FExpanded = true;
    vclexpand->SetExpanded(true);
    FitToScreen();
}

void TTransactForm::vclexpandClick()
{
    if (FExpanded)
        Collapse();
    else
        Expand();
}

void TTransactForm::vclTrantagDropDown()
{
    FillNameList(vclTrantag, QStringLiteral("SELECT DISTINCT TranTag FROM TranDetail"));
}

void TTransactForm::FillNameList(TVtListComboBox *ACombo, const QString &ASql)
{
    QStringList names;
    Global().FillNameTOList(names, ASql);
    ACombo->ListBox()->ClearAll();
    for (const QString &name : std::as_const(names)) {
        if (!name.trimmed().isEmpty())
            ACombo->ListBox()->AddItems(name, QStringLiteral("0"), QString(), QString());
    }
}

QWidget *TTransactForm::NewOptionRow(const QString &AName, QRadioButton *AFirst, QRadioButton *ASecond)
{
    auto *options = new QWidget(pnlmain);
    options->setObjectName(AName);
    // Tab reaches the buttons themselves.
    options->setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(options);
    for (QRadioButton *button : {AFirst, ASecond}) {
        button->setParent(options);
        group->addButton(button);
        row->addWidget(button);
    }
    row->addStretch(1);
    return options;
}

void TTransactForm::timhelpClick()
{
    ShowHelpTopic();
}

void TTransactForm::ShowAsPanel()
{
    FAsPanel = true;
    setWindowFlags(Qt::Widget);
}

bool TTransactForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isVisible() && !FAsPanel) {
        // The press of a dialog key belongs to the dialog: it must not type
        // an "o" or an "x" into the field that has the focus.
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = key->key();
        if (widget && widget->window() == this && (key->modifiers() & Qt::AltModifier)
            && (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_O || code == Qt::Key_X))
            return true;
    }
    if (event->type() == QEvent::KeyRelease && isVisible() && !FAsPanel) {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        if (widget && widget->window() == this && (key->modifiers() & Qt::AltModifier) && !key->isAutoRepeat()) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                vclcontinueaddClick();
                return true;
            case Qt::Key_O:
                vclconfirmClick();
                return true;
            case Qt::Key_X:
                vclcancelClick();
                return true;
            default:
                break;
            }
        }
    }
    return TModalForm::eventFilter(watched, event);
}
