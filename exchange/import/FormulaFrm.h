// The column formula editor "规则定义": the import wizard's match step opens
// it from a row's "定义" button to write a formula over the source columns.
//
// The palette buttons append their text at the end of the formula; an item
// of the third list is inserted at the caret by a double click or Enter.
// "校验公式" checks the formula (unquoted words are refused here, a column
// must exist); "取消" and Escape empty it, while closing the window by its
// title bar keeps what is written. The editor always opens empty.
#pragma once

#include "ModalFrm.h"

#include <QString>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

class TFormulaForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TFormulaForm(QWidget *parent = nullptr);

    // AColCount source columns are offered as "[列1]" .. "[列n]".
    void InitForm(int AColCount);
    QString Formula() const;

    QPlainTextEdit *memoformula = nullptr;
    QList<QPushButton *> Palette;
    QListWidget *lbltype = nullptr;
    QListWidget *lblsubtype = nullptr;
    QListWidget *lblvalue = nullptr;
    QLabel *lblhint = nullptr;
    QPushButton *btnvalidate = nullptr;
    QPushButton *btnok = nullptr;
    QPushButton *btncancel = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadType();
    void LoadSubType(const QString &AType);
    void LoadValue(const QString &ASubType);
    void LoadHint(QListWidgetItem *AItem);
    void InsertValue(QListWidgetItem *AItem);
    void AppendText(const QString &AText);
    void btnvalidateClick();
    void btncancelClick();

    int FTotalField = 0;
    bool FClosingByTitle = false;
};

// Runs the editor for AColCount source columns; the formula held when it
// closes ("" after 取消).
QString ShowFormulaDlg(int AColCount);
