// The account list page: every account in one grid grouped by kind, with
// currency, balance, last entry date and flags; a navigation panel with the
// book's totals by kind and category that filters the grid; and a group mode
// listing the account groups and the accounts of one group.
#pragma once

#include "BaseGridPageUnit.h"
#include "VtUtils.h"

#include <QVariantList>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TAcctBasicItem;
class QAction;
class QMenu;
class TVtNavLabel;
class TVtTBXLinkLabel;

// The header code of an account type's group row; 0 for a type without one.
int AcctTypeGroupCode(int AAcctType);
// The caption of a header code; empty for an unknown code.
QString GroupCodeCaption(int ACode);
// The transaction type of an account type's balance adjustment; ttNone for
// a type whose balance is not adjusted from the list.
TTranType AdjustTranTypeOf(int AAcctType);

class TAcctGridListPage : public TBaseGridPage
{
    Q_OBJECT
public:
    explicit TAcctGridListPage(QWidget *parent = nullptr);

    void ActivatePage() override;

    // Fills GridMaster and the count label. ASqlHead (with its parameters)
    // replaces the statement's head up to its conditions.
    void LoadAccountGrid(int AAcctType, TAccountCategory ACategory, bool AShowHide, bool AShowWriteOff,
                         const QString &ASqlHead = QString(), const QVariantList &AHeadParams = {});
    void LoadGroupGrid();
    void ShowBalanceSummary();
    // The caption rule: the name, spaces measured in pixels of the
    // navigation font up to a fixed width less the reserve, and the value.
    void FormatKindCaption(const QString &AName, Money AValue, QString &ACaption) const;
    void FormatCategoryCaption(const QString &AName, Money AValue, QString &ACaption) const;
    void FormatTotalCaption(const QString &AName, Money AValue, QString &ACaption) const;
    static void CardMoreInfo(TAcctBasicItem *AItem, QString &AText);
    static void FixMoreInfo(TAcctBasicItem *AItem, QString &AText);

    int CurrentAcctType = 0;
    TAccountCategory CurrentAcctCategory = acgNone;
    bool CurrentShowHide = false;
    bool CurrentShowWriteOff = false;
    int CurrentGroupID = -1;
    bool IsGroupMode = false;

    QCheckBox *cbxshowgroup = nullptr;
    QCheckBox *cbxshowhide = nullptr;
    QCheckBox *cbxshowwriteoff = nullptr;
    QAction *atShowHide = nullptr;
    QAction *atShowWriteOff = nullptr;
    QAction *atShowAll = nullptr;
    QMenu *pmuoption = nullptr;
    TVtTBXLinkLabel *lbloption = nullptr;
    QLabel *lblacctcount = nullptr;
    QWidget *pnlempty = nullptr;
    QPushButton *btnaddacct = nullptr;
    QPushButton *btndelacct = nullptr;
    QPushButton *btneditacct = nullptr;
    QStackedWidget *pclleft = nullptr;
    QWidget *tstnav = nullptr;
    QWidget *tstgroup = nullptr;
    VtGrid *GridGroup = nullptr;
    QPushButton *btnaddgroup = nullptr;
    QPushButton *btneditgroup = nullptr;
    QPushButton *btndelgroup = nullptr;
    QMenu *pmugroup = nullptr;
    // The navigation labels by design name.
    TVtNavLabel *NavLabel(const QString &AName) const;

    // The actions on the selected account and on the current group. An
    // account action does nothing on a kind header, an empty selection or
    // an ID the account list does not hold.
    QAction *ataddaccount = nullptr;
    QAction *atmodaccount = nullptr;
    QAction *atdeleteaccount = nullptr;
    QAction *atAddGroup = nullptr;
    QAction *atModGroup = nullptr;
    QAction *atDelGroup = nullptr;
    QAction *atup = nullptr;
    QAction *atdown = nullptr;
    QAction *atbalancetrend = nullptr;
    QAction *atAdustBalance = nullptr;
    QAction *athide = nullptr;
    QAction *atWriteoff = nullptr;
    QAction *atAsAsset = nullptr;
    QAction *sptbxtmRecalc = nullptr;
    QAction *atShowAttach = nullptr;
    // "属于账户组", rebuilt on every popup of the grid's menu.
    QMenu *smibelonggroup = nullptr;

    // Opens the transaction dialog to add one transaction of that type on
    // the account; the grid reloads after a save.
    void AddAdjustTran(TTranType ATranType, int AAcctID);
    // The grid menu's popup: captions by the account's flags, the group
    // submenu and whether "余额调整" applies.
    void pmugridmasterPopup();

protected:
    void LoadData() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;
    void DoAfterDblClick(int ACol) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The Delete key on the grid deletes the selected account.
    void DeleteRecord() override;

private:
    void BuildLeftPanel();
    void BuildHead();
    void SetGroupMode(bool AGroupMode);
    void ReloadCurrentView();
    void LoadGroupAccounts(bool AShowHide, bool AShowWriteOff);
    void BuildActions();
    // The selected row's account ID when it is at least the account range's
    // low end; else 0.
    int SelectedAcctID() const;
    // The selected account of the account list; null otherwise.
    TAcctBasicItem *SelectedAcct() const;
    void ShowBalanceCells(int ARow, TAcctBasicItem *AAcct);
    void RaiseMainWindow();
    void ataddaccountExecute();
    void atmodaccountExecute();
    void atdeleteaccountExecute();
    void atAddGroupExecute();
    void atModGroupExecute();
    void atDelGroupExecute();
    void MoveAccount(bool AUp);
    void atbalancetrendExecute();
    void atAdustBalanceExecute();
    // Inverts one flag of the selected account through its setter and shows
    // it in the action's caption and the row's cell.
    void ToggleFlag(QAction *AAction, bool (TAcctBasicItem::*AGet)() const, bool (TAcctBasicItem::*ASet)(bool),
                    int ACol, const QString &AOnCaption, const QString &AOffCaption);
    void athideExecute();
    void atWriteoffExecute();
    // After a reopening: the stopped plans into the account, offered to go
    // on from today.
    void OfferToResumePlans(const TAcctBasicItem &acct);
    void atAsAssetExecute();
    void sptbxtmRecalcClick();
    void atShowAttachExecute();
    void BelongGroupItemClick(QAction *ASender);
    void NavLabelClicked(TVtNavLabel *ALabel);
    void FormatCaption(const QString &AName, Money AValue, int AReserve, QString &ACaption) const;

    QList<TVtNavLabel *> FNavLabels;
};
