/*
 * Puts the name of one tree node into an edit, chosen in a drop-down tree or typed by hand.
 * Opening remembers the edit's text and preselects a node, moving through the tree only previews
 * names, and closing either restores the remembered text or takes the selected node and emits
 * Select. A typed name is settled when focus leaves: it goes to OnNewText, or must match one whole
 * node name. Both ways of picking set the verify text along with the edit's text, because the
 * value counts only while the two agree.
 */
#include "VtTreeCombo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

TVtTreeCombo::TVtTreeCombo(QWidget *parent) : TVtBaseComboBox(parent)
{
    CreateDropForm();
}

void TVtTreeCombo::BuildDropForm(TDropTreeForm *AForm)
{
    auto *layout = new QVBoxLayout(AForm);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    FTree = new QTreeWidget(AForm);
    FTree->setObjectName(QStringLiteral("treeDrop"));
    FTree->setHeaderHidden(true);
    FTree->setRootIsDecorated(true);
    FTree->setSortingEnabled(false);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(FTree, 1);
    FCloseButton = new QPushButton(QStringLiteral("关闭"), AForm);
    FCloseButton->setObjectName(QStringLiteral("btnDropClose"));
    FCloseButton->setFlat(true);
    FCloseButton->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FCloseButton);
    connect(FCloseButton, &QPushButton::clicked, this, [this] { CloseUp(false); });
    FTree->installEventFilter(this);
    FTree->viewport()->installEventFilter(this);
    // Previews the node in the edit while the user moves through the open tree. FVerifyText stays
    // as it was, so the node is not picked until CloseUp(false).
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && Dropped() && !FLockSelection) {
            setText(item->text(0));
            selectAll();
        }
    });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (FSelectMode == TSelectMode::smDblClick)
            CloseUp(false);
    });
    // A window hidden by anything other than CloseUp counts as a cancel; FClosing is set while
    // CloseUp itself hides it, which keeps this from running a second close.
    AForm->OnHidden = [this] {
        if (!FClosing)
            CloseUp(true);
    };
}

QString TVtTreeCombo::Value() const
{
    // With FValue "12" and FVerifyText "Food", editing the text to "Foo" makes this "-1". Negative
    // keys also read as "-1", while a value that is not a number is returned unchanged.
    bool ok = false;
    const int key = FValue.toInt(&ok);
    if ((ok && key < 0) || text() != FVerifyText)
        return QStringLiteral("-1");
    return FValue;
}

void TVtTreeCombo::SetCollapseOnDrop(bool AValue)
{
    // Collapse and expand on drop exclude each other: switching one on clears the other, switching
    // it off leaves the other alone.
    FCollapseOnDrop = AValue;
    if (AValue)
        FExpandOnDrop = false;
}

void TVtTreeCombo::SetExpandOnDrop(bool AValue)
{
    FExpandOnDrop = AValue;
    if (AValue)
        FCollapseOnDrop = false;
}

QList<QTreeWidgetItem *> TVtTreeCombo::Nodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        nodes << *it;
    return nodes;
}

int TVtTreeCombo::Selection() const
{
    QTreeWidgetItem *current = FTree->currentItem();
    // The current item can be unselected, and then it does not count as a selection.
    return current && current->isSelected() ? int(Nodes().indexOf(current)) : -1;
}

void TVtTreeCombo::SetSelection(int AValue)
{
    const QList<QTreeWidgetItem *> nodes = Nodes();
    // Any index out of range clears the selection, but only -1 empties the edit as well; -2 or an
    // index past the end leaves the text.
    if (AValue < 0 || AValue >= nodes.size()) {
        FTree->setCurrentItem(nullptr);
        FTree->clearSelection();
        if (AValue == -1)
            setText(QString());
        return;
    }
    FTree->setCurrentItem(nodes.at(AValue));
    setText(nodes.at(AValue)->text(0));
}

namespace {

bool NodeVisible(QTreeWidgetItem *node)
{
    for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        if (!p->isExpanded())
            return false;
    return true;
}

} // namespace

QTreeWidgetItem *TVtTreeCombo::PreselectNode(const QString &AText) const
{
    QString t = AText.toUpper();
    QTreeWidgetItem *current = FTree->currentItem();
    // The selected node wins if it still matches the full text, so among nodes with equal names
    // the earlier choice is kept.
    if (current && current->isSelected() && current->text(0).toUpper().startsWith(t))
        return current;
    const QList<QTreeWidgetItem *> nodes = Nodes();
    // With nodes "Card" and "Cash", the text "Cash2" matches nothing, is cut to "CASH" and finds
    // "Cash". Each length is tried on the whole tree before the next cut, so the longest match
    // wins.
    while (!t.isEmpty()) {
        for (QTreeWidgetItem *node : nodes)
            if ((FAutoOpen || NodeVisible(node)) && node->text(0).toUpper().startsWith(t))
                return node;
        t.chop(1);
    }
    return nullptr;
}

void TVtTreeCombo::DropButtonDown()
{
    if (MayOpenDropForm())
        DropDown();
}

void TVtTreeCombo::DropDown()
{
    if (Dropped())
        return;
    // Emitted before the text is remembered and a node is looked up, so a handler may refill the
    // tree or change the text.
    emit BeforeDropDown();
    FOldCaption = text();
    const QPoint p = mapToGlobal(QPoint(0, 0));
    QScreen *scr = screen();
    const QRect area = scr ? scr->geometry() : QRect(0, 0, 1920, 1080);
    DropForm()->resize(qMax(width(), DropWidth()), DropHeight());
    const int y = VtDropTop(QRect(p, size()), DropHeight(), area, DropPosition());
    // Collapsing comes before the preselection, which reopens the branches above its node when
    // FAutoOpen is on.
    if (FCollapseOnDrop)
        FTree->collapseAll();
    if (FExpandOnDrop)
        FTree->expandAll();
    QTreeWidgetItem *node = text().isEmpty() ? nullptr : PreselectNode(text());
    if (node) {
        if (FAutoOpen)
            for (QTreeWidgetItem *a = node->parent(); a; a = a->parent())
                a->setExpanded(true);
        FTree->setCurrentItem(node);
        FTree->scrollToItem(node);
    } else if (!text().isEmpty()) {
        FTree->setCurrentItem(nullptr);
        FTree->clearSelection();
    }
    bool accept = true;
    // The handler can veto the opening, but by then the preselection and any collapsing or
    // expanding have already been done.
    if (OnDropDown)
        OnDropDown(accept);
    if (!accept)
        return;
    // Showing the tree must not move the selection (nor the edit's text).
    FLockSelection = true;
    VtShowPopupWindow(DropForm(), this, QPoint(p.x(), y));
    FTree->setFocus(Qt::PopupFocusReason);
    FLockSelection = false;
}

void TVtTreeCombo::CloseUp(bool ACancel)
{
    if (FClosing)
        return;
    // Set before hiding, because hiding the form runs OnHidden, which would otherwise cancel the
    // pick.
    FClosing = true;
    DropForm()->hide();
    QToolTip::hideText();
    if (ACancel) {
        // Undoes the previewed text only; the tree keeps the node the user moved to.
        setText(FOldCaption);
    } else if (QTreeWidgetItem *node = FTree->currentItem(); node && node->isSelected()) {
        setText(node->text(0));
        // Verify text and value are in place before Select is emitted, so a handler that reads
        // Value() gets the new pick.
        FVerifyText = node->text(0);
        // The key is read as an integer, so a node without a numeric key gives "0".
        if (FValueMode)
            FValue = QString::number(node->data(0, Qt::UserRole).toInt());
        emit Select(text());
    }
    setFocus(Qt::PopupFocusReason);
    emit DropUp(ACancel);
    FClosing = false;
}

void TVtTreeCombo::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Down && !(event->modifiers() & Qt::ControlModifier)) || event->key() == Qt::Key_F4) {
        if (Dropped())
            CloseUp(false);
        else
            DropDown();
        event->accept();
        return;
    }
    TVtBaseComboBox::keyPressEvent(event);
}

void TVtTreeCombo::focusOutEvent(QFocusEvent *event)
{
    TVtBaseComboBox::focusOutEvent(event);
    // Focus lost to a popup or to another window does not end the entry, so the typed text is left
    // unjudged for now.
    if (Dropped() || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    const QString t = text().trimmed();
    if (t == FVerifyText)
        return;
    QTreeWidgetItem *node = FTree->currentItem();
    if (node && node->isSelected() && t == node->text(0))
        return;
    // A handler takes over completely and receives the text untrimmed; otherwise a non-empty
    // result of CommitTypedText is the reason for refusing.
    if (OnNewText)
        OnNewText(text());
    else if (!CommitTypedText().isEmpty())
        RefuseTypedTextLater();
}

QString TVtTreeCombo::CommitTypedText()
{
    const QString t = text().trimmed();
    if (OnNewText || Dropped() || t.isEmpty() || t == FVerifyText)
        return QString();
    if (QTreeWidgetItem *node = FTree->currentItem(); node && node->isSelected() && t == node->text(0))
        return QString();
    QList<QTreeWidgetItem *> found;
    // Disabled nodes cannot be picked by typing. The same name under two parents gives two hits
    // and is refused as ambiguous, unlike PreselectNode, which takes the first.
    for (QTreeWidgetItem *node : Nodes())
        if (!node->isDisabled() && node->text(0).trimmed().compare(t, Qt::CaseInsensitive) == 0)
            found << node;
    if (found.size() != 1)
        return VtPickerRefusal(t, found.size() > 1);
    QTreeWidgetItem *node = found.first();
    FTree->setCurrentItem(node);
    node->setSelected(true);
    setText(node->text(0));
    FVerifyText = node->text(0);
    if (FValueMode)
        FValue = QString::number(node->data(0, Qt::UserRole).toInt());
    emit Select(text());
    return QString();
}

bool TVtTreeCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FTree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CloseUp(false);
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            CloseUp(true);
            return true;
        default:
            // Swallows keys that produce control characters up to 27, such as Tab (9) and
            // Backspace (8). Arrow keys carry no text and printable characters lie above, so both
            // still reach the tree.
            if (!key->text().isEmpty() && key->text().at(0).unicode() <= 27)
                return true;
            break;
        }
    }
    if (watched == FTree->viewport() && event->type() == QEvent::MouseButtonRelease
        && FSelectMode == TSelectMode::smSingleClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The filter sits on the viewport, so this position is already in the coordinates itemAt
        // and visualItemRect use.
        const QPoint at = mouse->position().toPoint();
        QTreeWidgetItem *item = FTree->itemAt(at);
        // A hit on the item itself, not on its expand button.
        if (item && mouse->button() == Qt::LeftButton && FTree->visualItemRect(item).contains(at)
            && at.x() >= FTree->visualItemRect(item).left()) {
            FTree->setCurrentItem(item);
            CloseUp(false);
            return true;
        }
    }
    return TVtBaseComboBox::eventFilter(watched, event);
}
