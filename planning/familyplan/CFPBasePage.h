// The base of the family financial plan's pages: the plan's navigation panel
// (each link carries a link code that names the page it opens), the
// forecast object CFP, and the way a list page adds, changes and deletes
// the items of one of its grids: through the item's dialog, then one
// database transaction per write.
#pragma once

#include "BaseGridPageUnit.h"
#include "CFPItemDlgFrm.h"
#include "VtCFP.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTBXControls.h"

#include <QBoxLayout>
#include <QVariantList>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class TVtNavLabel;
class TVtNavPanel;

// Which links a page adds to the base's: none, the income and expense items,
// or the financial status group.
enum class TCFPNavLinks { None, InexItems, Status };

class TCFPBasePage : public TBaseGridPage
{
    Q_OBJECT
public:
    explicit TCFPBasePage(TCFPNavLinks ALinks = TCFPNavLinks::None, QWidget *parent = nullptr);
    ~TCFPBasePage() override;

    // The page a link code opens; false for a code that opens nothing.
    static bool LinkPage(const QString &ALinkText, TPageTag &APageTag);
    // The first row from row 1 on whose key cell (column 0) is empty; a row
    // is appended when every row is filled.
    static int GetFirstEmptyRow(VtGrid *AGrid);
    // The key (column 0) of the grid's current row; 0 when there is none or
    // it is below 1.
    static int SelectedKey(VtGrid *AGrid);
    // Brings the forecast up to date (its own database transaction).
    void RefreshForecast();

    std::unique_ptr<TCFP> CFP;
    TVtNavPanel *NavPanel = nullptr;

protected:
    // Opens the page of the link's code.
    void NavfamilyClick(const QString &ALinkText);
    // A push button of the page's rows, in the layout given.
    // A row of buttons at the right under what the panel holds ("保存",
    // "放弃保存"), set off from it as the page's rows are.
    QBoxLayout *AddSaveRow(QWidget *APanel);
    QToolButton *AddButton(class QBoxLayout *ALayout, const char *AName, const QString &ACaption,
                           std::function<void()> AClick);
    // A guidance line above the page's buttons.
    QLabel *SetPageHint(const QString &AText);
    // "增加", "修改" and "删除" in the layout, named with the prefix.
    void AddListButtons(QBoxLayout *ALayout, const QString &APrefix, std::function<void()> AAdd,
                        std::function<void()> AUpdate, std::function<void()> ADelete);
    // A second grid below the first, under its guidance line, with its row
    // of buttons (ALayout); Enter changes and Delete deletes its row.
    VtGrid *AddLowerGrid(const char *AName, const QString &AHint, QBoxLayout *&ALayout, std::function<void()> AUpdate,
                         std::function<void()> ADelete);
    // A grid of the page in the design's look: column 0 the hidden key.
    void SetupGrid(VtGrid *AGrid, const QStringList &AHeaders, const QList<int> &AWidths);
    // Refuses a field of the page: an error balloon under it and the focus.
    void RefuseField(QWidget *AField, const QString &AMessage);
    // Runs a write of the page in its own database transaction.
    void InItemTrans(const char *AProc, const std::function<void()> &AWork);
    // "确实要删除吗？", answered yes.
    static bool ConfirmDelete();

    // One grid of items of one class: the dialog that edits them, the fields
    // the page sets on a new item, and how a row shows an item.
    template <class Item>
    struct TCFPList
    {
        VtGrid *Grid = nullptr;
        bool (*Dialog)(TActionState, int, Item &) = nullptr;
        std::function<bool(Item &)> BeforeAdd; // false: nothing to add to
        std::function<void(int, const Item &)> FillRow;
    };

    // Fills the grid with the items of the statement (its first column the
    // UniID), each loaded with the loader given.
    template <class Item>
    void LoadList(const TCFPList<Item> &AList, const QString &ASql, const QVariantList &AParams,
                  void (Item::*ALoader)(int))
    {
        AList.Grid->ClearRows();
        TGlobalObject &global = VtRequireGlobal();
        QList<int> keys;
        TVtQueryPtr q = global.OpenSql(ASql, AParams.isEmpty() ? QVariant() : QVariant(AParams));
        for (q->First(); !q->Eof(); q->Next())
            keys << NullToInt(q->Value(QStringLiteral("UniID")));
        global.CloseSql(q);
        for (int key : keys) {
            Item item;
            (item.*ALoader)(key);
            AList.FillRow(GetFirstEmptyRow(AList.Grid), item);
        }
        // The lower grids fill their width as the master grid does.
        if (AList.Grid != GridMaster)
            FitGridColumns(AList.Grid);
    }

    // "增加": the dialog on a new item; on OK the item is added and written
    // into the first empty row. True when added.
    template <class Item>
    bool AddListItem(const TCFPList<Item> &AList)
    {
        Item item;
        if (AList.BeforeAdd && !AList.BeforeAdd(item))
            return false;
        if (!AList.Dialog(asAdd, 0, item))
            return false;
        InItemTrans("AddItem", [&] { item.Add(); });
        const int row = GetFirstEmptyRow(AList.Grid);
        AList.FillRow(row, item);
        AList.Grid->SelectRow(row);
        return true;
    }

    // "修改": the dialog on the selected item; on OK it is updated and its
    // row rewritten.
    template <class Item>
    bool UpdateListItem(const TCFPList<Item> &AList)
    {
        const int key = SelectedKey(AList.Grid);
        if (key < 1)
            return false;
        const int row = AList.Grid->Row();
        Item item;
        if (!AList.Dialog(asUpdate, key, item))
            return false;
        InItemTrans("UpdateItem", [&] { item.Update(); });
        AList.FillRow(row, item);
        return true;
    }

    // "删除": asks, then deletes the selected item and removes its row.
    template <class Item>
    bool DeleteListItem(const TCFPList<Item> &AList)
    {
        const int key = SelectedKey(AList.Grid);
        if (key < 1 || !ConfirmDelete())
            return false;
        const int row = AList.Grid->Row();
        Item item;
        item.SetUniID(key);
        InItemTrans("DeleteItem", [&] { item.Delete(); });
        AList.Grid->RemoveRows(row, 1);
        return true;
    }

private:
    TVtNavLabel *AddNavLink(const char *AName, const QString &ACaption, const QString &ALinkText);
};

// A page whose master grid lists the items of one class: its head, an
// optional guidance line, "增加", "修改" and "删除", and the grid; the
// buttons, Enter, Delete and a double click work on the master list.
template <class Item>
class TCFPItemListPage : public TCFPBasePage
{
public:
    TCFPItemListPage(TCFPNavLinks ALinks, const QString &AHead, const QString &AHint, const QStringList &AHeaders,
                     const QList<int> &AWidths, const QString &AEmptyText, QWidget *parent)
        : TCFPBasePage(ALinks, parent)
    {
        lblcommhead->setText(AHead);
        if (!AHint.isEmpty())
            SetPageHint(AHint);
        AddListButtons(static_cast<QBoxLayout *>(pnlbutton->layout()), QString(), [this] { AddRecord(); },
                       [this] { UpdateRecord(); }, [this] { DeleteRecord(); });
        SetupGrid(GridMaster, AHeaders, AWidths);
        GridMaster->SetEmptyText(AEmptyText);
    }

protected:
    virtual TCFPList<Item> MasterList() const = 0;
    void AddRecord() override { AddListItem(MasterList()); }
    void UpdateRecord() override { UpdateListItem(MasterList()); }
    void DeleteRecord() override { DeleteListItem(MasterList()); }
    void DoAfterDblClick(int) override { UpdateRecord(); }
};

// The date text of the plan's grids ("YYYY-MM-DD").
QString CFPDateText(const TDateTime &ADate);
// A number in general form: no grouping, no trailing zeros ("1000", "2.5").
QString CFPNumberText(Money AValue);
// A person's age today: the whole calendar years since the birthday, one
// more from the start of each birthday.
int CFPAgeOf(const TDateTime &ABirthday);
