// The base of the two contact pages (family members and everybody else):
// the list on top, the selected contact's card below as an edit panel, and
// the page's own commands for it.
//
// The card is the contact dialog hosted in the bottom panel. It has three
// states: browse (the selected contact shown, its fields read-only, no
// saving), add (an empty card) and update (the selected contact for
// editing). A click on a row browses it, a second click or "修改" edits it,
// "新增" or a click on an empty area starts a new one; "保存" writes the card
// and goes back to browsing, "取消" drops the edit. Enter in the card saves,
// Escape cancels.
//
// "隐藏" hides a contact from the payee pickers (Contact.IsPayee only; the
// card row is never rewritten from the list's items, which carry no card):
// the row keeps its place and shows "√" in the page's hidden column.
#pragma once

#include "DetailGridPageUnit.h"
#include "VtUtils.h"

class QPushButton;
class QTreeWidget;
class TContactDlgForm;
class TContactItem;
class TCustomAcctDisplay;
class TVtNavLabel;
class TVtNavPanel;

class TContactPage : public TDetailGridPage
{
    Q_OBJECT

public:
    // AWithGroupTree: the navigation panel's first group is the contact
    // group tree (the other-contacts page) instead of the category links.
    explicit TContactPage(QWidget *parent = nullptr, bool AWithGroupTree = false);
    ~TContactPage() override;

    void ActivatePage() override;

    // The card's state operations, in slot order.
    virtual void ShowBrowseState();
    virtual void ShowAddState();
    virtual void ShowUpdateState();

    // Hides or shows the selected contact in the payee pickers.
    void ToggleHidden();
    // "取消隐藏" when the selected row is hidden, else "隐藏人员".
    void UpdateHideCaption();

    TActionState CurrentState() const { return FCurrentState; }
    int HidedCol() const { return FHidedCol; }
    // The contact the last add or update saved; null otherwise.
    TContactItem *ResultV() const { return FResultV; }

    // --- components (object names as the design names them)
    TCustomAcctDisplay *FormDsp = nullptr;
    TContactDlgForm *ContactDlg = nullptr;
    TVtNavPanel *NavPanel = nullptr;
    QTreeWidget *TreeViewMenu = nullptr; // the other-contacts page only
    QAction *atNew = nullptr;
    QAction *atUpdate = nullptr;
    QAction *atdelete = nullptr;
    QAction *atsave = nullptr;
    QAction *atcancel = nullptr;
    QAction *atanalyse = nullptr;
    QAction *athide = nullptr;
    QAction *atimportvcard = nullptr;
    QAction *atexportvcard = nullptr;
    QPushButton *btnnew = nullptr;
    QPushButton *btnupdate = nullptr;
    QPushButton *btndelete = nullptr;
    QPushButton *btnsave = nullptr;
    QPushButton *btncancel = nullptr;
    QPushButton *btnanalyse = nullptr;
    QPushButton *btnhide = nullptr;

protected:
    void AfterLoadData() override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Set by the descendants: the column of the hidden mark.
    void SetHidedCol(int ACol) { FHidedCol = ACol; }
    // Writes the saved contact's row when its type belongs on this page:
    // into the first empty row (selected) after an add, over the selected
    // row after an update.
    virtual bool BelongsHere(const TContactItem &AItem) const = 0;
    virtual void WriteContactRow(int ARow, const TContactItem &AItem) = 0;
    // The hidden mark of a contact.
    static QString HiddenMark(bool AIsPayee);

    void atsaveExecute();
    void atcancelExecute();
    void atanalyseExecute();

    // Browse when a row with a contact is selected, else add.
    void ShowSelectedState();

private:
    void CreateContactPanel();
    // The card becomes the panel's form the first time the page is shown.
    void ShowPanelOnce();
    void SetCardState(TActionState AState);

    TActionState FCurrentState = asBrowse;
    int FHidedCol = 0;
    bool FHasShowPanel = false;
    TContactItem *FResultV = nullptr;
};
