// A tree whose nodes carry an ID record and show check boxes with the states
// unchecked, checked and grey. Checking or unchecking a node carries the new
// state down to all its descendants; checking also carries it up to all its
// ancestors.
#pragma once

#include "VtUtils.h"

#include <QPixmap>
#include <QTreeWidget>

// The record every node carries.
struct TVTMenuTreeItem
{
    int ParentID = 0;
    int ItemID = 0;
    QString Caption;
    QString SubCaption;
};

// A node's check state; it is the node's state-image index (csNone -1,
// csUnchecked 1, csChecked 2, csGrayed 3).
enum TCheckState : int { csNone, csUnchecked, csChecked, csGrayed };
template <>
struct VtEnumInfo<TCheckState>
{
    static constexpr const char *Names[] = {"csNone", "csUnchecked", "csChecked", "csGrayed"};
    static constexpr int Count = 4;
};

class TVtTreeView : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(bool CheckBoxes READ CheckBoxes WRITE SetCheckBoxes)
    Q_PROPERTY(bool ThreeState READ ThreeState WRITE SetThreeState)

public:
    explicit TVtTreeView(QWidget *parent = nullptr);
    ~TVtTreeView() override;

    // Adds a node after the last sibling of ANode (at root level for null).
    QTreeWidgetItem *AddNode(QTreeWidgetItem *ANode, int AItemID, int AParentID, const QString &ACaption,
                             const QString &ASubCaption, bool Checked);
    // Adds a node as the last child of ANode (at root level for null).
    QTreeWidgetItem *AddChildNode(QTreeWidgetItem *ANode, int AItemID, int AParentID, const QString &ACaption,
                                  const QString &ASubCaption, bool Checked);

    TVTMenuTreeItem NodeData(const QTreeWidgetItem *ANode) const;
    int GetItemID(const QTreeWidgetItem *ANode) const { return NodeData(ANode).ItemID; }
    int GetParentID(const QTreeWidgetItem *ANode) const { return NodeData(ANode).ParentID; }
    QString GetSubCaption(const QTreeWidgetItem *ANode) const { return NodeData(ANode).SubCaption; }
    // Of the selected node; raise EVtError when no node is selected.
    int SelectedItemID() const;
    int SelectedParentID() const;
    QString SelectedSubCaption() const;

    // Nodes by absolute index: every node in tree order, children after
    // their parent.
    int NodeCount() const;
    QTreeWidgetItem *NodeAt(int AIndex) const;
    // csNone for an index out of range or a node without a state image.
    TCheckState FReadCheckState(int AIndex) const;
    // csNone hides the node's state image; an index out of range is ignored.
    void FWriteCheckState(int AIndex, TCheckState AState);
    TCheckState NodeCheckState(const QTreeWidgetItem *ANode) const;
    void SetNodeCheckState(QTreeWidgetItem *ANode, TCheckState AState);

    // The state images are shown (true at creation).
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool AValue);
    // A checked node goes to grey on the next click.
    bool ThreeState() const { return FThreeState; }
    void SetThreeState(bool AValue) { FThreeState = AValue; }
    // The strip of check-state glyphs, one square glyph per state index.
    // Setting a bitmap copies it; a null pointer reloads the program's
    // "CheckStatesBitmap".
    QPixmap CheckBitmap() const { return FCheckBitmap; }
    void SetCheckBitmap(const QPixmap *ABitmap);
    const QList<QPixmap> &StateImages() const { return FStateImages; }

    // Where a node's state icon is drawn (viewport coordinates); empty when
    // the node shows none.
    QRect StateIconRect(const QTreeWidgetItem *ANode) const;
    // The click on a node's state icon: the new state, the event, then the
    // descendants and (when checked) the ancestors.
    void StateIconClick(QTreeWidgetItem *ANode);

signals:
    void OnStateClick(TCheckState CheckState);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void BuildStateImages();
    QTreeWidgetItem *NewNode(const TVTMenuTreeItem &AData, bool Checked);

    bool FCheckBoxes = true;
    bool FThreeState = false;
    QPixmap FCheckBitmap;
    QList<QPixmap> FStateImages;
};
