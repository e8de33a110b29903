/*
 * Runs a list of contacts with an editable card below it, as the base for pages that supply the
 * rows. Clicks, loading and the commands choose a state, and SetCardState turns that state into
 * enabled commands, a loaded or cleared card and the matching buttons. Saving goes the other way:
 * the card returns the stored item in FResultV, the page writes it into a grid row and then
 * returns to browsing. The selected row and FCurrentState are shared by nearly all of these steps,
 * so the row must be set before a state is shown.
 */
#include "ContactPageUnit.h"

#include "ContactDelDlgFrm.h"
#include "ContactDlgFrm.h"
#include "VtAcctDisplay.h"
#include "VtCommandGate.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtNavPanel.h"
#include "VtRegisterServices.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectContact.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

// Derived pages set their columns and the hidden column after this constructor; AWithGroupTree
// swaps the income and expense links for a tree of groups.
TContactPage::TContactPage(QWidget *parent, bool AWithGroupTree)
    : TDetailGridPage(parent)
{
    setObjectName(QStringLiteral("ContactPage"));
    TopicID = QStringLiteral("TContact");
    lblcommhead->setText(QStringLiteral("联系人"));
    GridMaster->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The cast is unchecked and relies on pnlbutton having a box layout.
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    buttons->setSpacing(VtThemeMetric::Spacing);
    buttons->setContentsMargins(0, 0, 0, VtThemeMetric::Spacing);
    const auto command = [this](const char *AName, const QString &ACaption) {
        auto *action = new QAction(ACaption, this);
        action->setObjectName(QString::fromLatin1(AName));
        addAction(action);
        return action;
    };
    // The button follows its action's text and enabled state through the changed signal, so later
    // code sets these on the action alone. Visibility is not carried over, which is why
    // SetCardState shows and hides the save and cancel buttons itself.
    const auto button = [this, buttons](const char *AName, QAction *AAction) {
        auto *b = new QPushButton(AAction->text(), pnlbutton);
        b->setObjectName(QString::fromLatin1(AName));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, AAction, &QAction::trigger);
        connect(AAction, &QAction::changed, b, [AAction, b] {
            b->setEnabled(AAction->isEnabled());
            b->setText(AAction->text());
        });
        buttons->addWidget(b);
        return b;
    };
    atNew = command("atNew", QStringLiteral("新增"));
    atUpdate = command("atUpdate", QStringLiteral("修改"));
    atdelete = command("atdelete", QStringLiteral("删除/替换"));
    atsave = command("atsave", QStringLiteral("保存"));
    atcancel = command("atcancel", QStringLiteral("取消"));
    atanalyse = command("atanalyse", QStringLiteral("图表分析"));
    athide = command("athide", QStringLiteral("隐藏人员"));
    atimportvcard = command("atimportvcard", QStringLiteral("导入VCARD文件"));
    atexportvcard = command("atexportvcard", QStringLiteral("导出VCARD文件"));
    btnnew = button("btnnew", atNew);
    btnupdate = button("btnupdate", atUpdate);
    btndelete = button("btndelete", atdelete);
    btnsave = button("btnsave", atsave);
    btncancel = button("btncancel", atcancel);
    buttons->addStretch(1);
    btnanalyse = button("btnanalyse", atanalyse);
    btnhide = button("btnhide", athide);
    // Contacts are not exchanged as vCard files; the two commands stay
    // where the page's menu shows them, disabled.
    atimportvcard->setEnabled(false);
    atexportvcard->setEnabled(false);

    connect(atNew, &QAction::triggered, this, &TContactPage::ShowAddState);
    connect(atUpdate, &QAction::triggered, this, [this] {
        if (SelectedID() > 0)
            ShowUpdateState();
    });
    connect(atdelete, &QAction::triggered, this, &TContactPage::DeleteRecord);
    connect(atsave, &QAction::triggered, this, &TContactPage::atsaveExecute);
    connect(atcancel, &QAction::triggered, this, &TContactPage::atcancelExecute);
    connect(atanalyse, &QAction::triggered, this, &TContactPage::atanalyseExecute);
    connect(athide, &QAction::triggered, this, &TContactPage::ToggleHidden);
    VtGateCommand(atanalyse, [] { return VtHasRegisterService(TVtRegisterService::InexTranDetail); });
    VtGateCommand(btnanalyse, [] { return VtHasRegisterService(TVtRegisterService::InexTranDetail); });

    // The grid's menu: hide first, then the standard entries, then analyse.
    QAction *first = pmugridmaster->actions().value(0);
    // Both inserts go before the former first entry, giving hide, separator, old entries. In an
    // empty menu first is null and Qt appends instead.
    pmugridmaster->insertAction(first, athide);
    pmugridmaster->insertSeparator(first);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atanalyse);
    pmugridmaster->addAction(atimportvcard);
    pmugridmaster->addAction(atexportvcard);

    NavPanel = new TVtNavPanel(this);
    if (AWithGroupTree) {
        NavPanel->AddGroup(QStringLiteral("titlegroup"), QStringLiteral("人员分组"));
        TreeViewMenu = new QTreeWidget;
        TreeViewMenu->setObjectName(QStringLiteral("TreeViewMenu"));
        TreeViewMenu->setHeaderHidden(true);
        TreeViewMenu->setMinimumHeight(160);
        // The panel keeps the width of its links; the tree fits into it.
        TreeViewMenu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        NavPanel->AddWidget(TreeViewMenu);
    } else {
        NavPanel->AddGroup(QStringLiteral("titleinex"), QStringLiteral("收支分类"));
        NavPanel->AddLink(QStringLiteral("lblincome"), QStringLiteral("收入类型"));
        NavPanel->AddLink(QStringLiteral("lblexpense"), QStringLiteral("支出类型"));
    }
    NavPanel->AddGroup(QStringLiteral("titlecontact"), QStringLiteral("人员分类"));
    NavPanel->AddLink(QStringLiteral("lblhome"), QStringLiteral("家庭成员"));
    NavPanel->AddLink(QStringLiteral("lblperson"), QStringLiteral("机构人员"));
    // Links are told apart by object name, so a renamed link would do nothing here. The income and
    // expense links open the same page with 0 and 1 as its argument.
    connect(NavPanel, &TVtNavPanel::LinkClicked, this, [this](TVtNavLabel *ALabel) {
        const QString name = ALabel->objectName();
        if (name == QLatin1String("lblhome"))
            ShowPage(ptContactHomePage);
        else if (name == QLatin1String("lblperson"))
            ShowPage(ptContactPersonPage);
        else if (name == QLatin1String("lblincome"))
            ShowPage(ptInexCategoryPage, 0);
        else if (name == QLatin1String("lblexpense"))
            ShowPage(ptInexCategoryPage, 1);
    });
    // With the group tree these two links were not added, hence the test for null.
    for (const char *link : {"lblincome", "lblexpense"})
        if (TVtNavLabel *label = NavPanel->Link(QString::fromLatin1(link)))
            VtGateCommand(label, VtNeedsPage(ptInexCategoryPage));

    // The arrow keys move the selection and the card follows through the
    // page's first-click hook.
    CreateContactPanel();
}

// Deleting the host here also detaches it from its Qt parent, so the later deletion of children
// does not meet it again.
TContactPage::~TContactPage()
{
    // The card goes with its host, before the page's parts.
    delete FormDsp;
}

// The card is the first form added to the host, which is the index 0 that ShowPanelOnce activates.
// The event filter lets the page handle the card's Enter and Escape.
void TContactPage::CreateContactPanel()
{
    pnldetail->hide();
    FormDsp = new TCustomAcctDisplay(pnlcommbottom);
    FormDsp->setObjectName(QStringLiteral("FormDsp"));
    pnlcommbottom->layout()->addWidget(FormDsp);
    ContactDlg = new TContactDlgForm(FormDsp);
    FormDsp->AddForm(ContactDlg, false);
    ContactDlg->installEventFilter(this);
    // The card is the page's working area: it gets its height, the list
    // above takes whatever the window adds.
    SplitterHor->setSizes({220, 440});
}

// Runs from whichever comes first, a resize or the activation of the page.
void TContactPage::ShowPanelOnce()
{
    if (FHasShowPanel)
        return;
    // Set before the calls below, so that a resize they cause returns at once instead of entering
    // again.
    FHasShowPanel = true;
    ContactDlg->ShowAsPanel();
    FormDsp->SetActiveFormIndex(0);
}

void TContactPage::resizeEvent(QResizeEvent *event)
{
    TDetailGridPage::resizeEvent(event);
    ShowPanelOnce();
}

void TContactPage::ActivatePage()
{
    ShowPanelOnce();
    TDetailGridPage::ActivatePage();
}

// Key presses that the focused control leaves unhandled travel up to the card and are caught here
// before the card's own handling.
bool TContactPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ContactDlg && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The card is a panel here: Enter saves and Escape cancels the edit;
        // neither may close the card itself.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (FCurrentState != asBrowse)
                atsave->trigger();
            // Swallowed while browsing too, so the key does not reach the card even when there is
            // nothing to save.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (FCurrentState != asBrowse)
                atcancel->trigger();
            return true;
        }
    }
    return TDetailGridPage::eventFilter(watched, event);
}

// The mark is the reverse of the payee flag: a payee gets an empty cell, anyone else the tick.
// Code that tests a cell for being empty relies on this.
QString TContactPage::HiddenMark(bool AIsPayee)
{
    return AIsPayee ? QString() : QStringLiteral("√");
}

// The order matters: the card's state and its working copy are set first, because InitForm chooses
// between clearing and loading by that state and loads the contact whose ID the copy holds.
void TContactPage::SetCardState(TActionState AState)
{
    FCurrentState = AState;
    ContactDlg->FActionState = AState;
    const bool editing = AState != asBrowse;
    btnsave->setVisible(editing);
    btncancel->setVisible(editing);
    atsave->setEnabled(editing);
    atcancel->setEnabled(editing);
    atNew->setEnabled(!editing);
    atUpdate->setEnabled(!editing);
    // Deleting, analysing and hiding act on the selected contact, so they stay available during an
    // update and are off only while a new one is entered.
    const bool withContact = AState != asAdd;
    atdelete->setEnabled(withContact);
    atanalyse->setEnabled(withContact);
    athide->setEnabled(withContact);
    // Browsing shows the card without letting it be typed into: what is
    // typed there could never be saved.
    for (int i = 0; i < ContactDlg->pgcontact->count(); ++i)
        ContactDlg->pgcontact->widget(i)->setEnabled(editing);
    if (withContact) {
        UpdateHideCaption();
        const int id = SelectedID();
        TGlobalObject &global = VtRequireGlobal();
        // The list item is copied into the card's working object, so typing does not touch the
        // list before a save.
        if (auto *item = dynamic_cast<TContactItem *>(global.ContactList()->FindItemID(id)))
            ContactDlg->TempObject()->Assign(*item);
    }
    ContactDlg->ShowAsPanel();
    ContactDlg->InitForm();
    // Drops the result of the last save, so a later save that fails cannot be taken for a success.
    // A caller that needs the result has to read it before changing state.
    FResultV = nullptr;
    // The focus moves only on a visible page; loading in the background leaves it where it is.
    if (editing && isVisible())
        ContactDlg->vclname->setFocus();
}

void TContactPage::ShowBrowseState()
{
    SetCardState(asBrowse);
}

void TContactPage::ShowAddState()
{
    SetCardState(asAdd);
}

void TContactPage::ShowUpdateState()
{
    SetCardState(asUpdate);
}

// With no contact selected, as in an empty list, the page offers an empty card for a new one
// instead of browsing.
void TContactPage::ShowSelectedState()
{
    if (SelectedID() > 0)
        ShowBrowseState();
    else
        ShowAddState();
}

// When nothing is selected yet, the first contact is taken, provided row 1 holds an ID; a blank
// filler row does not count. The grid's selection and the page's selected row are separate and are
// both set before the card is shown.
void TContactPage::AfterLoadData()
{
    TDetailGridPage::AfterLoadData();
    if (SelectedRow() < 1 && GridMaster->RowCount() > 1 && !GridMaster->Cells(RowIDCol(), 1).isEmpty()) {
        GridMaster->SelectRow(1);
        SetSelectedRow(1);
    }
    ShowSelectedState();
}

// A first click displays the contact of the row.
void TContactPage::DoAfterFirstClick(int ACol)
{
    TDetailGridPage::DoAfterFirstClick(ACol);
    ShowSelectedState();
}

// A second click on a row with a contact opens it for editing.
void TContactPage::DoAfterSecondClick(int ACol)
{
    TDetailGridPage::DoAfterSecondClick(ACol);
    if (SelectedID() > 0)
        ShowUpdateState();
}

void TContactPage::atsaveExecute()
{
    if (FCurrentState == asAdd)
        AddRecord();
    else if (FCurrentState == asUpdate)
        UpdateRecord();
    else
        return;
    // A null result means the card refused the input; the state then stays as it is, so the typed
    // values remain for correction. On success the business version is raised by one and the card
    // returns to browsing.
    if (FResultV) {
        SetBusinessVersion(BusinessVersion() + 1);
        ShowBrowseState();
    }
}

// Error marks are removed first, then the card is loaded again from the selected contact, which
// discards the typed values.
void TContactPage::atcancelExecute()
{
    ContactDlg->ClearErrorMark();
    ShowSelectedState();
}

// A contact saved with a type this page does not show gets no row, but FResultV stays set, so the
// caller still treats the save as done.
void TContactPage::AddRecord()
{
    FResultV = ContactDlg->AddItem();
    if (!FResultV || !BelongsHere(*FResultV))
        return;
    const int row = FirstEmptyRow();
    WriteContactRow(row, *FResultV);
    SetSelectedRow(row);
    GridMaster->SelectRow(row);
}

// The row is rewritten in place from the returned item, without running the query again.
void TContactPage::UpdateRecord()
{
    FResultV = ContactDlg->UpdateItem();
    if (!FResultV || !BelongsHere(*FResultV) || SelectedRow() < 1)
        return;
    WriteContactRow(SelectedRow(), *FResultV);
}

// Nothing changes in the grid unless the dialog reports success.
void TContactPage::DeleteRecord()
{
    const int id = SelectedID();
    if (id <= 0 || !DeleteContactDlg(id, this))
        return;
    const int row = SelectedRow();
    GridMaster->RemoveRows(row, 1);
    // Keeps one blank row below the headings when the last contact goes.
    if (GridMaster->RowCount() < 2)
        GridMaster->SetRowCount(2);
    // The row that moved up is selected, or the new last one: with rows 1 to 3, deleting 3 leaves
    // a count of 3 and selects min(3, 2) = 2, while deleting 1 selects 1 again.
    const int next = qMin(row, GridMaster->RowCount() - 1);
    SetSelectedRow(next);
    GridMaster->SelectRow(next);
    SetBusinessVersion(BusinessVersion() + 1);
    ShowSelectedState();
}

// The current state is read from the grid cell, not from the list.
void TContactPage::ToggleHidden()
{
    const int id = SelectedID();
    TGlobalObject &global = VtRequireGlobal();
    if (id <= 0 || !global.ContactList()->HasItemID(id))
        return;
    const int row = SelectedRow();
    const bool hidden = !GridMaster->Cells(FHidedCol, row).isEmpty();
    // The old hidden state is the new payee flag: a ticked row has hidden = true, so the contact
    // becomes a payee and HiddenMark(true) empties the cell.
    global.ContactList()->SetPayeeFlag(id, hidden);
    GridMaster->SetCells(FHidedCol, row, HiddenMark(hidden));
    UpdateHideCaption();
}

// The row is checked against the count because a reload may leave fewer rows than the selected
// one; the caption then falls back to hiding.
void TContactPage::UpdateHideCaption()
{
    const int row = SelectedRow();
    const bool hidden = row >= 1 && row < GridMaster->RowCount() && !GridMaster->Cells(FHidedCol, row).isEmpty();
    athide->setText(hidden ? QStringLiteral("取消隐藏") : QStringLiteral("隐藏人员"));
}

void TContactPage::atanalyseExecute()
{
    if (SelectedID() <= 0)
        return;
    // The ID is kept because the reload rewrites the rows, and the contact may come back at
    // another position.
    const int id = SelectedID();
    // Column 1 has to hold the contact's name in the derived page, since the detail is asked for
    // by payee name.
    if (!ShowInexTranDetail(GridMaster->Cells(1, SelectedRow()), 0, dfwAll, sdwPayee))
        return;
    // The detail wrote records under the page: what it shows is read again.
    LoadData();
    SelectRow(id);
    ShowSelectedState();
}
