// The manager of spreads: the income and expense lines of a period that can
// be spread, and the lines already spread with their rows. It opens the
// spread dialog and the transaction dialogs. Card instalment purchases keep
// their own schedule and are listed in neither tab.
#pragma once

#include "GridDlgFrm.h"
#include "VtDateValue.h"

#include <memory>

class TTransact;

class QComboBox;
class QPushButton;

class TApportAdminForm : public TGridDlgForm
{
    Q_OBJECT
public:
    explicit TApportAdminForm(QWidget *parent = nullptr);

    // Loads the tab shown; always true.
    bool LoadDataToGrid() override;
    // The lists of each tab.
    void LoadFirstTab();
    void LoadSecondTab();
    // The spread rows of the line in row ARow of GridMaster.
    void LoadDetail(int ARow);

    TDateTime FromDate;
    TDateTime EndDate;
    // A spread was saved or deleted: the creator's result.
    bool DataChanged = false;

    QComboBox *cbxdateselect = nullptr;
    QWidget *tstapported = nullptr;
    VtGrid *GridMaster = nullptr;
    VtGrid *GridDetail = nullptr;
    QPushButton *btnaddinex = nullptr;
    QPushButton *btneditinex = nullptr;
    QPushButton *btndeleteinex = nullptr;
    QPushButton *btnapport = nullptr;
    QPushButton *btndeleteapport = nullptr;
    QPushButton *btneditapport = nullptr;

    void AddInex();
    void EditInex();
    void DeleteInex();
    // Opens the spread of the selected line of AGrid.
    void ApportLine(VtGrid *AGrid, int ARow);
    void DeleteApport();

protected:
    void AddRecord() override { AddInex(); }
    void UpdateRecord() override { EditInex(); }
    void DeleteRecord() override { DeleteInex(); }

private:
    void FillList(VtGrid *AGrid, const QString &ASql, QVariantList AParams);
    void ReloadShownTab();
    // The transaction of the selected line of the first tab, or null.
    std::unique_ptr<TTransact> LoadSelected();
    // Runs a command; a failure shows its message and leaves the lists.
    template <class Work>
    void Guarded(Work &&work);
};

// Opens the manager for the period; true when a spread was saved or deleted.
bool ShowApportAdminDlg(const TDateTime &AFromDate, const TDateTime &AEndDate);
