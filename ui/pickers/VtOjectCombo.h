// The record pickers: list combos that list one collection of the open book
// (currencies, contacts, categories, account groups, accounts, investment
// objects), narrow the list by pinyin initials, code or part of the name, and
// create a record through the add dialog behind "新建".
//
// The rows are rebuilt from the live collection at every drop-down, so an
// added or renamed record shows at once. With no book open a picker lists
// nothing and "新建" is disabled.
//
// Narrowing (find box) is a substring search over the shown text (compared
// upper-cased, so Latin names match in any case), the short text (initials)
// and the second text; it never shows a heading (key below 0). It is a
// different rule from the whole-text match of TVtListComboBox on leaving.
#pragma once

#include "VtListCombo.h"
#include "VtUtils.h"

#include <QList>
#include <functional>

class TVtCollection;
class TAcctBasicItem;
class TTranObjectItem;
class TInexCategoryItem;


// "新建" opens the add dialogs of the management layer, which registers one
// per kind at start-up. A dialog returns the new record's ID, 0 when
// cancelled; the account wizard returns the IDs of the accounts it added
// (the first is shown), empty when cancelled. It is the one add-account hook
// of the program: the main window, the home page, the registers and the
// pickers all open it. While a kind has no dialog registered, its pickers'
// "新建" and every other command that opens it are disabled.
enum class TVtAddKind { Currency, Contact, InexCategory, AcctGroup, Security, OpenFund, Bond, OtherInve, BankFinance, Gold };
// name: what was typed into the picker's find box when it matched nothing,
// for the dialog's name field; empty for none.
using TVtAddRecordDialog = std::function<int(QWidget *parent, const QString &name)>;
using TVtAddAccountWizard = std::function<QList<int>(QWidget *parent, int acctType)>;
// Each returns the previous handler.
TVtAddRecordDialog SetVtAddRecordDialog(TVtAddKind kind, TVtAddRecordDialog dialog);
TVtAddAccountWizard SetVtAddAccountWizard(TVtAddAccountWizard wizard);
// The registered wizard; empty while none is.
TVtAddAccountWizard VtAddAccountWizard();
// Whether the wizard can open on that account type of the open book: a
// wizard is registered and so is the form class the type names.
bool VtAddAccountWizardFor(int acctType);

class TVtOjectCombo : public TVtListCombo
{
    Q_OBJECT

public:
    explicit TVtOjectCombo(QWidget *parent = nullptr);

    TVtCollection *ComboObject() const { return FComboObject; }
    void SetComboObject(TVtCollection *AValue) { FComboObject = AValue; }

    // A form that handles it fills the list itself.
    std::function<void()> OnGetObjectList;
    // A form that handles it does its own "新建".
    std::function<void()> OnAddObject;

    virtual void LoadItems() {}
    // Narrows the visible rows to AText (trimmed, upper-cased) after a key
    // in the find box; only digits and letters narrow, and only from two
    // characters on.
    virtual void FilterItems(int AKey, const QString &AText);
    // Enter in the edit: takes the typed text (CommitTypedText) or refuses
    // it with the field's error balloon.
    virtual void LocateItem();
    // A typed text names a record when exactly one listed record has it as
    // its whole name (ignoring case), else as its initials, second text or
    // key, else contains it in its name, initials or second text: that
    // record becomes the pick. Any
    // other text is refused ("请从列表中选择"), unless the picker adds
    // records from typed text (OnNewText): that one takes only a whole name
    // or exact initials, second text or key ("zwwc" is 早午晚餐, not a new
    // category), refuses a text that names several, and leaves any other
    // text to be added. Empty text or the text of the current pick is
    // always taken.
    QString CommitTypedText() override;
    virtual void AddObject() {}

    // Whether "新建" can do anything now (a book open and a dialog or
    // handler to open).
    bool CanAddObject() const;

    void FillData() override;
    // A text typed into the field that is not the pick goes on in the find
    // box of the opened list and narrows it (offering "新建" when nothing
    // matches).
    void DropDown() override;

protected:
    TVtOjectCombo(QWidget *parent, const QString &AFindTextHint);
    // The collection of the open book this picker lists; null for none.
    virtual TVtCollection *DefaultCollection() const { return nullptr; }
    virtual bool HasAddDialog() const { return false; }
    // Appends a record's row (shown, key, second, initials) to rows and cache.
    void AddRecordRow(const QString &AText, int AID, const QString &ASecond);
    // Puts a new record into the edit as the pick (no Select).
    void TakeNewRecord(int AID, const QString &AName);
    void NewButtonClick() override;
    bool TypedTextNamesRecord() override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // A typed name that is not the picked one yet; a picker that adds
    // records from typed text takes a whole name or initials here and has
    // nothing to locate in a new name.
    bool EnterLocates() override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class TTypedMatch { Taken, None, Several };
    void Init();
    // Takes the record the typed text names (see CommitTypedText); with
    // AExactOnly, parts of names do not count.
    TTypedMatch MatchTypedText(bool AExactOnly);
    QString ResolveTypedText(bool AExactOnly);
    TVtCollection *FComboObject = nullptr;
};

class TVtCurrencyCombo : public TVtOjectCombo
{
    Q_OBJECT
public:
    explicit TVtCurrencyCombo(QWidget *parent = nullptr);
    void LoadItems() override;
    void AddObject() override;
protected:
    TVtCollection *DefaultCollection() const override;
    bool HasAddDialog() const override;
};

class TVtContactCombo : public TVtOjectCombo
{
    Q_OBJECT
public:
    explicit TVtContactCombo(QWidget *parent = nullptr);
    bool Filter() const { return FFilter; }
    void SetFilter(bool AValue) { FFilter = AValue; }
    QString FilterKind() const { return FFilterKind; }
    void SetFilterKind(const QString &AValue) { FFilterKind = AValue; }
    void LoadItems() override;
    void AddObject() override;
protected:
    TVtCollection *DefaultCollection() const override;
    bool HasAddDialog() const override;
private:
    bool FFilter = false;
    QString FFilterKind = QStringLiteral("家庭成员");
};

class TVtInexCategoryCombo : public TVtOjectCombo
{
    Q_OBJECT
public:
    explicit TVtInexCategoryCombo(QWidget *parent = nullptr);
    bool ShowIncome() const { return FShowIncome; }
    void SetShowIncome(bool AValue) { FShowIncome = AValue; }
    bool ShowExpense() const { return FShowExpense; }
    void SetShowExpense(bool AValue) { FShowExpense = AValue; }
    bool IncomeFirst() const { return FIncomeFirst; }
    void SetIncomeFirst(bool AValue) { FIncomeFirst = AValue; }
    // (category, allow): clearing allow leaves the category out.
    std::function<void(TInexCategoryItem *, bool &)> OnFilterCategory;
    void LoadItems() override;
    void AddObject() override;
protected:
    TVtCollection *DefaultCollection() const override;
    bool HasAddDialog() const override;
    void ListItemFont(int AIndex, QFont &AFont) override;
private:
    // Appends one section; returns 1 + its rows, 0 when not shown.
    int LoadSection(int ACategoryType, bool AShown, bool AHeading);
    bool Allowed(TInexCategoryItem *AItem);
    bool FShowIncome = true;
    bool FShowExpense = true;
    bool FIncomeFirst = false;
};

class TVtAcctGroupCombo : public TVtOjectCombo
{
    Q_OBJECT
public:
    explicit TVtAcctGroupCombo(QWidget *parent = nullptr);
    void LoadItems() override;
    void AddObject() override;
protected:
    TVtCollection *DefaultCollection() const override;
    bool HasAddDialog() const override;
};

class TVtAcctCombo : public TVtOjectCombo
{
    Q_OBJECT
public:
    explicit TVtAcctCombo(QWidget *parent = nullptr);
    bool ShowHideAcct() const { return FShowHideAcct; }
    void SetShowHideAcct(bool AValue) { FShowHideAcct = AValue; }
    bool ShowWriteOff() const { return FShowWriteOff; }
    void SetShowWriteOff(bool AValue) { FShowWriteOff = AValue; }
    bool ShowSecondBalance() const { return FShowSecondBalance; }
    void SetShowSecondBalance(bool AValue);
    // (account, allow): clearing allow leaves the account out; it cannot
    // bring back a hidden or written-off account.
    std::function<void(TAcctBasicItem *, bool &)> OnFilterAccount;
    void LoadItems() override;
    void AddObject() override;
protected:
    TVtCollection *DefaultCollection() const override;
    bool HasAddDialog() const override;
private:
    bool Allowed(TAcctBasicItem *AItem);
    bool FShowHideAcct = false;
    bool FShowWriteOff = false;
    bool FShowSecondBalance = false;
};

class TVtInvestCombo : public TVtOjectCombo
{
    Q_OBJECT
public:
    explicit TVtInvestCombo(QWidget *parent = nullptr);
    TObjeType ObjeType() const { return FObjeType; }
    void SetObjeType(TObjeType AValue);
    // (object, allow): clearing allow leaves the object out.
    std::function<void(TTranObjectItem *, bool &)> OnFilterObject;
    void LoadItems() override;
    void AddObject() override;
protected:
    TVtInvestCombo(QWidget *parent, TObjeType AType);
    TVtCollection *DefaultCollection() const override;
    bool HasAddDialog() const override;
private:
    TObjeType FObjeType;
};

class TVtSecurityCombo : public TVtInvestCombo
{
    Q_OBJECT
public:
    explicit TVtSecurityCombo(QWidget *parent = nullptr);
};

class TVtOpenFundCombo : public TVtInvestCombo
{
    Q_OBJECT
public:
    explicit TVtOpenFundCombo(QWidget *parent = nullptr);
};

class TVtBankFinanceCombo : public TVtInvestCombo
{
    Q_OBJECT
public:
    explicit TVtBankFinanceCombo(QWidget *parent = nullptr);
};
