// The balloon under the home page's "更多": quick links to transaction types
// (the book's set, register 0) and to accounts (page 0), the buttons that
// choose them, and a menu of every transaction type by group. One instance
// serves the whole run, whatever book is open.
#pragma once

#include "ShapeFrm.h"

#include <QList>

class QMenu;
class QPushButton;
class QToolButton;
class TVtNavLabel;

class TFastLinkForm : public TShapeForm
{
    Q_OBJECT

public:
    explicit TFastLinkForm(QWidget *parent = nullptr);

    void InitForm() override { LoadFastLink(); }
    void LoadFastLink();
    // Rebuilds the group submenus of "所有交易"; each fills on its first showing.
    void pmnallPopup();

    QList<TVtNavLabel *> ALinkList;
    QFrame *pnllink = nullptr;
    QPushButton *btnsettran = nullptr;
    QPushButton *btnsetaccount = nullptr;
    QToolButton *btnalltran = nullptr;
    QMenu *pmnall = nullptr;

private:
    void FillGroup(QMenu *AMenu);
};

// Shows the single quick-link balloon under the control, made the first time
// and filled at every showing with the links of the book open then.
TFastLinkForm *ShowFastLinkPopup(TVtArrowPosition AP, QWidget *AControl);
// The instance, when it was made.
TFastLinkForm *FastLinkPopup();
