// The grid page for pages whose grid lists transactions: the journal, the
// income/expense book, the investment book, the inventory, goals, the
// master-data lists and the base of every account register.
//
// Grid conventions: column 0 holds the TranID, column 2 the row's status
// icon, with the status code as the cell's object: 331 attachment only, 332
// note/flag only, 333 both, 0 neither. On top of TBaseGridPage it gives the
// status icon with its hint, the attachment and note dialogs, copy, cut and
// paste through the book's transaction clipboard, moving a transaction up or
// down in the display order, changing a transaction's type through the
// transaction dialogs, and a scheduled transaction made from a transaction
// through the plan editor. Descendants call these from their menus and
// buttons.
#pragma once

#include "BaseGridPageUnit.h"

class QSplitter;
class TClipTran;

class TDetailGridPage : public TBaseGridPage
{
    Q_OBJECT

public:
    // Status codes of the icon column's cell object.
    enum : int { scNone = 0, scAttach = 331, scFollowUp = 332, scBoth = 333 };
    static constexpr int IconCol = 2;

    explicit TDetailGridPage(QWidget *parent = nullptr);
    ~TDetailGridPage() override;

    // Sets the cell's icon and status code from the record's markers; the
    // icon number is ATranIcon as an integer (flag 0 when it is none).
    void SetTranIcon(int ACol, int ARow, const QString &ATranIcon, bool AAttached, bool AFollowUp);
    // Reads the record's markers and sets the icon.
    void RefreshTranIcon(int ACol, int ARow, int ATranID);
    void SetAttachIcon(int ACol, int ARow);
    void SetFollowUpIcon(int ACol, int ARow, int AIcon);
    void SetAttachFollowUpIcon(int ACol, int ARow, int AIcon);

    // The hint of the icon column's cell: which markers the loaded
    // transaction has; empty elsewhere.
    QString GridMasterGridHint(int ACol, int ARow) const;

    // Fills AParentItem with one submenu per transaction type group
    // ("subitemtranlink<n>"); a submenu gets its types ("itemtranlink<n>",
    // the type in the action's data) the first time it drops down.
    void FillTranTypeMenu(QMenu *AParentItem);
    void TranTypeMenuClick(QAction *Sender);
    // Whether a plan editor is there for AddPlanFromTran (disabled otherwise).
    static bool CanAddPlanFromTran();

    // Virtual operations, in slot order.
    virtual void ShowTranAttach(int ACol, int ARow, int ATranID);
    virtual void ShowTranFollowUp(int ACol, int ARow, int ATranID);
    virtual void AddPlanFromTran(int ATranID);
    virtual bool MoveRecordUp();
    virtual bool MoveRecordDown();
    virtual bool CopyTran();
    virtual bool CutTran();
    // The new TranID, or -1 when nothing was pasted. The date is the
    // selected transaction's, today when no row is selected.
    virtual int PasteTran();
    virtual bool ChangeTranType(TTranType ANewType, int ARow, int ATranID);

    // --- components (object names as the design names them)
    QSplitter *SplitterHor = nullptr;
    QFrame *pnldetail = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The split keeps the part above its least height, and the detail
    // panel asks the height its rows need as far as that leaves it room;
    // given less (a low window, a drag), the panel scrolls.
    void FitDetailLeast();

private:
    QWidget *FDetailScroll = nullptr;
    void FillTranTypeGroup(QMenu *AGroup);
    // Copies or cuts the selected transaction; false when none is selected.
    bool ClipSelected(void (TClipTran::*AAction)(int));
    // Moves the selected transaction to the place of the row AOther.
    bool SwapWithRow(int AOther);
};
