// The frame every account wizard stands on: the page set (type, base
// information, opening balance, bank, pay account, plan, summary), the type
// page with one exclusive group of type radios, the checks of the shared
// pages, the top caption and progress bar, the pickers' lists, the help
// topics and the add protocol by which each kind writes its new item.
//
// A wizard lives either inside the add-account dialog's host panel (one
// instance per type, kept while the dialog lives) or alone in a plain dialog
// (the account-group wizard behind the group picker's "新建").
#pragma once

#include "VtAcctDisplay.h"

#include <QButtonGroup>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TVtSummary;
class TAcctBasicItem;
class TAcctGroupItem;
class TScheduleItemBase;
struct TPlanSetup;
class TVtAcctGroupCombo;
class TVtCalcEdit;
class TVtCollection;
class TVtCollectionItem;
class TVtContactCombo;
class TVtCurrencyCombo;
class TVtDateEdit;
class TVtHintBalloonControl;
class TVtInstitutionCombo;
class TVtListComboBox;
class TVtTBXTabControl;
class TVtTBXWizard;

class TAcctWizBaseForm : public QWidget
{
    Q_OBJECT
public:
    // owner: the host panel of the add-account dialog, or any other widget
    // (a plain dialog) for a wizard shown alone.
    explicit TAcctWizBaseForm(QWidget *owner = nullptr);
    ~TAcctWizBaseForm() override;

    // Error balloon titled "错误" / information balloon titled "提示" under a
    // control. Several error balloons may stand at once (one per field).
    void HintError(QWidget *AControl, const QString &AHintStr);
    void HintInfo(QWidget *AControl, const QString &AHintStr);
    // The error texts shown since the last Next was pressed, in order.
    const QStringList &ShownErrors() const { return FShownErrors; }

    int FormAcctType() const { return FFormAcctType; }
    bool SingleForm() const { return FSingleForm; }
    void SetSingleForm(bool value) { FSingleForm = value; }
    TVtAcctDisplay *AcctDisplay() const { return FAcctDisplay; }
    TVtCollectionItem *NewItem() const { return FNewItem; }
    QString HelpTopicID() const { return FHelpTopicID; }
    // The caption the host dialog takes as its title.
    QString WizardCaption() const { return FCaption; }
    // The type code of the ticked type radio; 10 when none is ticked.
    int SelectedType() const;
    // The type radio of a type code (its Tag); null when none bears it.
    QRadioButton *TypeRadio(int ATypeID) const;

    TVtTBXWizard *VtWizard = nullptr;
    QLabel *lbltophint = nullptr;
    QProgressBar *progresstop = nullptr;
    TVtTBXTabControl *pclwizard = nullptr;
    QPushButton *btnhelp = nullptr;
    QPushButton *btncancel = nullptr;
    QPushButton *btnback = nullptr;
    QPushButton *btnnext = nullptr;
    TVtHintBalloonControl *HintBalloon = nullptr;

    QWidget *tstaccttype = nullptr;
    QButtonGroup *TypeRadios = nullptr;

    QWidget *tstbaseinfo = nullptr;
    QLabel *lblname = nullptr;
    QLineEdit *edtname = nullptr;
    QLabel *lblcurrency = nullptr;
    TVtCurrencyCombo *bcbcurrency = nullptr;
    QLabel *lblcontact = nullptr;
    TVtContactCombo *bcccontact = nullptr;
    QLineEdit *edtdetail = nullptr;

    QWidget *tstopenbalance = nullptr;
    TVtDateEdit *detopen = nullptr;
    TVtCalcEdit *cetopenbalance = nullptr;

    QWidget *tstbank = nullptr;
    TVtInstitutionCombo *bbcopenbank = nullptr;
    QLineEdit *edtacctno = nullptr;
    QLineEdit *edtclientno = nullptr;
    QLineEdit *edtcardno = nullptr;
    QLineEdit *edtcontactway = nullptr;
    QLineEdit *edtcontactphone = nullptr;
    QLineEdit *edtfinancememo = nullptr;
    QLabel *lblacctgroup = nullptr;
    TVtAcctGroupCombo *bcbacctgroup = nullptr;

    QWidget *tstpayacct = nullptr;
    TVtListComboBox *vclcashacct = nullptr;
    // Shown on the pay step when no account of the currency can be offered.
    QLabel *lblpayempty = nullptr;

    QWidget *tstplan = nullptr;
    QCheckBox *vclsetupplan = nullptr;
    QGroupBox *gbxplandetail = nullptr;
    TVtListComboBox *vclautoacct = nullptr;
    QRadioButton *vclautoenter = nullptr;
    QRadioButton *vclalertme = nullptr;
    QSpinBox *vclremindday = nullptr;

    QWidget *tstfinish = nullptr;
    QPlainTextEdit *memofinish = nullptr;
    QLabel *lblfinishnote = nullptr;
    QCheckBox *chxnew = nullptr;

protected:
    // Grows the window when a step shows more than it has room for, so
    // fields are never squeezed below their natural height; within the
    // screen, where a step too tall for it scrolls its rows.
    void FitWindow();
    // A step that shows or hides rows refits the window once the new sizes
    // have reached this form (its layout request).
    bool event(QEvent *AEvent) override;
    // Fills the pickers and the default name, then (in the kinds) the steps.
    virtual void AddPages();
    // Sets FFormAcctType; the kinds call the base first.
    virtual void AddTypes() {}
    // Handlers of the driver. Every kind's VtWizardNext calls the base first.
    virtual void VtWizardNext(int Index, const QString &Title, bool &CanContinue);
    virtual void VtWizardBack(int Index, const QString &Title, bool &CanContinue);
    virtual void VtWizardCancel();
    virtual void VtWizardFinish() {}

    // Records the new item (in the host's AddedAccount when hosted); with
    // AContinue starts over on the type page, else closes the wizard.
    void AfterItemAdded(TVtCollectionItem *AItem, bool AContinue);
    // Ends the dialog the wizard runs in.
    void CloseWizard();
    // The add protocol: AItem is already in AList with its fields set. Writes
    // it (Add) and the kind's further writes in one database transaction,
    // then AfterItemAdded. A failure before the commit rolls back, takes the
    // item out of the list and raises; a further write refused by a rule
    // (false, with its message) rolls back too and shows the message under
    // the summary, and the wizard stays on its page.
    void AddItemProtocol(TVtCollection *AList, TVtCollectionItem *AItem,
                         const std::function<bool(QString &refusal)> &AFurtherWrites);
    // The same for a finish that makes several items: AItems are already in
    // AList; AWrites adds them all (and the further writes) in the one
    // transaction; on failure every one of them leaves the list again.
    // Only AReported reaches AfterItemAdded.
    void AddItemsProtocol(TVtCollection *AList, const QList<TVtCollectionItem *> &AItems,
                          TVtCollectionItem *AReported, const std::function<bool(QString &refusal)> &AWrites);
    // The opening balance posted for a new money account: an adjustment of
    // the balance on the balance date, or a transfer from the pay account
    // when one is picked. Nothing for a balance of 0. False with the rule's
    // message when the transaction is refused.
    bool PostOpeningBalance(TAcctBasicItem *AAccount, QString &refusal);
    // The summary page's lines go through the one summary builder: "标签：值"
    // a line, amounts as money, what was left empty or not chosen left out.
    // The base page's lines that open every summary: name, currency, owner
    // and description.
    void AddBaseSummary(TVtSummary &ASummary) const;
    // The opening date and balance of a money account.
    void AddOpeningSummary(TVtSummary &ASummary) const;
    // The bank page's lines, the remark under ARemarkLabel.
    void AddBankSummary(TVtSummary &ASummary, const QString &ARemarkLabel = QStringLiteral("备注")) const;
    // The group or multi-account card the account belongs to.
    void AddGroupSummary(TVtSummary &ASummary) const;
    // Shows the summary on the finish page.
    void ShowSummary(const TVtSummary &ASummary);
    // Fills the bank fields of an account from the bank page.
    void SetBankFields(TAcctBasicItem *AAccount) const;
    // The investment and asset kinds: an empty name refuses "基本信息", and
    // so does a currency below AMinCurrency (SC_CurrencyLow when 0) or one
    // the book does not hold.
    void CheckNameAndCurrency(bool &CanContinue, int AMinCurrency = 0);
    // An amount that cannot be below 0 (a deposit, a limit, a loan): a
    // negative one refuses the step with "<AWhat>不能为负数！" under the
    // field. True when it refused.
    bool RefuseNegative(TVtCalcEdit *AEdit, const QString &AWhat, bool &CanContinue);
    // Name, description, currency and owner of a new account from the base page.
    void SetBaseFields(TAcctBasicItem *AAccount) const;
    // A new group (or card) from the base and bank pages.
    void SetGroupFields(TAcctGroupItem *AGroup) const;
    // One step of a kind's list; a step without a sheet is left out, so a
    // list can hold its optional steps in place.
    struct TWizardStep
    {
        const char *Sheet = nullptr;
        const char *Comment = nullptr;
    };
    void SetStepList(std::initializer_list<TWizardStep> ASteps);
    // A row of controls for a form field, left-aligned.
    static QWidget *FieldRow(QWidget *AParent, std::initializer_list<QWidget *> AParts);
    template <class T> static T *Named(T *AWidget, const char *AName)
    {
        AWidget->setObjectName(QString::fromLatin1(AName));
        return AWidget;
    }
    // A plan of this finish in the book's plan list, set up but not stored:
    // the caller fills its template and stores it (Add) inside the finish's
    // transaction; a rollback takes it out of the list again. Null when the
    // book has no plan model.
    TScheduleItemBase *NewFinishPlan(const QString &AName, const TPlanSetup &ASetup);
    // A threshold of the new account, inside the finish's transaction (a
    // rollback takes it back); nothing when the book has no alert model.
    void AddFinishAlert(int AObjectID, TAlertType AType, int ACurrID, Money AMin, Money AMax);

    // A picker of an account that money moves between with the new account
    // (pay, settlement or plan account). Money never crosses currencies
    // unconverted, so the picker is meant to hold an account of ACurrency
    // (the currency picked on the base page when empty): a pick of another
    // currency is cleared whenever a step is shown, which covers a currency
    // changed after the pick.
    template <class TPicker> void WatchPayPicker(TPicker *APicker, std::function<int()> ACurrency = {})
    {
        FPayPickers.append({APicker, [APicker] { return APicker->IntValue(); }, [APicker] { APicker->ClearValue(); },
                            std::move(ACurrency)});
    }
    // What the pay step says when the book has no capital account in
    // ACurrency (its name).
    virtual QString PayEmptyNote(const QString &ACurrency) const;
    // The currency a watched picker is meant to hold.
    int PayCurrency(const std::function<int()> &ACurrency) const;
    // The check of the finish: false with "付款账户的币种与新账户不同" when
    // APayAcct (none when below SC_AccountLow) is an account of another
    // currency than ACurrID.
    bool PayCurrencyMatches(int APayAcct, int ACurrID, QString &refusal) const;
    // Whether an account may be listed in a picker meant for ACurrID.
    static bool InPayCurrency(const TAcctBasicItem *AAccount, int ACurrID);

    void showEvent(QShowEvent *event) override;

    void SetCaption(const QString &value) { FCaption = value; }
    QString FHelpTopicID = QStringLiteral("ATCASH");
    int FFormAcctType = 0;

private:
    void BuildTypePage();
    void BuildPages();
    void LoadTypeRadios();
    void FormShow();
    void PageChanged();
    // Gives the current step's first field the focus (the chosen type on
    // the type step).
    void FocusFirstField();
    void FillCapitalAccounts(TVtListComboBox *ACombo);
    // The pay step's note on an empty choice, shown or hidden.
    void ShowPayAccountsNote();
    void ClearForeignPayAccounts();
    void HelpExecute();

    struct TPayPicker
    {
        QPointer<QWidget> Widget;
        std::function<int()> Value;
        std::function<void()> Clear;
        std::function<int()> Currency;
    };
    QList<TPayPicker> FPayPickers;

    QPointer<TVtAcctDisplay> FAcctDisplay;
    bool FSingleForm = false;
    TVtCollectionItem *FNewItem = nullptr;
    bool HasShow = false;
    bool FMovingForward = true;
    QString FCaption;
    QStringList FShownErrors;
    QHash<int, QRadioButton *> FRadios; // by designed type code
};
