// An edit that picks one node of a tree from a drop-down window. The form
// fills the tree; a node's record ID sits in its Qt::UserRole data. Value
// reads "-1" for none, and as soon as the text differs from VerifyText.
//
// On opening, the node whose text begins with the edit's text is
// preselected; when none does, trailing characters are dropped until one
// does (with AutoOpen off only visible nodes count).
#pragma once

#include "VtBaseCombo.h"
#include "VtListCombo.h"

#include <QPushButton>
#include <QTreeWidget>

class TVtTreeCombo : public TVtBaseComboBox
{
    Q_OBJECT

public:
    explicit TVtTreeCombo(QWidget *parent = nullptr);

    QTreeWidget *Tree() const { return FTree; }
    QPushButton *CloseButton() const { return FCloseButton; }
    QString Value() const;
    void SetValue(const QString &AValue) { FValue = AValue; }
    QString VerifyText() const { return FVerifyText; }
    void SetVerifyText(const QString &AValue) { FVerifyText = AValue; }
    TSelectMode SelectMode() const { return FSelectMode; }
    void SetSelectMode(TSelectMode AValue) { FSelectMode = AValue; }
    bool CollapseOnDrop() const { return FCollapseOnDrop; }
    void SetCollapseOnDrop(bool AValue);
    bool ExpandOnDrop() const { return FExpandOnDrop; }
    void SetExpandOnDrop(bool AValue);
    bool AutoOpen() const { return FAutoOpen; }
    void SetAutoOpen(bool AValue) { FAutoOpen = AValue; }
    bool ValueMode() const { return FValueMode; }
    void SetValueMode(bool AValue) { FValueMode = AValue; }
    // The absolute (pre-order) index of the selected node, -1 for none.
    int Selection() const;
    void SetSelection(int AValue);
    // Nodes in pre-order: the order "index order" means.
    QList<QTreeWidgetItem *> Nodes() const;
    // The node a text preselects (see above); null for none.
    QTreeWidgetItem *PreselectNode(const QString &AText) const;

    void DropDown();
    void CloseUp(bool ACancel);
    bool Dropped() const { return DropForm() && DropForm()->isVisible(); }

    // (text): a typed text matches no node. Without a handler a text must
    // be one node's whole name (any case); anything else is refused.
    std::function<void(const QString &)> OnNewText;
    QString CommitTypedText() override;

signals:
    void Select(const QString &text);
    // The list is about to open: a form that fills the tree afresh each
    // time does it here, before the node of the edit's text is preselected.
    void BeforeDropDown();

protected:
    void DropButtonDown() override;
    void BuildDropForm(TDropTreeForm *AForm) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *FTree = nullptr;
    QPushButton *FCloseButton = nullptr;
    QString FValue = QStringLiteral("-1");
    QString FVerifyText;
    QString FOldCaption;
    TSelectMode FSelectMode = TSelectMode::smSingleClick;
    bool FCollapseOnDrop = false;
    bool FExpandOnDrop = false;
    bool FAutoOpen = true;
    bool FValueMode = false;
    bool FLockSelection = false;
    bool FClosing = false;
};
