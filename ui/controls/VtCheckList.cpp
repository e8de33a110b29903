/*
 * Turns item changes into ClickCheck, while rows added or checked from code raise no signal.
 */
#include "VtCheckList.h"

TVtCheckListBox::TVtCheckListBox(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *it) {
        emit ClickCheck(row(it), it->checkState() == Qt::Checked);
    });
}

int TVtCheckListBox::AddItem(const QString &AText)
{
    auto *it = new QListWidgetItem(AText);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    // Only the widget is blocked, not its model, so the view still shows the new row.
    const QSignalBlocker block(this);
    addItem(it);
    return count() - 1;
}

QString TVtCheckListBox::Items(int AIndex) const
{
    // An index out of range gives a null item, and so an empty text.
    const QListWidgetItem *it = item(AIndex);
    return it ? it->text() : QString();
}

bool TVtCheckListBox::Checked(int AIndex) const
{
    const QListWidgetItem *it = item(AIndex);
    return it && it->checkState() == Qt::Checked;
}

void TVtCheckListBox::SetChecked(int AIndex, bool AValue)
{
    if (QListWidgetItem *it = item(AIndex)) {
        const QSignalBlocker block(this);
        it->setCheckState(AValue ? Qt::Checked : Qt::Unchecked);
    }
}
