// The base of every transaction dialog: one entry's life from the caller's
// transaction object to the saved record.
//
// The launcher (VtTransactDlg) creates a dialog of the type's class, calls
// InitForm once and shows it. InitForm takes two copies of the caller's
// object through the transaction factory: the working copy (FTempObject),
// which the controls are moved into and which is saved, and the pristine copy
// (FOrginObject), from which the next entry after "保存并继续" starts again.
// The caller's own object (FTransact) is not owned; after a save it holds the
// saved values.
//
// A descendant adds its controls (AddMainRow, AddExpandRow) in its
// constructor and overrides the virtual steps, calling the base first:
//
//   InitVcl       reset the controls and the title (before InitAdd/InitUpdate)
//   InitAdd       fill the controls for a new record
//   InitUpdate    fill the controls from the working copy of a stored record
//   Verify        check the controls; stop at the first failure with one
//                 balloon under the offending control and clear AResult
//   EvalFromVcl   move the controls into the working copy
//   AddRecord / UpdateRecord   the save steps (rarely overridden)
//   RememberEntryDefaults      after a confirmed save (what the next dialog
//                              starts with)
//   ClearForNextEntry          after "保存并继续": clear the entry part
//   WorkOutFigures             the figures worked out from the fields (a
//                              fee, a total, a gain, a preset), after every
//                              change of a field and once more before the
//                              save's checks
//   RememberFigureInputs       the fields as they stand are what the figures
//                              shown were worked out from (after the set-up
//                              and after "保存并继续")
//
// The save protocol is the base's and the same for every dialog: each button
// runs its save inside one database transaction of the book; the current
// page hears of the saved record (VtNotifyRecordAdded / Changed) before the
// commit; a refusal of the checks or of the transaction's rules writes
// nothing and leaves the dialog open with its balloon; an exception rolls
// back and goes on to the application's handler.
#pragma once

#include <optional>

#include "ModalFrm.h"
#include "VtUtils.h"

#include <functional>
#include <memory>

class QFormLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TGlobalObject;
class TTransact;
class TVtAcctCombo;
class TVtCalcEdit;
class TVtContactCombo;
class TVtDateEdit;
class TVtExpandButton;
class TVtListComboBox;
class TVtMemoCombo;
class VtGrid;

class TTransactForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TTransactForm(QWidget *parent = nullptr);
    ~TTransactForm() override;

    // Called once, after construction and before showing: keeps the caller's
    // values, takes the two copies of ATransact (the factory refuses a type
    // without a class by raising), then InitVcl and InitAdd or InitUpdate
    // (nothing for other actions: an inert dialog).
    virtual void InitForm(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                          int ASenderID, int ARow, bool ATypeChanged);

    // Verify, starting from true.
    bool VerifyVcl();
    // Check and move the controls; public for a host that embeds the dialog
    // and saves the working copy itself.
    virtual void Verify(bool &AResult);
    virtual void EvalFromVcl();

    // The fold panel with the tag (and a descendant's further fields); a
    // shown dialog fits its new height (FitToScreen).
    void Collapse();
    void Expand();
    bool Expanded() const { return FExpanded; }

    // Embeds the dialog in a host dialog: no window frame of its own; the
    // host hides the buttons, calls InitForm and, when it saves, Verify and
    // EvalFromVcl, then copies TempObject.
    void ShowAsPanel();
    bool AsPanel() const { return FAsPanel; }

    // True once a record was saved (the launcher's result).
    bool Success() const { return FSuccess; }
    // Work the launcher wants written with the record, inside the save's
    // database transaction and only with the first record saved
    // (VtTransactSaveWork.h).
    void SetSaveWork(std::function<void()> AWork) { FSaveWork = std::move(AWork); }
    int TotalAdd() const { return FTotalAdd; }
    TActionState ActionState() const { return FActionState; }
    TTransact *TempObject() const { return FTempObject.get(); }
    // The shown field a rule refusal concerns, read from its words (the
    // other account, a currency, the category, the object, the date, a
    // quantity, an amount); the main account when none is named. A dialog
    // whose fields carry other names overrides it.
    virtual QWidget *RuleField(const QString &AMessage) const;

    // --- controls, by their design names
    QWidget *pnlmain = nullptr;
    QLabel *lblaction = nullptr;
    TVtDateEdit *vcltrandate = nullptr;
    TVtAcctCombo *vclacctida = nullptr;
    TVtCalcEdit *vclamounta = nullptr;
    TVtContactCombo *vclcontactid = nullptr;
    TVtMemoCombo *vclcomment = nullptr;
    QWidget *pnlexpand = nullptr;
    TVtListComboBox *vclTrantag = nullptr;
    QPushButton *vclconfirm = nullptr;
    QPushButton *vclcontinueadd = nullptr;
    QPushButton *vclcancel = nullptr;
    TVtExpandButton *vclexpand = nullptr;

protected:
    // --- the virtual steps, in their order
    virtual void InitAdd();
    virtual void InitUpdate();
    virtual void InitVcl();
    virtual void RememberEntryDefaults();
    virtual void ClearForNextEntry();
    virtual bool AddRecord();
    virtual bool UpdateRecord();
    // After every check passed, before the save: a question the user may
    // answer No to (nothing is written then). True in the base.
    virtual bool ConfirmSave() { return true; }

    // --- worked-out figures
    // A figure the dialog works out from its fields follows the fields as
    // they stand, whatever order they were typed in: WorkOutFigures is the
    // one place that works them out, and the base calls it after every
    // change of a field (a text or a number left, a pick, a box ticked or an
    // option chosen) and once more before the save's checks. It works a
    // figure out again only when a field it follows differs from what it
    // was last worked out from (a preset only when what it is preset from
    // changed), so a stored record confirmed unchanged keeps its figures and
    // a figure typed by hand after its fields stays the user's. Nothing in
    // the base.
    virtual void WorkOutFigures() {}
    // Takes the fields as they stand as what the figures shown were worked
    // out from: after InitAdd or InitUpdate, and after ClearForNextEntry.
    virtual void RememberFigureInputs() {}
    // WorkOutFigures now, unless the dialog is being set up or is working
    // its figures out already (a figure it sets is no change of a field).
    void FollowFields();

    // --- steps of the save
    // Exchanges side A and side B of an object in memory (account, object,
    // debit, credit, currency), so that a register whose account was on
    // side B sees the record from its own side. Nothing stored changes.
    static void SwapAcctSides(TTransact &ATransact);
    // Writes the saved record into the register caller's grid.
    void PushToSenderGrid();
    // For a type change: the type the record is stored under, when it is not
    // the working copy's (otherwise the save is a plain modify).
    std::optional<TTranType> StoredOtherType(int tranId);
    // After a successful Add or Modify: success, the sides for a register
    // on side B, the register grid, the caller's object.
    void HandOverSaved();

    // --- button handlers
    void vclconfirmClick();
    void vclcontinueaddClick();
    void vclcancelClick();
    void vclexpandClick();
    void vclTrantagDropDown();
    void timhelpClick();

    // --- helpers for descendants
    // The book the dialog works on; raises when none is open.
    TGlobalObject &Global() const;
    // Adds a labelled row to the main part (at ARow, or at the end when -1)
    // or to the fold panel; the label text gets its "：".
    void AddMainRow(const QString &ALabel, QWidget *AField, int ARow = -1);
    void AddExpandRow(const QString &ALabel, QWidget *AField);
    // The row of a main field (-1 when it is not in the main part).
    int MainRowOf(QWidget *AField) const;
    // Shows or hides a field with its label; a shown dialog fits its new
    // height (FitToScreen).
    void SetRowVisible(QWidget *AField, bool AVisible);
    // Refills a list combo box with the first column of a query (blank
    // names left out).
    void FillNameList(TVtListComboBox *ACombo, const QString &ASql);
    // A row of two exclusive options (radio buttons) for AddMainRow.
    QWidget *NewOptionRow(const QString &AName, QRadioButton *AFirst, QRadioButton *ASecond);
    // "新增记录-" while adding, "修改记录-" while editing.
    QString TitlePrefix() const;
    // A refusal of the transaction rules: shown with HintError on the field
    // it concerns (RuleField).
    void HintFormError(const QString &AText);
    // An information balloon anchored at the dialog's content.
    void HintFormInfo(const QString &AText);
    // The amount edit's value as money (the edit gives it rounded to two
    // decimals); setting it from money.
    Money AmountValue() const;
    void SetAmountValue(Money AValue);
    // Whether an ID is an account (category, currency) ID of the book.
    bool IsAccountID(int AID) const;
    bool IsCategoryID(int AID) const;
    bool IsCurrencyID(int AID) const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // "确认" is the bar's default button.
    void OkClicked() override;

    // --- state (see InitForm)
    TActionState FActionState = asAdd;
    bool FSuccess = false;
    std::function<void()> FSaveWork;
    bool FContinueAdd = false;
    TTransact *FTransact = nullptr;
    std::unique_ptr<TTransact> FTempObject;
    std::unique_ptr<TTransact> FOrginObject;
    VtGrid *FGrid = nullptr;
    int FSenderID = 0;
    int FRow = 0;
    TTranSenderType FSenderType = tstNone;
    bool FTypeChanged = false;
    int FTotalAdd = 0;
    bool FAsPanel = false;
    bool FExpanded = true;

    QFormLayout *MainLayout = nullptr;
    QFormLayout *ExpandLayout = nullptr;

private:
    // Fields top to bottom (a row holding several controls gives its
    // focusable children), then the fold toggle, "确认", "保存并继续", "取消".
    void ArrangeTabOrder();
    void AlignLabels();
    // The save of one button inside its database transaction; a type change
    // that ends refused rolls back instead of committing.
    bool SaveInTransaction(bool AConfirm);
    bool SaveTypeChange(bool &ARollBack);
    // A stored record of a holding moved, shrunk or taken elsewhere: asks
    // when that leaves another sell of the holding taking more than is held
    // on its day.
    bool ConfirmHoldingChange();
    // Says in one line which hand-picked sells the save matched again like
    // FIFO (ASaved), and forgets them either way.
    void NoteRecostedPicks(bool ASaved);

    // The user declined the save after the values were taken: it rolls back.
    bool FDeclinedSave = false;
    // Every field of the dialog reports its changes to FollowFields.
    void WireFieldChanges();
    bool FFieldsWired = false;
    // Set up and not working the figures out: a field change follows.
    bool FFiguresLive = false;
    bool FWorkingOut = false;
};
