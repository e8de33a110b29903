/*
 * Builds a dialog's closing row and returns its buttons in order, leaving the caller to connect
 * all but the last.
 */
#include "VtDialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

QList<QPushButton *> VtAddButtonRow(QDialog *dialog, QBoxLayout *layout, QWidget *parent,
                                    const QList<QPair<QString, QString>> &buttons, QWidget *leading)
{
    auto *row = new QHBoxLayout;
    if (leading)
        row->addWidget(leading);
    row->addStretch(1);
    QList<QPushButton *> made;
    for (const auto &[caption, name] : buttons) {
        auto *button = new QPushButton(caption, parent);
        button->setObjectName(name);
        row->addWidget(button);
        made << button;
    }
    // A single button is both first and last, so it is the default and still rejects; an empty
    // list gives a row without buttons.
    if (!made.isEmpty()) {
        made.first()->setDefault(true);
        QObject::connect(made.last(), &QPushButton::clicked, dialog, &QDialog::reject);
    }
    layout->addLayout(row);
    return made;
}
