/*
 * Keeps each node's record and check state in data roles of column 0 and draws the state as a
 * glyph in front of the text. The check bitmap is cut into StateImages, the delegate paints the
 * image whose index is the node's state, and StateIconRect works out the same place again for the
 * mouse. A left press inside that place goes through StateIconClick, which picks the next state
 * and spreads it over the tree. The painting offsets and the hit rectangle have to be changed
 * together.
 */
#include "VtTreeView.h"

#include "VtTheme.h"

#include "VtTBXControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int kItemIDRole = Qt::UserRole + 1;
constexpr int kParentIDRole = Qt::UserRole + 2;
constexpr int kCaptionRole = Qt::UserRole + 3;
constexpr int kSubCaptionRole = Qt::UserRole + 4;
constexpr int kStateRole = Qt::UserRole + 5; // the state-image index, -1 for none
constexpr int kStateGap = 2;

// Draws a node's state glyph in front of its text.
class TStateDelegate : public TVtItemDelegate
{
public:
    explicit TStateDelegate(TVtTreeView *tree) : TVtItemDelegate(tree), FTree(tree) {}

    // The glyph is centred in the row: in a row 20 pixels high a 14 pixel glyph starts 3 pixels
    // down. The base class then paints into a rectangle whose left edge has moved past the glyph
    // and the gap.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        const int state = index.data(kStateRole).isValid() ? index.data(kStateRole).toInt() : -1;
        const QList<QPixmap> &images = FTree->StateImages();
        if (FTree->CheckBoxes() && index.column() == 0 && !images.isEmpty()) {
            const int size = images.first().width();
            if (state >= 0 && state < images.size()) {
                const int y = opt.rect.top() + (opt.rect.height() - images[state].height()) / 2;
                painter->drawPixmap(opt.rect.left(), y, images[state]);
            }
            // A state with no glyph in the strip still moves the text, so captions of nodes with a
            // state stay in line.
            if (state >= 0)
                opt.rect.setLeft(opt.rect.left() + size + kStateGap);
        }
        TVtItemDelegate::paint(painter, opt, index);
    }

    // The glyph's room is added for every node of column 0, including one that has no state;
    // otherwise the text moved right by paint could be cut off.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = TVtItemDelegate::sizeHint(option, index);
        const QList<QPixmap> &images = FTree->StateImages();
        if (FTree->CheckBoxes() && index.column() == 0 && !images.isEmpty()) {
            s.rwidth() += images.first().width() + kStateGap;
            s.setHeight(std::max(s.height(), images.first().height()));
        }
        return s;
    }

private:
    TVtTreeView *FTree;
};

} // namespace

TVtTreeView::TVtTreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setItemDelegate(new TStateDelegate(this));
    SetCheckBitmap(nullptr);
}

TVtTreeView::~TVtTreeView() = default;

// The node comes back without a parent, so the caller must put it into the tree. It starts checked
// or unchecked; only SetNodeCheckState can take its glyph away.
QTreeWidgetItem *TVtTreeView::NewNode(const TVTMenuTreeItem &AData, bool Checked)
{
    auto *node = new QTreeWidgetItem(QStringList{AData.Caption});
    node->setData(0, kItemIDRole, AData.ItemID);
    node->setData(0, kParentIDRole, AData.ParentID);
    node->setData(0, kCaptionRole, AData.Caption);
    node->setData(0, kSubCaptionRole, AData.SubCaption);
    node->setData(0, kStateRole, Checked ? int(csChecked) : int(csUnchecked));
    return node;
}

QTreeWidgetItem *TVtTreeView::AddNode(QTreeWidgetItem *ANode, int AItemID, int AParentID, const QString &ACaption,
                                      const QString &ASubCaption, bool Checked)
{
    QTreeWidgetItem *node = NewNode(TVTMenuTreeItem{AParentID, AItemID, ACaption, ASubCaption}, Checked);
    // A root node has no parent item, so a sibling of it is added at root level, just as for a
    // null ANode.
    QTreeWidgetItem *parent = ANode ? ANode->parent() : nullptr;
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

QTreeWidgetItem *TVtTreeView::AddChildNode(QTreeWidgetItem *ANode, int AItemID, int AParentID,
                                           const QString &ACaption, const QString &ASubCaption, bool Checked)
{
    QTreeWidgetItem *node = NewNode(TVTMenuTreeItem{AParentID, AItemID, ACaption, ASubCaption}, Checked);
    if (ANode)
        ANode->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

TVTMenuTreeItem TVtTreeView::NodeData(const QTreeWidgetItem *ANode) const
{
    TVTMenuTreeItem data;
    // A null node gives a record with zero IDs and empty texts, which GetItemID, GetParentID and
    // GetSubCaption pass on.
    if (!ANode)
        return data;
    data.ItemID = ANode->data(0, kItemIDRole).toInt();
    data.ParentID = ANode->data(0, kParentIDRole).toInt();
    data.Caption = ANode->data(0, kCaptionRole).toString();
    data.SubCaption = ANode->data(0, kSubCaptionRole).toString();
    return data;
}

int TVtTreeView::SelectedItemID() const
{
    if (!currentItem())
        throw EVtError(QStringLiteral("没有选择项目"));
    return GetItemID(currentItem());
}

int TVtTreeView::SelectedParentID() const
{
    if (!currentItem())
        throw EVtError(QStringLiteral("没有选择项目"));
    return GetParentID(currentItem());
}

QString TVtTreeView::SelectedSubCaption() const
{
    if (!currentItem())
        throw EVtError(QStringLiteral("没有选择项目"));
    return GetSubCaption(currentItem());
}

int TVtTreeView::NodeCount() const
{
    int n = 0;
    // The iterator wants a non-const tree, hence the cast; the walk changes nothing. Nodes under
    // collapsed parents are counted too.
    for (QTreeWidgetItemIterator it(const_cast<TVtTreeView *>(this)); *it; ++it)
        ++n;
    return n;
}

// Walks from the first node on each call, so a loop over all indexes takes quadratic time in a
// large tree.
QTreeWidgetItem *TVtTreeView::NodeAt(int AIndex) const
{
    if (AIndex < 0)
        return nullptr;
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<TVtTreeView *>(this)); *it; ++it, ++n)
        if (n == AIndex)
            return *it;
    return nullptr;
}

TCheckState TVtTreeView::NodeCheckState(const QTreeWidgetItem *ANode) const
{
    if (!ANode)
        return csNone;
    const QVariant v = ANode->data(0, kStateRole);
    const int state = v.isValid() ? v.toInt() : -1;
    if (state < int(csUnchecked) || state > int(csGrayed))
        return csNone;
    return TCheckState(state);
}

// csNone is stored as -1 because its own value, 0, is a valid image index and would make the
// delegate draw the strip's first glyph.
void TVtTreeView::SetNodeCheckState(QTreeWidgetItem *ANode, TCheckState AState)
{
    if (ANode)
        ANode->setData(0, kStateRole, AState == csNone ? -1 : int(AState));
}

TCheckState TVtTreeView::FReadCheckState(int AIndex) const
{
    return NodeCheckState(NodeAt(AIndex));
}

void TVtTreeView::FWriteCheckState(int AIndex, TCheckState AState)
{
    SetNodeCheckState(NodeAt(AIndex), AState);
}

void TVtTreeView::SetCheckBoxes(bool AValue)
{
    FCheckBoxes = AValue;
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void TVtTreeView::SetCheckBitmap(const QPixmap *ABitmap)
{
    FCheckBitmap = ABitmap ? *ABitmap : VtBitmapResource(QStringLiteral("CheckStatesBitmap"));
    BuildStateImages();
}

// The strip's height is the glyph's side: a 64 by 16 bitmap is cut at x = 0, 16, 32 and 48 into
// four images. A remainder narrower than a glyph is left out, and an empty bitmap gives no images.
void TVtTreeView::BuildStateImages()
{
    FStateImages.clear();
    const int size = FCheckBitmap.height();
    if (size > 0)
        for (int x = 0; x + size <= FCheckBitmap.width(); x += size)
            FStateImages.append(FCheckBitmap.copy(x, 0, size, size));
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QRect TVtTreeView::StateIconRect(const QTreeWidgetItem *ANode) const
{
    if (!ANode || !FCheckBoxes || FStateImages.isEmpty() || NodeCheckState(ANode) == csNone)
        return QRect();
    const QRect r = visualItemRect(ANode);
    const QSize glyph = FStateImages.first().size();
    return QRect(r.left(), r.top() + (r.height() - glyph.height()) / 2, glyph.width(), glyph.height());
}

void TVtTreeView::StateIconClick(QTreeWidgetItem *ANode)
{
    if (!ANode)
        return;
    TCheckState state;
    // With ThreeState the round is unchecked, checked, grey, unchecked; without it grey is
    // skipped. A node without a state becomes unchecked.
    switch (NodeCheckState(ANode)) {
    case csUnchecked:
        state = csChecked;
        break;
    case csChecked:
        state = FThreeState ? csGrayed : csUnchecked;
        break;
    default:
        state = csUnchecked;
        break;
    }
    SetNodeCheckState(ANode, state);
    // The handler runs while the descendants and ancestors still have their old states. ANode is
    // used again afterwards, so a handler must not delete it.
    emit OnStateClick(state);
    // every descendant, at every depth, takes the new state
    QList<QTreeWidgetItem *> pending{ANode};
    // A list of pending nodes replaces recursion, so depth costs no call stack. Descendants that
    // had no glyph get one here.
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeLast();
        for (int i = 0; i < node->childCount(); ++i) {
            SetNodeCheckState(node->child(i), state);
            pending.append(node->child(i));
        }
    }
    // Other states stop at the descendants: unchecking the last checked child leaves its parent
    // checked.
    if (state == csChecked)
        for (QTreeWidgetItem *p = ANode->parent(); p; p = p->parent())
            SetNodeCheckState(p, csChecked);
    viewport()->update();
}

void TVtTreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        QTreeWidgetItem *node = itemAt(pos);
        // The state changes before the base class handles the press, so a slot run by the
        // selection change already reads the new state.
        if (node && StateIconRect(node).contains(pos))
            StateIconClick(node);
    }
    QTreeWidget::mousePressEvent(event);
}
