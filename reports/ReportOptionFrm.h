// The report filter: the record TReportFilter that carries the user's choice
// in and out of the dialog and turns it into SQL conditions, the dialog
// TReportOptionForm "报表过滤", and ShowReportOptionDlg, the only way to
// open it.
//
// Every condition comes back as a TReportSql: text beginning " AND " on the
// column expression the caller names, with the chosen values bound, never
// written into the text.
#pragma once

#include "ModalFrm.h"
#include "VtReportSql.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;
class TVtCalcEdit;
class TVtDateEdit;
class TVtTreeView;

// The account types the account tab may offer (TypeAcct.TypeID 0 .. 87).
using TAcctSet = QSet<int>;
// Every account type.
TAcctSet VtAllAcctTypes();

struct TReportFilter
{
    // Dates as "YYYY-MM-DD"; empty: no condition.
    QString FMinDate;
    QString FMaxDate;
    QString FEnterMinDate;
    QString FEnterMaxDate;
    // 0: no bound.
    Money FMinAmount;
    Money FMaxAmount;
    QString FComment;
    QString FTranTag;
    QString FTranPlace;
    // " IN (?,..)" / " NOT IN (?,..)" with the IDs or names; empty: none.
    TReportSql FAcctStr;
    TReportSql FCateStr;
    TReportSql FCurrStr;
    TReportSql FSecuStr;
    TReportSql FPayeeStr;
    // The ranges the dialog's date edits start from when IsInitDate.
    TDateTime FromDate;
    TDateTime EndDate;
    TDateTime EnterFromDate;
    TDateTime EnterEndDate;
    bool ShowDate = false;
    bool ShowAmount = false;
    bool ShowComment = false;
    bool ShowTranTag = false;
    bool ShowBasic = false;
    bool ShowAcct = false;
    bool ShowCate = false;
    bool ShowCurr = false;
    bool ShowSecu = false;
    bool ShowPayee = false;
    bool ShowTranPlace = false;
    TAcctSet AcctSet;
    bool IsInitDate = false;

    // Every part offered, nothing chosen, every account type.
    void InitParam();
    // The dialog's date edits start from these ranges.
    void InitDate(const TDateTime &AFrom, const TDateTime &AEnd);

    // The conditions; each empty or beginning " AND ".
    TReportSql GenBasicDateStr(const QString &APre) const;
    TReportSql GenEnterDateStr(const QString &APre) const;
    TReportSql GenBasicAmountStr(const QString &APre) const;
    TReportSql GenBasicCommentStr(const QString &APre) const;
    TReportSql GenBasicTagStr(const QString &APre) const;
    TReportSql GenBasicPlaceStr(const QString &APre) const;
    TReportSql GenAcctStr(const QString &APre) const;
    TReportSql GenCateStr(const QString &APre) const;
    TReportSql GenCurrStr(const QString &APre) const;
    TReportSql GenSecuStr(const QString &APre) const;
    // A record without a payee (NULL or '') counts as the empty name.
    TReportSql GenPayeeStr(const QString &APre) const;
};

class TReportOptionForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TReportOptionForm(QWidget *parent = nullptr);
    ~TReportOptionForm() override;

    TReportFilter ReportParam;

    // Shows and hides the parts ReportParam asks for, fills the trees from
    // the book and sets the date edits.
    void InitForm();
    // The first failed check shows its balloon and returns false.
    bool Verify();
    void CollectOption();

    // The lists as the trees stand.
    TReportSql GetAcctList() const;
    TReportSql GetCateList() const;
    TReportSql GetCurrList() const;
    TReportSql GetSecuList() const;
    TReportSql GetPayeeList() const;

    // Shows the sheet of a navigation entry (0 basic .. 4 payee).
    void ShowSheet(int ATag);
    int ActiveSheet() const;

    // --- components
    QLabel *lbltitle = nullptr;
    QToolButton *navbasic = nullptr;
    QToolButton *navacct = nullptr;
    QToolButton *navcate = nullptr;
    QToolButton *navcurrsecu = nullptr;
    QToolButton *navpayee = nullptr;
    QStackedWidget *pagecontrol = nullptr;
    QWidget *tstbasic = nullptr;
    QWidget *tstacct = nullptr;
    QWidget *tstcate = nullptr;
    QWidget *tstcurrsecu = nullptr;
    QWidget *tstpayee = nullptr;
    QCheckBox *vclincludedate = nullptr;
    TVtDateEdit *vclmintrandate = nullptr;
    TVtDateEdit *vclmaxtrandate = nullptr;
    QCheckBox *vclincludeenterdate = nullptr;
    TVtDateEdit *vclminenterdate = nullptr;
    TVtDateEdit *vclmaxenterdate = nullptr;
    QCheckBox *vclincludeamount = nullptr;
    TVtCalcEdit *vclminamount = nullptr;
    TVtCalcEdit *vclmaxamount = nullptr;
    QCheckBox *vclincludecomment = nullptr;
    QLineEdit *vclcomment = nullptr;
    QCheckBox *vclincludetag = nullptr;
    QLineEdit *vcltrantag = nullptr;
    QCheckBox *vclincludeplace = nullptr;
    QLineEdit *vcltranplace = nullptr;
    TVtTreeView *TreeAccount = nullptr;
    TVtTreeView *TreeCategory = nullptr;
    TVtTreeView *TreeObje = nullptr;
    TVtTreeView *TreeContact = nullptr;
    QPushButton *btnAccountSelect = nullptr;
    QPushButton *btnAccountUnSelect = nullptr;
    QPushButton *btnCategorySelect = nullptr;
    QPushButton *btnCategoryUnSelect = nullptr;
    QPushButton *btnObjeSelect = nullptr;
    QPushButton *btnObjeUnSelect = nullptr;
    QPushButton *btncontactSelect = nullptr;
    QPushButton *BtnContactUnSelect = nullptr;
    QCheckBox *vclpayeenull = nullptr;
    QPushButton *btnok = nullptr;
    QPushButton *btncancel = nullptr;

protected:
    void OkClicked() override;

private:
    QWidget *NewTreeSheet(const QString &AName, TVtTreeView *&ATree, QPushButton *&ASelect,
                          QPushButton *&AUnSelect, const QString &AUnSelectName, const QString &AUnSelectCaption);
    void FillAccountTree();
    void FillCategoryTree();
    void FillObjectTree();
    void FillPayeeTree();
    void InitDates();
    void SaveBasicOption();
    void SetBasicGroupVisible(QCheckBox *ABox, const QList<QWidget *> &AControls, bool AVisible);
    void UpdateBasicEnabled();
    void SetNavVisible(QToolButton *ANav, bool AVisible);
    static void CheckAllNodes(TVtTreeView *ATree, bool AChecked);
    static QList<QTreeWidgetItem *> Leaves(const TVtTreeView *ATree);

    QList<QToolButton *> FNavs;
    QList<QWidget *> FBasicControls;
    // The controls each check box of the basic sheet switches.
    QHash<QCheckBox *, QList<QWidget *>> FGroups;
};

// Copies AOption into the dialog, shows it and copies the dialog's record
// back (unchanged after a cancel); true when the user applied the filter.
bool ShowReportOptionDlg(TReportFilter &AOption);
