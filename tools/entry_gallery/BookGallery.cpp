// entry_book_gallery <folder>: opens a copy of the fixture book and saves a
// picture of the journal (with the split hint open), the income and expense
// book with its pie, both again on a day without entries, the investment
// book grouped by account type and the household items page.
#include "InveBookFrm.h"
#include "VtGalleryArgs.h"
#include "InventoryFrm.h"
#include "SpendBookFrm.h"
#include "VtEntryServices.h"
#include "VtFixtureBook.h"
#include "VtGalleryChoose.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtTheme.h"
#include "VtTranObjectInventory.h"
#include "VtTransactDlg.h"
#include "WasteBookFrm.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>

namespace {

// Names of pictures that could not be written. Save goes on after a failure, and main reports the
// whole list at the end with exit code 1.
QStringList gFailed;
// Taken from the command line in main before the first Save, which builds its paths from it.
QString gDir;

// Runs a nested event loop for the given time, so that pending layouts, paints and timers are
// handled; a plain sleep would leave them waiting.
void Settle(int ms = 200)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The page with any tooltip window drawn over it where it stands.
void Save(QWidget *page, const QString &name)
{
    Settle();
    QPixmap picture = page->grab();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // A tooltip is a top-level window of its own and is not part of the page's grab. Its class
        // is private to Qt, so it is recognised by class name.
        if (top->isVisible() && top->inherits("QTipLabel")) {
            QPainter painter(&picture);
            // The offset is the difference of the two screen positions: with the page at (40, 40),
            // a tip at (300, 200) is drawn at (260, 160).
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - page->mapToGlobal(QPoint(0, 0)), top->grab());
        }
    }
    if (!picture.save(QDir(gDir).filePath(name + QStringLiteral(".png"))))
        gFailed << name;
}

// The size is set before the page is shown, so its first layout already has the picture's measure.
// The closing Settle lets pending events run before the caller uses the page's controls.
template <class Page>
void Show(Page &page, const QSize &size)
{
    page.SetAllowSaveGridState(false);
    page.resize(size);
    page.move(40, 40);
    page.show();
    page.ActivatePage();
    Settle();
}

// The class tree as the management layer fills it.
void FillTree(QTreeWidget *tree, const QString &)
{
    // A std::function, because the lambda calls itself for each node's children. The query leaves
    // out TypeID 0: a row with both its ID and its parent 0 would be its own child and the
    // recursion would not end.
    std::function<void(QTreeWidgetItem *, int)> children = [&](QTreeWidgetItem *parent, int parentId) {
        TVtQueryPtr q = VtRequireGlobal().OpenSql(
            QStringLiteral("SELECT TypeID,TypeName FROM TypeInventory WHERE ParentID=:P AND TypeID<>0"),
            QVariantList{parentId});
        for (q->First(); !q->Eof(); q->Next()) {
            auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            node->setText(0, NullToStr(q->Fields(1).Value()));
            // The type's ID travels with the node under Qt::UserRole, beside the visible name.
            node->setData(0, Qt::UserRole, NullToInt(q->Fields(0).Value()));
            children(node, NullToInt(q->Fields(0).Value()));
        }
    };
    children(nullptr, 0);
    tree->expandAll();
}

void AddItem(const QString &name, int type0, int type1, const char *cost, const char *value, bool asset,
             const QString &model)
{
    TInventoryItem item;
    item.SetName(name);
    // The item is filed under its deepest type: 11 and 12 give 12, while 21 and 0 give 21.
    item.SetTypeID(type1 ? type1 : type0);
    item.SetTypeID0(type0);
    item.SetTypeID1(type1);
    item.SetQuantity(Money::FromDouble(1));
    item.SetQuantityUnit(QStringLiteral("台"));
    // The parsed result is used directly, so cost and value must be texts that Money can read.
    item.SetPurchaseCost(*Money::Parse(QString::fromLatin1(cost)));
    item.SetCurrentValue(*Money::Parse(QString::fromLatin1(value)));
    item.SetAsAssetDebt(asset);
    item.SetMakeModel(model);
    item.SetPurchaseDate(TDateTime::Encode(2014, 3, 8));
    item.Add();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    VtApplyTheme();
    VtRegisterLedger();
    RegisterEntryClasses();
    gDir = VtGalleryArgs(app, QStringLiteral("Pictures of the books.")).Folder;
    // Declared before the book, and so destroyed after it: the folder goes only once the book kept
    // in it is gone.
    QTemporaryDir temp;
    vttest::TFixtureBook book(temp.filePath(QStringLiteral("gallery.vtb")));
    TGlobalObject &g = *book.Global();
    g.ExecSql(QStringLiteral("UPDATE AcctInsure SET InsureClass='投资型保险' WHERE AcctID=:A"),
              QVariantList{book.AcctID(QStringLiteral("养老保险"))});

    {
        // The last year before the fixture's today, as the page's period
        // choice names it, scrolled to its first split.
        TWasteBookPage page;
        Show(page, QSize(1100, 640));
        VtChooseItem(page.cbxdate, QStringLiteral("最近一年"));
        // Grid rows count from 1 below the header, but the model's rows count from 0, hence the
        // row - 1 in the index further down.
        for (int row = 1; row < page.GridMaster->RowCount(); ++row) {
            if (page.GridMaster->Cells(TWasteBookPage::colTranType, row).toInt() != int(ttSplit))
                continue;
            page.GridMaster->SelectRow(row);
            page.SetSelectedRow(row);
            page.GridMaster->ScrollToRow(row);
            // The cell's rectangle depends on the scroll position, so the scrolling has to be
            // finished before it is measured.
            Settle();
            const QRect cell = page.GridMaster->visualRect(
                page.GridMaster->model()->index(row - 1, TWasteBookPage::colCaption));
            QToolTip::showText(page.GridMaster->viewport()->mapToGlobal(cell.center()),
                               page.CellHint(TWasteBookPage::colCaption, row), page.GridMaster->viewport());
            // Only the first split gets a hint; going on would scroll away from it.
            break;
        }
        Save(&page, QStringLiteral("book-journal"));
        // Save paints every visible tooltip, so one left open could turn up in the next picture.
        QToolTip::hideText();
    }
    {
        TSpendBookPage page;
        Show(page, QSize(1100, 700));
        VtChooseItem(page.cbxdate, QStringLiteral("最近一年"));
        Save(&page, QStringLiteral("book-spend"));
    }
    {
        // A day without entries: what the empty list says on each page.
        TWasteBookPage journal;
        Show(journal, QSize(1024, 500));
        VtChooseItem(journal.cbxdate, QStringLiteral("今天"));
        Save(&journal, QStringLiteral("book-journal-empty"));
        TSpendBookPage spend;
        Show(spend, QSize(1024, 581));
        VtChooseItem(spend.cbxdate, QStringLiteral("今天"));
        Save(&spend, QStringLiteral("book-spend-empty"));
    }
    {
        TInveBookPage page;
        Show(page, QSize(1280, 760));
        Save(&page, QStringLiteral("book-invest"));
    }
    {
        // Adds two top types, 11 with the children 12 and 13, and 21 without children. The items
        // below refer to these IDs, so the insert comes first.
        g.ExecSql(QStringLiteral("INSERT INTO TypeInventory (TypeID,ParentID,TypeName) VALUES (11,0,'家电'),"
                                 "(12,11,'厨房电器'),(13,11,'影音设备'),(21,0,'家具')"));
        AddItem(QStringLiteral("冰箱"), 11, 12, "4299", "3000", true, QStringLiteral("海尔 BCD-470"));
        AddItem(QStringLiteral("电视机"), 11, 13, "5999", "4200", true, QStringLiteral("索尼 KD-55"));
        AddItem(QStringLiteral("沙发"), 21, 0, "3800", "2500", true, QStringLiteral("三人位布艺"));
        AddItem(QStringLiteral("旧书桌"), 21, 0, "600", "0", false, QString());
        // Set before the page is built, so that the page can already fill its type tree, and taken
        // back after the picture.
        SetVtFillTypeTree(FillTree);
        TInventoryPage page;
        Show(page, QSize(1000, 560));
        Save(&page, QStringLiteral("book-inventory"));
        SetVtFillTypeTree(nullptr);
    }
    if (!gFailed.isEmpty()) {
        qWarning("not written: %s", qPrintable(gFailed.join(QStringLiteral(", "))));
        return 1;
    }
    return 0;
}
