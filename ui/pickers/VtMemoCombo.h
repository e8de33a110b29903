// A one-line comment edit that opens a memo over itself for longer text:
// by its button, Down or F4, and by itself once the text before the caret
// reaches the edit's width (after every edit, so text committed by an input
// method counts too). Closing copies the memo back, trimmed.
#pragma once

#include "VtBaseCombo.h"

#include <QPlainTextEdit>
#include <QPushButton>

class TVtMemoCombo : public TVtBaseComboBox
{
    Q_OBJECT

public:
    explicit TVtMemoCombo(QWidget *parent = nullptr);

    QPlainTextEdit *Memo() const { return FMemo; }
    QPushButton *CloseButton() const { return FCloseButton; }
    bool Dropped() const { return FDropDown; }
    virtual void DropDown();
    void CloseUp();
    // Whether the text before the caret fills the edit (the rule that opens
    // the memo while typing).
    bool TextReachesWidth() const;

signals:
    void BeforeDropDown();

protected:
    void DropButtonDown() override;
    void BuildDropForm(TDropTreeForm *AForm) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CheckWidth();
    QPlainTextEdit *FMemo = nullptr;
    QPushButton *FCloseButton = nullptr;
    bool FDropDown = false;
};
