// The register of insurance policies: every policy of the book with its
// premiums and cash value in the main area, the chosen policy's premiums,
// returns and value changes with its cash value summed from the top, its
// data edited in place, its premium schedule and ten pies.
#pragma once

#include "AcctEnterListPageUnit.h"

class TVtInstitutionCombo;
class QChartView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TAcctInsureItem;
class TVtContactCombo;
class TVtSchedulePanel;

class TAcctInsurePage : public TAcctEnterListPage
{
    Q_OBJECT

public:
    enum : int {
        colTranID = 0, colType = 1, colIcon = 2, colDate = 3, colKind = 4, colUp = 5, colDown = 6, colAmount = 7,
        colCashAcct = 8, colPayee = 9, colComment = 10, colBalance = 11, colCount = 12
    };
    enum : int {
        polNo = 0, polAcctID, polName, polInstitution, polClass, polType, polOwner, polCurr, polAmount, polPremiums,
        polValue, polCount
    };

    explicit TAcctInsurePage(QWidget *parent = nullptr);
    ~TAcctInsurePage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount) override;
    void ShowAcctDetail() override;
    void ShowAcctList() override;
    void ShowSchedule() override;
    void ShowChartOnMaster() override;
    void DrawAcctChart(const QString &AChartName);

    TVtSchedulePanel *Schedule = nullptr;
    QChartView *chtacct = nullptr;
    QPushButton *btnassetbuy = nullptr;
    QPushButton *btnassetsell = nullptr;
    QPushButton *btnassetinex = nullptr;
    QPushButton *btnother = nullptr;
    QAction *atadjust = nullptr;
    QAction *atInsureBonus = nullptr;
    QAction *atincome = nullptr;
    QAction *attransfer = nullptr;
    QAction *atnewinsure = nullptr;
    QAction *atdeleteInsure = nullptr;
    QAction *atInsureSchedule = nullptr;
    TVtInstitutionCombo *vclacctinsureinstitution = nullptr;
    QLineEdit *vclacctinsurepaper = nullptr;
    QLineEdit *vclacctinsurecity = nullptr;
    QComboBox *vclacctinsuretype = nullptr;
    TVtContactCombo *vclacctinsureowner = nullptr;
    TVtContactCombo *vclacctinsurer = nullptr;
    TVtContactCombo *vclacctbeneficiary = nullptr;
    QLineEdit *vclacctinsureamount = nullptr;
    QLineEdit *vclacctinsureopendate = nullptr;
    QLineEdit *vclacctinsureenddate = nullptr;
    QLineEdit *vclacctfeeyear = nullptr;
    QCheckBox *vclacctlifetime = nullptr;
    QCheckBox *vclacctcashvalue = nullptr;

protected:
    void InitializeVar() override;
    void AddRecord() override;

private:
    TAcctInsureItem *Policy() const;
    void BuildPolicyFields();
    void NewPolicy();
    void DeletePolicy();
    // The social-insurance fields shown, the commercial ones hidden, or the
    // other way round.
    void ShowClassFields(bool ASocial);
    QList<QWidget *> FSocialRows;
    QList<QWidget *> FCommercialRows;
};
