// The find dialog of the grid pages: a modeless window that stays on top
// and finds a text in one column or in every shown column of its grid,
// downwards or upwards, one match per "查找下一个".
#pragma once

#include "ModalFrm.h"

#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VtGrid;

class TBaseGridFindForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TBaseGridFindForm(QWidget *parent = nullptr);
    ~TBaseGridFindForm() override;

    VtGrid *Grid() const { return FGrid; }
    void SetGrid(VtGrid *AGrid) { FGrid = AGrid; }
    // Run after "高级查询..." when the detail search changed data; the page
    // that opened the dialog reloads here.
    std::function<void()> OnDataChanged;
    // The next search starts anew from the top.
    bool NewSearch() const { return FNewSearch; }

    // "查找下一个".
    void FindNext();

    // --- components
    QLabel *lblfinditem = nullptr;
    QComboBox *vclfinditem = nullptr;
    QLabel *lblfindtext = nullptr;
    QLineEdit *vclfindtext = nullptr;
    QLabel *lblfinddirection = nullptr;
    QRadioButton *rbnup = nullptr;
    QRadioButton *rbndown = nullptr;
    QPushButton *btnfindnext = nullptr;
    QPushButton *btnadvance = nullptr;
    QPushButton *btnclose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillFindItems();
    void AdvancedSearch();

    QPointer<VtGrid> FGrid;
    bool FNewSearch = true;
};

// "高级查询..." opens the income/expense detail search, which registers
// itself here at start-up; returns the previous handler. The search answers
// whether it changed data (the journal and the registers reload on true).
using TVtDetailSearchOpener = std::function<bool()>;
TVtDetailSearchOpener SetVtDetailSearchOpener(TVtDetailSearchOpener opener);
// Opens the detail search; false (no data changed) while none is registered.
bool VtOpenDetailSearch();
