// The closing buttons of the shell's dialogs: one right-aligned row under the
// content, the first button the default, the last one closing with cancel.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

// Adds the row to Layout (on Parent) with the buttons (caption, object name)
// in order; Leading, when given, stands at the left end. The last button
// rejects the dialog. The buttons in order.
QList<QPushButton *> VtAddButtonRow(QDialog *dialog, QBoxLayout *layout, QWidget *parent,
                                    const QList<QPair<QString, QString>> &buttons, QWidget *leading = nullptr);
