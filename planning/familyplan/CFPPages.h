// The pages of the family financial plan, all on TCFPBasePage: the
// household, salaries with their changes, other incomes, living expense,
// other expense changes, education, the basic parameter and the two
// forecasts. Each write is its own database transaction; the list pages
// write an item as soon as its dialog closes with OK, the family, living
// expense and parameter pages only on "保存".
#pragma once

#include "CFPBasePage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TVtCalcEdit;
class TVtDateEdit;

// The fields of one adult of the household on the family page.
struct TCFPPersonBox
{
    QGroupBox *Box = nullptr;
    QLineEdit *edtname = nullptr;
    QComboBox *cbxgender = nullptr;
    TVtDateEdit *detbirthday = nullptr;
    QLabel *lblage = nullptr;
    QSpinBox *speretire = nullptr;
    QLabel *lblretire = nullptr;
    QSpinBox *spelife = nullptr;
};

class TCFPFamilyPage : public TCFPBasePage
{
    Q_OBJECT
public:
    explicit TCFPFamilyPage(QWidget *parent = nullptr);

    enum : int { colID = 0, colName, colRelation, colBirthday, colInPlanner, colCount };

    int MeUniID = -1;
    int SpouseUniID = -1;
    TCFPPersonBox Me;
    TCFPPersonBox Spouse;
    QCheckBox *chkmarried = nullptr;
    QToolButton *btnsave = nullptr;
    QToolButton *btncancel = nullptr;

    // "保存": false when a name is missing (its balloon shows) or nothing saved.
    bool SaveData();

protected:
    void LoadData() override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;
    void DoAfterDblClick(int ACol) override;

private:
    TCFPPersonBox NewPerson(const QString &ATitle, const QString &APrefix);
    void ShowPerson(TCFPPersonBox &APerson, const TFamilyItem &AItem);
    void PersonToItem(const TCFPPersonBox &APerson, TFamilyItem &AItem) const;
    void UpdateAges(TCFPPersonBox &APerson);
    bool CheckNames();
    TCFPList<TFamilyItem> Members() const;
};

// Registers the nine page classes for their page-table rows.
void RegisterFamilyPlanPages();
