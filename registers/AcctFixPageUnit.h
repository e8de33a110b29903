// The register of fixed deposits: every deposit slip of the book in the main
// area, the chosen slip's deposits, withdrawals and interest with a running
// balance, its data edited in place and its deposit schedule.
#pragma once

#include "AcctEnterListPageUnit.h"

class TVtInstitutionCombo;
class QCheckBox;
class QLineEdit;
class TAcctFixItem;
class TVtDateEdit;
class TVtSchedulePanel;

class TAcctFixPage : public TAcctEnterListPage
{
    Q_OBJECT

public:
    // Register columns. The numbers index the headers and the field name array in LoadToGrid, so
    // adding or moving a column means changing both there.
    enum : int {
        colTranID = 0, colType = 1, colIcon = 2, colDate = 3, colKind = 4, colIn = 5, colOut = 6, colInterest = 7,
        colPayee = 8, colComment = 9, colBalance = 10, colCount = 11
    };
    // Slip list columns.
    enum : int {
        // slipNo and slipAcctID are given zero width; the latter carries the account ID of each
        // row. slipCount must stay last, as it sets the number of columns.
        slipNo = 0, slipName, slipKind, slipCurr, slipTerm, slipOpen, slipEnd, slipBalance, slipEndAmount, slipBank,
        slipAcctID, slipCount
    };

    explicit TAcctFixPage(QWidget *parent = nullptr);
    ~TAcctFixPage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    // Reads the deposit and withdrawal cells, so call it after the rows are filled.
    void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount) override;
    void ShowAcctDetail() override;
    void ShowAcctList() override;
    void ShowSchedule() override;

    // Static, so a term can be formatted without a page.
    static QString FormatFixTerm(int AMonths);

    // Created in the constructor, before the edits, and filled by ShowSchedule().
    TVtSchedulePanel *Schedule = nullptr;
    QAction *atFixDeposit = nullptr;
    QAction *atFixWithDraw = nullptr;
    QAction *atFixExtend = nullptr;
    QAction *atinterestincome = nullptr;
    QAction *atAddAcct = nullptr;
    QAction *atDeleteAcct = nullptr;
    QAction *atShowFixDetail = nullptr;
    QAction *atShowListPlan = nullptr;
    // Read-only; the text follows the slip's kind.
    QLineEdit *vclaccttype = nullptr;
    TVtInstitutionCombo *vclacctinstitution = nullptr;
    QLineEdit *vclacctacctno = nullptr;
    QLineEdit *vclacctcardno = nullptr;
    QLineEdit *vclacctclientno = nullptr;
    QLineEdit *vclacctannualrate = nullptr;
    QLineEdit *vclacctcontactway = nullptr;
    QLineEdit *vclacctfinancecomment = nullptr;
    QLineEdit *vclacctfixamount = nullptr;
    QLineEdit *vclacctfixmonth = nullptr;
    QLineEdit *vclacctfixopendate = nullptr;
    QLineEdit *vclacctfixenddate = nullptr;
    QLineEdit *vclacctfixendamount = nullptr;
    QCheckBox *vclacctfixcontinue = nullptr;
    // Found through the form layout after their edits exist; ShowAcctDetail rewords them for each
    // slip.
    QLabel *lblfixamount = nullptr;
    QLabel *lblfixendamount = nullptr;

protected:
    void InitializeVar() override;
    void AddRecord() override;

private:
    // Null unless the current account is a fixed deposit, so check the result before use.
    TAcctFixItem *Slip() const;
    void BuildSlipFields();
    void NewSlip();
    void DeleteSlip();
};
